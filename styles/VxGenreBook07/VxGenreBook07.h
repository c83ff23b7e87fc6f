// Genre styles of group 6, first module: the four styles of the standard material.
//
// Each Build records the standard material (genre, tempos, velocity bounds 210/60, the roles "Lead",
// "Pad", "Bass", "Percussion", the six variation types, five phrase models) and then the standard song
// layout (five tracks with nine slots, ten sections, five arrangement lines, sixteen song-form options).
// The four record the same rules but for the genre and the genre list of every phrase model: the own
// genre and genre 0 for Asian, Arabic and Chinese, the own genre alone for Indian. The standard layout
// is shared with Orchestral and Cinematic (VxGenreBook08), whose percussion track is quieter.
// Written as in VxGenreBook01.h.
#pragma once

#include "VxRuleKit.h"

// Asian (genre 4): models searching [4, 0].
class VxGenreBook07 : public VxRuleKit {
 public:
  VxBuildResult Build() override;
};

// Arabic (genre 3): models searching [3, 0].
class VxArabicStyle : public VxRuleKit {
 public:
  VxBuildResult Build() override;
};

// Chinese (genre 10): models searching [10, 0].
class VxChineseStyle : public VxRuleKit {
 public:
  VxBuildResult Build() override;
};

// Indian (genre 37): models searching [37] alone.
class VxIndianStyle : public VxRuleKit {
 public:
  VxBuildResult Build() override;
};
