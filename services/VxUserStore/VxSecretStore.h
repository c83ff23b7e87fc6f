// Where the account password rests between runs: the desktop's secret store, never the settings file.
//
// VxSecretStore is the small interface the user store talks to. VxDesktopSecretStore keeps the one
// password entry of the application in the desktop secret service (libsecret over the session D-Bus:
// gnome-keyring, KWallet and the like). When no secret service can be reached (no session bus, no
// service, a locked collection that cannot prompt) every call fails quickly and the password is simply
// not kept; nothing else is affected. A call waits for the service at most a bounded time: a service
// that does not answer, or that shows a window of its own first (the password of a new keyring, the
// unlock of a locked one), is given up after that time with a log line, and the call fails as with an
// unreachable service. VxMemorySecretStore keeps the entry in the process only: tests use it, and it
// can pretend to be unreachable.
#pragma once

#include <chrono>
#include <mutex>
#include <optional>
#include <string>

class VxSecretStore {
 public:
  virtual ~VxSecretStore() = default;

  // The stored password, or nothing when there is no entry or the store cannot be reached.
  virtual std::optional<std::string> LookupPassword() = 0;
  // Makes aPassword the one stored entry; an empty password removes the entry. False when the store
  // cannot be reached (the previous entry, if any, may then still be there).
  virtual bool StorePassword(const std::string& aPassword) = 0;
  // The reason of the last failed call, for diagnostics (never holds the password); empty after success.
  virtual std::string LastError() const = 0;
};

// The desktop secret service through libsecret. The entry is found by the schema
// VX_SECRET_SCHEMA_NAME and the attribute "application" = VX_SECRET_APPLICATION; its label is
// VX_SECRET_LABEL. Nothing talks to D-Bus before the first call.
inline constexpr const char* VX_SECRET_SCHEMA_NAME = "org.tuvora.music.Password";
inline constexpr const char* VX_SECRET_APPLICATION = "tuvora-music";
inline constexpr const char* VX_SECRET_LABEL = "Tuvora Music account password";

// How long a call waits for the secret service. An answering service needs a few milliseconds (a
// service started on demand for the call well under a second); the wait is long enough for a slow
// start and short enough that the start-up's look-up and the exit's store never look like a hang.
inline constexpr std::chrono::milliseconds VX_SECRET_SERVICE_WAIT{5000};

class VxDesktopSecretStore : public VxSecretStore {
 public:
  // aWait: how long each call waits for the secret service before it is given up.
  explicit VxDesktopSecretStore(std::chrono::milliseconds aWait = VX_SECRET_SERVICE_WAIT);

  std::optional<std::string> LookupPassword() override;
  bool StorePassword(const std::string& aPassword) override;
  std::string LastError() const override;

 private:
  void SetError(std::string aText);
  // A call that got no answer within the wait: logs it with its consequence and keeps it as the error.
  void GiveUp(const std::string& aConsequence);
  const std::chrono::milliseconds mWait;
  mutable std::mutex mLock;
  std::string mLastError;
};

// An in-process secret store: the entry lives as long as the object. SetReachable(false) makes every
// call fail as a missing secret service does.
class VxMemorySecretStore : public VxSecretStore {
 public:
  std::optional<std::string> LookupPassword() override;
  bool StorePassword(const std::string& aPassword) override;
  std::string LastError() const override;

  void SetReachable(bool aReachable);
  // The entry as stored (tests).
  std::optional<std::string> Entry() const;
  // How many calls reached the store (both kinds, reachable or not).
  int Calls() const;

 private:
  mutable std::mutex mLock;
  std::optional<std::string> mEntry;
  bool mReachable = true;
  int mCalls = 0;
  std::string mLastError;
};
