// Phrase search (random pack tries, compatible pairs of sources) and the phrase choice per passage.
#include <cmath>

#include "VxComposer.h"
#include "VxComposerInternal.h"
#include "VxLog.h"

namespace {

// Lowest drum key and smallest key span of a drum phrase on a grouped percussion track (the split
// needs distinct drum keys to give each drum a track).
constexpr std::int64_t VX_GROUPED_DRUM_LOWEST = 35;

}  // namespace

// Each try draws a pack and then one of its matches, so the result depends on the generator's
// state and on the order of the draws. An extra or missing draw changes all later choices made
// with the same generator.
VxJson VxComposer::SearchPhrase(VxPcg64& aGenerator, const VxJson& aCriteria) {
  if (!aCriteria.is_object()) {
    throw VxComposeFault(VX_COMPOSER_UNEXPECTED_FAULT, "the search criteria are not a dictionary");
  }
  const VxPhrasePacks& packs = PhrasePacks();
  const VxPhraseCriteria criteria = VxPhraseCriteria::FromJson(aCriteria);
  const std::int64_t tries = packs.GetSearchTryCount();
  VxJson result = VxJson::object();
  for (std::int64_t t = 0; t < tries;) {
    ++t;
    const std::int64_t p = VxDrawBelow(aGenerator, mPhrasePackCount, "a phrase pack");
    const auto pack = packs.GetPack(p);
    if (!pack) {
      throw VxComposeFault(VX_COMPOSER_SOURCE_NOT_FOUND, "phrase pack " + std::to_string(p) + " is not loaded");
    }
    const std::vector<int> matches = pack->ListMatches(criteria);
    print_("Matching fragments: " + std::to_string(matches.size()), "COMPOSER");
    // A pack without matches costs a try but no phrase draw, which also keeps VxDrawBelow from
    // being asked to choose among zero items.
    if (matches.empty()) continue;
    const std::int64_t j = VxDrawBelow(aGenerator, static_cast<std::int64_t>(matches.size()), "a phrase");
    const std::int64_t order = matches[static_cast<std::size_t>(j)];
    // ListMatches yields order numbers, not positions in the descriptor list, hence the conversion
    // before the descriptor is read.
    VxJson info = pack->GetDescriptor(pack->GetDescriptorPosition(order));
    print_("Fragment found at try " + std::to_string(t), "COMPOSER");
    result["status"] = 0;
    result["pack"] = p;
    result["order"] = order;
    result["info"] = std::move(info);
    return result;
  }
  // A failed result holds "status" alone. Callers must test it before reading "pack", "order" or
  // "info", since at() throws on a missing key.
  result["status"] = VX_COMPOSER_NO_MATCH;
  return result;
}

// The margin is cut toward zero, not rounded: 10 with 25 percent gives 2.5, so 2 and [8, 12]; 3
// with 25 percent gives 0.75, so 0 and the exact match [3, 3].
VxJson VxComposer::RangeAround(std::int64_t aValue, double aPercent) {
  const double product = (aPercent / 100.0) * static_cast<double>(aValue);
  // Held within the range of whole numbers (a value of a descriptor is far below it).
  const double limit = 9.0e18;
  // Converting a double outside the integer's range is undefined behaviour in C++, so the product
  // is clamped first and a non-finite one counts as 0.
  const std::int64_t d =
      std::isfinite(product) ? static_cast<std::int64_t>(std::trunc(std::fmax(-limit, std::fmin(limit, product)))) : 0;
  return VxJson::array({aValue - d, aValue + d});
}

int VxComposer::ChooseSourcePair(const std::shared_ptr<VxPhrase>& aPhrase) {
  if (!aPhrase) throw VxComposeFault(VX_COMPOSER_PASSAGE_WITHOUT_PHRASE, "a passage has no song phrase");
  int tries = VX_SOURCE_PAIR_TRIES;
  while (true) {
    if (tries <= 0) {
      print_red("ERROR: Unable to obtain a compatibility match!", "COMPOSER");
      return VX_COMPOSER_NO_PAIR;
    }
    // Counted before the searches, so that each continue below costs a try and the loop cannot run
    // forever.
    --tries;
    const VxJson first = SearchPhrase(mSongGenerator, aPhrase->GetCriteria());
    if (first.at("status") != 0) continue;
    aPhrase->SetFirstPackSource(first.at("pack").get<std::int64_t>(), first.at("order").get<std::int64_t>());
    // A copy is narrowed for the second search; the phrase's own criteria stay as they were, and
    // the next try starts from them again.
    VxJson derived = aPhrase->CopyCriteria();
    derived["measures"] = VxJson::array({first.at("info").at("length")});
    derived["note_count"] =
        RangeAround(first.at("info").at("count").get<std::int64_t>(), VX_NOTE_COUNT_TOLERANCE_PERCENT);
    const VxJson second = SearchPhrase(mSongGenerator, derived);
    if (second.at("status") != 0) continue;
    // Sharing either the pack or the order is enough to reject the pair: (2, 7) with (3, 7) fails,
    // (2, 7) with (3, 9) passes. RefitBothSources applies the same rule.
    if (second.at("pack") == first.at("pack") || second.at("order") == first.at("order")) continue;
    aPhrase->SetSecondPackSource(second.at("pack").get<std::int64_t>(), second.at("order").get<std::int64_t>());
    print_("Compatibility found at try " + std::to_string(VX_SOURCE_PAIR_TRIES - tries), "COMPOSER");
    return 0;
  }
}

int VxComposer::ChoosePhrases() {
  const VxPassageList& passages = Song().GetPassages();
  const std::size_t n = passages.size();
  for (std::size_t i = 0; i < n; ++i) {
    // Holds its own reference to the passage while the choice runs.
    const std::shared_ptr<VxPassage> passage = passages[i];
    int status = 0;
    if (passage->GetPartType() == VX_TRACK_KIND_BASS) {
      status = ChooseBassPhrase(passage);
    } else if (passage->GetPartType() == VX_TRACK_KIND_MELODIC) {
      status = ChooseMelodyPhrase(passage);
    } else if (passage->GetPartType() == VX_TRACK_KIND_PERCUSSION) {
      status = ChooseDrumPhrase(passage);
    } else if (passage->GetPartType() == VX_TRACK_KIND_EFFECT) {
      // Effect passages are treated like melodic ones and also receive a pair of sources.
      status = ChooseMelodyPhrase(passage);
    } else {
      print_red("Unknown fragment type", "COMPOSER");
      return VX_COMPOSER_UNKNOWN_KIND;
    }
    if (status > 0) return status;
  }
  return 0;
}

namespace {

int PairForPassage(VxComposer& aComposer, const std::shared_ptr<VxPassage>& aPassage, std::int64_t aSite) {
  ReportIfFalse(aSite, !aPassage->HasNotes());
  const std::shared_ptr<VxPhrase>& phrase = aPassage->GetSourcePhrase();
  if (!phrase) throw VxComposeFault(VX_COMPOSER_PASSAGE_WITHOUT_PHRASE, "a passage has no song phrase");
  // Length 0 marks a phrase that has no content yet. Passages can share a phrase, and one that
  // already has a length keeps its sources.
  if (phrase->GetLengthInMeasures() == 0) {
    const int r = aComposer.ChooseSourcePair(phrase);
    if (r > 0) return r;
  }
  return 0;
}

}  // namespace

int VxComposer::ChooseBassPhrase(const std::shared_ptr<VxPassage>& aPassage) {
  return PairForPassage(*this, aPassage, VX_SITE_COMPOSER_BASS_HAS_NOTES);
}

int VxComposer::ChooseMelodyPhrase(const std::shared_ptr<VxPassage>& aPassage) {
  return PairForPassage(*this, aPassage, VX_SITE_COMPOSER_MELODY_HAS_NOTES);
}

// Takes one source where the other kinds take a pair, and draws the pack once: all later tries
// choose within that pack.
int VxComposer::ChooseDrumPhrase(const std::shared_ptr<VxPassage>& aPassage) {
  ReportIfFalse(VX_SITE_COMPOSER_DRUMS_HAVE_NOTES, !aPassage->HasNotes());
  const std::shared_ptr<VxPhrase>& phrase = aPassage->GetSourcePhrase();
  if (!phrase) throw VxComposeFault(VX_COMPOSER_PASSAGE_WITHOUT_PHRASE, "a passage has no song phrase");
  // Unlike PairForPassage, a phrase that already has a length is refused here with a status
  // instead of being accepted.
  if (phrase->GetLengthInMeasures() != 0) return VX_COMPOSER_DRUM_PHRASE_SET;
  const VxPhrasePacks& packs = PhrasePacks();
  const std::int64_t p = VxDrawBelow(mSongGenerator, mPhrasePackCount, "a phrase pack");
  const auto pack = packs.GetPack(p);
  if (!pack) throw VxComposeFault(VX_COMPOSER_SOURCE_NOT_FOUND, "phrase pack " + std::to_string(p) + " is not loaded");
  const std::vector<int> matches = pack->ListMatches(phrase->GetCriteria());
  const auto m = static_cast<std::int64_t>(matches.size());
  print_("Matching Drum fragments: " + std::to_string(m), "COMPOSER");
  // Draws may repeat, so the limit is five per match: 4 matches allow 20 draws. With no match the
  // first decrement gives -1, and the method returns before drawing from or indexing the empty
  // list.
  std::int64_t tries = 5 * m;
  while (true) {
    --tries;
    if (tries < 0) return VX_COMPOSER_NO_DRUM_PHRASE;
    const std::int64_t j = VxDrawBelow(mSongGenerator, m, "a drum phrase");
    const std::int64_t order = matches[static_cast<std::size_t>(j)];
    const VxJson info = pack->GetDescriptor(pack->GetDescriptorPosition(order));
    // Only grouped passages are split by drum key later, so an ungrouped one accepts its first
    // draw whatever its range.
    if (aPassage->GetGroup() > 0) {
      const VxJson& range = info.at("range");
      const std::int64_t lowest = range.at(0).get<std::int64_t>();
      const std::int64_t highest = range.at(1).get<std::int64_t>();
      // The highest key must lie at least two above the lowest: 36 to 38 passes, 36 to 37 is
      // refused, and so is any range that starts at 34.
      if (lowest < VX_GROUPED_DRUM_LOWEST || highest <= lowest + 1) continue;
    }
    phrase->SetFirstPackSource(p, order);
    return 0;
  }
}
