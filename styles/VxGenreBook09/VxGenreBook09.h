// Genre styles of group 7, first module: Garage, Dubstep and Future Bass.
//
// Every style records all its tables in full (only the frame of Build() is common). Written as the
// guide in VxGenreBook01.h describes.
#pragma once

#include "VxRuleKit.h"

// Garage (genre 30): tempos 128-135, models searching [30, 6], four intros (plain and ramped bass, pad, melody)
// and a four-option first song part.
class VxGenreBook09 : public VxRuleKit {
 public:
  VxBuildResult Build() override;
};

// Dubstep (genre 21): tempos 130-150, lead and backing tracks with long-note models of 3 to 16 measures, two
// unranged pad slots, a bass model without genre, percussion searching [21, 28].
class VxDubstepStyle : public VxRuleKit {
 public:
  VxBuildResult Build() override;
};

// Future Bass (genre 28): tempos 130-150, a backing model of arpeggios of any genre, a bass model of any genre
// with a narrow note length, a string section, percussion searching [28, 21].
class VxFutureBassStyle : public VxRuleKit {
 public:
  VxBuildResult Build() override;
};
