// Genre styles of group 6, second module: the orchestral styles and Classical.
//
// Orchestral and Cinematic record the orchestral material (genre, slow tempos, velocity bounds 210/60,
// the roles "Lead", "Pad", "Bass", "Percussion", the six variation types of the group, five phrase
// models searching the own genre alone) and then the standard song layout of the group (as in
// VxGenreBook07, with a quieter percussion track). They differ in the genre and in one lead path:
// Cinematic adds the organs. Classical has a template of its own: six roles and six ungrouped tracks
// of the same names, thirteen sections and thirty-two song-form options. Written as in VxGenreBook01.h.
#pragma once

#include "VxRuleKit.h"

// Orchestral (genre 49): 35 lead paths, no organ.
class VxGenreBook08 : public VxRuleKit {
 public:
  VxBuildResult Build() override;
};

// Cinematic (genre 13): 36 lead paths, "Wind\Organ\*" among them.
class VxCinematicStyle : public VxRuleKit {
 public:
  VxBuildResult Build() override;
};

// Classical (genre 70): lead, brass, wind, strings, bass and single-pitch percussion, five verses,
// optional intro and outro.
class VxClassicalStyle : public VxRuleKit {
 public:
  VxBuildResult Build() override;
};
