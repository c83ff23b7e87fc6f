// MIDI renderings of the song: the golden file of a one-note song, the layout of every event, the
// rendering cache, the note-list renderers, the MIDI export read back by midicsv, and the refusal of
// values that a MIDI file cannot hold.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "VxSmfFile.h"
#include "VxTuneTestKit.h"

namespace {

namespace fs = std::filesystem;

// One line per event: "<tick> <what>", per track.
std::vector<std::vector<std::string>> Dump(const VxMidiBytes& aBytes) {
  std::vector<std::vector<std::string>> out;
  // Null bytes give an empty dump, so a test that expects tracks should assert the size before it
  // indexes them.
  if (!aBytes) return out;
  const VxSmfFile file = VxReadSmf(*aBytes);
  EXPECT_EQ(file.mFormat, 1);
  EXPECT_EQ(file.mDivision, 1000);
  for (const auto& track : file.mTracks) {
    std::vector<std::string> lines;
    for (const auto& e : track.mEvents) {
      std::string what;
      if (e.IsMeta()) {
        switch (e.mMetaType) {
          case VX_SMF_META_TEMPO:
            // The tempo is three bytes, highest first, holding microseconds per quarter note. The
            // data is a string of char, which may be signed, so each byte is cast first; without
            // the cast a byte of 0x80 or more would turn negative and spoil the sum.
            what = "tempo " + std::to_string((static_cast<std::uint8_t>(e.mData[0]) << 16) |
                                             (static_cast<std::uint8_t>(e.mData[1]) << 8) |
                                             static_cast<std::uint8_t>(e.mData[2]));
            break;
          case VX_SMF_META_TRACK_NAME:
            what = "name " + e.mData;
            break;
          case VX_SMF_META_INSTRUMENT_NAME:
            what = "instrument " + e.mData;
            break;
          case VX_SMF_META_TIME_SIGNATURE:
            // The event's data is not looked at here. Only the golden-bytes test below checks what
            // the time signature really contains.
            what = "4/4";
            break;
          case VX_SMF_META_END_OF_TRACK:
            what = "end";
            break;
          default:
            what = "meta " + std::to_string(e.mMetaType);
        }
      } else {
        // Everything that is neither a note-on nor a note-off is printed as "cc", with its two
        // data bytes.
        const char* kind = e.Kind() == VX_SMF_NOTE_ON ? "on" : e.Kind() == VX_SMF_NOTE_OFF ? "off" : "cc";
        what = std::string(kind) + " " + std::to_string(e.Channel()) + " " + std::to_string(e.mData1) + " " +
               std::to_string(e.mData2);
      }
      lines.push_back(std::to_string(e.mTick) + " " + what);
    }
    out.push_back(std::move(lines));
  }
  return out;
}

// The note lines of a dump (headers left out).
std::vector<std::string> Notes(const std::vector<std::string>& aTrack) {
  std::vector<std::string> notes;
  for (const auto& line : aTrack) {
    if (line.find(" on ") != std::string::npos || line.find(" off ") != std::string::npos) notes.push_back(line);
  }
  return notes;
}

std::vector<std::string> Header(std::int64_t aTempo, const std::string& aName, int aChannel, bool aFirst) {
  const std::string c = std::to_string(aChannel);
  // The order of the lines is part of the expectation. The controller values 100, 0 and 127 are
  // those of a track added without explicit ones, so the helper fits only such tracks.
  std::vector<std::string> lines = {"0 tempo " + std::to_string(aTempo), "0 name " + aName, "0 cc " + c + " 7 100",
                                    "0 cc " + c + " 1 0", "0 cc " + c + " 11 127"};
  // The time signature is written to the first track alone, after the controllers. Every track
  // repeats the tempo.
  if (aFirst) lines.push_back("0 4/4");
  return lines;
}

TEST(VxTuneRender, OneNoteSongGoldenBytes) {
  VxTune song;
  song.SetTempo(120);
  AddTrack(song, "Bass", 0, 100, 0, 127);
  auto passage = AddPassage(song, 0, 1, 1, {{36, 0, 1000, 90}});
  song.Place(AddPart(song, 1, 1, "A"), passage);
  ASSERT_EQ(song.RenderSong(), 0);
  // Comparing raw bytes pins down what Dump leaves out, such as the chunk lengths and the time
  // signature's data. Any change of event order or encoding in the writer fails here first.
  const std::vector<std::uint8_t> golden = {
      0x4d, 0x54, 0x68, 0x64, 0x00, 0x00, 0x00, 0x06, 0x00, 0x01, 0x00, 0x01, 0x03, 0xe8, 0x4d, 0x54,
      0x72, 0x6b, 0x00, 0x00, 0x00, 0x38, 0x00, 0xff, 0x51, 0x03, 0x07, 0xa1, 0x20, 0x00, 0xff, 0x03,
      0x04, 0x42, 0x61, 0x73, 0x73, 0x00, 0xb0, 0x07, 0x64, 0x00, 0xb0, 0x01, 0x00, 0x00, 0xb0, 0x0b,
      0x7f, 0x00, 0xff, 0x58, 0x04, 0x04, 0x02, 0x18, 0x08, 0x00, 0x90, 0x24, 0x5a, 0x87, 0x68, 0x80,
      0x24, 0x00, 0x05, 0x90, 0x3c, 0x01, 0x05, 0x80, 0x3c, 0x00, 0x00, 0xff, 0x2f, 0x00};
  ASSERT_NE(song.GetRenderedMidi(), nullptr);
  EXPECT_EQ(*song.GetRenderedMidi(), golden);
  // The last tick is the end of the song's own last note, 0 + 1000. The marker note that follows
  // at 1005 and 1010 does not count, or it would lengthen the song.
  EXPECT_EQ(song.GetRenderedLastTick(), 1000);
}

TEST(VxTuneRender, TracksWithoutPlacementsGetOnlyTheMarker) {
  VxTune song;  // tempo still the real 120.0
  for (int i = 0; i < 3; ++i) AddTrack(song, "T" + std::to_string(i), i);
  ASSERT_EQ(song.RenderSong(), 0);
  const auto dump = Dump(song.GetRenderedMidi());
  ASSERT_EQ(dump.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    auto expected = Header(500000, "T" + std::to_string(i), i, i == 0);
    const std::string c = std::to_string(i);
    // The marker is note 60 with velocity 1, struck 5 ticks after the song's last note-off and
    // released 5 ticks later. With no notes the last tick is 0, hence 5 and 10. Each track gets it
    // on its own channel.
    expected.insert(expected.end(), {"5 on " + c + " 60 1", "10 off " + c + " 60 0", "10 end"});
    EXPECT_EQ(dump[static_cast<std::size_t>(i)], expected);
  }
  EXPECT_EQ(song.GetRenderedLastTick(), 0);
}

TEST(VxTuneRender, MutedTracksKeepOnlyTheirHeader) {
  VxTune song;
  song.SetTempo(120);
  for (int i = 0; i < 3; ++i) {
    AddTrack(song, "T" + std::to_string(i), i);
    // The notes last 1000, 2000 and 3000 ticks, so the longest is on track 2, which the solo below
    // mutes. The last tick must then be track 1's 2000 and not 3000.
    AddPassage(song, i, 1, 1, {{60, 0, 1000 * (i + 1), 90}});
  }
  auto part = AddPart(song, 1, 1, "P");
  // The loop walks a copy of the passage list, so nothing that Place does to the song can disturb
  // the iteration.
  for (const auto& p : VxPassageList(song.GetPassages())) song.Place(part, p);
  song.SoloTrack(1);
  ASSERT_EQ(song.RenderSong(), 0);
  const auto dump = Dump(song.GetRenderedMidi());
  ASSERT_EQ(dump.size(), 3u);
  auto first = Header(500000, "T0", 0, true);
  // A muted track is still written, so the file keeps one track per song track, but it gets
  // neither notes nor the marker and ends at tick 0.
  first.push_back("0 end");
  EXPECT_EQ(dump[0], first);
  auto third = Header(500000, "T2", 2, false);
  third.push_back("0 end");
  EXPECT_EQ(dump[2], third);
  EXPECT_EQ(Notes(dump[1]),
            (std::vector<std::string>{"0 on 1 60 90", "2000 off 1 60 0", "2005 on 1 60 1", "2010 off 1 60 0"}));
  EXPECT_EQ(song.GetRenderedLastTick(), 2000) << "muted tracks do not count";
}

TEST(VxTuneRender, FormPositionsAndRepeatedParts) {
  VxTune song;
  song.SetTempo(120);
  AddTrack(song, "T", 0);
  // The note ends at 15000, one quarter short of the bar line. The part still lasts 4 whole
  // measures, so the next part starts at 16000 and not at 15000.
  auto four = AddPassage(song, 0, 1, 1, {{50, 0, 4 * 4000 - 1000, 80}});
  auto one = AddPassage(song, 0, 2, 1, {{70, 100, 200, 90}});
  auto first = AddPart(song, 1, 1, "A");
  song.Place(first, four);
  auto second = AddPart(song, 2, 1, "B");
  // The offset leaves two silent measures at the start of B, which count towards its length each
  // time it is played.
  song.Place(second, one, false, 2);
  song.AppendFormSlot(song.MakeFormSlot(second));  // B plays twice
  ASSERT_EQ(song.RenderSong(), 0);
  // A lasts 4 measures; B is 3 measures long (its placement at 2 is 1 long), so B's notes start at
  // 4000 * (4 + 2) and, the second time, 4000 * (4 + 3 + 2).
  EXPECT_EQ(Notes(Dump(song.GetRenderedMidi())[0]),
            (std::vector<std::string>{"0 on 0 50 80", "15000 off 0 50 0", "24100 on 0 70 90", "24300 off 0 70 0",
                                      "36100 on 0 70 90", "36300 off 0 70 0", "36305 on 0 60 1", "36310 off 0 60 0"}));
}

TEST(VxTuneRender, EqualTicksKeepCollectionOrder) {
  VxTune song;
  song.SetTempo(120);
  AddTrack(song, "T", 0);
  // Two placements at offset 0; the first one's records are collected first. Note 60 ends at 1000
  // where note 62 starts: its note-off was collected first. At 2000 the note-off of 67 (first
  // placement) precedes the note-off of 62, which precedes the note-on of 64. A note of length 0 gives
  // its note-on and note-off at one tick.
  auto p = AddPassage(song, 0, 1, 1, {{60, 0, 1000, 90}, {62, 1000, 1000, 91}, {64, 2000, 500, 92}, {66, 3000, 0, 93}});
  auto later = AddPassage(song, 0, 2, 1, {{67, 0, 2000, 94}});
  auto part = AddPart(song, 1, 1, "P");
  song.Place(part, later);
  // Place without an offset puts the passage after the first placement, at measure 1. SetOffset
  // then moves it back to 0 without pushing anything, and that is how the overlap comes about.
  song.Place(part, p)->SetOffset(0);
  ASSERT_EQ(song.RenderSong(), 0);
  EXPECT_EQ(Notes(Dump(song.GetRenderedMidi())[0]),
            (std::vector<std::string>{"0 on 0 67 94", "0 on 0 60 90", "1000 off 0 60 0", "1000 on 0 62 91",
                                      "2000 off 0 67 0", "2000 off 0 62 0", "2000 on 0 64 92", "2500 off 0 64 0",
                                      "3000 on 0 66 93", "3000 off 0 66 0", "3005 on 0 60 1", "3010 off 0 60 0"}));
}

// A synthesiser releases a key at the first Note Off of its pitch: a note struck while its pitch still
// sounds would stop where the earlier note ends. The earlier note ends at the new strike instead.
TEST(VxTuneRender, APitchStruckAgainWhileItSoundsEndsTheEarlierNote) {
  // When a pitch is struck again, the earlier note gets its note-off at that tick, written before
  // the new note-on. The note-offs that fall due while others of the pitch are still to come are
  // left out, and the last one releases the key.
  struct Case {
    const char* name;
    std::vector<std::vector<TestNote>> placements;  // passages placed at offset 0 of one part, in order
    int plays;                                      // slots that play the part
    std::vector<std::string> expected;
  };
  // In the second case the notes of pitch 60 run from 0 to 4000 and from 1000 to 1500. The first
  // is cut at 1000, the end at 1500 is dropped, and the pitch sounds until 4000. In the last case
  // the note at 3500 would end at 4040, but the part's second play strikes 62 at 4000 and cuts it
  // there; in that second play nothing follows, so it ends at 8040.
  const std::vector<Case> cases = {
      {"overlap inside a passage",
       {{{60, 0, 1250, 90}, {60, 1000, 1000, 91}, {62, 500, 1000, 92}}},
       1,
       {"0 on 0 60 90", "500 on 0 62 92", "1000 off 0 60 0", "1000 on 0 60 91", "1500 off 0 62 0", "2000 off 0 60 0",
        "2005 on 0 60 1", "2010 off 0 60 0"}},
      {"a short note inside a long one",
       {{{60, 0, 4000, 90}, {60, 1000, 500, 91}}},
       1,
       {"0 on 0 60 90", "1000 off 0 60 0", "1000 on 0 60 91", "4000 off 0 60 0", "4005 on 0 60 1", "4010 off 0 60 0"}},
      {"the ending note collected after the starting one",
       {{{60, 1000, 1000, 91}}, {{60, 0, 1000, 90}}},
       1,
       {"0 on 0 60 90", "1000 off 0 60 0", "1000 on 0 60 91", "2000 off 0 60 0", "2005 on 0 60 1", "2010 off 0 60 0"}},
      {"a note that runs past its part into the part played next",
       {{{62, 0, 500, 90}, {62, 3500, 540, 91}}},
       2,
       {"0 on 0 62 90", "500 off 0 62 0", "3500 on 0 62 91", "4000 off 0 62 0", "4000 on 0 62 90", "4500 off 0 62 0",
        "7500 on 0 62 91", "8040 off 0 62 0", "8045 on 0 60 1", "8050 off 0 60 0"}},
  };
  for (const Case& c : cases) {
    VxTune song;
    song.SetTempo(120);
    AddTrack(song, "T", 0);
    auto part = AddPart(song, 1, 1, "P");
    // Counting starts at 1 because AddPart has already made the first slot.
    for (int i = 1; i < c.plays; ++i) song.AppendFormSlot(song.MakeFormSlot(part));
    int variation = 1;
    // Each set of notes becomes a variation with its own number, and SetOffset(0) undoes the
    // append, so all placements overlap from the start of the part.
    for (const auto& notes : c.placements) song.Place(part, AddPassage(song, 0, 1, variation++, notes))->SetOffset(0);
    ASSERT_EQ(song.RenderSong(), 0) << c.name;
    EXPECT_EQ(Notes(Dump(song.GetRenderedMidi())[0]), c.expected) << c.name;
  }
}

TEST(VxTuneRender, TracksThatShareAChannelEndEachOthersNotesOfOnePitch) {
  VxTune song;
  song.SetTempo(120);
  AddTrack(song, "A", 0);
  AddTrack(song, "B", 0);
  AddTrack(song, "C", 1);
  auto part = AddPart(song, 1, 1, "P");
  song.Place(part, AddPassage(song, 0, 1, 1, {{60, 0, 2000, 90}}));
  song.Place(part, AddPassage(song, 1, 1, 1, {{60, 1000, 2000, 91}}));
  song.Place(part, AddPassage(song, 2, 1, 1, {{60, 500, 1000, 92}}));  // another channel: left alone
  ASSERT_EQ(song.RenderSong(), 0);
  const auto dump = Dump(song.GetRenderedMidi());
  ASSERT_EQ(dump.size(), 3u);
  // Track A has no note-off of its own. Its note would end at 2000, but track B strikes the same
  // pitch on the same channel at 1000, so the note-off goes into B's track right before B's
  // note-on. Within one track the order of two events at the same tick is fixed.
  EXPECT_EQ(Notes(dump[0]), (std::vector<std::string>{"0 on 0 60 90", "3005 on 0 60 1", "3010 off 0 60 0"}));
  EXPECT_EQ(Notes(dump[1]), (std::vector<std::string>{"1000 off 0 60 0", "1000 on 0 60 91", "3000 off 0 60 0",
                                                      "3005 on 0 60 1", "3010 off 0 60 0"}));
  EXPECT_EQ(Notes(dump[2]),
            (std::vector<std::string>{"500 on 1 60 92", "1500 off 1 60 0", "3005 on 1 60 1", "3010 off 1 60 0"}));
  // The note on channel 1 ends at 1500 and B's note at 3000, so the song ends at 3000, and every
  // track's marker follows from there.
  EXPECT_EQ(song.GetRenderedLastTick(), 3000);
}

TEST(VxTuneRender, OverlappingPlacementsInAnyOrderRenderAsOneStableSortByTick) {
  VxTune song;
  song.SetTempo(120);
  AddTrack(song, "T", 0);
  // Three passages on one track, placed out of time order and overlapping: each note-off at the tick
  // of a later placement's note-on, long notes across the next placement. The part plays twice.
  const std::vector<TestNote> first = {{60, 0, 4000, 90}, {61, 4000, 4000, 91}};
  // Each pitch belongs to one note only, and no note reaches its own repeat in the second play. No
  // note is cut short then, and the expected list can be a plain sort of the note events.
  const std::vector<TestNote> second = {{62, 0, 6000, 92}, {63, 2000, 2000, 93}};
  const std::vector<TestNote> third = {{65, 0, 8000, 95}, {66, 0, 4000, 96}};
  auto part = AddPart(song, 1, 1, "P");
  // Offsets are those asked for, not always those kept. The second passage fills measures 0 and 1
  // and leaves this one at 2; the third covers 1 to 3 and pushes it to 3. The part is then 3 + 2 =
  // 5 measures long.
  const auto a = song.Place(part, AddPassage(song, 0, 1, 1, first), false, 2);
  const auto b = song.Place(part, AddPassage(song, 0, 1, 2, second), false, 0);
  const auto c = song.Place(part, AddPassage(song, 0, 1, 3, third), false, 1);
  song.AppendFormSlot(song.MakeFormSlot(part));
  ASSERT_EQ(song.RenderSong(), 0);

  // Every note-on and note-off in collection order (slot, placement, note) at the positions of the
  // part's layout, then one stable sort by tick.
  struct Event {
    std::int64_t tick;
    std::string line;
  };
  std::vector<Event> events;
  // Length and offsets are read back from the part, so the expectation follows the pushed layout.
  // Here the second play starts at 5 * 4000 = 20000.
  const std::int64_t partTicks = VX_TICKS_PER_MEASURE * part->GetLengthInMeasures();
  for (const std::int64_t slot : {std::int64_t{0}, partTicks}) {
    for (const auto& [notes, placement] : {std::pair{&first, a}, std::pair{&second, b}, std::pair{&third, c}}) {
      for (const TestNote& n : *notes) {
        // A TestNote holds pitch, start, length and velocity, in that order. The start counts from
        // the beginning of its placement.
        const std::int64_t on = slot + VX_TICKS_PER_MEASURE * placement->GetOffset() + n[1];
        events.push_back({on, "on 0 " + std::to_string(n[0]) + " " + std::to_string(n[3])});
        events.push_back({on + n[2], "off 0 " + std::to_string(n[0]) + " 0"});
      }
    }
  }
  // The sort has to be stable. At tick 20000 the note-off of pitch 61 from the first play and the
  // note-on of 62 from the second meet, and they must keep the order in which they were collected.
  std::stable_sort(events.begin(), events.end(), [](const Event& a, const Event& b) { return a.tick < b.tick; });
  std::vector<std::string> expected;
  expected.reserve(events.size() + 1);
  for (const Event& e : events) expected.push_back(std::to_string(e.tick) + " " + e.line);
  const std::int64_t last = events.back().tick;
  expected.push_back(std::to_string(last + 5) + " on 0 60 1");
  expected.push_back(std::to_string(last + 10) + " off 0 60 0");
  EXPECT_EQ(Notes(Dump(song.GetRenderedMidi())[0]), expected);
  // The layout overlapped the placements, so the merge had work to do.
  EXPECT_LT(VX_TICKS_PER_MEASURE * c->GetOffset(), VX_TICKS_PER_MEASURE * b->GetOffset() + 6000);
}

TEST(VxTuneRender, MarkerFollowsTheSongsLastNoteOnEveryTrack) {
  VxTune song;
  song.SetTempo(97);
  AddTrack(song, "A", 3);
  AddTrack(song, "B", 4);
  auto a = AddPassage(song, 0, 1, 1, {{60, 0, 3995, 90}});
  auto b = AddPassage(song, 1, 1, 1, {{62, 0, 100, 90}});
  auto part = AddPart(song, 1, 1, "P");
  song.Place(part, a);
  song.Place(part, b);
  ASSERT_EQ(song.RenderSong(), 0);
  const auto dump = Dump(song.GetRenderedMidi());
  // 60,000,000 / 97 = 618556.7 microseconds per quarter note, rounded to the nearest whole number
  // and not truncated.
  EXPECT_EQ(dump[0][0], "0 tempo 618557");
  EXPECT_EQ(Notes(dump[0]).back(), "4005 off 3 60 0");
  // Track B's own last note ends at 100, yet its marker waits for the end of the whole song on
  // track A: 3995 + 5 = 4000. All tracks therefore end at the same tick.
  EXPECT_EQ(Notes(dump[1]),
            (std::vector<std::string>{"0 on 4 62 90", "100 off 4 62 0", "4000 on 4 60 1", "4005 off 4 60 0"}));
  EXPECT_EQ(song.GetRenderedLastTick(), 3995);
}

// Our choice, with the renderer's own rules: the closing note of a passage or phrase starts one tick
// after its last measure (4000 x measures + 1), not one tick before the measure's end as the playback
// commands restate it; the play length rounds its seconds (CacheKeepsTheRenderingMadeBeforeAnEdit)
// rather than truncating them.
TEST(VxTuneRender, OnePassagePhraseOrNoteRun) {
  VxTune song;
  song.SetTempo(120);
  AddTrack(song, "A", 0);
  AddTrack(song, "B", 5, 64, 3, 100);
  auto passage = AddPassage(song, 1, 1, 1, {{60, 6000, 1000, 90}});  // 2 measures, last note-off at 7000
  // The source's track number picks the channel and the controllers, here 5 and 64, 3, 100 from
  // track B. The result has one track, without a name or a time signature, and the notes keep
  // their own ticks because no part or form is involved.
  const auto [bytes, status] = song.RenderNoteSource(*passage);
  ASSERT_EQ(status, 0);
  const auto dump = Dump(bytes);
  ASSERT_EQ(dump.size(), 1u);
  EXPECT_EQ(dump[0],
            (std::vector<std::string>{"0 tempo 500000", "0 cc 5 7 64", "0 cc 5 1 3", "0 cc 5 11 100", "6000 on 5 60 90",
                                      "7000 off 5 60 0", "8001 on 5 60 1", "8002 off 5 60 0", "8002 end"}));
  // A note-off at 8001 or later: no marker.
  auto full = AddPassage(song, 1, 2, 1, {{60, 7000, 1001, 90}});
  EXPECT_EQ(Notes(Dump(song.RenderNoteSource(*full).first)[0]).size(), 2u);
  // A library phrase (here an empty one of track 0) gets the marker too, a note run never.
  EXPECT_EQ(Notes(Dump(song.RenderNoteSource(*passage->GetSourcePhrase()).first)[0]),
            (std::vector<std::string>{"1 on 0 60 1", "2 off 0 60 0"}));
  VxPitchRun run(1);
  // The arguments are pitch, start, length and velocity: the note sounds from 10 to 10 + 20 = 30
  // with velocity 30.
  run.AddNote(64, 10, 20, 30);
  EXPECT_EQ(Notes(Dump(song.RenderNoteSource(run).first)[0]),
            (std::vector<std::string>{"10 on 5 64 30", "30 off 5 64 0"}));
  // A track number that names no track.
  VxPitchRun stray(2);
  EXPECT_EQ(song.RenderNoteSource(stray).second, VX_TUNE_RENDER_FAILED);
}

TEST(VxTuneRender, ValuesAMidiFileCannotHoldNeverReachTheWriter) {
  using Breaker = std::function<void(VxTune&)>;
  // Some limits come from the file format. Tempo 3 needs 20,000,000 microseconds per quarter note,
  // more than the 16,777,215 that three bytes hold. Offset 70000 puts the first note at tick
  // 280,000,000, beyond the largest delta time of 268,435,455. Controller values of -1 mean
  // "unset" in the song and have no place in a file.
  const std::vector<std::pair<const char*, Breaker>> cases = {
      {"tempo 0", [](VxTune& s) { s.SetTempo(0); }},
      {"tempo 3", [](VxTune& s) { s.SetTempo(3); }},
      {"negative tempo", [](VxTune& s) { s.SetTempo(-120); }},
      {"channel -1", [](VxTune& s) { s.GetTracks()[1]->SetChannel(-1); }},
      {"channel 16", [](VxTune& s) { s.GetTracks()[1]->SetChannel(16); }},
      {"channel 254", [](VxTune& s) { s.GetTracks()[0]->SetChannel(254); }},
      {"volume unset", [](VxTune& s) { s.GetTracks()[1]->SetVolume(-1); }},
      {"modulation unset", [](VxTune& s) { s.GetTracks()[0]->SetModulation(-1); }},
      {"expression unset", [](VxTune& s) { s.GetTracks()[0]->SetExpression(-1); }},
      {"muted track unset",
       [](VxTune& s) {
         // Muting does not excuse the track: its header is written with the channel all the same,
         // so the channel has to be valid.
         s.GetTracks()[1]->SetChannel(-1);
         s.GetTracks()[1]->SetMuted(true);
       }},
      {"no tracks", [](VxTune& s) { s.GetTracks().clear(); }},
      {"passage on no track", [](VxTune& s) { s.GetPassages()[0]->SetTrackNumber(5); }},
      {"negative track", [](VxTune& s) { s.GetPassages()[0]->SetTrackNumber(-1); }},
      {"slot without part", [](VxTune& s) { s.GetForm()[0]->SetPartModel(nullptr); }},
      {"delta too large", [](VxTune& s) { s.GetPartModels()[0]->GetPlacements()[0]->SetOffset(70000); }},
  };
  for (const auto& [name, breaker] : cases) {
    VxTune song;
    song.SetTempo(120);
    AddTrack(song, "A", 0);
    AddTrack(song, "B", 1);
    auto passage = AddPassage(song, 0, 1, 1, {{60, 0, 1000, 90}});
    song.Place(AddPart(song, 1, 1, "P"), passage);
    // The song must render before it is broken. The checks below then show that a failure also
    // discards the earlier good rendering, so that neither old bytes nor an old length remain in
    // the cache.
    ASSERT_EQ(song.RenderSong(), 0) << name;
    breaker(song);
    EXPECT_EQ(song.RenderSong(), VX_TUNE_RENDER_FAILED) << name;
    EXPECT_EQ(song.GetRenderedMidi(), nullptr) << name;
    EXPECT_EQ(song.GetRenderedLengthTicks(), 0) << name;
    EXPECT_EQ(song.GetPlayLength(), std::make_pair(std::int64_t{0}, std::int64_t{0})) << name;
  }
}

TEST(VxTuneRender, SongsAtTheBoundsOfARenderingRenderAndBeyondAreRefused) {
  // One track; the form plays aSlots times a part with aPlacements placements of a passage of aNotes
  // notes, the first at measure aOffset, the others at the start of the part.
  const auto song = [](int aNotes, int aPlacements, int aSlots, std::int64_t aOffset = 0) {
    auto out = std::make_shared<VxTune>();
    out->SetTempo(120);
    AddTrack(*out, "T", 0);
    std::vector<TestNote> notes;
    notes.reserve(static_cast<std::size_t>(aNotes));
    // Each note lasts one tick and the next starts a tick after it ends, so notes of one pitch
    // never overlap inside the passage.
    for (int i = 0; i < aNotes; ++i) notes.push_back({60, i * 2, 1, 90});
    const auto passage = AddPassage(*out, 0, 1, 1, notes);
    const auto part = AddPart(*out, 1, 1, "P");
    // SetOffset puts the placements on top of each other, which keeps the part short. Appended
    // normally, hundreds of placements would run into the limit on measures instead of the one
    // under test.
    for (int i = 0; i < aPlacements; ++i) out->Place(part, passage)->SetOffset(i == 0 ? aOffset : 0);
    for (int i = 1; i < aSlots; ++i) out->AppendFormSlot(out->MakeFormSlot(part));
    return out;
  };
  const int eventsPerSlot = 2 * 64;
  // 64 notes make 128 events, a note-on and a note-off each, and the part plays them once per
  // slot. Integer division gives the largest number of slots that fits; one slot more adds another
  // 128 events.
  const int slotsUnder = static_cast<int>(VX_SONG_RENDER_EVENTS_MAX) / eventsPerSlot;
  // 512 placements played by 512 slots make 262,144. The bound counts placements as often as they
  // are played, not as often as they are stored, and the static_assert keeps this number tied to
  // the constant.
  const int side = 1 << 9;  // placements per part and slots: side * side placements in all
  static_assert((1 << 9) * (1 << 9) == VX_SONG_RENDER_PLACEMENTS_MAX);
  struct Case {
    const char* name;
    std::shared_ptr<VxTune> song;
    int status;
  };
  // The cases for placements use a passage without notes, so they cannot hit the bound on events.
  // For the length, a one-measure passage at VX_SONG_RENDER_MEASURES_MAX - 1 ends exactly at the
  // bound. In the last case the part is half the bound plus one measure long: one play fits, two
  // do not.
  const std::vector<Case> cases = {
      {"note events at the bound", song(64, 1, slotsUnder), 0},
      {"one note more", song(64, 1, slotsUnder + 1), VX_TUNE_RENDER_FAILED},
      {"placements at the bound", song(0, side, side), 0},
      {"one slot of placements more", song(0, side, side + 1), VX_TUNE_RENDER_FAILED},
      {"a song as long as the bound", song(1, 1, 1, VX_SONG_RENDER_MEASURES_MAX - 1), 0},
      {"a placement one measure later", song(1, 1, 1, VX_SONG_RENDER_MEASURES_MAX), VX_TUNE_RENDER_FAILED},
      {"two slots of a part half as long as the bound and one measure", song(1, 1, 2, VX_SONG_RENDER_MEASURES_MAX / 2),
       VX_TUNE_RENDER_FAILED},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.song->RenderSong(), c.status) << c.name;
    EXPECT_EQ(c.song->GetRenderedMidi() != nullptr, c.status == 0) << c.name;
  }
}

TEST(VxTuneRender, CacheKeepsTheRenderingMadeBeforeAnEdit) {
  VxTune song;
  AddTrack(song, "A", 0);
  auto passage = AddPassage(song, 0, 1, 1, {{60, 0, 3000, 90}});
  song.Place(AddPart(song, 1, 1, "P"), passage);
  ASSERT_EQ(song.RenderSong(), 0);
  const VxMidiBytes before = song.GetRenderedMidi();
  ASSERT_NE(before, nullptr);
  // The pointer alone could not show a change made in place, since both sides would read the same
  // buffer. The copied bytes can.
  const std::vector<std::uint8_t> bytesBefore(before->begin(), before->end());  // a copy, not the buffer
  // Editing a passage does not mark the cache as old. Length and play time still describe the
  // earlier rendering, 3000 / 2000 = 1.5 s, and the new note ending at 6000 counts only after the
  // next RenderSong. Callers that need current values have to render again.
  passage->AddNote(62, 3000, 3000, 90);
  EXPECT_EQ(song.GetRenderedMidi(), before);
  EXPECT_EQ(song.GetRenderedLengthTicks(), 3000);
  EXPECT_EQ(song.GetPlayLength(), std::make_pair(std::int64_t{0}, std::int64_t{2}));  // 1.5 s to the even 2
  ASSERT_EQ(song.RenderSong(), 0);
  EXPECT_EQ(song.GetRenderedLengthTicks(), 6000);
  // RenderSong puts a new buffer in the cache and leaves the old one to whoever still holds it, so
  // a player can keep reading while the song is rendered again.
  EXPECT_EQ(*before, bytesBefore) << "an earlier buffer stays valid and unchanged";
  EXPECT_NE(*song.GetRenderedMidi(), bytesBefore);
}

// ---- Note lists of the server services ----

VxTune TwoTrackSong() {
  VxTune song;
  song.SetTempo(120);
  // Channels and controller values differ from each other and from the track positions. The tests
  // can then tell which song track a header came from, and whether a channel was copied from the
  // track or taken from the output position.
  AddTrack(song, "Zero", 9, 10, 11, 12);
  AddTrack(song, "One", 3, 20, 21, 22);
  return song;
}

TEST(VxTuneNoteLists, OrderedRenderingTakesHeadersFromTheOrderList) {
  VxTune song = TwoTrackSong();
  // An event is tick, kind, pitch, velocity; kind 1 is a note-on and 0 a note-off. The note-off's
  // velocity 77 is written as 0. The values 200 and 300 would be refused in a note, but pass here
  // because an event of kind 2 is not written.
  const std::vector<VxNoteEventList> lists = {{{0, 1, 60, 100}, {480, 0, 60, 77}, {480, 1, 64, 90}},
                                              {{10, 2, 200, 300}, {20, 1, 50, 60}}};
  // Entry k of the order names the output position that gets its header from song track k. The
  // lists do not move: list 0 stays at position 0, under the volume, modulation and expression of
  // track 1. The channel is the output position, not the track's own 3 or 9, and no marker is
  // added.
  const auto [status, bytes] = song.RenderNoteLists(std::vector<std::int64_t>{1, 0}, lists);
  ASSERT_EQ(status, 0);
  const auto dump = Dump(bytes);
  ASSERT_EQ(dump.size(), 2u);
  EXPECT_EQ(dump[0], (std::vector<std::string>{"0 tempo 500000", "0 cc 0 7 20", "0 cc 0 1 21", "0 cc 0 11 22", "0 4/4",
                                               "0 on 0 60 100", "480 off 0 60 0", "480 on 0 64 90", "480 end"}));
  EXPECT_EQ(dump[1], (std::vector<std::string>{"0 tempo 500000", "0 cc 1 7 10", "0 cc 1 1 11", "0 cc 1 11 12",
                                               "20 on 1 50 60", "20 end"}))
      << "kind 2 writes nothing and does not shorten the next delta";
  // [0, 0]: no entry names position 1, whose header then comes from song track 0.
  const auto same = Dump(song.RenderNoteLists(std::vector<std::int64_t>{0, 0}, lists).second);
  EXPECT_EQ(same[1][1], "0 cc 1 7 10");
}

TEST(VxTuneNoteLists, APitchStruckAgainWhileItSoundsEndsTheEarlierNote) {
  VxTune song = TwoTrackSong();
  // Pitch 60 is struck at 0 and again at 500, which ends the first note there. The note-off at
  // 1000 is left out because another is still due, so the key is released at 1500. There the
  // note-off comes before the third strike.
  const std::vector<VxNoteEventList> lists = {
      {{0, 1, 60, 100}, {500, 1, 60, 90}, {1000, 0, 60, 0}, {1500, 0, 60, 0}, {1500, 1, 60, 80}, {1600, 0, 60, 0}}, {}};
  const auto [status, bytes] = song.RenderNoteLists(std::vector<std::int64_t>{0, 1}, lists);
  ASSERT_EQ(status, 0);
  EXPECT_EQ(Notes(Dump(bytes)[0]), (std::vector<std::string>{"0 on 0 60 100", "500 off 0 60 0", "500 on 0 60 90",
                                                             "1500 off 0 60 0", "1500 on 0 60 80", "1600 off 0 60 0"}));
}

TEST(VxTuneNoteLists, RefusedListsTable) {
  VxTune song = TwoTrackSong();
  const VxNoteEventList note = {{0, 1, 60, 100}};
  struct Case {
    const char* name;
    std::vector<std::int64_t> order;
    std::vector<VxNoteEventList> lists;
  };
  // The length of the order sets the number of output tracks, so {0} leaves the second list's note
  // without one. In {5, 5, 0} position 0 is named by entry 2, and the song has no track 2.
  // Seventeen entries would need channel 16. All of these give the status and null bytes, never a
  // partial file.
  const std::vector<Case> cases = {
      {"ticks go back", {0, 1}, {{{100, 1, 60, 90}, {50, 0, 60, 0}}, {}}},
      {"too few lists", {0, 1}, {note}},
      {"no output track for a note", {0}, {{}, note}},
      {"source beyond the tracks", {5, 5, 0}, {{}, {}}},
      {"empty order", {}, {{}, {}}},
      {"note 128", {0, 1}, {{{0, 1, 128, 100}}, {}}},
      {"velocity -1", {0, 1}, {{{0, 1, 60, -1}}, {}}},
      {"channel 16", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}, {{}, {}}},
  };
  for (const auto& c : cases) {
    const auto [status, bytes] = song.RenderNoteLists(c.order, c.lists);
    EXPECT_EQ(status, VX_TUNE_RENDER_FAILED) << c.name;
    EXPECT_EQ(bytes, nullptr) << c.name;
  }
  // The server's answer as JSON: a real tick or a short event is the wrong shape.
  EXPECT_EQ(song.RenderNoteListsFromAnswer(VxJson::parse("[0, 1]"), VxJson::parse("[[[0, 1, 60, 90]], []]")).first, 0);
  EXPECT_EQ(song.RenderNoteListsFromAnswer(VxJson::parse("[0, 1]"), VxJson::parse("[[[0.0, 1, 60, 90]], []]")).first,
            VX_TUNE_RENDER_FAILED);
  EXPECT_EQ(song.RenderNoteListsFromAnswer(VxJson::parse("[0, 1]"), VxJson::parse("[[[0, 1, 60]], []]")).first,
            VX_TUNE_RENDER_FAILED);
  EXPECT_EQ(song.RenderNoteListsFromAnswer(VxJson::parse("{}"), VxJson::parse("[[], []]")).first,
            VX_TUNE_RENDER_FAILED);
}

class VxTuneExport : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process number in the name keeps test programs that run at the same time out of each
    // other's folder.
    mFolder = fs::temp_directory_path() / ("vxtune-export-" + std::to_string(::getpid()));
    fs::create_directories(mFolder);
  }
  void TearDown() override { fs::remove_all(mFolder); }
  static std::string Read(const fs::path& aPath) {
    std::ifstream in(aPath, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  fs::path mFolder;
};

TEST_F(VxTuneExport, NamesInstrumentsAndFileErrors) {
  VxTune song = TwoTrackSong();
  auto ref = std::make_shared<VxInstrumentRef>();
  // The backslash in the preset's name comes out as a comma and a space in the instrument event:
  // "My Font, Warm Pad".
  ref->SetSoundFontPreset("My Font\\Warm Pad", "/x.sf2", 0, 4);
  song.GetTracks()[0]->SetInstrumentRef(ref);
  song.GetTracks()[1]->SetName("");
  const fs::path path = mFolder / "out.mid";
  // Unlike RenderNoteLists, the export takes list i for song track i and writes names and
  // instruments. The second track's empty name still gets its event, while a track without an
  // instrument reference gets no instrument event. Channels are again the track positions, and
  // there is no marker.
  ASSERT_EQ(song.ExportMidi(path.string(), std::vector<VxNoteEventList>{{{0, 1, 60, 100}, {1000, 0, 60, 0}}, {}}), 0);
  const std::string bytes = Read(path);
  const auto dump = Dump(std::make_shared<const std::vector<std::uint8_t>>(bytes.begin(), bytes.end()));
  EXPECT_EQ(dump[0], (std::vector<std::string>{"0 tempo 500000", "0 name Zero", "0 instrument My Font, Warm Pad",
                                               "0 cc 0 7 10", "0 cc 0 1 11", "0 cc 0 11 12", "0 4/4", "0 on 0 60 100",
                                               "1000 off 0 60 0", "1000 end"}));
  EXPECT_EQ(dump[1], (std::vector<std::string>{"0 tempo 500000", "0 name ", "0 cc 1 7 20", "0 cc 1 1 21",
                                               "0 cc 1 11 22", "0 end"}));

  // One list more or fewer than tracks, or ticks out of order: refused, the file stays as it was.
  EXPECT_EQ(song.ExportMidi(path.string(), std::vector<VxNoteEventList>{{}}), VX_TUNE_RENDER_FAILED);
  EXPECT_EQ(song.ExportMidi(path.string(), std::vector<VxNoteEventList>{{}, {}, {}}), VX_TUNE_RENDER_FAILED);
  EXPECT_EQ(song.ExportMidi(path.string(), std::vector<VxNoteEventList>{{{100, 1, 60, 90}, {50, 0, 60, 0}}, {}}),
            VX_TUNE_RENDER_FAILED);
  // The refusals above happen before the target is touched, so the user's earlier file survives a
  // failed export byte for byte.
  EXPECT_EQ(Read(path), bytes);
  // An unwritable path has its own status, apart from bad note lists, and the export does not
  // create the missing folder.
  EXPECT_EQ(song.ExportMidi((mFolder / "missing" / "x.mid").string(), std::vector<VxNoteEventList>{{}, {}}),
            VX_TUNE_EXPORT_WRITE_FAILED);
  EXPECT_FALSE(fs::exists(mFolder / "missing"));
  // An existing file is replaced whole.
  ASSERT_EQ(song.ExportMidiFromAnswer(path.string(), VxJson::parse("[[], []]")), 0);
  // Two empty tracks need fewer bytes than the file they replace. A smaller size shows that no
  // tail of the old content was left behind.
  EXPECT_LT(Read(path).size(), bytes.size());
  EXPECT_EQ(std::distance(fs::directory_iterator(mFolder), fs::directory_iterator()), 1) << "no temporary file left";
}

// The server's expansion of a song description: per track, the notes of every placement of every
// slot, laid out as the song renderer lays them out, sorted stably by tick.
std::vector<VxNoteEventList> ExpandDescription(const VxJson& aDescription) {
  std::vector<VxNoteEventList> lists(aDescription["t"].size());
  std::int64_t form = 0;
  // "p" lists the form as indexes into "s". Each entry there has its placements under "i", and the
  // "f" of a placement is an index into the passages of the top-level "f". A passage names its
  // track in "t", which picks the list that its notes go to.
  for (const auto& partIndex : aDescription["p"]) {
    const auto& part = aDescription["s"][partIndex.get<std::size_t>()];
    for (const auto& placement : part["i"]) {
      const auto& passage = aDescription["f"][placement["f"].get<std::size_t>()];
      const std::int64_t start = form + 4000 * placement["o"].get<std::int64_t>();
      auto& list = lists[passage["t"].get<std::size_t>()];
      for (const auto& note : passage["e"]) {
        const std::int64_t tick = start + note["t"].get<std::int64_t>();
        // The note-on is added before its note-off, so the stable sort below keeps a note of
        // length 0 in the right order.
        list.push_back({tick, 1, note["n"].get<std::int64_t>(), note["v"].get<std::int64_t>()});
        list.push_back({tick + note["l"].get<std::int64_t>(), 0, note["n"].get<std::int64_t>(), 0});
      }
    }
    // The next slot starts after the part's full length in measures, however early or late its
    // last note ends.
    form += 4000 * part["l"].get<std::int64_t>();
  }
  for (auto& list : lists) {
    std::stable_sort(list.begin(), list.end(), [](const auto& a, const auto& b) { return a[0] < b[0]; });
  }
  return lists;
}

struct CsvFile {
  // The keys are the track numbers that midicsv prints. These start at 1, so list index t is found
  // under t + 1.
  std::map<int, std::vector<std::string>> notes;        // per track: "tick on|off note velocity"
  std::map<int, std::vector<std::string>> controllers;  // per track: "channel controller value"
  std::map<int, std::string> names, instruments;
  std::set<std::string> tempos;
};

CsvFile ReadCsv(const std::string& aText) {
  CsvFile csv;
  std::istringstream lines(aText);
  std::string line;
  while (std::getline(lines, line)) {
    std::vector<std::string> fields;
    std::string field;
    bool quoted = false;
    for (char c : line) {
      // A comma inside quotes belongs to the field, as in "Piano, Grand". The quotes themselves
      // stay in the field, which is why the names are cut by one character at each end further
      // down.
      if (c == '"') quoted = !quoted;
      if (c == ',' && !quoted) {
        fields.push_back(field);
        field.clear();
        continue;
      }
      // midicsv puts a blank after each comma. Only blanks at the start of a field are dropped, so
      // those inside names remain.
      if (!(field.empty() && c == ' ')) field += c;
    }
    fields.push_back(field);
    if (fields.size() < 3) continue;
    const int track = std::stoi(fields[0]);
    const std::string& type = fields[2];
    if (type == "Note_on_c" || type == "Note_off_c") {
      csv.notes[track].push_back(fields[1] + (type == "Note_on_c" ? " on " : " off ") + fields[4] + " " + fields[5]);
    } else if (type == "Control_c") {
      csv.controllers[track].push_back(fields[3] + " " + fields[4] + " " + fields[5]);
    } else if (type == "Title_t") {
      csv.names[track] = fields[3].substr(1, fields[3].size() - 2);
    } else if (type == "Instrument_name_t") {
      csv.instruments[track] = fields[3].substr(1, fields[3].size() - 2);
    } else if (type == "Tempo") {
      // A set keeps each value once. When every track carries the same tempo, exactly one entry is
      // left, and a track with a different one would add a second.
      csv.tempos.insert(fields[3]);
    }
  }
  return csv;
}

TEST_F(VxTuneExport, RichSongExportReadBackByMidicsv) {
  if (!fs::exists("/usr/bin/midicsv")) GTEST_SKIP() << "midicsv is not installed";
  auto song = MakeRichSong(3, 24);
  song->GetTracks()[1]->SetMuted(true);  // the export ignores mute
  const VxJson description = song->DescribeSongBrief();
  // ExpandDescription indexes into the description without checks, so a null one has to stop the
  // test here.
  ASSERT_FALSE(description.is_null());
  const auto lists = ExpandDescription(description);
  const fs::path path = mFolder / "rich.mid";
  ASSERT_EQ(song->ExportMidi(path.string(), lists), 0);
  const CsvFile csv = ReadCsv(RunCommand("/usr/bin/midicsv " + path.string()));

  // 60,000,000 / 128 = 468750 microseconds per quarter note.
  EXPECT_EQ(csv.tempos, (std::set<std::string>{"468750"}));  // 128 beats per minute
  for (std::size_t t = 0; t < lists.size(); ++t) {
    const int track = static_cast<int>(t) + 1;
    const auto& lane = song->GetTracks()[t];
    EXPECT_EQ(csv.names.at(track), lane->GetName());
    if (lane->GetInstrumentRef()) {
      EXPECT_EQ(csv.instruments.at(track), "Piano, Grand");
    } else {
      EXPECT_EQ(csv.instruments.count(track), 0u);
    }
    const std::string c = std::to_string(t);
    EXPECT_EQ(csv.controllers.at(track),
              (std::vector<std::string>{c + " 7 " + std::to_string(lane->GetVolume()),
                                        c + " 1 " + std::to_string(lane->GetModulation()),
                                        c + " 11 " + std::to_string(lane->GetExpression())}));
    std::vector<std::string> expected;
    for (const auto& e : lists[t]) {
      expected.push_back(std::to_string(e[0]) + (e[1] == 1 ? " on " : " off ") + std::to_string(e[2]) + " " +
                         std::to_string(e[1] == 1 ? e[3] : 0));
    }
    EXPECT_FALSE(expected.empty());
    EXPECT_EQ(csv.notes.count(track) ? csv.notes.at(track) : std::vector<std::string>{}, expected) << "track " << t;
  }

  // The song renderer lays out the same notes (muted tracks aside), plus its marker note.
  song->UnmuteAllTracks();
  ASSERT_EQ(song->RenderSong(), 0);
  const fs::path rendered = mFolder / "song.mid";
  {
    // The block closes the stream, which writes out its buffer, before midicsv opens the file.
    std::ofstream out(rendered, std::ios::binary);
    out.write(reinterpret_cast<const char*>(song->GetRenderedMidi()->data()),
              static_cast<std::streamsize>(song->GetRenderedMidi()->size()));
  }
  const CsvFile songCsv = ReadCsv(RunCommand("/usr/bin/midicsv " + rendered.string()));
  for (std::size_t t = 0; t < lists.size(); ++t) {
    auto notes = songCsv.notes.at(static_cast<int>(t) + 1);
    // The size is checked first because it is unsigned: with fewer than two lines the subtraction
    // below would wrap round to a huge number. The two lines taken off are the marker's note-on
    // and note-off, which the export does not write.
    ASSERT_GE(notes.size(), 2u);
    notes.resize(notes.size() - 2);  // the marker note
    EXPECT_EQ(notes, csv.notes.at(static_cast<int>(t) + 1)) << "track " << t;
  }
}

}  // namespace
