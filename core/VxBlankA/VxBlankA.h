// Process-wide values that other modules hang here.
#pragma once

#include <optional>
#include <ostream>

namespace VxBlankA {
// The open HTML trace file; the log writes one trace line per message to it when tracing is on.
extern std::ostream* traceFile;
// The main window's size in pixels as the window reports it, written on every resize (nothing before
// the first one). GUI thread only.
extern std::optional<int> windowWidth;
extern std::optional<int> windowHeight;
}  // namespace VxBlankA
