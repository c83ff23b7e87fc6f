// Screens of the root screen stack whose whole content comes from the layout: they add no properties,
// handlers or state to a plain widget. Loading the module registers both with Qt's type registry
// under their class names, so that the layout loader creates them by name.
#pragma once

#include <QWidget>

// The splash screen shown while the program starts.
class VxSplashScreen : public QWidget {
  Q_OBJECT

 public:
  Q_INVOKABLE explicit VxSplashScreen(QWidget* aParent = nullptr);
};

// Any further screen that the layout declares (none so far besides the splash and the main window).
class VxPlainScreen : public QWidget {
  Q_OBJECT

 public:
  Q_INVOKABLE explicit VxPlainScreen(QWidget* aParent = nullptr);
};
