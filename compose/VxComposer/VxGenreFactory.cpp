/*
 * Turns a genre id into a new style object through one constant table. Each row pairs an id with a
 * pointer to an instantiation of VxNewStyle, so choosing a style is a search for the id followed
 * by an indirect call, with no switch to keep in step. The style headers are included here because
 * those instantiations need the complete classes, which spares users of the factory header from
 * them. The table is private to this file: other code reads it through the span or asks for an
 * object by id. It is constant data, so lookups share no changing state and need no set-up call.
 */
#include "VxGenreFactory.h"

#include <array>

#include "VxConstants.h"
#include "VxGenreBook01.h"
#include "VxGenreBook02.h"
#include "VxGenreBook03.h"
#include "VxGenreBook04.h"
#include "VxGenreBook05.h"
#include "VxGenreBook06.h"
#include "VxGenreBook07.h"
#include "VxGenreBook08.h"
#include "VxGenreBook09.h"
#include "VxGenreBook10.h"
#include "VxGenreBook11.h"
#include "VxGenreBook12.h"
#include "VxGenreBook13.h"
#include "VxGenreBook14.h"
#include "VxGenreBook15.h"
#include "VxGenreBook16.h"
#include "VxGenreBook17.h"
#include "VxGenreBook18.h"
#include "VxGenreBook19.h"
#include "VxGenreBook20.h"
#include "VxGenreBook21.h"
#include "VxGenreBook22.h"
#include "VxGenreBook23.h"
#include "VxGenreBook24.h"
#include "VxGenreBook25.h"

namespace {

// One row per genre id 1..78, tested in this order. A row whose maker is nullptr gives no style: the
// genres 71..77 never have one; for the others the comment names the style class and the module that
// defines it, which takes the row's place once that module is built.
constexpr std::array<VxGenreStyleRow, 78> VX_GENRE_STYLES{{
    {VX_GENRE_ALTERNATIVE_ROCK, "Alternative Rock", &VxNewStyle<VxAlternativeRockStyle>},
    {VX_GENRE_AMBIENT, "Ambient", &VxNewStyle<VxAmbientStyle>},
    {VX_GENRE_ARABIC, "Arabic", &VxNewStyle<VxArabicStyle>},
    {VX_GENRE_ASIAN, "Asian", &VxNewStyle<VxGenreBook07>},
    {VX_GENRE_BEMBE, "Bembe", nullptr},  // no style
    {VX_GENRE_BLUES, "Blues", &VxNewStyle<VxBluesStyle>},
    {VX_GENRE_BREAKBEAT, "Breakbeat", &VxNewStyle<VxBreakbeatStyle>},
    {VX_GENRE_CALYPSO, "Calypso", &VxNewStyle<VxCalypsoStyle>},
    {VX_GENRE_CELTIC, "Celtic", &VxNewStyle<VxCelticStyle>},
    {VX_GENRE_CHA_CHA, "Cha Cha", nullptr},  // no style
    {VX_GENRE_CHILLOUT, "Chillout", &VxNewStyle<VxChilloutStyle>},
    {VX_GENRE_CHINESE, "Chinese", &VxNewStyle<VxChineseStyle>},
    {VX_GENRE_CHRISTIAN, "Christian", &VxNewStyle<VxChristianStyle>},
    {VX_GENRE_CHUTNEY, "Chutney", &VxNewStyle<VxChutneyStyle>},
    {VX_GENRE_CINEMATIC, "Cinematic", &VxNewStyle<VxCinematicStyle>},
    {VX_GENRE_CLASSICAL, "Classical", &VxNewStyle<VxClassicalStyle>},
    {VX_GENRE_COUNTRY, "Country", &VxNewStyle<VxGenreBook24>},
    {VX_GENRE_DANCE, "Dance", &VxNewStyle<VxDanceStyle>},
    {VX_GENRE_DANCEHALL, "Dancehall", &VxNewStyle<VxDancehallStyle>},
    {VX_GENRE_DEEP_HOUSE, "Deep House", &VxNewStyle<VxDeepHouseStyle>},
    {VX_GENRE_DISCO, "Disco", &VxNewStyle<VxGenreBook17>},
    {VX_GENRE_DRUM_AND_BASS, "Drum & Bass", &VxNewStyle<VxGenreBook14>},
    {VX_GENRE_DOWNTEMPO, "Downtempo", &VxNewStyle<VxGenreBook13>},
    {VX_GENRE_DUBSTEP, "Dubstep", &VxNewStyle<VxDubstepStyle>},
    {VX_GENRE_EDM, "EDM", &VxNewStyle<VxGenreBook19>},
    {VX_GENRE_ELECTRO_HOUSE, "Electro House", &VxNewStyle<VxElectroHouseStyle>},
    {VX_GENRE_ELECTRONIC, "Electronic", &VxNewStyle<VxElectronicStyle>},
    {VX_GENRE_EXPERIMENTAL, "Experimental", &VxNewStyle<VxGenreBook04>},
    {VX_GENRE_FOLK, "Folk", &VxNewStyle<VxGenreBook11>},
    {VX_GENRE_FUNK, "Funk", &VxNewStyle<VxFunkStyle>},
    {VX_GENRE_FUTURE_BASS, "Future Bass", &VxNewStyle<VxFutureBassStyle>},
    {VX_GENRE_GAME, "Game", &VxNewStyle<VxGameStyle>},
    {VX_GENRE_GARAGE, "Garage", &VxNewStyle<VxGenreBook09>},
    {VX_GENRE_GLITCH_HOP, "Glitch Hop", &VxNewStyle<VxGlitchHopStyle>},
    {VX_GENRE_GOSPEL, "Gospel", &VxNewStyle<VxGospelStyle>},
    {VX_GENRE_HARDCORE, "Hardcore", &VxNewStyle<VxHardcoreStyle>},
    {VX_GENRE_HEAVY_METAL, "Heavy Metal", &VxNewStyle<VxHeavyMetalStyle>},
    {VX_GENRE_HIP_HOP, "Hip Hop", &VxNewStyle<VxGenreBook06>},
    {VX_GENRE_HOUSE, "House", &VxNewStyle<VxGenreBook01>},
    {VX_GENRE_INDIAN, "Indian", &VxNewStyle<VxIndianStyle>},
    {VX_GENRE_INDUSTRIAL, "Industrial", &VxNewStyle<VxIndustrialStyle>},
    {VX_GENRE_JAZZ, "Jazz", &VxNewStyle<VxGenreBook03>},
    {VX_GENRE_JEWISH, "Jewish", &VxNewStyle<VxJewishStyle>},
    {VX_GENRE_JUNGLE, "Jungle", &VxNewStyle<VxJungleStyle>},
    {VX_GENRE_LATIN, "Latin", &VxNewStyle<VxGenreBook02>},
    {VX_GENRE_LO_FI, "Lo-Fi", &VxNewStyle<VxGenreBook23>},
    {VX_GENRE_MAMBO, "Mambo", nullptr},  // no style
    {VX_GENRE_MERENGUE, "Merengue", &VxNewStyle<VxMerengueStyle>},
    {VX_GENRE_METAL, "Metal", &VxNewStyle<VxGenreBook21>},
    {VX_GENRE_MINIMAL, "Minimal", &VxNewStyle<VxMinimalStyle>},
    {VX_GENRE_MOZAMBIQUE, "Mozambique", nullptr},  // no style
    {VX_GENRE_NOISE, "Noise", &VxNewStyle<VxNoiseStyle>},
    {VX_GENRE_NUDISCO, "Nudisco", &VxNewStyle<VxNudiscoStyle>},
    {VX_GENRE_ORCHESTRAL, "Orchestral", &VxNewStyle<VxGenreBook08>},
    {VX_GENRE_PILON, "Pilon", nullptr},  // no style
    {VX_GENRE_POP, "Pop", &VxNewStyle<VxGenreBook18>},
    {VX_GENRE_PROGRESSIVE_HOUSE, "Progressive House", &VxNewStyle<VxProgressiveHouseStyle>},
    {VX_GENRE_PROGRESSIVE_TRANCE, "Progressive Trance", &VxNewStyle<VxProgressiveTranceStyle>},
    {VX_GENRE_PSYTRANCE, "Psytrance", &VxNewStyle<VxPsytranceStyle>},
    {VX_GENRE_PUNK, "Punk", &VxNewStyle<VxGenreBook16>},
    {VX_GENRE_RAGTIME, "Ragtime", &VxNewStyle<VxGenreBook22>},
    {VX_GENRE_REGGAE, "Reggae", &VxNewStyle<VxGenreBook10>},
    {VX_GENRE_REGGAETON, "Reggaeton", &VxNewStyle<VxReggaetonStyle>},
    {VX_GENRE_RNB, "RnB", &VxNewStyle<VxRnBStyle>},
    {VX_GENRE_ROCK, "Rock", &VxNewStyle<VxGenreBook20>},
    {VX_GENRE_SALSA, "Salsa", &VxNewStyle<VxSalsaStyle>},
    {VX_GENRE_SOCA, "Soca", &VxNewStyle<VxSocaStyle>},
    {VX_GENRE_SONGO, "Songo", nullptr},  // no style
    {VX_GENRE_SOUL, "Soul", &VxNewStyle<VxSoulStyle>},
    {VX_GENRE_SYNTHPOP, "Synthpop", &VxNewStyle<VxSynthpopStyle>},
    {VX_GENRE_SYNTHWAVE, "Synthwave", &VxNewStyle<VxSynthwaveStyle>},
    {VX_GENRE_TECH_HOUSE, "Tech House", &VxNewStyle<VxTechHouseStyle>},
    {VX_GENRE_TECHNO, "Techno", &VxNewStyle<VxGenreBook15>},
    {VX_GENRE_TIMBA, "Timba", nullptr},  // no style
    {VX_GENRE_TRANCE, "Trance", &VxNewStyle<VxGenreBook12>},
    {VX_GENRE_TRAP, "Trap", &VxNewStyle<VxTrapStyle>},
    {VX_GENRE_WORLD, "World", &VxNewStyle<VxWorldStyle>},
    {VX_GENRE_WORSHIP, "Worship", &VxNewStyle<VxGenreBook05>},
}};

}  // namespace

// The span is a view of the constant table, not a copy. The table has static storage, so the view
// stays valid for the whole run and may be kept. Its length comes from the array's declared size
// of 78: one row more without raising that number does not compile, while one row fewer would
// leave a zero-filled last row with id 0, an empty name and no maker.
std::span<const VxGenreStyleRow> VxGenreStyleTable() { return VX_GENRE_STYLES; }

// The result has to be tested before use, since an empty pointer is a normal answer here. The id
// for Jazz, for instance, runs down to its row and returns what VxNewStyle<VxGenreBook03> makes,
// whereas the id for Mambo finds a row whose maker is nullptr and yields an empty pointer. The
// factory keeps no reference to what it hands out, so the object's lifetime is up to the caller.
std::shared_ptr<VxRuleKit> VxNewGenreStyle(int aGenre) {
  // Rows are matched by their stored id and never by position, so the table does not have to be
  // sorted by id and an id outside the range cannot index past its end. The scan is linear, at
  // most 78 comparisons for each request.
  for (const auto& row : VX_GENRE_STYLES) {
    // The first row with the id decides, so a second row for the same id would never be reached.
    // The maker is tested before the call because calling a null function pointer is undefined
    // behaviour.
    if (row.mGenre == aGenre) return row.mMake ? row.mMake() : nullptr;
  }
  // An id without a row gives the same empty pointer as a row without a maker. Code that must tell
  // the two apart has to look for the id in VxGenreStyleTable.
  return nullptr;
}
