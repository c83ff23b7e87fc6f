// The HTTP side of the server: the envelope of signed requests, the endpoint table, the unsigned
// downloads, and starting and stopping.
#include "VxRefServer.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <optional>
#include <string_view>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>

#include <httplib.h>
#include <openssl/crypto.h>

#include "VxLog.h"
#include "VxPhrasePackFile.h"
#include "VxPhrasePacks.h"
#include "VxRefAccounts.h"
#include "VxRefBackEnd.h"
#include "VxRefCommunity.h"
#include "VxRefDatabase.h"
#include "VxRefDatabaseCopy.h"
#include "VxRefFields.h"
#include "VxRefFileStore.h"
#include "VxRefHttpFront.h"
#include "VxRefMailDrop.h"
#include "VxRefMailOutbox.h"
#include "VxRefOwnFiles.h"
#include "VxRefOwnFolders.h"
#include "VxRefReadFolders.h"
#include "VxRefPeriodicTask.h"
#include "VxRefRelease.h"
#include "VxRefSecrets.h"
#include "VxRefServices.h"
#include "VxServerWire.h"

namespace fs = std::filesystem;

namespace {

// Nesting depth of request data (descriptions nest five levels; lists of lists a few more).
constexpr std::size_t kDataDepth = 64;
constexpr std::size_t kFileChunk = 64 * 1024;
// The busy answer of a write that other writers kept from its commit: try again in a second.
constexpr const char* kServerBusyMessage = "the server is busy: try again in a moment";
constexpr std::int64_t kServerBusyRetryAfter = 1;

// One checked request handed to an endpoint.
struct Call {
  VxJson mData;                                 // POST: the data dictionary
  std::vector<std::string> mItems;              // GET: the decoded path items
  const std::string* mFile = nullptr;           // POST: the bytes of a multipart form's "file" part
  std::function<void()> mFileStored;            // POST: called once the file is stored (PostBody)
  const VxRefTryLater* mTurnRefused = nullptr;  // POST: an upload that got no turn (PostBody)
};

// The body of a POST as read: a URL-encoded form, or the parts of a multipart form (name, content).
struct PostBody {
  bool mMultipart = false;
  std::string mText;
  std::vector<std::pair<std::string, std::string>> mParts;
  // Called once the "file" part is stored, before the database has the upload: the part's copy of the
  // song file goes, and so does the turn of taking uploads apart (HandlePost).
  std::function<void()> mFileStored;
  // An upload that got no turn of taking uploads apart by its deadline (HandlePost): read without its
  // song file, and answered busy once its signature checks.
  std::optional<VxRefTryLater> mTurnRefused;
};

enum class Method { Post, Get };

struct Endpoint {
  Method mMethod;
  std::string_view mPath;
  std::size_t mItems;  // GET: the number of path items
  VxJson (*mHandler)(VxRefServer::Impl&, const Call&);
};

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Percent-decoding; "+" is a blank in form fields. Nothing for a "%" not followed by two hex digits.
std::optional<std::string> Decode(std::string_view aText, bool aPlusIsBlank) {
  std::string out;
  out.reserve(aText.size());
  for (std::size_t i = 0; i < aText.size(); ++i) {
    const char c = aText[i];
    if (c == '%') {
      if (i + 2 >= aText.size()) return std::nullopt;
      const int high = HexValue(aText[i + 1]);
      const int low = HexValue(aText[i + 2]);
      if (high < 0 || low < 0) return std::nullopt;
      out += static_cast<char>(high * 16 + low);
      i += 2;
    } else if (c == '+' && aPlusIsBlank) {
      out += ' ';
    } else {
      out += c;
    }
  }
  return out;
}

std::vector<std::string_view> Split(std::string_view aText, char aSeparator) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  for (;;) {
    const std::size_t at = aText.find(aSeparator, start);
    parts.push_back(aText.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
    if (at == std::string_view::npos) return parts;
    start = at + 1;
  }
}

// The request text: a nonce of 16 distinct letters and digits, then 16 lower-case hex digits.
bool RequestTextWellFormed(std::string_view aText) {
  if (aText.size() != VX_REQUEST_TEXT_LENGTH) return false;
  const std::string_view nonce = aText.substr(0, VX_NONCE_LENGTH);
  for (std::size_t i = 0; i < nonce.size(); ++i) {
    if (VX_NONCE_ALPHABET.find(nonce[i]) == std::string_view::npos) return false;
    if (nonce.find(nonce[i], i + 1) != std::string_view::npos) return false;
  }
  for (const char c : aText.substr(VX_NONCE_LENGTH)) {
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

bool SameText(std::string_view aLeft, std::string_view aRight) {
  return aLeft.size() == aRight.size() && CRYPTO_memcmp(aLeft.data(), aRight.data(), aLeft.size()) == 0;
}

std::string ContentType(const fs::path& aPath) {
  const std::string ext = aPath.extension().string();
  if (ext == ".json") return "application/json";
  if (ext == ".png") return "image/png";
  if (ext == ".jpg" || ext == ".jpeg") return "image/jpeg";
  if (ext == ".txt") return "text/plain; charset=utf-8";
  if (ext == ".html") return "text/html; charset=utf-8";
  return "application/octet-stream";
}

// A path segment of a download that names a plain entry of its folder.
bool PlainSegment(const std::string& aPathSegment) {
  if (aPathSegment.empty() || aPathSegment.front() == '.') return false;
  for (const char c : aPathSegment) {
    const auto b = static_cast<unsigned char>(c);
    if (b < 0x20 || b == 0x7F || c == '/' || c == '\\') return false;
  }
  return true;
}

bool IsLoopback(const std::string& aHost) {
  return aHost == "localhost" || aHost == "::1" || aHost.rfind("127.", 0) == 0;
}

}  // namespace

// ------------------------------------------------------------------------------------------------

struct VxRefServer::Impl {
  explicit Impl(VxRefServerConfig aConfig) : mConfig(std::move(aConfig)) {}

  bool Start(std::string& aError);
  // What the start looks at of the names it opens in and beside the data folder aData (the folder as
  // taken) before it changes anything there: "" or the refusal (VxRefNamesCheck, VxRefOwnFolders.h).
  std::string LookAtOwnNames(const fs::path& aData) const;
  // The content library of the data folder aData: the one given, else the data folder's own.
  std::string LibraryFolderOf(const fs::path& aData) const {
    return mConfig.mLibraryFolder.empty() ? (aData / VX_REF_LIBRARY_DIR).string() : mConfig.mLibraryFolder;
  }
  void Stop();
  void Handle(const httplib::Request& aReq, httplib::Response& aRes, const PostBody* aBody);
  void HandlePost(const httplib::Request& aReq, httplib::Response& aRes, const httplib::ContentReader& aReader);
  // Reads a POST's body and handles it; aFileStored: called once an upload's file is stored;
  // aTurnRefused: an upload that got no turn (its song file is not kept, and it is answered busy).
  void ReadPost(const httplib::Request& aReq, httplib::Response& aRes, const httplib::ContentReader& aReader,
                const std::function<void()>& aFileStored, const std::optional<VxRefTryLater>& aTurnRefused = {});
  void HandleApi(const httplib::Request& aReq, httplib::Response& aRes, std::string_view aPath, const PostBody* aBody);
  void ServeFile(const httplib::Request& aReq, httplib::Response& aRes, std::string_view aPath);
  void Refuse(httplib::Response& aRes, int aStatus, const std::string& aWhat, const std::string& aReason);
  // Runs the endpoint and writes its signed answer.
  void Answer(httplib::Response& aRes, const Endpoint& aEndpoint, const Call& aCall, const std::string& aRequestText);
  VxJson Service(const Call& aCall, VxJson (VxRefServices::*aService)(const VxJson&) const);

  VxRefServerConfig mConfig;
  std::string mLibraryFolder;
  std::string mPublicFolder;
  std::string mMailFolder;
  VxRefDatabaseFileHold mDatabaseHold;  // of the SQLite file, while it serves it
  VxRefDatabase mDb;
  std::unique_ptr<VxRefFileStore> mFiles;
  VxRefMailDrop mMail;
  std::unique_ptr<VxRefMailOutbox> mOutbox;
  std::unique_ptr<VxRefAccounts> mAccounts;
  std::unique_ptr<VxRefCommunity> mCommunity;
  std::shared_ptr<VxPhrasePacks> mPacks;
  std::unique_ptr<VxRefServices> mServices;
  std::unique_ptr<VxRefWorkSlots> mUploadTurns;  // uploads taken apart at once
  std::unique_ptr<VxRefPeriodicTask> mSongFileSweep;
  std::unique_ptr<VxRefPeriodicTask> mPlayLogSum;
  std::unique_ptr<VxRefRequestRouter> mRouter;
  std::unique_ptr<VxRefHttpFront> mFront;
  int mPort = 0;
  std::atomic<bool> mRunning{false};
  std::mutex mLifeLock;
  // What a stop is doing now (VxRefServer::StopWaitsFor), and the front while it lives (under mStopLock).
  mutable std::mutex mStopLock;
  std::string mStopStep;
  void StopStep(const char* aStep);
};

namespace {

// Every signed endpoint of the client. Items: the number of GET path items.
const Endpoint kEndpoints[] = {
    {Method::Post, "/api/app/event", 0,
     [](VxRefServer::Impl& s, const Call& c) { return s.mAccounts->AppEvent(c.mData); }},
    {Method::Post, "/api/users/login", 0,
     [](VxRefServer::Impl& s, const Call& c) { return s.mAccounts->Login(c.mData); }},
    {Method::Get, "/api/users/logout", 1,
     [](VxRefServer::Impl& s, const Call& c) { return s.mAccounts->Logout(c.mItems); }},
    {Method::Post, "/api/users/register", 0,
     [](VxRefServer::Impl& s, const Call& c) { return s.mAccounts->Register(c.mData); }},
    {Method::Get, "/api/services/articles", 2,
     [](VxRefServer::Impl& s, const Call& c) { return s.mAccounts->Articles(c.mItems); }},
    {Method::Get, "/api/users/profile", 2,
     [](VxRefServer::Impl& s, const Call& c) { return s.mAccounts->ProfileGet(c.mItems); }},
    {Method::Post, "/api/users/profile", 0,
     [](VxRefServer::Impl& s, const Call& c) { return s.mAccounts->ProfileSet(c.mData); }},
    {Method::Post, "/api/users/challenge", 0,
     [](VxRefServer::Impl& s, const Call& c) { return s.mAccounts->Challenge(c.mData); }},
    {Method::Get, "/api/users/availability", 1,
     [](VxRefServer::Impl& s, const Call& c) { return s.mAccounts->Availability(c.mItems); }},
    {Method::Post, "/api/users/verify_email", 0,
     [](VxRefServer::Impl& s, const Call& c) { return s.mAccounts->VerifyEmail(c.mData); }},
    {Method::Post, "/api/users/verify_code", 0,
     [](VxRefServer::Impl& s, const Call& c) { return s.mAccounts->VerifyCode(c.mData); }},
    {Method::Post, "/api/users/verify_recover", 0,
     [](VxRefServer::Impl& s, const Call& c) { return s.mAccounts->VerifyRecover(c.mData); }},
    {Method::Post, "/api/users/verify_reccode", 0,
     [](VxRefServer::Impl& s, const Call& c) { return s.mAccounts->VerifyRecoverCode(c.mData); }},
    {Method::Post, "/api/users/pass_recover", 0,
     [](VxRefServer::Impl& s, const Call& c) { return s.mAccounts->PasswordRecover(c.mData); }},
    {Method::Post, "/api/users/pass_change", 0,
     [](VxRefServer::Impl& s, const Call& c) { return s.mAccounts->PasswordChange(c.mData); }},
    {Method::Post, "/api/users/email_change", 0,
     [](VxRefServer::Impl& s, const Call& c) { return s.mAccounts->EmailChange(c.mData); }},
    {Method::Post, "/api/services/tracks", 0,
     [](VxRefServer::Impl& s, const Call& c) { return s.Service(c, &VxRefServices::Seeds); }},
    {Method::Post, "/api/services/seeds", 0,
     [](VxRefServer::Impl& s, const Call& c) { return s.Service(c, &VxRefServices::Seeds); }},
    {Method::Post, "/api/services/validate", 0,
     [](VxRefServer::Impl& s, const Call& c) { return s.Service(c, &VxRefServices::Validate); }},
    {Method::Post, "/api/services/render", 0,
     [](VxRefServer::Impl& s, const Call& c) { return s.Service(c, &VxRefServices::Render); }},
    {Method::Post, "/api/services/midi", 0,
     [](VxRefServer::Impl& s, const Call& c) { return s.Service(c, &VxRefServices::Midi); }},
    {Method::Post, "/api/services/compose", 0,
     [](VxRefServer::Impl& s, const Call& c) { return s.Service(c, &VxRefServices::Compose); }},
    {Method::Post, "/api/services/fragment", 0,
     [](VxRefServer::Impl& s, const Call& c) { return s.Service(c, &VxRefServices::Fragment); }},
    {Method::Get, "/api/community/check", 3,
     [](VxRefServer::Impl& s, const Call& c) { return s.mCommunity->Check(c.mItems); }},
    {Method::Post, "/api/community/upload", 0,
     [](VxRefServer::Impl& s, const Call& c) { return s.mCommunity->Upload(c.mData, c.mFile, c.mFileStored); }},
    {Method::Post, "/api/community/edit", 0,
     [](VxRefServer::Impl& s, const Call& c) { return s.mCommunity->Edit(c.mData); }},
    {Method::Get, "/api/community/list", 8,
     [](VxRefServer::Impl& s, const Call& c) { return s.mCommunity->List(c.mItems); }},
    {Method::Get, "/api/community/songinfo", 4,
     [](VxRefServer::Impl& s, const Call& c) { return s.mCommunity->SongInfo(c.mItems); }},
    {Method::Post, "/api/community/event", 0,
     [](VxRefServer::Impl& s, const Call& c) { return s.mCommunity->Event(c.mData); }},
    {Method::Get, "/api/community/activity", 3,
     [](VxRefServer::Impl& s, const Call& c) { return s.mCommunity->Activity(c.mItems); }},
    {Method::Get, "/api/community/notifications", 3,
     [](VxRefServer::Impl& s, const Call& c) { return s.mCommunity->Notifications(c.mItems); }},
    {Method::Post, "/api/community/comment", 0,
     [](VxRefServer::Impl& s, const Call& c) { return s.mCommunity->Comment(c.mData); }},
    {Method::Get, "/api/community/comments", 4,
     [](VxRefServer::Impl& s, const Call& c) { return s.mCommunity->Comments(c.mItems); }},
    {Method::Post, "/api/community/like", 0,
     [](VxRefServer::Impl& s, const Call& c) { return s.mCommunity->Like(c.mData); }},
    {Method::Get, "/api/community/artists", 4,
     [](VxRefServer::Impl& s, const Call& c) { return s.mCommunity->Artists(c.mItems); }},
    {Method::Post, "/api/community/follow", 0,
     [](VxRefServer::Impl& s, const Call& c) { return s.mCommunity->Follow(c.mData); }},
    {Method::Post, "/api/community/unfollow", 0,
     [](VxRefServer::Impl& s, const Call& c) { return s.mCommunity->Unfollow(c.mData); }},
    {Method::Post, "/api/community/notifclear", 0,
     [](VxRefServer::Impl& s, const Call& c) { return s.mCommunity->ClearNotifications(c.mData); }},
};

// The endpoint of a method whose path is aPath (POST) or a prefix of it followed by "/" (GET, or any
// method with aPrefix).
const Endpoint* FindEndpoint(Method aMethod, std::string_view aPath, bool aPrefix = false) {
  for (const Endpoint& e : kEndpoints) {
    if (e.mMethod != aMethod) continue;
    if (aPath == e.mPath) return &e;
    if ((aPrefix || aMethod == Method::Get) && aPath.size() > e.mPath.size() &&
        aPath.substr(0, e.mPath.size()) == e.mPath && aPath[e.mPath.size()] == '/') {
      return &e;
    }
  }
  return nullptr;
}

// Hexadecimal characters from which a path may hold a fragment of a token (one of 64, whole, split over
// several segments, or joined by other characters); no word or number of a path the program sends has
// as many, counted across the "/" between its segments.
constexpr std::size_t kLoggedHexRunMax = 15;

// The folders of the public folder that the unsigned downloads ask for (song files, article pictures,
// the update's manifests and archives).
constexpr std::string_view kPublicAreas[] = {"/community/discoveries", "/community/remixes", "/articles",
                                             "/update/manifest", "/update/files"};

// The first segments of aSegments (a path split at "/") that name an area of the endpoints, such as
// "/api" or "/api/community", or of the public folder, such as "/community/discoveries": a path of the
// log keeps them as they are.
std::size_t KnownPrefixSegments(const std::vector<std::string_view>& aSegments) {
  std::size_t known = 0;
  // The segments of aArea that aSegments begins with, up to aArea's last (excluded with aButLast).
  const auto same = [&](std::string_view aArea, bool aButLast) {
    const std::vector<std::string_view> area = Split(aArea, '/');
    const std::size_t limit = aButLast ? area.size() - 1 : area.size();
    std::size_t count = 0;
    while (count < limit && count < aSegments.size() && area[count] == aSegments[count]) ++count;
    return count;
  };
  for (const Endpoint& e : kEndpoints) known = std::max(known, same(e.mPath, true));
  for (const std::string_view area : kPublicAreas) known = std::max(known, same(area, false));
  return known;
}

// A path of the log, which never holds a secret. An endpoint's path is logged without its items: the
// items of a GET carry the session token. Any other path (anyone may send one, and it may carry a
// token too) is logged up to the first segment after its known prefix (KnownPrefixSegments) that could
// be a secret or a part of one: one above 32 characters (a token has 64), one with a character other
// than an ASCII letter or digit, ".", "_" and "-", the segment where more than 15 hexadecimal characters
// with what lies between them begin (hexadecimal characters with at most one other character between
// two of them, such as a token's pieces joined by ".", "-", "g" or "x", counted across "/", the joiners
// included), and the segment that brings the hexadecimal characters after the known prefix, whatever
// lies between them, to more than 15 in all (so that no more than 15 of a token reach the log, however
// it is cut and joined); and at most 80 characters in all.
std::string LoggedPath(std::string_view aPath) {
  for (const Method method : {Method::Get, Method::Post}) {
    if (const Endpoint* endpoint = FindEndpoint(method, aPath, true)) return std::string(endpoint->mPath);
  }
  const auto plain = [](std::string_view aPathSegment) {
    return aPathSegment.size() <= 32 && std::all_of(aPathSegment.begin(), aPathSegment.end(), [](char c) {
             return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                    c == '_' || c == '-';
           });
  };
  const std::vector<std::string_view> segments = Split(aPath, '/');
  // The first segment that is not logged.
  std::size_t cut = segments.size();
  std::size_t joined = 0;       // the characters of the joined hexadecimal characters up to here
  std::size_t joinedStart = 0;  // the segment in which they began
  std::size_t sinceHex = 0;     // characters other than hexadecimal ones since the last hexadecimal one
  std::size_t hexInAll = 0;     // hexadecimal characters after the known prefix
  for (std::size_t i = KnownPrefixSegments(segments); i < segments.size() && cut == segments.size(); ++i) {
    if (!plain(segments[i])) {
      cut = i;
      break;
    }
    for (const char c : segments[i]) {
      if (HexValue(c) < 0) {
        ++sinceHex;
        continue;
      }
      if (joined == 0 || sinceHex > 1) {
        joined = 1;
        joinedStart = i;
      } else {
        joined += sinceHex + 1;
      }
      sinceHex = 0;
      if (joined > kLoggedHexRunMax) {
        cut = joinedStart;
        break;
      }
      if (++hexInAll > kLoggedHexRunMax) {
        cut = i;
        break;
      }
    }
  }
  std::string out;
  for (std::size_t i = 0; i < segments.size(); ++i) {
    const std::string_view separator = i == 0 ? "" : "/";
    if (i == cut || out.size() + separator.size() + segments[i].size() > 80) {
      out += std::string(separator) + "...";
      break;
    }
    out += std::string(separator) + std::string(segments[i]);
  }
  return out;
}

}  // namespace

VxJson VxRefServer::Impl::Service(const Call& aCall, VxJson (VxRefServices::*aService)(const VxJson&) const) {
  if (!mAccounts->RequestHasSession(aCall.mData)) return VxRefStatus(VX_REF_NOT_SIGNED_IN);
  return ((*mServices).*aService)(aCall.mData);
}

void VxRefServer::Impl::Refuse(httplib::Response& aRes, int aStatus, const std::string& aWhat,
                               const std::string& aReason) {
  print_("Refused " + aWhat + ": " + aReason + " (" + std::to_string(aStatus) + ")", "SERVER");
  aRes.status = aStatus;
  aRes.set_content(aReason + "\n", "text/plain; charset=utf-8");
}

void VxRefServer::Impl::Answer(httplib::Response& aRes, const Endpoint& aEndpoint, const Call& aCall,
                               const std::string& aRequestText) {
  VxJson data;
  // The bound of the request's writes counts from its arrival: the wait for a worker is part of it.
  const VxRefRequestWaitedForWorker waited(VxRefServedRequestWaitedForWorker());
  try {
    data = aEndpoint.mHandler(*this, aCall);
  } catch (const VxRefFieldError& e) {
    data = VxRefStatus(VX_REF_BAD_FIELD, e.what());
  } catch (const VxRefTryLater& e) {
    data = VxRefStatus(VX_REF_TRY_LATER, e.what());
    data["retry_after"] = e.RetryAfter();
  } catch (const VxRefRefused& e) {
    data = VxRefStatus(e.Status(), e.what());
    for (const auto& [key, value] : e.Fields().items()) data[key] = value;
  } catch (const VxRefDatabaseUnreachable&) {
    // A database that cannot be reached (stopped, restarting, without room for a connection): busy as
    // well, nothing of the request was committed. The database logs it once for all that follow.
    data = VxRefStatus(VX_REF_TRY_LATER, kServerBusyMessage);
    data["retry_after"] = kServerBusyRetryAfter;
  } catch (const VxRefDatabaseConflict& e) {
    // A write that other writers got in the way of for as long as it may try again (PostgreSQL): the
    // server is busy, not broken. Nothing of the request was committed, and the client tries later.
    print_("A write gave way to other writers until it gave up: " + std::string(e.what()), "SERVER");
    data = VxRefStatus(VX_REF_TRY_LATER, kServerBusyMessage);
    data["retry_after"] = kServerBusyRetryAfter;
  }
  aRes.status = 200;
  aRes.set_content(WireAnswerBody(aEndpoint.mMethod == Method::Get, mConfig.mCheckText, aRequestText, data),
                   "application/json");
}

void VxRefServer::Impl::HandlePost(const httplib::Request& aReq, httplib::Response& aRes,
                                   const httplib::ContentReader& aReader) {
  // An upload's parts hold a copy of its song file until it is stored: only a few are taken apart at
  // once, the others wait (their bodies are whole in the connection gate meanwhile). The turn ends
  // once the file is stored (PostBody::mFileStored), before the upload's writes in the database. The
  // wait for it ends by the request's deadline, counted from its arrival, as every other wait of the
  // request does: the uploads ahead hold their turns until their own deadlines at most, and many of them
  // would otherwise hold the last past the client's time-out.
  if (aReq.path != VX_REF_UPLOAD_PATH) {
    ReadPost(aReq, aRes, aReader, {});
    return;
  }
  std::optional<VxRefWorkSlots::Turn> turn;
  std::optional<VxRefTryLater> refused;
  try {
    const VxRefRequestWaitedForWorker waited(VxRefServedRequestWaitedForWorker());
    turn.emplace(mUploadTurns->Take());
  } catch (const VxRefTryLater& e) {
    refused = e;
  }
  ReadPost(aReq, aRes, aReader, turn ? std::function<void()>([&turn] { turn->End(); }) : std::function<void()>(),
           refused);
}

void VxRefServer::Impl::ReadPost(const httplib::Request& aReq, httplib::Response& aRes,
                                 const httplib::ContentReader& aReader, const std::function<void()>& aFileStored,
                                 const std::optional<VxRefTryLater>& aTurnRefused) {
  // The body is read here rather than by the HTTP library, which refuses URL-encoded forms above 8 KiB.
  // Only the song upload takes a large body; a body announced above the limit is not read at all (the
  // connection is closed after the answer).
  PostBody body;
  bool tooLarge = false;
  const std::size_t limit = aReq.path == VX_REF_UPLOAD_PATH ? mConfig.mMaxUploadBody : mConfig.mMaxBody;
  std::size_t announced = 0;
  if (const std::string length = aReq.get_header_value("Content-Length"); !length.empty()) {
    const auto [end, error] = std::from_chars(length.data(), length.data() + length.size(), announced);
    if (error == std::errc::result_out_of_range || (error == std::errc() && announced > limit)) {
      Refuse(aRes, 413, aReq.method + " " + LoggedPath(aReq.path), "the body is above the limit");
      return;
    }
    if (error != std::errc() || end != length.data() + length.size()) {
      Refuse(aRes, 400, aReq.method + " " + LoggedPath(aReq.path), "the body length is malformed");
      return;
    }
  }
  bool read = false;
  try {
    if (aReq.is_multipart_form_data()) {
      body.mMultipart = true;
      std::size_t total = 0;
      read = aReader(
          [&](const httplib::MultipartFormData& aPart) {
            body.mParts.push_back({aPart.name, std::string()});
            // The song file takes most of the body: its room is made at once (no doubling as it grows).
            if (aPart.name == "file" && !aTurnRefused) body.mParts.back().second.reserve(std::min(announced, limit));
            return true;
          },
          [&](const char* aData, std::size_t aSize) {
            total += aSize;
            if (total > limit || body.mParts.empty()) return !(tooLarge = total > limit);
            if (!aTurnRefused || body.mParts.back().first != "file") body.mParts.back().second.append(aData, aSize);
            return true;
          });
    } else {
      read = aReader([&](const char* aData, std::size_t aSize) {
        if (body.mText.size() + aSize > limit) return !(tooLarge = true);
        body.mText.append(aData, aSize);
        return true;
      });
    }
  } catch (const std::exception&) {
    read = false;
  }
  if (!read) {
    if (tooLarge || aRes.status == 413) {
      Refuse(aRes, 413, aReq.method + " " + LoggedPath(aReq.path), "the body is above the limit");
    } else {
      Refuse(aRes, 400, aReq.method + " " + LoggedPath(aReq.path), "the body cannot be read");
    }
    return;
  }
  body.mTurnRefused = aTurnRefused;
  if (aFileStored) {
    body.mFileStored = [&body, &aFileStored] {
      for (auto& [name, content] : body.mParts) {
        if (name == "file") std::string().swap(content);
      }
      aFileStored();
    };
  }
  Handle(aReq, aRes, &body);
}

void VxRefServer::Impl::Handle(const httplib::Request& aReq, httplib::Response& aRes, const PostBody* aBody) {
  std::string_view path = aReq.target;
  if (const auto query = path.find('?'); query != std::string_view::npos) path = path.substr(0, query);
  const std::string what = aReq.method + " " + LoggedPath(path);
  try {
    if (path.rfind("/api/", 0) == 0) {
      HandleApi(aReq, aRes, path, aBody);
    } else if (aReq.method == "GET" || aReq.method == "HEAD") {
      // A song file's stored name is read in the database within the request's deadline, as every other
      // request's reads: counted from its arrival.
      const VxRefRequestWaitedForWorker waited(VxRefServedRequestWaitedForWorker());
      ServeFile(aReq, aRes, path);
    } else {
      Refuse(aRes, 405, what, "only GET reaches the files");
    }
  } catch (const VxRefDatabaseConflict&) {
    // A song file whose stored name the database keeps: the server is busy (the database cannot be
    // reached, which it logs, or its read waited until the request's deadline).
    aRes.status = 503;
    aRes.set_header("Retry-After", std::to_string(kServerBusyRetryAfter));
    aRes.set_content(std::string(kServerBusyMessage) + "\n", "text/plain; charset=utf-8");
  } catch (const std::exception& e) {
    LogError("Request " + what + " failed: " + e.what(), 29340715, "SERVER");
    aRes.status = 500;
    aRes.set_content("the server failed\n", "text/plain; charset=utf-8");
  }
}

void VxRefServer::Impl::HandleApi(const httplib::Request& aReq, httplib::Response& aRes, std::string_view aPath,
                                  const PostBody* aBody) {
  const bool isGet = aReq.method == "GET";
  const bool isPost = aReq.method == "POST" && aBody;
  const Endpoint* endpoint = isGet    ? FindEndpoint(Method::Get, aPath)
                             : isPost ? FindEndpoint(Method::Post, aPath)
                                      : nullptr;
  if (!endpoint) {
    const bool other = FindEndpoint(Method::Get, aPath, true) || FindEndpoint(Method::Post, aPath, true);
    if (other) {
      Refuse(aRes, 405, aReq.method + " " + LoggedPath(aPath), "this endpoint takes another method");
    } else {
      Refuse(aRes, 404, aReq.method + " " + LoggedPath(aPath), "unknown endpoint");
    }
    return;
  }
  // From here on the log names the endpoint only: GET paths carry session tokens.
  const std::string what = aReq.method + " " + std::string(endpoint->mPath);
  Call call;
  std::string requestText;

  if (endpoint->mMethod == Method::Get) {
    const std::string_view rest = aPath.size() > endpoint->mPath.size() ? aPath.substr(endpoint->mPath.size() + 1) : "";
    const std::vector<std::string_view> segments = Split(rest, '/');
    if (rest.empty()) {
      Refuse(aRes, 400, what, "the request text is missing");
      return;
    }
    for (std::size_t i = 0; i < segments.size(); ++i) {
      std::optional<std::string> decoded = Decode(segments[i], false);
      if (!decoded) {
        Refuse(aRes, 400, what, "the path holds a malformed escape");
        return;
      }
      if (i + 1 == segments.size()) {
        requestText = std::move(*decoded);
      } else {
        call.mItems.push_back(std::move(*decoded));
      }
    }
    if (!RequestTextWellFormed(requestText) ||
        !SameText(
            WireSignGet(mConfig.mSigningText, std::string_view(requestText).substr(0, VX_NONCE_LENGTH), call.mItems),
            std::string_view(requestText).substr(VX_NONCE_LENGTH))) {
      Refuse(aRes, 403, what, "the request signature does not check");
      return;
    }
    if (call.mItems.size() != endpoint->mItems) {
      Answer(aRes,
             Endpoint{Method::Get, endpoint->mPath, 0,
                      [](VxRefServer::Impl&, const Call&) -> VxJson {
                        throw VxRefFieldError("the path has another number of items than this endpoint takes");
                      }},
             call, requestText);
      return;
    }
    Answer(aRes, *endpoint, call, requestText);
    return;
  }

  // POST: a URL-encoded form, or a multipart form (uploads), with one "data" and one "request", and at
  // most one "file" (the song file of an upload).
  std::optional<std::string> data;
  std::optional<std::string> request;
  const std::string* file = nullptr;  // the song file stays where the body reader put it (no copy)
  const auto take = [&](const std::string& aName, std::string aValue) {
    std::optional<std::string>* slot = aName == "data" ? &data : aName == "request" ? &request : nullptr;
    if (!slot) return true;
    if (*slot) return false;
    *slot = std::move(aValue);
    return true;
  };
  if (aBody->mMultipart) {
    for (const auto& [name, content] : aBody->mParts) {
      const bool taken = name == "file" ? !file && (file = &content) : take(name, content);
      if (!taken) {
        Refuse(aRes, 400, what, "the form repeats a field");
        return;
      }
    }
  } else {
    const std::string type = aReq.get_header_value("Content-Type");
    if (type.rfind("application/x-www-form-urlencoded", 0) != 0) {
      Refuse(aRes, 400, what, "the body is no form");
      return;
    }
    for (const std::string_view pair : Split(aBody->mText, '&')) {
      if (pair.empty()) continue;
      const auto eq = pair.find('=');
      std::optional<std::string> name = Decode(pair.substr(0, eq), true);
      std::optional<std::string> value =
          eq == std::string_view::npos ? std::optional<std::string>("") : Decode(pair.substr(eq + 1), true);
      if (!name || !value) {
        Refuse(aRes, 400, what, "the form holds a malformed escape");
        return;
      }
      if (!take(*name, std::move(*value))) {
        Refuse(aRes, 400, what, "the form repeats a field");
        return;
      }
    }
  }
  if (!data || !request) {
    Refuse(aRes, 400, what, "the form needs one \"data\" and one \"request\"");
    return;
  }
  requestText = *request;
  call.mFile = file;
  call.mFileStored = aBody->mFileStored;
  if (!RequestTextWellFormed(requestText) ||
      !SameText(WireSignPost(mConfig.mSigningText, *data), std::string_view(requestText).substr(VX_NONCE_LENGTH))) {
    Refuse(aRes, 403, what, "the request signature does not check");
    return;
  }
  try {
    call.mData = ParseJsonText(*data, kDataDepth);
  } catch (const VxLoadError&) {
    call.mData = nullptr;
  }
  if (!call.mData.is_object()) {
    Answer(aRes,
           Endpoint{Method::Post, endpoint->mPath, 0,
                    [](VxRefServer::Impl&, const Call&) -> VxJson {
                      throw VxRefFieldError("the field \"data\" is no JSON dictionary");
                    }},
           call, requestText);
    return;
  }
  if (aBody->mTurnRefused) {
    call.mTurnRefused = &*aBody->mTurnRefused;
    Answer(aRes,
           Endpoint{Method::Post, endpoint->mPath, 0,
                    [](VxRefServer::Impl&, const Call& aCall) -> VxJson { throw *aCall.mTurnRefused; }},
           call, requestText);
    return;
  }
  Answer(aRes, *endpoint, call, requestText);
}

void VxRefServer::Impl::ServeFile(const httplib::Request& aReq, httplib::Response& aRes, std::string_view aPath) {
  if (mConfig.mBeforeFileServed) mConfig.mBeforeFileServed(aPath);
  const std::string what = aReq.method + " " + LoggedPath(aPath);
  const std::string_view rest = aPath.empty() ? aPath : aPath.substr(1);
  fs::path name;
  for (const std::string_view segment : Split(rest, '/')) {
    const std::optional<std::string> decoded = Decode(segment, false);
    if (!decoded || !PlainSegment(*decoded)) {
      Refuse(aRes, 404, what, "no such file");
      return;
    }
    name /= *decoded;
  }
  // A song file is kept in the store under a name of its own; other files (and song files of folders
  // made before) lie under their public name. The file is reached part by part without a link, and only
  // as a file of the server's own in folders of its own (VxRefFileStore::OpenToRead).
  const std::optional<std::string> stored = mCommunity->StoredSongFile(name.string());
  const fs::path file = stored ? fs::path(*stored) : name;
  struct stat info {};
  const int fd = file.empty() ? -1 : mFiles->OpenToRead(file.string(), info);
  if (fd < 0) {
    aRes.status = 404;
    aRes.set_content("no such file\n", "text/plain; charset=utf-8");
    return;
  }
  const auto size = static_cast<std::size_t>(info.st_size);
  aRes.status = 200;
  // The bytes of a GET go out from the connection gate at the client's pace: a client that reads
  // slowly holds no worker.
  if (aReq.method == "GET" && VxRefSendFileBody(aRes, fd, size)) {
    aRes.set_header("Content-Type", ContentType(file));
    return;
  }
  const auto open = std::make_shared<VxRefOwnedFd>(fd);  // closed with the last copy of the answer
  aRes.set_content_provider(
      size, ContentType(file), [open](std::size_t aOffset, std::size_t aLength, httplib::DataSink& aSink) {
        std::vector<char> buffer(std::min(aLength, kFileChunk));
        const ssize_t got = ::pread(open->mFd, buffer.data(), buffer.size(), static_cast<off_t>(aOffset));
        if (got <= 0) return false;
        return aSink.write(buffer.data(), static_cast<std::size_t>(got));
      });
}

std::string VxRefDatabaseLocation(const VxRefServerConfig& aConfig) {
  constexpr std::string_view kSqlite = "sqlite:";
  if (aConfig.mDatabase.empty()) return (fs::path(aConfig.mDataFolder) / VX_REF_DATABASE_FILE).string();
  if (std::string_view(aConfig.mDatabase).starts_with(kSqlite)) return aConfig.mDatabase.substr(kSqlite.size());
  return aConfig.mDatabase;
}

std::string VxRefServer::Impl::LookAtOwnNames(const fs::path& aData) const {
  std::string refusal;
  // The database keeps its journal beside it, and the mails and keys lie there too: the data folder
  // itself must take new files.
  if (::access(aData.c_str(), W_OK | X_OK) != 0) {
    std::string reason = std::strerror(errno);
    if (!reason.empty()) reason[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(reason[0])));
    return "the data folder " + aData.string() + " cannot be written (" + reason +
           "): the server keeps its database, its mails and its keys there";
  }
  // The keys' folder, when it is another (made later where it is missing and the server makes keys).
  // Processes that share a database share their keys: none makes a key of its own (nor their folder).
  std::optional<fs::path> keys = aData;
  if (!mConfig.mKeysFolder.empty()) {
    std::string taken;
    switch (VxRefTakeOwnFolder(mConfig.mKeysFolder, VxRefFolderPlace::OutsideTheDataFolder, VxRefWhenMissing::Leave,
                               "the keys' folder", taken, refusal)) {
      case VxRefFolderTaken::Refused:
        return refusal;
      case VxRefFolderTaken::Missing:
        if (mConfig.mSharedDatabase) {
          return "the update signing key " + (fs::path(mConfig.mKeysFolder) / VX_REF_SIGNING_KEY_FILE).string() +
                 " is missing: every server process of a shared database needs the same one";
        }
        keys.reset();
        break;
      case VxRefFolderTaken::Taken:
        keys = taken;
        break;
    }
  }
  // Each name that the server opens in its folders holds nothing yet or a file (or a folder) of the
  // server's own, taken by its name alone (VxRefOwnFiles.h): never a symbolic link, a named pipe (whose
  // open would hold the start for ever) or anything else, which a user who could write the folder
  // before it was closed to him may have put there. SQLite's names beside the database are looked at
  // with the database (VxRefLookAtDatabaseFile).
  struct OwnName {
    std::string mWhat;
    std::string mPath;
    bool mFolder;
    const char* mAdvice;
  };
  constexpr const char* kKeyAdvice = ". Put the key file itself there (not a link)";
  constexpr const char* kRemakeAdvice = ". Remove it, and the server makes it anew";
  const std::string publicFolder = (aData / VX_REF_PUBLIC_DIR).string();
  const std::string mailFolder = (aData / VX_REF_MAILDROP_DIR).string();
  std::vector<OwnName> names = {
      {"the public folder", publicFolder, true, ". Put the folder itself there (not a link)"},
      {"the folder of the update manifests", publicFolder + "/update", true, kRemakeAdvice},
      {"the folder of the update manifests", publicFolder + "/update/manifest", true, kRemakeAdvice},
      {"the mail-drop folder", mailFolder, true, ". Remove it, and the server makes the folder anew"},
      {"the lock file of the mail sender", mailFolder + "/" + VX_REF_MAIL_SENDER_LOCK_FILE, false, kRemakeAdvice},
  };
  if (keys) {
    names.insert(names.begin(),
                 {{"the update signing key", (*keys / VX_REF_SIGNING_KEY_FILE).string(), false, kKeyAdvice},
                  {"the update public key", (*keys / VX_REF_PUBLIC_KEY_FILE).string(), false, kKeyAdvice},
                  {"the key file", (*keys / VX_REF_OUTBOX_KEY_FILE).string(), false, kKeyAdvice}});
  }
  if (mConfig.mSharedDatabase) {
    const std::string hashTurns = (aData / VX_REF_HASH_SLOTS_DIR).string();
    names.push_back({"the folder of the password hashes' turns", hashTurns, true,
                     ". Remove it, and the server makes the folder anew"});
    for (int slot = 0; slot < std::max(1, mConfig.mHashConcurrency); ++slot) {
      names.push_back({"the lock file of a turn of the password hashes", hashTurns + "/" + VxRefWorkSlotFile(slot),
                       false, kRemakeAdvice});
    }
  }
  for (const OwnName& name : names) {
    if (VxRefLookAtOwnEntry(name.mWhat, name.mPath, name.mFolder, refusal) == VxRefFound::OtherEntry) {
      return refusal + name.mAdvice;
    }
  }
  // The published releases, which sign-ins announce: their manifests are files of the server's own too.
  NewestPublishedRelease(publicFolder, refusal);
  if (!refusal.empty()) return refusal + ". Remove it, and publish the release again (tvrelease publish)";
  if (mConfig.mSharedDatabase) {
    for (const auto& [what, file] : {std::pair{"the update signing key", VX_REF_SIGNING_KEY_FILE},
                                     std::pair{"the key file", VX_REF_OUTBOX_KEY_FILE}}) {
      const std::string path = (*keys / file).string();
      if (VxRefLookAtOwnEntry(what, path, false, refusal) == VxRefFound::Nothing) {
        return std::string(what) + " " + path +
               " is missing: every server process of a shared database needs the same one";
      }
    }
  }
  VxRefServerConfig taken = mConfig;
  taken.mDataFolder = aData.string();
  const std::string location = VxRefDatabaseLocation(taken);
  std::string resolved;
  if (!VxRefIsPostgresLocation(location) && !VxRefLookAtDatabaseFile(location, resolved, refusal)) return refusal;
  // A library outside the data folder by the rule for the folders read, so that a start refused for it
  // changes nothing either.
  return VxRefJudgeReadFolderOutside(LibraryFolderOf(aData), aData.string(), "the library folder");
}

bool VxRefServer::Impl::Start(std::string& aError) {
  if (mConfig.mDataFolder.empty()) {
    aError = "no data folder is given";
    return false;
  }
  if (!mConfig.mReadReplica.empty() && !VxRefIsPostgresLocation(mConfig.mReadReplica)) {
    aError = "a read replica is a PostgreSQL database (postgresql://...)";
    return false;
  }
  // The folders first, by the one rule of VxRefOwnFolders.h, before anything in them is looked at: the
  // data folder and every folder and file below it (the folder made when missing), and the names that
  // the server opens there and in the keys' folder and beside the database (LookAtOwnNames), all of
  // them judged before the write of others is taken from any: a start refused for any of them leaves
  // the folders as it found them, and so makes no key, lock file, mail drop or public folder. Nobody but
  // this user and the administrator can then rename or put anything there, so what the start looks at
  // below stays so, and the server reaches its files by their paths from then on (the paths without
  // links that the rule took).
  std::string taken;
  if (VxRefTakeOwnFolder(mConfig.mDataFolder, VxRefFolderPlace::DataFolder, VxRefWhenMissing::Make, "the data folder",
                         taken, aError, [this](const std::string& aData) { return LookAtOwnNames(aData); }) !=
      VxRefFolderTaken::Taken) {
    return false;
  }
  mConfig.mDataFolder = taken;
  const fs::path data = taken;
  mLibraryFolder = LibraryFolderOf(data);
  mPublicFolder = (data / VX_REF_PUBLIC_DIR).string();
  mMailFolder = (data / VX_REF_MAILDROP_DIR).string();
  // The key that signs published updates and the key of the mail outbox, in the keys' folder when it
  // is another (made here when missing, unless the database is shared).
  if (!mConfig.mKeysFolder.empty()) {
    switch (VxRefTakeOwnFolder(mConfig.mKeysFolder, VxRefFolderPlace::OutsideTheDataFolder,
                               mConfig.mSharedDatabase ? VxRefWhenMissing::Leave : VxRefWhenMissing::Make,
                               "the keys' folder", taken, aError)) {
      case VxRefFolderTaken::Refused:
        return false;
      case VxRefFolderTaken::Missing:
        aError = "the update signing key " + (fs::path(mConfig.mKeysFolder) / VX_REF_SIGNING_KEY_FILE).string() +
                 " is missing: every server process of a shared database needs the same one";
        return false;
      case VxRefFolderTaken::Taken:
        mConfig.mKeysFolder = taken;
        break;
    }
  }
  const fs::path keys = mConfig.mKeysFolder.empty() ? data : fs::path(mConfig.mKeysFolder);
  // The content library, whose phrase notes the composition service reads by their paths while it
  // serves: it and everything in it by the rule for the folders read (VxRefReadFolders.h), so that no
  // other user can put a link or a file of his there, nor change one, and nothing is read through a
  // link he left there (one outside the data folder was judged with the data folder's names already,
  // one inside it with the data folder). The data folder's own library may be missing (the server then
  // composes nothing).
  switch (VxRefTakeReadFolder(mLibraryFolder, VxRefReadReach::EverythingBelow, "the library folder", taken, aError)) {
    case VxRefFolderTaken::Refused:
      return false;
    case VxRefFolderTaken::Missing:
      break;
    case VxRefFolderTaken::Taken:
      mLibraryFolder = taken;
      break;
  }
  // The keys lose the write of others as the files of the data folder did (those there did with it).
  for (const char* key : {VX_REF_SIGNING_KEY_FILE, VX_REF_PUBLIC_KEY_FILE, VX_REF_OUTBOX_KEY_FILE}) {
    if (!VxRefCloseOwnFile((keys / key).string(), aError)) return false;
  }
  // The newest published release, which sign-ins announce.
  if (!AnnounceNewestRelease(mPublicFolder, mConfig.mVersionBuild, mConfig.mVersionText, aError)) {
    aError += ". Remove it, and publish the release again (tvrelease publish)";
    return false;
  }
  mPacks = VxRefLoadPhraseLibrary(mLibraryFolder);
  if (!mConfig.mLibraryFolder.empty() && mPacks->GetPackCount() == 0) {
    aError = "the library folder " + mLibraryFolder + " holds no readable phrase pack";
    return false;
  }
  std::string outboxKey;
  if (mConfig.mSharedDatabase &&
      !VxRefKeyFile((keys / VX_REF_OUTBOX_KEY_FILE).string(), VX_REF_SEAL_KEY_BYTES, false, outboxKey, aError)) {
    return false;
  }
  const std::string location = VxRefDatabaseLocation(mConfig);
  const bool onFile = !VxRefIsPostgresLocation(location);
  // Held while the server runs: a copy of the file to PostgreSQL is refused meanwhile, and so is another
  // server unless each is one of several (--shared).
  const auto hold =
      mConfig.mSharedDatabase ? VxRefDatabaseFileHold::Kind::ServingShared : VxRefDatabaseFileHold::Kind::Serving;
  if (onFile && !mDatabaseHold.Take(location, hold, aError)) return false;
  if (!mDb.Open(onFile ? mDatabaseHold.File() : location, aError, &VxRefAccounts::UpgradeSchema)) return false;
  if (onFile) {
    std::optional<VxRefMoveMark> moved;
    try {
      moved = VxRefMovedDatabaseMark(mDb);
    } catch (const VxRefDatabaseError& e) {
      aError = e.what();
      mDb.Close();
      return false;
    }
    if (moved && !mConfig.mServeMovedDatabase) {
      aError = moved->mCopied
                   ? "the database " + location + " was copied to PostgreSQL (" + moved->mWhere +
                         "): its community is served from there now. Start the server with --database and that "
                         "database's address, or with --serve-moved-database to serve this file all the same"
                   : "the database " + location + " was being copied to PostgreSQL (" + moved->mWhere +
                         ") and the copy may not have finished: that database may not hold its community. Run "
                         "the copy (--copy-to) again to finish it, or start the server with --serve-moved-database "
                         "to serve this file all the same";
      mDb.Close();
      return false;
    }
    if (moved) {
      print_red("Serving the database " + location +
                    (moved->mCopied ? ", which was copied to PostgreSQL ("
                                    : ", of which a copy to PostgreSQL may not have finished (") +
                    moved->mWhere + ")",
                "SERVER");
    }
  }
  if (!mConfig.mReadReplica.empty() && !mDb.ReadBehindFrom(mConfig.mReadReplica, aError)) {
    mDb.Close();
    return false;
  }
  // Every worker may read at once: each keeps a reader (and its prepared statements) between requests.
  mDb.KeepIdleReaders(static_cast<std::size_t>(std::max(1, mConfig.mThreads)));
  try {
    mDb.KeepLogShort(mConfig.mLogRestartBytes);
  } catch (const VxRefDatabaseError& e) {
    aError = e.what();
    mDb.Close();
    return false;
  }
  // Then what the server makes in its folders (VxRefServer::Start closes the database when one of them
  // cannot be made).
  if (!mConfig.mSharedDatabase &&
      (!EnsureUpdateSigningKey(keys.string(), aError) ||
       !VxRefKeyFile((keys / VX_REF_OUTBOX_KEY_FILE).string(), VX_REF_SEAL_KEY_BYTES, true, outboxKey, aError))) {
    return false;
  }
  if (::mkdir(mPublicFolder.c_str(), VX_REF_FOLDER_MODE) != 0) {
    if (errno != EEXIST) {
      aError = "the folder cannot be made: " + mPublicFolder + " (" + std::strerror(errno) + ")";
      return false;
    }
    if (VxRefLookAtOwnEntry("the public folder", mPublicFolder, true, aError) != VxRefFound::OwnEntry) {
      aError += ". Put the folder itself there (not a link)";
      return false;
    }
  }
  if (!mMail.Open(mMailFolder, aError)) return false;
  mOutbox = std::make_unique<VxRefMailOutbox>(mDb, mMail, std::move(outboxKey));
  try {
    mOutbox->Open();
  } catch (const VxRefDatabaseError& e) {
    aError = e.what();
    mDb.Close();
    return false;
  }
  mAccounts = std::make_unique<VxRefAccounts>(mDb, *mOutbox, mConfig);
  mFiles = std::make_unique<VxRefFileStore>(mPublicFolder);
  mCommunity = std::make_unique<VxRefCommunity>(mDb, *mAccounts, mConfig, *mFiles);
  mServices = std::make_unique<VxRefServices>(mPacks);
  mUploadTurns = std::make_unique<VxRefWorkSlots>(mConfig.mUploadsTakenAtOnce, std::max(1, mConfig.mThreads));
  print_("Phrase library: " + std::to_string(mPacks->GetPackCount()) + " packs in " + mLibraryFolder, "SERVER");

  const bool tls = !mConfig.mCertFile.empty() || !mConfig.mKeyFile.empty();
  if (!tls && !IsLoopback(mConfig.mListen)) {
    print_red(
        "Listening with plain HTTP on " + mConfig.mListen + ": clients speak plain HTTP only to loopback addresses",
        "SERVER");
  }
  mRouter = std::make_unique<VxRefRequestRouter>();
  // The largest body any endpoint takes; the POST handler applies each endpoint's own limit.
  mRouter->set_payload_max_length(std::max(mConfig.mMaxBody, mConfig.mMaxUploadBody));
  // What the answers' "Keep-Alive" header announces; the front applies it.
  mRouter->set_keep_alive_max_count(VX_REF_REQUESTS_PER_CONNECTION);
  mRouter->set_keep_alive_timeout(
      std::max<time_t>(1, std::chrono::duration_cast<std::chrono::seconds>(mConfig.mIdleTimeout).count()));
  // Only a POST's body is read (through the library's content reader); every other method is answered
  // here, before the library's routing (which matches patterns for every request), and a body it may
  // carry is never read. HTTP/1.1 names the host it asks (one "Host" header): a request without one
  // is no request of that version, and two are a request that proxies may read in two ways.
  mRouter->set_pre_routing_handler([this](const httplib::Request& aReq, httplib::Response& aRes) {
    const std::size_t hosts = aReq.get_header_value_count("Host");
    if (hosts > 1 || (hosts == 0 && aReq.version == "HTTP/1.1")) {
      Refuse(aRes, 400, aReq.method + " " + LoggedPath(aReq.path), "the request needs one Host header");
    } else if (aReq.method != "POST") {
      Handle(aReq, aRes, nullptr);
    } else {
      return httplib::Server::HandlerResponse::Unhandled;
    }
    return httplib::Server::HandlerResponse::Handled;
  });
  mRouter->Post(".*", [this](const httplib::Request& aReq, httplib::Response& aRes,
                             const httplib::ContentReader& aReader) { HandlePost(aReq, aRes, aReader); });
  // The library's own refusals get a short text too.
  mRouter->set_error_handler([](const httplib::Request& aReq, httplib::Response& aRes) {
    if (!aRes.body.empty()) return;
    if (aRes.status == 413) {
      print_("Refused " + aReq.method + " " + LoggedPath(aReq.path) + ": the body is above the limit (413)", "SERVER");
      aRes.set_content("the body is above the limit\n", "text/plain; charset=utf-8");
    } else if (aRes.status == 414) {
      aRes.set_content("the request line is too long\n", "text/plain; charset=utf-8");
    } else if (aRes.status == 400) {
      aRes.set_content("the request cannot be read\n", "text/plain; charset=utf-8");
    }
  });
  mFront = std::make_unique<VxRefHttpFront>(mConfig, *mRouter);
  if (!mFront->Start(aError)) {
    mFront.reset();
    mRouter.reset();
    mDb.Close();
    return false;
  }
  mPort = mFront->Port();
  // Mails of this process and (while it is the sender) of the others; song files that no song names:
  // at the start, and from then on.
  mOutbox->StartSender();
  mSongFileSweep = std::make_unique<VxRefPeriodicTask>(
      "The sweep of song files", std::chrono::seconds(std::max<std::int64_t>(1, mConfig.mOrphanSweepSeconds)),
      [this] { mCommunity->SweepSongFiles(); });
  if (mDb.BackEnd().LeavesWorkForTheServersTurn()) {
    // Also numbers the activity entries and notifications that a process left waiting when it stopped
    // between a write's commit and their numbering (or that a numbering held up by a lock left), adds
    // the scores such a process left logged (or that a member's row held by another transaction kept
    // in the log), drops the counters whose window ended, and notifies the followers of the shares
    // whose writer gave up after their commit (or stopped).
    mPlayLogSum = std::make_unique<VxRefPeriodicTask>("The sum of the play log", mConfig.mPlayLogTurn, [this] {
      mCommunity->SumLoggedPlays(VxRefPlayLogTurn::UnlessAnotherSums);
      mCommunity->NumberWaitingFeedEntries();
      mCommunity->AddWaitingScores();
      mCommunity->DropEndedCounters();
      mCommunity->NotifyWaitingFollowers();
    });
  }
  mRunning = true;
  return true;
}

void VxRefServer::Impl::StopStep(const char* aStep) {
  std::lock_guard lock(mStopLock);
  mStopStep = aStep;
}

void VxRefServer::Impl::Stop() {
  std::lock_guard lock(mLifeLock);
  const auto giveUpAt = std::chrono::steady_clock::now() + mConfig.mStopBound;
  if (mFront) {
    StopStep("");  // the front tells
    mFront->Stop(giveUpAt);
    std::lock_guard stopping(mStopLock);
    mFront.reset();
    mRouter.reset();
  }
  StopStep("the sweep of song files");
  mSongFileSweep.reset();
  if (mPlayLogSum) {
    StopStep("the server's turn that runs (the play log, the feed's numbers, the scores, the notifications)");
    mPlayLogSum.reset();
    // What this process logged is counted before it goes, within one turn of the play log (of at most
    // kPlayLogSumLongest) and within the stop's bound: the turn of another process, or the next start,
    // sums the rest, as after a kill. (Another process that sums now sums it too.)
    if (std::chrono::steady_clock::now() < giveUpAt) {
      StopStep("the sum of the play log");
      try {
        mCommunity->SumLoggedPlays(VxRefPlayLogTurn::UnlessAnotherSums);
        mCommunity->AddWaitingScores();
      } catch (const std::exception& e) {
        LogError(std::string("The play log and the score log were not summed at the stop: ") + e.what(), 62815094,
                 "SERVER");
      }
    }
  }
  StopStep("the sender of the mails");
  mOutbox.reset();
  mRunning = false;
  StopStep("the database's close");
  mDb.Close();
  mDatabaseHold.Release();
  StopStep("");
}

std::string VxRefServer::StopWaitsFor() const {
  std::lock_guard lock(mImpl->mStopLock);
  if (!mImpl->mFront) return mImpl->mStopStep;
  const std::string connections = mImpl->mFront->StopWaitsFor();
  return connections.empty() ? "the end of the connections" : connections;
}

// ------------------------------------------------------------------------------------------------

VxRefServer::VxRefServer(VxRefServerConfig aConfig) : mImpl(std::make_unique<Impl>(std::move(aConfig))) {}

VxRefServer::~VxRefServer() { Stop(); }

bool VxRefServer::Start(std::string& aError) {
  std::lock_guard lock(mImpl->mLifeLock);
  if (mImpl->mRunning) return true;
  if (mImpl->Start(aError)) return true;
  mImpl->mDb.Close();
  mImpl->mDatabaseHold.Release();
  return false;
}

void VxRefServer::Stop() { mImpl->Stop(); }

bool VxRefServer::IsRunning() const { return mImpl->mRunning; }

std::int64_t VxRefServer::SumLoggedPlays() {
  if (!mImpl->mCommunity) return 0;
  return mImpl->mCommunity->SumLoggedPlays(VxRefPlayLogTurn::AfterAnotherSums);
}

int VxRefServer::Port() const { return mImpl->mPort; }

std::string VxRefServer::BaseAddress() const {
  const bool tls = !mImpl->mConfig.mCertFile.empty();
  std::string host = mImpl->mConfig.mListen;
  if (host.find(':') != std::string::npos) host = "[" + host + "]";
  return std::string(tls ? "https://" : "http://") + host + ":" + std::to_string(mImpl->mPort);
}

std::int64_t VxRefServer::PhrasePackCount() const { return mImpl->mPacks ? mImpl->mPacks->GetPackCount() : 0; }

const std::string& VxRefServer::MailDropFolder() const { return mImpl->mMailFolder; }

const std::string& VxRefServer::PublicFolder() const { return mImpl->mPublicFolder; }

std::int64_t VxRefServer::AddArticles(const VxJson& aArticles, std::string& aError) {
  if (!mImpl->mRunning) {
    aError = "the server is not running";
    return -1;
  }
  return mImpl->mAccounts->AddArticles(aArticles, aError);
}
