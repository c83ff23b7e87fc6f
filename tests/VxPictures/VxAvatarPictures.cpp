// A picture of two avatars for docs/images ("avatars-sample.png"), drawn with the fonts of the media set
// that the media builder makes for the tests.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QPainter>

#include <memory>

#include "VxAvatarMaker.h"
#include "VxConstants.h"
#include "VxMediaTestSet.h"
#include "VxToolbox.h"
#include "VxWidgetTestKit.h"

TEST(AvatarPictures, TwoAvatarsSideBySide) {
  const QString folder = VxPictureFolder();
  ASSERT_FALSE(folder.isEmpty()) << "VX_PICTURE_DIR names no folder to write the pictures to";
  VxAvatarMaker maker;
  ASSERT_EQ(maker.Prepare(VxMediaTestShelf()), 0);
  const QImage first = maker.Render(maker.MakeAvatarDescription(UserIdOfName("joanna"), "Joanna"));
  const QImage second = maker.Render(maker.MakeAvatarDescription(UserIdOfName("kwame"), "Kwame"));
  QImage sample(2 * VX_AVATAR_SIZE + 20, VX_AVATAR_SIZE, QImage::Format_ARGB32);
  sample.fill(QColor(0, 0, 0, 0));
  QPainter painter(&sample);
  painter.drawImage(0, 0, first);
  painter.drawImage(VX_AVATAR_SIZE + 20, 0, second);
  painter.end();
  EXPECT_TRUE(sample.save(folder + "/avatars-sample.png", "PNG"));
}
