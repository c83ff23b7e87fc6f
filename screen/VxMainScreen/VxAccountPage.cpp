// VxAccountPage: its construction; the page's issue adds the definitions of its handlers here.
#include "VxAccountPage.h"

#include "VxScreenCore.h"

VxAccountPage::VxAccountPage(VxScreenCore& aCore) : mCore(aCore) {}
