/*
 * Every access to the map happens under one lock, so threads can share a cache, and images leave
 * as shared pointers that outlive it.
 */
#include "VxImageCache.h"

#include "VxLog.h"

std::map<std::int64_t, VxGuiImage> VxImageCache::GetImages() const {
  std::lock_guard<std::mutex> guard(mLock);
  return mImages;
}

void VxImageCache::AddImage(std::int64_t aId, VxGuiImage aImage) {
  bool added = false;
  {
    std::lock_guard<std::mutex> guard(mLock);
    added = mImages.emplace(aId, std::move(aImage)).second;
  }
  // Reported after the lock is released, so other threads do not wait for it.
  ReportIfFalse(VX_IMAGECACHE_ADD_CHECK, added);
}

bool VxImageCache::HasImage(std::int64_t aId) const {
  std::lock_guard<std::mutex> guard(mLock);
  return mImages.count(aId) > 0;
}

VxGuiImage VxImageCache::GetImage(std::int64_t aId) const {
  std::lock_guard<std::mutex> guard(mLock);
  const auto it = mImages.find(aId);
  return it == mImages.end() ? nullptr : it->second;
}
