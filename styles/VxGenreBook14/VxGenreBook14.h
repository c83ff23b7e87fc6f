// Genre styles of group 9, second module: Drum & Bass and Jungle.
//
// Every style records all its tables in full except the six standard variation types, which every
// style of groups 8 and 9 declares alike right after its roles. Written as the guide in
// VxGenreBook01.h describes.
#pragma once

#include "VxRuleKit.h"

// Drum & Bass (genre 19): tempos 155-180, models searching [19, 41], a bass intro model by note length, three
// verses and two bridges.
class VxGenreBook14 : public VxRuleKit {
 public:
  VxBuildResult Build() override;
};

// Jungle (genre 41): the Drum & Bass tables with its own genre first, a longer lead and bass list and its own
// first options of song parts 2 and 4.
class VxJungleStyle : public VxRuleKit {
 public:
  VxBuildResult Build() override;
};
