#include "VxSecretStore.h"

#include <libsecret/secret.h>

namespace {

const SecretSchema* PasswordSchema() {
  static const SecretSchema schema = {VX_SECRET_SCHEMA_NAME,
                                      SECRET_SCHEMA_NONE,
                                      {
                                          {"application", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                          {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING},
                                      },
                                      0,
                                      nullptr,
                                      nullptr,
                                      nullptr,
                                      nullptr,
                                      nullptr,
                                      nullptr,
                                      nullptr};
  return &schema;
}

// Takes the error's text and frees it; empty when there was no error.
std::string TakeError(GError* aError) {
  if (!aError) return {};
  std::string text = aError->message ? aError->message : "secret service error";
  g_error_free(aError);
  return text;
}

}  // namespace

std::optional<std::string> VxDesktopSecretStore::LookupPassword() {
  GError* error = nullptr;
  gchar* secret =
      secret_password_lookup_sync(PasswordSchema(), nullptr, &error, "application", VX_SECRET_APPLICATION, nullptr);
  if (error) {
    if (secret) secret_password_free(secret);
    SetError(TakeError(error));
    return std::nullopt;
  }
  SetError({});
  if (!secret) return std::nullopt;
  std::string out(secret);
  secret_password_free(secret);  // wipes the library's copy
  return out;
}

bool VxDesktopSecretStore::StorePassword(const std::string& aPassword) {
  GError* error = nullptr;
  if (aPassword.empty()) {
    // No entry means "no password"; clearing an absent entry is no failure.
    secret_password_clear_sync(PasswordSchema(), nullptr, &error, "application", VX_SECRET_APPLICATION, nullptr);
  } else {
    secret_password_store_sync(PasswordSchema(), SECRET_COLLECTION_DEFAULT, VX_SECRET_LABEL, aPassword.c_str(), nullptr,
                               &error, "application", VX_SECRET_APPLICATION, nullptr);
  }
  if (error) {
    SetError(TakeError(error));
    return false;
  }
  SetError({});
  return true;
}

std::string VxDesktopSecretStore::LastError() const {
  std::lock_guard<std::mutex> lock(mLock);
  return mLastError;
}

void VxDesktopSecretStore::SetError(std::string aText) {
  std::lock_guard<std::mutex> lock(mLock);
  mLastError = std::move(aText);
}

// ---------------------------------------------------------------------------------------------

std::optional<std::string> VxMemorySecretStore::LookupPassword() {
  std::lock_guard<std::mutex> lock(mLock);
  ++mCalls;
  if (!mReachable) {
    mLastError = "the secret store cannot be reached";
    return std::nullopt;
  }
  mLastError.clear();
  return mEntry;
}

bool VxMemorySecretStore::StorePassword(const std::string& aPassword) {
  std::lock_guard<std::mutex> lock(mLock);
  ++mCalls;
  if (!mReachable) {
    mLastError = "the secret store cannot be reached";
    return false;
  }
  mLastError.clear();
  if (aPassword.empty()) {
    mEntry.reset();
  } else {
    mEntry = aPassword;
  }
  return true;
}

std::string VxMemorySecretStore::LastError() const {
  std::lock_guard<std::mutex> lock(mLock);
  return mLastError;
}

void VxMemorySecretStore::SetReachable(bool aReachable) {
  std::lock_guard<std::mutex> lock(mLock);
  mReachable = aReachable;
}

std::optional<std::string> VxMemorySecretStore::Entry() const {
  std::lock_guard<std::mutex> lock(mLock);
  return mEntry;
}

int VxMemorySecretStore::Calls() const {
  std::lock_guard<std::mutex> lock(mLock);
  return mCalls;
}
