#include "VxBlankA.h"

namespace VxBlankA {
std::ostream* followerDataFile = nullptr;
}  // namespace VxBlankA
