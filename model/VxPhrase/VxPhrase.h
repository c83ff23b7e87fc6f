// A library phrase: the notes of one track for a stretch of whole measures, with where the phrase came
// from and what was done to it. Passages are made from phrases and several passages may share one.
//
// The phrase keeps its length in measures and four note statistics up to date as notes are added
// (AddNote) and puts them back to their start values when its notes are cleared (ClearNotes).
// Nothing else changes them: removing or editing notes and loading leave them as they are.
//
// Saved keys: track number "TR2", model number (phrase-slot number) "MM1", name "NN1", replaced flag
// "CH0", notes-edited flag "EVC", search criteria (map of lists) "FF1", first and second pack source
// (pack, index) "SS1" and "SS2", origin "OO1" (VX_PHRASE_ORIGIN_...), length in measures "LE1", notes "EE2".
// Saved map: "ID" and these keys in this order.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "VxConstants.h"
#include "VxLog.h"
#include "VxPersistable.h"
#include "VxPitchEvent.h"
#include "VxPitchMarks.h"

// The code that names a phrase's saved note item that is neither a back-reference nor a note; such a
// map is refused with a VxLoadError that carries this number in its text.
inline constexpr int VX_PHRASE_ITEM_NOT_A_NOTE = 95638092;

// Site codes of the consistency checks of ShiftNotePitch.
inline constexpr std::int64_t VX_SITE_PHRASE_NOTE_INDEX = 19882104;
inline constexpr std::int64_t VX_SITE_PHRASE_NOTE_TYPE = 53139762;

// A pack source: (phrase pack number, index in the pack); (-1, -1) = none.
using VxPackSource = std::pair<std::int64_t, std::int64_t>;

class VxPhrase : public VxPersistable, public VxNoteSource {
 public:
  VxPhrase();

  std::int64_t GetTrackNumber() const override { return mTrackNumber; }
  void SetTrackNumber(std::int64_t aTrackNumber) override { mTrackNumber = aTrackNumber; }
  std::int64_t GetModelNumber() const { return mModelNumber; }
  void SetModelNumber(std::int64_t aModelNumber) { mModelNumber = aModelNumber; }
  const std::string& GetName() const { return mName; }
  void SetName(const std::string& aName) { mName = aName; }
  bool IsReplaced() const { return mReplaced; }
  // Sets the replaced flag and clears the notes-edited flag.
  void SetReplaced(bool aFlag);
  bool IsEdited() const { return mEdited; }
  void SetEdited(bool aFlag) { mEdited = aFlag; }
  // The criteria map itself: changes made through it are changes of the phrase.
  VxJson& GetCriteria() { return mCriteria; }
  const VxJson& GetCriteria() const { return mCriteria; }
  // Replaces the criteria with a copy of aCriteria, which must be a map (std::invalid_argument).
  void SetCriteria(const VxJson& aCriteria);
  const VxPackSource& GetFirstPackSource() const { return mPackSource1; }
  void SetFirstPackSource(std::int64_t aPack, std::int64_t aIndex) { mPackSource1 = {aPack, aIndex}; }
  const VxPackSource& GetSecondPackSource() const { return mPackSource2; }
  void SetSecondPackSource(std::int64_t aPack, std::int64_t aIndex) { mPackSource2 = {aPack, aIndex}; }
  std::int64_t GetOrigin() const { return mOrigin; }
  void SetOrigin(std::int64_t aOrigin) { mOrigin = aOrigin; }
  // Length in whole measures of VX_TICKS_PER_MEASURE ticks.
  std::int64_t GetLengthInMeasures() const { return mLengthInMeasures; }
  // The note list itself (shared): a caller that keeps it across ClearNotes keeps the old notes.
  std::shared_ptr<VxNoteList> GetNotes() const override { return mNotes; }

  // {"min_note": lowest pitch, "max_note": highest pitch, "min_length": shortest length,
  //  "max_length": longest length}, over the notes added since the last ClearNotes;
  // 127, 0, 64000, 0 when none was added.
  VxJson GetNoteStats() const;
  // The phrase itself (on a passage, GetSourcePhrase gives its source phrase). The phrase must be owned by a
  // std::shared_ptr.
  std::shared_ptr<VxPhrase> GetSourcePhrase();
  // A new map with the criteria's keys in their order, each value a new list of the same elements.
  // A value that is not a list raises std::invalid_argument naming its key.
  VxJson CopyCriteria() const;

  // Note list operations.
  // Gives the phrase a new empty list (the old list object keeps its notes), length 0 and the
  // statistics at their start values.
  void ClearNotes() override;
  // Appends the note (pitch, tick, length, velocity) and returns it; pitch and velocity are held
  // within 0..127, tick and length within 0..VX_NOTE_TICK_LIMIT. The length in measures grows to cover
  // the note (VxNoteMeasures) and the statistics take in the stored pitch and length.
  std::shared_ptr<VxPitchEvent> AddNote(std::int64_t aPitch, std::int64_t aTick, std::int64_t aLength,
                                        std::int64_t aVelocity);
  // Removes the first note whose tick, pitch and length equal aSelectedNote's "tick", "note" and "length";
  // true when one was removed. Each entry is read only when a note's test reaches it; a missing or
  // non-integer entry raises VxLoadError naming the key. Length and statistics stay.
  bool RemoveNote(const VxJson& aSelectedNote);
  void AppendNoteRecords(VxRecordList& aRecords, std::int64_t aOffset) const override;

  // Note edits (they do not touch the length or the statistics).
  // Moves the pitch of the note at aSelectedNote["index"] by aChange semitones, held within 0..127.
  // Returns the new pitch when it changed (and marks the phrase edited), -1 when it did not, -2 when
  // the index lies outside the list (reported through ReportIfFalse), and nothing when the event there is
  // not a note.
  std::optional<std::int64_t> ShiftNotePitch(const VxJson& aSelectedNote, std::int64_t aChange);
  // Changes the velocity of the first note matching aSelectedNote's "tick", "note" and "length" by
  // aChange, held within 0..127. Returns the new velocity when it changed (and marks the phrase
  // edited), -1 when it did not, -2 when no note matches.
  std::int64_t ChangeNoteVelocity(const VxJson& aSelectedNote, std::int64_t aChange);
  // Shifts all notes by one interval so that the middle of their pitch span lands on aMiddle.
  void CentrePitches(std::int64_t aMiddle);
  // Shifts all notes by one interval into aLow..aHigh, or centres them on it
  // when their span is wider.
  void TransposeInRange(std::int64_t aLow, std::int64_t aHigh);

  void WriteSavedEntries(VxSavedWriter& aOut) override;
  // Loads every key; a defect raises VxLoadError and leaves the phrase as it was. A note item that is
  // neither a back-reference nor a note (its "TY1" is not VX_EVENT_NOTE) is a defect
  // (VX_PHRASE_ITEM_NOT_A_NOTE). The statistics keep their values.
  int ReadSavedEntries(VxSavedReader& aIn) override;

  // Phrases that the composer's pack search made for the pack phrases at the two sources; set directly
  // by the composer, neither saved nor loaded.
  std::shared_ptr<VxPhrase> mPackPhrase1;
  std::shared_ptr<VxPhrase> mPackPhrase2;

 private:
  void ResetStatistics();

  std::int64_t mTrackNumber = 0;
  std::int64_t mModelNumber = 0;
  std::string mName;
  bool mReplaced = false;
  bool mEdited = false;
  VxJson mCriteria = VxJson::object();
  VxPackSource mPackSource1{-1, -1};
  VxPackSource mPackSource2{-1, -1};
  std::int64_t mOrigin = VX_PHRASE_ORIGIN_PACK;
  std::int64_t mLengthInMeasures = 0;
  std::shared_ptr<VxNoteList> mNotes;
  std::int64_t mHighestPitch = 0;
  std::int64_t mLowestPitch = 127;
  std::int64_t mLongestLength = 0;
  std::int64_t mShortestLength = 64000;
};

// Reads the saved note list under aListKey (of a phrase or a passage): back-references from the
// table, full items with "TY1" equal to VX_EVENT_NOTE as new notes. Any other item raises
// VxLoadError naming aListKey, with aNotANoteCode in its text.
std::shared_ptr<VxNoteList> VxReadNoteList(VxSavedReader& aIn, std::string_view aListKey, int aNotANoteCode);
// Writes a note list under aListKey, in order (empty entries are left out).
void VxWriteNoteList(VxSavedWriter& aOut, std::string_view aListKey, const VxNoteList& aNotes);
