#include "VxRefAccounts.h"

#include <algorithm>
#include <chrono>
#include <optional>

#include <openssl/crypto.h>

#include "VxLog.h"
#include "VxRefBackEnd.h"
#include "VxRefDatabase.h"
#include "VxRefFields.h"
#include "VxRefMailOutbox.h"
#include "VxRefSecrets.h"
#include "VxServerWire.h"
#include "VxToolbox.h"

namespace {

constexpr const char* kVerify = "verify";
constexpr const char* kRecover = "recover";
// The lock that registrations of one name (in any case) take turns by (VxRefBackEnd::TakeTurnOfKey);
// the name is its key.
constexpr int kRegistrationsOfANameLock = 0x52656769;
constexpr std::size_t kCodeDigits = 6;
constexpr std::size_t kTokenBytes = 32;
constexpr std::size_t kArticlesPerAnswer = 500;

std::string CodeDigest(const char* aPurpose, std::int64_t aUser, const std::string& aEmailKey,
                       const std::string& aCode) {
  return WireSha256Hex(std::string(aPurpose) + "\n" + std::to_string(aUser) + "\n" + aEmailKey + "\n" + aCode);
}

std::string TokenDigest(const std::string& aToken) { return WireSha256Hex("session\n" + aToken); }

// True when aToken is a live session of aUser at aNow, read on aDb by a statement that ends with
// aRowLock (what holds the session's row until the transaction ends; empty: nothing).
bool IsLiveSessionOf(VxRefConnection& aDb, std::int64_t aUser, const std::string& aToken, std::int64_t aNow,
                     std::string_view aRowLock = {}) {
  VxRefStatement find(aDb,
                      "SELECT user_id FROM sessions WHERE token_hash = ?1 AND expires > ?2" + std::string(aRowLock));
  find.Bind(1, TokenDigest(aToken)).Bind(2, aNow);
  return find.Step() && find.Int(0) == aUser;
}

bool SameDigest(const std::string& aLeft, const std::string& aRight) {
  return aLeft.size() == aRight.size() && CRYPTO_memcmp(aLeft.data(), aRight.data(), aLeft.size()) == 0;
}

[[noreturn]] void RefuseCodes(std::int64_t aWait) {
  throw VxRefTryLater("too many wrong codes: try again in " + VxRefWaitText(aWait), aWait);
}

// The code mailed last no longer holds (aState VX_SERVER_CODE_VOIDED or VX_SERVER_CODE_EXPIRED): it is
// told apart from a wrong code, so that the member asks for a new one instead of typing this one again.
[[noreturn]] void RefuseSpentCode(const char* aState, const std::string& aWhy) {
  VxJson fields = VxJson::object();
  fields[VX_SERVER_CODE_STATE_KEY] = aState;
  throw VxRefRefused(VX_REF_CODE_WRONG, aWhy + ": ask for a new code", std::move(fields));
}

std::string NeedUserName(const VxJson& aData) {
  std::string name = VxRefNeedText(aData, "username", VX_REF_NAME_MAX);
  if (!VxRefIsUserName(name)) {
    throw VxRefFieldError("the field \"username\" may hold only letters, digits and \"_\" (1 to 64)");
  }
  return name;
}

std::string NeedPassword(const VxJson& aData, std::string_view aKey) {
  std::string password = VxRefNeedText(aData, aKey, VX_REF_PASSWORD_MAX);
  if (password.empty()) throw VxRefFieldError("the field \"" + std::string(aKey) + "\" is empty");
  return password;
}

std::string NeedEmail(const VxJson& aData, std::string_view aKey) {
  std::string address = VxRefNeedText(aData, aKey, VX_REF_EMAIL_MAX);
  if (!VxRefIsEmailAddress(address)) {
    throw VxRefFieldError("the field \"" + std::string(aKey) + "\" is no e-mail address");
  }
  return address;
}

// The user id sent with a user name must be the one the name gives.
void NeedIdOfName(std::int64_t aUser, const std::string& aName, std::string_view aKey) {
  if (aUser != UserIdOfName(aName)) {
    throw VxRefFieldError("the field \"" + std::string(aKey) + "\" is not the user id of the user name");
  }
}

VxRefSlowHash ReadHash(const VxRefStatement& aRow, int aHash, int aSalt, int aRounds) {
  VxRefSlowHash hash;
  hash.mHash = aRow.Blob(aHash);
  hash.mSalt = aRow.Blob(aSalt);
  hash.mRounds = static_cast<int>(aRow.Int(aRounds));
  return hash;
}

}  // namespace

struct VxRefAccounts::Account {
  std::int64_t mId = 0;
  std::string mName;
  std::string mEmail;
  std::string mEmailKey;
  VxRefSlowHash mPassword;
  std::string mDisplayName, mBio, mAvatar;
  std::string mBadges;
  std::int64_t mScore = 0;
  std::string mLinks[5];
};

namespace {

constexpr const char* kAccountColumns =
    "SELECT id, username, email, email_key, password_hash, password_salt, password_rounds, display_name, bio, "
    "avatar, badges, score, link1, link2, link3, link4, link5 FROM users ";

}  // namespace

VxRefAccounts::VxRefAccounts(VxRefDatabase& aDb, VxRefMailOutbox& aMail, const VxRefServerConfig& aConfig)
    : mDb(aDb),
      mMail(aMail),
      mConfig(aConfig),
      // Processes of one database hash no more passwords at once, all together, than one would.
      mHashSlots(aConfig.mHashConcurrency, aConfig.mHashWaiting,
                 aConfig.mSharedDatabase ? aConfig.mDataFolder + "/" + VX_REF_HASH_SLOTS_DIR : ""),
      mFailedLogins("login_failed", aConfig.mLoginFailuresAllowed, aConfig.mLoginPauseSeconds),
      mMailedCodes("code_mailed", aConfig.mCodeIssuesAllowed, aConfig.mCodeWindowSeconds),
      mWrongCodes("code_wrong", aConfig.mCodeFailuresAllowed, aConfig.mCodeWindowSeconds) {}

std::int64_t VxRefAccounts::Now() const {
  if (mConfig.mClock) return mConfig.mClock();
  return mDb.NowSeconds();
}

void VxRefAccounts::BeforeWrite(std::string_view aRequest) const {
  if (mConfig.mBeforeCheckedWrite) mConfig.mBeforeCheckedWrite(aRequest);
}

// ---- Look-ups (the caller holds the database lock) ----

bool VxRefAccounts::FindAccount(std::int64_t aUser, Account& aAccount) { return FindAccount(mDb, aUser, aAccount); }

bool VxRefAccounts::FindAccount(VxRefConnection& aDb, std::int64_t aUser, Account& aAccount) {
  VxRefStatement find(aDb, std::string(kAccountColumns) + "WHERE id = ?1");
  find.Bind(1, aUser);
  if (!find.Step()) return false;
  aAccount.mId = find.Int(0);
  aAccount.mName = find.Text(1);
  aAccount.mEmail = find.Text(2);
  aAccount.mEmailKey = find.Text(3);
  aAccount.mPassword = ReadHash(find, 4, 5, 6);
  aAccount.mDisplayName = find.Text(7);
  aAccount.mBio = find.Text(8);
  aAccount.mAvatar = find.Text(9);
  aAccount.mBadges = find.Text(10);
  aAccount.mScore = find.Int(11);
  for (int i = 0; i < 5; ++i) aAccount.mLinks[i] = find.Text(12 + i);
  return true;
}

bool VxRefAccounts::FindAccountByEmail(const std::string& aAddress, Account& aAccount) {
  return FindAccountByEmail(mDb, aAddress, aAccount);
}

bool VxRefAccounts::FindAccountByEmail(VxRefConnection& aDb, const std::string& aAddress, Account& aAccount) {
  std::int64_t id = 0;
  {
    const std::vector<std::string> earlier = VxRefEarlierEmailKeys(aAddress);
    VxRefStatement find(aDb,
                        "SELECT id FROM users WHERE email_key IN (?1, ?2, ?3) ORDER BY email_key = ?1 DESC, "
                        "email_key = ?2 DESC LIMIT 1");
    find.Bind(1, VxRefEmailKey(aAddress)).Bind(2, earlier[0]).Bind(3, earlier[1]);
    if (!find.Step()) return false;
    id = find.Int(0);
  }
  return FindAccount(aDb, id, aAccount);
}

bool VxRefAccounts::CheckCode(const char* aPurpose, std::int64_t aUser, const std::string& aEmailKey,
                              const std::string& aCode, bool aConsume) {
  // Wrong codes count per account and per address, across every code mailed to them.
  const std::string account = VxRefAccountSubject(aUser);
  const std::string address = VxRefAddressSubject(aEmailKey);
  const std::int64_t now = Now();
  // The code's row is locked before the counters: every check of one code takes its locks in that
  // order. (Counters first met a check that had found no counter yet and held the code's row, and the
  // two waited for each other until the database ended one.)
  std::int64_t row = 0;
  std::string stored;
  {
    // The code mailed last (a new code replaces the one before it).
    VxRefStatement find(mDb, std::string("SELECT id, code_hash, expires, attempts FROM codes WHERE purpose = ?1 AND "
                                         "user_id = ?2 AND email_key = ?3 ORDER BY id DESC LIMIT 1") +
                                 mDb.BackEnd().RowLockOfSelect());
    find.Bind(1, aPurpose).Bind(2, aUser).Bind(3, aEmailKey);
    const bool found = find.Step();
    const bool expired = found && find.Int(2) <= now;
    const bool voided = found && find.Int(3) >= mConfig.mCodeAttempts;
    if (!found || expired || voided) {
      // No code to check: nothing is counted, and the answer is the one of a wrong code, or of a code
      // that no longer holds, unless the limits hold every code back. The code typed is not compared
      // with a code that no longer holds: the answer says nothing of it.
      if (const std::int64_t wait =
              std::max(mWrongCodes.SecondsBlocked(mDb, account, now), mWrongCodes.SecondsBlocked(mDb, address, now))) {
        RefuseCodes(wait);
      }
      if (voided) {
        RefuseSpentCode(VX_SERVER_CODE_VOIDED,
                        "the code is void after " + std::to_string(mConfig.mCodeAttempts) + " wrong tries");
      }
      if (expired) RefuseSpentCode(VX_SERVER_CODE_EXPIRED, "the code expired");
      return false;
    }
    row = find.Int(0);
    stored = find.Text(1);
  }
  // The try is counted as a wrong one before the code is compared, in the statements that check the
  // limits (which lock the counters' rows, new ones too, until the unit ends), and uncounted when the
  // code is right: checks of the account's or the address's other codes wait for this one, and however
  // many run at once no more codes are compared than the limits allow.
  if (const std::int64_t wait = VxRefCountWithinBoth(mDb, mWrongCodes, account, mWrongCodes, address, now)) {
    RefuseCodes(wait);
  }
  if (!SameDigest(stored, CodeDigest(aPurpose, aUser, aEmailKey, aCode))) {
    VxRefStatement count(mDb, "UPDATE codes SET attempts = attempts + 1 WHERE id = ?1");
    count.Bind(1, row).Run();
    return false;
  }
  mWrongCodes.Uncount(mDb, account);
  mWrongCodes.Uncount(mDb, address);
  if (aConsume) {
    VxRefStatement drop(mDb, "DELETE FROM codes WHERE purpose = ?1 AND user_id = ?2 AND email_key = ?3");
    drop.Bind(1, aPurpose).Bind(2, aUser).Bind(3, aEmailKey).Run();
  } else {
    VxRefStatement mark(mDb, "UPDATE codes SET verified = 1 WHERE id = ?1");
    mark.Bind(1, row).Run();
  }
  return true;
}

void VxRefAccounts::IssueCode(const char* aPurpose, std::int64_t aUser, const std::string& aEmailKey,
                              const std::string& aTo) {
  const std::string code = VxRefRandomDigits(kCodeDigits);
  const std::int64_t now = Now();
  const bool recovery = std::string(aPurpose) == kRecover;
  const std::string subject = recovery ? "Your Tuvora Music recovery code" : "Your Tuvora Music verification code";
  const std::string body = std::string(recovery ? "Use this code to set a new password.\n"
                                                : "Use this code to confirm your e-mail address.\n") +
                           "Code: " + code + "\nThe code is valid for " + std::to_string(mConfig.mCodeSeconds / 60) +
                           " minutes.\n";
  mDb.Write(
      [&](VxRefTransaction& aTransaction) {
        // Mails are counted per account and per address: neither can be flooded, nor codes drawn without end.
        const std::string account = VxRefAccountSubject(aUser);
        const std::string address = VxRefAddressSubject(aEmailKey);
        if (const std::int64_t wait = VxRefCountWithinBoth(mDb, mMailedCodes, account, mMailedCodes, address, now)) {
          throw VxRefTryLater(
              "too many codes were mailed for this account or address: try again in " + VxRefWaitText(wait), wait);
        }
        VxRefStatement drop(
            mDb, "DELETE FROM codes WHERE (purpose = ?1 AND user_id = ?2 AND email_key = ?3) OR expires <= ?4");
        drop.Bind(1, aPurpose).Bind(2, aUser).Bind(3, aEmailKey).Bind(4, now).Run();
        VxRefStatement add(mDb,
                           "INSERT INTO codes (purpose, user_id, email_key, code_hash, created, expires) "
                           "VALUES (?1, ?2, ?3, ?4, ?5, ?6)");
        add.Bind(1, aPurpose).Bind(2, aUser).Bind(3, aEmailKey).Bind(4, CodeDigest(aPurpose, aUser, aEmailKey, code));
        add.Bind(5, now).Bind(6, now + mConfig.mCodeSeconds).Run();
        // The mail goes with the code: both are committed, or neither.
        mMail.Put(aTo, subject, body);
        aTransaction.Commit();
      },
      VxRefTransactionKind::LockedRows);
  mMail.DeliverWaiting();
}

std::string VxRefAccounts::NewSession(std::int64_t aUser, const std::string& aSerial) {
  std::string token = VxRefRandomHex(kTokenBytes);
  const std::int64_t now = Now();
  VxRefStatement expired(mDb, "DELETE FROM sessions WHERE expires <= ?1");
  expired.Bind(1, now).Run();
  VxRefStatement add(
      mDb, "INSERT INTO sessions (token_hash, user_id, created, expires, serial) VALUES (?1, ?2, ?3, ?4, ?5)");
  add.Bind(1, TokenDigest(token)).Bind(2, aUser).Bind(3, now).Bind(4, now + mConfig.mSessionSeconds).Bind(5, aSerial);
  add.Run();
  return token;
}

void VxRefAccounts::EndOtherSessions(std::int64_t aUser, const std::string& aKeptToken) {
  VxRefStatement end(mDb, "DELETE FROM sessions WHERE user_id = ?1 AND token_hash <> ?2");
  end.Bind(1, aUser).Bind(2, aKeptToken.empty() ? std::string() : TokenDigest(aKeptToken)).Run();
}

namespace {

[[noreturn]] void RefuseLogIns(std::int64_t aWait) {
  throw VxRefTryLater("too many failed log-ins for this account: try again in " + VxRefWaitText(aWait), aWait);
}

}  // namespace

void VxRefAccounts::NeedLoginsAllowed(VxRefConnection& aReader, std::int64_t aUser) {
  if (const std::int64_t wait = mFailedLogins.SecondsBlockedAsRead(aReader, VxRefAccountSubject(aUser), Now())) {
    RefuseLogIns(wait);
  }
}

bool VxRefAccounts::PasswordMatches(std::int64_t aUser, const std::string& aPassword, const VxRefSlowHash& aStored) {
  const VxRefWorkSlots::Turn turn = mHashSlots.Take();
  // The try is counted before the hash, in the same statement as the check of the pause: however many
  // log-ins of the account run at once, no more passwords are checked than the pause allows.
  const std::string account = VxRefAccountSubject(aUser);
  mDb.Write(
      [&](VxRefTransaction& aTransaction) {
        const std::int64_t now = Now();
        if (!mFailedLogins.CountWithinLimit(mDb, account, now)) {
          RefuseLogIns(mFailedLogins.SecondsBlocked(mDb, account, now));
        }
        aTransaction.Commit();
      },
      VxRefTransactionKind::LockedRows);
  const bool matches = VxRefCheckSecret(aPassword, aStored);
  if (matches) {
    mDb.Write(
        [&](VxRefTransaction& aTransaction) {
          mFailedLogins.Clear(mDb, account);
          aTransaction.Commit();
        },
        VxRefTransactionKind::LockedRows);
  }
  return matches;
}

VxRefSlowHash VxRefAccounts::NewHash(const std::string& aSecret) {
  const VxRefWorkSlots::Turn turn = mHashSlots.Take();
  return VxRefHashSecret(aSecret, mConfig.mHashRounds);
}

bool VxRefAccounts::HasSession(std::int64_t aUser, const std::string& aToken) {
  if (aToken.empty() || aToken.size() > VX_REF_TOKEN_MAX) return false;
  auto reader = mDb.ReadOneSelect();
  return IsLiveSessionOf(reader, aUser, aToken, Now());
}

bool VxRefAccounts::SessionLiveInTheWrite(std::int64_t aUser, const std::string& aToken) {
  return IsLiveSessionOf(mDb, aUser, aToken, Now());
}

bool VxRefAccounts::HoldSessionInTheWrite(std::int64_t aUser, const std::string& aToken) {
  return IsLiveSessionOf(mDb, aUser, aToken, Now(), mDb.BackEnd().SharedRowLockOfSelect());
}

bool VxRefAccounts::RequestHasSession(const VxJson& aData) {
  const std::int64_t user = VxRefNeedInt(aData, "user_id");
  const std::string token = VxRefNeedText(aData, "token", VX_REF_TOKEN_MAX);
  return HasSession(user, token);
}

// ---- Application events ----

VxJson VxRefAccounts::AppEvent(const VxJson& aData) {
  if (!aData.is_object()) throw VxRefFieldError("the request data is not a dictionary");
  const auto field = [&](const char* aKey) -> const VxJson* {
    const auto it = aData.find(aKey);
    return it == aData.end() ? nullptr : &*it;
  };
  const VxJson* user = field("user");
  const VxJson* serial = field("serial");
  const VxJson* type = field("type");
  const VxJson* code = field("code");
  const auto shortText = [](const VxJson* aValue, std::size_t aMax) {
    return aValue && aValue->is_string() && aValue->get_ref<const std::string&>().size() <= aMax &&
           aValue->get_ref<const std::string&>().find('\0') == std::string::npos;
  };
  const auto wholeNumber = [](const VxJson* aValue) {
    return aValue && aValue->is_number_integer() &&
           !(aValue->is_number_unsigned() && aValue->get<std::uint64_t>() > static_cast<std::uint64_t>(INT64_MAX));
  };

  // The program sends a few hundred bytes; anything far above is no event of it.
  const std::string body = JsonSavedText(aData);
  if (body.size() > mConfig.mEventMaxBytes) {
    throw VxRefFieldError("the event is larger than " + std::to_string(mConfig.mEventMaxBytes) + " bytes");
  }

  mDb.Write(
      [&](VxRefTransaction& aTransaction) {
        VxRefStatement add(mDb,
                           "INSERT INTO app_events (time, user_id, serial, type, code, body, body_bytes) VALUES (?1, "
                           "?2, ?3, ?4, ?5, ?6, ?7)");
        add.Bind(1, Now());
        wholeNumber(user) ? add.Bind(2, user->get<std::int64_t>()) : add.BindNull(2);
        shortText(serial, VX_REF_SERIAL_MAX) ? add.Bind(3, serial->get_ref<const std::string&>()) : add.BindNull(3);
        shortText(type, VX_REF_SHORT_TEXT_MAX) ? add.Bind(4, type->get_ref<const std::string&>()) : add.BindNull(4);
        wholeNumber(code) ? add.Bind(5, code->get<std::int64_t>()) : add.BindNull(5);
        add.Bind(6, body).Bind(7, static_cast<std::int64_t>(body.size()));
        add.Run();
        TrimEvents(static_cast<std::int64_t>(body.size()));
        aTransaction.Commit();
      },
      VxRefTransactionKind::LockedRows);
  return VxRefStatus(VX_REF_OK);
}

void VxRefAccounts::TrimEvents(std::int64_t aBytes) {
  {
    // The process's own count says when to look (a unit that runs again counts its event again, and
    // looks a little sooner); what the table holds decides what goes.
    std::lock_guard counting(mEventCountsLock);
    const bool look = mEventRows < 0 || mEventRows + 1 > mConfig.mEventsKept ||
                      mEventBytes + aBytes > mConfig.mEventBytesKept ||
                      mEventRowsAdded + 1 >= std::max<std::int64_t>(1, mConfig.mEventsKept / 10) ||
                      mEventBytesAdded + aBytes >= mConfig.mEventBytesKept / 10;
    if (!look) {
      ++mEventRows;
      mEventBytes += aBytes;
      ++mEventRowsAdded;
      mEventBytesAdded += aBytes;
      return;
    }
  }
  std::int64_t rows = 0;
  std::int64_t bytes = 0;
  {
    VxRefStatement total(mDb, "SELECT COUNT(*), COALESCE(SUM(body_bytes), 0) FROM app_events");
    total.Step();
    rows = total.Int(0);
    bytes = total.Int(1);
  }
  if (rows > mConfig.mEventsKept || bytes > mConfig.mEventBytesKept) {
    // The oldest go until a tenth of each bound is free again, so that trimming is rare.
    const std::int64_t rowsTarget = mConfig.mEventsKept - mConfig.mEventsKept / 10;
    const std::int64_t bytesTarget = mConfig.mEventBytesKept - mConfig.mEventBytesKept / 10;
    std::int64_t lastDropped = -1;
    {
      VxRefStatement oldest(mDb, "SELECT id, body_bytes FROM app_events ORDER BY id");
      while ((rows > rowsTarget || bytes > bytesTarget) && oldest.Step()) {
        lastDropped = oldest.Int(0);
        --rows;
        bytes -= oldest.Int(1);
      }
    }
    if (lastDropped >= 0) {
      VxRefStatement drop(mDb, "DELETE FROM app_events WHERE id <= ?1");
      drop.Bind(1, lastDropped).Run();
    }
  }
  std::lock_guard counting(mEventCountsLock);
  mEventRows = rows;
  mEventBytes = bytes;
  mEventRowsAdded = 0;
  mEventBytesAdded = 0;
}

// ---- Sign-in, sign-out, registration, profile ----

VxJson VxRefAccounts::Login(const VxJson& aData) {
  const std::int64_t user = VxRefNeedInt(aData, "user");
  const std::string password = VxRefNeedText(aData, "password", VX_REF_PASSWORD_MAX);
  const std::string serial = VxRefNeedText(aData, "serial", VX_REF_SERIAL_MAX);
  VxRefNeedInt(aData, "version_build");

  Account account;
  {
    auto reader = mDb.Read();
    if (!FindAccount(reader, user, account)) return VxRefStatus(VX_REF_UNKNOWN_USER);
    // While the account's log-ins pause, not even the right password is checked.
    NeedLoginsAllowed(reader, user);
  }
  if (!PasswordMatches(user, password, account.mPassword)) return VxRefStatus(VX_REF_WRONG_PASSWORD);
  BeforeWrite("login");

  const std::optional<std::string> token = mDb.Write([&](VxRefTransaction& aTransaction) -> std::optional<std::string> {
    // The session is made only with the password that was checked: a change of the password that
    // committed since then ended every other session, and this one would outlive it. The statement
    // that looks locks the account's row first (PostgreSQL): a change that still writes holds it, and
    // the log-in then finds the new hash.
    VxRefStatement seen(mDb, "UPDATE users SET last_login = ?1, serial = ?2 WHERE id = ?3 AND password_hash = ?4");
    seen.Bind(1, Now()).Bind(2, serial).Bind(3, user).BindBlob(4, account.mPassword.mHash).Run();
    if (mDb.Changes() != 1) return std::nullopt;
    mFailedLogins.Clear(mDb, VxRefAccountSubject(user));
    std::string session = NewSession(user, serial);
    aTransaction.Commit();
    return session;
  });
  if (!token) return VxRefStatus(VX_REF_WRONG_PASSWORD);
  VxJson answer = VxRefStatus(VX_REF_OK);
  answer["token"] = *token;
  answer["version_build"] = mConfig.mVersionBuild;
  answer["version_text"] = mConfig.mVersionText;
  return answer;
}

VxJson VxRefAccounts::Logout(const std::vector<std::string>& aItems) {
  const std::int64_t user = VxRefIntItem(aItems.at(0), "the user id");
  mDb.Write(
      [&](VxRefTransaction& aTransaction) {
        VxRefStatement seen(mDb, "UPDATE users SET last_logout = ?1 WHERE id = ?2");
        seen.Bind(1, Now()).Bind(2, user).Run();
        aTransaction.Commit();
      },
      VxRefTransactionKind::LockedRows);
  return VxRefStatus(VX_REF_OK);
}

VxJson VxRefAccounts::Register(const VxJson& aData) {
  const std::string name = NeedUserName(aData);
  const std::string password = NeedPassword(aData, "password");
  const std::int64_t id = VxRefNeedInt(aData, "id");
  NeedIdOfName(id, name, "id");
  const std::string email = NeedEmail(aData, "email");
  const std::string code = VxRefNeedText(aData, "verify_code", VX_REF_CODE_MAX);
  const std::string displayName = VxRefNeedText(aData, "display_name", VX_REF_DISPLAY_MAX);
  const std::string bio = VxRefNeedText(aData, "bio", VX_REF_BIO_MAX);
  const std::string avatar = VxRefNeedText(aData, "avatar", VX_REF_AVATAR_MAX);
  const std::string serial = VxRefNeedText(aData, "serial", VX_REF_SERIAL_MAX);
  const std::string key = VxRefEmailKey(email);

  // Everything is checked before the slow hash, and again inside the transaction that writes.
  const auto taken = [&]() -> int {
    Account other;
    if (FindAccount(id, other)) return VX_REF_NAME_TAKEN;
    // Names that differ only in case are one name (the member's spelling stays for display).
    VxRefStatement named(mDb, "SELECT 1 FROM users WHERE lower(username) = lower(?1)");
    named.Bind(1, name);
    if (named.Step()) return VX_REF_NAME_TAKEN;
    if (FindAccountByEmail(email, other)) return VX_REF_ADDRESS_TAKEN;
    return VX_REF_OK;
  };
  const auto refusal = [&](bool aConsume) -> int {
    if (const int status = taken(); status != VX_REF_OK) return status;
    if (!CheckCode(kVerify, id, key, code, aConsume)) return VX_REF_CODE_WRONG;
    return VX_REF_OK;
  };
  // Both writes are READ COMMITTED on PostgreSQL (VxRefTransactionKind::LockedRows): the code's row is
  // locked before it is checked, registrations of one name (in any case) take turns by a lock of the
  // name, and the insert does nothing where the id, the name or the address is there already. (As
  // SERIALIZABLE writes they read ranges of the indexes of the names, the addresses and the counters,
  // which every other registration and comment wrote, and were refused again and again.)
  const int firstLook = mDb.Write(
      [&](VxRefTransaction& aTransaction) {
        const int status = refusal(false);
        aTransaction.Commit();  // keeps a counted wrong try
        return status;
      },
      VxRefTransactionKind::LockedRows);
  if (firstLook != VX_REF_OK) return VxRefStatus(firstLook);
  const VxRefSlowHash hash = NewHash(password);
  BeforeWrite("register");

  return mDb.Write(
      [&](VxRefTransaction& aTransaction) {
        mDb.BackEnd().TakeTurnOfKey(mDb, kRegistrationsOfANameLock, name);
        if (const int status = refusal(true); status != VX_REF_OK) {
          aTransaction.Commit();
          return VxRefStatus(status);
        }
        VxRefStatement add(mDb,
                           "INSERT INTO users (id, username, email, email_key, password_hash, password_salt, "
                           "password_rounds, display_name, bio, avatar, serial, register_time) "
                           "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12) ON CONFLICT DO NOTHING");
        add.Bind(1, id).Bind(2, name).Bind(3, email).Bind(4, key).BindBlob(5, hash.mHash).BindBlob(6, hash.mSalt);
        add.Bind(7, hash.mRounds).Bind(8, displayName).Bind(9, bio).Bind(10, avatar).Bind(11, serial).Bind(12, Now());
        add.Run();
        if (mDb.Changes() == 0) {
          // Another registration of the id or the address committed after the checks: this one is
          // refused as the checks now see it, and its code stays unused (nothing is committed).
          const int status = taken();
          return VxRefStatus(status != VX_REF_OK ? status : VX_REF_NAME_TAKEN);
        }
        aTransaction.Commit();
        print_("Registered user " + std::to_string(id), "SERVER");
        return VxRefStatus(VX_REF_OK);
      },
      VxRefTransactionKind::LockedRows);
}

VxJson VxRefAccounts::ProfileGet(const std::vector<std::string>& aItems) {
  const std::int64_t user = VxRefIntItem(aItems.at(0), "the user id");
  if (!HasSession(user, aItems.at(1))) return VxRefStatus(VX_REF_NOT_SIGNED_IN);
  Account account;
  std::int64_t followers = 0, discoveries = 0, remixes = 0;
  {
    auto reader = mDb.Read();
    if (!FindAccount(reader, user, account)) return VxRefStatus(VX_REF_UNKNOWN_USER);
    VxRefStatement community(reader, "SELECT followers, discoveries, remixes FROM users WHERE id = ?1");
    community.Bind(1, user).Step();
    followers = community.Int(0);
    discoveries = community.Int(1);
    remixes = community.Int(2);
  }
  VxJson answer = VxRefStatus(VX_REF_OK);
  answer["display_name"] = account.mDisplayName;
  answer["bio"] = account.mBio;
  answer["email"] = account.mEmail;
  answer["avatar"] = account.mAvatar;
  answer["badges"] = account.mBadges;
  // The member's community score, followers and listed songs (VxRefCommunity.h).
  answer["score"] = account.mScore;
  answer["followers"] = followers;
  answer["discoveries"] = discoveries;
  answer["remixes"] = remixes;
  for (int i = 0; i < 5; ++i) answer["link" + std::to_string(i + 1)] = account.mLinks[i];
  return answer;
}

VxJson VxRefAccounts::ProfileSet(const VxJson& aData) {
  const std::int64_t user = VxRefNeedInt(aData, "user_id");
  const std::string displayName = VxRefNeedText(aData, "display_name", VX_REF_DISPLAY_MAX);
  const std::string bio = VxRefNeedText(aData, "bio", VX_REF_BIO_MAX);
  const std::string token = VxRefNeedText(aData, "token", VX_REF_TOKEN_MAX);
  if (!HasSession(user, token)) return VxRefStatus(VX_REF_NOT_SIGNED_IN);
  BeforeWrite("profile");
  return VxRefStatus(mDb.Write(
      [&](VxRefTransaction& aTransaction) {
        VxRefStatement change(mDb, "UPDATE users SET display_name = ?1, bio = ?2 WHERE id = ?3");
        change.Bind(1, displayName).Bind(2, bio).Bind(3, user).Run();
        if (!SessionLiveInTheWrite(user, token)) return VX_REF_NOT_SIGNED_IN;
        aTransaction.Commit();
        return VX_REF_OK;
      },
      VxRefTransactionKind::LockedRows));
}

VxJson VxRefAccounts::Challenge(const VxJson& aData) {
  const std::int64_t user = VxRefNeedInt(aData, "user_id");
  const std::string question = VxRefNeedText(aData, "question", VX_REF_QUESTION_MAX);
  const std::string reply = VxRefNeedText(aData, "answer", VX_REF_QUESTION_MAX);
  const std::string token = VxRefNeedText(aData, "token", VX_REF_TOKEN_MAX);
  if (!HasSession(user, token)) return VxRefStatus(VX_REF_NOT_SIGNED_IN);
  const VxRefSlowHash hash = NewHash(reply);
  BeforeWrite("challenge");
  return VxRefStatus(mDb.Write(
      [&](VxRefTransaction& aTransaction) {
        VxRefStatement change(mDb,
                              "UPDATE users SET question = ?1, answer_hash = ?2, answer_salt = ?3, answer_rounds = ?4 "
                              "WHERE id = ?5");
        change.Bind(1, question).BindBlob(2, hash.mHash).BindBlob(3, hash.mSalt).Bind(4, hash.mRounds);
        change.Bind(5, user).Run();
        if (!SessionLiveInTheWrite(user, token)) return VX_REF_NOT_SIGNED_IN;
        aTransaction.Commit();
        return VX_REF_OK;
      },
      VxRefTransactionKind::LockedRows));
}

// ---- Verification, recovery and changes ----

VxJson VxRefAccounts::Availability(const std::vector<std::string>& aItems) {
  const std::int64_t user = VxRefIntItem(aItems.at(0), "the user id");
  Account account;
  bool taken = false;
  {
    auto reader = mDb.Read();
    taken = FindAccount(reader, user, account);
  }
  VxJson answer = VxRefStatus(VX_REF_OK);
  answer["available"] = !taken;
  return answer;
}

VxJson VxRefAccounts::VerifyEmail(const VxJson& aData) {
  const std::string name = NeedUserName(aData);
  const std::int64_t user = VxRefNeedInt(aData, "user_id");
  NeedIdOfName(user, name, "user_id");
  const std::string email = NeedEmail(aData, "email_address");
  VxRefNeedText(aData, "serial", VX_REF_SERIAL_MAX);
  const std::string key = VxRefEmailKey(email);
  {
    // A look only: the registration and the address change that use the code check the address again
    // in the unit that writes.
    auto reader = mDb.Read();
    Account other;
    if (FindAccountByEmail(reader, email, other)) return VxRefStatus(VX_REF_ADDRESS_TAKEN);
  }
  IssueCode(kVerify, user, key, email);
  return VxRefStatus(VX_REF_OK);
}

VxJson VxRefAccounts::VerifyCode(const VxJson& aData) {
  const std::int64_t user = VxRefNeedInt(aData, "user_id");
  const std::string email = VxRefNeedText(aData, "email_address", VX_REF_EMAIL_MAX);
  VxRefNeedText(aData, "serial", VX_REF_SERIAL_MAX);
  const std::string code = VxRefNeedText(aData, "code", VX_REF_CODE_MAX);
  // The code's row stays locked from its check until the try is counted (VxRefTransactionKind::LockedRows):
  // checks of one code pass one after the other.
  return VxRefStatus(mDb.Write(
      [&](VxRefTransaction& aTransaction) {
        const int status = CheckCode(kVerify, user, VxRefEmailKey(email), code, false) ? VX_REF_OK : VX_REF_CODE_WRONG;
        aTransaction.Commit();  // keeps a counted wrong try
        return status;
      },
      VxRefTransactionKind::LockedRows));
}

namespace {

// A recovery names the account's address as typed (any case) or as the recovery answer showed it.
bool AddressOfAccount(const std::string& aGiven, const std::string& aEmail, const std::string& aEmailKey) {
  const std::vector<std::string> earlier = VxRefEarlierEmailKeys(aGiven);
  return VxRefEmailKey(aGiven) == aEmailKey || std::find(earlier.begin(), earlier.end(), aEmailKey) != earlier.end() ||
         aGiven == VxRefMaskedAddress(aEmail);
}

}  // namespace

VxJson VxRefAccounts::VerifyRecover(const VxJson& aData) {
  const std::int64_t user = VxRefNeedInt(aData, "user_id");
  const std::string email = VxRefNeedText(aData, "email_address", VX_REF_EMAIL_MAX);
  VxRefNeedText(aData, "serial", VX_REF_SERIAL_MAX);
  Account account;
  {
    // A look only: the code is made for the account's address as read, and whatever uses it checks
    // the account's address again in the unit that writes.
    auto reader = mDb.Read();
    if (user != 0) {
      if (!FindAccount(reader, user, account)) return VxRefStatus(VX_REF_UNKNOWN_USER);
      if (!email.empty() && !AddressOfAccount(email, account.mEmail, account.mEmailKey)) {
        return VxRefStatus(VX_REF_ADDRESS_UNKNOWN);
      }
    } else {
      if (email.empty()) throw VxRefFieldError("a user name or an e-mail address is needed");
      if (!FindAccountByEmail(reader, email, account)) return VxRefStatus(VX_REF_ADDRESS_UNKNOWN);
    }
  }
  IssueCode(kRecover, account.mId, account.mEmailKey, account.mEmail);
  VxJson answer = VxRefStatus(VX_REF_OK);
  answer["username"] = account.mName;
  // The answer goes to whoever typed a user name: it shows the address only masked.
  answer["email_address"] = VxRefMaskedAddress(account.mEmail);
  return answer;
}

VxJson VxRefAccounts::VerifyRecoverCode(const VxJson& aData) {
  const std::int64_t user = VxRefNeedInt(aData, "user_id");
  const std::string email = VxRefNeedText(aData, "email_address", VX_REF_EMAIL_MAX);
  VxRefNeedText(aData, "serial", VX_REF_SERIAL_MAX);
  const std::string code = VxRefNeedText(aData, "code", VX_REF_CODE_MAX);
  // As VerifyCode: one check of the code at a time, its try counted before the next one looks.
  return VxRefStatus(mDb.Write(
      [&](VxRefTransaction& aTransaction) {
        Account account;
        if (!FindAccount(user, account)) return VX_REF_UNKNOWN_USER;
        if (!AddressOfAccount(email, account.mEmail, account.mEmailKey)) return VX_REF_ADDRESS_UNKNOWN;
        const int status = CheckCode(kRecover, user, account.mEmailKey, code, false) ? VX_REF_OK : VX_REF_CODE_WRONG;
        aTransaction.Commit();  // keeps a counted wrong try
        return status;
      },
      VxRefTransactionKind::LockedRows));
}

VxJson VxRefAccounts::PasswordRecover(const VxJson& aData) {
  const std::int64_t user = VxRefNeedInt(aData, "user_id");
  const std::string name = NeedUserName(aData);
  NeedIdOfName(user, name, "user_id");
  const std::string email = VxRefNeedText(aData, "email_address", VX_REF_EMAIL_MAX);
  VxRefNeedText(aData, "serial", VX_REF_SERIAL_MAX);
  const std::string code = VxRefNeedText(aData, "code", VX_REF_CODE_MAX);
  const std::string password = NeedPassword(aData, "password");

  const auto refusal = [&](bool aConsume) -> int {
    Account account;
    if (!FindAccount(user, account)) return VX_REF_UNKNOWN_USER;
    if (!AddressOfAccount(email, account.mEmail, account.mEmailKey)) return VX_REF_ADDRESS_UNKNOWN;
    if (!CheckCode(kRecover, user, account.mEmailKey, code, aConsume)) return VX_REF_CODE_WRONG;
    return VX_REF_OK;
  };
  const int firstLook = mDb.Write([&](VxRefTransaction& aTransaction) {
    const int status = refusal(false);
    aTransaction.Commit();  // keeps a counted wrong try
    return status;
  });
  if (firstLook != VX_REF_OK) return VxRefStatus(firstLook);
  const VxRefSlowHash hash = NewHash(password);
  return mDb.Write([&](VxRefTransaction& aTransaction) {
    if (const int status = refusal(true); status != VX_REF_OK) {
      aTransaction.Commit();
      return VxRefStatus(status);
    }
    VxRefStatement change(
        mDb, "UPDATE users SET password_hash = ?1, password_salt = ?2, password_rounds = ?3 WHERE id = ?4");
    change.BindBlob(1, hash.mHash).BindBlob(2, hash.mSalt).Bind(3, hash.mRounds).Bind(4, user).Run();
    // Whoever held a session may have known the old password: every session ends. The owner, who
    // proved the address, may sign in again at once.
    EndOtherSessions(user, "");
    mFailedLogins.Clear(mDb, VxRefAccountSubject(user));
    aTransaction.Commit();
    return VxRefStatus(VX_REF_OK);
  });
}

VxJson VxRefAccounts::PasswordChange(const VxJson& aData) {
  const std::int64_t user = VxRefNeedInt(aData, "user_id");
  const std::string name = NeedUserName(aData);
  NeedIdOfName(user, name, "user_id");
  const std::string password = NeedPassword(aData, "password");
  const std::string oldPassword = VxRefNeedText(aData, "old_password", VX_REF_PASSWORD_MAX);
  const std::string token = VxRefNeedText(aData, "token", VX_REF_TOKEN_MAX);
  if (!HasSession(user, token)) return VxRefStatus(VX_REF_NOT_SIGNED_IN);
  Account account;
  {
    auto reader = mDb.Read();
    if (!FindAccount(reader, user, account)) return VxRefStatus(VX_REF_UNKNOWN_USER);
    // A stolen session must not serve to guess the password either.
    NeedLoginsAllowed(reader, user);
  }
  if (!PasswordMatches(user, oldPassword, account.mPassword)) return VxRefStatus(VX_REF_WRONG_PASSWORD);
  const VxRefSlowHash hash = NewHash(password);
  BeforeWrite("pass_change");
  return mDb.Write([&](VxRefTransaction& aTransaction) {
    // Only the hash that was checked is replaced: a change that raced another one is refused.
    VxRefStatement change(mDb,
                          "UPDATE users SET password_hash = ?1, password_salt = ?2, password_rounds = ?3 "
                          "WHERE id = ?4 AND password_hash = ?5");
    change.BindBlob(1, hash.mHash).BindBlob(2, hash.mSalt).Bind(3, hash.mRounds).Bind(4, user);
    change.BindBlob(5, account.mPassword.mHash).Run();
    if (mDb.Changes() != 1) return VxRefStatus(VX_REF_WRONG_PASSWORD);
    if (!SessionLiveInTheWrite(user, token)) return VxRefStatus(VX_REF_NOT_SIGNED_IN);
    EndOtherSessions(user, token);
    aTransaction.Commit();
    return VxRefStatus(VX_REF_OK);
  });
}

VxJson VxRefAccounts::EmailChange(const VxJson& aData) {
  const std::int64_t user = VxRefNeedInt(aData, "user_id");
  const std::string email = NeedEmail(aData, "email_address");
  const std::string code = VxRefNeedText(aData, "code", VX_REF_CODE_MAX);
  VxRefNeedText(aData, "serial", VX_REF_SERIAL_MAX);
  const std::string token = VxRefNeedText(aData, "token", VX_REF_TOKEN_MAX);
  if (!HasSession(user, token)) return VxRefStatus(VX_REF_NOT_SIGNED_IN);
  const std::string key = VxRefEmailKey(email);
  BeforeWrite("email_change");

  return mDb.Write([&](VxRefTransaction& aTransaction) {
    Account account;
    if (!FindAccount(user, account)) return VxRefStatus(VX_REF_UNKNOWN_USER);
    Account other;
    if (FindAccountByEmail(email, other)) return VxRefStatus(VX_REF_ADDRESS_TAKEN);
    if (!CheckCode(kVerify, user, key, code, true)) {
      aTransaction.Commit();
      return VxRefStatus(VX_REF_CODE_WRONG);
    }
    VxRefStatement change(mDb, "UPDATE users SET email = ?1, email_key = ?2 WHERE id = ?3");
    try {
      change.Bind(1, email).Bind(2, key).Bind(3, user).Run();
    } catch (const VxRefDatabaseDuplicate&) {
      // A registration (READ COMMITTED, which the checks of SERIALIZABLE do not see) took the address
      // after the look above: nothing of the change is stored, its code stays unused.
      return VxRefStatus(VX_REF_ADDRESS_TAKEN);
    }
    // Nothing of the change is stored when its session ended meanwhile (its code stays unused).
    if (!SessionLiveInTheWrite(user, token)) return VxRefStatus(VX_REF_NOT_SIGNED_IN);
    EndOtherSessions(user, token);
    aTransaction.Commit();
    return VxRefStatus(VX_REF_OK);
  });
}

void VxRefAccounts::NormaliseAddressKeys(VxRefDatabase& aDb) {
  std::vector<std::pair<std::int64_t, std::string>> changes;
  {
    VxRefStatement all(aDb, "SELECT id, email, email_key FROM users ORDER BY register_time, id");
    while (all.Step()) {
      std::string key = VxRefEmailKey(all.Text(1));
      if (key != all.Text(2)) changes.emplace_back(all.Int(0), std::move(key));
    }
  }
  for (const auto& [id, key] : changes) {
    VxRefStatement change(aDb,
                          "UPDATE users SET email_key = ?1 WHERE id = ?2 AND NOT EXISTS "
                          "(SELECT 1 FROM users WHERE email_key = ?1)");
    change.Bind(1, key).Bind(2, id).Run();
  }
}

// ---- Members made by the operator ----

bool VxRefAccounts::AddMember(const std::string& aName, const std::string& aEmail, const std::string& aDisplayName,
                              const std::string& aBio, const std::string& aAvatar, std::int64_t aRegisterTime,
                              std::string& aError) {
  if (!VxRefIsUserName(aName)) {
    aError = "the user name \"" + aName + "\" may hold only letters, digits and \"_\" (1 to 64)";
    return false;
  }
  if (!VxRefIsEmailAddress(aEmail)) {
    aError = "\"" + aEmail + "\" is no e-mail address";
    return false;
  }
  if (aDisplayName.size() > VX_REF_DISPLAY_MAX || aBio.size() > VX_REF_BIO_MAX || aAvatar.size() > VX_REF_AVATAR_MAX) {
    aError = "a text of the member " + aName + " is too long";
    return false;
  }
  const std::int64_t id = UserIdOfName(aName);
  const std::string key = VxRefEmailKey(aEmail);
  return mDb.Write([&](VxRefTransaction& aTransaction) {
    const std::vector<std::string> earlier = VxRefEarlierEmailKeys(aEmail);
    VxRefStatement taken(
        mDb, "SELECT 1 FROM users WHERE id = ?1 OR lower(username) = lower(?2) OR email_key IN (?3, ?4, ?5)");
    taken.Bind(1, id).Bind(2, aName).Bind(3, key).Bind(4, earlier[0]).Bind(5, earlier[1]);
    if (taken.Step()) {
      aError = "the user name, its id or the address of " + aName + " is taken";
      return false;
    }
    // No password: an empty hash never matches (VxRefCheckSecret).
    VxRefStatement add(mDb,
                       "INSERT INTO users (id, username, email, email_key, password_hash, password_salt, "
                       "password_rounds, display_name, bio, avatar, register_time) "
                       "VALUES (?1, ?2, ?3, ?4, ?5, ?5, 0, ?6, ?7, ?8, ?9)");
    add.Bind(1, id).Bind(2, aName).Bind(3, aEmail).Bind(4, key).BindBlob(5, {}).Bind(6, aDisplayName).Bind(7, aBio);
    add.Bind(8, aAvatar).Bind(9, aRegisterTime).Run();
    aTransaction.Commit();
    return true;
  });
}

std::int64_t VxRefAccounts::MemberCount() {
  auto reader = mDb.Read();
  VxRefStatement count(reader, "SELECT COUNT(*) FROM users");
  count.Step();
  return count.Int(0);
}

bool VxRefAccounts::SetMemberPassword(const std::string& aName, const std::string& aPassword, std::string& aError) {
  if (aPassword.empty() || aPassword.size() > VX_REF_PASSWORD_MAX) {
    aError = "the password of " + aName + " must hold 1 to " + std::to_string(VX_REF_PASSWORD_MAX) + " bytes";
    return false;
  }
  const VxRefSlowHash hash = NewHash(aPassword);
  auto lock = mDb.Lock();
  VxRefStatement change(mDb,
                        "UPDATE users SET password_hash = ?1, password_salt = ?2, password_rounds = ?3 "
                        "WHERE username = ?4");
  change.BindBlob(1, hash.mHash).BindBlob(2, hash.mSalt).Bind(3, hash.mRounds).Bind(4, aName).Run();
  if (mDb.Changes() != 1) {
    aError = "there is no member " + aName;
    return false;
  }
  return true;
}

// ---- News ----

VxJson VxRefAccounts::Articles(const std::vector<std::string>& aItems) {
  const std::int64_t newest = VxRefIntItem(aItems.at(0), "the newest article time");
  const std::string& language = aItems.at(1);
  if (language.size() > VX_REF_SHORT_TEXT_MAX) throw VxRefFieldError("the language is too long");
  VxJson list = VxJson::array();
  {
    auto reader = mDb.Read();
    VxRefStatement find(reader,
                        "SELECT art_type, time, expiration, title, content, language, link_text, link_action, "
                        "image_name FROM articles WHERE language = ?1 AND time > ?2 "
                        "AND (expiration = 0 OR expiration > ?3) ORDER BY time, id LIMIT ?4");
    find.Bind(1, language).Bind(2, newest).Bind(3, Now()).Bind(4, static_cast<std::int64_t>(kArticlesPerAnswer));
    while (find.Step()) {
      VxJson article = VxJson::object();
      article["art_type"] = find.Int(0);
      article["time"] = find.Int(1);
      article["expiration"] = find.Int(2);
      article["title"] = find.Text(3);
      article["content"] = find.Text(4);
      article["language"] = find.Text(5);
      article["link_text"] = find.Text(6);
      article["link_action"] = find.Text(7);
      article["image_name"] = find.Text(8);
      list.push_back(std::move(article));
    }
  }
  VxJson answer = VxRefStatus(VX_REF_OK);
  answer["articles"] = JsonSavedText(list);
  return answer;
}

std::int64_t VxRefAccounts::AddArticles(const VxJson& aArticles, std::string& aError) {
  struct Limit {
    const char* mKey;
    std::size_t mMax;
  };
  static constexpr Limit kTexts[] = {{"title", 1000},     {"content", 100000},   {"language", VX_REF_SHORT_TEXT_MAX},
                                     {"link_text", 1000}, {"link_action", 4000}, {"image_name", 255}};
  if (!aArticles.is_array()) {
    aError = "the articles must be a list";
    return -1;
  }
  try {
    for (const VxJson& article : aArticles) {
      for (const char* key : {"art_type", "time", "expiration"}) VxRefNeedInt(article, key);
      for (const Limit& text : kTexts) VxRefNeedText(article, text.mKey, text.mMax);
      const std::string image = article.at("image_name").get<std::string>();
      if (!image.empty() && (image == "." || image == ".." || image.find_first_of("/\\") != std::string::npos)) {
        throw VxRefFieldError("the picture name \"" + image + "\" is no plain file name");
      }
    }
  } catch (const VxRefFieldError& e) {
    aError = e.what();
    return -1;
  }
  return mDb.Write([&](VxRefTransaction& aTransaction) {
    for (const VxJson& article : aArticles) {
      VxRefStatement add(mDb,
                         "INSERT INTO articles (art_type, time, expiration, title, content, language, link_text, "
                         "link_action, image_name) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)");
      add.Bind(1, VxRefNeedInt(article, "art_type")).Bind(2, VxRefNeedInt(article, "time"));
      add.Bind(3, VxRefNeedInt(article, "expiration"));
      int column = 4;
      for (const Limit& text : kTexts) add.Bind(column++, article.at(text.mKey).get<std::string>());
      add.Run();
    }
    aTransaction.Commit();
    return static_cast<std::int64_t>(aArticles.size());
  });
}
