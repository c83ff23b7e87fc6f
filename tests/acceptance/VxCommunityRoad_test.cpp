// The community pages end to end, offscreen: the program's window with its own layout over a real
// engine, against a reference server on a free loopback port that the seeding tool filled with a small
// community. Everything is done with clicks on the widgets; what the lists show is compared with what
// the server answers to the same requests.
//
// Browsing: every filter of the discoveries, remixes and charts, a genre, the artists with following
// and unfollowing, and an activity entry opened in its list, as the seeded account.
// Two members: A composes and shares a song; B finds it among the latest discoveries, plays it (the
// song B gets is the one A shared, to the byte of its saved text), likes it, comments on it, changes it
// and shares the remix; A then sees the like, the comment and the remix on the song's page, in the
// notifications and in the song's remixes list.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include "VxAccountPage.h"
#include "VxAccountPanes.h"
#include "VxAccountWidgetKit.h"
#include "VxAppShell.h"
#include "VxArrangeGridModel.h"
#include "VxCommunityHub.h"
#include "VxComposerTestKit.h"
#include "VxEngineTestKit.h"
#include "VxFeedLists.h"
#include "VxFeedPopups.h"
#include "VxFeedRows.h"
#include "VxLayoutLoader.h"
#include "VxMarkup.h"
#include "VxPackedLayout.h"
#include "VxRefDatabaseCopy.h"
#include "VxRefServerKit.h"
#include "VxScreenStack.h"
#include "VxSecretStore.h"
#include "VxToolbox.h"
#include "VxTune.h"

namespace fs = std::filesystem;

namespace {

using namespace std::chrono_literals;

constexpr const char* kSeededName = "stage_user";
constexpr const char* kSeededPassword = "seeded road 4";

std::string ProgramLayout() {
  const VxLayoutText layout = ReadPlainLayout(std::string(VX_BINARY_DIR) + "/bin/tuvora_music.ui");
  EXPECT_EQ(layout.mCode, 0) << layout.mProblem;
  return layout.mText;
}

QString QtText(std::string_view aText) { return QString::fromUtf8(aText.data(), static_cast<qsizetype>(aText.size())); }

// One start of the program on a data folder, logged in as one member.
class Program {
 public:
  Program(const std::string& aDataFolder, const VxServerLinkConfig& aServerConfig)
      : mEngine(std::make_shared<VxEngine>(VxQuietEngineSettings(aServerConfig))) {
    fs::create_directories(fs::path(aDataFolder) / "0.9.1");
    mEngine->GetUserStore()->SetSecretStore(std::make_shared<VxMemorySecretStore>());
    VxAppShellOptions options;
    options.mProgramFolder = aDataFolder + "/0.9.1";
    options.mPorts.emplace(VxScreenPortsOf(mEngine));
    options.mLibraryCheck = [](const std::string&) { return VxLibraryCheck{0, {}}; };
    options.mLayoutText = ProgramLayout();
    mApp = std::make_unique<VxAppShell>(options);
    mApp->SetDataFolder(aDataFolder);
  }
  ~Program() {
    mApp->ShutDown();
    mApp->StopBackgroundWork(30s);
  }

  void Start() {
    ASSERT_TRUE(mApp->BuildWindow()) << mApp->BuildFailure();
    mApp->Screens()->resize(1280, 800);
    mApp->Screens()->show();
    mApp->Start();
    ASSERT_TRUE(TickUntil([this] { return Screen().Startup().Phase() == VX_STARTUP_RUNNING; }));
    Settle();
  }

  void LogIn(const std::string& aName, const std::string& aPassword) {
    mEngine->GetUserStore()->SetPleaseNoteShownAtLogIn(false);
    mEngine->GetUserStore()->SetWelcomeShownAtLogIn(false);
    Screen().Account().OpenLogInDialog();
    ASSERT_NE(Find<QLineEdit>(Top(), VX_LOG_IN_NAME_INPUT), nullptr);
    Type(Top(), VX_LOG_IN_NAME_INPUT, QString::fromStdString(aName));
    Type(Top(), VX_LOG_IN_PASSWORD_INPUT, QString::fromStdString(aPassword));
    Click(Top(), VX_LOG_IN_OK_BUTTON);
    ASSERT_TRUE(TickUntil([&] { return mEngine->GetUserStore()->GetAccountName() == aName; }, 30s));
    ASSERT_TRUE(TickUntil([this] { return IsIdle(); }));
    Settle();
  }

  VxMainScreen& Screen() { return *mApp->MainScreen(); }
  VxScreenCore& Core() { return Screen().Core(); }
  VxEngine& Engine() { return *mEngine; }
  VxCommunityHub& Hub() { return *mEngine->GetCommunityHub(); }
  QWidget* Top() { return Screen().TopPopupContent(); }
  QString BoxText() { return Top() ? LabelText(Top(), "boxMessage") : QString(); }
  template <typename W = QWidget>
  W* Widget(std::string_view aName) {
    return mApp->Screens()->findChild<W*>(QtText(aName));
  }
  void Press(std::string_view aButton) {
    auto* button = Widget<QAbstractButton>(aButton);
    ASSERT_NE(button, nullptr) << aButton;
    ASSERT_TRUE(button->isEnabled()) << aButton;
    QTest::mouseClick(button, Qt::LeftButton);
  }
  // A click on the tab of a page in one of the tab panels.
  void ShowTab(std::string_view aPanel, std::string_view aPage) {
    auto* pages = Widget<QTabWidget>(aPanel);
    ASSERT_NE(pages, nullptr) << aPanel;
    const int index = pages->indexOf(Widget(aPage));
    ASSERT_GE(index, 0) << aPage;
    QTest::mouseClick(pages->tabBar(), Qt::LeftButton, {}, pages->tabBar()->tabRect(index).center());
  }
  VxFeedList* List(std::string_view aName) { return Widget<VxFeedList>(aName); }
  // A click on a row of a community list (twice for a double click).
  void ClickRow(std::string_view aList, int aRow, int aClicks = 1) {
    VxFeedList* list = List(aList);
    ASSERT_NE(list, nullptr) << aList;
    ASSERT_LT(aRow, list->RowCount()) << aList;
    list->scrollTo(list->RowModel()->index(aRow));
    for (int click = 0; click < aClicks; ++click) {
      QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->RowRect(aRow).center());
    }
  }
  // The values of one key in every row of a community list.
  std::vector<std::string> RowTexts(std::string_view aList, const char* aKey) {
    std::vector<std::string> texts;
    VxFeedList* list = List(aList);
    if (!list) return texts;
    for (const VxRowRecord& row : list->Rows())
      texts.push_back(row.Value(QString::fromLatin1(aKey)).toString().toStdString());
    return texts;
  }
  std::string Label(std::string_view aName) {
    auto* label = Widget<QLabel>(aName);
    return label ? label->text().toStdString() : std::string();
  }
  std::string Caption(std::string_view aName) {
    auto* button = Widget<QAbstractButton>(aName);
    return button ? button->text().toStdString() : std::string();
  }

  bool IsIdle() { return Core().Tasks().IsIdle(); }
  bool TickUntil(const std::function<bool()>& aDone, std::chrono::seconds aLimit = 60s) {
    const auto deadline = std::chrono::steady_clock::now() + aLimit;
    while (!aDone() && std::chrono::steady_clock::now() < deadline) {
      mApp->RunTick();
      QTest::qWait(5);
    }
    return aDone();
  }
  // Lets the background work end; true when no popup is left open (a wait box left behind fails).
  bool Quiet() {
    return TickUntil([this] { return IsIdle(); }) && !Core().IsPopupOpen();
  }
  // Lets the background work end and closes what it left open (greetings, messages).
  void Settle() {
    TickUntil([this] { return IsIdle(); });
    for (int i = 0; i < 20 && Core().IsPopupOpen(); ++i) {
      if (Top() && Top()->findChild<QPushButton*>("boxOkButton")) {
        Click(Top(), "boxOkButton");
      } else {
        Core().CloseTopPopup();
      }
      TickUntil([this] { return IsIdle(); }, 10s);
    }
  }
  // Presses the OK button of the message box on top, which must say aText.
  void ConfirmBox(const std::string& aText) {
    ASSERT_TRUE(TickUntil([this] { return IsIdle(); }));
    ASSERT_TRUE(Core().IsPopupOpen()) << "no box saying " << aText;
    EXPECT_EQ(BoxText().toStdString(), aText);
    Click(Top(), "boxOkButton");
    ASSERT_TRUE(Quiet()) << BoxText().toStdString();
  }

  std::shared_ptr<VxEngine> mEngine;
  std::unique_ptr<VxAppShell> mApp;
};

// A whole number of a server record (0 when it is missing or of another type).
std::int64_t IntIn(const VxJson& aRecord, const char* aKey) {
  return aRecord.is_object() && aRecord.contains(aKey) && aRecord[aKey].is_number_integer()
             ? aRecord[aKey].get<std::int64_t>()
             : 0;
}

// The title texts the song rows show for the records of a server answer, in the answer's order.
std::vector<std::string> TitlesOf(const VxJson& aRecords) {
  std::vector<std::string> titles;
  for (const VxJson& song : aRecords) {
    titles.push_back(VxSongTitleMarkup(song.value("artist", std::string()), song.value("title", std::string())));
  }
  return titles;
}

// The server's answer to a song list request: its records.
VxJson ServerSongs(Program& aProgram, const VxJson& aKey) {
  const VxJson answer = aProgram.Engine().FetchCommunityList(aKey);
  EXPECT_EQ(VxServerLink::ResultCode(answer), 0) << answer.dump();
  return answer.value("result", VxJson::array());
}

VxJson ListKey(int aKind, std::int64_t aFilter, std::int64_t aGenre, std::int64_t aUserId) {
  return VxJson{{"listType", aKind}, {"filterType", aFilter}, {"genre", aGenre},
                {"songType", 0},     {"songUploadID", 0},     {"userID", aUserId}};
}

// The chart as the server ranks it: the discovery and remix charts of the filter, by score (the
// discoveries first among equal scores).
std::vector<std::string> ServerChartTitles(Program& aProgram, std::int64_t aFilter, std::int64_t aGenre) {
  std::int64_t discoveries = aFilter;
  std::int64_t remixes = aFilter;
  if (aFilter == VX_FILTER_CHART_GLOBAL) {
    discoveries = VX_FILTER_CHART_DISCOVERIES;
    remixes = VX_FILTER_CHART_REMIXES;
  } else if (aFilter == VX_FILTER_CHART_OWN) {
    discoveries = VX_FILTER_CHART_OWN_DISCOVERIES;
    remixes = VX_FILTER_CHART_OWN_REMIXES;
  }
  std::vector<VxJson> songs;
  for (const VxJson& song : ServerSongs(aProgram, ListKey(VX_LIST_DISCOVERIES, discoveries, aGenre, 0)))
    songs.push_back(song);
  for (const VxJson& song : ServerSongs(aProgram, ListKey(VX_LIST_REMIXES, remixes, aGenre, 0))) songs.push_back(song);
  std::stable_sort(songs.begin(), songs.end(), [](const VxJson& aLeft, const VxJson& aRight) {
    return IntIn(aLeft, "score") > IntIn(aRight, "score");
  });
  return TitlesOf(VxJson(songs));
}

class CommunityRoad : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    VxQuietLog();
    sSeeded = new VxRefScratch("vxcommunityroad");
    const std::string data = sSeeded->Path() + "/server";
    setenv("TUVORA_SEED_PASSWORD", kSeededPassword, 1);
    const std::string command = std::string(VX_TUVORA_SEED) + " --data '" + data + "' --library '" +
                                VxEngineLibraryFolder() + "' --members 24 --discoveries 12 --remixes 8 --account " +
                                kSeededName + " > '" + sSeeded->Path() + "/seed.log' 2>&1";
    const int status = std::system(command.c_str());
    unsetenv("TUVORA_SEED_PASSWORD");
    ASSERT_EQ(status, 0) << "the seeding tool failed";
    // On PostgreSQL the server runs on a copy of the seeded file, as an operator moves one there.
    const std::string database = VxRefTestDatabase(data);
    if (!database.empty()) {
      std::string error;
      ASSERT_GE(VxRefCopyToPostgres(data + "/" + VX_REF_DATABASE_FILE, database, error), 0) << error;
    }
    sServer = new VxRefTestServer([&](VxRefServerConfig& aConfig) {
      aConfig.mDataFolder = data;
      aConfig.mDatabase = database;
      aConfig.mLibraryFolder = VxEngineLibraryFolder();
    });
  }
  static void TearDownTestSuite() {
    delete sServer;
    sServer = nullptr;
    delete sSeeded;
    sSeeded = nullptr;
  }

  static VxRefScratch* sSeeded;
  static VxRefTestServer* sServer;
};

VxRefScratch* CommunityRoad::sSeeded = nullptr;
VxRefTestServer* CommunityRoad::sServer = nullptr;

}  // namespace

TEST_F(CommunityRoad, BrowseEveryListFollowAnArtistAndOpenAnActivityEntry) {
  ASSERT_NE(sServer, nullptr);
  VxEngineDataFolder folder;
  Program program(folder.Path(), sServer->ClientConfig());
  program.Start();
  program.LogIn(kSeededName, kSeededPassword);
  if (HasFatalFailure()) return;
  const std::int64_t me = program.Engine().GetUserId();
  program.ShowTab(VX_WIDGET_MAIN_PAGES, VX_WIDGET_COMMUNITY_PAGE);
  ASSERT_TRUE(program.Quiet()) << program.BoxText().toStdString();

  // Every filter of the discoveries and the remixes: the rows are the server's list, in its order.
  struct Filter {
    std::string_view mButton;
    int mKind;
    std::int64_t mFilter;
    std::string mTitle;
  };
  const Filter filters[] = {
      {VX_WIDGET_LATEST_DISCOVERIES_BUTTON, VX_LIST_DISCOVERIES, VX_FILTER_LATEST, "Latest Discoveries"},
      {VX_WIDGET_MOST_LIKED_DISCOVERIES_BUTTON, VX_LIST_DISCOVERIES, VX_FILTER_MOST_LIKED, "Most-Liked Discoveries"},
      {VX_WIDGET_OWN_DISCOVERIES_BUTTON, VX_LIST_DISCOVERIES, VX_FILTER_USER_SONGS, "Your Discoveries"},
      {VX_WIDGET_SUGGESTED_DISCOVERIES_BUTTON, VX_LIST_DISCOVERIES, VX_FILTER_SUGGESTED, "Suggested Discoveries"},
      {VX_WIDGET_LATEST_REMIXES_BUTTON, VX_LIST_REMIXES, VX_FILTER_LATEST, "Latest Remixes"},
      {VX_WIDGET_MOST_LIKED_REMIXES_BUTTON, VX_LIST_REMIXES, VX_FILTER_MOST_LIKED, "Most-Liked Remixes"},
      {VX_WIDGET_OWN_REMIXES_BUTTON, VX_LIST_REMIXES, VX_FILTER_USER_SONGS, "Your Remixes"},
      {VX_WIDGET_SUGGESTED_REMIXES_BUTTON, VX_LIST_REMIXES, VX_FILTER_SUGGESTED, "Suggested Remixes"},
  };
  std::optional<std::int64_t> someGenre;
  for (const Filter& filter : filters) {
    SCOPED_TRACE(filter.mTitle);
    const bool discoveries = filter.mKind == VX_LIST_DISCOVERIES;
    program.ShowTab(VX_WIDGET_COMMUNITY_LISTS, discoveries ? VX_WIDGET_DISCOVERIES_TAB : VX_WIDGET_REMIXES_TAB);
    program.Press(filter.mButton);
    ASSERT_TRUE(program.Quiet()) << program.BoxText().toStdString();
    const std::string_view list = discoveries ? VX_WIDGET_DISCOVERIES_LIST : VX_WIDGET_REMIXES_LIST;
    const std::int64_t user = filter.mFilter == VX_FILTER_USER_SONGS ? me : 0;
    const VxJson songs = ServerSongs(program, ListKey(filter.mKind, filter.mFilter, VX_GENRE_ALL, user));
    // The seeded account shared discoveries and made a remix: no list compares empty with empty.
    EXPECT_FALSE(songs.empty());
    EXPECT_EQ(program.RowTexts(list, "song_title"), TitlesOf(songs));
    EXPECT_EQ(program.Label(discoveries ? VX_WIDGET_DISCOVERIES_TITLE : VX_WIDGET_REMIXES_TITLE), filter.mTitle);
    if (filter.mFilter == VX_FILTER_LATEST && discoveries) {
      ASSERT_FALSE(songs.empty());
      someGenre = IntIn(songs[0], "genre");
      // The first row is selected and fills the song page beside the list.
      EXPECT_EQ(program.Label(VX_WIDGET_DISCOVERY_TITLE), songs[0].value("title", std::string()));
      EXPECT_EQ(program.Label(VX_WIDGET_DISCOVERY_ARTIST), songs[0].value("artist", std::string()));
    }
  }
  ASSERT_TRUE(someGenre);

  // A genre for the discoveries through the genre filter: a click on its row, then OK.
  program.ShowTab(VX_WIDGET_COMMUNITY_LISTS, VX_WIDGET_DISCOVERIES_TAB);
  program.Press(VX_WIDGET_LATEST_DISCOVERIES_BUTTON);
  ASSERT_TRUE(program.Quiet());
  program.Press(VX_WIDGET_DISCOVERIES_GENRE_BUTTON);
  auto* genres = program.Top() ? program.Top()->findChild<VxGenreFilterList*>("genreList") : nullptr;
  ASSERT_NE(genres, nullptr);
  int genreRow = -1;
  for (int row = 0; row < genres->RowCount(); ++row) {
    if (genres->Rows()[row].Value("id").toLongLong() == *someGenre) genreRow = row;
  }
  ASSERT_GE(genreRow, 0);
  genres->scrollTo(genres->RowModel()->index(genreRow));
  QTest::mouseClick(genres->viewport(), Qt::LeftButton, {}, genres->RowRect(genreRow).center());
  Click(program.Top(), "okButton");
  ASSERT_TRUE(program.Quiet()) << program.BoxText().toStdString();
  const VxJson ofGenre = ServerSongs(program, ListKey(VX_LIST_DISCOVERIES, VX_FILTER_LATEST, *someGenre, 0));
  ASSERT_FALSE(ofGenre.empty());
  EXPECT_EQ(program.RowTexts(VX_WIDGET_DISCOVERIES_LIST, "song_title"), TitlesOf(ofGenre));
  EXPECT_EQ(program.Label(VX_WIDGET_DISCOVERIES_GENRE_LABEL), "Genre: " + VxGenreText(*someGenre));

  // The charts, each filter, then the global chart of the genre.
  program.ShowTab(VX_WIDGET_COMMUNITY_LISTS, VX_WIDGET_CHARTS_TAB);
  ASSERT_TRUE(program.Quiet()) << program.BoxText().toStdString();
  const std::pair<std::string_view, std::int64_t> charts[] = {
      {VX_WIDGET_DISCOVERY_CHART_BUTTON, VX_FILTER_CHART_DISCOVERIES},
      {VX_WIDGET_REMIX_CHART_BUTTON, VX_FILTER_CHART_REMIXES},
      {VX_WIDGET_OWN_CHART_BUTTON, VX_FILTER_CHART_OWN},
      {VX_WIDGET_GLOBAL_CHART_BUTTON, VX_FILTER_CHART_GLOBAL}};
  for (const auto& [button, chart] : charts) {
    SCOPED_TRACE(chart);
    program.Press(button);
    ASSERT_TRUE(program.Quiet()) << program.BoxText().toStdString();
    if (chart == VX_FILTER_CHART_DISCOVERIES) {
      EXPECT_EQ(program.RowTexts(VX_WIDGET_CHARTS_LIST, "song_title"),
                TitlesOf(ServerSongs(program, ListKey(VX_LIST_DISCOVERIES, chart, VX_GENRE_ALL, 0))));
    } else if (chart == VX_FILTER_CHART_REMIXES) {
      EXPECT_EQ(program.RowTexts(VX_WIDGET_CHARTS_LIST, "song_title"),
                TitlesOf(ServerSongs(program, ListKey(VX_LIST_REMIXES, chart, VX_GENRE_ALL, 0))));
    } else {
      EXPECT_EQ(program.RowTexts(VX_WIDGET_CHARTS_LIST, "song_title"), ServerChartTitles(program, chart, VX_GENRE_ALL));
    }
  }
  program.Press(VX_WIDGET_CHARTS_GENRE_BUTTON);
  genres = program.Top() ? program.Top()->findChild<VxGenreFilterList*>("genreList") : nullptr;
  ASSERT_NE(genres, nullptr);
  genres->scrollTo(genres->RowModel()->index(genreRow));
  QTest::mouseClick(genres->viewport(), Qt::LeftButton, {}, genres->RowRect(genreRow).center());
  Click(program.Top(), "okButton");
  ASSERT_TRUE(program.Quiet()) << program.BoxText().toStdString();
  EXPECT_EQ(program.RowTexts(VX_WIDGET_CHARTS_LIST, "song_title"),
            ServerChartTitles(program, VX_FILTER_CHART_GLOBAL, *someGenre));

  // The artists (top artists first), one opened, followed and unfollowed.
  program.ShowTab(VX_WIDGET_COMMUNITY_LISTS, VX_WIDGET_ARTISTS_TAB);
  ASSERT_TRUE(program.Quiet()) << program.BoxText().toStdString();
  const VxJson top = program.Engine().FetchArtists(VX_ARTISTS_VIEW_TOP, 0);
  ASSERT_EQ(VxServerLink::ResultCode(top), 0);
  std::vector<std::string> names;
  for (const VxJson& artist : top["result"])
    names.push_back(VxEscapeMarkup(artist.value("display_name", std::string())));
  EXPECT_EQ(program.RowTexts(VX_WIDGET_ARTISTS_LIST, "artist"), names);
  int row = 0;
  while (row < static_cast<int>(top["result"].size()) && IntIn(top["result"][row], "id") == me) ++row;
  ASSERT_LT(row, static_cast<int>(top["result"].size()));
  const VxJson artist = top["result"][row];
  const std::int64_t followers = IntIn(artist, "followers");
  program.ClickRow(VX_WIDGET_ARTISTS_LIST, row);
  ASSERT_TRUE(program.Quiet()) << program.BoxText().toStdString();
  EXPECT_EQ(program.Label(VX_WIDGET_ARTIST_NAME), artist.value("display_name", std::string()));
  auto followersNow = [&] {
    const VxJson one = program.Engine().FetchArtists(VX_ARTISTS_VIEW_ONE_ARTIST, IntIn(artist, "id"));
    return one.value("result", VxJson::array()).empty() ? -1 : IntIn(one["result"][0], "followers");
  };
  const auto followersText = [](std::int64_t aCount) {
    return std::to_string(aCount) + (aCount == 1 ? " Follower" : " Followers");
  };
  program.Press(VX_WIDGET_FOLLOW_ARTIST_BUTTON);
  program.ConfirmBox("You are now following " + artist.value("display_name", std::string()) + "!");
  EXPECT_EQ(followersNow(), followers + 1);
  EXPECT_EQ(program.Label(VX_WIDGET_ARTIST_FOLLOWERS), followersText(followers + 1));
  program.Press(VX_WIDGET_FOLLOW_ARTIST_BUTTON);
  program.ConfirmBox("Stop following this artist?");
  EXPECT_EQ(followersNow(), followers);
  EXPECT_EQ(program.Label(VX_WIDGET_ARTIST_FOLLOWERS), followersText(followers));

  // The activity: the server's entries; a double click opens the entry's song in its own list.
  program.ShowTab(VX_WIDGET_COMMUNITY_LISTS, VX_WIDGET_ACTIVITY_TAB);
  ASSERT_TRUE(program.Quiet()) << program.BoxText().toStdString();
  const VxJson activity = program.Engine().FetchActivity(0).value("result", VxJson::array());
  ASSERT_FALSE(activity.empty());
  ASSERT_EQ(program.List(VX_WIDGET_ACTIVITY_LIST)->RowCount(), static_cast<int>(activity.size()));
  int entry = 0;
  while (entry < static_cast<int>(activity.size()) && IntIn(activity[entry], "disc_ref_id") == 0 &&
         IntIn(activity[entry], "remix_ref_id") == 0) {
    ++entry;
  }
  ASSERT_LT(entry, static_cast<int>(activity.size()));
  const bool discovery = IntIn(activity[entry], "disc_ref_id") != 0;
  const std::int64_t songId = IntIn(activity[entry], discovery ? "disc_ref_id" : "remix_ref_id");
  program.ClickRow(VX_WIDGET_ACTIVITY_LIST, entry, 2);
  ASSERT_TRUE(program.Quiet()) << program.BoxText().toStdString();
  const auto* lists = program.Widget<QTabWidget>(VX_WIDGET_COMMUNITY_LISTS);
  EXPECT_EQ(lists->currentWidget()->objectName().toStdString(),
            discovery ? VX_WIDGET_DISCOVERIES_TAB : VX_WIDGET_REMIXES_TAB);
  const VxRecord opened = program.Hub().GetSelectedSong(discovery ? VX_LIST_DISCOVERIES : VX_LIST_REMIXES);
  ASSERT_TRUE(opened && !opened->empty());
  EXPECT_EQ(IntIn(*opened, "id"), songId);
}

namespace {

// Selects a placed phrase in the arrangement grid by a click on it; false when the song has none.
bool ClickPlacedPhrase(Program& aProgram) {
  QWidget* grid = aProgram.Screen().Host().Widget(VX_WIDGET_ARRANGEMENT_GRID);
  VxArrangeGridModel* model = aProgram.Screen().Host().ArrangeGridModel(VX_WIDGET_ARRANGEMENT_GRID);
  if (!grid || !model || !model->Song()) return false;
  for (int y = 0; y < grid->height(); y += 4) {
    for (int x = 4; x < grid->width(); x += 8) {
      // The model's rows count upwards from the widget's lower edge.
      const VxGridHit hit = model->HitTest(x, grid->height() - 1 - y);
      if (hit.kind != VX_HIT_GRID_PASSAGE) continue;
      QTest::mouseClick(grid, Qt::LeftButton, {}, QPoint(x, y));
      return model->SelectedPlacement() != nullptr;
    }
  }
  return false;
}

// Shares the current song through the share button and the share popup with a description.
void ShareCurrentSong(Program& aProgram, const std::string& aDescription) {
  aProgram.Press(VX_WIDGET_SHARE_SONG_BUTTON);
  ASSERT_TRUE(aProgram.TickUntil([&] { return aProgram.IsIdle(); }));
  QWidget* popup = aProgram.Top();
  auto* description = popup ? popup->findChild<QPlainTextEdit*>("descriptionField") : nullptr;
  ASSERT_NE(description, nullptr) << aProgram.BoxText().toStdString();
  QTest::keyClicks(description, QtText(aDescription));
  Click(popup, "okButton");
  aProgram.ConfirmBox("The song was successfuly shared with the community!");
}

}  // namespace

TEST_F(CommunityRoad, TwoMembersShareLikeCommentAndRemixASong) {
  ASSERT_NE(sServer, nullptr);
  const std::string sharer = "road_sharer";
  const std::string remixer = "road_remixer";
  const std::string password = "two roads 9";
  {
    VxServerLink link(sServer->ClientConfig());
    ASSERT_EQ(VxRefRegisterAndSignIn(link, sServer->Server().MailDropFolder(), sharer, "sharer@example.org", password),
              0);
    ASSERT_EQ(
        VxRefRegisterAndSignIn(link, sServer->Server().MailDropFolder(), remixer, "remixer@example.org", password), 0);
  }

  // A composes a catalogue song and shares it as a discovery.
  std::string shared;
  std::string artist;
  std::string title;
  {
    VxEngineDataFolder folder;
    Program a(folder.Path(), sServer->ClientConfig());
    a.Start();
    a.LogIn(sharer, password);
    if (HasFatalFailure()) return;
    a.ShowTab(VX_WIDGET_MAIN_PAGES, VX_WIDGET_CATALOGUE_PAGE);
    ASSERT_TRUE(a.Quiet()) << a.BoxText().toStdString();
    auto* songs = a.Widget<QListView>(VX_WIDGET_CATALOGUE_SONG_LIST);
    ASSERT_NE(songs, nullptr);
    ASSERT_GT(songs->model()->rowCount(), 0);
    QTest::mouseClick(songs->viewport(), Qt::LeftButton, {}, songs->visualRect(songs->model()->index(0, 0)).center());
    ASSERT_TRUE(a.Quiet()) << a.BoxText().toStdString();
    ASSERT_NE(a.mEngine->GetCurrentSong(), nullptr);
    ShareCurrentSong(a, "A first try");
    if (HasFatalFailure()) return;
    const VxTune& song = *a.mEngine->GetCurrentSong();
    EXPECT_EQ(song.GetCommunityKind(), VX_SONG_KIND_DISCOVERY);
    EXPECT_GT(song.GetCommunityId(), 0);
    shared = VxSongSavedText(song);
    artist = song.GetArtist();
    title = song.GetTitle();
  }

  // B finds it among the latest discoveries, plays it, likes it, comments on it, changes it and shares
  // the remix.
  const std::string comment = "Lovely <b>groove</b>";
  {
    VxEngineDataFolder folder;
    Program b(folder.Path(), sServer->ClientConfig());
    b.Start();
    b.LogIn(remixer, password);
    if (HasFatalFailure()) return;
    b.ShowTab(VX_WIDGET_MAIN_PAGES, VX_WIDGET_COMMUNITY_PAGE);
    b.ShowTab(VX_WIDGET_COMMUNITY_LISTS, VX_WIDGET_DISCOVERIES_TAB);
    ASSERT_TRUE(b.Quiet()) << b.BoxText().toStdString();
    ASSERT_TRUE(b.Quiet()) << b.BoxText().toStdString();
    b.Press(VX_WIDGET_LATEST_DISCOVERIES_BUTTON);
    ASSERT_TRUE(b.Quiet()) << b.BoxText().toStdString();
    const std::vector<std::string> rows = b.RowTexts(VX_WIDGET_DISCOVERIES_LIST, "song_title");
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows[0], VxSongTitleMarkup(artist, title)) << "the newest discovery comes first";
    b.ClickRow(VX_WIDGET_DISCOVERIES_LIST, 0);
    ASSERT_TRUE(b.Quiet()) << b.BoxText().toStdString();
    EXPECT_EQ(b.Label(VX_WIDGET_DISCOVERY_TITLE), title);
    EXPECT_EQ(b.Label(VX_WIDGET_DISCOVERY_PLAYS), "0 Plays");

    b.Press(VX_WIDGET_DISCOVERY_FIRST_ACTION);
    ASSERT_TRUE(b.Quiet()) << b.BoxText().toStdString();
    ASSERT_NE(b.mEngine->GetCurrentSong(), nullptr);
    EXPECT_EQ(VxSongSavedText(*b.mEngine->GetCurrentSong()), shared) << "the song played is the one shared";
    EXPECT_EQ(b.Label(VX_WIDGET_DISCOVERY_PLAYS), "1 Play");

    b.Press(VX_WIDGET_DISCOVERY_LIKE_BUTTON);
    ASSERT_TRUE(b.Quiet()) << b.BoxText().toStdString();
    EXPECT_EQ(b.Caption(VX_WIDGET_DISCOVERY_LIKE_BUTTON), "Liked");
    EXPECT_EQ(b.Label(VX_WIDGET_DISCOVERY_LIKES), "1 Like");

    b.Press(VX_WIDGET_DISCOVERY_ADD_COMMENT_BUTTON);
    auto* field = b.Top() ? b.Top()->findChild<QPlainTextEdit*>("commentField") : nullptr;
    ASSERT_NE(field, nullptr);
    QTest::keyClicks(field, QtText(comment));
    Click(b.Top(), "okButton");
    b.ConfirmBox("Your comment was successfuly shared with the community!");
    EXPECT_EQ(b.Label(VX_WIDGET_DISCOVERY_COMMENTS_LABEL), "Comments (1)");

    // The edit: a placed phrase duplicated on the structure page.
    b.ShowTab(VX_WIDGET_MAIN_PAGES, VX_WIDGET_STRUCTURE_PAGE);
    ASSERT_TRUE(b.Quiet()) << b.BoxText().toStdString();
    ASSERT_TRUE(ClickPlacedPhrase(b));
    b.Press(VX_WIDGET_DUPLICATE_BUTTON);
    b.Settle();
    EXPECT_NE(VxSongSavedText(*b.mEngine->GetCurrentSong()), shared);
    ShareCurrentSong(b, "More drums");
    if (HasFatalFailure()) return;
    EXPECT_EQ(b.mEngine->GetCurrentSong()->GetCommunityKind(), VX_SONG_KIND_REMIX);
  }

  // A sees the like, the comment and the remix: on the song's page, in the notifications and in the
  // song's remixes list.
  VxEngineDataFolder folder;
  Program a(folder.Path(), sServer->ClientConfig());
  a.Start();
  a.LogIn(sharer, password);
  if (HasFatalFailure()) return;
  a.ShowTab(VX_WIDGET_MAIN_PAGES, VX_WIDGET_COMMUNITY_PAGE);
  a.ShowTab(VX_WIDGET_COMMUNITY_LISTS, VX_WIDGET_DISCOVERIES_TAB);
  ASSERT_TRUE(a.Quiet()) << a.BoxText().toStdString();
  a.Press(VX_WIDGET_OWN_DISCOVERIES_BUTTON);
  ASSERT_TRUE(a.Quiet()) << a.BoxText().toStdString();
  ASSERT_EQ(a.RowTexts(VX_WIDGET_DISCOVERIES_LIST, "song_title"),
            std::vector<std::string>{VxSongTitleMarkup(artist, title)});
  EXPECT_EQ(a.Label(VX_WIDGET_DISCOVERY_PLAYS), "1 Play");
  EXPECT_EQ(a.Label(VX_WIDGET_DISCOVERY_LIKES), "1 Like");
  EXPECT_EQ(a.Label(VX_WIDGET_DISCOVERY_COMMENTS_LABEL), "Comments (1)");
  EXPECT_EQ(a.Label(VX_WIDGET_DISCOVERY_REMIXES_LABEL), "Remixes (1)");
  EXPECT_EQ(a.Label(VX_WIDGET_DISCOVERY_DESCRIPTION), "A first try");

  // The comment list and the remix list download on a click and show B's comment (as typed) and remix.
  a.ClickRow(VX_WIDGET_DISCOVERY_COMMENT_LIST, 0);
  ASSERT_TRUE(a.Quiet()) << a.BoxText().toStdString();
  const std::vector<std::string> comments = a.RowTexts(VX_WIDGET_DISCOVERY_COMMENT_LIST, "author_comment");
  ASSERT_EQ(comments.size(), 1u);
  EXPECT_NE(comments[0].find(VxEscapeMarkup(comment)), std::string::npos) << comments[0];
  EXPECT_NE(comments[0].find(remixer), std::string::npos) << comments[0];
  a.ClickRow(VX_WIDGET_DISCOVERY_REMIX_LIST, 0);
  ASSERT_TRUE(a.Quiet()) << a.BoxText().toStdString();
  const std::vector<std::string> remixes = a.RowTexts(VX_WIDGET_DISCOVERY_REMIX_LIST, "remixer_info");
  ASSERT_EQ(remixes.size(), 1u);
  EXPECT_NE(remixes[0].find(remixer), std::string::npos) << remixes[0];
  EXPECT_NE(remixes[0].find("More drums"), std::string::npos) << remixes[0];

  // The notifications: B's comment and remix, newest first, as the server lists them (a like has no
  // notification; it shows in the counters above).
  a.ShowTab(VX_WIDGET_COMMUNITY_LISTS, VX_WIDGET_ACTIVITY_TAB);
  ASSERT_TRUE(a.Quiet()) << a.BoxText().toStdString();
  const VxJson notifications = a.Engine().FetchNotifications(0).value("result", VxJson::array());
  const std::vector<std::string> shown = a.RowTexts(VX_WIDGET_NOTIFICATIONS_LIST, "message");
  ASSERT_EQ(shown.size(), notifications.size());
  ASSERT_EQ(shown.size(), 2u) << ::testing::PrintToString(shown);
  EXPECT_NE(shown[0].find("shared a remix"), std::string::npos) << shown[0];
  EXPECT_NE(shown[1].find("commented your discovery"), std::string::npos) << shown[1];
  for (const std::string& message : shown) EXPECT_NE(message.find(remixer), std::string::npos) << message;
}
