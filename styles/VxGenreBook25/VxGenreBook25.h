// Genre style of group 12, fourth module: Game.
//
// Synthesizer leads on two melody tracks, a synth bass, percussion; no pad and a single outro. The bass
// track is named by no arrangement line and the slot "Bass2" by no section: both are declared on
// purpose and stay unused.
// How a style module is written: see the guide at the top of VxGenreBook01.h.
#pragma once

#include "VxRuleKit.h"

// Game (genre 29).
class VxGameStyle : public VxRuleKit {
 public:
  VxBuildResult Build() override;
};
