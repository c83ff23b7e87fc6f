// The root of the window: a stack of named screens ("Splash", "MainWindow"), one shown at a time. It is
// the window itself, so it also carries the window's close requests to the application object.
#pragma once

#include <functional>

#include <QStackedWidget>

class VxScreenStack : public QStackedWidget {
  Q_OBJECT

 public:
  explicit VxScreenStack(QWidget* aParent = nullptr);

  // The screen with an object name, or null.
  QWidget* Screen(const QString& aName) const;
  // Shows the screen with an object name; false when there is none.
  bool ShowScreen(const QString& aName);
  // The object name of the screen shown.
  QString ShownScreen() const;

  // Asked on every close request of the window: true keeps the window open.
  void SetCloseHandler(std::function<bool()> aKeepOpen) { mKeepOpen = std::move(aKeepOpen); }

 protected:
  void closeEvent(QCloseEvent* aEvent) override;

 private:
  std::function<bool()> mKeepOpen;
};
