#include "VxMessageBoxes.h"

#include <exception>
#include <initializer_list>
#include <utility>

#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

#include "VxLog.h"

namespace {

QLabel* MessageLabel(const std::string& aMessage, QWidget* aParent) {
  auto* label = new QLabel(QString::fromStdString(aMessage), aParent);
  label->setObjectName(QStringLiteral("boxMessage"));
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(true);
  label->setAlignment(Qt::AlignCenter);
  label->setTextInteractionFlags(Qt::TextSelectableByMouse);
  QFont font = label->font();
  font.setPointSizeF(font.pointSizeF() * 1.25);
  label->setFont(font);
  return label;
}

QLabel* PictureLabel(const QImage& aPicture, QWidget* aParent) {
  auto* label = new QLabel(aParent);
  label->setObjectName(QStringLiteral("boxPicture"));
  label->setFixedSize(VX_BOX_PICTURE_SIZE, VX_BOX_PICTURE_SIZE);
  label->setAlignment(Qt::AlignCenter);
  if (!aPicture.isNull()) {
    const QImage fitted =
        aPicture.scaled(VX_BOX_PICTURE_SIZE, VX_BOX_PICTURE_SIZE, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    label->setPixmap(QPixmap::fromImage(fitted));
  }
  return label;
}

// A button that runs its callback; what the callback raises is logged and goes no further, so that it
// never crosses Qt's event loop.
QPushButton* Button(const std::string& aCaption, const char* aName, std::function<void()> aAction, QWidget* aParent) {
  auto* button = new QPushButton(QString::fromStdString(aCaption), aParent);
  button->setObjectName(QString::fromLatin1(aName));
  button->setMinimumWidth(110);
  if (aAction) {
    QObject::connect(button, &QPushButton::clicked, aParent, [action = std::move(aAction)] {
      try {
        action();
      } catch (const std::exception& aError) {
        ReportError(std::string("A box button failed: ") + aError.what(), VX_SITE_BOX_BUTTON_FAILED, "APP");
      }
    });
  }
  return button;
}

// The picture on the left; the text and the row of buttons on the right.
void Arrange(QWidget* aPane, QLabel* aPicture, QLabel* aMessage, std::initializer_list<QPushButton*> aButtons) {
  auto* right = new QVBoxLayout();
  right->addWidget(aMessage, 1);
  auto* buttons = new QHBoxLayout();
  buttons->addStretch(1);
  for (QPushButton* button : aButtons) buttons->addWidget(button);
  right->addLayout(buttons);
  auto* row = new QHBoxLayout(aPane);
  row->addWidget(aPicture, 0, Qt::AlignVCenter);
  row->addLayout(right, 1);
}

}  // namespace

VxMessageBoxPane::VxMessageBoxPane(const std::string& aMessage, const QImage& aPicture, std::function<void()> aDismiss,
                                   QWidget* aParent)
    : QWidget(aParent) {
  QPushButton* ok = Button(VX_MESSAGE_BOX_BUTTON, "boxOkButton", std::move(aDismiss), this);
  ok->setDefault(true);
  ok->setProperty(VX_ESCAPE_BUTTON_PROPERTY, true);
  Arrange(this, PictureLabel(aPicture, this), MessageLabel(aMessage, this), {ok});
  setFocusProxy(ok);
}

VxConfirmationPane::VxConfirmationPane(const std::string& aMessage, const QImage& aPicture,
                                       const std::string& aCancelCaption, const std::string& aOkCaption,
                                       std::function<void()> aCancel, std::function<void()> aOk, QWidget* aParent,
                                       VxSafeAnswer aSafe)
    : QWidget(aParent) {
  QPushButton* cancel = Button(aCancelCaption, "boxCancelButton", std::move(aCancel), this);
  QPushButton* ok = Button(aOkCaption, "boxOkButton", std::move(aOk), this);
  Arrange(this, PictureLabel(aPicture, this), MessageLabel(aMessage, this), {cancel, ok});
  QPushButton* safe = aSafe == VxSafeAnswer::Ok ? ok : cancel;
  safe->setDefault(true);
  safe->setProperty(VX_ESCAPE_BUTTON_PROPERTY, true);
  setFocusProxy(safe);
}

VxWaitBoxPane::VxWaitBoxPane(const std::string& aMessage, QWidget* aParent) : QWidget(aParent) {
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(MessageLabel(aMessage, this));
}
