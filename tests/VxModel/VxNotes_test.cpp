// Notes, note-on/off records, note-list operations, phrase statistics and note edits.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <vector>

#include "VxLog.h"
#include "VxModelTestKit.h"
#include "VxPitchRun.h"

namespace {

struct NoteValues {
  std::int64_t pitch, tick, length, velocity;
};

std::vector<std::int64_t> Pitches(const VxNoteList& aNotes) {
  std::vector<std::int64_t> out;
  for (const auto& n : aNotes) out.push_back(n->GetPitch());
  return out;
}

// Records as (kind, tick, pitch, velocity).
std::vector<std::vector<std::int64_t>> Records(const VxRecordList& aRecords) {
  std::vector<std::vector<std::int64_t>> out;
  for (const auto& r : aRecords) out.push_back({r.GetEventKind(), r.GetTick(), r.GetPitch(), r.GetVelocity()});
  return out;
}

// Collects the site codes that failed consistency checks report while it lives.
class AssertCapture {
 public:
  AssertCapture() {
    SetMessageCallback([this](const std::string&, const std::string& aText, std::int64_t aCode, const std::string&,
                              const std::string&, std::int64_t) {
      if (aText == "ASSERT failed!") mCodes.push_back(aCode);
    });
  }
  // Clears the callback and does not put an earlier one back, so captures cannot be nested: once
  // an inner one ends, the outer one hears nothing more.
  ~AssertCapture() { SetMessageCallback(nullptr); }
  std::vector<std::int64_t> mCodes;
};

// Builds through AddNote and not by pushing onto the list, because AddNote is what keeps the
// measure length and the pitch and length statistics in step with the notes.
std::shared_ptr<VxPhrase> PhraseOf(std::initializer_list<NoteValues> aNotes) {
  auto phrase = std::make_shared<VxPhrase>();
  for (const auto& n : aNotes) phrase->AddNote(n.pitch, n.tick, n.length, n.velocity);
  return phrase;
}

// Four plain integers can be swapped without a compile error, so each argument gets a different
// value. After a setter the other value is read too, to show that it did not move.
TEST(Notes, ConstructorArgumentOrderAndMisnamedSetters) {
  const VxPitchEvent blank;
  EXPECT_EQ(blank.GetEventKind(), VX_EVENT_NOTE);
  EXPECT_EQ(blank.GetTick(), 0);
  EXPECT_EQ(blank.GetLength(), 0);
  EXPECT_EQ(blank.GetPitch(), 0);
  EXPECT_EQ(blank.GetVelocity(), 0);

  VxPitchEvent note(60, 480, 240, 100);  // pitch, tick, length, velocity
  EXPECT_EQ(note.GetPitch(), 60);
  EXPECT_EQ(note.GetTick(), 480);
  EXPECT_EQ(note.GetLength(), 240);
  EXPECT_EQ(note.GetVelocity(), 100);
  note.SetPitch(64);  // the pitch
  EXPECT_EQ(note.GetPitch(), 64);
  EXPECT_EQ(note.GetVelocity(), 100);
  note.SetVelocity(90);  // the velocity
  EXPECT_EQ(note.GetVelocity(), 90);
  EXPECT_EQ(note.GetPitch(), 64);
  note.SetLength(999);
  EXPECT_EQ(note.GetLength(), 999);
}

TEST(Notes, ValuesStayInTheirRanges) {
  VxPitchEvent note(200, -5, -1, -3);
  EXPECT_EQ(note.GetPitch(), 127);
  EXPECT_EQ(note.GetTick(), 0);
  EXPECT_EQ(note.GetLength(), 0);
  EXPECT_EQ(note.GetVelocity(), 0);
  note.SetLength(VX_NOTE_TICK_LIMIT + 1);
  EXPECT_EQ(note.GetLength(), VX_NOTE_TICK_LIMIT);
  note.SetPitch(-1);
  EXPECT_EQ(note.GetPitch(), 0);
}

// A record takes the tick as its first argument where a note takes the pitch. Both are integers,
// so a swap of 1480 and 60 would compile.
TEST(Records, TickComesFirst) {
  const VxNoteOnRecord on(1480, 60, 100);
  EXPECT_EQ(on.GetEventKind(), VX_RECORD_NOTE_ON);
  EXPECT_EQ(on.GetTick(), 1480);
  EXPECT_EQ(on.GetPitch(), 60);
  EXPECT_EQ(on.GetVelocity(), 100);
  const VxNoteOffRecord off(1720, 60);
  EXPECT_EQ(off.GetEventKind(), VX_RECORD_NOTE_OFF);
  EXPECT_EQ(off.GetTick(), 1720);
  EXPECT_EQ(off.GetPitch(), 60);
}

// Every note-list holder renders alike: note-on then note-off per note, after what the list holds.
TEST(Records, EveryHolderRendersNotesInListOrder) {
  auto phrase = std::make_shared<VxPhrase>();
  auto passage = std::make_shared<VxPassage>();
  auto run = std::make_shared<VxPitchRun>(0);
  const std::vector<std::pair<const char*, VxNoteSource*>> holders = {
      {"phrase", phrase.get()}, {"passage", passage.get()}, {"run", run.get()}};
  phrase->AddNote(60, 0, 1000, 100);
  phrase->AddNote(64, 500, 0, 90);
  passage->AddNote(60, 0, 1000, 100);
  passage->AddNote(64, 500, 0, 90);
  run->AddNote(60, 0, 1000, 100);
  run->AddNote(64, 500, 0, 90);
  for (const auto& [name, holder] : holders) {
    SCOPED_TRACE(name);
    VxRecordList records{VxNoteOffRecord(5, 1)};
    // The offset is added to each tick: the first note runs from 8000 to 9000, the second sits at
    // 8000 + 500 = 8500. Output follows the notes and not the time, so 9000 stands before 8500 and
    // a caller that needs time order has to sort.
    holder->AppendNoteRecords(records, 8000);
    const std::vector<std::vector<std::int64_t>> expected = {
        {2, 5, 1, 0}, {1, 8000, 60, 100}, {2, 9000, 60, 0}, {1, 8500, 64, 90}, {2, 8500, 64, 0}};
    EXPECT_EQ(Records(records), expected);
    VxRecordList none;
    holder->ClearNotes();
    holder->AppendNoteRecords(none, 0);
    EXPECT_TRUE(none.empty());
  }
}

// Two notes of one pitch back to back, offset 1000, give on 1000, off 2000, on 2000, off 3000. The
// off must stay before the on at 2000, or the second note would be cut the moment it starts.
TEST(Records, NoteOffBeforeNoteOnAtEqualTicksAfterStableSort) {
  auto passage = std::make_shared<VxPassage>();
  passage->AddNote(60, 0, 1000, 100);
  passage->AddNote(60, 1000, 1000, 100);
  VxRecordList records;
  passage->AppendNoteRecords(records, 1000);
  // The comparison looks at ticks alone, so equal ticks keep the order in which they were
  // appended. std::sort does not promise that.
  std::stable_sort(records.begin(), records.end(),
                   [](const VxPitchMarks& a, const VxPitchMarks& b) { return a.GetTick() < b.GetTick(); });
  ASSERT_EQ(records.size(), 4u);
  EXPECT_EQ(records[1].GetTick(), 2000);
  EXPECT_EQ(records[1].GetEventKind(), VX_RECORD_NOTE_OFF);
  EXPECT_EQ(records[2].GetTick(), 2000);
  EXPECT_EQ(records[2].GetEventKind(), VX_RECORD_NOTE_ON);
}

TEST(Records, OffsetOutOfRangeAppendsNothing) {
  auto run = std::make_shared<VxPitchRun>(0);
  run->AddNote(60, 0, 1, 1);
  VxRecordList records;
  // The note ends at tick 1, and INT64_MAX + 1 does not fit in 64 bits. The throw leaves no
  // note-on behind without its note-off.
  EXPECT_THROW(run->AppendNoteRecords(records, INT64_MAX), std::out_of_range);
  EXPECT_TRUE(records.empty());
}

TEST(NoteLists, LengthInMeasuresFromNoteEnds) {
  struct Case {
    std::int64_t tick, length, measures;
  };
  // A measure is 4000 ticks, and an end may run up to 40 ticks past a bar line without opening
  // another measure: 4040 gives (4040 - 40 + 3999) / 4000 = 1, while 4041 gives 8000 / 4000 = 2.
  // An end of 1 still counts as one measure, though the division alone would give 0.
  const Case cases[] = {
      {0, 0, 0},       {0, 1, 1},
      {0, 4000, 1},    {0, 4040, 1},
      {0, 4041, 2},    {0, 8040, 2},
      {0, 8041, 3},    {4000, 40, 1},
      {4000, 41, 2},   {8000, 4000, 3},
      {300000, 1, 75}, {VX_NOTE_TICK_LIMIT, VX_NOTE_TICK_LIMIT, (2 * VX_NOTE_TICK_LIMIT - 40 + 3999) / 4000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.tick << "+" << c.length);
    EXPECT_EQ(VxNoteMeasures(c.tick, c.length), c.measures);
    VxPhrase phrase;
    phrase.AddNote(60, c.tick, c.length, 100);
    EXPECT_EQ(phrase.GetLengthInMeasures(), c.measures);
    VxPassage passage;
    passage.AddNote(60, c.tick, c.length, 100);
    EXPECT_EQ(passage.GetLengthInMeasures(), c.measures);
  }
}

TEST(NoteLists, PhraseStatisticsFollowAddedNotes) {
  struct Case {
    const char* name;
    std::vector<NoteValues> notes;
    std::int64_t measures, minNote, maxNote, minLength, maxLength;
  };
  // With no notes the pitch range is inside out, lowest 127 and highest 0, so that the first note
  // replaces both ends. Readers have to allow for that.
  const Case cases[] = {
      {"none", {}, 0, 127, 0, 64000, 0},
      {"one note sets both ends", {{60, 0, 4000, 100}}, 1, 60, 60, 4000, 4000},
      {"two notes", {{60, 0, 500, 100}, {72, 500, 250, 100}}, 1, 60, 72, 250, 500},
      {"short after long keeps the length", {{50, 0, 9000, 1}, {80, 0, 10, 1}}, 3, 50, 80, 10, 9000},
      {"length 0 note", {{60, 0, 0, 100}}, 0, 60, 60, 0, 0},
      // The shortest length only ever goes down from its start value 64000.
      {"longer than the start value of the shortest", {{40, 0, 70000, 1}}, 18, 40, 40, 64000, 70000},
      {"out-of-range values are held at the limits", {{200, 0, 10, -5}}, 1, 127, 127, 10, 10},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    VxPhrase phrase;
    for (const auto& n : c.notes) {
      const auto note = phrase.AddNote(n.pitch, n.tick, n.length, n.velocity);
      EXPECT_EQ(note, phrase.GetNotes()->back());
    }
    EXPECT_EQ(phrase.GetLengthInMeasures(), c.measures);
    const VxJson expected = {
        {"min_note", c.minNote}, {"max_note", c.maxNote}, {"min_length", c.minLength}, {"max_length", c.maxLength}};
    EXPECT_EQ(JsonSavedText(phrase.GetNoteStats()), JsonSavedText(expected));
  }
}

TEST(NoteLists, FlattenGivesANewListAndResets) {
  auto phrase = PhraseOf({{60, 0, 500, 100}, {72, 500, 250, 100}});
  // Holds the old list past the reset. ClearNotes gives the phrase a new list and leaves this one
  // with its two notes; if it emptied the list in place, the rebuild below would find nothing to
  // copy.
  const auto before = phrase->GetNotes();
  phrase->ClearNotes();
  EXPECT_EQ(before->size(), 2u);
  EXPECT_TRUE(phrase->GetNotes()->empty());
  EXPECT_EQ(phrase->GetLengthInMeasures(), 0);
  EXPECT_EQ(JsonSavedText(phrase->GetNoteStats()),
            R"({"min_note": 127, "max_note": 0, "min_length": 64000, "max_length": 0})");
  // The composer's rebuild: walk the old list while adding to the phrase.
  for (const auto& n : *before) phrase->AddNote(n->GetPitch() + 1, n->GetTick(), n->GetLength(), 1);
  EXPECT_EQ(Pitches(*phrase->GetNotes()), (std::vector<std::int64_t>{61, 73}));

  VxPassage passage;
  passage.AddNote(60, 0, 9000, 1);
  const auto passageNotes = passage.GetNotes();
  passage.ClearNotes();
  EXPECT_EQ(passageNotes->size(), 1u);
  EXPECT_EQ(passage.GetLengthInMeasures(), 0);
}

TEST(NoteLists, PassageAndRunClampPitchAndVelocity) {
  VxPassage passage;
  passage.AddNote(200, 0, 10, -5);
  VxPitchRun run(1);
  run.AddNote(-3, 0, 10, 300);
  EXPECT_EQ(passage.GetNotes()->at(0)->GetPitch(), 127);
  EXPECT_EQ(passage.GetNotes()->at(0)->GetVelocity(), 0);
  EXPECT_EQ(run.GetNotes()->at(0)->GetPitch(), 0);
  EXPECT_EQ(run.GetNotes()->at(0)->GetVelocity(), 127);
}

// Our choice: a note holds its values in range from the moment it is made, in a library phrase as
// everywhere else (pitch and velocity 0..127, tick and length 0..VX_NOTE_TICK_LIMIT), so that every note
// fits the note's storage and a MIDI file, rather than storing a phrase's values unchanged.
TEST(NoteLists, APhraseHoldsTheValuesOfItsNotesInRangeAsEveryNoteDoes) {
  const auto phrase = PhraseOf({{200, -5, VX_NOTE_TICK_LIMIT + 1, -3}, {-1, VX_NOTE_TICK_LIMIT + 7, -9, 300}});
  const VxNoteList& notes = *phrase->GetNotes();
  ASSERT_EQ(notes.size(), 2u);
  EXPECT_EQ(notes[0]->GetPitch(), 127);
  EXPECT_EQ(notes[0]->GetTick(), 0);
  EXPECT_EQ(notes[0]->GetLength(), VX_NOTE_TICK_LIMIT);
  EXPECT_EQ(notes[0]->GetVelocity(), 0);
  EXPECT_EQ(notes[1]->GetPitch(), 0);
  EXPECT_EQ(notes[1]->GetTick(), VX_NOTE_TICK_LIMIT);
  EXPECT_EQ(notes[1]->GetLength(), 0);
  EXPECT_EQ(notes[1]->GetVelocity(), 127);
}

TEST(NoteLists, RemoveFirstMatchingNote) {
  auto phrase = PhraseOf({{60, 0, 500, 100}, {60, 0, 500, 50}, {62, 0, 500, 100}});
  // A note is matched by tick, pitch and length; velocity is no part of the match. The first two
  // notes both fit, and the earlier one goes first, leaving the one with velocity 50.
  const VxJson match = {{"tick", 0}, {"note", 60}, {"length", 500}};
  EXPECT_TRUE(phrase->RemoveNote(match));
  ASSERT_EQ(phrase->GetNotes()->size(), 2u);
  EXPECT_EQ(phrase->GetNotes()->at(0)->GetVelocity(), 50);
  EXPECT_TRUE(phrase->RemoveNote(match));
  EXPECT_FALSE(phrase->RemoveNote(match));
  EXPECT_EQ(phrase->GetLengthInMeasures(), 1);  // the length stays
  // Entries are read only when a note's test needs them.
  const VxJson noLength = {{"tick", 0}, {"note", 60}};
  // The remaining note already fails on its pitch, 62 against 60, so the absent length is never
  // looked up.
  EXPECT_FALSE(phrase->RemoveNote(noLength));
  EXPECT_FALSE(VxPhrase().RemoveNote(VxJson::object()));
  // This note agrees in tick and pitch, which makes the length the deciding entry; now its absence
  // throws, and the error names the key.
  phrase->AddNote(60, 0, 1, 1);
  try {
    phrase->RemoveNote(noLength);
    FAIL() << "a needed entry is missing";
  } catch (const VxLoadError& e) {
    EXPECT_EQ(e.key(), "length");
  }
  EXPECT_EQ(phrase->GetNotes()->size(), 2u);
}

// The answer is the new pitch, -1 when the pitch does not change, or -2 for an index outside the
// list. Pitch 0 is a real result, as 5 - 12 held at 0 shows, so callers must test for a negative
// answer and not for zero. Only a changed pitch marks the phrase as edited.
TEST(NoteEdits, ChangeSignalWireMovesOnePitch) {
  struct Case {
    const char* name;
    std::int64_t pitch, index, step;
    std::optional<std::int64_t> result;
    std::int64_t pitchAfter;
    bool edited;
  };
  const Case cases[] = {
      {"up an octave", 60, 0, 12, 72, 72, true},         {"clamped at the top", 60, 0, 100, 127, 127, true},
      {"already at the top", 127, 0, 1, -1, 127, false}, {"down to zero is a change", 5, 0, -12, 0, 0, true},
      {"a step of 0", 60, 0, 0, -1, 60, false},          {"a huge step saturates", 60, 0, INT64_MAX, 127, 127, true},
      {"index past the end", 60, 1, 1, -2, 60, false},   {"negative index", 60, -1, 1, -2, 60, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    AssertCapture asserts;
    auto phrase = PhraseOf({{c.pitch, 0, 100, 100}});
    EXPECT_EQ(phrase->ShiftNotePitch({{"index", c.index}}, c.step), c.result);
    EXPECT_EQ(phrase->GetNotes()->at(0)->GetPitch(), c.pitchAfter);
    EXPECT_EQ(phrase->IsEdited(), c.edited);
    const std::vector<std::int64_t> expectedCodes =
        c.result == -2 ? std::vector<std::int64_t>{VX_SITE_PHRASE_NOTE_INDEX} : std::vector<std::int64_t>{};
    EXPECT_EQ(asserts.mCodes, expectedCodes);
  }
  // A missing index entry is a load error and not the -2 of an index out of range.
  EXPECT_THROW(PhraseOf({{60, 0, 1, 1}})->ShiftNotePitch(VxJson::object(), 1), VxLoadError);
}

// The answers follow the pitch change: new velocity, -1 for no change, -2 for no matching note. 5
// - 10 is held at 0 and still counts as an edit.
TEST(NoteEdits, SlowSpeedChangesTheFirstMatchingVelocity) {
  struct Case {
    const char* name;
    std::int64_t velocity;
    VxJson side;
    std::int64_t step, result, velocityAfter;
  };
  const VxJson match = {{"tick", 100}, {"note", 60}, {"length", 200}};
  const Case cases[] = {
      {"down to zero", 5, match, -10, 0, 0},
      {"up", 100, match, 10, 110, 110},
      {"at the top", 127, match, 1, -1, 127},
      {"no matching note", 100, {{"tick", 100}, {"note", 61}, {"length", 200}}, 1, -2, 100},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The second note has the same tick, pitch and length, so its unchanged velocity shows that
    // the search stops at the first match.
    auto phrase = PhraseOf({{60, 100, 200, c.velocity}, {60, 100, 200, 1}});
    EXPECT_EQ(phrase->ChangeNoteVelocity(c.side, c.step), c.result);
    EXPECT_EQ(phrase->GetNotes()->at(0)->GetVelocity(), c.velocityAfter);
    EXPECT_EQ(phrase->GetNotes()->at(1)->GetVelocity(), 1);
    EXPECT_EQ(phrase->IsEdited(), c.result >= 0);
  }
  EXPECT_EQ(VxPhrase().ChangeNoteVelocity(match, 1), -2);
}

TEST(NoteEdits, WholePhraseShifts) {
  struct Case {
    const char* name;
    std::vector<std::int64_t> pitches;
    std::function<void(VxPhrase&)> edit;
    std::vector<std::int64_t> after;
  };
  const auto normalize = [](std::int64_t aMid) { return [aMid](VxPhrase& p) { p.CentrePitches(aMid); }; };
  const auto fit = [](std::int64_t aLow, std::int64_t aHigh) {
    return [aLow, aHigh](VxPhrase& p) { p.TransposeInRange(aLow, aHigh); };
  };
  // CentrePitches adds the target less the middle of the lowest and highest pitch, rounded down:
  // 48 and 55 give 51, so 60 - 51 = 9 is added. TransposeInRange moves a phrase that sticks out
  // just far enough to fit: 40 and 50 go up 8 for a low of 48. A phrase wider than the range is
  // lined up by its middle and still sticks out: 20 and 90 give 55 against 60, so 5 is added.
  const Case cases[] = {
      {"normalize 48 52 55", {48, 52, 55}, normalize(60), {57, 61, 64}},
      {"normalize 10 120", {10, 120}, normalize(60), {5, 115}},
      {"normalize clamps the top", {20, 120}, normalize(100), {50, 127}},
      {"normalize huge target", {20, 120}, normalize(INT64_MAX), {127, 127}},
      {"fits already", {60, 64}, fit(48, 72), {60, 64}},
      {"below the range", {40, 50}, fit(48, 72), {48, 58}},
      {"above the range", {70, 80}, fit(48, 72), {62, 72}},
      {"wider, equal middles", {30, 90}, fit(48, 72), {30, 90}},
      {"wider, truncated middle", {31, 90}, fit(48, 72), {31, 90}},
      {"wider, centred", {20, 90}, fit(48, 72), {25, 95}},
      {"span equal to the range fits", {48, 72}, fit(48, 72), {48, 72}},
      {"extreme range bounds", {60}, fit(INT64_MIN, INT64_MAX), {60}},
      {"no notes", {}, fit(48, 72), {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    VxPhrase phrase;
    for (const auto p : c.pitches) phrase.AddNote(p, 0, 100, 100);
    c.edit(phrase);
    EXPECT_EQ(Pitches(*phrase.GetNotes()), c.after);
    // Unlike the changes to a single note, moving the whole phrase does not mark it as edited.
    EXPECT_FALSE(phrase.IsEdited());
  }
}

TEST(Phrase, NewPhraseAndFlags) {
  auto phrase = std::make_shared<VxPhrase>();
  EXPECT_EQ(phrase->GetFirstPackSource(), VxPackSource(-1, -1));
  EXPECT_EQ(phrase->GetSecondPackSource(), VxPackSource(-1, -1));
  EXPECT_EQ(phrase->GetOrigin(), VX_PHRASE_ORIGIN_PACK);
  EXPECT_EQ(phrase->GetLengthInMeasures(), 0);
  // Set first so that SetReplaced has something to clear: a phrase just marked as replaced counts
  // as unedited.
  phrase->SetEdited(true);
  phrase->SetReplaced(true);
  EXPECT_TRUE(phrase->IsReplaced());
  EXPECT_FALSE(phrase->IsEdited());
  // The source of a new phrase is the phrase itself and not a copy, so a name set through it shows
  // here.
  phrase->GetSourcePhrase()->SetName("via clone");
  EXPECT_EQ(phrase->GetName(), "via clone");
  EXPECT_EQ(phrase->GetSourcePhrase(), phrase);
}

TEST(Phrase, CopyOfTheSearchCriteria) {
  VxPhrase phrase;
  EXPECT_EQ(phrase.CopyCriteria(), VxJson::object());
  phrase.SetCriteria({{"genre", {5, 7}}, {"tempo", VxJson::array()}});
  VxJson copy = phrase.CopyCriteria();
  EXPECT_EQ(JsonSavedText(copy), R"({"genre": [5, 7], "tempo": []})");
  copy["genre"].push_back(9);
  EXPECT_EQ(JsonSavedText(phrase.GetCriteria()), R"({"genre": [5, 7], "tempo": []})");
  // GetCriteria hands out the live object, so a value can get in without passing SetCriteria.
  // CopyCriteria does its own check and throws on an entry that is not a list.
  phrase.GetCriteria()["bad"] = 3;
  EXPECT_THROW(phrase.CopyCriteria(), std::invalid_argument);
  EXPECT_THROW(phrase.SetCriteria(VxJson::array()), std::invalid_argument);
}

TEST(Passage, NotesAndVariationReset) {
  struct Case {
    std::int64_t noteLength;  // 0 = no note
    bool flatten;             // notes but length 0
    bool carries;
  };
  // Having notes in the list is not enough: HasNotes also wants a length above 0, so the third
  // case, one note and length 0, answers false.
  const Case cases[] = {{0, false, false}, {100, false, true}, {100, true, false}};
  for (const auto& c : cases) {
    VxPassage passage;
    if (c.noteLength > 0) passage.AddNote(60, 0, c.noteLength, 100);
    if (c.flatten) {
      const auto notes = passage.GetNotes();
      passage.ClearNotes();
      // Pushing straight onto the list goes round AddNote, which is what would have raised the
      // length, so it stays at 0.
      passage.GetNotes()->push_back(notes->at(0));
    }
    EXPECT_EQ(passage.HasNotes(), c.carries);
  }
  VxPassage derived(1, 2, 3, 4, 2);
  derived.SetParameters({{"Type", 1}, {"Octaves", 1}});
  derived.AddNote(60, 0, 100, 100);
  // Sets the source variation to 0 and the parameters to a lone Type of 0, so Octaves goes too.
  // Notes, length and the passage's own variation 4 stay.
  derived.ResetToOriginal();
  EXPECT_EQ(derived.GetSourceVariation(), 0);
  EXPECT_EQ(JsonSavedText(derived.GetParameters()), R"({"Type": 0})");
  EXPECT_EQ(derived.GetNotes()->size(), 1u);
  EXPECT_EQ(derived.GetLengthInMeasures(), 1);
  EXPECT_EQ(derived.GetVariation(), 4);
  EXPECT_THROW(derived.SetParameters(5), std::invalid_argument);
}

TEST(PitchRun, TrackAndSharedList) {
  VxPitchRun run(3);
  EXPECT_EQ(run.GetTrackNumber(), 3);
  EXPECT_TRUE(run.GetNotes()->empty());
  run.AddNote(60, 300000, 1, 1);
  run.SetTrackNumber(5);
  EXPECT_EQ(run.GetTrackNumber(), 5);
  // GetNotes gives the run's own list, so a note pushed onto it belongs to the run from then on.
  run.GetNotes()->push_back(std::make_shared<VxPitchEvent>(62, 0, 1, 1));
  EXPECT_EQ(Pitches(*run.GetNotes()), (std::vector<std::int64_t>{60, 62}));
  EXPECT_EQ(run.GetNotes()->at(0)->GetTick(), 300000);
}

}  // namespace
