// The help for page tests: records the topics and pictures asked for; the help panel's setting the test
// sets; no help text (no rows, no pictures of the text).
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <QImage>

#include "VxHelpPort.h"
#include "VxUserSettingPorts.h"

class VxFakeHelpPort : public VxHelpPort, public VxHelpPanelSettingPort {
 public:
  // Recorded in mHelpKeys; the key is the topic shown.
  std::optional<std::string> ShowHelpTopic(std::string_view aKey) override {
    mHelpKeys.emplace_back(aKey);
    return std::string(aKey);
  }
  // Recorded in mHelpKeys and in mPassingHelpKeys.
  std::optional<std::string> ShowPassingHelpTopic(std::string_view aKey) override {
    mPassingHelpKeys.emplace_back(aKey);
    return ShowHelpTopic(aKey);
  }
  void SetHelpTopicListener(std::function<void(const std::string&)> /*aListener*/) override {}
  std::string HelpTopicOnDisplay() const override { return {}; }
  std::optional<std::vector<VxHelpRow>> HelpTopicRows(const std::string& /*aTopic*/) const override {
    return std::nullopt;
  }
  QImage HelpPicture(std::string_view /*aName*/) const override { return {}; }
  // Recorded in mPictureNames; from mPictureSource, or a plain square when it is not set.
  QImage GetCharacterPicture(std::string_view aNamePrefix) override {
    mPictureNames.emplace_back(aNamePrefix);
    if (mPictureSource) return mPictureSource(aNamePrefix);
    QImage picture(64, 64, QImage::Format_ARGB32);
    picture.fill(Qt::darkCyan);
    return picture;
  }
  bool IsHelpPanelOpen() const override { return mHelpPanelShown; }
  void SetHelpPanelOpen(bool aShown) override { mHelpPanelShown = aShown; }

  bool mHelpPanelShown = true;
  // Help keys asked for and picture names asked for, in order (GUI thread).
  std::vector<std::string> mHelpKeys;
  std::vector<std::string> mPassingHelpKeys;  // the keys shown only while a popup is open
  std::vector<std::string> mPictureNames;
  std::function<QImage(std::string_view)> mPictureSource;
};
