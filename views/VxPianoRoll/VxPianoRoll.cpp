/*
 * Connects Qt's paint, resize, mouse, wheel and font events to the canvas model, which holds the
 * layers to draw and the scroll position.
 */
#include "VxPianoRoll.h"

#include <QMouseEvent>
#include <QResizeEvent>
#include <QWheelEvent>

#include "VxCanvasWidget.h"

namespace {

// One wheel notch (120 eighths of a degree) scrolls three pitch rows.
constexpr int kWheelNotch = 120;
constexpr std::int64_t kPixelsPerNotch = 3 * VX_PIANO_ROLL_ROW_HEIGHT;

}  // namespace

VxPianoRoll::VxPianoRoll(QWidget* aParent) : QWidget(aParent) {
  VxBindCanvasModel(*this, mModel, [this] { return std::int64_t{mModel.ViewHeight()}; });
}

void VxPianoRoll::paintEvent(QPaintEvent* aEvent) {
  VxPaintCanvasLayers(*this, {&mModel.MainLayer(), &mModel.PlayheadLayer()}, mModel.ViewHeight(), *aEvent, mTexts);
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
  // Turns smaller than a notch are collected until they make a whole one: two events of 80 give 0
  // notches, then 160 / 120 = 1 with 40 kept. The division rounds toward zero, so turning the
  // other way collects in the same manner.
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
  VxFollowCanvasFont(*this, *aEvent, mModel, mTexts);
}
