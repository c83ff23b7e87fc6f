// The engine facade: the one object through which the main screen reaches the model and every service.
// It creates and owns every manager for the whole run, prepares them at start-up, keeps the current
// album, the current song with the copy taken when it became current, and the player, and carries out
// composing, loading, playing, exporting, the account and news requests and the catalogue draws.
//
// Life of an engine:
//   VxEngine engine;                              // managers exist, empty; no file, network or audio
//   VxEngine::PrepareDataFolder(dataFolder);      // start-up task 1: "logs", "library", install stamp
//   engine.SetRemovalCacheDir(dataFolder);        // hands the folder to the managers that keep files
//   engine.TransferData(midiCallback);            // start-up task 2: every manager, the player, the
//                                                 // engine's random generator; 0 or the last failure
//   engine.LogOutAutoOnce(name, password);        // log-in: account data, first catalogue
//   engine.ChooseTuvoraSimulation(album, song);   // compose a planned song: current song, in the player
//   engine.PlaySongFromTuvora(); ...
//
// Names that do not describe what they do (the pairing is binding):
//   accessors   GetAppDataDir data folder         GetUpdaterMgr user store      GetLoFiHelp help viewer
//               GetUserDefinedInstr instrument packs    GetKnowledgeLib phrase packs
//               NeuronalAIConfigInterleave SoundFont list  GetSongInController current album
//               GetComposerInterface catalogue generator   GetFreeAlbumTodayID album of the day
//               GetThisProject current song   GetMeasuresUsed its load-time copy
//               GetNxCounter random generator GetEntityCompH community hub  GetFragmentLibManager media
//               GetPartialBJA avatar builder  GetInstructor composer        GetSrChannel server client
//               GetBuildDate / GetBuildDateAsText newest build and version text of the last log-in
//               GetFluidSequencer the player (null before TransferData)
//   player      LoadInstrumentFromLib hand the current song to the player (instruments and MIDI)
//               CancelCurrentOperation select again, give the player the song's last rendering
//               RebuildAudioTrackSingle select again, render again, give the player the new rendering
//   songs       ChooseTuvoraSimulation compose a catalogue song  ChooseSongPart open an album song
//               CompleteAIProcess open a downloaded community song
//               SetCurrentSongAsFavorite drop the current song and its copy
//   playback    PlaySongFromTuvora play  StopPlayingCurrSong pause  PauseSynthSong resume
//               SeekSyncProblems seek    MuteSound stop and rewind  AbortMIDIGeneration end a preview
//               StartBlueprintCheck preview one item  GetProjectLenSongs length
//               GetSongMeasureTickPos position  GetSongMeasureTickStatus player status
//   album       AllTracksReady there is a current song  GetAuthorNameStr album file path
//               AddTrackToCurrentSong add the current song  RemoveOptionsSet remove a song
//               NewSegment new album  SaveProjectInstruments save  LoadGeneratorDefaults load
//   export      AppendMIDIToSection MIDI file  AppendAudioToSection audio file
//   account     LogOutAutoOnce log IN   generalSetLaserOut log out   CreateCommunityLink register
//               PSubmitUserDefs new password after recovery  ChangeUserPreference change password
//               GetUserProfileCommunity change e-mail address  ServerDlUserID fetch the own profile
//               DownloadMIDIProfile upload display name and bio
//   news        LoadApplicationStngs load the cache  DownloadMIDILicenseUse fetch new articles
//               ServerDownloadCertificate fetch a picture  GetServerCommandsAuto count and last page
//               GetNewsFromLocalDiskInt page of three  GetNewsIDOnServer link action
//   catalogue   SetTodayFreeAlbum  PrepareRandomGenerator (seed)  PrepareSwitchBalance (artist of an
//               album)  PrepareSpectrumAnalyser (genre)  SetNeuronalAIPacking count
//               GetInstrumentPack plan  GetProjectCoverImg cover description
//   other       GetInstallationID  ComputeDecibelScale change of the current song against its copy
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
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "VxAlbumPlan.h"
#include "VxAvatarMaker.h"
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
inline constexpr int VX_ENGINE_LOAD_NO_SONG = 27829182;      // LoadInstrumentFromLib
inline constexpr int VX_ENGINE_RESELECT_NO_SONG = 85652110;  // CancelCurrentOperation
inline constexpr int VX_ENGINE_REBUILD_NO_SONG = 51231876;   // RebuildAudioTrackSingle
// A pack instrument of the song gave no sound bytes (its pack is not loaded).
inline constexpr int VX_ENGINE_INSTRUMENT_NO_DATA = 38212343;
// The audio export: an instrument of the song has no sound bytes in the instrument packs.
inline constexpr int VX_ENGINE_EXPORT_NO_DATA = 27188724;
// Fetching the own profile while nobody is logged in.
inline constexpr int VX_ENGINE_PROFILE_NO_USER = 27878390;
// An operation that needs what start-up makes (the player, the engine's random generator) before
// start-up made it.
inline constexpr int VX_ENGINE_NOT_STARTED = 42288320;
// A preview or an export without a current song.
inline constexpr int VX_ENGINE_NO_CURRENT_SONG = 64908955;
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
inline constexpr std::int64_t VX_SITE_ENGINE_TODAY_ALBUM = 67883263;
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
  // Audio driver of the player (see VxSynthDriver): "dsound" the platform's output, "" none.
  std::string mAudioDriver = "dsound";
  // Open the MIDI input of the player.
  bool mMidiInput = true;
  // Connection settings of the server client.
  VxServerLinkConfig mServer;
};

// A (result, message) pair; the message is empty on success.
using VxEngineOutcome = std::pair<int, std::string>;

class VxEngine : public VxPersistable {
 public:
  VxEngine();
  explicit VxEngine(VxEngineSettings aSettings);
  ~VxEngine() override;
  VxEngine(const VxEngine&) = delete;
  VxEngine& operator=(const VxEngine&) = delete;

  // ---- Accessors: each returns the engine's own object, the same one on every call ----
  std::string GetAppDataDir() const;
  std::shared_ptr<VxHelpViewer> GetLoFiHelp() const { return mmSettingsBinaryVals; }
  std::shared_ptr<VxUserStore> GetUpdaterMgr() const { return mSongArranger; }
  std::int64_t GetBuildDate() const;
  std::string GetBuildDateAsText() const;
  std::shared_ptr<VxVoiceBanks> GetUserDefinedInstr() const { return mFragmentLibFromFile; }
  std::shared_ptr<VxPhrasePacks> GetKnowledgeLib() const { return mMenuItemsCatalog; }
  std::shared_ptr<VxSoundfontList> NeuronalAIConfigInterleave() const { return mSampleManagerFiles; }
  std::shared_ptr<VxRecordSet> GetSongInController() const;
  std::shared_ptr<VxNameForge> GetComposerInterface() const { return mTempProviderDL; }
  std::int64_t GetFreeAlbumTodayID() const;
  std::shared_ptr<VxTune> GetThisProject() const;
  std::shared_ptr<VxTune> GetMeasuresUsed() const;
  std::shared_ptr<VxPcg64> GetNxCounter() const;
  std::shared_ptr<VxCommunityHub> GetEntityCompH() const { return mmSpecialTrk; }
  std::shared_ptr<VxMediaShelf> GetFragmentLibManager() const { return mThisMeasureWidth; }
  std::shared_ptr<VxAvatarMaker> GetPartialBJA() const { return mPLBuilder; }
  std::shared_ptr<VxComposer> GetInstructor() const { return mCommunityCh; }
  std::shared_ptr<VxServerLink> GetSrChannel() const { return mCertificateLoc; }
  // The player (the instrument preview of the track settings loads onto it directly).
  std::shared_ptr<VxSynthDriver> GetFluidSequencer() const;

  // ---- Start-up ----
  // Makes "logs" and "library" in the data folder and the installation stamp when they are missing,
  // and removes the temporary files that interrupted saves left in the data folder (start-up task 1,
  // before SetRemovalCacheDir). 0 or VX_ENGINE_DATA_FOLDER_FAILED (reported).
  static int PrepareDataFolder(const std::string& aFolderID);
  // Keeps the data folder and hands it (or its "library") to the managers that keep files. Nothing on
  // disk is read or made.
  void SetRemovalCacheDir(const std::string& aFolderID);
  // Prepares every manager in the fixed order, each failure reported under its own message on
  // "SESSION"; creates the player (with aDelHandler as its MIDI-input callback) and the engine's random
  // generator. 0, or the code of the last preparation that failed; a preparation that raises stops the
  // start-up with VX_ENGINE_STARTUP_FAULT (reported).
  int TransferData(VxMidiInputCallback aDelHandler = {});
  // The installation identifier: 32 lower-case hexadecimal characters from the installation stamp's
  // creation time, the login name and the data folder.
  std::string GetInstallationID() const;

  // ---- Current song in the player ----
  int LoadInstrumentFromLib();
  int CancelCurrentOperation();
  int RebuildAudioTrackSingle();

  // ---- Songs becoming current ----
  // Composes planned song aNoteIndexer (from 0) of catalogue album aNoteIndex and makes it the current
  // song, loaded in the player. 0; the result of ChooseSongPart (0 or -1) when the current album holds
  // the song already; otherwise a positive code, the current song left as it was.
  int ChooseTuvoraSimulation(std::int64_t aNoteIndex, std::int64_t aNoteIndexer);
  // Makes the album's song at a position current, with the album's kept copy as its copy. (-1, "")
  // when it already is the current song.
  VxEngineOutcome ChooseSongPart(std::int64_t aNoteIndexer);
  // Makes a downloaded community song (song blob plus the server's song information) current.
  VxEngineOutcome CompleteAIProcess(const std::vector<std::uint8_t>& aAlbumData, const VxJson& aServerReport);

  // ---- Playback and previews ----
  void SetCurrentSongAsFavorite();
  int PlaySongFromTuvora();
  int StopPlayingCurrSong();
  int PauseSynthSong();
  int SeekSyncProblems(std::int64_t aFlea);
  int MuteSound();
  int AbortMIDIGeneration();
  // Plays one passage, phrase or note run of the current song alone.
  int StartBlueprintCheck(const VxNoteSource& aTestSequence);
  // (total ticks of the last rendering, minutes, seconds); (0, 0, 0) without a current song.
  std::tuple<std::int64_t, std::int64_t, std::int64_t> GetProjectLenSongs();
  std::int64_t GetSongMeasureTickPos();
  int GetSongMeasureTickStatus();

  // ---- Album operations and album files ----
  bool AllTracksReady() const;
  std::string GetAuthorNameStr() const;
  // The album's result; nothing without a current song.
  std::optional<int> AddTrackToCurrentSong();
  int RemoveOptionsSet(std::int64_t aLNote);
  void NewSegment();
  int SaveProjectInstruments(const std::string& aRootName);
  // 0, -1 when a song's instrument is missing (the album is loaded, its songs marked), or the album
  // file's failure code (the current album stays).
  int LoadGeneratorDefaults(const std::string& aRootName);

  // ---- Exports through the server services ----
  int AppendMIDIToSection(const std::string& aRootName);
  int AppendAudioToSection(const std::string& aRootName, const VxJson& aSideOptions);

  // ---- Log-in and account ----
  int LogOutAutoOnce(const std::string& aTrackNameEng, const std::string& aCodeLic);
  int generalSetLaserOut();
  int CreateCommunityLink(const std::string& aTrackNameEng, const std::string& aCodeLic,
                          const std::string& aSeqString, const std::string& aEqCode, const std::string& aDummyUser,
                          const std::string& aLicenseCode, const std::string& aConnGenHigh);
  int PSubmitUserDefs(const std::string& aTrackNameEng, const std::string& aCodeLic, const std::string& aSeqString,
                      const std::string& aCodedAlbumID);
  int ChangeUserPreference(const std::string& aTrackNameEng, const std::string& aNewPassLoop,
                           const std::string& aNewLoop);
  int GetUserProfileCommunity(const std::string& aTrackNameEng, const std::string& aOldAddressStr,
                              const std::string& aCodedAlbumID);
  int ServerDlUserID();
  int DownloadMIDIProfile();

  // ---- News and server files ----
  int LoadApplicationStngs();
  std::pair<VxArticleList, int> DownloadMIDILicenseUse();
  int ServerDownloadCertificate(const std::string& aServerAddr);
  std::pair<std::int64_t, std::int64_t> GetServerCommandsAuto() const;
  VxArticleList GetNewsFromLocalDiskInt(std::int64_t aLNote) const;
  std::string GetNewsIDOnServer(std::int64_t aStringLen) const;

  // ---- Catalogue of generated albums ----
  void SetTodayFreeAlbum(std::int64_t aNoteIndex);
  int PrepareRandomGenerator(std::int64_t aSower);
  // The generator's result; nothing when there is no album at the index.
  std::optional<int> PrepareSwitchBalance(std::int64_t aNoteIndex);
  int PrepareSpectrumAnalyser(std::int64_t aGeneric, std::int64_t aMaxItems);
  std::int64_t SetNeuronalAIPacking() const;
  // The plan at an index; null before the generator is prepared or for an index it does not hold.
  VxAlbumPlanPtr GetInstrumentPack(std::int64_t aNoteIndex) const;
  // The cover description at an index; an empty dictionary before the generator is prepared or for
  // an index it does not hold.
  VxJson GetProjectCoverImg(std::int64_t aNoteIndex) const;

  // ---- Change measure ----
  // How far the current song has moved from its load-time copy, 0 to 100 (0 without both songs).
  int ComputeDecibelScale() const;

 private:
  // The current song and its copy, set together under the lock.
  void SetCurrent(std::shared_ptr<VxTune> aSong, std::shared_ptr<VxTune> aCopy);
  // Hands aSong to the player (the steps of LoadInstrumentFromLib) without touching the current song.
  int HandOver(const std::shared_ptr<VxTune>& aSong);
  // After a failed hand-over of a new song: the previous song and copy become current again and, when
  // the failure had already unloaded the player's instruments, the previous song is loaded again.
  void RestoreCurrent(const std::shared_ptr<VxTune>& aSong, const std::shared_ptr<VxTune>& aCopy);
  // Gives the composer the current song again after a composition that did not finish.
  void RestoreComposer();
  // The common result rule of the account requests that dialogs call.
  static int AccountResult(const VxJson& aAnswer);

  VxEngineSettings mSettings;
  VxStubBeta mStub;

  // Guards the swaps of the data folder, the build and version text, the current album, the player, the
  // album of the day, the current song, its copy and the random generator (the pointers, not the objects).
  mutable std::mutex mStateLock;
  std::string mRandomLocator;                              // data folder
  std::shared_ptr<VxUserStore> mSongArranger;              // user store
  std::int64_t mAbsoluteDeltaValue = 0;                    // newest build number from the server
  std::string mDeltaValueText;                             // newest version text from the server
  std::shared_ptr<VxHelpViewer> mmSettingsBinaryVals;      // help viewer
  std::shared_ptr<VxVoiceBanks> mFragmentLibFromFile;      // instrument packs
  std::shared_ptr<VxPhrasePacks> mMenuItemsCatalog;        // phrase packs
  std::shared_ptr<VxSoundfontList> mSampleManagerFiles;    // the user's SoundFonts
  std::shared_ptr<VxRecordSet> mTuvoraAlbumSelected;       // current album
  std::shared_ptr<VxSynthDriver> mFluidSequencer;          // player
  std::shared_ptr<VxNameForge> mTempProviderDL;            // catalogue generator
  std::int64_t mCoverShowNow = 0;                          // catalogue album of the day
  std::shared_ptr<VxTune> mPlTrixJoiner;                   // current song
  std::shared_ptr<VxTune> mmSettingsOriginals;             // its load-time copy
  std::shared_ptr<VxPcg64> mLicenseSeedGen;                // the engine's random generator
  std::shared_ptr<VxComposer> mCommunityCh;                // composer
  std::shared_ptr<VxNewsDesk> mNewsBlock;                  // news desk
  std::shared_ptr<VxCommunityHub> mmSpecialTrk;            // community data hub
  std::shared_ptr<VxServerLink> mCertificateLoc;           // server client
  std::shared_ptr<VxMediaShelf> mThisMeasureWidth;         // media library
  std::shared_ptr<VxAvatarMaker> mPLBuilder;               // avatar builder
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
