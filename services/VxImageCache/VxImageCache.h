// The image cache: GUI images (the cover pictures of community songs) by integer id (the song's upload
// id). An image is added once and then kept for the life of the cache: never replaced, never evicted.
//
// The cache does not look into the images: it keeps and hands back the very image objects it was
// given, so it needs no image library itself.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>

#include "VxPersistable.h"

class QImage;

// A GUI image shared between the cache and the screens; null = no image.
using VxGuiImage = std::shared_ptr<const QImage>;

// Site code of the check that an id is added only once.
inline constexpr std::int64_t VX_IMAGECACHE_ADD_CHECK = 74121003;

class VxImageCache : public VxPersistable {
 public:
  VxImageCache() = default;

  // Every id with its image (a snapshot of the map; the images are the cached objects themselves).
  std::map<std::int64_t, VxGuiImage> GetImages() const;
  // Adds the image under the id when the id is not held yet; a second add is reported (74121003) and
  // leaves the first image in place.
  void AddImage(std::int64_t aId, VxGuiImage aImage);
  // True when an image is held under the id.
  bool HasImage(std::int64_t aId) const;
  // The image held under the id, or null.
  VxGuiImage GetImage(std::int64_t aId) const;

 private:
  mutable std::mutex mLock;
  std::map<std::int64_t, VxGuiImage> mImages;
};
