/*
 * Keeps the loaded instrument packs and finds instruments in them, either by path patterns or by a
 * reference. Packs are held in plan order and searched in that order. Patterns are compiled once
 * and then applied to each entry's path. A reference names a data file and a path; one shared
 * lookup turns it into a pack and an entry for both ways of reading the sound.
 */
#include "VxVoiceBanks.h"

#include "VxLog.h"

namespace {

// One path pattern, prepared once per search.
struct Pattern {
  enum Kind { kAll, kFolder, kPrefix, kExact };
  Kind mKind = kExact;
  bool mExclude = false;
  std::string mText;
};

// Splits each pattern into an exclude flag, a kind and the remaining text: "-Drums\*" becomes an
// excluding prefix pattern with the text "Drums". Items that are not strings are skipped, and a
// value that is not an array gives no patterns, which select nothing.
std::vector<Pattern> CompilePatterns(const VxJson& aPatterns) {
  std::vector<Pattern> patterns;
  if (!aPatterns.is_array()) {
    return patterns;
  }
  for (const VxJson& p : aPatterns) {
    if (!p.is_string()) {
      continue;
    }
    std::string text = p.get<std::string>();
    Pattern pattern;
    // The minus is removed before the kind is decided, so "-*" is recognised as excluding all
    // paths.
    if (!text.empty() && text.front() == '-') {
      pattern.mExclude = true;
      text.erase(0, 1);
    }
    if (text == "*") {
      pattern.mKind = Pattern::kAll;
    } else if (text.size() >= 2 && text.compare(text.size() - 2, 2, "\\+") == 0) {
      pattern.mKind = Pattern::kFolder;
      text.resize(text.size() - 2);
    } else if (text.size() >= 2 && text.compare(text.size() - 2, 2, "\\*") == 0) {
      pattern.mKind = Pattern::kPrefix;
      text.resize(text.size() - 2);
    }
    pattern.mText = std::move(text);
    patterns.push_back(std::move(pattern));
  }
  return patterns;
}

bool Matches(const Pattern& aPattern, const std::string& aPath) {
  switch (aPattern.mKind) {
    case Pattern::kAll:
      return true;
    case Pattern::kFolder: {
      // Only the direct folder counts: "Piano\+" takes "Piano\Grand" but not "Piano\Old\Grand". A
      // path without a backslash has the empty folder.
      const std::size_t cut = aPath.rfind('\\');
      const std::string_view folder =
          cut == std::string::npos ? std::string_view() : std::string_view(aPath).substr(0, cut);
      return folder == aPattern.mText;
    }
    case Pattern::kPrefix:
      return aPath.compare(0, aPattern.mText.size(), aPattern.mText) == 0;
    case Pattern::kExact:
      return aPath == aPattern.mText;
  }
  return false;
}

// The last matching pattern decides, so order matters: "*" followed by "-Drums\*" leaves the drums
// out, while the reverse order selects them again. A path that matches nothing is not selected,
// and one beginning with "Internal" is refused whatever the patterns say.
bool Selected(const std::vector<Pattern>& aPatterns, const std::string& aPath) {
  if (aPath.rfind("Internal", 0) == 0) {
    return false;
  }
  bool selected = false;
  for (const Pattern& p : aPatterns) {
    if (Matches(p, aPath)) {
      selected = !p.mExclude;
    }
  }
  return selected;
}

}  // namespace

VxVoiceBanks::VxVoiceBanks() = default;

void VxVoiceBanks::SetFolder(const std::string& aFolder) { mFolder = aFolder; }

int VxVoiceBanks::LoadPacks() { return LoadPacks(VxPlanPacks(VX_PACKS_INSTRUMENTS)); }

// Stops at the first pack that cannot be read and returns its status; packs loaded before it stay
// in the list. A pack that was read but does not check is left out without ending the load.
int VxVoiceBanks::LoadPacks(std::span<const VxPackEntry> aPlan) {
  mPacks.clear();
  for (const VxPackEntry& entry : aPlan) {
    const std::span<const int> versions = entry.Versions();
    // Versions 3 and 5 mean index version 3 and data version 5. A single version serves both
    // files, and none at all means 1 for both.
    const int v = versions.empty() ? 1 : versions[0];
    const int w = versions.size() < 2 ? v : versions[1];
    auto pack = std::make_shared<VxVoiceBankFile>(mFolder, entry.mPack, v, w);
    const int status = pack->Load();
    if (status != 0) {
      return status;
    }
    if (pack->IsUsable()) {
      mPacks.push_back(std::move(pack));
    }
  }
  return 0;
}

bool VxVoiceBanks::PathSelected(const VxJson& aPatterns, const std::string& aPath) {
  return Selected(CompilePatterns(aPatterns), aPath);
}

VxJson VxVoiceBanks::ListMatchingInstruments(const VxJson& aCriteria, int64_t aPackLimit) const {
  VxJson found = VxJson::array();
  if (!aCriteria.is_object()) {
    return found;
  }
  // Criteria without "path" find nothing, rather than everything.
  const auto pathIt = aCriteria.find("path");
  if (pathIt == aCriteria.end()) {
    return found;
  }
  const std::vector<Pattern> patterns = CompilePatterns(*pathIt);
  bool typeFilter = false;
  bool kinds[256] = {};
  const auto typeIt = aCriteria.find("type");
  // An empty type list counts as no filter. A list whose values are all unusable still filters,
  // and then lets no entry through.
  if (typeIt != aCriteria.end() && typeIt->is_array() && !typeIt->empty()) {
    typeFilter = true;
    for (const VxJson& t : *typeIt) {
      if (t.is_number_integer() && t.get<int64_t>() >= 0 && t.get<int64_t>() < 256) {
        // The table has a place for each value of the one-byte kind, so the lookup below needs no
        // range check.
        kinds[t.get<int64_t>()] = true;
      }
    }
  }
  std::size_t packCount = mPacks.size();
  // A limit of zero or less means all packs. The sign is tested first because a negative limit
  // would turn into a huge number in the cast. The limit counts loaded packs, not places in the
  // plan.
  if (aPackLimit > 0 && static_cast<uint64_t>(aPackLimit) < packCount) {
    packCount = static_cast<std::size_t>(aPackLimit);
  }
  for (std::size_t p = 0; p < packCount; ++p) {
    const VxVoiceBankFile& pack = *mPacks[p];
    for (const VxVoiceBankEntry& e : pack.GetEntries()) {
      if (typeFilter && !kinds[e.mKind]) {
        continue;
      }
      if (Selected(patterns, e.mPath)) {
        found.push_back(pack.EntryToJson(e));
      }
    }
  }
  return found;
}

// Looks for the path first. aPack is set only when an entry is returned, so callers must test the
// entry before using the pack.
const VxVoiceBankEntry* VxVoiceBanks::FindSound(const VxInstrumentRef& aRef, const VxVoiceBankFile*& aPack) const {
  const std::string& file = aRef.GetDataFilename();
  for (const auto& pack : mPacks) {
    if (pack->GetDataFilename() != file) {
      continue;
    }
    const VxVoiceBankEntry* entry = pack->FindEntry(aRef.GetName());
    if (!entry) {
      // Without a match by path, an entry with the same byte offset and size is taken, so a
      // reference whose path differs from the index can still be resolved.
      for (const VxVoiceBankEntry& e : pack->GetEntries()) {
        if (static_cast<int64_t>(e.mOffset) == aRef.GetByteOffset() &&
            static_cast<int64_t>(e.mSize) == aRef.GetByteSize()) {
          entry = &e;
          break;
        }
      }
    }
    if (!entry) {
      print_("Instrument \"" + aRef.GetName() + "\" is not in " + file, "LIBRARY");
      // The first pack with that data file decides; later packs are not tried.
      return nullptr;
    }
    aPack = pack.get();
    return entry;
  }
  // Reached only when no loaded pack has the data file named by the reference.
  ReportError("Instrument not found!", VX_VOICE_FILE_NOT_FOUND, "LIBRARY");
  return nullptr;
}

std::optional<std::vector<uint8_t>> VxVoiceBanks::ReadInstrumentSound(const VxInstrumentRef& aRef) const {
  const VxVoiceBankFile* pack = nullptr;
  const VxVoiceBankEntry* entry = FindSound(aRef, pack);
  if (!entry) {
    return std::nullopt;
  }
  std::string error;
  std::optional<std::vector<uint8_t>> bytes = pack->ReadSoundData(*entry, error);
  if (!bytes) {
    print_("Instrument sound cannot be read: " + error, "LIBRARY");
  }
  return bytes;
}

bool VxVoiceBanks::ReadInstrumentSoundInto(const VxInstrumentRef& aRef, VxSoundBuffer& aBytes) const {
  const VxVoiceBankFile* pack = nullptr;
  const VxVoiceBankEntry* entry = FindSound(aRef, pack);
  if (!entry) {
    return false;
  }
  std::string error;
  if (!pack->ReadSoundInto(*entry, aBytes, error)) {
    print_("Instrument sound cannot be read: " + error, "LIBRARY");
    return false;
  }
  return true;
}

// Goes by data file and path alone, without the fallback to offset and size, and does not read the
// sound itself.
int VxVoiceBanks::CheckInstrumentPresent(const VxInstrumentRef& aRef) const {
  const std::string& file = aRef.GetDataFilename();
  for (const auto& pack : mPacks) {
    if (pack->GetDataFilename() == file && pack->FindEntry(aRef.GetName())) {
      return 0;
    }
  }
  print_("ERROR: Instrument not found: " + aRef.GetName(), "LIBRARY");
  return VX_VOICE_NOT_FOUND;
}
