// The avatar builder: makes the avatar description of a new account and draws descriptions as the
// square pictures that stand for users.
//
// An avatar description is seven comma-separated fields: "1", "DEF", the font number, red, green,
// blue and the letters (the first two characters of the display name), e.g. "1,DEF,3,200,17,96,Jo".
// It comes from account creation and from the server's user records. A description of that form draws
// a letter avatar of VX_AVATAR_SIZE x VX_AVATAR_SIZE pixels; anything else, and any value out
// of range (a colour above 255, a font the media library does not hold, more than two letters), draws
// a fully transparent square of the same size.
//
// Drawing letters needs a QGuiApplication (the tests use the "offscreen" platform).
#pragma once

#include <QImage>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "VxPersistable.h"

class VxMediaShelf;

class VxAvatarMaker : public VxPersistable {
 public:
  VxAvatarMaker();

  // Keeps the media library and reads its font count once; returns 0.
  int Prepare(std::shared_ptr<const VxMediaShelf> aMediaShelf);

  // A new description: red, green, blue and the font number drawn in this order from a PCG64 generator
  // seeded with aUserId (the user-name number), and the first two characters of aDisplayName.
  std::string MakeAvatarDescription(std::int64_t aUserId, std::string_view aDisplayName) const;

  // The picture of a description. The user id and display name play no part.
  QImage Render(std::string_view aDescription, std::int64_t aUserId = 0, std::string_view aDisplayName = {}) const;

  // The fully transparent square of every description that is not a letter avatar.
  static QImage TransparentSquare();

  int FontCount() const { return mFontCount; }

 private:
  // The letter avatar of the seven fields of a description (checked by Render); a transparent square
  // when a value is out of range or the font cannot be loaded.
  QImage RenderLetters(const std::vector<std::string>& aFields) const;

  std::shared_ptr<const VxMediaShelf> mMediaShelf;  // where the fonts come from
  int mFontCount = 0;                               // fonts in the media library's font libraries
};
