// Genre styles of group 8, first module: Folk, Celtic and World.
//
// Every style records all its tables in full (only the frame of Build() is common). Written as the
// guide in VxGenreBook01.h describes.
#pragma once

#include "VxRuleKit.h"

// Folk (genre 26): nine tempos 95-135, two melody tracks and a backing weighted 3 in 4, a backing intro, the
// option "IntroBuildup1" twice in the first song part.
class VxGenreBook11 : public VxRuleKit {
 public:
  VxBuildResult Build() override;
};

// Celtic (genre 8): the tempos of Folk, models searching [8, 26], a backing of long notes weighted 2 in 3.
class VxCelticStyle : public VxRuleKit {
 public:
  VxBuildResult Build() override;
};

// World (genre 68): the tempos of Folk, no backing intro, a backing weighted 2 in 3.
class VxWorldStyle : public VxRuleKit {
 public:
  VxBuildResult Build() override;
};
