// VxHomePage: its construction; the page's issue adds the definitions of its handlers here.
#include "VxHomePage.h"

#include "VxScreenCore.h"

VxHomePage::VxHomePage(VxScreenCore& aCore) : mCore(aCore) {}
