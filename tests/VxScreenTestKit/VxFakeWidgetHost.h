// A widget host without widgets: it keeps what page logic sets, answers what it asks, records every
// call in order and keeps the popups opened with their requests, whose buttons tests press.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "VxArrangeGridModel.h"
#include "VxPianoRollModel.h"
#include "VxTrackHeadersModel.h"
#include "VxWidgetHost.h"

class VxFakeWidgetHost : public VxWidgetHost {
 public:
  struct Popup {
    VxPopupId mId = 0;
    VxPopupRequest mRequest;
    bool mOpen = true;
  };
  // One canvas call: canvas name, what ("cursor", "redraw", "song"), tick (or -1 for "song").
  using CanvasCall = std::tuple<std::string, std::string, std::int64_t>;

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

  // ---- For tests ----
  // The popup with an id (null when never opened).
  Popup* FindPopup(VxPopupId aPopup);
  // Ids of the popups still open, in opening order.
  std::vector<VxPopupId> OpenPopups() const;
  // Presses the one button of a message box, or the cancelling / confirming button of a confirmation.
  void PressMessageButton(VxPopupId aPopup);
  void PressCancel(VxPopupId aPopup);
  void PressOk(VxPopupId aPopup);
  // Forgets the recorded calls.
  void ClearCalls() {
    mCalls.clear();
    mCanvasCalls.clear();
  }

  std::map<std::string, std::string, std::less<>> mTexts;
  std::map<std::string, QImage, std::less<>> mPictures;
  std::map<std::string, bool, std::less<>> mEnabled;
  std::map<std::string, bool, std::less<>> mVisible;
  std::map<std::string, std::string, std::less<>> mAccessibleNames;
  std::map<std::string, std::string, std::less<>> mToolTips;
  std::map<std::string, double, std::less<>> mWidths;
  std::map<std::string, VxColour, std::less<>> mBackgrounds;
  std::map<std::string, std::vector<std::string>, std::less<>> mRows;
  std::map<std::string, int, std::less<>> mSelectedRows;
  std::map<std::string, std::vector<VxTextRecord>, std::less<>> mRecords;
  // Rows of the selectable row lists (their texts also go to mRecords).
  std::map<std::string, std::vector<VxListRow>, std::less<>> mListRows;
  std::map<std::pair<std::string, VxScrollAxis>, double> mScroll;
  std::map<std::string, std::string, std::less<>> mCurrentTabs;
  std::map<std::string, double, std::less<>> mSliders;
  std::map<std::string, std::int64_t, std::less<>> mCursors;
  std::map<std::string, std::shared_ptr<const VxTune>, std::less<>> mSongs;
  std::vector<Popup> mPopups;
  // Every call, "<operation> <widget> <value>", in order.
  std::vector<std::string> mCalls;
  std::vector<CanvasCall> mCanvasCalls;

  // ---- Canvases and context menus of the structure page ----
  // The grid and the track headers (one model each, whatever the name), laid out by the test.
  VxArrangeGridModel mGrid;
  VxTrackHeadersModel mTrackHeaders;
  // The pointer of the last press per canvas (set by the test before it calls a press handler).
  std::map<std::string, VxPointerAt, std::less<>> mPointers;
  // The items added to each menu since it was last cleared (text, what it runs), the menus shown (in
  // order) and the fixed items' (text, enabled).
  std::map<std::string, std::vector<std::pair<std::string, std::function<void()>>>, std::less<>> mMenuItems;
  std::vector<std::string> mMenusShown;
  std::map<std::string, std::pair<std::string, bool>, std::less<>> mFixedItems;

  // ---- The phrase page's piano roll (one model, whatever the name) and the drop-downs opened
  // ((list, anchor), in order) ----
  VxPianoRollModel mPianoRoll;
  std::vector<std::pair<std::string, std::string>> mDropDownsOpened;

 private:
  VxPopupId mNextPopup = 1;
};
