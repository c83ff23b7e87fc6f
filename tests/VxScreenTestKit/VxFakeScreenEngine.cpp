#include "VxFakeScreenEngine.h"

std::optional<std::string> VxFakeScreenEngine::ShowHelpTopic(std::string_view aKey) {
  mHelpKeys.emplace_back(aKey);
  return std::string(aKey);
}

QImage VxFakeScreenEngine::CharacterPicture(std::string_view aNamePrefix) {
  mPictureNames.emplace_back(aNamePrefix);
  if (mPictureSource) return mPictureSource(aNamePrefix);
  QImage picture(64, 64, QImage::Format_ARGB32);
  picture.fill(Qt::darkCyan);
  return picture;
}

VxJson VxFakeScreenEngine::SendAppEvent(const VxJson& aEvent) {
  if (mOnSendEvent) mOnSendEvent(aEvent);
  std::lock_guard<std::mutex> guard(mLock);
  mEvents.push_back(aEvent);
  return VxJson::object();
}

int VxFakeScreenEngine::LogOut() {
  ++mLogOuts;
  return 0;
}

std::vector<VxJson> VxFakeScreenEngine::SentEvents() const {
  std::lock_guard<std::mutex> guard(mLock);
  return mEvents;
}
