// Percussion split: a drum phrase of a grouped percussion track becomes one phrase per drum key, each
// played at pitch 60 on a track of its own with a drum preset drawn from the instrument packs. An
// ungrouped percussion phrase is re-centred on pitch 60 instead.
#include <algorithm>

#include "VxComposer.h"
#include "VxComposerInternal.h"
#include "VxLog.h"
#include "VxToolbox.h"

namespace {

// The pitch at which every split drum note plays (the drum track's instrument decides the sound).
constexpr std::int64_t VX_SPLIT_DRUM_PITCH = 60;
// The channels a song's tracks play on (one MIDI port).
constexpr std::int64_t VX_LAST_SONG_CHANNEL = 15;

// The channel of a new drum track: aPreferred (the split track's channel plus the drum's index) when it
// is a channel of the song's port that no other track uses, else the lowest such free channel; -1 when
// every channel is taken.
std::int64_t FreeChannel(const VxTune& aSong, std::int64_t aPreferred) {
  const auto used = [&](std::int64_t aChannel) {
    return std::any_of(aSong.GetTracks().begin(), aSong.GetTracks().end(),
                       [&](const auto& aTrack) { return aTrack && aTrack->GetChannel() == aChannel; });
  };
  if (aPreferred >= 0 && aPreferred <= VX_LAST_SONG_CHANNEL && !used(aPreferred)) return aPreferred;
  for (std::int64_t channel = 0; channel <= VX_LAST_SONG_CHANNEL; ++channel) {
    if (!used(channel)) return channel;
  }
  return -1;
}

VxJson DrumCriteria(std::int64_t aKey) {
  const VxPercussionCriteria* criteria = VxPercussionCriteriaFor(static_cast<int>(aKey));
  VxJson map = VxJson::object();
  map["type"] = VxJson::array();
  for (int type : VX_PERCUSSION_TYPES) map["type"].push_back(type);
  map["path"] = VxJson::array();
  if (criteria) {
    for (std::string_view path : criteria->Paths()) map["path"].push_back(std::string(path));
  }
  return map;
}

}  // namespace

std::shared_ptr<VxPhrase> VxComposer::NewPhraseLike(const VxPhrase& aPhrase) const {
  auto phrase = std::make_shared<VxPhrase>();
  phrase->SetTrackNumber(aPhrase.GetTrackNumber());
  phrase->SetModelNumber(aPhrase.GetModelNumber());
  phrase->SetName(aPhrase.GetName());
  phrase->SetCriteria(aPhrase.CopyCriteria());
  phrase->SetFirstPackSource(aPhrase.GetFirstPackSource().first, aPhrase.GetFirstPackSource().second);
  phrase->SetSecondPackSource(aPhrase.GetSecondPackSource().first, aPhrase.GetSecondPackSource().second);
  return phrase;
}

VxDrumSplit VxComposer::SplitDrumPhrase(const VxPhrase& aPhrase) const {
  print_("Splitting fragment...", "COMPOSER");
  VxDrumSplit split;
  for (const auto& note : *aPhrase.GetNotes()) {
    const std::int64_t tick = note->GetTick();
    const std::int64_t length = note->GetLength();
    const std::int64_t pitch = note->GetPitch();
    const std::int64_t velocity = note->GetVelocity();
    if (pitch < VX_PERCUSSION_KEY_FIRST || pitch > VX_PERCUSSION_KEY_LAST) continue;
    const auto found = std::find(split.mKeys.begin(), split.mKeys.end(), pitch);
    std::size_t index = static_cast<std::size_t>(found - split.mKeys.begin());
    if (found == split.mKeys.end()) {
      split.mPhrases.push_back(NewPhraseLike(aPhrase));
      split.mKeys.push_back(pitch);
      index = split.mKeys.size() - 1;
    }
    if (length == 0) print_red("WARNING: Zero length note!", "COMPOSER_SPLIT_PERCUSSION");
    split.mPhrases[index]->AddNote(VX_SPLIT_DRUM_PITCH, tick, length, velocity);
  }
  for (std::size_t i = 0; i < split.mPhrases.size(); ++i) {
    print_("Original: " + std::to_string(split.mPhrases[i]->GetNotes()->size()) +
               " notes, Length = " + std::to_string(split.mPhrases[i]->GetLengthInMeasures()) +
               " measures, GM Instrument : " + std::to_string(split.mKeys[i]),
           "COMPOSER_SPLIT_PERCUSSION");
  }
  split.mStatus = 0;
  return split;
}

int VxComposer::SplitPercussion() {
  VxTune& song = Song();
  const std::size_t n = song.GetPassages().size();
  for (std::size_t position = 0; position < n; ++position) {
    const std::shared_ptr<VxPassage> p = song.GetPassages()[position];
    if (p->GetPartType() != VX_TRACK_KIND_PERCUSSION) continue;
    if (p->GetGroup() > 0) {
      print_("Splitting percussion fragment with index: " + std::to_string(position), "COMPOSER_SPLIT_PERCUSSION");
      const int status = SplitDrumPassage(p);
      if (status > 0) return status;
    } else if (p->GetSourcePhrase()) {
      p->GetSourcePhrase()->CentrePitches(VX_SPLIT_DRUM_PITCH);
    }
  }
  return 0;
}

int VxComposer::SplitDrumPassage(const std::shared_ptr<VxPassage>& aPassage) {
  VxTune& song = Song();
  const VxVoiceBanks& instruments = InstrumentPacks();
  VxPassage& p = *aPassage;
  const std::shared_ptr<VxLane> t = song.GetTrackByNumber(p.GetTrackNumber());
  if (!t) {
    throw VxComposeFault(VX_COMPOSER_UNEXPECTED_FAULT, "the song has no track " + std::to_string(p.GetTrackNumber()));
  }
  std::string name = t->GetName();
  if (!p.GetSourcePhrase()) throw VxComposeFault(VX_COMPOSER_PASSAGE_WITHOUT_PHRASE, "a drum passage has no phrase");
  VxDrumSplit split = SplitDrumPhrase(*p.GetSourcePhrase());
  if (split.mStatus > 0) return split.mStatus;
  if (split.mPhrases.empty()) return VX_COMPOSER_SPLIT_NO_DRUMS;

  for (std::size_t i = 0; i < split.mPhrases.size(); ++i) {
    std::shared_ptr<VxLane> current = t;
    if (i == 0) {
      p.SetSourcePhrase(split.mPhrases[0]);
    } else {
      if (static_cast<std::int64_t>(song.GetTracks().size()) >= VX_MAX_TRACKS) {
        return VX_COMPOSER_SPLIT_TRACK_LIMIT;
      }
      // Below 16 tracks a channel is always free.
      const std::int64_t channel = FreeChannel(song, t->GetChannel() + static_cast<std::int64_t>(i));
      if (channel < 0) return VX_COMPOSER_SPLIT_TRACK_LIMIT;
      auto lane = std::make_shared<VxLane>();
      const std::int64_t num = song.AddTrack(lane, true);
      name = NextNumberedName(name);
      lane->SetName(name);
      lane->SetChannel(channel);
      lane->SetGroup(t->GetGroup());
      lane->SetTrackKind(t->GetTrackKind());
      lane->SetVolume(t->GetVolume());
      lane->SetExpression(t->GetExpression());
      lane->SetModulation(t->GetModulation());
      current = lane;
      auto passage = std::make_shared<VxPassage>(lane->GetTrackKind(), num, p.GetModelNumber(), 1, 0);
      passage->SetSourcePhrase(split.mPhrases[i]);
      split.mPhrases[i]->SetTrackNumber(num);
      passage->SetGroup(p.GetGroup());
      song.AddPassage(passage);
    }

    // The drum's preset: one draw among the presets for its key, else among all single drums.
    VxJson criteria = DrumCriteria(split.mKeys[i]);
    VxJson candidates = instruments.ListMatchingInstruments(criteria);
    if (candidates.empty()) {
      print_yellow("WARNING: No instrument to fulfill GM note " + std::to_string(split.mKeys[i]) + " requirement!",
                   "COMPOSER_SPLIT_PERCUSSION");
      criteria = VxJson::object();
      criteria["path"] = VxJson::array({std::string(VX_PERCUSSION_FALLBACK_PATH)});
      candidates = instruments.ListMatchingInstruments(criteria);
      if (candidates.empty()) return VX_COMPOSER_SPLIT_NO_PRESET;
    }
    const std::int64_t k = VxDrawBelow(mSongGenerator, static_cast<std::int64_t>(candidates.size()), "a drum preset");
    auto instrument = std::make_shared<VxInstrumentRef>();
    instrument->SetFilters(criteria);
    instrument->SetFromPackEntry(candidates[static_cast<std::size_t>(k)]);
    current->SetInstrumentRef(instrument);
  }
  return 0;
}
