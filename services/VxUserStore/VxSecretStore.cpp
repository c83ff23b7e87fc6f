#include "VxSecretStore.h"

#include <libsecret/secret.h>

#include <condition_variable>
#include <functional>
#include <memory>
#include <system_error>
#include <thread>
#include <utility>

#include "VxLog.h"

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

// What one call of the secret service gave: the entry that a look-up found (nothing when there is no
// entry) and the reason of a failure (empty after success).
struct SecretAnswer {
  std::optional<std::string> mSecret;
  std::string mError;
};

// Starts one asynchronous libsecret call with the cancellable; its callback gets the user data.
using SecretCallStart = std::function<void(GCancellable*, GAsyncReadyCallback, gpointer)>;
// Takes the result of that call.
using SecretCallFinish = std::function<SecretAnswer(GAsyncResult*)>;

// One call of the secret service, shared by the caller, which waits for it a bounded time, and the
// worker thread that makes it. The worker runs the call in a main context of its own; when the caller
// gives up, it cancels the call from inside that context, so libsecret only runs on the worker's
// thread. Either side may let go first: the worker reaches nothing but this object and what it was
// handed, never the store that asked.
class SecretCall {
 public:
  SecretCall() : mContext(g_main_context_new()), mCancellable(g_cancellable_new()) {}
  ~SecretCall() {
    g_object_unref(mCancellable);
    g_main_context_unref(mContext);
  }
  SecretCall(const SecretCall&) = delete;
  SecretCall& operator=(const SecretCall&) = delete;

  // The worker's part: makes the call and hands its answer over.
  void Run(const SecretCallStart& aStart, SecretCallFinish aFinish) {
    struct Progress {
      SecretCallFinish mFinish;
      std::optional<SecretAnswer> mAnswer;
    } progress{std::move(aFinish), {}};
    g_main_context_push_thread_default(mContext);
    aStart(
        mCancellable,
        [](GObject*, GAsyncResult* aResult, gpointer aProgress) {
          auto* done = static_cast<Progress*>(aProgress);
          done->mAnswer = done->mFinish(aResult);
        },
        &progress);
    // A call that is never answered, not even after its cancellation, keeps this thread here; nothing
    // waits for it any more then.
    while (!progress.mAnswer) g_main_context_iteration(mContext, TRUE);
    g_main_context_pop_thread_default(mContext);
    std::lock_guard<std::mutex> lock(mLock);
    mAnswer = std::move(progress.mAnswer);
    mFinished.notify_all();
  }

  // The caller's part: the answer, or nothing when none came within aWait; the call is then cancelled.
  std::optional<SecretAnswer> AwaitWithin(std::chrono::milliseconds aWait) {
    {
      std::unique_lock<std::mutex> lock(mLock);
      if (mFinished.wait_for(lock, aWait, [this] { return mAnswer.has_value(); })) return std::move(mAnswer);
    }
    GSource* cancel = g_idle_source_new();
    g_source_set_callback(
        cancel,
        [](gpointer aCancellable) -> gboolean {
          g_cancellable_cancel(static_cast<GCancellable*>(aCancellable));
          return G_SOURCE_REMOVE;
        },
        g_object_ref(mCancellable), g_object_unref);
    g_source_attach(cancel, mContext);
    g_source_unref(cancel);
    return std::nullopt;
  }

 private:
  GMainContext* const mContext;
  GCancellable* const mCancellable;
  std::mutex mLock;
  std::condition_variable mFinished;
  std::optional<SecretAnswer> mAnswer;  // set once, by the worker
};

// Makes one call on a thread of its own and waits for it at most aWait; nothing when it did not end.
std::optional<SecretAnswer> CallWithin(std::chrono::milliseconds aWait, SecretCallStart aStart,
                                       SecretCallFinish aFinish) {
  auto call = std::make_shared<SecretCall>();
  try {
    std::thread([call, start = std::move(aStart), finish = std::move(aFinish)]() mutable {
      call->Run(start, std::move(finish));
    }).detach();
  } catch (const std::system_error& error) {
    return SecretAnswer{std::nullopt, std::string("no thread for the secret service: ") + error.what()};
  }
  return call->AwaitWithin(aWait);
}

// The look-up's answer: the entry, or nothing when there is none.
SecretAnswer FinishLookup(GAsyncResult* aResult) {
  GError* error = nullptr;
  gchar* secret = secret_password_lookup_finish(aResult, &error);
  SecretAnswer answer;
  if (error) {
    if (secret) secret_password_free(secret);
    answer.mError = TakeError(error);
  } else if (secret) {
    answer.mSecret = std::string(secret);
    secret_password_free(secret);  // wipes the library's copy
  }
  return answer;
}

}  // namespace

VxDesktopSecretStore::VxDesktopSecretStore(std::chrono::milliseconds aWait) : mWait(aWait) {}

std::optional<std::string> VxDesktopSecretStore::LookupPassword() {
  const std::optional<SecretAnswer> answer = CallWithin(
      mWait,
      [](GCancellable* aCancellable, GAsyncReadyCallback aReady, gpointer aData) {
        secret_password_lookup(PasswordSchema(), aCancellable, aReady, aData, "application", VX_SECRET_APPLICATION,
                               nullptr);
      },
      FinishLookup);
  if (!answer) {
    GiveUp("no stored password was read");
    return std::nullopt;
  }
  SetError(answer->mError);
  return answer->mSecret;
}

bool VxDesktopSecretStore::StorePassword(const std::string& aPassword) {
  std::optional<SecretAnswer> answer;
  if (aPassword.empty()) {
    // No entry means "no password"; clearing an absent entry is no failure.
    answer = CallWithin(
        mWait,
        [](GCancellable* aCancellable, GAsyncReadyCallback aReady, gpointer aData) {
          secret_password_clear(PasswordSchema(), aCancellable, aReady, aData, "application", VX_SECRET_APPLICATION,
                                nullptr);
        },
        [](GAsyncResult* aResult) {
          GError* error = nullptr;
          secret_password_clear_finish(aResult, &error);
          return SecretAnswer{std::nullopt, TakeError(error)};
        });
  } else {
    answer = CallWithin(
        mWait,
        [aPassword](GCancellable* aCancellable, GAsyncReadyCallback aReady, gpointer aData) {
          secret_password_store(PasswordSchema(), SECRET_COLLECTION_DEFAULT, VX_SECRET_LABEL, aPassword.c_str(),
                                aCancellable, aReady, aData, "application", VX_SECRET_APPLICATION, nullptr);
        },
        [](GAsyncResult* aResult) {
          GError* error = nullptr;
          secret_password_store_finish(aResult, &error);
          return SecretAnswer{std::nullopt, TakeError(error)};
        });
  }
  if (!answer) {
    GiveUp("the password is not kept");
    return false;
  }
  SetError(answer->mError);
  return answer->mError.empty();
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
