#include "VxSecretStore.h"

// The calls on the items' D-Bus paths (search, read, unlock, delete one item) are libsecret's
// "unstable" part; they have not changed since libsecret 0.16.
#define SECRET_API_SUBJECT_TO_CHANGE
#include <libsecret/secret.h>

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <future>
#include <map>
#include <set>
#include <system_error>
#include <thread>
#include <utility>

#include "VxLog.h"

using Clock = std::chrono::steady_clock;

namespace {

// The entry's attributes. Searches never name the schema (see the header); a store writes it.
const SecretSchema* PasswordSchema() {
  static const SecretSchema schema = {VX_SECRET_SCHEMA_NAME,
                                      SECRET_SCHEMA_DONT_MATCH_NAME,
                                      {
                                          {"application", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                          {VX_SECRET_ACCOUNT_ATTRIBUTE, SECRET_SCHEMA_ATTRIBUTE_STRING},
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

// What the exit says when the member declined a window of the secret service while it waited (or the
// window of its own store): the stores it waited for are not kept, and the next log-in asks again.
constexpr const char* kDeclinedAtTheExit =
    "The password is not kept: the member declined the keyring's window (the next log-in asks again)";

// Overwrites a copy of the password before its memory is let go.
void Wipe(std::string& aText) {
  std::fill(aText.begin(), aText.end(), '\0');
  aText.clear();
}

}  // namespace

// ---- One call of the secret service ----

enum class VxSecretCallKind { Lookup, Store, Removal };

// Shared by the caller, which may wait for it, and the worker thread that makes it. The fields after
// mTicket are guarded by the worker's lock.
struct VxSecretServiceCall {
  VxSecretServiceCall(VxSecretCallKind aKind, VxSecretEntry aEntry) : mKind(aKind), mEntry(std::move(aEntry)) {}
  ~VxSecretServiceCall() {
    Wipe(mEntry.mPassword);
    if (mLookup) Wipe(mLookup->mPassword);
  }
  VxSecretServiceCall(const VxSecretServiceCall&) = delete;
  VxSecretServiceCall& operator=(const VxSecretServiceCall&) = delete;

  const VxSecretCallKind mKind;
  VxSecretEntry mEntry;  // the account (and a store's password, wiped once the call ended)
  const std::shared_ptr<VxSecretStoreTicket> mTicket = std::make_shared<VxSecretStoreTicket>();

  enum class State { Queued, Running, Ended } mState = State::Queued;
  bool mGivenUp = false;                  // its caller stopped waiting for it
  bool mWindowRefused = false;            // the member dismissed a window of the call
  std::optional<VxSecretLookup> mLookup;  // what a look-up read: its entry, or "no entry"
  std::string mError;                     // why the call failed; empty after success
};

// ---- The secret service object that the worker talks through ----
//
// libsecret runs a window of the secret service ("prompt") through the service object's prompt
// functions. This subclass runs the window itself, for three reasons:
// - the window is left to the member: it is performed without a cancellation, so that a call given up
//   never dismisses a window the member still has on the screen (a desktop keyring ends its daemon on
//   a dismissal that comes while it unlocks, and libsecret answers a dismissal that meets the window's
//   end twice, which GLib reports as a critical);
// - libsecret's own run hands GLib a null error when a window goes away without an answer (the
//   service's process ended while its window was open): the call would never end. This run ends such a
//   window with an error of its own;
// - the worker is told when a window opens and closes, so that waits count from there.

struct VxPromptingService {
  SecretService mParent;
  VxSecretServiceWorker* mWorker;  // set by the worker right after it opened the service
};

struct VxPromptingServiceClass {
  SecretServiceClass mParent;
};

// Told by the service object about its windows (worker thread).
class VxSecretServiceWorker : public std::enable_shared_from_this<VxSecretServiceWorker> {
 public:
  VxSecretServiceWorker() : mContext(g_main_context_new()) {}
  ~VxSecretServiceWorker() {
    // The last reference goes on the worker thread, or with a worker that never started.
    if (mService) g_object_unref(mService);
    g_main_context_unref(mContext);
    mEnded.set_value();
  }
  VxSecretServiceWorker(const VxSecretServiceWorker&) = delete;
  VxSecretServiceWorker& operator=(const VxSecretServiceWorker&) = delete;

  // Queues the call behind the others; the first call starts the thread. False (and the call ended
  // with the reason) when no thread could be started.
  bool Queue(const std::shared_ptr<VxSecretServiceCall>& aCall) {
    std::lock_guard<std::mutex> lock(mLock);
    if (!mStarted) {
      try {
        std::thread([self = shared_from_this()] { self->Run(); }).detach();
      } catch (const std::system_error& error) {
        aCall->mError = std::string("no thread for the secret service: ") + error.what();
        aCall->mState = VxSecretServiceCall::State::Ended;
        aCall->mTicket->SetOutcome(VxSecretStoreOutcome::Failed);
        return false;
      }
      mStarted = true;
    }
    mQueue.push_back(aCall);
    mChanged.notify_all();
    return true;
  }

  // Waits for the call within one bound counted from aSince: aWait for the service's answers, counted
  // from aSince or from the moment a window that counts for the wait last closed; while such a window
  // waits for the member, until aSince + aWindowWait. The longer of the two bounds the whole wait. A
  // window counts unless its call was given up (a look-up left at its window, whose caller went on).
  // Ended when the call ended in time; otherwise it is given up.
  //
  // The exit's wait ends also at the member's answer: a window of the service that the member declines
  // from aSince on (whichever call's it is: a store's, or an unlock that a look-up left open) ends
  // every call still queued as never begun, so that no later call shows a window, and the wait ends
  // once the call that ran (the declined window's, which ends right after it) has ended too.
  enum class Waited { Ended, NoAnswer, WindowUnanswered };
  enum class Waiter { Caller, Exit };
  Waited Await(const std::shared_ptr<VxSecretServiceCall>& aCall, Clock::time_point aSince,
               std::chrono::milliseconds aWait, std::chrono::milliseconds aWindowWait,
               Waiter aWaiter = Waiter::Caller) {
    std::unique_lock<std::mutex> lock(mLock);
    const bool exit = aWaiter == Waiter::Exit;
    if (exit) {
      mExitWaitsSince = aSince;
      if (DeclinedSinceLocked(aSince)) GiveUpQueuedLocked();
    }
    const Clock::time_point windowEnd = aSince + aWindowWait;
    const Clock::time_point last = aSince + std::max(aWait, aWindowWait);
    Waited waited = Waited::Ended;
    for (;;) {
      if (aCall->mState == VxSecretServiceCall::State::Ended && !(exit && DeclinedSinceLocked(aSince) && mRunning)) {
        break;
      }
      const Clock::time_point until =
          AtCountedWindowLocked()
              ? windowEnd
              : std::min(last, std::max(aSince, WindowCountsLocked() ? mWindowChange : aSince) + aWait);
      if (Clock::now() >= until) {
        waited = AtCountedWindowLocked() ? Waited::WindowUnanswered : Waited::NoAnswer;
        if (aCall->mState != VxSecretServiceCall::State::Ended) GiveUpLocked(aCall);
        break;
      }
      mChanged.wait_until(lock, until);
    }
    if (exit) mExitWaitsSince.reset();
    return waited;
  }

  // Whether the member declined a window of the service at aSince or later.
  bool DeclinedSince(Clock::time_point aSince) {
    std::lock_guard<std::mutex> lock(mLock);
    return DeclinedSinceLocked(aSince);
  }

  // Gives the call up at once, unless it has ended.
  void Abandon(const std::shared_ptr<VxSecretServiceCall>& aCall) {
    std::lock_guard<std::mutex> lock(mLock);
    if (aCall->mState != VxSecretServiceCall::State::Ended) GiveUpLocked(aCall);
  }

  // Gives up every call that has not ended (the store that owns the worker goes).
  void Stop() {
    std::lock_guard<std::mutex> lock(mLock);
    mStopping = true;
    GiveUpQueuedLocked();
    if (mRunning) GiveUpLocked(mRunning);
    mChanged.notify_all();
  }

  // True once the call ended: the worker then no longer touches it.
  bool HasEnded(const std::shared_ptr<VxSecretServiceCall>& aCall) {
    std::lock_guard<std::mutex> lock(mLock);
    return aCall->mState == VxSecretServiceCall::State::Ended;
  }

  // Ready once the worker has gone: every call ran to its end and the service object was let go.
  std::shared_future<void> Ended() const { return mEndedSeen; }

  // ---- Told by the service object, on the worker thread ----
  void WindowOpened() { SetAtWindow(true, false); }
  void WindowClosed(bool aRefused) { SetAtWindow(false, aRefused); }

 private:
  bool DeclinedSinceLocked(Clock::time_point aSince) const { return mLastDeclined && *mLastDeclined >= aSince; }
  void GiveUpQueuedLocked() {
    while (!mQueue.empty()) GiveUpLocked(mQueue.front());
  }

  // A queued call is dropped. A running one is not cancelled: it goes on to its end, which the D-Bus
  // calls of libsecret bound (a window waits for the member's answer). A cancellation would dismiss
  // the service's window, and libsecret answers some calls cancelled midway twice (GLib reports a
  // critical).
  void GiveUpLocked(const std::shared_ptr<VxSecretServiceCall>& aCall) {
    aCall->mGivenUp = true;
    if (aCall->mState == VxSecretServiceCall::State::Queued) {
      mQueue.erase(std::remove(mQueue.begin(), mQueue.end(), aCall), mQueue.end());
      aCall->mState = VxSecretServiceCall::State::Ended;
      aCall->mError = "given up before it started";
      aCall->mTicket->SetOutcome(VxSecretStoreOutcome::NotBegun);
      Wipe(aCall->mEntry.mPassword);
      mChanged.notify_all();
      return;
    }
    // A store given up midway may reach the service or not; its end tells when it comes.
    if (aCall->mState == VxSecretServiceCall::State::Running) aCall->mTicket->SetOutcome(VxSecretStoreOutcome::Unknown);
  }

  // On the worker thread, before it takes the next call: a call queued behind a window that the member
  // declines while the exit waits never begins.
  void SetAtWindow(bool aAtWindow, bool aRefused) {
    std::lock_guard<std::mutex> lock(mLock);
    mAtWindow = aAtWindow;
    mWindowChange = Clock::now();
    if (aAtWindow) mWindowCall = mRunning;
    if (aRefused) {
      if (mRunning) mRunning->mWindowRefused = true;
      mLastDeclined = mWindowChange;
      if (mExitWaitsSince) GiveUpQueuedLocked();
    }
    mChanged.notify_all();
  }

  // Whether the last window (open or closed) counts for a wait: its call was not given up.
  bool WindowCountsLocked() const { return mWindowCall && !mWindowCall->mGivenUp; }
  bool AtCountedWindowLocked() const { return mAtWindow && WindowCountsLocked(); }

  // The thread: takes the calls in turn until the store goes and nothing is left.
  void Run() {
    g_main_context_push_thread_default(mContext);
    for (;;) {
      std::shared_ptr<VxSecretServiceCall> call;
      {
        std::unique_lock<std::mutex> lock(mLock);
        mChanged.wait(lock, [this] { return mStopping || !mQueue.empty(); });
        if (mQueue.empty()) break;
        call = mQueue.front();
        mQueue.pop_front();
        call->mState = VxSecretServiceCall::State::Running;
        mRunning = call;
      }
      Make(*call);
      std::lock_guard<std::mutex> lock(mLock);
      Wipe(call->mEntry.mPassword);
      if (call->mKind != VxSecretCallKind::Lookup) {
        if (call->mError.empty()) {
          call->mTicket->SetOutcome(VxSecretStoreOutcome::Kept);
        } else if (!call->mGivenUp) {
          call->mTicket->SetOutcome(call->mWindowRefused ? VxSecretStoreOutcome::Refused
                                                         : VxSecretStoreOutcome::Failed);
        }
      }
      if (mAtWindow) {
        mAtWindow = false;
        mWindowChange = Clock::now();
      }
      call->mState = VxSecretServiceCall::State::Ended;
      mRunning.reset();
      mChanged.notify_all();
    }
    // Every call ran to its end. What is still due in the context runs before the service object goes;
    // what its release leaves (the ends of its signal subscriptions) runs after.
    ReleaseService();
    g_main_context_pop_thread_default(mContext);
  }

  // Releases the service object once nothing of it is due in the worker's context any more.
  void ReleaseService() {
    DrainContext();
    if (mService) g_object_unref(mService);
    mService = nullptr;
    DrainContext();
  }
  void DrainContext() {
    while (g_main_context_iteration(mContext, FALSE)) {
    }
  }

  // Runs one call to its end (worker thread). A call that is not answered keeps the thread here until
  // its D-Bus calls time out (or, at a window, until the member answers); every later call waits
  // behind it, and its caller gives it up after its wait.
  void Make(VxSecretServiceCall& aCall);
  // The steps of the three kinds of call on the open service; each returns the error of the call.
  std::string LookUp(VxSecretServiceCall& aCall);
  std::string Store(VxSecretServiceCall& aCall);
  std::string Remove(VxSecretServiceCall& aCall);
  // Removes the application's unlocked entries that name another account than aAccount (or none),
  // after a store: the one entry is the account's. A failure leaves them; look-ups pass over them.
  void RemoveOtherEntries(const std::string& aAccount);

  // One round of a look-up: it read the entry (or that there is none), failed (aError), or found that
  // an item went away before it was read, so that the look-up asks once more. aGone: the items that
  // went away in earlier rounds (each is added); one that the service lists again is an item it lists
  // but cannot give, and fails the look-up.
  enum class Round { Read, Failed, Changed };
  Round LookUpRound(VxSecretServiceCall& aCall, std::set<std::string>& aGone, std::string& aError);

  // Steps on the items' D-Bus paths; each returns its error (empty on success). An item that is not
  // there (any more) is no error: it comes back as nothing.
  struct FoundItems {
    std::vector<std::string> mUnlocked;
    std::vector<std::string> mLocked;
  };
  // The items of the application (aAccount empty), or of its entry of aAccount, as the service
  // matches them.
  std::string SearchItems(const std::string& aAccount, FoundItems& aFound);
  std::string ReadAttributes(const std::string& aItem, std::optional<std::map<std::string, std::string>>& aAttributes);
  // Asks the service to unlock the item (the collection that holds it), through its window.
  std::string UnlockItem(const std::string& aItem, bool& aUnlocked);
  std::string LoadSecret(const std::string& aItem, std::optional<std::string>& aSecret);
  std::string DeleteItem(const std::string& aItem);

  // Iterates the worker's context until aDone is set.
  void IterateUntil(const bool& aDone) {
    while (!aDone) g_main_context_iteration(mContext, TRUE);
  }

  GMainContext* const mContext;
  SecretService* mService = nullptr;  // worker thread only; opened at the first call, dropped after a failure

  std::mutex mLock;
  std::condition_variable mChanged;
  std::deque<std::shared_ptr<VxSecretServiceCall>> mQueue;
  std::shared_ptr<VxSecretServiceCall> mRunning;
  bool mAtWindow = false;                            // a window of the service waits for the member
  std::shared_ptr<VxSecretServiceCall> mWindowCall;  // the call of the last window
  Clock::time_point mWindowChange;                   // when a window last opened or closed
  std::optional<Clock::time_point> mLastDeclined;    // when the member last declined a window
  std::optional<Clock::time_point> mExitWaitsSince;  // the start of the exit that waits now
  bool mStarted = false;
  bool mStopping = false;
  std::promise<void> mEnded;
  const std::shared_future<void> mEndedSeen = mEnded.get_future().share();
};

namespace {

// The service object's window: libsecret's own run of the window, ended properly when it yields
// neither a result nor an error.
struct WindowRun {
  GTask* mTask;
  VxSecretServiceWorker* mWorker;
};

void OnWindowEnded(GObject* aPrompt, GAsyncResult* aResult, gpointer aRun) {
  auto* run = static_cast<WindowRun*>(aRun);
  GError* error = nullptr;
  GVariant* result = secret_prompt_perform_finish(SECRET_PROMPT(aPrompt), aResult, &error);
  // The service says that the member dismissed its window with an empty result (nothing unlocked) or
  // the path "/" (no collection created). A window that ended without a result (the service could not
  // show it, or went away while it was open) was declined by nobody: its call fails with the reason.
  const bool refused = result && ((g_variant_is_container(result) && g_variant_n_children(result) == 0) ||
                                  (g_variant_is_of_type(result, G_VARIANT_TYPE_OBJECT_PATH) &&
                                   std::strcmp(g_variant_get_string(result, nullptr), "/") == 0));
  if (run->mWorker) run->mWorker->WindowClosed(refused);
  if (result) {
    g_task_return_pointer(run->mTask, result,
                          [](gpointer aResult) { g_variant_unref(static_cast<GVariant*>(aResult)); });
  } else if (error) {
    g_task_return_error(run->mTask, error);
  } else {
    g_task_return_new_error(run->mTask, G_IO_ERROR, G_IO_ERROR_CANCELLED,
                            "the secret service's window went away without an answer");
  }
  g_object_unref(run->mTask);
  delete run;
}

void RunWindow(SecretService* aSelf, SecretPrompt* aPrompt, const GVariantType* aReturnType, GCancellable* aCancellable,
               GAsyncReadyCallback aCallback, gpointer aData) {
  GTask* task = g_task_new(aSelf, aCancellable, aCallback, aData);
  // How the window ended decides the result: a call given up meanwhile waits for the member's answer.
  g_task_set_check_cancellable(task, FALSE);
  VxSecretServiceWorker* worker = reinterpret_cast<VxPromptingService*>(aSelf)->mWorker;
  if (worker) worker->WindowOpened();
  // No cancellation: a cancelled run of a window dismisses it (see above).
  secret_prompt_perform(aPrompt, nullptr, aReturnType, nullptr, OnWindowEnded, new WindowRun{task, worker});
}

GVariant* FinishWindow(SecretService*, GAsyncResult* aResult, GError** aError) {
  return static_cast<GVariant*>(g_task_propagate_pointer(G_TASK(aResult), aError));
}

GType PromptingServiceType() {
  static const GType type = [] {
    GTypeInfo info = {};
    info.class_size = sizeof(VxPromptingServiceClass);
    info.class_init = [](gpointer aClass, gpointer) {
      auto* service = static_cast<SecretServiceClass*>(aClass);
      service->prompt_async = RunWindow;
      service->prompt_finish = FinishWindow;
    };
    info.instance_size = sizeof(VxPromptingService);
    info.instance_init = [](GTypeInstance* aInstance, gpointer) {
      reinterpret_cast<VxPromptingService*>(aInstance)->mWorker = nullptr;
    };
    return g_type_register_static(SECRET_TYPE_SERVICE, "VxPromptingService", &info, GTypeFlags{});
  }();
  return type;
}

// Where an asynchronous step of a call hands its result to the worker's loop.
struct Step {
  GAsyncResult* mResult = nullptr;
  bool mDone = false;
};

void OnStep(GObject*, GAsyncResult* aResult, gpointer aStep) {
  auto* step = static_cast<Step*>(aStep);
  step->mResult = G_ASYNC_RESULT(g_object_ref(aResult));
  step->mDone = true;
}

// The attributes of the application's entries (aAccount empty), or of one account's entry.
GHashTable* EntryAttributes(const std::string& aAccount = {}) {
  GHashTable* attributes = secret_attributes_build(PasswordSchema(), "application", VX_SECRET_APPLICATION, nullptr);
  if (!aAccount.empty()) {
    g_hash_table_insert(attributes, g_strdup(VX_SECRET_ACCOUNT_ATTRIBUTE), g_strdup(aAccount.c_str()));
  }
  return attributes;
}

// What a desktop keyring puts before an attribute's name where it shows the attribute only hashed (the
// items of a keyring it loaded locked from its file).
constexpr const char* kHashedAttribute = "gkr:compat:hashed:";

// Whom an entry of the application names, as far as its attributes show.
enum class Named {
  TheAccount,  // the account looked up
  Somebody,    // another account, or an account that only its hash shows
  Nobody,      // an entry of an earlier run
  Unknown,     // the attributes do not tell (not even the application shows)
};
Named WhomItNames(const std::map<std::string, std::string>& aAttributes, const std::string& aAccount) {
  if (const auto account = aAttributes.find(VX_SECRET_ACCOUNT_ATTRIBUTE); account != aAttributes.end()) {
    return !aAccount.empty() && account->second == aAccount ? Named::TheAccount : Named::Somebody;
  }
  const std::string hashed = kHashedAttribute;
  if (aAttributes.count(hashed + VX_SECRET_ACCOUNT_ATTRIBUTE)) return Named::Somebody;
  if (aAttributes.count("application") || aAttributes.count(hashed + "application")) return Named::Nobody;
  return Named::Unknown;
}

// True when the error says that the item is not there (any more).
bool IsNoSuchItem(const GError* aError) {
  return g_error_matches(aError, G_DBUS_ERROR, G_DBUS_ERROR_UNKNOWN_METHOD) ||
         g_error_matches(aError, G_DBUS_ERROR, G_DBUS_ERROR_UNKNOWN_OBJECT) ||
         g_error_matches(aError, G_DBUS_ERROR, G_DBUS_ERROR_UNKNOWN_INTERFACE) ||
         g_error_matches(aError, SECRET_ERROR, SECRET_ERROR_NO_SUCH_OBJECT);
}

std::vector<std::string> TakePaths(gchar** aPaths) {
  std::vector<std::string> paths;
  for (gchar** each = aPaths; each && *each; ++each) paths.emplace_back(*each);
  g_strfreev(aPaths);
  return paths;
}

// How often a look-up asks again at most when an item it found went away before it was read (another
// run's store replaced the entry meanwhile). Each round is a few calls of the service; each round
// that asks again found an item gone that no earlier round found gone, so only stores that go on
// meanwhile make it ask again.
constexpr int kLookupRounds = 32;

}  // namespace

void VxSecretServiceWorker::Make(VxSecretServiceCall& aCall) {
  std::string error;
  if (!mService) {
    Step opened;
    secret_service_open(PromptingServiceType(), nullptr, SECRET_SERVICE_OPEN_SESSION, nullptr, OnStep, &opened);
    IterateUntil(opened.mDone);
    GError* failure = nullptr;
    mService = secret_service_open_finish(opened.mResult, &failure);
    g_object_unref(opened.mResult);
    error = TakeError(failure);
    if (mService) reinterpret_cast<VxPromptingService*>(mService)->mWorker = this;
  }
  if (mService) {
    switch (aCall.mKind) {
      case VxSecretCallKind::Lookup:
        error = LookUp(aCall);
        break;
      case VxSecretCallKind::Store:
        error = Store(aCall);
        break;
      case VxSecretCallKind::Removal:
        error = Remove(aCall);
        break;
    }
    // A failed call may come from a service that went away: the next call opens the service anew.
    // Every step above ran to its end, so nothing of the service object is still under way.
    if (!error.empty()) ReleaseService();
  }
  std::lock_guard<std::mutex> lock(mLock);
  aCall.mError = std::move(error);
}

std::string VxSecretServiceWorker::LookUp(VxSecretServiceCall& aCall) {
  std::set<std::string> gone;
  std::string error;
  for (int round = 0; round < kLookupRounds; ++round) {
    switch (LookUpRound(aCall, gone, error)) {
      case Round::Read:
        return {};
      case Round::Failed:
        return error;
      case Round::Changed:
        break;
    }
  }
  return "the application's entries changed at every reading";
}

VxSecretServiceWorker::Round VxSecretServiceWorker::LookUpRound(VxSecretServiceCall& aCall,
                                                                std::set<std::string>& aGone, std::string& aError) {
  const std::string& account = aCall.mEntry.mAccount;
  // An item is gone (or could not be read): the look-up asks once more, unless the service listed it
  // again after that.
  const auto itemGone = [&](const std::string& aItem) {
    if (!aGone.insert(aItem).second) {
      if (aError.empty()) aError = "the secret service lists an entry that it cannot give";
      return Round::Failed;
    }
    return Round::Changed;
  };
  // The account's own entry, as the service matches it (also on attributes it shows only hashed).
  FoundItems own;
  if (!account.empty()) {
    aError = SearchItems(account, own);
    if (!aError.empty()) return Round::Failed;
  }
  std::string chosen;
  bool chosenLocked = false;
  if (!own.mUnlocked.empty()) {
    chosen = own.mUnlocked.front();
  } else if (!own.mLocked.empty()) {
    chosen = own.mLocked.front();
    chosenLocked = true;
  }
  // Else an entry that names nobody; the entries of other accounts are none of this one's.
  bool unknown = false;
  if (chosen.empty()) {
    FoundItems all;
    aError = SearchItems({}, all);
    if (!aError.empty()) return Round::Failed;
    for (const bool locked : {false, true}) {
      for (const std::string& item : locked ? all.mLocked : all.mUnlocked) {
        std::optional<std::map<std::string, std::string>> attributes;
        aError = ReadAttributes(item, attributes);
        if (!aError.empty()) return Round::Failed;
        if (!attributes) return itemGone(item);
        switch (WhomItNames(*attributes, account)) {
          case Named::TheAccount:  // stored since the search above
            chosen = item;
            chosenLocked = locked;
            break;
          case Named::Somebody:
            break;
          case Named::Nobody:
            if (chosen.empty()) {
              chosen = item;
              chosenLocked = locked;
            }
            break;
          case Named::Unknown:
            unknown = true;
            break;
        }
      }
    }
  }
  if (chosen.empty()) {
    if (unknown) {
      aError = "an entry of the secret service does not show whose it is";
      return Round::Failed;
    }
    std::lock_guard<std::mutex> lock(mLock);
    aCall.mLookup = VxSecretLookup{VxSecretLookupOutcome::NoEntry, {}};
    return Round::Read;
  }
  if (chosenLocked) {
    bool unlocked = false;
    aError = UnlockItem(chosen, unlocked);
    if (!aError.empty()) return Round::Failed;
    if (!unlocked) {
      // The entry may be there, in a collection that stayed locked.
      aError = "the secret service's collection was not unlocked";
      return Round::Failed;
    }
  }
  std::optional<std::string> secret;
  aError = LoadSecret(chosen, secret);
  if (!aError.empty() || !secret) return itemGone(chosen);
  std::lock_guard<std::mutex> lock(mLock);
  aCall.mLookup = VxSecretLookup{VxSecretLookupOutcome::Found, *secret};
  Wipe(*secret);
  return Round::Read;
}

std::string VxSecretServiceWorker::Store(VxSecretServiceCall& aCall) {
  GHashTable* attributes = EntryAttributes(aCall.mEntry.mAccount);
  SecretValue* value = secret_value_new(aCall.mEntry.mPassword.c_str(), -1, "text/plain");
  Step step;
  secret_service_store(mService, PasswordSchema(), attributes, SECRET_COLLECTION_DEFAULT, VX_SECRET_LABEL, value,
                       nullptr, OnStep, &step);
  secret_value_unref(value);
  g_hash_table_unref(attributes);
  IterateUntil(step.mDone);
  GError* failure = nullptr;
  secret_service_store_finish(mService, step.mResult, &failure);
  g_object_unref(step.mResult);
  if (failure) return TakeError(failure);
  RemoveOtherEntries(aCall.mEntry.mAccount);
  return {};
}

void VxSecretServiceWorker::RemoveOtherEntries(const std::string& aAccount) {
  FoundItems all;
  std::string error = SearchItems({}, all);
  // The unlocked ones only: the store just opened the collection it wrote to.
  for (const std::string& item : all.mUnlocked) {
    if (!error.empty()) break;
    std::optional<std::map<std::string, std::string>> attributes;
    error = ReadAttributes(item, attributes);
    if (!error.empty() || !attributes) continue;
    const auto account = attributes->find(VX_SECRET_ACCOUNT_ATTRIBUTE);
    if ((account == attributes->end() ? std::string() : account->second) == aAccount) continue;
    error = DeleteItem(item);
  }
  if (!error.empty()) print_("An older password entry was not removed: " + error, "USER");
}

std::string VxSecretServiceWorker::Remove(VxSecretServiceCall&) {
  FoundItems all;
  std::string error = SearchItems({}, all);
  // No entry is no failure.
  for (const std::string& item : all.mUnlocked) {
    if (!error.empty()) break;
    error = DeleteItem(item);
  }
  return error;
}

std::string VxSecretServiceWorker::SearchItems(const std::string& aAccount, FoundItems& aFound) {
  GHashTable* attributes = EntryAttributes(aAccount);
  Step step;
  secret_service_search_for_dbus_paths(mService, PasswordSchema(), attributes, nullptr, OnStep, &step);
  g_hash_table_unref(attributes);
  IterateUntil(step.mDone);
  gchar** unlocked = nullptr;
  gchar** locked = nullptr;
  GError* failure = nullptr;
  secret_service_search_for_dbus_paths_finish(mService, step.mResult, &unlocked, &locked, &failure);
  g_object_unref(step.mResult);
  aFound.mUnlocked = TakePaths(unlocked);
  aFound.mLocked = TakePaths(locked);
  return TakeError(failure);
}

std::string VxSecretServiceWorker::ReadAttributes(const std::string& aItem,
                                                  std::optional<std::map<std::string, std::string>>& aAttributes) {
  aAttributes.reset();
  // Read anew from the service, never from a proxy's cache: the attributes an item shows change when
  // its collection is unlocked.
  GDBusProxy* service = G_DBUS_PROXY(mService);
  GDBusConnection* connection = g_dbus_proxy_get_connection(service);
  Step step;
  g_dbus_connection_call(connection, g_dbus_proxy_get_name(service), aItem.c_str(), "org.freedesktop.DBus.Properties",
                         "GetAll", g_variant_new("(s)", "org.freedesktop.Secret.Item"), G_VARIANT_TYPE("(a{sv})"),
                         G_DBUS_CALL_FLAGS_NO_AUTO_START, -1, nullptr, OnStep, &step);
  IterateUntil(step.mDone);
  GError* failure = nullptr;
  GVariant* reply = g_dbus_connection_call_finish(connection, step.mResult, &failure);
  g_object_unref(step.mResult);
  if (!reply) {
    if (!IsNoSuchItem(failure)) return TakeError(failure);
    g_error_free(failure);
    return {};
  }
  GVariant* properties = g_variant_get_child_value(reply, 0);
  if (GVariant* attributes = g_variant_lookup_value(properties, "Attributes", G_VARIANT_TYPE("a{ss}"))) {
    aAttributes.emplace();
    GVariantIter iter;
    g_variant_iter_init(&iter, attributes);
    const gchar* name = nullptr;
    const gchar* value = nullptr;
    while (g_variant_iter_next(&iter, "{&s&s}", &name, &value)) (*aAttributes)[name] = value;
    g_variant_unref(attributes);
  }
  g_variant_unref(properties);
  g_variant_unref(reply);
  return {};
}

std::string VxSecretServiceWorker::UnlockItem(const std::string& aItem, bool& aUnlocked) {
  const gchar* items[] = {aItem.c_str(), nullptr};
  Step step;
  secret_service_unlock_dbus_paths(mService, items, nullptr, OnStep, &step);
  IterateUntil(step.mDone);
  gchar** unlocked = nullptr;
  GError* failure = nullptr;
  aUnlocked = secret_service_unlock_dbus_paths_finish(mService, step.mResult, &unlocked, &failure) > 0;
  g_object_unref(step.mResult);
  g_strfreev(unlocked);
  return TakeError(failure);
}

std::string VxSecretServiceWorker::LoadSecret(const std::string& aItem, std::optional<std::string>& aSecret) {
  aSecret.reset();
  Step step;
  secret_service_get_secret_for_dbus_path(mService, aItem.c_str(), nullptr, OnStep, &step);
  IterateUntil(step.mDone);
  GError* failure = nullptr;
  SecretValue* value = secret_service_get_secret_for_dbus_path_finish(mService, step.mResult, &failure);
  g_object_unref(step.mResult);
  if (!value) {
    if (failure && !IsNoSuchItem(failure)) return TakeError(failure);
    if (failure) g_error_free(failure);
    return {};
  }
  gsize length = 0;
  const gchar* bytes = secret_value_get(value, &length);
  aSecret.emplace(bytes, length);
  secret_value_unref(value);  // wipes the library's copy
  return {};
}

std::string VxSecretServiceWorker::DeleteItem(const std::string& aItem) {
  Step step;
  secret_service_delete_item_dbus_path(mService, aItem.c_str(), nullptr, OnStep, &step);
  IterateUntil(step.mDone);
  GError* failure = nullptr;
  secret_service_delete_item_dbus_path_finish(mService, step.mResult, &failure);
  g_object_unref(step.mResult);
  if (failure && IsNoSuchItem(failure)) {  // gone already
    g_error_free(failure);
    return {};
  }
  return TakeError(failure);
}

// ---- The desktop secret store ----

VxDesktopSecretStore::VxDesktopSecretStore(std::chrono::milliseconds aWait, std::chrono::milliseconds aPromptWait)
    : mWait(aWait), mPromptWait(aPromptWait), mWorker(std::make_shared<VxSecretServiceWorker>()) {}

VxDesktopSecretStore::~VxDesktopSecretStore() { mWorker->Stop(); }

std::shared_future<void> VxDesktopSecretStore::CallsEnded() const { return mWorker->Ended(); }

VxSecretLookup VxDesktopSecretStore::LookupPassword(const std::string& aAccount) {
  auto call = std::make_shared<VxSecretServiceCall>(VxSecretCallKind::Lookup, VxSecretEntry{aAccount, {}});
  mWorker->Queue(call);
  switch (mWorker->Await(call, Clock::now(), mWait, mPromptWait)) {
    case VxSecretServiceWorker::Waited::Ended:
      break;
    case VxSecretServiceWorker::Waited::NoAnswer:
      GiveUp(false, "no stored password was read");
      return {};
    case VxSecretServiceWorker::Waited::WindowUnanswered: {
      GiveUp(true, "no stored password was read");
      // The window stays with the member; an answer that comes later is taken by TakeLateLookup.
      std::lock_guard<std::mutex> lock(mLock);
      mLateLookup = call;
      return {};
    }
  }
  // The call has ended: the worker does not touch it any more.
  if (!call->mError.empty()) {
    SetError(call->mError);
    return {};
  }
  SetError({});
  return call->mLookup.value_or(VxSecretLookup{});
}

std::optional<VxSecretLookup> VxDesktopSecretStore::TakeLateLookup() {
  std::shared_ptr<VxSecretServiceCall> call;
  {
    std::lock_guard<std::mutex> lock(mLock);
    if (!mLateLookup || !mWorker->HasEnded(mLateLookup)) return std::nullopt;
    call.swap(mLateLookup);
  }
  if (!call->mError.empty() || !call->mLookup) return std::nullopt;
  return call->mLookup;
}

std::shared_ptr<const VxSecretStoreTicket> VxDesktopSecretStore::StorePassword(const VxSecretEntry& aEntry) {
  auto call = std::make_shared<VxSecretServiceCall>(
      aEntry.mPassword.empty() ? VxSecretCallKind::Removal : VxSecretCallKind::Store, aEntry);
  mWorker->Queue(call);
  std::lock_guard<std::mutex> lock(mLock);
  mStores.push_back(call);
  return call->mTicket;
}

bool VxDesktopSecretStore::FinishStoresSince(Clock::time_point aSince) {
  std::vector<std::shared_ptr<VxSecretServiceCall>> stores;
  {
    std::lock_guard<std::mutex> lock(mLock);
    stores.swap(mStores);
  }
  if (stores.empty()) return true;
  // The calls run in turn: when the last one has ended, so have the others. While the service's window
  // of one of them waits for the member, the exit waits for the answer as a look-up does; a window that
  // a look-up left open ahead of them extends nothing. A window that the member declines meanwhile
  // ends the wait and the stores still queued.
  const VxSecretServiceWorker::Waited waited =
      mWorker->Await(stores.back(), aSince, mWait, mPromptWait, VxSecretServiceWorker::Waiter::Exit);
  // The member's answer, at any window while the exit waited (or at the window of its last store).
  const bool declined = mWorker->DeclinedSince(aSince);
  const auto sayDeclined = [this] {
    print_(kDeclinedAtTheExit, "USER");
    SetError(kDeclinedAtTheExit);
    return false;
  };
  if (waited != VxSecretServiceWorker::Waited::Ended) {
    for (const auto& store : stores) mWorker->Abandon(store);
    if (declined) return sayDeclined();
    GiveUp(waited == VxSecretServiceWorker::Waited::WindowUnanswered, "the password is not kept");
    return false;
  }
  const VxSecretStoreOutcome outcome = stores.back()->mTicket->Outcome();
  if (outcome == VxSecretStoreOutcome::Refused || (declined && outcome != VxSecretStoreOutcome::Kept)) {
    return sayDeclined();
  }
  // The last store has ended: the worker does not touch it any more.
  const std::string error = stores.back()->mError;
  if (!error.empty()) print_("The password is not kept: " + error, "USER");
  SetError(error);
  return error.empty();
}

void VxDesktopSecretStore::GiveUp(bool aAtWindow, const std::string& aConsequence) {
  std::string text =
      aAtWindow ? "The secret service's window got no answer within " + std::to_string(mPromptWait.count()) + " ms"
                : "The secret service did not answer within " + std::to_string(mWait.count()) + " ms";
  print_(text + "; " + aConsequence, "USER");
  SetError(std::move(text));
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

VxSecretLookup VxMemorySecretStore::LookupPassword(const std::string& aAccount) {
  std::lock_guard<std::mutex> lock(mLock);
  ++mCalls;
  if (!mReachable) {
    mLastError = "the secret store cannot be reached";
    return {};
  }
  mLastError.clear();
  if (!mEntry || (!mEntry->mAccount.empty() && mEntry->mAccount != aAccount)) {
    return {VxSecretLookupOutcome::NoEntry, {}};
  }
  return {VxSecretLookupOutcome::Found, mEntry->mPassword};
}

std::optional<VxSecretLookup> VxMemorySecretStore::TakeLateLookup() { return std::nullopt; }

std::shared_ptr<const VxSecretStoreTicket> VxMemorySecretStore::StorePassword(const VxSecretEntry& aEntry) {
  std::lock_guard<std::mutex> lock(mLock);
  ++mCalls;
  auto ticket = std::make_shared<VxSecretStoreTicket>();
  mLastStoreKept = mReachable;
  if (!mReachable) {
    mLastError = "the secret store cannot be reached";
    ticket->SetOutcome(VxSecretStoreOutcome::Failed);
    return ticket;
  }
  mLastError.clear();
  if (aEntry.mPassword.empty()) {
    mEntry.reset();
  } else {
    mEntry = aEntry;
  }
  ticket->SetOutcome(VxSecretStoreOutcome::Kept);
  return ticket;
}

bool VxMemorySecretStore::FinishStoresSince(Clock::time_point /*aSince*/) {
  std::lock_guard<std::mutex> lock(mLock);
  return mLastStoreKept;
}

std::string VxMemorySecretStore::LastError() const {
  std::lock_guard<std::mutex> lock(mLock);
  return mLastError;
}

void VxMemorySecretStore::SetReachable(bool aReachable) {
  std::lock_guard<std::mutex> lock(mLock);
  mReachable = aReachable;
}

std::optional<VxSecretEntry> VxMemorySecretStore::Entry() const {
  std::lock_guard<std::mutex> lock(mLock);
  return mEntry;
}

int VxMemorySecretStore::Calls() const {
  std::lock_guard<std::mutex> lock(mLock);
  return mCalls;
}
