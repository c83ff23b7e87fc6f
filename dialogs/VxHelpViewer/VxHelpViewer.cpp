/*
 * Cuts a marked-up help text into named topics, picks the topic to show for a key and turns topic
 * lines into display rows. LoadHelpText hands the resource to ParseHelpText, which keeps the names
 * in file order in mTopicNames and the content with a shown flag in mTopics. PutOnDisplay resolves
 * a key through ChooseTopic, which reads both, and then updates the flag and the current topic.
 * TopicContent gives the lines that BuildRows can take, and BuildRows reads each one through
 * ReadContentLine. The text has to be parsed before a key can find a topic.
 */
#include "VxHelpViewer.h"

#include <utility>

#include "VxLog.h"
#include "VxMediaShelf.h"
#include "VxText.h"

namespace {

constexpr std::string_view kHelpText = "help.txt";
// Every keyword takes a field of this many characters; the value follows it.
constexpr std::size_t kKeywordField = 6;

std::string TrimText(std::string_view aText) { return FromCodePoints(TrimWhiteSpace(ToCodePoints(aText))); }

bool StartsWith(std::u32string_view aText, std::u32string_view aPrefix) {
  // For a text shorter than the prefix substr returns just what there is, so the comparison fails
  // without reading past the end.
  return aText.substr(0, aPrefix.size()) == aPrefix;
}

// Term and definition of a "DEF" or "ACT" value: the pieces before and after the first ":", up to a
// second ":", each trimmed.
void SplitDefinition(const std::u32string& aValue, VxHelpLine& aLine) {
  const std::size_t first = aValue.find(U':');
  // Without a ":" first is npos, and substr then takes the whole value as the term.
  aLine.mTerm = FromCodePoints(TrimWhiteSpace(std::u32string_view(aValue).substr(0, first)));
  if (first == std::u32string::npos) return;
  const std::size_t second = aValue.find(U':', first + 1);
  // In "a:bc:d" the colons are at 1 and 4, so the length is 2 and the definition is "bc".
  const std::size_t length = second == std::u32string::npos ? std::u32string::npos : second - first - 1;
  aLine.mDefinition = FromCodePoints(TrimWhiteSpace(std::u32string_view(aValue).substr(first + 1, length)));
  // "Term:" also gets here, with an empty definition, so BuildRows still adds a text row below its
  // head.
  aLine.mHasDefinition = true;
}

VxHelpRow TextRow(std::string aText, int aFontSize, std::array<double, 4> aColour) {
  VxHelpRow row;
  row.mKind = VxHelpRowKind::Text;
  row.mText = std::move(aText);
  row.mFontSize = aFontSize;
  row.mColour = aColour;
  return row;
}

std::string Bold(const std::string& aText) { return "[b]" + aText + "[/b]"; }

}  // namespace

VxHelpViewer::VxHelpViewer() : VxPersistable() {}

int VxHelpViewer::LoadHelpText(std::shared_ptr<const VxMediaShelf> aMediaShelf) {
  mMediaShelf = std::move(aMediaShelf);
  if (!mMediaShelf) return VX_HELP_NO_TEXT;
  const std::optional<VxBytes> bytes = mMediaShelf->GetHelpResource(kHelpText);
  if (!bytes || bytes->empty()) return VX_HELP_NO_TEXT;
  // The view borrows bytes only during this call; ParseHelpText copies the text into strings of
  // its own.
  ParseHelpText(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
  return 0;
}

void VxHelpViewer::ParseHelpText(std::string_view aHelpText) {
  std::string text;
  if (IsValidUtf8(aHelpText)) {
    text.assign(aHelpText);
  } else {
    print_("Help text \"help.txt\" is not valid UTF-8; damaged characters are replaced", "LIBRARY");
    text = SanitizeUtf8(aHelpText);
  }

  std::string current;
  std::vector<std::string> lines;
  // A name that occurs again replaces the earlier content and clears the shown flag, while
  // mTopicNames lists the name twice.
  auto store = [this](const std::string& aName, std::vector<std::string>&& aLines) {
    VxHelpTopic& topic = mTopics[aName];
    topic.mContent = std::move(aLines);
    topic.mDisplayed = false;
  };
  for (std::string& line : SplitTextLines(text)) {
    if (!line.empty() && line.front() == ':') {
      if (!current.empty()) {
        store(current, std::move(lines));
        // The moved-from vector has no guaranteed content, so it is cleared before the next
        // topic's lines go in.
        lines.clear();
      }
      current = line.substr(1);
      mTopicNames.push_back(current);
    } else {
      lines.push_back(std::move(line));
    }
  }
  // No ":" line follows the last topic to trigger its storing, so it is stored here.
  store(current, std::move(lines));
}

// A key ending in "!" must equal a topic name exactly. Any other key is a prefix, so an empty key
// takes in every rotation topic. An empty result means that nothing was found.
std::string VxHelpViewer::ChooseTopic(std::string_view aKey) {
  if (aKey == VX_HELP_RESTORE_KEY) return mRememberedTopic;
  if (!aKey.empty() && aKey.back() == '!') {
    for (const std::string& name : mTopicNames) {
      if (name == aKey) return name;
    }
    return {};
  }

  // Rotation topics that begin with the key, in file order. The empty name (a ":" alone) names no
  // topic of its own and is never a candidate.
  std::vector<const std::string*> candidates;
  for (const std::string& name : mTopicNames) {
    if (name.empty() || name.back() == '!') continue;
    if (name.compare(0, aKey.size(), aKey) != 0) continue;
    candidates.push_back(&name);
  }
  if (candidates.empty()) return {};
  // A single match is returned even if it has been shown already, as there is nothing to rotate
  // through.
  if (candidates.size() == 1) return *candidates.front();
  // Every non-empty name of the list has its record (the last record of that name).
  auto displayed = [this](const std::string& aName) {
    const auto found = mTopics.find(aName);
    return found != mTopics.end() && found->second.mDisplayed;
  };
  for (const std::string* name : candidates) {
    if (!displayed(*name)) return *name;
  }
  // Once all candidates have been shown, their flags are cleared and the round starts over: with
  // "tip1" and "tip2", the key "tip" shows tip1, tip2, then tip1 again. Topics outside the prefix
  // keep their flags.
  for (const std::string* name : candidates) {
    if (auto found = mTopics.find(*name); found != mTopics.end()) found->second.mDisplayed = false;
  }
  return *candidates.front();
}

// Returns nothing both when no topic matches and when the chosen one is already on display; the
// second case changes neither the flag nor the remembered topic.
std::optional<std::string> VxHelpViewer::PutOnDisplay(std::string_view aKey, bool aTransient) {
  const std::string topic = ChooseTopic(aKey);
  if (topic.empty()) {
    print_("No topic found to display!", "HELP");
    return std::nullopt;
  }
  if (topic == mTopicOnDisplay) return std::nullopt;
  if (auto found = mTopics.find(topic); found != mTopics.end()) found->second.mDisplayed = true;
  print_("Showing topic " + topic, "HELP");
  mTopicOnDisplay = topic;
  // A transient topic is not remembered, so VX_HELP_RESTORE_KEY leads back to the last topic shown
  // without aTransient.
  if (!aTransient) mRememberedTopic = topic;
  return topic;
}

// The pointer refers to the content held in mTopics, not to a copy; null means an unknown name.
const std::vector<std::string>* VxHelpViewer::TopicContent(const std::string& aName) const {
  const auto found = mTopics.find(aName);
  return found == mTopics.end() ? nullptr : &found->second.mContent;
}

VxHelpLine VxHelpViewer::ReadContentLine(std::string_view aLine) {
  VxHelpLine line;
  const std::u32string trimmed = TrimWhiteSpace(ToCodePoints(aLine));
  if (trimmed.empty()) {
    line.mKind = VxHelpLineKind::Blank;
    return line;
  }
  struct Keyword {
    std::u32string_view mWord;
    VxHelpLineKind mKind;
  };
  static constexpr Keyword kKeywords[] = {
      {U"TITLE", VxHelpLineKind::Title}, {U"TOPIC", VxHelpLineKind::Topic}, {U"DEF", VxHelpLineKind::Def},
      {U"ACT", VxHelpLineKind::Act},     {U"TEXT", VxHelpLineKind::Text},   {U"IMAGE", VxHelpLineKind::Image},
  };
  for (const Keyword& keyword : kKeywords) {
    if (!StartsWith(trimmed, keyword.mWord)) continue;
    line.mKind = keyword.mKind;
    // The field counts from the start of the trimmed line and includes the keyword, so "TITLE"
    // needs one space before its value, "TEXT" two and "DEF" three. A line no longer than the
    // field gives an empty value.
    const std::u32string value = trimmed.size() > kKeywordField ? trimmed.substr(kKeywordField) : std::u32string();
    line.mValue = FromCodePoints(value);
    if (keyword.mKind == VxHelpLineKind::Def || keyword.mKind == VxHelpLineKind::Act) SplitDefinition(value, line);
    return line;
  }
  return line;
}

std::vector<VxHelpRow> VxHelpViewer::BuildRows(const std::vector<std::string>& aContent) {
  std::vector<VxHelpRow> rows;
  std::string previous;
  for (const std::string& text : aContent) {
    const std::string trimmed = TrimText(text);
    const VxHelpLine line = ReadContentLine(trimmed);
    switch (line.mKind) {
      case VxHelpLineKind::Blank:
        // A run of blank lines gives one spacer row, and blank lines at the top give none because
        // previous starts empty.
        if (!previous.empty()) rows.push_back(VxHelpRow{});
        break;
      case VxHelpLineKind::Title:
        rows.push_back(TextRow(Bold(line.mValue), 20, {1.0, 0.3, 0.3, 1.0}));
        break;
      case VxHelpLineKind::Topic:
        rows.push_back(TextRow(Bold(line.mValue), 16, {0.3, 1.0, 0.3, 1.0}));
        break;
      case VxHelpLineKind::Def:
      case VxHelpLineKind::Act: {
        const bool def = line.mKind == VxHelpLineKind::Def;
        VxHelpRow head;
        head.mKind = VxHelpRowKind::Head;
        head.mText = Bold(line.mTerm);
        head.mFontSize = 16;
        head.mColour = def ? std::array<double, 4>{0.5, 0.5, 1.0, 1.0} : std::array<double, 4>{0.22, 0.74, 0.38, 1.0};
        head.mIcon = std::string(def ? VX_HELP_ICON_INFO : VX_HELP_ICON_ACTION);
        rows.push_back(std::move(head));
        // A value without ":" has no definition: the head row stands alone.
        if (line.mHasDefinition) {
          rows.push_back(
              TextRow(line.mDefinition, 15,
                      def ? std::array<double, 4>{0.8, 0.8, 1.0, 1.0} : std::array<double, 4>{0.8, 1.0, 0.8, 1.0}));
        }
        break;
      }
      case VxHelpLineKind::Text:
        rows.push_back(TextRow(line.mValue, 15, {1.0, 1.0, 1.0, 1.0}));
        break;
      case VxHelpLineKind::Image: {
        VxHelpRow picture;
        picture.mKind = VxHelpRowKind::Picture;
        picture.mPicture = line.mValue;
        rows.push_back(std::move(picture));
        break;
      }
      case VxHelpLineKind::Other:
        break;
    }
    // Set for lines of every kind, so a blank line after an ignored one still gives a spacer.
    previous = trimmed;
  }
  return rows;
}
