// The engine ports' operations over the packs and the composer: what the library page lists of the
// installed packs, and the phrase page's derived notes, session draws and notes from the service.
#include "VxEngine.h"

namespace {

// One template serves both kinds of pack, which need GetName, GetVersion and GetDate. The item
// count comes in as an argument because the kinds count by different methods, CountInstruments and
// CountRecords.
template <typename Pack>
VxPackSummary SummaryOf(const Pack& aPack, std::int64_t aItems) {
  VxPackSummary summary;
  summary.mName = aPack.GetName();
  summary.mItems = aItems;
  summary.mVersion = aPack.GetVersion();
  const std::vector<int> date = aPack.GetDate();
  // The date is day, month, year since 2000: {5, 3, 24} is 5 March 2024. With another number of
  // parts the date fields keep their defaults.
  if (date.size() == 3) {
    summary.mDay = date[0];
    summary.mMonth = date[1];
    summary.mYearSince2000 = date[2];
  }
  return summary;
}

}  // namespace

std::vector<VxPackSummary> VxEngine::InstrumentPacks() const {
  std::vector<VxPackSummary> packs;
  for (const auto& pack : mInstrumentPacks->GetPacks()) {
    // Empty entries are skipped, so a row's index need not be the pack's index in GetPacks().
    if (pack) packs.push_back(SummaryOf(*pack, pack->CountInstruments()));
  }
  return packs;
}

std::vector<VxPackSummary> VxEngine::PhrasePacks() const {
  std::vector<VxPackSummary> packs;
  for (const auto& pack : mPhrasePacks->GetPacks()) {
    if (pack) packs.push_back(SummaryOf(*pack, pack->CountRecords()));
  }
  return packs;
}

int VxEngine::RecomputeDerivedNotes(const std::shared_ptr<VxPassage>& aPassage) {
  return mComposer->RecomputeFrom(aPassage);
}

int VxEngine::RecomputeDerivedNotes(const std::shared_ptr<VxPhrase>& aPhrase) {
  return mComposer->RecomputeFrom(aPhrase);
}

std::int64_t VxEngine::DrawSessionNumber(std::int64_t aBelow) {
  const std::shared_ptr<VxPcg64> generator = GetRandomGenerator();
  // Without a generator the result is 0, not an error code.
  return generator ? generator->Integers(0, aBelow) : 0;
}

std::pair<int, VxJson> VxEngine::RenewPhraseSources(const std::shared_ptr<VxPhrase>& aPhrase, int aWhich) {
  const std::shared_ptr<VxPcg64> generator = GetRandomGenerator();
  if (!generator) return {VX_COMPOSER_NO_SONG, VxJson()};
  // 1 renews the first source, 2 the second, and any other value, 0 included, both.
  if (aWhich == 1) return mComposer->RefitFirstSource(aPhrase, *generator);
  if (aWhich == 2) return mComposer->RefitSecondSource(aPhrase, *generator);
  return mComposer->RefitBothSources(aPhrase, *generator);
}

VxJson VxEngine::RequestPhraseNotes(const VxJson& aRequest) { return mServerLink->RequestPhraseNotes(aRequest); }

// Applies a record to the phrase; RequestPhraseNotes only asks the service and changes no phrase.
int VxEngine::ApplyPhraseNotes(const std::shared_ptr<VxPhrase>& aPhrase, const VxJson& aRecord) {
  return mComposer->ApplyRefitRecord(aPhrase, aRecord);
}
