/*
 * Replaces the log's console writer with one that strips colour codes and surrounding spaces and
 * appends the line under a mutex. Readers take the same mutex and get copies; the destructor calls
 * ResetLogSeams.
 */
#include "VxLogCapture.h"

#include <regex>

#include "VxLog.h"

VxLogCapture::VxLogCapture() {
  SetLogConsoleWriter([this](std::string_view aLine) {
    static const std::regex kStyle("\x1b\\[[0-9;]*m");
    std::string line = std::regex_replace(std::string(aLine), kStyle, "");
    while (!line.empty() && (line.back() == '\n' || line.back() == ' ')) line.pop_back();
    // A line of only spaces and newlines is stored as an empty string, so each write still adds
    // one entry.
    const std::size_t start = line.find_first_not_of(' ');
    std::lock_guard<std::mutex> guard(mLock);
    mLines.push_back(start == std::string::npos ? std::string() : line.substr(start));
  });
}

VxLogCapture::~VxLogCapture() { ResetLogSeams(); }

std::vector<std::string> VxLogCapture::Lines() const {
  std::lock_guard<std::mutex> guard(mLock);
  return mLines;
}

std::vector<std::string> VxLogCapture::Matching(std::string_view aText) const {
  std::vector<std::string> found;
  for (const std::string& line : Lines()) {
    if (line.find(aText) != std::string::npos) found.push_back(line);
  }
  return found;
}

void VxLogCapture::Clear() {
  std::lock_guard<std::mutex> guard(mLock);
  mLines.clear();
}
