// The sources of instruments that the track settings offer, as a tree: a folder per component of the
// instrument packs' instrument paths (the path without its last component, which names the instrument
// itself), and after the top folders a group "User Soundfonts" with one node per user SoundFont file.
// Each node's children are sorted by label (by character code, so upper-case before lower-case; equal
// labels keep their order), and the root's children mix the top folders and the group in that order.
//
// Plain C++ without widgets: the chooser dialog shows the tree and asks it what a source lists.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "VxConstants.h"
#include "VxPersistable.h"

class VxSoundfontInfo;
class VxSoundfontList;
class VxVoiceBanks;

inline constexpr const char* VX_USER_SOUNDFONTS_LABEL = "User Soundfonts";

// Instrument paths of more folders than this are not shown (the instrument packs' paths have two or
// three); the tree is built and searched without recursion.
inline constexpr std::size_t VX_INSTRUMENT_PATH_FOLDERS_MAX = 32;

struct VxInstrumentSource {
  // VX_INSTRUMENT_SOURCE_NONE for the root and the "User Soundfonts" group, VX_INSTRUMENT_SOURCE_PACK for a folder
  // of pack instruments, VX_INSTRUMENT_SOURCE_SOUNDFONT for one SoundFont file.
  int mKind = VX_INSTRUMENT_SOURCE_NONE;
  // A folder's path component; the SoundFont's bank name, or its file name when that is empty.
  std::string mLabel;
  // A SoundFont: its file path. Empty for every other node (a folder's path is the labels from the top
  // folder down to it, PathOf).
  std::string mSoundfontPath;
  // The node this one is a child of (none for the root).
  std::weak_ptr<VxInstrumentSource> mParent;
  std::vector<std::shared_ptr<VxInstrumentSource>> mChildren;
};

using VxInstrumentSourcePtr = std::shared_ptr<VxInstrumentSource>;

class VxInstrumentSources {
 public:
  // Builds the tree from the instrument index entries ({"name", ...} with backslash paths, in pack and
  // index order) and the SoundFont records, in list order. An entry whose path has more than
  // VX_INSTRUMENT_PATH_FOLDERS_MAX folders is left out with a log line.
  VxInstrumentSources(const VxJson& aInstruments, const std::vector<std::shared_ptr<VxSoundfontInfo>>& aSoundfonts);

  const VxInstrumentSourcePtr& Root() const { return mRoot; }
  const VxInstrumentSourcePtr& SoundfontGroup() const { return mGroup; }

  // A folder: its components from the top folder down, joined by backslashes. A SoundFont: its file
  // path. Empty for the root and the group.
  static std::string PathOf(const VxInstrumentSource& aSource);

  // The first node, depth first in the sorted order (a node before its children), whose path (PathOf)
  // equals aPath, with its ancestors from the root down (empty when none). The root and the group
  // (empty path) are never found.
  VxInstrumentSourcePtr Find(const std::string& aPath, std::vector<VxInstrumentSourcePtr>* aAncestors = nullptr) const;

  // The instruments a folder lists: the pack library's entries directly in that folder (not in its
  // sub-folders), in pack and index order.
  static VxJson FolderInstruments(const VxVoiceBanks& aLibrary, const VxInstrumentSource& aFolder);
  // The presets a SoundFont node lists ({"name", "bank", "number"} in the file's preset order), and its
  // record; both empty when the SoundFont list no longer holds its file.
  static VxJson SoundfontPresets(const VxSoundfontList& aSoundfonts, const VxInstrumentSource& aSoundfont);

 private:
  VxInstrumentSourcePtr mRoot;
  VxInstrumentSourcePtr mGroup;
};
