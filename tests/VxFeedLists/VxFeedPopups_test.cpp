// The share, comment and genre-filter popup contents: what they show, and what their buttons hand to
// the callbacks.
#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include "VxConstants.h"
#include "VxFeedPopups.h"
#include "VxMarkup.h"
#include "VxWidgetTestKit.h"

namespace {

// Looks the child up by type and object name, at any depth below the parent. A miss records a
// non-fatal failure that prints the name, and null goes back to the caller. Renaming a widget in a
// pane therefore means changing the name here too.
template <typename TWidget>
TWidget* Child(QWidget& aParent, const char* aName) {
  auto* child = aParent.findChild<TWidget*>(QString::fromLatin1(aName));
  EXPECT_NE(child, nullptr) << aName;
  return child;
}

// One flat colour, so a single pixel still identifies the cover after the pane has scaled it.
QImage Cover(QColor aColour) {
  QImage cover(512, 512, QImage::Format_RGB32);
  cover.fill(aColour);
  return cover;
}

// Samples the centre of whatever size the label shows. Without a picture it returns an invalid
// QColor, which equals none of the expected colours.
QColor ShownCoverColour(QWidget& aPane) {
  const QImage shown = Child<QLabel>(aPane, "coverPicture")->pixmap().toImage();
  return shown.isNull() ? QColor() : shown.pixelColor(shown.width() / 2, shown.height() / 2);
}

// Sends a real mouse press and release, so a disabled button emits nothing, which the genre filter
// test depends on.
void Click(QWidget& aPane, const char* aButton) {
  QTest::mouseClick(Child<QPushButton>(aPane, aButton), Qt::LeftButton);
}

// The artist looks like HTML and the title like the program's own markup, so a label that
// interpreted either would not show the text as typed. QImage, unlike QPixmap, may be built before
// the application object exists, which a namespace-scope constant needs.
const VxPopupSong kSong{Cover(Qt::blue), "<b>Nova</b>", "Glass [b]Harbour", VX_GENRE_ARABIC};

}  // namespace

TEST(VxFeedPopups, IntroLinesGenreLineAndPlaceholderCover) {
  EXPECT_EQ(VxShareIntroLine(VX_SONG_KIND_DISCOVERY), "You are sharing your discovery:");
  EXPECT_EQ(VxShareIntroLine(VX_SONG_KIND_REMIX), "You are sharing your remix:");
  EXPECT_EQ(VxCommentIntroLine(VX_SONG_KIND_DISCOVERY), "You are commenting this discovery:");
  EXPECT_EQ(VxCommentIntroLine(VX_SONG_KIND_REMIX), "You are commenting this remix:");
  // Values that are neither kind give an empty line, not a default wording.
  for (const std::int64_t other : {0, 3, -1}) {
    EXPECT_EQ(VxShareIntroLine(other), "");
    EXPECT_EQ(VxCommentIntroLine(other), "");
  }
  EXPECT_EQ(VxGenreLineMarkup(VX_GENRE_ARABIC), "[color=#ddddff]Genre:[/color] Arabic");
  // An id without a name keeps the label and its trailing space; only the name is empty.
  EXPECT_EQ(VxGenreLineMarkup(500), "[color=#ddddff]Genre:[/color] ");

  // A null image is replaced by a 64 x 64 dark grey square, while a real cover keeps its own
  // pixels.
  const QImage placeholder = VxShownCover(QImage());
  EXPECT_EQ(placeholder.size(), QSize(64, 64));
  EXPECT_EQ(placeholder.pixelColor(10, 10), QColor(50, 50, 50));
  EXPECT_EQ(VxShownCover(Cover(Qt::red)).pixelColor(0, 0), QColor(Qt::red));
}

TEST(VxFeedPopups, GenreRowsStartWithAllThenFollowTheNames) {
  const std::vector<VxGenreFilterRow> rows = VxGenreFilterRows();
  ASSERT_EQ(rows.size(), static_cast<std::size_t>(VX_GENRE_LAST) + 1);
  EXPECT_EQ(rows[0], (VxGenreFilterRow{"ALL", VX_GENRE_ALL}));
  // Indexed by genre id, with slot 0 unused. The row count, the range checks and the duplicate
  // check together prove that each id from 1 to VX_GENRE_LAST occurs exactly once.
  std::vector<bool> seen(VX_GENRE_LAST + 1, false);
  for (std::size_t i = 1; i < rows.size(); ++i) {
    // The range checks are fatal because the id indexes the vector just below.
    ASSERT_GE(rows[i].mId, 1);
    ASSERT_LE(rows[i].mId, VX_GENRE_LAST);
    EXPECT_FALSE(seen[rows[i].mId]) << rows[i].mName;
    seen[rows[i].mId] = true;
    EXPECT_EQ(rows[i].mName, VxGenreName(static_cast<int>(rows[i].mId)));
    // Row 1 is not compared with row 0: "ALL" is pinned to the top and takes no part in the sort.
    if (i > 1) {
      EXPECT_LT(rows[i - 1].mName, rows[i].mName) << "code-point order";
    }
  }
}

TEST(VxFeedPopups, TheShareContentHandsOverTheDescriptionTheKindAndTheInfoOnlyFlag) {
  struct Case {
    std::int64_t mKind;
    bool mInfoOnly;
    const char* mIntro;
  };
  // The third case has an unknown kind: its intro is empty, yet OK must still hand over 0
  // unchanged.
  for (const Case& c : std::vector<Case>{{VX_SONG_KIND_DISCOVERY, false, "You are sharing your discovery:"},
                                         {VX_SONG_KIND_REMIX, true, "You are sharing your remix:"},
                                         {0, false, ""}}) {
    SCOPED_TRACE(c.mKind);
    std::vector<std::tuple<std::string, std::int64_t, bool>> oks;
    int cancels = 0;
    VxSharePane pane(
        kSong, c.mKind, c.mInfoOnly,
        [&](const std::string& aDescription, std::int64_t aKind, bool aInfoOnly) {
          oks.emplace_back(aDescription, aKind, aInfoOnly);
        },
        [&] { ++cancels; });
    pane.show();
    EXPECT_EQ(Child<QLabel>(pane, "introLine")->text().toStdString(), c.mIntro);
    // Song texts show as typed; the genre line is our markup.
    auto* artist = Child<QLabel>(pane, "artistLabel");
    // text() returns the string that was set whatever the format, so the format needs its own
    // check to prove that the tags are not rendered.
    EXPECT_EQ(artist->textFormat(), Qt::PlainText);
    EXPECT_EQ(artist->text(), "<b>Nova</b>");
    EXPECT_EQ(Child<QLabel>(pane, "titleLabel")->text(), "Glass [b]Harbour");
    EXPECT_EQ(Child<QLabel>(pane, "genreLabel")->text(), VxMarkupToHtml("[color=#ddddff]Genre:[/color] Arabic"));
    EXPECT_EQ(ShownCoverColour(pane), QColor(Qt::blue));
    // Building and showing the pane must not call the OK callback by itself.
    EXPECT_TRUE(oks.empty());

    QTest::keyClicks(Child<QPlainTextEdit>(pane, "descriptionField"), "My <b>first</b> song");
    Click(pane, "okButton");
    ASSERT_EQ(oks.size(), 1u);
    EXPECT_EQ(oks[0], std::make_tuple(std::string("My <b>first</b> song"), c.mKind, c.mInfoOnly));
    EXPECT_EQ(cancels, 0);
    Click(pane, "cancelButton");
    EXPECT_EQ(cancels, 1);
    // Cancel must not hand over the description a second time.
    EXPECT_EQ(oks.size(), 1u);
    EXPECT_TRUE(pane.isVisible()) << "the content never closes itself";
  }
}

TEST(VxFeedPopups, TheCommentContentNamesTheSongsKindAndHandsOverThePagesListKind) {
  std::vector<std::pair<std::int64_t, std::string>> oks;
  int cancels = 0;
  // A remix commented on the charts page.
  VxCommentPane pane(
      VxPopupSong{QImage(), "Ann", "Low Tide", 0}, VX_LIST_CHARTS, VX_SONG_KIND_REMIX,
      [&](std::int64_t aListKind, const std::string& aComment) { oks.emplace_back(aListKind, aComment); },
      [&] { ++cancels; });
  pane.show();
  // The intro follows the song's kind, while the callback below receives the list kind; the two
  // arguments must not be swapped.
  EXPECT_EQ(Child<QLabel>(pane, "introLine")->text(), "You are commenting this remix:");
  EXPECT_EQ(ShownCoverColour(pane), QColor(50, 50, 50)) << "a cover that could not be composed: the placeholder";
  Click(pane, "okButton");  // an empty comment goes to the page as it is
  QTest::keyClicks(Child<QPlainTextEdit>(pane, "commentField"), "Love the [/color] bass & drums");
  Click(pane, "okButton");
  EXPECT_EQ(oks, (std::vector<std::pair<std::int64_t, std::string>>{
                     {VX_LIST_CHARTS, ""}, {VX_LIST_CHARTS, "Love the [/color] bass & drums"}}));
  Click(pane, "cancelButton");
  EXPECT_EQ(cancels, 1);

  // Callbacks that fail are reported and go no further; missing callbacks do nothing.
  VxCommentPane failing(kSong, VX_LIST_DISCOVERIES, VX_SONG_KIND_DISCOVERY,
                        [](std::int64_t, const std::string&) { throw std::runtime_error("page failed"); }, {});
  // The exception has to be caught inside the pane; if it escaped the click, this test would fail.
  Click(failing, "okButton");
  Click(failing, "cancelButton");
}

TEST(VxFeedPopups, TheGenreFilterConfirmsOnlyAPickedGenre) {
  std::vector<std::pair<std::int64_t, VxGenreFilterRow>> oks;
  int cancels = 0;
  VxGenreFilterPane pane(
      VX_LIST_REMIXES,
      [&](std::int64_t aListKind, const VxGenreFilterRow& aGenre) { oks.emplace_back(aListKind, aGenre); },
      [&] { ++cancels; });
  pane.resize(VX_GENRE_FILTER_POPUP_WIDTH, VX_GENRE_FILTER_POPUP_HEIGHT);
  pane.show();
  VxSettle();
  VxGenreFilterList& list = *Child<VxGenreFilterList>(pane, "genreList");
  ASSERT_EQ(list.RowCount(), VX_GENRE_LAST + 1);
  EXPECT_EQ(list.Rows()[0].Value("string").toString(), "ALL");
  auto* ok = Child<QPushButton>(pane, "okButton");
  EXPECT_FALSE(ok->isEnabled());
  Click(pane, "okButton");
  EXPECT_TRUE(oks.empty());

  // "ALL" counts as a pick like any other row, so it enables OK.
  VxClickRow(list, 0);
  EXPECT_TRUE(ok->isEnabled());
  Click(pane, "okButton");
  // Row 3 of the list must match index 3 here, so the list has to keep the order of
  // VxGenreFilterRows().
  const VxGenreFilterRow third = VxGenreFilterRows()[3];
  VxClickRow(list, 3);
  // The pane stays usable after the first OK, and the new pick replaces "ALL".
  Click(pane, "okButton");
  ASSERT_EQ(oks.size(), 2u);
  EXPECT_EQ(oks[0], std::make_pair(std::int64_t{VX_LIST_REMIXES}, VxGenreFilterRow{"ALL", VX_GENRE_ALL}));
  EXPECT_EQ(oks[1], std::make_pair(std::int64_t{VX_LIST_REMIXES}, third));
  Click(pane, "cancelButton");
  EXPECT_EQ(cancels, 1);
}
