// Composes every genre of the first group of styles for a range of seeds, both steps with the fake
// composition service, and prints one line per song: genre, seed, status and a digest of the song's
// saved text. The determinism test runs it twice (two processes) and compares with its own songs.
//
//   VxComposeDigest <library folder> <phrase packs> <first seed> <last seed>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "VxComposerTestKit.h"
#include "VxComposerDigest.h"

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: VxComposeDigest <library folder> <phrase packs> <first seed> <last seed>\n");
    return 2;
  }
  VxQuietLog();
  VxTestLibrary library(argv[1], std::atoi(argv[2]), false);
  if (!library.Ok()) {
    std::fprintf(stderr, "%s\n", library.Error().c_str());
    return 1;
  }
  VxComposer composer;
  composer.SetPacks(library.mInstruments, library.mPhrases);
  const long long first = std::atoll(argv[3]);
  const long long last = std::atoll(argv[4]);
  for (int genre : VX_GROUP1_GENRES) {
    for (long long seed = first; seed <= last; ++seed) {
      std::printf("%s\n", VxCompositionDigest(composer, *library.mPhrases, seed, genre).c_str());
    }
  }
  return 0;
}
