// Genre styles of group 8, first module: Folk, Celtic and World.
//
//   class                      genre constant              id  shown as
//   VxGenreBook11              VX_MUSICTYPE_IRISH          26  "Folk"
//   VxJointStereoMod           VX_MUSICTYPE_BRKBT           8  "Celtic"
//   VxArchitectTracks          VX_MUSICTYPE_WORLD          68  "World"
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
class VxJointStereoMod : public VxRuleKit {
 public:
  VxBuildResult Build() override;
};

// World (genre 68): the tempos of Folk, no backing intro, a backing weighted 2 in 3.
class VxArchitectTracks : public VxRuleKit {
 public:
  VxBuildResult Build() override;
};
