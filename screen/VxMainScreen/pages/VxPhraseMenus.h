// The phrase editor's four drop-down menus (track, phrase, version, variation operation): their items,
// the position picked last, and what a pick does. The phrase page owns them and hands itself over as
// the note view the picks show things in; other pages read the track and phrase menus through the
// phrase page's VxNoteView.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "VxPageSeams.h"

class VxScreenCore;
class VxCurrentSongPort;
class VxHelpPort;

class VxPhraseMenus {
 public:
  VxPhraseMenus(VxScreenCore& aCore, VxHelpPort& aHelpPort, VxCurrentSongPort& aSongPort, VxNoteView& aNoteView);
  VxPhraseMenus(const VxPhraseMenus&) = delete;
  VxPhraseMenus& operator=(const VxPhraseMenus&) = delete;

  // A pick at a position of a menu (menu id); a position that names no item is reported.
  void OnDropDownPick(std::string_view aMenuId, int aPosition);
  // Gives a menu its items (the menu and its widget).
  void SetMenuItems(VxDropDownMenu& aMenu, std::string_view aWidget, std::vector<std::string> aItems);

  // Track names of the current song (a position is a track number), phrase names of the picked track,
  // "Original" and "Variation <n>" labels of the picked phrase, the five variation operations.
  VxDropDownMenu& TrackMenu() { return mTrackMenu; }
  VxDropDownMenu& PhraseMenu() { return mPhraseMenu; }
  VxDropDownMenu& VersionMenu() { return mVersionMenu; }
  VxDropDownMenu& OperationMenu() { return mOperationMenu; }
  const VxDropDownMenu& TrackMenu() const { return mTrackMenu; }
  const VxDropDownMenu& PhraseMenu() const { return mPhraseMenu; }

 private:
  void PickTrack(int aPosition);
  void PickPhrase(int aPosition);
  void PickVersion(int aPosition);
  void PickOperation(int aPosition);

  VxScreenCore& mCore;
  VxHelpPort& mHelpPort;
  VxCurrentSongPort& mSongPort;
  VxNoteView& mNoteView;
  VxDropDownMenu mTrackMenu;
  VxDropDownMenu mPhraseMenu;
  VxDropDownMenu mVersionMenu;
  VxDropDownMenu mOperationMenu;
};
