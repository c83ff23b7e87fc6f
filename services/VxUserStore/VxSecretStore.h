// Where the account password rests between runs: the desktop's secret store, never the settings file.
//
// VxSecretStore is the small interface the user store talks to. VxDesktopSecretStore keeps the one
// password entry of the application in the desktop secret service (libsecret over the session D-Bus:
// gnome-keyring, KWallet and the like). When no secret service can be reached (no session bus, no
// service, a collection that stays locked) the calls fail and the password is simply not kept; nothing
// else is affected. VxMemorySecretStore keeps the entry in the process only: tests use it, and it can
// pretend to be unreachable.
//
// The entry names the account whose password it holds, so that a name and a password of two accounts
// are never taken for one pair (a run that logged in as another member and ended before its settings
// file was written). A look-up tells "not read" (the service could not be asked, did not answer or kept
// the entry locked) apart from "no entry", so that a run that could not read the password never takes
// that for "no password". A store is handed over and runs in the background: a secret service may
// first show a window of its own ("Choose password for new keyring", "Unlock Keyring") and wait for
// the member. Its ticket tells later whether the service kept it.
#pragma once

#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

// The stored entry: an account's user name and its password.
struct VxSecretEntry {
  std::string mAccount;
  std::string mPassword;  // empty: no entry
  bool operator==(const VxSecretEntry&) const = default;
};

// What a look-up of the stored password gave.
enum class VxSecretLookupOutcome {
  Found,    // the entry of the account was read
  NoEntry,  // the secret service answered that it holds none for the account
  NotRead,  // nothing is known: no service, an error, no answer in time, a collection left locked
};

struct VxSecretLookup {
  VxSecretLookupOutcome mOutcome = VxSecretLookupOutcome::NotRead;
  std::string mPassword;  // the entry (Found only)
};

// What became of one store that was handed over.
enum class VxSecretStoreOutcome {
  Pending,   // queued, or running
  Kept,      // the secret service answered that it keeps the entry (or removed it)
  Failed,    // the service did not keep it (an error, no service): it holds what it held before
  Refused,   // the member dismissed the service's window: it holds what it held before
  NotBegun,  // given up while it waited behind a call that still runs: it holds what it held before
  Unknown,   // given up while it ran (still running at the exit): the service may hold either
};

// Shared by the store that runs the call and the caller that handed it over.
class VxSecretStoreTicket {
 public:
  VxSecretStoreOutcome Outcome() const { return mOutcome.load(); }
  void SetOutcome(VxSecretStoreOutcome aOutcome) { mOutcome.store(aOutcome); }

 private:
  std::atomic<VxSecretStoreOutcome> mOutcome{VxSecretStoreOutcome::Pending};
};

class VxSecretStore {
 public:
  virtual ~VxSecretStore() = default;

  // The entry of aAccount: found when the stored entry names aAccount or names no account (an entry of
  // an earlier run); the entry of another account is no entry for this one.
  virtual VxSecretLookup LookupPassword(const std::string& aAccount) = 0;
  // A look-up whose caller stopped waiting while the service's window waited for the member goes on
  // (the window is left to the member); its answer, once it came, is handed out here once.
  virtual std::optional<VxSecretLookup> TakeLateLookup() = 0;
  // Hands aEntry over to become the one stored entry (an empty password removes the entry) and returns
  // at once with the store's ticket; stores run one after the other, behind every earlier call.
  virtual std::shared_ptr<const VxSecretStoreTicket> StorePassword(const VxSecretEntry& aEntry) = 0;
  // Waits for the stores handed over so far, within one bound counted from aSince (the exit's start),
  // so that a later wait of the same exit gets what is left of it; a store still running then is given
  // up. A window of the secret service that the member declines from aSince on (a store's, or one that
  // a look-up left open) is the member's answer to the exit: the wait ends, and the stores still
  // queued never begin. True when they all ended and the last one was kept (or none was handed over).
  virtual bool FinishStoresSince(std::chrono::steady_clock::time_point aSince) = 0;
  // The same wait, its bound counted from now.
  bool FinishStores() { return FinishStoresSince(std::chrono::steady_clock::now()); }
  // The reason of the last failed call, for diagnostics (never holds the password); empty after success.
  virtual std::string LastError() const = 0;
};

// The desktop secret service through libsecret. The entry is the item whose attribute "application"
// is VX_SECRET_APPLICATION; its attribute "account" (VX_SECRET_ACCOUNT_ATTRIBUTE) names the account,
// entries of earlier runs name none. Searches never name the schema (a secret service may not match a
// locked item on the schema's name). A look-up first asks the service for the account's entry: the
// service matches it also where it shows an item's attributes only hashed (a desktop keyring loaded
// locked from its file shows "gkr:compat:hashed:account"), and the look-up unlocks what it found. Only
// when there is none does it take an entry of the application that names nobody; an item whose
// attributes are hashed names somebody. It searches for the items' paths only and reads each item by
// itself: an item that another run removed in between counts as absent, and the look-up asks once
// more. A store writes the schema's name VX_SECRET_SCHEMA_NAME beside the attributes, as earlier runs
// did, labels the item VX_SECRET_LABEL and then removes the application's other entries, so that one
// entry is left. Nothing talks to D-Bus before the first call.
inline constexpr const char* VX_SECRET_SCHEMA_NAME = "org.tuvora.music.Password";
inline constexpr const char* VX_SECRET_APPLICATION = "tuvora-music";
inline constexpr const char* VX_SECRET_ACCOUNT_ATTRIBUTE = "account";
inline constexpr const char* VX_SECRET_LABEL = "Tuvora Music account password";

// How long a look-up, and the exit's wait for the stores still running, wait for the secret service's
// answers. An answering service needs a few milliseconds (a service started on demand for the call
// well under a second); the wait is long enough for a slow start and short enough that the start-up
// and the exit never look like a hang.
inline constexpr std::chrono::milliseconds VX_SECRET_SERVICE_WAIT{5000};
// How long a look-up, and the exit, wait in all when the secret service shows a window of its own for
// the calls they wait for (the unlock of a locked collection, the password of a new one): long enough
// to type a password, bounded so that a window nobody can see does not hold the start-up or the exit
// forever. The window itself is never dismissed: the member answers it, or it goes with the program.
inline constexpr std::chrono::milliseconds VX_SECRET_PROMPT_WAIT{120000};

// The worker thread of a desktop secret store and one call it makes (VxSecretStore.cpp).
class VxSecretServiceWorker;
struct VxSecretServiceCall;

class VxDesktopSecretStore : public VxSecretStore {
 public:
  // aWait: how long a look-up, and FinishStores, wait for the secret service's answers, from the call
  // (or the exit) or from the moment a window of the calls waited for closed after it; aPromptWait: how
  // long they wait in all, from the call (or the exit), when such a window waits for the member. A
  // window that a look-up left open (its caller gave it up) extends no wait. One worker thread, started
  // at the first call, makes every call in turn; a store that was handed over has no bound of its own.
  explicit VxDesktopSecretStore(std::chrono::milliseconds aWait = VX_SECRET_SERVICE_WAIT,
                                std::chrono::milliseconds aPromptWait = VX_SECRET_PROMPT_WAIT);
  // Gives up the calls that are still queued or running (a window stays with the member).
  ~VxDesktopSecretStore() override;
  // Ready once the store has gone and every call it made has run to its end (a call given up ends
  // when the secret service answers it, or when the member answers its window), with nothing of the
  // secret service left open; ready as the store goes when it made no call. It outlives the store, so
  // that whoever made the calls can wait until none of them reaches the secret service any more.
  std::shared_future<void> CallsEnded() const;
  VxDesktopSecretStore(const VxDesktopSecretStore&) = delete;
  VxDesktopSecretStore& operator=(const VxDesktopSecretStore&) = delete;

  VxSecretLookup LookupPassword(const std::string& aAccount) override;
  std::optional<VxSecretLookup> TakeLateLookup() override;
  std::shared_ptr<const VxSecretStoreTicket> StorePassword(const VxSecretEntry& aEntry) override;
  bool FinishStoresSince(std::chrono::steady_clock::time_point aSince) override;
  std::string LastError() const override;

 private:
  void SetError(std::string aText);
  // A call that got no answer within its wait (aAtWindow: while the service's window waited for the
  // member): logs what was waited with its consequence and keeps it as the error.
  void GiveUp(bool aAtWindow, const std::string& aConsequence);
  const std::chrono::milliseconds mWait;
  const std::chrono::milliseconds mPromptWait;
  const std::shared_ptr<VxSecretServiceWorker> mWorker;
  mutable std::mutex mLock;
  std::string mLastError;
  std::vector<std::shared_ptr<VxSecretServiceCall>> mStores;  // handed over and not yet awaited, oldest first
  std::shared_ptr<VxSecretServiceCall> mLateLookup;           // a look-up left at the service's window
};

// An in-process secret store: the entry lives as long as the object. SetReachable(false) makes every
// call fail as a missing secret service does.
class VxMemorySecretStore : public VxSecretStore {
 public:
  VxSecretLookup LookupPassword(const std::string& aAccount) override;
  std::optional<VxSecretLookup> TakeLateLookup() override;
  std::shared_ptr<const VxSecretStoreTicket> StorePassword(const VxSecretEntry& aEntry) override;
  // Its stores end as they are handed over: nothing to wait for.
  bool FinishStoresSince(std::chrono::steady_clock::time_point aSince) override;
  std::string LastError() const override;

  void SetReachable(bool aReachable);
  // The entry as stored (tests).
  std::optional<VxSecretEntry> Entry() const;
  // How many calls reached the store (look-ups and stores, reachable or not).
  int Calls() const;

 private:
  mutable std::mutex mLock;
  std::optional<VxSecretEntry> mEntry;
  bool mReachable = true;
  bool mLastStoreKept = true;
  int mCalls = 0;
  std::string mLastError;
};
