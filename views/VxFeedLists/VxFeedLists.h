// The community lists. Every one is a selectable row list (VxRowList.h): the pages fill it from a
// cached server list (ShowRecords), one row per record in the list's order, or with a single message
// row; a pick reports the record's position and the list's name to the pick handler (the main screen's
// method of that list), and once the handler has returned the list remembers the picked row
// (LastPickedIndex, LastPickedRow). A second pick of the selected row reports again: the main screen
// tells a double click from two quick picks. After refilling a song list, the chart or the artists the
// page selects the first row with SelectRow(0), which reports like a click.
//
// Records with a missing or mistyped field get no row (VxFeedRows.h); the list logs them on the
// "COMMUNITY" channel. Because every row reports its record's position, a pick still names the right
// record of the cache. When a page shows a cached list again that the list already shows, it renews
// the values that change in place (RenewRows): the selection and the other values stay.
//
//   list (class)                       row keys (VxFeedRows.h)                       renewed in place
//   comments (VxCommentList)           avatar, author_comment, comment_date          -
//   remixes of a song (VxRemixList)    avatar, remixer_info, remix_date               remix_date
//   songs (VxCommunitySongList)        cover, song_title, genre, likes, upload_date   upload_date, likes
//   activity (VxActivityList)          avatar, message, timedelta, cover              timedelta
//   notifications (VxNotificationList) avatar, message, timedelta, cover              timedelta
//   chart (VxChartList)                rank, cover, song_title, genre, score,         upload_date
//                                      upload_date
//   artists (VxArtistList)             rank, avatar, artist, joined, followers, score joined, followers, score
//   an artist's songs                  cover, song_info, submit_date                  submit_date
//     (VxArtistSongList)
//
// The instances of the lists in the pages, with the names their picks carry: VX_FEED_LIST_INSTANCES.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include <QString>

#include "VxFeedRows.h"
#include "VxJsonText.h"
#include "VxRowList.h"
#include "VxStampedList.h"

// One list in the community pages: its object name in the layout, the name its picks carry and the
// list kind the pages take that name for (0 where the name stands for no list kind).
struct VxFeedListInstance {
  const char* mObjectName;
  const char* mListName;
  int mListKind;
};

// The community lists of the pages: comments and remixes of the three song pages, the discoveries and
// remixes browsers, the chart, the activity and notifications, the artists and an artist's discoveries
// and remixes.
extern const VxFeedListInstance VX_FEED_LIST_INSTANCES[14];
// The instance whose picks carry a name; null when no instance does.
const VxFeedListInstance* VxFeedListByName(std::string_view aListName);

// The family of the community lists: rows built from server records.
class VxFeedList : public VxSelectableList {
 public:
  VxFeedList(QWidget* aParent, std::vector<VxRowColumn> aColumns, int aRowHeight, const VxFeedRowKind& aRowKind);

  // Takes the selection away, then shows one row per usable record of aRecords, in their order; the
  // others are left out and logged. Returns the number of rows.
  int ShowRecords(const VxServerRecordList& aRecords, VxFeedPictures& aPictures, std::int64_t aNow = VxFeedNow());
  // Takes the selection away, then shows the one row given (a message row).
  void ShowMessageRow(VxRowRecord aRow);
  // Renews the values that change while a record stays the same, row by row from the record each row
  // was built from. False, with nothing changed, when the rows show a message or nothing, or were
  // built from a list of another length (reported); the page then builds the rows again.
  bool RenewRows(const VxServerRecordList& aRecords, std::int64_t aNow = VxFeedNow());

  // The position of the record a row was built from (-1 for no such row).
  int RecordIndexOfRow(int aRow) const;
  // The row built from a record (-1 when the record has no row).
  int RowOfRecord(int aRecordIndex) const;
  // Selects and picks the row of a record, as a click does (nothing when the record has no row).
  void SelectRecord(int aRecordIndex);

  const VxFeedRowKind& RowKind() const { return mRowKind; }

 private:
  const VxFeedRowKind& mRowKind;
  // The length of the list the rows were built from; -1 for a message row or no rows yet.
  std::int64_t mRecordCount = -1;
};

class VxCommentList : public VxFeedList {
  Q_OBJECT
  Q_PROPERTY(QString listName READ ListNameText WRITE SetListNameText)

 public:
  Q_INVOKABLE explicit VxCommentList(QWidget* aParent = nullptr);
};

class VxRemixList : public VxFeedList {
  Q_OBJECT
  Q_PROPERTY(QString listName READ ListNameText WRITE SetListNameText)

 public:
  Q_INVOKABLE explicit VxRemixList(QWidget* aParent = nullptr);
};

class VxCommunitySongList : public VxFeedList {
  Q_OBJECT
  Q_PROPERTY(QString listName READ ListNameText WRITE SetListNameText)

 public:
  Q_INVOKABLE explicit VxCommunitySongList(QWidget* aParent = nullptr);
};

class VxActivityList : public VxFeedList {
  Q_OBJECT
  Q_PROPERTY(QString listName READ ListNameText WRITE SetListNameText)

 public:
  Q_INVOKABLE explicit VxActivityList(QWidget* aParent = nullptr);
};

class VxNotificationList : public VxFeedList {
  Q_OBJECT
  Q_PROPERTY(QString listName READ ListNameText WRITE SetListNameText)

 public:
  Q_INVOKABLE explicit VxNotificationList(QWidget* aParent = nullptr);
};

class VxChartList : public VxFeedList {
  Q_OBJECT
  Q_PROPERTY(QString listName READ ListNameText WRITE SetListNameText)

 public:
  Q_INVOKABLE explicit VxChartList(QWidget* aParent = nullptr);
};

class VxArtistList : public VxFeedList {
  Q_OBJECT
  Q_PROPERTY(QString listName READ ListNameText WRITE SetListNameText)

 public:
  Q_INVOKABLE explicit VxArtistList(QWidget* aParent = nullptr);
};

class VxArtistSongList : public VxFeedList {
  Q_OBJECT
  Q_PROPERTY(QString listName READ ListNameText WRITE SetListNameText)

 public:
  Q_INVOKABLE explicit VxArtistSongList(QWidget* aParent = nullptr);
};
