// Building the one-preset SoundFonts of the instrument packs from a General MIDI SoundFont: every
// result holds one preset at bank 0, preset 0 and only the instruments and samples that it uses.
#pragma once

#include <string>
#include <vector>

#include "VxSf2File.h"

// Index of the preset with that bank and program in aSrc, or -1.
int FindSf2Preset(const VxSf2Data& aSrc, int aBank, int aProgram);

// One preset named aName that layers the zones of the given source presets.
bool BuildSinglePresetSf2(const VxSf2Data& aSrc, const std::vector<int>& aPresets, const std::string& aName,
                          VxSf2Data& aOut, std::string& aError);

// One preset named aName that plays, at every key, the sound of key aKey of the drum kit preset aKit,
// pitched so that key 60 sounds exactly as aKey sounds in the kit.
bool BuildDrumKeySf2(const VxSf2Data& aSrc, int aKit, int aKey, const std::string& aName, VxSf2Data& aOut,
                     std::string& aError);
