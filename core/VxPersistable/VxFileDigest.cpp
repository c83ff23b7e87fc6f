/*
 * Feeds each block of bytes to zlib's crc32 and, when asked for, to an OpenSSL SHA-256 context, so
 * one read of the content gives both digests. DigestFile drives this by reading a file block by
 * block into Add. The texts are made on request from the state kept so far.
 */
#include "VxFileDigest.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <stdexcept>
#include <vector>

#include <openssl/evp.h>
#include <zlib.h>

// Keeps the OpenSSL types out of the header. A null mCtx means that no SHA-256 is kept.
struct VxFileDigest::Sha {
  EVP_MD_CTX* mCtx = nullptr;
};

VxFileDigest::VxFileDigest(bool aWithSha256) : mSha(std::make_unique<Sha>()) {
  if (!aWithSha256) return;
  mSha->mCtx = EVP_MD_CTX_new();
  if (!mSha->mCtx || EVP_DigestInit_ex(mSha->mCtx, EVP_sha256(), nullptr) != 1) {
    // Freed by hand, because the destructor doesn't run for an object whose constructor throws.
    EVP_MD_CTX_free(mSha->mCtx);
    throw std::runtime_error("SHA-256 is not available");
  }
}

VxFileDigest::~VxFileDigest() { EVP_MD_CTX_free(mSha->mCtx); }

void VxFileDigest::Add(const void* aData, std::size_t aBytes) {
  const auto* bytes = static_cast<const Bytef*>(aData);
  std::size_t left = aBytes;
  // zlib takes at most 4 GiB - 1 bytes per call.
  while (left > 0) {
    // Pieces of at most 1 GiB: 2.5 GiB go in as 1, 1 and 0.5, each continuing from the CRC of the
    // one before.
    const auto chunk = static_cast<uInt>(std::min<std::size_t>(left, 1u << 30));
    mCrc = static_cast<std::uint32_t>(crc32(mCrc, bytes, chunk));
    bytes += chunk;
    left -= chunk;
  }
  if (aBytes > 0 && mSha->mCtx && EVP_DigestUpdate(mSha->mCtx, aData, aBytes) != 1) {
    throw std::runtime_error("SHA-256 failed");
  }
  mSize += aBytes;
}

std::string VxFileDigest::CrcText() const { return Crc32Text(mCrc); }

std::string VxFileDigest::Sha256Text() const {
  if (!mSha->mCtx) throw std::logic_error("this digest keeps no SHA-256");
  // Finishing a context ends it, so a copy is finished and mCtx can still take more bytes.
  EVP_MD_CTX* copy = EVP_MD_CTX_new();
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  const bool ok = copy && EVP_MD_CTX_copy_ex(copy, mSha->mCtx) == 1 && EVP_DigestFinal_ex(copy, digest, &length) == 1;
  EVP_MD_CTX_free(copy);
  if (!ok) throw std::runtime_error("SHA-256 failed");
  static constexpr char kHex[] = "0123456789abcdef";
  std::string text;
  for (unsigned int i = 0; i < length; ++i) {
    // High half first: the byte 0xAF gives "af".
    text += kHex[digest[i] >> 4];
    text += kHex[digest[i] & 15];
  }
  return text;
}

std::string Crc32Text(std::uint32_t aCrc) {
  char text[9];
  std::snprintf(text, sizeof text, "%08X", static_cast<unsigned>(aCrc));
  return text;
}

// Bytes read before an error have already been added, so aDigest is of no use after a nonzero
// result.
int DigestFile(const std::filesystem::path& aPath, VxFileDigest& aDigest, std::size_t aBlock) {
  const int fd = ::open(aPath.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return errno;
  // At least one byte, since a read into an empty buffer returns 0, which would pass for the end
  // of the file.
  std::vector<char> buffer(std::max<std::size_t>(aBlock, 1));
  int error = 0;
  for (;;) {
    const ssize_t got = ::read(fd, buffer.data(), buffer.size());
    if (got < 0) {
      if (errno == EINTR) continue;
      error = errno;
      break;
    }
    if (got == 0) break;
    aDigest.Add(buffer.data(), static_cast<std::size_t>(got));
  }
  ::close(fd);
  return error;
}
