// Genre styles of group 4: experimental and electronic music.
//
// Every style writes all of its rows itself; the only block the four share is their standard variation
// set. Written as in VxGenreBook01.h.
#pragma once

#include "VxRuleKit.h"

// Experimental (genre 25): the widest tempo and instrument choice, an optional effect track, phrases of
// the own genre or of no genre, four intro sections and a third chorus.
class VxGenreBook04 : public VxRuleKit {
 public:
  VxBuildResult Build() override;
};

// Electronic (genre 24): the drums split over two ungrouped percussion tracks of single-pitch phrases
// from several electronic genres.
class VxElectronicStyle : public VxRuleKit {
 public:
  VxBuildResult Build() override;
};

// Industrial (genre 38): fast tempos, distorted guitar leads, an optional effect track whose phrases
// carry no genre.
class VxIndustrialStyle : public VxRuleKit {
 public:
  VxBuildResult Build() override;
};

// Noise (genre 47): two melody tracks, an optional pad, models searching [47, 0].
class VxNoiseStyle : public VxRuleKit {
 public:
  VxBuildResult Build() override;
};
