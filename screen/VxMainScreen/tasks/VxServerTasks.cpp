// VxServerTasks: the workers of the application and service tasks. Each runs on its task's own thread,
// reaches the engine only through the engine ports it was given and hands everything back
// through its result; a failure the engine reports as a value travels in the result, and what the user
// sees of it is the result handler's choice.
#include "VxServerTasks.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "VxConstants.h"
#include "VxLog.h"
#include <string>

#include "VxAccountPort.h"
#include "VxCataloguePort.h"
#include "VxExportPort.h"
#include "VxJsonText.h"
#include "VxNewsPort.h"
#include "VxScreenCore.h"
#include "VxCommunityBrowsePort.h"
#include "VxCommunitySongPort.h"
#include "VxCurrentSongPort.h"

namespace {

// A whole number of a dictionary, or the fallback.
std::int64_t NumberIn(const VxJson& aData, const char* aKey, std::int64_t aFallback) {
  const auto found = aData.find(aKey);
  return found != aData.end() && found->is_number_integer() ? found->get<std::int64_t>() : aFallback;
}

}  // namespace

VxServerTasks::VxServerTasks(VxScreenCore& aCore, const VxServerTaskPorts& aPorts, VxNewsPanel& aNewsPanel)
    : mCore(aCore),
      mSongPort(aPorts.mSong),
      mCataloguePort(aPorts.mCatalogue),
      mNewsPort(aPorts.mNews),
      mExportPort(aPorts.mExport),
      mAccountPort(aPorts.mAccount),
      mBrowsePort(aPorts.mBrowse),
      mCommunitySongPort(aPorts.mCommunitySong),
      mCommunityLists(aPorts.mCommunityLists),
      mNewsPanel(aNewsPanel) {}

VxTaskScheduler::Worker VxServerTasks::WorkerOf(WorkerMethod aWorker) {
  return [this, aWorker](const VxTaskValue& aData, std::stop_token aStop) {
    return (this->*aWorker)(aData, std::move(aStop));
  };
}

VxTaskValue VxServerTasks::RefreshNewsWorker(const VxTaskValue&, std::stop_token) {
  auto [added, code] = mNewsPort.FetchNewsItems();
  if (code > 0) {
    ReportError("Unable to update article data", code, "ARTICLES");
    return static_cast<std::int64_t>(code);
  }
  const auto [count, first] = mNewsPort.GetNewsCountAndLastPage();
  mNewsPanel.SetNewsPageStart(count, first);
  for (VxNewsItem& article : added) {
    print_("Adding Bg job download image", "ARTICLES");
    mCore.Tasks().QueueTask(VX_TASK_DOWNLOAD_ARTICLE_IMAGE, std::move(article));
  }
  return static_cast<std::int64_t>(code);
}

VxTaskValue VxServerTasks::DownloadNewsPictureWorker(const VxTaskValue& aData, std::stop_token) {
  const auto* article = std::any_cast<VxNewsItem>(&aData);
  if (!article) return static_cast<std::int64_t>(VX_NEWS_PICTURE_NAME_UNSAFE);
  const int code = mNewsPort.DownloadNewsPicture(*article);
  if (code != 0) ReportError("Unable to download article image", code, "ARTICLES");
  return static_cast<std::int64_t>(code);
}

VxTaskValue VxServerTasks::FetchProfileWorker(const VxTaskValue&, std::stop_token) {
  const int code = mAccountPort.FetchOwnProfile();
  if (code > 0) ReportError("Unable to download user profile", code, "USER");
  return static_cast<std::int64_t>(code);
}

VxTaskValue VxServerTasks::UploadProfileWorker(const VxTaskValue&, std::stop_token) {
  const int code = mAccountPort.UploadProfile();
  if (code > 0) ReportError("Unable to upload user profile", code, "USER");
  return static_cast<std::int64_t>(code);
}

VxTaskValue VxServerTasks::ComposeCatalogueSongWorker(const VxTaskValue& aData, std::stop_token aStop) {
  if (!PauseUnlessStopped(VX_COMPOSE_PAUSE, aStop)) return static_cast<std::int64_t>(VX_TASK_WORKER_FAILED);
  const VxJson data = TaskDictionaryOf(aData);
  const int code = mCataloguePort.ComposeCatalogueSong(NumberIn(data, "album", -1), NumberIn(data, "song", -1));
  if (code > 0) ReportError("Error while selecting Tuvora song", code, "COMPOSER");
  return static_cast<std::int64_t>(code);
}

VxTaskValue VxServerTasks::FetchAlbumPackWorker(const VxTaskValue&, std::stop_token) {
  return mCataloguePort.RequestCatalogueSeeds();
}

VxTaskValue VxServerTasks::DrawGenreAlbumPackWorker(const VxTaskValue& aData, std::stop_token) {
  const VxJson data = TaskDictionaryOf(aData);
  return static_cast<std::int64_t>(
      mCataloguePort.DrawGenreCatalogue(NumberIn(data, "genre", -1), NumberIn(data, "quant", 0)));
}

VxTaskValue VxServerTasks::FetchSongValidationWorker(const VxTaskValue& aData, std::stop_token) {
  const auto* song = std::any_cast<std::shared_ptr<const VxTune>>(&aData);
  if (!song || !*song) return VxJson::object();
  // The song itself stays in the task's data, where the handler finds it.
  return mCataloguePort.RequestSongValidation(*song);
}

// ---------------------------------------------------------------------------------------------------
// Audio export (task VX_TASK_RENDER_AUDIO): data {"filename", "options"}, result the export's code.

VxTaskValue VxServerTasks::ExportAudioWorker(const VxTaskValue& aData, std::stop_token aStop) {
  const auto& data = std::any_cast<const VxJson&>(aData);
  return static_cast<std::int64_t>(
      mExportPort.ExportAudio(data.at("filename").get<std::string>(), data.at("options"), aStop));
}
