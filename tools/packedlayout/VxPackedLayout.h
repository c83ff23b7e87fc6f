// The layout rules of the main window in their two forms in the program folder: the Qt Designer file
// "tuvora_music.ui" and the packed file "settings.bin" (the same text, compressed and scrambled), which
// the install step writes. No Qt here: the layout build tool packs with the same code.
//
// Packed file, byte offsets from the start:
//   0   9 bytes   header: "TVLAYOUT" and the format version (byte 8, read but not checked)
//   9   53 bytes  filler (zeros), skipped
//   62  the rest  body: the layout text (UTF-8) compressed as one Zstandard frame with its content
//                 checksum, then scrambled with the running-key byte scramble (VX_LAYOUT_SCRAMBLE_* of
//                 the constants module)
// (Not the user settings file "settings.bin" of the data folder, which shares the name.)
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

inline constexpr const char* VX_LAYOUT_FILE = "tuvora_music.ui";
inline constexpr const char* VX_PACKED_LAYOUT_FILE = "settings.bin";
inline constexpr std::string_view VX_PACKED_LAYOUT_MAGIC = "TVLAYOUT";
inline constexpr std::uint8_t VX_PACKED_LAYOUT_VERSION = 1;
inline constexpr std::size_t VX_PACKED_LAYOUT_HEADER = 9;
inline constexpr std::size_t VX_PACKED_LAYOUT_FILLER = 53;
// Largest layout text a packed file may unpack to.
inline constexpr std::size_t VX_LAYOUT_TEXT_LIMIT = 4u << 20;
// What a layout may hold, several times what the program's own needs: nesting of its elements (the
// outermost is level 1), elements in all, and widgets among them. The loader refuses a layout beyond
// any of them before it builds a widget; the merge refuses to make one.
inline constexpr int VX_LAYOUT_DEPTH_MAX = 64;
inline constexpr int VX_LAYOUT_ELEMENTS_MAX = 32768;
inline constexpr int VX_LAYOUT_WIDGETS_MAX = 4096;
// Attributes of one element (the program's layout gives at most four).
inline constexpr int VX_LAYOUT_ATTRIBUTES_MAX = 32;
// Cells of the grids in all: each element whose items have grid places (row, column, rowspan,
// colspan: grid and form layouts, tables) spans rows x columns cells, which Qt's layouts keep and walk
// cell by cell. A grid place is a whole number from 0 (a span may be negative: to the last row or
// column) and no grid has more cells than this, so neither does any place or span.
inline constexpr int VX_LAYOUT_GRID_CELLS_MAX = VX_LAYOUT_ELEMENTS_MAX;
// Characters of the style sheets of the layout's widgets in all (the program's layout has none; the
// theme is applied to the application as a whole and is not part of the layout).
inline constexpr int VX_LAYOUT_STYLE_SHEETS_MAX = 16384;

// ---- Result codes of reading a layout file ----
inline constexpr int VX_LAYOUT_MISSING = 61935207;  // no such file, or it cannot be opened or read
inline constexpr int VX_LAYOUT_DAMAGED = 25086694;  // too short, no complete Zstandard frame, a wrong
                                                    // checksum, too large, or not UTF-8

struct [[nodiscard]] VxLayoutText {
  int mCode = 0;         // 0, VX_LAYOUT_MISSING or VX_LAYOUT_DAMAGED
  std::string mText;     // the layout text (empty unless mCode is 0)
  std::string mProblem;  // what is wrong, for the user's message
  std::string mPath;     // the file read
};

// The running-key scramble of the packed body; applying it twice gives the bytes back.
void ScrambleLayoutBytes(std::span<std::uint8_t> aBytes);
// The packed file of a layout text.
std::vector<std::uint8_t> PackLayoutText(std::string_view aText);
// The layout text of a packed file's bytes.
VxLayoutText UnpackLayout(std::span<const std::uint8_t> aBytes);
// Reads a packed layout file / a plain layout file (whose text must be UTF-8 too).
VxLayoutText ReadPackedLayout(const std::string& aPath);
VxLayoutText ReadPlainLayout(const std::string& aPath);
// The layout of a program folder: the plain file when it is there (a developer's or a release-mode
// build's), otherwise the packed file; with the release-mode switch on only the plain file is read.
VxLayoutText ReadProgramLayout(const std::string& aProgramFolder);
