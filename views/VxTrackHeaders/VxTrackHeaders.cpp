/*
 * Connects the column's model to Qt: a resize passes on the new size, painting draws the model's
 * single layer, and a press is only reported, leaving the selection as it was.
 */
#include "VxTrackHeaders.h"

#include <QMouseEvent>
#include <QResizeEvent>

#include "VxCanvasWidget.h"

VxTrackHeaders::VxTrackHeaders(QWidget* aParent) : QWidget(aParent) { VxBindCanvasModel(*this, mModel); }

void VxTrackHeaders::paintEvent(QPaintEvent* aEvent) {
  VxPaintCanvasLayers(*this, {&mModel.MainLayer()}, height(), *aEvent, mTexts);
}

void VxTrackHeaders::resizeEvent(QResizeEvent* aEvent) {
  QWidget::resizeEvent(aEvent);
  // SetGeometry rebuilds the layer, so the next paint already fits the new size.
  mModel.SetGeometry(0, 0, width(), height());
}

void VxTrackHeaders::mousePressEvent(QMouseEvent* aEvent) {
  const QPoint point = aEvent->position().toPoint();
  emit Pressed(point.x(), VxContentRow(point.y(), height()), aEvent->button());
}

void VxTrackHeaders::changeEvent(QEvent* aEvent) {
  QWidget::changeEvent(aEvent);
  VxFollowCanvasFont(*this, *aEvent, mModel, mTexts);
}
