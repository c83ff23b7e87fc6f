// One popup of the main screen as a widget: a full-size layer over the main screen that dims it with
// the overlay colour and takes every click meant for the widgets beneath, and in its middle the popup
// frame with its title bar (when titled) and its content. The layer follows the main screen's size.
#pragma once

#include <QColor>
#include <QWidget>

#include "VxWidgetHost.h"

class QFrame;
class QLabel;
class QPushButton;

class VxPopupOverlay : public QWidget {
 public:
  // Builds the popup's content from the request; the layer is a child of aScreen, not shown yet.
  VxPopupOverlay(QWidget* aScreen, VxPopupRequest aRequest);

  // The content widget of the popup (the dialog's own widget).
  QWidget* Content() const { return mContent; }
  QFrame* Frame() const { return mFrame; }
  const VxPopupRequest& Request() const { return mRequest; }
  // Gives the keyboard focus to the popup: the control its content focuses itself (a form's first
  // field), else its default button, else its first control. Never the layer itself while the popup
  // has a control.
  void FocusFirstControl();
  // The button Enter presses when no button has the focus: the content's default button, else its
  // "OK" button (object name ending in "okButton", any case). Null when it has none.
  QPushButton* DefaultButton() const;
  // The button Escape presses: the one the content marks (VX_ESCAPE_BUTTON_PROPERTY), else one whose
  // object name says it cancels or closes, else the only button. Null when it has none (a wait box).
  QPushButton* EscapeButton() const;

 protected:
  void paintEvent(QPaintEvent* aEvent) override;
  bool eventFilter(QObject* aWatched, QEvent* aEvent) override;
  // Clicks and wheel turns on the layer around the popup are taken and dropped.
  void mousePressEvent(QMouseEvent* aEvent) override;
  void mouseReleaseEvent(QMouseEvent* aEvent) override;
  void mouseDoubleClickEvent(QMouseEvent* aEvent) override;
  void wheelEvent(QWheelEvent* aEvent) override;
  // Enter and Return press the focused button, else the default button; Escape presses the escape
  // button. Keys the popup's controls used themselves (a line break in a text box) never get here.
  void keyPressEvent(QKeyEvent* aEvent) override;
  // Tab and Shift+Tab go round the popup's own controls and never to the widgets beneath.
  bool focusNextPrevChild(bool aNext) override;

 private:
  void FollowScreen();

  VxPopupRequest mRequest;
  QColor mOverlay;
  QFrame* mFrame = nullptr;
  QWidget* mContent = nullptr;
};
