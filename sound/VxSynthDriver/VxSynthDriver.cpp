/*
 * Runs two FluidSynth synthesisers side by side, mixes them into one stereo output and decides
 * which SoundFont each MIDI channel plays. SynthFor splits the work by channel number, and
 * SoundFont ids count only within the synthesiser it returns. Mix produces the sound, called
 * either by the audio driver's callback or through MixOutput; MIDI input passes through the user's
 * callback before it reaches a synthesiser. The SoundFont table ties channels to ids:
 * SetChannelInstrument changes one channel at a time, while HandOverInstruments gathers and checks
 * a whole song's instruments before it touches the table. Pack SoundFonts that a hand-over drops
 * can move to a kept list, which TrimKeptSoundfonts holds within a byte bound.
 */
#include "VxSynthDriver.h"

#include <algorithm>
#include <climits>
#include <set>
#include <stdexcept>
#include <utility>

#include "VxFluidBinding.h"

namespace {

std::string Dec(std::int64_t aValue) { return std::to_string(aValue); }

// A channel number as FluidSynth takes it; -1 (refused by FluidSynth) when it does not fit.
int FluidChannel(std::int64_t aChannel) {
  return aChannel < INT_MIN || aChannel > INT_MAX ? -1 : static_cast<int>(aChannel);
}

// Bank and preset numbers: negative values and values beyond int both become -1, so one test for a
// negative number catches them. 2147483648, for example, gives -1 instead of wrapping.
int FluidNumber(std::int64_t aValue) { return aValue < 0 || aValue > INT_MAX ? -1 : static_cast<int>(aValue); }

// True when two instruments play from one SoundFont: the same pack instrument, or presets of the same
// SoundFont file.
bool SameSoundfont(const VxInstrumentRef& aOne, const VxInstrumentRef& aOther) {
  const std::int64_t kind = aOne.GetSourceKind();
  // Bank and preset are deliberately left out of the comparison: two presets of one file need only
  // one loaded SoundFont.
  if (kind != aOther.GetSourceKind() || aOne.GetDataFilename() != aOther.GetDataFilename()) return false;
  if (kind == VX_INSTRUMENT_SOURCE_SOUNDFONT) return true;
  // One pack file holds many instruments, so name, offset and size must match too. A reference of
  // neither kind matches nothing, not even itself.
  return kind == VX_INSTRUMENT_SOURCE_PACK && aOne.GetName() == aOther.GetName() &&
         aOne.GetByteOffset() == aOther.GetByteOffset() && aOne.GetByteSize() == aOther.GetByteSize();
}

// True when a program select of the preset on the channel would succeed: the channel exists and the
// SoundFont holds the preset.
bool CanSelect(fluid_synth_t* aSynth, std::int64_t aChannel, int aSfid, std::int64_t aBank, std::int64_t aPreset) {
  const int channel = FluidChannel(aChannel);
  const int bank = FluidNumber(aBank);
  const int preset = FluidNumber(aPreset);
  // SynthFor sends negative channels and channels from 256 up to the preview synthesiser, so this
  // is where they are refused. The test also keeps -1 from the conversions out of the preset
  // lookup.
  if (channel < 0 || channel >= fluid_synth_count_midi_channels(aSynth) || bank < 0 || preset < 0) return false;
  fluid_sfont_t* soundfont = fluid_synth_get_sfont_by_id(aSynth, aSfid);
  // Only looks the preset up and leaves the channel's program alone, so a hand-over can still be
  // called off after this check.
  return soundfont && fluid_sfont_get_preset(soundfont, bank, preset);
}

}  // namespace

// FluidSynth calls these with the driver as its data pointer.
struct VxSynthDriverCallbacks {
  static int Audio(void* aData, int aLen, int /*aNfx*/, float* /*aFx*/[], int aNout, float* aOut[]) {
    auto* self = static_cast<VxSynthDriver*>(aData);
    // aNout counts single buffers, so fewer than two means there is no stereo pair to fill.
    if (aNout < 2 || !aOut || aLen <= 0) {
      return FLUID_OK;
    }
    self->Mix(aLen, aOut[0], aOut[1]);
    // Further output pairs (multi-channel devices) stay silent.
    return FLUID_OK;
  }

  // Reports success whatever the user's callback decided: an event that is not played is no error
  // for the MIDI driver.
  static int MidiInput(void* aData, fluid_midi_event_t* aEvent) {
    static_cast<VxSynthDriver*>(aData)->HandleMidiInput(aEvent);
    return FLUID_OK;
  }
};

VxSynthDriver::VxSynthDriver(const std::string& aInput, bool aMidiInput, VxMidiInputCallback aMidiCallback)
    : VxPersistable(), mMidiCallback(std::move(aMidiCallback)) {
  VxRouteFluidLog();
  mSongSettings = new_fluid_settings();
  mPreviewSettings = new_fluid_settings();
  if (mSongSettings && mPreviewSettings) {
    // A synthesiser takes its channel count from the settings when it is created, so both counts
    // must be set before new_fluid_synth.
    fluid_settings_setint(mSongSettings, "synth.midi-channels", VX_SYNTH_SONG_CHANNELS);
    fluid_settings_setint(mPreviewSettings, "synth.midi-channels", VX_SYNTH_PREVIEW_CHANNELS);
    mSongSynth = new_fluid_synth(mSongSettings);
    mPreviewSynth = new_fluid_synth(mPreviewSettings);
  }
  // A constructor that throws gets no destructor call, so whatever was created is released here,
  // synthesisers before the settings they were made from.
  if (!mSongSynth || !mPreviewSynth) {
    if (mSongSynth) delete_fluid_synth(mSongSynth);
    if (mPreviewSynth) delete_fluid_synth(mPreviewSynth);
    if (mSongSettings) delete_fluid_settings(mSongSettings);
    if (mPreviewSettings) delete_fluid_settings(mPreviewSettings);
    throw std::runtime_error("the synthesiser cannot be created");
  }
  VxAddMemoryLoader(mSongSynth, mSongSettings);
  VxAddMemoryLoader(mPreviewSynth, mPreviewSettings);
  // Only the song synthesiser gets the gain factor; the preview synthesiser stays at the gain of
  // its own settings.
  fluid_synth_set_gain(mSongSynth, static_cast<float>(VX_SYNTH_BASE_GAIN * mGainFactor));
  // The audio and MIDI threads start last: everything they read is set by now, and nothing is written
  // here after them (the player, its table and its state keep their initial values).
  StartAudio(aInput);
  // MIDI input opens after the audio output because PlayInputEvent, on the MIDI thread, reads
  // mAudioDriver, which StartAudio assigns.
  if (aMidiInput) {
    StartMidiInput();
  }
}

VxSynthDriver::~VxSynthDriver() {
  // The input and output threads end first, so nothing renders or plays while the rest goes.
  if (mMidiDriver) {
    delete_fluid_midi_driver(mMidiDriver);
  }
  if (mAudioDriver) {
    delete_fluid_audio_driver(mAudioDriver);
  }
  {
    // The player lock is taken before the render lock, as everywhere, and DropPlayer needs both.
    // The player plays on mSongSynth, so it must be gone before that synthesiser is deleted.
    std::lock_guard<std::mutex> player(mPlayerMutex);
    std::lock_guard<std::mutex> render(mRenderMutex);
    DropPlayer();
  }
  // Unlike the song and preview pair, which the constructor guarantees, the measuring synthesiser
  // and its settings may not exist.
  if (mMeasureSynth) {
    delete_fluid_synth(mMeasureSynth);
  }
  if (mMeasureSettings) {
    delete_fluid_settings(mMeasureSettings);
  }
  delete_fluid_synth(mSongSynth);
  delete_fluid_synth(mPreviewSynth);
  delete_fluid_settings(mSongSettings);
  delete_fluid_settings(mPreviewSettings);
}

// Tries the candidate drivers in order and keeps the first that opens. If all fail, the object
// stays usable with mAudioDriver null, and AudioOutputFailed tells this apart from an empty
// aInput, which never sets mAudioAsked.
void VxSynthDriver::StartAudio(const std::string& aInput) {
  if (aInput.empty()) {
    return;
  }
  mAudioAsked = true;
  std::vector<std::pair<std::string, std::string>> candidates;
  // "dsound" is how settings written before named the desktop's output.
  if (aInput == VX_SYNTH_DESKTOP_AUDIO_DRIVER || aInput == "default" || aInput == "dsound") {
    candidates = {{VX_SYNTH_DESKTOP_AUDIO_DRIVER, ""}, {"alsa", ""}};
  } else {
    // Only the first colon separates driver and device, so a device name may contain colons
    // itself: "alsa:hw:0" gives driver "alsa" and device "hw:0".
    const auto colon = aInput.find(':');
    candidates.push_back(colon == std::string::npos
                             ? std::make_pair(aInput, std::string())
                             : std::make_pair(aInput.substr(0, colon), aInput.substr(colon + 1)));
  }
  std::string tried;
  for (const auto& [name, device] : candidates) {
    fluid_settings_setstr(mSongSettings, "audio.driver", name.c_str());
    // Without a device name the setting is left alone, so the driver opens its default device. For
    // "alsa:null" the key written is "audio.alsa.device".
    if (!device.empty()) {
      fluid_settings_setstr(mSongSettings, ("audio." + name + ".device").c_str(), device.c_str());
    }
    // This form of the call hands rendering to the callback instead of one synthesiser, which is
    // what lets two synthesisers share the output. The driver keeps the pointer to this object, so
    // it must be deleted before the object goes.
    mAudioDriver = new_fluid_audio_driver2(mSongSettings, &VxSynthDriverCallbacks::Audio, this);
    if (mAudioDriver) {
      print_("Audio output: " + name, "SYNTH");
      return;
    }
    tried += (tried.empty() ? "" : ", ") + name;
  }
  print_("No audio output could be opened (" + tried + "): playing silently", "SYNTH");
}

void VxSynthDriver::StartMidiInput() {
  fluid_settings_setstr(mSongSettings, "midi.driver", "alsa_seq");
  fluid_settings_setint(mSongSettings, "midi.autoconnect", 1);
  mMidiDriver = new_fluid_midi_driver(mSongSettings, &VxSynthDriverCallbacks::MidiInput, this);
  if (!mMidiDriver) {
    print_("No MIDI input could be opened: going on without MIDI input", "SYNTH");
  }
}

void VxSynthDriver::Mix(int aLen, float* aLeft, float* aRight) {
  // fluid_synth_process adds to what the buffers hold. They must start at zero, and the preview
  // synthesiser then sums onto the song without a separate mixing step.
  std::fill(aLeft, aLeft + aLen, 0.0f);
  std::fill(aRight, aRight + aLen, 0.0f);
  float* out[2] = {aLeft, aRight};
  // The drivers hand no effect buffers: reverb and chorus go into the dry output.
  float* fx[4] = {aLeft, aRight, aLeft, aRight};
  // The audio thread must not wait for a lock. If another thread holds it, this block carries only
  // the preview sound, and the song continues from the same place in the next block.
  if (mRenderMutex.try_lock()) {
    // Both values are read before rendering. A seek requested during the block must not be taken
    // for one that was carried out, and the block itself may end the song and change the player's
    // status.
    const std::int64_t pending = mPendingTick.load();
    const bool playing = mPlayer && fluid_player_get_status(mPlayer) == FLUID_PLAYER_PLAYING;
    fluid_synth_process(mSongSynth, aLen, 4, fx, 2, out);
    if (pending >= 0 && playing) {
      // The playing player has carried out the seek in this block (unless a newer one came in).
      std::int64_t expected = pending;
      // Clears the seek only if it is still the one read above. With 960 read and 1920 stored
      // meanwhile, the exchange fails and 1920 stays pending for a later block.
      mPendingTick.compare_exchange_strong(expected, -1);
    }
    mRenderMutex.unlock();
  }
  // Rendered outside the lock, so previews keep sounding while the player is being replaced.
  fluid_synth_process(mPreviewSynth, aLen, 4, fx, 2, out);
  for (int i = 0; i < aLen; ++i) {
    // The sum of two synthesisers can pass full scale: 0.8 and 0.5 add up to 1.3 and are cut to
    // 1.0.
    aLeft[i] = std::clamp(aLeft[i], -1.0f, 1.0f);
    aRight[i] = std::clamp(aRight[i], -1.0f, 1.0f);
  }
}

bool VxSynthDriver::MixOutput(float* aLeft, float* aRight, int aFrames) {
  // While a driver runs, its thread already calls Mix. A second caller would take blocks out of
  // the same stream, and the device would miss them.
  if (mAudioDriver || !aLeft || !aRight || aFrames <= 0) {
    return false;
  }
  Mix(aFrames, aLeft, aRight);
  return true;
}

// Copies the event into a plain record whose fields depend on the event type, lets the callback
// decide, and plays the original event if it agrees. Without a callback nothing is played.
void VxSynthDriver::HandleMidiInput(fluid_midi_event_t* aEvent) {
  if (!aEvent) {
    return;
  }
  VxMidiInputEvent record;
  record.mType = fluid_midi_event_get_type(aEvent);
  record.mChannel = fluid_midi_event_get_channel(aEvent);
  switch (record.mType) {
    case 0x80:
    case 0x90:
      record.mKey = fluid_midi_event_get_key(aEvent);
      record.mValue = fluid_midi_event_get_velocity(aEvent);
      break;
    case 0xA0:
      record.mKey = fluid_midi_event_get_key(aEvent);
      record.mValue = fluid_midi_event_get_value(aEvent);
      break;
    case 0xB0:
      record.mKey = fluid_midi_event_get_control(aEvent);
      record.mValue = fluid_midi_event_get_value(aEvent);
      break;
    case 0xC0:
      record.mKey = fluid_midi_event_get_program(aEvent);
      break;
    case 0xD0:
      // Channel pressure has a single data byte, which FluidSynth stores where a program change
      // keeps its program number, hence this getter. It is an amount and no key, so it goes into
      // mValue.
      record.mValue = fluid_midi_event_get_program(aEvent);
      break;
    case 0xE0:
      record.mValue = fluid_midi_event_get_pitch(aEvent);
      break;
    // Other event types still reach the callback, with type and channel set and key and value at
    // 0.
    default:
      break;
  }
  bool play = false;
  if (mMidiCallback) {
    try {
      play = mMidiCallback(record);
    } catch (...) {
      // A failing handler must not end the MIDI thread; the event is dropped.
      play = false;
    }
  }
  if (play) {
    // Only the channel is taken back from the record. Changes the callback makes to key or value
    // do not alter what is played.
    fluid_midi_event_set_channel(aEvent, record.mChannel);
    PlayInputEvent(aEvent);
  }
}

void VxSynthDriver::PlayInputEvent(fluid_midi_event_t* aEvent) {
  // Nobody renders the synthesisers without an audio output: events sent there would only pile up.
  if (!mAudioDriver || !aEvent) {
    return;
  }
  const int channel = fluid_midi_event_get_channel(aEvent);
  // The check comes before SynthFor, which would pass a negative channel on to the preview
  // synthesiser.
  if (channel < 0 || channel >= VX_SYNTH_PREVIEW_CHANNELS) {
    return;
  }
  fluid_synth_handle_midi_event(SynthFor(channel), aEvent);
}

// ---------------------------------------------------------------------------------------------
// Channel instruments

fluid_synth_t* VxSynthDriver::SynthFor(std::int64_t aChannel) const {
  // Channel numbers are not shifted: channel 16 is channel 16 of the preview synthesiser too, and
  // that synthesiser's own channels 0 to 15 stay unused. Out-of-range numbers also land there, so
  // callers check the range or rely on FluidSynth refusing the call.
  return aChannel >= 0 && aChannel < VX_SYNTH_SONG_CHANNELS ? mSongSynth : mPreviewSynth;
}

int VxSynthDriver::CountLoadedSoundfonts(std::int64_t aChannel) const {
  // Kept SoundFonts are included, and one shared by several channels counts once.
  return fluid_synth_sfcount(SynthFor(aChannel));
}

bool VxSynthDriver::IsIdUsed(fluid_synth_t* aSynth, int aSfid) const {
  // The synthesiser is compared as well as the id, because both synthesisers number their
  // SoundFonts independently and the same id can mean different ones.
  return std::any_of(mSoundfontTable.begin(), mSoundfontTable.end(),
                     [&](const VxSoundfontEntry& e) { return e.mSfid == aSfid && SynthFor(e.mChannel) == aSynth; });
}

void VxSynthDriver::UnloadIfUnused(fluid_synth_t* aSynth, int aSfid) {
  // The table must already lack the entry of the channel that gave up the SoundFont, or the id
  // still counts as used. The last argument of the unload, 0, leaves the programs of the other
  // channels as they are.
  if (aSfid >= 0 && !IsIdUsed(aSynth, aSfid)) {
    fluid_synth_sfunload(aSynth, aSfid, 0);
  }
}

int VxSynthDriver::SetChannelInstrument(std::int64_t aChannel, const VxInstrumentRef& aInstrumentRef,
                                        const std::optional<std::vector<std::uint8_t>>& aSoundfontBytes) {
  // An empty optional becomes a null pointer, which stands for no sound data.
  return SetChannelInstrument(aChannel, aInstrumentRef, aSoundfontBytes ? &*aSoundfontBytes : nullptr);
}

int VxSynthDriver::SetChannelInstrument(std::int64_t aChannel, const VxInstrumentRef& aInstrumentRef,
                                        const std::vector<std::uint8_t>* aSoundfontBytes) {
  const std::int64_t c = aChannel;
  const VxInstrumentRef& fresh = aInstrumentRef;
  const std::string tag = "SYNTH_INSTRUMENTS";
  // SoundFont ids belong to one synthesiser: only entries of the channel's own synthesiser share them.
  fluid_synth_t* synth = SynthFor(c);
  // The three flags say which steps the change needs, starting from a full replacement. The cases
  // below switch off steps that sharing makes needless, and reused receives the id of a SoundFont
  // that is already loaded.
  bool select = true;
  bool unload = true;
  bool load = true;
  int reused = -1;

  print_("LOADING INSTRUMENT FOR CHANNEL " + Dec(c), tag);

  auto found = std::find_if(mSoundfontTable.begin(), mSoundfontTable.end(),
                            [&](const VxSoundfontEntry& e) { return e.mChannel == c; });
  const bool hasEntry = found != mSoundfontTable.end();
  auto otherWithFile = [&](const std::string& aFile) -> const VxSoundfontEntry* {
    for (const VxSoundfontEntry& e : mSoundfontTable) {
      // The channel itself is skipped because its own entry is about to change; only another
      // channel's claim on the file matters.
      if (e.mChannel != c && SynthFor(e.mChannel) == synth &&
          e.mInstrument->GetSourceKind() == VX_INSTRUMENT_SOURCE_SOUNDFONT &&
          e.mInstrument->GetDataFilename() == aFile) {
        return &e;
      }
    }
    return nullptr;
  };

  if (hasEntry) {
    const VxInstrumentRef& old = *found->mInstrument;
    const auto oldKind = old.GetSourceKind();
    const auto newKind = fresh.GetSourceKind();
    if (oldKind == VX_INSTRUMENT_SOURCE_PACK && newKind == VX_INSTRUMENT_SOURCE_PACK &&
        old.GetName() == fresh.GetName()) {
      // With all three flags off, the entry stays and the call ends with 0 without looking at
      // aSoundfontBytes.
      select = unload = load = false;
      print_("Internal instrument already set on channel " + Dec(c) + ". Do nothing.", tag);
    } else if (oldKind == VX_INSTRUMENT_SOURCE_SOUNDFONT && newKind == VX_INSTRUMENT_SOURCE_SOUNDFONT &&
               old.GetDataFilename() == fresh.GetDataFilename()) {
      // The file stays loaded under its id. A different bank or preset needs only a new program
      // select and a new entry; with both equal nothing changes.
      unload = load = false;
      print_("New external instrument uses SF file already loaded on channel " + Dec(c) + ". No need to unload.", tag);
      if (old.GetBank() == fresh.GetBank() && old.GetPreset() == fresh.GetPreset()) {
        select = false;
      } else {
        reused = found->mSfid;
      }
    } else if (oldKind == VX_INSTRUMENT_SOURCE_SOUNDFONT) {
      if (const VxSoundfontEntry* other = otherWithFile(old.GetDataFilename())) {
        unload = false;
        print_("Soundfont still in use on channel " + Dec(other->mChannel) + ". No need to unload.", tag);
      }
    } else if (newKind == VX_INSTRUMENT_SOURCE_SOUNDFONT) {
      if (const VxSoundfontEntry* other = otherWithFile(fresh.GetDataFilename())) {
        load = false;
        reused = other->mSfid;
        print_("Soundfont already in use on channel " + Dec(other->mChannel) + ". No need to load.", tag);
      }
    }
  } else if (fresh.GetSourceKind() == VX_INSTRUMENT_SOURCE_SOUNDFONT) {
    if (const VxSoundfontEntry* other = otherWithFile(fresh.GetDataFilename())) {
      load = false;
      reused = other->mSfid;
      print_("Soundfont already in use on channel " + Dec(other->mChannel) + ". No need to load.", tag);
    }
  }

  // The channel gives up its SoundFont and its entry. (Select is cleared only together with unload
  // and load: an unload always comes with a new entry.)
  if (hasEntry && select) {
    // The id is copied first because erase invalidates found. The entry goes before IsIdUsed is
    // asked, so that only other channels count as users.
    const int previous = found->mSfid;
    mSoundfontTable.erase(found);
    if (unload) {
      if (!IsIdUsed(synth, previous)) {
        fluid_synth_sfunload(synth, previous, 0);
      }
      print_("Previous soundfont unloaded in channel " + Dec(c), tag);
    }
    print_("Current entry removed on channel " + Dec(c), tag);
  }

  int id = FLUID_FAILED;
  if (!load) {
    print_("instrument name is '" + fresh.GetName() + "', data reused", tag);
  } else {
    ReportIfFalse(VX_SITE_SYNTH_REUSED_ID, reused < 0);
    if (fresh.GetSourceKind() == VX_INSTRUMENT_SOURCE_PACK) {
      if (aSoundfontBytes) {
        print_("instrument name is '" + fresh.GetName() + "', size is " +
                   Dec(static_cast<std::int64_t>(aSoundfontBytes->size())),
               tag);
        id = VxLoadSoundfontBytes(synth, aSoundfontBytes->data(), aSoundfontBytes->size());
      } else {
        print_("instrument name is '" + fresh.GetName() + "', no sound data", tag);
      }
    } else if (fresh.GetSourceKind() == VX_INSTRUMENT_SOURCE_SOUNDFONT) {
      print_("instrument name is '" + fresh.GetName() + "', size is unknown (external)", tag);
      id = fluid_synth_sfload(synth, fresh.GetDataFilename().c_str(), 0);
    }
    // An instrument that is neither pack nor file also ends here, since id was never set. The
    // channel's old entry is already removed at this point, so after a failed load the channel has
    // none.
    if (id == FLUID_FAILED) {
      ReportError("ERROR: Instrument load failed!", VX_SYNTH_LOAD_FAILED, tag);
      return VX_SYNTH_LOAD_FAILED;
    }
    print_("NEW SF ID is " + Dec(id), tag);
  }
  // When nothing was loaded, id is still negative and the shared id takes its place.
  if (id < 0) {
    id = reused;
  }
  // Without a select the existing entry already describes the channel, so a second one must not be
  // added.
  if (!select) {
    return 0;
  }
  if (id < 0) {
    ReportError("ERROR: Program Select failed!", VX_SYNTH_NO_SOUNDFONT_ID, tag);
    return VX_SYNTH_NO_SOUNDFONT_ID;
  }
  const std::int64_t bank = fresh.GetBank();
  const std::int64_t preset = fresh.GetPreset();
  if (fluid_synth_program_select(synth, FluidChannel(c), id, FluidNumber(bank), FluidNumber(preset)) != FLUID_OK) {
    ReportError("ERROR: Program Select failed!", VX_SYNTH_SELECT_REFUSED, tag);
    // No entry records the SoundFont now: one that no other channel plays goes.
    UnloadIfUnused(synth, id);
    return VX_SYNTH_SELECT_REFUSED;
  }
  print_("Program selection on channel " + Dec(c) + ", Bank " + Dec(bank) + ", Preset " + Dec(preset), "SYNTH");
  // The table holds its own copy, so later changes to the caller's instrument do not reach it. The
  // entry goes to the end, which keeps the table in the order of the latest assignments.
  auto copy = std::make_shared<VxInstrumentRef>();
  copy->Copy(fresh);
  mSoundfontTable.push_back(VxSoundfontEntry{id, c, std::move(copy)});
  print_("New entry created for channel " + Dec(c), tag);
  return 0;
}

// Works in two phases. The first finds or loads each SoundFont and checks its preset, changing
// neither table nor channels, so fail only has to unload what this call loaded. The second selects
// the presets, builds the new table and sorts out the SoundFonts left over.
int VxSynthDriver::HandOverInstruments(const std::vector<VxChannelInstrument>& aChannels,
                                       const VxSoundBytesSource& aBytes) {
  const std::string tag = "SYNTH_INSTRUMENTS";
  struct Placed {
    std::int64_t mChannel;
    fluid_synth_t* mSynth;
    int mSfid;
    const VxInstrumentRef* mInstrument;
  };
  std::vector<Placed> placed;
  std::vector<Placed> loaded;  // SoundFonts this hand-over loaded
  // The SoundFont of the instrument that the table, this hand-over or the kept ones already hold, or -1.
  auto held = [&](fluid_synth_t* aSynth, const VxInstrumentRef& aInstrument) {
    for (const VxSoundfontEntry& e : mSoundfontTable) {
      if (SynthFor(e.mChannel) == aSynth && SameSoundfont(*e.mInstrument, aInstrument)) return e.mSfid;
    }
    for (const Placed& p : loaded) {
      if (p.mSynth == aSynth && SameSoundfont(*p.mInstrument, aInstrument)) return p.mSfid;
    }
    // Kept ids belong to the song synthesiser; for the preview synthesiser the same number could
    // name another SoundFont.
    if (aSynth == mSongSynth) {
      for (const KeptSoundfont& k : mKeptSoundfonts) {
        if (SameSoundfont(*k.mInstrument, aInstrument)) return k.mSfid;
      }
    }
    return -1;
  };
  auto fail = [&](int aCode) {
    for (const Placed& p : loaded) fluid_synth_sfunload(p.mSynth, p.mSfid, 0);
    return aCode;
  };

  // Takes the place of a null instrument. It is declared outside the loop because placed and
  // loaded store pointers to the instruments until the function ends.
  const VxInstrumentRef none;
  for (const VxChannelInstrument& wanted : aChannels) {
    const VxInstrumentRef& instrument = wanted.mInstrument ? *wanted.mInstrument : none;
    fluid_synth_t* synth = SynthFor(wanted.mChannel);
    int id = held(synth, instrument);
    if (id < 0) {
      if (instrument.GetSourceKind() == VX_INSTRUMENT_SOURCE_PACK) {
        std::span<const std::uint8_t> bytes;
        // A missing byte source counts as a failed load; a code from the source itself is returned
        // unchanged.
        const int fetched = aBytes ? aBytes(instrument, bytes) : VX_SYNTH_LOAD_FAILED;
        if (fetched != 0) return fail(fetched);
        // The bytes are used before the next call of aBytes, which may invalidate them.
        id = VxLoadSoundfontBytes(synth, bytes.data(), bytes.size());
      } else if (instrument.GetSourceKind() == VX_INSTRUMENT_SOURCE_SOUNDFONT) {
        id = fluid_synth_sfload(synth, instrument.GetDataFilename().c_str(), 0);
      }
      if (id < 0) {
        ReportError("ERROR: Instrument load failed!", VX_SYNTH_LOAD_FAILED, tag);
        return fail(VX_SYNTH_LOAD_FAILED);
      }
      print_(
          "Channel " + Dec(wanted.mChannel) + ": instrument '" + instrument.GetName() + "' loaded as SF ID " + Dec(id),
          tag);
      // Recorded before the preset check, so that a refused preset also unloads this SoundFont.
      loaded.push_back({wanted.mChannel, synth, id, &instrument});
    }
    if (!CanSelect(synth, wanted.mChannel, id, instrument.GetBank(), instrument.GetPreset())) {
      ReportError("ERROR: Program Select failed!", VX_SYNTH_SELECT_REFUSED, tag);
      return fail(VX_SYNTH_SELECT_REFUSED);
    }
    placed.push_back({wanted.mChannel, synth, id, &instrument});
  }

  // Every instrument is at hand: the channels select them and the new table replaces the old one.
  int result = 0;
  std::vector<VxSoundfontEntry> table;
  table.reserve(placed.size());
  for (const Placed& p : placed) {
    // If channel 3 is listed twice, its first entry is removed here and the second takes over. The
    // first SoundFont, if nothing else plays it, is then found through loaded or the old table and
    // dropped.
    std::erase_if(table, [&](const VxSoundfontEntry& e) { return e.mChannel == p.mChannel; });
    if (fluid_synth_program_select(p.mSynth, FluidChannel(p.mChannel), p.mSfid, FluidNumber(p.mInstrument->GetBank()),
                                   FluidNumber(p.mInstrument->GetPreset())) != FLUID_OK) {
      ReportError("ERROR: Program Select failed!", VX_SYNTH_SELECT_REFUSED, tag);
      // The first phase already checked the preset, and the hand-over can no longer be undone
      // here. The channel gets no entry, the rest carry on, and the first error is returned.
      if (result == 0) result = VX_SYNTH_SELECT_REFUSED;
      continue;
    }
    auto copy = std::make_shared<VxInstrumentRef>();
    copy->Copy(*p.mInstrument);
    table.push_back(VxSoundfontEntry{p.mSfid, p.mChannel, std::move(copy)});
  }
  // Serves as a clock for the kept list: each kept SoundFont is stamped with the number of the
  // hand-over that dropped it.
  ++mHandOverCount;
  // Kept SoundFonts that the song plays again are no longer kept.
  std::set<std::pair<fluid_synth_t*, int>> kept;
  for (const VxSoundfontEntry& e : table) kept.insert({SynthFor(e.mChannel), e.mSfid});
  const auto takenFromKept = static_cast<std::int64_t>(std::erase_if(mKeptSoundfonts, [&](const KeptSoundfont& k) {
    return kept.count({mSongSynth, k.mSfid}) > 0;
  }));
  // SoundFonts that no channel plays any more (each once: entries share ids) are kept when they are
  // pack instruments of the song synthesiser and keeping is on, otherwise unloaded.
  std::set<std::pair<fluid_synth_t*, int>> dropped;
  int unloaded = 0;
  int keptNow = 0;
  auto drop = [&](fluid_synth_t* aSynth, int aSfid, const VxInstrumentRef& aInstrument) {
    // Skips ids that the new table plays and ids already dealt with; the failed insert reveals the
    // latter, for instance when three channels shared one file.
    if (kept.count({aSynth, aSfid}) || !dropped.insert({aSynth, aSfid}).second) return;
    const bool alreadyKept = std::any_of(mKeptSoundfonts.begin(), mKeptSoundfonts.end(), [&](const KeptSoundfont& k) {
      return aSynth == mSongSynth && k.mSfid == aSfid;
    });
    if (alreadyKept) return;
    if (mKeptBytesBound > 0 && aSynth == mSongSynth && aInstrument.GetSourceKind() == VX_INSTRUMENT_SOURCE_PACK) {
      auto copy = std::make_shared<VxInstrumentRef>();
      copy->Copy(aInstrument);
      const std::int64_t size = aInstrument.GetByteSize();
      mKeptSoundfonts.push_back(
          KeptSoundfont{aSfid, std::move(copy), size > 0 ? static_cast<std::uint64_t>(size) : 0, mHandOverCount});
      ++keptNow;
      return;
    }
    fluid_synth_sfunload(aSynth, aSfid, 0);
    ++unloaded;
  };
  // Reads the old table, so mSoundfontTable may be replaced only after this. The second loop
  // catches SoundFonts loaded by this call that ended up without an entry.
  for (const VxSoundfontEntry& e : mSoundfontTable) drop(SynthFor(e.mChannel), e.mSfid, *e.mInstrument);
  for (const Placed& p : loaded) drop(p.mSynth, p.mSfid, *p.mInstrument);
  // Trimming follows the additions, so a SoundFont larger than the whole bound is unloaded right
  // away and appears in the log as both kept and unloaded.
  unloaded += TrimKeptSoundfonts();
  print_("Instruments handed over to " + Dec(static_cast<std::int64_t>(table.size())) +
             " channels: SoundFonts loaded " + Dec(static_cast<std::int64_t>(loaded.size())) + ", unloaded " +
             Dec(unloaded) + ", taken from the kept " + Dec(takenFromKept) + ", kept " + Dec(keptNow),
         tag);
  mSoundfontTable = std::move(table);
  return result;
}

int VxSynthDriver::TrimKeptSoundfonts() {
  std::uint64_t total = 0;
  for (const KeptSoundfont& k : mKeptSoundfonts) total += k.mBytes;
  // Equal ages keep their order: of SoundFonts dropped together, the one listed first goes first.
  std::stable_sort(mKeptSoundfonts.begin(), mKeptSoundfonts.end(),
                   [](const KeptSoundfont& a, const KeptSoundfont& b) { return a.mLastPlayed < b.mLastPlayed; });
  std::size_t gone = 0;
  // With a bound of 100 and sizes 40, 50 and 30, oldest first, the total of 120 is too much; the
  // 40 goes and 80 fits. The separate test for a bound of 0 is needed for entries of size 0, which
  // never push the total above it.
  while (gone < mKeptSoundfonts.size() && (mKeptBytesBound == 0 || total > mKeptBytesBound)) {
    fluid_synth_sfunload(mSongSynth, mKeptSoundfonts[gone].mSfid, 0);
    total -= mKeptSoundfonts[gone].mBytes;
    ++gone;
  }
  mKeptSoundfonts.erase(mKeptSoundfonts.begin(), mKeptSoundfonts.begin() + static_cast<std::ptrdiff_t>(gone));
  return static_cast<int>(gone);
}

void VxSynthDriver::SetKeptSoundfontBytes(std::uint64_t aBytes) {
  mKeptBytesBound = aBytes;
  TrimKeptSoundfonts();
}

std::vector<std::shared_ptr<const VxInstrumentRef>> VxSynthDriver::GetKeptInstruments() const {
  std::vector<const KeptSoundfont*> order;
  order.reserve(mKeptSoundfonts.size());
  // Sorts pointers, so the list itself stays untouched in this const method.
  for (const KeptSoundfont& k : mKeptSoundfonts) order.push_back(&k);
  std::stable_sort(order.begin(), order.end(),
                   [](const KeptSoundfont* a, const KeptSoundfont* b) { return a->mLastPlayed < b->mLastPlayed; });
  std::vector<std::shared_ptr<const VxInstrumentRef>> instruments;
  instruments.reserve(order.size());
  // The caller shares ownership, so the instruments remain valid after their SoundFonts are
  // unloaded.
  for (const KeptSoundfont* k : order) instruments.push_back(k->mInstrument);
  return instruments;
}

int VxSynthDriver::ReselectInstruments() {
  for (const VxSoundfontEntry& e : mSoundfontTable) {
    // Uses the ids stored in the table and loads nothing, so the SoundFonts must still be loaded.
    if (fluid_synth_program_select(SynthFor(e.mChannel), FluidChannel(e.mChannel), e.mSfid,
                                   FluidNumber(e.mInstrument->GetBank()),
                                   FluidNumber(e.mInstrument->GetPreset())) != FLUID_OK) {
      ReportError("ERROR: Program Select failed!", VX_SYNTH_RESELECT_REFUSED, "SYNTH_INSTRUMENTS");
      return VX_SYNTH_RESELECT_REFUSED;
    }
  }
  return 0;
}

void VxSynthDriver::UnloadAllSoundfonts() {
  // Entries of one SoundFont file share an id: each id is unloaded once (a second unload would fail).
  std::set<std::pair<fluid_synth_t*, int>> unloaded;
  for (auto it = mSoundfontTable.rbegin(); it != mSoundfontTable.rend(); ++it) {
    print_("Unloading soundfont " + Dec(it->mSfid), "SYNTH_INSTRUMENTS");
    fluid_synth_t* synth = SynthFor(it->mChannel);
    if (unloaded.insert({synth, it->mSfid}).second) {
      fluid_synth_sfunload(synth, it->mSfid, 0);
    }
  }
  mSoundfontTable.clear();
  // Kept SoundFonts never have a table entry, so none of these ids was unloaded by the loop above.
  for (const KeptSoundfont& k : mKeptSoundfonts) fluid_synth_sfunload(mSongSynth, k.mSfid, 0);
  mKeptSoundfonts.clear();
}
