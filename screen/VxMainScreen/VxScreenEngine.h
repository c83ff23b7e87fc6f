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
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <QImage>

#include "VxJsonText.h"

class VxTune;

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

  // ---- Server ----
  // Sends an application event or error report {"type", "code", "text", "user"} (any thread; blocks
  // until the server answered or timed out); the server client's answer.
  virtual VxJson SendAppEvent(const VxJson& aEvent) = 0;
  // Logs the user out on the server (blocks until answered or timed out); the engine's result.
  virtual int LogOut() = 0;
};
