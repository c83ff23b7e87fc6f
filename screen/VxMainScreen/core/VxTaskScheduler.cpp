// The background task scheduler: queues, start, completion and result dispatch.
#include "VxTaskScheduler.h"

#include <algorithm>
#include <array>
#include <exception>
#include <string_view>
#include <system_error>
#include <typeinfo>
#include <utility>
#include <vector>

#include "VxConstants.h"
#include "VxJsonText.h"
#include "VxLog.h"

namespace {

constexpr std::string_view kChannel = "APP_BGTASK";

// The line each task code writes when its worker starts, and its channel. Codes 1, 2 and 3 (start-up
// and the news refresh) start silently.
struct StartLine {
  int mCode;
  std::string_view mMessage;
  std::string_view mChannel;
};

// The array size is the number of entries. A new entry needs a higher count to compile, and a
// count set too high would add blank lines for code 0.
constexpr std::array<StartLine, 25> kStartLines{{
    {VX_TASK_DOWNLOAD_ARTICLE_IMAGE, "Downloading image...", "ARTICLES"},
    {VX_TASK_DOWNLOAD_PROFILE, "Downloading user profile...", "USER"},
    {VX_TASK_UPLOAD_PROFILE, "Uploading user profile...", "USER"},
    {VX_TASK_COMPOSE_CATALOGUE_SONG, "Composing Tuvora song...", "COMPOSER"},
    {VX_TASK_SELF_UPDATE, "Copying application files...", "APP"},
    {VX_TASK_SEND_REPORT, "Reporting event...", "APP"},
    {VX_TASK_ALBUM_PACK_SEEDS, "Download songs for current pack...", "TUVORA"},
    {VX_TASK_REPLACEMENT_PHRASE, "Download and replace fragment in song...", "TUVORA"},
    {VX_TASK_BUILD_ALBUM_PACK, "Searching for Tuvora Catalog albums...", "TUVORA"},
    {VX_TASK_RENDER_AUDIO, "Exporting song to audio...", "TUVORA"},
    {VX_TASK_ASK_SHARED_BEFORE, "Checking previous submissions of this song...", "COMMUNITY"},
    {VX_TASK_UPLOAD_SONG, "Uploading song to server...", "COMMUNITY"},
    {VX_TASK_DOWNLOAD_SONG_LIST, "Displaying community song list...", "COMMUNITY"},
    {VX_TASK_DOWNLOAD_SONG, "Downloading song...", "COMMUNITY"},
    {VX_TASK_REGISTER_EVENT, "Registering community event...", "COMMUNITY"},
    {VX_TASK_ACTIVITY_LIST, "Displaying community activity list...", "COMMUNITY"},
    {VX_TASK_SONG_INFO, "Downloading song information...", "COMMUNITY"},
    {VX_TASK_UPLOAD_COMMENT, "Uploading comment...", "COMMUNITY"},
    {VX_TASK_DOWNLOAD_COMMENTS, "Downloading comments...", "COMMUNITY"},
    {VX_TASK_LIKE_SONG, "Liking song...", "COMMUNITY"},
    {VX_TASK_DOWNLOAD_USER_LIST, "Displaying community user list...", "COMMUNITY"},
    {VX_TASK_FOLLOW_USER, "Requesting user follow...", "COMMUNITY"},
    {VX_TASK_UNFOLLOW_USER, "Requesting user unfollow...", "COMMUNITY"},
    {VX_TASK_CLEAR_NOTIFICATIONS, "Requesting notifications list clear...", "COMMUNITY"},
    {VX_TASK_SONG_VALIDATION_TEXT, "Requesting song checksum...", "COMPOSER"},
}};

// Gives null for a code that starts silently. The pointer leads into the constant table, so it
// stays valid.
const StartLine* FindStartLine(int aCode) {
  for (const StartLine& line : kStartLines) {
    if (line.mCode == aCode) return &line;
  }
  return nullptr;
}

std::string TaskLogName(int aCode) { return UnknownConstantText("TU_BGTASK", aCode); }

// Cuts a text for the log at VX_TASK_LOG_VALUE_LIMIT bytes, not characters. The three dots come on
// top of the limit.
std::string Shortened(std::string aText) {
  if (aText.size() <= VX_TASK_LOG_VALUE_LIMIT) return aText;
  aText.resize(VX_TASK_LOG_VALUE_LIMIT);
  // Do not leave half of a UTF-8 sequence at the cut.
  while (!aText.empty() && (static_cast<unsigned char>(aText.back()) & 0xC0) == 0x80) aText.pop_back();
  // What is left at the end is either ASCII, which stays, or the lead byte of a multi-byte
  // character, which goes. A cut after the bytes E2 82 loses 82 in the loop and E2 here.
  if (!aText.empty() && (static_cast<unsigned char>(aText.back()) & 0x80) != 0) aText.pop_back();
  return aText + "...";
}

// Lists and lists-of-bytes inside JSON values are written by the project's writer; binary values
// cannot be, so they are replaced by their size first.
VxJson WithoutBinary(const VxJson& aValue) {
  // Works on a copy, going down through objects and arrays, so the task's own value keeps its
  // bytes. A binary value of 12 bytes becomes the string "<12 bytes>".
  if (aValue.is_binary()) return "<" + std::to_string(aValue.get_binary().size()) + " bytes>";
  if (aValue.is_object()) {
    VxJson copy = VxJson::object();
    for (auto it = aValue.begin(); it != aValue.end(); ++it) copy[it.key()] = WithoutBinary(it.value());
    return copy;
  }
  if (aValue.is_array()) {
    VxJson copy = VxJson::array();
    for (const VxJson& item : aValue) copy.push_back(WithoutBinary(item));
    return copy;
  }
  return aValue;
}

// Throwing the stored exception again is the way to get at its type and text. aError must hold an
// exception; the worker's catch block passes the current one.
std::string FailureText(const std::exception_ptr& aError) {
  try {
    std::rethrow_exception(aError);
  } catch (const std::exception& error) {
    return error.what();
  } catch (...) {
    return "unknown error";
  }
}

}  // namespace

// ---------------------------------------------------------------------------------------------------
// Values

std::optional<VxTaskFailure> TaskFailureOf(const VxTaskValue& aValue) {
  // The pointer form of any_cast gives null for another type or an empty value instead of
  // throwing.
  if (const auto* failure = std::any_cast<VxTaskFailure>(&aValue)) return *failure;
  return std::nullopt;
}

// any_cast matches the exact type and converts nothing, so both integer types are tried. A bool or
// a double gives no number.
std::optional<std::int64_t> TaskNumberOf(const VxTaskValue& aValue) {
  if (const auto* number = std::any_cast<std::int64_t>(&aValue)) return *number;
  if (const auto* number = std::any_cast<int>(&aValue)) return *number;
  return std::nullopt;
}

// A failure, an empty value or JSON that is not an object all come back as an empty object, so a
// caller that must tell a failure from an empty answer has to ask TaskFailureOf.
VxJson TaskDictionaryOf(const VxTaskValue& aValue) {
  if (const auto* json = std::any_cast<VxJson>(&aValue); json && json->is_object()) return *json;
  return VxJson::object();
}

// Tries the known types one after the other; a type not listed here is written as "<object>". Byte
// lists show only their size, and long texts go through Shortened.
std::string TaskValueLogText(const VxTaskValue& aValue) {
  if (!aValue.has_value()) return "null";
  if (const auto number = TaskNumberOf(aValue)) return std::to_string(*number);
  if (const auto* json = std::any_cast<VxJson>(&aValue)) {
    try {
      return Shortened(JsonSavedText(WithoutBinary(*json)));
    } catch (const VxJsonWriteError&) {
      return "<unwritable value>";
    }
  }
  if (const auto* text = std::any_cast<std::string>(&aValue)) return Shortened(JsonSavedText(VxJson(*text)));
  if (const auto* bytes = std::any_cast<std::vector<std::uint8_t>>(&aValue)) {
    return "<" + std::to_string(bytes->size()) + " bytes>";
  }
  if (const auto* flag = std::any_cast<bool>(&aValue)) return *flag ? "true" : "false";
  if (const auto* real = std::any_cast<double>(&aValue)) return FormatReal(*real);
  if (const auto failure = TaskFailureOf(aValue)) {
    return Shortened("<failure " + std::to_string(failure->mCode) + ": " + failure->mMessage + ">");
  }
  return "<object>";
}

// A record with no data and no result reads {"task": 0, "data": null, "result": null}.
std::string TaskRecordLogText(const VxTaskRecord& aRecord) {
  return "{\"task\": " + std::to_string(aRecord.mTask) + ", \"data\": " + TaskValueLogText(aRecord.mData) +
         ", \"result\": " + TaskValueLogText(aRecord.mResult) + "}";
}

// ---------------------------------------------------------------------------------------------------
// The scheduler

VxTaskScheduler::VxTaskScheduler()
    : VxTaskScheduler([](std::function<void(std::stop_token)> aBody) { return std::jthread(std::move(aBody)); }) {}

// The starter turns a worker body into a thread and may throw, which StartNextTask handles. The
// lists are shared because a worker thread can outlive the scheduler.
VxTaskScheduler::VxTaskScheduler(ThreadStarter aStarter)
    : mLists(std::make_shared<Lists>()), mStarter(std::move(aStarter)) {}

// Harmless after an explicit Shutdown: the thread was joined or detached there, so there is
// nothing to wait for a second time.
VxTaskScheduler::~VxTaskScheduler() { Shutdown(VX_TASK_SHUTDOWN_WAIT); }

// Registering a code again replaces its route. A worker already started keeps its own copy, but
// its result goes to the handler registered when the result is dispatched.
void VxTaskScheduler::RegisterTask(int aCode, Worker aWorker, ResultHandler aHandler) {
  std::lock_guard<std::mutex> guard(mRoutesLock);
  mRoutes[aCode] = Route{std::move(aWorker), std::move(aHandler)};
}

bool VxTaskScheduler::IsRegistered(int aCode) const { return FindRoute(aCode).has_value(); }

// Returns a copy, so workers and handlers run without mRoutesLock held and may register tasks
// themselves. An entry with an empty worker counts as not registered.
std::optional<VxTaskScheduler::Route> VxTaskScheduler::FindRoute(int aCode) const {
  std::lock_guard<std::mutex> guard(mRoutesLock);
  const auto it = mRoutes.find(aCode);
  if (it == mRoutes.end() || !it->second.mWorker) return std::nullopt;
  return it->second;
}

bool VxTaskScheduler::RegisteredToQueue(int aCode) const {
  if (IsRegistered(aCode)) return true;
  ReportError("No worker for background task " + TaskLogName(aCode) + "; the task was not queued.",
              VX_SITE_TASK_UNKNOWN_CODE, kChannel);
  return false;
}

// Logging and reporting happen outside mLock: the core's report hook queues a task of its own, and
// this mutex cannot be locked twice by one thread.
bool VxTaskScheduler::QueueTask(int aCode, VxTaskValue aData) {
  if (!RegisteredToQueue(aCode)) return false;
  std::size_t waiting = 0;
  {
    std::lock_guard<std::mutex> guard(mLists->mLock);
    if (mLists->mClosed) return false;
    waiting = mLists->mPending.size();
  }
  print_("Adding task " + TaskLogName(aCode) + ". Stack contains " + std::to_string(waiting) + " tasks waiting.",
         kChannel);
  auto record = std::make_shared<VxTaskRecord>();
  record->mTask = aCode;
  record->mData = std::move(aData);
  std::lock_guard<std::mutex> guard(mLists->mLock);
  // Checked again because Shutdown may have closed the lists while the lock was released for the
  // log line.
  if (mLists->mClosed) return false;
  mLists->mPending.push_back(std::move(record));
  return true;
}

// Builds a fresh record with the same code and data and an empty result. A negative wait counts as
// zero, so the task is due at once.
bool VxTaskScheduler::QueueTaskAgainAfter(const VxTaskRecord& aRecord, std::chrono::milliseconds aWait) {
  if (!RegisteredToQueue(aRecord.mTask)) return false;
  auto record = std::make_shared<VxTaskRecord>();
  record->mTask = aRecord.mTask;
  record->mData = aRecord.mData;
  // The time of the very first start is carried over, and StartNextTask sets it only when empty,
  // so it spans all the repeats.
  record->mFirstStart = aRecord.mFirstStart;
  const auto due = Now() + std::max(aWait, std::chrono::milliseconds(0));
  {
    std::lock_guard<std::mutex> guard(mLists->mLock);
    if (mLists->mClosed) return false;
    auto& held = mLists->mHeld;
    // Keeps the held list sorted by due time, which FirstHeldTaskDue and ReleaseDueTasks rely on
    // when they look only at the front. Equal times keep their order: with 100 and 300 held, a new
    // 100 goes between them.
    const auto later = std::find_if(held.begin(), held.end(), [due](const Held& aHeld) { return aHeld.mDue > due; });
    held.insert(later, Held{due, std::move(record)});
  }
  print_("Adding task " + TaskLogName(aRecord.mTask) + " again in " + std::to_string(aWait.count()) + " ms.", kChannel);
  return true;
}

bool VxTaskScheduler::HasHeldTasks() const {
  std::lock_guard<std::mutex> guard(mLists->mLock);
  return !mLists->mHeld.empty();
}

std::optional<std::chrono::steady_clock::time_point> VxTaskScheduler::FirstHeldTaskDue() const {
  std::lock_guard<std::mutex> guard(mLists->mLock);
  if (mLists->mHeld.empty()) return std::nullopt;
  return mLists->mHeld.front().mDue;
}

// Drops only tasks still waiting for their time. One that ReleaseDueTasks has already moved to the
// pending list still runs.
std::size_t VxTaskScheduler::GiveUpHeldTasks() {
  std::size_t given = 0;
  {
    std::lock_guard<std::mutex> guard(mLists->mLock);
    given = mLists->mHeld.size();
    mLists->mHeld.clear();
  }
  if (given > 0) print_("Gave up " + std::to_string(given) + " task(s) waiting to go again.", kChannel);
  return given;
}

// An empty function brings back the steady clock.
void VxTaskScheduler::SetClock(Clock aClock) { mClock = std::move(aClock); }

std::chrono::steady_clock::time_point VxTaskScheduler::Now() const {
  return mClock ? mClock() : std::chrono::steady_clock::now();
}

void VxTaskScheduler::ReleaseDueTasks() {
  const auto now = Now();
  std::lock_guard<std::mutex> guard(mLists->mLock);
  auto& held = mLists->mHeld;
  // A task due exactly now is released. It joins the end of the pending list, behind tasks queued
  // while it was held.
  while (!held.empty() && held.front().mDue <= now) {
    mLists->mPending.push_back(std::move(held.front().mRecord));
    held.pop_front();
  }
}

bool VxTaskScheduler::HasPendingTasks() const {
  std::lock_guard<std::mutex> guard(mLists->mLock);
  return !mLists->mPending.empty();
}

bool VxTaskScheduler::HasRunningTask() const {
  std::lock_guard<std::mutex> guard(mLists->mLock);
  return !mLists->mRunning.empty();
}

bool VxTaskScheduler::IsIdle() const {
  std::lock_guard<std::mutex> guard(mLists->mLock);
  // All four lists are read under one lock, so a record moving between them cannot be missed. A
  // record whose handler is running is in none of them, so a handler can see the scheduler as
  // idle.
  return mLists->mPending.empty() && mLists->mRunning.empty() && mLists->mFinished.empty() && mLists->mHeld.empty();
}

bool VxTaskScheduler::HasFinishedTask() const {
  std::lock_guard<std::mutex> guard(mLists->mLock);
  return !mLists->mFinished.empty();
}

// Held tasks are not counted until they are released.
std::size_t VxTaskScheduler::PendingCount() const {
  std::lock_guard<std::mutex> guard(mLists->mLock);
  return mLists->mPending.size();
}

// Moves the record from running to finished in one locked step, so no other thread sees it in
// neither list. It takes the lists rather than the scheduler because a worker may call it after
// the scheduler is gone.
void VxTaskScheduler::CompleteRunningTask(Lists& aLists, VxTaskValue aResult) {
  {
    std::lock_guard<std::mutex> guard(aLists.mLock);
    if (aLists.mRunning.empty()) return;  // cannot happen: the only running record is the caller's
    std::shared_ptr<VxTaskRecord> record = std::move(aLists.mRunning.front());
    aLists.mRunning.pop_front();
    record->mResult = std::move(aResult);
    aLists.mFinished.push_back(std::move(record));
  }
  // Wakes a Shutdown that waits for the running list to become empty.
  aLists.mCompleted.notify_all();
}

// Expects that no task is running and no result is waiting, which Step checks. A closed scheduler
// or an empty queue makes it do nothing.
void VxTaskScheduler::StartNextTask() {
  std::shared_ptr<VxTaskRecord> record;
  const auto now = Now();
  {
    std::lock_guard<std::mutex> guard(mLists->mLock);
    if (mLists->mClosed || mLists->mPending.empty()) return;
    record = mLists->mPending.front();
    mLists->mPending.pop_front();
    if (!record->mFirstStart) record->mFirstStart = now;
    // Entered as running before the thread exists, so even a worker that ends at once finds its
    // record in CompleteRunningTask.
    mLists->mRunning.push_back(record);
  }
  // The previous worker completed before its handler ran; its thread has ended or is ending.
  if (mWorkerThread.joinable()) mWorkerThread.join();

  const std::optional<Route> route = FindRoute(record->mTask);
  if (const StartLine* line = FindStartLine(record->mTask)) print_(std::string(line->mMessage), line->mChannel);
  if (!route) {  // only when a registration was replaced by an empty one after queuing
    // The failure takes the normal way through the finished list, so the running list is freed and
    // a later Step goes on from there.
    CompleteRunningTask(*mLists, VxTaskFailure{VX_TASK_WORKER_FAILED, "no worker"});
    return;
  }

  std::shared_ptr<Lists> lists = mLists;
  Worker worker = route->mWorker;
  const int code = record->mTask;
  // The thread holds the lists and the record, never the scheduler, so a worker left running at
  // shut-down still completes into valid memory.
  auto body = [lists, worker = std::move(worker), record, code](std::stop_token aStop) {
    VxTaskValue result;
    try {
      // Runs without any scheduler lock, so a worker may queue tasks itself.
      result = worker(record->mData, aStop);
    } catch (...) {
      const std::string what = FailureText(std::current_exception());
      ReportError("Background task " + TaskLogName(code) + " failed: " + what, VX_SITE_TASK_WORKER_FAILED, kChannel);
      // An exception must not leave the thread body, as that would end the program. It becomes a
      // failure value that the handler can read with TaskFailureOf.
      result = VxTaskFailure{VX_TASK_WORKER_FAILED, what};
    }
    CompleteRunningTask(*lists, std::move(result));
  };
  try {
    mWorkerThread = mStarter(std::move(body));
  } catch (const std::exception& error) {
    ReportError("Background task " + TaskLogName(code) + " could not start: " + error.what(),
                VX_SITE_TASK_THREAD_FAILED, kChannel);
    // No worker will complete this record, so it is done here. Otherwise it would stay in the
    // running list and Step would never start another task.
    CompleteRunningTask(*mLists, VxTaskFailure{VX_TASK_THREAD_FAILED, error.what()});
  }
}

// Called with nothing finished, it logs an empty record and goes on with that.
void VxTaskScheduler::FinishNextTask() {
  std::shared_ptr<VxTaskRecord> record;
  {
    std::lock_guard<std::mutex> guard(mLists->mLock);
    if (!mLists->mFinished.empty()) {
      record = std::move(mLists->mFinished.front());
      mLists->mFinished.pop_front();
    }
  }
  if (!record) record = std::make_shared<VxTaskRecord>();  // the empty record {"task": 0, ...}
  print_("Completing BG Task: " + TaskLogName(record->mTask) + " = " + TaskRecordLogText(*record), kChannel);
  const std::optional<Route> route = FindRoute(record->mTask);
  // The handler runs on the thread that called Step, with no lock held, so it may queue tasks or
  // call QueueTaskAgainAfter. The record has already left the list: if the handler throws, the
  // exception passes to the caller and the result is not delivered again.
  if (route && route->mHandler) route->mHandler(*record);
}

// Does at most one thing per call. For two queued tasks, one call starts the first, calls during
// its run do nothing, the next one runs its handler, and only the call after that starts the
// second.
void VxTaskScheduler::Step() {
  ReleaseDueTasks();
  // Running must be checked before finished. In the other order a worker could complete between
  // the two checks, both would look empty, and the next task would start ahead of the waiting
  // result.
  if (HasPendingTasks() && !HasRunningTask() && !HasFinishedTask()) {
    StartNextTask();
  } else if (HasFinishedTask()) {
    FinishNextTask();
  }
}

// Only asks: the worker has to watch its stop token. However it ends, its result still goes
// through the finished list to the handler.
void VxTaskScheduler::StopRunningTask() {
  bool running = false;
  {
    std::lock_guard<std::mutex> guard(mLists->mLock);
    running = !mLists->mRunning.empty();
  }
  if (running && mWorkerThread.joinable()) mWorkerThread.request_stop();
}

// Refuses new tasks, drops the waiting ones and gives a running worker up to aWait to end. Answers
// false when it is still running after that.
bool VxTaskScheduler::Shutdown(std::chrono::milliseconds aWait) {
  // Called before the lock is taken, because it locks the same mutex.
  GiveUpHeldTasks();
  bool stopped = true;
  {
    std::unique_lock<std::mutex> guard(mLists->mLock);
    mLists->mClosed = true;
    mLists->mPending.clear();
    // Cleared again under the lock that sets mClosed, since another thread may have added a held
    // task after GiveUpHeldTasks.
    mLists->mHeld.clear();
    stopped = mLists->mRunning.empty();
    if (!stopped && mWorkerThread.joinable()) {
      mWorkerThread.request_stop();
      // The wait lets go of the lock, which the worker needs in CompleteRunningTask to empty the
      // running list.
      stopped = mLists->mCompleted.wait_for(guard, aWait, [this] { return mLists->mRunning.empty(); });
    }
    // Results that no handler will see any more.
    mLists->mFinished.clear();
  }
  if (!mWorkerThread.joinable()) return stopped;
  if (stopped) {
    // The worker has already handed in its result, so this waits only for the thread to finish
    // leaving its body.
    mWorkerThread.join();
  } else {
    print_("A background task did not end within " + std::to_string(aWait.count()) +
               " ms; it is left running while the program closes.",
           kChannel);
    // A jthread that is still joinable joins in its destructor, which would block the closing
    // program for as long as the worker runs. The detached worker keeps the lists and its record
    // alive itself.
    mWorkerThread.detach();
  }
  return stopped;
}

// Sleeps for aWait but wakes as soon as a stop is requested. True means the full time passed
// without a stop, false that the worker should end.
bool PauseUnlessStopped(std::chrono::milliseconds aWait, const std::stop_token& aStop) {
  std::mutex lock;
  std::condition_variable_any wake;
  std::unique_lock<std::mutex> guard(lock);
  // Nothing notifies this condition, and the predicate that is always false keeps a spurious
  // wake-up from ending the pause early. Only the time or the stop token ends it.
  wake.wait_for(guard, aStop, aWait, [] { return false; });
  return !aStop.stop_requested();
}
