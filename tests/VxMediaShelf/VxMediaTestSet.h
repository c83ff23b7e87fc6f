// The media set that the media builder makes for the tests (target VxMediaTestSet, folder VX_MEDIA_SET,
// which the test defines), opened once per test program.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "VxMediaShelf.h"

inline std::shared_ptr<VxMediaShelf> VxMediaTestShelf() {
  static const std::shared_ptr<VxMediaShelf> shelf = [] {
    auto made = std::make_shared<VxMediaShelf>();
    made->SetFolder(VX_MEDIA_SET);
    EXPECT_EQ(made->OpenLibraries(), 0);
    return made;
  }();
  return shelf;
}
