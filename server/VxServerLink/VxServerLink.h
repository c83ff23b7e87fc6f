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
// used only for loopback hosts (127.0.0.0/8, ::1, localhost). Redirects are followed to https only,
// at most 5.
// Time-outs: connecting (TCP and TLS) within T, and no pause longer than T while the reply is
// awaited or received (T = VX_SERVERWEB_TOUT = 10 s); a whole exchange ends after 12 T at most.
//
// Answers of the client's endpoint operations: the data dictionary D, or an error answer {"error": c}:
//   10000  the answer is not a checked data dictionary: not JSON, not an object, no "data" or
//          "response", a "data" that is null or not an object, or a digest that differs
//   10001  HTTP protocol failure (a malformed reply)
//   10002  no connection: refused, host not found, TLS failure (certificate, host name), connecting
//          took longer than T
//   10003  the reply did not come within T after the request was sent
//   10004  any other failure: an address the client refuses (plain HTTP to a non-loopback host, a
//          scheme other than http/https), too many redirects, a broken transfer, an answer over 64 MiB
//   other  the HTTP status of a reply other than 200 (its body is not read)
//
// Unsigned downloads (plain GET, no nonce, no check), each under the same time-outs:
//   B + "/" + remote path                     -> a file in a folder (article images)
//   B + "/update/manifest/vx_manifest_" + VX_APP_STORE_ACCESS + "_" + build + ".json"
//   B + "/community/" + ("discoveries"|"remixes") + "/" + last character of name + "/" + name
// ================================================================================================
//
// Threads: every operation may be called from any thread. One lock (mReleaseFlag) is held from the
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
#include <utility>
#include <vector>

#include "VxConstants.h"
#include "VxJsonText.h"

// ---- Result codes of the client ----
inline constexpr int VX_SERVER_CHECK_FAILED = 10000;    // the answer failed the answer check
inline constexpr int VX_SERVER_HTTP_ERROR = 10001;      // HTTP protocol failure
inline constexpr int VX_SERVER_NO_CONNECTION = 10002;   // no connection to the server
inline constexpr int VX_SERVER_TIMED_OUT = 10003;       // no answer within the time-out
inline constexpr int VX_SERVER_REQUEST_FAILED = 10004;  // any other failure of the request
inline constexpr int VX_SERVER_NO_RESULT = 37240284;    // SetNeuronalAIFlow: neither "error" nor "status"
inline constexpr int VX_SERVER_NO_RESULT_FLAG = 26739287;  // DoDynamicDataTranspose: the same case
// Unsigned downloads.
inline constexpr int VX_DOWNLOAD_FILE_STATUS = 37625450;      // file download: status other than 200
inline constexpr int VX_DOWNLOAD_FILE_WRITE = 31293678;       // file download: no plain name or write failed
inline constexpr int VX_DOWNLOAD_MANIFEST_STATUS = 41937022;  // manifest: status other than 200
inline constexpr int VX_DOWNLOAD_MANIFEST_TEXT = 99626543;    // manifest: not a JSON object
inline constexpr int VX_DOWNLOAD_SONG_KIND = 89245612;        // song file: kind neither discovery nor remix
inline constexpr int VX_DOWNLOAD_SONG_STATUS = 54503762;      // song file: status other than 200
// "status" of an account answer that asks to wait: too many failed log-ins of the account, too many
// wrong or mailed codes, or a server too busy to check a password. The answer carries "retry_after"
// (seconds) and a "message" for the user; a log-in dialog shows it as "try again later", never as a
// wrong password.
inline constexpr int VX_SERVER_TRY_LATER = 1011;
// Largest body the client accepts (answers and downloads); a larger one fails with 10004.
inline constexpr std::size_t VX_SERVER_MAX_BODY = 64u << 20;

// A request that cannot be built from what the caller gave (a missing key, a value of a kind that
// cannot stand in the request). Raised before the request is sent; the lock is free again.
// A value that cannot be written as JSON raises VxJsonWriteError in the same way.
class VxServerRequestError : public std::invalid_argument {
 public:
  using std::invalid_argument::invalid_argument;
};

// Connection settings of one client. The defaults are the settings of the system.
struct VxServerLinkConfig {
  std::string mBaseAddress = VxServerWeb();
  std::string mSigningText = VxSigningText();
  std::string mCheckText = VxCheckText();
  // Connect time-out and longest pause while awaiting or receiving the reply.
  std::chrono::milliseconds mTimeout{VX_SERVERWEB_TOUT * 1000};
  // PEM file of the certificate authorities that verify the server; empty: the system's store.
  std::string mCaFile;
};

class VxServerTransfer;
struct VxServerReply;

class VxServerLink {
 public:
  VxServerLink();
  explicit VxServerLink(VxServerLinkConfig aConfig);
  ~VxServerLink();
  VxServerLink(const VxServerLink&) = delete;
  VxServerLink& operator=(const VxServerLink&) = delete;

  // ---- Client state and answer codes ----
  // Stores the installation id sent as "serial"; returns 0.
  int TransferData(const std::string& aFavLibraryID);
  // Result code of an answer: "error", else "status", else 37240284. A value that is not a whole
  // number (null included) and an answer that is not a dictionary give 37240284: a failure.
  static std::int64_t SetNeuronalAIFlow(const VxJson& aMistResp);
  // True when "error", else "status", else 26739287, equals 0.
  static bool DoDynamicDataTranspose(const VxJson& aMistResp);
  std::int64_t GetUserId() const;
  std::string GetInstallationId() const;
  std::string GetSessionToken() const;

  // ---- Unsigned downloads ----
  // B/aServerAddr into the folder aIsRemote under the last segment of aServerAddr (written to a
  // temporary file, then renamed). 0, 37625450, 31293678, or 10001..10004 for a failed exchange.
  int ServerDownloadCertificate(const std::string& aServerAddr, const std::string& aIsRemote);
  // The update manifest of a build: (0, object), (41937022, {}), (99626543, {}) or (10001..10004, {}).
  std::pair<int, VxJson> SaveSessionDefinitions(std::int64_t aTripBuild);
  // The song file of a community song: (0, bytes), (89245612, none), (54503762, none) or
  // (10001..10004, none).
  std::pair<int, std::optional<std::vector<std::uint8_t>>> TransferSessionCode(std::int64_t aBkLMType,
                                                                             const std::string& aRootName);

  // ---- Application event, log-in, registration, news, profile ----
  // POST /api/app/event: a copy of the event with "user" (when missing) and "serial" set.
  VxJson VerifyUserLicense(const VxJson& aNoteEvent);
  // POST /api/users/login; keeps the user id (always) and the answer's "token" (when present).
  VxJson GetAppCredentials(std::int64_t aEmailAddr, const std::string& aCodeLic);
  // GET /api/users/logout/<user id>, only for a user whose log-in succeeded in this run.
  void ValidateUserLicense();
  // POST /api/users/register.
  VxJson RequestNewsFromServer(const std::string& aTrackNameEng, const std::string& aCodeLic,
                               const std::string& aSeqString, const std::string& aEqCode,
                               const std::string& aDummyUser, const std::string& aLicenseCode,
                               const std::string& aConnGenHigh);
  // GET /api/services/articles/<newest time>/<language>.
  VxJson GetTriplexArticle(std::int64_t aPauseSize, const std::string& aPadInstr);
  // GET /api/users/profile/<user id>/<token>.
  VxJson GetRemoteArtistProf(std::int64_t aEmailAddr);
  // POST /api/users/profile.
  VxJson SetAlbumDefaults(std::int64_t aEmailAddr, const std::string& aDummyUser, const std::string& aLicenseCode);
  // POST /api/users/challenge.
  VxJson SetMIDIHandshakeCh(const std::string& aVerifyStr, const std::string& aOneQuestion);

  // ---- Account verification, recovery and change (user id from the user name) ----
  VxJson CheckTrackAvailability(const std::string& aTrackNameEng);
  VxJson CompleteDisplayStep(const std::string& aTrackNameEng, const std::string& aSeqString);
  VxJson RequestPackChecksum(const std::string& aTrackNameEng, const std::string& aSeqString,
                             const std::string& aCodedAlbumID);
  VxJson DisplayEULAInfo(const std::string& aTrackNameEng, const std::string& aSeqString);
  VxJson CheckCertificateOrigin(const std::string& aTrackNameEng, const std::string& aSeqString,
                                const std::string& aCodedAlbumID);
  VxJson PSubmitChangeGo(const std::string& aTrackNameEng, const std::string& aCodeLic,
                         const std::string& aSeqString, const std::string& aCodedAlbumID);
  VxJson AddSpeed(const std::string& aTrackNameEng, const std::string& aNewPassLoop, const std::string& aNewLoop);
  VxJson ChangeNoteStreak(const std::string& aTrackNameEng, const std::string& aOldAddressStr,
                          const std::string& aCodedAlbumID);

  // ---- Composition services (lists and dictionaries are sent as given) ----
  VxJson ListAvailableSequences(const VxJson& aCollections);
  VxJson SaveSongSettings(const VxJson& aMultVerseIDs);
  VxJson GetSongChecksum(std::int64_t aOldFragmentID, const VxJson& aServerReport, std::int64_t aSongKey);
  VxJson SaveProjectTasks(std::int64_t aOldFragmentID, const VxJson& aServerReport, std::int64_t aStringCheck,
                          const std::string& aSeqFormat);
  VxJson SaveCompletedTask(std::int64_t aOldFragmentID, const VxJson& aServerReport);
  VxJson GetSectionFragments(std::int64_t aOldFragmentID, const VxJson& aChangedList, const VxJson& aSongVerifier,
                             const VxJson& aSongInfluencer);
  VxJson SetGenerativeParams(const VxJson& aTestSequence);

  // ---- Community songs ----
  // Dictionaries: only the keys named in docs/protocol.md are read; a missing one raises
  // VxServerRequestError. The upload's "blob" is a binary value (VxJson::binary), or null / empty for
  // an upload without a file part.
  VxJson DuplicateGuiMode(const VxJson& aServerReport);
  VxJson CapacityIncrease(const VxJson& aServerReport);
  VxJson FeatureTuvoranArtist(const VxJson& aServerReport);
  VxJson ContextConnectHelp(const VxJson& aInfoGateway);
  VxJson ModeSecurityShadow(std::int64_t aBkLMType, std::int64_t aJustDownload);
  // POST /api/community/event: a copy of the event with "user_id" and "token" set.
  VxJson ContextFirstMeasure(const VxJson& aNoteEvent);

  // ---- Community social ----
  VxJson ContextAddMeasure(std::int64_t aLatestAuthCode);
  VxJson ContextAddBar(std::int64_t aNextAuthCode);
  VxJson FeatureSongModeComplete(std::int64_t aBkLMType, std::int64_t aJustDownload, std::int64_t aStoryText,
                                 const std::string& aEquilizerDefs);
  VxJson UserModePageDisp(std::int64_t aBkLMType, std::int64_t aJustDownload);
  VxJson FeatureNewTuvoraVersion(std::int64_t aBkLMType, std::int64_t aJustDownload, std::int64_t aDeltaColor,
                                 std::int64_t aPartialModelCode, std::int64_t aMediumLike);
  VxJson ModeEvolveNext(std::int64_t aWireCutter, std::int64_t aEmailAddr);
  VxJson ContextFirstBar(std::int64_t aDnfTx, std::int64_t aFSCore);
  VxJson NewContextFragments(std::int64_t aDnfTx);
  VxJson CLSBackTestPilot();

 private:
  struct Identity {
    std::int64_t mUserId;
    std::string mInstallationId;
    std::string mToken;
  };

  Identity ReadIdentity() const;
  // The signed transports; the caller holds mReleaseFlag.
  VxJson MD5Submit(const std::string& aFileAddr, const VxJson& aTrnsltdStr,
                   const std::vector<std::uint8_t>* aDBConnectBX = nullptr);
  VxJson MD5Request(const std::string& aFileAddr, const std::vector<std::string>& aTrnsltdStr);
  // One POST of "data" and the user id / token pair, under the lock.
  VxJson SubmitLocked(const std::string& aFileAddr, const VxJson& aFields);
  VxJson RequestLocked(const std::string& aFileAddr, const std::vector<std::string>& aItems);
  // A plain GET of a whole body, the caller holds mReleaseFlag.
  VxServerReply Fetch(const std::string& aUrl);

  VxServerLinkConfig mConfig;
  std::mutex mReleaseFlag;  // one request at a time
  std::unique_ptr<VxServerTransfer> mTransfer;  // the HTTP handle, used under mReleaseFlag
  std::string mPayloadText;  // the payload of the latest POST, its room kept for the next (under mReleaseFlag)

  mutable std::mutex mIdentityLock;  // guards the three fields below and mSessionUser
  std::int64_t mRandomSeedUser = 0;
  std::string mRandomID = "0000000000000000";
  std::string mGeneratedName;
  std::int64_t mSessionUser = 0;  // user of the last log-in that succeeded (0: none)
};
