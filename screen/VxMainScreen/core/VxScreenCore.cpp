// The main screen's core: construction, the exit request, the status message and the tick's steps.
#include "VxScreenCore.h"

#include <exception>
#include <random>
#include <utility>

#include "VxLog.h"
#include "VxSessionPort.h"

namespace {

std::uint64_t OperatingSystemSeed() {
  std::random_device device;
  return (static_cast<std::uint64_t>(device()) << 32) ^ device();
}

}  // namespace

// The log's message callback reaches the core through this gate, so that a report in flight on
// another thread finishes before the core goes away and none starts afterwards.
struct VxScreenCore::ReportGate {
  std::recursive_mutex mLock;
  VxScreenCore* mCore = nullptr;
};

VxScreenCore::VxScreenCore(VxWidgetHost& aHost, VxSessionPort& aSession, VxHelpPort& aHelp,
                           VxHelpPanelSettingPort& aHelpPanel)
    : VxScreenCore(aHost, aSession, aHelp, aHelpPanel, std::make_unique<VxTaskScheduler>()) {}

VxScreenCore::VxScreenCore(VxWidgetHost& aHost, VxSessionPort& aSession, VxHelpPort& aHelp,
                           VxHelpPanelSettingPort& aHelpPanel, std::unique_ptr<VxTaskScheduler> aTasks)
    : mHost(aHost),
      mSession(aSession),
      mHelp(aHelp),
      mHelpPanel(aHelpPanel),
      mTasks(std::move(aTasks)),
      mBoxRandom(VxPcg64::FromUnsigned(OperatingSystemSeed())),
      mReportGate(std::make_shared<ReportGate>()) {
  RegisterCoreTasks();
  mReportGate->mCore = this;
  std::shared_ptr<ReportGate> gate = mReportGate;
  SetMessageCallback([gate](const std::string& aKind, const std::string& aText, std::int64_t aCode,
                            const std::string& aTag, const std::string& aExtra, std::int64_t aUserId) {
    std::lock_guard<std::recursive_mutex> guard(gate->mLock);
    if (gate->mCore) {
      gate->mCore->ReportEvent(aKind, aText, aCode, aTag, aExtra, aUserId);
    } else {
      LogError(aText, aCode, aTag, aExtra);
    }
  });
}

VxScreenCore::~VxScreenCore() {
  SetMessageCallback({});
  {
    std::lock_guard<std::recursive_mutex> guard(mReportGate->mLock);
    mReportGate->mCore = nullptr;
  }
  mTasks->Shutdown(VX_TASK_SHUTDOWN_WAIT);
}

void VxScreenCore::RequestExit() { mExitRequested = true; }

void VxScreenCore::PostStatusMessage(std::string aMessage) { mStatusMessage = std::move(aMessage); }

std::string VxScreenCore::TakeStatusMessage() { return std::exchange(mStatusMessage, std::string()); }

bool VxScreenCore::RunExitStep() {
  if (!mExitRequested) return false;
  // Once: the log-out waits for the server, and every later tick only has to stop again.
  EndSessionForExit();
  return true;
}

void VxScreenCore::EndSessionForExit() {
  if (mLoggedOutForExit) return;
  mLoggedOutForExit = true;
  // A write that waits to go again after a busy answer is given up: the exit sends nothing more.
  mTasks->GiveUpHeldTasks();
  RunReportingFailures("Log-out at exit", [this] { mSession.LogOut(); });
}

void VxScreenCore::RunSchedulerStep() {
  RunReportingFailures("Background task step", [this] { mTasks->Step(); });
}

void VxScreenCore::RunReportingFailures(std::string_view aWhat, const std::function<void()>& aStep) {
  std::string failure;
  try {
    aStep();
    return;
  } catch (const std::exception& error) {
    failure = error.what();
  } catch (const VxAssertFailure& failed) {
    failure = "failed check " + std::to_string(failed.code);
  } catch (...) {
    failure = "unknown error";
  }
  ReportError(std::string(aWhat) + " failed: " + failure, VX_SITE_SCREEN_STEP_FAILED, "APP");
}

std::function<void()> VxScreenCore::GuardedCallback(std::string aWhat, std::function<void()> aCallback) {
  if (!aCallback) return {};
  return [this, what = std::move(aWhat), callback = std::move(aCallback)] { RunReportingFailures(what, callback); };
}
