// The engine facade: the one object through which the main screen reaches the model and every service.
// It creates and owns every manager for the whole run, prepares them at start-up, keeps the current
// album, the current song with the copy taken when it became current, and the player, and carries out
// composing, loading, playing, exporting, the account and news requests and the catalogue draws.
//
// The main screen reaches it through the engine ports, one narrow interface per area (Vx*Port.h beside
// this header), which the engine implements where an operation combines its parts: each page is handed
// only the ports it uses. What one manager owns alone (the user store's settings and stored account, the
// community hub's lists) is that manager's own port, handed to the pages without the engine.
//
// Life of an engine:
//   VxEngine engine;                          // managers exist, empty; no file, network or audio
//   engine.PrepareDataFolder(dataFolder);     // start-up task 1: "logs", "library", install stamp
//   engine.SetDataFolder(dataFolder);         // hands the folder to the managers that keep files
//   engine.PrepareManagers(midiCallback);     // start-up task 2: every manager, the player, the
//                                             // engine's random generator; 0 or the last failure
//   engine.LogIn(name, password);             // account data, first catalogue
//   engine.ComposeCatalogueSong(album, song); // compose a planned song: current song, in the player
//   engine.Play(); ...
//
// Results: 0 for success, a positive code for a failure (codes of called parts pass unchanged); the
// operations whose failure the user reads return (code, message).
//
// A failure never costs the user the song they have: a composition that the server refuses or whose
// answer fails the composer's check, and a song that cannot be handed to the player, leave the current
// song, its copy and the player's song as they were (the previous song is loaded into the player again
// when a failed hand-over had already unloaded its instruments).
//
// Threads: operations run on the caller's thread (GUI thread, the one background task, or for the play
// position the MIDI input thread); the main screen runs one task at a time. The current song, its copy
// and the current album are swapped under a small lock so that a reader on another thread always gets
// a whole pointer; the objects themselves are used by one thread at a time.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "VxAccountPort.h"
#include "VxAlbumPlan.h"
#include "VxAvatarMaker.h"
#include "VxCataloguePort.h"
#include "VxCommunityBrowsePort.h"
#include "VxCommunitySongPort.h"
#include "VxCurrentSongPort.h"
#include "VxExportPort.h"
#include "VxHelpPort.h"
#include "VxLibraryPort.h"
#include "VxNewsPictures.h"
#include "VxNewsPort.h"
#include "VxPhrasePort.h"
#include "VxPlaybackPort.h"
#include "VxProjectPort.h"
#include "VxSessionPort.h"
#include "VxStartupPort.h"
#include "VxCommunityHub.h"
#include "VxComposer.h"
#include "VxConstants.h"
#include "VxHelpViewer.h"
#include "VxJsonText.h"
#include "VxLog.h"
#include "VxMediaShelf.h"
#include "VxNameForge.h"
#include "VxNewsDesk.h"
#include "VxPersistable.h"
#include "VxPhrasePacks.h"
#include "VxRandom.h"
#include "VxRecordSet.h"
#include "VxServerLink.h"
#include "VxSoundfontList.h"
#include "VxStubBeta.h"
#include "VxSynthDriver.h"
#include "VxTune.h"
#include "VxUserStore.h"
#include "VxVoiceBanks.h"

// ---- Result codes of the engine's own failures ----
// The current song in the player: no current song.
inline constexpr int VX_ENGINE_HAND_TO_PLAYER_NO_SONG = 27829182;  // HandCurrentSongToPlayer
inline constexpr int VX_ENGINE_RELOAD_NO_SONG = 85652110;          // ReloadLastRendering
inline constexpr int VX_ENGINE_RERENDER_NO_SONG = 51231876;        // RerenderCurrentSong
// A pack instrument of the song gave no sound bytes (its pack is not loaded).
inline constexpr int VX_ENGINE_INSTRUMENT_NO_DATA = 38212343;
// The audio export: an instrument of the song has no sound bytes in the instrument packs.
inline constexpr int VX_ENGINE_EXPORT_NO_DATA = 27188724;
// Fetching the own profile while nobody is logged in.
inline constexpr int VX_ENGINE_PROFILE_NO_USER = 27878390;
// A planned song whose key has not come from the server yet (the catalogue's seeds are missing).
inline constexpr int VX_ENGINE_PLAN_NOT_READY = 79639188;
// A catalogue index without an album plan, or a song id beyond the range of whole numbers.
inline constexpr int VX_ENGINE_PLAN_MISSING = 61482716;
// A composition answer with "status" 0 but without "fragments".
inline constexpr int VX_ENGINE_NO_FRAGMENTS = 50287429;
// An export answer whose "t", "midi" or "render" is missing, malformed or names a list it does not hold.
inline constexpr int VX_ENGINE_BAD_EXPORT_ANSWER = 61251088;
// A community song's information without "songInfo" holding a whole-number "id" and a text "song_desc".
inline constexpr int VX_ENGINE_BAD_SONG_INFO = 15589040;
// A position outside the current album.
inline constexpr int VX_ENGINE_NO_ALBUM_SONG = 78197530;
// A start-up preparation that raised an error instead of returning a code (reported; start-up stops).
inline constexpr int VX_ENGINE_STARTUP_FAULT = 55689947;
// A request that could not be built or sent from what the engine had (reported).
inline constexpr int VX_ENGINE_REQUEST_FAULT = 85693836;
// The data folder's "logs", "library" or installation stamp could not be made.
inline constexpr int VX_ENGINE_DATA_FOLDER_FAILED = 10305603;
// Audio export options that are not a dictionary.
inline constexpr int VX_ENGINE_BAD_OPTIONS = 59507923;

// ---- Site codes of the consistency checks ----
inline constexpr std::int64_t VX_SITE_ENGINE_ALBUM_INDEX = 90897009;
inline constexpr std::int64_t VX_SITE_ENGINE_SONG_INDEX = 65684223;
inline constexpr std::int64_t VX_SITE_ENGINE_SONG_COUNT = 43328110;
inline constexpr std::int64_t VX_SITE_ENGINE_FOUND_POSITION = 77931323;
inline constexpr std::int64_t VX_SITE_ENGINE_MIDI_EXPORT = 46575431;
inline constexpr std::int64_t VX_SITE_ENGINE_AUDIO_EXPORT = 68786889;
inline constexpr std::int64_t VX_SITE_ENGINE_SHOWN_ALBUM = 67883263;
inline constexpr std::int64_t VX_SITE_ENGINE_ARTIST_ALBUM = 55654585;
inline constexpr std::int64_t VX_SITE_ENGINE_PLAN_INDEX = 67443142;
inline constexpr std::int64_t VX_SITE_ENGINE_COVER_INDEX = 67845563;

// ---- Fixed values ----
// Catalogue indexes lie in 0 .. this - 1; a draw from a seed asks for this many albums.
inline constexpr std::int64_t VX_ENGINE_CATALOGUE_SIZE = 100;
// The log-in's catalogue seed is drawn from 0 .. this - 1.
inline constexpr std::int64_t VX_ENGINE_CATALOGUE_SEED_RANGE = 999999999999;
// Language of the news request.
inline constexpr const char* VX_ENGINE_NEWS_LANGUAGE = "EN";
// Folders of the data folder.
inline constexpr const char* VX_ENGINE_LIBRARY_DIR = "library";
inline constexpr const char* VX_ENGINE_LOGS_DIR = "logs";
// The installation stamp of the data folder: an empty file made when the data folder is first
// prepared; its creation time enters the installation identifier (docs/formats.md).
inline constexpr const char* VX_ENGINE_INSTALL_STAMP = "install.stamp";
// The three fixed values of the installation identifier.
inline constexpr std::int64_t VX_ENGINE_INSTALL_TIME_OFFSET = 61372845;
inline constexpr const char* VX_ENGINE_INSTALL_LOGIN_SALT = "Qw7pT2e!";
inline constexpr const char* VX_ENGINE_INSTALL_FOLDER_SALT = "_Rk4mWq8T";
// Messages the user reads.
inline constexpr const char* VX_ENGINE_MSG_CANNOT_LOAD = "An error occurred. Song cannot be loaded.";
inline constexpr const char* VX_ENGINE_MSG_BAD_DOWNLOAD = "Unable to prepare downloaded song.";

// How the engine reaches the outside world. The defaults are the program's: the platform's audio
// output, MIDI input, and the server settings of the system.
struct VxEngineSettings {
  // Audio driver of the player (see VxSynthDriver): the desktop's output, "" none.
  std::string mAudioDriver = VX_SYNTH_DESKTOP_AUDIO_DRIVER;
  // Open the MIDI input of the player.
  bool mMidiInput = true;
  // Connection settings of the server client.
  VxServerLinkConfig mServer;
  // The seed of the engine's random generator (the catalogue seed of each log-in comes from it); none:
  // the clock's whole seconds at start-up, so that every start draws other catalogues.
  std::optional<std::int64_t> mRandomSeed;
};

// A (result, message) pair; the message is empty on success.
using VxEngineOutcome = std::pair<int, std::string>;

class VxEngine : public VxPersistable,
                 public VxSessionPort,
                 public VxHelpPort,
                 public VxPlaybackPort,
                 public VxSongEditingPort,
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
  VxEngine();
  explicit VxEngine(VxEngineSettings aSettings);
  ~VxEngine() override;
  VxEngine(const VxEngine&) = delete;
  VxEngine& operator=(const VxEngine&) = delete;

  // ---- Accessors: each returns the engine's own object, the same one on every call ----
  std::string GetDataFolder() const override;
  std::shared_ptr<VxHelpViewer> GetHelpViewer() const { return mHelpViewer; }
  std::shared_ptr<VxUserStore> GetUserStore() const { return mUserStore; }
  std::int64_t GetNewestBuild() const override;
  std::string GetNewestVersionText() const override;
  // The program's words for the limit that refused the last log-in or account request, "" after any
  // other answer.
  std::string GetAccountLimitText() const override;
  std::shared_ptr<const VxVoiceBanks> GetInstrumentPacks() const override { return mInstrumentPacks; }
  std::shared_ptr<VxPhrasePacks> GetPhrasePacks() const { return mPhrasePacks; }
  std::shared_ptr<VxSoundfontList> GetSoundfontList() const { return mSoundfontList; }
  std::shared_ptr<VxRecordSet> GetCurrentAlbum() const;
  std::shared_ptr<VxNameForge> GetCatalogueGenerator() const { return mCatalogueGenerator; }
  std::int64_t GetShownAlbumIndex() const override;
  std::shared_ptr<const VxTune> GetCurrentSong() const override;
  std::shared_ptr<const VxTune> GetCurrentSongCopy() const override;
  // The current song for an edit of the song-edit service (and of tests), or null.
  std::shared_ptr<VxTune> GetSongForEdit() override;
  std::shared_ptr<VxPcg64> GetRandomGenerator() const;
  std::shared_ptr<VxCommunityHub> GetCommunityHub() const { return mCommunityHub; }
  std::shared_ptr<VxMediaShelf> GetMediaShelf() const { return mMediaShelf; }
  std::shared_ptr<VxAvatarMaker> GetAvatarMaker() const { return mAvatarMaker; }
  std::shared_ptr<VxComposer> GetComposer() const { return mComposer; }
  std::shared_ptr<VxServerLink> GetServerLink() const { return mServerLink; }
  // The player (the instrument preview of the track settings loads onto it directly).
  std::shared_ptr<VxSynthDriver> GetPlayer() const;

  // ---- Start-up ----
  // Makes "logs" and "library" in the data folder and the installation stamp when they are missing,
  // and removes the temporary files that interrupted saves left in the data folder (start-up task 1,
  // before SetDataFolder; it touches no state of the engine). 0 or VX_ENGINE_DATA_FOLDER_FAILED (reported).
  [[nodiscard]] int PrepareDataFolder(const std::string& aDataFolder) override;
  // Keeps the data folder and hands it (or its "library") to the managers that keep files. Nothing on
  // disk is read or made.
  void SetDataFolder(const std::string& aDataFolder) override;
  // Prepares every manager in the fixed order, each failure reported under its own message on
  // "SESSION"; creates the player (with aMidiCallback as its MIDI-input callback) and the engine's random
  // generator. 0, or the code of the last preparation that failed; a preparation that raises stops the
  // start-up with VX_ENGINE_STARTUP_FAULT (reported).
  [[nodiscard]] int PrepareManagers(VxMidiInputCallback aMidiCallback = {}) override;
  // The installation identifier: 32 lower-case hexadecimal characters from the installation stamp's
  // creation time, the login name and the data folder.
  std::string GetInstallationID() const;

  // ---- Current song in the player ----
  [[nodiscard]] int HandCurrentSongToPlayer() override;
  [[nodiscard]] int ReloadLastRendering() override;
  // A rendering that fails leaves the player with the song's previous rendering (the render's code).
  [[nodiscard]] int RerenderCurrentSong() override;

  // ---- Songs becoming current ----
  // Composes planned song aSongIndex (from 0) of catalogue album aCatalogueIndex and makes it the current
  // song, loaded in the player. 0; the result of OpenProjectSong (0 or -1) when the current album holds
  // the song already; otherwise a positive code, the current song left as it was.
  [[nodiscard]] int ComposeCatalogueSong(std::int64_t aCatalogueIndex, std::int64_t aSongIndex) override;
  // Makes the album's song at a position current, with the album's kept copy as its copy. (-1, "")
  // when it already is the current song.
  VxEngineOutcome OpenProjectSong(std::int64_t aSongIndex) override;
  // Makes a downloaded community song (song blob plus the server's song information) current.
  VxEngineOutcome OpenCommunitySong(const std::vector<std::uint8_t>& aSongBlob, const VxJson& aSongInfo) override;

  // ---- Playback and previews ----
  void DropCurrentSong() override;
  [[nodiscard]] int Play() override;
  [[nodiscard]] int Pause() override;
  [[nodiscard]] int Resume() override;
  [[nodiscard]] int Seek(std::int64_t aTick) override;
  [[nodiscard]] int StopAndRewind() override;
  [[nodiscard]] int EndPreview() override;
  // Plays one passage, phrase or note run of the current song alone.
  [[nodiscard]] int PlayPreview(const VxNoteSource& aSource) override;
  // (total ticks of the last rendering, minutes, seconds); (0, 0, 0) without a current song.
  VxSongLength GetSongLength() override;
  std::int64_t GetPlayPosition() override;
  int GetPlayerStatus() override;
  bool AudioOutputFailed() const override;
  int LoadPreviewInstrument(const VxInstrumentRef& aInstrument) override;

  // ---- Album operations and album files ----
  bool HasCurrentSong() const override;
  std::string GetAlbumPath() const;
  // The album's result; nothing without a current song.
  std::optional<int> AddCurrentSongToProject() override;
  [[nodiscard]] int RemoveProjectSong(std::int64_t aIndex) override;
  void NewProject() override;
  [[nodiscard]] int SaveProject(const std::string& aPath) override;
  // 0, -1 when a song's instrument is missing (the album is loaded, its songs marked), or the album
  // file's failure code (the current album stays).
  [[nodiscard]] int LoadProject(const std::string& aPath) override;

  // ---- Exports through the server services ----
  [[nodiscard]] int ExportMidi(const std::string& aPath) override;
  // A stop asked through aStop ends the render early (VX_SYNTH_RENDER_STOPPED) and leaves no file.
  [[nodiscard]] int ExportAudio(const std::string& aPath, const VxJson& aOptions, std::stop_token aStop = {}) override;

  // ---- Log-in and account ----
  [[nodiscard]] int LogIn(const std::string& aAccountName, const std::string& aPassword) override;
  [[nodiscard]] int LogOut() override;
  [[nodiscard]] int RegisterAccount(const std::string& aAccountName, const std::string& aPassword,
                                    const std::string& aEmail, const std::string& aVerificationCode,
                                    const std::string& aDisplayName, const std::string& aBio,
                                    const std::string& aAvatar) override;
  [[nodiscard]] int ResetPassword(const std::string& aAccountName, const std::string& aPassword,
                                  const std::string& aEmail, const std::string& aVerificationCode) override;
  [[nodiscard]] int ChangePassword(const std::string& aAccountName, const std::string& aOldPassword,
                                   const std::string& aNewPassword) override;
  [[nodiscard]] int ChangeEmail(const std::string& aAccountName, const std::string& aNewEmail,
                                const std::string& aVerificationCode) override;
  [[nodiscard]] int FetchOwnProfile() override;
  [[nodiscard]] int UploadProfile() override;

  // ---- News and server files ----
  // Loads the cached articles and reads the pictures that earlier runs downloaded.
  [[nodiscard]] int LoadNewsCache() override;
  std::pair<VxArticleList, int> FetchNews();
  [[nodiscard]] int DownloadArticlePicture(const std::string& aRemotePath);
  std::pair<std::int64_t, std::int64_t> GetNewsCountAndLastPage() const override;
  VxArticleList GetArticlePage(std::int64_t aIndex) const;
  std::string GetArticleLinkAction(std::int64_t aIndex) const override;

  // ---- Catalogue of generated albums ----
  void SetShownAlbumIndex(std::int64_t aCatalogueIndex) override;
  [[nodiscard]] int DrawSeededCatalogue(std::int64_t aSeed);
  // The generator's result; nothing when there is no album at the index.
  std::optional<int> DrawArtistCatalogue(std::int64_t aCatalogueIndex) override;
  [[nodiscard]] int DrawGenreCatalogue(std::int64_t aGenre, std::int64_t aMaxAlbums) override;
  std::int64_t GetCatalogueSize() const override;
  // The plan at an index; null before the generator is prepared or for an index it does not hold.
  VxAlbumPlanPtr GetAlbumPlan(std::int64_t aCatalogueIndex) const;
  // The cover description at an index; an empty dictionary before the generator is prepared or for
  // an index it does not hold.
  VxJson GetCoverDescription(std::int64_t aCatalogueIndex) const;

  // ---- Change measure ----
  // How far the current song has moved from its load-time copy, 0 to 100 (0 without both songs).
  int MeasureSongChange() const override;

  // ---- The rest of the engine ports (the ports' headers describe them) ----
  // VxSessionPort
  std::int64_t GetUserId() const override;
  std::string GetAccountName() const override;
  VxJson SendAppEvent(const VxJson& aEvent) override;
  // VxHelpPort
  std::optional<std::string> ShowHelpTopic(std::string_view aKey) override;
  std::optional<std::string> ShowPassingHelpTopic(std::string_view aKey) override;
  void SetHelpTopicListener(std::function<void(const std::string&)> aListener) override;
  std::string HelpTopicOnDisplay() const override;
  std::optional<std::vector<VxHelpRow>> HelpTopicRows(const std::string& aTopic) const override;
  QImage HelpPicture(std::string_view aName) const override;
  QImage GetCharacterPicture(std::string_view aNamePrefix) override;
  // VxCurrentSongPort
  std::optional<std::int64_t> CurrentSongId() const override;
  void MarkCurrentSongChanged() override;
  void SetCurrentSongChangeTime(std::int64_t aSeconds) override;
  // VxStartupPort
  // VxLibraryPort
  std::vector<VxPackSummary> InstrumentPacks() const override;
  std::vector<VxPackSummary> PhrasePacks() const override;
  std::shared_ptr<const VxSoundfontList> SoundfontLibrary() const override { return mSoundfontList; }
  VxSoundfontList& SoundfontList() override { return *mSoundfontList; }
  // VxCataloguePort
  bool IsCatalogueReady() const override;
  std::optional<VxCatalogueAlbum> CatalogueAlbum(std::int64_t aIndex) const override;
  QImage CatalogueCover(std::int64_t aIndex) override;
  VxJson RequestCatalogueSeeds() override;
  int StoreCatalogueSeeds(const VxJson& aSeeds) override;
  int DrawRandomCatalogue() override;
  VxJson RequestSongValidation(const std::shared_ptr<const VxTune>& aSong) override;
  void StoreSongValidation(const std::shared_ptr<const VxTune>& aSong, std::int64_t aValue) override;
  // VxProjectPort
  bool IsProjectUnsaved() const override;
  void MarkProjectSaved() override;
  VxProjectSummary Project() const override;
  std::vector<VxProjectSongSummary> ProjectSongs() override;
  void SetProjectArtistAndTitle(const std::string& aArtist, const std::string& aTitle) override;
  bool SetProjectSongProperties(std::int64_t aIndex, const std::string& aArtist, const std::string& aTitle,
                                std::optional<std::int64_t> aTempo) override;
  // VxNewsPort
  std::pair<std::vector<VxNewsItem>, int> FetchNewsItems() override;
  int DownloadNewsPicture(const VxNewsItem& aArticle) override;
  std::vector<VxNewsItem> NewsPage(std::int64_t aFirst) const override;
  void OpenWebLink(const std::string& aLink) override;
  // VxExportPort
  // VxPhrasePort
  int RecomputeDerivedNotes(const std::shared_ptr<VxPassage>& aPassage) override;
  int RecomputeDerivedNotes(const std::shared_ptr<VxPhrase>& aPhrase) override;
  std::int64_t DrawSessionNumber(std::int64_t aBelow) override;
  std::pair<int, VxJson> RenewPhraseSources(const std::shared_ptr<VxPhrase>& aPhrase, int aWhich) override;
  VxJson RequestPhraseNotes(const VxJson& aRequest) override;
  int ApplyPhraseNotes(const std::shared_ptr<VxPhrase>& aPhrase, const VxJson& aRecord) override;
  // VxAccountPort
  VxAccountSummary AccountSummary() const override;
  std::string MakeAvatarDescription(std::int64_t aUserId, const std::string& aDisplayName) override;
  std::pair<int, VxJson> DownloadUpdateManifest(std::int64_t aBuild) override;
  // VxCommunityBrowsePort
  VxSongListKey BrowsedSongList(std::int64_t aKind) const override;
  void SetBrowsedSongList(const VxSongListKey& aKey) override;
  VxArtistListKey BrowsedArtists() const override;
  void SetBrowsedArtists(const VxArtistListKey& aKey) override;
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
  // VxCommunitySongPort
  void SetSharedSongKind(std::int64_t aKind) override;
  void SetSharedSongDescription(const std::string& aDescription) override;
  void SetSharedSongId(std::int64_t aUploadId) override;
  void RecordOriginalShared(std::int64_t aUploadId) override;
  std::string CoverText(const VxJson& aCover) const override;
  QImage SongCover(const VxJson& aCover) override;
  QImage CommunityPageCover(const std::string& aCoverText, const std::string& aArtist,
                            const std::string& aTitle) override;
  VxJson CheckCommunitySong(const VxJson& aRequest) override;
  VxJson UploadCommunitySong(const VxJson& aFields) override;
  std::vector<std::uint8_t> SongBlob(const std::shared_ptr<const VxTune>& aSong) override;
  VxJson EditCommunitySong(const VxJson& aFields) override;
  VxSongFileReply DownloadCommunitySong(std::int64_t aSongType, const std::string& aFileName) override;
  VxJson SendCommunityEvent(const VxJson& aEvent) override;
  VxJson PostComment(std::int64_t aSongType, std::int64_t aUploadId, std::int64_t aUploaderId,
                     const std::string& aComment) override;
  VxJson FetchComments(std::int64_t aSongType, std::int64_t aUploadId) override;
  VxJson SendLike(std::int64_t aSongType, std::int64_t aUploadId, std::int64_t aSecondsSinceLastLike,
                  std::int64_t aScore, std::int64_t aLikedUser) override;

 private:
  // The current song and its copy as the engine changes them (under the lock).
  std::shared_ptr<VxTune> EngineSong() const;
  std::shared_ptr<VxTune> EngineSongCopy() const;
  // A song the ports handed out read-only, as the engine that made it changes it.
  static std::shared_ptr<VxTune> OwnSong(const std::shared_ptr<const VxTune>& aSong) {
    return std::const_pointer_cast<VxTune>(aSong);
  }
  // The current song and its copy, set together under the lock.
  void SetCurrent(std::shared_ptr<VxTune> aSong, std::shared_ptr<VxTune> aCopy);
  // Hands aSong to the player (the steps of HandCurrentSongToPlayer) without touching the current song.
  [[nodiscard]] int HandOver(const std::shared_ptr<VxTune>& aSong);
  // Makes aSong (with aCopy) the current song and hands it to the player: 0, or the hand-over's code
  // after the song and copy that were current before became current again.
  [[nodiscard]] int MakeCurrentAndHandOver(const std::shared_ptr<VxTune>& aSong, std::shared_ptr<VxTune> aCopy);
  // After a failed hand-over of a new song: the previous song and copy become current again and, when
  // the failure had already unloaded the player's instruments, the previous song is loaded again.
  void RestoreCurrent(const std::shared_ptr<VxTune>& aSong, const std::shared_ptr<VxTune>& aCopy);
  // Gives the composer the current song again after a composition that did not finish.
  void RestoreComposer();
  // The common result rule of the account requests that dialogs call; it keeps the words of a limit
  // that refused the request (aWait: what a wait holds back) for GetAccountLimitText.
  [[nodiscard]] int AccountResult(VxAccountWait aWait, const VxJson& aAnswer);
  // Keeps the program's words for the limit that refused an account request's aAnswer, or none.
  void KeepAccountLimitText(const VxJson& aAnswer, VxAccountWait aWait);
  // Reads the downloaded picture of an article into the news pictures.
  void ReadNewsPicture(const VxArticleStore& aArticle);
  // The news panel's item of an article, with the picture read for it.
  VxNewsItem NewsItemOf(const VxArticlePtr& aArticle) const;
  // The help topic the viewer put on display, handed to the listener.
  std::optional<std::string> TellHelpTopicShown(std::optional<std::string> aTopic);

  VxEngineSettings mSettings;
  VxStubBeta mStub;

  // Guards the swaps of the data folder, the build and version text, the current album, the player, the
  // album of the day, the current song, its copy and the random generator (the pointers, not the objects).
  mutable std::mutex mStateLock;
  std::string mDataFolder;
  std::shared_ptr<VxUserStore> mUserStore;
  std::int64_t mNewestBuild = 0;   // newest build number from the server
  std::string mNewestVersionText;  // newest version text from the server
  std::string mAccountLimitText;   // the words of the limit that refused the last account request
  std::shared_ptr<VxHelpViewer> mHelpViewer;
  std::shared_ptr<VxVoiceBanks> mInstrumentPacks;
  std::shared_ptr<VxPhrasePacks> mPhrasePacks;
  std::shared_ptr<VxSoundfontList> mSoundfontList;  // the user's SoundFonts
  std::shared_ptr<VxRecordSet> mCurrentAlbum;
  std::shared_ptr<VxSynthDriver> mPlayer;
  std::mutex mSoundBufferLock;  // one hand-over at a time reads instrument sounds into the buffer
  VxSoundBuffer mSoundBuffer;
  std::shared_ptr<VxNameForge> mCatalogueGenerator;
  std::int64_t mShownAlbumIndex = 0;  // catalogue album of the day
  std::shared_ptr<VxTune> mCurrentSong;
  std::shared_ptr<VxTune> mCurrentSongCopy;   // its load-time copy
  std::shared_ptr<VxPcg64> mRandomGenerator;  // the engine's random generator
  std::shared_ptr<VxComposer> mComposer;
  std::shared_ptr<VxNewsDesk> mNewsDesk;
  std::shared_ptr<VxCommunityHub> mCommunityHub;  // community data hub
  std::shared_ptr<VxServerLink> mServerLink;      // server client
  std::shared_ptr<VxMediaShelf> mMediaShelf;      // media library
  std::shared_ptr<VxAvatarMaker> mAvatarMaker;    // avatar builder
  VxNewsPictures mNewsPictures;                   // the articles' pictures, each read once
  // Covers of the project's songs by the text of their description (a refresh composes only new ones).
  mutable std::mutex mCoverLock;
  std::map<std::string, QImage> mSongCovers;
  std::function<void(const std::string&)> mHelpTopicShown;  // who draws a topic shown (GUI thread)
};

// "H:MM:SS" or "H:MM:SS.ffffff" (microseconds when not 0), with "N day(s), " in front from one day on.
std::string VxElapsedText(std::chrono::microseconds aElapsed);
// The extension of the file name in a path: from the last dot of its final component, the dot
// included; empty when there is none (dots that begin the name do not count).
std::string VxFileExtension(const std::string& aPath);
// The operating system's login name of the user running the program ("" when it gives none).
std::string VxLoginName();
// The installation identifier of a data folder with a given stamp time and login name.
std::string VxInstallationId(std::int64_t aStampSeconds, const std::string& aLoginName, const std::string& aFolder);
