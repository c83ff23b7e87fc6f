#include "VxMidiReader.h"

#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <new>
#include <set>
#include <system_error>

namespace {

// Ticks per beat of a file, or 0 when the file counts SMPTE frames or gives 0.
int TicksPerBeat(const VxSmfFile& aFile) { return (aFile.mDivision & 0x8000) != 0 ? 0 : aFile.mDivision; }

// The system tick of an absolute file tick: aTick x VX_RESOLUTION / aTicksPerBeat (above 0), rounded to
// the nearest whole tick, a half up.
std::int64_t SystemTick(std::uint64_t aTick, int aTicksPerBeat) {
  const auto perBeat = static_cast<unsigned __int128>(aTicksPerBeat);
  const unsigned __int128 ticks = (static_cast<unsigned __int128>(aTick) * VX_RESOLUTION + perBeat / 2) / perBeat;
  return ticks > static_cast<unsigned __int128>(INT64_MAX) ? INT64_MAX : static_cast<std::int64_t>(ticks);
}

}  // namespace

VxMidiReader::VxMidiReader() : VxPersistable(), mPath(), mFile() {}

int VxMidiReader::OpenFile(const std::string& aPath) {
  std::error_code ec;
  if (aPath.empty() || !std::filesystem::is_regular_file(aPath, ec)) {
    return VX_MIDI_OPEN_FAILED;
  }
  const std::uintmax_t size = std::filesystem::file_size(aPath, ec);
  if (ec || size > VX_MIDI_FILE_MAX) {
    return VX_MIDI_OPEN_FAILED;
  }
  try {
    std::ifstream in(aPath, std::ios::binary);
    if (!in) {
      return VX_MIDI_OPEN_FAILED;
    }
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
      return VX_MIDI_OPEN_FAILED;
    }
    VxSmfFile file = VxReadSmf(bytes);
    if (TicksPerBeat(file) <= 0) {
      return VX_MIDI_OPEN_FAILED;
    }
    // The path and the file change together, so the path always names the tracks shown.
    mFile = std::move(file);
    mPath = aPath;
  } catch (const std::exception&) {
    // A malformed file (VxSmfError) or one too large for memory.
    return VX_MIDI_OPEN_FAILED;
  }
  return 0;
}

VxJson VxMidiReader::GetOverview() const {
  ReportIfFalse(VX_SITE_MIDI_NOT_OPEN, mFile.has_value());
  if (!mFile) {
    return VxJson();
  }
  std::set<int> channels;
  for (const VxSmfTrack& track : mFile->mTracks) {
    for (const VxSmfEvent& event : track.mEvents) {
      if (event.IsChannelMessage()) {
        channels.insert(event.Channel());
      }
    }
  }
  VxJson overview = VxJson::object();
  overview["tracks"] = static_cast<std::int64_t>(mFile->mTracks.size());
  overview["channels"] = static_cast<std::int64_t>(channels.size());
  return overview;
}

VxJson VxMidiReader::ListTracks() const {
  if (!mFile) {
    return VxJson();
  }
  VxJson tracks = VxJson::array();
  std::int64_t number = 0;
  for (const VxSmfTrack& track : mFile->mTracks) {
    std::string name;
    for (const VxSmfEvent& event : track.mEvents) {
      if (event.IsMeta() && event.mMetaType == VX_SMF_META_TRACK_NAME) {
        name = SanitizeUtf8(event.mData);
        break;
      }
    }
    VxJson entry = VxJson::object();
    entry["number"] = number++;
    entry["name"] = name;
    tracks.push_back(std::move(entry));
  }
  return tracks;
}

std::optional<std::vector<int>> VxMidiReader::GetTrackChannels(std::int64_t aTrackNumber) const {
  if (!mFile || aTrackNumber < 0 || aTrackNumber >= static_cast<std::int64_t>(mFile->mTracks.size())) {
    return std::nullopt;
  }
  std::set<int> channels;
  for (const VxSmfEvent& event : mFile->mTracks[static_cast<std::size_t>(aTrackNumber)].mEvents) {
    if (event.IsChannelMessage()) {
      channels.insert(event.Channel());
    }
  }
  return std::vector<int>(channels.begin(), channels.end());
}

std::optional<std::pair<int, std::int64_t>> VxMidiReader::ImportNotes(VxPhrase& aPhrase, std::int64_t aTrackNumber,
                                                                      std::int64_t aChannel) const {
  if (!mFile || aTrackNumber < 0 || aTrackNumber >= static_cast<std::int64_t>(mFile->mTracks.size())) {
    return std::nullopt;
  }
  struct Pending {
    bool mOpen = false;
    std::int64_t mTick = 0;
    int mVelocity = 0;
    std::int64_t mCounter = 0;
  };
  std::array<Pending, 128> pending{};
  std::int64_t events = 0;
  // Every event's time comes from its absolute tick: converting each delta on its own would add up
  // the rounding errors of many short deltas until the notes lie off the beat.
  const int ticksPerBeat = TicksPerBeat(*mFile);
  for (const VxSmfEvent& event : mFile->mTracks[static_cast<std::size_t>(aTrackNumber)].mEvents) {
    const std::int64_t now = SystemTick(event.mTick, ticksPerBeat);
    if (!event.IsChannelMessage() || event.Channel() != aChannel) {
      continue;
    }
    const std::uint8_t kind = event.Kind();
    Pending& slot = pending[event.mData1 & 0x7F];
    if (kind == VX_SMF_NOTE_ON && event.mData2 > 0) {
      if (!slot.mOpen) {
        slot = Pending{true, now, event.mData2, 1};
      } else {
        ++slot.mCounter;
      }
    } else if (kind == VX_SMF_NOTE_OFF || kind == VX_SMF_NOTE_ON) {
      if (!slot.mOpen) {
        continue;
      }
      if (slot.mCounter > 1) {
        --slot.mCounter;
        continue;
      }
      aPhrase.AddNote(event.mData1 & 0x7F, slot.mTick, now - slot.mTick, slot.mVelocity);
      slot = Pending{};
      events += 2;
    }
  }
  return std::make_pair(0, events);
}
