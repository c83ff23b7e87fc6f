/*
 * Lets the user choose a sound for one track and set its name and three controller values, handing
 * the result back through the setup's handlers. The constructor builds the source tree from the
 * whole library, then the widgets, then the tree rows, and last opens on the current instrument;
 * this order matters because the later steps use what the earlier ones made. A tree pick sets
 * mSelected, which refills mListed and the list texts together, so a list row is also an index
 * into mListed. A list pick uses that index to edit the shared instrument reference in place.
 */
#include "VxInstrumentChooser.h"

#include <algorithm>
#include <any>
#include <cmath>
#include <stdexcept>
#include <utility>
#include <vector>

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QSplitter>
#include <QVBoxLayout>

#include "VxGuarded.h"
#include "VxInstrumentRef.h"
#include "VxInstrumentTextList.h"
#include "VxPayloadTree.h"
#include "VxSoundfontInfo.h"
#include "VxSoundfontList.h"
#include "VxToolbox.h"
#include "VxVoiceBanks.h"

namespace {

// The text after the last backslash (the whole text without one).
std::string AfterLastBackslash(const std::string& aName) {
  const std::size_t slash = aName.rfind('\\');
  return slash == std::string::npos ? aName : aName.substr(slash + 1);
}

// One controller row of the form: its label, tied to the slider, and the slider beside a number box
// that shows and sets the same value. Both are named for a screen reader ("Volume", "Volume value").
QSlider* AddControllerRow(QFormLayout* aForm, const QString& aLabel, const char* aName, double aValue,
                          QWidget* aParent) {
  auto* slider = new QSlider(Qt::Horizontal, aParent);
  slider->setObjectName(QString::fromLatin1(aName));
  slider->setAccessibleName(aLabel);
  slider->setRange(0, 127);
  // The fraction is cut before the value is clamped, so 100.9 opens at 100 and 130.0 at 127.
  slider->setValue(std::clamp(static_cast<int>(std::trunc(aValue)), 0, 127));
  auto* number = new QSpinBox(aParent);
  number->setObjectName(QString::fromLatin1(aName) + QStringLiteral("Number"));
  number->setAccessibleName(aLabel + QStringLiteral(" value"));
  number->setRange(0, 127);
  number->setValue(slider->value());
  // The two connections do not echo for ever: Qt emits valueChanged only when the value differs. A
  // slider moved from 10 to 20 sets the box to 20, and the box's call back with 20 changes
  // nothing.
  QObject::connect(slider, &QSlider::valueChanged, number, &QSpinBox::setValue);
  QObject::connect(number, qOverload<int>(&QSpinBox::valueChanged), slider, &QSlider::setValue);
  auto* label = new QLabel(aLabel + QLatin1Char(':'), aParent);
  label->setBuddy(slider);
  auto* row = new QHBoxLayout();
  row->addWidget(slider, 1);
  row->addWidget(number);
  aForm->addRow(label, row);
  return slider;
}

}  // namespace

VxInstrumentChooser::VxInstrumentChooser(VxInstrumentChooserSetup aSetup, QWidget* aParent)
    : QWidget(aParent), mSetup(std::move(aSetup)) {
  // All three are dereferenced later without a check, so a missing one has to stop construction
  // here.
  if (!mSetup.mInstrument || !mSetup.mLibrary || !mSetup.mSoundfonts) {
    throw std::invalid_argument("The track settings need an instrument, the instrument packs and the SoundFont list");
  }
  // mListed holds the library's entries here only to build the tree from; once a source is
  // selected, ListSelectedSource replaces them with the entries of that source.
  VxJson every = VxJson::object();
  every["path"] = VxJson::array({"*"});
  mListed = mSetup.mLibrary->ListMatchingInstruments(every, 0);
  mSources = std::make_unique<VxInstrumentSources>(mListed, mSetup.mSoundfonts->GetRecords());
  BuildWidgets();
  ShowSources(*mSources->Root());
  OpenOnCurrentInstrument();
}

VxInstrumentChooser::~VxInstrumentChooser() = default;

void VxInstrumentChooser::BuildWidgets() {
  mTree = new VxPayloadTree(this);
  mTree->setObjectName(QStringLiteral("instrumentSourceTree"));
  mTree->setAccessibleName(QStringLiteral("Instrument folders and SoundFont files"));
  mTree->SetTreeName(VX_INSTRUMENT_TREE_NAME);
  // The pointer form of any_cast gives null for a payload of another type, so such a row is
  // ignored instead of throwing. The type asked for here must stay the one that ShowSources
  // stores.
  mTree->SetPickHandler([this](const std::string& aTreeName, const std::any& aPayload) {
    if (const auto* source = std::any_cast<VxInstrumentSourcePtr>(&aPayload)) OnSourcePicked(aTreeName, *source);
  });
  mList = new VxInstrumentTextList(this);
  mList->setObjectName(QStringLiteral("instrumentList"));
  mList->setAccessibleName(QStringLiteral("Instruments"));
  mList->SetListName(VX_INSTRUMENT_LIST_NAME);
  mList->SetPickHandler([this](int aRow, const std::string& aListName) { OnInstrumentPicked(aRow, aListName); });

  auto* splitter = new QSplitter(Qt::Horizontal, this);
  splitter->addWidget(mTree);
  splitter->addWidget(mList);
  splitter->setStretchFactor(0, 2);
  splitter->setStretchFactor(1, 3);
  splitter->setChildrenCollapsible(false);

  mNameEdit = new QLineEdit(QString::fromStdString(mSetup.mTrackName), this);
  mNameEdit->setObjectName(QStringLiteral("trackNameEdit"));
  mNameEdit->setAccessibleName(QStringLiteral("Track name"));
  auto* form = new QFormLayout();
  form->addRow(QStringLiteral("Name:"), mNameEdit);  // the label's buddy is the field
  mVolume = AddControllerRow(form, QStringLiteral("Volume"), "volumeSlider", mSetup.mVolume, this);
  mModulation = AddControllerRow(form, QStringLiteral("Modulation"), "modulationSlider", mSetup.mModulation, this);
  mExpression = AddControllerRow(form, QStringLiteral("Expression"), "expressionSlider", mSetup.mExpression, this);

  mOkButton = new QPushButton(QStringLiteral("OK"), this);
  mOkButton->setObjectName(QStringLiteral("okButton"));
  mCancelButton = new QPushButton(QStringLiteral("Cancel"), this);
  mCancelButton->setObjectName(QStringLiteral("cancelButton"));
  connect(mOkButton, &QPushButton::clicked, this, [this] { VxRunGuarded("Track settings OK", [this] { Apply(); }); });
  connect(mCancelButton, &QPushButton::clicked, this,
          [this] { VxRunGuarded("Track settings Cancel", mSetup.mCancel); });
  auto* buttons = new QHBoxLayout();
  buttons->addStretch(1);
  buttons->addWidget(mCancelButton);
  buttons->addWidget(mOkButton);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(splitter, 1);
  layout->addLayout(form);
  layout->addLayout(buttons);
}

void VxInstrumentChooser::ShowSources(const VxInstrumentSource& aRoot) {
  // Depth first, each node's rows in the order of its children; without recursion.
  std::vector<std::pair<const VxInstrumentSource*, VxPayloadTreeNode*>> pending{{&aRoot, nullptr}};
  // The parent row is null only for the root, whose children become top-level items. A node's
  // child rows are all added in one pass, so siblings keep their order even though the stack
  // visits the last branch first.
  while (!pending.empty()) {
    // The pair is copied, not bound by reference, because pop_back destroys the element.
    const auto [node, parentRow] = pending.back();
    pending.pop_back();
    for (const VxInstrumentSourcePtr& child : node->mChildren) {
      auto* row = new VxPayloadTreeNode(QString::fromStdString(child->mLabel));
      row->SetPayload(child);
      if (parentRow) {
        parentRow->addChild(row);
      } else {
        mTree->addTopLevelItem(row);
      }
      // The keys are plain addresses; they stay valid because mSources owns the nodes and is not
      // replaced after construction.
      mRows[child.get()] = row;
      pending.emplace_back(child.get(), row);
    }
  }
}

VxPayloadTreeNode* VxInstrumentChooser::RowOf(const VxInstrumentSource& aSource) const {
  const auto it = mRows.find(&aSource);
  return it == mRows.end() ? nullptr : it->second;
}

void VxInstrumentChooser::OpenOnCurrentInstrument() {
  const VxInstrumentRef& current = *mSetup.mInstrument;
  std::string wanted;
  if (current.GetSourceKind() == VX_INSTRUMENT_SOURCE_PACK) {
    const std::string& name = current.GetName();
    const std::size_t slash = name.rfind('\\');
    // "Keys\Grand\Bright" gives "Keys\Grand". A name without a backslash leaves the path empty,
    // which Find never matches, so no source is selected.
    if (slash != std::string::npos) wanted = name.substr(0, slash);
  } else if (current.GetSourceKind() == VX_INSTRUMENT_SOURCE_SOUNDFONT) {
    wanted = current.GetDataFilename();
  } else {
    return;  // no instrument yet: no source is selected and the list keeps its first row
  }
  std::vector<VxInstrumentSourcePtr> ancestors;
  mSelected = mSources->Find(wanted, &ancestors);
  // Find compares paths without knowing which kind is wanted, so a match of the other kind is
  // refused here. With mSelected cleared, OnInstrumentPicked ignores list picks.
  if (!mSelected || mSelected->mKind != current.GetSourceKind()) {
    mSelected.reset();
    ListTexts({});
    return;
  }
  for (const VxInstrumentSourcePtr& ancestor : ancestors) {
    // The first ancestor is the root, which has no row, so RowOf returns null for it.
    if (VxPayloadTreeNode* row = RowOf(*ancestor)) row->setExpanded(true);
  }
  if (VxPayloadTreeNode* row = RowOf(*mSelected)) {
    // mSelected is already set, so if this makes the tree report a pick, OnSourcePicked sees the
    // same source and returns.
    mTree->setCurrentItem(row);
    mTree->scrollToItem(row);
  }
  // The list has to be filled first: CurrentInstrumentRow searches mListed, and its result must be
  // a row of these very texts.
  ListSelectedSource();
  const int row = CurrentInstrumentRow();
  if (row >= 0) mList->SelectRow(row);
}

// An exact match ends the search at once; otherwise the first entry with the same name is used.
// For a pack instrument that is the same path in another data file. For a preset, bank and number
// count before the name: if the current one is bank 0, number 5, "Piano", the rows (0, 4, "Piano")
// and (0, 5, "Grand") give row 1; without the second row the name would give row 0.
int VxInstrumentChooser::CurrentInstrumentRow() const {
  const VxInstrumentRef& current = *mSetup.mInstrument;
  const auto count = static_cast<int>(mListed.size());
  if (current.GetSourceKind() == VX_INSTRUMENT_SOURCE_PACK) {
    int sameName = -1;
    for (int i = 0; i < count; ++i) {
      const VxJson& entry = mListed[static_cast<std::size_t>(i)];
      if (entry.value("name", std::string()) != current.GetName()) continue;
      if (entry.value("filename", std::string()) == current.GetDataFilename()) return i;
      if (sameName < 0) sameName = i;
    }
    return sameName;
  }
  if (current.GetSourceKind() == VX_INSTRUMENT_SOURCE_SOUNDFONT) {
    // OnInstrumentPicked stores the SoundFont label in front of the preset name, while the listed
    // presets carry the bare name.
    const std::string presetName = AfterLastBackslash(current.GetName());
    int sameName = -1;
    for (int i = 0; i < count; ++i) {
      const VxJson& preset = mListed[static_cast<std::size_t>(i)];
      if (preset.value("bank", std::int64_t{-1}) == current.GetBank() &&
          preset.value("number", std::int64_t{-1}) == current.GetPreset()) {
        return i;
      }
      if (sameName < 0 && preset.value("name", std::string()) == presetName) sameName = i;
    }
    return sameName;
  }
  return -1;
}

void VxInstrumentChooser::OnSourcePicked(const std::string& aTreeName, const VxInstrumentSourcePtr& aSource) {
  // Sources are compared by identity, so picking the selected one again neither reloads the list
  // nor drops its selection.
  if (aTreeName != VX_INSTRUMENT_TREE_NAME || !aSource || aSource == mSelected) return;
  mSelected = aSource;
  ListSelectedSource();
}

void VxInstrumentChooser::ListSelectedSource() {
  std::vector<std::string> texts;
  if (mSelected && mSelected->mKind == VX_INSTRUMENT_SOURCE_PACK) {
    mListed = VxInstrumentSources::FolderInstruments(*mSetup.mLibrary, *mSelected);
    // One text is pushed per entry, even when the name is missing, because skipping one would
    // shift the later rows against mListed.
    for (const VxJson& entry : mListed) texts.push_back(GetPathFileName(entry.value("name", std::string())));
  } else if (mSelected && mSelected->mKind == VX_INSTRUMENT_SOURCE_SOUNDFONT) {
    mListed = VxInstrumentSources::SoundfontPresets(*mSetup.mSoundfonts, *mSelected);
    for (const VxJson& preset : mListed) texts.push_back(preset.value("name", std::string()));
  } else {
    mListed = VxJson::array();
  }
  ListTexts(texts);
}

void VxInstrumentChooser::ListTexts(const std::vector<std::string>& aTexts) {
  // The selection refers to a row of the old texts, so it is dropped before they are replaced.
  mList->Deselect();
  mList->SetTexts(aTexts);
}

void VxInstrumentChooser::OnInstrumentPicked(int aRow, const std::string& aListName) {
  if (aListName != VX_INSTRUMENT_LIST_NAME || !mSelected) return;
  if (aRow < 0 || aRow >= static_cast<int>(mListed.size())) return;
  const VxJson& entry = mListed[static_cast<std::size_t>(aRow)];
  VxInstrumentRef& instrument = *mSetup.mInstrument;
  if (mSelected->mKind == VX_INSTRUMENT_SOURCE_PACK) {
    instrument.SetFromPackEntry(entry);
  } else if (mSelected->mKind == VX_INSTRUMENT_SOURCE_SOUNDFONT) {
    // The record is looked up afresh because the file may have left the SoundFont list since its
    // presets were listed. The row serves as the preset index, so ListPresetSummaries and
    // GetPreset must use the same order. The early returns leave the reference unchanged and start
    // no preview.
    const VxSoundfontList::Record record = mSetup.mSoundfonts->FindRecord(mSelected->mSoundfontPath);
    if (!record || aRow >= record->CountPresets()) return;
    const VxJson preset = record->GetPreset(aRow);
    if (!preset.is_object()) return;
    instrument.SetSoundFontPreset(mSelected->mLabel + "\\" + preset.value("name", std::string()), record->GetPath(),
                                  preset.value("bank", std::int64_t{0}), preset.value("number", std::int64_t{0}));
  } else {
    return;
  }
  if (mSetup.mPreview) mSetup.mPreview(mSetup.mInstrument, mSetup.mTrack);
}

void VxInstrumentChooser::Apply() {
  // Without an apply handler OK does nothing. Instrument picks are already in the reference by
  // now, whereas the name and the slider values are read only here.
  if (!mSetup.mApply) return;
  mSetup.mApply(mSetup.mTrack, mSetup.mInstrument, mNameEdit->text().toStdString(), mVolume->value(),
                mModulation->value(), mExpression->value());
}
