// The instruments of the instrument packs: for each, its path in the packs, its kind and where its
// sound comes from in a General MIDI SoundFont; and the building of the 43 packs from such a SoundFont.
#pragma once

#include <string>
#include <vector>

#include "VxSf2File.h"

struct VxInstrumentSource {
  enum Kind {
    kProgram,  // a melodic preset: bank mBank (bank 0 when the SoundFont lacks it), program mProgram
    kLayer,    // two melodic presets of bank 0 played together: mProgram and mProgram2
    kDrumKey,  // one key of a drum kit (bank 128, program mProgram), playable at every key
    kKit,      // a whole drum kit (bank 128, program mProgram)
  };
  Kind mKind = kProgram;
  int mBank = 0;
  int mProgram = 0;
  int mProgram2 = 0;
  int mKey = 0;
};

struct VxInstrumentDef {
  std::string mPath;  // backslash-separated
  int mKind;          // 1 melodic, 2 drum, 3 effect
  VxInstrumentSource mSource;
};

// Every instrument of the packs, in path order.
std::vector<VxInstrumentDef> InstrumentTable();

// Number of instrument packs and the first pack number.
inline constexpr int VX_INSTRUMENT_PACK_COUNT = 43;

// The pack number (1..43) of each instrument of the table, in table order: the sorted table cut into 43
// runs of nearly equal length.
std::vector<int> InstrumentPackNumbers(std::size_t aInstrumentCount);

// Builds the sound of one instrument from the SoundFont (with its sample data) as one-preset SoundFont
// bytes. False with a message when the SoundFont lacks what the instrument needs.
bool BuildInstrumentSound(const VxSf2Data& aSrc, const VxInstrumentDef& aDef, std::vector<uint8_t>& aBytes,
                          std::string& aError);

// Builds all 43 instrument packs into aOutFolder from the SoundFont at aSf2Path.
bool BuildInstrumentPacks(const std::string& aSf2Path, const std::string& aOutFolder, std::string& aError);
