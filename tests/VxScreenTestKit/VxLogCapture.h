// Collects the console lines of the log while it lives (any thread), without colours: "TAG  text".
#pragma once

#include <mutex>
#include <string>
#include <string_view>
#include <vector>

class VxLogCapture {
 public:
  VxLogCapture();
  ~VxLogCapture();
  VxLogCapture(const VxLogCapture&) = delete;
  VxLogCapture& operator=(const VxLogCapture&) = delete;

  std::vector<std::string> Lines() const;
  // The lines that contain a text.
  std::vector<std::string> Matching(std::string_view aText) const;
  bool Contains(std::string_view aText) const { return !Matching(aText).empty(); }
  void Clear();

 private:
  mutable std::mutex mLock;
  std::vector<std::string> mLines;
};
