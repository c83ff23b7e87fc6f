// VxCommunitySongPage: the song pages of the discoveries, remixes and charts lists, and sharing the
// current song. Everything shown comes from the community hub's caches; the server is asked through
// the community song tasks (workers in VxCommunitySongTasks.cpp), whose results come back here.
#include <tuple>
#include "VxCommunitySongPage.h"
#include "VxActionRegistry.h"
#include "VxLayoutActions.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "VxCommunityBrowsePort.h"
#include "VxCommunityListsPort.h"
#include "VxFollowsAndLikesPort.h"
#include "VxCommunitySongPort.h"
#include "VxCurrentSongPort.h"
#include "VxHelpPort.h"
#include "VxConstants.h"
#include "VxFeedPopups.h"
#include "VxFeedRows.h"
#include "VxLog.h"
#include "VxMarkup.h"
#include "VxRowList.h"
#include "VxScreenCore.h"
#include "VxServerLink.h"
#include "VxServerTasks.h"
#include "VxToolbox.h"
#include "VxTune.h"
#include "VxSessionPort.h"

namespace {

// The widgets of one song page (names of VxScreenWidgets.h; empty where the page has none).
struct SongPageWidgets {
  // The page kind and the kind of the remix list on that page are kept side by side, so code can
  // go from one to the other through PageOf: a page passes mRemixKind to FillRemixList, and a pick
  // in a remix list finds its page again through mKind.
  int mKind;
  int mRemixKind;
  // These two are the view names a list pick arrives with; CommentListKindOf and RemixListKindOf
  // compare against them. They are separate from mCommentList and mRemixList below, which are the
  // widgets the rows are written to.
  std::string_view mCommentListName;
  std::string_view mRemixListName;
  std::string_view mArtist, mTitle, mUploader, mDate, mPlays, mLikes, mDescription, mCover, mAvatar;
  std::string_view mOriginHeading, mOriginCover, mOriginArtist, mOriginTitle;
  std::string_view mCommentsLabel, mCommentList, mRemixesLabel, mRemixList;
  std::string_view mLikeButton, mAddCommentButton;
  std::vector<std::string_view> mActions;  // play, artist and (remixes) origin
  std::string_view mOriginButton;          // charts only
};

// The three tables are built once, on the first call, and live until the program ends, so callers
// may hold the returned reference. They are filled by position: the order of the values must
// follow the order of the fields in SongPageWidgets. Most fields are string views, so two swapped
// or shifted names still compile and simply write to the wrong widget. Widgets that a page lacks
// are given as {} to keep the later ones in place.
const SongPageWidgets& PageOf(int aKind) {
  static const SongPageWidgets discoveries{VX_LIST_DISCOVERIES,
                                           VX_LIST_DISCOVERY_REMIXES,
                                           "DiscoveryComments",
                                           "DiscoveryRemixList",
                                           VX_WIDGET_DISCOVERY_ARTIST,
                                           VX_WIDGET_DISCOVERY_TITLE,
                                           VX_WIDGET_DISCOVERY_UPLOADER,
                                           VX_WIDGET_DISCOVERY_UPLOAD_DATE,
                                           VX_WIDGET_DISCOVERY_PLAYS,
                                           VX_WIDGET_DISCOVERY_LIKES,
                                           VX_WIDGET_DISCOVERY_DESCRIPTION,
                                           VX_WIDGET_DISCOVERY_COVER,
                                           VX_WIDGET_DISCOVERY_UPLOADER_AVATAR,
                                           {},
                                           {},
                                           {},
                                           {},
                                           VX_WIDGET_DISCOVERY_COMMENTS_LABEL,
                                           VX_WIDGET_DISCOVERY_COMMENT_LIST,
                                           VX_WIDGET_DISCOVERY_REMIXES_LABEL,
                                           VX_WIDGET_DISCOVERY_REMIX_LIST,
                                           VX_WIDGET_DISCOVERY_LIKE_BUTTON,
                                           VX_WIDGET_DISCOVERY_ADD_COMMENT_BUTTON,
                                           {VX_WIDGET_DISCOVERY_FIRST_ACTION, VX_WIDGET_DISCOVERY_SECOND_ACTION},
                                           {}};
  static const SongPageWidgets remixes{
      VX_LIST_REMIXES,
      VX_LIST_REMIX_REMIXES,
      "RemixComments",
      "RemixRemixList",
      VX_WIDGET_REMIX_ARTIST,
      VX_WIDGET_REMIX_TITLE,
      VX_WIDGET_REMIX_UPLOADER,
      VX_WIDGET_REMIX_UPLOAD_DATE,
      VX_WIDGET_REMIX_PLAYS,
      VX_WIDGET_REMIX_LIKES,
      VX_WIDGET_REMIX_DESCRIPTION,
      VX_WIDGET_REMIX_COVER,
      VX_WIDGET_REMIX_UPLOADER_AVATAR,
      VX_WIDGET_REMIX_ORIGIN_HEADING,
      VX_WIDGET_REMIX_ORIGIN_COVER,
      VX_WIDGET_REMIX_ORIGIN_ARTIST,
      VX_WIDGET_REMIX_ORIGIN_TITLE,
      VX_WIDGET_REMIX_COMMENTS_LABEL,
      VX_WIDGET_REMIX_COMMENT_LIST,
      VX_WIDGET_REMIX_REMIXES_LABEL,
      VX_WIDGET_REMIX_REMIX_LIST,
      VX_WIDGET_REMIX_LIKE_BUTTON,
      VX_WIDGET_REMIX_ADD_COMMENT_BUTTON,
      {VX_WIDGET_REMIX_FIRST_ACTION, VX_WIDGET_REMIX_SECOND_ACTION, VX_WIDGET_REMIX_THIRD_ACTION},
      {}};
  static const SongPageWidgets charts{VX_LIST_CHARTS,
                                      VX_LIST_CHART_REMIXES,
                                      "ChartsComments",
                                      "ChartsRemixList",
                                      VX_WIDGET_CHART_ARTIST,
                                      VX_WIDGET_CHART_TITLE,
                                      VX_WIDGET_CHART_UPLOADER,
                                      VX_WIDGET_CHART_UPLOAD_DATE,
                                      VX_WIDGET_CHART_PLAYS,
                                      VX_WIDGET_CHART_LIKES,
                                      VX_WIDGET_CHART_DESCRIPTION,
                                      VX_WIDGET_CHART_COVER,
                                      VX_WIDGET_CHART_UPLOADER_AVATAR,
                                      VX_WIDGET_CHART_ORIGIN_HEADING,
                                      VX_WIDGET_CHART_ORIGIN_COVER,
                                      VX_WIDGET_CHART_ORIGIN_ARTIST,
                                      VX_WIDGET_CHART_ORIGIN_TITLE,
                                      VX_WIDGET_CHART_COMMENTS_LABEL,
                                      VX_WIDGET_CHART_COMMENT_LIST,
                                      VX_WIDGET_CHART_REMIXES_LABEL,
                                      VX_WIDGET_CHART_REMIX_LIST,
                                      VX_WIDGET_CHART_LIKE_BUTTON,
                                      VX_WIDGET_CHART_ADD_COMMENT_BUTTON,
                                      {VX_WIDGET_CHART_FIRST_ACTION, VX_WIDGET_CHART_SECOND_ACTION},
                                      VX_WIDGET_CHART_ORIGIN_BUTTON};
  // A page is found by its own kind or by the kind of its remix list: VX_LIST_CHARTS and
  // VX_LIST_CHART_REMIXES both give the charts table. Any other kind, VX_LIST_NONE included, falls
  // to the discoveries table, so a caller with a kind it has not checked must test it first or it
  // will write to the discoveries page.
  switch (aKind) {
    case VX_LIST_REMIXES:
    case VX_LIST_REMIX_REMIXES:
      return remixes;
    case VX_LIST_CHARTS:
    case VX_LIST_CHART_REMIXES:
      return charts;
    default:
      return discoveries;
  }
}

// True for the three kinds that own a song page, not for the remix list kinds. Handlers that read
// a kind back from a task's result test it with this before they write to PageOf's widgets,
// because PageOf answers for unknown kinds too.
bool IsSongPageKind(int aKind) {
  return aKind == VX_LIST_DISCOVERIES || aKind == VX_LIST_REMIXES || aKind == VX_LIST_CHARTS;
}

// The list kind a song list, comment list or remix list view name stands for (0 for none).
int SongListKindOf(std::string_view aList) {
  if (aList == "DiscoveriesList") return VX_LIST_DISCOVERIES;
  if (aList == "RemixesList") return VX_LIST_REMIXES;
  if (aList == "ChartsList") return VX_LIST_CHARTS;
  return VX_LIST_NONE;
}
// Gives the kind of the page the comment list stands on: "RemixComments" gives VX_LIST_REMIXES.
// Comments have no list kind of their own.
int CommentListKindOf(std::string_view aList) {
  for (int kind : {VX_LIST_DISCOVERIES, VX_LIST_REMIXES, VX_LIST_CHARTS}) {
    if (PageOf(kind).mCommentListName == aList) return kind;
  }
  return VX_LIST_NONE;
}
// Unlike CommentListKindOf, this gives the kind of the remix list and not of its page:
// "RemixRemixList" gives VX_LIST_REMIX_REMIXES. The caller gets the page kind from
// PageOf(kind).mKind.
int RemixListKindOf(std::string_view aList) {
  for (int kind : {VX_LIST_DISCOVERIES, VX_LIST_REMIXES, VX_LIST_CHARTS}) {
    if (PageOf(kind).mRemixListName == aList) return PageOf(kind).mRemixKind;
  }
  return VX_LIST_NONE;
}

// Values of a song record; a missing or mistyped value reads as empty.
std::int64_t IntOf(const VxJson& aRecord, const char* aKey) {
  // Only JSON integers count: 3 reads as 3, while 3.0, "3" and true all read as 0. Tests such as
  // listed == 1 therefore need the number itself in the record. On a value that is no object, find
  // gives end(), so a null record value also reads as 0.
  const auto found = aRecord.find(aKey);
  return found != aRecord.end() && found->is_number_integer() ? found->get<std::int64_t>() : 0;
}
std::string TextOf(const VxJson& aRecord, const char* aKey) {
  const auto found = aRecord.find(aKey);
  return found != aRecord.end() && found->is_string() ? found->get<std::string>() : std::string();
}
// Covers a null pointer, a value that is no JSON object, and an object without keys. It has to
// come before a record is dereferenced, since the lookups in the hub may have nothing to give.
bool IsEmpty(const VxRecord& aRecord) { return !aRecord || !aRecord->is_object() || aRecord->empty(); }

// The unit texts bring their own leading space. Only exactly 1 takes the singular: 1 gives "1
// Play", 0 gives "0 Plays" and 12 gives "12 Plays".
std::string CountText(std::int64_t aCount, const char* aOne, const char* aMany) {
  return std::to_string(aCount) + (aCount == 1 ? aOne : aMany);
}

// The light green of a liked song's like button.
constexpr VxColour VX_LIKED_COLOUR{0.5, 1.0, 0.5, 1.0};
constexpr const char* VX_NO_DESCRIPTION = "(Unlisted song - No description)";
constexpr const char* VX_ORIGIN_HEADING = "Is a Remix of:";

// The fully transparent 64 x 64 picture of an image that shows nothing.
QImage BlankPicture() {
  // A new QImage holds uninitialised pixels, so without the fill the picture would show whatever
  // was in that memory. The format has an alpha channel, which the transparent fill needs.
  QImage blank(64, 64, QImage::Format_ARGB32);
  blank.fill(Qt::transparent);
  return blank;
}

// Visibility and enabled state move together here. An empty name is passed for a button the page
// does not have, such as the origin button of the discoveries and remixes pages, and is ignored. A
// caller that wants a visible but disabled button has to call SetEnabled after this, not before.
void ShowButton(VxWidgetHost& aHost, std::string_view aButton, bool aShown) {
  if (aButton.empty()) return;
  aHost.SetVisible(aButton, aShown);
  aHost.SetEnabled(aButton, aShown);
}

std::int64_t NowMilliseconds() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// A comment or remix row: the author's avatar, the markup text and the age.
VxListRow FeedRow(VxCommunityBrowsePort& aPictures, const VxJson& aRecord, const char* aTextKey,
                  const std::string& aText, const char* aDateKey, const char* aTimeKey, int aIndex) {
  // The text, date and time keys come from the caller because comment rows and remix rows use
  // different names for the same three parts. The row also carries its place in the server's list
  // as text, so the row can be traced back to its record.
  VxListRow row;
  row.mTexts = {{aTextKey, aText},
                {aDateKey, VxFeedAgeText(static_cast<double>(IntOf(aRecord, aTimeKey)), VxFeedNow())},
                {VX_ROW_RECORD_INDEX_KEY, std::to_string(aIndex)}};
  row.mPictures = {{"avatar", aPictures.MemberAvatar(TextOf(aRecord, "avatar"), IntOf(aRecord, "user_id"),
                                                     TextOf(aRecord, "display_name"))}};
  return row;
}
VxListRow MessageRow(VxCommunityBrowsePort& aPictures, const char* aTextKey, const char* aText, const char* aDateKey) {
  // A line that tells the user something in place of a list, for example that the comments can be
  // loaded. The record index "-1" marks it as a row without a record behind it, where FeedRow
  // stores 0 or more, and the avatar is asked for with no name and member 0.
  VxListRow row;
  row.mTexts = {{aTextKey, aText}, {aDateKey, VX_FEED_MESSAGE_DATE}, {VX_ROW_RECORD_INDEX_KEY, "-1"}};
  row.mPictures = {{"avatar", aPictures.MemberAvatar("", 0, "")}};
  return row;
}

void ShowRows(VxWidgetHost& aHost, std::string_view aList, const std::vector<VxListRow>& aRows) {
  // The selection is cleared before the rows are replaced, so that an index chosen among the old
  // rows is not carried over to an unrelated new row.
  aHost.SelectRow(aList, -1);
  aHost.SetListRows(aList, aRows);
}

// The code of the result of a write: the failure of a worker that raised, else the server client's
// code of the answer (VX_SERVER_BUSY for a busy server), aMissing for a result that holds no answer.
std::int64_t WriteResultCode(const VxTaskRecord& aRecord, std::int64_t aMissing) {
  // The failure is looked for first, because the result of a worker that raised holds no answer to
  // read a code from. The pointer form of any_cast gives null instead of throwing when the result
  // is of another type, and that case ends in aMissing.
  if (const auto failure = TaskFailureOf(aRecord.mResult)) return failure->mCode;
  const auto* answer = std::any_cast<VxJson>(&aRecord.mResult);
  return answer ? VxServerLink::ResultCodeTellingBusy(*answer) : aMissing;
}

// Whether a page's counters show a song's plays and likes: an unlisted discovery shows none on the
// discoveries page.
bool ShowsCounters(int aKind, const VxJson& aSong) {
  // The kind of the page matters as well as the song: an unlisted discovery has no counters on the
  // discoveries page, but the same record shown on the charts page would have them. The callers
  // use this when they rewrite a counter after a refused like or play, so that the empty label of
  // an unlisted song stays empty.
  return aKind != VX_LIST_DISCOVERIES || IntOf(aSong, "listed") == 1;
}

}  // namespace

// The clock is kept as a callable that gives milliseconds of wall time, and OnRemixListPick reads
// it to tell double clicks. The times sent with likes do not come from it: LikeSelected reads the
// system clock itself, in seconds.
VxCommunitySongPage::VxCommunitySongPage(VxScreenCore& aCore, const VxCommunitySongPagePorts& aPorts,
                                         VxCommunityLists& aLists, VxSongTransport& aTransport,
                                         VxProjectFiles& aProject, VxProjectSongRows& aProjectSongs,
                                         VxCurrentSongViews& aCurrentSong)
    : mCore(aCore),
      mSessionPort(aPorts.mSession),
      mHelpPort(aPorts.mHelp),
      mSongPort(aPorts.mSong),
      mBrowsePort(aPorts.mBrowse),
      mCommunitySongPort(aPorts.mCommunitySong),
      mCommunityLists(aPorts.mCommunityLists),
      mFollowsAndLikes(aPorts.mFollowsAndLikes),
      mLists(aLists),
      mTransport(aTransport),
      mProject(aProject),
      mProjectSongs(aProjectSongs),
      mCurrentSong(aCurrentSong),
      mClockMs(NowMilliseconds) {}

void VxCommunitySongPage::ResetSongPage(int aKind) { ResetSongPages(aKind); }

void VxCommunitySongPage::CloseWaitBox() {
  // The box this page opened is closed by its own handle, so another popup that opened above it
  // meanwhile is left alone. The handle is reset at once, or a second call would try to close a
  // popup that is already gone. Without a handle, the popup on top is closed if there is one.
  if (mWaitBox) {
    mCore.ClosePopup(*mWaitBox);
    mWaitBox.reset();
  } else if (mCore.IsPopupOpen()) {
    mCore.CloseTopPopup();
  }
}

// mWaitBox is not set on this path. The wait box belongs to mLists, and CloseWaitBox of this page
// has no handle for it.
void VxCommunitySongPage::QueueBrowsingDownload(int aTask, VxJson aRequest, const std::string& aWaitText) {
  // The browsing page handles these results; its handlers close the wait boxes it opened.
  mLists.QueueDownloadWithWait(aTask, std::move(aRequest), aWaitText);
}

// Gives the song a page is about. The hub's selected song comes first; when there is none, the row
// remembered in mShownRows by FillSongPage is selected again. That second path changes the hub's
// selection, so this is more than a plain read. A page that was reset or never filled has no
// remembered row and gives the empty record, which callers have to test with IsEmpty.
VxRecord VxCommunitySongPage::ShownSong(int aKind) {
  VxRecord selected = mCommunityLists.GetSelectedSong(aKind);
  if (!IsEmpty(selected)) return selected;
  const auto shown = mShownRows.find(aKind);
  if (shown == mShownRows.end()) return VxEmptyRecord();
  return mCommunityLists.SelectDisplayedSong(aKind, shown->second);
}

void VxCommunitySongPage::ShowWarning(const std::string& aText) {
  mCore.ShowMessageBox(VX_MESSAGE_WARNING, aText, mCore.CloseTopPopupAction());
}

// ---------------------------------------------------------------------------------------------------
// Filling the song pages

void VxCommunitySongPage::ResetSongPages(int aKind) {
  // Empties one page, or all of them when aKind is VX_LIST_NONE; VX_LIST_ARTIST_SONGS empties the
  // artist part alone. For example VX_LIST_REMIXES passes the loop body once and skips the artist
  // block below.
  VxWidgetHost& host = mCore.Host();
  const QImage blank = BlankPicture();
  for (int kind : {VX_LIST_DISCOVERIES, VX_LIST_REMIXES, VX_LIST_CHARTS}) {
    if (aKind != kind && aKind != VX_LIST_NONE) continue;
    // Forgetting the row is what makes ShownSong stop falling back to it. If it stayed, a button
    // or a late answer could bring back the song of a page that now looks empty.
    mShownRows.erase(kind);
    const SongPageWidgets& page = PageOf(kind);
    for (std::string_view label :
         {page.mArtist, page.mTitle, page.mUploader, page.mDate, page.mOriginArtist, page.mOriginTitle, page.mPlays,
          page.mLikes, page.mDescription, page.mOriginHeading}) {
      // The discoveries page has no origin labels, so their names are empty here and must not
      // reach the host.
      if (!label.empty()) host.SetText(label, "");
    }
    host.SetPicture(page.mCover, blank);
    if (!page.mOriginCover.empty()) host.SetPicture(page.mOriginCover, blank);
    for (std::string_view button : page.mActions) ShowButton(host, button, false);
    ShowButton(host, page.mOriginButton, false);
    host.SetText(page.mCommentsLabel, "Comments (0)");
    ShowRows(host, page.mCommentList, {});
    host.SetText(page.mRemixesLabel, "Remixes (0)");
    ShowRows(host, page.mRemixList, {});
    ShowButton(host, page.mLikeButton, false);
  }
  if (aKind == VX_LIST_ARTIST_SONGS || aKind == VX_LIST_NONE) {
    for (std::string_view label : {VX_WIDGET_ARTIST_NAME, VX_WIDGET_ARTIST_BIO, VX_WIDGET_ARTIST_JOINED,
                                   VX_WIDGET_ARTIST_SCORE, VX_WIDGET_ARTIST_FOLLOWERS}) {
      host.SetText(label, "");
    }
    host.SetPicture(VX_WIDGET_ARTIST_AVATAR, blank);
    ShowButton(host, VX_WIDGET_FOLLOW_ARTIST_BUTTON, false);
    ShowButton(host, VX_WIDGET_ARTIST_MESSAGE_BUTTON, false);
    // The member's song lists go with the member: rows left behind would name songs of nobody shown.
    host.SetText(VX_WIDGET_ARTIST_DISCOVERIES_LABEL, "Discoveries (0)");
    ShowRows(host, VX_WIDGET_ARTIST_DISCOVERIES_LIST, {});
    host.SetText(VX_WIDGET_ARTIST_REMIXES_LABEL, "Remixes (0)");
    ShowRows(host, VX_WIDGET_ARTIST_REMIXES_LIST, {});
  }
}

// Runs when a song is picked in one of the three song lists. It selects the song in the hub,
// remembers the row and rewrites the page from the record, comments and remixes included. A list
// name that is none of the three, or a row without a record, leaves the page as it was.
void VxCommunitySongPage::FillSongPage(int aRow, std::string_view aList) {
  const int kind = SongListKindOf(aList);
  if (kind == VX_LIST_NONE) return;
  const VxRecord record = mCommunityLists.SelectDisplayedSong(kind, aRow);
  if (IsEmpty(record)) return;
  // Stored only after the record proved usable, so that ShownSong can rely on the row having named
  // a song when it was picked.
  mShownRows[kind] = aRow;
  const VxJson& song = *record;
  VxWidgetHost& host = mCore.Host();
  const SongPageWidgets& page = PageOf(kind);
  const std::int64_t type = IntOf(song, "type");
  const std::int64_t id = IntOf(song, "id");
  const std::shared_ptr<const VxTune> current = mSongPort.GetCurrentSong();
  // A song is identified by its type and id together, here as in the hub's lookups and in the keys
  // of mSongWrites. Comparing the id alone could take a remix for a discovery with the same
  // number.
  const bool isCurrent = current && current->GetCommunityKind() == type && current->GetCommunityId() == id;
  const bool listed = IntOf(song, "listed") == 1;
  // The name is put between colour tags below, so the member's own words must not be read as
  // markup: a name that contains a closing colour tag would otherwise end the colour early.
  const std::string name = VxEscapeMarkup(TextOf(song, "display_name"));

  host.SetPicture(page.mCover, mCommunitySongPort.CommunityPageCover(TextOf(song, "cover"), TextOf(song, "artist"),
                                                                     TextOf(song, "title")));
  host.SetText(page.mArtist, TextOf(song, "artist"));
  host.SetText(page.mTitle, TextOf(song, "title"));
  host.SetText(page.mDate, DateText(IntOf(song, "upload_time")));
  const QImage avatar =
      mBrowsePort.MemberAvatar(TextOf(song, "avatar"), IntOf(song, "user_id"), TextOf(song, "display_name"));
  const std::string plays = CountText(IntOf(song, "plays"), " Play", " Plays");
  const std::string likes = CountText(IntOf(song, "likes"), " Like", " Likes");
  // A discovery can be unlisted, which means it is known only because a remix uses it. It then
  // gets another uploader line and empty counters. On the other two pages the counters are always
  // filled.
  if (kind == VX_LIST_DISCOVERIES) {
    if (listed) {
      host.SetText(page.mUploader, "Discovered By: [color=#ffccaa]" + name + "[/color]");
      host.SetText(page.mPlays, plays);
      host.SetText(page.mLikes, likes);
      host.SetPicture(page.mAvatar, avatar);
    } else {
      host.SetText(page.mUploader, "Used In a Remix By: [color=#ffccaa]" + name + "[/color]");
      host.SetText(page.mPlays, "");
      host.SetText(page.mLikes, "");
    }
  } else {
    host.SetText(page.mUploader,
                 (kind == VX_LIST_REMIXES ? "Remixed By: [color=#ffccaa]" : "Submitted By: [color=#ffccaa]") + name +
                     "[/color]");
    host.SetText(page.mPlays, plays);
    host.SetText(page.mLikes, likes);
    host.SetPicture(page.mAvatar, avatar);
    // The origin area: the song the remix was made from (the remix origin wins when both are set).
    bool showOrigin = kind == VX_LIST_REMIXES || type == VX_SONG_KIND_REMIX;
    // The charts list mixes discoveries and remixes, so its origin area comes and goes with the
    // song. For a discovery the labels are emptied and the button hidden too, so nothing of a
    // remix shown before remains in them.
    if (kind == VX_LIST_CHARTS) host.SetVisible(VX_WIDGET_CHART_ORIGIN_AREA, type != VX_SONG_KIND_DISCOVERY);
    if (kind == VX_LIST_CHARTS && type == VX_SONG_KIND_DISCOVERY) {
      host.SetPicture(page.mOriginCover, BlankPicture());
      host.SetText(page.mOriginHeading, "");
      host.SetText(page.mOriginArtist, "");
      host.SetText(page.mOriginTitle, "");
      ShowButton(host, page.mOriginButton, false);
    } else if (showOrigin) {
      if (kind == VX_LIST_CHARTS) {
        host.SetText(page.mOriginHeading, VX_ORIGIN_HEADING);
        ShowButton(host, page.mOriginButton, true);
      }
      // The prefix builds the keys under which the record carries its origin: "d" with "artist"
      // reads "dartist", "r" with "cover" reads "rcover". An origin id of 0 or below means that
      // the song has no origin of that type, and the step is passed over. Since the later step
      // overwrites the same widgets, the order of this array decides which origin is seen.
      const std::pair<std::int64_t, const char*> origins[] = {{VX_SONG_KIND_DISCOVERY, "d"}, {VX_SONG_KIND_REMIX, "r"}};
      for (const auto& [originKind, prefix] : origins) {
        const std::int64_t originId =
            IntOf(song, originKind == VX_SONG_KIND_DISCOVERY ? "origin_disc_id" : "origin_remix_id");
        if (originId <= 0) continue;
        const std::string p(prefix);
        const std::string artist = TextOf(song, (p + "artist").c_str());
        const std::string title = TextOf(song, (p + "title").c_str());
        const QImage cover =
            mBrowsePort.CommunityCover(originKind, originId, TextOf(song, (p + "cover").c_str()), artist, title);
        // A null picture is replaced by the transparent one, so that the cover of the song shown
        // before does not stay beside the new artist and title.
        host.SetPicture(page.mOriginCover, cover.isNull() ? BlankPicture() : cover);
        host.SetText(page.mOriginArtist, artist);
        host.SetText(page.mOriginTitle, title);
        host.SetText(page.mOriginHeading, VX_ORIGIN_HEADING);
      }
    }
  }
  const std::string description = TextOf(song, "song_desc");
  host.SetText(page.mDescription, description.empty() ? VX_NO_DESCRIPTION : description);
  host.SetText(page.mCommentsLabel, "Comments (" + std::to_string(IntOf(song, "comments")) + ")");
  host.SetText(page.mRemixesLabel, "Remixes (" + std::to_string(IntOf(song, "remixes")) + ")");
  FillCommentList(kind, song);
  // The remix list is filled under its own kind, not the page's: FillRemixList uses the kind both
  // to find the cached list and to check its range.
  FillRemixList(page.mRemixKind, song);
  // ShowButton also enables, so the like button is first shown and enabled here and then narrowed
  // by the SetEnabled calls below. In the other order the like button would end up enabled for
  // songs that may not be liked.
  for (std::string_view button : page.mActions) ShowButton(host, button, true);
  ShowButton(host, page.mLikeButton, true);
  // Liking and commenting are open only for the song that is loaded as the current one, and never
  // for an unlisted discovery on the discoveries page. Once a picked song has been downloaded and
  // opened, OnCommunitySongDownloaded sets the two buttons again.
  const bool closed = !isCurrent || (kind == VX_LIST_DISCOVERIES && !listed);
  host.SetEnabled(page.mLikeButton, !closed);
  host.SetEnabled(page.mAddCommentButton, !closed);
  ShowLikeButton(kind, IsLikedByMember(type, id));
}

bool VxCommunitySongPage::IsLikedByMember(std::int64_t aType, std::int64_t aId) const {
  // A like that was pressed but not yet answered counts as a like. The lists of liked songs are
  // extended only in OnLikeAnswered, so without this look into the waiting writes the button would
  // turn back to "Like" when the page is refilled, and a second press would send a second like.
  if (const auto writes = mSongWrites.find({aType, aId});
      writes != mSongWrites.end() &&
      std::ranges::any_of(writes->second, [](const SongWrite& aWrite) { return aWrite.mTask == VX_TASK_LIKE_SONG; })) {
    return true;
  }
  if (aType == VX_SONG_KIND_DISCOVERY) return mFollowsAndLikes.IsDiscoveryLiked(aId);
  if (aType == VX_SONG_KIND_REMIX) return mFollowsAndLikes.IsRemixLiked(aId);
  return false;
}

// Colour and text change together. The plain colour is asked from the core each time instead of
// being remembered here.
void VxCommunitySongPage::ShowLikeButton(int aKind, bool aLiked) {
  const std::string_view button = PageOf(aKind).mLikeButton;
  mCore.Host().SetBackgroundColour(button, aLiked ? VX_LIKED_COLOUR : mCore.PlainButtonColour());
  mCore.Host().SetText(button, aLiked ? "Liked" : "Like");
}

// The same song can stand on two pages at once, for example a remix on the remixes page and on the
// charts page, and both must change when a count is taken back. Each record is returned with its
// page so that the caller can read the counts from it. ShownSong may select a remembered row while
// this runs.
std::vector<std::pair<int, VxRecord>> VxCommunitySongPage::PagesShowing(std::int64_t aType, std::int64_t aId) {
  std::vector<std::pair<int, VxRecord>> pages;
  for (int kind : {VX_LIST_DISCOVERIES, VX_LIST_REMIXES, VX_LIST_CHARTS}) {
    VxRecord shown = ShownSong(kind);
    if (!IsEmpty(shown) && IntOf(*shown, "type") == aType && IntOf(*shown, "id") == aId)
      pages.emplace_back(kind, std::move(shown));
  }
  return pages;
}

// ---------------------------------------------------------------------------------------------------
// Comments

void VxCommunitySongPage::FillCommentList(int aKind, const VxJson& aSong) {
  // One of four results: a message for an unlisted discovery, a message when the song has no
  // comments, a message that offers to load them when the count is above 0 but nothing is cached,
  // or the cached comments. The count comes from the song record and the comments from the hub's
  // cache, so a count of 5 with no cached page gives the single loading row.
  std::vector<VxListRow> rows;
  const std::int64_t type = IntOf(aSong, "type");
  if (type == VX_SONG_KIND_DISCOVERY && IntOf(aSong, "listed") == 0) {
    rows.push_back(MessageRow(mBrowsePort, "author_comment", VX_COMMENTS_UNLISTED, "comment_date"));
  } else if (IntOf(aSong, "comments") > 0) {
    const VxStampCacheAPtr cache = mCommunityLists.FindSongPage(type, IntOf(aSong, "id"));
    if (cache) {
      // The cache may exist before a list has been stored in it, so the pointer is tested in the
      // loop condition. In that case the list is shown without rows.
      const VxServerRecordListPtr comments = cache->GetList();
      for (std::size_t i = 0; comments && i < comments->size(); ++i) {
        const VxJson& comment = *(*comments)[i];
        rows.push_back(FeedRow(mBrowsePort, comment, "author_comment",
                               VxUserWordsMarkup(TextOf(comment, "display_name"), TextOf(comment, "comment")),
                               "comment_date", "comment_time", static_cast<int>(i)));
      }
    } else {
      rows.push_back(MessageRow(mBrowsePort, "author_comment", VX_COMMENTS_LOAD, "comment_date"));
    }
  } else {
    rows.push_back(MessageRow(mBrowsePort, "author_comment", VX_COMMENTS_NONE, "comment_date"));
  }
  // The kind can come from a task's result, so it is checked before PageOf is asked; for a kind
  // without a page the rows are dropped.
  if (IsSongPageKind(aKind)) ShowRows(mCore.Host(), PageOf(aKind).mCommentList, rows);
}

// The row does not matter: a pick anywhere in the list asks for the comments, and only when the
// song has some and they are not cached yet. Once FindSongPage finds the song's page, further
// picks do nothing, which also keeps a click on a real comment from starting a download.
void VxCommunitySongPage::OnCommentListPick(int, std::string_view aList) {
  const int kind = CommentListKindOf(aList);
  ReportIfFalse(VX_SITE_COMMENT_LIST_NAME, kind != VX_LIST_NONE);
  if (kind == VX_LIST_NONE) return;
  const VxRecord song = ShownSong(kind);
  if (IsEmpty(song) || !song->contains("comments") || IntOf(*song, "comments") <= 0) return;
  if (mCommunityLists.FindSongPage(IntOf(*song, "type"), IntOf(*song, "id"))) return;
  mWaitBox = mCore.ShowWaitBox("Downloading comments...");
  // The whole song record travels with the request, because the answer is stored by the type and
  // id in it. By then the user may have picked another song.
  mCore.Tasks().QueueTask(VX_TASK_DOWNLOAD_COMMENTS, VxJson{{"listType", kind}, {"songInfo", *song}});
}

void VxCommunitySongPage::OnCommentsArrived(const VxTaskRecord& aRecord) {
  CloseWaitBox();
  // The status starts as VX_COMMENTS_NO_ANSWER and is replaced only if the result holds a server
  // response, so a worker that failed without one takes the error path with that code. A status
  // above 0 ends the handler before the result is read further.
  const auto* result = std::any_cast<VxJson>(&aRecord.mResult);
  std::int64_t status = VX_COMMENTS_NO_ANSWER;
  if (result && result->contains("serverResponse")) {
    status = VxServerLink::ResultCodeTellingBusy((*result)["serverResponse"]);
  }
  if (status > 0) {
    ReportError("Unable to download song comments from the server!", status, "COMMUNITY");
    ShowWarning(VxRequestFailureText(status, "Unable to download song comments from the server!"));
    return;
  }
  const VxJson& request = (*result)["songDefs"];
  const VxJson song = request.value("songInfo", VxJson::object());
  const VxStampCacheAPtr cache = mCommunityLists.ObtainSongPage(IntOf(song, "type"), IntOf(song, "id"));
  ReportIfFalse(VX_SITE_COMMENTS_STORED_TWICE, !cache->GetList() || cache->GetList()->empty());
  // Stored before the list is filled, because FillCommentList takes the comments from the cache
  // and not from this result. An answer without a "result" stores an empty list, so the song
  // counts as loaded and is not asked for again by the next pick.
  cache->StoreList(VxMakeRecordList((*result)["serverResponse"].value("result", VxJson::array())));
  // The page shows the hub's own record of the song, whose counts may have moved meanwhile.
  const VxRecord held = mCommunityLists.FindSong(IntOf(song, "type"), IntOf(song, "id"));
  FillCommentList(static_cast<int>(IntOf(request, "listType")), IsEmpty(held) ? song : *held);
}

// Comments are accepted for the current song alone, which is checked again here although the
// button is normally disabled for other songs. With another song loaded, or none, the user is told
// to play the song first.
void VxCommunitySongPage::OpenCommentPopup(int aKind) {
  const VxRecord song = ShownSong(aKind);
  if (IsEmpty(song) || !song->contains("id")) return;
  const std::shared_ptr<const VxTune> current = mSongPort.GetCurrentSong();
  if (!current || current->GetCommunityKind() != IntOf(*song, "type") ||
      current->GetCommunityId() != IntOf(*song, "id")) {
    mCore.ShowMessageBox(VX_MESSAGE_INFORMATION,
                         "You can only comment on the current song. Play this song before commenting.",
                         mCore.CloseTopPopupAction());
    return;
  }
  VxPopupSong shown{mCommunitySongPort.SongCover(current->GetCover()), current->GetArtist(), current->GetTitle(),
                    current->GetGenre()};
  const std::int64_t songKind = IntOf(*song, "type");
  // The pane is built later, when the popup asks for its content, so the song's texts and cover
  // are captured by value. The page itself is captured by pointer and has to live as long as the
  // popup. The pane hands the list kind back with the text, and PostComment finds the song from
  // it.
  VxWidgetContent content{"comment", [this, shown, aKind, songKind](QWidget* aParent) -> QWidget* {
                            return new VxCommentPane(
                                shown, aKind, songKind,
                                [this](std::int64_t aListKind, const std::string& aText) {
                                  PostComment(static_cast<int>(aListKind), aText);
                                },
                                [this] { mCore.CloseTopPopup(); }, aParent);
                          }};
  mCore.OpenPopup(
      {VX_COMMENT_POPUP_TITLE, std::move(content), VxPopupSize{false, 500, 480}, mCore.PopupOverlayColour()});
}

void VxCommunitySongPage::PostComment(int aKind, const std::string& aText) {
  // Closes the comment popup before the wait box opens. In the reverse order the wait box would be
  // on top and would be the one closed.
  mCore.CloseTopPopup();
  const VxRecord song = ShownSong(aKind);
  ReportIfFalse(VX_SITE_COMMENT_NO_SONG, !IsEmpty(song));
  if (IsEmpty(song)) return;
  // The list kind goes with the request so that OnCommentPosted knows which page to update; type
  // and id name the song and uploaderID its owner.
  VxJson request{{"listType", aKind},
                 {"songType", IntOf(*song, "type")},
                 {"uploadID", IntOf(*song, "id")},
                 {"uploaderID", IntOf(*song, "user_id")},
                 {"comment", aText}};
  mWaitBox = mCore.ShowWaitBox("Sharing your comment...");
  mCore.Tasks().QueueTask(VX_TASK_UPLOAD_COMMENT, std::move(request));
}

void VxCommunitySongPage::OnCommentPosted(const VxTaskRecord& aRecord) {
  CloseWaitBox();
  const auto* result = std::any_cast<VxJson>(&aRecord.mResult);
  const std::int64_t status = result && result->contains("serverResponse")
                                  ? VxServerLink::ResultCodeTellingBusy((*result)["serverResponse"])
                                  : VX_COMMENTS_NO_ANSWER;
  if (status > 0) {
    ReportError("Unable to upload comment to the server!", status, "COMMUNITY");
    ShowWarning(VxRequestFailureText(status, "Unable to upload comment to the server!"));
    return;
  }
  const int kind = static_cast<int>(IntOf((*result)["commentInfo"], "listType"));
  const VxRecord song = ShownSong(kind);
  ReportIfFalse(VX_SITE_COMMENTED_NO_SONG, !IsEmpty(song));
  if (IsEmpty(song)) return;
  // The hub counts the comment first; the label and the list are then written from the record, so
  // they show the count with the new comment in it. A comment list that is already cached is not
  // downloaded again here.
  mCommunityLists.CountComment(IntOf(*song, "type"), IntOf(*song, "id"));
  if (IsSongPageKind(kind)) {
    mCore.Host().SetText(PageOf(kind).mCommentsLabel, "Comments (" + std::to_string(IntOf(*song, "comments")) + ")");
    // The list follows the count: a song that had no comment now offers to load them.
    FillCommentList(kind, *song);
  }
  mCore.ShowMessageBox(VX_MESSAGE_DONE, "Your comment was successfuly shared with the community!",
                       mCore.CloseTopPopupAction());
}

void VxCommunitySongPage::AddDiscoveryComment() { OpenCommentPopup(VX_LIST_DISCOVERIES); }
void VxCommunitySongPage::AddRemixComment() { OpenCommentPopup(VX_LIST_REMIXES); }
void VxCommunitySongPage::AddChartComment() { OpenCommentPopup(VX_LIST_CHARTS); }

// ---------------------------------------------------------------------------------------------------
// Remixes

void VxCommunitySongPage::FillRemixList(int aKind, const VxJson& aSong) {
  // aKind must be one of the remix list kinds, from VX_LIST_DISCOVERY_REMIXES to
  // VX_LIST_CHART_REMIXES, which the range tests take to be consecutive. Another kind is reported,
  // and its rows are not shown.
  ReportIfFalse(VX_SITE_REMIX_LIST_KIND, aKind >= VX_LIST_DISCOVERY_REMIXES && aKind <= VX_LIST_CHART_REMIXES);
  std::vector<VxListRow> rows;
  if (IntOf(aSong, "remixes") > 0) {
    // The key must match the one OnRemixListPick downloads and looks up, part by part: the remix
    // filter, all genres, the parent's type and id, and user 0. If one place changes, a list that
    // was loaded is no longer found and the row that offers to load it stays.
    const VxSongFeedPtr list = mCommunityLists.FindSongList(
        {aKind, VX_FILTER_SONG_REMIXES, VX_GENRE_ALL, IntOf(aSong, "type"), IntOf(aSong, "id"), 0});
    if (list) {
      const VxServerRecordListPtr remixes = list->GetList();
      for (std::size_t i = 0; remixes && i < remixes->size(); ++i) {
        const VxJson& remix = *(*remixes)[i];
        rows.push_back(FeedRow(mBrowsePort, remix, "remixer_info",
                               VxUserWordsMarkup(TextOf(remix, "display_name"), TextOf(remix, "song_desc")),
                               "remix_date", "upload_time", static_cast<int>(i)));
      }
    } else {
      rows.push_back(MessageRow(mBrowsePort, "remixer_info", VX_REMIXES_LOAD, "remix_date"));
    }
  } else {
    rows.push_back(MessageRow(mBrowsePort, "remixer_info", VX_REMIXES_NONE, "remix_date"));
  }
  if (aKind >= VX_LIST_DISCOVERY_REMIXES && aKind <= VX_LIST_CHART_REMIXES)
    ShowRows(mCore.Host(), PageOf(aKind).mRemixList, rows);
}

// Called with the key of a song list that has just arrived. A genre missing from the key reads as
// all genres, not as 0, so that the lookup matches the request. Kinds outside the remix lists end
// here without a change to any page.
void VxCommunitySongPage::OnRemixListArrived(const VxJson& aListKey) {
  const int kind = static_cast<int>(IntOf(aListKey, "listType"));
  const VxSongFeedPtr list = mCommunityLists.FindSongList(
      {kind, IntOf(aListKey, "filterType"), aListKey.value("genre", std::int64_t{VX_GENRE_ALL}),
       IntOf(aListKey, "songType"), IntOf(aListKey, "songUploadID"), 0});
  ReportIfFalse(VX_SITE_REMIX_LIST_MISSING, list != nullptr);
  if (!list || kind < VX_LIST_DISCOVERY_REMIXES || kind > VX_LIST_CHART_REMIXES) return;
  // Always a full rebuild: the list arrived just now.
  mCommunityLists.MarkSongListDisplayed(list);
  // FillRemixList needs only the parent's type, id and remix count, so a small record stands in
  // for the song. The count is at least 1, because a count of 0 would show the message for a song
  // without remixes and never look at the list: a list of 0 items gives 1, a list of 7 gives 7.
  VxJson parent{{"type", IntOf(aListKey, "songType")},
                {"id", IntOf(aListKey, "songUploadID")},
                {"remixes", std::max<std::int64_t>(1, list->CountItems())}};
  FillRemixList(kind, parent);
}

// One click on an uncached list downloads it; a double click on a cached one opens the chosen
// remix in the remixes list. Two kinds are in play: kind names the remix list and parentKind the
// page whose song the remixes belong to.
void VxCommunitySongPage::OnRemixListPick(int aRow, std::string_view aList) {
  const int kind = RemixListKindOf(aList);
  ReportIfFalse(VX_SITE_REMIX_PICK_NAME, kind != VX_LIST_NONE);
  if (kind == VX_LIST_NONE) return;
  const int parentKind = PageOf(kind).mKind;
  const VxRecord parent = ShownSong(parentKind);
  ReportIfFalse(VX_SITE_REMIX_PICK_NO_SONG, !IsEmpty(parent));
  if (IsEmpty(parent)) return;
  const std::int64_t type = IntOf(*parent, "type");
  const std::int64_t id = IntOf(*parent, "id");
  const std::int64_t now = mClockMs();
  const std::pair<int, int> pointer = mLists.PointerPosition();
  const VxSongListKey remixes{kind, VX_FILTER_SONG_REMIXES, VX_GENRE_ALL, type, id, 0};
  const bool cached = mCommunityLists.FindSongList(remixes) != nullptr;
  // A double click on a cached list opens the remix; on a message row it counts as a single click. The
  // first click may have been on any row of any of the three remix lists.
  if (cached && aRow >= 0 && mLastRemixClick.IsDoubleClick(now, pointer, VX_CLICK_TAG_REMIX_LISTS)) {
    // The cached list is copied to the remixes list kind, and the browsed key is pointed at this
    // song, before the tab changes and the list is shown. Showing it earlier would show the list
    // that was browsed before. The row can then be selected by the same number as in the small
    // list.
    const VxSongFeedPtr copy = mCommunityLists.CopySongList(VX_LIST_REMIXES, remixes);
    // The remixes list shows the song's remixes in the genre chosen there last.
    VxSongListKey shown = mBrowsePort.BrowsedSongList(VX_LIST_REMIXES);
    shown.mFilter = VX_FILTER_SONG_REMIXES;
    shown.mSongType = type;
    shown.mUploadId = id;
    shown.mUserId = 0;
    mBrowsePort.SetBrowsedSongList(shown);
    mCore.Host().SetCurrentTab(VX_WIDGET_COMMUNITY_LISTS, "remixesTab");
    mLists.ShowSongList(VX_LIST_REMIXES, false);
    mCore.Host().SelectRow(VX_WIDGET_REMIXES_LIST, aRow);
    const std::int64_t count = copy ? copy->CountItems() : 0;
    // Guards the division. The position falls from 1.0 for the first row towards 0: with 4
    // remixes, row 0 gives 1.0, row 1 gives 0.75 and row 3 gives 0.25.
    if (count > 0) {
      mCore.Host().SetScrollPosition(VX_WIDGET_REMIXES_LIST, VxScrollAxis::Vertical,
                                     1.0 - static_cast<double>(aRow) / static_cast<double>(count));
    }
    mLists.ShowRemixesGenreLabel(false);
    return;
  }
  mLastRemixClick.Remember(now, pointer, VX_CLICK_TAG_REMIX_LISTS);
  // Asks for the list only if the song has remixes and they are not cached. The keys of this
  // request are the ones OnRemixListArrived reads back to find the list.
  if (parent->contains("remixes") && IntOf(*parent, "remixes") > 0 && !cached) {
    VxJson request{{"listType", kind},      {"filterType", VX_FILTER_SONG_REMIXES},
                   {"genre", VX_GENRE_ALL}, {"songType", type},
                   {"songUploadID", id},    {"userID", 0}};
    QueueBrowsingDownload(VX_TASK_DOWNLOAD_SONG_LIST, std::move(request), "Downloading remixes...");
    // The click that started a download must not count as the first half of a double click. If the
    // list arrived quickly, the next click would otherwise open a remix from rows the user has
    // only just been shown.
    mLastRemixClick.Forget();
  }
}

// ---------------------------------------------------------------------------------------------------
// Playing, origins, likes and artists

void VxCommunitySongPage::PlayDiscovery() { PlaySelected(VX_LIST_DISCOVERIES); }
void VxCommunitySongPage::PlayRemix() { PlaySelected(VX_LIST_REMIXES); }
void VxCommunitySongPage::PlayChartSong() { PlaySelected(VX_LIST_CHARTS); }

// Starts the download of the page's song; the playing itself starts in OnCommunitySongDownloaded.
// If the song is already the current one, nothing happens, so its edits are not replaced by a
// fresh copy from the server.
void VxCommunitySongPage::PlaySelected(int aKind) {
  const VxRecord song = ShownSong(aKind);
  if (IsEmpty(song)) return;
  const std::int64_t type = IntOf(*song, "type");
  const std::shared_ptr<const VxTune> current = mSongPort.GetCurrentSong();
  if (current && current->GetCommunityKind() == type && current->GetCommunityId() == IntOf(*song, "id")) return;
  // The discoveries and remixes pages fix the song type by the page; the charts list holds both
  // types, so there the type of the record is used.
  const std::int64_t songType = aKind == VX_LIST_DISCOVERIES ? VX_SONG_KIND_DISCOVERY
                                : aKind == VX_LIST_REMIXES   ? VX_SONG_KIND_REMIX
                                                             : type;
  mWaitBox = mCore.ShowWaitBox("Downloading song...");
  mCore.Tasks().QueueTask(VX_TASK_DOWNLOAD_SONG,
                          VxJson{{"listType", aKind}, {"songType", songType}, {"songInfo", *song}});
}

void VxCommunitySongPage::OnCommunitySongDownloaded(const VxTaskRecord& aRecord) {
  const auto* result = std::any_cast<VxJson>(&aRecord.mResult);
  // The answer has to be an array of two, an integer status and the song data, before its status
  // is believed. In every other shape the status stays at VX_DOWNLOAD_SONG_STATUS.
  std::int64_t status = VX_DOWNLOAD_SONG_STATUS;
  if (result && result->contains("serverResponse") && (*result)["serverResponse"].is_array() &&
      (*result)["serverResponse"].size() == 2 && (*result)["serverResponse"][0].is_number_integer()) {
    status = (*result)["serverResponse"][0].get<std::int64_t>();
  }
  // A server too busy for the file: it goes again after the wait it named, the wait box staying up.
  if (status == VX_SERVER_BUSY && QueueAgainAfterBusyAnswer(aRecord, [&](auto aFirst, auto aNow) {
        // The wait is optional: without an integer under VX_TASK_RETRY_AFTER,
        // VxWaitBeforeSendingAgain gets nullopt and decides by itself. If it gives no wait, the
        // busy status falls through to the error path below like any other failure.
        const auto wait = result->find(VX_TASK_RETRY_AFTER);
        return VxWaitBeforeSendingAgain(wait != result->end() && wait->is_number_integer()
                                            ? std::optional(wait->get<std::int64_t>())
                                            : std::nullopt,
                                        aFirst, aNow);
      })) {
    return;
  }
  CloseWaitBox();
  if (status > 0) {
    ReportError("Unable to download song from the server!", status, "COMMUNITY");
    ShowWarning(VxRequestFailureText(status, "Unable to download song from the server!"));
    return;
  }
  const VxJson& request = (*result)["songInfo"];
  const VxJson& blobValue = (*result)["serverResponse"][1];
  // A value that is no binary becomes an empty block of data, so OpenCommunitySong is the one
  // place that judges whether the song can be opened.
  const std::vector<std::uint8_t> blob =
      blobValue.is_binary() ? std::vector<std::uint8_t>(blobValue.get_binary()) : std::vector<std::uint8_t>();
  // Despite its name, loaded is an error code: a value above 0 means that the song could not be
  // opened, and message says why.
  const auto [loaded, message] = mCommunitySongPort.OpenCommunitySong(blob, request);
  mTransport.SetSongEditedSinceRender(false);
  if (loaded > 0) {
    // The song that was current stays current: a damaged download costs the user nothing.
    ShowWarning(message);
    return;
  }
  // The old song is stopped and the selections in the catalogue and the project are cleared only
  // now that the new song is open. Done before the check above, a damaged download would have
  // stopped the song and lost the selection. Neither list holds the community song, so no row may
  // stay marked as the current one.
  mTransport.StopSong(true);
  mCore.Host().SelectRow(VX_WIDGET_CATALOGUE_SONG_LIST, -1);
  mProject.ClearProjectSongSelection();
  const int kind = static_cast<int>(IntOf(request, "listType"));
  const std::int64_t songType = IntOf(request, "songType");
  const std::int64_t id = IntOf(request.value("songInfo", VxJson::object()), "id");
  const VxRecord held = mCommunityLists.FindSong(songType, id);
  if (!IsEmpty(held)) {
    // A remix is never treated as unlisted, whatever its record says; other songs are unlisted
    // when the value is 0 or missing. An unlisted song sends no play and counts none.
    const bool unlisted = songType != VX_SONG_KIND_REMIX && IntOf(*held, "listed") == 0;
    if (!unlisted) {
      SendSongWrite(songType, id, VX_TASK_REGISTER_EVENT,
                    VxJson{{"event", VX_COMMUNITY_EVENT_PLAYED}, {"song_type", songType}, {"id", id}});
      // The play is counted before the server has answered, so the label below already includes
      // it. OnPlayAnswered later keeps the count or takes it back.
      mCommunityLists.CountPlay(songType, id);
    }
    const bool own = IntOf(*held, "user_id") == mSessionPort.GetUserId();
    if (IsSongPageKind(kind)) {
      const SongPageWidgets& page = PageOf(kind);
      mCore.Host().SetText(page.mPlays, unlisted ? "" : CountText(IntOf(*held, "plays"), " Play", " Plays"));
      // Members cannot like or comment on their own songs. On the discoveries page, unlisted songs
      // are closed as well.
      const bool closed = own || (kind == VX_LIST_DISCOVERIES && unlisted);
      mCore.Host().SetEnabled(page.mLikeButton, !closed);
      mCore.Host().SetEnabled(page.mAddCommentButton, !closed);
    }
    mHelpPort.ShowHelpTopic("community-song-selected");
  }
  // The views are brought up to date with the new song before it starts.
  mCurrentSong.RefreshForCurrentSong();
  // The song plays as every Play does: a player that refuses it says why.
  mTransport.Play();
}

void VxCommunitySongPage::OpenRemixOrigin() {
  const VxRecord song = ShownSong(VX_LIST_REMIXES);
  if (!IsEmpty(song)) OpenOriginOf(*song);
}

void VxCommunitySongPage::OpenChartSongOrigin() {
  const VxRecord song = ShownSong(VX_LIST_CHARTS);
  if (!IsEmpty(song)) OpenOriginOf(*song);
}

void VxCommunitySongPage::OpenOriginOf(const VxJson& aRemix) {
  ReportIfFalse(VX_SITE_ORIGIN_NOT_REMIX, IntOf(aRemix, "type") == VX_SONG_KIND_REMIX);
  std::int64_t originKind = VX_SONG_KIND_REGULAR;
  std::int64_t originId = 0;
  if (IntOf(aRemix, "origin_disc_id") > 0) {
    originKind = VX_SONG_KIND_DISCOVERY;
    originId = IntOf(aRemix, "origin_disc_id");
  } else if (IntOf(aRemix, "origin_remix_id") > 0) {
    originKind = VX_SONG_KIND_REMIX;
    originId = IntOf(aRemix, "origin_remix_id");
  }
  // A song the hub already knows is opened at once in its list. Otherwise its record is asked from
  // the server, and opening it is left to the handler of that answer.
  const VxRecord held = mCommunityLists.FindSong(originKind, originId);
  if (!IsEmpty(held)) {
    mLists.OpenSongInItsList(*held);
    return;
  }
  QueueBrowsingDownload(VX_TASK_SONG_INFO, VxJson{{"songType", originKind}, {"uploadID", originId}},
                        "Getting song information...");
}

void VxCommunitySongPage::LikeDiscovery() { LikeSelected(VX_LIST_DISCOVERIES); }
void VxCommunitySongPage::LikeRemix() { LikeSelected(VX_LIST_REMIXES); }
void VxCommunitySongPage::LikeChartSong() { LikeSelected(VX_LIST_CHARTS); }

// Shows the like at once and lets the server confirm later. The write is queued first, which makes
// IsLikedByMember true for this song from here on; then the button, the hub's count and the label
// follow. OnLikeAnswered undoes these steps if the server refuses.
void VxCommunitySongPage::LikeSelected(int aKind) {
  const VxRecord song = ShownSong(aKind);
  if (IsEmpty(song)) return;
  const std::int64_t type = IntOf(*song, "type");
  const std::int64_t id = IntOf(*song, "id");
  // The song type decides the liked list on every page: a song of another type is never liked.
  if ((type != VX_SONG_KIND_DISCOVERY && type != VX_SONG_KIND_REMIX) || IsLikedByMember(type, id)) return;
  // The like counts as the member's last one whatever the server answers: its time since the like before
  // and the member's score go with it, so that the like sent again after a busy answer is the same like.
  const std::int64_t now =
      std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
  // Has to be worked out before SetLastLike, which would make the difference 0. With the last like
  // at 1000 and now at 1060, the request carries 60, and the next like measures from 1060.
  const std::int64_t sinceLastLike = now - mFollowsAndLikes.GetLastLike();
  mFollowsAndLikes.SetLastLike(now);
  SendSongWrite(type, id, VX_TASK_LIKE_SONG,
                VxJson{{"songInfo", *song},
                       {VX_TASK_SINCE_LAST_LIKE, sinceLastLike},
                       {VX_TASK_MEMBER_SCORE, mFollowsAndLikes.GetScore()}});
  const SongPageWidgets& page = PageOf(aKind);
  ShowLikeButton(aKind, true);
  mCommunityLists.CountLike(type, id);
  // Read after CountLike, so that the label shows the count with this like in it.
  mCore.Host().SetText(page.mLikes, CountText(IntOf(*song, "likes"), " Like", " Likes"));
  mLists.ShowSongList(aKind, true);
}

bool VxCommunitySongPage::QueueAgainAfterBusyAnswer(
    const VxTaskRecord& aRecord,
    const std::function<std::optional<std::chrono::seconds>(std::chrono::steady_clock::time_point aFirstSent,
                                                            std::chrono::steady_clock::time_point aNow)>& aWait) {
  // Returns true if the task was queued once more, and the caller must then leave everything as it
  // is, since the same request is still under way. aWait gets the time of the first sending, not
  // of the last, so the total time spent on repeats can be limited. No wait from it means no
  // further try, and the caller handles the answer as final.
  VxTaskScheduler& tasks = mCore.Tasks();
  const auto now = tasks.Now();
  const std::optional<std::chrono::seconds> wait = aWait(aRecord.mFirstStart.value_or(now), now);
  return wait && tasks.QueueTaskAgainAfter(aRecord, *wait);
}

bool VxCommunitySongPage::QueueWriteAgainAfterBusyAnswer(const VxTaskRecord& aRecord) {
  // A result that holds no JSON answer, such as that of a worker that raised, is not sent again
  // and goes straight to the failure path of the caller.
  const auto* answer = std::any_cast<VxJson>(&aRecord.mResult);
  return answer && QueueAgainAfterBusyAnswer(aRecord, [answer](auto aFirst, auto aNow) {
           return VxWaitBeforeSendingAgain(*answer, aFirst, aNow);
         });
}

// Likes and plays of one song go to the server one at a time, in the order they were made. Only
// the first write of a song is queued as a task; the others wait in the deque. If a play is still
// unanswered when the member presses like, the deque holds two writes and the like is sent by
// EndSongWrite once the play has its answer. Different songs do not wait for each other.
void VxCommunitySongPage::SendSongWrite(std::int64_t aType, std::int64_t aId, int aTask, VxJson aData) {
  std::deque<SongWrite>& writes = mSongWrites[{aType, aId}];
  writes.push_back({aTask, std::move(aData)});
  if (writes.size() == 1) mCore.Tasks().QueueTask(aTask, writes.front().mData);
}

// Must be called once for each final answer to a write made by SendSongWrite, whether it succeeded
// or not. Without the call the later writes of the song would never be sent; with a second call,
// one still under way would be dropped. The entry is erased with its last write, so that the next
// SendSongWrite starts a new deque of size 1 and queues its task.
void VxCommunitySongPage::EndSongWrite(std::int64_t aType, std::int64_t aId) {
  const auto found = mSongWrites.find({aType, aId});
  if (found == mSongWrites.end()) return;
  std::deque<SongWrite>& writes = found->second;
  if (!writes.empty()) writes.pop_front();
  if (writes.empty()) {
    mSongWrites.erase(found);
    return;
  }
  mCore.Tasks().QueueTask(writes.front().mTask, writes.front().mData);
}

void VxCommunitySongPage::OnLikeAnswered(const VxTaskRecord& aRecord) {
  // A busy server's answer: the like goes again after the wait, still shown as done.
  if (QueueWriteAgainAfterBusyAnswer(aRecord)) return;
  // The early return above skips EndSongWrite on purpose: while the like is being sent again, it
  // stays at the front of the song's writes. Later writes keep waiting behind it, and
  // IsLikedByMember goes on reporting the song as liked.
  const std::int64_t code = WriteResultCode(aRecord, VX_LIKE_NO_ANSWER);
  const VxJson song = TaskDictionaryOf(aRecord.mData).value("songInfo", VxJson::object());
  const std::int64_t type = IntOf(song, "type");
  const std::int64_t id = IntOf(song, "id");
  // Type and id come from the request and not from the page, which may show another song by now.
  // Ending the write also removes the like from the waiting ones; from here on, only the member's
  // lists of liked songs say whether the song is liked, which is why a success adds it to them
  // below.
  EndSongWrite(type, id);
  // A song the member liked before (from another installation) is liked on the server all the same.
  if (code == 0 || code == VX_SERVER_LIKED_BEFORE) {
    mCommunityLists.KeepCountedLike(type, id);
    if (type == VX_SONG_KIND_DISCOVERY) mFollowsAndLikes.AddLikedDiscovery(id);
    if (type == VX_SONG_KIND_REMIX) mFollowsAndLikes.AddLikedRemix(id);
    return;
  }
  // The server holds no like: the counts that took it and every page that shows the song go back to how
  // they were before the press, so that the song can be liked again.
  mCommunityLists.TakeBackLike(type, id);
  // The counts are taken back in the hub first, so the records returned here already hold the
  // lower number when the labels are written.
  for (const auto& [kind, shown] : PagesShowing(type, id)) {
    ShowLikeButton(kind, false);
    if (ShowsCounters(kind, *shown))
      mCore.Host().SetText(PageOf(kind).mLikes, CountText(IntOf(*shown, "likes"), " Like", " Likes"));
    mLists.ShowSongList(kind, true);
  }
  ReportError(VX_TEXT_LIKE_FAILED, code, "COMMUNITY");
  ShowWarning(VxRequestFailureText(code, VX_TEXT_LIKE_FAILED));
}

void VxCommunitySongPage::OnPlayAnswered(const VxTaskRecord& aRecord) {
  // A busy server's answer: the play goes again after the wait.
  if (QueueWriteAgainAfterBusyAnswer(aRecord)) return;
  // Works like OnLikeAnswered, but finds the song under "song_type" and "id", the keys
  // OnCommunitySongDownloaded put in the event. Ending the write lets a like that was waiting
  // behind this play go out, even if the play was refused.
  const std::int64_t code = WriteResultCode(aRecord, VX_PLAY_NO_ANSWER);
  const VxJson event = TaskDictionaryOf(aRecord.mData);
  const std::int64_t type = IntOf(event, "song_type");
  const std::int64_t id = IntOf(event, "id");
  EndSongWrite(type, id);
  if (code == 0) {
    mCommunityLists.KeepCountedPlay(type, id);
    return;
  }
  // The server counted no play: the counts that took it go back to what it holds. The song plays all
  // the same, so nothing is said but the log's line (and the error report).
  mCommunityLists.TakeBackPlay(type, id);
  for (const auto& [kind, shown] : PagesShowing(type, id)) {
    if (ShowsCounters(kind, *shown))
      mCore.Host().SetText(PageOf(kind).mPlays, CountText(IntOf(*shown, "plays"), " Play", " Plays"));
  }
  ReportError(VX_TEXT_PLAY_FAILED, code, "COMMUNITY");
}

void VxCommunitySongPage::ShowDiscoveryArtist() { ShowArtistOf(VX_LIST_DISCOVERIES, VX_SITE_ARTIST_DISCOVERY); }
void VxCommunitySongPage::ShowRemixArtist() { ShowArtistOf(VX_LIST_REMIXES, VX_SITE_ARTIST_REMIX); }
void VxCommunitySongPage::ShowChartArtist() { ShowArtistOf(VX_LIST_CHARTS, VX_SITE_ARTIST_CHART); }

// Sets the artist view to the one member who uploaded the shown song, then lets mLists show it.
// The browsed artists have to be set first, because ShowArtistList is not told the member. aSite
// tells the three buttons apart in the report when no song is shown.
void VxCommunitySongPage::ShowArtistOf(int aKind, std::int64_t aSite) {
  const VxRecord song = ShownSong(aKind);
  ReportIfFalse(aSite, !IsEmpty(song));
  if (IsEmpty(song)) return;
  mBrowsePort.SetBrowsedArtists({VX_ARTISTS_VIEW_ONE_ARTIST, IntOf(*song, "user_id")});
  mLists.ShowArtistList();
}

// ---------------------------------------------------------------------------------------------------
// Sharing the current song

void VxCommunitySongPage::ShareCurrentSong() {
  // Sharing runs in steps, each started by the answer to the one before: this asks whether the
  // song was shared already, OnShareCheckArrived opens the share popup, UploadSharedSong sends the
  // song, and OnSongShared records the result. Songs with an instrument from outside the packs
  // stop here, before the server is asked.
  const std::shared_ptr<const VxTune> song = mSongPort.GetCurrentSong();
  if (!song) return;
  if (song->HasNonPackInstrument()) {
    mCore.ShowMessageBox(VX_MESSAGE_FAILURE, "Sorry, but songs using custom instruments cannot be shared.",
                         mCore.CloseTopPopupAction());
    return;
  }
  LogCurrentSongAndOriginal(1);
  mWaitBox = mCore.ShowWaitBox("Checking for previous submissions...");
  mCore.Tasks().QueueTask(VX_TASK_ASK_SHARED_BEFORE, VxJson{{"song_id", song->GetSongId()}});
}

void VxCommunitySongPage::OnShareCheckArrived(const VxTaskRecord& aRecord) {
  CloseWaitBox();
  const auto* answer = std::any_cast<VxJson>(&aRecord.mResult);
  const std::shared_ptr<const VxTune> song = mSongPort.GetCurrentSong();
  const std::shared_ptr<const VxTune> copy = mSongPort.GetCurrentSongCopy();
  // A missing answer and an answer with an error code end alike, with a warning that tells a busy
  // server from other failures. The current song is tested only after that, since it may have been
  // closed while the check ran.
  if (!answer || VxServerLink::ResultCode(*answer) != 0) {
    ShowWarning(VxRequestFailureText(answer ? VxServerLink::ResultCodeTellingBusy(*answer) : VX_SERVER_NO_RESULT,
                                     "Unable to check song! Please try again later."));
    return;
  }
  if (!song) return;
  // A song that was changed since it was made is shared as a remix, an unchanged one as a
  // discovery. The upload, the popup's texts and the tests below all follow this choice.
  const std::int64_t kind = song->GetLastChangeTime() > 0 ? VX_SONG_KIND_REMIX : VX_SONG_KIND_DISCOVERY;
  mCommunitySongPort.SetSharedSongKind(kind);
  const bool exists = answer->value("exists", false);
  const std::int64_t listed = IntOf(*answer, "listed");
  const std::int64_t uploadId = IntOf(*answer, "upload_id");
  // What an existing song means depends on the two values. A listed discovery is already shared,
  // and the user is told so. An unlisted discovery goes on with infoOnly set, so its information
  // is sent for the song the server holds. A changed song goes on as a new remix, even though its
  // original exists.
  if (exists && kind == VX_SONG_KIND_DISCOVERY && listed == 1) {
    mCore.ShowMessageBox(VX_MESSAGE_IDEA, "This song has already been shared.", mCore.CloseTopPopupAction());
    return;
  }
  // The server knows the original, but the kept copy has no upload id yet, so the id is recorded
  // now. This changes the song, and it is marked as edited for that reason.
  if (exists && copy && copy->GetCommunityId() == 0) {
    print_("Original song already on server with UploadID " + std::to_string(uploadId), "COMMUNITY");
    mCommunitySongPort.RecordOriginalShared(uploadId);
    MarkCurrentSongChanged();
  }
  const bool infoOnly = exists && kind == VX_SONG_KIND_DISCOVERY && listed == 0;
  if (infoOnly)
    print_("Original song already on server, unlisted with UploadID " + std::to_string(uploadId), "COMMUNITY");
  // Built from the current song now and captured by value, because the pane is created later. The
  // pane returns description, kind and infoOnly together, so UploadSharedSong does not have to
  // work them out again.
  VxPopupSong shown{mCommunitySongPort.SongCover(song->GetCover()), song->GetArtist(), song->GetTitle(),
                    song->GetGenre()};
  VxWidgetContent content{"share", [this, shown, kind, infoOnly](QWidget* aParent) -> QWidget* {
                            return new VxSharePane(
                                shown, kind, infoOnly,
                                [this](const std::string& aDescription, std::int64_t aKind, bool aInfoOnly) {
                                  UploadSharedSong(aDescription, static_cast<int>(aKind), aInfoOnly);
                                },
                                [this] { mCore.CloseTopPopupAndRestoreHelp(); }, aParent);
                          }};
  mCore.OpenPopup({VX_SHARE_POPUP_TITLE, std::move(content), VxPopupSize{false, 500, 480}, mCore.PopupOverlayColour()});
  LogCurrentSongAndOriginal(2);
  mHelpPort.ShowPassingHelpTopic(kind == VX_SONG_KIND_DISCOVERY ? "community-share-discovery!"
                                                                : "community-share-remix!");
}

// Writes type and upload id of the current song and of its original to the log. The step number
// tells the lines of one sharing apart: 1 before the check, 2 when the popup is open and 3 after a
// successful upload, so a change of the ids can be followed. A song or copy that does not exist
// gets no line.
void VxCommunitySongPage::LogCurrentSongAndOriginal(int aStep) {
  const auto line = [aStep](const char* aWhich, const VxTune& aSong) {
    print_(std::to_string(aStep) + " Current " + aWhich +
               ": Type = " + UnknownConstantText("VX_SONG_KIND", aSong.GetCommunityKind()) +
               "; ID = " + std::to_string(aSong.GetCommunityId()),
           "COMMUNITY");
  };
  if (const std::shared_ptr<const VxTune> song = mSongPort.GetCurrentSong()) line("song", *song);
  if (const std::shared_ptr<const VxTune> copy = mSongPort.GetCurrentSongCopy()) line("original", *copy);
}

void VxCommunitySongPage::MarkCurrentSongChanged() {
  mSongPort.MarkCurrentSongChanged();
  // A song of the project shows its edited mark in the project's list.
  mProjectSongs.RedrawProjectSongList();
}

void VxCommunitySongPage::UploadSharedSong(const std::string& aDescription, int aCommunityType, bool aInfoOnly) {
  mCore.CloseTopPopup();
  // The description is stored in the song itself before the upload is queued, and that is an edit,
  // so the song is marked as changed even if the upload fails afterwards. The share popup is
  // closed first, so that the wait box is not the one CloseTopPopup hits.
  if (mSongPort.HasCurrentSong()) {
    mCommunitySongPort.SetSharedSongDescription(aDescription);
    MarkCurrentSongChanged();
  }
  mWaitBox = mCore.ShowWaitBox(aCommunityType == VX_SONG_KIND_DISCOVERY ? "Sharing your discovery..."
                                                                        : "Sharing your remix...");
  mCore.Tasks().QueueTask(
      VX_TASK_UPLOAD_SONG,
      VxJson{{"type", aCommunityType}, {"description", aDescription}, {"set_info_only", aInfoOnly}});
}

void VxCommunitySongPage::OnSongShared(const VxTaskRecord& aRecord) {
  CloseWaitBox();
  const auto* result = std::any_cast<VxJson>(&aRecord.mResult);
  // The song the remix was made from went first: its copy records its upload id, whatever came of the rest.
  if (result && result->contains(VX_TASK_ORIGINAL_UPLOAD_ID)) {
    const VxJson& originId = (*result)[VX_TASK_ORIGINAL_UPLOAD_ID];
    // Done ahead of the status check, so the id is kept even if the upload of the remix itself
    // failed, and ahead of fetching the copy below, whose id is then used to count the remix. A
    // value that is no integer is recorded as 0.
    mCommunitySongPort.RecordOriginalShared(originId.is_number_integer() ? originId.get<std::int64_t>() : 0);
  }
  const std::int64_t code = result && result->contains("response")
                                ? VxServerLink::ResultCodeTellingBusy((*result)["response"])
                                : VX_ENGINE_NO_SONG_TO_SHARE;
  if (code > 0) {
    ReportError("Unable to upload song to the server!", code, "COMMUNITY");
    ShowWarning(VxRequestFailureText(code, "Unable to upload song to the server!"));
    mHelpPort.ShowHelpTopic("!restore");
    return;
  }
  const VxJson& request = (*result)["songInfo"];
  const VxJson& answer = (*result)["response"];
  const std::int64_t kind = IntOf(request, "type");
  const std::shared_ptr<const VxTune> song = mSongPort.GetCurrentSong();
  const std::shared_ptr<const VxTune> copy = mSongPort.GetCurrentSongCopy();
  if (song) {
    // The new song belongs in the latest songs and in the member's own songs of its genre, so the
    // cached lists of both filters are out of date, and so is the activity. Lists of other genres
    // are not marked by these calls.
    mCommunityLists.MarkSongListsOutdated(kind, VX_FILTER_LATEST, song->GetGenre());
    mCommunityLists.MarkSongListsOutdated(kind, VX_FILTER_USER_SONGS, song->GetGenre());
    mCommunityLists.MarkActivityOutdated();
  }
  if (song) {
    // The upload id goes into the song only if the server gave an integer; without one the song
    // keeps the id it had. The song is marked as changed in both cases.
    if (answer.contains("new_id") && answer["new_id"].is_number_integer())
      mCommunitySongPort.SetSharedSongId(answer["new_id"].get<std::int64_t>());
    MarkCurrentSongChanged();
  }
  if (kind == VX_SONG_KIND_REMIX && copy) {
    const std::int64_t originKind = copy->GetCommunityKind();
    const std::int64_t originId = copy->GetCommunityId();
    // The original gains a remix. The hub counts it first; the label below is then written from
    // the record if the original is the selected song on its page. An original of any other kind
    // has no page, and only the hub is told.
    mCommunityLists.CountRemix(originKind, originId);
    const int page = originKind == VX_SONG_KIND_DISCOVERY ? VX_LIST_DISCOVERIES
                     : originKind == VX_SONG_KIND_REMIX   ? VX_LIST_REMIXES
                                                          : VX_LIST_NONE;
    if (page != VX_LIST_NONE) {
      const VxRecord shown = mCommunityLists.GetSelectedSong(page);
      if (!IsEmpty(shown) && IntOf(*shown, "id") == originId) {
        mCore.Host().SetText(PageOf(page).mRemixesLabel, "Remixes (" + std::to_string(IntOf(*shown, "remixes")) + ")");
      }
    }
  }
  LogCurrentSongAndOriginal(3);
  mCore.ShowMessageBox(VX_MESSAGE_DONE, "The song was successfuly shared with the community!",
                       mCore.CloseTopPopupAction());
  mHelpPort.ShowHelpTopic("!restore");
}

// Ties each task this page queues by itself to the worker that does it and the handler that takes
// its result. A new task needs a line here as well as its QueueTask call. The song list and song
// information downloads are absent because they go through QueueBrowsingDownload, and this page
// does not handle their results.
void VxCommunitySongPage::RegisterTasks(VxServerTasks& aWorkers) {
  aWorkers.RegisterPageTasks<VxCommunitySongPage>(
      mCore.Tasks(), *this,
      {
          {VX_TASK_ASK_SHARED_BEFORE, &VxServerTasks::CheckCommunitySongWorker,
           &VxCommunitySongPage::OnShareCheckArrived},
          {VX_TASK_UPLOAD_SONG, &VxServerTasks::ShareSongWorker, &VxCommunitySongPage::OnSongShared},
          {VX_TASK_DOWNLOAD_SONG, &VxServerTasks::DownloadSongFileWorker,
           &VxCommunitySongPage::OnCommunitySongDownloaded},
          {VX_TASK_REGISTER_EVENT, &VxServerTasks::SendCommunityEventWorker, &VxCommunitySongPage::OnPlayAnswered},
          {VX_TASK_UPLOAD_COMMENT, &VxServerTasks::PostCommentWorker, &VxCommunitySongPage::OnCommentPosted},
          {VX_TASK_DOWNLOAD_COMMENTS, &VxServerTasks::FetchCommentsWorker, &VxCommunitySongPage::OnCommentsArrived},
          {VX_TASK_LIKE_SONG, &VxServerTasks::LikeSongWorker, &VxCommunitySongPage::OnLikeAnswered},
      });
}

// Binds the buttons' actions to methods without arguments. That is why each page has its own small
// Play, Like, Comment and Artist method, which does no more than pass its list kind on to the
// shared one. The list picks are not among them, as they need a row and a list name.
void VxCommunitySongPage::RegisterActions(VxActionRegistry& aActions) {
  RegisterPageActions<VxCommunitySongPage>(
      aActions, *this,
      {
          {VX_ACTION_PLAY_DISCOVERY, &VxCommunitySongPage::PlayDiscovery},
          {VX_ACTION_PLAY_REMIX, &VxCommunitySongPage::PlayRemix},
          {VX_ACTION_PLAY_CHART_SONG, &VxCommunitySongPage::PlayChartSong},
          {VX_ACTION_SHOW_DISCOVERY_ARTIST, &VxCommunitySongPage::ShowDiscoveryArtist},
          {VX_ACTION_SHOW_REMIX_ARTIST, &VxCommunitySongPage::ShowRemixArtist},
          {VX_ACTION_SHOW_CHART_ARTIST, &VxCommunitySongPage::ShowChartArtist},
          {VX_ACTION_OPEN_REMIX_ORIGIN, &VxCommunitySongPage::OpenRemixOrigin},
          {VX_ACTION_OPEN_CHART_SONG_ORIGIN, &VxCommunitySongPage::OpenChartSongOrigin},
          {VX_ACTION_LIKE_DISCOVERY, &VxCommunitySongPage::LikeDiscovery},
          {VX_ACTION_LIKE_REMIX, &VxCommunitySongPage::LikeRemix},
          {VX_ACTION_LIKE_CHART_SONG, &VxCommunitySongPage::LikeChartSong},
          {VX_ACTION_ADD_DISCOVERY_COMMENT, &VxCommunitySongPage::AddDiscoveryComment},
          {VX_ACTION_ADD_REMIX_COMMENT, &VxCommunitySongPage::AddRemixComment},
          {VX_ACTION_ADD_CHART_COMMENT, &VxCommunitySongPage::AddChartComment},
          {VX_ACTION_SHARE_CURRENT_SONG, &VxCommunitySongPage::ShareCurrentSong},
      });
}
