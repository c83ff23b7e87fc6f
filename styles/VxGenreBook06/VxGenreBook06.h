// Genre styles of group 5, second module: the pad family after Jewish (VxJewishStyle in VxGenreBook05).
//
// Each is the Jewish rule set with the differences its class comment names: the roles "Lead", "Pad",
// "Bass", "Percussion", the tracks "MelodyA", "MelodyB", "Pad", "Bass", "Percussion" (grouped), the six
// variation types of the group with MaxDelta 6 and the thirteen song-form options of the groups 2 to 6
// that every style of the group shares. Written as in VxGenreBook01.h.
#pragma once

#include "VxRuleKit.h"

// Hip Hop (genre 35): slower tempos, fewer paths in three roles, models searching [35] alone, the
// percussion phrases reaching pitch 36.
class VxGenreBook06 : public VxRuleKit {
 public:
  VxBuildResult Build() override;
};

// Trap (genre 67): fast tempos around 140, fewer paths in three roles, models searching [67] alone, the
// percussion phrases reaching pitch 36.
class VxTrapStyle : public VxRuleKit {
 public:
  VxBuildResult Build() override;
};

// Glitch Hop (genre 31): Jewish under its own genre, models searching [31, 0], the percussion phrases
// reaching pitch 36.
class VxGlitchHopStyle : public VxRuleKit {
 public:
  VxBuildResult Build() override;
};

// Breakbeat (genre 6): faster tempos, synth paths, models searching [6, 30], the intro sections
// "IntroPad" and "IntroMelody" with their own group-1 options.
class VxBreakbeatStyle : public VxRuleKit {
 public:
  VxBuildResult Build() override;
};
