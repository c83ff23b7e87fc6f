// The sequence matcher of the change measure: the edit operations that turn one sequence of texts into
// another, found the Ratcliff/Obershelp way and equal, operation for operation, to those of Python's
// difflib.SequenceMatcher(None, a, b) (no junk, automatic popular-element rule).
//
// - Matching blocks: in a range of both sequences the longest run of equal consecutive elements is
//   taken (the one starting earliest in the first sequence, then earliest in the second); the search
//   repeats before and after it where both sequences still have elements; blocks that adjoin in both
//   sequences are merged; a closing block (size of first, size of second, 0) ends the list.
// - With 200 or more elements in the second sequence, an element that occurs there more than
//   (length / 100) + 1 times cannot start a block, though a block started by another element grows
//   over it.
// - Operations: each block is one "equal"; the gap before a block is one "replace" (elements of both
//   sequences), "delete" (only the first) or "insert" (only the second).
#pragma once

#include <cstddef>
#include <string>
#include <vector>

enum class VxEditTag { Equal, Replace, Delete, Insert };

// One edit operation: first[mA1, mA2) becomes second[mB1, mB2).
struct VxEditOperation {
  VxEditTag mTag = VxEditTag::Equal;
  std::size_t mA1 = 0;
  std::size_t mA2 = 0;
  std::size_t mB1 = 0;
  std::size_t mB2 = 0;
  bool operator==(const VxEditOperation&) const = default;
};

// One matching block: first[mA, mA + mSize) equals second[mB, mB + mSize).
struct VxMatchBlock {
  std::size_t mA = 0;
  std::size_t mB = 0;
  std::size_t mSize = 0;
  bool operator==(const VxMatchBlock&) const = default;
};

// "equal", "replace", "delete", "insert".
const char* VxEditTagName(VxEditTag aTag);

class VxSequenceMatcher {
 public:
  VxSequenceMatcher(std::vector<std::string> aFirst, std::vector<std::string> aSecond);

  // The longest matching block inside first[aALow, aAHigh) and second[aBLow, aBHigh) (size 0: none).
  VxMatchBlock FindLongestMatch(std::size_t aALow, std::size_t aAHigh, std::size_t aBLow, std::size_t aBHigh) const;
  // The matching blocks in order, merged, with the closing block.
  std::vector<VxMatchBlock> GetMatchingBlocks() const;
  // The edit operations in order.
  std::vector<VxEditOperation> GetOpcodes() const;

 private:
  std::vector<std::string> mFirst;
  std::vector<std::string> mSecond;
  // Positions in the second sequence of each element that may start a block, ascending.
  std::vector<std::vector<std::size_t>> mPositions;  // indexed by element number
  std::vector<int> mFirstIds;                        // element number of each first element (-1: none)
};
