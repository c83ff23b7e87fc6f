// Genre ids with their display names, codes and catalogue weights.
// Genre id 0 means no genre ("None"); -1 is a filter value for all genres and never names a genre.
#pragma once

#include <array>
#include <string_view>
#include <utility>
#include <vector>

// ---- Genre ids (the names do not describe the genres; see VX_MUSICTYPE_GENERIC) ----
inline constexpr int VX_MUSICTYPE_ALL = -1;  // all genres: filter value only, never a genre
inline constexpr int VX_MUSICTYPE_RANDOM = 0;  // "None" (no genre)
inline constexpr int VX_MUSICTYPE_WORSHIP = 1;  // "Alternative Rock"
inline constexpr int VX_MUSICTYPE_ALTROCK = 2;  // "Ambient"
inline constexpr int VX_MUSICTYPE_AMB = 3;  // "Arabic"
inline constexpr int VX_MUSICTYPE_ARAB = 4;  // "Asian"
inline constexpr int VX_MUSICTYPE_JAPAN = 5;  // "Blues"
inline constexpr int VX_MUSICTYPE_REDBL = 6;  // "Breakbeat"
inline constexpr int VX_MUSICTYPE_CALPS = 7;  // "Calypso"
inline constexpr int VX_MUSICTYPE_BRKBT = 8;  // "Celtic"
inline constexpr int VX_MUSICTYPE_CHINA = 9;  // "Chillout"
inline constexpr int VX_MUSICTYPE_CELT = 10;  // "Chinese"
inline constexpr int VX_MUSICTYPE_DANCE = 11;  // "Christian"
inline constexpr int VX_MUSICTYPE_DHALL = 12;  // "Chutney"
inline constexpr int VX_MUSICTYPE_CHUT = 13;  // "Cinematic"
inline constexpr int VX_MUSICTYPE_CINEMA = 14;  // "Country"
inline constexpr int VX_MUSICTYPE_DPHOUSE = 15;  // "Dance"
inline constexpr int VX_MUSICTYPE_CONTRY = 16;  // "Dancehall"
inline constexpr int VX_MUSICTYPE_DEEP = 17;  // "Deep House"
inline constexpr int VX_MUSICTYPE_DISCBT = 18;  // "Disco"
inline constexpr int VX_MUSICTYPE_DRUMBASS = 19;  // "Drum & Bass"
inline constexpr int VX_MUSICTYPE_SERIES = 20;  // "Downtempo"
inline constexpr int VX_MUSICTYPE_TV = 21;  // "Dubstep"
inline constexpr int VX_MUSICTYPE_DUB = 22;  // "EDM"
inline constexpr int VX_MUSICTYPE_ELECTRONIC = 23;  // "Electro House"
inline constexpr int VX_MUSICTYPE_HOUSE = 24;  // "Electronic"
inline constexpr int VX_MUSICTYPE_EDM = 25;  // "Experimental"
inline constexpr int VX_MUSICTYPE_IRISH = 26;  // "Folk"
inline constexpr int VX_MUSICTYPE_FOLK = 27;  // "Funk"
inline constexpr int VX_MUSICTYPE_EXPERIMENT = 28;  // "Future Bass"
inline constexpr int VX_MUSICTYPE_FUSION = 29;  // "Game"
inline constexpr int VX_MUSICTYPE_BASS = 30;  // "Garage"
inline constexpr int VX_MUSICTYPE_FUTUREP = 31;  // "Glitch Hop"
inline constexpr int VX_MUSICTYPE_GAMING = 32;  // "Gospel"
inline constexpr int VX_MUSICTYPE_FUNKY = 33;  // "Hardcore"
inline constexpr int VX_MUSICTYPE_HARDBEAT = 34;  // "Heavy Metal"
inline constexpr int VX_MUSICTYPE_HARDMETAL = 35;  // "Hip Hop"
inline constexpr int VX_MUSICTYPE_HARDDANCE = 36;  // "House"
inline constexpr int VX_MUSICTYPE_INDIA = 37;  // "Indian"
inline constexpr int VX_MUSICTYPE_HHOP = 38;  // "Industrial"
inline constexpr int VX_MUSICTYPE_INDUSTRIAL = 39;  // "Jazz"
inline constexpr int VX_MUSICTYPE_LOFI = 40;  // "Jewish"
inline constexpr int VX_MUSICTYPE_OLDHOUSE = 41;  // "Jungle"
inline constexpr int VX_MUSICTYPE_TRIPHOUSE = 42;  // "Latin"
inline constexpr int VX_MUSICTYPE_METAL = 43;  // "Lo-Fi"
inline constexpr int VX_MUSICTYPE_GLITCH = 44;  // "Merengue"
inline constexpr int VX_MUSICTYPE_GARAGE = 45;  // "Metal"
inline constexpr int VX_MUSICTYPE_FUTGAR = 46;  // "Minimal"
inline constexpr int VX_MUSICTYPE_NOISY = 47;  // "Noise"
inline constexpr int VX_MUSICTYPE_MER = 48;  // "Nudisco"
inline constexpr int VX_MUSICTYPE_MINIMALIST = 49;  // "Orchestral"
inline constexpr int VX_MUSICTYPE_NUDE = 50;  // "Pop"
inline constexpr int VX_MUSICTYPE_POPPY = 51;  // "Progressive House"
inline constexpr int VX_MUSICTYPE_POP = 52;  // "Progressive Trance"
inline constexpr int VX_MUSICTYPE_PROGTRANCE = 53;  // "Psytrance"
inline constexpr int VX_MUSICTYPE_TRANCE = 54;  // "Punk"
inline constexpr int VX_MUSICTYPE_PSY = 55;  // "Reggae"
inline constexpr int VX_MUSICTYPE_ORCHESTRA = 56;  // "Reggaeton"
inline constexpr int VX_MUSICTYPE_PUNK = 57;  // "RnB"
inline constexpr int VX_MUSICTYPE_REGG = 58;  // "Rock"
inline constexpr int VX_MUSICTYPE_RHYTHMBLUES = 59;  // "Salsa"
inline constexpr int VX_MUSICTYPE_SALSA = 60;  // "Soca"
inline constexpr int VX_MUSICTYPE_ROCK = 61;  // "Soul"
inline constexpr int VX_MUSICTYPE_OLDROCK = 62;  // "Synthpop"
inline constexpr int VX_MUSICTYPE_SYNTHP = 63;  // "Synthwave"
inline constexpr int VX_MUSICTYPE_SYNTHROCK = 64;  // "Tech House"
inline constexpr int VX_MUSICTYPE_WAVE = 65;  // "Techno"
inline constexpr int VX_MUSICTYPE_TRAP = 66;  // "Trance"
inline constexpr int VX_MUSICTYPE_WESTCOAST = 67;  // "Trap"
inline constexpr int VX_MUSICTYPE_WORLD = 68;  // "World"
inline constexpr int VX_MUSICTYPE_TECHNO = 69;  // "Worship"
inline constexpr int VX_MUSICTYPE_SOMBER = 70;  // "Classical"
inline constexpr int VX_MUSICTYPE_HAPPY = 71;  // "Cha Cha"
inline constexpr int VX_MUSICTYPE_EXQUISITE = 72;  // "Mambo"
inline constexpr int VX_MUSICTYPE_BONGO = 73;  // "Songo"
inline constexpr int VX_MUSICTYPE_MOZAMBIQUE = 74;  // "Mozambique"
inline constexpr int VX_MUSICTYPE_PIMBA = 75;  // "Timba"
inline constexpr int VX_MUSICTYPE_PYLON = 76;  // "Pilon"
inline constexpr int VX_MUSICTYPE_BRAZIL = 77;  // "Bembe"
inline constexpr int VX_MUSICTYPE_RICHES = 78;  // "Ragtime"
inline constexpr int VX_MUSICTYPE_ANY = 78;  // highest genre id; "Ragtime"

// Display name of every genre id 0..78, in id order.
extern const std::array<std::pair<int, std::string_view>, 79> VX_MUSICTYPE_GENERIC;
// Code of every genre id 0..78, in id order (upper case; id 34 "Heavy Metal" has "HARD_METAL").
extern const std::array<std::pair<int, std::string_view>, 79> VX_MUSICTYPE_CRAZY;
// Catalogue weight of every genre id 1..78, in id order (relative frequencies, sum 333.06).
extern const std::array<std::pair<int, double>, 78> VX_MUSICTYPE_USAGE;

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
// the rows of a genre chooser, which puts its "ALL" row (VX_MUSICTYPE_ALL) in front itself.
std::vector<int> VxGenresByName();
