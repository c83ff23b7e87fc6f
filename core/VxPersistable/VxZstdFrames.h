// Zstandard frames of the saved files (album file, song blob, user settings). They are written at
// Zstandard's default level (3) with the content checksum; they are read as exactly one frame with
// nothing after it, the checksum checked whenever the frame carries one (files written before the
// checksum was added still read), the text at most a given size and the frame's window at most
// VX_ZSTD_WINDOW_LOG_MAX, so that no frame costs more memory than its text limit allows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "VxJsonReader.h"

// Largest window (log2 of bytes) a frame may ask for; the writers use 2^21 at level 3.
inline constexpr int VX_ZSTD_WINDOW_LOG_MAX = 23;
// Size of the parts in which a frame's text is handed over.
inline constexpr std::size_t VX_ZSTD_PART_BYTES = std::size_t{256} << 10;

// Limits of a saved text read from a frame of aFrameBytes compressed bytes: the text at most
// VX_SAVED_TEXT_RATIO times the frame (but at least VX_SAVED_TEXT_FLOOR, at most aTextCap), nested at
// most aDepth levels, one text at most VX_SAVED_TEXT_LENGTH_MAX bytes, and one kept value (a value of a
// free-form entry) per VX_SAVED_TEXT_BYTES_PER_KEPT_VALUE bytes of that text limit. So the time and
// memory a frame may cost grow with its own size, and a small frame (a bomb) stays cheap.
inline constexpr std::size_t VX_SAVED_TEXT_RATIO = 128;
inline constexpr std::size_t VX_SAVED_TEXT_FLOOR = std::size_t{8} << 20;
inline constexpr std::size_t VX_SAVED_TEXT_LENGTH_MAX = std::size_t{1} << 20;
inline constexpr std::size_t VX_SAVED_TEXT_BYTES_PER_KEPT_VALUE = 32;
VxJsonLimits VxSavedTextLimits(std::size_t aFrameBytes, std::size_t aTextCap, std::size_t aDepth);

// One frame of aBytes (its size in the header, the content checksum at its end). Raises
// std::runtime_error when Zstandard fails.
std::vector<std::uint8_t> VxZstdCompress(std::string_view aBytes);

// The text of exactly one frame (nothing after it), at most aLimit bytes, its checksum right when it
// has one. Anything else (not Zstandard, truncated, damaged, a wrong checksum, trailing bytes, a
// claimed or real size above aLimit) gives no value.
std::optional<std::string> VxZstdDecompress(std::span<const std::uint8_t> aFrame, std::size_t aLimit);

// Compresses a text handed over in parts into one frame with the content checksum, on a helper thread
// (VxHelperThreads) when asked, so that the caller can go on making the next part meanwhile.
class VxZstdFrameWriter {
 public:
  explicit VxZstdFrameWriter(bool aOnHelperThread);
  ~VxZstdFrameWriter();
  VxZstdFrameWriter(const VxZstdFrameWriter&) = delete;
  VxZstdFrameWriter& operator=(const VxZstdFrameWriter&) = delete;

  // A buffer for the next part: one handed back after its text was compressed (its bytes are stale,
  // room to write over), or a new empty one.
  std::string TakeBuffer();
  // Hands the next part over. Raises std::runtime_error when compressing has failed.
  void Add(std::string&& aPart);
  // The whole frame. Raises std::runtime_error when Zstandard failed.
  std::vector<std::uint8_t> Finish();
  // The same, appended to aOut; returns where in aOut the frame begins.
  std::size_t FinishInto(std::string& aOut);

  struct Shared;

 private:
  // Compresses what is left and ends the frame.
  void Close();

  std::shared_ptr<Shared> mShared;
  bool mOnHelperThread;
};

// The text of exactly one frame, handed over in parts as VxTextSource (limits as VxZstdDecompress).
// A defect raises VxLoadError (BadText) from the constructor or from AppendNext. When asked, a helper
// thread (VxHelperThreads) decompresses a few parts ahead of the reader.
class VxZstdFrameSource : public VxTextSource {
 public:
  VxZstdFrameSource(std::span<const std::uint8_t> aFrame, std::size_t aLimit, bool aOnHelperThread);
  ~VxZstdFrameSource() override;
  VxZstdFrameSource(const VxZstdFrameSource&) = delete;
  VxZstdFrameSource& operator=(const VxZstdFrameSource&) = delete;

  bool AppendNext(std::string& aOut) override;
  // Without the helper thread, the text is decompressed straight to where the reader wants it.
  std::size_t PartBytes() const override { return mOnHelperThread ? 0 : VX_ZSTD_PART_BYTES; }
  std::size_t WriteNext(char* aAt, std::size_t aRoom) override;

  struct Shared;

 private:
  std::shared_ptr<Shared> mShared;
  bool mOnHelperThread;
};
