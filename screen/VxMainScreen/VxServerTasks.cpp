// VxServerTasks: its construction; the page's issue adds the definitions of its handlers here.
#include "VxServerTasks.h"

#include "VxScreenCore.h"

VxServerTasks::VxServerTasks(VxScreenCore& aCore) : mCore(aCore) {}
