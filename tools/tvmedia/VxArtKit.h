// Small deterministic drawing kit of the media builder: a seeded random source, value noise, palettes.
// Nothing here depends on the standard library's distributions, so the same seed draws the same
// pictures on every machine.
#pragma once

#include <QColor>
#include <QImage>

#include <array>
#include <cstdint>
#include <vector>

class VxArtRandom {
 public:
  explicit VxArtRandom(std::uint64_t aSeed) : mState(aSeed * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull) {}
  std::uint64_t Next() {
    std::uint64_t z = (mState += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // A real number in [0, 1).
  double Unit() { return static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0); }
  double Range(double aLow, double aHigh) { return aLow + (aHigh - aLow) * Unit(); }
  // A whole number in [aLow, aHigh].
  int Int(int aLow, int aHigh) {
    return aLow + static_cast<int>(Next() % static_cast<std::uint64_t>(aHigh - aLow + 1));
  }
  bool Chance(double aProbability) { return Unit() < aProbability; }

 private:
  std::uint64_t mState;
};

// Smooth value noise on a 256-cell lattice that repeats; fbm adds octaves of it.
class VxNoise {
 public:
  explicit VxNoise(std::uint64_t aSeed);
  double At(double aX, double aY) const;  // about -1..1
  double Fbm(double aX, double aY, int aOctaves, double aGain = 0.5) const;

 private:
  std::array<float, 256 * 256> mValues{};
};

// A palette of a few colours, from dark to light more or less.
struct VxPalette {
  std::vector<QColor> mColours;
  QColor At(double aT) const;  // colour along the palette, aT in 0..1 (clamped)
  const QColor& Pick(VxArtRandom& aRandom) const {
    return mColours[aRandom.Int(0, static_cast<int>(mColours.size()) - 1)];
  }
};

const std::vector<VxPalette>& ArtPalettes();

QColor MixColour(const QColor& aA, const QColor& aB, double aT);

// Cover pictures: 512 x 512 RGB, style chosen by the library (1..5) and the picture number.
QImage PaintCoverPicture(int aLibrary, int aIndex);
// Masks: 512 x 512 8-bit grey, style chosen by the library (1..4) and the mask number.
QImage PaintMask(int aLibrary, int aIndex);

// Number of pictures per image library and masks per mask library.
inline constexpr int VX_ART_PICTURES_PER_LIBRARY = 24;
inline constexpr int VX_ART_MASKS_PER_LIBRARY = 12;
