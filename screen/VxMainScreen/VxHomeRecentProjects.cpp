// VxHomePage: the five recent projects of the home page. (The news panel is in VxHomePage.cpp.)
//
// Row n (1..5) shows entry n - 1 of the user store's recent list: the file name as a link that opens
// the project, two spaces and the folder in grey, and a button that removes the row. A free place shows
// an empty row whose controls are hidden and disabled.
#include "VxHomePage.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <stdexcept>

#include <QString>

#include "VxAccountForms.h"
#include "VxLog.h"
#include "VxScreenCore.h"
#include "VxUserStore.h"

namespace {

std::shared_ptr<VxUserStore> StoreOf(VxScreenCore& aCore) {
  std::shared_ptr<VxUserStore> store = aCore.Engine().UserStore();
  if (!store) throw std::runtime_error("the engine has no user store");
  return store;
}

}  // namespace

std::string VxHomePage::RecentProjectText(const std::string& aPath) {
  if (aPath.empty()) return {};
  const std::filesystem::path path(aPath);
  const std::string name = path.filename().string();
  const std::string folder = path.parent_path().string();
  // The name and the folder are the user's text: escaped, never read as markup.
  return "<a href=\"open\">" + QString::fromStdString(name).toHtmlEscaped().toStdString() + "</a>&nbsp;&nbsp;" +
         VxMarkupToHtml("[color=#7f7f7f]" + folder + "[/color]");
}

void VxHomePage::RedrawRecentProjects(const std::string& aOpenedPath) {
  const std::shared_ptr<VxUserStore> store = StoreOf(mCore);
  if (!aOpenedPath.empty()) store->AddRecentFile(aOpenedPath);
  const std::vector<std::string> files = store->GetRecentFiles();
  const bool none = std::all_of(files.begin(), files.end(), [](const std::string& aFile) { return aFile.empty(); });
  VxWidgetHost& host = mCore.Host();
  for (std::size_t row = 0; row < 5; ++row) {
    const std::string entry = row < files.size() ? files[row] : std::string();
    const bool used = !entry.empty();
    // An empty list says so on its first row.
    const bool hint = none && row == 0;
    host.SetText(VX_WIDGET_RECENT_PROJECT_LABELS[row], hint ? std::string(VX_TEXT_NO_RECENT_PROJECTS) : RecentProjectText(entry));
    host.SetVisible(VX_WIDGET_RECENT_PROJECT_LABELS[row], used || hint);
    host.SetEnabled(VX_WIDGET_RECENT_PROJECT_LABELS[row], used || hint);
    host.SetVisible(VX_WIDGET_RECENT_PROJECT_REMOVE_BUTTONS[row], used);
    host.SetEnabled(VX_WIDGET_RECENT_PROJECT_REMOVE_BUTTONS[row], used);
  }
}

void VxHomePage::OpenRecentProject(int aRow) {
  const std::shared_ptr<VxUserStore> store = StoreOf(mCore);
  const std::vector<std::string> files = store->GetRecentFiles();
  const bool valid = aRow >= 0 && static_cast<std::size_t>(aRow) < files.size() && !files[static_cast<std::size_t>(aRow)].empty();
  assert_(VX_SITE_RECENT_PROJECT_EMPTY, valid);
  if (!valid || !mCore.Pages().openProjectFile) return;
  const std::string path = files[static_cast<std::size_t>(aRow)];
  // The entry leaves the list now; a successful open puts it back at the top and a file that is gone
  // stays out. The rows are redrawn at once, so they always show the stored list.
  store->RemoveRecentFile(aRow);
  mCore.Pages().openProjectFile(path);
  RedrawRecentProjects(std::string());
}

void VxHomePage::RemoveRecentProject(int aRow) {
  if (aRow < 0 || aRow >= 5) return;
  StoreOf(mCore)->RemoveRecentFile(aRow);
  RedrawRecentProjects(std::string());
}
