// Writer side of the phrase packs, shared by the pack builder tools and the tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// One note of a stored phrase: tick from the phrase start (1000 ticks per beat), length in ticks.
struct VxPackNote
{
  uint32_t tick;
  uint32_t length;
  uint8_t pitch;
  uint8_t velocity;
};

// One stored phrase as a builder hands it to the writer. The writer derives the note range, note count,
// density (notes per ten beats) and average note length (tenths of a beat) from the notes itself.
struct VxPackPhrase
{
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
// Returns false with a message in aError on bad arguments (a phrase without notes, a note past 255 pitch/
// velocity limits, more than 255 genres, a count that does not fit its field) or on a write failure.
bool WritePhrasePack(const std::string& aFolder, int aPackNumber, const std::string& aName, int aDay, int aMonth,
                     int aYear, const std::vector<VxPackPhrase>& aPhrases, std::string& aError);
