// Genre styles of group 3: jazz, blues and soul music.
//
// Jazz, RnB and Blues have the frame of the group-2 styles (VxGenreBook02.h): standard velocity
// bounds, the six standard variation types and the sixteen standard song-form options, recorded by the
// blocks of that frame. Funk and Soul write every row of their own and share only their standard
// variation set. Written as in VxGenreBook01.h.
#pragma once

#include "VxRuleKit.h"

// Jazz (genre 39): two lead tracks, a soft optional backing of pizzicato and vibraphone.
class VxGenreBook03 : public VxRuleKit {
 public:
  VxBuildResult Build() override;
};

// RnB (genre 57): one lead track in the verses, backing, a string section, bass and percussion.
class VxRnBStyle : public VxRuleKit {
 public:
  VxBuildResult Build() override;
};

// Blues (genre 5): the slowest tempos, the Jazz line-up with pizzicato backing alone.
class VxBluesStyle : public VxRuleKit {
 public:
  VxBuildResult Build() override;
};

// Funk (genre 27): two lead tracks, optional pad and backing, four intro sections.
class VxFunkStyle : public VxRuleKit {
 public:
  VxBuildResult Build() override;
};

// Soul (genre 61): lead, backing, string section, bass and percussion, every track in every song.
class VxSoulStyle : public VxRuleKit {
 public:
  VxBuildResult Build() override;
};
