// The sequence matcher against golden vectors from Python's difflib (gen_difflib_golden.py): the
// matching blocks and the edit operations of every pair must be the same, element for element.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "VxJsonText.h"
#include "VxSequenceMatcher.h"

namespace {

VxJson LoadGolden() {
  std::ifstream in(std::string(VX_SOURCE_DIR) + "/tests/VxEngine/difflib_golden.json");
  std::stringstream text;
  text << in.rdbuf();
  return VxJson::parse(text.str());
}

std::vector<std::string> Texts(const VxJson& aList) { return aList.get<std::vector<std::string>>(); }

TEST(VxSequenceMatcher, EqualsDifflibOnEveryGoldenPair) {
  const VxJson golden = LoadGolden();
  ASSERT_TRUE(golden.is_array());
  ASSERT_GT(golden.size(), 100u);
  for (const VxJson& entry : golden) {
    SCOPED_TRACE(entry["note"].get<std::string>());
    const VxSequenceMatcher matcher(Texts(entry["a"]), Texts(entry["b"]));
    VxJson blocks = VxJson::array();
    for (const VxMatchBlock& block : matcher.GetMatchingBlocks()) blocks.push_back({block.mA, block.mB, block.mSize});
    EXPECT_EQ(blocks, entry["blocks"]);
    VxJson operations = VxJson::array();
    for (const VxEditOperation& op : matcher.GetOpcodes()) {
      operations.push_back({VxEditTagName(op.mTag), op.mA1, op.mA2, op.mB1, op.mB2});
    }
    EXPECT_EQ(operations, entry["opcodes"]);
  }
}

// The counts the change measure rests on, as plain cases.
TEST(VxSequenceMatcher, NonEqualOperationsOfTypicalFormEdits) {
  struct Case {
    std::vector<std::string> a, b;
    int changes;
  };
  const std::vector<Case> cases = {
      {{"0", "1", "2"}, {"0", "1", "2"}, 0},
      {{"0", "1", "2"}, {"0", "2", "1"}, 2},            // a swap: one insertion, one deletion
      {{"0", "1", "2"}, {"0", "1", "2", "-1"}, 1},      // one slot appended
      {{"0", "1", "2", "3"}, {}, 1},                    // form emptied
      {{"0", "1", "2", "3"}, {"0", "9", "9", "3"}, 1},  // a change inside counts once
  };
  for (const Case& c : cases) {
    int changes = 0;
    for (const VxEditOperation& op : VxSequenceMatcher(c.a, c.b).GetOpcodes()) changes += op.mTag != VxEditTag::Equal;
    EXPECT_EQ(changes, c.changes);
  }
}

}  // namespace
