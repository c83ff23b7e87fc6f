// The popups after the log-in (greeting, start-up notice, welcome), the software update offer with its
// progress, and the About popup.
//
// Each handler is declared here with what it does; the page's issue defines it and binds it to its
// control (a layout action) or to the hook of the main-screen core that calls it.
#pragma once

#include <string>

#include "VxTaskScheduler.h"

class VxScreenCore;

class VxNoticesPage {
 public:
  explicit VxNoticesPage(VxScreenCore& aCore);
  VxNoticesPage(const VxNoticesPage&) = delete;
  VxNoticesPage& operator=(const VxNoticesPage&) = delete;

  // ---- Notices after the log-in ----
  // Dismiss of the log-in greeting: the start-up notice, or the next step of the chain.
  void AfterLogInGreeting();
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
  // Refreshes the update progress popup (the tick, while a step was posted).
  void RefreshUpdateProgress();
  // Result handler of the preparation: opens the download of the new version's files, or says why not.
  void OnUpdatePrepared(const VxTaskRecord& aRecord);
  // The download queue ended: switches to the new version, or says why not.
  void OnUpdateFilesDownloaded(int aCode, const std::string& aMessage);
  // The about button: opens "About Tuvora Music" with its help topic.
  void OpenAbout();

 private:
  VxScreenCore& mCore;
};
