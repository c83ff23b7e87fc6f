// Genre styles of group 9, third module: Techno and Minimal.
//
// Every style records all its tables in full except the six standard variation types, which every
// style of groups 8 and 9 declares alike right after its roles. Written as the guide in
// VxGenreBook01.h describes.
#pragma once

#include "VxRuleKit.h"

// Techno (genre 65): tempos 120-160, an effect role and a melodic effect track heard only in the intros (weighted
// 1 in 3), filled bass intros, the bridge labelled "Breakdown".
class VxGenreBook15 : public VxRuleKit {
 public:
  VxBuildResult Build() override;
};

// Minimal (genre 46): tempos 100-130, models searching [46, 0], a lead of guitars and keys, no effect role.
class VxMinimalStyle : public VxRuleKit {
 public:
  VxBuildResult Build() override;
};
