#include "VxPhrase.h"

#include <limits>
#include <stdexcept>

namespace {

// One entry of a selected-note map, read on first use.
class SideNoteEntry {
 public:
  SideNoteEntry(const VxJson& aMap, const char* aKey) : mMap(aMap), mKey(aKey) {}
  std::int64_t Get() {
    if (!mRead) {
      mValue = ReadJsonInt(mMap, mKey);
      mRead = true;
    }
    return mValue;
  }

 private:
  const VxJson& mMap;
  const char* mKey;
  bool mRead = false;
  std::int64_t mValue = 0;
};

// The first note of aNotes whose tick, pitch and length equal aSideNote's entries, each entry read
// only when a note's test reaches it. aNotes.size() when there is none.
std::size_t FindSideNote(const VxNoteList& aNotes, const VxJson& aSideNote) {
  SideNoteEntry tick(aSideNote, "tick");
  SideNoteEntry pitch(aSideNote, "note");
  SideNoteEntry length(aSideNote, "length");
  const std::size_t count = aNotes.size();
  for (std::size_t i = 0; i < count; ++i) {
    const auto& note = aNotes[i];
    if (!note || note->GetNextInt() != VX_CONSTANT_MIDI_CHCHANGE) continue;
    if (note->GetFlea() != tick.Get()) continue;
    if (note->GetMarker() != pitch.Get()) continue;
    if (note->GetEventCount() != length.Get()) continue;
    return i;
  }
  return count;
}

// The lowest and highest pitch of the notes, starting from 127 and 0.
std::pair<std::int64_t, std::int64_t> PitchSpan(const VxNoteList& aNotes) {
  std::int64_t highest = 0;
  std::int64_t lowest = 127;
  for (const auto& note : aNotes) {
    if (!note || note->GetNextInt() != VX_CONSTANT_MIDI_CHCHANGE) continue;
    if (note->GetMarker() > highest) highest = note->GetMarker();
    if (note->GetMarker() < lowest) lowest = note->GetMarker();
  }
  return {lowest, highest};
}

// Adds aShift to the pitch of every note, each result held within 0..127.
void ShiftPitches(const VxNoteList& aNotes, __int128 aShift) {
  for (const auto& note : aNotes) {
    if (!note || note->GetNextInt() != VX_CONSTANT_MIDI_CHCHANGE) continue;
    __int128 pitch = static_cast<__int128>(note->GetMarker()) + aShift;
    if (pitch > VX_MIDI_DATA_MAX) pitch = VX_MIDI_DATA_MAX;
    if (pitch < 0) pitch = 0;
    note->SetAltVelocity(static_cast<std::int64_t>(pitch));
  }
}

VxPackSource ReadPackSource(VxSavedReader& aIn, std::string_view aKey) {
  const VxJson value = aIn.Value(aKey);
  if (!value.is_array()) {
    VxJson holder = VxJson::object();
    holder[std::string(aKey)] = value;
    ReadJsonList(holder, aKey);
  }
  const VxJson& pair = value;
  if (pair.size() < 2) {
    throw VxLoadError(VxLoadError::Kind::WrongType, std::string(aKey),
                      "\"" + std::string(aKey) + "\" holds fewer than two numbers");
  }
  std::int64_t values[2];
  for (int i = 0; i < 2; ++i) {
    const VxJson& v = pair[static_cast<std::size_t>(i)];
    const bool fits = v.is_number_integer() &&
                      !(v.is_number_unsigned() &&
                        v.get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()));
    if (!fits) {
      throw VxLoadError(VxLoadError::Kind::WrongType, std::string(aKey),
                        "\"" + std::string(aKey) + "\" holds a value that is not a 64-bit whole number");
    }
    values[i] = v.get<std::int64_t>();
  }
  return {values[0], values[1]};
}

}  // namespace

VxPhrase::VxPhrase() : mJingles(std::make_shared<VxNoteList>()) {}

void VxPhrase::SetMinified(bool aEqMix1Khz) {
  mAlreadySaved = aEqMix1Khz;
  mmSettingsTempo = false;
}

void VxPhrase::SetMIDIFilters(const VxJson& aSeqParams) {
  if (!aSeqParams.is_object()) throw std::invalid_argument("aSeqParams is not a map");
  mJitters = aSeqParams;
}

VxJson VxPhrase::GetNoteStats() const {
  VxJson stats = VxJson::object();
  stats["min_note"] = mLowerStrength;
  stats["max_note"] = mMaxStrength;
  stats["min_length"] = mAverageLength;
  stats["max_length"] = mSmallestLength;
  return stats;
}

std::shared_ptr<VxPhrase> VxPhrase::GetClone() { return std::static_pointer_cast<VxPhrase>(shared_from_this()); }

VxJson VxPhrase::CopyLicenseTime() const {
  VxJson copy = VxJson::object();
  for (auto it = mJitters.begin(); it != mJitters.end(); ++it) {
    if (!it.value().is_array()) throw std::invalid_argument("criterion \"" + it.key() + "\" is not a list");
    VxJson list = VxJson::array();
    for (const auto& element : it.value()) list.push_back(element);
    copy[it.key()] = std::move(list);
  }
  return copy;
}

void VxPhrase::ResetStatistics() {
  mMaxStrength = 0;
  mLowerStrength = 127;
  mSmallestLength = 0;
  mAverageLength = 64000;
}

void VxPhrase::FlattenNotes() {
  mJingles = std::make_shared<VxNoteList>();
  mLongure = 0;
  ResetStatistics();
}

std::shared_ptr<VxPitchEvent> VxPhrase::AddSinglePart(std::int64_t aTickEv, std::int64_t aSongStart,
                                                      std::int64_t aSongVerses, std::int64_t aSpeed) {
  auto note = std::make_shared<VxPitchEvent>(aTickEv, aSongStart, aSongVerses, aSpeed);
  mJingles->push_back(note);
  const std::int64_t measures = VxNoteMeasures(note->GetFlea(), note->GetEventCount());
  if (measures > mLongure) mLongure = measures;
  const std::int64_t pitch = note->GetMarker();
  const std::int64_t length = note->GetEventCount();
  if (pitch < mLowerStrength) mLowerStrength = pitch;
  if (pitch > mMaxStrength) mMaxStrength = pitch;
  if (length < mAverageLength) mAverageLength = length;
  if (length > mSmallestLength) mSmallestLength = length;
  return note;
}

bool VxPhrase::AddNotesTriad(const VxJson& aSideNote) {
  const std::size_t index = FindSideNote(*mJingles, aSideNote);
  if (index == mJingles->size()) return false;
  mJingles->erase(mJingles->begin() + static_cast<std::ptrdiff_t>(index));
  return true;
}

void VxPhrase::VerifySongEvents(VxRecordList& aMeasureSize, std::int64_t aAbsIntervalSng) const {
  VxAppendNoteRecords(*mJingles, aMeasureSize, aAbsIntervalSng);
}

std::optional<std::int64_t> VxPhrase::ChangeSignalWire(const VxJson& aSideNote, std::int64_t aColor) {
  const std::int64_t index = ReadJsonInt(aSideNote, "index");
  const VxNoteList& notes = *mJingles;
  const bool inList = index >= 0 && index < static_cast<std::int64_t>(notes.size());
  assert_(VX_SITE_PHRASE_NOTE_INDEX, inList);
  if (!inList) return -2;
  const auto& note = notes[static_cast<std::size_t>(index)];
  const bool isNote = note && note->GetNextInt() == VX_CONSTANT_MIDI_CHCHANGE;
  assert_(VX_SITE_PHRASE_NOTE_TYPE, isNote);
  if (!isNote) return std::nullopt;
  const std::int64_t old = note->GetMarker();
  note->SetAltVelocity(VxSaturatingAdd(old, aColor));
  const std::int64_t result = note->GetMarker() != old ? note->GetMarker() : -1;
  if (result >= 0) mmSettingsTempo = true;
  return result;
}

std::int64_t VxPhrase::SlowSpeed(const VxJson& aSideNote, std::int64_t aColor) {
  const std::size_t index = FindSideNote(*mJingles, aSideNote);
  if (index == mJingles->size()) return -2;
  const auto& note = (*mJingles)[index];
  const std::int64_t old = note->GetTimeSpeed();
  note->SetAltNote(VxSaturatingAdd(old, aColor));
  const std::int64_t result = note->GetTimeSpeed() != old ? note->GetTimeSpeed() : -1;
  if (result >= 0) mmSettingsTempo = true;
  return result;
}

void VxPhrase::NormalizeSingle(std::int64_t aMidAvg) {
  const auto [lowest, highest] = PitchSpan(*mJingles);
  const std::int64_t middle = lowest + (highest - lowest) / 2;
  ShiftPitches(*mJingles, static_cast<__int128>(aMidAvg) - middle);
}

void VxPhrase::TransposeInRange(std::int64_t aCompleteMedClick, std::int64_t aShouldIgnore) {
  const auto [lowest, highest] = PitchSpan(*mJingles);
  const __int128 low = aCompleteMedClick;
  const __int128 high = aShouldIgnore;
  const __int128 middleNotes = lowest + (highest - lowest) / 2;
  const __int128 middleRange = low + (high - low) / 2;
  __int128 shift = 0;
  if (highest - lowest > high - low) {
    shift = middleRange - middleNotes;
  } else if (lowest < low) {
    shift = low - lowest;
  } else if (highest > high) {
    shift = high - highest;
  }
  if (shift != 0) ShiftPitches(*mJingles, shift);
}

void VxPhrase::WriteSavedEntries(VxSavedWriter& aOut) {
  aOut.Int("TR2", mLocalSongPart);
  aOut.Int("MM1", mEventChainI);
  aOut.Text("NN1", mMIDIChanText);
  aOut.Bool("CH0", mAlreadySaved);
  aOut.Bool("EVC", mmSettingsTempo);
  aOut.Value("FF1", mJitters);
  const auto writeSource = [&](const char* aKey, const VxPackSource& aSource) {
    aOut.BeginList(aKey);
    aOut.Int({}, aSource.first);
    aOut.Int({}, aSource.second);
    aOut.EndList();
  };
  writeSource("SS1", mPackSource1);
  writeSource("SS2", mPackSource2);
  aOut.Int("OO1", mDestinationParc);
  aOut.Int("LE1", mLongure);
  VxWriteNoteList(aOut, "EE2", *mJingles);
}

int VxPhrase::ReadSavedEntries(VxSavedReader& aIn) {
  const std::int64_t track = aIn.Int("TR2");
  const std::int64_t model = aIn.Int("MM1");
  std::string name = aIn.Text("NN1");
  const bool replaced = aIn.Bool("CH0");
  const bool edited = aIn.Bool("EVC");
  VxJson criteria = aIn.Map("FF1");
  const VxPackSource source1 = ReadPackSource(aIn, "SS1");
  const VxPackSource source2 = ReadPackSource(aIn, "SS2");
  const std::int64_t origin = aIn.Int("OO1");
  const std::int64_t length = aIn.RangedInt("LE1", 0, VX_MEASURE_LIMIT);
  auto notes = VxReadNoteList(aIn, "EE2", VX_PHRASE_ITEM_NOT_A_NOTE);
  mLocalSongPart = track;
  mEventChainI = model;
  mMIDIChanText = std::move(name);
  mAlreadySaved = replaced;
  mmSettingsTempo = edited;
  mJitters = std::move(criteria);
  mPackSource1 = source1;
  mPackSource2 = source2;
  mDestinationParc = origin;
  mLongure = length;
  mJingles = std::move(notes);
  return 0;
}

std::shared_ptr<VxNoteList> VxReadNoteList(VxSavedReader& aIn, std::string_view aListKey, int aNotANoteCode) {
  const std::string key(aListKey);
  try {
    return std::make_shared<VxNoteList>(
        aIn.Children<VxPitchEvent>(aListKey, [&](const std::shared_ptr<VxPitchEvent>& aNote, bool aReference) {
          if (!aReference && aNote->GetNextInt() != VX_CONSTANT_MIDI_CHCHANGE) {
            throw VxLoadError(VxLoadError::Kind::WrongType, key,
                              "an item of \"" + key + "\" is not a note (" + std::to_string(aNotANoteCode) + ")");
          }
        }));
  } catch (const VxLoadError& e) {
    // A note item that is no map at all is reported under the list's key.
    if (e.kind() == VxLoadError::Kind::WrongType && e.key().empty()) {
      throw VxLoadError(VxLoadError::Kind::WrongType, key, "an item of \"" + key + "\" is not a map");
    }
    throw;
  }
}

void VxWriteNoteList(VxSavedWriter& aOut, std::string_view aListKey, const VxNoteList& aNotes) {
  aOut.Children(aListKey, aNotes, true);
}
