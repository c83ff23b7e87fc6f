/*
 * Spreads the phrase targets over the packs, then generates and writes the packs on several
 * threads. The first stage runs on one thread and fills a slot list for each pack; the second lets
 * each worker claim a pack number, generate a phrase per slot, shuffle the records and write the
 * pack. Seeds come from the base seed combined with target, pack and copy numbers, never from the
 * thread, so the thread count does not enter into them. The first error recorded stops the workers
 * and is handed back, and the summary is filled only after a full success.
 */
#include "LibraryBuilder.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <thread>

#include "Harmony.h"
#include "StyleCatalog.h"
#include "Targets.h"
#include "VxPackKit.h"

namespace {
// The pack header date of the generated library (fixed, so that builds are reproducible).
constexpr int kPackDay = 1, kPackMonth = 6, kPackYear = 2025;
// Bumped whenever the generated content changes: the composer's songs depend on the packs.
constexpr int kContentVersion = 2;

// One phrase to generate: an index into the target list and the copy number, which gives two
// phrases of the same target in one pack different random streams.
struct Slot {
  int mTarget;
  int mCopy;
};
}  // namespace

bool BuildLibrary(const BuildOptions& aOptions, const StyleCatalog& aCatalog, BuildSummary& aSummary,
                  std::string& aError) {
  if (aOptions.mPacks < 1 || aOptions.mPacks > 999) {
    aError = "the pack count must lie between 1 and 999";
    return false;
  }
  // The outcome is judged by is_directory, because create_directories also returns false when the
  // folder already exists.
  std::error_code ec;
  std::filesystem::create_directories(aOptions.mFolder, ec);
  if (!std::filesystem::is_directory(aOptions.mFolder, ec)) {
    aError = "cannot create the library folder " + aOptions.mFolder;
    return false;
  }
  HarmonyTable harmony;
  harmony.Build(aCatalog);
  TargetSet targets;
  if (!targets.Build(aCatalog, harmony, aError)) return false;

  const int n = aOptions.mPacks;
  std::vector<std::vector<Slot>> perPack(static_cast<std::size_t>(n));
  int genreZeroTargets = 0;
  for (const PhraseTarget& t : targets.Targets()) genreZeroTargets += t.mGenreZero ? 1 : 0;
  for (const PhraseTarget& t : targets.Targets()) {
    // Each target draws from a stream of its own, so the draws made for one target do not shift
    // the spread of the next.
    PhraseRandom random(PhraseRandom::Mix(aOptions.mSeed, 0x7A000000ull + static_cast<uint64_t>(t.mIndex)));
    if (t.mEveryPack) {
      for (int p = 0; p < n; ++p) {
        perPack[static_cast<std::size_t>(p)].push_back({t.mIndex, 0});
        if (t.mSecondDrum && random.Chance(VX_PHRASE_SECOND_DRUM_SHARE))
          perPack[static_cast<std::size_t>(p)].push_back({t.mIndex, 1});
      }
      continue;
    }
    int k;
    // With 269 packs and four genre-0 targets the share asks for ceil(94.15) = 95 packs, but 99 /
    // 4 = 24 is smaller, so k is 24 and the four add 96 phrases. The divisor is at least 1 here,
    // since this target was counted itself.
    if (t.mGenreZero)
      k = std::min(static_cast<int>(std::ceil(VX_PHRASE_GENRE_ZERO_SHARE * n)),
                   VX_PHRASE_GENRE_ZERO_LIMIT / genreZeroTargets);
    else
      k = static_cast<int>(std::ceil(t.mShare * n));
    // At least two packs get the target, or one in a library of one pack: VerifyLibrary accepts a
    // second phrase only from a different pack.
    k = std::clamp(k, std::min(2, n), n);
    std::vector<int> order(static_cast<std::size_t>(n));
    for (int p = 0; p < n; ++p) order[static_cast<std::size_t>(p)] = p;
    // The first k entries of a shuffled list are k distinct packs; all copies of the target go
    // into those same packs.
    random.Shuffle(order);
    for (int i = 0; i < k; ++i)
      for (int c = 0; c < (t.mGenreZero ? 1 : t.mCopies); ++c)
        perPack[static_cast<std::size_t>(order[static_cast<std::size_t>(i)])].push_back({t.mIndex, c});
  }

  std::atomic<int> nextPack{0};
  std::atomic<bool> failed{false};
  std::mutex lock;
  std::string firstError;
  std::vector<int64_t> phrases(static_cast<std::size_t>(n)), notes(static_cast<std::size_t>(n)),
      zero(static_cast<std::size_t>(n));
  auto worker = [&] {
    for (;;) {
      // The atomic increment hands each pack to one worker, so that worker alone writes element p
      // of phrases, notes and zero, and these need no lock.
      const int p = nextPack++;
      if (p >= n || failed) return;
      std::vector<VxPackPhrase> pack;
      std::string error;
      for (const Slot& s : perPack[static_cast<std::size_t>(p)]) {
        const PhraseTarget& t = targets.Targets()[static_cast<std::size_t>(s.mTarget)];
        // Pack index 2, target 5, copy 1 gives 0x300000051. The parts do not overlap while copies
        // stay below 16, and p + 1 keeps the upper half nonzero even for the first pack.
        const uint64_t stream = (static_cast<uint64_t>(p + 1) << 32) ^ (static_cast<uint64_t>(s.mTarget) << 4) ^
                                static_cast<uint64_t>(s.mCopy);
        VxPackPhrase phrase;
        if (!targets.Generate(t, PhraseRandom::Mix(aOptions.mSeed, stream), phrase, error)) break;
        // A player would cut the second note short: such a phrase never goes into a pack.
        if (const auto restrike = FindPitchRestrike(phrase.notes)) {
          error = "a phrase of " + t.Label() + ": " + DescribeRestrike(*restrike);
          break;
        }
        notes[static_cast<std::size_t>(p)] += static_cast<int64_t>(phrase.notes.size());
        zero[static_cast<std::size_t>(p)] += t.mGenreZero ? 1 : 0;
        pack.push_back(std::move(phrase));
      }
      if (error.empty()) {
        // Records in an order of their own per pack, so that equal targets sit at other indexes in other packs.
        PhraseRandom order(PhraseRandom::Mix(aOptions.mSeed, 0x5EED0000ull + static_cast<uint64_t>(p)));
        order.Shuffle(pack);
        char name[33];
        std::snprintf(name, sizeof name, "Tuvora phrases %03d v%d", p + 1, kContentVersion);
        WritePhrasePack(aOptions.mFolder, p + 1, name, kPackDay, kPackMonth, kPackYear, pack, error);
      }
      if (!error.empty()) {
        std::lock_guard<std::mutex> guard(lock);
        // Only the first error to get the lock is kept, which with several threads need not be
        // that of the lowest pack. Other workers see the flag before their next pack; files
        // already written stay.
        if (firstError.empty()) firstError = "pack " + std::to_string(p + 1) + ": " + error;
        failed = true;
        return;
      }
      phrases[static_cast<std::size_t>(p)] = static_cast<int64_t>(pack.size());
    }
  };
  const int threads = std::clamp(aOptions.mThreads, 1, 16);
  std::vector<std::thread> pool;
  // The count starts at 1 because the calling thread works too: four threads means three in the
  // pool plus the caller.
  for (int i = 1; i < threads; ++i) pool.emplace_back(worker);
  worker();
  // The joins must come before failed, firstError and the counters are read; afterwards no other
  // thread touches them.
  for (std::thread& t : pool) t.join();
  if (failed) {
    aError = firstError;
    return false;
  }
  aSummary = BuildSummary();
  aSummary.mPacks = n;
  aSummary.mTargets = static_cast<int>(targets.Targets().size());
  aSummary.mFamilies = static_cast<int>(harmony.Families().size());
  for (int p = 0; p < n; ++p) {
    aSummary.mPhrases += phrases[static_cast<std::size_t>(p)];
    aSummary.mNotes += notes[static_cast<std::size_t>(p)];
    aSummary.mGenreZeroPhrases += zero[static_cast<std::size_t>(p)];
  }
  return true;
}
