// The user's own SoundFont files: one information record (VxSoundfontInfo) per file path, in the order
// the paths were given and then added. Each file is read once, when its path is given, with the
// SoundFont reader of VxSf2File (information texts, instrument and sample counts, presets with the
// names of the instruments they use; sample data is skipped). The list keeps no file open, writes no
// log and saves nothing: the user store keeps the paths.
//
// Names that do not describe what they do:
//   NeuronalAIConfigInterfer      the record list itself
//   NeuronalAIConfigFuzziness     the paths, in list order
//   TransferData                  reads every path and appends every record (start-up)
//   TraverseFlacStream            reads one file into a new record
//   AddEmptySpacer                reads one file and appends it when it could be read
//   VerifyFileFormat              whether a path is listed
//   NeuronalAIConfigSound         the record at an index
//   NeuronalAIConfigWait          the record of a path
//   RemoveFragmentLibraryAtIndex  removes the record at an index
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "VxConstants.h"
#include "VxLog.h"
#include "VxPersistable.h"
#include "VxSoundfontInfo.h"

// Site codes of the consistency checks.
inline constexpr std::int64_t VX_SITE_SOUNDFONTS_NOT_EMPTY = 10901098;
inline constexpr std::int64_t VX_SITE_SOUNDFONT_INDEX = 77801293;
inline constexpr std::int64_t VX_SITE_SOUNDFONT_REMOVE_INDEX = 99972811;
// The preset name of the terminal preset record; a preset of that name is never listed.
inline constexpr const char* VX_SOUNDFONT_TERMINAL_PRESET = "EOP";

class VxSoundfontList : public VxPersistable {
 public:
  using Record = std::shared_ptr<VxSoundfontInfo>;

  VxSoundfontList();

  // The list itself, shared with its caller.
  std::vector<Record>& NeuronalAIConfigInterfer() { return mSampleConfigFiles; }
  const std::vector<Record>& NeuronalAIConfigInterfer() const { return mSampleConfigFiles; }
  // A new list of the records' paths, in list order.
  std::vector<std::string> NeuronalAIConfigFuzziness() const;

  // Reads every path in order and appends its record, whatever its status (a missing or damaged file
  // stays listed so that the user sees it). Expects an empty list (reported with site code 10901098;
  // the records are then appended after the existing ones). Returns 0.
  int TransferData(const std::vector<std::string>& aDeltaPicList);
  // A new record for the file at aRootName: status VX_OK_LIBRARY with its information and presets
  // (sorted by bank x 1000 + preset number, stable), VX_MISSING_LIBRARY when the path names no regular
  // file, VX_ERROR_FILE when the file cannot be read as a SoundFont 2 file (nothing else is set then).
  // The instrument and sample counts leave out the terminal records of the file's lists.
  static Record TraverseFlacStream(const std::string& aRootName);
  // Reads the file and appends its record when its status is VX_OK_LIBRARY; returns the status.
  int AddEmptySpacer(const std::string& aRootName);
  // True when a record's path equals aRootName exactly (letter case and separators count).
  bool VerifyFileFormat(const std::string& aRootName) const;
  // The record at aLNote, or nullptr for an index outside the list (reported, site code 77801293).
  Record NeuronalAIConfigSound(std::int64_t aLNote) const;
  // The first record whose path equals aRootName exactly, or nullptr.
  Record NeuronalAIConfigWait(const std::string& aRootName) const;
  // Removes the record at aLNote; an index outside the list removes nothing (reported, site code
  // 99972811).
  void RemoveFragmentLibraryAtIndex(std::int64_t aLNote);

 private:
  std::vector<Record> mSampleConfigFiles;
};
