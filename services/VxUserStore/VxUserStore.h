// The user store: the account, the public profile as last fetched, the preferences, the recent album
// files, the likes and follows and two time stamps, kept for the whole run and carried between runs in
// the user settings file "settings.bin".
//
// Settings file (SaveUserSettings / LoadUserSettings):
//   bytes 0..7   "SETTINGS"
//   byte  8      version VX_SETTINGS_FORMAT_VERSION (1)
//   bytes 9..61  53 random bytes, new at every save
//   bytes 62..   one Zstandard frame (with the content checksum) of the UTF-8 settings text,
//                scrambled with the settings scramble
// The settings text is a JSON object of 27 short keys in a fixed order, four spaces of indentation, one
// member or item per line, ", " and ": " as separators, non-ASCII characters as UTF-8. The header is
// not checked on load. The password never goes into the file: it rests in the desktop secret store
// (VxSecretStore.h) when one can be reached and is not kept otherwise.
//
// The secret store is written only with what this run was given: a password set (a log-in, a changed
// password, a recovery, a new account, a password of an old settings file; an empty one removes the
// entry) is handed over to it at once, as the entry of the account named then, unless the secret store
// holds that entry already as far as this run knows or a store of it still runs. A store counts as
// kept only once the secret store says so: one that was not kept is handed over again at the next
// log-in with that password, and at the exit as the table of outcomes in VxUserStore.cpp says (once at
// most; never again after the member refused a window of the secret service while the exit waited,
// nor behind a call that still runs). A run that could not read the entry ("not read") and was given
// nothing therefore never overwrites or removes it, and its exit sends nothing. A look-up that the
// start stopped waiting for while the secret service's window waited for the member gives its
// password later, once it comes, unless a password was given meanwhile; while the store names another
// account, the password waits until the name is the one looked up again.
//
// Threads: one lock guards every field. Each accessor reads or writes one whole value under it, so a
// worker thread and the GUI thread never see half of a change; getters hand out copies.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "VxFollowsAndLikesPort.h"
#include "VxJsonText.h"
#include "VxPersistable.h"
#include "VxSecretStore.h"
#include "VxStoredAccountPorts.h"
#include "VxUserSettingPorts.h"

// ---- Result codes of SaveUserSettings and LoadUserSettings ----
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

class VxUserStore : public VxPersistable,
                    public VxFollowsAndLikesPort,
                    public VxStoredAccountPort,
                    public VxLogInNoticeSettingsPort,
                    public VxSoundfontFolderPort,
                    public VxExportFoldersPort,
                    public VxMidiImportFolderPort,
                    public VxProjectFoldersPort,
                    public VxHelpPanelSettingPort,
                    public VxUserSettingsFilePort {
 public:
  // Every field at its initial value; the password goes to the desktop secret store and the padding
  // comes from the system's random source.
  VxUserStore();

  // Seams: another secret store (tests, or none: nullptr keeps no password between runs) and another
  // source of the padding bytes.
  void SetSecretStore(std::shared_ptr<VxSecretStore> aStore);
  void SetRandomSource(VxRandomFill aSource);

  // ---- Account ----
  std::int64_t GetUserId() const;  // user id, 0 = no account stored
  void SetUserId(std::int64_t aUserId) override;
  std::string GetAccountName() const;  // user name
  void SetAccountName(const std::string& aAccountName) override;
  // The password: only for the log-in and the password change; never logged or shown. Setting it
  // hands it over to the secret store (in the background; see above).
  std::string GetPassword() const override;
  void SetPassword(const std::string& aPassword) override;
  std::string GetEmail() const override;  // e-mail address
  void SetEmail(const std::string& aEmail) override;

  // ---- Profile as last fetched ----
  std::string GetDisplayName() const override;
  void SetDisplayName(const std::string& aDisplayName) override;
  std::string GetBio() const override;
  void SetBio(const std::string& aBio) override;
  std::string GetAvatar() const;  // avatar description (made by the avatar builder)
  void SetAvatar(const std::string& aAvatar) override;
  std::string GetBadges() const;
  void SetBadges(const std::string& aBadges);
  std::int64_t GetScore() const override;
  void SetScore(std::int64_t aScore);
  std::int64_t GetFollowers() const;
  void SetFollowers(std::int64_t aCount);
  std::int64_t GetDiscoveries() const;
  void SetDiscoveries(std::int64_t aCount);
  std::int64_t GetRemixes() const;
  void SetRemixes(std::int64_t aCount);
  std::vector<std::string> GetLinks() const;  // the five links (empty before a profile was fetched)
  void SetLinks(std::vector<std::string> aLinks);

  // ---- Recent files, time stamps, folders, SoundFonts ----
  std::vector<std::string> GetRecentProjects() const override;  // five entries, newest first, "" = free place
  std::int64_t GetLastLogin() const;                            // last log-in, seconds since 1970
  void SetLastLogin(std::int64_t aTime);
  std::string GetProjectFolder() const override;  // folder of the project dialogs
  void SetProjectFolder(const std::string& aFolder) override;
  std::string GetMidiImportFolder() const override;  // folder of the MIDI import dialog
  void SetMidiImportFolder(const std::string& aFolder) override;
  std::string GetSoundfontFolder() const override;  // folder of the SoundFont dialog
  void SetSoundfontFolder(const std::string& aFolder) override;
  std::string GetMidiExportFolder() const override;  // folder of the MIDI export dialog
  void SetMidiExportFolder(const std::string& aFolder) override;
  std::string GetAudioExportFolder() const override;  // folder of the audio export dialog
  void SetAudioExportFolder(const std::string& aFolder) override;
  std::vector<std::string> GetSoundfontPaths() const;  // the user's SoundFont files
  void SetSoundfontPaths(std::vector<std::string> aPaths) override;

  // ---- Likes, follows, last like, flags ----
  std::vector<std::int64_t> GetLikedDiscoveries() const;
  std::vector<std::int64_t> GetLikedRemixes() const;
  std::vector<std::int64_t> GetFollowedArtists() const;
  std::int64_t GetLastLike() const override;  // last like, seconds since 1970
  void SetLastLike(std::int64_t aTime) override;
  bool IsPleaseNoteShownAtLogIn() const override;  // show the "Please Note" notice after log-in
  void SetPleaseNoteShownAtLogIn(bool aFlag) override;
  bool IsHelpPanelOpen() const override;  // the help side panel is open
  void SetHelpPanelOpen(bool aFlag) override;
  bool IsWelcomeShownAtLogIn() const override;  // show the "Welcome!" notice after log-in
  void SetWelcomeShownAtLogIn(bool aFlag) override;

  // ---- Start-up ----
  // Receives the data folder; nothing in the store depends on it.
  void SetDataFolder(const std::string& aDataFolder);
  // The start-up step before loading the settings file; returns 0 and changes nothing.
  int Prepare();

  // ---- Settings file ----
  // Writes the file at aPath (a temporary file renamed over it), then waits for the password stores
  // still running within one bound (VxSecretStore::FinishStoresSince) and hands a store that the secret
  // store did not keep over once more where the table of outcomes says so. Returns VX_SETTINGS_DONE or
  // VX_SETTINGS_SAVE_FAILED (of the file).
  [[nodiscard]] int SaveUserSettings(const std::string& aPath) override;
  // Reads the file at aPath and applies it; the password comes from the file (an old file that
  // holds "PD1"; it then moves to the secret store) or from the secret store's entry of the file's
  // user (no entry, an entry of another account, or an entry that could not be read, leaves the field
  // as it is). Returns VX_SETTINGS_DONE,
  // VX_SETTINGS_READ_FAILED or VX_SETTINGS_DAMAGED; on failure no field changes.
  [[nodiscard]] int LoadUserSettings(const std::string& aPath) override;

  // ---- Recent album files ----
  // Puts the path at the head; a path already in the list stays where it is; the oldest drops out.
  void AddRecentProject(const std::string& aPath) override;
  // Removes the entry at position 0..4 (a free place is appended); another position is reported
  // through ReportIfFalse with site VX_RECENT_REMOVE_SITE and changes nothing.
  void RemoveRecentProject(std::int64_t aIndex) override;

  // ---- Likes and follows: adding returns true when the id was not in the list yet ----
  bool AddLikedDiscovery(std::int64_t aUploadId) override;  // liked discovery
  bool AddLikedRemix(std::int64_t aUploadId) override;      // liked remix
  bool AddFollowedArtist(std::int64_t aUserId) override;    // followed artist
  bool IsDiscoveryLiked(std::int64_t aUploadId) const override;
  bool IsRemixLiked(std::int64_t aUploadId) const override;
  bool IsArtistFollowed(std::int64_t aUserId) const override;
  // Removes the first entry equal to the id; false (nothing changed) when the artist is not followed.
  bool RemoveFollowedArtist(std::int64_t aUserId) override;

 private:
  struct Fields;
  // The settings text of the given fields (never holds the password).
  static std::string SettingsText(const Fields& aFields);
  // Applies a parsed settings object: each key of the table that holds a value of its field's type
  // replaces the field; other keys and values of another type are passed over.
  static void ApplySettings(Fields& aFields, const VxJson& aSettings);

  struct Fields {
    std::int64_t mUserId = 0;
    std::string mAccountName;
    std::string mEmail;
    std::string mDisplayName;
    std::string mBio;
    std::string mAvatar;
    std::string mBadges;
    std::int64_t mScore = 0;
    std::int64_t mFollowers = 0;
    std::int64_t mDiscoveries = 0;
    std::int64_t mRemixes = 0;
    std::vector<std::string> mLinks;
    std::vector<std::string> mRecentFiles = std::vector<std::string>(VX_RECENT_FILES);
    std::int64_t mLastLogin = 0;
    std::string mProjectFolder;
    std::string mMidiImportFolder;
    std::string mSoundfontFolder;
    std::string mMidiExportFolder;
    std::string mAudioExportFolder;
    std::vector<std::string> mSoundfontPaths;
    std::vector<std::int64_t> mLikedDiscoveries;
    std::vector<std::int64_t> mLikedRemixes;
    std::vector<std::int64_t> mFollowedArtists;
    std::int64_t mLastLike = 0;
    bool mPleaseNoteShownAtLogIn = true;
    bool mHelpPanelOpen = true;
    bool mWelcomeShownAtLogIn = true;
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
  // Takes in what became known of the secret store since the last look (under mLock): a store it kept
  // or one given up midway, and the late answer of the start's look-up (taken into the password field
  // only while no password was given in this run, once the account name is the one looked up).
  void CatchUpWithSecretsLocked() const;
  // Hands aEntry over to the secret store unless it holds it already as far as this run knows, or a
  // store of it still runs (under mLock).
  void HandOverLocked(const VxSecretEntry& aEntry) const;
  // Whether the exit hands the last store over once more at this step (before or after its wait for
  // the secret store), by the store's outcome (the table in VxUserStore.cpp; under mLock).
  bool ExitHandsOverAgainLocked(bool aAfterTheWait) const;
  bool AddId(std::vector<std::int64_t> Fields::*aList, std::int64_t aId);
  bool HasId(std::vector<std::int64_t> Fields::*aList, std::int64_t aId) const;

  mutable std::mutex mLock;
  Fields mFields;
  std::string mDataFolder;
  std::shared_ptr<VxSecretStore> mSecrets;
  // The password field (never in the settings file), and what this run knows of the secret store: the
  // entry it holds (read by the start's look-up, "" when it answered that there is none, or kept by a
  // store), the last entry handed over and its ticket. Mutable: a getter takes in a late look-up.
  mutable std::string mPassword;
  bool mPasswordGiven = false;   // a password was set in this run, or came from an old file
  std::string mLookedUpAccount;  // the account the start's look-up asked for
  // The password that a late look-up read while the store named another account, until it names the
  // one looked up again (or a password is given).
  mutable std::optional<std::string> mLatePassword;
  mutable std::optional<VxSecretEntry> mSecretsHold;
  mutable VxSecretEntry mHandedOver;
  mutable std::shared_ptr<const VxSecretStoreTicket> mHandedOverTicket;
  VxRandomFill mRandom;
};
