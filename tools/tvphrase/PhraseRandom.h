// The content generator's own small random source (splitmix64). It only decides what the generated
// phrase library holds; the composer never uses it. Same seed, same sequence, on every platform.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "VxWideIntegers.h"

class PhraseRandom {
 public:
  explicit PhraseRandom(uint64_t aSeed) : mState(aSeed) {}

  uint64_t Next() {
    mState += 0x9E3779B97F4A7C15ull;
    uint64_t z = mState;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }

  // A whole number from 0 to aBound - 1 (0 when aBound < 1).
  int Below(int aBound) {
    if (aBound <= 1) return 0;
    return static_cast<int>((static_cast<unsigned __int128>(Next()) * static_cast<uint64_t>(aBound)) >> 64);
  }

  // A whole number from aLow to aHigh, both included.
  int Between(int aLow, int aHigh) { return aHigh <= aLow ? aLow : aLow + Below(aHigh - aLow + 1); }

  // A real number in [0, 1).
  double Unit() { return static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0); }
  double Real(double aLow, double aHigh) { return aHigh <= aLow ? aLow : aLow + (aHigh - aLow) * Unit(); }
  bool Chance(double aProbability) { return Unit() < aProbability; }

  template <class T>
  const T& Pick(const std::vector<T>& aItems) {
    return aItems[static_cast<std::size_t>(Below(static_cast<int>(aItems.size())))];
  }

  template <class T>
  void Shuffle(std::vector<T>& aItems) {
    for (std::size_t i = aItems.size(); i > 1; --i)
      std::swap(aItems[i - 1], aItems[static_cast<std::size_t>(Below(static_cast<int>(i)))]);
  }

  // A seed derived from two values, so that each phrase has a stream of its own.
  static uint64_t Mix(uint64_t aA, uint64_t aB) {
    PhraseRandom r(aA * 0xD1B54A32D192ED03ull ^ (aB + 0x8CB92BA72F3D8DD7ull));
    r.Next();
    return r.Next();
  }

 private:
  uint64_t mState;
};
