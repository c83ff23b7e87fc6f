// The phrase editor's four drop-down menus (track, phrase, version, variation operation): what a pick
// does. The phrase page owns them and hands itself over as the note view the picks show things in.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "VxPageSeams.h"

class VxScreenCore;
struct VxDropDownMenu;

class VxPhraseMenus {
 public:
  VxPhraseMenus(VxScreenCore& aCore, VxNoteView& aNoteView);
  VxPhraseMenus(const VxPhraseMenus&) = delete;
  VxPhraseMenus& operator=(const VxPhraseMenus&) = delete;

  // A pick at a position of a menu (menu id); a position that names no item is reported.
  void OnDropDownPick(std::string_view aMenuId, int aPosition);
  // Gives a menu its items (state and widget).
  void SetMenuItems(VxDropDownMenu& aMenu, std::string_view aWidget, std::vector<std::string> aItems);

 private:
  void PickTrack(int aPosition);
  void PickPhrase(int aPosition);
  void PickVersion(int aPosition);
  void PickOperation(int aPosition);

  VxScreenCore& mCore;
  VxNoteView& mNoteView;
};
