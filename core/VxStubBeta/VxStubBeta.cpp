/*
 * Construction adds nothing to what the VxStubGamma constructor sets up.
 */
#include "VxStubBeta.h"

VxStubBeta::VxStubBeta() : VxStubGamma() {}
