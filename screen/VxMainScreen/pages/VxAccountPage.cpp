// VxAccountPage: the account panel. (The log-in and account dialogs are in VxAccountDialogs.cpp.)
#include "VxAccountPage.h"
#include "VxActionRegistry.h"
#include "VxLayoutActions.h"
#include "VxServerTasks.h"

#include <any>

#include "VxAccountPort.h"
#include "VxStoredAccountPorts.h"
#include "VxScreenCore.h"
#include "VxHelpPort.h"
#include "VxSessionPort.h"

// Fills the account panel and wires the page's actions and server tasks to their handlers. The
// constructor registers the log-in task itself, since its worker calls the page's own account
// port, while the profile tasks wait for RegisterTasks, which takes their workers from
// VxServerTasks. The registered lambdas capture this, so the page must outlive any task that can
// still run them. A finished profile download leads back to RedrawAccountPanel.
VxAccountPage::VxAccountPage(VxScreenCore& aCore, const VxAccountPagePorts& aPorts, VxLogInNotices& aNotices,
                             VxCatalogueView& aCatalogue, VxProjectFiles& aProject)
    : mCore(aCore),
      mSessionPort(aPorts.mSession),
      mHelpPort(aPorts.mHelp),
      mAccountPort(aPorts.mAccount),
      mStoredAccount(aPorts.mStoredAccount),
      mAccountRequests(aPorts.mAccountRequests),
      mNotices(aNotices),
      mCatalogue(aCatalogue),
      mProject(aProject) {
  // The log-in request runs off the GUI thread; only its outcome comes back to the page.
  mCore.Tasks().RegisterTask(
      VX_TASK_LOG_IN,
      [this](const VxTaskValue& aData, std::stop_token) -> VxTaskValue {
        // The cast is exact: data of another type than VxLogInRequest throws std::bad_any_cast.
        // The reference spares a copy of the password.
        const auto& request = std::any_cast<const VxLogInRequest&>(aData);
        // Stored as std::int64_t on purpose, because std::any_cast finds a value only under its
        // exact type.
        return std::int64_t{mAccountPort.LogIn(request.mName, request.mPassword)};
      },
      [this](const VxTaskRecord& aRecord) { OnLoggedIn(aRecord); });
}

// ---- Account panel ----

void VxAccountPage::RedrawAccountPanel() {
  const VxAccountSummary account = mAccountPort.AccountSummary();
  VxWidgetHost& host = mCore.Host();
  host.SetText(VX_WIDGET_ACCOUNT_USER_NAME, account.mUserName);
  host.SetText(VX_WIDGET_ACCOUNT_DISPLAY_NAME, account.mDisplayName);
  host.SetText(VX_WIDGET_ACCOUNT_BIO, account.mBio);
  host.SetPicture(VX_WIDGET_ACCOUNT_AVATAR, account.mAvatar);
}

void VxAccountPage::RegisterActions(VxActionRegistry& aActions) {
  RegisterPageActions<VxAccountPage>(aActions, *this,
                                     {
                                         {VX_ACTION_OPEN_PROFILE_EDITOR, &VxAccountPage::OpenProfileEditor},
                                         {VX_ACTION_OPEN_SETTINGS, &VxAccountPage::OpenSettings},
                                     });
}

void VxAccountPage::RegisterTasks(VxServerTasks& aWorkers) {
  // The record is ignored, so the panel is redrawn from the port's summary after a failed download
  // too.
  mCore.Tasks().RegisterTask(VX_TASK_DOWNLOAD_PROFILE, aWorkers.WorkerOf(&VxServerTasks::FetchProfileWorker),
                             [this](const VxTaskRecord&) { RedrawAccountPanel(); });
  mCore.Tasks().RegisterTask(VX_TASK_UPLOAD_PROFILE, aWorkers.WorkerOf(&VxServerTasks::UploadProfileWorker),
                             [this](const VxTaskRecord& aRecord) { OnProfileUploaded(aRecord); });
}
