// Tables of sound kinds, part types and the General MIDI percussion map.
#include "VxConstantsSound.h"

// Holds three constant tables and the lookups that turn an id or a percussion key into its record.
// Each lookup checks its argument against the table's range, then reads by position, so no search
// takes place. The number stored in a record is not consulted on that path, which means the
// position of a row, not its number, decides what a caller receives. Rows must therefore stay in
// ascending order without gaps. Nothing here changes at run time, and constinit makes the tables
// ready before any dynamic initialisation that might use them.
constinit const std::array<std::pair<int, std::string_view>, 44> VX_SOUND_KIND_NAMES{{
    {0, "None"},         {1, "808"},      {2, "Arpeggio"},   {3, "Bass"},      {4, "Bell"},      {5, "Brass"},
    {6, "Chime"},        {7, "Chord"},    {8, "Clap"},       {9, "Drums"},     {10, "Flute"},    {11, "Guitar"},
    {12, "HammonOrgan"}, {13, "HiHat"},   {14, "Kick"},      {15, "Lead"},     {16, "Melody"},   {17, "Pad"},
    {18, "Piano"},       {19, "Pluck"},   {20, "Rhythm"},    {21, "Sitar"},    {22, "Snare"},    {23, "Strings"},
    {24, "Synth"},       {25, "Whistle"}, {26, "Bongo"},     {27, "Cymbal"},   {28, "Triangle"}, {29, "Timbale"},
    {30, "Tambourine"},  {31, "Surdo"},   {32, "Repinique"}, {33, "Pandeiro"}, {34, "Shaker"},   {35, "Conga"},
    {36, "Clave"},       {37, "Cajon"},   {38, "Agogo"},     {39, "Cowbell"},  {40, "Guiro"},    {41, "Shekere"},
    {42, "Maracas"},     {43, "Tom"},
}};

// Row n must hold id n here as well: a row inserted in the middle would shift the name of every
// later id, even though the numbers written in the rows still looked right.
constinit const std::array<std::pair<int, std::string_view>, 6> VX_PART_TYPE_NAMES{{
    {0, "None"},
    {1, "Bridge"},
    {2, "Chorus"},
    {3, "Drop"},
    {4, "Intro"},
    {5, "Verse"},
}};

// The last number of a row must equal the count of patterns written before it, because Paths()
// exposes just that many of the five slots. Too small a count silently drops the last patterns;
// too large a one hands out empty views. Key 46 fills all five slots, so a sixth pattern needs a
// larger array in VxPercussionCriteria. Keys may share patterns: 49 and 57 have identical
// criteria, as do 51 and 59.
constinit const std::array<VxPercussionCriteria, 47> VX_PERCUSSION_MAP{{
    {35, {"Percussion\\Unpitched\\Acoustic Bass Drum\\+", "Percussion\\Unpitched\\Bass Drum\\+"}, 2},
    {36, {"Percussion\\Unpitched\\Electric Bass Drum\\+"}, 1},
    {37, {"Percussion\\Unpitched\\Drum Stick\\+", "Percussion\\Unpitched\\Side Stick\\+"}, 2},
    {38, {"Percussion\\Unpitched\\Acoustic Snare\\+", "Percussion\\Unpitched\\Brush Snare\\+"}, 2},
    {39, {"Percussion\\Unpitched\\Hand Clap\\+"}, 1},
    {40, {"Percussion\\Unpitched\\Electric Snare\\+", "Percussion\\Unpitched\\Snare\\+"}, 2},
    {41,
     {"Percussion\\Unpitched\\Low Floor Tom\\+", "Percussion\\Unpitched\\Acoustic Tom\\+",
      "Percussion\\Unpitched\\Tom\\+"},
     3},
    {42, {"Percussion\\Unpitched\\Closed Hi-Hat\\+"}, 1},
    {43,
     {"Percussion\\Unpitched\\High Floor Tom\\+", "Percussion\\Unpitched\\Acoustic Tom\\+",
      "Percussion\\Unpitched\\Tom\\+"},
     3},
    {44, {"Percussion\\Unpitched\\Pedal Hi-Hat\\+", "-Percussion\\Unpitched\\Pedal Hi-Hat\\FM Pedal Hi-Hat"}, 2},
    {45,
     {"Percussion\\Unpitched\\Low Tom\\+", "Percussion\\Unpitched\\Acoustic Tom\\+", "Percussion\\Unpitched\\Tom\\+"},
     3},
    {46,
     {"Percussion\\Unpitched\\Open Hi-Hat\\+", "-Percussion\\Unpitched\\Open Hi-Hat\\FM Open Hi-Hat",
      "-Percussion\\Unpitched\\Open Hi-Hat\\FM Open Hi-Hat 2", "-Percussion\\Unpitched\\Open Hi-Hat\\FM Open Hi-Hat 3",
      "-Percussion\\Unpitched\\Open Hi-Hat\\Corvane Open Hi-Hat"},
     5},
    {47,
     {"Percussion\\Unpitched\\Low-Mid Tom\\+", "Percussion\\Unpitched\\Acoustic Tom\\+",
      "Percussion\\Unpitched\\Tom\\+"},
     3},
    {48,
     {"Percussion\\Unpitched\\Hi-Mid Tom\\+", "Percussion\\Unpitched\\Acoustic Tom\\+",
      "Percussion\\Unpitched\\Tom\\+"},
     3},
    {49, {"Percussion\\Unpitched\\Crash Cymbal\\+"}, 1},
    {50,
     {"Percussion\\Unpitched\\High Tom\\+", "Percussion\\Unpitched\\Acoustic Tom\\+", "Percussion\\Unpitched\\Tom\\+"},
     3},
    {51, {"Percussion\\Unpitched\\Ride Cymbal\\+"}, 1},
    {52, {"Percussion\\Unpitched\\Chinese Cymbal\\+"}, 1},
    {53, {"Percussion\\Unpitched\\Ride Bell\\+"}, 1},
    {54, {"Percussion\\Unpitched\\Tambourine\\+"}, 1},
    {55, {"Percussion\\Unpitched\\Splash Cymbal\\+", "Percussion\\Unpitched\\Crash Cymbal\\+"}, 2},
    {56, {"Percussion\\Unpitched\\Cowbell\\+"}, 1},
    {57, {"Percussion\\Unpitched\\Crash Cymbal\\+"}, 1},
    {58, {"Percussion\\Unpitched\\Vibraslap\\+"}, 1},
    {59, {"Percussion\\Unpitched\\Ride Cymbal\\+"}, 1},
    {60, {"Percussion\\Unpitched\\High Bongo\\+"}, 1},
    {61, {"Percussion\\Unpitched\\Low Bongo\\+"}, 1},
    {62, {"Percussion\\Unpitched\\Mute High Conga\\+"}, 1},
    {63, {"Percussion\\Unpitched\\Open High Conga\\+"}, 1},
    {64, {"Percussion\\Unpitched\\Low Conga\\+"}, 1},
    {65, {"Percussion\\Unpitched\\High Timbale\\+"}, 1},
    {66, {"Percussion\\Unpitched\\Low Timbale\\+"}, 1},
    {67, {"Percussion\\Unpitched\\High Agogo\\+", "Percussion\\Unpitched\\Agogo\\+"}, 2},
    {68, {"Percussion\\Unpitched\\Low Agogo\\+", "Percussion\\Unpitched\\Agogo\\+"}, 2},
    {69, {"Percussion\\Unpitched\\Cabasa\\+"}, 1},
    {70, {"Percussion\\Unpitched\\Maracas\\+"}, 1},
    {71, {"Percussion\\Unpitched\\Short Whistle\\+"}, 1},
    {72, {"Percussion\\Unpitched\\Long Whistle\\+"}, 1},
    {73, {"Percussion\\Unpitched\\Short Guiro\\+"}, 1},
    {74, {"Percussion\\Unpitched\\Long Guiro\\+"}, 1},
    {75, {"Percussion\\Unpitched\\Claves\\+"}, 1},
    {76, {"Percussion\\Unpitched\\High Woodblock\\+", "Percussion\\Unpitched\\Wood Block\\+"}, 2},
    {77, {"Percussion\\Unpitched\\Low Woodblock\\+", "Percussion\\Unpitched\\Wood Block\\+"}, 2},
    {78, {"Percussion\\Unpitched\\Mute Cuica\\+"}, 1},
    {79, {"Percussion\\Unpitched\\Open Cuica\\+"}, 1},
    {80, {"Percussion\\Unpitched\\Mute Triangle\\+", "Percussion\\Unpitched\\Triangle\\+"}, 2},
    {81, {"Percussion\\Unpitched\\Open Triangle\\+", "Percussion\\Unpitched\\Triangle\\+"}, 2},
}};

std::string_view VxSoundKindName(int aSoundKind) {
  // The lower bound is tested on the signed value; a negative id cast to std::size_t would become
  // a huge index, and operator[] is not required to check it.
  if (aSoundKind < 0 || aSoundKind >= static_cast<int>(VX_SOUND_KIND_NAMES.size())) {
    // An unknown id gives a view of length zero whose data() is null, whereas id 0 gives the text
    // "None", so callers can tell the two apart.
    return {};
  }
  // The view refers to a string literal and stays valid for the whole run. For example, id 12
  // reads the thirteenth row, "HammonOrgan".
  return VX_SOUND_KIND_NAMES[static_cast<std::size_t>(aSoundKind)].second;
}

std::string_view VxPartTypeName(int aPartType) {
  // The limit comes from the table's size, so it follows an added row: with six rows, 5 passes and
  // gives "Verse", while 6 is refused.
  if (aPartType < 0 || aPartType >= static_cast<int>(VX_PART_TYPE_NAMES.size())) {
    return {};
  }
  return VX_PART_TYPE_NAMES[static_cast<std::size_t>(aPartType)].second;
}

// The result points into the constant table, so the caller neither frees it nor has to copy it,
// but must test it for null before calling Paths().
const VxPercussionCriteria* VxPercussionCriteriaFor(int aKey) {
  if (aKey < VX_PERCUSSION_KEY_FIRST || aKey > VX_PERCUSSION_KEY_LAST) {
    return nullptr;
  }
  // Subtracting the first key turns the key into a row index: 46 - 35 = 11, the twelfth row, and
  // 81 - 35 = 46, the last of the 47. A change to either key limit needs matching rows in the
  // table.
  return &VX_PERCUSSION_MAP[static_cast<std::size_t>(aKey - VX_PERCUSSION_KEY_FIRST)];
}
