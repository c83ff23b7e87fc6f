/*
 * Holds one passage's notes, its length and its variation data, and saves or loads them. AddNote
 * appends to the list and lets the length grow with it, ClearNotes resets both together, and
 * HasNotes consults both. The list pointer is filled by the constructor and replaced only by
 * another list, so the methods dereference it without a test.
 */
#include "VxPassage.h"

#include <stdexcept>

namespace {

// Builds a fresh map on each call, so a passage that edits its parameters does not affect another.
VxJson OriginalParameters() {
  VxJson params = VxJson::object();
  params[std::string(VX_VARIATION_TYPE_KEY)] = VX_VARIATION_AS_ORIGINAL;
  return params;
}

}  // namespace

VxPassage::VxPassage(std::int64_t aPartType, std::int64_t aTrackNumber, std::int64_t aModelNumber,
                     std::int64_t aVariation, std::int64_t aSourceVariation)
    : mPartType(aPartType),
      mTrackNumber(aTrackNumber),
      mModelNumber(aModelNumber),
      mVariation(aVariation),
      mSourceVariation(aSourceVariation),
      mParameters(OriginalParameters()),
      mNotes(std::make_shared<VxNoteList>()) {}

void VxPassage::SetParameters(const VxJson& aParameters) {
  if (!aParameters.is_object()) throw std::invalid_argument("aParameters is not a map");
  mParameters = aParameters;
}

bool VxPassage::HasNotes() const {
  // A length of 0 settles the answer before the list is looked at, even if the list holds notes.
  if (mLengthInMeasures <= 0) return false;
  for (const auto& note : *mNotes) {
    if (note && note->GetEventKind() == VX_EVENT_NOTE) return true;
  }
  return false;
}

void VxPassage::ResetToOriginal() {
  mSourceVariation = 0;
  mParameters = OriginalParameters();
}

void VxPassage::ClearNotes() {
  mNotes = std::make_shared<VxNoteList>();
  mLengthInMeasures = 0;
}

void VxPassage::AddNote(std::int64_t aPitch, std::int64_t aTick, std::int64_t aLength, std::int64_t aVelocity) {
  auto note = std::make_shared<VxPitchEvent>(aPitch, aTick, aLength, aVelocity);
  mNotes->push_back(note);
  // Measured from the tick and length the event stored, not from the arguments. The length only
  // ever grows here, so a short or early note leaves it alone.
  const std::int64_t measures = VxNoteMeasures(note->GetTick(), note->GetLength());
  if (measures > mLengthInMeasures) mLengthInMeasures = measures;
}

void VxPassage::AppendNoteRecords(VxRecordList& aRecords, std::int64_t aOffset) const {
  VxAppendNoteRecords(*mNotes, aRecords, aOffset);
}

void VxPassage::WriteSavedEntries(VxSavedWriter& aOut) {
  // A null source phrase leaves the key out altogether, which is why the reader asks Has first.
  if (mSourcePhrase) aOut.Child("OR1", mSourcePhrase);
  aOut.Int("TT1", mPartType);
  aOut.Int("TR1", mTrackNumber);
  aOut.Int("FG1", mGroup);
  aOut.Int("TM1", mModelNumber);
  aOut.Int("VA1", mVariation);
  aOut.Int("VS1", mSourceVariation);
  aOut.Value("VI1", mParameters);
  aOut.Int("LE1", mLengthInMeasures);
  VxWriteNoteList(aOut, "EE1", *mNotes);
}

int VxPassage::ReadSavedEntries(VxSavedReader& aIn) {
  // Starts from the present phrase, so saved data without "OR1" keeps it instead of clearing it.
  // The other values also wait in locals until the last read, the note list, has succeeded.
  std::shared_ptr<VxPhrase> phrase = mSourcePhrase;
  if (aIn.Has("OR1")) phrase = aIn.Child<VxPhrase>("OR1");
  const std::int64_t partType = aIn.Int("TT1");
  const std::int64_t track = aIn.Int("TR1");
  const std::int64_t group = aIn.Int("FG1");
  const std::int64_t partVariation = aIn.Int("TM1");
  const std::int64_t variation = aIn.Int("VA1");
  const std::int64_t source = aIn.Int("VS1");
  VxJson params = aIn.Map("VI1");
  const std::int64_t length = aIn.RangedInt("LE1", 0, VX_MEASURE_LIMIT);
  auto notes = VxReadNoteList(aIn, "EE1", VX_PASSAGE_ITEM_NOT_A_NOTE);
  mSourcePhrase = std::move(phrase);
  mPartType = partType;
  mTrackNumber = track;
  mGroup = group;
  mModelNumber = partVariation;
  mVariation = variation;
  mSourceVariation = source;
  mParameters = std::move(params);
  mLengthInMeasures = length;
  mNotes = std::move(notes);
  return 0;
}
