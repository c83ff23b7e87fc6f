// The content of the "Track Settings" popup: the sound of one track, chosen from the instruments of
// the instrument packs or from the presets of the user's SoundFont files, and the track's name,
// volume, modulation and expression.
//
// Left, the sources (VxInstrumentSources) as a tree named "InstrumentCategories": the pack folders and
// the group "User Soundfonts" with one node per SoundFont file. Right, the instruments of the picked
// source in a list named "InstrumentList": the instruments directly in a picked folder (their last
// path component), or the presets of a picked SoundFont (their names); the group lists nothing.
//
// Picking an instrument writes it into the edited instrument reference at once (a pack instrument:
// kind VX_INSTRUMENT_SOURCE_PACK with its name, pack data file, offset and size, bank and preset 0; a preset:
// kind VX_INSTRUMENT_SOURCE_SOUNDFONT, name "<SoundFont label>\<preset name>", the file's path, its bank and
// number, offset and size -1) and calls the preview handler with the reference and the track, so that
// the user hears it. OK calls the apply handler with the track, the reference and the four values;
// Cancel calls the cancel handler. Neither closes the popup: the handlers do.
//
// On opening, the dialog reveals and selects the source of the track's current instrument and selects
// that very instrument in the list (a pack instrument by its path and pack file, a preset by its bank
// and number), which stores it again and previews it. When the source is not there (a SoundFont that
// left the user's list, a pack that is not installed) no source is selected and the list stays empty;
// for a track without an instrument the list keeps its first row.
//
// Object names: "instrumentSourceTree", "instrumentList", "trackNameEdit", "volumeSlider",
// "modulationSlider", "expressionSlider" (each with its number box "<slider>Number"), "okButton",
// "cancelButton". A screen reader announces the tree as "Instrument folders and SoundFont files", the
// list as "Instruments", the name field as "Track name", a slider by its label ("Volume") and its number
// box as "Volume value"; each label of the form is tied to its field or slider.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include <QWidget>

#include "VxInstrumentSources.h"
#include "VxPersistable.h"

class QLineEdit;
class QPushButton;
class QSlider;
class VxInstrumentRef;
class VxInstrumentTextList;
class VxLane;
class VxPayloadTree;
class VxPayloadTreeNode;
class VxSoundfontList;
class VxVoiceBanks;

// The names the tree and the list report their picks with.
inline constexpr const char* VX_INSTRUMENT_TREE_NAME = "InstrumentCategories";
inline constexpr const char* VX_INSTRUMENT_LIST_NAME = "InstrumentList";

struct VxInstrumentChooserSetup {
  std::string mTrackName;
  double mVolume = 0.0;      // controller 7
  double mModulation = 0.0;  // controller 1
  double mExpression = 0.0;  // controller 11
  // The reference the dialog edits in place (a copy of the track's, so that the track keeps its sound
  // until the settings are applied). Required.
  std::shared_ptr<VxInstrumentRef> mInstrument;
  // The track whose settings are shown; only handed back to the handlers.
  std::shared_ptr<VxLane> mTrack;
  std::shared_ptr<const VxVoiceBanks> mLibrary;        // required
  std::shared_ptr<const VxSoundfontList> mSoundfonts;  // required
  std::function<void(const std::shared_ptr<VxInstrumentRef>& aInstrument, const std::shared_ptr<VxLane>& aTrack)>
      mPreview;
  std::function<void(const std::shared_ptr<VxLane>& aTrack, const std::shared_ptr<VxInstrumentRef>& aInstrument,
                     const std::string& aName, double aVolume, double aModulation, double aExpression)>
      mApply;
  std::function<void()> mCancel;
};

class VxInstrumentChooser : public QWidget {
  Q_OBJECT

 public:
  // Builds the sources and the widgets and opens on the current instrument. Throws
  // std::invalid_argument when the instrument, the library or the SoundFont list is missing.
  explicit VxInstrumentChooser(VxInstrumentChooserSetup aSetup, QWidget* aParent = nullptr);
  ~VxInstrumentChooser() override;

  // A source was picked in a tree (aTreeName) with that source's node as payload.
  void OnSourcePicked(const std::string& aTreeName, const VxInstrumentSourcePtr& aSource);
  // An instrument was picked: row aRow of the list named aListName.
  void OnInstrumentPicked(int aRow, const std::string& aListName);

  // ---- Read access (tests, screenshots) ----
  const VxInstrumentSources& Sources() const { return *mSources; }
  // The selected source (nullptr: none).
  const VxInstrumentSourcePtr& SelectedSource() const { return mSelected; }
  // The entries behind the list rows: pack index entries or presets, row i is entry i.
  const VxJson& ListedInstruments() const { return mListed; }
  // The tree row that shows a source (nullptr for the root).
  VxPayloadTreeNode* RowOf(const VxInstrumentSource& aSource) const;
  VxPayloadTree* Tree() const { return mTree; }
  VxInstrumentTextList* List() const { return mList; }

 private:
  void BuildWidgets();
  // Adds a row for every node below the root to the tree.
  void ShowSources(const VxInstrumentSource& aRoot);
  void OpenOnCurrentInstrument();
  // Lists the instruments of the selected source (nothing for the group).
  void ListSelectedSource();
  void ListTexts(const std::vector<std::string>& aTexts);
  // The list row of the current instrument within the listed entries, or -1.
  int CurrentInstrumentRow() const;
  void Apply();

  VxInstrumentChooserSetup mSetup;
  std::unique_ptr<VxInstrumentSources> mSources;
  VxInstrumentSourcePtr mSelected;
  VxJson mListed = VxJson::array();
  std::map<const VxInstrumentSource*, VxPayloadTreeNode*> mRows;

  VxPayloadTree* mTree = nullptr;
  VxInstrumentTextList* mList = nullptr;
  QLineEdit* mNameEdit = nullptr;
  QSlider* mVolume = nullptr;
  QSlider* mModulation = nullptr;
  QSlider* mExpression = nullptr;
  QPushButton* mOkButton = nullptr;
  QPushButton* mCancelButton = nullptr;
};
