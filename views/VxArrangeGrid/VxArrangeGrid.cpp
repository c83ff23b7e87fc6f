/*
 * Connects the grid's model to a Qt widget: size, font and paint events go into the model or its
 * layers, the width the model wants comes back as the widget's minimum width, and presses leave as
 * a signal.
 */
#include "VxArrangeGrid.h"

#include <QMouseEvent>
#include <QResizeEvent>
#include <algorithm>

#include "VxCanvasWidget.h"

VxArrangeGrid::VxArrangeGrid(QWidget* aParent) : QWidget(aParent) {
  VxBindCanvasModel(*this, mModel, [this] { return std::int64_t{height()}; });
  mModel.SetWidthListener([this](std::int64_t aWidth) {
    const int wanted = static_cast<int>(std::clamp<std::int64_t>(aWidth, 0, QWIDGETSIZE_MAX));
    // Stops here when nothing changed, which spares the surrounding layout a needless pass.
    if (minimumWidth() == wanted) return;
    setMinimumWidth(wanted);
    updateGeometry();
  });
}

QSize VxArrangeGrid::sizeHint() const {
  const std::int64_t wanted = mModel.WantedWidth();
  // A negative width from the model selects the fallback of 800; larger values are capped before
  // narrowing to int.
  return QSize(wanted >= 0 ? static_cast<int>(std::min<std::int64_t>(wanted, QWIDGETSIZE_MAX)) : 800, 540);
}

void VxArrangeGrid::paintEvent(QPaintEvent* aEvent) {
  VxPaintCanvasLayers(*this, {&mModel.MainLayer(), &mModel.PlayheadLayer()}, height(), *aEvent, mTexts);
}

void VxArrangeGrid::resizeEvent(QResizeEvent* aEvent) {
  QWidget::resizeEvent(aEvent);
  mModel.SetGeometry(0, 0, width(), height());
}

void VxArrangeGrid::mousePressEvent(QMouseEvent* aEvent) {
  const QPoint point = aEvent->position().toPoint();
  emit Pressed(point.x(), VxContentRow(point.y(), height()), aEvent->button());
}

void VxArrangeGrid::changeEvent(QEvent* aEvent) {
  QWidget::changeEvent(aEvent);
  VxFollowCanvasFont(*this, *aEvent, mModel, mTexts);
}
