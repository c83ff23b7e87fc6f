// The library catalogue (files an installation must hold), the pack plan (packs the loaders open)
// and the header sizes of the library files.
#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>

// ---- Library catalogue ----
// One record: the file name in the library folder (its server archive is the name + ".7z"), the four
// bytes the file begins with, the value of its fifth byte, and the text shown while it downloads.
struct VxCatalogueRecord {
  std::string_view mFile;  // key "file"
  std::string_view mId;    // key "id"
  int mVersion;            // key "version"
  std::string_view mDesc;  // key "desc"
};

// Every library file, in the order files are checked, logged and fetched: fonts, images, masks, the
// word lists, the character pictures, help, the 269 phrase pack directories and, for each of the 43
// instrument packs, its ".tid" index then its ".til" sound data. The phrase packs' ".tfl" files are
// not listed.
extern const std::array<VxCatalogueRecord, 371> VX_LIBRARY_CATALOGUE;

// ---- Pack plan ----
// The only plan number; readers look the plan up under this name.
inline constexpr int VX_PACK_PLAN_NUMBER = 1;

// One pack of a category: its number (from 1) and the version numbers in the names of its files
// (one for a media library, two for an instrument or phrase pack: the first file, then the second).
struct VxPackEntry {
  int mPack;
  std::array<int, 2> mVersions;
  std::size_t mVersionCount;
  std::span<const int> Versions() const { return {mVersions.data(), mVersionCount}; }
};

// One category of the plan with its packs in ascending order.
struct VxPackCategory {
  std::string_view mKey;
  std::span<const VxPackEntry> mPacks;
};

// One plan: its number and its categories in the order "fonts", "images", "masks", "help", "lang",
// "tuvorans", "instruments", "fragments".
struct VxPackPlan {
  int mPlan;
  std::span<const VxPackCategory> mCategories;
};

// Category keys of the plan.
inline constexpr std::string_view VX_PACKS_FONTS = "fonts";
inline constexpr std::string_view VX_PACKS_IMAGES = "images";
inline constexpr std::string_view VX_PACKS_MASKS = "masks";
inline constexpr std::string_view VX_PACKS_HELP = "help";
inline constexpr std::string_view VX_PACKS_LANG = "lang";
inline constexpr std::string_view VX_PACKS_TUVORANS = "tuvorans";
inline constexpr std::string_view VX_PACKS_INSTRUMENTS = "instruments";
inline constexpr std::string_view VX_PACKS_FRAGMENTS = "fragments";

// The pack plan: one plan, number VX_PACK_PLAN_NUMBER (4 + 5 + 4 + 1 + 1 + 1 + 43 + 269 = 328 packs).
extern const std::array<VxPackPlan, 1> VX_PACK_PLANS;

// The plan of a plan number; nullptr for any number but VX_PACK_PLAN_NUMBER.
const VxPackPlan* VxFindPackPlan(int aPlan);
// The packs of a category of the plan VX_PACK_PLAN_NUMBER; empty for an unknown key.
std::span<const VxPackEntry> VxPlanPacks(std::string_view aCategory);

// Name of a file of a pack, as the loaders form it: aFileIndex 0 is the first (or only) file,
// 1 the second file of an instrument or phrase pack. Media libraries: "font"/"image"/"mask" + two-digit
// number, or the category key alone for "help", "lang", "tuvorans"; then "_" + version + ".lib".
// Instrument packs "inst" + three digits + "_" + version + ".tid"/".til"; phrase packs "frag" + three
// digits + "_" + version + ".tfd"/".tfl". Empty for an unknown category or file index.
std::string VxPackFileName(std::string_view aCategory, const VxPackEntry& aEntry, std::size_t aFileIndex = 0);

// ---- Header sizes of the library files, in bytes ----
inline constexpr int VX_PHRASE_PACK_HEADER_BYTES = 556;  // phrase pack ".tfd": the phrase records begin here
inline constexpr int VX_INSTRUMENT_INDEX_HEADER_BYTES =
    44;                                                   // instrument pack index ".tid": the first entry begins here
inline constexpr int VX_MEDIA_LIBRARY_HEADER_BYTES = 11;  // media library ".lib": the resource directory begins here

// A genre is reported by the phrase packs when it has at least this many phrases.
inline constexpr int VX_REPORTED_GENRE_MIN_PHRASES = 100;
