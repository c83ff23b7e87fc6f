// Texts tied to the values of the code sets.
#include <string>

#include "VxConstantsApp.h"
#include "VxConstantsMusic.h"

namespace {

// The span handed out by VxMessageKindPictures points straight into these arrays. They have static
// storage, so the span stays valid for the whole run. The size in each type must match the names
// listed: a larger size would compile and leave empty names at the end, a smaller one would not
// compile.
constexpr std::array<std::string_view, 9> kInformationPictures{
    "cassette", "cd", "computer", "disco", "information", "instrument", "microphone", "sheet", "studio"};
constexpr std::array<std::string_view, 1> kQuestionPictures{"question"};
constexpr std::array<std::string_view, 3> kSuccessPictures{"finish", "money", "ok"};
constexpr std::array<std::string_view, 2> kFailurePictures{"sad", "stop"};
constexpr std::array<std::string_view, 2> kDonePictures{"handsup", "listening"};
constexpr std::array<std::string_view, 2> kGreetingPictures{"heart", "hello"};
// The picture "sad" also stands in the failure list, so a picture name alone does not tell the
// message kind.
constexpr std::array<std::string_view, 2> kWarningPictures{"sad", "warning"};
constexpr std::array<std::string_view, 2> kIdeaPictures{"confident", "idea"};

}  // namespace

// Picks the picture names that go with a message kind. The caller gets a view, not a copy, and the
// lists differ in length, from one name to nine, so an index must be taken from the size of the
// returned span.
std::span<const std::string_view> VxMessageKindPictures(int aKind) {
  switch (aKind) {
    case VX_MESSAGE_INFORMATION:
      return kInformationPictures;
    case VX_MESSAGE_QUESTION:
      return kQuestionPictures;
    case VX_MESSAGE_SUCCESS:
      return kSuccessPictures;
    case VX_MESSAGE_FAILURE:
      return kFailurePictures;
    case VX_MESSAGE_DONE:
      return kDonePictures;
    case VX_MESSAGE_GREETING:
      return kGreetingPictures;
    case VX_MESSAGE_WARNING:
      return kWarningPictures;
    case VX_MESSAGE_IDEA:
      return kIdeaPictures;
    default:
      // An unknown kind gives an empty span; a caller that picks one of the pictures must test for
      // that first.
      return {};
  }
}

// Builds the sentence shown for a failed input check, led by the parameter's name. aLow and aHigh
// enter the text for VX_VALIDATE_RANGE alone and are ignored for the other statuses.
std::string VxValidationMessage(std::string_view aParameter, int aStatus, int aLow, int aHigh) {
  std::string text(aParameter);
  switch (aStatus) {
    case VX_VALIDATE_NUMBER:
      return text + ": You must enter a valid number.";
    case VX_VALIDATE_INTEGER:
      return text + ": You must enter a valid integer number.";
    case VX_VALIDATE_DIGITS:
      return text + ": You must enter a positive integer number.";
    case VX_VALIDATE_NOT_ZERO:
      return text + ": The value cannot be zero.";
    case VX_VALIDATE_RANGE:
      // With the parameter "Tempo" and the limits 20 and 300 this gives "Tempo: The value must be
      // within 20 and 300."
      return text + ": The value must be within " + std::to_string(aLow) + " and " + std::to_string(aHigh) + ".";
    default:
      // A status without a sentence gives an empty string, without even the parameter's name.
      return {};
  }
}

// The full sentence for the outcome of adding a soundfont, success included. The views returned
// here and below refer to string literals, so they never dangle.
std::string_view VxSoundFontStateMessage(int aState) {
  switch (aState) {
    case VX_SOUNDFONT_OK:
      return "The soundfont file was successfully added.";
    case VX_SOUNDFONT_MISSING:
      return "The soundfont file is missing or cannot be accessed!";
    case VX_SOUNDFONT_CORRUPT:
      return "The file is either damaged or is not a soundfont file!";
    default:
      return {};
  }
}

// The short mark for a soundfont in a bad state. Unlike VxSoundFontStateMessage it has no text for
// VX_SOUNDFONT_OK, which falls to the default and gives an empty view.
std::string_view VxSoundFontStateLabel(int aState) {
  switch (aState) {
    case VX_SOUNDFONT_MISSING:
      return "!! File is missing !!";
    case VX_SOUNDFONT_CORRUPT:
      return "!! File is corrupted !!";
    default:
      return {};
  }
}

// The title depends on both the list kind and the filter: the same filter reads "Latest
// Discoveries" in one list and "Latest Remixes" in another. Every inner switch returns on all its
// paths, so control never runs on into the test for the next kind.
std::string_view VxSongListTitle(int aListKind, int aFilter) {
  if (aListKind == VX_LIST_DISCOVERIES) {
    switch (aFilter) {
      case VX_FILTER_SUGGESTED:
        return "Suggested Discoveries";
      case VX_FILTER_LATEST:
        return "Latest Discoveries";
      case VX_FILTER_MOST_LIKED:
        return "Most-Liked Discoveries";
      case VX_FILTER_SELECTED_SONG:
        return "Selected Discovery";
      default:
        return {};
    }
  }
  if (aListKind == VX_LIST_REMIXES) {
    switch (aFilter) {
      case VX_FILTER_SUGGESTED:
        return "Suggested Remixes";
      case VX_FILTER_LATEST:
        return "Latest Remixes";
      case VX_FILTER_MOST_LIKED:
        return "Most-Liked Remixes";
      case VX_FILTER_SELECTED_SONG:
        return "Selected Remix";
      // This filter has a title in the remix list only; with the other kinds it gives an empty
      // view.
      case VX_FILTER_SONG_REMIXES:
        return "Selected Song's Remixes";
      default:
        return {};
    }
  }
  if (aListKind == VX_LIST_CHARTS) {
    switch (aFilter) {
      case VX_FILTER_CHART_GLOBAL:
        return "Global Chart";
      case VX_FILTER_CHART_DISCOVERIES:
        return "Discovery Chart";
      case VX_FILTER_CHART_REMIXES:
        return "Remix Chart";
      case VX_FILTER_CHART_OWN:
        return "Your Chart";
      default:
        return {};
    }
  }
  return {};
}

std::string_view VxArtistsViewTitle(int aViewMode) {
  switch (aViewMode) {
    case VX_ARTISTS_VIEW_SUGGESTED:
      return "Suggested Artists";
    case VX_ARTISTS_VIEW_NEWEST:
      return "Newest Artists";
    case VX_ARTISTS_VIEW_TOP:
      return "Top Artists";
    case VX_ARTISTS_VIEW_POPULAR:
      return "Popular Artists";
    default:
      return {};
  }
}

// The leading blank in each text lets it follow a name directly. aRemixComment matters for
// VX_NOTIFY_COMMENT alone.
std::string_view VxNotificationText(int aType, bool aRemixComment) {
  switch (aType) {
    case VX_NOTIFY_DISCOVERY:
      return " shared a discovery";
    case VX_NOTIFY_REMIX:
      return " shared a remix";
    case VX_NOTIFY_COMMENT:
      return aRemixComment ? " commented your remix" : " commented your discovery";
    case VX_NOTIFY_MESSAGE:
      return " messaged you";
    case VX_NOTIFY_FOLLOW:
      return " started following you";
    default:
      return {};
  }
}

std::string_view VxSongOriginText(int aOrigin) {
  switch (aOrigin) {
    case VX_SONG_ORIGIN_CATALOGUE:
      return "Tuvora";
    case VX_SONG_ORIGIN_CUSTOM:
      return "custom";
    case VX_SONG_ORIGIN_USER_DEFINED:
      return "user-defined";
    case VX_SONG_ORIGIN_PRIVATE:
      return "private";
    default:
      // Any other origin counts as "regular", so this function never returns an empty text, unlike
      // its neighbours.
      return "regular";
  }
}

std::string_view VxUsageRightsLabel(int aRights) {
  switch (aRights) {
    case VX_RIGHTS_CC_BY:
      return "CC BY 4.0";
    case VX_RIGHTS_COPYRIGHTED:
      return "Copyrighted";
    default:
      return {};
  }
}

// Two statuses, a missing pack instrument and a missing soundfont, give the warning icon. Every
// other value, unknown ones included, gets the ok icon, so a new status that should warn must be
// added to this test.
std::string_view VxCheckStatusIcon(int aStatus) {
  if (aStatus == VX_SONG_CHECK_PACK_INSTRUMENT_MISSING || aStatus == VX_SONG_CHECK_SOUNDFONT_MISSING) {
    return "status_warning.png";
  }
  return "status_ok.png";
}
