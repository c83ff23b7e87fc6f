// Chords: pads that hold the voiced chord of each measure (common tones tied over), and backing parts
// that strike the chords on genre-typical comping rhythms. Voices move to the nearest tones of the next
// chord; the first chord is voiced from the peak (a tonic) down, and no voice ever rises above it.
#include <algorithm>
#include <cmath>

#include "Content.h"

namespace {
// Voices of a chord: aVoices distinct pitches within [aLow, aHigh]. Without aPrevious the chord is voiced
// from aHigh downwards; otherwise every voice moves to the nearest free tone of the new chord. Chord tones
// that are missing replace doubled ones (never the top voice), the root first.
std::vector<int> VoiceChord(const std::vector<int>& aChord, const std::vector<int>& aPrevious, int aVoices, int aLow,
                            int aHigh, PhraseRandom& aRandom) {
  auto used = [](const std::vector<int>& aList, int aPitch) {
    return std::find(aList.begin(), aList.end(), aPitch) != aList.end();
  };
  auto pcOf = [](int aPitch) { return ((aPitch % 12) + 12) % 12; };
  std::vector<int> voices;
  if (aPrevious.empty()) {
    int p = NearestPitch(aHigh, aChord, aLow, aHigh);
    const bool open = aRandom.Chance(0.35);
    while (static_cast<int>(voices.size()) < aVoices && p >= aLow) {
      voices.push_back(p);
      p = PitchAtOrBelow(p - 1, aChord);
      if (open && voices.size() == 1) p = PitchAtOrBelow(p - 1, aChord);
    }
  } else {
    for (int v : aPrevious) {
      for (int d = 0; d <= 12; ++d) {
        if (v - d >= aLow && v - d <= aHigh && HasPitchClass(aChord, v - d) && !used(voices, v - d)) {
          voices.push_back(v - d);
          break;
        }
        if (v + d >= aLow && v + d <= aHigh && HasPitchClass(aChord, v + d) && !used(voices, v + d)) {
          voices.push_back(v + d);
          break;
        }
      }
    }
  }
  std::sort(voices.begin(), voices.end());
  if (voices.size() < 2) return voices;
  for (int pc : aChord) {
    bool present = false;
    for (int v : voices) present = present || pcOf(v) == pc;
    if (present) continue;
    for (std::size_t i = 0; i + 1 < voices.size(); ++i) {
      int twins = 0;
      for (int w : voices) twins += pcOf(w) == pcOf(voices[i]);
      if (twins < 2) continue;
      const int q = NearestPitch(voices[i], {pc}, aLow, voices.back() - 1);
      if (HasPitchClass({pc}, q) && !used(voices, q)) voices[i] = q;
      break;
    }
  }
  std::sort(voices.begin(), voices.end());
  return voices;
}

struct Strike {
  int mStep;
  int mLength;  // sixteenths
};

// Strikes per measure of each groove's basic comping rhythm (the first ones of its list).
int CoreOf(Groove aGroove) {
  switch (aGroove) {
    case Groove::DrumAndBass:
    case Groove::HipHop:
    case Groove::Trap:
    case Groove::Gospel:
    case Groove::Downtempo:
    case Groove::Orchestral:
    case Groove::Country:
    case Groove::Ragtime:
    case Groove::Swing:
    case Groove::Soul:
      return 2;
    case Groove::Ambient:
      return 1;
    case Groove::Breakbeat:
    case Groove::World:
    case Groove::Shuffle:
    case Groove::Metal:
      return 4;
    case Groove::Latin:
    case Groove::Dembow:
    case Groove::Funk:
      return 6;
    case Groove::Rock:
    case Groove::Punk:
    case Groove::Game:
    case Groove::Industrial:
      return 8;
    default:
      return 4;
  }
}

// Comping rhythms, most important strikes first.
const std::vector<Strike>& CompOf(Groove aGroove) {
  static const std::vector<std::vector<Strike>> kComp = [] {
    std::vector<std::vector<Strike>> c(static_cast<std::size_t>(Groove::Ragtime) + 1);
    auto set = [&](Groove g, std::vector<Strike> v) { c[static_cast<std::size_t>(g)] = std::move(v); };
    const std::vector<Strike> eighths = {{0, 2}, {8, 2}, {4, 2}, {12, 2}, {2, 2}, {6, 2}, {10, 2}, {14, 2}};
    set(Groove::FourOnFloor, {{2, 1}, {6, 1}, {10, 1}, {14, 1}, {0, 2}, {8, 2}, {4, 1}, {12, 1}});
    set(Groove::Disco, {{2, 1}, {6, 1}, {10, 1}, {14, 1}, {0, 2}, {8, 2}, {11, 1}, {3, 1}});
    set(Groove::Breakbeat, {{0, 3}, {10, 3}, {6, 2}, {14, 1}, {3, 1}, {8, 2}});
    set(Groove::DrumAndBass, {{0, 8}, {10, 6}, {6, 2}, {14, 2}});
    set(Groove::HipHop, {{0, 6}, {10, 4}, {7, 2}, {14, 2}});
    set(Groove::Trap, {{0, 8}, {8, 8}, {6, 2}, {14, 2}});
    set(Groove::Rock, eighths);
    set(Groove::Punk, eighths);
    set(Groove::Metal, {{0, 2}, {8, 2}, {4, 2}, {12, 2}, {6, 1}, {14, 1}, {2, 1}, {10, 1}});
    set(Groove::Funk, {{0, 1}, {3, 1}, {6, 1}, {10, 1}, {12, 1}, {14, 1}, {8, 1}, {15, 1}});
    set(Groove::Soul, {{0, 4}, {8, 4}, {6, 2}, {14, 2}, {4, 2}, {12, 2}});
    set(Groove::Latin, {{0, 2}, {3, 2}, {6, 2}, {8, 2}, {11, 2}, {14, 2}, {4, 1}, {12, 1}});
    set(Groove::Carnival, {{0, 2}, {4, 2}, {8, 2}, {12, 2}, {2, 1}, {6, 1}, {10, 1}, {14, 1}});
    set(Groove::Reggae, {{2, 1}, {6, 1}, {10, 1}, {14, 1}, {4, 1}, {12, 1}, {7, 1}, {15, 1}});
    set(Groove::Dembow, {{0, 2}, {3, 2}, {6, 2}, {8, 2}, {11, 2}, {14, 2}, {4, 1}, {12, 1}});
    set(Groove::Swing, {{0, 2}, {6, 1}, {10, 2}, {14, 1}, {4, 2}, {12, 2}});
    set(Groove::Shuffle, {{0, 2}, {4, 2}, {8, 2}, {12, 2}, {6, 1}, {14, 1}});
    set(Groove::Gospel, {{0, 8}, {8, 8}, {4, 2}, {12, 2}, {6, 1}, {14, 1}});
    set(Groove::Ambient, {{0, 16}, {8, 8}, {4, 4}, {12, 4}});
    set(Groove::Downtempo, {{0, 8}, {8, 8}, {6, 2}, {14, 2}});
    set(Groove::World, {{0, 4}, {8, 4}, {6, 2}, {12, 2}, {3, 1}, {14, 2}});
    set(Groove::Orchestral, {{0, 8}, {8, 8}, {4, 4}, {12, 4}, {2, 2}, {10, 2}});
    set(Groove::Game, eighths);
    set(Groove::Industrial, {{0, 1}, {4, 1}, {8, 1}, {12, 1}, {2, 1}, {6, 1}, {10, 1}, {14, 1}});
    set(Groove::Country, {{4, 2}, {12, 2}, {0, 2}, {8, 2}, {6, 1}, {14, 1}});
    set(Groove::Ragtime, {{4, 2}, {12, 2}, {0, 2}, {8, 2}, {6, 1}, {14, 1}});
    return c;
  }();
  return kComp[static_cast<std::size_t>(aGroove)];
}

// Plays the chord of every measure at the given strike positions. With aTie, a voice that keeps its
// pitch from one strike to the next is held instead of struck again. Note lengths end where the voice
// is struck again, then are fitted to the plan's average length: a note may last aOverlap ticks
// longer, but never past the next strike of its pitch.
PhraseNotes StrikeChords(const PhrasePlan& aPlan, int aVoices, const std::vector<Strike>& aStrikes, bool aTie,
                         int aOverlap, double aMinShare, int aVelocity, PhraseRandom& aRandom) {
  const int length = aPlan.Length();
  const int high = aPlan.mHigh;
  const int low = std::max(aPlan.mLow, high - VX_PEAK_SPAN);
  std::vector<int> previous;
  PhraseNotes notes;
  std::vector<int> sounding;  // index in notes of each voice's current note, -1 = none
  std::vector<int> soundingPitch;
  for (int m = 0; m < aPlan.mMeasures; ++m) {
    const std::vector<int> voicing = VoiceChord(
        ChordClasses(aPlan, m), previous, m == 0 ? aVoices : static_cast<int>(previous.size()), low, high, aRandom);
    previous = voicing;
    for (const Strike& s : aStrikes) {
      const uint32_t tick =
          SwingTick(static_cast<uint32_t>(m * VX_PHRASE_MEASURE + s.mStep * VX_PHRASE_STEP), aPlan.mGroove);
      const uint32_t natural = static_cast<uint32_t>(s.mLength * VX_PHRASE_STEP);
      std::vector<int> nowSounding(voicing.size(), -1);
      for (std::size_t v = 0; v < voicing.size(); ++v) {
        int held = -1;
        if (aTie)
          for (std::size_t k = 0; k < sounding.size(); ++k)
            if (sounding[k] >= 0 && soundingPitch[k] == voicing[v] &&
                notes[static_cast<std::size_t>(sounding[k])].tick +
                        notes[static_cast<std::size_t>(sounding[k])].length >=
                    tick)
              held = sounding[k];
        if (held >= 0) {
          VxPackNote& n = notes[static_cast<std::size_t>(held)];
          n.length = tick + natural - n.tick;
          nowSounding[v] = held;
          continue;
        }
        notes.push_back({tick, natural, static_cast<uint8_t>(voicing[v]),
                         MetricVelocity(tick, aVelocity + 8, aVelocity, aVelocity - 8, aRandom)});
        nowSounding[v] = static_cast<int>(notes.size()) - 1;
      }
      sounding = nowSounding;
      soundingPitch = voicing;
    }
  }
  SortNotes(notes);
  std::vector<uint32_t> minimum(notes.size()), maximum(notes.size());
  for (std::size_t i = 0; i < notes.size(); ++i) {
    const uint32_t natural = notes[i].length;
    maximum[i] =
        std::min<uint32_t>(static_cast<uint32_t>(length) - notes[i].tick, natural + static_cast<uint32_t>(aOverlap));
    minimum[i] = std::min<uint32_t>(maximum[i], std::max<uint32_t>(60, static_cast<uint32_t>(natural * aMinShare)));
  }
  // A voice held over into the next strike ends where its pitch is struck again.
  LimitToRestrike(notes, minimum, maximum);
  FitAverageLength(notes, aPlan.mAverage, minimum, maximum);
  EnsurePeak(notes, aPlan, aRandom);
  return notes;
}

int VoicesFor(int aWanted) { return std::clamp(aWanted, 2, 4); }
}  // namespace

int CompCoreStrikes(Groove aGroove) { return CoreOf(aGroove); }

PhraseNotes MakePad(const PhrasePlan& aPlan, PhraseRandom& aRandom) {
  // The voice count, strikes per measure and tying that come nearest to the plan's count and length.
  struct Option {
    int mVoices, mStrikes;
    bool mTie;
    double mScore;
  };
  std::vector<Option> options;
  for (int voices : {3, 4})
    for (int strikes : {1, 2})
      for (bool tie : {false, true}) {
        const double count = aPlan.mMeasures * voices * strikes * (tie ? 0.72 : 1.0);
        const double natural = aPlan.mMeasures * voices * double(VX_PHRASE_MEASURE) / count / 100.0;
        double score = std::fabs(std::log(count / std::max(1, aPlan.mNotes)));
        if (aPlan.mAverage > natural + 2.5 || aPlan.mAverage < natural * 0.3) score += 5;
        options.push_back({voices, strikes, tie, score + aRandom.Real(0, 0.1)});
      }
  const Option& o = *std::min_element(options.begin(), options.end(),
                                      [](const Option& a, const Option& b) { return a.mScore < b.mScore; });
  std::vector<Strike> strikes = {{0, 16}};
  if (o.mStrikes == 2) strikes = {{0, 8}, {8, 8}};
  return StrikeChords(aPlan, VoicesFor(o.mVoices), strikes, o.mTie, 250, 0.3, 70, aRandom);
}

PhraseNotes MakeBacking(const PhrasePlan& aPlan, PhraseRandom& aRandom) {
  if (aPlan.mAverage > 40.0) return MakePad(aPlan, aRandom);  // long chords: held like a pad
  const std::vector<Strike>& comp = CompOf(aPlan.mGroove);
  // Voices and strikes per measure nearest to the wanted count.
  int bestVoices = 3, bestStrikes = 1;
  double best = 1e9;
  for (int voices : {2, 3, 4})
    for (int strikes = 1; strikes <= static_cast<int>(comp.size()); ++strikes) {
      // Three voices and the groove's basic rhythm are preferred; more strikes only for dense plans.
      const double miss = std::fabs(std::log(double(aPlan.mMeasures * voices * strikes) / std::max(1, aPlan.mNotes))) +
                          (voices == 3   ? 0
                           : voices == 4 ? 0.08
                                         : 0.15) +
                          0.08 * std::max(0, strikes - CoreOf(aPlan.mGroove)) + aRandom.Real(0, 0.05);
      if (miss < best) {
        best = miss;
        bestVoices = voices;
        bestStrikes = strikes;
      }
    }
  std::vector<Strike> strikes(comp.begin(), comp.begin() + bestStrikes);
  std::sort(strikes.begin(), strikes.end(), [](const Strike& a, const Strike& b) { return a.mStep < b.mStep; });
  // Each strike may last until the next one; the plan's average length decides how much of that sounds.
  for (std::size_t i = 0; i < strikes.size(); ++i) {
    const int next = i + 1 < strikes.size() ? strikes[i + 1].mStep : 16 + strikes.front().mStep;
    strikes[i].mLength = std::max(1, next - strikes[i].mStep);
  }
  return StrikeChords(aPlan, VoicesFor(bestVoices), strikes, false, 0, 0.02, 84, aRandom);
}
