// The five recent-project rows of the home page, drawn from the engine alone. Built before the project
// page, which redraws them after opening or saving a file.
#pragma once

#include <string>

#include "VxPageSeams.h"

class VxScreenCore;
class VxProjectFoldersPort;

// The five recent-project rows of the home page.
class VxRecentProjectList : public VxRecentProjectRows {
 public:
  VxRecentProjectList(VxScreenCore& aCore, VxProjectFoldersPort& aProjectFolders);
  // Adds a project file that was opened or saved to the recent list (nothing for ""), then redraws the
  // five rows.
  void RedrawRecentProjects(const std::string& aOpenedPath) override;

 private:
  VxScreenCore& mCore;
  VxProjectFoldersPort& mProjectFolders;
};
