// VxCommunityBrowse: its construction; the page's issue adds the definitions of its handlers here.
#include "VxCommunityBrowse.h"

#include "VxScreenCore.h"

VxCommunityBrowse::VxCommunityBrowse(VxScreenCore& aCore) : mCore(aCore) {}
