// Checks the shared constants and tables against the values the system is built on.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "VxConstants.h"

namespace {

using Value = std::variant<std::int64_t, double, std::string, bool>;

// An exact match for bool keeps flags from being promoted to the int overload and compared as
// numbers. Unsigned sizes have no overload of their own and would be ambiguous, so rows that hold
// a size() cast it to int first.
Value ToValue(bool aValue) { return aValue; }
// Widening to 64 bits puts an int constant and a 64-bit one into the same alternative, so their
// width does not matter in a comparison.
Value ToValue(int aValue) { return std::int64_t{aValue}; }
// On 64-bit Linux std::int64_t is long, so VX_ARTIST_NUMBER_LIMIT comes here. Its expected
// literal, 1000000000000000, does too, because it does not fit an int.
Value ToValue(long aValue) { return std::int64_t{aValue}; }
Value ToValue(double aValue) { return aValue; }
Value ToValue(std::string_view aValue) { return std::string(aValue); }
// Needed for string literals. Without it a const char* would prefer the built-in conversion to
// bool over the one to std::string_view, and "#ff0000" would be stored as true.
Value ToValue(const char* aValue) { return std::string(aValue); }

// The leading type word makes values of different types unequal even when they look alike: 0
// becomes "int 0", 0.0 becomes "real 0.000000" and false stays "false". Reals are written with six
// decimals, so a difference smaller than that does not show.
std::string Describe(const Value& aValue) {
  if (const auto* i = std::get_if<std::int64_t>(&aValue)) return "int " + std::to_string(*i);
  if (const auto* d = std::get_if<double>(&aValue)) return "real " + std::to_string(*d);
  if (const auto* s = std::get_if<std::string>(&aValue)) return "text \"" + *s + "\"";
  return std::get<bool>(aValue) ? "true" : "false";
}

// mName views the literal that the ROW macro makes from its argument, and a literal lives as long
// as the program. The two values own their text, so a row may be built from a temporary string.
struct Row {
  std::string_view mName;
  Value mActual;
  Value mExpected;
};

// The # operator takes the argument as written, before macro expansion, so a failure names the
// constant or the whole call. Commas inside the call's parentheses do not split the argument,
// which lets rows hold calls such as VxSongListTitle(VX_LIST_CHARTS, 7).
#define ROW(name, expected) \
  Row { #name, ToValue(name), ToValue(expected) }

// Every named scalar with its value ("linux" is the platform word of this build).
const std::vector<Row>& ConstantRows() {
  // Built on the first call and kept, so the pointer that the test takes to the table stays valid.
  // A constant is checked once it has a row here; adding one to the header without a row makes
  // nothing fail. Numbers may have gaps: no task row has the value 12.
  static const std::vector<Row> rows{
      ROW(VX_STARTUP_IDLE, 0),
      ROW(VX_STARTUP_SPLASH, 1),
      ROW(VX_STARTUP_PREPARE, 2),
      ROW(VX_STARTUP_MAINWINDOW, 3),
      ROW(VX_STARTUP_RUNNING, 4),
      ROW(VX_LIBRARY_CHECK_NOTHING_TO_FETCH, 0),
      ROW(VX_LIBRARY_CHECK_FILES_TO_FETCH, 1),
      ROW(VX_PAGE_NONE, 0),
      ROW(VX_PAGE_HOME, 1),
      ROW(VX_PAGE_COMMUNITY, 2),
      ROW(VX_PAGE_CATALOGUE, 3),
      ROW(VX_PAGE_PROJECT, 4),
      ROW(VX_PAGE_STRUCTURE, 5),
      ROW(VX_PAGE_PHRASES, 6),
      ROW(VX_PAGE_LIBRARY, 7),
      ROW(VX_UI_CONTEXT_NONE, 0),
      ROW(VX_UI_CONTEXT_TRACK_SETTINGS, 1),
      ROW(VX_UI_CONTEXT_COUNT_IN, 2),
      ROW(VX_UI_CONTEXT_RECORDING, 3),
      ROW(VX_DOUBLE_CLICK_MAX_MOVE, 3),
      ROW(VX_DOUBLE_CLICK_MAX_MS, 1000),
      ROW(VX_MAX_TRACKS, 16),
      ROW(VX_NOTE_COUNT_TOLERANCE_PERCENT, 30.0),
      ROW(VX_ALBUMS_PER_ALBUM_PACK, 100),
      ROW(VX_SERVER_TIMEOUT_SECONDS, 10),
      ROW(VX_RESOLUTION, 1000),
      ROW(VX_TICKS_PER_MEASURE, 4000),
      ROW(VX_PIANO_KEY_LOWEST, 21),
      ROW(VX_PIANO_KEY_HIGHEST, 108),
      ROW(VX_PEAK_VELOCITY_MIN_DEFAULT, 60),
      ROW(VX_PEAK_VELOCITY_MAX_DEFAULT, 210),
      ROW(VX_SOURCE_PAIR_TRIES, 5),
      ROW(VX_ACCOUNT_NO_ANSWER, 94732166),
      ROW(VX_LOGIN_WRONG_PASSWORD, 1001),
      ROW(VX_LOGIN_UNKNOWN_USER, 1002),
      ROW(VX_MESSAGE_INFORMATION, 0),
      ROW(VX_MESSAGE_QUESTION, 1),
      ROW(VX_MESSAGE_SUCCESS, 2),
      ROW(VX_MESSAGE_FAILURE, 3),
      ROW(VX_MESSAGE_DONE, 4),
      ROW(VX_MESSAGE_GREETING, 5),
      ROW(VX_MESSAGE_WARNING, 6),
      ROW(VX_MESSAGE_IDEA, 7),
      ROW(VX_TASK_NONE, 0),
      ROW(VX_TASK_PREPARE_LIBRARY, 1),
      ROW(VX_TASK_PREPARE_ENGINE, 2),
      ROW(VX_TASK_REFRESH_NEWS, 3),
      ROW(VX_TASK_DOWNLOAD_ARTICLE_IMAGE, 4),
      ROW(VX_TASK_DOWNLOAD_PROFILE, 5),
      ROW(VX_TASK_UPLOAD_PROFILE, 6),
      ROW(VX_TASK_COMPOSE_CATALOGUE_SONG, 7),
      ROW(VX_TASK_SELF_UPDATE, 8),
      ROW(VX_TASK_SEND_REPORT, 9),
      ROW(VX_TASK_ALBUM_PACK_SEEDS, 10),
      ROW(VX_TASK_REPLACEMENT_PHRASE, 11),
      ROW(VX_TASK_BUILD_ALBUM_PACK, 13),
      ROW(VX_TASK_RENDER_AUDIO, 14),
      ROW(VX_TASK_ASK_SHARED_BEFORE, 15),
      ROW(VX_TASK_UPLOAD_SONG, 16),
      ROW(VX_TASK_DOWNLOAD_SONG_LIST, 17),
      ROW(VX_TASK_DOWNLOAD_SONG, 18),
      ROW(VX_TASK_REGISTER_EVENT, 19),
      ROW(VX_TASK_ACTIVITY_LIST, 20),
      ROW(VX_TASK_SONG_INFO, 21),
      ROW(VX_TASK_UPLOAD_COMMENT, 22),
      ROW(VX_TASK_DOWNLOAD_COMMENTS, 23),
      ROW(VX_TASK_LIKE_SONG, 24),
      ROW(VX_TASK_DOWNLOAD_USER_LIST, 26),
      ROW(VX_TASK_FOLLOW_USER, 27),
      ROW(VX_TASK_UNFOLLOW_USER, 28),
      ROW(VX_TASK_CLEAR_NOTIFICATIONS, 29),
      ROW(VX_TASK_SONG_VALIDATION_TEXT, 30),
      ROW(VX_UPDATE_POPUP_UNCHANGED, 0),
      ROW(VX_UPDATE_POPUP_REFRESH, 1),
      ROW(VX_DOWNLOAD_LIBRARY_PACK, 1),
      ROW(VX_DOWNLOAD_UPDATE_FILE, 2),
      ROW(VX_HIT_GRID_EMPTY_CELL, 1),
      ROW(VX_HIT_GRID_SONG_PART, 2),
      ROW(VX_HIT_GRID_PASSAGE, 3),
      ROW(VX_HIT_TRACK_HEADER, 4),
      ROW(VX_HIT_BELOW_LAST_TRACK, 5),
      ROW(VX_PIANO_ROLL_ROW_HEIGHT, 7),
      ROW(VX_GRID_TOP_BAND_HEIGHT, 30),
      ROW(VX_GRID_MEASURE_WIDTH, 50),
      ROW(VX_STATUS_MESSAGE_COLOUR, "#ddff55"),
      ROW(VX_STATUS_ERROR_COLOUR, "#ff0000"),
      ROW(VX_STATUS_FONT_SIZE, 16),
      ROW(VX_VARIATION_AS_ORIGINAL, 0),
      ROW(VX_VARIATION_OCTAVE_CHANGE, 1),
      ROW(VX_VARIATION_RANDOM_OFFSET, 2),
      ROW(VX_VARIATION_DOUBLE_VOICE, 3),
      ROW(VX_VARIATION_TRIPLE_VOICE, 4),
      ROW(VX_VARIATION_VELOCITY_RAMP, 5),
      ROW(VX_SONG_ORIGIN_REGULAR, 0),
      ROW(VX_SONG_ORIGIN_CATALOGUE, 1),
      ROW(VX_SONG_ORIGIN_CUSTOM, 2),
      ROW(VX_SONG_ORIGIN_USER_DEFINED, 3),
      ROW(VX_SONG_ORIGIN_PRIVATE, 4),
      ROW(VX_RIGHTS_NONE, 0),
      ROW(VX_RIGHTS_CC_BY, 1),
      ROW(VX_RIGHTS_COPYRIGHTED, 2),
      ROW(VX_SONG_CHECK_OK, 0),
      ROW(VX_SONG_CHECK_PACK_INSTRUMENT_MISSING, 1),
      ROW(VX_SONG_CHECK_SOUNDFONT_MISSING, 3),
      ROW(VX_SECTION_INTRO, 10),
      ROW(VX_SECTION_INTRO_BUILDUP, 20),
      ROW(VX_SECTION_VERSE, 30),
      ROW(VX_SECTION_CHORUS, 40),
      ROW(VX_SECTION_BRIDGE, 50),
      ROW(VX_SECTION_OUTRO, 60),
      ROW(VX_FILL_PLAIN, 0),
      ROW(VX_FILL_FIRST, 1),
      ROW(VX_FILL_REPEAT, 2),
      ROW(VX_TRACK_KIND_NONE, 0),
      ROW(VX_TRACK_KIND_MELODIC, 1),
      ROW(VX_TRACK_KIND_BASS, 2),
      ROW(VX_TRACK_KIND_PERCUSSION, 3),
      ROW(VX_TRACK_KIND_EFFECT, 4),
      ROW(VX_PHRASE_ORIGIN_PACK, 0),
      ROW(VX_PHRASE_ORIGIN_SERVER, 1),
      ROW(VX_PHRASE_ORIGIN_MIDI_IMPORT, 2),
      ROW(VX_PHRASE_ORIGIN_RECORDED, 3),
      ROW(VX_INSTRUMENT_SOURCE_NONE, 0),
      ROW(VX_INSTRUMENT_SOURCE_PACK, 1),
      ROW(VX_INSTRUMENT_SOURCE_SOUNDFONT, 2),
      ROW(VX_SONG_PLAYER_STOPPED, 200),
      ROW(VX_SONG_PLAYER_READY, 201),
      ROW(VX_SONG_PLAYER_PLAYING, 202),
      ROW(VX_SONG_PLAYER_PAUSED, 203),
      ROW(VX_SONG_PLAYER_ENDED, 204),
      ROW(VX_PREVIEW_NOTHING, 300),
      ROW(VX_PREVIEW_SHOWN, 301),
      ROW(VX_PREVIEW_PLAYING, 302),
      ROW(VX_PREVIEW_SINGLE_NOTE, 303),
      ROW(VX_PREVIEW_STOPPED, 305),
      ROW(VX_PHRASE_PACK_HEADER_BYTES, 556),
      ROW(VX_INSTRUMENT_INDEX_HEADER_BYTES, 44),
      ROW(VX_MEDIA_LIBRARY_HEADER_BYTES, 11),
      ROW(VX_TYPE_NONE, 0),
      ROW(VX_TYPE_MELODIC, 1),
      ROW(VX_TYPE_DRUM_KIT, 2),
      ROW(VX_TYPE_EFFECT, 3),
      ROW(VX_STATUS_ALLOK, 0),
      ROW(VX_SONG_ALREADY_IN_ALBUM, 4001),
      ROW(VX_VALIDATE_PASSED, 0),
      ROW(VX_VALIDATE_NUMBER, 1),
      ROW(VX_VALIDATE_INTEGER, 2),
      ROW(VX_VALIDATE_DIGITS, 4),
      ROW(VX_VALIDATE_NOT_ZERO, 8),
      ROW(VX_VALIDATE_RANGE, 16),
      ROW(VX_SOUNDFONT_OK, 0),
      ROW(VX_SOUNDFONT_MISSING, 1),
      ROW(VX_SOUNDFONT_CORRUPT, 2),
      ROW(VX_SONG_KIND_REGULAR, 0),
      ROW(VX_SONG_KIND_DISCOVERY, 1),
      ROW(VX_SONG_KIND_REMIX, 2),
      ROW(VX_LIST_NONE, 0),
      ROW(VX_LIST_DISCOVERIES, 1),
      ROW(VX_LIST_REMIXES, 2),
      ROW(VX_LIST_CHARTS, 3),
      ROW(VX_LIST_DISCOVERY_REMIXES, 4),
      ROW(VX_LIST_REMIX_REMIXES, 5),
      ROW(VX_LIST_CHART_REMIXES, 6),
      ROW(VX_LIST_ARTIST_SONGS, 7),
      ROW(VX_LIST_ARTIST_DISCOVERIES, 8),
      ROW(VX_LIST_ARTIST_REMIXES, 9),
      ROW(VX_FILTER_NONE, 0),
      ROW(VX_FILTER_SUGGESTED, 1),
      ROW(VX_FILTER_LATEST, 2),
      ROW(VX_FILTER_MOST_LIKED, 3),
      ROW(VX_FILTER_USER_SONGS, 4),
      ROW(VX_FILTER_SELECTED_SONG, 5),
      ROW(VX_FILTER_SONG_REMIXES, 6),
      ROW(VX_FILTER_CHART_GLOBAL, 7),
      ROW(VX_FILTER_CHART_DISCOVERIES, 8),
      ROW(VX_FILTER_CHART_REMIXES, 9),
      ROW(VX_FILTER_CHART_OWN, 10),
      ROW(VX_FILTER_CHART_OWN_DISCOVERIES, 11),
      ROW(VX_FILTER_CHART_OWN_REMIXES, 12),
      ROW(VX_ARTISTS_VIEW_NONE, 0),
      ROW(VX_ARTISTS_VIEW_SUGGESTED, 1),
      ROW(VX_ARTISTS_VIEW_NEWEST, 2),
      ROW(VX_ARTISTS_VIEW_TOP, 3),
      ROW(VX_ARTISTS_VIEW_POPULAR, 4),
      ROW(VX_ARTISTS_VIEW_ONE_ARTIST, 5),
      ROW(VX_COMMUNITY_CACHE_SECONDS, 3600),
      ROW(VX_ACTIVITY_RELOAD_SECONDS, 300),
      ROW(VX_COMMUNITY_COVER_SIZE, 80),
      ROW(VX_COMMUNITY_EVENT_PLAYED, 1),
      ROW(VX_NOTIFY_DISCOVERY, 1),
      ROW(VX_NOTIFY_REMIX, 2),
      ROW(VX_NOTIFY_COMMENT, 3),
      ROW(VX_NOTIFY_MESSAGE, 4),
      ROW(VX_NOTIFY_FOLLOW, 5),
      ROW(VX_GENRE_ALL, -1),
      ROW(VX_GENRE_NONE, 0),
      ROW(VX_GENRE_LAST, 78),
      ROW(VX_GENRE_ALTERNATIVE_ROCK, 1),
      ROW(VX_GENRE_AMBIENT, 2),
      ROW(VX_GENRE_ARABIC, 3),
      ROW(VX_GENRE_ASIAN, 4),
      ROW(VX_GENRE_BLUES, 5),
      ROW(VX_GENRE_BREAKBEAT, 6),
      ROW(VX_GENRE_CALYPSO, 7),
      ROW(VX_GENRE_CELTIC, 8),
      ROW(VX_GENRE_CHILLOUT, 9),
      ROW(VX_GENRE_CHINESE, 10),
      ROW(VX_GENRE_CHRISTIAN, 11),
      ROW(VX_GENRE_CHUTNEY, 12),
      ROW(VX_GENRE_CINEMATIC, 13),
      ROW(VX_GENRE_COUNTRY, 14),
      ROW(VX_GENRE_DANCE, 15),
      ROW(VX_GENRE_DANCEHALL, 16),
      ROW(VX_GENRE_DEEP_HOUSE, 17),
      ROW(VX_GENRE_DISCO, 18),
      ROW(VX_GENRE_DRUM_AND_BASS, 19),
      ROW(VX_GENRE_DOWNTEMPO, 20),
      ROW(VX_GENRE_DUBSTEP, 21),
      ROW(VX_GENRE_EDM, 22),
      ROW(VX_GENRE_ELECTRO_HOUSE, 23),
      ROW(VX_GENRE_ELECTRONIC, 24),
      ROW(VX_GENRE_EXPERIMENTAL, 25),
      ROW(VX_GENRE_FOLK, 26),
      ROW(VX_GENRE_FUNK, 27),
      ROW(VX_GENRE_FUTURE_BASS, 28),
      ROW(VX_GENRE_GAME, 29),
      ROW(VX_GENRE_GARAGE, 30),
      ROW(VX_GENRE_GLITCH_HOP, 31),
      ROW(VX_GENRE_GOSPEL, 32),
      ROW(VX_GENRE_HARDCORE, 33),
      ROW(VX_GENRE_HEAVY_METAL, 34),
      ROW(VX_GENRE_HIP_HOP, 35),
      ROW(VX_GENRE_HOUSE, 36),
      ROW(VX_GENRE_INDIAN, 37),
      ROW(VX_GENRE_INDUSTRIAL, 38),
      ROW(VX_GENRE_JAZZ, 39),
      ROW(VX_GENRE_JEWISH, 40),
      ROW(VX_GENRE_JUNGLE, 41),
      ROW(VX_GENRE_LATIN, 42),
      ROW(VX_GENRE_LO_FI, 43),
      ROW(VX_GENRE_MERENGUE, 44),
      ROW(VX_GENRE_METAL, 45),
      ROW(VX_GENRE_MINIMAL, 46),
      ROW(VX_GENRE_NOISE, 47),
      ROW(VX_GENRE_NUDISCO, 48),
      ROW(VX_GENRE_ORCHESTRAL, 49),
      ROW(VX_GENRE_POP, 50),
      ROW(VX_GENRE_PROGRESSIVE_HOUSE, 51),
      ROW(VX_GENRE_PROGRESSIVE_TRANCE, 52),
      ROW(VX_GENRE_PSYTRANCE, 53),
      ROW(VX_GENRE_PUNK, 54),
      ROW(VX_GENRE_REGGAE, 55),
      ROW(VX_GENRE_REGGAETON, 56),
      ROW(VX_GENRE_RNB, 57),
      ROW(VX_GENRE_ROCK, 58),
      ROW(VX_GENRE_SALSA, 59),
      ROW(VX_GENRE_SOCA, 60),
      ROW(VX_GENRE_SOUL, 61),
      ROW(VX_GENRE_SYNTHPOP, 62),
      ROW(VX_GENRE_SYNTHWAVE, 63),
      ROW(VX_GENRE_TECH_HOUSE, 64),
      ROW(VX_GENRE_TECHNO, 65),
      ROW(VX_GENRE_TRANCE, 66),
      ROW(VX_GENRE_TRAP, 67),
      ROW(VX_GENRE_WORLD, 68),
      ROW(VX_GENRE_WORSHIP, 69),
      ROW(VX_GENRE_CLASSICAL, 70),
      ROW(VX_GENRE_CHA_CHA, 71),
      ROW(VX_GENRE_MAMBO, 72),
      ROW(VX_GENRE_SONGO, 73),
      ROW(VX_GENRE_MOZAMBIQUE, 74),
      ROW(VX_GENRE_TIMBA, 75),
      ROW(VX_GENRE_PILON, 76),
      ROW(VX_GENRE_BEMBE, 77),
      ROW(VX_GENRE_RAGTIME, 78),
      ROW(VX_VERSION_TEXT, "0.9.1"),
      ROW(VX_BUILD_NUMBER, 2),
      ROW(VX_PLATFORM_WORD, "linux"),
      ROW(VX_BUILD_RELEASE_MODE, false),
      ROW(VX_BUILD_STANDALONE, true),
      ROW(VX_BUILD_TRACE, false),
      ROW(VX_SONG_FORMAT_VERSION, 1),
      ROW(VX_SETTINGS_FORMAT_VERSION, 1),
      ROW(VX_COVER_FORMAT_VERSION, 1),
      ROW(VX_AVATAR_FORMAT_VERSION, 1),
      ROW(VX_ARTIST_NUMBER_LIMIT, 1000000000000000),
      ROW(VX_PACK_PLAN_NUMBER, 1),
      ROW(VX_MIDI_PLAYER_PLAYING, 1),
      ROW(VX_PHRASE_RECORD_NO_LOCATION, 0),
      ROW(VX_PHRASE_RECORD_PACK_LOCATION, 2),
      ROW(VX_MIDI_PLAYER_GAIN, 1.0),
      ROW(VX_REPORTED_GENRE_MIN_PHRASES, 100),
      ROW(VX_AVATAR_SIZE, 300),
      ROW(VX_SOUND_ARPEGGIO, 2),
      ROW(VX_SOUND_BASS, 3),
      ROW(VX_SOUND_DRUMS, 9),
      ROW(VX_INITIAL_SONG_FILTER, 2),
      ROW(VX_INITIAL_CHART_FILTER, 7),
      ROW(VX_INITIAL_ARTISTS_VIEW, 3),
      // Codes that the event, player and task modules name.
      ROW(VX_RECORD_NONE, 0),
      ROW(VX_RECORD_NOTE_ON, 1),
      ROW(VX_RECORD_NOTE_OFF, 2),
      ROW(VX_EVENT_PLAIN, 0),
      ROW(VX_EVENT_NOTE, 1),
      ROW(VX_MIDI_PLAYER_FINISHED, 0),
      ROW(VX_MIDI_PLAYER_STOPPING, 2),
      ROW(VX_PREVIEW_UNUSED, 304),
      ROW(VX_TASK_UNUSED_25, 25),
  };
  return rows;
}

// Texts tied to code values.
const std::vector<Row>& TextRows() {
  // Besides the regular texts, these rows fix what happens outside the known codes: song origin 7
  // falls back to "regular", check status 2 shows the OK icon, and message kind 8 has no pictures.
  // A list title is empty where the list has no title for that filter, as for discoveries with
  // filter 6, although remixes do have one for 6.
  static const std::vector<Row> rows{
      ROW(std::get<1>(VX_VARIATION_KIND_NAMES[0]), "As Original"),
      ROW(std::get<1>(VX_VARIATION_KIND_NAMES[1]), "Octave Change"),
      ROW(std::get<1>(VX_VARIATION_KIND_NAMES[2]), "Random Offset"),
      ROW(std::get<1>(VX_VARIATION_KIND_NAMES[3]), "Double Voice"),
      ROW(std::get<1>(VX_VARIATION_KIND_NAMES[4]), "Triple Voice"),
      ROW(std::get<1>(VX_VARIATION_KIND_NAMES[5]), "Velocity Ramp"),
      ROW(VxSongOriginText(0), "regular"),
      ROW(VxSongOriginText(1), "Tuvora"),
      ROW(VxSongOriginText(2), "custom"),
      ROW(VxSongOriginText(3), "user-defined"),
      ROW(VxSongOriginText(4), "private"),
      ROW(VxSongOriginText(7), "regular"),
      ROW(VxUsageRightsLabel(0), ""),
      ROW(VxUsageRightsLabel(1), "CC BY 4.0"),
      ROW(VxUsageRightsLabel(2), "Copyrighted"),
      ROW(VxCheckStatusIcon(0), "status_ok.png"),
      ROW(VxCheckStatusIcon(1), "status_warning.png"),
      ROW(VxCheckStatusIcon(2), "status_ok.png"),
      ROW(VxCheckStatusIcon(3), "status_warning.png"),
      ROW(VxValidationMessage("Max Delta", 8), "Max Delta: The value cannot be zero."),
      ROW(VxValidationMessage("Max Delta", 4), "Max Delta: You must enter a positive integer number."),
      ROW(VxValidationMessage("Octaves", 2), "Octaves: You must enter a valid integer number."),
      ROW(VxValidationMessage("Seed", 1), "Seed: You must enter a valid number."),
      ROW(VxValidationMessage("Ending Velocity", 16, 0, 127), "Ending Velocity: The value must be within 0 and 127."),
      ROW(VxValidationMessage("Octaves", 0), ""),
      ROW(VxSoundFontStateMessage(0), "The soundfont file was successfully added."),
      ROW(VxSoundFontStateMessage(1), "The soundfont file is missing or cannot be accessed!"),
      ROW(VxSoundFontStateMessage(2), "The file is either damaged or is not a soundfont file!"),
      ROW(VxSoundFontStateLabel(1), "!! File is missing !!"),
      ROW(VxSoundFontStateLabel(2), "!! File is corrupted !!"),
      ROW(VxSongListTitle(VX_LIST_DISCOVERIES, 1), "Suggested Discoveries"),
      ROW(VxSongListTitle(VX_LIST_REMIXES, 3), "Most-Liked Remixes"),
      ROW(VxSongListTitle(VX_LIST_REMIXES, 6), "Selected Song's Remixes"),
      ROW(VxSongListTitle(VX_LIST_DISCOVERIES, 6), ""),
      ROW(VxSongListTitle(VX_LIST_DISCOVERIES, 4), ""),
      ROW(VxSongListTitle(VX_LIST_CHARTS, 7), "Global Chart"),
      ROW(VxSongListTitle(VX_LIST_CHARTS, 10), "Your Chart"),
      ROW(VxSongListTitle(VX_LIST_CHARTS, 11), ""),
      ROW(VxArtistsViewTitle(3), "Top Artists"),
      ROW(VxArtistsViewTitle(0), ""),
      ROW(VxNotificationText(3), " commented your discovery"),
      ROW(VxNotificationText(3, true), " commented your remix"),
      ROW(VxNotificationText(5), " started following you"),
      ROW(VxMessageKindPictures(1)[0], "question"),
      ROW(static_cast<int>(VxMessageKindPictures(0).size()), 9),
      ROW(static_cast<int>(VxMessageKindPictures(6).size()), 2),
      ROW(static_cast<int>(VxMessageKindPictures(8).size()), 0),
  };
  return rows;
}

// Both sides are compared as described text, so a failure prints type and value together. EXPECT
// rather than ASSERT lets one run report all rows that differ.
TEST(VxConstants, NamedValuesMatch) {
  // The list holds pointers because a list of vectors would copy both tables.
  for (const auto* table : {&ConstantRows(), &TextRows()}) {
    for (const Row& row : *table) {
      EXPECT_EQ(Describe(row.mActual), Describe(row.mExpected)) << row.mName;
    }
  }
}

// The rows above fix each number by itself; these checks fix the links between them. Renumbering
// VX_FILTER_CHART_GLOBAL and its row, for instance, still fails here until VX_INITIAL_CHART_FILTER
// follows.
TEST(VxConstants, AliasesShareOneValue) {
  EXPECT_EQ(VX_GENRE_LAST, VX_GENRE_RAGTIME);
  EXPECT_EQ(VX_INITIAL_SONG_FILTER, VX_FILTER_LATEST);
  EXPECT_EQ(VX_INITIAL_CHART_FILTER, VX_FILTER_CHART_GLOBAL);
  EXPECT_EQ(VX_INITIAL_ARTISTS_VIEW, VX_ARTISTS_VIEW_TOP);
  // With a resolution of 1000 a measure has 4 * 1000 = 4000 ticks, so the two can only change
  // together.
  EXPECT_EQ(VX_TICKS_PER_MEASURE, 4 * VX_RESOLUTION);
}

// Checked when compiling, and for the exact type: the limit of 1000000000000000 is far above the
// 2147483647 that a 32-bit int can hold. The const belongs to the comparison because decltype of a
// constant includes it.
static_assert(std::is_same_v<decltype(VX_ARTIST_NUMBER_LIMIT), const std::int64_t>, "artist numbers need 64 bits");

TEST(VxConstants, SmallTables) {
  // Listed songs of a catalogue album: positions 1..20 give 1 to 7 songs with 3,3,4,5,3,1,1 chances.
  std::vector<int> counts(8, 0);
  // Starts at 1 because positions count from 1 and entry 0 is no position. The table therefore has
  // 21 entries for 20 positions.
  for (std::size_t p = 1; p < VX_ALBUM_SONG_COUNTS.size(); ++p) {
    // The tally has slots for 0 to 7 songs, so a table with a larger count needs a longer vector
    // here.
    ++counts[static_cast<std::size_t>(VX_ALBUM_SONG_COUNTS[p])];
  }
  // The tallies add up to 3+3+4+5+3+1+1 = 20, one for each position, and slot 0 stays empty, so no
  // position gives an album without songs. Four songs are the most likely, with 5 of 20 positions.
  // The order of the counts within the table is not checked.
  EXPECT_EQ(counts, (std::vector<int>{0, 3, 3, 4, 5, 3, 1, 1}));
  EXPECT_EQ(VX_ALBUM_SONG_COUNTS.size(), 21u);

  // Exact comparison of doubles works here because both sides come from the same decimal literals
  // with no arithmetic between. Three samples are checked: the first, the sixth and the sixteenth,
  // which is the last one that VX_MAX_TRACKS tracks need.
  EXPECT_EQ(VX_TRACK_COLOURS[0], (std::array<double, 3>{0.98, 0.6, 0.31}));
  EXPECT_EQ(VX_TRACK_COLOURS[5], (std::array<double, 3>{0.67, 0.51, 1.0}));
  EXPECT_EQ(VX_TRACK_COLOURS[15], (std::array<double, 3>{0.88, 0.93, 0.88}));

  // Variation parameters: defaults and editor checks per key.
  std::vector<std::string> keys;
  keys.reserve(std::size(VX_VARIATION_PARAMS));
  for (const VxVariationParam& param : VX_VARIATION_PARAMS) {
    // Each parameter is flattened to key=kind/default/flags, so one comparison covers all its
    // fields and a failure prints the full list. A drawn default is written as a word, and the
    // number in mDefault is then left unchecked, as for Seed.
    keys.push_back(std::string(param.mKey) + "=" + std::to_string(param.mKind) + "/" +
                   (param.mDrawnDefault ? "drawn" : std::to_string(param.mDefault)) + "/" +
                   std::to_string(param.mFlags));
  }
  // The flags are sums of VX_VALIDATE_ codes: 10 is 8 + 2, a whole number that is not zero; 12 is
  // 8 + 4, digits and not zero; 18 is 16 + 2, a whole number within a range. The kinds are
  // VX_VARIATION_ codes, so both Offset1 and Offset2 belong to kind 4, the triple voice. The order
  // of the parameters is checked as well.
  EXPECT_EQ(keys,
            (std::vector<std::string>{"Octaves=1/1/10", "MaxDelta=2/6/12", "Seed=2/drawn/4", "Offset=3/5/10",
                                      "Offset1=4/5/10", "Offset2=4/5/10", "StartVel=5/20/18", "EndVel=5/127/18"}));
}

// ---- Library catalogue and pack plan ----

std::string_view Extension(std::string_view aFile) { return aFile.substr(aFile.rfind('.')); }

TEST(VxConstants, CatalogueListsEveryLibraryFileOnce) {
  // The 371 files are 16 from the six categories with one file per pack, 43 * 2 = 86 for the
  // instruments and 269 phrase pack directories. Adding a pack changes this number and also the
  // counts in the pack plan test.
  ASSERT_EQ(VX_LIBRARY_CATALOGUE.size(), 371u);
  // The two ends fix the order of the table: the fonts open it and the data file of the last
  // instrument pack closes it.
  const VxCatalogueRecord& first = VX_LIBRARY_CATALOGUE.front();
  EXPECT_EQ(first.mFile, "font01_1.lib");
  EXPECT_EQ(first.mId, "VXMF");
  EXPECT_EQ(first.mDesc, "Font Library 1");
  const VxCatalogueRecord& last = VX_LIBRARY_CATALOGUE.back();
  EXPECT_EQ(last.mFile, "inst043_1.til");
  EXPECT_EQ(last.mId, "VXIL");
  EXPECT_EQ(last.mDesc, "Instrument Library 43 Data");

  std::set<std::string_view> files;
  for (std::size_t i = 0; i < VX_LIBRARY_CATALOGUE.size(); ++i) {
    const VxCatalogueRecord& record = VX_LIBRARY_CATALOGUE[i];
    // insert() reports false in its second member when the name is already in the set, so a
    // duplicate fails at its second place and is named there.
    EXPECT_TRUE(files.insert(record.mFile).second) << record.mFile;
    // Phrase packs are listed by their ".tfd" file alone. Their ".tfl" files occur in the pack
    // plan but must not occur here.
    EXPECT_NE(Extension(record.mFile), ".tfl") << record.mFile;
    EXPECT_EQ(record.mVersion, 1) << record.mFile;
    EXPECT_EQ(record.mId.size(), 4u) << record.mFile;
    // The version is the number between "_" and the extension.
    const std::size_t underscore = record.mFile.rfind('_');
    // In "frag100_1.tfd" the underscore is at 7 and the dot at 9, so this takes 9 - 7 - 1 = 1
    // character from position 8, the "1". The name and mVersion must agree, so a new version means
    // changing both.
    EXPECT_EQ(record.mFile.substr(underscore + 1, record.mFile.rfind('.') - underscore - 1), "1") << record.mFile;
    // An instrument directory must be followed directly by its data file, so the pairs have to
    // stay together when the table is edited.
    if (Extension(record.mFile) == ".tid") {
      // Stops the test when a directory is the last record, since the next line reads the record
      // after it.
      ASSERT_LT(i + 1, VX_LIBRARY_CATALOGUE.size());
      const VxCatalogueRecord& data = VX_LIBRARY_CATALOGUE[i + 1];
      // The first eight characters, such as "inst007_", hold the pack's name and number. The
      // version after them is left out, as the check above covers it for both files.
      EXPECT_EQ(data.mFile.substr(0, 8), record.mFile.substr(0, 8));
      EXPECT_EQ(Extension(data.mFile), ".til");
      EXPECT_EQ(record.mId, "VXID");
      EXPECT_EQ(data.mId, "VXIL");
    }
  }

  // Returns a pointer into the catalogue itself, or null for a name that is not listed.
  auto find = [](std::string_view aFile) -> const VxCatalogueRecord* {
    for (const VxCatalogueRecord& record : VX_LIBRARY_CATALOGUE) {
      if (record.mFile == aFile) return &record;
    }
    return nullptr;
  };
  // One or two samples for several groups of files. They show that ids are shared between groups,
  // VXML by images and masks and VXGL by the language, Tuvorans and help files, and that
  // descriptions drop the leading zeros of the file name: "inst007_1.tid" is library 7.
  const struct {
    std::string_view mFile;
    std::string_view mId;
    std::string_view mDesc;
  } samples[] = {
      {"frag100_1.tfd", "VXFD", "Knowledge Library 100 Directory"},
      {"frag269_1.tfd", "VXFD", "Knowledge Library 269 Directory"},
      {"image03_1.lib", "VXML", "Image Library 3"},
      {"mask04_1.lib", "VXML", "Mask Library 4"},
      {"lang_1.lib", "VXGL", "Language Library"},
      {"tuvorans_1.lib", "VXGL", "Tuvorans Library"},
      {"help_1.lib", "VXGL", "Help Library"},
      {"inst007_1.tid", "VXID", "Instrument Library 7 Directory"},
      {"inst007_1.til", "VXIL", "Instrument Library 7 Data"},
  };
  for (const auto& sample : samples) {
    const VxCatalogueRecord* record = find(sample.mFile);
    // Ends the test on a missing file, because the next lines read through the pointer.
    ASSERT_NE(record, nullptr) << sample.mFile;
    EXPECT_EQ(record->mId, sample.mId) << sample.mFile;
    EXPECT_EQ(record->mDesc, sample.mDesc) << sample.mFile;
  }
}

TEST(VxConstants, PackPlanNamesTheCataloguedPacks) {
  // Plan numbers start at 1, so 0 and the number after the one existing plan must both give null
  // rather than a neighbouring plan.
  EXPECT_EQ(VxFindPackPlan(0), nullptr);
  EXPECT_EQ(VxFindPackPlan(2), nullptr);
  const VxPackPlan* plan = VxFindPackPlan(VX_PACK_PLAN_NUMBER);
  ASSERT_NE(plan, nullptr);
  ASSERT_EQ(VX_PACK_PLANS.size(), 1u);

  // mVersions is the number of files in each pack of the category: two for instruments and
  // fragments, a directory and a data file, and one elsewhere. mFirst and mLast are the names of
  // file 0 in the first and last pack. The order of the rows is the required order of the
  // categories.
  const struct {
    std::string_view mKey;
    std::size_t mPacks;
    std::size_t mVersions;
    std::string_view mFirst;
    std::string_view mLast;
  } expected[] = {
      {"fonts", 4, 1, "font01_1.lib", "font04_1.lib"},
      {"images", 5, 1, "image01_1.lib", "image05_1.lib"},
      {"masks", 4, 1, "mask01_1.lib", "mask04_1.lib"},
      {"help", 1, 1, "help_1.lib", "help_1.lib"},
      {"lang", 1, 1, "lang_1.lib", "lang_1.lib"},
      {"tuvorans", 1, 1, "tuvorans_1.lib", "tuvorans_1.lib"},
      {"instruments", 43, 2, "inst001_1.tid", "inst043_1.tid"},
      {"fragments", 269, 2, "frag001_1.tfd", "frag269_1.tfd"},
  };
  // The loop below indexes expected with the plan's own positions, so a different number of
  // categories has to stop the test here.
  ASSERT_EQ(plan->mCategories.size(), std::size(expected));

  std::set<std::string> planFiles;
  std::size_t packs = 0;
  for (std::size_t c = 0; c < plan->mCategories.size(); ++c) {
    const VxPackCategory& category = plan->mCategories[c];
    // Adds the category's key to failures inside the loop, where the messages would otherwise show
    // numbers alone.
    SCOPED_TRACE(std::string(category.mKey));
    EXPECT_EQ(category.mKey, expected[c].mKey);
    ASSERT_EQ(category.mPacks.size(), expected[c].mPacks);
    // Compares addresses, not contents: the lookup must hand out a view of the plan's own table
    // and not a copy.
    EXPECT_EQ(VxPlanPacks(category.mKey).data(), category.mPacks.data());
    for (std::size_t p = 0; p < category.mPacks.size(); ++p) {
      const VxPackEntry& entry = category.mPacks[p];
      // Pack numbers run from 1 without gaps, so the pack at position p is number p + 1.
      EXPECT_EQ(entry.mPack, static_cast<int>(p + 1));
      // Must hold before the files are named: Versions() has one entry per file, and the loop
      // after it runs over mVersionCount.
      ASSERT_EQ(entry.Versions().size(), expected[c].mVersions);
      for (int version : entry.Versions()) {
        EXPECT_EQ(version, 1);
      }
      for (std::size_t f = 0; f < entry.mVersionCount; ++f) {
        planFiles.insert(VxPackFileName(category.mKey, entry, f));
      }
      // The index just past the last file gives an empty name, so a caller can ask for a file that
      // a pack does not have and test for "".
      EXPECT_EQ(VxPackFileName(category.mKey, entry, entry.mVersionCount), "");
    }
    // Without a file index the name is that of file 0, which for a two-file pack is the directory.
    EXPECT_EQ(VxPackFileName(category.mKey, category.mPacks.front()), expected[c].mFirst);
    EXPECT_EQ(VxPackFileName(category.mKey, category.mPacks.back()), expected[c].mLast);
    packs += category.mPacks.size();
  }
  // 4 + 5 + 4 + 1 + 1 + 1 + 43 + 269 = 328. This counts packs and not files, so it differs from
  // the size of the catalogue.
  EXPECT_EQ(packs, 328u);
  // Keys must match in full. A near miss such as the singular gives an empty list, not an error.
  EXPECT_EQ(VxPlanPacks("fragment").size(), 0u);

  const std::span<const VxPackEntry> fragments = VxPlanPacks("fragments");
  // File 1 of a phrase pack has the same stem as its directory and ends in ".tfl"; for instruments
  // the ending is ".til".
  EXPECT_EQ(VxPackFileName("fragments", fragments.back(), 1), "frag269_1.tfl");
  EXPECT_EQ(VxPackFileName("fragments", fragments.front(), 1), "frag001_1.tfl");
  EXPECT_EQ(VxPackFileName("instruments", VxPlanPacks("instruments").back(), 1), "inst043_1.til");

  // Every planned file but the phrase packs' ".tfl" files is in the catalogue, and nothing more.
  std::set<std::string> catalogueFiles;
  for (const VxCatalogueRecord& record : VX_LIBRARY_CATALOGUE) {
    catalogueFiles.insert(std::string(record.mFile));
  }
  std::set<std::string> plannedWithoutTfl;
  for (const std::string& file : planFiles) {
    if (Extension(file) != ".tfl") plannedWithoutTfl.insert(file);
  }
  // Equal sets prove both directions at once: no planned file is missing from the catalogue, and
  // no catalogued file is left without a plan entry.
  EXPECT_EQ(plannedWithoutTfl, catalogueFiles);
  // The plan names 16 + 43 * 2 + 269 * 2 = 640 files. Taking off the 371 catalogued ones leaves
  // 269, one ".tfl" file per phrase pack.
  EXPECT_EQ(planFiles.size() - plannedWithoutTfl.size(), 269u);
}

// ---- Genres ----

TEST(VxConstants, GenreTablesRoundTrip) {
  // Ids run from 0 to 78, and 0 is the entry "None", which makes 79. A new genre must get an entry
  // in both tables.
  ASSERT_EQ(VX_GENRE_NAMES.size(), 79u);
  ASSERT_EQ(VX_GENRE_CODES.size(), 79u);
  std::set<std::string_view> names;
  std::set<std::string_view> codes;
  int styled = 0;
  for (int id = 0; id <= VX_GENRE_LAST; ++id) {
    // The position in each table equals the id, so entries have to be added at the end or
    // renumbered, not sorted by name.
    EXPECT_EQ(VX_GENRE_NAMES[static_cast<std::size_t>(id)].first, id);
    EXPECT_EQ(VX_GENRE_CODES[static_cast<std::size_t>(id)].first, id);
    EXPECT_TRUE(VxIsGenre(id));
    // The round trip also relies on names being unique: with two equal names, the lookup by name
    // could give back just one of the two ids.
    EXPECT_EQ(VxGenreIdFromName(VxGenreName(id)), id);
    EXPECT_EQ(VxGenreIdFromCode(VxGenreCode(id)), id);
    EXPECT_TRUE(names.insert(VxGenreName(id)).second) << id;
    EXPECT_TRUE(codes.insert(VxGenreCode(id)).second) << id;
    // Counted here and compared after the loop, so a style that appears or disappears changes the
    // total even if its id is not in the list below.
    styled += VxGenreHasStyle(id) ? 1 : 0;
  }
  EXPECT_EQ(styled, 71);
  // These eight ids are the genres without a style: "None" and 71 to 77. They account for the
  // total, 79 - 8 = 71.
  for (int id : {0, 71, 72, 73, 74, 75, 76, 77}) {
    EXPECT_FALSE(VxGenreHasStyle(id)) << id;
  }
  // Ids 70 and 78 lie directly on either side of the range without styles, so a range check that
  // is off by one fails here.
  EXPECT_TRUE(VxGenreHasStyle(VX_GENRE_CLASSICAL));
  EXPECT_TRUE(VxGenreHasStyle(VX_GENRE_RAGTIME));

  // -1 and 79 are the nearest ids outside the tables. 256 would turn into 0, which is a genre, if
  // an id were cut to eight bits on the way.
  for (int id : {VX_GENRE_ALL, 79, 256}) {
    EXPECT_FALSE(VxIsGenre(id));
    EXPECT_EQ(VxGenreName(id), "");
    EXPECT_EQ(VxGenreCode(id), "");
  }
  EXPECT_EQ(VxGenreName(VX_GENRE_NONE), "None");
  EXPECT_EQ(VxGenreName(VX_GENRE_ALTERNATIVE_ROCK), "Alternative Rock");
  EXPECT_EQ(VxGenreName(VX_GENRE_WORSHIP), "Worship");
  EXPECT_EQ(VxGenreName(VX_GENRE_RAGTIME), "Ragtime");
  EXPECT_EQ(VxGenreName(VX_GENRE_DRUM_AND_BASS), "Drum & Bass");
  // A code is not always the constant's name or the display name in capitals, so it has to come
  // from the table: genre 19 has the code "DRUM_BASS".
  EXPECT_EQ(VxGenreCode(VX_GENRE_DRUM_AND_BASS), "DRUM_BASS");
  // 40 + 3 = 43, the id of VX_GENRE_LO_FI.
  EXPECT_EQ(VxGenreCode(VX_GENRE_JEWISH + 3), "LO_FI");

  // Lookups by code are exact and case matters. Genre 34 answers to "HARD_METAL" although its
  // constant says HEAVY_METAL. An unknown code gives -1, and "ALL" is such a code, so its result
  // happens to equal VX_GENRE_ALL, whereas "NONE" is a real entry with id 0.
  const struct {
    std::string_view mCode;
    int mId;
  } lookups[] = {{"HARD_METAL", 34}, {"HEAVY_METAL", -1}, {"hard_metal", -1}, {"NONE", 0},
                 {"", -1},           {"RAGTIME", 78},     {"ALL", -1}};
  for (const auto& lookup : lookups) {
    EXPECT_EQ(VxGenreIdFromCode(lookup.mCode), lookup.mId) << lookup.mCode;
  }
}

TEST(VxConstants, GenreWeightsGiveMapAndLimits) {
  // id, weight, map entries, catalogue limit
  const struct {
    int mId;
    double mWeight;
    int mEntries;
    int mLimit;
  } table[] = {
      {1, 7.8, 40, 78},   {2, 3.71, 19, 37},    {3, 0.25, 2, 2},       {4, 0.08, 0, 0},      {5, 6.85, 35, 68},
      {6, 1.4, 8, 14},    {7, 1.49, 8, 14},     {8, 1.43, 8, 14},      {9, 1.33, 7, 13},     {10, 0.69, 4, 6},
      {11, 1.26, 7, 12},  {12, 0.0, 0, 0},      {13, 4.05, 21, 40},    {14, 8.68, 44, 86},   {15, 13.27, 67, 132},
      {16, 1.9, 10, 19},  {17, 1.38, 7, 13},    {18, 12.1, 61, 121},   {19, 1.58, 8, 15},    {20, 1.78, 9, 17},
      {21, 1.39, 7, 13},  {22, 8.38, 42, 83},   {23, 1.74, 9, 17},     {24, 7.13, 36, 71},   {25, 6.53, 33, 65},
      {26, 7.73, 39, 77}, {27, 4.93, 25, 49},   {28, 1.3, 7, 13},      {29, 12.55, 63, 125}, {30, 1.27, 7, 12},
      {31, 0.02, 0, 0},   {32, 1.71, 9, 17},    {33, 1.65, 9, 16},     {34, 14.41, 73, 144}, {35, 9.47, 48, 94},
      {36, 9.39, 47, 93}, {37, 0.03, 0, 0},     {38, 2.98, 15, 29},    {39, 11.94, 60, 119}, {40, 0.01, 0, 0},
      {41, 1.34, 7, 13},  {42, 4.56, 23, 45},   {43, 1.16, 6, 11},     {44, 0.23, 2, 2},     {45, 4.58, 23, 45},
      {46, 0.21, 2, 2},   {47, 0.42, 3, 4},     {48, 0.35, 2, 3},      {49, 5.11, 26, 51},   {50, 29.88, 150, 298},
      {51, 2.78, 14, 27}, {52, 2.04, 11, 20},   {53, 1.09, 6, 10},     {54, 8.92, 45, 89},   {55, 2.61, 14, 26},
      {56, 1.58, 8, 15},  {57, 11.79, 59, 117}, {58, 32.19, 161, 321}, {59, 1.31, 7, 13},    {60, 0.02, 0, 0},
      {61, 8.49, 43, 84}, {62, 5.34, 27, 53},   {63, 0.9, 5, 9},       {64, 1.38, 7, 13},    {65, 3.86, 20, 38},
      {66, 4.64, 24, 46}, {67, 2.19, 11, 21},   {68, 3.21, 17, 32},    {69, 1.21, 7, 12},    {70, 13.76, 69, 137},
      {71, 0.09, 0, 0},   {72, 0.19, 0, 1},     {73, 0.02, 0, 0},      {74, 0.01, 0, 0},     {75, 0.0, 0, 0},
      {76, 0.0, 0, 0},    {77, 0.01, 0, 0},     {78, 0.0, 0, 0},
  };
  // The rows are matched to the weights by position, so both need the same length and the same
  // order of ids.
  ASSERT_EQ(std::size(table), VX_GENRE_WEIGHTS.size());
  double sum = 0.0;
  for (std::size_t i = 0; i < std::size(table); ++i) {
    EXPECT_EQ(VX_GENRE_WEIGHTS[i].first, table[i].mId);
    // Exact equality is right for a single weight, as no arithmetic is done on it.
    EXPECT_EQ(VxGenreWeight(table[i].mId), table[i].mWeight) << table[i].mId;
    EXPECT_EQ(VxGenreMapEntries(table[i].mId), table[i].mEntries) << table[i].mId;
    EXPECT_EQ(VxGenreCatalogueLimit(table[i].mId), table[i].mLimit) << table[i].mId;
    sum += VX_GENRE_WEIGHTS[i].second;
  }
  // Adding 78 decimal fractions collects rounding errors, so the sum is compared with a tolerance.
  EXPECT_NEAR(sum, 333.06, 1e-9);
  // Genre 0 has no row in the weight table, which starts at id 1. The lookups answer 0 for it
  // instead of failing.
  EXPECT_EQ(VxGenreWeight(0), 0.0);
  EXPECT_EQ(VxGenreMapEntries(0), 0);

  std::vector<int> without;
  // The optional argument collects the ids that got no entry in the map, in id order.
  const std::vector<int> map = VxBuildGenreMap(&without);
  // The sum of the mEntries column above, so a changed weight usually changes this number too.
  EXPECT_EQ(map.size(), 1693u);
  // The map is one run per genre: places 0 to 39 hold genre 1 with its 40 entries, and genre 2
  // starts at place 40.
  EXPECT_EQ(std::count(map.begin(), map.begin() + 40, 1), 40);
  EXPECT_EQ(map[40], 2);
  EXPECT_EQ(std::count(map.begin(), map.end(), VX_GENRE_ROCK), 161);  // "Rock"
  // Mambo has a weight above zero and a catalogue limit of 1, yet no place in the map, since 0.19
  // * 5 stays below 1.
  EXPECT_EQ(std::count(map.begin(), map.end(), VX_GENRE_MAMBO), 0);   // "Mambo"
  // Sorted means that the runs follow in id order and none is split, which together with the
  // counts fixes the layout of the map.
  EXPECT_TRUE(std::is_sorted(map.begin(), map.end()));
  std::vector<std::string_view> warned;
  warned.reserve(without.size());
  for (int id : without) {
    warned.push_back(VxGenreName(id));
  }
  // The fourteen rows with 0 entries. Some of them have a small weight, such as Asian with 0.08,
  // so the list is about missing entries and not about a weight of zero.
  EXPECT_EQ(warned,
            (std::vector<std::string_view>{"Asian", "Chutney", "Glitch Hop", "Indian", "Jewish", "Soca", "Cha Cha",
                                           "Mambo", "Songo", "Mozambique", "Timba", "Pilon", "Bembe", "Ragtime"}));
  // Leaving the argument out must not change the map itself.
  EXPECT_EQ(VxBuildGenreMap(), map);
}

TEST(VxConstants, GenreChooserOrder) {
  const std::vector<int> ids = VxGenresByName();
  // One less than the 79 genres, because "None" is not offered as a choice.
  ASSERT_EQ(ids.size(), 78u);
  EXPECT_EQ(VxGenreName(ids.front()), "Alternative Rock");
  EXPECT_EQ(VxGenreName(ids.back()), "Worship");
  // Gives the place of a name in the chooser, going through the id because the list holds ids.
  auto position = [&](std::string_view aName) {
    return std::find(ids.begin(), ids.end(), VxGenreIdFromName(aName)) - ids.begin();
  };
  // Names are compared byte by byte, and the capital D of "EDM" comes before the small l of
  // "Electro House". Capitals sort before all small letters in this order.
  EXPECT_LT(position("EDM"), position("Electro House"));
  EXPECT_LT(position("Reggaeton"), position("RnB"));
  EXPECT_EQ(std::find(ids.begin(), ids.end(), 0), ids.end());
  for (std::size_t i = 1; i < ids.size(); ++i) {
    // Strictly less also rules out a genre that is listed twice.
    EXPECT_LT(VxGenreName(ids[i - 1]), VxGenreName(ids[i]));
  }
}

// ---- Sound kinds, part types, percussion map ----

TEST(VxConstants, SoundKindAndPartTypeNames) {
  // The place in this list is the expected id, so the order matters: "Drums" at place 9 is
  // VX_SOUND_DRUMS. The ids run from 0 to 43.
  const std::vector<std::string_view> kinds{
      "None",   "808",      "Arpeggio", "Bass",        "Bell",  "Brass",     "Chime",    "Chord",   "Clap",
      "Drums",  "Flute",    "Guitar",   "HammonOrgan", "HiHat", "Kick",      "Lead",     "Melody",  "Pad",
      "Piano",  "Pluck",    "Rhythm",   "Sitar",       "Snare", "Strings",   "Synth",    "Whistle", "Bongo",
      "Cymbal", "Triangle", "Timbale",  "Tambourine",  "Surdo", "Repinique", "Pandeiro", "Shaker",  "Conga",
      "Clave",  "Cajon",    "Agogo",    "Cowbell",     "Guiro", "Shekere",   "Maracas",  "Tom",
  };
  ASSERT_EQ(VX_SOUND_KIND_NAMES.size(), kinds.size());
  for (std::size_t id = 0; id < kinds.size(); ++id) {
    EXPECT_EQ(VX_SOUND_KIND_NAMES[id].first, static_cast<int>(id));
    EXPECT_EQ(VX_SOUND_KIND_NAMES[id].second, kinds[id]) << id;
    EXPECT_EQ(VxSoundKindName(static_cast<int>(id)), kinds[id]);
  }
  // 44 is the first id past the end. A negative id must be answered with an empty name as well and
  // not be used as an index.
  EXPECT_EQ(VxSoundKindName(44), "");
  EXPECT_EQ(VxSoundKindName(-1), "");
  EXPECT_EQ(VxSoundKindName(VX_SOUND_ARPEGGIO), "Arpeggio");
  EXPECT_EQ(VxSoundKindName(VX_SOUND_BASS), "Bass");
  EXPECT_EQ(VxSoundKindName(VX_SOUND_DRUMS), "Drums");

  // Ids 0 to 5, again by place; 6 is the first one without a name.
  const std::vector<std::string_view> parts{"None", "Bridge", "Chorus", "Drop", "Intro", "Verse"};
  ASSERT_EQ(VX_PART_TYPE_NAMES.size(), parts.size());
  for (std::size_t id = 0; id < parts.size(); ++id) {
    EXPECT_EQ(VX_PART_TYPE_NAMES[id].first, static_cast<int>(id));
    EXPECT_EQ(VxPartTypeName(static_cast<int>(id)), parts[id]);
  }
  EXPECT_EQ(VxPartTypeName(6), "");
}

TEST(VxConstants, PercussionMapCoversEveryGeneralMidiKey) {
  // key, folders, excluded presets of the folder (key 46 adds the band-named preset last)
  const struct {
    int mKey;
    std::vector<std::string_view> mFolders;
    std::vector<std::string_view> mExcluded;
  } table[] = {
      {35, {"Acoustic Bass Drum", "Bass Drum"}, {}},
      {36, {"Electric Bass Drum"}, {}},
      {37, {"Drum Stick", "Side Stick"}, {}},
      {38, {"Acoustic Snare", "Brush Snare"}, {}},
      {39, {"Hand Clap"}, {}},
      {40, {"Electric Snare", "Snare"}, {}},
      {41, {"Low Floor Tom", "Acoustic Tom", "Tom"}, {}},
      {42, {"Closed Hi-Hat"}, {}},
      {43, {"High Floor Tom", "Acoustic Tom", "Tom"}, {}},
      {44, {"Pedal Hi-Hat"}, {"FM Pedal Hi-Hat"}},
      {45, {"Low Tom", "Acoustic Tom", "Tom"}, {}},
      {46, {"Open Hi-Hat"}, {"FM Open Hi-Hat", "FM Open Hi-Hat 2", "FM Open Hi-Hat 3"}},
      {47, {"Low-Mid Tom", "Acoustic Tom", "Tom"}, {}},
      {48, {"Hi-Mid Tom", "Acoustic Tom", "Tom"}, {}},
      {49, {"Crash Cymbal"}, {}},
      {50, {"High Tom", "Acoustic Tom", "Tom"}, {}},
      {51, {"Ride Cymbal"}, {}},
      {52, {"Chinese Cymbal"}, {}},
      {53, {"Ride Bell"}, {}},
      {54, {"Tambourine"}, {}},
      {55, {"Splash Cymbal", "Crash Cymbal"}, {}},
      {56, {"Cowbell"}, {}},
      {57, {"Crash Cymbal"}, {}},
      {58, {"Vibraslap"}, {}},
      {59, {"Ride Cymbal"}, {}},
      {60, {"High Bongo"}, {}},
      {61, {"Low Bongo"}, {}},
      {62, {"Mute High Conga"}, {}},
      {63, {"Open High Conga"}, {}},
      {64, {"Low Conga"}, {}},
      {65, {"High Timbale"}, {}},
      {66, {"Low Timbale"}, {}},
      {67, {"High Agogo", "Agogo"}, {}},
      {68, {"Low Agogo", "Agogo"}, {}},
      {69, {"Cabasa"}, {}},
      {70, {"Maracas"}, {}},
      {71, {"Short Whistle"}, {}},
      {72, {"Long Whistle"}, {}},
      {73, {"Short Guiro"}, {}},
      {74, {"Long Guiro"}, {}},
      {75, {"Claves"}, {}},
      {76, {"High Woodblock", "Wood Block"}, {}},
      {77, {"Low Woodblock", "Wood Block"}, {}},
      {78, {"Mute Cuica"}, {}},
      {79, {"Open Cuica"}, {}},
      {80, {"Mute Triangle", "Triangle"}, {}},
      {81, {"Open Triangle", "Triangle"}, {}},
  };
  // The loop below pairs both tables by position, so a different length has to stop the test
  // first.
  ASSERT_EQ(VX_PERCUSSION_MAP.size(), std::size(table));
  EXPECT_EQ(VX_PERCUSSION_TYPES, (std::array<int, 1>{VX_TYPE_DRUM_KIT}));
  for (std::size_t i = 0; i < std::size(table); ++i) {
    const VxPercussionCriteria& criteria = VX_PERCUSSION_MAP[i];
    // Stops at the first key out of step, because all rows after it would fail as well.
    ASSERT_EQ(criteria.mKey, table[i].mKey);
    // The lookup must return the entry of the table itself, which comparing the addresses proves.
    EXPECT_EQ(VxPercussionCriteriaFor(table[i].mKey), &criteria);
    std::vector<std::string> expected;
    for (std::string_view folder : table[i].mFolders) {
      // A folder becomes one path with a plus sign as its last part: key 53 expects
      // "Percussion\Unpitched\Ride Bell\+". The doubled backslashes in the source stand for single
      // ones.
      expected.push_back("Percussion\\Unpitched\\" + std::string(folder) + "\\+");
    }
    // A copy, because the table is const and key 46 still gets one more preset.
    std::vector<std::string_view> excluded = table[i].mExcluded;
    if (table[i].mKey == 46) {
      excluded.push_back(VX_PERCUSSION_KEY46_BAND_PRESET);
    }
    for (std::string_view preset : excluded) {
      // An exclusion starts with a minus sign and lies in the row's first folder. Key 44 expects
      // "-Percussion\Unpitched\Pedal Hi-Hat\FM Pedal Hi-Hat".
      expected.push_back("-Percussion\\Unpitched\\" + std::string(table[i].mFolders.front()) + "\\" +
                         std::string(preset));
    }
    const std::vector<std::string> actual(criteria.Paths().begin(), criteria.Paths().end());
    // Compared in order, so folders must come before exclusions in the shared table.
    EXPECT_EQ(actual, expected) << criteria.mKey;
  }
  // 34 and 82 are the keys just outside the map and have no criteria, so a caller must be ready
  // for null.
  EXPECT_EQ(VxPercussionCriteriaFor(34), nullptr);
  EXPECT_EQ(VxPercussionCriteriaFor(82), nullptr);
  // One folder, three exclusions from the row and the preset added in the loop make 5.
  EXPECT_EQ(VxPercussionCriteriaFor(46)->Paths().size(), 5u);
  EXPECT_EQ(VX_PERCUSSION_FALLBACK_PATH, "Percussion\\Unpitched\\*");
  // Only the ending is checked, with its leading space, so the start of the name may change
  // without touching this test.
  EXPECT_TRUE(VX_PERCUSSION_KEY46_BAND_PRESET.ends_with(" Open Hi-Hat"));
  EXPECT_TRUE(VX_CLASSICAL_EXTRA_BASS_DRUM_PATH.starts_with("Percussion\\Unpitched\\Electric Bass Drum\\"));
}

}  // namespace
