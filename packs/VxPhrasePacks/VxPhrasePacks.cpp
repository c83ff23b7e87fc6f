/*
 * Loads the phrase packs of a pack plan and answers queries on them by pack position and record
 * index. LoadPacks fills the pack list and the per-genre totals in one walk, and the loaded flag
 * goes up only when that walk reaches its end. Lookups of a single record go through GetPack for
 * the range check, while the searches put the criteria to each kept pack and gather the answers in
 * list order.
 */
#include "VxPhrasePacks.h"

#include "VxLog.h"

static_assert(VX_PHRASE_HEADER_SIZE == static_cast<std::size_t>(VX_PHRASE_PACK_HEADER_BYTES),
              "phrase pack header size differs from the shared constant");

VxPhrasePacks::VxPhrasePacks() = default;

void VxPhrasePacks::SetFolder(const std::string& aFolder) { mFolder = aFolder; }

int VxPhrasePacks::LoadPacks() { return LoadPacks(VxPlanPacks(VX_PACKS_FRAGMENTS)); }

int VxPhrasePacks::LoadPacks(std::span<const VxPackEntry> aPlan) {
  // Old state goes first, so a second load does not add to earlier totals. After a failed load,
  // the packs read before the failing one stay in mPacks and in the totals.
  mGenreTotals.fill(0);
  mPacks.clear();
  mLoaded = false;
  for (const VxPackEntry& entry : aPlan) {
    const std::span<const int> versions = entry.Versions();
    // No version gives 1 and 1, a single one serves twice ({3} gives 3 and 3), and {3, 5} gives 3
    // and 5.
    const int v = versions.empty() ? 1 : versions[0];
    const int w = versions.size() < 2 ? v : versions[1];
    auto pack = std::make_shared<VxPhrasePackFile>(mFolder, entry.mPack, v, w);
    const int status = pack->Load();
    if (status != 0) {
      return status;
    }
    // A skipped pack takes no slot: if the second of three plan entries is unusable, the third
    // becomes pack 1.
    if (!pack->IsUsable()) {
      continue;
    }
    const auto& counts = pack->GetGenreCounts();
    for (std::size_t g = 0; g < counts.size(); ++g) {
      mGenreTotals[g] += counts[g];
    }
    mPacks.push_back(std::move(pack));
  }
  mLoaded = true;
  return 0;
}

std::shared_ptr<VxPhrasePackFile> VxPhrasePacks::GetPack(int64_t aIndex) const {
  const bool inRange = aIndex >= 0 && aIndex < GetPackCount();
  ReportIfFalse(81267735, inRange);
  if (!inRange) {
    return nullptr;
  }
  return mPacks[static_cast<std::size_t>(aIndex)];
}

VxJson VxPhrasePacks::GetDescriptor(int64_t aPack, int64_t aRecord) const {
  const std::shared_ptr<VxPhrasePackFile> pack = GetPack(aPack);
  if (!pack) {
    return VxJson::object();
  }
  const int64_t position = pack->GetDescriptorPosition(aRecord);
  if (position < 0) {
    return VxJson::object();
  }
  return pack->GetDescriptor(position);
}

std::pair<int64_t, int64_t> VxPhrasePacks::GetNoteDataLocation(int64_t aPack, int64_t aRecord) const {
  const std::shared_ptr<VxPhrasePackFile> pack = GetPack(aPack);
  if (!pack) {
    return {-1, -1};
  }
  // Serves as the existence test for aRecord and has to precede the indexing below, which checks
  // nothing itself.
  if (pack->GetDescriptorPosition(aRecord) < 0) {
    return {-1, -1};
  }
  const VxPhraseRecord& r = pack->GetRecords()[static_cast<std::size_t>(aRecord)];
  return {static_cast<int64_t>(r.mOffset), static_cast<int64_t>(r.mSize)};
}

std::vector<int> VxPhrasePacks::ListGenresWithPhrases(int64_t aLeast) const {
  std::vector<int> genres;
  if (!mLoaded) {
    return genres;
  }
  for (int g = 0; g < 256; ++g) {
    const int64_t count = mGenreTotals[static_cast<std::size_t>(g)];
    if (count < aLeast) {
      continue;
    }
    genres.push_back(g);
    // An id that VxIsGenre rejects is still returned; only its log line lacks the name.
    if (VxIsGenre(g)) {
      print_(std::to_string(g) + " (" + std::string(VxGenreName(g)) + "): " + std::to_string(count) + " entries",
             "LIBRARY_GENRES");
    } else {
      print_(std::to_string(g) + ": " + std::to_string(count) + " entries", "LIBRARY_GENRES");
    }
  }
  return genres;
}

std::vector<std::vector<int>> VxPhrasePacks::ListMatchesPerPack(const VxJson& aCriteria) const {
  return ListMatchesPerPack(VxPhraseCriteria::FromJson(aCriteria));
}

std::vector<std::vector<int>> VxPhrasePacks::ListMatchesPerPack(const VxPhraseCriteria& aCriteria) const {
  std::vector<std::vector<int>> found;
  found.reserve(mPacks.size());
  for (const auto& pack : mPacks) {
    found.push_back(pack->ListMatches(aCriteria));
  }
  return found;
}

int64_t VxPhrasePacks::CountPacksWithMatch(const VxJson& aCriteria) const {
  return CountPacksWithMatch(VxPhraseCriteria::FromJson(aCriteria));
}

int64_t VxPhrasePacks::CountPacksWithMatch(const VxPhraseCriteria& aCriteria) const {
  int64_t count = 0;
  for (const auto& pack : mPacks) {
    if (pack->HasMatch(aCriteria)) {
      ++count;
    }
  }
  return count;
}
