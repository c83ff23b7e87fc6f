// The community song pages beside the three song lists: filling them from a selection, comments,
// remixes, playing a community song, origins, likes, the artist buttons, and sharing the current song.
//
// It offers VxCommunitySongPages (to community browsing); it needs the community lists, the transport,
// the project page, its song list and the current song's views.
#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "VxConstants.h"
#include "VxJsonText.h"
#include "VxPageSeams.h"
#include "VxPageTypes.h"
#include "VxStampedList.h"
#include "VxTaskScheduler.h"
#include "VxWidgetHost.h"

class VxActionRegistry;
class VxScreenCore;
class VxServerTasks;
class VxSessionPort;
class VxHelpPort;
class VxCurrentSongPort;
class VxCommunityBrowsePort;
class VxCommunitySongPort;
class VxCommunityListsPort;
class VxFollowsAndLikesPort;

// The engine ports the song pages use.
struct VxCommunitySongPagePorts {
  VxSessionPort& mSession;
  VxHelpPort& mHelp;
  VxCurrentSongPort& mSong;
  VxCommunityBrowsePort& mBrowse;
  VxCommunitySongPort& mCommunitySong;
  VxCommunityListsPort& mCommunityLists;
  VxFollowsAndLikesPort& mFollowsAndLikes;
};

// A share that found no current song or no loaded copy when its turn came.
inline constexpr int VX_ENGINE_NO_SONG_TO_SHARE = 36251877;
// Status of a comments result that holds no server answer.
inline constexpr int VX_COMMENTS_NO_ANSWER = 61208094;
// Status of a like or a play result that holds no server answer.
inline constexpr int VX_LIKE_NO_ANSWER = 47019386;
inline constexpr int VX_PLAY_NO_ANSWER = 82550147;
// What the page says of a like that the server did not store (a busy server is told in the program's
// own words), and what the log says of such a play.
inline constexpr std::string_view VX_TEXT_LIKE_FAILED = "Unable to like song at this time!";
inline constexpr std::string_view VX_TEXT_PLAY_FAILED = "Unable to count the song's play on the server!";
// Site codes of the consistency checks of the song pages.
inline constexpr std::int64_t VX_SITE_ORIGIN_NOT_REMIX = 14265289;
inline constexpr std::int64_t VX_SITE_COMMENT_LIST_NAME = 58701102;
inline constexpr std::int64_t VX_SITE_COMMENTS_STORED_TWICE = 37264960;
inline constexpr std::int64_t VX_SITE_COMMENT_NO_SONG = 47712349;
inline constexpr std::int64_t VX_SITE_COMMENTED_NO_SONG = 23210098;
inline constexpr std::int64_t VX_SITE_REMIX_LIST_KIND = 27005143;
inline constexpr std::int64_t VX_SITE_REMIX_LIST_MISSING = 86769801;
inline constexpr std::int64_t VX_SITE_REMIX_PICK_NAME = 65654098;
inline constexpr std::int64_t VX_SITE_REMIX_PICK_NO_SONG = 58562531;
inline constexpr std::int64_t VX_SITE_ARTIST_DISCOVERY = 31425650;
inline constexpr std::int64_t VX_SITE_ARTIST_REMIX = 21889857;
inline constexpr std::int64_t VX_SITE_ARTIST_CHART = 78564410;
// The tag of the remix lists in the main screen's click state.
inline constexpr std::string_view VX_CLICK_TAG_REMIX_LISTS = "CommunityRemixesSimple";

class VxCommunitySongPage : public VxCommunitySongPages {
 public:
  VxCommunitySongPage(VxScreenCore& aCore, const VxCommunitySongPagePorts& aPorts, VxCommunityLists& aLists,
                      VxSongTransport& aTransport, VxProjectFiles& aProject, VxProjectSongRows& aProjectSongs,
                      VxCurrentSongViews& aCurrentSong);
  VxCommunitySongPage(const VxCommunitySongPage&) = delete;
  VxCommunitySongPage& operator=(const VxCommunitySongPage&) = delete;

  // Registers the page's handlers of its layout actions.
  void RegisterActions(VxActionRegistry& aActions);
  // Registers the page's server tasks: the workers of aWorkers, the page's result handlers.
  void RegisterTasks(VxServerTasks& aWorkers);

  // ---- Filling the song pages ----
  // Puts the page of a list kind (a song page, or the artist page for VX_LIST_ARTIST_SONGS), or every
  // one of them (VX_LIST_NONE), back into its empty state.
  void ResetSongPages(int aKind);
  void ResetSongPages() override { ResetSongPages(VX_LIST_NONE); }
  void ResetSongPage(int aKind) override;
  // A row of a song list became selected: fills the page of its kind with the song.
  void FillSongPage(int aRow, std::string_view aList) override;

  // ---- Comments ----
  // Fills the comment list of a page for a song, asking for the comments when they are not at hand.
  void FillCommentList(int aKind, const VxJson& aSong);
  // A pick in a comment list: asks for the comments of the page's song when they are not at hand.
  void OnCommentListPick(int aRow, std::string_view aList);
  // Result handler of the comments request: stores and shows them.
  void OnCommentsArrived(const VxTaskRecord& aRecord);
  // Opens the comment popup for the song selected in a list, or refuses.
  void OpenCommentPopup(int aKind);
  // The comment popup's confirm: posts the comment behind a wait box.
  void PostComment(int aKind, const std::string& aText);
  // Result handler of the comment post: refreshes the counter and the list, or says why not.
  void OnCommentPosted(const VxTaskRecord& aRecord);
  // The discoveries page's add-comment button.
  void AddDiscoveryComment();
  // The remixes page's add-comment button.
  void AddRemixComment();
  // The charts page's add-comment button.
  void AddChartComment();

  // ---- Remixes ----
  // Fills the remix list of a page for the song it shows.
  void FillRemixList(int aKind, const VxJson& aSong);
  // Fills the remix list when the server's list of remixes has arrived.
  void OnRemixListArrived(const VxJson& aListKey) override;
  // A pick in a remix list: the first asks for the remixes when none are at hand; a second pick of a
  // remix list within a second, the pointer less than 3 pixels away on each axis, opens that remix in
  // the remixes list.
  void OnRemixListPick(int aRow, std::string_view aList);
  // The wall clock of the double-click rule, in milliseconds since the epoch (tests).
  void SetClock(std::function<std::int64_t()> aClockMs) { mClockMs = std::move(aClockMs); }

  // ---- Playing, origins, likes and artists ----
  // The discoveries page's play button: downloads, loads and plays the selected song.
  void PlayDiscovery();
  // The remixes page's play button.
  void PlayRemix();
  // The charts page's play button.
  void PlayChartSong();
  // Result handler of a song download: makes the song current and plays it, or says why not. A song file
  // that a busy server did not hand out is asked for again after the wait it named, within the bound of
  // the first request (VxWaitBeforeSendingAgain), the wait box staying up; then a busy server is told
  // in the program's words.
  void OnCommunitySongDownloaded(const VxTaskRecord& aRecord);
  // The remixes page's origin button: opens the song the remix was made from.
  void OpenRemixOrigin();
  // The charts page's origin button.
  void OpenChartSongOrigin();
  // Opens the origin song of a remix in its own list.
  void OpenOriginOf(const VxJson& aRemix);
  // The discoveries page's like button.
  void LikeDiscovery();
  // The remixes page's like button.
  void LikeRemix();
  // The charts page's like button.
  void LikeChartSong();
  // Result handler of a like: a busy server's answer sends the like again after its wait (a task of its
  // own, within the bound of the first sending: nothing waits in the scheduler meanwhile); a like the
  // server stored joins the member's likes; one it did not store is taken back (the counts that took
  // it, the pages that show the song) and the member is told why.
  void OnLikeAnswered(const VxTaskRecord& aRecord);
  // Result handler of a play's event: a busy server's answer sends it again as a like's is; a play the
  // server did not count is taken back from the counts that took it.
  void OnPlayAnswered(const VxTaskRecord& aRecord);
  // The discoveries page's artist button: opens the uploader's artist page.
  void ShowDiscoveryArtist();
  // The remixes page's artist button.
  void ShowRemixArtist();
  // The charts page's artist button.
  void ShowChartArtist();

  // ---- Sharing the current song ----
  // The share button: checks whether the current song may be shared and asks the server about earlier
  // submissions.
  void ShareCurrentSong();
  // Result handler of the check: decides discovery or remix and opens the share popup, or refuses.
  void OnShareCheckArrived(const VxTaskRecord& aRecord);
  // The share popup's confirm: stores the description and uploads the song behind a wait box.
  void UploadSharedSong(const std::string& aDescription, int aCommunityType, bool aInfoOnly);
  // Result handler of the upload: reports it, stores the upload id and marks the affected lists outdated.
  void OnSongShared(const VxTaskRecord& aRecord);

 private:
  // Marks the current song changed (the project unsaved when it holds it) and redraws the project's list.
  void MarkCurrentSongChanged();
  // Logs the current song's and its original's community type and id, numbered by the sharing step.
  void LogCurrentSongAndOriginal(int aStep);
  void PlaySelected(int aKind);
  void LikeSelected(int aKind);
  // Whether the member liked the song of this type and id: a like the server stored (the member's
  // likes) or one sent that has no answer yet.
  bool IsLikedByMember(std::int64_t aType, std::int64_t aId) const;
  // The like button's look of a page: liked or not.
  void ShowLikeButton(int aKind, bool aLiked);
  // The song pages (list kinds) that show the song of this type and id, each with the record it shows.
  std::vector<std::pair<int, VxRecord>> PagesShowing(std::int64_t aType, std::int64_t aId);
  void ShowArtistOf(int aKind, std::int64_t aSite);
  // The song the page of a list kind shows: the list's selected song, else the record the page was
  // filled with (selected again), so that the page's buttons act on what the user sees. Empty when
  // the page shows no song.
  VxRecord ShownSong(int aKind);
  // Closes the wait box of the page's request (the top popup when none is known).
  void CloseWaitBox();
  void ShowWarning(const std::string& aText);
  // Queues a download whose result the browsing page handles (remixes of a song, song information).
  void QueueBrowsingDownload(int aTask, VxJson aRequest, const std::string& aWaitText);
  // Queues the task of a finished record once more after the wait that aWait gives from the first
  // sending's start and the time now (nothing: no sending again); true when it was queued.
  bool QueueAgainAfterBusyAnswer(
      const VxTaskRecord& aRecord,
      const std::function<std::optional<std::chrono::seconds>(std::chrono::steady_clock::time_point aFirstSent,
                                                              std::chrono::steady_clock::time_point aNow)>& aWait);
  // The same for a write whose result is a signed answer: a busy answer's "retry_after".
  bool QueueWriteAgainAfterBusyAnswer(const VxTaskRecord& aRecord);
  // Sends a write of a song (its like, a play) once the writes of that song asked before it have had
  // their last answer; EndSongWrite: the song's write in the scheduler had its last answer, the next one
  // goes.
  void SendSongWrite(std::int64_t aType, std::int64_t aId, int aTask, VxJson aData);
  void EndSongWrite(std::int64_t aType, std::int64_t aId);

  VxScreenCore& mCore;
  VxSessionPort& mSessionPort;
  VxHelpPort& mHelpPort;
  VxCurrentSongPort& mSongPort;
  VxCommunityBrowsePort& mBrowsePort;
  VxCommunitySongPort& mCommunitySongPort;
  VxCommunityListsPort& mCommunityLists;
  VxFollowsAndLikesPort& mFollowsAndLikes;
  VxCommunityLists& mLists;
  VxSongTransport& mTransport;
  VxProjectFiles& mProject;
  VxProjectSongRows& mProjectSongs;
  VxCurrentSongViews& mCurrentSong;
  std::optional<VxPopupId> mWaitBox;
  // The last click on a remix list (a second one soon after and near it opens the remix).
  VxClickMemory mLastRemixClick;
  std::function<std::int64_t()> mClockMs;
  // The record position each song page (discoveries, remixes, charts) was filled with; -1 empty.
  std::map<int, int> mShownRows;
  // The writes of each song (type, id) without their last answer, in the order the member asked them:
  // the first is in the scheduler (queued, running, or waiting to go again after a busy answer), the
  // others wait here for it, so that the server takes a song's like and plays in that order. A like
  // here is shown as done; it joins the member's likes only once the server stored it, so that a like
  // whose answer never comes (the program closed before it was sent, or while it was sent again) is
  // not kept as done.
  struct SongWrite {
    int mTask = 0;
    VxJson mData;
  };
  std::map<std::pair<std::int64_t, std::int64_t>, std::deque<SongWrite>> mSongWrites;
};
