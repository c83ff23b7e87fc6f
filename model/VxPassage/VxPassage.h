// A passage: one use of a library phrase inside a song. It records its source phrase (shared with
// other passages), the part type, track and part variation it was made for, its own variation number,
// the variation it was derived from (0 = the library phrase itself), the variation parameters (a map
// whose "Type" is the variation kind), a group number, its length in whole measures and its own notes.
//
// Saved keys: part type "TT1", model number "TM1" and variation "VA1" (set by the constructor only),
// track number "TR1", group "FG1" (0 = none), source variation "VS1", variation parameters "VI1",
// source phrase "OR1" (only when present), length in measures "LE1", notes "EE1"; the run-time index
// (position in the song's list) is not saved.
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
  explicit VxPassage(std::int64_t aPartType = 0, std::int64_t aTrackNumber = 0, std::int64_t aModelNumber = 0,
                     std::int64_t aVariation = 0, std::int64_t aSourceVariation = 0);

  std::int64_t GetPartType() const { return mPartType; }
  std::int64_t GetTrackNumber() const override { return mTrackNumber; }
  void SetTrackNumber(std::int64_t aTrackNumber) override { mTrackNumber = aTrackNumber; }
  std::int64_t GetGroup() const { return mGroup; }
  void SetGroup(std::int64_t aGroup) { mGroup = aGroup; }
  std::int64_t GetModelNumber() const { return mModelNumber; }
  std::int64_t GetVariation() const { return mVariation; }
  std::int64_t GetSourceVariation() const { return mSourceVariation; }
  void SetSourceVariation(std::int64_t aSourceVariation) { mSourceVariation = aSourceVariation; }
  // The parameter map itself: changes made through it are changes of the passage and are saved.
  VxJson& GetParameters() { return mParameters; }
  const VxJson& GetParameters() const { return mParameters; }
  // Replaces the parameters with aParameters, which must be a map (std::invalid_argument).
  void SetParameters(const VxJson& aParameters);
  // The source phrase itself, or null.
  const std::shared_ptr<VxPhrase>& GetSourcePhrase() const { return mSourcePhrase; }
  void SetSourcePhrase(std::shared_ptr<VxPhrase> aPhrase) { mSourcePhrase = std::move(aPhrase); }
  std::int64_t GetLengthInMeasures() const { return mLengthInMeasures; }
  std::shared_ptr<VxNoteList> GetNotes() const override { return mNotes; }
  std::int64_t GetRunTimeIndex() const { return mRunTimeIndex; }
  void SetRunTimeIndex(std::int64_t aIndex) { mRunTimeIndex = aIndex; }

  // True when the length is above 0 and the list holds at least one note.
  bool HasNotes() const;
  // Back to "As Original" derived from the library phrase: source variation 0, parameters {"Type": 0}.
  void ResetToOriginal();

  // Gives the passage a new empty list (the old list object keeps its notes) and length 0.
  void ClearNotes() override;
  // Appends the note (pitch, tick, length, velocity) with pitch and velocity held within 0..127; the
  // length in measures grows to cover it (VxNoteMeasures).
  void AddNote(std::int64_t aPitch, std::int64_t aTick, std::int64_t aLength, std::int64_t aVelocity);
  void AppendNoteRecords(VxRecordList& aRecords, std::int64_t aOffset) const override;

  void WriteSavedEntries(VxSavedWriter& aOut) override;
  // Loads every key ("OR1" only when present); a defect raises VxLoadError and leaves the passage as it
  // was. A note item that is neither a back-reference nor a note is a defect
  // (VX_PASSAGE_ITEM_NOT_A_NOTE). The run-time index keeps its value.
  int ReadSavedEntries(VxSavedReader& aIn) override;

 private:
  std::shared_ptr<VxPhrase> mSourcePhrase;
  std::int64_t mPartType;
  std::int64_t mTrackNumber;
  std::int64_t mGroup = 0;
  std::int64_t mModelNumber;
  std::int64_t mVariation;
  std::int64_t mSourceVariation;
  VxJson mParameters;
  std::int64_t mLengthInMeasures = 0;
  std::shared_ptr<VxNoteList> mNotes;
  std::int64_t mRunTimeIndex = 0;
};
