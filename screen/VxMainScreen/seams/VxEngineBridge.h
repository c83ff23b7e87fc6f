// The engine interface of the main screen over the program's one engine facade. This file's .cpp is
// the only place of the GUI that calls VxEngine's own methods, so renaming them touches one place.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <mutex>

#include "VxNewsPictures.h"
#include "VxScreenEngine.h"

// Declares the object through which the main screen reaches the engine, as an implementation of
// the screen's abstract engine interface. The engine types are mostly forward declarations, so
// code that includes this header need not know how the engine is built. Calls go from the screen
// through a virtual method to the shared engine, and results come back as codes, JSON values,
// images or summaries. A few private members hold what should not be made anew at each call, and
// two mutexes guard the project covers and the account server.
class VxArticleStore;
class VxEngine;
class VxHelpViewer;

// The mutexes cover just the members named beside them. The news pictures, the help listener and
// the engine itself have no lock here, so calling from several threads needs care beyond this
// class. The mutex members also make the bridge impossible to copy.
class VxEngineBridge : public VxScreenEngine {
 public:
  // The engine must not be null, since the methods use it without a test. The constructor is
  // explicit, so a shared engine pointer does not turn into a bridge unnoticed.
  explicit VxEngineBridge(std::shared_ptr<VxEngine> aEngine);
  ~VxEngineBridge() override;

  // The facade itself (start-up and the pages whose operations are not in the interface yet).
  const std::shared_ptr<VxEngine>& Facade() const { return mEngine; }

  int GetPlayerStatus() override;
  bool AudioOutputFailed() const override;
  std::int64_t GetPlayPosition() override;
  bool HasCurrentSong() const override;
  std::shared_ptr<VxTune> GetCurrentSong() const override;
  VxSongLength CurrentSongLength() override;
  // Returns the topic that came on display, or no value if the key led to none. The listener set
  // with SetHelpTopicListener is told in the first case.
  std::optional<std::string> ShowHelpTopic(std::string_view aKey) override;
  std::optional<std::string> ShowPassingHelpTopic(std::string_view aKey) override;
  bool IsHelpPanelOpen() const override;
  std::int64_t GetUserId() const override;
  QImage GetCharacterPicture(std::string_view aNamePrefix) override;
  bool IsCatalogueReady() const override;
  int PrepareDataFolder(const std::string& aFolder) override;
  void SetDataFolder(const std::string& aFolder) override;
  std::string DataFolder() const override;
  int LoadUserSettings(const std::string& aPath) override;
  int SaveUserSettings(const std::string& aPath) override;
  int PrepareManagers(VxScreenMidiInput aMidiInput) override;
  // Call SetDataFolder first, because the pictures of the cached articles are looked for below
  // that folder. The pictures are read from disk during the call, so it can take a while with many
  // articles.
  int LoadNewsCache() override;
  std::pair<std::int64_t, std::int64_t> GetNewsCountAndLastPage() const override;
  std::string GetAccountName() const override;
  void SetHelpPanelOpen(bool aShown) override;
  std::vector<VxPackSummary> InstrumentPacks() const override;
  std::vector<VxPackSummary> PhrasePacks() const override;
  bool IsProjectUnsaved() const override;
  void MarkProjectSaved() override;
  VxJson SendAppEvent(const VxJson& aEvent) override;
  int LogOut() override;
  int RerenderCurrentSong() override;
  std::shared_ptr<const VxVoiceBanks> GetInstrumentPacks() const override;
  // Gives shared, read-only access to the soundfonts. SoundfontList is the way to change them.
  std::shared_ptr<const VxSoundfontList> SoundfontLibrary() const override;
  int LoadPreviewInstrument(const VxInstrumentRef& aInstrument) override;
  // The type of the pointer chooses between this overload and the next, so a bare nullptr is
  // ambiguous and does not compile.
  int RecomputeDerivedNotes(const std::shared_ptr<VxPassage>& aPassage) override;
  int RecomputeDerivedNotes(const std::shared_ptr<VxPhrase>& aPhrase) override;
  void EndPreview() override;
  std::int64_t DrawSessionNumber(std::int64_t aBelow) override;
  std::string GetMidiImportFolder() const override;
  void SetMidiImportFolder(const std::string& aFolder) override;
  std::pair<int, VxJson> RenewPhraseSources(const std::shared_ptr<VxPhrase>& aPhrase, int aWhich) override;
  VxJson RequestPhraseNotes(const VxJson& aRequest) override;
  int ApplyPhraseNotes(const std::shared_ptr<VxPhrase>& aPhrase, const VxJson& aRecord) override;

  // ---- Catalogue, project, news and account panel ----
  std::int64_t GetShownAlbumIndex() const override;
  void SetShownAlbumIndex(std::int64_t aIndex) override;
  std::int64_t GetCatalogueSize() const override;
  // Returns a copy of the album's data, which does not follow a catalogue drawn later. An index
  // outside the catalogue gives no value.
  std::optional<VxCatalogueAlbum> CatalogueAlbum(std::int64_t aIndex) const override;
  QImage CatalogueCover(std::int64_t aIndex) override;
  // This asks the server and stores nothing. The seeds take effect when the caller passes them to
  // StoreCatalogueSeeds, so the waiting and the change of the catalogue can be done at different
  // moments.
  VxJson RequestCatalogueSeeds() override;
  int StoreCatalogueSeeds(const VxJson& aSeeds) override;
  int ComposeCatalogueSong(std::int64_t aAlbum, std::int64_t aSong) override;
  int DrawRandomCatalogue() override;
  std::optional<int> DrawArtistCatalogue(std::int64_t aIndex) override;
  int DrawGenreCatalogue(std::int64_t aGenre, std::int64_t aMaxAlbums) override;
  // Takes the song as an argument so that the caller can hold on to it until the answer arrives
  // and give the same one to StoreSongValidation.
  VxJson RequestSongValidation(const std::shared_ptr<VxTune>& aSong) override;
  void StoreSongValidation(const std::shared_ptr<VxTune>& aSong, std::int64_t aValue) override;
  std::optional<std::int64_t> CurrentSongId() const override;
  void DropCurrentSong() override;
  VxProjectSummary Project() const override;
  std::vector<VxProjectSongSummary> ProjectSongs() override;
  void SetProjectArtistAndTitle(const std::string& aArtist, const std::string& aTitle) override;
  void NewProject() override;
  int LoadProject(const std::string& aPath) override;
  int SaveProject(const std::string& aPath) override;
  std::optional<int> AddCurrentSongToProject() override;
  int RemoveProjectSong(std::int64_t aIndex) override;
  std::pair<int, std::string> OpenProjectSong(std::int64_t aIndex) override;
  // True means that a new tempo was stored, which tells the caller that something beyond the texts
  // has changed. Without a value for aTempo the tempo is left alone.
  bool SetProjectSongProperties(std::int64_t aIndex, const std::string& aArtist, const std::string& aTitle,
                                std::optional<std::int64_t> aTempo) override;
  void MarkCurrentSongChanged() override;
  std::string GetProjectFolder() const override;
  void SetProjectFolder(const std::string& aFolder) override;
  void AddRecentProject(const std::string& aPath) override;
  std::vector<std::string> GetRecentProjects() const override;
  void RemoveRecentProject(std::int64_t aIndex) override;
  std::pair<std::vector<VxNewsItem>, int> FetchNews() override;
  // Expects an item made by FetchNews or NewsPage, since its identity leads back to the article.
  // The given item is not altered: a page has to be fetched again to contain the picture.
  int DownloadNewsPicture(const VxNewsItem& aArticle) override;
  std::vector<VxNewsItem> NewsPage(std::int64_t aFirst) const override;
  std::string GetArticleLinkAction(std::int64_t aPosition) const override;
  void OpenWebLink(const std::string& aLink) override;
  int FetchOwnProfile() override;
  int UploadProfile() override;
  VxAccountSummary AccountSummary() const override;
  int HandCurrentSongToPlayer() override;
  int ReloadLastRendering() override;
  int Play() override;
  int Pause() override;
  int Resume() override;
  int Seek(std::int64_t aTick) override;
  int StopAndRewind() override;
  int PlayPreview(const VxNoteSource& aSource) override;
  int ExportMidi(const std::string& aPath) override;
  // The token lets another thread ask for the export to stop. It is passed on to the engine, which
  // does the work.
  int ExportAudio(const std::string& aPath, const VxJson& aOptions, std::stop_token aStop) override;
  VxSoundfontList& SoundfontList() override;
  std::string GetSoundfontFolder() const override;
  void SetSoundfontFolder(const std::string& aFolder) override;
  void SetSoundfontPaths(std::vector<std::string> aPaths) override;
  std::string GetMidiExportFolder() const override;
  void SetMidiExportFolder(const std::string& aFolder) override;
  std::string GetAudioExportFolder() const override;
  void SetAudioExportFolder(const std::string& aFolder) override;

  // Log-in, account and self-update.
  std::shared_ptr<VxUserStore> GetUserStore() const override;
  int LogIn(const std::string& aAccountName, const std::string& aPassword) override;
  int RegisterAccount(const std::string& aAccountName, const std::string& aPassword, const std::string& aEmail,
                      const std::string& aCode, const std::string& aDisplayName, const std::string& aBio,
                      const std::string& aAvatar) override;
  int ResetPassword(const std::string& aAccountName, const std::string& aPassword, const std::string& aEmail,
                    const std::string& aCode) override;
  int ChangePassword(const std::string& aAccountName, const std::string& aOldPassword,
                     const std::string& aNewPassword) override;
  int ChangeEmail(const std::string& aAccountName, const std::string& aEmail, const std::string& aCode) override;
  // The object is shared, but it works through the engine's server link. A caller that keeps it
  // must therefore see that the engine lives as long.
  std::shared_ptr<VxAccountServer> AccountServer() override;
  std::string MakeAvatarDescription(std::int64_t aUserId, const std::string& aDisplayName) override;
  std::int64_t GetNewestBuild() const override;
  std::string GetNewestVersionText() const override;
  std::string GetLogInWaitMessage() const override;
  std::pair<int, VxJson> DownloadUpdateManifest(std::int64_t aBuild) override;

  // Community browsing.
  std::shared_ptr<VxCommunityHub> GetCommunityHub() const override;
  VxJson FetchCommunityList(const VxJson& aListKey) override;
  VxJson FetchArtists(std::int64_t aViewMode, std::int64_t aUserId) override;
  VxJson FetchActivity(std::int64_t aLastId) override;
  VxJson FetchNotifications(std::int64_t aLastId) override;
  VxJson ClearNotifications() override;
  VxJson FetchSongInfo(std::int64_t aSongType, std::int64_t aUploadId) override;
  VxJson FollowUser(std::int64_t aUserId, std::int64_t aScore) override;
  VxJson UnfollowUser(std::int64_t aUserId) override;
  QImage CommunityCover(std::int64_t aSongType, std::int64_t aUploadId, const std::string& aCover,
                        const std::string& aArtist, const std::string& aTitle) override;
  QImage MemberAvatar(const std::string& aDescription, std::int64_t aUserId, const std::string& aDisplayName) override;
  QImage BlankCommunityCover() override;
  // Community song pages and their server tasks.
  std::shared_ptr<VxTune> GetCurrentSongCopy() const override;
  std::pair<int, std::string> OpenCommunitySong(const std::vector<std::uint8_t>& aBlob,
                                                const VxJson& aRequest) override;
  int MeasureSongChange() const override;
  std::string CoverText(const VxJson& aCover) const override;
  QImage SongCover(const VxJson& aCover) override;
  QImage CommunityPageCover(const std::string& aCoverText, const std::string& aArtist,
                            const std::string& aTitle) override;
  VxJson CheckCommunitySong(const VxJson& aRequest) override;
  VxJson UploadCommunitySong(const VxJson& aFields) override;
  VxJson EditCommunitySong(const VxJson& aFields) override;
  // The vector holds the song when the code is 0 and is empty otherwise.
  std::pair<int, std::vector<std::uint8_t>> DownloadCommunitySong(std::int64_t aSongType,
                                                                  const std::string& aFileName) override;
  VxJson SendCommunityEvent(const VxJson& aEvent) override;
  VxJson PostComment(std::int64_t aSongType, std::int64_t aUploadId, std::int64_t aUploaderId,
                     const std::string& aComment) override;
  VxJson FetchComments(std::int64_t aSongType, std::int64_t aUploadId) override;
  VxJson SendLike(std::int64_t aSongType, std::int64_t aUploadId, std::int64_t aSecondsSinceLastLike,
                  std::int64_t aScore, std::int64_t aLikedUser) override;

  // The help panel: the viewer whose topics it draws, and who draws a topic that came on display.
  std::shared_ptr<VxHelpViewer> GetHelpViewer() const;
  void SetHelpTopicListener(std::function<void(const std::string&)> aListener);

 private:
  // Reads the downloaded picture of an article into the news pictures.
  void ReadNewsPicture(const VxArticleStore& aArticle);

  // Covers of the project's songs by the text of their description (a refresh composes only new ones).
  mutable std::mutex mCoverLock;
  // Keyed by the dumped JSON text, so a changed description leads to a new entry. ProjectSongs
  // replaces the whole map at each refresh; the pictures in it are already scaled to the size of
  // the list.
  std::map<std::string, QImage> mSongCovers;
  // Filled by ReadNewsPicture from files below the data folder and consulted whenever a news item
  // is built, which spares a disk read for each redraw.
  VxNewsPictures mNewsPictures;
  // Declared before mAccountServer on purpose: members are destroyed in reverse order, so the
  // account server goes while the bridge still holds the engine whose link it uses.
  std::shared_ptr<VxEngine> mEngine;
  // Held while AccountServer tests and creates the object below, so that it is made once.
  std::mutex mAccountServerLock;
  std::shared_ptr<VxAccountServer> mAccountServer;  // made at the first request
  // Empty until a listener is set, and tested before each call.
  std::function<void(const std::string&)> mHelpTopicShown;
};
