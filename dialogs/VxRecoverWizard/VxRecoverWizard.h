// VxRecoverWizard: the content of the main screen's popup "Recover Account Access" (VX_RECOVERY_TITLE,
// VX_WIZARD_SIZE): the password-recovery wizard's three pages (VxRecoveryFlow.h) as widgets. It asks
// the server itself, on the GUI thread under a busy cursor, and stores nothing; with a new password it
// hands (user name, new password, e-mail address, code) to finish. Cancel calls cancel. Neither closes
// the popup: the owner's handlers do.
#pragma once

#include <functional>
#include <memory>
#include <string_view>

#include <QWidget>

#include "VxAccountPanes.h"
#include "VxRecoveryFlow.h"

class QStackedWidget;

// ---- Object names of the pages and buttons ----
inline constexpr std::string_view VX_RECOVERY_PAGES = "recoveryPages";
inline constexpr std::string_view VX_RECOVERY_SEND_BUTTON = "recoverySendButton";
inline constexpr std::string_view VX_RECOVERY_CANCEL_BUTTON = "recoveryCancelButton";
inline constexpr std::string_view VX_RECOVERY_START_NEXT_BUTTON = "recoveryStartNextButton";
inline constexpr std::string_view VX_RECOVERY_CHECK_BUTTON = "recoveryCheckButton";
inline constexpr std::string_view VX_RECOVERY_VALIDATE_BACK_BUTTON = "recoveryValidateBackButton";
inline constexpr std::string_view VX_RECOVERY_VALIDATE_NEXT_BUTTON = "recoveryValidateNextButton";
inline constexpr std::string_view VX_RECOVERY_PASSWORD_BACK_BUTTON = "recoveryPasswordBackButton";
inline constexpr std::string_view VX_RECOVERY_FINISH_BUTTON = "recoveryFinishButton";

class VxRecoverWizard : public QWidget {
 public:
  // aAccountServer: the server client's requests (VxAccountServerOf(link)); they must outlive the wizard.
  VxRecoverWizard(std::shared_ptr<VxAccountServer> aAccountServer, std::function<void()> aCancel,
                  VxRecoveryFinish aFinish, QWidget* aParent = nullptr);
  ~VxRecoverWizard() override;

  VxRecoveryFlow& Flow() { return *mFlow; }

 private:
  QWidget* StartPage();
  QWidget* ValidatePage();
  QWidget* PasswordPage();

  QStackedWidget* mPages;
  VxQtFormView mView;
  std::unique_ptr<VxRecoveryFlow> mFlow;
};
