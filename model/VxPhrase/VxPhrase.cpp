/*
 * Holds a phrase's notes with their statistics, edits single notes or shifts all pitches, and
 * saves or loads the whole. Single-note edits find their note either by its index or by matching
 * tick, pitch and length, and report the outcome as a number. The whole-phrase shifts measure the
 * pitch span first and then move every note by one common amount. The note-list reader and writer
 * at the end serve passages too; the reader gathers runs of plain notes so that they can be built
 * together.
 */
#include "VxPhrase.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

#include "VxWideIntegers.h"

namespace {

// One entry of a selected-note map, read on first use.
class SelectedNoteEntry {
 public:
  // The map and the key are borrowed, so both must outlive this object.
  SelectedNoteEntry(const VxJson& aMap, const char* aKey) : mMap(aMap), mKey(aKey) {}
  std::int64_t Get() {
    // A separate flag is needed because 0 is a valid value and could not mark an unread entry.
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

// The first note of aNotes whose tick, pitch and length equal aSelectedNote's entries, each entry read
// only when a note's test reaches it. aNotes.size() when there is none.
std::size_t FindSelectedNote(const VxNoteList& aNotes, const VxJson& aSelectedNote) {
  SelectedNoteEntry tick(aSelectedNote, "tick");
  SelectedNoteEntry pitch(aSelectedNote, "note");
  SelectedNoteEntry length(aSelectedNote, "length");
  const std::size_t count = aNotes.size();
  for (std::size_t i = 0; i < count; ++i) {
    const auto& note = aNotes[i];
    // Null entries and other events are skipped but still counted, so the result is a true index
    // into aNotes that callers can erase or read with.
    if (!note || note->GetEventKind() != VX_EVENT_NOTE) continue;
    if (note->GetTick() != tick.Get()) continue;
    if (note->GetPitch() != pitch.Get()) continue;
    if (note->GetLength() != length.Get()) continue;
    return i;
  }
  return count;
}

// The lowest and highest pitch of the notes, starting from 127 and 0.
std::pair<std::int64_t, std::int64_t> PitchSpan(const VxNoteList& aNotes) {
  // Without notes the start values come back unchanged, with lowest 127 above highest 0. Callers
  // therefore see a span of -127, which does no harm as there is nothing to shift.
  std::int64_t highest = 0;
  std::int64_t lowest = 127;
  for (const auto& note : aNotes) {
    if (!note || note->GetEventKind() != VX_EVENT_NOTE) continue;
    if (note->GetPitch() > highest) highest = note->GetPitch();
    if (note->GetPitch() < lowest) lowest = note->GetPitch();
  }
  return {lowest, highest};
}

// Adds aShift to the pitch of every note, each result held within 0..127.
void ShiftPitches(const VxNoteList& aNotes, __int128 aShift) {
  // The sum is formed in 128 bits so that a huge shift cannot overflow before it is held in range.
  // Notes that hit a bound lose their interval: 120 and 125 shifted by 10 both become 127, and
  // shifting back does not restore them.
  for (const auto& note : aNotes) {
    if (!note || note->GetEventKind() != VX_EVENT_NOTE) continue;
    __int128 pitch = static_cast<__int128>(note->GetPitch()) + aShift;
    if (pitch > VX_MIDI_DATA_MAX) pitch = VX_MIDI_DATA_MAX;
    if (pitch < 0) pitch = 0;
    note->SetPitch(static_cast<std::int64_t>(pitch));
  }
}

VxPackSource ReadPackSource(VxSavedReader& aIn, std::string_view aKey) {
  const VxJson value = aIn.Value(aKey);
  // A value that is no list is wrapped under its own key and handed to ReadJsonList, so that the
  // shared reader deals with it under the right name.
  if (!value.is_array()) {
    VxJson holder = VxJson::object();
    holder[std::string(aKey)] = value;
    ReadJsonList(holder, aKey);
  }
  const VxJson& pair = value;
  // Only the first two items are used; a longer list is accepted and the rest ignored.
  if (pair.size() < 2) {
    throw VxLoadError(VxLoadError::Kind::WrongType, std::string(aKey),
                      "\"" + std::string(aKey) + "\" holds fewer than two numbers");
  }
  std::int64_t values[2];
  for (int i = 0; i < 2; ++i) {
    const VxJson& v = pair[static_cast<std::size_t>(i)];
    // is_number_integer is also true for unsigned values, and one above the signed maximum, such
    // as 9223372036854775808, would turn negative in the conversion below. A fraction such as 1.5
    // fails the first test.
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

VxPhrase::VxPhrase() : mNotes(std::make_shared<VxNoteList>()) {}

// Clears the edited mark whichever way the flag is set, so a caller that wants to keep the mark
// must set it again afterwards.
void VxPhrase::SetReplaced(bool aFlag) {
  mReplaced = aFlag;
  mEdited = false;
}

void VxPhrase::SetCriteria(const VxJson& aCriteria) {
  if (!aCriteria.is_object()) throw std::invalid_argument("aCriteria is not a map");
  mCriteria = aCriteria;
}

VxJson VxPhrase::GetNoteStats() const {
  VxJson stats = VxJson::object();
  stats["min_note"] = mLowestPitch;
  stats["max_note"] = mHighestPitch;
  stats["min_length"] = mShortestLength;
  stats["max_length"] = mLongestLength;
  return stats;
}

// shared_from_this needs the phrase to be owned by a shared_ptr already and throws
// std::bad_weak_ptr otherwise, so this must not be called on a phrase on the stack or from the
// constructor.
std::shared_ptr<VxPhrase> VxPhrase::GetSourcePhrase() { return std::static_pointer_cast<VxPhrase>(shared_from_this()); }

VxJson VxPhrase::CopyCriteria() const {
  VxJson copy = VxJson::object();
  for (auto it = mCriteria.begin(); it != mCriteria.end(); ++it) {
    // SetCriteria tests only that the whole is a map; that each criterion is a list is tested
    // here, when the copy is made.
    if (!it.value().is_array()) throw std::invalid_argument("criterion \"" + it.key() + "\" is not a list");
    VxJson list = VxJson::array();
    for (const auto& element : it.value()) list.push_back(element);
    copy[it.key()] = std::move(list);
  }
  return copy;
}

// The bounds start crossed over so that the first note sets both: a first pitch of 60 is below 127
// and above 0, giving 60 for lowest and highest.
void VxPhrase::ResetStatistics() {
  mHighestPitch = 0;
  mLowestPitch = 127;
  mLongestLength = 0;
  mShortestLength = 64000;
}

void VxPhrase::ClearNotes() {
  // A new list object leaves the old one intact for anyone still sharing it. The length and
  // statistics must be reset along with it, since AddNote only widens them.
  mNotes = std::make_shared<VxNoteList>();
  mLengthInMeasures = 0;
  ResetStatistics();
}

std::shared_ptr<VxPitchEvent> VxPhrase::AddNote(std::int64_t aPitch, std::int64_t aTick, std::int64_t aLength,
                                                std::int64_t aVelocity) {
  auto note = std::make_shared<VxPitchEvent>(aPitch, aTick, aLength, aVelocity);
  mNotes->push_back(note);
  const std::int64_t measures = VxNoteMeasures(note->GetTick(), note->GetLength());
  if (measures > mLengthInMeasures) mLengthInMeasures = measures;
  // Read back from the event, so the statistics describe what was stored and not what was asked
  // for.
  const std::int64_t pitch = note->GetPitch();
  const std::int64_t length = note->GetLength();
  if (pitch < mLowestPitch) mLowestPitch = pitch;
  if (pitch > mHighestPitch) mHighestPitch = pitch;
  if (length < mShortestLength) mShortestLength = length;
  if (length > mLongestLength) mLongestLength = length;
  return note;
}

bool VxPhrase::RemoveNote(const VxJson& aSelectedNote) {
  const std::size_t index = FindSelectedNote(*mNotes, aSelectedNote);
  if (index == mNotes->size()) return false;
  // Only the first match goes, and velocity plays no part in the match. Later events move down by
  // one, so an "index" kept for ShiftNotePitch no longer fits them.
  mNotes->erase(mNotes->begin() + static_cast<std::ptrdiff_t>(index));
  return true;
}

void VxPhrase::AppendNoteRecords(VxRecordList& aRecords, std::int64_t aOffset) const {
  VxAppendNoteRecords(*mNotes, aRecords, aOffset);
}

// Answers the new pitch, -1 when the pitch stayed the same, -2 when the index is outside the list,
// and no value when the entry is not a note. The checks are reported first, but the explicit
// returns are what keep the code from reading a bad entry.
std::optional<std::int64_t> VxPhrase::ShiftNotePitch(const VxJson& aSelectedNote, std::int64_t aChange) {
  const std::int64_t index = ReadJsonInt(aSelectedNote, "index");
  const VxNoteList& notes = *mNotes;
  const bool inList = index >= 0 && index < static_cast<std::int64_t>(notes.size());
  ReportIfFalse(VX_SITE_PHRASE_NOTE_INDEX, inList);
  if (!inList) return -2;
  const auto& note = notes[static_cast<std::size_t>(index)];
  const bool isNote = note && note->GetEventKind() == VX_EVENT_NOTE;
  ReportIfFalse(VX_SITE_PHRASE_NOTE_TYPE, isNote);
  if (!isNote) return std::nullopt;
  const std::int64_t old = note->GetPitch();
  note->SetPitch(VxSaturatingAdd(old, aChange));
  const std::int64_t result = note->GetPitch() != old ? note->GetPitch() : -1;
  if (result >= 0) mEdited = true;
  return result;
}

// Uses the same codes as ShiftNotePitch, but needs no empty answer because the search yields notes
// only. A new velocity of 0 is a real change, hence the test for >= 0 before marking the phrase
// edited.
std::int64_t VxPhrase::ChangeNoteVelocity(const VxJson& aSelectedNote, std::int64_t aChange) {
  const std::size_t index = FindSelectedNote(*mNotes, aSelectedNote);
  if (index == mNotes->size()) return -2;
  const auto& note = (*mNotes)[index];
  const std::int64_t old = note->GetVelocity();
  note->SetVelocity(VxSaturatingAdd(old, aChange));
  const std::int64_t result = note->GetVelocity() != old ? note->GetVelocity() : -1;
  if (result >= 0) mEdited = true;
  return result;
}

void VxPhrase::CentrePitches(std::int64_t aMiddle) {
  const auto [lowest, highest] = PitchSpan(*mNotes);
  // Halving rounds down: pitches 60 to 67 have the middle 63, so aMiddle 60 shifts by -3 and gives
  // 57 to 64.
  const std::int64_t middle = lowest + (highest - lowest) / 2;
  ShiftPitches(*mNotes, static_cast<__int128>(aMiddle) - middle);
}

void VxPhrase::TransposeInRange(std::int64_t aLow, std::int64_t aHigh) {
  const auto [lowest, highest] = PitchSpan(*mNotes);
  const __int128 low = aLow;
  const __int128 high = aHigh;
  const __int128 middleNotes = lowest + (highest - lowest) / 2;
  const __int128 middleRange = low + (high - low) / 2;
  __int128 shift = 0;
  // Notes spanning more than the range are centred on it: 50 to 70 in 60..72 has middles 60 and
  // 66, shifts by 6 and ends at 56 to 76. Otherwise at most one side can stick out, so a single
  // shift to the nearer bound is enough: 50 to 55 moves by 10 to 60 to 65. The 128-bit values keep
  // high - low from overflowing for extreme bounds.
  if (highest - lowest > high - low) {
    shift = middleRange - middleNotes;
  } else if (lowest < low) {
    shift = low - lowest;
  } else if (highest > high) {
    shift = high - highest;
  }
  if (shift != 0) ShiftPitches(*mNotes, shift);
}

void VxPhrase::WriteSavedEntries(VxSavedWriter& aOut) {
  aOut.Int("TR2", mTrackNumber);
  aOut.Int("MM1", mModelNumber);
  aOut.Text("NN1", mName);
  aOut.Bool("CH0", mReplaced);
  aOut.Bool("EVC", mEdited);
  aOut.Value("FF1", mCriteria);
  // Writes a pair as a list of two numbers, the shape ReadPackSource expects.
  const auto writeSource = [&](const char* aKey, const VxPackSource& aSource) {
    aOut.BeginList(aKey);
    aOut.Int({}, aSource.first);
    aOut.Int({}, aSource.second);
    aOut.EndList();
  };
  writeSource("SS1", mPackSource1);
  writeSource("SS2", mPackSource2);
  aOut.Int("OO1", mOrigin);
  aOut.Int("LE1", mLengthInMeasures);
  VxWriteNoteList(aOut, "EE2", *mNotes);
}

// No member changes until the note list, the last thing read, has loaded; a throw at any earlier
// step therefore leaves the phrase untouched.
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
  mTrackNumber = track;
  mModelNumber = model;
  mName = std::move(name);
  mReplaced = replaced;
  mEdited = edited;
  mCriteria = std::move(criteria);
  mPackSource1 = source1;
  mPackSource2 = source2;
  mOrigin = origin;
  mLengthInMeasures = length;
  mNotes = std::move(notes);
  return 0;
}

namespace {

// One buffer per thread, so lists loading on different threads do not share it and need no lock.
thread_local std::vector<VxPitchEvent::SavedValues> tWaitingRoom;

// Takes the items of a saved note list: plain notes wait until the next other item or the end of the
// list and are then made together, in one allocation.
class NoteListItems final : public VxSavedReader::FlatItems {
 public:
  NoteListItems(VxSavedReader& aIn, const std::string& aKey, int aNotANoteCode)
      : mIn(aIn), mKey(aKey), mNotANoteCode(aNotANoteCode) {
    // The waiting room of the thread's last list, so that a load does not allocate it per list.
    mWaiting.swap(tWaitingRoom);
    // The buffer may still hold notes from a load that threw. Clearing drops them but keeps the
    // capacity.
    mWaiting.clear();
  }
  ~NoteListItems() override {
    // Runs on failure as well, so the buffer is handed back either way. Comparing capacities keeps
    // the larger one if another list was read on this thread in the meantime.
    if (mWaiting.capacity() > tWaitingRoom.capacity()) mWaiting.swap(tWaitingRoom);
  }
  NoteListItems(const NoteListItems&) = delete;
  NoteListItems& operator=(const NoteListItems&) = delete;

  bool TakePlain(const std::int64_t* aValues) override {
    // Tested before anything is queued, so a refused item leaves the waiting notes as they were.
    if (!VxPitchEvent::IsLoadableNote(aValues)) return false;
    VxPitchEvent::SavedValues& values = mWaiting.emplace_back();
    std::copy(aValues, aValues + values.size(), values.begin());
    return true;
  }

  // Keeps the saved order: for two plain notes, a reference and a third note, the first two must
  // be in the list before the reference is appended.
  void BeforeOther() override { MakeWaiting(); }

  void TakeOther(VxSavedReader::Loaded&& aItem) override {
    // Noted before aItem is moved from. Only an item defined here has to be a note; a
    // back-reference may name an event of another kind.
    const bool reference = aItem.mReference;
    auto note = VxSavedReader::Cast<VxPitchEvent>(std::move(aItem));
    if (!reference && note->GetEventKind() != VX_EVENT_NOTE) {
      throw VxLoadError(VxLoadError::Kind::WrongType, mKey,
                        "an item of \"" + mKey + "\" is not a note (" + std::to_string(mNotANoteCode) + ")");
    }
    mNotes->push_back(std::move(note));
  }

  // Makes the notes still waiting after the last item, then gives the list away, so it can be
  // called only once.
  std::shared_ptr<VxNoteList> Take() {
    MakeWaiting();
    return std::move(mNotes);
  }

 private:
  void MakeWaiting() {
    VxPitchEvent::AppendPacked(mWaiting, mIn, *mNotes);
    mWaiting.clear();
  }

  VxSavedReader& mIn;
  // Refers to the string in VxReadNoteList, which is declared before the items object and so
  // outlives it.
  const std::string& mKey;
  int mNotANoteCode;
  std::vector<VxPitchEvent::SavedValues> mWaiting;
  std::shared_ptr<VxNoteList> mNotes = std::make_shared<VxNoteList>();
};

}  // namespace

std::shared_ptr<VxNoteList> VxReadNoteList(VxSavedReader& aIn, std::string_view aListKey, int aNotANoteCode) {
  const std::string key(aListKey);
  try {
    NoteListItems items(aIn, key, aNotANoteCode);
    aIn.ReadFlatChildren(aListKey, VxPitchEvent::kSavedKeys, &VxSavedReader::Make<VxPitchEvent>, items);
    return items.Take();
  } catch (const VxLoadError& e) {
    // A note item that is no map at all is reported under the list's key.
    if (e.kind() == VxLoadError::Kind::WrongType && e.key().empty()) {
      throw VxLoadError(VxLoadError::Kind::WrongType, key, "an item of \"" + key + "\" is not a map");
    }
    // Passes the same exception on, with its own kind and key.
    throw;
  }
}

// An empty list is still written under its key, since the readers ask for that key without testing
// whether it is there.
void VxWriteNoteList(VxSavedWriter& aOut, std::string_view aListKey, const VxNoteList& aNotes) {
  aOut.BeginList(aListKey);
  VxPitchEvent::WriteSavedNotes(aOut, aNotes);
  aOut.EndList();
}
