#include "VxJsonFile.h"

#include "VxFileReplace.h"

void DumpAsJSON(const VxJson& aTrnsltdStr, const std::string& aRootName) {
  const std::string text = JsonIndentedText(aTrnsltdStr);
  WriteFileReplacing(aRootName, text);
}
