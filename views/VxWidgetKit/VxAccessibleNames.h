// Accessible names of the controls (buttons and inputs) of the window and its popups.
//
// A screen reader announces a control by its accessible name. Qt gives most controls one from what
// they show (a button's caption, a label whose buddy the control is); the rest would be announced
// without a name. VxAccessibleNames fills the name of those from what the user sees for them, when a
// widget is first polished (just before it is first shown, so also for widgets made later by code):
//   1. its tool tip (the usual case: a button that shows only an icon);
//   2. for an input: the label in front of it (its form row's label, or the label just before it in
//      its box layout), else its placeholder text.
// A name given in the layout file or by code is never replaced. A control that has none of these
// needs its name set where it is made.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

class QWidget;

class VxAccessibleNames : public QObject {
  Q_OBJECT

 public:
  // Fills the names of every widget polished from now on in the application (once per application).
  static void InstallForApplication();
  // Fills the names of a widget and its children now.
  static void FillTree(QWidget* aRoot);

  // The name a screen reader announces for a widget (Qt's accessibility interface).
  static QString SpokenName(QWidget* aWidget);
  // The widget is a button or an input the user works with (not a part that Qt builds inside another
  // control, such as a spin box's text box or a scroll area's scroll bar).
  static bool IsControl(QWidget* aWidget);
  // "class objectName" of every control under aRoot (aRoot included) that has no spoken name; a control
  // its owner hid and disabled (a slot not in use) is left out.
  static QStringList UnnamedControls(QWidget* aRoot);

 protected:
  bool eventFilter(QObject* aWatched, QEvent* aEvent) override;

 private:
  using QObject::QObject;
  static void Fill(QWidget* aWidget);
};
