// Helpers that the composer's source files share (not part of the module's interface).
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "VxComposer.h"

// Runs aBody and turns a VxComposeFault or any other exception into its status, reported once with
// ReportError on "COMPOSER".
int VxComposerGuard(const std::function<int()>& aBody);

// aMap[aKey] when it is a whole number (not a truth value, not a real), else nothing.
inline std::optional<std::int64_t> VxJsonWhole(const VxJson& aMap, std::string_view aKey) {
  if (!aMap.is_object()) return std::nullopt;
  const auto it = aMap.find(aKey);
  if (it == aMap.end()) return std::nullopt;
  if (it->is_number_integer()) return it->get<std::int64_t>();
  return std::nullopt;
}

// aMap[aKey] as a whole number; a missing key or another type raises VxComposeFault with aCode.
inline std::int64_t VxNeedWhole(const VxJson& aMap, std::string_view aKey, int aCode, const std::string& aWhere) {
  const auto value = VxJsonWhole(aMap, aKey);
  if (!value) {
    throw VxComposeFault(aCode, aWhere + " has no whole number under \"" + std::string(aKey) + "\"");
  }
  return *value;
}

// The distinct source phrases of the song's passages, in order of first occurrence (by identity).
std::vector<std::shared_ptr<VxPhrase>> VxSongPhrases(const VxTune& aSong);

// The style's selected fragment slot numbered aSlotNo on its selected track numbered aTrackNo, as
// FindSelectedSlot finds it, but without its consistency report; nullptr when there is none.
const VxJson* VxFindStyleSlot(const VxRuleKit& aStyle, std::int64_t aTrackNo, std::int64_t aSlotNo);

// Checks the note entries of one record: a list of at most VX_COMPOSER_RECORD_NOTES_MAX entries, each
// a list of four whole numbers [tick, length, pitch, velocity] with 0 <= tick < aFrameTicks,
// 0 <= length <= aFrameTicks, pitch and velocity 0..127. Returns 0, VX_COMPOSER_ANSWER_MALFORMED or
// VX_COMPOSER_ANSWER_NOTE_RANGE with the reason in aWhy.
int VxCheckNoteEntries(const VxJson& aEntries, std::int64_t aFrameTicks, std::string& aWhy);
