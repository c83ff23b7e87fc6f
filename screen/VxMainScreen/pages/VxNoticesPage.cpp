// VxNoticesPage: the popups after the log-in, the software update and the About popup.
#include "VxNoticesPage.h"
#include "VxActionRegistry.h"
#include "VxLayoutActions.h"

#include <stdexcept>
#include <utility>

#include <QPointer>

#include "VxAccountPanes.h"
#include "VxConstants.h"
#include "VxFetchQueue.h"
#include "VxHelpViewer.h"
#include "VxLog.h"
#include "VxScreenCore.h"
#include "VxSelfUpdate.h"
#include "VxSelfUpdatePort.h"
#include "VxHelpPort.h"
#include "VxStartupPort.h"
#include "VxAccountPort.h"
#include "VxStoredAccountPorts.h"

namespace {

// The casts are explicit because the braces of the returned value reject an implicit narrowing
// conversion.
VxPopupSize FixedSize(VxPaneSize aSize) {
  return {false, static_cast<double>(aSize.mWidth), static_cast<double>(aSize.mHeight)};
}

}  // namespace

// The shared holder is created here with an empty QPointer, so RefreshUpdateProgress can look into
// it before any progress popup has been built. The popup's factory later stores its pane in the
// same holder.
VxNoticesPage::VxNoticesPage(VxScreenCore& aCore, VxHelpPort& aHelpPort, VxStartupPort& aStartupPort,
                             VxAccountPort& aAccountPort, VxLogInNoticeSettingsPort& aNoticeSettings,
                             VxSelfUpdatePort& aSelfUpdate)
    : mCore(aCore),
      mHelpPort(aHelpPort),
      mStartupPort(aStartupPort),
      mAccountPort(aAccountPort),
      mNoticeSettings(aNoticeSettings),
      mUpdater(aSelfUpdate),
      mProgressPane(std::make_shared<QPointer<VxUpdateProgressPane>>()) {}

// Has to run before StartUpdate queues the task. PrepareUpdateWorker does the work and returns a
// number, which OnUpdatePrepared then reads from the record. Both callbacks hold this page by
// pointer, so it must outlive the task.
void VxNoticesPage::RegisterTasks() {
  mCore.Tasks().RegisterTask(
      VX_TASK_SELF_UPDATE,
      [this](const VxTaskValue& aData, std::stop_token aStop) { return PrepareUpdateWorker(aData, aStop); },
      [this](const VxTaskRecord& aRecord) { OnUpdatePrepared(aRecord); });
}

// Strictly greater: with build 120 running, a newest build of 120 offers nothing and 121 does.
bool VxNoticesPage::IsNewerBuildKnown() const { return mAccountPort.GetNewestBuild() > VX_BUILD_NUMBER; }

// ---- Notices after the log-in ----

void VxNoticesPage::AfterLogInGreeting() {
  // Closes whichever popup is on top, so it has to come before the first notice opens.
  mCore.CloseTopPopup();
  // The notices form a chain: note, welcome, update offer. A notice that is switched off hands
  // over to the next one directly, so switching one off never cuts off those behind it.
  if (!mNoticeSettings.IsPleaseNoteShownAtLogIn()) {
    ShowWelcome();
    return;
  }
  mCore.OpenPopup({std::string(VX_NOTE_TITLE),
                   VxWidgetContent{"noticePopup",
                                   [this](QWidget* aParent) -> QWidget* {
                                     return new VxNotePane(
                                         [this](bool aDoNotShowAgain) {
                                           mCore.RunReportingFailures("Notice close",
                                                                      [&] { CloseNotice(aDoNotShowAgain); });
                                         },
                                         aParent);
                                   }},
                   FixedSize(VX_NOTE_SIZE), mCore.PopupOverlayColour()});
}

void VxNoticesPage::CloseNotice(bool aDoNotShowAgain) {
  mCore.CloseTopPopup();
  // The pane reports "do not show again" while the setting holds "show", hence the negation: a
  // ticked box stores false. An unticked box stores true.
  mNoticeSettings.SetPleaseNoteShownAtLogIn(!aDoNotShowAgain);
  ShowWelcome();
}

void VxNoticesPage::ShowWelcome() {
  if (!mNoticeSettings.IsWelcomeShownAtLogIn()) {
    // Switching the welcome off does not silence the update offer, which otherwise follows in
    // CloseWelcome.
    if (IsNewerBuildKnown()) OfferUpdate();
    return;
  }
  // Fetched before the popup opens and captured by value; copying a QImage shares its pixels, so
  // the copies cost little.
  const QImage picture = mHelpPort.GetCharacterPicture(VX_WELCOME_PICTURE);
  mCore.OpenPopup({std::string(VX_WELCOME_TITLE),
                   VxWidgetContent{"welcomePopup",
                                   [this, picture](QWidget* aParent) -> QWidget* {
                                     return new VxWelcomePane(
                                         picture,
                                         [this](bool aDoNotShowAgain) {
                                           mCore.RunReportingFailures("Welcome close",
                                                                      [&] { CloseWelcome(aDoNotShowAgain); });
                                         },
                                         aParent);
                                   }},
                   FixedSize(VX_WELCOME_SIZE), mCore.PopupOverlayColour()});
}

void VxNoticesPage::CloseWelcome(bool aDoNotShowAgain) {
  mCore.CloseTopPopup();
  mNoticeSettings.SetWelcomeShownAtLogIn(!aDoNotShowAgain);
  // Asked only now, after the welcome has closed, so a newest build that became known while the
  // popup was open still counts.
  if (IsNewerBuildKnown()) OfferUpdate();
}

// ---- Software update ----

void VxNoticesPage::OfferUpdate() {
  // This text is only for display in the offer. StartUpdate asks for the build and version again
  // when it queues the task.
  const std::string nextVersion = mAccountPort.GetNewestVersionText();
  mCore.OpenPopup({std::string(VX_UPDATE_TITLE),
                   VxWidgetContent{"updateOfferPopup",
                                   [this, nextVersion](QWidget* aParent) -> QWidget* {
                                     return new VxUpdateOfferPane(
                                         std::string(VX_VERSION_TEXT), nextVersion, mCore.CloseTopPopupAction(),
                                         [this] { mCore.RunReportingFailures("Update", [this] { StartUpdate(); }); },
                                         aParent);
                                   }},
                   FixedSize(VX_UPDATE_OFFER_SIZE), mCore.PopupOverlayColour()});
}

void VxNoticesPage::StartUpdate() {
  // The offer goes first, so that the progress popup takes its place instead of opening above it.
  mCore.CloseTopPopup();
  // The handle is kept so that OnUpdatePrepared can close exactly this popup, even if another one
  // has opened above it by then.
  mProgressPopup = mCore.OpenPopup({std::string(VX_UPDATE_TITLE),
                                    VxWidgetContent{"updateProgressPopup",
                                                    [shown = mProgressPane](QWidget* aParent) -> QWidget* {
                                                      // The factory reaches the holder through its own
                                                      // shared pointer. The QPointer inside turns null by
                                                      // itself when Qt deletes the pane, so no stale
                                                      // pointer is left for the tick.
                                                      auto* pane = new VxUpdateProgressPane(aParent);
                                                      *shown = pane;
                                                      return pane;
                                                    }},
                                    FixedSize(VX_UPDATE_PROGRESS_SIZE), mCore.PopupOverlayColour()});
  // The worker gets its inputs as values collected here and asks no port for them itself. The keys
  // must match those PrepareUpdateWorker reads, where a missing one silently becomes 0 or an empty
  // text.
  mCore.Tasks().QueueTask(VX_TASK_SELF_UPDATE, VxJson{{"build", mAccountPort.GetNewestBuild()},
                                                      {"version", mAccountPort.GetNewestVersionText()},
                                                      {"folder", mStartupPort.GetDataFolder()}});
}

VxTaskValue VxNoticesPage::PrepareUpdateWorker(const VxTaskValue& aData, std::stop_token aStop) {
  const auto* inputs = std::any_cast<VxJson>(&aData);
  // The pointer form of any_cast gives null for data of another type instead of throwing, so wrong
  // input ends as a result code.
  if (!inputs) return std::int64_t{VX_UPDATE_MANIFEST_NOT_TAKEN};
  const std::int64_t build = inputs->value("build", std::int64_t{0});
  const std::string version = inputs->value("version", std::string());
  const std::string folder = inputs->value("folder", std::string());
  std::atomic<int>& shown = mUpdateProgress;
  VxSelfUpdatePort& updater = mUpdater;
  // A step posts its text; the tick refreshes the progress popup while the step's pause or the copy
  // runs (the manifest request and the folder creation run after the refresh has stopped).
  auto pause = [&](std::string_view aText, std::chrono::milliseconds aWait) {
    // The text is set before the flag is raised, so a tick that sees the flag finds the text of
    // the new step.
    updater.SetStepText(std::string(aText));
    shown.store(VX_UPDATE_POPUP_REFRESH);
    const bool goOn = PauseUnlessStopped(aWait, aStop);
    // Lowered before the outcome is returned, so a stopped pause does not leave the tick
    // refreshing either.
    shown.store(VX_UPDATE_POPUP_UNCHANGED);
    return goOn;
  };
  if (!pause(VX_TEXT_UPDATE_STEP_MANIFEST, VX_UPDATE_MANIFEST_PAUSE)) return std::int64_t{VX_TASK_WORKER_FAILED};
  // Fetching and taking the manifest share one code. If the download returns 7, code becomes 7 and
  // TakeUpdateManifest is not called; 0 means that both succeeded.
  int code = [&] {
    const auto [fetched, manifest] = mAccountPort.DownloadUpdateManifest(build);
    if (fetched != 0) return fetched;
    return updater.TakeUpdateManifest(folder, VX_BUILD_NUMBER, std::string(VX_VERSION_TEXT), build, version, manifest);
  }();
  if (code != 0) return std::int64_t{code};
  if (!pause(VX_TEXT_UPDATE_STEP_FOLDER, VX_UPDATE_FOLDER_PAUSE)) return std::int64_t{VX_TASK_WORKER_FAILED};
  code = updater.MakeNewVersionFolder();
  if (code != 0 || aStop.stop_requested()) return std::int64_t{code};
  updater.SetStepText(std::string(VX_TEXT_UPDATE_STEP_COPY));
  // The flag stays up for the whole copy, because RefreshUpdateProgress reads the current file and
  // the progress from the updater while it runs.
  shown.store(VX_UPDATE_POPUP_REFRESH);
  code = updater.CopyUnchangedFiles();
  shown.store(VX_UPDATE_POPUP_UNCHANGED);
  return std::int64_t{code};
}

void VxNoticesPage::RefreshUpdateProgress() {
  if (!mProgressPopup) return;
  // Two conditions must hold: the popup was opened and not yet closed by OnUpdatePrepared, and its
  // pane exists. The pointer is null until the factory has run and again after Qt has deleted the
  // pane.
  VxUpdateProgressPane* pane = *mProgressPane;
  if (!pane) return;
  pane->ShowStep(mUpdater.StepText());
  pane->ShowFile(mUpdater.CurrentFileText());
  pane->ShowProgress(mUpdater.CopyProgress());
}

void VxNoticesPage::OnUpdatePrepared(const VxTaskRecord& aRecord) {
  // The progress popup goes whatever the result was. Resetting the handle makes later calls of
  // RefreshUpdateProgress return at once.
  if (mProgressPopup) {
    mCore.ClosePopup(*mProgressPopup);
    mProgressPopup.reset();
  }
  const std::optional<std::int64_t> result = TaskNumberOf(aRecord.mResult);
  // The order matters: the number is read only after the check that there is one. A missing
  // download owner counts as a failed preparation too, since the queue below cannot be created
  // without it.
  if (TaskFailureOf(aRecord.mResult) || !result || *result != 0 || !mDownloadOwner) {
    mCore.ShowMessageBox(VX_MESSAGE_FAILURE, std::string(VX_TEXT_UPDATE_PREPARATION_FAILED),
                         mCore.CloseTopPopupAction());
    return;
  }
  const std::shared_ptr<VxJson> files = mUpdater.DownloadList();
  for (const VxJson& entry : *files) print_("  - " + entry.value("name", std::string()), "DOWNLOAD");
  // The queue is held in a member, so it lives on after this method returns; a later update
  // replaces it. Its items, folder and version are set before its popup opens.
  mDownloadQueue = VxFetchQueue::Create(
      *mDownloadOwner, std::string(VX_UPDATE_DOWNLOAD_TITLE), [this](int aCode, const std::string& aText) {
        mCore.RunReportingFailures("Update download", [&] { OnUpdateFilesDownloaded(aCode, aText); });
      });
  mDownloadQueue->SetItems(files);
  mDownloadQueue->SetDestinationFolder(mUpdater.AppFolder());
  mDownloadQueue->SetVersionText(mUpdater.NewestVersion());
  mDownloadQueue->OpenPopup(VX_DOWNLOAD_UPDATE_FILE);
}

void VxNoticesPage::OnUpdateFilesDownloaded(int aCode, const std::string& /*aMessage*/) {
  mCore.CloseTopPopup();
  // The version is switched only after a complete download; otherwise the download's code is
  // passed on. The log tells the cases apart: download status 5 is logged with code 5, while a
  // failed switch has download status 0 beside its own code.
  const int switched = aCode == 0 ? mUpdater.SwitchCurrentVersion() : aCode;
  if (switched == 0) {
    mCore.ShowMessageBox(VX_MESSAGE_SUCCESS, std::string(VX_TEXT_UPDATE_DONE), mCore.CloseTopPopupAction());
    return;
  }
  LogError("An error occurred while updating the application (download status " + std::to_string(aCode) + ")", switched,
           "APP");
  mCore.ShowMessageBox(VX_MESSAGE_FAILURE, std::string(VX_TEXT_UPDATE_FAILED), mCore.CloseTopPopupAction());
}

// ---- About ----

void VxNoticesPage::OpenAbout() {
  const std::string versionLine = VxAboutVersionLine();
  mCore.OpenPopup({std::string(VX_ABOUT_TITLE),
                   VxWidgetContent{"aboutPopup",
                                   [this, versionLine](QWidget* aParent) -> QWidget* {
                                     return new VxAboutPane(
                                         versionLine, [this] { mCore.CloseTopPopupAndRestoreHelp(); }, aParent);
                                   }},
                   FixedSize(VX_ABOUT_SIZE), mCore.PopupOverlayColour()});
  // The topic is shown only for as long as the popup is open, which is why the pane closes through
  // CloseTopPopupAndRestoreHelp and not through the plain close action.
  mHelpPort.ShowPassingHelpTopic(VX_HELP_ABOUT);
}

void VxNoticesPage::RegisterActions(VxActionRegistry& aActions) {
  // About is the only popup here with a layout action; the others open from the log-in chain or
  // from each other's callbacks.
  RegisterPageActions<VxNoticesPage>(aActions, *this, {{VX_ACTION_OPEN_ABOUT, &VxNoticesPage::OpenAbout}});
}
