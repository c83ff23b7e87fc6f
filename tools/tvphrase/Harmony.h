// Harmonic families of the phrase library. Songs combine phrases chosen independently per track, so every
// pitched phrase of one family is written in the family's mode over the common tonic (C) against the
// family's one chord progression. Families are computed by joining the genres that one style mixes in a
// song (the genres of its pitched phrase filters, genre 0 aside); percussion filters join nothing.
#pragma once

#include <array>
#include <string>
#include <vector>

struct StyleCatalog;

// The tonic shared by all families (pitch class of C) and its fifth: the only two pitch classes of the
// neutral phrases, which fit every family (genre-0 phrases and phrases for filters without a genre).
inline constexpr int VX_PHRASE_TONIC_PC = 0;
inline constexpr int VX_PHRASE_FIFTH_PC = 7;
// Measures of a family's chord cycle: a phrase of n measures plays chords 0..n-1 of the cycle (wrapping),
// so the progression of a longer phrase extends the one of a shorter phrase.
inline constexpr int VX_PHRASE_CYCLE_MEASURES = 8;

struct HarmonicFamily {
  int mId = 0;
  std::string mName;           // display name of its lowest genre
  std::string mCharacter;      // name of the mode and progression it uses
  std::vector<int> mGenres;    // ascending
  std::array<int, 7> mMode{};  // pitch classes of the mode over C, ascending, mMode[0] = 0
  std::array<int, VX_PHRASE_CYCLE_MEASURES> mProgression{};  // scale degree (0..6) of each measure's chord
  bool mSevenths = false;                                    // chords of four notes instead of three
  std::vector<int> mMelodyScale;  // pitch classes a melody may use (the mode or a subset of it)

  int ChordRoot(int aMeasure) const;                // pitch class
  std::vector<int> ChordTones(int aMeasure) const;  // pitch classes, root first
  bool IsChordTone(int aPitch, int aMeasure) const;
  bool InMode(int aPitch) const;
  bool InMelodyScale(int aPitch) const;
};

class HarmonyTable {
 public:
  // Computes the families of every genre that a style of aCatalog uses.
  void Build(const StyleCatalog& aCatalog);
  // The family of a genre, or nullptr for genre 0 and for genres that no style uses.
  const HarmonicFamily* FamilyOf(int aGenre) const;
  const std::vector<HarmonicFamily>& Families() const { return mFamilies; }

 private:
  std::vector<HarmonicFamily> mFamilies;
  std::array<int, 256> mFamilyOfGenre{};  // index + 1, 0 = none
};

// The nearest pitch at or below/above aPitch whose pitch class is in aClasses (aClasses not empty).
int PitchAtOrBelow(int aPitch, const std::vector<int>& aClasses);
int PitchAtOrAbove(int aPitch, const std::vector<int>& aClasses);
bool HasPitchClass(const std::vector<int>& aClasses, int aPitch);
