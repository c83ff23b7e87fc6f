// VxAccountPage: the account panel. (The log-in and account dialogs are in VxAccountDialogs.cpp.)
#include "VxAccountPage.h"

#include <memory>

#include "VxScreenCore.h"
#include "VxUserStore.h"

VxAccountPage::VxAccountPage(VxScreenCore& aCore) : mCore(aCore) {}

// ---- Account panel ----

void VxAccountPage::RedrawAccountPanel() {
  // The texts the user store holds; the avatar picture comes with the panel's own issue.
  const std::shared_ptr<VxUserStore> store = mCore.Engine().UserStore();
  if (!store) return;
  VxWidgetHost& host = mCore.Host();
  host.SetText(VX_WIDGET_ACCOUNT_USER_NAME, store->GetAccountName());
  host.SetText(VX_WIDGET_ACCOUNT_DISPLAY_NAME, store->GetDisplayName());
  host.SetText(VX_WIDGET_ACCOUNT_BIO, store->GetBio());
}
