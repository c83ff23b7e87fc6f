// Log-in, the account and its panel, the stored account and notice settings, and the self-update
// (GUI thread unless marked). The account requests block until the server answered or the client's
// time-outs ran out; none logs a password or a code.
#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include <QImage>

#include "VxJsonText.h"

// The account panel's contents.
struct VxAccountSummary {
  std::string mUserName;
  std::string mDisplayName;
  std::string mBio;
  QImage mAvatar;
};

class VxAccountPort {
 public:
  virtual ~VxAccountPort() = default;
  // Logs in: VX_STATUS_ALLOK (name, id and log-in time stored, newest build known, first catalogue
  // drawn), VX_LOGIN_WRONG_PASSWORD, VX_LOGIN_UNKNOWN_USER, VX_SERVER_TIMED_OUT (the request got no
  // reply in time), VX_ACCOUNT_NO_ANSWER, or another code. Called on a worker thread (the log-in task).
  virtual int LogIn(const std::string& aAccountName, const std::string& aPassword) = 0;
  // Registers an account / sets a new password with a recovery code / changes the password / changes
  // the e-mail address with a verification code: 0 when the server did it, another code otherwise.
  virtual int RegisterAccount(const std::string& aAccountName, const std::string& aPassword, const std::string& aEmail,
                              const std::string& aCode, const std::string& aDisplayName, const std::string& aBio,
                              const std::string& aAvatar) = 0;
  virtual int ResetPassword(const std::string& aAccountName, const std::string& aPassword, const std::string& aEmail,
                            const std::string& aCode) = 0;
  virtual int ChangePassword(const std::string& aAccountName, const std::string& aOldPassword,
                             const std::string& aNewPassword) = 0;
  virtual int ChangeEmail(const std::string& aAccountName, const std::string& aEmail, const std::string& aCode) = 0;
  // Downloads the user's profile into the user store / uploads display name and bio (workers).
  virtual int FetchOwnProfile() = 0;
  virtual int UploadProfile() = 0;
  virtual VxAccountSummary AccountSummary() const = 0;
  // The avatar description of a new account (the same for the same user id and display name).
  virtual std::string MakeAvatarDescription(std::int64_t aUserId, const std::string& aDisplayName) = 0;
  // The program's words for the limit of the server's accounts that refused the last log-in or account
  // request (VxAccountLimitText: its log-ins or password changes paused, codes held back, a code that
  // no longer holds); "" when none refused it.
  virtual std::string GetAccountLimitText() const = 0;

  // (The stored account and the notices' settings are the user store's own ports, VxStoredAccountPorts.h.)

  // ---- Self-update ----
  // The newest build number and version text the server announced at the last log-in (0 and "" before).
  virtual std::int64_t GetNewestBuild() const = 0;
  virtual std::string GetNewestVersionText() const = 0;
  // The signed update manifest of a build (worker): (0, manifest) or (a code, nothing usable).
  virtual std::pair<int, VxJson> DownloadUpdateManifest(std::int64_t aBuild) = 0;
};
