// The account, notice and update popup contents.
#include "VxAccountPanes.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <thread>
#include <utility>

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QEventLoop>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QThread>
#include <QVBoxLayout>

#include "VxConstants.h"
#include "VxQ.h"
#include "VxUserInput.h"

namespace {

// A label that reads our markup; the text is converted (and everything else escaped) first.
QLabel* MarkupLabel(std::string_view aMarkup, QWidget* aParent, std::string_view aName) {
  auto* label = new QLabel(aParent);
  label->setObjectName(VxQ(aName));
  // The format is fixed rather than left to Qt's automatic guess, which can take converted text
  // without tags for plain text and show its escapes, such as &lt;, letter by letter.
  label->setTextFormat(Qt::RichText);
  label->setWordWrap(true);
  label->setText(QString::fromStdString(VxMarkupToHtml(aMarkup)));
  return label;
}

// The label asks for at least a square of aSide whether or not there is a picture, so a null image
// leaves an empty square and the widgets beside or below it keep their places.
QLabel* Picture(const QImage& aPicture, int aSide, QWidget* aParent) {
  auto* label = new QLabel(aParent);
  label->setObjectName(VxQ(VX_PANE_PICTURE));
  label->setAlignment(Qt::AlignCenter);
  label->setMinimumSize(aSide, aSide);
  if (!aPicture.isNull()) {
    // The image is fitted inside the square without distortion: with a side of 200, a 400 x 200
    // picture becomes 200 x 100 and the label's centring leaves equal space above and below it.
    label->setPixmap(QPixmap::fromImage(aPicture.scaled(aSide, aSide, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
  }
  return label;
}

// The stretch comes first, so the buttons sit at the right end in the order given. The returned
// layout has no owner until the caller passes it to addLayout; the buttons already belong to their
// pane.
QHBoxLayout* ButtonRow(std::initializer_list<QPushButton*> aButtons) {
  auto* row = new QHBoxLayout();
  row->addStretch(1);
  for (QPushButton* button : aButtons) row->addWidget(button);
  return row;
}

}  // namespace

std::string VxAboutVersionLine() { return "Version " + std::string(VX_VERSION_TEXT); }

// With an empty name the object name stays unset, so a lookup by name, as VxQtFormView and
// DownloadDisplay do it, cannot reach the label. Give a name to any label whose text or colour
// changes later through them.
QLabel* VxPaneText(std::string_view aText, QWidget* aParent, std::string_view aName) {
  auto* label = new QLabel(VxQ(aText), aParent);
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(true);
  if (!aName.empty()) label->setObjectName(VxQ(aName));
  return label;
}

// The size is taken relative to the label's own font, so headings follow the application's font:
// 10 pt becomes 14 pt.
QLabel* VxPaneHeading(std::string_view aText, QWidget* aParent) {
  QLabel* label = VxPaneText(aText, aParent);
  QFont font = label->font();
  font.setBold(true);
  font.setPointSizeF(font.pointSizeF() * 1.4);
  label->setFont(font);
  return label;
}

// The object name is what VxQtFormView later searches for, so it must equal the name that the
// form's logic uses for this input.
QLineEdit* VxPaneInput(std::string_view aName, std::string_view aPlaceholder, QWidget* aParent, bool aPassword) {
  auto* input = new QLineEdit(aParent);
  input->setObjectName(VxQ(aName));
  input->setPlaceholderText(VxQ(aPlaceholder));
  if (aPassword) {
    input->setEchoMode(QLineEdit::Password);
    // No copying a password out of its box.
    input->setContextMenuPolicy(Qt::NoContextMenu);
  }
  return input;
}

void VxApplyAccountLook(QWidget* aPane) {
  // A style sheet rather than a palette: a palette does not reach the children of a popup whose frame
  // has a style sheet of its own.
  aPane->setProperty("accountPane", true);
  // A subclass of QWidget does not paint a style sheet's background by itself; without this
  // attribute the dark panel would be missing and the light text would stand on whatever lies
  // behind.
  aPane->setAttribute(Qt::WA_StyledBackground, true);
  // The background rule is bound to the accountPane property, so it colours the pane and not each
  // child widget, while the other rules reach the children by their type. The property is set
  // before the sheet because Qt does not restyle a widget by itself when a property used in a
  // selector changes afterwards.
  aPane->setStyleSheet(
      "*[accountPane=\"true\"] { background-color: #2b2e35; }"
      "QLabel, QCheckBox { color: #eeeeee; background: transparent; }"
      "QCheckBox::indicator { width: 13px; height: 13px; border: 1px solid #8a8f9b; border-radius: 2px;"
      "  background-color: #1d1f24; }"
      "QCheckBox::indicator:checked { background-color: #3a78d8; border-color: #7cb7ff; }"
      "QLineEdit, QPlainTextEdit { background-color: #1d1f24; color: #eeeeee; border: 1px solid #5a5f6b;"
      "  border-radius: 3px; padding: 3px; selection-background-color: #3a78d8; }"
      "QLineEdit:focus, QPlainTextEdit:focus { border-color: #3a78d8; }"
      "QPushButton { background-color: #444852; color: #eeeeee; border: 1px solid #5a5f6b; border-radius: 4px;"
      "  padding: 5px 12px; }"
      "QPushButton:hover { background-color: #515663; }"
      "QPushButton:default { border-color: #3a78d8; }"
      "QCheckBox { border: 1px solid transparent; border-radius: 3px; padding: 2px; }"
      "QPushButton:focus, QCheckBox:focus { border-color: #7cb7ff; }"
      "QPushButton:disabled { color: #808080; background-color: #383b42; border-color: #484b52; }"
      "QProgressBar { background-color: #1d1f24; color: #eeeeee; border: 1px solid #5a5f6b; border-radius: 3px;"
      "  text-align: center; }"
      "QProgressBar::chunk { background-color: #3a78d8; }");
}

// This replaces the label's whole own style sheet, so a label coloured this way can hold no other
// styling of its own. A widget's own sheet takes precedence over that of its ancestors, which is
// why the colour overrides the pane's general QLabel rule.
void VxSetStatusColour(QLabel* aLabel, VxStatusColour aColour) {
  const VxStatusTint rgba = VxStatusRgba(aColour);
  // Maps a part from 0.0 to 1.0 onto 0 to 255 with rounding: 0.5 gives 127.5 and so 128, where a
  // plain cast would cut it to 127. Alpha uses the same scale.
  const auto component = [](double aValue) { return QString::number(static_cast<int>(std::lround(aValue * 255.0))); };
  aLabel->setStyleSheet("color: rgba(" + component(rgba.mRed) + ", " + component(rgba.mGreen) + ", " +
                        component(rgba.mBlue) + ", " + component(rgba.mAlpha) + ");");
}

// The name comes before the text here, the reverse of VxPaneText. Both are string views, so the
// compiler does not notice when a caller swaps them.
QLabel* VxStatusLabel(std::string_view aName, std::string_view aText, QWidget* aParent) {
  QLabel* label = VxPaneText(aText, aParent, aName);
  VxSetStatusColour(label, VxStatusColour::Neutral);
  return label;
}

QPushButton* VxPaneButton(std::string_view aCaption, std::string_view aName, std::function<void()> aAction,
                          QWidget* aParent) {
  auto* button = new QPushButton(VxQ(aCaption), aParent);
  button->setObjectName(VxQ(aName));
  button->setMinimumWidth(110);
  // An empty action is not connected at all, because calling an empty std::function throws. The
  // lambda owns the action, and aParent is the context object of the connection, so the action can
  // no longer be called once the pane is destroyed, and what it captured is released with the
  // connection.
  if (aAction) QObject::connect(button, &QPushButton::clicked, aParent, [action = std::move(aAction)] { action(); });
  return button;
}

// ---- Requests off the GUI thread ----

namespace {

// Drops the user's input to the whole program while a request is awaited.
class InputDropper : public QObject {
 protected:
  // Returning true ends the delivery of the event. The filter is installed on the application
  // object, so it sees the events of all objects on the GUI thread; whatever is not user input,
  // such as painting, timers and queued calls, gets false and goes on as usual.
  bool eventFilter(QObject*, QEvent* aEvent) override { return VxIsUserInput(aEvent->type()); }
};

}  // namespace

void VxRunOffThreadKeepingEvents(const std::function<void()>& aRequest) {
  // A call from another thread, or without an application object, has no GUI event loop to keep
  // alive, so the request simply blocks its caller. Its exceptions then pass straight through, and
  // the caller sees the same behaviour as on the other path.
  if (!qApp || QThread::currentThread() != qApp->thread()) {
    aRequest();
    return;
  }
  // The cursor, filter, loop and failure slot are all declared before the worker. The worker uses
  // the loop and the slot by reference, so they have to exist before it starts and until it has
  // been joined.
  VxBusyCursor busy;
  InputDropper dropper;
  qApp->installEventFilter(&dropper);
  QEventLoop loop;
  std::exception_ptr failure;
  std::thread worker([&] {
    // An exception that leaves the function of a std::thread terminates the program, so it is kept
    // here and raised again on the waiting thread.
    try {
      aRequest();
    } catch (...) {
      failure = std::current_exception();
    }
    // The quit is queued to the loop's thread instead of being called directly. If the request
    // ends before exec() has started, a direct quit would have no effect and the loop would then
    // wait for ever; the queued call stays pending until the loop runs and ends it at once.
    QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
  });
  // The loop ends when the request has ended, or early when the program is ending: then the request is
  // waited for without the loop.
  loop.exec();
  // The join also makes the worker's write to failure visible here, so failure must not be read
  // before it. It has to come before the function returns too, as destroying a std::thread that is
  // still joinable terminates the program.
  worker.join();
  // Input is let through again before a failure is raised, so a handler further up can show a
  // message that the user is able to answer. The busy cursor is restored by its destructor on both
  // ways out.
  qApp->removeEventFilter(&dropper);
  if (failure) std::rethrow_exception(failure);
}

// Wraps another account server and shares its ownership. Each override passes its arguments on
// unchanged inside VxAwaitOffThread, so form logic can be written as a plain sequence of calls and
// answers, although the wrapped server's methods run on a worker thread when the call comes from
// the GUI thread.
VxOffThreadAccountServer::VxOffThreadAccountServer(std::shared_ptr<VxAccountServer> aAccountServer)
    : mServer(std::move(aAccountServer)) {}

VxJson VxOffThreadAccountServer::CheckNameAvailable(const std::string& aTitle) {
  // Capturing by reference is enough here and in the methods below: the call does not return
  // before the worker has ended, so the arguments outlive their use. An exception from the wrapped
  // server comes out of this call.
  return VxAwaitOffThread([&] { return mServer->CheckNameAvailable(aTitle); });
}

VxJson VxOffThreadAccountServer::RequestEmailVerification(const std::string& aTitle, const std::string& aAddress) {
  return VxAwaitOffThread([&] { return mServer->RequestEmailVerification(aTitle, aAddress); });
}

VxJson VxOffThreadAccountServer::CheckVerificationCode(const std::string& aTitle, const std::string& aAddress,
                                                       const std::string& aCode) {
  return VxAwaitOffThread([&] { return mServer->CheckVerificationCode(aTitle, aAddress, aCode); });
}

VxJson VxOffThreadAccountServer::RequestRecoveryCode(const std::string& aTitle, const std::string& aAddress) {
  return VxAwaitOffThread([&] { return mServer->RequestRecoveryCode(aTitle, aAddress); });
}

VxJson VxOffThreadAccountServer::CheckRecoveryCode(const std::string& aTitle, const std::string& aAddress,
                                                   const std::string& aCode) {
  return VxAwaitOffThread([&] { return mServer->CheckRecoveryCode(aTitle, aAddress, aCode); });
}

// ---- The form's widgets by name ----

std::string VxQtFormView::InputText(std::string_view aInput) const {
  // Line edits are searched first, then multi-line edits, at any depth below the root. An unknown
  // name yields an empty string, which a caller cannot tell from an empty field, so a mistyped
  // name looks like missing input.
  const QString name = VxQ(aInput);
  if (const auto* line = mRoot->findChild<QLineEdit*>(name)) return line->text().toStdString();
  if (const auto* text = mRoot->findChild<QPlainTextEdit*>(name)) return text->toPlainText().toStdString();
  return {};
}

void VxQtFormView::SetInputText(std::string_view aInput, const std::string& aText) {
  const QString name = VxQ(aInput);
  // An unknown name changes nothing. For a line edit, setText also clears the "modified" mark, so
  // text written through this view does not count as typed by the user.
  if (auto* line = mRoot->findChild<QLineEdit*>(name)) {
    line->setText(QString::fromStdString(aText));
  } else if (auto* text = mRoot->findChild<QPlainTextEdit*>(name)) {
    text->setPlainText(QString::fromStdString(aText));
  }
}

void VxQtFormView::SetLabelColour(std::string_view aLabel, VxStatusColour aColour) {
  // A name that no label below the root carries is passed over without notice, here and in
  // SetLabelText.
  if (auto* label = mRoot->findChild<QLabel*>(VxQ(aLabel))) VxSetStatusColour(label, aColour);
}

void VxQtFormView::SetLabelText(std::string_view aLabel, const std::string& aText) {
  // The label keeps the text format it was created with: one made by VxStatusLabel shows the text
  // literally, so a "<" in a message stays a "<".
  if (auto* label = mRoot->findChild<QLabel*>(VxQ(aLabel))) label->setText(QString::fromStdString(aText));
}

void VxQtFormView::ShowPage(int aPage) {
  // Without a stack, or with an index outside it, neither the page nor the focus changes. In a
  // stack of three pages, 0 to 2 are accepted, and -1 and 3 are ignored.
  if (!mPages || aPage < 0 || aPage >= mPages->count()) return;
  mPages->setCurrentIndex(aPage);
  // The focus goes to the page's first field, else to its default button (Next, Create Account): never
  // to a control the page before left it near.
  QWidget* page = mPages->widget(aPage);
  QWidget* target = nullptr;
  // The first usable input in child order ends the search. A default button is only remembered, so
  // an input that comes after it still wins.
  for (QWidget* child : page->findChildren<QWidget*>()) {
    // Visibility is asked relative to the page, not to the screen: isVisible() would be false for
    // each child while the popup itself is not yet shown, and no target would be found.
    if (!child->isEnabled() || !child->isVisibleTo(page)) continue;
    if (qobject_cast<QLineEdit*>(child) || qobject_cast<QPlainTextEdit*>(child)) {
      target = child;
      break;
    }
    if (auto* button = qobject_cast<QPushButton*>(child); button && button->isDefault() && !target) target = button;
  }
  if (target) target->setFocus(Qt::OtherFocusReason);
}

// ---- About ----

VxAboutPane::VxAboutPane(const std::string& aVersionLine, std::function<void()> aDismiss, QWidget* aParent)
    : QWidget(aParent) {
  VxApplyAccountLook(this);
  auto* layout = new QVBoxLayout(this);
  // This stretch and the one after the last text share the free height, which centres the three
  // lines above the button row.
  layout->addStretch(1);
  QLabel* name = VxPaneHeading("Tuvora Music", this);
  name->setAlignment(Qt::AlignCenter);
  layout->addWidget(name);
  QLabel* version = VxPaneText(aVersionLine, this, VX_ABOUT_VERSION_LABEL);
  version->setAlignment(Qt::AlignCenter);
  layout->addWidget(version);
  QLabel* about = VxPaneText("Compose songs from phrases, remix them and share them with the community.", this);
  about->setAlignment(Qt::AlignCenter);
  layout->addWidget(about);
  layout->addStretch(1);
  QPushButton* ok = VxPaneButton("OK", VX_ABOUT_OK_BUTTON, std::move(aDismiss), this);
  // The default state also gives the button the blue border of the pane's style sheet.
  ok->setDefault(true);
  layout->addLayout(ButtonRow({ok}));
}

// ---- Change of the e-mail address ----

VxChangeEmailPane::VxChangeEmailPane(std::shared_ptr<VxAccountServer> aAccountServer, std::string aTitle,
                                     OkCallback aOk, std::function<void()> aCancel, QWidget* aParent)
    : QWidget(aParent),
      mServer(std::make_shared<VxOffThreadAccountServer>(std::move(aAccountServer))),
      mUserName(std::move(aTitle)),
      mOk(std::move(aOk)),
      mView(this),
      mVerification({VX_NEW_EMAIL_INPUT, VX_NEW_EMAIL_CODE_INPUT, VX_NEW_EMAIL_REQUEST_LABEL,
                     VX_NEW_EMAIL_REQUEST_LABEL2, VX_NEW_EMAIL_CODE_LABEL},
                    {VX_TEXT_NO_NEW_ADDRESS_YET, VX_TEXT_CODE_SENT}, "") {
  // mVerification has been given the names of the two inputs and three status labels created
  // below, and reaches them through mView. The view looks names up at each call, so it may be
  // constructed before the widgets exist, but a widget renamed here and not in the initializer
  // would read as empty or miss its status text.
  VxApplyAccountLook(this);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(
      VxPaneText("Type your new email address and click 'Request Code'. We will send a "
                 "verification code to it.",
                 this));
  auto* addressRow = new QHBoxLayout();
  QLineEdit* address = VxPaneInput(VX_NEW_EMAIL_INPUT, "", this);
  address->setPlaceholderText("New email address");
  addressRow->addWidget(address, 1);
  addressRow->addWidget(VxPaneButton(
      "Request Code", VX_NEW_EMAIL_REQUEST_BUTTON, [this] { RequestCode(); }, this));
  layout->addLayout(addressRow);
  layout->addWidget(VxStatusLabel(VX_NEW_EMAIL_REQUEST_LABEL, VX_TEXT_BLANK_LINE, this));
  layout->addWidget(VxStatusLabel(VX_NEW_EMAIL_REQUEST_LABEL2, VX_TEXT_BLANK_LINE, this));
  auto* codeRow = new QHBoxLayout();
  QLineEdit* code = VxPaneInput(VX_NEW_EMAIL_CODE_INPUT, "", this);
  code->setPlaceholderText("Code from the email");
  codeRow->addWidget(code, 1);
  codeRow->addWidget(VxPaneButton(
      "Validate", VX_NEW_EMAIL_CHECK_BUTTON, [this] { CheckCode(); }, this));
  layout->addLayout(codeRow);
  layout->addWidget(VxStatusLabel(VX_NEW_EMAIL_CODE_LABEL, VX_TEXT_TYPE_CODE, this));
  layout->addStretch(1);
  layout->addLayout(ButtonRow({VxPaneButton("Cancel", VX_NEW_EMAIL_CANCEL_BUTTON, std::move(aCancel), this),
                               VxPaneButton(
                                   "Change Email", VX_NEW_EMAIL_CONFIRM_BUTTON, [this] { Confirm(); }, this)}));
  // Focus given to the pane goes on to the address box, so whoever shows the pane need not know
  // its fields.
  setFocusProxy(address);
}

// mServer is the off-thread wrapper, so a request made through it returns only with the answer.
// Clicks are dropped during that wait, so a second press of the button cannot start another
// request in between.
void VxChangeEmailPane::RequestCode() { mVerification.RequestCode(mView, *mServer, mUserName); }

void VxChangeEmailPane::CheckCode() { mVerification.CheckCode(mView, *mServer, mUserName); }

void VxChangeEmailPane::Confirm() {
  // The callback gets the address and code kept by mVerification, not the present text of the
  // boxes. PassGate stands first, so it runs even when no callback was given. The pane stays open
  // either way; closing it is up to the callback's owner.
  if (mVerification.PassGate(mView) && mOk) mOk(mVerification.MailedAddress(), mVerification.AcceptedCode());
}

// ---- Change of the password ----

VxChangePasswordPane::VxChangePasswordPane(std::function<void(const std::string&)> aOk, std::function<void()> aCancel,
                                           QWidget* aParent)
    : QWidget(aParent) {
  VxApplyAccountLook(this);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(VxPaneText("New password:", this));
  QLineEdit* password = VxPaneInput(VX_NEW_PASSWORD_INPUT, "", this, true);
  layout->addWidget(password);
  layout->addStretch(1);
  // The box is read at the moment of the click, and its text is handed on as it is, an empty one
  // included; any rule about passwords has to be applied by the owner of the callback.
  QPushButton* ok = VxPaneButton(
      "OK", VX_NEW_PASSWORD_OK_BUTTON,
      [password, ok = std::move(aOk)] {
        if (ok) ok(password->text().toStdString());
      },
      this);
  // OK was created before Cancel, and Qt's default tab order follows creation, so Tab goes from
  // the password box to OK first although Cancel stands to its left.
  layout->addLayout(ButtonRow({VxPaneButton("Cancel", VX_NEW_PASSWORD_CANCEL_BUTTON, std::move(aCancel), this), ok}));
  setFocusProxy(password);
}

// ---- Account settings ----

VxAccountSettingsPane::VxAccountSettingsPane(const std::string& aEmailAddress, std::function<void()> aChangeEmail,
                                             std::function<void()> aChangePassword, std::function<void()> aClose,
                                             QWidget* aParent)
    : QWidget(aParent) {
  VxApplyAccountLook(this);
  auto* layout = new QVBoxLayout(this);
  // The label has to exist before ShowEmailAddress runs, as that method writes into it. It starts
  // empty and gets its text from the same path that later changes of the address take.
  mEmailLabel = MarkupLabel("", this, VX_SETTINGS_EMAIL_LABEL);
  ShowEmailAddress(aEmailAddress);
  layout->addWidget(mEmailLabel);
  layout->addWidget(
      VxPaneButton("Change Email Address", VX_SETTINGS_CHANGE_EMAIL_BUTTON, std::move(aChangeEmail), this));
  layout->addWidget(
      VxPaneButton("Change Password", VX_SETTINGS_CHANGE_PASSWORD_BUTTON, std::move(aChangePassword), this));
  layout->addStretch(1);
  layout->addLayout(ButtonRow({VxPaneButton("Close", VX_SETTINGS_CLOSE_BUTTON, std::move(aClose), this)}));
}

void VxAccountSettingsPane::ShowEmailAddress(const std::string& aEmailAddress) {
  // The member keeps the line as markup, before its conversion to HTML, and EmailLine() returns
  // that form. Change the address only through this method, or the stored line and the label drift
  // apart.
  mEmailLine = VxEmailLine(aEmailAddress);
  mEmailLabel->setText(QString::fromStdString(VxMarkupToHtml(mEmailLine)));
}

// ---- Profile ----

VxProfilePane::VxProfilePane(const std::string& aDisplayName, const std::string& aBio, OkCallback aOk,
                             std::function<void()> aCancel, QWidget* aParent)
    : QWidget(aParent) {
  VxApplyAccountLook(this);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(VxPaneText("Display name:", this));
  QLineEdit* name = VxPaneInput(VX_PROFILE_DISPLAY_NAME_INPUT, "", this);
  name->setText(QString::fromStdString(aDisplayName));
  layout->addWidget(name);
  layout->addWidget(VxPaneText("About you:", this));
  auto* bio = new QPlainTextEdit(this);
  bio->setObjectName(VxQ(VX_PROFILE_BIO_INPUT));
  // Tab moves on to the next control instead of inserting a tab character, so the form can be
  // walked through with the keyboard.
  bio->setTabChangesFocus(true);
  bio->setPlainText(QString::fromStdString(aBio));
  // The biography box takes all the spare height, which is why this pane has no stretch above its
  // buttons.
  layout->addWidget(bio, 1);
  // Both fields are read at the click and passed on even when nothing was edited; the pane does
  // not compare them with the values it was opened with.
  QPushButton* ok = VxPaneButton(
      "OK", VX_PROFILE_OK_BUTTON,
      [name, bio, ok = std::move(aOk)] {
        if (ok) ok(name->text().toStdString(), bio->toPlainText().toStdString());
      },
      this);
  QPushButton* cancel = VxPaneButton("Cancel", VX_PROFILE_CANCEL_BUTTON, std::move(aCancel), this);
  // Lifts the minimum width of 110 set by VxPaneButton from both buttons, so that the pair can
  // shrink to what the captions need in this narrow popup.
  cancel->setMinimumWidth(0);
  ok->setMinimumWidth(0);
  layout->addLayout(ButtonRow({cancel, ok}));
  setFocusProxy(name);
}

// ---- Log-in ----

VxLogInPane::VxLogInPane(const std::string& aTitle, const std::string& aPassword, const QImage& aPicture,
                         OkCallback aOk, std::function<void()> aCancel, std::function<void()> aRecover,
                         QWidget* aParent)
    : QWidget(aParent) {
  VxApplyAccountLook(this);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Picture(aPicture, 200, this), 0, Qt::AlignHCenter);
  layout->addWidget(VxPaneText("Username:", this));
  // The member serves AccountName() later, while the local copy lets the click handler capture the
  // field by value without capturing the pane.
  QLineEdit* name = mName = VxPaneInput(VX_LOG_IN_NAME_INPUT, "", this);
  name->setText(QString::fromStdString(aTitle));
  layout->addWidget(name);
  layout->addWidget(VxPaneText("Password:", this));
  QLineEdit* password = mPassword = VxPaneInput(VX_LOG_IN_PASSWORD_INPUT, "", this, true);
  // Filling through setText leaves the field unmodified, so a password supplied by the caller
  // makes IsPasswordTyped() return false until the member edits it.
  password->setText(QString::fromStdString(aPassword));
  layout->addWidget(password);
  layout->addStretch(1);
  QPushButton* ok = VxPaneButton(
      "Log In", VX_LOG_IN_OK_BUTTON,
      [name, password, ok = std::move(aOk)] {
        if (ok) ok(name->text().toStdString(), password->text().toStdString());
      },
      this);
  ok->setDefault(true);
  layout->addWidget(ok);
  layout->addWidget(VxPaneButton("Forgot Password?", VX_LOG_IN_RECOVER_BUTTON, std::move(aRecover), this));
  layout->addWidget(VxPaneButton("Quit", VX_LOG_IN_CANCEL_BUTTON, std::move(aCancel), this));
  // Enter in either box logs in.
  QObject::connect(name, &QLineEdit::returnPressed, ok, &QPushButton::click);
  // Enter goes through the button's click(), so it takes the same path as the mouse and does
  // nothing while the button is disabled.
  QObject::connect(password, &QLineEdit::returnPressed, ok, &QPushButton::click);
  // The focus starts where typing is still needed: with a known user name in the password box,
  // without one in the name box.
  setFocusProxy(aTitle.empty() ? name : password);
}

std::string VxLogInPane::AccountName() const { return mName->text().toStdString(); }

// A line edit's "modified" is set by the member's edits only, and cleared by setText.
bool VxLogInPane::IsPasswordTyped() const { return mPassword->isModified(); }

// This replaces whatever the field holds and makes IsPasswordTyped() false again, even if the
// member had begun to type. A caller that wants to keep typed text has to ask IsPasswordTyped()
// first.
void VxLogInPane::FillPassword(const std::string& aPassword) { mPassword->setText(QString::fromStdString(aPassword)); }

// ---- Notices ----

namespace {

// The choice not to show a notice again, and the button that closes the notice with it.
void AddNoticeControls(QWidget* aPane, QVBoxLayout* aLayout, std::function<void(bool)> aClose) {
  auto* again = new QCheckBox("Do not show this again", aPane);
  again->setObjectName(VxQ(VX_DO_NOT_SHOW_AGAIN_CHECK));
  // The check box is read when the button is clicked, so only its final state reaches the
  // callback, however often it was toggled before.
  QPushButton* close = VxPaneButton(
      "Continue", VX_NOTICE_CLOSE_BUTTON,
      [again, close = std::move(aClose)] {
        if (close) close(again->isChecked());
      },
      aPane);
  close->setDefault(true);
  auto* row = new QHBoxLayout();
  row->addWidget(again);
  row->addStretch(1);
  row->addWidget(close);
  aLayout->addLayout(row);
  // The focus goes to the button and not to the check box, so a key pressed right after the notice
  // opens does not tick the choice by accident.
  aPane->setFocusProxy(close);
}

}  // namespace

VxWelcomePane::VxWelcomePane(const QImage& aPicture, std::function<void(bool)> aDismiss, QWidget* aParent)
    : QWidget(aParent) {
  VxApplyAccountLook(this);
  auto* layout = new QVBoxLayout(this);
  auto* row = new QHBoxLayout();
  // Aligned to the top, the picture stays level with the heading when the text beside it is
  // taller.
  row->addWidget(Picture(aPicture, 260, this), 0, Qt::AlignTop);
  auto* text = new QVBoxLayout();
  text->addWidget(VxPaneHeading("Welcome to Tuvora Music!", this));
  text->addWidget(VxPaneText(
      "Every day the catalogue offers new albums of songs composed for you: pick one, listen to it and open it "
      "in the editors.\n\n"
      "Change a song's structure, swap its phrases for others from the library, try variations of them and give "
      "its tracks other instruments, from the instrument packs or from your own SoundFonts.\n\n"
      "Share your songs with the community, discover the songs of others, remix them and follow the artists "
      "you like.\n\n"
      "The help panel on the right tells you more about each page.",
      this));
  text->addStretch(1);
  row->addLayout(text, 1);
  layout->addLayout(row, 1);
  // The controls append their row to the end of the layout, so they are added after the content.
  // The stretch factor of the row above takes the spare height and keeps them at the bottom.
  AddNoticeControls(this, layout, std::move(aDismiss));
}

VxNotePane::VxNotePane(std::function<void(bool)> aClose, QWidget* aParent) : QWidget(aParent) {
  VxApplyAccountLook(this);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(VxPaneHeading("Before you start", this));
  layout->addWidget(VxPaneText(
      "Tuvora Music composes its songs together with the Tuvora server: the catalogue albums, new compositions, "
      "exports and the community need a connection to it.\n\n"
      "Your projects are saved on this computer only. Save your work often, and keep copies of the projects you "
      "care about.\n\n"
      "Songs you share with the community can be heard, remixed and commented on by everyone.",
      this));
  layout->addStretch(1);
  AddNoticeControls(this, layout, std::move(aClose));
}

// ---- Software update ----

VxUpdateOfferPane::VxUpdateOfferPane(const std::string& aYourVersion, const std::string& aNextVersion,
                                     std::function<void()> aLater, std::function<void()> aUpdate, QWidget* aParent)
    : QWidget(aParent) {
  VxApplyAccountLook(this);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(VxPaneHeading("A new version of Tuvora Music is available.", this));
  auto* versions = new QFormLayout();
  // Both version strings are shown as plain text exactly as passed in; the pane does not compare
  // them, so the decision that an update exists lies with its creator.
  versions->addRow(VxPaneText("Your version:", this), VxPaneText(aYourVersion, this, VX_UPDATE_YOUR_VERSION_LABEL));
  versions->addRow(VxPaneText("New version:", this), VxPaneText(aNextVersion, this, VX_UPDATE_NEXT_VERSION_LABEL));
  layout->addLayout(versions);
  layout->addWidget(
      VxPaneText("The update downloads the files that changed and starts the new version the next "
                 "time you open Tuvora Music.",
                 this));
  layout->addStretch(1);
  QPushButton* update = VxPaneButton("Update", VX_UPDATE_NOW_BUTTON, std::move(aUpdate), this);
  update->setDefault(true);
  layout->addLayout(ButtonRow({VxPaneButton("Later", VX_UPDATE_LATER_BUTTON, std::move(aLater), this), update}));
}

VxUpdateProgressPane::VxUpdateProgressPane(QWidget* aParent) : QWidget(aParent) {
  VxApplyAccountLook(this);
  auto* layout = new QVBoxLayout(this);
  // The pane opens in an idle state, with placeholder texts and a bar at 0, and keeps it until the
  // Show methods are called. Each of them changes one widget only, so they can be called in any
  // order.
  mStep = VxPaneText("Standby", this, VX_UPDATE_STEP_LABEL);
  layout->addWidget(mStep);
  // The angle brackets are not part of our markup, so they are escaped and appear on screen as
  // typed instead of being taken for an HTML tag.
  mFile = MarkupLabel("<No operation>", this, VX_UPDATE_FILE_LABEL);
  layout->addWidget(mFile);
  mProgress = new QProgressBar(this);
  mProgress->setObjectName(VxQ(VX_UPDATE_PROGRESS_BAR));
  mProgress->setRange(0, 100);
  mProgress->setValue(0);
  layout->addWidget(mProgress);
  layout->addStretch(1);
}

// The step is plain text, unlike the file line below: colour tags in it would be shown literally.
void VxUpdateProgressPane::ShowStep(const std::string& aStep) { mStep->setText(QString::fromStdString(aStep)); }

void VxUpdateProgressPane::ShowFile(const std::string& aFile) {
  mFile->setText(QString::fromStdString(VxMarkupToHtml(aFile)));
}

namespace {

int Percent(double aPercent) {
  // This test has to come first: clamping does not remove a NaN, and converting one to int is
  // undefined. Infinity gives 0 as well, not 100, so a division by a zero total shows an empty
  // bar.
  if (!std::isfinite(aPercent)) return 0;
  // Rounding down keeps the bar from claiming completion early: 99.7 shows 99, and 100 appears
  // only once it is reached. Values outside the range are cut to its ends, so -3 gives 0 and 104.2
  // gives 100.
  return static_cast<int>(std::clamp(std::floor(aPercent), 0.0, 100.0));
}

}  // namespace

void VxUpdateProgressPane::ShowProgress(double aPercent) { mProgress->setValue(Percent(aPercent)); }

// ---- Download dialog ----

namespace {

QProgressBar* PercentBar(std::string_view aName, QWidget* aParent) {
  auto* bar = new QProgressBar(aParent);
  bar->setObjectName(VxQ(aName));
  // The range matches what Percent() returns; QProgressBar ignores values outside its range, so
  // the two must be changed together.
  bar->setRange(0, 100);
  bar->setValue(0);
  return bar;
}

// What the queue writes: into the dialog while it exists, nowhere after.
class DownloadDisplay : public VxDownloadDisplay {
 public:
  explicit DownloadDisplay(QWidget* aPane) : mPane(aPane) {}
  void ShowItemText(const std::string& aText) override { SetMarkup(VX_DOWNLOAD_ITEM_LABEL, aText); }
  void ShowStatusText(const std::string& aText) override { SetMarkup(VX_DOWNLOAD_STATUS_LABEL, aText); }
  void ShowListProgress(double aPercent) override { SetPercent(VX_DOWNLOAD_LIST_PROGRESS, aPercent); }
  void ShowItemProgress(double aPercent) override { SetPercent(VX_DOWNLOAD_ITEM_PROGRESS, aPercent); }
  // The second flag drives the Pause button. All three states are set at each call, so the caller
  // has to pass the full picture and not just what changed.
  void EnableControls(bool aStart, bool aTime, bool aFinish) override {
    SetEnabled(VX_DOWNLOAD_START_BUTTON, aStart);
    SetEnabled(VX_DOWNLOAD_PAUSE_BUTTON, aTime);
    SetEnabled(VX_DOWNLOAD_FINISH_BUTTON, aFinish);
  }

 private:
  template <typename Widget>
  Widget* Find(std::string_view aName) const {
    // The widget is looked up by name and type at each write, and a missing pane or widget gives
    // null, which the setters below take as nothing to do. No widget pointer is kept between
    // calls.
    return mPane ? mPane->findChild<Widget*>(VxQ(aName)) : nullptr;
  }
  void SetMarkup(std::string_view aName, const std::string& aText) {
    if (auto* label = Find<QLabel>(aName)) label->setText(QString::fromStdString(VxMarkupToHtml(aText)));
  }
  void SetPercent(std::string_view aName, double aPercent) {
    if (auto* bar = Find<QProgressBar>(aName)) bar->setValue(Percent(aPercent));
  }
  void SetEnabled(std::string_view aName, bool aEnabled) {
    if (auto* button = Find<QPushButton>(aName)) button->setEnabled(aEnabled);
  }

  // A QPointer turns null when the pane is destroyed. The display is shared and may outlive the
  // pane, so a plain pointer here would dangle. As the setters touch widgets, they have to be
  // called on the GUI thread.
  QPointer<QWidget> mPane;
};

}  // namespace

VxDownloadPane::VxDownloadPane(VxDownloadPopupActions aActions, QWidget* aParent) : QWidget(aParent) {
  VxApplyAccountLook(this);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(VxPaneText("Click 'Start' to download the files.", this));
  layout->addSpacing(12);
  // The item label and both bars are not stored in members: the display finds them by these object
  // names, so a name must match here and in DownloadDisplay.
  layout->addWidget(MarkupLabel("", this, VX_DOWNLOAD_ITEM_LABEL));
  layout->addWidget(PercentBar(VX_DOWNLOAD_ITEM_PROGRESS, this));
  layout->addSpacing(12);
  layout->addWidget(VxPaneText("All files:", this));
  layout->addWidget(PercentBar(VX_DOWNLOAD_LIST_PROGRESS, this));
  layout->addSpacing(12);
  layout->addWidget(MarkupLabel("Status: [color=#dddd00]Waiting[/color]", this, VX_DOWNLOAD_STATUS_LABEL));
  layout->addStretch(1);
  // Each callback is moved out of aActions into its button, so the struct must not be used for
  // these actions afterwards.
  QPushButton* start = VxPaneButton("Start", VX_DOWNLOAD_START_BUTTON, std::move(aActions.mStart), this);
  QPushButton* pause = VxPaneButton("Pause", VX_DOWNLOAD_PAUSE_BUTTON, std::move(aActions.mPause), this);
  QPushButton* finish = VxPaneButton("Finish", VX_DOWNLOAD_FINISH_BUTTON, std::move(aActions.mFinish), this);
  // The same state as EnableControls(true, false, false); from here on it changes only when the
  // display is told so.
  pause->setEnabled(false);
  finish->setEnabled(false);
  layout->addLayout(ButtonRow({start, pause, finish}));
  setFocusProxy(start);
}

// Each call creates a new display. It holds nothing but the guarded pointer to this pane, so
// several of them write to the same widgets, and none of them keeps the pane alive.
std::shared_ptr<VxDownloadDisplay> VxDownloadPane::Display() { return std::make_shared<DownloadDisplay>(this); }
