// The news articles' pictures, each read once.
#include "VxNewsPictures.h"

#include <utility>

#include "VxLog.h"
#include "VxPictureReader.h"

// Turns a picture file into a small image kept by name for later lookups; reading and scaling
// finish before the lock is taken, so a slow file does not hold up Picture.
void VxNewsPictures::Read(const std::string& aName, const std::string& aPath) {
  VxPictureReading reading = VxReadPictureFile(QString::fromStdString(aPath));
  QImage picture = std::move(reading.mPicture);
  if (picture.isNull()) {
    print_("News picture " + aName + " is not shown: " + reading.mRefusal, "ARTICLES");
    picture = VxPictureStandIn();
  } else if (picture.width() > VX_NEWS_PICTURE_SIDE || picture.height() > VX_NEWS_PICTURE_SIDE) {
    // Keeps the proportions: 600 x 300 becomes 144 x 72.
    picture = picture.scaled(VX_NEWS_PICTURE_SIDE, VX_NEWS_PICTURE_SIDE, Qt::KeepAspectRatio, Qt::SmoothTransformation);
  }
  std::lock_guard<std::mutex> guard(mLock);
  mPictures[aName] = std::move(picture);
}

QImage VxNewsPictures::Picture(const std::string& aName) const {
  std::lock_guard<std::mutex> guard(mLock);
  const auto found = mPictures.find(aName);
  // Returned by value, so the caller's image outlives a replacement in the map.
  return found == mPictures.end() ? QImage() : found->second;
}
