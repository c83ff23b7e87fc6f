// The contents of the community's three popups:
//   VxSharePane        "Share With the Community": the current song's cover, artist, title and genre,
//                      a line that says whether a discovery or a remix is shared, and the description
//                      field. OK calls ok with the description typed, the song kind given and the
//                      info-only flag given (true when the song is already on the server and only its
//                      information is sent).
//   VxCommentPane      "Add Comment": the same song data, a line that says whether a discovery or a
//                      remix is commented (by the song's kind, not the page's), and the comment field.
//                      OK calls ok with the page's list kind and the comment typed.
//   VxGenreFilterPane  "Filter By Genre": the genres, "ALL" first, then by name. OK is enabled once a
//                      genre has been picked and calls ok with the page's list kind and the picked row.
// Cancel calls cancel. No content closes its popup: the callbacks do. A callback that fails is reported
// and goes no further.
//
// Song texts (artist, title, what the user types) are shown as typed. The cover and the intro line are
// set once, at construction. A cover that could not be composed (a null picture) shows the grey
// placeholder, so the user can still share or comment.
//
// Object names inside a content: "coverPicture", "introLine", "artistLabel", "titleLabel",
// "genreLabel", "descriptionField" (share), "commentField" (comment), "genreList" (genre filter),
// "okButton", "cancelButton". A screen reader announces the genre filter's list as "Genres".
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <QImage>
#include <QWidget>

#include "VxRowList.h"

class QPlainTextEdit;
class QPushButton;

// Titles and sizes (density-independent pixels) of the popups.
inline constexpr const char* VX_SHARE_POPUP_TITLE = "Share With the Community";
inline constexpr const char* VX_COMMENT_POPUP_TITLE = "Add Comment";
inline constexpr const char* VX_GENRE_FILTER_POPUP_TITLE = "Filter By Genre";
inline constexpr int VX_SONG_POPUP_WIDTH = 600;  // share and comment
inline constexpr int VX_SONG_POPUP_HEIGHT = 420;
inline constexpr int VX_GENRE_FILTER_POPUP_WIDTH = 350;
inline constexpr int VX_GENRE_FILTER_POPUP_HEIGHT = 550;
// Side of the square the cover is shown in.
inline constexpr int VX_SONG_POPUP_COVER_SIDE = 160;
// The genre-filter row that stands for every genre.
inline constexpr const char* VX_GENRE_FILTER_ALL = "ALL";

// The intro line of the share and comment contents for a song kind; empty for a kind that is neither
// a discovery nor a remix (the line then stays empty).
std::string VxShareIntroLine(std::int64_t aSongKind);
std::string VxCommentIntroLine(std::int64_t aSongKind);
// "[color=#ddddff]Genre:[/color] " and the genre's display name.
std::string VxGenreLineMarkup(std::int64_t aGenreId);
// The cover the share and comment contents show: the composed cover, or the grey placeholder when the
// composition failed.
QImage VxShownCover(const QImage& aComposedCover);

// One row of the genre filter: the text shown and the genre id (VX_GENRE_ALL for "ALL").
struct VxGenreFilterRow {
  std::string mName;
  std::int64_t mId = 0;
  bool operator==(const VxGenreFilterRow&) const = default;
};
// "ALL" first, then every genre id from 1 to VX_GENRE_LAST, sorted by name in code-point order.
std::vector<VxGenreFilterRow> VxGenreFilterRows();

// What the share and comment contents show of a song.
struct VxPopupSong {
  QImage mCover;  // the composed cover; null when the composition failed
  std::string mArtist;
  std::string mTitle;
  std::int64_t mGenre = 0;
};

class VxSharePane : public QWidget {
 public:
  using OkHandler = std::function<void(const std::string& aDescription, std::int64_t aSongKind, bool aInfoOnly)>;

  VxSharePane(const VxPopupSong& aSong, std::int64_t aSongKind, bool aInfoOnly, OkHandler aOk,
              std::function<void()> aCancel, QWidget* aParent = nullptr);

 private:
  QPlainTextEdit* mDescription = nullptr;
};

class VxCommentPane : public QWidget {
 public:
  using OkHandler = std::function<void(std::int64_t aListKind, const std::string& aComment)>;

  VxCommentPane(const VxPopupSong& aSong, std::int64_t aListKind, std::int64_t aSongKind, OkHandler aOk,
                std::function<void()> aCancel, QWidget* aParent = nullptr);

 private:
  QPlainTextEdit* mComment = nullptr;
};

// The genre list of the genre filter: rows {"string": name, "id": genre id}.
class VxGenreFilterList : public VxSelectableList {
  Q_OBJECT

 public:
  Q_INVOKABLE explicit VxGenreFilterList(QWidget* aParent = nullptr);
  void SetGenres(const std::vector<VxGenreFilterRow>& aRows);
};

class VxGenreFilterPane : public QWidget {
 public:
  using OkHandler = std::function<void(std::int64_t aListKind, const VxGenreFilterRow& aGenre)>;

  VxGenreFilterPane(std::int64_t aListKind, OkHandler aOk, std::function<void()> aCancel, QWidget* aParent = nullptr);

  VxGenreFilterList* List() const { return mList; }

 private:
  VxGenreFilterList* mList = nullptr;
  QPushButton* mOkButton = nullptr;
};
