/*
 * Builds a tree of instrument sources once and answers path lookups and listings from it. The
 * constructor turns backslash paths into nested pack folders, adds the group of SoundFont nodes
 * and sorts last, so that Find walks the sorted order. Children are held by shared pointers and
 * parents by weak ones, so a node does not keep its ancestors alive. PathOf and Find compose a
 * folder's path in the same form, and the two listing functions store nothing: they ask the
 * library or the SoundFont list on each call.
 */
#include "VxInstrumentSources.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <string_view>
#include <utility>

#include "VxLog.h"
#include "VxSoundfontInfo.h"
#include "VxSoundfontList.h"
#include "VxText.h"
#include "VxVoiceBanks.h"

namespace {

// How much of a refused path the log line shows.
constexpr std::size_t kLoggedPathBytes = 64;

// Only the upward link is set here; the caller must also add the node to the parent's children, or
// the tree neither owns it nor finds it.
VxInstrumentSourcePtr Node(int aKind, std::string aLabel, const VxInstrumentSourcePtr& aParent) {
  auto node = std::make_shared<VxInstrumentSource>();
  node->mKind = aKind;
  node->mLabel = std::move(aLabel);
  node->mParent = aParent;
  return node;
}

// Sorts the children of every node by label; std::string compares bytes, and UTF-8 keeps the order of
// the character codes.
void SortByLabel(const VxInstrumentSourcePtr& aRoot) {
  // Plain pointers are enough because the tree owns the nodes meanwhile. The order of visits does
  // not matter, since each child list is sorted by itself.
  std::vector<VxInstrumentSource*> pending{aRoot.get()};
  while (!pending.empty()) {
    VxInstrumentSource* node = pending.back();
    pending.pop_back();
    std::stable_sort(node->mChildren.begin(), node->mChildren.end(),
                     [](const VxInstrumentSourcePtr& aLeft, const VxInstrumentSourcePtr& aRight) {
                       return aLeft->mLabel < aRight->mLabel;
                     });
    for (const VxInstrumentSourcePtr& child : node->mChildren) pending.push_back(child.get());
  }
}

}  // namespace

VxInstrumentSources::VxInstrumentSources(const VxJson& aInstruments,
                                         const std::vector<std::shared_ptr<VxSoundfontInfo>>& aSoundfonts) {
  mRoot = Node(VX_INSTRUMENT_SOURCE_NONE, "", nullptr);
  // The folder of each parent and label, while the tree is built (labels are compared exactly).
  std::map<std::pair<const VxInstrumentSource*, std::string_view>, VxInstrumentSourcePtr> folders;
  for (const VxJson& entry : aInstruments) {
    if (!entry.is_object() || !entry.contains("name") || !entry["name"].is_string()) continue;
    const std::string& name = entry["name"].get_ref<const std::string&>();
    // Each backslash ends one folder, so "Keys\Grand\Bright" has depth 2. The check comes before
    // any node is made, so a refused path leaves no partial branch.
    const auto depth = static_cast<std::size_t>(std::count(name.begin(), name.end(), '\\'));
    if (depth > VX_INSTRUMENT_PATH_FOLDERS_MAX) {
      // The cut can fall inside a UTF-8 character, so the piece goes through SanitizeUtf8.
      print_("The instrument " + SanitizeUtf8(std::string_view(name).substr(0, kLoggedPathBytes)) +
                 "... is not shown: its path has " + std::to_string(depth) + " folders, more than " +
                 std::to_string(VX_INSTRUMENT_PATH_FOLDERS_MAX),
             "LIBRARY");
      continue;
    }
    VxInstrumentSourcePtr current = mRoot;
    std::size_t start = 0;
    // For "Keys\Grand\Bright" the backslashes at 4 and 10 yield "Keys" and "Grand"; the search
    // from 11 finds no more, so "Bright", the instrument itself, gets no node.
    for (std::size_t slash = name.find('\\'); slash != std::string::npos; slash = name.find('\\', start)) {
      const std::string_view component = std::string_view(name).substr(start, slash - start);
      start = slash + 1;
      // The parent is part of the key, so "Bass" under "Synth" and "Bass" under "Strings" become
      // separate folders.
      auto found = folders.find({current.get(), component});
      if (found == folders.end()) {
        VxInstrumentSourcePtr folder = Node(VX_INSTRUMENT_SOURCE_PACK, std::string(component), current);
        current->mChildren.push_back(folder);
        // The key views the label that the folder keeps, not the entry's name.
        const std::pair<const VxInstrumentSource*, std::string_view> key{current.get(), folder->mLabel};
        // Moving the shared pointer leaves the node and its label where they are, so the view in
        // the key stays valid.
        found = folders.emplace(key, std::move(folder)).first;
      }
      current = found->second;
    }
  }
  mGroup = Node(VX_INSTRUMENT_SOURCE_NONE, VX_USER_SOUNDFONTS_LABEL, mRoot);
  // The final sort places the group by its label like a folder, for example between "Strings" and
  // "Voices".
  mRoot->mChildren.push_back(mGroup);
  for (const std::shared_ptr<VxSoundfontInfo>& record : aSoundfonts) {
    if (!record) continue;
    std::string label = record->GetBankName();
    // With no bank name, "fonts/Warm.sf2" is labelled "Warm.sf2".
    if (label.empty()) label = std::filesystem::path(record->GetPath()).filename().string();
    VxInstrumentSourcePtr soundfont = Node(VX_INSTRUMENT_SOURCE_SOUNDFONT, std::move(label), mGroup);
    soundfont->mSoundfontPath = record->GetPath();
    mGroup->mChildren.push_back(std::move(soundfont));
  }
  SortByLabel(mRoot);
}

std::string VxInstrumentSources::PathOf(const VxInstrumentSource& aSource) {
  if (aSource.mKind == VX_INSTRUMENT_SOURCE_SOUNDFONT) return aSource.mSoundfontPath;
  if (aSource.mKind != VX_INSTRUMENT_SOURCE_PACK) return {};
  std::vector<std::shared_ptr<const VxInstrumentSource>> above;
  // The walk stops at the root, whose kind is not a folder's. It needs living parents: a node kept
  // after its tree is gone yields only its own label.
  for (auto up = aSource.mParent.lock(); up && up->mKind == VX_INSTRUMENT_SOURCE_PACK; up = up->mParent.lock()) {
    above.push_back(up);
  }
  std::string path;
  for (auto folder = above.rbegin(); folder != above.rend(); ++folder) path += (*folder)->mLabel + "\\";
  return path + aSource.mLabel;
}

VxInstrumentSourcePtr VxInstrumentSources::Find(const std::string& aPath,
                                                std::vector<VxInstrumentSourcePtr>* aAncestors) const {
  if (aAncestors) aAncestors->clear();
  if (aPath.empty()) return nullptr;
  // Depth first in the sorted order, a node before its children. The trail holds the nodes whose
  // children are being visited, from the root down, each with its next child and the length of its
  // folder path in the running path.
  struct Level {
    const VxInstrumentSourcePtr* mNode;
    std::size_t mNextChild;
    std::size_t mPathLength;
  };
  // Searching "Keys\Grand": the root's child "Keys" makes the running path "Keys" and is pushed
  // with length 4; its child "Grand" extends that to "Keys\Grand" and matches, with the root and
  // "Keys" as ancestors.
  std::vector<Level> trail{{&mRoot, 0, 0}};
  std::string path;
  while (!trail.empty()) {
    Level& level = trail.back();
    const std::vector<VxInstrumentSourcePtr>& children = (*level.mNode)->mChildren;
    if (level.mNextChild == children.size()) {
      trail.pop_back();
      continue;
    }
    // This reference points into the tree, not the trail, so it survives the push_back below;
    // level may not, and is not used after it.
    const VxInstrumentSourcePtr& child = children[level.mNextChild++];
    // Cuts off what the previous sibling and its branch appended.
    path.resize(level.mPathLength);
    if (child->mKind == VX_INSTRUMENT_SOURCE_PACK) {
      if (trail.size() > 1) path += '\\';
      path += child->mLabel;
    }
    const std::string& childPath = child->mKind == VX_INSTRUMENT_SOURCE_SOUNDFONT ? child->mSoundfontPath : path;
    if (child->mKind != VX_INSTRUMENT_SOURCE_NONE && childPath == aPath) {
      if (aAncestors) {
        for (const Level& ancestor : trail) aAncestors->push_back(*ancestor.mNode);
      }
      return child;
    }
    trail.push_back({&child, 0, path.size()});
  }
  return nullptr;
}

VxJson VxInstrumentSources::FolderInstruments(const VxVoiceBanks& aLibrary, const VxInstrumentSource& aFolder) {
  VxJson criteria = VxJson::object();
  // The folder "Keys\Grand" asks for "Keys\Grand\+", where the plus takes the place of the
  // instrument's own component.
  criteria["path"] = VxJson::array({PathOf(aFolder) + "\\+"});
  return aLibrary.ListMatchingInstruments(criteria, 0);
}

VxJson VxInstrumentSources::SoundfontPresets(const VxSoundfontList& aSoundfonts, const VxInstrumentSource& aSoundfont) {
  const VxSoundfontList::Record record = aSoundfonts.FindRecord(aSoundfont.mSoundfontPath);
  return record ? record->ListPresetSummaries() : VxJson::array();
}
