// The musical content of the phrase library: one generator per role (drums, bass, chords and pads,
// melodies and arpeggios, effects), each turning a plan into the notes of one phrase.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Harmony.h"
#include "PhraseRandom.h"
#include "VxPackKit.h"

inline constexpr int VX_PHRASE_BEAT = 1000;     // ticks per beat
inline constexpr int VX_PHRASE_MEASURE = 4000;  // ticks per measure (4 beats)
inline constexpr int VX_PHRASE_STEP = 250;      // one sixteenth note
inline constexpr int VX_BASS_LOW = 36;          // register of bass lines (the styles' bass slot range)
inline constexpr int VX_BASS_HIGH = 60;
inline constexpr int VX_PEAK_SPAN = 24;  // pitched phrases other than bass lines span at most this

enum class PhraseRole {
  Drums,             // grouped percussion on the General MIDI percussion map
  SinglePitchDrums,  // one drum key only (ungrouped percussion tracks)
  Bass,
  Melody,
  Arpeggio,
  Pad,
  Backing,
  Effect,
};

const char* RoleName(PhraseRole aRole);

// Rhythm character of a genre: drum grooves, bass patterns and comping patterns.
enum class Groove {
  FourOnFloor,
  Disco,
  Breakbeat,
  DrumAndBass,
  HipHop,
  Trap,
  Rock,
  Punk,
  Metal,
  Funk,
  Soul,
  Latin,
  Carnival,
  Reggae,
  Dembow,
  Swing,
  Shuffle,
  Gospel,
  Ambient,
  Downtempo,
  World,
  Orchestral,
  Game,
  Industrial,
  Country,
  Ragtime,
};

Groove GrooveOfGenre(int aGenre);
// Grooves played with a triplet feel: their 8th offbeats come late.
bool GrooveSwings(Groove aGroove);
// The tick of an onset in a swung groove (8th offbeats moved to the last third of the beat).
uint32_t SwingTick(uint32_t aTick, Groove aGroove);
// Fewest and most notes per measure of the groove's bass patterns.
std::pair<int, int> BassPatternSizes(Groove aGroove);
// Strikes per measure of the groove's basic comping rhythm.
int CompCoreStrikes(Groove aGroove);

// What one phrase should be. The generators aim at mNotes and mAverage; the caller checks the result
// against the style filter and asks again with another plan when it misses.
struct PhrasePlan {
  PhraseRole mRole = PhraseRole::Melody;
  int mGenre = 0;
  Groove mGroove = Groove::FourOnFloor;
  const HarmonicFamily* mFamily = nullptr;  // nullptr: neutral (tonic and fifth only)
  int mMeasures = 4;
  int mNotes = 16;                          // intended note count (all voices)
  double mAverage = 5;                      // intended mean note length, tenths of a beat
  double mVoices = 1;                       // melody and bass: 1 = one line, up to 2 = every note doubled
  int mLow = 48, mHigh = 72;                // register; for pitched roles other than bass mHigh is a tonic (peak note)
  int mMaxSpan = 127;                       // highest - lowest + 1 at most (bass lines with a narrow span filter)
  int mIncludeLow = -1, mIncludeHigh = -1;  // drums: lowest <= low and highest >= high
  int mSingleKey = -1;                      // single-pitch drums: the key

  bool Neutral() const { return mFamily == nullptr; }
  int Length() const { return mMeasures * VX_PHRASE_MEASURE; }
};

using PhraseNotes = std::vector<VxPackNote>;

PhraseNotes MakeDrums(const PhrasePlan& aPlan, PhraseRandom& aRandom);
PhraseNotes MakeSinglePitchDrums(const PhrasePlan& aPlan, PhraseRandom& aRandom);
PhraseNotes MakeBass(const PhrasePlan& aPlan, PhraseRandom& aRandom);
PhraseNotes MakeMelody(const PhrasePlan& aPlan, PhraseRandom& aRandom);
PhraseNotes MakeArpeggio(const PhrasePlan& aPlan, PhraseRandom& aRandom);
PhraseNotes MakePad(const PhrasePlan& aPlan, PhraseRandom& aRandom);
PhraseNotes MakeBacking(const PhrasePlan& aPlan, PhraseRandom& aRandom);
PhraseNotes MakeEffect(const PhrasePlan& aPlan, PhraseRandom& aRandom);
PhraseNotes MakePhrase(const PhrasePlan& aPlan, PhraseRandom& aRandom);

// ---- Helpers shared by the generators (ContentCommon.cpp) ----

// Pitch classes of the chord of measure aMeasure (neutral: tonic and fifth).
std::vector<int> ChordClasses(const PhrasePlan& aPlan, int aMeasure);
// Pitch classes a melody or an effect may use (neutral: tonic and fifth).
std::vector<int> ScaleClasses(const PhrasePlan& aPlan);
// Pitch class of the root of measure aMeasure's chord (neutral: the tonic).
int RootClass(const PhrasePlan& aPlan, int aMeasure);
// True for an onset on a strong beat (beats 1 and 3), where pitched phrases play chord tones.
bool IsStrongTick(uint32_t aTick);
// The pitch with a class of aClasses nearest to aPitch within [aLow, aHigh] (ties go down).
int NearestPitch(int aPitch, const std::vector<int>& aClasses, int aLow, int aHigh);
// Sets the note lengths so that their mean comes as near aTenths (tenths of a beat) as the limits
// allow: every length stays within [aMin[i], aMax[i]].
void FitAverageLength(PhraseNotes& aNotes, double aTenths, const std::vector<uint32_t>& aMin,
                      const std::vector<uint32_t>& aMax);
// Makes the highest note of the phrase the plan's peak (mHigh, a tonic): raises one suitable note to it.
// A note on a strong beat only qualifies when the tonic belongs to its measure's chord.
void EnsurePeak(PhraseNotes& aNotes, const PhrasePlan& aPlan, PhraseRandom& aRandom);
// Velocity for an onset: accents on the beat, softer off the beat, a little random spread.
uint8_t MetricVelocity(uint32_t aTick, int aAccent, int aNormal, int aWeak, PhraseRandom& aRandom);
// Sorts by tick, then pitch, and drops exact duplicates (same tick and pitch).
void SortNotes(PhraseNotes& aNotes);
// For each note of sorted notes (SortNotes), the ticks from its onset to the next onset of its pitch, or
// VX_NO_RESTRIKE when its pitch is not struck again. A synthesiser releases a key at the first note-off
// it gets, so a note that lasts past the next strike of its pitch cuts the second note short.
inline constexpr uint32_t VX_NO_RESTRIKE = UINT32_MAX;
std::vector<uint32_t> TicksToRestrike(const PhraseNotes& aNotes);
// Lowers the length limits of the fitting (FitAverageLength) so that no note lasts past the next strike
// of its pitch.
void LimitToRestrike(const PhraseNotes& aNotes, std::vector<uint32_t>& aMin, std::vector<uint32_t>& aMax);

// A note that strikes its pitch again while an earlier note of that pitch still sounds.
struct PitchRestrike {
  VxPackNote mEarlier;
  VxPackNote mLater;
};
// The first such pair in tick order, in notes of any order; nothing when every pitch sounds alone.
std::optional<PitchRestrike> FindPitchRestrike(const PhraseNotes& aNotes);
// "pitch 60 is struck again at tick 4000 while its note from tick 0 sounds until tick 4240"
std::string DescribeRestrike(const PitchRestrike& aRestrike);
