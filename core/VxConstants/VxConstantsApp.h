// Codes of the application: start-up phases, pages, contexts, limits, account results, message kinds,
// background tasks, drawing constants, player states, result codes and the community vocabulary.
// Many names do not describe their values; the comment beside each gives the meaning.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// ---- Start-up phases (field mExitStatusInt of the main screen) ----
inline constexpr int VX_STARTUP_IDLE = 0;        // waiting: a start-up step runs or its result is awaited
inline constexpr int VX_STARTUP_SPLASH = 1;      // request: show the splash screen, start step 1
inline constexpr int VX_STARTUP_PREPARE = 2;     // request: start step 2 (engine preparation)
inline constexpr int VX_STARTUP_MAINWINDOW = 3;  // request: show the main window and run its setup
inline constexpr int VX_STARTUP_RUNNING = 4;     // start-up finished

// Library-check result status (key "status" of the result of start-up step 1).
inline constexpr int VX_LICENSE_STATUS_FREE = 0;  // nothing to fetch
inline constexpr int VX_LICENSE_STATUS_NEW = 1;   // files to fetch, listed under "files"

// ---- Page ids (field mDiscardedPage) ----
inline constexpr int VX_MENU_HOME = 0;        // no tab yet
inline constexpr int VX_MENU_INSTRUMENT = 1;  // tab PageElementBlockMeasure, help "home"
inline constexpr int VX_CONTEXT_EGRESS = 2;   // tab HomePanelBackGList
inline constexpr int VX_MENU_SONGS = 3;       // tab PageElementBlockNote, help "songs"
inline constexpr int VX_MENU_ORIGINAL = 4;    // tab PageElementBlockTick, help "project"
inline constexpr int VX_MENU_ALBUMS = 5;      // tab PageElementBlockSlider, help "structure"
inline constexpr int VX_MENU_VARIATION = 6;   // tab PageElementBlockScale: the phrase page
inline constexpr int VX_MENU_LIBRARY = 7;     // tab PageElementBlockTPQ

// ---- UI contexts (stack mChannelContext) ----
inline constexpr int VX_CLOCK_STOPPED = 0;     // nothing special runs (bottom entry)
inline constexpr int VX_CLOCK_TICK_SPEED = 1;  // track settings dialog open: MIDI input goes to the note view
inline constexpr int VX_CONTEXT_ENTERING = 2;  // MIDI recording count-in
inline constexpr int VX_CLOCK_TICK_NORMAL = 3; // MIDI recording runs

// ---- Double-click limits (strict comparisons) ----
inline constexpr int VX_PROTECTION_DELAY_MS = 3;         // pixels: largest pointer move on each axis
inline constexpr int VX_PROTECTION_TOLERANCE_MS = 1000;  // milliseconds: largest time between the clicks

// ---- Limits of composing, the catalogue and server calls ----
inline constexpr int VX_MAX_LIBRARIES = 16;                       // track limit of the percussion split
inline constexpr double VX_EVENT_COUNT_LIMIT = 30.0;              // percent: note-count window of phrase searches
inline constexpr std::int64_t VX_ARTIST_ROCK = 1000000000000000;  // artist numbers are drawn in [0, this)
inline constexpr int VX_CONSTANT_MAXSERVERS = 100;                // albums in a catalogue album pack
// Number of songs a catalogue album lists, drawn at a position in [1, 21); position 0 is never drawn.
inline constexpr std::array<int, 21> VX_ALBUM_GENRE_DEF{1, 1, 1, 1, 2, 2, 2, 3, 3, 3, 3,
                                                        4, 4, 4, 4, 4, 5, 5, 5, 6, 7};
inline constexpr int VX_SERVERWEB_TOUT = 10;  // seconds: time-out of every server request

// ---- Account result codes ----
inline constexpr int VX_SSTATUS_NOT_AUTHORIZED = 94732166;  // an account operation got no usable answer
inline constexpr int VX_MIDI_INCOMPLETE = 1001;             // log-in: password does not match the user name
inline constexpr int VX_MIDI_NOT_GENERATED = 1002;          // log-in: user name unknown

// ---- Message kinds of the message and confirmation boxes ----
inline constexpr int VX_CONTEXT_PAUSING = 0;     // information
inline constexpr int VX_CONTEXT_REPEATING = 1;   // question
inline constexpr int VX_CONTEXT_SUCESSING = 2;   // success
inline constexpr int VX_CONTEXT_DOING = 3;       // failure
inline constexpr int VX_CONTEXT_COMPLETING = 4;  // done
inline constexpr int VX_CONTEXT_BACKING = 5;     // greeting
inline constexpr int VX_CONTEXT_SUCCEEDING = 6;  // warning
inline constexpr int VX_CONTEXT_WAIGING = 7;     // idea

// ---- Background task codes (task records {"task", "data", "result"}) ----
inline constexpr int VX_CONSTANT_WAIT_TASK = 0;                 // the empty task record; never queued
inline constexpr int VX_TRACK_FLOAT = 1;                        // start-up: library preparation
inline constexpr int VX_TRACK_WORD = 2;                         // start-up: engine preparation, cached news
inline constexpr int VX_CONSTANT_SYNTH_TASKS_GET = 3;           // refresh the news articles
inline constexpr int VX_CONSTANT_SYNTH_SEQ_GET = 4;             // download one article image
inline constexpr int VX_CONSTANT_PROFILE = 5;                   // download the user profile
inline constexpr int VX_CONSTANT_GET_LICENSEDATA = 6;           // upload the user profile
inline constexpr int VX_BUILD_SEQUENCE_NOTES = 7;               // compose a catalogue album's song locally
inline constexpr int VX_BUILD_LIBRARY_CONNECT = 8;              // self-update steps
inline constexpr int VX_BUILD_STOP_EVENT = 9;                   // send an event or error report
inline constexpr int VX_BUILD_GET_SESSION_DATA = 10;            // seeds of the current album pack
inline constexpr int VX_BUILD_ADD_NOTES_SEQ = 11;               // replacement phrase for the phrase editor
inline constexpr int VX_SIZE_MISSING = 13;                      // build a new album pack for a genre
inline constexpr int VX_TRACK_INTEGER = 14;                     // render the song to an audio file
inline constexpr int VX_DONT_PRESS_PAUSE = 15;                  // ask whether the song was shared before
inline constexpr int VX_USERDATA_FIX = 16;                      // upload a song or edit its information
inline constexpr int VX_EXIT_PROCESS = 17;                      // download a community song list
inline constexpr int VX_GET_BEEN_BIN = 18;                      // download a community song
inline constexpr int VX_EVENT_ORDINARY = 19;                    // register a community event
inline constexpr int VX_PROTECT_SERIAL_CODE = 20;               // activity and/or notifications list
inline constexpr int VX_TASK_ONE_MORE = 21;                     // one community song's information
inline constexpr int VX_GO_BULL_FE = 22;                        // upload a comment
inline constexpr int VX_VERSION_INCOMPLETE = 23;                // download a song's comments
inline constexpr int VX_EVENT_UNIQUE = 24;                      // like a song
inline constexpr int VX_DELETE_REPORT_12 = 25;                  // defined, never queued; no worker
inline constexpr int VX_BARS_SEQUENCE = 26;                     // download a community user list
inline constexpr int VX_POP_ROCK_JAZZ = 27;                     // follow a user
inline constexpr int VX_IGNORE_BOOL_F = 28;                     // unfollow a user
inline constexpr int VX_COMPLETE_TASK_CONFIGURATION_GEN = 29;   // clear the notifications list
inline constexpr int TU_BGTASK_GET_SONG_CHECKSUM = 30;          // validation string of a song

// Self-update busy flag (field mUpdaterBusy).
inline constexpr int VX_PROT_WATCHDOG = 0;               // no refresh of the update progress popup wanted
inline constexpr int VX_PROT_WATCHDOG_LICENSE_UPDT = 1;  // a new step text was posted: refresh the popup

// Download kinds of the download queue.
inline constexpr int VX_PROTECTION_MODE_LIB = 1;  // library packs, server folder "library"
inline constexpr int VX_PROTECTION_MODE_APP = 2;  // files of a new version, server folder "update/files"

// ---- Canvas hit kinds (key "context" of a hit map; 0 = nothing known was hit) ----
inline constexpr int VX_BUILDUP_SQUARE_MIN_VOL = 1;  // grid: an empty cell
inline constexpr int VX_BUILDUP_TRI_MID_JOIN = 2;    // grid: a song part in the part row
inline constexpr int VX_BUILDUP_TRIG_MAX_DEL = 3;    // grid: a placed passage
inline constexpr int VX_BUILDUP_PENTA_NOMAX = 4;     // track headers: an existing track
inline constexpr int VX_BUILDUP_HEXA_STREAM = 5;     // track headers: a row below the last track

// Track colours [red, green, blue] in 0..1, by track number 0..15.
inline constexpr std::array<std::array<double, 3>, 16> VX_AVATAR_COLORS{{
    {0.98, 0.6, 0.31},
    {0.61, 0.8, 0.1},
    {0.61, 0.77, 0.89},
    {0.97, 0.7, 0.85},
    {0.92, 0.37, 0.4},
    {0.67, 0.51, 1.0},
    {0.96, 0.97, 0.46},
    {0.59, 0.78, 0.64},
    {0.75, 0.94, 1.0},
    {0.86, 0.44, 0.86},
    {0.85, 0.85, 0.75},
    {0.87, 0.68, 0.45},
    {0.8, 0.89, 0.45},
    {0.72, 0.76, 0.82},
    {0.96, 0.47, 0.35},
    {0.88, 0.93, 0.88},
}};

// View sizes in pixels.
inline constexpr int VX_VIEW_FLOW_NEXT = 7;          // height of one note row of the piano roll
inline constexpr int VX_TRACK_HEIGHT_MEASURES = 30;  // band at the top of the grid and the track headers
inline constexpr int VX_TRACK_WIDTH_PIXELS = 50;     // width of one measure in the arrangement grid

// Status line.
inline constexpr std::string_view VX_LICENSE_LABEL_COLOR2 = "#ddff55";  // colour of a status message
inline constexpr std::string_view VX_CONTEXT_EXITING = "#ff0000";       // colour of an error message ("!...")
inline constexpr int VX_LICENSE_LABEL_COLOR3 = 16;                      // font size, density-independent pixels

// ---- Song player states (field mSynthState) ----
inline constexpr int VX_SYNTH_PAUSED = 200;      // stopped, song not yet in the player
inline constexpr int VX_SYNTH_SOLOTRACK = 201;   // song in the player, ready to start
inline constexpr int VX_SYNTH_MUTETRACK = 202;   // playing
inline constexpr int VX_SYNTH_MULTITRACK = 203;  // paused
inline constexpr int VX_PLAY_STARTED = 204;      // ended; the next start rewinds

// Preview states (field mPlayState).
inline constexpr int VX_INJECTION_PAUSED = 300;     // nothing to preview
inline constexpr int VX_INJECTION_FINISHED = 301;   // a phrase or passage is shown, no preview
inline constexpr int VX_INJECTION_STREAMING = 302;  // a phrase or passage is being previewed
inline constexpr int VX_SYNC_PARTIAL = 303;         // a single note is being previewed
inline constexpr int VX_INJECTION_WAITING = 304;    // defined, never set or tested
inline constexpr int VX_INJECTION_REFRESHED = 305;  // a preview was stopped

// Player status of the synthesiser's MIDI player; only VX_CONSTANT_PLAYING means it still plays.
inline constexpr int VX_CONSTANT_FINISHED = 0;
inline constexpr int VX_CONSTANT_PLAYING = 1;
inline constexpr int VX_CONSTANT_STOPPLAY = 2;

// ---- General result codes ----
inline constexpr int VX_STATUS_ALLOK = 0;            // the operation succeeded
inline constexpr int VX_SSTATUS_ALREADY_DONE = 4001; // the song is already in the album

// Input validator flags; a status is 0 or the flag of the first failing test.
inline constexpr int VX_VALIDATE_AUTHORIZED = 0;    // the value passed
inline constexpr int VX_SERVER_DELAYED = 1;         // the text is a number
inline constexpr int VX_SERVER_NOT_RESPONDING = 2;  // the text is a whole number, optional leading minus
inline constexpr int VX_SERVER_POSTPONED = 4;       // the text is digits only
inline constexpr int VX_SERVER_ZERO_RESPONSE = 8;   // the text is not zero
inline constexpr int VX_SERVER_WITHIN_RANGE = 16;   // the whole number lies within the bounds

// Message the phrase editor shows for a failed validator status of a parameter, such as
// "Max Delta: The value cannot be zero."; the range message names aLow and aHigh. Empty for 0 and
// unknown statuses.
std::string VxValidationMessage(std::string_view aParameter, int aStatus, int aLow = 0, int aHigh = 0);

// SoundFont file states.
inline constexpr int VX_OK_LIBRARY = 0;       // the file exists and was read as a SoundFont
inline constexpr int VX_MISSING_LIBRARY = 1;  // no file at that path
inline constexpr int VX_ERROR_FILE = 2;       // the file exists but is not a readable SoundFont

// Message shown when the user adds a SoundFont file in the given state; empty for unknown states.
std::string_view VxSoundFontStateMessage(int aState);
// Text of the SoundFont list's name column for a failed state; empty for 0 (the bank name is shown).
std::string_view VxSoundFontStateLabel(int aState);

inline constexpr int VX_COMPLETE_TYPE_PRO = 300;  // side length in pixels of the avatar pictures

// ---- Community song kinds ("songType" / "type") ----
inline constexpr int VX_DEBUG_DETECT = 0;     // a regular song; in a request: no kind
inline constexpr int VX_STEPPER_DETECT = 1;   // a discovery (server folder "discoveries")
inline constexpr int VX_INJECTOR_DETECT = 2;  // a remix (server folder "remixes")

// List kinds ("listType").
inline constexpr int VX_NOT_DONE_NOW = 0;     // none; resets every community song page
inline constexpr int VX_ARCOVIOLAS = 1;       // discoveries
inline constexpr int VX_COMPASS_WAIT = 2;     // remixes
inline constexpr int VX_FEEDBACK_GTR = 3;     // charts
inline constexpr int VX_BANDOLEAR = 4;        // remixes of a song opened from the discoveries
inline constexpr int VX_USAGE_PERIMETER = 5;  // remixes of a song opened from the remixes
inline constexpr int VX_THREE_STAGE = 6;      // remixes of a song opened from the charts
inline constexpr int VX_GET_THREE_ONE = 7;    // the song page of the artist pages
inline constexpr int VX_FILE_FORMAT_PZX = 8;  // the discoveries of one artist
inline constexpr int VX_AV_DETECT = 9;        // the remixes of one artist

// Song-list filters ("filterType").
inline constexpr int VX_PATIENCE_ABUSE = 0;          // no filter
inline constexpr int VX_COMPLETE_DDR_MODE = 1;       // suggested
inline constexpr int VX_SESSION_ABUSE = 2;           // latest
inline constexpr int VX_SIMULTANEOUS_SESSION = 3;    // most liked
inline constexpr int VX_BIG_GUNS = 4;                // the songs of one user
inline constexpr int VX_GENERATE_LOGIN_MODE = 5;     // one selected song
inline constexpr int VX_FORCED_LOGOUT = 6;           // the remixes of one song
inline constexpr int VX_MAKE_FORCED_LOGOUT = 7;      // chart: global
inline constexpr int VX_DETECT_FORCED_LOGOUT = 8;    // chart: discoveries
inline constexpr int VX_FAKE_LOGOUT = 9;             // chart: remixes
inline constexpr int VX_DONT_ALLOW_BIG_LABELS = 10;  // chart: the user's own
inline constexpr int VX_BIG_LABEL_EXAMPLE = 11;      // sent only: discoveries half of the user's chart
inline constexpr int VX_USER_ABUSE = 12;             // sent only: remixes half of the user's chart

// Title of a song list for a filter; aListKind is VX_ARCOVIOLAS, VX_COMPASS_WAIT or VX_FEEDBACK_GTR.
// Empty where the filter has no fixed title (filter 4 is built from the owner's name).
std::string_view VxSongListTitle(int aListKind, int aFilter);

// Artists view modes ("filterType" of the artists list).
inline constexpr int VX_VIEWMODE_OLDEST = 0;       // no view chosen
inline constexpr int VX_VIEWMODE_BLUE = 1;         // "Suggested Artists"
inline constexpr int VX_VIEWMODE_NEWEST = 2;       // "Newest Artists"
inline constexpr int VX_VIEWMODE_BROWN = 3;        // "Top Artists"
inline constexpr int VX_VIEWMODE_GREEN = 4;        // "Popular Artists"
inline constexpr int VX_VIEWMODE_TRANSPARENT = 5;  // one artist

// Title of the artists page for a view mode; empty for 0, 5 (built by the caller) and unknown modes.
std::string_view VxArtistsViewTitle(int aViewMode);

// Initial choices of the community browser.
inline constexpr int VX_LOGIN_ABUSE = VX_SESSION_ABUSE;          // discoveries and remixes filter
inline constexpr int VX_PROBABILISTIC = VX_MAKE_FORCED_LOGOUT;   // chart filter
inline constexpr int VX_PARTIAL_DDR_MODE = VX_VIEWMODE_BROWN;    // artists view

inline constexpr int VX_GO_VIRTUAL = 3600;    // seconds: a cached community list is used while younger
inline constexpr int VX_PINCH_TIME_GEN = 300; // seconds: the activity list reloads only when older
inline constexpr int VX_DETERMINISTIC = 80;   // pixels: size of community song covers
inline constexpr int VX_DOZER_BEEN = 1;       // community event code "played"

// Notification types ("notif_type").
inline constexpr int VX_ROUND_CHARS = 1;             // " shared a discovery"
inline constexpr int VX_COMPLETE_PHASE_GENERIC = 2;  // " shared a remix"
inline constexpr int VX_GENERAL_DOWN = 3;            // " commented your discovery" / " commented your remix"
inline constexpr int VX_1KHZ_MEAN = 4;               // " messaged you"
inline constexpr int VX_FREQUENCY_DIV = 5;           // " started following you"

// Text after the acting user's name for a notification type; aRemixComment picks the remix form of type 3.
// Empty for unknown types.
std::string_view VxNotificationText(int aType, bool aRemixComment = false);

// Picture names of a message kind; empty for a kind outside 0..7.
std::span<const std::string_view> VxMessageKindPictures(int aKind);
