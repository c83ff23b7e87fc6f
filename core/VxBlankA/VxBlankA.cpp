#include "VxBlankA.h"

namespace VxBlankA {
std::ostream* followerDataFile = nullptr;
std::optional<int> windowWidth;
std::optional<int> windowHeight;
}  // namespace VxBlankA
