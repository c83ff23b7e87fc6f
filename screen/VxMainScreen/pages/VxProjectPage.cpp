// VxProjectPage: the project (the current album) with its title, file and songs; the properties popups,
// opening and saving project files, picking and deleting songs, and the question before closing with
// unsaved changes.
#include "VxProjectPage.h"
#include "VxActionRegistry.h"
#include "VxLayoutActions.h"

#include <algorithm>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

#include "VxConstants.h"
#include "VxFileDialogs.h"
#include "VxLog.h"
#include "VxMarkup.h"
#include "VxScreenCore.h"
#include "VxSongListRows.h"
#include "VxTune.h"
#include "VxCurrentSongPort.h"
#include "VxSongEditService.h"
#include "VxProjectPort.h"
#include "VxUserSettingPorts.h"

namespace {

// Both close paths, AskSaveBeforeClose and EndProgramAfterSaveQuestion, show this text, and "Yes"
// saves in both. In the question below, "Yes" goes on without saving, so the two answers must not
// be swapped between them.
constexpr const char* kUnsavedQuestion = "Project was not saved! Do you want to save?";
// Asked before another project replaces one with unsaved changes: "Yes" opens the other one.
constexpr const char* kProceedQuestion = "The current project has not been saved! Proceed?";

// The name with the project suffix, added when it does not end with it exactly.
std::string WithProjectSuffix(const std::string& aName) {
  // The size test has to come first: for a name shorter than the suffix the unsigned subtraction
  // would wrap to a huge offset and compare would throw. The match is case-sensitive, so
  // "demo.tuvora" is returned unchanged while "demo.TUVORA" becomes "demo.TUVORA.tuvora".
  const std::string_view suffix = VX_PROJECT_FILE_SUFFIX;
  if (aName.size() >= suffix.size() && aName.compare(aName.size() - suffix.size(), suffix.size(), suffix) == 0) {
    return aName;
  }
  return aName + std::string(suffix);
}

// Start folder for the file dialogs when no usable project folder is remembered. An unset or empty
// HOME falls back to the process's working directory.
std::string HomeFolder() {
  const char* home = std::getenv("HOME");
  return home && *home ? std::string(home) : std::filesystem::current_path().string();
}

// The error_code overload makes a missing or unreadable path answer false instead of throwing, so
// a remembered folder that has since vanished just fails the test.
bool IsFolder(const std::string& aPath) {
  std::error_code error;
  return !aPath.empty() && std::filesystem::is_directory(aPath, error);
}

// Links are followed, and a folder of that name answers false. A path that cannot be examined also
// counts as no file, without an exception.
bool IsRegularFile(const std::string& aPath) {
  std::error_code error;
  return std::filesystem::is_regular_file(aPath, error);
}

}  // namespace

// The page only stores references, so all nine objects must outlive it. The project data itself
// stays behind mProjectPort; the page keeps just row numbers, pending file names and the id of the
// last save question.
VxProjectPage::VxProjectPage(VxScreenCore& aCore, VxCurrentSongPort& aSongPort, VxSongEditService& aEdits,
                             VxProjectPort& aProjectPort, VxProjectFoldersPort& aProjectFolders,
                             VxSongTransport& aTransport, VxProjectSongListDrawer& aSongList,
                             VxRecentProjectRows& aRecentProjects, VxCurrentSongViews& aCurrentSong)
    : mCore(aCore),
      mSongPort(aSongPort),
      mEdits(aEdits),
      mProjectPort(aProjectPort),
      mProjectFolders(aProjectFolders),
      mTransport(aTransport),
      mSongList(aSongList),
      mRecentProjects(aRecentProjects),
      mCurrentSong(aCurrentSong) {}

std::string VxProjectPage::ProjectFilePath(const std::string& aFolder, const std::string& aName) {
  // A folder part typed into the name is dropped: the file goes into the dialog's folder.
  const std::string base = std::filesystem::path(WithProjectSuffix(aName)).filename().string();
  // With folder "/home/u", the name "sub/demo" becomes "sub/demo.tuvora", then "demo.tuvora", and
  // the result is "/home/u/demo.tuvora". Reducing the name to its last part also matters for
  // absolute names, because joining a folder with an absolute path would discard the folder.
  return (std::filesystem::path(aFolder) / base).string();
}

// "/a/b.tuvora" is split into "/a" and "b.tuvora". An empty path, as for a project without a file,
// leaves both coloured parts empty.
std::string VxProjectPage::PathLineText(const std::string& aPath) {
  std::string folder;
  std::string name;
  if (!aPath.empty()) {
    const std::filesystem::path path(aPath);
    folder = path.parent_path().string();
    name = path.filename().string();
  }
  // Both parts are escaped because folder and file names may hold characters that the label would
  // otherwise read as markup.
  return "[color=#999999]" + VxEscapeMarkup(folder) + "[/color] [color=#ffffff]" + VxEscapeMarkup(name) + "[/color]";
}

// ---- The page's three parts ----

void VxProjectPage::RedrawProjectTitle() {
  // The summary is fetched anew on each redraw, so callers must change the project first and
  // redraw afterwards.
  const VxProjectSummary project = mProjectPort.Project();
  mCore.Host().SetText(VX_WIDGET_PROJECT_TITLE, "Project: " + project.mArtist + " - " + project.mTitle);
}

void VxProjectPage::RedrawProjectPath() {
  mCore.Host().SetText(VX_WIDGET_PROJECT_PATH, PathLineText(mProjectPort.Project().mPath));
}

void VxProjectPage::RedrawProjectSongList() { mSongList.RedrawProjectSongList(); }

// ---- Properties popups and new projects ----

void VxProjectPage::OpenProjectSettings() {
  // The popup starts from the artist and title as they are now. Nothing is written to the project
  // until its apply callback reaches ApplyProjectSettings.
  const VxProjectSummary project = mProjectPort.Project();
  OpenProjectPropertiesPopup(
      "Project Settings", project.mArtist, project.mTitle, VX_PROJECT_SETTINGS_SIZE,
      [this](const std::string& aArtist, const std::string& aTitle) { ApplyProjectSettings(aArtist, aTitle); });
}

void VxProjectPage::ApplyProjectSettings(const std::string& aArtist, const std::string& aTitle) {
  // The properties pane does not close itself when applied, so the handler has to close the popup.
  mCore.CloseTopPopup();
  mProjectPort.SetProjectArtistAndTitle(aArtist, aTitle);
  RedrawProjectTitle();
}

void VxProjectPage::OpenSongProperties() {
  // The selection is a row number into the list fetched below. No selection (-1) is reported and
  // ends here; a row past the end of that list ends quietly without a popup.
  const int index = mSelectedProjectSong;
  ReportIfFalse(VX_SITE_SONG_PROPERTIES_NO_SELECTION, index >= 0);
  if (index < 0) return;
  std::vector<VxProjectSongSummary> songs = mProjectPort.ProjectSongs();
  if (index >= static_cast<int>(songs.size())) return;
  const VxProjectSongSummary& song = songs[static_cast<std::size_t>(index)];
  // Texts of a song that was not changed are shown, not edited.
  const bool readOnly = !song.mEdited;
  VxPopupRequest request;
  request.mTitle = "Song Properties";
  request.mSize = VX_SONG_PROPERTIES_SIZE;
  request.mOverlay = mCore.PopupOverlayColour();
  request.mContent = VxWidgetContent{
      "Song Properties",
      [this, artist = song.mArtist, title = song.mTitle, tempo = std::to_string(song.mTempo),
       readOnly](QWidget* aParent) -> QWidget* {
        // The pane is built inside a callback that may run after this method has returned, so
        // artist, title and tempo are captured as copies and not as references into the local song
        // list.
        return new VxSongPropertiesPane(
            artist, title, tempo, readOnly,
            [this](const std::string& aArtist, const std::string& aTitle, const std::string& aTempo) {
              mCore.RunReportingFailures("Song Properties", [&] { ApplySongProperties(aArtist, aTitle, aTempo); });
            },
            [this] { mCore.CloseTopPopup(); },
            [this](const std::string& aMessage) {
              // A message from the pane opens on top of the properties popup, and its button
              // closes only the message, so the typed texts stay in place.
              mCore.ShowMessageBox(VX_MESSAGE_INFORMATION, aMessage, mCore.CloseTopPopupAction());
            },
            aParent);
      }};
  mCore.OpenPopup(std::move(request));
}

void VxProjectPage::ApplySongProperties(const std::string& aArtist, const std::string& aTitle,
                                        const std::string& aTempo) {
  // The properties popup must go before the tempo warning below is shown: CloseTopPopup removes
  // whatever is on top, so closing later would take away the warning instead.
  mCore.CloseTopPopup();
  const int index = mSelectedProjectSong;
  if (index < 0) return;
  // A tempo that is not a whole number within the allowed range is refused; artist and title still apply.
  const VxTempoCheck tempo = VxCheckSongTempoText(aTempo);
  if (!tempo.mTempo) {
    mCore.ShowMessageBox(VX_MESSAGE_WARNING, tempo.mMessage, mCore.CloseTopPopupAction());
  }
  // This runs for a refused tempo too, with tempo.mTempo unset, which is how the artist and title
  // still reach the song. The list is redrawn afterwards to show them.
  mEdits.SetProjectSongProperties(index, aArtist, aTitle, tempo.mTempo);
  RedrawProjectSongList();
}

void VxProjectPage::OpenNewProjectSettings() {
  // A new project replaces this one as opening another does: unsaved changes are not dropped unasked.
  if (mProjectPort.IsProjectUnsaved()) {
    // "No" only closes the question. "Yes" closes it before opening the settings popup, since
    // closing afterwards would remove the new popup.
    mCore.ShowConfirmation(VX_MESSAGE_WARNING, kProceedQuestion, "No", "Yes", mCore.CloseTopPopupAction(), [this] {
      mCore.CloseTopPopup();
      OpenNewProjectSettingsPopup();
    });
    return;
  }
  OpenNewProjectSettingsPopup();
}

void VxProjectPage::OpenNewProjectSettingsPopup() {
  // The placeholder texts are ordinary start values: if the user applies them unchanged, they
  // become the project's artist and title.
  OpenProjectPropertiesPopup(
      "New Project Settings", "(No Author)", "(No Title)", VX_NEW_PROJECT_SIZE,
      [this](const std::string& aArtist, const std::string& aTitle) { StartNewProject(aArtist, aTitle); });
}

// The current project is replaced only here, when the settings are applied; cancelling the popup
// leaves it untouched. Artist and title are set before the project is marked saved, so that
// setting them does not count as an unsaved change.
void VxProjectPage::StartNewProject(const std::string& aArtist, const std::string& aTitle) {
  mCore.CloseTopPopup();
  mProjectPort.NewProject();
  mProjectPort.SetProjectArtistAndTitle(aArtist, aTitle);
  // A new project holds nothing yet that a close could lose.
  mProjectPort.MarkProjectSaved();
  // The old row number means nothing in the new project, so the selection is cleared and the song
  // buttons are disabled before the list is drawn again.
  ClearProjectSongSelection();
  RedrawProjectTitle();
  RedrawProjectPath();
  RedrawProjectSongList();
}

// ---- Opening and saving project files ----

void VxProjectPage::OpenLoadProjectDialog() {
  std::string folder = mProjectFolders.GetProjectFolder();
  if (folder.empty()) folder = HomeFolder();
  VxPopupRequest request;
  request.mTitle = "Load Project";
  request.mSize = VX_PROJECT_FILE_DIALOG_SIZE;
  request.mOverlay = mCore.PopupOverlayColour();
  request.mContent = VxWidgetContent{
      "Load Project", [this, folder](QWidget* aParent) -> QWidget* {
        // The load callback ignores the dialog's list of patterns and passes on only the folder
        // and the name. Failures thrown while loading are reported under the popup's title.
        return new VxOpenFilePane(
            folder, {std::string(VX_PROJECT_FILE_PATTERN)},
            [this](const std::string& aFolder, const std::vector<std::string>&, const std::string& aName) {
              mCore.RunReportingFailures("Load Project", [&] { OnLoadProjectFileChosen(aFolder, aName); });
            },
            [this] { mCore.CloseTopPopup(); }, VxFilePlaces(), aParent);
      }};
  mCore.OpenPopup(std::move(request));
}

void VxProjectPage::OnLoadProjectFileChosen(const std::string& aFolder, const std::string& aFileName) {
  // The dialog closes first, so that each message box or question opened below becomes the top
  // popup and its button closes the right one.
  mCore.CloseTopPopup();
  if (aFileName.empty()) {
    mCore.ShowMessageBox(VX_MESSAGE_INFORMATION, "Cannot load project: No filename was given.",
                         mCore.CloseTopPopupAction());
    return;
  }
  const std::string path = ProjectFilePath(aFolder, aFileName);
  // The folder is remembered before the file is looked for, so the next dialog starts there even
  // when the chosen name does not exist.
  mProjectFolders.SetProjectFolder(aFolder);
  if (!IsRegularFile(path)) {
    mCore.ShowMessageBox(VX_MESSAGE_FAILURE, "Error: The given file does not exist or is not accessible.",
                         mCore.CloseTopPopupAction());
    return;
  }
  OpenProjectFile(path);
}

void VxProjectPage::OpenProjectFile(const std::string& aPath) {
  // The path is copied into the page because "Yes" may be clicked long after this call has
  // returned, when aPath can no longer be used. The "Yes" callback reads this member.
  mProjectFileToLoad = aPath;
  if (mProjectPort.IsProjectUnsaved()) {
    mCore.ShowConfirmation(VX_MESSAGE_WARNING, kProceedQuestion, "No", "Yes", mCore.CloseTopPopupAction(), [this] {
      mCore.CloseTopPopup();
      LoadProjectFile(mProjectFileToLoad);
    });
    return;
  }
  LoadProjectFile(aPath);
}

void VxProjectPage::LoadProjectFile(const std::string& aPath) {
  // The file is tested again here because it may have disappeared while the question was open, and
  // because OpenProjectFile does not test paths handed to it directly. On failure the current
  // project, its selection and the open tab are left alone; only the recent projects are redrawn.
  if (!IsRegularFile(aPath)) {
    mCore.ShowMessageBox(VX_MESSAGE_WARNING, "The project file no longer exists or is not accessible!",
                         mCore.CloseTopPopupAction());
    mRecentProjects.RedrawRecentProjects("");
    return;
  }
  // Three outcomes are told apart: 0 is full success and the only one that enters the file in the
  // recent projects, -1 is a load in which some songs have problems, and any other value is shown
  // as an error number.
  const int result = mProjectPort.LoadProject(aPath);
  if (result == 0) {
    mProjectFolders.AddRecentProject(aPath);
    mRecentProjects.RedrawRecentProjects("");
    mCore.PostStatusMessage("The project was loaded successfully");
  } else if (result == -1) {
    mCore.ShowMessageBox(VX_MESSAGE_WARNING, "One or more loaded songs have problems. Click the song to check.",
                         mCore.CloseTopPopupAction());
  } else {
    mCore.ShowMessageBox(VX_MESSAGE_FAILURE, "Operation failed. Error " + std::to_string(result) + ".",
                         mCore.CloseTopPopupAction());
  }
  // This runs after all three outcomes, failures included, so the page shows whatever the project
  // port now holds.
  ClearProjectSongSelection();
  RedrawProjectTitle();
  RedrawProjectPath();
  RedrawProjectSongList();
  mCore.Host().SetCurrentTab(VX_WIDGET_MAIN_PAGES, VX_WIDGET_PROJECT_PAGE);
}

// The form without arguments is what other pages call through VxProjectFiles. It never forces the
// dialog and has no follow-up step.
void VxProjectPage::SaveProject() { SaveProject(false); }

// A project that has a path is written at once unless a name is asked for. Otherwise the method
// returns as soon as the dialog is open, and the write happens later through
// OnSaveProjectFileChosen. Callers must therefore not take a return as "saved"; work that depends
// on the save belongs in aAfterSaved.
void VxProjectPage::SaveProject(bool aAskForName, std::function<void()> aAfterSaved) {
  const std::string path = mProjectPort.Project().mPath;
  if (!path.empty() && !aAskForName) {
    print_green("Filename already defined. Saving.", "PROJECT");
    const int result = mProjectPort.SaveProject(path);
    if (result == 0) {
      mProjectFolders.AddRecentProject(path);
      mRecentProjects.RedrawRecentProjects("");
      mCore.PostStatusMessage("The project was saved successfully");
      // The follow-up runs last, after the recent list and the status message are updated, because
      // it may end the program.
      if (aAfterSaved) aAfterSaved();
    } else {
      ReportError("Failed while saving existing project file", result, "PROJECT");
      mCore.ShowMessageBox(VX_MESSAGE_FAILURE, "Operation failed. Error " + std::to_string(result) + ".",
                           mCore.CloseTopPopupAction());
    }
    return;
  }
  print_green("Save new file or save as. Asking for filename.", "PROJECT");
  std::string folder = mProjectFolders.GetProjectFolder();
  // This covers an empty setting as well as a remembered folder that no longer exists.
  if (!IsFolder(folder)) folder = HomeFolder();
  VxPopupRequest request;
  request.mTitle = "Save Project";
  request.mSize = VX_PROJECT_FILE_DIALOG_SIZE;
  request.mOverlay = mCore.PopupOverlayColour();
  request.mContent = VxWidgetContent{
      "Save Project", [this, folder, aAfterSaved](QWidget* aParent) -> QWidget* {
        const std::vector<std::string> patterns{std::string(VX_PROJECT_FILE_PATTERN)};
        // aAfterSaved is copied into both nested callbacks so that it survives until the user
        // confirms the dialog. Cancelling only closes the popup, and the copy is dropped without
        // being run.
        return new VxSaveFilePane(
            folder, {VxFileType{"Project files (*.tuvora)", patterns}}, patterns,
            [this, aAfterSaved](const std::string& aFolder, const std::string& aName, const std::vector<std::string>&,
                                const nlohmann::ordered_json&) {
              mCore.RunReportingFailures("Save Project", [&] { OnSaveProjectFileChosen(aFolder, aName, aAfterSaved); });
            },
            [this] { mCore.CloseTopPopup(); }, VxFilePlaces(), aParent);
      }};
  mCore.OpenPopup(std::move(request));
}

void VxProjectPage::OnSaveProjectFileChosen(const std::string& aFolder, const std::string& aFileName,
                                            const std::function<void()>& aAfterSaved) {
  // An empty name has to be caught before the path is built: the suffix would otherwise turn it
  // into a file named just ".tuvora".
  if (aFileName.empty()) {
    mCore.CloseTopPopup();
    mCore.ShowMessageBox(VX_MESSAGE_INFORMATION, "Cannot save: No filename was specified.",
                         mCore.CloseTopPopupAction());
    return;
  }
  const std::string full = ProjectFilePath(aFolder, aFileName);
  print_green("Filename is " + WithProjectSuffix(aFileName), "PROJECT");
  mProjectFolders.SetProjectFolder(aFolder);
  // The target is stored before any popup closes, because the overwrite answer arrives in a later
  // call that no longer has these arguments.
  mProjectSaveTarget = {aFolder, aFileName};
  if (IsRegularFile(full)) {
    // The dialog is closed here only on the overwrite path, where the question takes its place. On
    // the direct path it stays open until SaveProjectToChosenFile closes it.
    mCore.CloseTopPopup();
    mCore.ShowConfirmation(VX_MESSAGE_WARNING, "File already exists! Overwrite?", "Cancel", "OK",
                           mCore.CloseTopPopupAction(), [this, aAfterSaved] { SaveProjectToChosenFile(aAfterSaved); });
    return;
  }
  SaveProjectToChosenFile(aAfterSaved);
}

void VxProjectPage::SaveProjectToChosenFile(const std::function<void()>& aAfterSaved) {
  // Exactly one popup is closed on either path: the overwrite question if one was asked, else the
  // save dialog itself. Closing another one in the callers would remove a popup too many.
  mCore.CloseTopPopup();
  print_green("New filename set. Saving.", "PROJECT");
  const VxProjectSaveTarget& target = mProjectSaveTarget;
  SaveProjectAs(ProjectFilePath(target.mFolder, target.mFileName), aAfterSaved);
}

void VxProjectPage::SaveProjectAs(const std::string& aPath, const std::function<void()>& aAfterSaved) {
  print_green("Filename is " + aPath, "PROJECT");
  // Unlike a save to the known file, this one may give the project a new place, so on success the
  // path line is redrawn from the project port. On failure the line, the recent projects and the
  // follow-up are all left alone.
  const int result = mProjectPort.SaveProject(aPath);
  if (result == 0) {
    RedrawProjectPath();
    mProjectFolders.AddRecentProject(aPath);
    mRecentProjects.RedrawRecentProjects("");
    mCore.PostStatusMessage("The project was saved successfully");
    if (aAfterSaved) aAfterSaved();
    return;
  }
  ReportError("Failed while saving new/renamed project file", result, "PROJECT");
  mCore.ShowMessageBox(VX_MESSAGE_FAILURE, "Operation failed. Error " + std::to_string(result) + ".",
                       mCore.CloseTopPopupAction());
}

// ---- Songs of the project ----

void VxProjectPage::OpenProjectSong(int aRow) {
  // The pick is recorded and the buttons enabled before the song is opened, so a song that fails
  // to open can still be deleted or looked at in its properties.
  mSelectedProjectSong = aRow;
  SetSongButtonsEnabled(true);
  const auto [result, message] = mProjectPort.OpenProjectSong(aRow);
  // With 0 the song becomes the current one. A positive result shows the port's message, and a
  // negative one shows nothing; in both cases the previously open song stays in the editors.
  if (result == 0) {
    if (const std::shared_ptr<const VxTune> song = mSongPort.GetCurrentSong()) {
      print_("Community Type: " + UnknownConstantText("VX_SONG_KIND", song->GetCommunityKind()));
      print_("Community ID: " + std::to_string(song->GetCommunityId()));
    }
    // The open row is kept apart from the selected row because a failed pick moves only the
    // selection: with row 2 open and a failed pick of row 4, the values are 2 and 4.
    mOpenProjectSong = aRow;
    mTransport.StopSong(true);
    // The current song now comes from the project, so the catalogue list must not go on showing a
    // selected row.
    mCore.Host().SelectRow(VX_WIDGET_CATALOGUE_SONG_LIST, -1);
    mCurrentSong.RefreshForCurrentSong();
  } else if (result > 0) {
    mCore.ShowMessageBox(VX_MESSAGE_WARNING, message, mCore.CloseTopPopupAction());
  }
}

void VxProjectPage::ClearProjectSongSelection() {
  mCore.Host().SelectRow(VX_WIDGET_PROJECT_SONG_LIST, -1);
  // The comparison must come before the selection is reset. With 2 selected and 2 open, both
  // become -1; with 4 selected and 2 open, the open row stays 2.
  if (mSelectedProjectSong == mOpenProjectSong) mOpenProjectSong = -1;
  mSelectedProjectSong = -1;
  SetSongButtonsEnabled(false);
}

void VxProjectPage::AskDeleteSelectedSong() {
  if (mSelectedProjectSong < 0) return;
  mCore.ShowConfirmation(VX_MESSAGE_QUESTION, "Delete selected song?", "Cancel", "OK", mCore.CloseTopPopupAction(),
                         [this] { DeleteSelectedSong(); });
}

void VxProjectPage::DeleteSelectedSong() {
  mCore.CloseTopPopup();
  // The selection is tested again because the answer comes some time after the question was asked.
  if (mSelectedProjectSong < 0) return;
  // If the port refuses the removal, the list, the selection and the current song all stay as they
  // were.
  if (mProjectPort.RemoveProjectSong(mSelectedProjectSong) != VX_STATUS_ALLOK) return;
  RedrawProjectSongList();
  // When the deleted song is the one in the editors, it is dropped first and the views are
  // refreshed afterwards, so they no longer show it. The test needs the old row numbers, which is
  // why the selection is cleared last.
  if (mSelectedProjectSong == mOpenProjectSong) {
    mSongPort.DropCurrentSong();
    mCurrentSong.RefreshForCurrentSong();
  }
  ClearProjectSongSelection();
}

// ---- Closing with unsaved changes ----

bool VxProjectPage::HasUnsavedChanges() { return mProjectPort.IsProjectUnsaved(); }

// The stored id is not reset when the question is answered, so having an id is not enough: it must
// also still be on the popup stack.
bool VxProjectPage::IsSaveQuestionOpen() const {
  const std::vector<VxPopupId>& open = mCore.PopupStack();
  return mSaveQuestion && std::find(open.begin(), open.end(), *mSaveQuestion) != open.end();
}

void VxProjectPage::AskSaveBeforeClose() {
  // A second close request while the question waits asks nothing more.
  if (IsSaveQuestionOpen()) return;
  // "Yes" keeps the work: it has the focus, and Enter and Escape give it; "No" must be chosen.
  mSaveQuestion = mCore.ShowConfirmation(
      VX_MESSAGE_WARNING, kUnsavedQuestion, "No", "Yes", [this] { DiscardAndQuit(); }, [this] { SaveBeforeClose(); },
      true);
}

void VxProjectPage::SaveBeforeClose() {
  // The question has to close before the save starts, because a project without a file opens the
  // "Save Project" dialog, and a later close would remove that dialog.
  mCore.CloseTopPopup();
  // The program keeps running; a later close request passes once the save cleared the mark.
  SaveProject();
}

void VxProjectPage::EndProgramAfterSaveQuestion() {
  // Without unsaved changes the exit is requested at once and no popup appears.
  if (!HasUnsavedChanges()) {
    mCore.RequestExit();
    return;
  }
  // The id is shared with AskSaveBeforeClose, so at most one of the two questions is up. If the
  // other one is already open, it keeps its own answers, and its "Yes" saves without ending the
  // program.
  if (IsSaveQuestionOpen()) return;
  mSaveQuestion = mCore.ShowConfirmation(
      VX_MESSAGE_WARNING, kUnsavedQuestion, "No", "Yes", [this] { DiscardAndQuit(); },
      [this] {
        mCore.CloseTopPopup();
        // Ends once the project is saved: at once to its file, or when the "Save Project" dialog's save
        // succeeded. A cancelled dialog or a failed save keeps the program running with the work.
        SaveProject(false, [this] { mCore.RequestExit(); });
      },
      true);
}

void VxProjectPage::DiscardAndQuit() {
  mCore.CloseTopPopup();
  // The mark is cleared before the exit is requested, so HasUnsavedChanges answers false from here
  // on and a close check does not ask the question again.
  mProjectPort.MarkProjectSaved();
  // The next tick logs the user out and ends the program; the project file is not written.
  mCore.RequestExit();
}

// ---- Helpers ----

void VxProjectPage::SetSongButtonsEnabled(bool aEnabled) {
  // These three buttons act on the selected row. A pick enables them and clearing the selection
  // disables them, so they should be switched only together with mSelectedProjectSong.
  for (const std::string_view button :
       {VX_WIDGET_EDIT_SELECTED_SONG_BUTTON, VX_WIDGET_SONG_PROPERTIES_BUTTON, VX_WIDGET_DELETE_SONG_BUTTON}) {
    mCore.Host().SetEnabled(button, aEnabled);
  }
}

// Shared by the project settings and the new project popup. The texts and aApply are captured by
// value because the pane is built, and its buttons are clicked, after the arguments are gone.
// aApply must close the popup itself, as both current handlers do first; only the cancel callback
// closes it here.
void VxProjectPage::OpenProjectPropertiesPopup(const std::string& aTitle, const std::string& aArtist,
                                               const std::string& aProjectTitle, const VxPopupSize& aSize,
                                               std::function<void(const std::string&, const std::string&)> aApply) {
  VxPopupRequest request;
  request.mTitle = aTitle;
  request.mSize = aSize;
  request.mOverlay = mCore.PopupOverlayColour();
  request.mContent = VxWidgetContent{
      aTitle, [this, aTitle, aArtist, aProjectTitle, aApply = std::move(aApply)](QWidget* aParent) -> QWidget* {
        return new VxProjectPropertiesPane(
            aArtist, aProjectTitle,
            [this, aTitle, aApply](const std::string& aAuthor, const std::string& aNewTitle) {
              mCore.RunReportingFailures(aTitle, [&] { aApply(aAuthor, aNewTitle); });
            },
            [this] { mCore.CloseTopPopup(); }, aParent);
      }};
  mCore.OpenPopup(std::move(request));
}

// The registered handlers refer to this page, so it must exist for as long as the registry can run
// them.
void VxProjectPage::RegisterActions(VxActionRegistry& aActions) {
  RegisterPageActions<VxProjectPage>(aActions, *this,
                                     {
                                         {VX_ACTION_OPEN_NEW_PROJECT_SETTINGS, &VxProjectPage::OpenNewProjectSettings},
                                         {VX_ACTION_OPEN_LOAD_PROJECT_DIALOG, &VxProjectPage::OpenLoadProjectDialog},
                                         {VX_ACTION_OPEN_PROJECT_SETTINGS, &VxProjectPage::OpenProjectSettings},
                                         {VX_ACTION_OPEN_SONG_PROPERTIES, &VxProjectPage::OpenSongProperties},
                                         {VX_ACTION_ASK_DELETE_SELECTED_SONG, &VxProjectPage::AskDeleteSelectedSong},
                                     });
  // The two save actions need lambdas because they pass an argument: false writes straight to a
  // known file, true shows the dialog every time.
  aActions.RegisterAction(VX_ACTION_SAVE_PROJECT, [this] { SaveProject(false); });
  aActions.RegisterAction(VX_ACTION_SAVE_PROJECT_AS, [this] { SaveProject(true); });
}
