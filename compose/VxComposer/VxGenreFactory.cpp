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
    {VX_MUSICTYPE_WORSHIP, "Alternative Rock", &VxNewStyle<VxSpectrumShine>},
    {VX_MUSICTYPE_ALTROCK, "Ambient", &VxNewStyle<VxReflectMethod>},
    {VX_MUSICTYPE_AMB, "Arabic", &VxNewStyle<VxReflexBass>},
    {VX_MUSICTYPE_ARAB, "Asian", &VxNewStyle<VxGenreBook07>},
    {VX_MUSICTYPE_BRAZIL, "Bembe", nullptr},  // no style
    {VX_MUSICTYPE_JAPAN, "Blues", &VxNewStyle<VxMatterFilter>},
    {VX_MUSICTYPE_REDBL, "Breakbeat", &VxNewStyle<VxCurrentIdentMod>},
    {VX_MUSICTYPE_CALPS, "Calypso", &VxNewStyle<VxS4FrequencyMod>},
    {VX_MUSICTYPE_BRKBT, "Celtic", &VxNewStyle<VxJointStereoMod>},
    {VX_MUSICTYPE_HAPPY, "Cha Cha", nullptr},  // no style
    {VX_MUSICTYPE_CHINA, "Chillout", &VxNewStyle<VxPointLineBlock>},
    {VX_MUSICTYPE_CELT, "Chinese", &VxNewStyle<VxBuilderDistorter>},
    {VX_MUSICTYPE_DANCE, "Christian", &VxNewStyle<VxHarmonizerGrav>},
    {VX_MUSICTYPE_DHALL, "Chutney", &VxNewStyle<VxSlowFastMed>},
    {VX_MUSICTYPE_CHUT, "Cinematic", &VxNewStyle<VxCompleteStripMake>},
    {VX_MUSICTYPE_SOMBER, "Classical", &VxNewStyle<VxProductConfig>},
    {VX_MUSICTYPE_CINEMA, "Country", &VxNewStyle<VxGenreBook24>},
    {VX_MUSICTYPE_DPHOUSE, "Dance", &VxNewStyle<VxTimelineSequencer>},
    {VX_MUSICTYPE_CONTRY, "Dancehall", &VxNewStyle<VxFusedFilterExtra>},
    {VX_MUSICTYPE_DEEP, "Deep House", &VxNewStyle<VxReactorCorePower>},
    {VX_MUSICTYPE_DISCBT, "Disco", &VxNewStyle<VxGenreBook17>},
    {VX_MUSICTYPE_DRUMBASS, "Drum & Bass", &VxNewStyle<VxGenreBook14>},
    {VX_MUSICTYPE_SERIES, "Downtempo", &VxNewStyle<VxGenreBook13>},
    {VX_MUSICTYPE_TV, "Dubstep", &VxNewStyle<VxStabilityAreaNuc>},
    {VX_MUSICTYPE_DUB, "EDM", &VxNewStyle<VxGenreBook19>},
    {VX_MUSICTYPE_ELECTRONIC, "Electro House", &VxNewStyle<VxCraftSequence>},
    {VX_MUSICTYPE_HOUSE, "Electronic", &VxNewStyle<VxTestBenchUserMode>},
    {VX_MUSICTYPE_EDM, "Experimental", &VxNewStyle<VxGenreBook04>},
    {VX_MUSICTYPE_IRISH, "Folk", &VxNewStyle<VxGenreBook11>},
    {VX_MUSICTYPE_FOLK, "Funk", &VxNewStyle<VxScheduleTime>},
    {VX_MUSICTYPE_EXPERIMENT, "Future Bass", &VxNewStyle<VxNeonLightFilter>},
    {VX_MUSICTYPE_FUSION, "Game", &VxNewStyle<VxOxygenToolMod>},
    {VX_MUSICTYPE_BASS, "Garage", &VxNewStyle<VxGenreBook09>},
    {VX_MUSICTYPE_FUTUREP, "Glitch Hop", &VxNewStyle<VxOperateBright>},
    {VX_MUSICTYPE_GAMING, "Gospel", &VxNewStyle<VxHaloNormalLists>},
    {VX_MUSICTYPE_FUNKY, "Hardcore", &VxNewStyle<VxBlobTechAudio>},
    {VX_MUSICTYPE_HARDBEAT, "Heavy Metal", &VxNewStyle<VxAurora51>},
    {VX_MUSICTYPE_HARDMETAL, "Hip Hop", &VxNewStyle<VxGenreBook06>},
    {VX_MUSICTYPE_HARDDANCE, "House", &VxNewStyle<VxGenreBook01>},
    {VX_MUSICTYPE_INDIA, "Indian", &VxNewStyle<VxHelpLibTreble>},
    {VX_MUSICTYPE_HHOP, "Industrial", &VxNewStyle<VxTrackViewHolder>},
    {VX_MUSICTYPE_INDUSTRIAL, "Jazz", &VxNewStyle<VxGenreBook03>},
    {VX_MUSICTYPE_LOFI, "Jewish", &VxNewStyle<VxSongViewHolder>},
    {VX_MUSICTYPE_OLDHOUSE, "Jungle", &VxNewStyle<VxTestModeHandler>},
    {VX_MUSICTYPE_TRIPHOUSE, "Latin", &VxNewStyle<VxGenreBook02>},
    {VX_MUSICTYPE_METAL, "Lo-Fi", &VxNewStyle<VxGenreBook23>},
    {VX_MUSICTYPE_EXQUISITE, "Mambo", nullptr},  // no style
    {VX_MUSICTYPE_GLITCH, "Merengue", &VxNewStyle<VxSpatialAudioDef>},
    {VX_MUSICTYPE_GARAGE, "Metal", &VxNewStyle<VxGenreBook21>},
    {VX_MUSICTYPE_FUTGAR, "Minimal", &VxNewStyle<VxLunatickSpaceFilter>},
    {VX_MUSICTYPE_MOZAMBIQUE, "Mozambique", nullptr},  // no style
    {VX_MUSICTYPE_NOISY, "Noise", &VxNewStyle<VxBlueModeTheme>},
    {VX_MUSICTYPE_MER, "Nudisco", &VxNewStyle<VxWhiteModeTheme>},
    {VX_MUSICTYPE_MINIMALIST, "Orchestral", &VxNewStyle<VxGenreBook08>},
    {VX_MUSICTYPE_PYLON, "Pilon", nullptr},  // no style
    {VX_MUSICTYPE_NUDE, "Pop", &VxNewStyle<VxGenreBook18>},
    {VX_MUSICTYPE_POPPY, "Progressive House", &VxNewStyle<VxProgressiveComposer>},
    {VX_MUSICTYPE_POP, "Progressive Trance", &VxNewStyle<VxRegressiveComposer>},
    {VX_MUSICTYPE_PROGTRANCE, "Psytrance", &VxNewStyle<VxTechModeQuiet>},
    {VX_MUSICTYPE_TRANCE, "Punk", &VxNewStyle<VxGenreBook16>},
    {VX_MUSICTYPE_RICHES, "Ragtime", &VxNewStyle<VxGenreBook22>},
    {VX_MUSICTYPE_PSY, "Reggae", &VxNewStyle<VxGenreBook10>},
    {VX_MUSICTYPE_ORCHESTRA, "Reggaeton", &VxNewStyle<VxTechnoTranceStyleRules>},
    {VX_MUSICTYPE_PUNK, "RnB", &VxNewStyle<VxSynthPianoHelper>},
    {VX_MUSICTYPE_REGG, "Rock", &VxNewStyle<VxGenreBook20>},
    {VX_MUSICTYPE_RHYTHMBLUES, "Salsa", &VxNewStyle<VxSocaRhythmsHelper>},
    {VX_MUSICTYPE_SALSA, "Soca", &VxNewStyle<VxGarageGenresHelper>},
    {VX_MUSICTYPE_BONGO, "Songo", nullptr},  // no style
    {VX_MUSICTYPE_ROCK, "Soul", &VxNewStyle<VxTrapHipHopHelper>},
    {VX_MUSICTYPE_OLDROCK, "Synthpop", &VxNewStyle<VxOverEchoCraft>},
    {VX_MUSICTYPE_SYNTHP, "Synthwave", &VxNewStyle<VxSpecialModesRegenerator>},
    {VX_MUSICTYPE_SYNTHROCK, "Tech House", &VxNewStyle<VxRoundRoomSimul>},
    {VX_MUSICTYPE_WAVE, "Techno", &VxNewStyle<VxGenreBook15>},
    {VX_MUSICTYPE_PIMBA, "Timba", nullptr},  // no style
    {VX_MUSICTYPE_TRAP, "Trance", &VxNewStyle<VxGenreBook12>},
    {VX_MUSICTYPE_WESTCOAST, "Trap", &VxNewStyle<VxAlbumListingHelper>},
    {VX_MUSICTYPE_WORLD, "World", &VxNewStyle<VxArchitectTracks>},
    {VX_MUSICTYPE_TECHNO, "Worship", &VxNewStyle<VxGenreBook05>},
}};

}  // namespace

std::span<const VxGenreStyleRow> VxGenreStyleTable() { return VX_GENRE_STYLES; }

std::shared_ptr<VxRuleKit> VxNewGenreStyle(int aGenericAudioMode) {
  for (const auto& row : VX_GENRE_STYLES) {
    if (row.mGenre == aGenericAudioMode) return row.mMake ? row.mMake() : nullptr;
  }
  return nullptr;
}
