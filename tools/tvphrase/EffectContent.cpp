// Effects: long swelling tones, risers and clusters that stay in the scale (chord tones where they start
// on a downbeat), and short stabs for the rhythmic effect models.
#include <algorithm>
#include <cmath>

#include "Content.h"

PhraseNotes MakeEffect(const PhrasePlan& aPlan, PhraseRandom& aRandom) {
  const int length = aPlan.Length();
  const int high = aPlan.mHigh;
  const int low = std::max(aPlan.mLow, high - VX_PEAK_SPAN);
  const std::vector<int> scale = ScaleClasses(aPlan);
  const int count = std::max(1, aPlan.mNotes);
  const double wanted = aPlan.mAverage * 100.0;  // ticks
  const bool swell = aPlan.mAverage >= 25.0;
  const bool riser = swell && aRandom.Chance(0.5);

  // Onsets: swells start early enough to sound their length inside the phrase; stabs use the beat grid.
  std::vector<uint32_t> onsets;
  if (swell) {
    const int latest = std::max(0, static_cast<int>(length - wanted * 0.7));
    const int grid = VX_PHRASE_BEAT / 2;
    const int slots = latest / grid + 1;
    for (int i = 0; i < count; ++i) {
      const int slot = count == 1 ? 0 : static_cast<int>(std::lround(double(i) * (slots - 1) / (count - 1)));
      int jitter = aRandom.Between(-1, 1);
      const int s = std::clamp(slot + jitter, 0, slots - 1);
      onsets.push_back(static_cast<uint32_t>(i == 0 ? 0 : s * grid));
    }
  } else {
    const int grid = aRandom.Chance(0.5) ? VX_PHRASE_BEAT / 2 : VX_PHRASE_BEAT;
    const int slots = length / grid;
    std::vector<int> all;
    for (int s = 1; s < slots; ++s) all.push_back(s);
    aRandom.Shuffle(all);
    onsets.push_back(0);
    for (int i = 0; i + 1 < count && i < static_cast<int>(all.size()); ++i)
      onsets.push_back(static_cast<uint32_t>(all[static_cast<std::size_t>(i)] * grid));
  }
  std::sort(onsets.begin(), onsets.end());

  PhraseNotes notes;
  for (std::size_t i = 0; i < onsets.size(); ++i) {
    const uint32_t tick = onsets[i];
    const int measure = static_cast<int>(tick / VX_PHRASE_MEASURE);
    int target;
    if (riser)  // climbs from the bottom of the register to its top
      target =
          low + static_cast<int>((high - low) * (onsets.size() == 1 ? 1.0 : double(i) / double(onsets.size() - 1)));
    else
      target = aRandom.Between(low, high);
    std::vector<int> classes = tick % VX_PHRASE_MEASURE == 0 ? ChordClasses(aPlan, measure) : scale;
    int pitch = NearestPitch(target + aRandom.Between(-2, 2), classes, low, high);
    const uint32_t room = static_cast<uint32_t>(length) - tick;
    const uint32_t len =
        std::min<uint32_t>(room, static_cast<uint32_t>(std::max(60.0, wanted * aRandom.Real(0.7, 1.3))));
    notes.push_back({tick, len, static_cast<uint8_t>(pitch),
                     static_cast<uint8_t>(swell ? aRandom.Between(58, 84) : aRandom.Between(86, 112))});
  }
  SortNotes(notes);
  std::vector<uint32_t> minimum(notes.size()), maximum(notes.size());
  for (std::size_t i = 0; i < notes.size(); ++i) {
    maximum[i] = std::max<uint32_t>(60, static_cast<uint32_t>(length) - notes[i].tick);
    minimum[i] = std::min<uint32_t>(maximum[i], 60);
  }
  // Swells overlap each other, but a pitch ends where it is struck again.
  LimitToRestrike(notes, minimum, maximum);
  FitAverageLength(notes, aPlan.mAverage, minimum, maximum);
  EnsurePeak(notes, aPlan, aRandom);
  return notes;
}
