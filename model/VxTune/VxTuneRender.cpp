// MIDI renderings of the song: the whole song (rendering cache), one passage, phrase or note run, the
// note lists of the server's render service and the MIDI export.
//
// Every rendering builds a type-1 file at VX_RESOLUTION ticks per quarter note through VxSmfWriter.
// Values a MIDI file cannot hold never reach the writer: they end the rendering with
// VX_TUNE_RENDER_FAILED and a report that names the value.
#include <algorithm>
#include <array>
#include <cmath>
#include <new>
#include <stdexcept>
#include <unordered_map>

#include "VxFileReplace.h"
#include "VxSmfFile.h"
#include "VxText.h"
#include "VxTune.h"

namespace {

// A rendering that cannot be made; the text says why.
class RenderFailure : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A note-on or note-off at a tick.
struct Record {
  std::int64_t tick;
  std::uint8_t kind;  // VX_RECORD_NOTE_ON or VX_RECORD_NOTE_OFF
  std::uint8_t pitch;
  std::uint8_t velocity;
};

std::int64_t CheckedAdd(std::int64_t aA, std::int64_t aB, const char* aWhat) {
  std::int64_t sum = 0;
  if (__builtin_add_overflow(aA, aB, &sum)) throw RenderFailure(std::string(aWhat) + " is too large");
  return sum;
}

std::int64_t CheckedMul(std::int64_t aA, std::int64_t aB, const char* aWhat) {
  std::int64_t product = 0;
  if (__builtin_mul_overflow(aA, aB, &product)) throw RenderFailure(std::string(aWhat) + " is too large");
  return product;
}

std::uint32_t Delta(std::int64_t aDelta) {
  if (aDelta < 0) throw RenderFailure("an event lies before the event written before it");
  if (aDelta > static_cast<std::int64_t>(VX_SMF_VLQ_MAX)) {
    throw RenderFailure("two events lie " + std::to_string(aDelta) + " ticks apart, more than a MIDI file can hold");
  }
  return static_cast<std::uint32_t>(aDelta);
}

std::string TrackTitle(std::size_t aIndex, const VxLane& aTrack) {
  return "track " + std::to_string(aIndex) + " \"" + SanitizeUtf8(aTrack.GetName()) + "\"";
}

int Channel(std::size_t aIndex, const VxLane& aTrack) {
  const std::int64_t channel = aTrack.GetChannel();
  if (channel < 0 || channel > 15) {
    throw RenderFailure(TrackTitle(aIndex, aTrack) + " has MIDI channel " + std::to_string(channel) +
                        ", outside 0..15");
  }
  return static_cast<int>(channel);
}

int Controller(std::size_t aIndex, const VxLane& aTrack, std::int64_t aValue, const char* aName) {
  if (aValue < 0 || aValue > 127) {
    throw RenderFailure(TrackTitle(aIndex, aTrack) + " has " + aName +
                        (aValue == -1 ? std::string(" not set") : " " + std::to_string(aValue) + ", outside 0..127"));
  }
  return static_cast<int>(aValue);
}

// Set Tempo, [Track Name], [Instrument Name], controllers 7, 1 and 11 of aTrack on aChannel.
void WriteHeader(VxSmfTrackWriter& aOut, std::uint32_t aTempo, std::size_t aIndex, const VxLane& aTrack, int aChannel,
                 bool aTrackName, bool aInstrumentName) {
  const int volume = Controller(aIndex, aTrack, aTrack.GetVolume(), "volume");
  const int modulation = Controller(aIndex, aTrack, aTrack.GetModulation(), "modulation");
  const int expression = Controller(aIndex, aTrack, aTrack.GetExpression(), "expression");
  aOut.Tempo(0, aTempo);
  if (aTrackName) aOut.TrackName(0, SanitizeUtf8(aTrack.GetName()));
  if (aInstrumentName && aTrack.GetInstrumentRef()) {
    std::string name;
    for (const char c : SanitizeUtf8(aTrack.GetInstrumentRef()->GetName())) {
      if (c == '\\') {
        name += ", ";
      } else {
        name += c;
      }
    }
    aOut.InstrumentName(0, name);
  }
  aOut.ControlChange(0, aChannel, 7, volume);
  aOut.ControlChange(0, aChannel, 1, modulation);
  aOut.ControlChange(0, aChannel, 11, expression);
}

void WriteTimeSignature(VxSmfTrackWriter& aOut) { aOut.TimeSignature(0, 4, 2, 24, 8); }

std::uint32_t TempoOf(double aBpm) {
  try {
    return VxSmfTempoFromBpm(aBpm);
  } catch (const VxSmfError& e) {
    throw RenderFailure(std::string("the song's tempo: ") + e.what());
  }
}

// Appends the records of a note list (note-on then note-off per note, in list order) at aOffset.
void AppendRecords(const VxNoteList& aNotes, std::int64_t aOffset, std::vector<Record>& aOut) {
  for (const auto& note : aNotes) {
    if (!note || note->GetEventKind() != VX_EVENT_NOTE) continue;
    const std::int64_t start = aOffset + note->GetTick();
    const auto pitch = static_cast<std::uint8_t>(VxClampValue(note->GetPitch(), 0, 127));
    const auto velocity = static_cast<std::uint8_t>(VxClampValue(note->GetVelocity(), 0, 127));
    aOut.push_back({start, static_cast<std::uint8_t>(VX_RECORD_NOTE_ON), pitch, velocity});
    aOut.push_back({start + note->GetLength(), static_cast<std::uint8_t>(VX_RECORD_NOTE_OFF), pitch, 0});
  }
}

void SortByTick(std::vector<Record>& aRecords) {
  const auto byTick = [](const Record& a, const Record& b) { return a.tick < b.tick; };
  if (!std::is_sorted(aRecords.begin(), aRecords.end(), byTick)) {
    std::stable_sort(aRecords.begin(), aRecords.end(), byTick);
  }
}

// The records of each note list of a rendering at tick 0, sorted by tick once: a passage that the song
// form places many times is sorted only the first time.
class SortedNoteLists {
 public:
  const std::vector<Record>& For(const VxNoteList& aNotes) {
    const auto [entry, added] = mRecords.try_emplace(&aNotes);
    if (added) {
      entry->second.reserve(aNotes.size() * 2);
      AppendRecords(aNotes, 0, entry->second);
      SortByTick(entry->second);
    }
    return entry->second;
  }

 private:
  std::unordered_map<const VxNoteList*, std::vector<Record>> mRecords;
};

// Adds the sorted records of a note list placed at aOffset to the sorted records of a track, in the
// order that one stable sort by tick of all records in placement order gives: among records of one
// tick the earlier placement's come first. Only the earlier records after the list's first tick can
// interleave with it; they are merged through aScratch.
// Returns the number of earlier records it moved.
std::size_t MergePlacedRecords(std::vector<Record>& aTrack, const std::vector<Record>& aList, std::int64_t aOffset,
                               std::vector<Record>& aScratch) {
  if (aList.empty()) return 0;
  const std::int64_t first = aOffset + aList.front().tick;
  const auto later = std::upper_bound(aTrack.begin(), aTrack.end(), first,
                                      [](std::int64_t aTick, const Record& aRecord) { return aTick < aRecord.tick; });
  aScratch.assign(later, aTrack.end());
  aTrack.erase(later, aTrack.end());
  std::size_t earlier = 0;
  for (Record record : aList) {
    record.tick += aOffset;
    while (earlier < aScratch.size() && aScratch[earlier].tick <= record.tick) aTrack.push_back(aScratch[earlier++]);
    aTrack.push_back(record);
  }
  aTrack.insert(aTrack.end(), aScratch.begin() + static_cast<std::ptrdiff_t>(earlier), aScratch.end());
  return aScratch.size();
}

// The records of a track's placements, in placement order, sorted as one stable sort by tick sorts
// them. Placements that follow each other in time are merged as they come; once the merges have moved
// as many records as the track has (placements that overlap much), the rest is added at the end and
// the whole sorted once, which gives the same order at a cost that grows no faster than the records.
template <typename Placed>
void CollectTrackRecords(const std::vector<Placed>& aPlaced, std::size_t aRecordCount, std::vector<Record>& aTrack,
                         std::vector<Record>& aScratch) {
  aTrack.clear();
  std::size_t moved = 0;
  std::size_t next = 0;
  for (; next < aPlaced.size() && moved <= aRecordCount; ++next) {
    moved += MergePlacedRecords(aTrack, *aPlaced[next].records, aPlaced[next].start, aScratch);
  }
  if (next == aPlaced.size()) return;
  for (; next < aPlaced.size(); ++next) {
    for (Record record : *aPlaced[next].records) {
      record.tick += aPlaced[next].start;
      aTrack.push_back(record);
    }
  }
  SortByTick(aTrack);
}

// The note messages of one channel as a synthesiser needs them. A synthesiser releases a key at the
// first Note Off of its pitch, so a note struck while an earlier note of its pitch still sounds would
// stop at the earlier note's end. Instead the earlier note ends where the pitch is struck again: a
// Note Off goes right before that Note On, and the Note Offs of the earlier notes are left out, so the
// pitch sounds on until no note of it is open any more.
class ChannelKeys {
 public:
  // Hands the messages that stand for aRecord to aWrite (none, one, or a Note Off and the Note On).
  template <typename Write>
  void Pass(const Record& aRecord, Write&& aWrite) {
    std::uint32_t& open = mOpen[aRecord.pitch & 0x7F];
    if (aRecord.kind == VX_RECORD_NOTE_ON) {
      if (open > 0) aWrite(Record{aRecord.tick, static_cast<std::uint8_t>(VX_RECORD_NOTE_OFF), aRecord.pitch, 0});
      aWrite(aRecord);
      ++open;
      return;
    }
    if (open > 1) {
      --open;  // an earlier note of a pitch that a later one keeps sounding
      return;
    }
    open = 0;
    aWrite(aRecord);
  }

 private:
  std::array<std::uint32_t, 128> mOpen{};
};

// Writes records in tick order to one track as Note On / Note Off messages.
class RecordWriter {
 public:
  RecordWriter(VxSmfTrackWriter& aOut, int aChannel) : mOut(aOut), mChannel(aChannel) {}
  void operator()(const Record& aRecord) {
    const std::uint32_t delta = Delta(aRecord.tick - mPrevious);
    if (aRecord.kind == VX_RECORD_NOTE_ON) {
      mOut.NoteOn(delta, mChannel, aRecord.pitch, aRecord.velocity);
    } else {
      mOut.NoteOff(delta, mChannel, aRecord.pitch, 0);
    }
    mPrevious = aRecord.tick;
  }
  // The tick of the last message written (0 without any).
  std::int64_t LastTick() const { return mPrevious; }

 private:
  VxSmfTrackWriter& mOut;
  int mChannel;
  std::int64_t mPrevious = 0;
};

// Writes sorted records, the only ones of their channel; returns the tick of the last message written
// (0 without records).
std::int64_t WriteRecords(VxSmfTrackWriter& aOut, const std::vector<Record>& aRecords, int aChannel) {
  aOut.Reserve(aRecords.size() * 5 + 16);
  RecordWriter write(aOut, aChannel);
  ChannelKeys keys;
  for (const auto& record : aRecords) keys.Pass(record, write);
  return write.LastTick();
}

// Writes the sorted records of several tracks that share one channel, each to its own track, as the
// player meets them: by tick, and among equal ticks the earlier track first. Returns each track's last
// tick.
std::vector<std::int64_t> WriteSharedChannel(const std::vector<VxSmfTrackWriter*>& aOut,
                                             const std::vector<std::vector<Record>>& aRecords, int aChannel) {
  std::vector<RecordWriter> writers;
  writers.reserve(aOut.size());
  for (std::size_t t = 0; t < aOut.size(); ++t) {
    aOut[t]->Reserve(aRecords[t].size() * 5 + 16);
    writers.emplace_back(*aOut[t], aChannel);
  }
  std::vector<std::size_t> next(aRecords.size(), 0);
  ChannelKeys keys;
  for (;;) {
    std::size_t from = aRecords.size();
    for (std::size_t t = 0; t < aRecords.size(); ++t) {
      if (next[t] < aRecords[t].size() &&
          (from == aRecords.size() || aRecords[t][next[t]].tick < aRecords[from][next[from]].tick)) {
        from = t;
      }
    }
    if (from == aRecords.size()) break;
    keys.Pass(aRecords[from][next[from]++], writers[from]);
  }
  std::vector<std::int64_t> last;
  last.reserve(writers.size());
  for (const RecordWriter& w : writers) last.push_back(w.LastTick());
  return last;
}

VxMidiBytes Finish(const VxSmfWriter& aWriter) {
  return std::make_shared<const std::vector<std::uint8_t>>(aWriter.Bytes());
}

int ReportFailure(const std::string& aWhat, const std::string& aReason) {
  LogError(aWhat + ": " + aReason, VX_TUNE_RENDER_FAILED, "SONG");
  return VX_TUNE_RENDER_FAILED;
}

// Writes note list t of aLists to output track t on channel t, for every song track t.
void WriteNoteLists(VxSmfWriter& aWriter, std::size_t aSongTracks, const std::vector<VxNoteEventList>& aLists) {
  std::vector<Record> records;
  for (std::size_t t = 0; t < aSongTracks; ++t) {
    if (t >= aLists.size()) throw RenderFailure("there is no note list for song track " + std::to_string(t));
    records.clear();
    std::int64_t running = 0;
    for (const auto& event : aLists[t]) {
      if (event[0] < running) {
        throw RenderFailure("note list " + std::to_string(t) + ": tick " + std::to_string(event[0]) +
                            " lies before tick " + std::to_string(running));
      }
      const std::int64_t kind = event[1];
      if (kind != 0 && kind != 1) continue;
      if (t >= aWriter.TrackCount()) {
        throw RenderFailure("note list " + std::to_string(t) + " has notes but no output track");
      }
      if (t > 15) throw RenderFailure("note list " + std::to_string(t) + " would need a MIDI channel above 15");
      if (event[2] < 0 || event[2] > 127 || (kind == 1 && (event[3] < 0 || event[3] > 127))) {
        throw RenderFailure("note list " + std::to_string(t) + ": note " + std::to_string(event[2]) + " velocity " +
                            std::to_string(event[3]) + " outside 0..127");
      }
      const auto recordKind = static_cast<std::uint8_t>(kind == 1 ? VX_RECORD_NOTE_ON : VX_RECORD_NOTE_OFF);
      records.push_back({event[0], recordKind, static_cast<std::uint8_t>(event[2]),
                         static_cast<std::uint8_t>(kind == 1 ? event[3] : 0)});
      running = event[0];
    }
    if (!records.empty()) WriteRecords(aWriter.Track(t), records, static_cast<int>(t));
  }
}

bool ReadNoteLists(const VxJson& aLists, std::vector<VxNoteEventList>& aOut) try {
  if (!aLists.is_array()) return false;
  aOut.clear();
  aOut.reserve(aLists.size());
  for (const auto& list : aLists) {
    if (!list.is_array()) return false;
    VxNoteEventList events;
    events.reserve(list.size());
    for (const auto& item : list) {
      if (!item.is_array() || item.size() < 4) return false;
      VxNoteEvent event{};
      for (std::size_t i = 0; i < 4; ++i) {
        const auto& value = item[i];
        if (value.is_number_unsigned()) {
          if (value.get<std::uint64_t>() > static_cast<std::uint64_t>(INT64_MAX)) return false;
          event[i] = static_cast<std::int64_t>(value.get<std::uint64_t>());
        } else if (value.is_number_integer()) {
          event[i] = value.get<std::int64_t>();
        } else {
          return false;
        }
      }
      events.push_back(event);
    }
    aOut.push_back(std::move(events));
  }
  return true;
} catch (const std::bad_alloc&) {
  return false;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// The whole song

std::string VxTune::RenderBoundsProblem() const {
  // Counted as the rendering counts: placements of every slot, note-ons and note-offs of the sounding
  // tracks, the start of every placement with notes and the end of the form. What the rendering
  // refuses for other reasons (a slot without part, a passage on no track) is left to it.
  constexpr std::int64_t kLongestSong = VX_SONG_RENDER_MEASURES_MAX * VX_TICKS_PER_MEASURE;
  const auto trackCount = static_cast<std::int64_t>(mTracks.size());
  std::unordered_map<const VxNoteList*, std::size_t> listEvents;
  std::size_t placements = 0;
  std::size_t events = 0;
  std::int64_t form = 0;
  for (const auto& slot : mForm) {
    if (!slot || !slot->GetPartModel()) continue;
    const auto& part = slot->GetPartModel();
    placements += part->GetPlacements().size();
    if (placements > VX_SONG_RENDER_PLACEMENTS_MAX) {
      return "the song form plays more than " + std::to_string(VX_SONG_RENDER_PLACEMENTS_MAX) + " placements";
    }
    for (const auto& placement : part->GetPlacements()) {
      if (!placement || !placement->GetPassage()) continue;
      const auto& passage = placement->GetPassage();
      std::int64_t start = 0;
      if (__builtin_mul_overflow(VX_TICKS_PER_MEASURE, placement->GetOffset(), &start) ||
          __builtin_add_overflow(form, start, &start)) {
        continue;
      }
      if (start > kLongestSong) {
        return "a placement starts after measure " + std::to_string(VX_SONG_RENDER_MEASURES_MAX);
      }
      const std::int64_t track = passage->GetTrackNumber();
      const std::shared_ptr<VxNoteList> notes = passage->GetNotes();
      if (track < 0 || track >= trackCount || !notes || !mTracks[static_cast<std::size_t>(track)] ||
          mTracks[static_cast<std::size_t>(track)]->IsMuted()) {
        continue;
      }
      const auto [entry, added] = listEvents.try_emplace(notes.get(), 0);
      if (added) {
        for (const auto& note : *notes) {
          if (note && note->GetEventKind() == VX_EVENT_NOTE) entry->second += 2;
        }
      }
      events += entry->second;
      if (events > VX_SONG_RENDER_EVENTS_MAX) {
        return "the song plays more than " + std::to_string(VX_SONG_RENDER_EVENTS_MAX) + " note-ons and note-offs";
      }
    }
    form += VX_TICKS_PER_MEASURE * std::min(part->GetLengthInMeasures(), VX_SONG_RENDER_MEASURES_MAX + 1);
    if (form > kLongestSong) {
      return "the song form is longer than " + std::to_string(VX_SONG_RENDER_MEASURES_MAX) + " measures";
    }
  }
  return {};
}

VxTune::RenderResult VxTune::BuildSongMidi() const {
  RenderResult result;
  try {
    const std::size_t trackCount = mTracks.size();
    if (trackCount == 0) throw RenderFailure("the song has no tracks");
    const std::uint32_t tempo = TempoOf(GetTempo());
    VxSmfWriter writer(1, VX_RESOLUTION);
    std::vector<int> channels(trackCount);
    for (std::size_t i = 0; i < trackCount; ++i) {
      const auto& track = mTracks[i];
      if (!track) throw RenderFailure("track " + std::to_string(i) + " is missing");
      channels[i] = Channel(i, *track);
      auto& out = writer.AddTrack();
      WriteHeader(out, tempo, i, *track, channels[i], true, false);
      if (i == 0) WriteTimeSignature(out);
    }

    // The placements of every sounding track, slot after slot: each passage's sorted note records and
    // the tick they start at.
    struct Placed {
      const std::vector<Record>* records;
      std::int64_t start;
    };
    // A song beyond the bounds of a rendering is refused before anything is built for it.
    if (const std::string problem = RenderBoundsProblem(); !problem.empty()) throw RenderFailure(problem);
    std::vector<std::vector<Placed>> placed(trackCount);
    std::vector<std::size_t> recordCounts(trackCount, 0);
    SortedNoteLists noteLists;
    std::int64_t form = 0;
    for (const auto& slot : mForm) {
      if (!slot || !slot->GetPartModel()) throw RenderFailure("a slot of the song form plays no part model");
      const auto& part = slot->GetPartModel();
      for (const auto& placement : part->GetPlacements()) {
        if (!placement || !placement->GetPassage()) continue;  // a placement without a passage has no notes
        const auto& passage = placement->GetPassage();
        const std::int64_t track = passage->GetTrackNumber();
        if (track < 0 || track >= static_cast<std::int64_t>(trackCount)) {
          throw RenderFailure("a passage is on track " + std::to_string(track) + " of a song with " +
                              std::to_string(trackCount) + " tracks");
        }
        const std::int64_t start = CheckedAdd(
            form, CheckedMul(VX_TICKS_PER_MEASURE, placement->GetOffset(), "a placement offset"), "a placement start");
        if (start > VX_RECORD_OFFSET_LIMIT) throw RenderFailure("the song is too long");
        const auto index = static_cast<std::size_t>(track);
        const std::shared_ptr<VxNoteList> notes = passage->GetNotes();
        if (!notes || mTracks[index]->IsMuted()) continue;  // no notes, or a muted track
        const std::vector<Record>& records = noteLists.For(*notes);
        placed[index].push_back({&records, start});
        recordCounts[index] += records.size();
      }
      form = CheckedAdd(form, CheckedMul(VX_TICKS_PER_MEASURE, part->GetLengthInMeasures(), "a part length"),
                        "the song form");
    }

    std::int64_t lastNoteTick = 0;
    std::vector<std::int64_t> lastTicks(trackCount, 0);
    std::vector<Record> records;
    std::vector<Record> scratch;
    records.reserve(*std::max_element(recordCounts.begin(), recordCounts.end()));
    // The sounding tracks of each channel: a track alone on its channel is written as it is collected,
    // tracks that share one are written together.
    std::array<std::vector<std::size_t>, 16> channelTracks;
    for (std::size_t i = 0; i < trackCount; ++i) {
      if (!mTracks[i]->IsMuted()) channelTracks[static_cast<std::size_t>(channels[i])].push_back(i);
    }
    for (std::size_t c = 0; c < channelTracks.size(); ++c) {
      const std::vector<std::size_t>& tracks = channelTracks[c];
      if (tracks.size() == 1) {
        CollectTrackRecords(placed[tracks[0]], recordCounts[tracks[0]], records, scratch);
        lastTicks[tracks[0]] = WriteRecords(writer.Track(tracks[0]), records, static_cast<int>(c));
      } else if (tracks.size() > 1) {
        std::vector<std::vector<Record>> shared(tracks.size());
        std::vector<VxSmfTrackWriter*> out;
        for (std::size_t k = 0; k < tracks.size(); ++k) {
          CollectTrackRecords(placed[tracks[k]], recordCounts[tracks[k]], shared[k], scratch);
          out.push_back(&writer.Track(tracks[k]));
        }
        const std::vector<std::int64_t> last = WriteSharedChannel(out, shared, static_cast<int>(c));
        for (std::size_t k = 0; k < tracks.size(); ++k) lastTicks[tracks[k]] = last[k];
      }
    }
    for (std::size_t i = 0; i < trackCount; ++i) lastNoteTick = std::max(lastNoteTick, lastTicks[i]);
    // Every sounding track ends with the same quiet note 60, 5 ticks after the song's last note event.
    const std::int64_t marker = lastNoteTick + 5;
    for (std::size_t i = 0; i < trackCount; ++i) {
      if (mTracks[i]->IsMuted()) continue;
      auto& out = writer.Track(i);
      out.NoteOn(Delta(marker - lastTicks[i]), channels[i], 60, 1);
      out.NoteOff(5, channels[i], 60, 0);
    }
    result.mBytes = Finish(writer);
    result.mLastNoteTick = lastNoteTick;
  } catch (const std::exception& e) {
    // Values a MIDI file cannot hold, a song beyond the bounds, or no memory left: never past here.
    result = {ReportFailure("The song cannot be rendered", e.what()), nullptr, 0};
  }
  return result;
}

int VxTune::RenderSong() {
  RenderResult result = BuildSongMidi();
  if (result.mStatus > 0) {
    mRenderedMidi = nullptr;
    mRenderedTicks = 0;
    mRenderedReady = false;
  } else {
    mRenderedMidi = std::move(result.mBytes);
    mRenderedTicks = result.mLastNoteTick;
    mRenderedReady = true;
  }
  return result.mStatus;
}

// ---------------------------------------------------------------------------------------------
// One passage, phrase or note run

std::pair<VxMidiBytes, int> VxTune::RenderNoteSource(const VxNoteSource& aSource) const {
  try {
    const std::int64_t trackNumber = aSource.GetTrackNumber();
    const auto trackCount = static_cast<std::int64_t>(mTracks.size());
    ReportIfFalse(VX_SITE_TUNE_PREVIEW_TRACK, trackNumber < trackCount);
    if (trackNumber < 0 || trackNumber >= trackCount || !mTracks[static_cast<std::size_t>(trackNumber)]) {
      throw RenderFailure("track " + std::to_string(trackNumber) + " is not a track of the song");
    }
    const auto index = static_cast<std::size_t>(trackNumber);
    const VxLane& track = *mTracks[index];
    const int channel = Channel(index, track);
    VxSmfWriter writer(1, VX_RESOLUTION);
    auto& out = writer.AddTrack();
    WriteHeader(out, TempoOf(GetTempo()), index, track, channel, false, false);

    std::vector<Record> records;
    if (const auto notes = aSource.GetNotes()) AppendRecords(*notes, 0, records);
    SortByTick(records);
    const std::int64_t last = WriteRecords(out, records, channel);

    std::optional<std::int64_t> measures;
    if (const auto* passage = dynamic_cast<const VxPassage*>(&aSource)) {
      measures = passage->GetLengthInMeasures();
    } else if (const auto* phrase = dynamic_cast<const VxPhrase*>(&aSource)) {
      measures = phrase->GetLengthInMeasures();
    }
    if (measures) {
      // A quiet note 60 one tick past the item's last measure keeps the player going to its end.
      const std::int64_t end = *measures * VX_TICKS_PER_MEASURE + 1;
      if (end - last > 0) {
        out.NoteOn(Delta(end - last), channel, 60, 1);
        out.NoteOff(1, channel, 60, 0);
      }
    }
    return {Finish(writer), 0};
  } catch (const std::exception& e) {
    return {nullptr, ReportFailure("The passage cannot be rendered", e.what())};
  }
}

// ---------------------------------------------------------------------------------------------
// Note lists of the server services

std::pair<int, VxMidiBytes> VxTune::BuildNoteListsMidi(const std::vector<std::int64_t>& aTrackOrder,
                                                       const std::vector<VxNoteEventList>& aNoteLists) const {
  try {
    const std::size_t trackCount = mTracks.size();
    if (aTrackOrder.empty()) throw RenderFailure("the order list is empty");
    const std::uint32_t tempo = TempoOf(GetTempo());
    VxSmfWriter writer(1, VX_RESOLUTION);
    for (std::size_t p = 0; p < aTrackOrder.size(); ++p) {
      if (p > 15) throw RenderFailure("output track " + std::to_string(p) + " would need a MIDI channel above 15");
      std::size_t source = 0;
      const auto found = std::find(aTrackOrder.begin(), aTrackOrder.end(), static_cast<std::int64_t>(p));
      if (found != aTrackOrder.end()) source = static_cast<std::size_t>(found - aTrackOrder.begin());
      if (source >= trackCount || !mTracks[source]) {
        throw RenderFailure("output track " + std::to_string(p) + " takes song track " + std::to_string(source) +
                            ", which the song does not have");
      }
      WriteHeader(writer.AddTrack(), tempo, source, *mTracks[source], static_cast<int>(p), false, false);
    }
    WriteTimeSignature(writer.Track(0));
    WriteNoteLists(writer, trackCount, aNoteLists);
    return {0, Finish(writer)};
  } catch (const std::exception& e) {
    return {ReportFailure("The note lists cannot be rendered", e.what()), nullptr};
  }
}

std::pair<int, VxMidiBytes> VxTune::RenderNoteLists(const std::vector<std::int64_t>& aTrackOrder,
                                                    const std::vector<VxNoteEventList>& aNoteLists) const {
  auto result = BuildNoteListsMidi(aTrackOrder, aNoteLists);
  if (result.first > 0) result.second = nullptr;
  return result;
}

std::pair<int, VxMidiBytes> VxTune::RenderNoteListsFromAnswer(const VxJson& aTrackOrder,
                                                              const VxJson& aNoteLists) const {
  std::vector<std::int64_t> order;
  bool good = aTrackOrder.is_array();
  if (good) {
    for (const auto& value : aTrackOrder) {
      if (!value.is_number_integer() ||
          (value.is_number_unsigned() && value.get<std::uint64_t>() > static_cast<std::uint64_t>(INT64_MAX))) {
        good = false;
        break;
      }
      order.push_back(value.get<std::int64_t>());
    }
  }
  std::vector<VxNoteEventList> lists;
  if (!good || !ReadNoteLists(aNoteLists, lists)) {
    return {ReportFailure("The note lists cannot be rendered", "the order or note lists have the wrong shape"),
            nullptr};
  }
  return RenderNoteLists(order, lists);
}

std::pair<int, VxMidiBytes> VxTune::BuildExportMidi(const std::vector<VxNoteEventList>& aNoteLists) const {
  try {
    const std::size_t trackCount = mTracks.size();
    if (trackCount == 0) throw RenderFailure("the song has no tracks");
    if (aNoteLists.size() != trackCount) {
      throw RenderFailure(std::to_string(aNoteLists.size()) + " note lists for " + std::to_string(trackCount) +
                          " tracks");
    }
    const std::uint32_t tempo = TempoOf(GetTempo());
    VxSmfWriter writer(1, VX_RESOLUTION);
    for (std::size_t i = 0; i < trackCount; ++i) {
      if (!mTracks[i]) throw RenderFailure("track " + std::to_string(i) + " is missing");
      if (i > 15) throw RenderFailure("track " + std::to_string(i) + " would need a MIDI channel above 15");
      WriteHeader(writer.AddTrack(), tempo, i, *mTracks[i], static_cast<int>(i), true, true);
    }
    WriteTimeSignature(writer.Track(0));
    WriteNoteLists(writer, trackCount, aNoteLists);
    return {0, Finish(writer)};
  } catch (const std::exception& e) {
    return {ReportFailure("The MIDI export cannot be rendered", e.what()), nullptr};
  }
}

int VxTune::ExportMidi(const std::string& aPath, const std::vector<VxNoteEventList>& aNoteLists) const {
  const auto [status, bytes] = BuildExportMidi(aNoteLists);
  if (status > 0) return status;
  try {
    WriteFileReplacing(aPath, std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
  } catch (const std::exception&) {
    return VX_TUNE_EXPORT_WRITE_FAILED;
  }
  return 0;
}

int VxTune::ExportMidiFromAnswer(const std::string& aPath, const VxJson& aNoteLists) const {
  std::vector<VxNoteEventList> lists;
  if (!ReadNoteLists(aNoteLists, lists)) {
    return ReportFailure("The MIDI export cannot be rendered", "the note lists have the wrong shape");
  }
  return ExportMidi(aPath, lists);
}
