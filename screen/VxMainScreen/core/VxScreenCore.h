// The main screen's core: the UI context stack, the popup stack with the message,
// confirmation and wait boxes, the error report hook and the background task scheduler, as plain C++
// over the widget host and the two engine ports it uses itself (the session: reports and the log-out at
// exit; the help: the help panel's topic and setting, the boxes' pictures). It hands out no engine: a
// page is given the ports it uses when it is built. The core calls no page: the pages are
// built on it and meet each other through the interfaces of VxPageSeams.h. VxMainScreen (the widget)
// owns one core; tests build a core on fakes. Everything runs on the GUI thread unless marked
// otherwise.
//
// One source file per subsystem:
//   VxScreenCore.cpp        construction, the exit request, the status message, the tick's steps
//   VxScreenContexts.cpp    UI context stack
//   VxScreenPopups.cpp      popup stack, overlay colour, message / confirmation / wait boxes
//   VxScreenReports.cpp     error report hook (task VX_TASK_SEND_REPORT) and its bound
#pragma once

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "VxConstants.h"
#include "VxRandom.h"
#include "VxScreenWidgets.h"
#include "VxTaskScheduler.h"
#include "VxWidgetHost.h"

class VxHelpPort;
class VxHelpPanelSettingPort;
class VxSessionPort;

// The player could not take the song (Play, or the new rendering after an edit) / refused to start it
// (the code follows).
inline constexpr std::string_view VX_TEXT_SONG_NOT_LOADED = "The song could not be loaded into the player.";
inline constexpr std::string_view VX_TEXT_SONG_NOT_STARTED = "The player could not start the song.";

// ---- Site codes of the consistency checks and reports of the core ----
inline constexpr std::int64_t VX_SITE_CONTEXT_POP_BOTTOM = 78610908;  // pop with only the bottom left
inline constexpr std::int64_t VX_SITE_POPUP_CLOSE_EMPTY = 11311290;   // close with no popup open
inline constexpr std::int64_t VX_SITE_POPUP_TOP_EMPTY = 57778132;     // top asked with no popup open
inline constexpr std::int64_t VX_SITE_POPUP_NOT_OPEN = 35020764;      // close of a popup not on the stack
inline constexpr std::int64_t VX_SITE_SONG_REFRESH_STATE = 85268573;  // song refresh while not playing
inline constexpr std::int64_t VX_SITE_PHRASE_PICK = 71182109;         // phrase pick found nothing
inline constexpr std::int64_t VX_SITE_VERSION_PICK = 11087542;        // version pick found nothing
inline constexpr std::int64_t VX_SITE_TRACK_PICK = 52906183;          // track pick outside the menu
inline constexpr std::int64_t VX_SITE_OPERATION_PICK = 90541277;      // operation pick outside the menu
inline constexpr std::int64_t VX_SITE_BOX_KIND = 66013952;            // message kind outside 0..7
inline constexpr std::int64_t VX_SITE_SCREEN_STEP_FAILED = 47771358;  // a tick step or callback raised

// ---- Messages and texts ----
inline constexpr std::string_view VX_TEXT_FRAGMENT_NOT_FOUND = "Fragment not found!";
inline constexpr std::string_view VX_TEXT_NO_SELECTION = "(No Selection)";
inline constexpr std::string_view VX_TEXT_ORIGINAL = "Original";
inline constexpr std::string_view VX_TEXT_VARIATION_PREFIX = "Variation ";
inline constexpr std::string_view VX_TEXT_NO_SONG = "(No song)";
inline constexpr std::string_view VX_TEXT_CONFIRM_TITLE = "Please Confirm:";
// The five variation operations of the operations menu, kind = position + 1.
inline constexpr std::array<std::string_view, 5> VX_VARIATION_OPERATIONS{
    "Octave Change", "Random Offset", "Double Voice", "Triple Voice", "Velocity Ramp"};

// ---- Popup sizes (dp) and overlay opacities ----
inline constexpr VxPopupSize VX_MESSAGE_BOX_SIZE{false, 780, 280};
inline constexpr VxPopupSize VX_CONFIRMATION_SIZE{false, 780, 280};
inline constexpr VxPopupSize VX_WAIT_BOX_SIZE{false, 780, 180};
inline constexpr double VX_OVERLAY_ALPHA_HELP_SHOWN = 0.4;
inline constexpr double VX_OVERLAY_ALPHA_HELP_HIDDEN = 0.7;

// ---- Bound of the error reports sent to the server ----
// Within one window, at most VX_REPORT_REPEAT_LIMIT reports of the same kind, code and text and at
// most VX_REPORT_WINDOW_LIMIT reports in all are queued; every error is logged all the same.
inline constexpr std::chrono::seconds VX_REPORT_WINDOW{60};
inline constexpr int VX_REPORT_REPEAT_LIMIT = 3;
inline constexpr int VX_REPORT_WINDOW_LIMIT = 30;

// Help topics of the drop-down menus.
inline constexpr std::string_view VX_HELP_ORIGINAL_SELECTED = "fragments-original-selected!";
inline constexpr std::string_view VX_HELP_VARIATION_SELECTED = "fragments-variation-selected!";

class VxScreenCore {
 public:
  // The core reaches the widgets through the host and the engine through the session and help ports,
  // which must outlive it. It registers its report hook as the log's message callback and its report
  // task with the scheduler.
  VxScreenCore(VxWidgetHost& aHost, VxSessionPort& aSession, VxHelpPort& aHelp, VxHelpPanelSettingPort& aHelpPanel);
  // As above with a scheduler of the caller's (tests of thread-start failures).
  VxScreenCore(VxWidgetHost& aHost, VxSessionPort& aSession, VxHelpPort& aHelp, VxHelpPanelSettingPort& aHelpPanel,
               std::unique_ptr<VxTaskScheduler> aTasks);
  // Unregisters the message callback and shuts the scheduler down.
  ~VxScreenCore();
  VxScreenCore(const VxScreenCore&) = delete;
  VxScreenCore& operator=(const VxScreenCore&) = delete;

  VxTaskScheduler& Tasks() { return *mTasks; }
  VxWidgetHost& Host() { return mHost; }

  // ---- The application tick's steps, in the tick's order. None of them throws: a failure inside is
  // reported (VX_SITE_SCREEN_STEP_FAILED) and the next tick runs as usual. ----
  // Exit: once an exit is requested, ends the session for the exit (EndSessionForExit) and answers
  // true, on this and every later call: the application stops.
  bool RunExitStep();
  // The close of the window or the exit, once: the tasks that wait to go again after a busy answer are
  // given up (nothing more is sent for them), then the user is logged out on the server (which waits
  // for the server's answer, within its time-out).
  void EndSessionForExit();
  // Task scheduler: at most one start or one result handler.
  void RunSchedulerStep();

  // Runs a step or a widget's callback, reporting what it raises (VX_SITE_SCREEN_STEP_FAILED) instead
  // of letting it cross the event loop.
  void RunReportingFailures(std::string_view aWhat, const std::function<void()>& aStep);

  // ---- Exit request and status message ----
  void RequestExit();
  bool IsExitRequested() const { return mExitRequested; }
  // Posts a status-line message ("!" first marks an error); TakeStatusMessage hands it to the status
  // line once and empties it.
  void PostStatusMessage(std::string aMessage);
  std::string TakeStatusMessage();

  // ---- UI context stack: VX_UI_CONTEXT_NONE at the bottom, never removed ----
  void PushContext(int aContext);
  void PopContext();
  int CurrentContext() const;
  // The top context for the MIDI input thread (any thread).
  int CurrentContextFromAnyThread() const { return mContextTop.load(); }
  const std::vector<int>& ContextStack() const { return mContexts; }

  // ---- Popup stack ----
  VxPopupId OpenPopup(VxPopupRequest aRequest);
  // Closes the popup opened last (the close and cancel action of the dialogs).
  void CloseTopPopup();
  // Closes one popup wherever it lies in the stack (a wait box by the handler that opened it, even
  // when another popup opened above it meanwhile).
  void ClosePopup(VxPopupId aPopup);
  // Closes the popup opened last and shows the help topic shown before it opened.
  void CloseTopPopupAndRestoreHelp();
  // The popup on top; nothing (reported) when none is open.
  std::optional<VxPopupId> TopPopup();
  bool IsPopupOpen() const { return !mPopups.empty(); }
  const std::vector<VxPopupId>& PopupStack() const { return mPopups; }
  // The overlay colour of a new popup, from the help panel setting.
  VxColour PopupOverlayColour() const;

  // ---- Message, confirmation and wait boxes ----
  // A message box of a kind (VX_MESSAGE_INFORMATION .. VX_MESSAGE_IDEA) whose button runs aDismiss
  // (as a rule a callback that closes the box first, such as CloseTopPopupAction()).
  VxPopupId ShowMessageBox(int aKind, const std::string& aMessage, std::function<void()> aDismiss);
  // A confirmation box "Please Confirm:" with a cancelling and a confirming button. The cancelling one
  // is the safe answer (focus, Enter, Escape) unless aOkIsSafe: then the confirming one keeps the work.
  VxPopupId ShowConfirmation(int aKind, const std::string& aQuestion, const std::string& aCancelCaption,
                             const std::string& aOkCaption, std::function<void()> aCancel, std::function<void()> aOk,
                             bool aOkIsSafe = false);
  // A failure of the player (Play, or the new rendering after an edit of the song): logged and told in a
  // failure box, "<aWhat> Error <code>."; the song stays where it was.
  void TellPlayerFailure(std::string_view aWhat, int aCode);
  // A wait box; the result handler of the task it waits for closes it.
  VxPopupId ShowWaitBox(const std::string& aMessage);
  // A callback that closes the popup on top.
  std::function<void()> CloseTopPopupAction();
  // The picture name a box of a kind shows: the kind's one name, or one drawn with aDraw(count)
  // (index 0 .. count - 1). A kind outside 0..7 is reported and takes the names of kind 0.
  static std::string ChooseBoxPicture(int aKind, const std::function<std::size_t(std::size_t)>& aDraw);

  // ---- Error and event reports (any thread) ----
  // Logs the error and queues one report task {"type", "code", "text", "user"} within the bound; the
  // user is aUserId when above 0, else the logged-in user. Registered as the log's message callback.
  void ReportEvent(const std::string& aKind, const std::string& aText, std::int64_t aCode, const std::string& aTag = "",
                   const std::string& aExtra = "", std::int64_t aUserId = 0);
  // Replaces the monotonic clock of the report bound (tests).
  void SetReportClock(std::function<std::chrono::steady_clock::time_point()> aClock);

  // The colour of a button that is not highlighted: the layout's own colour of the buttons (the audio
  // export button's, which nothing recolours). A highlighted button goes back to it.
  VxColour PlainButtonColour() const { return mHost.BackgroundColour(VX_WIDGET_EXPORT_AUDIO_BUTTON); }

 private:
  // Wraps a box callback so that what it raises is reported instead of crossing the event loop.
  std::function<void()> GuardedCallback(std::string aWhat, std::function<void()> aCallback);
  // Whether a report may be queued now (the bound), counting it when it may.
  bool AdmitReport(const std::string& aKind, std::int64_t aCode, const std::string& aText);
  void RegisterCoreTasks();

  VxWidgetHost& mHost;
  VxSessionPort& mSession;
  VxHelpPort& mHelp;
  VxHelpPanelSettingPort& mHelpPanel;
  std::unique_ptr<VxTaskScheduler> mTasks;

  bool mExitRequested = false;     // set once by RequestExit, never reset
  bool mLoggedOutForExit = false;  // the session was ended for the exit (EndSessionForExit)
  std::string mStatusMessage;      // status line message of a page; "!" first marks an error
  std::vector<int> mContexts{VX_UI_CONTEXT_NONE};
  std::atomic<int> mContextTop{VX_UI_CONTEXT_NONE};
  std::vector<VxPopupId> mPopups;
  VxPcg64 mBoxRandom;  // the picture draws of the boxes, seeded once from the operating system

  // The report bound (any thread).
  std::mutex mReportLock;
  std::function<std::chrono::steady_clock::time_point()> mReportClock;
  bool mReportWindowOpen = false;
  std::chrono::steady_clock::time_point mReportWindowStart{};
  int mReportsInWindow = 0;
  std::map<std::tuple<std::string, std::int64_t, std::string>, int> mRepeatsInWindow;

  struct ReportGate;
  std::shared_ptr<ReportGate> mReportGate;  // the log's message callback reaches the core through it
};
