// Loopback servers for the server client's tests: an HTTP(S) server that speaks the protocol (and
// breaks it on request), a raw TCP server for broken replies, and a certificate authority made at
// test time.
#pragma once

#include <sys/types.h>

#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "VxJsonText.h"
#include "VxServerLink.h"
#include "VxLoopbackPorts.h"

namespace httplib {
class Server;
}
struct x509_st;
struct evp_pkey_st;

inline constexpr const char* kTestSigningText = "tuvora-local-sig!";
inline constexpr const char* kTestCheckText = "TuvoraCheck1";

// A client of a test server: its address, the test texts and a time-out.
VxServerLinkConfig ConfigFor(const std::string& aBase,
                             std::chrono::milliseconds aTimeout = std::chrono::milliseconds(2000));

// One request as the server saw it.
struct RecordedRequest {
  std::string mMethod;
  std::string mTarget;                   // the path as sent
  std::string mPath;                     // decoded path (GET: with the items and the request text)
  std::string mEndpoint;                 // the endpoint path (GET: without items and request text)
  std::vector<std::string> mItems;       // GET path items, decoded
  std::string mData;                     // POST field "data"
  std::string mRequest;                  // request text (POST field "request", GET last segment)
  std::vector<std::string> mFieldOrder;  // POST form field names in the order received
  bool mMultipart = false;
  std::string mFileContent;   // multipart file part "file"
  bool mSignatureOk = false;  // the signature matches the signing text, the nonce is well formed
  int mRemotePort = 0;        // the client's port: each connection has its own
};

// How the server answers signed requests.
enum class AnswerFault {
  None,
  WrongDigest,     // one hex digit changed
  UpperDigest,     // the right digest in upper-case hex
  OtherMethod,     // the digest of the other method's check (GET check for a POST and back)
  NoResponse,      // {"data": D}
  NoData,          // {"response": H}
  NullData,        // data null, with the digest of null
  ListData,        // data a list, with its digest
  TextData,        // data a text, with its digest
  NumberResponse,  // "response" a number
  NotJson,         // "<html>oops</html>"
  JsonList,        // the body is a JSON list
  Status500,       // a valid answer with status 500
  Status404,
  RedirectHttp,  // 302 to a plain-HTTP address
  Sleep,         // waits mSleep before answering
};

struct ServedFile {
  int mStatus = 200;
  std::string mBody;
  std::vector<std::pair<std::string, std::string>> mHeaders = {};  // sent with the file
};

class TestServer {
 public:
  // Plain HTTP on 127.0.0.1, or HTTPS with the certificate and key when given.
  TestServer();
  TestServer(x509_st* aCert, evp_pkey_st* aKey);
  ~TestServer();

  int Port() const { return mPort; }
  std::string Base(const std::string& aScheme = "http", const std::string& aHost = "127.0.0.1") const;

  // Data of every signed answer, from the request (default {"status": 0, "path": endpoint}).
  void SetAnswer(std::function<VxJson(const RecordedRequest&)> aAnswer);
  void SetFault(AnswerFault aFault);
  void SetSleep(std::chrono::milliseconds aSleep);
  // Handler time of every request (to make overlaps visible).
  void SetHold(std::chrono::milliseconds aHold);
  // How long a kept connection waits for its next request, as the answers announce it
  // ("Keep-Alive: timeout=N"; 1 s unless set).
  void SetKeepAliveSeconds(int aSeconds);
  // A file below the base address for the unsigned downloads.
  void ServeFile(const std::string& aPath, ServedFile aFile);
  // Every request (signed or a file) is answered with a redirect of this status to aLocation + the
  // path asked for; status 0 ends the redirects.
  void SetRedirect(int aStatus, const std::string& aLocation);

  std::vector<RecordedRequest> Requests();
  void ClearRequests();
  int MaxConcurrent() const { return mMaxConcurrent.load(); }

 private:
  void Start();
  void Handle(const void* aRequest, void* aResponse);
  void Wait(std::chrono::milliseconds aTime);

  std::unique_ptr<httplib::Server> mServer;
  std::thread mThread;
  int mPort = 0;

  std::mutex mMutex;
  std::condition_variable mWake;
  bool mStopping = false;
  std::vector<RecordedRequest> mRequests;
  std::function<VxJson(const RecordedRequest&)> mAnswer;
  AnswerFault mFault = AnswerFault::None;
  std::chrono::milliseconds mSleep{0};
  std::chrono::milliseconds mHold{0};
  std::map<std::string, ServedFile> mFiles;
  int mRedirectStatus = 0;
  std::string mRedirectLocation;
  std::atomic<int> mConcurrent{0};
  std::atomic<int> mMaxConcurrent{0};
};

// A TCP server that reads a request and then misbehaves.
class RawServer {
 public:
  enum class Mode {
    Garbage,    // answers bytes that are no HTTP reply
    Close,      // closes without a reply
    Truncated,  // a 200 reply cut off before its announced length
    Silent,     // keeps the connection open and says nothing
  };
  explicit RawServer(Mode aMode);
  ~RawServer();
  int Port() const { return mListen.Port(); }

 private:
  void Run();
  Mode mMode;
  VxLoopbackListener mListen;
  std::atomic<bool> mStop{false};
  std::thread mThread;
};

// A TCP server whose replies the test writes byte by byte: it reads each request whole (its head, and
// the body its Content-Length announces), records it as it came, and hands the connection to the
// test's reply, one thread per connection. A reply that takes long (a trickle) looks at Pause or Send,
// which stop as soon as the server is destroyed.
class ScriptedServer {
 public:
  using Reply = std::function<void(ScriptedServer& aScripted, int aFd, const std::string& aRequest)>;
  // Listens on aAddress (a numeric IPv4 address) on a free port.
  explicit ScriptedServer(Reply aReply, const std::string& aAddress = "127.0.0.1");
  ~ScriptedServer();
  ScriptedServer(const ScriptedServer&) = delete;
  ScriptedServer& operator=(const ScriptedServer&) = delete;

  int Port() const { return mPort; }
  // "http://" + address + ":" + port.
  std::string Base() const;
  // Sends all of aBytes; false once the client has gone or the server stops.
  bool Send(int aFd, std::string_view aBytes);
  // Waits aTime, or less when the server stops; false when it stops.
  bool Pause(std::chrono::milliseconds aTime);
  // The requests so far as they came (head and body), and the connections accepted.
  std::vector<std::string> Requests();
  int Connections() const { return mConnections.load(); }

 private:
  void Run();
  void Serve(int aFd);

  Reply mReply;
  std::string mAddress;
  int mListen = -1;
  int mPort = 0;
  std::mutex mMutex;
  std::condition_variable mWake;
  bool mStopping = false;
  std::vector<std::string> mRequests;
  std::atomic<int> mConnections{0};
  std::vector<std::thread> mHandlers;
  std::thread mThread;
};

// A reply head: "HTTP/1.1 <aStatus>" and the header lines given (each without its line end), then the
// empty line.
std::string ReplyHead(int aStatus, const std::vector<std::string>& aHeaders);
// The request text (nonce and signature) of a raw request as the client sent it: the "request" field
// of a POST form, the last path segment of a GET; "" when there is none.
std::string RequestTextOf(const std::string& aRawRequest);

// A listener of the user "nobody" (65534) on a free port of 127.0.0.1, in a child process that counts
// the bytes its connections bring. Only the administrator can make one (Port() is 0 otherwise).
class OtherUserListener {
 public:
  OtherUserListener();
  ~OtherUserListener();
  OtherUserListener(const OtherUserListener&) = delete;
  OtherUserListener& operator=(const OtherUserListener&) = delete;
  int Port() const { return mPort; }
  // The bytes of all connections that ended within aWait; -1 when no connection ended.
  long BytesReceived(std::chrono::milliseconds aWait);

 private:
  pid_t mPid = -1;
  int mPort = 0;
  int mBytesPipe[2] = {-1, -1};
};

// A certificate authority and a server certificate it signed, made at test time; and a certificate of
// the same server name and key that signs itself.
struct TestPki {
  explicit TestPki(const std::filesystem::path& aFolder, const std::string& aServerName = "localhost");
  ~TestPki();
  TestPki(const TestPki&) = delete;
  TestPki& operator=(const TestPki&) = delete;

  std::filesystem::path mCaFile;  // PEM of the authority
  evp_pkey_st* mServerKey = nullptr;
  x509_st* mServerCert = nullptr;
  x509_st* mSelfSignedCert = nullptr;
  evp_pkey_st* mCaKey = nullptr;
  x509_st* mCaCert = nullptr;
};

// A fresh temporary folder, removed with the object.
struct TempFolder {
  TempFolder();
  ~TempFolder();
  std::filesystem::path mPath;
};
