// The composer's passes on small hand-made songs: variation operators, the depth-first recomputation,
// velocity normalisation, the percussion split, the song-form completion and the phrase blend.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "VxComposerTestKit.h"
#include "VxLog.h"
#include "VxPhraseBlend.h"

namespace {

// The instrument packs (and a few phrase packs) of the percussion split tests.
const VxTestLibrary& Library() {
  // The static is set on the first call, so the packs are loaded once for all split tests, and not
  // at all in a run that leaves those tests out.
  static const std::unique_ptr<VxTestLibrary> library = VxTestLibrary::Shared(2);
  return *library;
}

// The log lines written to the console while the object lives.
class LogCapture {
 public:
  // The writer holds this object's address, so it must be gone before the object is. The
  // destructor relies on VxQuietLog for that, and a LogCapture must not be copied or moved while
  // it is in use.
  LogCapture() {
    SetLogConsoleWriter([this](std::string_view aLine) { mText += aLine; });
  }
  ~LogCapture() { VxQuietLog(); }
  bool Has(const std::string& aNeedle) const { return mText.find(aNeedle) != std::string::npos; }
  std::size_t Count(const std::string& aNeedle) const {
    std::size_t count = 0;
    // The search goes on one character after each hit, so overlapping matches count separately.
    for (std::size_t at = mText.find(aNeedle); at != std::string::npos; at = mText.find(aNeedle, at + 1)) ++count;
    return count;
  }
  const std::string& Text() const { return mText; }

 private:
  std::string mText;
};

// The fixture and the composer share one song. A test changes mSong directly and the composer
// works on that same object, without SetSong being called again.
class ComposerPassTest : public ::testing::Test {
 protected:
  void SetUp() override {
    VxQuietLog();
    mSong = std::make_shared<VxTune>();
    mComposer.SetSong(mSong);
  }
  // The log writer is set by free functions and not owned by the fixture, so it has to be reset
  // here or it would carry over into the next test.
  void TearDown() override { ResetLogSeams(); }
  std::shared_ptr<VxTune> mSong;
  VxComposer mComposer;
};

// ---------------------------------------------------------------------------------------------
// Variation operators

struct OperatorCase {
  const char* mName;
  // The operator's settings: "Type" selects the kind, and the other keys depend on it.
  VxJson mParameters;
  // The notes of the phrase the passage is derived from. The operator reads these and writes
  // mExpected into the passage.
  std::vector<VxTestNote> mBase;
  std::vector<VxTestNote> mExpected;
};

// Runs ApplyVariation on one passage per row. Pitches are held within 0 to 127, so 120 raised by
// an octave gives 127 and not 132. An unknown number for "Type" still returns 0 but empties the
// passage, unlike parameters that can't be read, which leave it alone.
TEST_F(ComposerPassTest, VariationOperatorsGiveTheNotesOfTheirKind) {
  // A test note is pitch, start, length and velocity, with times in ticks and 4000 ticks to a
  // measure. The blend tests at the end use another order.
  const std::vector<VxTestNote> two{{60, 0, 500, 100}, {64, 500, 500, 90}};
  const std::vector<VxTestNote> four{{60, 0, 250, 50}, {62, 250, 250, 50}, {64, 500, 250, 50}, {65, 750, 250, 50}};
  // The ramp divides by the number of notes, not by the gaps between them. From 20 to 127 over
  // four notes the step is 26.75, giving 20, 46.75, 73.5 and 100.25, stored as 20, 47, 74 and 100;
  // the end value isn't reached. For the triple voice the second offset counts from the second
  // voice: 60 + 5 + 5 = 70. Where both spellings of a key are present, "Octaves" wins over
  // "Offset": 60 + 24 = 84.
  const std::vector<OperatorCase> cases{
      {"as original", {{"Type", 0}}, two, two},
      {"octave up held at 127", {{"Type", 1}, {"Octaves", 1}}, {{120, 0, 100, 80}}, {{127, 0, 100, 80}}},
      {"octave down held at 0", {{"Type", 1}, {"Octaves", -1}}, {{5, 0, 100, 80}}, {{0, 0, 100, 80}}},
      {"octave by the style's key", {{"Type", 1}, {"Offset", -1}}, {{60, 0, 100, 80}}, {{48, 0, 100, 80}}},
      {"octave: the editor's key first",
       {{"Type", 1}, {"Offset", -1}, {"Octaves", 2}},
       {{60, 0, 100, 80}},
       {{84, 0, 100, 80}}},
      {"double voice at the same pitch",
       {{"Type", 3}, {"Offset", 0}},
       {{60, 0, 100, 80}},
       {{60, 0, 100, 80}, {60, 0, 100, 80}}},
      {"double voice",
       {{"Type", 3}, {"Offset", 7}},
       two,
       {{60, 0, 500, 100}, {67, 0, 500, 100}, {64, 500, 500, 90}, {71, 500, 500, 90}}},
      {"triple voice stacks its offsets",
       {{"Type", 4}, {"Offset1", 5}, {"Offset2", 5}},
       {{60, 0, 100, 80}},
       {{60, 0, 100, 80}, {65, 0, 100, 80}, {70, 0, 100, 80}}},
      {"triple voice by the style's keys",
       {{"Type", 4}, {"Offset", 12}, {"Offset2", 6}},
       {{60, 0, 100, 80}},
       {{60, 0, 100, 80}, {72, 0, 100, 80}, {78, 0, 100, 80}}},
      {"velocity ramp stops one step short",
       {{"Type", 5}, {"StartVel", 20}, {"EndVel", 127}},
       four,
       {{60, 0, 250, 20}, {62, 250, 250, 47}, {64, 500, 250, 74}, {65, 750, 250, 100}}},
      {"velocity ramp rounds half to even (2.5)",
       {{"Type", 5}, {"StartVel", 0}, {"EndVel", 5}},
       {{60, 0, 100, 9}, {61, 100, 100, 9}},
       {{60, 0, 100, 0}, {61, 100, 100, 2}}},
      {"velocity ramp rounds half to even (1.5)",
       {{"Type", 5}, {"StartVel", 1}, {"EndVel", 2}},
       {{60, 0, 100, 9}, {61, 100, 100, 9}},
       {{60, 0, 100, 1}, {61, 100, 100, 2}}},
      {"random offset of 0 keeps the pitches", {{"Type", 2}, {"MaxDelta", 0}, {"Seed", 77}}, four, four},
      // Seed 1821 draws (numpy): A chosen with +3, B not chosen, C chosen with -2. A moves by its middle
      // point, B by A's middle point (the first point inside it), C by its own middle point.
      {"random offset follows the first control point inside a note",
       {{"Type", 2}, {"MaxDelta", 3}, {"Seed", 1821}},
       {{60, 0, 1000, 100}, {62, 0, 2000, 100}, {64, 3000, 500, 100}},
       {{63, 0, 1000, 100}, {65, 0, 2000, 100}, {62, 3000, 500, 100}}},
      {"unknown kind leaves the passage empty", {{"Type", 9}}, two, {}},
  };
  VxAddTestTrack(*mSong, "Lead", VX_TRACK_KIND_MELODIC, 0);
  for (const OperatorCase& c : cases) {
    // The phrase helper takes track and model number before the notes. The passage helper takes
    // the variation and the variation it derives from, where 0 stands for the phrase itself.
    auto phrase = VxMakeTestPhrase(0, 1, c.mBase);
    auto passage = VxAddTestPassage(*mSong, phrase, 1, 0, c.mParameters);
    EXPECT_EQ(mComposer.ApplyVariation(passage), 0) << c.mName;
    EXPECT_EQ(VxNotesOf(*passage->GetNotes()), c.mExpected) << c.mName;
    // Each row uses variation 1 of the same track and model, so the passage of the row before must
    // go.
    mSong->GetPassages().clear();
  }
}

// An empty base is valid input and not a failure: the status is 0 and the passage is emptied,
// whatever the kind.
TEST_F(ComposerPassTest, AnEmptyBaseGivesAnEmptyPassageOfEveryKind) {
  VxAddTestTrack(*mSong, "Lead", VX_TRACK_KIND_MELODIC, 0);
  const std::vector<VxJson> kinds{{{"Type", 0}},
                                  {{"Type", 1}, {"Octaves", 1}},
                                  {{"Type", 2}, {"MaxDelta", 6}, {"Seed", 5}},
                                  {{"Type", 3}, {"Offset", 5}},
                                  {{"Type", 4}, {"Offset1", 5}, {"Offset2", 5}},
                                  {{"Type", 5}, {"StartVel", 20}, {"EndVel", 127}}};
  for (const VxJson& parameters : kinds) {
    auto passage = VxAddTestPassage(*mSong, VxMakeTestPhrase(0, 1, {}), 1, 0, parameters);
    // An old note of a full measure, so the test can tell a passage that was emptied from one that
    // was not touched.
    passage->AddNote(60, 0, 4000, 100);
    EXPECT_EQ(mComposer.ApplyVariation(passage), 0) << parameters.dump();
    EXPECT_TRUE(passage->GetNotes()->empty()) << parameters.dump();
    EXPECT_EQ(passage->GetLengthInMeasures(), 0) << parameters.dump();
  }
}

// Pitches of a twelve-note base after "Random Offset" with MaxDelta 6, from numpy's draws
// (tests/VxComposer/gen_composer_golden.py).
TEST_F(ComposerPassTest, RandomOffsetDrawsAsNumpyDoes) {
  // The notes overlap on purpose and include lengths of 1 and 0. Those two, with pitches 72 and
  // 55, keep their pitch in every row below.
  const std::vector<VxTestNote> base{{60, 0, 1000, 90},   {64, 0, 2000, 90},    {67, 500, 250, 90},
                                     {72, 1000, 1, 90},   {55, 2000, 0, 90},    {62, 2000, 4000, 90},
                                     {65, 3000, 500, 90}, {69, 3500, 1500, 90}, {48, 4000, 8000, 90},
                                     {71, 6000, 750, 90}, {74, 6000, 750, 90},  {59, 7999, 3, 90}};
  // No pitch moves by more than 6, the MaxDelta. The notes 71 and 74 share start and length and so
  // always move together, as in 76 and 79 for the last seed. That seed doesn't fit into 32 bits,
  // so cutting it short would change the row.
  const std::vector<std::pair<std::int64_t, std::vector<std::int64_t>>> golden{
      {0, {60, 62, 67, 72, 55, 58, 65, 65, 44, 71, 74, 59}},
      {1, {60, 64, 67, 72, 55, 60, 63, 66, 45, 70, 73, 56}},
      {1821, {65, 69, 63, 72, 55, 57, 69, 64, 43, 71, 74, 57}},
      {424242, {60, 64, 65, 72, 55, 62, 65, 64, 43, 65, 68, 64}},
      {999999999999, {57, 61, 67, 72, 55, 61, 65, 68, 47, 76, 79, 57}},
  };
  VxAddTestTrack(*mSong, "Lead", VX_TRACK_KIND_MELODIC, 0);
  auto phrase = VxMakeTestPhrase(0, 1, base);
  for (const auto& [seed, pitches] : golden) {
    auto passage = VxAddTestPassage(*mSong, phrase, 1, 0, {{"Type", 2}, {"MaxDelta", 6}, {"Seed", seed}});
    // The second round finds the passage already filled. It must start from the phrase's notes
    // again, or the offsets would add up.
    for (int round = 0; round < 2; ++round) {  // applied again, the same seed gives the same notes
      ASSERT_EQ(mComposer.ApplyVariation(passage), 0);
      const auto notes = VxNotesOf(*passage->GetNotes());
      // The sizes must agree before the loop, which indexes three lists with one counter.
      ASSERT_EQ(notes.size(), base.size());
      for (std::size_t i = 0; i < base.size(); ++i) {
        EXPECT_EQ(notes[i][0], pitches[i]) << "seed " << seed << " note " << i;
        EXPECT_EQ(notes[i][1], base[i][1]);
        EXPECT_EQ(notes[i][2], base[i][2]);
        EXPECT_EQ(notes[i][3], base[i][3]);
      }
    }
  }
}

// ApplyVariation has to check its parameters before it clears the passage. The rows cover a
// missing key, a string or a fraction where an integer is needed, and a negative MaxDelta.
TEST_F(ComposerPassTest, ParametersThatCannotBeAppliedLeaveThePassageAsItWas) {
  VxAddTestTrack(*mSong, "Lead", VX_TRACK_KIND_MELODIC, 0);
  const std::vector<VxJson> broken{{{"Kind", 0}},
                                   {{"Type", "2"}},
                                   {{"Type", 1}},
                                   {{"Type", 1}, {"Octaves", "1"}},
                                   {{"Type", 2}, {"Seed", 4}},
                                   {{"Type", 2}, {"MaxDelta", -1}, {"Seed", 4}},
                                   {{"Type", 4}, {"Offset1", 5}},
                                   {{"Type", 5}, {"StartVel", 1.5}, {"EndVel", 100}}};
  for (const VxJson& parameters : broken) {
    auto passage = VxAddTestPassage(*mSong, VxMakeTestPhrase(0, 1, {{60, 0, 100, 80}}), 1, 0, parameters);
    // This note differs from the phrase's, so finding it afterwards proves that nothing was
    // rewritten.
    passage->AddNote(50, 0, 4000, 100);
    EXPECT_EQ(mComposer.ApplyVariation(passage), VX_COMPOSER_VARIATION_PARAMETERS) << parameters.dump();
    EXPECT_EQ(VxNotesOf(*passage->GetNotes()), (std::vector<VxTestNote>{{50, 0, 4000, 100}}));
    EXPECT_EQ(passage->GetLengthInMeasures(), 1);
  }
}

// The base is looked up by variation number within the same phrase. If it isn't found, the passage
// keeps its old notes and the caller gets a status of its own for this case.
TEST_F(ComposerPassTest, ADerivedPassageWithoutItsBaseIsLeftAsItWas) {
  VxAddTestTrack(*mSong, "Lead", VX_TRACK_KIND_MELODIC, 0);
  auto phrase = VxMakeTestPhrase(0, 1, {{60, 0, 100, 80}});
  // Variation 1 derived from another: the song numbers from 1, so no base numbered 0 exists.
  auto orphan = VxAddTestPassage(*mSong, phrase, 1, 2, {{"Type", 0}});
  orphan->AddNote(40, 0, 100, 10);
  EXPECT_EQ(mComposer.ApplyVariation(orphan), VX_COMPOSER_NO_BASE_PASSAGE);
  EXPECT_EQ(VxNotesOf(*orphan->GetNotes()), (std::vector<VxTestNote>{{40, 0, 100, 10}}));
}

// RecomputeFrom works downwards: it applies a passage's own operator and then goes on to the
// passages derived from it. Here 60 becomes 72 in v2 (an octave up), and v3 adds 79 (72 + 7).
TEST_F(ComposerPassTest, RecomputingAPhraseFollowsEveryDerivation) {
  VxAddTestTrack(*mSong, "Lead", VX_TRACK_KIND_MELODIC, 0);
  auto phrase = VxMakeTestPhrase(0, 1, {{60, 0, 1000, 80}});
  auto v1 = VxAddTestPassage(*mSong, phrase, 1, 0, {{"Type", 0}});
  auto v2 = VxAddTestPassage(*mSong, phrase, 2, 1, {{"Type", 1}, {"Octaves", 1}});  // from v1
  auto v3 = VxAddTestPassage(*mSong, phrase, 3, 2, {{"Type", 3}, {"Offset", 7}});   // from v2
  // Same track and variation number but model 2, so only the phrase keeps it apart from v1.
  auto other = VxAddTestPassage(*mSong, VxMakeTestPhrase(0, 2, {{50, 0, 100, 80}}), 1, 0, {{"Type", 0}});
  ASSERT_EQ(mComposer.RecomputeFrom(phrase), 0);
  EXPECT_EQ(VxNotesOf(*v1->GetNotes()), (std::vector<VxTestNote>{{60, 0, 1000, 80}}));
  EXPECT_EQ(VxNotesOf(*v2->GetNotes()), (std::vector<VxTestNote>{{72, 0, 1000, 80}}));
  EXPECT_EQ(VxNotesOf(*v3->GetNotes()), (std::vector<VxTestNote>{{72, 0, 1000, 80}, {79, 0, 1000, 80}}));
  EXPECT_TRUE(other->GetNotes()->empty()) << "a passage of another phrase is not touched";

  // The phrase changes: everything below it follows; recomputing from v2 leaves v1 alone.
  phrase->ClearNotes();
  phrase->AddNote(62, 0, 500, 70);
  // v1 is emptied by hand. If the next call went upwards to v1, the phrase's new note would appear
  // in it.
  v1->ClearNotes();
  // Recomputing from the middle takes the base as it stands. v1 is empty, so v2 becomes empty too
  // and the call still succeeds.
  ASSERT_EQ(mComposer.RecomputeFrom(v2), 0);
  EXPECT_TRUE(v1->GetNotes()->empty());
  EXPECT_TRUE(v2->GetNotes()->empty()) << "v2's base v1 is empty now";
  // Starting from the phrase rebuilds the whole chain: 62 in v1, 74 in v2, then 74 and 81 in v3.
  ASSERT_EQ(mComposer.RecomputeFrom(phrase), 0);
  EXPECT_EQ(VxNotesOf(*v3->GetNotes()), (std::vector<VxTestNote>{{74, 0, 500, 70}, {81, 0, 500, 70}}));
}

// A base is computed before the passages derived from it, and the first failure ends the walk. v1
// therefore has its notes, while v3, below the failing v2, gets none; work done before the failure
// isn't undone.
TEST_F(ComposerPassTest, RecomputingStopsAtTheFirstFailureAndAtARing) {
  VxAddTestTrack(*mSong, "Lead", VX_TRACK_KIND_MELODIC, 0);
  auto phrase = VxMakeTestPhrase(0, 1, {{60, 0, 1000, 80}});
  auto v1 = VxAddTestPassage(*mSong, phrase, 1, 0, {{"Type", 0}});
  auto v2 = VxAddTestPassage(*mSong, phrase, 2, 1, {{"Type", 1}});  // no "Octaves": fails
  auto v3 = VxAddTestPassage(*mSong, phrase, 3, 2, {{"Type", 0}});
  EXPECT_EQ(mComposer.RecomputeFrom(phrase), VX_COMPOSER_VARIATION_PARAMETERS);
  EXPECT_FALSE(v1->GetNotes()->empty());
  EXPECT_TRUE(v3->GetNotes()->empty());

  // A damaged song: passages 5 and 6 of another phrase derive from each other.
  auto ringPhrase = VxMakeTestPhrase(0, 2, {{60, 0, 1000, 80}});
  auto a = VxAddTestPassage(*mSong, ringPhrase, 5, 6, {{"Type", 0}});
  auto b = VxAddTestPassage(*mSong, ringPhrase, 6, 5, {{"Type", 0}});
  auto base = VxAddTestPassage(*mSong, ringPhrase, 4, 0, {{"Type", 0}});
  // Following the derivations from b leads to a and back to b. The walk must notice this and
  // return a status, as it would otherwise go round without end.
  EXPECT_EQ(mComposer.RecomputeFrom(b), VX_COMPOSER_VARIATION_CYCLE);
}

// VaryAllPassages translates a failure into a status for the kind of track. The drum passage fails
// because its base, variation 1, doesn't exist, yet the caller sees VX_COMPOSER_DRUM_VARIATION and
// not VX_COMPOSER_NO_BASE_PASSAGE.
TEST_F(ComposerPassTest, TheVariationPassChoosesItsWrapperByTrackKind) {
  VxAddTestTrack(*mSong, "Lead", VX_TRACK_KIND_MELODIC, 0);
  VxAddTestTrack(*mSong, "Drums", VX_TRACK_KIND_PERCUSSION, 1);
  VxAddTestTrack(*mSong, "Odd", 5, 2);
  auto lead = VxAddTestPassage(*mSong, VxMakeTestPhrase(0, 1, {{60, 0, 100, 80}}), 1, 0, {{"Type", 0}});
  auto drums = VxAddTestPassage(*mSong, VxMakeTestPhrase(1, 1, {{36, 0, 100, 80}}), 2, 1, {{"Type", 0}});
  {
    LogCapture log;
    EXPECT_EQ(mComposer.VaryAllPassages(), VX_COMPOSER_DRUM_VARIATION);
    EXPECT_FALSE(log.Has("Variation error!")) << "a drum failure is reported by its status alone";
  }
  EXPECT_FALSE(lead->GetNotes()->empty());
  // The failing drum passage would end the pass again before the next one is reached. It was added
  // second, hence the index 1.
  mSong->GetPassages().erase(mSong->GetPassages().begin() + 1);
  // Track kind 5 belongs to no known group, so its passage is refused without being computed,
  // although its parameters are valid.
  auto odd = VxAddTestPassage(*mSong, VxMakeTestPhrase(2, 1, {{60, 0, 100, 80}}), 1, 0, {{"Type", 0}});
  EXPECT_EQ(mComposer.VaryAllPassages(), VX_COMPOSER_UNKNOWN_KIND_VARIATION);
  EXPECT_TRUE(odd->GetNotes()->empty());
}

// ---------------------------------------------------------------------------------------------
// Velocity normalisation

struct VelocityCase {
  const char* mName;
  std::vector<VxTestNote> mNotes;
  // The range for the combined velocity: a peak above mUpper is scaled down onto it, one below
  // mLower is lifted onto it.
  std::int64_t mUpper;
  std::int64_t mLower;
  std::vector<std::int64_t> mVelocities;
  const char* mFactor;  // logged factor, or nullptr when nothing is scaled
};

// The combined velocity at a grid tick is the loudest note plus 0.3 of the sum of the others. The
// largest value found sets one factor for all notes of the phrase, and the scaled velocities are
// cut to integers and held within 1 to 127.
TEST_F(ComposerPassTest, VelocityNormalisationScalesThePeakOntoABound) {
  // First row: 210 / 228 = 0.92105, and 120 x 0.92105 = 110.5 gives 110. In the row with bounds 50
  // and 10, the short notes at 1000 and 3000 don't sound on the grid, so the peak is 100 and the
  // factor 0.5; the notes become 50, 0.5 raised to 1, and 63.5 cut to 63. With crossed bounds 80
  // is lifted to 100, although 100 lies above the upper bound.
  const std::vector<VelocityCase> cases{
      {"four loud notes: 120 + 360 x 0.3 = 228 above 210",
       {{60, 0, 1000, 120}, {64, 0, 1000, 120}, {67, 0, 1000, 120}, {72, 0, 1000, 120}},
       210,
       60,
       {110, 110, 110, 110},
       "0.9210526315789473"},
      {"three notes: 100 + 200 x 0.3 = 160 inside",
       {{60, 0, 1000, 100}, {64, 0, 1000, 100}, {67, 0, 1000, 100}},
       210,
       60,
       {100, 100, 100},
       nullptr},
      {"one quiet note lifted to the lower bound", {{60, 100, 800, 40}}, 210, 60, {60}, "1.5"},
      {"notes on grid ticks no longer than a sixteenth never sound on the grid",
       {{60, 0, 250, 10}, {62, 250, 250, 10}, {64, 500, 100, 10}},
       210,
       60,
       {10, 10, 10},
       nullptr},
      {"a velocity that truncates to 0 becomes 1, one above 127 becomes 127",
       {{60, 0, 4000, 100}, {62, 1000, 10, 1}, {64, 3000, 10, 127}},
       50,
       10,
       {50, 1, 63},
       "0.5"},
      {"a lifted velocity above 127 becomes 127",
       {{60, 0, 1000, 20}, {62, 3000, 10, 100}},
       210,
       100,
       {100, 127},
       "5.0"},
      {"bounds crossed: the lower bound wins", {{60, 0, 1000, 80}}, 50, 100, {100}, "1.25"},
  };
  VxAddTestTrack(*mSong, "Lead", VX_TRACK_KIND_MELODIC, 0);
  // One record for track 0, model 1. The pass uses it to find the passage, and through it the
  // phrase to scale.
  const VxJson records = VxJson::array({{{"t", 0}, {"m", 1}, {"e", VxJson::array()}}});
  for (const VelocityCase& c : cases) {
    mSong->GetPassages().clear();
    auto phrase = VxMakeTestPhrase(0, 1, c.mNotes);
    VxAddTestPassage(*mSong, phrase, 1, 0, {{"Type", 0}});
    LogCapture log;
    ASSERT_EQ(mComposer.NormalizeFragmentVelocities(records, c.mUpper, c.mLower), 0) << c.mName;
    std::vector<std::int64_t> velocities;
    // The velocities are read from the phrase and not from the passage: the pass rewrites the
    // source, and passages follow only when they are varied afterwards.
    for (const auto& note : VxNotesOf(*phrase->GetNotes())) velocities.push_back(note[3]);
    EXPECT_EQ(velocities, c.mVelocities) << c.mName;
    if (c.mFactor) {
      EXPECT_TRUE(log.Has(std::string(" ---------- SCALING FACTOR: ") + c.mFactor)) << c.mName << "\n" << log.Text();
      EXPECT_TRUE(log.Has(" ------------- TRACK 0 - MODEL 1 ----------------------")) << c.mName;
    } else {
      EXPECT_FALSE(log.Has("SCALING FACTOR")) << c.mName;
    }
  }
}

// Two notes of 120 give 120 + 120 x 0.3 = 156. This lies within 60 to 210, so the peak is logged
// but nothing is scaled.
TEST_F(ComposerPassTest, VelocityNormalisationLogsThePeakAndSkipsDrums) {
  VxAddTestTrack(*mSong, "Lead", VX_TRACK_KIND_MELODIC, 0);
  VxAddTestTrack(*mSong, "Drums", VX_TRACK_KIND_PERCUSSION, 9);
  VxAddTestPassage(*mSong, VxMakeTestPhrase(0, 1, {{60, 0, 1000, 120}, {64, 0, 1000, 120}}), 1, 0, {{"Type", 0}});
  VxAddTestPassage(*mSong, VxMakeTestPhrase(1, 1, {}), 1, 0, {{"Type", 0}});
  // The drum record comes first, and its phrase is empty. Were it not skipped, the pass would end
  // there with the no-notes status and track 0 would not be reached.
  const VxJson records = VxJson::parse(R"([{"t": 1, "m": 1, "e": []}, {"t": 0, "m": 1, "e": []}])");
  LogCapture log;
  EXPECT_EQ(mComposer.NormalizeFragmentVelocities(records, 210, 60), 0);
  EXPECT_EQ(log.Count("     Max combined velocity is now at 156"), 1u);
  EXPECT_TRUE(log.Has(" =============== TRACK 0 - MODEL 1 ======================================="));
  EXPECT_TRUE(log.Has(" TYPE : ?????? (1)"));
  EXPECT_FALSE(log.Has("TRACK 1")) << "a drum record is skipped before anything is logged";

  // A pitched record without notes ends the pass; a missing passage as well.
  mSong->GetPassages().front()->GetSourcePhrase()->ClearNotes();
  EXPECT_EQ(mComposer.NormalizeFragmentVelocities(records, 210, 60), VX_COMPOSER_VELOCITY_NO_NOTES);
  // There is no track 4, so no passage can be found for the record.
  EXPECT_EQ(mComposer.NormalizeFragmentVelocities(VxJson::parse(R"([{"t": 4, "m": 1, "e": []}])"), 210, 60),
            VX_COMPOSER_VELOCITY_NO_PASSAGE);
}

// ---------------------------------------------------------------------------------------------
// Percussion split

TEST_F(ComposerPassTest, SplittingADrumPhraseMakesOnePhrasePerKey) {
  // Keys 34 and 82 lie just outside the accepted drum keys and are dropped, while 81 is kept. Key
  // 42 occurs twice and with different start times, so that its notes have to be gathered into one
  // phrase.
  auto source = VxMakeTestPhrase(3, 2,
                                 {{42, 0, 60, 90},
                                  {36, 0, 80, 100},
                                  {42, 500, 60, 70},
                                  {38, 1000, 0, 110},
                                  {36, 4100, 80, 100},
                                  {34, 0, 60, 90},
                                  {82, 0, 60, 90},
                                  {81, 0, 60, 90}});
  source->SetCriteria({{"genre", {36}}});
  source->SetFirstPackSource(4, 17);
  source->SetSecondPackSource(-1, -1);
  const auto before = VxNotesOf(*source->GetNotes());
  LogCapture log;
  const VxDrumSplit split = mComposer.SplitDrumPhrase(*source);
  EXPECT_EQ(split.mStatus, 0);
  // The keys stand in the order of their first note in the list, not sorted. SplitPercussion
  // builds on this order: the first key keeps the old track, and the others get new ones.
  EXPECT_EQ(split.mKeys, (std::vector<std::int64_t>{42, 36, 38, 81}));
  ASSERT_EQ(split.mPhrases.size(), 4u);
  // Each drum moves to pitch 60, and start, length and velocity stay as they were. The key itself
  // survives only in mKeys, at the same index as the phrase.
  EXPECT_EQ(VxNotesOf(*split.mPhrases[0]->GetNotes()), (std::vector<VxTestNote>{{60, 0, 60, 90}, {60, 500, 60, 70}}));
  EXPECT_EQ(VxNotesOf(*split.mPhrases[1]->GetNotes()),
            (std::vector<VxTestNote>{{60, 0, 80, 100}, {60, 4100, 80, 100}}));
  EXPECT_EQ(split.mPhrases[0]->GetLengthInMeasures(), 1) << "a split phrase is as long as its own notes";
  // The second note of key 36 starts at 4100, past the 4000 ticks of the first measure, so this
  // phrase counts two measures.
  EXPECT_EQ(split.mPhrases[1]->GetLengthInMeasures(), 2);
  // The note of length 0 on key 38 is kept; it only causes the warning checked below.
  EXPECT_EQ(split.mPhrases[2]->GetNotes()->size(), 1u);
  EXPECT_TRUE(log.Has("WARNING: Zero length note!"));
  for (const auto& phrase : split.mPhrases) {
    EXPECT_EQ(phrase->GetTrackNumber(), 3);
    EXPECT_EQ(phrase->GetModelNumber(), 2);
    EXPECT_EQ(phrase->GetName(), source->GetName());
    EXPECT_EQ(phrase->GetFirstPackSource(), (VxPackSource{4, 17}));
    EXPECT_EQ(phrase->GetSecondPackSource(), (VxPackSource{-1, -1}));
    EXPECT_EQ(phrase->GetCriteria(), source->GetCriteria());
  }
  split.mPhrases[0]->GetCriteria()["genre"].push_back(5);
  EXPECT_EQ(source->GetCriteria()["genre"].size(), 1u) << "each phrase has its own criteria";
  EXPECT_EQ(VxNotesOf(*source->GetNotes()), before) << "the source phrase is not changed";
  // A phrase with no key in the drum range gives an empty split. SplitPercussion turns that case
  // into a failure.
  EXPECT_TRUE(mComposer.SplitDrumPhrase(*VxMakeTestPhrase(0, 1, {{20, 0, 10, 10}})).mPhrases.empty());
}

class ComposerSplitTest : public ComposerPassTest {
 protected:
  void SetUp() override {
    ComposerPassTest::SetUp();
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no split test runs on packs
    // that didn't load.
    ASSERT_TRUE(Library().Ok()) << Library().Error();
    mComposer.SetPacks(Library().mInstruments, Library().mPhrases);
  }
  // A grouped drum track "Drums" on aChannel with one passage playing aNotes.
  std::shared_ptr<VxPassage> AddDrums(std::int64_t aChannel, const std::vector<VxTestNote>& aNotes,
                                      std::int64_t aGroup = 1) {
    // Track and passage get the same group. A group other than 0 is what makes SplitPercussion
    // divide the phrase; with group 0 it only moves the pitches.
    auto track = VxAddTestTrack(*mSong, "Drums", VX_TRACK_KIND_PERCUSSION, aChannel, aGroup);
    auto phrase = VxMakeTestPhrase(track->GetTrackNumber(), 1, aNotes);
    return VxAddTestPassage(*mSong, phrase, 1, 0, {{"Type", 0}}, aGroup);
  }
};

// Key 36 comes first and stays on the old track with the old passage. Keys 42 and 38 get tracks 2
// and 3, on the next channels 10 and 11, each with a phrase and passage of its own.
TEST_F(ComposerSplitTest, EveryDrumGetsATrackOfItsOwnWithADrawnPreset) {
  VxAddTestTrack(*mSong, "Bass", VX_TRACK_KIND_BASS, 0);
  auto drums = AddDrums(9, {{36, 0, 80, 100}, {42, 0, 60, 90}, {38, 1000, 60, 110}, {42, 500, 60, 70}});
  // A copy of the generator's state before the split, from which the number of draws is worked out
  // below.
  const VxPcg64 before = mComposer.mSongGenerator;
  ASSERT_EQ(mComposer.SplitPercussion(), 0);
  const auto& tracks = mSong->GetTracks();
  ASSERT_EQ(tracks.size(), 4u);
  EXPECT_EQ(tracks[2]->GetName(), "Drums 2");
  EXPECT_EQ(tracks[3]->GetName(), "Drums 3");
  EXPECT_EQ(tracks[2]->GetChannel(), 10);
  EXPECT_EQ(tracks[3]->GetChannel(), 11);
  for (std::size_t i = 1; i < 4; ++i) {
    EXPECT_EQ(tracks[i]->GetGroup(), 1);
    EXPECT_EQ(tracks[i]->GetTrackKind(), VX_TRACK_KIND_PERCUSSION);
    EXPECT_EQ(tracks[i]->GetVolume(), 90);
    EXPECT_EQ(tracks[i]->GetModulation(), 3);
    EXPECT_EQ(tracks[i]->GetExpression(), 100);
    ASSERT_TRUE(tracks[i]->GetInstrumentRef());
    EXPECT_EQ(tracks[i]->GetInstrumentRef()->GetSourceKind(), VX_INSTRUMENT_SOURCE_PACK);
  }
  // Every drum now plays pitch 60, so the preset alone decides what is heard. It must match the
  // original key: 36 a bass drum, 42 a hi-hat, 38 a snare.
  EXPECT_NE(tracks[1]->GetInstrumentRef()->GetName().find("Bass Drum"), std::string::npos)
      << tracks[1]->GetInstrumentRef()->GetName();
  EXPECT_NE(tracks[2]->GetInstrumentRef()->GetName().find("Hi-Hat"), std::string::npos);
  EXPECT_NE(tracks[3]->GetInstrumentRef()->GetName().find("Snare"), std::string::npos);
  const auto& passages = mSong->GetPassages();
  ASSERT_EQ(passages.size(), 3u);
  EXPECT_EQ(VxNotesOf(*drums->GetSourcePhrase()->GetNotes()), (std::vector<VxTestNote>{{60, 0, 80, 100}}));
  for (std::size_t i = 1; i < 3; ++i) {
    // The passage and its phrase carry the track number separately, and both must name the new
    // track, or the passage would not find its notes.
    EXPECT_EQ(passages[i]->GetTrackNumber(), static_cast<std::int64_t>(i + 1));
    EXPECT_EQ(passages[i]->GetSourcePhrase()->GetTrackNumber(), static_cast<std::int64_t>(i + 1));
    EXPECT_EQ(passages[i]->GetVariation(), 1);
    EXPECT_EQ(passages[i]->GetSourceVariation(), 0);
    EXPECT_EQ(passages[i]->GetGroup(), 1);
    EXPECT_EQ(passages[i]->GetParameters(), (VxJson{{"Type", 0}}));
  }
  // Exactly one draw per drum.
  VxPcg64 expected = before;
  for (int i = 0; i < 3; ++i) expected.Next32();
  // Equal next values mean equal states. One draw more or less here would shift every number drawn
  // from this generator later.
  EXPECT_EQ(mComposer.mSongGenerator.Next64(), expected.Next64());
}

TEST_F(ComposerSplitTest, NewDrumTracksNeverShareOrPassTheSongsChannels) {
  VxAddTestTrack(*mSong, "Lead", VX_TRACK_KIND_MELODIC, 1);
  VxAddTestTrack(*mSong, "Pad", VX_TRACK_KIND_MELODIC, 15);
  // Four keys need three new tracks, while the channels 1, 14 and 15 are taken already.
  AddDrums(14, {{36, 0, 80, 100}, {38, 0, 60, 90}, {42, 0, 60, 90}, {46, 0, 60, 90}});
  ASSERT_EQ(mComposer.SplitPercussion(), 0);
  std::set<std::int64_t> channels;
  for (const auto& track : mSong->GetTracks()) {
    EXPECT_GE(track->GetChannel(), 0);
    EXPECT_LE(track->GetChannel(), 15);
    channels.insert(track->GetChannel());
  }
  // A set drops duplicates, so equal sizes mean that no two tracks share a channel.
  EXPECT_EQ(channels.size(), mSong->GetTracks().size());
  // Drums 2 would take 15 (the pad's), Drums 3 16: they get the lowest free channels.
  EXPECT_EQ(mSong->GetTracks()[3]->GetChannel(), 0);
  EXPECT_EQ(mSong->GetTracks()[4]->GetChannel(), 2);
  EXPECT_EQ(mSong->GetTracks()[5]->GetChannel(), 3);
}

TEST_F(ComposerSplitTest, TheSplitStopsAtSixteenTracks) {
  // Fourteen leads and the drum track make 15. The second drum still fits as track 16, and the
  // third meets the limit.
  for (int i = 0; i < 14; ++i) VxAddTestTrack(*mSong, "Lead", VX_TRACK_KIND_MELODIC, i);
  auto drums = AddDrums(14, {{36, 0, 80, 100}, {38, 0, 60, 90}, {42, 0, 60, 90}});
  EXPECT_EQ(mComposer.SplitPercussion(), VX_COMPOSER_SPLIT_TRACK_LIMIT);
  // The split isn't rolled back on failure: the song keeps the track added before the limit was
  // reached.
  EXPECT_EQ(mSong->GetTracks().size(), 16u);
  EXPECT_EQ(drums->GetSourcePhrase()->GetNotes()->size(), 1u) << "the first drum stays split";
  EXPECT_TRUE(mSong->GetTracks()[14]->GetInstrumentRef());
}

// Keys 20 and 90 both lie outside the drum range. The check must come before the phrase is
// replaced, so the passage still points to the same object afterwards.
TEST_F(ComposerSplitTest, ADrumPhraseWithoutDrumKeysIsRefused) {
  auto drums = AddDrums(9, {{20, 0, 80, 100}, {90, 0, 60, 90}});
  const auto phrase = drums->GetSourcePhrase();
  EXPECT_EQ(mComposer.SplitPercussion(), VX_COMPOSER_SPLIT_NO_DRUMS);
  EXPECT_EQ(drums->GetSourcePhrase(), phrase);
  EXPECT_EQ(mSong->GetTracks().size(), 1u);
}

TEST_F(ComposerSplitTest, AnUngroupedDrumPhraseIsCentredOnSixty) {
  // With group 0 the drums stay together on one track. The centre of 36 and 42 is 39, so both
  // notes rise by 21, and the distance of 6 between them remains.
  auto drums = AddDrums(9, {{36, 0, 80, 100}, {42, 500, 60, 90}}, 0);
  ASSERT_EQ(mComposer.SplitPercussion(), 0);
  EXPECT_EQ(VxNotesOf(*drums->GetSourcePhrase()->GetNotes()),
            (std::vector<VxTestNote>{{57, 0, 80, 100}, {63, 500, 60, 90}}));
  EXPECT_EQ(mSong->GetTracks().size(), 1u);
}

TEST_F(ComposerSplitTest, NoPresetForADrumNorTheFallbackIsReported) {
  // With empty banks the first key already fails: neither a preset for the drum nor the one used
  // in its place can be found.
  auto empty = std::make_shared<VxVoiceBanks>();
  mComposer.SetPacks(empty, Library().mPhrases);
  AddDrums(9, {{36, 0, 80, 100}});
  LogCapture log;
  EXPECT_EQ(mComposer.SplitPercussion(), VX_COMPOSER_SPLIT_NO_PRESET);
}

// ---------------------------------------------------------------------------------------------
// Song-form completion

TEST_F(ComposerPassTest, AFullPlacementIsRepeatedOverItsPart) {
  VxAddTestTrack(*mSong, "Bass", VX_TRACK_KIND_BASS, 0);
  VxAddTestTrack(*mSong, "Pad", VX_TRACK_KIND_MELODIC, 1);
  // Makes a passage exactly aMeasures long. Its only note ends on the last tick, for 4 measures at
  // 15900 + 100 = 16000. The phrase can stay empty, because the length is taken from the passage's
  // own notes.
  auto make = [&](std::int64_t aTrack, std::int64_t aMeasures) {
    auto passage = VxAddTestPassage(*mSong, VxMakeTestPhrase(aTrack, 1, {}), 1, 0, {{"Type", 0}});
    passage->AddNote(60, aMeasures * 4000 - 100, 100, 90);
    return passage;
  };
  struct Case {
    std::int64_t mPart;
    std::int64_t mPassage;
    std::vector<std::int64_t> mCopyOffsets;
  };
  // A copy is added only if it fits into the part as a whole. In 10 measures a passage of 4
  // repeats at 4, but not at 8, where it would end at 12.
  for (const Case& c : std::vector<Case>{{16, 4, {4, 8, 12}}, {10, 4, {4}}, {4, 4, {}}}) {
    mSong->GetPassages().clear();
    mSong->GetPartModels().clear();
    auto part = mSong->CreatePartModel(2, 1, "Verse");
    auto full = make(0, c.mPassage);
    // The pad is placed without the full flag and gives the part its length, which the full
    // passage then fills.
    mSong->Place(part, make(1, c.mPart), false);
    auto placement = mSong->Place(part, full, true);
    mComposer.ExpandPlacements();
    // The flag is cleared on the original, and the copies don't carry it either, so expanding a
    // second time has nothing left to repeat.
    EXPECT_FALSE(placement->IsFull());
    EXPECT_EQ(placement->GetFillState(), VX_FILL_FIRST);
    std::vector<std::int64_t> offsets;
    for (const auto& p : part->GetPlacements()) {
      // Leaves out the pad and the original placement, so that only the added copies are compared.
      if (p->GetPassage() != full || p == placement) continue;
      offsets.push_back(p->GetOffset());
      EXPECT_FALSE(p->IsFull());
      EXPECT_EQ(p->GetFillState(), VX_FILL_REPEAT);
    }
    EXPECT_EQ(offsets, c.mCopyOffsets) << c.mPart << " / " << c.mPassage;
  }
  // A full passage without length fills nothing.
  auto part = mSong->CreatePartModel(2, 1, "Empty");
  // A passage without notes has length 0. Repeating it in steps of its own length would never
  // reach the end of the part, so it must be left out.
  auto silent = VxAddTestPassage(*mSong, VxMakeTestPhrase(0, 1, {}), 1, 0, {{"Type", 0}});
  mSong->Place(part, make(1, 8), false);
  mSong->Place(part, silent, true);
  mComposer.ExpandPlacements();
  EXPECT_EQ(part->GetPlacements().size(), 2u);
}

// Only a is placed by hand. ExpandPlacements must add b, because it belongs to the same track
// group, and must do so before it repeats the full placements, or b would sound just once.
TEST_F(ComposerPassTest, PassagesOfATrackGroupArePlacedTogether) {
  VxAddTestTrack(*mSong, "Drums", VX_TRACK_KIND_PERCUSSION, 0, 2);
  VxAddTestTrack(*mSong, "Drums 2", VX_TRACK_KIND_PERCUSSION, 1, 2);
  VxAddTestTrack(*mSong, "Bass", VX_TRACK_KIND_BASS, 2);
  auto a = VxAddTestPassage(*mSong, VxMakeTestPhrase(0, 1, {{60, 0, 7900, 90}}), 1, 0, {{"Type", 0}}, 2);
  auto b = VxAddTestPassage(*mSong, VxMakeTestPhrase(1, 1, {{60, 0, 3900, 90}}), 1, 0, {{"Type", 0}}, 2);
  auto bass = VxAddTestPassage(*mSong, VxMakeTestPhrase(2, 1, {{40, 0, 15900, 90}}), 1, 0, {{"Type", 0}});
  // The passages are filled by hand with notes as long as their phrases', since lengths are
  // measured on passages: a has 2 measures, b 1 and the bass 4.
  for (const auto& p : {a, b, bass}) p->AddNote(60, 0, p->GetSourcePhrase()->GetNotes()->front()->GetLength(), 90);
  auto part = mSong->CreatePartModel(2, 1, "Verse");
  mSong->Place(part, bass, false);
  mSong->Place(part, a, true);
  mComposer.ExpandPlacements();
  // b joins with a's full flag and is then repeated like any full placement: 4 measures in 4 -> 0, 1, 2, 3.
  std::vector<std::int64_t> offsetsOfB;
  for (const auto& p : part->GetPlacements()) {
    if (p->GetPassage() == b) offsetsOfB.push_back(p->GetOffset());
  }
  EXPECT_EQ(offsetsOfB, (std::vector<std::int64_t>{0, 1, 2, 3}));
}

// ---------------------------------------------------------------------------------------------
// Phrase blend

TEST(ComposerPhraseBlend, TakesTheRhythmOfOneAndTheContourOfTheOtherOnChordTones) {
  // Measure 0: C major (C E G on beats 1 and 3); measure 1: F major.
  const std::vector<VxBlendNote> rhythm{{0, 500, 60, 100},   {500, 500, 62, 90},    {1000, 1000, 64, 80},
                                        {2000, 500, 67, 70}, {4000, 1000, 65, 100}, {6000, 500, 69, 60},
                                        {8000, 500, 72, 50}};
  // A blend note is start, length, pitch and velocity, unlike the test notes above. The contour's
  // velocity of 1 must not appear in the result, as velocities come from the rhythm.
  const std::vector<VxBlendNote> contour{
      {0, 1000, 72, 1}, {1000, 1000, 74, 1}, {2000, 2000, 76, 1}, {4000, 2000, 77, 1}, {6000, 2000, 81, 1}};
  const auto blended = VxBlendPhrases(rhythm, contour, 2);
  // Each rhythm note takes the contour pitch sounding at its start, moved to the nearest chord
  // tone. At tick 1000 the contour has 74, which isn't in C major and lies 2 from both 72 and 76;
  // the lower one is taken. The rhythm note at 8000 begins after the two measures and is dropped.
  const std::vector<VxBlendNote> expected{{0, 500, 72, 100},   {500, 500, 72, 90},    {1000, 1000, 72, 80},
                                          {2000, 500, 76, 70}, {4000, 1000, 77, 100}, {6000, 500, 81, 60}};
  EXPECT_EQ(blended, expected);

  // A chord keeps its intervals above the contour's lowest voice, then snaps to the chord tones.
  const std::vector<VxBlendNote> chord{{0, 4000, 48, 90}, {0, 4000, 52, 90}, {0, 4000, 55, 90}};
  // The lowest chord note 48 moves to the contour's 60. The other two keep their distances of 4
  // and 7 and become 64 and 67, which are already chord tones.
  const std::vector<VxBlendNote> line{{0, 4000, 60, 90}};
  EXPECT_EQ(VxBlendPhrases(chord, line, 1),
            (std::vector<VxBlendNote>{{0, 4000, 60, 90}, {0, 4000, 64, 90}, {0, 4000, 67, 90}}));
  // Without a contour the rhythm stays; one source is only clipped to its frame.
  EXPECT_EQ(VxBlendPhrases(rhythm, {}, 1), VxClipPhrase(rhythm, 1));
  // One measure ends at tick 4000, and a note starting exactly there is outside, so the starts 0,
  // 500, 1000 and 2000 remain.
  EXPECT_EQ(VxClipPhrase(rhythm, 1).size(), 4u);
}

// Moving notes to the contour can put two different pitches on the same one. If both went on
// sounding, the end of the first would fall into the second, so the first is cut to the ticks
// before the new strike.
TEST(ComposerPhraseBlend, ANoteEndsWhereItsPitchIsStruckAgain) {
  // The held 60 and the later 64 both move to the contour's 72: the held note ends at the new strike.
  const std::vector<VxBlendNote> rhythm{{0, 4000, 60, 90}, {2000, 1000, 64, 80}, {3000, 1000, 67, 70}};
  const std::vector<VxBlendNote> contour{{0, 2000, 72, 1}, {2000, 2000, 72, 1}};
  // The held note shrinks from 4000 to 2000 ticks. The second ends at 3000, just where the third
  // begins, and so keeps its length of 1000.
  EXPECT_EQ(VxBlendPhrases(rhythm, contour, 1),
            (std::vector<VxBlendNote>{{0, 2000, 72, 90}, {2000, 1000, 72, 80}, {3000, 1000, 72, 70}}));
}

}  // namespace
