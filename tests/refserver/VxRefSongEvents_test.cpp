// The note events of song descriptions: form positions, repeated part models, the order of equal
// ticks, passages found by track number, and descriptions that are refused.
#include <gtest/gtest.h>

#include "VxRefFields.h"
#include "VxRefSongEvents.h"

namespace {

using Events = std::vector<VxRefNoteEvent>;

VxJson Track(std::int64_t aNumber) { return VxJson{{"n", aNumber}, {"c", 0}, {"v", 100}, {"m", 0}, {"e", 127}}; }

VxJson Note(std::int64_t aTick, std::int64_t aLength, std::int64_t aPitch, std::int64_t aVelocity) {
  return VxJson{{"t", aTick}, {"l", aLength}, {"n", aPitch}, {"v", aVelocity}};
}

VxJson Passage(std::int64_t aTrack, VxJson aNotes) { return VxJson{{"t", aTrack}, {"e", std::move(aNotes)}}; }

VxJson Part(VxJson aPlacements, std::int64_t aLength) { return VxJson{{"i", std::move(aPlacements)}, {"l", aLength}}; }

VxJson Placement(std::int64_t aPassage, std::int64_t aOffset) { return VxJson{{"f", aPassage}, {"o", aOffset}}; }

VxJson Song(VxJson aTracks, VxJson aPassages, VxJson aParts, VxJson aForm) {
  VxJson song = VxJson::object();
  song["t"] = std::move(aTracks);
  song["f"] = std::move(aPassages);
  song["s"] = std::move(aParts);
  song["p"] = std::move(aForm);
  return song;
}

}  // namespace

TEST(RefSongEvents, FormPositionsAndRepeatedParts) {
  // Slot 1 plays a part of 4 measures, slot 2 a part whose placement stands at offset 2, slot 3 the
  // first part again.
  const VxJson song =
      Song(VxJson::array({Track(0)}),
           VxJson::array({Passage(0, VxJson::array({Note(0, 500, 60, 100)})),
                          Passage(0, VxJson::array({Note(250, 100, 62, 90)}))}),
           VxJson::array({Part(VxJson::array({Placement(0, 3)}), 4), Part(VxJson::array({Placement(1, 2)}), 3)}),
           VxJson::array({0, 1, 0}));
  const auto tracks = VxRefSongNoteEvents(song, false);
  ASSERT_EQ(tracks.size(), 1u);
  EXPECT_EQ(tracks[0], (Events{{12000, 1, 60, 100},
                               {12500, 0, 60, 0},  // slot 1: 4000 x 3
                               {24250, 1, 62, 90},
                               {24350, 0, 62, 0},  // slot 2: 4000 x (4 + 2) + 250
                               {40000, 1, 60, 100},
                               {40500, 0, 60, 0}}));  // slot 3: 4000 x (4 + 3 + 3)
}

TEST(RefSongEvents, EqualTicksKeepTheirOrderOfCollection) {
  // A note ending where the next one starts: the note-off first, as it was collected first. A note of
  // length 0 gives its note-on and then its note-off at one tick. Passages go to the track whose
  // number they name, not to the position of that number.
  const VxJson song =
      Song(VxJson::array({Track(5), Track(3)}),
           VxJson::array({Passage(3, VxJson::array({Note(0, 1000, 60, 100), Note(1000, 0, 60, 80)})),
                          Passage(5, VxJson::array({Note(1000, 10, 40, 70)}))}),
           VxJson::array({Part(VxJson::array({Placement(1, 0), Placement(0, 0)}), 1)}), VxJson::array({0}));
  const auto tracks = VxRefSongNoteEvents(song, false);
  ASSERT_EQ(tracks.size(), 2u);
  EXPECT_EQ(tracks[0], (Events{{1000, 1, 40, 70}, {1010, 0, 40, 0}}));
  EXPECT_EQ(tracks[1], (Events{{0, 1, 60, 100}, {1000, 0, 60, 0}, {1000, 1, 60, 80}, {1000, 0, 60, 0}}));

  const VxJson answer = VxRefSongEventsAnswer(song, false, "midi");
  EXPECT_EQ(answer["status"], 0);
  EXPECT_EQ(answer["t"], VxJson::array({0, 1}));
  EXPECT_EQ(answer["midi"][0], ParseJsonText("[[1000, 1, 40, 70], [1010, 0, 40, 0]]"));
}

TEST(RefSongEvents, EmptyDescriptions) {
  const VxJson empty = Song(VxJson::array(), VxJson::array(), VxJson::array(), VxJson::array());
  EXPECT_TRUE(VxRefSongNoteEvents(empty, false).empty());
  VxJson full = empty;
  full["o"] = VxJson::array();
  EXPECT_EQ(VxRefSongEventsAnswer(full, true, "render"), ParseJsonText(R"({"status": 0, "t": [], "render": []})"));
  // A part without placements takes its length and gives no notes.
  const VxJson silent = Song(VxJson::array({Track(0)}), VxJson::array(), VxJson::array({Part(VxJson::array(), 2)}),
                             VxJson::array({0, 0}));
  EXPECT_EQ(VxRefSongNoteEvents(silent, false), std::vector<Events>(1));
}

TEST(RefSongEvents, DescriptionsThatAreRefused) {
  const VxJson good =
      Song(VxJson::array({Track(0)}), VxJson::array({Passage(0, VxJson::array({Note(0, 10, 60, 100)}))}),
           VxJson::array({Part(VxJson::array({Placement(0, 0)}), 1)}), VxJson::array({0}));
  ASSERT_NO_THROW(VxRefSongNoteEvents(good, false));
  struct Case {
    const char* name;
    VxJson::json_pointer pointer;
    VxJson value;
  };
  using P = VxJson::json_pointer;
  const Case cases[] = {
      {"tracks not a list", P("/t"), "x"},
      {"track number a real", P("/t/0/n"), 1.0},
      {"track without channel", P("/t/0"), VxJson{{"n", 0}}},
      {"passage on no track", P("/f/0/t"), 7},
      {"notes not a list", P("/f/0/e"), VxJson::object()},
      {"pitch above 127", P("/f/0/e/0/n"), 128},
      {"velocity below 0", P("/f/0/e/0/v"), -1},
      {"negative tick", P("/f/0/e/0/t"), -5},
      {"negative length", P("/f/0/e/0/l"), -1},
      {"tick a text", P("/f/0/e/0/t"), "0"},
      {"tick a truth value", P("/f/0/e/0/t"), true},
      {"placement of no passage", P("/s/0/i/0/f"), 1},
      {"negative offset", P("/s/0/i/0/o"), -1},
      {"part length out of range", P("/s/0/l"), 2000000},
      {"form slot of no part", P("/p/0"), 1},
      {"form slot a text", P("/p/0"), "0"},
      {"form not a list", P("/p"), 0},
      {"song a list", P(""), VxJson::array()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    VxJson song = good;
    song[c.pointer] = c.value;
    EXPECT_THROW(VxRefSongNoteEvents(song, false), VxRefFieldError);
  }
  // The full description needs the keys of its own form.
  EXPECT_THROW(VxRefSongNoteEvents(good, true), VxRefFieldError);
}

TEST(RefSongEvents, AnswersTooLargeAreRefusedBeforeTheyAreMade) {
  // 1000 notes played 600 times: 1.2 million events.
  VxJson notes = VxJson::array();
  for (int i = 0; i < 1000; ++i) notes.push_back(Note(i, 1, 60, 100));
  const VxJson song =
      Song(VxJson::array({Track(0)}), VxJson::array({Passage(0, notes)}),
           VxJson::array({Part(VxJson::array({Placement(0, 0)}), 1)}), VxJson(std::vector<int>(600, 0)));
  EXPECT_THROW(VxRefSongNoteEvents(song, false), VxRefFieldError);
  VxJson shorter = song;
  shorter["p"] = VxJson(std::vector<int>(400, 0));
  EXPECT_EQ(VxRefSongNoteEvents(shorter, false)[0].size(), 800000u);
}
