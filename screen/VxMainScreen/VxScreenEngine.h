// The engine as the main screen sees it: the operations of the engine facade that page logic uses,
// under names that say what they do. The program uses VxEngineBridge, which forwards to the one
// VxEngine; tests use VxFakeScreenEngine (tests/VxScreenTestKit), so page logic runs without packs,
// synthesiser or server.
//
// Every page that needs another engine operation adds it here (pure virtual, descriptive name), in the
// bridge (one forwarding line: the engine's own method names are known only to VxEngineBridge.cpp)
// and in the fake.
//
// Threads: the player reads, the current song and the help calls run on the GUI thread. Marked
// "any thread" are the calls that the error report hook and background workers make.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <QImage>

#include "VxConstantsApp.h"
#include "VxJsonText.h"

class VxTune;
struct VxMidiInputEvent;
class VxInstrumentRef;
class VxSoundfontList;
class VxVoiceBanks;
class VxUserStore;
class VxAccountServer;

// The MIDI-input callback handed to the player at start-up (called on the synthesiser's MIDI thread;
// true: play the event on the channel the callback left in it).
using VxScreenMidiInput = std::function<bool(VxMidiInputEvent&)>;

// What the library page lists of one installed pack.
struct VxPackSummary {
  std::string mName;         // the pack's name as stored (may hold folder parts)
  std::int64_t mItems = 0;   // instruments of an instrument pack, phrases of a phrase pack
  int mVersion = 0;          // the pack's version number
  int mDay = 0;              // its date: day, month and year less 2000
  int mMonth = 0;
  int mYearSince2000 = 0;
};

// The length of the current song as the transport shows it.
struct VxSongLength {
  std::int64_t mTicks = 0;
  std::int64_t mMinutes = 0;
  std::int64_t mSeconds = 0;
};

class VxScreenEngine {
 public:
  virtual ~VxScreenEngine() = default;

  // ---- Player ----
  // The player's status: VX_MIDI_PLAYER_PLAYING (1) while it plays; any other value once it ended or stopped.
  virtual int PlayerStatus() = 0;
  // The player's current position in song ticks (VX_RESOLUTION per beat).
  virtual std::int64_t PlayerTick() = 0;

  // ---- Current song ----
  virtual bool HasCurrentSong() const = 0;
  // The current song, or null.
  virtual std::shared_ptr<VxTune> CurrentSong() const = 0;
  // Length of the current song's last rendering; zeros without a current song.
  virtual VxSongLength CurrentSongLength() = 0;

  // ---- Help, settings, pictures, catalogue ----
  // Shows the help topic a key names (exact "...!" keys, groups, "!restore"); the topic shown, or
  // nothing when the key names none or it is shown already.
  virtual std::optional<std::string> ShowHelpTopic(std::string_view aKey) = 0;
  // The user's setting that the help panel is shown beside the pages.
  virtual bool IsHelpPanelShown() const = 0;
  // The logged-in user's id, 0 when nobody is logged in (any thread).
  virtual std::int64_t LoggedInUserId() const = 0;
  // A character picture whose name begins with the prefix (a transparent picture before the media
  // library is prepared).
  virtual QImage CharacterPicture(std::string_view aNamePrefix) = 0;
  // The catalogue generator holds an album pack to show.
  virtual bool IsAlbumPackReady() const = 0;

  // ---- Start-up (the marked calls run on the start-up workers; the rest on the GUI thread) ----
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
  virtual int LoadCachedNews() = 0;
  // (number of news articles, position of the first article of the newest page of three).
  virtual std::pair<std::int64_t, std::int64_t> NewsPageStart() const = 0;

  // ---- User settings ----
  // The stored account user name, "" when none is stored.
  virtual std::string StoredUserName() const = 0;
  // Sets the user's setting that the help panel is shown (kept in memory; saved at exit).
  virtual void SetHelpPanelShown(bool aShown) = 0;

  // ---- Installed packs, in their loading order ----
  virtual std::vector<VxPackSummary> InstrumentPacks() const = 0;
  virtual std::vector<VxPackSummary> PhrasePacks() const = 0;

  // ---- Project (the current album) ----
  // The project has changes that were not saved.
  virtual bool IsProjectUnsaved() const = 0;
  // Marks the project as having no unsaved changes (its file is not written).
  virtual void MarkProjectSaved() = 0;

  // ---- Server ----
  // Sends an application event or error report {"type", "code", "text", "user"} (any thread; blocks
  // until the server answered or timed out); the server client's answer.
  virtual VxJson SendAppEvent(const VxJson& aEvent) = 0;
  // Logs the user out on the server (blocks until answered or timed out); the engine's result.
  virtual int LogOut() = 0;

  // ---- Structure page: the song after an edit, the instruments of the track settings ----
  // Renders the current song again and loads the rendering into the player; the engine's result.
  virtual int RerenderCurrentSong() = 0;
  // The installed instrument packs and the user's SoundFont list (null before the engine is prepared).
  virtual std::shared_ptr<const VxVoiceBanks> InstrumentLibrary() const = 0;
  virtual std::shared_ptr<const VxSoundfontList> SoundfontLibrary() const = 0;
  // Puts an instrument on the preview channel: a pack instrument from its sound in the packs, a
  // SoundFont preset from its file. 0 when it is loaded; the code of the failure otherwise (a
  // reference without a source, no sound, no player, the synthesiser's refusal).
  virtual int LoadPreviewInstrument(const VxInstrumentRef& aInstrument) = 0;

  // ---- Log-in, account and self-update (GUI thread unless marked). The account requests block the GUI
  // thread until the server answered or the client's time-outs ran out; none logs a password or a code.
  // The defaults are those of an engine without a server: no store, no answer. ----
  // The user store (account, profile, notice flags, recent projects); null when the engine has none.
  virtual std::shared_ptr<VxUserStore> UserStore() const { return nullptr; }
  // Logs in: VX_STATUS_ALLOK (name, id and log-in time stored, newest build known, first catalogue
  // drawn), VX_LOGIN_WRONG_PASSWORD, VX_LOGIN_UNKNOWN_USER, VX_ACCOUNT_NO_ANSWER, or another code.
  virtual int LogIn(const std::string& /*aUserName*/, const std::string& /*aPassword*/) { return VX_ACCOUNT_NO_ANSWER; }
  // Registers an account / sets a new password with a recovery code / changes the password / changes
  // the e-mail address with a verification code: 0 when the server did it, another code otherwise.
  virtual int RegisterAccount(const std::string& /*aUserName*/, const std::string& /*aPassword*/,
                              const std::string& /*aEmail*/, const std::string& /*aCode*/,
                              const std::string& /*aDisplayName*/, const std::string& /*aBio*/,
                              const std::string& /*aAvatar*/) {
    return VX_ACCOUNT_NO_ANSWER;
  }
  virtual int ResetPassword(const std::string& /*aUserName*/, const std::string& /*aPassword*/,
                            const std::string& /*aEmail*/, const std::string& /*aCode*/) {
    return VX_ACCOUNT_NO_ANSWER;
  }
  virtual int ChangePassword(const std::string& /*aUserName*/, const std::string& /*aOldPassword*/,
                             const std::string& /*aNewPassword*/) {
    return VX_ACCOUNT_NO_ANSWER;
  }
  virtual int ChangeEmail(const std::string& /*aUserName*/, const std::string& /*aEmail*/, const std::string& /*aCode*/) {
    return VX_ACCOUNT_NO_ANSWER;
  }
  // The requests of the account wizards and of the change-e-mail popup; null without a server client.
  virtual std::shared_ptr<VxAccountServer> AccountServer() { return nullptr; }
  // The avatar description of a new account (the same for the same user id and display name).
  virtual std::string AvatarDescription(std::int64_t /*aUserId*/, const std::string& /*aDisplayName*/) { return {}; }
  // The newest build number and version text the server announced at the last log-in (0 and "" before).
  virtual std::int64_t NewestBuild() const { return 0; }
  virtual std::string NewestVersionText() const { return {}; }
  // The signed update manifest of a build (worker): (0, manifest) or (a code, nothing usable).
  virtual std::pair<int, VxJson> DownloadUpdateManifest(std::int64_t /*aBuild*/) { return {VX_ACCOUNT_NO_ANSWER, VxJson()}; }
};
