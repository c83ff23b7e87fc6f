// The HTTP exchanges of the server client, on libcurl: one handle, reused (and its connection kept)
// from one request to the next. Not thread-safe: VxServerLink uses it under its request lock.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "VxServerLink.h"

// Outcome of one exchange: mError is 0 and mStatus the HTTP status, or mError is one of
// 10001..10004 (VxServerLink.h) and nothing was received. A failed exchange also tells whether it
// was cut for moving too little (mTooSlow, with 10003) or for a body above its cap (mTooLarge, with
// 10004).
struct VxServerReply {
  int mError = 0;
  long mStatus = 0;
  std::string mBody;
  bool mTooSlow = false;
  bool mTooLarge = false;
  // The seconds to wait that the reply's "Retry-After" names (in seconds, or as a date from now), 0
  // when it names none.
  std::int64_t mRetryAfterSeconds = 0;
};

// One form field: name and value, unescaped (the texts must outlive the call).
using VxFormField = std::pair<std::string_view, std::string_view>;

struct VxTransferSettings {
  std::chrono::milliseconds mTimeout{10000};
  std::string mCaFile;
  // Longest whole exchange; zero: 12 time-outs.
  std::chrono::milliseconds mWholeExchange{0};
  // Once the request has gone out, every span of mLeastBytesSpan (zero: the time-out) must move at
  // least mLeastBytes bytes, sent and received together; an exchange that moves less is cut as timed
  // out (mTooSlow), however steadily its bytes trickle.
  std::uint64_t mLeastBytes = VX_SERVER_LEAST_BYTES;
  std::chrono::milliseconds mLeastBytesSpan{0};
  // Largest body: a reply announced larger fails at once, one that grows larger is cut (mTooLarge).
  std::uint64_t mMaxBodyBytes = VX_SERVER_MAX_BODY;
  // Redirects are followed (to https only); otherwise a redirect's status comes back as it is.
  bool mFollowRedirects = true;
};

// Where a download's body goes: chunk by chunk, as it arrives, instead of into the reply.
struct VxDownloadSink {
  // Takes the next chunk of a reply with the status 200 (the body of any other status is dropped);
  // false ends the transfer with VX_SERVER_REQUEST_FAILED.
  std::function<bool(const char* aData, std::size_t aBytes)> mWrite;
  // After each chunk: the bytes received so far and the length the reply announced (0 unknown).
  std::function<void(std::uint64_t aReceived, std::uint64_t aTotal)> mProgress;
};

class VxServerTransfer {
 public:
  VxServerTransfer();
  ~VxServerTransfer();
  VxServerTransfer(const VxServerTransfer&) = delete;
  VxServerTransfer& operator=(const VxServerTransfer&) = delete;

  // GET of the address. aPathAsIs sends the path without folding "." and ".." segments.
  VxServerReply Get(const std::string& aUrl, const VxTransferSettings& aSettings, bool aPathAsIs);
  // GET of a file whose body goes to aSink (the reply's body stays empty); the sink counts what it
  // takes, the body cap only refuses a reply announced larger.
  VxServerReply GetToSink(const std::string& aUrl, const VxTransferSettings& aSettings, VxDownloadSink& aSink);
  // POST of a URL-encoded form with the fields in the order given (names and values unescaped). The
  // form is written into one body buffer that every POST reuses.
  VxServerReply PostForm(const std::string& aUrl, const VxTransferSettings& aSettings,
                         const std::vector<VxFormField>& aFields);
  // POST of a multipart form: the fields in the order given, then the file part "file".
  VxServerReply PostMultipart(const std::string& aUrl, const VxTransferSettings& aSettings,
                              const std::vector<VxFormField>& aFields, const std::vector<std::uint8_t>& aFile);

  // True when the address is one the client may use: https, or http to a loopback host. Plain http
  // reaches a loopback server only when the socket listening there is this user's own (checked on
  // every new connection): a listener of another local user could read every request.
  static bool AddressAllowed(const std::string& aUrl);

 private:
  struct State;
  VxServerReply Perform(const std::string& aUrl, const VxTransferSettings& aSettings, VxDownloadSink* aSink = nullptr);
  std::unique_ptr<State> mState;
};
