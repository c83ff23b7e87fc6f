/*
 * Produces random tokens and codes, hashes and checks secrets, seals short texts, loads or creates
 * a key file, and limits how much slow work runs at once. Hashing and checking share one
 * derivation, so a stored hash can be recomputed from its own salt and rounds. A work slot is
 * first counted inside the process and then, with a shared folder, backed by a file lock that
 * other processes see; a turn gives back both. Work threads instead take pieces from a queue while
 * each caller blocks until its piece ends. Callers that find no room get VxRefTryLater, while
 * failures of the random source or of a cipher throw other exceptions, or come back as an error
 * text for the key file.
 */
#include "VxRefSecrets.h"

#include <malloc.h>

#include <algorithm>

#include <cstdint>
#include <stdexcept>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <chrono>
#include <memory>
#include <thread>

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include "VxRefDatabase.h"
#include "VxRefFields.h"
#include "VxRefOwnFiles.h"
#include "VxRefOwnFolders.h"
#include "VxWriteAll.h"

namespace {

constexpr std::size_t kSaltBytes = 16;
constexpr std::size_t kHashBytes = 32;
// The answer to a caller that finds no turn (1011, "retry_after" 1).
constexpr const char* kBusy = "the server is busy: try again in a moment";

// Throws rather than return a buffer that was not filled, so callers need no check of their own.
void Fill(unsigned char* aOut, std::size_t aSize) {
  if (RAND_bytes(aOut, static_cast<int>(aSize)) != 1) throw std::runtime_error("the random source failed");
}

// The same secret, salt and rounds give the same bytes, which VxRefCheckSecret relies on. Rounds
// below 1 throw before the library is called.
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
    // The high half goes first: byte 0xA7 becomes "a7", so the text has exactly two characters for
    // each byte.
    out += kHex[b >> 4];
    out += kHex[b & 0xF];
  }
  return out;
}

std::string VxRefRandomDigits(std::size_t aDigits) {
  std::string out;
  // The loop counts digits kept, not bytes drawn: byte 137 adds '7', while 252 adds nothing and
  // another byte is drawn.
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
  // An incomplete record matches no secret. The size test also keeps the comparison below from
  // reading past a stored hash shorter than 32 bytes.
  if (aStored.mHash.size() != kHashBytes || aStored.mSalt.empty() || aStored.mRounds < 1) return false;
  // The rounds come from the record, so hashes made with another count still verify after the
  // count for new hashes changes.
  const std::vector<unsigned char> again = Derive(aSecret, aStored.mSalt, aStored.mRounds);
  return CRYPTO_memcmp(again.data(), aStored.mHash.data(), kHashBytes) == 0;
}

std::string VxRefWorkSlotFile(int aSlot) { return "slot-" + std::to_string(aSlot) + ".lock"; }

VxRefWorkSlots::VxRefWorkSlots(int aConcurrent, int aWaiting, const std::string& aSharedFolder)
    : mConcurrent(std::max(1, aConcurrent)), mWaitingMax(std::max(0, aWaiting)) {
  // With no folder mSlotFiles stays empty, and Take reads that as a bound for this process alone.
  if (aSharedFolder.empty()) return;
  // The folder and its lock files are taken by their names alone (VxRefOwnFiles.h): a link that a user
  // who may write the data folder put there is never followed (its slot is never taken).
  ::mkdir(aSharedFolder.c_str(), VX_REF_FOLDER_MODE);
  // The result of mkdir is not looked at, since the folder usually exists already; whether it can
  // be opened here decides.
  const int folder = VxRefOpenFolderBelow(aSharedFolder, "", false);
  for (int i = 0; i < mConcurrent; ++i) {
    const std::string name = VxRefWorkSlotFile(i);
    int fd =
        folder < 0 ? -1 : ::openat(folder, name.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
    // O_NONBLOCK above keeps the open from hanging on a special file; this check then closes an
    // entry that is not acceptable as a lock file.
    struct stat slot {};
    if (fd >= 0 && (::fstat(fd, &slot) != 0 || !VxRefOtherEntry(slot, false).empty())) {
      ::close(fd);
      fd = -1;
    }
    // A failed slot is still pushed as -1, so that an index here stays equal to the number in the
    // file name and to the index in mSlotsHeld.
    mSlotFiles.push_back(fd);
    mSlotsHeld.push_back(false);
  }
  if (folder >= 0) ::close(folder);
}

VxRefWorkSlots::~VxRefWorkSlots() {
  for (const int fd : mSlotFiles) {
    if (fd >= 0) ::close(fd);
  }
}

VxRefWorkSlots::Turn VxRefWorkSlots::Take() {
  // Inside a request the wait for a turn ends by the request's deadline, as its other waits do.
  const std::optional<std::chrono::steady_clock::time_point> waitsEnd = VxRefDatabase::RequestTurnWaitEnds();
  {
    std::unique_lock lock(mLock);
    if (mRunning >= mConcurrent) {
      // Only callers that find every place taken count as waiting. With mWaitingMax 0 such a
      // caller is refused without any wait.
      if (mWaiting >= mWaitingMax) throw VxRefTryLater(kBusy, 1);
      ++mWaiting;
      const auto free = [this] { return mRunning < mConcurrent; };
      // With a deadline the result is the condition as it stands at the end, so a place freed at
      // the last moment is still taken. Without one the wait has no limit and the comma expression
      // yields true.
      const bool got = waitsEnd ? mFree.wait_until(lock, *waitsEnd, free) : (mFree.wait(lock, free), true);
      --mWaiting;
      if (!got) throw VxRefTryLater(kBusy, 1);
    }
    ++mRunning;
  }
  if (mSlotFiles.empty()) return Turn(*this, -1);
  try {
    // The place in this process is already counted here. If no shared slot is obtained, no Turn
    // exists to give it back, so the handler below does so with -1, which touches no lock file.
    return Turn(*this, TakeSharedSlot(waitsEnd));
  } catch (...) {
    Leave(-1);
    throw;
  }
}

int VxRefWorkSlots::TakeSharedSlot(std::optional<std::chrono::steady_clock::time_point> aWaitsEnd) {
  // Other processes hold the slots for a hash's time each: looked at again every few milliseconds, up
  // to a bound (the request's deadline when that comes first) after which the caller is told to try
  // again.
  constexpr auto kLook = std::chrono::milliseconds(2);
  constexpr auto kLongest = std::chrono::seconds(10);
  auto until = std::chrono::steady_clock::now() + kLongest;
  // The earlier limit wins: a deadline 3 seconds away ends the wait after 3 seconds, one 25
  // seconds away leaves the bound at 10.
  if (aWaitsEnd) until = std::min(until, *aWaitsEnd);
  for (;;) {
    {
      std::lock_guard lock(mLock);
      for (std::size_t i = 0; i < mSlotFiles.size(); ++i) {
        // The order matters: a slot held by this process is skipped before flock is tried, as
        // flock on the same descriptor would succeed again. LOCK_NB is needed because mLock is
        // held during the scan, and a blocking call would keep Leave from running.
        if (mSlotsHeld[i] || mSlotFiles[i] < 0 || ::flock(mSlotFiles[i], LOCK_EX | LOCK_NB) != 0) continue;
        mSlotsHeld[i] = true;
        return static_cast<int>(i);
      }
    }
    // Tested after a scan, so even a caller whose deadline has already passed gets one try. The
    // sleep that follows is outside mLock, which lets other threads leave their slots.
    if (std::chrono::steady_clock::now() >= until) throw VxRefTryLater(kBusy, 1);
    std::this_thread::sleep_for(kLook);
  }
}

void VxRefWorkSlots::Leave(int aSharedSlot) {
  {
    std::lock_guard lock(mLock);
    // The file lock and its mSlotsHeld mark change together under mLock, so TakeSharedSlot never
    // sees one without the other.
    if (aSharedSlot >= 0) {
      ::flock(mSlotFiles[static_cast<std::size_t>(aSharedSlot)], LOCK_UN);
      mSlotsHeld[static_cast<std::size_t>(aSharedSlot)] = false;
    }
    --mRunning;
  }
  mFree.notify_one();
}

// One queued call, living on the stack of Run. The queue holds only its address, so Run may not
// return while the piece is queued or being worked on. mBegun and mDone are read and written under
// mLock.
struct VxRefWorkThreads::Piece {
  const std::function<void()>& mWork;
  bool mLarge;
  std::exception_ptr mFailure;
  bool mDone = false;
  std::condition_variable mFinished;
  bool mBegun = false;  // a thread took it from the queue
};

VxRefWorkThreads::VxRefWorkThreads(int aThreads, int aWaiting) : mWaitingMax(std::max(0, aWaiting)) {
  // At least one thread is started, even for 0 or less. The threads use the lock, queue and flags
  // at once, which is possible because mThreads is declared after them and so is built last.
  for (int t = 0; t < std::max(1, aThreads); ++t) mThreads.emplace_back([this] { Loop(); });
}

// Pieces still queued are run before the threads end, because Loop returns only once the queue is
// empty; the joins wait for that.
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
  // Refuses only when both hold: no thread is left over for another piece, and the queue is at its
  // limit. With 2 threads and mWaitingMax 0, a second piece is accepted while one runs, a third is
  // refused while two run.
  if (mBusy + static_cast<int>(mQueue.size()) >= static_cast<int>(mThreads.size()) &&
      static_cast<int>(mQueue.size()) >= mWaitingMax) {
    throw VxRefTryLater(kBusy, 1);
  }
  mQueue.push_back(&piece);
  mReady.notify_one();
  // Inside a request the wait for a thread ends by the request's deadline, as its other waits do (the
  // pieces ahead take a second or two each); a piece begun is waited for to its end.
  if (const auto waitsEnd = VxRefDatabase::RequestTurnWaitEnds();
      waitsEnd && !piece.mFinished.wait_until(lock, *waitsEnd, [&] { return piece.mBegun; })) {
    // mLock is held and the piece has not begun, so it is still in the queue. It must come out
    // before the throw, or a thread would later follow a pointer to a dead stack object.
    mQueue.erase(std::find(mQueue.begin(), mQueue.end(), &piece));
    throw VxRefTryLater(kBusy, 1);
  }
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
    piece.mBegun = true;
    ++mBusy;
    lock.unlock();
    try {
      piece.mWork();
    } catch (...) {
      // An exception leaving a thread's function would end the process, so it is kept in the piece
      // and thrown again by Run in the caller's thread.
      piece.mFailure = std::current_exception();
    }
    // Done without mLock, so other threads can go on taking pieces; the caller still waits, as
    // mDone is not yet set.
    if (piece.mLarge) ::malloc_trim(0);
    lock.lock();
    --mBusy;
    piece.mDone = true;
    // Signalled while mLock is held: once the caller can see mDone it may return and destroy the
    // piece, together with this condition variable.
    piece.mFinished.notify_one();
  }
}

namespace {

constexpr std::size_t kSealNonce = 12;
constexpr std::size_t kSealTag = 16;

using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

}  // namespace

std::vector<unsigned char> VxRefSeal(std::string_view aKey, std::string_view aText) {
  if (aKey.size() != VX_REF_SEAL_KEY_BYTES) throw std::invalid_argument("a sealing key has 32 bytes");
  // Layout: nonce in bytes 0 to 11, tag in 12 to 27, text from 28 on. A text of 5 bytes gives 33.
  std::vector<unsigned char> sealed(kSealNonce + kSealTag + aText.size());
  if (RAND_bytes(sealed.data(), static_cast<int>(kSealNonce)) != 1) throw std::runtime_error("no random bytes");
  const CipherContext context(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
  int length = 0;
  const auto* key = reinterpret_cast<const unsigned char*>(aKey.data());
  // The calls run in this order and stop at the first failure. The tag is fetched last because it
  // exists only after the final step, although it is stored ahead of the text.
  if (!context || EVP_EncryptInit_ex(context.get(), EVP_aes_256_gcm(), nullptr, key, sealed.data()) != 1 ||
      EVP_EncryptUpdate(context.get(), sealed.data() + kSealNonce + kSealTag, &length,
                        reinterpret_cast<const unsigned char*>(aText.data()), static_cast<int>(aText.size())) != 1 ||
      EVP_EncryptFinal_ex(context.get(), sealed.data() + kSealNonce + kSealTag + length, &length) != 1 ||
      EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_GET_TAG, static_cast<int>(kSealTag),
                          sealed.data() + kSealNonce) != 1) {
    throw std::runtime_error("a text cannot be sealed");
  }
  return sealed;
}

std::optional<std::string> VxRefUnseal(std::string_view aKey, const std::vector<unsigned char>& aSealed) {
  // Anything shorter than 28 bytes cannot hold a nonce and a tag; the test also keeps the size
  // below from wrapping around.
  if (aKey.size() != VX_REF_SEAL_KEY_BYTES || aSealed.size() < kSealNonce + kSealTag) return std::nullopt;
  std::string text(aSealed.size() - kSealNonce - kSealTag, '\0');
  std::vector<unsigned char> tag(aSealed.begin() + kSealNonce, aSealed.begin() + kSealNonce + kSealTag);
  const CipherContext context(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
  int length = 0;
  const auto* key = reinterpret_cast<const unsigned char*>(aKey.data());
  auto* out = reinterpret_cast<unsigned char*>(text.data());
  // The text is decrypted before the tag is checked by the final step, so the buffer must not be
  // used unless that step succeeds. On failure it is dropped and nothing is returned.
  if (!context || EVP_DecryptInit_ex(context.get(), EVP_aes_256_gcm(), nullptr, key, aSealed.data()) != 1 ||
      EVP_DecryptUpdate(context.get(), out, &length, aSealed.data() + kSealNonce + kSealTag,
                        static_cast<int>(text.size())) != 1 ||
      EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_SET_TAG, static_cast<int>(kSealTag), tag.data()) != 1 ||
      EVP_DecryptFinal_ex(context.get(), out + length, &length) != 1) {
    return std::nullopt;
  }
  return text;
}

namespace {

// Reads the key file aPath by its name alone, as a file of the server's own (VxRefOwnFiles.h): true with
// the key when it is there; false with aError empty when it is missing, else with the reason.
bool ReadKeyFile(const std::string& aPath, std::string& aKey, std::string& aError) {
  std::string other;
  uid_t owner = 0;
  if (VxRefReadOwnFile(aPath, aKey, other, &owner)) {
    if (VxRefOwnedByTrustedUser(owner, aPath)) return true;
    aError = VxRefOwnedByAnotherUser("the key file", aPath, owner);
  } else if (!other.empty()) {
    // This and the wrong-owner case go on to the shared hint at the end; a plain read error
    // returns before it.
    aError = VxRefNotOwnEntry("the key file", aPath, other, false);
  } else if (errno != ENOENT) {
    aError = "the key file " + aPath + " cannot be read (" + std::strerror(errno) + ")";
    return false;
  } else {
    // Leaves aError as it was, which tells VxRefKeyFile that the file is missing. That works
    // because the caller clears aError first.
    return false;
  }
  aError += ". Put the key file itself there (not a link)";
  return false;
}

}  // namespace

bool VxRefKeyFile(const std::string& aPath, std::size_t aBytes, bool aMayMake, std::string& aKey, std::string& aError) {
  aError.clear();
  if (ReadKeyFile(aPath, aKey, aError)) {
    if (aKey.size() == aBytes) return true;
    aError = "the key file " + aPath + " does not hold a key of " + std::to_string(aBytes) + " bytes";
    return false;
  }
  // A reason means that something is there but cannot be used, so no new key is made in its place.
  if (!aError.empty()) return false;
  if (!aMayMake) {
    aError = "the key file " + aPath + " is missing: every server process of a shared database needs the same one";
    return false;
  }
  aKey.assign(aBytes, '\0');
  if (RAND_bytes(reinterpret_cast<unsigned char*>(aKey.data()), static_cast<int>(aBytes)) != 1) {
    aError = "no random bytes for a new key";
    return false;
  }
  // Made whole under a temporary name; a key another process made meanwhile is kept (and read).
  const std::string temporary = aPath + ".new-" + VxRefRandomHex(8);
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  // The bytes are flushed before the file gets its final name, so that name does not appear on a
  // half-written key.
  const bool written = fd >= 0 && VxWriteAll(fd, aKey.data(), aKey.size()) && ::fsync(fd) == 0;
  // Saved at once, since close and unlink may change errno before the message is built.
  const int error = errno;
  if (fd >= 0) ::close(fd);
  // Unlike rename, link fails with EEXIST when the name is taken, so of several processes starting
  // together one sets the key and the others read it.
  const bool linked = written && ::link(temporary.c_str(), aPath.c_str()) == 0;
  const int linkError = errno;
  ::unlink(temporary.c_str());
  if (linked) return true;
  if (written && linkError == EEXIST) {
    // Replaces the key generated above with the one on disk. If that has the wrong size, control
    // falls through to the general message.
    if (ReadKeyFile(aPath, aKey, aError) && aKey.size() == aBytes) return true;
    if (!aError.empty()) return false;
  }
  aError = "the key file " + aPath + " cannot be made (" + std::strerror(written ? linkError : error) + ")";
  return false;
}
