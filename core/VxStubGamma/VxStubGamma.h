// A persistable object with no state of its own: the base of the name and catalogue generator and of
// VxStubBeta.
#pragma once

#include "VxPersistable.h"

class VxStubGamma : public VxPersistable {
 public:
  VxStubGamma();
};
