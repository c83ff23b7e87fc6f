// The digest line of one composition (genre, seed, status, FNV-1a 64 of the song's saved text and its
// length), shared by the determinism test and the digest tool.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "VxComposerTestKit.h"

inline std::uint64_t VxFnv1a64(const std::string& aText) {
  std::uint64_t hash = 0xcbf29ce484222325ULL;
  for (unsigned char c : aText) {
    hash ^= c;
    hash *= 0x100000001b3ULL;
  }
  return hash;
}

inline std::string VxCompositionDigest(VxComposer& aComposer, const VxPhrasePacks& aPacks, std::int64_t aSeed,
                                       std::int64_t aGenre) {
  const VxComposedSong composed = VxComposeWithFake(aComposer, aPacks, aSeed, aGenre);
  std::string text = composed.mSong ? VxSongSavedText(*composed.mSong) : std::string();
  char line[160];
  std::snprintf(line, sizeof line, "%lld %lld %d %016llx %zu", static_cast<long long>(aGenre),
                static_cast<long long>(aSeed), composed.mStatus, static_cast<unsigned long long>(VxFnv1a64(text)),
                text.size());
  return line;
}
