// VxHomePage: the news panel (three articles a page) and the five recent projects.
#include "VxHomePage.h"
#include "VxActionRegistry.h"
#include "VxLayoutActions.h"
#include "VxServerTasks.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <string_view>

#include <QImage>

#include "VxLog.h"
#include "VxMarkup.h"
#include "VxScreenCore.h"
#include "VxNewsPort.h"
#include "VxUserSettingPorts.h"

VxHomePage::VxHomePage(VxScreenCore& aCore, VxNewsPort& aNewsPort, VxProjectFoldersPort& aProjectFolders,
                       VxRecentProjectList& aRecentProjects, VxProjectFiles& aProjects)
    : mCore(aCore),
      mNewsPort(aNewsPort),
      mProjectFolders(aProjectFolders),
      mRecentProjects(aRecentProjects),
      mProjects(aProjects) {}

// ---- News panel ----

namespace {

bool IsWebLink(const std::string& aLink) { return aLink.rfind("https://", 0) == 0 || aLink.rfind("http://", 0) == 0; }

}  // namespace

void VxHomePage::SetNewsPageStart(std::int64_t aCount, std::int64_t aFirstShown) {
  mNewsCount.store(aCount);
  mFirstNewsShown.store(aFirstShown);
}

void VxHomePage::RedrawNewsPanel() {
  VxWidgetHost& host = mCore.Host();
  const std::int64_t first = mFirstNewsShown.load();
  const std::int64_t count = mNewsCount.load();
  int slot = 3;  // the oldest article of the page goes to slot 3
  std::array<bool, 3> shown{false, false, false};
  for (const VxNewsItem& article : mNewsPort.NewsPage(first)) {
    if (slot < 1) break;
    shown[static_cast<std::size_t>(slot - 1)] = true;
    const auto at = static_cast<std::size_t>(slot - 1);
    host.SetText(VX_WIDGET_NEWS_DATES[at], article.mDate);
    host.SetText(VX_WIDGET_NEWS_TITLES[at], article.mTitle);
    host.SetText(VX_WIDGET_NEWS_CONTENTS[at], article.mContent);
    host.SetText(VX_WIDGET_NEWS_LINK_BUTTONS[at], article.mLinkText);
    // A missing picture shows the placeholder: no picture. The picture was read when it was downloaded.
    host.SetPicture(VX_WIDGET_NEWS_PICTURES[at], article.mPicturePresent ? article.mPicture : QImage());
    --slot;
  }
  // Slots above the page's articles are empty: hidden, so that no empty card or an older page's article
  // shows. Without any news the first card stays with its "no news" text.
  for (int empty = 1; empty <= 3; ++empty) {
    host.SetVisible(VX_WIDGET_NEWS_SLOTS[static_cast<std::size_t>(empty - 1)],
                    empty > slot || (count == 0 && empty == 1));
  }
  // A card's link opens its article's link: without an article there is nothing to open.
  for (std::size_t card = 0; card < shown.size(); ++card)
    host.SetEnabled(VX_WIDGET_NEWS_LINK_BUTTONS[card], shown[card]);
  const std::int64_t firstShown = first + 1;
  const std::int64_t lastShown = firstShown + 2 < count ? firstShown + 2 : count;
  host.SetText(VX_WIDGET_NEWS_POSITION,
               std::to_string(firstShown) + "-" + std::to_string(lastShown) + " of " + std::to_string(count));
  host.SetEnabled(VX_WIDGET_NEWER_NEWS_BUTTON, lastShown != count);
  host.SetEnabled(VX_WIDGET_OLDER_NEWS_BUTTON, firstShown != 1);
}

void VxHomePage::OnNewsPictureDownloaded(const VxTaskRecord& aRecord) {
  const auto* downloaded = std::any_cast<VxNewsItem>(&aRecord.mData);
  if (!downloaded || !downloaded->mIdentity) return;
  const std::int64_t first = mFirstNewsShown.load();
  int slot = 3;
  for (const VxNewsItem& article : mNewsPort.NewsPage(first)) {
    if (slot < 1) break;
    if (article.mIdentity == downloaded->mIdentity && article.mPicturePresent) {
      mCore.Host().SetPicture(VX_WIDGET_NEWS_PICTURES[static_cast<std::size_t>(slot - 1)], article.mPicture);
    }
    --slot;
  }
}

void VxHomePage::ShowOlderNews() {
  auto& first = mFirstNewsShown;
  first.store(std::max<std::int64_t>(first.load() - 3, 0));
  RedrawNewsPanel();
}

void VxHomePage::ShowNewerNews() {
  auto& first = mFirstNewsShown;
  const std::int64_t count = mNewsCount.load();
  std::int64_t next = first.load() + 3;
  if (next + 2 >= count) next = count - 3;
  // Fewer than three articles: the page stays at the first.
  first.store(std::max<std::int64_t>(next, 0));
  RedrawNewsPanel();
}

void VxHomePage::OpenNewsLink(int aSlot) {
  if (aSlot < 1 || aSlot > 3) return;
  const std::int64_t position = mFirstNewsShown.load() + 3 - aSlot;
  const std::string link = mNewsPort.GetArticleLinkAction(position);
  print_("Opening: " + link, "ARTICLES");
  // Only web links reach the browser; an empty or other link opens nothing.
  if (IsWebLink(link)) mNewsPort.OpenWebLink(link);
}

// ---- Recent projects ----

void VxHomePage::OpenRecentProject(int aRow) {
  const std::vector<std::string> recent = mProjectFolders.GetRecentProjects();
  const std::string path =
      aRow >= 0 && static_cast<std::size_t>(aRow) < recent.size() ? recent[static_cast<std::size_t>(aRow)] : "";
  ReportIfFalse(VX_SITE_RECENT_PROJECT_EMPTY_ROW, !path.empty());
  // The entry leaves the list and the rows follow at once, so that they always show the stored list
  // (also when the unsaved-project question is answered by staying); a successful open puts the file
  // back at the top, a file that is gone stays out.
  mProjectFolders.RemoveRecentProject(aRow);
  mRecentProjects.RedrawRecentProjects("");
  mProjects.OpenProjectFile(path);
}

void VxHomePage::RemoveRecentProject(int aRow) {
  mProjectFolders.RemoveRecentProject(aRow);
  mRecentProjects.RedrawRecentProjects("");
}

void VxHomePage::RegisterActions(VxActionRegistry& aActions) {
  RegisterPageActions<VxHomePage>(aActions, *this,
                                  {
                                      {VX_ACTION_SHOW_OLDER_NEWS, &VxHomePage::ShowOlderNews},
                                      {VX_ACTION_SHOW_NEWER_NEWS, &VxHomePage::ShowNewerNews},
                                  });
  for (int row = 0; row < static_cast<int>(VX_ACTION_REMOVE_RECENT_PROJECT.size()); ++row) {
    aActions.RegisterAction(VX_ACTION_OPEN_RECENT_PROJECT[row], [this, row] { OpenRecentProject(row); });
    aActions.RegisterAction(VX_ACTION_REMOVE_RECENT_PROJECT[row], [this, row] { RemoveRecentProject(row); });
  }
  for (int slot = 1; slot <= static_cast<int>(VX_ACTION_OPEN_NEWS_LINK.size()); ++slot) {
    aActions.RegisterAction(VX_ACTION_OPEN_NEWS_LINK[slot - 1], [this, slot] { OpenNewsLink(slot); });
  }
}

void VxHomePage::RegisterTasks(VxServerTasks& aWorkers) {
  mCore.Tasks().RegisterTask(VX_TASK_REFRESH_NEWS, aWorkers.WorkerOf(&VxServerTasks::RefreshNewsWorker),
                             [this](const VxTaskRecord&) { RedrawNewsPanel(); });
  mCore.Tasks().RegisterTask(VX_TASK_DOWNLOAD_ARTICLE_IMAGE,
                             aWorkers.WorkerOf(&VxServerTasks::DownloadNewsPictureWorker),
                             [this](const VxTaskRecord& aRecord) { OnNewsPictureDownloaded(aRecord); });
}
