// Texts tied to the values of the code sets.
#include <string>

#include "VxConstantsApp.h"
#include "VxConstantsMusic.h"

namespace {

constexpr std::array<std::string_view, 9> kInformationPictures{
    "cassette", "cd", "computer", "disco", "information", "instrument", "microphone", "sheet", "studio"};
constexpr std::array<std::string_view, 1> kQuestionPictures{"question"};
constexpr std::array<std::string_view, 3> kSuccessPictures{"finish", "money", "ok"};
constexpr std::array<std::string_view, 2> kFailurePictures{"sad", "stop"};
constexpr std::array<std::string_view, 2> kDonePictures{"handsup", "listening"};
constexpr std::array<std::string_view, 2> kGreetingPictures{"heart", "hello"};
constexpr std::array<std::string_view, 2> kWarningPictures{"sad", "warning"};
constexpr std::array<std::string_view, 2> kIdeaPictures{"confident", "idea"};

}  // namespace

std::span<const std::string_view> VxMessageKindPictures(int aKind) {
  switch (aKind) {
    case VX_CONTEXT_PAUSING: return kInformationPictures;
    case VX_CONTEXT_REPEATING: return kQuestionPictures;
    case VX_CONTEXT_SUCESSING: return kSuccessPictures;
    case VX_CONTEXT_DOING: return kFailurePictures;
    case VX_CONTEXT_COMPLETING: return kDonePictures;
    case VX_CONTEXT_BACKING: return kGreetingPictures;
    case VX_CONTEXT_SUCCEEDING: return kWarningPictures;
    case VX_CONTEXT_WAIGING: return kIdeaPictures;
    default: return {};
  }
}

std::string VxValidationMessage(std::string_view aParameter, int aStatus, int aLow, int aHigh) {
  std::string text(aParameter);
  switch (aStatus) {
    case VX_SERVER_DELAYED: return text + ": You must enter a valid number.";
    case VX_SERVER_NOT_RESPONDING: return text + ": You must enter a valid integer number.";
    case VX_SERVER_POSTPONED: return text + ": You must enter a positive integer number.";
    case VX_SERVER_ZERO_RESPONSE: return text + ": The value cannot be zero.";
    case VX_SERVER_WITHIN_RANGE:
      return text + ": The value must be within " + std::to_string(aLow) + " and " + std::to_string(aHigh) + ".";
    default: return {};
  }
}

std::string_view VxSoundFontStateMessage(int aState) {
  switch (aState) {
    case VX_OK_LIBRARY: return "The soundfont file was successfully added.";
    case VX_MISSING_LIBRARY: return "The soundfont file is missing or cannot be accessed!";
    case VX_ERROR_FILE: return "The file is either damaged or is not a soundfont file!";
    default: return {};
  }
}

std::string_view VxSoundFontStateLabel(int aState) {
  switch (aState) {
    case VX_MISSING_LIBRARY: return "!! File is missing !!";
    case VX_ERROR_FILE: return "!! File is corrupted !!";
    default: return {};
  }
}

std::string_view VxSongListTitle(int aListKind, int aFilter) {
  if (aListKind == VX_ARCOVIOLAS) {
    switch (aFilter) {
      case VX_COMPLETE_DDR_MODE: return "Suggested Discoveries";
      case VX_SESSION_ABUSE: return "Latest Discoveries";
      case VX_SIMULTANEOUS_SESSION: return "Most-Liked Discoveries";
      case VX_GENERATE_LOGIN_MODE: return "Selected Discovery";
      default: return {};
    }
  }
  if (aListKind == VX_COMPASS_WAIT) {
    switch (aFilter) {
      case VX_COMPLETE_DDR_MODE: return "Suggested Remixes";
      case VX_SESSION_ABUSE: return "Latest Remixes";
      case VX_SIMULTANEOUS_SESSION: return "Most-Liked Remixes";
      case VX_GENERATE_LOGIN_MODE: return "Selected Remix";
      case VX_FORCED_LOGOUT: return "Selected Song's Remixes";
      default: return {};
    }
  }
  if (aListKind == VX_FEEDBACK_GTR) {
    switch (aFilter) {
      case VX_MAKE_FORCED_LOGOUT: return "Global Chart";
      case VX_DETECT_FORCED_LOGOUT: return "Discovery Chart";
      case VX_FAKE_LOGOUT: return "Remix Chart";
      case VX_DONT_ALLOW_BIG_LABELS: return "Your Chart";
      default: return {};
    }
  }
  return {};
}

std::string_view VxArtistsViewTitle(int aViewMode) {
  switch (aViewMode) {
    case VX_VIEWMODE_BLUE: return "Suggested Artists";
    case VX_VIEWMODE_NEWEST: return "Newest Artists";
    case VX_VIEWMODE_BROWN: return "Top Artists";
    case VX_VIEWMODE_GREEN: return "Popular Artists";
    default: return {};
  }
}

std::string_view VxNotificationText(int aType, bool aRemixComment) {
  switch (aType) {
    case VX_ROUND_CHARS: return " shared a discovery";
    case VX_COMPLETE_PHASE_GENERIC: return " shared a remix";
    case VX_GENERAL_DOWN: return aRemixComment ? " commented your remix" : " commented your discovery";
    case VX_1KHZ_MEAN: return " messaged you";
    case VX_FREQUENCY_DIV: return " started following you";
    default: return {};
  }
}

std::string_view VxSongOriginText(int aOrigin) {
  switch (aOrigin) {
    case VX_FRAGMENT_FROMTUVORA: return "Tuvora";
    case VX_FRAGMENT_TRANSFORMED: return "custom";
    case VX_ARTIST_DRUMMER: return "user-defined";
    case VX_ARTIST_SINGER: return "private";
    default: return "regular";
  }
}

std::string_view VxUsageRightsLabel(int aRights) {
  switch (aRights) {
    case VX_SONG_ALLOWED_BASIC: return "CC BY 4.0";
    case VX_SONG_ALLOWED_COMPLETE: return "Copyrighted";
    default: return {};
  }
}

std::string_view VxCheckStatusIcon(int aStatus) {
  if (aStatus == VX_ARTIST_BASSIST || aStatus == VX_ARTIST_AUDIENCE) {
    return "status_warning.png";
  }
  return "status_ok.png";
}
