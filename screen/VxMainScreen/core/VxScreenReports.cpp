// The error report hook: every error reported with ReportError (and the crash report of the previous
// run) is logged and sent to the server as an application event by the report task, within a bound
// so that a burst of errors cannot flood the queue or the server.
#include <utility>

#include "VxLog.h"
#include "VxScreenCore.h"
#include "VxSessionPort.h"

namespace {

// Set while this thread reports: an error raised while reporting is only logged.
thread_local bool tReporting = false;

}  // namespace

void VxScreenCore::RegisterCoreTasks() {
  VxSessionPort& session = mSession;
  // The report task: sends the report as it was queued; the answer is not looked at and there is
  // no result handler.
  mTasks->RegisterTask(VX_TASK_SEND_REPORT, [&session](const VxTaskValue& aData, std::stop_token) -> VxTaskValue {
    session.SendAppEvent(std::any_cast<const VxJson&>(aData));
    return std::int64_t{0};
  });
}

void VxScreenCore::ReportEvent(const std::string& aKind, const std::string& aText, std::int64_t aCode,
                               const std::string& aTag, const std::string& aExtra, std::int64_t aUserId) {
  LogError(aText, aCode, aTag, aExtra);
  if (tReporting) return;
  tReporting = true;
  struct Reset {
    ~Reset() { tReporting = false; }
  } reset;
  const std::int64_t user = aUserId > 0 ? aUserId : mSession.GetUserId();
  if (!AdmitReport(aKind, aCode, aText)) return;
  VxJson report = VxJson::object();
  report["type"] = aKind;
  report["code"] = aCode;
  report["text"] = aText;
  report["user"] = user;
  mTasks->QueueTask(VX_TASK_SEND_REPORT, VxTaskValue(std::move(report)));
}

void VxScreenCore::SetReportClock(std::function<std::chrono::steady_clock::time_point()> aClock) {
  std::lock_guard<std::mutex> guard(mReportLock);
  mReportClock = std::move(aClock);
  mReportWindowOpen = false;
}

bool VxScreenCore::AdmitReport(const std::string& aKind, std::int64_t aCode, const std::string& aText) {
  std::lock_guard<std::mutex> guard(mReportLock);
  const auto now = mReportClock ? mReportClock() : std::chrono::steady_clock::now();
  if (!mReportWindowOpen || now - mReportWindowStart >= VX_REPORT_WINDOW) {
    mReportWindowOpen = true;
    mReportWindowStart = now;
    mReportsInWindow = 0;
    mRepeatsInWindow.clear();
  }
  if (mReportsInWindow >= VX_REPORT_WINDOW_LIMIT) return false;
  int& repeats = mRepeatsInWindow[{aKind, aCode, aText}];
  if (repeats >= VX_REPORT_REPEAT_LIMIT) return false;
  ++repeats;
  ++mReportsInWindow;
  return true;
}
