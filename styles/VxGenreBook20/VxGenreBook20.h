// Genre styles of group 11, second module: Rock and Alternative Rock.
//
// A four-part band: guitar, piano and organ leads on two melody tracks, strings and synth pads, bass
// with an intro phrase of its own, percussion. The two styles record the same tables and differ only in
// the genre id.
// How a style module is written: see the guide at the top of VxGenreBook01.h.
#pragma once

#include "VxRuleKit.h"

// Rock (genre 58).
class VxGenreBook20 : public VxRuleKit {
 public:
  VxBuildResult Build() override;
};

// Alternative Rock (genre 1): Rock's rule set with its own genre.
class VxAlternativeRockStyle : public VxRuleKit {
 public:
  VxBuildResult Build() override;
};
