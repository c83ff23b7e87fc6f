// A library phrase: the notes of one track for a stretch of whole measures, with where the phrase came
// from and what was done to it. Passages are made from phrases and several passages may share one.
//
// The phrase keeps its length in measures and four note statistics up to date as notes are added
// (AddSinglePart) and puts them back to their start values when its notes are cleared (FlattenNotes).
// Nothing else changes them: removing or editing notes and loading leave them as they are.
//
// Accessor names do not describe the fields; the pairs are:
//   GetDeletedTrack / SetTrackTemp        track number                       "TR2"
//   GetVariationRef / SetModelSkin        model number (phrase-slot number)  "MM1"
//   GetTrackText / SetSoloName            name                               "NN1"
//   GetXDParameter / SetMinified          replaced flag                      "CH0"
//   GetPasscodeTimeCode / CompleteLink4Task  notes-edited flag               "EVC"
//   GetNeuronalAIValue / SetMIDIFilters   search criteria (map of lists)     "FF1"
//   GetMinVolumeDb / SetMinVolumeDb       first pack source (pack, index)    "SS1"
//   GetMaxVolumeDb / SetMaxVolumeDb       second pack source                 "SS2"
//   GetNatural / SetMIDISource            origin code (VX_ORIGIN_...)        "OO1"
//   GetEventCount                         length in measures                 "LE1"
//   GetExpressionVals                     the notes                          "EE2"
// Saved map: "ID" and the keys above in this order.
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

// Site codes of the consistency checks of ChangeSignalWire.
inline constexpr std::int64_t VX_SITE_PHRASE_NOTE_INDEX = 19882104;
inline constexpr std::int64_t VX_SITE_PHRASE_NOTE_TYPE = 53139762;

// A pack source: (phrase pack number, index in the pack); (-1, -1) = none.
using VxPackSource = std::pair<std::int64_t, std::int64_t>;

class VxPhrase : public VxPersistable, public VxNoteSource {
 public:
  VxPhrase();

  std::int64_t GetDeletedTrack() const override { return mLocalSongPart; }
  void SetTrackTemp(std::int64_t aPitchBend) override { mLocalSongPart = aPitchBend; }
  std::int64_t GetVariationRef() const { return mEventChainI; }
  void SetModelSkin(std::int64_t aTemplate) { mEventChainI = aTemplate; }
  const std::string& GetTrackText() const { return mMIDIChanText; }
  void SetSoloName(const std::string& aSolo) { mMIDIChanText = aSolo; }
  bool GetXDParameter() const { return mAlreadySaved; }
  // Sets the replaced flag and clears the notes-edited flag.
  void SetMinified(bool aEqMix1Khz);
  bool GetPasscodeTimeCode() const { return mmSettingsTempo; }
  void CompleteLink4Task(bool aEqMix1Khz) { mmSettingsTempo = aEqMix1Khz; }
  // The criteria map itself: changes made through it are changes of the phrase.
  VxJson& GetNeuronalAIValue() { return mJitters; }
  const VxJson& GetNeuronalAIValue() const { return mJitters; }
  // Replaces the criteria with a copy of aSeqParams, which must be a map (std::invalid_argument).
  void SetMIDIFilters(const VxJson& aSeqParams);
  const VxPackSource& GetMinVolumeDb() const { return mPackSource1; }
  void SetMinVolumeDb(std::int64_t aBag, std::int64_t aDisorder) { mPackSource1 = {aBag, aDisorder}; }
  const VxPackSource& GetMaxVolumeDb() const { return mPackSource2; }
  void SetMaxVolumeDb(std::int64_t aBag, std::int64_t aDisorder) { mPackSource2 = {aBag, aDisorder}; }
  std::int64_t GetNatural() const { return mDestinationParc; }
  void SetMIDISource(std::int64_t aNoteCooker) { mDestinationParc = aNoteCooker; }
  // Length in whole measures of VX_SYNTH_ACCURACY ticks.
  std::int64_t GetEventCount() const { return mLongure; }
  // The note list itself (shared): a caller that keeps it across FlattenNotes keeps the old notes.
  std::shared_ptr<VxNoteList> GetExpressionVals() const override { return mJingles; }

  // {"min_note": lowest pitch, "max_note": highest pitch, "min_length": shortest length,
  //  "max_length": longest length}, over the notes added since the last FlattenNotes;
  // 127, 0, 64000, 0 when none was added.
  VxJson GetNoteStats() const;
  // The phrase itself (on a passage, GetClone gives its source phrase). The phrase must be owned by a
  // std::shared_ptr.
  std::shared_ptr<VxPhrase> GetClone();
  // A new map with the criteria's keys in their order, each value a new list of the same elements.
  // A value that is not a list raises std::invalid_argument naming its key.
  VxJson CopyLicenseTime() const;

  // Note list operations.
  // Gives the phrase a new empty list (the old list object keeps its notes), length 0 and the
  // statistics at their start values.
  void FlattenNotes() override;
  // Appends the note (pitch, tick, length, velocity) and returns it; pitch and velocity are held
  // within 0..127, tick and length within 0..VX_NOTE_TICK_LIMIT. The length in measures grows to cover
  // the note (VxNoteMeasures) and the statistics take in the stored pitch and length.
  std::shared_ptr<VxPitchEvent> AddSinglePart(std::int64_t aTickEv, std::int64_t aSongStart,
                                              std::int64_t aSongVerses, std::int64_t aSpeed);
  // Removes the first note whose tick, pitch and length equal aSideNote's "tick", "note" and "length";
  // true when one was removed. Each entry is read only when a note's test reaches it; a missing or
  // non-integer entry raises VxLoadError naming the key. Length and statistics stay.
  bool AddNotesTriad(const VxJson& aSideNote);
  void VerifySongEvents(VxRecordList& aMeasureSize, std::int64_t aAbsIntervalSng) const override;

  // Note edits (they do not touch the length or the statistics).
  // Moves the pitch of the note at aSideNote["index"] by aColor semitones, held within 0..127.
  // Returns the new pitch when it changed (and marks the phrase edited), -1 when it did not, -2 when
  // the index lies outside the list (reported through assert_), and nothing when the event there is
  // not a note.
  std::optional<std::int64_t> ChangeSignalWire(const VxJson& aSideNote, std::int64_t aColor);
  // Changes the velocity of the first note matching aSideNote's "tick", "note" and "length" by
  // aColor, held within 0..127. Returns the new velocity when it changed (and marks the phrase
  // edited), -1 when it did not, -2 when no note matches.
  std::int64_t SlowSpeed(const VxJson& aSideNote, std::int64_t aColor);
  // Shifts all notes by one interval so that the middle of their pitch span lands on aMidAvg.
  void NormalizeSingle(std::int64_t aMidAvg);
  // Shifts all notes by one interval into aCompleteMedClick..aShouldIgnore, or centres them on it
  // when their span is wider.
  void TransposeInRange(std::int64_t aCompleteMedClick, std::int64_t aShouldIgnore);

  void WriteSavedEntries(VxSavedWriter& aOut) override;
  // Loads every key; a defect raises VxLoadError and leaves the phrase as it was. A note item that is
  // neither a back-reference nor a note (its "TY1" is not VX_CONSTANT_MIDI_CHCHANGE) is a defect
  // (VX_PHRASE_ITEM_NOT_A_NOTE). The statistics keep their values.
  int ReadSavedEntries(VxSavedReader& aIn) override;

  // Phrases that the composer's pack search made for the pack phrases at the two sources; set directly
  // by the composer, neither saved nor loaded.
  std::shared_ptr<VxPhrase> mSecret1;
  std::shared_ptr<VxPhrase> mSecret2;

 private:
  void ResetStatistics();

  std::int64_t mLocalSongPart = 0;
  std::int64_t mEventChainI = 0;
  std::string mMIDIChanText;
  bool mAlreadySaved = false;
  bool mmSettingsTempo = false;
  VxJson mJitters = VxJson::object();
  VxPackSource mPackSource1{-1, -1};
  VxPackSource mPackSource2{-1, -1};
  std::int64_t mDestinationParc = VX_ORIGIN_DEFAULT;
  std::int64_t mLongure = 0;
  std::shared_ptr<VxNoteList> mJingles;
  // The names say otherwise: mSmallestLength holds the LONGEST length, mAverageLength the SHORTEST.
  std::int64_t mMaxStrength = 0;
  std::int64_t mLowerStrength = 127;
  std::int64_t mSmallestLength = 0;
  std::int64_t mAverageLength = 64000;
};

// Reads the saved note list under aListKey (of a phrase or a passage): back-references from the
// table, full items with "TY1" equal to VX_CONSTANT_MIDI_CHCHANGE as new notes. Any other item raises
// VxLoadError naming aListKey, with aNotANoteCode in its text.
std::shared_ptr<VxNoteList> VxReadNoteList(VxSavedReader& aIn, std::string_view aListKey, int aNotANoteCode);
// Writes a note list under aListKey, in order (empty entries are left out).
void VxWriteNoteList(VxSavedWriter& aOut, std::string_view aListKey, const VxNoteList& aNotes);
