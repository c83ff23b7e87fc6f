// The engine as the main screen sees it: the operations of the engine facade that page logic uses,
// under names that say what they do, in one narrow interface per area. The program uses
// VxEngineBridge, which forwards to the one VxEngine; tests use VxFakeScreenEngine
// (tests/VxScreenTestKit), so page logic runs without packs, synthesiser or server.
//
// Every page that needs another engine operation adds it to its area's interface (pure virtual,
// descriptive name, no default body), to the bridge (one forwarding line: the engine's own method
// names are known only to VxEngineBridge.cpp) and to the fake or the test base.
//
// Threads: the player reads, the current song and the help calls run on the GUI thread. Marked
// "any thread" are the calls that the error report hook and background workers make.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <QImage>

#include "VxConstantsApp.h"
#include "VxJsonText.h"

class VxTune;
class VxSoundfontList;
struct VxMidiInputEvent;
class VxInstrumentRef;
class VxSoundfontList;
class VxVoiceBanks;
class VxNoteSource;
class VxPassage;
class VxPhrase;
class VxUserStore;
class VxAccountServer;
class VxCommunityHub;

// The MIDI-input callback handed to the player at start-up (called on the synthesiser's MIDI thread;
// true: play the event on the channel the callback left in it).
using VxScreenMidiInput = std::function<bool(VxMidiInputEvent&)>;

// What the library page lists of one installed pack.
struct VxPackSummary {
  std::string mName;        // the pack's name as stored (may hold folder parts)
  std::int64_t mItems = 0;  // instruments of an instrument pack, phrases of a phrase pack
  int mVersion = 0;         // the pack's version number
  int mDay = 0;             // its date: day, month and year less 2000
  int mMonth = 0;
  int mYearSince2000 = 0;
};

// The length of the current song as the transport shows it.
struct VxSongLength {
  std::int64_t mTicks = 0;
  std::int64_t mMinutes = 0;
  std::int64_t mSeconds = 0;
};

// ---- What the catalogue, project, news and account pages see of the model ----
// Codes of a project file that could not be read or decoded / written.
inline constexpr int VX_PROJECT_FILE_UNREADABLE = 62048117;
inline constexpr int VX_PROJECT_FILE_UNWRITABLE = 62048118;
// Code of a news picture whose name is not one plain file name.
inline constexpr int VX_NEWS_PICTURE_NAME_UNSAFE = 62048119;
// Result of an operation this engine does not offer.
inline constexpr int VX_ENGINE_OPERATION_MISSING = 62048120;
// Side of the covers of the project's song rows, in pixels.
inline constexpr int VX_PROJECT_COVER_SIZE = 60;

// One album of the catalogue: its id, artist, title, genre, track count and the titles and song ids of
// its planned songs (position 0 is planned song 1).
struct VxCatalogueAlbum {
  std::int64_t mId = 0;
  std::string mArtist;
  std::string mTitle;
  std::int64_t mGenre = 0;
  std::int64_t mTrackCount = 0;
  std::vector<std::string> mSongTitles;
  std::vector<std::int64_t> mSongIds;
};

// The project (the current album): artist, title and the path of its file ("" before it had one).
struct VxProjectSummary {
  std::string mArtist;
  std::string mTitle;
  std::string mPath;
};

// One song of the project as its row shows it.
struct VxProjectSongSummary {
  QImage mCover;  // 60 x 60
  std::string mArtist;
  std::string mTitle;
  std::int64_t mGenre = 0;
  std::int64_t mTempo = 0;    // beats per minute
  std::int64_t mMinutes = 0;  // play length
  std::int64_t mSeconds = 0;
  std::string mStatusPicture;  // file name of the picture of the song's load status
  bool mEdited = false;        // the song was changed since it was composed, loaded or saved
};

// One news article as the news panel shows it. The identity is the article itself: the picture task
// of an article hands it back, and the panel compares identities.
struct VxNewsItem {
  std::shared_ptr<const void> mIdentity;
  std::string mDate;  // "%Y-%m-%d", local time
  std::string mTitle;
  std::string mContent;
  std::string mLinkText;
  std::string mPictureName;  // a plain file name in "image_cache"; "" when the article has none usable
  bool mPicturePresent = false;
  QImage mPicture;  // the picture as it was read once after its download; null while none was read
};

// The account panel's contents.
struct VxAccountSummary {
  std::string mUserName;
  std::string mDisplayName;
  std::string mBio;
  QImage mAvatar;
};

// The song player and the previews that share it (transport, structure and phrase pages).
class VxPlaybackEngine {
 public:
  virtual ~VxPlaybackEngine() = default;
  // The player's status: VX_MIDI_PLAYER_PLAYING (1) while it plays; any other value once it ended or stopped.
  virtual int GetPlayerStatus() = 0;
  // The player's current position in song ticks (VX_RESOLUTION per beat).
  virtual std::int64_t GetPlayPosition() = 0;
  // True when the program asked for an audio output at start and none could be opened.
  virtual bool AudioOutputFailed() const = 0;
  // Renders the current song again and loads the rendering into the player; the engine's result.
  virtual int RerenderCurrentSong() = 0;
  // Puts an instrument on the preview channel: a pack instrument from its sound in the packs, a
  // SoundFont preset from its file. 0 when it is loaded; the code of the failure otherwise (a
  // reference without a source, no sound, no player, the synthesiser's refusal).
  virtual int LoadPreviewInstrument(const VxInstrumentRef& aInstrument) = 0;
  // Hands the current song to the player: renders it anew, loads its instruments, stops the new player
  // at tick 0. 0 or a code.
  virtual int HandCurrentSongToPlayer() = 0;
  // Loads the song's last rendering into a new player at tick 0 (instruments selected again). 0 or a code.
  virtual int ReloadLastRendering() = 0;
  // Starts the player from its tick / halts it keeping its tick / lets the halted player go on / moves
  // it to a tick / stops it and rewinds it to tick 0. The player's results.
  virtual int Play() = 0;
  virtual int Pause() = 0;
  virtual int Resume() = 0;
  virtual int Seek(std::int64_t aTick) = 0;
  virtual int StopAndRewind() = 0;
  // Plays a passage, phrase or note run of the current song alone: renders it, selects the instruments
  // again and starts a new player with it. 0, or a code above 0 (then nothing new plays).
  virtual int PlayPreview(const VxNoteSource& aSource) = 0;
  // Stops the player (a running preview ends; the song's state is the transport's).
  virtual void EndPreview() = 0;
};

// The current song: what every view shows, and what edits and the project do with it.
class VxCurrentSongEngine {
 public:
  virtual ~VxCurrentSongEngine() = default;
  virtual bool HasCurrentSong() const = 0;
  // The current song, or null.
  virtual std::shared_ptr<VxTune> GetCurrentSong() const = 0;
  // Length of the current song's last rendering; zeros without a current song.
  virtual VxSongLength CurrentSongLength() = 0;
  // The current song's id, nothing without a current song.
  virtual std::optional<std::int64_t> CurrentSongId() const = 0;
  // Marks the current song as changed (and the project unsaved when it holds the song).
  virtual void MarkCurrentSongChanged() = 0;
  // Adds the current song (and its copy) to the project: VX_STATUS_ALLOK or VX_SONG_ALREADY_IN_ALBUM;
  // nothing without a current song.
  virtual std::optional<int> AddCurrentSongToProject() = 0;
  // Forgets the current song and its copy.
  virtual void DropCurrentSong() = 0;
  // The copy of the current song taken when it became current (null without one).
  virtual std::shared_ptr<VxTune> GetCurrentSongCopy() const = 0;
  // How far the current song has moved from its copy, 0 to 100 (worker).
  virtual int MeasureSongChange() const = 0;
};

// The help panel beside the pages and the pictures of the boxes.
class VxHelpEngine {
 public:
  virtual ~VxHelpEngine() = default;
  // Shows the help topic a key names (exact "...!" keys, groups, "!restore"); the topic shown, or
  // nothing when the key names none or it is shown already.
  virtual std::optional<std::string> ShowHelpTopic(std::string_view aKey) = 0;
  // Shows the help topic of a popup for as long as it is open: "!restore" later brings back the topic
  // shown before it.
  virtual std::optional<std::string> ShowPassingHelpTopic(std::string_view aKey) = 0;
  // The user's setting that the help panel is shown beside the pages.
  virtual bool IsHelpPanelOpen() const = 0;
  // A character picture whose name begins with the prefix (a transparent picture before the media
  // library is prepared).
  virtual QImage GetCharacterPicture(std::string_view aNamePrefix) = 0;
  // Sets the user's setting that the help panel is shown (kept in memory; saved at exit).
  virtual void SetHelpPanelOpen(bool aShown) = 0;
};

// The start-up phases (the marked calls run on the start-up workers) and the error reports.
class VxStartupEngine {
 public:
  virtual ~VxStartupEngine() = default;
  // Makes "logs", "library" and the installation stamp in the data folder when they are missing
  // (worker): 0 or the failure's code (reported).
  virtual int PrepareDataFolder(const std::string& aFolder) = 0;
  // Hands the data folder to the managers that keep files there (worker, before PrepareManagers).
  virtual void SetDataFolder(const std::string& aFolder) = 0;
  // The data folder handed over, "" before.
  virtual std::string DataFolder() const = 0;
  // Reads the user settings file into the user store (worker): 0, or the store's code (it then keeps
  // its defaults).
  virtual int LoadUserSettings(const std::string& aPath) = 0;
  // Writes the user settings file from the user store: 0 or the store's code.
  virtual int SaveUserSettings(const std::string& aPath) = 0;
  // Prepares every manager and the player, which calls aMidiInput for each incoming MIDI event
  // (worker): 0, or the code of the last preparation that failed.
  virtual int PrepareManagers(VxScreenMidiInput aMidiInput) = 0;
  // Loads the cached news articles (worker): 0 or a code above 0.
  virtual int LoadNewsCache() = 0;
  // (number of news articles, position of the first article of the newest page of three).
  virtual std::pair<std::int64_t, std::int64_t> GetNewsCountAndLastPage() const = 0;
  // The stored account user name, "" when none is stored.
  virtual std::string GetAccountName() const = 0;
  // Sends an application event or error report {"type", "code", "text", "user"} (any thread; blocks
  // until the server answered or timed out); the server client's answer.
  virtual VxJson SendAppEvent(const VxJson& aEvent) = 0;
};

// The library page: the installed packs and the user's SoundFont files.
class VxLibraryEngine {
 public:
  virtual ~VxLibraryEngine() = default;
  virtual std::vector<VxPackSummary> InstrumentPacks() const = 0;
  virtual std::vector<VxPackSummary> PhrasePacks() const = 0;
  // The installed instrument packs and the user's SoundFont list (null before the engine is prepared).
  virtual std::shared_ptr<const VxVoiceBanks> GetInstrumentPacks() const = 0;
  virtual std::shared_ptr<const VxSoundfontList> SoundfontLibrary() const = 0;
  virtual VxSoundfontList& SoundfontList() = 0;
  virtual std::string GetSoundfontFolder() const = 0;
  virtual void SetSoundfontFolder(const std::string& aFolder) = 0;
  virtual void SetSoundfontPaths(std::vector<std::string> aPaths) = 0;
};

// The catalogue of generated albums (GUI thread unless marked).
class VxCatalogueEngine {
 public:
  virtual ~VxCatalogueEngine() = default;
  // The catalogue generator holds an album pack to show.
  virtual bool IsCatalogueReady() const = 0;
  // Index of the album shown, 0 at first; makes another one the shown album.
  virtual std::int64_t GetShownAlbumIndex() const = 0;
  virtual void SetShownAlbumIndex(std::int64_t aIndex) = 0;
  // Number of albums in the catalogue.
  virtual std::int64_t GetCatalogueSize() const = 0;
  // The album at an index; nothing for an index the catalogue does not hold.
  virtual std::optional<VxCatalogueAlbum> CatalogueAlbum(std::int64_t aIndex) const = 0;
  // The cover of the album at an index, composed at its own size (a null picture when it cannot be).
  virtual QImage CatalogueCover(std::int64_t aIndex) = 0;
  // Sends the ids and song counts of every catalogue album to the seeds service (worker); the answer.
  virtual VxJson RequestCatalogueSeeds() = 0;
  // Stores the "seeds" list of the service's answer: 0 and the catalogue is ready, or a code above 0.
  virtual int StoreCatalogueSeeds(const VxJson& aSeeds) = 0;
  // Composes a planned song (from 0) of a catalogue album and makes it the current song (worker): 0 or
  // a code above 0.
  virtual int ComposeCatalogueSong(std::int64_t aAlbum, std::int64_t aSong) = 0;
  // Draws a new catalogue from a fresh random seed / of the shown album's artist (nothing when there
  // is no album there) / of a genre (worker): 0 or a code above 0.
  virtual int DrawRandomCatalogue() = 0;
  virtual std::optional<int> DrawArtistCatalogue(std::int64_t aIndex) = 0;
  virtual int DrawGenreCatalogue(std::int64_t aGenre, std::int64_t aMaxAlbums) = 0;
  // Asks the validation service for a song's validation value (worker); the answer.
  virtual VxJson RequestSongValidation(const std::shared_ptr<VxTune>& aSong) = 0;
  // Stores a validation value in a song.
  virtual void StoreSongValidation(const std::shared_ptr<VxTune>& aSong, std::int64_t aValue) = 0;
};

// The project (the current album), its file and the recent project files.
class VxProjectEngine {
 public:
  virtual ~VxProjectEngine() = default;
  // The project has changes that were not saved.
  virtual bool IsProjectUnsaved() const = 0;
  // Marks the project as having no unsaved changes (its file is not written).
  virtual void MarkProjectSaved() = 0;
  virtual VxProjectSummary Project() const = 0;
  // Every song of the project in its order.
  virtual std::vector<VxProjectSongSummary> ProjectSongs() = 0;
  virtual void SetProjectArtistAndTitle(const std::string& aArtist, const std::string& aTitle) = 0;
  // Replaces the project by a new, empty one ("(Unnamed)", no file, nothing unsaved).
  virtual void NewProject() = 0;
  // Reads a project file: 0, -1 (loaded, some songs have problems), or a code above 0 (the project
  // stays; a file that cannot be read or decoded gives a code too).
  virtual int LoadProject(const std::string& aPath) = 0;
  // Writes the project to a file (a temporary file renamed over it): 0, or a code above 0 (the old
  // file, the project's path and its unsaved mark stay).
  virtual int SaveProject(const std::string& aPath) = 0;
  // Removes the project's song at a position: 0 or a code.
  virtual int RemoveProjectSong(std::int64_t aIndex) = 0;
  // Makes the project's song at a position the current song: (0, "") or (code, message).
  virtual std::pair<int, std::string> OpenProjectSong(std::int64_t aIndex) = 0;
  // Sets artist and title of the project's song at a position; its tempo too when given and different
  // (true then: the song was changed and must be rendered again).
  virtual bool SetProjectSongProperties(std::int64_t aIndex, const std::string& aArtist, const std::string& aTitle,
                                        std::optional<std::int64_t> aTempo) = 0;
  // The remembered folder of the project file dialogs ("" none).
  virtual std::string GetProjectFolder() const = 0;
  virtual void SetProjectFolder(const std::string& aFolder) = 0;
  // Records a project file among the five recent ones (nothing when it is there already).
  virtual void AddRecentProject(const std::string& aPath) = 0;
  // The five recent project files, newest first ("" a free place).
  virtual std::vector<std::string> GetRecentProjects() const = 0;
  // Removes the recent project file at a position (0..4); a free place is added at the end.
  virtual void RemoveRecentProject(std::int64_t aIndex) = 0;
};

// The home page's news panel.
class VxNewsEngine {
 public:
  virtual ~VxNewsEngine() = default;
  // Fetches the articles newer than those held (worker): (the added articles, 0 or a code above 0).
  virtual std::pair<std::vector<VxNewsItem>, int> FetchNews() = 0;
  // Downloads an article's picture into "image_cache", reads it and marks it present (worker): 0 or a
  // code.
  virtual int DownloadNewsPicture(const VxNewsItem& aArticle) = 0;
  // The articles at positions /*aFirst*/, aFirst + 1, aFirst + 2 that exist (none for aFirst < 0).
  virtual std::vector<VxNewsItem> NewsPage(std::int64_t aFirst) const = 0;
  // The link of the article at a position, "" outside the list.
  virtual std::string GetArticleLinkAction(std::int64_t aPosition) const = 0;
  // Opens a web link in the desktop's browser.
  virtual void OpenWebLink(const std::string& aLink) = 0;
};

// The song exports through the server's services and their folders.
class VxExportEngine {
 public:
  virtual ~VxExportEngine() = default;
  // Writes the current song as a MIDI file (GUI thread): 0 or a code.
  virtual int ExportMidi(const std::string& aPath) = 0;
  // Renders the current song to an audio file whose type the extension names (background worker; the
  // options' "quality" for compressed types): 0 or a code. A stop asked through aStop (the task's stop
  // token) ends it early and leaves no file, not even its unfinished one.
  virtual int ExportAudio(const std::string& aPath, const VxJson& aOptions, std::stop_token aStop) = 0;
  virtual std::string GetMidiExportFolder() const = 0;
  virtual void SetMidiExportFolder(const std::string& aFolder) = 0;
  virtual std::string GetAudioExportFolder() const = 0;
  virtual void SetAudioExportFolder(const std::string& aFolder) = 0;
};

// The phrase page: derived notes, the session generator, the import folder, new notes from the service.
class VxPhraseEngine {
 public:
  virtual ~VxPhraseEngine() = default;
  // Derives again the notes of a passage and of every passage derived from it / of every passage
  // derived from a phrase (the composer's result: 0, or the code of the first that failed).
  virtual int RecomputeDerivedNotes(const std::shared_ptr<VxPassage>& aPassage) = 0;
  virtual int RecomputeDerivedNotes(const std::shared_ptr<VxPhrase>& aPhrase) = 0;
  // One draw from the session's random generator, from 0 up to aBelow (excluded).
  virtual std::int64_t DrawSessionNumber(std::int64_t aBelow) = 0;
  // The folder the MIDI import dialog opens in ("" until the first import named a file).
  virtual std::string GetMidiImportFolder() const = 0;
  virtual void SetMidiImportFolder(const std::string& aFolder) = 0;
  // New sources for a phrase of the composition service (aWhich: 1 first, 2 second, 3 both): the
  // composer records them in the phrase and answers (0, the request) or (its code, null).
  virtual std::pair<int, VxJson> RenewPhraseSources(const std::shared_ptr<VxPhrase>& aPhrase, int aWhich) = 0;
  // Asks the composition service for the notes of a request (any thread; blocks until answered or
  // timed out): the server client's answer, {"error": code} on failure.
  virtual VxJson RequestPhraseNotes(const VxJson& aRequest) = 0;
  // Replaces the phrase's notes with those of the service's record and derives its passages again: 0,
  // or the composer's code of a refused record (the phrase then keeps its notes).
  virtual int ApplyPhraseNotes(const std::shared_ptr<VxPhrase>& aPhrase, const VxJson& aRecord) = 0;
};

// Log-in, the account and its panel, notices and the self-update (GUI thread unless marked). The account
// requests block the GUI thread until the server answered or the client's time-outs ran out; none logs a
// password or a code.
class VxAccountEngine {
 public:
  virtual ~VxAccountEngine() = default;
  // The logged-in user's id, 0 when nobody is logged in (any thread).
  virtual std::int64_t GetUserId() const = 0;
  // Logs the user out on the server (blocks until answered or timed out); the engine's result.
  virtual int LogOut() = 0;
  // Downloads the user's profile into the user store / uploads display name and bio (workers).
  virtual int FetchOwnProfile() = 0;
  virtual int UploadProfile() = 0;
  virtual VxAccountSummary AccountSummary() const = 0;
  // The user store (account, profile, notice flags, recent projects); null when the engine has none.
  virtual std::shared_ptr<VxUserStore> GetUserStore() const = 0;
  // Logs in: VX_STATUS_ALLOK (name, id and log-in time stored, newest build known, first catalogue
  // drawn), VX_LOGIN_WRONG_PASSWORD, VX_LOGIN_UNKNOWN_USER, VX_SERVER_TIMED_OUT (the request got no
  // reply in time), VX_ACCOUNT_NO_ANSWER, or another code. Called on a worker thread (the log-in task).
  virtual int LogIn(const std::string& aAccountName, const std::string& aPassword) = 0;
  // Registers an account / sets a new password with a recovery code / changes the password / changes
  // the e-mail address with a verification code: 0 when the server did it, another code otherwise.
  virtual int RegisterAccount(const std::string& aAccountName, const std::string& aPassword, const std::string& aEmail,
                              const std::string& aCode, const std::string& aDisplayName, const std::string& aBio,
                              const std::string& aAvatar) = 0;
  virtual int ResetPassword(const std::string& aAccountName, const std::string& aPassword, const std::string& aEmail,
                            const std::string& aCode) = 0;
  virtual int ChangePassword(const std::string& aAccountName, const std::string& aOldPassword,
                             const std::string& aNewPassword) = 0;
  virtual int ChangeEmail(const std::string& aAccountName, const std::string& aEmail, const std::string& aCode) = 0;
  // The requests of the account wizards and of the change-e-mail popup; null without a server client.
  virtual std::shared_ptr<VxAccountServer> AccountServer() = 0;
  // The avatar description of a new account (the same for the same user id and display name).
  virtual std::string MakeAvatarDescription(std::int64_t aUserId, const std::string& aDisplayName) = 0;
  // The newest build number and version text the server announced at the last log-in (0 and "" before).
  virtual std::int64_t GetNewestBuild() const = 0;
  virtual std::string GetNewestVersionText() const = 0;
  // The server's words when the last log-in was asked to wait (too many failed log-ins, a busy server);
  // "" otherwise.
  virtual std::string GetLogInWaitMessage() const = 0;
  // The signed update manifest of a build (worker): (0, manifest) or (a code, nothing usable).
  virtual std::pair<int, VxJson> DownloadUpdateManifest(std::int64_t aBuild) = 0;
};

// Community browsing: the hub (GUI thread, and the artists-list worker), the server requests (workers;
// each blocks until answered or timed out and gives the server client's answer, with {"error": code} for
// a failed exchange) and the pictures of the community rows (GUI thread).
class VxCommunityBrowseEngine {
 public:
  virtual ~VxCommunityBrowseEngine() = default;
  // The community data hub; null for an engine without one.
  virtual std::shared_ptr<VxCommunityHub> GetCommunityHub() const = 0;
  // GET /api/community/list with a list key ({"listType", "filterType", "genre", "songType",
  // "songUploadID", "userID"}).
  virtual VxJson FetchCommunityList(const VxJson& aListKey) = 0;
  // GET /api/community/artists of a view mode (and the artist of the one-artist view).
  virtual VxJson FetchArtists(std::int64_t aViewMode, std::int64_t aUserId) = 0;
  // GET /api/community/activity and /api/community/notifications after an entry id (0: all).
  virtual VxJson FetchActivity(std::int64_t aLastId) = 0;
  virtual VxJson FetchNotifications(std::int64_t aLastId) = 0;
  // POST /api/community/notifclear for the logged-in user.
  virtual VxJson ClearNotifications() = 0;
  // GET /api/community/songinfo of one song.
  virtual VxJson FetchSongInfo(std::int64_t aSongType, std::int64_t aUploadId) = 0;
  // POST /api/community/follow (with the follower's score) and /api/community/unfollow.
  virtual VxJson FollowUser(std::int64_t aUserId, std::int64_t aScore) = 0;
  virtual VxJson UnfollowUser(std::int64_t aUserId) = 0;
  // A community song's cover (type 1 or 2), composed once per upload id by the hub; null otherwise.
  virtual QImage CommunityCover(std::int64_t aSongType, std::int64_t aUploadId, const std::string& aCover,
                                const std::string& aArtist, const std::string& aTitle) = 0;
  // A member's avatar drawn from its description, user id and display name.
  virtual QImage MemberAvatar(const std::string& aDescription, std::int64_t aUserId,
                              const std::string& aDisplayName) = 0;
  // The cover of an empty cover description (the message rows and the covers of no song).
  virtual QImage BlankCommunityCover() = 0;
};

// The community song pages and sharing. The requests run on workers (any thread) and block until
// answered or timed out; an answer is the server client's ({"error": code} on failure).
class VxCommunitySongEngine {
 public:
  virtual ~VxCommunitySongEngine() = default;
  // Makes a downloaded community song current (a song blob and the song-file request whose
  // "songInfo" holds the song's information): (0, "") or (code, the message the user reads). A
  // failure leaves the current song and the player as they were.
  virtual std::pair<int, std::string> OpenCommunitySong(const std::vector<std::uint8_t>& aBlob,
                                                        const VxJson& aRequest) = 0;
  // The one-line text of a cover description (worker).
  virtual std::string CoverText(const VxJson& aCover) const = 0;
  // The cover picture of a cover description; of a community song, page-sized, from its cover text,
  // artist and title (the avatars are MemberAvatar's). A null picture when they cannot be made.
  virtual QImage SongCover(const VxJson& aCover) = 0;
  virtual QImage CommunityPageCover(const std::string& aCoverText, const std::string& aArtist,
                                    const std::string& aTitle) = 0;
  virtual VxJson CheckCommunitySong(const VxJson& aRequest) = 0;
  virtual VxJson UploadCommunitySong(const VxJson& aFields) = 0;
  virtual VxJson EditCommunitySong(const VxJson& aFields) = 0;
  // The song file of a community song: (0, bytes) or (a code above 0, nothing).
  virtual std::pair<int, std::vector<std::uint8_t>> DownloadCommunitySong(std::int64_t aSongType,
                                                                          const std::string& aFileName) = 0;
  virtual VxJson SendCommunityEvent(const VxJson& aEvent) = 0;
  virtual VxJson PostComment(std::int64_t aSongType, std::int64_t aUploadId, std::int64_t aUploaderId,
                             const std::string& aComment) = 0;
  virtual VxJson FetchComments(std::int64_t aSongType, std::int64_t aUploadId) = 0;
  virtual VxJson SendLike(std::int64_t aSongType, std::int64_t aUploadId, std::int64_t aSecondsSinceLastLike,
                          std::int64_t aScore, std::int64_t aLikedUser) = 0;
};

// Everything the main screen's pages use of the engine: one interface per area. The program's bridge
// implements all of them; a test implements what it uses through VxScreenEngineTestBase.
class VxScreenEngine : public VxPlaybackEngine,
                       public VxCurrentSongEngine,
                       public VxHelpEngine,
                       public VxStartupEngine,
                       public VxLibraryEngine,
                       public VxCatalogueEngine,
                       public VxProjectEngine,
                       public VxNewsEngine,
                       public VxExportEngine,
                       public VxPhraseEngine,
                       public VxAccountEngine,
                       public VxCommunityBrowseEngine,
                       public VxCommunitySongEngine {
 public:
  ~VxScreenEngine() override = default;
};
