// One operation per signed endpoint. Fields go in the order of docs/protocol.md; that order is
// part of the signed text. The POST endpoints are rows of one table of shapes (path and field keys in
// order); each operation checks its arguments and gives the values only it knows.
#include <string>
#include <vector>

#include "VxServerLink.h"
#include "VxToolbox.h"

namespace {

std::string Decimal(std::int64_t aValue) { return std::to_string(aValue); }

const VxJson& NeedKey(const VxJson& aMap, const char* aKey) {
  if (!aMap.is_object())
    throw VxServerRequestError(std::string("a request needs a dictionary holding \"") + aKey + "\"");
  const auto it = aMap.find(aKey);
  if (it == aMap.end()) throw VxServerRequestError(std::string("the request dictionary has no \"") + aKey + "\"");
  return *it;
}

// A path item from a dictionary value: a text as it is, a whole number in decimal.
std::string ItemOf(const VxJson& aMap, const char* aKey) {
  const VxJson& value = NeedKey(aMap, aKey);
  if (value.is_string()) return value.get<std::string>();
  if (value.is_number_unsigned()) return std::to_string(value.get<std::uint64_t>());
  if (value.is_number_integer()) return std::to_string(value.get<std::int64_t>());
  throw VxServerRequestError(std::string("\"") + aKey + "\" must be a text or a whole number to stand in an address");
}

// A list argument: a list as given; nothing (null) is the empty list.
VxJson ListOf(const VxJson& aValue, const char* aName) {
  if (aValue.is_array()) return aValue;
  if (aValue.is_null()) return VxJson::array();
  throw VxServerRequestError(std::string("\"") + aName + "\" must be a list");
}

VxJson MapOf(const VxJson& aValue, const char* aName) {
  if (aValue.is_object()) return aValue;
  throw VxServerRequestError(std::string("\"") + aName + "\" must be a dictionary");
}

// The bytes of an upload: a binary value or a text; null means no file.
std::vector<std::uint8_t> BlobOf(const VxJson& aMap) {
  const VxJson& blob = NeedKey(aMap, "blob");
  if (blob.is_null()) return {};
  if (blob.is_binary()) {
    const auto& bytes = blob.get_binary();
    return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
  }
  if (blob.is_string()) {
    const auto& text = blob.get_ref<const std::string&>();
    return std::vector<std::uint8_t>(text.begin(), text.end());
  }
  throw VxServerRequestError("\"blob\" must hold the bytes of the song");
}

}  // namespace

// A signed POST endpoint: its path and the keys of its fields in the signed order.
struct VxPostShape {
  const char* mPath;
  std::vector<const char*> mKeys;
};

namespace {

// "user_id", "serial" and "token" come from the session unless the operation gives them.
const VxPostShape kLogIn{"/api/users/login", {"user", "password", "serial", "version_build"}};
const VxPostShape kRegisterAccount{
    "/api/users/register",
    {"username", "password", "id", "email", "verify_code", "display_name", "bio", "avatar", "serial"}};
const VxPostShape kUploadProfile{"/api/users/profile", {"user_id", "display_name", "bio", "token"}};
const VxPostShape kSetSecurityQuestion{"/api/users/challenge", {"user_id", "question", "answer", "token"}};
const VxPostShape kRequestEmailVerification{"/api/users/verify_email",
                                            {"username", "user_id", "email_address", "serial"}};
const VxPostShape kCheckVerificationCode{"/api/users/verify_code", {"user_id", "email_address", "serial", "code"}};
const VxPostShape kRequestRecoveryCode{"/api/users/verify_recover", {"user_id", "email_address", "serial"}};
const VxPostShape kCheckRecoveryCode{"/api/users/verify_reccode", {"user_id", "email_address", "serial", "code"}};
const VxPostShape kResetPassword{"/api/users/pass_recover",
                                 {"user_id", "username", "email_address", "serial", "code", "password"}};
const VxPostShape kChangePassword{"/api/users/pass_change",
                                  {"user_id", "username", "password", "old_password", "token"}};
const VxPostShape kChangeEmail{"/api/users/email_change", {"user_id", "email_address", "code", "serial", "token"}};
const VxPostShape kRequestTracks{"/api/services/tracks", {"user_id", "albums", "token"}};
const VxPostShape kRequestSeeds{"/api/services/seeds", {"user_id", "albums", "token"}};
const VxPostShape kRequestValidation{"/api/services/validate", {"user_id", "song_id", "song", "seed", "token"}};
const VxPostShape kRequestRender{"/api/services/render", {"user_id", "song_id", "format", "song", "checksum", "token"}};
const VxPostShape kRequestMidi{"/api/services/midi", {"user_id", "song_id", "song", "token"}};
const VxPostShape kRequestComposition{"/api/services/compose",
                                      {"user_id", "song_id", "seeds", "structure", "sections", "token"}};
const VxPostShape kRequestFragment{"/api/services/fragment", {"user_id", "seed", "token"}};
const VxPostShape kUploadSong{"/api/community/upload",
                              {"user_id", "type", "song_id", "listed", "origin", "origin_id", "artist", "title",
                               "cover", "description", "genre", "remix_level", "token"}};
const VxPostShape kEditUpload{
    "/api/community/edit",
    {"user_id", "type", "upload_id", "artist", "title", "cover", "description", "genre", "token"}};
const VxPostShape kPostComment{"/api/community/comment",
                               {"user_id", "type", "upload_id", "uploader_id", "comment", "token"}};
const VxPostShape kSendLike{"/api/community/like",
                            {"user_id", "type", "upload_id", "delta_t", "score", "liked_user", "token"}};
const VxPostShape kFollowUser{"/api/community/follow", {"user_id", "followed_user_id", "follower_score", "token"}};
const VxPostShape kUnfollowUser{"/api/community/unfollow", {"user_id", "followed_user_id", "token"}};
const VxPostShape kClearNotifications{"/api/community/notifclear", {"user_id", "token"}};

bool IsSessionKey(std::string_view aKey) { return aKey == "user_id" || aKey == "serial" || aKey == "token"; }

// The values of a shape's keys that a caller's dictionary holds (every key but the session's); a
// missing key is refused before anything is sent.
VxJson TakeKeys(const VxJson& aMap, const VxPostShape& aShape) {
  VxJson given = VxJson::object();
  for (const char* key : aShape.mKeys) {
    if (!IsSessionKey(key)) given[key] = NeedKey(aMap, key);
  }
  return given;
}

}  // namespace

VxJson VxServerLink::PostShaped(const VxPostShape& aShape, VxJson aGiven, const std::vector<std::uint8_t>* aBlob) {
  std::lock_guard lock(mRequestLock);
  const Identity id = ReadIdentity();
  VxJson f = VxJson::object();
  for (const std::string key : aShape.mKeys) {
    if (const auto given = aGiven.find(key); given != aGiven.end()) {
      f[key] = std::move(*given);
    } else if (key == "user_id") {
      f[key] = id.mUserId;
    } else if (key == "serial") {
      f[key] = id.mInstallationId;
    } else if (key == "token") {
      f[key] = id.mToken;
    } else {
      throw VxServerRequestError("the request to " + std::string(aShape.mPath) + " has no \"" + key + "\"");
    }
  }
  return PostSigned(aShape.mPath, f, aBlob);
}

VxJson VxServerLink::GetShaped(const std::string& aEndpointPath, const std::vector<std::string>& aItems) {
  std::lock_guard lock(mRequestLock);
  const Identity id = ReadIdentity();
  std::vector<std::string> items{Decimal(id.mUserId)};
  items.insert(items.end(), aItems.begin(), aItems.end());
  items.push_back(id.mToken);
  return GetSigned(aEndpointPath, items);
}

// ---- Application event, log-in, registration, news, profile ----

VxJson VxServerLink::SendAppEvent(const VxJson& aEvent) {
  // The caller's dictionary stays as it was: the request is built on a copy.
  VxJson event = MapOf(aEvent, "event");
  const Identity id = ReadIdentity();
  if (!event.contains("user")) event["user"] = id.mUserId;
  event["serial"] = id.mInstallationId;
  return SubmitLocked("/api/app/event", event);
}

VxJson VxServerLink::LogIn(std::int64_t aUserId, const std::string& aPassword) {
  {
    std::lock_guard lock(mIdentityLock);
    mUserId = aUserId;
  }
  VxJson answer = PostShaped(
      kLogIn, VxJson::object({{"user", aUserId}, {"password", aPassword}, {"version_build", VX_BUILD_NUMBER}}));
  std::lock_guard lock(mIdentityLock);
  const auto token = answer.find("token");
  if (token != answer.end() && token->is_string()) mSessionToken = token->get<std::string>();
  if (ResultCode(answer) == 0) mSessionUser = aUserId;
  return answer;
}

void VxServerLink::LogOut() {
  std::int64_t user = 0;
  {
    std::lock_guard lock(mIdentityLock);
    user = mSessionUser;
  }
  // Only the user whose log-in succeeded is logged out: a refused attempt with another user's
  // name must not end that user's session.
  if (user <= 0) return;
  RequestLocked("/api/users/logout", {Decimal(user)});
}

VxJson VxServerLink::RegisterAccount(const std::string& aAccountName, const std::string& aPassword,
                                     const std::string& aEmail, const std::string& aVerificationCode,
                                     const std::string& aDisplayName, const std::string& aBio,
                                     const std::string& aAvatar) {
  return PostShaped(kRegisterAccount, VxJson::object({{"username", aAccountName},
                                                      {"password", aPassword},
                                                      {"id", UserIdOfName(aAccountName)},
                                                      {"email", aEmail},
                                                      {"verify_code", aVerificationCode},
                                                      {"display_name", aDisplayName},
                                                      {"bio", aBio},
                                                      {"avatar", aAvatar}}));
}

VxJson VxServerLink::FetchArticles(std::int64_t aNewestTime, const std::string& aLanguage) {
  return RequestLocked("/api/services/articles", {Decimal(aNewestTime), aLanguage});
}

VxJson VxServerLink::FetchProfile(std::int64_t aUserId) {
  std::lock_guard lock(mRequestLock);
  return GetSigned("/api/users/profile", {Decimal(aUserId), GetSessionToken()});
}

VxJson VxServerLink::UploadProfile(std::int64_t aUserId, const std::string& aDisplayName, const std::string& aBio) {
  return PostShaped(kUploadProfile,
                    VxJson::object({{"user_id", aUserId}, {"display_name", aDisplayName}, {"bio", aBio}}));
}

VxJson VxServerLink::SetSecurityQuestion(const std::string& aQuestion, const std::string& aSecurityAnswer) {
  return PostShaped(kSetSecurityQuestion, VxJson::object({{"question", aQuestion}, {"answer", aSecurityAnswer}}));
}

// ---- Account verification, recovery and change: the user id comes from the user name ----

VxJson VxServerLink::CheckNameAvailable(const std::string& aAccountName) {
  const std::int64_t user = UserIdOfName(aAccountName);
  return RequestLocked("/api/users/availability", {Decimal(user)});
}

VxJson VxServerLink::RequestEmailVerification(const std::string& aAccountName, const std::string& aEmail) {
  return PostShaped(
      kRequestEmailVerification,
      VxJson::object({{"username", aAccountName}, {"user_id", UserIdOfName(aAccountName)}, {"email_address", aEmail}}));
}

VxJson VxServerLink::CheckVerificationCode(const std::string& aAccountName, const std::string& aEmail,
                                           const std::string& aVerificationCode) {
  return PostShaped(kCheckVerificationCode, VxJson::object({{"user_id", UserIdOfName(aAccountName)},
                                                            {"email_address", aEmail},
                                                            {"code", aVerificationCode}}));
}

VxJson VxServerLink::RequestRecoveryCode(const std::string& aAccountName, const std::string& aEmail) {
  return PostShaped(kRequestRecoveryCode,
                    VxJson::object({{"user_id", UserIdOfName(aAccountName)}, {"email_address", aEmail}}));
}

VxJson VxServerLink::CheckRecoveryCode(const std::string& aAccountName, const std::string& aEmail,
                                       const std::string& aVerificationCode) {
  return PostShaped(kCheckRecoveryCode, VxJson::object({{"user_id", UserIdOfName(aAccountName)},
                                                        {"email_address", aEmail},
                                                        {"code", aVerificationCode}}));
}

VxJson VxServerLink::ResetPassword(const std::string& aAccountName, const std::string& aPassword,
                                   const std::string& aEmail, const std::string& aVerificationCode) {
  return PostShaped(kResetPassword, VxJson::object({{"user_id", UserIdOfName(aAccountName)},
                                                    {"username", aAccountName},
                                                    {"email_address", aEmail},
                                                    {"code", aVerificationCode},
                                                    {"password", aPassword}}));
}

VxJson VxServerLink::ChangePassword(const std::string& aAccountName, const std::string& aOldPassword,
                                    const std::string& aNewPassword) {
  return PostShaped(kChangePassword, VxJson::object({{"user_id", UserIdOfName(aAccountName)},
                                                     {"username", aAccountName},
                                                     {"password", aNewPassword},
                                                     {"old_password", aOldPassword}}));
}

VxJson VxServerLink::ChangeEmail(const std::string& aAccountName, const std::string& aNewEmail,
                                 const std::string& aVerificationCode) {
  return PostShaped(kChangeEmail, VxJson::object({{"user_id", UserIdOfName(aAccountName)},
                                                  {"email_address", aNewEmail},
                                                  {"code", aVerificationCode}}));
}

// ---- Composition services ----

VxJson VxServerLink::RequestTracks(const VxJson& aAlbums) {
  return PostShaped(kRequestTracks, VxJson::object({{"albums", ListOf(aAlbums, "albums")}}));
}

VxJson VxServerLink::RequestSeeds(const VxJson& aAlbums) {
  return PostShaped(kRequestSeeds, VxJson::object({{"albums", ListOf(aAlbums, "albums")}}));
}

VxJson VxServerLink::RequestValidation(std::int64_t aSongId, const VxJson& aSong, std::int64_t aSongKey) {
  return PostShaped(
      kRequestValidation,
      VxJson::object({{"song_id", Decimal(aSongId)}, {"song", MapOf(aSong, "song")}, {"seed", aSongKey}}));
}

VxJson VxServerLink::RequestRender(std::int64_t aSongId, const VxJson& aSong, std::int64_t aValidationCode,
                                   const std::string& aFormat) {
  return PostShaped(kRequestRender, VxJson::object({{"song_id", Decimal(aSongId)},
                                                    {"format", aFormat},
                                                    {"song", MapOf(aSong, "song")},
                                                    {"checksum", aValidationCode}}));
}

VxJson VxServerLink::RequestMidi(std::int64_t aSongId, const VxJson& aSong) {
  return PostShaped(kRequestMidi, VxJson::object({{"song_id", Decimal(aSongId)}, {"song", MapOf(aSong, "song")}}));
}

VxJson VxServerLink::RequestComposition(std::int64_t aSongId, const VxJson& aSeeds, const VxJson& aStructure,
                                        const VxJson& aSections) {
  VxJson seeds = ListOf(aSeeds, "seeds");
  VxJson structure = ListOf(aStructure, "structure");
  VxJson sections = ListOf(aSections, "sections");
  return PostShaped(kRequestComposition, VxJson::object({{"song_id", Decimal(aSongId)},
                                                         {"seeds", std::move(seeds)},
                                                         {"structure", std::move(structure)},
                                                         {"sections", std::move(sections)}}));
}

VxJson VxServerLink::RequestPhraseNotes(const VxJson& aSeed) {
  return PostShaped(kRequestFragment, VxJson::object({{"seed", ListOf(aSeed, "seed")}}));
}

// ---- Community songs ----

VxJson VxServerLink::CheckCommunitySong(const VxJson& aSong) {
  return GetShaped("/api/community/check", {ItemOf(aSong, "song_id")});
}

VxJson VxServerLink::UploadCommunitySong(const VxJson& aSong) {
  VxJson given = TakeKeys(aSong, kUploadSong);
  const std::vector<std::uint8_t> blob = BlobOf(aSong);
  return PostShaped(kUploadSong, std::move(given), &blob);
}

VxJson VxServerLink::EditCommunitySong(const VxJson& aSong) {
  return PostShaped(kEditUpload, TakeKeys(aSong, kEditUpload));
}

VxJson VxServerLink::FetchCommunityList(const VxJson& aListQuery) {
  std::vector<std::string> items;
  for (const char* key : {"listType", "filterType", "genre", "songType", "songUploadID", "userID"}) {
    items.push_back(ItemOf(aListQuery, key));
  }
  return GetShaped("/api/community/list", items);
}

VxJson VxServerLink::FetchSongInfo(std::int64_t aSongType, std::int64_t aUploadId) {
  return GetShaped("/api/community/songinfo", {Decimal(aSongType), Decimal(aUploadId)});
}

VxJson VxServerLink::SendCommunityEvent(const VxJson& aEvent) {
  // The caller's dictionary stays as it was: the request is built on a copy. Present keys keep
  // their place; missing ones are appended.
  VxJson event = MapOf(aEvent, "event");
  const Identity id = ReadIdentity();
  event["user_id"] = id.mUserId;
  event["token"] = id.mToken;
  return SubmitLocked("/api/community/event", event);
}

// ---- Community social ----

VxJson VxServerLink::FetchActivity(std::int64_t aLastActivityId) {
  return GetShaped("/api/community/activity", {Decimal(aLastActivityId)});
}

VxJson VxServerLink::FetchNotifications(std::int64_t aLastNotificationId) {
  return GetShaped("/api/community/notifications", {Decimal(aLastNotificationId)});
}

VxJson VxServerLink::PostComment(std::int64_t aSongType, std::int64_t aUploadId, std::int64_t aUploaderId,
                                 const std::string& aComment) {
  return PostShaped(
      kPostComment,
      VxJson::object(
          {{"type", aSongType}, {"upload_id", aUploadId}, {"uploader_id", aUploaderId}, {"comment", aComment}}));
}

VxJson VxServerLink::FetchComments(std::int64_t aSongType, std::int64_t aUploadId) {
  return GetShaped("/api/community/comments", {Decimal(aSongType), Decimal(aUploadId)});
}

VxJson VxServerLink::SendLike(std::int64_t aSongType, std::int64_t aUploadId, std::int64_t aLikeInterval,
                              std::int64_t aScore, std::int64_t aLikedUser) {
  return PostShaped(kSendLike, VxJson::object({{"type", aSongType},
                                               {"upload_id", aUploadId},
                                               {"delta_t", aLikeInterval},
                                               {"score", aScore},
                                               {"liked_user", aLikedUser}}));
}

VxJson VxServerLink::FetchArtists(std::int64_t aViewMode, std::int64_t aUserId) {
  return GetShaped("/api/community/artists", {Decimal(aViewMode), Decimal(aUserId)});
}

VxJson VxServerLink::FollowUser(std::int64_t aFollowedUserId, std::int64_t aFollowerScore) {
  return PostShaped(kFollowUser,
                    VxJson::object({{"followed_user_id", aFollowedUserId}, {"follower_score", aFollowerScore}}));
}

VxJson VxServerLink::UnfollowUser(std::int64_t aFollowedUserId) {
  return PostShaped(kUnfollowUser, VxJson::object({{"followed_user_id", aFollowedUserId}}));
}

VxJson VxServerLink::ClearNotifications() { return PostShaped(kClearNotifications, VxJson::object()); }
