// Pictures of the dialogs, popups and lists for docs/images, each at the size the main screen gives it,
// written into the folder VX_PICTURE_DIR names (the build's target "pictures" names docs/images).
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
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTreeView>
#include <QVBoxLayout>

#include "VxConstants.h"
#include "VxDropDownList.h"
#include "VxEditPopups.h"
#include "VxAvatarMaker.h"
#include "VxCommunityHub.h"
#include "VxFeedLists.h"
#include "VxFeedPopups.h"
#include "VxFeedTestKit.h"
#include "VxFileDialogs.h"
#include "VxHelpPane.h"
#include "VxViewerHelpPort.h"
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
  // The caller gets the sole ownership of the frame, and the frame owns all that is put into it. A
  // plain pointer to the content may be used as long as the returned frame lives, and must not be
  // deleted by the caller.
  auto frame = std::make_unique<QFrame>();
  frame->setFrameShape(QFrame::StyledPanel);
  frame->setAutoFillBackground(true);
  auto* layout = new QVBoxLayout(frame.get());
  // An empty title leaves out the line below it as well, so the message and wait boxes are framed
  // without a heading.
  if (!aTitle.isEmpty()) {
    auto* title = new QLabel(aTitle, frame.get());
    QFont font = title->font();
    font.setBold(true);
    // Scales the label's own font, so the title follows the application's font: 10 points become
    // 12.
    font.setPointSizeF(font.pointSizeF() * 1.2);
    title->setFont(font);
    layout->addWidget(title);
    auto* rule = new QFrame(frame.get());
    rule->setFrameShape(QFrame::HLine);
    layout->addWidget(rule);
  }
  // From here on the frame deletes the content.
  aContent->setParent(frame.get());
  // The stretch of 1 gives the content the height that is left over; the title and the line have
  // no stretch.
  layout->addWidget(aContent, 1);
  return frame;
}

// For content that needs one picture. The popup is destroyed on return and takes aContent with it,
// so a pointer the caller kept is dangling afterwards. Tests that take several pictures of one
// pane, or have to wait for it, call Popup and VxWritePicture themselves.
bool Shoot(const QString& aTitle, QWidget* aContent, QSize aSize, const char* aName) {
  std::unique_ptr<QWidget> popup = Popup(aTitle, aContent);
  return VxWritePicture(*popup, aSize, QString::fromLatin1(aName));
}

// Gives each test its own media shelf with the libraries open. A failed ASSERT in SetUp keeps
// GoogleTest from running the test's body, so the tests use mShelf without checking it.
class Screenshots : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(VxPictureFolder().isEmpty()) << "VX_PICTURE_DIR names no folder to write the pictures to";
    mShelf = std::make_shared<VxMediaShelf>();
    mShelf->SetFolder(VX_MEDIA_SET);
    ASSERT_EQ(mShelf->OpenLibraries(), 0);
  }
  std::shared_ptr<VxMediaShelf> mShelf;
};

}  // namespace

// The callbacks are left empty, since the boxes are pictured and no button is pressed.
TEST_F(Screenshots, Boxes) {
  EXPECT_TRUE(
      Shoot("", new VxMessageBoxPane("The Audio file was saved successfully", mShelf->GetCharacterPicture("ok"), {}),
            QSize(780, 280), "box-message"));
  EXPECT_TRUE(Shoot("Please Confirm:",
                    new VxConfirmationPane("Project was not saved! Do you want to save?",
                                           mShelf->GetCharacterPicture("question"), "No", "Yes", {}, {}),
                    QSize(780, 280), "box-question"));
  EXPECT_TRUE(Shoot("", new VxWaitBoxPane("Composing Tuvora song..."), QSize(780, 180), "box-wait"));
}

TEST_F(Screenshots, VariationAndPropertyPopups) {
  // One entry for each popup to be pictured: the kind that selects the popup, and the parameters
  // its fields are filled from. The keys must be the ones that VxVariationFieldTexts looks up for
  // that kind.
  const std::vector<std::pair<int, nlohmann::ordered_json>> variations = {
      {VX_VARIATION_OCTAVE_CHANGE, {{"Type", 1}, {"Octaves", -1}}},
      {VX_VARIATION_RANDOM_OFFSET, {{"Type", 2}, {"MaxDelta", 6}, {"Seed", 412993551227}}},
      {VX_VARIATION_DOUBLE_VOICE, {{"Type", 3}, {"Offset", 5}}},
      {VX_VARIATION_TRIPLE_VOICE, {{"Type", 4}, {"Offset1", 5}, {"Offset2", 7}}},
      {VX_VARIATION_VELOCITY_RAMP, {{"Type", 5}, {"StartVel", 20}, {"EndVel", 127}}}};
  for (const auto& [kind, parameters] : variations) {
    // The result is dereferenced at once, so a kind added to the table above must be one that has
    // a popup.
    const VxVariationPopupKind& popup = *VxVariationPopupFor(kind);
    // The file's name comes from the title, in lower case and with hyphens for spaces: a title
    // "Two Words" would be written as "variation-two-words". Changing a title therefore changes
    // the name of its picture.
    QString name = QString::fromLatin1(popup.mTitle).toLower().replace(' ', '-');
    // The joined name is a temporary, but it lives until the whole statement ends, so the pointer
    // from c_str() is good for as long as Shoot runs.
    EXPECT_TRUE(Shoot(popup.mTitle, new VxVariationPane(popup, VxVariationFieldTexts(popup, parameters), {}, {}),
                      QSize(VX_VARIATION_POPUP_SIZE, VX_VARIATION_POPUP_SIZE),
                      ("variation-" + name.toStdString()).c_str()));
  }
  EXPECT_TRUE(Shoot("Song Properties",
                    new VxSongPropertiesPane("Nova Hollow", "Glass Harbour", "120", false, {}, {}, {}), QSize(400, 330),
                    "song-properties"));
  EXPECT_TRUE(Shoot("Project Settings", new VxProjectPropertiesPane("Nova Hollow", "Night Works", {}, {}),
                    QSize(300, 300), "project-settings"));
  // The same pane as above, with the texts of a project that has no author or title yet, in a
  // smaller popup.
  EXPECT_TRUE(Shoot("New Project Settings", new VxProjectPropertiesPane("(No Author)", "(No Title)", {}, {}),
                    QSize(256, 240), "project-settings-new"));
  EXPECT_TRUE(Shoot("Insert Song Part",
                    new VxSectionPickPane({"Bridge", "Chorus", "Chorus 2", "Intro", "Verse"}, {}, {}), QSize(400, 400),
                    "insert-song-part"));
}

// Works on a folder tree of its own under the system's temporary folder, so the lists show the
// same files on any machine. The tree has to be complete before the first pane opens it.
TEST_F(Screenshots, FileDialogs) {
  // A random number in the folder's name keeps two runs at the same time from writing into, or
  // removing, each other's files.
  std::random_device seed;
  const fs::path root = fs::temp_directory_path() / ("vxshots-" + std::to_string(seed()));
  // The long last folder name makes the dialogs show a path that takes much room.
  const fs::path music = root / "home" / "ann" / "Music" / "Projects of the long autumn evenings";
  fs::create_directories(music / "Old takes");
  fs::create_directories(root / "media" / "ann" / "USB");
  // Three names match the filter "*.tuvora" of the open dialog and three do not. One of the
  // matching names has angle brackets in it, which a widget that reads rich text could take for a
  // tag.
  for (const char* name : {"Glass Harbour.tuvora", "Night Works.tuvora", "sketch <draft>.tuvora", "cover.png",
                           "Glass Harbour.wav", "Glass Harbour.flac"}) {
    std::ofstream(music / name) << "x";
  }
  // The places are handed in, so the pictures do not show the home folder and drives of the
  // machine that runs the test.
  const std::vector<VxFilePlace> places{
      {"Home", (root / "home" / "ann").string()}, {"Root", "/"}, {"USB", (root / "media" / "ann" / "USB").string()}};
  const QSize size(VX_FILE_DIALOG_WIDTH, VX_FILE_DIALOG_HEIGHT);

  auto* open = new VxOpenFilePane(music.string(), {"*.tuvora"}, {}, {}, places);
  open->ChoosePaths({(music / "Night Works.tuvora").string()});
  std::unique_ptr<QWidget> openPopup = Popup("Load Project", open);
  // QFileSystemModel reads folders on a thread of its own and has no rows right after the pane is
  // made. Without the wait the picture could show an empty list.
  VxWaitFor([&] { return open->FileModel()->rowCount(open->FileList()->rootIndex()) > 0; });
  EXPECT_TRUE(VxWritePicture(*openPopup, size, "file-open"));

  auto* save = new VxSaveFilePane(music.string(), VxAudioFileTypes(), {"*.wav"}, {}, {}, places);
  std::unique_ptr<QWidget> savePopup = Popup("Save Song as Audio", save);
  VxWaitFor([&] { return save->FileModel()->rowCount(save->FileList()->rootIndex()) > 0; });
  // Picks the type through the pane's own handler, with the menu's id and an entry number, so no
  // menu has to be opened. The name is typed after that, and the picture shows both.
  save->OnTypePicked(VX_FILE_TYPE_MENU_ID, 6);
  save->findChild<QLineEdit*>("fileNameField")->setText("Glass Harbour");
  EXPECT_TRUE(VxWritePicture(*savePopup, size, "file-save-audio"));
  // The menu is grabbed by itself instead of with savePopup. It needs time to appear before the
  // grab, and is hidden again before the pane is used further.
  save->OpenTypeMenu(save->TypeButton());
  VxSettle();
  EXPECT_TRUE(save->TypeMenu()->grab().save(VxPictureFolder() + "/file-save-type-menu.png"));
  save->TypeMenu()->hide();
  // Comes last because it changes the pane: the options are pictured in the same popup, still with
  // the type and name chosen above.
  save->OpenFormatOptions();
  EXPECT_TRUE(VxWritePicture(*savePopup, size, "file-save-format-options"));

  // The folder "gone" is never created, so there are no rows to wait for and Shoot can take the
  // picture directly.
  auto* unreadable = new VxOpenFilePane((root / "gone").string(), {"*.sf2"}, {}, {}, places);
  EXPECT_TRUE(Shoot("Add Soundfont File", unreadable, size, "file-open-missing-folder"));
  // With an error code, remove_all reports a failure instead of throwing, so a file that cannot be
  // removed does not fail the test.
  std::error_code ignored;
  fs::remove_all(root, ignored);
}

TEST_F(Screenshots, InstrumentChooser) {
  VxTempFolder folder;
  // The quotes keep a path with spaces together as one argument of the shell command. Normal
  // output is dropped, while error messages still reach the test's log.
  const std::string command =
      std::string(VX_TVINSTR) + " --sf2 '" + VX_TEST_TIMGM + "' --out '" + folder.Path() + "' > /dev/null";
  // The tool has to succeed before the library reads the folder, as LoadPacks below finds there
  // what the tool wrote.
  ASSERT_EQ(std::system(command.c_str()), 0);
  auto library = std::make_shared<VxVoiceBanks>();
  library->SetFolder(folder.Path());
  ASSERT_EQ(library->LoadPacks(), 0);
  auto soundfonts = std::make_shared<VxSoundfontList>();
  // The second path stands for a soundfont that was added once and is no longer on the disk.
  soundfonts->LoadFiles({VX_TEST_TIMGM, "/home/ann/SoundFonts/removed.sf2"});

  // Open on the instrument of the largest folder.
  const VxJson every = library->ListMatchingInstruments(VxJson{{"path", VxJson::array({"*"})}});
  // Number of instruments by folder, where the folder is the full name without its last part.
  std::map<std::string, int> counts;
  for (const VxJson& entry : every) {
    const std::string name = entry["name"].get<std::string>();
    // A name "A\B\C" counts for the folder "A\B". A name without a backslash is counted whole,
    // because rfind then gives npos and substr takes everything.
    ++counts[name.substr(0, name.rfind('\\'))];
  }
  // For folders of equal size max_element keeps the first, and the map is sorted by name, so the
  // same packs lead to the same folder in every run.
  const auto largest = std::max_element(
      counts.begin(), counts.end(), [](const auto& aLeft, const auto& aRight) { return aLeft.second < aRight.second; });
  // Asks again with the chosen folder as the path, so that the instrument is taken from that
  // folder's entries.
  const VxJson inFolder = library->ListMatchingInstruments(VxJson{{"path", VxJson::array({largest->first + "\\+"})}});
  auto instrument = std::make_shared<VxInstrumentRef>();
  // The middle entry of the answer: index 4 of 9, or 4 of 8.
  instrument->SetFromPackEntry(inFolder[inFolder.size() / 2]);
  VxInstrumentChooserSetup setup;
  setup.mTrackName = "Lead Melody";
  setup.mVolume = 100;
  setup.mModulation = 0;
  setup.mExpression = 127;
  setup.mInstrument = instrument;
  setup.mLibrary = library;
  setup.mSoundfonts = soundfonts;
  // The popup made next owns the chooser and must outlive all the calls on it below. Both pictures
  // are taken of this one chooser, so the second starts from the state the first left.
  auto* chooser = new VxInstrumentChooser(setup);
  std::unique_ptr<QWidget> popup = Popup("Track Settings", chooser);
  EXPECT_TRUE(VxWritePicture(*popup, QSize(768, 640), "track-settings"));
  // Closes what was open in the tree for the first picture, so that the group opened next is the
  // part that shows.
  chooser->Tree()->collapseAll();
  chooser->RowOf(*chooser->Sources().SoundfontGroup())->setExpanded(true);
  // Calls the handler directly, as a pick in the tree would. The row is marked as current
  // separately, and the first preset is selected last, once the list belongs to the picked
  // soundfont.
  chooser->OnSourcePicked(VX_INSTRUMENT_TREE_NAME, chooser->Sources().Find(VX_TEST_TIMGM));
  chooser->Tree()->setCurrentItem(chooser->RowOf(*chooser->Sources().Find(VX_TEST_TIMGM)));
  chooser->List()->SelectRow(0);
  EXPECT_TRUE(VxWritePicture(*popup, QSize(768, 640), "track-settings-soundfont"));
}

TEST_F(Screenshots, Lists) {
  // Has no parent, so it is deleted by hand below; the three lists are its children and go with
  // it.
  auto* page = new QWidget;
  auto* layout = new QVBoxLayout(page);
  auto* packs = new VxLibraryPackList(page);
  packs->SetRows(
      {{{"name", "Orchestra Strings"}, {"items", "48"}, {"version", "1"}, {"date", VxQ(VxPackDateText(7, 3, 24))}},
       {{"name", "Electric Keys"}, {"items", "31"}, {"version", "2"}, {"date", VxQ(VxPackDateText(1, 11, 25))}}});
  auto* files = new VxSoundfontFileList(page);
  // The rows show a usual file, a missing one and a name with tags in it.
  files->SetRows({{{"filename", "TimGM6mb.sf2"}, {"name", "TimGM6mb1.sf2"}, {"instruments", "129"}},
                  {{"filename", "removed.sf2"}, {"name", "!! File is missing !!"}, {"instruments", "0"}},
                  {{"filename", "<b>odd</b>.sf2"}, {"name", "(not set)"}, {"instruments", "2"}}});
  files->SelectRow(0);
  auto* presets = new VxSoundfontPresetList(page);
  presets->SetRows({{{"preset", VxQ(VxPresetNumberText(0, 0))}, {"name", "Acoustic Grand Piano"}},
                    {{"preset", VxQ(VxPresetNumberText(0, 24))}, {"name", "Nylon Guitar"}},
                    {{"preset", VxQ(VxPresetNumberText(128, 0))}, {"name", "Standard Drums"}}});
  // The element type is spelled out because the three pointers have different types, from which a
  // plain braced list could not be deduced.
  for (QWidget* list : std::initializer_list<QWidget*>{packs, files, presets}) layout->addWidget(list);
  EXPECT_TRUE(VxWritePicture(*page, QSize(640, 420), "lists-library"));
  delete page;

  VxCatalogueSongList catalogue;
  catalogue.SetSongTitles({"Glass Harbour", "Night Works", "Paper Lanterns", "Low Tide"});
  catalogue.SelectRow(1);
  EXPECT_TRUE(VxWritePicture(catalogue, QSize(320, 160), "lists-catalogue-songs"));

  VxProjectSongList songs;
  std::vector<VxRowRecord> rows;
  const char* titles[] = {"Glass Harbour", "Night Works", "Paper Lanterns"};
  const char* covers[] = {"studio", "disco", "microphone"};
  rows.reserve(3);
  for (int i = 0; i < 3; ++i) {
    // The numbers grow with the row so that the rows differ: the tempo is 96, 108 and 120, and the
    // length is made from 3 and 0, 4 and 7, 5 and 14.
    rows.push_back({{"cover", mShelf->GetCharacterPicture(covers[i]).scaled(60, 60)},
                    {"artist", "Nova Hollow"},
                    {"title", titles[i]},
                    {"genre", "Ambient"},
                    {"length", VxQ(VxSongLengthText(3 + i, 7 * i))},
                    {"bpm", QString::number(96 + 12 * i)}});
  }
  songs.SetRows(std::move(rows));
  songs.SelectRow(2);
  EXPECT_TRUE(VxWritePicture(songs, QSize(700, 230), "lists-project-songs"));
}

// A community with a few members and songs, its covers composed by the hub and its avatars drawn by
// the avatar builder.
class CommunityScreenshots : public Screenshots {
 protected:
  void SetUp() override {
    Screenshots::SetUp();
    if (IsSkipped()) return;
    mHub.SetMediaShelf(mShelf);
    ASSERT_EQ(mAvatars.Prepare(mShelf), 0);
    // Built last, from a hub that already has its shelf and an avatar maker that is prepared.
    mPictures = std::make_unique<VxFeedPictures>(vxfeedtest::HubPictures(mHub, mAvatars, *mShelf));
  }
  struct Member {
    std::int64_t mId;
    std::string mName;
  };
  // The part of a server record that tells who did something, merged into songs, comments,
  // activity, notifications and artists alike. The avatar is made from the id times 7919 and the
  // name, so a member goes in with the same values wherever it appears: id 11 gives 87109.
  VxJson UserFields(const Member& aMember) const {
    return {{"user_id", aMember.mId},
            {"display_name", aMember.mName},
            {"avatar", mAvatars.MakeAvatarDescription(aMember.mId * 7919, aMember.mName)}};
  }
  // Makes a song record whose numbers all follow from aN, so the rows differ in a known way. For
  // aN = 3 the id is 3003, the likes 31, the score 687 and the rank 4, and it is the one song with
  // "listed" 0. For aN = 5 the rank is 0 instead of 6. aAge is taken off the fixed time kNow.
  VxJson Song(int aN, int aType, const Member& aBy, const char* aTitle, int aGenre, std::int64_t aAge) const {
    VxJson song = {{"type", aType},
                   {"id", 3000 + aN},
                   {"cover", vxfeedtest::CoverText(*mShelf, aN * 3 + 1)},
                   {"artist", aBy.mName},
                   {"title", aTitle},
                   {"genre", aGenre},
                   {"likes", 40 - aN * 3},
                   {"listed", aN == 3 ? 0 : 1},
                   {"score", 900 - aN * 71},
                   {"rank", aN == 5 ? 0 : aN + 1},
                   {"upload_time", vxfeedtest::kNow - aAge},
                   {"song_desc", std::string("My take on ") + aTitle}};
    // Adds the member's fields to the record; they share no key with those above, so nothing is
    // overwritten.
    song.update(UserFields(aBy));
    return song;
  }
  // The tests pick members by index, and the loops over six songs and six artists need all six.
  // The third name has tags in it, to show how the lists draw such a name.
  std::vector<Member> mMembers = {{11, "Nova Hollow"}, {12, "ann_k"}, {13, "<b>x</b>"},
                                  {14, "Marek"},       {15, "Lumen"}, {16, "Sol Garden"}};
  VxCommunityHub mHub;
  VxAvatarMaker mAvatars;
  // Declared after the hub and the avatar maker, so it is destroyed before them.
  std::unique_ptr<VxFeedPictures> mPictures;
};

// The records made at the start are used again further down: the remix, activity and notification
// lists take their songs from the same vector, so a change to one song shows in several pictures.
TEST_F(CommunityScreenshots, Lists) {
  using vxfeedtest::kDay;
  using vxfeedtest::kNow;
  const char* titles[] = {"Glass Harbour", "Night Works", "Paper Lanterns", "Low Tide", "Copper Rain", "Saltwater"};
  std::vector<VxJson> songs;
  songs.reserve(6);
  for (int i = 0; i < 6; ++i) {
    // Songs 2 and 5 are remixes, the others discoveries. The genres run 3, 14, 25 and so on up to
    // 58, and the ages from 5 to 30 hours in steps of 5.
    songs.push_back(Song(i, i % 3 == 2 ? VX_SONG_KIND_REMIX : VX_SONG_KIND_DISCOVERY, mMembers[i], titles[i],
                         3 + i * 11, (i + 1) * 5 * 3600));
  }
  // Has to come before the records are made in the next statement. The stray closing tag and the
  // italics then reach the song list, the chart, and the later lists that use this song.
  songs[2]["artist"] = "[/color]<i>Odd</i>";
  const VxServerRecordList songList = vxfeedtest::Records(songs);

  VxCommunitySongList discoveries;
  // The fixed kNow is passed instead of the clock's time, so the ages shown stay the same from run
  // to run.
  discoveries.ShowRecords(songList, *mPictures, kNow);
  discoveries.SelectRow(0);
  EXPECT_TRUE(VxWritePicture(discoveries, QSize(760, 340), "lists-community-songs"));

  VxChartList chart;
  chart.ShowRecords(songList, *mPictures, kNow);
  chart.SelectRow(1);
  EXPECT_TRUE(VxWritePicture(chart, QSize(820, 340), "lists-chart"));

  VxArtistSongList artistSongs;
  artistSongs.ShowRecords(vxfeedtest::Records({songs[0], songs[1]}), *mPictures, kNow);
  EXPECT_TRUE(VxWritePicture(artistSongs, QSize(560, 150), "lists-artist-songs"));
  artistSongs.ShowMessageRow(VxArtistSongMessageRow(VX_ARTIST_SONGS_NONE, *mPictures));
  EXPECT_TRUE(VxWritePicture(artistSongs, QSize(560, 80), "lists-artist-songs-none"));

  std::vector<VxJson> comments;
  const char* texts[] = {"Lovely bass line!", "[/color][b]shown as typed <img src=file:///etc/passwd>",
                         "The bridge at 1:20 is perfect."};
  for (int i = 0; i < 3; ++i) {
    // The comments are by members 1 to 3, so the name with tags is the author of the second one,
    // whose text has tags as well.
    VxJson comment = UserFields(mMembers[i + 1]);
    comment.update({{"comment", texts[i]}, {"comment_time", kNow - (i + 1) * 7 * 3600}});
    comments.push_back(comment);
  }
  VxCommentList commentList;
  commentList.ShowRecords(vxfeedtest::Records(comments), *mPictures, kNow);
  commentList.SelectRow(0);
  EXPECT_TRUE(VxWritePicture(commentList, QSize(600, 200), "lists-comments"));
  commentList.ShowMessageRow(VxCommentMessageRow(VX_COMMENTS_LOAD, *mPictures));
  EXPECT_TRUE(VxWritePicture(commentList, QSize(600, 80), "lists-comments-load"));

  VxRemixList remixes;
  // These are the two songs that were made as remixes above.
  remixes.ShowRecords(vxfeedtest::Records({songs[2], songs[5]}), *mPictures, kNow);
  EXPECT_TRUE(VxWritePicture(remixes, QSize(600, 140), "lists-song-remixes"));

  std::vector<VxJson> activity;
  for (int i = 0; i < 5; ++i) {
    const VxJson& song = songs[i];
    // Decides which set of keys is filled: "d" names and disc_ref_id for a discovery, "r" names
    // and remix_ref_id for a remix, with the other id null. Among the five entries just i = 2 is a
    // remix. Entries 1 and 3 also carry a comment id.
    const bool discovery = song["type"] == VX_SONG_KIND_DISCOVERY;
    VxJson entry = UserFields(mMembers[(i + 2) % 6]);
    entry.update({{"activity_time", kNow - (i + 1) * 2 * 3600},
                  {"comm_ref_id", i % 2 == 1 ? VxJson(400 + i) : VxJson(nullptr)},
                  {"disc_ref_id", discovery ? song["id"] : VxJson(nullptr)},
                  {"remix_ref_id", discovery ? VxJson(nullptr) : song["id"]},
                  {discovery ? "dcover" : "rcover", song["cover"]},
                  {discovery ? "dartist" : "rartist", song["artist"]},
                  {discovery ? "dtitle" : "rtitle", song["title"]}});
    activity.push_back(entry);
  }
  VxActivityList activityList;
  activityList.ShowRecords(vxfeedtest::Records(activity), *mPictures, kNow);
  EXPECT_TRUE(VxWritePicture(activityList, QSize(600, 320), "lists-activity"));

  std::vector<VxJson> notifications;
  const int kinds[] = {3, 1, 2, 4, 5};
  for (int i = 0; i < 5; ++i) {
    VxJson entry = UserFields(mMembers[i]);
    entry["action_user_id"] = entry["user_id"];
    // Unlike the activity entries, these carry the texts and covers of both a discovery and a
    // remix, so the ids alone tell them apart: entries 0 and 1 refer to the discovery, entry 2 to
    // the remix, and 3 and 4 to no song. Entry 0 has a comment id too.
    entry.update({{"notif_type", kinds[i]},
                  {"notif_time", kNow - (i + 1) * 9 * 3600},
                  {"dcomm_ref_id", i == 0 ? VxJson(88) : VxJson(nullptr)},
                  {"rcomm_ref_id", nullptr},
                  {"disc_ref_id", i < 2 ? songs[0]["id"] : VxJson(nullptr)},
                  {"dcover", songs[0]["cover"]},
                  {"dartist", songs[0]["artist"]},
                  {"dtitle", songs[0]["title"]},
                  {"remix_ref_id", i == 2 ? songs[2]["id"] : VxJson(nullptr)},
                  {"rcover", songs[2]["cover"]},
                  {"rartist", songs[2]["artist"]},
                  {"rtitle", songs[2]["title"]}});
    notifications.push_back(entry);
  }
  VxNotificationList notificationList;
  notificationList.ShowRecords(vxfeedtest::Records(notifications), *mPictures, kNow);
  EXPECT_TRUE(VxWritePicture(notificationList, QSize(600, 320), "lists-notifications"));

  std::vector<VxJson> artists;
  for (int i = 0; i < 6; ++i) {
    VxJson artist = UserFields(mMembers[i]);
    artist["id"] = artist["user_id"];
    // The last artist has rank 0 and the others 1 to 5. The followers come from a whole-number
    // division, 120, 60, 40, 30, 24 and 20, and the scores fall from 5200 to 1200.
    artist.update({{"rank", i == 5 ? 0 : i + 1},
                   {"register_time", kNow - (i + 1) * 40 * kDay},
                   {"followers", 120 / (i + 1)},
                   {"score", 5200 - i * 800},
                   {"discoveries", 3},
                   {"remixes", i % 2}});
    artists.push_back(artist);
  }
  VxArtistList artistList;
  artistList.ShowRecords(vxfeedtest::Records(artists), *mPictures, kNow);
  artistList.SelectRow(0);
  EXPECT_TRUE(VxWritePicture(artistList, QSize(700, 400), "lists-artists"));
}

TEST_F(CommunityScreenshots, Popups) {
  const VxJson description = mShelf->CoverFromText(vxfeedtest::CoverText(*mShelf, 4), "Nova Hollow", "Glass Harbour");
  const VxCoverResult cover = mShelf->ComposeCover(description);
  // The cover is dereferenced in the next statement, so the test must stop here if none was
  // composed.
  ASSERT_TRUE(cover.first);
  const VxPopupSong song{*cover.first, "Nova Hollow", "Glass Harbour", VX_GENRE_ARABIC};
  const QSize songPopup(VX_SONG_POPUP_WIDTH, VX_SONG_POPUP_HEIGHT);
  EXPECT_TRUE(Shoot(VX_SHARE_POPUP_TITLE, new VxSharePane(song, VX_SONG_KIND_DISCOVERY, false, {}, {}), songPopup,
                    "popup-share"));
  // The counterpart to the share popup: a song with an empty picture and tags in the artist's
  // name.
  auto* comment =
      new VxCommentPane(VxPopupSong{QImage(), "<b>x</b>", "Low Tide", 14}, VX_LIST_CHARTS, VX_SONG_KIND_REMIX, {}, {});
  // The field is found by its object name, and findChild gives null for a name that does not
  // exist, so this text must match the one set in the pane.
  comment->findChild<QPlainTextEdit*>("commentField")->setPlainText("The bridge at 1:20 is perfect.");
  EXPECT_TRUE(Shoot(VX_COMMENT_POPUP_TITLE, comment, songPopup, "popup-comment"));
  auto* genres = new VxGenreFilterPane(VX_LIST_DISCOVERIES, {}, {});
  genres->List()->SelectRow(0);
  EXPECT_TRUE(Shoot(VX_GENRE_FILTER_POPUP_TITLE, genres,
                    QSize(VX_GENRE_FILTER_POPUP_WIDTH, VX_GENRE_FILTER_POPUP_HEIGHT), "popup-genre-filter"));
}

TEST_F(Screenshots, HelpPane) {
  auto viewer = std::make_shared<VxHelpViewer>();
  ASSERT_EQ(viewer->LoadHelpText(mShelf), 0);
  QScrollArea area;
  // Lets the area set the pane's width, so the help text is laid out for the 340 pixels of the
  // picture.
  area.setWidgetResizable(true);
  VxViewerHelpPort help(viewer, mShelf);
  auto* pane = new VxHelpPane;
  // The pane takes its texts from this port, so it has to be set before Show is called.
  pane->SetHelp(&help);
  area.setWidget(pane);
  // Show reports whether the page was shown; on failure the test ends without writing a picture.
  ASSERT_TRUE(pane->Show("home-welcome"));
  EXPECT_TRUE(VxWritePicture(area, QSize(340, 720), "help-pane"));
}
