// The project for page tests: its unsaved mark and path as the test sets them, the saves and loads asked
// for; no songs, no project files; the five recent projects as the test sets them (five free places at
// first), added and removed as the user store does it.
#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "VxCommunityBrowsePort.h"
#include "VxProjectPort.h"
#include "VxUserSettingPorts.h"

class VxFakeProjectPort : public VxProjectPort, public VxProjectFoldersPort {
 public:
  bool IsProjectUnsaved() const override { return mProjectUnsaved; }
  void MarkProjectSaved() override { mProjectUnsaved = false; }
  VxProjectSummary Project() const override { return {"", "", mProjectPath}; }
  std::vector<VxProjectSongSummary> ProjectSongs() override { return {}; }
  void SetProjectArtistAndTitle(const std::string& /*aArtist*/, const std::string& /*aTitle*/) override {}
  void NewProject() override {}
  // Records the path.
  int LoadProject(const std::string& aPath) override {
    mLoadedProjects.push_back(aPath);
    return mLoadProjectResult;
  }
  // Records the path; the project keeps its unsaved mark (a test clears it).
  int SaveProject(const std::string& aPath) override {
    mSavedProjects.push_back(aPath);
    return mSaveProjectResult;
  }
  int RemoveProjectSong(std::int64_t /*aIndex*/) override { return VX_ENGINE_OPERATION_MISSING; }
  std::pair<int, std::string> OpenProjectSong(std::int64_t /*aIndex*/) override {
    return {VX_ENGINE_OPERATION_MISSING, std::string()};
  }
  bool SetProjectSongProperties(std::int64_t /*aIndex*/, const std::string& /*aArtist*/, const std::string& /*aTitle*/,
                                std::optional<std::int64_t> /*aTempo*/) override {
    return false;
  }
  std::string GetProjectFolder() const override { return {}; }
  void SetProjectFolder(const std::string& /*aFolder*/) override {}
  void AddRecentProject(const std::string& aPath) override {
    if (std::find(mRecentProjects.begin(), mRecentProjects.end(), aPath) != mRecentProjects.end()) return;
    mRecentProjects.insert(mRecentProjects.begin(), aPath);
    mRecentProjects.pop_back();
  }
  std::vector<std::string> GetRecentProjects() const override { return mRecentProjects; }
  void RemoveRecentProject(std::int64_t aIndex) override {
    if (aIndex < 0 || static_cast<std::size_t>(aIndex) >= mRecentProjects.size()) return;
    mRecentProjects.erase(mRecentProjects.begin() + aIndex);
    mRecentProjects.push_back("");
  }

  bool mProjectUnsaved = false;
  std::string mProjectPath;                 // the project's file, "" none
  std::vector<std::string> mSavedProjects;  // the paths SaveProject was called with
  int mSaveProjectResult = VX_ENGINE_OPERATION_MISSING;
  std::vector<std::string> mLoadedProjects;  // the paths LoadProject was called with
  int mLoadProjectResult = VX_ENGINE_OPERATION_MISSING;
  std::vector<std::string> mRecentProjects = std::vector<std::string>(5);
};
