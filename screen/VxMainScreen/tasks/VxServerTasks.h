// The workers of the background tasks that talk to the server or the engine: each runs on its task's
// own thread with a copy of what the task was queued with and hands everything back through its
// result (none touches a widget). Their result handlers belong to the pages that queue them. The
// error report task's worker is the main-screen core's own.
#pragma once

#include <chrono>
#include <initializer_list>
#include <stop_token>
#include <tuple>
#include <utility>

#include "VxPageSeams.h"
#include "VxServerLink.h"
#include "VxTaskScheduler.h"

class VxScreenCore;
class VxAccountPort;
class VxCataloguePort;
class VxCommunityBrowsePort;
class VxCommunitySongPort;
class VxCommunityListsPort;
class VxCurrentSongPort;
class VxExportPort;
class VxNewsPort;

// The engine ports the workers use.
struct VxServerTaskPorts {
  VxCurrentSongPort& mSong;
  VxCataloguePort& mCatalogue;
  VxNewsPort& mNews;
  VxExportPort& mExport;
  VxAccountPort& mAccount;
  VxCommunityBrowsePort& mBrowse;
  VxCommunitySongPort& mCommunitySong;
  VxCommunityListsPort& mCommunityLists;
};

// The key of a share's result that holds the upload id of the song a remix was made from, when the share
// uploaded that song first (the GUI thread records it in the current song's copy).
inline constexpr const char* VX_TASK_ORIGINAL_UPLOAD_ID = "original_upload_id";

// The key of a song file's result that holds the seconds its busy server named to wait (VxSongFileReply).
inline constexpr const char* VX_TASK_RETRY_AFTER = "retry_after";
// The keys of a like's data beside its song ("songInfo"): the seconds since the member's like before
// and the member's score, both taken at the press, so that a like sent again is the same like.
inline constexpr const char* VX_TASK_SINCE_LAST_LIKE = "since_last_like";
inline constexpr const char* VX_TASK_MEMBER_SCORE = "member_score";

// The pause before a catalogue song is composed.
inline constexpr std::chrono::milliseconds VX_COMPOSE_PAUSE{200};

class VxServerTasks {
 public:
  // The news refresh hands the articles' count and the page's first to aNewsPanel.
  VxServerTasks(VxScreenCore& aCore, const VxServerTaskPorts& aPorts, VxNewsPanel& aNewsPanel);
  VxServerTasks(const VxServerTasks&) = delete;
  VxServerTasks& operator=(const VxServerTasks&) = delete;

  // The scheduler's worker of a task that runs one of the workers below.
  using WorkerMethod = VxTaskValue (VxServerTasks::*)(const VxTaskValue&, std::stop_token);
  VxTaskScheduler::Worker WorkerOf(WorkerMethod aWorker);
  // A page's server task: its code, its worker among these and the page's handler of its result (null:
  // the result is not handled).
  template <class Page>
  using PageTask = std::tuple<int, WorkerMethod, void (Page::*)(const VxTaskRecord&)>;
  // Registers a page's server tasks with the scheduler.
  template <class Page>
  void RegisterPageTasks(VxTaskScheduler& aTasks, Page& aPage, std::initializer_list<PageTask<Page>> aPageTasks) {
    for (const auto& [code, worker, handler] : aPageTasks) {
      VxTaskScheduler::ResultHandler onResult;
      if (handler) onResult = [&aPage, handler = handler](const VxTaskRecord& aRecord) { (aPage.*handler)(aRecord); };
      aTasks.RegisterTask(code, WorkerOf(worker), std::move(onResult));
    }
  }

  // ---- Workers of the background tasks (each on its task's own thread) ----
  // Fetches new news articles and counts the news pages.
  VxTaskValue RefreshNewsWorker(const VxTaskValue& aData, std::stop_token aStop);
  // Downloads the picture of one news article.
  VxTaskValue DownloadNewsPictureWorker(const VxTaskValue& aData, std::stop_token aStop);
  // Fetches the logged-in user's profile.
  VxTaskValue FetchProfileWorker(const VxTaskValue& aData, std::stop_token aStop);
  // Uploads the user's display name and bio.
  VxTaskValue UploadProfileWorker(const VxTaskValue& aData, std::stop_token aStop);
  // Composes a planned song of a catalogue album.
  VxTaskValue ComposeCatalogueSongWorker(const VxTaskValue& aData, std::stop_token aStop);
  // Fetches the seeds of the catalogue's album pack.
  VxTaskValue FetchAlbumPackWorker(const VxTaskValue& aData, std::stop_token aStop);
  // Searches the catalogue albums of one genre.
  VxTaskValue DrawGenreAlbumPackWorker(const VxTaskValue& aData, std::stop_token aStop);
  // Renders the current song to an audio file.
  VxTaskValue ExportAudioWorker(const VxTaskValue& aData, std::stop_token aStop);
  // Asks the server for a composed song's validation text.
  VxTaskValue FetchSongValidationWorker(const VxTaskValue& aData, std::stop_token aStop);

  // ---- Workers of the community tasks ----
  // Asks whether the server holds an earlier submission of a song.
  VxTaskValue CheckCommunitySongWorker(const VxTaskValue& aData, std::stop_token aStop);
  // Uploads (or updates) a shared song.
  VxTaskValue ShareSongWorker(const VxTaskValue& aData, std::stop_token aStop);
  // Downloads a community song list (the charts in two halves).
  VxTaskValue FetchSongListWorker(const VxTaskValue& aData, std::stop_token aStop);
  // Downloads a list of community artists.
  VxTaskValue FetchUserListWorker(const VxTaskValue& aData, std::stop_token aStop);
  // Downloads a community song's file.
  VxTaskValue DownloadSongFileWorker(const VxTaskValue& aData, std::stop_token aStop);
  // Registers a community event (a play); the server's answer (one sending).
  VxTaskValue SendCommunityEventWorker(const VxTaskValue& aData, std::stop_token aStop);
  // Downloads the activity and notification lists that are outdated.
  VxTaskValue FetchActivityWorker(const VxTaskValue& aData, std::stop_token aStop);
  // Asks the server to clear the user's notifications.
  VxTaskValue ClearNotificationsWorker(const VxTaskValue& aData, std::stop_token aStop);
  // Downloads one community song's information.
  VxTaskValue FetchSongInfoWorker(const VxTaskValue& aData, std::stop_token aStop);
  // Posts a comment on a community song.
  VxTaskValue PostCommentWorker(const VxTaskValue& aData, std::stop_token aStop);
  // Downloads a community song's comments.
  VxTaskValue FetchCommentsWorker(const VxTaskValue& aData, std::stop_token aStop);
  // Likes a community song ({"songInfo", VX_TASK_SINCE_LAST_LIKE, VX_TASK_MEMBER_SCORE}); the server's
  // answer (one sending).
  VxTaskValue LikeSongWorker(const VxTaskValue& aData, std::stop_token aStop);
  // Follows an artist.
  VxTaskValue FollowArtistWorker(const VxTaskValue& aData, std::stop_token aStop);
  // Stops following an artist.
  VxTaskValue UnfollowArtistWorker(const VxTaskValue& aData, std::stop_token aStop);

 private:
  VxScreenCore& mCore;
  VxCurrentSongPort& mSongPort;
  VxCataloguePort& mCataloguePort;
  VxNewsPort& mNewsPort;
  VxExportPort& mExportPort;
  VxAccountPort& mAccountPort;
  VxCommunityBrowsePort& mBrowsePort;
  VxCommunitySongPort& mCommunitySongPort;
  VxCommunityListsPort& mCommunityLists;
  VxNewsPanel& mNewsPanel;
};
