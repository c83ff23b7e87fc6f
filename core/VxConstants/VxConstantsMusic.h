// Musical codes: timing units, piano range, composer bounds, variation kinds, song origins and rights,
// section, track and phrase codes, instrument sources and event kinds.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <utility>

// ---- Timing units (always 4/4) ----
inline constexpr int VX_RESOLUTION = 1000;         // ticks per beat (quarter note)
inline constexpr int VX_TICKS_PER_MEASURE = 4000;  // ticks per measure

// Piano keyboard range, inclusive (A0..C8).
inline constexpr int VX_PIANO_KEY_LOWEST = 21;
inline constexpr int VX_PIANO_KEY_HIGHEST = 108;

// Composer bounds.
inline constexpr int VX_PEAK_VELOCITY_MIN_DEFAULT = 60;   // default lower bound of the combined velocity
inline constexpr int VX_PEAK_VELOCITY_MAX_DEFAULT = 210;  // default upper bound of the combined velocity
inline constexpr int VX_SOURCE_PAIR_TRIES = 5;            // attempts to find a compatible pick for a track

// ---- Variation kinds (key "Type" of a passage's parameter map) ----
inline constexpr int VX_VARIATION_AS_ORIGINAL = 0;    // as original
inline constexpr int VX_VARIATION_OCTAVE_CHANGE = 1;  // octave change ("Octaves")
inline constexpr int VX_VARIATION_RANDOM_OFFSET = 2;  // random offset ("MaxDelta", "Seed")
inline constexpr int VX_VARIATION_DOUBLE_VOICE = 3;   // double voice ("Offset")
inline constexpr int VX_VARIATION_TRIPLE_VOICE = 4;   // triple voice ("Offset1", "Offset2")
inline constexpr int VX_VARIATION_VELOCITY_RAMP = 5;  // velocity ramp ("StartVel", "EndVel")

// Display names of the variation kinds, in kind order.
inline constexpr std::array<std::pair<int, std::string_view>, 6> VX_VARIATION_KIND_NAMES{{
    {0, "As Original"},
    {1, "Octave Change"},
    {2, "Random Offset"},
    {3, "Double Voice"},
    {4, "Triple Voice"},
    {5, "Velocity Ramp"},
}};

// Key of the variation kind in a passage's parameter map; a new passage holds exactly {"Type": 0}.
inline constexpr std::string_view VX_VARIATION_TYPE_KEY = "Type";
// A new "Seed" is a whole number drawn from [0, VX_VARIATION_SEED_LIMIT).
inline constexpr std::int64_t VX_VARIATION_SEED_LIMIT = 999999999999;

// One parameter of a variation kind as the phrase editor offers it: its key in the parameter map, the
// name it shows the validator, the default put into a new map, and the validator flags and bounds that
// an edited text must pass (flags as VX_SERVER_*; bounds only with the range flag 16).
struct VxVariationParam {
  int mKind;
  std::string_view mKey;
  std::string_view mLabel;
  std::int64_t mDefault;  // unused for "Seed", whose default is drawn
  bool mDrawnDefault;
  int mFlags;
  int mLow;
  int mHigh;
};

// The parameters of every kind, in the order the editor tests them.
inline constexpr std::array<VxVariationParam, 8> VX_VARIATION_PARAMS{{
    {1, "Octaves", "Octaves", 1, false, 2 + 8, 0, 0},
    {2, "MaxDelta", "Max Delta", 6, false, 4 + 8, 0, 0},
    {2, "Seed", "RNG Seed", 0, true, 4, 0, 0},
    {3, "Offset", "Offset", 5, false, 2 + 8, 0, 0},
    {4, "Offset1", "Offset 1", 5, false, 2 + 8, 0, 0},
    {4, "Offset2", "Offset 2", 5, false, 2 + 8, 0, 0},
    {5, "StartVel", "Starting Velocity", 20, false, 2 + 16, 0, 127},
    {5, "EndVel", "Ending Velocity", 127, false, 2 + 16, 0, 127},
}};

// ---- Song origins (saved with the song) ----
inline constexpr int VX_SONG_ORIGIN_REGULAR = 0;       // a regular song, "regular"
inline constexpr int VX_SONG_ORIGIN_CATALOGUE = 1;     // composed from a catalogue entry, "Tuvora"
inline constexpr int VX_SONG_ORIGIN_CUSTOM = 2;        // a custom song, "custom"
inline constexpr int VX_SONG_ORIGIN_USER_DEFINED = 3;  // a user-defined song, "user-defined"
inline constexpr int VX_SONG_ORIGIN_PRIVATE = 4;       // a private song, "private"

// Origin text of an origin value; "regular" for a value outside the table.
std::string_view VxSongOriginText(int aOrigin);

// Usage-rights labels (saved with the song).
inline constexpr int VX_RIGHTS_NONE = 0;         // no label
inline constexpr int VX_RIGHTS_CC_BY = 1;        // "CC BY 4.0"
inline constexpr int VX_RIGHTS_COPYRIGHTED = 2;  // "Copyrighted"

// Label text of a usage-rights value; empty for 0 and any value outside the table.
std::string_view VxUsageRightsLabel(int aRights);

// Song check status after an album load (never saved).
inline constexpr int VX_SONG_CHECK_OK = 0;                       // nothing missing
inline constexpr int VX_SONG_CHECK_PACK_INSTRUMENT_MISSING = 1;  // a pack instrument (".til") is not installed
inline constexpr int VX_SONG_CHECK_SOUNDFONT_MISSING = 3;        // a SoundFont file of the song does not exist

// Icon name of a check status: "status_warning.png" for 1 and 3, "status_ok.png" otherwise.
std::string_view VxCheckStatusIcon(int aStatus);

// ---- Section kinds (type code of a part model) ----
inline constexpr int VX_SECTION_INTRO = 10;          // "Intro"
inline constexpr int VX_SECTION_INTRO_BUILDUP = 20;  // "Intro Buildup"
inline constexpr int VX_SECTION_VERSE = 30;          // "Verse"
inline constexpr int VX_SECTION_CHORUS = 40;         // "Chorus"
inline constexpr int VX_SECTION_BRIDGE = 50;         // "Bridge", "Breakdown", "Solo"
inline constexpr int VX_SECTION_OUTRO = 60;          // "Outro"

// Fill state of a placement.
inline constexpr int VX_FILL_PLAIN = 0;   // a plain placement
inline constexpr int VX_FILL_FIRST = 1;   // first placement of a passage repeated to fill its part
inline constexpr int VX_FILL_REPEAT = 2;  // a repetition added to fill the part

// Track kinds.
inline constexpr int VX_TRACK_KIND_NONE = 0;        // no kind (initial value)
inline constexpr int VX_TRACK_KIND_MELODIC = 1;     // melodic track
inline constexpr int VX_TRACK_KIND_BASS = 2;        // bass track
inline constexpr int VX_TRACK_KIND_PERCUSSION = 3;  // percussion track
inline constexpr int VX_TRACK_KIND_EFFECT = 4;      // effect track

// Phrase origins (saved with the phrase).
inline constexpr int VX_PHRASE_ORIGIN_PACK = 0;         // notes read from a phrase pack
inline constexpr int VX_PHRASE_ORIGIN_SERVER = 1;       // notes supplied by the server's composition services
inline constexpr int VX_PHRASE_ORIGIN_MIDI_IMPORT = 2;  // notes imported from a MIDI file
inline constexpr int VX_PHRASE_ORIGIN_RECORDED = 3;     // notes recorded from MIDI input

// Instrument sources of an instrument reference.
inline constexpr int VX_INSTRUMENT_SOURCE_NONE = 0;       // nothing chosen; also a plain folder node of the chooser
inline constexpr int VX_INSTRUMENT_SOURCE_PACK = 1;       // an instrument of the installed instrument packs
inline constexpr int VX_INSTRUMENT_SOURCE_SOUNDFONT = 2;  // a preset of one of the user's SoundFont files

// Mode field of the composer's phrase records.
inline constexpr int VX_PHRASE_RECORD_NO_LOCATION = 0;    // no valid location of the note data
inline constexpr int VX_PHRASE_RECORD_PACK_LOCATION = 2;  // carries a valid location in a phrase pack

inline constexpr double VX_MIDI_PLAYER_GAIN = 1.0;  // gain of every new MIDI player

// ---- Event kinds ----
inline constexpr int VX_EVENT_PLAIN = 0;      // a plain event without note data (never created)
inline constexpr int VX_EVENT_NOTE = 1;       // a note
inline constexpr int VX_RECORD_NONE = 0;      // no record kind (never created)
inline constexpr int VX_RECORD_NOTE_ON = 1;   // note-on record made for rendering
inline constexpr int VX_RECORD_NOTE_OFF = 2;  // note-off record made for rendering
