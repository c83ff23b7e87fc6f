/*
 * Finds and shows the stack's pages by object name, and lets a handler veto the closing of the
 * window.
 */
#include "VxScreenStack.h"

#include <QCloseEvent>

VxScreenStack::VxScreenStack(QWidget* aParent) : QStackedWidget(aParent) {}

QWidget* VxScreenStack::Screen(const QString& aName) const {
  for (int i = 0; i < count(); ++i) {
    if (widget(i)->objectName() == aName) return widget(i);
  }
  return nullptr;
}

bool VxScreenStack::ShowScreen(const QString& aName) {
  QWidget* screen = Screen(aName);
  if (!screen) return false;
  setCurrentWidget(screen);
  return true;
}

QString VxScreenStack::ShownScreen() const { return currentWidget() ? currentWidget()->objectName() : QString(); }

void VxScreenStack::closeEvent(QCloseEvent* aEvent) {
  // Without a handler every close request is accepted; with one, its answer is awaited before the
  // event is settled.
  if (mKeepOpen && mKeepOpen()) {
    aEvent->ignore();
    return;
  }
  aEvent->accept();
}
