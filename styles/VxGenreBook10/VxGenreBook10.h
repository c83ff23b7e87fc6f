// Genre styles of group 7, second module: Reggae, Reggaeton and Dancehall.
//
//   class                      genre constant              id  shown as
//   VxGenreBook10              VX_MUSICTYPE_PSY            55  "Reggae"
//   VxTechnoTranceStyleRules   VX_MUSICTYPE_ORCHESTRA      56  "Reggaeton"
//   VxFusedFilterExtra         VX_MUSICTYPE_CONTRY         16  "Dancehall"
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
class VxTechnoTranceStyleRules : public VxRuleKit {
 public:
  VxBuildResult Build() override;
};

// Dancehall (genre 16): tempos 90-115, a third intro of backing and bass, an optional string section.
class VxFusedFilterExtra : public VxRuleKit {
 public:
  VxBuildResult Build() override;
};
