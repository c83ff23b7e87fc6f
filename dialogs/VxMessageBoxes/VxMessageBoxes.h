// The contents of the main screen's three notice boxes: a message box (text, character picture, one
// button), a confirmation box (question, picture, a cancelling and a confirming button) and a wait
// box (text only). The popup around them (title, size, overlay) is the main screen's; a content only
// shows its parts and runs its callbacks, without arguments, when its buttons are clicked. None of
// them closes itself: the callbacks do (through the main screen's popup stack).
//
// Object names inside a content: "boxMessage" (the text), "boxPicture" (the picture), "boxOkButton"
// (the message box's button and the confirming button), "boxCancelButton" (the cancelling button).
#pragma once

#include <functional>
#include <string>

#include <QImage>
#include <QWidget>

class QLabel;
class QPushButton;

// Caption of the message box's one button.
inline constexpr const char* VX_MESSAGE_BOX_BUTTON = "OK";
// Side of the square the character picture is shown in, in density-independent pixels.
inline constexpr int VX_BOX_PICTURE_SIZE = 150;

class VxMessageBoxPane : public QWidget {
 public:
  VxMessageBoxPane(const std::string& aMessage, const QImage& aPicture, std::function<void()> aDismiss,
                   QWidget* aParent = nullptr);
};

class VxConfirmationPane : public QWidget {
 public:
  VxConfirmationPane(const std::string& aMessage, const QImage& aPicture, const std::string& aCancelCaption,
                     const std::string& aOkCaption, std::function<void()> aCancel, std::function<void()> aOk,
                     QWidget* aParent = nullptr);
};

class VxWaitBoxPane : public QWidget {
 public:
  explicit VxWaitBoxPane(const std::string& aMessage, QWidget* aParent = nullptr);
};
