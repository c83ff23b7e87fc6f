// Packing and unpacking of the layout rules.
#include "VxPackedLayout.h"

#include <zstd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "VxConstants.h"
#include "VxText.h"

namespace {

// Reads a whole file; false when it cannot be opened or read.
bool ReadWholeFile(const std::string& aPath, std::vector<std::uint8_t>& aBytes) {
  // The overload with an error code reports a missing path or a folder as false instead of
  // throwing.
  std::error_code error;
  if (!std::filesystem::is_regular_file(aPath, error)) return false;
  std::ifstream in(aPath, std::ios::binary);
  if (!in) return false;
  // An empty file counts as read and gives no bytes; judging the content is left to the callers.
  aBytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

// Starts from a fresh result, so a caller that returns this drops any text it had already
// gathered.
VxLayoutText Damaged(std::string aProblem) {
  VxLayoutText result;
  result.mCode = VX_LAYOUT_DAMAGED;
  result.mProblem = std::move(aProblem);
  return result;
}

// One complete Zstandard frame, decompressed; false when the data is not one, is cut short or grows
// beyond the limit.
bool Decompress(std::span<const std::uint8_t> aData, std::string& aOut) {
  if (aData.empty()) return false;
  ZSTD_DCtx* context = ZSTD_createDCtx();
  if (!context) return false;
  ZSTD_inBuffer in{aData.data(), aData.size(), 0};
  char buffer[65536];
  bool ok = true;
  while (true) {
    ZSTD_outBuffer out{buffer, sizeof buffer, 0};
    const std::size_t before = in.pos;
    const std::size_t pending = ZSTD_decompressStream(context, &out, &in);
    // The limit is tested before the chunk is appended, so the text never grows past it, however
    // far a small input would expand.
    if (ZSTD_isError(pending) || aOut.size() + out.pos > VX_LAYOUT_TEXT_LIMIT) {
      ok = false;
      break;
    }
    aOut.append(buffer, out.pos);
    const bool inputDone = in.pos == in.size;
    // Zero means that the frame is fully decoded and flushed.
    if (pending == 0) {
      // A frame ended; anything after it is not part of a layout file.
      ok = inputDone;
      break;
    }
    // Running out of input alone does not end the loop, since the decoder may still hold output
    // that did not fit the buffer. Only a pass that neither reads nor writes shows that the rest
    // of the frame is absent.
    if (inputDone && out.pos == 0 && in.pos == before) {
      ok = false;  // cut short
      break;
    }
  }
  ZSTD_freeDCtx(context);
  return ok;
}

}  // namespace

// The key depends on a byte's position and not on its value, which is why a second run undoes the
// first. It starts over with each call, so a body has to be passed whole and from its first byte.
void ScrambleLayoutBytes(std::span<std::uint8_t> aBytes) {
  int key = VX_LAYOUT_SCRAMBLE_START;
  for (std::uint8_t& byte : aBytes) {
    byte = static_cast<std::uint8_t>(byte ^ key);
    key += VX_LAYOUT_SCRAMBLE_STEP;
    if (key > VX_LAYOUT_SCRAMBLE_LIMIT) key -= VX_LAYOUT_SCRAMBLE_WRAP;
  }
}

std::vector<std::uint8_t> PackLayoutText(std::string_view aText) {
  std::vector<std::uint8_t> bytes(VX_PACKED_LAYOUT_HEADER + VX_PACKED_LAYOUT_FILLER, 0);
  std::copy(VX_PACKED_LAYOUT_MAGIC.begin(), VX_PACKED_LAYOUT_MAGIC.end(), bytes.begin());
  bytes[VX_PACKED_LAYOUT_HEADER - 1] = VX_PACKED_LAYOUT_VERSION;
  // The frame carries its content checksum, so that any changed byte of the file is found on reading.
  std::vector<std::uint8_t> body(ZSTD_compressBound(aText.size()));
  ZSTD_CCtx* context = ZSTD_createCCtx();
  std::size_t size = 0;
  if (context) {
    ZSTD_CCtx_setParameter(context, ZSTD_c_compressionLevel, 19);
    ZSTD_CCtx_setParameter(context, ZSTD_c_checksumFlag, 1);
    size = ZSTD_compress2(context, body.data(), body.size(), aText.data(), aText.size());
    ZSTD_freeCCtx(context);
  }
  // When compression fails the body stays empty. The result is then the 62-byte prefix alone,
  // which UnpackLayout refuses as too short.
  body.resize(!context || ZSTD_isError(size) ? 0 : size);
  ScrambleLayoutBytes(body);
  bytes.insert(bytes.end(), body.begin(), body.end());
  return bytes;
}

VxLayoutText UnpackLayout(std::span<const std::uint8_t> aBytes) {
  const std::size_t prefix = VX_PACKED_LAYOUT_HEADER + VX_PACKED_LAYOUT_FILLER;
  if (aBytes.size() <= prefix) return Damaged("the file is too short to hold a layout");
  // A copy, because the scramble works in place and the caller's bytes are read-only.
  std::vector<std::uint8_t> body(aBytes.begin() + static_cast<std::ptrdiff_t>(prefix), aBytes.end());
  ScrambleLayoutBytes(body);
  VxLayoutText result;
  if (!Decompress(body, result.mText)) return Damaged("its packed content does not unpack");
  if (!IsValidUtf8(result.mText)) return Damaged("its text is not UTF-8");
  return result;
}

VxLayoutText ReadPackedLayout(const std::string& aPath) {
  std::vector<std::uint8_t> bytes;
  VxLayoutText result;
  if (!ReadWholeFile(aPath, bytes)) {
    result.mCode = VX_LAYOUT_MISSING;
    result.mProblem = "the file is missing or cannot be read";
  } else {
    result = UnpackLayout(bytes);
  }
  // Set last, because the branch above replaces the whole result, path included. ReadPlainLayout
  // keeps the same order.
  result.mPath = aPath;
  return result;
}

VxLayoutText ReadPlainLayout(const std::string& aPath) {
  std::vector<std::uint8_t> bytes;
  VxLayoutText result;
  if (!ReadWholeFile(aPath, bytes)) {
    result.mCode = VX_LAYOUT_MISSING;
    result.mProblem = "the file is missing or cannot be read";
  } else if (bytes.size() > VX_LAYOUT_TEXT_LIMIT) {
    result = Damaged("the file is too large for a layout");
  } else {
    result.mText.assign(bytes.begin(), bytes.end());
    if (!IsValidUtf8(result.mText)) result = Damaged("its text is not UTF-8");
  }
  result.mPath = aPath;
  return result;
}

VxLayoutText ReadProgramLayout(const std::string& aProgramFolder) {
  const std::string plain = aProgramFolder + "/" + VX_LAYOUT_FILE;
  std::error_code error;
  // In release mode a missing plain file is reported as missing, with no fallback to the packed
  // one. Otherwise a failed existence test counts as absent and leads to the packed file.
  if (VX_BUILD_RELEASE_MODE || std::filesystem::exists(plain, error)) return ReadPlainLayout(plain);
  return ReadPackedLayout(aProgramFolder + "/" + VX_PACKED_LAYOUT_FILE);
}
