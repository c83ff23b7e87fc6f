#include "VxStubAlpha.h"

VxStubAlpha::VxStubAlpha() : VxPersistable() {}

int VxStubAlpha::TransferData() {
  return 0;
}

void VxStubAlpha::AbsoluteValuesDone() {}
