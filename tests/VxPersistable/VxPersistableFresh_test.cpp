#include <gtest/gtest.h>

#include "VxDemoGraph.h"

namespace {

// Before the first pass of the process every new object counts as written (pass 0): it yields the
// back-reference {"SID": 0} and nothing changes. Writers therefore always start a pass first.
TEST(PersistableFresh, BeforeTheFirstPassEveryObjectIsABackReference) {
  ASSERT_EQ(CurrentSavePass(), 0);
  ASSERT_EQ(NextSaveObjectNumber(), 1);
  auto song = MakeDiamond();
  EXPECT_EQ(JsonSavedText(song->SaveToMap()), R"({"SID": 0})");
  EXPECT_EQ(song->mSaveNumber, 0);
  EXPECT_EQ(NextSaveObjectNumber(), 1);

  VxSavePass pass;
  EXPECT_EQ(pass.Number(), 1);
  EXPECT_EQ(JsonSavedText(song->SaveToMap()), kDiamondText);
}

}  // namespace
