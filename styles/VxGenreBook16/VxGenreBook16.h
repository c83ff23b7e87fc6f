// Genre styles of group 10, first module: Punk and Hardcore.
//
// The two styles make the same builder calls with the same values and differ only in their genre
// constant (the genre setting and the genre filter of the five phrase models). A guitar band: lead and
// backing guitars, bass with an intro phrase of its own, percussion; four alternative intro sections.
// How a style module is written: see the guide at the top of VxGenreBook01.h.
#pragma once

#include "VxRuleKit.h"

// Punk (genre 54).
class VxGenreBook16 : public VxRuleKit {
 public:
  VxBuildResult Build() override;
};

// Hardcore (genre 33): Punk's rule set with its own genre.
class VxHardcoreStyle : public VxRuleKit {
 public:
  VxBuildResult Build() override;
};
