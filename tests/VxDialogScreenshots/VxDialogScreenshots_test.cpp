// Pictures of the dialogs, popups and lists for docs/images, each at the size the main screen gives it.
// Skipped unless VX_SCREENSHOT_DIR names the folder to write to.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <QFileSystemModel>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTreeView>
#include <QVBoxLayout>

#include "VxConstants.h"
#include "VxDropDownList.h"
#include "VxEditPopups.h"
#include "VxFeedLists.h"
#include "VxFileDialogs.h"
#include "VxHelpPane.h"
#include "VxInstrumentChooser.h"
#include "VxInstrumentTextList.h"
#include "VxPayloadTree.h"
#include "VxInstrumentRef.h"
#include "VxMediaShelf.h"
#include "VxMessageBoxes.h"
#include "VxPackTestUtil.h"
#include "VxPlainList.h"
#include "VxProjectSongsView.h"
#include "VxShareLists.h"
#include "VxSongListRows.h"
#include "VxSoundTestKit.h"
#include "VxSoundfontList.h"
#include "VxVoiceBanks.h"
#include "VxWidgetTestKit.h"

namespace fs = std::filesystem;

namespace {

// A popup as the main screen shows it: a frame with its title above the content.
std::unique_ptr<QWidget> Popup(const QString& aTitle, QWidget* aContent) {
  auto frame = std::make_unique<QFrame>();
  frame->setFrameShape(QFrame::StyledPanel);
  frame->setAutoFillBackground(true);
  auto* layout = new QVBoxLayout(frame.get());
  if (!aTitle.isEmpty()) {
    auto* title = new QLabel(aTitle, frame.get());
    QFont font = title->font();
    font.setBold(true);
    font.setPointSizeF(font.pointSizeF() * 1.2);
    title->setFont(font);
    layout->addWidget(title);
    auto* rule = new QFrame(frame.get());
    rule->setFrameShape(QFrame::HLine);
    layout->addWidget(rule);
  }
  aContent->setParent(frame.get());
  layout->addWidget(aContent, 1);
  return frame;
}

bool Shoot(const QString& aTitle, QWidget* aContent, QSize aSize, const char* aName) {
  std::unique_ptr<QWidget> popup = Popup(aTitle, aContent);
  return VxWriteScreenshot(*popup, aSize, QString::fromLatin1(aName));
}

class Screenshots : public ::testing::Test {
 protected:
  void SetUp() override {
    if (VxScreenshotFolder().isEmpty()) GTEST_SKIP() << "VX_SCREENSHOT_DIR is not set";
    mShelf = std::make_shared<VxMediaShelf>();
    mShelf->SetFolder(VX_MEDIA_SET);
    ASSERT_EQ(mShelf->OpenLibraries(), 0);
  }
  std::shared_ptr<VxMediaShelf> mShelf;
};

}  // namespace

TEST_F(Screenshots, Boxes) {
  EXPECT_TRUE(Shoot("", new VxMessageBoxPane("The Audio file was saved successfully", mShelf->GetCharacterPicture("ok"), {}),
                    QSize(780, 280), "box-message"));
  EXPECT_TRUE(Shoot("Please Confirm:",
                    new VxConfirmationPane("Project was not saved! Do you want to save?",
                                           mShelf->GetCharacterPicture("question"), "No", "Yes", {}, {}),
                    QSize(780, 280), "box-question"));
  EXPECT_TRUE(Shoot("", new VxWaitBoxPane("Composing Tuvora song..."), QSize(780, 180), "box-wait"));
}

TEST_F(Screenshots, VariationAndPropertyPopups) {
  const std::vector<std::pair<int, nlohmann::ordered_json>> variations = {
      {VX_VARIATION_OCTAVE_CHANGE, {{"Type", 1}, {"Octaves", -1}}},
      {VX_VARIATION_RANDOM_OFFSET, {{"Type", 2}, {"MaxDelta", 6}, {"Seed", 412993551227}}},
      {VX_VARIATION_DOUBLE_VOICE, {{"Type", 3}, {"Offset", 5}}},
      {VX_VARIATION_TRIPLE_VOICE, {{"Type", 4}, {"Offset1", 5}, {"Offset2", 7}}},
      {VX_VARIATION_VELOCITY_RAMP, {{"Type", 5}, {"StartVel", 20}, {"EndVel", 127}}}};
  for (const auto& [kind, parameters] : variations) {
    const VxVariationPopupKind& popup = *VxVariationPopupFor(kind);
    QString name = QString::fromLatin1(popup.mTitle).toLower().replace(' ', '-');
    EXPECT_TRUE(Shoot(popup.mTitle, new VxVariationPane(popup, VxVariationFieldTexts(popup, parameters), {}, {}),
                      QSize(VX_VARIATION_POPUP_SIZE, VX_VARIATION_POPUP_SIZE),
                      ("variation-" + name.toStdString()).c_str()));
  }
  EXPECT_TRUE(Shoot("Song Properties", new VxSongPropertiesPane("Nova Hollow", "Glass Harbour", "120", false, {}, {}, {}),
                    QSize(400, 330), "song-properties"));
  EXPECT_TRUE(Shoot("Project Settings", new VxProjectPropertiesPane("Nova Hollow", "Night Works", {}, {}),
                    QSize(300, 300), "project-settings"));
  EXPECT_TRUE(Shoot("New Project Settings", new VxProjectPropertiesPane("(No Author)", "(No Title)", {}, {}),
                    QSize(256, 240), "project-settings-new"));
  EXPECT_TRUE(Shoot("Insert Song Part", new VxSectionPickPane({"Bridge", "Chorus", "Chorus 2", "Intro", "Verse"}, {}, {}),
                    QSize(400, 400), "insert-song-part"));
}

TEST_F(Screenshots, FileDialogs) {
  std::random_device seed;
  const fs::path root = fs::temp_directory_path() / ("vxshots-" + std::to_string(seed()));
  const fs::path music = root / "home" / "ann" / "Music" / "Projects of the long autumn evenings";
  fs::create_directories(music / "Old takes");
  fs::create_directories(root / "media" / "ann" / "USB");
  for (const char* name : {"Glass Harbour.tuvora", "Night Works.tuvora", "sketch <draft>.tuvora", "cover.png",
                           "Glass Harbour.wav", "Glass Harbour.flac"}) {
    std::ofstream(music / name) << "x";
  }
  const std::vector<VxFilePlace> places{
      {"Home", (root / "home" / "ann").string()}, {"Root", "/"}, {"USB", (root / "media" / "ann" / "USB").string()}};
  const QSize size(VX_FILE_DIALOG_WIDTH, VX_FILE_DIALOG_HEIGHT);

  auto* open = new VxOpenFilePane(music.string(), {"*.tuvora"}, {}, {}, places);
  open->ChoosePaths({(music / "Night Works.tuvora").string()});
  std::unique_ptr<QWidget> openPopup = Popup("Load Project", open);
  VxWaitFor([&] { return open->FileModel()->rowCount(open->FileList()->rootIndex()) > 0; });
  EXPECT_TRUE(VxWriteScreenshot(*openPopup, size, "file-open"));

  auto* save = new VxSaveFilePane(music.string(), VxAudioFileTypes(), {"*.wav"}, {}, {}, places);
  std::unique_ptr<QWidget> savePopup = Popup("Save Song as Audio", save);
  VxWaitFor([&] { return save->FileModel()->rowCount(save->FileList()->rootIndex()) > 0; });
  save->OnTypePicked(VX_FILE_TYPE_MENU_ID, 6);
  save->findChild<QLineEdit*>("fileNameField")->setText("Glass Harbour");
  EXPECT_TRUE(VxWriteScreenshot(*savePopup, size, "file-save-audio"));
  save->OpenTypeMenu(save->TypeButton());
  VxSettle();
  EXPECT_TRUE(save->TypeMenu()->grab().save(VxScreenshotFolder() + "/file-save-type-menu.png"));
  save->TypeMenu()->hide();
  save->OpenFormatOptions();
  EXPECT_TRUE(VxWriteScreenshot(*savePopup, size, "file-save-format-options"));

  auto* unreadable = new VxOpenFilePane((root / "gone").string(), {"*.sf2"}, {}, {}, places);
  EXPECT_TRUE(Shoot("Add Soundfont File", unreadable, size, "file-open-missing-folder"));
  std::error_code ignored;
  fs::remove_all(root, ignored);
}

TEST_F(Screenshots, InstrumentChooser) {
  VxTempFolder folder;
  const std::string command = std::string(VX_TVINSTR) + " --sf2 '" + VX_TEST_TIMGM + "' --out '" + folder.Path() +
                              "' > /dev/null";
  ASSERT_EQ(std::system(command.c_str()), 0);
  auto library = std::make_shared<VxVoiceBanks>();
  library->SetFolder(folder.Path());
  ASSERT_EQ(library->LoadPacks(), 0);
  auto soundfonts = std::make_shared<VxSoundfontList>();
  soundfonts->LoadFiles({VX_TEST_TIMGM, "/home/ann/SoundFonts/removed.sf2"});

  // Open on the instrument of the largest folder.
  const VxJson every = library->ListMatchingInstruments(VxJson{{"path", VxJson::array({"*"})}});
  std::map<std::string, int> counts;
  for (const VxJson& entry : every) {
    const std::string name = entry["name"].get<std::string>();
    ++counts[name.substr(0, name.rfind('\\'))];
  }
  const auto largest = std::max_element(counts.begin(), counts.end(),
                                        [](const auto& aLeft, const auto& aRight) { return aLeft.second < aRight.second; });
  const VxJson inFolder = library->ListMatchingInstruments(VxJson{{"path", VxJson::array({largest->first + "\\+"})}});
  auto instrument = std::make_shared<VxInstrumentRef>();
  instrument->SetFromPackEntry(inFolder[inFolder.size() / 2]);
  VxInstrumentChooserSetup setup;
  setup.mTrackName = "Lead Melody";
  setup.mVolume = 100;
  setup.mModulation = 0;
  setup.mExpression = 127;
  setup.mInstrument = instrument;
  setup.mLibrary = library;
  setup.mSoundfonts = soundfonts;
  auto* chooser = new VxInstrumentChooser(setup);
  std::unique_ptr<QWidget> popup = Popup("Track Settings", chooser);
  EXPECT_TRUE(VxWriteScreenshot(*popup, QSize(768, 640), "track-settings"));
  chooser->Tree()->collapseAll();
  chooser->RowOf(*chooser->Sources().SoundfontGroup())->setExpanded(true);
  chooser->OnSourcePicked(VX_INSTRUMENT_TREE_NAME, chooser->Sources().Find(VX_TEST_TIMGM));
  chooser->Tree()->setCurrentItem(chooser->RowOf(*chooser->Sources().Find(VX_TEST_TIMGM)));
  chooser->List()->SelectRow(0);
  EXPECT_TRUE(VxWriteScreenshot(*popup, QSize(768, 640), "track-settings-soundfont"));
}

TEST_F(Screenshots, Lists) {
  auto* page = new QWidget;
  auto* layout = new QVBoxLayout(page);
  auto* packs = new VxLibraryPackList(page);
  packs->SetRows({{{"name", "Orchestra Strings"}, {"items", "48"}, {"version", "1"}, {"date", VxQ(VxPackDateText(7, 3, 24))}},
                  {{"name", "Electric Keys"}, {"items", "31"}, {"version", "2"}, {"date", VxQ(VxPackDateText(1, 11, 25))}}});
  auto* files = new VxSoundfontFileList(page);
  files->SetRows({{{"filename", "TimGM6mb.sf2"}, {"name", "TimGM6mb1.sf2"}, {"instruments", "129"}},
                  {{"filename", "removed.sf2"}, {"name", "!! File is missing !!"}, {"instruments", "0"}},
                  {{"filename", "<b>odd</b>.sf2"}, {"name", "(not set)"}, {"instruments", "2"}}});
  files->SelectRow(0);
  auto* presets = new VxSoundfontPresetList(page);
  presets->SetRows({{{"preset", VxQ(VxPresetNumberText(0, 0))}, {"name", "Acoustic Grand Piano"}},
                    {{"preset", VxQ(VxPresetNumberText(0, 24))}, {"name", "Nylon Guitar"}},
                    {{"preset", VxQ(VxPresetNumberText(128, 0))}, {"name", "Standard Drums"}}});
  for (QWidget* list : std::initializer_list<QWidget*>{packs, files, presets}) layout->addWidget(list);
  EXPECT_TRUE(VxWriteScreenshot(*page, QSize(640, 420), "lists-library"));
  delete page;

  const QImage avatar = mShelf->GetCharacterPicture("hello");
  VxCommentList comments;
  comments.SetRows({{{"avatar", avatar},
                     {"author_comment", QString::fromStdString(VxCommentMarkup("Ann", "Lovely bass line!"))},
                     {"comment_date", "2 days ago"}},
                    {{"avatar", avatar},
                     {"author_comment",
                      QString::fromStdString(VxCommentMarkup("<img src=file:///etc/passwd>", "[/color][b]shown as typed"))},
                     {"comment_date", "3 weeks ago"}},
                    {{"avatar", QImage()}, {"author_comment", VX_COMMENTS_LOAD}, {"comment_date", " "}}});
  comments.SelectRow(0);
  EXPECT_TRUE(VxWriteScreenshot(comments, QSize(600, 220), "lists-comments"));

  VxCatalogueSongList catalogue;
  catalogue.SetSongTitles({"Glass Harbour", "Night Works", "Paper Lanterns", "Low Tide"});
  catalogue.SelectRow(1);
  EXPECT_TRUE(VxWriteScreenshot(catalogue, QSize(320, 160), "lists-catalogue-songs"));

  VxProjectSongList songs;
  std::vector<VxRowRecord> rows;
  const char* titles[] = {"Glass Harbour", "Night Works", "Paper Lanterns"};
  const char* covers[] = {"studio", "disco", "microphone"};
  for (int i = 0; i < 3; ++i) {
    rows.push_back({{"cover", mShelf->GetCharacterPicture(covers[i]).scaled(60, 60)},
                    {"artist", "Nova Hollow"},
                    {"title", titles[i]},
                    {"genre", "Ambient"},
                    {"length", VxQ(VxSongLengthText(3 + i, 7 * i))},
                    {"bpm", QString::number(96 + 12 * i)}});
  }
  songs.SetRows(std::move(rows));
  songs.SelectRow(2);
  EXPECT_TRUE(VxWriteScreenshot(songs, QSize(700, 230), "lists-project-songs"));
}

TEST_F(Screenshots, HelpPane) {
  auto viewer = std::make_shared<VxHelpViewer>();
  ASSERT_EQ(viewer->LoadHelpText(mShelf), 0);
  QScrollArea area;
  area.setWidgetResizable(true);
  auto* pane = new VxHelpPane;
  pane->SetViewer(viewer);
  area.setWidget(pane);
  ASSERT_TRUE(pane->Show("home-welcome"));
  EXPECT_TRUE(VxWriteScreenshot(area, QSize(340, 720), "help-pane"));
}
