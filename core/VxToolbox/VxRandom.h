// The one seeded random generator of the system: PCG64 (128-bit LCG state, XSL-RR output) seeded
// through the SeedSequence hash, with bounded integer draws that follow numpy's
// Generator(PCG64(seed)).integers(lo, hi, endpoint=...) bit for bit. The same seed gives the same
// draws in the composer, the engine, the catalogue, the covers and the avatars.
//
// Draws whose range fits in 32 bits use one half of a 64-bit output at a time: the unused upper half
// is kept and served by the next 32-bit draw, also across calls. Wider ranges take whole 64-bit outputs.
// A range of a single value returns it without advancing the generator.
//
// A generator object is not thread-safe: one owner draws from it at a time.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <vector>

#include "VxWideIntegers.h"

// A draw over an empty range (low above high).
class VxRandomRangeError : public std::invalid_argument {
 public:
  using std::invalid_argument::invalid_argument;
};

class VxPcg64 {
 public:
  // Seeded with a whole number; a negative seed is taken as its 64-bit two's complement.
  explicit VxPcg64(std::int64_t aSeed = 0);
  // Seeded with an unsigned 64-bit value (the same stream as the signed constructor for the same bits).
  static VxPcg64 FromUnsigned(std::uint64_t aSeed);
  // Seeded with the 32-bit words of a larger seed, least significant first (the SeedSequence entropy).
  static VxPcg64 FromSeedWords(std::span<const std::uint32_t> aWords);

  // A whole number from aLow to aHigh: aHigh excluded, or included when aEndpoint is true.
  // Throws VxRandomRangeError when the range is empty.
  std::int64_t Integers(std::int64_t aLow, std::int64_t aHigh, bool aEndpoint = false);
  // A real number in [0, 1) with 53 random bits.
  double Random();

  // Raw outputs: the next 64-bit output, and the next 32-bit half (buffered as the bounded draws do).
  std::uint64_t Next64();
  std::uint32_t Next32();

  // The SeedSequence state words (four 64-bit words) that a seed expands to: state high, state low,
  // increment high, increment low, before the increment is made odd.
  static std::array<std::uint64_t, 4> SeedState(std::span<const std::uint32_t> aWords);

 private:
  void SetSeed(std::span<const std::uint32_t> aWords);
  std::uint32_t BoundedLemire32(std::uint32_t aRange);
  std::uint64_t BoundedLemire64(std::uint64_t aRange);

  unsigned __int128 mState = 0;
  unsigned __int128 mIncrement = 1;
  bool mHasHalf = false;
  std::uint32_t mHalf = 0;
};
