#include "VxPianoRoll.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QRegion>
#include <QResizeEvent>
#include <QWheelEvent>

#include "VxCanvasPainter.h"

namespace {

// One wheel notch (120 eighths of a degree) scrolls three pitch rows.
constexpr int kWheelNotch = 120;
constexpr std::int64_t kPixelsPerNotch = 3 * VX_PIANO_ROLL_ROW_HEIGHT;

}  // namespace

VxPianoRoll::VxPianoRoll(QWidget* aParent) : QWidget(aParent) {
  // The main layer starts with a background over the whole view.
  setAttribute(Qt::WA_OpaquePaintEvent);
  mModel.SetTextMeasure(VxQtTextMeasure(font()));
  mModel.SetRepaintListener([this](const VxRepaintRequest& aRequest) {
    if (aRequest.whole) {
      update();
      return;
    }
    QRegion strips;
    for (const VxCanvasBox& box : aRequest.boxes)
      strips += VxWidgetRect(box, mModel.ViewHeight()).adjusted(-1, -1, 1, 1);
    update(strips);
  });
}

void VxPianoRoll::paintEvent(QPaintEvent* aEvent) {
  QPainter painter(this);
  VxPaintLayer(painter, mModel.MainLayer(), mModel.ViewHeight(), aEvent->rect(), font(), mTexts);
  VxPaintLayer(painter, mModel.PlayheadLayer(), mModel.ViewHeight(), aEvent->rect(), font(), mTexts);
}

void VxPianoRoll::resizeEvent(QResizeEvent* aEvent) {
  QWidget::resizeEvent(aEvent);
  mModel.SetViewSize(width(), height());
}

void VxPianoRoll::mousePressEvent(QMouseEvent* aEvent) {
  const QPoint point = aEvent->position().toPoint();
  emit Pressed(point.x(), VxContentRow(point.y(), height()), aEvent->button());
}

void VxPianoRoll::wheelEvent(QWheelEvent* aEvent) {
  mWheelRest += aEvent->angleDelta().y();
  const int notches = mWheelRest / kWheelNotch;
  if (notches == 0) return;
  mWheelRest -= notches * kWheelNotch;
  // Turning the wheel away from the user shows higher pitches.
  mModel.ScrollBy(-notches * kPixelsPerNotch);
  aEvent->accept();
}

void VxPianoRoll::changeEvent(QEvent* aEvent) {
  QWidget::changeEvent(aEvent);
  if (aEvent->type() == QEvent::FontChange) {
    mTexts.Clear();
    mModel.SetTextMeasure(VxQtTextMeasure(font()));
    mModel.Redraw();
  }
}
