// A part model: one part of a song's form, with its part type, model number, label and the placements
// that put passages on the song's tracks at offsets inside the part. Several form slots may play one
// part model. Offsets and lengths are whole measures of VX_TICKS_PER_MEASURE ticks.
//
// The placements stay in insertion order (never sorted); placements of every track share the list.
// The track of a placement is its passage's track number, its length the passage's length, its end
// offset + length. A placement without a passage belongs to no track: it has no length, is never read
// for a layout decision and is never moved.
//
// Saved keys: part type "TT1", model number "MM1", label "NN1", placements "FII"; the run-time index
// (position in the song's list) is not saved.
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
  explicit VxPartModel(std::int64_t aPartType = 0, std::int64_t aModelNumber = 0, const std::string& aName = "");

  std::int64_t GetPartType() const { return mPartType; }
  void SetPartType(std::int64_t aPartType) { mPartType = aPartType; }
  std::int64_t GetModelNumber() const { return mModelNumber; }
  void SetModelNumber(std::int64_t aModelNumber) { mModelNumber = aModelNumber; }
  const std::string& GetName() const { return mName; }
  void SetName(const std::string& aName) { mName = aName; }
  // The placement list itself, in insertion order.
  VxPlacementList& GetPlacements() { return mPlacements; }
  const VxPlacementList& GetPlacements() const { return mPlacements; }
  std::int64_t GetRunTimeIndex() const { return mRunTimeIndex; }
  void SetRunTimeIndex(std::int64_t aIndex) { mRunTimeIndex = aIndex; }

  // True when every placed passage has notes (VxPassage::HasNotes); a placement without a passage
  // counts as one without notes. True without placements.
  bool HasNotes() const;
  // The length of the part in measures: the largest end of its placements, 0 without placements.
  std::int64_t GetLengthInMeasures() const;

  // ---- Layout: keeping a track's passages apart ----

  // The end of track aTrackNumber in this part: the largest end of its placements, 0 when it has none.
  std::int64_t GetTrackEnd(std::int64_t aTrackNumber) const;

  // Adds aPlacement (made by the caller with its passage and full flag) and appends it to the list.
  // With aOffset below 0 it goes at the end of its track and nothing else moves. Otherwise it goes at
  // aOffset; when a placement of its track starts inside aOffset .. aOffset + length - 1, every
  // placement of the track at aOffset or later moves later by (aOffset + length - the smallest such
  // start), keeping the gaps between them. Placements starting before aOffset stay, overlaps included.
  // A placement without a passage raises std::invalid_argument; an offset that would pass
  // VX_MEASURE_LIMIT raises std::out_of_range. Either way nothing changes.
  void Place(const std::shared_ptr<VxPlacement>& aPlacement, std::int64_t aOffset = -1);

  // Removes every placement of the passage aPassage (the same object); the others keep their order
  // and offsets.
  void RemovePassagePlacements(const std::shared_ptr<VxPassage>& aPassage);

  // Removes the first list entry that is aPlacement (the same object); no offset changes.
  void RemovePlacement(const std::shared_ptr<VxPlacement>& aPlacement);

  // Duplicates aPlacement: a new placement of the same passage (full flag false, fill state
  // VX_FILL_PLAIN) right behind it; every placement of its track that starts strictly after it
  // moves later by its length; the new placement is appended to the list. A placement without a
  // passage raises std::invalid_argument; an offset that would pass VX_MEASURE_LIMIT raises
  // std::out_of_range. Either way nothing changes.
  void DuplicatePlacement(const std::shared_ptr<VxPlacement>& aPlacement);

  // Moves aPlacement by aChange measures (negative = earlier). Refused (false, nothing changes) when
  // the new offset is below 0 or past VX_MEASURE_LIMIT, or when the measures it would cover share a
  // measure with another placement of its track; otherwise the offset is set and the answer is true.
  // A passage of length 0 never blocks and is never blocked. The test is interval arithmetic, so its
  // cost does not depend on the lengths.
  bool MovePlacement(const std::shared_ptr<VxPlacement>& aPlacement, std::int64_t aChange);

  // Writes "TT1", "MM1", "NN1" and the placements under "FII" (missing placements left out).
  void WriteSavedEntries(VxSavedWriter& aOut) override;
  // Reads "TT1", "MM1", "NN1" and the placements under "FII" (back-references from the table). A
  // defect raises VxLoadError and leaves the part model as it was. The run-time index keeps its value.
  int ReadSavedEntries(VxSavedReader& aIn) override;

 private:
  std::int64_t mPartType;
  std::int64_t mModelNumber;
  std::string mName;
  VxPlacementList mPlacements;
  std::int64_t mRunTimeIndex = 0;
};
