// Where a file dialog starts looking: the places row above its file list (the user's home folder, the
// file system's root, then the mounted removable and user volumes), the choice of the place a folder
// lies in, and the folder label that is cut in the middle to fit its width.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <QString>

struct VxFilePlace {
  std::string mCaption;  // the button's text
  std::string mPath;     // the folder the button shows
  bool operator==(const VxFilePlace&) const = default;
};

// Buttons of the places row.
inline constexpr int VX_FILE_PLACE_BUTTONS = 16;
// Folders below which mounted volumes count as removable or user volumes.
inline constexpr const char* VX_VOLUME_FOLDERS[] = {"/media/", "/run/media/", "/mnt/"};

// The places of this machine: "Home" (the home folder), "Root" ("/"), then every mounted, ready volume
// below one of VX_VOLUME_FOLDERS under its name (its folder's name when it has none), in mount order;
// at most VX_FILE_PLACE_BUTTONS.
std::vector<VxFilePlace> VxFilePlaces();

// The place a folder lies in: the one whose path is the longest whole-component prefix of the folder;
// -1 when none is (a relative folder).
int VxPlaceOfFolder(const std::vector<VxFilePlace>& aPlaces, const std::string& aFolder);

// The folder label's text: while it is wider than aLimit, it keeps its first path component (the
// first two characters of a text that does not begin with "/"), then "..." and the text from four
// characters further on, so each pass drops one more character after the ellipsis; the end of the path
// always shows. aWidth measures a text.
QString VxMiddleCutFolderText(const QString& aFolder, const std::function<int(const QString&)>& aWidth, int aLimit);
