/*
 * Paints cartoon singers, props and small icons with QPainter and hands them back as lists of
 * pictures named as PNG files. One scene table drives the character pictures: it gives a name
 * prefix, a variant count and a paint function, and the list of prefixes is read from that same
 * table, so the two cannot drift apart. A paint function draws the figure and its props one after
 * the other onto a transparent image, and later calls cover earlier ones, so the order of calls is
 * the stacking order. Many helpers leave their own pen and brush set on the painter, so drawing
 * code sets both before relying on them. Shapes come from fixed numbers and not from a random
 * source; only the lettering depends on the font passed in.
 */
#include "VxCharacters.h"

#include <QConicalGradient>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cmath>
#include <cstdio>
#include <functional>
#include <map>

#include "VxArtKit.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
// Side of a character picture in pixels. The scenes place things with literal coordinates made for
// this size and nothing rescales them, so a change here alone crops the pictures or leaves an
// empty margin.
constexpr int kSide = 256;

// Chooses eyes and mouth in DrawTuvoran. Happy, Wink, Cool and Calm share the smile and differ
// only in the eyes; Happy and Surprised share the open eyes and differ only in the mouth.
enum class Mood { Happy, Sad, Surprised, Wink, Cool, Calm, Singing };
// Hold is the one pose painted in front of the body; the other poses go behind it, so the body
// hides their shoulder ends.
enum class Arms { Down, Up, Wave, Hold, Hips };

// The scenes fill this by position as {body, mood, arms, headphones}, so reordering the fields or
// putting a new one in between changes or breaks those initialisers.
struct Look {
  QColor mBody;
  Mood mMood = Mood::Happy;
  Arms mArms = Arms::Down;
  bool mHeadphones = false;
};

const QColor kOutline(40, 34, 60);

// The order matters, because Colour picks by index and wraps at the end. Even a colour appended at
// the end changes pictures: index 5 gives the first colour now and would give the new one then.
const std::vector<QColor>& BodyColours() {
  static const std::vector<QColor> colours = {QColor("#2ec4b6"), QColor("#ff6b6b"), QColor("#9b5de5"),
                                              QColor("#f9c74f"), QColor("#4d96ff")};
  return colours;
}

QImage Transparent(int aWidth, int aHeight) {
  QImage picture(aWidth, aHeight, QImage::Format_ARGB32);
  // QImage does not initialise its pixels, so without this fill the unpainted parts would show
  // whatever was in memory.
  picture.fill(QColor(0, 0, 0, 0));
  return picture;
}

// Render hints belong to the painter and not to the image, so each new painter has to go through
// here before it draws.
void Prepare(QPainter& aPainter) {
  aPainter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
}

// Text centred in a box, drawn as a path so that it looks the same everywhere.
void CentredText(QPainter& aPainter, const QFont& aFont, int aPixelSize, const QRectF& aBox, const QString& aText,
                 const QColor& aColour) {
  // The copy lets the pixel size replace whatever size the caller's font has. The text is neither
  // shrunk nor clipped to the box, so the caller must choose a size that fits.
  QFont font = aFont;
  font.setPixelSize(aPixelSize);
  QPainterPath path;
  path.addText(0, 0, font, aText);
  const QRectF bounds = path.boundingRect();
  // addText puts the baseline at y = 0, so the glyphs lie mostly above it. Moving by the
  // difference of the two centres centres the drawn shape itself, so a narrow "i" or "!" sits in
  // the middle whatever its side bearings are.
  path.translate(aBox.center() - bounds.center());
  aPainter.setPen(Qt::NoPen);
  aPainter.setBrush(aColour);
  aPainter.drawPath(path);
}

void Note(QPainter& aPainter, QPointF aAt, double aSize, const QColor& aColour) {
  aPainter.setPen(QPen(aColour, aSize * 0.16, Qt::SolidLine, Qt::RoundCap));
  aPainter.drawLine(aAt + QPointF(aSize * 0.32, 0), aAt + QPointF(aSize * 0.32, -aSize));
  aPainter.drawLine(aAt + QPointF(aSize * 0.32, -aSize), aAt + QPointF(aSize * 0.75, -aSize * 0.72));
  aPainter.setPen(Qt::NoPen);
  aPainter.setBrush(aColour);
  // Only the tilt of the head is undone by the restore. The pen and brush were set before the
  // save, so the caller gets the painter back with no pen and with aColour as its brush.
  aPainter.save();
  aPainter.translate(aAt);
  aPainter.rotate(-20);
  aPainter.drawEllipse(QPointF(0, 0), aSize * 0.36, aSize * 0.26);
  aPainter.restore();
}

// The same line is stroked twice, 15 wide in the outline colour and then 9 wide in the body
// colour, which leaves a border of 3 on either side. Swapping the strokes would hide the colour.
void Arm(QPainter& aPainter, QPointF aFrom, QPointF aTo, const QColor& aBody) {
  aPainter.setPen(QPen(kOutline, 15, Qt::SolidLine, Qt::RoundCap));
  aPainter.drawLine(aFrom, aTo);
  aPainter.setPen(QPen(aBody, 9, Qt::SolidLine, Qt::RoundCap));
  aPainter.drawLine(aFrom, aTo);
}

// The Tuvoran: a round singer with a note on its antenna. aCentre is the middle of the body, aScale 1
// gives a body about 120 pixels wide.
void DrawTuvoran(QPainter& aPainter, QPointF aCentre, double aScale, const Look& aLook) {
  // From here to the restore at the end, coordinates are relative to the middle of the body, with
  // y growing downwards. The scale also widens the pens: a width of 4 becomes 5.4 at scale 1.35.
  // The save and restore keep the caller's transform, pen and brush unchanged.
  aPainter.save();
  aPainter.translate(aCentre);
  aPainter.scale(aScale, aScale);
  const QColor body = aLook.mBody;
  const QColor dark = MixColour(body, QColor(0, 0, 0), 0.35);
  const QColor light = MixColour(body, QColor(255, 255, 255), 0.45);

  // Antenna with its note.
  aPainter.setPen(QPen(kOutline, 4, Qt::SolidLine, Qt::RoundCap));
  aPainter.setBrush(Qt::NoBrush);
  QPainterPath antenna;
  antenna.moveTo(0, -52);
  antenna.cubicTo(4, -70, 16, -74, 18, -86);
  aPainter.drawPath(antenna);
  // The note head covers the tip of the antenna at (18, -86). Its stem reaches y = -106, the
  // highest point of the figure: at scale 1.35 around y = 148 that is about 5 pixels below the top
  // of the picture, so a bigger scale or a higher centre soon cuts it off.
  Note(aPainter, QPointF(14, -84), 22, kOutline);

  // Feet.
  aPainter.setPen(QPen(kOutline, 3));
  aPainter.setBrush(dark);
  aPainter.drawEllipse(QPointF(-24, 54), 17, 9);
  aPainter.drawEllipse(QPointF(24, 54), 17, 9);

  // Arms behind the body when they hang down.
  const QPointF leftShoulder(-52, 8);
  const QPointF rightShoulder(52, 8);
  // Called twice, with false before the body is painted and with true at the very end. Each pose
  // draws in exactly one of the two passes; a new pose must test aFront too, or its arms are
  // painted twice and end up over the face as well.
  auto arms = [&](bool aFront) {
    switch (aLook.mArms) {
      case Arms::Down:
        if (!aFront) {
          Arm(aPainter, leftShoulder, QPointF(-70, 36), body);
          Arm(aPainter, rightShoulder, QPointF(70, 36), body);
        }
        break;
      case Arms::Up:
        if (!aFront) {
          Arm(aPainter, leftShoulder, QPointF(-78, -40), body);
          Arm(aPainter, rightShoulder, QPointF(78, -40), body);
        }
        break;
      case Arms::Wave:
        if (!aFront) {
          Arm(aPainter, leftShoulder, QPointF(-70, 36), body);
          Arm(aPainter, rightShoulder, QPointF(84, -30), body);
        }
        break;
      case Arms::Hold:
        if (aFront) {
          Arm(aPainter, leftShoulder, QPointF(-26, 26), body);
          Arm(aPainter, rightShoulder, QPointF(26, 26), body);
        }
        break;
      // A bent arm is two strokes that share the elbow at (72, 22) or its mirror image, with the
      // hand coming back to the edge of the body.
      case Arms::Hips:
        if (!aFront) {
          Arm(aPainter, leftShoulder, QPointF(-72, 22), body);
          Arm(aPainter, QPointF(-72, 22), QPointF(-56, 34), body);
          Arm(aPainter, rightShoulder, QPointF(72, 22), body);
          Arm(aPainter, QPointF(72, 22), QPointF(56, 34), body);
        }
        break;
    }
  };
  arms(false);

  // Body.
  QRadialGradient fill(-20, -24, 80);
  fill.setColorAt(0.0, light);
  fill.setColorAt(0.6, body);
  fill.setColorAt(1.0, dark);
  aPainter.setPen(QPen(kOutline, 4));
  aPainter.setBrush(fill);
  // Four curves run clockwise from the top and end where they began, so the outline closes by
  // itself. The left half mirrors the right one, so a change to one side needs its counterpart on
  // the other. Control points on both sides of a join lie nearly in line with it, which avoids a
  // visible kink.
  QPainterPath shape;
  shape.moveTo(0, -56);
  shape.cubicTo(44, -56, 62, -22, 60, 12);
  shape.cubicTo(58, 44, 34, 58, 0, 58);
  shape.cubicTo(-34, 58, -58, 44, -60, 12);
  shape.cubicTo(-62, -22, -44, -56, 0, -56);
  aPainter.drawPath(shape);
  // Belly.
  aPainter.setPen(Qt::NoPen);
  aPainter.setBrush(QColor(255, 255, 255, 70));
  aPainter.drawEllipse(QPointF(0, 28), 30, 20);

  // Cheeks.
  aPainter.setBrush(QColor(255, 120, 150, 120));
  aPainter.drawEllipse(QPointF(-34, 8), 9, 6);
  aPainter.drawEllipse(QPointF(34, 8), 9, 6);

  // Eyes.
  auto eye = [&](double aX, bool aClosed) {
    // A closed eye is a single arc bulging upwards. The control point at -20 pulls the curve only
    // half way from -12, so its top is at -16.
    if (aClosed) {
      aPainter.setPen(QPen(kOutline, 4, Qt::SolidLine, Qt::RoundCap));
      aPainter.setBrush(Qt::NoBrush);
      QPainterPath lid;
      lid.moveTo(aX - 10, -12);
      lid.quadTo(aX, -20, aX + 10, -12);
      aPainter.drawPath(lid);
      return;
    }
    aPainter.setPen(QPen(kOutline, 3));
    aPainter.setBrush(Qt::white);
    aPainter.drawEllipse(QPointF(aX, -14), 12, 15);
    aPainter.setPen(Qt::NoPen);
    aPainter.setBrush(kOutline);
    // A sad look lowers pupil and highlight by 3 together. The sideways shift of the pupil is +2
    // for both eyes and not mirrored, so they look in the same direction: the pupils sit at x =
    // -18 and x = 22.
    const double look = aLook.mMood == Mood::Sad ? 3 : 0;
    aPainter.drawEllipse(QPointF(aX + 2, -12 + look), 6.5, 8);
    aPainter.setBrush(Qt::white);
    aPainter.drawEllipse(QPointF(aX + 4.5, -16 + look), 2.5, 2.8);
  };
  // Dark glasses take the place of the eyes, which are not drawn at all here. The bridge runs from
  // -6 to 6, exactly between the inner edges of the two lenses.
  if (aLook.mMood == Mood::Cool) {
    aPainter.setPen(QPen(kOutline, 3));
    aPainter.setBrush(QColor(20, 20, 30));
    aPainter.drawRoundedRect(QRectF(-40, -26, 34, 22), 6, 6);
    aPainter.drawRoundedRect(QRectF(6, -26, 34, 22), 6, 6);
    aPainter.drawLine(QPointF(-6, -20), QPointF(6, -20));
    aPainter.setPen(QPen(QColor(255, 255, 255, 160), 3, Qt::SolidLine, Qt::RoundCap));
    aPainter.drawLine(QPointF(-34, -20), QPointF(-26, -20));
    aPainter.drawLine(QPointF(12, -20), QPointF(20, -20));
  } else {
    const bool closed = aLook.mMood == Mood::Calm || aLook.mMood == Mood::Singing;
    eye(-20, closed);
    // A wink closes only the eye on the right side of the picture.
    eye(20, closed || aLook.mMood == Mood::Wink);
  }
  if (aLook.mMood == Mood::Sad) {
    aPainter.setPen(QPen(kOutline, 3.5, Qt::SolidLine, Qt::RoundCap));
    aPainter.drawLine(QPointF(-30, -36), QPointF(-12, -30));
    aPainter.drawLine(QPointF(30, -36), QPointF(12, -30));
  }

  // Mouth.
  aPainter.setPen(QPen(kOutline, 3.5, Qt::SolidLine, Qt::RoundCap));
  // As y grows downwards, a control point above the ends gives a frown and one below them gives a
  // smile: the frown's middle is at 17 against ends at 22, the smile's at 22 against ends at 12.
  switch (aLook.mMood) {
    case Mood::Sad: {
      aPainter.setBrush(Qt::NoBrush);
      QPainterPath frown;
      frown.moveTo(-12, 22);
      frown.quadTo(0, 12, 12, 22);
      aPainter.drawPath(frown);
      // The tear has no outline, so the pen is dropped only after the frown has been stroked.
      aPainter.setPen(Qt::NoPen);
      aPainter.setBrush(QColor(120, 190, 255));
      QPainterPath tear;
      tear.moveTo(-26, 0);
      tear.cubicTo(-20, 10, -18, 16, -24, 18);
      tear.cubicTo(-30, 18, -31, 10, -26, 0);
      aPainter.drawPath(tear);
      break;
    }
    case Mood::Surprised:
    case Mood::Singing:
      aPainter.setBrush(QColor(120, 30, 50));
      aPainter.drawEllipse(QPointF(0, 18), 8, aLook.mMood == Mood::Singing ? 10 : 8);
      break;
    // Moods without a case of their own get the smile, and so would a mood added to the enum
    // later.
    default: {
      aPainter.setBrush(QColor(120, 30, 50));
      QPainterPath smile;
      smile.moveTo(-14, 12);
      smile.quadTo(0, 32, 14, 12);
      // Filling would close the shape anyway, but the straight upper lip is stroked only because
      // the path is closed here.
      smile.closeSubpath();
      aPainter.drawPath(smile);
    }
  }

  if (aLook.mHeadphones) {
    aPainter.setPen(QPen(kOutline, 7, Qt::SolidLine, Qt::RoundCap));
    aPainter.setBrush(Qt::NoBrush);
    // drawArc counts in sixteenths of a degree, anticlockwise from the right. The band therefore
    // runs from 10 to 170 degrees over the head and ends at about y = -26, where the ear cups
    // begin.
    aPainter.drawArc(QRectF(-62, -72, 124, 110), 10 * 16, 160 * 16);
    aPainter.setPen(QPen(kOutline, 3));
    aPainter.setBrush(QColor(60, 60, 80));
    aPainter.drawRoundedRect(QRectF(-70, -26, 18, 34), 7, 7);
    aPainter.drawRoundedRect(QRectF(52, -26, 18, 34), 7, 7);
  }
  // Held arms go over the belly and must be painted before the restore, because they use the
  // figure's own coordinates.
  arms(true);
  aPainter.restore();
}

// ---- Props ----

void Cassette(QPainter& p, QPointF c, const QFont&) {
  // Props are placed around c in picture pixels and do not follow the scale of the figure that
  // holds them, so a new figure scale means checking the prop's position by hand.
  p.setPen(QPen(kOutline, 3));
  p.setBrush(QColor(70, 70, 90));
  p.drawRoundedRect(QRectF(c.x() - 44, c.y() - 28, 88, 56), 6, 6);
  p.setBrush(QColor(250, 220, 120));
  p.drawRect(QRectF(c.x() - 36, c.y() - 22, 72, 22));
  p.setBrush(Qt::white);
  p.drawEllipse(QPointF(c.x() - 18, c.y() + 10), 8, 8);
  p.drawEllipse(QPointF(c.x() + 18, c.y() + 10), 8, 8);
  p.setBrush(QColor(40, 30, 30));
  p.drawRect(QRectF(c.x() - 10, c.y() + 6, 20, 8));
}

void Disc(QPainter& p, QPointF c, const QFont&) {
  // The first and last stops have the same colour, so the sweep closes without a visible seam at
  // its starting angle.
  QConicalGradient shine(c, 30);
  shine.setColorAt(0.0, QColor("#e0e0ff"));
  shine.setColorAt(0.25, QColor("#ffd6f6"));
  shine.setColorAt(0.5, QColor("#c6fff2"));
  shine.setColorAt(0.75, QColor("#fff6c2"));
  shine.setColorAt(1.0, QColor("#e0e0ff"));
  p.setPen(QPen(kOutline, 3));
  p.setBrush(shine);
  p.drawEllipse(c, 40, 40);
  // The middle is painted opaque white; it is not a transparent hole.
  p.setBrush(QColor(255, 255, 255));
  p.drawEllipse(c, 10, 10);
}

void Laptop(QPainter& p, QPointF c, const QFont&) {
  p.setPen(QPen(kOutline, 3));
  p.setBrush(QColor(90, 100, 120));
  p.drawRoundedRect(QRectF(c.x() - 56, c.y() - 46, 112, 72), 6, 6);
  QLinearGradient screen(c.x(), c.y() - 40, c.x(), c.y() + 20);
  screen.setColorAt(0, QColor("#4d96ff"));
  screen.setColorAt(1, QColor("#9b5de5"));
  p.setBrush(screen);
  p.drawRect(QRectF(c.x() - 48, c.y() - 38, 96, 56));
  p.setPen(QPen(QColor(255, 255, 255, 200), 3, Qt::SolidLine, Qt::RoundCap));
  // The remainder gives uneven bars that are the same on each run: heights 10, 19, 28, 37, 18 and
  // 27. A height cannot exceed 10 + 27 = 37, which ends 29 above c and so stays below the screen's
  // top edge at 38 above.
  for (int i = 0; i < 6; ++i)
    p.drawLine(QPointF(c.x() - 36 + i * 14, c.y() + 8), QPointF(c.x() - 36 + i * 14, c.y() + 8 - (10 + (i * 37) % 28)));
  p.setPen(QPen(kOutline, 3));
  p.setBrush(QColor(150, 160, 180));
  p.drawRoundedRect(QRectF(c.x() - 66, c.y() + 26, 132, 12), 4, 4);
}

void DiscoBall(QPainter& p, QPointF c, const QFont&) {
  p.setPen(QPen(kOutline, 2));
  p.drawLine(QPointF(c.x(), c.y() - 60), QPointF(c.x(), c.y() - 30));
  QRadialGradient ball(c.x() - 10, c.y() - 10, 40);
  ball.setColorAt(0, QColor(255, 255, 255));
  ball.setColorAt(1, QColor(150, 160, 190));
  p.setBrush(ball);
  p.drawEllipse(c, 30, 30);
  p.setPen(QPen(QColor(90, 100, 130), 1.2));
  // Cosine and sine of the same angle put both ends of a line on the ball's circle of radius 30.
  // For i = 2 the line lies 23.5 below the centre and is 18.6 long to either side.
  for (int i = -2; i <= 2; ++i) {
    p.drawLine(QPointF(c.x() - 30 * std::cos(i * 0.45), c.y() + 30 * std::sin(i * 0.45)),
               QPointF(c.x() + 30 * std::cos(i * 0.45), c.y() + 30 * std::sin(i * 0.45)));
    p.drawEllipse(c, 30 * std::fabs(std::sin((i + 2.5) * 0.6)), 30);
  }
  p.setPen(QPen(QColor(255, 240, 150), 3, Qt::SolidLine, Qt::RoundCap));
  for (int i = 0; i < 8; ++i) {
    // Eight rays, 45 degrees apart, start at radius 38, clear of the ball. Without the added 0.3
    // the ray for i = 6 would point straight up and fall on the string.
    const double a = i * kPi / 4 + 0.3;
    p.drawLine(QPointF(c.x() + 38 * std::cos(a), c.y() + 38 * std::sin(a)),
               QPointF(c.x() + 50 * std::cos(a), c.y() + 50 * std::sin(a)));
  }
}

// The text is painted at a fixed 44 pixels, so the board has room for only a character or so.
void SignBoard(QPainter& p, QPointF c, const QFont& aFont, const QString& aText, const QColor& aColour) {
  p.setPen(QPen(kOutline, 3));
  p.setBrush(aColour);
  p.drawRoundedRect(QRectF(c.x() - 34, c.y() - 34, 68, 68), 14, 14);
  CentredText(p, aFont, 44, QRectF(c.x() - 34, c.y() - 34, 68, 68), aText, Qt::white);
}

void Guitar(QPainter& p, QPointF c, const QFont&) {
  // Works in its own rotated coordinates, so save and restore must enclose everything. The
  // negative angle leans the neck to the left. The neck is painted first, and the body then covers
  // its lower end.
  p.save();
  p.translate(c);
  p.rotate(-35);
  p.setPen(QPen(kOutline, 3));
  p.setBrush(QColor(120, 70, 40));
  p.drawRect(QRectF(-5, -80, 10, 60));
  p.setBrush(QColor(230, 120, 50));
  QPainterPath body;
  body.addEllipse(QPointF(0, 0), 26, 24);
  body.addEllipse(QPointF(0, 30), 32, 28);
  p.drawPath(body.simplified());
  p.setBrush(QColor(60, 30, 20));
  p.drawEllipse(QPointF(0, 8), 9, 9);
  p.drawRect(QRectF(-8, -90, 16, 14));
  p.setPen(QPen(QColor(240, 240, 220), 1));
  for (int i = -1; i <= 1; ++i) p.drawLine(QPointF(i * 2.5, -80), QPointF(i * 2.5, 40));
  p.restore();
}

void Microphone(QPainter& p, QPointF c, const QFont&) {
  p.setPen(QPen(kOutline, 3));
  p.setBrush(QColor(60, 60, 70));
  // The handle begins at c itself, and the head painted after it reaches 6 below c, hiding the
  // handle's top edge.
  p.drawRoundedRect(QRectF(c.x() - 6, c.y(), 12, 44), 5, 5);
  QRadialGradient head(c.x() - 6, c.y() - 14, 24);
  head.setColorAt(0, QColor(230, 230, 240));
  head.setColorAt(1, QColor(130, 130, 150));
  p.setBrush(head);
  p.drawEllipse(QPointF(c.x(), c.y() - 10), 16, 16);
  p.setPen(QPen(QColor(90, 90, 110), 1.2));
  p.drawLine(QPointF(c.x() - 14, c.y() - 10), QPointF(c.x() + 14, c.y() - 10));
  p.drawLine(QPointF(c.x(), c.y() - 24), QPointF(c.x(), c.y() + 4));
}

void SheetMusic(QPainter& p, QPointF c, const QFont&) {
  p.setPen(QPen(kOutline, 3));
  p.setBrush(QColor(255, 252, 240));
  p.drawRect(QRectF(c.x() - 40, c.y() - 50, 80, 100));
  p.setPen(QPen(QColor(60, 60, 80), 1.3));
  for (int staff = 0; staff < 2; ++staff) {
    for (int line = 0; line < 5; ++line) {
      // Lines are 5 apart and the staves 42, so the first staff spans -36 to -16 and the second 6
      // to 26 around c. The note positions below are chosen against these numbers.
      const double y = c.y() - 36 + staff * 42 + line * 5;
      p.drawLine(QPointF(c.x() - 32, y), QPointF(c.x() + 32, y));
    }
  }
  Note(p, QPointF(c.x() - 18, c.y() - 22), 14, QColor(30, 30, 50));
  Note(p, QPointF(c.x() + 6, c.y() - 27), 14, QColor(30, 30, 50));
  Note(p, QPointF(c.x() - 8, c.y() + 22), 14, QColor(30, 30, 50));
}

void MixingDesk(QPainter& p, QPointF c, const QFont&) {
  p.setPen(QPen(kOutline, 3));
  p.setBrush(QColor(70, 75, 95));
  QPolygonF desk;
  desk << QPointF(c.x() - 90, c.y() + 30) << QPointF(c.x() + 90, c.y() + 30) << QPointF(c.x() + 76, c.y() - 14)
       << QPointF(c.x() - 76, c.y() - 14);
  p.drawPolygon(desk);
  for (int i = 0; i < 8; ++i) {
    const double x = c.x() - 64 + i * 18;
    p.setPen(QPen(QColor(30, 30, 40), 2));
    p.drawLine(QPointF(x, c.y() - 6), QPointF(x, c.y() + 22));
    p.setPen(QPen(kOutline, 1.5));
    p.setBrush(i % 3 == 0 ? QColor("#ff6b6b") : (i % 3 == 1 ? QColor("#f9c74f") : QColor("#2ec4b6")));
    // The remainder spreads the fader knobs without a random source: offsets 0, 11, 4, 15, 8, 1,
    // 12, 5. At the largest possible offset of 17 a knob ends at +21, still inside its slot, which
    // ends at +22.
    p.drawRect(QRectF(x - 4, c.y() - 2 + ((i * 29) % 18), 8, 6));
  }
}

void QuestionBubble(QPainter& p, QPointF c, const QFont& aFont) {
  p.setPen(QPen(kOutline, 3));
  p.setBrush(Qt::white);
  p.drawEllipse(c, 34, 30);
  // Two shrinking circles lead down and to the left, towards the thinking figure, so the bubble
  // belongs to the upper right of it.
  p.drawEllipse(QPointF(c.x() - 30, c.y() + 34), 7, 7);
  p.drawEllipse(QPointF(c.x() - 40, c.y() + 48), 4, 4);
  CentredText(p, aFont, 44, QRectF(c.x() - 34, c.y() - 30, 68, 60), "?", QColor("#9b5de5"));
}

void CheckeredFlag(QPainter& p, QPointF c, const QFont&) {
  p.setPen(QPen(kOutline, 4, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(QPointF(c.x() - 36, c.y() + 50), QPointF(c.x() - 36, c.y() - 50));
  p.setPen(QPen(kOutline, 2));
  for (int row = 0; row < 4; ++row) {
    for (int col = 0; col < 6; ++col) {
      p.setBrush((row + col) % 2 == 0 ? QColor(30, 30, 40) : QColor(250, 250, 250));
      // The shift depends on the column alone, so the four squares of a column move together and
      // the flag seems to ripple. It stays within 4 pixels up or down.
      const double wave = 4 * std::sin(col * 0.9);
      p.drawRect(QRectF(c.x() - 34 + col * 12, c.y() - 50 + row * 12 + wave, 12, 12));
    }
  }
}

void Coins(QPainter& p, QPointF c, const QFont& aFont) {
  // Stacked from the bottom up: each coin is 9 higher than the last and 16 tall, so it overlaps
  // the one beneath it.
  for (int i = 0; i < 4; ++i) {
    p.setPen(QPen(QColor(150, 100, 0), 2.5));
    p.setBrush(QColor(250, 200, 60));
    p.drawEllipse(QPointF(c.x() + 30, c.y() + 34 - i * 9), 22, 8);
  }
  p.setPen(QPen(QColor(150, 100, 0), 3));
  QRadialGradient gold(c.x() - 26, c.y() - 8, 40);
  gold.setColorAt(0, QColor(255, 240, 150));
  gold.setColorAt(1, QColor(230, 170, 30));
  p.setBrush(gold);
  p.drawEllipse(QPointF(c.x() - 18, c.y()), 30, 30);
  // The box is centred on (c.x - 18, c.y), the centre of the big coin, and has to move along with
  // it.
  CentredText(p, aFont, 36, QRectF(c.x() - 48, c.y() - 30, 60, 60), "$", QColor(150, 100, 0));
}

void CheckBadge(QPainter& p, QPointF c, const QFont&) {
  p.setPen(QPen(kOutline, 3));
  p.setBrush(QColor("#38b000"));
  p.drawEllipse(c, 32, 32);
  p.setPen(QPen(Qt::white, 8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  QPainterPath tick;
  tick.moveTo(c.x() - 15, c.y() + 1);
  tick.lineTo(c.x() - 4, c.y() + 12);
  tick.lineTo(c.x() + 16, c.y() - 11);
  p.setBrush(Qt::NoBrush);
  p.drawPath(tick);
}

void StopSign(QPainter& p, QPointF c, const QFont& aFont) {
  p.setPen(QPen(kOutline, 4, Qt::SolidLine, Qt::RoundCap));
  // The post starts 30 below c, behind the sign, whose flat lower side is about 33 below. It must
  // be painted before the octagon.
  p.drawLine(QPointF(c.x(), c.y() + 30), QPointF(c.x(), c.y() + 70));
  QPolygonF octagon;
  for (int i = 0; i < 8; ++i) {
    // The half step of 22.5 degrees puts flat sides at the top and bottom; without it a corner
    // would point up.
    const double a = kPi / 8 + i * kPi / 4;
    octagon << QPointF(c.x() + 36 * std::cos(a), c.y() + 36 * std::sin(a));
  }
  p.setPen(QPen(Qt::white, 4));
  p.setBrush(QColor("#d62828"));
  p.drawPolygon(octagon);
  CentredText(p, aFont, 18, QRectF(c.x() - 34, c.y() - 34, 68, 68), "STOP", Qt::white);
}

// aSize is a scale and not the width. At 30 the tip is 27 below c and the notch 10.5 above it.
// Both curves run between tip and notch, and the second mirrors the first.
void Heart(QPainter& p, QPointF c, double aSize, const QColor& aColour) {
  QPainterPath heart;
  heart.moveTo(c.x(), c.y() + aSize * 0.9);
  heart.cubicTo(c.x() - aSize * 1.3, c.y() + aSize * 0.1, c.x() - aSize * 0.7, c.y() - aSize * 1.0, c.x(),
                c.y() - aSize * 0.35);
  heart.cubicTo(c.x() + aSize * 0.7, c.y() - aSize * 1.0, c.x() + aSize * 1.3, c.y() + aSize * 0.1, c.x(),
                c.y() + aSize * 0.9);
  p.setPen(QPen(kOutline, 3));
  p.setBrush(aColour);
  p.drawPath(heart);
}

void WarningSign(QPainter& p, QPointF c, const QFont& aFont) {
  QPainterPath triangle;
  triangle.moveTo(c.x(), c.y() - 40);
  triangle.lineTo(c.x() + 44, c.y() + 34);
  triangle.lineTo(c.x() - 44, c.y() + 34);
  triangle.closeSubpath();
  p.setPen(QPen(kOutline, 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(QColor("#ffb703"));
  p.drawPath(triangle);
  // The box is centred 6 below c, because a triangle has its room in the lower part.
  CentredText(p, aFont, 44, QRectF(c.x() - 30, c.y() - 22, 60, 56), "!", kOutline);
}

void LightBulb(QPainter& p, QPointF c, const QFont&) {
  p.setPen(QPen(QColor(255, 220, 90), 3, Qt::SolidLine, Qt::RoundCap));
  for (int i = 0; i < 7; ++i) {
    // Angles run from -180 to 0 degrees in steps of 30. Negative means upwards here, so the seven
    // rays fan out over the top and leave the socket free.
    const double a = -kPi + i * kPi / 6;
    p.drawLine(QPointF(c.x() + 30 * std::cos(a), c.y() + 30 * std::sin(a)),
               QPointF(c.x() + 42 * std::cos(a), c.y() + 42 * std::sin(a)));
  }
  QRadialGradient glass(c.x() - 6, c.y() - 8, 30);
  glass.setColorAt(0, QColor(255, 255, 220));
  glass.setColorAt(1, QColor(255, 210, 60));
  p.setPen(QPen(kOutline, 3));
  p.setBrush(glass);
  p.drawEllipse(c, 22, 22);
  p.setBrush(QColor(150, 150, 170));
  p.drawRoundedRect(QRectF(c.x() - 10, c.y() + 18, 20, 16), 3, 3);
}

void Sparkles(QPainter& p, const std::vector<QPointF>& aAt, const QColor& aColour) {
  p.setPen(Qt::NoPen);
  p.setBrush(aColour);
  for (const QPointF& at : aAt) {
    QPainterPath star;
    star.moveTo(at.x(), at.y() - 9);
    // Each curve has the star's centre as its control point, which pulls the sides inwards between
    // the four tips.
    star.quadTo(at.x(), at.y(), at.x() + 9, at.y());
    star.quadTo(at.x(), at.y(), at.x(), at.y() + 9);
    star.quadTo(at.x(), at.y(), at.x() - 9, at.y());
    star.quadTo(at.x(), at.y(), at.x(), at.y() - 9);
    p.drawPath(star);
  }
}

// One picture of a prefix: aVariant chooses the colour and small differences.
using Painter = std::function<void(QPainter&, int aVariant, const QFont&)>;

// Wraps around the list, so a sum past the end is fine: variant 1 with shift 4 gives 5 % 5 = 0,
// the first colour. Figures in one picture differ in colour when their shifts differ by something
// other than a multiple of the list's length.
QColor Colour(int aVariant, int aShift = 0) {
  const auto& colours = BodyColours();
  return colours[static_cast<std::size_t>(aVariant + aShift) % colours.size()];
}

// Each entry is a prefix, its number of variants and its painter, which is called with 0 up to
// that number less one. The table is built on the first call, and its order is the order of both
// the prefixes and the finished pictures.
const std::vector<std::pair<std::string, std::pair<int, Painter>>>& Scenes() {
  // Captured by value below, because the painters live on in the static table after this call has
  // returned; a reference would dangle.
  const QPointF mid(128, 148);
  static const std::vector<std::pair<std::string, std::pair<int, Painter>>> scenes = {
      {"pose",
       {3,
        [mid](QPainter& p, int v, const QFont&) {
          // There is one arm pose and one mood for each of the three variants, taken together:
          // variant 1 winks with hands on hips and is the one with headphones. Raising the count
          // alone would repeat poses through the remainder.
          const Arms arms[3] = {Arms::Wave, Arms::Hips, Arms::Up};
          const Mood moods[3] = {Mood::Happy, Mood::Wink, Mood::Surprised};
          DrawTuvoran(p, mid, 1.35, {Colour(v), moods[v % 3], arms[v % 3], v == 1});
          if (v == 2) Sparkles(p, {QPointF(40, 60), QPointF(216, 70)}, QColor("#f9c74f"));
        }}},
      {"duet",
       {2,
        [](QPainter& p, int v, const QFont& f) {
          DrawTuvoran(p, QPointF(78, 156), 0.95, {Colour(v), Mood::Singing, Arms::Hold, false});
          Microphone(p, QPointF(78, 176), f);
          DrawTuvoran(p, QPointF(180, 156), 0.95, {Colour(v, 2), Mood::Happy, Arms::Wave, true});
          Note(p, QPointF(120, 54), 22, QColor("#ff6b6b"));
          Note(p, QPointF(150, 34), 18, QColor("#4d96ff"));
        }}},
      {"tuvorans",
       {2,
        [](QPainter& p, int v, const QFont&) {
          DrawTuvoran(p, QPointF(64, 166), 0.8, {Colour(v, 1), Mood::Wink, Arms::Up, false});
          DrawTuvoran(p, QPointF(192, 166), 0.8, {Colour(v, 3), Mood::Happy, Arms::Wave, false});
          // The middle singer comes last because it is larger and stands in front of the two at
          // the sides.
          DrawTuvoran(p, QPointF(128, 138), 0.95, {Colour(v), Mood::Singing, Arms::Up, true});
        }}},
      {"cassette",
       {2,
        [mid](QPainter& p, int v, const QFont& f) {
          DrawTuvoran(p, mid, 1.2, {Colour(v), Mood::Happy, Arms::Hold, false});
          // Painted after the figure so that it covers the hands. At scale 1.2 these end at x = 97
          // and 159, y = 179, inside the cassette's area; the other held props follow the same
          // order.
          Cassette(p, QPointF(128, 186), f);
        }}},
      {"cd",
       {2,
        [mid](QPainter& p, int v, const QFont& f) {
          DrawTuvoran(p, mid, 1.2, {Colour(v, 1), v ? Mood::Wink : Mood::Happy, Arms::Hold, false});
          Disc(p, QPointF(128, 190), f);
        }}},
      {"computer",
       {2,
        [](QPainter& p, int v, const QFont& f) {
          DrawTuvoran(p, QPointF(128, 120), 1.15, {Colour(v, 2), Mood::Happy, Arms::Down, v == 1});
          Laptop(p, QPointF(128, 200), f);
        }}},
      {"disco",
       {2,
        [](QPainter& p, int v, const QFont& f) {
          // The ball comes first so that the figure stays in front of it. The variant only moves
          // it from the left side to the right one.
          DiscoBall(p, QPointF(v ? 200 : 56, 64), f);
          DrawTuvoran(p, QPointF(128, 160), 1.15, {Colour(v, 3), Mood::Singing, Arms::Up, false});
        }}},
      {"information",
       {2,
        [mid](QPainter& p, int v, const QFont& f) {
          DrawTuvoran(p, mid, 1.2, {Colour(v, 4), Mood::Happy, Arms::Hold, false});
          SignBoard(p, QPointF(128, 190), f, "i", QColor("#4d96ff"));
        }}},
      {"instrument",
       {2,
        [mid](QPainter& p, int v, const QFont& f) {
          DrawTuvoran(p, mid, 1.2, {Colour(v), v ? Mood::Calm : Mood::Happy, Arms::Hold, false});
          Guitar(p, QPointF(136, 178), f);
        }}},
      {"microphone",
       {2,
        [mid](QPainter& p, int v, const QFont& f) {
          DrawTuvoran(p, mid, 1.2, {Colour(v, 1), Mood::Singing, Arms::Hold, false});
          Microphone(p, QPointF(128, 190), f);
          Note(p, QPointF(v ? 40 : 200, 70), 24, QColor("#9b5de5"));
        }}},
      {"sheet",
       {2,
        [mid](QPainter& p, int v, const QFont& f) {
          DrawTuvoran(p, mid, 1.2, {Colour(v, 2), Mood::Calm, Arms::Hold, false});
          SheetMusic(p, QPointF(128, 186), f);
        }}},
      {"studio",
       {2,
        [](QPainter& p, int v, const QFont& f) {
          DrawTuvoran(p, QPointF(128, 124), 1.15, {Colour(v, 3), v ? Mood::Cool : Mood::Happy, Arms::Down, true});
          MixingDesk(p, QPointF(128, 206), f);
        }}},
      {"question",
       {2,
        [](QPainter& p, int v, const QFont& f) {
          DrawTuvoran(p, QPointF(110, 158), 1.15, {Colour(v, 4), Mood::Surprised, Arms::Down, false});
          QuestionBubble(p, QPointF(200, 56), f);
        }}},
      {"finish",
       {2,
        [](QPainter& p, int v, const QFont& f) {
          DrawTuvoran(p, QPointF(104, 158), 1.15, {Colour(v), Mood::Happy, Arms::Wave, false});
          CheckeredFlag(p, QPointF(204, 96), f);
        }}},
      {"money",
       {2,
        [](QPainter& p, int v, const QFont& f) {
          DrawTuvoran(p, QPointF(100, 150), 1.1, {Colour(v, 1), Mood::Wink, Arms::Down, false});
          Coins(p, QPointF(196, 178), f);
        }}},
      {"ok",
       {2,
        [](QPainter& p, int v, const QFont& f) {
          DrawTuvoran(p, QPointF(110, 156), 1.15, {Colour(v, 2), Mood::Happy, Arms::Wave, false});
          CheckBadge(p, QPointF(206, 62), f);
        }}},
      {"sad",
       {2,
        [mid](QPainter& p, int v, const QFont&) {
          DrawTuvoran(p, mid, 1.3, {Colour(v, 4), Mood::Sad, Arms::Down, false});
        }}},
      {"stop",
       {2,
        [](QPainter& p, int v, const QFont& f) {
          DrawTuvoran(p, QPointF(100, 160), 1.1, {Colour(v, 3), Mood::Surprised, Arms::Down, false});
          StopSign(p, QPointF(200, 80), f);
        }}},
      {"handsup",
       {2,
        [mid](QPainter& p, int v, const QFont&) {
          DrawTuvoran(p, mid, 1.2, {Colour(v), Mood::Happy, Arms::Up, false});
          Sparkles(p, {QPointF(30, 50), QPointF(226, 44), QPointF(128, 20)}, QColor("#f9c74f"));
        }}},
      {"listening",
       {2,
        [mid](QPainter& p, int v, const QFont&) {
          DrawTuvoran(p, mid, 1.25, {Colour(v, 1), Mood::Calm, Arms::Down, true});
          Note(p, QPointF(36, 80), 22, QColor("#4d96ff"));
          Note(p, QPointF(210, 60), 26, QColor("#ff6b6b"));
        }}},
      {"heart",
       {2,
        [mid](QPainter& p, int v, const QFont&) {
          DrawTuvoran(p, mid, 1.2, {Colour(v, 2), Mood::Happy, Arms::Hold, false});
          Heart(p, QPointF(128, 188), 30, QColor("#ff4d6d"));
          Heart(p, QPointF(v ? 40 : 214, 60), 14, QColor("#ff8fab"));
        }}},
      {"hello",
       {2,
        [mid](QPainter& p, int v, const QFont&) {
          DrawTuvoran(p, mid, 1.3, {Colour(v, 3), v ? Mood::Wink : Mood::Happy, Arms::Wave, false});
        }}},
      {"warning",
       {2,
        [](QPainter& p, int v, const QFont& f) {
          DrawTuvoran(p, QPointF(100, 160), 1.1, {Colour(v, 4), Mood::Surprised, Arms::Down, false});
          WarningSign(p, QPointF(198, 78), f);
        }}},
      {"confident",
       {2,
        [mid](QPainter& p, int v, const QFont&) {
          DrawTuvoran(p, mid, 1.3, {Colour(v), Mood::Cool, Arms::Hips, false});
        }}},
      {"idea",
       {2,
        [](QPainter& p, int v, const QFont& f) {
          DrawTuvoran(p, QPointF(128, 164), 1.15, {Colour(v, 1), Mood::Surprised, Arms::Up, false});
          LightBulb(p, QPointF(v ? 60 : 196, 50), f);
        }}},
  };
  return scenes;
}

// aDraw runs before this function returns and is not kept, so callers may pass lambdas that
// capture locals by reference.
QImage Icon(int aSide, const std::function<void(QPainter&)>& aDraw) {
  QImage picture = Transparent(aSide, aSide);
  QPainter painter(&picture);
  Prepare(painter);
  aDraw(painter);
  // The painter must let go of the image before it is returned, as QPainter may not be active on
  // an image that is moved away. The other pictures end their painters for the same reason.
  painter.end();
  return picture;
}

}  // namespace

const std::vector<std::string>& CharacterPrefixes() {
  // Read once from the scene table, so a new scene appears here without further work. These are
  // bare prefixes, without the number and extension of the picture names.
  static const std::vector<std::string> prefixes = [] {
    std::vector<std::string> names;
    for (const auto& scene : Scenes()) names.push_back(scene.first);
    return names;
  }();
  return prefixes;
}

// Paints everything anew on each call and keeps nothing. Several scenes turn text into paths with
// aFont, which in Qt needs a running QGuiApplication.
std::vector<VxNamedPicture> PaintCharacterPictures(const QFont& aFont) {
  std::vector<VxNamedPicture> pictures;
  for (const auto& [prefix, scene] : Scenes()) {
    for (int variant = 0; variant < scene.first; ++variant) {
      QImage picture = Transparent(kSide, kSide);
      QPainter painter(&picture);
      Prepare(painter);
      scene.second(painter, variant, aFont);
      painter.end();
      char number[16];
      // Variants count from 0 but names from 1, so variant 0 of "pose" becomes "pose_01.png". Two
      // digits are a minimum: from 100 on, the number simply grows longer.
      std::snprintf(number, sizeof number, "_%02d", variant + 1);
      pictures.emplace_back(prefix + number + ".png", std::move(picture));
    }
  }
  return pictures;
}

std::vector<VxNamedPicture> PaintHelpPictures(const QFont& aFont) {
  std::vector<VxNamedPicture> pictures;
  pictures.emplace_back("icon-info.png", Icon(64, [&](QPainter& p) {
                          p.setPen(QPen(QColor("#1d3557"), 3));
                          p.setBrush(QColor("#4d96ff"));
                          p.drawEllipse(QPointF(32, 32), 28, 28);
                          CentredText(p, aFont, 40, QRectF(4, 4, 56, 56), "i", Qt::white);
                        }));
  pictures.emplace_back("icon-action.png", Icon(64, [&](QPainter& p) {
                          p.setPen(QPen(QColor("#1b4332"), 3));
                          p.setBrush(QColor("#38b000"));
                          p.drawEllipse(QPointF(32, 32), 28, 28);
                          p.setPen(Qt::NoPen);
                          p.setBrush(Qt::white);
                          // The corners average to about (32.3, 32), the middle of the disc.
                          // Centring the triangle's bounding box instead would make it look
                          // shifted to the left.
                          const QPointF play[3] = {QPointF(25, 18), QPointF(47, 32), QPointF(25, 46)};
                          p.drawPolygon(play, 3);
                        }));
  // The song form: parts in play order.
  {
    QImage picture = Transparent(400, 110);
    QPainter p(&picture);
    Prepare(p);
    // Parts of the same name carry the same colour, which shows the repeats in the form.
    const std::vector<std::pair<QString, QColor>> parts = {{"Intro", QColor("#4d96ff")},  {"Verse", QColor("#2ec4b6")},
                                                           {"Chorus", QColor("#ff6b6b")}, {"Verse", QColor("#2ec4b6")},
                                                           {"Chorus", QColor("#ff6b6b")}, {"Drop", QColor("#9b5de5")}};
    for (std::size_t i = 0; i < parts.size(); ++i) {
      // The boxes are 60 wide in steps of 65, so the sixth ends at 391 of 400. A seventh part
      // would need a wider picture or narrower boxes.
      const QRectF box(6 + i * 65.0, 10, 60, 40);
      p.setPen(QPen(parts[i].second.darker(150), 2));
      p.setBrush(parts[i].second);
      p.drawRoundedRect(box, 8, 8);
      CentredText(p, aFont, 13, box, parts[i].first, Qt::white);
      for (int track = 0; track < 3; ++track) {
        p.setPen(Qt::NoPen);
        p.setBrush(parts[i].second.lighter(130 + track * 15));
        // Three bars under each part stand for its tracks, each paler than the one above. Their
        // widths rotate through 52, 42 and 32 with part and track, and the last bar ends at y =
        // 101 of 110.
        p.drawRoundedRect(QRectF(box.x() + 4, 58 + track * 16, 52 - ((i + track) % 3) * 10, 11), 3, 3);
      }
    }
    p.end();
    pictures.emplace_back("help-songform.png", std::move(picture));
  }
  // The note grid of the phrase editor.
  {
    QImage picture = Transparent(400, 150);
    QPainter p(&picture);
    Prepare(p);
    // Unlike the other pictures, this one gets an opaque background.
    p.fillRect(QRectF(0, 0, 400, 150), QColor(30, 32, 48));
    p.setPen(QPen(QColor(70, 74, 100), 1));
    for (int x = 0; x <= 400; x += 25) p.drawLine(x, 0, x, 150);
    for (int y = 0; y <= 150; y += 10) p.drawLine(0, y, 400, y);
    p.setPen(QPen(QColor(130, 134, 170), 2));
    // Every fourth column line is heavier, and it is drawn after the thin lines so that it covers
    // them.
    for (int x = 0; x <= 400; x += 100) p.drawLine(x, 0, x, 150);
    // Each triple is the left edge in pixels, the row counted from the top, and the length in
    // columns. The left edge should be a multiple of 25 and the row at most 14 to stay on the
    // grid.
    const int notes[][3] = {{0, 8, 2},   {50, 6, 1},  {75, 5, 1},  {100, 8, 3}, {175, 10, 1},
                            {200, 9, 2}, {250, 7, 1}, {275, 6, 1}, {300, 5, 4}};
    for (const auto& note : notes) {
      // The note sits 1 pixel inside its cells, so the grid stays visible around it: {50, 6, 1}
      // gives a box at (51, 61), 23 wide and 8 high.
      const QRectF box(note[0] + 1, note[1] * 10 + 1, note[2] * 25 - 2, 8);
      p.setPen(QPen(QColor("#1b998b"), 1));
      p.setBrush(QColor("#7fd1b9"));
      p.drawRoundedRect(box, 2, 2);
    }
    p.end();
    pictures.emplace_back("help-notegrid.png", std::move(picture));
  }
  return pictures;
}

std::vector<VxNamedPicture> PaintStatusIcons(const QFont& aFont) {
  std::vector<VxNamedPicture> icons;
  icons.emplace_back("status_ok.png", Icon(48, [](QPainter& p) {
                       p.setPen(QPen(QColor("#1b4332"), 2));
                       p.setBrush(QColor("#38b000"));
                       p.drawEllipse(QPointF(24, 24), 20, 20);
                       p.setPen(QPen(Qt::white, 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
                       p.setBrush(Qt::NoBrush);
                       QPainterPath tick;
                       tick.moveTo(15, 25);
                       tick.lineTo(21, 31);
                       tick.lineTo(33, 17);
                       p.drawPath(tick);
                     }));
  icons.emplace_back("status_warning.png", Icon(48, [&](QPainter& p) {
                       QPainterPath triangle;
                       triangle.moveTo(24, 4);
                       triangle.lineTo(45, 42);
                       triangle.lineTo(3, 42);
                       // Closing the path strokes the third side and gives the last corner a
                       // rounded join like the others.
                       triangle.closeSubpath();
                       p.setPen(QPen(QColor("#6a4c00"), 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
                       p.setBrush(QColor("#ffb703"));
                       p.drawPath(triangle);
                       CentredText(p, aFont, 26, QRectF(9, 13, 30, 30), "!", QColor(40, 30, 0));
                     }));
  return icons;
}
