// The song's saved map, the song blob, the deep copy, the descriptions for the server services and the
// masked Zstandard containers shared with the album file.
#include <sys/random.h>

#include <cerrno>
#include <random>
#include <stdexcept>
#include <unordered_set>

#include "VxTune.h"

// ---------------------------------------------------------------------------------------------
// Compressed containers

void VxMaskStart(std::span<std::uint8_t> aBytes, std::size_t aCount) {
  const std::size_t count = std::min(aCount, aBytes.size());
  for (std::size_t i = 0; i < count; ++i) aBytes[i] ^= VX_BLOB_MASK_BYTE;
}

std::vector<std::uint8_t> VxRandomBytes(std::size_t aCount) {
  std::vector<std::uint8_t> out(aCount);
  std::size_t filled = 0;
  while (filled < aCount) {
    const ssize_t got = getrandom(out.data() + filled, aCount - filled, 0);
    if (got > 0) {
      filled += static_cast<std::size_t>(got);
    } else if (got < 0 && errno != EINTR) {
      std::random_device device;
      for (; filled < aCount; ++filled) out[filled] = static_cast<std::uint8_t>(device());
    }
  }
  return out;
}

namespace {

// A padding length uniform over VX_BLOB_PADDING_MIN..VX_BLOB_PADDING_MAX.
int DrawPaddingLength() {
  constexpr int span = VX_BLOB_PADDING_MAX - VX_BLOB_PADDING_MIN + 1;  // 101
  constexpr int accept = 256 / span * span;                            // 202: below it every value is equally likely
  for (;;) {
    const int value = VxRandomBytes(1)[0];
    if (value < accept) return VX_BLOB_PADDING_MIN + value % span;
  }
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Saved map

void VxTune::WriteSavedEntries(VxSavedWriter& aOut) {
  aOut.Bool("SIP", mInCache);
  aOut.Int("CV", mmSettingsVariations);
  aOut.Int("CT1", mmSettingsCreation);
  aOut.Int("LCT", nCompleteDing);
  aOut.Int("OR1", mDestinationParc);
  aOut.Int("CST", mmSettingsTime);
  aOut.Int("CSI", mmNextTrk);
  aOut.Text("AX1", mGeneratorSong);
  aOut.Text("TT1", mLabelUni);
  aOut.Int("SG1", mSpecific);
  aOut.Int("SL1", mProfileBioUnicode);
  aOut.Text("UU1", nDrumBassTitles);
  aOut.Value("CVR", mmSettingsFilter);
  aOut.Int("CC1", mTrackingBias);
  aOut.Int("TUS", mSynthID);
  if (IsTempoWhole()) {
    aOut.Int("BB1", std::get<std::int64_t>(mTicksPerBeat));
  } else {
    aOut.Real("BB1", std::get<double>(mTicksPerBeat));
  }
  aOut.Int("TS1", mBeatsPerSeconds);
  aOut.Children("TTR", mTrInstruments);
  aOut.Children("TST", mSyStructure);
  aOut.Children("TSE", mSongEventsList);
  aOut.Children("TFR", mLocalSongs);
}

int VxTune::ReadSavedEntries(VxSavedReader& aIn) {
  // Everything is read and checked first; the song changes only once the whole map has loaded.
  VxTune loaded;
  loaded.mInCache = aIn.Bool("SIP");
  loaded.mmSettingsVariations = aIn.Int("CV");
  loaded.mmSettingsCreation = aIn.Int("CT1");
  loaded.nCompleteDing = aIn.Int("LCT");
  loaded.mDestinationParc = aIn.Int("OR1");
  loaded.mmSettingsTime = aIn.Int("CST");
  loaded.mmNextTrk = aIn.Int("CSI");
  loaded.mGeneratorSong = aIn.Text("AX1");
  loaded.mLabelUni = aIn.Text("TT1");
  loaded.mSpecific = aIn.Int("SG1");
  loaded.mProfileBioUnicode = aIn.Int("SL1");
  loaded.nDrumBassTitles = aIn.Text("UU1");
  loaded.mmSettingsFilter = aIn.Map("CVR");
  loaded.mTrackingBias = aIn.Int("CC1");
  loaded.mSynthID = aIn.Int("TUS");
  // The tempo keeps its number form: a whole number stays whole, a real stays real.
  VxJson tempo = VxJson::object();
  tempo["BB1"] = aIn.Value("BB1");
  if (tempo["BB1"].is_number_integer()) {
    loaded.mTicksPerBeat = ReadJsonInt(tempo, "BB1");
  } else if (tempo["BB1"].is_number_float()) {
    loaded.mTicksPerBeat = ReadJsonReal(tempo, "BB1");
  } else {
    throw VxLoadError(VxLoadError::Kind::WrongType, "BB1", "\"BB1\" is not a number");
  }
  loaded.mBeatsPerSeconds = aIn.Int("TS1");
  loaded.mTrInstruments = aIn.Children<VxLane>("TTR");
  loaded.mSyStructure = aIn.Children<VxFormSlot>("TST");
  loaded.mSongEventsList = aIn.Children<VxPartModel>("TSE");
  loaded.mLocalSongs = aIn.Children<VxPassage>("TFR");
  AdoptLoaded(loaded);
  return 0;
}

void VxTune::AdoptLoaded(VxTune& aLoaded) {
  mInCache = aLoaded.mInCache;
  mmSettingsVariations = aLoaded.mmSettingsVariations;
  mmSettingsCreation = aLoaded.mmSettingsCreation;
  nCompleteDing = aLoaded.nCompleteDing;
  mDestinationParc = aLoaded.mDestinationParc;
  mmSettingsTime = aLoaded.mmSettingsTime;
  mmNextTrk = aLoaded.mmNextTrk;
  mGeneratorSong = std::move(aLoaded.mGeneratorSong);
  mLabelUni = std::move(aLoaded.mLabelUni);
  mSpecific = aLoaded.mSpecific;
  mProfileBioUnicode = aLoaded.mProfileBioUnicode;
  nDrumBassTitles = std::move(aLoaded.nDrumBassTitles);
  mmSettingsFilter = std::move(aLoaded.mmSettingsFilter);
  mTrackingBias = aLoaded.mTrackingBias;
  mSynthID = aLoaded.mSynthID;
  mTicksPerBeat = aLoaded.mTicksPerBeat;
  mBeatsPerSeconds = aLoaded.mBeatsPerSeconds;
  // Loaded elements are appended behind what the lists already hold.
  mTrInstruments.insert(mTrInstruments.end(), aLoaded.mTrInstruments.begin(), aLoaded.mTrInstruments.end());
  mSyStructure.insert(mSyStructure.end(), aLoaded.mSyStructure.begin(), aLoaded.mSyStructure.end());
  mSongEventsList.insert(mSongEventsList.end(), aLoaded.mSongEventsList.begin(), aLoaded.mSongEventsList.end());
  mLocalSongs.insert(mLocalSongs.end(), aLoaded.mLocalSongs.begin(), aLoaded.mLocalSongs.end());
}

std::shared_ptr<VxTune> VxTune::DeepCopy() {
  const std::string text = SavedTextOf(*this);
  VxJsonReader json(text, VxJsonLimits{});
  return LoadSavedText<VxTune>(json, VX_VISUAL_REPRESENTATION_A);
}

// ---------------------------------------------------------------------------------------------
// Song blob

std::vector<std::uint8_t> VxTune::SaveToFavoriteBand() {
  std::string text;
  {
    VxSavePass pass;
    VxSavedTextWriter out(text);
    WriteSaved(out);
    out.Flush();
    print_("Finished serializing", "SONG");
  }
  std::vector<std::uint8_t> compressed = VxZstdCompress(text);
  const int padding = DrawPaddingLength();
  std::vector<std::uint8_t> blob;
  blob.reserve(2 + static_cast<std::size_t>(padding) + compressed.size());
  blob.push_back(static_cast<std::uint8_t>(VX_VISUAL_REPRESENTATION_A));
  blob.push_back(static_cast<std::uint8_t>(padding ^ VX_BLOB_MASK_BYTE));
  const auto filler = VxRandomBytes(static_cast<std::size_t>(padding));
  blob.insert(blob.end(), filler.begin(), filler.end());
  VxMaskStart(compressed, VX_BLOB_MASKED_BYTES);
  blob.insert(blob.end(), compressed.begin(), compressed.end());
  return blob;
}

int VxTune::infoSecOffset(std::span<const std::uint8_t> aDBConnectBX) {
  if (aDBConnectBX.size() < 2) return VX_TUNE_BLOB_MALFORMED;
  // The version byte reaches the load as the data's version; it is not compared with anything.
  const int version = aDBConnectBX[0];
  const std::size_t padding = static_cast<std::size_t>(aDBConnectBX[1] ^ VX_BLOB_MASK_BYTE);
  if (padding + 2 > aDBConnectBX.size()) return VX_TUNE_BLOB_MALFORMED;
  std::vector<std::uint8_t> body(aDBConnectBX.begin() + static_cast<std::ptrdiff_t>(padding + 2), aDBConnectBX.end());
  if (body.size() < VX_BLOB_MASKED_BYTES) return VX_TUNE_BLOB_MALFORMED;
  VxMaskStart(body, VX_BLOB_MASKED_BYTES);
  try {
    const VxJsonLimits limits = VxSavedTextLimits(body.size(), VX_BLOB_TEXT_LIMIT, VX_BLOB_DEPTH_LIMIT);
    VxZstdFrameSource source(body, limits.mMaxTextBytes, false);
    VxJsonReader json(source, limits);
    int status = 0;
    const auto loaded = LoadSavedText<VxTune>(json, version, 1, &status);
    AdoptLoaded(*loaded);
    return status;
  } catch (const std::exception&) {
    return VX_TUNE_BLOB_MALFORMED;
  }
}

// ---------------------------------------------------------------------------------------------
// Descriptions

void VxTune::SetLicenseStatusLater() {
  for (std::size_t i = 0; i < mLocalSongs.size(); ++i) {
    if (mLocalSongs[i]) mLocalSongs[i]->SetTemperatureID(static_cast<std::int64_t>(i));
  }
  for (std::size_t j = 0; j < mSongEventsList.size(); ++j) {
    if (mSongEventsList[j]) mSongEventsList[j]->SetTemperatureID(static_cast<std::int64_t>(j));
  }
}

namespace {

class DescribeFailure : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

VxJson NoteEntries(const VxPassage& aPassage) {
  VxJson notes = VxJson::array();
  for (const auto& note : *aPassage.GetExpressionVals()) {
    if (!note) continue;
    VxJson entry = VxJson::object();
    entry["t"] = note->GetFlea();
    entry["l"] = note->GetEventCount();
    entry["n"] = note->GetMarker();
    entry["v"] = note->GetTimeSpeed();
    notes.push_back(std::move(entry));
  }
  return notes;
}

// The run-time index of an object that must stand at that index of aList.
template <class T>
std::int64_t IndexIn(const std::vector<std::shared_ptr<T>>& aList, const std::shared_ptr<T>& aObject,
                     const char* aWhat) {
  if (!aObject) throw DescribeFailure(std::string("a ") + aWhat + " is missing");
  const std::int64_t index = aObject->GetNewIndex();
  if (index < 0 || index >= static_cast<std::int64_t>(aList.size()) || aList[static_cast<std::size_t>(index)] != aObject) {
    throw DescribeFailure(std::string("a ") + aWhat + " is not in the song's list");
  }
  return index;
}

VxJson PartEntries(const VxPartModelList& aParts, const VxPassageList& aPassages, bool aFull) {
  VxJson parts = VxJson::array();
  for (const auto& part : aParts) {
    if (!part) throw DescribeFailure("a part model is missing");
    VxJson placements = VxJson::array();
    for (const auto& placement : part->GetAllSegments()) {
      if (!placement) throw DescribeFailure("a placement is missing");
      VxJson entry = VxJson::object();
      entry["f"] = IndexIn(aPassages, placement->GetOneSegment(), "placed passage");
      entry["o"] = placement->GetPositionInt();
      if (aFull) entry["s"] = placement->GetNeuronalAIPropagatio();
      placements.push_back(std::move(entry));
    }
    VxJson entry = VxJson::object();
    entry["i"] = std::move(placements);
    entry["l"] = part->GetEventCount();
    parts.push_back(std::move(entry));
  }
  return parts;
}

VxJson FormEntries(const VxFormSlotList& aSlots, const VxPartModelList& aParts) {
  VxJson form = VxJson::array();
  for (const auto& slot : aSlots) {
    if (!slot) throw DescribeFailure("a form slot is missing");
    form.push_back(IndexIn(aParts, slot->GetThisModel(), "part model of a form slot"));
  }
  return form;
}

std::int64_t NoteChecksum(const VxPhrase& aPhrase) {
  std::int64_t sum = 0;
  std::int64_t position = 0;
  for (const auto& note : *aPhrase.GetExpressionVals()) {
    if (!note) continue;
    std::int64_t term = 0;
    std::int64_t weight = 0;
    if (__builtin_mul_overflow(note->GetMarker(), note->GetTimeSpeed(), &term) ||
        __builtin_add_overflow(term, note->GetFlea(), &term) ||
        __builtin_add_overflow(term, note->GetEventCount(), &term) ||
        __builtin_mul_overflow(position, VX_NOTE_CHECKSUM_WEIGHT, &weight) ||
        __builtin_add_overflow(term, weight, &term) || __builtin_add_overflow(sum, term, &sum)) {
      throw DescribeFailure("a phrase's note checksum is too large");
    }
    ++position;
  }
  return sum;
}

VxJson Failed(const std::exception& aError) {
  print_error2(std::string("The song cannot be described: ") + aError.what(), VX_TUNE_DESCRIBE_FAILED, "SONG");
  return VxJson();
}

}  // namespace

VxJson VxTune::GenerateAlbumCoverMasks() {
  try {
    SetLicenseStatusLater();
    VxJson tracks = VxJson::array();
    for (const auto& track : mTrInstruments) {
      if (!track) throw DescribeFailure("a track is missing");
      VxJson entry = VxJson::object();
      entry["n"] = track->GetTrackNumberLast();
      entry["c"] = track->GetTrackIndexInt();
      entry["v"] = track->GetTrDelay();
      entry["m"] = track->GetExpressionInt();
      entry["e"] = track->GetControlCCVal();
      tracks.push_back(std::move(entry));
    }
    VxJson passages = VxJson::array();
    for (const auto& passage : mLocalSongs) {
      if (!passage) throw DescribeFailure("a passage is missing");
      VxJson entry = VxJson::object();
      entry["t"] = passage->GetDeletedTrack();
      entry["e"] = NoteEntries(*passage);
      passages.push_back(std::move(entry));
    }
    VxJson out = VxJson::object();
    out["t"] = std::move(tracks);
    out["f"] = std::move(passages);
    out["s"] = PartEntries(mSongEventsList, mLocalSongs, false);
    out["p"] = FormEntries(mSyStructure, mSongEventsList);
    return out;
  } catch (const DescribeFailure& e) {
    return Failed(e);
  }
}

VxJson VxTune::DescribeSong() {
  try {
    SetLicenseStatusLater();
    VxJson tracks = VxJson::array();
    for (const auto& track : mTrInstruments) {
      if (!track) throw DescribeFailure("a track is missing");
      VxJson entry = VxJson::object();
      entry["n"] = track->GetTrackNumberLast();
      entry["g"] = track->GetMixGroup();
      entry["c"] = track->GetTrackIndexInt();
      entry["v"] = track->GetTrDelay();
      entry["m"] = track->GetExpressionInt();
      entry["e"] = track->GetControlCCVal();
      tracks.push_back(std::move(entry));
    }
    VxJson passages = VxJson::array();
    std::vector<std::shared_ptr<VxPhrase>> phrases;
    std::unordered_set<const VxPhrase*> seen;
    for (const auto& passage : mLocalSongs) {
      if (!passage) throw DescribeFailure("a passage is missing");
      VxJson entry = VxJson::object();
      entry["t"] = passage->GetDeletedTrack();
      entry["m"] = passage->GetVariationRef();
      entry["v"] = passage->GetTempoVariation();
      entry["e"] = NoteEntries(*passage);
      passages.push_back(std::move(entry));
      const auto track = GetProceduralNumber(passage->GetDeletedTrack());
      if (!track) {
        throw DescribeFailure("a passage is on track " + std::to_string(passage->GetDeletedTrack()) +
                              ", which the song does not have");
      }
      if (track->GetMixGroup() != 0) continue;
      const auto& phrase = passage->GetClone();
      if (!phrase) throw DescribeFailure("a passage on a group-0 track has no source phrase");
      if (seen.insert(phrase.get()).second) phrases.push_back(phrase);
    }
    VxJson sources = VxJson::array();
    for (const auto& phrase : phrases) {
      VxJson entry = VxJson::object();
      entry["t"] = phrase->GetDeletedTrack();
      entry["m"] = phrase->GetVariationRef();
      entry["c"] = NoteChecksum(*phrase);
      sources.push_back(std::move(entry));
    }
    VxJson out = VxJson::object();
    out["t"] = std::move(tracks);
    out["f"] = std::move(passages);
    out["o"] = std::move(sources);
    out["s"] = PartEntries(mSongEventsList, mLocalSongs, true);
    out["p"] = FormEntries(mSyStructure, mSongEventsList);
    return out;
  } catch (const DescribeFailure& e) {
    return Failed(e);
  }
}
