// The help pane: the widgets of a topic's rows, their texts, sizes and pictures, and when it redraws.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <QBuffer>
#include <QImage>
#include <QLabel>
#include <QTextDocument>

#include "VxHelpPane.h"
#include "VxViewerHelpPort.h"
#include "VxHelpViewer.h"
#include "VxLog.h"
#include "VxMediaLibraryFile.h"
#include "VxMediaShelf.h"
#include "VxWidgetTestKit.h"

namespace fs = std::filesystem;

namespace {

// Copies exactly the bytes of the view and adds no terminating zero, so the stored resource is as
// long as the text.
VxBytes Bytes(std::string_view aText) { return VxBytes(aText.begin(), aText.end()); }

// Encodes a one-colour picture in memory. The buffer writes into data, and the format has to be
// named because a buffer has no file extension to choose it by.
VxBytes Png(int aWidth, int aHeight) {
  QImage image(aWidth, aHeight, QImage::Format_ARGB32);
  // A new QImage starts with undefined pixels, so it is filled before saving.
  image.fill(QColor(200, 120, 40));
  QByteArray data;
  QBuffer buffer(&data);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return VxBytes(data.begin(), data.end());
}

// A media set whose help library holds a help text of the test's own and the pictures "map.png" (40 x 30)
// and "wide.png" (360 x 120).
class HelpPaneTest : public ::testing::Test {
 protected:
  // Order matters: the library must be on disk before the shelf opens it, the viewer reads its
  // text through the open shelf, and the pane gets its help last. A failed ASSERT skips the test
  // body, but TearDown still removes the folder.
  void SetUp() override {
    std::random_device seed;
    mFolder = fs::temp_directory_path() / ("vxhelppane-" + std::to_string(seed()) + std::to_string(seed()));
    fs::create_directories(mFolder);
    for (const auto& entry : fs::directory_iterator(VX_MEDIA_SET)) {
      // The help library is not linked, because the test writes its own file under that name and
      // must not reach the built media set through a link.
      if (entry.path().filename() != "help_1.lib") fs::create_symlink(entry.path(), mFolder / entry.path().filename());
    }
    // The blank lines of "second" stand both before its first entry and between entries, to show
    // where a gap appears. The picture missing.png is deliberately absent from the library written
    // below.
    const std::string help =
        ":first\n"
        "TITLE Welcome\n"
        "TEXT  Plain <i>text</i> & [b]bold[/b]\n"
        "IMAGE map.png\n"
        ":second\n"
        "\n"
        "\n"
        "DEF   Tempo: beats per minute: ignored\n"
        "\n"
        "\n"
        "ACT   No colon here\n"
        "IMAGE tuvoran\n"
        "IMAGE missing.png\n"
        ":third\n"
        "IMAGE wide.png\n";
    std::string error;
    ASSERT_TRUE(WriteMediaLibrary(
        mFolder / "help_1.lib", "VXGL", 1, VxMediaLayout::Named,
        {{"help.txt", 0, Bytes(help)}, {"map.png", 0, Png(40, 30)}, {"wide.png", 0, Png(360, 120)}}, error))
        << error;
    auto shelf = std::make_shared<VxMediaShelf>();
    shelf->SetFolder(mFolder.string());
    ASSERT_EQ(shelf->OpenLibraries(), 0);
    mViewer = std::make_shared<VxHelpViewer>();
    ASSERT_EQ(mViewer->LoadHelpText(shelf), 0);
    mHelp = std::make_unique<VxViewerHelpPort>(mViewer, shelf);
    mPane.SetHelp(mHelp.get());
    mPane.resize(320, 800);
    mPane.show();
  }
  void TearDown() override {
    std::error_code ignored;
    // The error_code overload keeps a failed removal from throwing. Links are removed themselves;
    // the files they point to stay.
    fs::remove_all(mFolder, ignored);
  }

  std::vector<std::string> RowNames() const {
    std::vector<std::string> names;
    names.reserve(mPane.RowCount());
    for (int i = 0; i < mPane.RowCount(); ++i) names.push_back(mPane.Row(i)->objectName().toStdString());
    return names;
  }
  // The label holds rich text, so its markup is resolved through a document before comparing. The
  // row must contain a "helpText" label: findChild gives null for a picture row, and that result
  // is dereferenced.
  QString Shown(int aRow) const {
    QTextDocument document;
    document.setHtml(mPane.Row(aRow)->findChild<QLabel*>("helpText")->text());
    return document.toPlainText();
  }

  fs::path mFolder;
  std::shared_ptr<VxHelpViewer> mViewer;
  std::unique_ptr<VxViewerHelpPort> mHelp;
  // Declared last and so destroyed first, while the help port it was given as a plain pointer
  // still exists.
  VxHelpPane mPane;
};

}  // namespace

TEST_F(HelpPaneTest, ATopicsLinesBecomeRowsOfLabelsAndPictures) {
  ASSERT_TRUE(mPane.Show("first"));
  EXPECT_EQ(RowNames(), (std::vector<std::string>{"helpTextRow", "helpTextRow", "helpPictureRow"}));
  EXPECT_EQ(Shown(0), "Welcome");
  const QLabel* title = mPane.Row(0)->findChild<QLabel*>("helpText");
  EXPECT_EQ(title->font().pixelSize(), 20);
  EXPECT_EQ(title->palette().color(QPalette::WindowText), QColor::fromRgbF(1.0f, 0.3f, 0.3f, 1.0f));
  EXPECT_TRUE(title->wordWrap());
  EXPECT_EQ(Shown(1), "Plain <i>text</i> & bold") << "the help's own markup works, HTML does not";
  EXPECT_EQ(mPane.Row(2)->findChild<QLabel*>("helpPicture")->size(), QSize(40, 30)) << "a picture at its own size";

  // The same topic again changes nothing: same widgets.
  QWidget* first = mPane.Row(0);
  // Show answers false both for the topic already on display and for an unknown name. The widget
  // pointer compared below proves that neither call rebuilt the rows.
  EXPECT_FALSE(mPane.Show("first"));
  EXPECT_FALSE(mPane.Show("no-such-topic"));
  VxSettle();
  EXPECT_EQ(mPane.Row(0), first);
}

TEST_F(HelpPaneTest, GapsHeadRowsAndCharacterPictures) {
  ASSERT_TRUE(mPane.Show("second"));
  VxSettle();
  EXPECT_EQ(RowNames(), (std::vector<std::string>{"helpHeadRow", "helpTextRow", "helpGap", "helpHeadRow",
                                                  "helpPictureRow", "helpPictureRow"}))
      << "no gap before the first line; two blank lines give one gap; a head without a colon stands alone";
  EXPECT_EQ(Shown(0), "Tempo");
  // The text after the second colon, "ignored", is dropped.
  EXPECT_EQ(Shown(1), "beats per minute");
  EXPECT_EQ(mPane.Row(0)->findChild<QLabel*>("helpPicture")->size(), QSize(20, 20)) << "the icon";
  EXPECT_EQ(mPane.Row(2)->height(), 10);
  EXPECT_EQ(mPane.Row(4)->findChild<QLabel*>("helpPicture")->size(), QSize(128, 128));
  EXPECT_EQ(mPane.Row(4)->sizeHint().height(), 128 + 10);
  EXPECT_FALSE(mPane.Row(4)->findChild<QLabel*>("helpPicture")->pixmap().isNull());
  EXPECT_EQ(mPane.Row(5)->findChild<QLabel*>("helpPicture")->size(), QSize(180, 180)) << "a missing picture";

  // A picture wider than the panel is drawn smaller, in its proportions.
  ASSERT_TRUE(mPane.Show("third"));
  VxSettle();
  const QLabel* wide = mPane.Row(0)->findChild<QLabel*>("helpPicture");
  EXPECT_EQ(wide->size(), QSize(180, 60));
  // The device-independent size divides out the screen's pixel ratio: a pixmap of 360 x 120 pixels
  // at ratio 2 also counts as 180 x 60.
  EXPECT_EQ(wide->pixmap().deviceIndependentSize().toSize(), QSize(180, 60));

  // Another topic replaces every row.
  ASSERT_TRUE(mPane.Show("first"));
  VxSettle();
  EXPECT_EQ(mPane.RowCount(), 3);
}
