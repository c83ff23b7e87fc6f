// A base for the test doubles of the main screen's engine: every operation that a page may use without
// a server, packs or synthesiser answers as an engine without them does ("operation missing", no
// answer, nothing), so that a fake implements only what its test uses. Only tests use it: the program's
// bridge implements every operation itself.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <QImage>

#include "VxScreenPorts.h"

// Fourteen ports meet in this one class, and an override here answers for each base that declares
// the same signature. The class has no data members of its own: setters drop their arguments, so
// SetShownAlbumIndex(7) followed by GetShownAlbumIndex() still gives 0, and a fake that needs the
// value back must override both. Since each method is marked override, a port whose signature
// changes stops the build here instead of leaving a default that is no longer called.
class VxScreenEngineTestBase : public VxSessionPort,
                               public VxHelpPort,
                               public VxPlaybackPort,
                               public VxCurrentSongPort,
                               public VxStartupPort,
                               public VxLibraryPort,
                               public VxCataloguePort,
                               public VxProjectPort,
                               public VxNewsPort,
                               public VxExportPort,
                               public VxPhrasePort,
                               public VxAccountPort,
                               public VxCommunityBrowsePort,
                               public VxCommunitySongPort {
 public:
  // The listener is dropped, not stored, so nothing in this class can call it. A fake whose test
  // changes the help topic has to keep the function and call it itself.
  void SetHelpTopicListener(std::function<void(const std::string&)> /*aListener*/) override {}
  std::string HelpTopicOnDisplay() const override { return {}; }
  std::optional<std::vector<VxHelpRow>> HelpTopicRows(const std::string& /*aTopic*/) const override {
    return std::nullopt;
  }
  // A default QImage is null: isNull() is true and its width and height are 0. The other picture
  // methods here answer in the same way, so a test can check for a missing picture with isNull().
  QImage HelpPicture(std::string_view /*aName*/) const override { return {}; }
  bool AudioOutputFailed() const override { return false; }
  std::int64_t GetShownAlbumIndex() const override { return 0; }
  void SetShownAlbumIndex(std::int64_t /*aIndex*/) override {}
  // A size of 0 agrees with CatalogueAlbum below, which has no album at whatever index: a loop
  // from 0 up to the size does not run at all.
  std::int64_t GetCatalogueSize() const override { return 0; }
  std::optional<VxCatalogueAlbum> CatalogueAlbum(std::int64_t /*aIndex*/) const override { return std::nullopt; }
  QImage CatalogueCover(std::int64_t /*aIndex*/) override { return {}; }
  // An empty object, not a null value. It carries no error key either, unlike the community
  // answers further down, so the missing operation shows only in the code that StoreCatalogueSeeds
  // returns.
  VxJson RequestCatalogueSeeds() override { return VxJson::object(); }
  int StoreCatalogueSeeds(const VxJson& /*aSeeds*/) override { return VX_ENGINE_OPERATION_MISSING; }
  int ComposeCatalogueSong(std::int64_t /*aAlbum*/, std::int64_t /*aSong*/) override {
    return VX_ENGINE_OPERATION_MISSING;
  }
  int DrawRandomCatalogue() override { return VX_ENGINE_OPERATION_MISSING; }
  // Unlike its two neighbours this one returns no value instead of the code for a missing
  // operation, so a caller must test the optional before reading a number from it.
  std::optional<int> DrawArtistCatalogue(std::int64_t /*aIndex*/) override { return std::nullopt; }
  int DrawGenreCatalogue(std::int64_t /*aGenre*/, std::int64_t /*aMaxAlbums*/) override {
    return VX_ENGINE_OPERATION_MISSING;
  }
  VxJson RequestSongValidation(const std::shared_ptr<VxTune>& /*aSong*/) override { return VxJson::object(); }
  void StoreSongValidation(const std::shared_ptr<VxTune>& /*aSong*/, std::int64_t /*aValue*/) override {}
  std::optional<std::int64_t> CurrentSongId() const override { return std::nullopt; }
  VxProjectSummary Project() const override { return {}; }
  std::vector<VxProjectSongSummary> ProjectSongs() override { return {}; }
  void SetProjectArtistAndTitle(const std::string& /*aArtist*/, const std::string& /*aTitle*/) override {}
  void NewProject() override {}
  int LoadProject(const std::string& /*aPath*/) override { return VX_ENGINE_OPERATION_MISSING; }
  int SaveProject(const std::string& /*aPath*/) override { return VX_ENGINE_OPERATION_MISSING; }
  int RemoveProjectSong(std::int64_t /*aIndex*/) override { return VX_ENGINE_OPERATION_MISSING; }
  // The code comes first and the text is empty, so a caller has to look at the code before using
  // the text. OpenCommunitySong follows the same order.
  std::pair<int, std::string> OpenProjectSong(std::int64_t /*aIndex*/) override {
    return {VX_ENGINE_OPERATION_MISSING, std::string()};
  }
  bool SetProjectSongProperties(std::int64_t /*aIndex*/, const std::string& /*aArtist*/, const std::string& /*aTitle*/,
                                std::optional<std::int64_t> /*aTempo*/) override {
    return false;
  }
  void MarkCurrentSongChanged() override {}
  std::string GetProjectFolder() const override { return {}; }
  void SetProjectFolder(const std::string& /*aFolder*/) override {}
  void AddRecentProject(const std::string& /*aPath*/) override {}
  // The list has a fixed length of five with an empty text in each place, so code that reads
  // entries 0 to 4 stays in range. AddRecentProject and RemoveRecentProject leave it at that.
  std::vector<std::string> GetRecentProjects() const override { return std::vector<std::string>(5); }
  void RemoveRecentProject(std::int64_t /*aIndex*/) override {}
  // The code is what tells this answer from a successful fetch that found no news, as the list is
  // empty in both.
  std::pair<std::vector<VxNewsItem>, int> FetchNewsItems() override { return {{}, VX_ENGINE_OPERATION_MISSING}; }
  int DownloadNewsPicture(const VxNewsItem& /*aArticle*/) override { return VX_ENGINE_OPERATION_MISSING; }
  std::vector<VxNewsItem> NewsPage(std::int64_t /*aFirst*/) const override { return {}; }
  std::string GetArticleLinkAction(std::int64_t /*aPosition*/) const override { return {}; }
  void OpenWebLink(const std::string& /*aLink*/) override {}
  int FetchOwnProfile() override { return VX_ENGINE_OPERATION_MISSING; }
  int UploadProfile() override { return VX_ENGINE_OPERATION_MISSING; }
  VxAccountSummary AccountSummary() const override { return {}; }
  // From here to DownloadUpdateManifest the codes returned say that no answer came, not that the
  // operation is missing as FetchOwnProfile and UploadProfile do. A test that relies on these
  // defaults must expect VX_ACCOUNT_NO_ANSWER.
  int LogIn(const std::string& /*aAccountName*/, const std::string& /*aPassword*/) override {
    return VX_ACCOUNT_NO_ANSWER;
  }
  int RegisterAccount(const std::string& /*aAccountName*/, const std::string& /*aPassword*/,
                      const std::string& /*aEmail*/, const std::string& /*aCode*/, const std::string& /*aDisplayName*/,
                      const std::string& /*aBio*/, const std::string& /*aAvatar*/) override {
    return VX_ACCOUNT_NO_ANSWER;
  }
  int ResetPassword(const std::string& /*aAccountName*/, const std::string& /*aPassword*/,
                    const std::string& /*aEmail*/, const std::string& /*aCode*/) override {
    return VX_ACCOUNT_NO_ANSWER;
  }
  int ChangePassword(const std::string& /*aAccountName*/, const std::string& /*aOldPassword*/,
                     const std::string& /*aNewPassword*/) override {
    return VX_ACCOUNT_NO_ANSWER;
  }
  int ChangeEmail(const std::string& /*aAccountName*/, const std::string& /*aEmail*/,
                  const std::string& /*aCode*/) override {
    return VX_ACCOUNT_NO_ANSWER;
  }
  std::string MakeAvatarDescription(std::int64_t /*aUserId*/, const std::string& /*aDisplayName*/) override {
    return {};
  }
  std::int64_t GetNewestBuild() const override { return 0; }
  std::string GetNewestVersionText() const override { return {}; }
  std::string GetLogInWaitMessage() const override { return {}; }
  // The second part is a default VxJson, not the empty object that RequestCatalogueSeeds gives, so
  // the code must be checked before keys are looked up.
  std::pair<int, VxJson> DownloadUpdateManifest(std::int64_t /*aBuild*/) override {
    return {VX_ACCOUNT_NO_ANSWER, VxJson()};
  }
  // The nested braces build an object with the single key "error", so the code travels inside the
  // answer. The other VxJson methods below use the same shape; a caller finds the failure under
  // that key, as there is no separate return code.
  VxJson FetchCommunityList(const VxJson& /*aListKey*/) override { return {{"error", VX_ENGINE_OPERATION_MISSING}}; }
  VxJson FetchArtists(std::int64_t /*aViewMode*/, std::int64_t /*aUserId*/) override {
    return {{"error", VX_ENGINE_OPERATION_MISSING}};
  }
  VxJson FetchActivity(std::int64_t /*aLastId*/) override { return {{"error", VX_ENGINE_OPERATION_MISSING}}; }
  VxJson FetchNotifications(std::int64_t /*aLastId*/) override { return {{"error", VX_ENGINE_OPERATION_MISSING}}; }
  VxJson ClearNotifications() override { return {{"error", VX_ENGINE_OPERATION_MISSING}}; }
  VxJson FetchSongInfo(std::int64_t /*aSongType*/, std::int64_t /*aUploadId*/) override {
    return {{"error", VX_ENGINE_OPERATION_MISSING}};
  }
  VxJson FollowUser(std::int64_t /*aUserId*/, std::int64_t /*aScore*/) override {
    return {{"error", VX_ENGINE_OPERATION_MISSING}};
  }
  VxJson UnfollowUser(std::int64_t /*aUserId*/) override { return {{"error", VX_ENGINE_OPERATION_MISSING}}; }
  QImage CommunityCover(std::int64_t /*aSongType*/, std::int64_t /*aUploadId*/, const std::string& /*aCover*/,
                        const std::string& /*aArtist*/, const std::string& /*aTitle*/) override {
    return {};
  }
  QImage MemberAvatar(const std::string& /*aDescription*/, std::int64_t /*aUserId*/,
                      const std::string& /*aDisplayName*/) override {
    return {};
  }
  QImage BlankCommunityCover() override { return {}; }
  // With no song there is nothing to copy, so callers get a null pointer and must test it before
  // use.
  std::shared_ptr<VxTune> GetCurrentSongCopy() const override { return nullptr; }
  std::pair<int, std::string> OpenCommunitySong(const std::vector<std::uint8_t>& /*aBlob*/,
                                                const VxJson& /*aRequest*/) override {
    return {VX_ENGINE_OPERATION_MISSING, std::string()};
  }
  // Zero is an ordinary measure here, not a failure code, so a caller cannot tell this default
  // from a song that was measured as unchanged.
  int MeasureSongChange() const override { return 0; }
  std::string CoverText(const VxJson& /*aCover*/) const override { return {}; }
  QImage SongCover(const VxJson& /*aCover*/) override { return {}; }
  QImage CommunityPageCover(const std::string& /*aCoverText*/, const std::string& /*aArtist*/,
                            const std::string& /*aTitle*/) override {
    return {};
  }
  VxJson CheckCommunitySong(const VxJson& /*aRequest*/) override { return {{"error", VX_ENGINE_OPERATION_MISSING}}; }
  VxJson UploadCommunitySong(const VxJson& /*aFields*/) override { return {{"error", VX_ENGINE_OPERATION_MISSING}}; }
  VxJson EditCommunitySong(const VxJson& /*aFields*/) override { return {{"error", VX_ENGINE_OPERATION_MISSING}}; }
  std::pair<int, std::vector<std::uint8_t>> DownloadCommunitySong(std::int64_t /*aSongType*/,
                                                                  const std::string& /*aFileName*/) override {
    return {VX_ENGINE_OPERATION_MISSING, {}};
  }
  VxJson SendCommunityEvent(const VxJson& /*aEvent*/) override { return {{"error", VX_ENGINE_OPERATION_MISSING}}; }
  VxJson PostComment(std::int64_t /*aSongType*/, std::int64_t /*aUploadId*/, std::int64_t /*aUploaderId*/,
                     const std::string& /*aComment*/) override {
    return {{"error", VX_ENGINE_OPERATION_MISSING}};
  }
  VxJson FetchComments(std::int64_t /*aSongType*/, std::int64_t /*aUploadId*/) override {
    return {{"error", VX_ENGINE_OPERATION_MISSING}};
  }
  VxJson SendLike(std::int64_t /*aSongType*/, std::int64_t /*aUploadId*/, std::int64_t /*aSecondsSinceLastLike*/,
                  std::int64_t /*aScore*/, std::int64_t /*aLikedUser*/) override {
    return {{"error", VX_ENGINE_OPERATION_MISSING}};
  }
};
