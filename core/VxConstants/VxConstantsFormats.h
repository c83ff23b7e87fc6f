// Fixed values of the system's own file formats and protocols that writers and readers (and the
// reference server) must share. Changing any of them makes existing files or peers incompatible;
// docs/formats.md lists them.
#pragma once

#include <cstdint>

// Mask byte of the album file and the song blob: XOR-ed into the first 20 (album) or 30 (blob) bytes
// of the compressed data and into the blob's padding-length byte. One XOR masks, a second unmasks.
inline constexpr std::uint8_t VX_BLOB_MASK_BYTE = 0xA7;

// Position weight of the note checksum of a song description: the note at position k (from 0) adds
// k times this weight. The server's composition services apply the same weight.
inline constexpr std::int64_t VX_NOTE_CHECKSUM_WEIGHT = 131;

// Running-key byte scramble: each byte is XOR-ed with the key; then the key grows by the step and,
// when it has passed the limit, is lowered by the wrap amount. The key stays within 0..255.
// User settings file "settings.bin" (data folder).
inline constexpr int VX_SETTINGS_SCRAMBLE_START = 90;
inline constexpr int VX_SETTINGS_SCRAMBLE_STEP = 37;
inline constexpr int VX_SETTINGS_SCRAMBLE_LIMIT = 200;
inline constexpr int VX_SETTINGS_SCRAMBLE_WRAP = 181;
// Packed GUI layout rules "settings.bin" (program folder).
inline constexpr int VX_LAYOUT_SCRAMBLE_START = 17;
inline constexpr int VX_LAYOUT_SCRAMBLE_STEP = 29;
inline constexpr int VX_LAYOUT_SCRAMBLE_LIMIT = 223;
inline constexpr int VX_LAYOUT_SCRAMBLE_WRAP = 211;

// The key never leaves one byte and never exceeds the limit between two bytes.
static_assert(VX_SETTINGS_SCRAMBLE_START <= VX_SETTINGS_SCRAMBLE_LIMIT &&
              VX_SETTINGS_SCRAMBLE_LIMIT + VX_SETTINGS_SCRAMBLE_STEP <= 255 &&
              VX_SETTINGS_SCRAMBLE_LIMIT + 1 >= VX_SETTINGS_SCRAMBLE_WRAP &&
              VX_SETTINGS_SCRAMBLE_STEP <= VX_SETTINGS_SCRAMBLE_WRAP);
static_assert(VX_LAYOUT_SCRAMBLE_START <= VX_LAYOUT_SCRAMBLE_LIMIT &&
              VX_LAYOUT_SCRAMBLE_LIMIT + VX_LAYOUT_SCRAMBLE_STEP <= 255 &&
              VX_LAYOUT_SCRAMBLE_LIMIT + 1 >= VX_LAYOUT_SCRAMBLE_WRAP &&
              VX_LAYOUT_SCRAMBLE_STEP <= VX_LAYOUT_SCRAMBLE_WRAP);

// Units of the phrase descriptors of the phrase packs:
// note density = note count x VX_NOTE_DENSITY_BEATS / beats of the phrase (notes per ten beats);
// average note length = mean note length in units of VX_NOTE_LENGTH_UNIT_TICKS (tenths of a beat).
inline constexpr int VX_NOTE_DENSITY_BEATS = 10;
inline constexpr int VX_NOTE_LENGTH_UNIT_TICKS = 100;
