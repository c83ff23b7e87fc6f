// The library for page tests: the packs, the chooser's libraries, the user's SoundFont list and its
// folder and paths as the test sets them.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "VxLibraryPort.h"
#include "VxUserSettingPorts.h"
#include "VxSoundfontList.h"

// Hands back what the test put in its public fields, without loading or scanning anything. Pack
// lists go out as copies, while the two shared library pointers stay null until the test sets
// them. Storing a folder or paths touches neither mSoundfonts nor mSoundfontLibrary.
class VxFakeLibraryPort : public VxLibraryPort, public VxSoundfontFolderPort {
 public:
  std::vector<VxPackSummary> InstrumentPacks() const override { return mInstrumentPacks; }
  std::vector<VxPackSummary> PhrasePacks() const override { return mPhrasePacks; }
  std::shared_ptr<const VxVoiceBanks> GetInstrumentPacks() const override { return mInstrumentLibrary; }
  std::shared_ptr<const VxSoundfontList> SoundfontLibrary() const override { return mSoundfontLibrary; }
  // Returns a reference to the field itself, so edits made by a page are visible to the test in
  // mSoundfonts.
  VxSoundfontList& SoundfontList() override { return mSoundfonts; }
  std::string GetSoundfontFolder() const override { return mSoundfontFolder; }
  void SetSoundfontFolder(const std::string& aFolder) override { mSoundfontFolder = aFolder; }
  void SetSoundfontPaths(std::vector<std::string> aPaths) override { mSoundfontPaths = std::move(aPaths); }

  std::vector<VxPackSummary> mInstrumentPacks;
  std::vector<VxPackSummary> mPhrasePacks;
  std::shared_ptr<const VxVoiceBanks> mInstrumentLibrary;
  std::shared_ptr<const VxSoundfontList> mSoundfontLibrary;
  VxSoundfontList mSoundfonts;
  std::string mSoundfontFolder;
  std::vector<std::string> mSoundfontPaths;
};
