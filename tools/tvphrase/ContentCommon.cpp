// Helpers shared by the role generators, and the genre-to-groove table.
#include <algorithm>
#include <cmath>

#include "Content.h"

// Gives the generators common rules for harmony, timing, note length and velocity, and routes a
// plan to the generator of its role. The length helpers depend on an order: SortNotes puts the
// notes in tick order, LimitToRestrike narrows the limits by the gaps TicksToRestrike finds, and
// FitAverageLength then sets lengths within those limits. FindPitchRestrike can check a result
// without needing sorted notes. Nothing is kept between calls here, but the order of draws from
// the shared random generator shapes the phrase.
const char* RoleName(PhraseRole aRole) {
  switch (aRole) {
    case PhraseRole::Drums:
      return "drums";
    case PhraseRole::SinglePitchDrums:
      return "single drum";
    case PhraseRole::Bass:
      return "bass";
    case PhraseRole::Melody:
      return "melody";
    case PhraseRole::Arpeggio:
      return "arpeggio";
    case PhraseRole::Pad:
      return "pad";
    case PhraseRole::Backing:
      return "backing";
    case PhraseRole::Effect:
      return "effect";
  }
  return "?";
}

// Genre numbers not listed share the default, including 0, the genre a fresh PhrasePlan holds.
Groove GrooveOfGenre(int aGenre) {
  switch (aGenre) {
    case 1:
    case 50:
    case 58:
    case 62:
    case 63:
      return Groove::Rock;
    case 2:
      return Groove::Ambient;
    case 3:
    case 4:
    case 10:
    case 37:
    case 40:
    case 68:
      return Groove::World;
    case 5:
      return Groove::Shuffle;
    case 6:
    case 30:
      return Groove::Breakbeat;
    case 7:
    case 12:
    case 60:
      return Groove::Carnival;
    case 8:
    case 14:
    case 26:
      return Groove::Country;
    case 9:
    case 20:
      return Groove::Downtempo;
    case 11:
    case 32:
    case 69:
      return Groove::Gospel;
    case 13:
    case 49:
    case 70:
      return Groove::Orchestral;
    case 16:
    case 56:
      return Groove::Dembow;
    case 18:
    case 48:
      return Groove::Disco;
    case 19:
    case 41:
      return Groove::DrumAndBass;
    case 21:
    case 28:
    case 67:
      return Groove::Trap;
    case 25:
    case 38:
    case 47:
      return Groove::Industrial;
    case 27:
      return Groove::Funk;
    case 29:
      return Groove::Game;
    case 31:
    case 35:
    case 43:
      return Groove::HipHop;
    case 33:
    case 54:
      return Groove::Punk;
    case 34:
    case 45:
      return Groove::Metal;
    case 39:
      return Groove::Swing;
    case 42:
    case 44:
    case 59:
      return Groove::Latin;
    case 55:
      return Groove::Reggae;
    case 57:
    case 61:
      return Groove::Soul;
    case 78:
      return Groove::Ragtime;
    default:
      return Groove::FourOnFloor;  // the house, trance, techno, EDM and dance genres
  }
}

bool GrooveSwings(Groove aGroove) {
  return aGroove == Groove::Swing || aGroove == Groove::Shuffle || aGroove == Groove::Reggae ||
         aGroove == Groove::Ragtime || aGroove == Groove::Downtempo;
}

// Only the exact 8th offbeat moves: 500 becomes 500 + 166 = 666, while the sixteenths at 250 and
// 750 stay. A tick that is already swung passes through unchanged.
uint32_t SwingTick(uint32_t aTick, Groove aGroove) {
  if (GrooveSwings(aGroove) && aTick % VX_PHRASE_BEAT == VX_PHRASE_BEAT / 2) return aTick + VX_PHRASE_BEAT / 6;
  return aTick;
}

std::vector<int> ChordClasses(const PhrasePlan& aPlan, int aMeasure) {
  // A neutral plan has a null mFamily, so this test must come before the family is read.
  if (aPlan.Neutral()) return {VX_PHRASE_TONIC_PC, VX_PHRASE_FIFTH_PC};
  return aPlan.mFamily->ChordTones(aMeasure);
}

std::vector<int> ScaleClasses(const PhrasePlan& aPlan) {
  if (aPlan.Neutral()) return {VX_PHRASE_TONIC_PC, VX_PHRASE_FIFTH_PC};
  return aPlan.mFamily->mMelodyScale;
}

int RootClass(const PhrasePlan& aPlan, int aMeasure) {
  return aPlan.Neutral() ? VX_PHRASE_TONIC_PC : aPlan.mFamily->ChordRoot(aMeasure);
}

bool IsStrongTick(uint32_t aTick) { return aTick % (2 * VX_PHRASE_BEAT) == 0; }

// Searches outwards one semitone at a time, below before above: with classes that allow 60 and 62,
// a pitch of 61 gives 60.
int NearestPitch(int aPitch, const std::vector<int>& aClasses, int aLow, int aHigh) {
  for (int d = 0; d <= 127; ++d) {
    if (aPitch - d >= aLow && aPitch - d <= aHigh && HasPitchClass(aClasses, aPitch - d)) return aPitch - d;
    if (aPitch + d >= aLow && aPitch + d <= aHigh && HasPitchClass(aClasses, aPitch + d)) return aPitch + d;
  }
  // No pitch in the register has a wanted class: the result stays in range but may lie outside the
  // chord or scale.
  return std::clamp(aPitch, aLow, aHigh);
}

// Scales all lengths by one common factor, so their proportions survive except where a limit or
// rounding intervenes. Needs aMin[i] <= aMax[i] for every note, as std::clamp requires.
void FitAverageLength(PhraseNotes& aNotes, double aTenths, const std::vector<uint32_t>& aMin,
                      const std::vector<uint32_t>& aMax) {
  if (aNotes.empty()) return;
  std::vector<double> base;
  for (const VxPackNote& n : aNotes) base.push_back(std::max<double>(1.0, n.length));
  // A tenth of a beat is 100 ticks: aTenths 5 asks for a mean of 500.
  const double target = aTenths * 100.0;
  auto meanFor = [&](double aFactor) {
    double sum = 0;
    for (std::size_t i = 0; i < base.size(); ++i)
      sum += std::clamp(std::round(base[i] * aFactor), double(aMin[i]), double(aMax[i]));
    return sum / static_cast<double>(base.size());
  };
  // The mean never falls as the factor grows, so bisection works. The geometric midpoint, at first
  // sqrt(0.001 * 1000) = 1, gives shrinking and stretching equal room.
  double lo = 0.001, hi = 1000.0;
  for (int i = 0; i < 60; ++i) {
    const double mid = std::sqrt(lo * hi);
    (meanFor(mid) < target ? lo : hi) = mid;
  }
  // Rounding makes the mean move in jumps, and the limits may put the target out of reach, so the
  // nearer end wins.
  const double f = std::fabs(meanFor(lo) - target) <= std::fabs(meanFor(hi) - target) ? lo : hi;
  for (std::size_t i = 0; i < aNotes.size(); ++i)
    aNotes[i].length = static_cast<uint32_t>(std::clamp(std::round(base[i] * f), double(aMin[i]), double(aMax[i])));
}

// Changes one pitch at most, and none when no note fits. A note already at the peak ends the
// search, so the raised note can't coincide with another of its pitch.
void EnsurePeak(PhraseNotes& aNotes, const PhrasePlan& aPlan, PhraseRandom& aRandom) {
  if (aNotes.empty()) return;
  const int peak = aPlan.mHigh;
  int best = -1;
  int bestScore = -1000000;
  for (std::size_t i = 0; i < aNotes.size(); ++i) {
    const VxPackNote& n = aNotes[i];
    if (n.pitch == peak) return;  // already there (nothing lies above the peak)
    const int measure = static_cast<int>(n.tick / VX_PHRASE_MEASURE);
    const bool fits = !IsStrongTick(n.tick) || HasPitchClass(ChordClasses(aPlan, measure), peak);
    if (!fits) continue;
    // Prefer a high note in the second half of the phrase: the climax of the line.
    int score = n.pitch * 4 + (n.tick * 2 >= static_cast<uint32_t>(aPlan.Length()) ? 10 : 0) + aRandom.Below(3);
    // A semitone counts 4 points and the later half 10, so a late 67 (278) leads an early 69 (276)
    // before the random points.
    if (score > bestScore) {
      bestScore = score;
      best = static_cast<int>(i);
    }
  }
  if (best >= 0) aNotes[static_cast<std::size_t>(best)].pitch = static_cast<uint8_t>(peak);
}

// With levels 110, 96 and 80, tick 2000 gets 110, tick 1000 gets 96, tick 500 the middle value 88
// and tick 250 gets 80, before the spread.
uint8_t MetricVelocity(uint32_t aTick, int aAccent, int aNormal, int aWeak, PhraseRandom& aRandom) {
  int v = aWeak;
  if (aTick % VX_PHRASE_BEAT == 0)
    v = IsStrongTick(aTick) ? aAccent : aNormal;
  else if (aTick % (VX_PHRASE_BEAT / 2) == 0)
    v = (aNormal + aWeak) / 2;
  v += aRandom.Between(-5, 5);
  // The floor is 1 because MIDI reads a note-on with velocity 0 as a note-off.
  return static_cast<uint8_t>(std::clamp(v, 1, 127));
}

void SortNotes(PhraseNotes& aNotes) {
  std::stable_sort(aNotes.begin(), aNotes.end(), [](const VxPackNote& a, const VxPackNote& b) {
    return a.tick != b.tick ? a.tick < b.tick : a.pitch < b.pitch;
  });
  PhraseNotes out;
  for (const VxPackNote& n : aNotes) {
    // Sorting has made duplicates neighbours, so a look at the last kept note suffices. The first
    // one stays and takes the longer length.
    if (!out.empty() && out.back().tick == n.tick && out.back().pitch == n.pitch) {
      out.back().length = std::max(out.back().length, n.length);
      continue;
    }
    out.push_back(n);
  }
  aNotes.swap(out);
}

std::vector<uint32_t> TicksToRestrike(const PhraseNotes& aNotes) {
  std::vector<uint32_t> ticks(aNotes.size(), VX_NO_RESTRIKE);
  std::vector<uint32_t> nextOnset(128, VX_NO_RESTRIKE);
  // Walking backwards, nextOnset holds the following strike of each pitch: onsets 0, 1000 and 1500
  // give 1000, 500 and VX_NO_RESTRIKE. Unsorted notes would make the unsigned difference wrap.
  for (std::size_t i = aNotes.size(); i-- > 0;) {
    const VxPackNote& n = aNotes[i];
    const uint8_t pitch = n.pitch & 0x7F;
    if (nextOnset[pitch] != VX_NO_RESTRIKE) ticks[i] = nextOnset[pitch] - n.tick;
    nextOnset[pitch] = n.tick;
  }
  return ticks;
}

void LimitToRestrike(const PhraseNotes& aNotes, std::vector<uint32_t>& aMin, std::vector<uint32_t>& aMax) {
  const std::vector<uint32_t> room = TicksToRestrike(aNotes);
  for (std::size_t i = 0; i < aNotes.size(); ++i) {
    aMax[i] = std::min(aMax[i], room[i]);
    // The minimum follows the maximum down to keep the range valid for std::clamp: limits 200 to
    // 900 with room 150 become 150 to 150.
    aMin[i] = std::min(aMin[i], aMax[i]);
  }
}

std::optional<PitchRestrike> FindPitchRestrike(const PhraseNotes& aNotes) {
  std::vector<std::size_t> order(aNotes.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return aNotes[a].tick < aNotes[b].tick; });
  // Per pitch, its latest note so far: it has ended before the next note of its pitch, or that is a restrike.
  std::vector<const VxPackNote*> latest(128, nullptr);
  for (std::size_t i : order) {
    const VxPackNote& n = aNotes[i];
    const VxPackNote*& held = latest[n.pitch & 0x7F];
    // A note ending exactly on the next onset passes. The sum is 64-bit so that a late tick plus a
    // long length can't wrap.
    if (held != nullptr && uint64_t{held->tick} + held->length > n.tick) return PitchRestrike{*held, n};
    held = &n;
  }
  return std::nullopt;
}

std::string DescribeRestrike(const PitchRestrike& aRestrike) {
  return "pitch " + std::to_string(aRestrike.mLater.pitch) + " is struck again at tick " +
         std::to_string(aRestrike.mLater.tick) + " while its note from tick " +
         std::to_string(aRestrike.mEarlier.tick) + " sounds until tick " +
         std::to_string(uint64_t{aRestrike.mEarlier.tick} + aRestrike.mEarlier.length);
}

PhraseNotes MakePhrase(const PhrasePlan& aPlan, PhraseRandom& aRandom) {
  switch (aPlan.mRole) {
    case PhraseRole::Drums:
      return MakeDrums(aPlan, aRandom);
    case PhraseRole::SinglePitchDrums:
      return MakeSinglePitchDrums(aPlan, aRandom);
    case PhraseRole::Bass:
      return MakeBass(aPlan, aRandom);
    case PhraseRole::Melody:
      return MakeMelody(aPlan, aRandom);
    case PhraseRole::Arpeggio:
      return MakeArpeggio(aPlan, aRandom);
    case PhraseRole::Pad:
      return MakePad(aPlan, aRandom);
    case PhraseRole::Backing:
      return MakeBacking(aPlan, aRandom);
    case PhraseRole::Effect:
      return MakeEffect(aPlan, aRandom);
  }
  return {};
}
