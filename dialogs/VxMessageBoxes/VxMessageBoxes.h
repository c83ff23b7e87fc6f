// The contents of the main screen's three standard boxes:
//   VxMessageBoxPane    a character picture, a message and one button ("OK") that runs the dismiss
//                       callback: success, failure, information or a warning the user acknowledges;
//   VxConfirmationPane  a character picture, a question and two buttons, the refusing one first, whose
//                       captions and callbacks the caller chooses; the safe answer (the refusing one
//                       unless the caller names the accepting one) has the focus and is the answer of
//                       both Enter and Escape;
//   VxWaitBoxPane       a text and no button, shown while a background task runs.
// The main screen puts a content into a popup of its popup stack (title, fixed size, overlay colour);
// a content never closes itself: its callbacks do, and the wait box is closed by the result handler of
// the task it announces. Callbacks run without arguments.
//
// The picture is copied once, at construction; texts are shown as typed (plain text, word-wrapped).
//
// Object names inside a content: "boxMessage" (the text), "boxPicture" (the picture), "boxOkButton"
// (the message box's button and the accepting button), "boxCancelButton" (the refusing button).
//
// Keys: the button a pane's Enter presses is its default button (QPushButton::isDefault); the button
// its Escape presses carries the property VX_ESCAPE_BUTTON_PROPERTY (the popup layer reads both).
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include <QImage>
#include <QWidget>

// Caption of the message box's one button.
inline constexpr const char* VX_MESSAGE_BOX_BUTTON = "OK";
// Site code of the report of a box button whose callback failed.
inline constexpr std::int64_t VX_SITE_BOX_BUTTON_FAILED = 43170592;
// The property that marks the button Escape presses in a popup's content.
inline constexpr const char* VX_ESCAPE_BUTTON_PROPERTY = "vxEscapeButton";
// Which answer of a confirmation keeps what the user has: it has the focus, and Enter and Escape give it.
enum class VxSafeAnswer { Cancel, Ok };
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
                     QWidget* aParent = nullptr, VxSafeAnswer aSafe = VxSafeAnswer::Cancel);
};

class VxWaitBoxPane : public QWidget {
 public:
  explicit VxWaitBoxPane(const std::string& aMessage, QWidget* aParent = nullptr);
};
