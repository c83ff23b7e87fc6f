// The keyboard shortcuts of the window.
#include "VxKeyboardShortcuts.h"

#include <QtCore/qnamespace.h>

namespace {

constexpr int kShift = static_cast<int>(Qt::ShiftModifier);
constexpr int kControl = static_cast<int>(Qt::ControlModifier);
// Alt and Meta are in the mask although no shortcut uses them, so Ctrl+Alt+S matches nothing
// instead of passing as Ctrl+S.
constexpr int kChordKeys = kShift | kControl | static_cast<int>(Qt::AltModifier) | static_cast<int>(Qt::MetaModifier);

}  // namespace

VxShortcut VxShortcutOf(int aKey, int aModifiers, const VxKeyContext& aContext) {
  if (aContext.mPopupOpen) return VxShortcut::None;
  const int modifiers = aModifiers & kChordKeys;
  if (modifiers == 0) {
    return aKey == Qt::Key_Space && !aContext.mTextFieldFocused ? VxShortcut::PlayPause : VxShortcut::None;
  }
  if (modifiers == kControl) {
    switch (aKey) {
      case Qt::Key_S:
        return VxShortcut::SaveProject;
      case Qt::Key_O:
        return VxShortcut::OpenProject;
      case Qt::Key_Tab:
        return VxShortcut::NextPage;
      default:
        return VxShortcut::None;
    }
  }
  // Shift+Tab comes as Backtab (with Shift), on some systems as Tab with Shift.
  if (modifiers == (kControl | kShift) && (aKey == Qt::Key_Backtab || aKey == Qt::Key_Tab)) {
    return VxShortcut::PreviousPage;
  }
  return VxShortcut::None;
}

int VxNeighbourPage(int aCurrent, const std::vector<bool>& aEnabled, bool aForward) {
  const int count = static_cast<int>(aEnabled.size());
  if (count == 0) return aCurrent;
  // Going back adds count - 1 rather than subtracting 1, which keeps the remainder from turning
  // negative: with 4 pages, page 0 leads to (0 + 3) % 4 = 3.
  const int step = aForward ? 1 : count - 1;
  // A current page out of range starts where the first step lands on an end: page 0 going forward,
  // the last page going back.
  int page = aCurrent < 0 || aCurrent >= count ? (aForward ? count - 1 : 0) : aCurrent;
  // The last of the count tries is the starting page itself, so the search ends even when every
  // page is disabled.
  for (int tried = 0; tried < count; ++tried) {
    page = (page + step) % count;
    if (aEnabled[static_cast<std::size_t>(page)]) return page;
  }
  return aCurrent;
}
