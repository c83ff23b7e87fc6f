// The phrase blend of the composition service: a new phrase from the note data of two stored phrases
// that share one frame (the same length in measures and the same chord progression): the onsets,
// lengths and velocities of the first (the rhythm), the pitch contour of the second (the contour),
// snapped to the chord tones at each onset. A phrase with one source (a drum phrase) is taken as it is.
//
// Both the composition service (every seeds entry of a composition request) and the fragment service
// (a replacement request) answer with it; it is plain code on note lists, free of any transport.
//
// The blend, inside the frame of aMeasures measures (4000 ticks each):
// - Rhythm notes that start at or after the end of the frame are dropped; the others keep their tick,
//   length and velocity.
// - The rhythm notes that start on one tick form a group (a chord or a single note). The contour voices
//   at that tick are the pitches of the contour notes sounding there (start <= tick < end), else of the
//   contour note that started last before it, else of the contour's first note. A group is moved as a
//   whole: its lowest note goes to the lowest contour voice and the others keep their intervals above it.
// - Chord tones of a measure: the pitch classes of the notes of either phrase that start on the
//   measure's first or third beat; when none does, of the notes sounding at its first tick; when none
//   does, those of the measure before. Every moved pitch goes to the nearest pitch of a chord tone of
//   its measure (the lower one of two equally near); without chord tones it stays. Pitches are held
//   within 0..127 and a repeated (tick, pitch) is dropped.
// - A note lasts at most until its pitch is struck again.
// - The result is sorted by tick, then pitch.
// A contour without notes leaves the rhythm as it is.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class VxPhrasePacks;

// One note of a phrase: start tick from the phrase start (1000 per beat), length in ticks, pitch, velocity.
struct VxBlendNote {
  std::int64_t mTick = 0;
  std::int64_t mLength = 0;
  std::int64_t mPitch = 0;
  std::int64_t mVelocity = 0;
  bool operator==(const VxBlendNote&) const = default;
};

// The notes of the first phrase inside the frame (a phrase of one source).
std::vector<VxBlendNote> VxClipPhrase(const std::vector<VxBlendNote>& aNotes, std::int64_t aMeasures);

// The blend of rhythm and contour inside the frame (see above).
std::vector<VxBlendNote> VxBlendPhrases(const std::vector<VxBlendNote>& aRhythm,
                                        const std::vector<VxBlendNote>& aContour, std::int64_t aMeasures);

// The notes of the stored phrase whose note data lie at (aOffset, aSize) in the phrase pack aPack of
// the loaded packs, as a request names them. False with the reason in aError when no record of that
// pack has these note data or they cannot be read.
bool VxReadStoredPhrase(const VxPhrasePacks& aPacks, std::int64_t aPack, std::int64_t aOffset, std::int64_t aSize,
                        std::vector<VxBlendNote>& aNotes, std::string& aError);
