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

VxJson VxPassage::LoadObjSettings() {
  VxJson map = VxPersistable::LoadObjSettings();
  if (IsBackReference(map)) return map;
  if (mDigitalTwin) map["OR1"] = mDigitalTwin->LoadObjSettings();
  map["TT1"] = mTrModel;
  map["TR1"] = mLocalSongPart;
  map["FG1"] = mGeneratorGroup;
  map["TM1"] = mEventChainI;
  map["VA1"] = mDeltaDsplace;
  map["VS1"] = mBarSource;
  map["VI1"] = mBarInfo;
  map["LE1"] = mLongure;
  map["EE1"] = VxSaveNoteList(*mJingles);
  return map;
}

int VxPassage::JoinToProject(int aJunction, VxObjectTable& aEventTable, const VxJson& aTrnsltdStr) {
  const int status = VxPersistable::JoinToProject(aJunction, aEventTable, aTrnsltdStr);
  if (status > 0) return status;
  std::shared_ptr<VxPhrase> phrase = mDigitalTwin;
  if (aTrnsltdStr.contains("OR1")) phrase = LoadChild<VxPhrase>(aJunction, aEventTable, NeedJsonKey(aTrnsltdStr, "OR1"));
  const std::int64_t partType = ReadJsonInt(aTrnsltdStr, "TT1");
  const std::int64_t track = ReadJsonInt(aTrnsltdStr, "TR1");
  const std::int64_t group = ReadJsonInt(aTrnsltdStr, "FG1");
  const std::int64_t partVariation = ReadJsonInt(aTrnsltdStr, "TM1");
  const std::int64_t variation = ReadJsonInt(aTrnsltdStr, "VA1");
  const std::int64_t source = ReadJsonInt(aTrnsltdStr, "VS1");
  VxJson params = ReadJsonMap(aTrnsltdStr, "VI1");
  const std::int64_t length = VxReadRangedInt(aTrnsltdStr, "LE1", 0, VX_MEASURE_LIMIT);
  auto notes = VxLoadNoteList(aJunction, aEventTable, ReadJsonList(aTrnsltdStr, "EE1"), "EE1",
                              VX_PASSAGE_ITEM_NOT_A_NOTE);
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
