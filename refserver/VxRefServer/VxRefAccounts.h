// Accounts, sessions, mailed codes, application events and news of the server.
//
// Users are keyed by the user id the client computes from the user name (UserIdOfName); a
// registration whose id or name is taken is refused. Passwords and security answers are stored as
// salted PBKDF2 hashes, session tokens and mailed codes as SHA-256 digests. A session is the token of
// a sign-in; it lives VxRefServerConfig::mSessionSeconds (the sign-out request carries no token, so it
// ends no session). A mailed code (six digits) lives mCodeSeconds and is void after mCodeAttempts
// wrong tries or once it was used; a newer code for the same account and address replaces it.
//
// Every operation takes a checked request (POST data dictionary or GET path items) and returns the
// data dictionary of the answer; VxRefFieldError escapes for refused input. Slow hashes are computed
// outside the database lock, and a change is written only after everything it depends on was checked
// again inside one transaction.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "VxJsonText.h"
#include "VxRefServer.h"

class VxRefDatabase;
class VxRefMailDrop;

class VxRefAccounts {
 public:
  VxRefAccounts(VxRefDatabase& aDb, VxRefMailDrop& aMail, const VxRefServerConfig& aConfig)
      : mDb(aDb), mMail(aMail), mConfig(aConfig) {}

  // Application event (any dictionary), kept with its time.
  VxJson AppEvent(const VxJson& aData);

  VxJson Login(const VxJson& aData);
  VxJson Logout(const std::vector<std::string>& aItems);
  VxJson Register(const VxJson& aData);
  VxJson ProfileGet(const std::vector<std::string>& aItems);
  VxJson ProfileSet(const VxJson& aData);
  VxJson Challenge(const VxJson& aData);

  VxJson Availability(const std::vector<std::string>& aItems);
  VxJson VerifyEmail(const VxJson& aData);
  VxJson VerifyCode(const VxJson& aData);
  VxJson VerifyRecover(const VxJson& aData);
  VxJson VerifyRecoverCode(const VxJson& aData);
  VxJson PasswordRecover(const VxJson& aData);
  VxJson PasswordChange(const VxJson& aData);
  VxJson EmailChange(const VxJson& aData);

  // True when aToken is a live session of user aUser.
  bool HasSession(std::int64_t aUser, const std::string& aToken);
  // The "user_id" and "token" fields of a service request name a live session; VxRefFieldError for
  // missing or mistyped fields.
  bool RequestHasSession(const VxJson& aData);

  // News: the articles newer than the time, in the language, not expired.
  VxJson Articles(const std::vector<std::string>& aItems);
  std::int64_t AddArticles(const VxJson& aArticles, std::string& aError);

 private:
  struct Account;
  bool FindAccount(std::int64_t aUser, Account& aAccount);
  bool FindAccountByEmail(const std::string& aEmailKey, Account& aAccount);
  // Checks a mailed code; aConsume deletes it when right, else it is marked confirmed. A wrong code
  // counts one try.
  bool CheckCode(const char* aPurpose, std::int64_t aUser, const std::string& aEmailKey, const std::string& aCode,
                 bool aConsume);
  // Makes, stores and mails a new code; false when the mail cannot be written.
  bool IssueCode(const char* aPurpose, std::int64_t aUser, const std::string& aEmailKey, const std::string& aTo);
  std::string NewSession(std::int64_t aUser, const std::string& aSerial);

  VxRefDatabase& mDb;
  VxRefMailDrop& mMail;
  const VxRefServerConfig& mConfig;
};
