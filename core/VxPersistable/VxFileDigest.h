// Digests of file contents, computed in one pass while the bytes stream by: the CRC-32 (zlib's chained
// CRC-32, starting value 0) as 8 upper-case hexadecimal digits, and the SHA-256 as 64 lower-case ones.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

class VxFileDigest {
 public:
  // aWithSha256 false: the CRC-32 and the size only (Sha256Text then raises std::logic_error).
  explicit VxFileDigest(bool aWithSha256 = true);
  ~VxFileDigest();
  VxFileDigest(const VxFileDigest&) = delete;
  VxFileDigest& operator=(const VxFileDigest&) = delete;

  // Adds the next bytes of the content.
  void Add(const void* aData, std::size_t aBytes);

  std::uint64_t Size() const { return mSize; }
  std::uint32_t Crc() const { return mCrc; }
  // "00000000" for no bytes, "CBF43926" for "123456789".
  std::string CrcText() const;
  // The SHA-256 of the bytes added so far (more may be added afterwards).
  std::string Sha256Text() const;

 private:
  struct Sha;
  std::unique_ptr<Sha> mSha;
  std::uint32_t mCrc = 0;
  std::uint64_t mSize = 0;
};

// A CRC-32 as 8 upper-case hexadecimal digits with leading zeros.
std::string Crc32Text(std::uint32_t aCrc);

// Adds the whole content of the regular file at aPath to aDigest, read in blocks of aBlock bytes.
// Returns 0, or the errno of the failed open or read (a missing file, a folder, a read error); a
// symbolic link is followed.
int DigestFile(const std::filesystem::path& aPath, VxFileDigest& aDigest, std::size_t aBlock = 65536);
