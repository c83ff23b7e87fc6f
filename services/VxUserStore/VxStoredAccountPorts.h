// The account as the user store keeps it, and the user's choices of the notices after the log-in, as
// the account dialogs and the notices use them (GUI thread). The user store implements both; the main
// screen is handed the store as these ports. They live beside the store because the store's layer does
// not see the engine's ports.
#pragma once

#include <cstdint>
#include <string>

// The stored account: read by the dialogs that show or check it, written after the server took a
// log-in, a new account or a change.
class VxStoredAccountPort {
 public:
  virtual ~VxStoredAccountPort() = default;
  virtual std::string GetPassword() const = 0;
  virtual std::string GetEmail() const = 0;
  virtual std::string GetDisplayName() const = 0;
  virtual std::string GetBio() const = 0;
  virtual void SetUserId(std::int64_t aUserId) = 0;
  virtual void SetAccountName(const std::string& aAccountName) = 0;
  virtual void SetPassword(const std::string& aPassword) = 0;
  virtual void SetEmail(const std::string& aEmail) = 0;
  virtual void SetDisplayName(const std::string& aDisplayName) = 0;
  virtual void SetBio(const std::string& aBio) = 0;
  virtual void SetAvatar(const std::string& aAvatar) = 0;
};

// Whether the "Please Note" notice and the "Welcome!" popup are shown after the log-in.
class VxLogInNoticeSettingsPort {
 public:
  virtual ~VxLogInNoticeSettingsPort() = default;
  virtual bool IsPleaseNoteShownAtLogIn() const = 0;
  virtual void SetPleaseNoteShownAtLogIn(bool aFlag) = 0;
  virtual bool IsWelcomeShownAtLogIn() const = 0;
  virtual void SetWelcomeShownAtLogIn(bool aFlag) = 0;
};
