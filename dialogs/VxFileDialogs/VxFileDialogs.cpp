/*
 * Builds the panes for opening and saving files and for a format's quality setting. The base pane
 * keeps two folders: the one its list shows, and the last one used, which the label shows and
 * which also follows the selection. Place buttons, the Up button and activated folders change both
 * through ShowInList, while a selection goes through ChoosePaths and fills the name field. The
 * open and save panes add their buttons and hand the current state to callbacks run by
 * VxRunGuarded. In the save pane the file type drives the list's filter and decides whether the
 * format options can be opened.
 */
#include "VxFileDialogs.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QFontMetrics>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QSlider>
#include <QTreeView>
#include <QVBoxLayout>

#include "VxDropDownList.h"
#include "VxGuarded.h"
#include "VxRowList.h"

namespace {

// Compares bytes, so upper and lower case differ: "A.MID" does not end with ".mid". The length
// test keeps the subtraction from wrapping below zero.
bool EndsWith(const std::string& aText, const std::string& aEnd) {
  return aText.size() >= aEnd.size() && aText.compare(aText.size() - aEnd.size(), aEnd.size(), aEnd) == 0;
}

QStringList PatternList(const std::vector<std::string>& aPatterns) {
  QStringList patterns;
  for (const std::string& pattern : aPatterns) patterns << VxQ(pattern);
  return patterns;
}

QPushButton* Button(const QString& aText, const char* aName, QWidget* aParent) {
  auto* button = new QPushButton(aText, aParent);
  button->setObjectName(QString::fromLatin1(aName));
  return button;
}

const QString kHighlight = QStringLiteral("background-color: rgb(255, 128, 128); color: black;");

}  // namespace

// ---------------------------------------------------------------------------------------------------
// File types

const std::vector<VxFileType>& VxProjectFileTypes() {
  static const std::vector<VxFileType> types{{"Project files (*.tuvora)", {"*.tuvora"}}};
  return types;
}

const std::vector<VxFileType>& VxMidiFileTypes() {
  static const std::vector<VxFileType> types{{"MIDI files (*.mid, *.midi)", {"*.mid", "*.midi"}}};
  return types;
}

// The first pattern of a type has a special role: VxNameWithExtension appends it, the save pane
// recognises the type by it, and the format options depend on it. For the second type here, that
// makes ".wav" the extension added to a bare name.
const std::vector<VxFileType>& VxAudioFileTypes() {
  static const std::vector<VxFileType> types{
      {"All files (*.*)", {"*.*"}},
      {"Microsoft Wave files (*.wav)", {"*.wav"}},
      {"Audio Interchange files (*.aiff, *.aif)", {"*.aiff", "*.aif"}},
      {"Sun Microsystems AU files (*.au)", {"*.au"}},
      {"Audio Visual Research files (*.avr)", {"*.avr"}},
      {"Core Audio Format files (*.caf)", {"*.caf"}},
      {"Free Lossless Audio Codec files (*.flac)", {"*.flac"}},
      {"MATLAB Audio files (*.mat)", {"*.mat"}},
      {"Ogg Vorbis Audio files (*.oga)", {"*.oga"}},
      {"Ensoniq PARIS Audio files (*.paf)", {"*.paf"}},
      {"Sound Designer II Audio files (*.sd2)", {"*.sd2"}},
      {"IRCAM / MTU Sound files (*.sf)", {"*.sf"}},
      {"Creative Labs Voice files (*.voc)", {"*.voc"}},
      {"Sony Wave64 Audio files (*.w64)", {"*.w64"}},
  };
  return types;
}

std::string VxNameWithExtension(const std::string& aName, const std::vector<std::string>& aFilter,
                                const std::string& aAnyExtension) {
  // Drops a leading star, so "*.mid" becomes ".mid". The pattern "*.*" names no real extension and
  // is replaced by the one the caller gives.
  auto extension = [&](const std::string& aPattern) {
    const std::string shown = aPattern.rfind('*', 0) == 0 ? aPattern.substr(1) : aPattern;
    return shown == ".*" ? aAnyExtension : shown;
  };
  // A name that already fits one of the patterns stays as it is. With "*.mid" and "*.midi",
  // "song.midi" is returned unchanged and "song" becomes "song.mid".
  for (const std::string& pattern : aFilter) {
    if (EndsWith(aName, extension(pattern))) return aName;
  }
  return aFilter.empty() ? aName : aName + extension(aFilter.front());
}

std::string VxFormatOptionCaption(const std::vector<std::string>& aFilter) {
  if (aFilter.empty()) return "?";
  if (EndsWith(aFilter.front(), ".flac")) return "Compression Speed:";
  if (EndsWith(aFilter.front(), ".oga")) return "Quality:";
  return "?";
}

// Tests the same two endings as VxFormatOptionCaption; a format added to one needs adding to the
// other, or its options would open under the caption "?".
bool VxFilterHasFormatOptions(const std::vector<std::string>& aFilter) {
  return !aFilter.empty() && (EndsWith(aFilter.front(), ".flac") || EndsWith(aFilter.front(), ".oga"));
}

// ---------------------------------------------------------------------------------------------------
// Places, folder label, file list, name field

VxFilePaneBase::VxFilePaneBase(const std::string& aFolder, const std::vector<std::string>& aFilters,
                               std::vector<VxFilePlace> aPlaces, QWidget* aParent)
    : QWidget(aParent), mPlaces(std::move(aPlaces)) {
  // Places beyond the number of buttons are dropped, so every remaining place has its own button.
  if (static_cast<int>(mPlaces.size()) > VX_FILE_PLACE_BUTTONS) mPlaces.resize(VX_FILE_PLACE_BUTTONS);

  auto* placesRow = new QHBoxLayout();
  placesRow->setSpacing(4);
  // All the buttons are created even when there are fewer places, and the spare ones are hidden
  // and disabled. Button numbers start at 1 while both vectors start at 0, so place 0 belongs to
  // "placeButton1".
  for (int i = 0; i < VX_FILE_PLACE_BUTTONS; ++i) {
    auto* button = new QPushButton(this);
    button->setObjectName(QStringLiteral("placeButton%1").arg(i + 1));
    if (i < static_cast<int>(mPlaces.size())) {
      button->setText(VxQ(mPlaces[static_cast<std::size_t>(i)].mCaption));
      button->setToolTip(VxQ(mPlaces[static_cast<std::size_t>(i)].mPath));
      connect(button, &QPushButton::clicked, this, [this, i] { SelectPlace(i + 1); });
    } else {
      button->setVisible(false);
      button->setEnabled(false);
    }
    placesRow->addWidget(button);
    mPlaceButtons.push_back(button);
  }
  placesRow->addStretch(1);

  mFolderLabel = new QLabel(this);
  // The label is cut to its width limit; it never widens the dialog.
  mFolderLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  mFolderLabel->setObjectName(QStringLiteral("lastUsedFolder"));
  mFolderLabel->setTextFormat(Qt::PlainText);
  QFont labelFont = mFolderLabel->font();
  labelFont.setPixelSize(VX_FOLDER_LABEL_FONT_SIZE);
  mFolderLabel->setFont(labelFont);
  auto* up = Button(QStringLiteral("Up"), "parentFolderButton", this);
  connect(up, &QPushButton::clicked, this, [this] {
    // Up starts from the folder in the list, not from the label. With "/music" listed and
    // "/music/demos" selected, it opens "/". At the root cdUp fails and nothing changes.
    QDir folder(VxQ(mCurrentFolder));
    if (folder.cdUp()) OpenFolder(folder.absolutePath().toStdString());
  });
  placesRow->addWidget(up);

  mModel = new QFileSystemModel(this);
  // AllDirs exempts folders from the name filters, so the user can still walk through folders
  // while only matching files are listed.
  mModel->setFilter(QDir::AllDirs | QDir::Files | QDir::NoDotAndDotDot | QDir::Drives);
  // Files that do not match are hidden; by default the model would show them greyed out.
  mModel->setNameFilterDisables(false);
  mModel->setReadOnly(true);
  mFileList = new QTreeView(this);
  mFileList->setObjectName(QStringLiteral("fileList"));
  mFileList->setAccessibleName(QStringLiteral("Files and folders"));
  mFileList->setModel(mModel);
  mFileList->setRootIsDecorated(false);
  // The tree serves as a flat list of one folder: rows do not expand, and activating a folder
  // moves the whole list into it.
  mFileList->setItemsExpandable(false);
  mFileList->setSelectionMode(QAbstractItemView::SingleSelection);
  mFileList->setEditTriggers(QAbstractItemView::NoEditTriggers);
  mFileList->setSortingEnabled(true);
  mFileList->sortByColumn(0, Qt::AscendingOrder);
  // Column 2 of a QFileSystemModel is the file type.
  mFileList->hideColumn(2);
  mFileList->header()->setStretchLastSection(false);
  mFileList->header()->setSectionResizeMode(0, QHeaderView::Stretch);
  // Must follow setModel, which gives the view a new selection model; a connection to an earlier
  // one would miss the selections made here.
  connect(mFileList->selectionModel(), &QItemSelectionModel::selectionChanged, this,
          [this] { VxRunGuarded("File selection", [this] { ChoosePaths(SelectedPaths()); }); });
  // Activating a file does nothing here; its name is already in the field through the selection.
  connect(mFileList, &QTreeView::activated, this, [this](const QModelIndex& aIndex) {
    if (mModel->isDir(aIndex)) OpenFolder(mModel->filePath(aIndex).toStdString());
  });
  mProblem = new QLabel(this);
  mProblem->setObjectName(QStringLiteral("folderProblem"));
  mProblem->setTextFormat(Qt::PlainText);
  mProblem->setWordWrap(true);
  mProblem->setAlignment(Qt::AlignCenter);
  mProblem->setFrameShape(QFrame::StyledPanel);
  // This label and the file list take turns in the same space: ShowInList shows one and hides the
  // other.
  mProblem->setVisible(false);

  mName = new QLineEdit(this);
  mName->setObjectName(QStringLiteral("fileNameField"));
  // A name typed as the dialog opens goes into its field.
  setFocusProxy(mName);
  auto* nameRow = new QHBoxLayout();
  nameRow->addWidget(new QLabel(QStringLiteral("File name:"), this));
  nameRow->addWidget(mName, 1);

  mLayout = new QVBoxLayout(this);
  mLayout->addLayout(placesRow);
  mLayout->addWidget(mFolderLabel);
  mLayout->addWidget(mFileList, 1);
  mLayout->addWidget(mProblem, 1);
  mLayout->addLayout(nameRow);

  // These calls use the model, the list and the labels, so they come after all of those are built.
  // The first folder is shown directly, and a place button is highlighted only if VxPlaceOfFolder
  // finds a place for it.
  SetFilters(aFilters);
  mLastFolder = aFolder;
  ShowInList(aFolder);
  RefreshFolderLabel();
  const int place = VxPlaceOfFolder(mPlaces, aFolder);
  if (place >= 0) HighlightPlace(place + 1);
}

void VxFilePaneBase::AddBottomRow(QLayout* aRow) { mLayout->addLayout(aRow); }

void VxFilePaneBase::SetFilters(const std::vector<std::string>& aFilters) {
  mModel->setNameFilters(PatternList(aFilters));
}

// Takes numbers from 1 and gives nullptr for any other, which lets HighlightPlace pass a number
// that has no button.
QPushButton* VxFilePaneBase::PlaceButton(int aButton) const {
  if (aButton < 1 || aButton > static_cast<int>(mPlaceButtons.size())) return nullptr;
  return mPlaceButtons[static_cast<std::size_t>(aButton - 1)];
}

void VxFilePaneBase::SelectPlace(int aButton) {
  // Checked against the places, not the buttons, because a spare button has no folder behind it.
  if (aButton < 1 || aButton > static_cast<int>(mPlaces.size())) return;
  const std::string folder = mPlaces[static_cast<std::size_t>(aButton - 1)].mPath;
  mLastFolder = folder;
  ShowInList(folder);
  RefreshFolderLabel();
  HighlightPlace(aButton);
}

void VxFilePaneBase::HighlightPlace(int aButton) {
  // The old highlight is cleared before the new one is set. When both are the same button, the
  // reverse order would leave it plain.
  if (QPushButton* previous = PlaceButton(mHighlighted)) previous->setStyleSheet(QString());
  if (QPushButton* button = PlaceButton(aButton)) button->setStyleSheet(kHighlight);
  mHighlighted = aButton;
}

// Moves the list and the label but leaves the highlighted place button as it is.
void VxFilePaneBase::OpenFolder(const std::string& aFolder) {
  mLastFolder = aFolder;
  ShowInList(aFolder);
  RefreshFolderLabel();
}

void VxFilePaneBase::ShowInList(const std::string& aFolder) {
  // Recorded before the checks, so even a folder that cannot be listed becomes the current one,
  // and Up starts from it.
  mCurrentFolder = aFolder;
  const QString folder = VxQ(aFolder);
  const QFileInfo info(folder);
  QString problem;
  if (!info.exists()) {
    problem = QStringLiteral("This folder does not exist:\n") + folder;
  } else if (!info.isDir()) {
    // The tests run from general to specific, so the message names the first thing that is wrong.
    // Listing a folder's entries takes the right to enter it as well as to read it, hence both
    // permissions below.
    problem = QStringLiteral("This is not a folder:\n") + folder;
  } else if (!info.isReadable() || !info.isExecutable()) {
    problem = QStringLiteral("You may not read this folder:\n") + folder;
  }
  // Leaving a folder drops its selection without touching the name the user typed.
  const QSignalBlocker quiet(mFileList->selectionModel());
  // Unblocked, this would reach ChoosePaths with no paths and empty the name field.
  mFileList->clearSelection();
  mProblem->setText(problem);
  mProblem->setVisible(!problem.isEmpty());
  mFileList->setVisible(problem.isEmpty());
  // The model moves only to a folder that passed the checks. On a problem the hidden list keeps
  // its earlier root.
  if (problem.isEmpty()) mFileList->setRootIndex(mModel->setRootPath(folder));
}

// Measures with the font size the label was given in the constructor, so the cut text fits the
// limit as drawn. The tooltip keeps the full path.
void VxFilePaneBase::RefreshFolderLabel() {
  QFont font = mFolderLabel->font();
  font.setPixelSize(VX_FOLDER_LABEL_FONT_SIZE);
  const QFontMetrics metrics(font);
  mFolderLabel->setText(VxMiddleCutFolderText(
      VxQ(mLastFolder), [&metrics](const QString& aText) { return metrics.horizontalAdvance(aText); },
      VX_FOLDER_LABEL_LIMIT));
  mFolderLabel->setToolTip(VxQ(mLastFolder));
}

// Only the first path counts. Selecting "/music/a.mid" puts "a.mid" in the name field and "/music"
// in the label. Selecting a folder puts that folder in the label and empties the name; no
// selection empties the name and leaves the label alone. The folder in the list does not change in
// any of these cases.
void VxFilePaneBase::ChoosePaths(const std::vector<std::string>& aPaths) {
  QString chosen;
  if (!aPaths.empty()) {
    const QFileInfo info(VxQ(aPaths.front()));
    if (info.isFile()) {
      chosen = info.fileName();
      mLastFolder = info.absolutePath().toStdString();
      RefreshFolderLabel();
    } else if (info.isDir()) {
      mLastFolder = aPaths.front();
      RefreshFolderLabel();
    }
  }
  mName->setText(chosen);
}

std::vector<std::string> VxFilePaneBase::SelectedPaths() const {
  std::vector<std::string> paths;
  // Asking for column 0 gives one index per selected row instead of one per cell. Single selection
  // means the result holds at most one path.
  for (const QModelIndex& index : mFileList->selectionModel()->selectedRows(0)) {
    paths.push_back(mModel->filePath(index).toStdString());
  }
  return paths;
}

std::string VxFilePaneBase::FileName() const { return mName->text().toStdString(); }

// Empty when the current folder can be listed, since ShowInList writes the label's text each time.
std::string VxFilePaneBase::FolderProblem() const { return mProblem->text().toStdString(); }

// ---------------------------------------------------------------------------------------------------
// Open

VxOpenFilePane::VxOpenFilePane(const std::string& aFolder, const std::vector<std::string>& aFilters, LoadHandler aLoad,
                               std::function<void()> aCancel, std::vector<VxFilePlace> aPlaces, QWidget* aParent)
    : VxFilePaneBase(aFolder, aFilters, std::move(aPlaces), aParent),
      mLoad(std::move(aLoad)),
      mCancel(std::move(aCancel)) {
  // The base constructor has already built everything above this row, so only the buttons remain
  // to be added.
  auto* ok = Button(QStringLiteral("Load"), "okButton", this);
  ok->setDefault(true);
  auto* cancel = Button(QStringLiteral("Cancel"), "cancelButton", this);
  connect(ok, &QPushButton::clicked, this, [this] {
    // Folder, selection and name are all read at the click and passed on unchecked. A typed name
    // can arrive with an empty selection, so the handler has to deal with both.
    if (mLoad) VxRunGuarded("Load", [this] { mLoad(CurrentFolder(), SelectedPaths(), FileName()); });
  });
  connect(cancel, &QPushButton::clicked, this, [this] { VxRunGuarded("Cancel", mCancel); });
  auto* row = new QHBoxLayout();
  row->addStretch(1);
  row->addWidget(cancel);
  row->addWidget(ok);
  AddBottomRow(row);
}

// ---------------------------------------------------------------------------------------------------
// Save

VxSaveFilePane::VxSaveFilePane(const std::string& aFolder, std::vector<VxFileType> aTypes,
                               std::vector<std::string> aCurrentFilter, SaveHandler aSave,
                               std::function<void()> aCancel, std::vector<VxFilePlace> aPlaces, QWidget* aParent)
    : VxFilePaneBase(aFolder, aCurrentFilter, std::move(aPlaces), aParent),
      mTypes(std::move(aTypes)),
      mCurrentFilter(std::move(aCurrentFilter)),
      mSave(std::move(aSave)),
      mCancel(std::move(aCancel)) {
  // The base is initialised before the members, so it reads the filter before the filter is moved
  // into mCurrentFilter. This check and the loop below make the later calls to front() valid, as
  // those need at least one pattern.
  if (mCurrentFilter.empty()) throw std::invalid_argument("A save dialog needs the patterns of its first file type");
  for (const VxFileType& type : mTypes) {
    if (type.mLabel.empty() || type.mPatterns.empty()) {
      throw std::invalid_argument("Every file type of a save dialog needs a label and a pattern");
    }
  }
  mTypeMenu = new VxDropDownList(
      VX_FILE_TYPE_MENU_ID, [this](const std::string& aMenuId, int aPosition) { OnTypePicked(aMenuId, aPosition); },
      this);
  std::vector<std::string> labels;
  // Labels are added in the order of mTypes, so the position the menu reports is an index into it.
  for (const VxFileType& type : mTypes) labels.push_back(type.mLabel);
  mTypeMenu->SetEntries(labels);

  mTypeButton = Button(QStringLiteral("File type"), "fileTypeButton", this);
  // The type is found by its first pattern alone. If none matches, the button keeps the text "File
  // type".
  for (const VxFileType& type : mTypes) {
    if (type.mPatterns.front() == mCurrentFilter.front()) {
      mTypeButton->setText(VxQ(type.mLabel));
      break;
    }
  }
  connect(mTypeButton, &QPushButton::clicked, this, [this] { OpenTypeMenu(mTypeButton); });
  mOptionsButton = Button(QStringLiteral("Options..."), "formatOptionsButton", this);
  mOptionsButton->setEnabled(VxFilterHasFormatOptions(mCurrentFilter));
  connect(mOptionsButton, &QPushButton::clicked, this, [this] { OpenFormatOptions(); });

  auto* ok = Button(QStringLiteral("Save"), "okButton", this);
  ok->setDefault(true);
  auto* cancel = Button(QStringLiteral("Cancel"), "cancelButton", this);
  connect(ok, &QPushButton::clicked, this, [this] {
    // The filter goes along with the name because nothing here adds an extension to what the user
    // typed.
    if (mSave) VxRunGuarded("Save", [this] { mSave(CurrentFolder(), FileName(), mCurrentFilter, mOptions); });
  });
  connect(cancel, &QPushButton::clicked, this, [this] { VxRunGuarded("Cancel", mCancel); });
  auto* row = new QHBoxLayout();
  row->addWidget(mTypeButton, 1);
  row->addWidget(mOptionsButton);
  row->addStretch(0);
  row->addWidget(cancel);
  row->addWidget(ok);
  AddBottomRow(row);
}

void VxSaveFilePane::OpenTypeMenu(QWidget* aAnchor) { mTypeMenu->OpenBelow(aAnchor); }

void VxSaveFilePane::OnTypePicked(const std::string& aMenuId, int aPosition) {
  // A foreign menu id or a position outside the list is ignored, and the current type stays.
  if (aMenuId != VX_FILE_TYPE_MENU_ID || aPosition < 0 || aPosition >= static_cast<int>(mTypes.size())) return;
  const VxFileType& type = mTypes[static_cast<std::size_t>(aPosition)];
  mPickedType = aPosition;
  mTypeButton->setText(VxQ(type.mLabel));
  mCurrentFilter = type.mPatterns;
  SetFilters(mCurrentFilter);
  // Picking a format with options resets the quality to the default, even when the previous type
  // had options too.
  if (VxFilterHasFormatOptions(mCurrentFilter)) {
    mOptions = nlohmann::ordered_json{{"quality", VX_DEFAULT_QUALITY}};
    mOptionsButton->setEnabled(true);
  } else {
    mOptionsButton->setEnabled(false);
  }
}

void VxSaveFilePane::OpenFormatOptions() {
  // Only one layer can be open at a time; SetFormatOptions clears the pointer so that the next
  // call builds a new one.
  if (mOptionsLayer) return;
  // A layer over the whole pane takes every click meant for the widgets beneath until OK.
  mOptionsLayer = new QWidget(this);
  mOptionsLayer->setObjectName(QStringLiteral("formatOptionsLayer"));
  mOptionsLayer->setAttribute(Qt::WA_StyledBackground);
  // The name selector limits the dark background to the layer; a rule without it would also apply
  // to the frame and the widgets inside.
  mOptionsLayer->setStyleSheet(QStringLiteral("#formatOptionsLayer { background-color: rgba(0, 0, 0, 110); }"));
  mOptionsLayer->setGeometry(rect());
  auto* frame = new QFrame(mOptionsLayer);
  frame->setObjectName(QStringLiteral("formatOptionsFrame"));
  frame->setFrameShape(QFrame::StyledPanel);
  // The frame fills its own background, or the dimmed pane would show through it.
  frame->setAutoFillBackground(true);
  frame->setFixedSize(VX_FORMAT_OPTIONS_WIDTH, VX_FORMAT_OPTIONS_HEIGHT);
  auto* title = new QLabel(QString::fromLatin1(VX_FORMAT_OPTIONS_TITLE), frame);
  QFont font = title->font();
  font.setBold(true);
  title->setFont(font);
  double quality = VX_DEFAULT_QUALITY;
  // A quality confirmed earlier is offered again. The type is tested first because get would throw
  // on a value that is not a number.
  if (mOptions.is_object() && mOptions.contains("quality") && mOptions["quality"].is_number()) {
    quality = mOptions["quality"].get<double>();
  }
  auto* content = new VxFormatOptionsPane(
      VxFormatOptionCaption(mCurrentFilter), quality,
      [this](const nlohmann::ordered_json& aOptions) { SetFormatOptions(aOptions); }, frame);
  auto* frameLayout = new QVBoxLayout(frame);
  frameLayout->addWidget(title);
  frameLayout->addWidget(content, 1);
  auto* layerLayout = new QVBoxLayout(mOptionsLayer);
  layerLayout->addWidget(frame, 0, Qt::AlignCenter);
  mOptionsLayer->show();
  mOptionsLayer->raise();
  content->setFocus();
}

void VxSaveFilePane::resizeEvent(QResizeEvent* aEvent) {
  VxFilePaneBase::resizeEvent(aEvent);
  // The layer belongs to no layout, so it has to be resized by hand to keep covering the pane.
  if (mOptionsLayer) mOptionsLayer->setGeometry(rect());
}

void VxSaveFilePane::SetFormatOptions(const nlohmann::ordered_json& aOptions) {
  if (mOptionsLayer) {
    mOptionsLayer->hide();
    // Deletion waits for the event loop because this call usually comes from the OK button inside
    // the layer, whose click handler is still running.
    mOptionsLayer->deleteLater();
    mOptionsLayer = nullptr;
  }
  mOptions = aOptions;
}

// ---------------------------------------------------------------------------------------------------
// Format options

VxFormatOptionsPane::VxFormatOptionsPane(const std::string& aCaption, double aQuality, OkHandler aOk, QWidget* aParent)
    : QWidget(aParent), mOk(std::move(aOk)) {
  auto* caption = new QLabel(VxQ(aCaption), this);
  caption->setObjectName(QStringLiteral("optionCaption"));
  mSlider = new QSlider(Qt::Horizontal, this);
  mSlider->setObjectName(QStringLiteral("qualitySlider"));
  mSlider->setRange(0, 100);
  // The slider holds whole percents. Values outside 0 to 1 are clamped, so 1.7 becomes 100.
  // Rounding matters because 0.29 * 100 comes out just below 29 and a plain cast would give 28.
  mSlider->setValue(static_cast<int>(std::lround(std::clamp(aQuality, 0.0, 1.0) * 100.0)));
  auto* value = new QLabel(this);
  value->setObjectName(QStringLiteral("qualityValue"));
  value->setMinimumWidth(40);
  auto showValue = [value](int aPercent) { value->setText(QString::number(aPercent / 100.0, 'f', 2)); };
  // The slider's value was set before the connection below exists, so the first text has to be
  // written here; 35 shows as "0.35".
  showValue(mSlider->value());
  connect(mSlider, &QSlider::valueChanged, this, showValue);
  auto* ok = Button(QStringLiteral("OK"), "okButton", this);
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, [this] {
    // The nested braces make a JSON object with one key, such as {"quality": 0.35}, the same form
    // SetFormatOptions stores and OpenFormatOptions reads back.
    if (mOk) VxRunGuarded("Format options", [this] { mOk(nlohmann::ordered_json{{"quality", Quality()}}); });
  });
  auto* sliderRow = new QHBoxLayout();
  sliderRow->addWidget(mSlider, 1);
  sliderRow->addWidget(value);
  auto* buttons = new QHBoxLayout();
  buttons->addStretch(1);
  buttons->addWidget(ok);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(caption);
  layout->addLayout(sliderRow);
  layout->addStretch(1);
  layout->addLayout(buttons);
}

// Reverses the scaling of the constructor, so the result moves in steps of 0.01 between 0 and 1.
double VxFormatOptionsPane::Quality() const { return mSlider->value() / 100.0; }
