// VxTransportPage: its construction; the page's issue adds the definitions of its handlers here.
#include "VxTransportPage.h"

#include "VxScreenCore.h"

VxTransportPage::VxTransportPage(VxScreenCore& aCore) : mCore(aCore) {}
