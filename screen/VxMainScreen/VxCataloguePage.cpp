// VxCataloguePage: its construction; the page's issue adds the definitions of its handlers here.
#include "VxCataloguePage.h"

#include "VxScreenCore.h"

VxCataloguePage::VxCataloguePage(VxScreenCore& aCore) : mCore(aCore) {}
