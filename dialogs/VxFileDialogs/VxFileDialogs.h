// The contents of the file dialogs: VxOpenFilePane ("Load Project", "Import Fragment", "Add Soundfont
// File") and VxSaveFilePane ("Save Project", "Save Song as MIDI", "Save Song as Audio"), each put into
// a popup of the main screen's popup stack by the page that opens it; and VxFormatOptionsPane, the
// content of the save dialog's own "File Format Options" popup.
//
// Both file panes show, top to bottom: the places row (VxFilePlaces.h; the place that holds the
// folder shown is highlighted), the last-used folder (cut in the middle to fit), the file list of the
// current folder (only files that match one of the filters, and every folder; a double click or Enter
// on a folder opens it, "Up" opens the parent), the file name field and the buttons. A folder the user
// may not read, or that does not exist, shows a message where its files would be, never an empty list.
//
// Selecting an existing file puts its name into the name field and its folder into the label;
// selecting an existing folder puts it into the label and empties the name field; a selection that is
// neither empties the name field only. A place button shows the place's folder (the name field stays).
//
// The open pane's OK calls load with the current folder, the selected paths and the name field; the
// save pane's OK calls save with the current folder, the name field, the current file type's patterns
// and the format options. Cancel calls cancel. Neither closes its popup: the callbacks do (they also
// add the extension and join folder and name).
//
// Save pane only: a file-type button opens a drop-down of the file types (menu id "FileSaveFileType");
// a pick shows the type on the button and makes its patterns the filter. For FLAC and Ogg types the
// format-options button is enabled and the options are reset to {"quality": 0.5}; other types disable
// it and keep the options. The options button opens "File Format Options" over the save pane (not on
// the popup stack), whose OK replaces the options and closes it.
//
// Every text from the file system is shown as typed. Object names: "placeButton1".."placeButton16",
// "lastUsedFolder", "fileList", "parentFolderButton", "folderProblem", "fileNameField", "okButton",
// "cancelButton"; save pane: "fileTypeButton", "formatOptionsButton", "formatOptionsLayer";
// options pane: "optionCaption", "qualitySlider", "qualityValue", "okButton".
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <QWidget>
#include <nlohmann/json.hpp>

#include "VxFilePlaces.h"

class QFileSystemModel;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;
class QTreeView;
class VxDropDownList;

// Popup sizes, in density-independent pixels.
inline constexpr int VX_FILE_DIALOG_WIDTH = 680;
inline constexpr int VX_FILE_DIALOG_HEIGHT = 660;
inline constexpr int VX_FORMAT_OPTIONS_WIDTH = 400;
inline constexpr int VX_FORMAT_OPTIONS_HEIGHT = 220;
// The folder label: its width limit and the font size it is measured at.
inline constexpr int VX_FOLDER_LABEL_LIMIT = 590;
inline constexpr int VX_FOLDER_LABEL_FONT_SIZE = 16;

inline constexpr const char* VX_FILE_TYPE_MENU_ID = "FileSaveFileType";
inline constexpr const char* VX_FORMAT_OPTIONS_TITLE = "File Format Options";
inline constexpr double VX_DEFAULT_QUALITY = 0.5;

// One file type of a save dialog: its label and its file-name patterns (glob form, "*.wav").
struct VxFileType {
  std::string mLabel;
  std::vector<std::string> mPatterns;
  bool operator==(const VxFileType&) const = default;
};

// The file types of the save dialogs.
const std::vector<VxFileType>& VxProjectFileTypes();
const std::vector<VxFileType>& VxMidiFileTypes();
const std::vector<VxFileType>& VxAudioFileTypes();  // 14 types; the export starts on "*.wav"

// The file name a save dialog's callback writes to: aName unchanged when it already ends with the
// extension of one of the filter's patterns, else aName with the first pattern's extension appended
// (aAnyExtension for the pattern "*.*"). "song" with "*.mid", "*.midi" gives "song.mid"; "song.midi"
// stays; "song" with "*.*" gives "song" + aAnyExtension.
std::string VxNameWithExtension(const std::string& aName, const std::vector<std::string>& aFilter,
                                const std::string& aAnyExtension = ".wav");

// The caption of the format option for a filter: "Compression Speed:" for FLAC, "Quality:" for Ogg,
// "?" for any other.
std::string VxFormatOptionCaption(const std::vector<std::string>& aFilter);
// Whether a filter's type has format options (its first pattern ends with ".flac" or ".oga").
bool VxFilterHasFormatOptions(const std::vector<std::string>& aFilter);

// What the two file panes share: places, folder label, file list, name field.
class VxFilePaneBase : public QWidget {
 public:
  // The places button n (1-based) was pressed: shows the place's folder.
  void SelectPlace(int aButton);
  // The file list's selection changed to these paths (several at once in a multi-selection).
  void ChoosePaths(const std::vector<std::string>& aPaths);
  // Opens a folder in the file list (and shows it in the label).
  void OpenFolder(const std::string& aFolder);

  const std::vector<VxFilePlace>& Places() const { return mPlaces; }
  int HighlightedPlace() const { return mHighlighted; }  // 1-based, -1 none
  const std::string& LastUsedFolder() const { return mLastFolder; }
  const std::string& CurrentFolder() const { return mCurrentFolder; }
  std::vector<std::string> SelectedPaths() const;
  std::string FileName() const;
  // The message shown instead of the files, empty when the folder can be read.
  std::string FolderProblem() const;
  QTreeView* FileList() const { return mFileList; }
  QFileSystemModel* FileModel() const { return mModel; }
  QPushButton* PlaceButton(int aButton) const;

 protected:
  VxFilePaneBase(const std::string& aFolder, const std::vector<std::string>& aFilters, std::vector<VxFilePlace> aPlaces,
                 QWidget* aParent);
  // Adds the rows below the name field (buttons) to the pane's layout.
  void AddBottomRow(QLayout* aRow);
  void SetFilters(const std::vector<std::string>& aFilters);

 private:
  void HighlightPlace(int aButton);
  void RefreshFolderLabel();
  void ShowInList(const std::string& aFolder);

  std::vector<VxFilePlace> mPlaces;
  std::vector<QPushButton*> mPlaceButtons;
  int mHighlighted = -1;
  std::string mLastFolder;
  std::string mCurrentFolder;
  QLabel* mFolderLabel = nullptr;
  QLabel* mProblem = nullptr;
  QTreeView* mFileList = nullptr;
  QFileSystemModel* mModel = nullptr;
  QLineEdit* mName = nullptr;
  class QVBoxLayout* mLayout = nullptr;
};

class VxOpenFilePane : public VxFilePaneBase {
 public:
  using LoadHandler = std::function<void(const std::string& aFolder, const std::vector<std::string>& aSelection,
                                         const std::string& aName)>;

  VxOpenFilePane(const std::string& aFolder, const std::vector<std::string>& aFilters, LoadHandler aLoad,
                 std::function<void()> aCancel, std::vector<VxFilePlace> aPlaces = VxFilePlaces(),
                 QWidget* aParent = nullptr);

 private:
  LoadHandler mLoad;
  std::function<void()> mCancel;
};

class VxSaveFilePane : public VxFilePaneBase {
 public:
  using SaveHandler =
      std::function<void(const std::string& aFolder, const std::string& aName, const std::vector<std::string>& aFilter,
                         const nlohmann::ordered_json& aOptions)>;

  // aCurrentFilter: the patterns of the type shown first (not empty); every type needs a label and at
  // least one pattern (std::invalid_argument).
  VxSaveFilePane(const std::string& aFolder, std::vector<VxFileType> aTypes, std::vector<std::string> aCurrentFilter,
                 SaveHandler aSave, std::function<void()> aCancel, std::vector<VxFilePlace> aPlaces = VxFilePlaces(),
                 QWidget* aParent = nullptr);

  // Opens the file-type drop-down below a button.
  void OpenTypeMenu(QWidget* aAnchor);
  // The drop-down's pick: the menu id and the picked type's position. Another menu id does nothing.
  void OnTypePicked(const std::string& aMenuId, int aPosition);
  // Opens "File Format Options" over the pane.
  void OpenFormatOptions();
  // The options popup's OK: closes it and keeps the options.
  void SetFormatOptions(const nlohmann::ordered_json& aOptions);

  const std::vector<std::string>& CurrentFilter() const { return mCurrentFilter; }
  const nlohmann::ordered_json& FormatOptions() const { return mOptions; }
  int PickedType() const { return mPickedType; }  // -1 until a pick
  VxDropDownList* TypeMenu() const { return mTypeMenu; }
  QPushButton* TypeButton() const { return mTypeButton; }
  QPushButton* OptionsButton() const { return mOptionsButton; }
  QWidget* OptionsLayer() const { return mOptionsLayer; }

 protected:
  void resizeEvent(QResizeEvent* aEvent) override;

 private:
  std::vector<VxFileType> mTypes;
  std::vector<std::string> mCurrentFilter;
  nlohmann::ordered_json mOptions = nlohmann::ordered_json::object();
  int mPickedType = -1;
  VxDropDownList* mTypeMenu = nullptr;
  QPushButton* mTypeButton = nullptr;
  QPushButton* mOptionsButton = nullptr;
  QWidget* mOptionsLayer = nullptr;
  SaveHandler mSave;
  std::function<void()> mCancel;
};

// The one format option ("quality", 0..1) with its caption and an OK button that calls ok with
// {"quality": value}.
class VxFormatOptionsPane : public QWidget {
 public:
  using OkHandler = std::function<void(const nlohmann::ordered_json& aOptions)>;

  VxFormatOptionsPane(const std::string& aCaption, double aQuality, OkHandler aOk, QWidget* aParent = nullptr);

  double Quality() const;

 private:
  QSlider* mSlider = nullptr;
  OkHandler mOk;
};
