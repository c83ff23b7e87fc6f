// The phrase page on the fake widget host and the fake engine: selectors and button states, what the
// note view shows, presses on it, variation operations with their dialogs, captions and octave steps,
// note edits and the keyboard, MIDI file import, notes from the composition service, MIDI input and
// the end of a recording.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "VxFakePageSeams.h"
#include "VxFakeScreenPorts.h"
#include "VxFakeWidgetHost.h"
#include "VxLogCapture.h"
#include "VxPhrasePage.h"
#include "VxPianoRollModel.h"
#include "VxScreenCore.h"
#include "VxSongEditService.h"
#include "VxSynthDriver.h"
#include "VxTuneTestKit.h"

namespace {

constexpr int kKeypad = 0x20000000;
constexpr int kPlus = 0x2b, kMinus = 0x2d, kDelete = 0x01000007, kBackspace = 0x01000003;
constexpr int kUp = 0x01000013, kDown = 0x01000015, kShift = 0x01000020, kControl = 0x01000021;

// A standard MIDI file at 480 ticks per beat: one track per entry, each a list of raw track events.
std::string MidiFile(const std::vector<std::vector<std::uint8_t>>& aTracks) {
  std::string bytes = "MThd";
  const auto put16 = [&bytes](int aValue) {
    bytes += static_cast<char>((aValue >> 8) & 0xff);
    bytes += static_cast<char>(aValue & 0xff);
  };
  bytes += std::string("\0\0\0\6", 4);
  put16(aTracks.size() > 1 ? 1 : 0);
  put16(static_cast<int>(aTracks.size()));
  put16(480);
  for (std::vector<std::uint8_t> events : aTracks) {
    events.insert(events.end(), {0x00, 0xff, 0x2f, 0x00});
    bytes += "MTrk";
    const auto size = static_cast<std::uint32_t>(events.size());
    for (int shift : {24, 16, 8, 0}) bytes += static_cast<char>((size >> shift) & 0xff);
    bytes.append(events.begin(), events.end());
  }
  return bytes;
}

// Pitch 62 for a beat (480 file ticks) on a channel, then pitch 64 for half a beat.
std::vector<std::uint8_t> TwoNotes(std::uint8_t aChannel = 0) {
  const std::uint8_t on = 0x90 | aChannel, off = 0x80 | aChannel;
  return {0x00, on, 62, 100, 0x83, 0x60, off, 62, 0, 0x00, on, 64, 80, 0x81, 0x70, off, 64, 0};
}

// The transport as the phrase page sees it: an edit marks the project unsaved; the log shows the edits
// ("changed") and the previewed notes ("preview <pitch> <velocity>" of the first note).
class LoggingTransport : public VxFakeSongTransport {
 public:
  LoggingTransport(std::vector<std::string>& aLog, VxFakeProjectPort& aProject) : mLog(aLog), mProject(aProject) {}
  void OnSongChanged() override {
    mLog.push_back("changed");
    mProject.mProjectUnsaved = true;
  }
  void StartPreview(const VxNoteSource& aRun) override {
    const auto& note = aRun.GetNotes()->front();
    mLog.push_back("preview " + std::to_string(note->GetPitch()) + " " + std::to_string(note->GetVelocity()));
  }

 private:
  std::vector<std::string>& mLog;
  VxFakeProjectPort& mProject;
};

class PhrasePage : public ::testing::Test {
 protected:
  PhrasePage()
      : mCore(mHost, mFakes.mSession, mFakes.mHelp, mFakes.mHelp),
        mEdits(mCore, VxSongEditPorts{mFakes.mCurrentSong, mFakes.mPlayback, mFakes.mPhrase, mFakes.mProject},
               mTransport),
        mPage(mCore,
              VxPhrasePagePorts{mFakes.mHelp, mFakes.mCurrentSong, mFakes.mPlayback, mFakes.mPhrase, mFakes.mPhrase},
              mTransport, mEdits) {
    mSong = std::make_shared<VxTune>();
    AddTrack(*mSong, "Bass", 0);
    AddTrack(*mSong, "Lead", 1);
    mPhrase = std::make_shared<VxPhrase>();
    mPhrase->SetTrackNumber(0);
    mPhrase->SetModelNumber(1);
    mPhrase->AddNote(60, 0, 1000, 100);
    mPhrase->AddNote(120, 1000, 1000, 4);
    mFirst = AddPassage(*mSong, 0, 1, 1, {});
    mSecond = AddPassage(*mSong, 0, 1, 2, {});
    mOther = AddPassage(*mSong, 0, 10, 1, {});
    AddPassage(*mSong, 0, 2, 1, {});
    AddPassage(*mSong, 0, 1, 10, {});
    for (const auto& passage : mSong->GetPassages()) passage->SetSourcePhrase(mPhrase);
    mFirst->SetParameters(VxJson{{"Type", 0}});
    mFakes.mCurrentSong.mSong = mSong;
    mFakes.mPhrase.RecomputeDerivedNotes(mPhrase);
    mHost.mPianoRoll.SetViewSize(1060, 924);
    mHost.SetCurrentTab(VX_WIDGET_MAIN_PAGES, VX_WIDGET_PHRASE_PAGE);
  }

  bool Enabled(std::string_view aButton) { return mHost.mEnabled[std::string(aButton)]; }
  std::string Text(std::string_view aWidget) { return mHost.mTexts[std::string(aWidget)]; }
  std::vector<int> ButtonStates() {
    std::vector<int> states;
    for (std::string_view button :
         {VX_WIDGET_REPLACE_FIRST_BUTTON, VX_WIDGET_REPLACE_SECOND_BUTTON, VX_WIDGET_REPLACE_BOTH_BUTTON,
          VX_WIDGET_RESET_TO_ORIGINAL_BUTTON, VX_WIDGET_NEW_VARIATION_BUTTON, VX_WIDGET_EDIT_VARIATION_BUTTON,
          VX_WIDGET_OCTAVE_UP_BUTTON, VX_WIDGET_OCTAVE_DOWN_BUTTON}) {
      states.push_back(Enabled(button) ? 1 : 0);
    }
    return states;
  }
  // Shows the phrase and selects the note at a pitch and tick by a press on the note view.
  void SelectNote(std::int64_t aPitch, std::int64_t aTick) {
    mPage.ShowInNoteViewWithSelectors(mPhrase);
    const std::int64_t x = 50 + (aTick + 100) / 4;  // one measure over 1000 pixels
    mHost.mPointers[std::string(VX_WIDGET_PIANO_ROLL)] = VxPointerAt{10, 20, x, 7 * aPitch + 14 + 3};
    ASSERT_TRUE(mPage.OnNoteGridPointerPress(VxPointerButton::Left));
    ASSERT_TRUE(mHost.mPianoRoll.SelectedNote());
    ASSERT_EQ(mHost.mPianoRoll.SelectedNote()->pitch, aPitch);
  }
  std::vector<std::vector<std::int64_t>> Notes(const VxNoteSource& aSource) {
    std::vector<std::vector<std::int64_t>> notes;
    for (const auto& note : *aSource.GetNotes()) {
      notes.push_back({note->GetPitch(), note->GetTick(), note->GetLength(), note->GetVelocity()});
    }
    return notes;
  }
  std::string LastMessage() {
    const VxFakeWidgetHost::Popup& popup = mHost.mPopups.back();
    const auto* box = std::get_if<VxMessageBoxContent>(&popup.mRequest.mContent);
    return box && popup.mOpen ? box->mMessage : std::string();
  }

  VxLogCapture mCapture;
  VxFakeWidgetHost mHost;
  VxFakeScreenPorts mFakes;
  VxScreenCore mCore;
  std::vector<std::string> mLog;
  LoggingTransport mTransport{mLog, mFakes.mProject};  // what the page asks of the transport
  VxSongEditService mEdits;
  VxPhrasePage mPage;
  std::shared_ptr<VxTune> mSong;
  std::shared_ptr<VxPhrase> mPhrase;
  std::shared_ptr<VxPassage> mFirst, mSecond, mOther;
};

TEST_F(PhrasePage, TheSelectorsListTracksModelsAndVersionsAndShowWhatIsPicked) {
  mPage.RefillTrackAndPhraseMenus();
  EXPECT_EQ(mHost.mRows["trackMenu"], (std::vector<std::string>{"Bass", "Lead"}));
  EXPECT_EQ(mHost.mRows["phraseMenu"], (std::vector<std::string>{"Bass 1", "Bass 10", "Bass 2"}));
  mPage.Menus().OnDropDownPick(VX_MENU_ID_TRACK, 0);
  mPage.Menus().OnDropDownPick(VX_MENU_ID_PHRASE, 0);
  EXPECT_EQ(std::get<std::shared_ptr<VxPhrase>>(mHost.mPianoRoll.ShownItem()), mPhrase);
  EXPECT_EQ(mHost.mRows["versionMenu"],
            (std::vector<std::string>{"Original", "Variation 1", "Variation 10", "Variation 2"}));
  EXPECT_EQ(Text(VX_WIDGET_VERSION_MENU_BUTTON), "Original");
  mPage.Menus().OnDropDownPick(VX_MENU_ID_VERSION, 3);
  EXPECT_EQ(std::get<std::shared_ptr<VxPassage>>(mHost.mPianoRoll.ShownItem()), mSecond);
  EXPECT_EQ(Text(VX_WIDGET_VERSION_MENU_BUTTON), "Variation 2");
  EXPECT_EQ(mPage.Menus().VersionMenu().mPicked, 3);
  EXPECT_EQ(mTransport.mPlayback.mPreviewState, VX_PREVIEW_SHOWN);

  // A passage opened from another page sets the three selectors.
  mPage.ShowInNoteViewWithSelectors(mOther);
  EXPECT_EQ(Text(VX_WIDGET_TRACK_MENU_BUTTON), "Bass");
  EXPECT_EQ(Text(VX_WIDGET_PHRASE_MENU_BUTTON), "Bass 10");
  EXPECT_EQ(Text(VX_WIDGET_VERSION_MENU_BUTTON), "Variation 1");
  EXPECT_EQ(mPage.Menus().PhraseMenu().mPicked, 1);

  mPage.ShowInNoteViewWithSelectors(nullptr);
  EXPECT_EQ(Text(VX_WIDGET_TRACK_MENU_BUTTON), "(No selection)");
  EXPECT_EQ(Text(VX_WIDGET_PHRASE_MENU_BUTTON), "(No selection)");
  EXPECT_EQ(Text(VX_WIDGET_VERSION_MENU_BUTTON), "(None)");
  EXPECT_EQ(ButtonStates(), std::vector<int>(8, 0));
  EXPECT_EQ(mTransport.mPlayback.mPreviewState, VX_PREVIEW_NOTHING);
  EXPECT_GT(mFakes.mPlayback.mPlayerStops, 0);

  mPage.OpenTrackMenu(VX_WIDGET_TRACK_MENU_BUTTON);
  EXPECT_EQ(mHost.mDropDownsOpened.back(), (std::pair<std::string, std::string>{"trackMenu", "trackMenuButton"}));
}

TEST_F(PhrasePage, TheActionButtonsFollowWhatIsShown) {
  struct Case {
    const char* name;
    std::function<void()> show;
    std::vector<int> states;  // replace x3, reset, new, edit, octave x2
  };
  const std::vector<Case> cases = {
      {"pack phrase", [&] { mPage.ShowInNoteViewWithSelectors(mPhrase); }, {0, 0, 0, 0, 0, 0, 0, 0}},
      {"service phrase",
       [&] {
         mPhrase->SetOrigin(VX_PHRASE_ORIGIN_SERVER);
         mPage.ShowInNoteViewWithSelectors(mPhrase);
       },
       {1, 1, 1, 0, 0, 0, 0, 0}},
      {"imported phrase",
       [&] {
         mPhrase->SetOrigin(VX_PHRASE_ORIGIN_MIDI_IMPORT);
         mPage.ShowInNoteViewWithSelectors(mPhrase);
       },
       {0, 0, 0, 0, 0, 0, 0, 0}},
      {"as original", [&] { mPage.ShowInNoteViewWithSelectors(mFirst); }, {0, 0, 0, 0, 1, 0, 1, 1}},
      {"with operation",
       [&] {
         mSecond->SetParameters(VxJson{{"Type", 3}, {"Offset", 5}});
         mPage.ShowInNoteViewWithSelectors(mSecond);
       },
       {0, 0, 0, 1, 1, 1, 1, 1}},
  };
  for (const Case& c : cases) {
    c.show();
    EXPECT_EQ(ButtonStates(), c.states) << c.name;
  }
}

TEST_F(PhrasePage, APressOnANotePlaysItAndRecordsTheClick) {
  mPage.SetClock([] { return 5000; });
  SelectNote(60, 0);
  EXPECT_EQ(mLog.back(), "preview 60 100");
  EXPECT_EQ(mFakes.mHelp.mHelpKeys.back(), VX_HELP_NOTE_OF_PHRASE);
  EXPECT_EQ(mPage.LastClick().mItem, VX_CLICK_VIEW_NOTES);
  EXPECT_EQ(mPage.LastClick().mAtMs, 5000);
  mLog.clear();
  EXPECT_TRUE(mPage.OnNoteGridPointerPress(VxPointerButton::Middle));
  mHost.mPointers[std::string(VX_WIDGET_PIANO_ROLL)] = VxPointerAt{1, 1, 1000, 20};
  EXPECT_TRUE(mPage.OnNoteGridPointerPress(VxPointerButton::Right));
  EXPECT_TRUE(mLog.empty());
}

TEST_F(PhrasePage, OctaveStepsChangeTheOperationCaptionAndDerivedNotes) {
  mPage.ShowInNoteViewWithSelectors(mFirst);
  EXPECT_EQ(Text(VX_WIDGET_VARIATION_CAPTION), "As Original");
  mPage.OctaveUp();
  EXPECT_EQ(mFirst->GetParameters(), (VxJson{{"Type", 1}, {"Octaves", 1}}));
  EXPECT_EQ(Text(VX_WIDGET_VARIATION_CAPTION), "Octave Change [1] from Original");
  EXPECT_EQ(Notes(*mFirst).front()[0], 72);
  mPage.OctaveUp();
  EXPECT_EQ(Text(VX_WIDGET_VARIATION_CAPTION), "Octave Change [2] from Original");
  mPage.OctaveDown();
  mPage.OctaveDown();
  EXPECT_EQ(mFirst->GetParameters(), (VxJson{{"Type", 0}}));
  EXPECT_EQ(Text(VX_WIDGET_VARIATION_CAPTION), "As Original");
  mPage.OctaveDown();
  EXPECT_EQ(Text(VX_WIDGET_VARIATION_CAPTION), "Octave Change [-1] from Original");
  EXPECT_EQ(mFakes.mPlayback.mRerenders, 5);
  EXPECT_EQ(std::count(mLog.begin(), mLog.end(), "changed"), 5);

  mFirst->SetParameters(VxJson{{"Type", 2}, {"MaxDelta", 6}, {"Seed", 9}});
  mPage.OctaveUp();
  EXPECT_EQ(mFirst->GetParameters(), (VxJson{{"Type", 1}, {"Octaves", 1}}));

  mFirst->SetParameters(VxJson{{"Type", 4}, {"Offset1", 3}, {"Offset2", -4}});
  mFirst->SetSourceVariation(3);
  mPage.ShowVariationCaption();
  EXPECT_EQ(Text(VX_WIDGET_VARIATION_CAPTION), "Triple Voice [3, -4] from Variation 3");
  mPage.ShowInNoteViewWithSelectors(mPhrase);
  EXPECT_EQ(Text(VX_WIDGET_VARIATION_CAPTION), "");
}

TEST_F(PhrasePage, ResetToOriginalGivesThePassageItsSourceNotesBack) {
  mSecond->SetParameters(VxJson{{"Type", 2}, {"MaxDelta", 6}, {"Seed", 4}});
  mFakes.mPhrase.RecomputeDerivedNotes(mSecond);
  mPage.ShowInNoteViewWithSelectors(mSecond);
  mPage.ResetToOriginal();
  EXPECT_EQ(Notes(*mSecond), Notes(*mPhrase));
  EXPECT_EQ(Text(VX_WIDGET_VARIATION_CAPTION), "As Original");
  EXPECT_FALSE(Enabled(VX_WIDGET_RESET_TO_ORIGINAL_BUTTON));
  EXPECT_EQ(mLog.back(), "changed");
}

TEST_F(PhrasePage, ANewOperationOpensItsDialogAndChangesNothingUntilConfirmed) {
  mPage.ShowInNoteViewWithSelectors(mFirst);
  mPage.Menus().OnDropDownPick(VX_MENU_ID_OPERATION, 4);
  ASSERT_EQ(mHost.OpenPopups().size(), 1u);
  EXPECT_EQ(mHost.mPopups.back().mRequest.mTitle, "Velocity Ramp");
  EXPECT_EQ(mHost.mPopups.back().mRequest.mSize, VX_VARIATION_DIALOG_SIZE);
  EXPECT_EQ(mFirst->GetParameters(), (VxJson{{"Type", 0}}));
  mPage.ApplyVariationDialog(VxJson{{"Type", 5}, {"starting_velocity", "0"}, {"ending_velocity", "127"}});
  EXPECT_TRUE(mHost.OpenPopups().empty());
  EXPECT_EQ(mFirst->GetParameters(), (VxJson{{"Type", 5}, {"StartVel", 0}, {"EndVel", 127}}));
  EXPECT_EQ(Text(VX_WIDGET_VARIATION_CAPTION), "Velocity Ramp [0, 127] from Original");

  mPage.ApplyNewVariation(0);
  EXPECT_TRUE(mHost.OpenPopups().empty());
  EXPECT_TRUE(mCapture.Contains("Unknown variation operation"));
}

TEST_F(PhrasePage, RefusedFieldsAreReportedOneAtATimeAndChangeNothing) {
  struct Case {
    VxJson answer;
    const char* message;
  };
  const std::vector<Case> cases = {
      {{{"Type", 1}, {"octaves", "0"}}, "Octaves: The value cannot be zero."},
      {{{"Type", 1}, {"octaves", "+2"}}, "Octaves: You must enter a valid integer number."},
      {{{"Type", 1}, {"octaves", "2.5"}}, "Octaves: You must enter a valid integer number."},
      {{{"Type", 1}, {"octaves", ""}}, "Octaves: You must enter a valid integer number."},
      {{{"Type", 2}, {"max_delta", "-3"}, {"rand_seed", "1"}}, "Max Delta: You must enter a positive integer number."},
      {{{"Type", 2}, {"max_delta", "3"}, {"rand_seed", "-1"}}, "RNG Seed: You must enter a positive integer number."},
      {{{"Type", 4}, {"offset1", "x"}, {"offset2", "y"}}, "Offset 1: You must enter a valid integer number."},
      {{{"Type", 5}, {"starting_velocity", "128"}, {"ending_velocity", "1"}},
       "Starting Velocity: The value must be within 0 and 127."},
      {{{"Type", 5}, {"starting_velocity", "1"}, {"ending_velocity", "abc"}},
       "Ending Velocity: You must enter a valid integer number."},
      {{{"Type", 1}, {"octaves", "99999999999999999999"}}, "Octaves: You must enter a valid integer number."},
  };
  mPage.ShowInNoteViewWithSelectors(mFirst);
  for (const Case& c : cases) {
    mLog.clear();
    mPage.ApplyVariationDialog(c.answer);
    EXPECT_EQ(LastMessage(), c.message);
    EXPECT_EQ(mFirst->GetParameters(), (VxJson{{"Type", 0}}));
    EXPECT_EQ(mLog, std::vector<std::string>{"changed"});
    mCore.CloseTopPopup();
  }
  mPage.ApplyVariationDialog(VxJson{{"Type", 1}, {"octaves", "-2"}});
  EXPECT_EQ(mFirst->GetParameters(), (VxJson{{"Type", 1}, {"Octaves", -2}}));
}

TEST_F(PhrasePage, NoteEditsChangeTheOriginalPhraseOnly) {
  SelectNote(120, 1000);
  mLog.clear();
  mPage.StepSelectedNotePitch(12);
  EXPECT_EQ(mHost.mPianoRoll.SelectedNote()->pitch, 127);
  EXPECT_EQ(Notes(*mPhrase)[1][0], 127);
  EXPECT_EQ(Notes(*mFirst)[1][0], 127);  // derived again
  EXPECT_TRUE(mTransport.mPlayback.mSongEditedSinceRender);
  EXPECT_EQ(mLog, (std::vector<std::string>{"preview 127 4", "changed"}));
  mLog.clear();
  mPage.StepSelectedNotePitch(1);
  EXPECT_TRUE(mLog.empty());
  mPage.StepSelectedNoteVelocity(-10);
  EXPECT_EQ(Notes(*mPhrase)[1][3], 0);
  mLog.clear();
  mPage.StepSelectedNoteVelocity(-1);
  EXPECT_TRUE(mLog.empty());
  mPage.DeleteSelectedNote();
  EXPECT_EQ(Notes(*mPhrase).size(), 1u);
  EXPECT_FALSE(mHost.mPianoRoll.SelectedNote());

  // A passage refuses every note edit.
  mPage.ShowInNoteViewWithSelectors(mFirst);
  mHost.mPointers[std::string(VX_WIDGET_PIANO_ROLL)] = VxPointerAt{10, 20, 60, 7 * 60 + 17};
  mPage.OnNoteGridPointerPress(VxPointerButton::Left);
  ASSERT_TRUE(mHost.mPianoRoll.SelectedNote());
  mPage.StepSelectedNotePitch(1);
  EXPECT_EQ(LastMessage(), "Only notes in original fragments can be changed!");
  mCore.CloseTopPopup();
  mPage.DeleteSelectedNote();
  EXPECT_EQ(LastMessage(), "Only notes in original fragments can be deleted!");
  EXPECT_EQ(Notes(*mFirst).size(), 1u);
}

TEST_F(PhrasePage, KeysStepTheSelectedNoteOnThePhrasePageOnly) {
  SelectNote(60, 0);
  mPage.OnKeyPress(kPlus, 0, kKeypad);
  EXPECT_EQ(Notes(*mPhrase)[0][3], 101);
  mPage.OnKeyPress(kShift, 0, 0);
  mPage.OnKeyPress(kPlus, 0, kKeypad);
  EXPECT_EQ(Notes(*mPhrase)[0][3], 111);
  mPage.OnKeyPress(kMinus, 0, kKeypad);
  EXPECT_EQ(Notes(*mPhrase)[0][3], 101);
  mPage.OnKeyPress(kUp, 0, 0);  // Shift does not change a pitch step
  EXPECT_EQ(Notes(*mPhrase)[0][0], 61);
  mPage.OnKeyRelease(kShift, 0, 0);
  mPage.OnKeyPress(kControl, 0, 0);
  mPage.OnKeyPress(kUp, 0, 0);
  EXPECT_EQ(Notes(*mPhrase)[0][0], 73);
  mPage.OnKeyPress(kDown, 0, 0);
  EXPECT_EQ(Notes(*mPhrase)[0][0], 61);
  mPage.OnKeyRelease(kControl, 0, 0);
  EXPECT_FALSE(mPage.IsCtrlHeld());
  // "+" and "-" of a US main keyboard are other keys.
  mPage.OnKeyPress(0x3d, 21, 0);
  mPage.OnKeyPress(kMinus, 20, 0);
  EXPECT_EQ(Notes(*mPhrase)[0][3], 101);
  // The keys right of P and left of the right Shift (X11 key codes 34 and 61) carry them on other
  // layouts; the key right of that one (35) does not.
  mPage.OnKeyPress(kPlus, 35, 0);
  EXPECT_EQ(Notes(*mPhrase)[0][3], 101);
  mPage.OnKeyPress(kPlus, 34, 0);
  EXPECT_EQ(Notes(*mPhrase)[0][3], 102);
  mPage.OnKeyPress(kMinus, 61, 0);
  EXPECT_EQ(Notes(*mPhrase)[0][3], 101);
  mPage.OnKeyPress(kPlus, 34, 0);
  EXPECT_EQ(Notes(*mPhrase)[0][3], 102);

  // Another page: no edits, the flags still follow their keys.
  mHost.SetCurrentTab(VX_WIDGET_MAIN_PAGES, VX_WIDGET_STRUCTURE_PAGE);
  mPage.OnKeyPress(kUp, 0, 0);
  mPage.OnKeyPress(kShift, 0, 0);
  EXPECT_EQ(Notes(*mPhrase)[0][0], 61);
  EXPECT_TRUE(mPage.IsShiftHeld());

  // With a popup open the delete keys belong to its fields.
  mHost.SetCurrentTab(VX_WIDGET_MAIN_PAGES, VX_WIDGET_PHRASE_PAGE);
  mCore.ShowWaitBox("busy");
  mPage.OnKeyPress(kBackspace, 0, 0);
  mPage.OnKeyPress(kDelete, 0, 0);
  EXPECT_EQ(Notes(*mPhrase).size(), 2u);
  mCore.CloseTopPopup();
  mPage.OnKeyPress(kBackspace, 0, 0);
  EXPECT_EQ(Notes(*mPhrase).size(), 1u);
}

class PhraseImport : public PhrasePage {
 protected:
  PhraseImport() {
    mFolder = std::filesystem::temp_directory_path() / ("vx-phrase-import-" + std::to_string(::getpid()));
    std::filesystem::create_directories(mFolder);
    mPage.ShowInNoteViewWithSelectors(mPhrase);
  }
  ~PhraseImport() override { std::filesystem::remove_all(mFolder); }
  void Write(const std::string& aName, const std::string& aBytes) {
    std::ofstream(mFolder / aName, std::ios::binary) << aBytes;
  }
  std::filesystem::path mFolder;
};

TEST_F(PhraseImport, AOneTrackOneChannelFileReplacesThePhrasesNotes) {
  Write("one.mid", MidiFile({TwoNotes(9)}));
  mPage.OpenMidiImportDialog();
  ASSERT_EQ(mHost.OpenPopups().size(), 1u);
  EXPECT_EQ(mHost.mPopups.back().mRequest.mTitle, "Import Fragment");
  EXPECT_EQ(mFakes.mHelp.mHelpKeys.back(), VX_HELP_MIDI_IMPORT);
  mPage.OnMidiImportFileChosen(mFolder.string(), "one.mid");
  EXPECT_TRUE(mHost.OpenPopups().empty());
  EXPECT_EQ(Notes(*mPhrase), (std::vector<std::vector<std::int64_t>>{{62, 0, 1000, 100}, {64, 1000, 500, 80}}));
  EXPECT_EQ(Notes(*mFirst), Notes(*mPhrase));
  EXPECT_EQ(mPhrase->GetOrigin(), VX_PHRASE_ORIGIN_MIDI_IMPORT);
  EXPECT_EQ(mCore.TakeStatusMessage(), "MIDI fragment imported successfully.");
  EXPECT_EQ(mFakes.mPhrase.mMidiImportFolder, mFolder.string());
  EXPECT_EQ(mLog.back(), "changed");
}

TEST_F(PhraseImport, OtherFilesGetTheirMessageAndLeaveThePhraseAlone) {
  std::vector<std::uint8_t> twoChannels = TwoNotes(0);
  const std::vector<std::uint8_t> drums = TwoNotes(9);
  twoChannels.insert(twoChannels.end(), drums.begin(), drums.end());
  Write("two-tracks.mid", MidiFile({{0x00, 0xff, 0x51, 0x03, 0x07, 0xa1, 0x20}, TwoNotes()}));
  Write("two-channels.mid", MidiFile({twoChannels}));
  Write("no-notes.mid", MidiFile({{}}));
  Write("garbage.mid", "not a MIDI file");
  Write("empty.mid", "");
  struct Case {
    const char* name;
    const char* message;
  };
  const std::vector<Case> cases = {
      {"two-tracks.mid", "Can only import single-track, single-channel files."},
      {"two-channels.mid", "Can only import single-track, single-channel files."},
      {"no-notes.mid", "Can only import single-track, single-channel files."},
      {"garbage.mid", "Error: The given file could not be loaded."},
      {"empty.mid", "Error: The given file could not be loaded."},
      {"missing.mid", "Error: The given file does not exist or is not accessible."},
  };
  const auto before = Notes(*mPhrase);
  for (const Case& c : cases) {
    mFakes.mPhrase.mMidiImportFolder.clear();
    mPage.OnMidiImportFileChosen(mFolder.string(), c.name);
    EXPECT_EQ(LastMessage(), c.message) << c.name;
    EXPECT_EQ(mFakes.mPhrase.mMidiImportFolder, mFolder.string()) << c.name;
    mCore.CloseTopPopup();
  }
  mFakes.mPhrase.mMidiImportFolder = "/kept";
  mPage.OnMidiImportFileChosen(mFolder.string(), "");
  EXPECT_EQ(LastMessage(), "Cannot import fragment: No filename was given.");
  EXPECT_EQ(mFakes.mPhrase.mMidiImportFolder, "/kept");
  EXPECT_EQ(Notes(*mPhrase), before);

  mCore.CloseTopPopup();
  mPage.ShowInNoteViewWithSelectors(mFirst);
  mPage.OpenMidiImportDialog();
  EXPECT_EQ(LastMessage(), "Only notes in original fragments can be imported!");
}

TEST_F(PhrasePage, ServiceNotesReplaceThePhraseOrLeaveItAsItWas) {
  mPhrase->SetOrigin(VX_PHRASE_ORIGIN_SERVER);
  mPhrase->SetFirstPackSource(1, 2);
  mPage.ShowInNoteViewWithSelectors(mPhrase);
  const auto runTask = [this] {
    for (int i = 0; i < 400 && (mCore.Tasks().HasPendingTasks() || mCore.Tasks().HasRunningTask() ||
                                mCore.Tasks().HasFinishedTask());
         ++i) {
      mCore.RunSchedulerStep();
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  };

  // The composer finds no new source: nothing happens.
  mFakes.mPhrase.mRenewalAnswer = {5, VxJson()};
  mPage.ReplaceNotesFromFirstSource();
  EXPECT_TRUE(mHost.OpenPopups().empty());
  EXPECT_FALSE(mCore.Tasks().HasPendingTasks());

  // A server failure: the box, the notes and the sources as they were.
  mFakes.mPhrase.mRenewalAnswer = {0, VxJson::array({0, 0, 1})};
  mFakes.mPhrase.mNoteAnswer = VxJson{{"error", 10002}};
  const auto before = Notes(*mPhrase);
  mPage.ReplaceNotesFromBothSources();
  ASSERT_EQ(mHost.OpenPopups().size(), 1u);
  mPhrase->SetFirstPackSource(7, 7);  // what the composer drew meanwhile
  runTask();
  EXPECT_EQ(LastMessage(), "Could not replace fragment!");
  EXPECT_EQ(Notes(*mPhrase), before);
  EXPECT_EQ(mPhrase->GetFirstPackSource(), (VxPackSource{1, 2}));
  EXPECT_TRUE(mCapture.Contains("Could not replace fragment! Error 10002"));
  mCore.CloseTopPopup();

  // Success: exactly the returned notes.
  mFakes.mPhrase.mNoteAnswer = VxJson{{"status", 0}, {"fragment", {{"t", 0}, {"m", 1}, {"e", {{0, 500, 64, 90}}}}}};
  mPage.ReplaceNotesFromSecondSource();
  runTask();
  EXPECT_TRUE(mHost.OpenPopups().empty());
  EXPECT_EQ(Notes(*mPhrase), (std::vector<std::vector<std::int64_t>>{{64, 0, 500, 90}}));
  EXPECT_EQ(mFakes.mPhrase.mRenewals, (std::vector<int>{1, 3, 2}));
  EXPECT_EQ(mLog.back(), "changed");
}

TEST_F(PhrasePage, MidiInputIsRecordedIntoTheShownPhrase) {
  mPage.ShowInNoteViewWithSelectors(mPhrase);
  VxMidiInputEvent event{VX_MIDI_NOTE_ON, 3, 70, 90};
  EXPECT_FALSE(mPage.OnMidiInput(event));
  mCore.PushContext(VX_UI_CONTEXT_TRACK_SETTINGS);
  EXPECT_TRUE(mPage.OnMidiInput(event));
  EXPECT_EQ(event.mChannel, VX_MIDI_PREVIEW_CHANNEL);
  mCore.PopContext();
  mCore.PushContext(VX_UI_CONTEXT_COUNT_IN);
  event.mChannel = 3;
  EXPECT_FALSE(mPage.OnMidiInput(event));
  EXPECT_EQ(event.mChannel, 3);
  mCore.PopContext();

  mHost.mPianoRoll.StartRecording(5, 0, 0);
  mHost.mPianoRoll.SetCountIn(0);
  mCore.PushContext(VX_UI_CONTEXT_RECORDING);
  std::thread midi([this] {
    VxMidiInputEvent on{VX_MIDI_NOTE_ON, 0, 70, 90};
    mFakes.mPlayback.mPlayerTick = 2000;
    mPage.OnMidiInput(on);
    VxMidiInputEvent held{VX_MIDI_NOTE_ON, 0, 72, 80};
    mPage.OnMidiInput(held);
    mFakes.mPlayback.mPlayerTick = 2600;
    VxMidiInputEvent off{VX_MIDI_NOTE_OFF, 0, 70, 0};
    mPage.OnMidiInput(off);
    EXPECT_EQ(off.mChannel, 5);
  });
  midi.join();
  mFakes.mPlayback.mPlayerTick = 3000;
  mPage.LengthenHeldNotes();
  mPage.FinishRecording();
  const auto notes = Notes(*mPhrase);
  ASSERT_EQ(notes.size(), 4u);
  EXPECT_EQ(notes[2], (std::vector<std::int64_t>{70, 2000, 600, 90}));
  EXPECT_EQ(notes[3], (std::vector<std::int64_t>{72, 2000, 1000, 80}));
  EXPECT_EQ(mPhrase->GetOrigin(), VX_PHRASE_ORIGIN_RECORDED);
  EXPECT_EQ(mCore.CurrentContext(), VX_UI_CONTEXT_NONE);
  EXPECT_EQ(mHost.mPianoRoll.CountIn(), -1);
  EXPECT_EQ(mCore.TakeStatusMessage(), "MIDI recorded successfully.");
  EXPECT_EQ(mLog.back(), "changed");

  // Showing another phrase during a recording finishes the recording first.
  mCore.PushContext(VX_UI_CONTEXT_RECORDING);
  mPage.ShowInNoteViewWithSelectors(mFirst);
  EXPECT_EQ(mCore.CurrentContext(), VX_UI_CONTEXT_NONE);
}

}  // namespace
