// The main-screen setup, the help side panel and the window size.
#include "VxScreenSetup.h"
#include "VxActionRegistry.h"
#include "VxLayoutActions.h"

#include <cstdio>

#include <QLoggingCategory>

#include "VxBlankA.h"
#include "VxLog.h"
#include "VxPhrasePage.h"
#include "VxScreenCore.h"
#include "VxStartupPhases.h"
#include "VxSessionPort.h"
#include "VxHelpPort.h"
#include "VxUserSettingPorts.h"
#include "VxLibraryPort.h"

// Brings the main screen's pages into their first state and afterwards looks after the help panel
// and the window size. SetUpMainScreen does little drawing itself: it calls the other pages
// through the references stored here, so these objects must outlive the setup. Pack summaries from
// the library go through PackRow, which takes its date from PackDateText, and reach the host as
// text records. The help panel's open state lives in the settings port; setup only reads it, while
// the toggle also writes it.
VxScreenSetup::VxScreenSetup(VxScreenCore& aCore, VxSessionPort& aSessionPort, VxHelpPort& aHelpPort,
                             VxHelpPanelSettingPort& aHelpPanel, VxLibraryPort& aLibraryPort, VxNoteView& aNoteView,
                             VxPhrasePage& aPhrasePage, VxAccountEntry& aAccount, VxRecentProjectRows& aRecentProjects,
                             VxProjectFiles& aProject, VxCommunitySongPages& aSongPages, VxSoundfontRows& aSoundfonts,
                             VxStartupPhases& aStartup)
    : mCore(aCore),
      mSessionPort(aSessionPort),
      mHelpPort(aHelpPort),
      mHelpPanel(aHelpPanel),
      mLibraryPort(aLibraryPort),
      mNoteView(aNoteView),
      mPhrasePage(aPhrasePage),
      mAccount(aAccount),
      mRecentProjects(aRecentProjects),
      mProject(aProject),
      mSongPages(aSongPages),
      mSoundfonts(aSoundfonts),
      mStartup(aStartup) {}

// Takes day, month, year but prints them in reverse: (7, 3, 24) gives "2024-03-07". The numbers
// are formatted as they come, with no check that they form a real date.
std::string VxScreenSetup::PackDateText(int aDay, int aMonth, int aYearSince2000) {
  char text[64];
  std::snprintf(text, sizeof text, "%4d-%02d-%02d", 2000 + aYearSince2000, aMonth, aDay);
  return text;
}

VxTextRecord VxScreenSetup::PackRow(const VxPackSummary& aPack) {
  // Either kind of slash counts, whichever comes last: "packs/brass/Horns" has it at index 11, so
  // the name starts at 12 and reads "Horns". A name without a slash is kept whole, and one that
  // ends in a slash gives an empty name.
  const std::size_t separator = aPack.mName.find_last_of("/\\");
  const std::string name = separator == std::string::npos ? aPack.mName : aPack.mName.substr(separator + 1);
  return {{"name", name},
          {"items", std::to_string(aPack.mItems)},
          {"version", std::to_string(aPack.mVersion)},
          {"date", PackDateText(aPack.mDay, aPack.mMonth, aPack.mYearSince2000)}};
}

void VxScreenSetup::SetUpMainScreen() {
  VxWidgetHost& host = mCore.Host();

  // The news refresh runs in the background once its worker is there.
  if (mCore.Tasks().IsRegistered(VX_TASK_REFRESH_NEWS)) mCore.Tasks().QueueTask(VX_TASK_REFRESH_NEWS);
  if (mSessionPort.GetAccountName().empty()) {
    mAccount.OpenAccountCreation();
  } else {
    mAccount.OpenLogInDialog();
  }
  mRecentProjects.RedrawRecentProjects("");
  mProject.RedrawProjectPath();
  mSongPages.ResetSongPages();

  if (mHelpPanel.IsHelpPanelOpen()) {
    host.SetWidth(VX_WIDGET_HELP_PANEL, VX_HELP_PANEL_WIDTH);
    host.SetBackgroundColour(VX_WIDGET_HELP_PANEL_TOGGLE, VX_HELP_TOGGLE_ON_COLOUR);
  } else {
    // Only the width is set here; the toggle's colour is left as it is.
    host.SetWidth(VX_WIDGET_HELP_PANEL, 0.0);
  }

  mNoteView.ShowInNoteViewWithSelectors(nullptr);
  mPhrasePage.FillOperationMenu();

  std::vector<VxTextRecord> rows;
  for (const VxPackSummary& pack : mLibraryPort.InstrumentPacks()) rows.push_back(PackRow(pack));
  host.SetRecords(VX_WIDGET_INSTRUMENT_PACK_LIST, rows);
  // Both lists share this vector, so without the clear the phrase list would begin with the
  // instrument packs.
  rows.clear();
  for (const VxPackSummary& pack : mLibraryPort.PhrasePacks()) rows.push_back(PackRow(pack));
  host.SetRecords(VX_WIDGET_PHRASE_PACK_LIST, rows);
  mSoundfonts.RedrawSoundfontList();

  mHelpPort.ShowHelpTopic(VX_HELP_WELCOME_KEY);
  ReportPreviousRun(mSessionPort.GetUserId());
  mStartup.SetPhase(VX_STARTUP_RUNNING);

  // The GUI toolkit logs from the information level on; the libraries' debug output stays quiet.
  QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false"));
}

void VxScreenSetup::ToggleHelpPanel() {
  VxWidgetHost& host = mCore.Host();
  // The stored setting, not the panel's current width, decides the direction, so width, setting
  // and colour have to change together in both branches.
  if (mHelpPanel.IsHelpPanelOpen()) {
    host.SetWidth(VX_WIDGET_HELP_PANEL, 0.0);
    mHelpPanel.SetHelpPanelOpen(false);
    host.SetBackgroundColour(VX_WIDGET_HELP_PANEL_TOGGLE, mCore.PlainButtonColour());
  } else {
    host.SetWidth(VX_WIDGET_HELP_PANEL, VX_HELP_PANEL_WIDTH);
    mHelpPanel.SetHelpPanelOpen(true);
    host.SetBackgroundColour(VX_WIDGET_HELP_PANEL_TOGGLE, VX_HELP_TOGGLE_ON_COLOUR);
  }
}

void VxScreenSetup::OnWindowResized(int aWidth, int aHeight) {
  // Each resize overwrites the previous size; nothing is redrawn from here.
  VxBlankA::windowWidth = aWidth;
  VxBlankA::windowHeight = aHeight;
}

void VxScreenSetup::RegisterActions(VxActionRegistry& aActions) {
  RegisterPageActions<VxScreenSetup>(aActions, *this, {{VX_ACTION_TOGGLE_HELP_PANEL, &VxScreenSetup::ToggleHelpPanel}});
}
