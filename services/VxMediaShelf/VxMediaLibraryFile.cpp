/*
 * Turns lists of media resources into library files and checks the directories of such files
 * before anyone relies on them. The writing path measures everything first, then emits header,
 * directory and data into one buffer, which goes to disk through a temporary file. The parsing
 * path takes a block already in memory, confirms its length fields against each other and the file
 * size, and only then walks the records. Both directions take the record shape from the layout
 * value and keep no state between calls.
 */
#include "VxMediaLibraryFile.h"

#include <cstdio>
#include <fstream>
#include <system_error>

#include "VxConstants.h"

namespace {

constexpr std::size_t kHeader = static_cast<std::size_t>(VX_MEDIA_LIBRARY_HEADER_BYTES);

void PutU32(VxBytes& aOut, std::uint32_t aValue) {
  aOut.push_back(static_cast<std::uint8_t>(aValue >> 24));
  aOut.push_back(static_cast<std::uint8_t>(aValue >> 16));
  aOut.push_back(static_cast<std::uint8_t>(aValue >> 8));
  aOut.push_back(static_cast<std::uint8_t>(aValue));
}

void PutU16(VxBytes& aOut, std::uint16_t aValue) {
  aOut.push_back(static_cast<std::uint8_t>(aValue >> 8));
  aOut.push_back(static_cast<std::uint8_t>(aValue));
}

// Gives 0 for the named layout, whose records vary in length; callers branch on that layout before
// they use the size.
std::size_t FixedRecordSize(VxMediaLayout aLayout) {
  switch (aLayout) {
    case VxMediaLayout::Indexed:
      return 8;
    case VxMediaLayout::IndexedWithId:
      return 10;
    case VxMediaLayout::Named:
      break;
  }
  return 0;
}

}  // namespace

std::optional<VxMediaLayout> MediaLayoutOfKind(std::string_view aKind) {
  if (aKind == "image" || aKind == "mask") return VxMediaLayout::Indexed;
  if (aKind == "font") return VxMediaLayout::IndexedWithId;
  if (aKind == "lang" || aKind == "help" || aKind == "tuvorans") return VxMediaLayout::Named;
  return std::nullopt;
}

std::uint32_t ReadMediaU32(std::span<const std::uint8_t> aBytes, std::size_t aAt) {
  // Each byte is widened before the shift, since a byte promoted to int could reach the sign bit
  // at 24. The bytes 00 00 01 0B give 267.
  return (static_cast<std::uint32_t>(aBytes[aAt]) << 24) | (static_cast<std::uint32_t>(aBytes[aAt + 1]) << 16) |
         (static_cast<std::uint32_t>(aBytes[aAt + 2]) << 8) | static_cast<std::uint32_t>(aBytes[aAt + 3]);
}

std::uint16_t ReadMediaU16(std::span<const std::uint8_t> aBytes, std::size_t aAt) {
  return static_cast<std::uint16_t>((aBytes[aAt] << 8) | aBytes[aAt + 1]);
}

bool MediaIdPasses(std::span<const std::uint8_t> aHeader) {
  // Lets a caller pass a short span without checking it first; the version byte that follows the
  // id is not looked at.
  if (aHeader.size() < 4) return false;
  return aHeader[0] == 'V' && aHeader[1] == 'X' && (aHeader[2] == 'M' || aHeader[2] == 'G') &&
         (aHeader[3] == 'L' || aHeader[3] == 'F');
}

bool ParseMediaDirectory(std::span<const std::uint8_t> aBlock, VxMediaLayout aLayout, std::uint64_t aFileSize,
                         std::vector<VxMediaEntry>& aEntries, std::string& aWhy) {
  // Records read before a failure stay in aEntries, so the list may be used only when the result
  // is true.
  aEntries.clear();
  if (aBlock.size() < kHeader) {
    aWhy = "header shorter than 11 bytes";
    return false;
  }
  if (!MediaIdPasses(aBlock)) {
    aWhy = "wrong id";
    return false;
  }
  // Bytes 5 to 8, after the four id bytes and the version. Equality with the span size ties the
  // stored length to the bytes that the loops below may touch.
  const std::uint32_t blockLength = ReadMediaU32(aBlock, 5);
  if (blockLength < kHeader || blockLength != aBlock.size()) {
    aWhy = "block length " + std::to_string(blockLength) + " does not match the directory";
    return false;
  }
  if (blockLength > aFileSize) {
    aWhy = "directory runs past the end of the file";
    return false;
  }
  // Cannot wrap, because a block longer than the file was turned away just above.
  const std::uint64_t dataSize = aFileSize - blockLength;
  const std::size_t count = ReadMediaU16(aBlock, 9);

  auto checkBounds = [&](const VxMediaEntry& aEntry) {
    // The sum is made in 64 bits: offset 0xFFFFFFFF plus size 2 would wrap to 1 in 32 bits and
    // pass. A resource that ends exactly at the end of the data area is accepted. The entry is not
    // stored yet, so the list size in the message is its own index.
    if (static_cast<std::uint64_t>(aEntry.mOffset) + aEntry.mSize > dataSize) {
      aWhy = "resource " + std::to_string(aEntries.size()) + " lies outside the file";
      return false;
    }
    return true;
  };

  if (aLayout != VxMediaLayout::Named) {
    const std::size_t record = FixedRecordSize(aLayout);
    // Three indexed records need 11 + 8 * 3 = 35 bytes, no more and no fewer. Once this holds, the
    // fixed-step reads in the loop stay inside the block.
    if (kHeader + record * count != blockLength) {
      aWhy = "entry count " + std::to_string(count) + " does not fill the directory";
      return false;
    }
    aEntries.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
      const std::size_t at = kHeader + record * i;
      VxMediaEntry entry;
      entry.mOffset = ReadMediaU32(aBlock, at);
      entry.mSize = ReadMediaU32(aBlock, at + 4);
      if (aLayout == VxMediaLayout::IndexedWithId) entry.mId = ReadMediaU16(aBlock, at + 8);
      if (!checkBounds(entry)) return false;
      aEntries.push_back(std::move(entry));
    }
    return true;
  }

  // Named records differ in length, so the walk goes from one to the next until it lands exactly
  // on the end of the block.
  std::size_t at = kHeader;
  while (at < aBlock.size()) {
    // Nine bytes are offset, size and name length. The subtraction cannot wrap, as the loop
    // condition keeps the position below the size.
    if (aBlock.size() - at < 9) {
      aWhy = "named record cut off by the end of the directory";
      return false;
    }
    VxMediaEntry entry;
    entry.mOffset = ReadMediaU32(aBlock, at);
    entry.mSize = ReadMediaU32(aBlock, at + 4);
    const std::size_t length = aBlock[at + 8];
    at += 9;
    if (aBlock.size() - at < length) {
      aWhy = "resource name runs past the end of the directory";
      return false;
    }
    entry.mName.assign(reinterpret_cast<const char*>(aBlock.data() + at), length);
    at += length;
    if (!IsValidUtf8(entry.mName)) {
      aWhy = "resource name is not UTF-8";
      return false;
    }
    if (!checkBounds(entry)) return false;
    aEntries.push_back(std::move(entry));
  }
  return true;
}

// Every refusal comes before the first byte is written, so aOut is empty after a failure.
bool BuildMediaLibrary(std::string_view aId, std::uint8_t aVersion, VxMediaLayout aLayout,
                       const std::vector<VxMediaResource>& aResources, VxBytes& aOut, std::string& aError) {
  aOut.clear();
  if (aId.size() != 4) {
    aError = "the id must have four characters";
    return false;
  }
  // The header stores the count in 16 bits.
  if (aResources.size() > 0xFFFF) {
    aError = "more than 65535 resources";
    return false;
  }
  std::uint64_t directory = 0;
  std::uint64_t data = 0;
  for (const VxMediaResource& resource : aResources) {
    if (aLayout == VxMediaLayout::Named) {
      // The name length is stored in a single byte.
      if (resource.mName.size() > 255) {
        aError = "resource name longer than 255 bytes: " + resource.mName.substr(0, 40);
        return false;
      }
      directory += 9 + resource.mName.size();
    } else {
      directory += FixedRecordSize(aLayout);
    }
    data += resource.mBytes.size();
  }
  const std::uint64_t blockLength = kHeader + directory;
  // Two indexed resources give a block of 11 + 16 = 27 bytes. Capping the data total at 32 bits
  // also keeps the running offset and each stored size from overflowing below.
  if (blockLength > VX_MEDIA_MAX_BLOCK || data > 0xFFFFFFFFull) {
    aError = "library too large";
    return false;
  }
  aOut.reserve(static_cast<std::size_t>(blockLength + data));
  aOut.insert(aOut.end(), aId.begin(), aId.end());
  aOut.push_back(aVersion);
  PutU32(aOut, static_cast<std::uint32_t>(blockLength));
  PutU16(aOut, static_cast<std::uint16_t>(aResources.size()));
  // Offsets start at 0 for the first data byte: sizes 5 and 7 give offsets 0 and 5. The data loop
  // must therefore follow the same order as this one.
  std::uint32_t offset = 0;
  for (const VxMediaResource& resource : aResources) {
    PutU32(aOut, offset);
    PutU32(aOut, static_cast<std::uint32_t>(resource.mBytes.size()));
    if (aLayout == VxMediaLayout::IndexedWithId) PutU16(aOut, resource.mId);
    if (aLayout == VxMediaLayout::Named) {
      aOut.push_back(static_cast<std::uint8_t>(resource.mName.size()));
      aOut.insert(aOut.end(), resource.mName.begin(), resource.mName.end());
    }
    offset += static_cast<std::uint32_t>(resource.mBytes.size());
  }
  for (const VxMediaResource& resource : aResources) {
    aOut.insert(aOut.end(), resource.mBytes.begin(), resource.mBytes.end());
  }
  return true;
}

bool WriteMediaLibrary(const std::filesystem::path& aPath, std::string_view aId, std::uint8_t aVersion,
                       VxMediaLayout aLayout, const std::vector<VxMediaResource>& aResources, std::string& aError) {
  VxBytes bytes;
  // Built completely before any file is opened, so refused input leaves the disk untouched.
  if (!BuildMediaLibrary(aId, aVersion, aLayout, aResources, bytes, aError)) return false;
  std::filesystem::path temporary = aPath;
  // The suffix goes after the whole name, which keeps the temporary file in the target's folder,
  // and an existing library stays in place until the rename.
  temporary += ".part";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    if (!out) {
      aError = "cannot write " + temporary.string();
      return false;
    }
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Closed by hand so that an error in the final flush shows in the stream state; the destructor
    // would swallow it.
    out.close();
    if (!out) {
      aError = "cannot write " + temporary.string();
      return false;
    }
  }
  std::error_code error;
  std::filesystem::rename(temporary, aPath, error);
  if (error) {
    // The message is built before the removal, which reuses the same error object.
    aError = "cannot rename " + temporary.string() + ": " + error.message();
    std::filesystem::remove(temporary, error);
    return false;
  }
  return true;
}

std::string MediaLibraryFileName(std::string_view aKind, int aNumber, int aVersion) {
  std::string name(aKind);
  // ("font", 3, 2) gives "font03_2.lib" and ("lang", 0, 4) gives "lang_4.lib". Two digits are a
  // minimum, so number 100 is written in full.
  if (aNumber != 0) {
    char digits[16];
    std::snprintf(digits, sizeof digits, "%02d", aNumber);
    name += digits;
  }
  name += "_" + std::to_string(aVersion) + ".lib";
  return name;
}
