// The phrase editor's drop-down menus: a pick keeps its position, refills the menus that depend on
// it, sets the captions of the menu buttons, shows the picked phrase or passage in the note view and
// starts the picked variation operation. A position that names no item of its menu (-1 before the
// first pick included) is reported and changes nothing.
#include <charconv>
#include <string>

#include "VxLog.h"
#include "VxPhraseMenus.h"
#include "VxScreenCore.h"
#include "VxTune.h"
#include "VxCurrentSongPort.h"
#include "VxHelpPort.h"

namespace {

constexpr std::string_view kChannel = "FRAGMENT";

// The sign is tested first, so the cast to an unsigned size only sees zero or more. With three
// items the positions 0 to 2 pass, while 3 and -1 fail; an empty menu accepts no position.
bool Names(const VxDropDownMenu& aMenu, int aPosition) {
  return aPosition >= 0 && static_cast<std::size_t>(aPosition) < aMenu.mItems.size();
}

// The passage variation number of a "Variation <n>" label.
std::optional<std::int64_t> VariationNumber(const std::string& aLabel) {
  // The prefix text itself is not compared here: PickVersion has already matched all of it but its
  // last character. A label no longer than the prefix has no digits to read.
  if (aLabel.size() <= VX_TEXT_VARIATION_PREFIX.size()) return std::nullopt;
  const std::string_view digits = std::string_view(aLabel).substr(VX_TEXT_VARIATION_PREFIX.size());
  std::int64_t number = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
  // Both tests are needed: "12a" parses as 12 but stops before the "a", and a number too large for
  // 64 bits sets the error. Either way the label has no number.
  if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  return number;
}

void ReportNotFound(std::int64_t aSite) { ReportError(std::string(VX_TEXT_FRAGMENT_NOT_FOUND), aSite, kChannel); }

}  // namespace

// Only the references are kept, so the objects behind them must outlive the menus. The phrase page
// passes itself as the note view while it is still being built, so nothing may be called on it
// from here.
VxPhraseMenus::VxPhraseMenus(VxScreenCore& aCore, VxHelpPort& aHelpPort, VxCurrentSongPort& aSongPort,
                             VxNoteView& aNoteView)
    : mCore(aCore), mHelpPort(aHelpPort), mSongPort(aSongPort), mNoteView(aNoteView) {}

void VxPhraseMenus::SetMenuItems(VxDropDownMenu& aMenu, std::string_view aWidget, std::vector<std::string> aItems) {
  // Items and widget rows change together, which makes a row position an index into mItems.
  // mPicked is not touched, so a position kept from before may lie outside the new items; the
  // later picks test it again with Names.
  aMenu.mItems = std::move(aItems);
  mCore.Host().SetRows(aWidget, aMenu.mItems);
}

void VxPhraseMenus::OnDropDownPick(std::string_view aMenuId, int aPosition) {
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

void VxPhraseMenus::PickTrack(int aPosition) {
  const std::shared_ptr<const VxTune> song = mSongPort.GetCurrentSong();
  if (!song || !Names(mTrackMenu, aPosition)) {
    ReportNotFound(VX_SITE_TRACK_PICK);
    return;
  }
  mTrackMenu.mPicked = aPosition;
  // This must come before the captions: showing nothing writes the "nothing selected" texts on the
  // track, phrase and version buttons, and the lines below replace them.
  mNoteView.ShowInNoteViewWithSelectors(nullptr);
  mCore.Host().SetText(VX_WIDGET_TRACK_MENU_BUTTON, mTrackMenu.mItems[aPosition]);
  mCore.Host().SetText(VX_WIDGET_PHRASE_MENU_BUTTON, std::string(VX_TEXT_NO_SELECTION));
  SetMenuItems(mPhraseMenu, VX_WIDGET_PHRASE_MENU, song->GetPassageLabels(aPosition));
  mCore.Host().SetText(VX_WIDGET_VERSION_MENU_BUTTON, std::string(VX_TEXT_NO_SELECTION));
  // Every version label of the whole song until a phrase is picked.
  SetMenuItems(mVersionMenu, VX_WIDGET_VERSION_MENU, song->GetVariationLabels(""));
  mCore.Host().SetText(VX_WIDGET_VARIATION_CAPTION, "");
}

void VxPhraseMenus::PickPhrase(int aPosition) {
  const std::shared_ptr<const VxTune> song = mSongPort.GetCurrentSong();
  const int track = mTrackMenu.mPicked;
  if (!song || !Names(mTrackMenu, track)) {
    ReportNotFound(VX_SITE_PHRASE_PICK);
    return;
  }
  // The position is checked against labels fetched now, not against the stored items, and nothing
  // is changed until it passes.
  std::vector<std::string> phrases = song->GetPassageLabels(track);
  if (aPosition < 0 || static_cast<std::size_t>(aPosition) >= phrases.size()) {
    ReportNotFound(VX_SITE_PHRASE_PICK);
    return;
  }
  mPhraseMenu.mPicked = aPosition;
  SetMenuItems(mPhraseMenu, VX_WIDGET_PHRASE_MENU, std::move(phrases));
  const std::string phrase = mPhraseMenu.mItems[aPosition];
  mCore.Host().SetText(VX_WIDGET_PHRASE_MENU_BUTTON, phrase);
  SetMenuItems(mVersionMenu, VX_WIDGET_VERSION_MENU, song->GetVariationLabels(phrase));
  // When the source phrase is found, SetSelectorsFor looks up "Original" in the version menu and
  // overwrites this position.
  mVersionMenu.mPicked = 0;
  mCore.Host().SetText(VX_WIDGET_VERSION_MENU_BUTTON, std::string(VX_TEXT_ORIGINAL));

  const std::shared_ptr<VxPhrase> source = song->FindLabelledSourcePhrase(mTrackMenu.mItems[track], phrase);
  if (!source) {
    ReportNotFound(VX_SITE_PHRASE_PICK);
    return;
  }
  mNoteView.ShowInNoteViewWithSelectors(source);
  mNoteView.ShowVariationCaption();
}

void VxPhraseMenus::PickVersion(int aPosition) {
  const std::shared_ptr<const VxTune> song = mSongPort.GetCurrentSong();
  const int track = mTrackMenu.mPicked;
  const int phrasePosition = mPhraseMenu.mPicked;
  // All three positions are needed, because the source is looked up by track name, phrase label
  // and version. They are tested before anything changes.
  if (!song || !Names(mVersionMenu, aPosition) || !Names(mTrackMenu, track) || !Names(mPhraseMenu, phrasePosition)) {
    ReportNotFound(VX_SITE_VERSION_PICK);
    return;
  }
  const std::string label = mVersionMenu.mItems[aPosition];
  // These two refer into the menus' items. Showing the found source refills the phrase menu
  // through SetSelectorsFor, so neither may be used after that.
  const std::string& trackName = mTrackMenu.mItems[track];
  const std::string& phrase = mPhraseMenu.mItems[phrasePosition];
  mVersionMenu.mPicked = aPosition;
  mCore.Host().SetText(VX_WIDGET_VERSION_MENU_BUTTON, label);

  std::shared_ptr<VxNoteSource> found;
  if (label == VX_TEXT_ORIGINAL) {
    found = song->FindLabelledSourcePhrase(trackName, phrase);
    mHelpPort.ShowHelpTopic(VX_HELP_ORIGINAL_SELECTED);
  } else if (label.starts_with(VX_TEXT_VARIATION_PREFIX.substr(0, VX_TEXT_VARIATION_PREFIX.size() - 1))) {
    // A label whose number cannot be read leaves found empty and is reported below, after its help
    // topic was shown.
    if (const auto number = VariationNumber(label)) found = song->FindLabelledPassage(trackName, phrase, *number);
    mHelpPort.ShowHelpTopic(VX_HELP_VARIATION_SELECTED);
  }
  if (!found) {
    ReportNotFound(VX_SITE_VERSION_PICK);
    return;
  }
  mNoteView.ShowInNoteViewWithSelectors(found);
  mNoteView.ShowVariationCaption();
}

void VxPhraseMenus::PickOperation(int aPosition) {
  if (aPosition < 0 || static_cast<std::size_t>(aPosition) >= VX_VARIATION_OPERATIONS.size()) {
    ReportError("No variation operation at position " + std::to_string(aPosition), VX_SITE_OPERATION_PICK, kChannel);
    return;
  }
  mOperationMenu.mPicked = aPosition;
  // Menu positions count from 0 and operation kinds from 1, so the first item asks for kind 1.
  // This only opens the operation's dialog; the passage changes when the dialog is answered.
  mNoteView.ApplyNewVariation(aPosition + 1);
}
