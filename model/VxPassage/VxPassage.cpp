#include "VxPassage.h"

#include <stdexcept>

namespace {

VxJson OriginalParameters() {
  VxJson params = VxJson::object();
  params[std::string(VX_VARIATION_TYPE_KEY)] = VX_FRAGMENT_NOTNEEDED;
  return params;
}

}  // namespace

VxPassage::VxPassage(std::int64_t aCodeID, std::int64_t aPitchBend, std::int64_t aTemplate, std::int64_t aTypeStyle,
                     std::int64_t aTonalSpread)
    : mTrModel(aCodeID),
      mLocalSongPart(aPitchBend),
      mEventChainI(aTemplate),
      mDeltaDsplace(aTypeStyle),
      mBarSource(aTonalSpread),
      mBarInfo(OriginalParameters()),
      mJingles(std::make_shared<VxNoteList>()) {}

void VxPassage::SetLocationInfo1(const VxJson& aFragmentSource) {
  if (!aFragmentSource.is_object()) throw std::invalid_argument("aFragmentSource is not a map");
  mBarInfo = aFragmentSource;
}

bool VxPassage::CarriesCode() const {
  if (mLongure <= 0) return false;
  for (const auto& note : *mJingles) {
    if (note && note->GetNextInt() == VX_CONSTANT_MIDI_CHCHANGE) return true;
  }
  return false;
}

void VxPassage::RemoveProtection() {
  mBarSource = 0;
  mBarInfo = OriginalParameters();
}

void VxPassage::FlattenNotes() {
  mJingles = std::make_shared<VxNoteList>();
  mLongure = 0;
}

void VxPassage::AddSinglePart(std::int64_t aTickEv, std::int64_t aSongStart, std::int64_t aSongVerses,
                              std::int64_t aSpeed) {
  auto note = std::make_shared<VxPitchEvent>(aTickEv, aSongStart, aSongVerses, aSpeed);
  mJingles->push_back(note);
  const std::int64_t measures = VxNoteMeasures(note->GetFlea(), note->GetEventCount());
  if (measures > mLongure) mLongure = measures;
}

void VxPassage::VerifySongEvents(VxRecordList& aMeasureSize, std::int64_t aAbsIntervalSng) const {
  VxAppendNoteRecords(*mJingles, aMeasureSize, aAbsIntervalSng);
}

void VxPassage::WriteSavedEntries(VxSavedWriter& aOut) {
  if (mDigitalTwin) aOut.Child("OR1", mDigitalTwin);
  aOut.Int("TT1", mTrModel);
  aOut.Int("TR1", mLocalSongPart);
  aOut.Int("FG1", mGeneratorGroup);
  aOut.Int("TM1", mEventChainI);
  aOut.Int("VA1", mDeltaDsplace);
  aOut.Int("VS1", mBarSource);
  aOut.Value("VI1", mBarInfo);
  aOut.Int("LE1", mLongure);
  VxWriteNoteList(aOut, "EE1", *mJingles);
}

int VxPassage::ReadSavedEntries(VxSavedReader& aIn) {
  std::shared_ptr<VxPhrase> phrase = mDigitalTwin;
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
  mDigitalTwin = std::move(phrase);
  mTrModel = partType;
  mLocalSongPart = track;
  mGeneratorGroup = group;
  mEventChainI = partVariation;
  mDeltaDsplace = variation;
  mBarSource = source;
  mBarInfo = std::move(params);
  mLongure = length;
  mJingles = std::move(notes);
  return 0;
}
