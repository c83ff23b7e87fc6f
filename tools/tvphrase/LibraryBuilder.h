// Builds the phrase library: spreads the targets over the packs, generates each phrase from its own
// random stream and writes frag001_1.tfd/.tfl ... Same seed and pack count, byte-identical files.
#pragma once

#include <cstdint>
#include <string>

struct StyleCatalog;

inline constexpr int VX_PHRASE_LIBRARY_PACKS = 269;  // packs of the default library
inline constexpr uint64_t VX_PHRASE_LIBRARY_SEED = 1;
inline constexpr double VX_PHRASE_GENRE_ZERO_SHARE = 0.35;  // genre-0 targets (fewer than 100 phrases)
inline constexpr int VX_PHRASE_GENRE_ZERO_LIMIT = 99;
inline constexpr double VX_PHRASE_SECOND_DRUM_SHARE = 0.4;  // packs with a second phrase per drum filter

struct BuildOptions {
  std::string mFolder;
  uint64_t mSeed = VX_PHRASE_LIBRARY_SEED;
  int mPacks = VX_PHRASE_LIBRARY_PACKS;
  int mThreads = 1;
};

struct BuildSummary {
  int mPacks = 0;
  int64_t mPhrases = 0;
  int64_t mNotes = 0;
  int64_t mGenreZeroPhrases = 0;
  int mTargets = 0;
  int mFamilies = 0;
};

bool BuildLibrary(const BuildOptions& aOptions, const StyleCatalog& aCatalog, BuildSummary& aSummary,
                  std::string& aError);
