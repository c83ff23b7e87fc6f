/*
 * Turns cached server records into rows of the community lists and keeps every row tied to its
 * record's position. ShowRecords stores that position in the row and remembers the length of the
 * whole record list; RenewRows compares the length and follows the positions to update rows in
 * place, while RowOfRecord searches them. The search relies on rows staying in record order. The
 * concrete lists supply only columns, a row height and a row kind; the kind is held by reference,
 * so it must outlive the list.
 */
#include "VxFeedLists.h"

#include <utility>

#include "VxConstants.h"
#include "VxLog.h"
#include "VxWidgetFactory.h"

namespace {

// Runs during static initialisation. The && chain stops at the first registration that returns
// false, and the classes after it are then not registered.
const bool kRegistered = VxRegisterWidgetClass<VxCommentList>() && VxRegisterWidgetClass<VxRemixList>() &&
                         VxRegisterWidgetClass<VxCommunitySongList>() && VxRegisterWidgetClass<VxActivityList>() &&
                         VxRegisterWidgetClass<VxNotificationList>() && VxRegisterWidgetClass<VxChartList>() &&
                         VxRegisterWidgetClass<VxArtistList>() && VxRegisterWidgetClass<VxArtistSongList>();

// Reasons of left-out records named in one log line at most.
constexpr std::size_t kReasonsLogged = 3;

constexpr Qt::Alignment kRight = Qt::AlignRight | Qt::AlignVCenter;
constexpr Qt::Alignment kCentre = Qt::AlignCenter;

VxRowColumn Picture(const char* aKey, int aWidth) {
  return {QString::fromLatin1(aKey), VxRowColumnKind::Picture, aWidth};
}
VxRowColumn Markup(const char* aKey, int aStretch) {
  return {QString::fromLatin1(aKey), VxRowColumnKind::Markup, 0, aStretch};
}
// The stretch comes before the alignment, so a column that only wants another alignment still has
// to pass the stretch, as in Text("likes", 64, 1, kRight, true).
VxRowColumn Text(const char* aKey, int aWidth, int aStretch = 1,
                 Qt::Alignment aAlignment = Qt::AlignLeft | Qt::AlignVCenter, bool aBold = false) {
  return {QString::fromLatin1(aKey), VxRowColumnKind::Text, aWidth, aStretch, aAlignment, aBold};
}

}  // namespace

// A list kind does not identify an instance: "DiscoveryComments" and "DiscoveriesList" both carry
// VX_LIST_DISCOVERIES. Keep the bound equal to the number of entries here and in the header,
// because an entry left without initialisers would have a null name, which VxFeedListByName would
// read.
const VxFeedListInstance VX_FEED_LIST_INSTANCES[14] = {
    {"discoveryCommentsList", "DiscoveryComments", VX_LIST_DISCOVERIES},
    {"remixCommentsList", "RemixComments", VX_LIST_REMIXES},
    {"chartCommentsList", "ChartsComments", VX_LIST_CHARTS},
    {"discoveryRemixesList", "DiscoveryRemixList", VX_LIST_DISCOVERY_REMIXES},
    {"remixRemixesList", "RemixRemixList", VX_LIST_REMIX_REMIXES},
    {"chartRemixesList", "ChartsRemixList", VX_LIST_CHART_REMIXES},
    {"discoveriesList", "DiscoveriesList", VX_LIST_DISCOVERIES},
    {"remixesList", "RemixesList", VX_LIST_REMIXES},
    {"chartList", "ChartsList", VX_LIST_CHARTS},
    {"activityList", "CommunityActivityList", 0},
    {"notificationsList", "CommunityNotificationsList", 0},
    {"artistsList", "ArtistsList", 0},
    {"artistDiscoveriesList", "ArtistDiscoveriesList", VX_LIST_ARTIST_DISCOVERIES},
    {"artistRemixesList", "ArtistRemixesList", VX_LIST_ARTIST_REMIXES},
};

// Compares exactly, including case. The result points into the static table, so callers may keep
// it and must not free it.
const VxFeedListInstance* VxFeedListByName(std::string_view aListName) {
  for (const VxFeedListInstance& instance : VX_FEED_LIST_INSTANCES) {
    if (aListName == instance.mListName) return &instance;
  }
  return nullptr;
}

// ---- The family ----

VxFeedList::VxFeedList(QWidget* aParent, std::vector<VxRowColumn> aColumns, int aRowHeight,
                       const VxFeedRowKind& aRowKind)
    : VxSelectableList(aParent, std::move(aColumns), aRowHeight, VxPickMemory::AfterHandler), mRowKind(aRowKind) {}

// The result counts rows, not records: five records of which entry 2 is unusable give four rows
// with the positions 0, 1, 3, 4, and 4 is returned while mRecordCount becomes 5.
int VxFeedList::ShowRecords(const VxServerRecordList& aRecords, VxFeedPictures& aPictures, std::int64_t aNow) {
  std::vector<VxRowRecord> rows;
  rows.reserve(aRecords.size());
  std::size_t leftOut = 0;
  std::string reasons;
  for (std::size_t i = 0; i < aRecords.size(); ++i) {
    // A null entry goes to the row builder as an empty JSON value, so it needs no path of its own
    // and still counts as a position.
    static const VxJson kNoRecord;
    const VxJson& record = aRecords[i] ? *aRecords[i] : kNoRecord;
    VxFeedRowResult result = mRowKind.mBuild(record, aPictures, aNow);
    if (!result.mRow) {
      // The counter rises for every record left out, but only the first three add their reason, so
      // the log line stays short while its total is right.
      if (++leftOut <= kReasonsLogged) reasons += "; entry " + std::to_string(i) + ": " + result.mProblem;
      continue;
    }
    // The position must be that in aRecords, not in rows, since the two differ after the first
    // record left out.
    result.mRow->Set(QString::fromLatin1(VX_ROW_RECORD_INDEX_KEY), static_cast<int>(i));
    rows.push_back(std::move(*result.mRow));
  }
  if (leftOut > 0) {
    print_("The list of " + std::string(mRowKind.mListWord) + " leaves out " + std::to_string(leftOut) + " of " +
               std::to_string(aRecords.size()) + " entries" + reasons,
           "COMMUNITY");
  }
  // The selection belongs to the old rows, so it goes before they are replaced.
  Deselect();
  SetRows(std::move(rows));
  // Counts the records left out too, because RenewRows compares this with the length of a full
  // record list.
  mRecordCount = static_cast<std::int64_t>(aRecords.size());
  return RowCount();
}

void VxFeedList::ShowMessageRow(VxRowRecord aRow) {
  Deselect();
  SetRows({std::move(aRow)});
  // Marks the row as built from no record, which makes RenewRows refuse it.
  mRecordCount = -1;
}

// Only the lengths are compared, not the records, so the caller has to pass the list that the rows
// were built from.
bool VxFeedList::RenewRows(const VxServerRecordList& aRecords, std::int64_t aNow) {
  if (mRecordCount < 0) return false;  // a message row or nothing: the page builds the rows
  const bool sameList = mRecordCount == static_cast<std::int64_t>(aRecords.size());
  ReportIfFalse(VX_SITE_FEED_RENEW_COUNT, sameList);
  if (!sameList) return false;
  // A row kind without a renew function has no values that change, so the rows already shown are
  // up to date and count as renewed.
  if (!mRowKind.mRenew) return true;
  for (int row = 0; row < RowCount(); ++row) {
    const int record = RecordIndexOfRow(row);
    // A row whose record is now null keeps the values it has.
    if (record < 0 || static_cast<std::size_t>(record) >= aRecords.size() || !aRecords[record]) continue;
    const VxRowRecord changes = mRowKind.mRenew(*aRecords[record], aNow);
    if (!changes.Values().empty()) UpdateRow(row, changes);
  }
  return true;
}

// With the positions 0, 1, 3, 4, row 2 gives 3. The range check comes first so that ReportedIndex
// is asked only about existing rows.
int VxFeedList::RecordIndexOfRow(int aRow) const {
  if (aRow < 0 || aRow >= RowCount()) return -1;
  return ReportedIndex(aRow);
}

int VxFeedList::RowOfRecord(int aRecordIndex) const {
  // Rows keep their records' order, so the row of a record is found by halving.
  int low = 0;
  // Rows before low have positions below aRecordIndex, and rows from high on have positions at or
  // above it. With the positions 0, 1, 3, 4, a search for 3 narrows 0..4 to 0..2 and then to row
  // 2.
  int high = RowCount();
  while (low < high) {
    const int middle = low + (high - low) / 2;
    if (ReportedIndex(middle) < aRecordIndex) {
      low = middle + 1;
    } else {
      high = middle;
    }
  }
  // The search ends at the first row not below the wanted position, which may belong to a later
  // record: for the left-out record 2 it ends at row 2, whose position is 3, so the answer is -1.
  // The bound test covers empty lists and positions past the last row.
  return low < RowCount() && ReportedIndex(low) == aRecordIndex ? low : -1;
}

void VxFeedList::SelectRecord(int aRecordIndex) {
  const int row = RowOfRecord(aRecordIndex);
  if (row >= 0) SelectRow(row);
}

// ---- The lists ----

VxCommentList::VxCommentList(QWidget* aParent)
    : VxFeedList(aParent, {Picture("avatar", 56), Markup("author_comment", 1), Text("comment_date", 120, 1, kRight)},
                 60, VX_COMMENT_ROWS) {}

VxRemixList::VxRemixList(QWidget* aParent)
    : VxFeedList(aParent, {Picture("avatar", 56), Markup("remixer_info", 1), Text("remix_date", 120, 1, kRight)}, 60,
                 VX_REMIX_ROWS) {}

// The column keys here and in the other lists have to match the keys that the row kind's builder
// sets.
VxCommunitySongList::VxCommunitySongList(QWidget* aParent)
    : VxFeedList(aParent,
                 {Picture("cover", 72), Markup("song_title", 3), Text("genre", 0, 2),
                  Text("likes", 64, 1, kRight, true), Text("upload_date", 120, 1, kRight)},
                 72, VX_COMMUNITY_SONG_ROWS) {}

VxActivityList::VxActivityList(QWidget* aParent)
    : VxFeedList(
          aParent,
          {Picture("avatar", 52), Text("message", 0, 1), Text("timedelta", 120, 1, kRight), Picture("cover", 60)}, 60,
          VX_ACTIVITY_ROWS) {}

// Has the same columns as the activity list; the row kind alone sets how records become rows and
// what is renewed.
VxNotificationList::VxNotificationList(QWidget* aParent)
    : VxFeedList(
          aParent,
          {Picture("avatar", 52), Text("message", 0, 1), Text("timedelta", 120, 1, kRight), Picture("cover", 60)}, 60,
          VX_NOTIFICATION_ROWS) {}

VxChartList::VxChartList(QWidget* aParent)
    : VxFeedList(aParent,
                 {Text("rank", 56, 1, kCentre, true), Picture("cover", 72), Markup("song_title", 3),
                  Text("genre", 0, 2), Text("score", 72, 1, kRight, true), Text("upload_date", 120, 1, kRight)},
                 72, VX_CHART_ROWS) {}

// The artist column spells out the default alignment only to reach the bold flag behind it.
VxArtistList::VxArtistList(QWidget* aParent)
    : VxFeedList(aParent,
                 {Text("rank", 56, 1, kCentre, true), Picture("avatar", 60),
                  Text("artist", 0, 3, Qt::AlignLeft | Qt::AlignVCenter, true), Text("joined", 120, 1, kRight),
                  Text("followers", 80, 1, kRight), Text("score", 80, 1, kRight, true)},
                 64, VX_ARTIST_ROWS) {}

VxArtistSongList::VxArtistSongList(QWidget* aParent)
    : VxFeedList(aParent, {Picture("cover", 60), Markup("song_info", 1), Text("submit_date", 120, 1, kRight)}, 64,
                 VX_ARTIST_SONG_ROWS) {}
