/*
 * Compares two sequences of strings and yields the edits that lead from one to the other. The
 * constructor indexes the second sequence by distinct element and translates the first into
 * numbers of that index. No method changes this state afterwards, so the queries can be repeated
 * in any order. GetOpcodes walks the blocks of GetMatchingBlocks, which calls FindLongestMatch on
 * ever smaller ranges.
 */
#include "VxSequenceMatcher.h"

#include <algorithm>
#include <tuple>
#include <unordered_map>
#include <utility>

namespace {

// Second sequences this long or longer have their popular elements left out of block starts.
constexpr std::size_t kPopularFrom = 200;

}  // namespace

const char* VxEditTagName(VxEditTag aTag) {
  switch (aTag) {
    case VxEditTag::Equal:
      return "equal";
    case VxEditTag::Replace:
      return "replace";
    case VxEditTag::Delete:
      return "delete";
    case VxEditTag::Insert:
      return "insert";
  }
  // Reached only by a value outside the four enumerators, as each case returns.
  return "equal";
}

VxSequenceMatcher::VxSequenceMatcher(std::vector<std::string> aFirst, std::vector<std::string> aSecond)
    : mFirst(std::move(aFirst)), mSecond(std::move(aSecond)) {
  // Number the distinct elements of the second sequence and list where each stands.
  std::unordered_map<std::string, int> ids;
  for (std::size_t j = 0; j < mSecond.size(); ++j) {
    const auto [it, added] = ids.emplace(mSecond[j], static_cast<int>(mPositions.size()));
    // The new id was the list's size before this growth, so ids and list indexes stay in step:
    // {"x", "y", "x"} gives x = 0 with positions 0, 2 and y = 1 with position 1.
    if (added) mPositions.emplace_back();
    mPositions[static_cast<std::size_t>(it->second)].push_back(j);
  }
  // Popular elements start no block.
  const std::size_t n = mSecond.size();
  if (n >= kPopularFrom) {
    const std::size_t limit = n / 100 + 1;
    for (auto& positions : mPositions) {
      // With 250 elements the limit is 3, so an element standing 4 times loses its positions. The
      // list is emptied, not erased, because ids index mPositions.
      if (positions.size() > limit) positions.clear();
    }
  }
  mFirstIds.reserve(mFirst.size());
  for (const std::string& element : mFirst) {
    const auto found = ids.find(element);
    mFirstIds.push_back(found == ids.end() ? -1 : found->second);
  }
}

VxMatchBlock VxSequenceMatcher::FindLongestMatch(std::size_t aALow, std::size_t aAHigh, std::size_t aBLow,
                                                 std::size_t aBHigh) const {
  std::size_t bestI = aALow;
  std::size_t bestJ = aBLow;
  std::size_t bestSize = 0;
  // Length of the run of matches ending at (i - 1, j), for the previous i.
  std::unordered_map<std::size_t, std::size_t> runs;
  // Kept apart from runs so that a row reads only the row before it. In a single map, two equal
  // neighbours in the second sequence would count one first element twice.
  std::unordered_map<std::size_t, std::size_t> nextRuns;
  for (std::size_t i = aALow; i < aAHigh; ++i) {
    nextRuns.clear();
    const int id = mFirstIds[i];
    if (id >= 0) {
      for (const std::size_t j : mPositions[static_cast<std::size_t>(id)]) {
        if (j < aBLow) continue;
        // Positions ascend, so no later one can lie in the range either.
        if (j >= aBHigh) break;
        std::size_t k = 1;
        if (j > 0) {
          const auto previous = runs.find(j - 1);
          if (previous != runs.end()) k = previous->second + 1;
        }
        nextRuns[j] = k;
        // Strictly greater: among runs of equal length the one found first stays.
        if (k > bestSize) {
          // i is the run's last index: a run of 3 ending at i = 4 starts at 2.
          bestI = i + 1 - k;
          bestJ = j + 1 - k;
          bestSize = k;
        }
      }
    }
    // Also done for an element without an id: the empty row it leaves breaks every run.
    std::swap(runs, nextRuns);
  }
  // Grow the block over equal elements on both sides (popular ones included).
  while (bestI > aALow && bestJ > aBLow && mFirst[bestI - 1] == mSecond[bestJ - 1]) {
    --bestI;
    --bestJ;
    ++bestSize;
  }
  // This runs even when no run was found; the block can then still start at the low ends of both
  // ranges, if popular elements match there.
  while (bestI + bestSize < aAHigh && bestJ + bestSize < aBHigh &&
         mFirst[bestI + bestSize] == mSecond[bestJ + bestSize]) {
    ++bestSize;
  }
  return VxMatchBlock{bestI, bestJ, bestSize};
}

std::vector<VxMatchBlock> VxSequenceMatcher::GetMatchingBlocks() const {
  const std::size_t la = mFirst.size();
  const std::size_t lb = mSecond.size();
  // Pending ranges, taken from the back; the order in which blocks are found does not matter
  // because they are sorted below.
  std::vector<std::tuple<std::size_t, std::size_t, std::size_t, std::size_t>> queue{{0, la, 0, lb}};
  std::vector<VxMatchBlock> blocks;
  while (!queue.empty()) {
    const auto [aLow, aHigh, bLow, bHigh] = queue.back();
    queue.pop_back();
    const VxMatchBlock block = FindLongestMatch(aLow, aHigh, bLow, bHigh);
    if (block.mSize == 0) continue;
    blocks.push_back(block);
    if (aLow < block.mA && bLow < block.mB) queue.emplace_back(aLow, block.mA, bLow, block.mB);
    if (block.mA + block.mSize < aHigh && block.mB + block.mSize < bHigh) {
      queue.emplace_back(block.mA + block.mSize, aHigh, block.mB + block.mSize, bHigh);
    }
  }
  std::sort(blocks.begin(), blocks.end(), [](const VxMatchBlock& aLeft, const VxMatchBlock& aRight) {
    return std::tie(aLeft.mA, aLeft.mB, aLeft.mSize) < std::tie(aRight.mA, aRight.mB, aRight.mSize);
  });
  // Merge blocks that adjoin in both sequences.
  std::vector<VxMatchBlock> merged;
  // The empty start block absorbs a first block at (0, 0); otherwise the size check drops it.
  VxMatchBlock current{0, 0, 0};
  for (const VxMatchBlock& block : blocks) {
    if (current.mA + current.mSize == block.mA && current.mB + current.mSize == block.mB) {
      current.mSize += block.mSize;
    } else {
      if (current.mSize > 0) merged.push_back(current);
      current = block;
    }
  }
  if (current.mSize > 0) merged.push_back(current);
  // Gives GetOpcodes a last block to measure the remaining tail against.
  merged.push_back(VxMatchBlock{la, lb, 0});
  return merged;
}

std::vector<VxEditOperation> VxSequenceMatcher::GetOpcodes() const {
  std::vector<VxEditOperation> operations;
  std::size_t i = 0;
  std::size_t j = 0;
  for (const VxMatchBlock& block : GetMatchingBlocks()) {
    if (i < block.mA && j < block.mB) {
      operations.push_back({VxEditTag::Replace, i, block.mA, j, block.mB});
    } else if (i < block.mA) {
      operations.push_back({VxEditTag::Delete, i, block.mA, j, block.mB});
    } else if (j < block.mB) {
      operations.push_back({VxEditTag::Insert, i, block.mA, j, block.mB});
    }
    // Moved only after the gap is written, and before the equal entry, which uses i and j as its
    // ends. For {a, b, c} and {a, x, c} the result is equal [0, 1), replace [1, 2), equal [2, 3);
    // the closing block adds nothing.
    i = block.mA + block.mSize;
    j = block.mB + block.mSize;
    if (block.mSize > 0) operations.push_back({VxEditTag::Equal, block.mA, i, block.mB, j});
  }
  return operations;
}
