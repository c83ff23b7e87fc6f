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

Value ToValue(bool aValue) { return aValue; }
Value ToValue(int aValue) { return std::int64_t{aValue}; }
Value ToValue(long aValue) { return std::int64_t{aValue}; }
Value ToValue(double aValue) { return aValue; }
Value ToValue(std::string_view aValue) { return std::string(aValue); }
Value ToValue(const char* aValue) { return std::string(aValue); }

std::string Describe(const Value& aValue) {
  if (const auto* i = std::get_if<std::int64_t>(&aValue)) return "int " + std::to_string(*i);
  if (const auto* d = std::get_if<double>(&aValue)) return "real " + std::to_string(*d);
  if (const auto* s = std::get_if<std::string>(&aValue)) return "text \"" + *s + "\"";
  return std::get<bool>(aValue) ? "true" : "false";
}

struct Row {
  std::string_view mName;
  Value mActual;
  Value mExpected;
};

#define ROW(name, expected) Row{#name, ToValue(name), ToValue(expected)}

// Every named scalar with its value ("linux" is the platform word of this build).
const std::vector<Row>& ConstantRows() {
  static const std::vector<Row> rows{
    ROW(VX_STARTUP_IDLE, 0),
    ROW(VX_STARTUP_SPLASH, 1),
    ROW(VX_STARTUP_PREPARE, 2),
    ROW(VX_STARTUP_MAINWINDOW, 3),
    ROW(VX_STARTUP_RUNNING, 4),
    ROW(VX_LICENSE_STATUS_FREE, 0),
    ROW(VX_LICENSE_STATUS_NEW, 1),
    ROW(VX_MENU_HOME, 0),
    ROW(VX_MENU_INSTRUMENT, 1),
    ROW(VX_CONTEXT_EGRESS, 2),
    ROW(VX_MENU_SONGS, 3),
    ROW(VX_MENU_ORIGINAL, 4),
    ROW(VX_MENU_ALBUMS, 5),
    ROW(VX_MENU_VARIATION, 6),
    ROW(VX_MENU_LIBRARY, 7),
    ROW(VX_CLOCK_STOPPED, 0),
    ROW(VX_CLOCK_TICK_SPEED, 1),
    ROW(VX_CONTEXT_ENTERING, 2),
    ROW(VX_CLOCK_TICK_NORMAL, 3),
    ROW(VX_PROTECTION_DELAY_MS, 3),
    ROW(VX_PROTECTION_TOLERANCE_MS, 1000),
    ROW(VX_MAX_LIBRARIES, 16),
    ROW(VX_EVENT_COUNT_LIMIT, 30.0),
    ROW(VX_CONSTANT_MAXSERVERS, 100),
    ROW(VX_SERVERWEB_TOUT, 10),
    ROW(VX_RESOLUTION, 1000),
    ROW(VX_SYNTH_ACCURACY, 4000),
    ROW(VX_TIMEOUT_MIN, 21),
    ROW(VX_TIMEOUT_MAX, 108),
    ROW(VX_PHASE_GENERATORS_BASS, 60),
    ROW(VX_PHASE_GENERATORS_TREBLE, 210),
    ROW(VX_TILT_PHASE_SEUQNCE_TX, 5),
    ROW(VX_SSTATUS_NOT_AUTHORIZED, 94732166),
    ROW(VX_MIDI_INCOMPLETE, 1001),
    ROW(VX_MIDI_NOT_GENERATED, 1002),
    ROW(VX_CONTEXT_PAUSING, 0),
    ROW(VX_CONTEXT_REPEATING, 1),
    ROW(VX_CONTEXT_SUCESSING, 2),
    ROW(VX_CONTEXT_DOING, 3),
    ROW(VX_CONTEXT_COMPLETING, 4),
    ROW(VX_CONTEXT_BACKING, 5),
    ROW(VX_CONTEXT_SUCCEEDING, 6),
    ROW(VX_CONTEXT_WAIGING, 7),
    ROW(VX_CONSTANT_WAIT_TASK, 0),
    ROW(VX_TRACK_FLOAT, 1),
    ROW(VX_TRACK_WORD, 2),
    ROW(VX_CONSTANT_SYNTH_TASKS_GET, 3),
    ROW(VX_CONSTANT_SYNTH_SEQ_GET, 4),
    ROW(VX_CONSTANT_PROFILE, 5),
    ROW(VX_CONSTANT_GET_LICENSEDATA, 6),
    ROW(VX_BUILD_SEQUENCE_NOTES, 7),
    ROW(VX_BUILD_LIBRARY_CONNECT, 8),
    ROW(VX_BUILD_STOP_EVENT, 9),
    ROW(VX_BUILD_GET_SESSION_DATA, 10),
    ROW(VX_BUILD_ADD_NOTES_SEQ, 11),
    ROW(VX_SIZE_MISSING, 13),
    ROW(VX_TRACK_INTEGER, 14),
    ROW(VX_DONT_PRESS_PAUSE, 15),
    ROW(VX_USERDATA_FIX, 16),
    ROW(VX_EXIT_PROCESS, 17),
    ROW(VX_GET_BEEN_BIN, 18),
    ROW(VX_EVENT_ORDINARY, 19),
    ROW(VX_PROTECT_SERIAL_CODE, 20),
    ROW(VX_TASK_ONE_MORE, 21),
    ROW(VX_GO_BULL_FE, 22),
    ROW(VX_VERSION_INCOMPLETE, 23),
    ROW(VX_EVENT_UNIQUE, 24),
    ROW(VX_BARS_SEQUENCE, 26),
    ROW(VX_POP_ROCK_JAZZ, 27),
    ROW(VX_IGNORE_BOOL_F, 28),
    ROW(VX_COMPLETE_TASK_CONFIGURATION_GEN, 29),
    ROW(TU_BGTASK_GET_SONG_CHECKSUM, 30),
    ROW(VX_PROT_WATCHDOG, 0),
    ROW(VX_PROT_WATCHDOG_LICENSE_UPDT, 1),
    ROW(VX_PROTECTION_MODE_LIB, 1),
    ROW(VX_PROTECTION_MODE_APP, 2),
    ROW(VX_BUILDUP_SQUARE_MIN_VOL, 1),
    ROW(VX_BUILDUP_TRI_MID_JOIN, 2),
    ROW(VX_BUILDUP_TRIG_MAX_DEL, 3),
    ROW(VX_BUILDUP_PENTA_NOMAX, 4),
    ROW(VX_BUILDUP_HEXA_STREAM, 5),
    ROW(VX_VIEW_FLOW_NEXT, 7),
    ROW(VX_TRACK_HEIGHT_MEASURES, 30),
    ROW(VX_TRACK_WIDTH_PIXELS, 50),
    ROW(VX_LICENSE_LABEL_COLOR2, "#ddff55"),
    ROW(VX_CONTEXT_EXITING, "#ff0000"),
    ROW(VX_LICENSE_LABEL_COLOR3, 16),
    ROW(VX_FRAGMENT_NOTNEEDED, 0),
    ROW(VX_LICENSE_TRANSMIT, 1),
    ROW(VX_FRAGMENT_FROM_RIFF, 2),
    ROW(VX_FRAGMENT_FROM_MELODY, 3),
    ROW(VX_FRAGMENT_FROM_LIB, 4),
    ROW(VX_LICENSE_DUPLICATE, 5),
    ROW(VX_ARTIST_BLUES, 0),
    ROW(VX_FRAGMENT_FROMTUVORA, 1),
    ROW(VX_FRAGMENT_TRANSFORMED, 2),
    ROW(VX_ARTIST_DRUMMER, 3),
    ROW(VX_ARTIST_SINGER, 4),
    ROW(VX_SONG_ALLOWED_EXTENDED, 0),
    ROW(VX_SONG_ALLOWED_BASIC, 1),
    ROW(VX_SONG_ALLOWED_COMPLETE, 2),
    ROW(VX_STATUS_COMMUNITY_OK, 0),
    ROW(VX_ARTIST_BASSIST, 1),
    ROW(VX_ARTIST_AUDIENCE, 3),
    ROW(VX_FVARIATION_RANDOM, 10),
    ROW(VX_FVARIATION_HEURISTIC, 20),
    ROW(VX_FVARIATION_PERCEPTIVE, 30),
    ROW(VX_FVARIATION_OCTAVEDWN, 40),
    ROW(VX_FVARIATION_OCTAVEUP, 50),
    ROW(VX_FVARIATION_GAUSSIAN, 60),
    ROW(VX_SONGPART_DOUBLE, 0),
    ROW(VX_SONGPART_UNIQUE, 1),
    ROW(VX_SONGPART_SINGLE, 2),
    ROW(VX_CHANNEL_PARAM_CONTROL, 0),
    ROW(VX_CHANNEL_PARAM_VOL, 1),
    ROW(VX_CHANNEL_PARAM_EXPRESS, 2),
    ROW(VX_CHANNEL_PARAM_BANK, 3),
    ROW(VX_EFFECT_TYPE_TRACK, 4),
    ROW(VX_ORIGIN_DEFAULT, 0),
    ROW(VX_ORIGIN_SOUNDFONT, 1),
    ROW(VX_ORIGIN_CHANNEL, 2),
    ROW(VX_ORIGIN_SMTP, 3),
    ROW(VX_INSTR_SYNC_SYSTEM, 0),
    ROW(VX_INSTR_SYNC_MIDI, 1),
    ROW(VX_INSTR_SYNC_INTERNAL, 2),
    ROW(VX_SYNTH_PAUSED, 200),
    ROW(VX_SYNTH_SOLOTRACK, 201),
    ROW(VX_SYNTH_MUTETRACK, 202),
    ROW(VX_SYNTH_MULTITRACK, 203),
    ROW(VX_PLAY_STARTED, 204),
    ROW(VX_INJECTION_PAUSED, 300),
    ROW(VX_INJECTION_FINISHED, 301),
    ROW(VX_INJECTION_STREAMING, 302),
    ROW(VX_SYNC_PARTIAL, 303),
    ROW(VX_INJECTION_REFRESHED, 305),
    ROW(VX_STREAM_TAIL, 556),
    ROW(VX_CONST_LIBS_MAX, 44),
    ROW(VX_APPDATA_FOLDER_ID, 11),
    ROW(VX_TYPE_NONE, 0),
    ROW(VX_TYPE_STRAIGHT, 1),
    ROW(VX_TYPE_CONTINUOUS, 2),
    ROW(VX_TYPE_TRIPLEEFFECT, 3),
    ROW(VX_STATUS_ALLOK, 0),
    ROW(VX_SSTATUS_ALREADY_DONE, 4001),
    ROW(VX_VALIDATE_AUTHORIZED, 0),
    ROW(VX_SERVER_DELAYED, 1),
    ROW(VX_SERVER_NOT_RESPONDING, 2),
    ROW(VX_SERVER_POSTPONED, 4),
    ROW(VX_SERVER_ZERO_RESPONSE, 8),
    ROW(VX_SERVER_WITHIN_RANGE, 16),
    ROW(VX_OK_LIBRARY, 0),
    ROW(VX_MISSING_LIBRARY, 1),
    ROW(VX_ERROR_FILE, 2),
    ROW(VX_DEBUG_DETECT, 0),
    ROW(VX_STEPPER_DETECT, 1),
    ROW(VX_INJECTOR_DETECT, 2),
    ROW(VX_NOT_DONE_NOW, 0),
    ROW(VX_ARCOVIOLAS, 1),
    ROW(VX_COMPASS_WAIT, 2),
    ROW(VX_FEEDBACK_GTR, 3),
    ROW(VX_BANDOLEAR, 4),
    ROW(VX_USAGE_PERIMETER, 5),
    ROW(VX_THREE_STAGE, 6),
    ROW(VX_GET_THREE_ONE, 7),
    ROW(VX_FILE_FORMAT_PZX, 8),
    ROW(VX_AV_DETECT, 9),
    ROW(VX_PATIENCE_ABUSE, 0),
    ROW(VX_COMPLETE_DDR_MODE, 1),
    ROW(VX_SESSION_ABUSE, 2),
    ROW(VX_SIMULTANEOUS_SESSION, 3),
    ROW(VX_BIG_GUNS, 4),
    ROW(VX_GENERATE_LOGIN_MODE, 5),
    ROW(VX_FORCED_LOGOUT, 6),
    ROW(VX_MAKE_FORCED_LOGOUT, 7),
    ROW(VX_DETECT_FORCED_LOGOUT, 8),
    ROW(VX_FAKE_LOGOUT, 9),
    ROW(VX_DONT_ALLOW_BIG_LABELS, 10),
    ROW(VX_BIG_LABEL_EXAMPLE, 11),
    ROW(VX_USER_ABUSE, 12),
    ROW(VX_VIEWMODE_OLDEST, 0),
    ROW(VX_VIEWMODE_BLUE, 1),
    ROW(VX_VIEWMODE_NEWEST, 2),
    ROW(VX_VIEWMODE_BROWN, 3),
    ROW(VX_VIEWMODE_GREEN, 4),
    ROW(VX_VIEWMODE_TRANSPARENT, 5),
    ROW(VX_GO_VIRTUAL, 3600),
    ROW(VX_PINCH_TIME_GEN, 300),
    ROW(VX_DETERMINISTIC, 80),
    ROW(VX_DOZER_BEEN, 1),
    ROW(VX_ROUND_CHARS, 1),
    ROW(VX_COMPLETE_PHASE_GENERIC, 2),
    ROW(VX_GENERAL_DOWN, 3),
    ROW(VX_1KHZ_MEAN, 4),
    ROW(VX_FREQUENCY_DIV, 5),
    ROW(VX_MUSICTYPE_ALL, -1),
    ROW(VX_MUSICTYPE_RANDOM, 0),
    ROW(VX_MUSICTYPE_ANY, 78),
    ROW(VX_MUSICTYPE_WORSHIP, 1),
    ROW(VX_MUSICTYPE_ALTROCK, 2),
    ROW(VX_MUSICTYPE_AMB, 3),
    ROW(VX_MUSICTYPE_ARAB, 4),
    ROW(VX_MUSICTYPE_JAPAN, 5),
    ROW(VX_MUSICTYPE_REDBL, 6),
    ROW(VX_MUSICTYPE_CALPS, 7),
    ROW(VX_MUSICTYPE_BRKBT, 8),
    ROW(VX_MUSICTYPE_CHINA, 9),
    ROW(VX_MUSICTYPE_CELT, 10),
    ROW(VX_MUSICTYPE_DANCE, 11),
    ROW(VX_MUSICTYPE_DHALL, 12),
    ROW(VX_MUSICTYPE_CHUT, 13),
    ROW(VX_MUSICTYPE_CINEMA, 14),
    ROW(VX_MUSICTYPE_DPHOUSE, 15),
    ROW(VX_MUSICTYPE_CONTRY, 16),
    ROW(VX_MUSICTYPE_DEEP, 17),
    ROW(VX_MUSICTYPE_DISCBT, 18),
    ROW(VX_MUSICTYPE_DRUMBASS, 19),
    ROW(VX_MUSICTYPE_SERIES, 20),
    ROW(VX_MUSICTYPE_TV, 21),
    ROW(VX_MUSICTYPE_DUB, 22),
    ROW(VX_MUSICTYPE_ELECTRONIC, 23),
    ROW(VX_MUSICTYPE_HOUSE, 24),
    ROW(VX_MUSICTYPE_EDM, 25),
    ROW(VX_MUSICTYPE_IRISH, 26),
    ROW(VX_MUSICTYPE_FOLK, 27),
    ROW(VX_MUSICTYPE_EXPERIMENT, 28),
    ROW(VX_MUSICTYPE_FUSION, 29),
    ROW(VX_MUSICTYPE_BASS, 30),
    ROW(VX_MUSICTYPE_FUTUREP, 31),
    ROW(VX_MUSICTYPE_GAMING, 32),
    ROW(VX_MUSICTYPE_FUNKY, 33),
    ROW(VX_MUSICTYPE_HARDBEAT, 34),
    ROW(VX_MUSICTYPE_HARDMETAL, 35),
    ROW(VX_MUSICTYPE_HARDDANCE, 36),
    ROW(VX_MUSICTYPE_INDIA, 37),
    ROW(VX_MUSICTYPE_HHOP, 38),
    ROW(VX_MUSICTYPE_INDUSTRIAL, 39),
    ROW(VX_MUSICTYPE_LOFI, 40),
    ROW(VX_MUSICTYPE_OLDHOUSE, 41),
    ROW(VX_MUSICTYPE_TRIPHOUSE, 42),
    ROW(VX_MUSICTYPE_METAL, 43),
    ROW(VX_MUSICTYPE_GLITCH, 44),
    ROW(VX_MUSICTYPE_GARAGE, 45),
    ROW(VX_MUSICTYPE_FUTGAR, 46),
    ROW(VX_MUSICTYPE_NOISY, 47),
    ROW(VX_MUSICTYPE_MER, 48),
    ROW(VX_MUSICTYPE_MINIMALIST, 49),
    ROW(VX_MUSICTYPE_NUDE, 50),
    ROW(VX_MUSICTYPE_POPPY, 51),
    ROW(VX_MUSICTYPE_POP, 52),
    ROW(VX_MUSICTYPE_PROGTRANCE, 53),
    ROW(VX_MUSICTYPE_TRANCE, 54),
    ROW(VX_MUSICTYPE_PSY, 55),
    ROW(VX_MUSICTYPE_ORCHESTRA, 56),
    ROW(VX_MUSICTYPE_PUNK, 57),
    ROW(VX_MUSICTYPE_REGG, 58),
    ROW(VX_MUSICTYPE_RHYTHMBLUES, 59),
    ROW(VX_MUSICTYPE_SALSA, 60),
    ROW(VX_MUSICTYPE_ROCK, 61),
    ROW(VX_MUSICTYPE_OLDROCK, 62),
    ROW(VX_MUSICTYPE_SYNTHP, 63),
    ROW(VX_MUSICTYPE_SYNTHROCK, 64),
    ROW(VX_MUSICTYPE_WAVE, 65),
    ROW(VX_MUSICTYPE_TRAP, 66),
    ROW(VX_MUSICTYPE_WESTCOAST, 67),
    ROW(VX_MUSICTYPE_WORLD, 68),
    ROW(VX_MUSICTYPE_TECHNO, 69),
    ROW(VX_MUSICTYPE_SOMBER, 70),
    ROW(VX_MUSICTYPE_HAPPY, 71),
    ROW(VX_MUSICTYPE_EXQUISITE, 72),
    ROW(VX_MUSICTYPE_BONGO, 73),
    ROW(VX_MUSICTYPE_MOZAMBIQUE, 74),
    ROW(VX_MUSICTYPE_PIMBA, 75),
    ROW(VX_MUSICTYPE_PYLON, 76),
    ROW(VX_MUSICTYPE_BRAZIL, 77),
    ROW(VX_MUSICTYPE_RICHES, 78),
    ROW(VX_ARMOR_VERSION, "0.9.1"),
    ROW(VX_LICENSE_VERSION_BUILD, 2),
    ROW(VX_APP_STORE_ACCESS, "linux"),
    ROW(VX_CONSTANT_RELEASEMODE, false),
    ROW(VX_BUILD_STANDALONE, true),
    ROW(VX_BUILD_TRACE, false),
    ROW(VX_VISUAL_REPRESENTATION_A, 1),
    ROW(VX_ARTIST_DJ, 1),
    ROW(VX_GENERATE_GO_BIN, 1),
    ROW(VX_STATUS_COMMUNITY_WAITING, 1),
    ROW(VX_ARTIST_ROCK, 1000000000000000),
    ROW(VX_LICENSE_MATRIX_SCHEMA, 1),
    ROW(VX_CONSTANT_PLAYING, 1),
    ROW(VX_VERIFY_MODE_DEFAULT, 0),
    ROW(VX_VERIFY_MODE_ALGO1, 2),
    ROW(VX_AMPLIFY_CHANNEL, 1.0),
    ROW(VX_MIN_LIBRARY_INDEX, 100),
    ROW(VX_COMPLETE_TYPE_PRO, 300),
    ROW(VX_SOUND_PIPE, 2),
    ROW(VX_SOUND_KEYSPIANO, 3),
    ROW(VX_SOUND_HIHAT, 9),
    ROW(VX_LOGIN_ABUSE, 2),
    ROW(VX_PROBABILISTIC, 7),
    ROW(VX_PARTIAL_DDR_MODE, 3),
    // Codes that the event, player and task modules name.
    ROW(VX_ARRANGE_NONE, 0),
    ROW(VX_ARRANGE_COPY, 1),
    ROW(VX_ARRANGE_FILL, 2),
    ROW(VX_CONSTANT_MIDI_DEFAULT, 0),
    ROW(VX_CONSTANT_MIDI_CHCHANGE, 1),
    ROW(VX_CONSTANT_FINISHED, 0),
    ROW(VX_CONSTANT_STOPPLAY, 2),
    ROW(VX_INJECTION_WAITING, 304),
    ROW(VX_DELETE_REPORT_12, 25),
  };
  return rows;
}

// Texts tied to code values.
const std::vector<Row>& TextRows() {
  static const std::vector<Row> rows{
    ROW(std::get<1>(VX_FRAGMENT_FROM_RANDOM[0]), "As Original"),
    ROW(std::get<1>(VX_FRAGMENT_FROM_RANDOM[1]), "Octave Change"),
    ROW(std::get<1>(VX_FRAGMENT_FROM_RANDOM[2]), "Random Offset"),
    ROW(std::get<1>(VX_FRAGMENT_FROM_RANDOM[3]), "Double Voice"),
    ROW(std::get<1>(VX_FRAGMENT_FROM_RANDOM[4]), "Triple Voice"),
    ROW(std::get<1>(VX_FRAGMENT_FROM_RANDOM[5]), "Velocity Ramp"),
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
    ROW(VxSongListTitle(VX_ARCOVIOLAS, 1), "Suggested Discoveries"),
    ROW(VxSongListTitle(VX_COMPASS_WAIT, 3), "Most-Liked Remixes"),
    ROW(VxSongListTitle(VX_COMPASS_WAIT, 6), "Selected Song's Remixes"),
    ROW(VxSongListTitle(VX_ARCOVIOLAS, 6), ""),
    ROW(VxSongListTitle(VX_ARCOVIOLAS, 4), ""),
    ROW(VxSongListTitle(VX_FEEDBACK_GTR, 7), "Global Chart"),
    ROW(VxSongListTitle(VX_FEEDBACK_GTR, 10), "Your Chart"),
    ROW(VxSongListTitle(VX_FEEDBACK_GTR, 11), ""),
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

TEST(VxConstants, NamedValuesMatch) {
  for (const auto* table : {&ConstantRows(), &TextRows()}) {
    for (const Row& row : *table) {
      EXPECT_EQ(Describe(row.mActual), Describe(row.mExpected)) << row.mName;
    }
  }
}

TEST(VxConstants, AliasesShareOneValue) {
  EXPECT_EQ(VX_MUSICTYPE_ANY, VX_MUSICTYPE_RICHES);
  EXPECT_EQ(VX_LOGIN_ABUSE, VX_SESSION_ABUSE);
  EXPECT_EQ(VX_PROBABILISTIC, VX_MAKE_FORCED_LOGOUT);
  EXPECT_EQ(VX_PARTIAL_DDR_MODE, VX_VIEWMODE_BROWN);
  EXPECT_EQ(VX_SYNTH_ACCURACY, 4 * VX_RESOLUTION);
}

static_assert(std::is_same_v<decltype(VX_ARTIST_ROCK), const std::int64_t>, "artist numbers need 64 bits");

TEST(VxConstants, SmallTables) {
  // Listed songs of a catalogue album: positions 1..20 give 1 to 7 songs with 3,3,4,5,3,1,1 chances.
  std::vector<int> counts(8, 0);
  for (std::size_t p = 1; p < VX_ALBUM_GENRE_DEF.size(); ++p) {
    ++counts[static_cast<std::size_t>(VX_ALBUM_GENRE_DEF[p])];
  }
  EXPECT_EQ(counts, (std::vector<int>{0, 3, 3, 4, 5, 3, 1, 1}));
  EXPECT_EQ(VX_ALBUM_GENRE_DEF.size(), 21u);

  EXPECT_EQ(VX_AVATAR_COLORS[0], (std::array<double, 3>{0.98, 0.6, 0.31}));
  EXPECT_EQ(VX_AVATAR_COLORS[5], (std::array<double, 3>{0.67, 0.51, 1.0}));
  EXPECT_EQ(VX_AVATAR_COLORS[15], (std::array<double, 3>{0.88, 0.93, 0.88}));

  // Variation parameters: defaults and editor checks per key.
  std::vector<std::string> keys;
  for (const VxVariationParam& param : VX_VARIATION_PARAMS) {
    keys.push_back(std::string(param.mKey) + "=" + std::to_string(param.mKind) + "/" +
                   (param.mDrawnDefault ? "drawn" : std::to_string(param.mDefault)) + "/" +
                   std::to_string(param.mFlags));
  }
  EXPECT_EQ(keys, (std::vector<std::string>{"Octaves=1/1/10", "MaxDelta=2/6/12", "Seed=2/drawn/4", "Offset=3/5/10",
                                            "Offset1=4/5/10", "Offset2=4/5/10", "StartVel=5/20/18",
                                            "EndVel=5/127/18"}));
}

// ---- Library catalogue and pack plan ----

std::string_view Extension(std::string_view aFile) {
  return aFile.substr(aFile.rfind('.'));
}

TEST(VxConstants, CatalogueListsEveryLibraryFileOnce) {
  ASSERT_EQ(VX_SHOP_OPTIONS.size(), 371u);
  const VxCatalogueRecord& first = VX_SHOP_OPTIONS.front();
  EXPECT_EQ(first.mFile, "font01_1.lib");
  EXPECT_EQ(first.mId, "VXMF");
  EXPECT_EQ(first.mDesc, "Font Library 1");
  const VxCatalogueRecord& last = VX_SHOP_OPTIONS.back();
  EXPECT_EQ(last.mFile, "inst043_1.til");
  EXPECT_EQ(last.mId, "VXIL");
  EXPECT_EQ(last.mDesc, "Instrument Library 43 Data");

  std::set<std::string_view> files;
  for (std::size_t i = 0; i < VX_SHOP_OPTIONS.size(); ++i) {
    const VxCatalogueRecord& record = VX_SHOP_OPTIONS[i];
    EXPECT_TRUE(files.insert(record.mFile).second) << record.mFile;
    EXPECT_NE(Extension(record.mFile), ".tfl") << record.mFile;
    EXPECT_EQ(record.mVersion, 1) << record.mFile;
    EXPECT_EQ(record.mId.size(), 4u) << record.mFile;
    // The version is the number between "_" and the extension.
    const std::size_t underscore = record.mFile.rfind('_');
    EXPECT_EQ(record.mFile.substr(underscore + 1, record.mFile.rfind('.') - underscore - 1), "1") << record.mFile;
    if (Extension(record.mFile) == ".tid") {
      ASSERT_LT(i + 1, VX_SHOP_OPTIONS.size());
      const VxCatalogueRecord& data = VX_SHOP_OPTIONS[i + 1];
      EXPECT_EQ(data.mFile.substr(0, 8), record.mFile.substr(0, 8));
      EXPECT_EQ(Extension(data.mFile), ".til");
      EXPECT_EQ(record.mId, "VXID");
      EXPECT_EQ(data.mId, "VXIL");
    }
  }

  auto find = [](std::string_view aFile) -> const VxCatalogueRecord* {
    for (const VxCatalogueRecord& record : VX_SHOP_OPTIONS) {
      if (record.mFile == aFile) return &record;
    }
    return nullptr;
  };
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
    ASSERT_NE(record, nullptr) << sample.mFile;
    EXPECT_EQ(record->mId, sample.mId) << sample.mFile;
    EXPECT_EQ(record->mDesc, sample.mDesc) << sample.mFile;
  }
}

TEST(VxConstants, PackPlanNamesTheCataloguedPacks) {
  EXPECT_EQ(VxFindPackPlan(0), nullptr);
  EXPECT_EQ(VxFindPackPlan(2), nullptr);
  const VxPackPlan* plan = VxFindPackPlan(VX_LICENSE_MATRIX_SCHEMA);
  ASSERT_NE(plan, nullptr);
  ASSERT_EQ(VX_SONG_GEN_PLAN.size(), 1u);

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
  ASSERT_EQ(plan->mCategories.size(), std::size(expected));

  std::set<std::string> planFiles;
  std::size_t packs = 0;
  for (std::size_t c = 0; c < plan->mCategories.size(); ++c) {
    const VxPackCategory& category = plan->mCategories[c];
    SCOPED_TRACE(std::string(category.mKey));
    EXPECT_EQ(category.mKey, expected[c].mKey);
    ASSERT_EQ(category.mPacks.size(), expected[c].mPacks);
    EXPECT_EQ(VxPlanPacks(category.mKey).data(), category.mPacks.data());
    for (std::size_t p = 0; p < category.mPacks.size(); ++p) {
      const VxPackEntry& entry = category.mPacks[p];
      EXPECT_EQ(entry.mPack, static_cast<int>(p + 1));
      ASSERT_EQ(entry.Versions().size(), expected[c].mVersions);
      for (int version : entry.Versions()) {
        EXPECT_EQ(version, 1);
      }
      for (std::size_t f = 0; f < entry.mVersionCount; ++f) {
        planFiles.insert(VxPackFileName(category.mKey, entry, f));
      }
      EXPECT_EQ(VxPackFileName(category.mKey, entry, entry.mVersionCount), "");
    }
    EXPECT_EQ(VxPackFileName(category.mKey, category.mPacks.front()), expected[c].mFirst);
    EXPECT_EQ(VxPackFileName(category.mKey, category.mPacks.back()), expected[c].mLast);
    packs += category.mPacks.size();
  }
  EXPECT_EQ(packs, 328u);
  EXPECT_EQ(VxPlanPacks("fragment").size(), 0u);

  const std::span<const VxPackEntry> fragments = VxPlanPacks("fragments");
  EXPECT_EQ(VxPackFileName("fragments", fragments.back(), 1), "frag269_1.tfl");
  EXPECT_EQ(VxPackFileName("fragments", fragments.front(), 1), "frag001_1.tfl");
  EXPECT_EQ(VxPackFileName("instruments", VxPlanPacks("instruments").back(), 1), "inst043_1.til");

  // Every planned file but the phrase packs' ".tfl" files is in the catalogue, and nothing more.
  std::set<std::string> catalogueFiles;
  for (const VxCatalogueRecord& record : VX_SHOP_OPTIONS) {
    catalogueFiles.insert(std::string(record.mFile));
  }
  std::set<std::string> plannedWithoutTfl;
  for (const std::string& file : planFiles) {
    if (Extension(file) != ".tfl") plannedWithoutTfl.insert(file);
  }
  EXPECT_EQ(plannedWithoutTfl, catalogueFiles);
  EXPECT_EQ(planFiles.size() - plannedWithoutTfl.size(), 269u);
}

// ---- Genres ----

TEST(VxConstants, GenreTablesRoundTrip) {
  ASSERT_EQ(VX_MUSICTYPE_GENERIC.size(), 79u);
  ASSERT_EQ(VX_MUSICTYPE_CRAZY.size(), 79u);
  std::set<std::string_view> names;
  std::set<std::string_view> codes;
  int styled = 0;
  for (int id = 0; id <= VX_MUSICTYPE_ANY; ++id) {
    EXPECT_EQ(VX_MUSICTYPE_GENERIC[static_cast<std::size_t>(id)].first, id);
    EXPECT_EQ(VX_MUSICTYPE_CRAZY[static_cast<std::size_t>(id)].first, id);
    EXPECT_TRUE(VxIsGenre(id));
    EXPECT_EQ(VxGenreIdFromName(VxGenreName(id)), id);
    EXPECT_EQ(VxGenreIdFromCode(VxGenreCode(id)), id);
    EXPECT_TRUE(names.insert(VxGenreName(id)).second) << id;
    EXPECT_TRUE(codes.insert(VxGenreCode(id)).second) << id;
    styled += VxGenreHasStyle(id) ? 1 : 0;
  }
  EXPECT_EQ(styled, 71);
  for (int id : {0, 71, 72, 73, 74, 75, 76, 77}) {
    EXPECT_FALSE(VxGenreHasStyle(id)) << id;
  }
  EXPECT_TRUE(VxGenreHasStyle(VX_MUSICTYPE_SOMBER));
  EXPECT_TRUE(VxGenreHasStyle(VX_MUSICTYPE_RICHES));

  for (int id : {VX_MUSICTYPE_ALL, 79, 256}) {
    EXPECT_FALSE(VxIsGenre(id));
    EXPECT_EQ(VxGenreName(id), "");
    EXPECT_EQ(VxGenreCode(id), "");
  }
  EXPECT_EQ(VxGenreName(VX_MUSICTYPE_RANDOM), "None");
  EXPECT_EQ(VxGenreName(VX_MUSICTYPE_WORSHIP), "Alternative Rock");
  EXPECT_EQ(VxGenreName(VX_MUSICTYPE_TECHNO), "Worship");
  EXPECT_EQ(VxGenreName(VX_MUSICTYPE_RICHES), "Ragtime");
  EXPECT_EQ(VxGenreName(VX_MUSICTYPE_DRUMBASS), "Drum & Bass");
  EXPECT_EQ(VxGenreCode(VX_MUSICTYPE_DRUMBASS), "DRUM_BASS");
  EXPECT_EQ(VxGenreCode(VX_MUSICTYPE_LOFI + 3), "LO_FI");

  const struct {
    std::string_view mCode;
    int mId;
  } lookups[] = {{"HARD_METAL", 34}, {"HEAVY_METAL", -1}, {"hard_metal", -1}, {"NONE", 0}, {"", -1},
                 {"RAGTIME", 78}, {"ALL", -1}};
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
    {1, 7.8, 40, 78},
    {2, 3.71, 19, 37},
    {3, 0.25, 2, 2},
    {4, 0.08, 0, 0},
    {5, 6.85, 35, 68},
    {6, 1.4, 8, 14},
    {7, 1.49, 8, 14},
    {8, 1.43, 8, 14},
    {9, 1.33, 7, 13},
    {10, 0.69, 4, 6},
    {11, 1.26, 7, 12},
    {12, 0.0, 0, 0},
    {13, 4.05, 21, 40},
    {14, 8.68, 44, 86},
    {15, 13.27, 67, 132},
    {16, 1.9, 10, 19},
    {17, 1.38, 7, 13},
    {18, 12.1, 61, 121},
    {19, 1.58, 8, 15},
    {20, 1.78, 9, 17},
    {21, 1.39, 7, 13},
    {22, 8.38, 42, 83},
    {23, 1.74, 9, 17},
    {24, 7.13, 36, 71},
    {25, 6.53, 33, 65},
    {26, 7.73, 39, 77},
    {27, 4.93, 25, 49},
    {28, 1.3, 7, 13},
    {29, 12.55, 63, 125},
    {30, 1.27, 7, 12},
    {31, 0.02, 0, 0},
    {32, 1.71, 9, 17},
    {33, 1.65, 9, 16},
    {34, 14.41, 73, 144},
    {35, 9.47, 48, 94},
    {36, 9.39, 47, 93},
    {37, 0.03, 0, 0},
    {38, 2.98, 15, 29},
    {39, 11.94, 60, 119},
    {40, 0.01, 0, 0},
    {41, 1.34, 7, 13},
    {42, 4.56, 23, 45},
    {43, 1.16, 6, 11},
    {44, 0.23, 2, 2},
    {45, 4.58, 23, 45},
    {46, 0.21, 2, 2},
    {47, 0.42, 3, 4},
    {48, 0.35, 2, 3},
    {49, 5.11, 26, 51},
    {50, 29.88, 150, 298},
    {51, 2.78, 14, 27},
    {52, 2.04, 11, 20},
    {53, 1.09, 6, 10},
    {54, 8.92, 45, 89},
    {55, 2.61, 14, 26},
    {56, 1.58, 8, 15},
    {57, 11.79, 59, 117},
    {58, 32.19, 161, 321},
    {59, 1.31, 7, 13},
    {60, 0.02, 0, 0},
    {61, 8.49, 43, 84},
    {62, 5.34, 27, 53},
    {63, 0.9, 5, 9},
    {64, 1.38, 7, 13},
    {65, 3.86, 20, 38},
    {66, 4.64, 24, 46},
    {67, 2.19, 11, 21},
    {68, 3.21, 17, 32},
    {69, 1.21, 7, 12},
    {70, 13.76, 69, 137},
    {71, 0.09, 0, 0},
    {72, 0.19, 0, 1},
    {73, 0.02, 0, 0},
    {74, 0.01, 0, 0},
    {75, 0.0, 0, 0},
    {76, 0.0, 0, 0},
    {77, 0.01, 0, 0},
    {78, 0.0, 0, 0},
  };
  ASSERT_EQ(std::size(table), VX_MUSICTYPE_USAGE.size());
  double sum = 0.0;
  for (std::size_t i = 0; i < std::size(table); ++i) {
    EXPECT_EQ(VX_MUSICTYPE_USAGE[i].first, table[i].mId);
    EXPECT_EQ(VxGenreWeight(table[i].mId), table[i].mWeight) << table[i].mId;
    EXPECT_EQ(VxGenreMapEntries(table[i].mId), table[i].mEntries) << table[i].mId;
    EXPECT_EQ(VxGenreCatalogueLimit(table[i].mId), table[i].mLimit) << table[i].mId;
    sum += VX_MUSICTYPE_USAGE[i].second;
  }
  EXPECT_NEAR(sum, 333.06, 1e-9);
  EXPECT_EQ(VxGenreWeight(0), 0.0);
  EXPECT_EQ(VxGenreMapEntries(0), 0);

  std::vector<int> without;
  const std::vector<int> map = VxBuildGenreMap(&without);
  EXPECT_EQ(map.size(), 1693u);
  EXPECT_EQ(std::count(map.begin(), map.begin() + 40, 1), 40);
  EXPECT_EQ(map[40], 2);
  EXPECT_EQ(std::count(map.begin(), map.end(), VX_MUSICTYPE_REGG), 161);  // "Rock"
  EXPECT_EQ(std::count(map.begin(), map.end(), VX_MUSICTYPE_EXQUISITE), 0);  // "Mambo"
  EXPECT_TRUE(std::is_sorted(map.begin(), map.end()));
  std::vector<std::string_view> warned;
  for (int id : without) {
    warned.push_back(VxGenreName(id));
  }
  EXPECT_EQ(warned, (std::vector<std::string_view>{"Asian", "Chutney", "Glitch Hop", "Indian", "Jewish", "Soca",
                                                   "Cha Cha", "Mambo", "Songo", "Mozambique", "Timba", "Pilon",
                                                   "Bembe", "Ragtime"}));
  EXPECT_EQ(VxBuildGenreMap(), map);
}

TEST(VxConstants, GenreChooserOrder) {
  const std::vector<int> ids = VxGenresByName();
  ASSERT_EQ(ids.size(), 78u);
  EXPECT_EQ(VxGenreName(ids.front()), "Alternative Rock");
  EXPECT_EQ(VxGenreName(ids.back()), "Worship");
  auto position = [&](std::string_view aName) {
    return std::find(ids.begin(), ids.end(), VxGenreIdFromName(aName)) - ids.begin();
  };
  EXPECT_LT(position("EDM"), position("Electro House"));
  EXPECT_LT(position("Reggaeton"), position("RnB"));
  EXPECT_EQ(std::find(ids.begin(), ids.end(), 0), ids.end());
  for (std::size_t i = 1; i < ids.size(); ++i) {
    EXPECT_LT(VxGenreName(ids[i - 1]), VxGenreName(ids[i]));
  }
}

// ---- Sound kinds, part types, percussion map ----

TEST(VxConstants, SoundKindAndPartTypeNames) {
  const std::vector<std::string_view> kinds{
    "None", "808", "Arpeggio", "Bass", "Bell", "Brass", "Chime", "Chord",
    "Clap", "Drums", "Flute", "Guitar", "HammonOrgan", "HiHat", "Kick", "Lead",
    "Melody", "Pad", "Piano", "Pluck", "Rhythm", "Sitar", "Snare", "Strings",
    "Synth", "Whistle", "Bongo", "Cymbal", "Triangle", "Timbale", "Tambourine", "Surdo",
    "Repinique", "Pandeiro", "Shaker", "Conga", "Clave", "Cajon", "Agogo", "Cowbell",
    "Guiro", "Shekere", "Maracas", "Tom",
  };
  ASSERT_EQ(VX_SOUND_GENRE.size(), kinds.size());
  for (std::size_t id = 0; id < kinds.size(); ++id) {
    EXPECT_EQ(VX_SOUND_GENRE[id].first, static_cast<int>(id));
    EXPECT_EQ(VX_SOUND_GENRE[id].second, kinds[id]) << id;
    EXPECT_EQ(VxSoundKindName(static_cast<int>(id)), kinds[id]);
  }
  EXPECT_EQ(VxSoundKindName(44), "");
  EXPECT_EQ(VxSoundKindName(-1), "");
  EXPECT_EQ(VxSoundKindName(VX_SOUND_PIPE), "Arpeggio");
  EXPECT_EQ(VxSoundKindName(VX_SOUND_KEYSPIANO), "Bass");
  EXPECT_EQ(VxSoundKindName(VX_SOUND_HIHAT), "Drums");

  const std::vector<std::string_view> parts{"None", "Bridge", "Chorus", "Drop", "Intro", "Verse"};
  ASSERT_EQ(VX_SSTRUCTURE_LAST2.size(), parts.size());
  for (std::size_t id = 0; id < parts.size(); ++id) {
    EXPECT_EQ(VX_SSTRUCTURE_LAST2[id].first, static_cast<int>(id));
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
  ASSERT_EQ(VX_HARMONY_INSTRUMENTS.size(), std::size(table));
  EXPECT_EQ(VX_HARMONY_INSTRUMENT_TYPES, (std::array<int, 1>{VX_TYPE_CONTINUOUS}));
  for (std::size_t i = 0; i < std::size(table); ++i) {
    const VxPercussionCriteria& criteria = VX_HARMONY_INSTRUMENTS[i];
    ASSERT_EQ(criteria.mKey, table[i].mKey);
    EXPECT_EQ(VxPercussionCriteriaFor(table[i].mKey), &criteria);
    std::vector<std::string> expected;
    for (std::string_view folder : table[i].mFolders) {
      expected.push_back("Percussion\\Unpitched\\" + std::string(folder) + "\\+");
    }
    std::vector<std::string_view> excluded = table[i].mExcluded;
    if (table[i].mKey == 46) {
      excluded.push_back(VX_PERCUSSION_KEY46_BAND_PRESET);
    }
    for (std::string_view preset : excluded) {
      expected.push_back("-Percussion\\Unpitched\\" + std::string(table[i].mFolders.front()) + "\\" +
                         std::string(preset));
    }
    const std::vector<std::string> actual(criteria.Paths().begin(), criteria.Paths().end());
    EXPECT_EQ(actual, expected) << criteria.mKey;
  }
  EXPECT_EQ(VxPercussionCriteriaFor(34), nullptr);
  EXPECT_EQ(VxPercussionCriteriaFor(82), nullptr);
  EXPECT_EQ(VxPercussionCriteriaFor(46)->Paths().size(), 5u);
  EXPECT_EQ(VX_PERCUSSION_FALLBACK_PATH, "Percussion\\Unpitched\\*");
  EXPECT_TRUE(VX_PERCUSSION_KEY46_BAND_PRESET.ends_with(" Open Hi-Hat"));
  EXPECT_TRUE(VX_CLASSICAL_EXTRA_BASS_DRUM_PATH.starts_with("Percussion\\Unpitched\\Electric Bass Drum\\"));
}

}  // namespace
