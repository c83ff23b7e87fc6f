/*
 * Sets the columns, row height and pick memory of three row lists and formats two of the texts
 * shown in their rows. The list classes add only constructor arguments to VxSelectableList, and
 * are registered while the module loads so that a layout file can create them by name.
 */
#include "VxShareLists.h"

#include <cstdio>

#include "VxWidgetFactory.h"

namespace {

// The chain reaches the second and third class only because each registration returns true.
const bool kRegistered = VxRegisterWidgetClass<VxLibraryPackList>() && VxRegisterWidgetClass<VxSoundfontFileList>() &&
                         VxRegisterWidgetClass<VxSoundfontPresetList>();

constexpr int kRowHeight = 26;

VxRowColumn Column(const char* aKey, int aWidth = 0, int aStretch = 1) {
  VxRowColumn column;
  column.mKey = QString::fromLatin1(aKey);
  column.mWidth = aWidth;
  column.mStretch = aStretch;
  return column;
}

}  // namespace

std::string VxPackDateText(std::int64_t aDay, std::int64_t aMonth, std::int64_t aYear) {
  char text[64];
  // Day 5, month 3, year 24 give "2024-03-05". Three 20-character numbers, two dashes and the
  // closing null need 63 bytes, so the buffer holds them.
  std::snprintf(text, sizeof text, "%4lld-%02lld-%02lld", static_cast<long long>(aYear) + 2000,
                static_cast<long long>(aMonth), static_cast<long long>(aDay));
  return text;
}

std::string VxPresetNumberText(std::int64_t aBank, std::int64_t aPreset) {
  char text[48];
  // Bank 0, preset 5 give "000:005"; a number above 999 widens the text.
  std::snprintf(text, sizeof text, "%03lld:%03lld", static_cast<long long>(aBank), static_cast<long long>(aPreset));
  return text;
}

VxLibraryPackList::VxLibraryPackList(QWidget* aParent)
    : VxSelectableList(aParent, {Column("name", 0, 3), Column("items", 48), Column("version", 40), Column("date", 96)},
                       kRowHeight, VxPickMemory::None) {}

VxSoundfontFileList::VxSoundfontFileList(QWidget* aParent)
    : VxSelectableList(aParent, {Column("filename", 0, 2), Column("name", 0, 2), Column("instruments", 44)}, kRowHeight,
                       VxPickMemory::AfterHandler) {}

VxSoundfontPresetList::VxSoundfontPresetList(QWidget* aParent)
    : VxSelectableList(aParent, {Column("preset", 80), Column("name", 0, 1)}, kRowHeight, VxPickMemory::AfterHandler) {}
