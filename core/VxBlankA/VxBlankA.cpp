#include "VxBlankA.h"

namespace VxBlankA {
std::ostream* traceFile = nullptr;
}  // namespace VxBlankA
