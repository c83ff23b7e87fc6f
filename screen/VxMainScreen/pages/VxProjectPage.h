// The project page: the current album (the project) with its title, its file and its songs; the
// properties popups, opening and saving project files, picking and deleting songs, and the question
// before closing with unsaved changes.
//
// It offers the other pages VxProjectFiles; its song list (VxProjectSongListDrawer, drawn from the engine
// alone) is built before the transport, which redraws it after every change of the project's songs.
// It needs the transport, the home page's recent projects and the current song's views.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "VxPageSeams.h"
#include "VxProjectSongListDrawer.h"
#include "VxWidgetHost.h"

class VxActionRegistry;
class VxScreenCore;
class VxCurrentSongPort;
class VxSongEditService;
class VxProjectPort;
class VxProjectFoldersPort;

// ---- Project files ----
inline constexpr std::string_view VX_PROJECT_FILE_SUFFIX = ".tuvora";
inline constexpr std::string_view VX_PROJECT_FILE_PATTERN = "*.tuvora";
// ---- Popup sizes (dp, or fractions of the window) ----
inline constexpr VxPopupSize VX_PROJECT_SETTINGS_SIZE{false, 300, 300};
inline constexpr VxPopupSize VX_SONG_PROPERTIES_SIZE{false, 400, 330};
inline constexpr VxPopupSize VX_NEW_PROJECT_SIZE{true, 0.2, 0.3};
inline constexpr VxPopupSize VX_PROJECT_FILE_DIALOG_SIZE{false, 680, 660};
// Site code: "Song Properties" asked for without a selected song.
inline constexpr std::int64_t VX_SITE_SONG_PROPERTIES_NO_SELECTION = 24680864;

// The folder and file name a project "save as" writes to, kept while the user is asked about overwriting.
struct VxProjectSaveTarget {
  std::string mFolder;
  std::string mFileName;
};

class VxProjectPage : public VxProjectFiles {
 public:
  VxProjectPage(VxScreenCore& aCore, VxCurrentSongPort& aSongPort, VxSongEditService& aEdits,
                VxProjectPort& aProjectPort, VxProjectFoldersPort& aProjectFolders, VxSongTransport& aTransport,
                VxProjectSongListDrawer& aSongList, VxRecentProjectRows& aRecentProjects,
                VxCurrentSongViews& aCurrentSong);
  VxProjectPage(const VxProjectPage&) = delete;
  VxProjectPage& operator=(const VxProjectPage&) = delete;

  // Registers the page's handlers of its layout actions.
  void RegisterActions(VxActionRegistry& aActions);

  // ---- The page's three parts ----
  // Rewrites the project's title line (artist and title).
  void RedrawProjectTitle();
  // Rewrites the line that shows the project file's folder and name.
  void RedrawProjectPath() override;
  // Rebuilds every row of the project's song list.
  void RedrawProjectSongList();

  // ---- Properties popups and new projects ----
  // Opens "Project Settings" (artist and title of the project).
  void OpenProjectSettings();
  // Applies the project's artist and title.
  void ApplyProjectSettings(const std::string& aArtist, const std::string& aTitle);
  // Opens "Song Properties" for the selected song.
  void OpenSongProperties();
  // Applies the song's artist, title and tempo (a whole number as text).
  void ApplySongProperties(const std::string& aArtist, const std::string& aTitle, const std::string& aTempo);
  // Opens "New Project Settings", after asking whether to proceed when the project has unsaved changes
  // ("No" keeps the project as it is).
  void OpenNewProjectSettings();
  // Starts a new, empty project with an artist and a title.
  void StartNewProject(const std::string& aArtist, const std::string& aTitle);

  // ---- Opening and saving project files ----
  // The open button: shows the "Load Project" file dialog.
  void OpenLoadProjectDialog();
  // The dialog's load: builds the path, remembers the folder and opens the file when it exists.
  void OnLoadProjectFileChosen(const std::string& aFolder, const std::string& aFileName);
  // Opens a project file by its path, asking first when the project has unsaved changes.
  void OpenProjectFile(const std::string& aPath) override;
  // Loads a project file, reports the result and refreshes the page.
  void LoadProjectFile(const std::string& aPath);
  // The save button: saves to the project's file, or shows "Save Project" when it has none.
  void SaveProject() override;
  // As SaveProject; with aAskForName ("Save As") the dialog opens in any case. aAfterSaved runs once
  // the project was written (not when the dialog is cancelled or the save fails).
  void SaveProject(bool aAskForName, std::function<void()> aAfterSaved = {});
  // The dialog's save: completes the name, remembers the folder and asks before overwriting.
  void OnSaveProjectFileChosen(const std::string& aFolder, const std::string& aFileName,
                               const std::function<void()>& aAfterSaved = {});
  // Saves the project to a file and reports the result.
  void SaveProjectAs(const std::string& aPath, const std::function<void()>& aAfterSaved = {});
  // Saves to the folder and name chosen in the dialog (kept across the overwrite question).
  void SaveProjectToChosenFile(const std::function<void()>& aAfterSaved = {});

  // The full path of a name typed in a project file dialog: the suffix added when missing (exact,
  // case-sensitive test), a folder part of the name dropped.
  static std::string ProjectFilePath(const std::string& aFolder, const std::string& aName);
  // The path line: the folder in grey, a blank, the file name in white (markup).
  static std::string PathLineText(const std::string& aPath);

  // ---- Songs of the project ----
  // A pick in the project's song list: makes that song the current song.
  void OpenProjectSong(int aRow);
  // Clears the song list's selection and disables the song buttons.
  void ClearProjectSongSelection() override;
  // The delete button: asks before deleting the selected song.
  void AskDeleteSelectedSong();
  // Deletes the selected song from the project.
  void DeleteSelectedSong();

  // ---- Closing with unsaved changes ----
  // True while the project has changes that were not saved.
  bool HasUnsavedChanges();
  // Asks "Project was not saved! Do you want to save?" ("No" / "Yes"), unless that question is open
  // already.
  void AskSaveBeforeClose();
  // Ends the program (the next tick logs the user out); with unsaved changes it asks the same question
  // first: "Yes" saves and ends once the project is saved, "No" ends without saving.
  void EndProgramAfterSaveQuestion() override;
  // The question is on the popup stack.
  bool IsSaveQuestionOpen() const;
  // "Yes": closes the question and saves the project; the program keeps running.
  void SaveBeforeClose();
  // "No": closes the question, forgets the unsaved changes, logs the user out and ends the program.
  void DiscardAndQuit();

 private:
  // Opens "New Project Settings" without asking.
  void OpenNewProjectSettingsPopup();
  void SetSongButtonsEnabled(bool aEnabled);
  void OpenProjectPropertiesPopup(const std::string& aTitle, const std::string& aArtist,
                                  const std::string& aProjectTitle, const VxPopupSize& aSize,
                                  std::function<void(const std::string&, const std::string&)> aApply);

  VxScreenCore& mCore;
  VxCurrentSongPort& mSongPort;
  VxSongEditService& mEdits;
  VxProjectPort& mProjectPort;
  VxProjectFoldersPort& mProjectFolders;
  VxSongTransport& mTransport;
  VxProjectSongListDrawer& mSongList;
  VxRecentProjectRows& mRecentProjects;
  VxCurrentSongViews& mCurrentSong;
  int mSelectedProjectSong = -1;           // selected row of the project song list
  int mOpenProjectSong = -1;               // project song open in the editors
  std::string mProjectFileToLoad;          // project file kept while the user is asked about changes
  VxProjectSaveTarget mProjectSaveTarget;  // the file of a save in progress
  std::optional<VxPopupId> mSaveQuestion;  // the unsaved-project question asked last
};
