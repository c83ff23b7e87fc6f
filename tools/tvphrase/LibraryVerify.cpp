/*
 * Loads a generated phrase library and tests it against the style filters, writing a report and
 * returning an exit code. The packs are found by file name and loaded, every phrase is read back
 * to look for restruck pitches, and then each model of each style is matched against all packs.
 * Every match run yields a FilterReport, from which the closing tables of worst-covered filters
 * are drawn. Content failures are gathered in one flag so that the report runs to its end, while
 * unreadable data returns at once.
 */
#include "LibraryVerify.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <iomanip>
#include <map>
#include <ostream>
#include <sstream>

#include "Content.h"
#include "StyleCatalog.h"
#include "VxPhrasePacks.h"

namespace {
constexpr double kEventCountTolerance = 30.0;  // the composer's note-count tolerance of a compatible pair
constexpr int kFirstGenreWithoutStyle = 71, kLastGenreWithoutStyle = 77;
constexpr int kCatalogueMinimum = 100;  // phrases a genre needs before the catalogue offers it

// A record that fits a filter: zero-based pack, record index within that pack, and the two values
// that decide whether two phrases are compatible.
struct Match {
  int mPack;
  int mRecord;
  int mLength;
  int mCount;
};

// The result for one filter of one style. The pointers refer into the catalog passed to
// VerifyLibrary, which must stay unchanged while the reports are in use. mPairable keeps its 1 for
// percussion filters, where it is not computed, and mMissingPacks holds pack numbers counted from
// 1.
struct FilterReport {
  const StyleInfo* mStyle = nullptr;
  const StyleModel* mModel = nullptr;
  bool mPercussion = false;
  bool mGrouped = false;
  int mPacks = 0;  // packs with a match (an acceptable one for grouped percussion)
  int64_t mRecords = 0;
  double mPairable = 1;  // share of matches that have a compatible second phrase
  std::vector<int> mMissingPacks;
};

// The composer's tolerance: d = (percent / 100) x count, truncated.
int Tolerance(int aCount) { return static_cast<int>((kEventCountTolerance / 100.0) * aCount); }

// Returns the share of matches for which a partner exists: same length, a note count within the
// tolerance, another pack and another record index. Sorting by length and count puts the
// candidates side by side. For a count of 45 the tolerance is 13.5 cut to 13, so counts from 32 to
// 58 qualify. The tolerance belongs to the phrase being tested, so pairing is not symmetric: 27
// accepts 20, but 20 reaches only to 26. An empty list gives 0.
double PairableShare(std::vector<Match> aMatches) {
  if (aMatches.empty()) return 0;
  std::sort(aMatches.begin(), aMatches.end(), [](const Match& a, const Match& b) {
    return a.mLength != b.mLength ? a.mLength < b.mLength : a.mCount < b.mCount;
  });
  int64_t pairable = 0;
  for (const Match& m : aMatches) {
    const int d = Tolerance(m.mCount);
    // The search key carries only length and lowest count; its pack and record are ignored. The
    // comparison must order exactly as the sort above does, or lower_bound would land in the wrong
    // place.
    auto lo = std::lower_bound(aMatches.begin(), aMatches.end(), Match{0, 0, m.mLength, m.mCount - d},
                               [](const Match& a, const Match& b) {
                                 return a.mLength != b.mLength ? a.mLength < b.mLength : a.mCount < b.mCount;
                               });
    for (auto it = lo; it != aMatches.end() && it->mLength == m.mLength && it->mCount <= m.mCount + d; ++it)
      if (it->mPack != m.mPack && it->mRecord != m.mRecord) {
        // One partner is enough, so each match counts at most once and the share cannot exceed 1.
        ++pairable;
        break;
      }
  }
  return static_cast<double>(pairable) / static_cast<double>(aMatches.size());
}

// Formats a ratio without decimals, and a whole of 0 as 0%. Callers holding a fractional share
// pass it in thousandths: 0.437 becomes 437 of 1000 and prints as 44%.
std::string Percent(int aShare, int aWhole) {
  std::ostringstream s;
  s << std::fixed << std::setprecision(0) << (aWhole > 0 ? 100.0 * aShare / aWhole : 0.0) << "%";
  return s.str();
}
}  // namespace

int VerifyLibrary(const std::string& aFolder, const StyleCatalog& aCatalog, bool aVerbose, std::ostream& aOut) {
  namespace fs = std::filesystem;
  // The library's packs: frag001_1 upwards, as long as the files go on.
  std::vector<VxPackEntry> plan;
  std::error_code ec;
  for (int n = 1; n <= 999; ++n) {
    // The search ends at the first missing number, so packs after a gap are not looked at.
    if (!fs::exists(fs::path(aFolder) / PhrasePackIndexName(n, 1), ec)) break;
    plan.push_back({n, {1, 1}, 2});
  }
  if (plan.empty()) {
    aOut << "No phrase packs (frag001_1.tfd ...) in " << aFolder << "\n";
    return VX_VERIFY_UNREADABLE;
  }
  VxPhrasePacks packs;
  packs.SetFolder(aFolder);
  if (packs.LoadPacks(plan) != 0) {
    aOut << "A phrase pack of " << aFolder << " cannot be read\n";
    return VX_VERIFY_UNREADABLE;
  }
  const int n = static_cast<int>(packs.GetPackCount());
  bool failed = false;
  // The pack numbers printed from here on are positions among the loaded packs, counted from 1.
  // They equal the file numbers only when no pack was passed over.
  if (n != static_cast<int>(plan.size())) {
    aOut << "FAIL: " << plan.size() - static_cast<std::size_t>(n)
         << " pack(s) do not check and would be passed over (later pack indexes shift)\n";
    failed = true;
  }
  int64_t records = 0;
  for (const auto& pack : packs.GetPacks()) records += pack->CountRecords();
  aOut << "Library " << aFolder << ": " << n << " phrase packs, " << records << " phrases\n";

  // No phrase strikes a pitch again while it sounds: a player would cut the second note short.
  int64_t restruck = 0;
  std::string firstRestrike;
  for (int p = 0; p < n; ++p) {
    const auto& pack = packs.GetPacks()[static_cast<std::size_t>(p)];
    for (std::size_t r = 0; r < pack->GetRecords().size(); ++r) {
      std::vector<VxStoredNote> stored;
      std::string error;
      if (!pack->ReadPhraseNotes(static_cast<int64_t>(r), stored, error)) {
        aOut << "Pack " << p + 1 << ", record " << r << ": " << error << "\n";
        return VX_VERIFY_UNREADABLE;
      }
      PhraseNotes notes;
      notes.reserve(stored.size());
      // The stored notes are brought into the form FindPitchRestrike takes, so the library is held
      // to the same test BuildLibrary applies before writing.
      for (const VxStoredNote& note : stored) notes.push_back({note.mTick, note.mLength, note.mPitch, note.mVelocity});
      if (const auto restrike = FindPitchRestrike(notes)) {
        // All such phrases are counted, but only the first is described.
        if (restruck++ == 0)
          firstRestrike =
              "pack " + std::to_string(p + 1) + ", record " + std::to_string(r) + ": " + DescribeRestrike(*restrike);
      }
    }
  }
  if (restruck > 0) {
    aOut << "FAIL: " << restruck << " phrase(s) strike a pitch again while it sounds (first: " << firstRestrike
         << ")\n";
    failed = true;
  }

  std::vector<FilterReport> reports;
  for (const StyleInfo& style : aCatalog.mStyles) {
    if (aVerbose) {
      aOut << "\n" << style.mDisplay << " (" << style.mClass;
      if (!style.mModule.empty()) aOut << ", " << style.mModule;
      aOut << ", genre " << style.mGenre << ", group " << style.mGroup << ")\n";
    }
    for (const StyleModel& model : style.mModels) {
      FilterReport r;
      r.mStyle = &style;
      r.mModel = &model;
      r.mPercussion = IsPercussionFilter(model.mFilter);
      // One slot in a track group is enough to hold the whole filter to the stricter drum rule
      // below.
      for (const StyleSlot* s : style.SlotsOf(model.mName)) r.mGrouped = r.mGrouped || s->mGroup > 0;
      // The criteria come from the filter's raw JSON and are matched by the pack classes; the
      // parsed mFilter serves here only to recognise percussion.
      const VxPhraseCriteria criteria = VxPhraseCriteria::FromJson(model.mFilterJson);
      const auto perPack = packs.ListMatchesPerPack(criteria);
      std::vector<Match> matches;
      for (int p = 0; p < n; ++p) {
        const auto& pack = packs.GetPacks()[static_cast<std::size_t>(p)];
        const auto& list = perPack[static_cast<std::size_t>(p)];
        bool usable = false;
        for (int index : list) {
          // For a grouped filter, a phrase from key 36 to 38 passes because 38 > 37, while 36 to
          // 37 does not. Without a group any match makes the pack usable.
          const VxPhraseRecord& rec = pack->GetRecords()[static_cast<std::size_t>(index)];
          // A grouped percussion track takes a drum phrase only from key 35 up, spanning three keys.
          if (!r.mGrouped || (rec.mLowest >= 35 && rec.mHighest > rec.mLowest + 1)) usable = true;
          // Matches are kept and counted even when they are not acceptable for a grouped track;
          // only the pack count depends on that.
          matches.push_back({p, index, rec.mLength, rec.mCount});
        }
        r.mRecords += static_cast<int64_t>(list.size());
        if (usable)
          ++r.mPacks;
        else if (r.mPercussion)
          r.mMissingPacks.push_back(p + 1);
      }
      if (!r.mPercussion) r.mPairable = PairableShare(matches);

      // The first coverage rule that applies is the only one reported. Multiplying avoids
      // rounding: with 269 packs a third means 90 packs (270) and a fifth means 54 (270). A
      // first-group filter therefore fails below 90, another fails below 54 and is warned about
      // from 54 to 89. A percussion filter with no missing pack is in all n packs, so the share
      // rules never touch it.
      std::vector<std::string> problems;
      if (r.mPacks == 0)
        problems.push_back("FAIL: no pack holds a match");
      else if (r.mPercussion && !r.mMissingPacks.empty()) {
        std::ostringstream s;
        s << "FAIL: " << r.mMissingPacks.size() << " pack(s) without an acceptable drum phrase (first: pack "
          << r.mMissingPacks.front() << ")";
        problems.push_back(s.str());
      } else if (style.IsFirstGroup() && r.mPacks * 3 < n)
        problems.push_back("FAIL: matched in fewer than a third of the packs");
      else if (r.mPacks * 5 < n)
        problems.push_back("FAIL: matched in fewer than a fifth of the packs");
      else if (r.mPacks * 3 < n)
        problems.push_back("warning: matched in fewer than a third of the packs");
      // The check for mPacks > 0 keeps a filter without matches, whose share is 0, from getting a
      // second message.
      if (!r.mPercussion && r.mPacks > 0 && r.mPairable < 0.5)
        problems.push_back("warning: fewer than half of the matches have a compatible second phrase");
      // The wording decides the result: a message that starts with FAIL fails the library, and any
      // other is only a warning.
      for (const std::string& p : problems) failed = failed || p.rfind("FAIL", 0) == 0;
      if (aVerbose || !problems.empty()) {
        if (!aVerbose) aOut << style.mDisplay << " ";
        aOut << "  " << std::left << std::setw(14) << model.mName << std::right << " packs " << std::setw(3) << r.mPacks
             << "/" << n << " (" << std::setw(4) << Percent(r.mPacks, n) << ")  records " << std::setw(6) << r.mRecords;
        if (!r.mPercussion)
          aOut << "  pairable " << std::setw(4) << Percent(static_cast<int>(std::lround(r.mPairable * 1000)), 1000);
        else
          aOut << (r.mGrouped ? "  drums, grouped" : "  drums");
        for (const std::string& p : problems) aOut << "  " << p;
        aOut << "\n";
      }
      reports.push_back(std::move(r));
    }
  }

  // Genre counts: the catalogue offers a genre from 100 phrases on.
  const auto& totals = packs.GetGenreTotals();
  aOut << "\nGenres\n";
  std::map<int, std::string> styleGenres;
  // When several styles share a genre, emplace keeps the name of the first.
  for (const StyleInfo& style : aCatalog.mStyles) styleGenres.emplace(style.mGenre, style.mDisplay);
  if (totals[0] >= kCatalogueMinimum) {
    aOut << "  FAIL: " << totals[0] << " phrases carry genre 0 (the catalogue would offer it)\n";
    failed = true;
  } else
    aOut << "  genre 0: " << totals[0] << " phrases\n";
  for (int g = kFirstGenreWithoutStyle; g <= kLastGenreWithoutStyle; ++g)
    if (totals[static_cast<std::size_t>(g)] > 0 && !styleGenres.count(g)) {
      aOut << "  FAIL: genre " << g << " has no style but " << totals[static_cast<std::size_t>(g)] << " phrases\n";
      failed = true;
    }
  int64_t fewest = -1;
  std::string fewestName;
  std::vector<std::string> few;
  for (const auto& [g, name] : styleGenres) {
    const int64_t count = totals[static_cast<std::size_t>(g)];
    // Too few phrases in a style's genre is only a warning and leaves the exit code alone.
    if (count < kCatalogueMinimum) few.push_back(name + " (" + std::to_string(count) + ")");
    if (fewest < 0 || count < fewest) {
      fewest = count;
      fewestName = name;
    }
  }
  if (!few.empty()) {
    aOut << "  warning: " << few.size() << " style genre(s) have fewer than " << kCatalogueMinimum
         << " phrases, so the catalogue would not list them";
    if (few.size() <= 8)
      for (const std::string& f : few) aOut << "; " << f;
    aOut << "\n";
  }
  aOut << "  fewest phrases of a style genre: " << fewestName << " with " << fewest << "\n";

  // Summary: the worst-covered filters.
  std::vector<const FilterReport*> order;
  order.reserve(reports.size());
  // Pointers into reports are taken only now that the vector has stopped growing; an earlier
  // reallocation would have left them dangling.
  for (const FilterReport& r : reports) order.push_back(&r);
  // A stable sort keeps filters with equal pack counts in catalog order.
  std::stable_sort(order.begin(), order.end(),
                   [](const FilterReport* a, const FilterReport* b) { return a->mPacks < b->mPacks; });
  aOut << "\nWorst-covered filters\n";
  for (std::size_t i = 0; i < order.size() && i < 8; ++i)
    aOut << "  " << order[i]->mStyle->mDisplay << "/" << order[i]->mModel->mName << ": " << order[i]->mPacks << "/" << n
         << " packs (" << Percent(order[i]->mPacks, n) << "), " << order[i]->mRecords << " records\n";
  // Per style group, the pitched model found in the fewest packs (drum models are in every pack).
  std::map<int, const FilterReport*> worstOfGroup;
  for (const FilterReport& r : reports) {
    // The lookup creates a null entry for each group it meets, and a group with percussion filters
    // only keeps it, hence the null test when printing.
    const FilterReport*& worst = worstOfGroup[r.mStyle->mGroup];
    if (!r.mPercussion && (worst == nullptr || r.mPacks < worst->mPacks)) worst = &r;
  }
  for (const auto& [group, r] : worstOfGroup)
    if (r != nullptr)
      aOut << "  group " << group << ": " << r->mStyle->mDisplay << "/" << r->mModel->mName << " " << r->mPacks << "/"
           << n << " packs (" << Percent(r->mPacks, n) << ")\n";
  // Starts above the highest possible share of 1, so the first pitched filter is always taken.
  double worstPair = 2;
  const FilterReport* worstPairReport = nullptr;
  for (const FilterReport& r : reports)
    if (!r.mPercussion && r.mPairable < worstPair) {
      worstPair = r.mPairable;
      worstPairReport = &r;
    }
  if (worstPairReport != nullptr)
    aOut << "  lowest pairable share: " << worstPairReport->mStyle->mDisplay << "/" << worstPairReport->mModel->mName
         << " " << Percent(static_cast<int>(std::lround(worstPair * 1000)), 1000) << "\n";
  aOut << "\n"
       << reports.size() << " filters of " << aCatalog.mStyles.size() << " styles: " << (failed ? "FAILED" : "passed")
       << "\n";
  return failed ? VX_VERIFY_FAILED : VX_VERIFY_PASSED;
}
