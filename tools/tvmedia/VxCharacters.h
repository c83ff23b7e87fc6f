// The Tuvoran character pictures, the help pictures and the status icons of the media builder.
#pragma once

#include <QFont>
#include <QImage>

#include <string>
#include <utility>
#include <vector>

using VxNamedPicture = std::pair<std::string, QImage>;

// The name prefixes that the program asks the character library for.
const std::vector<std::string>& CharacterPrefixes();

// Every character picture, named "<prefix>_<nn>.png" (256 x 256, transparent background), in prefix
// order. aFont is the bold face used for the few letters the props carry.
std::vector<VxNamedPicture> PaintCharacterPictures(const QFont& aFont);

// The help pictures: "icon-info.png", "icon-action.png" and the pictures that help topics name.
std::vector<VxNamedPicture> PaintHelpPictures(const QFont& aFont);

// The status icons of songs: "status_ok.png" and "status_warning.png".
std::vector<VxNamedPicture> PaintStatusIcons(const QFont& aFont);
