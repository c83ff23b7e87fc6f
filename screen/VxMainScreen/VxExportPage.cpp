// VxExportPage: its construction; the page's issue adds the definitions of its handlers here.
#include "VxExportPage.h"

#include "VxScreenCore.h"

VxExportPage::VxExportPage(VxScreenCore& aCore) : mCore(aCore) {}
