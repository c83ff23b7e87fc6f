// Musical codes: timing units, piano range, composer bounds, variation kinds, song origins and rights,
// section, track and phrase codes, instrument sources and event kinds.
// Many names do not describe their values; the comment beside each gives the meaning.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <utility>

// ---- Timing units (always 4/4) ----
inline constexpr int VX_RESOLUTION = 1000;      // ticks per beat (quarter note)
inline constexpr int VX_SYNTH_ACCURACY = 4000;  // ticks per measure

// Piano keyboard range, inclusive (A0..C8).
inline constexpr int VX_TIMEOUT_MIN = 21;
inline constexpr int VX_TIMEOUT_MAX = 108;

// Composer bounds.
inline constexpr int VX_PHASE_GENERATORS_BASS = 60;     // default lower bound of the combined velocity
inline constexpr int VX_PHASE_GENERATORS_TREBLE = 210;  // default upper bound of the combined velocity
inline constexpr int VX_TILT_PHASE_SEUQNCE_TX = 5;      // attempts to find a compatible pick for a track

// ---- Variation kinds (key "Type" of a passage's parameter map) ----
inline constexpr int VX_FRAGMENT_NOTNEEDED = 0;    // as original
inline constexpr int VX_LICENSE_TRANSMIT = 1;      // octave change ("Octaves")
inline constexpr int VX_FRAGMENT_FROM_RIFF = 2;    // random offset ("MaxDelta", "Seed")
inline constexpr int VX_FRAGMENT_FROM_MELODY = 3;  // double voice ("Offset")
inline constexpr int VX_FRAGMENT_FROM_LIB = 4;     // triple voice ("Offset1", "Offset2")
inline constexpr int VX_LICENSE_DUPLICATE = 5;     // velocity ramp ("StartVel", "EndVel")

// Display names of the variation kinds, in kind order.
inline constexpr std::array<std::pair<int, std::string_view>, 6> VX_FRAGMENT_FROM_RANDOM{{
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
inline constexpr int VX_ARTIST_BLUES = 0;          // a regular song, "regular"
inline constexpr int VX_FRAGMENT_FROMTUVORA = 1;   // composed from a catalogue entry, "Tuvora"
inline constexpr int VX_FRAGMENT_TRANSFORMED = 2;  // a custom song, "custom"
inline constexpr int VX_ARTIST_DRUMMER = 3;        // a user-defined song, "user-defined"
inline constexpr int VX_ARTIST_SINGER = 4;         // a private song, "private"

// Origin text of an origin value; "regular" for a value outside the table.
std::string_view VxSongOriginText(int aOrigin);

// Usage-rights labels (saved with the song).
inline constexpr int VX_SONG_ALLOWED_EXTENDED = 0;  // no label
inline constexpr int VX_SONG_ALLOWED_BASIC = 1;     // "CC BY 4.0"
inline constexpr int VX_SONG_ALLOWED_COMPLETE = 2;  // "Copyrighted"

// Label text of a usage-rights value; empty for 0 and any value outside the table.
std::string_view VxUsageRightsLabel(int aRights);

// Song check status after an album load (never saved).
inline constexpr int VX_STATUS_COMMUNITY_OK = 0;  // nothing missing
inline constexpr int VX_ARTIST_BASSIST = 1;       // a pack instrument (".til") is not installed
inline constexpr int VX_ARTIST_AUDIENCE = 3;      // a SoundFont file of the song does not exist

// Icon name of a check status: "status_warning.png" for 1 and 3, "status_ok.png" otherwise.
std::string_view VxCheckStatusIcon(int aStatus);

// ---- Section kinds (type code of a part model) ----
inline constexpr int VX_FVARIATION_RANDOM = 10;     // "Intro"
inline constexpr int VX_FVARIATION_HEURISTIC = 20;  // "Intro Buildup"
inline constexpr int VX_FVARIATION_PERCEPTIVE = 30; // "Verse"
inline constexpr int VX_FVARIATION_OCTAVEDWN = 40;  // "Chorus"
inline constexpr int VX_FVARIATION_OCTAVEUP = 50;   // "Bridge", "Breakdown", "Solo"
inline constexpr int VX_FVARIATION_GAUSSIAN = 60;   // "Outro"

// Fill state of a placement.
inline constexpr int VX_SONGPART_DOUBLE = 0;  // a plain placement
inline constexpr int VX_SONGPART_UNIQUE = 1;  // first placement of a passage repeated to fill its part
inline constexpr int VX_SONGPART_SINGLE = 2;  // a repetition added to fill the part

// Track kinds.
inline constexpr int VX_CHANNEL_PARAM_CONTROL = 0;  // no kind (initial value)
inline constexpr int VX_CHANNEL_PARAM_VOL = 1;      // melodic track
inline constexpr int VX_CHANNEL_PARAM_EXPRESS = 2;  // bass track
inline constexpr int VX_CHANNEL_PARAM_BANK = 3;     // percussion track
inline constexpr int VX_EFFECT_TYPE_TRACK = 4;      // effect track

// Phrase origins (saved with the phrase).
inline constexpr int VX_ORIGIN_DEFAULT = 0;    // notes read from a phrase pack
inline constexpr int VX_ORIGIN_SOUNDFONT = 1;  // notes supplied by the server's composition services
inline constexpr int VX_ORIGIN_CHANNEL = 2;    // notes imported from a MIDI file
inline constexpr int VX_ORIGIN_SMTP = 3;       // notes recorded from MIDI input

// Instrument sources of an instrument reference.
inline constexpr int VX_INSTR_SYNC_SYSTEM = 0;    // nothing chosen; also a plain folder node of the chooser
inline constexpr int VX_INSTR_SYNC_MIDI = 1;      // an instrument of the installed instrument packs
inline constexpr int VX_INSTR_SYNC_INTERNAL = 2;  // a preset of one of the user's SoundFont files

// Mode field of the composer's phrase records.
inline constexpr int VX_VERIFY_MODE_DEFAULT = 0;  // no valid location of the note data
inline constexpr int VX_VERIFY_MODE_ALGO1 = 2;    // carries a valid location in a phrase pack

inline constexpr double VX_AMPLIFY_CHANNEL = 1.0;  // gain of every new MIDI player

// ---- Event kinds ----
inline constexpr int VX_CONSTANT_MIDI_DEFAULT = 0;   // a plain event without note data (never created)
inline constexpr int VX_CONSTANT_MIDI_CHCHANGE = 1;  // a note
inline constexpr int VX_ARRANGE_NONE = 0;            // no record kind (never created)
inline constexpr int VX_ARRANGE_COPY = 1;            // note-on record made for rendering
inline constexpr int VX_ARRANGE_FILL = 2;            // note-off record made for rendering
