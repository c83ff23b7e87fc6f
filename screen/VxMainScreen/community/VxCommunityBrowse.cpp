// VxCommunityBrowse: the community song lists with their filters and genre filter, the activity and
// notification lists, the artists list, the artist page with its song lists, and following artists.
//
// Every list is drawn from the community hub while the hub holds a fresh copy, and is otherwise
// downloaded behind a wait box by a background task whose result handler stores the answer in the hub
// and draws it. A failed answer is logged and shown in a warning box; it is never stored, so the list
// drawn from the cache stays as it was.
#include <tuple>
#include "VxCommunityBrowse.h"
#include "VxActionRegistry.h"
#include "VxLayoutActions.h"

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

#include "VxCommunityBrowsePort.h"
#include "VxCommunityListsPort.h"
#include "VxFollowsAndLikesPort.h"
#include "VxConstants.h"
#include "VxFeedListHost.h"
#include "VxFeedPopups.h"
#include "VxFeedRows.h"
#include "VxLog.h"
#include "VxPopupOverlay.h"
#include "VxScreenCore.h"
#include "VxServerLink.h"
#include "VxServerTasks.h"
#include "VxSessionPort.h"
#include "VxToolbox.h"

namespace {

// Milliseconds since the epoch by the system clock. The constructor stores this function in
// mClockMs, where IsDoubleClick takes its times, so setting the computer's clock also shifts the
// distance measured between two clicks.
std::int64_t WallClockMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

// A whole number of a dictionary, or the fallback.
std::int64_t IntIn(const VxJson& aData, const char* aKey, std::int64_t aFallback = 0) {
  // The fallback stands in whenever VxRecordInt yields no value, so a missing key cannot be told
  // from one that holds the fallback itself. Callers that need the difference, such as
  // SongReferenceOf and OpenSongInItsList, ask VxRecordInt directly.
  return VxRecordInt(aData, aKey).value_or(aFallback);
}

// The result code of one answer of a result: the server client's code (VX_SERVER_BUSY for a busy
// server), the failure of a worker that raised, or aMissing when the answer is not there.
std::int64_t AnswerCodeIn(const VxTaskRecord& aRecord, const VxJson& aResult, const char* aKey, std::int64_t aMissing) {
  // The worker's own failure is looked at first: a worker that raised leaves no answer under aKey,
  // and the lookup below would then report aMissing and hide the real code.
  if (const auto failure = TaskFailureOf(aRecord.mResult)) return failure->mCode;
  const auto found = aResult.find(aKey);
  if (found == aResult.end()) return aMissing;
  return VxServerLink::ResultCodeTellingBusy(*found);
}

// The records of an answer's "result" (entries that are not dictionaries are left out and logged).
VxServerRecordListPtr ResultRecords(const VxJson& aAnswer, std::string_view aWhat) {
  // An answer that is no object, or has no "result", gives an empty list instead of an error. The
  // two tests must come before the subscript, because a constant JSON value cannot be asked for a
  // key it does not hold.
  std::size_t skipped = 0;
  VxServerRecordListPtr records = VxMakeRecordList(
      aAnswer.is_object() && aAnswer.contains("result") ? aAnswer["result"] : VxJson::array(), &skipped);
  if (skipped > 0)
    LogError("Entries of the " + std::string(aWhat) + " answer that are no records were left out",
             static_cast<std::int64_t>(skipped), "COMMUNITY");
  return records;
}

// The song list key of a list key dictionary, and the dictionary of a key.
VxSongListKey SongListKeyOf(const VxJson& aKey) {
  // The reverse of ListKeyJson. A field that is missing reads as 0, except the genre, which reads
  // as VX_GENRE_ALL, so an empty dictionary still gives a usable key.
  return {IntIn(aKey, "listType"), IntIn(aKey, "filterType"),   IntIn(aKey, "genre", VX_GENRE_ALL),
          IntIn(aKey, "songType"), IntIn(aKey, "songUploadID"), IntIn(aKey, "userID")};
}

// This dictionary is the request of the song list download, and OnSongListArrived gets the key
// back from "listInfo" through SongListKeyOf. The names must stay the same in both functions: a
// name changed in one alone would silently read as its fallback.
VxJson ListKeyJson(const VxSongListKey& aKey) {
  VxJson key = VxJson::object();
  key["listType"] = aKey.mKind;
  key["filterType"] = aKey.mFilter;
  key["genre"] = aKey.mGenre;
  key["songType"] = aKey.mSongType;
  key["songUploadID"] = aKey.mUploadId;
  key["userID"] = aKey.mUserId;
  return key;
}

// "Genre: " and the name of a genre setting ("All" for every genre).
std::string GenreLabelText(std::int64_t aGenre) {
  return "Genre: " + (aGenre == VX_GENRE_ALL ? std::string("All") : VxGenreText(aGenre));
}

// The list object and title label of a browsable song list kind.
std::string_view SongListOf(std::int64_t aKind) {
  // Every kind other than discoveries and remixes falls to the charts list, so callers must pass a
  // browsable kind.
  switch (aKind) {
    case VX_LIST_DISCOVERIES:
      return VX_WIDGET_DISCOVERIES_LIST;
    case VX_LIST_REMIXES:
      return VX_WIDGET_REMIXES_LIST;
    default:
      return VX_WIDGET_CHARTS_LIST;
  }
}

// Follows the same choice of kinds as SongListOf. DrawSongList sets the title here and the
// accessible name there, so a kind added to one function must be added to the other.
std::string_view SongListTitleOf(std::int64_t aKind) {
  switch (aKind) {
    case VX_LIST_DISCOVERIES:
      return VX_WIDGET_DISCOVERIES_TITLE;
    case VX_LIST_REMIXES:
      return VX_WIDGET_REMIXES_TITLE;
    default:
      return VX_WIDGET_CHARTS_TITLE;
  }
}

// "James' " or "Bob's ": the possessive of a display name.
std::string Possessive(const std::string& aName) {
  // The empty test comes first because the last character of an empty string must not be read. An
  // empty name simply becomes "'s".
  const bool endsInS = !aName.empty() && (aName.back() == 's' || aName.back() == 'S');
  return aName + (endsInS ? "'" : "'s");
}

// Singular for exactly one: 0 gives "0 Followers", 1 gives "1 Follower" and 2 gives "2 Followers".
std::string FollowersText(std::int64_t aCount) {
  return std::to_string(aCount) + (aCount == 1 ? " Follower" : " Followers");
}

// The (song type, upload id) an activity or notification entry refers to; a discovery wins. A reference
// is missing only when its key holds no id (null, or no key at all): an id of 0 is an id, which the server
// answers for.
std::pair<std::int64_t, std::int64_t> SongReferenceOf(const VxJson& aEntry) {
  if (const auto id = VxRecordInt(aEntry, "disc_ref_id")) return {VX_SONG_KIND_DISCOVERY, *id};
  if (const auto id = VxRecordInt(aEntry, "remix_ref_id")) return {VX_SONG_KIND_REMIX, *id};
  // The mark for an entry that names no song. OnActivityRowPick recognises it by the song type
  // alone, since the id 0 may be a real one.
  return {VX_SONG_KIND_REGULAR, 0};
}

}  // namespace

// The song pages are not part of the construction; they are handed over later through
// AttachSongPages. The clock is a replaceable function, with the wall clock as its first value.
VxCommunityBrowse::VxCommunityBrowse(VxScreenCore& aCore, VxSessionPort& aSessionPort,
                                     VxCommunityBrowsePort& aBrowsePort, VxCommunityListsPort& aCommunityLists,
                                     VxFollowsAndLikesPort& aFollowsAndLikes)
    : mCore(aCore),
      mSessionPort(aSessionPort),
      mBrowsePort(aBrowsePort),
      mCommunityLists(aCommunityLists),
      mFollowsAndLikes(aFollowsAndLikes),
      mClockMs(WallClockMs) {}

// Keeps the address, not a copy, so the song pages must live as long as this page may call them.
void VxCommunityBrowse::AttachSongPages(VxCommunitySongPages& aSongPages) { mSongPages = &aSongPages; }

// Reports the missing pages and returns false, so a caller leaves out its step instead of going
// through a null pointer. Each use of mSongPages in this class is guarded by this call.
bool VxCommunityBrowse::CheckSongPagesAttached() const {
  ReportIfFalse(VX_SITE_SONG_PAGES_MISSING, mSongPages != nullptr);
  return mSongPages != nullptr;
}

// ---------------------------------------------------------------------------------------------------
// Shared steps

void VxCommunityBrowse::OpenWait(int aTask, const std::string& aText) {
  // Open wait boxes are kept in one queue for each task number. Each call here must be matched by
  // one queued task, whose result handler calls CloseWait before anything else; otherwise a box
  // would stay open or the box of another request would be closed.
  mWaits[aTask].push_back(mCore.ShowWaitBox(aText));
}

// Closes the oldest open box of the task: with two downloads of one kind under way, the first
// answer closes the first box and the second answer the second. With no box open, nothing happens.
// The id leaves the queue before the popup is closed, so it is used once.
void VxCommunityBrowse::CloseWait(int aTask) {
  std::deque<VxPopupId>& waits = mWaits[aTask];
  if (waits.empty()) return;
  const VxPopupId wait = waits.front();
  waits.pop_front();
  mCore.ClosePopup(wait);
}

// The box is opened before the task is queued, so that its id is already waiting when the result
// handler calls CloseWait.
void VxCommunityBrowse::QueueDownloadWithWait(int aTask, VxJson aRequest, const std::string& aWaitText) {
  OpenWait(aTask, aWaitText);
  mCore.Tasks().QueueTask(aTask, std::move(aRequest));
}

// Result handlers call this after CloseWait, so the warning is not stacked on their own wait box.
// The button of the warning closes the topmost popup, which is expected to be the warning itself.
void VxCommunityBrowse::ReportFailure(const std::string& aMessage, std::int64_t aCode) {
  ReportError(aMessage, aCode, "COMMUNITY");
  mCore.ShowMessageBox(VX_MESSAGE_WARNING, VxRequestFailureText(aCode, aMessage), mCore.CloseTopPopupAction());
}

// Without a list host there is no pointer to ask, and every click then gets the same point (-1,
// -1).
std::pair<int, int> VxCommunityBrowse::PointerPosition() const {
  return mLists ? mLists->PointerPosition() : std::pair<int, int>{-1, -1};
}

// Judges a click against the remembered one by time, pointer position and list name. Only a click
// that does not complete a pair is remembered, so the second half of a double click is not stored
// as the start of another.
bool VxCommunityBrowse::IsDoubleClick(std::string_view aList) {
  const std::pair<int, int> pointer = PointerPosition();
  const bool twice = mLastClick.IsDoubleClick(mClockMs(), pointer, aList);
  if (!twice) mLastClick.Remember(mClockMs(), pointer, aList);
  return twice;
}

// ---------------------------------------------------------------------------------------------------
// Song lists

void VxCommunityBrowse::ShowSongList(int aKind, bool aForce) {
  // The check only reports; the call goes on with a wrong kind. It also counts on the browsable
  // kinds being numbered in a row, from the discoveries to the charts.
  ReportIfFalse(VX_SITE_SONG_LIST_KIND, aKind >= VX_LIST_DISCOVERIES && aKind <= VX_LIST_CHARTS);
  const VxSongListKey key = mBrowsePort.BrowsedSongList(aKind);
  // No filter means that nothing has been chosen for this kind yet, so there is nothing to draw or
  // to ask for.
  if (key.mFilter == VX_FILTER_NONE) return;
  if (mCommunityLists.IsSongListFresh(key)) {
    // A fresh list that is already on screen is left alone unless aForce is set. Since it was not
    // just downloaded, DrawSongList then renews the rows of a displayed list in place, while a
    // list not yet displayed is built in full.
    if (aForce || !mCommunityLists.IsSongListDisplayed(key)) DrawSongList(ListKeyJson(key), false);
    return;
  }
  OpenWait(VX_TASK_DOWNLOAD_SONG_LIST, "Downloading list...");
  // The whole key travels with the request. The user may browse to another list before the answer
  // comes, and the answer must still be stored under the list it was asked for.
  mCore.Tasks().QueueTask(VX_TASK_DOWNLOAD_SONG_LIST, ListKeyJson(key));
}

void VxCommunityBrowse::OnSongListArrived(const VxTaskRecord& aRecord) {
  CloseWait(VX_TASK_DOWNLOAD_SONG_LIST);
  const VxJson result = TaskDictionaryOf(aRecord.mResult);
  // The answer has one of two shapes: a single "serverResponse", or for a chart the pair
  // "serverResponse1" and "serverResponse2". With neither of them present, the worker's failure
  // gives the code, and without a failure the code stays VX_SONG_LIST_NO_ANSWER.
  std::int64_t code = VX_SONG_LIST_NO_ANSWER;
  if (result.contains("serverResponse")) {
    code = AnswerCodeIn(aRecord, result, "serverResponse", VX_SONG_LIST_NO_ANSWER);
  } else if (result.contains("serverResponse1")) {
    const std::int64_t first = AnswerCodeIn(aRecord, result, "serverResponse1", VX_SONG_LIST_NO_ANSWER);
    const std::int64_t second = AnswerCodeIn(aRecord, result, "serverResponse2", VX_SONG_LIST_NO_ANSWER);
    // One failed half fails the chart, and the first failure is the one told: codes 0 and 7 give
    // 7, codes 5 and 7 give 5.
    code = first > 0 ? first : second;
  } else if (const auto failure = TaskFailureOf(aRecord.mResult)) {
    code = failure->mCode;
  }
  // Only a code above 0 is a failure. The code for a missing answer must therefore stay above 0 as
  // well, so that the method returns here before the subscripts below read answers that are not
  // there.
  if (code > 0) {
    ReportFailure("Unable to download song list from the server!", code);
    return;
  }
  const VxJson listInfo = result.value("listInfo", VxJson::object());
  // The key is read from the echoed request and not from the browse settings, which may have
  // changed while the download ran.
  const VxSongListKey key = SongListKeyOf(listInfo);
  if (key.mKind == VX_LIST_CHARTS) {
    mCommunityLists.StoreChart(key.mFilter, key.mGenre, ResultRecords(result["serverResponse1"], "chart"),
                               ResultRecords(result["serverResponse2"], "chart"));
  } else {
    VxServerRecordListPtr items = ResultRecords(result["serverResponse"], "song list");
    // Stays empty for list kinds that do not settle what their songs are; the records of those
    // lists keep the type they came with, if they have one.
    std::optional<std::int64_t> type;
    if (key.mKind == VX_LIST_DISCOVERIES || key.mKind == VX_LIST_ARTIST_DISCOVERIES) type = VX_SONG_KIND_DISCOVERY;
    if (key.mKind == VX_LIST_REMIXES || key.mKind == VX_LIST_ARTIST_REMIXES ||
        (key.mKind >= VX_LIST_DISCOVERY_REMIXES && key.mKind <= VX_LIST_CHART_REMIXES)) {
      type = VX_SONG_KIND_REMIX;
    }
    if (type) {
      // The type is written into the records before they are stored, because OpenSongInItsList
      // later refuses a song without one. A type sent by the server is overwritten.
      for (const VxRecord& item : *items) (*item)["type"] = *type;
    }
    mCommunityLists.ObtainSongList(key)->StoreList(items);
  }
  // The kind that was asked for decides who draws: the main lists here, the remix lists of a song
  // by the song pages, the lists of an artist by the artist page. A list of any other kind is
  // stored without being drawn.
  if (key.mKind >= VX_LIST_DISCOVERIES && key.mKind <= VX_LIST_CHARTS) {
    DrawSongList(listInfo, true);
  } else if (key.mKind >= VX_LIST_DISCOVERY_REMIXES && key.mKind <= VX_LIST_CHART_REMIXES) {
    if (CheckSongPagesAttached()) mSongPages->OnRemixListArrived(listInfo);
  } else if (key.mKind == VX_LIST_ARTIST_DISCOVERIES || key.mKind == VX_LIST_ARTIST_REMIXES) {
    DrawArtistSongList(listInfo, true);
  }
}

void VxCommunityBrowse::DrawSongList(const VxJson& aListKey, bool aJustDownloaded) {
  const VxSongListKey key = SongListKeyOf(aListKey);
  const VxSongFeedPtr list = mCommunityLists.FindSongList(key);
  // A key with no stored list draws nothing and leaves the view, its title and the displayed marks
  // as they were.
  if (!list) return;
  const VxServerRecordListPtr items = list->GetList();
  const std::string_view view = SongListOf(key.mKind);
  // A list already on screen only has its rows renewed in place, which leaves out the selection
  // and the title below. Fresh data skips this branch, because a new download may hold other songs
  // or another number of them.
  if (list->IsDisplayed() && !aJustDownloaded) {
    const bool renewed = mLists && mLists->RenewRows(view, *items);
    // A missing list host is no error here; only a host that could not renew the rows is reported.
    ReportIfFalse(VX_SITE_SONG_ROWS_RENEWED, renewed || !mLists);
    return;
  }
  mCommunityLists.MarkSongListDisplayed(list);
  const int rows = mLists ? mLists->ShowRecords(view, *items) : 0;
  // The first song is selected after a rebuild. With no rows, also when there is no list host, the
  // song page of this kind is reset so that it does not go on showing a song of the previous list.
  if (rows > 0) {
    mLists->SelectRecord(view, 0);
  } else if (CheckSongPagesAttached()) {
    mSongPages->ResetSongPage(static_cast<int>(key.mKind));
  }

  // The title names the filter (a filter the kind does not use leaves the title as it was).
  const std::int64_t own = mSessionPort.GetUserId();
  const bool discoveries = key.mKind == VX_LIST_DISCOVERIES;
  const std::string noun = discoveries ? "Discoveries" : "Remixes";
  // Left empty when the filter gives no title, which keeps the old title and the old accessible
  // name together.
  std::optional<std::string> title;
  if (key.mKind == VX_LIST_DISCOVERIES || key.mKind == VX_LIST_REMIXES) {
    switch (key.mFilter) {
      case VX_FILTER_SUGGESTED:
        title = "Suggested " + noun;
        break;
      case VX_FILTER_LATEST:
        title = "Latest " + noun;
        break;
      case VX_FILTER_MOST_LIKED:
        title = "Most-Liked " + noun;
        break;
      case VX_FILTER_SELECTED_SONG:
        title = discoveries ? "Selected Discovery" : "Selected Remix";
        break;
      case VX_FILTER_SONG_REMIXES:
        // The remixes of a song are listed among the remixes only, so the discoveries have no
        // title for this filter.
        if (!discoveries) title = "Selected Song's Remixes";
        break;
      case VX_FILTER_USER_SONGS:
        // For the user's own id the title is "Your Remixes"; for an artist named Bob it is "Bob's
        // Remixes". The name comes from the cached users, and if the artist is not held there or
        // has no text as a name, the check reports it and the old title stays.
        if (key.mUserId == own) {
          title = "Your " + noun;
        } else {
          const VxRecord user = mCommunityLists.FindUser(key.mUserId);
          const bool known = user && !user->empty() && (*user)["display_name"].is_string();
          ReportIfFalse(discoveries ? VX_SITE_OTHER_DISCOVERIES_USER : VX_SITE_OTHER_REMIXES_USER, known);
          if (known) title = Possessive((*user)["display_name"].get<std::string>()) + " " + noun;
        }
        break;
      default:
        break;
    }
  } else if (key.mKind == VX_LIST_CHARTS) {
    // Charts take their title from the filter alone; the chosen genre is shown on the genre button
    // by ApplyGenreFilter.
    switch (key.mFilter) {
      case VX_FILTER_CHART_GLOBAL:
        title = "Global Chart";
        break;
      case VX_FILTER_CHART_DISCOVERIES:
        title = "Discovery Chart";
        break;
      case VX_FILTER_CHART_REMIXES:
        title = "Remix Chart";
        break;
      case VX_FILTER_CHART_OWN:
        title = "Your Chart";
        break;
      default:
        break;
    }
  }
  if (title) {
    mCore.Host().SetText(SongListTitleOf(key.mKind), *title);
    // Assistive technology names the list after what it shows.
    mCore.Host().SetAccessibleName(SongListOf(key.mKind), *title);
  }
}

// ---------------------------------------------------------------------------------------------------
// Filter buttons, genre filter and labels

void VxCommunityBrowse::SetSongListSettings(int aKind, std::int64_t aFilter, std::int64_t aUserId, bool aWriteUser) {
  // The genre stays the one chosen last.
  VxSongListKey key = mBrowsePort.BrowsedSongList(aKind == VX_LIST_DISCOVERIES ? VX_LIST_DISCOVERIES : VX_LIST_REMIXES);
  key.mFilter = aFilter;
  // A song opened through OpenSongInItsList leaves its type and upload id in the browse settings.
  // Both are part of the list key, so they are cleared here; otherwise the filter would look up a
  // list tied to that one song.
  key.mSongType = VX_SONG_KIND_REGULAR;
  key.mUploadId = 0;
  // With aWriteUser false the user id of the earlier choice stays in the key, and aUserId is
  // ignored.
  if (aWriteUser) key.mUserId = aUserId;
  // Must come before ShowSongList, which takes no key but reads the browse settings again.
  mBrowsePort.SetBrowsedSongList(key);
  ShowSongList(aKind);
  if (aKind == VX_LIST_DISCOVERIES) {
    // Brings back the genre label and button, which OpenSongInItsList hides while a single song is
    // shown.
    ShowDiscoveriesGenreLabel(true);
  } else {
    ShowRemixesGenreLabel(true);
  }
}

void VxCommunityBrowse::ShowSuggestedDiscoveries() {
  SetSongListSettings(VX_LIST_DISCOVERIES, VX_FILTER_SUGGESTED, 0, true);
}
void VxCommunityBrowse::ShowLatestDiscoveries() { SetSongListSettings(VX_LIST_DISCOVERIES, VX_FILTER_LATEST, 0, true); }
// The most-liked discoveries keep the user an earlier choice left (the artist's, the user's own or 0).
void VxCommunityBrowse::ShowMostLikedDiscoveries() {
  SetSongListSettings(VX_LIST_DISCOVERIES, VX_FILTER_MOST_LIKED, 0, false);
}
// The user id in the key is what sets this list apart from the songs of another artist, which use
// the same filter. DrawSongList compares it with the own id to choose the title.
void VxCommunityBrowse::ShowOwnDiscoveries() {
  SetSongListSettings(VX_LIST_DISCOVERIES, VX_FILTER_USER_SONGS, mSessionPort.GetUserId(), true);
}
void VxCommunityBrowse::ShowSuggestedRemixes() { SetSongListSettings(VX_LIST_REMIXES, VX_FILTER_SUGGESTED, 0, true); }
void VxCommunityBrowse::ShowLatestRemixes() { SetSongListSettings(VX_LIST_REMIXES, VX_FILTER_LATEST, 0, true); }
void VxCommunityBrowse::ShowMostLikedRemixes() { SetSongListSettings(VX_LIST_REMIXES, VX_FILTER_MOST_LIKED, 0, true); }
void VxCommunityBrowse::ShowOwnRemixes() {
  SetSongListSettings(VX_LIST_REMIXES, VX_FILTER_USER_SONGS, mSessionPort.GetUserId(), true);
}

// Changes the filter only; the genre chosen for the charts carries over from one chart to the
// next.
void VxCommunityBrowse::ShowChart(std::int64_t aFilter) {
  VxSongListKey key = mBrowsePort.BrowsedSongList(VX_LIST_CHARTS);
  key.mFilter = aFilter;
  mBrowsePort.SetBrowsedSongList(key);
  ShowSongList(VX_LIST_CHARTS);
}
void VxCommunityBrowse::ShowDiscoveryChart() { ShowChart(VX_FILTER_CHART_DISCOVERIES); }
void VxCommunityBrowse::ShowRemixChart() { ShowChart(VX_FILTER_CHART_REMIXES); }
void VxCommunityBrowse::ShowGlobalChart() { ShowChart(VX_FILTER_CHART_GLOBAL); }
void VxCommunityBrowse::ShowOwnChart() { ShowChart(VX_FILTER_CHART_OWN); }

void VxCommunityBrowse::OpenDiscoveriesGenreFilter() { OpenGenreFilter(VX_LIST_DISCOVERIES); }
void VxCommunityBrowse::OpenRemixesGenreFilter() { OpenGenreFilter(VX_LIST_REMIXES); }
void VxCommunityBrowse::OpenChartsGenreFilter() { OpenGenreFilter(VX_LIST_CHARTS); }

void VxCommunityBrowse::OpenGenreFilter(int aKind) {
  VxWidgetContent content;
  content.mName = "genreFilter";
  // The pane is built by this function when the popup asks for its content, not here. The function
  // and the callbacks inside it hold this page, so the page must outlive the popup.
  content.mBuild = [this, aKind](QWidget* aParent) -> QWidget* {
    // The pane is created with aParent, so Qt deletes it together with the parent widget.
    return new VxGenreFilterPane(
        aKind,
        [this](std::int64_t aListKind, const VxGenreFilterRow& aGenre) {
          // The choice runs inside RunReportingFailures, because applying it can draw or request a
          // list, and a failure there should be reported under the name of the genre filter.
          mCore.RunReportingFailures("Genre filter", [&] {
            ApplyGenreFilter(static_cast<int>(aListKind), VxJson{{"string", aGenre.mName}, {"id", aGenre.mId}});
          });
        },
        [this] { mCore.CloseTopPopup(); }, aParent);
  };
  mCore.OpenPopup({VX_GENRE_FILTER_POPUP_TITLE, std::move(content),
                   VxPopupSize{false, VX_GENRE_FILTER_POPUP_WIDTH, VX_GENRE_FILTER_POPUP_HEIGHT},
                   mCore.PopupOverlayColour()});
}

void VxCommunityBrowse::ApplyGenreFilter(int aKind, const VxJson& aGenreRow) {
  // A row without an id counts as the choice of every genre.
  const std::int64_t genre = IntIn(aGenreRow, "id", VX_GENRE_ALL);
  // The popup is closed first because ShowSongList at the end may open a wait box. Closing the
  // topmost popup after that would take away the wait box and leave the genre filter open.
  mCore.CloseTopPopup();
  if (aKind >= VX_LIST_DISCOVERIES && aKind <= VX_LIST_CHARTS) {
    VxSongListKey key = mBrowsePort.BrowsedSongList(aKind);
    key.mGenre = genre;
    mBrowsePort.SetBrowsedSongList(key);
  }
  if (aKind == VX_LIST_DISCOVERIES) {
    mCore.Host().SetText(VX_WIDGET_DISCOVERIES_GENRE_LABEL, GenreLabelText(genre));
  } else if (aKind == VX_LIST_REMIXES) {
    mCore.Host().SetText(VX_WIDGET_REMIXES_GENRE_LABEL, GenreLabelText(genre));
  } else if (aKind == VX_LIST_CHARTS) {
    // The charts show their genre on the genre button itself.
    mCore.Host().SetText(VX_WIDGET_CHARTS_GENRE_BUTTON, GenreLabelText(genre));
  }
  // The genre is part of the list key, so a new genre is a different list: it is drawn from the
  // cache if a fresh copy is held and downloaded otherwise.
  ShowSongList(aKind);
}

// Called with true when a filter is chosen and with false when a single song is opened, where a
// genre has no meaning. The button is disabled as well as hidden, and the chosen genre itself
// stays in the browse settings.
void VxCommunityBrowse::ShowDiscoveriesGenreLabel(bool aShowGenre) {
  const std::int64_t genre = mBrowsePort.BrowsedSongList(VX_LIST_DISCOVERIES).mGenre;
  VxWidgetHost& host = mCore.Host();
  host.SetText(VX_WIDGET_DISCOVERIES_GENRE_LABEL, aShowGenre ? GenreLabelText(genre) : std::string());
  host.SetVisible(VX_WIDGET_DISCOVERIES_GENRE_BUTTON, aShowGenre);
  host.SetEnabled(VX_WIDGET_DISCOVERIES_GENRE_BUTTON, aShowGenre);
}

// The same for the remixes. The genre is read from the remix settings, so the two lists keep
// separate genres.
void VxCommunityBrowse::ShowRemixesGenreLabel(bool aShowGenre) {
  const std::int64_t genre = mBrowsePort.BrowsedSongList(VX_LIST_REMIXES).mGenre;
  VxWidgetHost& host = mCore.Host();
  host.SetText(VX_WIDGET_REMIXES_GENRE_LABEL, aShowGenre ? GenreLabelText(genre) : std::string());
  host.SetVisible(VX_WIDGET_REMIXES_GENRE_BUTTON, aShowGenre);
  host.SetEnabled(VX_WIDGET_REMIXES_GENRE_BUTTON, aShowGenre);
}

// ---------------------------------------------------------------------------------------------------
// Activity and notifications

void VxCommunityBrowse::ShowActivityLists() {
  // Only the lists that are no longer fresh are asked for, both in one request, so one wait box
  // covers them. If just the notifications are out of date, the request holds no "get_activity"
  // and the answer leaves the activity list untouched.
  VxJson data = VxJson::object();
  if (!mCommunityLists.IsActivityFresh()) {
    data["get_activity"] = true;
    data["last_activity_id"] = 0;
  }
  if (!mCommunityLists.AreNotificationsFresh()) {
    data["get_notifications"] = true;
    data["last_notifications_id"] = 0;
  }
  // If anything has to be downloaded, nothing is drawn now; OnActivityListsArrived draws the lists
  // that were asked for.
  if (!data.empty()) {
    OpenWait(VX_TASK_ACTIVITY_LIST, "Downloading activity lists...");
    mCore.Tasks().QueueTask(VX_TASK_ACTIVITY_LIST, std::move(data));
    return;
  }
  DrawNotificationsList(false);
  DrawActivityList(false);
}

void VxCommunityBrowse::OnActivityListsArrived(const VxTaskRecord& aRecord) {
  CloseWait(VX_TASK_ACTIVITY_LIST);
  const VxJson result = TaskDictionaryOf(aRecord.mResult);
  // What was asked for: the echo, or the task's own data when the worker handed nothing back.
  VxJson asked = result.value("listInfo", VxJson::object());
  if (asked.empty()) asked = TaskDictionaryOf(aRecord.mData);
  const bool activity = asked.contains("get_activity");
  const bool notifications = asked.contains("get_notifications");
  // Both codes start at 0, so a list that was not asked for can never be counted as a failure
  // below.
  std::int64_t activityCode = 0;
  std::int64_t notificationsCode = 0;
  if (activity) activityCode = AnswerCodeIn(aRecord, result, "activityResponse", VX_ACTIVITY_NO_ANSWER);
  if (notifications) {
    notificationsCode = AnswerCodeIn(aRecord, result, "notificationsResponse", VX_NOTIFICATIONS_NO_ANSWER);
  }
  // The two halves stand alone: a good activity answer is stored and drawn even when the
  // notifications failed. Storing comes first because the drawing reads the entries back from the
  // cache.
  if (activity && activityCode == 0) {
    mCommunityLists.ActivityCache()->StoreList(ResultRecords(result["activityResponse"], "activity"));
    DrawActivityList(true);
  }
  if (notifications && notificationsCode == 0) {
    mCommunityLists.NotificationsCache()->StoreList(ResultRecords(result["notificationsResponse"], "notifications"));
    DrawNotificationsList(true);
  }
  // Two failures share one box instead of stacking two, and the code shown is that of the activity
  // list: with 3 for the activity and 5 for the notifications, 3 is reported.
  if (activityCode > 0 && notificationsCode > 0) {
    ReportFailure("Unable to download both activity lists from the server!", activityCode);
  } else if (activityCode > 0) {
    ReportFailure("Unable to download activity list from the server!", activityCode);
  } else if (notificationsCode > 0) {
    ReportFailure("Unable to download notifications list from the server!", notificationsCode);
  }
}

// aRebuild is true after new entries were stored, since their number may differ from the rows on
// screen. Otherwise the rows are renewed in place, and a refusal by the host is reported without a
// rebuild.
void VxCommunityBrowse::DrawNotificationsList(bool aRebuild) {
  if (!mLists) return;
  const VxServerRecordListPtr entries = mCommunityLists.NotificationsCache()->GetList();
  if (aRebuild) {
    mLists->ShowRecords(VX_WIDGET_NOTIFICATIONS_LIST, *entries);
  } else {
    ReportIfFalse(VX_SITE_NOTIFICATION_ROWS, mLists->RenewRows(VX_WIDGET_NOTIFICATIONS_LIST, *entries));
  }
}

// Works as DrawNotificationsList does, with the cache and the rows of the activity list.
void VxCommunityBrowse::DrawActivityList(bool aRebuild) {
  if (!mLists) return;
  const VxServerRecordListPtr entries = mCommunityLists.ActivityCache()->GetList();
  if (aRebuild) {
    mLists->ShowRecords(VX_WIDGET_ACTIVITY_LIST, *entries);
  } else {
    ReportIfFalse(VX_SITE_ACTIVITY_ROWS, mLists->RenewRows(VX_WIDGET_ACTIVITY_LIST, *entries));
  }
}

void VxCommunityBrowse::OnActivityRowPick(int aRow, std::string_view aList) {
  // A single click is only logged. The song is opened on the second click, when the row number is
  // looked up in the cached list.
  if (!IsDoubleClick(aList)) {
    print_(" SELECTED  on " + std::string(aList));
    return;
  }
  print_(" DOUBLE CLICK on " + std::string(aList));
  VxRecord entry;
  // The lists are told apart by their names. Any other name leaves the entry null, which fails the
  // check below and ends the method.
  if (aList == "CommunityActivityList") {
    entry = mCommunityLists.ActivityCache()->RecordAt(aRow);
  } else if (aList == "CommunityNotificationsList") {
    entry = mCommunityLists.NotificationsCache()->RecordAt(aRow);
  }
  // The test for null must come first, since RecordAt's result is looked into only after it.
  const bool held = entry && !entry->empty();
  ReportIfFalse(VX_SITE_ACTIVITY_ENTRY, held);
  if (!held) return;
  const auto [type, id] = SongReferenceOf(*entry);
  // An entry of no song fails its check and goes on as the song (0, 0): no cached list holds it, so the
  // server is asked, and its refusal is shown as any failed song information is.
  ReportIfFalse(VX_SITE_ACTIVITY_SONG, type != VX_SONG_KIND_REGULAR);
  // A song that is held in some cached list is opened at once, without a request; otherwise
  // OnSongInfoArrived opens it when the answer comes.
  const VxRecord song = mCommunityLists.FindSong(type, id);
  if (song && !song->empty()) {
    OpenSongInItsList(*song);
    return;
  }
  OpenWait(VX_TASK_SONG_INFO, "Getting song information...");
  mCore.Tasks().QueueTask(VX_TASK_SONG_INFO, VxJson{{"songType", type}, {"uploadID", id}});
}

// The rows stay until the server has agreed: the cache is emptied in OnNotificationsCleared, so a
// refusal leaves the list complete.
void VxCommunityBrowse::ClearNotifications() {
  OpenWait(VX_TASK_CLEAR_NOTIFICATIONS, "Clearing notifications list...");
  mCore.Tasks().QueueTask(VX_TASK_CLEAR_NOTIFICATIONS, VxJson::object());
}

void VxCommunityBrowse::OnNotificationsCleared(const VxTaskRecord& aRecord) {
  CloseWait(VX_TASK_CLEAR_NOTIFICATIONS);
  std::int64_t code = VX_SERVER_NO_RESULT;
  if (const auto failure = TaskFailureOf(aRecord.mResult)) {
    code = failure->mCode;
  } else {
    // Here the result is the server's answer itself, not a dictionary holding it under
    // "serverResponse" as with the other tasks, so AnswerCodeIn does not fit.
    code = VxServerLink::ResultCodeTellingBusy(TaskDictionaryOf(aRecord.mResult));
  }
  if (code > 0) {
    ReportFailure("Unable to clear list at this time!", code);
    return;
  }
  // An empty list is stored rather than just clearing the rows, so that a later drawing from the
  // cache does not bring the old entries back.
  mCommunityLists.NotificationsCache()->StoreList(std::make_shared<VxServerRecordList>());
  DrawNotificationsList(true);
}

// Asks for the activity alone, so the answer leaves the notifications as they are. When the list
// is not yet due, the call does nothing.
void VxCommunityBrowse::RefreshActivityList() {
  // A list never stored counts as due: the refresh downloads it.
  if (!mCommunityLists.IsActivityDue()) return;
  OpenWait(VX_TASK_ACTIVITY_LIST, "Downloading activity list...");
  mCore.Tasks().QueueTask(VX_TASK_ACTIVITY_LIST, VxJson{{"get_activity", true}, {"last_activity_id", 0}});
}

// Shows one song as a list of its own: the song is stored under a key that names it, that key
// becomes the browsed list of its kind, and the normal drawing does the rest.
void VxCommunityBrowse::OpenSongInItsList(const VxJson& aSong) {
  const auto type = VxRecordInt(aSong, "type");
  const auto id = VxRecordInt(aSong, "id");
  // Without both numbers no key can be built, so the song is refused with an exception before any
  // list or setting is changed.
  if (!type || !id) throw std::invalid_argument("A community song needs a whole-number \"type\" and \"id\"");
  // The song type is used as the list kind too. This counts on the song kinds for discoveries and
  // remixes having the same values as their list kinds; otherwise the list stored here would not
  // be the one ShowSongList looks for.
  const VxSongListKey selected{*type, VX_FILTER_SELECTED_SONG, VX_GENRE_ALL, *type, *id, 0};
  // A list already held for this song is kept as it is, so aSong is stored only the first time.
  if (!mCommunityLists.FindSongList(selected)) {
    auto one = std::make_shared<VxServerRecordList>();
    // The list gets its own copy of the record, so later changes to it do not reach the caller's
    // song.
    one->push_back(std::make_shared<VxJson>(aSong));
    mCommunityLists.ObtainSongList(selected)->StoreList(one);
  }
  if (*type == VX_SONG_KIND_DISCOVERY) {
    // This key has to match the one above field by field. It is set before the tab is switched, so
    // that whatever the tab change draws already reads the new choice.
    mBrowsePort.SetBrowsedSongList(
        {VX_LIST_DISCOVERIES, VX_FILTER_SELECTED_SONG, VX_GENRE_ALL, VX_SONG_KIND_DISCOVERY, *id, 0});
    mCore.Host().SetCurrentTab(VX_WIDGET_COMMUNITY_LISTS, VX_WIDGET_DISCOVERIES_TAB);
    ShowSongList(VX_LIST_DISCOVERIES);
    // Comes after ShowSongList because a list of one song has no genre to choose.
    ShowDiscoveriesGenreLabel(false);
  } else if (*type == VX_SONG_KIND_REMIX) {
    mBrowsePort.SetBrowsedSongList(
        {VX_LIST_REMIXES, VX_FILTER_SELECTED_SONG, VX_GENRE_ALL, VX_SONG_KIND_REMIX, *id, 0});
    mCore.Host().SetCurrentTab(VX_WIDGET_COMMUNITY_LISTS, VX_WIDGET_REMIXES_TAB);
    ShowSongList(VX_LIST_REMIXES);
    ShowRemixesGenreLabel(false);
  } else {
    return;
  }
  // Reached only for a discovery or a remix. Row 0 is the only row the list has, and it is
  // selected even when ShowSongList had nothing to redraw.
  if (mLists) mLists->SelectRecord(SongListOf(*type), 0);
}

void VxCommunityBrowse::OnSongInfoArrived(const VxTaskRecord& aRecord) {
  CloseWait(VX_TASK_SONG_INFO);
  const VxJson result = TaskDictionaryOf(aRecord.mResult);
  const std::int64_t code = AnswerCodeIn(aRecord, result, "serverResponse", VX_SONG_INFO_NO_ANSWER);
  if (code > 0) {
    ReportFailure("Unable to download song info from the server!", code);
    return;
  }
  const VxJson& answer = result["serverResponse"];
  // The answer must hold exactly one record. With none, several or another shape the method ends
  // here, and the user sees only the wait box close.
  if (!answer.is_object() || !answer.contains("result") || !answer["result"].is_array() ||
      answer["result"].size() != 1 || !answer["result"][0].is_object()) {
    return;
  }
  VxJson song = answer["result"][0];
  // The type is taken from the echoed request, because the key of the song's list is built from
  // it. It must be set before OpenSongInItsList, which throws for a song without a type.
  song["type"] = IntIn(result.value("songDefs", VxJson::object()), "songType");
  OpenSongInItsList(song);
}

// ---------------------------------------------------------------------------------------------------
// Artists and the artist page

void VxCommunityBrowse::SwitchToArtistsTab() {
  // Setting the tab only when it differs avoids a needless tab change when a list arrives while
  // the artists are already open.
  if (mCore.Host().CurrentTab(VX_WIDGET_COMMUNITY_LISTS) != VX_WIDGET_ARTISTS_TAB) {
    mCore.Host().SetCurrentTab(VX_WIDGET_COMMUNITY_LISTS, VX_WIDGET_ARTISTS_TAB);
  }
}

void VxCommunityBrowse::ShowArtistList() { ShowArtists(false); }

// aForce redraws a list that is already on screen; the follow handlers use it after they changed a
// follower count.
void VxCommunityBrowse::ShowArtists(bool aForce) {
  const VxArtistListKey key = mBrowsePort.BrowsedArtists();
  if (key.mViewMode == VX_ARTISTS_VIEW_NONE) return;
  const VxJson request{{"filterType", key.mViewMode}, {"userID", key.mUserId}};
  bool held = mCommunityLists.IsUserListFresh(key);
  // The view of one artist can often be served without a download: if the artist is known from
  // another list, that record is stored as the list. Freshness is then asked again rather than
  // taken for granted, and a list still not fresh is downloaded.
  if (!held && key.mViewMode == VX_ARTISTS_VIEW_ONE_ARTIST) {
    const VxRecord record = mCommunityLists.FindUser(key.mUserId);
    if (record && !record->empty()) {
      mCommunityLists.StoreArtistList(record);
      held = mCommunityLists.IsUserListFresh(key);
    }
  }
  if (!held) {
    OpenWait(VX_TASK_DOWNLOAD_USER_LIST, "Downloading list...");
    mCore.Tasks().QueueTask(VX_TASK_DOWNLOAD_USER_LIST, request);
    return;
  }
  if (aForce || !mCommunityLists.IsUserListDisplayed(key)) DrawArtistList(request, false);
  // Reached only for a list held in the cache. For a download the tab is switched in
  // OnArtistListArrived, so a failed request does not move the user to another tab.
  SwitchToArtistsTab();
}

void VxCommunityBrowse::OnArtistListArrived(const VxTaskRecord& aRecord) {
  CloseWait(VX_TASK_DOWNLOAD_USER_LIST);
  const VxJson result = TaskDictionaryOf(aRecord.mResult);
  const std::int64_t code = AnswerCodeIn(aRecord, result, "serverResponse", VX_USER_LIST_NO_ANSWER);
  if (code > 0) {
    ReportFailure("Unable to download user list from the server!", code);
    return;
  }
  const VxJson request = result.value("userInfo", VxJson::object());
  // Stored under the view and user echoed in "userInfo", so an answer that arrives after the user
  // chose another view still lands in its own list.
  mCommunityLists.StoreUserList({IntIn(request, "filterType"), IntIn(request, "userID")},
                                ResultRecords(result["serverResponse"], "artists"));
  DrawArtistList(request, true);
  SwitchToArtistsTab();
}

void VxCommunityBrowse::DrawArtistList(const VxJson& aListKey, bool aRebuild) {
  const std::int64_t own = mSessionPort.GetUserId();
  const std::int64_t mode = IntIn(aListKey, "filterType");
  const std::int64_t artist = IntIn(aListKey, "userID");
  const VxUserFeedPtr list = mCommunityLists.FindUserList({mode, artist});
  if (!list) return;
  const VxServerRecordListPtr records = list->GetList();
  // Rows are renewed in place where possible. Unlike in DrawSongList, a refusal is no error: the
  // code goes on and builds the rows again.
  if (list->IsDisplayed() && !aRebuild) {
    // Only the counts and the join age change in place; rows of another length are built again.
    if (mLists && mLists->RenewRows(VX_WIDGET_ARTISTS_LIST, *records)) return;
  }
  mCommunityLists.MarkUserListDisplayed(list);
  const int rows = mLists ? mLists->ShowRecords(VX_WIDGET_ARTISTS_LIST, *records) : 0;
  // Selecting the first artist keeps the artist page in step with the new list; with no rows the
  // page is reset instead.
  if (rows > 0) {
    mLists->SelectRecord(VX_WIDGET_ARTISTS_LIST, 0);
  } else if (CheckSongPagesAttached()) {
    mSongPages->ResetSongPage(VX_LIST_ARTIST_SONGS);
  }
  std::optional<std::string> title;
  switch (mode) {
    case VX_ARTISTS_VIEW_SUGGESTED:
      title = "Suggested Artists";
      break;
    case VX_ARTISTS_VIEW_NEWEST:
      title = "Newest Artists";
      break;
    case VX_ARTISTS_VIEW_TOP:
      title = "Top Artists";
      break;
    case VX_ARTISTS_VIEW_POPULAR:
      title = "Popular Artists";
      break;
    case VX_ARTISTS_VIEW_ONE_ARTIST:
      // The view of one artist serves both the user's own page and that of others, so the id
      // decides between the two titles.
      title = artist == own ? "You" : "Selected Artist";
      break;
    default:
      break;
  }
  if (title) mCore.Host().SetText(VX_WIDGET_ARTISTS_TITLE, *title);
}

// The view is stored before it is shown, since ShowArtists reads it from the browse settings. The
// user id matters for the view of one artist; the general views pass 0.
void VxCommunityBrowse::SetArtistsView(std::int64_t aViewMode, std::int64_t aUserId) {
  mBrowsePort.SetBrowsedArtists({aViewMode, aUserId});
  ShowArtistList();
}

void VxCommunityBrowse::ShowSuggestedArtists() { SetArtistsView(VX_ARTISTS_VIEW_SUGGESTED, 0); }
void VxCommunityBrowse::ShowNewestArtists() { SetArtistsView(VX_ARTISTS_VIEW_NEWEST, 0); }
void VxCommunityBrowse::ShowTopArtists() { SetArtistsView(VX_ARTISTS_VIEW_TOP, 0); }
void VxCommunityBrowse::ShowPopularArtists() { SetArtistsView(VX_ARTISTS_VIEW_POPULAR, 0); }
void VxCommunityBrowse::ShowOwnArtistPage() { SetArtistsView(VX_ARTISTS_VIEW_ONE_ARTIST, mSessionPort.GetUserId()); }

// Reads the follow state itself but takes the count from the caller. AddFollowedArtist or
// RemoveFollowedArtist must therefore be called first, or the button would show the old state
// beside the new count.
void VxCommunityBrowse::ShowFollowState(std::int64_t aArtistId, std::int64_t aFollowers) {
  VxWidgetHost& host = mCore.Host();
  const bool followed = mFollowsAndLikes.IsArtistFollowed(aArtistId);
  host.SetBackgroundColour(VX_WIDGET_FOLLOW_ARTIST_BUTTON, followed ? VX_FOLLOWING_COLOUR : mCore.PlainButtonColour());
  host.SetText(VX_WIDGET_FOLLOW_ARTIST_BUTTON, std::string(followed ? VX_TEXT_FOLLOWING : VX_TEXT_FOLLOW));
  // A screen reader announces what the button shows.
  const std::string name(followed ? VX_TEXT_FOLLOWING_NAME : VX_TEXT_FOLLOW_NAME);
  host.SetAccessibleName(VX_WIDGET_FOLLOW_ARTIST_BUTTON, name);
  host.SetToolTip(VX_WIDGET_FOLLOW_ARTIST_BUTTON, name);
  host.SetText(VX_WIDGET_ARTIST_FOLLOWERS, FollowersText(aFollowers));
}

void VxCommunityBrowse::OnArtistRowPick(int aRow, std::string_view /*aList*/) {
  // A row that gives no record, or an empty one, leaves the artist page as it is.
  const VxRecord record = mCommunityLists.SelectDisplayedUser(aRow);
  if (!record || record->empty()) return;
  // All fields are read and checked before the first control is changed, so a faulty record leaves
  // the page with the previous artist instead of a mixture of two.
  VxFeedFields fields(*record);
  const std::int64_t id = fields.Whole("id");
  const std::string name = fields.Text("display_name");
  const std::string avatar = fields.TextOrNull("avatar");
  const std::string bio = fields.TextOrNull("bio");
  const double joined = fields.Time("register_time");
  const std::int64_t score = fields.Score("score");
  const std::int64_t followers = fields.Count("followers");
  const std::int64_t discoveries = fields.Count("discoveries");
  const std::int64_t remixes = fields.Count("remixes");
  if (!fields.Ok()) {
    LogError("Artist record left unshown: " + fields.Problem(), id, "COMMUNITY");
    return;
  }
  VxWidgetHost& host = mCore.Host();
  host.SetPicture(VX_WIDGET_ARTIST_AVATAR, mBrowsePort.MemberAvatar(avatar, id, name));
  host.SetText(VX_WIDGET_ARTIST_NAME, name);
  host.SetText(VX_WIDGET_ARTIST_BIO, bio);
  std::string date;
  try {
    // The time may carry a fraction, which is rounded down to whole seconds: 1000.9 becomes 1000.
    // A time that DateText cannot turn into a date shows as "-" and does not keep the rest of the
    // page from being filled.
    date = DateText(static_cast<std::int64_t>(std::floor(joined)));
  } catch (const std::out_of_range&) {
    date = "-";
  }
  host.SetText(VX_WIDGET_ARTIST_JOINED, "Joined " + date);
  host.SetText(VX_WIDGET_ARTIST_SCORE, "Score: [color=#bbffbb]" + std::to_string(score) + "[/color]");
  host.SetVisible(VX_WIDGET_FOLLOW_ARTIST_BUTTON, true);
  // The button stays visible but disabled on the user's own page, since nobody can follow
  // themselves.
  host.SetEnabled(VX_WIDGET_FOLLOW_ARTIST_BUTTON, id != mSessionPort.GetUserId());
  host.SetVisible(VX_WIDGET_ARTIST_MESSAGE_BUTTON, true);
  host.SetEnabled(VX_WIDGET_ARTIST_MESSAGE_BUTTON, false);
  ShowFollowState(id, followers);
  host.SetText(VX_WIDGET_ARTIST_DISCOVERIES_LABEL, "Discoveries (" + std::to_string(discoveries) + ")");
  host.SetText(VX_WIDGET_ARTIST_REMIXES_LABEL, "Remixes (" + std::to_string(remixes) + ")");
  FillArtistSongList(VX_LIST_ARTIST_DISCOVERIES, *record);
  FillArtistSongList(VX_LIST_ARTIST_REMIXES, *record);
}

// Fills one of the two song lists of the artist page from what the cache holds; it never
// downloads. The download starts with a click on the list, in OnArtistSongRowPick.
void VxCommunityBrowse::FillArtistSongList(int aKind, const VxJson& aArtist) {
  const bool discoveries = aKind == VX_LIST_ARTIST_DISCOVERIES;
  if (!discoveries && aKind != VX_LIST_ARTIST_REMIXES) {
    ReportIfFalse(VX_SITE_ARTIST_SONG_KIND, false);
    // A wrong kind is a mistake in the calling code, so it is both reported and thrown.
    throw std::invalid_argument("Not an artist song list kind: " + std::to_string(aKind));
  }
  const std::string_view view = discoveries ? VX_WIDGET_ARTIST_DISCOVERIES_LIST : VX_WIDGET_ARTIST_REMIXES_LIST;
  const VxSongFeedPtr list = mCommunityLists.FindSongList(
      {aKind, VX_FILTER_USER_SONGS, VX_GENRE_ALL, VX_SONG_KIND_REGULAR, 0, IntIn(aArtist, "id")});
  // Decides between a message and the songs. The code below uses the list without a null test, so
  // VxArtistSongsMessage must return a text whenever it is told that no list is held.
  const std::optional<std::string> message = VxArtistSongsMessage(aArtist, aKind, list != nullptr);
  if (message) {
    // The message takes the place of the songs, so no list of this kind may stay marked as
    // displayed.
    mCommunityLists.HideSongLists(aKind);
    if (mLists) mLists->ShowArtistSongMessage(view, *message);
    return;
  }
  if (mLists) mLists->ShowRecords(view, *list->GetList());
  mCommunityLists.MarkSongListDisplayed(list);
}

void VxCommunityBrowse::OnArtistSongRowPick(int aRow, std::string_view aList) {
  int kind = VX_LIST_NONE;
  int mainKind = VX_LIST_NONE;
  if (aList == "ArtistDiscoveriesList") {
    kind = VX_LIST_ARTIST_DISCOVERIES;
    mainKind = VX_LIST_DISCOVERIES;
  } else if (aList == "ArtistRemixesList") {
    kind = VX_LIST_ARTIST_REMIXES;
    mainKind = VX_LIST_REMIXES;
  }
  // The check does not end the method; the kind is tested again before it is used for a request or
  // for opening a main list.
  ReportIfFalse(VX_SITE_ARTIST_SONG_LIST, kind != VX_LIST_NONE);
  const VxRecord artist = mCommunityLists.GetSelectedUser();
  const bool selected = artist && !artist->empty();
  ReportIfFalse(VX_SITE_NO_ARTIST_SELECTED, selected);
  if (!selected) return;
  const std::int64_t artistId = IntIn(*artist, "id");
  // Must be the same key that FillArtistSongList looks up, or a downloaded list would not be found
  // when the artist is picked again.
  const VxSongListKey key{kind, VX_FILTER_USER_SONGS, VX_GENRE_ALL, VX_SONG_KIND_REGULAR, 0, artistId};
  // Both song lists use one common click name instead of aList, so they share the click memory.
  if (!IsDoubleClick(VX_ARTIST_SONGS_CLICK)) {
    if (kind == VX_LIST_NONE) return;
    // An artist without songs of this kind needs no request.
    if (IntIn(*artist, kind == VX_LIST_ARTIST_DISCOVERIES ? "discoveries" : "remixes") <= 0) return;
    // A list already held needs nothing on a single click. The click stays remembered, so a second
    // one can still make a double click.
    if (mCommunityLists.IsSongListFresh(key)) return;
    OpenWait(VX_TASK_DOWNLOAD_SONG_LIST, "Downloading song list...");
    mCore.Tasks().QueueTask(VX_TASK_DOWNLOAD_SONG_LIST, ListKeyJson(key));
    // The next click starts anew.
    mLastClick.Forget();
    return;
  }
  if (kind == VX_LIST_NONE) return;
  // Puts the artist's songs under the matching main list kind, so that ShowSongList can draw them
  // there. A null result is allowed and only leaves out the scrolling at the end.
  const VxSongFeedPtr copy = mCommunityLists.CopySongList(mainKind, key);
  // The main list shows the artist's songs in the genre chosen there last.
  VxSongListKey shown = mBrowsePort.BrowsedSongList(mainKind);
  shown.mFilter = VX_FILTER_USER_SONGS;
  shown.mSongType = VX_SONG_KIND_REGULAR;
  shown.mUploadId = 0;
  shown.mUserId = artistId;
  // The settings must be stored before the tab is switched and the list is shown, since
  // ShowSongList reads them.
  mBrowsePort.SetBrowsedSongList(shown);
  mCore.Host().SetCurrentTab(VX_WIDGET_COMMUNITY_LISTS,
                             mainKind == VX_LIST_DISCOVERIES ? VX_WIDGET_DISCOVERIES_TAB : VX_WIDGET_REMIXES_TAB);
  ShowSongList(mainKind);
  // Comes after ShowSongList, which selects the first row when it builds a list; the song that was
  // clicked has to win.
  if (mLists) mLists->SelectRecord(SongListOf(mainKind), aRow);
  // A list that could not be copied, or holds no song, leaves the scroll position alone.
  if (copy && copy->CountItems() > 0) {
    // Position 1.0 belongs to the first row and the value falls towards 0: of 10 songs, row 0
    // gives 1.0, row 5 gives 0.5 and row 9 gives 0.1. The casts avoid whole-number division, and
    // the count was tested above so that it is not 0.
    mCore.Host().SetScrollPosition(SongListOf(mainKind), VxScrollAxis::Vertical,
                                   1.0 - static_cast<double>(aRow) / static_cast<double>(copy->CountItems()));
  }
}

void VxCommunityBrowse::DrawArtistSongList(const VxJson& aListKey, bool /*aJustDownloaded*/) {
  const VxSongListKey key = SongListKeyOf(aListKey);
  const VxSongFeedPtr list = mCommunityLists.FindSongList(key);
  // OnSongListArrived stores the list just before it calls this, so a missing list means that the
  // key read back is not the one used for storing.
  ReportIfFalse(VX_SITE_ARTIST_SONGS_MISSING, list != nullptr);
  if (!list) return;
  mCommunityLists.MarkSongListDisplayed(list);
  if (!mLists) return;
  if (key.mKind == VX_LIST_ARTIST_DISCOVERIES) {
    mLists->ShowRecords(VX_WIDGET_ARTIST_DISCOVERIES_LIST, *list->GetList());
  } else if (key.mKind == VX_LIST_ARTIST_REMIXES) {
    mLists->ShowRecords(VX_WIDGET_ARTIST_REMIXES_LIST, *list->GetList());
  }
}

// ---------------------------------------------------------------------------------------------------
// Following artists

void VxCommunityBrowse::ToggleFollowArtist() {
  const VxRecord artist = mCommunityLists.GetSelectedUser();
  const bool shown = artist && !artist->empty();
  ReportIfFalse(VX_SITE_FOLLOW_NO_ARTIST, shown);
  if (!shown) return;
  // Following is requested at once, while unfollowing first asks for confirmation;
  // UnfollowShownArtist runs only on "Yes".
  if (mFollowsAndLikes.IsArtistFollowed(IntIn(*artist, "id"))) {
    mCore.ShowConfirmation(VX_MESSAGE_QUESTION, "Stop following this artist?", "No", "Yes", mCore.CloseTopPopupAction(),
                           [this] { UnfollowShownArtist(); });
    return;
  }
  OpenWait(VX_TASK_FOLLOW_USER, "Requesting follow...");
  // The task gets its own copy of the record, so changes to the cached one do not reach it. The
  // handler reads the artist back from "userInfo", because another artist may be selected by then.
  mCore.Tasks().QueueTask(VX_TASK_FOLLOW_USER, VxJson(*artist));
}

void VxCommunityBrowse::UnfollowShownArtist() {
  // Closes the question before the wait box opens; in the other order the wait box would be the
  // topmost popup and be closed instead.
  mCore.CloseTopPopup();
  // The artist is read again here, because the selection may have changed or gone while the
  // question was open.
  const VxRecord artist = mCommunityLists.GetSelectedUser();
  const bool shown = artist && !artist->empty();
  ReportIfFalse(VX_SITE_UNFOLLOW_NO_ARTIST, shown);
  if (!shown) return;
  OpenWait(VX_TASK_UNFOLLOW_USER, "Requesting follow...");
  mCore.Tasks().QueueTask(VX_TASK_UNFOLLOW_USER, VxJson(*artist));
}

void VxCommunityBrowse::OnArtistFollowed(const VxTaskRecord& aRecord) {
  CloseWait(VX_TASK_FOLLOW_USER);
  const VxJson result = TaskDictionaryOf(aRecord.mResult);
  const std::int64_t code = AnswerCodeIn(aRecord, result, "serverResponse", VX_FOLLOW_NO_ANSWER);
  if (code > 0) {
    ReportFailure("Unable to follow user at this time!", code);
    return;
  }
  const VxJson artist = result.value("userInfo", VxJson::object());
  const std::int64_t id = IntIn(artist, "id");
  const std::string name = artist.value("display_name", std::string());
  // Done before the two cases part: even if the server already counted the follow, the local
  // record may not have known it, and ShowFollowState reads that record.
  mFollowsAndLikes.AddFollowedArtist(id);
  const VxJson& answer = result["serverResponse"];
  const bool newFollow = answer.is_object() && answer.value("followed", false) == true;
  if (!newFollow) {
    // The server counted no new follow, so the follower count is shown as it was sent and the
    // cached records stay unchanged.
    ShowFollowState(id, IntIn(artist, "followers"));
    mCore.ShowMessageBox(VX_MESSAGE_INFORMATION, "You were already following " + name + ".",
                         mCore.CloseTopPopupAction());
    return;
  }
  mCore.ShowMessageBox(VX_MESSAGE_INFORMATION, "You are now following " + name + "!", mCore.CloseTopPopupAction());
  mCommunityLists.ChangeFollowers(id, 1);
  const VxRecord held = mCommunityLists.FindUser(id);
  // The cached record already holds the raised count. If the artist is no longer cached, the count
  // from the request is raised instead: 41 becomes 42.
  ShowFollowState(id, held && !held->empty() ? IntIn(*held, "followers") : IntIn(artist, "followers") + 1);
  // The artist list is probably on screen already and would be skipped without the forced redraw,
  // leaving the old count in its row.
  ShowArtists(true);
}

void VxCommunityBrowse::OnArtistUnfollowed(const VxTaskRecord& aRecord) {
  CloseWait(VX_TASK_UNFOLLOW_USER);
  const VxJson result = TaskDictionaryOf(aRecord.mResult);
  const std::int64_t code = AnswerCodeIn(aRecord, result, "serverResponse", VX_UNFOLLOW_NO_ANSWER);
  if (code > 0) {
    ReportFailure("Unable to unfollow user at this time!", code);
    return;
  }
  const VxJson artist = result.value("userInfo", VxJson::object());
  const std::int64_t id = IntIn(artist, "id");
  // Removed before ShowFollowState, which would otherwise still show the artist as followed.
  mFollowsAndLikes.RemoveFollowedArtist(id);
  mCommunityLists.ChangeFollowers(id, -1);
  const VxRecord held = mCommunityLists.FindUser(id);
  const std::int64_t before = IntIn(artist, "followers");
  // The count of an artist no longer cached is lowered by hand but never below 0: 5 becomes 4, and
  // 0 stays 0.
  ShowFollowState(id, held && !held->empty() ? IntIn(*held, "followers") : (before > 0 ? before - 1 : 0));
  ShowArtists(true);
}

// Ties each task number to the worker that asks the server and to the handler that takes the
// result. Every task queued in this class needs its row here, because the handler is also what
// closes the wait box.
void VxCommunityBrowse::RegisterTasks(VxServerTasks& aWorkers) {
  aWorkers.RegisterPageTasks<VxCommunityBrowse>(
      mCore.Tasks(), *this,
      {
          {VX_TASK_DOWNLOAD_SONG_LIST, &VxServerTasks::FetchSongListWorker, &VxCommunityBrowse::OnSongListArrived},
          {VX_TASK_DOWNLOAD_USER_LIST, &VxServerTasks::FetchUserListWorker, &VxCommunityBrowse::OnArtistListArrived},
          {VX_TASK_ACTIVITY_LIST, &VxServerTasks::FetchActivityWorker, &VxCommunityBrowse::OnActivityListsArrived},
          {VX_TASK_CLEAR_NOTIFICATIONS, &VxServerTasks::ClearNotificationsWorker,
           &VxCommunityBrowse::OnNotificationsCleared},
          {VX_TASK_SONG_INFO, &VxServerTasks::FetchSongInfoWorker, &VxCommunityBrowse::OnSongInfoArrived},
          {VX_TASK_FOLLOW_USER, &VxServerTasks::FollowArtistWorker, &VxCommunityBrowse::OnArtistFollowed},
          {VX_TASK_UNFOLLOW_USER, &VxServerTasks::UnfollowArtistWorker, &VxCommunityBrowse::OnArtistUnfollowed},
      });
}

// Binds the layout's actions to the handlers. The bound methods take no arguments, which is why
// each filter, chart and artist view has a small method of its own in front of the shared ones.
void VxCommunityBrowse::RegisterActions(VxActionRegistry& aActions) {
  RegisterPageActions<VxCommunityBrowse>(
      aActions, *this,
      {
          {VX_ACTION_SHOW_SUGGESTED_DISCOVERIES, &VxCommunityBrowse::ShowSuggestedDiscoveries},
          {VX_ACTION_SHOW_LATEST_DISCOVERIES, &VxCommunityBrowse::ShowLatestDiscoveries},
          {VX_ACTION_SHOW_MOST_LIKED_DISCOVERIES, &VxCommunityBrowse::ShowMostLikedDiscoveries},
          {VX_ACTION_SHOW_OWN_DISCOVERIES, &VxCommunityBrowse::ShowOwnDiscoveries},
          {VX_ACTION_SHOW_SUGGESTED_REMIXES, &VxCommunityBrowse::ShowSuggestedRemixes},
          {VX_ACTION_SHOW_LATEST_REMIXES, &VxCommunityBrowse::ShowLatestRemixes},
          {VX_ACTION_SHOW_MOST_LIKED_REMIXES, &VxCommunityBrowse::ShowMostLikedRemixes},
          {VX_ACTION_SHOW_OWN_REMIXES, &VxCommunityBrowse::ShowOwnRemixes},
          {VX_ACTION_SHOW_DISCOVERY_CHART, &VxCommunityBrowse::ShowDiscoveryChart},
          {VX_ACTION_SHOW_REMIX_CHART, &VxCommunityBrowse::ShowRemixChart},
          {VX_ACTION_SHOW_GLOBAL_CHART, &VxCommunityBrowse::ShowGlobalChart},
          {VX_ACTION_SHOW_OWN_CHART, &VxCommunityBrowse::ShowOwnChart},
          {VX_ACTION_OPEN_DISCOVERIES_GENRE_FILTER, &VxCommunityBrowse::OpenDiscoveriesGenreFilter},
          {VX_ACTION_OPEN_REMIXES_GENRE_FILTER, &VxCommunityBrowse::OpenRemixesGenreFilter},
          {VX_ACTION_OPEN_CHARTS_GENRE_FILTER, &VxCommunityBrowse::OpenChartsGenreFilter},
          {VX_ACTION_REFRESH_ACTIVITY_LIST, &VxCommunityBrowse::RefreshActivityList},
          {VX_ACTION_CLEAR_NOTIFICATIONS, &VxCommunityBrowse::ClearNotifications},
          {VX_ACTION_SHOW_SUGGESTED_ARTISTS, &VxCommunityBrowse::ShowSuggestedArtists},
          {VX_ACTION_SHOW_NEWEST_ARTISTS, &VxCommunityBrowse::ShowNewestArtists},
          {VX_ACTION_SHOW_TOP_ARTISTS, &VxCommunityBrowse::ShowTopArtists},
          {VX_ACTION_SHOW_POPULAR_ARTISTS, &VxCommunityBrowse::ShowPopularArtists},
          {VX_ACTION_SHOW_OWN_ARTIST_PAGE, &VxCommunityBrowse::ShowOwnArtistPage},
          {VX_ACTION_TOGGLE_FOLLOW_ARTIST, &VxCommunityBrowse::ToggleFollowArtist},
      });
}
