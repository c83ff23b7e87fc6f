#include "VxArrangeGrid.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QRegion>
#include <QResizeEvent>
#include <algorithm>

#include "VxCanvasPainter.h"

VxArrangeGrid::VxArrangeGrid(QWidget* aParent) : QWidget(aParent) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  mModel.SetTextMeasure(VxQtTextMeasure(font()));
  mModel.SetRepaintListener([this](const VxRepaintRequest& aRequest) {
    if (aRequest.whole) {
      update();
      return;
    }
    QRegion strips;
    for (const VxCanvasBox& box : aRequest.boxes) strips += VxWidgetRect(box, height()).adjusted(-1, -1, 1, 1);
    update(strips);
  });
  mModel.SetWidthListener([this](std::int64_t aWidth) {
    const int wanted = static_cast<int>(std::clamp<std::int64_t>(aWidth, 0, QWIDGETSIZE_MAX));
    if (minimumWidth() == wanted) return;
    setMinimumWidth(wanted);
    updateGeometry();
  });
}

QSize VxArrangeGrid::sizeHint() const {
  const std::int64_t wanted = mModel.WantedWidth();
  return QSize(wanted >= 0 ? static_cast<int>(std::min<std::int64_t>(wanted, QWIDGETSIZE_MAX)) : 800, 540);
}

void VxArrangeGrid::paintEvent(QPaintEvent* aEvent) {
  QPainter painter(this);
  VxPaintLayer(painter, mModel.MainLayer(), height(), aEvent->rect(), font(), mTexts);
  VxPaintLayer(painter, mModel.PlayheadLayer(), height(), aEvent->rect(), font(), mTexts);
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
  if (aEvent->type() == QEvent::FontChange) {
    mTexts.Clear();
    mModel.SetTextMeasure(VxQtTextMeasure(font()));
    mModel.Redraw();
  }
}
