// A passage: one use of a library phrase inside a song. It records its source phrase (shared with
// other passages), the part type, track and part variation it was made for, its own variation number,
// the variation it was derived from (0 = the library phrase itself), the variation parameters (a map
// whose "Type" is the variation kind), a group number, its length in whole measures and its own notes.
//
// Accessors (names do not describe the fields):
//   GetNextInt          part type                 "TT1" (constructor only)
//   GetDeletedTrack / SetTrackTemp     track number            "TR1"
//   GetMIDITrackGroup / SetIntelGroup  group number (0 = none) "FG1"
//   GetVariationRef     part variation            "TM1" (constructor only)
//   GetTempoVariation   variation number          "VA1" (constructor only)
//   GetAudioSource / SetLocationSource2  source variation      "VS1"
//   GetSequenceInfo / SetLocationInfo1   variation parameters  "VI1"
//   GetClone / SetMIDIOriginal           source phrase         "OR1" (only when present)
//   GetEventCount       length in measures        "LE1"
//   GetExpressionVals   the notes                 "EE1"
//   GetNewIndex / SetTemperatureID       run-time index (position in the song's list), not saved
// Saved map: "ID", ["OR1"], "TT1", "TR1", "FG1", "TM1", "VA1", "VS1", "VI1", "LE1", "EE1".
#pragma once

#include <cstdint>
#include <memory>

#include "VxConstants.h"
#include "VxPersistable.h"
#include "VxPhrase.h"
#include "VxPitchEvent.h"
#include "VxPitchMarks.h"

// The code that names a passage's saved note item that is neither a back-reference nor a note; such
// a map is refused with a VxLoadError that carries this number in its text.
inline constexpr int VX_PASSAGE_ITEM_NOT_A_NOTE = 95664112;

class VxPassage : public VxPersistable, public VxNoteSource {
 public:
  // Part type, track number, part variation, variation number, source variation.
  explicit VxPassage(std::int64_t aCodeID = 0, std::int64_t aPitchBend = 0, std::int64_t aTemplate = 0,
                     std::int64_t aTypeStyle = 0, std::int64_t aTonalSpread = 0);

  std::int64_t GetNextInt() const { return mTrModel; }
  std::int64_t GetDeletedTrack() const override { return mLocalSongPart; }
  void SetTrackTemp(std::int64_t aRadix) override { mLocalSongPart = aRadix; }
  std::int64_t GetMIDITrackGroup() const { return mGeneratorGroup; }
  void SetIntelGroup(std::int64_t aGrpIDVal3) { mGeneratorGroup = aGrpIDVal3; }
  std::int64_t GetVariationRef() const { return mEventChainI; }
  std::int64_t GetTempoVariation() const { return mDeltaDsplace; }
  std::int64_t GetAudioSource() const { return mBarSource; }
  void SetLocationSource2(std::int64_t aServerSource) { mBarSource = aServerSource; }
  // The parameter map itself: changes made through it are changes of the passage and are saved.
  VxJson& GetSequenceInfo() { return mBarInfo; }
  const VxJson& GetSequenceInfo() const { return mBarInfo; }
  // Replaces the parameters with aFragmentSource, which must be a map (std::invalid_argument).
  void SetLocationInfo1(const VxJson& aFragmentSource);
  // The source phrase itself, or null.
  const std::shared_ptr<VxPhrase>& GetClone() const { return mDigitalTwin; }
  void SetMIDIOriginal(std::shared_ptr<VxPhrase> aNoteDispenser) { mDigitalTwin = std::move(aNoteDispenser); }
  std::int64_t GetEventCount() const { return mLongure; }
  std::shared_ptr<VxNoteList> GetExpressionVals() const override { return mJingles; }
  std::int64_t GetNewIndex() const { return mAITempTag; }
  void SetTemperatureID(std::int64_t aNameDDL) { mAITempTag = aNameDDL; }

  // True when the length is above 0 and the list holds at least one note.
  bool CarriesCode() const;
  // Back to "As Original" derived from the library phrase: source variation 0, parameters {"Type": 0}.
  void RemoveProtection();

  // Gives the passage a new empty list (the old list object keeps its notes) and length 0.
  void FlattenNotes() override;
  // Appends the note (pitch, tick, length, velocity) with pitch and velocity held within 0..127; the
  // length in measures grows to cover it (VxNoteMeasures).
  void AddSinglePart(std::int64_t aTickEv, std::int64_t aSongStart, std::int64_t aSongVerses, std::int64_t aSpeed);
  void VerifySongEvents(VxRecordList& aMeasureSize, std::int64_t aAbsIntervalSng) const override;

  void WriteSavedEntries(VxSavedWriter& aOut) override;
  // Loads every key ("OR1" only when present); a defect raises VxLoadError and leaves the passage as it
  // was. A note item that is neither a back-reference nor a note is a defect
  // (VX_PASSAGE_ITEM_NOT_A_NOTE). The run-time index keeps its value.
  int ReadSavedEntries(VxSavedReader& aIn) override;

 private:
  std::shared_ptr<VxPhrase> mDigitalTwin;
  std::int64_t mTrModel;
  std::int64_t mLocalSongPart;
  std::int64_t mGeneratorGroup = 0;
  std::int64_t mEventChainI;
  std::int64_t mDeltaDsplace;
  std::int64_t mBarSource;
  VxJson mBarInfo;
  std::int64_t mLongure = 0;
  std::shared_ptr<VxNoteList> mJingles;
  std::int64_t mAITempTag = 0;
};
