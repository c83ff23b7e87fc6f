// Melodies and arpeggios. Melodies move by scale steps with chord tones on the strong beats (beats 1 and
// 3), repeat their rhythm cells in a simple phrase form (a a b a) and peak on the tonic; arpeggios run
// through the chord tones of each measure on a regular grid.
#include <algorithm>
#include <cmath>

#include "Content.h"

namespace {
// The pitch aSteps scale tones above (or below, when negative) aPitch.
int MoveByScale(int aPitch, int aSteps, const std::vector<int>& aScale) {
  int p = aPitch;
  const int dir = aSteps >= 0 ? 1 : -1;
  for (int s = 0; s != aSteps; s += dir) {
    int q = p + dir;
    while (!HasPitchClass(aScale, q) && std::abs(q - p) < 12) q += dir;
    p = q;
  }
  return p;
}

// Positions of one rhythm cell: aCount onsets on a grid of aGrid ticks over aLength ticks, the first
// on the cell's downbeat, the others drawn with a preference for the beats.
std::vector<int> RhythmCell(int aCount, int aGrid, int aLength, PhraseRandom& aRandom) {
  const int slots = aLength / aGrid;
  aCount = std::clamp(aCount, 1, slots);
  std::vector<int> chosen = {0};
  std::vector<int> free;
  for (int s = 1; s < slots; ++s) free.push_back(s);
  while (static_cast<int>(chosen.size()) < aCount && !free.empty()) {
    double total = 0;
    std::vector<double> weight;
    for (int s : free) {
      const int tick = s * aGrid;
      double w = 1.0;
      if (tick % (2 * VX_PHRASE_BEAT) == 0)
        w = 4.0;
      else if (tick % VX_PHRASE_BEAT == 0)
        w = 3.0;
      else if (tick % (VX_PHRASE_BEAT / 2) == 0)
        w = 2.0;
      weight.push_back(w);
      total += w;
    }
    double r = aRandom.Real(0, total);
    std::size_t pick = 0;
    for (; pick + 1 < weight.size() && r >= weight[pick]; ++pick) r -= weight[pick];
    chosen.push_back(free[pick] * aGrid);
    free.erase(free.begin() + static_cast<std::ptrdiff_t>(pick));
  }
  std::sort(chosen.begin(), chosen.end());
  return chosen;
}

void FitMonophonic(PhraseNotes& aNotes, int aLength, double aAverage, double aMinShare) {
  std::vector<uint32_t> minimum(aNotes.size()), maximum(aNotes.size());
  for (std::size_t i = 0; i < aNotes.size(); ++i) {
    const uint32_t next = i + 1 < aNotes.size() ? aNotes[i + 1].tick : static_cast<uint32_t>(aLength);
    const uint32_t gap = std::max<uint32_t>(60, next - aNotes[i].tick);
    maximum[i] = gap;
    minimum[i] = std::min<uint32_t>(gap, std::max<uint32_t>(60, static_cast<uint32_t>(gap * aMinShare)));
  }
  LimitToRestrike(aNotes, minimum, maximum);
  FitAverageLength(aNotes, aAverage, minimum, maximum);
}
}  // namespace

PhraseNotes MakeMelody(const PhrasePlan& aPlan, PhraseRandom& aRandom) {
  const double voices = std::clamp(aPlan.mVoices, 1.0, 2.0);
  const double perMeasure = aPlan.mNotes / voices / aPlan.mMeasures;
  if (perMeasure >= 10.0) return MakeArpeggio(aPlan, aRandom);  // dense lines are runs through the chords
  const int length = aPlan.Length();
  const int high = aPlan.mHigh;
  const int low = std::max(aPlan.mLow, high - VX_PEAK_SPAN);
  const std::vector<int> scale = ScaleClasses(aPlan);

  // Rhythm: cells of one measure (two for sparse lines), three of them, in the form a b a c.
  const int cellMeasures = perMeasure < 1.0 ? 2 : 1;
  const int cellLength = cellMeasures * VX_PHRASE_MEASURE;
  const double perCell = perMeasure * cellMeasures;
  int grid = 2 * VX_PHRASE_BEAT;
  for (int g : {2 * VX_PHRASE_BEAT, VX_PHRASE_BEAT, VX_PHRASE_BEAT / 2, VX_PHRASE_STEP}) {
    grid = g;
    const int wholeGrids = cellLength / g;
    if (wholeGrids >= perCell * 1.3) break;
  }
  std::vector<std::vector<int>> cells;
  for (int c = 0; c < 3; ++c) {
    const int k = static_cast<int>(std::lround(perCell * aRandom.Real(0.85, 1.15)));
    cells.push_back(RhythmCell(std::max(1, k), grid, cellLength, aRandom));
  }
  const int cellCount = (aPlan.mMeasures + cellMeasures - 1) / cellMeasures;
  static const int kForm[4] = {0, 1, 0, 2};

  // Pitch: a walk over the scale; a repeated cell repeats its steps (a sequence over the new chord).
  std::vector<std::vector<int>> cellSteps(3);
  PhraseNotes notes;
  int pitch = NearestPitch((low + high) / 2 + aRandom.Between(-3, 3), ChordClasses(aPlan, 0), low, high);
  for (int c = 0; c < cellCount; ++c) {
    const int letter = cellCount == 1 ? 0 : kForm[c % 4];
    const bool last = c + 1 == cellCount;
    std::vector<int> onsets = cells[static_cast<std::size_t>(letter)];
    if (last && onsets.size() > 2)
      onsets.resize((onsets.size() + 1) / 2);  // the cadence: fewer notes, the last one held
    const bool repeat = !cellSteps[static_cast<std::size_t>(letter)].empty();
    std::vector<int> steps;
    for (std::size_t i = 0; i < onsets.size(); ++i) {
      const uint32_t tick = SwingTick(static_cast<uint32_t>(c * cellLength + onsets[i]), aPlan.mGroove);
      if (tick >= static_cast<uint32_t>(length)) break;
      const int measure = static_cast<int>(tick / VX_PHRASE_MEASURE);
      int step;
      if (repeat && i < cellSteps[static_cast<std::size_t>(letter)].size())
        step = cellSteps[static_cast<std::size_t>(letter)][i];
      else {
        static const int kSteps[] = {-2, -1, -1, 0, 1, 1, 2, -3, 3, -1, 1, 4, -4};
        step = kSteps[aRandom.Below(static_cast<int>(std::size(kSteps)))];
        if (pitch > high - 4 && step > 0) step = -step;
        if (pitch < low + 4 && step < 0) step = -step;
      }
      steps.push_back(step);
      int next = (i == 0 && c == 0) ? pitch : MoveByScale(pitch, step, scale);
      next = NearestPitch(next, scale, low, high);
      const bool finalNote = last && i + 1 == onsets.size();
      if (IsStrongTick(tick) || finalNote) {
        std::vector<int> chord = ChordClasses(aPlan, measure);
        std::vector<int> usable;
        for (int pc : chord)
          if (HasPitchClass(scale, pc)) usable.push_back(pc);
        if (usable.empty()) usable = chord;
        if (finalNote) usable = {RootClass(aPlan, measure)};
        next = NearestPitch(next, usable, low, high);
      }
      pitch = next;
      notes.push_back({tick, 0, static_cast<uint8_t>(pitch), MetricVelocity(tick, 104, 92, 80, aRandom)});
    }
    if (!repeat) cellSteps[static_cast<std::size_t>(letter)] = steps;
  }
  for (std::size_t i = 0; i < notes.size(); ++i) {
    const uint32_t next = i + 1 < notes.size() ? notes[i + 1].tick : static_cast<uint32_t>(length);
    notes[i].length = next - notes[i].tick;
  }
  FitMonophonic(notes, length, aPlan.mAverage, 0.3);
  EnsurePeak(notes, aPlan, aRandom);

  // A second voice a third (two scale tones) below, on a share of the notes.
  if (voices > 1.0) {
    PhraseNotes second;
    for (const VxPackNote& n : notes) {
      if (!aRandom.Chance(voices - 1.0)) continue;
      const int measure = static_cast<int>(n.tick / VX_PHRASE_MEASURE);
      int p = IsStrongTick(n.tick) ? PitchAtOrBelow(n.pitch - 1, ChordClasses(aPlan, measure))
                                   : MoveByScale(n.pitch, -2, scale);
      if (p >= low && p < n.pitch)
        second.push_back(
            {n.tick, n.length, static_cast<uint8_t>(p), static_cast<uint8_t>(std::max(1, n.velocity - 14))});
    }
    notes.insert(notes.end(), second.begin(), second.end());
    SortNotes(notes);
  }
  return notes;
}

PhraseNotes MakeArpeggio(const PhrasePlan& aPlan, PhraseRandom& aRandom) {
  const int length = aPlan.Length();
  const int high = aPlan.mHigh;
  const int low = std::max(aPlan.mLow, high - VX_PEAK_SPAN);
  const double perMeasure = std::max(1.0, static_cast<double>(aPlan.mNotes) / aPlan.mMeasures);
  // The grid nearest to the wanted number of notes per measure; a few rests make up the difference.
  int grid = VX_PHRASE_BEAT;
  double best = 1e9;
  for (int g : {VX_PHRASE_BEAT / 8, VX_PHRASE_STEP, VX_PHRASE_BEAT / 2, VX_PHRASE_BEAT}) {
    const double slots = double(VX_PHRASE_MEASURE) / g;
    if (slots < perMeasure) continue;
    const double miss = slots / perMeasure;
    if (miss < best) {
      best = miss;
      grid = g;
    }
  }
  const double keep = std::min(1.0, perMeasure * grid / VX_PHRASE_MEASURE);
  // Figure: 0 up, 1 down, 2 up and down, 3 broken (low, high, middle, high).
  const int figure = aRandom.Below(4);
  const int span = aRandom.Chance(0.5) ? 12 : 19;
  PhraseNotes notes;
  int index = 0;
  for (int m = 0; m < aPlan.mMeasures; ++m) {
    std::vector<int> pool;
    const std::vector<int> chord = ChordClasses(aPlan, m);
    for (int p = std::max(low, high - span); p <= high; ++p)
      if (HasPitchClass(chord, p)) pool.push_back(p);
    if (pool.empty()) pool.push_back(NearestPitch(high, chord, low, high));
    const int n = static_cast<int>(pool.size());
    for (int t = 0; t < VX_PHRASE_MEASURE; t += grid, ++index) {
      const uint32_t tick = static_cast<uint32_t>(m * VX_PHRASE_MEASURE + t);
      if (t != 0 && !aRandom.Chance(keep)) continue;
      int k = 0;
      switch (figure) {
        case 0:
          k = index % n;
          break;
        case 1:
          k = n - 1 - index % n;
          break;
        case 2: {
          const int period = std::max(1, 2 * n - 2);
          const int q = index % period;
          k = q < n ? q : period - q;
          break;
        }
        default: {
          static const int kBroken[4] = {0, 2, 1, 2};
          k = std::min(n - 1, kBroken[index % 4] * (n - 1) / 2);
          break;
        }
      }
      const int pitch = pool[static_cast<std::size_t>(std::clamp(k, 0, n - 1))];
      notes.push_back(
          {tick, static_cast<uint32_t>(grid), static_cast<uint8_t>(pitch), MetricVelocity(tick, 100, 88, 76, aRandom)});
    }
  }
  SortNotes(notes);
  FitMonophonic(notes, length, aPlan.mAverage, 0.25);
  EnsurePeak(notes, aPlan, aRandom);
  return notes;
}
