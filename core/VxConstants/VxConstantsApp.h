// Codes of the application: start-up phases, pages, contexts, limits, account results, message kinds,
// background tasks, drawing constants, player states, result codes and the community vocabulary.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// ---- Start-up phases (VxStartupPhases::Phase) ----
inline constexpr int VX_STARTUP_IDLE = 0;        // waiting: a start-up step runs or its result is awaited
inline constexpr int VX_STARTUP_SPLASH = 1;      // request: show the splash screen, start step 1
inline constexpr int VX_STARTUP_PREPARE = 2;     // request: start step 2 (engine preparation)
inline constexpr int VX_STARTUP_MAINWINDOW = 3;  // request: show the main window and run its setup
inline constexpr int VX_STARTUP_RUNNING = 4;     // start-up finished

// Library-check result status (key "status" of the result of start-up step 1).
inline constexpr int VX_LIBRARY_CHECK_NOTHING_TO_FETCH = 0;  // nothing to fetch
inline constexpr int VX_LIBRARY_CHECK_FILES_TO_FETCH = 1;    // files to fetch, listed under "files"

// ---- Page ids (VxTabNavigation::ShownPage) ----
inline constexpr int VX_PAGE_NONE = 0;       // no tab yet
inline constexpr int VX_PAGE_HOME = 1;       // tab homePage, help "home"
inline constexpr int VX_PAGE_COMMUNITY = 2;  // tab communityPage
inline constexpr int VX_PAGE_CATALOGUE = 3;  // tab cataloguePage, help "songs"
inline constexpr int VX_PAGE_PROJECT = 4;    // tab projectPage, help "project"
inline constexpr int VX_PAGE_STRUCTURE = 5;  // tab structurePage, help "structure"
inline constexpr int VX_PAGE_PHRASES = 6;    // tab phrasePage: the phrase page
inline constexpr int VX_PAGE_LIBRARY = 7;    // tab libraryPage

// ---- UI contexts (the main screen's context stack, ContextStack) ----
inline constexpr int VX_UI_CONTEXT_NONE = 0;            // nothing special runs (bottom entry)
inline constexpr int VX_UI_CONTEXT_TRACK_SETTINGS = 1;  // track settings dialog open: MIDI input goes to the note view
inline constexpr int VX_UI_CONTEXT_COUNT_IN = 2;        // MIDI recording count-in
inline constexpr int VX_UI_CONTEXT_RECORDING = 3;       // MIDI recording runs

// ---- Double-click limits (strict comparisons) ----
inline constexpr int VX_DOUBLE_CLICK_MAX_MOVE = 3;   // pixels: largest pointer move on each axis
inline constexpr int VX_DOUBLE_CLICK_MAX_MS = 1000;  // milliseconds: largest time between the clicks

// ---- Limits of composing, the catalogue and server calls ----
inline constexpr int VX_MAX_TRACKS = 16;                         // track limit of the percussion split
inline constexpr double VX_NOTE_COUNT_TOLERANCE_PERCENT = 30.0;  // percent: note-count window of phrase searches
inline constexpr std::int64_t VX_ARTIST_NUMBER_LIMIT = 1000000000000000;  // artist numbers are drawn in [0, this)
inline constexpr int VX_ALBUMS_PER_ALBUM_PACK = 100;                      // albums in a catalogue album pack
// Number of songs a catalogue album lists, drawn at a position in [1, 21); position 0 is never drawn.
inline constexpr std::array<int, 21> VX_ALBUM_SONG_COUNTS{1, 1, 1, 1, 2, 2, 2, 3, 3, 3, 3,
                                                          4, 4, 4, 4, 4, 5, 5, 5, 6, 7};
inline constexpr int VX_SERVER_TIMEOUT_SECONDS = 10;  // seconds: time-out of every server request

// ---- Account result codes ----
inline constexpr int VX_ACCOUNT_NO_ANSWER = 94732166;  // an account operation got no usable answer
inline constexpr int VX_LOGIN_WRONG_PASSWORD = 1001;   // log-in: password does not match the user name
inline constexpr int VX_LOGIN_UNKNOWN_USER = 1002;     // log-in: user name unknown
// What the program says wherever a request meets a server too busy for it at that moment (the server
// client's VX_SERVER_BUSY), instead of the request's own failure text or the server's words.
inline constexpr std::string_view VX_TEXT_SERVER_BUSY = "The server is busy: please try again in a moment.";
// What the program says where a limit of the server's accounts refused a request. VX_TEXT_UNTIL_MARK
// stands for the end of the wait: "until" and its clock time, rounded up to the minute ("until 15:42";
// "until 3 May 15:42" when it is 23 hours or more away), or "for a while" when the answer gives none.
inline constexpr std::string_view VX_TEXT_UNTIL_MARK = "{until}";
// The code mailed last no longer holds (wrong tries voided it, or its time ended).
inline constexpr std::string_view VX_TEXT_CODE_NO_LONGER_VALID = "This code no longer works: please request a new one.";
// No code of the account or address is checked until the wait ends.
inline constexpr std::string_view VX_TEXT_CODES_HELD = "Too many wrong codes: codes cannot be checked {until}.";
// The account's log-ins, or its password changes, are paused after too many wrong passwords.
inline constexpr std::string_view VX_TEXT_LOG_INS_PAUSED =
    "Too many wrong passwords: log-ins to this account are paused {until}.";
inline constexpr std::string_view VX_TEXT_PASSWORD_CHANGES_PAUSED =
    "Too many wrong passwords: password changes of this account are paused {until}.";

// ---- Message kinds of the message and confirmation boxes ----
inline constexpr int VX_MESSAGE_INFORMATION = 0;  // information
inline constexpr int VX_MESSAGE_QUESTION = 1;     // question
inline constexpr int VX_MESSAGE_SUCCESS = 2;      // success
inline constexpr int VX_MESSAGE_FAILURE = 3;      // failure
inline constexpr int VX_MESSAGE_DONE = 4;         // done
inline constexpr int VX_MESSAGE_GREETING = 5;     // greeting
inline constexpr int VX_MESSAGE_WARNING = 6;      // warning
inline constexpr int VX_MESSAGE_IDEA = 7;         // idea

// ---- Background task codes (task records {"task", "data", "result"}) ----
inline constexpr int VX_TASK_NONE = 0;                    // the empty task record; never queued
inline constexpr int VX_TASK_PREPARE_LIBRARY = 1;         // start-up: library preparation
inline constexpr int VX_TASK_PREPARE_ENGINE = 2;          // start-up: engine preparation, cached news
inline constexpr int VX_TASK_REFRESH_NEWS = 3;            // refresh the news articles
inline constexpr int VX_TASK_DOWNLOAD_ARTICLE_IMAGE = 4;  // download one article image
inline constexpr int VX_TASK_DOWNLOAD_PROFILE = 5;        // download the user profile
inline constexpr int VX_TASK_UPLOAD_PROFILE = 6;          // upload the user profile
inline constexpr int VX_TASK_COMPOSE_CATALOGUE_SONG = 7;  // compose a catalogue album's song locally
inline constexpr int VX_TASK_SELF_UPDATE = 8;             // self-update steps
inline constexpr int VX_TASK_SEND_REPORT = 9;             // send an event or error report
inline constexpr int VX_TASK_ALBUM_PACK_SEEDS = 10;       // seeds of the current album pack
inline constexpr int VX_TASK_REPLACEMENT_PHRASE = 11;     // replacement phrase for the phrase editor
inline constexpr int VX_TASK_BUILD_ALBUM_PACK = 13;       // build a new album pack for a genre
inline constexpr int VX_TASK_RENDER_AUDIO = 14;           // render the song to an audio file
inline constexpr int VX_TASK_ASK_SHARED_BEFORE = 15;      // ask whether the song was shared before
inline constexpr int VX_TASK_UPLOAD_SONG = 16;            // upload a song or edit its information
inline constexpr int VX_TASK_DOWNLOAD_SONG_LIST = 17;     // download a community song list
inline constexpr int VX_TASK_DOWNLOAD_SONG = 18;          // download a community song
inline constexpr int VX_TASK_REGISTER_EVENT = 19;         // register a community event
inline constexpr int VX_TASK_ACTIVITY_LIST = 20;          // activity and/or notifications list
inline constexpr int VX_TASK_SONG_INFO = 21;              // one community song's information
inline constexpr int VX_TASK_UPLOAD_COMMENT = 22;         // upload a comment
inline constexpr int VX_TASK_DOWNLOAD_COMMENTS = 23;      // download a song's comments
inline constexpr int VX_TASK_LIKE_SONG = 24;              // like a song
inline constexpr int VX_TASK_UNUSED_25 = 25;              // defined, never queued; no worker
inline constexpr int VX_TASK_DOWNLOAD_USER_LIST = 26;     // download a community user list
inline constexpr int VX_TASK_FOLLOW_USER = 27;            // follow a user
inline constexpr int VX_TASK_UNFOLLOW_USER = 28;          // unfollow a user
inline constexpr int VX_TASK_CLEAR_NOTIFICATIONS = 29;    // clear the notifications list
inline constexpr int VX_TASK_SONG_VALIDATION_TEXT = 30;   // validation string of a song

// Self-update popup refresh (VxNoticesPage::UpdateProgress).
inline constexpr int VX_UPDATE_POPUP_UNCHANGED = 0;  // no refresh of the update progress popup wanted
inline constexpr int VX_UPDATE_POPUP_REFRESH = 1;    // a new step text was posted: refresh the popup

// Download kinds of the download queue.
inline constexpr int VX_DOWNLOAD_LIBRARY_PACK = 1;  // library packs, server folder "library"
inline constexpr int VX_DOWNLOAD_UPDATE_FILE = 2;   // files of a new version, server folder "update/files"

// ---- Canvas hit kinds (key "context" of a hit map; 0 = nothing known was hit) ----
inline constexpr int VX_HIT_GRID_EMPTY_CELL = 1;   // grid: an empty cell
inline constexpr int VX_HIT_GRID_SONG_PART = 2;    // grid: a song part in the part row
inline constexpr int VX_HIT_GRID_PASSAGE = 3;      // grid: a placed passage
inline constexpr int VX_HIT_TRACK_HEADER = 4;      // track headers: an existing track
inline constexpr int VX_HIT_BELOW_LAST_TRACK = 5;  // track headers: a row below the last track

// Track colours [red, green, blue] in 0..1, by track number 0..15.
inline constexpr std::array<std::array<double, 3>, 16> VX_TRACK_COLOURS{{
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
inline constexpr int VX_PIANO_ROLL_ROW_HEIGHT = 7;  // height of one note row of the piano roll
inline constexpr int VX_GRID_TOP_BAND_HEIGHT = 30;  // band at the top of the grid and the track headers
inline constexpr int VX_GRID_MEASURE_WIDTH = 50;    // width of one measure in the arrangement grid

// Status line.
inline constexpr std::string_view VX_STATUS_MESSAGE_COLOUR = "#ddff55";  // colour of a status message
inline constexpr std::string_view VX_STATUS_ERROR_COLOUR = "#ff0000";    // colour of an error message ("!...")
inline constexpr int VX_STATUS_FONT_SIZE = 16;                           // font size, density-independent pixels

// ---- Song player states (VxPlaybackState::mSongPlayerState, owned by the transport) ----
inline constexpr int VX_SONG_PLAYER_STOPPED = 200;  // stopped, song not yet in the player
inline constexpr int VX_SONG_PLAYER_READY = 201;    // song in the player, ready to start
inline constexpr int VX_SONG_PLAYER_PLAYING = 202;  // playing
inline constexpr int VX_SONG_PLAYER_PAUSED = 203;   // paused
inline constexpr int VX_SONG_PLAYER_ENDED = 204;    // ended; the next start rewinds

// Preview states (VxPlaybackState::mPreviewState).
inline constexpr int VX_PREVIEW_NOTHING = 300;      // nothing to preview
inline constexpr int VX_PREVIEW_SHOWN = 301;        // a phrase or passage is shown, no preview
inline constexpr int VX_PREVIEW_PLAYING = 302;      // a phrase or passage is being previewed
inline constexpr int VX_PREVIEW_SINGLE_NOTE = 303;  // a single note is being previewed
inline constexpr int VX_PREVIEW_UNUSED = 304;       // defined, never set or tested
inline constexpr int VX_PREVIEW_STOPPED = 305;      // a preview was stopped

// Player status of the synthesiser's MIDI player; only VX_MIDI_PLAYER_PLAYING means it still plays.
inline constexpr int VX_MIDI_PLAYER_FINISHED = 0;
inline constexpr int VX_MIDI_PLAYER_PLAYING = 1;
inline constexpr int VX_MIDI_PLAYER_STOPPING = 2;

// ---- General result codes ----
inline constexpr int VX_STATUS_ALLOK = 0;              // the operation succeeded
inline constexpr int VX_SONG_ALREADY_IN_ALBUM = 4001;  // the song is already in the album

// Input validator flags; a status is 0 or the flag of the first failing test.
inline constexpr int VX_VALIDATE_PASSED = 0;    // the value passed
inline constexpr int VX_VALIDATE_NUMBER = 1;    // the text is a number
inline constexpr int VX_VALIDATE_INTEGER = 2;   // the text is a whole number, optional leading minus
inline constexpr int VX_VALIDATE_DIGITS = 4;    // the text is digits only
inline constexpr int VX_VALIDATE_NOT_ZERO = 8;  // the text is not zero
inline constexpr int VX_VALIDATE_RANGE = 16;    // the whole number lies within the bounds

// Message the phrase editor shows for a failed validator status of a parameter, such as
// "Max Delta: The value cannot be zero."; the range message names aLow and aHigh. Empty for 0 and
// unknown statuses.
std::string VxValidationMessage(std::string_view aParameter, int aStatus, int aLow = 0, int aHigh = 0);

// SoundFont file states.
inline constexpr int VX_SOUNDFONT_OK = 0;       // the file exists and was read as a SoundFont
inline constexpr int VX_SOUNDFONT_MISSING = 1;  // no file at that path
inline constexpr int VX_SOUNDFONT_CORRUPT = 2;  // the file exists but is not a readable SoundFont

// Message shown when the user adds a SoundFont file in the given state; empty for unknown states.
std::string_view VxSoundFontStateMessage(int aState);
// Text of the SoundFont list's name column for a failed state; empty for 0 (the bank name is shown).
std::string_view VxSoundFontStateLabel(int aState);

inline constexpr int VX_AVATAR_SIZE = 300;  // side length in pixels of the avatar pictures

// ---- Community song kinds ("songType" / "type") ----
inline constexpr int VX_SONG_KIND_REGULAR = 0;    // a regular song; in a request: no kind
inline constexpr int VX_SONG_KIND_DISCOVERY = 1;  // a discovery (server folder "discoveries")
inline constexpr int VX_SONG_KIND_REMIX = 2;      // a remix (server folder "remixes")

// List kinds ("listType").
inline constexpr int VX_LIST_NONE = 0;                // none; resets every community song page
inline constexpr int VX_LIST_DISCOVERIES = 1;         // discoveries
inline constexpr int VX_LIST_REMIXES = 2;             // remixes
inline constexpr int VX_LIST_CHARTS = 3;              // charts
inline constexpr int VX_LIST_DISCOVERY_REMIXES = 4;   // remixes of a song opened from the discoveries
inline constexpr int VX_LIST_REMIX_REMIXES = 5;       // remixes of a song opened from the remixes
inline constexpr int VX_LIST_CHART_REMIXES = 6;       // remixes of a song opened from the charts
inline constexpr int VX_LIST_ARTIST_SONGS = 7;        // the song page of the artist pages
inline constexpr int VX_LIST_ARTIST_DISCOVERIES = 8;  // the discoveries of one artist
inline constexpr int VX_LIST_ARTIST_REMIXES = 9;      // the remixes of one artist

// Song-list filters ("filterType").
inline constexpr int VX_FILTER_NONE = 0;                    // no filter
inline constexpr int VX_FILTER_SUGGESTED = 1;               // suggested
inline constexpr int VX_FILTER_LATEST = 2;                  // latest
inline constexpr int VX_FILTER_MOST_LIKED = 3;              // most liked
inline constexpr int VX_FILTER_USER_SONGS = 4;              // the songs of one user
inline constexpr int VX_FILTER_SELECTED_SONG = 5;           // one selected song
inline constexpr int VX_FILTER_SONG_REMIXES = 6;            // the remixes of one song
inline constexpr int VX_FILTER_CHART_GLOBAL = 7;            // chart: global
inline constexpr int VX_FILTER_CHART_DISCOVERIES = 8;       // chart: discoveries
inline constexpr int VX_FILTER_CHART_REMIXES = 9;           // chart: remixes
inline constexpr int VX_FILTER_CHART_OWN = 10;              // chart: the user's own
inline constexpr int VX_FILTER_CHART_OWN_DISCOVERIES = 11;  // sent only: discoveries half of the user's chart
inline constexpr int VX_FILTER_CHART_OWN_REMIXES = 12;      // sent only: remixes half of the user's chart

// Title of a song list for a filter; aListKind is VX_LIST_DISCOVERIES, VX_LIST_REMIXES or VX_LIST_CHARTS.
// Empty where the filter has no fixed title (filter 4 is built from the owner's name).
std::string_view VxSongListTitle(int aListKind, int aFilter);

// Artists view modes ("filterType" of the artists list).
inline constexpr int VX_ARTISTS_VIEW_NONE = 0;        // no view chosen
inline constexpr int VX_ARTISTS_VIEW_SUGGESTED = 1;   // "Suggested Artists"
inline constexpr int VX_ARTISTS_VIEW_NEWEST = 2;      // "Newest Artists"
inline constexpr int VX_ARTISTS_VIEW_TOP = 3;         // "Top Artists"
inline constexpr int VX_ARTISTS_VIEW_POPULAR = 4;     // "Popular Artists"
inline constexpr int VX_ARTISTS_VIEW_ONE_ARTIST = 5;  // one artist

// Title of the artists page for a view mode; empty for 0, 5 (built by the caller) and unknown modes.
std::string_view VxArtistsViewTitle(int aViewMode);

// Initial choices of the community browser.
inline constexpr int VX_INITIAL_SONG_FILTER = VX_FILTER_LATEST;         // discoveries and remixes filter
inline constexpr int VX_INITIAL_CHART_FILTER = VX_FILTER_CHART_GLOBAL;  // chart filter
inline constexpr int VX_INITIAL_ARTISTS_VIEW = VX_ARTISTS_VIEW_TOP;     // artists view

inline constexpr int VX_COMMUNITY_CACHE_SECONDS = 3600;  // seconds: a cached community list is used while younger
inline constexpr int VX_ACTIVITY_RELOAD_SECONDS = 300;   // seconds: the activity list reloads only when older
inline constexpr int VX_COMMUNITY_COVER_SIZE = 80;       // pixels: size of community song covers
inline constexpr int VX_COMMUNITY_EVENT_PLAYED = 1;      // community event code "played"

// Notification types ("notif_type").
inline constexpr int VX_NOTIFY_DISCOVERY = 1;  // " shared a discovery"
inline constexpr int VX_NOTIFY_REMIX = 2;      // " shared a remix"
inline constexpr int VX_NOTIFY_COMMENT = 3;    // " commented your discovery" / " commented your remix"
inline constexpr int VX_NOTIFY_MESSAGE = 4;    // " messaged you"
inline constexpr int VX_NOTIFY_FOLLOW = 5;     // " started following you"

// Text after the acting user's name for a notification type; aRemixComment picks the remix form of type 3.
// Empty for unknown types.
std::string_view VxNotificationText(int aType, bool aRemixComment = false);

// Picture names of a message kind; empty for a kind outside 0..7.
std::span<const std::string_view> VxMessageKindPictures(int aKind);
