// Genre styles of group 8, second module: Trance, Progressive Trance and Psytrance.
//
// Every style records all its tables in full except the six standard variation types, which every
// style of groups 8 and 9 declares alike right after its roles. Written as the guide in
// VxGenreBook01.h describes.
#pragma once

#include "VxRuleKit.h"

// Trance (genre 66): tempos 126-132, models of the own genre alone, the bridge labelled "Breakdown".
class VxGenreBook12 : public VxRuleKit {
 public:
  VxBuildResult Build() override;
};

// Progressive Trance (genre 52): tempos 128-150, models searching [52, 66], "Synth Lead" before "Synth Calliope"
// in the lead paths.
class VxProgressiveTranceStyle : public VxRuleKit {
 public:
  VxBuildResult Build() override;
};

// Psytrance (genre 53): tempos 135-160, models searching [53, 66], a lead without pianos, choruses played twice in
// a row, fifteen song-form options.
class VxPsytranceStyle : public VxRuleKit {
 public:
  VxBuildResult Build() override;
};
