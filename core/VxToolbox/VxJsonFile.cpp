/*
 * Passes the complete text from the JSON formatter to the replacing writer.
 */
#include "VxJsonFile.h"

#include "VxFileReplace.h"

void WriteJsonFile(const VxJson& aValue, const std::string& aPath) {
  const std::string text = JsonIndentedText(aValue);
  WriteFileReplacing(aPath, text);
}
