#include "VxLatePasswordFill.h"

#include <utility>

void VxLatePasswordFill::Opened(std::shared_ptr<VxLogInFields> aFields, std::string aAccountName,
                                std::string aPassword) {
  mFields = std::move(aFields);
  mAccountName = std::move(aAccountName);
  mGivenPassword = std::move(aPassword);
}

void VxLatePasswordFill::Closed() { mFields.reset(); }

bool VxLatePasswordFill::FillFromStore(const std::string& aStoredPassword) {
  if (!mFields) return false;
  if (!mFields->IsOpen()) {
    Closed();
    return false;
  }
  // Only a password that came: a store that holds none empties no field.
  if (aStoredPassword.empty() || aStoredPassword == mGivenPassword) return false;
  // A password the member typed stays, and so does the field beside a user name of another account.
  if (mFields->IsPasswordTyped() || mFields->AccountName() != mAccountName) return false;
  mFields->FillPassword(aStoredPassword);
  mGivenPassword = aStoredPassword;
  return true;
}
