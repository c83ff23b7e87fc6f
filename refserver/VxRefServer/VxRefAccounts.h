// Accounts, sessions, mailed codes, application events and news of the server.
//
// Users are keyed by the user id the client computes from the user name (UserIdOfName); a
// registration whose id or name is taken is refused. Passwords and security answers are stored as
// salted PBKDF2 hashes, session tokens and mailed codes as SHA-256 digests. A session is the token of
// a sign-in; it lives VxRefServerConfig::mSessionSeconds (the sign-out request carries no token, so it
// ends no session). A change of the password (by the old one or by a recovery code) or of the e-mail
// address ends every other session of the account; a recovery ends all of them. A mailed code (six
// digits) lives mCodeSeconds and is void after mCodeAttempts wrong tries or once it was used; a newer
// code for the same account and address replaces it. Failed log-ins, mailed codes and wrong codes are
// counted as VxRefServer.h describes ("Guessing and floods"); refusals raise VxRefTryLater.
//
// Every operation takes a checked request (POST data dictionary or GET path items) and returns the
// data dictionary of the answer; VxRefFieldError escapes for refused input. Slow hashes are computed
// outside the database lock, and a change or a session is written only after everything it depends on
// (the password's hash that was checked, the session of the request, a code) was checked again inside
// one transaction.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "VxJsonText.h"
#include "VxRefCounters.h"
#include "VxRefSecrets.h"
#include "VxRefServer.h"

class VxRefConnection;
class VxRefDatabase;
class VxRefMailOutbox;

class VxRefAccounts {
 public:
  VxRefAccounts(VxRefDatabase& aDb, VxRefMailOutbox& aMail, const VxRefServerConfig& aConfig);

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
  // In a unit of writing of a request made in a session that was found before the unit (a share, a
  // like, a comment, a follow): true when aToken is still a live session of aUser, whose row the unit
  // then holds (on PostgreSQL, shared with the member's other writes) until it ends. A change that ends
  // the session (of the password, by a recovery, of the address) has thus either committed, and the
  // session is gone, or it waits for this unit.
  bool HoldSessionInTheWrite(std::int64_t aUser, const std::string& aToken);
  // The "user_id" and "token" fields of a service request name a live session; VxRefFieldError for
  // missing or mistyped fields.
  bool RequestHasSession(const VxJson& aData);

  // A member made by the server's operator (the seeding of a fresh server): the account has no
  // password and cannot sign in until a recovery gives it one. The id must be the user name's; the
  // name, id and address must be free. False with the reason in aError (nothing is stored then).
  bool AddMember(const std::string& aName, const std::string& aEmail, const std::string& aDisplayName,
                 const std::string& aBio, const std::string& aAvatar, std::int64_t aRegisterTime, std::string& aError);
  // Number of accounts.
  std::int64_t MemberCount();
  // Gives a member made by the operator a password to sign in with (a demonstration account of a
  // seeded server). False with the reason in aError when the member does not exist or the password is
  // empty or too long.
  bool SetMemberPassword(const std::string& aName, const std::string& aPassword, std::string& aError);

  // Gives every account the normalised key of its address (VxRefEmailKey), unless another account holds
  // that key already: such an account keeps the key it had and goes on working. Part of the schema step
  // that introduced the normalised keys (the caller holds the database alone, in a transaction).
  static void NormaliseAddressKeys(VxRefDatabase& aDb);
  // The schema steps' own work (VxRefDatabase::Open) of every program that opens a server database:
  // the steps that bring a newer form of the address keys.
  static void UpgradeSchema(VxRefDatabase& aDb, int aVersion) {
    if (aVersion == 4 || aVersion == 6) NormaliseAddressKeys(aDb);
  }

  // News: the articles newer than the time, in the language, not expired.
  VxJson Articles(const std::vector<std::string>& aItems);
  std::int64_t AddArticles(const VxJson& aArticles, std::string& aError);

 private:
  struct Account;
  // On the writer (the caller holds its lock), or on a reader.
  bool FindAccount(std::int64_t aUser, Account& aAccount);
  bool FindAccount(VxRefConnection& aDb, std::int64_t aUser, Account& aAccount);
  // The account of an address as typed: by its key, or by the key an older server gave it (on the
  // writer, or on a reader).
  bool FindAccountByEmail(const std::string& aAddress, Account& aAccount);
  bool FindAccountByEmail(VxRefConnection& aDb, const std::string& aAddress, Account& aAccount);
  // Checks a mailed code; aConsume deletes it when right, else it is marked confirmed. A wrong code
  // counts one try. A code mailed last that no longer holds (voided by wrong tries, or expired) raises
  // VxRefRefused (VX_REF_CODE_WRONG with its VX_SERVER_CODE_STATE_KEY); the limits raise VxRefTryLater.
  bool CheckCode(const char* aPurpose, std::int64_t aUser, const std::string& aEmailKey, const std::string& aCode,
                 bool aConsume);
  // Makes and stores a new code and puts its mail into the outbox, in one transaction.
  void IssueCode(const char* aPurpose, std::int64_t aUser, const std::string& aEmailKey, const std::string& aTo);
  std::string NewSession(std::int64_t aUser, const std::string& aSerial);
  // In a unit of writing that acts on the account for a session found before it, after the unit wrote
  // the account's row (which locks it on PostgreSQL): true when aToken is still a live session of
  // aUser. Every change that ends sessions writes that row before it ends them, so such a change has
  // either committed, and the session is gone, or waits for this unit.
  bool SessionLiveInTheWrite(std::int64_t aUser, const std::string& aToken);
  // Ends the sessions of the user but the one of aKeptToken ("" ends all).
  void EndOtherSessions(std::int64_t aUser, const std::string& aKeptToken);
  // VxRefTryLater while the account's log-ins pause after failed ones, as aReader reads it (a look:
  // the try that follows is counted against the pause in the statement that counts it).
  void NeedLoginsAllowed(VxRefConnection& aReader, std::int64_t aUser);
  // Checks a password against the account's hash in a hashing turn. The try is counted as a failed
  // one before the hash (VxRefTryLater when the account's log-ins pause) and cleared when it matches.
  bool PasswordMatches(std::int64_t aUser, const std::string& aPassword, const VxRefSlowHash& aStored);
  VxRefSlowHash NewHash(const std::string& aSecret);
  // In the unit that added an event of aBytes: drops the oldest events while the table holds more rows
  // or bytes than it keeps. The table's totals (of every process's events) are read when this
  // process's count says that a bound may be passed, and after every tenth of a bound that it added
  // since; between, the process counts what it adds.
  void TrimEvents(std::int64_t aBytes);
  std::int64_t Now() const;
  // The seam of the tests between a request's check and its unit of writing
  // (VxRefServerConfig::mBeforeCheckedWrite).
  void BeforeWrite(std::string_view aRequest) const;

  VxRefDatabase& mDb;
  VxRefMailOutbox& mMail;
  const VxRefServerConfig& mConfig;
  VxRefWorkSlots mHashSlots;
  const VxRefCounter mFailedLogins;
  const VxRefCounter mMailedCodes;
  const VxRefCounter mWrongCodes;
  // The application events' rows and bytes as the table held them when last read, with what this
  // process added since (-1 until first read), and what it added since that reading (TrimEvents).
  std::mutex mEventCountsLock;
  std::int64_t mEventRows = -1;
  std::int64_t mEventBytes = -1;
  std::int64_t mEventRowsAdded = 0;
  std::int64_t mEventBytesAdded = 0;
};
