// The password that reaches the open log-in dialog after it opened. A keyring the member unlocks only
// after the start stopped waiting at its unlock window answers the start's look-up late: the user store
// then holds the password, but the dialog opened with none. The application tick hands the stored
// password in, and the dialog's password field takes it, unless the member typed in that field
// meanwhile or changed the user name it belongs to: nothing typed is overwritten.
#pragma once

#include <memory>
#include <string>

// The fields of one open log-in dialog, as the fill sees them (the Qt dialog, or a fake in tests).
class VxLogInFields {
 public:
  virtual ~VxLogInFields() = default;
  // The dialog is still there.
  virtual bool IsOpen() const = 0;
  // The user name as its field now holds it.
  virtual std::string AccountName() const = 0;
  // The member typed in the password field since the dialog filled it (also when the text came back to
  // what it was).
  virtual bool IsPasswordTyped() const = 0;
  // Replaces the password field's text, as the dialog's own filling.
  virtual void FillPassword(const std::string& aPassword) = 0;
};

class VxLatePasswordFill {
 public:
  // A log-in dialog opened with the stored user name and password.
  void Opened(std::shared_ptr<VxLogInFields> aFields, std::string aAccountName, std::string aPassword);
  // The dialog closed (one that goes otherwise is let go at the next step).
  void Closed();
  // A dialog is open whose password the store may still bring.
  bool IsWatching() const { return mFields != nullptr; }
  // One step of the tick with the password the store holds now: fills it into the open dialog when it
  // is a password other than the dialog was given and the member has neither typed in the password
  // field nor changed the user name. True when it filled.
  bool FillFromStore(const std::string& aStoredPassword);

 private:
  std::shared_ptr<VxLogInFields> mFields;
  std::string mAccountName;    // the user name the dialog opened with
  std::string mGivenPassword;  // the password the dialog was given last
};
