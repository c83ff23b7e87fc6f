#include "VxTrackHeaders.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>

#include "VxCanvasPainter.h"

VxTrackHeaders::VxTrackHeaders(QWidget* aParent) : QWidget(aParent) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  mModel.SetTextMeasure(VxQtTextMeasure(font()));
  mModel.SetRepaintListener([this](const VxRepaintRequest&) { update(); });
}

void VxTrackHeaders::paintEvent(QPaintEvent* aEvent) {
  QPainter painter(this);
  VxPaintLayer(painter, mModel.MainLayer(), height(), aEvent->rect(), font(), mTexts);
}

void VxTrackHeaders::resizeEvent(QResizeEvent* aEvent) {
  QWidget::resizeEvent(aEvent);
  mModel.SetGeometry(0, 0, width(), height());
}

void VxTrackHeaders::mousePressEvent(QMouseEvent* aEvent) {
  const QPoint point = aEvent->position().toPoint();
  emit Pressed(point.x(), VxContentRow(point.y(), height()), aEvent->button());
}

void VxTrackHeaders::changeEvent(QEvent* aEvent) {
  QWidget::changeEvent(aEvent);
  if (aEvent->type() == QEvent::FontChange) {
    mTexts.Clear();
    mModel.SetTextMeasure(VxQtTextMeasure(font()));
    mModel.Redraw();
  }
}
