// The project for page tests: its unsaved mark and path as the test sets them and the saves asked for;
// no songs, no project files, five free places among the recent projects.
#pragma once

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
  int LoadProject(const std::string& /*aPath*/) override { return VX_ENGINE_OPERATION_MISSING; }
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
  void AddRecentProject(const std::string& /*aPath*/) override {}
  std::vector<std::string> GetRecentProjects() const override { return std::vector<std::string>(5); }
  void RemoveRecentProject(std::int64_t /*aIndex*/) override {}

  bool mProjectUnsaved = false;
  std::string mProjectPath;                 // the project's file, "" none
  std::vector<std::string> mSavedProjects;  // the paths SaveProject was called with
  int mSaveProjectResult = VX_ENGINE_OPERATION_MISSING;
};
