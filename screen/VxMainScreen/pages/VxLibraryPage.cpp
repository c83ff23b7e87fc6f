// VxLibraryPage: the user's SoundFont files: the file list with a status per file, adding a file
// through the "Add Soundfont File" dialog, removing the selected one, and the file pane, preset list
// and preset pane of the picked file. Row i of the file list is always record i of the engine's
// SoundFont list; the user settings keep the list's paths and the dialog's folder.
#include "VxLibraryPage.h"
#include "VxActionRegistry.h"
#include "VxLayoutActions.h"

#include <cstdio>
#include <filesystem>
#include <utility>
#include <vector>

#include <QDir>

#include "VxFileDialogs.h"
#include "VxLog.h"
#include "VxScreenCore.h"
#include "VxSoundfontList.h"
#include "VxLibraryPort.h"
#include "VxUserSettingPorts.h"

namespace {

// Site codes of the consistency checks.
constexpr std::int64_t kSiteRemoveWithoutSelection = 62830483;
constexpr std::int64_t kSiteFilePickList = 56767845;
constexpr std::int64_t kSitePresetPickList = 67881234;
constexpr std::int64_t kSitePresetWithoutFile = 78903452;

constexpr const char* kAddDialogTitle = "Add Soundfont File";
constexpr const char* kAlreadyListed = "This file is already on the list.";
// Stands for an empty text of a file that is shown, while "(none)" fills the panes when no file or
// preset is shown, so the two cases stay distinguishable on screen.
constexpr const char* kNotSet = "(not set)";
constexpr const char* kNone = "(none)";
// The names the two pick handlers expect in aList. They are compared as exact text, so a list that
// passes another name is reported by the handler's first check.
constexpr const char* kFileListName = "GeneratedMIDIFileFolder";
constexpr const char* kPresetListName = "GeneratedMIDIFilePresets";

// The eight fields of the file pane and the four of the preset pane, in their order.
constexpr std::string_view kFilePaneFields[] = {
    VX_WIDGET_SOUNDFONT_PATH,         VX_WIDGET_SOUNDFONT_BANK_NAME, VX_WIDGET_SOUNDFONT_INSTRUMENT_COUNT,
    VX_WIDGET_SOUNDFONT_SAMPLE_COUNT, VX_WIDGET_SOUNDFONT_DATE,      VX_WIDGET_SOUNDFONT_COPYRIGHT,
    VX_WIDGET_SOUNDFONT_AUTHOR,       VX_WIDGET_SOUNDFONT_COMMENTS};
// ClearPresetPane walks this table. A field that OnSoundfontPresetPick writes but that is not
// listed here would keep an old preset's value after a clear.
constexpr std::string_view kPresetPaneFields[] = {VX_WIDGET_PRESET_BANK, VX_WIDGET_PRESET_NUMBER, VX_WIDGET_PRESET_NAME,
                                                  VX_WIDGET_PRESET_INSTRUMENTS};

std::string OrNotSet(const std::string& aText) { return aText.empty() ? kNotSet : aText; }

// The last component of a path (the text after its last separator).
std::string LastComponent(const std::string& aPath) {
  // Only a forward slash counts as a separator. In "/home/a/Piano.sf2" the last one is at index 7,
  // so the text from index 8, "Piano.sf2", is returned; a path that ends in a slash gives an empty
  // text.
  const std::size_t slash = aPath.find_last_of('/');
  return slash == std::string::npos ? aPath : aPath.substr(slash + 1);
}

// "bank:preset", each at least three digits.
std::string PresetNumberText(std::int64_t aBank, std::int64_t aNumber) {
  // Room for two 64-bit numbers of up to 20 characters each with their sign, the colon and the end
  // mark, 42 in all. Bank 0 and preset 24 give "000:024"; a number above 999 is written in full,
  // since the width is only a minimum.
  char text[48];
  std::snprintf(text, sizeof text, "%03lld:%03lld", static_cast<long long>(aBank), static_cast<long long>(aNumber));
  return text;
}

// A preset's whole-number or text field; 0 or "" when it has none of that kind.
std::int64_t IntegerOf(const VxJson& aPreset, const char* aKey) {
  // The type is checked before the value is read, so a missing key, a text "5" or a fraction 5.5
  // gives 0 instead of an exception, and one odd preset cannot stop the whole list from being
  // drawn.
  const auto it = aPreset.find(aKey);
  return it != aPreset.end() && it->is_number_integer() ? it->get<std::int64_t>() : 0;
}

std::string TextOf(const VxJson& aPreset, const char* aKey) {
  const auto it = aPreset.find(aKey);
  return it != aPreset.end() && it->is_string() ? it->get<std::string>() : std::string();
}

}  // namespace

VxLibraryPage::VxLibraryPage(VxScreenCore& aCore, VxLibraryPort& aLibraryPort, VxSoundfontFolderPort& aSoundfontFolder)
    : mCore(aCore), mLibraryPort(aLibraryPort), mSoundfontFolder(aSoundfontFolder) {}

// ---------------------------------------------------------------------------------------------------
// The file list

void VxLibraryPage::RedrawSoundfontList() {
  std::vector<VxTextRecord> rows;
  for (const VxSoundfontList::Record& record : mLibraryPort.SoundfontList().GetRecords()) {
    if (!record) continue;
    // The name column doubles as the status column: a usable file shows its bank name, or "(not
    // set)" when that is empty, and a file in any other state shows the label of that state
    // instead.
    std::string name = record->GetStatus() == VX_SOUNDFONT_OK ? OrNotSet(record->GetBankName())
                                                              : std::string(VxSoundFontStateLabel(record->GetStatus()));
    rows.push_back({{"filename", LastComponent(record->GetPath())},
                    {"name", std::move(name)},
                    {"instruments", std::to_string(record->CountPresets())}});
  }
  mCore.Host().SetRecords(VX_WIDGET_SOUNDFONT_FILE_LIST, rows);
}

void VxLibraryPage::OpenAddSoundfontDialog() {
  std::string folder = mSoundfontFolder.GetSoundfontFolder();
  // With no folder stored yet, the dialog starts in the user's home folder.
  if (folder.empty()) folder = QDir::homePath().toStdString();
  // The pane's middle argument is not needed here: folder and name alone make up the path. The
  // callback holds this page by pointer, so the page must outlive the dialog.
  auto load = [this](const std::string& aFolder, const std::vector<std::string>&, const std::string& aName) {
    mCore.RunReportingFailures("SoundFont add", [&] { AddSoundfontFile(aFolder, aName); });
  };
  auto cancel = mCore.CloseTopPopupAction();
  // The factory captures the folder and both callbacks by value, so it does not depend on this
  // method's locals still existing when the widget is built.
  VxWidgetContent content{kAddDialogTitle, [folder, load, cancel](QWidget* aParent) -> QWidget* {
                            return new VxOpenFilePane(folder, {"*.sf2"}, load, cancel, VxFilePlaces(), aParent);
                          }};
  mCore.OpenPopup(VxPopupRequest{kAddDialogTitle, std::move(content),
                                 VxPopupSize{false, VX_FILE_DIALOG_WIDTH, VX_FILE_DIALOG_HEIGHT},
                                 mCore.PopupOverlayColour()});
}

void VxLibraryPage::AddSoundfontFile(const std::string& aFolder, const std::string& aFileName) {
  // CloseTopPopup takes whichever popup is topmost, so the dialog has to go before a message box
  // opens below. The other way round, the box would be closed and the dialog would stay.
  mCore.CloseTopPopup();
  // The name joins the folder as typed; a name typed as a full path stands for itself.
  const std::string path = aFileName.starts_with('/') ? aFileName : aFolder + "/" + aFileName;
  print_green("Filename is " + path, "LIBRARY");
  // Remembered also when the file is refused.
  mSoundfontFolder.SetSoundfontFolder(aFolder);
  VxSoundfontList& list = mLibraryPort.SoundfontList();
  // A listed file ends here with a notice, before AddFile, so the list and the stored paths stay
  // as they are; only the folder has been remembered.
  if (list.IsListed(path)) {
    mCore.ShowMessageBox(VX_MESSAGE_INFORMATION, kAlreadyListed, mCore.CloseTopPopupAction());
    return;
  }
  const int status = list.AddFile(path);
  // The paths are taken from the list after AddFile and stored whatever the status was, so the
  // settings follow what the list holds rather than what this method thinks was added.
  mSoundfontFolder.SetSoundfontPaths(list.GetPaths());
  const std::string message(VxSoundFontStateMessage(status));
  // Only an accepted file redraws the rows. A missing file gets its own warning, and every other
  // status shows the text for a corrupt file, whatever its code.
  switch (status) {
    case VX_SOUNDFONT_OK:
      RedrawSoundfontList();
      mCore.ShowMessageBox(VX_MESSAGE_SUCCESS, message, mCore.CloseTopPopupAction());
      break;
    case VX_SOUNDFONT_MISSING:
      mCore.ShowMessageBox(VX_MESSAGE_WARNING, message, mCore.CloseTopPopupAction());
      break;
    default:
      mCore.ShowMessageBox(VX_MESSAGE_FAILURE, std::string(VxSoundFontStateMessage(VX_SOUNDFONT_CORRUPT)),
                           mCore.CloseTopPopupAction());
      break;
  }
}

void VxLibraryPage::RemoveSelectedSoundfont() {
  const int selected = mSelectedSoundfont;
  ReportIfFalse(kSiteRemoveWithoutSelection, selected >= 0);
  // Keeps -1, the value for no selection, from reaching RemoveAt.
  if (selected < 0) return;
  VxSoundfontList& list = mLibraryPort.SoundfontList();
  // Only the list entry goes; the file stays on disk.
  list.RemoveAt(selected);
  // The rows and the stored paths are both read from the list, so they must follow RemoveAt;
  // before it, they would still contain the removed file.
  RedrawSoundfontList();
  mSoundfontFolder.SetSoundfontPaths(list.GetPaths());
  // Both panes may still describe the removed file. ClearFilePane empties the preset list but
  // leaves the preset pane alone, so both calls are needed.
  ClearPresetPane();
  ClearFilePane();
  mCore.Host().SetEnabled(VX_WIDGET_REMOVE_SOUNDFONT_BUTTON, false);
}

// ---------------------------------------------------------------------------------------------------
// The file pane and the presets

void VxLibraryPage::OnSoundfontFilePick(int aRow, std::string_view aList) {
  ReportIfFalse(kSiteFilePickList, aList == kFileListName);
  const VxSoundfontList::Record record = mLibraryPort.SoundfontList().RecordAt(aRow);
  // A row without a record changes nothing: the panes, the selection and the remove button stay as
  // they were.
  if (!record) return;
  ShowSoundfontFile(*record);
  // The selection is taken only after the record was found and shown. OnSoundfontPresetPick and
  // RemoveSelectedSoundfont both work from this row.
  mSelectedSoundfont = aRow;
  mCore.Host().SetEnabled(VX_WIDGET_REMOVE_SOUNDFONT_BUTTON, true);
}

void VxLibraryPage::ShowSoundfontFile(const VxSoundfontInfo& aFile) {
  VxWidgetHost& host = mCore.Host();
  host.SetText(VX_WIDGET_SOUNDFONT_PATH, aFile.GetPath());
  // Texts that a file may leave empty go through OrNotSet. The path and the counts are written as
  // they are, so a file without samples shows 0.
  host.SetText(VX_WIDGET_SOUNDFONT_BANK_NAME, OrNotSet(aFile.GetBankName()));
  host.SetText(VX_WIDGET_SOUNDFONT_INSTRUMENT_COUNT, std::to_string(aFile.GetInstrumentCount()));
  host.SetText(VX_WIDGET_SOUNDFONT_SAMPLE_COUNT, std::to_string(aFile.GetSampleCount()));
  host.SetText(VX_WIDGET_SOUNDFONT_DATE, OrNotSet(aFile.GetCreationDate()));
  host.SetText(VX_WIDGET_SOUNDFONT_COPYRIGHT, OrNotSet(aFile.GetCopyright()));
  host.SetText(VX_WIDGET_SOUNDFONT_AUTHOR, OrNotSet(aFile.GetDesigners()));
  host.SetText(VX_WIDGET_SOUNDFONT_COMMENTS, OrNotSet(aFile.GetComments()));
  // The preset pane never shows a preset of another file.
  ClearPresetPane();
  std::vector<VxTextRecord> rows;
  const VxJson& presets = aFile.GetPresets();
  // Presets that are not an array leave the rows empty, and SetRecords below still runs, so the
  // presets of the file shown before disappear.
  if (presets.is_array()) {
    for (const VxJson& preset : presets) {
      if (!preset.is_object()) continue;
      rows.push_back({{"preset", PresetNumberText(IntegerOf(preset, "bank"), IntegerOf(preset, "number"))},
                      {"name", TextOf(preset, "name")}});
    }
  }
  host.SetRecords(VX_WIDGET_SOUNDFONT_PRESET_LIST, rows);
}

void VxLibraryPage::OnSoundfontPresetPick(int aRow, std::string_view aList) {
  ReportIfFalse(kSitePresetPickList, aList == kPresetListName);
  const int selected = mSelectedSoundfont;
  ReportIfFalse(kSitePresetWithoutFile, selected >= 0);
  if (selected < 0) return;
  // Only the row number is kept between picks, so the record is looked up again here. Without one,
  // the preset pane stays untouched.
  const VxSoundfontList::Record record = mLibraryPort.SoundfontList().RecordAt(selected);
  if (!record) return;
  const VxJson preset = record->GetPreset(aRow);
  // Covers a row for which the record returns no usable preset; the pane then keeps its present
  // text.
  if (!preset.is_object() || preset.empty()) return;
  std::string instruments;
  const auto used = preset.find("instruments");
  if (used != preset.end() && used->is_array()) {
    // Puts line breaks between the names but none at the start or end. An entry that is no text
    // still takes its line: "A", 5, "B" gives "A", an empty line and "B".
    bool first = true;
    for (const VxJson& name : *used) {
      if (!first) instruments += '\n';
      first = false;
      if (name.is_string()) instruments += name.get<std::string>();
    }
  }
  VxWidgetHost& host = mCore.Host();
  // The pane shows plain numbers, without the padding of the preset list: bank 0 reads "0" here
  // and "000" in the row.
  host.SetText(VX_WIDGET_PRESET_BANK, std::to_string(IntegerOf(preset, "bank")));
  host.SetText(VX_WIDGET_PRESET_NUMBER, std::to_string(IntegerOf(preset, "number")));
  host.SetText(VX_WIDGET_PRESET_NAME, TextOf(preset, "name"));
  host.SetText(VX_WIDGET_PRESET_INSTRUMENTS, instruments);
}

void VxLibraryPage::ClearPresetPane() {
  for (const std::string_view field : kPresetPaneFields) mCore.Host().SetText(field, kNone);
}

void VxLibraryPage::ClearFilePane() {
  mCore.Host().SetRecords(VX_WIDGET_SOUNDFONT_PRESET_LIST, {});
  for (const std::string_view field : kFilePaneFields) mCore.Host().SetText(field, kNone);
}

// Only the two button actions are registered here; the list picks are not among them.
void VxLibraryPage::RegisterActions(VxActionRegistry& aActions) {
  RegisterPageActions<VxLibraryPage>(aActions, *this,
                                     {
                                         {VX_ACTION_OPEN_ADD_SOUNDFONT_DIALOG, &VxLibraryPage::OpenAddSoundfontDialog},
                                         {VX_ACTION_REMOVE_SELECTED_SOUNDFONT, &VxLibraryPage::RemoveSelectedSoundfont},
                                     });
}
