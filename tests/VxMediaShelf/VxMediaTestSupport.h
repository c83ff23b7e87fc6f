// Shared pieces of the media shelf tests: the offscreen application, temporary folders, captured log
// output and small file helpers.
#pragma once

#include <gtest/gtest.h>

#include <QGuiApplication>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <vector>

#include "VxLog.h"
#include "VxMediaLibraryFile.h"
#include "VxMediaShelf.h"

// Fonts and text need an application object; the tests run without a display.
class VxQtEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    if (QGuiApplication::instance() != nullptr) return;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "VxMediaShelf_test";
    static char* argv[] = {name, nullptr};
    mApplication = std::make_unique<QGuiApplication>(argc, argv);
  }
  void TearDown() override { mApplication.reset(); }

 private:
  std::unique_ptr<QGuiApplication> mApplication;
};

// A fresh folder below the system's temporary folder, removed again at the end of the test.
class VxTempFolder {
 public:
  VxTempFolder() {
    std::random_device seed;
    mPath = std::filesystem::temp_directory_path() / ("vxmedia-" + std::to_string(seed()) + std::to_string(seed()));
    std::filesystem::create_directories(mPath);
  }
  ~VxTempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(mPath, ignored);
  }
  const std::filesystem::path& Path() const { return mPath; }
  std::string String() const { return mPath.string(); }

 private:
  std::filesystem::path mPath;
};

inline void WriteBytes(const std::filesystem::path& aPath, const VxBytes& aBytes) {
  std::ofstream out(aPath, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(aBytes.data()), static_cast<std::streamsize>(aBytes.size()));
}

inline VxBytes ReadBytes(const std::filesystem::path& aPath) {
  std::ifstream in(aPath, std::ios::binary);
  return VxBytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline VxBytes Text(std::string_view aText) { return VxBytes(aText.begin(), aText.end()); }

// Everything ReportError hands to the message callback, and every console line, while alive.
class VxLogCapture {
 public:
  struct Error {
    std::string mText;
    std::int64_t mCode;
    std::string mTag;
  };
  VxLogCapture() {
    SetMessageCallback([this](const std::string&, const std::string& aText, std::int64_t aCode, const std::string& aTag,
                              const std::string&, std::int64_t) {
      std::lock_guard<std::mutex> lock(mLock);
      mErrors.push_back({aText, aCode, aTag});
    });
    SetLogConsoleWriter([this](std::string_view aLine) {
      std::lock_guard<std::mutex> lock(mLock);
      mLines.emplace_back(aLine);
    });
  }
  ~VxLogCapture() {
    SetMessageCallback(nullptr);
    ResetLogSeams();
  }
  std::vector<Error> Errors() const {
    std::lock_guard<std::mutex> lock(mLock);
    return mErrors;
  }
  std::vector<std::string> Lines() const {
    std::lock_guard<std::mutex> lock(mLock);
    return mLines;
  }
  bool AnyLineContains(std::string_view aText) const {
    for (const std::string& line : Lines()) {
      if (line.find(aText) != std::string::npos) return true;
    }
    return false;
  }

 private:
  mutable std::mutex mLock;
  std::vector<Error> mErrors;
  std::vector<std::string> mLines;
};

// The media set that the build made with the media builder for the tests.
inline std::filesystem::path BuiltMediaSet() { return std::filesystem::path(VX_MEDIA_SET); }

// A shelf opened on the built media set.
inline std::unique_ptr<VxMediaShelf> OpenBuiltShelf() {
  auto shelf = std::make_unique<VxMediaShelf>();
  shelf->SetFolder(BuiltMediaSet().string());
  EXPECT_EQ(shelf->OpenLibraries(), 0);
  return shelf;
}

// The cover description of the names generator's shape, with overrides.
inline VxJson CoverDescription(std::int64_t aIm1, std::int64_t aIm1T, std::int64_t aIm2, std::int64_t aIm2T,
                               std::int64_t aMask, std::int64_t aMaskT, std::int64_t aLayout,
                               const std::string& aArtist, const std::string& aAlbum) {
  VxJson d = VxJson::object();
  d["IM1"] = aIm1;
  d["IM1T"] = aIm1T;
  d["IM2"] = aIm2;
  d["IM2T"] = aIm2T;
  d["MSK"] = aMask;
  d["MSKT"] = aMaskT;
  d["OVL"] = aLayout;
  d["AR"] = aArtist;
  d["AR_F"] = 0;
  d["AR_BR"] = true;
  d["AR_SH"] = 4;
  d["AR_R"] = 240;
  d["AR_G"] = 230;
  d["AR_B"] = 200;
  d["AL"] = aAlbum;
  d["AL_F"] = 1;
  d["AL_BR"] = false;
  d["AL_SH"] = 1;
  d["AL_R"] = 30;
  d["AL_G"] = 20;
  d["AL_B"] = 60;
  return d;
}
