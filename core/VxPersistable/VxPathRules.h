// Rules for names and folders that come from outside (a server, a downloaded list) before they become
// paths: a name is one plain path component, a folder is a relative chain of such components below a
// root, and nothing on the way may be a symbolic link.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

// One path component that may be written into a folder: 1 to 255 bytes, not "." or "..", without "/",
// "\" and control characters (U+0000..U+001F, U+007F).
bool IsPlainFileName(std::string_view aName);

// A name of an archive on the server, used in an address and in a file name: 1 to 128 characters
// of A-Z a-z 0-9 "." "_" "-", not "." or "..".
bool IsPlainArchiveName(std::string_view aName);

// The folder aRelative below aRoot: aRelative is empty (the root itself) or plain file names joined
// by single "/". Nothing when it is absolute, ends or begins with "/", holds "//", "." or "..", a "\"
// or a control character.
std::optional<std::filesystem::path> FolderBelow(const std::filesystem::path& aRoot, std::string_view aRelative);

// True when aPath lies below aRoot (lexically, aRoot itself excluded) and one of its components from
// aRoot on that exists is a symbolic link or, except for the last, not a folder. False for a path
// that is not below aRoot.
bool PathBelowHasLink(const std::filesystem::path& aRoot, const std::filesystem::path& aPath);
