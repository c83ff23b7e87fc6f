// One operation per signed endpoint. Fields go in the order of docs/protocol.md; that order is
// part of the signed text.
#include <string>

#include "VxServerLink.h"
#include "VxToolbox.h"

namespace {

std::string Decimal(std::int64_t aValue) {
  return std::to_string(aValue);
}

const VxJson& NeedKey(const VxJson& aMap, const char* aKey) {
  if (!aMap.is_object()) throw VxServerRequestError(std::string("a request needs a dictionary holding \"") + aKey + "\"");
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

VxJson Fields() {
  return VxJson::object();
}

}  // namespace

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
  VxJson answer;
  {
    std::lock_guard lock(mRequestLock);
    VxJson f = Fields();
    f["user"] = aUserId;
    f["password"] = aPassword;
    f["serial"] = GetInstallationId();
    f["version_build"] = VX_BUILD_NUMBER;
    answer = PostSigned("/api/users/login", f);
  }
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
  std::lock_guard lock(mRequestLock);
  VxJson f = Fields();
  f["username"] = aAccountName;
  f["password"] = aPassword;
  f["id"] = UserIdOfName(aAccountName);
  f["email"] = aEmail;
  f["verify_code"] = aVerificationCode;
  f["display_name"] = aDisplayName;
  f["bio"] = aBio;
  f["avatar"] = aAvatar;
  f["serial"] = GetInstallationId();
  return PostSigned("/api/users/register", f);
}

VxJson VxServerLink::FetchArticles(std::int64_t aNewestTime, const std::string& aLanguage) {
  return RequestLocked("/api/services/articles", {Decimal(aNewestTime), aLanguage});
}

VxJson VxServerLink::FetchProfile(std::int64_t aUserId) {
  std::lock_guard lock(mRequestLock);
  return GetSigned("/api/users/profile", {Decimal(aUserId), GetSessionToken()});
}

VxJson VxServerLink::UploadProfile(std::int64_t aUserId, const std::string& aDisplayName,
                                      const std::string& aBio) {
  std::lock_guard lock(mRequestLock);
  VxJson f = Fields();
  f["user_id"] = aUserId;
  f["display_name"] = aDisplayName;
  f["bio"] = aBio;
  f["token"] = GetSessionToken();
  return PostSigned("/api/users/profile", f);
}

VxJson VxServerLink::SetSecurityQuestion(const std::string& aQuestion, const std::string& aSecurityAnswer) {
  std::lock_guard lock(mRequestLock);
  const Identity id = ReadIdentity();
  VxJson f = Fields();
  f["user_id"] = id.mUserId;
  f["question"] = aQuestion;
  f["answer"] = aSecurityAnswer;
  f["token"] = id.mToken;
  return PostSigned("/api/users/challenge", f);
}

// ---- Account verification, recovery and change: the user id comes from the user name ----

VxJson VxServerLink::CheckNameAvailable(const std::string& aAccountName) {
  const std::int64_t user = UserIdOfName(aAccountName);
  return RequestLocked("/api/users/availability", {Decimal(user)});
}

VxJson VxServerLink::RequestEmailVerification(const std::string& aAccountName, const std::string& aEmail) {
  const std::int64_t user = UserIdOfName(aAccountName);
  std::lock_guard lock(mRequestLock);
  VxJson f = Fields();
  f["username"] = aAccountName;
  f["user_id"] = user;
  f["email_address"] = aEmail;
  f["serial"] = GetInstallationId();
  return PostSigned("/api/users/verify_email", f);
}

VxJson VxServerLink::CheckVerificationCode(const std::string& aAccountName, const std::string& aEmail,
                                         const std::string& aVerificationCode) {
  const std::int64_t user = UserIdOfName(aAccountName);
  std::lock_guard lock(mRequestLock);
  VxJson f = Fields();
  f["user_id"] = user;
  f["email_address"] = aEmail;
  f["serial"] = GetInstallationId();
  f["code"] = aVerificationCode;
  return PostSigned("/api/users/verify_code", f);
}

VxJson VxServerLink::RequestRecoveryCode(const std::string& aAccountName, const std::string& aEmail) {
  const std::int64_t user = UserIdOfName(aAccountName);
  std::lock_guard lock(mRequestLock);
  VxJson f = Fields();
  f["user_id"] = user;
  f["email_address"] = aEmail;
  f["serial"] = GetInstallationId();
  return PostSigned("/api/users/verify_recover", f);
}

VxJson VxServerLink::CheckRecoveryCode(const std::string& aAccountName, const std::string& aEmail,
                                            const std::string& aVerificationCode) {
  const std::int64_t user = UserIdOfName(aAccountName);
  std::lock_guard lock(mRequestLock);
  VxJson f = Fields();
  f["user_id"] = user;
  f["email_address"] = aEmail;
  f["serial"] = GetInstallationId();
  f["code"] = aVerificationCode;
  return PostSigned("/api/users/verify_reccode", f);
}

VxJson VxServerLink::ResetPassword(const std::string& aAccountName, const std::string& aPassword,
                                     const std::string& aEmail, const std::string& aVerificationCode) {
  const std::int64_t user = UserIdOfName(aAccountName);
  std::lock_guard lock(mRequestLock);
  VxJson f = Fields();
  f["user_id"] = user;
  f["username"] = aAccountName;
  f["email_address"] = aEmail;
  f["serial"] = GetInstallationId();
  f["code"] = aVerificationCode;
  f["password"] = aPassword;
  return PostSigned("/api/users/pass_recover", f);
}

VxJson VxServerLink::ChangePassword(const std::string& aAccountName, const std::string& aOldPassword,
                              const std::string& aNewPassword) {
  const std::int64_t user = UserIdOfName(aAccountName);
  std::lock_guard lock(mRequestLock);
  VxJson f = Fields();
  f["user_id"] = user;
  f["username"] = aAccountName;
  f["password"] = aNewPassword;
  f["old_password"] = aOldPassword;
  f["token"] = GetSessionToken();
  return PostSigned("/api/users/pass_change", f);
}

VxJson VxServerLink::ChangeEmail(const std::string& aAccountName, const std::string& aNewEmail,
                                      const std::string& aVerificationCode) {
  const std::int64_t user = UserIdOfName(aAccountName);
  std::lock_guard lock(mRequestLock);
  const Identity id = ReadIdentity();
  VxJson f = Fields();
  f["user_id"] = user;
  f["email_address"] = aNewEmail;
  f["code"] = aVerificationCode;
  f["serial"] = id.mInstallationId;
  f["token"] = id.mToken;
  return PostSigned("/api/users/email_change", f);
}

// ---- Composition services ----

VxJson VxServerLink::RequestTracks(const VxJson& aAlbums) {
  VxJson albums = ListOf(aAlbums, "albums");
  std::lock_guard lock(mRequestLock);
  const Identity id = ReadIdentity();
  VxJson f = Fields();
  f["user_id"] = id.mUserId;
  f["albums"] = std::move(albums);
  f["token"] = id.mToken;
  return PostSigned("/api/services/tracks", f);
}

VxJson VxServerLink::RequestSeeds(const VxJson& aAlbums) {
  VxJson albums = ListOf(aAlbums, "albums");
  std::lock_guard lock(mRequestLock);
  const Identity id = ReadIdentity();
  VxJson f = Fields();
  f["user_id"] = id.mUserId;
  f["albums"] = std::move(albums);
  f["token"] = id.mToken;
  return PostSigned("/api/services/seeds", f);
}

VxJson VxServerLink::RequestValidation(std::int64_t aSongId, const VxJson& aSong,
                                     std::int64_t aSongKey) {
  VxJson song = MapOf(aSong, "song");
  std::lock_guard lock(mRequestLock);
  const Identity id = ReadIdentity();
  VxJson f = Fields();
  f["user_id"] = id.mUserId;
  f["song_id"] = Decimal(aSongId);
  f["song"] = std::move(song);
  f["seed"] = aSongKey;
  f["token"] = id.mToken;
  return PostSigned("/api/services/validate", f);
}

VxJson VxServerLink::RequestRender(std::int64_t aSongId, const VxJson& aSong,
                                      std::int64_t aValidationCode, const std::string& aFormat) {
  VxJson song = MapOf(aSong, "song");
  std::lock_guard lock(mRequestLock);
  const Identity id = ReadIdentity();
  VxJson f = Fields();
  f["user_id"] = id.mUserId;
  f["song_id"] = Decimal(aSongId);
  f["format"] = aFormat;
  f["song"] = std::move(song);
  f["checksum"] = aValidationCode;
  f["token"] = id.mToken;
  return PostSigned("/api/services/render", f);
}

VxJson VxServerLink::RequestMidi(std::int64_t aSongId, const VxJson& aSong) {
  VxJson song = MapOf(aSong, "song");
  std::lock_guard lock(mRequestLock);
  const Identity id = ReadIdentity();
  VxJson f = Fields();
  f["user_id"] = id.mUserId;
  f["song_id"] = Decimal(aSongId);
  f["song"] = std::move(song);
  f["token"] = id.mToken;
  return PostSigned("/api/services/midi", f);
}

VxJson VxServerLink::RequestComposition(std::int64_t aSongId, const VxJson& aSeeds,
                                         const VxJson& aStructure, const VxJson& aSections) {
  VxJson seeds = ListOf(aSeeds, "seeds");
  VxJson structure = ListOf(aStructure, "structure");
  VxJson sections = ListOf(aSections, "sections");
  std::lock_guard lock(mRequestLock);
  const Identity id = ReadIdentity();
  VxJson f = Fields();
  f["user_id"] = id.mUserId;
  f["song_id"] = Decimal(aSongId);
  f["seeds"] = std::move(seeds);
  f["structure"] = std::move(structure);
  f["sections"] = std::move(sections);
  f["token"] = id.mToken;
  return PostSigned("/api/services/compose", f);
}

VxJson VxServerLink::RequestPhraseNotes(const VxJson& aSeed) {
  VxJson seed = ListOf(aSeed, "seed");
  std::lock_guard lock(mRequestLock);
  const Identity id = ReadIdentity();
  VxJson f = Fields();
  f["user_id"] = id.mUserId;
  f["seed"] = std::move(seed);
  f["token"] = id.mToken;
  return PostSigned("/api/services/fragment", f);
}

// ---- Community songs ----

VxJson VxServerLink::CheckCommunitySong(const VxJson& aSong) {
  const std::string songId = ItemOf(aSong, "song_id");
  std::lock_guard lock(mRequestLock);
  const Identity id = ReadIdentity();
  return GetSigned("/api/community/check", {Decimal(id.mUserId), songId, id.mToken});
}

VxJson VxServerLink::UploadCommunitySong(const VxJson& aSong) {
  static constexpr const char* kKeys[] = {"type",   "song_id", "listed", "origin",      "origin_id", "artist",
                                          "title",  "cover",   "description", "genre", "remix_level"};
  VxJson f = Fields();
  f["user_id"] = 0;  // set under the lock below, in this place
  for (const char* key : kKeys) f[key] = NeedKey(aSong, key);
  const std::vector<std::uint8_t> blob = BlobOf(aSong);
  std::lock_guard lock(mRequestLock);
  const Identity id = ReadIdentity();
  f["user_id"] = id.mUserId;
  f["token"] = id.mToken;
  return PostSigned("/api/community/upload", f, &blob);
}

VxJson VxServerLink::EditCommunitySong(const VxJson& aSong) {
  static constexpr const char* kKeys[] = {"type", "upload_id", "artist", "title", "cover", "description", "genre"};
  VxJson f = Fields();
  f["user_id"] = 0;  // set under the lock below, in this place
  for (const char* key : kKeys) f[key] = NeedKey(aSong, key);
  std::lock_guard lock(mRequestLock);
  const Identity id = ReadIdentity();
  f["user_id"] = id.mUserId;
  f["token"] = id.mToken;
  return PostSigned("/api/community/edit", f);
}

VxJson VxServerLink::FetchCommunityList(const VxJson& aListQuery) {
  std::vector<std::string> items{""};
  for (const char* key : {"listType", "filterType", "genre", "songType", "songUploadID", "userID"}) {
    items.push_back(ItemOf(aListQuery, key));
  }
  std::lock_guard lock(mRequestLock);
  const Identity id = ReadIdentity();
  items.front() = Decimal(id.mUserId);
  items.push_back(id.mToken);
  return GetSigned("/api/community/list", items);
}

VxJson VxServerLink::FetchSongInfo(std::int64_t aSongType, std::int64_t aUploadId) {
  std::lock_guard lock(mRequestLock);
  const Identity id = ReadIdentity();
  return GetSigned("/api/community/songinfo",
                    {Decimal(id.mUserId), Decimal(aSongType), Decimal(aUploadId), id.mToken});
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
  std::lock_guard lock(mRequestLock);
  const Identity id = ReadIdentity();
  return GetSigned("/api/community/activity", {Decimal(id.mUserId), Decimal(aLastActivityId), id.mToken});
}

VxJson VxServerLink::FetchNotifications(std::int64_t aLastNotificationId) {
  std::lock_guard lock(mRequestLock);
  const Identity id = ReadIdentity();
  return GetSigned("/api/community/notifications", {Decimal(id.mUserId), Decimal(aLastNotificationId), id.mToken});
}

VxJson VxServerLink::PostComment(std::int64_t aSongType, std::int64_t aUploadId,
                                             std::int64_t aUploaderId, const std::string& aComment) {
  std::lock_guard lock(mRequestLock);
  const Identity id = ReadIdentity();
  VxJson f = Fields();
  f["user_id"] = id.mUserId;
  f["type"] = aSongType;
  f["upload_id"] = aUploadId;
  f["uploader_id"] = aUploaderId;
  f["comment"] = aComment;
  f["token"] = id.mToken;
  return PostSigned("/api/community/comment", f);
}

VxJson VxServerLink::FetchComments(std::int64_t aSongType, std::int64_t aUploadId) {
  std::lock_guard lock(mRequestLock);
  const Identity id = ReadIdentity();
  return GetSigned("/api/community/comments",
                    {Decimal(id.mUserId), Decimal(aSongType), Decimal(aUploadId), id.mToken});
}

VxJson VxServerLink::SendLike(std::int64_t aSongType, std::int64_t aUploadId,
                                             std::int64_t aLikeInterval, std::int64_t aScore,
                                             std::int64_t aLikedUser) {
  std::lock_guard lock(mRequestLock);
  const Identity id = ReadIdentity();
  VxJson f = Fields();
  f["user_id"] = id.mUserId;
  f["type"] = aSongType;
  f["upload_id"] = aUploadId;
  f["delta_t"] = aLikeInterval;
  f["score"] = aScore;
  f["liked_user"] = aLikedUser;
  f["token"] = id.mToken;
  return PostSigned("/api/community/like", f);
}

VxJson VxServerLink::FetchArtists(std::int64_t aViewMode, std::int64_t aUserId) {
  std::lock_guard lock(mRequestLock);
  const Identity id = ReadIdentity();
  return GetSigned("/api/community/artists",
                    {Decimal(id.mUserId), Decimal(aViewMode), Decimal(aUserId), id.mToken});
}

VxJson VxServerLink::FollowUser(std::int64_t aFollowedUserId, std::int64_t aFollowerScore) {
  std::lock_guard lock(mRequestLock);
  const Identity id = ReadIdentity();
  VxJson f = Fields();
  f["user_id"] = id.mUserId;
  f["followed_user_id"] = aFollowedUserId;
  f["follower_score"] = aFollowerScore;
  f["token"] = id.mToken;
  return PostSigned("/api/community/follow", f);
}

VxJson VxServerLink::UnfollowUser(std::int64_t aFollowedUserId) {
  std::lock_guard lock(mRequestLock);
  const Identity id = ReadIdentity();
  VxJson f = Fields();
  f["user_id"] = id.mUserId;
  f["followed_user_id"] = aFollowedUserId;
  f["token"] = id.mToken;
  return PostSigned("/api/community/unfollow", f);
}

VxJson VxServerLink::ClearNotifications() {
  std::lock_guard lock(mRequestLock);
  const Identity id = ReadIdentity();
  VxJson f = Fields();
  f["user_id"] = id.mUserId;
  f["token"] = id.mToken;
  return PostSigned("/api/community/notifclear", f);
}
