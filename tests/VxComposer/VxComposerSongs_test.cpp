// Whole compositions on a generated content library (12 phrase packs, the instrument packs of the
// TimGM6mb SoundFont) with a fake composition service that answers exactly as the service does:
// determinism (in this process and in two others), complete songs for every style of the first group,
// the three request lists, the refusal of broken answers, the phrase search, the refits and the song
// assembly of a style of the test's own.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <set>

#include "VxComposerDigest.h"
#include "VxComposerInternal.h"
#include "VxComposerTestKit.h"
#include "VxLog.h"
#include "VxSmfFile.h"

namespace {

// Drives a composer through both halves of a composition: StartComposition builds a song and
// returns the request lists, a fake service turns the seeds into note records, and
// FinishComposition checks those records and puts them into the same song. Finishing needs a
// started song, and a refused answer leaves that song waiting for another try. The fixture gives
// each test a new composer, while the generated packs are built once per process and shared. Log
// output goes through a process-wide writer, so tests that count log lines install their own for a
// limited scope. The last tests swap in a tiny style whose outcome can be worked out by hand.
constexpr int kPhrasePacks = 12;
constexpr std::int64_t kFirstSeed = 1;
constexpr std::int64_t kLastSeed = 20;

// The library every test of this file composes from, shared with the other test processes of the build.
const VxTestLibrary& SharedLibrary() {
  // Built on the first call and kept until the process ends, so the first test to run pays for it.
  // A failed build is not noticed here; the fixture checks Ok() before each test.
  static const std::unique_ptr<VxTestLibrary> library = VxTestLibrary::Shared(kPhrasePacks);
  return *library;
}

// Collects log text for as long as the object lives. The writer is shared by the whole process, so
// the scope of a capture decides which lines are counted, and two captures must not overlap.
class LogCapture {
 public:
  LogCapture() {
    // The lambda keeps the address of this object, so the object must stay where it is and must
    // not be copied while it is installed.
    SetLogConsoleWriter([this](std::string_view aLine) { mText += aLine; });
  }
  // Hands the log back to the quiet setting, because the installed lambda would otherwise point to
  // a destroyed object.
  ~LogCapture() { VxQuietLog(); }
  std::size_t Count(const std::string& aNeedle) const {
    std::size_t count = 0;
    // The search resumes one character after each hit, so overlapping hits count too: "aa" is
    // found twice in "aaa".
    for (std::size_t at = mText.find(aNeedle); at != std::string::npos; at = mText.find(aNeedle, at + 1)) ++count;
    return count;
  }

 private:
  std::string mText;
};

class ComposerSongTest : public ::testing::Test {
 protected:
  void SetUp() override {
    VxQuietLog();
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs on a library
    // that could not be built.
    ASSERT_TRUE(Library().Ok()) << Library().Error();
    mComposer.SetPacks(Library().mInstruments, Library().mPhrases);
  }
  // Runs after the test body and its local objects are gone, so after the destructor of a
  // LogCapture declared in the test.
  void TearDown() override { ResetLogSeams(); }
  static const VxTestLibrary& Library() { return SharedLibrary(); }
  static const VxPhrasePacks& Packs() { return *Library().mPhrases; }
  VxComposer mComposer;
};

// Returns what the command writes to standard output and waits for it to end. The exit status is
// dropped, and a pipe that cannot be opened gives an empty string, so callers notice a failure
// through text that differs from what they expect.
std::string RunAndRead(const std::string& aCommand) {
  std::string out;
  FILE* pipe = popen(aCommand.c_str(), "r");
  if (!pipe) return out;
  char buffer[4096];
  while (std::fgets(buffer, sizeof buffer, pipe)) out += buffer;
  pclose(pipe);
  return out;
}

// The loudest combined velocity of a phrase on the sixteenth-note grid (loudest + 0.3 x the others).
std::int64_t CombinedPeak(const VxPhrase& aPhrase) {
  // A measure has 4000 ticks, which makes sixteen steps of 250. With velocities 90 and 45 sounding
  // together the sum is 135 and the result 90 + 45 * 0.3 = 103.5, cut to 103. A phrase with
  // nothing sounding at a grid point gives 0.
  std::int64_t peak = 0;
  for (std::int64_t t = 0; t < aPhrase.GetLengthInMeasures() * 4000; t += 250) {
    std::int64_t loudest = 0, sum = 0;
    for (const auto& note : *aPhrase.GetNotes()) {
      // Both ends are exclusive: a note at tick 0 with length 1000 counts at 250, 500 and 750, but
      // neither at 0 nor at 1000. A note that lies between two grid points does not count.
      if (note->GetTick() < t && note->GetTick() + note->GetLength() > t) {
        sum += note->GetVelocity();
        loudest = std::max(loudest, note->GetVelocity());
      }
    }
    peak = std::max(peak, static_cast<std::int64_t>(loudest + (sum - loudest) * 0.3));
  }
  return peak;
}

// ---------------------------------------------------------------------------------------------
// Determinism

TEST_F(ComposerSongTest, EveryGroupOneGenreComposesTheSameSongForTheSameSeed) {
  // Collects one line per song, by genre and then by seed. The digest program has to print in the
  // same order, since the whole texts are compared.
  std::string digests;
  for (int genre : VX_GROUP1_GENRES) {
    // Emptied for each genre: two seeds must differ within a genre, while songs of different
    // genres are not compared.
    std::set<std::string> texts;
    for (std::int64_t seed = kFirstSeed; seed <= kLastSeed; ++seed) {
      const VxComposedSong first = VxComposeWithFake(mComposer, Packs(), seed, genre);
      ASSERT_EQ(first.mStatus, 0) << "genre " << genre << " seed " << seed;
      // Saved as text right away, because the digest below uses the same composer again, and the
      // comparison must not depend on what happens to its song later.
      const std::string text = VxSongSavedText(*first.mSong);
      // A fresh composer and the one that composed other songs meanwhile give the same bytes.
      VxComposer other;
      other.SetPacks(Library().mInstruments, Library().mPhrases);
      const VxComposedSong again = VxComposeWithFake(other, Packs(), seed, genre);
      ASSERT_EQ(again.mStatus, 0);
      EXPECT_EQ(VxSongSavedText(*again.mSong), text) << "genre " << genre << " seed " << seed;
      // Comparing the request lists as well shows that both runs asked for the same thing, not
      // merely that they ended with equal songs.
      EXPECT_EQ(again.mRequest.mSeeds, first.mRequest.mSeeds);
      EXPECT_EQ(again.mRequest.mStructure, first.mRequest.mStructure);
      EXPECT_EQ(again.mRequest.mSections, first.mRequest.mSections);
      EXPECT_TRUE(texts.insert(text).second) << "another seed gave the same song: genre " << genre << " seed " << seed;
      // Uses mComposer after it has already composed this seed, so state left over from an earlier
      // song would show up as a difference from the new processes.
      digests += VxCompositionDigest(mComposer, Packs(), seed, genre) + "\n";
    }
  }
  // Two more processes compose the same songs.
  const std::string command = std::string(VX_COMPOSE_DIGEST) + " '" + Library().Folder() + "' " +
                              std::to_string(kPhrasePacks) + " " + std::to_string(kFirstSeed) + " " +
                              std::to_string(kLastSeed);
  // RunAndRead waits for the end of its process, so the two run one after the other. A process
  // that fails to start yields empty text, which cannot equal the digests.
  const std::string process1 = RunAndRead(command);
  const std::string process2 = RunAndRead(command);
  EXPECT_EQ(process1, digests);
  EXPECT_EQ(process2, digests);
}

// ---------------------------------------------------------------------------------------------
// Complete songs

TEST_F(ComposerSongTest, EveryGroupOneGenreComposesACompleteSong) {
  for (int genre : VX_GROUP1_GENRES) {
    for (std::int64_t seed = kFirstSeed; seed <= kLastSeed; ++seed) {
      SCOPED_TRACE("genre " + std::to_string(genre) + " seed " + std::to_string(seed));
      const VxComposedSong composed = VxComposeWithFake(mComposer, Packs(), seed, genre);
      ASSERT_EQ(composed.mStatus, 0);
      VxTune& song = *composed.mSong;
      EXPECT_EQ(mComposer.GetSong(), composed.mSong);
      EXPECT_EQ(song.GetGenre(), genre);

      // Tracks: at most 16, each on its own channel 0..15, each with an instrument of the packs.
      const auto& tracks = song.GetTracks();
      ASSERT_FALSE(tracks.empty());
      EXPECT_LE(tracks.size(), 16u);
      // A set drops repeats, so its size equals the number of tracks just when no channel is used
      // twice. It is used again below to check the channels of the rendered notes.
      std::set<std::int64_t> channels;
      for (const auto& track : tracks) {
        EXPECT_GE(track->GetChannel(), 0);
        EXPECT_LE(track->GetChannel(), 15);
        channels.insert(track->GetChannel());
        // Fatal, because the next two lines dereference the instrument.
        ASSERT_TRUE(track->GetInstrumentRef()) << track->GetName();
        EXPECT_EQ(track->GetInstrumentRef()->GetSourceKind(), VX_INSTRUMENT_SOURCE_PACK);
        EXPECT_FALSE(track->GetInstrumentRef()->GetName().empty());
      }
      EXPECT_EQ(channels.size(), tracks.size()) << "two tracks share a channel";

      // Every passage has notes; pitched phrases peak within the style's velocity bounds.
      for (const auto& passage : song.GetPassages()) {
        EXPECT_TRUE(passage->HasNotes()) << "track " << passage->GetTrackNumber() << " phrase "
                                         << passage->GetModelNumber() << " variation " << passage->GetVariation();
        const auto track = song.FindTrackByNumber(passage->GetTrackNumber());
        ASSERT_TRUE(track);
        if (track->GetTrackKind() != VX_TRACK_KIND_PERCUSSION) {
          // Measured on the source phrase, not on the passage, so the bounds apply to the phrase
          // before a variation changes it.
          const std::int64_t peak = CombinedPeak(*passage->GetSourcePhrase());
          EXPECT_LE(peak, VX_PEAK_VELOCITY_MAX_DEFAULT);
          // A peak of 0 means that no note covers a grid point, for instance when the notes are
          // all shorter than a step and lie between two of them. Such a phrase has no loudness to
          // compare with the lower bound.
          if (peak > 0) {
            // CombinedPeak cuts off the fraction, so the measured value can fall just below the
            // real one; the bound leaves two units of room.
            EXPECT_GE(peak, VX_PEAK_VELOCITY_MIN_DEFAULT - 2);
          }
          EXPECT_EQ(passage->GetSourcePhrase()->GetOrigin(), VX_PHRASE_ORIGIN_SERVER);
        } else {
          for (const auto& note : *passage->GetSourcePhrase()->GetNotes()) {
            // Group 0 marks a drum track that was not split, whose notes keep their own keys. In a
            // split track the track stands for the drum, so its notes share one pitch.
            if (passage->GetGroup() > 0) {
              EXPECT_EQ(note->GetPitch(), 60) << "a split drum plays at 60";
            }
          }
        }
      }

      // The song form plays part models that place passages, and no placement is left full.
      ASSERT_FALSE(song.GetForm().empty());
      for (std::size_t i = 0; i < song.GetForm().size(); ++i) {
        const auto& slot = song.GetForm()[i];
        // Order numbers must run 0, 1, 2 and so on without gaps, in step with the position in the
        // list.
        EXPECT_EQ(slot->GetOrderNumber(), static_cast<std::int64_t>(i));
        ASSERT_TRUE(slot->GetPartModel());
        EXPECT_FALSE(slot->GetPartModel()->GetPlacements().empty());
        for (const auto& placement : slot->GetPartModel()->GetPlacements()) EXPECT_FALSE(placement->IsFull());
      }
      EXPECT_GT(song.GetFormLength(), 0);

      // The MIDI rendering is a valid file with notes on the tracks' channels.
      ASSERT_EQ(song.RenderSong(), 0);
      const VxSmfFile midi = VxReadSmf(*song.GetRenderedMidi());
      EXPECT_EQ(midi.mDivision, VX_RESOLUTION);
      std::size_t noteOns = 0;
      for (const auto& track : midi.mTracks) {
        for (const auto& event : track.mEvents) {
          // In MIDI a note-on with velocity 0 means note-off, so it must not count as a sounding
          // note.
          if (event.IsChannelMessage() && event.Kind() == VX_SMF_NOTE_ON && event.mData2 > 0) {
            ++noteOns;
            EXPECT_EQ(channels.count(event.Channel()), 1u);
          }
        }
      }
      EXPECT_GT(noteOns, 0u);
    }
  }
}

// ---------------------------------------------------------------------------------------------
// The request lists

TEST_F(ComposerSongTest, TheRequestListsDescribeTheSong) {
  // Runs the first half only. The lists are compared with the song as StartComposition leaves it,
  // before an answer brings notes.
  const VxCompositionResult result = mComposer.StartComposition(7, VX_GENRE_TECH_HOUSE);
  ASSERT_EQ(result.mStatus, 0);
  VxTune& song = *mComposer.GetSong();
  const auto phrases = VxSongPhrases(song);
  // Fatal, because the loop uses one index for both lists: entry i must describe phrase i.
  ASSERT_EQ(result.mSeeds.size(), phrases.size());
  for (std::size_t i = 0; i < phrases.size(); ++i) {
    const VxJson& entry = result.mSeeds[i];
    const VxPhrase& phrase = *phrases[i];
    // Fields 0 to 2 hold the track, its group and the phrase; 3 to 5 the first pack and the two
    // parts of its note data location; 6 to 8 the same for the second pack; 9 the length; and 10
    // tells how the record is to be read.
    ASSERT_EQ(entry.size(), 11u);
    const auto [p1, r1] = phrase.GetFirstPackSource();
    const auto [p2, r2] = phrase.GetSecondPackSource();
    const auto track = song.FindTrackByNumber(phrase.GetTrackNumber());
    EXPECT_EQ(entry[0], phrase.GetTrackNumber());
    EXPECT_EQ(entry[1], track->GetGroup());
    EXPECT_EQ(entry[2], phrase.GetModelNumber());
    EXPECT_EQ(entry[3], p1);
    const auto location1 = Packs().GetNoteDataLocation(p1, r1);
    EXPECT_EQ(entry[4], location1.first);
    EXPECT_EQ(entry[5], location1.second);
    EXPECT_EQ(entry[9], Packs().GetDescriptor(p1, r1)["length"]);
    if (track->GetTrackKind() == VX_TRACK_KIND_PERCUSSION) {
      // A drum phrase has one source, so the three fields of the second are -1 and the last field
      // is 0. The fields repeated from the entry itself were checked above, which leaves this line
      // to check the fixed ones.
      EXPECT_EQ(entry, VxJson::array({entry[0], entry[1], entry[2], p1, entry[4], entry[5], -1, -1, -1, entry[9], 0}));
    } else {
      const auto location2 = Packs().GetNoteDataLocation(p2, r2);
      EXPECT_EQ(entry[6], p2);
      EXPECT_EQ(entry[7], location2.first);
      EXPECT_EQ(entry[8], location2.second);
      EXPECT_EQ(entry[10], VX_PHRASE_RECORD_PACK_LOCATION);
      // A compatible pair: other pack, other record, same length, a similar number of notes.
      EXPECT_NE(p1, p2);
      EXPECT_NE(r1, r2);
      const VxJson d1 = Packs().GetDescriptor(p1, r1);
      const VxJson d2 = Packs().GetDescriptor(p2, r2);
      EXPECT_EQ(d1["length"], d2["length"]);
      const std::int64_t count = d1["count"].get<std::int64_t>();
      // Integer division rounds the allowed difference down: a first phrase of 10 notes accepts 7
      // to 13, while one of 3 notes accepts exactly 3, as 90 / 100 is 0.
      EXPECT_LE(std::abs(d2["count"].get<std::int64_t>() - count), count * 30 / 100);
    }
  }
  ASSERT_EQ(result.mStructure.size(), song.GetForm().size());
  for (std::size_t i = 0; i < song.GetForm().size(); ++i) {
    const auto& model = song.GetForm()[i]->GetPartModel();
    // Compares pointers, so it looks for the very part model the slot plays, not for one with
    // equal content. A part played twice therefore gives the same index twice.
    const auto position = std::find(song.GetPartModels().begin(), song.GetPartModels().end(), model);
    EXPECT_EQ(result.mStructure[i], position - song.GetPartModels().begin());
  }
  ASSERT_EQ(result.mSections.size(), song.GetPartModels().size());
  for (std::size_t i = 0; i < song.GetPartModels().size(); ++i) {
    // Starts as an empty array and not as null, so a part without matching placements is expected
    // as [] and still takes its row.
    VxJson row = VxJson::array();
    for (const auto& placement : song.GetPartModels()[i]->GetPlacements()) {
      const auto& p = placement->GetPassage();
      if (song.FindTrackByNumber(p->GetTrackNumber())->GetGroup() == 0) {
        // Track 0, phrase 2, variation 3 gives 1 * 2 * 3 = 6. Without the + 1, each placement on
        // track 0 would give 0. Split tracks, whose group is not 0, are left out of the row.
        row.push_back((p->GetTrackNumber() + 1) * p->GetModelNumber() * p->GetVariation());
      }
    }
    EXPECT_EQ(result.mSections[i], row);
  }
}

TEST_F(ComposerSongTest, AGenreWithoutAStyleComposesNothing) {
  for (std::int64_t genre : {71, 77, 0, -1, 79}) {
    // Declared inside the loop, so each genre is judged by its own log lines.
    LogCapture log;
    const VxCompositionResult result = mComposer.StartComposition(5, genre);
    EXPECT_EQ(result.mStatus, VX_COMPOSER_NO_STYLE) << genre;
    EXPECT_TRUE(result.mSeeds.empty() && result.mStructure.empty() && result.mSections.empty());
    // Neither a song nor a style may stay behind, or a later FinishComposition could work on a
    // composition that never started.
    EXPECT_EQ(mComposer.GetSong(), nullptr);
    EXPECT_EQ(mComposer.mStyle, nullptr);
    EXPECT_EQ(log.Count("SONG OK!"), 0u);
  }
  // A composer that was never given packs stops at the start, even for a genre that has a style.
  // With no song started, finishing is refused as well.
  VxComposer bare;
  EXPECT_EQ(bare.StartComposition(5, VX_GENRE_HOUSE).mStatus, VX_COMPOSER_NO_PACKS);
  EXPECT_EQ(bare.FinishComposition(VxJson::array()).first, VX_COMPOSER_NO_SONG);
}

// ---------------------------------------------------------------------------------------------
// Broken answers of the composition service

struct AnswerCase {
  const char* mName;
  int mCode;
  std::function<void(VxJson& aFragments, const VxTune& aSong)> mBreak;
};

// The index of the first record of a drum track (aDrums) or of a pitched track.
std::size_t RecordOfKind(const VxJson& aFragments, const VxTune& aSong, bool aDrums) {
  for (std::size_t i = 0; i < aFragments.size(); ++i) {
    const auto track = aSong.FindTrackByNumber(aFragments[i]["t"].get<std::int64_t>());
    if ((track->GetTrackKind() == VX_TRACK_KIND_PERCUSSION) == aDrums) return i;
  }
  return 0;
}

// One started song serves all the cases, so each refusal also shows that the refusals before it
// did no harm.
TEST_F(ComposerSongTest, ABrokenAnswerIsRefusedAndTheSongStaysWhole) {
  const VxCompositionResult request = mComposer.StartComposition(3, VX_GENRE_HOUSE);
  ASSERT_EQ(request.mStatus, 0);
  const VxJson answer = VxFakeComposeAnswer(Packs(), request.mSeeds);
  ASSERT_EQ(answer["status"], 0);
  const auto song = mComposer.GetSong();
  const std::string before = VxSongSavedText(*song);
  const std::vector<AnswerCase> cases{
      {"not a list", VX_COMPOSER_ANSWER_MALFORMED,
       [](VxJson& f, const VxTune&) {
         // A braced pair that begins with a string becomes a JSON object, so the whole answer is a
         // map here instead of a list.
         f = VxJson{{"t", 0}};
       }},
      {"a record that is not a map", VX_COMPOSER_ANSWER_MALFORMED, [](VxJson& f, const VxTune&) { f.push_back(5); }},
      {"a track number as text", VX_COMPOSER_ANSWER_MALFORMED, [](VxJson& f, const VxTune&) { f[0]["t"] = "0"; }},
      {"a phrase number as a truth value", VX_COMPOSER_ANSWER_MALFORMED,
       [](VxJson& f, const VxTune&) { f[0]["m"] = true; }},
      {"no phrase number", VX_COMPOSER_ANSWER_MALFORMED, [](VxJson& f, const VxTune&) { f[1].erase("m"); }},
      {"no notes", VX_COMPOSER_ANSWER_MALFORMED, [](VxJson& f, const VxTune&) { f[1].erase("e"); }},
      {"notes that are not a list", VX_COMPOSER_ANSWER_MALFORMED,
       [](VxJson& f, const VxTune&) { f[1]["e"] = VxJson::object(); }},
      {"a note of three values", VX_COMPOSER_ANSWER_MALFORMED,
       [](VxJson& f, const VxTune&) {
         // A note is tick, length, pitch and velocity, in this order; here the velocity is
         // missing. The cases that follow spoil one value each and keep the others in range, so
         // the status can come from that value alone.
         f[1]["e"].push_back(VxJson::array({0, 100, 60}));
       }},
      {"a note with a real number", VX_COMPOSER_ANSWER_MALFORMED,
       [](VxJson& f, const VxTune&) {
         f[1]["e"].push_back(VxJson::array({0, 100.5, 60, 90}));
       }},
      {"a pitch above 127", VX_COMPOSER_ANSWER_NOTE_RANGE,
       [](VxJson& f, const VxTune&) {
         f[1]["e"].push_back(VxJson::array({0, 100, 128, 90}));
       }},
      {"a negative velocity", VX_COMPOSER_ANSWER_NOTE_RANGE,
       [](VxJson& f, const VxTune&) {
         f[1]["e"].push_back(VxJson::array({0, 100, 60, -1}));
       }},
      {"a negative length", VX_COMPOSER_ANSWER_NOTE_RANGE,
       [](VxJson& f, const VxTune&) {
         f[1]["e"].push_back(VxJson::array({0, -100, 60, 90}));
       }},
      {"a note after the end of the phrase", VX_COMPOSER_ANSWER_NOTE_RANGE,
       [](VxJson& f, const VxTune&) {
         // Tick 1,200,000 is where measure 301 would begin, far past the phrase.
         f[1]["e"].push_back(VxJson::array({4000LL * 300, 100, 60, 90}));
       }},
      {"a tick beyond every limit", VX_COMPOSER_ANSWER_NOTE_RANGE,
       [](VxJson& f, const VxTune&) {
         // 2^63 is one more than the largest signed 64-bit value, and a plain conversion would
         // make it negative. It is still a whole number, so the answer counts as out of range and
         // not as malformed.
         f[1]["e"].push_back(VxJson::array({std::uint64_t{1} << 63, 100, 60, 90}));
       }},
      {"far too many notes", VX_COMPOSER_ANSWER_NOTE_RANGE,
       [](VxJson& f, const VxTune&) {
         // Emptied first, so that together with the <= below the list holds exactly one note more
         // than the maximum. Each of these notes is valid by itself, which leaves their number as
         // the reason for the refusal.
         f[1]["e"] = VxJson::array();
         for (int i = 0; i <= VX_COMPOSER_RECORD_NOTES_MAX; ++i) f[1]["e"].push_back(VxJson::array({0, 10, 60, 90}));
       }},
      {"a phrase that was not asked for", VX_COMPOSER_ANSWER_UNKNOWN_PHRASE,
       [](VxJson& f, const VxTune&) { f[0]["t"] = 99; }},
      {"a second record for a phrase", VX_COMPOSER_ANSWER_DUPLICATE_PHRASE,
       [](VxJson& f, const VxTune&) { f.push_back(f[0]); }},
      {"a phrase without record", VX_COMPOSER_ANSWER_MISSING_PHRASE,
       [](VxJson& f, const VxTune&) { f.erase(f.size() - 1); }},
      {"an empty list", VX_COMPOSER_ANSWER_MISSING_PHRASE, [](VxJson& f, const VxTune&) { f = VxJson::array(); }},
      {"a pitched phrase without notes", VX_COMPOSER_ANSWER_EMPTY_PHRASE,
       [](VxJson& f, const VxTune& s) { f[RecordOfKind(f, s, false)]["e"] = VxJson::array(); }},
      {"a drum phrase without drum keys", VX_COMPOSER_ANSWER_NO_DRUMS,
       [](VxJson& f, const VxTune& s) {
         // The double braces make a list with one note, at pitch 20. Its values are in range, so
         // it passes the note checks and fails for want of a drum key.
         f[RecordOfKind(f, s, true)]["e"] = VxJson::array({{0, 60, 20, 90}});
       }},
      {"drums that need more than sixteen tracks", VX_COMPOSER_ANSWER_TOO_MANY_DRUMS,
       [](VxJson& f, const VxTune& s) {
         VxJson& notes = f[RecordOfKind(f, s, true)]["e"];
         // Adds one note for each of the 26 keys from 35 to 60. Since drums are split into tracks
         // by key, these alone would go beyond sixteen.
         for (int key = 35; key <= 60; ++key) notes.push_back(VxJson::array({key * 10, 60, key, 90}));
       }},
  };
  for (const AnswerCase& c : cases) {
    // A copy for each case, so the damage done by one does not reach the next, and the untouched
    // answer is left for the end.
    VxJson fragments = answer["fragments"];
    c.mBreak(fragments, *song);
    const auto [status, finished] = mComposer.FinishComposition(fragments);
    EXPECT_EQ(status, c.mCode) << c.mName;
    EXPECT_EQ(finished, nullptr) << c.mName;
    EXPECT_EQ(mComposer.GetSong(), song) << c.mName;
    // The same pointer could still hold altered content, so the saved text is compared too. This
    // catches an answer that was applied in part before it was refused.
    EXPECT_EQ(VxSongSavedText(*song), before) << c.mName << ": the song changed";
  }
  // The song is still whole: the right answer completes it.
  const auto [status, finished] = mComposer.FinishComposition(answer["fragments"]);
  EXPECT_EQ(status, 0);
  // The composition is completed in place: the song returned is the object that StartComposition
  // made.
  EXPECT_EQ(finished, song);
}

// ---------------------------------------------------------------------------------------------
// Phrase search

TEST(ComposerPhraseSearch, TheNoteCountWindowIsThirtyPercent) {
  // The margin is cut to a whole number: 30 * 10 / 100 = 3 gives 7 to 13, and 30 * 3 / 100 = 0
  // leaves 3 to 3.
  EXPECT_EQ(VxComposer::RangeAround(10, 30.0), VxJson::array({7, 13}));
  EXPECT_EQ(VxComposer::RangeAround(3, 30.0), VxJson::array({3, 3}));
  EXPECT_EQ(VxComposer::RangeAround(0, 30.0), VxJson::array({0, 0}));
  // The percentage is passed as a floating-point number, so each count is compared with plain
  // integer arithmetic; a rounding error must not move a bound by one. The assertion is fatal, so
  // a mismatch stops the loop instead of filling the log.
  for (std::int64_t value = 0; value <= 65535; ++value) {
    const std::int64_t d = 30 * value / 100;
    ASSERT_EQ(VxComposer::RangeAround(value, 30.0), VxJson::array({value - d, value + d})) << value;
  }
}

TEST_F(ComposerSongTest, ASearchDrawsPacksUntilOneHoldsAMatch) {
  // Both generators start with the same seed. The test repeats on the second the draws it expects
  // of the search on the first, and equal next values then prove that no draw was added or left
  // out.
  VxPcg64 generator(11);
  VxPcg64 expected(11);
  {
    LogCapture log;
    // No phrase is 200 measures long, so each try fails. There are as many tries as packs, but
    // each try draws from the full range, so a pack may come up more than once.
    const VxJson none = mComposer.SearchPhrase(generator, {{"measures", {200}}});
    EXPECT_EQ(none, (VxJson{{"status", VX_COMPOSER_NO_MATCH}}));
    EXPECT_EQ(log.Count("Matching fragments: 0"), static_cast<std::size_t>(kPhrasePacks));
    for (int i = 0; i < kPhrasePacks; ++i) expected.Integers(0, kPhrasePacks);
    // Takes one value from each generator, which keeps the two in step for the second half of the
    // test.
    EXPECT_EQ(generator.Next64(), expected.Next64()) << "one pack draw per try, nothing more";
  }
  // Criteria without a known key match every phrase of the first pack drawn: one pack draw, one record draw.
  const VxJson any = mComposer.SearchPhrase(generator, {{"colour", {1}}});
  ASSERT_EQ(any["status"], 0);
  // The pack has to be drawn first, because its number of records sets the range of the second
  // draw.
  const std::int64_t pack = expected.Integers(0, kPhrasePacks);
  const auto records = Packs().GetPack(pack)->CountRecords();
  const std::int64_t order = expected.Integers(0, records);
  EXPECT_EQ(any["pack"], pack);
  EXPECT_EQ(any["order"], order);
  EXPECT_EQ(any["info"], Packs().GetDescriptor(pack, order));
  EXPECT_EQ(generator.Next64(), expected.Next64());
}

TEST_F(ComposerSongTest, APhraseGetsTwoCompatibleSources) {
  for (int i = 0; i < 20; ++i) {
    auto phrase = std::make_shared<VxPhrase>();
    phrase->SetCriteria({{"measures", {4}}, {"genre", {VX_GENRE_HOUSE}}});
    // Copied before the search. The second source must also match the first in length and note
    // count, and that narrowing must not be left in the criteria of the phrase.
    const VxJson criteria = phrase->GetCriteria();
    ASSERT_EQ(mComposer.ChooseSourcePair(phrase), 0);
    const auto [p1, r1] = phrase->GetFirstPackSource();
    const auto [p2, r2] = phrase->GetSecondPackSource();
    EXPECT_NE(p1, p2);
    EXPECT_NE(r1, r2);
    const VxJson d1 = Packs().GetDescriptor(p1, r1);
    const VxJson d2 = Packs().GetDescriptor(p2, r2);
    EXPECT_EQ(d1["length"], 4);
    EXPECT_EQ(d2["length"], 4);
    const std::int64_t count = d1["count"].get<std::int64_t>();
    EXPECT_LE(std::abs(d2["count"].get<std::int64_t>() - count), count * 30 / 100);
    EXPECT_EQ(phrase->GetCriteria(), criteria) << "the phrase's own criteria stay";
  }
  auto impossible = std::make_shared<VxPhrase>();
  impossible->SetCriteria({{"measures", {200}}});
  LogCapture log;
  EXPECT_EQ(mComposer.ChooseSourcePair(impossible), VX_COMPOSER_NO_PAIR);
  EXPECT_EQ(log.Count("ERROR: Unable to obtain a compatibility match!"), 1u);
  // -1, -1 stands for no source. A failed search must not leave a first source without its
  // partner.
  EXPECT_EQ(impossible->GetFirstPackSource(), (VxPackSource{-1, -1}));
}

// ---------------------------------------------------------------------------------------------
// Phrase refits

TEST_F(ComposerSongTest, RefitsGiveAPhraseNewSourcesAndApplyTheNewNotes) {
  const VxComposedSong composed = VxComposeWithFake(mComposer, Packs(), 5, VX_GENRE_HOUSE);
  ASSERT_EQ(composed.mStatus, 0);
  VxTune& song = *composed.mSong;
  std::shared_ptr<VxPhrase> melody, drums;
  for (const auto& passage : song.GetPassages()) {
    const auto kind = song.FindTrackByNumber(passage->GetTrackNumber())->GetTrackKind();
    // Takes the first phrase of each kind; the test for null keeps later passages from replacing
    // it.
    if (kind == VX_TRACK_KIND_MELODIC && !melody) melody = passage->GetSourcePhrase();
    if (kind == VX_TRACK_KIND_PERCUSSION && !drums) drums = passage->GetSourcePhrase();
  }
  ASSERT_TRUE(melody && drums);
  // Refits draw from the generator of the caller, so a fixed seed makes the whole sequence of
  // refits below repeatable.
  VxPcg64 engine(424242);

  // A new first source: the second stays.
  const VxPackSource first = melody->GetFirstPackSource();
  const VxPackSource second = melody->GetSecondPackSource();
  const auto [status, request] = mComposer.RefitFirstSource(melody, engine);
  ASSERT_EQ(status, 0);
  ASSERT_EQ(request.size(), 11u);
  EXPECT_NE(melody->GetFirstPackSource(), first);
  EXPECT_EQ(melody->GetSecondPackSource(), second);
  const auto [p1, r1] = melody->GetFirstPackSource();
  const auto location1 = Packs().GetNoteDataLocation(p1, r1);
  const auto location2 = Packs().GetNoteDataLocation(second.first, second.second);
  // The request names the new first source beside the old second one, so the service can combine
  // the two again. The group in the second field is 0, as this track is not a split drum.
  EXPECT_EQ(request, VxJson::array({melody->GetTrackNumber(), 0, melody->GetModelNumber(), p1, location1.first,
                                    location1.second, second.first, location2.first, location2.second,
                                    melody->GetLengthInMeasures(), VX_PHRASE_RECORD_PACK_LOCATION}));

  // The service's answer replaces the notes; the passages made from the phrase follow.
  const VxJson answer = VxFakeFragmentAnswer(Packs(), request);
  ASSERT_EQ(answer["status"], 0);
  ASSERT_EQ(mComposer.ApplyRefitRecord(melody, answer["fragment"]), 0);
  EXPECT_EQ(melody->GetNotes()->size(), answer["fragment"]["e"].size());
  EXPECT_EQ(melody->GetOrigin(), VX_PHRASE_ORIGIN_SERVER);
  EXPECT_TRUE(melody->IsReplaced());
  // Variation 1 plays the phrase unchanged, so its notes must equal the new ones. This shows that
  // applying the record also rebuilds the passage.
  const auto original = song.FindPassage(melody->GetTrackNumber(), melody->GetModelNumber(), 1);
  ASSERT_TRUE(original);
  EXPECT_EQ(VxNotesOf(*original->GetNotes()), VxNotesOf(*melody->GetNotes()));

  // A new second source; a new pair.
  const auto [status2, request2] = mComposer.RefitSecondSource(melody, engine);
  ASSERT_EQ(status2, 0);
  EXPECT_NE(melody->GetSecondPackSource(), second);
  EXPECT_EQ(request2[9], melody->GetLengthInMeasures());
  const auto [status3, request3] = mComposer.RefitBothSources(melody, engine);
  ASSERT_EQ(status3, 0);
  // Fields 3 and 6 are the pack numbers of the two sources. The next line asks for different
  // record numbers as well, the same rule that holds for a pair chosen at the start.
  EXPECT_NE(request3[3], request3[6]);
  EXPECT_NE(melody->GetFirstPackSource().second, melody->GetSecondPackSource().second);

  // A drum phrase has a first source only: the refits that need both change nothing.
  const VxPackSource drumSource = drums->GetFirstPackSource();
  // Replacing the first source needs a second one to match it with, so this is refused too, and
  // the sources stay as they were.
  EXPECT_EQ(mComposer.RefitFirstSource(drums, engine).first, VX_COMPOSER_REFIT_NO_SOURCE);
  EXPECT_EQ(mComposer.RefitSecondSource(drums, engine).first, VX_COMPOSER_REFIT_NO_SOURCE);
  EXPECT_EQ(drums->GetFirstPackSource(), drumSource);
  EXPECT_EQ(drums->GetSecondPackSource(), (VxPackSource{-1, -1}));

  // A broken record is refused before the notes change; a record for another phrase is reported and
  // applied all the same.
  const auto notes = VxNotesOf(*melody->GetNotes());
  VxJson broken = answer["fragment"];
  // Appended after the valid notes, so a check made note by note while writing would already have
  // changed the phrase when it reached pitch 200.
  broken["e"].push_back(VxJson::array({0, 10, 200, 90}));
  EXPECT_EQ(mComposer.ApplyRefitRecord(melody, broken), VX_COMPOSER_ANSWER_NOTE_RANGE);
  EXPECT_EQ(mComposer.ApplyRefitRecord(melody, VxJson::array()), VX_COMPOSER_ANSWER_MALFORMED);
  EXPECT_EQ(VxNotesOf(*melody->GetNotes()), notes);
  VxJson elsewhere = VxJson{{"t", 99}, {"m", melody->GetModelNumber()}, {"e", {{0, 1000, 60, 100}}}};
  {
    LogCapture log;
    EXPECT_EQ(mComposer.ApplyRefitRecord(melody, elsewhere), 0);
    // Track 99 does not belong to this phrase, yet the mismatch is merely logged, once, and the
    // status is 0.
    EXPECT_EQ(log.Count("ASSERT failed!"), 1u);
  }
  // The one new note replaces all the old ones. VxTestNote lists pitch, tick, length and velocity,
  // so the record 0, 1000, 60, 100 reads 60, 0, 1000, 100 here.
  EXPECT_EQ(VxNotesOf(*melody->GetNotes()), (std::vector<VxTestNote>{{60, 0, 1000, 100}}));
}

// ---------------------------------------------------------------------------------------------
// Song assembly with a style of the test's own

struct TestStyleSetup {
  std::vector<int> mTempos{126, 128, 130, 132};
  std::string mRolePath = "*";
  std::string mSeedText = "RND 5 5";
};

// A style small enough to check by hand: one melodic track and one phrase with two variations,
// placed in three of four sections. The setup supplies the tempos, the instrument path and the
// text of the random seed.
class TestStyle : public VxRuleKit {
 public:
  explicit TestStyle(TestStyleSetup aSetup) : mSetup(std::move(aSetup)) {}
  VxBuildResult Build() override {
    VxRuleKit::Build();
    SetGenre(VX_GENRE_HOUSE);
    SetTempos(mSetup.mTempos);
    AddRole("Lead");
    AddRoleKind("Lead", VX_TYPE_MELODIC);
    AddRoleInstruments("Lead", {mSetup.mRolePath});
    AddVariationType("Original", VX_VARIATION_AS_ORIGINAL, {}, {"ORIGINAL"});
    // The seed is a text that is resolved while composing: "RND 5 5" draws from a range that holds
    // 5 alone, which makes the result known. The variation is derived from Original, so it needs
    // that one as its source.
    AddVariationType("RandomOffset", VX_VARIATION_RANDOM_OFFSET, {{"Seed", mSetup.mSeedText}, {"MaxDelta", 6}},
                     {"VARIATION", "Original"});
    AddPhraseModel("Melody", {.measures = {4}});
    AddTrack("Lead", "Lead", VX_TRACK_KIND_MELODIC, 90, 0, 100, "Lead");
    AddSlot("Lead1", "Lead", "Melody", "Lead 1", {"Original", "RandomOffset"});
    AddSection("Verse1", "Verse", 5);
    Place("Verse1", "Lead1", "Original", true);
    AddSection("Chorus1", "Chorus", 2);
    Place("Chorus1", "Lead1", "RandomOffset");
    AddSection("Chorus2", "Chorus", 2);
    Place("Chorus2", "Lead1", "Original");
    // Gets no placement and appears in no song form, so it must not show up among the parts or
    // change the numbering of the other choruses.
    AddSection("Chorus3", "Chorus", 2);
    AddArrangementLine("Lead");
    // No section is called X, so this line yields three slots. The second option is added after
    // it, which makes four.
    AddSongFormOption(1, "Verse1 > Chorus1 > X > Chorus1");
    AddSongFormOption(2, "Chorus2");
    return {mErrorCode, mErrorText};
  }

 private:
  TestStyleSetup mSetup;
};

class TestStyleComposer : public VxComposer {
 public:
  explicit TestStyleComposer(TestStyleSetup aSetup) : mSetup(std::move(aSetup)) {}
  // Ignores the genre asked for, so the tests can pass any number. Each call makes a new style, so
  // no state passes from one composition to the next.
  std::shared_ptr<VxRuleKit> NewGenreStyle(std::int64_t) const override { return std::make_shared<TestStyle>(mSetup); }

 private:
  TestStyleSetup mSetup;
};

TEST_F(ComposerSongTest, TheAssemblyBuildsTheSongModelFromTheMarkedStyle) {
  // The tempo is the first draw of a composition (numpy: tests/VxComposer/gen_composer_golden.py).
  const std::map<std::int64_t, std::int64_t> tempos{{1, 128}, {2, 132}, {3, 132}, {4, 130},
                                                    {5, 130}, {6, 128}, {7, 132}, {8, 130}};
  // A draw placed before the tempo would shift these values. Seed 1 gives 128, the second of the
  // four tempos.
  for (const auto& [seed, tempo] : tempos) {
    TestStyleComposer composer({});
    composer.SetPacks(Library().mInstruments, Library().mPhrases);
    const VxCompositionResult result = composer.StartComposition(seed, 1);
    ASSERT_EQ(result.mStatus, 0);
    VxTune& song = *composer.GetSong();
    EXPECT_EQ(song.GetTempo(), static_cast<double>(tempo)) << seed;
    EXPECT_EQ(song.GetGenre(), VX_GENRE_HOUSE);
    ASSERT_EQ(song.GetTracks().size(), 1u);
    EXPECT_EQ(song.GetTracks()[0]->GetChannel(), 0);

    // Two passages share the phrase; the derived one counts from the first and took its drawn seed.
    const auto& passages = song.GetPassages();
    ASSERT_EQ(passages.size(), 2u);
    EXPECT_EQ(passages[0]->GetSourcePhrase(), passages[1]->GetSourcePhrase());
    EXPECT_EQ(passages[0]->GetSourceVariation(), 0);
    EXPECT_EQ(passages[1]->GetVariation(), 2);
    EXPECT_EQ(passages[1]->GetSourceVariation(), 1);
    // The text "RND 5 5" has become the number 5, while MaxDelta is taken over as it was.
    EXPECT_EQ(passages[1]->GetParameters(), (VxJson{{"Type", 2}, {"Seed", 5}, {"MaxDelta", 6}}));

    // Sections of one label are numbered; an unplayed one counts for nothing.
    std::vector<std::string> labels;
    for (const auto& part : song.GetPartModels()) {
      labels.push_back(part->GetName() + "/" + std::to_string(part->GetModelNumber()));
    }
    // A label used once keeps its plain name, while the two choruses that are played get a number.
    // The count behind the slash restarts for each label, so Verse and Chorus 1 both have 1.
    EXPECT_EQ(labels, (std::vector<std::string>{"Verse/1", "Chorus 1/1", "Chorus 2/2"}));
    // "Verse1 > Chorus1 > X > Chorus1" and "Chorus2": four slots, numbered on, two sharing a part.
    const auto& form = song.GetForm();
    ASSERT_EQ(form.size(), 4u);
    for (std::size_t i = 0; i < form.size(); ++i) EXPECT_EQ(form[i]->GetOrderNumber(), static_cast<std::int64_t>(i));
    EXPECT_EQ(form[1]->GetPartModel(), form[2]->GetPartModel());
    EXPECT_EQ(form[3]->GetPartModel(), song.GetPartModels()[2]);
    // Positions in the list of parts: the verse, the first chorus twice, then the second chorus.
    EXPECT_EQ(result.mStructure, VxJson::array({0, 1, 1, 2}));
    // The verse was placed with the extra flag in the style, and the placement still carries it
    // after this first half.
    EXPECT_TRUE(song.GetPartModels()[0]->GetPlacements()[0]->IsFull());
  }
}

TEST_F(ComposerSongTest, FaultsOfTheAssemblyEndTheCompositionWithAStatus) {
  struct Case {
    const char* mName;
    TestStyleSetup mSetup;
    int mCode;
  };
  // Each case spoils one field. A path that matches no instrument, a range from 9 to 5 and an
  // empty tempo list all end in a draw from nothing and share one status; a text with one bound
  // fails earlier, when it is read.
  const std::vector<Case> cases{
      {"no instrument for the track", {.mRolePath = "Nothing\\Here"}, VX_COMPOSER_EMPTY_DRAW},
      {"a random parameter without bounds", {.mSeedText = "RND 5"}, VX_COMPOSER_BAD_RANDOM_TEXT},
      {"a random parameter over an empty range", {.mSeedText = "RND 9 5"}, VX_COMPOSER_EMPTY_DRAW},
      {"an empty tempo list", {.mTempos = {}}, VX_COMPOSER_EMPTY_DRAW},
  };
  for (const Case& c : cases) {
    TestStyleComposer composer(c.mSetup);
    composer.SetPacks(Library().mInstruments, Library().mPhrases);
    LogCapture log;
    const VxCompositionResult result = composer.StartComposition(1, 1);
    EXPECT_EQ(result.mStatus, c.mCode) << c.mName;
    EXPECT_EQ(composer.GetSong(), nullptr) << c.mName;
    // A composition that stops midway must drop both the unfinished song and its style.
    EXPECT_EQ(composer.mStyle, nullptr) << c.mName;
    EXPECT_TRUE(result.mSeeds.empty()) << c.mName;
    // The capture begins after the packs are set, so it covers this composition alone. A count of
    // 1 shows that the fault is not reported again on its way out.
    EXPECT_EQ(log.Count("ERROR " + std::to_string(c.mCode)), 1u) << c.mName << ": reported once";
  }
}

}  // namespace
