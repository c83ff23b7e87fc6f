// The five recent-project rows: file name and folder of each recent project file.
#include "VxRecentProjectList.h"

#include <algorithm>
#include <filesystem>
#include <string_view>
#include <vector>

#include "VxMarkup.h"
#include "VxScreenCore.h"
#include "VxUserSettingPorts.h"

VxRecentProjectList::VxRecentProjectList(VxScreenCore& aCore, VxProjectFoldersPort& aProjectFolders)
    : mCore(aCore), mProjectFolders(aProjectFolders) {}

void VxRecentProjectList::RedrawRecentProjects(const std::string& aOpenedPath) {
  if (!aOpenedPath.empty()) mProjectFolders.AddRecentProject(aOpenedPath);
  const std::vector<std::string> recent = mProjectFolders.GetRecentProjects();
  const bool none = std::all_of(recent.begin(), recent.end(), [](const std::string& aPath) { return aPath.empty(); });
  mCore.Host().SetVisible(VX_WIDGET_RECENT_PROJECTS_EMPTY, none);
  for (std::size_t row = 0; row < std::size(VX_WIDGET_RECENT_PROJECT_LABELS); ++row) {
    const std::string entry = row < recent.size() ? recent[row] : std::string();
    std::string name;
    std::string folder;
    if (!entry.empty()) {
      const std::filesystem::path path(entry);
      name = path.filename().string();
      folder = path.parent_path().string();
    }
    // The file name, two blanks and the folder in grey; the names are shown as typed.
    mCore.Host().SetText(VX_WIDGET_RECENT_PROJECT_LABELS[row],
                         VxEscapeMarkup(name) + "  [color=#7f7f7f]" + VxEscapeMarkup(folder) + "[/color]");
    // The row's open button covers the row and is announced with the file it opens.
    const std::string_view open = VX_WIDGET_RECENT_PROJECT_OPEN_BUTTONS[row];
    mCore.Host().SetVisible(open, !entry.empty());
    mCore.Host().SetEnabled(open, !entry.empty());
    if (!entry.empty()) mCore.Host().SetAccessibleName(open, "Open " + name + " in " + folder);
    mCore.Host().SetVisible(VX_WIDGET_RECENT_PROJECT_REMOVE_BUTTONS[row], !entry.empty());
    mCore.Host().SetEnabled(VX_WIDGET_RECENT_PROJECT_REMOVE_BUTTONS[row], !entry.empty());
  }
}
