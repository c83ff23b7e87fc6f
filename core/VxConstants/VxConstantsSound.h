// Sound kinds, part types, instrument sound types and the General MIDI percussion map.
#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string_view>
#include <utility>

// ---- Sound kinds of library phrases (ids 0..43) ----
inline constexpr int VX_SOUND_ARPEGGIO = 2;  // "Arpeggio"
inline constexpr int VX_SOUND_BASS = 3;      // "Bass"
inline constexpr int VX_SOUND_DRUMS = 9;     // "Drums"

// Name of every sound-kind id 0..43, in id order (id 12 is "HammonOrgan", id 1 the digits "808").
extern const std::array<std::pair<int, std::string_view>, 44> VX_SOUND_KIND_NAMES;
// Name of every part-type id 0..5, in id order.
extern const std::array<std::pair<int, std::string_view>, 6> VX_PART_TYPE_NAMES;

// Name of a sound-kind id; empty for an id outside 0..43.
std::string_view VxSoundKindName(int aSoundKind);
// Name of a part-type id; empty for an id outside 0..5.
std::string_view VxPartTypeName(int aPartType);

// ---- Instrument sound types (entries of the instrument packs, instrument roles of the styles) ----
inline constexpr int VX_TYPE_NONE = 0;      // no type: a search without a type accepts every type
inline constexpr int VX_TYPE_MELODIC = 1;   // a melodic instrument (also bass)
inline constexpr int VX_TYPE_DRUM_KIT = 2;  // a drum kit
inline constexpr int VX_TYPE_EFFECT = 3;    // an effect sound

// ---- General MIDI percussion map ----
// Search criteria of the instrument packs for one percussion key: "type" is always
// [VX_TYPE_DRUM_KIT]; "path" holds the folder patterns (folder path, backslash, "+") and then the
// exclusions ("-", folder path, backslash, preset name), in order. A single backslash separates the
// parts of an instrument path inside the packs.
struct VxPercussionCriteria {
  int mKey;
  std::array<std::string_view, 5> mPaths;
  std::size_t mPathCount;
  std::span<const std::string_view> Paths() const { return {mPaths.data(), mPathCount}; }
};

inline constexpr int VX_PERCUSSION_KEY_FIRST = 35;  // lowest key of the map
inline constexpr int VX_PERCUSSION_KEY_LAST = 81;   // highest key of the map
// The "type" list of every criteria map of the percussion map.
inline constexpr std::array<int, 1> VX_PERCUSSION_TYPES{VX_TYPE_DRUM_KIT};
// The criteria of every key 35..81, in key order.
extern const std::array<VxPercussionCriteria, 47> VX_PERCUSSION_MAP;
// The criteria of one key; nullptr for a key outside 35..81.
const VxPercussionCriteria* VxPercussionCriteriaFor(int aKey);
// Fallback pattern when a key's criteria find nothing: every instrument below Percussion, Unpitched.
inline constexpr std::string_view VX_PERCUSSION_FALLBACK_PATH = "Percussion\\Unpitched\\*";

// Preset of the folder "Open Hi-Hat" that key 46 excludes last (a band's name followed by " Open Hi-Hat");
// the instrument packs hold a preset of this name.
inline constexpr std::string_view VX_PERCUSSION_KEY46_BAND_PRESET = "Corvane Open Hi-Hat";
// The twentieth path of the Classical style's percussion role, an electric bass drum preset that the
// instrument packs hold under this path.
inline constexpr std::string_view VX_CLASSICAL_EXTRA_BASS_DRUM_PATH =
    "Percussion\\Unpitched\\Electric Bass Drum\\Studio Electric Bass Drum";
