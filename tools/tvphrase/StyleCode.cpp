/*
 * Runs each genre factory row that can make a rule kit and copies the kit's JSON settings, phrase
 * models and tracks into a StyleCatalog. Build comes before the getters, and its result decides
 * whether they are read at all. A kit lives for one loop pass, and its StyleInfo joins the
 * catalogue only when complete. The first failure ends the run.
 */
#include "StyleCode.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "VxGenreFactory.h"
#include "VxRuleKit.h"

namespace {
// The class name of a style object, for the report.
std::string ClassName(const VxRuleKit& aStyle) {
  const char* raw = typeid(aStyle).name();
  int status = 0;
  char* name = abi::__cxa_demangle(raw, nullptr, nullptr, &status);
  std::string out = status == 0 && name != nullptr ? name : raw;
  // The demangler allocates its result with malloc, so it is released with free after the copy;
  // free accepts the null of a failed call.
  std::free(name);
  return out;
}

std::vector<int> WholeNumbers(const VxJson& aValue) {
  std::vector<int> out;
  // A value that is no array gives an empty list, and entries that are not integers are dropped:
  // [120, 92.5, 128] yields 120 and 128.
  if (aValue.is_array())
    for (const VxJson& v : aValue)
      if (v.is_number_integer()) out.push_back(v.get<int>());
  return out;
}
}  // namespace

bool CatalogFromStyleCode(StyleCatalog& aCatalog, std::string& aError) {
  // Old content goes first; after a false return the styles of the rows before the failing one
  // remain.
  aCatalog.mStyles.clear();
  for (const VxGenreStyleRow& row : VxGenreStyleTable()) {
    if (row.mMake == nullptr) continue;
    const std::shared_ptr<VxRuleKit> rules = row.mMake();
    const std::string shown(row.mShownName);
    const VxBuildResult built = rules->Build();
    if (built.first != 0) {
      aError = "the style of " + shown + " does not build: " + std::to_string(built.first) + " " + built.second;
      return false;
    }
    StyleInfo style;
    style.mClass = ClassName(*rules);
    style.mDisplay = shown;
    style.mGenre = row.mGenre;
    style.mGroup = StyleGroupOfGenre(row.mGenre);
    const VxJson& settings = rules->GetSettings();
    if (settings.is_object() && settings.contains("bpm")) style.mTempos = WholeNumbers(settings["bpm"]);
    for (const auto& [name, model] : rules->GetPhraseModels().items()) {
      StyleModel m;
      m.mName = name;
      m.mFilterJson = rules->CopyModelFilters(name);
      m.mFilter = PhraseFilter::FromJson(m.mFilterJson);
      style.mModels.push_back(std::move(m));
    }
    for (const auto& [trackName, track] : rules->GetTracks().items()) {
      if (!track.is_object() || !track.contains("fragments") || !track["fragments"].is_object()) {
        aError = shown + ": track " + trackName + " has no slot table";
        return false;
      }
      for (const auto& [slotName, slot] : track["fragments"].items()) {
        StyleSlot s;
        s.mTrack = trackName;
        s.mTrackKind = track.value("type", 0);
        s.mGroup = track.value("group", 0);
        s.mModel = slot.value("source", std::string());
        const std::vector<int> range =
            slot.contains("transpose") ? WholeNumbers(slot["transpose"]) : std::vector<int>{};
        // Without exactly two whole numbers both bounds stay -1, meaning no key range; [48, 72]
        // sets 48 and 72.
        if (range.size() == 2) {
          s.mLow = range[0];
          s.mHigh = range[1];
        }
        style.mSlots.push_back(std::move(s));
      }
    }
    aCatalog.mStyles.push_back(std::move(style));
  }
  if (aCatalog.mStyles.empty()) {
    aError = "the genre factory has no style";
    return false;
  }
  return true;
}
