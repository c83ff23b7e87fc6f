// The merge of the layout files: the layout rules are written as one Qt Designer file per page and
// popup (app/layout/*.ui); a placeholder widget whose dynamic property "vxInclude" names another file
// stands for that file's top widget (which must carry the placeholder's object name). The merge puts
// every included file in place of its placeholder, keeping the placeholder's attributes (a tab's title),
// and gathers the custom widget declarations of all files into the result: the one layout file that the
// program loads.
#pragma once

#include <QString>

struct VxMergeResult {
  bool mOk = false;
  QString mText;   // the merged layout (when mOk)
  QString mError;  // what went wrong (otherwise)
};

// Merges the layout whose root file lies in aFolder.
VxMergeResult MergeLayout(const QString& aFolder, const QString& aRootFile);
