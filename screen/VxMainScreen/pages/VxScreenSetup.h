// The last start-up step of the main screen, which brings every page into its first state once the main
// window is shown, and the frame around the pages: the help side panel and the window size.
//
// SetUpMainScreen, in this order: queues the news refresh; opens the log-in dialog (a user name is
// stored) or the account creation; redraws the recent projects and the project's file line; empties
// the community song pages; shows or folds the help panel as the user
// left it; empties the phrase editor and fills its operations menu; fills the two installed-pack lists;
// redraws the SoundFont list; shows the help topic "home-welcome"; files the crash report of the
// previous run; ends the start-up (RUNNING); and quiets the libraries' debug logging. The other pages'
// parts run through the interfaces they offer (VxPageSeams.h), handed to the setup when it is built.
#pragma once

#include <string>
#include <vector>

#include "VxPageSeams.h"
#include "VxWidgetHost.h"

class VxActionRegistry;
class VxScreenCore;
class VxSessionPort;
class VxHelpPort;
class VxHelpPanelSettingPort;
class VxLibraryPort;
class VxPhrasePage;
class VxStartupPhases;
struct VxPackSummary;

// The help panel's width while shown, in density-independent pixels, and the toggle's colour meanwhile.
inline constexpr double VX_HELP_PANEL_WIDTH = 200.0;
inline constexpr VxColour VX_HELP_TOGGLE_ON_COLOUR{0.5, 1.0, 0.5, 1.0};
// The help topic shown when the main window opens.
inline constexpr const char* VX_HELP_WELCOME_KEY = "home-welcome";

class VxScreenSetup {
 public:
  // aNoteView is the phrase page's note view, emptied by the setup; aPhrasePage fills its operations menu.
  VxScreenSetup(VxScreenCore& aCore, VxSessionPort& aSessionPort, VxHelpPort& aHelpPort,
                VxHelpPanelSettingPort& aHelpPanel, VxLibraryPort& aLibraryPort, VxNoteView& aNoteView,
                VxPhrasePage& aPhrasePage, VxAccountEntry& aAccount, VxRecentProjectRows& aRecentProjects,
                VxProjectFiles& aProject, VxCommunitySongPages& aSongPages, VxSoundfontRows& aSoundfonts,
                VxStartupPhases& aStartup);
  VxScreenSetup(const VxScreenSetup&) = delete;
  VxScreenSetup& operator=(const VxScreenSetup&) = delete;

  // Registers the page's handlers of its layout actions.
  void RegisterActions(VxActionRegistry& aActions);

  // The main-screen setup (the tick, once, right after it showed the main window).
  void SetUpMainScreen();
  // The help panel toggle: folds the panel away or shows it, and keeps the choice for the next start.
  void ToggleHelpPanel();
  // The window was resized: its size in pixels is kept for every module (VxBlankA).
  void OnWindowResized(int aWidth, int aHeight);

  // A pack list row: "name" (the part after the last path separator), "items", "version", "date".
  static VxTextRecord PackRow(const VxPackSummary& aPack);
  // "YYYY-MM-DD" of a pack's date: 2000 + the year (at least four wide, padded with blanks), month and
  // day with two digits.
  static std::string PackDateText(int aDay, int aMonth, int aYearSince2000);

 private:
  VxScreenCore& mCore;
  VxSessionPort& mSessionPort;
  VxHelpPort& mHelpPort;
  VxHelpPanelSettingPort& mHelpPanel;
  VxLibraryPort& mLibraryPort;
  VxNoteView& mNoteView;
  VxPhrasePage& mPhrasePage;
  VxAccountEntry& mAccount;
  VxRecentProjectRows& mRecentProjects;
  VxProjectFiles& mProject;
  VxCommunitySongPages& mSongPages;
  VxSoundfontRows& mSoundfonts;
  VxStartupPhases& mStartup;  // the setup ends the start-up
};
