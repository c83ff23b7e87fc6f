// Genre styles of group 11, first module: EDM and Dance.
//
// Dance differs from EDM only in its genre constant, its tempo list, the lower velocity bound (60
// instead of 70) and the paths of the role "Bass" (eight instead of four).
// How a style module is written: see the guide at the top of VxGenreBook01.h.
#pragma once

#include "VxRuleKit.h"

// EDM (genre 22).
class VxGenreBook19 : public VxRuleKit {
 public:
  VxBuildResult Build() override;
};

// Dance (genre 15): EDM with a wider tempo range and more bass instruments.
class VxDanceStyle : public VxRuleKit {
 public:
  VxBuildResult Build() override;
};
