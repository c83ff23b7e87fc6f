// Loopback servers for the server client's tests: an HTTP(S) server that speaks the protocol (and
// breaks it on request), a raw TCP server for broken replies, and a certificate authority made at
// test time.
#pragma once

#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "VxJsonText.h"
#include "VxLoopbackPorts.h"

namespace httplib {
class Server;
}
struct x509_st;
struct evp_pkey_st;

inline constexpr const char* kTestSigningText = "tuvora-local-sig!";
inline constexpr const char* kTestCheckText = "TuvoraCheck1";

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
  // A file below the base address for the unsigned downloads.
  void ServeFile(const std::string& aPath, ServedFile aFile);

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

// A certificate authority and a server certificate it signed, made at test time.
struct TestPki {
  explicit TestPki(const std::filesystem::path& aFolder, const std::string& aServerName = "localhost");
  ~TestPki();
  TestPki(const TestPki&) = delete;
  TestPki& operator=(const TestPki&) = delete;

  std::filesystem::path mCaFile;  // PEM of the authority
  evp_pkey_st* mServerKey = nullptr;
  x509_st* mServerCert = nullptr;
  evp_pkey_st* mCaKey = nullptr;
  x509_st* mCaCert = nullptr;
};

// A fresh temporary folder, removed with the object.
struct TempFolder {
  TempFolder();
  ~TempFolder();
  std::filesystem::path mPath;
};
