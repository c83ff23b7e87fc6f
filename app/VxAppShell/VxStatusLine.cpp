// The status line's animation.
#include "VxStatusLine.h"

#include <QString>

#include "VxConstants.h"

namespace {

// Both prefixes have this length, so one cut frees the message of either kind.
constexpr std::size_t kPrefixLength = 9;  // "SHOWTEMP " and "HIDETEMP "

// The first aCount characters (code points) of a UTF-8 text.
std::string FirstCharacters(const std::string& aText, std::size_t aCount) {
  // Cutting in UTF-32 keeps a character outside the basic plane, such as an emoji, from being
  // split.
  const std::u32string wide = QString::fromStdString(aText).toStdU32String();
  return QString::fromStdU32String(wide.substr(0, std::min(aCount, wide.size()))).toStdString();
}

std::size_t CharacterCount(const std::string& aText) { return QString::fromStdString(aText).toStdU32String().size(); }

std::string Markup(const std::string& aShown, bool aError, int aSize) {
  const std::string colour(aError ? VX_STATUS_ERROR_COLOUR : VX_STATUS_MESSAGE_COLOUR);
  return "[size=" + std::to_string(aSize) + "][color=" + colour + "]" + aShown + "[/color][/size]";
}

}  // namespace

std::optional<std::string> VxStatusLine::Step(const std::string& aPosted, int aTextSizePixels) {
  // Queued even during a hold, so a message posted meanwhile plays after the earlier ones.
  if (!aPosted.empty()) {
    mSteps.push_back("SHOWTEMP " + aPosted);
    mSteps.push_back("WAIT");
    mSteps.push_back("HIDETEMP " + aPosted);
  }
  if (mHoldTicks > 0) {
    --mHoldTicks;
    return std::nullopt;
  }
  if (mSteps.empty()) return std::nullopt;
  const std::string step = mSteps.front();
  const std::string kind = step.substr(0, 4);
  if (kind == "WAIT") {
    mHoldTicks = VX_STATUS_HOLD_TICKS;
    mSteps.pop_front();
    return std::nullopt;
  }
  std::string message = step.size() > kPrefixLength ? step.substr(kPrefixLength) : std::string();
  // The mark only selects the colour; it goes before the counting, so it is never shown.
  const bool error = !message.empty() && message.front() == '!';
  if (error) message.erase(0, 1);
  const std::size_t length = CharacterCount(message);
  const std::size_t speed = length > VX_STATUS_SLOW_LENGTH ? 4 : 2;
  const std::size_t shown = CharacterCount(mShown);
  // Five characters at speed 2 appear as 2, 4, 5 and vanish as 3, 1, 0, one step per call; a
  // further call then drops the finished step and changes nothing.
  if (kind == "SHOW") {
    if (shown >= length) {
      mSteps.pop_front();
      return std::nullopt;
    }
    mShown = FirstCharacters(message, shown + speed);
  } else {
    if (shown == 0) {
      mSteps.pop_front();
      return std::nullopt;
    }
    // The sizes are unsigned, so the comparison keeps the subtraction from wrapping round. The
    // final empty text still returns markup, which blanks the line.
    mShown = shown > speed ? FirstCharacters(message, shown - speed) : std::string();
  }
  return Markup(mShown, error, aTextSizePixels);
}

std::string VxStatusLine::MarkupToRichText(const std::string& aMarkup) {
  // The markup is always "[size=S][color=C]text[/color][/size]", as Step writes it.
  const QString markup = QString::fromStdString(aMarkup);
  const qsizetype sizeEnd = markup.indexOf(']');
  const qsizetype colourStart = markup.indexOf("[color=");
  const qsizetype colourEnd = markup.indexOf(']', colourStart);
  // Searching from the end keeps a "[/color]" inside the message as part of its text.
  const qsizetype textEnd = markup.lastIndexOf("[/color]");
  if (sizeEnd < 0 || colourStart < 0 || colourEnd < 0 || textEnd < colourEnd) {
    return markup.toHtmlEscaped().toStdString();
  }
  const QString size = markup.mid(6, sizeEnd - 6);
  const QString colour = markup.mid(colourStart + 7, colourEnd - colourStart - 7);
  const QString text = markup.mid(colourEnd + 1, textEnd - colourEnd - 1);
  // The three-argument form fills all places in one pass, so a "%1" in the message stays as it is;
  // escaping keeps its "<" from starting a tag.
  return QStringLiteral("<span style=\"font-size:%1px; color:%2\">%3</span>")
      .arg(size, colour, text.toHtmlEscaped())
      .toStdString();
}
