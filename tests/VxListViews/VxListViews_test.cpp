// The selectable row lists: picks, the remembered pick of each kind of list, selection, texts from
// outside shown as typed, the row texts the pages build, and lists of ten thousand rows.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <functional>
#include <locale>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <QAccessible>
#include <QImage>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTextDocument>

#include "VxFeedLists.h"
#include "VxInstrumentTextList.h"
#include "VxPlainList.h"
#include "VxProjectSongsView.h"
#include "VxShareLists.h"
#include "VxSongListRows.h"
#include "VxWidgetTestKit.h"

namespace {

std::vector<VxRowRecord> Rows(const char* aKey, int aCount) {
  std::vector<VxRowRecord> rows;
  rows.reserve(aCount);
  for (int i = 0; i < aCount; ++i) rows.push_back({{QString::fromLatin1(aKey), QStringLiteral("row %1").arg(i)}});
  return rows;
}

// A pick as the handler saw it: the row, the name and the list's remembered pick at that moment.
struct Pick {
  int mRow;
  std::string mName;
  int mRememberedDuringPick;
  bool operator==(const Pick&) const = default;
};

void Show(QWidget& aList) {
  aList.resize(400, 300);
  aList.show();
  VxSettle();
}

}  // namespace

// ---- The pick of the family (comments list) ----

TEST(VxSelectableList, APickReachesTheHandlerFirstAndIsRememberedAfterwards) {
  VxCommentList list;
  list.SetListName("DiscoveryComments");
  EXPECT_EQ(list.LastPickedIndex(), -1);
  EXPECT_FALSE(list.LastPickedRow());
  list.Deselect();  // nothing selected: nothing happens
  std::vector<Pick> picks;
  list.SetPickHandler([&](int aRow, const std::string& aName) {
    picks.push_back({aRow, aName, list.LastPickedIndex()});
  });
  list.SetRows(Rows("comment_date", 5));
  Show(list);

  VxClickRow(list, 0);
  VxClickRow(list, 1);
  VxClickRow(list, 1);  // the selected row again: picked again (a double click is two quick picks)
  EXPECT_EQ(picks, (std::vector<Pick>{
                       {0, "DiscoveryComments", -1}, {1, "DiscoveryComments", 0}, {1, "DiscoveryComments", 1}}));
  EXPECT_EQ(list.SelectedRow(), 1);
  EXPECT_EQ(list.LastPickedIndex(), 1);
  EXPECT_EQ(list.LastPickedRow()->Value("comment_date").toString(), "row 1");

  // Taking the selection away calls nothing and keeps the remembered pick.
  list.Deselect();
  EXPECT_EQ(list.SelectedRow(), -1);
  EXPECT_EQ(list.LastPickedIndex(), 1);
  EXPECT_EQ(picks.size(), 3u);

  // Selecting from code is a pick like a click; so is a key.
  list.SelectRow(3);
  EXPECT_EQ(picks.back(), (Pick{3, "DiscoveryComments", 1}));
  QTest::keyClick(&list, Qt::Key_Down);
  EXPECT_EQ(picks.back().mRow, 4);
  QTest::keyClick(&list, Qt::Key_Home);
  EXPECT_EQ(picks.back().mRow, 0);
  list.SelectRow(7);  // no such row
  EXPECT_EQ(picks.back().mRow, 0);

  // New rows: the remembered pick stays, and past the rows it gives nothing rather than a failure.
  list.SelectRow(2);
  list.SetRows(Rows("comment_date", 1));
  EXPECT_EQ(list.LastPickedIndex(), 2);
  EXPECT_FALSE(list.LastPickedRow());
  EXPECT_EQ(list.SelectedRow(), -1);
}

TEST(VxSelectableList, AssistiveTechnologyReadsThePickedRowAsTheSelectedCurrentItem) {
  VxCatalogueSongList list;
  list.SetRows(Rows("title", 6));
  Show(list);
  // The accessible state of a row as a screen reader reads it (the list's children are its rows).
  auto selected = [&list](int aRow) {
    QAccessibleInterface* view = QAccessible::queryAccessibleInterface(&list);
    QAccessibleInterface* row = view ? view->child(aRow) : nullptr;
    return row && row->state().selected;
  };
  EXPECT_FALSE(list.selectionModel()->hasSelection());
  VxClickRow(list, 2);
  EXPECT_EQ(list.selectionModel()->currentIndex().row(), 2);
  EXPECT_EQ(list.selectionModel()->selectedIndexes().size(), 1);
  EXPECT_TRUE(selected(2));
  QTest::keyClick(&list, Qt::Key_Down);
  EXPECT_EQ(list.selectionModel()->currentIndex().row(), 3);
  EXPECT_FALSE(selected(2));
  EXPECT_TRUE(selected(3));
  // Taking the selection away, and new rows that no longer hold it, leave nothing selected.
  list.Deselect();
  EXPECT_FALSE(list.selectionModel()->hasSelection());
  list.SelectRow(5);
  list.SetRows(Rows("title", 2));
  EXPECT_FALSE(list.selectionModel()->hasSelection());
  // New rows that still hold it keep it, and the list still shows its first row.
  list.SetRows(Rows("title", 40));
  list.SelectRow(1);
  list.SetRows(Rows("title", 40));
  EXPECT_EQ(list.selectionModel()->currentIndex().row(), 1);
  EXPECT_TRUE(list.selectionModel()->isSelected(list.model()->index(1, 0)));
}

TEST(VxSelectableList, RowsThatMayNotBeSelectedAndHandlersThatFail) {
  VxCommentList list;
  std::vector<VxRowRecord> rows = Rows("comment_date", 3);
  rows[1].Set("selectable", false);
  list.SetRows(rows);
  int calls = 0;
  bool fail = false;
  list.SetPickHandler([&](int, const std::string&) {
    ++calls;
    if (fail) throw std::runtime_error("page failed");
  });
  Show(list);
  VxClickRow(list, 1);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(list.SelectedRow(), -1);

  VxClickRow(list, 0);
  fail = true;
  VxClickRow(list, 2);  // reported with a warning, never through Qt's event loop
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(list.SelectedRow(), 2);
  EXPECT_EQ(list.LastPickedIndex(), 0) << "a failed pick is not remembered";
  EXPECT_THROW(list.SelectRow(2), std::runtime_error) << "a pick from code passes the failure to its caller";
}

// ---- What each list remembers and what it reports ----

TEST(VxSelectableList, EachListRemembersItsPicksAsItsPageExpects) {
  struct Case {
    const char* mName;
    std::function<std::unique_ptr<VxSelectableList>()> mMake;
    const char* mKey;
    bool mHasDefaultRow;
    int mRememberedDuringPick;  // of a pick of row 2 after a pick of row 1
    int mRememberedAfter;
  };
  const std::vector<Case> cases = {
      {"library packs", [] { return std::make_unique<VxLibraryPackList>(); }, "name", false, -1, -1},
      {"SoundFont files", [] { return std::make_unique<VxSoundfontFileList>(); }, "filename", false, 1, 2},
      {"SoundFont presets", [] { return std::make_unique<VxSoundfontPresetList>(); }, "preset", false, 1, 2},
      {"catalogue songs", [] { return std::make_unique<VxCatalogueSongList>(); }, "song", true, -1, -1},
      {"sections", [] { return std::make_unique<VxSectionList>(); }, "section_name", false, 1, 2},
      {"project songs", [] { return std::make_unique<VxProjectSongList>(); }, "title", false, -1, -1},
      {"instruments", [] { return std::make_unique<VxInstrumentTextList>(); }, "string", true, 2, 2},
      {"comments", [] { return std::make_unique<VxCommentList>(); }, "comment_date", false, 1, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mName);
    std::unique_ptr<VxSelectableList> list = c.mMake();
    if (c.mHasDefaultRow) {
      ASSERT_EQ(list->RowCount(), 1);
      EXPECT_EQ(list->Rows()[0].Value("text").toString(), "Default item");
    } else {
      EXPECT_EQ(list->RowCount(), 0);
    }
    list->SetListName("Name");
    list->SetRows(Rows(c.mKey, 4));
    std::vector<Pick> picks;
    list->SetPickHandler([&](int aRow, const std::string& aName) {
      picks.push_back({aRow, aName, list->LastPickedIndex()});
    });
    Show(*list);
    VxClickRow(*list, 1);
    VxClickRow(*list, 2);
    ASSERT_EQ(picks.size(), 2u);
    EXPECT_EQ(picks[1], (Pick{2, "Name", c.mRememberedDuringPick}));
    EXPECT_EQ(list->LastPickedIndex(), c.mRememberedAfter);
    EXPECT_EQ(list->model()->index(2, 0).data().toString(), "row 2") << "the row shows its key";
  }
}

TEST(VxSelectableList, TheCatalogueAndProjectListsReportOnlyThePosition) {
  VxCatalogueSongList catalogue;
  catalogue.SetSongTitles({"One", "Two", "Three"});
  std::vector<int> songs;
  catalogue.SetSongPickHandler([&](int aPosition) { songs.push_back(aPosition); });
  Show(catalogue);
  VxClickRow(catalogue, 2);
  VxClickRow(catalogue, 0);
  catalogue.Deselect();
  EXPECT_EQ(songs, (std::vector<int>{2, 0}));
  catalogue.SetSongTitles({"New"});
  VxClickRow(catalogue, 0);
  EXPECT_EQ(songs.back(), 0);

  VxProjectSongList project;
  project.SetRows(Rows("title", 3));
  std::vector<int> picked;
  project.SetSongPickHandler([&](int aPosition) { picked.push_back(aPosition); });
  Show(project);
  VxClickRow(project, 1);
  EXPECT_EQ(picked, std::vector<int>{1});
}

// ---- Texts from outside ----

TEST(VxSelectableList, TextsFromServersAndFilesShowAsTyped) {
  const QString hostile = QStringLiteral("<img src=file:///etc/passwd> [/color][b]x");
  VxSoundfontFileList files;
  files.SetRows({{{"filename", hostile}, {"name", hostile}, {"instruments", "3"}}});
  EXPECT_EQ(files.model()->index(0, 0).data().toString(), hostile + " | " + hostile + " | 3");

  // Comment rows carry markup of our own around the escaped texts of the server.
  const std::string markup = VxUserWordsMarkup("<img src=file:///etc/passwd>", "[/color] nice [b]song");
  VxCommentList comments;
  comments.SetRows({{{"author_comment", QString::fromStdString(markup)}, {"comment_date", "1 day ago"}}});
  EXPECT_EQ(comments.model()->index(0, 0).data().toString(),
            "<img src=file:///etc/passwd> : [/color] nice [b]song | 1 day ago");
  QTextDocument shown;
  shown.setHtml(VxMarkupToHtml(QString::fromStdString(markup)));
  EXPECT_EQ(shown.toPlainText(), "<img src=file:///etc/passwd> : [/color] nice [b]song");
  EXPECT_FALSE(VxMarkupToHtml(QString::fromStdString(markup)).contains("<img"));

  // Painting such rows is safe as well.
  Show(comments);
  Show(files);
  EXPECT_FALSE(comments.grab().isNull());
}

// ---- Row texts of the pages ----

TEST(VxListRowTexts, DatesPresetsLengthsAndTempos) {
  EXPECT_EQ(VxPackDateText(7, 3, 24), "2024-03-07");
  EXPECT_EQ(VxPackDateText(31, 12, 0), "2000-12-31");
  EXPECT_EQ(VxPresetNumberText(0, 24), "000:024");
  EXPECT_EQ(VxPresetNumberText(128, 0), "128:000");
  EXPECT_EQ(VxPresetNumberText(1000, 5), "1000:005");
  EXPECT_EQ(VxSongLengthText(3, 7), "03:07");
  EXPECT_EQ(VxSongLengthText(0, 0), "00:00");
  EXPECT_EQ(VxSongLengthText(125, 0), "125:00");

  struct Case {
    const char* mText;
    std::optional<std::int64_t> mTempo;
    const char* mMessage;
  };
  const char* kNumber = "Tempo: You must enter a valid number.";
  const char* kRange = "Tempo: The value must be within 4 and 999.";
  const std::vector<Case> cases = {
      {"120", 120, ""},      {"120.0", 120, ""},      {" 96 ", 96, ""},      {"99.5", 100, ""},
      {"4", 4, ""},          {"999", 999, ""},        {"3", {}, kRange},     {"1000", {}, kRange},
      {"0", {}, kRange},     {"", {}, kNumber},       {"fast", {}, kNumber}, {"-120", {}, kNumber},
      {"1e3", {}, kNumber},  {"12.0.1", {}, kNumber}, {".", {}, kNumber},    {"120.5", 121, ""},
      {"99.9", 100, ""},     {"3.5", 4, ""},          {"999.4", 999, ""},    {"999.5", {}, kRange},
      {"12,5", {}, kNumber},
  };
  // The same under the C locale and under locales whose decimal separator is a comma, where the C
  // library reads "120.5" as 120.
  for (const char* locale : {"C", "de_DE.UTF-8", "tr_TR.UTF-8"}) {
    SCOPED_TRACE(locale);
    try {
      std::locale::global(std::locale(locale));
    } catch (const std::runtime_error&) {
      std::printf("  the locale %s is not installed (Debian package locales-all)\n", locale);
      continue;
    }
    for (const Case& c : cases) {
      SCOPED_TRACE(c.mText);
      const VxTempoCheck check = VxCheckSongTempoText(c.mText);
      EXPECT_EQ(check.mTempo, c.mTempo);
      EXPECT_EQ(check.mMessage, c.mMessage);
    }
    std::locale::global(std::locale::classic());
    std::setlocale(LC_ALL, "C");
  }
}

// ---- The "Insert Song Part" content ----

TEST(VxSectionPickPane, OkHandsOverThePickedSectionsNameOrNothingBeforeAPick) {
  std::vector<std::optional<std::string>> oks;
  int cancels = 0;
  VxSectionPickPane pane(
      {"Bridge", "Chorus", "Verse"}, [&](const std::optional<std::string>& aName) { oks.push_back(aName); },
      [&] { ++cancels; });
  Show(pane);
  EXPECT_EQ(pane.List()->LastPickedIndex(), -1);
  // OK before any pick: the callback hears of no section (the popup closes and changes nothing).
  ASSERT_TRUE(pane.OkButton()->isEnabled());
  QTest::mouseClick(pane.OkButton(), Qt::LeftButton);
  EXPECT_EQ(oks, (std::vector<std::optional<std::string>>{std::nullopt}));
  VxClickRow(*pane.List(), 0);
  EXPECT_EQ(pane.List()->LastPickedIndex(), 0) << "the first row counts as a pick";
  VxClickRow(*pane.List(), 2);
  QTest::mouseClick(pane.OkButton(), Qt::LeftButton);
  EXPECT_EQ(oks, (std::vector<std::optional<std::string>>{std::nullopt, "Verse"}));
  QTest::mouseClick(pane.CancelButton(), Qt::LeftButton);
  EXPECT_EQ(cancels, 1);
  EXPECT_EQ(oks.size(), 2u);
}

// ---- Ten thousand rows ----

TEST(VxSelectableList, TenThousandRowsOpenAndScrollWithoutAWidgetPerRow) {
  const QImage cover = [] {
    QImage image(60, 60, QImage::Format_ARGB32);
    image.fill(QColor(40, 90, 160));
    return image;
  }();
  VxProjectSongList list;
  Show(list);
  const auto widgetsBefore = list.findChildren<QWidget*>().size();

  // The times of filling and scrolling, against the goal of 100 ms, are measured by bench/VxListViews;
  // here the list must hold no widget per row.
  std::vector<VxRowRecord> rows;
  rows.reserve(10000);
  for (int i = 0; i < 10000; ++i) {
    rows.push_back({{"cover", cover},
                    {"song_type", "resources/type_tuvora.png"},
                    {"artist", QStringLiteral("Artist %1").arg(i)},
                    {"title", QStringLiteral("Song number %1").arg(i)},
                    {"genre", "Ambient"},
                    {"length", "03:07"},
                    {"bpm", "120"},
                    {"status", "resources/status_ok.png"}});
  }
  list.SetRows(std::move(rows));
  list.repaint();
  QApplication::processEvents();
  for (int step = 0; step <= 20; ++step) {
    list.verticalScrollBar()->setValue(list.verticalScrollBar()->maximum() * step / 20);
    list.repaint();
  }
  EXPECT_EQ(list.findChildren<QWidget*>().size(), widgetsBefore) << "no widget per row";
  EXPECT_EQ(list.RowCount(), 10000);
  VxClickRow(list, 9999);
  EXPECT_EQ(list.SelectedRow(), 9999);
}
