// The JSON text reader of the system: strict JSON and strict UTF-8 (a leading byte-order mark is
// skipped), read step by step from a whole text in memory or from a source that hands the text over
// in parts (a file being decompressed), with limits that are checked while reading.
//
// A value reads as nlohmann's parser would read it: maps keep the order of their keys (a repeated key
// keeps its first place and takes its last value), non-negative whole numbers are unsigned, negative
// ones signed, whole numbers beyond 64 bits and every number with a fraction or an exponent are reals;
// a real that overflows and a lone surrogate escape are refused.
//
// Limits: every one is checked as the text is read, so no text, however it is made, costs more time
// or memory than the limits allow. A text that passes one is refused (VxLoadError, BadText).
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "VxJsonText.h"

struct VxJsonLimits {
  // Bytes of the whole text.
  std::size_t mMaxTextBytes = std::numeric_limits<std::size_t>::max();
  // Nesting of lists and maps (the outermost list or map is level 1).
  std::size_t mMaxDepth = 256;
  // Bytes of one text (a key or a value) after its escapes are resolved.
  std::size_t mMaxTextLength = std::numeric_limits<std::size_t>::max();
  // Values kept as VxJson (each value of a parsed document, each value of a free-form entry of saved
  // data); a kept value costs far more memory than its text.
  std::size_t mMaxKeptValues = std::numeric_limits<std::size_t>::max();
};

// The longest number the reader takes, in characters (the writers never write more than 24).
inline constexpr std::size_t VX_JSON_NUMBER_CHARS_MAX = 1024;

// A text that arrives in parts.
class VxTextSource {
 public:
  virtual ~VxTextSource() = default;
  // Appends the next part of the text to aOut and returns true; returns false (nothing appended) once
  // the text has ended. A source that cannot go on (damaged data) raises VxLoadError.
  virtual bool AppendNext(std::string& aOut) = 0;
  // For a source that can write its text where the reader wants it: the most bytes WriteNext writes
  // at once; 0 (the default) when it only appends (AppendNext).
  virtual std::size_t PartBytes() const { return 0; }
  // Writes the next part of the text at aAt, at most aRoom bytes (PartBytes), and returns its length;
  // 0 once the text has ended. Errors as AppendNext.
  virtual std::size_t WriteNext(char* aAt, std::size_t aRoom);
};

// A counter of kept values that several readers share (readers of the parts of one text on several
// threads).
using VxKeptValueCounter = std::atomic<std::size_t>;

// The text of a map of whole numbers as the saved-text writer writes it ('{"K1": n1, "K2": n2}'),
// made once for the keys of many such maps (VxJsonReader::PeekFlatIntMap): the literal pieces that
// stand between the numbers, each compared with two 8-byte words. It also remembers where the numbers
// of the last map it matched stood: maps of a list mostly have numbers of the same lengths, and a map
// whose numbers stand where they stood in the one before is checked without looking for where each
// number ends.
class VxFlatIntMapShape {
 public:
  // The most keys, and the longest key, that a shape matches; a shape made for more keys or a longer
  // key (or a key that is not ASCII letters and digits) matches no map.
  static constexpr std::size_t kMostKeys = 16;
  static constexpr std::size_t kLongestKey = 10;

  explicit VxFlatIntMapShape(std::span<const std::string_view> aKeys);

 private:
  friend class VxJsonReader;
  // A piece of at most 16 bytes: its first 8 bytes (fewer masked off) and its last 8 bytes.
  struct Piece {
    std::uint64_t mHead = 0;
    std::uint64_t mHeadMask = 0;
    std::uint64_t mTail = 0;
    std::uint64_t mTailMask = 0;
    std::size_t mTailAt = 0;
    std::size_t mLength = 0;
  };
  // The longest map whose layout is remembered, in 8-byte words.
  static constexpr std::size_t kLaidOutWords = 16;
  // The numbers of the last map matched, each of 1 to 7 digits and ending 8 bytes or more into the
  // map: where its digits end (from the map's '{'), which bytes of the word that ends there are its
  // digits, and its sign (0, or all bits for a '-').
  struct Places {
    std::uint64_t mDigitBytes[kMostKeys];
    std::uint64_t mSigns[kMostKeys];
    std::uint32_t mEnds[kMostKeys];
  };
  // The last map matched, byte by byte and read a word at a time: its bytes outside the digits, and for
  // each digit '0' ('1' for the first of several, so that a leading zero is refused) that the digit
  // must not be less than, with the most it may exceed it by: mAdd makes more carry into the high half
  // of the byte. mCheck marks the bits that must come out 0: all of a byte outside the digits, the
  // high half of a digit.
  struct Layout {
    std::uint8_t mBytes[8 * kLaidOutWords] = {};
    std::uint8_t mAdd[8 * kLaidOutWords] = {};
    std::uint8_t mCheck[8 * kLaidOutWords] = {};
    Places mPlaces{};
    std::size_t mWords = 0;
    std::size_t mLength = 0;  // 0 for none
  };
  // Before each number ('{"K1": ', ', "K2": ', ...), then the closing '}'.
  Piece mPieces[kMostKeys + 1];
  std::size_t mKeys = 0;
  std::size_t mLongestKey = 0;
  bool mMatchable = false;
  // Bytes the window holds before a look: the longest such map and room for the last 8-byte word.
  std::size_t mWindowNeed = 0;
  Layout mLast;
};

class VxJsonReader {
 public:
  enum class Kind { Map, List, Text, Number, Bool, Null };

  struct Number {
    enum class Form { Signed, Unsigned, Real };
    Form mForm = Form::Signed;
    std::int64_t mSigned = 0;
    std::uint64_t mUnsigned = 0;
    double mReal = 0.0;
    // The number as a VxJson value of the same kind.
    VxJson ToJson() const;
  };

  // Reads the whole text aText, which must outlive the reader.
  VxJsonReader(std::string_view aText, const VxJsonLimits& aLimits, VxKeptValueCounter* aKept = nullptr);
  // Reads the text that aSource hands over, which must outlive the reader.
  VxJsonReader(VxTextSource& aSource, const VxJsonLimits& aLimits, VxKeptValueCounter* aKept = nullptr);
  VxJsonReader(const VxJsonReader&) = delete;
  VxJsonReader& operator=(const VxJsonReader&) = delete;

  std::size_t Depth() const { return mOpen.size(); }

  // The kind of the next value (after white space); a character that starts no value is refused.
  Kind Peek() {
    if (mStarted && mP < mEnd) {
      const char c = *mP;
      if (c == '{') return Kind::Map;
      if (c == '"') return Kind::Text;
      if ((c >= '0' && c <= '9') || c == '-') return Kind::Number;
      if (c == '[') return Kind::List;
    }
    return PeekAfterSpace();
  }

  // Enters the map that comes next; NextKey then gives each key in turn (the value must be read
  // before the next call) and false once the map has ended. The key stays valid until the next call
  // of the reader.
  void EnterMap();
  bool NextKey(std::string_view& aKey);
  // Enters the list that comes next; NextItem is true before each item and false once it has ended.
  void EnterList();
  bool NextItem();

  // The next value, which must be of the kind asked for (BadText otherwise).
  Number ReadNumber();
  void ReadText(std::string& aOut);
  bool ReadBool();
  void ReadNull();
  // The next value of any kind as VxJson; each value counts against the kept-value limit.
  VxJson ReadValue();
  // Reads the next value and drops it (still checked in full).
  void SkipValue();
  // Looks at the next value without reading it: when it is a map written exactly as the saved-text
  // writer writes a map of whole numbers, '{"K1": n1, "K2": n2}' with the keys of aShape in that
  // order, no other white space, each number at most 18 digits after an optional '-' (a leading zero
  // only alone), and its nesting stays within the limit, the numbers land in aValues (one per key) and
  // its length in bytes is returned; otherwise 0. SkipPeekedItem(length) then reads past it; any other
  // call of the reader forgets the look. Any other value is left to the ordinary reads, which report
  // what is wrong with it. aShape notes where the numbers of a map it matched stood.
  std::size_t PeekFlatIntMap(VxFlatIntMapShape& aShape, std::int64_t* aValues);
  // For a map peeked as an item of a list (after NextItem): reads past it and then on as NextItem
  // does: true when another item follows, false when the list has ended.
  bool SkipPeekedItem(std::size_t aLength) {
    mP += aLength;
    // The common case inline: ", " and the next map, or the end of the list.
    if (mEnd - mP >= 3) {
      if (mP[0] == ',' && mP[1] == ' ' && mP[2] == '{') {
        mP += 2;
        return true;
      }
      if (mP[0] == ']') {
        ++mP;
        mOpen.pop_back();
        return false;
      }
    }
    return NextItem();
  }
  // Copies the text of the next value as it stands (white space before it dropped) to aOut. Only its
  // brackets and the ends of its texts are checked here; a reader of the copy checks the rest.
  void CopyValueText(std::string& aOut);
  // Nothing but white space may follow.
  void Finish();

  // Kept values counted by this reader (also when the counter is shared), and the counter itself.
  std::size_t KeptHere() const { return mKeptHere; }
  VxKeptValueCounter* KeptCounter() const { return mKept; }
  const VxJsonLimits& Limits() const { return mLimits; }
  // The position in the text, for messages.
  std::size_t Offset() const;

  [[noreturn]] void Fail(const char* aWhat) const;

 private:
  Kind PeekAfterSpace();
  // PeekFlatIntMap for the map at aStart, with the longest such map in the window: number by number,
  // and where its numbers stand are noted in aShape.
  static std::size_t MatchFlatIntMap(const char* aStart, VxFlatIntMapShape& aShape, std::int64_t* aValues);
  // Notes in aShape the layout of the map of aLength bytes at aStart just matched, its numbers at
  // aPlaces.
  static void LearnFlatIntMap(const char* aStart, std::size_t aLength, VxFlatIntMapShape& aShape,
                              const VxFlatIntMapShape::Places& aPlaces);
  bool NextKeySlowly(std::string_view& aKey);
  bool Refill(std::size_t aNeed);
  void Ensure(std::size_t aNeed) {
    if (static_cast<std::size_t>(mEnd - mP) < aNeed) Refill(aNeed);
  }
  void SkipSpace();
  void StartText();
  void Expect(const char* aWord, std::size_t aLength);
  void Open(char aBracket);
  bool NextSeparator(char aClose);
  void CountKept();
  void ReadString(std::string& aOut);
  std::string_view ReadKey();
  std::size_t Utf8Length() const;
  char32_t Hex4();
  void ValueInto(VxJson& aOut);
  void MapInto(VxJson& aOut);
  void ListInto(VxJson& aOut);

  // Room for aMore bytes after the aLeft bytes not consumed yet, which move to the front of the window.
  char* WindowWithRoom(std::size_t aLeft, std::size_t aMore);

  VxTextSource* mSource = nullptr;
  // The text read from the source and not yet consumed (sourced readers only), and the window's size;
  // its bytes are not filled before the source writes them.
  std::unique_ptr<char[]> mWindow;
  std::size_t mWindowBytes = 0;
  std::string mPart;  // a part from AppendNext
  const char* mBegin = nullptr;
  const char* mP = nullptr;
  const char* mEnd = nullptr;
  std::size_t mConsumedBefore = 0;  // bytes of the text before mBegin
  std::size_t mTotal = 0;           // bytes of the text received so far
  bool mSourceEnded = false;
  bool mStarted = false;
  VxJsonLimits mLimits;
  VxKeptValueCounter mOwnKept{0};
  VxKeptValueCounter* mKept;
  std::size_t mKeptHere = 0;
  // One entry per open list or map: '{' or '[', upper case while its first entry is still to come.
  std::string mOpen;
  std::string mKeyScratch;
  std::vector<std::vector<VxJson>> mScratch;  // items of the lists being built, one list per depth
};

// Parses one whole JSON text within aLimits (see ParseJsonText in VxJsonText.h).
VxJson ParseJsonText(std::string_view aText, const VxJsonLimits& aLimits);

// The entries of a map being read, added one by one: a repeated key keeps its first place and takes
// the last value. The entries stay in the order of their first appearance (the order the saved text
// needs); once a map has more than a few keys, an index of its keys beside the entries (a hash table
// under a key drawn at random for each run, so that no text can be made to fill one of its chains)
// finds a key in constant time, so that no map costs more than its text does.
class VxMapEntryAdder {
 public:
  explicit VxMapEntryAdder(VxJson::object_t& aEntries) : mEntries(aEntries) {}
  VxMapEntryAdder(const VxMapEntryAdder&) = delete;
  VxMapEntryAdder& operator=(const VxMapEntryAdder&) = delete;

  void Put(std::string aKey, VxJson aValue);

 private:
  std::string_view KeyAt(std::size_t aPosition) const {
    return mEntries.begin()[static_cast<std::ptrdiff_t>(aPosition)].first;
  }
  // Makes the table twice as large (or first builds it) and puts every entry into it.
  void Grow();

  VxJson::object_t& mEntries;
  std::vector<std::uint64_t> mHashes;  // of every entry, once the index is built
  std::vector<std::uint32_t> mSlots;   // an entry's position + 1, or 0; the size is a power of two
};
