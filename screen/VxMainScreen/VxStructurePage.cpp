// VxStructurePage: its construction; the page's issue adds the definitions of its handlers here.
#include "VxStructurePage.h"

#include "VxScreenCore.h"

VxStructurePage::VxStructurePage(VxScreenCore& aCore) : mCore(aCore) {}
