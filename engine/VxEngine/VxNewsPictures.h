// The pictures of the news articles, each read once: when its download has ended (on the picture
// task's worker) or, for a picture that an earlier run downloaded, when the cached articles are loaded
// (on the start-up worker); never on the GUI thread and never at a redraw. A picture is read through
// VxPictureReader.h and kept at most VX_NEWS_PICTURE_SIDE pixels a side; a refused one is kept as the
// transparent stand-in, with a log line.
#pragma once

#include <map>
#include <mutex>
#include <string>

#include <QImage>

// The card shows its picture at 72 x 72; pictures are kept at twice that for screens at 200 %.
inline constexpr int VX_NEWS_PICTURE_SIDE = 144;

class VxNewsPictures {
 public:
  // Reads the picture file of a picture name and keeps it under the name, replacing what was kept
  // (any thread).
  void Read(const std::string& aName, const std::string& aPath);
  // The picture kept under a picture name; null when none was read (any thread).
  QImage Picture(const std::string& aName) const;

 private:
  mutable std::mutex mLock;
  std::map<std::string, QImage> mPictures;
};
