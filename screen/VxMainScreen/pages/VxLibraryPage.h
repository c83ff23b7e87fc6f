// The library page: the installed phrase and instrument packs, and the user's SoundFont files with
// their file pane, preset list and preset pane.
//
// It offers VxSoundfontRows (to the setup).
#pragma once

#include <string>
#include <string_view>

#include "VxPageSeams.h"

class VxActionRegistry;
class VxScreenCore;
class VxLibraryPort;
class VxSoundfontFolderPort;
class VxSoundfontInfo;

class VxLibraryPage : public VxSoundfontRows {
 public:
  VxLibraryPage(VxScreenCore& aCore, VxLibraryPort& aLibraryPort, VxSoundfontFolderPort& aSoundfontFolder);
  VxLibraryPage(const VxLibraryPage&) = delete;
  VxLibraryPage& operator=(const VxLibraryPage&) = delete;

  // Registers the page's handlers of its layout actions.
  void RegisterActions(VxActionRegistry& aActions);

  // ---- Installed packs and the user's SoundFonts ----
  // A row pick in one of the installed-pack lists.
  void OnPackListPick(int aRow, std::string_view aList);
  // The add button: opens the "Add Soundfont File" dialog.
  void OpenAddSoundfontDialog();
  // The dialog's load: adds the file to the SoundFont list unless it is listed or no SoundFont, and says
  // so.
  void AddSoundfontFile(const std::string& aFolder, const std::string& aFileName);
  // Redraws the SoundFont file list from the SoundFont list.
  void RedrawSoundfontList() override;
  // The selected row of the SoundFont list, -1 none.
  int SelectedSoundfont() const { return mSelectedSoundfont; }
  // The remove button: removes the selected file from the list and clears the panes.
  void RemoveSelectedSoundfont();
  // A pick in the SoundFont file list: fills the file pane and the preset list.
  void OnSoundfontFilePick(int aRow, std::string_view aList);
  // A pick in the preset list: fills the preset pane.
  void OnSoundfontPresetPick(int aRow, std::string_view aList);
  // Shows "(none)" in every field of the preset pane.
  void ClearPresetPane();
  // Shows "(none)" in every field of the file pane and empties the preset list.
  void ClearFilePane();
  // Fills the file pane and the preset list from one SoundFont file's record.
  void ShowSoundfontFile(const VxSoundfontInfo& aFile);

 private:
  VxScreenCore& mCore;
  VxLibraryPort& mLibraryPort;
  VxSoundfontFolderPort& mSoundfontFolder;
  int mSelectedSoundfont = -1;  // selected row of the user SoundFont list
};
