#include "VxSecretStore.h"

#include <libsecret/secret.h>

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <system_error>
#include <thread>
#include <utility>

#include "VxLog.h"

using Clock = std::chrono::steady_clock;

namespace {

// The entry's attribute alone: without the schema's name in a look-up or a removal (see the header).
const SecretSchema* PasswordSchema() {
  static const SecretSchema schema = {VX_SECRET_SCHEMA_NAME,
                                      SECRET_SCHEMA_DONT_MATCH_NAME,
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

// Overwrites a copy of the password before its memory is let go.
void Wipe(std::string& aText) {
  std::fill(aText.begin(), aText.end(), '\0');
  aText.clear();
}

}  // namespace

// ---- One call of the secret service ----

enum class VxSecretCallKind { Lookup, Store, Removal };

// Shared by the caller, which may wait for it, and the worker thread that makes it. The fields after
// mCancellable are guarded by the worker's lock.
struct VxSecretServiceCall {
  VxSecretServiceCall(VxSecretCallKind aKind, std::string aPassword)
      : mKind(aKind), mPassword(std::move(aPassword)), mCancellable(g_cancellable_new()) {}
  ~VxSecretServiceCall() {
    Wipe(mPassword);
    g_object_unref(mCancellable);
  }
  VxSecretServiceCall(const VxSecretServiceCall&) = delete;
  VxSecretServiceCall& operator=(const VxSecretServiceCall&) = delete;

  const VxSecretCallKind mKind;
  std::string mPassword;  // a store's password; wiped once the call ended
  GCancellable* const mCancellable;

  enum class State { Queued, Running, Ended } mState = State::Queued;
  bool mAtWindow = false;              // the service's window waits for the member
  Clock::time_point mWindowChange;     // when mAtWindow last changed
  bool mWindowRefused = false;         // a window ended without unlocking or creating anything
  std::optional<std::string> mSecret;  // what a look-up found
  std::string mError;                  // why the call failed; empty after success
};

// ---- The secret service object that the worker talks through ----
//
// libsecret runs a window of the secret service ("prompt") through the service object's prompt
// functions. Its own ones hand GLib a null error when a window goes away without an answer (the
// service's process ended while its window was open, as gnome-keyring's does when the window is
// dismissed): the call then never ends and GLib reports a critical. This subclass runs the window
// itself, ends such a window with an error of its own, and tells the worker when a window opens and
// closes.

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
        return false;
      }
      mStarted = true;
    }
    mQueue.push_back(aCall);
    mChanged.notify_all();
    return true;
  }

  // Waits for the call: aWait from now, or from the moment the service's window closed, and aWindowWait
  // while the window waits for the member. Ended when it ended in time; otherwise it is given up.
  enum class Waited { Ended, NoAnswer, WindowUnanswered };
  Waited Await(const std::shared_ptr<VxSecretServiceCall>& aCall, std::chrono::milliseconds aWait,
               std::chrono::milliseconds aWindowWait) {
    const Clock::time_point start = Clock::now();
    std::unique_lock<std::mutex> lock(mLock);
    for (;;) {
      if (aCall->mState == VxSecretServiceCall::State::Ended) return Waited::Ended;
      const Clock::time_point until =
          aCall->mAtWindow ? aCall->mWindowChange + aWindowWait : std::max(start, aCall->mWindowChange) + aWait;
      if (Clock::now() >= until) break;
      mChanged.wait_until(lock, until);
    }
    const bool atWindow = aCall->mAtWindow;
    GiveUpLocked(aCall);
    return atWindow ? Waited::WindowUnanswered : Waited::NoAnswer;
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
    while (!mQueue.empty()) GiveUpLocked(mQueue.front());
    if (mRunning) GiveUpLocked(mRunning);
    mChanged.notify_all();
  }

  // ---- Told by the service object, on the worker thread ----
  void WindowOpened() { SetAtWindow(true, false); }
  void WindowClosed(bool aRefused) { SetAtWindow(false, aRefused); }

 private:
  // A queued call is dropped; a running one is cancelled from inside the worker's context, so that
  // libsecret only ever runs on the worker's thread.
  void GiveUpLocked(const std::shared_ptr<VxSecretServiceCall>& aCall) {
    if (aCall->mState == VxSecretServiceCall::State::Queued) {
      mQueue.erase(std::remove(mQueue.begin(), mQueue.end(), aCall), mQueue.end());
      aCall->mState = VxSecretServiceCall::State::Ended;
      aCall->mError = "given up before it started";
      Wipe(aCall->mPassword);
      mChanged.notify_all();
      return;
    }
    if (aCall->mState != VxSecretServiceCall::State::Running) return;
    GSource* cancel = g_idle_source_new();
    g_source_set_callback(
        cancel,
        [](gpointer aCancellable) -> gboolean {
          g_cancellable_cancel(static_cast<GCancellable*>(aCancellable));
          return G_SOURCE_REMOVE;
        },
        g_object_ref(aCall->mCancellable), g_object_unref);
    g_source_attach(cancel, mContext);
    g_source_unref(cancel);
  }

  void SetAtWindow(bool aAtWindow, bool aRefused) {
    std::lock_guard<std::mutex> lock(mLock);
    if (!mRunning) return;
    mRunning->mAtWindow = aAtWindow;
    mRunning->mWindowChange = Clock::now();
    if (aRefused) mRunning->mWindowRefused = true;
    mChanged.notify_all();
  }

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
      Wipe(call->mPassword);
      call->mAtWindow = false;
      call->mState = VxSecretServiceCall::State::Ended;
      mRunning.reset();
      mChanged.notify_all();
    }
    // What a given-up call left in the context ends here, with the service object.
    if (mService) g_object_unref(mService);
    mService = nullptr;
    while (g_main_context_iteration(mContext, FALSE)) {
    }
    g_main_context_pop_thread_default(mContext);
  }

  // Runs one call to its end (worker thread). A call that is never answered, not even after its
  // cancellation, keeps the thread here; every later call is then given up by its caller.
  void Make(VxSecretServiceCall& aCall);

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
  bool mStarted = false;
  bool mStopping = false;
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
  // A dismissed window answers an empty result (nothing unlocked) or none at all.
  const bool refused = !result || (g_variant_is_container(result) && g_variant_n_children(result) == 0);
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
  // How the window ended decides the result, a cancelled one included (its window was dismissed).
  g_task_set_check_cancellable(task, FALSE);
  VxSecretServiceWorker* worker = reinterpret_cast<VxPromptingService*>(aSelf)->mWorker;
  if (worker) worker->WindowOpened();
  secret_prompt_perform(aPrompt, nullptr, aReturnType, aCancellable, OnWindowEnded, new WindowRun{task, worker});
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

}  // namespace

void VxSecretServiceWorker::Make(VxSecretServiceCall& aCall) {
  std::string error;
  if (!mService) {
    Step opened;
    secret_service_open(PromptingServiceType(), nullptr, SECRET_SERVICE_OPEN_SESSION, aCall.mCancellable, OnStep,
                        &opened);
    IterateUntil(opened.mDone);
    GError* failure = nullptr;
    mService = secret_service_open_finish(opened.mResult, &failure);
    g_object_unref(opened.mResult);
    error = TakeError(failure);
    if (mService) reinterpret_cast<VxPromptingService*>(mService)->mWorker = this;
  }
  if (mService) {
    GHashTable* attributes = secret_attributes_build(PasswordSchema(), "application", VX_SECRET_APPLICATION, nullptr);
    Step step;
    switch (aCall.mKind) {
      case VxSecretCallKind::Lookup:
        secret_service_lookup(mService, PasswordSchema(), attributes, aCall.mCancellable, OnStep, &step);
        break;
      case VxSecretCallKind::Store: {
        SecretValue* value = secret_value_new(aCall.mPassword.c_str(), -1, "text/plain");
        secret_service_store(mService, PasswordSchema(), attributes, SECRET_COLLECTION_DEFAULT, VX_SECRET_LABEL, value,
                             aCall.mCancellable, OnStep, &step);
        secret_value_unref(value);
        break;
      }
      case VxSecretCallKind::Removal:
        secret_service_clear(mService, PasswordSchema(), attributes, aCall.mCancellable, OnStep, &step);
        break;
    }
    g_hash_table_unref(attributes);
    IterateUntil(step.mDone);

    GError* failure = nullptr;
    switch (aCall.mKind) {
      case VxSecretCallKind::Lookup:
        if (SecretValue* value = secret_service_lookup_finish(mService, step.mResult, &failure)) {
          gsize length = 0;
          const gchar* bytes = secret_value_get(value, &length);
          std::lock_guard<std::mutex> lock(mLock);
          aCall.mSecret = std::string(bytes, length);
          secret_value_unref(value);  // wipes the library's copy
        }
        break;
      case VxSecretCallKind::Store:
        secret_service_store_finish(mService, step.mResult, &failure);
        break;
      case VxSecretCallKind::Removal:
        // False without an error: there was no entry, which is no failure.
        secret_service_clear_finish(mService, step.mResult, &failure);
        break;
    }
    g_object_unref(step.mResult);
    error = TakeError(failure);
    // A failed call may come from a service that went away: the next call opens the service anew.
    if (!error.empty()) {
      g_object_unref(mService);
      mService = nullptr;
    }
  }
  std::lock_guard<std::mutex> lock(mLock);
  aCall.mError = std::move(error);
}

// ---- The desktop secret store ----

VxDesktopSecretStore::VxDesktopSecretStore(std::chrono::milliseconds aWait, std::chrono::milliseconds aPromptWait)
    : mWait(aWait), mPromptWait(aPromptWait), mWorker(std::make_shared<VxSecretServiceWorker>()) {}

VxDesktopSecretStore::~VxDesktopSecretStore() { mWorker->Stop(); }

VxSecretLookup VxDesktopSecretStore::LookupPassword() {
  auto call = std::make_shared<VxSecretServiceCall>(VxSecretCallKind::Lookup, std::string());
  mWorker->Queue(call);
  switch (mWorker->Await(call, mWait, mPromptWait)) {
    case VxSecretServiceWorker::Waited::Ended:
      break;
    case VxSecretServiceWorker::Waited::NoAnswer:
      GiveUp("no stored password was read");
      return {};
    case VxSecretServiceWorker::Waited::WindowUnanswered: {
      std::string text =
          "The secret service's window got no answer within " + std::to_string(mPromptWait.count()) + " ms";
      print_(text + "; no stored password was read", "USER");
      SetError(std::move(text));
      return {};
    }
  }
  // The call has ended: the worker does not touch it any more.
  if (!call->mError.empty()) {
    SetError(call->mError);
    return {};
  }
  if (call->mSecret) {
    SetError({});
    VxSecretLookup found{VxSecretLookupOutcome::Found, std::move(*call->mSecret)};
    Wipe(*call->mSecret);
    return found;
  }
  if (call->mWindowRefused) {
    // The entry may be there, in a collection that stayed locked.
    SetError("the secret service's collection was not unlocked");
    return {};
  }
  SetError({});
  return {VxSecretLookupOutcome::NoEntry, {}};
}

void VxDesktopSecretStore::StorePassword(const std::string& aPassword) {
  auto call = std::make_shared<VxSecretServiceCall>(
      aPassword.empty() ? VxSecretCallKind::Removal : VxSecretCallKind::Store, aPassword);
  mWorker->Queue(call);
  std::lock_guard<std::mutex> lock(mLock);
  mStores.push_back(std::move(call));
}

bool VxDesktopSecretStore::FinishStores() {
  std::vector<std::shared_ptr<VxSecretServiceCall>> stores;
  {
    std::lock_guard<std::mutex> lock(mLock);
    stores.swap(mStores);
  }
  if (stores.empty()) return true;
  // The calls run in turn: when the last one has ended, so have the others. Its window gets no more
  // time than the service itself.
  if (mWorker->Await(stores.back(), mWait, mWait) != VxSecretServiceWorker::Waited::Ended) {
    for (const auto& store : stores) mWorker->Abandon(store);
    GiveUp("the password is not kept");
    return false;
  }
  const std::string error = stores.back()->mError;
  if (!error.empty()) print_("The password is not kept: " + error, "USER");
  SetError(error);
  return error.empty();
}

void VxDesktopSecretStore::GiveUp(const std::string& aConsequence) {
  std::string text = "The secret service did not answer within " + std::to_string(mWait.count()) + " ms";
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

VxSecretLookup VxMemorySecretStore::LookupPassword() {
  std::lock_guard<std::mutex> lock(mLock);
  ++mCalls;
  if (!mReachable) {
    mLastError = "the secret store cannot be reached";
    return {};
  }
  mLastError.clear();
  if (!mEntry) return {VxSecretLookupOutcome::NoEntry, {}};
  return {VxSecretLookupOutcome::Found, *mEntry};
}

void VxMemorySecretStore::StorePassword(const std::string& aPassword) {
  std::lock_guard<std::mutex> lock(mLock);
  ++mCalls;
  mLastStoreKept = mReachable;
  if (!mReachable) {
    mLastError = "the secret store cannot be reached";
    return;
  }
  mLastError.clear();
  if (aPassword.empty()) {
    mEntry.reset();
  } else {
    mEntry = aPassword;
  }
}

bool VxMemorySecretStore::FinishStores() {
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

std::optional<std::string> VxMemorySecretStore::Entry() const {
  std::lock_guard<std::mutex> lock(mLock);
  return mEntry;
}

int VxMemorySecretStore::Calls() const {
  std::lock_guard<std::mutex> lock(mLock);
  return mCalls;
}
