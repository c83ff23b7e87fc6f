// The phrase editor's drop-down menus: a pick keeps its position, refills the menus that depend on
// it, sets the captions of the menu buttons, shows the picked phrase or passage in the note view and
// starts the picked variation operation. A position that names no item of its menu (-1 before the
// first pick included) is reported and changes nothing.
#include <charconv>
#include <string>

#include "VxLog.h"
#include "VxScreenCore.h"
#include "VxTune.h"

namespace {

constexpr std::string_view kChannel = "FRAGMENT";

// True for positions 0 to size - 1: a menu of three items accepts 0, 1 and 2, an empty one
// nothing. The pick handlers call this before indexing mItems, which does no range check of its
// own.
bool Names(const VxDropDownMenu& aMenu, int aPosition) {
  return aPosition >= 0 && static_cast<std::size_t>(aPosition) < aMenu.mItems.size();
}

// The passage variation number of a "Variation <n>" label.
std::optional<std::int64_t> VariationNumber(const std::string& aLabel) {
  // A label no longer than the prefix has no digits to read. Returning here also keeps substr
  // within the text. Only the length is tested; PickVersion has already compared the beginning of
  // the label.
  if (aLabel.size() <= VX_TEXT_VARIATION_PREFIX.size()) return std::nullopt;
  const std::string_view digits = std::string_view(aLabel).substr(VX_TEXT_VARIATION_PREFIX.size());
  std::int64_t number = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
  // The whole rest must be a number: from_chars would read 12 from "12b" and stop at the "b", so
  // the end is compared too. A number too large for 64 bits arrives as an error.
  if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  return number;
}

void ReportNotFound(std::int64_t aSite) { ReportError(std::string(VX_TEXT_FRAGMENT_NOT_FOUND), aSite, kChannel); }

}  // namespace

// Stores the list first and sends the host the stored copy, so a position picked on screen indexes
// the same items here. mPicked is left as it is; a caller that needs another pick sets it itself.
void VxScreenCore::SetMenuItems(VxDropDownMenu& aMenu, std::string_view aWidget, std::vector<std::string> aItems) {
  aMenu.mItems = std::move(aItems);
  mHost.SetRows(aWidget, aMenu.mItems);
}

// Every pick is logged, but an id that matches none of the four menus has no further effect.
void VxScreenCore::OnDropDownPick(std::string_view aMenuId, int aPosition) {
  print_("Dropdown " + std::string(aMenuId) + " selected " + std::to_string(aPosition), "APP");
  if (aMenuId == VX_MENU_ID_TRACK) {
    PickTrack(aPosition);
  } else if (aMenuId == VX_MENU_ID_PHRASE) {
    PickPhrase(aPosition);
  } else if (aMenuId == VX_MENU_ID_VERSION) {
    PickVersion(aPosition);
  } else if (aMenuId == VX_MENU_ID_OPERATION) {
    PickOperation(aPosition);
  }
}

void VxScreenCore::PickTrack(int aPosition) {
  const std::shared_ptr<VxTune> song = mEngine.CurrentSong();
  if (!song || !Names(mState.mTrackMenu, aPosition)) {
    ReportNotFound(VX_SITE_TRACK_PICK);
    return;
  }
  mState.mTrackMenu.mPicked = aPosition;
  if (mPages.showInNoteView) mPages.showInNoteView(nullptr);
  mHost.SetText(VX_WIDGET_TRACK_MENU_BUTTON, mState.mTrackMenu.mItems[aPosition]);
  mHost.SetText(VX_WIDGET_PHRASE_MENU_BUTTON, std::string(VX_TEXT_NO_SELECTION));
  // The menu position doubles as the song's track index, so the track menu must list the tracks in
  // the song's own order.
  SetMenuItems(mState.mPhraseMenu, VX_WIDGET_PHRASE_MENU, song->GetPassageLabels(aPosition));
  mHost.SetText(VX_WIDGET_VERSION_MENU_BUTTON, std::string(VX_TEXT_NO_SELECTION));
  // Every version label of the whole song until a phrase is picked.
  SetMenuItems(mState.mVersionMenu, VX_WIDGET_VERSION_MENU, song->GetVariationLabels(""));
  mHost.SetText(VX_WIDGET_VARIATION_CAPTION, "");
}

void VxScreenCore::PickPhrase(int aPosition) {
  const std::shared_ptr<VxTune> song = mEngine.CurrentSong();
  const int track = mState.mTrackMenu.mPicked;
  if (!song || !Names(mState.mTrackMenu, track)) {
    ReportNotFound(VX_SITE_PHRASE_PICK);
    return;
  }
  // The labels are read from the song again, so the position is checked against its present
  // passages and not against the list stored earlier.
  std::vector<std::string> phrases = song->GetPassageLabels(track);
  if (aPosition < 0 || static_cast<std::size_t>(aPosition) >= phrases.size()) {
    ReportNotFound(VX_SITE_PHRASE_PICK);
    return;
  }
  mState.mPhraseMenu.mPicked = aPosition;
  SetMenuItems(mState.mPhraseMenu, VX_WIDGET_PHRASE_MENU, std::move(phrases));
  // Read from the menu because the local list was moved into it just above.
  const std::string phrase = mState.mPhraseMenu.mItems[aPosition];
  mHost.SetText(VX_WIDGET_PHRASE_MENU_BUTTON, phrase);
  SetMenuItems(mState.mVersionMenu, VX_WIDGET_VERSION_MENU, song->GetVariationLabels(phrase));
  // Position 0 is taken to be the original; the button gets the fixed text, not the first label of
  // the new list.
  mState.mVersionMenu.mPicked = 0;
  mHost.SetText(VX_WIDGET_VERSION_MENU_BUTTON, std::string(VX_TEXT_ORIGINAL));

  const std::shared_ptr<VxPhrase> source = song->FindLabelledSourcePhrase(mState.mTrackMenu.mItems[track], phrase);
  // By now the menus and the pick already stand at the new phrase. A failed lookup leaves them so
  // and skips only the note view and the caption.
  if (!source) {
    ReportNotFound(VX_SITE_PHRASE_PICK);
    return;
  }
  if (mPages.showInNoteView) mPages.showInNoteView(source);
  if (mPages.showVariationCaption) mPages.showVariationCaption();
}

void VxScreenCore::PickVersion(int aPosition) {
  const std::shared_ptr<VxTune> song = mEngine.CurrentSong();
  const int track = mState.mTrackMenu.mPicked;
  const int phrasePosition = mState.mPhraseMenu.mPicked;
  // A version is found by track name and phrase label together, so both earlier picks must still
  // name items as well.
  if (!song || !Names(mState.mVersionMenu, aPosition) || !Names(mState.mTrackMenu, track) ||
      !Names(mState.mPhraseMenu, phrasePosition)) {
    ReportNotFound(VX_SITE_VERSION_PICK);
    return;
  }
  const std::string label = mState.mVersionMenu.mItems[aPosition];
  // These references point into the menus' item lists and hold only until a refill; their last use
  // is the lookup below, before any page hook runs.
  const std::string& trackName = mState.mTrackMenu.mItems[track];
  const std::string& phrase = mState.mPhraseMenu.mItems[phrasePosition];
  mState.mVersionMenu.mPicked = aPosition;
  mHost.SetText(VX_WIDGET_VERSION_MENU_BUTTON, label);

  std::shared_ptr<VxNoteSource> found;
  if (label == VX_TEXT_ORIGINAL) {
    found = song->FindLabelledSourcePhrase(trackName, phrase);
    ShowHelp(VX_HELP_ORIGINAL_SELECTED);
  } else if (label.starts_with(VX_TEXT_VARIATION_PREFIX.substr(0, VX_TEXT_VARIATION_PREFIX.size() - 1))) {
    // The branch test leaves out the prefix's last character, so a bare "Variation" gets here too.
    // It yields no number, found stays null and the pick is reported below, after the help was
    // shown. "Variation 3" looks up passage 3.
    if (const auto number = VariationNumber(label)) found = song->FindLabelledPassage(trackName, phrase, *number);
    ShowHelp(VX_HELP_VARIATION_SELECTED);
  }
  if (!found) {
    ReportNotFound(VX_SITE_VERSION_PICK);
    return;
  }
  if (mPages.showInNoteView) mPages.showInNoteView(found);
  if (mPages.showVariationCaption) mPages.showVariationCaption();
}

void VxScreenCore::PickOperation(int aPosition) {
  // Checked against the fixed table of operations, not against the menu's items, so no song or
  // earlier pick is needed.
  if (aPosition < 0 || static_cast<std::size_t>(aPosition) >= VX_VARIATION_OPERATIONS.size()) {
    ReportError("No variation operation at position " + std::to_string(aPosition), VX_SITE_OPERATION_PICK,
                kChannel);
    return;
  }
  mState.mOperationMenu.mPicked = aPosition;
  // The dialog counts operations from 1: the first menu entry, position 0, opens it with 1.
  if (mPages.openVariationDialog) mPages.openVariationDialog(aPosition + 1);
}
