// Opening the media libraries, reading resources from them, and the getters.
#include "VxMediaShelf.h"

#include <algorithm>
#include <fstream>
#include <random>

#include "VxConstants.h"
#include "VxLog.h"
#include "VxPictureReader.h"

namespace {

// Stored blocks keep their header, so this is also the position of the first directory record in
// each of them.
constexpr std::size_t kHeader = static_cast<std::size_t>(VX_MEDIA_LIBRARY_HEADER_BYTES);

// The number of records that bytes 9-10 of a block give; 0 for a block too short to hold them.
int EntryCount(const VxBytes& aDir) {
  if (aDir.size() < kHeader) return 0;
  return ReadMediaU16(aDir, 9);
}

// A picture of a named library: the transparent stand-in for a missing or empty resource and, with a
// log line, for one that is refused.
QImage LibraryPicture(const std::optional<VxBytes>& aBytes, const std::string& aWhat) {
  // Nothing is logged here: a failed read has already been reported by the reader, and a name that
  // is not found counts as an ordinary miss.
  if (!aBytes || aBytes->empty()) return VxPictureStandIn();
  VxPictureReading reading = VxReadPictureBytes(aBytes->data(), aBytes->size());
  if (reading.mPicture.isNull()) {
    print_(aWhat + " is refused: " + reading.mRefusal, "LIBRARY");
    return VxPictureStandIn();
  }
  return std::move(reading.mPicture);
}

std::mt19937_64& GeneralRandom() {
  // One generator for each thread, seeded on its first use there, so that const getters can draw
  // without a lock.
  thread_local std::mt19937_64 generator{std::random_device{}()};
  return generator;
}

// One scan step over named records: reads the record at aAt and moves past it. False when the record
// does not fit in the directory.
bool NextNamedRecord(const VxBytes& aDir, std::size_t& aAt, std::uint32_t& aOffset, std::uint32_t& aSize,
                     std::string_view& aName) {
  // Needs aAt to be no larger than the directory, or the subtraction wraps; callers ensure it with
  // their loop condition. After a failure aAt may already have moved past the fixed part, so a
  // scan has to stop there.
  if (aDir.size() - aAt < 9) return false;
  aOffset = ReadMediaU32(aDir, aAt);
  aSize = ReadMediaU32(aDir, aAt + 4);
  const std::size_t length = aDir[aAt + 8];
  aAt += 9;
  if (aDir.size() - aAt < length) return false;
  // The name points into aDir and is valid only while that block is neither changed nor destroyed.
  aName = std::string_view(reinterpret_cast<const char*>(aDir.data() + aAt), length);
  aAt += length;
  return true;
}

}  // namespace

const std::vector<VxTextLayout>& CoverTextLayouts() {
  // Built once on the first call, and the reference stays good for the rest of the run. A layout
  // is chosen by its index, so reordering the table would change covers that already refer to it.
  // The first five layouts put the two texts at opposite edges; the other nine place them one
  // under the other, with anchors such as "b" at 0.125 and "t" at 0.15, a gap of 0.025 of the
  // side.
  static const std::vector<VxTextLayout> layouts = [] {
    auto at = [](const char* aVAlign, double aVPos, const char* aHAlign, double aHPos) {
      return VxTextPlacement{aVAlign, aVPos, aHAlign, aHPos, 0.9};
    };
    return std::vector<VxTextLayout>{
        {at("t", 0.05, "l", 0.05), at("b", 0.95, "r", 0.95)},   {at("t", 0.05, "l", 0.05), at("b", 0.95, "l", 0.05)},
        {at("t", 0.05, "r", 0.95), at("b", 0.95, "l", 0.05)},   {at("t", 0.05, "r", 0.95), at("b", 0.95, "r", 0.95)},
        {at("t", 0.05, "c", 0.5), at("b", 0.95, "c", 0.5)},     {at("b", 0.125, "c", 0.5), at("t", 0.15, "c", 0.5)},
        {at("b", 0.125, "l", 0.05), at("t", 0.15, "l", 0.05)},  {at("b", 0.125, "r", 0.95), at("t", 0.15, "r", 0.95)},
        {at("b", 0.85, "c", 0.5), at("t", 0.875, "c", 0.5)},    {at("b", 0.85, "l", 0.05), at("t", 0.875, "l", 0.05)},
        {at("b", 0.85, "r", 0.95), at("t", 0.875, "r", 0.95)},  {at("b", 0.475, "c", 0.5), at("t", 0.525, "c", 0.5)},
        {at("b", 0.475, "l", 0.05), at("t", 0.525, "l", 0.05)}, {at("b", 0.475, "r", 0.95), at("t", 0.525, "r", 0.95)},
    };
  }();
  return layouts;
}

VxMediaShelf::VxMediaShelf() = default;
VxMediaShelf::~VxMediaShelf() = default;

// Only the folder is kept, and each read builds its path anew. Changing it after opening makes
// later reads look in the new folder while still using the directories loaded from the old one.
void VxMediaShelf::SetFolder(const std::string& aFolder) { mLibraryFolder = aFolder; }

std::string VxMediaShelf::LibraryPath(const std::string& aFileName) const { return mLibraryFolder + "/" + aFileName; }

// The folder must be set first. An early return leaves the libraries opened so far in their
// tables. Without a pack plan each category comes back empty, so nothing is opened and the result
// is still 0.
int VxMediaShelf::OpenLibraries() {
  const VxPackPlan* plan = VxFindPackPlan(VX_PACK_PLAN_NUMBER);
  auto packsOf = [plan](std::string_view aCategory) -> std::span<const VxPackEntry> {
    if (plan == nullptr) return {};
    for (const VxPackCategory& category : plan->mCategories) {
      if (category.mKey == aCategory) return category.mPacks;
    }
    return {};
  };
  // The first listed version goes into the file name; an entry with no versions gets 0, which
  // gives names such as "mask01_0.lib".
  auto versionOf = [](const VxPackEntry& aEntry) {
    const std::span<const int> versions = aEntry.Versions();
    return versions.empty() ? 0 : versions.front();
  };

  struct Numbered {
    std::string_view mCategory;
    std::string_view mKind;
    VxMediaCategory* mTable;
  };
  const Numbered numbered[] = {{VX_PACKS_MASKS, "mask", &mMaskLibraries},
                               {VX_PACKS_IMAGES, "image", &mImageLibraries},
                               {VX_PACKS_FONTS, "font", &mFontLibraries}};
  for (const Numbered& category : numbered) {
    // Dereferenced without a test because the three kind words in the table above are known to
    // MediaLayoutOfKind. A new kind has to be added there first, or this reads an empty optional.
    const VxMediaLayout layout = *MediaLayoutOfKind(category.mKind);
    for (const VxPackEntry& entry : packsOf(category.mCategory)) {
      const int version = versionOf(entry);
      VxMediaOpenResult opened = ReadDirectoryBlock(MediaLibraryFileName(category.mKind, entry.mPack, version), layout);
      if (opened.mStatus != VX_MEDIA_OPEN_OK) return opened.mStatus;
      VxMediaLibraryRecord record{version, std::move(opened.mDirectory)};
      // A pack number that is already in the table has its record replaced where it stands.
      // Position matters: global indexes count through the libraries in table order, so moving one
      // would renumber its resources.
      auto found = std::find_if(category.mTable->begin(), category.mTable->end(),
                                [&](const auto& aPair) { return aPair.first == entry.mPack; });
      if (found != category.mTable->end()) {
        found->second = std::move(record);
      } else {
        category.mTable->emplace_back(entry.mPack, std::move(record));
      }
    }
  }

  struct Single {
    std::string_view mKind;
    VxMediaLibraryRecord* mRecord;
  };
  // Here one constant serves as category key, as the kind word that selects the layout and as the
  // start of the file name, so its text must suit all three.
  const Single singles[] = {
      {VX_PACKS_LANG, &mLangLibrary}, {VX_PACKS_HELP, &mHelpLibrary}, {VX_PACKS_TUVORANS, &mCharacterLibrary}};
  for (const Single& single : singles) {
    const std::span<const VxPackEntry> packs = packsOf(single.mKind);
    // Only pack number 1 is used for these kinds. When the plan has none, the library is skipped
    // without an error and its record keeps its former content, empty on a first opening; lookups
    // by name then find nothing.
    auto first = std::find_if(packs.begin(), packs.end(), [](const VxPackEntry& aEntry) { return aEntry.mPack == 1; });
    if (first == packs.end()) continue;
    const int version = versionOf(*first);
    VxMediaOpenResult opened =
        ReadDirectoryBlock(MediaLibraryFileName(single.mKind, 0, version), *MediaLayoutOfKind(single.mKind));
    if (opened.mStatus != VX_MEDIA_OPEN_OK) return opened.mStatus;
    *single.mRecord = VxMediaLibraryRecord{version, std::move(opened.mDirectory)};
  }

  // Reached only when no library failed, so a first opening that fails leaves the layout count at
  // 0.
  const std::vector<VxTextLayout>& layouts = CoverTextLayouts();
  mTextLayouts.insert(mTextLayouts.end(), layouts.begin(), layouts.end());
  return 0;
}

VxMediaOpenResult VxMediaShelf::ReadDirectoryBlock(const std::string& aName,
                                                   std::optional<VxMediaLayout> aLayout) const {
  // The status starts as VX_MEDIA_OPEN_IO, which is why the bare returns below count as input
  // errors.
  VxMediaOpenResult result;
  std::ifstream file(LibraryPath(aName), std::ios::binary);
  if (!file) return result;
  file.seekg(0, std::ios::end);
  const std::streamoff end = file.tellg();
  file.seekg(0, std::ios::beg);
  // tellg gives -1 on failure, which must not reach the unsigned conversion.
  if (end < 0 || !file) return result;
  result.mFileSize = static_cast<std::uint64_t>(end);

  // The header is read alone first, because the length of the whole block is known only from it.
  VxBytes header(kHeader);
  file.read(reinterpret_cast<char*>(header.data()), static_cast<std::streamsize>(kHeader));
  if (static_cast<std::size_t>(file.gcount()) < kHeader) {
    result.mStatus = VX_MEDIA_OPEN_SHORT;
    return result;
  }
  if (!MediaIdPasses(header)) {
    result.mStatus = VX_MEDIA_OPEN_BAD_ID;
    return result;
  }
  const std::uint32_t blockLength = ReadMediaU32(header, 5);
  print_("Media directory Size: " + std::to_string(blockLength), "LIBRARY");
  // Tested before the buffer is sized, so the length field alone cannot ask for more memory than
  // the cap.
  if (blockLength > VX_MEDIA_MAX_BLOCK) {
    print_("Media library " + aName + " rejected: directory of " + std::to_string(blockLength) + " bytes", "LIBRARY");
    result.mStatus = VX_MEDIA_OPEN_BAD_DIRECTORY;
    return result;
  }

  // Only the bytes that exist are read: a file shorter than its block gives a shorter block.
  const std::uint64_t wanted = std::min<std::uint64_t>(blockLength, result.mFileSize);
  // A stored length of 500 in a file of 300 bytes gives a block of 300. With a layout the parser
  // then refuses it, since 500 and 300 differ; without one it is returned with status 0, and the
  // caller has to judge its size.
  result.mDirectory.resize(static_cast<std::size_t>(wanted));
  file.clear();
  // Reading starts again at byte 0 so that the block includes its header. Record positions and the
  // start of the data area are both computed from that form.
  file.seekg(0, std::ios::beg);
  file.read(reinterpret_cast<char*>(result.mDirectory.data()), static_cast<std::streamsize>(wanted));
  // Reaching the end of the file is accepted and the bytes received are kept; another failure
  // returns the input error status with an empty block.
  if (!file && !file.eof()) {
    result.mDirectory.clear();
    return result;
  }
  result.mDirectory.resize(static_cast<std::size_t>(file.gcount()));

  if (aLayout) {
    // The parsed entries are dropped after the check. The shelf keeps the raw block, and its
    // readers decode single records from it on demand.
    std::vector<VxMediaEntry> entries;
    std::string why;
    if (!ParseMediaDirectory(result.mDirectory, *aLayout, result.mFileSize, entries, why)) {
      print_("Media library " + aName + " rejected: " + why, "LIBRARY");
      result.mDirectory.clear();
      result.mStatus = VX_MEDIA_OPEN_BAD_DIRECTORY;
      return result;
    }
  }
  result.mStatus = VX_MEDIA_OPEN_OK;
  return result;
}

// Opens the file for each call and closes it on return, so no stream is shared between reads. An
// empty result means that no bytes exist at that place; no value means a failure that has been
// reported under aErrorCode.
std::optional<VxBytes> VxMediaShelf::ReadSpan(const std::string& aFileName, std::uint32_t aOffset, std::uint32_t aSize,
                                              std::size_t aBlockLength, int aErrorCode) const {
  auto fail = [&]() -> std::optional<VxBytes> {
    ReportError(
        "Error: Could not read resource at offset " + std::to_string(aOffset) + ", size " + std::to_string(aSize) + ".",
        aErrorCode, "LIBRARY");
    return std::nullopt;
  };
  std::ifstream file(LibraryPath(aFileName), std::ios::binary);
  if (!file) return fail();
  file.seekg(0, std::ios::end);
  const std::streamoff end = file.tellg();
  if (end < 0 || !file) return fail();
  const std::uint64_t fileSize = static_cast<std::uint64_t>(end);
  // Offsets count from the end of the block: block length 27 and offset 5 give file position 32.
  // The sum is made in 64 bits so that it cannot wrap.
  const std::uint64_t position = static_cast<std::uint64_t>(aBlockLength) + aOffset;
  // A resource at or past the end of the file, or cut by it, gives the bytes that exist.
  if (position >= fileSize) return VxBytes{};
  // In a file of 100 bytes, position 90 and size 20 give 10 bytes. The subtraction is sound
  // because positions at or past the end have already returned.
  const std::uint64_t count = std::min<std::uint64_t>(aSize, fileSize - position);
  // The limit applies to the clipped count, so an oversized size field in a small file does not
  // fail by itself.
  if (count > VX_MEDIA_MAX_RESOURCE) return fail();
  VxBytes bytes(static_cast<std::size_t>(count));
  file.seekg(static_cast<std::streamoff>(position), std::ios::beg);
  if (!file) return fail();
  file.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(count));
  // Only a hard stream error fails here. If the file has shrunk since it was measured, the read
  // comes up short and the buffer is trimmed to what arrived.
  if (file.bad()) return fail();
  bytes.resize(static_cast<std::size_t>(file.gcount()));
  return bytes;
}

std::optional<VxBytes> VxMediaShelf::ReadResourceAt(const VxMediaCategory& aLibraries, std::string_view aKind,
                                                    std::int64_t aIndex) const {
  if (aIndex < 0) return std::nullopt;
  // Holds the number of resources in the libraries already passed. With libraries of 3 and 5
  // entries, index 4 falls in the second one as its record 1, which starts at byte 11 + 8 = 19.
  std::int64_t start = 0;
  for (const auto& [number, record] : aLibraries) {
    const int count = EntryCount(record.mDir);
    if (aIndex < start + count) {
      const std::size_t at = kHeader + 8 * static_cast<std::size_t>(aIndex - start);
      // The count comes from the header, so the record is checked against the bytes really held
      // before it is decoded.
      if (at + 8 > record.mDir.size()) {
        ReportError("Error: resource record " + std::to_string(aIndex) + " lies outside its directory.",
                    VX_MEDIA_READ_BAD_RECORD, "LIBRARY");
        return std::nullopt;
      }
      // The size of the stored block doubles as the start of the data area. That holds because
      // opening with a layout accepts only blocks whose stored length equals their size.
      return ReadSpan(MediaLibraryFileName(aKind, number, record.mVersion), ReadMediaU32(record.mDir, at),
                      ReadMediaU32(record.mDir, at + 4), record.mDir.size(), VX_MEDIA_READ_INDEX_FAILED);
    }
    start += count;
  }
  return std::nullopt;
}

VxFontPair VxMediaShelf::ReadFontAt(const VxMediaCategory& aLibraries, std::string_view aKind,
                                    std::int64_t aIndex) const {
  if (aIndex < 0) return {std::nullopt, 0};
  std::int64_t start = 0;
  for (const auto& [number, record] : aLibraries) {
    const int count = EntryCount(record.mDir);
    if (aIndex < start + count) {
      // The walk is that of ReadResourceAt with a step of 10: local record 2 starts at byte 31 and
      // has its id at byte 39.
      const std::size_t at = kHeader + 10 * static_cast<std::size_t>(aIndex - start);
      if (at + 10 > record.mDir.size()) {
        ReportError("Error: resource record " + std::to_string(aIndex) + " lies outside its directory.",
                    VX_MEDIA_READ_BAD_RECORD, "LIBRARY");
        return {std::nullopt, 0};
      }
      std::optional<VxBytes> bytes =
          ReadSpan(MediaLibraryFileName(aKind, number, record.mVersion), ReadMediaU32(record.mDir, at),
                   ReadMediaU32(record.mDir, at + 4), record.mDir.size(), VX_MEDIA_READ_INDEX_FAILED);
      if (!bytes) return {std::nullopt, 0};
      // The id is handed out only together with bytes. A font whose data lies past the end of the
      // file still gives its id, with an empty byte list.
      return {std::move(bytes), ReadMediaU16(record.mDir, at + 8)};
    }
    start += count;
  }
  return {std::nullopt, 0};
}

std::optional<VxBytes> VxMediaShelf::ReadNamedResource(const VxMediaLibraryRecord& aLibrary, std::string_view aKind,
                                                       std::string_view aName) const {
  const VxBytes& dir = aLibrary.mDir;
  std::size_t at = kHeader;
  // Records have no fixed step, so the search is linear from the first one. An empty directory
  // never enters the loop, which makes an unopened library answer like a missing name, without an
  // error report.
  while (at < dir.size()) {
    std::uint32_t offset = 0;
    std::uint32_t size = 0;
    std::string_view name;
    if (!NextNamedRecord(dir, at, offset, size, name)) {
      ReportError("Error: the directory of " + std::string(aKind) + " library is malformed.", VX_MEDIA_READ_BAD_RECORD,
                  "LIBRARY");
      return std::nullopt;
    }
    // Names are compared byte for byte, so upper and lower case differ.
    if (name == aName) {
      return ReadSpan(MediaLibraryFileName(aKind, 0, aLibrary.mVersion), offset, size, dir.size(),
                      VX_MEDIA_READ_NAME_FAILED);
    }
  }
  return std::nullopt;
}

std::vector<std::string> VxMediaShelf::ListResourceNames(const VxMediaLibraryRecord& aLibrary,
                                                         std::string_view aPrefix) const {
  std::vector<std::string> names;
  const VxBytes& dir = aLibrary.mDir;
  std::size_t at = kHeader;
  while (at < dir.size()) {
    std::uint32_t offset = 0;
    std::uint32_t size = 0;
    std::string_view name;
    if (!NextNamedRecord(dir, at, offset, size, name)) {
      ReportError("Error: the directory of a named library is malformed.", VX_MEDIA_READ_BAD_RECORD, "LIBRARY");
      // Names collected before the bad record are dropped too, so a caller never gets a partial
      // list.
      return {};
    }
    // Copied into strings, so the list does not depend on the directory block afterwards.
    if (name.starts_with(aPrefix)) names.emplace_back(name);
  }
  return names;
}

QImage VxMediaShelf::ReadPicture(const VxMediaLibraryRecord& aLibrary, std::string_view aKind,
                                 std::string_view aName) const {
  return LibraryPicture(ReadNamedResource(aLibrary, aKind, aName),
                        "Picture " + std::string(aName) + " of the " + std::string(aKind) + " library");
}

int VxMediaShelf::CountTextLayouts() const { return static_cast<int>(mTextLayouts.size()); }

std::optional<VxBytes> VxMediaShelf::GetCoverMask(std::int64_t aIndex) const {
  // The kind word becomes part of the file name, so it has to belong to the table passed beside
  // it; a mismatch would apply one library's offsets to another file.
  return ReadResourceAt(mMaskLibraries, "mask", aIndex);
}

std::optional<VxBytes> VxMediaShelf::GetCoverPicture(std::int64_t aIndex) const {
  return ReadResourceAt(mImageLibraries, "image", aIndex);
}

VxFontPair VxMediaShelf::GetCoverFontResource(std::int64_t aIndex) const {
  return ReadFontAt(mFontLibraries, "font", aIndex);
}

std::optional<VxBytes> VxMediaShelf::GetWordList(std::string_view aName) const {
  return ReadNamedResource(mLangLibrary, "lang", aName);
}

std::optional<VxBytes> VxMediaShelf::GetHelpResource(std::string_view aName) const {
  return ReadNamedResource(mHelpLibrary, "help", aName);
}

QImage VxMediaShelf::GetHelpPicture(std::string_view aName) const { return ReadPicture(mHelpLibrary, "help", aName); }

QImage VxMediaShelf::GetCharacterPicture(std::string_view aPrefix) const {
  // Leaves early so that an unopened library does not log a line about a prefix that matches
  // nothing.
  if (mCharacterLibrary.IsEmpty()) return VxPictureStandIn();
  const std::vector<std::string> names = ListResourceNames(mCharacterLibrary, aPrefix);
  if (names.empty()) {
    print_("No character picture begins with \"" + std::string(aPrefix) + "\"", "LIBRARY");
    return VxPictureStandIn();
  }
  std::size_t pick = 0;
  // A single match draws no random number. The distribution includes both bounds, hence the size
  // minus one.
  if (names.size() > 1) {
    std::uniform_int_distribution<std::size_t> draw(0, names.size() - 1);
    pick = draw(GeneralRandom());
  }
  // The picture is fetched by name, not by position, so if two records share a name, either draw
  // gives the first of them.
  return LibraryPicture(ReadNamedResource(mCharacterLibrary, "tuvorans", names[pick]),
                        "Character picture " + names[pick]);
}

std::string VxMediaShelf::StatusIconForSongStatus(int aSongStatus) {
  // These two statuses alone give the warning icon; any other value, an unknown one included, gets
  // the normal icon.
  if (aSongStatus == VX_SONG_CHECK_PACK_INSTRUMENT_MISSING || aSongStatus == VX_SONG_CHECK_SOUNDFONT_MISSING) {
    return std::string(VX_STATUS_ICON_WARNING);
  }
  return std::string(VX_STATUS_ICON_OK);
}

// Adds the same header counts that the indexed readers step through, so the indexes they can find
// run from 0 to this total minus one.
int VxMediaShelf::CountEntries(const VxMediaCategory& aCategory) {
  int total = 0;
  for (const auto& entry : aCategory) total += EntryCount(entry.second.mDir);
  return total;
}

// These counts come from the directories in memory and touch no file; they are 0 until libraries
// have been opened.
int VxMediaShelf::CountCoverPictures() const { return CountEntries(mImageLibraries); }
int VxMediaShelf::CountCoverMasks() const { return CountEntries(mMaskLibraries); }
int VxMediaShelf::CountCoverFonts() const { return CountEntries(mFontLibraries); }
