// Procedural cover pictures and masks. Every picture follows from its library and number alone.
#include "VxArtKit.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QConicalGradient>

#include <algorithm>
#include <cmath>

namespace {

// Paints square cover pictures and grey masks with Qt from a library number and an index.
// PaintCoverPicture and PaintMask each seed a fresh VxArtRandom, choose a style by taking the
// numbers modulo small tables, and return the finished image. Cover styles draw shapes with
// QPainter or compute pixels from VxNoise, colouring both from one VxPalette; all but LowPoly and
// Nebula finish with AddGrain. Masks are computed through GreyField or painted in RGB and
// converted. Calls share only the constant palette and style tables. The side of 512 is also built
// into literals such as 256 and 412, which must change with it.
constexpr int kSide = 512;
constexpr double kPi = 3.14159265358979323846;

double Clamp01(double aValue) { return std::clamp(aValue, 0.0, 1.0); }
// Eases a value that is already in 0..1, with zero slope at both ends: 0, 0.5 and 1 stay put,
// while 0.75 becomes 0.84. Outside that range the cubic turns back, so callers clamp first.
double Smooth(double aT) { return aT * aT * (3.0 - 2.0 * aT); }
// Gives 0 up to the first edge, 1 from the second, and an eased ramp between. The edges must
// differ because their distance is the divisor. With edges -6 and 6, an input of 3 lies at 0.75 of
// the way and yields 0.84.
double SmoothStep(double aEdge0, double aEdge1, double aX) {
  return Smooth(Clamp01((aX - aEdge0) / (aEdge1 - aEdge0)));
}

// Replaces the colour's alpha instead of scaling it, and works on a copy. The clamp keeps the
// value inside the 0..1 that setAlphaF expects.
QColor WithAlpha(const QColor& aColour, double aAlpha) {
  QColor colour = aColour;
  colour.setAlphaF(static_cast<float>(Clamp01(aAlpha)));
  return colour;
}

QColor Lighter(const QColor& aColour, double aAmount) { return MixColour(aColour, QColor(255, 255, 255), aAmount); }
// The amount is the share of black mixed in, so 0.3 turns a channel of 200 into 140. Lighter works
// the same way towards white.
QColor Darker(const QColor& aColour, double aAmount) { return MixColour(aColour, QColor(0, 0, 0), aAmount); }

QImage NewCanvas(const QColor& aFill) {
  // RGB32 stores each pixel as one QRgb, which is what lets AddGrain and the noise styles cast
  // scan lines to QRgb pointers. Another format here would break those casts.
  QImage canvas(kSide, kSide, QImage::Format_RGB32);
  canvas.fill(aFill);
  return canvas;
}

void Prepare(QPainter& aPainter) { aPainter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform); }

// Fine grain that keeps smooth gradients from banding.
void AddGrain(QImage& aImage, VxArtRandom& aRandom, int aAmount) {
  // Runs after painting is over: callers end their painter before the pixels are rewritten here
  // through scanLine.
  for (int y = 0; y < aImage.height(); ++y) {
    QRgb* line = reinterpret_cast<QRgb*>(aImage.scanLine(y));
    for (int x = 0; x < aImage.width(); ++x) {
      // The modulo yields 0 to 2 * aAmount and the subtraction centres it, so an amount of 4 gives
      // -4 to 4. One offset serves all three channels, which shifts brightness and leaves the tint
      // nearly unchanged. The clamps stop dark and bright pixels from wrapping.
      const int n = static_cast<int>(aRandom.Next() % static_cast<std::uint64_t>(2 * aAmount + 1)) - aAmount;
      line[x] = qRgb(std::clamp(qRed(line[x]) + n, 0, 255), std::clamp(qGreen(line[x]) + n, 0, 255),
                     std::clamp(qBlue(line[x]) + n, 0, 255));
    }
  }
}

// A gradient across the whole picture at an angle, through the given colours.
QLinearGradient AngledGradient(double aAngle, const std::vector<QColor>& aColours) {
  // The gradient line runs through the centre and is always kSide long, whatever the angle. On a
  // diagonal the corners lie about 362 pixels from the centre, beyond the ends at 256, and simply
  // take the end colours.
  const double dx = std::cos(aAngle) * kSide * 0.5;
  const double dy = std::sin(aAngle) * kSide * 0.5;
  QLinearGradient gradient(kSide / 2.0 - dx, kSide / 2.0 - dy, kSide / 2.0 + dx, kSide / 2.0 + dy);
  for (std::size_t i = 0; i < aColours.size(); ++i) {
    // Stops are evenly spaced, so three colours land at 0, 0.5 and 1. A single colour is handled
    // apart because its divisor would be zero.
    gradient.setColorAt(aColours.size() == 1 ? 0.0 : static_cast<double>(i) / (aColours.size() - 1), aColours[i]);
  }
  return gradient;
}

// Shuffles a copy of the whole palette from the back, swapping each slot with one at or before it,
// then keeps the front. No palette entry is used twice, and asking for more colours than exist
// returns them all.
std::vector<QColor> Shuffled(const VxPalette& aPalette, VxArtRandom& aRandom, std::size_t aCount) {
  std::vector<QColor> colours = aPalette.mColours;
  for (std::size_t i = colours.size(); i > 1; --i) std::swap(colours[i - 1], colours[aRandom.Next() % i]);
  colours.resize(std::min(aCount, colours.size()));
  return colours;
}

// Draws a disc that fades to nothing exactly at its rim, so no edge shows. Both stops share the
// same RGB, so only the opacity changes. The painter keeps this gradient brush and the missing pen
// afterwards; callers must set their own before drawing on.
void Glow(QPainter& aPainter, double aX, double aY, double aRadius, const QColor& aColour, double aAlpha) {
  QRadialGradient glow(aX, aY, aRadius);
  glow.setColorAt(0.0, WithAlpha(aColour, aAlpha));
  glow.setColorAt(1.0, WithAlpha(aColour, 0.0));
  aPainter.setPen(Qt::NoPen);
  aPainter.setBrush(glow);
  aPainter.drawEllipse(QPointF(aX, aY), aRadius, aRadius);
}

// ---- Cover picture styles ----

QImage GradientGlow(VxArtRandom& r, const VxPalette& p) {
  QImage canvas = NewCanvas(Qt::black);
  QPainter painter(&canvas);
  Prepare(painter);
  painter.fillRect(canvas.rect(), AngledGradient(r.Range(0, 2 * kPi), Shuffled(p, r, 3)));
  const int glows = r.Int(2, 4);
  // Screen blending can only brighten, so overlapping glows build up towards white without
  // darkening the gradient below.
  painter.setCompositionMode(QPainter::CompositionMode_Screen);
  for (int i = 0; i < glows; ++i) {
    Glow(painter, r.Range(0, kSide), r.Range(0, kSide), r.Range(150, 360), p.Pick(r), r.Range(0.35, 0.7));
  }
  painter.end();
  AddGrain(canvas, r, 4);
  return canvas;
}

QImage Bokeh(VxArtRandom& r, const VxPalette& p) {
  QImage canvas = NewCanvas(Qt::black);
  QPainter painter(&canvas);
  Prepare(painter);
  painter.fillRect(canvas.rect(), AngledGradient(r.Range(0, 2 * kPi), {Darker(p.mColours[0], 0.3), p.mColours[1]}));
  painter.setCompositionMode(QPainter::CompositionMode_Screen);
  const int count = r.Int(45, 80);
  for (int i = 0; i < count; ++i) {
    // Squaring the draw favours small discs: 0.5 gives a radius of 25.5, while the largest stay
    // just under or at 78.
    const double radius = std::pow(r.Unit(), 2.0) * 70.0 + 8.0;
    const double x = r.Range(-20, kSide + 20);
    const double y = r.Range(-20, kSide + 20);
    // Starts at index 2 to leave out the two colours of the background, so the palette needs at
    // least three entries.
    const QColor colour = p.mColours[r.Int(2, static_cast<int>(p.mColours.size()) - 1)];
    QRadialGradient disc(x, y, radius);
    const double alpha = r.Range(0.12, 0.45);
    disc.setColorAt(0.0, WithAlpha(colour, alpha * 0.7));
    // The disc is strongest near its rim and weaker in the middle, like an out-of-focus light. The
    // last 15 percent of the radius fades out to soften the edge.
    disc.setColorAt(0.85, WithAlpha(colour, alpha));
    disc.setColorAt(1.0, WithAlpha(colour, 0.0));
    painter.setPen(Qt::NoPen);
    painter.setBrush(disc);
    painter.drawEllipse(QPointF(x, y), radius, radius);
  }
  painter.end();
  AddGrain(canvas, r, 3);
  return canvas;
}

QImage SilkWaves(VxArtRandom& r, const VxPalette& p) {
  QImage canvas = NewCanvas(Qt::black);
  QPainter painter(&canvas);
  Prepare(painter);
  painter.fillRect(canvas.rect(), AngledGradient(kPi / 2 + r.Range(-0.3, 0.3), {p.mColours[0], p.mColours[1]}));
  const int bands = r.Int(6, 10);
  for (int band = 0; band < bands; ++band) {
    // Spreads the bands down the picture: with eight bands the first starts near y = 77 and the
    // last near 435, before the jitter. Every band is filled down to the bottom edge, so drawing
    // from top to bottom lets each one overlap those behind it.
    const double base = kSide * (0.15 + 0.8 * band / bands) + r.Range(-20, 20);
    const double amplitude = r.Range(20, 70);
    const double frequency = r.Range(0.6, 2.2) * 2 * kPi / kSide;
    const double phase = r.Range(0, 2 * kPi);
    QPainterPath path;
    path.moveTo(0, kSide);
    // The step of 8 divides kSide evenly, so the last point falls exactly on the right edge. The
    // weaker second sine has a frequency of 2.3 times the first, which keeps the crests from
    // looking regular.
    for (int x = 0; x <= kSide; x += 8) {
      path.lineTo(x, base + amplitude * std::sin(x * frequency + phase) +
                         amplitude * 0.4 * std::sin(x * frequency * 2.3 + phase * 1.7));
    }
    path.lineTo(kSide, kSide);
    path.closeSubpath();
    const QColor colour = p.At(static_cast<double>(band + 1) / bands);
    QLinearGradient fill(0, base - amplitude, 0, kSide);
    fill.setColorAt(0.0, WithAlpha(Lighter(colour, 0.15), 0.75));
    fill.setColorAt(1.0, WithAlpha(Darker(colour, 0.35), 0.9));
    painter.setPen(QPen(WithAlpha(Lighter(colour, 0.5), 0.5), 1.5));
    painter.setBrush(fill);
    painter.drawPath(path);
  }
  painter.end();
  AddGrain(canvas, r, 3);
  return canvas;
}

QImage LowPoly(VxArtRandom& r, const VxPalette& p) {
  QImage canvas = NewCanvas(Qt::black);
  QPainter painter(&canvas);
  Prepare(painter);
  const int cells = r.Int(6, 10);
  const double step = static_cast<double>(kSide) / cells;
  // A grid of cells by cells has one more point than cells in each direction. Points are stored
  // row by row, so point (i, j) is at j * (cells + 1) + i.
  std::vector<QPointF> points((cells + 1) * (cells + 1));
  for (int j = 0; j <= cells; ++j) {
    for (int i = 0; i <= cells; ++i) {
      const bool edgeX = i == 0 || i == cells;
      const bool edgeY = j == 0 || j == cells;
      // Border points keep the coordinate that lies on the border, so the mesh still covers the
      // whole canvas. Inner points move by at most 0.35 of a step per axis, so neighbours stay at
      // least 0.3 of a step apart. With eight cells the step is 64 and that gap 19 pixels.
      points[j * (cells + 1) + i] = QPointF(i * step + (edgeX ? 0 : r.Range(-0.35, 0.35) * step),
                                            j * step + (edgeY ? 0 : r.Range(-0.35, 0.35) * step));
    }
  }
  const double angle = r.Range(0, 2 * kPi);
  const double cx = std::cos(angle);
  const double sy = std::sin(angle);
  // Projects a triangle's centre onto the chosen direction to find its palette position. Corners
  // can fall outside 0..1, which VxPalette::At clamps. Each call also draws a random shade from
  // the captured generator, so extra calls would change everything drawn later.
  auto colourAt = [&](const QPointF& aCentre) {
    const double t = ((aCentre.x() - kSide / 2.0) * cx + (aCentre.y() - kSide / 2.0) * sy) / kSide + 0.5;
    const QColor base = p.At(t);
    const double shade = r.Range(-0.12, 0.12);
    return shade > 0 ? Lighter(base, shade) : Darker(base, -shade);
  };
  painter.setPen(Qt::NoPen);
  for (int j = 0; j < cells; ++j) {
    for (int i = 0; i < cells; ++i) {
      const QPointF a = points[j * (cells + 1) + i];
      const QPointF b = points[j * (cells + 1) + i + 1];
      const QPointF c = points[(j + 1) * (cells + 1) + i];
      const QPointF d = points[(j + 1) * (cells + 1) + i + 1];
      const bool flip = r.Chance(0.5);
      // Splits the cell along b-c, or along a-d when flipped. Both triangles must use the same
      // diagonal, otherwise they would overlap and leave a hole.
      const QPointF t1[3] = {a, b, flip ? d : c};
      const QPointF t2[3] = {flip ? a : b, d, c};
      for (const QPointF* triangle : {t1, t2}) {
        const QColor colour = colourAt((triangle[0] + triangle[1] + triangle[2]) / 3.0);
        painter.setBrush(colour);
        // A thin outline in the fill colour covers the faint seams that antialiasing leaves
        // between neighbouring triangles.
        painter.setPen(QPen(colour, 0.8));
        painter.drawPolygon(triangle, 3);
      }
    }
  }
  painter.end();
  return canvas;
}

QImage Bauhaus(VxArtRandom& r, const VxPalette& p) {
  const bool dark = r.Chance(0.4);
  const QColor background = dark ? Darker(p.mColours[0], 0.2) : Lighter(p.mColours.back(), 0.55);
  QImage canvas = NewCanvas(background);
  QPainter painter(&canvas);
  Prepare(painter);
  painter.setPen(Qt::NoPen);
  const int shapes = r.Int(6, 10);
  for (int i = 0; i < shapes; ++i) {
    // Leaves out the palette entry the background was mixed from: the first when dark, the last
    // when light. Shapes therefore do not take the ground's own base colour.
    QColor colour = p.mColours[r.Int(dark ? 1 : 0, static_cast<int>(p.mColours.size()) - (dark ? 1 : 2))];
    painter.setBrush(colour);
    const double x = r.Range(-60, kSide - 60);
    const double y = r.Range(-60, kSide - 60);
    const double size = r.Range(90, 300);
    painter.save();
    // Moves the origin to the middle of the shape so that the rotation turns it in place. The
    // cases below draw around (0, 0), and the save and restore pair stops the transforms from
    // adding up between shapes.
    painter.translate(x + size / 2, y + size / 2);
    painter.rotate(r.Int(0, 3) * 90.0 + (r.Chance(0.3) ? 45.0 : 0.0));
    switch (r.Int(0, 4)) {
      case 0:
        painter.drawEllipse(QPointF(0, 0), size / 2, size / 2);
        break;
      case 1:
        // Qt counts pie angles in sixteenths of a degree, so 180 * 16 is a half disc and 90 * 16
        // below is a quarter.
        painter.drawPie(QRectF(-size / 2, -size / 2, size, size), 0, 180 * 16);
        break;
      case 2:
        painter.drawRect(QRectF(-size / 2, -size / 6, size, size / 3));
        break;
      case 3:
        painter.drawPie(QRectF(-size / 2, -size / 2, size, size), 0, 90 * 16);
        break;
      default: {
        const QPointF triangle[3] = {QPointF(-size / 2, size / 2), QPointF(size / 2, size / 2), QPointF(0, -size / 2)};
        painter.drawPolygon(triangle, 3);
      }
    }
    painter.restore();
  }
  painter.setPen(QPen(dark ? Lighter(p.mColours.back(), 0.3) : Darker(p.mColours[0], 0.2), 4));
  painter.setBrush(Qt::NoBrush);
  const int lines = r.Int(1, 3);
  for (int i = 0; i < lines; ++i) {
    if (r.Chance(0.5)) {
      // The line starts within the first 150 pixels and ends at 360 or later, so it spans at least
      // 210 pixels.
      const double y = r.Range(40, kSide - 40);
      painter.drawLine(QPointF(r.Range(0, 150), y), QPointF(r.Range(360, kSide), y));
    } else {
      painter.drawEllipse(QPointF(r.Range(100, 412), r.Range(100, 412)), r.Range(40, 140), r.Range(40, 140));
    }
  }
  painter.end();
  AddGrain(canvas, r, 5);
  return canvas;
}

QImage RingsAndRays(VxArtRandom& r, const VxPalette& p) {
  QImage canvas = NewCanvas(p.mColours[0]);
  QPainter painter(&canvas);
  Prepare(painter);
  const QPointF centre(r.Range(100, 412), r.Range(100, 412));
  const std::vector<QColor> colours = Shuffled(p, r, 2);
  if (r.Chance(0.5)) {
    // Doubling makes the count even. The two colours then still alternate where the last ray meets
    // the first; an odd count would put two equal rays side by side there.
    const int rays = r.Int(8, 18) * 2;
    const double turn = r.Range(0, 360);
    painter.setPen(Qt::NoPen);
    for (int i = 0; i < rays; ++i) {
      painter.setBrush(colours[i % 2]);
      // The radius of 800 exceeds the distance to the farthest corner, at most about 583 pixels
      // for this range of centres, so the rays reach past every edge. The two extra sixteenths of
      // a degree make rays overlap and cover the loss from truncation: 28 rays need 205.7 units,
      // are cut to 205 and get 207.
      painter.drawPie(QRectF(centre.x() - 800, centre.y() - 800, 1600, 1600),
                      static_cast<int>((turn + 360.0 * i / rays) * 16), static_cast<int>(360.0 / rays * 16) + 2);
    }
    Glow(painter, centre.x(), centre.y(), r.Range(120, 220), p.mColours.back(), 0.8);
  } else {
    const int rings = r.Int(7, 14);
    const double outer = 760;
    painter.setPen(Qt::NoPen);
    // Works from the largest disc inwards, since each smaller disc covers the middle of the one
    // before and leaves a ring visible.
    for (int i = 0; i < rings; ++i) {
      const double radius = outer * (1.0 - static_cast<double>(i) / rings);
      // Picks pure palette colours in turn. With five colours the positions are 0, 0.25, 0.5, 0.75
      // and 1, which At maps back to entries 0 to 4.
      painter.setBrush(p.At(static_cast<double>(i % p.mColours.size()) / (p.mColours.size() - 1)));
      painter.drawEllipse(centre, radius, radius);
    }
  }
  painter.end();
  AddGrain(canvas, r, 4);
  return canvas;
}

QImage Landscape(VxArtRandom& r, const VxPalette& p) {
  QImage canvas = NewCanvas(Qt::black);
  QPainter painter(&canvas);
  Prepare(painter);
  const std::size_t n = p.mColours.size();
  QLinearGradient sky(0, 0, 0, kSide);
  sky.setColorAt(0.0, p.mColours[1]);
  sky.setColorAt(0.55, p.mColours[n - 2]);
  sky.setColorAt(1.0, p.mColours[n - 1]);
  painter.fillRect(canvas.rect(), sky);
  const QPointF sun(r.Range(120, 392), r.Range(120, 260));
  Glow(painter, sun.x(), sun.y(), r.Range(140, 220), p.mColours[n - 1], 0.6);
  painter.setPen(Qt::NoPen);
  painter.setBrush(Lighter(p.mColours[n - 1], 0.4));
  painter.drawEllipse(sun, r.Range(30, 55), r.Range(30, 55));
  // One noise field serves all the ridges. Each layer reads it at its own row, layer * 7.3, with a
  // random shift, so the outlines differ.
  const VxNoise noise(r.Next());
  const int layers = r.Int(3, 5);
  const QColor far = MixColour(p.mColours[n - 2], p.mColours[1], 0.5);
  const QColor near = Darker(p.mColours[0], 0.4);
  for (int layer = 0; layer < layers; ++layer) {
    // Runs from 0 for the farthest ridge to 1 for the nearest and needs at least two layers; the
    // draw above asks for three or more. Nearer ridges sit lower, from y = 230 to 445, are flatter
    // and darker, and are painted last so that they cover those behind.
    const double t = static_cast<double>(layer) / (layers - 1);
    const double base = kSide * (0.45 + 0.42 * t);
    const double height = r.Range(50, 130) * (1.0 - 0.4 * t);
    const double scale = r.Range(1.5, 3.5) / kSide;
    const double shift = r.Range(0, 100);
    QPainterPath ridge;
    ridge.moveTo(0, kSide);
    for (int x = 0; x <= kSide; x += 4) {
      ridge.lineTo(x, base - height * (0.5 + 0.5 * noise.Fbm(x * scale + shift, layer * 7.3, 5)));
    }
    ridge.lineTo(kSide, kSide);
    ridge.closeSubpath();
    painter.setBrush(MixColour(far, near, t));
    painter.drawPath(ridge);
    // Lays haze over the same ridge, clear at the top and thicker towards its foot. The strength
    // falls with t, from 0.18 on the farthest ridge to nothing on the nearest, which adds depth.
    QLinearGradient mist(0, base - height, 0, base + 40);
    mist.setColorAt(0.0, WithAlpha(p.mColours[n - 2], 0.0));
    mist.setColorAt(1.0, WithAlpha(p.mColours[n - 2], 0.18 * (1.0 - t)));
    painter.setBrush(mist);
    painter.drawPath(ridge);
  }
  painter.end();
  AddGrain(canvas, r, 3);
  return canvas;
}

// A picture computed pixel by pixel from a function that returns a palette position (0..1).
template <typename TField>
QImage FieldPicture(const VxPalette& aPalette, TField aField) {
  // Needs no fill because the loops write every pixel. The field runs once per pixel, row by row,
  // and At clamps positions outside 0..1.
  QImage canvas(kSide, kSide, QImage::Format_RGB32);
  for (int y = 0; y < kSide; ++y) {
    QRgb* line = reinterpret_cast<QRgb*>(canvas.scanLine(y));
    for (int x = 0; x < kSide; ++x) line[x] = aPalette.At(aField(x, y)).rgb();
  }
  return canvas;
}

QImage FluidNoise(VxArtRandom& r, const VxPalette& p) {
  const VxNoise noise(r.Next());
  const double scale = r.Range(1.5, 3.5) / kSide;
  const double warp = r.Range(1.5, 3.0);
  const double ox = r.Range(0, 50);
  const double oy = r.Range(0, 50);
  QImage canvas = FieldPicture(p, [&](int x, int y) {
    const double u = x * scale + ox;
    const double v = y * scale + oy;
    // Two noise samples bend the coordinates at which the third is read, which turns plain blobs
    // into flowing folds. The offsets 5.2 and 1.3 keep qx and qy from being equal, which would
    // push every point along one diagonal.
    const double qx = noise.Fbm(u, v, 4);
    const double qy = noise.Fbm(u + 5.2, v + 1.3, 4);
    const double value = noise.Fbm(u + warp * qx, v + warp * qy, 5);
    // Centres the noise on the middle of the palette, then pushes values towards the ends for more
    // contrast: a noise value of 0.4 gives 0.8 and, after easing, 0.9.
    return Smooth(Clamp01(0.5 + 0.75 * value));
  });
  AddGrain(canvas, r, 2);
  return canvas;
}

QImage Marble(VxArtRandom& r, const VxPalette& p) {
  const VxNoise noise(r.Next());
  const double angle = r.Range(0, kPi);
  const double frequency = r.Range(3.0, 7.0) * 2 * kPi / kSide;
  const double turbulence = r.Range(4.0, 9.0);
  const double scale = r.Range(2.0, 4.0) / kSide;
  const double cx = std::cos(angle);
  const double sy = std::sin(angle);
  QImage canvas = FieldPicture(p, [&](int x, int y) {
    const double along = x * cx + y * sy;
    // Straight sine stripes run across the chosen direction, and the noise shifts their phase by
    // several radians to bend them into veins.
    const double value = std::sin(along * frequency + turbulence * noise.Fbm(x * scale, y * scale, 5));
    // The sine is moved into 0..1 first, so pow never gets a negative base. The exponent lifts the
    // middle tones slightly: 0.5 becomes 0.57.
    return std::pow(0.5 + 0.5 * value, 0.8);
  });
  AddGrain(canvas, r, 3);
  return canvas;
}

QImage Halftone(VxArtRandom& r, const VxPalette& p) {
  const VxNoise noise(r.Next());
  const QColor paper = Lighter(p.mColours.back(), 0.6);
  QImage canvas = NewCanvas(paper);
  // Paper fibres.
  for (int y = 0; y < kSide; ++y) {
    QRgb* line = reinterpret_cast<QRgb*>(canvas.scanLine(y));
    for (int x = 0; x < kSide; ++x) {
      // The noise changes ten times faster down the picture than across it, which stretches it
      // into horizontal streaks. This direct pixel access is finished before the painter is opened
      // on the canvas.
      const double fibre = noise.Fbm(x * 0.02, y * 0.2, 3) * 10.0;
      const int shade = static_cast<int>(fibre);
      line[x] = qRgb(std::clamp(qRed(line[x]) + shade, 0, 255), std::clamp(qGreen(line[x]) + shade, 0, 255),
                     std::clamp(qBlue(line[x]) + shade, 0, 255));
    }
  }
  QPainter painter(&canvas);
  Prepare(painter);
  painter.setPen(Qt::NoPen);
  const double spacing = r.Range(11, 18);
  const double angle = r.Range(0, kPi / 2);
  const QColor ink = p.mColours[r.Int(0, 2)];
  const QColor second = p.mColours[r.Int(2, static_cast<int>(p.mColours.size()) - 2)];
  const QPointF focus(r.Range(0, kSide), r.Range(0, kSide));
  painter.translate(kSide / 2.0, kSide / 2.0);
  painter.rotate(angle * 180.0 / kPi);
  // The grid lies in rotated coordinates around the centre. Reaching kSide each way covers the
  // canvas at any angle, as its corners are only about 362 pixels away. The spacing must be
  // positive or the loops would not end.
  for (double gy = -kSide; gy < kSide; gy += spacing) {
    for (double gx = -kSide; gx < kSide; gx += spacing) {
      // Maps the grid point back to picture coordinates for the bounds test, the distance to the
      // focus and the noise. Drawing still uses gx and gy, since the painter applies the rotation
      // itself.
      const QPointF world = painter.transform().map(QPointF(gx, gy));
      // The margin of 20 pixels is wider than the largest dot radius, 9, so no dot that touches
      // the picture is dropped.
      if (world.x() < -20 || world.y() < -20 || world.x() > kSide + 20 || world.y() > kSide + 20) continue;
      const double distance = std::hypot(world.x() - focus.x(), world.y() - focus.y()) / (kSide * 1.1);
      const double amount = Clamp01(1.0 - distance + 0.25 * noise.At(world.x() * 0.01, world.y() * 0.01));
      // The square root makes the dot's area, not its radius, follow the amount. With a spacing of
      // 16, an amount of 0.25 gives a radius of 4, and a full amount gives 8, where neighbouring
      // dots just touch.
      const double radius = spacing * 0.5 * std::sqrt(amount);
      if (radius < 0.6) continue;
      painter.setBrush(amount > 0.55 ? ink : second);
      painter.drawEllipse(QPointF(gx, gy), radius, radius);
    }
  }
  painter.end();
  AddGrain(canvas, r, 4);
  return canvas;
}

QImage Stripes(VxArtRandom& r, const VxPalette& p) {
  QImage canvas = NewCanvas(p.mColours.back());
  QPainter painter(&canvas);
  Prepare(painter);
  painter.translate(kSide / 2.0, kSide / 2.0);
  painter.rotate(r.Range(-60, 60));
  painter.setPen(Qt::NoPen);
  double x = -kSide;
  // Stripes cover 512 pixels to each side of the centre, enough for any rotation. The minimum
  // width of 8 guarantees progress, so there are at most 128 of them.
  while (x < kSide) {
    const double width = r.Range(8, 60);
    painter.setBrush(p.mColours[r.Int(0, static_cast<int>(p.mColours.size()) - 1)]);
    painter.drawRect(QRectF(x, -kSide, width, 2 * kSide));
    x += width;
  }
  // The vignette is placed in picture coordinates, so the rotation has to be undone first. Its
  // radius of 384 reaches just past the corners, which get an alpha of about 104.
  painter.resetTransform();
  QRadialGradient shade(kSide / 2.0, kSide / 2.0, kSide * 0.75);
  shade.setColorAt(0.0, QColor(0, 0, 0, 0));
  shade.setColorAt(1.0, QColor(0, 0, 0, 110));
  painter.fillRect(canvas.rect(), shade);
  painter.end();
  AddGrain(canvas, r, 6);
  return canvas;
}

QImage Nebula(VxArtRandom& r, const VxPalette& p) {
  const VxNoise noise(r.Next());
  const QColor a = p.mColours[r.Int(1, 2)];
  // Drawn from index 3 upwards while the first colour comes from 1 or 2, so the two are different
  // palette entries. This needs at least four colours.
  const QColor b = p.mColours[r.Int(3, static_cast<int>(p.mColours.size()) - 1)];
  const double scale = r.Range(2.0, 3.5) / kSide;
  QImage canvas(kSide, kSide, QImage::Format_RGB32);
  for (int y = 0; y < kSide; ++y) {
    QRgb* line = reinterpret_cast<QRgb*>(canvas.scanLine(y));
    for (int x = 0; x < kSide; ++x) {
      const double cloud = Clamp01(0.5 + 0.8 * noise.Fbm(x * scale, y * scale, 6));
      // Reads the same noise at shifted coordinates, so the mix of the two colours varies
      // independently of the cloud's shape.
      const double tint = Clamp01(0.5 + 0.9 * noise.Fbm(x * scale + 9.1, y * scale + 3.7, 4));
      // The power thins out the weaker parts, leaving dark gaps between the clouds: 0.5 drops to
      // about 0.22.
      const double density = std::pow(cloud, 2.2);
      const QColor colour = MixColour(a, b, tint);
      line[x] = qRgb(static_cast<int>(6 + colour.red() * density), static_cast<int>(4 + colour.green() * density),
                     static_cast<int>(14 + colour.blue() * density));
    }
  }
  QPainter painter(&canvas);
  Prepare(painter);
  const int stars = r.Int(250, 450);
  painter.setPen(Qt::NoPen);
  for (int i = 0; i < stars; ++i) {
    const double x = r.Range(0, kSide);
    const double y = r.Range(0, kSide);
    // The sixth power makes nearly all stars tiny, with sizes from 0.4 up to 2.8. A draw must
    // exceed about 0.91 for the size to pass 1.8 and earn the glow below.
    const double size = std::pow(r.Unit(), 6.0) * 2.4 + 0.4;
    painter.setBrush(QColor(255, 255, 255, r.Int(120, 255)));
    painter.drawEllipse(QPointF(x, y), size, size);
    if (size > 1.8) Glow(painter, x, y, size * 7, Lighter(b, 0.5), 0.5);
  }
  painter.end();
  return canvas;
}

QImage Synthwave(VxArtRandom& r, const VxPalette& p) {
  QImage canvas = NewCanvas(Qt::black);
  QPainter painter(&canvas);
  Prepare(painter);
  const std::size_t n = p.mColours.size();
  const double horizon = r.Range(0.55, 0.68) * kSide;
  QLinearGradient sky(0, 0, 0, horizon);
  sky.setColorAt(0.0, Darker(p.mColours[0], 0.3));
  sky.setColorAt(1.0, p.mColours[2]);
  painter.fillRect(QRectF(0, 0, kSide, horizon), sky);
  // Sun with cut bands.
  const double radius = r.Range(90, 140);
  // The centre lies above the horizon by less than one radius, so the sun always looks partly set.
  // The clip below hides the rest.
  const QPointF centre(r.Range(180, 332), horizon - radius * r.Range(0.3, 0.7));
  // This glow spills below the horizon, but the opaque floor painted later covers that part.
  Glow(painter, centre.x(), centre.y(), radius * 2.0, p.mColours[n - 1], 0.45);
  QLinearGradient sunFill(0, centre.y() - radius, 0, centre.y() + radius);
  sunFill.setColorAt(0.0, p.mColours[n - 1]);
  sunFill.setColorAt(1.0, p.mColours[n - 2]);
  QPainterPath sunPath;
  sunPath.addEllipse(centre, radius, radius);
  QPainterPath cuts;
  for (int band = 0; band < 6; ++band) {
    const double y = centre.y() + radius * (0.1 + band * 0.16);
    // The bands start just below the sun's centre and grow from 3 to 11 pixels in height.
    // Subtracting them from the path, instead of painting over it, lets the sky and glow show
    // through the gaps.
    cuts.addRect(QRectF(0, y, kSide, 3 + band * 1.6));
  }
  painter.setPen(Qt::NoPen);
  painter.setBrush(sunFill);
  painter.setClipRect(QRectF(0, 0, kSide, horizon));
  painter.drawPath(sunPath.subtracted(cuts));
  // The floor lies entirely outside the sun's clip, so nothing of it would appear if clipping
  // stayed on.
  painter.setClipping(false);
  // Floor and grid.
  QLinearGradient floor(0, horizon, 0, kSide);
  floor.setColorAt(0.0, Darker(p.mColours[1], 0.3));
  floor.setColorAt(1.0, Darker(p.mColours[0], 0.6));
  painter.fillRect(QRectF(0, horizon, kSide, kSide - horizon), floor);
  const QColor line = Lighter(p.mColours[n - 2], 0.2);
  painter.setPen(QPen(WithAlpha(line, 0.85), 1.6));
  for (int i = -14; i <= 14; ++i) {
    // The lines are 14 pixels apart at the horizon and 120 at the bottom edge, which gives the
    // view its perspective.
    painter.drawLine(QPointF(kSide / 2.0 + i * 14, horizon), QPointF(kSide / 2.0 + i * 120, kSide));
  }
  for (int i = 1; i < 14; ++i) {
    // The power packs the lines near the horizon and spreads them towards the viewer. On a floor
    // 200 pixels high, the first lies 2 pixels down, while the last gap is about 27. The final
    // line falls on the bottom edge.
    const double y = horizon + (kSide - horizon) * std::pow(static_cast<double>(i) / 13.0, 1.8);
    painter.drawLine(QPointF(0, y), QPointF(kSide, y));
  }
  painter.setPen(QPen(WithAlpha(Lighter(line, 0.5), 0.9), 2.5));
  painter.drawLine(QPointF(0, horizon), QPointF(kSide, horizon));
  painter.end();
  AddGrain(canvas, r, 3);
  return canvas;
}

QImage NeonCurves(VxArtRandom& r, const VxPalette& p) {
  QImage canvas = NewCanvas(Qt::black);
  QPainter painter(&canvas);
  Prepare(painter);
  QRadialGradient backdrop(r.Range(0, kSide), r.Range(0, kSide), kSide);
  backdrop.setColorAt(0.0, Darker(p.mColours[1], 0.5));
  backdrop.setColorAt(1.0, Darker(p.mColours[0], 0.85));
  painter.fillRect(canvas.rect(), backdrop);
  painter.setCompositionMode(QPainter::CompositionMode_Screen);
  Glow(painter, r.Range(100, 412), r.Range(100, 412), r.Range(200, 320), p.mColours[2], 0.35);
  const int curves = r.Int(6, 10);
  for (int i = 0; i < curves; ++i) {
    QPainterPath path;
    path.moveTo(r.Range(-50, kSide + 50), r.Range(-50, kSide + 50));
    path.cubicTo(r.Range(0, kSide), r.Range(0, kSide), r.Range(0, kSide), r.Range(0, kSide), r.Range(-50, kSide + 50),
                 r.Range(-50, kSide + 50));
    const QColor colour = p.mColours[r.Int(2, static_cast<int>(p.mColours.size()) - 1)];
    // Glow has left its gradient brush on the painter, and drawPath would fill the open curves
    // with it. Clearing the brush leaves only the strokes.
    painter.setBrush(Qt::NoBrush);
    // Stacks three translucent strokes, from wide and faint to narrow and stronger, to form the
    // halo. The thin light core must come last, on top of them.
    for (const auto& [width, alpha] : {std::pair{40.0, 0.06}, std::pair{22.0, 0.12}, std::pair{11.0, 0.3}}) {
      painter.setPen(QPen(WithAlpha(colour, alpha), width, Qt::SolidLine, Qt::RoundCap));
      painter.drawPath(path);
    }
    painter.setPen(QPen(Lighter(colour, 0.6), 3.2, Qt::SolidLine, Qt::RoundCap));
    painter.drawPath(path);
  }
  painter.end();
  AddGrain(canvas, r, 3);
  return canvas;
}

// ---- Masks: painted white (255, first picture) over black (0, second picture) ----

QImage GreyCanvas(int aFill) {
  QImage canvas(kSide, kSide, QImage::Format_RGB32);
  canvas.fill(QColor(aFill, aFill, aFill));
  return canvas;
}

template <typename TField>
QImage GreyField(TField aField) {
  // One byte per pixel is the final mask format, so no conversion is needed here. The field is
  // called at once and not kept, so callers may capture their locals by reference.
  QImage canvas(kSide, kSide, QImage::Format_Grayscale8);
  for (int y = 0; y < kSide; ++y) {
    uchar* line = canvas.scanLine(y);
    for (int x = 0; x < kSide; ++x) line[x] = static_cast<uchar>(std::lround(255.0 * Clamp01(aField(x, y))));
  }
  return canvas;
}

QImage SoftGradientMask(VxArtRandom& r, int aIndex) {
  // Spreads the directions of a library's masks evenly around the circle, with a jitter of up to
  // 0.2 radians.
  const double angle = aIndex * (2 * kPi / VX_ART_MASKS_PER_LIBRARY) + r.Range(-0.2, 0.2);
  const double width = r.Range(0.15, 0.6);
  const double centre = r.Range(-0.15, 0.15);
  const double cx = std::cos(angle);
  const double sy = std::sin(angle);
  return GreyField([&](int x, int y) {
    // Measures the distance along the direction in picture sides, shifted by the random centre.
    // With an angle of 0, a width of 0.4 and no shift, the middle column is half grey and white
    // begins about 102 pixels to its right.
    const double t = ((x - kSide / 2.0) * cx + (y - kSide / 2.0) * sy) / kSide - centre;
    return SmoothStep(-width / 2, width / 2, t);
  });
}

QImage HardShapeMask(VxArtRandom& r, int aIndex) {
  QImage canvas = GreyCanvas(0);
  QPainter painter(&canvas);
  Prepare(painter);
  painter.setPen(Qt::NoPen);
  painter.setBrush(Qt::white);
  switch (aIndex % 6) {
    case 0: {  // split at an angle
      painter.translate(kSide / 2.0, kSide / 2.0);
      painter.rotate(r.Range(0, 360));
      // The rectangle's near edge is the visible split. Its other sides stay outside the picture
      // at any rotation, as they are at least 432 pixels from the centre.
      painter.drawRect(QRectF(r.Range(-80, 80), -kSide, kSide, 2 * kSide));
      break;
    }
    case 1:  // disc
      painter.drawEllipse(QPointF(r.Range(180, 332), r.Range(180, 332)), r.Range(120, 210), r.Range(120, 210));
      break;
    case 2: {  // bands
      const int bands = r.Int(3, 6);
      const bool vertical = r.Chance(0.5);
      // Paints every other band and leaves the rest black. With five bands, numbers 0, 2 and 4 are
      // white; with four, the last one stays black.
      for (int i = 0; i < bands; i += 2) {
        const double a = static_cast<double>(i) / bands * kSide;
        const double b = static_cast<double>(i + 1) / bands * kSide;
        painter.drawRect(vertical ? QRectF(a, 0, b - a, kSide) : QRectF(0, a, kSide, b - a));
      }
      break;
    }
    case 3: {  // corner triangle
      const int corner = r.Int(0, 3);
      const QPointF corners[4] = {QPointF(0, 0), QPointF(kSide, 0), QPointF(kSide, kSide), QPointF(0, kSide)};
      // Joins a corner with its two neighbours, which covers half the square. Adding 3 modulo 4
      // finds the previous corner without going negative.
      const QPointF triangle[3] = {corners[corner], corners[(corner + 1) % 4], corners[(corner + 3) % 4]};
      painter.drawPolygon(triangle, 3);
      break;
    }
    case 4:  // frame
      // The whole mask becomes white first, then a black rounded rectangle cuts the opening. It
      // ends at 470 at most, so a white border remains on every side.
      painter.drawRect(canvas.rect());
      painter.setBrush(Qt::black);
      painter.drawRoundedRect(QRectF(r.Range(40, 90), r.Range(40, 90), r.Range(300, 380), r.Range(300, 380)), 18, 18);
      break;
    default: {  // diamond
      const double s = r.Range(150, 230);
      const QPointF diamond[4] = {QPointF(256, 256 - s), QPointF(256 + s, 256), QPointF(256, 256 + s),
                                  QPointF(256 - s, 256)};
      painter.drawPolygon(diamond, 4);
    }
  }
  painter.end();
  // Painting happens in RGB, and the result is brought to the same grey format that GreyField
  // produces. Antialiased edges survive as grey pixels.
  return canvas.convertToFormat(QImage::Format_Grayscale8);
}

QImage RadialMask(VxArtRandom& r, int aIndex) {
  const double cx = r.Range(150, 362);
  const double cy = r.Range(150, 362);
  const bool invert = aIndex % 2 == 1;
  switch (aIndex % 6) {
    case 0:
    case 1: {
      const double inner = r.Range(40, 140);
      // Adding at least 100 keeps the outer radius above the inner one, as SmoothStep needs. Cases
      // 0 and 1 share this code, and the odd one is inverted.
      const double outer = inner + r.Range(100, 260);
      return GreyField([&](int x, int y) {
        const double v = 1.0 - SmoothStep(inner, outer, std::hypot(x - cx, y - cy));
        return invert ? 1.0 - v : v;
      });
    }
    case 2:
    case 3: {
      const double period = r.Range(50, 110);
      const double softness = aIndex % 6 == 2 ? 0.45 : 0.06;
      return GreyField([&](int x, int y) {
        const double phase = std::fmod(std::hypot(x - cx, y - cy), period) / period;
        // The expression folds each period into a triangle wave that is 1 at the centre and at
        // every full period and 0 halfway, so there is no jump where fmod wraps. The wide softness
        // gives ripples, the narrow one crisp rings.
        return SmoothStep(0.5 - softness, 0.5 + softness, std::fabs(phase * 2.0 - 1.0));
      });
    }
    case 4: {
      const int wedges = r.Int(5, 12);
      const double turn = r.Range(0, 2 * kPi);
      return GreyField([&](int x, int y) {
        const double a = std::atan2(y - cy, x - cx) + turn;
        // The wedge count is whole, so the jump of a full turn in atan2 shifts the sine by
        // complete periods and leaves no seam. A count of 6 gives six white and six black wedges.
        return SmoothStep(-0.15, 0.15, std::sin(a * wedges));
      });
    }
    default: {
      const double rx = r.Range(140, 230);
      const double ry = r.Range(90, 200);
      return GreyField([&](int x, int y) {
        const double d = std::hypot((x - cx) / rx, (y - cy) / ry);
        return 1.0 - SmoothStep(0.8, 1.2, d);
      });
    }
  }
}

QImage OrganicMask(VxArtRandom& r, int aIndex) {
  const VxNoise noise(r.Next());
  switch (aIndex % 4) {
    case 0: {
      const double scale = r.Range(2.0, 4.0) / kSide;
      const double edge = r.Range(0.04, 0.2);
      return GreyField([&](int x, int y) { return SmoothStep(-edge, edge, noise.Fbm(x * scale, y * scale, 5)); });
    }
    case 1: {
      const double base = r.Range(0.35, 0.65) * kSide;
      const double amplitude = r.Range(30, 90);
      const double frequency = r.Range(1.0, 3.0) * 2 * kPi / kSide;
      const bool vertical = r.Chance(0.5);
      return GreyField([&](int x, int y) {
        const double along = vertical ? y : x;
        const double across = vertical ? x : y;
        // The boundary is a sine wave roughened by noise read along a single row, so it depends
        // only on the position along it. Pixels to the right of it, or below it, turn white within
        // 6 pixels.
        const double boundary = base + amplitude * std::sin(along * frequency) + 25.0 * noise.Fbm(along * 0.01, 3.3, 3);
        return SmoothStep(-6, 6, across - boundary);
      });
    }
    case 2: {
      const double scale = r.Range(1.2, 2.2) / kSide;
      return GreyField([&](int x, int y) {
        const double gradient = static_cast<double>(y) / kSide;
        // Fades from black at the top to white at the bottom, with noise breaking up the
        // transition. Without noise the ramp would run from about y = 179 to 333.
        return SmoothStep(0.35, 0.65, gradient + 0.45 * noise.Fbm(x * scale, y * scale, 5));
      });
    }
    default: {
      const double scale = r.Range(3.0, 6.0) / kSide;
      const double cx = r.Range(180, 332);
      const double cy = r.Range(180, 332);
      return GreyField([&](int x, int y) {
        const double d = std::hypot(x - cx, y - cy) / (kSide * 0.45);
        // A blob around the centre whose rim is moved by noise. Without noise the half-grey line
        // would be a circle of about 150 pixels, 0.65 of the 230 that make d equal 1.
        return SmoothStep(-0.08, 0.08, 0.65 - d + 0.35 * noise.Fbm(x * scale, y * scale, 4));
      });
    }
  }
}

}  // namespace

// Fills the lattice with values from -1 to 1 using its own generator. The same seed therefore
// gives the same field, and the caller's generator advances only by the draw that supplied the
// seed.
VxNoise::VxNoise(std::uint64_t aSeed) {
  VxArtRandom random(aSeed);
  for (float& value : mValues) value = static_cast<float>(random.Unit() * 2.0 - 1.0);
}

// Blends the four lattice values around the point, so the result never leaves their range. Eased
// weights flatten the slope at lattice points and hide the grid. The lattice has 256 by 256
// entries and repeats every 256 units.
double VxNoise::At(double aX, double aY) const {
  const double fx = std::floor(aX);
  const double fy = std::floor(aY);
  // Floor and the bit mask together also wrap negative coordinates correctly: -0.25 has floor -1,
  // which becomes column 255, with column 0 as its right neighbour and a fraction of 0.75.
  const int x0 = static_cast<int>(static_cast<std::int64_t>(fx) & 255);
  const int y0 = static_cast<int>(static_cast<std::int64_t>(fy) & 255);
  const int x1 = (x0 + 1) & 255;
  const int y1 = (y0 + 1) & 255;
  const double tx = Smooth(aX - fx);
  const double ty = Smooth(aY - fy);
  const double a = mValues[y0 * 256 + x0];
  const double b = mValues[y0 * 256 + x1];
  const double c = mValues[y1 * 256 + x0];
  const double d = mValues[y1 * 256 + x1];
  return (a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * ty;
}

double VxNoise::Fbm(double aX, double aY, int aOctaves, double aGain) const {
  double sum = 0.0;
  double amplitude = 0.5;
  double frequency = 1.0;
  for (int octave = 0; octave < aOctaves; ++octave) {
    // Each octave doubles the frequency and scales the amplitude by the gain. The offsets keep the
    // octaves' lattice points from lining up at the origin. With a gain of 0.5 the amplitudes add
    // up to less than 1; zero octaves return 0.
    sum += amplitude * At(aX * frequency + octave * 17.1, aY * frequency + octave * 31.7);
    frequency *= 2.0;
    amplitude *= aGain;
  }
  return sum;
}

// Mixes all four channels, alpha included, in 8-bit steps with rounding. Outside 0..1 the factor
// is clamped, so the result is then one of the two inputs' values.
QColor MixColour(const QColor& aA, const QColor& aB, double aT) {
  const double t = Clamp01(aT);
  return QColor(static_cast<int>(std::lround(aA.red() + (aB.red() - aA.red()) * t)),
                static_cast<int>(std::lround(aA.green() + (aB.green() - aA.green()) * t)),
                static_cast<int>(std::lround(aA.blue() + (aB.blue() - aA.blue()) * t)),
                static_cast<int>(std::lround(aA.alpha() + (aB.alpha() - aA.alpha()) * t)));
}

QColor VxPalette::At(double aT) const {
  const double t = Clamp01(aT) * (mColours.size() - 1);
  // Capping the index at the last pair keeps i + 1 valid when the position is 1; the fraction is
  // then 1 and gives the last colour. With five colours, 0.6 becomes 2.4, which mixes 40 percent
  // of entry 3 into entry 2. Palettes need at least two colours.
  const std::size_t i = std::min(static_cast<std::size_t>(t), mColours.size() - 2);
  return MixColour(mColours[i], mColours[i + 1], t - i);
}

const std::vector<VxPalette>& ArtPalettes() {
  // Built once, on the first call, and kept until the program ends, so returned references stay
  // valid. Styles address colours by position, up to index 3 and back from the end, so each row
  // needs at least four. Adding or moving rows changes which palette existing pictures get.
  static const std::vector<VxPalette> palettes = [] {
    const std::vector<std::vector<const char*>> table = {
        {"#1a1a40", "#7a0bc0", "#fa58b6", "#ff9a3c", "#ffd56b"},  // sunset
        {"#03045e", "#0077b6", "#00b4d8", "#90e0ef", "#caf0f8"},  // ocean
        {"#1b2d1b", "#2d6a4f", "#52b788", "#b7e4c7", "#f1faee"},  // forest
        {"#1b0a0a", "#6a040f", "#d00000", "#f48c06", "#ffba08"},  // ember
        {"#2d00f7", "#8900f2", "#e500a4", "#ff8fab", "#ffd6ff"},  // vapour
        {"#3d2c2e", "#9c6644", "#e6a157", "#f2cc8f", "#f4f1de"},  // desert
        {"#0b3d3a", "#1b998b", "#7fd1b9", "#c9ead8", "#f4faf6"},  // mint
        {"#0b0c1f", "#1c1f4a", "#3a3f8f", "#7c83fd", "#c4c9ff"},  // night
        {"#3a0ca3", "#ff70a6", "#ff9770", "#ffd670", "#e9ff70"},  // candy
        {"#0d0d0d", "#2e2e2e", "#5c5c5c", "#a6a6a6", "#eeeeee"},  // noir
        {"#052f3a", "#0f5257", "#44a1a0", "#f4a259", "#f7d6a0"},  // teal and rust
        {"#231942", "#5e548e", "#9f86c0", "#be95c4", "#e0b1cb"},  // lavender
        {"#1e3d2f", "#3a7d44", "#9bc53d", "#fa7921", "#fde74c"},  // citrus
        {"#0f172a", "#1e3a8a", "#60a5fa", "#bfdbfe", "#f8fafc"},  // ice
        {"#003049", "#d62828", "#f77f00", "#fcbf49", "#eae2b7"},  // coral
        {"#10002b", "#3c096c", "#7b2cbf", "#c77dff", "#e0aaff"},  // dusk
        {"#2b2118", "#6f1d1b", "#99582a", "#bb9457", "#ffe6a7"},  // autumn
        {"#081c15", "#1b4332", "#40916c", "#95d5b2", "#d8f3dc"},  // jade
        {"#264653", "#2a9d8f", "#e9c46a", "#f4a261", "#e76f51"},  // retro
        {"#2d0320", "#6b0f3a", "#c9184a", "#ff758f", "#ffccd5"},  // rose
    };
    std::vector<VxPalette> result;
    for (const auto& row : table) {
      VxPalette palette;
      for (const char* colour : row) palette.mColours.emplace_back(QColor::fromString(QString::fromLatin1(colour)));
      result.push_back(std::move(palette));
    }
    return result;
  }();
  return palettes;
}

QImage PaintCoverPicture(int aLibrary, int aIndex) {
  VxArtRandom random(static_cast<std::uint64_t>(aLibrary) * 1000003ull + static_cast<std::uint64_t>(aIndex) * 7919ull +
                     17);
  const std::vector<VxPalette>& palettes = ArtPalettes();
  // Steps of 7 through 20 palettes share no common factor, so 20 consecutive indices of a library
  // each get a different one. Library 1 starts with palettes 3, 10 and 17. A row count divisible
  // by 7 would lose this variety.
  const VxPalette& palette = palettes[(static_cast<std::size_t>(aIndex) * 7 + aLibrary * 3) % palettes.size()];
  using Style = QImage (*)(VxArtRandom&, const VxPalette&);
  static const std::vector<std::vector<Style>> styles = {
      {GradientGlow, Bokeh, SilkWaves}, {LowPoly, Bauhaus, RingsAndRays}, {Landscape, FluidNoise, SilkWaves},
      {Marble, Halftone, Stripes},      {Nebula, Synthwave, NeonCurves},
  };
  // Libraries count from 1, and a lower number would give an invalid position. Library 6 shares
  // the styles of library 1 but has another seed. Within a library the index cycles through the
  // three styles, so index 3 returns to the first.
  const std::vector<Style>& own = styles[static_cast<std::size_t>((aLibrary - 1) % 5)];
  return own[static_cast<std::size_t>(aIndex) % own.size()](random, palette);
}

QImage PaintMask(int aLibrary, int aIndex) {
  // The multipliers differ from those for covers, so a mask does not start from the seed of the
  // cover with the same numbers. Library 1 with index 0 gives 2000008 here and 1000020 there.
  VxArtRandom random(static_cast<std::uint64_t>(aLibrary) * 2000003ull +
                     static_cast<std::uint64_t>(aIndex) * 104729ull + 5);
  // The library alone decides the family of masks, repeating after four, so library 5 is soft
  // gradients again. The index then selects the variant or direction within that family.
  switch ((aLibrary - 1) % 4) {
    case 0:
      return SoftGradientMask(random, aIndex);
    case 1:
      return HardShapeMask(random, aIndex);
    case 2:
      return RadialMask(random, aIndex);
    default:
      return OrganicMask(random, aIndex);
  }
}
