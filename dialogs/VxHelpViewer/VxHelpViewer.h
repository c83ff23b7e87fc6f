// The help viewer's model: the help topics of "help.txt" from the help library, the choice of the topic
// that a topic key names (exact keys, rotation through the topics that begin with a key, "!restore"),
// which topic is on display, and the rows into which the pane beside the main screen turns a topic.
//
// Format of "help.txt" (UTF-8, split at every Unicode line boundary):
//   ":" + name        opens a topic; the name is the rest of the line, untrimmed. A name ending in "!" is an
//                     exact topic (only the key equal to it shows it); any other name is a rotation topic,
//                     reached by every key that is a prefix of it.
//   any other line    a content line of the topic opened last (lines before the first topic line belong
//                     to the first topic; the lines after a ":" alone join the next topic).
// Content lines, trimmed: "TITLE ", "TOPIC ", "DEF   ", "ACT   ", "TEXT  ", "IMAGE " take a six-character
// field and the value follows from the seventh character; "DEF" and "ACT" values are "term: text". An empty
// line gives a gap after a non-empty one; every other line shows nothing.
//
// The pane itself (widgets) is not part of this module: it asks PutOnDisplay for the topic and draws
// the rows of BuildRows.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "VxPersistable.h"

class VxMediaShelf;

// LoadHelpText: the help library holds no "help.txt", or an empty one.
inline constexpr int VX_HELP_NO_TEXT = 29122890;

// One topic: its content lines in file order, each as it stands in the text (untrimmed, blank lines
// included), and whether it was put on display since its flag was last reset.
struct VxHelpTopic {
  std::vector<std::string> mContent;
  bool mDisplayed = false;
};

// What one content line shows.
enum class VxHelpLineKind { Blank, Title, Topic, Def, Act, Text, Image, Other };

struct VxHelpLine {
  VxHelpLineKind mKind = VxHelpLineKind::Other;
  std::string mValue;           // the value after the six-character field (trimmed line from character 7)
  std::string mTerm;            // "DEF"/"ACT": the text before the first ":", trimmed
  std::string mDefinition;      // "DEF"/"ACT": the text between the first and the second ":", trimmed
  bool mHasDefinition = false;  // "DEF"/"ACT": the value holds a ":"
};

// One row of the help pane, top to bottom.
enum class VxHelpRowKind { Gap, Text, Head, Picture };

struct VxHelpRow {
  VxHelpRowKind mKind = VxHelpRowKind::Gap;
  std::string mText;                // label text with inline markup (Text and Head rows)
  int mFontSize = 0;                // label font size in density-independent pixels
  std::array<double, 4> mColour{};  // label colour: red, green, blue, opacity (0..1)
  std::string mIcon;                // Head rows: help picture of the icon (20 x 20)
  std::string mPicture;             // Picture rows: help picture name, or "tuvoran"
};

// The "IMAGE" value that asks for a character picture, and the prefix of that picture's name.
inline constexpr std::string_view VX_HELP_CHARACTER_IMAGE = "tuvoran";
inline constexpr std::string_view VX_HELP_CHARACTER_PREFIX = "pose";
// Icons of the head rows.
inline constexpr std::string_view VX_HELP_ICON_INFO = "icon-info.png";
inline constexpr std::string_view VX_HELP_ICON_ACTION = "icon-action.png";
// The key that brings back the remembered topic.
inline constexpr std::string_view VX_HELP_RESTORE_KEY = "!restore";

class VxHelpViewer : public VxPersistable {
 public:
  VxHelpViewer();

  // Reads "help.txt" of the help library once: 0 when it was loaded, VX_HELP_NO_TEXT when the library
  // has no such resource or it is empty (the topic tables then stay as they were). Text that is not
  // valid UTF-8 is read with replacement characters and reported on the "LIBRARY" channel.
  [[nodiscard]] int LoadHelpText(std::shared_ptr<const VxMediaShelf> aMediaShelf);

  // The topic a key names, or the empty text when none: "!restore" gives the remembered topic; a key
  // ending in "!" gives itself when a topic line has exactly that name; any other key gives the first
  // rotation topic, in file order, that begins with it and was not yet displayed, and when all of them
  // were, resets their flags and gives the first. The choice changes nothing else.
  std::string ChooseTopic(std::string_view aKey);

  // The model part of showing a key: chooses the topic; when there is none logs "No topic found to
  // display!" and returns nothing; when it is the topic on display returns nothing and changes nothing;
  // otherwise flags the topic as displayed, logs "Showing topic <name>", makes it the topic on display
  // and, unless aTransient (transient) is set, the remembered topic, and returns its name, which the
  // pane then draws.
  std::optional<std::string> PutOnDisplay(std::string_view aKey, bool aTransient = false);

  // The content lines of a topic (none for an unknown name).
  const std::vector<std::string>* TopicContent(const std::string& aName) const;
  // The pane rows of a topic's content lines.
  static std::vector<VxHelpRow> BuildRows(const std::vector<std::string>& aContent);
  // What one content line shows.
  static VxHelpLine ReadContentLine(std::string_view aLine);

  // ---- Read access ----
  const std::map<std::string, VxHelpTopic>& Topics() const { return mTopics; }
  const std::vector<std::string>& TopicNames() const { return mTopicNames; }
  const std::string& RememberedTopic() const { return mRememberedTopic; }
  const std::string& TopicOnDisplay() const { return mTopicOnDisplay; }
  const std::shared_ptr<const VxMediaShelf>& MediaShelf() const { return mMediaShelf; }

 private:
  // Parses the bytes of the help text into the topic tables (which are only added to).
  void ParseHelpText(std::string_view aHelpText);

  std::shared_ptr<const VxMediaShelf> mMediaShelf;  // the media library, for the pane's pictures
  std::map<std::string, VxHelpTopic> mTopics;       // topics by name
  std::vector<std::string> mTopicNames;             // every topic line's name, in file order
  std::string mRememberedTopic;                     // the remembered topic ("!restore")
  std::string mTopicOnDisplay;
};
