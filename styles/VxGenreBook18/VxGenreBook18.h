// Genre styles of group 10, third module: Pop and Synthpop.
//
// Synthpop differs from Pop only in its genre constant and in the paths of two roles: nine "Lead"
// paths of its own, and "Synth\Ethereal\+" as the seventh "Pad" path.
// How a style module is written: see the guide at the top of VxGenreBook01.h.
#pragma once

#include "VxRuleKit.h"

// Pop (genre 50).
class VxGenreBook18 : public VxRuleKit {
 public:
  VxBuildResult Build() override;
};

// Synthpop (genre 62): Pop with synthesizer leads.
class VxSynthpopStyle : public VxRuleKit {
 public:
  VxBuildResult Build() override;
};
