// The thin layer between the synthesiser driver and FluidSynth: what FluidSynth does not offer as
// such (SoundFonts loaded from bytes, named reverb settings, the audio file type of a file name) and
// the routing of FluidSynth's own log messages into the system log.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include <fluidsynth.h>

// Base gain of a synthesiser (FluidSynth's own default); a player gain factor multiplies it.
inline constexpr double VX_SYNTH_BASE_GAIN = 0.2;
// Largest gain FluidSynth accepts.
inline constexpr double VX_SYNTH_MAX_GAIN = 10.0;

// Routes FluidSynth's panic, error and warning messages to the "SYNTH" channel and drops its
// information and debug messages. Runs once per process; later calls do nothing.
void VxRouteFluidLog();

// Adds the loader that reads SoundFonts from memory (and, for every other name, from files as FluidSynth
// does) in front of the synthesiser's loaders. aSettings must be the synthesiser's settings.
void VxAddMemoryLoader(fluid_synth_t* aSynth, fluid_settings_t* aSettings);

// Loads a SoundFont 2 file held in memory into a synthesiser that has the memory loader (presets are
// not reset), on the calling thread alone. The bytes are read only during the call. Returns the new
// SoundFont id or FLUID_FAILED.
int VxLoadSoundfontBytes(fluid_synth_t* aSynth, const std::uint8_t* aData, std::size_t aSize);

// One named reverb setting: room size, damping, width and level as FluidSynth takes them.
struct VxReverbPreset {
  std::string_view mName;
  double mRoomSize;
  double mDamping;
  double mWidth;
  double mLevel;
};

// The reverb setting of that name, or nullptr. Names are "Preset 1" to "Preset 4"; the player uses
// "Preset 3".
const VxReverbPreset* VxFindReverbPreset(std::string_view aName);

// Turns the reverb on with the named setting; false (nothing changed) for an unknown name.
bool VxApplyReverbPreset(fluid_synth_t* aSynth, std::string_view aName);

// The audio file type of FluidSynth's file renderer ("audio.file.type") for a file name, from its
// extension (ASCII letter case ignored, whatever the locale): the renderer's own type names plus the usual other extensions
// ("aif", "aifc", "ogg", "snd", "ircam"). aKnown is false for a missing or unknown extension, which
// gives "wav".
std::string VxAudioFileType(const std::string& aPath, bool& aKnown);
