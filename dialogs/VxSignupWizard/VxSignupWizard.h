// VxSignupWizard: the content of the main screen's popup "Create Your Account" (VX_SIGNUP_TITLE,
// VX_WIZARD_SIZE): the new-account wizard's six pages (VxSignupFlow.h) as widgets. It asks the server
// itself, on the GUI thread under a busy cursor, and stores nothing; at its end it hands the six
// values to finish. "I Already Have an Account" on the first page calls logIn. Neither closes the
// popup: the owner's handlers do.
#pragma once

#include <functional>
#include <memory>

#include <QWidget>

#include "VxAccountPanes.h"
#include "VxSignupFlow.h"

class QStackedWidget;

// ---- Object names of the pages and buttons ----
inline constexpr std::string_view VX_SIGNUP_PAGES = "signupPages";
inline constexpr std::string_view VX_SIGNUP_LOG_IN_BUTTON = "signupLogInButton";
inline constexpr std::string_view VX_SIGNUP_TERMS_BUTTON = "signupTermsButton";
inline constexpr std::string_view VX_SIGNUP_CHECK_NAME_BUTTON = "signupCheckNameButton";
inline constexpr std::string_view VX_SIGNUP_REQUEST_CODE_BUTTON = "signupRequestCodeButton";
inline constexpr std::string_view VX_SIGNUP_CHECK_CODE_BUTTON = "signupCheckCodeButton";
inline constexpr std::string_view VX_SIGNUP_FINISH_BUTTON = "signupFinishButton";
// Every page but the first has a back button, every page but the last a next button:
// "signupBackButton<page>", "signupNextButton<page>" (page = VxSignupPage).
std::string VxSignupBackButton(int aPage);
std::string VxSignupNextButton(int aPage);
// The longest user name the server accepts.
inline constexpr int VX_SIGNUP_NAME_MAX_LENGTH = 64;

class VxSignupWizard : public QWidget {
 public:
  // aAccountServer: the server client's requests (VxAccountServerOf(link)); they must outlive the wizard.
  VxSignupWizard(std::shared_ptr<VxAccountServer> aAccountServer, std::function<void()> aLogIn, VxSignupFinish aFinish,
                 QWidget* aParent = nullptr);
  ~VxSignupWizard() override;

  VxSignupFlow& Flow() { return *mFlow; }
  // Opens the terms page in the user's browser (nothing, and a log line, when the site's address is not
  // one to open).
  void OpenTermsPage();

 private:
  QWidget* WelcomePage(std::function<void()> aLogIn);
  QWidget* LicensePage();
  QWidget* AccountPage();
  QWidget* EmailPage();
  QWidget* ProfilePage();
  QWidget* ReadyPage();

  QStackedWidget* mPages;
  VxQtFormView mView;
  std::unique_ptr<VxSignupFlow> mFlow;
};
