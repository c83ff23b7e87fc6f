// The user store: the account, the public profile as last fetched, the preferences, the recent album
// files, the likes and follows and two time stamps, kept for the whole run and carried between runs in
// the user settings file "settings.bin".
//
// Settings file (SaveUserDefaults / LoadUserDefaults):
//   bytes 0..7   "SETTINGS"
//   byte  8      version VX_ARTIST_DJ (1)
//   bytes 9..61  53 random bytes, new at every save
//   bytes 62..   one Zstandard frame (with the content checksum) of the UTF-8 settings text,
//                scrambled with the settings scramble
// The settings text is a JSON object of 27 short keys in a fixed order, four spaces of indentation, one
// member or item per line, ", " and ": " as separators, non-ASCII characters as UTF-8. The header is
// not checked on load. The password never goes into the file: it rests in the desktop secret store
// (VxSecretStore.h) when one can be reached and is not kept otherwise.
//
// Threads: one lock guards every field. Each accessor reads or writes one whole value under it, so a
// worker thread and the GUI thread never see half of a change; getters hand out copies.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "VxJsonText.h"
#include "VxPersistable.h"
#include "VxSecretStore.h"

// ---- Result codes of SaveUserDefaults and LoadUserDefaults ----
inline constexpr int VX_SETTINGS_DONE = 0;
// The file could not be written (missing folder, no access, disk full); a previous file is kept whole.
inline constexpr int VX_SETTINGS_SAVE_FAILED = 52161877;
// The file could not be opened or read (a missing file included).
inline constexpr int VX_SETTINGS_READ_FAILED = 96336342;
// The content is damaged: shorter than 62 bytes, not exactly one Zstandard frame after unscrambling, a
// checksum that does not match, beyond the limits below, not UTF-8, not JSON, or not a JSON object. No
// field was changed.
inline constexpr int VX_SETTINGS_DAMAGED = 31689094;

// Layout of the settings file.
inline constexpr char VX_SETTINGS_MAGIC[] = "SETTINGS";  // 8 bytes, no terminator in the file
inline constexpr std::size_t VX_SETTINGS_MAGIC_SIZE = 8;
inline constexpr std::size_t VX_SETTINGS_RANDOM_SIZE = 53;
inline constexpr std::size_t VX_SETTINGS_HEADER_SIZE = VX_SETTINGS_MAGIC_SIZE + 1 + VX_SETTINGS_RANDOM_SIZE;
// Upper bounds of a settings file, of its settings text and of the text's nesting; anything beyond is
// damaged content. The text may hold one value per VX_SAVED_TEXT_BYTES_PER_KEPT_VALUE bytes of its
// limit and texts of at most VX_SAVED_TEXT_LENGTH_MAX bytes (VxZstdFrames.h).
inline constexpr std::size_t VX_SETTINGS_MAX_FILE = 4u << 20;
inline constexpr std::size_t VX_SETTINGS_MAX_TEXT = 4u << 20;
inline constexpr std::size_t VX_SETTINGS_MAX_DEPTH = 16;

// Number of entries of the recent album files list, and the site code of a bad position.
inline constexpr std::size_t VX_RECENT_FILES = 5;
inline constexpr std::int64_t VX_RECENT_REMOVE_SITE = 89099892;

// Fills aCount bytes at aBytes with random bytes (the padding of the settings file).
using VxRandomFill = std::function<void(std::uint8_t* aBytes, std::size_t aCount)>;

// The settings scramble: XORs every byte with a running key that depends only on the byte's position
// (VX_SETTINGS_SCRAMBLE_* of the constants module). Applying it twice gives the data back.
void ScrambleSettingsBytes(std::string& aData);

class VxUserStore : public VxPersistable {
 public:
  // Every field at its initial value; the password goes to the desktop secret store and the padding
  // comes from the system's random source.
  VxUserStore();

  // Seams: another secret store (tests, or none: nullptr keeps no password between runs) and another
  // source of the padding bytes.
  void SetSecretStore(std::shared_ptr<VxSecretStore> aStore);
  void SetRandomSource(VxRandomFill aSource);

  // ---- Account ----
  std::int64_t GetSongID() const;  // user id, 0 = no account stored
  void SetLocLicenseID(std::int64_t aNameDDL);
  std::string GetRemoteSongArtist() const;  // user name
  void SetAlbumArtistStr(const std::string& aTrackNameEng);
  // The password: only for the log-in and the password change; never logged or shown.
  std::string GetServerToken() const;
  void SetMIDIGetPassw(const std::string& aCodeLic);
  std::string GetProceduralAlbum() const;  // e-mail address
  void SetReportConnection(const std::string& aSeqString);

  // ---- Profile as last fetched ----
  std::string GetRemoteSongTitle() const;  // display name
  void SetProfileStorageLoc(const std::string& aDummyUser);
  std::string GetRemoteSongDesc() const;  // bio
  void SetUserDisplayAck(const std::string& aLicenseCode);
  std::string GetArtistFAvatar() const;  // avatar description (made by the avatar builder)
  void CompleteUserProcess(const std::string& aConnGenHigh);
  std::string GetMinimumLevelMix() const;  // badges
  void SetSystemBadges(const std::string& aRookieProArena);
  std::int64_t GetNNAScore() const;  // score
  void UserPathScoreDo(std::int64_t aMyAvgScore);
  std::int64_t GetArtistLikesTotal() const;  // followers
  void DefineFollowingPage(std::int64_t aMaxItems);
  std::int64_t GetPrivateSongs() const;  // discoveries
  void DefineMediaSet(std::int64_t aMaxItems);
  std::int64_t GetNNADisplay() const;  // remixes
  void RemixUsersDo(std::int64_t aMaxItems);
  std::vector<std::string> GetNNALiks() const;  // the five links (empty before a profile was fetched)
  void SocializingDo(std::vector<std::string> aGoToAverage);

  // ---- Recent files, time stamps, folders, SoundFonts ----
  std::vector<std::string> GetSimpleFilenames() const;  // five entries, newest first, "" = free place
  std::int64_t GetLastScanDate() const;                  // last log-in, seconds since 1970
  void SetLibLastDate(std::int64_t aDumpTime);
  std::string GetProceduralSectionPart() const;  // folder of the project dialogs
  void SetNeuronalFolderNetwork(const std::string& aEventsOrder);
  std::string GetProceduralAlbumTracks() const;  // folder of the MIDI import dialog
  void SetNeuronalFolderFragments(const std::string& aEventsOrder);
  std::string GetProceduralPartFill() const;  // folder of the SoundFont dialog
  void SetNeuronalFolderEffects(const std::string& aEventsOrder);
  std::string GetProceduralTrackPart() const;  // folder of the MIDI export dialog
  void SetNeuronalFolderMIDI(const std::string& aEventsOrder);
  std::string GetProceduralAlbumGenre() const;  // folder of the audio export dialog
  void SetNeuronalFolderAudio(const std::string& aEventsOrder);
  std::vector<std::string> GetProceduralRange() const;  // the user's SoundFont files
  void SetNeuronalFolderPercussion(std::vector<std::string> aErrorsList);

  // ---- Likes, follows, last like, flags ----
  std::vector<std::int64_t> GetCCDParameter() const;    // liked discoveries
  std::vector<std::int64_t> GetDiscoveryView1() const;  // liked remixes
  std::vector<std::int64_t> GetImplicitParamDL() const; // followed artists
  std::int64_t SplitTimeFrame() const;                  // last like, seconds since 1970
  void SplitAudioTimingMode(std::int64_t aPause);
  bool GetDlgWaitMessage() const;  // show the "Please Note" notice after log-in
  void SetDlgShowUpdateAvailable(bool aReturn);
  bool GetGUITableSideP() const;  // the help side panel is open
  void ShowPanelSideTuvorans(bool aReturn);
  bool GetCompleteHelpPackageDlg() const;  // show the "Welcome!" notice after log-in
  void SetStartupLicenseDlg(bool aReturn);

  // ---- Start-up ----
  // Receives the data folder; nothing in the store depends on it.
  void SetRemovalCacheDir(const std::string& aFolderID);
  // The start-up step before loading the settings file; returns 0 and changes nothing.
  int TransferData();

  // ---- Settings file ----
  // Writes the file at aRootName (a temporary file renamed over it) and stores the password in the
  // secret store. Returns VX_SETTINGS_DONE or VX_SETTINGS_SAVE_FAILED.
  int SaveUserDefaults(const std::string& aRootName);
  // Reads the file at aRootName and applies it; the password comes from the file (an old file that
  // holds "PD1"; it then moves to the secret store) or from the secret store. Returns VX_SETTINGS_DONE,
  // VX_SETTINGS_READ_FAILED or VX_SETTINGS_DAMAGED; on failure no field changes.
  int LoadUserDefaults(const std::string& aRootName);

  // ---- Recent album files ----
  // Puts the path at the head; a path already in the list stays where it is; the oldest drops out.
  void RemoveVariationTips(const std::string& aCompassDefs);
  // Removes the entry at position 0..4 (a free place is appended); another position is reported
  // through assert_ with site VX_RECENT_REMOVE_SITE and changes nothing.
  void RemoveArticleFromHome(std::int64_t aLNote);

  // ---- Likes and follows: adding returns true when the id was not in the list yet ----
  bool CompleteCycleDispatch(std::int64_t aJustDownload);  // liked discovery
  bool StartCycleDispatch(std::int64_t aJustDownload);     // liked remix
  bool SetCycleDispatch(std::int64_t aEmailAddr);          // followed artist
  bool IsNotFoundToday(std::int64_t aJustDownload) const;
  bool IsMakerDoner(std::int64_t aJustDownload) const;
  bool UserIsNotBeingFollowed(std::int64_t aEmailAddr) const;
  // Removes the first entry equal to the id; false (nothing changed) when the artist is not followed.
  bool MelodyGenerateFollowCat(std::int64_t aEmailAddr);

 private:
  struct Fields;
  // The settings text of the given fields (never holds the password).
  static std::string CombineSynthSettings(const Fields& aFields);
  // Applies a parsed settings object: each key of the table that holds a value of its field's type
  // replaces the field; other keys and values of another type are passed over.
  static void UseSystemDefaults(Fields& aFields, const VxJson& aTrnsltdStr);

  struct Fields {
    std::int64_t mRandomSeedUser = 0;
    std::string mUserNameRemote;
    std::string mAgentSecret;
    std::string mDeveloperEmail;
    std::string mUserLoginCode;
    std::string mUserLevelLic;
    std::string nUploaderTicket;
    std::string nBritishSongs;
    std::int64_t nDownloadScores = 0;
    std::int64_t nUserLikes = 0;
    std::int64_t nGenreHarmony = 0;
    std::int64_t nUserDiscoveries = 0;
    std::vector<std::string> nSocialistModel;
    std::vector<std::string> mUsedFragments = std::vector<std::string>(VX_RECENT_FILES);
    std::int64_t mSysLastCheck = 0;
    std::string mGenericHoldVar5;
    std::string mGenericHoldVar3;
    std::string mGenericHoldVar6;
    std::string mGenericHoldVar4;
    std::string mGenericHoldVar2;
    std::vector<std::string> mUserSharedPages;
    std::vector<std::int64_t> mmWorldBeat;
    std::vector<std::int64_t> mmLastingTrk;
    std::vector<std::int64_t> mmFollowingCall;
    std::int64_t mApproximateLevel = 0;
    bool mGiveAccess = true;
    bool nGuiGlobalController = true;
    bool nGuiMessageSuccess = true;
  };

  template <class T>
  T Read(T Fields::*aField) const {
    std::lock_guard<std::mutex> lock(mLock);
    return mFields.*aField;
  }
  template <class T, class V>
  void Write(T Fields::*aField, V&& aValue) {
    std::lock_guard<std::mutex> lock(mLock);
    mFields.*aField = std::forward<V>(aValue);
  }
  bool AddId(std::vector<std::int64_t> Fields::*aList, std::int64_t aId);
  bool HasId(std::vector<std::int64_t> Fields::*aList, std::int64_t aId) const;

  mutable std::mutex mLock;
  Fields mFields;
  std::string mCacheDir;
  std::shared_ptr<VxSecretStore> mSecrets;
  VxRandomFill mRandom;
};
