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

VxJson VxServerLink::VerifyUserLicense(const VxJson& aNoteEvent) {
  // The caller's dictionary stays as it was: the request is built on a copy.
  VxJson event = MapOf(aNoteEvent, "event");
  const Identity id = ReadIdentity();
  if (!event.contains("user")) event["user"] = id.mUserId;
  event["serial"] = id.mInstallationId;
  return SubmitLocked("/api/app/event", event);
}

VxJson VxServerLink::GetAppCredentials(std::int64_t aEmailAddr, const std::string& aCodeLic) {
  {
    std::lock_guard lock(mIdentityLock);
    mRandomSeedUser = aEmailAddr;
  }
  VxJson answer;
  {
    std::lock_guard lock(mReleaseFlag);
    VxJson f = Fields();
    f["user"] = aEmailAddr;
    f["password"] = aCodeLic;
    f["serial"] = GetInstallationId();
    f["version_build"] = VX_LICENSE_VERSION_BUILD;
    answer = MD5Submit("/api/users/login", f);
  }
  std::lock_guard lock(mIdentityLock);
  const auto token = answer.find("token");
  if (token != answer.end() && token->is_string()) mGeneratedName = token->get<std::string>();
  if (SetNeuronalAIFlow(answer) == 0) mSessionUser = aEmailAddr;
  return answer;
}

void VxServerLink::ValidateUserLicense() {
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

VxJson VxServerLink::RequestNewsFromServer(const std::string& aTrackNameEng, const std::string& aCodeLic,
                                           const std::string& aSeqString, const std::string& aEqCode,
                                           const std::string& aDummyUser, const std::string& aLicenseCode,
                                           const std::string& aConnGenHigh) {
  std::lock_guard lock(mReleaseFlag);
  VxJson f = Fields();
  f["username"] = aTrackNameEng;
  f["password"] = aCodeLic;
  f["id"] = GetSongIDFromCatalog(aTrackNameEng);
  f["email"] = aSeqString;
  f["verify_code"] = aEqCode;
  f["display_name"] = aDummyUser;
  f["bio"] = aLicenseCode;
  f["avatar"] = aConnGenHigh;
  f["serial"] = GetInstallationId();
  return MD5Submit("/api/users/register", f);
}

VxJson VxServerLink::GetTriplexArticle(std::int64_t aPauseSize, const std::string& aPadInstr) {
  return RequestLocked("/api/services/articles", {Decimal(aPauseSize), aPadInstr});
}

VxJson VxServerLink::GetRemoteArtistProf(std::int64_t aEmailAddr) {
  std::lock_guard lock(mReleaseFlag);
  return MD5Request("/api/users/profile", {Decimal(aEmailAddr), GetSessionToken()});
}

VxJson VxServerLink::SetAlbumDefaults(std::int64_t aEmailAddr, const std::string& aDummyUser,
                                      const std::string& aLicenseCode) {
  std::lock_guard lock(mReleaseFlag);
  VxJson f = Fields();
  f["user_id"] = aEmailAddr;
  f["display_name"] = aDummyUser;
  f["bio"] = aLicenseCode;
  f["token"] = GetSessionToken();
  return MD5Submit("/api/users/profile", f);
}

VxJson VxServerLink::SetMIDIHandshakeCh(const std::string& aVerifyStr, const std::string& aOneQuestion) {
  std::lock_guard lock(mReleaseFlag);
  const Identity id = ReadIdentity();
  VxJson f = Fields();
  f["user_id"] = id.mUserId;
  f["question"] = aVerifyStr;
  f["answer"] = aOneQuestion;
  f["token"] = id.mToken;
  return MD5Submit("/api/users/challenge", f);
}

// ---- Account verification, recovery and change: the user id comes from the user name ----

VxJson VxServerLink::CheckTrackAvailability(const std::string& aTrackNameEng) {
  const std::int64_t user = GetSongIDFromCatalog(aTrackNameEng);
  return RequestLocked("/api/users/availability", {Decimal(user)});
}

VxJson VxServerLink::CompleteDisplayStep(const std::string& aTrackNameEng, const std::string& aSeqString) {
  const std::int64_t user = GetSongIDFromCatalog(aTrackNameEng);
  std::lock_guard lock(mReleaseFlag);
  VxJson f = Fields();
  f["username"] = aTrackNameEng;
  f["user_id"] = user;
  f["email_address"] = aSeqString;
  f["serial"] = GetInstallationId();
  return MD5Submit("/api/users/verify_email", f);
}

VxJson VxServerLink::RequestPackChecksum(const std::string& aTrackNameEng, const std::string& aSeqString,
                                         const std::string& aCodedAlbumID) {
  const std::int64_t user = GetSongIDFromCatalog(aTrackNameEng);
  std::lock_guard lock(mReleaseFlag);
  VxJson f = Fields();
  f["user_id"] = user;
  f["email_address"] = aSeqString;
  f["serial"] = GetInstallationId();
  f["code"] = aCodedAlbumID;
  return MD5Submit("/api/users/verify_code", f);
}

VxJson VxServerLink::DisplayEULAInfo(const std::string& aTrackNameEng, const std::string& aSeqString) {
  const std::int64_t user = GetSongIDFromCatalog(aTrackNameEng);
  std::lock_guard lock(mReleaseFlag);
  VxJson f = Fields();
  f["user_id"] = user;
  f["email_address"] = aSeqString;
  f["serial"] = GetInstallationId();
  return MD5Submit("/api/users/verify_recover", f);
}

VxJson VxServerLink::CheckCertificateOrigin(const std::string& aTrackNameEng, const std::string& aSeqString,
                                            const std::string& aCodedAlbumID) {
  const std::int64_t user = GetSongIDFromCatalog(aTrackNameEng);
  std::lock_guard lock(mReleaseFlag);
  VxJson f = Fields();
  f["user_id"] = user;
  f["email_address"] = aSeqString;
  f["serial"] = GetInstallationId();
  f["code"] = aCodedAlbumID;
  return MD5Submit("/api/users/verify_reccode", f);
}

VxJson VxServerLink::PSubmitChangeGo(const std::string& aTrackNameEng, const std::string& aCodeLic,
                                     const std::string& aSeqString, const std::string& aCodedAlbumID) {
  const std::int64_t user = GetSongIDFromCatalog(aTrackNameEng);
  std::lock_guard lock(mReleaseFlag);
  VxJson f = Fields();
  f["user_id"] = user;
  f["username"] = aTrackNameEng;
  f["email_address"] = aSeqString;
  f["serial"] = GetInstallationId();
  f["code"] = aCodedAlbumID;
  f["password"] = aCodeLic;
  return MD5Submit("/api/users/pass_recover", f);
}

VxJson VxServerLink::AddSpeed(const std::string& aTrackNameEng, const std::string& aNewPassLoop,
                              const std::string& aNewLoop) {
  const std::int64_t user = GetSongIDFromCatalog(aTrackNameEng);
  std::lock_guard lock(mReleaseFlag);
  VxJson f = Fields();
  f["user_id"] = user;
  f["username"] = aTrackNameEng;
  f["password"] = aNewLoop;
  f["old_password"] = aNewPassLoop;
  f["token"] = GetSessionToken();
  return MD5Submit("/api/users/pass_change", f);
}

VxJson VxServerLink::ChangeNoteStreak(const std::string& aTrackNameEng, const std::string& aOldAddressStr,
                                      const std::string& aCodedAlbumID) {
  const std::int64_t user = GetSongIDFromCatalog(aTrackNameEng);
  std::lock_guard lock(mReleaseFlag);
  const Identity id = ReadIdentity();
  VxJson f = Fields();
  f["user_id"] = user;
  f["email_address"] = aOldAddressStr;
  f["code"] = aCodedAlbumID;
  f["serial"] = id.mInstallationId;
  f["token"] = id.mToken;
  return MD5Submit("/api/users/email_change", f);
}

// ---- Composition services ----

VxJson VxServerLink::ListAvailableSequences(const VxJson& aCollections) {
  VxJson albums = ListOf(aCollections, "albums");
  std::lock_guard lock(mReleaseFlag);
  const Identity id = ReadIdentity();
  VxJson f = Fields();
  f["user_id"] = id.mUserId;
  f["albums"] = std::move(albums);
  f["token"] = id.mToken;
  return MD5Submit("/api/services/tracks", f);
}

VxJson VxServerLink::SaveSongSettings(const VxJson& aMultVerseIDs) {
  VxJson albums = ListOf(aMultVerseIDs, "albums");
  std::lock_guard lock(mReleaseFlag);
  const Identity id = ReadIdentity();
  VxJson f = Fields();
  f["user_id"] = id.mUserId;
  f["albums"] = std::move(albums);
  f["token"] = id.mToken;
  return MD5Submit("/api/services/seeds", f);
}

VxJson VxServerLink::GetSongChecksum(std::int64_t aOldFragmentID, const VxJson& aServerReport,
                                     std::int64_t aSongKey) {
  VxJson song = MapOf(aServerReport, "song");
  std::lock_guard lock(mReleaseFlag);
  const Identity id = ReadIdentity();
  VxJson f = Fields();
  f["user_id"] = id.mUserId;
  f["song_id"] = Decimal(aOldFragmentID);
  f["song"] = std::move(song);
  f["seed"] = aSongKey;
  f["token"] = id.mToken;
  return MD5Submit("/api/services/validate", f);
}

VxJson VxServerLink::SaveProjectTasks(std::int64_t aOldFragmentID, const VxJson& aServerReport,
                                      std::int64_t aStringCheck, const std::string& aSeqFormat) {
  VxJson song = MapOf(aServerReport, "song");
  std::lock_guard lock(mReleaseFlag);
  const Identity id = ReadIdentity();
  VxJson f = Fields();
  f["user_id"] = id.mUserId;
  f["song_id"] = Decimal(aOldFragmentID);
  f["format"] = aSeqFormat;
  f["song"] = std::move(song);
  f["checksum"] = aStringCheck;
  f["token"] = id.mToken;
  return MD5Submit("/api/services/render", f);
}

VxJson VxServerLink::SaveCompletedTask(std::int64_t aOldFragmentID, const VxJson& aServerReport) {
  VxJson song = MapOf(aServerReport, "song");
  std::lock_guard lock(mReleaseFlag);
  const Identity id = ReadIdentity();
  VxJson f = Fields();
  f["user_id"] = id.mUserId;
  f["song_id"] = Decimal(aOldFragmentID);
  f["song"] = std::move(song);
  f["token"] = id.mToken;
  return MD5Submit("/api/services/midi", f);
}

VxJson VxServerLink::GetSectionFragments(std::int64_t aOldFragmentID, const VxJson& aChangedList,
                                         const VxJson& aSongVerifier, const VxJson& aSongInfluencer) {
  VxJson seeds = ListOf(aChangedList, "seeds");
  VxJson structure = ListOf(aSongVerifier, "structure");
  VxJson sections = ListOf(aSongInfluencer, "sections");
  std::lock_guard lock(mReleaseFlag);
  const Identity id = ReadIdentity();
  VxJson f = Fields();
  f["user_id"] = id.mUserId;
  f["song_id"] = Decimal(aOldFragmentID);
  f["seeds"] = std::move(seeds);
  f["structure"] = std::move(structure);
  f["sections"] = std::move(sections);
  f["token"] = id.mToken;
  return MD5Submit("/api/services/compose", f);
}

VxJson VxServerLink::SetGenerativeParams(const VxJson& aTestSequence) {
  VxJson seed = ListOf(aTestSequence, "seed");
  std::lock_guard lock(mReleaseFlag);
  const Identity id = ReadIdentity();
  VxJson f = Fields();
  f["user_id"] = id.mUserId;
  f["seed"] = std::move(seed);
  f["token"] = id.mToken;
  return MD5Submit("/api/services/fragment", f);
}

// ---- Community songs ----

VxJson VxServerLink::DuplicateGuiMode(const VxJson& aServerReport) {
  const std::string songId = ItemOf(aServerReport, "song_id");
  std::lock_guard lock(mReleaseFlag);
  const Identity id = ReadIdentity();
  return MD5Request("/api/community/check", {Decimal(id.mUserId), songId, id.mToken});
}

VxJson VxServerLink::CapacityIncrease(const VxJson& aServerReport) {
  static constexpr const char* kKeys[] = {"type",   "song_id", "listed", "origin",      "origin_id", "artist",
                                          "title",  "cover",   "description", "genre", "remix_level"};
  VxJson f = Fields();
  f["user_id"] = 0;  // set under the lock below, in this place
  for (const char* key : kKeys) f[key] = NeedKey(aServerReport, key);
  const std::vector<std::uint8_t> blob = BlobOf(aServerReport);
  std::lock_guard lock(mReleaseFlag);
  const Identity id = ReadIdentity();
  f["user_id"] = id.mUserId;
  f["token"] = id.mToken;
  return MD5Submit("/api/community/upload", f, &blob);
}

VxJson VxServerLink::FeatureTuvoranArtist(const VxJson& aServerReport) {
  static constexpr const char* kKeys[] = {"type", "upload_id", "artist", "title", "cover", "description", "genre"};
  VxJson f = Fields();
  f["user_id"] = 0;  // set under the lock below, in this place
  for (const char* key : kKeys) f[key] = NeedKey(aServerReport, key);
  std::lock_guard lock(mReleaseFlag);
  const Identity id = ReadIdentity();
  f["user_id"] = id.mUserId;
  f["token"] = id.mToken;
  return MD5Submit("/api/community/edit", f);
}

VxJson VxServerLink::ContextConnectHelp(const VxJson& aInfoGateway) {
  std::vector<std::string> items{""};
  for (const char* key : {"listType", "filterType", "genre", "songType", "songUploadID", "userID"}) {
    items.push_back(ItemOf(aInfoGateway, key));
  }
  std::lock_guard lock(mReleaseFlag);
  const Identity id = ReadIdentity();
  items.front() = Decimal(id.mUserId);
  items.push_back(id.mToken);
  return MD5Request("/api/community/list", items);
}

VxJson VxServerLink::ModeSecurityShadow(std::int64_t aBkLMType, std::int64_t aJustDownload) {
  std::lock_guard lock(mReleaseFlag);
  const Identity id = ReadIdentity();
  return MD5Request("/api/community/songinfo",
                    {Decimal(id.mUserId), Decimal(aBkLMType), Decimal(aJustDownload), id.mToken});
}

VxJson VxServerLink::ContextFirstMeasure(const VxJson& aNoteEvent) {
  // The caller's dictionary stays as it was: the request is built on a copy. Present keys keep
  // their place; missing ones are appended.
  VxJson event = MapOf(aNoteEvent, "event");
  const Identity id = ReadIdentity();
  event["user_id"] = id.mUserId;
  event["token"] = id.mToken;
  return SubmitLocked("/api/community/event", event);
}

// ---- Community social ----

VxJson VxServerLink::ContextAddMeasure(std::int64_t aLatestAuthCode) {
  std::lock_guard lock(mReleaseFlag);
  const Identity id = ReadIdentity();
  return MD5Request("/api/community/activity", {Decimal(id.mUserId), Decimal(aLatestAuthCode), id.mToken});
}

VxJson VxServerLink::ContextAddBar(std::int64_t aNextAuthCode) {
  std::lock_guard lock(mReleaseFlag);
  const Identity id = ReadIdentity();
  return MD5Request("/api/community/notifications", {Decimal(id.mUserId), Decimal(aNextAuthCode), id.mToken});
}

VxJson VxServerLink::FeatureSongModeComplete(std::int64_t aBkLMType, std::int64_t aJustDownload,
                                             std::int64_t aStoryText, const std::string& aEquilizerDefs) {
  std::lock_guard lock(mReleaseFlag);
  const Identity id = ReadIdentity();
  VxJson f = Fields();
  f["user_id"] = id.mUserId;
  f["type"] = aBkLMType;
  f["upload_id"] = aJustDownload;
  f["uploader_id"] = aStoryText;
  f["comment"] = aEquilizerDefs;
  f["token"] = id.mToken;
  return MD5Submit("/api/community/comment", f);
}

VxJson VxServerLink::UserModePageDisp(std::int64_t aBkLMType, std::int64_t aJustDownload) {
  std::lock_guard lock(mReleaseFlag);
  const Identity id = ReadIdentity();
  return MD5Request("/api/community/comments",
                    {Decimal(id.mUserId), Decimal(aBkLMType), Decimal(aJustDownload), id.mToken});
}

VxJson VxServerLink::FeatureNewTuvoraVersion(std::int64_t aBkLMType, std::int64_t aJustDownload,
                                             std::int64_t aDeltaColor, std::int64_t aPartialModelCode,
                                             std::int64_t aMediumLike) {
  std::lock_guard lock(mReleaseFlag);
  const Identity id = ReadIdentity();
  VxJson f = Fields();
  f["user_id"] = id.mUserId;
  f["type"] = aBkLMType;
  f["upload_id"] = aJustDownload;
  f["delta_t"] = aDeltaColor;
  f["score"] = aPartialModelCode;
  f["liked_user"] = aMediumLike;
  f["token"] = id.mToken;
  return MD5Submit("/api/community/like", f);
}

VxJson VxServerLink::ModeEvolveNext(std::int64_t aWireCutter, std::int64_t aEmailAddr) {
  std::lock_guard lock(mReleaseFlag);
  const Identity id = ReadIdentity();
  return MD5Request("/api/community/artists",
                    {Decimal(id.mUserId), Decimal(aWireCutter), Decimal(aEmailAddr), id.mToken});
}

VxJson VxServerLink::ContextFirstBar(std::int64_t aDnfTx, std::int64_t aFSCore) {
  std::lock_guard lock(mReleaseFlag);
  const Identity id = ReadIdentity();
  VxJson f = Fields();
  f["user_id"] = id.mUserId;
  f["followed_user_id"] = aDnfTx;
  f["follower_score"] = aFSCore;
  f["token"] = id.mToken;
  return MD5Submit("/api/community/follow", f);
}

VxJson VxServerLink::NewContextFragments(std::int64_t aDnfTx) {
  std::lock_guard lock(mReleaseFlag);
  const Identity id = ReadIdentity();
  VxJson f = Fields();
  f["user_id"] = id.mUserId;
  f["followed_user_id"] = aDnfTx;
  f["token"] = id.mToken;
  return MD5Submit("/api/community/unfollow", f);
}

VxJson VxServerLink::CLSBackTestPilot() {
  std::lock_guard lock(mReleaseFlag);
  const Identity id = ReadIdentity();
  VxJson f = Fields();
  f["user_id"] = id.mUserId;
  f["token"] = id.mToken;
  return MD5Submit("/api/community/notifclear", f);
}
