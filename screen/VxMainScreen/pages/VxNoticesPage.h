// The popups after the log-in (greeting, start-up notice, welcome), the software update offer with its
// progress, and the About popup.
//
// It offers VxLogInNotices (to the account page); the tick refreshes the update progress through it.
#pragma once

#include <atomic>
#include <chrono>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>

#include <QPointer>

#include "VxTaskScheduler.h"
#include "VxPageSeams.h"
#include "VxWidgetHost.h"

class VxActionRegistry;
class VxFetchQueue;
class VxFetchQueueOwner;
class VxScreenCore;
class VxHelpPort;
class VxStartupPort;
class VxAccountPort;
class VxLogInNoticeSettingsPort;
class VxSelfUpdatePort;
class VxUpdateProgressPane;

// ---- Texts and pictures of the notices, the update and the About popup ----
inline constexpr std::string_view VX_WELCOME_PICTURE = "tuvorans";
inline constexpr std::string_view VX_HELP_ABOUT = "home-about!";
inline constexpr std::string_view VX_TEXT_UPDATE_PREPARATION_FAILED =
    "The update process failed! Please try again later.";
inline constexpr std::string_view VX_TEXT_UPDATE_DONE =
    "Tuvora Music was successfully updated. You need to restart for changes to take effect.";
inline constexpr std::string_view VX_TEXT_UPDATE_FAILED = "An error occurred while updating the application.";
// The steps of the update task, as its progress popup shows them.
inline constexpr std::string_view VX_TEXT_UPDATE_STEP_MANIFEST = "Downloading update manifest...";
inline constexpr std::string_view VX_TEXT_UPDATE_STEP_FOLDER = "Creating a folder for the new version...";
inline constexpr std::string_view VX_TEXT_UPDATE_STEP_COPY = "Copying unchanged files...";
// The update task's fixed pauses, shown with their step: before the manifest request and before the
// new version's folder is made.
inline constexpr std::chrono::milliseconds VX_UPDATE_MANIFEST_PAUSE{1000};
inline constexpr std::chrono::milliseconds VX_UPDATE_FOLDER_PAUSE{2000};

class VxNoticesPage : public VxLogInNotices {
 public:
  VxNoticesPage(VxScreenCore& aCore, VxHelpPort& aHelpPort, VxStartupPort& aStartupPort, VxAccountPort& aAccountPort,
                VxLogInNoticeSettingsPort& aNoticeSettings, VxSelfUpdatePort& aSelfUpdate);
  VxNoticesPage(const VxNoticesPage&) = delete;
  VxNoticesPage& operator=(const VxNoticesPage&) = delete;

  // Registers the page's handlers of its layout actions.
  void RegisterActions(VxActionRegistry& aActions);
  // Registers the update task (its worker is the page's own, PrepareUpdateWorker).
  void RegisterTasks();

  // ---- Notices after the log-in ----
  // Dismiss of the log-in greeting: the start-up notice, or the next step of the chain.
  void AfterLogInGreeting() override;
  // Closes the start-up notice, storing the do-not-show-again choice, and goes on.
  void CloseNotice(bool aDoNotShowAgain);
  // The welcome step: opens "Welcome!" unless the user asked not to see it again.
  void ShowWelcome();
  // Closes the welcome, storing the choice, and offers the update when a newer build exists.
  void CloseWelcome(bool aDoNotShowAgain);

  // ---- Software update and About ----
  // Opens the software update offer.
  void OfferUpdate();
  // The offer's update: starts preparing the new version behind the progress popup.
  void StartUpdate();
  // VX_UPDATE_POPUP_REFRESH while the update worker posted a step the tick must show (any thread).
  int UpdateProgress() const { return mUpdateProgress.load(); }
  // Refreshes the update progress popup (the tick, while a step was posted).
  void RefreshUpdateProgress();
  // Result handler of the preparation: opens the download of the new version's files, or says why not.
  void OnUpdatePrepared(const VxTaskRecord& aRecord);
  // The download queue ended: switches to the new version, or says why not.
  void OnUpdateFilesDownloaded(int aCode, const std::string& aMessage);
  // The about button: opens "About Tuvora Music" with its help topic.
  void OpenAbout();

  // ---- Wiring ----
  // The owner of the download queue's popup (the main screen's download dialogs); must outlive the page.
  void SetDownloadOwner(VxFetchQueueOwner& aOwner) { mDownloadOwner = &aOwner; }
  // The update task's worker (its own thread): fetches the newest build's manifest, then takes it,
  // makes the new version's folder and copies the unchanged files; 0 or the first failure's code.
  VxTaskValue PrepareUpdateWorker(const VxTaskValue& aData, std::stop_token aStop);
  // The self-update (tests read its state).
  VxSelfUpdatePort& Updater() const { return mUpdater; }

 private:
  // A newer build than this program's was announced at the log-in.
  bool IsNewerBuildKnown() const;

  VxScreenCore& mCore;
  VxHelpPort& mHelpPort;
  VxStartupPort& mStartupPort;
  VxAccountPort& mAccountPort;
  VxLogInNoticeSettingsPort& mNoticeSettings;
  VxSelfUpdatePort& mUpdater;
  VxFetchQueueOwner* mDownloadOwner = nullptr;
  std::shared_ptr<VxFetchQueue> mDownloadQueue;
  std::optional<VxPopupId> mProgressPopup;                        // the update progress popup while it is open
  std::shared_ptr<QPointer<VxUpdateProgressPane>> mProgressPane;  // its content once built
  std::atomic<int> mUpdateProgress{VX_UPDATE_POPUP_UNCHANGED};    // written by the update worker
};
