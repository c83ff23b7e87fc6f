// The song's saved map, the song blob, the deep copy, the descriptions for the server services and the
// masked Zstandard containers shared with the album file.
#include <sys/random.h>

#include <algorithm>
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
  aOut.Bool("SIP", mInAlbum);
  aOut.Int("CV", mComposerBuild);
  aOut.Int("CT1", mCreationTime);
  aOut.Int("LCT", mLastChangeTime);
  aOut.Int("OR1", mOrigin);
  aOut.Int("CST", mCommunityKind);
  aOut.Int("CSI", mCommunityId);
  aOut.Text("AX1", mArtist);
  aOut.Text("TT1", mTitle);
  aOut.Int("SG1", mGenre);
  aOut.Int("SL1", mUsageRights);
  aOut.Text("UU1", mDescription);
  aOut.Value("CVR", mCover);
  aOut.Int("CC1", mValidationCode);
  aOut.Int("TUS", mSongId);
  if (IsTempoWhole()) {
    aOut.Int("BB1", std::get<std::int64_t>(mTempo));
  } else {
    aOut.Real("BB1", std::get<double>(mTempo));
  }
  aOut.Int("TS1", mTicksPerSecond);
  aOut.Children("TTR", mTracks);
  aOut.Children("TST", mForm);
  aOut.Children("TSE", mPartModels);
  aOut.Children("TFR", mPassages);
}

int VxTune::ReadSavedEntries(VxSavedReader& aIn) {
  // Everything is read and checked first; the song changes only once the whole map has loaded.
  VxTune loaded;
  loaded.mInAlbum = aIn.Bool("SIP");
  loaded.mComposerBuild = aIn.Int("CV");
  loaded.mCreationTime = aIn.Int("CT1");
  loaded.mLastChangeTime = aIn.Int("LCT");
  loaded.mOrigin = aIn.Int("OR1");
  loaded.mCommunityKind = aIn.Int("CST");
  loaded.mCommunityId = aIn.Int("CSI");
  loaded.mArtist = aIn.Text("AX1");
  loaded.mTitle = aIn.Text("TT1");
  loaded.mGenre = aIn.Int("SG1");
  loaded.mUsageRights = aIn.Int("SL1");
  loaded.mDescription = aIn.Text("UU1");
  loaded.mCover = aIn.Map("CVR");
  loaded.mValidationCode = aIn.Int("CC1");
  loaded.mSongId = aIn.Int("TUS");
  // The tempo keeps its number form: a whole number stays whole, a real stays real.
  VxJson tempo = VxJson::object();
  tempo["BB1"] = aIn.Value("BB1");
  if (tempo["BB1"].is_number_integer()) {
    loaded.mTempo = ReadJsonInt(tempo, "BB1");
  } else if (tempo["BB1"].is_number_float()) {
    loaded.mTempo = ReadJsonReal(tempo, "BB1");
  } else {
    throw VxLoadError(VxLoadError::Kind::WrongType, "BB1", "\"BB1\" is not a number");
  }
  loaded.mTicksPerSecond = aIn.Int("TS1");
  loaded.mTracks = aIn.Children<VxLane>("TTR");
  loaded.mForm = aIn.Children<VxFormSlot>("TST");
  loaded.mPartModels = aIn.Children<VxPartModel>("TSE");
  loaded.mPassages = aIn.Children<VxPassage>("TFR");
  AdoptLoaded(loaded);
  return 0;
}

void VxTune::AdoptLoaded(VxTune& aLoaded) {
  mInAlbum = aLoaded.mInAlbum;
  mComposerBuild = aLoaded.mComposerBuild;
  mCreationTime = aLoaded.mCreationTime;
  mLastChangeTime = aLoaded.mLastChangeTime;
  mOrigin = aLoaded.mOrigin;
  mCommunityKind = aLoaded.mCommunityKind;
  mCommunityId = aLoaded.mCommunityId;
  mArtist = std::move(aLoaded.mArtist);
  mTitle = std::move(aLoaded.mTitle);
  mGenre = aLoaded.mGenre;
  mUsageRights = aLoaded.mUsageRights;
  mDescription = std::move(aLoaded.mDescription);
  mCover = std::move(aLoaded.mCover);
  mValidationCode = aLoaded.mValidationCode;
  mSongId = aLoaded.mSongId;
  mTempo = aLoaded.mTempo;
  mTicksPerSecond = aLoaded.mTicksPerSecond;
  // Loaded elements are appended behind what the lists already hold.
  mTracks.insert(mTracks.end(), aLoaded.mTracks.begin(), aLoaded.mTracks.end());
  mForm.insert(mForm.end(), aLoaded.mForm.begin(), aLoaded.mForm.end());
  mPartModels.insert(mPartModels.end(), aLoaded.mPartModels.begin(), aLoaded.mPartModels.end());
  mPassages.insert(mPassages.end(), aLoaded.mPassages.begin(), aLoaded.mPassages.end());
}

std::shared_ptr<VxTune> VxTune::DeepCopy() {
  const std::string text = SavedTextOf(*this);
  VxJsonReader json(text, VxJsonLimits{});
  return LoadSavedText<VxTune>(json, VX_SONG_FORMAT_VERSION);
}

// ---------------------------------------------------------------------------------------------
// Song blob

std::vector<std::uint8_t> VxTune::SaveBlob() {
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
  blob.push_back(static_cast<std::uint8_t>(VX_SONG_FORMAT_VERSION));
  blob.push_back(static_cast<std::uint8_t>(padding ^ VX_BLOB_MASK_BYTE));
  const auto filler = VxRandomBytes(static_cast<std::size_t>(padding));
  blob.insert(blob.end(), filler.begin(), filler.end());
  VxMaskStart(compressed, VX_BLOB_MASKED_BYTES);
  blob.insert(blob.end(), compressed.begin(), compressed.end());
  return blob;
}

int VxTune::LoadBlob(std::span<const std::uint8_t> aBlob, std::size_t aTextLimit) {
  if (aBlob.size() < 2) return VX_TUNE_BLOB_MALFORMED;
  // The version byte reaches the load as the data's version; it is not compared with anything.
  const int version = aBlob[0];
  const std::size_t padding = static_cast<std::size_t>(aBlob[1] ^ VX_BLOB_MASK_BYTE);
  if (padding + 2 > aBlob.size()) return VX_TUNE_BLOB_MALFORMED;
  std::vector<std::uint8_t> body(aBlob.begin() + static_cast<std::ptrdiff_t>(padding + 2), aBlob.end());
  if (body.size() < VX_BLOB_MASKED_BYTES) return VX_TUNE_BLOB_MALFORMED;
  VxMaskStart(body, VX_BLOB_MASKED_BYTES);
  try {
    const VxJsonLimits limits =
        VxSavedTextLimits(body.size(), std::min(aTextLimit, VX_BLOB_TEXT_LIMIT), VX_BLOB_DEPTH_LIMIT);
    VxZstdFrameSource source(body, limits.mMaxTextBytes, false);
    VxJsonReader json(source, limits);
    int status = 0;
    const auto loaded = LoadSavedText<VxTune>(json, version, &status);
    AdoptLoaded(*loaded);
    return status;
  } catch (const std::exception&) {
    return VX_TUNE_BLOB_MALFORMED;
  }
}

// ---------------------------------------------------------------------------------------------
// Descriptions

void VxTune::NumberPassagesAndPartModels() {
  for (std::size_t i = 0; i < mPassages.size(); ++i) {
    if (mPassages[i]) mPassages[i]->SetRunTimeIndex(static_cast<std::int64_t>(i));
  }
  for (std::size_t j = 0; j < mPartModels.size(); ++j) {
    if (mPartModels[j]) mPartModels[j]->SetRunTimeIndex(static_cast<std::int64_t>(j));
  }
}

namespace {

class DescribeFailure : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

VxJson NoteEntries(const VxPassage& aPassage) {
  VxJson notes = VxJson::array();
  for (const auto& note : *aPassage.GetNotes()) {
    if (!note) continue;
    VxJson entry = VxJson::object();
    entry["t"] = note->GetTick();
    entry["l"] = note->GetLength();
    entry["n"] = note->GetPitch();
    entry["v"] = note->GetVelocity();
    notes.push_back(std::move(entry));
  }
  return notes;
}

// The run-time index of an object that must stand at that index of aList.
template <class T>
std::int64_t IndexIn(const std::vector<std::shared_ptr<T>>& aList, const std::shared_ptr<T>& aObject,
                     const char* aWhat) {
  if (!aObject) throw DescribeFailure(std::string("a ") + aWhat + " is missing");
  const std::int64_t index = aObject->GetRunTimeIndex();
  if (index < 0 || index >= static_cast<std::int64_t>(aList.size()) ||
      aList[static_cast<std::size_t>(index)] != aObject) {
    throw DescribeFailure(std::string("a ") + aWhat + " is not in the song's list");
  }
  return index;
}

// The track entries: number, (with aFull) group, channel and the three levels, in this order.
VxJson TrackEntries(const VxLaneList& aTracks, bool aFull) {
  VxJson tracks = VxJson::array();
  for (const auto& track : aTracks) {
    if (!track) throw DescribeFailure("a track is missing");
    VxJson entry = VxJson::object();
    entry["n"] = track->GetTrackNumber();
    if (aFull) entry["g"] = track->GetGroup();
    entry["c"] = track->GetChannel();
    entry["v"] = track->GetVolume();
    entry["m"] = track->GetModulation();
    entry["e"] = track->GetExpression();
    tracks.push_back(std::move(entry));
  }
  return tracks;
}

VxJson PartEntries(const VxPartModelList& aParts, const VxPassageList& aPassages, bool aFull) {
  VxJson parts = VxJson::array();
  for (const auto& part : aParts) {
    if (!part) throw DescribeFailure("a part model is missing");
    VxJson placements = VxJson::array();
    for (const auto& placement : part->GetPlacements()) {
      if (!placement) throw DescribeFailure("a placement is missing");
      VxJson entry = VxJson::object();
      entry["f"] = IndexIn(aPassages, placement->GetPassage(), "placed passage");
      entry["o"] = placement->GetOffset();
      if (aFull) entry["s"] = placement->GetFillState();
      placements.push_back(std::move(entry));
    }
    VxJson entry = VxJson::object();
    entry["i"] = std::move(placements);
    entry["l"] = part->GetLengthInMeasures();
    parts.push_back(std::move(entry));
  }
  return parts;
}

VxJson FormEntries(const VxFormSlotList& aSlots, const VxPartModelList& aParts) {
  VxJson form = VxJson::array();
  for (const auto& slot : aSlots) {
    if (!slot) throw DescribeFailure("a form slot is missing");
    form.push_back(IndexIn(aParts, slot->GetPartModel(), "part model of a form slot"));
  }
  return form;
}

std::int64_t NoteChecksum(const VxPhrase& aPhrase) {
  std::int64_t sum = 0;
  std::int64_t position = 0;
  for (const auto& note : *aPhrase.GetNotes()) {
    if (!note) continue;
    std::int64_t term = 0;
    std::int64_t weight = 0;
    if (__builtin_mul_overflow(note->GetPitch(), note->GetVelocity(), &term) ||
        __builtin_add_overflow(term, note->GetTick(), &term) ||
        __builtin_add_overflow(term, note->GetLength(), &term) ||
        __builtin_mul_overflow(position, VX_NOTE_CHECKSUM_WEIGHT, &weight) ||
        __builtin_add_overflow(term, weight, &term) || __builtin_add_overflow(sum, term, &sum)) {
      throw DescribeFailure("a phrase's note checksum is too large");
    }
    ++position;
  }
  return sum;
}

VxJson Failed(const std::exception& aError) {
  LogError(std::string("The song cannot be described: ") + aError.what(), VX_TUNE_DESCRIBE_FAILED, "SONG");
  return VxJson();
}

}  // namespace

VxJson VxTune::DescribeSongBrief() {
  try {
    NumberPassagesAndPartModels();
    VxJson tracks = TrackEntries(mTracks, false);
    VxJson passages = VxJson::array();
    for (const auto& passage : mPassages) {
      if (!passage) throw DescribeFailure("a passage is missing");
      VxJson entry = VxJson::object();
      entry["t"] = passage->GetTrackNumber();
      entry["e"] = NoteEntries(*passage);
      passages.push_back(std::move(entry));
    }
    VxJson out = VxJson::object();
    out["t"] = std::move(tracks);
    out["f"] = std::move(passages);
    out["s"] = PartEntries(mPartModels, mPassages, false);
    out["p"] = FormEntries(mForm, mPartModels);
    return out;
  } catch (const DescribeFailure& e) {
    return Failed(e);
  }
}

VxJson VxTune::DescribeSong() {
  try {
    NumberPassagesAndPartModels();
    VxJson tracks = TrackEntries(mTracks, true);
    VxJson passages = VxJson::array();
    std::vector<std::shared_ptr<VxPhrase>> phrases;
    std::unordered_set<const VxPhrase*> seen;
    for (const auto& passage : mPassages) {
      if (!passage) throw DescribeFailure("a passage is missing");
      VxJson entry = VxJson::object();
      entry["t"] = passage->GetTrackNumber();
      entry["m"] = passage->GetModelNumber();
      entry["v"] = passage->GetVariation();
      entry["e"] = NoteEntries(*passage);
      passages.push_back(std::move(entry));
      const auto track = FindTrackByNumber(passage->GetTrackNumber());
      if (!track) {
        throw DescribeFailure("a passage is on track " + std::to_string(passage->GetTrackNumber()) +
                              ", which the song does not have");
      }
      if (track->GetGroup() != 0) continue;
      const auto& phrase = passage->GetSourcePhrase();
      if (!phrase) throw DescribeFailure("a passage on a group-0 track has no source phrase");
      if (seen.insert(phrase.get()).second) phrases.push_back(phrase);
    }
    VxJson sources = VxJson::array();
    for (const auto& phrase : phrases) {
      VxJson entry = VxJson::object();
      entry["t"] = phrase->GetTrackNumber();
      entry["m"] = phrase->GetModelNumber();
      entry["c"] = NoteChecksum(*phrase);
      sources.push_back(std::move(entry));
    }
    VxJson out = VxJson::object();
    out["t"] = std::move(tracks);
    out["f"] = std::move(passages);
    out["o"] = std::move(sources);
    out["s"] = PartEntries(mPartModels, mPassages, true);
    out["p"] = FormEntries(mForm, mPartModels);
    return out;
  } catch (const DescribeFailure& e) {
    return Failed(e);
  }
}
