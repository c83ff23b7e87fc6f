// Writing a value to a file as indented, human-readable JSON.
#pragma once

#include <string>

#include "VxJsonText.h"

// Writes aValue to the file aPath as indented JSON text (JsonIndentedText: four spaces per
// level, ", " and ": " separators, keys in the map's order, non-ASCII as UTF-8, no line break after the
// last bracket), creating the file or replacing its content. The folder must exist.
// The whole text is made before the file is touched: a value that cannot be written raises
// VxJsonWriteError and an existing file stays as it was. The file is replaced through a temporary
// file, so a failed write (std::system_error) also leaves the previous file byte for byte.
void WriteJsonFile(const VxJson& aValue, const std::string& aPath);
