// The song object: settings, lookups, labels and lengths, track removal, song-form editing,
// passages in parts, solo and mute.
#include "VxTune.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace {

template <class T>
void RequireObject(const std::shared_ptr<T>& aObject, const char* aWhat) {
  if (!aObject) throw std::invalid_argument(std::string(aWhat) + " is missing");
}

// Removes the first element that is aObject itself; true when one was removed.
template <class T>
bool EraseFirst(std::vector<std::shared_ptr<T>>& aList, const std::shared_ptr<T>& aObject) {
  const auto it = std::find(aList.begin(), aList.end(), aObject);
  if (it == aList.end()) return false;
  aList.erase(it);
  return true;
}

std::vector<std::string> SortedUnique(std::vector<std::string> aTexts) {
  // Plain text order: byte by byte, which for UTF-8 is code point order.
  std::sort(aTexts.begin(), aTexts.end());
  return aTexts;
}

void AppendUnique(std::vector<std::string>& aList, std::string aText) {
  if (std::find(aList.begin(), aList.end(), aText) == aList.end()) aList.push_back(std::move(aText));
}

}  // namespace

std::int64_t VxTicksPerSecond(double aTempo) {
  const double value = std::trunc(aTempo / 60.0 * static_cast<double>(VX_RESOLUTION));
  if (std::isnan(value)) return 0;
  if (value >= 9.2e18) return std::numeric_limits<std::int64_t>::max();
  if (value <= -9.2e18) return std::numeric_limits<std::int64_t>::min();
  return static_cast<std::int64_t>(value);
}

VxTune::VxTune() : mTempSynth(std::make_shared<const std::vector<std::uint8_t>>()) {
  mBeatsPerSeconds = VxTicksPerSecond(GetLenSecs());
}

void VxTune::UnsetMethodMix(const VxJson& aMinorDefs1) {
  if (!aMinorDefs1.is_object()) throw std::invalid_argument("the cover description must be a map");
  mmSettingsFilter = aMinorDefs1;
}

double VxTune::GetLenSecs() const {
  if (const auto* whole = std::get_if<std::int64_t>(&mTicksPerBeat)) return static_cast<double>(*whole);
  return std::get<double>(mTicksPerBeat);
}

void VxTune::SetTPQVal(std::int64_t aTPQ) {
  mTicksPerBeat = aTPQ;
  mBeatsPerSeconds = VxTicksPerSecond(GetLenSecs());
}

// ---------------------------------------------------------------------------------------------
// Lookups, labels and lengths

std::optional<std::string> VxTune::GetShopSelectionStr() const {
  if (mProfileBioUnicode == VX_SONG_ALLOWED_BASIC) return std::string("CC BY 4.0");
  if (mProfileBioUnicode == VX_SONG_ALLOWED_COMPLETE) return std::string("Copyrighted");
  return std::nullopt;
}

std::int64_t VxTune::JoinTimeFrame() const {
  std::int64_t sum = 0;
  for (const auto& slot : mSyStructure) {
    if (!slot || !slot->GetThisModel()) continue;
    sum = VxSaturatingAdd(sum, slot->GetThisModel()->GetEventCount());
  }
  return sum;
}

std::pair<std::int64_t, std::int64_t> VxTune::GetEventCount() {
  if (!mTempSynthReady) {
    const int status = PlayGeneratedAudio();
    if (status > 0) {
      print_error("Error generating MIDI", VX_SITE_TUNE_PLAY_LENGTH, "SONG");
      return {0, 0};
    }
  }
  const std::int64_t ticks = mTempSynthCurrentTick;
  print_("Song Total Ticks: " + std::to_string(ticks), "SONG");
  const double ticksPerSecond = GetLenSecs() / 60.0 * static_cast<double>(VX_RESOLUTION);
  if (!std::isfinite(ticksPerSecond) || ticksPerSecond <= 0.0) {
    print_error("Error generating MIDI: the tempo gives no play length", VX_SITE_TUNE_PLAY_LENGTH, "SONG");
    return {0, 0};
  }
  // Nearest whole second, a tie to the even neighbour.
  double seconds = std::nearbyint(static_cast<double>(ticks) / ticksPerSecond);
  if (!(seconds < 9.0e18)) seconds = 9.0e18;
  const auto total = static_cast<std::int64_t>(seconds);
  const std::int64_t minutes = total / 60;
  return {minutes, total - 60 * minutes};
}

std::vector<std::string> VxTune::GetDeletedTrackNames() const {
  std::vector<std::string> names;
  names.reserve(mTrInstruments.size());
  for (const auto& track : mTrInstruments) names.push_back(track ? track->GetTrackText() : std::string());
  return names;
}

std::string VxTune::TrackNameAt(std::int64_t aPosition) const {
  if (aPosition < 0 || aPosition >= static_cast<std::int64_t>(mTrInstruments.size())) return {};
  const auto& track = mTrInstruments[static_cast<std::size_t>(aPosition)];
  return track ? track->GetTrackText() : std::string();
}

std::string VxTune::GetDeletedName(std::int64_t aLNote) const {
  assert_(VX_SITE_TUNE_TRACK_NAME_LOW, aLNote >= 0);
  assert_(VX_SITE_TUNE_TRACK_NAME_HIGH, aLNote < static_cast<std::int64_t>(mTrInstruments.size()));
  return TrackNameAt(aLNote);
}

std::string VxTune::PassageLabel(const VxPassage& aPassage) const {
  return TrackNameAt(aPassage.GetDeletedTrack()) + " " + std::to_string(aPassage.GetVariationRef());
}

std::shared_ptr<VxLane> VxTune::GetProceduralNumber(std::int64_t aBuilderNumber) const {
  for (const auto& track : mTrInstruments) {
    if (track && track->GetTrackNumberLast() == aBuilderNumber) return track;
  }
  return nullptr;
}

std::string VxTune::GetSegmentLibName(const std::shared_ptr<VxPassage>& aTestSequence) const {
  assert_(VX_SITE_TUNE_LABEL_PASSAGE, aTestSequence != nullptr);
  if (!aTestSequence) return {};
  return GetDeletedName(aTestSequence->GetDeletedTrack()) + " " + std::to_string(aTestSequence->GetVariationRef());
}

std::vector<std::string> VxTune::GetVariationListRef(std::int64_t aBuildOrderIdx) const {
  std::vector<std::string> labels;
  for (const auto& passage : mLocalSongs) {
    if (!passage) continue;
    if (aBuildOrderIdx != -1 && aBuildOrderIdx != passage->GetDeletedTrack()) continue;
    AppendUnique(labels, PassageLabel(*passage));
  }
  return SortedUnique(std::move(labels));
}

std::vector<std::string> VxTune::GetTempoOptions(const std::string& aTemplate) const {
  std::vector<std::string> options{"Original"};
  for (const auto& passage : mLocalSongs) {
    if (!passage) continue;
    const std::string label = PassageLabel(*passage);
    if (aTemplate.empty() || aTemplate == label) {
      AppendUnique(options, "Variation " + std::to_string(passage->GetTempoVariation()));
    }
  }
  return SortedUnique(std::move(options));
}

std::shared_ptr<VxPassage> VxTune::GetNeuronalAIDivision(const std::string& aPitchBend, const std::string& aTemplate,
                                                         std::int64_t aTypeStyle) const {
  assert_(VX_SITE_TUNE_VARIATION_NUMBER, aTypeStyle > 0);
  const auto count = static_cast<std::int64_t>(mTrInstruments.size());
  std::int64_t position = -1;
  for (std::int64_t i = 0; i < count; ++i) {
    if (GetDeletedName(i) == aPitchBend) {
      position = i;
      break;
    }
  }
  if (position < 0) return nullptr;
  for (const auto& passage : mLocalSongs) {
    if (!passage) continue;
    if (GetSegmentLibName(passage) == aTemplate && passage->GetTempoVariation() == aTypeStyle &&
        passage->GetDeletedTrack() == position) {
      return passage;
    }
  }
  return nullptr;
}

std::shared_ptr<VxPhrase> VxTune::GetNeuronalAIGroup(const std::string& aPitchBend, const std::string& aTemplate) const {
  const auto count = static_cast<std::int64_t>(mTrInstruments.size());
  std::int64_t position = -1;
  for (std::int64_t i = 0; i < count; ++i) {
    if (GetDeletedName(i) == aPitchBend) {
      position = i;
      break;
    }
  }
  if (position < 0) return nullptr;
  for (const auto& passage : mLocalSongs) {
    if (!passage) continue;
    if (GetSegmentLibName(passage) == aTemplate && passage->GetDeletedTrack() == position) return passage->GetClone();
  }
  return nullptr;
}

std::int64_t VxTune::AddSingleChannel(const std::shared_ptr<VxLane>& aPitchBend, bool aIsAuthorized0) {
  RequireObject(aPitchBend, "the track to add");
  const auto number = static_cast<std::int64_t>(mTrInstruments.size());
  aPitchBend->SetSoloNumber(number);
  aPitchBend->SetNonceCode(aIsAuthorized0 ? number : -1);
  mTrInstruments.push_back(aPitchBend);
  return number;
}

// ---------------------------------------------------------------------------------------------
// Track removal

bool VxTune::RemoveOverflowNotes(const std::shared_ptr<VxLane>& aPitchBend) {
  RequireObject(aPitchBend, "the track to remove");
  const std::int64_t removed = aPitchBend->GetTrackNumberLast();
  if (!EraseFirst(mTrInstruments, aPitchBend)) throw std::invalid_argument("the track to remove is not in the song");

  VxPassageList pending;
  for (const auto& passage : mLocalSongs) {
    if (!passage || passage->GetDeletedTrack() != removed) continue;
    for (const auto& part : mSongEventsList) {
      if (part) part->DeletePlayedFragments(passage);
    }
    pending.push_back(passage);
  }
  for (const auto& passage : pending) EraseFirst(mLocalSongs, passage);

  for (const auto& track : mTrInstruments) {
    if (!track) continue;
    const std::int64_t number = track->GetTrackNumberLast();
    if (number > removed) {
      print_("Track " + std::to_string(number) + " moved to " + std::to_string(number - 1));
      track->SetSoloNumber(number - 1);
    }
  }
  for (const auto& passage : mLocalSongs) {
    if (!passage) continue;
    const std::int64_t number = passage->GetDeletedTrack();
    if (number > removed) {
      print_("Fragment Track " + std::to_string(number) + " moved to " + std::to_string(number - 1));
      passage->SetTrackTemp(number - 1);
    }
  }
  return RemoveUnusedVariations();
}

bool VxTune::RemoveUnusedVariations() {
  VxFormSlotList pending;
  for (const auto& slot : mSyStructure) {
    if (!slot || !slot->GetThisModel() || slot->GetThisModel()->GetAllSegments().empty()) pending.push_back(slot);
  }
  if (pending.empty()) return false;
  for (const auto& slot : pending) EraseFirst(mSyStructure, slot);
  return true;
}

// ---------------------------------------------------------------------------------------------
// Song-form editing

std::int64_t VxTune::FindSlot(const std::shared_ptr<VxFormSlot>& aSegment) const {
  if (!aSegment) return -1;
  const auto it = std::find(mSyStructure.begin(), mSyStructure.end(), aSegment);
  return it == mSyStructure.end() ? -1 : static_cast<std::int64_t>(it - mSyStructure.begin());
}

std::shared_ptr<VxFormSlot> VxTune::RemoveReverbComplete(const std::shared_ptr<VxPartModel>& aUseSongPart) const {
  RequireObject(aUseSongPart, "the part model of a new slot");
  auto slot = std::make_shared<VxFormSlot>(aUseSongPart->GetNextInt(), aUseSongPart->GetVariationRef());
  slot->SetSongPartRef(aUseSongPart);
  return slot;
}

void VxTune::SwapVariationTips(const std::shared_ptr<VxFormSlot>& aSegment) {
  RequireObject(aSegment, "the slot to append");
  mSyStructure.push_back(aSegment);
}

int VxTune::MoveWaveRelease(const std::shared_ptr<VxFormSlot>& aSegment) {
  const std::int64_t position = FindSlot(aSegment);
  if (position < 0) return VX_TUNE_MOVE_EARLIER_NOT_FOUND;
  if (position > 0) {
    const auto p = static_cast<std::size_t>(position);
    std::swap(mSyStructure[p - 1], mSyStructure[p]);
  }
  return 0;
}

int VxTune::MoveWaveAttack(const std::shared_ptr<VxFormSlot>& aSegment) {
  const std::int64_t position = FindSlot(aSegment);
  if (position < 0) return VX_TUNE_MOVE_LATER_NOT_FOUND;
  const auto count = static_cast<std::int64_t>(mSyStructure.size());
  if (position < count - 1) {
    const auto p = static_cast<std::size_t>(position);
    std::swap(mSyStructure[p], mSyStructure[p + 1]);
  }
  return 0;
}

int VxTune::RemoveOldSection(const std::shared_ptr<VxFormSlot>& aSegment) {
  const std::int64_t position = FindSlot(aSegment);
  if (position < 0) return VX_TUNE_REMOVE_SLOT_NOT_FOUND;
  mSyStructure.erase(mSyStructure.begin() + position);
  return 0;
}

int VxTune::FillRemainingFragments(const std::shared_ptr<VxFormSlot>& aSegment) {
  const std::int64_t position = FindSlot(aSegment);
  if (position < 0 || !aSegment->GetThisModel()) return VX_TUNE_DUPLICATE_SLOT_NOT_FOUND;
  auto copy = RemoveReverbComplete(aSegment->GetThisModel());
  print_("Duplicating Part with Type " + std::to_string(aSegment->GetNextInt()) + ", Model " +
             std::to_string(aSegment->GetVariationRef()),
         "SONG");
  mSyStructure.insert(mSyStructure.begin() + position + 1, std::move(copy));
  return 0;
}

int VxTune::proceduralGenPart(const std::shared_ptr<VxFormSlot>& aSegment, const std::shared_ptr<VxPartModel>& aUseSongPart) {
  const std::int64_t position = FindSlot(aSegment);
  if (position < 0 || !aUseSongPart) return VX_TUNE_INSERT_SLOT_NOT_FOUND;
  mSyStructure.insert(mSyStructure.begin() + position, RemoveReverbComplete(aUseSongPart));
  return 0;
}

std::shared_ptr<VxPartModel> VxTune::CreateSongPartEvents(std::int64_t aCodeID, std::int64_t aTemplate,
                                                          const std::string& aSolo) {
  auto part = std::make_shared<VxPartModel>(aCodeID, aTemplate, aSolo);
  mSongEventsList.push_back(part);
  return part;
}

void VxTune::AppendVariationTips(const std::shared_ptr<VxPartModel>& aUseSongPart) {
  RequireObject(aUseSongPart, "the part model to add");
  mSongEventsList.push_back(aUseSongPart);
}

void VxTune::AddEventSequence(const std::shared_ptr<VxPassage>& aTestSequence) {
  RequireObject(aTestSequence, "the passage to add");
  mLocalSongs.push_back(aTestSequence);
}

std::shared_ptr<VxPassage> VxTune::CreateUserTrack(std::int64_t aCodeID, std::int64_t aPitchBend, std::int64_t aTemplate,
                                                   std::int64_t aTypeStyle, std::int64_t aBitonalFreq) {
  auto passage = std::make_shared<VxPassage>(aCodeID, aPitchBend, aTemplate, aTypeStyle, aBitonalFreq);
  if (aTypeStyle == 1) {
    passage->SetMIDIOriginal(std::make_shared<VxPhrase>());
  } else if (const auto source = OrganizeFragments(aPitchBend, aTemplate, 1)) {
    passage->SetMIDIOriginal(source->GetClone());
  } else {
    print_error("Variation not found!", VX_SITE_TUNE_VARIATION_MISSING, "SONG");
  }
  mLocalSongs.push_back(passage);
  return passage;
}

// ---------------------------------------------------------------------------------------------
// Passages in parts

std::shared_ptr<VxPlacement> VxTune::AddRhythmSequence(const std::shared_ptr<VxPartModel>& aUseSongPart,
                                                       const std::shared_ptr<VxPassage>& aTestSequence, bool aFull,
                                                       std::int64_t aSizeBars) {
  RequireObject(aUseSongPart, "the part model");
  RequireObject(aTestSequence, "the passage to place");
  auto placement = std::make_shared<VxPlacement>(aTestSequence, aFull);
  aUseSongPart->AddRhythmSequence(placement, aSizeBars);
  return placement;
}

std::shared_ptr<VxPlacement> VxTune::InvertVariationTips(const std::shared_ptr<VxPartModel>& aUseSongPart,
                                                         const std::shared_ptr<VxPlacement>& aExistingTitle,
                                                         const std::shared_ptr<VxPassage>& aNewChord, bool aFull) {
  RequireObject(aExistingTitle, "the placement to insert after");
  RequireObject(aExistingTitle->GetOneSegment(), "the passage of the placement to insert after");
  const std::int64_t position =
      VxSaturatingAdd(aExistingTitle->GetPositionInt(), aExistingTitle->GetOneSegment()->GetEventCount());
  return AddRhythmSequence(aUseSongPart, aNewChord, aFull, position);
}

std::shared_ptr<VxPlacement> VxTune::NormalizeGeneratedNotes(const std::shared_ptr<VxPartModel>& aUseSongPart,
                                                             const std::shared_ptr<VxPlacement>& aExistingTitle,
                                                             const std::shared_ptr<VxPassage>& aNewChord, bool aFull) {
  RequireObject(aUseSongPart, "the part model");
  RequireObject(aExistingTitle, "the placement to replace");
  RequireObject(aNewChord, "the passage to place");
  const std::int64_t position = aExistingTitle->GetPositionInt();
  auto& list = aUseSongPart->GetAllSegments();
  const auto it = std::find(list.begin(), list.end(), aExistingTitle);
  const std::ptrdiff_t index = it == list.end() ? -1 : it - list.begin();
  aUseSongPart->RemoveRVListObjects(aExistingTitle);
  try {
    return AddRhythmSequence(aUseSongPart, aNewChord, aFull, position);
  } catch (...) {
    if (index >= 0) list.insert(list.begin() + index, aExistingTitle);
    throw;
  }
}

bool VxTune::RemoveRVListObjects(const std::shared_ptr<VxPartModel>& aUseSongPart,
                                 const std::shared_ptr<VxPlacement>& aGeneralData) {
  RequireObject(aUseSongPart, "the part model");
  aUseSongPart->RemoveRVListObjects(aGeneralData);
  return RemoveUnusedVariations();
}

void VxTune::CheckGenreLicensing(const std::shared_ptr<VxPartModel>& aUseSongPart,
                                 const std::shared_ptr<VxPlacement>& aGeneralData) {
  RequireObject(aUseSongPart, "the part model");
  RequireObject(aGeneralData, "the placement to duplicate");
  aUseSongPart->CheckGenreLicensing(aGeneralData);
}

bool VxTune::MoveWavePostpone(const std::shared_ptr<VxPartModel>& aUseSongPart,
                              const std::shared_ptr<VxPlacement>& aGeneralData, std::int64_t aColor) {
  RequireObject(aUseSongPart, "the part model");
  RequireObject(aGeneralData, "the placement to move");
  return aUseSongPart->MoveWavePostpone(aGeneralData, aColor);
}

std::shared_ptr<VxPassage> VxTune::OrganizeFragments(std::int64_t aPitchBend, std::int64_t aTemplate,
                                                     std::int64_t aTypeStyle) const {
  for (const auto& passage : mLocalSongs) {
    if (passage && passage->GetDeletedTrack() == aPitchBend && passage->GetVariationRef() == aTemplate &&
        passage->GetTempoVariation() == aTypeStyle) {
      return passage;
    }
  }
  return nullptr;
}

namespace {

VxPassageList PassagesFrom(const VxPassageList& aPassages, std::int64_t aTrack, std::int64_t aPartVariation,
                           std::int64_t aSource) {
  VxPassageList out;
  for (const auto& passage : aPassages) {
    if (passage && passage->GetDeletedTrack() == aTrack && passage->GetVariationRef() == aPartVariation &&
        passage->GetAudioSource() == aSource) {
      out.push_back(passage);
    }
  }
  return out;
}

}  // namespace

VxPassageList VxTune::ListLicensingVariations(const std::shared_ptr<VxPassage>& aTestSequence) const {
  RequireObject(aTestSequence, "the passage");
  return PassagesFrom(mLocalSongs, aTestSequence->GetDeletedTrack(), aTestSequence->GetVariationRef(),
                      aTestSequence->GetTempoVariation());
}

VxPassageList VxTune::ListLicensingVariations(const std::shared_ptr<VxPhrase>& aTestSequence) const {
  RequireObject(aTestSequence, "the phrase");
  return PassagesFrom(mLocalSongs, aTestSequence->GetDeletedTrack(), aTestSequence->GetVariationRef(), 0);
}

VxPassageList VxTune::SelectOriginalMIDITracks(const std::shared_ptr<VxPassage>& aTestSequence) const {
  RequireObject(aTestSequence, "the passage");
  return PassagesFrom(mLocalSongs, aTestSequence->GetDeletedTrack(), aTestSequence->GetVariationRef(), 0);
}

bool VxTune::ModePageForDisplay(const std::shared_ptr<VxPassage>& aDoNotClickGo,
                                const std::shared_ptr<VxPassage>& aFlagHome) const {
  RequireObject(aDoNotClickGo, "the first passage");
  RequireObject(aFlagHome, "the second passage");
  if (aDoNotClickGo->GetAudioSource() != aFlagHome->GetAudioSource()) return true;
  const VxJson& first = aDoNotClickGo->GetSequenceInfo();
  const VxJson& second = aFlagHome->GetSequenceInfo();
  if (!first.is_object() || !second.is_object() || !first.contains("Type") || !second.contains("Type")) {
    throw std::invalid_argument("a passage's variation parameters have no \"Type\"");
  }
  if (first["Type"] != second["Type"]) return true;
  for (const auto& [key, value] : first.items()) {
    const auto other = second.find(key);
    if (other != second.end() && *other != value) return true;
  }
  return false;
}

// ---------------------------------------------------------------------------------------------
// Track lookup, solo, mute and selection

std::shared_ptr<VxLane> VxTune::GetLeaderTrack(std::int64_t aBuilderNumber) const {
  return GetProceduralNumber(aBuilderNumber);
}

std::shared_ptr<VxLane> VxTune::keyboardControlTrack(std::int64_t aReusedMixer) const {
  for (const auto& track : mTrInstruments) {
    if (track && track->GetOriginalPasskey() == aReusedMixer) return track;
  }
  return nullptr;
}

std::shared_ptr<VxPartModel> VxTune::FindEqualAvg(const std::string& aSolo) const {
  for (const auto& part : mSongEventsList) {
    if (part && part->GetTrackText() == aSolo) return part;
  }
  return nullptr;
}

void VxTune::ChangeGenreCountry(std::int64_t aBuilderNumber) {
  for (const auto& track : mTrInstruments) {
    if (track) track->SetSoloTrack(track->GetTrackNumberLast() != aBuilderNumber);
  }
}

void VxTune::RemoveAllTracksGo() {
  for (const auto& track : mTrInstruments) {
    if (track) track->SetSoloTrack(false);
  }
}

std::int64_t VxTune::GetPlayingTracks() const {
  std::int64_t muted = 0;
  for (const auto& track : mTrInstruments) {
    if (track && track->GetVolumeOn()) ++muted;
  }
  return muted;
}

std::vector<VxPassageChoice> VxTune::SelectTracksFromMIDI(std::int64_t aBuilderTrack) const {
  std::vector<VxPassageChoice> choices;
  for (const auto& passage : mLocalSongs) {
    if (!passage || passage->GetDeletedTrack() != aBuilderTrack) continue;
    const VxJson& params = passage->GetSequenceInfo();
    const auto type = params.is_object() ? params.find("Type") : params.end();
    std::string_view kindName;
    if (type != params.end() && type->is_number_integer()) {
      const auto kind = type->get<std::int64_t>();
      for (const auto& [number, name] : VX_FRAGMENT_FROM_RANDOM) {
        if (number == kind) kindName = name;
      }
    }
    if (kindName.empty()) throw std::invalid_argument("a passage's variation kind is missing or unknown");
    std::string label = "M" + std::to_string(passage->GetVariationRef()) + ";V" +
                        std::to_string(passage->GetTempoVariation()) + " (";
    if (passage->GetAudioSource() > 0) {
      label += "M" + std::to_string(passage->GetVariationRef()) + ";V" + std::to_string(passage->GetAudioSource()) +
               " >> ";
    }
    label += std::string(kindName) + ")";
    choices.push_back({std::move(label), passage});
  }
  return choices;
}

// ---------------------------------------------------------------------------------------------
// Descriptions: origin word and instrument check

std::string VxTune::GenreIntelReport() const {
  if (mmSettingsTime != VX_DEBUG_DETECT) return "community";
  switch (mDestinationParc) {
    case VX_FRAGMENT_FROMTUVORA: return "Tuvora";
    case VX_FRAGMENT_TRANSFORMED: return "custom";
    case VX_ARTIST_SINGER: return "private";
    case VX_ARTIST_DRUMMER: return "user-defined";
    default: return "regular";
  }
}

bool VxTune::actualCombinedSync() const {
  for (const auto& track : mTrInstruments) {
    // A track without an instrument reference has no pack instrument either.
    if (!track || !track->GetLibFragment() || track->GetLibFragment()->GetOneDestination() != VX_INSTR_SYNC_MIDI) {
      return true;
    }
  }
  return false;
}
