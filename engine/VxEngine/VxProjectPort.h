// The project (the current album) and its file (GUI thread). The recent project files and the folder of
// the project dialogs are the user store's own port (VxProjectFoldersPort, VxUserSettingPorts.h).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <QImage>

// Codes of a project file that could not be read or decoded / written.
inline constexpr int VX_PROJECT_FILE_UNREADABLE = 62048117;
inline constexpr int VX_PROJECT_FILE_UNWRITABLE = 62048118;
// Side of the covers of the project's song rows, in pixels.
inline constexpr int VX_PROJECT_COVER_SIZE = 60;

// The project (the current album): artist, title and the path of its file ("" before it had one).
struct VxProjectSummary {
  std::string mArtist;
  std::string mTitle;
  std::string mPath;
};

// One song of the project as its row shows it.
struct VxProjectSongSummary {
  QImage mCover;  // 60 x 60
  std::string mArtist;
  std::string mTitle;
  std::int64_t mGenre = 0;
  std::int64_t mTempo = 0;    // beats per minute
  std::int64_t mMinutes = 0;  // play length
  std::int64_t mSeconds = 0;
  std::string mStatusPicture;  // file name of the picture of the song's load status
  bool mEdited = false;        // the song was changed since it was composed, loaded or saved
};

class VxProjectPort {
 public:
  virtual ~VxProjectPort() = default;
  // The project has changes that were not saved.
  virtual bool IsProjectUnsaved() const = 0;
  // Marks the project as having no unsaved changes (its file is not written).
  virtual void MarkProjectSaved() = 0;
  virtual VxProjectSummary Project() const = 0;
  // Every song of the project in its order.
  virtual std::vector<VxProjectSongSummary> ProjectSongs() = 0;
  virtual void SetProjectArtistAndTitle(const std::string& aArtist, const std::string& aTitle) = 0;
  // Replaces the project by a new, empty one ("(Unnamed)", no file, nothing unsaved).
  virtual void NewProject() = 0;
  // Reads a project file: 0, -1 (loaded, some songs have problems), or a code above 0 (the project
  // stays; a file that cannot be read or decoded gives VX_PROJECT_FILE_UNREADABLE, reported).
  virtual int LoadProject(const std::string& aPath) = 0;
  // Writes the project to a file (a temporary file renamed over it): 0, or a code above 0 (the old
  // file, the project's path and its unsaved mark stay; a failed write gives VX_PROJECT_FILE_UNWRITABLE,
  // reported).
  virtual int SaveProject(const std::string& aPath) = 0;
  // Removes the project's song at a position: 0 or a code.
  virtual int RemoveProjectSong(std::int64_t aIndex) = 0;
  // Makes the project's song at a position the current song: (0, ""), (-1, "") when it is the current
  // song already, or (code, message).
  virtual std::pair<int, std::string> OpenProjectSong(std::int64_t aIndex) = 0;
  // Sets artist and title of the project's song at a position; its tempo too when given and different
  // (true then: the song was changed and must be rendered again).
  virtual bool SetProjectSongProperties(std::int64_t aIndex, const std::string& aArtist, const std::string& aTitle,
                                        std::optional<std::int64_t> aTempo) = 0;
};
