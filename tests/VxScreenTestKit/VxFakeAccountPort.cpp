/*
 * Records log-in, registration, reset and change requests as rows of texts, the operation's name
 * first and then the arguments in parameter order, and answers with a result the test chose. Apart
 * from these records, only a log-in answered 0 changes state: it writes the account to the user
 * store and the user id to the session. AccountSummary reads the same store, so it shows the name
 * of an account logged in here. Manifest requests are kept in a list of their own, by build
 * number.
 */
#include "VxFakeAccountPort.h"

#include "VxAccountForms.h"
#include "VxToolbox.h"

int VxFakeAccountPort::LogIn(const std::string& aAccountName, const std::string& aPassword) {
  mAccountRequests.push_back({"login", aAccountName, aPassword});
  if (mLogInResult == 0) {
    // The store and the session must get the same id, so both derive it from the name; a nonzero
    // result leaves the account of an earlier log-in in place.
    Store().SetAccountName(aAccountName);
    Store().SetUserId(UserIdOfName(aAccountName));
    mSession.mUserId = UserIdOfName(aAccountName);
  }
  return mLogInResult;
}

int VxFakeAccountPort::RegisterAccount(const std::string& aAccountName, const std::string& aPassword,
                                       const std::string& aEmail, const std::string& aCode,
                                       const std::string& aDisplayName, const std::string& aBio,
                                       const std::string& aAvatar) {
  mAccountRequests.push_back({"register", aAccountName, aPassword, aEmail, aCode, aDisplayName, aBio, aAvatar});
  return mAccountResult;
}

int VxFakeAccountPort::ResetPassword(const std::string& aAccountName, const std::string& aPassword,
                                     const std::string& aEmail, const std::string& aCode) {
  mAccountRequests.push_back({"reset", aAccountName, aPassword, aEmail, aCode});
  return mAccountResult;
}

int VxFakeAccountPort::ChangePassword(const std::string& aAccountName, const std::string& aOldPassword,
                                      const std::string& aNewPassword) {
  // ChangePassword("ann", "old", "new") adds {"password", "ann", "old", "new"}; the old password
  // is recorded but not checked.
  mAccountRequests.push_back({"password", aAccountName, aOldPassword, aNewPassword});
  return mAccountResult;
}

int VxFakeAccountPort::ChangeEmail(const std::string& aAccountName, const std::string& aEmail,
                                   const std::string& aCode) {
  mAccountRequests.push_back({"email", aAccountName, aEmail, aCode});
  return mAccountResult;
}

VxAccountSummary VxFakeAccountPort::AccountSummary() const {
  VxAccountSummary summary;
  summary.mUserName = Store().GetAccountName();
  summary.mDisplayName = Store().GetDisplayName();
  summary.mBio = Store().GetBio();
  return summary;
}

std::pair<int, VxJson> VxFakeAccountPort::DownloadUpdateManifest(std::int64_t aBuild) {
  // mLock is private, so a test should set mManifest before another thread can call this.
  std::lock_guard<std::mutex> lock(mLock);
  mManifestBuilds.push_back(aBuild);
  return mManifest;
}

std::shared_ptr<VxAccountServer> VxFakeAccountPort::UnreachableAccountServer() {
  // Ignores its arguments and gives the same error object for each request, so a wizard's failure
  // path needs no setup.
  class Unreachable : public VxAccountServer {
   public:
    VxJson CheckNameAvailable(const std::string&) override { return Failed(); }
    VxJson RequestEmailVerification(const std::string&, const std::string&) override { return Failed(); }
    VxJson CheckVerificationCode(const std::string&, const std::string&, const std::string&) override {
      return Failed();
    }
    VxJson RequestRecoveryCode(const std::string&, const std::string&) override { return Failed(); }
    VxJson CheckRecoveryCode(const std::string&, const std::string&, const std::string&) override { return Failed(); }

   private:
    static VxJson Failed() { return VxJson{{"error", 10001}}; }
  };
  return std::make_shared<Unreachable>();
}
