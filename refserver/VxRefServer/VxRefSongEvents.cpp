#include "VxRefSongEvents.h"

#include <algorithm>

#include "VxConstants.h"
#include "VxRefFields.h"

namespace {

constexpr std::int64_t kMeasure = VX_TICKS_PER_MEASURE;
// Bounds that keep every tick well inside 64 bits: note ticks and lengths, offsets and part lengths in
// measures, and the end of the song form.
constexpr std::int64_t kNoteTickMax = 1'000'000'000;
constexpr std::int64_t kMeasuresMax = 1'000'000;
constexpr std::int64_t kFormTickMax = 1'000'000'000'000;

std::string Where(const char* aList, std::size_t aIndex) {
  return std::string("\"") + aList + "\" entry " + std::to_string(aIndex);
}

std::int64_t IntIn(const VxJson& aMap, const char* aKey, std::int64_t aLow, std::int64_t aHigh,
                   const std::string& aWhere) {
  if (!aMap.is_object()) throw VxRefFieldError(aWhere + " is not a dictionary");
  const auto it = aMap.find(aKey);
  if (it == aMap.end()) throw VxRefFieldError(aWhere + " has no \"" + aKey + "\"");
  const std::int64_t value = VxRefIntValue(*it, aWhere + " \"" + aKey + "\"");
  if (value < aLow || value > aHigh) throw VxRefFieldError(aWhere + " \"" + aKey + "\" is out of range");
  return value;
}

const VxJson& ListIn(const VxJson& aMap, const char* aKey, const std::string& aWhere) {
  if (!aMap.is_object()) throw VxRefFieldError(aWhere + " is not a dictionary");
  const auto it = aMap.find(aKey);
  if (it == aMap.end()) throw VxRefFieldError(aWhere + " has no \"" + aKey + "\"");
  if (!it->is_array()) throw VxRefFieldError(aWhere + " \"" + aKey + "\" is not a list");
  return *it;
}

struct Note {
  std::int64_t mTick, mLength, mPitch, mVelocity;
};
struct Passage {
  std::size_t mTrack;  // position in the track list
  std::vector<Note> mNotes;
};
struct Placement {
  std::size_t mPassage;
  std::int64_t mOffset;  // measures
};
struct PartModel {
  std::vector<Placement> mPlacements;
  std::int64_t mLength;  // measures
  std::size_t mNotes;    // notes of all placements
};

}  // namespace

std::vector<std::vector<VxRefNoteEvent>> VxRefSongNoteEvents(const VxJson& aSong, bool aFull) {
  if (!aSong.is_object()) throw VxRefFieldError("the song description is not a dictionary");
  constexpr std::int64_t kAny = INT64_MAX;

  // Tracks: their numbers; the other values only need to be whole numbers.
  const VxJson& trackList = ListIn(aSong, "t", "the song description");
  std::vector<std::int64_t> numbers;
  for (std::size_t i = 0; i < trackList.size(); ++i) {
    const std::string where = Where("t", i);
    numbers.push_back(IntIn(trackList[i], "n", INT64_MIN, kAny, where));
    for (const char* key : {"c", "v", "m", "e"}) IntIn(trackList[i], key, INT64_MIN, kAny, where);
    if (aFull) IntIn(trackList[i], "g", INT64_MIN, kAny, where);
  }

  const VxJson& passageList = ListIn(aSong, "f", "the song description");
  std::vector<Passage> passages;
  passages.reserve(passageList.size());
  for (std::size_t i = 0; i < passageList.size(); ++i) {
    const std::string where = Where("f", i);
    const std::int64_t number = IntIn(passageList[i], "t", INT64_MIN, kAny, where);
    const auto track = std::find(numbers.begin(), numbers.end(), number);
    if (track == numbers.end()) throw VxRefFieldError(where + " names no track of the song");
    if (aFull) {
      IntIn(passageList[i], "m", INT64_MIN, kAny, where);
      IntIn(passageList[i], "v", INT64_MIN, kAny, where);
    }
    Passage passage{static_cast<std::size_t>(track - numbers.begin()), {}};
    const VxJson& notes = ListIn(passageList[i], "e", where);
    if (notes.size() > VX_REF_SONG_EVENTS_MAX) throw VxRefFieldError(where + " has too many notes");
    passage.mNotes.reserve(notes.size());
    for (std::size_t k = 0; k < notes.size(); ++k) {
      const std::string noteWhere = where + " note " + std::to_string(k);
      passage.mNotes.push_back({IntIn(notes[k], "t", 0, kNoteTickMax, noteWhere),
                                IntIn(notes[k], "l", 0, kNoteTickMax, noteWhere),
                                IntIn(notes[k], "n", 0, 127, noteWhere), IntIn(notes[k], "v", 0, 127, noteWhere)});
    }
    passages.push_back(std::move(passage));
  }

  if (aFull) {
    const VxJson& sources = ListIn(aSong, "o", "the song description");
    for (std::size_t i = 0; i < sources.size(); ++i) {
      for (const char* key : {"t", "m", "c"}) IntIn(sources[i], key, INT64_MIN, kAny, Where("o", i));
    }
  }

  const VxJson& partList = ListIn(aSong, "s", "the song description");
  std::vector<PartModel> parts;
  parts.reserve(partList.size());
  for (std::size_t i = 0; i < partList.size(); ++i) {
    const std::string where = Where("s", i);
    PartModel part{{}, IntIn(partList[i], "l", 0, kMeasuresMax, where), 0};
    const VxJson& placements = ListIn(partList[i], "i", where);
    for (std::size_t k = 0; k < placements.size(); ++k) {
      const std::string placementWhere = where + " placement " + std::to_string(k);
      const auto passage = static_cast<std::size_t>(
          IntIn(placements[k], "f", 0, static_cast<std::int64_t>(passages.size()) - 1, placementWhere));
      const std::int64_t offset = IntIn(placements[k], "o", 0, kMeasuresMax, placementWhere);
      if (aFull) IntIn(placements[k], "s", INT64_MIN, kAny, placementWhere);
      part.mPlacements.push_back({passage, offset});
      part.mNotes += passages[passage].mNotes.size();
      if (part.mNotes > VX_REF_SONG_EVENTS_MAX) throw VxRefFieldError(where + " has too many notes");
    }
    parts.push_back(std::move(part));
  }

  // The song form: every slot's part model, with the size of the answer checked before it is made.
  const VxJson& form = ListIn(aSong, "p", "the song description");
  std::vector<std::size_t> slots;
  slots.reserve(form.size());
  std::size_t events = 0;
  std::int64_t formEnd = 0;
  for (std::size_t i = 0; i < form.size(); ++i) {
    const std::int64_t part = VxRefIntValue(form[i], Where("p", i));
    if (part < 0 || part >= static_cast<std::int64_t>(parts.size())) {
      throw VxRefFieldError(Where("p", i) + " names no part model");
    }
    slots.push_back(static_cast<std::size_t>(part));
    events += 2 * parts[static_cast<std::size_t>(part)].mNotes;
    formEnd += parts[static_cast<std::size_t>(part)].mLength * kMeasure;
    if (events > VX_REF_SONG_EVENTS_MAX) throw VxRefFieldError("the song has too many notes for one answer");
    if (formEnd > kFormTickMax) throw VxRefFieldError("the song form is too long");
  }

  std::vector<std::vector<VxRefNoteEvent>> tracks(numbers.size());
  std::int64_t position = 0;
  for (const std::size_t slot : slots) {
    const PartModel& part = parts[slot];
    for (const Placement& placement : part.mPlacements) {
      const Passage& passage = passages[placement.mPassage];
      const std::int64_t start = position + kMeasure * placement.mOffset;
      auto& events = tracks[passage.mTrack];
      for (const Note& note : passage.mNotes) {
        events.push_back({start + note.mTick, 1, note.mPitch, note.mVelocity});
        events.push_back({start + note.mTick + note.mLength, 0, note.mPitch, 0});
      }
    }
    position += kMeasure * part.mLength;
  }
  for (auto& events : tracks) {
    std::stable_sort(events.begin(), events.end(),
                     [](const VxRefNoteEvent& aL, const VxRefNoteEvent& aR) { return aL[0] < aR[0]; });
  }
  return tracks;
}

VxJson VxRefSongEventsAnswer(const VxJson& aSong, bool aFull, const char* aListKey) {
  const auto tracks = VxRefSongNoteEvents(aSong, aFull);
  VxJson order = VxJson::array();
  VxJson lists = VxJson::array();
  for (std::size_t i = 0; i < tracks.size(); ++i) {
    order.push_back(static_cast<std::int64_t>(i));
    VxJson list = VxJson::array();
    for (const VxRefNoteEvent& event : tracks[i])
      list.push_back(VxJson::array({event[0], event[1], event[2], event[3]}));
    lists.push_back(std::move(list));
  }
  VxJson answer = VxRefStatus(0);
  answer["t"] = std::move(order);
  answer[aListKey] = std::move(lists);
  return answer;
}
