// VxProjectPage: its construction and the question before closing with unsaved changes; the project
// page's issue adds the definitions of its other handlers here.
#include "VxProjectPage.h"

#include "VxScreenCore.h"

namespace {

constexpr const char* kUnsavedQuestion = "Project was not saved! Do you want to save?";

}  // namespace

VxProjectPage::VxProjectPage(VxScreenCore& aCore) : mCore(aCore) {}

bool VxProjectPage::HasUnsavedChanges() { return mCore.Engine().IsProjectUnsaved(); }

void VxProjectPage::AskSaveBeforeClose() {
  mCore.ShowConfirmation(
      VX_MESSAGE_WARNING, kUnsavedQuestion, "No", "Yes", [this] { DiscardAndQuit(); },
      [this] { SaveBeforeClose(); });
}

void VxProjectPage::SaveBeforeClose() {
  mCore.CloseTopPopup();
  // The program keeps running; a later close request passes once the save cleared the mark.
  if (mCore.Pages().saveProject) mCore.Pages().saveProject();
}

void VxProjectPage::DiscardAndQuit() {
  mCore.CloseTopPopup();
  mCore.Engine().MarkProjectSaved();
  // The next tick logs the user out and ends the program; the project file is not written.
  mCore.RequestExit();
}
