// Genre styles of group 7, second module: Reggae, Reggaeton and Dancehall.
//
// Every style records all its tables in full (only the frame of Build() is common). Written as the
// guide in VxGenreBook01.h describes.
#pragma once

#include "VxRuleKit.h"

// Reggae (genre 55): tempos 80-115, brass backing of short dense notes, an optional string section, percussion
// without a note filter.
class VxGenreBook10 : public VxRuleKit {
 public:
  VxBuildResult Build() override;
};

// Reggaeton (genre 56): tempos 95-105, four tracks (no string section), models searching [56, 55] except the
// percussion [56].
class VxReggaetonStyle : public VxRuleKit {
 public:
  VxBuildResult Build() override;
};

// Dancehall (genre 16): tempos 90-115, a third intro of backing and bass, an optional string section.
class VxDancehallStyle : public VxRuleKit {
 public:
  VxBuildResult Build() override;
};
