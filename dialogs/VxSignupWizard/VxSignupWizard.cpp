// The new-account wizard's pages.
#include "VxSignupWizard.h"

#include <utility>

#include <QDesktopServices>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QUrl>
#include <QVBoxLayout>

#include "VxConstants.h"
#include "VxLog.h"
#include "VxQ.h"

namespace {

// A page: its heading, then its rows, and at the bottom the back and next buttons it has.
struct Page {
  // Both pointers are borrowed: the widget belongs to its Qt parent and the layout to the widget,
  // so a Page can be copied and dropped freely once the page is built.
  QWidget* mWidget;
  QVBoxLayout* mRows;
};

// Passing the widget to the layout's constructor installs the layout, so whatever is added to
// mRows later becomes a child of this page. The parent given here is provisional, as the stack
// takes the page over in addWidget.
Page NewPage(std::string_view aHeading, QWidget* aParent) {
  auto* widget = new QWidget(aParent);
  auto* rows = new QVBoxLayout(widget);
  rows->addWidget(VxPaneHeading(aHeading, widget));
  return {widget, rows};
}

// Call it last for a page, since it appends below the rows already there. An empty aBack or aNext
// leaves that button out. Without aNextName the next button gets its numbered name, so page 2 has
// "signupNextButton2".
void AddNavigation(const Page& aPage, int aNumber, std::function<void()> aBack, std::string_view aNextCaption,
                   std::function<void()> aNext, std::string aNextName = {}) {
  // Takes up spare height and so keeps the buttons at the bottom of a page with few rows.
  aPage.mRows->addStretch(1);
  auto* row = new QHBoxLayout();
  if (aBack) row->addWidget(VxPaneButton("Back", VxSignupBackButton(aNumber), std::move(aBack), aPage.mWidget));
  // The stretch is added even without a back button; otherwise a lone next button would not be
  // held to the right edge.
  row->addStretch(1);
  if (aNext) {
    if (aNextName.empty()) aNextName = VxSignupNextButton(aNumber);
    QPushButton* next = VxPaneButton(aNextCaption, aNextName, std::move(aNext), aPage.mWidget);
    next->setDefault(true);
    row->addWidget(next);
  }
  aPage.mRows->addLayout(row);
}

}  // namespace

std::string VxSignupBackButton(int aPage) { return "signupBackButton" + std::to_string(aPage); }
std::string VxSignupNextButton(int aPage) { return "signupNextButton" + std::to_string(aPage); }

// mView is built from mPages, and members are initialised in the order the class declares them, so
// mPages must stay declared ahead of mView. mFlow keeps a reference to mView and is declared after
// it, which means it is destroyed first.
VxSignupWizard::VxSignupWizard(std::shared_ptr<VxAccountServer> aAccountServer, std::function<void()> aLogIn,
                               VxSignupFinish aFinish, QWidget* aParent)
    : QWidget(aParent), mPages(new QStackedWidget(this)), mView(this, mPages) {
  VxApplyAccountLook(this);
  mPages->setObjectName(VxQ(VX_SIGNUP_PAGES));
  // The flow gets the wrapped server, not the one passed in, so its requests go through the
  // wrapper. The button handlers below capture the wizard and look up mFlow only when clicked.
  mFlow = std::make_unique<VxSignupFlow>(mView, std::make_shared<VxOffThreadAccountServer>(std::move(aAccountServer)),
                                         std::move(aFinish));
  // A page's index in the stack is the order of these calls, and it must equal its VxSignupPage
  // value: Welcome is added first and is 0, Ready is added sixth and is 5. A page inserted here
  // without renumbering the enum would make the flow's steps show the wrong page.
  mPages->addWidget(WelcomePage(std::move(aLogIn)));
  mPages->addWidget(LicensePage());
  mPages->addWidget(AccountPage());
  mPages->addWidget(EmailPage());
  mPages->addWidget(ProfilePage());
  mPages->addWidget(ReadyPage());
  mPages->setCurrentIndex(VX_SIGNUP_WELCOME);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(mPages);
}

VxSignupWizard::~VxSignupWizard() = default;

void VxSignupWizard::OpenTermsPage() {
  const std::string address = VxTermsPageAddress(VxWebSite());
  // The refusal is handled before openUrl, which hands an address of whatever scheme to the
  // desktop.
  if (address.empty()) {
    print_("Terms page not opened: the web site's address is neither https nor local", "APP");
    return;
  }
  QDesktopServices::openUrl(QUrl(QString::fromStdString(address)));
}

// The log-in handler is moved on into its button and the wizard keeps no copy, so this can be
// called just once with it.
QWidget* VxSignupWizard::WelcomePage(std::function<void()> aLogIn) {
  const Page page = NewPage("Welcome to Tuvora Music!", this);
  page.mRows->addWidget(
      VxPaneText("Create your free account to share your songs with the community, discover the "
                 "songs of others and remix them.\n\n"
                 "It takes a few steps: accept the terms, choose a username and a password, confirm "
                 "your email address and tell others who you are.",
                 page.mWidget));
  page.mRows->addSpacing(16);
  page.mRows->addWidget(VxPaneText("Already registered?", page.mWidget));
  page.mRows->addWidget(
      VxPaneButton("I Already Have an Account", VX_SIGNUP_LOG_IN_BUTTON, std::move(aLogIn), page.mWidget), 0,
      Qt::AlignLeft);
  // The empty back function is what leaves the first page without a back button.
  AddNavigation(page, VX_SIGNUP_WELCOME, {}, "Next", [this] { mFlow->ContinueFromWelcome(); });
  return page.mWidget;
}

QWidget* VxSignupWizard::LicensePage() {
  const Page page = NewPage("Terms of Use", this);
  page.mRows->addWidget(
      VxPaneText("The Tuvora Music community has terms of use: they say what you may share, who may "
                 "remix the songs you share and how your account data is kept.\n\n"
                 "Please read them before you go on. By clicking 'I Agree' you accept them.",
                 page.mWidget));
  page.mRows->addWidget(VxPaneButton(
                            "Read the Terms", VX_SIGNUP_TERMS_BUTTON, [this] { OpenTermsPage(); }, page.mWidget),
                        0, Qt::AlignLeft);
  // Agreeing is nothing more than this page's next button: the step is not recorded, and the flow
  // does not test whether the terms were opened.
  AddNavigation(
      page, VX_SIGNUP_LICENSE, [this] { mFlow->BackToWelcome(); }, "I Agree", [this] { mFlow->ContinueFromLicense(); });
  return page.mWidget;
}

QWidget* VxSignupWizard::AccountPage() {
  const Page page = NewPage("Your Account", this);
  page.mRows->addWidget(VxPaneText("Username (letters, digits and underscores):", page.mWidget));
  auto* nameRow = new QHBoxLayout();
  // The flow reaches inputs and labels by object name only. A widget created under another
  // constant than the one VxSignupFlow uses would still compile, but the flow would not find it.
  QLineEdit* name = VxPaneInput(VX_SIGNUP_NAME_INPUT, "Username", page.mWidget);
  // QLineEdit cuts typed and pasted text at this length, so an overlong name never reaches the
  // check.
  name->setMaxLength(VX_SIGNUP_NAME_MAX_LENGTH);
  nameRow->addWidget(name, 1);
  // The name is checked on this click alone. Editing it afterwards starts no new check; the
  // comparison in ContinueFromAccount notices the change instead.
  nameRow->addWidget(VxPaneButton(
      "Check Availability", VX_SIGNUP_CHECK_NAME_BUTTON, [this] { mFlow->CheckNameAvailability(); }, page.mWidget));
  page.mRows->addLayout(nameRow);
  page.mRows->addWidget(VxStatusLabel(VX_SIGNUP_NAME_LABEL,
                                      "Click 'Check Availability' to see whether the "
                                      "username is free.",
                                      page.mWidget));
  page.mRows->addSpacing(12);
  page.mRows->addWidget(VxPaneText("Password:", page.mWidget));
  page.mRows->addWidget(VxPaneInput(VX_SIGNUP_PASSWORD_INPUT, "Password", page.mWidget, true));
  // Starts with the same text that the gate shows in the error colour, which is why passing the
  // gate needs only a colour change.
  page.mRows->addWidget(VxStatusLabel(VX_SIGNUP_PASSWORD_LABEL, VX_TEXT_PASSWORD_RULE, page.mWidget));
  AddNavigation(
      page, VX_SIGNUP_ACCOUNT, [this] { mFlow->BackToLicense(); }, "Next", [this] { mFlow->ContinueFromAccount(); });
  return page.mWidget;
}

QWidget* VxSignupWizard::EmailPage() {
  const Page page = NewPage("Your Email Address", this);
  page.mRows->addWidget(VxPaneText("We send a verification code to your email address.", page.mWidget));
  auto* addressRow = new QHBoxLayout();
  addressRow->addWidget(VxPaneInput(VX_SIGNUP_EMAIL_INPUT, "Email address", page.mWidget), 1);
  addressRow->addWidget(VxPaneButton(
      "Request Code", VX_SIGNUP_REQUEST_CODE_BUTTON, [this] { mFlow->RequestVerificationCode(); }, page.mWidget));
  page.mRows->addLayout(addressRow);
  page.mRows->addWidget(
      VxStatusLabel(VX_SIGNUP_REQUEST_LABEL, "Type your email address and click 'Request Code'.", page.mWidget));
  // A second line for the code request, blank until there is something to say; the flow hands its
  // name to mVerification along with the first.
  page.mRows->addWidget(VxStatusLabel(VX_SIGNUP_REQUEST_LABEL2, VX_TEXT_BLANK_LINE, page.mWidget));
  page.mRows->addSpacing(12);
  auto* codeRow = new QHBoxLayout();
  codeRow->addWidget(VxPaneInput(VX_SIGNUP_CODE_INPUT, "Code from the email", page.mWidget), 1);
  codeRow->addWidget(VxPaneButton(
      "Validate", VX_SIGNUP_CHECK_CODE_BUTTON, [this] { mFlow->CheckVerificationCode(); }, page.mWidget));
  page.mRows->addLayout(codeRow);
  page.mRows->addWidget(VxStatusLabel(VX_SIGNUP_CODE_LABEL, VX_TEXT_TYPE_CODE, page.mWidget));
  AddNavigation(
      page, VX_SIGNUP_EMAIL, [this] { mFlow->BackToAccount(); }, "Next", [this] { mFlow->ContinueFromEmail(); });
  return page.mWidget;
}

QWidget* VxSignupWizard::ProfilePage() {
  const Page page = NewPage("Your Profile", this);
  page.mRows->addWidget(VxPaneText("Display name:", page.mWidget));
  page.mRows->addWidget(VxPaneInput(VX_SIGNUP_DISPLAY_NAME_INPUT, "Display name", page.mWidget));
  page.mRows->addWidget(VxStatusLabel(VX_SIGNUP_DISPLAY_NAME_LABEL, VX_TEXT_DISPLAY_NAME_RULE, page.mWidget));
  page.mRows->addSpacing(12);
  page.mRows->addWidget(VxPaneText("About you (optional):", page.mWidget));
  auto* bio = new QPlainTextEdit(page.mWidget);
  // This input is built by hand, so its name must be set here for Finish to read the text. It has
  // no status label because ContinueFromProfile does not test it.
  bio->setObjectName(VxQ(VX_SIGNUP_BIO_INPUT));
  // Without this, Tab would insert a tab character and keyboard users could not move on to the
  // buttons with it.
  bio->setTabChangesFocus(true);
  bio->setPlaceholderText("A few words about you and your music");
  page.mRows->addWidget(bio, 1);
  AddNavigation(
      page, VX_SIGNUP_PROFILE, [this] { mFlow->BackToEmail(); }, "Next", [this] { mFlow->ContinueFromProfile(); });
  return page.mWidget;
}

QWidget* VxSignupWizard::ReadyPage() {
  const Page page = NewPage("Ready!", this);
  page.mRows->addWidget(
      VxPaneText("Everything is ready. Click 'Create Account' to create your account; you can log in "
                 "with it right after.",
                 page.mWidget));
  // The explicit name replaces the numbered one, so no "signupNextButton5" exists; look for
  // VX_SIGNUP_FINISH_BUTTON instead.
  AddNavigation(
      page, VX_SIGNUP_READY, [this] { mFlow->BackToProfile(); }, "Create Account", [this] { mFlow->Finish(); },
      std::string(VX_SIGNUP_FINISH_BUTTON));
  return page.mWidget;
}
