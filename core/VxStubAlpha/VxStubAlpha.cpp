/*
 * Neither method touches state, so they can be called in whatever order.
 */
#include "VxStubAlpha.h"

VxStubAlpha::VxStubAlpha() : VxPersistable() {}

int VxStubAlpha::Prepare() { return 0; }

void VxStubAlpha::DoNothing() {}
