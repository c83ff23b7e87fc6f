#include "VxInstrumentSources.h"

#include <algorithm>
#include <filesystem>
#include <functional>

#include "VxSoundfontInfo.h"
#include "VxSoundfontList.h"
#include "VxVoiceBanks.h"

namespace {

VxInstrumentSourcePtr Node(int aKind, std::string aLabel, std::string aPath) {
  auto node = std::make_shared<VxInstrumentSource>();
  node->mKind = aKind;
  node->mLabel = std::move(aLabel);
  node->mPath = std::move(aPath);
  return node;
}

void SortByLabel(VxInstrumentSource& aNode) {
  // std::string compares bytes; UTF-8 keeps the order of the character codes.
  std::stable_sort(aNode.mChildren.begin(), aNode.mChildren.end(),
                   [](const VxInstrumentSourcePtr& aLeft, const VxInstrumentSourcePtr& aRight) {
                     return aLeft->mLabel < aRight->mLabel;
                   });
  for (const VxInstrumentSourcePtr& child : aNode.mChildren) SortByLabel(*child);
}

bool FindIn(const VxInstrumentSourcePtr& aNode, const std::string& aPath, std::vector<VxInstrumentSourcePtr>& aTrail,
            VxInstrumentSourcePtr& aFound) {
  if (!aNode->mPath.empty() && aNode->mPath == aPath) {
    aFound = aNode;
    return true;
  }
  aTrail.push_back(aNode);
  for (const VxInstrumentSourcePtr& child : aNode->mChildren) {
    if (FindIn(child, aPath, aTrail, aFound)) return true;
  }
  aTrail.pop_back();
  return false;
}

}  // namespace

VxInstrumentSources::VxInstrumentSources(const VxJson& aInstruments,
                                         const std::vector<std::shared_ptr<VxSoundfontInfo>>& aSoundfonts) {
  mRoot = Node(VX_INSTRUMENT_SOURCE_NONE, "", "");
  for (const VxJson& entry : aInstruments) {
    if (!entry.is_object() || !entry.contains("name") || !entry["name"].is_string()) continue;
    const std::string name = entry["name"].get<std::string>();
    VxInstrumentSource* current = mRoot.get();
    std::string path;
    std::size_t start = 0;
    for (std::size_t slash = name.find('\\'); slash != std::string::npos; slash = name.find('\\', start)) {
      const std::string component = name.substr(start, slash - start);
      start = slash + 1;
      path += path.empty() ? component : "\\" + component;
      const auto it =
          std::find_if(current->mChildren.begin(), current->mChildren.end(), [&](const VxInstrumentSourcePtr& aChild) {
            return aChild->mKind == VX_INSTRUMENT_SOURCE_PACK && aChild->mLabel == component;
          });
      if (it != current->mChildren.end()) {
        current = it->get();
      } else {
        current->mChildren.push_back(Node(VX_INSTRUMENT_SOURCE_PACK, component, path));
        current = current->mChildren.back().get();
      }
    }
  }
  mGroup = Node(VX_INSTRUMENT_SOURCE_NONE, VX_USER_SOUNDFONTS_LABEL, "");
  mRoot->mChildren.push_back(mGroup);
  for (const std::shared_ptr<VxSoundfontInfo>& record : aSoundfonts) {
    if (!record) continue;
    std::string label = record->GetBankName();
    if (label.empty()) label = std::filesystem::path(record->GetPath()).filename().string();
    mGroup->mChildren.push_back(Node(VX_INSTRUMENT_SOURCE_SOUNDFONT, std::move(label), record->GetPath()));
  }
  SortByLabel(*mRoot);
}

VxInstrumentSourcePtr VxInstrumentSources::Find(const std::string& aPath,
                                                std::vector<VxInstrumentSourcePtr>* aAncestors) const {
  std::vector<VxInstrumentSourcePtr> trail;
  VxInstrumentSourcePtr found;
  if (aPath.empty() || !FindIn(mRoot, aPath, trail, found)) trail.clear();
  if (aAncestors) *aAncestors = std::move(trail);
  return found;
}

VxJson VxInstrumentSources::FolderInstruments(const VxVoiceBanks& aLibrary, const VxInstrumentSource& aFolder) {
  VxJson criteria = VxJson::object();
  criteria["path"] = VxJson::array({aFolder.mPath + "\\+"});
  return aLibrary.ListMatchingInstruments(criteria, 0);
}

VxJson VxInstrumentSources::SoundfontPresets(const VxSoundfontList& aSoundfonts, const VxInstrumentSource& aSoundfont) {
  const VxSoundfontList::Record record = aSoundfonts.FindRecord(aSoundfont.mPath);
  return record ? record->ListPresetSummaries() : VxJson::array();
}
