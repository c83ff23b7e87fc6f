#include "VxZstdFrames.h"

#include <zstd.h>

#include <algorithm>
#include <cstdlib>
#include <new>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <stdexcept>
#include <utility>

#include "VxHelperThreads.h"

namespace {

// Parts the helper threads may run ahead of the other side.
constexpr std::size_t kPartsAhead = 4;

[[noreturn]] void Damaged(const std::string& aWhy) {
  throw VxLoadError(VxLoadError::Kind::BadText, "", "damaged compressed data: " + aWhy);
}

void Check(std::size_t aResult, const char* aWhat) {
  if (ZSTD_isError(aResult)) throw std::runtime_error(std::string(aWhat) + ": " + ZSTD_getErrorName(aResult));
}

}  // namespace

VxJsonLimits VxSavedTextLimits(std::size_t aFrameBytes, std::size_t aTextCap, std::size_t aDepth) {
  VxJsonLimits limits;
  std::size_t text = VX_SAVED_TEXT_FLOOR;
  if (aFrameBytes > text / VX_SAVED_TEXT_RATIO) {
    text = aFrameBytes > aTextCap / VX_SAVED_TEXT_RATIO ? aTextCap : aFrameBytes * VX_SAVED_TEXT_RATIO;
  }
  limits.mMaxTextBytes = std::min(text, aTextCap);
  limits.mMaxDepth = aDepth;
  limits.mMaxTextLength = VX_SAVED_TEXT_LENGTH_MAX;
  limits.mMaxKeptValues = limits.mMaxTextBytes / VX_SAVED_TEXT_BYTES_PER_KEPT_VALUE;
  return limits;
}

// ---------------------------------------------------------------------------------------------
// Writing

std::vector<std::uint8_t> VxZstdCompress(std::string_view aBytes) {
  std::unique_ptr<ZSTD_CCtx, decltype(&ZSTD_freeCCtx)> context(ZSTD_createCCtx(), &ZSTD_freeCCtx);
  if (!context) throw std::runtime_error("compression failed: no context");
  Check(ZSTD_CCtx_setParameter(context.get(), ZSTD_c_compressionLevel, ZSTD_CLEVEL_DEFAULT), "compression failed");
  Check(ZSTD_CCtx_setParameter(context.get(), ZSTD_c_checksumFlag, 1), "compression failed");
  std::vector<std::uint8_t> out(ZSTD_compressBound(aBytes.size()));
  const std::size_t size = ZSTD_compress2(context.get(), out.data(), out.size(), aBytes.data(), aBytes.size());
  Check(size, "compression failed");
  out.resize(size);
  return out;
}

// Who compresses the queued parts: nobody, a helper job not started yet, or a running one (a helper,
// or the caller that took the work over). Only the running one touches the context and the frame.
enum class Turn { Idle, Queued, Running };

// A queued helper job of a writer or a reader (aSide): under the side's lock, aWork runs the turn
// unless the other side took the work over meanwhile, or the side stops (the turn is then free again).
template <class Side, class Work>
void RunQueuedJob(Side& aSide, Work aWork) {
  std::unique_lock<std::mutex> lock(aSide.mMutex);
  if (aSide.mTurn != Turn::Queued) return;  // taken over meanwhile
  if (aSide.mStop) {
    aSide.mTurn = Turn::Idle;
    aSide.mChanged.notify_all();
    return;
  }
  aWork(lock);
}

struct VxZstdFrameWriter::Shared {
  std::unique_ptr<ZSTD_CCtx, decltype(&ZSTD_freeCCtx)> mCctx{ZSTD_createCCtx(), &ZSTD_freeCCtx};
  // The frame so far: the compressor writes straight into it. It grows with realloc, which moves a
  // large buffer's pages instead of copying and touching them again, and its room is not filled.
  std::unique_ptr<std::uint8_t, decltype(&std::free)> mFrame{nullptr, &std::free};
  std::size_t mFrameBytes = 0;
  std::size_t mFrameRoom = 0;
  std::mutex mMutex;
  std::condition_variable mChanged;
  std::deque<std::string> mParts;
  std::vector<std::string> mFree;
  Turn mTurn = Turn::Idle;
  bool mStop = false;
  bool mClosing = false;  // the caller has handed over its last part
  std::string mError;

  // Room for at least aBytes more bytes at the end of the frame.
  void MakeRoom(std::size_t aBytes) {
    if (mFrameRoom - mFrameBytes >= aBytes) return;
    const std::size_t room = std::max(mFrameBytes + aBytes, 2 * mFrameRoom);
    void* grown = std::realloc(mFrame.get(), room);
    if (!grown) throw std::bad_alloc();
    static_cast<void>(mFrame.release());
    mFrame.reset(static_cast<std::uint8_t*>(grown));
    mFrameRoom = room;
  }

  void Compress(std::string& aPart, bool aLast) {
    ZSTD_inBuffer in{aPart.data(), aPart.size(), 0};
    const ZSTD_EndDirective mode = aLast ? ZSTD_e_end : ZSTD_e_continue;
    for (;;) {
      MakeRoom(std::max(ZSTD_CStreamOutSize(), ZSTD_compressBound(in.size - in.pos)));
      ZSTD_outBuffer out{mFrame.get() + mFrameBytes, mFrameRoom - mFrameBytes, 0};
      const std::size_t left = ZSTD_compressStream2(mCctx.get(), &out, &in, mode);
      Check(left, "compression failed");
      mFrameBytes += out.pos;
      if (aLast ? left == 0 : in.pos == in.size) break;
    }
  }

  // Compresses the queued parts; called with the lock held and the turn free or only queued. With
  // aUntilClosed it waits for the caller's next parts until the caller closes the frame.
  void Drain(std::unique_lock<std::mutex>& aLock, bool aUntilClosed = false) {
    mTurn = Turn::Running;
    while (mError.empty() && !mStop) {
      if (mParts.empty()) {
        if (!aUntilClosed || mClosing) break;
        mChanged.wait(aLock);
        continue;
      }
      std::string part = std::move(mParts.front());
      mParts.pop_front();
      aLock.unlock();
      std::string error;
      try {
        Compress(part, false);
      } catch (const std::exception& e) {
        error = e.what();
      }
      aLock.lock();
      if (!error.empty() && mError.empty()) mError = error;
      // Handed back with its size: a writer that fills it again finds the room already made.
      mFree.push_back(std::move(part));
      mChanged.notify_all();
    }
    mTurn = Turn::Idle;
    mChanged.notify_all();
  }

  void Job() {
    RunQueuedJob(*this, [this](std::unique_lock<std::mutex>& aLock) { Drain(aLock, true); });
  }
};

VxZstdFrameWriter::VxZstdFrameWriter(bool aOnHelperThread)
    : mShared(std::make_shared<Shared>()), mOnHelperThread(aOnHelperThread) {
  if (!mShared->mCctx) throw std::runtime_error("compression failed: no context");
  Check(ZSTD_CCtx_setParameter(mShared->mCctx.get(), ZSTD_c_compressionLevel, ZSTD_CLEVEL_DEFAULT),
        "compression failed");
  Check(ZSTD_CCtx_setParameter(mShared->mCctx.get(), ZSTD_c_checksumFlag, 1), "compression failed");
}

VxZstdFrameWriter::~VxZstdFrameWriter() {
  std::unique_lock<std::mutex> lock(mShared->mMutex);
  mShared->mStop = true;
  mShared->mChanged.notify_all();
  mShared->mChanged.wait(lock, [&] { return mShared->mTurn != Turn::Running; });
}

std::string VxZstdFrameWriter::TakeBuffer() {
  std::lock_guard<std::mutex> lock(mShared->mMutex);
  if (mShared->mFree.empty()) {
    std::string buffer;
    buffer.reserve(VX_ZSTD_PART_BYTES + (VX_ZSTD_PART_BYTES >> 2));
    return buffer;
  }
  std::string buffer = std::move(mShared->mFree.back());
  mShared->mFree.pop_back();
  return buffer;
}

void VxZstdFrameWriter::Add(std::string&& aPart) {
  Shared& shared = *mShared;
  std::unique_lock<std::mutex> lock(shared.mMutex);
  if (!shared.mError.empty()) throw std::runtime_error(shared.mError);
  shared.mParts.push_back(std::move(aPart));
  shared.mChanged.notify_all();
  if (!mOnHelperThread) {
    shared.Drain(lock);
  } else {
    // With enough parts waiting, the caller compresses them itself unless a helper is at it.
    while (shared.mParts.size() > kPartsAhead && shared.mError.empty()) {
      if (shared.mTurn == Turn::Running) {
        shared.mChanged.wait(lock);
      } else {
        shared.Drain(lock);
      }
    }
    if (shared.mTurn == Turn::Idle && !shared.mParts.empty()) {
      shared.mTurn = Turn::Queued;
      if (!VxHelperThreads::Shared().Run([keep = mShared] { keep->Job(); })) shared.mTurn = Turn::Idle;
    }
  }
  if (!shared.mError.empty()) throw std::runtime_error(shared.mError);
}

std::vector<std::uint8_t> VxZstdFrameWriter::Finish() {
  Close();
  const std::uint8_t* frame = mShared->mFrame.get();
  return std::vector<std::uint8_t>(frame, frame + mShared->mFrameBytes);
}

std::size_t VxZstdFrameWriter::FinishInto(std::string& aOut) {
  Close();
  const std::size_t at = aOut.size();
  aOut.append(reinterpret_cast<const char*>(mShared->mFrame.get()), mShared->mFrameBytes);
  return at;
}

void VxZstdFrameWriter::Close() {
  Shared& shared = *mShared;
  std::unique_lock<std::mutex> lock(shared.mMutex);
  shared.mClosing = true;
  shared.mChanged.notify_all();
  while (shared.mTurn == Turn::Running || !shared.mParts.empty()) {
    if (!shared.mError.empty()) break;
    if (shared.mTurn == Turn::Running) {
      shared.mChanged.wait(lock);
    } else {
      shared.Drain(lock);
    }
  }
  if (!shared.mError.empty()) throw std::runtime_error(shared.mError);
  // The turn is free now: a helper job that starts later finds nothing to do.
  shared.mTurn = Turn::Running;
  lock.unlock();
  std::string none;
  try {
    shared.Compress(none, true);
  } catch (...) {
    lock.lock();
    shared.mTurn = Turn::Idle;
    throw;
  }
  lock.lock();
  shared.mTurn = Turn::Idle;
  shared.mChanged.notify_all();
}

// ---------------------------------------------------------------------------------------------
// Reading

struct VxZstdFrameSource::Shared {
  std::unique_ptr<ZSTD_DCtx, decltype(&ZSTD_freeDCtx)> mDctx{ZSTD_createDCtx(), &ZSTD_freeDCtx};
  std::span<const std::uint8_t> mFrame;
  std::size_t mLimit = 0;
  std::size_t mInputPos = 0;
  std::size_t mProduced = 0;
  // Set by the holder of the running turn, read by the others under the lock.
  std::atomic<bool> mFrameEnded{false};
  std::mutex mMutex;
  std::condition_variable mChanged;
  // Parts decompressed ahead: a buffer and how many of its bytes hold the text.
  std::deque<std::pair<std::string, std::size_t>> mReady;
  std::vector<std::string> mFree;
  Turn mTurn = Turn::Idle;
  bool mStop = false;
  std::optional<VxLoadError> mError;

  // Decompresses the next part into aOut (appended): false once the frame has ended. Only the holder
  // of the running turn calls it.
  bool DecompressPart(std::string& aOut) {
    const std::size_t before = aOut.size();
    aOut.resize(before + VX_ZSTD_PART_BYTES);
    std::size_t produced = 0;
    try {
      produced = DecompressInto(aOut.data() + before);
    } catch (...) {
      aOut.resize(before);
      throw;
    }
    aOut.resize(before + produced);
    return produced > 0;
  }

  // Decompresses the next part into the aRoom bytes at aAt and returns how many it wrote (0 once the
  // frame has ended). Only the holder of the running turn calls it.
  std::size_t DecompressInto(char* aAt, std::size_t aRoom = VX_ZSTD_PART_BYTES) {
    if (mFrameEnded) return 0;
    ZSTD_outBuffer out{aAt, aRoom, 0};
    ZSTD_inBuffer in{mFrame.data(), mFrame.size(), mInputPos};
    while (out.pos < out.size) {
      const std::size_t left = ZSTD_decompressStream(mDctx.get(), &out, &in);
      if (ZSTD_isError(left)) Damaged(ZSTD_getErrorName(left));
      if (left == 0) {
        mFrameEnded = true;
        break;
      }
      if (in.pos == in.size && out.pos < out.size) Damaged("the frame is cut short");
    }
    mInputPos = in.pos;
    mProduced += out.pos;
    if (mProduced > mLimit) Damaged("the text is larger than allowed");
    return out.pos;
  }

  // Decompresses parts ahead of the reader, waiting for it while enough are ready, until the frame
  // ends or the reader stops; called with the lock held and the turn free or queued.
  void WorkAhead(std::unique_lock<std::mutex>& aLock) {
    mTurn = Turn::Running;
    while (!mFrameEnded && !mStop && !mError) {
      if (mReady.size() >= kPartsAhead) {
        mChanged.wait(aLock);
        continue;
      }
      // A buffer handed back keeps its size, so that its room is not filled with zeros again.
      std::string part;
      if (!mFree.empty()) {
        part = std::move(mFree.back());
        mFree.pop_back();
      }
      aLock.unlock();
      std::optional<VxLoadError> error;
      std::size_t produced = 0;
      try {
        if (part.size() < VX_ZSTD_PART_BYTES) part.resize(VX_ZSTD_PART_BYTES);
        produced = DecompressInto(part.data());
      } catch (const VxLoadError& e) {
        error = e;
      }
      aLock.lock();
      if (error) mError = *error;
      if (produced > 0) mReady.push_back({std::move(part), produced});
      mChanged.notify_all();
    }
    mTurn = Turn::Idle;
    mChanged.notify_all();
  }

  void Job() {
    RunQueuedJob(*this, [this](std::unique_lock<std::mutex>& aLock) { WorkAhead(aLock); });
  }

  // Lets a helper work ahead, when none is at it.
  void Schedule(const std::shared_ptr<Shared>& aSelf) {
    if (mTurn != Turn::Idle || mFrameEnded || mError || mStop) return;
    mTurn = Turn::Queued;
    if (!VxHelperThreads::Shared().Run([aSelf] { aSelf->Job(); })) mTurn = Turn::Idle;
  }
};

VxZstdFrameSource::VxZstdFrameSource(std::span<const std::uint8_t> aFrame, std::size_t aLimit, bool aOnHelperThread)
    : mShared(std::make_shared<Shared>()), mOnHelperThread(aOnHelperThread) {
  Shared& shared = *mShared;
  shared.mFrame = aFrame;
  shared.mLimit = aLimit;
  if (!shared.mDctx) Damaged("no decompression context");
  // Exactly one frame and nothing after it; a size in its header within the limit.
  const std::size_t frameSize = ZSTD_findFrameCompressedSize(aFrame.data(), aFrame.size());
  if (ZSTD_isError(frameSize)) Damaged(ZSTD_getErrorName(frameSize));
  if (frameSize != aFrame.size()) Damaged("bytes after the frame");
  const unsigned long long content = ZSTD_getFrameContentSize(aFrame.data(), aFrame.size());
  if (content == ZSTD_CONTENTSIZE_ERROR) Damaged("no frame header");
  if (content != ZSTD_CONTENTSIZE_UNKNOWN && content > aLimit) Damaged("the text is larger than allowed");
  if (ZSTD_isError(ZSTD_DCtx_setParameter(shared.mDctx.get(), ZSTD_d_windowLogMax, VX_ZSTD_WINDOW_LOG_MAX))) {
    Damaged("no window limit");
  }
  if (mOnHelperThread) {
    std::lock_guard<std::mutex> lock(shared.mMutex);
    shared.Schedule(mShared);
  }
}

VxZstdFrameSource::~VxZstdFrameSource() {
  // A running helper reads the caller's frame: it must have stopped before the frame goes.
  std::unique_lock<std::mutex> lock(mShared->mMutex);
  mShared->mStop = true;
  mShared->mChanged.notify_all();
  mShared->mChanged.wait(lock, [&] { return mShared->mTurn != Turn::Running; });
}

bool VxZstdFrameSource::AppendNext(std::string& aOut) {
  Shared& shared = *mShared;
  if (!mOnHelperThread) {
    while (!shared.mFrameEnded) {
      if (shared.DecompressPart(aOut)) return true;
    }
    return false;
  }
  std::unique_lock<std::mutex> lock(shared.mMutex);
  for (;;) {
    if (!shared.mReady.empty()) {
      auto [part, length] = std::move(shared.mReady.front());
      shared.mReady.pop_front();
      shared.mChanged.notify_all();
      shared.Schedule(mShared);
      lock.unlock();
      aOut.append(part.data(), length);
      lock.lock();
      shared.mFree.push_back(std::move(part));
      return true;
    }
    if (shared.mError) throw *shared.mError;
    if (shared.mFrameEnded) return false;
    if (shared.mTurn == Turn::Running) {
      shared.mChanged.wait(lock);
      continue;
    }
    // No helper at work (none started yet, or none to be had): decompress here.
    shared.mTurn = Turn::Running;
    lock.unlock();
    bool appended = false;
    try {
      appended = shared.DecompressPart(aOut);
    } catch (...) {
      lock.lock();
      shared.mTurn = Turn::Idle;
      shared.mChanged.notify_all();
      throw;
    }
    lock.lock();
    shared.mTurn = Turn::Idle;
    shared.mChanged.notify_all();
    shared.Schedule(mShared);
    if (appended) return true;
  }
}

std::size_t VxZstdFrameSource::WriteNext(char* aAt, std::size_t aRoom) {
  if (mOnHelperThread || aRoom == 0) return VxTextSource::WriteNext(aAt, aRoom);
  Shared& shared = *mShared;
  while (!shared.mFrameEnded) {
    if (const std::size_t produced = shared.DecompressInto(aAt, aRoom)) return produced;
  }
  return 0;
}

std::optional<std::string> VxZstdDecompress(std::span<const std::uint8_t> aFrame, std::size_t aLimit) {
  try {
    VxZstdFrameSource source(aFrame, aLimit, false);
    std::string text;
    while (source.AppendNext(text)) {
    }
    return text;
  } catch (const VxLoadError&) {
    return std::nullopt;
  }
}
