// The home page: the news panel (three articles a page) and the five recent projects. (The account
// panel beside them is the account page's.)
//
// It offers VxNewsPanel; its recent-project rows (VxRecentProjectList, drawn from the engine alone) are
// built before the project page, which redraws them after opening or saving a file. It opens a recent
// project through the project page (VxProjectFiles).
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

#include "VxPageSeams.h"
#include "VxRecentProjectList.h"
#include "VxNewsPort.h"
#include "VxTaskScheduler.h"

class VxActionRegistry;
class VxServerTasks;
class VxScreenCore;
class VxNewsPort;
class VxProjectFoldersPort;

// Site code: a recent-project row without a file was asked to open.
inline constexpr std::int64_t VX_SITE_RECENT_PROJECT_EMPTY_ROW = 89035678;

class VxHomePage : public VxNewsPanel {
 public:
  VxHomePage(VxScreenCore& aCore, VxNewsPort& aNewsPort, VxProjectFoldersPort& aProjectFolders,
             VxRecentProjectList& aRecentProjects, VxProjectFiles& aProjects);
  VxHomePage(const VxHomePage&) = delete;
  VxHomePage& operator=(const VxHomePage&) = delete;

  // Registers the page's handlers of its layout actions.
  void RegisterActions(VxActionRegistry& aActions);
  // Registers the page's server tasks: the workers of aWorkers, the page's result handlers.
  void RegisterTasks(VxServerTasks& aWorkers);

  // ---- News panel ----
  // The articles available and the first of the page's three (-1 none); any thread.
  void SetNewsPageStart(std::int64_t aCount, std::int64_t aFirstShown) override;
  std::int64_t NewsCount() const { return mNewsCount.load(); }
  std::int64_t FirstNewsShown() const { return mFirstNewsShown.load(); }
  // Redraws the three article slots, the position text and the paging buttons.
  void RedrawNewsPanel() override;
  // Result handler of a picture download: shows the picture when its article is on the page.
  void OnNewsPictureDownloaded(const VxTaskRecord& aRecord);
  // Shows the three older articles.
  void ShowOlderNews();
  // Shows the three newer articles.
  void ShowNewerNews();
  // Opens the link of the article in a slot (1..3).
  void OpenNewsLink(int aSlot);

  // ---- Recent projects ----
  // Opens the project of a row (0..4).
  void OpenRecentProject(int aRow);
  // Removes a row (0..4) from the recent list.
  void RemoveRecentProject(int aRow);

 private:
  VxScreenCore& mCore;
  VxNewsPort& mNewsPort;
  VxProjectFoldersPort& mProjectFolders;
  VxRecentProjectList& mRecentProjects;
  VxProjectFiles& mProjects;
  // Set by the news workers, read on the GUI thread.
  std::atomic<std::int64_t> mNewsCount{0};
  std::atomic<std::int64_t> mFirstNewsShown{-1};
};
