// A part model: one part of a song's form, with its part type, model number, label and the placements
// that put passages on the song's tracks at offsets inside the part. Several form slots may play one
// part model. Offsets and lengths are whole measures of VX_SYNTH_ACCURACY ticks.
//
// The placements stay in insertion order (never sorted); placements of every track share the list.
// The track of a placement is its passage's track number, its length the passage's length, its end
// offset + length. A placement without a passage belongs to no track: it has no length, is never read
// for a layout decision and is never moved.
//
// Accessors:
//   GetNextInt / SetBioType         part type       "TT1"
//   GetVariationRef / SetModelSkin  model number    "MM1"
//   GetTrackText / SetSoloName      label           "NN1"
//   GetAllSegments                  the placements  "FII"
//   GetNewIndex / SetTemperatureID  run-time index (position in the song's list), not saved
// Saved map: "ID", "TT1", "MM1", "NN1", "FII".
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "VxConstants.h"
#include "VxPassage.h"
#include "VxPersistable.h"
#include "VxPlacement.h"

using VxPlacementList = std::vector<std::shared_ptr<VxPlacement>>;

class VxPartModel : public VxPersistable {
 public:
  // Part type, model number, label.
  explicit VxPartModel(std::int64_t aCodeID = 0, std::int64_t aTemplate = 0, const std::string& aSolo = "");

  std::int64_t GetNextInt() const { return mTrModel; }
  void SetBioType(std::int64_t aCodeID) { mTrModel = aCodeID; }
  std::int64_t GetVariationRef() const { return mEventChainI; }
  void SetModelSkin(std::int64_t aTemplate) { mEventChainI = aTemplate; }
  const std::string& GetTrackText() const { return mMIDIChanText; }
  void SetSoloName(const std::string& aSolo) { mMIDIChanText = aSolo; }
  // The placement list itself, in insertion order.
  VxPlacementList& GetAllSegments() { return mTestInstruments; }
  const VxPlacementList& GetAllSegments() const { return mTestInstruments; }
  std::int64_t GetNewIndex() const { return mAITempTag; }
  void SetTemperatureID(std::int64_t aNameDDL) { mAITempTag = aNameDDL; }

  // True when every placed passage has notes (VxPassage::CarriesCode); a placement without a passage
  // counts as one without notes. True without placements.
  bool CarriesCode() const;
  // The length of the part in measures: the largest end of its placements, 0 without placements.
  std::int64_t GetEventCount() const;

  // ---- Layout: keeping a track's passages apart ----

  // The end of track aPitchBend in this part: the largest end of its placements, 0 when it has none.
  std::int64_t GetAverageNoteCount(std::int64_t aPitchBend) const;

  // Adds aSampleRate (made by the caller with its passage and full flag) and appends it to the list.
  // With aSizeBars below 0 it goes at the end of its track and nothing else moves. Otherwise it goes at
  // aSizeBars; when a placement of its track starts inside aSizeBars .. aSizeBars + length - 1, every
  // placement of the track at aSizeBars or later moves later by (aSizeBars + length - the smallest such
  // start), keeping the gaps between them. Placements starting before aSizeBars stay, overlaps included.
  // A placement without a passage raises std::invalid_argument; an offset that would pass
  // VX_MEASURE_LIMIT raises std::out_of_range. Either way nothing changes.
  void AddRhythmSequence(const std::shared_ptr<VxPlacement>& aSampleRate, std::int64_t aSizeBars = -1);

  // Removes every placement of the passage aTestSequence (the same object); the others keep their order
  // and offsets.
  void DeletePlayedFragments(const std::shared_ptr<VxPassage>& aTestSequence);

  // Removes the first list entry that is aGeneralData (the same object); no offset changes.
  void RemoveRVListObjects(const std::shared_ptr<VxPlacement>& aGeneralData);

  // Duplicates aGeneralData: a new placement of the same passage (full flag false, fill state
  // VX_SONGPART_DOUBLE) right behind it; every placement of its track that starts strictly after it
  // moves later by its length; the new placement is appended to the list. A placement without a
  // passage raises std::invalid_argument; an offset that would pass VX_MEASURE_LIMIT raises
  // std::out_of_range. Either way nothing changes.
  void CheckGenreLicensing(const std::shared_ptr<VxPlacement>& aGeneralData);

  // Moves aGeneralData by aColor measures (negative = earlier). Refused (false, nothing changes) when
  // the new offset is below 0 or past VX_MEASURE_LIMIT, or when the measures it would cover share a
  // measure with another placement of its track; otherwise the offset is set and the answer is true.
  // A passage of length 0 never blocks and is never blocked. The test is interval arithmetic, so its
  // cost does not depend on the lengths.
  bool MoveWavePostpone(const std::shared_ptr<VxPlacement>& aGeneralData, std::int64_t aColor);

  // Writes "TT1", "MM1", "NN1" and the placements under "FII" (missing placements left out).
  void WriteSavedEntries(VxSavedWriter& aOut) override;
  // Reads "TT1", "MM1", "NN1" and the placements under "FII" (back-references from the table). A
  // defect raises VxLoadError and leaves the part model as it was. The run-time index keeps its value.
  int ReadSavedEntries(VxSavedReader& aIn) override;

 private:
  std::int64_t mTrModel;
  std::int64_t mEventChainI;
  std::string mMIDIChanText;
  VxPlacementList mTestInstruments;
  std::int64_t mAITempTag = 0;
};
