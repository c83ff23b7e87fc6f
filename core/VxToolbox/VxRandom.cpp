/*
 * Expands a seed into a 128-bit state and an odd increment, then steps that state once for each
 * 64-bit output. Every way of making a generator ends in SetSeed, which takes its four words from
 * SeedState. After seeding, Next64 alone advances the state; Next32, Random and the bounded draws
 * all go through it. Next64 and Random leave a kept 32-bit half in place, so the order and kind of
 * calls decide which bits a later draw gets.
 */
#include "VxRandom.h"

#include <limits>

namespace {

using u128 = unsigned __int128;

// SeedSequence hash constants.
constexpr std::uint32_t kInitA = 0x43b0d7e5u;
// These constants shape the whole stream: changing one gives other draws for the same seed.
constexpr std::uint32_t kMultA = 0x931e8875u;
constexpr std::uint32_t kInitB = 0x8b51f9ddu;
constexpr std::uint32_t kMultB = 0x58f38dedu;
constexpr std::uint32_t kMixMultL = 0xca01f9ddu;
constexpr std::uint32_t kMixMultR = 0x4973f715u;
constexpr int kXShift = 16;
constexpr std::size_t kPoolSize = 4;

// The PCG64 multiplier 0x2360ED051FC65DA44385DF649FCCF645.
constexpr u128 kMultiplier = (static_cast<u128>(0x2360ED051FC65DA4ull) << 64) | 0x4385DF649FCCF645ull;

// aHashConst moves on with each call, so equal values hash differently and the order of calls is
// part of the result.
std::uint32_t HashMix(std::uint32_t aValue, std::uint32_t& aHashConst) {
  aValue ^= aHashConst;
  aHashConst *= kMultA;
  aValue *= aHashConst;
  aValue ^= aValue >> kXShift;
  return aValue;
}

// Relies on unsigned wrap-around; the two arguments are not interchangeable.
std::uint32_t Mix(std::uint32_t aX, std::uint32_t aY) {
  std::uint32_t result = kMixMultL * aX - kMixMultR * aY;
  result ^= result >> kXShift;
  return result;
}

std::vector<std::uint32_t> WordsOf(std::uint64_t aSeed) {
  const auto low = static_cast<std::uint32_t>(aSeed & 0xFFFFFFFFu);
  const auto high = static_cast<std::uint32_t>(aSeed >> 32);
  // 5 gives {5} and 2^32 + 5 gives {5, 1}. SeedState pads with zeros, so dropping a zero high word
  // does not change the stream.
  if (high == 0) return {low};
  return {low, high};
}

std::uint64_t RotateRight(std::uint64_t aValue, unsigned aBy) {
  aBy &= 63u;
  // Without this return, a rotation by 0 would shift by 64 bits, which is undefined.
  if (aBy == 0) return aValue;
  return (aValue >> aBy) | (aValue << (64u - aBy));
}

}  // namespace

std::array<std::uint64_t, 4> VxPcg64::SeedState(std::span<const std::uint32_t> aWords) {
  // Mix the entropy into the pool.
  std::array<std::uint32_t, kPoolSize> pool{};
  std::uint32_t hashConst = kInitA;
  for (std::size_t i = 0; i < kPoolSize; ++i) {
    pool[i] = HashMix(i < aWords.size() ? aWords[i] : 0u, hashConst);
  }
  for (std::size_t src = 0; src < kPoolSize; ++src) {
    for (std::size_t dst = 0; dst < kPoolSize; ++dst) {
      // The pool changes in place and later steps read the changed words, so the order of both
      // loops must stay.
      if (src != dst) pool[dst] = Mix(pool[dst], HashMix(pool[src], hashConst));
    }
  }
  // Words beyond the fourth are folded into the whole pool, so no part of a long seed is ignored.
  for (std::size_t src = kPoolSize; src < aWords.size(); ++src) {
    for (std::size_t dst = 0; dst < kPoolSize; ++dst) pool[dst] = Mix(pool[dst], HashMix(aWords[src], hashConst));
  }

  // Generate eight 32-bit words and pair them little-endian into four 64-bit words.
  std::array<std::uint32_t, 8> out32{};
  std::uint32_t stateConst = kInitB;
  for (std::size_t i = 0; i < out32.size(); ++i) {
    // Each pool word is used twice, and the advancing stateConst makes the two results differ.
    std::uint32_t value = pool[i % kPoolSize];
    value ^= stateConst;
    stateConst *= kMultB;
    value *= stateConst;
    value ^= value >> kXShift;
    out32[i] = value;
  }
  std::array<std::uint64_t, 4> words{};
  for (std::size_t k = 0; k < words.size(); ++k) {
    words[k] = static_cast<std::uint64_t>(out32[2 * k]) | (static_cast<std::uint64_t>(out32[2 * k + 1]) << 32);
  }
  return words;
}

void VxPcg64::SetSeed(std::span<const std::uint32_t> aWords) {
  const std::array<std::uint64_t, 4> words = SeedState(aWords);
  const u128 initState = (static_cast<u128>(words[0]) << 64) | words[1];
  const u128 initSeq = (static_cast<u128>(words[2]) << 64) | words[3];
  // The increment must be odd for the generator to reach its full period; the shift drops the top
  // bit of initSeq.
  mIncrement = (initSeq << 1) | 1u;
  mState = 0;
  // From state 0 this step yields just the increment. The state words are then added and stepped
  // once more; another order would give another stream.
  mState = mState * kMultiplier + mIncrement;
  mState += initState;
  mState = mState * kMultiplier + mIncrement;
  mHasHalf = false;
  mHalf = 0;
}

VxPcg64::VxPcg64(std::int64_t aSeed) {
  const std::vector<std::uint32_t> words = WordsOf(static_cast<std::uint64_t>(aSeed));
  SetSeed(words);
}

VxPcg64 VxPcg64::FromUnsigned(std::uint64_t aSeed) {
  VxPcg64 generator(0);
  const std::vector<std::uint32_t> words = WordsOf(aSeed);
  generator.SetSeed(words);
  return generator;
}

VxPcg64 VxPcg64::FromSeedWords(std::span<const std::uint32_t> aWords) {
  VxPcg64 generator(0);
  // No words at all count as the seed 0.
  if (aWords.empty()) {
    const std::uint32_t zero = 0;
    generator.SetSeed(std::span<const std::uint32_t>(&zero, 1));
  } else {
    generator.SetSeed(aWords);
  }
  return generator;
}

std::uint64_t VxPcg64::Next64() {
  mState = mState * kMultiplier + mIncrement;
  const auto high = static_cast<std::uint64_t>(mState >> 64);
  const auto low = static_cast<std::uint64_t>(mState);
  // The top six bits of the new state choose the rotation, 0 to 63.
  return RotateRight(high ^ low, static_cast<unsigned>(mState >> 122));
}

std::uint32_t VxPcg64::Next32() {
  if (mHasHalf) {
    mHasHalf = false;
    return mHalf;
  }
  const std::uint64_t next = Next64();
  mHasHalf = true;
  // The low half is served first: 0x1111111122222222 gives 0x22222222 now and 0x11111111 on the
  // next call.
  mHalf = static_cast<std::uint32_t>(next >> 32);
  return static_cast<std::uint32_t>(next & 0xFFFFFFFFu);
}

// Keeps the top 53 bits and divides by 2^53, so the largest result is 1 - 2^-53.
double VxPcg64::Random() { return static_cast<double>(Next64() >> 11) * (1.0 / 9007199254740992.0); }

// aRange is the largest value allowed and must be below 2^32 - 1, or exclusive wraps to 0. The
// upper half of the product is the result: with aRange 5, a draw of 0x80000001 times 6 gives 3.
std::uint32_t VxPcg64::BoundedLemire32(std::uint32_t aRange) {
  const std::uint32_t exclusive = aRange + 1u;
  std::uint64_t product = static_cast<std::uint64_t>(Next32()) * exclusive;
  auto leftover = static_cast<std::uint32_t>(product);
  if (leftover < exclusive) {
    // Equals 2^32 modulo exclusive, 4 for exclusive 6. Redrawing lower leftovers makes all values
    // equally likely; the division is needed only when leftover is below exclusive.
    const std::uint32_t threshold = (std::numeric_limits<std::uint32_t>::max() - aRange) % exclusive;
    while (leftover < threshold) {
      product = static_cast<std::uint64_t>(Next32()) * exclusive;
      leftover = static_cast<std::uint32_t>(product);
    }
  }
  return static_cast<std::uint32_t>(product >> 32);
}

std::uint64_t VxPcg64::BoundedLemire64(std::uint64_t aRange) {
  const std::uint64_t exclusive = aRange + 1u;
  u128 product = static_cast<u128>(Next64()) * exclusive;
  auto leftover = static_cast<std::uint64_t>(product);
  if (leftover < exclusive) {
    const std::uint64_t threshold = (std::numeric_limits<std::uint64_t>::max() - aRange) % exclusive;
    while (leftover < threshold) {
      product = static_cast<u128>(Next64()) * exclusive;
      leftover = static_cast<std::uint64_t>(product);
    }
  }
  return static_cast<std::uint64_t>(product >> 64);
}

std::int64_t VxPcg64::Integers(std::int64_t aLow, std::int64_t aHigh, bool aEndpoint) {
  if (!aEndpoint) {
    if (aHigh <= aLow) throw VxRandomRangeError("integers: high must be above low");
    // Cannot overflow, because aHigh is above aLow here.
    aHigh -= 1;
  } else if (aHigh < aLow) {
    throw VxRandomRangeError("integers: high must not be below low");
  }
  // Unsigned subtraction also holds spans too wide for a signed result: the full signed range
  // gives 2^64 - 1.
  const std::uint64_t range = static_cast<std::uint64_t>(aHigh) - static_cast<std::uint64_t>(aLow);
  const auto offset = static_cast<std::uint64_t>(aLow);
  std::uint64_t drawn = 0;
  if (range == 0) {
    return aLow;
  } else if (range <= 0xFFFFFFFFull) {
    // A full 32-bit range takes the raw draw, as adding one to it would wrap to 0.
    drawn = range == 0xFFFFFFFFull ? Next32() : BoundedLemire32(static_cast<std::uint32_t>(range));
  } else if (range == std::numeric_limits<std::uint64_t>::max()) {
    drawn = Next64();
  } else {
    drawn = BoundedLemire64(range);
  }
  // Adds modulo 2^64, so a negative aLow works: -3 with drawn 5 gives 2.
  return static_cast<std::int64_t>(offset + drawn);
}
