// The user's roads through the whole program, offscreen, against the reference server on a free
// loopback port over the tests' generated content library: a first start that creates an account
// through the wizard, reads the news, composes catalogue songs of three genres and plays one; the
// exports of a composed song through the export buttons and the save dialog; the project saved under a
// new name after a restart; and a server that goes away in the middle of a road and comes back.
#include <gtest/gtest.h>
#include <sndfile.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <set>
#include <sstream>
#include <string>

#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QSlider>

#include "VxAcceptanceKit.h"
#include "VxAccountPage.h"
#include "VxAccountPanes.h"
#include "VxCataloguePage.h"
#include "VxComposerTestKit.h"
#include "VxEngineTestKit.h"
#include "VxExportPage.h"
#include "VxFileDialogs.h"
#include "VxHomePage.h"
#include "VxNewsDesk.h"
#include "VxProjectPage.h"
#include "VxRecordSet.h"
#include "VxSignupWizard.h"
#include "VxToolbox.h"
#include "VxTransportPage.h"

namespace fs = std::filesystem;

namespace {

using namespace std::chrono_literals;

constexpr const char* kUser = "road_walker";
constexpr const char* kPassword = "long road 42";

// The player plays on ALSA's null device.
void OnNullDevice(VxEngineSettings& aSettings) { aSettings.mAudioDriver = "alsa:null"; }

class UserRoads : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    VxQuietLog();
    sServer = new VxAcceptanceServer(VxEngineLibraryFolder());
    ASSERT_TRUE(sServer->AddMember(kUser, "walker@example.org", kPassword));
  }
  static void TearDownTestSuite() {
    delete sServer;
    sServer = nullptr;
  }
  void SetUp() override {
    sServer->AnswerBusy(false);
    ASSERT_TRUE(sServer->Restart());
    fs::create_directories(fs::path(mData.Path()) / "0.9.1");
    mFolder = fs::path(mData.Path()) / "exports";
    fs::create_directories(mFolder);
  }

  // The catalogue tab, then the song of a row composed by a click on it.
  static void OpenCatalogue(VxAcceptanceProgram& aProgram) {
    aProgram.ShowPage(VX_WIDGET_CATALOGUE_PAGE);
    ASSERT_TRUE(aProgram.SettlesQuietly());
    ASSERT_TRUE(aProgram.Engine().GetCatalogueGenerator() != nullptr);
  }
  // Sends a name and password through the log-in dialog as the member types them, whatever the answer.
  static void AskToLogIn(VxAcceptanceProgram& aProgram, const char* aUser, const char* aPassword) {
    aProgram.Screen().Account().OpenLogInDialog();
    ASSERT_NE(aProgram.Top(), nullptr);
    Type(aProgram.Top(), VX_LOG_IN_NAME_INPUT, QString(aUser));
    Type(aProgram.Top(), VX_LOG_IN_PASSWORD_INPUT, QString(aPassword));
    Click(aProgram.Top(), VX_LOG_IN_OK_BUTTON);
  }
  static void Compose(VxAcceptanceProgram& aProgram, int aRow) {
    aProgram.ClickRow(VX_WIDGET_CATALOGUE_SONG_LIST, aRow);
    ASSERT_TRUE(aProgram.SettlesQuietly());
    ASSERT_NE(aProgram.Engine().GetCurrentSong(), nullptr);
  }

  static VxAcceptanceServer* sServer;
  VxEngineDataFolder mData;
  fs::path mFolder;
};

VxAcceptanceServer* UserRoads::sServer = nullptr;

}  // namespace

TEST_F(UserRoads, FirstStartCreatesAnAccountReadsTheNewsComposesThreeGenresAndPlays) {
  VxAcceptanceProgram program(mData.Path(), sServer->ClientConfig(), OnNullDevice);
  program.Start(false);
  if (HasFatalFailure()) return;

  // Nobody is stored: the start opens the sign-up wizard; the mailed code comes from the mail drop.
  const std::string name = "first_comer";
  auto* signup = dynamic_cast<VxSignupWizard*>(program.Top());
  ASSERT_NE(signup, nullptr);
  Click(signup, VxSignupNextButton(VX_SIGNUP_WELCOME));
  Click(signup, VxSignupNextButton(VX_SIGNUP_LICENSE));
  Type(signup, VX_SIGNUP_NAME_INPUT, Q(name));
  Click(signup, VX_SIGNUP_CHECK_NAME_BUTTON);
  Type(signup, VX_SIGNUP_PASSWORD_INPUT, "first-Passw0rd");
  Click(signup, VxSignupNextButton(VX_SIGNUP_ACCOUNT));
  Type(signup, VX_SIGNUP_EMAIL_INPUT, "comer@example.org");
  Click(signup, VX_SIGNUP_REQUEST_CODE_BUTTON);
  Type(signup, VX_SIGNUP_CODE_INPUT, Q(VxRefMailedCode(sServer->MailDropFolder(), "comer@example.org")));
  Click(signup, VX_SIGNUP_CHECK_CODE_BUTTON);
  Click(signup, VxSignupNextButton(VX_SIGNUP_EMAIL));
  Type(signup, VX_SIGNUP_DISPLAY_NAME_INPUT, "Comer");
  Find<QPlainTextEdit>(signup, VX_SIGNUP_BIO_INPUT)->setPlainText("new here");
  Click(signup, VxSignupNextButton(VX_SIGNUP_PROFILE));
  Click(signup, VX_SIGNUP_FINISH_BUTTON);
  ASSERT_EQ(program.BoxText(), Q(VX_TEXT_ACCOUNT_CREATED));

  // The box leads to the log-in dialog with the name filled in.
  Click(program.Top(), "boxOkButton");
  ASSERT_NE(program.Top(), nullptr);
  ASSERT_EQ(Find<QLineEdit>(program.Top(), VX_LOG_IN_NAME_INPUT)->text(), Q(name));
  program.Engine().GetUserStore()->SetPleaseNoteShownAtLogIn(false);
  program.Engine().GetUserStore()->SetWelcomeShownAtLogIn(false);
  Type(program.Top(), VX_LOG_IN_PASSWORD_INPUT, "first-Passw0rd");
  Click(program.Top(), VX_LOG_IN_OK_BUTTON);
  ASSERT_TRUE(program.TickUntil([&] { return program.Engine().GetUserStore()->GetAccountName() == name; }, 30s));
  ASSERT_TRUE(program.TickUntil([&] { return program.IsIdle(); }));
  program.DismissPopups();
  EXPECT_TRUE(program.Label(VX_WIDGET_ACCOUNT_USER_NAME).contains(Q(name)))
      << program.Label(VX_WIDGET_ACCOUNT_USER_NAME).toStdString();

  // The news of the home page came with the start.
  program.ShowPage(VX_WIDGET_HOME_PAGE);
  EXPECT_FALSE(program.Label(VX_WIDGET_NEWS_TITLES[0]).isEmpty());
  EXPECT_FALSE(program.Label(VX_WIDGET_NEWS_POSITION).isEmpty());

  // The catalogue: albums paged forward until three genres had a song composed.
  OpenCatalogue(program);
  if (HasFatalFailure()) return;
  std::set<std::string> genres;
  const std::size_t albums = program.Engine().GetCatalogueSize();
  for (std::size_t album = 0; album < albums && genres.size() < 3; ++album) {
    const std::string genre = program.Label(VX_WIDGET_ALBUM_GENRE).toStdString();
    if (genres.insert(genre).second) {
      SCOPED_TRACE(genre);
      Compose(program, 0);
      if (HasFatalFailure()) return;
      EXPECT_FALSE(program.Label(VX_WIDGET_CURRENT_SONG_LABEL).isEmpty());
    }
    if (album + 1 < albums) program.Press(VX_WIDGET_NEXT_ALBUM_BUTTON);
  }
  ASSERT_EQ(genres.size(), 3u) << "the catalogue has fewer than three genres";

  // Play the last one, seek to the middle with the slider, stop.
  if (!program.Engine().GetPlayer()->HasAudioOutput()) GTEST_SKIP() << "ALSA's null device is not available";
  const VxPlaybackState& state = program.Screen().Transport().Playback();
  program.Press(VX_WIDGET_PLAY_BUTTON);
  EXPECT_EQ(state.mSongPlayerState, VX_SONG_PLAYER_PLAYING);
  ASSERT_TRUE(program.TickUntil([&] { return state.mSongPositionTicks > 0; }, 10s));
  program.Press(VX_WIDGET_PAUSE_BUTTON);
  auto* slider = program.Widget<QSlider>(VX_WIDGET_SONG_POSITION_SLIDER);
  ASSERT_NE(slider, nullptr);
  // A drag of the handle: pressed, moved to the middle, released.
  slider->setSliderDown(true);
  slider->setSliderPosition((slider->minimum() + slider->maximum()) / 2);
  slider->setSliderDown(false);
  const auto [ticks, minutes, seconds] = program.Engine().GetSongLength();
  EXPECT_NEAR(static_cast<double>(program.Engine().GetPlayPosition()), static_cast<double>(ticks) / 2.0,
              static_cast<double>(ticks) / 100.0);
  program.Press(VX_WIDGET_STOP_BUTTON);
  EXPECT_EQ(program.Engine().GetPlayPosition(), 0);
  EXPECT_EQ(program.Label(VX_WIDGET_SONG_POSITION_LABEL), "00:00");
}

TEST_F(UserRoads, ExportsTheComposedSongAsMidiAndAudio) {
  VxAcceptanceProgram program(mData.Path(), sServer->ClientConfig());
  program.Start();
  program.LogIn(kUser, kPassword);
  OpenCatalogue(program);
  Compose(program, 0);
  if (HasFatalFailure()) return;
  program.Engine().GetUserStore()->SetMidiExportFolder(mFolder.string());
  program.Engine().GetUserStore()->SetAudioExportFolder(mFolder.string());

  // MIDI: midicsv reads the file and finds notes.
  program.Press(VX_WIDGET_EXPORT_MIDI_BUTTON);
  Type(program.Top(), "fileNameField", "song");
  Click(program.Top(), "okButton");
  ASSERT_TRUE(program.TickUntil([&] { return program.IsIdle(); }, 60s));
  EXPECT_TRUE(program.BoxText().contains("saved successfully")) << program.BoxText().toStdString();
  program.DismissPopups();
  int status = -1;
  const std::string csv = VxRunCommand("midicsv '" + (mFolder / "song.mid").string() + "' 2>&1", &status);
  EXPECT_EQ(status, 0) << csv;
  EXPECT_NE(csv.find("Note_on_c"), std::string::npos);

  // Audio of three types: libsndfile reads each, and it is not silent.
  const std::vector<std::string> wanted = {"*.wav", "*.flac", "*.oga"};
  for (const std::string& pattern : wanted) {
    SCOPED_TRACE(pattern);
    program.Press(VX_WIDGET_EXPORT_AUDIO_BUTTON);
    auto* pane = dynamic_cast<VxSaveFilePane*>(program.Top());
    ASSERT_NE(pane, nullptr);
    const auto& types = VxAudioFileTypes();
    int position = -1;
    for (std::size_t i = 0; i < types.size(); ++i) {
      if (types[i].mPatterns.front() == pattern) position = static_cast<int>(i);
    }
    ASSERT_GE(position, 0);
    // The type menu is a floating list of its own; its pick is what a click on its entry hands over.
    pane->OnTypePicked(VX_FILE_TYPE_MENU_ID, position);
    Type(program.Top(), "fileNameField", "song");
    Click(program.Top(), "okButton");
    ASSERT_TRUE(program.TickUntil([&] { return program.IsIdle(); }, 120s));
    EXPECT_TRUE(program.BoxText().contains("saved successfully")) << program.BoxText().toStdString();
    program.DismissPopups();
    const std::string path = (mFolder / ("song" + VxExportPage::AudioExtension(pattern))).string();
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    EXPECT_NE(file, nullptr) << path;
    if (file) sf_close(file);
    EXPECT_GT(VxReadAudio(path).mPeak, 0.01);
  }
}

TEST_F(UserRoads, TheProjectIsSavedUnderANewNameAfterARestart) {
  // Saving, reopening after a restart and removing a song are the project road's; here "Save As".
  const fs::path projects = fs::path(mData.Path()) / "projects";
  fs::create_directories(projects);
  std::string saved;
  {
    VxAcceptanceProgram first(mData.Path(), sServer->ClientConfig());
    first.Start();
    first.LogIn(kUser, kPassword);
    OpenCatalogue(first);
    Compose(first, 0);
    if (HasFatalFailure()) return;
    first.Press(VX_WIDGET_ADD_TO_PROJECT_BUTTON);
    first.ShowPage(VX_WIDGET_PROJECT_PAGE);
    first.Engine().GetUserStore()->SetProjectFolder(projects.string());
    first.Press(VX_WIDGET_SAVE_PROJECT_BUTTON);
    Type(first.Top(), "fileNameField", "first");
    Click(first.Top(), "okButton");
    ASSERT_TRUE(fs::is_regular_file(projects / "first.tuvora"));
    saved = VxAlbumSavedText(*first.Engine().GetCurrentAlbum());
  }
  VxAcceptanceProgram second(mData.Path(), sServer->ClientConfig());
  second.Start();
  second.LogIn(kUser, kPassword);
  if (HasFatalFailure()) return;
  second.Press(VX_WIDGET_RECENT_PROJECT_OPEN_BUTTONS[0]);
  ASSERT_EQ(VxAlbumSavedText(*second.Engine().GetCurrentAlbum()), saved);
  second.ShowPage(VX_WIDGET_PROJECT_PAGE);
  second.Press(VX_WIDGET_SAVE_PROJECT_AS_BUTTON);
  Type(second.Top(), "fileNameField", "second");
  Click(second.Top(), "okButton");
  EXPECT_FALSE(second.Core().IsPopupOpen()) << second.BoxText().toStdString();
  EXPECT_EQ(second.Engine().GetCurrentAlbum()->GetPath(), (projects / "second.tuvora").string());
  VxRecordSet copy;
  ASSERT_EQ(copy.LoadAlbumFile((projects / "second.tuvora").string()), 0);
  EXPECT_EQ(VxAlbumSavedText(copy), saved);
  EXPECT_TRUE(fs::is_regular_file(projects / "first.tuvora"));
}

// Under a umask of 002 (the user's group may write what the user makes) the program makes nothing in its
// data folder that the group or others may write: not the settings, the news cache and its pictures,
// nor the folders it makes there (a member of the group could change what the program reads back).
TEST_F(UserRoads, UnderAUmaskOf002TheProgramMakesNothingItsGroupMayWrite) {
  struct Umask {
    mode_t mBefore = ::umask(002);
    ~Umask() { ::umask(mBefore); }
  };
  {
    const Umask loose;
    VxAcceptanceProgram program(mData.Path(), sServer->ClientConfig());
    program.Start();
    program.LogIn(kUser, kPassword);
    program.ShowPage(VX_WIDGET_HOME_PAGE);
    ASSERT_TRUE(program.SettlesQuietly());
    EXPECT_TRUE(program.Close());
  }
  const fs::path data = mData.Path();
  EXPECT_TRUE(fs::is_regular_file(data / VX_USER_SETTINGS_FILE));
  EXPECT_TRUE(fs::is_regular_file(data / VX_NEWS_CACHE_FILE));
  for (const auto& entry : fs::recursive_directory_iterator(data)) {
    if (!entry.is_directory() && !entry.is_regular_file()) continue;
    EXPECT_EQ(static_cast<unsigned>(entry.status().permissions() & (fs::perms::group_write | fs::perms::others_write)),
              0u)
        << entry.path();
  }
}

TEST_F(UserRoads, TheServerGoesAwayInTheMiddleAndComesBack) {
  VxAcceptanceProgram program(mData.Path(), sServer->ClientConfig());
  program.Start();
  program.LogIn(kUser, kPassword);
  OpenCatalogue(program);
  Compose(program, 0);
  if (HasFatalFailure()) return;
  program.Press(VX_WIDGET_ADD_TO_PROJECT_BUTTON);
  const std::string song = program.CurrentSongText();
  const std::string album = VxAlbumSavedText(*program.Engine().GetCurrentAlbum());

  // The server stops: the next composition reports its failure within the client's time-out, and
  // what the user had stays.
  sServer->Stop();
  const auto before = std::chrono::steady_clock::now();
  program.ClickRow(VX_WIDGET_CATALOGUE_SONG_LIST, 1);
  ASSERT_TRUE(program.TickUntil([&] { return program.IsIdle(); }, 30s));
  EXPECT_LT(std::chrono::steady_clock::now() - before, sServer->ClientConfig().mTimeout + 5s);
  EXPECT_TRUE(program.Core().IsPopupOpen()) << "no message about the failed request";
  EXPECT_FALSE(program.BoxText().isEmpty());
  program.DismissPopups();
  EXPECT_EQ(program.CurrentSongText(), song);
  EXPECT_EQ(VxAlbumSavedText(*program.Engine().GetCurrentAlbum()), album);

  // The community page asks for its lists: its message comes, and nothing hangs.
  program.ShowPage(VX_WIDGET_COMMUNITY_PAGE);
  ASSERT_TRUE(program.TickUntil([&] { return program.IsIdle(); }, 30s));
  EXPECT_EQ(program.BoxText(), "Unable to download song list from the server!");
  program.DismissPopups();

  // The server is back on the same port and data: the same click composes.
  ASSERT_TRUE(sServer->Restart());
  program.ShowPage(VX_WIDGET_CATALOGUE_PAGE);
  Compose(program, 1);
  if (HasFatalFailure()) return;
  EXPECT_NE(program.CurrentSongText(), song);
  program.Press(VX_WIDGET_ADD_TO_PROJECT_BUTTON);
  program.ShowPage(VX_WIDGET_PROJECT_PAGE);
  EXPECT_EQ(program.Rows(VX_WIDGET_PROJECT_SONG_LIST), 2);
}

// A server too busy for a request answers it 1011 with words of its own ("the server is busy: try again
// in a moment"), and nothing of it is stored. The program tells the member in its own words wherever a
// request gets that answer: the log-in, a password change, a profile change, and a write of the
// community (the clearing of the notifications).
TEST_F(UserRoads, ABusyServerIsToldInTheProgramsOwnWords) {
  VxAcceptanceProgram program(mData.Path(), sServer->ClientConfig());
  program.Start();
  program.LogIn(kUser, kPassword);
  program.ShowPage(VX_WIDGET_COMMUNITY_PAGE);
  ASSERT_TRUE(program.SettlesQuietly());
  struct Case {
    const char* mName;
    std::function<void()> mAsk;
  };
  const Case cases[] = {
      {"the log-in", [&] { AskToLogIn(program, kUser, kPassword); }},
      {"a password change", [&] { program.Screen().Account().ChangePassword("another long road 7"); }},
      {"a profile change", [&] { program.Screen().Account().ApplyProfile("Walker", "Walks the roads"); }},
      {"the clearing of the notifications", [&] { program.Press(VX_WIDGET_CLEAR_NOTIFICATIONS_BUTTON); }},
  };
  sServer->AnswerBusy(true);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mName);
    c.mAsk();
    ASSERT_TRUE(program.TickUntil([&] { return program.IsIdle() && !program.BoxText().isEmpty(); }, 30s));
    EXPECT_EQ(program.BoxText().toStdString(), "The server is busy: please try again in a moment.");
    program.DismissPopups();
  }
  sServer->AnswerBusy(false);
  // The password the server holds is still the one of before.
  program.LogIn(kUser, kPassword, false);
  EXPECT_EQ(program.BoxText().toStdString(), "You have successfuly logged in.");
  program.DismissPopups();
}

// Five wrong passwords in 15 minutes (the server's defaults) pause the account's log-ins and password
// changes, the right password's too. The program tells the member so, and until when, in its own
// words (never the server's), and keeps the password it had.
TEST_F(UserRoads, APausedAccountIsToldUntilWhenInTheProgramsOwnWords) {
  VxAcceptanceServer server(VxEngineLibraryFolder());
  ASSERT_TRUE(server.AddMember(kUser, "walker@example.org", kPassword));
  VxAcceptanceProgram program(mData.Path(), server.ClientConfig());
  program.Start();
  program.LogIn(kUser, kPassword);

  // Somebody else guesses the member's password.
  VxServerLink guesser(server.ClientConfig());
  const auto firstGuess = std::chrono::system_clock::now() - 1s;
  for (int i = 0; i < 5; ++i) {
    ASSERT_EQ(VxServerLink::ResultCode(guesser.LogIn(UserIdOfName(kUser), "guess " + std::to_string(i))),
              VX_LOGIN_WRONG_PASSWORD);
  }
  const auto lastGuess = std::chrono::system_clock::now() + 1s;
  // The pause ends 15 minutes after the first guess (the server counts whole seconds).
  const auto endsWithin = [&](VxAccountWait aWait) {
    return std::vector<std::string>{VxAccountWaitText(aWait, 900, firstGuess),
                                    VxAccountWaitText(aWait, 900, lastGuess)};
  };
  struct Case {
    const char* mName;
    VxAccountWait mWait;
    std::function<void()> mAsk;
  };
  const Case cases[] = {
      {"a password change", VxAccountWait::PasswordChangesPaused,
       [&] { program.Screen().Account().ChangePassword("another long road 7"); }},
      {"the log-in with the right password", VxAccountWait::LogInsPaused,
       [&] { AskToLogIn(program, kUser, kPassword); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mName);
    c.mAsk();
    ASSERT_TRUE(program.TickUntil([&] { return program.IsIdle() && !program.BoxText().isEmpty(); }, 30s));
    const std::vector<std::string> told = endsWithin(c.mWait);
    const std::string box = program.BoxText().toStdString();
    EXPECT_TRUE(std::find(told.begin(), told.end(), box) != told.end()) << box << " / " << told[0];
    EXPECT_TRUE(program.BoxText().contains(QRegularExpression(" until \\d\\d:\\d\\d\\.$")))
        << program.BoxText().toStdString();
    program.DismissPopups();
  }
  EXPECT_EQ(program.Engine().GetUserStore()->GetPassword(), kPassword);
}
