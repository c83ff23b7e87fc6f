// The window's keyboard shortcuts: which command a key press asks for, and which page of a tab panel
// comes next. The main screen's key filter (VxMainScreen::eventFilter) asks for the command of every key
// press in the window, carries it out and keeps the key from the focused control.
//
//   Space                   play the current song, or pause it while it plays (a text field that has
//                           the focus takes the Space as a character instead)
//   Ctrl+S                  save the project (as the project page's save button)
//   Ctrl+O                  open a project (as the project page's open button)
//   Ctrl+Tab                the next page of the main panel, round to the first
//   Ctrl+Shift+Tab          the previous page, round to the last
// While a popup is open no key is a shortcut: the popup has the keys.
#pragma once

#include <vector>

enum class VxShortcut { None, PlayPause, SaveProject, OpenProject, NextPage, PreviousPage };

// Where a key press lands: whether a text field has the focus, whether a popup is open.
struct VxKeyContext {
  bool mTextFieldFocused = false;
  bool mPopupOpen = false;
};

// The command of a key press: the toolkit's key code and modifier flags (Qt::Key, Qt::KeyboardModifiers;
// the keypad flag is ignored).
VxShortcut VxShortcutOf(int aKey, int aModifiers, const VxKeyContext& aContext);

// The page after (aForward) or before aCurrent among pages of which aEnabled tells which can be shown,
// going round at the ends; aCurrent when no other page can be shown.
int VxNeighbourPage(int aCurrent, const std::vector<bool>& aEnabled, bool aForward);
