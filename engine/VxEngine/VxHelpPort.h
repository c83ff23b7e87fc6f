// The help panel beside the pages and the pictures of the boxes: which help topic is shown and the
// rows and pictures the help pane draws of it. The engine implements it over its help viewer and media
// library (GUI thread); the user's setting that the panel is open is the user store's own port
// (VxHelpPanelSettingPort, VxUserSettingPorts.h).
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <QImage>

#include "VxHelpViewer.h"

class VxHelpPort {
 public:
  virtual ~VxHelpPort() = default;
  // Shows the help topic a key names (exact "...!" keys, groups, "!restore"); the topic shown, or
  // nothing when the key names none or it is shown already. The listener draws a topic shown.
  virtual std::optional<std::string> ShowHelpTopic(std::string_view aKey) = 0;
  // Shows the help topic of a popup for as long as it is open: "!restore" later brings back the topic
  // shown before it.
  virtual std::optional<std::string> ShowPassingHelpTopic(std::string_view aKey) = 0;
  // Who draws a topic that came on display (the help pane; empty: nobody).
  virtual void SetHelpTopicListener(std::function<void(const std::string&)> aListener) = 0;
  // The topic on display, "" before the first.
  virtual std::string HelpTopicOnDisplay() const = 0;
  // The rows the help pane draws of a topic; nothing for a topic the help text does not hold.
  virtual std::optional<std::vector<VxHelpRow>> HelpTopicRows(const std::string& aTopic) const = 0;
  // A picture of the help text by its name (a null picture when the media library has none).
  virtual QImage HelpPicture(std::string_view aName) const = 0;
  // A character picture whose name begins with the prefix (a transparent picture before the media
  // library is prepared).
  virtual QImage GetCharacterPicture(std::string_view aNamePrefix) = 0;
};
