/*
 * Gives the client tests their counterparts on the local machine: an HTTP or HTTPS server that
 * checks signatures and can spoil its answers, two socket servers for broken or scripted replies,
 * a listener under another user, and throwaway certificates and folders. TestServer copies its
 * settings under a mutex when a request comes in, records the request, then builds a correctly
 * digested answer and applies the chosen fault to it. Server threads run from construction to
 * destruction, and destructors signal a stop before they join. Tests therefore set the behaviour
 * first, run the client, and read the recorded requests afterwards.
 */
#include "VxServerTestKit.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include <algorithm>
#include <cstdio>
#include <random>
#include <stdexcept>

#include <httplib.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include "VxServerWire.h"

namespace fs = std::filesystem;

namespace {

// GET endpoints: the items and the request text follow these paths.
const char* const kGetEndpoints[] = {
    "/api/users/logout",       "/api/services/articles",  "/api/users/profile",
    "/api/users/availability", "/api/community/check",    "/api/community/list",
    "/api/community/songinfo", "/api/community/activity", "/api/community/notifications",
    "/api/community/comments", "/api/community/artists",
};

// Returns -1 for a character that is no hex digit, which PercentDecode uses to leave a malformed
// escape alone.
int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Decodes in one pass, so a decoded percent sign is not read again: "%252F" gives "%2F". An escape
// that is cut short or has bad digits stays as it is, as in "100%" or "%zz". aPlusIsSpace is for
// form bodies; in a path a plus is a plain character.
std::string PercentDecode(std::string_view aText, bool aPlusIsSpace) {
  std::string out;
  for (std::size_t i = 0; i < aText.size(); ++i) {
    const char c = aText[i];
    if (c == '%' && i + 2 < aText.size() && HexValue(aText[i + 1]) >= 0 && HexValue(aText[i + 2]) >= 0) {
      out += static_cast<char>(HexValue(aText[i + 1]) * 16 + HexValue(aText[i + 2]));
      i += 2;
    } else if (c == '+' && aPlusIsSpace) {
      out += ' ';
    } else {
      out += c;
    }
  }
  return out;
}

// Keeps empty parts and returns at least one part, even for empty text: "a//b" gives "a", "" and
// "b". Handle relies on this when it takes the last segment without checking for an empty list.
std::vector<std::string> Split(std::string_view aText, char aSeparator) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (;;) {
    const std::size_t at = aText.find(aSeparator, start);
    parts.emplace_back(aText.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
    if (at == std::string_view::npos) break;
    start = at + 1;
  }
  return parts;
}

// The nonce must have the exact length, use the alphabet's characters alone, and hold no character
// twice. The second find looks from i + 1 onwards, so each pair is compared once.
bool NonceWellFormed(std::string_view aNonce) {
  if (aNonce.size() != VX_NONCE_LENGTH) return false;
  for (std::size_t i = 0; i < aNonce.size(); ++i) {
    if (VX_NONCE_ALPHABET.find(aNonce[i]) == std::string_view::npos) return false;
    if (aNonce.find(aNonce[i], i + 1) != std::string_view::npos) return false;
  }
  return true;
}

}  // namespace

// Gives the client the same signing and check texts that TestServer uses, so that signatures and
// digests agree on both sides.
VxServerLinkConfig ConfigFor(const std::string& aBase, std::chrono::milliseconds aTimeout) {
  VxServerLinkConfig config;
  config.mBaseAddress = aBase;
  config.mSigningText = kTestSigningText;
  config.mCheckText = kTestCheckText;
  config.mTimeout = aTimeout;
  return config;
}

// ------------------------------------------------------------------------------------------------

TestServer::TestServer() : mServer(std::make_unique<httplib::Server>()) { Start(); }

// The key must belong to the certificate, or the TLS server cannot be set up.
TestServer::TestServer(x509_st* aCert, evp_pkey_st* aKey) : mServer(std::make_unique<httplib::SSLServer>(aCert, aKey)) {
  Start();
}

// Binds before the thread starts, so the port is known and a failure is thrown to the test. It
// returns once the server is running, so a test can connect at once.
void TestServer::Start() {
  // A fixed pool of 16 workers. A held or sleeping request occupies one of them, so this also caps
  // how many requests can overlap.
  mServer->new_task_queue = [] { return new httplib::ThreadPool(16); };
  // A short keep-alive stops idle connections from occupying workers for long and delaying the
  // shutdown.
  mServer->set_keep_alive_timeout(1);
  auto handler = [this](const httplib::Request& aReq, httplib::Response& aRes) { Handle(&aReq, &aRes); };
  mServer->Get(".*", handler);
  mServer->Post(".*", handler);
  mPort = mServer->bind_to_any_port("127.0.0.1");
  if (mPort <= 0) throw std::runtime_error("the test server cannot bind");
  mThread = std::thread([this] { mServer->listen_after_bind(); });
  while (!mServer->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

// Handlers blocked in Wait must be woken first; otherwise stopping the server would last as long
// as their remaining hold or sleep.
TestServer::~TestServer() {
  {
    std::lock_guard lock(mMutex);
    mStopping = true;
  }
  mWake.notify_all();
  mServer->stop();
  if (mThread.joinable()) mThread.join();
}

std::string TestServer::Base(const std::string& aScheme, const std::string& aHost) const {
  return aScheme + "://" + aHost + ":" + std::to_string(mPort);
}

// The callback runs on worker threads, possibly several at a time, so it must guard any state it
// shares. An empty function brings back the default answer.
void TestServer::SetAnswer(std::function<VxJson(const RecordedRequest&)> aAnswer) {
  std::lock_guard lock(mMutex);
  mAnswer = std::move(aAnswer);
}

// The fault stays in force for later requests until it is set again.
void TestServer::SetFault(AnswerFault aFault) {
  std::lock_guard lock(mMutex);
  mFault = aFault;
}

void TestServer::SetRedirect(int aStatus, const std::string& aLocation) {
  std::lock_guard lock(mMutex);
  mRedirectStatus = aStatus;
  mRedirectLocation = aLocation;
}

// Takes effect together with AnswerFault::Sleep; SetHold instead delays every request, whatever
// the fault.
void TestServer::SetSleep(std::chrono::milliseconds aSleep) {
  std::lock_guard lock(mMutex);
  mSleep = aSleep;
}

void TestServer::SetHold(std::chrono::milliseconds aHold) {
  std::lock_guard lock(mMutex);
  mHold = aHold;
}

// Read by the server for each request it waits for; set before the requests of a test.
void TestServer::SetKeepAliveSeconds(int aSeconds) { mServer->set_keep_alive_timeout(aSeconds); }

// aPath is the decoded path without a query. A second call for the same path replaces the file,
// and paths under /api/ are not answered from here.
void TestServer::ServeFile(const std::string& aPath, ServedFile aFile) {
  std::lock_guard lock(mMutex);
  mFiles[aPath] = std::move(aFile);
}

// Returns a copy, so the caller can look through it while workers go on recording.
std::vector<RecordedRequest> TestServer::Requests() {
  std::lock_guard lock(mMutex);
  return mRequests;
}

void TestServer::ClearRequests() {
  std::lock_guard lock(mMutex);
  mRequests.clear();
}

// Sleeps for aTime at most, but ends early once the destructor sets mStopping. The mutex is
// released while waiting, so other requests carry on.
void TestServer::Wait(std::chrono::milliseconds aTime) {
  std::unique_lock lock(mMutex);
  mWake.wait_for(lock, aTime, [this] { return mStopping; });
}

// Runs on a worker thread for every GET and POST. A redirect comes before everything else, then
// paths outside /api/ are served as files, and the rest gets a signed answer. Each of these ways
// out lowers mConcurrent again, and a new early return must do the same.
void TestServer::Handle(const void* aRequest, void* aResponse) {
  const auto& req = *static_cast<const httplib::Request*>(aRequest);
  auto& res = *static_cast<httplib::Response*>(aResponse);
  const int now = ++mConcurrent;
  int seen = mMaxConcurrent.load();
  // Raises the maximum without a lock. When another thread changes it first, the failed exchange
  // reloads seen and the comparison runs again, so a smaller value cannot overwrite a larger one.
  while (now > seen && !mMaxConcurrent.compare_exchange_weak(seen, now)) {
  }

  std::string target = req.target;
  // The query is cut off before decoding, so an encoded question mark (%3F) remains part of the
  // path.
  if (const auto q = target.find('?'); q != std::string::npos) target.resize(q);

  RecordedRequest rec;
  rec.mMethod = req.method;
  rec.mTarget = target;
  rec.mPath = PercentDecode(target, false);
  rec.mRemotePort = req.remote_port;
  std::function<VxJson(const RecordedRequest&)> answerOf;
  AnswerFault fault;
  std::chrono::milliseconds sleep{0};
  std::chrono::milliseconds hold{0};
  std::optional<ServedFile> file;
  int redirectStatus = 0;
  std::string redirectLocation;
  {
    // One lock for all settings gives the request a consistent set, even if the test changes them
    // during a hold. The callback is copied so that it can run without the mutex, which Requests
    // and the setters also take.
    std::lock_guard lock(mMutex);
    redirectStatus = mRedirectStatus;
    redirectLocation = mRedirectLocation + target;
    answerOf = mAnswer;
    fault = mFault;
    sleep = mSleep;
    hold = mHold;
    if (const auto it = mFiles.find(rec.mPath); it != mFiles.end()) file = it->second;
  }
  // The hold comes before recording, so a held request does not show up in Requests until its hold
  // ends.
  if (hold.count() > 0) Wait(hold);
  if (redirectStatus != 0) {
    {
      std::lock_guard lock(mMutex);
      mRequests.push_back(rec);
    }
    res.status = redirectStatus;
    res.set_header("Location", redirectLocation);
    --mConcurrent;
    return;
  }

  if (!rec.mPath.starts_with("/api/")) {
    // Unsigned downloads: plain files.
    {
      std::lock_guard lock(mMutex);
      mRequests.push_back(rec);
    }
    // A client may give up during this wait; the request is already recorded by then.
    if (fault == AnswerFault::Sleep) Wait(sleep);
    if (file) {
      res.status = file->mStatus;
      for (const auto& [name, value] : file->mHeaders) res.set_header(name, value);
      res.set_content(file->mBody, "application/octet-stream");
    } else {
      res.status = 404;
      res.set_content("missing", "text/plain");
    }
    --mConcurrent;
    return;
  }

  const bool isGet = req.method == "GET";
  if (isGet) {
    // Stays the whole path when no endpoint matches. The request text is then empty and the
    // signature counts as wrong.
    rec.mEndpoint = rec.mPath;
    for (const char* endpoint : kGetEndpoints) {
      // The trailing slash makes the match end at a segment, so "/api/community/list" does not
      // claim "/api/community/listing/...".
      const std::string prefix = std::string(endpoint) + "/";
      if (target.starts_with(prefix)) {
        rec.mEndpoint = endpoint;
        // Splits the still encoded target, so an encoded slash stays inside its item. For
        // "/api/community/comments/a%2Fb/5/TEXT" the items are "a/b" and "5", and the request text
        // is "TEXT".
        std::vector<std::string> segments = Split(std::string_view(target).substr(prefix.size()), '/');
        rec.mRequest = PercentDecode(segments.back(), false);
        segments.pop_back();
        for (const auto& s : segments) rec.mItems.push_back(PercentDecode(s, false));
        break;
      }
    }
    // The request text is a nonce followed by a signature. The length is tested first, so a text
    // of another length is rejected before it is cut up. For GET the signature covers the nonce
    // and the decoded items.
    rec.mSignatureOk = rec.mRequest.size() == VX_REQUEST_TEXT_LENGTH &&
                       NonceWellFormed(std::string_view(rec.mRequest).substr(0, VX_NONCE_LENGTH)) &&
                       WireSignGet(kTestSigningText, rec.mRequest.substr(0, VX_NONCE_LENGTH), rec.mItems) ==
                           rec.mRequest.substr(VX_NONCE_LENGTH);
  } else {
    rec.mEndpoint = rec.mPath;
    rec.mMultipart = req.is_multipart_form_data();
    if (rec.mMultipart) {
      for (const auto& [name, part] : req.files) {
        rec.mFieldOrder.push_back(name);
        if (name == "data") rec.mData = part.content;
        if (name == "request") rec.mRequest = part.content;
        if (name == "file") rec.mFileContent = part.content;
      }
    } else {
      // Splits before decoding, so an encoded "&" stays within its value: "data=a%26b+c" gives
      // "a&b c". A pair without "=" counts as a name with an empty value, and for a repeated name
      // the last value wins.
      for (const auto& pair : Split(req.body, '&')) {
        const auto eq = pair.find('=');
        const std::string name = PercentDecode(pair.substr(0, eq), true);
        const std::string value = eq == std::string::npos ? "" : PercentDecode(pair.substr(eq + 1), true);
        rec.mFieldOrder.push_back(name);
        if (name == "data") rec.mData = value;
        if (name == "request") rec.mRequest = value;
      }
    }
    // For POST the signature is computed over the data field, not over the nonce, whose form is
    // checked separately.
    rec.mSignatureOk = rec.mRequest.size() == VX_REQUEST_TEXT_LENGTH &&
                       NonceWellFormed(std::string_view(rec.mRequest).substr(0, VX_NONCE_LENGTH)) &&
                       WireSignPost(kTestSigningText, rec.mData) == rec.mRequest.substr(VX_NONCE_LENGTH);
  }
  {
    std::lock_guard lock(mMutex);
    // Recorded before the answer is made, so a test can see the request even if the client stops
    // waiting for the reply.
    mRequests.push_back(rec);
  }

  VxJson data = VxJson::object();
  if (answerOf) {
    data = answerOf(rec);
  } else {
    data["status"] = 0;
    data["path"] = rec.mEndpoint;
  }
  // The digest takes in the request text, which ties an answer to the request it belongs to. GET
  // and POST have separate digest functions.
  auto digest = [&](const VxJson& aData, bool aGet) {
    return aGet ? WireGetAnswerDigest(kTestCheckText, rec.mRequest, aData)
                : WirePostAnswerDigest(kTestCheckText, rec.mRequest, aData);
  };
  VxJson answer = VxJson::object();
  answer["data"] = data;
  answer["response"] = digest(data, isGet);
  std::string body;
  res.status = 200;
  // Each case starts from a correct answer and spoils one aspect of it. Where the data is
  // replaced, the digest is made anew, so that the client has to object to the shape of the data
  // and not to the digest.
  switch (fault) {
    case AnswerFault::None:
      break;
    case AnswerFault::WrongDigest: {
      std::string h = answer["response"];
      // Sure to change the digit: a "0" becomes "1", and anything else becomes "0".
      h[10] = h[10] == '0' ? '1' : '0';
      answer["response"] = h;
      break;
    }
    case AnswerFault::UpperDigest: {
      std::string h = answer["response"];
      std::transform(h.begin(), h.end(), h.begin(), [](unsigned char c) { return std::toupper(c); });
      answer["response"] = h;
      break;
    }
    case AnswerFault::OtherMethod:
      // A correct digest for the other method, which a client must not accept for this one.
      answer["response"] = digest(data, !isGet);
      break;
    case AnswerFault::NoResponse:
      answer.erase("response");
      break;
    case AnswerFault::NoData:
      answer.erase("data");
      break;
    case AnswerFault::NullData:
      answer["data"] = nullptr;
      answer["response"] = digest(nullptr, isGet);
      break;
    case AnswerFault::ListData:
      answer["data"] = VxJson::array({1, 2});
      answer["response"] = digest(answer["data"], isGet);
      break;
    case AnswerFault::TextData:
      answer["data"] = "status";
      answer["response"] = digest(answer["data"], isGet);
      break;
    case AnswerFault::NumberResponse:
      answer["response"] = 12345;
      break;
    case AnswerFault::NotJson:
      body = "<html>oops</html>";
      break;
    case AnswerFault::JsonList:
      body = "[1, 2, 3]";
      break;
    case AnswerFault::Status500:
      // Data and digest stay right, so the status is all that tells the client of the failure.
      res.status = 500;
      break;
    case AnswerFault::Status404:
      res.status = 404;
      break;
    case AnswerFault::RedirectHttp:
      res.status = 302;
      res.set_header("Location", Base() + "/elsewhere");
      break;
    case AnswerFault::Sleep:
      // The full, correct answer follows after the wait, so a client with a longer timeout still
      // succeeds.
      Wait(sleep);
      break;
  }
  // A body set by a fault is sent as it stands; in the other cases the answer object is written
  // out here, after all changes to it.
  if (body.empty()) body = JsonSavedText(answer);
  res.set_content(body, "application/json");
  --mConcurrent;
}

// ------------------------------------------------------------------------------------------------

RawServer::RawServer(Mode aMode) : mMode(aMode) {
  mThread = std::thread([this] { Run(); });
}

RawServer::~RawServer() {
  // Run looks at this flag between polls of 20 ms, so the join ends soon unless a connection is
  // being handled.
  mStop = true;
  mThread.join();
}

void RawServer::Run() {
  // Silent mode keeps its connections open and unanswered until the server stops, so the client
  // has to run into its own timeout.
  std::vector<int> held;
  while (!mStop) {
    pollfd p{mListen.Socket(), POLLIN, 0};
    // The time limit lets the loop notice mStop; a bare accept would block until someone connects.
    if (::poll(&p, 1, 20) <= 0) continue;
    const int fd = ::accept(mListen.Socket(), nullptr, nullptr);
    if (fd < 0) continue;
    if (mMode == Mode::Silent) {
      held.push_back(fd);
      continue;
    }
    // Read what the client sends within a short while, then misbehave.
    char buf[4096];
    pollfd c{fd, POLLIN, 0};
    // A client that connects but sends nothing holds up the loop for 2 seconds at most.
    if (::poll(&c, 1, 2000) > 0) {
      [[maybe_unused]] const auto n = ::read(fd, buf, sizeof buf);
    }
    if (mMode == Mode::Garbage) {
      const std::string junk = "NONSENSE 12 34\r\n\x01\x02\x03\r\n\r\nmore junk";
      [[maybe_unused]] const auto w = ::write(fd, junk.data(), junk.size());
    } else if (mMode == Mode::Truncated) {
      // Promises 500 body bytes, delivers 10, and the connection is then closed, so the client
      // sees the body end too early.
      const std::string cut = "HTTP/1.1 200 OK\r\nContent-Length: 500\r\n\r\n{\"data\": {";
      [[maybe_unused]] const auto w = ::write(fd, cut.data(), cut.size());
    }
    ::close(fd);
  }
  for (const int fd : held) ::close(fd);
}

// aAddress must be an IPv4 address in digits, since inet_pton does not look up names. The thread
// starts last, when the socket is listening and the port is known.
ScriptedServer::ScriptedServer(Reply aReply, const std::string& aAddress)
    : mReply(std::move(aReply)), mAddress(aAddress) {
  mListen = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  if (mListen < 0 || ::inet_pton(AF_INET, aAddress.c_str(), &addr.sin_addr) != 1 ||
      ::bind(mListen, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(mListen, 16) != 0) {
    throw std::runtime_error("the scripted server cannot listen on " + aAddress);
  }
  // The port was left at 0 for the bind, so the system picked a free one, and getsockname tells
  // which.
  socklen_t len = sizeof addr;
  if (::getsockname(mListen, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
    throw std::runtime_error("the scripted server cannot name its port on " + aAddress);
  }
  mPort = ntohs(addr.sin_port);
  mThread = std::thread([this] { Run(); });
}

// The accepting thread is joined first. After that nothing can add to mHandlers, so the loop over
// it needs no lock.
ScriptedServer::~ScriptedServer() {
  {
    std::lock_guard lock(mMutex);
    mStopping = true;
  }
  mWake.notify_all();
  mThread.join();
  for (std::thread& handler : mHandlers) handler.join();
  ::close(mListen);
}

std::string ScriptedServer::Base() const { return "http://" + mAddress + ":" + std::to_string(mPort); }

// Returns true when the whole time has passed and false when the server is stopping, so a reply
// script can use it as the condition to go on.
bool ScriptedServer::Pause(std::chrono::milliseconds aTime) {
  std::unique_lock lock(mMutex);
  return !mWake.wait_for(lock, aTime, [this] { return mStopping; });
}

// Returns true when every byte has been handed to the socket, and false when the server stops or
// the connection fails before that.
bool ScriptedServer::Send(int aFd, std::string_view aBytes) {
  while (!aBytes.empty()) {
    {
      std::lock_guard lock(mMutex);
      if (mStopping) return false;
    }
    pollfd p{aFd, POLLOUT, 0};
    if (::poll(&p, 1, 50) <= 0) continue;
    // MSG_NOSIGNAL turns a connection closed by the client into an error result; without it,
    // SIGPIPE could end the test program. One send may take just part of the bytes, so the loop
    // goes on with the rest.
    const ssize_t sent = ::send(aFd, aBytes.data(), aBytes.size(), MSG_NOSIGNAL);
    if (sent <= 0) return false;
    aBytes.remove_prefix(static_cast<std::size_t>(sent));
  }
  return true;
}

std::vector<std::string> ScriptedServer::Requests() {
  std::lock_guard lock(mMutex);
  return mRequests;
}

void ScriptedServer::Run() {
  for (;;) {
    {
      std::lock_guard lock(mMutex);
      if (mStopping) return;
    }
    pollfd p{mListen, POLLIN, 0};
    if (::poll(&p, 1, 20) <= 0) continue;
    const int fd = ::accept4(mListen, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) continue;
    ++mConnections;
    // A thread for each connection, so a slow reply does not keep the next client from being
    // accepted.
    mHandlers.emplace_back([this, fd] { Serve(fd); });
  }
}

// Handles one request and then closes the connection, so a client must connect again for the next
// one. A request that is incomplete after the deadline is still recorded and passed to the reply
// function.
void ScriptedServer::Serve(int aFd) {
  // The request: its head, then as many body bytes as it announces (within a few seconds).
  std::string request;
  // The largest possible value means that the length is not known yet, and keeps the loop reading
  // until the head is complete.
  std::size_t wanted = std::string::npos;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (request.size() < wanted && std::chrono::steady_clock::now() < deadline) {
    pollfd p{aFd, POLLIN, 0};
    if (::poll(&p, 1, 50) <= 0) continue;
    char buf[65536];
    const ssize_t got = ::read(aFd, buf, sizeof buf);
    if (got <= 0) break;
    request.append(buf, static_cast<std::size_t>(got));
    const std::size_t headEnd = request.find("\r\n\r\n");
    if (wanted == std::string::npos && headEnd != std::string::npos) {
      std::string head = request.substr(0, headEnd);
      // Header names may come in any case, so the search runs on a lowercase copy; the recorded
      // request keeps its own case.
      std::transform(head.begin(), head.end(), head.begin(), [](unsigned char c) { return std::tolower(c); });
      const std::size_t length = head.find("\r\ncontent-length:");
      // The 4 is the blank line after the head, and 17 is the length of the text searched for.
      // With the head ending at 100 and a Content-Length of 12, reading stops at 116 bytes.
      // Without the header no body is expected.
      wanted = headEnd + 4 + (length == std::string::npos ? 0 : std::stoul(head.substr(length + 17)));
    }
  }
  {
    std::lock_guard lock(mMutex);
    mRequests.push_back(request);
  }
  mReply(*this, aFd, request);
  ::shutdown(aFd, SHUT_RDWR);
  ::close(aFd);
}

// Headers are given without line ends. Status 200 with "Content-Length: 2" gives "HTTP/1.1 200
// Reply", that header line, and the blank line after which the body may follow.
std::string ReplyHead(int aStatus, const std::vector<std::string>& aHeaders) {
  std::string head = "HTTP/1.1 " + std::to_string(aStatus) + " Reply\r\n";
  for (const std::string& line : aHeaders) head += line + "\r\n";
  return head + "\r\n";
}

// Finds the request text in a raw request as ScriptedServer records it. A POST has it in the form
// field "request"; otherwise it is the last path segment, after the four characters of "GET ".
// Nothing is percent-decoded.
std::string RequestTextOf(const std::string& aRawRequest) {
  const std::size_t headEnd = aRawRequest.find("\r\n\r\n");
  if (aRawRequest.starts_with("POST ")) {
    const std::size_t field = aRawRequest.find("request=", headEnd);
    return field == std::string::npos ? "" : aRawRequest.substr(field + 8, VX_REQUEST_TEXT_LENGTH);
  }
  const std::size_t pathEnd = aRawRequest.find(' ', 4);
  const std::string path = aRawRequest.substr(4, pathEnd - 4);
  return path.substr(path.rfind('/') + 1);
}

// Forks a child that listens on a loopback port as another user. One pipe brings back the port and
// the other the byte counts. Changing the user needs privileges, and when any step in the child
// fails, mPort ends up 0, which a test can check.
OtherUserListener::OtherUserListener() {
  int portPipe[2];
  if (::pipe(portPipe) != 0) return;
  if (::pipe(mBytesPipe) != 0) {
    ::close(portPipe[0]);
    ::close(portPipe[1]);
    return;
  }
  mPid = ::fork();
  if (mPid == 0) {
    ::close(portPipe[0]);
    ::close(mBytesPipe[0]);
    // The socket belongs to whoever makes it: the user changes first.
    if (::setgid(65534) != 0 || ::setuid(65534) != 0) _exit(1);
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&addr), len) != 0 || ::listen(fd, 8) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
      _exit(1);
    }
    const int port = ntohs(addr.sin_port);
    if (::write(portPipe[1], &port, sizeof port) != sizeof port) _exit(1);
    // A running total over all connections, not a count for each one.
    long bytes = 0;
    for (;;) {
      const int connection = ::accept(fd, nullptr, nullptr);
      if (connection < 0) continue;
      char buf[4096];
      pollfd p{connection, POLLIN, 0};
      // A connection counts as finished when the peer closes it or sends nothing for half a
      // second. Connections are taken one after another.
      while (::poll(&p, 1, 500) > 0) {
        const ssize_t got = ::read(connection, buf, sizeof buf);
        if (got <= 0) break;
        bytes += got;
      }
      ::close(connection);
      // Reported even when a connection brought no bytes, so the parent can tell a silent
      // connection from none at all.
      if (::write(mBytesPipe[1], &bytes, sizeof bytes) != sizeof bytes) _exit(1);
    }
  }
  ::close(portPipe[1]);
  ::close(mBytesPipe[1]);
  // Marks the write end as closed here; the child holds its own copy.
  mBytesPipe[1] = -1;
  // Blocks until the child sends its port or exits. The parent has closed its own write end above,
  // so the child's exit shows as end of file instead of a read that never returns.
  if (mPid < 0 || ::read(portPipe[0], &mPort, sizeof mPort) != sizeof mPort) mPort = 0;
  ::close(portPipe[0]);
}

OtherUserListener::~OtherUserListener() {
  // The test for a positive value matters: kill with 0 or -1 would signal a whole group of
  // processes. Waiting afterwards keeps the killed child from staying behind as a zombie.
  if (mPid > 0) {
    ::kill(mPid, SIGKILL);
    ::waitpid(mPid, nullptr, 0);
  }
  if (mBytesPipe[0] >= 0) ::close(mBytesPipe[0]);
}

// Returns the latest total, or -1 when no connection was reported. Each report starts the wait
// anew, so the call ends after aWait without news, or when the child has gone.
long OtherUserListener::BytesReceived(std::chrono::milliseconds aWait) {
  long bytes = -1;
  pollfd p{mBytesPipe[0], POLLIN, 0};
  while (::poll(&p, 1, static_cast<int>(aWait.count())) > 0) {
    if (::read(mBytesPipe[0], &bytes, sizeof bytes) != sizeof bytes) break;
  }
  return bytes;
}

// ------------------------------------------------------------------------------------------------

namespace {

void AddExtension(X509* aCert, X509* aIssuer, int aNid, const char* aValue) {
  X509V3_CTX ctx;
  X509V3_set_ctx_nodb(&ctx);
  // Extensions such as the key identifiers are worked out from these two certificates, so the key
  // has to be in the certificate before this is called.
  X509V3_set_ctx(&ctx, aIssuer, aCert, nullptr, nullptr, 0);
  X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, aNid, aValue);
  if (!ext) throw std::runtime_error("cannot make a certificate extension");
  // The certificate takes its own copy, which is why the extension is freed next. The -1 appends
  // it at the end.
  X509_add_ext(aCert, ext, -1);
  X509_EXTENSION_free(ext);
}

// An authority's certificate when aServerName is empty, else a server's, signed by aIssuer (by itself
// when there is none).
X509* MakeCertificate(EVP_PKEY* aKey, const std::string& aCommonName, X509* aIssuer, EVP_PKEY* aIssuerKey, long aSerial,
                      const std::string& aServerName) {
  // The caller owns the result and must free it.
  X509* cert = X509_new();
  // X.509 counts versions from 0, so 2 means version 3, the one that allows extensions.
  X509_set_version(cert, 2);
  ASN1_INTEGER_set(X509_get_serialNumber(cert), aSerial);
  // Valid from an hour ago until a day from now, which leaves room for small clock differences.
  X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
  X509_gmtime_adj(X509_getm_notAfter(cert), 24 * 3600);
  X509_set_pubkey(cert, aKey);
  X509_NAME* name = X509_get_subject_name(cert);
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(aCommonName.c_str()), -1,
                             -1, 0);
  X509* issuer = aIssuer ? aIssuer : cert;
  X509_set_issuer_name(cert, X509_get_subject_name(issuer));
  // Must come before the authority key identifier: a self-signed certificate is its own issuer,
  // and that extension copies the identifier set here.
  AddExtension(cert, issuer, NID_subject_key_identifier, "hash");
  if (aServerName.empty()) {
    AddExtension(cert, issuer, NID_basic_constraints, "critical,CA:TRUE");
    AddExtension(cert, issuer, NID_key_usage, "critical,keyCertSign,cRLSign");
  } else {
    AddExtension(cert, issuer, NID_authority_key_identifier, "keyid:always");
    AddExtension(cert, issuer, NID_basic_constraints, "critical,CA:FALSE");
    AddExtension(cert, issuer, NID_key_usage, "critical,digitalSignature,keyEncipherment");
    AddExtension(cert, issuer, NID_ext_key_usage, "serverAuth");
    // The client's host check goes by this name. It is a DNS entry, so an IP address in the URL
    // does not match it.
    AddExtension(cert, issuer, NID_subject_alt_name, ("DNS:" + aServerName).c_str());
  }
  // Signing comes last because the signature covers all the fields and extensions set above.
  if (X509_sign(cert, aIssuerKey, EVP_sha256()) == 0) throw std::runtime_error("cannot sign a certificate");
  return cert;
}

}  // namespace

// Makes the authority, a server certificate signed by it, and one of the same name that signs
// itself. Both server certificates share mServerKey, so either can be served with that key. The
// folder must already exist.
TestPki::TestPki(const fs::path& aFolder, const std::string& aServerName) {
  mCaKey = EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", "P-256");
  mServerKey = EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", "P-256");
  if (!mCaKey || !mServerKey) throw std::runtime_error("cannot make keys");
  mCaCert = MakeCertificate(mCaKey, "Tuvora Test Authority", nullptr, mCaKey, 1, "");
  mServerCert = MakeCertificate(mServerKey, aServerName, mCaCert, mCaKey, 2, aServerName);
  mSelfSignedCert = MakeCertificate(mServerKey, aServerName, nullptr, mServerKey, 3, aServerName);
  mCaFile = aFolder / "test-ca.pem";
  FILE* out = std::fopen(mCaFile.c_str(), "wb");
  // The authority's certificate is all that goes to disk; the keys stay in memory.
  if (!out || PEM_write_X509(out, mCaCert) != 1) throw std::runtime_error("cannot write the authority");
  // Closing flushes the file, so a client can read the whole certificate once the constructor is
  // done.
  std::fclose(out);
}

TestPki::~TestPki() {
  X509_free(mSelfSignedCert);
  X509_free(mServerCert);
  X509_free(mCaCert);
  EVP_PKEY_free(mServerKey);
  EVP_PKEY_free(mCaKey);
}

TempFolder::TempFolder() {
  std::random_device rd;
  // The process number and a random number keep test programs that run side by side out of each
  // other's folders.
  mPath = fs::temp_directory_path() / ("vxserver_" + std::to_string(::getpid()) + "_" + std::to_string(rd()));
  fs::create_directories(mPath);
}

TempFolder::~TempFolder() {
  std::error_code ec;
  // The error code form does not throw on a failed removal; an exception leaving a destructor
  // would end the program.
  fs::remove_all(mPath, ec);
}
