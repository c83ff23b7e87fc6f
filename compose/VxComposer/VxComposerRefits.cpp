// Phrase refits of the phrase editor: new sources for a generated phrase (first, second or both), the
// eleven-number request for the fragment service, and the application of its answer.
#include "VxComposer.h"
#include "VxComposerInternal.h"
#include "VxLog.h"

namespace {

// Limit per refit call. In RefitBothSources one try may take two searches, one for each source.
constexpr int VX_REFIT_TRIES = 5;

}  // namespace

// Builds the request without changing the phrase or the song, which lets RefitBothSources call it
// once purely as a check. It throws when the track is unknown or a descriptor lacks "offset" or
// "size", so it has to run inside VxComposerGuard.
VxJson VxComposer::RefitRequest(const VxPhrase& aPhrase, std::int64_t aPack1, const VxJson& aInfo1, std::int64_t aPack2,
                                const VxJson& aInfo2) const {
  const auto track = Song().FindTrackByNumber(aPhrase.GetTrackNumber());
  if (!track) {
    throw VxComposeFault(VX_COMPOSER_UNEXPECTED_FAULT,
                         "the song has no track " + std::to_string(aPhrase.GetTrackNumber()));
  }
  return VxJson::array({aPhrase.GetTrackNumber(), track->GetGroup(), aPhrase.GetModelNumber(), aPack1,
                        aInfo1.at("offset"), aInfo1.at("size"), aPack2, aInfo2.at("offset"), aInfo2.at("size"),
                        aPhrase.GetLengthInMeasures(), VX_PHRASE_RECORD_PACK_LOCATION});
}

// Replaces one source and leaves the other as it is. The guarded body returns the status into
// result.first and fills result.second with the request along the way; the caller gets a filled
// request only together with status 0.
VxRefitResult VxComposer::RefitOneSource(const std::shared_ptr<VxPhrase>& aPhrase, VxPcg64& aGenerator, bool aFirst) {
  VxRefitResult result{0, VxJson::array()};
  result.first = VxComposerGuard([&] {
    const auto [p1, r1] = aPhrase->GetFirstPackSource();
    const auto [p2, r2] = aPhrase->GetSecondPackSource();
    // Both sources go into the request: a phrase that lacks one cannot be refitted (a drum phrase has a
    // first source only). Nothing changes then.
    VxJson d1, d2;
    // Caught here and not left to the guard, so that a missing source gets its own message and
    // status. The text names the first source when p1 or r1 is negative, otherwise the second.
    try {
      d1 = SourceDescriptor(p1, r1);
      d2 = SourceDescriptor(p2, r2);
    } catch (const VxComposeFault&) {
      ReportError("The phrase " + aPhrase->GetName() + " has no " + (p1 < 0 || r1 < 0 ? "first" : "second") +
                      " source to refit with",
                  VX_COMPOSER_REFIT_NO_SOURCE, "COMPOSER");
      return VX_COMPOSER_REFIT_NO_SOURCE;
    }
    VxJson criteria = aPhrase->CopyCriteria();
    // This is the descriptor of the source being replaced: the new phrase must have about as many
    // notes as the old one had.
    const VxJson& kept = aFirst ? d1 : d2;
    // A new first source must be as long as the old first source, a new second source as long as
    // the phrase is now.
    if (aFirst) {
      criteria["measures"] = VxJson::array({d1.at("length")});
    } else {
      criteria["measures"] = VxJson::array({aPhrase->GetLengthInMeasures()});
    }
    criteria["note_count"] = RangeAround(kept.at("count").get<std::int64_t>(), VX_NOTE_COUNT_TOLERANCE_PERCENT);
    const std::int64_t oldPack = aFirst ? p1 : p2;
    const std::int64_t oldOrder = aFirst ? r1 : r2;
    for (int tries = VX_REFIT_TRIES; tries > 0; --tries) {
      const VxJson found = SearchPhrase(aGenerator, criteria);
      const int status = found.at("status").get<int>();
      // A failed search ends the refit at once, because SearchPhrase has already used up its own
      // tries over the packs. The loop here repeats only when the search returns the old source
      // again.
      if (status != 0) return status;
      const std::int64_t pack = found.at("pack").get<std::int64_t>();
      const std::int64_t order = found.at("order").get<std::int64_t>();
      // Pack and order together identify a source, so the same order in another pack counts as
      // new. A repeat costs one of the tries.
      if (pack == oldPack && order == oldOrder) continue;
      if (aFirst) {
        // The request is built before the source is stored: if RefitRequest throws, the phrase
        // still has its old source.
        result.second = RefitRequest(*aPhrase, pack, found.at("info"), p2, d2);
        aPhrase->SetFirstPackSource(pack, order);
      } else {
        result.second = RefitRequest(*aPhrase, p1, d1, pack, found.at("info"));
        aPhrase->SetSecondPackSource(pack, order);
      }
      return 0;
    }
    print_red("ERROR: Unable to obtain a compatibility match!", "COMPOSER");
    return aFirst ? VX_COMPOSER_REFIT_FIRST_SAME : VX_COMPOSER_REFIT_SECOND_SAME;
  });
  // Drops a request that was already built when a later step in the body raised a fault.
  if (result.first != 0) result.second = VxJson::array();
  return result;
}

VxRefitResult VxComposer::RefitFirstSource(const std::shared_ptr<VxPhrase>& aPhrase, VxPcg64& aGenerator) {
  ReportIfFalse(VX_SITE_COMPOSER_REFIT_FIRST, aPhrase != nullptr);
  // Handled before the guard, because the body dereferences aPhrase without a further check.
  if (!aPhrase) return {VX_COMPOSER_REFIT_NOT_A_PHRASE, VxJson::array()};
  return RefitOneSource(aPhrase, aGenerator, true);
}

VxRefitResult VxComposer::RefitSecondSource(const std::shared_ptr<VxPhrase>& aPhrase, VxPcg64& aGenerator) {
  ReportIfFalse(VX_SITE_COMPOSER_REFIT_SECOND, aPhrase != nullptr);
  if (!aPhrase) return {VX_COMPOSER_REFIT_NOT_A_PHRASE, VxJson::array()};
  return RefitOneSource(aPhrase, aGenerator, false);
}

VxRefitResult VxComposer::RefitBothSources(const std::shared_ptr<VxPhrase>& aPhrase, VxPcg64& aGenerator) {
  ReportIfFalse(VX_SITE_COMPOSER_REFIT_BOTH, aPhrase != nullptr);
  if (!aPhrase) return {VX_COMPOSER_REFIT_NOT_A_PHRASE, VxJson::array()};
  VxRefitResult result{0, VxJson::array()};
  result.first = VxComposerGuard([&] {
    VxPhrase& phrase = *aPhrase;
    const auto [p1, r1] = phrase.GetFirstPackSource();
    VxJson d1;
    try {
      d1 = SourceDescriptor(p1, r1);
    } catch (const VxComposeFault&) {
      ReportError("The phrase " + phrase.GetName() + " has no first source to refit with", VX_COMPOSER_REFIT_NO_SOURCE,
                  "COMPOSER");
      return VX_COMPOSER_REFIT_NO_SOURCE;
    }
    // The group lookup of the request must not fail after a source has been stored.
    RefitRequest(phrase, p1, d1, p1, d1);
    VxJson criteria = phrase.CopyCriteria();
    // Both searches use the length of the present first source, so the two new sources have equal
    // lengths.
    criteria["measures"] = VxJson::array({d1.at("length")});
    for (int tries = VX_REFIT_TRIES; tries > 0;) {
      // Counted down before the searches, so that every continue below uses up a try and the loop
      // ends.
      --tries;
      const VxJson a = SearchPhrase(aGenerator, criteria);
      if (a.at("status") != 0) continue;
      phrase.SetFirstPackSource(a.at("pack").get<std::int64_t>(), a.at("order").get<std::int64_t>());
      criteria["note_count"] =
          RangeAround(a.at("info").at("count").get<std::int64_t>(), VX_NOTE_COUNT_TOLERANCE_PERCENT);
      const VxJson b = SearchPhrase(aGenerator, criteria);
      if (b.at("status") != 0) continue;
      // The partner must differ in pack and also in order. With a = (pack 2, order 7), b = (3, 9)
      // is accepted, while (3, 7) and (2, 9) are refused.
      if (b.at("pack") != a.at("pack") && b.at("order") != a.at("order")) {
        phrase.SetSecondPackSource(b.at("pack").get<std::int64_t>(), b.at("order").get<std::int64_t>());
        result.second = RefitRequest(phrase, a.at("pack").get<std::int64_t>(), a.at("info"),
                                     b.at("pack").get<std::int64_t>(), b.at("info"));
        // The counter is already reduced here: on the first pass tries is 4, which prints 5 - 4 =
        // 1.
        print_("Compatibility found at try " + std::to_string(VX_REFIT_TRIES - tries), "COMPOSER");
        return 0;
      }
    }
    print_red("ERROR: Unable to obtain a compatibility match!", "COMPOSER");
    return VX_COMPOSER_REFIT_NO_PAIR;
  });
  if (result.first != 0) result.second = VxJson::array();
  return result;
}

// Works in two stages: the whole record is checked first, and only then is the phrase emptied and
// refilled. A refused answer therefore leaves the old notes in place.
int VxComposer::ApplyRefitRecord(const std::shared_ptr<VxPhrase>& aPhrase, const VxJson& aRecord) {
  ReportIfFalse(VX_SITE_COMPOSER_APPLY_PHRASE, aPhrase != nullptr);
  if (!aPhrase) return VX_COMPOSER_REFIT_NOT_A_PHRASE;
  return VxComposerGuard([&] {
    VxTune& song = Song();
    // Reports the reason and hands the code back to be returned. Returning instead of throwing
    // keeps the guard from reporting the same refusal again.
    const auto refuse = [](int aCode, const std::string& aWhy) {
      ReportError("The fragment service's answer is refused: " + aWhy, aCode, "COMPOSER");
      return aCode;
    };
    if (!aRecord.is_object()) return refuse(VX_COMPOSER_ANSWER_MALFORMED, "the record is not a dictionary");
    const auto t = VxJsonWhole(aRecord, "t");
    const auto m = VxJsonWhole(aRecord, "m");
    if (!t || !m) return refuse(VX_COMPOSER_ANSWER_MALFORMED, "the record lacks a whole number under \"t\" or \"m\"");
    if (!aRecord.contains("e")) return refuse(VX_COMPOSER_ANSWER_MALFORMED, "the record has no notes under \"e\"");
    std::string why;
    // This check also guarantees that each entry has four whole numbers in range, which the
    // unchecked indexing and conversions below rely on.
    const int code = VxCheckNoteEntries(aRecord["e"], VX_COMPOSER_RECORD_MEASURES_MAX * VX_TICKS_PER_MEASURE, why);
    if (code > 0) return refuse(code, why);

    VxPhrase& phrase = *aPhrase;
    // The record's t and m are compared with the phrase but select nothing; the notes go into the
    // phrase that was passed in.
    ReportIfFalse(VX_SITE_COMPOSER_APPLY_TRACK, phrase.GetTrackNumber() == *t);
    ReportIfFalse(VX_SITE_COMPOSER_APPLY_MODEL, phrase.GetModelNumber() == *m);
    phrase.ClearNotes();
    for (const VxJson& entry : aRecord["e"]) {
      // The record's order differs from AddNote's: the entry [96, 48, 60, 100] becomes pitch 60,
      // tick 96, length 48, velocity 100.
      phrase.AddNote(entry[2].get<std::int64_t>(), entry[0].get<std::int64_t>(), entry[1].get<std::int64_t>(),
                     entry[3].get<std::int64_t>());
    }
    phrase.SetOrigin(VX_PHRASE_ORIGIN_SERVER);
    phrase.SetReplaced(true);
    // The passages made directly from the phrase, and everything derived from them.
    VxPassageList direct;
    // Only passages with source variation 0 take their notes straight from the phrase. Those built
    // on another passage are reached through RecomputeFrom, which needs their base to be
    // recomputed first.
    for (const auto& passage : song.GetPassages()) {
      if (passage->GetTrackNumber() == phrase.GetTrackNumber() &&
          passage->GetModelNumber() == phrase.GetModelNumber() && passage->GetSourceVariation() == 0) {
        direct.push_back(passage);
      }
    }
    for (const auto& passage : direct) {
      const int status = RecomputeFrom(passage);
      if (status > 0) return status;
    }
    return 0;
  });
}
