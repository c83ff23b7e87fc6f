#include "VxBlankA.h"

namespace VxBlankA {
std::ostream* traceFile = nullptr;
std::optional<int> windowWidth;
std::optional<int> windowHeight;
}  // namespace VxBlankA
