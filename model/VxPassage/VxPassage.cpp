#include "VxPassage.h"

#include <stdexcept>

namespace {

VxJson OriginalParameters() {
  VxJson params = VxJson::object();
  params[std::string(VX_VARIATION_TYPE_KEY)] = VX_VARIATION_AS_ORIGINAL;
  return params;
}

}  // namespace

VxPassage::VxPassage(std::int64_t aPartType, std::int64_t aTrackNumber, std::int64_t aModelNumber, std::int64_t aVariation,
                     std::int64_t aSourceVariation)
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

void VxPassage::AddNote(std::int64_t aPitch, std::int64_t aTick, std::int64_t aLength,
                              std::int64_t aVelocity) {
  auto note = std::make_shared<VxPitchEvent>(aPitch, aTick, aLength, aVelocity);
  mNotes->push_back(note);
  const std::int64_t measures = VxNoteMeasures(note->GetTick(), note->GetLength());
  if (measures > mLengthInMeasures) mLengthInMeasures = measures;
}

void VxPassage::AppendNoteRecords(VxRecordList& aRecords, std::int64_t aOffset) const {
  VxAppendNoteRecords(*mNotes, aRecords, aOffset);
}

VxJson VxPassage::SaveToMap() {
  VxJson map = VxPersistable::SaveToMap();
  if (IsBackReference(map)) return map;
  if (mSourcePhrase) map["OR1"] = mSourcePhrase->SaveToMap();
  map["TT1"] = mPartType;
  map["TR1"] = mTrackNumber;
  map["FG1"] = mGroup;
  map["TM1"] = mModelNumber;
  map["VA1"] = mVariation;
  map["VS1"] = mSourceVariation;
  map["VI1"] = mParameters;
  map["LE1"] = mLengthInMeasures;
  map["EE1"] = VxSaveNoteList(*mNotes);
  return map;
}

int VxPassage::LoadFromMap(int aFormatVersion, VxObjectTable& aObjectTable, const VxJson& aMap) {
  const int status = VxPersistable::LoadFromMap(aFormatVersion, aObjectTable, aMap);
  if (status > 0) return status;
  std::shared_ptr<VxPhrase> phrase = mSourcePhrase;
  if (aMap.contains("OR1")) phrase = LoadChild<VxPhrase>(aFormatVersion, aObjectTable, NeedJsonKey(aMap, "OR1"));
  const std::int64_t partType = ReadJsonInt(aMap, "TT1");
  const std::int64_t track = ReadJsonInt(aMap, "TR1");
  const std::int64_t group = ReadJsonInt(aMap, "FG1");
  const std::int64_t partVariation = ReadJsonInt(aMap, "TM1");
  const std::int64_t variation = ReadJsonInt(aMap, "VA1");
  const std::int64_t source = ReadJsonInt(aMap, "VS1");
  VxJson params = ReadJsonMap(aMap, "VI1");
  const std::int64_t length = VxReadRangedInt(aMap, "LE1", 0, VX_MEASURE_LIMIT);
  auto notes = VxLoadNoteList(aFormatVersion, aObjectTable, ReadJsonList(aMap, "EE1"), "EE1",
                              VX_PASSAGE_ITEM_NOT_A_NOTE);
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
