// Helpers shared by the writers of the pack kit.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Writes the bytes to a temporary file beside aPath and renames it to aPath.
bool WritePackFile(const std::string& aPath, const std::vector<uint8_t>& aBytes, std::string& aError);
// Checks pack number, name length and date of a pack header.
bool CheckPackHeaderArgs(int aPackNumber, const std::string& aName, int aDay, int aMonth, int aYear,
                         std::string& aError);
// Appends id, version 1, date bytes and the 32-byte name.
void PutPackHeader(std::vector<uint8_t>& aOut, const char* aId, const std::string& aName, int aDay, int aMonth,
                   int aYear);
