// A manager-shaped placeholder with no state of its own: its preparation succeeds and does nothing.
#pragma once

#include "VxPersistable.h"

class VxStubAlpha : public VxPersistable {
 public:
  VxStubAlpha();
  // Preparation: changes nothing and returns 0 (success).
  int Prepare();
  // Does nothing.
  void DoNothing();
};
