// The community page: its song lists (discoveries, remixes, charts) with their filters and genre
// filter, the activity and notification lists, the artists list and the artist page with following.
//
// It offers VxCommunityLists (to the community song pages and the tab navigation). The community song
// pages are built after it, on its lists, and are handed to it once (AttachSongPages): it tells them
// about downloaded remix lists and lists that came out empty.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "VxJsonText.h"
#include "VxPageSeams.h"
#include "VxPageTypes.h"
#include "VxTaskScheduler.h"
#include "VxWidgetHost.h"

class VxActionRegistry;
class VxScreenCore;
class VxServerTasks;
class VxFeedListHost;
class VxCommunityBrowsePort;
class VxCommunityListsPort;
class VxFollowsAndLikesPort;
class VxSessionPort;

// ---- Site codes of the page's consistency checks ----
inline constexpr std::int64_t VX_SITE_SONG_LIST_KIND = 75443142;          // a song list of no browsable kind
inline constexpr std::int64_t VX_SITE_OTHER_DISCOVERIES_USER = 80551748;  // discoveries of an unknown user
inline constexpr std::int64_t VX_SITE_OTHER_REMIXES_USER = 66862083;      // remixes of an unknown user
inline constexpr std::int64_t VX_SITE_SONG_ROWS_RENEWED = 10035458;       // song rows of another length
inline constexpr std::int64_t VX_SITE_ARTIST_SONG_KIND = 59896432;        // an artist song list of no kind
inline constexpr std::int64_t VX_SITE_ARTIST_SONG_LIST = 59898154;        // a pick in no artist song list
inline constexpr std::int64_t VX_SITE_NO_ARTIST_SELECTED = 58231006;      // an artist song pick, no artist
inline constexpr std::int64_t VX_SITE_ARTIST_SONGS_MISSING = 89801676;    // downloaded artist songs not held
inline constexpr std::int64_t VX_SITE_ACTIVITY_ENTRY = 63439188;          // a pick of no cached entry
inline constexpr std::int64_t VX_SITE_ACTIVITY_SONG = 93765982;           // an entry of no song
inline constexpr std::int64_t VX_SITE_NOTIFICATION_ROWS = 54170358;       // notification rows of another length
inline constexpr std::int64_t VX_SITE_ACTIVITY_ROWS = 54581003;           // activity rows of another length
inline constexpr std::int64_t VX_SITE_FOLLOW_NO_ARTIST = 10085833;        // follow with no artist shown
inline constexpr std::int64_t VX_SITE_UNFOLLOW_NO_ARTIST = 36508991;      // unfollow with no artist shown
inline constexpr std::int64_t VX_SITE_SONG_PAGES_MISSING = 71930846;      // song pages not handed over yet

// ---- Codes of results that hold no answer ----
inline constexpr std::int64_t VX_SONG_LIST_NO_ANSWER = 42375608;
inline constexpr std::int64_t VX_USER_LIST_NO_ANSWER = 10293855;
inline constexpr std::int64_t VX_ACTIVITY_NO_ANSWER = 14337074;
inline constexpr std::int64_t VX_NOTIFICATIONS_NO_ANSWER = 20947443;
inline constexpr std::int64_t VX_SONG_INFO_NO_ANSWER = 58316308;
inline constexpr std::int64_t VX_FOLLOW_NO_ANSWER = 48676002;
inline constexpr std::int64_t VX_UNFOLLOW_NO_ANSWER = 59475322;

// The colour of the follow button while the artist shown is followed.
inline constexpr VxColour VX_FOLLOWING_COLOUR{0.5, 1.0, 0.5, 1.0};
// What the follow button shows, and the name a screen reader announces for it (its tool tip too), while
// the artist shown is not followed / followed.
inline constexpr std::string_view VX_TEXT_FOLLOW = "Follow";
inline constexpr std::string_view VX_TEXT_FOLLOW_NAME = "Follow the artist";
inline constexpr std::string_view VX_TEXT_FOLLOWING = "Following";
inline constexpr std::string_view VX_TEXT_FOLLOWING_NAME = "Following the artist";
// The click memory's name of both artist song lists.
inline constexpr std::string_view VX_ARTIST_SONGS_CLICK = "CommunityArtistsSong";

class VxCommunityBrowse : public VxCommunityLists {
 public:
  VxCommunityBrowse(VxScreenCore& aCore, VxSessionPort& aSessionPort, VxCommunityBrowsePort& aBrowsePort,
                    VxCommunityListsPort& aCommunityLists, VxFollowsAndLikesPort& aFollowsAndLikes);
  VxCommunityBrowse(const VxCommunityBrowse&) = delete;
  VxCommunityBrowse& operator=(const VxCommunityBrowse&) = delete;

  // Registers the page's handlers of its layout actions.
  void RegisterActions(VxActionRegistry& aActions);
  // Registers the page's server tasks: the workers of aWorkers, the page's result handlers.
  void RegisterTasks(VxServerTasks& aWorkers);
  // The community song pages (set once, right after they are built).
  void AttachSongPages(VxCommunitySongPages& aSongPages);
  bool HasSongPages() const { return mSongPages != nullptr; }

  // ---- Song lists ----
  // Shows a community song list of a kind from the cache, or downloads it behind a wait box.
  void ShowSongList(int aKind, bool aForce = false) override;
  // Result handler of a song-list download (every list kind): stores the list and draws it.
  void OnSongListArrived(const VxTaskRecord& aRecord);
  // Draws a song-list tab from the cache entry of a list key.
  void DrawSongList(const VxJson& aListKey, bool aJustDownloaded);

  // ---- Filter buttons, genre filter and labels ----
  // Filter button: the suggested discoveries.
  void ShowSuggestedDiscoveries();
  // Filter button: the latest discoveries.
  void ShowLatestDiscoveries();
  // Filter button: the most-liked discoveries.
  void ShowMostLikedDiscoveries();
  // Filter button: the user's own discoveries.
  void ShowOwnDiscoveries();
  // Filter button: the suggested remixes.
  void ShowSuggestedRemixes();
  // Filter button: the latest remixes.
  void ShowLatestRemixes();
  // Filter button: the most-liked remixes.
  void ShowMostLikedRemixes();
  // Filter button: the user's own remixes.
  void ShowOwnRemixes();
  // Filter button: the discovery chart.
  void ShowDiscoveryChart();
  // Filter button: the remix chart.
  void ShowRemixChart();
  // Filter button: the global chart.
  void ShowGlobalChart();
  // Filter button: the user's own chart.
  void ShowOwnChart();
  // Opens the genre filter of the discoveries.
  void OpenDiscoveriesGenreFilter();
  // Opens the genre filter of the remixes.
  void OpenRemixesGenreFilter();
  // Opens the genre filter of the charts.
  void OpenChartsGenreFilter();
  // Builds and opens the genre filter popup of a list kind.
  void OpenGenreFilter(int aKind);
  // The popup's confirm: stores the chosen genre and shows the list again.
  void ApplyGenreFilter(int aKind, const VxJson& aGenreRow);
  // Shows the discoveries' genre label and genre button, or blanks the label and hides the button.
  void ShowDiscoveriesGenreLabel(bool aShowGenre);
  // Shows the remixes' genre label and genre button, or blanks the label and hides the button.
  void ShowRemixesGenreLabel(bool aShowGenre) override;

  // ---- Activity and notifications ----
  // The activity tab: downloads the outdated activity and notification lists, or refreshes the rows shown.
  void ShowActivityLists() override;
  // Result handler of the activity download: stores and redraws each list that came back.
  void OnActivityListsArrived(const VxTaskRecord& aRecord);
  // Draws the notifications list from its cache (rebuilds every row, or only their age texts).
  void DrawNotificationsList(bool aRebuild);
  // Draws the activity list from its cache (rebuilds every row, or only their age texts).
  void DrawActivityList(bool aRebuild);
  // A pick in the activity or notifications list: a double click opens the song of the entry in its own
  // list.
  void OnActivityRowPick(int aRow, std::string_view aList);
  // The clear button: asks the server to clear the user's notifications.
  void ClearNotifications();
  // Result handler of the clear request: empties and redraws the notifications list, or reports the
  // failure.
  void OnNotificationsCleared(const VxTaskRecord& aRecord);
  // The refresh button: downloads the activity list again when it is older than five minutes.
  void RefreshActivityList();
  // Opens a community song inside the song list of its kind and selects it.
  void OpenSongInItsList(const VxJson& aSong) override;
  // Result handler of the song information request: opens the song in its list.
  void OnSongInfoArrived(const VxTaskRecord& aRecord);

  // ---- Artists and the artist page ----
  // Shows the artists list of the current view mode, from the cache or downloaded behind a wait box.
  void ShowArtistList() override;
  // Result handler of an artists-list download: stores the list and shows it.
  void OnArtistListArrived(const VxTaskRecord& aRecord);
  // Draws a cached artists list (or refreshes the counts of the rows shown).
  void DrawArtistList(const VxJson& aListKey, bool aRebuild);
  // View-mode button: the suggested artists.
  void ShowSuggestedArtists();
  // View-mode button: the newest artists.
  void ShowNewestArtists();
  // View-mode button: the top artists.
  void ShowTopArtists();
  // View-mode button: the popular artists.
  void ShowPopularArtists();
  // View-mode button: the user's own artist page.
  void ShowOwnArtistPage();
  // A row of the artists list became selected: fills the artist page.
  void OnArtistRowPick(int aRow, std::string_view aList);
  // Fills one of the artist page's two song lists from the caches (a click-to-load row when not cached).
  void FillArtistSongList(int aKind, const VxJson& aArtist);
  // A pick in an artist song list: downloads it when needed; a double click opens the list in its
  // community tab.
  void OnArtistSongRowPick(int aRow, std::string_view aList);
  // Draws an artist's song list (discoveries or remixes) after its download.
  void DrawArtistSongList(const VxJson& aListKey, bool aJustDownloaded);

  // ---- Following artists ----
  // The follow button: follows the artist shown, or asks before unfollowing.
  void ToggleFollowArtist();
  // Result handler of a follow request: updates the button and the counts.
  void OnArtistFollowed(const VxTaskRecord& aRecord);
  // The unfollow question's confirm: asks the server to unfollow the artist.
  void UnfollowShownArtist();
  // Result handler of an unfollow request: updates the button and the counts.
  void OnArtistUnfollowed(const VxTaskRecord& aRecord);

  // Queues a download task of this page for another page behind a wait box that the task's result
  // handler closes (the oldest one of its code first).
  void QueueDownloadWithWait(int aTask, VxJson aRequest, const std::string& aWaitText) override;
  std::pair<int, int> PointerPosition() const override;

  // ---- Seams ----
  // The community lists the page fills (without them nothing is drawn into a list).
  void SetFeedLists(VxFeedListHost* aLists) { mLists = aLists; }
  // The wall clock of the double-click rule, in milliseconds since the epoch.
  void SetClock(std::function<std::int64_t()> aClockMs) { mClockMs = std::move(aClockMs); }
  // The last single click on a community list (the first half of a double click).
  const VxClickMemory& LastClick() const { return mLastClick; }
  void ForgetLastClick() { mLastClick.Forget(); }

 private:
  // A wait box for a task; the task's result handler closes the oldest one of its code.
  void OpenWait(int aTask, const std::string& aText);
  void CloseWait(int aTask);
  // Logs a failure and shows it in a warning box (a busy server's in the program's own words).
  void ReportFailure(const std::string& aMessage, std::int64_t aCode);
  // The double-click rule of the community lists: true for the second click of a double click; a
  // single click is remembered.
  bool IsDoubleClick(std::string_view aList);
  void SetSongListSettings(int aKind, std::int64_t aFilter, std::int64_t aUserId, bool aWriteUser);
  void ShowChart(std::int64_t aFilter);
  void SetArtistsView(std::int64_t aViewMode, std::int64_t aUserId);
  void ShowFollowState(std::int64_t aArtistId, std::int64_t aFollowers);
  void SwitchToArtistsTab();
  // The artists list of the current settings; forced: drawn (counts renewed) even when shown.
  void ShowArtists(bool aForce);

  // The song pages are there (reported when they are not).
  bool CheckSongPagesAttached() const;

  VxScreenCore& mCore;
  VxSessionPort& mSessionPort;
  VxCommunityBrowsePort& mBrowsePort;
  VxCommunityListsPort& mCommunityLists;
  VxFollowsAndLikesPort& mFollowsAndLikes;
  VxCommunitySongPages* mSongPages = nullptr;  // null until AttachSongPages
  VxFeedListHost* mLists = nullptr;
  std::function<std::int64_t()> mClockMs;
  VxClickMemory mLastClick;
  std::map<int, std::deque<VxPopupId>> mWaits;
};
