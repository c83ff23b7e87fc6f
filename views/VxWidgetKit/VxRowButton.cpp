#include "VxRowButton.h"

#include <QChildEvent>
#include <QLayout>
#include <QWidget>

#include "VxWidgetFactory.h"

namespace {
const bool kRegistered = VxRegisterWidgetClass<VxRowButton>();

// What a row button holds is only shown: the button takes the clicks and the focus.
void LeaveToTheButton(QObject* aChild) {
  if (!aChild->isWidgetType()) return;
  auto* widget = static_cast<QWidget*>(aChild);
  widget->setAttribute(Qt::WA_TransparentForMouseEvents);
  widget->setFocusPolicy(Qt::NoFocus);
}
}  // namespace

VxRowButton::VxRowButton(QWidget* aParent) : QPushButton(aParent) { setFlat(true); }

QSize VxRowButton::sizeHint() const {
  if (!layout()) return QPushButton::sizeHint();
  return layout()->sizeHint().grownBy(contentsMargins());
}

QSize VxRowButton::minimumSizeHint() const {
  if (!layout()) return QPushButton::minimumSizeHint();
  return layout()->minimumSize().grownBy(contentsMargins());
}

void VxRowButton::childEvent(QChildEvent* aEvent) {
  // Once when a child comes, and again once it is polished, after the layout file set its properties.
  if (aEvent->type() == QEvent::ChildAdded || aEvent->type() == QEvent::ChildPolished)
    LeaveToTheButton(aEvent->child());
  QPushButton::childEvent(aEvent);
}
