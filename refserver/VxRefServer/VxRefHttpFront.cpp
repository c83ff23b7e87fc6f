#include "VxRefHttpFront.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <linux/sockios.h>
#include <sys/epoll.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <fstream>
#include <mutex>
#include <optional>
#include <set>
#include <string_view>
#include <thread>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>

#include "VxLog.h"
#include "VxRefClientAddress.h"
#include "VxRefReadFolders.h"

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// Largest head of a request; the gate reads in chunks of kReadChunk.
constexpr std::size_t kHeadMax = 32 * 1024;
constexpr std::size_t kReadChunk = 64 * 1024;
// A pause of the accepting when the process runs out of file descriptors.
constexpr milliseconds kAcceptPause{100};
// Connections cut for slowness are logged at most once in this time.
constexpr std::chrono::seconds kCutLogInterval{60};
// After an answer that closes the connection, what the client still sends (a refused body) is read
// and dropped for this long, so that it gets the answer rather than a reset of the connection.
constexpr milliseconds kLingerTime{2000};
constexpr std::size_t kLingerBytes = 64u << 20;
// After an answer the worker waits this long for the client's next request before it hands the
// connection back to the gate (no longer than until another client's request waits for a worker): a
// client that sends requests one after the other is served without the hand-over (which costs two
// thread wake-ups, more than a busy machine gives a client's turn), and only a whole request is served.
constexpr milliseconds kFollowUpWait{10};
// Workers started with the front; more start while requests wait for a worker, up to
// VxRefServerConfig::mThreads, so that each busy client keeps a worker of its own between its requests.
constexpr int kWorkersAtStart = 16;

// A short plain-text answer that closes the connection (the gate sends it without waiting).
std::string ClosingAnswer(std::string_view aStatus, std::string_view aText) {
  return "HTTP/1.1 " + std::string(aStatus) + "\r\nConnection: close\r\nContent-Type: text/plain; charset=utf-8\r\n" +
         "Content-Length: " + std::to_string(aText.size() + 1) + "\r\n\r\n" + std::string(aText) + "\n";
}
const std::string kTimeoutAnswer = ClosingAnswer("408 Request Timeout", "the request did not arrive whole in time");
const std::string kHeadTooLargeAnswer =
    ClosingAnswer("431 Request Header Fields Too Large", "the request head is too long");
const std::string kLengthRequiredAnswer = ClosingAnswer("411 Length Required", "a body needs a Content-Length");
const std::string kBusyAnswer = ClosingAnswer(
    "503 Service Unavailable", "the server holds too many requests that are still coming: try again in a moment");

// The connections open at once, in total, per client address and per network of addresses (gate and
// workers alike).
class AddressBook {
 public:
  void Add(const std::string& aAddress, const std::string& aNetwork) {
    std::lock_guard lock(mLock);
    ++mCount[aAddress];
    ++mCount[aNetwork];
    ++mTotal;
  }
  void Remove(const std::string& aAddress, const std::string& aNetwork) {
    std::lock_guard lock(mLock);
    for (const std::string* key : {&aAddress, &aNetwork}) {
      if (const auto it = mCount.find(*key); it != mCount.end() && --it->second <= 0) mCount.erase(it);
    }
    --mTotal;
  }
  // Connections of an address or of a network.
  int Count(const std::string& aAddressOrNetwork) {
    std::lock_guard lock(mLock);
    const auto it = mCount.find(aAddressOrNetwork);
    return it == mCount.end() ? 0 : it->second;
  }
  int Total() {
    std::lock_guard lock(mLock);
    return mTotal;
  }
  // Connections of an address that a worker holds between two of their requests, from an answer until
  // the connection is back in the gate or closed (BetweenRequestsInWorker): the gate cannot make room
  // with them, and their client may have closed them already (the worker sees it only when it runs).
  void CountBetweenRequests(const std::string& aAddress, int aChange) {
    std::lock_guard lock(mLock);
    if (const int count = mBetweenRequests[aAddress] += aChange; count <= 0) mBetweenRequests.erase(aAddress);
  }
  int BetweenRequests(const std::string& aAddress) {
    std::lock_guard lock(mLock);
    const auto it = mBetweenRequests.find(aAddress);
    return it == mBetweenRequests.end() ? 0 : it->second;
  }

 private:
  std::mutex mLock;
  std::unordered_map<std::string, int> mCount;  // addresses and networks have distinct texts
  std::unordered_map<std::string, int> mBetweenRequests;
  int mTotal = 0;
};

// For as long as it lives, a worker holds a connection of aAddress between two of its requests
// (AddressBook::BetweenRequests).
class BetweenRequestsInWorker {
 public:
  BetweenRequestsInWorker(AddressBook& aBook, std::string aAddress) : mBook(aBook), mAddress(std::move(aAddress)) {
    mBook.CountBetweenRequests(mAddress, 1);
  }
  ~BetweenRequestsInWorker() { mBook.CountBetweenRequests(mAddress, -1); }
  BetweenRequestsInWorker(const BetweenRequestsInWorker&) = delete;
  BetweenRequestsInWorker& operator=(const BetweenRequestsInWorker&) = delete;

 private:
  AddressBook& mBook;
  const std::string mAddress;
};

// Which waiting connection makes room first when a bound is reached: one that is closing, then the
// one idle the longest between requests, then the one whose head has waited the longest (a new
// connection's from its accept), then the one whose body has come the longest; the fd tells equal
// times apart. A connection being answered or served makes none.
enum class Room { Closing, Idle, HeadComing, BodyComing };
using RoomKey = std::tuple<Room, Clock::time_point, int>;

// What the socket took of an answer that is going out.
enum class Sent { All, Blocked, Broken };

// One client connection; it belongs to the gate or to one worker at a time.
struct Connection {
  Connection(int aFd, AddressBook& aBook, std::string aAddress, std::string aNetwork,
             std::atomic<std::size_t>& aHeldAnswers)
      : mFd(aFd),
        mBook(aBook),
        mAddress(std::move(aAddress)),
        mNetwork(std::move(aNetwork)),
        mHeldAnswers(aHeldAnswers),
        mIdleSince(Clock::now()),
        mRequestStart(mIdleSince) {
    mBook.Add(mAddress, mNetwork);
  }
  ~Connection() {
    DropOutput();
    if (mSsl) {
      if (mHandshaken) SSL_shutdown(mSsl);  // one try, never waits
      SSL_free(mSsl);
    }
    ::shutdown(mFd, SHUT_RDWR);
    ::close(mFd);
    mBook.Remove(mAddress, mNetwork);
  }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  bool HasInput() const { return mInputAt < mInput.size() || (mSsl && SSL_has_pending(mSsl)); }
  // Forgets the bytes taken; a buffer that held a large body gives its memory back.
  void ReleaseInput() {
    if (mInput.capacity() > 4 * kReadChunk) {
      std::string().swap(mInput);
    } else {
      mInput.clear();
    }
    mInputAt = 0;
  }
  // After its last answer: the connection sends nothing more and drops what still comes while it
  // lingers.
  void EndSending() {
    ::shutdown(mFd, SHUT_WR);
    mDraining = true;
    ReleaseInput();
  }

  // ---- The answer going out ----
  bool HasOutput() const { return mOutputAt < mOutput.size() || mFileLeft > 0; }
  // Bytes of the answer that wait for the client, counted among the answer bytes the server holds.
  void Hold(const char* aData, std::size_t aSize) {
    mOutput.append(aData, aSize);
    mHeldAnswers += aSize;
  }
  // The rest of the answer is aLength bytes of the open file aFd (taken over, closed with the answer).
  void FollowWithFile(int aFd, std::size_t aLength) {
    if (mFileFd >= 0) ::close(mFileFd);
    if (aLength == 0) {
      ::close(aFd);
      aFd = -1;
    }
    mFileFd = aFd;
    mFileAt = 0;
    mFileLeft = aLength;
    mAnswerBytes += aLength;
  }
  // Sends what the socket takes now, without waiting: the bytes held, then the file in chunks.
  Sent SendWhatFits(std::size_t aChunk) {
    for (;;) {
      if (mOutputAt < mOutput.size()) {
        const std::size_t sent = SendSome(mOutput.data() + mOutputAt, mOutput.size() - mOutputAt);
        if (sent == kBlocked) return Sent::Blocked;
        if (sent == kBroken) return Sent::Broken;
        mOutputAt += sent;
        mLastSent = Clock::now();
        continue;
      }
      if (!mOutput.empty()) {
        mHeldAnswers -= mOutput.size();
        mOutput.clear();
        mOutputAt = 0;
      }
      if (mFileLeft == 0) {
        DropOutput();
        return Sent::All;
      }
      // The next chunk of the file goes out like any held bytes (encrypted ones must be, and a chunk
      // at a time keeps the memory of a file answer small).
      mOutput.resize(std::min(aChunk, mFileLeft));
      const ssize_t got = ::pread(mFileFd, mOutput.data(), mOutput.size(), mFileAt);
      if (got <= 0) {
        mOutput.clear();
        return Sent::Broken;  // the file ended early or cannot be read: the answer cannot be whole
      }
      mOutput.resize(static_cast<std::size_t>(got));
      mHeldAnswers += mOutput.size();
      mFileAt += got;
      mFileLeft -= static_cast<std::size_t>(got);
    }
  }
  // True when the client took bytes of the answer since the last look (then that is the last time it
  // sent). The socket wakes the gate only when a good part of its buffer is free again, which a slow
  // client may take longer than a pause to make: what it took is read from the system instead.
  bool ClientTookMore() {
    int queued = 0;
    if (::ioctl(mFd, SIOCOUTQ, &queued) != 0 || queued < 0) return false;
    const std::uint64_t handed = mSsl ? BIO_number_written(SSL_get_wbio(mSsl)) : mHandedToSystem;
    const std::uint64_t taken = handed - std::min<std::uint64_t>(handed, static_cast<std::uint64_t>(queued));
    if (taken <= mTakenAtLastLook) return false;
    mTakenAtLastLook = taken;
    mLastSent = Clock::now();
    return true;
  }
  // Forgets what is left of the answer.
  void DropOutput() {
    mHeldAnswers -= mOutput.size();
    std::string().swap(mOutput);
    mOutputAt = 0;
    mTlsRetry = 0;
    if (mFileFd >= 0) ::close(mFileFd);
    mFileFd = -1;
    mFileLeft = 0;
  }

  // From now on the connection counts for another client address (one a trusted proxy gave).
  void CountFor(std::string aAddress, std::string aNetwork) {
    mBook.Remove(mAddress, mNetwork);
    mAddress = std::move(aAddress);
    mNetwork = std::move(aNetwork);
    mBook.Add(mAddress, mNetwork);
  }

  int mFd;
  std::uint32_t mSerial = 0;  // tells it from the connections that had its descriptor before (EventTag)
  AddressBook& mBook;
  std::string mAddress;     // the client's address
  std::string mNetwork;     // and the network it belongs to
  bool mFromProxy = false;  // the peer is a trusted proxy (at mPeer)
  sockaddr_storage mPeer{};
  bool mProxyHeaderDue = false;    // and its PROXY header may still come before the first byte
  bool mClientFromHeader = false;  // the client's address came with a PROXY header
  std::atomic<std::size_t>& mHeldAnswers;
  SSL* mSsl = nullptr;
  bool mHandshaken = false;
  std::string mInput;  // bytes read and not yet taken by the request reader
  std::size_t mInputAt = 0;
  std::size_t mServed = 0;
  bool mIdle = false;               // between requests, no byte of the next one yet
  bool mSeenByte = false;           // a byte of the current request arrived
  bool mDraining = false;           // answered and closing: what still comes is dropped
  bool mBodyComing = false;         // the head of the current request arrived whole, its body is coming
  std::optional<RoomKey> mRoomKey;  // while it may make room (the gate's)
  std::size_t mCountedInGate = 0;   // its bytes in the gate's count of bytes still coming
  std::size_t mDrained = 0;
  Clock::time_point mDeadline;
  Clock::time_point mIdleSince;     // the accept, or the end of the last answer
  Clock::time_point mRequestStart;  // the first byte of the current request (the accept for the first one)
  Clock::time_point mLastArrival;   // the last bytes the gate read
  Clock::time_point mQueued;        // handed to the workers (its request arrived whole)
  // The answer: what the socket has not taken yet (bytes, then a file's), and its pace.
  std::string mOutput;
  std::size_t mOutputAt = 0;
  int mFileFd = -1;
  off_t mFileAt = 0;
  std::size_t mFileLeft = 0;
  std::size_t mTlsRetry = 0;           // an encrypted write that must be repeated with this many bytes
  bool mAnswering = false;             // the gate sends the rest of the answer
  bool mCloseAfterAnswer = false;      // and closes the connection then
  Clock::time_point mAnswerStart;      // the answer's first byte
  std::size_t mAnswerBytes = 0;        // the answer's length as far as it is known
  Clock::time_point mLastSent;         // the last bytes the socket or the client took
  std::uint64_t mHandedToSystem = 0;   // bytes the socket took since the accept (plain connections)
  std::uint64_t mTakenAtLastLook = 0;  // of them, what the client had taken at the last look

  static constexpr std::size_t kBlocked = static_cast<std::size_t>(-1);
  static constexpr std::size_t kBroken = static_cast<std::size_t>(-2);
  // Bytes the socket took at once, or kBlocked (it takes none now) or kBroken.
  std::size_t SendSome(const char* aData, std::size_t aSize) {
    if (mSsl) {
      // A write that had to wait is repeated with the same bytes.
      const std::size_t size = mTlsRetry > 0 ? mTlsRetry : std::min(aSize, kReadChunk);
      ERR_clear_error();
      std::size_t written = 0;
      if (SSL_write_ex(mSsl, aData, size, &written) == 1) {
        mTlsRetry = 0;
        return written;
      }
      const int error = SSL_get_error(mSsl, 0);
      if (error == SSL_ERROR_WANT_WRITE || error == SSL_ERROR_WANT_READ) {
        mTlsRetry = size;
        return kBlocked;
      }
      return kBroken;
    }
    for (;;) {
      const ssize_t n = ::send(mFd, aData, aSize, MSG_NOSIGNAL | MSG_DONTWAIT);
      if (n >= 0) {
        mHandedToSystem += static_cast<std::uint64_t>(n);
        return static_cast<std::size_t>(n);
      }
      if (errno == EINTR) continue;
      return errno == EAGAIN || errno == EWOULDBLOCK ? kBlocked : kBroken;
    }
  }
};

// The time bytes take at the lowest rate a client must keep.
Clock::duration TransferTime(std::size_t aBytes, const VxRefServerConfig& aConfig) {
  const std::size_t rate = std::max<std::size_t>(1, aConfig.mMinTransferRate);
  return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(static_cast<double>(aBytes) / rate));
}

// When the client must have taken the rest of the answer: no pause above the pause limit, and the
// whole answer at the lowest rate after a grace of one pause.
Clock::time_point AnswerRateDeadline(const Connection& aConnection, const VxRefServerConfig& aConfig) {
  return aConnection.mAnswerStart + aConfig.mPauseTimeout + TransferTime(aConnection.mAnswerBytes, aConfig);
}
Clock::time_point AnswerDeadline(const Connection& aConnection, const VxRefServerConfig& aConfig) {
  return std::min(std::max(aConnection.mLastSent, aConnection.mAnswerStart) + aConfig.mPauseTimeout,
                  AnswerRateDeadline(aConnection, aConfig));
}
// At an answer's deadline: true when the client took bytes meanwhile and the whole answer is not due
// yet, so that it may go on.
bool AnswerMayGoOn(Connection& aConnection, const VxRefServerConfig& aConfig) {
  return Clock::now() < AnswerRateDeadline(aConnection, aConfig) && aConnection.ClientTookMore();
}

// The client address a connection counts for: IPv4 as dotted text (also when mapped into IPv6), IPv6
// by its first 64 bits (one host or one site's network); and the network of addresses that one
// holder usually has: IPv4 by its first 24 bits, IPv6 by its first 48 (a site: 65,536 networks of
// 64 bits).
std::string NetworkOf(const sockaddr_storage& aAddress) {
  char text[INET6_ADDRSTRLEN] = {};
  if (aAddress.ss_family == AF_INET6) {
    in6_addr address = reinterpret_cast<const sockaddr_in6&>(aAddress).sin6_addr;
    if (!IN6_IS_ADDR_V4MAPPED(&address)) {
      std::memset(&address.s6_addr[6], 0, 10);
      ::inet_ntop(AF_INET6, &address, text, sizeof text);
      return std::string(text) + "/48";
    }
    in_addr v4{};
    std::memcpy(&v4, &address.s6_addr[12], 4);
    v4.s_addr &= htonl(0xFFFFFF00u);
    ::inet_ntop(AF_INET, &v4, text, sizeof text);
    return std::string(text) + "/24";
  }
  if (aAddress.ss_family == AF_INET) {
    in_addr v4 = reinterpret_cast<const sockaddr_in&>(aAddress).sin_addr;
    v4.s_addr &= htonl(0xFFFFFF00u);
    ::inet_ntop(AF_INET, &v4, text, sizeof text);
    return std::string(text) + "/24";
  }
  return "local network";
}

std::string AddressOf(const sockaddr_storage& aAddress) {
  char text[INET6_ADDRSTRLEN] = {};
  if (aAddress.ss_family == AF_INET) {
    ::inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in&>(aAddress).sin_addr, text, sizeof text);
    return text;
  }
  if (aAddress.ss_family == AF_INET6) {
    in6_addr address = reinterpret_cast<const sockaddr_in6&>(aAddress).sin6_addr;
    if (IN6_IS_ADDR_V4MAPPED(&address)) {
      ::inet_ntop(AF_INET, &address.s6_addr[12], text, sizeof text);
      return text;
    }
    std::memset(&address.s6_addr[8], 0, 8);
    ::inet_ntop(AF_INET6, &address, text, sizeof text);
    return std::string(text) + "/64";
  }
  return "local";
}

// Waits until the socket can be read (POLLIN) or written (POLLOUT), at most until aUntil.
bool WaitFor(int aFd, short aEvents, Clock::time_point aUntil) {
  for (;;) {
    const auto left = std::chrono::duration_cast<milliseconds>(aUntil - Clock::now()).count();
    if (left <= 0) return false;
    pollfd p{aFd, aEvents, 0};
    const int n = ::poll(&p, 1, static_cast<int>(std::min<long long>(left, 60000)));
    if (n > 0) return true;  // ready, or an error the next read or write reports
    if (n < 0 && errno != EINTR) return false;
  }
}

// A case-insensitive search for a header line "Name:" in a head; its value trimmed, or nothing.
std::optional<std::string_view> HeaderValue(std::string_view aHead, std::string_view aName) {
  std::size_t at = aHead.find("\r\n");
  while (at != std::string_view::npos && at + 2 < aHead.size()) {
    const std::size_t start = at + 2;
    const std::size_t end = aHead.find("\r\n", start);
    const std::string_view line =
        aHead.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    if (line.size() > aName.size() && line[aName.size()] == ':' &&
        std::equal(aName.begin(), aName.end(), line.begin(), [](char a, char b) {
          return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
        })) {
      std::string_view value = line.substr(aName.size() + 1);
      while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) value.remove_prefix(1);
      while (!value.empty() && (value.back() == ' ' || value.back() == '\t')) value.remove_suffix(1);
      return value;
    }
    at = end;
  }
  return std::nullopt;
}

// How far the bytes of a request that have arrived go.
enum class Arrival { Partial, Whole, HeadTooLarge, LengthRequired };

struct ArrivalState {
  Arrival mArrival = Arrival::Partial;
  std::size_t mBodyBytes = 0;    // bytes of the body that arrived (Partial)
  std::size_t mRequestSize = 0;  // head and body together (Partial)
};

// The largest body of the request whose head this is: the song upload takes a larger one.
std::size_t BodyLimitOf(std::string_view aHead, const VxRefServerConfig& aConfig) {
  const std::string_view line = aHead.substr(0, aHead.find("\r\n"));
  const std::size_t space = line.find(' ');
  if (space == std::string_view::npos) return aConfig.mMaxBody;
  std::string_view target = line.substr(space + 1);
  target = target.substr(0, target.find(' '));
  target = target.substr(0, target.find('?'));
  return target == VX_REF_UPLOAD_PATH ? aConfig.mMaxUploadBody : aConfig.mMaxBody;
}

// A whole request is its head up to the blank line and the body its Content-Length announces. A body
// above the endpoint's limit, or a length that is malformed, is not waited for: the worker refuses the
// request without reading it. A body sent in chunks (no length) is refused.
ArrivalState ArrivalOf(std::string_view aBytes, const VxRefServerConfig& aConfig) {
  const std::size_t blank = aBytes.find("\r\n\r\n");
  if (blank == std::string_view::npos) {
    return {aBytes.size() >= kHeadMax ? Arrival::HeadTooLarge : Arrival::Partial, 0};
  }
  if (blank + 4 > kHeadMax) return {Arrival::HeadTooLarge, 0};
  const std::string_view head = aBytes.substr(0, blank + 2);
  if (HeaderValue(head, "Transfer-Encoding")) return {Arrival::LengthRequired, 0};
  const auto length = HeaderValue(head, "Content-Length");
  if (!length || length->empty() || length->size() > 12 ||
      length->find_first_not_of("0123456789") != std::string_view::npos) {
    return {Arrival::Whole, 0};
  }
  const std::size_t body = std::stoull(std::string(*length));
  const std::size_t arrived = aBytes.size() - (blank + 4);
  if (body > BodyLimitOf(head, aConfig) || arrived >= body) return {Arrival::Whole, 0};
  return {Arrival::Partial, arrived, blank + 4 + body};
}

// The library's view of a connection while a worker serves it: reads through a buffer, writes
// directly, and keeps the deadlines of the current request.
class ConnectionStream final : public httplib::Stream {
 public:
  // aFrontFinishing: the front is stopping (every answer closes its connection from then on).
  ConnectionStream(Connection& aConnection, const VxRefServerConfig& aConfig, const std::atomic<bool>& aFrontFinishing)
      : mConnection(aConnection),
        mConfig(aConfig),
        mFrontFinishing(aFrontFinishing),
        mReadUntil(aConnection.mDeadline) {
    mConnection.mAnswerBytes = 0;
  }

  // The head was read (the library's setup of the request): from now on the body, if any, and the
  // answer have their own time.
  void HeadRead(const httplib::Request& aReq) {
    mHeadRead = true;
    mKeepsAlive = VxRefClientKeepsAlive(aReq);
    mBodyStart = mConsumed;
    if (aReq.has_header("Transfer-Encoding")) {
      mBodyLength = mConfig.mMaxUploadBody;
      mLengthKnown = false;
    } else {
      const std::string length = aReq.get_header_value("Content-Length");
      mBodyLength = length.empty() ? 0 : std::strtoull(length.c_str(), nullptr, 10);
    }
    mBodyClock = Clock::now();
  }
  // True when the connection cannot carry another request: the head was not read, or the handler
  // left body bytes unread (a refused upload), or the body's end is unknown.
  bool Unfinished() const { return !mHeadRead || !mLengthKnown || mConsumed - mBodyStart < mBodyLength; }
  // The client keeps the connection for another request (VxRefClientKeepsAlive).
  bool KeepsAlive() const { return mKeepsAlive; }
  // The connection stays open after the answer being written (VxRefConnectionStays).
  bool Stays() const { return mKeepsAlive && !Unfinished() && !mFrontFinishing; }
  Connection& Served() { return mConnection; }

  bool is_readable() const override {
    return mConnection.HasInput() || WaitFor(mConnection.mFd, POLLIN, ReadWaitEnd());
  }
  // Writes never wait for the client (see write).
  bool is_writable() const override { return true; }

  ssize_t read(char* aData, std::size_t aSize) override {
    if (mConnection.mInputAt >= mConnection.mInput.size()) {
      mConnection.ReleaseInput();
      const ssize_t got = Fill();
      if (got <= 0) return got;
    }
    const std::size_t n = std::min(aSize, mConnection.mInput.size() - mConnection.mInputAt);
    std::memcpy(aData, mConnection.mInput.data() + mConnection.mInputAt, n);
    mConnection.mInputAt += n;
    mConsumed += n;
    return static_cast<ssize_t>(n);
  }

  // The socket takes what it can at once; the rest is held for the connection gate, which sends it at
  // the client's pace, so that a client that reads slowly holds no worker. Only while the server holds
  // more answer bytes than mAnswerBufferMax does the worker wait for the client itself (within the
  // limits of an answer's pace), which bounds the memory of answers.
  ssize_t write(const char* aData, std::size_t aSize) override {
    if (!mAnswerStarted) {
      mAnswerStarted = true;
      mConnection.mAnswerStart = mConnection.mLastSent = Clock::now();
    }
    mConnection.mAnswerBytes += aSize;
    std::size_t sent = 0;
    if (!mConnection.HasOutput()) {
      sent = mConnection.SendSome(aData, aSize);
      if (sent == Connection::kBroken) return -1;
      if (sent == Connection::kBlocked) sent = 0;
      if (sent > 0) mConnection.mLastSent = Clock::now();
    }
    if (sent < aSize) mConnection.Hold(aData + sent, aSize - sent);
    if (mConnection.mHeldAnswers > mConfig.mAnswerBufferMax && !SendWaiting()) return -1;
    return static_cast<ssize_t>(aSize);
  }

  void get_remote_ip_and_port(std::string& aIp, int& aPort) const override {
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    if (::getpeername(mConnection.mFd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
      Describe(address, aIp, aPort);
  }
  void get_local_ip_and_port(std::string& aIp, int& aPort) const override {
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    if (::getsockname(mConnection.mFd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
      Describe(address, aIp, aPort);
  }
  socket_t socket() const override { return mConnection.mFd; }

 private:
  static void Describe(const sockaddr_storage& aAddress, std::string& aIp, int& aPort) {
    char text[INET6_ADDRSTRLEN] = {};
    if (aAddress.ss_family == AF_INET) {
      const auto& v4 = reinterpret_cast<const sockaddr_in&>(aAddress);
      ::inet_ntop(AF_INET, &v4.sin_addr, text, sizeof text);
      aPort = ntohs(v4.sin_port);
    } else if (aAddress.ss_family == AF_INET6) {
      const auto& v6 = reinterpret_cast<const sockaddr_in6&>(aAddress);
      ::inet_ntop(AF_INET6, &v6.sin6_addr, text, sizeof text);
      aPort = ntohs(v6.sin6_port);
    }
    aIp = text;
  }

  // A body the worker reads (one over HTTPS, which the gate cannot read) must keep the rate on the
  // bytes that actually arrived, after a grace of one head deadline.
  Clock::time_point ReadWaitEnd() const {
    const Clock::time_point until =
        mHeadRead ? mBodyClock + mConfig.mHeadDeadline + TransferTime(mConsumed - mBodyStart, mConfig) : mReadUntil;
    return std::min(Clock::now() + mConfig.mPauseTimeout, until);
  }
  // Sends what is held, waiting for the client within the limits of an answer's pace.
  bool SendWaiting() {
    for (;;) {
      switch (mConnection.SendWhatFits(kReadChunk)) {
        case Sent::All:
          return true;
        case Sent::Broken:
          return false;
        case Sent::Blocked:
          if (!WaitFor(mConnection.mFd, POLLOUT, AnswerDeadline(mConnection, mConfig)) &&
              !AnswerMayGoOn(mConnection, mConfig)) {
            return false;
          }
          break;
      }
    }
  }

  // Reads what the connection has (waiting within the deadlines) into the buffer: the byte count,
  // 0 when the client closed, -1 on a failure or when time ran out.
  ssize_t Fill() {
    // Read into a buffer of the thread's (a buffer of the connection would be cleared for every read).
    thread_local std::vector<char> chunk(kReadChunk);
    std::string& buffer = mConnection.mInput;
    buffer.clear();
    for (;;) {
      if (mConnection.mSsl) {
        ERR_clear_error();
        std::size_t got = 0;
        if (SSL_read_ex(mConnection.mSsl, chunk.data(), chunk.size(), &got) == 1) {
          buffer.assign(chunk.data(), got);
          return static_cast<ssize_t>(got);
        }
        const int error = SSL_get_error(mConnection.mSsl, 0);
        if (error == SSL_ERROR_WANT_READ || error == SSL_ERROR_WANT_WRITE) {
          if (WaitFor(mConnection.mFd, error == SSL_ERROR_WANT_READ ? POLLIN : POLLOUT, ReadWaitEnd())) continue;
          return -1;
        }
        return error == SSL_ERROR_ZERO_RETURN ? 0 : -1;
      }
      const ssize_t n = ::recv(mConnection.mFd, chunk.data(), chunk.size(), 0);
      if (n > 0) {
        buffer.assign(chunk.data(), static_cast<std::size_t>(n));
        return n;
      }
      if (n < 0 && errno == EINTR) continue;
      if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) && WaitFor(mConnection.mFd, POLLIN, ReadWaitEnd()))
        continue;
      return n == 0 ? 0 : -1;
    }
  }

  Connection& mConnection;
  const VxRefServerConfig& mConfig;
  const std::atomic<bool>& mFrontFinishing;
  Clock::time_point mReadUntil;
  bool mHeadRead = false;
  bool mKeepsAlive = false;
  Clock::time_point mBodyClock;
  bool mLengthKnown = true;
  std::size_t mConsumed = 0;
  std::size_t mBodyStart = 0;
  std::size_t mBodyLength = 0;
  bool mAnswerStarted = false;
};

// The request the worker of this thread serves (none outside a request), and how long it waited for
// the worker.
thread_local ConnectionStream* tServing = nullptr;
thread_local Clock::duration tServingWaited{};

// What an event of the gate's epoll names: the descriptor, and for a connection its serial number.
// A descriptor that a connection closed is given to the next connection accepted, while an event of
// the closed one may still wait in the gate's batch (taken from the kernel before a worker closed
// it): the serial tells that event from the new connection's, which must not be taken for it (a
// hang-up of the old one would close the new one before it sent its request). The listener and the
// wake-ups have serial 0.
std::uint64_t EventTag(int aFd, std::uint32_t aSerial) {
  return (static_cast<std::uint64_t>(aSerial) << 32) | static_cast<std::uint32_t>(aFd);
}
int EventFd(std::uint64_t aTag) { return static_cast<int>(static_cast<std::uint32_t>(aTag)); }
std::uint32_t EventSerial(std::uint64_t aTag) { return static_cast<std::uint32_t>(aTag >> 32); }

// Edge-triggered: the gate reads until the system holds nothing more (or the request is whole, and
// the worker reads the rest), or writes until the socket takes no more; every change wakes it.
constexpr std::uint32_t kWaitForRequest = EPOLLIN | EPOLLRDHUP | EPOLLET;
constexpr std::uint32_t kWaitForReader = EPOLLOUT | EPOLLRDHUP | EPOLLET;

// Each connection takes a descriptor, and one more while a file's bytes go out; the database's
// connections, the mail drop and the listener take a few hundred besides.
constexpr rlim_t kDescriptorsBesides = 512;

// The connections the limit of open files allows at once, at most aWanted: the process's limit is
// raised as far as the system lets it first.
int OpenConnectionsAllowed(int aWanted, rlim_t& aLimit) {
  aWanted = std::max(1, aWanted);
  rlimit limit{};
  if (::getrlimit(RLIMIT_NOFILE, &limit) != 0) return aWanted;
  const rlim_t needed = 2 * static_cast<rlim_t>(aWanted) + kDescriptorsBesides;
  if (limit.rlim_cur != RLIM_INFINITY && limit.rlim_cur < needed) {
    rlimit raised = limit;
    raised.rlim_cur = limit.rlim_max == RLIM_INFINITY ? needed : std::min(limit.rlim_max, needed);
    if (::setrlimit(RLIMIT_NOFILE, &raised) == 0) limit = raised;
  }
  aLimit = limit.rlim_cur;
  if (limit.rlim_cur == RLIM_INFINITY || limit.rlim_cur >= needed) return aWanted;
  const rlim_t room = limit.rlim_cur > 2 * kDescriptorsBesides ? (limit.rlim_cur - kDescriptorsBesides) / 2 : 1;
  return static_cast<int>(std::min<rlim_t>(room, static_cast<rlim_t>(aWanted)));
}

std::string ListenFailure(const std::string& aWhere, int aError) {
  std::string reason = std::strerror(aError);
  if (!reason.empty()) reason[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(reason[0])));
  if (aError == EADDRINUSE) reason += " (another program uses the port; choose another with --port)";
  if (aError == EACCES) reason += " (ports below 1024 need administrator rights; choose another with --port)";
  if (aError == EADDRNOTAVAIL) reason += " (the address is not one of this machine's)";
  return "cannot listen on " + aWhere + ": " + reason;
}

// Processes that share a port each have a queue of the connections the system accepted for them; when
// one is killed, the connections still in its queue are reset, unless the system hands them to the
// others (net.ipv4.tcp_migrate_req, Linux 5.14 and later). The clients see those as broken exchanges.
// (A stop takes its queue before it closes the listener: only what comes in between is reset.) Said
// once at the start when the system does not hand them over.
void WarnOfQueueResets(int aPort) {
  std::ifstream setting("/proc/sys/net/ipv4/tcp_migrate_req");
  int migrates = -1;
  if (!(setting >> migrates) || migrates != 0) return;
  print_yellow("Port " + std::to_string(aPort) +
                   " is shared: when this process is killed, the connections the system queued for it and it did not "
                   "take yet are reset instead of going to the other processes (set the system's "
                   "net.ipv4.tcp_migrate_req to 1 to hand them over)",
               "SERVER");
}

// True when a comma-separated header value names aToken (in any case).
bool NamesToken(std::string_view aValue, std::string_view aToken) {
  while (!aValue.empty()) {
    const std::size_t comma = aValue.find(',');
    std::string_view token = aValue.substr(0, comma);
    while (!token.empty() && (token.front() == ' ' || token.front() == '\t')) token.remove_prefix(1);
    while (!token.empty() && (token.back() == ' ' || token.back() == '\t')) token.remove_suffix(1);
    if (token.size() == aToken.size() && std::equal(token.begin(), token.end(), aToken.begin(), [](char a, char b) {
          return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
        })) {
      return true;
    }
    if (comma == std::string_view::npos) break;
    aValue.remove_prefix(comma + 1);
  }
  return false;
}

// Gives the TLS context aContext the certificate of the PEM text aPem and the chain that follows it
// there, as SSL_CTX_use_certificate_chain_file does with a file; whether it could.
bool UseCertificateChain(SSL_CTX* aContext, const std::string& aPem) {
  BIO* text = BIO_new_mem_buf(aPem.data(), static_cast<int>(aPem.size()));
  if (!text) return false;
  X509* certificate = PEM_read_bio_X509_AUX(text, nullptr, nullptr, nullptr);
  bool used =
      certificate && SSL_CTX_use_certificate(aContext, certificate) == 1 && SSL_CTX_clear_chain_certs(aContext) == 1;
  X509_free(certificate);
  while (used) {
    X509* link = PEM_read_bio_X509(text, nullptr, nullptr, nullptr);
    if (!link) {
      // The end of the text is the one failure expected here.
      const unsigned long last = ERR_peek_last_error();
      used = ERR_GET_LIB(last) == ERR_LIB_PEM && ERR_GET_REASON(last) == PEM_R_NO_START_LINE;
      ERR_clear_error();
      break;
    }
    if (SSL_CTX_add0_chain_cert(aContext, link) != 1) {
      X509_free(link);
      used = false;
    }
  }
  BIO_free(text);
  return used;
}

// Gives the TLS context aContext the private key of the PEM text aPem; whether it could.
bool UsePrivateKey(SSL_CTX* aContext, const std::string& aPem) {
  BIO* text = BIO_new_mem_buf(aPem.data(), static_cast<int>(aPem.size()));
  if (!text) return false;
  EVP_PKEY* key = PEM_read_bio_PrivateKey(text, nullptr, nullptr, nullptr);
  const bool used = key && SSL_CTX_use_PrivateKey(aContext, key) == 1;
  EVP_PKEY_free(key);
  BIO_free(text);
  return used;
}

}  // namespace

bool VxRefConnectionStays(const httplib::Request& aReq) {
  if (!tServing) return VxRefClientKeepsAlive(aReq);
  return tServing->Stays();
}

bool VxRefClientKeepsAlive(const httplib::Request& aReq) {
  const std::size_t hosts = aReq.get_header_value_count("Host");
  const std::size_t count = aReq.get_header_value_count("Connection");
  const auto names = [&](std::string_view aToken) {
    for (std::size_t i = 0; i < count; ++i) {
      if (NamesToken(aReq.get_header_value("Connection", i), aToken)) return true;
    }
    return false;
  };
  if (aReq.version == "HTTP/1.1") return hosts == 1 && !names("close");
  return aReq.version == "HTTP/1.0" && hosts <= 1 && names("keep-alive");
}

std::chrono::steady_clock::duration VxRefServedRequestWaitedForWorker() {
  return tServing ? tServingWaited : Clock::duration::zero();
}

bool VxRefSendFileBody(httplib::Response& aRes, int aFd, std::size_t aLength) {
  if (!tServing) return false;
  tServing->Served().FollowWithFile(aFd, aLength);
  aRes.set_header("Content-Length", std::to_string(aLength));
  return true;
}

// ------------------------------------------------------------------------------------------------

struct VxRefHttpFront::State {
  State(const VxRefServerConfig& aConfig, VxRefRequestRouter& aRouter) : mConfig(aConfig), mRouter(aRouter) {}

  bool Listen(std::string& aError);
  bool LoadCertificate(std::string& aError);
  void GateLoop();
  // Ends the gate's wait, so that it looks at the front's state at once.
  void WakeGate();
  // Takes what the listener's queue holds (at most a few hundred connections); true when it may hold more.
  bool Accept();
  // The start of a stop: the connections the system queued for this process are taken, the listener
  // closes (the system gives the port's new connections to the other processes on it from then on), and
  // every waiting connection closes that holds no byte of a request (CloseIfIdle).
  void StopListening();
  // The stop's bound has passed: every connection that the gate holds or that waits for a worker
  // closes, and so does each that a worker hands back from then on. The log says what closed.
  void GiveUp();
  // What the front still waits for before it ends ("" when nothing), as StopWaitsFor says it (under
  // mGateLock).
  std::string WaitsFor();
  // While the front finishes: the waiting connection closes unless a request of it is in hand (a byte
  // of one arrived; what the system holds for it is read first) or its answer is going out.
  void CloseIfIdle(int aFd);
  void Examine(int aFd, bool aPeerDone);
  void Drain(int aFd);
  // Sends more of the answer of a connection the gate holds for it; aBroken: the connection failed.
  void ContinueAnswer(int aFd, bool aBroken);
  // After an answer: the connection waits for the client's next request (or lingers and closes).
  void AwaitNextRequest(Connection& aConnection, bool aClosing);
  void Watch(std::unique_ptr<Connection> aConnection, Clock::time_point aDeadline,
             std::uint32_t aEvents = kWaitForRequest);
  void Rewatch(Connection& aConnection, std::uint32_t aEvents);
  // The chunk in which a file answer is read: small while the server holds many answer bytes.
  std::size_t FileChunk() const { return mHeldAnswers > mConfig.mAnswerBufferMax ? 4096 : kReadChunk; }
  void Unwatch(int aFd);
  void Dispatch(int aFd);
  void Cut(int aFd, std::string_view aAnswer);
  void SetDeadline(Connection& aConnection, Clock::time_point aDeadline);
  // Closes the waiting connection that makes room first (RoomKey) of an address or network, or of
  // anyone when aScope is empty; false when none can.
  bool MakeRoom(const std::string& aScope);
  bool Admit(const std::string& aAddress, const std::string& aNetwork);
  // A trusted proxy's PROXY header at the start of a connection (the gate): Wait for more of it, Go on
  // with the connection's request, or Close it (a malformed header, or no room for the client).
  enum class HeaderStep { Wait, Go, Close };
  HeaderStep TakeProxyHeader(Connection& aConnection);
  // The connection counts for the client a trusted proxy named (the gate; it is classified then):
  // false when the client's address or network has no room for it.
  bool CountForClient(Connection& aConnection, const sockaddr_storage& aClient);
  // The client a trusted proxy names in the request's "X-Forwarded-For" (a worker): the connection
  // counts for it; false when that client holds more connections than its bound.
  bool TakeForwardedClient(Connection& aConnection, const httplib::Request& aReq);
  // Files the connection by what it is doing, for MakeRoom (none while it is being answered).
  void Classify(Connection& aConnection);
  void Unclassify(Connection& aConnection);
  // Bytes of the requests the gate holds that are not whole yet (counted by Classify).
  std::size_t BufferedInGate() const { return mBufferedInGate; }
  void WorkerLoop();
  void Serve(std::unique_ptr<Connection> aConnection, std::vector<char>& aPeek);
  bool NextRequestArrives(Connection& aConnection, std::vector<char>& aPeek);
  void ReturnToGate(std::unique_ptr<Connection> aConnection);
  // The client did not take the whole answer at once: the gate sends the rest at its pace.
  void HandAnswerToGate(std::unique_ptr<Connection> aConnection, bool aClosing);
  bool Handshake(Connection& aConnection);

  const VxRefServerConfig& mConfig;
  VxRefRequestRouter& mRouter;
  SSL_CTX* mTls = nullptr;
  int mListener = -1;
  int mEpoll = -1;
  int mWake = -1;
  int mPort = 0;
  // A stop has begun: the listener is closed, the requests in hand are answered, each connection closes
  // after its answer; the gate ends once no connection is left, or closes what is left at mGiveUpAt
  // (mGivenUp) and ends once the workers are done with theirs. mGiveUpAt is set before mFinishing.
  std::atomic<bool> mFinishing{false};
  Clock::time_point mGiveUpAt = Clock::time_point::max();
  std::atomic<bool> mGivenUp{false};
  std::atomic<bool> mStopping{false};        // the end: the workers end
  VxRefNetworks mTrustedProxies;             // peers whose word on the client's address counts
  AddressBook mBook;                         // connections open (gate and workers); outlives every connection
  std::atomic<std::size_t> mHeldAnswers{0};  // answer bytes that wait for their clients; outlives them
  std::thread mGate;
  std::vector<std::thread> mWorkers;  // started under mGateLock (and before the gate)

  // The waiting connections and their deadlines: the gate's, and the workers' when they hand a
  // connection back (then under mGateLock, which the gate holds while it works).
  std::mutex mGateLock;
  std::unordered_map<int, std::unique_ptr<Connection>> mWaiting;
  std::set<std::pair<Clock::time_point, int>> mDeadlines;
  // The waiting connections that may make room, in the order they do: of everyone, and by address and
  // by network.
  std::set<RoomKey> mRoomOrder;
  std::unordered_map<std::string, std::set<RoomKey>> mRoomOrderOf;
  int mMaxOpen = 0;  // connections open at once (the setting, unless the limit of open files is lower)
  std::size_t mBufferedInGate = 0;
  // The gate thread's own.
  std::vector<char> mPeek = std::vector<char>(kReadChunk);
  Clock::time_point mAcceptResumes;
  bool mAcceptPaused = false;
  std::size_t mCutCount = 0;
  std::size_t mMadeRoom = 0;        // waiting connections closed to make room
  std::size_t mSlowReadersCut = 0;  // connections whose client did not take the answer in time
  std::size_t mBusyRefused = 0;     // requests refused while the gate held too many bytes
  std::uint32_t mLastSerial = 0;    // of the connection accepted last
  Clock::time_point mCutLogged;

  // Connections with a whole request, for the workers.
  std::mutex mJobLock;
  std::condition_variable mJobReady;
  std::deque<std::unique_ptr<Connection>> mJobs;
  std::size_t mIdleWorkers = 0;  // workers waiting for a job
  // Readable while jobs wait and no worker is idle (mJobsWaiting): it ends the follow-up waits.
  int mJobWake = -1;
  bool mJobsWaiting = false;
};

bool VxRefHttpFront::State::LoadCertificate(std::string& aError) {
  if (mConfig.mCertFile.empty() && mConfig.mKeyFile.empty()) return true;
  if (mConfig.mCertFile.empty() || mConfig.mKeyFile.empty()) {
    aError = "HTTPS needs both a certificate and a key file";
    return false;
  }
  // Both by the rule for the files read (VxRefReadFolders.h): a link or another user's file there would
  // give the server another certificate or key than its owner's.
  std::string certificate;
  std::string key;
  if (!VxRefReadWholeReadFile(mConfig.mCertFile, "the HTTPS certificate", certificate, aError) ||
      !VxRefReadWholeReadFile(mConfig.mKeyFile, "the HTTPS key", key, aError)) {
    return false;
  }
  mTls = SSL_CTX_new(TLS_server_method());
  const bool used = mTls && SSL_CTX_set_min_proto_version(mTls, TLS1_2_VERSION) == 1 &&
                    UseCertificateChain(mTls, certificate) && UsePrivateKey(mTls, key) &&
                    SSL_CTX_check_private_key(mTls) == 1;
  OPENSSL_cleanse(key.data(), key.size());
  if (!used) {
    ERR_clear_error();
    aError = "the HTTPS certificate or key cannot be read";
    return false;
  }
  SSL_CTX_set_options(mTls, SSL_OP_NO_COMPRESSION | SSL_OP_NO_RENEGOTIATION);
  SSL_CTX_set_mode(mTls, SSL_MODE_ENABLE_PARTIAL_WRITE | SSL_MODE_ACCEPT_MOVING_WRITE_BUFFER);
  return true;
}

bool VxRefHttpFront::State::Listen(std::string& aError) {
  std::string where = mConfig.mListen;
  if (where.find(':') != std::string::npos) where = "[" + where + "]";
  where += ":" + std::to_string(mConfig.mPort);
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_flags = AI_PASSIVE | AI_NUMERICSERV;
  addrinfo* found = nullptr;
  const std::string port = std::to_string(mConfig.mPort);
  if (const int rc = ::getaddrinfo(mConfig.mListen.c_str(), port.c_str(), &hints, &found); rc != 0 || !found) {
    aError = "cannot listen on " + where + ": the address cannot be resolved (" + ::gai_strerror(rc) + ")";
    return false;
  }
  const std::unique_ptr<addrinfo, decltype(&::freeaddrinfo)> addresses(found, &::freeaddrinfo);
  const int fd = ::socket(found->ai_family, found->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, found->ai_protocol);
  if (fd < 0) {
    aError = ListenFailure(where, errno);
    return false;
  }
  // One server per port unless several processes share it (SO_REUSEPORT: the system spreads the new
  // connections over them; each must have asked for it, as the same user).
  const int yes = 1;
  ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  if (mConfig.mReusePort && ::setsockopt(fd, SOL_SOCKET, SO_REUSEPORT, &yes, sizeof yes) != 0) {
    aError = ListenFailure(where, errno);
    ::close(fd);
    return false;
  }
  if (::bind(fd, found->ai_addr, found->ai_addrlen) != 0 || ::listen(fd, std::max(1, mConfig.mListenBacklog)) != 0) {
    aError = ListenFailure(where, errno);
    ::close(fd);
    return false;
  }
  sockaddr_storage bound{};
  socklen_t length = sizeof bound;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&bound), &length);
  mPort = bound.ss_family == AF_INET6 ? ntohs(reinterpret_cast<sockaddr_in6&>(bound).sin6_port)
                                      : ntohs(reinterpret_cast<sockaddr_in&>(bound).sin_port);
  mListener = fd;
  if (mConfig.mReusePort) WarnOfQueueResets(mPort);
  return true;
}

// ---- The gate ----

void VxRefHttpFront::State::GateLoop() {
  // Deadlines of connections that workers hand back are met within this.
  constexpr std::int64_t kLongestSleep = 500;
  epoll_event events[64];
  while (!mStopping) {
    std::int64_t timeout = kLongestSleep;
    {
      std::lock_guard lock(mGateLock);
      const Clock::time_point now = Clock::now();
      if (mFinishing) {
        if (mListener >= 0) StopListening();
        if (!mGivenUp && now >= mGiveUpAt) GiveUp();
        if (mBook.Total() == 0) return;  // every request in hand is answered, every connection closed
        if (!mGivenUp) {
          timeout =
              std::min<std::int64_t>(timeout, std::chrono::duration_cast<milliseconds>(mGiveUpAt - now).count() + 1);
        }
      }
      if (!mDeadlines.empty()) {
        timeout = std::min<std::int64_t>(
            timeout, std::chrono::duration_cast<milliseconds>(mDeadlines.begin()->first - now).count() + 1);
      }
      if (mAcceptPaused)
        timeout =
            std::min<std::int64_t>(timeout, std::chrono::duration_cast<milliseconds>(mAcceptResumes - now).count() + 1);
    }
    const int n = ::epoll_wait(mEpoll, events, 64, static_cast<int>(std::max<std::int64_t>(0, timeout)));
    if (n < 0 && errno != EINTR) {
      LogError(std::string("The connection gate failed: ") + std::strerror(errno), 40917263, "SERVER");
      std::this_thread::sleep_for(kAcceptPause);
    }
    std::lock_guard lock(mGateLock);
    for (int i = 0; i < n; ++i) {
      const int fd = EventFd(events[i].data.u64);
      const std::uint32_t serial = EventSerial(events[i].data.u64);
      if (serial == 0 && fd == mListener) {
        Accept();
      } else if (serial == 0 && fd == mWake) {
        std::uint64_t count = 0;
        [[maybe_unused]] const ssize_t got = ::read(mWake, &count, sizeof count);
      } else if (const auto it = mWaiting.find(fd); it == mWaiting.end() || it->second->mSerial != serial) {
        // The connection left the gate, or closed and its descriptor is another's now.
      } else if (it->second->mAnswering) {
        ContinueAnswer(fd, (events[i].events & (EPOLLHUP | EPOLLERR)) != 0);
      } else {
        Examine(fd, (events[i].events & (EPOLLRDHUP | EPOLLHUP | EPOLLERR)) != 0);
      }
    }
    const Clock::time_point after = Clock::now();
    if (mAcceptPaused && mListener >= 0 && after >= mAcceptResumes) {
      epoll_event listen{};
      listen.events = EPOLLIN;
      listen.data.u64 = EventTag(mListener, 0);
      ::epoll_ctl(mEpoll, EPOLL_CTL_MOD, mListener, &listen);
      mAcceptPaused = false;
    }
    while (!mDeadlines.empty() && mDeadlines.begin()->first <= after) {
      const int fd = mDeadlines.begin()->second;
      Connection& connection = *mWaiting.at(fd);
      if (connection.mAnswering && AnswerMayGoOn(connection, mConfig)) {
        SetDeadline(connection, AnswerDeadline(connection, mConfig));
        continue;
      }
      // A connection that began a request gets an answer; an idle or encrypted one is just closed, and
      // so is one whose client did not take its answer in time.
      if (connection.mAnswering) {
        ++mSlowReadersCut;
      } else if (!connection.mIdle && !connection.mDraining) {
        ++mCutCount;
      }
      const bool answer = connection.mSeenByte && !connection.mSsl && !connection.mDraining && !connection.mAnswering;
      Cut(fd, answer ? std::string_view(kTimeoutAnswer) : std::string_view());
    }
    if ((mCutCount > 0 || mMadeRoom > 0 || mBusyRefused > 0 || mSlowReadersCut > 0) &&
        after - mCutLogged >= kCutLogInterval) {
      if (mCutCount > 0) {
        print_("Closed " + std::to_string(mCutCount) + " connections that did not send a whole request in time",
               "SERVER");
      }
      if (mSlowReadersCut > 0) {
        print_("Closed " + std::to_string(mSlowReadersCut) + " connections that did not take their answer in time",
               "SERVER");
      }
      if (mMadeRoom > 0) {
        print_("Closed " + std::to_string(mMadeRoom) +
                   " idle connections or connections whose request was slow to come, to make room for others",
               "SERVER");
      }
      if (mBusyRefused > 0) {
        print_("Refused " + std::to_string(mBusyRefused) +
                   " requests while too many bytes of others were still coming (503)",
               "SERVER");
      }
      mCutCount = 0;
      mSlowReadersCut = 0;
      mMadeRoom = 0;
      mBusyRefused = 0;
      mCutLogged = after;
    }
  }
}

void VxRefHttpFront::State::WakeGate() {
  if (mWake < 0) return;
  const std::uint64_t one = 1;
  [[maybe_unused]] const ssize_t put = ::write(mWake, &one, sizeof one);
}

bool VxRefHttpFront::State::Accept() {
  for (int i = 0; i < 256; ++i) {
    sockaddr_storage peer{};
    socklen_t peerLength = sizeof peer;
    const int fd = ::accept4(mListener, reinterpret_cast<sockaddr*>(&peer), &peerLength, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (fd < 0) {
      if (errno == EINTR || errno == ECONNABORTED || errno == EPROTO) continue;
      if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM) {
        // Out of descriptors: leave the rest in the backlog for a moment instead of spinning.
        epoll_event none{};
        none.data.u64 = EventTag(mListener, 0);
        ::epoll_ctl(mEpoll, EPOLL_CTL_MOD, mListener, &none);
        mAcceptPaused = true;
        mAcceptResumes = Clock::now() + kAcceptPause;
      }
      return false;
    }
    std::string address = AddressOf(peer);
    std::string network = NetworkOf(peer);
    // A trusted proxy brings many clients: its connections count for the clients it names (below),
    // and only the bound of all connections applies to them before.
    const bool fromProxy = mTrustedProxies.Contains(peer);
    bool admitted = true;
    if (fromProxy) {
      while (admitted && mBook.Total() >= mMaxOpen) admitted = MakeRoom({});
    } else {
      admitted = Admit(address, network);
    }
    if (!admitted) {
      ::close(fd);
      continue;
    }
    const int yes = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
    auto connection = std::make_unique<Connection>(fd, mBook, std::move(address), std::move(network), mHeldAnswers);
    if (++mLastSerial == 0) mLastSerial = 1;
    connection->mSerial = mLastSerial;
    connection->mFromProxy = connection->mProxyHeaderDue = fromProxy;
    connection->mPeer = peer;
    if (mTls) {
      connection->mSsl = SSL_new(mTls);
      if (!connection->mSsl || SSL_set_fd(connection->mSsl, fd) != 1) continue;
    }
    Watch(std::move(connection), Clock::now() + mConfig.mHeadDeadline);
  }
  return true;
}

void VxRefHttpFront::State::StopListening() {
  // What the system queued for this process is taken and served like any connection (unless the
  // process is out of descriptors): only a connection that comes between the last accept and the close
  // is reset (or handed to another process of the port, with net.ipv4.tcp_migrate_req).
  while (!mAcceptPaused && Accept()) {
  }
  ::epoll_ctl(mEpoll, EPOLL_CTL_DEL, mListener, nullptr);
  ::close(mListener);
  mListener = -1;
  mAcceptPaused = false;
  std::vector<int> waiting;
  waiting.reserve(mWaiting.size());
  for (const auto& entry : mWaiting) waiting.push_back(entry.first);
  for (const int fd : waiting) CloseIfIdle(fd);
}

void VxRefHttpFront::State::GiveUp() {
  mGivenUp = true;
  if (const std::string cut = WaitsFor(); !cut.empty()) {
    print_red("The stop reached its bound with what the connection gate still waited for (" + cut +
                  "): the connections that it holds close",
              "SERVER");
  }
  std::vector<int> waiting;
  waiting.reserve(mWaiting.size());
  for (const auto& entry : mWaiting) waiting.push_back(entry.first);
  for (const int fd : waiting) Cut(fd, {});
  std::deque<std::unique_ptr<Connection>> queued;
  {
    std::lock_guard lock(mJobLock);
    queued.swap(mJobs);
  }
  queued.clear();  // closes them
}

void VxRefHttpFront::State::CloseIfIdle(int aFd) {
  const auto idle = [&] {
    const auto it = mWaiting.find(aFd);
    if (it == mWaiting.end()) return false;
    const Connection& connection = *it->second;
    return !connection.mAnswering && !connection.mDraining && !connection.mSeenByte && !connection.HasInput();
  };
  if (!idle()) return;
  Examine(aFd, false);
  if (idle()) Cut(aFd, {});
}

// Room for a new connection of aAddress in aNetwork. An address holds at most
// mMaxConnectionsPerAddress and a network mMaxConnectionsPerNetwork; the last mConnectionReserve places
// of the connections open at once are kept for addresses that hold none yet (a connection that a worker
// holds between two of its requests does not count there: AddressBook::BetweenRequests). Where a bound
// is reached, a waiting connection of that address, network or anyone makes room (MakeRoom); when none
// can, the new one is refused.
bool VxRefHttpFront::State::Admit(const std::string& aAddress, const std::string& aNetwork) {
  const int reserve = std::clamp(mConfig.mConnectionReserve, 0, mMaxOpen / 4);
  const int held = mBook.Count(aAddress);
  // A connection that a worker holds between two requests counts for the reserve as one the client has
  // let go: a client that closes its connection and opens another at once gets its place, even when
  // the worker has not seen the close yet.
  const int kept = held - mBook.BetweenRequests(aAddress);
  if (held >= std::max(1, mConfig.mMaxConnectionsPerAddress) || (kept > 0 && mBook.Total() >= mMaxOpen - reserve)) {
    if (!MakeRoom(aAddress)) return false;
  }
  if (mBook.Count(aNetwork) >= std::max(1, mConfig.mMaxConnectionsPerNetwork) && !MakeRoom(aNetwork)) return false;
  while (mBook.Total() >= mMaxOpen) {
    if (!MakeRoom({})) return false;
  }
  return true;
}

bool VxRefHttpFront::State::MakeRoom(const std::string& aScope) {
  const std::set<RoomKey>* order = &mRoomOrder;
  if (!aScope.empty()) {
    const auto it = mRoomOrderOf.find(aScope);
    if (it == mRoomOrderOf.end()) return false;
    order = &it->second;
  }
  if (order->empty()) return false;
  const auto [room, since, fd] = *order->begin();
  if (room != Room::Closing) ++mMadeRoom;
  Cut(fd, {});
  return true;
}

VxRefHttpFront::State::HeaderStep VxRefHttpFront::State::TakeProxyHeader(Connection& aConnection) {
  unsigned char bytes[VX_REF_PROXY_HEADER_MAX];
  const ssize_t n = ::recv(aConnection.mFd, bytes, sizeof bytes, MSG_PEEK | MSG_DONTWAIT);
  if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) return HeaderStep::Wait;
  if (n <= 0) return HeaderStep::Close;
  const VxRefProxyHeaderRead read = VxRefReadProxyHeader({bytes, static_cast<std::size_t>(n)});
  switch (read.mKind) {
    case VxRefProxyHeader::Incomplete:
      return HeaderStep::Wait;  // the head deadline runs from the accept
    case VxRefProxyHeader::Absent:
      aConnection.mProxyHeaderDue = false;
      return HeaderStep::Go;
    case VxRefProxyHeader::Malformed:
      return HeaderStep::Close;
    case VxRefProxyHeader::Local:
    case VxRefProxyHeader::Client:
      break;
  }
  // The header is taken off the connection; what follows is the request (or the TLS handshake).
  if (::recv(aConnection.mFd, bytes, read.mLength, MSG_DONTWAIT) != static_cast<ssize_t>(read.mLength)) {
    return HeaderStep::Close;
  }
  aConnection.mProxyHeaderDue = false;
  if (read.mKind == VxRefProxyHeader::Local) return HeaderStep::Go;
  aConnection.mClientFromHeader = true;
  return CountForClient(aConnection, read.mClient) ? HeaderStep::Go : HeaderStep::Close;
}

bool VxRefHttpFront::State::CountForClient(Connection& aConnection, const sockaddr_storage& aClient) {
  Unclassify(aConnection);
  aConnection.CountFor(AddressOf(aClient), NetworkOf(aClient));
  // The connection is counted already: beyond the bounds, a waiting one of the client makes room.
  if (mBook.Count(aConnection.mAddress) > std::max(1, mConfig.mMaxConnectionsPerAddress) &&
      !MakeRoom(aConnection.mAddress)) {
    return false;
  }
  if (mBook.Count(aConnection.mNetwork) > std::max(1, mConfig.mMaxConnectionsPerNetwork) &&
      !MakeRoom(aConnection.mNetwork)) {
    return false;
  }
  Classify(aConnection);
  return true;
}

bool VxRefHttpFront::State::TakeForwardedClient(Connection& aConnection, const httplib::Request& aReq) {
  std::vector<std::string> values;
  const std::size_t count = aReq.get_header_value_count("X-Forwarded-For");
  for (std::size_t i = 0; i < count; ++i) values.push_back(aReq.get_header_value("X-Forwarded-For", i));
  // A request that names no client is the proxy's own.
  const sockaddr_storage client = VxRefForwardedClient(values, mTrustedProxies).value_or(aConnection.mPeer);
  std::string address = AddressOf(client);
  if (address != aConnection.mAddress) aConnection.CountFor(std::move(address), NetworkOf(client));
  return mBook.Count(aConnection.mAddress) <= std::max(1, mConfig.mMaxConnectionsPerAddress) &&
         mBook.Count(aConnection.mNetwork) <= std::max(1, mConfig.mMaxConnectionsPerNetwork);
}

void VxRefHttpFront::State::Classify(Connection& aConnection) {
  Unclassify(aConnection);
  aConnection.mCountedInGate = aConnection.mInput.size() - aConnection.mInputAt;
  mBufferedInGate += aConnection.mCountedInGate;
  if (aConnection.mAnswering) return;
  RoomKey key;
  if (aConnection.mDraining) {
    key = {Room::Closing, aConnection.mIdleSince, aConnection.mFd};
  } else if (!aConnection.mSeenByte && !aConnection.HasInput() && aConnection.mServed > 0) {
    // Between requests. A new connection that sent nothing yet counts as a head due from its accept:
    // its request may be on its way.
    key = {Room::Idle, aConnection.mIdleSince, aConnection.mFd};
  } else {
    key = {aConnection.mBodyComing ? Room::BodyComing : Room::HeadComing, aConnection.mRequestStart, aConnection.mFd};
  }
  aConnection.mRoomKey = key;
  mRoomOrder.insert(key);
  mRoomOrderOf[aConnection.mAddress].insert(key);
  mRoomOrderOf[aConnection.mNetwork].insert(key);
}

void VxRefHttpFront::State::Unclassify(Connection& aConnection) {
  mBufferedInGate -= aConnection.mCountedInGate;
  aConnection.mCountedInGate = 0;
  if (!aConnection.mRoomKey) return;
  const RoomKey key = *aConnection.mRoomKey;
  aConnection.mRoomKey.reset();
  mRoomOrder.erase(key);
  for (const std::string* scope : {&aConnection.mAddress, &aConnection.mNetwork}) {
    const auto it = mRoomOrderOf.find(*scope);
    if (it == mRoomOrderOf.end()) continue;
    it->second.erase(key);
    if (it->second.empty()) mRoomOrderOf.erase(it);
  }
}

void VxRefHttpFront::State::Watch(std::unique_ptr<Connection> aConnection, Clock::time_point aDeadline,
                                  std::uint32_t aEvents) {
  const int fd = aConnection->mFd;
  aConnection->mDeadline = aDeadline;
  epoll_event watch{};
  watch.events = aEvents;
  watch.data.u64 = EventTag(fd, aConnection->mSerial);
  if (::epoll_ctl(mEpoll, EPOLL_CTL_ADD, fd, &watch) != 0) return;  // the connection closes with aConnection
  mDeadlines.insert({aDeadline, fd});
  Connection& connection = *aConnection;
  mWaiting.emplace(fd, std::move(aConnection));
  Classify(connection);
}

void VxRefHttpFront::State::Rewatch(Connection& aConnection, std::uint32_t aEvents) {
  epoll_event watch{};
  watch.events = aEvents;
  watch.data.u64 = EventTag(aConnection.mFd, aConnection.mSerial);
  ::epoll_ctl(mEpoll, EPOLL_CTL_MOD, aConnection.mFd, &watch);
}

void VxRefHttpFront::State::Unwatch(int aFd) {
  const auto it = mWaiting.find(aFd);
  ::epoll_ctl(mEpoll, EPOLL_CTL_DEL, aFd, nullptr);
  mDeadlines.erase({it->second->mDeadline, aFd});
  Unclassify(*it->second);
}

void VxRefHttpFront::State::Cut(int aFd, std::string_view aAnswer) {
  if (aAnswer.empty()) {
    Unwatch(aFd);
    mWaiting.erase(aFd);
    return;
  }
  // The answer goes out at once; the connection then lingers for what the client still sends.
  Connection& connection = *mWaiting.at(aFd);
  ::send(aFd, aAnswer.data(), aAnswer.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
  connection.EndSending();
  Classify(connection);
  SetDeadline(connection, Clock::now() + kLingerTime);
  Drain(aFd);
}

void VxRefHttpFront::State::SetDeadline(Connection& aConnection, Clock::time_point aDeadline) {
  mDeadlines.erase({aConnection.mDeadline, aConnection.mFd});
  aConnection.mDeadline = aDeadline;
  mDeadlines.insert({aDeadline, aConnection.mFd});
}

void VxRefHttpFront::State::Dispatch(int aFd) {
  Unwatch(aFd);
  auto node = mWaiting.extract(aFd);
  bool everyWorkerBusy = false;
  {
    std::lock_guard lock(mJobLock);
    node.mapped()->mQueued = Clock::now();
    mJobs.push_back(std::move(node.mapped()));
    everyWorkerBusy = mJobs.size() > mIdleWorkers;
    // Workers that wait for their client's next request give their connection back to take it.
    if (everyWorkerBusy && !mJobsWaiting) {
      mJobsWaiting = true;
      const std::uint64_t one = 1;
      [[maybe_unused]] const ssize_t put = ::write(mJobWake, &one, sizeof one);
    }
  }
  mJobReady.notify_one();
  if (everyWorkerBusy && !mStopping && static_cast<int>(mWorkers.size()) < std::max(1, mConfig.mThreads)) {
    mWorkers.emplace_back([this] { WorkerLoop(); });
  }
}

void VxRefHttpFront::State::Examine(int aFd, bool aPeerDone) {
  const auto it = mWaiting.find(aFd);
  if (it == mWaiting.end()) return;
  Connection& connection = *it->second;
  if (connection.mDraining) {
    Drain(aFd);
    return;
  }
  if (connection.mProxyHeaderDue) {
    switch (TakeProxyHeader(connection)) {
      case HeaderStep::Wait:
        return;
      case HeaderStep::Close:
        Cut(aFd, {});
        return;
      case HeaderStep::Go:
        break;
    }
  }
  const Clock::time_point now = Clock::now();
  if (connection.mSsl) {
    // The gate cannot read encrypted bytes: the first one hands the connection to a worker, which
    // keeps the head deadline from now on.
    const ssize_t n = ::recv(aFd, mPeek.data(), 1, MSG_PEEK | MSG_DONTWAIT);
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) return;
    if (n <= 0) {
      Cut(aFd, {});
      return;
    }
    if (connection.mIdle) connection.mRequestStart = now;
    connection.mIdle = false;
    connection.mSeenByte = true;
    SetDeadline(connection, connection.mRequestStart + mConfig.mHeadDeadline);
    Dispatch(aFd);
    return;
  }
  // Plain connections: the gate reads what arrived, so that a request, its body included, is whole
  // before a worker takes it; a client that sends slowly holds no worker.
  bool ended = false;
  std::size_t got = 0;
  for (;;) {
    if (connection.mInputAt > 0) {
      connection.mInput.erase(0, connection.mInputAt);
      connection.mInputAt = 0;
    }
    const ssize_t n = ::recv(aFd, mPeek.data(), mPeek.size(), MSG_DONTWAIT);
    if (n > 0) connection.mInput.append(mPeek.data(), static_cast<std::size_t>(n));
    if (n > 0) {
      got += static_cast<std::size_t>(n);
      // Once the request is whole (or refused), the rest stays with the system for the worker.
      const ArrivalState state = ArrivalOf(connection.mInput, mConfig);
      if (state.mArrival != Arrival::Partial) break;
      // A body that is coming gets its room at once (no doubling of the buffer as it grows).
      if (state.mRequestSize > connection.mInput.capacity()) connection.mInput.reserve(state.mRequestSize + kReadChunk);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
    ended = true;  // the client closed its side, or the connection failed
    break;
  }
  if (got > 0) {
    if (connection.mIdle) connection.mRequestStart = now;  // the first byte of the next request
    connection.mIdle = false;
    connection.mSeenByte = true;
    connection.mLastArrival = now;
  }
  if (!connection.HasInput()) {
    if (ended || aPeerDone) Cut(aFd, {});
    return;
  }
  const ArrivalState arrival = ArrivalOf(connection.mInput, mConfig);
  switch (arrival.mArrival) {
    case Arrival::HeadTooLarge:
      Cut(aFd, kHeadTooLargeAnswer);
      return;
    case Arrival::LengthRequired:
      Cut(aFd, kLengthRequiredAnswer);
      return;
    case Arrival::Whole:
      Dispatch(aFd);
      return;
    case Arrival::Partial:
      // A client that stopped sending before its request was whole will never complete it.
      if (ended) {
        Cut(aFd, {});
        return;
      }
      Classify(connection);  // counts its bytes
      if (got > 0 && BufferedInGate() > mConfig.mGateBufferMax) {
        ++mBusyRefused;
        Cut(aFd, kBusyAnswer);
        return;
      }
      // The head is due one head deadline after its first byte; each byte of the body that arrived
      // adds its time at the lowest rate, and no pause may last longer than the pause limit.
      if (got > 0) {
        SetDeadline(connection, std::min(connection.mRequestStart + mConfig.mHeadDeadline +
                                             TransferTime(arrival.mBodyBytes, mConfig),
                                         connection.mLastArrival + mConfig.mPauseTimeout));
      }
      connection.mBodyComing = arrival.mRequestSize > 0;
      Classify(connection);
      return;
  }
}

void VxRefHttpFront::State::Drain(int aFd) {
  Connection& connection = *mWaiting.at(aFd);
  for (;;) {
    const ssize_t n = ::recv(aFd, mPeek.data(), mPeek.size(), MSG_DONTWAIT);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
    if (n <= 0 || (connection.mDrained += static_cast<std::size_t>(n)) > kLingerBytes) break;
  }
  Cut(aFd, {});
}

// ---- The workers ----

void VxRefHttpFront::State::ReturnToGate(std::unique_ptr<Connection> aConnection) {
  std::lock_guard lock(mGateLock);
  if (mStopping || mGivenUp) return;  // the connection closes
  Connection& connection = *aConnection;
  const int fd = connection.mFd;
  Watch(std::move(aConnection), Clock::now() + mConfig.mIdleTimeout);
  if (mWaiting.count(fd)) AwaitNextRequest(connection, connection.mDraining);
}

void VxRefHttpFront::State::HandAnswerToGate(std::unique_ptr<Connection> aConnection, bool aClosing) {
  std::lock_guard lock(mGateLock);
  if (mStopping || mGivenUp) return;  // the connection closes
  Connection& connection = *aConnection;
  connection.mAnswering = true;
  connection.mCloseAfterAnswer = aClosing;
  connection.mIdle = false;
  Watch(std::move(aConnection), AnswerDeadline(connection, mConfig), kWaitForReader);
}

void VxRefHttpFront::State::ContinueAnswer(int aFd, bool aBroken) {
  Connection& connection = *mWaiting.at(aFd);
  const Sent sent = aBroken ? Sent::Broken : connection.SendWhatFits(FileChunk());
  if (sent == Sent::Broken) {
    Cut(aFd, {});
    return;
  }
  if (sent == Sent::Blocked) {
    SetDeadline(connection, AnswerDeadline(connection, mConfig));
    return;
  }
  connection.mAnswering = false;
  if (connection.mCloseAfterAnswer && connection.mSsl) {
    Cut(aFd, {});
    return;
  }
  Rewatch(connection, kWaitForRequest);
  if (connection.mCloseAfterAnswer) connection.EndSending();
  AwaitNextRequest(connection, connection.mCloseAfterAnswer);
  // What the client sent meanwhile stayed with the system: it is read now.
  if (mWaiting.count(aFd) && !connection.mDraining && !connection.HasInput()) Examine(aFd, false);
}

void VxRefHttpFront::State::AwaitNextRequest(Connection& aConnection, bool aClosing) {
  const int fd = aConnection.mFd;
  // A stopping front answers at most the request in hand on each connection: a request that the client
  // sends after that answer is not served, the connection closes (the client sends it again elsewhere).
  if (!aClosing && mFinishing) {
    if (aConnection.mSsl) {
      Cut(fd, {});
      return;
    }
    aConnection.EndSending();
    aClosing = true;
  }
  const Clock::time_point now = Clock::now();
  const bool pending = !aClosing && aConnection.HasInput();
  if (!aConnection.HasInput()) {
    // An idle connection keeps no buffer.
    std::string().swap(aConnection.mInput);
    aConnection.mInputAt = 0;
  }
  aConnection.mIdle = !aClosing;
  aConnection.mSeenByte = false;
  aConnection.mBodyComing = false;
  aConnection.mIdleSince = now;
  SetDeadline(aConnection, now + (aClosing ? kLingerTime : mConfig.mIdleTimeout));
  Classify(aConnection);
  if (aClosing) {
    Drain(fd);
    return;
  }
  // The start of the next request came with the last one: the gate waits for the rest.
  if (pending) {
    aConnection.mIdle = false;
    aConnection.mSeenByte = true;
    aConnection.mRequestStart = aConnection.mLastArrival = now;
    SetDeadline(aConnection, now + mConfig.mHeadDeadline);
    Examine(fd, false);
  }
}

void VxRefHttpFront::State::WorkerLoop() {
  std::vector<char> peek(kHeadMax + kReadChunk);
  for (;;) {
    std::unique_ptr<Connection> connection;
    {
      std::unique_lock lock(mJobLock);
      ++mIdleWorkers;
      mJobReady.wait(lock, [this] { return mStopping || !mJobs.empty(); });
      --mIdleWorkers;
      if (mStopping) return;
      connection = std::move(mJobs.front());
      mJobs.pop_front();
      if (mJobs.empty() && mJobsWaiting) {
        mJobsWaiting = false;
        std::uint64_t count = 0;
        [[maybe_unused]] const ssize_t got = ::read(mJobWake, &count, sizeof count);
      }
    }
    Serve(std::move(connection), peek);
    // While the front finishes, the gate ends once the last connection has closed.
    if (mFinishing) WakeGate();
  }
}

bool VxRefHttpFront::State::Handshake(Connection& aConnection) {
  for (;;) {
    ERR_clear_error();
    const int rc = SSL_accept(aConnection.mSsl);
    if (rc == 1) {
      aConnection.mHandshaken = true;
      return true;
    }
    const int error = SSL_get_error(aConnection.mSsl, rc);
    if (error != SSL_ERROR_WANT_READ && error != SSL_ERROR_WANT_WRITE) return false;
    if (!WaitFor(aConnection.mFd, error == SSL_ERROR_WANT_READ ? POLLIN : POLLOUT, aConnection.mDeadline)) return false;
  }
}

bool VxRefHttpFront::State::NextRequestArrives(Connection& aConnection, std::vector<char>& aPeek) {
  if (aConnection.HasInput()) {
    // Sent with the last one (pipelining): served at once when it is whole, else the gate waits for it.
    if (aConnection.mSsl) return true;
    const std::string_view buffered = std::string_view(aConnection.mInput).substr(aConnection.mInputAt);
    return ArrivalOf(buffered, mConfig).mArrival == Arrival::Whole;
  }
  {
    // Other clients' requests come first.
    std::lock_guard lock(mJobLock);
    if (!mJobs.empty()) return false;
  }
  // The wait ends early when a request of another client waits for a worker.
  pollfd ready[2] = {{aConnection.mFd, POLLIN, 0}, {mJobWake, POLLIN, 0}};
  const auto until = Clock::now() + kFollowUpWait;
  for (;;) {
    const auto left = std::chrono::duration_cast<milliseconds>(until - Clock::now()).count();
    if (left <= 0) return false;
    const int n = ::poll(ready, 2, static_cast<int>(left));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0 || (ready[1].revents & POLLIN)) return false;
    break;
  }
  if (aConnection.mSsl) return true;
  const ssize_t n = ::recv(aConnection.mFd, aPeek.data(), aPeek.size(), MSG_PEEK | MSG_DONTWAIT);
  return n > 0 &&
         ArrivalOf(std::string_view(aPeek.data(), static_cast<std::size_t>(n)), mConfig).mArrival == Arrival::Whole;
}

void VxRefHttpFront::State::Serve(std::unique_ptr<Connection> aConnection, std::vector<char>& aPeek) {
  Connection& connection = *aConnection;
  // A request that waited in the queue of the workers: the wait counts in the bound of its writes.
  Clock::duration waited = Clock::now() - connection.mQueued;
  // From an answer until the connection is back in the gate, closed, or its next request is served.
  std::optional<BetweenRequestsInWorker> between;
  bool answered = !connection.mSsl || connection.mHandshaken || Handshake(connection);
  while (answered) {
    between.reset();
    ConnectionStream stream(connection, mConfig, mFinishing);
    const bool last = mFinishing || connection.mServed + 1 >= VX_REF_REQUESTS_PER_CONNECTION;
    bool closed = false;
    tServing = &stream;
    tServingWaited = std::exchange(waited, Clock::duration::zero());
    answered = mRouter.ServeOne(stream, last, closed, [&](httplib::Request& aReq) {
      // A client beyond its bound is answered, and its connection closes after the answer.
      if (connection.mFromProxy && !connection.mClientFromHeader && !TakeForwardedClient(connection, aReq)) {
        aReq.headers.emplace("Connection", "close");
      }
      stream.HeadRead(aReq);
    });
    closed = !stream.KeepsAlive();  // the library knows the names of "Connection" in one spelling only
    tServing = nullptr;
    ++connection.mServed;
    if (!answered) break;
    between.emplace(mBook, connection.mAddress);
    const bool closing = closed || last || stream.Unfinished() || mFinishing;
    if (connection.HasOutput()) {
      // What the socket does not take at once, the gate sends at the client's pace.
      const Sent sent = connection.SendWhatFits(FileChunk());
      if (sent == Sent::Broken || (sent == Sent::Blocked && (mStopping || mGivenUp))) break;
      if (sent == Sent::Blocked) {
        HandAnswerToGate(std::move(aConnection), closing);
        return;
      }
    }
    if (closing) {
      // The answer was the last one; a plain connection lingers in the gate for what the client still
      // sends (an encrypted one cannot be read there and just closes).
      if (connection.mSsl || mStopping) break;
      connection.EndSending();
      ReturnToGate(std::move(aConnection));
      return;
    }
    if (mConfig.mAfterAnswerSent) mConfig.mAfterAnswerSent(connection.mAddress);
    // (A request that arrives once the front is stopping is not served: the gate closes the connection.)
    if (NextRequestArrives(connection, aPeek) && !mFinishing) {
      connection.mDeadline = Clock::now() + mConfig.mHeadDeadline;
      continue;
    }
    ReturnToGate(std::move(aConnection));
    return;
  }
  aConnection.reset();  // closed while it still counts between requests
}

// ------------------------------------------------------------------------------------------------

VxRefHttpFront::VxRefHttpFront(const VxRefServerConfig& aConfig, VxRefRequestRouter& aRouter)
    : mState(std::make_unique<State>(aConfig, aRouter)) {}

VxRefHttpFront::~VxRefHttpFront() { Stop(); }

bool VxRefHttpFront::Start(std::string& aError) {
  State& s = *mState;
  rlim_t files = 0;
  s.mMaxOpen = OpenConnectionsAllowed(s.mConfig.mMaxConnections, files);
  if (s.mMaxOpen < s.mConfig.mMaxConnections) {
    print_("Connections open at once: " + std::to_string(s.mMaxOpen) + ", as the limit of open files (" +
               std::to_string(files) + ") allows no more",
           "SERVER");
  }
  for (const std::string& proxy : s.mConfig.mTrustedProxies) {
    if (!s.mTrustedProxies.Add(proxy)) {
      aError = "the trusted proxy \"" + proxy + "\" is no address or network (such as 10.0.0.0/8)";
      return false;
    }
  }
  if (!s.LoadCertificate(aError) || !s.Listen(aError)) {
    Stop();
    return false;
  }
  s.mEpoll = ::epoll_create1(EPOLL_CLOEXEC);
  s.mWake = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  s.mJobWake = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  epoll_event listen{};
  listen.events = EPOLLIN;
  listen.data.u64 = EventTag(s.mListener, 0);
  epoll_event wake{};
  wake.events = EPOLLIN;
  wake.data.u64 = EventTag(s.mWake, 0);
  if (s.mEpoll < 0 || s.mWake < 0 || s.mJobWake < 0 ||
      ::epoll_ctl(s.mEpoll, EPOLL_CTL_ADD, s.mListener, &listen) != 0 ||
      ::epoll_ctl(s.mEpoll, EPOLL_CTL_ADD, s.mWake, &wake) != 0) {
    aError = std::string("the connection gate cannot be made: ") + std::strerror(errno);
    Stop();
    return false;
  }
  s.mFinishing = false;
  s.mStopping = false;
  s.mRouter.SetServing(true);
  for (int i = 0; i < std::min(kWorkersAtStart, std::max(1, s.mConfig.mThreads)); ++i) {
    s.mWorkers.emplace_back([&s] { s.WorkerLoop(); });
  }
  s.mGate = std::thread([&s] { s.GateLoop(); });
  return true;
}

void VxRefHttpFront::Stop(std::chrono::steady_clock::time_point aGiveUpAt) {
  State& s = *mState;
  // The gate closes the listener first and ends once the requests in hand are answered (or at
  // aGiveUpAt, once the workers are done with theirs).
  if (!s.mFinishing) s.mGiveUpAt = aGiveUpAt;
  s.mFinishing = true;
  s.WakeGate();
  if (s.mGate.joinable()) s.mGate.join();
  s.mStopping = true;
  s.mRouter.SetServing(false);
  {
    std::lock_guard lock(s.mJobLock);  // a worker between its check and its wait sees the flag
  }
  s.mJobReady.notify_all();
  // A worker that hands a connection back may start another until it sees the flag.
  for (;;) {
    std::vector<std::thread> workers;
    {
      std::lock_guard lock(s.mGateLock);
      workers.swap(s.mWorkers);
    }
    if (workers.empty()) break;
    for (std::thread& worker : workers) worker.join();
  }
  // Nothing is left once the gate ended; when the front did not start, what it made.
  {
    std::lock_guard lock(s.mGateLock);
    std::lock_guard jobs(s.mJobLock);
    s.mJobs.clear();
    s.mWaiting.clear();
    s.mDeadlines.clear();
    s.mRoomOrder.clear();
    s.mRoomOrderOf.clear();
  }
  for (int* fd : {&s.mListener, &s.mEpoll, &s.mWake, &s.mJobWake}) {
    if (*fd >= 0) ::close(*fd);
    *fd = -1;
  }
  if (s.mTls) SSL_CTX_free(s.mTls);
  s.mTls = nullptr;
}

int VxRefHttpFront::Port() const { return mState->mPort; }

std::string VxRefHttpFront::StopWaitsFor() const {
  State& s = *mState;
  std::lock_guard lock(s.mGateLock);
  return s.WaitsFor();
}

std::string VxRefHttpFront::State::WaitsFor() {
  int coming = 0;
  int answering = 0;
  int closing = 0;
  int served = 0;
  int queued = 0;
  {
    // One look at the gate, the queue and the count of connections: the gate closes connections (its
    // give-up at the stop's bound closes every one it holds) only under its lock, and the ones counted
    // as waiting there are still in the count.
    std::lock_guard jobs(mJobLock);
    for (const auto& [fd, connection] : mWaiting) {
      if (connection->mAnswering) {
        ++answering;
      } else if (connection->mDraining) {
        ++closing;
      } else {
        ++coming;
      }
    }
    queued = static_cast<int>(mJobs.size());
    served = std::max(0, mBook.Total() - static_cast<int>(mWaiting.size()) - queued);
  }
  std::string text;
  const auto add = [&](int aCount, const char* aOne, const char* aMany) {
    if (aCount == 0) return;
    text += (text.empty() ? "" : ", ") + std::to_string(aCount) + " " + (aCount == 1 ? aOne : aMany);
  };
  add(served, "request being served", "requests being served");
  add(queued, "request waiting for a worker", "requests waiting for a worker");
  add(coming, "request still arriving", "requests still arriving");
  add(answering, "answer going out to its client", "answers going out to their clients");
  add(closing, "connection closing", "connections closing");
  return text;
}
