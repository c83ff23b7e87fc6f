// Genre style of group 12, third module: Country.
//
// The four-part band of the group with banjo, guitar and violin leads; the bass track is optional
// ("Bass | Bass | X"), and the options of song parts 2 and 5 end on their chorus twice.
// How a style module is written: see the guide at the top of VxGenreBook01.h.
#pragma once

#include "VxRuleKit.h"

// Country (genre 14).
class VxGenreBook24 : public VxRuleKit {
 public:
  VxBuildResult Build() override;
};
