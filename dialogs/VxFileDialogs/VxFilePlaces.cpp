/*
 * Lists the places from the home folder, the root and the mounted volumes, finds the place a
 * folder lies in, and shortens a folder text to a width. The functions share no state;
 * VxPlaceOfFolder returns a 0-based index into the list it is given.
 */
#include "VxFilePlaces.h"

#include <filesystem>

#include <QDir>
#include <QStorageInfo>

std::vector<VxFilePlace> VxFilePlaces() {
  std::vector<VxFilePlace> places{{"Home", QDir::homePath().toStdString()}, {"Root", "/"}};
  for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
    if (static_cast<int>(places.size()) >= VX_FILE_PLACE_BUTTONS) break;
    if (!volume.isValid() || !volume.isReady()) continue;
    const std::string root = volume.rootPath().toStdString();
    bool removable = false;
    for (const char* folder : VX_VOLUME_FOLDERS) removable = removable || root.rfind(folder, 0) == 0;
    if (!removable) continue;
    std::string caption = volume.name().toStdString();
    if (caption.empty()) caption = std::filesystem::path(root).filename().string();
    if (caption.empty()) caption = root;
    places.push_back({caption, root});
  }
  return places;
}

int VxPlaceOfFolder(const std::vector<VxFilePlace>& aPlaces, const std::string& aFolder) {
  int best = -1;
  std::size_t bestLength = 0;
  for (std::size_t i = 0; i < aPlaces.size(); ++i) {
    std::string place = aPlaces[i].mPath;
    while (place.size() > 1 && place.back() == '/') place.pop_back();
    // The check for "/" keeps "/mnt/disk2" out of the place "/mnt/disk". When only the prefix
    // matches, aFolder is the longer text, so the index is in range.
    const bool inside =
        aFolder == place || (aFolder.rfind(place, 0) == 0 && (place.back() == '/' || aFolder[place.size()] == '/'));
    if (inside && (best < 0 || place.size() > bestLength)) {
      best = static_cast<int>(i);
      bestLength = place.size();
    }
  }
  return best;
}

QString VxMiddleCutFolderText(const QString& aFolder, const std::function<int(const QString&)>& aWidth, int aLimit) {
  qsizetype keep = 2;
  if (aFolder.startsWith(u'/')) {
    const qsizetype next = aFolder.indexOf(u'/', 1);
    keep = next < 0 ? aFolder.size() : next;
  }
  QString text = aFolder;
  // "/home/ann/music" becomes "/home.../music", then "/home...music": each pass swaps four
  // characters for three dots, so the text shrinks and the loop ends.
  while (aWidth(text) > aLimit && text.size() > keep + 4) {
    text = text.left(keep) + QStringLiteral("...") + text.mid(keep + 4);
  }
  return text;
}
