// Log-in and account for page tests: each request is recorded (its name and texts) and answered with the
// value the test set; a log-in answered 0 stores the user name and id as the engine does (in the
// session fake's user store, whose account the stored values are).
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "VxAccountPort.h"
#include "VxCommunityBrowsePort.h"
#include "VxFakeSessionPort.h"

class VxAccountServer;

class VxFakeAccountPort : public VxAccountPort {
 public:
  explicit VxFakeAccountPort(VxFakeSessionPort& aSession) : mSession(aSession) {}

  int LogIn(const std::string& aAccountName, const std::string& aPassword) override;
  int RegisterAccount(const std::string& aAccountName, const std::string& aPassword, const std::string& aEmail,
                      const std::string& aCode, const std::string& aDisplayName, const std::string& aBio,
                      const std::string& aAvatar) override;
  int ResetPassword(const std::string& aAccountName, const std::string& aPassword, const std::string& aEmail,
                    const std::string& aCode) override;
  int ChangePassword(const std::string& aAccountName, const std::string& aOldPassword,
                     const std::string& aNewPassword) override;
  int ChangeEmail(const std::string& aAccountName, const std::string& aEmail, const std::string& aCode) override;
  int FetchOwnProfile() override { return VX_ENGINE_OPERATION_MISSING; }
  int UploadProfile() override { return VX_ENGINE_OPERATION_MISSING; }
  // The account panel's texts from the store (no avatar picture).
  VxAccountSummary AccountSummary() const override;
  std::string MakeAvatarDescription(std::int64_t aUserId, const std::string& aDisplayName) override {
    return "avatar " + std::to_string(aUserId) + " " + aDisplayName;
  }
  std::string GetAccountLimitText() const override { return mAccountLimitText; }

  // The stored account and the notices: the user store's.

  std::int64_t GetNewestBuild() const override { return mNewestBuild; }
  std::string GetNewestVersionText() const override { return mNewestVersionText; }
  // Recorded in mManifestBuilds (any thread); answers mManifest.
  std::pair<int, VxJson> DownloadUpdateManifest(std::int64_t aBuild) override;

  int mLogInResult = 0;
  int mAccountResult = 0;
  std::vector<std::vector<std::string>> mAccountRequests;
  // The wizards' requests: by default a server that never answers (every request a failed exchange).
  std::shared_ptr<VxAccountServer> mAccountServer = UnreachableAccountServer();
  std::int64_t mNewestBuild = 0;
  std::string mNewestVersionText;
  std::string mAccountLimitText;
  std::pair<int, VxJson> mManifest{0, VxJson::object()};
  std::vector<std::int64_t> mManifestBuilds;

 protected:
  // The user store the stored account lives in (the session fake's) and the session itself.
  VxUserStore& Store() const { return *mSession.mUserStore; }
  VxFakeSessionPort& mSession;

 private:
  static std::shared_ptr<VxAccountServer> UnreachableAccountServer();
  std::mutex mLock;
};
