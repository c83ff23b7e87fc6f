// The widget host over a Qt widget tree: widgets are found below the root by object name (and
// remembered while they live); popups are VxPopupOverlay layers over the root.
//
// What each operation serves:
//   SetText / Text        QLabel, QAbstractButton, QLineEdit, QTextEdit, QPlainTextEdit
//   SetPicture            QLabel
//   SetWidth / Width      any widget: a fixed width in logical pixels (dp); 0 hides it
//   BackgroundColour / SetBackgroundColour   any widget: read from its palette (button role) after the
//                         style sheet has polished it; set through a widget style sheet, which is
//                         removed again when the widget's first colour is set back
//   SetRows / SelectRow   QComboBox, QListWidget, other QAbstractItemViews (a QStringListModel is
//                         given to a view without a model), and any widget with the Qt properties
//                         "rows" (QStringList) / "selectedRow" (int)
//   SetRecords            any widget with the Qt property "records" (a QVariantList of QVariantMaps);
//                         the widget kit's row lists (VxSelectableList: one record per row);
//                         else a QAbstractItemView: a table or tree shows one column per key, any other
//                         view one line per record (its texts joined)
//   SetScrollPosition     QAbstractScrollArea
//   CurrentTab / SetCurrentTab   QTabWidget and QStackedWidget (a tab is named by its page widget);
//                         a change made by code is reported by the panel like a click
//   SetSliderValue / SliderValue QAbstractSlider (set without emitting its signals; the layout gives
//                         position sliders a fine range such as 0..10000)
//   canvases              the operations a canvas registered under its object name (RegisterCanvas)
// A name that no widget below the root carries, a widget of another kind or an unregistered canvas
// is reported once per name (VX_SITE_SCREEN_MISSING_WIDGET) and the call changes nothing.
//
// While a popup is open the host filters the application's input: mouse, wheel and key events meant
// for a widget of the root that is not inside the topmost popup are dropped, and a key press moves
// the focus back into that popup.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <QObject>
#include <QPointer>

#include "VxPopupOverlay.h"
#include "VxWidgetHost.h"

inline constexpr std::int64_t VX_SITE_SCREEN_MISSING_WIDGET = 93660145;

class VxSelectableList;
// The widget as one of the row lists of the library page (the pack and SoundFont lists) or of the
// catalogue and project pages (their song lists), or null. The row lists' common base has no meta-object of its own, so each list class is asked for by name.
VxSelectableList* VxRowListOf(QWidget* aWidget);

class VxQtWidgetHost : public QObject, public VxWidgetHost {
 public:
  // What a canvas does for the host's canvas operations (given by the canvas's page when the layout
  // is built).
  struct CanvasOperations {
    std::function<void(std::int64_t)> mSetPlayCursor;
    std::function<void(std::int64_t)> mRedrawAtPlayCursor;
    std::function<void(const std::shared_ptr<const VxTune>&)> mShowSong;
  };

  explicit VxQtWidgetHost(QWidget* aRoot);
  ~VxQtWidgetHost() override;

  void RegisterCanvas(const std::string& aName, CanvasOperations aOperations);
  // The widget with an object name below the root, or null.
  QWidget* Widget(std::string_view aName) const;
  // The layer and the content widget of an open popup, or null.
  VxPopupOverlay* PopupLayer(VxPopupId aPopup) const;
  QWidget* PopupContent(VxPopupId aPopup) const;

  void SetText(std::string_view aWidget, const std::string& aText) override;
  std::string Text(std::string_view aWidget) const override;
  void SetPicture(std::string_view aWidget, const QImage& aPicture) override;
  void SetEnabled(std::string_view aWidget, bool aEnabled) override;
  void SetVisible(std::string_view aWidget, bool aVisible) override;
  void SetAccessibleName(std::string_view aWidget, const std::string& aName) override;
  void SetToolTip(std::string_view aWidget, const std::string& aText) override;
  void SetWidth(std::string_view aWidget, double aWidth) override;
  double Width(std::string_view aWidget) const override;
  VxColour BackgroundColour(std::string_view aWidget) const override;
  void SetBackgroundColour(std::string_view aWidget, const VxColour& aColour) override;
  void SetRows(std::string_view aWidget, const std::vector<std::string>& aRows) override;
  void SelectRow(std::string_view aWidget, int aRow) override;
  void SetRecords(std::string_view aWidget, const std::vector<VxTextRecord>& aRows) override;
  void SetListRows(std::string_view aWidget, const std::vector<VxListRow>& aRows) override;
  void SetScrollPosition(std::string_view aWidget, VxScrollAxis aAxis, double aFraction) override;
  std::string CurrentTab(std::string_view aPanel) const override;
  void SetCurrentTab(std::string_view aPanel, std::string_view aTab) override;
  void SetSliderValue(std::string_view aWidget, double aValue) override;
  double SliderValue(std::string_view aWidget) const override;
  void SetPlayCursor(std::string_view aCanvas, std::int64_t aTick) override;
  void RedrawAtPlayCursor(std::string_view aCanvas, std::int64_t aTick) override;
  void ShowSong(std::string_view aCanvas, const std::shared_ptr<const VxTune>& aSong) override;
  VxPopupId OpenPopup(VxPopupRequest aRequest) override;
  void ClosePopup(VxPopupId aPopup) override;
  // The structure page's canvases (VxArrangeGrid, VxTrackHeaders) and context menus (QMenu; a fixed
  // item is a QAction by object name).
  VxArrangeGridModel* ArrangeGridModel(std::string_view aCanvas) override;
  VxTrackHeadersModel* TrackHeadersModel(std::string_view aCanvas) override;
  VxPointerAt PointerAt(std::string_view aCanvas) const override;
  void ClearMenuItems(std::string_view aMenu) override;
  void AddMenuItem(std::string_view aMenu, const std::string& aText, std::function<void()> aRun) override;
  void ShowMenuAtPointer(std::string_view aMenu) override;
  void HideMenu(std::string_view aMenu) override;
  void SetMenuItem(std::string_view aItem, const std::string& aText, bool aEnabled) override;
  VxPianoRollModel* PianoRollModel(std::string_view aCanvas) override;
  void OpenDropDown(std::string_view aList, std::string_view aAnchor) override;
  // Keeps where a press on a canvas happened (the canvas's press handler calls it first).
  void RecordPress(std::string_view aCanvas, const VxPointerAt& aPointer);

 protected:
  bool eventFilter(QObject* aWatched, QEvent* aEvent) override;

 private:
  // The widget, or null after reporting a missing one (once per name).
  QWidget* Find(std::string_view aName, std::string_view aWhat) const;
  // Reports, once per name, a widget of a kind the operation does not serve.
  void ReportUnserved(std::string_view aName, std::string_view aWhat) const;
  const CanvasOperations* Canvas(std::string_view aName) const;

  QPointer<QWidget> mRoot;
  mutable std::map<std::string, QPointer<QWidget>, std::less<>> mFound;
  mutable std::set<std::string, std::less<>> mReported;
  std::map<std::string, CanvasOperations, std::less<>> mCanvases;
  // The themed colour of each widget whose colour was set, from before the first setting.
  std::map<std::string, VxColour, std::less<>> mThemedColours;
  // Open popups, in the order they were opened.
  std::vector<std::pair<VxPopupId, QPointer<VxPopupOverlay>>> mPopups;
  std::map<VxPopupId, QPointer<QWidget>> mPopupOpeners;  // the focused control when each popup opened
  VxPopupId mNextPopup = 1;
  bool mFiltering = false;
  // The last press per canvas, and the window position of the last press on any canvas (where menus
  // open).
  std::map<std::string, VxPointerAt, std::less<>> mPresses;
  VxPointerAt mLastPress;
};
