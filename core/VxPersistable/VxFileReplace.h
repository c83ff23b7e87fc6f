// Reading a file's whole content, and replacing it without ever leaving it half written.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// Reads the whole content of the regular file at aPath; false when it is missing, not a regular file
// or cannot be read to its end.
bool ReadWholeFile(const std::filesystem::path& aPath, std::vector<std::uint8_t>& aBytes);
bool ReadWholeFile(const std::filesystem::path& aPath, std::string& aBytes);

// Writes aBytes to the file at aPath, creating it or replacing its content: the bytes go to a new
// temporary file in the same folder, which is flushed to disk and then renamed over the target, so
// the target holds either its previous bytes or all of the new ones. An existing file keeps its
// permission bits; a link is followed and its target replaced. The folder must exist.
// Raises std::system_error (nothing changed, temporary file removed) when any step fails.
void WriteFileReplacing(const std::string& aPath, std::string_view aBytes);
