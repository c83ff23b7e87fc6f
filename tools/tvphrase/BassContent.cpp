// Bass lines: the root of each measure's chord on the downbeat, fifths, octaves and approach tones in
// between, on genre-typical rhythms, always inside the bass slot range (36..60) so the composer never has
// to move them.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "Content.h"

namespace {
// One note of a one-measure bass pattern: sixteenth step, tone, length in sixteenths.
// Tones: R root, F fifth, O octave, T third, A approach to the next root, P passing scale tone, S sixth.
struct BassNote {
  // Counted from the start of the measure, 0 to 15, and ascending within a pattern.
  int mStep;
  // A letter that MakeBass has no case for plays the root.
  char mTone;
  // Only a starting value: MakeBass limits the lengths by the next onset and then fits them to the
  // plan's average.
  int mLength;
};
using BassPattern = std::vector<BassNote>;

// Looks up the groove's patterns by its enum value. The table is built on the first call and then
// kept, so references and pointers into it stay valid; MakeBass relies on that when it holds on to
// a pattern.
const std::vector<BassPattern>& PatternsOf(Groove aGroove) {
  static const std::vector<std::vector<BassPattern>> kPatterns = [] {
    // Sized by Ragtime, which therefore has to stay the highest value of Groove. A groove without
    // a set call below would have an empty list.
    std::vector<std::vector<BassPattern>> p(static_cast<std::size_t>(Groove::Ragtime) + 1);
    auto set = [&](Groove g, std::vector<BassPattern> v) { p[static_cast<std::size_t>(g)] = std::move(v); };
    // Shared by the rock, punk, metal, game and industrial grooves. The closing 'A' leads into the
    // root of the next measure.
    const BassPattern eighths = {{0, 'R', 2}, {2, 'R', 2},  {4, 'R', 2},  {6, 'R', 2},
                                 {8, 'R', 2}, {10, 'R', 2}, {12, 'R', 2}, {14, 'A', 2}};
    set(Groove::FourOnFloor,
        {{{2, 'R', 2}, {6, 'R', 2}, {10, 'R', 2}, {14, 'R', 2}},
         {{2, 'R', 1}, {3, 'R', 1}, {6, 'R', 1}, {7, 'O', 1}, {10, 'R', 1}, {11, 'R', 1}, {14, 'F', 1}, {15, 'R', 1}},
         {{0, 'R', 2}, {2, 'R', 2}, {4, 'R', 2}, {6, 'O', 2}, {8, 'R', 2}, {10, 'R', 2}, {12, 'R', 2}, {14, 'F', 2}}});
    set(Groove::Disco,
        {{{0, 'R', 2}, {2, 'O', 2}, {4, 'R', 2}, {6, 'O', 2}, {8, 'R', 2}, {10, 'O', 2}, {12, 'R', 2}, {14, 'O', 2}},
         {{0, 'R', 3}, {3, 'O', 1}, {4, 'R', 2}, {6, 'O', 2}, {8, 'R', 3}, {11, 'O', 1}, {12, 'F', 2}, {14, 'A', 2}}});
    set(Groove::Breakbeat, {{{0, 'R', 3}, {3, 'R', 1}, {6, 'F', 2}, {10, 'R', 3}, {14, 'O', 2}},
                            {{0, 'R', 4}, {7, 'R', 1}, {10, 'F', 2}, {12, 'O', 2}, {14, 'A', 2}}});
    set(Groove::DrumAndBass, {{{0, 'R', 6}, {10, 'R', 6}}, {{0, 'R', 4}, {6, 'R', 2}, {10, 'F', 4}, {14, 'A', 2}}});
    set(Groove::HipHop,
        {{{0, 'R', 6}, {7, 'R', 2}, {10, 'F', 4}}, {{0, 'R', 3}, {3, 'R', 1}, {10, 'R', 4}, {14, 'A', 2}}});
    set(Groove::Trap, {{{0, 'R', 10}, {10, 'R', 3}, {14, 'O', 2}}, {{0, 'R', 6}, {6, 'R', 4}, {12, 'F', 4}}});
    set(Groove::Rock,
        {eighths,
         {{0, 'R', 2}, {2, 'R', 2}, {4, 'R', 2}, {6, 'R', 2}, {8, 'F', 2}, {10, 'F', 2}, {12, 'R', 2}, {14, 'A', 2}}});
    set(Groove::Punk,
        {eighths,
         {{0, 'R', 2}, {2, 'R', 2}, {4, 'R', 2}, {6, 'R', 2}, {8, 'R', 2}, {10, 'R', 2}, {12, 'F', 2}, {14, 'F', 2}}});
    set(Groove::Metal, {{{0, 'R', 1},
                         {2, 'R', 1},
                         {3, 'R', 1},
                         {4, 'R', 1},
                         {6, 'R', 1},
                         {7, 'R', 1},
                         {8, 'R', 1},
                         {10, 'R', 1},
                         {11, 'R', 1},
                         {12, 'R', 1},
                         {14, 'F', 1},
                         {15, 'R', 1}},
                        eighths});
    set(Groove::Funk, {{{0, 'R', 2}, {3, 'O', 1}, {6, 'R', 1}, {7, 'F', 1}, {10, 'R', 2}, {13, 'O', 1}, {14, 'A', 1}},
                       {{0, 'R', 1}, {2, 'O', 1}, {3, 'R', 1}, {6, 'F', 2}, {8, 'R', 1}, {11, 'O', 1}, {14, 'T', 1}}});
    set(Groove::Soul, {{{0, 'R', 4}, {6, 'F', 2}, {8, 'O', 4}, {14, 'A', 2}},
                       {{0, 'R', 6}, {6, 'F', 2}, {10, 'R', 2}, {14, 'A', 2}}});
    set(Groove::Latin, {{{6, 'F', 4}, {12, 'R', 4}}, {{0, 'R', 4}, {6, 'F', 2}, {12, 'R', 4}}});
    set(Groove::Carnival, {{{0, 'R', 3}, {3, 'R', 1}, {4, 'F', 2}, {8, 'R', 3}, {11, 'R', 1}, {12, 'F', 2}},
                           {{0, 'R', 4}, {6, 'R', 2}, {8, 'F', 4}, {14, 'A', 2}}});
    set(Groove::Reggae, {{{0, 'R', 3}, {6, 'F', 2}, {8, 'O', 2}, {10, 'F', 2}, {14, 'A', 2}},
                         {{2, 'R', 2}, {4, 'R', 4}, {10, 'F', 2}, {12, 'T', 4}}});
    set(Groove::Dembow, {{{0, 'R', 3}, {3, 'R', 3}, {6, 'F', 2}, {8, 'R', 3}, {11, 'R', 3}, {14, 'A', 2}},
                         {{0, 'R', 4}, {4, 'R', 4}, {8, 'R', 4}, {12, 'F', 4}}});
    set(Groove::Swing,
        {{{0, 'R', 4}, {4, 'P', 4}, {8, 'F', 4}, {12, 'A', 4}}, {{0, 'R', 4}, {4, 'T', 4}, {8, 'F', 4}, {12, 'A', 4}}});
    set(Groove::Shuffle,
        {{{0, 'R', 2}, {2, 'T', 2}, {4, 'F', 2}, {6, 'S', 2}, {8, 'O', 2}, {10, 'S', 2}, {12, 'F', 2}, {14, 'T', 2}},
         {{0, 'R', 4}, {4, 'T', 4}, {8, 'F', 4}, {12, 'S', 4}}});
    set(Groove::Gospel,
        {{{0, 'R', 6}, {6, 'F', 2}, {8, 'R', 4}, {12, 'A', 4}}, {{0, 'R', 8}, {8, 'F', 4}, {12, 'A', 4}}});
    set(Groove::Ambient, {{{0, 'R', 16}}, {{0, 'R', 8}, {8, 'F', 8}}});
    set(Groove::Downtempo, {{{0, 'R', 6}, {8, 'F', 4}, {14, 'A', 2}}, {{0, 'R', 8}, {10, 'R', 6}}});
    set(Groove::World,
        {{{0, 'R', 4}, {6, 'F', 2}, {8, 'R', 4}, {12, 'F', 4}}, {{0, 'R', 6}, {6, 'R', 2}, {8, 'F', 8}}});
    set(Groove::Orchestral, {{{0, 'R', 8}, {8, 'F', 8}}, {{0, 'R', 4}, {4, 'F', 4}, {8, 'O', 4}, {12, 'F', 4}}});
    set(Groove::Game, {{{0, 'R', 1},
                        {1, 'R', 1},
                        {2, 'O', 1},
                        {3, 'R', 1},
                        {4, 'F', 1},
                        {5, 'R', 1},
                        {6, 'O', 1},
                        {7, 'R', 1},
                        {8, 'R', 1},
                        {9, 'R', 1},
                        {10, 'O', 1},
                        {11, 'R', 1},
                        {12, 'F', 1},
                        {13, 'R', 1},
                        {14, 'O', 1},
                        {15, 'A', 1}},
                       eighths});
    set(Groove::Industrial, {{{0, 'R', 1},
                              {2, 'R', 1},
                              {3, 'R', 1},
                              {4, 'R', 1},
                              {6, 'R', 1},
                              {8, 'R', 1},
                              {10, 'R', 1},
                              {11, 'R', 1},
                              {12, 'R', 1},
                              {14, 'F', 1}},
                             eighths});
    set(Groove::Country, {{{0, 'R', 4}, {8, 'F', 4}, {12, 'A', 2}, {14, 'P', 2}},
                          {{0, 'R', 4}, {4, 'F', 4}, {8, 'R', 4}, {12, 'F', 4}}});
    set(Groove::Ragtime, {{{0, 'R', 4}, {8, 'F', 4}}, {{0, 'R', 4}, {4, 'T', 4}, {8, 'F', 4}, {12, 'A', 4}}});
    return p;
  }();
  return kPatterns[static_cast<std::size_t>(aGroove)];
}

// Patterns of plain pulses, for plans whose note count no groove pattern comes near.
const std::vector<BassPattern>& PulsePatterns() {
  // The pulses have 1, 2, 4, 8 and 16 notes per measure, so doubling steps cover the range from a
  // held note to running sixteenths.
  static const std::vector<BassPattern> kPulses = [] {
    std::vector<BassPattern> v;
    v.push_back({{0, 'R', 16}});
    v.push_back({{0, 'R', 8}, {8, 'F', 8}});
    v.push_back({{0, 'R', 4}, {4, 'F', 4}, {8, 'O', 4}, {12, 'A', 4}});
    BassPattern e, s;
    // Gives R R R R F R R A on the even steps 0 to 14.
    for (int i = 0; i < 8; ++i) e.push_back({2 * i, i == 7 ? 'A' : (i == 4 ? 'F' : 'R'), 2});
    // Octaves fall on steps 6 and 14, the approach tone on 15, and the root on the rest.
    for (int i = 0; i < 16; ++i) s.push_back({i, i % 8 == 6 ? 'O' : (i == 15 ? 'A' : 'R'), 1});
    v.push_back(e);
    v.push_back(s);
    return v;
  }();
  return kPulses;
}

}  // namespace

// Fewest and most notes per measure among the groove's own patterns; the plain pulses are not
// counted. FourOnFloor has patterns of 4, 8 and 8 notes and gives {4, 8}.
std::pair<int, int> BassPatternSizes(Groove aGroove) {
  int fewest = 1 << 20, most = 0;
  for (const BassPattern& p : PatternsOf(aGroove)) {
    fewest = std::min(fewest, static_cast<int>(p.size()));
    most = std::max(most, static_cast<int>(p.size()));
  }
  return {fewest, most};
}

namespace {
// Finds the nearest scale tone strictly above (+1) or below (-1) aPitch; a direction of 0 would
// never end the loop. From 43 upwards in a scale with the classes 0, 2, 4, 5, 7, 9 and 11, it
// passes 44 and returns 45. If no tone turns up within an octave, as with an empty scale, aPitch
// comes back unchanged.
int ScaleStep(int aPitch, int aDirection, const std::vector<int>& aScale) {
  for (int p = aPitch + aDirection; std::abs(p - aPitch) <= 12; p += aDirection)
    if (HasPitchClass(aScale, p)) return p;
  return aPitch;
}
}  // namespace

// Picks one rhythm pattern for the whole phrase, then plays it in each measure with the tones
// taken from that measure's chord. After that it narrows the range if the plan asks for it, adds
// octave doubles, and fits the lengths last, when the set of onsets is final. The plan needs at
// least one measure.
PhraseNotes MakeBass(const PhrasePlan& aPlan, PhraseRandom& aRandom) {
  // Octave doubling later multiplies the notes by about mVoices, so that share is taken out first.
  // 48 notes over 4 measures with 1.5 voices ask for a pattern of 8 notes.
  const double perMeasure = aPlan.mNotes / (aPlan.mMeasures * std::max(1.0, aPlan.mVoices));
  // The groove's own pattern nearest to the wanted density, or a plain pulse when none comes near.
  const BassPattern* pattern = nullptr;
  double bestMiss = 1e9;
  // The pulses are tried only if the groove's best pattern misses by more than 0.35, and a pulse
  // then still has to beat that miss.
  for (int pass = 0; pass < 2 && (pattern == nullptr || bestMiss > 0.35); ++pass) {
    const auto& list = pass == 0 ? PatternsOf(aPlan.mGroove) : PulsePatterns();
    for (const BassPattern& p : list) {
      // The logarithm weighs a ratio, so too many and too few notes count alike, and the 0.5 keeps
      // it finite for a wanted density of 0. With 8 notes wanted, a pattern of 4 scores |ln(4.5 /
      // 8.5)|, about 0.64, and one of 8 scores 0. The small random part varies the choice between
      // near equals.
      const double miss = std::fabs(std::log((p.size() + 0.5) / (perMeasure + 0.5))) + aRandom.Real(0, 0.05);
      if (miss < bestMiss) {
        bestMiss = miss;
        pattern = &p;
      }
    }
  }
  // A neutral plan gets just the tonic and the fifth, and mFamily is not read for it.
  const std::vector<int> scale = aPlan.Neutral()
                                     ? std::vector<int>{VX_PHRASE_TONIC_PC, VX_PHRASE_FIFTH_PC}
                                     : std::vector<int>(aPlan.mFamily->mMode.begin(), aPlan.mFamily->mMode.end());
  // Drawn once, so all measures share one register and the line does not jump between chords.
  const int rootOctave = aRandom.Chance(0.25) ? VX_BASS_LOW + 5 : VX_BASS_LOW;  // roots in 36..47 or 41..52
  auto rootPitch = [&](int aMeasure) {
    // Adding a pitch class works because the low end, 36, is a multiple of 12. With the higher
    // register, class 2 gives 38 and is raised to 50, while class 7 stays at 43.
    int p = VX_BASS_LOW + RootClass(aPlan, aMeasure);
    while (p < rootOctave) p += 12;
    return p;
  };

  PhraseNotes notes;
  const int length = aPlan.Length();
  for (int m = 0; m < aPlan.mMeasures; ++m) {
    const int root = rootPitch(m);
    // The last measure looks ahead to the first, so its approach tone leads back to the start when
    // the phrase repeats.
    const int nextRoot = rootPitch(m + 1 < aPlan.mMeasures ? m + 1 : 0);
    const std::vector<int> chord = ChordClasses(aPlan, m);
    int previous = root;
    for (std::size_t i = 0; i < pattern->size(); ++i) {
      const BassNote& b = (*pattern)[i];
      int pitch = root;
      switch (b.mTone) {
        case 'F':
          // Takes the perfect fifth if the chord has it, otherwise the next chord tone above. Over
          // root 36, the classes 0, 4, 7 give 43, but 0, 3, 6 give 48.
          pitch = PitchAtOrAbove(root + 7, chord);
          break;
        case 'O':
          pitch = root + 12;
          break;
        case 'T':
          // Starting the search 3 semitones up finds a minor or a major third, whichever the chord
          // holds. A neutral plan must not reveal either, so it plays the fifth.
          pitch = aPlan.Neutral() ? root + 7 : PitchAtOrAbove(root + 3, chord);
          break;
        case 'S':
          // The scale tone after the fifth, so a minor or major sixth according to the mode.
          pitch = aPlan.Neutral() ? root + 12 : ScaleStep(root + 7, +1, scale);
          break;
        case 'A':
          // A neighbour of the next root in the scale, more often from below. Below root 36 this
          // can give 35, which the folding further down turns into 47.
          pitch = ScaleStep(nextRoot, aRandom.Chance(0.6) ? -1 : +1, scale);
          break;
        case 'P':
          // Walks one scale tone from the last note played towards the next root, and upwards if
          // it is already there.
          pitch = ScaleStep(previous, nextRoot >= previous ? +1 : -1, scale);
          break;
        default:
          break;
      }
      // Roots stay on the downbeat; a few other tones move to the octave for a livelier line.
      if (b.mStep != 0 && b.mTone == 'R' && aRandom.Chance(0.12)) pitch = root + 12;
      // The tables already put 'R' on step 0; this holds the rule for a pattern that does not.
      if (b.mStep == 0) pitch = root;
      while (pitch > VX_BASS_HIGH) pitch -= 12;
      while (pitch < VX_BASS_LOW) pitch += 12;
      // Stored after the folding, so a passing tone starts from the pitch that is heard. An octave
      // above root 50 would be 62 and falls back to 50.
      previous = pitch;
      const uint32_t tick =
          SwingTick(static_cast<uint32_t>(m * VX_PHRASE_MEASURE + b.mStep * VX_PHRASE_STEP), aPlan.mGroove);
      notes.push_back({tick, static_cast<uint32_t>(b.mLength * VX_PHRASE_STEP), static_cast<uint8_t>(pitch),
                       MetricVelocity(tick, 108, 98, 86, aRandom)});
    }
  }

  // A narrow span filter: fold every note by octaves into one window that holds each pitch class once.
  if (aPlan.mMaxSpan < 24) {
    // Twelve semitones hold each pitch class exactly once, so even a span of 23 gets a window of
    // 12.
    const int width = std::max(2, std::min(aPlan.mMaxSpan, 12));
    // The window starts at or a little below the first note, and the upper clamp keeps its top at
    // or below 60.
    const int low = std::clamp(static_cast<int>(notes.front().pitch) - aRandom.Between(0, width / 2), VX_BASS_LOW,
                               VX_BASS_HIGH - width + 1);
    // With a first note of 40, a width of 8 and a draw of 3, the window is 37..44. A 50 folds to
    // 38. A 48 falls to 36, rises to 48 again and fits nowhere, so it is replaced by a chord tone
    // of its own measure.
    for (VxPackNote& n : notes) {
      int p = n.pitch;
      while (p > low + width - 1) p -= 12;
      while (p < low) p += 12;
      if (p > low + width - 1)  // a window narrower than an octave: take the nearest chord tone inside
        p = NearestPitch(p, ChordClasses(aPlan, static_cast<int>(n.tick / VX_PHRASE_MEASURE)), low, low + width - 1);
      n.pitch = static_cast<uint8_t>(p);
    }
  }

  // Octave doubling for dense lines (the share of doubled notes gives the wanted count).
  if (aPlan.mVoices > 1.0) {
    // Collected apart because adding to notes inside the loop could invalidate its iterators. With
    // 1.5 voices about half the notes get a double, and from 2 voices on all are candidates.
    PhraseNotes doubled;
    for (const VxPackNote& n : notes)
      if (aRandom.Chance(aPlan.mVoices - 1.0)) {
        // The double goes above where there is room, otherwise below: 45 gets 57, but 50 gets 38.
        // It is 20 softer than its note.
        int p = n.pitch + 12 <= VX_BASS_HIGH ? n.pitch + 12 : n.pitch - 12;
        if (p >= VX_BASS_LOW)
          doubled.push_back(
              {n.tick, n.length, static_cast<uint8_t>(p), static_cast<uint8_t>(std::max(1, n.velocity - 20))});
      }
    notes.insert(notes.end(), doubled.begin(), doubled.end());
  }
  // The doubles were appended at the end, and the search for the next onset below relies on
  // ascending ticks.
  SortNotes(notes);

  // Lengths: each note at most until the next onset (a bass line is one voice), at least a short stab.
  std::vector<uint32_t> minimum(notes.size(), 60), maximum(notes.size());
  for (std::size_t i = 0; i < notes.size(); ++i) {
    // Without a later onset a note may ring until the phrase ends.
    uint32_t next = static_cast<uint32_t>(length);
    // Looks for a strictly later tick, so a note and its octave double do not cut each other off.
    for (std::size_t j = i + 1; j < notes.size(); ++j)
      if (notes[j].tick > notes[i].tick) {
        next = notes[j].tick;
        break;
      }
    // The floor of 60 keeps the maximum from dropping below the minimum, even if two onsets lie
    // only 20 ticks apart.
    maximum[i] = std::max<uint32_t>(60, next - notes[i].tick);
  }
  // Both limit lists run parallel to notes, so notes must not be sorted or extended from here on.
  // The restrike limits have to be in place before the average is fitted within them.
  LimitToRestrike(notes, minimum, maximum);
  FitAverageLength(notes, aPlan.mAverage, minimum, maximum);
  return notes;
}
