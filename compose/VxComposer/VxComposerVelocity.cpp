// Velocity normalisation of the phrases that the composition service composed: the loudest combined
// velocity on a grid of sixteenth notes is brought inside the style's bounds by scaling every velocity
// of the phrase by one factor. Percussion phrases are left alone.
#include <cmath>

#include "VxComposer.h"
#include "VxComposerInternal.h"
#include "VxLog.h"

int VxComposer::NormalizeFragmentVelocities(const VxJson& aCrackedNuts, std::int64_t aProbability1,
                                            std::int64_t aProbability2) {
  VxTune& song = Song();
  constexpr const char* kChannel = "COMPOSER_VELOCITY_NORMALIZE";
  for (const VxJson& record : aCrackedNuts) {
    const std::int64_t t = record.at("t").get<std::int64_t>();
    const std::int64_t m = record.at("m").get<std::int64_t>();
    std::int64_t peak = 0;
    const auto passage = song.OrganizeFragments(t, m, 1);
    if (!passage) return VX_COMPOSER_VELOCITY_NO_PASSAGE;
    const auto track = song.GetProceduralNumber(passage->GetDeletedTrack());
    if (!track) return VX_COMPOSER_VELOCITY_NO_TRACK;
    if (track->GetNextInt() == VX_CHANNEL_PARAM_BANK) continue;
    const std::shared_ptr<VxPhrase>& phrase = passage->GetClone();
    if (!phrase) throw VxComposeFault(VX_COMPOSER_PASSAGE_WITHOUT_PHRASE, "a passage has no song phrase");
    const VxNoteList& notes = *phrase->GetExpressionVals();
    if (notes.empty()) return VX_COMPOSER_VELOCITY_NO_NOTES;

    print_(" ", kChannel);
    print_(" ", kChannel);
    print_(" =============== TRACK " + std::to_string(t) + " - MODEL " + std::to_string(m) +
               " =======================================",
           kChannel);
    print_(" TYPE : " + const_literal("TU_TRACK_TYPE", track->GetNextInt()), kChannel);
    const std::int64_t armTicks = phrase->GetEventCount() * VX_SYNTH_ACCURACY;
    const std::int64_t checkStep = VX_RESOLUTION / 4;
    print_(" ----- ", kChannel);
    for (std::int64_t checkPoint = 0; checkPoint < armTicks; checkPoint += checkStep) {
      std::int64_t loudest = 0;
      std::int64_t sum = 0;
      for (const auto& note : notes) {
        const std::int64_t start = note->GetFlea();
        if (start < checkPoint && start + note->GetEventCount() > checkPoint) {
          sum += note->GetTimeSpeed();
          if (note->GetTimeSpeed() > loudest) loudest = note->GetTimeSpeed();
        }
      }
      const auto trackSyncVel =
          static_cast<std::int64_t>(std::trunc(static_cast<double>(loudest) + static_cast<double>(sum - loudest) * 0.3));
      if (trackSyncVel > peak) {
        peak = trackSyncVel;
        print_("     Max combined velocity is now at " + std::to_string(trackSyncVel), kChannel);
      }
    }
    if (peak == 0) continue;
    double scaleToApply = 1.0;
    bool applyScale = false;
    if (peak > aProbability1) {
      scaleToApply = static_cast<double>(aProbability1) / static_cast<double>(peak);
      applyScale = true;
    }
    if (peak < aProbability2) {
      scaleToApply = static_cast<double>(aProbability2) / static_cast<double>(peak);
      applyScale = true;
    }
    if (!applyScale) continue;
    print_(" ------------- TRACK " + std::to_string(t) + " - MODEL " + std::to_string(m) + " ----------------------",
           kChannel);
    print_(" ---------- SCALING FACTOR: " + FormatReal(scaleToApply), kChannel);
    for (const auto& note : *phrase->GetExpressionVals()) {
      const double scaled = std::trunc(static_cast<double>(note->GetTimeSpeed()) * scaleToApply);
      std::int64_t v = scaled > 127.0 ? 127 : static_cast<std::int64_t>(std::fmax(scaled, 0.0));
      if (v == 0) v = 1;
      if (v > 127) v = 127;
      note->SetAltNote(v);
    }
  }
  return 0;
}
