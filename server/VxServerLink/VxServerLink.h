// VxServerLink: the one client of the server (accounts, composition services, community), one
// operation per endpoint, every request signed and every answer checked, one request at a time.
//
// ================================================================================================
// The protocol (what a server must speak; the endpoint table is docs/protocol.md)
// ================================================================================================
// Shared settings (core/VxConstants, environment overrides): the base address B (VxServerWeb(),
// scheme and host[:port], no trailing "/"), the signing text Ks (VxSigningText()) and the
// answer-check text Kc (VxCheckText()). Helpers (VxServerWire.h):
//   alnum(x)   x with every character that is not an ASCII letter or digit removed
//   sha(x)     SHA-256 of the UTF-8 bytes of x as 64 lower-case hex characters
//   J(v)       JsonPayloadText (VxJsonText.h): JSON with ", " and ": " separators, keys in insertion
//              order, every character outside 0x20..0x7E as \uXXXX (lower-case hex, surrogate pairs
//              above U+FFFF; \" \\ \b \f \n \r \t), reals in the shortest round-trip form ("100.0",
//              "0.0001", "1e-05", "1e+16", "-0.0")
//   Disp(v)    JsonDisplayText: the display text (single-quoted texts, True/False/None, inf/nan)
// Nonce N: 16 distinct characters of a-z A-Z 0-9, a new one for every request.
// Request text R = N + signature (32 characters).
//
// Signed POST to B + path:
//   P = J(fields), fields in the order of the endpoint table.
//   signature = first 16 hex characters of sha(alnum(Ks + P)). Neither N nor the path is signed.
//   Body: application/x-www-form-urlencoded "data=" P "&request=" R; an upload instead goes as
//   multipart/form-data with the parts "data" (P), "request" (R) and "file" (the bytes; file name
//   "blob", type application/octet-stream). An upload with no bytes goes URL-encoded.
// Signed GET:
//   Address: B + path + "/" item1 + ... + "/" itemN + "/" + R. An item is a text as it is or a whole
//   number in decimal; in the address every byte outside A-Z a-z 0-9 - . _ ~ ! $ & ' ( ) * + , ; = : @ /
//   is percent-encoded. The server takes the last segment as R and the decoded segments between the
//   path and R as the items. "/" inside an item stays, so such an item spreads over several segments
//   (the item count of each endpoint is fixed; no endpoint sends an item with "/": its items are
//   numbers, tokens, song ids and a language code).
//   signature = first 16 hex characters of sha(Ks + N + item1 + ... + itemN): nothing removed,
//   nothing between the parts, unescaped texts. The path is not signed.
// Answer (both): HTTP 200 with the body {"data": D, "response": H}, D a JSON object.
//   POST: H = sha(alnum(Kc + R + lower(J(D) with spaces removed)))
//   GET:  H = sha(alnum(Kc + R + full_lower(Disp(D) with every ": None" replaced by ": null")))
//   Only D is lower-cased; Kc and R keep their case. H is 64 lower-case hex characters; anything else
//   fails the check. The server writes D in any JSON form: the client parses it (keeping key order and
//   whole numbers apart from reals) and writes J or Disp anew.
// Golden vector: D = {"a": "b c", "n": 100, "f": 100.0, "t": true, "z": null, "l": [null, 1], "u": "é"}
//   adds "abcn100f1000ttrueznulllnull1uu00e9" to a POST check input and
//   "abcn100f1000ttrueznulllnone1u" to a GET check input.
// The check binds an answer to its request's nonce; it is no protection of its own (the texts ship
// with every client). Protection comes from TLS: certificates are always verified, and plain HTTP is
// used only for loopback hosts (127.0.0.0/8, ::1, localhost) whose listening socket belongs to this
// user (VxLoopbackOwner.h). Signed requests follow no redirect (a redirect's status is the answer);
// the unsigned downloads follow redirects to https only, at most 5.
// Time-outs: connecting (TCP and TLS) within T, and no pause longer than T while the reply is
// awaited or received (T = VX_SERVER_TIMEOUT_SECONDS = 10 s); an exchange that moves less than
// VX_SERVER_LEAST_BYTES in T after the request went out is still waiting after T, and times out
// too; a whole exchange ends after 12 T at most.
// Answer sizes: a signed answer may be VX_SERVER_MAX_ANSWER bytes and VX_SERVER_MAX_ANSWER_VALUES
// JSON values (the render and MIDI answers, which carry every note event of a song,
// VX_SERVER_MAX_EVENTS_ANSWER and VX_SERVER_MAX_EVENTS_ANSWER_VALUES); the update manifest the
// ordinary answer's; the files and song files VX_SERVER_MAX_BODY bytes. A larger body is cut as it
// arrives (10004), more values are refused while the answer is read (10000), so no answer costs more
// memory than its bounds allow.
//
// Answers of the client's endpoint operations: the data dictionary D, or an error answer {"error": c}:
//   10000  the answer is not a checked data dictionary: not JSON, not an object, no "data" or
//          "response", a "data" that is null or not an object, or a digest that differs
//   10001  HTTP protocol failure (a malformed reply)
//   10002  no connection: refused, host not found, TLS failure (certificate, host name), connecting
//          took longer than T
//   10002  also: plain HTTP to a loopback port where another user's socket listens
//   10003  the reply did not come within T after the request was sent, or came too slowly
//   10004  any other failure: an address the client refuses (plain HTTP to a non-loopback host, a
//          scheme other than http/https), too many redirects, a broken transfer, an answer above
//          its size bound
//   other  the HTTP status of a reply other than 200 (its body is not read)
//
// Unsigned downloads (plain GET, no nonce, no check), each under the same time-outs:
//   B + "/" + remote path                     -> a file in a folder (article images)
//   B + "/update/manifest/vx_manifest_" + VX_PLATFORM_WORD + "_" + build + ".json"
//   B + "/community/" + ("discoveries"|"remixes") + "/" + last character of name + "/" + name
// ================================================================================================
//
// Threads: every operation may be called from any thread. One lock (mRequestLock) is held from the
// building of a request until its answer is checked, so requests never overlap; a caller waits for
// the request in flight. The user id, installation id and session token have their own small lock.
// Nothing secret is logged: the log gets "API POST = <address>", "API GET = <address>" (an item equal
// to the session token masked) and "DOWNLOAD = <address>"; bodies, passwords, tokens and the two
// protocol texts never.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "VxConstants.h"
#include "VxJsonText.h"

// ---- Result codes of the client ----
inline constexpr int VX_SERVER_CHECK_FAILED = 10000;       // the answer failed the answer check
inline constexpr int VX_SERVER_HTTP_ERROR = 10001;         // HTTP protocol failure
inline constexpr int VX_SERVER_NO_CONNECTION = 10002;      // no connection to the server
inline constexpr int VX_SERVER_TIMED_OUT = 10003;          // no answer within the time-out
inline constexpr int VX_SERVER_REQUEST_FAILED = 10004;     // any other failure of the request
inline constexpr int VX_SERVER_NO_RESULT = 37240284;       // ResultCode: neither "error" nor "status"
inline constexpr int VX_SERVER_NO_RESULT_FLAG = 26739287;  // Succeeded: the same case
// Unsigned downloads.
inline constexpr int VX_DOWNLOAD_FILE_STATUS = 37625450;      // file download: status other than 200
inline constexpr int VX_DOWNLOAD_FILE_WRITE = 31293678;       // file download: no plain name or write failed
inline constexpr int VX_DOWNLOAD_MANIFEST_STATUS = 41937022;  // manifest: status other than 200
inline constexpr int VX_DOWNLOAD_MANIFEST_TEXT = 99626543;    // manifest: not a JSON object
inline constexpr int VX_DOWNLOAD_SONG_KIND = 89245612;        // song file: kind neither discovery nor remix
inline constexpr int VX_DOWNLOAD_SONG_STATUS = 54503762;      // song file: status other than 200 and 503
// The HTTP status of a server too busy to hand out a file at that moment (its database away, say); its
// "Retry-After" names the seconds to wait. A song file answered so is told as a busy server
// (VX_SERVER_BUSY, VxSongFileReply).
inline constexpr long VX_HTTP_SERVICE_UNAVAILABLE = 503;
// "status" of an answer that asks to wait: too many failed log-ins of the account, too many wrong or
// mailed codes, songs or comments of one account, or a server too busy for the request at that moment
// (a password to check, a song file to read, a write held up by others). The answer carries
// "retry_after" (seconds) and a "message"; the program tells a limit of the accounts in its own words
// with the time it ends (VxAccountLimitText), never as a wrong password, and a busy server as below.
inline constexpr int VX_SERVER_TRY_LATER = 1011;
// "status" of a code that is wrong, used up or no longer holds. A code mailed last that no longer holds
// is told by the answer's VX_SERVER_CODE_STATE_KEY: VX_SERVER_CODE_VOIDED (wrong tries voided it) or
// VX_SERVER_CODE_EXPIRED (its time ended). The code typed is not compared with it then: no code
// typed passes until a new one is mailed.
inline constexpr int VX_SERVER_CODE_WRONG = 1004;
inline constexpr const char* VX_SERVER_CODE_STATE_KEY = "code_state";
inline constexpr const char* VX_SERVER_CODE_VOIDED = "voided";
inline constexpr const char* VX_SERVER_CODE_EXPIRED = "expired";
// A busy server's answer (IsBusyAnswer) is VX_SERVER_TRY_LATER with a "message" that begins with these
// words; the program tells the member of it in its own words (VX_TEXT_SERVER_BUSY), wherever a request
// gets it, through the client code VX_SERVER_BUSY (ResultCodeTellingBusy).
inline constexpr std::string_view VX_SERVER_BUSY_WORDS = "the server is busy";
inline constexpr int VX_SERVER_BUSY = 63401872;
// "status" of a like of a song that the member liked before: the server holds the like already.
inline constexpr int VX_SERVER_LIKED_BEFORE = 1015;
// Largest body of a file or song file download; a larger one fails with 10004.
inline constexpr std::size_t VX_SERVER_MAX_BODY = 64u << 20;
// Largest signed answer (and update manifest) and the most JSON values it may hold: the longest list
// page, news answer or composition of the reference server is well below a megabyte, and a megabyte
// of JSON holds at most 524,289 values (two bytes a value). Reading the most values costs about 50 MB.
inline constexpr std::size_t VX_SERVER_MAX_ANSWER = 4u << 20;
inline constexpr std::size_t VX_SERVER_MAX_ANSWER_VALUES = 600'000;
// The render and MIDI answers: every note event of a song (the reference server sends at most a
// million, about 25 MiB of JSON; five values each).
inline constexpr std::size_t VX_SERVER_MAX_EVENTS_ANSWER = 32u << 20;
inline constexpr std::size_t VX_SERVER_MAX_EVENTS_ANSWER_VALUES = 5'250'000;
// The least an exchange moves in one time-out once its request has gone out.
inline constexpr std::uint64_t VX_SERVER_LEAST_BYTES = 1024;

// A request that cannot be built from what the caller gave (a missing key, a value of a kind that
// cannot stand in the request). Raised before the request is sent; the lock is free again.
// A value that cannot be written as JSON raises VxJsonWriteError in the same way.
class VxServerRequestError : public std::invalid_argument {
 public:
  using std::invalid_argument::invalid_argument;
};

// The song file of a community song: its bytes (mCode 0), or the code of the failure. A server too
// busy for it (VX_HTTP_SERVICE_UNAVAILABLE) gives VX_SERVER_BUSY and, when its "Retry-After" names a
// wait, that wait in whole seconds.
struct VxSongFileReply {
  int mCode = 0;
  std::optional<std::vector<std::uint8_t>> mBytes;
  std::optional<std::int64_t> mRetryAfter;
};

// Connection settings of one client. The defaults are the settings of the system.
struct VxServerLinkConfig {
  std::string mBaseAddress = VxServerWeb();
  std::string mSigningText = VxSigningText();
  std::string mCheckText = VxCheckText();
  // Connect time-out and longest pause while awaiting or receiving the reply.
  std::chrono::milliseconds mTimeout{VX_SERVER_TIMEOUT_SECONDS * 1000};
  // PEM file of the certificate authorities that verify the server; empty: the system's store.
  std::string mCaFile;
};

class VxServerTransfer;
struct VxServerReply;
struct VxPostShape;

class VxServerLink {
 public:
  VxServerLink();
  explicit VxServerLink(VxServerLinkConfig aConfig);
  ~VxServerLink();
  VxServerLink(const VxServerLink&) = delete;
  VxServerLink& operator=(const VxServerLink&) = delete;

  // ---- Client state and answer codes ----
  // Stores the installation id sent as "serial"; returns 0.
  int SetInstallationId(const std::string& aInstallationId);
  // Result code of an answer: "error", else "status", else 37240284. A value that is not a whole
  // number (null included) and an answer that is not a dictionary give 37240284: a failure.
  static std::int64_t ResultCode(const VxJson& aAnswer);
  // True when "error", else "status", else 26739287, equals 0.
  static bool Succeeded(const VxJson& aAnswer);
  // True for the answer of a server too busy for the request at that moment: "status"
  // VX_SERVER_TRY_LATER with a "message" text that begins with VX_SERVER_BUSY_WORDS (an account whose
  // log-ins pause, or a limit of one member, is not a busy server).
  static bool IsBusyAnswer(const VxJson& aAnswer);
  // ResultCode, except VX_SERVER_BUSY for a busy answer: the code that the program tells the member.
  static std::int64_t ResultCodeTellingBusy(const VxJson& aAnswer);
  std::int64_t GetUserId() const;
  std::string GetInstallationId() const;
  std::string GetSessionToken() const;

  // ---- Unsigned downloads ----
  // B/aRemotePath into the folder aFolder under the last segment of aRemotePath (written to a
  // temporary file, then renamed). 0, 37625450, 31293678, or 10001..10004 for a failed exchange.
  int DownloadFile(const std::string& aRemotePath, const std::string& aFolder);
  // The update manifest of a build: (0, object), (41937022, {}), (99626543, {}) or (10001..10004, {}).
  std::pair<int, VxJson> DownloadUpdateManifest(std::int64_t aBuild);
  // The song file of a community song: 0 with the bytes, or 89245612, 54503762, VX_SERVER_BUSY (with
  // the Retry-After's seconds when it names them) or 10001..10004 without bytes.
  VxSongFileReply DownloadCommunitySong(std::int64_t aSongType, const std::string& aName);

  // ---- Application event, log-in, registration, news, profile ----
  // POST /api/app/event: a copy of the event with "user" (when missing) and "serial" set.
  VxJson SendAppEvent(const VxJson& aEvent);
  // POST /api/users/login; keeps the user id (always) and the answer's "token" (when present).
  VxJson LogIn(std::int64_t aUserId, const std::string& aPassword);
  // GET /api/users/logout/<user id>, only for a user whose log-in succeeded in this run.
  void LogOut();
  // POST /api/users/register.
  VxJson RegisterAccount(const std::string& aAccountName, const std::string& aPassword, const std::string& aEmail,
                         const std::string& aVerificationCode, const std::string& aDisplayName, const std::string& aBio,
                         const std::string& aAvatar);
  // GET /api/services/articles/<newest time>/<language>.
  VxJson FetchArticles(std::int64_t aNewestTime, const std::string& aLanguage);
  // GET /api/users/profile/<user id>/<token>.
  VxJson FetchProfile(std::int64_t aUserId);
  // POST /api/users/profile.
  VxJson UploadProfile(std::int64_t aUserId, const std::string& aDisplayName, const std::string& aBio);
  // POST /api/users/challenge.
  VxJson SetSecurityQuestion(const std::string& aQuestion, const std::string& aSecurityAnswer);

  // ---- Account verification, recovery and change (user id from the user name) ----
  VxJson CheckNameAvailable(const std::string& aAccountName);
  VxJson RequestEmailVerification(const std::string& aAccountName, const std::string& aEmail);
  VxJson CheckVerificationCode(const std::string& aAccountName, const std::string& aEmail,
                               const std::string& aVerificationCode);
  VxJson RequestRecoveryCode(const std::string& aAccountName, const std::string& aEmail);
  VxJson CheckRecoveryCode(const std::string& aAccountName, const std::string& aEmail,
                           const std::string& aVerificationCode);
  VxJson ResetPassword(const std::string& aAccountName, const std::string& aPassword, const std::string& aEmail,
                       const std::string& aVerificationCode);
  VxJson ChangePassword(const std::string& aAccountName, const std::string& aOldPassword,
                        const std::string& aNewPassword);
  VxJson ChangeEmail(const std::string& aAccountName, const std::string& aNewEmail,
                     const std::string& aVerificationCode);

  // ---- Composition services (lists and dictionaries are sent as given) ----
  VxJson RequestTracks(const VxJson& aAlbums);
  VxJson RequestSeeds(const VxJson& aAlbums);
  VxJson RequestValidation(std::int64_t aSongId, const VxJson& aSong, std::int64_t aSongKey);
  VxJson RequestRender(std::int64_t aSongId, const VxJson& aSong, std::int64_t aValidationCode,
                       const std::string& aFormat);
  VxJson RequestMidi(std::int64_t aSongId, const VxJson& aSong);
  VxJson RequestComposition(std::int64_t aSongId, const VxJson& aSeeds, const VxJson& aStructure,
                            const VxJson& aSections);
  VxJson RequestPhraseNotes(const VxJson& aSeed);

  // ---- Community songs ----
  // Dictionaries: only the keys named in docs/protocol.md are read; a missing one raises
  // VxServerRequestError. The upload's "blob" is a binary value (VxJson::binary), or null / empty for
  // an upload without a file part.
  VxJson CheckCommunitySong(const VxJson& aSong);
  VxJson UploadCommunitySong(const VxJson& aSong);
  VxJson EditCommunitySong(const VxJson& aSong);
  VxJson FetchCommunityList(const VxJson& aListQuery);
  VxJson FetchSongInfo(std::int64_t aSongType, std::int64_t aUploadId);
  // POST /api/community/event: a copy of the event with "user_id" and "token" set.
  VxJson SendCommunityEvent(const VxJson& aEvent);

  // ---- Community social ----
  VxJson FetchActivity(std::int64_t aLastActivityId);
  VxJson FetchNotifications(std::int64_t aLastNotificationId);
  VxJson PostComment(std::int64_t aSongType, std::int64_t aUploadId, std::int64_t aUploaderId,
                     const std::string& aComment);
  VxJson FetchComments(std::int64_t aSongType, std::int64_t aUploadId);
  VxJson SendLike(std::int64_t aSongType, std::int64_t aUploadId, std::int64_t aLikeInterval, std::int64_t aScore,
                  std::int64_t aLikedUser);
  VxJson FetchArtists(std::int64_t aViewMode, std::int64_t aUserId);
  VxJson FollowUser(std::int64_t aFollowedUserId, std::int64_t aFollowerScore);
  VxJson UnfollowUser(std::int64_t aFollowedUserId);
  VxJson ClearNotifications();

 private:
  struct Identity {
    std::int64_t mUserId;
    std::string mInstallationId;
    std::string mToken;
  };

  Identity ReadIdentity() const;
  // The signed transports; the caller holds mRequestLock.
  VxJson PostSigned(const std::string& aEndpointPath, const VxJson& aRequestData,
                    const std::vector<std::uint8_t>* aBlob = nullptr);
  VxJson GetSigned(const std::string& aEndpointPath, const std::vector<std::string>& aRequestData);
  // Takes mRequestLock and posts the fields of aShape in its order, signed: each from aGiven, else
  // the session's "user_id", "serial" (installation id) or "token".
  VxJson PostShaped(const VxPostShape& aShape, VxJson aGiven, const std::vector<std::uint8_t>* aBlob = nullptr);
  // Takes mRequestLock and GETs aPath signed with the session's user id, aItems and the token.
  VxJson GetShaped(const std::string& aEndpointPath, const std::vector<std::string>& aItems);
  // One POST of "data" and the user id / token pair, under the lock.
  VxJson SubmitLocked(const std::string& aEndpointPath, const VxJson& aFields);
  VxJson RequestLocked(const std::string& aEndpointPath, const std::vector<std::string>& aItems);
  // A plain GET of a whole body of at most aMaxBytes, the caller holds mRequestLock.
  VxServerReply Fetch(const std::string& aUrl, std::size_t aMaxBytes = VX_SERVER_MAX_BODY);

  VxServerLinkConfig mConfig;
  std::mutex mRequestLock;                      // one request at a time
  std::unique_ptr<VxServerTransfer> mTransfer;  // the HTTP handle, used under mRequestLock
  std::string mPayloadText;  // the payload of the latest POST, its room kept for the next (under mRequestLock)

  mutable std::mutex mIdentityLock;  // guards the three fields below and mSessionUser
  std::int64_t mUserId = 0;
  std::string mInstallationId = "0000000000000000";
  std::string mSessionToken;
  std::int64_t mSessionUser = 0;  // user of the last log-in that succeeded (0: none)
};

// ---- A request that a busy server did not take, sent again ----
// A server answers a request busy (VxServerLink::IsBusyAnswer, or a song file answered
// VX_HTTP_SERVICE_UNAVAILABLE) with nothing of it stored, so the same request may go again once the
// seconds it names ("retry_after", "Retry-After") have passed. The callers do not wait for them: the
// request goes again as a task of its own, queued after the wait, and the sendings after the first
// start within VX_BUSY_RETRY_BOUND of the first one (the client's time-out).
inline constexpr std::chrono::milliseconds VX_BUSY_RETRY_BOUND{VX_SERVER_TIMEOUT_SECONDS * 1000};
// The wait before a request that a busy server answered goes again: the seconds it named (a whole
// number, 1 or more) when the sending after them starts within aBound of the first sending's start
// aFirstSent (aNow: when the answer came); nothing otherwise, and the answer is the request's last.
// Logs each wait it gives.
std::optional<std::chrono::seconds> VxWaitBeforeSendingAgain(std::optional<std::int64_t> aRetryAfter,
                                                             std::chrono::steady_clock::time_point aFirstSent,
                                                             std::chrono::steady_clock::time_point aNow,
                                                             std::chrono::milliseconds aBound = VX_BUSY_RETRY_BOUND);
// The same for a signed answer: a busy answer (IsBusyAnswer) with its "retry_after"; nothing for any
// other answer.
std::optional<std::chrono::seconds> VxWaitBeforeSendingAgain(const VxJson& aAnswer,
                                                             std::chrono::steady_clock::time_point aFirstSent,
                                                             std::chrono::steady_clock::time_point aNow,
                                                             std::chrono::milliseconds aBound = VX_BUSY_RETRY_BOUND);

// The words that tell the member of a request that failed with aCode: the program's own sentence for a
// busy server (VX_TEXT_SERVER_BUSY) for VX_SERVER_BUSY, else aFailure, the request's own failure text.
std::string VxRequestFailureText(std::int64_t aCode, std::string_view aFailure);

// What the wait of an account request's answer holds back (VX_SERVER_TRY_LATER from a limit of the
// accounts, not a busy server): the codes of the account or address (a code check, and the requests
// that use a code), the account's log-ins, or its password changes.
enum class VxAccountWait { CodesHeld, LogInsPaused, PasswordChangesPaused };
// The program's words for aWait of aSeconds from aFrom, or "for a while" without a wait of 1 second to
// 300 days (VX_TEXT_UNTIL_MARK).
std::string VxAccountWaitText(VxAccountWait aWait, std::optional<std::int64_t> aSeconds,
                              std::chrono::system_clock::time_point aFrom = std::chrono::system_clock::now());
// The program's words for an account request's answer that a limit of the server refused, nothing for
// any other answer: a code that no longer holds gives VX_TEXT_CODE_NO_LONGER_VALID, and a wait that is
// not a busy server the words of aWait, ending "retry_after" seconds after aReceived.
std::optional<std::string> VxAccountLimitText(
    const VxJson& aAnswer, VxAccountWait aWait,
    std::chrono::system_clock::time_point aReceived = std::chrono::system_clock::now());
