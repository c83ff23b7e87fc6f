// The structure page on the fake widget host and the fake engine: presses on the grid and the track
// headers with the double-click rule, the context menus and their items, the edit buttons' states, the
// edits and what follows them, insert song part, mute and solo, and the track settings popup.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "VxArrangeGridModel.h"
#include "VxFakePageSeams.h"
#include "VxFakeScreenPorts.h"
#include "VxFakeWidgetHost.h"
#include "VxInstrumentRef.h"
#include "VxLogCapture.h"
#include "VxScreenCore.h"
#include "VxSongEditService.h"
#include "VxSoundfontList.h"
#include "VxStructurePage.h"
#include "VxTrackHeadersModel.h"
#include "VxTuneTestKit.h"
#include "VxVoiceBanks.h"

namespace {

// Grid and headers 370 pixels high: rows of 20 pixels, the part row from 320 to 340, track n from
// 300 - 20 n to 320 - 20 n; 50 pixels per measure.
constexpr std::int64_t kHeight = 370;
constexpr std::int64_t kPartRowY = 330;
std::int64_t TrackY(std::int64_t aTrack) { return 310 - 20 * aTrack; }
std::int64_t MeasureX(std::int64_t aMeasure) { return aMeasure * 50 + 25; }

// The transport as the structure page sees it: an edit marks the project unsaved.
class EditedSongTransport : public VxFakeSongTransport {
 public:
  explicit EditedSongTransport(VxFakeProjectPort& aProject) : mProject(aProject) {}
  void OnSongChanged() override {
    VxFakeSongTransport::OnSongChanged();
    mProject.mProjectUnsaved = true;
  }

 private:
  VxFakeProjectPort& mProject;
};

class StructurePage : public ::testing::Test {
 protected:
  StructurePage()
      : mCore(mHost, mFakes.mSession, mFakes.mHelp, mFakes.mHelp),
        mEdits(mCore, VxSongEditPorts{mFakes.mCurrentSong, mFakes.mPlayback, mFakes.mPhrase, mFakes.mProject},
               mTransport),
        mPage(mCore, Ports(), mNoteView, mTransport, mEdits) {
    mSong = std::make_shared<VxTune>();
    mBass = AddTrack(*mSong, "Bass", 0);
    mLead = AddTrack(*mSong, "Lead", 1);
    mDrums = AddTrack(*mSong, "Drums", 9);
    mBassPhrase = AddPassage(*mSong, 0, 1, 1, {{36, 0, 3000, 100}});  // one measure
    mLeadPhrase = AddPassage(*mSong, 1, 1, 1, {{60, 0, 7000, 90}});   // two measures
    mDrumPhrase = AddPassage(*mSong, 2, 1, 1, {{38, 0, 1000, 110}});
    mVerse = AddPart(*mSong, 1, 1, "Verse");
    mSong->Place(mVerse, mBassPhrase);
    mSong->Place(mVerse, mLeadPhrase);
    mSong->Place(mVerse, mDrumPhrase);
    mChorus = AddPart(*mSong, 2, 2, "Chorus");
    mSong->Place(mChorus, mBassPhrase);
    mSong->Place(mChorus, mBassPhrase);
    mFakes.mCurrentSong.mSong = mSong;
    mHost.mGrid.SetGeometry(0, 0, 2000, kHeight);
    mHost.mTrackHeaders.SetGeometry(0, 0, 180, kHeight);
    mHost.mGrid.SetSong(mSong);
    mHost.mTrackHeaders.SetSong(mSong);
    mPage.SetClock([this] { return mNowMs; });
  }

  VxStructurePagePorts Ports() {
    return VxStructurePagePorts{mFakes.mHelp, mFakes.mCurrentSong, mFakes.mLibrary, mFakes.mPlayback};
  }
  // What the note view was asked to show last (null: nothing, or nothing asked).
  std::shared_ptr<VxNoteSource> LastShown() const {
    return mNoteView.mShown.empty() ? nullptr : mNoteView.mShown.back();
  }

  // A press on a canvas at model coordinates; the window position is the same point shifted.
  void PressGrid(std::int64_t aX, std::int64_t aY, VxPointerButton aButton = VxPointerButton::Left, int aShift = 0) {
    mHost.mPointers[std::string(VX_WIDGET_ARRANGEMENT_GRID)] =
        VxPointerAt{static_cast<int>(aX) + 200 + aShift, static_cast<int>(kHeight - aY) + 100, aX, aY};
    EXPECT_TRUE(mPage.OnGridPointerPress(aButton));
  }
  void PressTrack(std::int64_t aTrack, VxPointerButton aButton = VxPointerButton::Left) {
    mHost.mPointers[std::string(VX_WIDGET_TRACK_HEADERS)] =
        VxPointerAt{90, static_cast<int>(kHeight - TrackY(aTrack)) + 100, 90, TrackY(aTrack)};
    EXPECT_TRUE(mPage.OnTrackHeaderPointerPress(aButton));
  }
  std::vector<std::string> Enabled() {
    std::vector<std::string> names;
    for (std::string_view button :
         {VX_WIDGET_MOVE_LEFT_BUTTON, VX_WIDGET_MOVE_RIGHT_BUTTON, VX_WIDGET_INSERT_PART_BUTTON,
          VX_WIDGET_REMOVE_BUTTON, VX_WIDGET_EDIT_BUTTON, VX_WIDGET_DUPLICATE_BUTTON}) {
      if (mHost.mEnabled[std::string(button)]) names.emplace_back(button);
    }
    return names;
  }
  std::vector<std::string> FormNames() const {
    std::vector<std::string> names;
    for (const auto& slot : mSong->GetForm()) names.push_back(slot->GetPartModel()->GetName());
    return names;
  }
  std::vector<std::int64_t> Offsets(const std::shared_ptr<VxPartModel>& aPart, std::int64_t aTrack) const {
    std::vector<std::int64_t> offsets;
    for (const auto& placement : aPart->GetPlacements()) {
      if (placement->GetPassage()->GetTrackNumber() == aTrack) offsets.push_back(placement->GetOffset());
    }
    return offsets;
  }

  VxFakeWidgetHost mHost;
  VxFakeScreenPorts mFakes;
  VxScreenCore mCore;
  VxFakeNoteView mNoteView;
  EditedSongTransport mTransport{mFakes.mProject};
  VxSongEditService mEdits;
  VxStructurePage mPage;
  std::int64_t mNowMs = 1'000'000;
  std::shared_ptr<VxTune> mSong;
  std::shared_ptr<VxLane> mBass, mLead, mDrums;
  std::shared_ptr<VxPassage> mBassPhrase, mLeadPhrase, mDrumPhrase;
  std::shared_ptr<VxPartModel> mVerse, mChorus;
};

TEST_F(StructurePage, AClickOnAPlacedPhraseSelectsItAndFollowsItIntoThePhraseEditor) {
  PressGrid(MeasureX(0), TrackY(1));
  EXPECT_EQ(mHost.mGrid.SelectedPlacement()->GetPassage(), mLeadPhrase);
  EXPECT_EQ(LastShown(), mLeadPhrase);
  EXPECT_EQ(mNoteView.mTrackMenu.mPicked, 1);
  EXPECT_EQ(mFakes.mHelp.mHelpKeys.back(), VX_HELP_STRUCTURE_PHRASE);
  EXPECT_EQ(Enabled(), (std::vector<std::string>{"moveLeftButton", "moveRightButton", "removeButton", "editButton",
                                                 "duplicateButton"}));
  EXPECT_EQ(mPage.LastClick().mItem, VX_CLICK_VIEW_GRID);
}

TEST_F(StructurePage, TheDoubleClickRuleOfTheGrid) {
  struct Case {
    const char* mName;
    std::int64_t mElapsedMs;
    int mShift;
    bool mOpens;
  };
  const Case cases[] = {
      {"999 ms, 2 px", 999, 2, true},
      {"1000 ms", 1000, 0, false},
      {"3 px", 10, 3, false},
      {"-3 px", 10, -3, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mName);
    mHost.mCurrentTabs.clear();
    mNowMs += 5000;
    PressGrid(MeasureX(0), TrackY(0));
    mNowMs += c.mElapsedMs;
    PressGrid(MeasureX(0), TrackY(0), VxPointerButton::Left, c.mShift);
    EXPECT_EQ(mHost.mCurrentTabs[std::string(VX_WIDGET_MAIN_PAGES)] == VX_WIDGET_PHRASE_PAGE, c.mOpens);
  }
  // A click in the track headers between the two grid clicks breaks it; so does a right click second.
  mHost.mCurrentTabs.clear();
  mNowMs += 5000;
  PressGrid(MeasureX(0), TrackY(0));
  PressTrack(0);
  PressGrid(MeasureX(0), TrackY(0));
  PressGrid(MeasureX(0), TrackY(0), VxPointerButton::Right);
  EXPECT_TRUE(mHost.mCurrentTabs.empty());
  // Two quick clicks on a part header never open anything.
  PressGrid(MeasureX(0), kPartRowY);
  PressGrid(MeasureX(0), kPartRowY);
  EXPECT_TRUE(mHost.mCurrentTabs.empty());
  EXPECT_EQ(mFakes.mHelp.mHelpKeys.back(), VX_HELP_STRUCTURE_PART);
}

TEST_F(StructurePage, WheelAndMiddleButtonOnTheGridChangeNothing) {
  for (VxPointerButton button : {VxPointerButton::Middle, VxPointerButton::WheelUp, VxPointerButton::WheelDown}) {
    PressGrid(MeasureX(0), TrackY(0), button);
  }
  EXPECT_EQ(mHost.mGrid.SelectedPlacement(), nullptr);
  EXPECT_TRUE(mFakes.mHelp.mHelpKeys.empty());
  EXPECT_TRUE(mPage.LastClick().mItem.empty());
  EXPECT_TRUE(mHost.mEnabled.empty());
}

TEST_F(StructurePage, ContextMenusOfTheGrid) {
  // A placed phrase: both sub-menus list the track's passages, once, however often the menu opens.
  PressGrid(MeasureX(0), TrackY(0), VxPointerButton::Right);
  PressGrid(MeasureX(0), TrackY(0), VxPointerButton::Right);
  ASSERT_EQ(mHost.mMenuItems[std::string(VX_WIDGET_APPEND_PHRASE_MENU)].size(), 1u);
  ASSERT_EQ(mHost.mMenuItems[std::string(VX_WIDGET_REPLACE_PHRASE_MENU)].size(), 1u);
  EXPECT_EQ(mHost.mMenuItems[std::string(VX_WIDGET_APPEND_PHRASE_MENU)][0].first, "M1;V1 (As Original)");
  EXPECT_EQ(mHost.mMenusShown, (std::vector<std::string>{"placedPhraseMenu", "placedPhraseMenu"}));

  // Append after the first bass placement of the verse: the verse's bass row now holds two.
  mHost.mMenuItems[std::string(VX_WIDGET_APPEND_PHRASE_MENU)][0].second();
  EXPECT_EQ(Offsets(mVerse, 0), (std::vector<std::int64_t>{0, 1}));
  EXPECT_EQ(mHost.mGrid.SelectedPlacement(), nullptr);
  EXPECT_EQ(mTransport.mCalls, (std::vector<std::string>{"stop", "changed"}));
  EXPECT_EQ(mFakes.mPlayback.mRerenders, 1);

  // A free cell: the lead row of the chorus; its item places the lead phrase there.
  const std::int64_t verseMeasures = mSong->GetForm()[0]->GetPartModel()->GetLengthInMeasures();
  PressGrid(MeasureX(verseMeasures), TrackY(1), VxPointerButton::Right);
  EXPECT_EQ(mHost.mMenusShown.back(), VX_WIDGET_FREE_CELL_MENU);
  ASSERT_EQ(mHost.mMenuItems[std::string(VX_WIDGET_ADD_PHRASE_MENU)].size(), 1u);
  mHost.mMenuItems[std::string(VX_WIDGET_ADD_PHRASE_MENU)][0].second();
  EXPECT_EQ(Offsets(mChorus, 1), (std::vector<std::int64_t>{0}));

  // A part header opens the song part menu; outside every part no menu opens.
  PressGrid(MeasureX(0), kPartRowY, VxPointerButton::Right);
  EXPECT_EQ(mHost.mMenusShown.back(), VX_WIDGET_SONG_PART_MENU);
  const std::size_t shown = mHost.mMenusShown.size();
  PressGrid(1900, TrackY(0), VxPointerButton::Right);
  EXPECT_EQ(mHost.mMenusShown.size(), shown);
  EXPECT_EQ(mFakes.mHelp.mHelpKeys.back(), VX_HELP_STRUCTURE_FREE);
}

TEST_F(StructurePage, TheTrackHeaderMenuFollowsTheMuteFlags) {
  mBass->SetMuted(true);
  mLead->SetMuted(true);
  PressTrack(2, VxPointerButton::Right);
  EXPECT_EQ(mHost.mFixedItems[std::string(VX_WIDGET_MUTE_TRACK_ITEM)], (std::pair<std::string, bool>{"Mute", false}));
  EXPECT_TRUE(mHost.mFixedItems[std::string(VX_WIDGET_UNMUTE_ALL_ITEM)].second);
  PressTrack(0, VxPointerButton::Right);
  EXPECT_EQ(mHost.mFixedItems[std::string(VX_WIDGET_MUTE_TRACK_ITEM)], (std::pair<std::string, bool>{"Unmute", true}));
  EXPECT_EQ(mHost.mMenusShown.back(), VX_WIDGET_TRACK_HEADER_MENU);
  // Selected in both views; only remove and edit are enabled.
  EXPECT_EQ(mHost.mGrid.SelectedTrack(), mBass);
  EXPECT_EQ(Enabled(), (std::vector<std::string>{"removeButton", "editButton"}));

  mBass->SetMuted(false);
  mLead->SetMuted(false);
  PressTrack(1, VxPointerButton::Right);
  EXPECT_FALSE(mHost.mFixedItems[std::string(VX_WIDGET_UNMUTE_ALL_ITEM)].second);
}

TEST_F(StructurePage, MovingAPlacedPhrase) {
  // The verse's lead phrase (two measures at 0) moves right; back left; not below 0.
  PressGrid(MeasureX(0), TrackY(1));
  mPage.MoveSelection(VxMoveDirection::Later);
  EXPECT_EQ(Offsets(mVerse, 1), (std::vector<std::int64_t>{1}));
  EXPECT_NE(mHost.mGrid.SelectedPlacement(), nullptr);  // kept
  EXPECT_EQ(mTransport.mCalls, (std::vector<std::string>{"stop", "changed"}));
  EXPECT_TRUE(mFakes.mProject.IsProjectUnsaved());
  mPage.MoveSelection(VxMoveDirection::Earlier);
  mTransport.mCalls.clear();
  mPage.MoveSelection(VxMoveDirection::Earlier);
  EXPECT_EQ(Offsets(mVerse, 1), (std::vector<std::int64_t>{0}));
  EXPECT_TRUE(mTransport.mCalls.empty());

  // The chorus's first bass phrase cannot move onto the second.
  PressGrid(MeasureX(mVerse->GetLengthInMeasures()), TrackY(0));
  mPage.MoveSelection(VxMoveDirection::Later);
  EXPECT_EQ(Offsets(mChorus, 0), (std::vector<std::int64_t>{0, 1}));
  EXPECT_TRUE(mTransport.mCalls.empty());
}

TEST_F(StructurePage, SongPartMovesAndDuplicates) {
  PressGrid(MeasureX(0), kPartRowY);
  EXPECT_EQ(Enabled(), (std::vector<std::string>{"moveLeftButton", "moveRightButton", "insertPartButton",
                                                 "removeButton", "duplicateButton"}));
  const auto source = mHost.mGrid.SelectedSlot();
  mPage.DuplicateSelection();
  mPage.DuplicateSelection();
  EXPECT_EQ(FormNames(), (std::vector<std::string>{"Verse", "Verse", "Verse", "Chorus"}));
  EXPECT_EQ(mSong->GetForm()[0], source);
  mPage.MoveSelection(VxMoveDirection::Earlier);  // already first: the form stays, the refresh runs
  EXPECT_EQ(mSong->GetForm()[0], source);
  mPage.MoveSelection(VxMoveDirection::Later);
  EXPECT_EQ(mSong->GetForm()[1], source);
  EXPECT_EQ(mFakes.mPlayback.mRerenders, 4);

  // A song part that left the form is reported and nothing else happens.
  VxLogCapture log;
  mSong->RemoveFormSlot(source);
  mPage.MoveSelection(VxMoveDirection::Later);
  EXPECT_TRUE(log.Contains("Could not find part"));
  EXPECT_EQ(mFakes.mPlayback.mRerenders, 4);
}

TEST_F(StructurePage, RemovalsClearTheSelectionAndTellOfEmptyParts) {
  // Removing a chorus placement leaves the chorus its other one: no message.
  PressGrid(MeasureX(mVerse->GetLengthInMeasures()), TrackY(0));
  mPage.RemoveSelection();
  EXPECT_EQ(mCore.TakeStatusMessage(), "");
  EXPECT_TRUE(Enabled().empty());
  // Removing the last one removes the chorus from the form.
  PressGrid(MeasureX(mVerse->GetLengthInMeasures() + 1), TrackY(0));
  ASSERT_NE(mHost.mGrid.SelectedPlacement(), nullptr);
  mPage.RemoveSelection();
  EXPECT_EQ(FormNames(), (std::vector<std::string>{"Verse"}));
  EXPECT_EQ(mCore.TakeStatusMessage(), VX_TEXT_EMPTY_PARTS_REMOVED);

  // Deleting the bass track renumbers the others.
  mHost.mGrid.SelectTrack(mBass);
  mPage.RemoveSelection();
  ASSERT_EQ(mSong->GetTrackCount(), 2);
  EXPECT_EQ(mLead->GetTrackNumber(), 0);
  EXPECT_EQ(mDrums->GetTrackNumber(), 1);
}

TEST_F(StructurePage, DuplicatingAPlacedPhraseClearsTheSelectionAndTheButtonsFollow) {
  PressGrid(MeasureX(mVerse->GetLengthInMeasures()), TrackY(0));
  ASSERT_NE(mHost.mGrid.SelectedPlacement(), nullptr);
  ASSERT_FALSE(Enabled().empty());
  mPage.DuplicateSelection();
  EXPECT_EQ(mHost.mGrid.SelectedPlacement(), nullptr);
  EXPECT_TRUE(Enabled().empty());
  // The same through the placed phrase's menu item.
  PressGrid(MeasureX(mVerse->GetLengthInMeasures()), TrackY(0));
  ASSERT_FALSE(Enabled().empty());
  mPage.DuplicateSelectedPlacement();
  EXPECT_TRUE(Enabled().empty());
}

TEST_F(StructurePage, InsertSongPartPopup) {
  mSong->CreatePartModel(3, 3, "bridge");
  mPage.InsertSongPart();
  EXPECT_TRUE(mHost.OpenPopups().empty());  // nothing selected

  PressGrid(MeasureX(0), kPartRowY);
  mPage.InsertSongPart();
  ASSERT_EQ(mHost.OpenPopups().size(), 1u);
  EXPECT_EQ(mHost.mPopups.back().mRequest.mTitle, VX_TEXT_INSERT_PART_TITLE);
  EXPECT_EQ(mHost.mPopups.back().mRequest.mSize, VX_INSERT_PART_SIZE);
  mPage.InsertChosenSongPart(VxJson::object());  // no row chosen
  EXPECT_TRUE(mHost.OpenPopups().empty());
  EXPECT_EQ(mFakes.mPlayback.mRerenders, 0);

  mPage.InsertSongPart();
  mPage.InsertChosenSongPart(VxJson{{"section_name", "Chorus"}});
  EXPECT_TRUE(mHost.OpenPopups().empty());
  EXPECT_EQ(FormNames(), (std::vector<std::string>{"Chorus", "Verse", "Chorus"}));
  EXPECT_NE(mHost.mGrid.SelectedSlot(), nullptr);
}

TEST_F(StructurePage, MuteSoloAndUnmuteAll) {
  mPage.ToggleSelectedTrackMute();  // nothing selected
  EXPECT_EQ(mFakes.mPlayback.mRerenders, 0);
  PressTrack(1);
  mPage.ToggleSelectedTrackMute();
  EXPECT_TRUE(mLead->IsMuted());
  EXPECT_NE(SavedText(*mSong).find("\"MM2\": true"), std::string::npos);
  mPage.ToggleSelectedTrackMute();
  EXPECT_FALSE(mLead->IsMuted());
  mPage.SoloSelectedTrack();
  EXPECT_TRUE(mBass->IsMuted());
  EXPECT_FALSE(mLead->IsMuted());
  EXPECT_TRUE(mDrums->IsMuted());
  EXPECT_EQ(mHost.mTrackHeaders.SelectedTrack(), mLead);  // kept
  mPage.UnmuteAllTracks();
  EXPECT_EQ(mSong->CountMutedTracks(), 0);
  EXPECT_EQ(mFakes.mPlayback.mRerenders, 4);
  EXPECT_TRUE(mFakes.mProject.IsProjectUnsaved());
}

TEST_F(StructurePage, TrackSettingsPopup) {
  mFakes.mLibrary.mInstrumentLibrary = std::make_shared<VxVoiceBanks>();
  mFakes.mLibrary.mSoundfontLibrary = std::make_shared<VxSoundfontList>();
  // A double click on a track header opens it.
  PressTrack(1);
  PressTrack(1);
  ASSERT_EQ(mHost.OpenPopups().size(), 1u);
  EXPECT_EQ(mHost.mPopups.back().mRequest.mTitle, VX_TEXT_TRACK_SETTINGS_TITLE);
  EXPECT_EQ(mHost.mPopups.back().mRequest.mSize, VX_TRACK_SETTINGS_SIZE);
  EXPECT_EQ(mCore.CurrentContext(), VX_UI_CONTEXT_TRACK_SETTINGS);
  EXPECT_EQ(mFakes.mHelp.mHelpKeys.back(), VX_HELP_TRACK_SETTINGS);
  EXPECT_EQ(mFakes.mHelp.mPassingHelpKeys.back(), VX_HELP_TRACK_SETTINGS);

  // Picks load the preview channel and start the preview run; one without a source does nothing.
  auto picked = std::make_shared<VxInstrumentRef>();
  mPage.PreviewTrackInstrument(picked, mLead);
  EXPECT_TRUE(mFakes.mPlayback.mPreviewInstruments.empty());
  picked->SetFromPackEntry({{"name", "Keys\\Organ"}, {"filename", "inst001_1.til"}, {"offset", 0}, {"size", 10}});
  mPage.PreviewTrackInstrument(picked, mLead);
  EXPECT_EQ(mFakes.mPlayback.mPreviewInstruments, (std::vector<std::string>{"Keys\\Organ"}));
  EXPECT_EQ(mTransport.mPlayback.mPreviewState, VX_PREVIEW_SINGLE_NOTE);

  // Apply: whole numbers cut toward zero, the name, the instrument; the popup and the context go.
  mTransport.mCalls.clear();
  mPage.ApplyTrackSettings(mLead, picked, "Organ", 99.7, -0.5, 64.2);
  EXPECT_TRUE(mHost.OpenPopups().empty());
  EXPECT_EQ(mLead->GetName(), "Organ");
  EXPECT_EQ(mLead->GetVolume(), 99);
  EXPECT_EQ(mLead->GetModulation(), 0);
  EXPECT_EQ(mLead->GetExpression(), 64);
  EXPECT_EQ(mLead->GetInstrumentRef(), picked);
  EXPECT_EQ(mCore.CurrentContext(), VX_UI_CONTEXT_NONE);
  EXPECT_EQ(mFakes.mHelp.mHelpKeys.back(), VX_HELP_RESTORE);
  EXPECT_EQ(mTransport.mCalls, (std::vector<std::string>{"stop", "reload", "changed", "stop preview"}));

  // Cancel leaves the track as it was; a preview after it is refused.
  mPage.OpenTrackSettings(mBass);
  mPage.CancelTrackSettings();
  EXPECT_EQ(mBass->GetName(), "Bass");
  EXPECT_EQ(mCore.CurrentContext(), VX_UI_CONTEXT_NONE);
  VxLogCapture log;
  mPage.PreviewTrackInstrument(picked, mBass);
  EXPECT_EQ(mFakes.mPlayback.mPreviewInstruments.size(), 1u);
}

TEST_F(StructurePage, ARenamedTrackRelabelsThePhraseEditorsTrackAndPhraseButtons) {
  // The phrase editor shows the lead's second phrase; its menus are refilled from the renamed track.
  class RefillingNoteView : public VxFakeNoteView {
   public:
    explicit RefillingNoteView(const VxLane& aLead) : mLead(aLead) {}
    void RefillTrackAndPhraseMenus() override {
      mTrackMenu.mItems = {"Bass", mLead.GetName()};
      mPhraseMenu.mItems = {mLead.GetName() + " 1", mLead.GetName() + " 2"};
    }

   private:
    const VxLane& mLead;
  };
  RefillingNoteView noteView(*mLead);
  VxStructurePage page(mCore, Ports(), noteView, mTransport, mEdits);
  noteView.mTrackMenu = VxDropDownMenu{{"Bass", "Lead"}, 1};
  noteView.mPhraseMenu = VxDropDownMenu{{"Lead 1", "Lead 2"}, 1};
  mHost.SetText(VX_WIDGET_PHRASE_MENU_BUTTON, "Lead 2");
  mHost.SetText(VX_WIDGET_VERSION_MENU_BUTTON, "Original");
  page.OpenTrackSettings(mLead);
  page.ApplyTrackSettings(mLead, nullptr, "Organ", 100, 0, 127);
  EXPECT_EQ(mHost.Text(VX_WIDGET_TRACK_MENU_BUTTON), "Organ");
  EXPECT_EQ(mHost.Text(VX_WIDGET_PHRASE_MENU_BUTTON), "Organ 2");
  EXPECT_EQ(mHost.Text(VX_WIDGET_VERSION_MENU_BUTTON), "Original");
}

TEST_F(StructurePage, EditOpensThePhrasePageThenTheTrackSettings) {
  mFakes.mLibrary.mInstrumentLibrary = std::make_shared<VxVoiceBanks>();
  mFakes.mLibrary.mSoundfontLibrary = std::make_shared<VxSoundfontList>();
  PressGrid(MeasureX(0), TrackY(2));
  mHost.mTrackHeaders.SelectTrack(mBass);
  mPage.EditSelection();
  EXPECT_EQ(mHost.mCurrentTabs[std::string(VX_WIDGET_MAIN_PAGES)], VX_WIDGET_PHRASE_PAGE);
  EXPECT_EQ(LastShown(), mDrumPhrase);
  EXPECT_EQ(mHost.OpenPopups().size(), 1u);
}

}  // namespace
