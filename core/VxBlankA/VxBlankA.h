// Process-wide values that other modules hang here.
#pragma once

#include <ostream>

namespace VxBlankA {
// The open HTML trace file; the log writes one trace line per message to it when tracing is on.
extern std::ostream* traceFile;
}  // namespace VxBlankA
