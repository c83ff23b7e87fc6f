// VxLibraryPage: its construction; the page's issue adds the definitions of its handlers here.
#include "VxLibraryPage.h"

#include "VxScreenCore.h"

VxLibraryPage::VxLibraryPage(VxScreenCore& aCore) : mCore(aCore) {}
