// VxCommunitySongPage: its construction; the page's issue adds the definitions of its handlers here.
#include "VxCommunitySongPage.h"

#include "VxScreenCore.h"

VxCommunitySongPage::VxCommunitySongPage(VxScreenCore& aCore) : mCore(aCore) {}
