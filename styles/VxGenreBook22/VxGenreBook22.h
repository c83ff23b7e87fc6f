// Genre style of group 12, first module: Ragtime.
//
// The four-part band of the group: leads on two melody tracks, pad, bass with an intro phrase of its
// own, percussion. Every phrase model searches [78, 0], so phrases without a genre fit as well.
// How a style module is written: see the guide at the top of VxGenreBook01.h.
#pragma once

#include "VxRuleKit.h"

// Ragtime (genre 78).
class VxGenreBook22 : public VxRuleKit {
 public:
  VxBuildResult Build() override;
};
