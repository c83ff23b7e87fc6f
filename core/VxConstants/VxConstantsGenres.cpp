// Genre tables and look-ups.
#include "VxConstantsGenres.h"

#include <algorithm>
#include <cstddef>

constinit const std::array<std::pair<int, std::string_view>, 79> VX_GENRE_NAMES{{
    {0, "None"},
    {1, "Alternative Rock"},
    {2, "Ambient"},
    {3, "Arabic"},
    {4, "Asian"},
    {5, "Blues"},
    {6, "Breakbeat"},
    {7, "Calypso"},
    {8, "Celtic"},
    {9, "Chillout"},
    {10, "Chinese"},
    {11, "Christian"},
    {12, "Chutney"},
    {13, "Cinematic"},
    {14, "Country"},
    {15, "Dance"},
    {16, "Dancehall"},
    {17, "Deep House"},
    {18, "Disco"},
    {19, "Drum & Bass"},
    {20, "Downtempo"},
    {21, "Dubstep"},
    {22, "EDM"},
    {23, "Electro House"},
    {24, "Electronic"},
    {25, "Experimental"},
    {26, "Folk"},
    {27, "Funk"},
    {28, "Future Bass"},
    {29, "Game"},
    {30, "Garage"},
    {31, "Glitch Hop"},
    {32, "Gospel"},
    {33, "Hardcore"},
    {34, "Heavy Metal"},
    {35, "Hip Hop"},
    {36, "House"},
    {37, "Indian"},
    {38, "Industrial"},
    {39, "Jazz"},
    {40, "Jewish"},
    {41, "Jungle"},
    {42, "Latin"},
    {43, "Lo-Fi"},
    {44, "Merengue"},
    {45, "Metal"},
    {46, "Minimal"},
    {47, "Noise"},
    {48, "Nudisco"},
    {49, "Orchestral"},
    {50, "Pop"},
    {51, "Progressive House"},
    {52, "Progressive Trance"},
    {53, "Psytrance"},
    {54, "Punk"},
    {55, "Reggae"},
    {56, "Reggaeton"},
    {57, "RnB"},
    {58, "Rock"},
    {59, "Salsa"},
    {60, "Soca"},
    {61, "Soul"},
    {62, "Synthpop"},
    {63, "Synthwave"},
    {64, "Tech House"},
    {65, "Techno"},
    {66, "Trance"},
    {67, "Trap"},
    {68, "World"},
    {69, "Worship"},
    {70, "Classical"},
    {71, "Cha Cha"},
    {72, "Mambo"},
    {73, "Songo"},
    {74, "Mozambique"},
    {75, "Timba"},
    {76, "Pilon"},
    {77, "Bembe"},
    {78, "Ragtime"},
}};

constinit const std::array<std::pair<int, std::string_view>, 79> VX_GENRE_CODES{{
    {0, "NONE"},
    {1, "ALTERNATIVE_ROCK"},
    {2, "AMBIENT"},
    {3, "ARABIC"},
    {4, "ASIAN"},
    {5, "BLUES"},
    {6, "BREAKBEAT"},
    {7, "CALYPSO"},
    {8, "CELTIC"},
    {9, "CHILLOUT"},
    {10, "CHINESE"},
    {11, "CHRISTIAN"},
    {12, "CHUTNEY"},
    {13, "CINEMATIC"},
    {14, "COUNTRY"},
    {15, "DANCE"},
    {16, "DANCEHALL"},
    {17, "DEEP_HOUSE"},
    {18, "DISCO"},
    {19, "DRUM_BASS"},
    {20, "DOWNTEMPO"},
    {21, "DUBSTEP"},
    {22, "EDM"},
    {23, "ELECTRO_HOUSE"},
    {24, "ELECTRONIC"},
    {25, "EXPERIMENTAL"},
    {26, "FOLK"},
    {27, "FUNK"},
    {28, "FUTURE_BASS"},
    {29, "GAME"},
    {30, "GARAGE"},
    {31, "GLITCH_HOP"},
    {32, "GOSPEL"},
    {33, "HARDCORE"},
    {34, "HARD_METAL"},
    {35, "HIP_HOP"},
    {36, "HOUSE"},
    {37, "INDIAN"},
    {38, "INDUSTRIAL"},
    {39, "JAZZ"},
    {40, "JEWISH"},
    {41, "JUNGLE"},
    {42, "LATIN"},
    {43, "LO_FI"},
    {44, "MERENGUE"},
    {45, "METAL"},
    {46, "MINIMAL"},
    {47, "NOISE"},
    {48, "NUDISCO"},
    {49, "ORCHESTRAL"},
    {50, "POP"},
    {51, "PROGRESSIVE_HOUSE"},
    {52, "PROGRESSIVE_TRANCE"},
    {53, "PSYTRANCE"},
    {54, "PUNK"},
    {55, "REGGAE"},
    {56, "REGGAETON"},
    {57, "RNB"},
    {58, "ROCK"},
    {59, "SALSA"},
    {60, "SOCA"},
    {61, "SOUL"},
    {62, "SYNTHPOP"},
    {63, "SYNTHWAVE"},
    {64, "TECH_HOUSE"},
    {65, "TECHNO"},
    {66, "TRANCE"},
    {67, "TRAP"},
    {68, "WORLD"},
    {69, "WORSHIP"},
    {70, "CLASSICAL"},
    {71, "CHA_CHA"},
    {72, "MAMBO"},
    {73, "SONGO"},
    {74, "MOZAMBIQUE"},
    {75, "TIMBA"},
    {76, "PILON"},
    {77, "BEMBE"},
    {78, "RAGTIME"},
}};

constinit const std::array<std::pair<int, double>, 78> VX_GENRE_WEIGHTS{{
    {1, 7.8},   {2, 3.71},   {3, 0.25},   {4, 0.08},   {5, 6.85},   {6, 1.4},    {7, 1.49},   {8, 1.43},  {9, 1.33},
    {10, 0.69}, {11, 1.26},  {12, 0.0},   {13, 4.05},  {14, 8.68},  {15, 13.27}, {16, 1.9},   {17, 1.38}, {18, 12.1},
    {19, 1.58}, {20, 1.78},  {21, 1.39},  {22, 8.38},  {23, 1.74},  {24, 7.13},  {25, 6.53},  {26, 7.73}, {27, 4.93},
    {28, 1.3},  {29, 12.55}, {30, 1.27},  {31, 0.02},  {32, 1.71},  {33, 1.65},  {34, 14.41}, {35, 9.47}, {36, 9.39},
    {37, 0.03}, {38, 2.98},  {39, 11.94}, {40, 0.01},  {41, 1.34},  {42, 4.56},  {43, 1.16},  {44, 0.23}, {45, 4.58},
    {46, 0.21}, {47, 0.42},  {48, 0.35},  {49, 5.11},  {50, 29.88}, {51, 2.78},  {52, 2.04},  {53, 1.09}, {54, 8.92},
    {55, 2.61}, {56, 1.58},  {57, 11.79}, {58, 32.19}, {59, 1.31},  {60, 0.02},  {61, 8.49},  {62, 5.34}, {63, 0.9},
    {64, 1.38}, {65, 3.86},  {66, 4.64},  {67, 2.19},  {68, 3.21},  {69, 1.21},  {70, 13.76}, {71, 0.09}, {72, 0.19},
    {73, 0.02}, {74, 0.01},  {75, 0.0},   {76, 0.0},   {77, 0.01},  {78, 0.0},
}};

namespace {

// The tables hold one entry per id in id order, so an id is its own index (weights start at id 1).
static_assert(VX_GENRE_LAST + 1 == static_cast<int>(VX_GENRE_NAMES.size()));

std::size_t Index(int aGenreId) { return static_cast<std::size_t>(aGenreId); }

}  // namespace

bool VxIsGenre(int aGenreId) { return aGenreId >= VX_GENRE_NONE && aGenreId <= VX_GENRE_LAST; }

std::string_view VxGenreName(int aGenreId) {
  return VxIsGenre(aGenreId) ? VX_GENRE_NAMES[Index(aGenreId)].second : std::string_view();
}

std::string_view VxGenreCode(int aGenreId) {
  return VxIsGenre(aGenreId) ? VX_GENRE_CODES[Index(aGenreId)].second : std::string_view();
}

int VxGenreIdFromCode(std::string_view aCode) {
  for (const auto& [id, code] : VX_GENRE_CODES) {
    if (code == aCode) {
      return id;
    }
  }
  return -1;
}

int VxGenreIdFromName(std::string_view aName) {
  for (const auto& [id, name] : VX_GENRE_NAMES) {
    if (name == aName) {
      return id;
    }
  }
  return -1;
}

bool VxGenreHasStyle(int aGenreId) {
  if (!VxIsGenre(aGenreId) || aGenreId == VX_GENRE_NONE) {
    return false;
  }
  return aGenreId < VX_GENRE_CHA_CHA || aGenreId > VX_GENRE_BEMBE;
}

double VxGenreWeight(int aGenreId) {
  if (aGenreId < 1 || aGenreId > VX_GENRE_LAST) {
    return 0.0;
  }
  return VX_GENRE_WEIGHTS[Index(aGenreId) - 1].second;
}

int VxGenreMapEntries(int aGenreId) {
  const int n = static_cast<int>(VxGenreWeight(aGenreId) * 5);
  return n > 0 ? n + 1 : 0;
}

int VxGenreCatalogueLimit(int aGenreId) { return static_cast<int>(VxGenreWeight(aGenreId) * 10); }

std::vector<int> VxBuildGenreMap(std::vector<int>* aWithoutEntries) {
  std::vector<int> map;
  for (int id = 1; id <= VX_GENRE_LAST; ++id) {
    const int entries = VxGenreMapEntries(id);
    if (entries > 0) {
      map.insert(map.end(), static_cast<std::size_t>(entries), id);
    } else if (aWithoutEntries != nullptr) {
      aWithoutEntries->push_back(id);
    }
  }
  return map;
}

std::vector<int> VxGenresByName() {
  std::vector<int> ids;
  for (int id = 1; id <= VX_GENRE_LAST; ++id) {
    ids.push_back(id);
  }
  // Comparing UTF-8 bytes (as unsigned) orders the names by code point.
  std::stable_sort(ids.begin(), ids.end(),
                   [](int aLeft, int aRight) { return VxGenreName(aLeft) < VxGenreName(aRight); });
  return ids;
}
