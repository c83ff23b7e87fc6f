// The help port of the help pane's tests: a help viewer and the media library it read its text from,
// as the engine offers them; the help panel's setting is kept here.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "VxHelpPort.h"
#include "VxUserSettingPorts.h"
#include "VxHelpViewer.h"
#include "VxMediaShelf.h"

class VxViewerHelpPort : public VxHelpPort, public VxHelpPanelSettingPort {
 public:
  VxViewerHelpPort(std::shared_ptr<VxHelpViewer> aViewer, std::shared_ptr<const VxMediaShelf> aShelf)
      : mViewer(std::move(aViewer)), mShelf(std::move(aShelf)) {}
  std::optional<std::string> ShowHelpTopic(std::string_view aKey) override { return mViewer->PutOnDisplay(aKey); }
  std::optional<std::string> ShowPassingHelpTopic(std::string_view aKey) override {
    return mViewer->PutOnDisplay(aKey, true);
  }
  void SetHelpTopicListener(std::function<void(const std::string&)> /*aListener*/) override {}
  std::string HelpTopicOnDisplay() const override { return mViewer->TopicOnDisplay(); }
  std::optional<std::vector<VxHelpRow>> HelpTopicRows(const std::string& aTopic) const override {
    const std::vector<std::string>* content = mViewer->TopicContent(aTopic);
    if (!content) return std::nullopt;
    return VxHelpViewer::BuildRows(*content);
  }
  QImage HelpPicture(std::string_view aName) const override { return mShelf->GetHelpPicture(aName); }
  QImage GetCharacterPicture(std::string_view aNamePrefix) override { return mShelf->GetCharacterPicture(aNamePrefix); }
  bool IsHelpPanelOpen() const override { return mPanelOpen; }
  void SetHelpPanelOpen(bool aShown) override { mPanelOpen = aShown; }

 private:
  std::shared_ptr<VxHelpViewer> mViewer;
  std::shared_ptr<const VxMediaShelf> mShelf;
  bool mPanelOpen = true;
};
