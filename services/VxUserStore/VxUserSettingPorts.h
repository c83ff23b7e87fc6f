// The user's settings as the pages use them (GUI thread; the settings file on the start-up workers):
// the folders the file dialogs open in, the recent projects, the help panel and the settings file. The
// user store keeps them and implements each port; the main screen is handed the store as these ports.
// They live beside the store because the store's layer does not see the engine's ports.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The folder the SoundFont dialog opens in, and the SoundFont files the settings keep.
class VxSoundfontFolderPort {
 public:
  virtual ~VxSoundfontFolderPort() = default;
  virtual std::string GetSoundfontFolder() const = 0;
  virtual void SetSoundfontFolder(const std::string& aFolder) = 0;
  virtual void SetSoundfontPaths(std::vector<std::string> aPaths) = 0;
};

// The folders the MIDI and audio export dialogs open in.
class VxExportFoldersPort {
 public:
  virtual ~VxExportFoldersPort() = default;
  virtual std::string GetMidiExportFolder() const = 0;
  virtual void SetMidiExportFolder(const std::string& aFolder) = 0;
  virtual std::string GetAudioExportFolder() const = 0;
  virtual void SetAudioExportFolder(const std::string& aFolder) = 0;
};

// The folder the MIDI import dialog opens in.
class VxMidiImportFolderPort {
 public:
  virtual ~VxMidiImportFolderPort() = default;
  virtual std::string GetMidiImportFolder() const = 0;
  virtual void SetMidiImportFolder(const std::string& aFolder) = 0;
};

// The folder of the project file dialogs and the five recent project files.
class VxProjectFoldersPort {
 public:
  virtual ~VxProjectFoldersPort() = default;
  // The remembered folder of the project file dialogs ("" none).
  virtual std::string GetProjectFolder() const = 0;
  virtual void SetProjectFolder(const std::string& aFolder) = 0;
  // Records a project file among the five recent ones (nothing when it is there already).
  virtual void AddRecentProject(const std::string& aPath) = 0;
  // The five recent project files, newest first ("" a free place).
  virtual std::vector<std::string> GetRecentProjects() const = 0;
  // Removes the recent project file at a position (0..4); a free place is added at the end.
  virtual void RemoveRecentProject(std::int64_t aIndex) = 0;
};

// The user's setting that the help panel is shown beside the pages (kept in memory, saved at exit).
class VxHelpPanelSettingPort {
 public:
  virtual ~VxHelpPanelSettingPort() = default;
  virtual bool IsHelpPanelOpen() const = 0;
  virtual void SetHelpPanelOpen(bool aShown) = 0;
};

// The user settings file: read into the store (start-up worker) and written from it: 0 or the store's
// code (a failed read leaves the store's defaults).
class VxUserSettingsFilePort {
 public:
  virtual ~VxUserSettingsFilePort() = default;
  virtual int LoadUserSettings(const std::string& aPath) = 0;
  virtual int SaveUserSettings(const std::string& aPath) = 0;
};
