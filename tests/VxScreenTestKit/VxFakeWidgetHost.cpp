/*
 * Stands in for real widgets by storing state in maps keyed by widget name and appending text
 * lines to mCalls, which tests compare. Setters overwrite the stored value, and getters read it
 * back or answer a default when the name was never set. Canvas operations also go to mCanvasCalls
 * as tuples. Popups stay in mPopups after closing, and the Press methods look them up by id and
 * run the callback held in their request. No lock guards this state, so calls must not overlap
 * across threads.
 */
#include "VxFakeWidgetHost.h"

#include <algorithm>
#include <stdexcept>

#include "VxText.h"

namespace {

// Makes the owned string that operator[] needs for insertion. Lookups with find pass the view
// directly, because the maps compare with std::less<>.
std::string Key(std::string_view aName) { return std::string(aName); }

}  // namespace

void VxFakeWidgetHost::SetText(std::string_view aWidget, const std::string& aText) {
  mTexts[Key(aWidget)] = aText;
  mCalls.push_back("SetText " + Key(aWidget) + " " + aText);
}

// Uses find rather than operator[], so asking for an unknown widget answers an empty string
// without adding an entry.
std::string VxFakeWidgetHost::Text(std::string_view aWidget) const {
  const auto it = mTexts.find(aWidget);
  return it == mTexts.end() ? std::string() : it->second;
}

void VxFakeWidgetHost::SetPicture(std::string_view aWidget, const QImage& aPicture) {
  mPictures[Key(aWidget)] = aPicture;
  mCalls.push_back("SetPicture " + Key(aWidget));
}

void VxFakeWidgetHost::SetEnabled(std::string_view aWidget, bool aEnabled) {
  mEnabled[Key(aWidget)] = aEnabled;
  mCalls.push_back("SetEnabled " + Key(aWidget) + (aEnabled ? " true" : " false"));
}

void VxFakeWidgetHost::SetVisible(std::string_view aWidget, bool aVisible) {
  mVisible[Key(aWidget)] = aVisible;
  mCalls.push_back("SetVisible " + Key(aWidget) + (aVisible ? " true" : " false"));
}

// Kept in the map only, with no line in mCalls; the same goes for SetToolTip.
void VxFakeWidgetHost::SetAccessibleName(std::string_view aWidget, const std::string& aName) {
  mAccessibleNames[Key(aWidget)] = aName;
}

void VxFakeWidgetHost::SetToolTip(std::string_view aWidget, const std::string& aText) {
  mToolTips[Key(aWidget)] = aText;
}

void VxFakeWidgetHost::SetWidth(std::string_view aWidget, double aWidth) {
  mWidths[Key(aWidget)] = aWidth;
  // std::to_string writes six decimals, so a width of 120.5 is logged as 120.500000. Scroll
  // positions and slider values go through FormatReal instead.
  mCalls.push_back("SetWidth " + Key(aWidget) + " " + std::to_string(aWidth));
}

double VxFakeWidgetHost::Width(std::string_view aWidget) const {
  const auto it = mWidths.find(aWidget);
  return it == mWidths.end() ? 0.0 : it->second;
}

VxColour VxFakeWidgetHost::BackgroundColour(std::string_view aWidget) const {
  const auto it = mBackgrounds.find(aWidget);
  return it == mBackgrounds.end() ? VxColour{} : it->second;
}

void VxFakeWidgetHost::SetBackgroundColour(std::string_view aWidget, const VxColour& aColour) {
  mBackgrounds[Key(aWidget)] = aColour;
  mCalls.push_back("SetBackgroundColour " + Key(aWidget));
}

void VxFakeWidgetHost::SetRows(std::string_view aWidget, const std::vector<std::string>& aRows) {
  mRows[Key(aWidget)] = aRows;
  // Logs the row count, not the texts: three rows for "songs" give "SetRows songs 3". Tests read
  // the contents from mRows.
  mCalls.push_back("SetRows " + Key(aWidget) + " " + std::to_string(aRows.size()));
}

void VxFakeWidgetHost::SetRecords(std::string_view aWidget, const std::vector<VxTextRecord>& aRows) {
  mRecords[Key(aWidget)] = aRows;
  mCalls.push_back("SetRecords " + Key(aWidget) + " " + std::to_string(aRows.size()));
}

void VxFakeWidgetHost::SelectRow(std::string_view aWidget, int aRow) {
  mSelectedRows[Key(aWidget)] = aRow;
  mCalls.push_back("SelectRow " + Key(aWidget) + " " + std::to_string(aRow));
}

void VxFakeWidgetHost::SetScrollPosition(std::string_view aWidget, VxScrollAxis aAxis, double aFraction) {
  // The axis is part of the key, so the horizontal and vertical positions of one widget do not
  // overwrite each other.
  mScroll[{Key(aWidget), aAxis}] = aFraction;
  mCalls.push_back("SetScrollPosition " + Key(aWidget) + (aAxis == VxScrollAxis::Horizontal ? " h " : " v ") +
                   FormatReal(aFraction));
}

std::string VxFakeWidgetHost::CurrentTab(std::string_view aPanel) const {
  const auto it = mCurrentTabs.find(aPanel);
  return it == mCurrentTabs.end() ? std::string() : it->second;
}

void VxFakeWidgetHost::SetCurrentTab(std::string_view aPanel, std::string_view aTab) {
  mCurrentTabs[Key(aPanel)] = std::string(aTab);
  mCalls.push_back("SetCurrentTab " + Key(aPanel) + " " + std::string(aTab));
}

void VxFakeWidgetHost::SetSliderValue(std::string_view aWidget, double aValue) {
  mSliders[Key(aWidget)] = aValue;
  mCalls.push_back("SetSliderValue " + Key(aWidget) + " " + FormatReal(aValue));
}

double VxFakeWidgetHost::SliderValue(std::string_view aWidget) const {
  const auto it = mSliders.find(aWidget);
  return it == mSliders.end() ? 0.0 : it->second;
}

void VxFakeWidgetHost::SetPlayCursor(std::string_view aCanvas, std::int64_t aTick) {
  mCursors[Key(aCanvas)] = aTick;
  mCanvasCalls.emplace_back(Key(aCanvas), "cursor", aTick);
  mCalls.push_back("SetPlayCursor " + Key(aCanvas) + " " + std::to_string(aTick));
}

// Stores the tick in the same map as SetPlayCursor, so only the recorded calls tell a redraw from
// a cursor move.
void VxFakeWidgetHost::RedrawAtPlayCursor(std::string_view aCanvas, std::int64_t aTick) {
  mCursors[Key(aCanvas)] = aTick;
  mCanvasCalls.emplace_back(Key(aCanvas), "redraw", aTick);
  mCalls.push_back("RedrawAtPlayCursor " + Key(aCanvas) + " " + std::to_string(aTick));
}

// A null song is stored too and logged as "none". The -1 fills the tick field, which has no
// meaning here.
void VxFakeWidgetHost::ShowSong(std::string_view aCanvas, const std::shared_ptr<const VxTune>& aSong) {
  mSongs[Key(aCanvas)] = aSong;
  mCanvasCalls.emplace_back(Key(aCanvas), "song", -1);
  mCalls.push_back("ShowSong " + Key(aCanvas) + (aSong ? " song" : " none"));
}

VxPopupId VxFakeWidgetHost::OpenPopup(VxPopupRequest aRequest) {
  const VxPopupId id = mNextPopup++;
  // The title must be read before the request is moved into mPopups on the next line. Ids count up
  // from 1 and are not reused, so the first popup titled "Save" logs "OpenPopup 1 Save".
  mCalls.push_back("OpenPopup " + std::to_string(id) + " " + aRequest.mTitle);
  mPopups.push_back(Popup{id, std::move(aRequest), true});
  return id;
}

void VxFakeWidgetHost::ClosePopup(VxPopupId aPopup) {
  mCalls.push_back("ClosePopup " + std::to_string(aPopup));
  // Only marks the popup closed: its request stays readable and none of its callbacks run. An
  // unknown id is logged and otherwise ignored.
  if (Popup* popup = FindPopup(aPopup)) popup->mOpen = false;
}

// The pointer leads into the mPopups vector, so a later OpenPopup can invalidate it; look the
// popup up again after opening another. Closed popups are found too.
VxFakeWidgetHost::Popup* VxFakeWidgetHost::FindPopup(VxPopupId aPopup) {
  for (Popup& popup : mPopups) {
    if (popup.mId == aPopup) return &popup;
  }
  return nullptr;
}

std::vector<VxPopupId> VxFakeWidgetHost::OpenPopups() const {
  std::vector<VxPopupId> open;
  for (const Popup& popup : mPopups) {
    if (popup.mOpen) open.push_back(popup.mId);
  }
  return open;
}

namespace {

template <typename Content>
Content& ContentOf(VxFakeWidgetHost::Popup* aPopup) {
  // Throws instead of returning quietly, so a test that presses a button on a closed or unknown
  // popup fails at that point. A popup whose content is of another kind throws below.
  if (!aPopup || !aPopup->mOpen) throw std::logic_error("the popup is not open");
  auto* content = std::get_if<Content>(&aPopup->mRequest.mContent);
  if (!content) throw std::logic_error("the popup has no such button");
  return *content;
}

}  // namespace

// Runs the callback but does not close the popup itself; it stays open unless the callback calls
// ClosePopup. An empty callback is skipped.
void VxFakeWidgetHost::PressMessageButton(VxPopupId aPopup) {
  // Copy: the callback may close (and so change) the popup it belongs to.
  const auto dismiss = ContentOf<VxMessageBoxContent>(FindPopup(aPopup)).mDismiss;
  if (dismiss) dismiss();
}

void VxFakeWidgetHost::PressCancel(VxPopupId aPopup) {
  // Copied because the callback may open another popup, which can reallocate mPopups and destroy
  // the function while it runs. PressOk does the same.
  const auto cancel = ContentOf<VxConfirmationContent>(FindPopup(aPopup)).mCancel;
  if (cancel) cancel();
}

void VxFakeWidgetHost::PressOk(VxPopupId aPopup) {
  const auto ok = ContentOf<VxConfirmationContent>(FindPopup(aPopup)).mOk;
  if (ok) ok();
}

VxArrangeGridModel* VxFakeWidgetHost::ArrangeGridModel(std::string_view) { return &mGrid; }

VxTrackHeadersModel* VxFakeWidgetHost::TrackHeadersModel(std::string_view) { return &mTrackHeaders; }

// Answers a default VxPointerAt for a canvas whose pointer the test has not set.
VxPointerAt VxFakeWidgetHost::PointerAt(std::string_view aCanvas) const {
  const auto it = mPointers.find(aCanvas);
  return it == mPointers.end() ? VxPointerAt{} : it->second;
}

void VxFakeWidgetHost::ClearMenuItems(std::string_view aMenu) {
  // operator[] creates an empty list for a menu not seen before, so a cleared menu has an entry
  // even without items.
  mMenuItems[Key(aMenu)].clear();
  mCalls.push_back("ClearMenuItems " + Key(aMenu));
}

void VxFakeWidgetHost::AddMenuItem(std::string_view aMenu, const std::string& aText, std::function<void()> aRun) {
  // Items add up in order until the menu is cleared. The action is stored, not run; a test picks
  // an item by calling the second member of the pair.
  mMenuItems[Key(aMenu)].emplace_back(aText, std::move(aRun));
  mCalls.push_back("AddMenuItem " + Key(aMenu) + " " + aText);
}

void VxFakeWidgetHost::ShowMenuAtPointer(std::string_view aMenu) {
  mMenusShown.push_back(Key(aMenu));
  mCalls.push_back("ShowMenu " + Key(aMenu));
}

// Logged only: mMenusShown keeps its entry, so it tells which menus were shown, not which are
// showing now.
void VxFakeWidgetHost::HideMenu(std::string_view aMenu) { mCalls.push_back("HideMenu " + Key(aMenu)); }

void VxFakeWidgetHost::SetMenuItem(std::string_view aItem, const std::string& aText, bool aEnabled) {
  mFixedItems[Key(aItem)] = {aText, aEnabled};
  mCalls.push_back("SetMenuItem " + Key(aItem) + " " + aText + (aEnabled ? " true" : " false"));
}

// Fills two maps, so tests can check plain texts in mRecords or full rows in mListRows. It
// replaces what SetRecords stored for the same widget, while SetRecords leaves mListRows alone. No
// line goes to mCalls.
void VxFakeWidgetHost::SetListRows(std::string_view aWidget, const std::vector<VxListRow>& aRows) {
  std::vector<VxTextRecord> texts;
  texts.reserve(aRows.size());
  for (const VxListRow& row : aRows) texts.push_back(row.mTexts);
  mRecords[std::string(aWidget)] = std::move(texts);
  mListRows[std::string(aWidget)] = aRows;
}

VxPianoRollModel* VxFakeWidgetHost::PianoRollModel(std::string_view) { return &mPianoRoll; }

void VxFakeWidgetHost::OpenDropDown(std::string_view aList, std::string_view aAnchor) {
  mCalls.push_back("OpenDropDown " + std::string(aList) + " " + std::string(aAnchor));
  // Also kept as a pair, so tests can check list and anchor without parsing the log line;
  // ClearCalls does not empty this list.
  mDropDownsOpened.emplace_back(std::string(aList), std::string(aAnchor));
}
