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

// Outcome of one exchange: mError is 0 and mStatus the HTTP status, or mError is one of
// 10001..10004 (VxServerLink.h) and nothing was received.
struct VxServerReply {
  int mError = 0;
  long mStatus = 0;
  std::string mBody;
};

// One form field: name and value, unescaped (the texts must outlive the call).
using VxFormField = std::pair<std::string_view, std::string_view>;

struct VxTransferSettings {
  std::chrono::milliseconds mTimeout{10000};
  std::string mCaFile;
  // Longest whole exchange; zero: 12 time-outs.
  std::chrono::milliseconds mWholeExchange{0};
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
  // GET of a file whose body goes to aSink (the reply's body stays empty); no size limit of its own.
  VxServerReply GetToSink(const std::string& aUrl, const VxTransferSettings& aSettings, VxDownloadSink& aSink);
  // POST of a URL-encoded form with the fields in the order given (names and values unescaped). The
  // form is written into one body buffer that every POST reuses.
  VxServerReply PostForm(const std::string& aUrl, const VxTransferSettings& aSettings,
                         const std::vector<VxFormField>& aFields);
  // POST of a multipart form: the fields in the order given, then the file part "file".
  VxServerReply PostMultipart(const std::string& aUrl, const VxTransferSettings& aSettings,
                              const std::vector<VxFormField>& aFields, const std::vector<std::uint8_t>& aFile);

  // True when the address is one the client may use: https, or http to a loopback host.
  static bool AddressAllowed(const std::string& aUrl);

 private:
  struct State;
  VxServerReply Perform(const std::string& aUrl, const VxTransferSettings& aSettings, VxDownloadSink* aSink = nullptr);
  std::unique_ptr<State> mState;
};
