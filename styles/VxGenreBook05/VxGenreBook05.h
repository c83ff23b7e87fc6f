// Genre styles of group 5, first module: the backing family and the first member of the pad family.
//
// Every style of the group (this module and VxGenreBook06) records, in this order: its genre, tempos and
// the velocity bounds (210, 60); four roles ("Lead", "Backing" or "Pad", "Bass", "Percussion"); the six
// variation types of the group, alike but for MaxDelta (4 in the backing family, 6 in the pad family);
// five phrase models; five tracks with their slots, "Percussion" grouped; the sections with their
// placements; five arrangement lines; the song-form options, whose groups 2 to 6 are the same thirteen
// options in every style of the group. The backing family has the roles "Lead", "Backing", "Bass",
// "Percussion" and the tracks "MelodyA", "MelodyB", "Backing", "Bass", "Percussion"; Christian and
// Gospel are Worship with the differences their class comments name. Written as in VxGenreBook01.h.
#pragma once

#include "VxRuleKit.h"

// Worship (genre 69): guitars and piano in the lead, strings, voices and flutes in the backing, models
// searching [69, 11], the backing track drawn in two songs of three.
class VxGenreBook05 : public VxRuleKit {
 public:
  VxBuildResult Build() override;
};

// Gospel (genre 32): Worship with the guitars moved to the backing role, models searching [32, 11, 69],
// the intro sections "IntroBacking" and "IntroBackingRamp", and the backing track in every song.
class VxGospelStyle : public VxRuleKit {
 public:
  VxBuildResult Build() override;
};

// Christian (genre 11): Worship under its own genre, models searching [11, 69].
class VxChristianStyle : public VxRuleKit {
 public:
  VxBuildResult Build() override;
};

// Jewish (genre 40): the pad family told in full; models searching [40, 0].
class VxJewishStyle : public VxRuleKit {
 public:
  VxBuildResult Build() override;
};
