// Every named constant and table that the modules share.
#pragma once

#include "VxConstantsBuild.h"
#include "VxConstantsLog.h"
#include "VxText.h"
