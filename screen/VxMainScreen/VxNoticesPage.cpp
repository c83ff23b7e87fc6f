// VxNoticesPage: its construction; the page's issue adds the definitions of its handlers here.
#include "VxNoticesPage.h"

#include "VxScreenCore.h"

VxNoticesPage::VxNoticesPage(VxScreenCore& aCore) : mCore(aCore) {}
