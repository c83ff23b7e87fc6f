// Genre styles of group 10, second module: Disco and Nudisco.
//
// Nudisco makes Disco's calls with the same values except in four places: its genre, its tempo list,
// the paths of the roles "Lead", "Pad" and "Bass", and the genre filter of the phrase models, which also
// accepts phrases without a genre (VX_GENRE_NONE).
// How a style module is written: see the guide at the top of VxGenreBook01.h.
#pragma once

#include "VxRuleKit.h"

// Disco (genre 18).
class VxGenreBook17 : public VxRuleKit {
 public:
  VxBuildResult Build() override;
};

// Nudisco (genre 48): Disco with its own tempos and role paths, models searching [48, 0].
class VxNudiscoStyle : public VxRuleKit {
 public:
  VxBuildResult Build() override;
};
