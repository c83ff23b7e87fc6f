// Genre style of group 12, second module: Lo-Fi.
//
// The four-part band of the group at slow tempos (100 to 125): leads on two melody tracks, pad, bass
// with an intro phrase of its own, percussion.
// How a style module is written: see the guide at the top of VxGenreBook01.h.
#pragma once

#include "VxRuleKit.h"

// Lo-Fi (genre 43).
class VxGenreBook23 : public VxRuleKit {
 public:
  VxBuildResult Build() override;
};
