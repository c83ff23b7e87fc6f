// The song player of VxSynthDriver: FluidSynth's MIDI player on the song synthesiser, its position and
// status with the player's quirks smoothed over, and the offline rendering to audio files.
//
// Quirks of FluidSynth 2.3's player that the code below allows for:
// - The MIDI data is parsed on the first rendered block after play: until then the total ticks read 0
//   and a seek past tick 0 is refused. The driver measures the length once per song with a player of
//   its own on a silent synthesiser whose events go nowhere.
// - A backward seek (and a stop followed by a rewind) loses the notes that start exactly at the target
//   tick, so every song restarted from tick 0 would lose its first notes. Backward seeks and rewinds
//   therefore start a new player on the same song, which then seeks forward.
// - A seek is carried out on the next rendered block while the player plays; until then the current
//   tick still shows the old position, and a stop in between overwrites the seek. The driver reports
//   the sought tick meanwhile and keeps it across a stop.
// - Stop or seek on a player that has never played reads uninitialised memory in the next block: the
//   driver never stops a player that has not been started, and deletes players without stopping them.
// - After the last event the player stays "playing" until every voice has died plus two seconds, with
//   its tick running past the end. The driver reports the end once the song's last event has passed
//   and its sound has died away, and never a position past the end.
// - A deleted player leaves its notes sounding: the driver silences the song synthesiser after it.
#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <memory>
#include <string>
#include <system_error>
#include <unistd.h>

#include "VxFileReplace.h"
#include "VxFluidBinding.h"
#include "VxSynthDriver.h"
#include "VxText.h"

namespace {

constexpr int kPrimeFrames = 64;  // one block of FluidSynth

// A Creative Voice file keeps its samples in one block whose length field has 24 bits, 12 bytes of it
// for the block's own header: at 16-bit stereo, about 95 s at 44.1 kHz. A longer render would wrap the
// length, and the file would read back cut short.
constexpr std::int64_t kVoiceFileFrames = (0xFFFFFF - 12) / 4;

// The most frames a file of the renderer's type holds (the render's own bound for every other type).
std::int64_t FramesTheTypeHolds(const std::string& aType) {
  return aType == "voc" ? kVoiceFileFrames : std::numeric_limits<std::int64_t>::max();
}

int FluidTick(std::int64_t aTick) { return aTick < 0 ? -1 : (aTick > INT_MAX ? INT_MAX : static_cast<int>(aTick)); }

// The encoding quality from the render options: "quality" as a number or numeric text, held in 0..1;
// absent or unreadable gives the default.
double RenderQuality(const VxJson& aOptions) {
  if (!aOptions.is_object() || !aOptions.contains("quality")) {
    return VX_SYNTH_DEFAULT_QUALITY;
  }
  const VxJson& value = aOptions["quality"];
  double quality = VX_SYNTH_DEFAULT_QUALITY;
  if (value.is_number()) {
    quality = value.get<double>();
  } else if (value.is_boolean()) {
    quality = value.get<bool>() ? 1.0 : 0.0;
  } else if (value.is_string()) {
    // "0.5" reads as a half under every locale (a German one would stop strtod at the ".").
    quality = ReadLeadingReal(value.get_ref<const std::string&>()).value_or(quality);
  }
  if (!std::isfinite(quality)) {
    return VX_SYNTH_DEFAULT_QUALITY;
  }
  return std::clamp(quality, 0.0, 1.0);
}

}  // namespace

void VxSynthDriver::DropPlayer() {
  if (mPlayer) {
    delete_fluid_player(mPlayer);
    mPlayer = nullptr;
    fluid_synth_all_sounds_off(mSongSynth, -1);
  }
  mPlayerStarted = false;
}

void VxSynthDriver::FreshPlayerLocked(std::int64_t aTick) {
  DropPlayer();
  mPlayer = new_fluid_player(mSongSynth);
  if (!mPlayer) {
    mPendingTick = -1;
    ReportError("The MIDI player cannot be created", VX_SYNTH_NO_SONG, "SYNTH");
    return;
  }
  if (!mSongData.empty()) {
    fluid_player_add_mem(mPlayer, mSongData.data(), mSongData.size());
  }
  // A player that has not played yet takes a seek to any tick and carries it out on its first block.
  if (aTick > 0) {
    fluid_player_seek(mPlayer, FluidTick(aTick));
  }
  mPendingTick = aTick;
}

std::int64_t VxSynthDriver::MeasureTotalTicks(const std::vector<std::uint8_t>& aData) {
  if (aData.empty()) {
    return 0;
  }
  if (!mMeasureSynth) {
    mMeasureSettings = new_fluid_settings();
    mMeasureSynth = mMeasureSettings ? new_fluid_synth(mMeasureSettings) : nullptr;
    if (!mMeasureSynth) {
      return 0;
    }
  }
  fluid_player_t* probe = new_fluid_player(mMeasureSynth);
  if (!probe) {
    return 0;
  }
  // The events go nowhere: only the player's reading of the file matters.
  fluid_player_set_playback_callback(
      probe, [](void*, fluid_midi_event_t*) { return FLUID_OK; }, nullptr);
  fluid_player_add_mem(probe, aData.data(), aData.size());
  fluid_player_play(probe);
  std::array<float, kPrimeFrames> left{};
  std::array<float, kPrimeFrames> right{};
  float* out[2] = {left.data(), right.data()};
  fluid_synth_process(mMeasureSynth, kPrimeFrames, 0, nullptr, 2, out);
  const std::int64_t total = fluid_player_get_total_ticks(probe);
  delete_fluid_player(probe);
  return total;
}

std::int64_t VxSynthDriver::TotalLocked() const {
  // FluidSynth counts the total by walking every event of every track: the measured length is kept.
  return mTotalTicks > 0 ? mTotalTicks : fluid_player_get_total_ticks(mPlayer);
}

void VxSynthDriver::LoadSong(const std::vector<std::uint8_t>& aMidiData) {
  std::lock_guard<std::mutex> player(mPlayerMutex);
  const std::int64_t total = MeasureTotalTicks(aMidiData);
  std::lock_guard<std::mutex> render(mRenderMutex);
  mSongData = aMidiData;
  mTotalTicks = total;
  mGainFactor = VX_MIDI_PLAYER_GAIN;
  fluid_synth_set_gain(mSongSynth, static_cast<float>(VX_SYNTH_BASE_GAIN * mGainFactor));
  VxApplyReverbPreset(mSongSynth, VX_SYNTH_PLAYER_REVERB);
  // A new player waits at tick 0 without being stopped (see above).
  FreshPlayerLocked(0);
}

int VxSynthDriver::StartLocked() {
  // The start resets the player's clock and then marks it playing. Inside a block of the audio thread,
  // between the block's reading of that clock and its look at the mark, the player would take the
  // whole time since it was made as its start: the song's position then runs below 0 and the player
  // ends at once. So the start waits for the block to end: its callers hold the render lock.
  const int result = fluid_player_play(mPlayer);
  mPlayerStarted = true;
  return result;
}

int VxSynthDriver::StopLocked() {
  if (!mPlayerStarted) {
    return FLUID_OK;
  }
  const std::int64_t pending = mPendingTick.load();
  // Between two of the audio thread's blocks (see StartLocked).
  std::lock_guard<std::mutex> render(mRenderMutex);
  const int result = fluid_player_stop(mPlayer);
  if (pending >= 0) FreshPlayerLocked(pending);
  return result;
}

int VxSynthDriver::Play() {
  std::lock_guard<std::mutex> lock(mPlayerMutex);
  if (!mPlayer) {
    return 0;
  }
  mPaused = false;
  const int status = fluid_player_get_status(mPlayer);
  std::lock_guard<std::mutex> render(mRenderMutex);
  if ((status == FLUID_PLAYER_PLAYING && EndedLocked()) || (status == FLUID_PLAYER_DONE && mPendingTick.load() < 0 &&
                                                            fluid_player_get_current_tick(mPlayer) >= TotalLocked())) {
    // At its end (still "playing", or finished): play starts again from the beginning.
    FreshPlayerLocked(0);
  }
  return StartLocked();
}

int VxSynthDriver::Pause() {
  std::lock_guard<std::mutex> lock(mPlayerMutex);
  if (!mPlayer || mPaused) {
    return 0;
  }
  const int result = StopLocked();
  mPaused = true;
  return result;
}

int VxSynthDriver::Resume() {
  std::lock_guard<std::mutex> lock(mPlayerMutex);
  if (!mPlayer || !mPaused) {
    return 0;
  }
  std::lock_guard<std::mutex> render(mRenderMutex);
  const int result = StartLocked();
  mPaused = false;
  return result;
}

int VxSynthDriver::Seek(std::int64_t aTick) {
  std::lock_guard<std::mutex> lock(mPlayerMutex);
  if (!mPlayer) {
    return 0;
  }
  const std::int64_t total = TotalLocked();
  if (aTick < 0 || aTick > total) {
    return FLUID_FAILED;
  }
  if (aTick > fluid_player_get_current_tick(mPlayer) && fluid_player_seek(mPlayer, FluidTick(aTick)) == FLUID_OK) {
    mPendingTick = aTick;
    return FLUID_OK;
  }
  // Backward, or a forward seek the player refused (one is still pending): a new player from there.
  const bool playing = fluid_player_get_status(mPlayer) == FLUID_PLAYER_PLAYING;
  std::lock_guard<std::mutex> render(mRenderMutex);
  FreshPlayerLocked(aTick);
  if (playing && mPlayer) StartLocked();
  return mPlayer ? FLUID_OK : FLUID_FAILED;
}

int VxSynthDriver::StopAndRewind() {
  std::lock_guard<std::mutex> lock(mPlayerMutex);
  mPaused = false;
  if (!mPlayer) {
    return 0;
  }
  // Stop and rewind: a new player at tick 0 (which also cuts the sound, as FluidSynth's stop does).
  std::lock_guard<std::mutex> render(mRenderMutex);
  FreshPlayerLocked(0);
  return mPlayer ? FLUID_OK : FLUID_FAILED;
}

std::int64_t VxSynthDriver::GetTotalTicks() {
  std::lock_guard<std::mutex> lock(mPlayerMutex);
  return mPlayer ? TotalLocked() : 0;
}

std::int64_t VxSynthDriver::PositionLocked() const {
  const std::int64_t pending = mPendingTick.load();
  if (pending >= 0) {
    return pending;
  }
  const std::int64_t tick = fluid_player_get_current_tick(mPlayer);
  const std::int64_t total = TotalLocked();
  return tick > total ? total : tick;
}

bool VxSynthDriver::EndedLocked() const {
  return mPendingTick.load() < 0 && fluid_player_get_current_tick(mPlayer) >= TotalLocked() &&
         fluid_synth_get_active_voice_count(mSongSynth) == 0;
}

std::int64_t VxSynthDriver::GetCurrentTick() {
  std::lock_guard<std::mutex> lock(mPlayerMutex);
  return mPlayer ? PositionLocked() : 0;
}

int VxSynthDriver::GetPlayerStatus() {
  std::lock_guard<std::mutex> lock(mPlayerMutex);
  if (!mPlayer) {
    return VX_PLAYER_READY;
  }
  const int status = fluid_player_get_status(mPlayer);
  if (status == FLUID_PLAYER_PLAYING && EndedLocked()) {
    return VX_PLAYER_DONE;
  }
  return status;
}

int VxSynthDriver::RenderToFile(const std::string& aPath, const VxJson& aOptions, std::stop_token aStop) {
  std::lock_guard<std::mutex> player(mPlayerMutex);
  if (!mPlayer) {
    ReportError("No song to render", VX_SYNTH_NO_SONG, "SYNTH");
    return VX_SYNTH_NO_SONG;
  }
  const double quality = RenderQuality(aOptions);
  bool known = false;
  const std::string type = VxAudioFileType(aPath, known);
  if (!known) {
    print_("Unknown audio file extension of " + aPath + ": writing WAV", "SYNTH");
  }
  // libsndfile keeps a Sound Designer II file in two parts outside macOS (the samples, and the header in
  // a "._" file beside them): the written file alone cannot be read back, nor moved into place whole.
  if (type == "sd2") {
    ReportError("Sound Designer II files cannot be written on this system", VX_SYNTH_RENDER_FAILED, "SYNTH");
    return VX_SYNTH_RENDER_FAILED;
  }
  // The audio thread leaves the song synthesiser alone while the render drives it.
  std::lock_guard<std::mutex> render(mRenderMutex);
  fluid_player_play(mPlayer);
  mPlayerStarted = true;
  // The render writes a temporary file beside the target (made with the mode of any new file), which
  // replaces the target only when it is complete.
  std::unique_ptr<VxReplacingFile> temporary;
  try {
    temporary = std::make_unique<VxReplacingFile>(aPath);
  } catch (const std::system_error& e) {
    print_("Cannot write the audio file " + aPath + ": " + e.what(), "SYNTH");
    return VX_SYNTH_RENDER_FAILED;
  }
  fluid_settings_setstr(mSongSettings, "audio.file.name", temporary->Path().c_str());
  fluid_settings_setstr(mSongSettings, "audio.file.type", type.c_str());
  fluid_settings_setstr(mSongSettings, "audio.file.format", "s16");
  fluid_file_renderer_t* renderer = new_fluid_file_renderer(mSongSynth);
  if (!renderer) {
    return VX_SYNTH_RENDER_FAILED;
  }
  // Only compressed types know an encoding quality; the others refuse it, which changes nothing.
  fluid_file_set_encoding_quality(renderer, quality);
  int period = 64;
  fluid_settings_getint(mSongSettings, "audio.period-size", &period);
  double rate = 44100.0;
  fluid_settings_getnum(mSongSettings, "synth.sample-rate", &rate);
  const auto maxFrames = static_cast<std::int64_t>(VX_SYNTH_RENDER_MAX_SECONDS * rate);
  const auto tailFrames = static_cast<std::int64_t>(VX_SYNTH_RENDER_TAIL_SECONDS * rate);

  const std::int64_t typeFrames = FramesTheTypeHolds(type);

  std::int64_t frames = 0;
  bool failed = false;
  bool tooLong = false;
  bool stopped = false;
  // One block more of the song, unless the file cannot hold it or a stop was asked for.
  auto renderBlock = [&] {
    if (aStop.stop_requested()) {
      stopped = true;
    } else if (frames + period > typeFrames) {
      tooLong = true;
    } else if (fluid_file_renderer_process_block(renderer) != FLUID_OK) {
      failed = true;
    } else {
      frames += period;
      return true;
    }
    return false;
  };
  // Up to the song's last event...
  std::int64_t total = TotalLocked();
  while (frames < maxFrames && fluid_player_get_status(mPlayer) == FLUID_PLAYER_PLAYING) {
    if (total <= 0) {
      total = fluid_player_get_total_ticks(mPlayer);
    }
    if (total > 0 && fluid_player_get_current_tick(mPlayer) >= total && mPendingTick.load() < 0) {
      break;
    }
    if (!renderBlock()) {
      break;
    }
    // The playing player has carried out any seek in this block.
    mPendingTick = -1;
  }
  // ...and the tail of the sound that is still ringing.
  for (std::int64_t tail = 0; !failed && !tooLong && !stopped && tail < tailFrames && frames < maxFrames;
       tail += period) {
    if (!renderBlock()) {
      break;
    }
  }
  delete_fluid_file_renderer(renderer);
  fluid_player_stop(mPlayer);
  if (tooLong) {
    ReportError("A Creative Voice file holds at most " + std::to_string(typeFrames / static_cast<std::int64_t>(rate)) +
                    " s of the song's sound: " + aPath + " is not written",
                VX_SYNTH_RENDER_FAILED, "SYNTH");
  }
  if (failed || tooLong) {
    return VX_SYNTH_RENDER_FAILED;
  }
  // The temporary file goes with its guard: nothing of a stopped render stays on the disk.
  if (stopped) {
    print_("The render of " + aPath + " was stopped after " + std::to_string(frames) + " samples.", "SYNTH");
    return VX_SYNTH_RENDER_STOPPED;
  }
  try {
    temporary->Commit();
  } catch (const std::system_error& e) {
    print_("Cannot write the audio file " + aPath + ": " + e.what(), "SYNTH");
    return VX_SYNTH_RENDER_FAILED;
  }
  temporary.reset();
  RemoveStaleTemporaryFiles(std::filesystem::path(aPath).parent_path().empty()
                                ? std::filesystem::path(".")
                                : std::filesystem::path(aPath).parent_path());
  print_("Saved " + std::to_string(frames) + " samples.", "SYNTH");
  return 0;
}

void VxSynthDriver::SetPlayerGain(double aFactor) {
  std::lock_guard<std::mutex> lock(mPlayerMutex);
  const double factor = std::isfinite(aFactor) ? std::clamp(aFactor, 0.0, VX_SYNTH_MAX_GAIN / VX_SYNTH_BASE_GAIN) : 1.0;
  mGainFactor = factor;
  fluid_synth_set_gain(mSongSynth, static_cast<float>(VX_SYNTH_BASE_GAIN * factor));
}

bool VxSynthDriver::SetPlayerReverb(const std::string& aName) { return VxApplyReverbPreset(mSongSynth, aName); }

bool VxSynthDriver::HasSong() const {
  std::lock_guard<std::mutex> lock(mPlayerMutex);
  return mPlayer != nullptr;
}

bool VxSynthDriver::IsPaused() const {
  std::lock_guard<std::mutex> lock(mPlayerMutex);
  return mPaused;
}

std::int64_t VxSynthDriver::GetSongTotalTicks() const {
  std::lock_guard<std::mutex> lock(mPlayerMutex);
  return mTotalTicks;
}
