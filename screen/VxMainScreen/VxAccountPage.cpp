// VxAccountPage: the account panel. (The log-in and account dialogs are in VxAccountDialogs.cpp.)
#include "VxAccountPage.h"

#include "VxScreenCore.h"

VxAccountPage::VxAccountPage(VxScreenCore& aCore, VxLogInNotices& aNotices, VxCatalogueView& aCatalogue)
    : mCore(aCore), mNotices(aNotices), mCatalogue(aCatalogue) {}

// ---- Account panel ----

void VxAccountPage::RedrawAccountPanel() {
  const VxAccountSummary account = mCore.Engine().AccountSummary();
  VxWidgetHost& host = mCore.Host();
  host.SetText(VX_WIDGET_ACCOUNT_USER_NAME, account.mUserName);
  host.SetText(VX_WIDGET_ACCOUNT_DISPLAY_NAME, account.mDisplayName);
  host.SetText(VX_WIDGET_ACCOUNT_BIO, account.mBio);
  host.SetPicture(VX_WIDGET_ACCOUNT_AVATAR, account.mAvatar);
}
