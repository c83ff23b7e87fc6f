// The media library file format (".lib"): an 11-byte big-endian header, a directory of resources and
// the data area. Shared by the media shelf (reading), the media builder tool and the tests (writing).
//
// Header: "VX", "M" or "G", "L" or "F", version byte, block length (u32: header plus directory),
// entry count (u16). Directory records, packed, one layout per library kind:
//   indexed         8 bytes: offset u32, size u32                       (kinds "image", "mask")
//   indexed with id 10 bytes: offset u32, size u32, id u16              (kind "font")
//   named           9 + n bytes: offset u32, size u32, n u8, n name bytes (kinds "lang", "help", "tuvorans")
// Offsets count from the end of the block; a resource's bytes start at file position block length + offset.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

using VxBytes = std::vector<std::uint8_t>;

enum class VxMediaLayout { Indexed, IndexedWithId, Named };

// One directory record as parsed from a block.
struct VxMediaEntry {
  std::uint32_t mOffset = 0;
  std::uint32_t mSize = 0;
  std::uint16_t mId = 0;
  std::string mName;
};

// The largest header-and-directory block that a library may have. The delivered libraries have
// directories of a few kilobytes; the cap keeps a corrupt length from asking for gigabytes.
inline constexpr std::uint32_t VX_MEDIA_MAX_BLOCK = 16u * 1024u * 1024u;
// The largest single resource that is read. The largest delivered resource is a font of under 1 MiB.
inline constexpr std::uint32_t VX_MEDIA_MAX_RESOURCE = 64u * 1024u * 1024u;

// The directory layout of a library kind word ("image", "mask", "font", "lang", "help", "tuvorans");
// no value for any other word.
std::optional<VxMediaLayout> MediaLayoutOfKind(std::string_view aKind);

// Big-endian readers over a byte span; the caller guarantees the bounds.
std::uint32_t ReadMediaU32(std::span<const std::uint8_t> aBytes, std::size_t aAt);
std::uint16_t ReadMediaU16(std::span<const std::uint8_t> aBytes, std::size_t aAt);

// True when the four id bytes pass the letter-by-letter check: "V", "X", then "M" or "G", then "L" or "F".
bool MediaIdPasses(std::span<const std::uint8_t> aHeader);

// Parses and checks a whole block (header included) against a layout and the size of its file:
// block length at least 11, equal to the block's size and to 11 + records; every record inside the
// block; every named record's name well-formed UTF-8; every resource inside the file. On success fills
// aEntries (directory order) and returns true; otherwise sets aWhy to a short reason and returns false.
// Reads nothing outside aBlock.
[[nodiscard]] bool ParseMediaDirectory(std::span<const std::uint8_t> aBlock, VxMediaLayout aLayout,
                                       std::uint64_t aFileSize, std::vector<VxMediaEntry>& aEntries, std::string& aWhy);

// One resource handed to the writer: its name (named layout), its id (indexed with id) and its bytes.
struct VxMediaResource {
  std::string mName;
  std::uint16_t mId = 0;
  VxBytes mBytes;
};

// The bytes of a whole library file with the given 4-character id, version and layout; the resources
// are stored in the given order, back to back. Returns false with aError set when a name is longer
// than 255 bytes, there are more than 65535 resources, or the file would pass 4 GiB.
bool BuildMediaLibrary(std::string_view aId, std::uint8_t aVersion, VxMediaLayout aLayout,
                       const std::vector<VxMediaResource>& aResources, VxBytes& aOut, std::string& aError);

// Writes BuildMediaLibrary's bytes to a file (through a temporary file and a rename).
[[nodiscard]] bool WriteMediaLibrary(const std::filesystem::path& aPath, std::string_view aId, std::uint8_t aVersion,
                                     VxMediaLayout aLayout, const std::vector<VxMediaResource>& aResources,
                                     std::string& aError);

// The file name of a library: kind + library number ("%02d") + "_" + version + ".lib" for the numbered
// kinds, kind + "_" + version + ".lib" when aNumber is 0 (the single libraries).
std::string MediaLibraryFileName(std::string_view aKind, int aNumber, int aVersion);
