// Writer side of the phrase packs, shared by the pack builder tools and the tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// One note of a stored phrase: tick from the phrase start (1000 ticks per beat), length in ticks.
struct VxPackNote {
  uint32_t tick;
  uint32_t length;
  uint8_t pitch;
  uint8_t velocity;
};

// One stored phrase as a builder hands it to the writer. The writer derives the note range, note count,
// density (notes per ten beats) and average note length (tenths of a beat) from the notes itself.
struct VxPackPhrase {
  std::vector<uint8_t> genres;      // genre ids the phrase is meant for
  std::vector<uint8_t> soundKinds;  // sound kinds (0..43)
  std::vector<uint8_t> partTypes;   // part types (0..5)
  uint8_t measures = 1;             // length in measures (4 beats each)
  uint16_t tempo = 120;             // beats per minute
  std::vector<VxPackNote> notes;    // sorted by tick on write (stable)
};

// Writes <aFolder>/frag%03d_1.tfd and <aFolder>/frag%03d_1.tfl for pack aPackNumber (1..999).
// aName goes into the 32-byte name field (longer names are refused); aDay/aMonth/aYear is the pack date
// (aYear 2000..2255). Records are written in the given order. Computes the per-genre counts of the header.
// Returns false with a message in aError, writing nothing, on bad arguments (no phrases; a phrase without
// notes, with more than 65535 notes, of 0 measures or with more than 255 codes in a list; a note with pitch
// above 127, velocity outside 1..127 or length 0; more than 65535 phrases of one genre; note data past
// 4 GiB), or on a write failure. Each file is written beside its place and then renamed into it.
bool WritePhrasePack(const std::string& aFolder, int aPackNumber, const std::string& aName, int aDay, int aMonth,
                     int aYear, const std::vector<VxPackPhrase>& aPhrases, std::string& aError);

// ---------------------------------------------------------------------------------------------
// Instrument packs

// One instrument of an instrument pack as a builder hands it to the writer.
struct VxPackInstrument {
  std::string path;                // folders and preset name joined by backslashes
  uint8_t kind = 1;                // 1 melodic, 2 drum, 3 effect
  std::vector<uint8_t> soundFont;  // a whole one-preset SoundFont 2 file, not scrambled
};

// Writes <aFolder>/inst%03d_1.tid and .til: the index in the given order, each sound scrambled in the
// data file (equal sounds of one pack are stored once). Returns false with a message on bad arguments
// (a path longer than 65535 bytes, an empty sound, a data file past 4 GiB) or on a write failure.
bool WriteVoicePack(const std::string& aFolder, int aPackNumber, const std::string& aName, int aDay, int aMonth,
                    int aYear, const std::vector<VxPackInstrument>& aInstruments, std::string& aError);
