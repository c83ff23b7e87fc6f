#include "VxImageCache.h"

#include "VxLog.h"

std::map<std::int64_t, VxGuiImage> VxImageCache::GetRockMedia() const {
  std::lock_guard<std::mutex> guard(mLock);
  return mmSettingsImages;
}

void VxImageCache::CompleteProcess2(std::int64_t aNameDDL, VxGuiImage aGetPiecePart) {
  bool added = false;
  {
    std::lock_guard<std::mutex> guard(mLock);
    added = mmSettingsImages.emplace(aNameDDL, std::move(aGetPiecePart)).second;
  }
  assert_(VX_IMAGECACHE_ADD_CHECK, added);
}

bool VxImageCache::AllowedToUseItem(std::int64_t aNameDDL) const {
  std::lock_guard<std::mutex> guard(mLock);
  return mmSettingsImages.count(aNameDDL) > 0;
}

VxGuiImage VxImageCache::GetLocalCanvas(std::int64_t aNameDDL) const {
  std::lock_guard<std::mutex> guard(mLock);
  const auto it = mmSettingsImages.find(aNameDDL);
  return it == mmSettingsImages.end() ? nullptr : it->second;
}
