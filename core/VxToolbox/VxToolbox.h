// General helpers: folder listings, path parts, name look-ups, numbered names, comma lists,
// the user-name hash, checks of typed values and texts of elapsed times and dates.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

// Full paths of the files below a folder (depth first, in listing order) whose paths end with the ending.
// Folder links are followed, each folder at most once. An unreadable folder throws filesystem_error.
std::vector<std::string> ListFilesBelow(const std::string& aFolder, std::string_view aEnding);
// Names of the entries of one folder that end with the ending (case-sensitive) and match the pattern:
// "*" every name, "^text" names beginning with text, otherwise names containing it (both ignoring case).
std::vector<std::string> ListFolderEntries(const std::string& aFolder, std::string_view aEnding,
                                           std::string_view aPattern = "*");
// Last component / everything before the last component of a backslash-separated path.
std::string GetPathFileName(std::string_view aPath);
std::string GetPathFolder(std::string_view aPath);

// Genre code -> genre id (exact); sound-kind name and part-type name -> id (ignoring case); -1 when absent.
int GetGenreIDFromCode(std::string_view aCode);
int GetSoundKindID(std::string_view aName);
int GetPartTypeID(std::string_view aName);

// The next numbered name: "Bass" -> "Bass 2", "Bass 2" -> "Bass 3", "Take 007" -> "Take 8".
std::string NextNumberedName(std::string_view aName);
// Comma list -> set of its non-empty items, and back.
std::set<std::string> SplitCommaList(std::string_view aText);
std::string JoinCommaList(const std::set<std::string>& aItems);

// The user id of a user name: the weighted sum of its code points. -1 for a name too long for 64 bits.
std::int64_t UserIdOfName(std::string_view aName);

// Checks a typed value against the tests selected by the flags; returns {"param", "status"[, "min", "max"]}.
nlohmann::ordered_json CheckTypedValue(std::string_view aParameter, std::string_view aText, int aFlags,
                                       std::int64_t aLow = 0, std::int64_t aHigh = 0);

// "3 weeks ago" for an elapsed time in seconds.
std::string ElapsedTimeText(double aSeconds);
// "05 March 2024" for seconds since the epoch, in local time. Throws std::out_of_range when the
// time cannot be turned into a local date.
std::string DateText(std::int64_t aSeconds);

// Unicode number properties of one code point (as the helpers above use them).
bool IsUnicodeDecimal(char32_t aCp, int* aValue = nullptr);
bool IsUnicodeDigit(char32_t aCp);
bool IsUnicodeNumeric(char32_t aCp);
// Lower case of a text (simple Unicode case mapping).
std::string LowerText(std::string_view aText);
