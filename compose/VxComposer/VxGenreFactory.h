// The composer's genre-to-style factory: a new style object for a genre id, or nothing.
//
// The genre table has one row per genre id 1..78, in the order the rows are tested. A row names the
// function that creates the genre's style class, or nullptr for a genre without a style (71..77, and
// the genres whose style module is not part of the build yet). Ids without a row (0, -1, 79, ...) give
// nothing as well. Every call creates a fresh object; nothing is cached, logged or drawn.
//
// Adding a style module: include its header in VxGenreFactory.cpp, put `&VxNewStyle<TheClass>` in place
// of nullptr in the genre's row, and add the module to the LOADS of this module's CMakeLists.txt.
#pragma once

#include <memory>
#include <span>
#include <string_view>

#include "VxRuleKit.h"

// Creates a new, unbuilt style object.
using VxStyleMaker = std::shared_ptr<VxRuleKit> (*)();

template <class TStyle>
std::shared_ptr<VxRuleKit> VxNewStyle() {
  return std::make_shared<TStyle>();
}

struct VxGenreStyleRow {
  int mGenre;                   // genre id (a VX_MUSICTYPE_ constant)
  std::string_view mShownName;  // display name, only to make the row recognisable
  VxStyleMaker mMake;           // nullptr: no style
};

// The genre table, in the order its rows are tested.
std::span<const VxGenreStyleRow> VxGenreStyleTable();

// The composer's NewGenreStyle: a new object of the style class of the genre aGenre,
// or nullptr when the genre has no style (or no row).
std::shared_ptr<VxRuleKit> VxNewGenreStyle(int aGenre);
