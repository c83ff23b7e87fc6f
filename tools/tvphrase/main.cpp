// tvphrase: builds the default phrase library and checks it against the genre styles' phrase filters.
//   tvphrase build <library folder> [--seed N] [--packs N] [--threads N]
//   tvphrase verify <library folder> [--digest <style digest folder>] [--verbose]
//   tvphrase families [--digest <style digest folder>]
// build and families work from the style digest (the embedded table, or a digest folder); verify checks
// against the phrase models of the styles in code, built through the composer's genre factory, or
// against a digest folder when --digest names one.
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#include "Harmony.h"
#include "LibraryBuilder.h"
#include "LibraryVerify.h"
#include "StyleCatalog.h"
#include "StyleCode.h"
#include "VxPhrasePackFile.h"

namespace {
int Usage() {
  std::cerr << "usage: tvphrase build <library folder> [--seed N] [--packs N] [--threads N]\n"
               "       tvphrase verify <library folder> [--digest <style digest folder>] [--verbose]\n"
               "       tvphrase families [--digest <style digest folder>]\n";
  return 2;
}

bool ParseNumber(const std::string& aText, uint64_t& aValue) {
  if (aText.empty() || aText.size() > 19 || aText.find_first_not_of("0123456789") != std::string::npos) return false;
  aValue = std::stoull(aText);
  return true;
}

const char* kNoteNames[12] = {"C", "Db", "D", "Eb", "E", "F", "Gb", "G", "Ab", "A", "Bb", "B"};

// "Cm7", "Fmaj7", "Dm7b5": root, triad quality and seventh of a chord given as pitch classes, root first.
std::string ChordName(const std::vector<int>& aTones) {
  auto above = [&](std::size_t i) { return (aTones[i] - aTones[0] + 12) % 12; };
  const int third = above(1), fifth = above(2);
  std::string name = kNoteNames[aTones[0]];
  const bool minor = third == 3, diminished = minor && fifth == 6, augmented = !minor && fifth == 8;
  if (aTones.size() < 4) return name + (diminished ? "dim" : augmented ? "aug" : minor ? "m" : "");
  const int seventh = above(3);
  if (diminished) return name + (seventh == 9 ? "dim7" : "m7b5");
  return name + (minor ? "m" : augmented ? "aug" : "") + (seventh == 11 ? "maj7" : "7");
}
}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty()) return Usage();
  const std::string command = args[0];
  std::string folder, digest;
  BuildOptions options;
  options.mThreads = static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 3u));
  bool verbose = false;
  for (std::size_t i = 1; i < args.size(); ++i) {
    const std::string& a = args[i];
    uint64_t value = 0;
    const bool hasValue = i + 1 < args.size();
    if (a == "--seed" && hasValue && ParseNumber(args[i + 1], value))
      options.mSeed = value, ++i;
    else if (a == "--packs" && hasValue && ParseNumber(args[i + 1], value) && value >= 1 && value <= 999)
      options.mPacks = static_cast<int>(value), ++i;
    else if (a == "--threads" && hasValue && ParseNumber(args[i + 1], value) && value >= 1 && value <= 16)
      options.mThreads = static_cast<int>(value), ++i;
    else if (a == "--digest" && hasValue)
      digest = args[++i];
    else if (a == "--verbose")
      verbose = true;
    else if (folder.empty() && !a.empty() && a[0] != '-')
      folder = a;
    else {
      std::cerr << "tvphrase: unexpected argument " << a << "\n";
      return Usage();
    }
  }

  StyleCatalog catalog;
  std::string error;
  bool loaded = false;
  if (!digest.empty())
    loaded = StyleCatalog::FromDigestFolder(digest, catalog, error);
  else if (command == "verify")
    loaded = CatalogFromStyleCode(catalog, error);
  else
    loaded = StyleCatalog::FromEmbedded(catalog, error);
  if (!loaded) {
    std::cerr << "tvphrase: " << error << "\n";
    return 2;
  }

  if (command == "build" && !folder.empty() && digest.empty()) {
    options.mFolder = folder;
    const auto start = std::chrono::steady_clock::now();
    BuildSummary summary;
    if (!BuildLibrary(options, catalog, summary, error)) {
      std::cerr << "tvphrase: " << error << "\n";
      return 1;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // Packs of an earlier, larger build stay in the folder (nothing is deleted); verify would count them.
    std::error_code ec;
    if (std::filesystem::exists(std::filesystem::path(folder) / PhrasePackIndexName(options.mPacks + 1, 1), ec))
      std::cerr << "tvphrase: warning: " << folder << " still holds " << PhrasePackIndexName(options.mPacks + 1, 1)
                << " and maybe more packs of an earlier build\n";
    std::cout << "Built " << summary.mPacks << " phrase packs in " << folder << ": " << summary.mPhrases << " phrases, "
              << summary.mNotes << " notes (" << summary.mTargets << " filters, " << summary.mFamilies
              << " harmonic families, " << summary.mGenreZeroPhrases << " genre-0 phrases, seed " << options.mSeed
              << ", " << seconds << " s)\n";
    return 0;
  }
  if (command == "verify" && !folder.empty()) return VerifyLibrary(folder, catalog, verbose, std::cout);
  if (command == "families" && folder.empty()) {
    HarmonyTable harmony;
    harmony.Build(catalog);
    for (const HarmonicFamily& f : harmony.Families()) {
      std::cout << f.mName << " [" << f.mCharacter << "] genres";
      for (int g : f.mGenres) std::cout << " " << g;
      std::cout << " | chords";
      for (int m = 0; m < VX_PHRASE_CYCLE_MEASURES; ++m) {
        const auto tones = f.ChordTones(m);
        std::cout << " " << ChordName(tones);
      }
      std::cout << "\n";
    }
    return 0;
  }
  return Usage();
}
