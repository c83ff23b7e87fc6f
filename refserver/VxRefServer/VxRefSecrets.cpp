#include "VxRefSecrets.h"

#include <malloc.h>

#include <algorithm>

#include <cstdint>
#include <stdexcept>

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include "VxRefFields.h"

namespace {

constexpr std::size_t kSaltBytes = 16;
constexpr std::size_t kHashBytes = 32;

void Fill(unsigned char* aOut, std::size_t aSize) {
  if (RAND_bytes(aOut, static_cast<int>(aSize)) != 1) throw std::runtime_error("the random source failed");
}

std::vector<unsigned char> Derive(std::string_view aSecret, const std::vector<unsigned char>& aSalt, int aRounds) {
  std::vector<unsigned char> out(kHashBytes);
  if (aRounds < 1 ||
      PKCS5_PBKDF2_HMAC(aSecret.data(), static_cast<int>(aSecret.size()), aSalt.data(), static_cast<int>(aSalt.size()),
                        aRounds, EVP_sha256(), static_cast<int>(out.size()), out.data()) != 1) {
    throw std::runtime_error("the password hash failed");
  }
  return out;
}

}  // namespace

std::string VxRefRandomHex(std::size_t aBytes) {
  std::vector<unsigned char> bytes(aBytes);
  Fill(bytes.data(), bytes.size());
  constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(aBytes * 2);
  for (const unsigned char b : bytes) {
    out += kHex[b >> 4];
    out += kHex[b & 0xF];
  }
  return out;
}

std::string VxRefRandomDigits(std::size_t aDigits) {
  std::string out;
  while (out.size() < aDigits) {
    unsigned char b = 0;
    Fill(&b, 1);
    if (b < 250) out += static_cast<char>('0' + b % 10);  // 250 = 25 x 10 keeps every digit equally likely
  }
  return out;
}

VxRefSlowHash VxRefHashSecret(std::string_view aSecret, int aRounds) {
  VxRefSlowHash hash;
  hash.mSalt.resize(kSaltBytes);
  Fill(hash.mSalt.data(), hash.mSalt.size());
  hash.mRounds = aRounds;
  hash.mHash = Derive(aSecret, hash.mSalt, aRounds);
  return hash;
}

bool VxRefCheckSecret(std::string_view aSecret, const VxRefSlowHash& aStored) {
  if (aStored.mHash.size() != kHashBytes || aStored.mSalt.empty() || aStored.mRounds < 1) return false;
  const std::vector<unsigned char> again = Derive(aSecret, aStored.mSalt, aStored.mRounds);
  return CRYPTO_memcmp(again.data(), aStored.mHash.data(), kHashBytes) == 0;
}

VxRefWorkSlots::VxRefWorkSlots(int aConcurrent, int aWaiting)
    : mConcurrent(std::max(1, aConcurrent)), mWaitingMax(std::max(0, aWaiting)) {}

VxRefWorkSlots::Turn VxRefWorkSlots::Take() {
  std::unique_lock lock(mLock);
  if (mRunning >= mConcurrent) {
    if (mWaiting >= mWaitingMax) throw VxRefTryLater("the server is busy: try again in a moment", 1);
    ++mWaiting;
    mFree.wait(lock, [this] { return mRunning < mConcurrent; });
    --mWaiting;
  }
  ++mRunning;
  return Turn(*this);
}

void VxRefWorkSlots::Leave() {
  {
    std::lock_guard lock(mLock);
    --mRunning;
  }
  mFree.notify_one();
}

struct VxRefWorkThreads::Piece {
  const std::function<void()>& mWork;
  bool mLarge;
  std::exception_ptr mFailure;
  bool mDone = false;
  std::condition_variable mFinished;
};

VxRefWorkThreads::VxRefWorkThreads(int aThreads, int aWaiting) : mWaitingMax(std::max(0, aWaiting)) {
  for (int t = 0; t < std::max(1, aThreads); ++t) mThreads.emplace_back([this] { Loop(); });
}

VxRefWorkThreads::~VxRefWorkThreads() {
  {
    std::lock_guard lock(mLock);
    mStop = true;
  }
  mReady.notify_all();
  for (std::thread& thread : mThreads) thread.join();
}

void VxRefWorkThreads::Run(const std::function<void()>& aWork, bool aLarge) {
  Piece piece{aWork, aLarge, nullptr, false, {}};
  std::unique_lock lock(mLock);
  if (mBusy + static_cast<int>(mQueue.size()) >= static_cast<int>(mThreads.size()) &&
      static_cast<int>(mQueue.size()) >= mWaitingMax) {
    throw VxRefTryLater("the server is busy: try again in a moment", 1);
  }
  mQueue.push_back(&piece);
  mReady.notify_one();
  piece.mFinished.wait(lock, [&] { return piece.mDone; });
  if (piece.mFailure) std::rethrow_exception(piece.mFailure);
}

void VxRefWorkThreads::Loop() {
  std::unique_lock lock(mLock);
  for (;;) {
    mReady.wait(lock, [this] { return mStop || !mQueue.empty(); });
    if (mQueue.empty()) return;  // stopping, and nothing waits
    Piece& piece = *mQueue.front();
    mQueue.pop_front();
    ++mBusy;
    lock.unlock();
    try {
      piece.mWork();
    } catch (...) {
      piece.mFailure = std::current_exception();
    }
    if (piece.mLarge) ::malloc_trim(0);
    lock.lock();
    --mBusy;
    piece.mDone = true;
    piece.mFinished.notify_one();
  }
}
