// The popup stack, the overlay colour and the message, confirmation and wait boxes.
#include <algorithm>
#include <span>
#include <string>
#include <utility>

#include "VxHelpViewer.h"
#include "VxLog.h"
#include "VxHelpPort.h"
#include "VxUserSettingPorts.h"
#include "VxScreenCore.h"

// ---------------------------------------------------------------------------------------------------
// Popup stack

VxPopupId VxScreenCore::OpenPopup(VxPopupRequest aRequest) {
  // The id joins the stack only after the host has opened the popup, so an open that throws leaves
  // no entry behind.
  const VxPopupId popup = mHost.OpenPopup(std::move(aRequest));
  mPopups.push_back(popup);
  return popup;
}

// With no popup open this is reported and does nothing more. The id leaves the stack before the
// host closes the popup, so whatever the host runs while closing already sees the new top.
void VxScreenCore::CloseTopPopup() {
  ReportIfFalse(VX_SITE_POPUP_CLOSE_EMPTY, !mPopups.empty());
  if (mPopups.empty()) return;
  const VxPopupId popup = mPopups.back();
  mPopups.pop_back();
  mHost.ClosePopup(popup);
}

void VxScreenCore::ClosePopup(VxPopupId aPopup) {
  const auto it = std::find(mPopups.begin(), mPopups.end(), aPopup);
  ReportIfFalse(VX_SITE_POPUP_NOT_OPEN, it != mPopups.end());
  if (it == mPopups.end()) return;
  // Erasing from the middle keeps the order of the others, so the popups above stay open and the
  // top stays the top.
  mPopups.erase(it);
  mHost.ClosePopup(aPopup);
}

// The help topic is restored even when there was no popup to close.
void VxScreenCore::CloseTopPopupAndRestoreHelp() {
  CloseTopPopup();
  mHelp.ShowHelpTopic(VX_HELP_RESTORE_KEY);
}

std::optional<VxPopupId> VxScreenCore::TopPopup() {
  ReportIfFalse(VX_SITE_POPUP_TOP_EMPTY, !mPopups.empty());
  if (mPopups.empty()) return std::nullopt;
  return mPopups.back();
}

VxColour VxScreenCore::PopupOverlayColour() const {
  // Black, with an opacity read at the moment of the call: 0.4 while the help panel is open, else
  // 0.7. A later change of the setting does not reach a colour already handed out.
  return VxColour{0.0, 0.0, 0.0,
                  mHelpPanel.IsHelpPanelOpen() ? VX_OVERLAY_ALPHA_HELP_SHOWN : VX_OVERLAY_ALPHA_HELP_HIDDEN};
}

std::function<void()> VxScreenCore::CloseTopPopupAction() {
  // The top is looked up when the callback runs, not when it is made. If another popup has opened
  // above by then, that one is closed.
  return [this] { CloseTopPopup(); };
}

// ---------------------------------------------------------------------------------------------------
// Boxes

std::string VxScreenCore::ChooseBoxPicture(int aKind, const std::function<std::size_t(std::size_t)>& aDraw) {
  std::span<const std::string_view> names = VxMessageKindPictures(aKind);
  if (names.empty()) {
    ReportError("Unknown message kind " + std::to_string(aKind) + ": shown as information.", VX_SITE_BOX_KIND, "APP");
    names = VxMessageKindPictures(VX_MESSAGE_INFORMATION);
  }
  // A kind with a single picture returns before aDraw is called, so it uses up no random number.
  if (names.size() == 1) return std::string(names.front());
  const std::size_t index = aDraw(names.size());
  // The clamp keeps a draw that is too high inside the list: index 3 of 3 names takes the last
  // one, index 2.
  return std::string(names[std::min(index, names.size() - 1)]);
}

VxPopupId VxScreenCore::ShowMessageBox(int aKind, const std::string& aMessage, std::function<void()> aDismiss) {
  const std::string picture = ChooseBoxPicture(aKind, [this](std::size_t aCount) {
    return static_cast<std::size_t>(mBoxRandom.Integers(0, static_cast<std::int64_t>(aCount)));
  });
  // Nothing here closes the box when its button is pressed; aDismiss has to do that. An empty
  // aDismiss stays an empty function.
  VxMessageBoxContent content{aMessage, mHelp.GetCharacterPicture(picture),
                              GuardedCallback("Message box button", std::move(aDismiss))};
  return OpenPopup(VxPopupRequest{"", std::move(content), VX_MESSAGE_BOX_SIZE, PopupOverlayColour()});
}

void VxScreenCore::TellPlayerFailure(std::string_view aWhat, int aCode) {
  // For example, "The player could not start the song." with code 5 becomes "The player could not
  // start the song. Error 5."
  const std::string message = std::string(aWhat) + " Error " + std::to_string(aCode) + ".";
  LogError(message, aCode, "CONTROLLER");
  ShowMessageBox(VX_MESSAGE_FAILURE, message, CloseTopPopupAction());
}

VxPopupId VxScreenCore::ShowConfirmation(int aKind, const std::string& aQuestion, const std::string& aCancelCaption,
                                         const std::string& aOkCaption, std::function<void()> aCancel,
                                         std::function<void()> aOk, bool aOkIsSafe) {
  const std::string picture = ChooseBoxPicture(aKind, [this](std::size_t aCount) {
    return static_cast<std::size_t>(mBoxRandom.Integers(0, static_cast<std::int64_t>(aCount)));
  });
  // The cancel caption and callback come before the confirming ones. As with the message box, each
  // callback must close the box itself.
  VxConfirmationContent content{aQuestion,
                                mHelp.GetCharacterPicture(picture),
                                aCancelCaption,
                                aOkCaption,
                                GuardedCallback("Confirmation cancel button", std::move(aCancel)),
                                GuardedCallback("Confirmation ok button", std::move(aOk)),
                                aOkIsSafe};
  return OpenPopup(VxPopupRequest{std::string(VX_TEXT_CONFIRM_TITLE), std::move(content), VX_CONFIRMATION_SIZE,
                                  PopupOverlayColour()});
}

// The content is the text alone, with no callback, so the caller must keep the returned id and
// pass it to ClosePopup.
VxPopupId VxScreenCore::ShowWaitBox(const std::string& aMessage) {
  return OpenPopup(VxPopupRequest{"", VxWaitBoxContent{aMessage}, VX_WAIT_BOX_SIZE, PopupOverlayColour()});
}
