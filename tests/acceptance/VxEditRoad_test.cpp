// The edit road through the whole program, offscreen, against the reference server on a free loopback
// port: a catalogue song composed by a click gets a song part inserted, a placed phrase moved right by
// a measure and a song part duplicated on the structure page; on the phrase page a variation gets new
// parameters through its dialog and a note of the original phrase is raised with the Up key; then
// notes are recorded through the main screen's MIDI-input callback while the player plays on ALSA's
// null device. After every step the saved song is exactly the one before with the step's change (shared
// objects written out in full wherever they are used), the project is marked unsaved, and at the end
// every earlier change is still there.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <variant>
#include <vector>

#include <fluidsynth.h>
#include <nlohmann/json.hpp>

#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

#include "VxAcceptanceKit.h"
#include "VxArrangeGrid.h"
#include "VxComposerTestKit.h"
#include "VxDropDownList.h"
#include "VxEditPopups.h"
#include "VxEngineTestKit.h"
#include "VxPhrasePage.h"
#include "VxPianoRoll.h"
#include "VxProjectPage.h"
#include "VxRecordSet.h"
#include "VxScreenCore.h"
#include "VxStructurePage.h"

namespace fs = std::filesystem;
using Json = nlohmann::json;

namespace {

using namespace std::chrono_literals;

constexpr const char* kUser = "edit_walker";
constexpr const char* kPassword = "edit road 17";

// The saved text as one tree: every back-reference {"SID": n} replaced by the object it names, and the
// save numbers ("ID") left out, so that a shared object reads the same wherever it is used.
Json Resolved(const std::string& aSavedText) {
  const Json saved = Json::parse(aSavedText);
  std::vector<const Json*> byNumber;
  const auto collect = [&](const auto& aSelf, const Json& aNode) -> void {
    if (aNode.is_object() && aNode.contains("ID") && aNode["ID"].is_number_integer()) {
      const auto number = aNode["ID"].get<std::size_t>();
      if (byNumber.size() <= number) byNumber.resize(number + 1, nullptr);
      byNumber[number] = &aNode;
    }
    if (aNode.is_structured()) {
      for (const Json& child : aNode) aSelf(aSelf, child);
    }
  };
  collect(collect, saved);
  const auto resolve = [&](const auto& aSelf, const Json& aNode, int aDepth) -> Json {
    if (aDepth > 64) throw std::runtime_error("the saved song refers to itself");
    if (aNode.is_object() && aNode.size() == 1 && aNode.contains("SID")) {
      const auto number = aNode["SID"].get<std::size_t>();
      if (number >= byNumber.size() || !byNumber[number]) throw std::runtime_error("a back-reference to nothing");
      return aSelf(aSelf, *byNumber[number], aDepth + 1);
    }
    if (aNode.is_object()) {
      Json out = Json::object();
      for (auto entry = aNode.begin(); entry != aNode.end(); ++entry) {
        if (entry.key() != "ID") out[entry.key()] = aSelf(aSelf, entry.value(), aDepth + 1);
      }
      return out;
    }
    if (aNode.is_array()) {
      Json out = Json::array();
      for (const Json& value : aNode) out.push_back(aSelf(aSelf, value, aDepth + 1));
      return out;
    }
    return aNode;
  };
  return resolve(resolve, saved, 0);
}

// Every subtree equal to aOld becomes aNew.
void ReplaceEverywhere(Json& aTree, const Json& aOld, const Json& aNew) {
  if (aTree == aOld) {
    aTree = aNew;
    return;
  }
  if (aTree.is_structured()) {
    for (Json& child : aTree) ReplaceEverywhere(child, aOld, aNew);
  }
}

// The song after a step equals the expected one; the time of the last change is the step's own.
void ExpectSong(Json aExpected, const Json& aActual) {
  aExpected["LCT"] = aActual.value("LCT", Json());
  if (aExpected == aActual) return;
  std::string differences = Json::diff(aExpected, aActual).dump();
  if (differences.size() > 3000) differences = differences.substr(0, 3000) + " ...";
  ADD_FAILURE() << "the saved song differs from the expected one: " << differences;
}

// A passage of the expected song that follows its edited source phrase: its notes are derived again
// (taken from the actual song at the same position), the rest stays.
void FollowEditedPhrase(Json& aExpected, const Json& aActual, const Json& aOldPhrase, const Json& aNewPhrase) {
  Json& passages = aExpected["TFR"];
  for (std::size_t i = 0; i < passages.size(); ++i) {
    if (!passages[i].contains("OR1") || passages[i]["OR1"] != aOldPhrase) continue;
    const Json old = passages[i];
    Json followed = old;
    followed["OR1"] = aNewPhrase;
    followed["EE1"] = aActual["TFR"][i]["EE1"];
    ReplaceEverywhere(aExpected, old, followed);
  }
  ReplaceEverywhere(aExpected, aOldPhrase, aNewPhrase);
}

// The notes of a saved note list as (tick, length, pitch, velocity), whatever their order.
std::vector<Json> SortedNotes(const Json& aNotes) {
  std::vector<Json> notes(aNotes.begin(), aNotes.end());
  std::sort(notes.begin(), notes.end(), [](const Json& a, const Json& b) { return a.dump() < b.dump(); });
  return notes;
}

// One MIDI event through the synthesiser's MIDI input, as the MIDI driver hands it over.
void Deliver(VxEngine& aEngine, int aType, int aKey, int aVelocity) {
  fluid_midi_event_t* event = new_fluid_midi_event();
  fluid_midi_event_set_type(event, aType);
  fluid_midi_event_set_channel(event, 0);
  fluid_midi_event_set_key(event, aKey);
  fluid_midi_event_set_velocity(event, aVelocity);
  aEngine.GetPlayer()->HandleMidiInput(event);
  delete_fluid_midi_event(event);
}

// The player plays on ALSA's null device.
void OnNullDevice(VxEngineSettings& aSettings) { aSettings.mAudioDriver = "alsa:null"; }

class EditRoad : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    VxQuietLog();
    sServer = new VxAcceptanceServer(VxEngineLibraryFolder());
    ASSERT_TRUE(sServer->AddMember(kUser, "edit@example.org", kPassword));
  }
  static void TearDownTestSuite() {
    delete sServer;
    sServer = nullptr;
  }
  void SetUp() override { fs::create_directories(fs::path(mData.Path()) / "0.9.1"); }

  // The grid's point in the middle of a measure of a row: row -1 is the part row, row n the row of
  // track number n (widget coordinates; the model's y runs upwards from the lower edge).
  static QPoint GridPoint(VxAcceptanceProgram& aProgram, std::int64_t aMeasure, std::int64_t aRow) {
    auto* grid = aProgram.Widget<VxArrangeGrid>(VX_WIDGET_ARRANGEMENT_GRID);
    const VxArrangeGridModel& model = grid->Model();
    const std::int64_t h = model.RowHeight();
    const std::int64_t top = model.RowAreaTop();
    const std::int64_t modelY = top - h * (aRow + 2) + h / 2;
    return {static_cast<int>(model.PixelsPerMeasure() * aMeasure + model.PixelsPerMeasure() / 2),
            static_cast<int>(grid->height() - 1 - modelY)};
  }
  // The first measure of each slot of the song form.
  static std::vector<std::int64_t> SlotStarts(const VxTune& aSong) {
    std::vector<std::int64_t> starts;
    std::int64_t measure = 0;
    for (const auto& slot : aSong.GetForm()) {
      starts.push_back(measure);
      measure += slot->GetPartModel() ? slot->GetPartModel()->GetLengthInMeasures() : 0;
    }
    return starts;
  }
  // Whether the part of slot aSlot of the song form has measures (one of none takes no room on the grid,
  // and a click cannot hit it).
  static bool HasLength(const VxTune& aSong, std::size_t aSlot) {
    const auto part = aSong.GetForm()[aSlot]->GetPartModel();
    return part && part->GetLengthInMeasures() > 0;
  }
  // Marks the song saved, so that a step shows that it marks it unsaved.
  static void MarkSaved(VxAcceptanceProgram& aProgram) { aProgram.Engine().GetSongForEdit()->SetUnsavedChanges(false); }
  // The song has unsaved changes, and so has the project that holds it since its first edit.
  static bool IsUnsaved(VxAcceptanceProgram& aProgram) {
    return aProgram.Engine().GetCurrentSong()->HasUnsavedChanges() && aProgram.Screen().Project().HasUnsavedChanges();
  }

  static VxAcceptanceServer* sServer;
  VxEngineDataFolder mData;
};

VxAcceptanceServer* EditRoad::sServer = nullptr;

}  // namespace

TEST_F(EditRoad, FormPhrasesNotesAndARecordingAreEditedAndNothingIsUndone) {
  VxAcceptanceProgram program(mData.Path(), sServer->ClientConfig(), OnNullDevice);
  program.Start();
  program.LogIn(kUser, kPassword);
  if (HasFatalFailure()) return;
  program.ShowPage(VX_WIDGET_CATALOGUE_PAGE);
  ASSERT_TRUE(program.SettlesQuietly());
  program.ClickRow(VX_WIDGET_CATALOGUE_SONG_LIST, 0);
  ASSERT_TRUE(program.SettlesQuietly());
  const std::shared_ptr<const VxTune> song = program.Engine().GetCurrentSong();
  ASSERT_NE(song, nullptr);
  ASSERT_NE(program.Engine().GetCurrentAlbum(), nullptr);
  program.ShowPage(VX_WIDGET_STRUCTURE_PAGE);
  ASSERT_TRUE(program.SettlesQuietly());
  auto* grid = program.Widget<VxArrangeGrid>(VX_WIDGET_ARRANGEMENT_GRID);
  ASSERT_NE(grid, nullptr);
  ASSERT_GT(grid->Model().RowHeight(), 0);
  ASSERT_FALSE(song->GetForm().empty());
  const Json composed = Resolved(program.CurrentSongText());
  // The first edit puts the composed song into the project.
  Json before = composed;
  before["SIP"] = true;

  // ---- Structure page: a song part inserted before the first one that has a length (a part of no
  // measures takes no room on the grid), through the insert popup ----
  EXPECT_FALSE(program.Screen().Project().HasUnsavedChanges());
  MarkSaved(program);
  std::size_t clickedSlot = 0;
  while (clickedSlot < song->GetForm().size() && !HasLength(*song, clickedSlot)) ++clickedSlot;
  ASSERT_LT(clickedSlot, song->GetForm().size()) << "no part of the song has a length";
  program.ClickAt(VX_WIDGET_ARRANGEMENT_GRID, GridPoint(program, SlotStarts(*song)[clickedSlot], -1));
  ASSERT_EQ(grid->Model().SelectedSlot(), song->GetForm()[clickedSlot]);
  program.Press(VX_WIDGET_INSERT_PART_BUTTON);
  ASSERT_NE(program.Top(), nullptr);
  auto* sections = program.Top()->findChild<QListView*>("sectionList");
  ASSERT_NE(sections, nullptr);
  ASSERT_GT(sections->model()->rowCount(), 0);
  QTest::mouseClick(sections->viewport(), Qt::LeftButton, {},
                    sections->visualRect(sections->model()->index(0, 0)).center());
  Click(program.Top(), "okButton");
  ASSERT_TRUE(program.SettlesQuietly());
  {
    // The list shows the part names sorted; the first row plays the first part model of that name.
    const Json& parts = before["TSE"];
    std::size_t first = 0;
    for (std::size_t i = 1; i < parts.size(); ++i) {
      if (parts[i]["NN1"].get<std::string>() < parts[first]["NN1"].get<std::string>()) first = i;
    }
    const Json after = Resolved(program.CurrentSongText());
    Json expected = before;
    Json slot = {{"TT1", parts[first]["TT1"]}, {"MM1", parts[first]["MM1"]}, {"SS1", parts[first]}};
    ASSERT_GT(after["TST"].size(), clickedSlot);
    // A new slot has no place of its own yet.
    slot["OO1"] = after["TST"][clickedSlot].value("OO1", Json());
    expected["TST"].insert(expected["TST"].begin() + static_cast<std::ptrdiff_t>(clickedSlot), slot);
    SCOPED_TRACE("insert a song part");
    ExpectSong(expected, after);
    EXPECT_TRUE(IsUnsaved(program));
    before = after;
  }

  // ---- A placed phrase moved right by a measure with the move-right button ----
  // The first placement, in form order, that has room for the move within its part, else the first
  // one with room on its track (its part grows by the measure).
  std::shared_ptr<VxPlacement> moved;
  std::size_t movedPart = 0, movedIndex = 0;
  QPoint movedAt;
  const std::vector<std::int64_t> starts = SlotStarts(*song);
  for (int pass = 0; pass < 2 && !moved; ++pass) {
    for (std::size_t s = 0; s < song->GetForm().size() && !moved; ++s) {
      const auto part = song->GetForm()[s]->GetPartModel();
      if (!part) continue;
      const auto& placements = part->GetPlacements();
      for (std::size_t k = 0; k < placements.size() && !moved; ++k) {
        const auto& passage = placements[k]->GetPassage();
        if (!passage || passage->GetLengthInMeasures() <= 0) continue;
        const std::int64_t from = placements[k]->GetOffset() + 1;
        const std::int64_t to = from + passage->GetLengthInMeasures();
        if (pass == 0 && to > part->GetLengthInMeasures()) continue;
        bool free = true;
        for (const auto& other : placements) {
          if (other == placements[k] || !other->GetPassage() ||
              other->GetPassage()->GetTrackNumber() != passage->GetTrackNumber()) {
            continue;
          }
          const std::int64_t otherFrom = other->GetOffset();
          if (std::max(otherFrom, from) < std::min(otherFrom + other->GetPassage()->GetLengthInMeasures(), to))
            free = false;
        }
        if (!free) continue;
        moved = placements[k];
        movedIndex = k;
        const auto& models = song->GetPartModels();
        movedPart = static_cast<std::size_t>(std::find(models.begin(), models.end(), part) - models.begin());
        movedAt = GridPoint(program, starts[s] + placements[k]->GetOffset(), passage->GetTrackNumber());
      }
    }
  }
  ASSERT_NE(moved, nullptr) << "no placed phrase has room to move right";
  const std::int64_t movedFrom = moved->GetOffset();
  MarkSaved(program);
  program.ClickAt(VX_WIDGET_ARRANGEMENT_GRID, movedAt);
  ASSERT_EQ(grid->Model().SelectedPlacement(), moved);
  program.Press(VX_WIDGET_MOVE_RIGHT_BUTTON);
  ASSERT_TRUE(program.SettlesQuietly());
  {
    const Json after = Resolved(program.CurrentSongText());
    Json expected = before;
    const Json oldPart = before["TSE"][movedPart];
    Json newPart = oldPart;
    newPart["FII"][movedIndex]["OF1"] = oldPart["FII"][movedIndex]["OF1"].get<std::int64_t>() + 1;
    ReplaceEverywhere(expected, oldPart, newPart);
    SCOPED_TRACE("move a placed phrase right");
    ExpectSong(expected, after);
    EXPECT_EQ(moved->GetOffset(), movedFrom + 1);
    EXPECT_TRUE(IsUnsaved(program));
    before = after;
  }

  // ---- The last song part that has a length duplicated with the duplicate button ----
  std::size_t duplicated = song->GetForm().size() - 1;
  while (duplicated > 0 && !HasLength(*song, duplicated)) --duplicated;
  ASSERT_TRUE(HasLength(*song, duplicated));
  MarkSaved(program);
  program.ClickAt(VX_WIDGET_ARRANGEMENT_GRID, GridPoint(program, SlotStarts(*song)[duplicated], -1));
  ASSERT_EQ(grid->Model().SelectedSlot(), song->GetForm()[duplicated]);
  program.Press(VX_WIDGET_DUPLICATE_BUTTON);
  ASSERT_TRUE(program.SettlesQuietly());
  {
    const Json after = Resolved(program.CurrentSongText());
    Json expected = before;
    Json copy = before["TST"][duplicated];
    ASSERT_GT(after["TST"].size(), duplicated + 1);
    copy["OO1"] = after["TST"][duplicated + 1].value("OO1", Json());
    expected["TST"].insert(expected["TST"].begin() + static_cast<std::ptrdiff_t>(duplicated) + 1, copy);
    SCOPED_TRACE("duplicate a song part");
    ExpectSong(expected, after);
    EXPECT_EQ(song->GetForm()[duplicated + 1]->GetPartModel(), song->GetForm()[duplicated]->GetPartModel());
    EXPECT_TRUE(IsUnsaved(program));
    before = after;
  }

  // ---- Phrase page: a variation's parameters through its dialog ----
  // A placed passage with a variation that has parameters; a double click on it opens the phrase page.
  std::shared_ptr<VxPassage> varied;
  QPoint variedAt;
  {
    const std::vector<std::int64_t> starts = SlotStarts(*song);
    for (int pass = 0; pass < 2 && !varied; ++pass) {
      for (std::size_t s = 0; s < song->GetForm().size() && !varied; ++s) {
        const auto part = song->GetForm()[s]->GetPartModel();
        if (!part) continue;
        for (const auto& placement : part->GetPlacements()) {
          const auto& passage = placement->GetPassage();
          if (!passage || !passage->GetSourcePhrase() || passage->GetSourcePhrase()->GetNotes()->empty()) continue;
          const Json parameters = Json::parse(passage->GetParameters().dump());
          const bool withFields = VxVariationPopupFor(parameters.value("Type", 0)) != nullptr;
          if (pass == 0 && !withFields) continue;
          varied = passage;
          variedAt = GridPoint(program, starts[s] + placement->GetOffset(), passage->GetTrackNumber());
          break;
        }
      }
    }
  }
  ASSERT_NE(varied, nullptr) << "no placed passage";
  const auto& passages = song->GetPassages();
  const auto variedIndex =
      static_cast<std::size_t>(std::find(passages.begin(), passages.end(), varied) - passages.begin());
  ASSERT_LT(variedIndex, passages.size());
  MarkSaved(program);
  program.ClickAt(VX_WIDGET_ARRANGEMENT_GRID, variedAt, Qt::LeftButton, true);
  ASSERT_TRUE(program.SettlesQuietly());
  auto* pages = program.Widget<QTabWidget>(VX_WIDGET_MAIN_PAGES);
  ASSERT_EQ(pages->currentWidget(), program.Widget(VX_WIDGET_PHRASE_PAGE));
  auto* roll = program.Widget<VxPianoRoll>(VX_WIDGET_PIANO_ROLL);
  ASSERT_NE(roll, nullptr);
  ASSERT_TRUE(std::holds_alternative<std::shared_ptr<VxPassage>>(roll->Model().ShownItem()));
  ASSERT_EQ(std::get<std::shared_ptr<VxPassage>>(roll->Model().ShownItem()), varied);
  int kind = Json::parse(varied->GetParameters().dump()).value("Type", 0);
  if (VxVariationPopupFor(kind)) {
    program.Press(VX_WIDGET_EDIT_VARIATION_BUTTON);
  } else {
    // No passage has parameters yet: a new Double Voice through the operation menu.
    program.Press(VX_WIDGET_NEW_VARIATION_BUTTON);
    auto* operations = program.Widget<VxDropDownList>(VX_WIDGET_OPERATION_MENU);
    ASSERT_NE(operations, nullptr);
    kind = VX_VARIATION_DOUBLE_VOICE;
    ASSERT_NE(operations->EntryButton(kind - 1), nullptr);
    QTest::mouseClick(operations->EntryButton(kind - 1), Qt::LeftButton);
  }
  const VxVariationPopupKind* popup = VxVariationPopupFor(kind);
  ASSERT_NE(popup, nullptr);
  ASSERT_NE(program.Top(), nullptr);
  Json parameters = {{"Type", kind}};
  for (std::size_t i = 0; i < popup->mFields.size(); ++i) {
    const VxVariationField& field = popup->mFields[i];
    auto* edit = program.Top()->findChild<QLineEdit*>(QString::fromLatin1(field.mField) + "Field");
    ASSERT_NE(edit, nullptr) << field.mField;
    std::int64_t value = edit->text().toLongLong();
    if (i == 0) {
      // The first field changes by one within its bounds.
      value = value + 1 <= field.mMax || field.mMax <= field.mMin ? value + 1 : value - 1;
      if (value == 0 && kind == VX_VARIATION_OCTAVE_CHANGE) value = field.mMax > 1 ? 2 : -1;
      Type(program.Top(), std::string(field.mField) + "Field", QString::number(value));
    }
    parameters[field.mFilledFrom] = value;
  }
  Click(program.Top(), "okButton");
  ASSERT_TRUE(program.SettlesQuietly());
  {
    const Json after = Resolved(program.CurrentSongText());
    Json expected = before;
    const Json oldPassage = before["TFR"][variedIndex];
    Json newPassage = oldPassage;
    newPassage["VI1"] = parameters;
    newPassage["EE1"] = after["TFR"][variedIndex]["EE1"];  // derived again from the new parameters
    ReplaceEverywhere(expected, oldPassage, newPassage);
    SCOPED_TRACE("variation dialog");
    ExpectSong(expected, after);
    EXPECT_TRUE(IsUnsaved(program));
    before = after;
  }
  const VxJson variedParameters = varied->GetParameters();

  // ---- The original phrase through the version menu; a note raised by a semitone with the Up key ----
  const std::shared_ptr<VxPhrase> phrase = varied->GetSourcePhrase();
  program.Press(VX_WIDGET_VERSION_MENU_BUTTON);
  auto* versions = program.Widget<VxDropDownList>(VX_WIDGET_VERSION_MENU);
  ASSERT_NE(versions, nullptr);
  const auto& entries = versions->Entries();
  const auto original = std::find(entries.begin(), entries.end(), std::string(VX_TEXT_ORIGINAL));
  ASSERT_NE(original, entries.end());
  QTest::mouseClick(versions->EntryButton(static_cast<int>(original - entries.begin())), Qt::LeftButton);
  ASSERT_TRUE(program.SettlesQuietly());
  ASSERT_TRUE(std::holds_alternative<std::shared_ptr<VxPhrase>>(roll->Model().ShownItem()));
  ASSERT_EQ(std::get<std::shared_ptr<VxPhrase>>(roll->Model().ShownItem()), phrase);
  // A note in view (the one nearest the middle row) below the top pitch; a click on its bar selects it.
  std::int64_t stepped = -1;
  {
    const auto& notes = *phrase->GetNotes();
    std::int64_t best = -1;
    for (std::size_t i = 0; i < notes.size(); ++i) {
      const std::int64_t y = roll->height() - roll->Model().PitchRow(notes[i]->GetPitch()) - 3;
      if (notes[i]->GetPitch() >= 127 || y < 5 || y > roll->height() - 5) continue;
      const std::int64_t distance = std::abs(y - roll->height() / 2);
      if (stepped < 0 || distance < best) {
        stepped = static_cast<std::int64_t>(i);
        best = distance;
      }
    }
  }
  ASSERT_GE(stepped, 0) << "no note of the phrase is in view";
  const auto note = (*phrase->GetNotes())[static_cast<std::size_t>(stepped)];
  const std::int64_t pitch = note->GetPitch();
  const std::int64_t measures = roll->Model().ShownMeasures();
  const QPoint noteAt(static_cast<int>(roll->Model().TickColumn(note->GetTick() + note->GetLength() / 2, measures)),
                      static_cast<int>(roll->height() - roll->Model().PitchRow(pitch) - 3));
  MarkSaved(program);
  program.ClickAt(VX_WIDGET_PIANO_ROLL, noteAt);
  ASSERT_TRUE(roll->Model().SelectedNote());
  ASSERT_EQ(roll->Model().SelectedNote()->index, stepped);
  roll->setFocus();
  QTest::keyClick(roll, Qt::Key_Up);
  ASSERT_TRUE(program.SettlesQuietly());
  EXPECT_EQ(note->GetPitch(), pitch + 1);
  {
    const Json after = Resolved(program.CurrentSongText());
    Json expected = before;
    const Json oldPhrase = before["TFR"][variedIndex]["OR1"];
    Json newPhrase = oldPhrase;
    newPhrase["EE2"][static_cast<std::size_t>(stepped)]["NN1"] = pitch + 1;
    newPhrase["EVC"] = after["TFR"][variedIndex]["OR1"].value("EVC", Json());
    FollowEditedPhrase(expected, after, oldPhrase, newPhrase);
    SCOPED_TRACE("note pitch step");
    ExpectSong(expected, after);
    EXPECT_TRUE(IsUnsaved(program));
    before = after;
  }

  // ---- Notes recorded into the original phrase through the MIDI-input callback ----
  VxScreenCore& core = program.Core();
  const bool withAudio = program.Engine().GetPlayer()->HasAudioOutput();
  if (withAudio) {
    const std::size_t notesBefore = phrase->GetNotes()->size();
    MarkSaved(program);
    program.Press(VX_WIDGET_RECORD_BUTTON);
    ASSERT_TRUE(program.TickUntil([&] { return core.CurrentContext() == VX_UI_CONTEXT_RECORDING; }, 20s));
    // The player has left the phrase's first tick (no tick of the program runs while it is waited for).
    const auto start = std::chrono::steady_clock::now();
    while (program.Engine().GetPlayPosition() <= 0 && std::chrono::steady_clock::now() - start < 5s) {
      std::this_thread::sleep_for(1ms);
    }
    // The keyboard plays two notes while the phrase plays (events on a thread of their own, as the MIDI
    // driver delivers them; no tick runs meanwhile, so the recording cannot end before them).
    std::thread midi([&] {
      Deliver(program.Engine(), 0x90, 64, 100);
      std::this_thread::sleep_for(10ms);
      Deliver(program.Engine(), 0x80, 64, 0);
      Deliver(program.Engine(), 0x90, 67, 80);
      std::this_thread::sleep_for(10ms);
      Deliver(program.Engine(), 0x90, 67, 0);  // a note-on without velocity ends the note as well
    });
    midi.join();
    // The recording lasts as long as the phrase plays.
    ASSERT_TRUE(program.TickUntil([&] { return core.CurrentContext() == VX_UI_CONTEXT_NONE; }, 60s));
    ASSERT_TRUE(program.SettlesQuietly());
    EXPECT_EQ(phrase->GetNotes()->size(), notesBefore + 2);
    EXPECT_EQ(phrase->GetOrigin(), VX_PHRASE_ORIGIN_RECORDED);
    const Json after = Resolved(program.CurrentSongText());
    const Json oldPhrase = before["TFR"][variedIndex]["OR1"];
    const Json newPhrase = after["TFR"][variedIndex]["OR1"];
    // The phrase keeps its notes and gains the two played ones; nothing else of it changes but its origin.
    std::vector<Json> added = SortedNotes(newPhrase["EE2"]);
    for (const Json& kept : oldPhrase["EE2"]) {
      const auto it = std::find(added.begin(), added.end(), kept);
      ASSERT_NE(it, added.end()) << "a note of the phrase was lost: " << kept.dump();
      added.erase(it);
    }
    ASSERT_EQ(added.size(), 2u);
    std::vector<std::pair<std::int64_t, std::int64_t>> played;
    played.reserve(added.size());
    for (const Json& recorded : added)
      played.emplace_back(recorded["NN1"].get<std::int64_t>(), recorded["VV1"].get<std::int64_t>());
    std::sort(played.begin(), played.end());
    EXPECT_EQ(played, (std::vector<std::pair<std::int64_t, std::int64_t>>{{64, 100}, {67, 80}}));
    Json expectedPhrase = oldPhrase;
    expectedPhrase["EE2"] = newPhrase["EE2"];
    expectedPhrase["OO1"] = VX_PHRASE_ORIGIN_RECORDED;
    EXPECT_EQ(newPhrase, expectedPhrase) << Json::diff(expectedPhrase, newPhrase).dump();
    Json expected = before;
    FollowEditedPhrase(expected, after, oldPhrase, newPhrase);
    SCOPED_TRACE("recording");
    ExpectSong(expected, after);
    EXPECT_TRUE(IsUnsaved(program));
    before = after;
  }

  // ---- Nothing was undone by a later step ----
  ASSERT_EQ(program.Engine().GetCurrentSong(), song);
  EXPECT_EQ(song->GetForm().size(), composed["TST"].size() + 2);
  EXPECT_EQ(moved->GetOffset(), movedFrom + 1);
  EXPECT_EQ(song->GetForm()[duplicated + 1]->GetPartModel(), song->GetForm()[duplicated]->GetPartModel());
  EXPECT_EQ(varied->GetParameters(), variedParameters);
  EXPECT_EQ(note->GetPitch(), pitch + 1);
  EXPECT_EQ(Resolved(program.CurrentSongText()), before);
  if (!withAudio) GTEST_SKIP() << "ALSA's null device is not available: nothing was recorded";
}
