// Genre styles of group 9, first module: Downtempo, Chillout and Ambient.
//
// Every style records all its tables in full except the six standard variation types, which every
// style of groups 8 and 9 declares alike right after its roles. Written as the guide in
// VxGenreBook01.h describes.
#pragma once

#include "VxRuleKit.h"

// Downtempo (genre 20): tempos 68-105, no bass, a pad that fills the intro, melodies of long notes, percussion
// searching for note 38.
class VxGenreBook13 : public VxRuleKit {
 public:
  VxBuildResult Build() override;
};

// Chillout (genre 9): tempos 88-122, the Downtempo tables with a shorter lead list, shorter melody notes and
// percussion searching for note 36.
class VxChilloutStyle : public VxRuleKit {
 public:
  VxBuildResult Build() override;
};

// Ambient (genre 2): tempos 50-86, velocity bounds (170, 60), a nature effect track of any genre, percussion
// searching for note 41, one song-form option of two outros.
class VxAmbientStyle : public VxRuleKit {
 public:
  VxBuildResult Build() override;
};
