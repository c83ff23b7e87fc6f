// Secrets of the server: random tokens and codes from the operating system's random source, and
// salted slow hashes (PBKDF2-HMAC-SHA256) of passwords and security answers. No secret is kept or
// logged in the clear: sessions and codes are stored as SHA-256 digests, passwords as slow hashes.
#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

struct VxRefSlowHash {
  std::vector<unsigned char> mSalt;  // 16 random bytes
  std::vector<unsigned char> mHash;  // 32 bytes
  int mRounds = 0;
};

// aBytes random bytes as lower-case hex (a session token: 32 bytes).
std::string VxRefRandomHex(std::size_t aBytes);
// aDigits random decimal digits, each uniform (a mailed code).
std::string VxRefRandomDigits(std::size_t aDigits);

// Texts kept for a while that hold a secret (a mail with its code, until it is sent) are sealed with
// a key of VX_REF_SEAL_KEY_BYTES bytes: AES-256-GCM, a random nonce each (nonce, tag, then the text).
inline constexpr std::size_t VX_REF_SEAL_KEY_BYTES = 32;
std::vector<unsigned char> VxRefSeal(std::string_view aKey, std::string_view aText);
// The text, or nothing when the bytes were not sealed with this key or were changed.
std::optional<std::string> VxRefUnseal(std::string_view aKey, const std::vector<unsigned char>& aSealed);
// The key in the file aPath (aBytes bytes); with aMayMake one is made when the file is missing
// (random, readable by the owner only). False with the reason.
bool VxRefKeyFile(const std::string& aPath, std::size_t aBytes, bool aMayMake, std::string& aKey, std::string& aError);

// A new salted hash of the secret.
VxRefSlowHash VxRefHashSecret(std::string_view aSecret, int aRounds);
// True when the secret gives the stored hash (compared in constant time).
bool VxRefCheckSecret(std::string_view aSecret, const VxRefSlowHash& aStored);

// The lock file of slot aSlot in the shared folder of VxRefWorkSlots ("slot-<n>.lock").
std::string VxRefWorkSlotFile(int aSlot);

// Bounds slow work done at once (password hashes; song files unpacked and checked), so that a flood of
// log-ins or uploads cannot take every processor, every worker or the memory: at most aConcurrent
// callers work, at most aWaiting callers wait for a turn, and a caller beyond that is refused at once
// (VxRefTryLater). With aSharedFolder the bound holds for every process that names that folder
// (several server processes of one database): a turn also holds one of aConcurrent lock files there
// (VxRefWorkSlotFile, locked with flock), waiting for one while others hold them all.
class VxRefWorkSlots {
 public:
  VxRefWorkSlots(int aConcurrent, int aWaiting, const std::string& aSharedFolder = "");
  ~VxRefWorkSlots();

  // A turn to hash, held until the object goes.
  class Turn {
   public:
    Turn(VxRefWorkSlots& aSlots, int aSharedSlot) : mSlots(aSlots), mSharedSlot(aSharedSlot) {}
    ~Turn() { End(); }
    Turn(const Turn&) = delete;
    Turn& operator=(const Turn&) = delete;
    // A turn handed on: the new object holds it, the old one nothing.
    Turn(Turn&& aTurn) noexcept
        : mSlots(aTurn.mSlots), mSharedSlot(aTurn.mSharedSlot), mEnded(std::exchange(aTurn.mEnded, true)) {}
    // Ends the turn before the object goes (once; nothing after).
    void End() {
      if (!std::exchange(mEnded, true)) mSlots.Leave(mSharedSlot);
    }

   private:
    VxRefWorkSlots& mSlots;
    const int mSharedSlot;  // the lock file held, or -1
    bool mEnded = false;
  };
  // Waits for a turn; VxRefTryLater when too many wait already, or when the wait reaches the deadline
  // of the request that this thread serves.
  [[nodiscard]] Turn Take();

 private:
  // The lock file taken for a turn (waiting while every one is held): its number; -1 without a folder.
  int TakeSharedSlot(std::optional<std::chrono::steady_clock::time_point> aWaitsEnd);
  void Leave(int aSharedSlot);
  const int mConcurrent;
  std::vector<int> mSlotFiles;   // open lock files (-1: cannot be opened), by number
  std::vector<bool> mSlotsHeld;  // by this process (under mLock): flock would let its threads share one
  const int mWaitingMax;
  std::mutex mLock;
  std::condition_variable mFree;
  int mRunning = 0;
  int mWaiting = 0;
};

// Work that allocates much and frees it again (song files unpacked and checked) runs on a few threads
// of its own: each caller waits for its piece, at most aWaiting callers wait for a thread (one beyond
// is refused at once, VxRefTryLater), and after a large piece the thread gives the memory freed back
// to the system. Run on any worker thread, that memory would stay with the allocator of every worker
// that ever did such a piece.
class VxRefWorkThreads {
 public:
  VxRefWorkThreads(int aThreads, int aWaiting);
  ~VxRefWorkThreads();
  VxRefWorkThreads(const VxRefWorkThreads&) = delete;
  VxRefWorkThreads& operator=(const VxRefWorkThreads&) = delete;
  // Runs aWork on one of the threads and waits for it; what it throws is thrown here. aLarge: the
  // piece frees much (the freed memory goes back to the system after it, which takes a moment).
  void Run(const std::function<void()>& aWork, bool aLarge);

 private:
  struct Piece;
  void Loop();
  const int mWaitingMax;
  std::mutex mLock;
  std::condition_variable mReady;
  std::deque<Piece*> mQueue;
  int mBusy = 0;  // threads at work
  bool mStop = false;
  std::vector<std::thread> mThreads;
};
