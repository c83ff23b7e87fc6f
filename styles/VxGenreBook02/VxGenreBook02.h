// Genre styles of group 2: the Latin American and Caribbean styles.
//
// Every style of the group has one frame: the genre, its tempo list, the standard velocity bounds
// (210, 60), its roles, the six standard variation types, its models, tracks with their slots, sections
// with their placements, its arrangement lines and the sixteen standard song-form options, in this
// order. The three standard blocks are shared by the whole group; Soca and Chutney record one rule set
// that differs only in the own genre, and so do Calypso and Salsa. Written as in VxGenreBook01.h.
#pragma once

#include "VxRuleKit.h"

// Latin (genre 42): slow to medium tempos, models searching the own genre alone, lead, backing, bass
// and percussion tracks.
class VxGenreBook02 : public VxRuleKit {
 public:
  VxBuildResult Build() override;
};

// Soca (genre 60): two melody tracks, an optional pad, models searching [60, 0].
class VxSocaStyle : public VxRuleKit {
 public:
  VxBuildResult Build() override;
};

// Chutney (genre 12): the Soca rule set with the own genre 12.
class VxChutneyStyle : public VxRuleKit {
 public:
  VxBuildResult Build() override;
};

// Calypso (genre 7): fast tempos, piano in the lead, models searching [7, 42].
class VxCalypsoStyle : public VxRuleKit {
 public:
  VxBuildResult Build() override;
};

// Salsa (genre 59): the Calypso rule set with the own genre 59.
class VxSalsaStyle : public VxRuleKit {
 public:
  VxBuildResult Build() override;
};

// Merengue (genre 44): the fastest tempos of the group, models searching [44, 59] with note ranges.
class VxMerengueStyle : public VxRuleKit {
 public:
  VxBuildResult Build() override;
};
