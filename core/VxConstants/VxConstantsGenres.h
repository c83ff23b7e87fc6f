// Genre ids with their display names, codes and catalogue weights.
// Genre id 0 means no genre ("None"); -1 is a filter value for all genres and never names a genre.
#pragma once

#include <array>
#include <string_view>
#include <utility>
#include <vector>

// ---- Genre ids (display names: VX_GENRE_NAMES) ----
inline constexpr int VX_GENRE_ALL = -1;                 // all genres: filter value only, never a genre
inline constexpr int VX_GENRE_NONE = 0;                 // "None" (no genre)
inline constexpr int VX_GENRE_ALTERNATIVE_ROCK = 1;     // "Alternative Rock"
inline constexpr int VX_GENRE_AMBIENT = 2;              // "Ambient"
inline constexpr int VX_GENRE_ARABIC = 3;               // "Arabic"
inline constexpr int VX_GENRE_ASIAN = 4;                // "Asian"
inline constexpr int VX_GENRE_BLUES = 5;                // "Blues"
inline constexpr int VX_GENRE_BREAKBEAT = 6;            // "Breakbeat"
inline constexpr int VX_GENRE_CALYPSO = 7;              // "Calypso"
inline constexpr int VX_GENRE_CELTIC = 8;               // "Celtic"
inline constexpr int VX_GENRE_CHILLOUT = 9;             // "Chillout"
inline constexpr int VX_GENRE_CHINESE = 10;             // "Chinese"
inline constexpr int VX_GENRE_CHRISTIAN = 11;           // "Christian"
inline constexpr int VX_GENRE_CHUTNEY = 12;             // "Chutney"
inline constexpr int VX_GENRE_CINEMATIC = 13;           // "Cinematic"
inline constexpr int VX_GENRE_COUNTRY = 14;             // "Country"
inline constexpr int VX_GENRE_DANCE = 15;               // "Dance"
inline constexpr int VX_GENRE_DANCEHALL = 16;           // "Dancehall"
inline constexpr int VX_GENRE_DEEP_HOUSE = 17;          // "Deep House"
inline constexpr int VX_GENRE_DISCO = 18;               // "Disco"
inline constexpr int VX_GENRE_DRUM_AND_BASS = 19;       // "Drum & Bass"
inline constexpr int VX_GENRE_DOWNTEMPO = 20;           // "Downtempo"
inline constexpr int VX_GENRE_DUBSTEP = 21;             // "Dubstep"
inline constexpr int VX_GENRE_EDM = 22;                 // "EDM"
inline constexpr int VX_GENRE_ELECTRO_HOUSE = 23;       // "Electro House"
inline constexpr int VX_GENRE_ELECTRONIC = 24;          // "Electronic"
inline constexpr int VX_GENRE_EXPERIMENTAL = 25;        // "Experimental"
inline constexpr int VX_GENRE_FOLK = 26;                // "Folk"
inline constexpr int VX_GENRE_FUNK = 27;                // "Funk"
inline constexpr int VX_GENRE_FUTURE_BASS = 28;         // "Future Bass"
inline constexpr int VX_GENRE_GAME = 29;                // "Game"
inline constexpr int VX_GENRE_GARAGE = 30;              // "Garage"
inline constexpr int VX_GENRE_GLITCH_HOP = 31;          // "Glitch Hop"
inline constexpr int VX_GENRE_GOSPEL = 32;              // "Gospel"
inline constexpr int VX_GENRE_HARDCORE = 33;            // "Hardcore"
inline constexpr int VX_GENRE_HEAVY_METAL = 34;         // "Heavy Metal"
inline constexpr int VX_GENRE_HIP_HOP = 35;             // "Hip Hop"
inline constexpr int VX_GENRE_HOUSE = 36;               // "House"
inline constexpr int VX_GENRE_INDIAN = 37;              // "Indian"
inline constexpr int VX_GENRE_INDUSTRIAL = 38;          // "Industrial"
inline constexpr int VX_GENRE_JAZZ = 39;                // "Jazz"
inline constexpr int VX_GENRE_JEWISH = 40;              // "Jewish"
inline constexpr int VX_GENRE_JUNGLE = 41;              // "Jungle"
inline constexpr int VX_GENRE_LATIN = 42;               // "Latin"
inline constexpr int VX_GENRE_LO_FI = 43;               // "Lo-Fi"
inline constexpr int VX_GENRE_MERENGUE = 44;            // "Merengue"
inline constexpr int VX_GENRE_METAL = 45;               // "Metal"
inline constexpr int VX_GENRE_MINIMAL = 46;             // "Minimal"
inline constexpr int VX_GENRE_NOISE = 47;               // "Noise"
inline constexpr int VX_GENRE_NUDISCO = 48;             // "Nudisco"
inline constexpr int VX_GENRE_ORCHESTRAL = 49;          // "Orchestral"
inline constexpr int VX_GENRE_POP = 50;                 // "Pop"
inline constexpr int VX_GENRE_PROGRESSIVE_HOUSE = 51;   // "Progressive House"
inline constexpr int VX_GENRE_PROGRESSIVE_TRANCE = 52;  // "Progressive Trance"
inline constexpr int VX_GENRE_PSYTRANCE = 53;           // "Psytrance"
inline constexpr int VX_GENRE_PUNK = 54;                // "Punk"
inline constexpr int VX_GENRE_REGGAE = 55;              // "Reggae"
inline constexpr int VX_GENRE_REGGAETON = 56;           // "Reggaeton"
inline constexpr int VX_GENRE_RNB = 57;                 // "RnB"
inline constexpr int VX_GENRE_ROCK = 58;                // "Rock"
inline constexpr int VX_GENRE_SALSA = 59;               // "Salsa"
inline constexpr int VX_GENRE_SOCA = 60;                // "Soca"
inline constexpr int VX_GENRE_SOUL = 61;                // "Soul"
inline constexpr int VX_GENRE_SYNTHPOP = 62;            // "Synthpop"
inline constexpr int VX_GENRE_SYNTHWAVE = 63;           // "Synthwave"
inline constexpr int VX_GENRE_TECH_HOUSE = 64;          // "Tech House"
inline constexpr int VX_GENRE_TECHNO = 65;              // "Techno"
inline constexpr int VX_GENRE_TRANCE = 66;              // "Trance"
inline constexpr int VX_GENRE_TRAP = 67;                // "Trap"
inline constexpr int VX_GENRE_WORLD = 68;               // "World"
inline constexpr int VX_GENRE_WORSHIP = 69;             // "Worship"
inline constexpr int VX_GENRE_CLASSICAL = 70;           // "Classical"
inline constexpr int VX_GENRE_CHA_CHA = 71;             // "Cha Cha"
inline constexpr int VX_GENRE_MAMBO = 72;               // "Mambo"
inline constexpr int VX_GENRE_SONGO = 73;               // "Songo"
inline constexpr int VX_GENRE_MOZAMBIQUE = 74;          // "Mozambique"
inline constexpr int VX_GENRE_TIMBA = 75;               // "Timba"
inline constexpr int VX_GENRE_PILON = 76;               // "Pilon"
inline constexpr int VX_GENRE_BEMBE = 77;               // "Bembe"
inline constexpr int VX_GENRE_RAGTIME = 78;             // "Ragtime"
inline constexpr int VX_GENRE_LAST = 78;                // highest genre id; "Ragtime"

// Display name of every genre id 0..78, in id order.
extern const std::array<std::pair<int, std::string_view>, 79> VX_GENRE_NAMES;
// Code of every genre id 0..78, in id order (upper case; id 34 "Heavy Metal" has "HARD_METAL").
extern const std::array<std::pair<int, std::string_view>, 79> VX_GENRE_CODES;
// Catalogue weight of every genre id 1..78, in id order (relative frequencies, sum 333.06).
extern const std::array<std::pair<int, double>, 78> VX_GENRE_WEIGHTS;

// True for the ids 0..78, which name genres.
bool VxIsGenre(int aGenreId);
// Display name of a genre id; empty when the id names no genre.
std::string_view VxGenreName(int aGenreId);
// Code of a genre id; empty when the id names no genre.
std::string_view VxGenreCode(int aGenreId);
// Genre id whose code equals the text exactly (case and all); -1 when none does.
int VxGenreIdFromCode(std::string_view aCode);
// Genre id whose display name equals the text exactly; -1 when none does.
int VxGenreIdFromName(std::string_view aName);
// True when the composer has a genre style for the id (every genre but 0 and 71..77).
bool VxGenreHasStyle(int aGenreId);

// Catalogue weight of a genre id; 0.0 for ids without a weight (0 and ids outside 1..78).
double VxGenreWeight(int aGenreId);
// Entries of a genre in the catalogue's genre map: int(weight x 5) + 1 when int(weight x 5) > 0, else 0.
int VxGenreMapEntries(int aGenreId);
// Most catalogue albums listed for one genre: int(weight x 10).
int VxGenreCatalogueLimit(int aGenreId);
// The catalogue's genre map: for each id 1..78 in order, the id repeated VxGenreMapEntries times
// (1693 entries). The ids that get no entries are appended, in id order, to aWithoutEntries when given,
// so that the caller can log its warning for each.
std::vector<int> VxBuildGenreMap(std::vector<int>* aWithoutEntries = nullptr);
// The ids 1..78 ordered by display name, comparing character codes ("EDM" before "Electro House"):
// the rows of a genre chooser, which puts its "ALL" row (VX_GENRE_ALL) in front itself.
std::vector<int> VxGenresByName();
