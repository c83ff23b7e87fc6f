// Every named constant and table that the modules share.
#pragma once

#include "VxConstantsApp.h"
#include "VxConstantsBuild.h"
#include "VxConstantsFormats.h"
#include "VxConstantsGenres.h"
#include "VxConstantsLibrary.h"
#include "VxConstantsLog.h"
#include "VxConstantsMusic.h"
#include "VxConstantsSound.h"
#include "VxText.h"
