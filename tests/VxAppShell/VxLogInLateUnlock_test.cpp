// The keyring unlocked after the start stopped waiting at its unlock window: the program's window with
// its own layout (offscreen, fake engine), the user store on a secret service that the test plays in a
// private D-Bus session without a keyring (run-with-keyring.sh --silent sets VX_SILENT_SESSION; without
// it the test is skipped). The log-in dialog of the start opens with no password; once the service's
// late answer reaches the user store, the application tick puts it into the open dialog's password
// field, unless the member typed there meanwhile; Enter logs in with what the field then holds.
//
// The played service comes first: GLib's headers do not compile after Qt's keywords.
#include "VxPlayedSecretService.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include "VxAccountPanes.h"
#include "VxAppShell.h"
#include "VxFakeScreenPorts.h"
#include "VxPackedLayout.h"
#include "VxScreenStack.h"
#include "VxUserStoreTestKit.h"

namespace fs = std::filesystem;

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using Service = vxtest::PlayedSecretService;

// The secret store of the program, whose late look-up the user store sees only once the test lets it
// through: the answer itself comes from the service when the member answers its window, the test then
// chooses the moment the user store takes it in (after the log-in dialog opened, after the member typed).
class HeldLateLookup : public VxSecretStore {
 public:
  explicit HeldLateLookup(std::shared_ptr<VxSecretStore> aInner) : mInner(std::move(aInner)) {}
  VxSecretLookup LookupPassword(const std::string& aAccount) override { return mInner->LookupPassword(aAccount); }
  std::optional<VxSecretLookup> TakeLateLookup() override {
    std::lock_guard<std::mutex> lock(mLock);
    Collect();
    if (!mLetThrough) return std::nullopt;
    std::optional<VxSecretLookup> late = std::move(mHeld);
    mHeld.reset();
    return late;
  }
  std::shared_ptr<const VxSecretStoreTicket> StorePassword(const VxSecretEntry& aEntry) override {
    return mInner->StorePassword(aEntry);
  }
  bool FinishStoresSince(Clock::time_point aSince) override { return mInner->FinishStoresSince(aSince); }
  std::string LastError() const override { return mInner->LastError(); }

  // The service's late answer reached the program.
  bool HasArrived() {
    std::lock_guard<std::mutex> lock(mLock);
    Collect();
    return mArrived;
  }
  void LetThrough() {
    std::lock_guard<std::mutex> lock(mLock);
    mLetThrough = true;
  }

 private:
  void Collect() {
    if (mArrived) return;
    mHeld = mInner->TakeLateLookup();
    mArrived = mHeld.has_value();
  }
  const std::shared_ptr<VxSecretStore> mInner;
  std::mutex mLock;
  std::optional<VxSecretLookup> mHeld;
  bool mArrived = false;
  bool mLetThrough = false;
};

class LogInLateUnlock : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!::getenv("VX_SILENT_SESSION")) GTEST_SKIP() << "no private session bus (run-with-keyring.sh --silent)";
    ASSERT_TRUE(Service::Get().Failure().empty()) << Service::Get().Failure();
    mFolder = fs::temp_directory_path() / ("vx-login-late-" + std::to_string(::getpid()));
    fs::remove_all(mFolder);
    fs::create_directories(mFolder / "0.9.1");
    mSettings = (mFolder / "settings.bin").string();
    vxtest::WriteBytes(mSettings, vxtest::EncodeSettingsFile("{\"NN1\": \"zoe\"}"));
  }
  void TearDown() override {
    mApp.reset();
    mFakes.reset();
    if (!mFolder.empty()) fs::remove_all(mFolder);
  }

  // The start: the settings are read while the keyring is locked and the look-up stops waiting at the
  // unlock window, which stays open for the member; then the window runs to the main window, whose
  // start opens the log-in dialog.
  void StartOnALockedKeyring() {
    Service& played = Service::Get();
    played.Reset();
    played.AddItem({{"application", VX_SECRET_APPLICATION}, {"xdg:schema", VX_SECRET_SCHEMA_NAME}}, "remembered");
    played.SetLocked(true);
    // The member unlocks long after the look-up's wait at the window.
    played.SetWindow(Service::WindowAnswer::Unlock, 3000ms);
    mFakes = std::make_shared<VxFakeScreenPorts>();
    mSecrets = std::make_shared<HeldLateLookup>(std::make_shared<VxDesktopSecretStore>(2000ms, 300ms));
    Store().SetSecretStore(mSecrets);
    ASSERT_EQ(Store().LoadUserSettings(mSettings), VX_SETTINGS_DONE);
    ASSERT_EQ(Store().GetPassword(), "") << "the look-up gave up at the window";
    ASSERT_EQ(played.WindowsOpened(), 1);

    VxAppShellOptions options;
    options.mProgramFolder = (mFolder / "0.9.1").string();
    options.mPorts.emplace(VxFakeScreenPorts::Ports(mFakes));
    options.mLibraryCheck = [](const std::string&) { return VxLibraryCheck{0, {}}; };
    const VxLayoutText layout = ReadPlainLayout(std::string(VX_BINARY_DIR) + "/bin/tuvora_music.ui");
    ASSERT_EQ(layout.mCode, 0) << layout.mProblem;
    options.mLayoutText = layout.mText;
    mApp = std::make_unique<VxAppShell>(options);
    mApp->SetDataFolder(mFolder.string());
    ASSERT_TRUE(mApp->BuildWindow()) << mApp->BuildFailure();
    mApp->Screens()->resize(1280, 800);
    mApp->Screens()->show();
    mApp->Start();
    ASSERT_TRUE(TickUntil([this] { return mApp->MainScreen()->Startup().Phase() == VX_STARTUP_RUNNING; }));
    ASSERT_TRUE(TickUntil([this] { return Field(VX_LOG_IN_PASSWORD_INPUT) != nullptr; })) << "no log-in dialog";
  }

  VxUserStore& Store() { return *mFakes->mSession.mUserStore; }
  // A field of the open log-in dialog.
  QLineEdit* Field(std::string_view aName) {
    QWidget* top = mApp->MainScreen()->TopPopupContent();
    return top ? top->findChild<QLineEdit*>(QString::fromUtf8(aName.data(), static_cast<qsizetype>(aName.size())))
               : nullptr;
  }
  // Application ticks (with the events and timers between them) until aDone holds or 15 s passed.
  bool TickUntil(const std::function<bool()>& aDone) {
    const auto deadline = Clock::now() + 15s;
    while (!aDone() && Clock::now() < deadline) {
      mApp->RunTick();
      QTest::qWait(5);
    }
    return aDone();
  }

  fs::path mFolder;
  std::string mSettings;
  std::shared_ptr<VxFakeScreenPorts> mFakes;
  std::shared_ptr<HeldLateLookup> mSecrets;
  std::unique_ptr<VxAppShell> mApp;
};

TEST_F(LogInLateUnlock, TheLateAnswerFillsTheOpenDialogUnlessTheMemberTypedThere) {
  struct Case {
    const char* mName;
    const char* mTyped;     // what the member types into the password field before the answer, or nothing
    std::string mPassword;  // the field, and the password Enter logs in with
  };
  const Case cases[] = {
      {"nothing typed: the unlocked password is filled in", nullptr, "remembered"},
      {"a password typed meanwhile stays as typed", "typed", "typed"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mName);
    StartOnALockedKeyring();
    if (HasFatalFailure()) return;
    QLineEdit* password = Field(VX_LOG_IN_PASSWORD_INPUT);
    EXPECT_EQ(Field(VX_LOG_IN_NAME_INPUT)->text(), "zoe");
    EXPECT_EQ(password->text(), "");
    if (c.mTyped) QTest::keyClicks(password, c.mTyped);

    // The member answers the keyring's window; the user store takes the answer in at its next read.
    ASSERT_TRUE(TickUntil([this] { return mSecrets->HasArrived(); })) << "the service never answered late";
    mSecrets->LetThrough();
    ASSERT_TRUE(TickUntil([this] { return Store().GetPassword() == "remembered"; }));
    ASSERT_TRUE(TickUntil([&] { return password->text().toStdString() == c.mPassword; }))
        << password->text().toStdString();
    for (int tick = 0; tick < 5; ++tick) mApp->RunTick();
    EXPECT_EQ(password->text().toStdString(), c.mPassword);

    // Enter logs in with the field's password.
    mFakes->mAccount.mLogInResult = VX_LOGIN_WRONG_PASSWORD;
    password->setFocus();
    QTest::keyClick(password, Qt::Key_Return);
    ASSERT_TRUE(TickUntil([this] { return !mFakes->mAccount.mAccountRequests.empty(); }));
    EXPECT_EQ(mFakes->mAccount.mAccountRequests[0], (std::vector<std::string>{"login", "zoe", c.mPassword}));
    mApp.reset();
  }
}

}  // namespace
