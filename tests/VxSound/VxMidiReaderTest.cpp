// MIDI import: the overview of a file, the tick conversion, the pending-note rules, damaged files, real
// files no one here wrote (checked against midicsv's reading of them) and files of our own writer.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <stdexcept>

#include "VxLog.h"
#include "VxMidiReader.h"
#include "VxSmfFile.h"
#include "VxSoundTestKit.h"
#include "VxLane.h"
#include "VxTune.h"

namespace {

// Tests build it with braces in the order pitch, tick, length, velocity. The defaulted comparison
// lets a whole vector be checked with one EXPECT_EQ.
struct Note {
  std::int64_t mPitch, mTick, mLength, mVelocity;
  bool operator==(const Note&) const = default;
};

// GoogleTest finds this operator when a comparison fails, so a mismatch reads as "(60 @0 +1000
// v90)" and not as raw bytes.
std::ostream& operator<<(std::ostream& aOut, const Note& aNote) {
  return aOut << "(" << aNote.mPitch << " @" << aNote.mTick << " +" << aNote.mLength << " v" << aNote.mVelocity << ")";
}

// Keeps the order in which the phrase holds its notes. The comparisons below depend on that order
// as well as on the values.
std::vector<Note> Notes(const VxPhrase& aPhrase) {
  std::vector<Note> notes;
  for (const auto& n : *aPhrase.GetNotes()) {
    notes.push_back({n->GetPitch(), n->GetTick(), n->GetLength(), n->GetVelocity()});
  }
  return notes;
}

class MidiReaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The writer holds a pointer to this fixture, so TearDown has to take it out again before the
    // fixture is destroyed.
    SetLogConsoleWriter([this](std::string_view aLine) { mLog.emplace_back(aLine); });
  }
  void TearDown() override { ResetLogSeams(); }

  // Writes the file and imports track 0, channel aChannel into a new phrase.
  std::vector<Note> Import(const std::vector<std::uint8_t>& aBytes, int aChannel = 0, std::int64_t* aEvents = nullptr,
                           std::shared_ptr<VxPhrase>* aPhrase = nullptr) {
    // Each call overwrites the same file and uses a new reader and phrase, so several imports in
    // one test do not affect each other.
    const std::string path = mDir.File("in.mid");
    WriteFileBytes(path, aBytes);
    VxMidiReader reader;
    EXPECT_EQ(reader.OpenFile(path), 0);
    auto phrase = std::make_shared<VxPhrase>();
    // An empty result means that nothing could be imported. Otherwise the pair holds a status, 0
    // here, and the number of MIDI events behind the imported notes. aEvents is written only in
    // the second case.
    const auto result = reader.ImportNotes(*phrase, 0, aChannel);
    EXPECT_TRUE(result.has_value());
    if (result) {
      EXPECT_EQ(result->first, 0);
      if (aEvents) *aEvents = result->second;
    }
    if (aPhrase) *aPhrase = phrase;
    return Notes(*phrase);
  }
  bool Logged(const std::string& aText) const {
    for (const auto& l : mLog) {
      if (l.find(aText) != std::string::npos) return true;
    }
    return false;
  }

  VxSoundTempDir mDir;
  std::vector<std::string> mLog;
};

// One track at a division: note-on of key 60 at delta 0, then the given events, then its note-off.
struct ConversionCase {
  const char* mName;
  int mDivision;
  // These events carry nothing the import keeps, but their deltas still move the time of the
  // note-off.
  std::vector<std::uint32_t> mControllerDeltas;  // controller events between note-on and note-off
  std::uint32_t mOffDelta;
  std::int64_t mLength;
};

// GoogleTest calls this to print a parameter, which would otherwise appear as a dump of its bytes.
void PrintTo(const ConversionCase& aCase, std::ostream* aOut) { *aOut << aCase.mName; }

class TickConversionTest : public MidiReaderTest, public ::testing::WithParamInterface<ConversionCase> {};

TEST_P(TickConversionTest, TheAbsoluteTickIsConvertedAndRounded) {
  const ConversionCase& c = GetParam();
  VxSmfWriter writer(0, c.mDivision);
  VxSmfTrackWriter& track = writer.AddTrack();
  // The note starts at tick 0, so its length is the converted tick of its note-off: all deltas
  // added up, times 1000, divided by the division, rounded with a half going up. One file tick at
  // 480 is 2.08 and gives 2, at 96 it is 10.4 and gives 10, at 16 it is 62.5 and gives 63. In the
  // case of 479 deltas of 1 and a last one of 1, the sum is 480 and the length 1000; rounding each
  // delta by itself would give 480 times 2, which is 960.
  track.NoteOn(0, 0, 60, 90);
  for (std::uint32_t delta : c.mControllerDeltas) track.ControlChange(delta, 0, 7, 100);
  track.NoteOff(c.mOffDelta, 0, 60);
  const auto notes = Import(writer.Bytes());
  ASSERT_EQ(notes.size(), 1u);
  EXPECT_EQ(notes[0], (Note{60, 0, c.mLength, 90}));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TickConversionTest,
    ::testing::Values(ConversionCase{"Beat480", 480, {}, 480, 1000}, ConversionCase{"Half480", 480, {}, 240, 500},
                      ConversionCase{"One480", 480, {}, 1, 2}, ConversionCase{"Exact96", 96, {}, 780, 8125},
                      ConversionCase{"HalfUp16", 16, {}, 1, 63}, ConversionCase{"Down96", 96, {}, 1, 10},
                      ConversionCase{"ShortDeltasAddUpExactly480", 480, std::vector<std::uint32_t>(479, 1), 1, 1000},
                      ConversionCase{"Same1000", 1000, {}, 1000, 1000}, ConversionCase{"SameTick", 480, {}, 0, 0}),
    [](const ::testing::TestParamInfo<ConversionCase>& aInfo) { return std::string(aInfo.param.mName); });

TEST_F(MidiReaderTest, NotesStayOnTheBeatAfterManyShortDeltas) {
  // A controller sweep of one event per file tick under notes on every beat, as sequencers write
  // expression and pitch-bend curves: every note starts on its beat and lasts half a beat.
  for (const int division : {96, 192, 384, 480, 960}) {
    SCOPED_TRACE(division);
    VxSmfWriter writer(0, division);
    VxSmfTrackWriter& track = writer.AddTrack();
    std::vector<Note> expected;
    for (int beat = 0; beat < 32; ++beat) {
      // The controller events of the previous beat add up to exactly one division, so a delta of 0
      // puts this note on the beat. If each delta were rounded alone, a division of 96 would give
      // 96 times 10 = 960 ticks per beat, and the last note would start 31 times 40 = 1240 ticks
      // early.
      track.NoteOn(0, 0, 60 + beat % 12, 90);
      for (int tick = 1; tick <= division; ++tick) {
        // The remainder keeps the controller value within the 0 to 127 that a MIDI data byte can
        // hold.
        track.ControlChange(1, 0, 11, tick % 128);
        // All the divisions are even, so half a beat falls on a whole file tick. The controller
        // event just written has already moved the time there, hence the delta of 0.
        if (tick == division / 2) track.NoteOff(0, 0, 60 + beat % 12);
      }
      expected.push_back({60 + beat % 12, beat * 1000, 500, 90});
    }
    EXPECT_EQ(Import(writer.Bytes()), expected);
  }
}

TEST_F(MidiReaderTest, EveryEventAdvancesTimeWhateverItsKindOrChannel) {
  // With 1000 file ticks per beat the conversion changes nothing, so the deltas below can be
  // compared directly with the expected ticks.
  VxSmfWriter writer(0, 1000);
  VxSmfTrackWriter& track = writer.AddTrack();
  track.NoteOn(0, 0, 60, 80);
  // In absolute ticks: text at 500, key 60 ends at 1000, channel 3 sounds from 1000 to 1250, key
  // 62 from 1500 to 1600. Skipping the delta of the text would end key 60 at 500, and skipping
  // those of channel 3 would start key 62 at 1250.
  track.Meta(500, VX_SMF_META_TEXT, "half");
  track.NoteOff(500, 0, 60);
  track.NoteOn(0, 3, 70, 80);  // another channel
  track.NoteOff(250, 3, 70);
  track.NoteOn(250, 0, 62, 81);
  track.NoteOff(100, 0, 62);
  EXPECT_EQ(Import(writer.Bytes()), (std::vector<Note>{{60, 0, 1000, 80}, {62, 1500, 100, 81}}));
  EXPECT_EQ(Import(writer.Bytes(), 3), (std::vector<Note>{{70, 1000, 250, 80}}));
}

TEST_F(MidiReaderTest, PendingNoteRules) {
  VxSmfWriter writer(0, 1000);
  VxSmfTrackWriter& t = writer.AddTrack();
  t.NoteOff(0, 0, 50);      // no note pending: ignored
  t.NoteOn(0, 0, 50, 0);    // velocity 0 with nothing pending: nothing, starts nothing
  t.NoteOn(0, 0, 60, 100);  // overlapping notes of one pitch merge...
  t.NoteOn(500, 0, 60, 30);
  t.NoteOff(500, 0, 60);
  t.NoteOn(500, 0, 60, 0);  // ...until the last one closes (a note-on of velocity 0 is a note-off)
  t.NoteOn(0, 0, 40, 70);   // a long note around a short one: the short one arrives first
  t.NoteOn(100, 0, 41, 71);
  t.NoteOff(100, 0, 41);
  t.NoteOff(100, 0, 40);
  t.NoteOn(0, 0, 90, 90);  // never ends: dropped
  std::int64_t events = -1;
  std::shared_ptr<VxPhrase> phrase;
  const auto notes = Import(writer.Bytes(), 0, &events, &phrase);
  // Key 60 opens at 0 with velocity 100. The second note-on at 500 only raises the count, the
  // note-off at 1000 lowers it, and the velocity 0 event at 1500 closes the note. Key 41 ends at
  // 1700 and key 40 at 1800, so key 41 comes first: notes are stored in the order they end, not
  // the order they start.
  EXPECT_EQ(notes, (std::vector<Note>{{60, 0, 1500, 100}, {41, 1600, 100, 71}, {40, 1500, 300, 70}}));
  // Each finished note counts as two events, so three notes give 6. The merged note-on, the
  // ignored events and the note that never ends add nothing.
  EXPECT_EQ(events, 6);
  EXPECT_EQ(phrase->GetLengthInMeasures(), 1);
}

TEST_F(MidiReaderTest, OnlyUnterminatedOrNoNotesGiveZeroEvents) {
  VxSmfWriter writer(0, 1000);
  writer.AddTrack().NoteOn(0, 0, 60, 100);
  std::int64_t events = -1;
  EXPECT_TRUE(Import(writer.Bytes(), 0, &events).empty());
  EXPECT_EQ(events, 0);
  // No event uses channel 5. That is still a successful import with a count of 0, unlike a track
  // number that does not exist, which gives no result at all.
  EXPECT_TRUE(Import(writer.Bytes(), 5, &events).empty());
  EXPECT_EQ(events, 0);
}

TEST_F(MidiReaderTest, PhraseLengthFollowsTheLastNoteEnd) {
  // The two ends lie on either side of the limit: a note ending at 4040 still fits into one
  // measure, and one tick more makes the phrase two measures long.
  for (const auto& [end, measures] : std::vector<std::pair<std::uint32_t, std::int64_t>>{{4040, 1}, {4041, 2}}) {
    VxSmfWriter writer(0, 1000);
    VxSmfTrackWriter& t = writer.AddTrack();
    t.NoteOn(0, 0, 60, 100);
    t.NoteOff(end, 0, 60);
    std::shared_ptr<VxPhrase> phrase;
    Import(writer.Bytes(), 0, nullptr, &phrase);
    EXPECT_EQ(phrase->GetLengthInMeasures(), measures) << end;
  }
}

TEST_F(MidiReaderTest, OverviewTracksAndChannels) {
  struct Case {
    const char* mName;
    std::vector<std::uint8_t> mBytes;
    std::int64_t mTracks, mChannels;
    std::vector<int> mChannelsOfTrack0;
  };
  VxSmfWriter one(0, 480);
  one.AddTrack().NoteOn(0, 0, 60, 100);
  // A program change is enough to make channel 9 count as used, though no note is ever played on
  // it.
  one.Track(0).ProgramChange(0, 9, 3);
  one.Track(0).NoteOff(10, 0, 60);
  VxSmfWriter metaOnly(1, 480);
  metaOnly.AddTrack().TrackName(0, "Tempo");
  metaOnly.Track(0).Tempo(0, 500000);
  metaOnly.AddTrack().TrackName(0, "Empty");
  // Both tracks use channel 0, and the overview counts distinct channels over the whole file, so
  // the expected count is 1 and not 2.
  VxSmfWriter twoOnOne(1, 480);
  twoOnOne.AddTrack().NoteOn(0, 0, 60, 1);
  twoOnOne.AddTrack().ControlChange(0, 0, 7, 1);
  const std::vector<Case> cases = {{"notes and a program change", one.Bytes(), 1, 2, {0, 9}},
                                   {"meta events only", metaOnly.Bytes(), 2, 0, {}},
                                   {"two tracks on one channel", twoOnOne.Bytes(), 2, 1, {0}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mName);
    const std::string path = mDir.File("o.mid");
    WriteFileBytes(path, c.mBytes);
    VxMidiReader reader;
    ASSERT_EQ(reader.OpenFile(path), 0);
    const VxJson overview = reader.GetOverview();
    EXPECT_EQ(overview["tracks"], c.mTracks);
    EXPECT_EQ(overview["channels"], c.mChannels);
    EXPECT_EQ(reader.GetTrackChannels(0), c.mChannelsOfTrack0);
    EXPECT_EQ(reader.ListTracks().size(), static_cast<std::size_t>(c.mTracks));
    // Tracks are numbered from 0, so the track count is the first number past the end. Such a
    // number gives nullopt, while an existing track without channel messages gives an empty list.
    EXPECT_EQ(reader.GetTrackChannels(c.mTracks), std::nullopt);
    EXPECT_EQ(reader.GetTrackChannels(-1), std::nullopt);
    VxPhrase phrase;
    // A refused import must also leave the phrase as it was, which the next check confirms.
    EXPECT_EQ(reader.ImportNotes(phrase, c.mTracks, 0), std::nullopt);
    EXPECT_TRUE(phrase.GetNotes()->empty());
  }
  const std::string path = mDir.File("o.mid");
  WriteFileBytes(path, metaOnly.Bytes());
  VxMidiReader reader;
  ASSERT_EQ(reader.OpenFile(path), 0);
  EXPECT_EQ(reader.ListTracks(), VxJson::parse(R"([{"number": 0, "name": "Tempo"}, {"number": 1, "name": "Empty"}])"));
}

TEST_F(MidiReaderTest, WithoutAFileNothingIsRead) {
  VxMidiReader reader;
  // Prepare succeeds even with no file open. The calls after it show the absence by a null JSON
  // value or nullopt, not by throwing.
  EXPECT_EQ(reader.Prepare(), 0);
  EXPECT_TRUE(reader.GetOverview().is_null());
  // Checked before the later calls run, so the message cannot come from one of them.
  EXPECT_TRUE(Logged("45343878"));
  EXPECT_TRUE(reader.ListTracks().is_null());
  EXPECT_EQ(reader.GetTrackChannels(0), std::nullopt);
  VxPhrase phrase;
  EXPECT_EQ(reader.ImportNotes(phrase, 0, 0), std::nullopt);
}

TEST_F(MidiReaderTest, DamagedFilesAreRefusedAndKeepTheFileOpenedBefore) {
  VxSmfWriter writer(1, 480);
  writer.AddTrack().TrackName(0, "Good");
  writer.Track(0).NoteOn(0, 0, 60, 100);
  writer.Track(0).NoteOff(480, 0, 60);
  const auto good = writer.Bytes();
  // Overwrites bytes of a copy in place, so the file keeps its length and only the patched field
  // is wrong. The new bytes must fit between aAt and the end, since nothing is inserted.
  auto with = [&](std::size_t aAt, std::vector<std::uint8_t> aBytes) {
    auto b = good;
    std::copy(aBytes.begin(), aBytes.end(), b.begin() + static_cast<std::ptrdiff_t>(aAt));
    return b;
  };
  struct Case {
    const char* mName;
    std::vector<std::uint8_t> mBytes;
  };
  // The offsets follow the layout of a standard MIDI file: the "MThd" mark at 0, the track count
  // at 10, the division at 12 and the size of the first track at 18, all big-endian. A division
  // with its top bit set, as in 0xE7, means SMPTE time instead of ticks per beat.
  const std::vector<Case> cases = {
      {"empty", {}},
      {"truncated header", std::vector<std::uint8_t>(good.begin(), good.begin() + 10)},
      {"truncated track", std::vector<std::uint8_t>(good.begin(), good.end() - 3)},
      {"not a MIDI file", with(0, {'R', 'I', 'F', 'F'})},
      {"track size lies", with(18, {0x7F, 0xFF, 0xFF, 0xFF})},
      {"more tracks than there are", with(10, {0, 5})},
      {"SMPTE division", with(12, {0xE7, 0x28})},
      {"zero division", with(12, {0, 0})},
  };
  const std::string goodPath = mDir.File("good.mid");
  WriteFileBytes(goodPath, good);
  VxMidiReader reader;
  // One reader serves all the cases below, so state left over from any failed open would show in
  // the checks that follow it.
  ASSERT_EQ(reader.OpenFile(goodPath), 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mName);
    const std::string path = mDir.File("bad.mid");
    WriteFileBytes(path, c.mBytes);
    EXPECT_EQ(reader.OpenFile(path), VX_MIDI_OPEN_FAILED);
    // The path stays the one of the tracks still shown.
    EXPECT_EQ(reader.GetPath(), goodPath);
    EXPECT_EQ(reader.GetOverview()["tracks"], 1);
    EXPECT_EQ(reader.ListTracks()[0]["name"], "Good");
  }
  // A directory, a file that does not exist and an empty path have to fail in the same way as
  // damaged content.
  for (const std::string& path : {mDir.Path(), mDir.File("missing.mid"), std::string()}) {
    EXPECT_EQ(reader.OpenFile(path), VX_MIDI_OPEN_FAILED) << path;
    EXPECT_EQ(reader.GetPath(), goodPath) << path;
  }
  // A refused open is reported by its return value alone, with nothing written to the log.
  EXPECT_TRUE(mLog.empty());

  // A reader that never opened a file has no path after a failed open either.
  VxMidiReader fresh;
  EXPECT_EQ(fresh.OpenFile(mDir.File("missing.mid")), VX_MIDI_OPEN_FAILED);
  EXPECT_EQ(fresh.GetPath(), "");
  EXPECT_FALSE(fresh.GetFile().has_value());
}

// ---- Files no one here wrote, compared with midicsv's reading of them ----

struct CsvFile {
  // Stays 0 when midicsv cannot be run or prints no header, which is how the caller notices that
  // there is nothing to compare with.
  int mDivision = 0;
  std::vector<std::vector<std::array<std::int64_t, 5>>>
      mTracks;  // per track: absolute tick, kind, channel, data1, data2
  // Runs parallel to mTracks. A track without a title keeps an empty name.
  std::vector<std::string> mNames;
};

// Reads midicsv's output: kind 1 note-on, 2 note-off, 3 any other channel message, 0 anything else.
CsvFile ReadCsv(const std::string& aPath) {
  CsvFile file;
  const std::string command = "midicsv '" + aPath + "'";
  // The deleter closes the pipe on every way out, including an exception thrown while a line is
  // being parsed.
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  if (!pipe) return file;
  char buffer[4096];
  while (fgets(buffer, sizeof buffer, pipe.get())) {
    std::stringstream line(buffer);
    std::string track, tick, type;
    // A line reads "track, time, type, fields...". The first three parts are split off here, so
    // index 0 of fields is the first value after the type.
    std::getline(line, track, ',');
    std::getline(line, tick, ',');
    std::getline(line, type, ',');
    // The type has a blank after its comma, and a line break as well when no fields follow. Both
    // must go, or none of the comparisons below would match.
    type.erase(0, type.find_first_not_of(' '));
    type.erase(type.find_last_not_of(" \r\n") + 1);
    std::vector<std::string> fields;
    std::string field;
    while (std::getline(line, field, ',')) fields.push_back(field);
    // A number field of the line; one that holds anything else throws, which fails the test.
    const auto number = [&](std::size_t aField) {
      const std::string& text = fields.at(aField);
      // stoll stops at the first character that is not part of the number and stores how many it
      // used. Anything but blanks or a line break after that point is an error, so "12x" throws
      // and is not read as 12. A missing field throws from at().
      std::size_t used = 0;
      const std::int64_t value = std::stoll(text, &used);
      if (text.find_first_not_of(" \r\n", used) != std::string::npos) {
        throw std::invalid_argument("midicsv field is no number: " + text);
      }
      return value;
    };
    const int t = std::stoi(track);
    if (type == "Header") {
      // The header's fields are the format, the number of tracks and the division.
      file.mDivision = static_cast<int>(number(2));
      continue;
    }
    if (type == "Start_track") {
      file.mTracks.emplace_back();
      file.mNames.emplace_back();
      continue;
    }
    // midicsv numbers tracks from 1 and uses 0 for lines about the whole file, such as its closing
    // line. Those belong to no track and are skipped.
    if (t < 1 || static_cast<std::size_t>(t) > file.mTracks.size()) continue;
    auto& events = file.mTracks[static_cast<std::size_t>(t - 1)];
    const std::int64_t at = std::stoll(tick);
    // Only the first title that is not empty counts as the name of the track.
    if (type == "Title_t" && file.mNames[static_cast<std::size_t>(t - 1)].empty()) {
      // The title is cut from the raw line because it may contain commas, which would have split
      // it into several fields. From the first quote to the last, "Lead, left" stays in one piece.
      const std::string text(buffer);
      const auto open = text.find('"');
      const auto close = text.rfind('"');
      file.mNames[static_cast<std::size_t>(t - 1)] = text.substr(open + 1, close - open - 1);
    }
    if (type == "Note_on_c") {
      // A note-on of velocity 0 is kept as kind 1 here; ExpectedNotes is what treats it as a
      // note-off.
      events.push_back({at, 1, number(0), number(1), number(2)});
    } else if (type == "Note_off_c") {
      events.push_back({at, 2, number(0), number(1), number(2)});
    } else if (type == "Control_c" || type == "Program_c" || type == "Pitch_bend_c" || type == "Channel_aftertouch_c" ||
               type == "Poly_aftertouch_c") {
      events.push_back({at, 3, number(0), 0, 0});
    } else {
      events.push_back({at, 0, 0, 0, 0});
    }
  }
  return file;
}

// The import's rules applied to midicsv's events (each absolute tick converted and rounded, a half up).
std::vector<Note> ExpectedNotes(const CsvFile& aFile, std::size_t aTrack, int aChannel, std::int64_t& aEvents) {
  // State of one key between its first note-on and the note-off that closes it. mCounter is the
  // number of note-ons still waiting for their note-off.
  struct Slot {
    bool mOpen = false;
    std::int64_t mTick = 0, mVelocity = 0, mCounter = 0;
  };
  std::array<Slot, 128> slots{};
  std::vector<Note> notes;
  aEvents = 0;
  for (const auto& e : aFile.mTracks[aTrack]) {
    // Adding half the division before the whole-number division rounds a half up. Tick 1 at
    // division 16 gives (1000 + 8) / 16 = 63. It works on the absolute tick, so rounding errors do
    // not add up.
    const std::int64_t now = (e[0] * 1000 + aFile.mDivision / 2) / aFile.mDivision;
    if (e[1] == 0 || e[1] == 3 || e[2] != aChannel) continue;
    Slot& s = slots[static_cast<std::size_t>(e[3])];
    if (e[1] == 1 && e[4] > 0) {
      if (!s.mOpen) {
        // The first note-on fixes the start and the velocity. Later ones on the same key only
        // raise the counter.
        s = {true, now, e[4], 1};
      } else {
        ++s.mCounter;
      }
    } else if (s.mOpen) {
      if (s.mCounter > 1) {
        --s.mCounter;
      } else {
        // Notes are added when they close, which gives the same order as the import. A slot still
        // open after the last event is never added.
        notes.push_back({e[3], s.mTick, now - s.mTick, s.mVelocity});
        s = {};
        aEvents += 2;
      }
    }
  }
  return notes;
}

TEST_F(MidiReaderTest, RealFilesReadAsMidicsvReadsThem) {
  const std::filesystem::path folder = "/usr/share/planetblupi/music";
  if (!std::filesystem::exists(folder)) {
    GTEST_SKIP() << "planetblupi-music-midi is not installed";
  }
  int files = 0;
  std::int64_t importedNotes = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.path().extension() != ".mid") continue;
    SCOPED_TRACE(entry.path().string());
    ++files;
    const CsvFile csv = ReadCsv(entry.path().string());
    // Besides showing that midicsv delivered something, this stops the test before ExpectedNotes
    // would divide by zero.
    ASSERT_GT(csv.mDivision, 0);
    VxMidiReader reader;
    ASSERT_EQ(reader.OpenFile(entry.path().string()), 0);
    const VxJson overview = reader.GetOverview();
    ASSERT_EQ(overview["tracks"], static_cast<std::int64_t>(csv.mTracks.size()));
    std::set<int> allChannels;
    const VxJson tracks = reader.ListTracks();
    for (std::size_t t = 0; t < csv.mTracks.size(); ++t) {
      EXPECT_EQ(tracks[t]["name"], csv.mNames[t]);
      std::set<int> channels;
      for (const auto& e : csv.mTracks[t]) {
        // Any channel message counts, so channels with only controllers are included. For these
        // the import must succeed with no notes and 0 events.
        if (e[1] != 0) channels.insert(static_cast<int>(e[2]));
      }
      allChannels.insert(channels.begin(), channels.end());
      // The set is sorted and holds each channel once, so the reader's list must be in ascending
      // order without repeats.
      EXPECT_EQ(reader.GetTrackChannels(static_cast<std::int64_t>(t)),
                std::vector<int>(channels.begin(), channels.end()));
      for (int channel : channels) {
        std::int64_t expectedEvents = 0;
        const auto expected = ExpectedNotes(csv, t, channel, expectedEvents);
        VxPhrase phrase;
        const auto result = reader.ImportNotes(phrase, static_cast<std::int64_t>(t), channel);
        ASSERT_TRUE(result.has_value());
        EXPECT_EQ(result->second, expectedEvents);
        EXPECT_EQ(Notes(phrase), expected) << "track " << t << " channel " << channel;
        importedNotes += static_cast<std::int64_t>(expected.size());
      }
    }
    EXPECT_EQ(overview["channels"], static_cast<std::int64_t>(allChannels.size()));
  }
  // The two totals keep the test from passing when the loops above had little or nothing to
  // compare.
  EXPECT_EQ(files, 10);
  EXPECT_GT(importedNotes, 1000);
}

TEST_F(MidiReaderTest, FilesOfOurOwnWriterComeBackNoteForNote) {
  // Written as the song export writes: type 1, 1000 ticks per beat, a tempo and time signature in the
  // first track, then per track its name, instrument name, controllers and notes.
  std::vector<Note> written;
  VxSmfWriter writer(1, 1000);
  VxSmfTrackWriter& first = writer.AddTrack();
  first.Tempo(0, VxSmfTempoFromBpm(97.0));
  first.TimeSignature(0, 4, 2);
  VxSmfTrackWriter& track = writer.AddTrack();
  track.TrackName(0, "Lead \xC3\xA9");
  track.InstrumentName(0, "Strings\\Violin");
  track.ControlChange(0, 4, 7, 100);
  track.ControlChange(0, 4, 1, 0);
  track.ControlChange(0, 4, 11, 127);
  std::uint32_t at = 0;
  for (int i = 0; i < 50; ++i) {
    // The notes never overlap: a start is at most 14 ticks past its multiple of 250 and a length
    // at most 180, so a note ends by 194, before the next multiple. That keeps the unsigned start
    // - at from wrapping below zero, and makes the order of the ends equal to the order of
    // writing.
    const std::uint32_t start = static_cast<std::uint32_t>(i * 250 + (i % 3) * 7);
    const std::uint32_t length = static_cast<std::uint32_t>(100 + (i % 5) * 20);
    track.NoteOn(start - at, 4, 48 + i % 24, 20 + i);
    track.NoteOff(length, 4, 48 + i % 24);
    at = start + length;
    written.push_back({48 + i % 24, start, length, 20 + i});
  }
  const std::string path = mDir.File("own.mid");
  WriteFileBytes(path, writer.Bytes());
  VxMidiReader reader;
  ASSERT_EQ(reader.OpenFile(path), 0);
  EXPECT_EQ(reader.GetOverview()["tracks"], 2);
  EXPECT_EQ(reader.GetOverview()["channels"], 1);
  EXPECT_EQ(reader.ListTracks()[1]["name"], "Lead \xC3\xA9");
  EXPECT_EQ(reader.GetTrackChannels(1), std::vector<int>{4});
  VxPhrase phrase;
  // Fifty notes with two events each make 100. The three controllers on the same channel are not
  // counted.
  EXPECT_EQ(reader.ImportNotes(phrase, 1, 4), std::make_pair(0, std::int64_t{100}));
  EXPECT_EQ(Notes(phrase), written);
}

TEST_F(MidiReaderTest, TheSongsMidiExportComesBackNoteForNote) {
  // The song's own MIDI export: one MIDI track per song track, track i on channel i.
  VxTune song;
  for (int i = 0; i < 3; ++i) {
    auto lane = std::make_shared<VxLane>();
    lane->SetVolume(100);
    lane->SetModulation(0);
    lane->SetExpression(127);
    song.AddTrack(lane, true);
  }
  std::vector<VxNoteEventList> lists(3);
  std::vector<Note> expected;
  // The largest offset is 39 and the longest note 370, so each note ends before the next one
  // starts 500 ticks later or more. Velocities run from 30 to 108, within the MIDI range.
  for (std::int64_t i = 0; i < 40; ++i) {
    const std::int64_t tick = i * 500 + (i % 4) * 13;
    const std::int64_t length = 120 + (i % 6) * 50;
    // The values are the tick, 1 for a note-on or 0 for a note-off, the pitch and the velocity.
    lists[2].push_back({tick, 1, 40 + i % 30, 30 + i * 2});
    lists[2].push_back({tick + length, 0, 40 + i % 30, 0});
    expected.push_back({40 + i % 30, tick, length, 30 + i * 2});
  }
  lists[1].push_back({0, 1, 72, 100});
  lists[1].push_back({4000, 0, 72, 0});
  const std::string path = mDir.File("export.mid");
  ASSERT_EQ(song.ExportMidi(path, lists), 0) << (mLog.empty() ? "" : mLog.back());
  VxMidiReader reader;
  ASSERT_EQ(reader.OpenFile(path), 0);
  // The list of track 0 was left empty, yet the track is still written, so track numbers in the
  // file match those of the song.
  EXPECT_EQ(reader.GetOverview()["tracks"], 3);
  EXPECT_EQ(reader.GetTrackChannels(2), std::vector<int>{2});
  VxPhrase phrase;
  EXPECT_EQ(reader.ImportNotes(phrase, 2, 2), std::make_pair(0, std::int64_t{80}));
  EXPECT_EQ(Notes(phrase), expected);
  VxPhrase other;
  EXPECT_EQ(reader.ImportNotes(other, 1, 1), std::make_pair(0, std::int64_t{2}));
  EXPECT_EQ(Notes(other), (std::vector<Note>{{72, 0, 4000, 100}}));
}

}  // namespace
