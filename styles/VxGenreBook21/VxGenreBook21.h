// Genre styles of group 11, third module: Metal and Heavy Metal.
//
// A three-part band without a pad: distorted guitar leads on two melody tracks, the first of which also
// carries a solo slot that the section "Bridge" (labelled "Solo") plays alone, bass with an intro phrase
// of its own, percussion. The two styles record the same tables and differ only in the genre id.
// How a style module is written: see the guide at the top of VxGenreBook01.h.
#pragma once

#include "VxRuleKit.h"

// Metal (genre 45).
class VxGenreBook21 : public VxRuleKit {
 public:
  VxBuildResult Build() override;
};

// Heavy Metal (genre 34): Metal's rule set with its own genre.
class VxHeavyMetalStyle : public VxRuleKit {
 public:
  VxBuildResult Build() override;
};
