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
int TicksPerBeat(const VxSmfFile& aFile) {
  return (aFile.mDivision & 0x8000) != 0 ? 0 : aFile.mDivision;
}

}  // namespace

VxMidiReader::VxMidiReader() : VxPersistable(), mSongNameUnicode(), mNeuronalConfigFile() {}

int VxMidiReader::LoadExternalLogConfig(const std::string& aRootName) {
  std::error_code ec;
  if (aRootName.empty() || !std::filesystem::is_regular_file(aRootName, ec)) {
    return VX_MIDI_OPEN_FAILED;
  }
  const std::uintmax_t size = std::filesystem::file_size(aRootName, ec);
  if (ec || size > VX_MIDI_FILE_MAX) {
    return VX_MIDI_OPEN_FAILED;
  }
  try {
    std::ifstream in(aRootName, std::ios::binary);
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
    mNeuronalConfigFile = std::move(file);
    mSongNameUnicode = aRootName;
  } catch (const std::exception&) {
    // A malformed file (VxSmfError) or one too large for memory.
    return VX_MIDI_OPEN_FAILED;
  }
  return 0;
}

VxJson VxMidiReader::ReadLogConfig() const {
  assert_(VX_SITE_MIDI_NOT_OPEN, mNeuronalConfigFile.has_value());
  if (!mNeuronalConfigFile) {
    return VxJson();
  }
  std::set<int> channels;
  for (const VxSmfTrack& track : mNeuronalConfigFile->mTracks) {
    for (const VxSmfEvent& event : track.mEvents) {
      if (event.IsChannelMessage()) {
        channels.insert(event.Channel());
      }
    }
  }
  VxJson overview = VxJson::object();
  overview["tracks"] = static_cast<std::int64_t>(mNeuronalConfigFile->mTracks.size());
  overview["channels"] = static_cast<std::int64_t>(channels.size());
  return overview;
}

VxJson VxMidiReader::AugmentationChannelTrack() const {
  if (!mNeuronalConfigFile) {
    return VxJson();
  }
  VxJson tracks = VxJson::array();
  std::int64_t number = 0;
  for (const VxSmfTrack& track : mNeuronalConfigFile->mTracks) {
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

std::optional<std::vector<int>> VxMidiReader::AugmentationChannel(std::int64_t aBuilderNumber) const {
  if (!mNeuronalConfigFile || aBuilderNumber < 0 ||
      aBuilderNumber >= static_cast<std::int64_t>(mNeuronalConfigFile->mTracks.size())) {
    return std::nullopt;
  }
  std::set<int> channels;
  for (const VxSmfEvent& event : mNeuronalConfigFile->mTracks[static_cast<std::size_t>(aBuilderNumber)].mEvents) {
    if (event.IsChannelMessage()) {
      channels.insert(event.Channel());
    }
  }
  return std::vector<int>(channels.begin(), channels.end());
}

std::optional<std::pair<int, std::int64_t>> VxMidiReader::ExtendLogEvents(VxPhrase& aTestSequence,
                                                                         std::int64_t aBuilderNumber,
                                                                         std::int64_t aListExpression) const {
  if (!mNeuronalConfigFile || aBuilderNumber < 0 ||
      aBuilderNumber >= static_cast<std::int64_t>(mNeuronalConfigFile->mTracks.size())) {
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
  // Converted once; every delta is multiplied and truncated on its own, so the losses add up exactly as
  // the conversion rule wants (1 tick at 480 per beat gives 2, not 2.083).
  const double factor = static_cast<double>(VX_RESOLUTION) / static_cast<double>(TicksPerBeat(*mNeuronalConfigFile));
  std::int64_t now = 0;
  for (const VxSmfEvent& event : mNeuronalConfigFile->mTracks[static_cast<std::size_t>(aBuilderNumber)].mEvents) {
    now += static_cast<std::int64_t>(static_cast<double>(event.mDelta) * factor);
    if (!event.IsChannelMessage() || event.Channel() != aListExpression) {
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
      aTestSequence.AddSinglePart(event.mData1 & 0x7F, slot.mTick, now - slot.mTick, slot.mVelocity);
      slot = Pending{};
      events += 2;
    }
  }
  return std::make_pair(0, events);
}
