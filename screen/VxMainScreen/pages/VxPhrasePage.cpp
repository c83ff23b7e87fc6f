// VxPhrasePage: the phrase page's selectors and button states, what the note view shows, the variation
// operations with their dialogs and captions, the octave steps, notes from the composition service,
// note edits by pointer and keyboard, MIDI file import, MIDI input and the end of a recording.
#include <tuple>
#include "VxPhrasePage.h"
#include "VxActionRegistry.h"
#include "VxLayoutActions.h"

#include <charconv>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <utility>
#include <vector>

#include <QDir>
#include <QWidget>

#include "VxArrangeGridModel.h"
#include "VxEditPopups.h"
#include "VxFileDialogs.h"
#include "VxLog.h"
#include "VxMidiReader.h"
#include "VxPassage.h"
#include "VxPhrase.h"
#include "VxPianoRollModel.h"
#include "VxPitchEvent.h"
#include "VxPitchRun.h"
#include "VxScreenCore.h"
#include "VxSongEditService.h"
#include "VxSynthDriver.h"
#include "VxToolbox.h"
#include "VxTune.h"
#include "VxCurrentSongPort.h"
#include "VxHelpPort.h"
#include "VxPhrasePort.h"
#include "VxUserSettingPorts.h"
#include "VxPlaybackPort.h"

namespace {

constexpr std::string_view kChannel = "FRAGMENT";

// Qt's key numbers and modifier flag of the keys the note editing reads.
constexpr int kKeyPlus = 0x2b;
constexpr int kKeyMinus = 0x2d;
constexpr int kKeyBackspace = 0x01000003;
constexpr int kKeyDelete = 0x01000007;
constexpr int kKeyShift = 0x01000020;
constexpr int kKeyControl = 0x01000021;
constexpr int kKeyUp = 0x01000013;
constexpr int kKeyDown = 0x01000015;
constexpr int kKeypadModifier = 0x20000000;

// The eight action buttons whose enabled state follows what the note view shows.
constexpr std::string_view kActionButtons[] = {VX_WIDGET_RESET_TO_ORIGINAL_BUTTON, VX_WIDGET_REPLACE_BOTH_BUTTON,
                                               VX_WIDGET_REPLACE_SECOND_BUTTON,    VX_WIDGET_REPLACE_FIRST_BUTTON,
                                               VX_WIDGET_NEW_VARIATION_BUTTON,     VX_WIDGET_EDIT_VARIATION_BUTTON,
                                               VX_WIDGET_OCTAVE_UP_BUTTON,         VX_WIDGET_OCTAVE_DOWN_BUTTON};

// The count is rounded, not cut: 1000.6 ms gives 1001. It follows the system clock, so setting the
// computer's time can make a later reading smaller than an earlier one.
std::int64_t WallClockMs() {
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  return std::llround(std::chrono::duration<double, std::milli>(now).count());
}

// A whole-number entry of a variation parameter dictionary (0 when missing or not a whole number).
std::int64_t IntegerOf(const VxJson& aParameters, const char* aKey) {
  // A number stored as 2.0 is a floating-point entry to the JSON library and so reads as 0, like a
  // missing key.
  const auto it = aParameters.find(aKey);
  return it != aParameters.end() && it->is_number_integer() ? it->get<std::int64_t>() : 0;
}

// The second offset of a Triple Voice: the key the editor writes, or the one the styles record.
std::int64_t FirstOffsetOf(const VxJson& aParameters) {
  // The test is for the key's presence, not for a non-zero value, so an "Offset1" of 0 still wins
  // over "Offset".
  return aParameters.contains("Offset1") ? IntegerOf(aParameters, "Offset1") : IntegerOf(aParameters, "Offset");
}

// The whole text must be one number: "7" and "-3" are taken, while "", "+3", " 3", "3.5" and a
// number beyond 64 bits give no value.
std::optional<std::int64_t> WholeNumber(const std::string& aText) {
  std::int64_t value = 0;
  const auto [end, error] = std::from_chars(aText.data(), aText.data() + aText.size(), value);
  if (error != std::errc() || end != aText.data() + aText.size()) return std::nullopt;
  return value;
}

// The checks and the refusal of the three edits of the selected note.
constexpr VxNoteEditChecks kDeleteChecks{VX_SITE_DELETE_PAGE, VX_SITE_DELETE_SHOWN, VX_TEXT_ONLY_ORIGINAL_DELETE,
                                         false};
// The closing true keeps pitch steps off while a popup is open. Deleting has false there because
// OnKeyPress makes that test itself before it calls DeleteSelectedNote.
constexpr VxNoteEditChecks kPitchChecks{VX_SITE_PITCH_PAGE, VX_SITE_PITCH_SHOWN, VX_TEXT_ONLY_ORIGINAL_CHANGE, true};
constexpr VxNoteEditChecks kVelocityChecks{VX_SITE_VELOCITY_PAGE, VX_SITE_VELOCITY_SHOWN, VX_TEXT_ONLY_ORIGINAL_CHANGE,
                                           true};

// What task VX_TASK_REPLACEMENT_PHRASE carries: the phrase, the request, and the sources it had before
// the composer renewed them (put back when no new notes arrive), and the wait box.
struct ReplacementRequest {
  // Shared ownership keeps the phrase alive until the answer arrives, even when the note view
  // shows something else by then.
  std::shared_ptr<VxPhrase> mPhrase;
  VxJson mRequest;
  VxPackSource mFirstSourceBefore;
  VxPackSource mSecondSourceBefore;
  // 0 stands for no box; the result handler closes a box only for another value.
  VxPopupId mWaitBox = 0;
};

}  // namespace

// The menus receive the page before it is fully built, which works because their constructor only
// stores the reference. The task registered in the body captures the page and its phrase port, so
// the page must outlive the runs of that task.
VxPhrasePage::VxPhrasePage(VxScreenCore& aCore, const VxPhrasePagePorts& aPorts, VxSongTransport& aTransport,
                           VxSongEditService& aEdits)
    : mCore(aCore),
      mHelpPort(aPorts.mHelp),
      mSongPort(aPorts.mSong),
      mPlaybackPort(aPorts.mPlayback),
      mPhrasePort(aPorts.mPhrase),
      mMidiImportFolder(aPorts.mMidiImportFolder),
      mTransport(aTransport),
      mEdits(aEdits),
      mMenus(aCore, aPorts.mHelp, aPorts.mSong, *this),
      mClockMs(WallClockMs) {
  RegisterReplacementTask();
}

// The view is set first because SetSelectorsFor ends with the variation caption, which is read
// from what the roll shows. For null, ShowInNoteView has already put the empty texts on the
// selectors, so there is nothing left to set.
void VxPhrasePage::ShowInNoteViewWithSelectors(const std::shared_ptr<VxNoteSource>& aShown) {
  ShowInNoteView(aShown);
  if (aShown) SetSelectorsFor(aShown);
}

// The first function does the request and is given just the phrase port, so it touches neither the
// page nor a widget. Wait box, roll and phrase are handled by the second function, which gets the
// finished record.
void VxPhrasePage::RegisterReplacementTask() {
  mCore.Tasks().RegisterTask(
      VX_TASK_REPLACEMENT_PHRASE,
      [&phrases = mPhrasePort](const VxTaskValue& aData, std::stop_token) -> VxTaskValue {
        // The reference form of the cast throws when the task carries another type, so whatever
        // queues this task must pass a ReplacementRequest, as RequestReplacement does.
        const auto& request = std::any_cast<const ReplacementRequest&>(aData);
        return phrases.RequestPhraseNotes(request.mRequest);
      },
      [this](const VxTaskRecord& aRecord) { OnReplacementNotesArrived(aRecord); });
}

// ---------------------------------------------------------------------------------------------------
// Helpers

VxPianoRollModel* VxPhrasePage::Roll() {
  // Each call also stores the roll for OnMidiInput, which may run on another thread and reads the
  // stored pointer instead of asking the widget host. Until the first call, recording input finds
  // no roll and is not taken. Code on this page should therefore fetch the roll through here.
  VxPianoRollModel* roll = mCore.Host().PianoRollModel(VX_WIDGET_PIANO_ROLL);
  mRecordingRoll.store(roll);
  return roll;
}

// Null covers three cases: there is no roll, the view is empty, or it shows a passage. The
// handlers use this to tell an editable original from a variation.
std::shared_ptr<VxPhrase> VxPhrasePage::ShownPhrase() {
  VxPianoRollModel* roll = Roll();
  if (!roll) return nullptr;
  // The item needs a named variable because get_if returns a pointer into it; the shared pointer
  // is copied out before the variable ends.
  const VxRollItem item = roll->ShownItem();
  const auto* phrase = std::get_if<std::shared_ptr<VxPhrase>>(&item);
  return phrase ? *phrase : nullptr;
}

std::shared_ptr<VxPassage> VxPhrasePage::ShownPassage() {
  VxPianoRollModel* roll = Roll();
  if (!roll) return nullptr;
  const VxRollItem item = roll->ShownItem();
  const auto* passage = std::get_if<std::shared_ptr<VxPassage>>(&item);
  return passage ? *passage : nullptr;
}

// The roll's item is a passage, a phrase or nothing, so these two tests cover both kinds that
// carry notes.
bool VxPhrasePage::IsShowingSomething() { return ShownPhrase() != nullptr || ShownPassage() != nullptr; }

bool VxPhrasePage::IsPhrasePageShown() const {
  return mCore.Host().CurrentTab(VX_WIDGET_MAIN_PAGES) == VX_WIDGET_PHRASE_PAGE;
}

void VxPhrasePage::ShowHelp(std::string_view aKey) { mHelpPort.ShowHelpTopic(aKey); }

// The box's action closes the topmost popup. A dialog that ends in such a box must therefore be
// closed before the box is opened, or the wrong popup would go.
void VxPhrasePage::ShowBox(int aKind, std::string_view aText) {
  mCore.ShowMessageBox(aKind, std::string(aText), mCore.CloseTopPopupAction());
}

void VxPhrasePage::ShowInformation(std::string_view aText) { ShowBox(VX_MESSAGE_INFORMATION, aText); }

// ---------------------------------------------------------------------------------------------------
// Selectors, shown phrase and button states

bool VxPhrasePage::OnNoteGridPointerPress(VxPointerButton aButton) {
  // Presses of other buttons leave here without selecting a note and without being remembered as
  // the last click.
  if (aButton != VxPointerButton::Left && aButton != VxPointerButton::Right) return true;
  // Two coordinate pairs are used: the canvas position finds the note, the window position goes
  // into the click memory.
  const VxPointerAt pointer = mCore.Host().PointerAt(VX_WIDGET_PIANO_ROLL);
  if (VxPianoRollModel* roll = Roll()) {
    if (const VxSelectedNote* note = roll->SelectNoteAt(pointer.mCanvasX, pointer.mCanvasY)) {
      VxPitchRun run(note->track);
      // The note is put at time 0 of its own run, wherever it lies in the phrase, so the preview
      // has no silence before it. Pitch, length and velocity are those of the note.
      run.AddNote(note->pitch, 0, note->length, note->velocity);
      mTransport.StartPreview(run);
      mTransport.SetPreviewState(VX_PREVIEW_SINGLE_NOTE);
      if (ShownPassage()) {
        ShowHelp(VX_HELP_NOTE_OF_PASSAGE);
      } else if (ShownPhrase()) {
        ShowHelp(VX_HELP_NOTE_OF_PHRASE);
      }
    }
  }
  // A press that hits no note is remembered too.
  mLastClick.Remember(mClockMs(), {pointer.mWindowX, pointer.mWindowY}, VX_CLICK_VIEW_NOTES);
  return true;
}

void VxPhrasePage::OpenTrackMenu(std::string_view aButton) { mCore.Host().OpenDropDown(VX_WIDGET_TRACK_MENU, aButton); }

void VxPhrasePage::OpenPhraseMenu(std::string_view aButton) {
  mCore.Host().OpenDropDown(VX_WIDGET_PHRASE_MENU, aButton);
}

void VxPhrasePage::OpenVersionMenu(std::string_view aButton) {
  mCore.Host().OpenDropDown(VX_WIDGET_VERSION_MENU, aButton);
}

void VxPhrasePage::OpenOperationMenu(std::string_view aButton) {
  mCore.Host().OpenDropDown(VX_WIDGET_OPERATION_MENU, aButton);
}

// Only the items are renewed; the button captions and the picked positions stay. The phrase labels
// are those of the track picked last. Without a song both menus become empty, so that Names
// refuses every position in them.
void VxPhrasePage::RefillTrackAndPhraseMenus() {
  const std::shared_ptr<const VxTune> song = mSongPort.HasCurrentSong() ? mSongPort.GetCurrentSong() : nullptr;
  if (song) {
    mMenus.SetMenuItems(mMenus.TrackMenu(), VX_WIDGET_TRACK_MENU, song->GetTrackNames());
    mMenus.SetMenuItems(mMenus.PhraseMenu(), VX_WIDGET_PHRASE_MENU, song->GetPassageLabels(mMenus.TrackMenu().mPicked));
  } else {
    mMenus.SetMenuItems(mMenus.TrackMenu(), VX_WIDGET_TRACK_MENU, {});
    mMenus.SetMenuItems(mMenus.PhraseMenu(), VX_WIDGET_PHRASE_MENU, {});
  }
}

// The record button is not among the eight action buttons; ShowInNoteView switches it on and off
// itself.
void VxPhrasePage::ShowNothing() {
  VxWidgetHost& host = mCore.Host();
  host.SetText(VX_WIDGET_TRACK_MENU_BUTTON, std::string(VX_TEXT_NOTHING_SELECTED));
  host.SetText(VX_WIDGET_PHRASE_MENU_BUTTON, std::string(VX_TEXT_NOTHING_SELECTED));
  host.SetText(VX_WIDGET_VERSION_MENU_BUTTON, std::string(VX_TEXT_NO_VERSION));
  host.SetText(VX_WIDGET_VARIATION_CAPTION, "");
  for (std::string_view button : kActionButtons) host.SetEnabled(button, false);
}

// What is shown is read from the roll, so the roll must already hold the new item. With neither a
// passage nor a phrase nothing changes here; ShowNothing switches the buttons off in that case.
void VxPhrasePage::UpdateActionButtons() {
  VxWidgetHost& host = mCore.Host();
  if (const std::shared_ptr<VxPassage> passage = ShownPassage()) {
    // Such a passage plays its source as it is, so there is no variation to reset or to edit, but
    // a new one can still be chosen.
    const bool asOriginal = IntegerOf(passage->GetParameters(), "Type") == VX_VARIATION_AS_ORIGINAL;
    host.SetEnabled(VX_WIDGET_REPLACE_BOTH_BUTTON, false);
    host.SetEnabled(VX_WIDGET_REPLACE_FIRST_BUTTON, false);
    host.SetEnabled(VX_WIDGET_REPLACE_SECOND_BUTTON, false);
    host.SetEnabled(VX_WIDGET_RESET_TO_ORIGINAL_BUTTON, !asOriginal);
    host.SetEnabled(VX_WIDGET_NEW_VARIATION_BUTTON, true);
    host.SetEnabled(VX_WIDGET_EDIT_VARIATION_BUTTON, !asOriginal);
    host.SetEnabled(VX_WIDGET_OCTAVE_UP_BUTTON, true);
    host.SetEnabled(VX_WIDGET_OCTAVE_DOWN_BUTTON, true);
  } else if (const std::shared_ptr<VxPhrase> phrase = ShownPhrase()) {
    // Only notes that came from the composition service can be requested anew. After a MIDI file
    // import the phrase has another origin, and these three buttons go off.
    const bool fromService = phrase->GetOrigin() == VX_PHRASE_ORIGIN_SERVER;
    host.SetEnabled(VX_WIDGET_REPLACE_BOTH_BUTTON, fromService);
    host.SetEnabled(VX_WIDGET_REPLACE_FIRST_BUTTON, fromService);
    host.SetEnabled(VX_WIDGET_REPLACE_SECOND_BUTTON, fromService);
    for (std::string_view button :
         {VX_WIDGET_RESET_TO_ORIGINAL_BUTTON, VX_WIDGET_NEW_VARIATION_BUTTON, VX_WIDGET_EDIT_VARIATION_BUTTON,
          VX_WIDGET_OCTAVE_UP_BUTTON, VX_WIDGET_OCTAVE_DOWN_BUTTON}) {
      // These five act on a passage; on a phrase their handlers would find no passage to change.
      host.SetEnabled(button, false);
    }
  }
}

// Accepts a passage, a phrase or null; a note source of any other type counts as nothing. The
// order matters: running recordings and previews are ended while the old item is still in the
// roll, then the new item is put in, and only then are the buttons set from it.
void VxPhrasePage::ShowInNoteView(const std::shared_ptr<VxNoteSource>& aShown) {
  // A recording belongs to the phrase it records into: it ends, with its preview, before anything else
  // is shown; a count-in for it is called off.
  if (mCore.CurrentContext() == VX_UI_CONTEXT_RECORDING) mTransport.StopPreview();
  // The context is asked again after StopPreview. FinishRecording pops a context, so it may run
  // only while the recording context is still the current one.
  if (mCore.CurrentContext() == VX_UI_CONTEXT_RECORDING) FinishRecording();
  if (mCore.CurrentContext() == VX_UI_CONTEXT_COUNT_IN) {
    mCore.PopContext();
    // The count-in goes back to -1, the same value FinishRecording sets.
    if (VxPianoRollModel* roll = Roll()) roll->SetCountIn(-1);
  }
  // A playing song is left alone; only without one is the preview player told to end.
  if (!mTransport.Playback().IsSongPlaying()) {
    // The page has nothing to show of a preview that does not stop (no new player could be made): it is
    // logged. Before start-up there is no player, and so no preview to end.
    const int ended = mPlaybackPort.EndPreview();
    if (ended != 0 && ended != VX_ENGINE_NOT_STARTED) LogError("The preview could not be ended", ended, "SYNTH");
  }
  // A new item holds the empty alternative, and the casts below give null for a null source, so
  // null needs no branch of its own.
  VxRollItem item;
  if (auto passage = std::dynamic_pointer_cast<VxPassage>(aShown)) {
    item = std::move(passage);
  } else if (auto phrase = std::dynamic_pointer_cast<VxPhrase>(aShown)) {
    item = std::move(phrase);
  }
  // This has to be read before the item is moved into the roll on the next line.
  const bool shown = !std::holds_alternative<std::monostate>(item);
  if (VxPianoRollModel* roll = Roll()) roll->ShowItem(std::move(item));
  // A recording records into what the view shows.
  mCore.Host().SetEnabled(VX_WIDGET_RECORD_BUTTON, shown);
  if (shown) {
    UpdateActionButtons();
    mTransport.SetPreviewState(VX_PREVIEW_SHOWN);
  } else {
    ShowNothing();
    mTransport.SetPreviewState(VX_PREVIEW_NOTHING);
  }
}

void VxPhrasePage::ResetToOriginal() {
  const std::shared_ptr<VxPassage> passage = ShownPassage();
  if (!passage) return;
  // The edit comes before the two refreshes, since both read the parameters back from the passage.
  mEdits.ResetPassageToOriginal(passage);
  ShowVariationCaption();
  UpdateActionButtons();
}

// Works from a note source back to the selectors: the track gives the phrase labels, the phrase
// label gives the version labels, and the picked positions are then found by text. Each menu is
// refilled before its position is looked up.
void VxPhrasePage::SetSelectorsFor(const std::shared_ptr<VxNoteSource>& aShown) {
  const std::shared_ptr<const VxTune> song = mSongPort.GetCurrentSong();
  if (!song || !aShown) return;
  VxWidgetHost& host = mCore.Host();
  const std::int64_t track = aShown->GetTrackNumber();
  host.SetText(VX_WIDGET_TRACK_MENU_BUTTON, song->GetTrackName(track));
  std::vector<std::string> phrases = song->GetPassageLabels(track);
  // A track without labels leaves the phrase menu's items as they are.
  if (!phrases.empty()) mMenus.SetMenuItems(mMenus.PhraseMenu(), VX_WIDGET_PHRASE_MENU, std::move(phrases));

  // A passage gets its label from the song. For a phrase it is built from track name and model
  // number, so model 2 of a track named "Bass" gives "Bass 2". This must be spelled like the
  // entries of GetPassageLabels, or the position below is not found.
  const auto passage = std::dynamic_pointer_cast<VxPassage>(aShown);
  const auto phrase = std::dynamic_pointer_cast<VxPhrase>(aShown);
  const std::string label =
      passage ? song->GetPassageLabel(passage)
              : song->GetTrackName(track) + " " + std::to_string(phrase ? phrase->GetModelNumber() : 0);
  host.SetText(VX_WIDGET_PHRASE_MENU_BUTTON, label);
  // Gives the first item with exactly this text, or -1. Names refuses -1, so a later pick that
  // depends on the position is reported instead of reading a wrong item.
  const auto positionOf = [](const std::vector<std::string>& aItems, const std::string& aText) {
    for (std::size_t i = 0; i < aItems.size(); ++i) {
      if (aItems[i] == aText) return static_cast<int>(i);
    }
    return -1;
  };
  mMenus.PhraseMenu().mPicked = positionOf(mMenus.PhraseMenu().mItems, label);
  // The phrase label selects which versions are listed, so the version menu is filled before its
  // own position is looked up.
  mMenus.SetMenuItems(mMenus.VersionMenu(), VX_WIDGET_VERSION_MENU, song->GetVariationLabels(label));
  const std::string version = passage ? std::string(VX_TEXT_VARIATION_PREFIX) + std::to_string(passage->GetVariation())
                                      : std::string(VX_TEXT_ORIGINAL);
  host.SetText(VX_WIDGET_VERSION_MENU_BUTTON, version);
  mMenus.VersionMenu().mPicked = positionOf(mMenus.VersionMenu().mItems, version);
  ShowVariationCaption();
}

// ---------------------------------------------------------------------------------------------------
// Variation operations and their dialogs

void VxPhrasePage::ShowVariationCaption() {
  std::string caption;
  if (const std::shared_ptr<VxPassage> passage = ShownPassage()) {
    const VxJson& parameters = passage->GetParameters();
    const std::int64_t kind = IntegerOf(parameters, "Type");
    if (kind == VX_VARIATION_AS_ORIGINAL) {
      caption = VX_TEXT_AS_ORIGINAL;
    } else {
      const auto number = [&parameters](const char* aKey) { return std::to_string(IntegerOf(parameters, aKey)); };
      std::string operation;
      switch (kind) {
        case VX_VARIATION_OCTAVE_CHANGE:
          operation = "Octave Change [" + number("Octaves") + "]";
          break;
        case VX_VARIATION_RANDOM_OFFSET:
          operation = "Random Offset [" + number("MaxDelta") + "]";
          break;
        case VX_VARIATION_DOUBLE_VOICE:
          operation = "Double Voice [" + number("Offset") + "]";
          break;
        case VX_VARIATION_TRIPLE_VOICE:
          // The first offset goes through FirstOffsetOf, so passages whose styles recorded it
          // under the other key show their value and not 0.
          operation = "Triple Voice [" + std::to_string(FirstOffsetOf(parameters)) + ", " + number("Offset2") + "]";
          break;
        case VX_VARIATION_VELOCITY_RAMP:
          operation = "Velocity Ramp [" + number("StartVel") + ", " + number("EndVel") + "]";
          break;
        default:
          break;
      }
      // Source variation 0 stands for the original phrase; other numbers name the variation this
      // one was made from.
      const std::int64_t source = passage->GetSourceVariation();
      caption = operation + " from " +
                (source == 0 ? std::string(VX_TEXT_ORIGINAL)
                             : std::string(VX_TEXT_VARIATION_PREFIX) + std::to_string(source));
    }
  }
  mCore.Host().SetText(VX_WIDGET_VARIATION_CAPTION, caption);
}

// Shared by the octave steps and the variation dialog. The caption and buttons read the passage's
// parameters, so the change must be made first.
void VxPhrasePage::SetVariation(const std::shared_ptr<VxPassage>& aPassage, const VxJson& aParameters) {
  mEdits.SetPassageVariation(aPassage, aParameters);
  ShowVariationCaption();
  UpdateActionButtons();
}

void VxPhrasePage::OctaveUp() {
  const std::shared_ptr<VxPassage> passage = ShownPassage();
  if (!passage) return;
  const VxJson& parameters = passage->GetParameters();
  if (IntegerOf(parameters, "Type") == VX_VARIATION_OCTAVE_CHANGE) {
    // A passage shifted by 1 goes to 2. One shifted by -1 would reach 0, which is stored as the
    // "as original" type, so that caption and buttons treat it as unchanged instead of as a shift
    // of nothing.
    const std::int64_t octaves = IntegerOf(parameters, "Octaves") + 1;
    SetVariation(passage, octaves == 0 ? VxJson{{"Type", VX_VARIATION_AS_ORIGINAL}}
                                       : VxJson{{"Type", VX_VARIATION_OCTAVE_CHANGE}, {"Octaves", octaves}});
  } else {
    // A variation of another kind is not combined with the shift: it gives way to an octave change
    // of one.
    SetVariation(passage, VxJson{{"Type", VX_VARIATION_OCTAVE_CHANGE}, {"Octaves", 1}});
  }
}

// The mirror of OctaveUp: a shift of 1 comes back to "as original", -1 goes on to -2, and any
// other kind of variation becomes a shift of one octave down.
void VxPhrasePage::OctaveDown() {
  const std::shared_ptr<VxPassage> passage = ShownPassage();
  if (!passage) return;
  const VxJson& parameters = passage->GetParameters();
  if (IntegerOf(parameters, "Type") == VX_VARIATION_OCTAVE_CHANGE) {
    const std::int64_t octaves = IntegerOf(parameters, "Octaves") - 1;
    SetVariation(passage, octaves == 0 ? VxJson{{"Type", VX_VARIATION_AS_ORIGINAL}}
                                       : VxJson{{"Type", VX_VARIATION_OCTAVE_CHANGE}, {"Octaves", octaves}});
  } else {
    SetVariation(passage, VxJson{{"Type", VX_VARIATION_OCTAVE_CHANGE}, {"Octaves", -1}});
  }
}

void VxPhrasePage::SetNoteDisplayMode(int) {
  // The note view has one display mode; there is nothing to choose.
}

// Picks the starting values for the kind and opens its dialog with them. Nothing reaches the
// passage until the dialog is answered, so closing it leaves the variation as it was.
void VxPhrasePage::ApplyNewVariation(int aKind) {
  print_("operation: " + std::to_string(aKind), kChannel);
  VxJson parameters;
  switch (aKind) {
    case VX_VARIATION_OCTAVE_CHANGE:
      parameters = {{"Type", aKind}, {"Octaves", 1}};
      break;
    case VX_VARIATION_RANDOM_OFFSET:
      parameters = {
          {"Type", aKind}, {"MaxDelta", 6}, {"Seed", mPhrasePort.DrawSessionNumber(VX_RANDOM_OFFSET_SEED_BOUND)}};
      break;
    case VX_VARIATION_DOUBLE_VOICE:
      parameters = {{"Type", aKind}, {"Offset", 5}};
      break;
    case VX_VARIATION_TRIPLE_VOICE:
      parameters = {{"Type", aKind}, {"Offset1", 5}, {"Offset2", 5}};
      break;
    case VX_VARIATION_VELOCITY_RAMP:
      parameters = {{"Type", aKind}, {"StartVel", 20}, {"EndVel", 127}};
      break;
    default:
      break;
  }
  // The parameters stay null only when no case matched, which makes null the mark of an unknown
  // kind.
  ReportIfFalse(VX_SITE_UNKNOWN_OPERATION_CHECK, !parameters.is_null());
  if (parameters.is_null()) {
    ReportError("Unknown variation operation", VX_SITE_UNKNOWN_OPERATION, kChannel);
    return;
  }
  OpenVariationDialog(parameters);
}

// Opens the same dialog as a new variation, but filled with the values the shown passage has now.
void VxPhrasePage::EditVariationParameters() {
  const std::shared_ptr<VxPassage> passage = ShownPassage();
  if (!passage) return;
  OpenVariationDialog(passage->GetParameters());
}

void VxPhrasePage::OpenVariationDialog(const VxJson& aParameters) {
  if (VxPianoRollModel* roll = Roll()) roll->ClearNoteSelection();
  const int kind = static_cast<int>(IntegerOf(aParameters, "Type"));
  // The pane's builder keeps this pointer, so the entry it points to must stay valid as long as
  // the popup can be built or shown.
  const VxVariationPopupKind* popup = VxVariationPopupFor(kind);
  if (!popup) {
    ReportError("Unknown variation type!", VX_SITE_UNKNOWN_VARIATION_TYPE, kChannel);
    return;
  }
  // A copy is filled in, so that adding "Offset1" for display does not alter the passage's own
  // parameters.
  VxJson filled = aParameters;
  // The styles record a Triple Voice's first offset as "Offset"; its dialog shows it all the same.
  if (kind == VX_VARIATION_TRIPLE_VOICE && !filled.contains("Offset1") && filled.contains("Offset")) {
    filled["Offset1"] = filled["Offset"];
  }
  // The texts are made now and captured by value, because the pane is built by a function that may
  // run after this method has returned.
  const std::vector<std::string> texts = VxVariationFieldTexts(*popup, filled);
  VxPopupRequest request;
  request.mTitle = popup->mTitle;
  request.mSize = VX_VARIATION_DIALOG_SIZE;
  request.mOverlay = mCore.PopupOverlayColour();
  request.mContent =
      VxWidgetContent{std::string("variation ") + popup->mTitle, [this, popup, texts](QWidget* aParent) -> QWidget* {
                        return new VxVariationPane(
                            *popup, texts,
                            [this](const nlohmann::ordered_json& aAnswer) {
                              mCore.RunReportingFailures("Variation dialog", [&] { ApplyVariationDialog(aAnswer); });
                            },
                            [this] { mCore.CloseTopPopup(); }, aParent);
                      }};
  mCore.OpenPopup(std::move(request));
}

void VxPhrasePage::ApplyVariationDialog(const VxJson& aAnswer) {
  // The dialog is closed first. A refusal below opens a message box on top, and closing the
  // topmost popup after that would remove the box instead of the dialog.
  mCore.CloseTopPopup();
  // The answer goes to the passage shown now, not to one remembered when the dialog opened.
  const std::shared_ptr<VxPassage> passage = ShownPassage();
  const int kind = static_cast<int>(IntegerOf(aAnswer, "Type"));
  const VxVariationPopupKind* popup = VxVariationPopupFor(kind);
  if (!popup) {
    ReportError("Unknown variation type!", VX_SITE_UNKNOWN_VARIATION_TYPE, kChannel);
    return;
  }
  // The parameters are built anew from the type and the popup's fields. An entry of the old
  // parameters that no field carries is not taken over.
  VxJson parameters{{"Type", kind}};
  std::string refusal;
  for (const VxVariationField& field : popup->mFields) {
    // A field has two keys: mReturnedUnder names its text in the dialog's answer, and mFilledFrom
    // names its number in the variation's parameters.
    const auto it = aAnswer.find(field.mReturnedUnder);
    // A missing or non-text entry becomes an empty text. That can never pass, because WholeNumber
    // finds no number in it.
    const std::string text = it != aAnswer.end() && it->is_string() ? it->get<std::string>() : std::string();
    const VxJson check = CheckTypedValue(field.mLabel, text, field.mChecks, field.mMin, field.mMax);
    int status = check.value("status", VX_VALIDATE_PASSED);
    const std::optional<std::int64_t> value = WholeNumber(text);
    // A text of digits too long for a whole number is no valid number either.
    if (status == VX_VALIDATE_PASSED && !value) status = VX_VALIDATE_INTEGER;
    // The first bad field ends the loop, so the user gets one message and a half-filled set of
    // parameters is never applied.
    if (status != VX_VALIDATE_PASSED) {
      refusal = VxValidationMessage(field.mLabel, status, static_cast<int>(field.mMin), static_cast<int>(field.mMax));
      break;
    }
    // A passed status implies a value here, since the line above turns a missing one into a
    // failure.
    parameters[field.mFilledFrom] = *value;
  }
  if (refusal.empty()) {
    // One entry for each field and one for the type: a popup with two fields must give three. A
    // smaller count would mean that two fields share a key and one overwrote the other.
    ReportIfFalse(VX_SITE_VARIATION_ANSWER, parameters.size() == popup->mFields.size() + 1);
  } else {
    ShowInformation(refusal);
  }
  if (refusal.empty() && passage) {
    SetVariation(passage, parameters);
  } else {
    mEdits.CountAsChanged();
  }
}

void VxPhrasePage::FillOperationMenu() {
  // The order of the operation list carries meaning: PickOperation turns position 0 into kind 1,
  // position 1 into kind 2 and so on. Reordering the list without the kinds would open the wrong
  // dialogs.
  mMenus.SetMenuItems(mMenus.OperationMenu(), VX_WIDGET_OPERATION_MENU,
                      std::vector<std::string>(VX_VARIATION_OPERATIONS.begin(), VX_VARIATION_OPERATIONS.end()));
}

// ---------------------------------------------------------------------------------------------------
// Notes from the composition service

void VxPhrasePage::ReplaceNotesFromFirstSource() { RequestReplacement(1, VX_SITE_REPLACE_FIRST); }

void VxPhrasePage::ReplaceNotesFromSecondSource() { RequestReplacement(2, VX_SITE_REPLACE_SECOND); }

void VxPhrasePage::ReplaceNotesFromBothSources() { RequestReplacement(3, VX_SITE_REPLACE_BOTH); }

// aWhich is 1 for the first source, 2 for the second and 3 for both. The notes arrive later in
// OnReplacementNotesArrived; until then the phrase already carries its renewed sources along with
// its old notes.
void VxPhrasePage::RequestReplacement(int aWhich, std::int64_t aSite) {
  const std::shared_ptr<VxPhrase> phrase = ShownPhrase();
  ReportIfFalse(aSite, phrase != nullptr);
  if (!phrase) return;
  ReplacementRequest request;
  request.mPhrase = phrase;
  // Both sources are saved before RenewPhraseSources changes them. Taken afterwards, they would be
  // the new ones, and a failed request could not be undone.
  request.mFirstSourceBefore = phrase->GetFirstPackSource();
  request.mSecondSourceBefore = phrase->GetSecondPackSource();
  auto [code, built] = mPhrasePort.RenewPhraseSources(phrase, aWhich);
  // A refusal ends here, before a wait box is open or a task is queued.
  if (code != 0) return;
  request.mRequest = std::move(built);
  // The box opens before the task is queued because its id travels in the request; the result
  // handler needs it to close this very box.
  request.mWaitBox = mCore.ShowWaitBox(std::string(VX_TEXT_DOWNLOADING_PHRASE));
  mCore.Tasks().QueueTask(VX_TASK_REPLACEMENT_PHRASE, std::move(request));
}

void VxPhrasePage::OnReplacementNotesArrived(const VxTaskRecord& aRecord) {
  // The pointer form of the cast gives null for an empty or different content instead of throwing,
  // so a failed task still reaches the clean-up below.
  const auto* request = std::any_cast<ReplacementRequest>(&aRecord.mData);
  const auto* answer = std::any_cast<VxJson>(&aRecord.mResult);
  // Closed before any early return, so the wait box goes on success and on failure alike.
  if (request && request->mWaitBox) mCore.ClosePopup(request->mWaitBox);
  // The selected note may be one of those about to be replaced, so the selection is dropped before
  // the notes change.
  if (VxPianoRollModel* roll = Roll()) roll->ClearNoteSelection();
  if (!request || !request->mPhrase) return;
  // This code stays when there is no answer, when it is not an object, or when it holds neither an
  // integer "error" nor an integer "status". Not being 0, it makes such an answer a failure.
  std::int64_t code = 37240284;
  if (answer && answer->is_object()) {
    // "error" takes precedence: with an "error" of 5 and a "status" of 0 the code is 5.
    if (answer->contains("error") && (*answer)["error"].is_number_integer()) {
      code = (*answer)["error"].get<std::int64_t>();
    } else if (answer->contains("status") && (*answer)["status"].is_number_integer()) {
      code = (*answer)["status"].get<std::int64_t>();
    }
  }
  if (code == 0) {
    // An answer without the record passes a null value on, and ApplyServiceNotes decides about it
    // through its code.
    const VxJson record = answer->value("fragment", VxJson());
    // A refused record leaves the notes as they were; it counts as a failed replacement.
    code = mEdits.ApplyServiceNotes(request->mPhrase, record);
  }
  // On success the renewed sources stay with the phrase, as they now match its notes.
  if (code == 0) {
    UpdateActionButtons();
    return;
  }
  // The phrase keeps its notes, and so the sources those notes came from.
  request->mPhrase->SetFirstPackSource(request->mFirstSourceBefore.first, request->mFirstSourceBefore.second);
  request->mPhrase->SetSecondPackSource(request->mSecondSourceBefore.first, request->mSecondSourceBefore.second);
  ReportError("Could not replace fragment! Error " + std::to_string(code), VX_SITE_REPLACEMENT_FAILED, kChannel);
  ShowBox(VX_MESSAGE_WARNING, VX_TEXT_REPLACEMENT_FAILED);
}

// ---------------------------------------------------------------------------------------------------
// Note edits

std::optional<VxPhrasePage::NoteToEdit> VxPhrasePage::SelectedNoteToEdit(const VxNoteEditChecks& aChecks) {
  // This check only reports; the edit still goes on when another page is shown.
  ReportIfFalse(aChecks.mPageSite, IsPhrasePageShown());
  if (aChecks.mBlockedByPopup && mCore.IsPopupOpen()) return std::nullopt;
  VxPianoRollModel* roll = Roll();
  // Without a selected note there is nothing to edit, and the key press is ignored without a
  // message.
  if (!roll || !roll->SelectedNote()) return std::nullopt;
  const bool shown = IsShowingSomething();
  ReportIfFalse(aChecks.mShownSite, shown);
  if (!shown) return std::nullopt;
  std::shared_ptr<VxPhrase> phrase = ShownPhrase();
  // Something is shown but it is no phrase, so it is a passage. Its notes come from a variation of
  // an original, and the user is told that only the original can be changed.
  if (!phrase) {
    ShowInformation(aChecks.mRefusal);
    return std::nullopt;
  }
  // The note is a pointer into the roll's selection. Use it at once: it does not hold when the
  // selection changes or is cleared.
  return NoteToEdit{&*roll->SelectedNote(), std::move(phrase)};
}

void VxPhrasePage::DeleteSelectedNote() {
  const std::optional<NoteToEdit> edit = SelectedNoteToEdit(kDeleteChecks);
  if (!edit) return;
  if (!mEdits.DeleteSelectedNote(edit->mPhrase, *edit->mNote)) {
    ReportError("Note to delete was not found!", VX_SITE_DELETE_NOT_FOUND, kChannel);
  }
}

void VxPhrasePage::StepSelectedNotePitch(int aSemitones) {
  const std::optional<NoteToEdit> edit = SelectedNoteToEdit(kPitchChecks);
  if (!edit) return;
  const std::optional<std::int64_t> after = mEdits.ShiftSelectedNotePitch(edit->mPhrase, *edit->mNote, aSemitones);
  // No value and -2 both mean that the note was not found. Other results are not reported here.
  if (!after || *after == -2) ReportError("Note to change was not found!", VX_SITE_PITCH_NOT_FOUND, kChannel);
}

void VxPhrasePage::StepSelectedNoteVelocity(int aStep) {
  const std::optional<NoteToEdit> edit = SelectedNoteToEdit(kVelocityChecks);
  if (!edit) return;
  const std::int64_t after = mEdits.ChangeSelectedNoteVelocity(edit->mPhrase, *edit->mNote, aStep);
  // This edit returns a plain number, so -2 is its one sign for a note that was not found.
  if (after == -2) ReportError("Note to change was not found!", VX_SITE_VELOCITY_NOT_FOUND, kChannel);
}

// ---------------------------------------------------------------------------------------------------
// MIDI file import

void VxPhrasePage::OpenMidiImportDialog() {
  // An import replaces a phrase's notes, so a shown variation is refused before a file is chosen.
  if (ShownPassage()) {
    ShowInformation(VX_TEXT_ONLY_ORIGINAL_IMPORT);
    return;
  }
  if (!ShownPhrase()) {
    if (Roll() && IsShowingSomething()) ReportError("Unknown object received!", VX_SITE_IMPORT_SHOWN, kChannel);
    return;
  }
  std::string folder = mMidiImportFolder.GetMidiImportFolder();
  // With no folder stored yet, the dialog starts in the user's home folder.
  if (folder.empty()) folder = QDir::homePath().toStdString();
  VxPopupRequest request;
  request.mTitle = VX_TEXT_IMPORT_TITLE;
  request.mSize = VX_MIDI_IMPORT_DIALOG_SIZE;
  request.mOverlay = mCore.PopupOverlayColour();
  request.mContent = VxWidgetContent{
      "MIDI import", [this, folder](QWidget* aParent) -> QWidget* {
        return new VxOpenFilePane(
            folder, {"*.mid", "*.midi"},
            [this](const std::string& aFolder, const std::vector<std::string>&, const std::string& aName) {
              mCore.RunReportingFailures("MIDI import", [&] { OnMidiImportFileChosen(aFolder, aName); });
            },
            [this] { mCore.CloseTopPopup(); }, VxFilePlaces(), aParent);
      }};
  mCore.OpenPopup(std::move(request));
  ShowHelp(VX_HELP_MIDI_IMPORT);
}

void VxPhrasePage::OnMidiImportFileChosen(const std::string& aFolder, const std::string& aFileName) {
  // Closed before the checks, because each of them may open a message box that must then be the
  // topmost popup.
  mCore.CloseTopPopup();
  if (aFileName.empty()) {
    ShowInformation(VX_TEXT_IMPORT_NO_NAME);
    return;
  }
  const std::string path = (std::filesystem::path(aFolder) / aFileName).string();
  print_green("Filename is " + path, "IMPORT");
  // The folder is kept as soon as a file name was given, so the next import starts there even if
  // this file turns out to be unusable.
  mMidiImportFolder.SetMidiImportFolder(aFolder);
  std::error_code error;
  // The error code overload reports a failed look-up as false instead of throwing; a folder or a
  // missing file ends in the same message.
  if (!std::filesystem::is_regular_file(path, error)) {
    ShowBox(VX_MESSAGE_WARNING, VX_TEXT_IMPORT_NO_FILE);
    return;
  }
  VxMidiReader reader;
  if (reader.OpenFile(path) != 0) {
    ShowBox(VX_MESSAGE_FAILURE, VX_TEXT_IMPORT_UNREADABLE);
    return;
  }
  const VxJson overview = reader.GetOverview();
  const std::int64_t tracks = IntegerOf(overview, "tracks");
  const std::int64_t channels = IntegerOf(overview, "channels");
  print_("MIDI File has " + std::to_string(tracks) + " tracks and " + std::to_string(channels) + " channels", "IMPORT");
  // One track with one channel is required. A file with 2 tracks is refused, and so is an overview
  // without these counts, since they then read as 0.
  if (tracks != 1 || channels != 1) {
    ShowBox(VX_MESSAGE_WARNING, VX_TEXT_IMPORT_SHAPE);
    return;
  }
  const VxJson trackList = reader.ListTracks();
  // The track's number is read from the list, not assumed; 0 is used only when the list is empty
  // or not an array.
  const std::int64_t track = trackList.is_array() && !trackList.empty() ? IntegerOf(trackList[0], "number") : 0;
  const std::optional<std::vector<int>> trackChannels = reader.GetTrackChannels(track);
  if (!trackChannels || trackChannels->empty()) {
    ShowBox(VX_MESSAGE_WARNING, VX_TEXT_IMPORT_SHAPE);
    return;
  }
  ImportMidiTrack(reader, static_cast<int>(track), trackChannels->front());
}

void VxPhrasePage::ImportMidiTrack(const VxMidiReader& aFile, int aTrack, int aChannel) {
  // The target is asked for again, since the view may have changed while the dialog was open.
  const std::shared_ptr<VxPhrase> phrase = ShownPhrase();
  ReportIfFalse(VX_SITE_IMPORT_TARGET, phrase != nullptr);
  if (!phrase) return;
  // The file's notes go into a scratch phrase first: a failed reading leaves the phrase as it was.
  VxPhrase scratch;
  const auto result = aFile.ImportNotes(scratch, aTrack, aChannel);
  // The reading can fail in two ways: no result at all, or a result whose code is not 0.
  if (!result || result->first != 0) {
    ShowBox(VX_MESSAGE_FAILURE, VX_TEXT_IMPORT_FAILED);
    return;
  }
  // The new origin takes the phrase out of the composition service's reach, so the buttons are
  // updated next and the three replace buttons go off.
  mEdits.ReplacePhraseNotes(phrase, scratch, VX_PHRASE_ORIGIN_MIDI_IMPORT);
  UpdateActionButtons();
  mCore.PostStatusMessage(std::string(VX_TEXT_IMPORT_DONE));
}

// ---------------------------------------------------------------------------------------------------
// Keyboard

void VxPhrasePage::OnKeyPress(int aKey, int aScanCode, int aModifiers) {
  // Notes are edited only on the phrase page, but Ctrl and Shift are followed on all pages, so
  // their state is known when the user comes back to this one.
  const bool onPage = IsPhrasePageShown();
  const bool keypad = (aModifiers & kKeypadModifier) != 0;
  if (onPage) {
    // Besides the keypad, only the key at one physical place counts, by its scan code. A plus
    // typed with another key does not change the velocity.
    const bool plus = aKey == kKeyPlus && (keypad || aScanCode == VX_SCAN_KEY_RIGHT_OF_P);
    const bool minus = aKey == kKeyMinus && (keypad || aScanCode == VX_SCAN_KEY_LEFT_OF_RIGHT_SHIFT);
    // With Shift held a step is 10, otherwise 1. Popups need no test here, as the velocity and
    // pitch edits refuse on their own while one is open.
    if (plus) StepSelectedNoteVelocity(mShiftHeld ? 10 : 1);
    if (minus) StepSelectedNoteVelocity(mShiftHeld ? -10 : -1);
    // The delete keys stay off while a popup is open: they belong to its text fields then.
    if ((aKey == kKeyDelete || aKey == kKeyBackspace) && !mCore.IsPopupOpen()) DeleteSelectedNote();
    // With Ctrl held the note moves by 12 semitones, an octave; otherwise by one.
    if (aKey == kKeyUp) StepSelectedNotePitch(mCtrlHeld ? 12 : 1);
    if (aKey == kKeyDown) StepSelectedNotePitch(mCtrlHeld ? -12 : -1);
  }
  if (aKey == kKeyControl) mCtrlHeld = true;
  if (aKey == kKeyShift) mShiftHeld = true;
}

// Releases are followed on every page as well; the flags set in OnKeyPress are cleared only here.
void VxPhrasePage::OnKeyRelease(int aKey, int, int) {
  if (aKey == kKeyControl) mCtrlHeld = false;
  if (aKey == kKeyShift) mShiftHeld = false;
}

// ---------------------------------------------------------------------------------------------------
// MIDI input and recording

bool VxPhrasePage::OnMidiInput(VxMidiInputEvent& aEvent) {
  // Input may arrive on another thread than the user interface, so the context is read with the
  // call made for that, and no widget is asked for anything in this method.
  const int context = mCore.CurrentContextFromAnyThread();
  if (context == VX_UI_CONTEXT_TRACK_SETTINGS) {
    // While track settings are open, the keys sound on the preview channel, whatever channel the
    // device sent.
    aEvent.mChannel = VX_MIDI_PREVIEW_CHANNEL;
    return true;
  }
  if (context != VX_UI_CONTEXT_RECORDING) return false;
  // The pointer stored by Roll() is used, not Roll() itself, which would go through the widget
  // host.
  VxPianoRollModel* roll = mRecordingRoll.load();
  if (!roll) return false;
  VxLiveMidiMessage message{aEvent.mType, aEvent.mKey, aEvent.mValue, aEvent.mChannel};
  roll->RecordMidiMessage(mPlaybackPort.GetPlayPosition(), message);
  // The channel is read back from the message after recording, so the event goes on with the
  // channel the roll left in it.
  aEvent.mChannel = static_cast<int>(message.channel);
  return true;
}

void VxPhrasePage::LengthenHeldNotes() {
  // Notes whose keys are still down are stretched to the current play position, the same clock
  // that OnMidiInput uses to place them. It needs repeated calls during a recording for the notes
  // to grow.
  if (VxPianoRollModel* roll = Roll()) roll->GrowHeldNotes(mPlaybackPort.GetPlayPosition());
}

// The recording context must be the current one, since the first step pops a context without
// looking at it; ShowInNoteView tests this before the call.
void VxPhrasePage::FinishRecording() {
  mCore.PopContext();
  VxPianoRollModel* roll = Roll();
  if (roll) roll->SetCountIn(-1);
  // The phrase is taken from the view, so this must run while the recorded phrase is still shown.
  // That is why ShowInNoteView finishes a recording before it puts in the next item.
  mEdits.FinishRecordedPhrase(ShownPhrase());
  if (IsShowingSomething()) UpdateActionButtons();
  mCore.PostStatusMessage(std::string(VX_TEXT_RECORDING_DONE));
}

void VxPhrasePage::RegisterActions(VxActionRegistry& aActions) {
  RegisterPageActions<VxPhrasePage>(
      aActions, *this,
      {
          {VX_ACTION_OPEN_MIDI_IMPORT_DIALOG, &VxPhrasePage::OpenMidiImportDialog},
          {VX_ACTION_EDIT_VARIATION_PARAMETERS, &VxPhrasePage::EditVariationParameters},
          {VX_ACTION_RESET_TO_ORIGINAL, &VxPhrasePage::ResetToOriginal},
          {VX_ACTION_OCTAVE_DOWN, &VxPhrasePage::OctaveDown},
          {VX_ACTION_OCTAVE_UP, &VxPhrasePage::OctaveUp},
          {VX_ACTION_REPLACE_NOTES_FROM_FIRST_SOURCE, &VxPhrasePage::ReplaceNotesFromFirstSource},
          {VX_ACTION_REPLACE_NOTES_FROM_SECOND_SOURCE, &VxPhrasePage::ReplaceNotesFromSecondSource},
          {VX_ACTION_REPLACE_NOTES_FROM_BOTH_SOURCES, &VxPhrasePage::ReplaceNotesFromBothSources},
      });
  // The menus open under the button that was pressed.
  const std::tuple<std::string_view, void (VxPhrasePage::*)(std::string_view), std::string_view> menus[] = {
      {VX_ACTION_OPEN_TRACK_MENU, &VxPhrasePage::OpenTrackMenu, VX_WIDGET_TRACK_MENU_BUTTON},
      {VX_ACTION_OPEN_PHRASE_MENU, &VxPhrasePage::OpenPhraseMenu, VX_WIDGET_PHRASE_MENU_BUTTON},
      {VX_ACTION_OPEN_VERSION_MENU, &VxPhrasePage::OpenVersionMenu, VX_WIDGET_VERSION_MENU_BUTTON},
      {VX_ACTION_OPEN_OPERATION_MENU, &VxPhrasePage::OpenOperationMenu, VX_WIDGET_NEW_VARIATION_BUTTON},
  };
  for (const auto& [action, handler, button] : menus) {
    // Handler and button are copied into the action, because the table is local and gone by the
    // time a button is pressed. The page is captured by pointer and must outlive the registered
    // actions.
    aActions.RegisterAction(action, [this, handler = handler, button = button] { (this->*handler)(button); });
  }
}
