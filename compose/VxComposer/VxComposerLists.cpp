// The three lists that describe a composed song to the composition service: seeds (where each song
// phrase's source phrases lie in the packs), structure (the song form by part-model number) and sections
// (per part model, a code of each placed passage of an ungrouped track).
#include <algorithm>

#include "VxComposer.h"
#include "VxComposerInternal.h"

std::vector<std::shared_ptr<VxPhrase>> VxSongPhrases(const VxTune& aSong) {
  std::vector<std::shared_ptr<VxPhrase>> phrases;
  for (const auto& passage : aSong.GetPassages()) {
    // Mixing a shared_ptr with nullptr makes the conditional produce a temporary, and the const
    // reference keeps that temporary alive until the end of the iteration.
    const std::shared_ptr<VxPhrase>& phrase = passage ? passage->GetSourcePhrase() : nullptr;
    if (!phrase) continue;
    // Pointers are compared, not contents: passages with phrases A, B, A give [A, B], while two
    // equal but separate phrases both stay.
    if (std::find(phrases.begin(), phrases.end(), phrase) == phrases.end()) phrases.push_back(phrase);
  }
  return phrases;
}

namespace {

std::shared_ptr<VxLane> TrackOf(const VxTune& aSong, std::int64_t aNumber) {
  auto track = aSong.FindTrackByNumber(aNumber);
  if (!track) {
    throw VxComposeFault(VX_COMPOSER_UNEXPECTED_FAULT, "the song has no track " + std::to_string(aNumber));
  }
  return track;
}

}  // namespace

// Each row has the same eleven positions as RefitRequest, so a change of order here has to be made
// there too.
VxJson VxComposer::ListSeeds() {
  const VxTune& song = Song();
  const VxPhrasePacks& packs = PhrasePacks();
  VxJson seeds = VxJson::array();
  for (const auto& phrase : VxSongPhrases(song)) {
    const auto [p1, r1] = phrase->GetFirstPackSource();
    const VxJson descriptor = SourceDescriptor(p1, r1);
    const auto location1 = packs.GetNoteDataLocation(p1, r1);
    const auto [p2, r2] = phrase->GetSecondPackSource();
    std::pair<std::int64_t, std::int64_t> location2{-1, -1};
    std::int64_t mode = VX_PHRASE_RECORD_NO_LOCATION;
    if (p2 >= 0) {
      // Called only for the fault it raises on an unknown source, before the location is read; the
      // row takes its length from the first source alone.
      SourceDescriptor(p2, r2);
      location2 = packs.GetNoteDataLocation(p2, r2);
      mode = VX_PHRASE_RECORD_PACK_LOCATION;
    }
    const std::int64_t t = phrase->GetTrackNumber();
    const std::int64_t g = TrackOf(song, t)->GetGroup();
    seeds.push_back(VxJson::array({t, g, phrase->GetModelNumber(), p1, location1.first, location1.second, p2,
                                   location2.first, location2.second, descriptor.at("length"), mode}));
  }
  return seeds;
}

VxJson VxComposer::ListStructure() {
  VxJson structure = VxJson::array();
  for (const auto& slot : Song().GetForm()) {
    // An empty slot raises a fault instead of being skipped, since a skipped slot would shift the
    // later ones. A form that plays models 0, 1, 0 gives [0, 1, 0].
    if (!slot || !slot->GetPartModel()) {
      throw VxComposeFault(VX_COMPOSER_UNEXPECTED_FAULT, "a slot of the song form plays no part model");
    }
    structure.push_back(slot->GetPartModel()->GetRunTimeIndex());
  }
  return structure;
}

VxJson VxComposer::ListSections() {
  const VxTune& song = Song();
  VxJson sections = VxJson::array();
  for (const auto& part : song.GetPartModels()) {
    // A part model without matching placements still adds its empty row, so row i belongs to part
    // model i.
    VxJson row = VxJson::array();
    for (const auto& placement : part->GetPlacements()) {
      const std::shared_ptr<VxPassage>& passage = placement ? placement->GetPassage() : nullptr;
      if (!passage) continue;
      const std::int64_t t = passage->GetTrackNumber();
      if (TrackOf(song, t)->GetGroup() == 0) {
        // Track 2, model 3, variation 2 gives (2 + 1) * 3 * 2 = 18; the + 1 keeps track 0 from
        // turning every code into 0.
        row.push_back((t + 1) * passage->GetModelNumber() * passage->GetVariation());
      }
    }
    sections.push_back(std::move(row));
  }
  return sections;
}
