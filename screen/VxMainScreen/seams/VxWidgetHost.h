// The widget host: the one way page logic reaches widgets. Every widget is addressed by its object
// name (VxScreenWidgets.h lists the names of the layout), so page logic is plain C++ that tests drive
// against a fake host (tests/VxScreenTestKit) and the program drives against VxQtWidgetHost.
//
// Conventions of every operation:
// - A name that no widget carries, or a widget of a kind the operation does not serve, changes
//   nothing; the Qt host reports it once per name. Getters then return the empty value.
// - Values set by code never fire the widgets' own user signals (a slider moved by the playback
//   display does not look like a drag of the user).
// - Fractions run from 0.0 to 1.0. Scroll positions use the content convention of the canvases:
//   horizontal 0 = left end, vertical 0 = bottom, 1 = top.
//
// Popups: OpenPopup builds one popup from its request and shows it above everything opened before,
// on a full-size layer that dims the window with the request's overlay colour and takes every click
// and key meant for the widgets beneath. Enter presses the focused button, else the popup's default
// button; Escape presses the button that cancels or closes it (VxPopupOverlay). A click outside the
// popup never closes it; only its own buttons and keys do, through the main screen's popup stack
// (VxScreenCore), which calls ClosePopup. No popup runs a nested event loop: OpenPopup returns at once
// and the answer comes through the callbacks.
//
// Extending: a new kind of widget operation is one more pure virtual here, its Qt form in
// VxQtWidgetHost and its recording form in VxFakeWidgetHost.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include <QImage>

class QWidget;
class VxTune;
class VxArrangeGridModel;
class VxTrackHeadersModel;
class VxPianoRollModel;

// One row of a list that shows records: (key, text) pairs in the order of the list's columns.
using VxTextRecord = std::vector<std::pair<std::string, std::string>>;

// A colour of four numbers from 0.0 to 1.0: red, green, blue, opacity.
struct VxColour {
  double mRed = 0.0;
  double mGreen = 0.0;
  double mBlue = 0.0;
  double mAlpha = 0.0;
  bool operator==(const VxColour&) const = default;
};

enum class VxScrollAxis { Horizontal, Vertical };

// Identity of an open popup, unique for the whole run (0 is never used).
using VxPopupId = std::uint64_t;

// A message box: a text, a character picture and one button that runs the callback.
struct VxMessageBoxContent {
  std::string mMessage;
  QImage mPicture;
  std::function<void()> mDismiss;
};

// A confirmation box: a question, a picture and two buttons (cancelling, confirming). The safe answer,
// the one that keeps what the user has, takes the focus and Enter and Escape: the cancelling button
// unless the confirming one is named safe.
struct VxConfirmationContent {
  std::string mMessage;
  QImage mPicture;
  std::string mCancelCaption;
  std::string mOkCaption;
  std::function<void()> mCancel;
  std::function<void()> mOk;
  bool mOkIsSafe = false;
};

// A wait box: a text, no button; closed by the code that opened it.
struct VxWaitBoxContent {
  std::string mMessage;
};

// Any other dialog: its content widget, built by the page when the popup opens. The name identifies
// the dialog in logs and in the fake host (which never builds the widget).
struct VxWidgetContent {
  std::string mName;
  std::function<QWidget*(QWidget* aParent)> mBuild;
};

using VxPopupContent = std::variant<VxMessageBoxContent, VxConfirmationContent, VxWaitBoxContent, VxWidgetContent>;

// The size of a popup: fixed, in density-independent pixels, or a fraction of the window.
struct VxPopupSize {
  bool mRelative = false;
  double mWidth = 0.0;   // dp, or a fraction of the window's width when relative
  double mHeight = 0.0;  // dp, or a fraction of the window's height when relative
  bool operator==(const VxPopupSize&) const = default;
};

// Where the window's pointer was at the last press on a canvas: in window pixels, and in the canvas's
// model coordinates (whole pixels, x to the right, y upwards from the canvas's lower-left corner).
struct VxPointerAt {
  int mWindowX = -1;
  int mWindowY = -1;
  std::int64_t mCanvasX = 0;
  std::int64_t mCanvasY = 0;
};

struct VxPopupRequest {
  std::string mTitle;  // empty: no title bar
  VxPopupContent mContent;
  VxPopupSize mSize;
  VxColour mOverlay;  // the colour laid over the window behind the popup
};

// One row of a selectable row list (the catalogue and project song lists): its texts and pictures by key.
struct VxListRow {
  VxTextRecord mTexts;
  std::vector<std::pair<std::string, QImage>> mPictures;
};

class VxWidgetHost {
 public:
  virtual ~VxWidgetHost() = default;

  // ---- Texts, pictures, states ----
  // Labels, buttons, line and text edits.
  virtual void SetText(std::string_view aWidget, const std::string& aText) = 0;
  virtual std::string Text(std::string_view aWidget) const = 0;
  // A label's picture.
  virtual void SetPicture(std::string_view aWidget, const QImage& aPicture) = 0;
  virtual void SetEnabled(std::string_view aWidget, bool aEnabled) = 0;
  virtual void SetVisible(std::string_view aWidget, bool aVisible) = 0;
  // The name assistive technology reads for the widget.
  virtual void SetAccessibleName(std::string_view aWidget, const std::string& aName) = 0;
  // The tool tip the widget shows under the pointer.
  virtual void SetToolTip(std::string_view aWidget, const std::string& aText) = 0;
  // A panel's width in density-independent pixels; 0 folds it away entirely.
  virtual void SetWidth(std::string_view aWidget, double aWidth) = 0;
  virtual double Width(std::string_view aWidget) const = 0;
  // A button's background colour: the theme's until one is set; setting the theme's colour again
  // gives the button back its themed look.
  virtual VxColour BackgroundColour(std::string_view aWidget) const = 0;
  virtual void SetBackgroundColour(std::string_view aWidget, const VxColour& aColour) = 0;

  // ---- Lists and drop-down menus: their rows (item texts) and the selected row (-1 none) ----
  virtual void SetRows(std::string_view aWidget, const std::vector<std::string>& aRows) = 0;
  virtual void SelectRow(std::string_view aWidget, int aRow) = 0;
  // Lists whose rows are records (the pack lists, the SoundFont lists, the community lists).
  virtual void SetRecords(std::string_view aWidget, const std::vector<VxTextRecord>& aRows) = 0;

  // ---- Scrolling containers ----
  virtual void SetScrollPosition(std::string_view aWidget, VxScrollAxis aAxis, double aFraction) = 0;

  // ---- Tabbed panels: tabs are named by the object names of their pages ----
  virtual std::string CurrentTab(std::string_view aPanel) const = 0;
  virtual void SetCurrentTab(std::string_view aPanel, std::string_view aTab) = 0;

  // ---- Sliders, as a fraction of their range ----
  virtual void SetSliderValue(std::string_view aWidget, double aValue) = 0;
  virtual double SliderValue(std::string_view aWidget) const = 0;

  // ---- Canvases (piano roll, arrangement grid, track headers) ----
  // Moves the play cursor to a tick (-1 hides it), redrawing only the cursor layer.
  virtual void SetPlayCursor(std::string_view aCanvas, std::int64_t aTick) = 0;
  // Moves the play cursor and redraws the whole canvas (the notes recorded meanwhile appear).
  virtual void RedrawAtPlayCursor(std::string_view aCanvas, std::int64_t aTick) = 0;
  // Shows a song (none: empty), resetting the canvas's own view state.
  virtual void ShowSong(std::string_view aCanvas, const std::shared_ptr<const VxTune>& aSong) = 0;

  // ---- Popups ----
  virtual VxPopupId OpenPopup(VxPopupRequest aRequest) = 0;
  virtual void ClosePopup(VxPopupId aPopup) = 0;

  // ---- The structure page's canvases and context menus ----
  // The models of the arrangement grid and of the track headers (null when the layout has none).
  virtual VxArrangeGridModel* ArrangeGridModel(std::string_view aCanvas) = 0;
  virtual VxTrackHeadersModel* TrackHeadersModel(std::string_view aCanvas) = 0;
  // The pointer at the last press on the canvas (the canvases record their presses).
  virtual VxPointerAt PointerAt(std::string_view aCanvas) const = 0;
  // Context menus (a menu or sub-menu by name): removes every plain item (sub-menus and separators
  // stay); adds a text item whose choice runs aRun; shows the menu at the pointer of the last press;
  // hides it. SetMenuItem sets the text and the enabled state of a fixed item of a menu.
  virtual void ClearMenuItems(std::string_view aMenu) = 0;
  virtual void AddMenuItem(std::string_view aMenu, const std::string& aText, std::function<void()> aRun) = 0;
  virtual void ShowMenuAtPointer(std::string_view aMenu) = 0;
  virtual void HideMenu(std::string_view aMenu) = 0;
  virtual void SetMenuItem(std::string_view aItem, const std::string& aText, bool aEnabled) = 0;
  // ---- Selectable row lists (the catalogue and project song lists) ----
  // Replaces every row at once; the selection is cleared with SelectRow(aWidget, -1).
  virtual void SetListRows(std::string_view aWidget, const std::vector<VxListRow>& aRows) = 0;

  // ---- The phrase page's piano roll and drop-down lists ----
  // The piano roll's model (null when the layout has none).
  virtual VxPianoRollModel* PianoRollModel(std::string_view aCanvas) = 0;
  // Opens a drop-down list (its rows set with SetRows) attached below a button; a pick reaches the
  // main screen's drop-down handler with the list's menu id and the picked row.
  virtual void OpenDropDown(std::string_view aList, std::string_view aAnchor) = 0;
};
