// Renders notes of a SoundFont held in memory with FluidSynth (tests only).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Loads the SoundFont bytes into a synthesiser without audio driver, plays aKey with velocity 100 on
// channel 0 with bank 0, preset 0 for aSeconds and returns the peak absolute sample value of the
// rendered stereo signal; -1 when FluidSynth does not load the bytes or has no such preset.
double RenderPeak(const std::vector<uint8_t>& aSoundFont, int aKey = 60, double aSeconds = 0.5);
