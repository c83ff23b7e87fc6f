// Secrets of the server: random tokens and codes from the operating system's random source, and
// salted slow hashes (PBKDF2-HMAC-SHA256) of passwords and security answers. No secret is kept or
// logged in the clear: sessions and codes are stored as SHA-256 digests, passwords as slow hashes.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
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

// A new salted hash of the secret.
VxRefSlowHash VxRefHashSecret(std::string_view aSecret, int aRounds);
// True when the secret gives the stored hash (compared in constant time).
bool VxRefCheckSecret(std::string_view aSecret, const VxRefSlowHash& aStored);

// Bounds slow work done at once (password hashes; song files unpacked and checked), so that a flood of
// log-ins or uploads cannot take every processor, every worker or the memory: at most aConcurrent
// callers work, at most aWaiting callers wait for a turn, and a caller beyond that is refused at once
// (VxRefTryLater).
class VxRefWorkSlots {
 public:
  VxRefWorkSlots(int aConcurrent, int aWaiting);

  // A turn to hash, held until the object goes.
  class Turn {
   public:
    explicit Turn(VxRefWorkSlots& aSlots) : mSlots(aSlots) {}
    ~Turn() { mSlots.Leave(); }
    Turn(const Turn&) = delete;
    Turn& operator=(const Turn&) = delete;

   private:
    VxRefWorkSlots& mSlots;
  };
  // Waits for a turn; VxRefTryLater when too many wait already.
  [[nodiscard]] Turn Take();

 private:
  void Leave();
  const int mConcurrent;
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
