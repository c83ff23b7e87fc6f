/*
 * Reads stored phrases into plain note lists and blends two such lists into a new one.
 * VxBlendPhrases first clips and sorts both inputs, then derives chord tones for each measure,
 * moves each rhythm group onto the contour, and finally shortens notes that would overlap a later
 * strike of their pitch. The later steps lean on the clipping: it keeps ticks inside the frame, so
 * a tick divided by the measure length is a valid index into the chord tones. The functions keep
 * no state between calls.
 */
#include "VxPhraseBlend.h"

#include <algorithm>
#include <array>
#include <bitset>
#include <set>

#include "VxConstants.h"
#include "VxPhrasePacks.h"

namespace {

constexpr std::int64_t kMeasure = VX_TICKS_PER_MEASURE;
constexpr std::int64_t kHalfMeasure = VX_TICKS_PER_MEASURE / 2;
constexpr std::int64_t kHighestPitch = 127;

using PitchClasses = std::bitset<12>;

// The remainder of a negative number is negative in C++, so 12 is added and the remainder taken
// again: -1 gives 11, a valid bit index.
std::int64_t PitchClass(std::int64_t aPitch) { return ((aPitch % 12) + 12) % 12; }

// Chord tones of every measure of the frame, from the notes of both phrases.
std::vector<PitchClasses> ChordTones(const std::vector<VxBlendNote>& aA, const std::vector<VxBlendNote>& aB,
                                     std::int64_t aMeasures) {
  // A negative measure count is raised to 0 first, as the cast to an unsigned size would turn it
  // into a huge one.
  std::vector<PitchClasses> tones(static_cast<std::size_t>(std::max<std::int64_t>(aMeasures, 0)));
  for (std::size_t measure = 0; measure < tones.size(); ++measure) {
    const std::int64_t first = static_cast<std::int64_t>(measure) * kMeasure;
    PitchClasses onBeats;
    PitchClasses sounding;
    for (const auto* notes : {&aA, &aB}) {
      for (const VxBlendNote& note : *notes) {
        if (note.mTick == first || note.mTick == first + kHalfMeasure) onBeats.set(PitchClass(note.mPitch));
        // This set is used only when nothing starts on beat one or three, so in effect it holds
        // notes carried over from an earlier measure.
        if (note.mTick <= first && note.mTick + note.mLength > first) sounding.set(PitchClass(note.mPitch));
      }
    }
    if (onBeats.any()) {
      tones[measure] = onBeats;
    } else if (sounding.any()) {
      tones[measure] = sounding;
    } else if (measure > 0) {
      tones[measure] = tones[measure - 1];
    }
  }
  return tones;
}

// The nearest pitch whose class is a chord tone (the lower one of two equally near), held in 0..127.
std::int64_t Snap(std::int64_t aPitch, const PitchClasses& aTones) {
  aPitch = std::clamp<std::int64_t>(aPitch, 0, kHighestPitch);
  if (aTones.none()) return aPitch;
  // Looking below before above settles ties downwards: pitch 62 with chord tones C and E finds 60
  // and 64 at distance 2 and returns 60. Twelve steps reach every pitch class even from 0 or 127,
  // where one direction is closed.
  for (std::int64_t distance = 0; distance <= 12; ++distance) {
    const std::int64_t below = aPitch - distance;
    if (below >= 0 && aTones.test(static_cast<std::size_t>(PitchClass(below)))) return below;
    const std::int64_t above = aPitch + distance;
    if (above <= kHighestPitch && aTones.test(static_cast<std::size_t>(PitchClass(above)))) return above;
  }
  return aPitch;
}

// The contour voices at a tick, lowest first.
std::vector<std::int64_t> ContourVoices(const std::vector<VxBlendNote>& aContour, std::int64_t aTick) {
  std::vector<std::int64_t> voices;
  for (const VxBlendNote& note : aContour) {
    if (note.mTick <= aTick && note.mTick + note.mLength > aTick) voices.push_back(note.mPitch);
  }
  if (voices.empty()) {
    const VxBlendNote* latest = nullptr;
    for (const VxBlendNote& note : aContour) {
      // With >= the later entry wins among equal ticks, which in the sorted contour is the highest
      // pitch.
      if (note.mTick <= aTick && (!latest || note.mTick >= latest->mTick)) latest = &note;
    }
    if (!latest) {
      // Needs a contour with at least one note; VxBlendPhrases returns early when it is empty.
      latest = &aContour.front();
      for (const VxBlendNote& note : aContour) {
        if (note.mTick < latest->mTick) latest = &note;
      }
    }
    voices.push_back(latest->mPitch);
  }
  std::sort(voices.begin(), voices.end());
  return voices;
}

void SortNotes(std::vector<VxBlendNote>& aNotes) {
  std::stable_sort(aNotes.begin(), aNotes.end(), [](const VxBlendNote& aL, const VxBlendNote& aR) {
    return aL.mTick != aR.mTick ? aL.mTick < aR.mTick : aL.mPitch < aR.mPitch;
  });
}

}  // namespace

// Only the start tick is tested, so a note that begins inside the frame keeps its full length even
// when it rings past the end.
std::vector<VxBlendNote> VxClipPhrase(const std::vector<VxBlendNote>& aNotes, std::int64_t aMeasures) {
  const std::int64_t end = aMeasures * kMeasure;
  std::vector<VxBlendNote> out;
  for (const VxBlendNote& note : aNotes) {
    if (note.mTick >= 0 && note.mTick < end) out.push_back(note);
  }
  SortNotes(out);
  return out;
}

std::vector<VxBlendNote> VxBlendPhrases(const std::vector<VxBlendNote>& aRhythm,
                                        const std::vector<VxBlendNote>& aContour, std::int64_t aMeasures) {
  std::vector<VxBlendNote> rhythm = VxClipPhrase(aRhythm, aMeasures);
  const std::vector<VxBlendNote> contour = VxClipPhrase(aContour, aMeasures);
  if (contour.empty() || rhythm.empty()) return rhythm;
  const std::vector<PitchClasses> tones = ChordTones(rhythm, contour, aMeasures);

  std::vector<VxBlendNote> out;
  std::set<std::pair<std::int64_t, std::int64_t>> placed;
  for (std::size_t first = 0; first < rhythm.size();) {
    std::size_t last = first;
    while (last < rhythm.size() && rhythm[last].mTick == rhythm[first].mTick) ++last;
    // rhythm is sorted by tick, then pitch: rhythm[first] is the group's lowest note.
    const std::int64_t tick = rhythm[first].mTick;
    const std::int64_t target = ContourVoices(contour, tick).front();
    const PitchClasses& measureTones = tones[static_cast<std::size_t>(tick / kMeasure)];
    for (std::size_t i = first; i < last; ++i) {
      VxBlendNote note = rhythm[i];
      // The group 60, 64, 67 with a target of 65 moves to 65, 69, 72; with chord tones C, E and G
      // it snaps to 64, 67, 72.
      note.mPitch = Snap(target + (rhythm[i].mPitch - rhythm[first].mPitch), measureTones);
      // Snapping can bring two notes of a group onto one pitch. The first one, from the lower
      // rhythm note, stays with its length and velocity.
      if (placed.insert({note.mTick, note.mPitch}).second) out.push_back(note);
    }
    first = last;
  }
  SortNotes(out);
  // Notes that the rhythm held over other strikes can land on the pitch of a later strike: such a note
  // ends where its pitch is struck again (a synthesiser would cut the later note short instead).
  std::array<std::int64_t, 128> nextStrike;
  nextStrike.fill(-1);
  // Walking backwards means the next strike of each pitch is already known. Pitch 60 at tick 0
  // with length 3000, struck again at 2000, is cut to 2000. No length is cut to 0, because equal
  // (tick, pitch) pairs were dropped above.
  for (std::size_t i = out.size(); i-- > 0;) {
    VxBlendNote& note = out[i];
    std::int64_t& next = nextStrike[static_cast<std::size_t>(note.mPitch)];
    if (next >= 0) note.mLength = std::min(note.mLength, next - note.mTick);
    next = note.mTick;
  }
  return out;
}

bool VxReadStoredPhrase(const VxPhrasePacks& aPacks, std::int64_t aPack, std::int64_t aOffset, std::int64_t aSize,
                        std::vector<VxBlendNote>& aNotes, std::string& aError) {
  // Cleared before the checks, so a failed pack or record lookup leaves an empty list and not the
  // notes of an earlier call.
  aNotes.clear();
  const auto& packs = aPacks.GetPacks();
  if (aPack < 0 || aPack >= static_cast<std::int64_t>(packs.size()) || !packs[static_cast<std::size_t>(aPack)]) {
    aError = "phrase pack " + std::to_string(aPack) + " is not loaded";
    return false;
  }
  const VxPhrasePackFile& pack = *packs[static_cast<std::size_t>(aPack)];
  const auto& records = pack.GetRecords();
  // Offset and size must both match; an offset inside a record's data is not accepted.
  const auto record = std::find_if(records.begin(), records.end(), [&](const VxPhraseRecord& aRecord) {
    return aRecord.mOffset == aOffset && aRecord.mSize == aSize;
  });
  if (record == records.end()) {
    aError = "phrase pack " + std::to_string(aPack) + " holds no phrase at offset " + std::to_string(aOffset) +
             " with size " + std::to_string(aSize);
    return false;
  }
  std::vector<VxStoredNote> stored;
  if (!pack.ReadPhraseNotes(record - records.begin(), stored, aError)) return false;
  aNotes.reserve(stored.size());
  for (const VxStoredNote& note : stored) {
    aNotes.push_back({static_cast<std::int64_t>(note.mTick), static_cast<std::int64_t>(note.mLength),
                      static_cast<std::int64_t>(note.mPitch), static_cast<std::int64_t>(note.mVelocity)});
  }
  return true;
}
