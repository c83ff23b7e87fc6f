/*
 * Construction only runs the default constructor of the VxPersistable base.
 */
#include "VxStubGamma.h"

VxStubGamma::VxStubGamma() : VxPersistable() {}
