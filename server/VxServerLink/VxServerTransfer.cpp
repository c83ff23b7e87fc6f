#include "VxServerTransfer.h"

#include <algorithm>
#include <charconv>
#include <mutex>
#include <string_view>

#include <unistd.h>

#include <curl/curl.h>

#include "VxLog.h"
#include "VxLoopbackOwner.h"
#include "VxServerLink.h"
#include "VxText.h"

namespace {

// A whole exchange ends after this many time-outs at most (a server that trickles bytes forever).
constexpr int kWholeExchangeTimeouts = 12;
constexpr int kMaxRedirects = 5;

void InitCurlOnce() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// A reply's body kept in memory, up to its cap; the body of a status other than 200 is not kept.
struct BodyTarget {
  CURL* mCurl;
  std::string& mBody;
  std::uint64_t mMaxBytes;
  bool mTooLarge = false;
};

size_t WriteBody(char* aData, size_t aSize, size_t aCount, void* aUser) {
  auto* target = static_cast<BodyTarget*>(aUser);
  const size_t bytes = aSize * aCount;
  long status = 0;
  curl_easy_getinfo(target->mCurl, CURLINFO_RESPONSE_CODE, &status);
  if (status != 200) return bytes;
  if (target->mBody.empty()) {
    // Room for the announced length, else for the cap, is taken at once: the body never grows by
    // copying (which would hold it twice), and room not written to costs no memory.
    curl_off_t announced = -1;
    curl_easy_getinfo(target->mCurl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced);
    target->mBody.reserve(announced > 0 ? std::min<std::uint64_t>(announced, target->mMaxBytes) : target->mMaxBytes);
  }
  if (target->mBody.size() + bytes > target->mMaxBytes) {
    target->mTooLarge = true;
    return 0;  // aborts the transfer: CURLE_WRITE_ERROR
  }
  target->mBody.append(aData, bytes);
  return bytes;
}

// Plain HTTP reaches only a listener of this user: checked once per new connection, after it is made
// and before a byte of the request goes out.
struct ListenerCheck {
  CURL* mCurl;
  bool mNewConnection = false;
  bool mRefused = false;
};

int NoteNewConnection(void* aUser, curl_socket_t, curlsocktype) {
  static_cast<ListenerCheck*>(aUser)->mNewConnection = true;
  return CURL_SOCKOPT_OK;
}

int CheckListener(void* aUser, char* aServerIp, char*, int aServerPort, int) {
  auto* check = static_cast<ListenerCheck*>(aUser);
  if (!check->mNewConnection) return CURL_PREREQFUNC_OK;
  check->mNewConnection = false;
  const char* scheme = nullptr;
  curl_easy_getinfo(check->mCurl, CURLINFO_SCHEME, &scheme);
  if (!scheme || AsciiLowerText(scheme) != "http") return CURL_PREREQFUNC_OK;
  if (LoopbackListenerBelongsTo(aServerIp, aServerPort, ::geteuid())) return CURL_PREREQFUNC_OK;
  check->mRefused = true;
  print_red("The server on " + std::string(aServerIp) + " port " + std::to_string(aServerPort) +
                " is not this user's own: nothing is sent to it over plain HTTP",
            "SERVER");
  return CURL_PREREQFUNC_ABORT;
}

// A server that keeps a connection open between requests may announce how long it waits for the next
// one ("Keep-Alive: timeout=N"); a connection idle for about that long may be closed by it just as the
// next request goes out, and a request sent then may or may not have been read. The client therefore
// reuses a connection only while it has been idle for at least a second less than the server waits:
// the seconds it was idle (counted whole, as the HTTP client does) must stay below N - 1. The header
// callback keeps N of the last answer's head in the long it is given (-1 when the head named none).
// How long the HTTP client reuses an idle connection of a server that announced no bound (its default).
constexpr long kHttpClientConnectionMaxAge = 118;

size_t NoteKeepAlive(char* aData, size_t aSize, size_t aCount, void* aUser) {
  auto* announced = static_cast<long*>(aUser);
  const std::size_t bytes = aSize * aCount;
  const std::string_view line(aData, bytes);
  if (line.starts_with("HTTP/")) *announced = -1;  // the head of another answer begins
  const std::size_t colon = line.find(':');
  if (colon == std::string_view::npos || AsciiLowerText(line.substr(0, colon)) != "keep-alive") return bytes;
  const std::string value = AsciiLowerText(line.substr(colon + 1));
  const std::size_t at = value.find("timeout=");
  long seconds = -1;
  if (at != std::string::npos) {
    const char* start = value.data() + at + 8;
    if (std::from_chars(start, value.data() + value.size(), seconds).ec != std::errc()) seconds = -1;
  }
  *announced = seconds;
  return bytes;
}

// A download's chunks go to its sink when the reply's status is 200.
struct SinkTarget {
  CURL* mCurl;
  VxDownloadSink* mSink;
  std::uint64_t mReceived = 0;
};

size_t WriteToSink(char* aData, size_t aSize, size_t aCount, void* aUser) {
  auto* target = static_cast<SinkTarget*>(aUser);
  const size_t bytes = aSize * aCount;
  long status = 0;
  curl_easy_getinfo(target->mCurl, CURLINFO_RESPONSE_CODE, &status);
  if (status != 200) return bytes;  // the body of a refusal is not kept
  if (target->mSink->mWrite && !target->mSink->mWrite(aData, bytes)) return 0;
  target->mReceived += bytes;
  if (target->mSink->mProgress) {
    curl_off_t total = -1;
    curl_easy_getinfo(target->mCurl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &total);
    target->mSink->mProgress(target->mReceived, total > 0 ? static_cast<std::uint64_t>(total) : 0);
  }
  return bytes;
}

// Appends a form name or value URL-encoded as the HTTP client's own escape does: every byte except
// A-Z a-z 0-9 - . _ ~ as %XX with upper-case hex digits.
void AppendFormEscaped(std::string& aOut, std::string_view aText) {
  constexpr char kUpperHex[] = "0123456789ABCDEF";
  for (const char c : aText) {
    const auto b = static_cast<unsigned char>(c);
    if ((b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || (b >= '0' && b <= '9') || b == '-' || b == '.' ||
        b == '_' || b == '~') {
      aOut += c;
    } else {
      aOut += '%';
      aOut += kUpperHex[b >> 4];
      aOut += kUpperHex[b & 0xF];
    }
  }
}

// 127.0.0.0/8 in the dotted form that the address parser normalises to: four decimal numbers up to 255.
bool IsLoopbackIpv4(std::string_view aHost) {
  const char* at = aHost.data();
  const char* const end = at + aHost.size();
  unsigned first = 0;
  for (int i = 0; i < 4; ++i) {
    if (i > 0) {
      if (at == end || *at != '.') return false;
      ++at;
    }
    unsigned part = 0;
    const auto [next, error] = std::from_chars(at, end, part);
    if (error != std::errc() || next == at || part > 255) return false;
    if (i == 0) first = part;
    at = next;
  }
  return at == end && first == 127;
}

// Host names compare in ASCII letter case, whatever the locale.
bool IsLoopbackHost(std::string_view aHost) {
  const std::string host = AsciiLowerText(aHost);
  return host == "localhost" || host == "[::1]" || host == "::1" || IsLoopbackIpv4(host);
}

// The error code of a failed exchange. aRequestSent: the request went out (so the connection stood).
int ErrorCode(CURLcode aCode, bool aRequestSent) {
  switch (aCode) {
    case CURLE_OPERATION_TIMEDOUT:
      return aRequestSent ? VX_SERVER_TIMED_OUT : VX_SERVER_NO_CONNECTION;
    case CURLE_COULDNT_CONNECT:
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_PROXY:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_INVALIDCERTSTATUS:
    case CURLE_SSL_CRL_BADFILE:
    case CURLE_SSL_CLIENTCERT:
    case CURLE_SSL_ENGINE_NOTFOUND:
    case CURLE_SSL_ENGINE_SETFAILED:
    case CURLE_SSL_ENGINE_INITFAILED:
    case CURLE_USE_SSL_FAILED:
    case CURLE_QUIC_CONNECT_ERROR:
      return VX_SERVER_NO_CONNECTION;
    case CURLE_WEIRD_SERVER_REPLY:
    case CURLE_HTTP_RETURNED_ERROR:
    case CURLE_HTTP2:
    case CURLE_HTTP2_STREAM:
    case CURLE_HTTP3:
      return VX_SERVER_HTTP_ERROR;
    default:
      return VX_SERVER_REQUEST_FAILED;
  }
}

}  // namespace

struct VxServerTransfer::State {
  CURLM* mMulti = nullptr;  // keeps the connection between requests
  CURL* mCurl = nullptr;
  curl_slist* mHeaders = nullptr;
  std::string mFormBody;        // the body of the latest form POST; its room is kept for the next
  long mKeptAliveSeconds = -1;  // how long the server said it keeps the connection (NoteKeepAlive)
};

VxServerTransfer::VxServerTransfer() : mState(std::make_unique<State>()) {
  InitCurlOnce();
  mState->mMulti = curl_multi_init();
  mState->mCurl = curl_easy_init();
  // The HTTP client's own "Expect: 100-continue" is switched off: the system sends no extra headers
  // and a server need not answer an interim reply.
  mState->mHeaders = curl_slist_append(nullptr, "Expect:");
}

VxServerTransfer::~VxServerTransfer() {
  if (mState->mCurl) curl_easy_cleanup(mState->mCurl);
  if (mState->mMulti) curl_multi_cleanup(mState->mMulti);
  curl_slist_free_all(mState->mHeaders);
}

bool VxServerTransfer::AddressAllowed(const std::string& aUrl) {
  CURLU* url = curl_url();
  if (!url) return false;
  bool allowed = false;
  if (curl_url_set(url, CURLUPART_URL, aUrl.c_str(), 0) == CURLUE_OK) {
    char* scheme = nullptr;
    char* host = nullptr;
    if (curl_url_get(url, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK &&
        curl_url_get(url, CURLUPART_HOST, &host, 0) == CURLUE_OK) {
      const std::string s = scheme;
      allowed = s == "https" || (s == "http" && IsLoopbackHost(host));
    }
    curl_free(scheme);
    curl_free(host);
  }
  curl_url_cleanup(url);
  return allowed;
}

VxServerReply VxServerTransfer::Get(const std::string& aUrl, const VxTransferSettings& aSettings, bool aPathAsIs) {
  if (!mState->mCurl || !mState->mMulti || !AddressAllowed(aUrl)) return {VX_SERVER_REQUEST_FAILED, 0, {}};
  curl_easy_reset(mState->mCurl);
  curl_easy_setopt(mState->mCurl, CURLOPT_HTTPGET, 1L);
  curl_easy_setopt(mState->mCurl, CURLOPT_PATH_AS_IS, aPathAsIs ? 1L : 0L);
  return Perform(aUrl, aSettings);
}

VxServerReply VxServerTransfer::GetToSink(const std::string& aUrl, const VxTransferSettings& aSettings,
                                          VxDownloadSink& aSink) {
  if (!mState->mCurl || !mState->mMulti || !AddressAllowed(aUrl)) return {VX_SERVER_REQUEST_FAILED, 0, {}};
  curl_easy_reset(mState->mCurl);
  curl_easy_setopt(mState->mCurl, CURLOPT_HTTPGET, 1L);
  return Perform(aUrl, aSettings, &aSink);
}

VxServerReply VxServerTransfer::PostForm(const std::string& aUrl, const VxTransferSettings& aSettings,
                                         const std::vector<VxFormField>& aFields) {
  if (!mState->mCurl || !mState->mMulti || !AddressAllowed(aUrl)) return {VX_SERVER_REQUEST_FAILED, 0, {}};
  curl_easy_reset(mState->mCurl);
  std::string& body = mState->mFormBody;
  body.clear();
  for (const auto& [name, value] : aFields) {
    if (!body.empty()) body += '&';
    AppendFormEscaped(body, name);
    body += '=';
    AppendFormEscaped(body, value);
  }
  curl_easy_setopt(mState->mCurl, CURLOPT_POST, 1L);
  curl_easy_setopt(mState->mCurl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
  curl_easy_setopt(mState->mCurl, CURLOPT_POSTFIELDS, body.c_str());
  return Perform(aUrl, aSettings);
}

VxServerReply VxServerTransfer::PostMultipart(const std::string& aUrl, const VxTransferSettings& aSettings,
                                              const std::vector<VxFormField>& aFields,
                                              const std::vector<std::uint8_t>& aFile) {
  if (!mState->mCurl || !mState->mMulti || !AddressAllowed(aUrl)) return {VX_SERVER_REQUEST_FAILED, 0, {}};
  curl_easy_reset(mState->mCurl);
  curl_mime* mime = curl_mime_init(mState->mCurl);
  if (!mime) return {VX_SERVER_REQUEST_FAILED, 0, {}};
  bool built = true;
  for (const auto& [name, value] : aFields) {
    curl_mimepart* part = curl_mime_addpart(mime);
    built = built && part && curl_mime_name(part, std::string(name).c_str()) == CURLE_OK &&
            curl_mime_data(part, value.data(), value.size()) == CURLE_OK;
  }
  curl_mimepart* file = curl_mime_addpart(mime);
  built = built && file && curl_mime_name(file, "file") == CURLE_OK &&
          curl_mime_data(file, reinterpret_cast<const char*>(aFile.data()), aFile.size()) == CURLE_OK &&
          curl_mime_filename(file, "blob") == CURLE_OK && curl_mime_type(file, "application/octet-stream") == CURLE_OK;
  if (!built) {
    curl_mime_free(mime);
    return {VX_SERVER_REQUEST_FAILED, 0, {}};
  }
  curl_easy_setopt(mState->mCurl, CURLOPT_MIMEPOST, mime);
  VxServerReply reply = Perform(aUrl, aSettings);
  curl_easy_setopt(mState->mCurl, CURLOPT_MIMEPOST, nullptr);
  curl_mime_free(mime);
  return reply;
}

VxServerReply VxServerTransfer::Perform(const std::string& aUrl, const VxTransferSettings& aSettings,
                                        VxDownloadSink* aSink) {
  CURL* curl = mState->mCurl;
  VxServerReply reply;
  const auto timeout = std::max(aSettings.mTimeout, std::chrono::milliseconds(1));
  const long timeoutMs = static_cast<long>(timeout.count());
  curl_easy_setopt(curl, CURLOPT_URL, aUrl.c_str());
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_HTTPHEADER, mState->mHeaders);
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, aSettings.mFollowRedirects ? 1L : 0L);
  curl_easy_setopt(curl, CURLOPT_MAXREDIRS, static_cast<long>(kMaxRedirects));
  curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "https");
  curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(aSettings.mMaxBodyBytes));
  // Reuse of the kept connection within what its server announced (NoteKeepAlive); the HTTP client's
  // own bound otherwise. Both are set on every request: the handle keeps its options from the last.
  const long announced = mState->mKeptAliveSeconds;
  curl_easy_setopt(curl, CURLOPT_FRESH_CONNECT, announced >= 0 && announced <= 1 ? 1L : 0L);
  curl_easy_setopt(curl, CURLOPT_MAXAGE_CONN, announced > 1 ? announced - 2 : kHttpClientConnectionMaxAge);
  mState->mKeptAliveSeconds = -1;
  curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, &NoteKeepAlive);
  curl_easy_setopt(curl, CURLOPT_HEADERDATA, &mState->mKeptAliveSeconds);
  ListenerCheck listenerCheck{curl};
  curl_easy_setopt(curl, CURLOPT_SOCKOPTFUNCTION, &NoteNewConnection);
  curl_easy_setopt(curl, CURLOPT_SOCKOPTDATA, &listenerCheck);
  curl_easy_setopt(curl, CURLOPT_PREREQFUNCTION, &CheckListener);
  curl_easy_setopt(curl, CURLOPT_PREREQDATA, &listenerCheck);
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
  if (!aSettings.mCaFile.empty()) curl_easy_setopt(curl, CURLOPT_CAINFO, aSettings.mCaFile.c_str());
  // A loopback server is never reached through a proxy.
  curl_easy_setopt(curl, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");
  // Connecting (TCP and TLS) within the time-out; a whole exchange within a bounded multiple of it.
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs);
  const long wholeMs = aSettings.mWholeExchange.count() > 0 ? static_cast<long>(aSettings.mWholeExchange.count())
                                                            : timeoutMs * kWholeExchangeTimeouts;
  curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, wholeMs);
  SinkTarget sinkTarget{curl, aSink};
  BodyTarget bodyTarget{curl, reply.mBody, aSettings.mMaxBodyBytes};
  if (aSink) {
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &WriteToSink);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &sinkTarget);
  } else {
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &WriteBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &bodyTarget);
  }

  // The reply time-out: once the request has gone out, no pause longer than the time-out in which
  // neither a byte is sent nor one received, and no span of the least-bytes span that moves fewer
  // bytes than the least (a reply that trickles is still awaited). Measured here, since the HTTP
  // client's own low-speed check averages over several seconds.
  CURLM* multi = mState->mMulti;
  if (curl_multi_add_handle(multi, curl) != CURLM_OK) return {VX_SERVER_REQUEST_FAILED, 0, {}};
  const auto pollMs = static_cast<int>(std::min<long>(50, timeoutMs));
  const auto leastBytesSpan = aSettings.mLeastBytesSpan.count() > 0 ? aSettings.mLeastBytesSpan : timeout;
  auto lastActivity = std::chrono::steady_clock::now();
  auto spanStart = lastActivity;
  curl_off_t lastMark = -1;
  curl_off_t spanStartMark = -1;
  CURLcode result = CURLE_OK;
  bool stalled = false;
  bool tooSlow = false;
  for (;;) {
    int running = 0;
    if (curl_multi_perform(multi, &running) != CURLM_OK) {
      result = CURLE_FAILED_INIT;
      break;
    }
    if (running == 0) {
      int left = 0;
      while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
        if (msg->msg == CURLMSG_DONE && msg->easy_handle == curl) result = msg->data.result;
      }
      break;
    }
    long requestBytes = 0;
    long headerBytes = 0;
    curl_off_t sent = 0;
    curl_off_t received = 0;
    curl_easy_getinfo(curl, CURLINFO_REQUEST_SIZE, &requestBytes);
    curl_easy_getinfo(curl, CURLINFO_HEADER_SIZE, &headerBytes);
    curl_easy_getinfo(curl, CURLINFO_SIZE_UPLOAD_T, &sent);
    curl_easy_getinfo(curl, CURLINFO_SIZE_DOWNLOAD_T, &received);
    const auto now = std::chrono::steady_clock::now();
    if (requestBytes > 0) {
      const curl_off_t mark = requestBytes + headerBytes + sent + received;
      if (mark != lastMark) {
        lastMark = mark;
        lastActivity = now;
      } else if (now - lastActivity > timeout) {
        stalled = true;
        break;
      }
      if (spanStartMark < 0) {
        spanStart = now;
        spanStartMark = mark;
      } else if (now - spanStart >= leastBytesSpan) {
        if (static_cast<std::uint64_t>(mark - spanStartMark) < aSettings.mLeastBytes) {
          tooSlow = true;
          break;
        }
        spanStart = now;
        spanStartMark = mark;
      }
    }
    curl_multi_poll(multi, nullptr, 0, pollMs, nullptr);
  }
  long requestBytes = 0;
  curl_easy_getinfo(curl, CURLINFO_REQUEST_SIZE, &requestBytes);
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &reply.mStatus);
  curl_off_t retryAfter = 0;
  if (curl_easy_getinfo(curl, CURLINFO_RETRY_AFTER, &retryAfter) == CURLE_OK && retryAfter > 0) {
    reply.mRetryAfterSeconds = static_cast<std::int64_t>(retryAfter);
  }
  curl_multi_remove_handle(multi, curl);
  if (stalled || tooSlow) return {VX_SERVER_TIMED_OUT, 0, {}, tooSlow};
  if (listenerCheck.mRefused) return {VX_SERVER_NO_CONNECTION, 0, {}};
  if (result == CURLE_FILESIZE_EXCEEDED || bodyTarget.mTooLarge) return {VX_SERVER_REQUEST_FAILED, 0, {}, false, true};
  if (result == CURLE_UNSUPPORTED_PROTOCOL && requestBytes > 0 && reply.mStatus == 0) {
    // The server answered the request with bytes that are no HTTP reply.
    return {VX_SERVER_HTTP_ERROR, 0, {}};
  }
  // The failure is the caller's to report: the transport logs only the request line.
  if (result != CURLE_OK) return {ErrorCode(result, requestBytes > 0), 0, {}};
  return reply;
}
