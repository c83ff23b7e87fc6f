// A placeholder object with no state of its own; the engine holds one.
#pragma once

#include "VxStubGamma.h"

class VxStubBeta : public VxStubGamma {
 public:
  VxStubBeta();
};
