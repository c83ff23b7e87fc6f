// Velocity normalisation of the phrases that the composition service composed: the loudest combined
// velocity on a grid of sixteenth notes is brought inside the style's bounds by scaling every velocity
// of the phrase by one factor. Percussion phrases are left alone.
#include <cmath>

#include "VxComposer.h"
#include "VxComposerInternal.h"
#include "VxLog.h"

// Callers pass the upper bound before the lower one. Records are handled one after another, so a
// return code or the throw for a later record leaves the phrases of earlier records already
// rescaled.
int VxComposer::NormalizeFragmentVelocities(const VxJson& aRecords, std::int64_t aPeakMax, std::int64_t aPeakMin) {
  VxTune& song = Song();
  constexpr const char* kChannel = "COMPOSER_VELOCITY_NORMALIZE";
  for (const VxJson& record : aRecords) {
    const std::int64_t t = record.at("t").get<std::int64_t>();
    const std::int64_t m = record.at("m").get<std::int64_t>();
    std::int64_t peak = 0;
    const auto passage = song.FindPassage(t, m, 1);
    if (!passage) return VX_COMPOSER_VELOCITY_NO_PASSAGE;
    const auto track = song.FindTrackByNumber(passage->GetTrackNumber());
    if (!track) return VX_COMPOSER_VELOCITY_NO_TRACK;
    // This skip comes before the phrase and note checks, so a percussion passage is passed over
    // even when it has no phrase or no notes.
    if (track->GetTrackKind() == VX_TRACK_KIND_PERCUSSION) continue;
    const std::shared_ptr<VxPhrase>& phrase = passage->GetSourcePhrase();
    if (!phrase) throw VxComposeFault(VX_COMPOSER_PASSAGE_WITHOUT_PHRASE, "a passage has no song phrase");
    const VxNoteList& notes = *phrase->GetNotes();
    if (notes.empty()) return VX_COMPOSER_VELOCITY_NO_NOTES;

    print_(" ", kChannel);
    print_(" ", kChannel);
    print_(" =============== TRACK " + std::to_string(t) + " - MODEL " + std::to_string(m) +
               " =======================================",
           kChannel);
    print_(" TYPE : " + UnknownConstantText("TU_TRACK_TYPE", track->GetTrackKind()), kChannel);
    const std::int64_t phraseTicks = phrase->GetLengthInMeasures() * VX_TICKS_PER_MEASURE;
    const std::int64_t checkStep = VX_RESOLUTION / 4;
    print_(" ----- ", kChannel);
    for (std::int64_t checkPoint = 0; checkPoint < phraseTicks; checkPoint += checkStep) {
      std::int64_t loudest = 0;
      std::int64_t sum = 0;
      for (const auto& note : notes) {
        const std::int64_t start = note->GetTick();
        // Both comparisons are strict: a note that starts on a grid point is counted from the next
        // point on, and only while it still sounds there.
        if (start < checkPoint && start + note->GetLength() > checkPoint) {
          sum += note->GetVelocity();
          if (note->GetVelocity() > loudest) loudest = note->GetVelocity();
        }
      }
      // The loudest note counts in full and the other sounding notes at 30 percent. Velocities
      // 100, 80 and 65 give 100 + 145 * 0.3 = 143.5, truncated to 143.
      const auto combinedVelocity = static_cast<std::int64_t>(
          std::trunc(static_cast<double>(loudest) + static_cast<double>(sum - loudest) * 0.3));
      if (combinedVelocity > peak) {
        peak = combinedVelocity;
        print_("     Max combined velocity is now at " + std::to_string(combinedVelocity), kChannel);
      }
    }
    // No note was counted at a grid point, so there is nothing to measure; leaving here also keeps
    // the divisions below from dividing by zero.
    if (peak == 0) continue;
    double scaleToApply = 1.0;
    bool applyScale = false;
    if (peak > aPeakMax) {
      scaleToApply = static_cast<double>(aPeakMax) / static_cast<double>(peak);
      applyScale = true;
    }
    // With the lower bound not above the upper one, at most one of the two branches applies. A
    // peak of 143 against a maximum of 110 gives a factor of about 0.769, a peak of 40 against a
    // minimum of 60 gives 1.5.
    if (peak < aPeakMin) {
      scaleToApply = static_cast<double>(aPeakMin) / static_cast<double>(peak);
      applyScale = true;
    }
    if (!applyScale) continue;
    print_(" ------------- TRACK " + std::to_string(t) + " - MODEL " + std::to_string(m) + " ----------------------",
           kChannel);
    print_(" ---------- SCALING FACTOR: " + FormatReal(scaleToApply), kChannel);
    for (const auto& note : *phrase->GetNotes()) {
      // Truncation rounds down: at 0.769 a velocity of 100 becomes 76. When scaling up, single
      // notes can hit the cap of 127, which flattens the differences between the loudest ones.
      const double scaled = std::trunc(static_cast<double>(note->GetVelocity()) * scaleToApply);
      std::int64_t v = scaled > 127.0 ? 127 : static_cast<std::int64_t>(std::fmax(scaled, 0.0));
      // A quiet note scaled below 1 would truncate to 0, which MIDI reads as a note-off, so it is
      // kept at 1.
      if (v == 0) v = 1;
      if (v > 127) v = 127;
      note->SetVelocity(v);
    }
  }
  return 0;
}
