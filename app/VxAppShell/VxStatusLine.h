// The status line's animation: a posted message is typed in a few characters per tick, held for 50
// ticks and erased again from its end, a few characters per tick. Messages posted while another one is
// on screen wait behind it; of several posted between two ticks only the last one arrives (the main
// screen keeps one posted text). A message beginning with "!" is an error: shown without the "!", in
// the error colour. Plain C++: the application tick hands it the posted text and writes what it gives
// back into the label.
#pragma once

#include <deque>
#include <optional>
#include <string>

// Ticks a typed message stays in full view.
inline constexpr int VX_STATUS_HOLD_TICKS = 50;
// Messages longer than this many characters are typed and erased 4 characters per tick, others 2.
inline constexpr std::size_t VX_STATUS_SLOW_LENGTH = 14;

class VxStatusLine {
 public:
  // One tick: takes the text posted since the last tick ("" when none) and advances the animation by
  // one step. Returns the label's new text in the status markup ("[size=S][color=C]...[/color][/size]",
  // S the text size in pixels) when the step wrote the label, nothing otherwise.
  std::optional<std::string> Step(const std::string& aPosted, int aTextSizePixels);

  // The label text of a markup as Qt rich text (the message escaped).
  static std::string MarkupToRichText(const std::string& aMarkup);

  bool IsIdle() const { return mSteps.empty() && mHoldTicks == 0; }
  // True while a whole message stands on the label before it is taken away.
  bool IsHolding() const { return mHoldTicks > 0; }
  const std::string& ShownPart() const { return mShown; }

 private:
  std::deque<std::string> mSteps;  // "SHOWTEMP <message>", "WAIT", "HIDETEMP <message>", oldest first
  std::string mShown;              // the part of the current message on the label
  int mHoldTicks = 0;              // ticks left of the current hold
};
