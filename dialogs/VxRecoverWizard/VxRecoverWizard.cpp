// The password-recovery wizard's pages.
#include "VxRecoverWizard.h"

#include <utility>

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "VxQ.h"

namespace {

// A page with its heading; the rows go into the returned layout.
QVBoxLayout* NewPage(std::string_view aHeading, QWidget*& aPage, QWidget* aParent) {
  aPage = new QWidget(aParent);
  auto* rows = new QVBoxLayout(aPage);
  rows->addWidget(VxPaneHeading(aHeading, aPage));
  return rows;
}

// The bottom row of a page: its buttons, the first on the left, the others on the right.
void AddButtons(QVBoxLayout* aRows, QPushButton* aLeft, std::initializer_list<QPushButton*> aRight) {
  aRows->addStretch(1);
  auto* row = new QHBoxLayout();
  row->addWidget(aLeft);
  row->addStretch(1);
  for (QPushButton* button : aRight) row->addWidget(button);
  aRows->addLayout(row);
}

}  // namespace

VxRecoverWizard::VxRecoverWizard(std::shared_ptr<VxAccountServer> aAccountServer, std::function<void()> aCancel,
                                 VxRecoveryFinish aFinish, QWidget* aParent)
    : QWidget(aParent), mPages(new QStackedWidget(this)), mView(this, mPages) {
  VxApplyAccountLook(this);
  mPages->setObjectName(VxQ(VX_RECOVERY_PAGES));
  mFlow = std::make_unique<VxRecoveryFlow>(mView, std::make_shared<VxOffThreadAccountServer>(std::move(aAccountServer)),
                                           std::move(aCancel), std::move(aFinish));
  mPages->addWidget(StartPage());
  mPages->addWidget(ValidatePage());
  mPages->addWidget(PasswordPage());
  mPages->setCurrentIndex(VX_RECOVERY_START);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(mPages);
}

VxRecoverWizard::~VxRecoverWizard() = default;

QWidget* VxRecoverWizard::StartPage() {
  QWidget* page = nullptr;
  QVBoxLayout* rows = NewPage("Forgot your password?", page, this);
  rows->addWidget(
      VxPaneText("Type the email address or the username of your account. We send a recovery code "
                 "to the account's email address.",
                 page));
  auto* entryRow = new QHBoxLayout();
  entryRow->addWidget(VxPaneInput(VX_RECOVERY_ENTRY_INPUT, "Email address or username", page), 1);
  entryRow->addWidget(VxPaneButton(
      "Send Code", VX_RECOVERY_SEND_BUTTON, [this] { mFlow->RequestRecoveryCode(); }, page));
  rows->addLayout(entryRow);
  rows->addWidget(VxStatusLabel(VX_RECOVERY_SEND_LABEL, VX_TEXT_BLANK_LINE, page));
  QPushButton* next = VxPaneButton(
      "Next", VX_RECOVERY_START_NEXT_BUTTON, [this] { mFlow->ShowValidatePage(); }, page);
  AddButtons(rows,
             VxPaneButton(
                 "Cancel", VX_RECOVERY_CANCEL_BUTTON, [this] { mFlow->Cancel(); }, page),
             {next});
  return page;
}

QWidget* VxRecoverWizard::ValidatePage() {
  QWidget* page = nullptr;
  QVBoxLayout* rows = NewPage("Recovery Code", page, this);
  rows->addWidget(VxPaneText("Type the code found in the email and click 'Validate'.", page));
  auto* codeRow = new QHBoxLayout();
  codeRow->addWidget(VxPaneInput(VX_RECOVERY_CODE_INPUT, "Code from the email", page), 1);
  codeRow->addWidget(VxPaneButton(
      "Validate", VX_RECOVERY_CHECK_BUTTON, [this] { mFlow->CheckRecoveryCode(); }, page));
  rows->addLayout(codeRow);
  rows->addWidget(VxStatusLabel(VX_RECOVERY_CODE_LABEL, VX_TEXT_BLANK_LINE, page));
  AddButtons(rows,
             VxPaneButton(
                 "Back", VX_RECOVERY_VALIDATE_BACK_BUTTON, [this] { mFlow->BackToStart(); }, page),
             {VxPaneButton(
                 "Next", VX_RECOVERY_VALIDATE_NEXT_BUTTON, [this] { mFlow->ContinueFromValidate(); }, page)});
  return page;
}

QWidget* VxRecoverWizard::PasswordPage() {
  QWidget* page = nullptr;
  QVBoxLayout* rows = NewPage("New Password", page, this);
  rows->addWidget(VxPaneText(VX_TEXT_YOUR_USER_NAME, page, VX_RECOVERY_USER_NAME_LABEL));
  rows->addSpacing(12);
  rows->addWidget(VxPaneText("Choose your new password:", page));
  rows->addWidget(VxPaneInput(VX_RECOVERY_PASSWORD_INPUT, "New password", page, true));
  rows->addWidget(VxStatusLabel(VX_RECOVERY_PASSWORD_LABEL, VX_TEXT_PASSWORD_TOO_SHORT, page));
  QPushButton* finish = VxPaneButton(
      "Set Password", VX_RECOVERY_FINISH_BUTTON, [this] { mFlow->Finish(); }, page);
  finish->setDefault(true);
  AddButtons(rows,
             VxPaneButton(
                 "Back", VX_RECOVERY_PASSWORD_BACK_BUTTON, [this] { mFlow->BackToValidate(); }, page),
             {finish});
  return page;
}
