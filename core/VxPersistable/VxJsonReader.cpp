#include "VxJsonReader.h"

#include <locale.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <random>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "VxText.h"

namespace {

// strtod in the "C" locale, whatever locale the program runs in.
double StrtodC(const std::string& aText) {
  static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  return strtod_l(aText.c_str(), nullptr, cLocale);
}

bool IsSpace(char aChar) { return aChar == ' ' || aChar == '\n' || aChar == '\r' || aChar == '\t'; }
bool IsDigit(char aChar) { return aChar >= '0' && aChar <= '9'; }

int HexValue(char aChar) {
  if (aChar >= '0' && aChar <= '9') return aChar - '0';
  if (aChar >= 'a' && aChar <= 'f') return aChar - 'a' + 10;
  if (aChar >= 'A' && aChar <= 'F') return aChar - 'A' + 10;
  return -1;
}

// Bytes that end a run of plain text inside a string: the quote, the backslash, control characters
// and every byte of a multi-byte UTF-8 sequence.
struct PlainTable {
  bool mStops[256] = {};
  constexpr PlainTable() {
    for (int i = 0; i < 256; ++i) mStops[i] = i < 0x20 || i == '"' || i == '\\' || i >= 0x80;
  }
};
constexpr PlainTable kPlain;

// The part of a text read into a window at a time.
constexpr std::size_t kLookahead = VX_JSON_NUMBER_CHARS_MAX + 1;

}  // namespace

VxJson VxJsonReader::Number::ToJson() const {
  switch (mForm) {
    case Form::Signed:
      return VxJson(mSigned);
    case Form::Unsigned:
      return VxJson(mUnsigned);
    case Form::Real:
      return VxJson(mReal);
  }
  return VxJson();
}

VxJsonReader::VxJsonReader(std::string_view aText, const VxJsonLimits& aLimits, VxKeptValueCounter* aKept)
    : mBegin(aText.data()),
      mP(aText.data()),
      mEnd(aText.data() + aText.size()),
      mTotal(aText.size()),
      mSourceEnded(true),
      mLimits(aLimits),
      mKept(aKept ? aKept : &mOwnKept) {
  if (aText.size() > mLimits.mMaxTextBytes) Fail("the text is larger than allowed");
}

VxJsonReader::VxJsonReader(VxTextSource& aSource, const VxJsonLimits& aLimits, VxKeptValueCounter* aKept)
    : mSource(&aSource), mLimits(aLimits), mKept(aKept ? aKept : &mOwnKept) {}

std::size_t VxTextSource::WriteNext(char*, std::size_t) { return 0; }

std::size_t VxJsonReader::Offset() const { return mConsumedBefore + static_cast<std::size_t>(mP - mBegin); }

void VxJsonReader::Fail(const char* aWhat) const {
  throw VxLoadError(VxLoadError::Kind::BadText, "",
                    std::string("not a readable JSON text: ") + aWhat + " at byte " + std::to_string(Offset()));
}

char* VxJsonReader::WindowWithRoom(std::size_t aLeft, std::size_t aMore) {
  if (mWindowBytes < aLeft || mWindowBytes - aLeft < aMore) {
    const std::size_t bytes = std::max(aLeft + aMore, 2 * mWindowBytes);
    auto window = std::make_unique_for_overwrite<char[]>(bytes);
    if (aLeft > 0) std::memcpy(window.get(), mP, aLeft);
    mWindow = std::move(window);
    mWindowBytes = bytes;
  } else if (aLeft > 0 && mP != mWindow.get()) {
    std::memmove(mWindow.get(), mP, aLeft);
  }
  return mWindow.get();
}

bool VxJsonReader::Refill(std::size_t aNeed) {
  if (!mSource) return false;
  while (static_cast<std::size_t>(mEnd - mP) < aNeed && !mSourceEnded) {
    // Drop what was consumed; keep the rest at the front of the window, and the next part after it.
    const std::size_t left = static_cast<std::size_t>(mEnd - mP);
    mConsumedBefore += static_cast<std::size_t>(mP - mBegin);
    std::size_t got = 0;
    char* window = nullptr;
    if (const std::size_t room = mSource->PartBytes(); room > 0) {
      window = WindowWithRoom(left, room);
      got = mSource->WriteNext(window + left, room);
      if (got == 0) mSourceEnded = true;
    } else {
      mPart.clear();
      if (!mSource->AppendNext(mPart)) mSourceEnded = true;
      got = mPart.size();
      window = WindowWithRoom(left, got);
      if (got > 0) std::memcpy(window + left, mPart.data(), got);
    }
    mTotal += got;
    mBegin = window;
    mP = mBegin;
    mEnd = mBegin + left + got;
    if (mTotal > mLimits.mMaxTextBytes) Fail("the text is larger than allowed");
  }
  return static_cast<std::size_t>(mEnd - mP) >= aNeed;
}

void VxJsonReader::SkipSpace() {
  for (;;) {
    while (mP < mEnd && IsSpace(*mP)) ++mP;
    if (mP < mEnd || !Refill(1)) return;
  }
}

void VxJsonReader::StartText() {
  mStarted = true;
  Ensure(3);
  if (mEnd - mP >= 3 && static_cast<unsigned char>(mP[0]) == 0xEF && static_cast<unsigned char>(mP[1]) == 0xBB &&
      static_cast<unsigned char>(mP[2]) == 0xBF) {
    mP += 3;
  }
}

VxJsonReader::Kind VxJsonReader::PeekAfterSpace() {
  if (!mStarted) StartText();
  SkipSpace();
  if (mP >= mEnd) Fail("unexpected end");
  switch (*mP) {
    case '{':
      return Kind::Map;
    case '[':
      return Kind::List;
    case '"':
      return Kind::Text;
    case 't':
    case 'f':
      return Kind::Bool;
    case 'n':
      return Kind::Null;
    default:
      if (*mP == '-' || IsDigit(*mP)) return Kind::Number;
      Fail("unexpected character");
  }
}

void VxJsonReader::Open(char aBracket) {
  if (Peek() != (aBracket == '{' ? Kind::Map : Kind::List))
    Fail(aBracket == '{' ? "a map expected" : "a list expected");
  if (Depth() + 1 > mLimits.mMaxDepth) Fail("nested too deeply");
  ++mP;
  mOpen.push_back(aBracket == '{' ? 'M' : 'L');
}

void VxJsonReader::EnterMap() { Open('{'); }
void VxJsonReader::EnterList() { Open('['); }

// After an entry or item: true when another follows (its separator consumed), false when the list or
// map has ended (its bracket consumed and closed).
bool VxJsonReader::NextSeparator(char aClose) {
  SkipSpace();
  if (mP >= mEnd) Fail("unexpected end");
  char& state = mOpen.back();
  if (state == 'M' || state == 'L') {
    if (*mP == aClose) {
      ++mP;
      mOpen.pop_back();
      return false;
    }
    state = static_cast<char>(state + ('a' - 'A'));
    return true;
  }
  if (*mP == ',') {
    ++mP;
    SkipSpace();
    return true;
  }
  if (*mP == aClose) {
    ++mP;
    mOpen.pop_back();
    return false;
  }
  Fail(aClose == '}' ? "',' or '}' expected" : "',' or ']' expected");
}

bool VxJsonReader::NextKey(std::string_view& aKey) {
  // The common case first: ', "key": ' (or '"key": ' for the first entry) with a plain key and the
  // value's first byte all in the window.
  if (!mOpen.empty() && (mOpen.back() == 'm' || mOpen.back() == 'M')) {
    const char* p = mP;
    bool ok = true;
    if (mOpen.back() == 'm') {
      ok = p < mEnd && *p == ',';
      ++p;
    }
    while (ok && p < mEnd && *p == ' ') ++p;
    if (ok && p < mEnd && *p == '"') {
      const char* key = p + 1;
      const char* q = key;
      while (q < mEnd && !kPlain.mStops[static_cast<unsigned char>(*q)]) ++q;
      if (q + 1 < mEnd && *q == '"' && q[1] == ':' && static_cast<std::size_t>(q - key) <= mLimits.mMaxTextLength) {
        p = q + 2;
        while (p < mEnd && *p == ' ') ++p;
        if (p < mEnd) {
          mOpen.back() = 'm';
          aKey = std::string_view(key, static_cast<std::size_t>(q - key));
          mP = p;
          return true;
        }
      }
    }
  }
  return NextKeySlowly(aKey);
}

bool VxJsonReader::NextKeySlowly(std::string_view& aKey) {
  if (mOpen.empty() || (mOpen.back() != 'M' && mOpen.back() != 'm')) Fail("not inside a map");
  if (!NextSeparator('}')) return false;
  if (mP >= mEnd || *mP != '"') Fail("a key expected");
  aKey = ReadKey();
  // A key that lies in the window moves when the window is refilled: it is copied first then.
  if (aKey.data() != mKeyScratch.data()) {
    const char* p = mP;
    while (p < mEnd && IsSpace(*p)) ++p;
    if (p >= mEnd) {
      mKeyScratch.assign(aKey.data(), aKey.size());
      aKey = mKeyScratch;
    }
  }
  SkipSpace();
  if (mP >= mEnd || *mP != ':') Fail("':' expected");
  ++mP;
  return true;
}

bool VxJsonReader::NextItem() {
  if (mOpen.empty() || (mOpen.back() != 'L' && mOpen.back() != 'l')) Fail("not inside a list");
  return NextSeparator(']');
}

void VxJsonReader::Expect(const char* aWord, std::size_t aLength) {
  Ensure(aLength);
  if (static_cast<std::size_t>(mEnd - mP) < aLength || std::memcmp(mP, aWord, aLength) != 0) Fail("unknown word");
  mP += aLength;
}

bool VxJsonReader::ReadBool() {
  if (Peek() != Kind::Bool) Fail("true or false expected");
  if (*mP == 't') {
    Expect("true", 4);
    return true;
  }
  Expect("false", 5);
  return false;
}

void VxJsonReader::ReadNull() {
  if (Peek() != Kind::Null) Fail("null expected");
  Expect("null", 4);
}

VxJsonReader::Number VxJsonReader::ReadNumber() {
  if (Peek() != Kind::Number) Fail("a number expected");
  Ensure(kLookahead);
  const char* start = mP;
  const char* end = mEnd;
  const char* p = mP;
  const bool negative = *p == '-';
  if (negative) ++p;
  if (p >= end || !IsDigit(*p)) {
    mP = p;
    Fail("unexpected character");
  }
  std::uint64_t digits = 0;
  const char* firstDigit = p;
  if (*p == '0') {
    ++p;
  } else {
    while (p < end && IsDigit(*p)) {
      digits = digits * 10 + static_cast<std::uint64_t>(*p - '0');
      ++p;
    }
  }
  // Up to 18 digits and nothing else: the value is at hand.
  if (p - firstDigit <= 18 && (p >= end || (*p != '.' && *p != 'e' && *p != 'E'))) {
    mP = p;
    Number out;
    if (negative) {
      out.mForm = Number::Form::Signed;
      out.mSigned = -static_cast<std::int64_t>(digits);
    } else {
      out.mForm = Number::Form::Unsigned;
      out.mUnsigned = digits;
    }
    return out;
  }
  bool real = false;
  if (p < end && *p == '.') {
    real = true;
    ++p;
    if (p >= end || !IsDigit(*p)) {
      mP = p;
      Fail("digit expected");
    }
    while (p < end && IsDigit(*p)) ++p;
  }
  if (p < end && (*p == 'e' || *p == 'E')) {
    real = true;
    ++p;
    if (p < end && (*p == '+' || *p == '-')) ++p;
    if (p >= end || !IsDigit(*p)) {
      mP = p;
      Fail("digit expected");
    }
    while (p < end && IsDigit(*p)) ++p;
  }
  if (static_cast<std::size_t>(p - start) > VX_JSON_NUMBER_CHARS_MAX) Fail("number too long");
  mP = p;
  Number out;
  if (!real) {
    if (negative) {
      const auto r = std::from_chars(start, p, out.mSigned);
      if (r.ec == std::errc() && r.ptr == p) {
        out.mForm = Number::Form::Signed;
        return out;
      }
    } else {
      const auto r = std::from_chars(start, p, out.mUnsigned);
      if (r.ec == std::errc() && r.ptr == p) {
        out.mForm = Number::Form::Unsigned;
        return out;
      }
    }
    // A whole number beyond 64 bits is read as a real.
  }
  out.mForm = Number::Form::Real;
  const auto r = std::from_chars(start, p, out.mReal);
  if (r.ec == std::errc() && r.ptr == p) return out;
  // Out of range: an underflow reads as the nearest real (zero or subnormal); an overflow is refused.
  out.mReal = StrtodC(std::string(start, p));
  if (!std::isfinite(out.mReal)) Fail("number overflow");
  return out;
}

char32_t VxJsonReader::Hex4() {
  if (mEnd - mP < 4) Fail("short \\u escape");
  char32_t value = 0;
  for (int i = 0; i < 4; ++i) {
    const int digit = HexValue(mP[i]);
    if (digit < 0) Fail("bad \\u escape");
    value = value * 16 + static_cast<char32_t>(digit);
  }
  mP += 4;
  return value;
}

// The length of the well-formed UTF-8 sequence at mP (lead byte >= 0x80), or 0.
std::size_t VxJsonReader::Utf8Length() const {
  const auto* s = reinterpret_cast<const unsigned char*>(mP);
  const std::size_t left = static_cast<std::size_t>(mEnd - mP);
  auto cont = [&](std::size_t i, unsigned char lo = 0x80, unsigned char hi = 0xBF) {
    return i < left && s[i] >= lo && s[i] <= hi;
  };
  const unsigned char b = s[0];
  if (b >= 0xC2 && b <= 0xDF) return cont(1) ? 2 : 0;
  if (b == 0xE0) return cont(1, 0xA0, 0xBF) && cont(2) ? 3 : 0;
  if ((b >= 0xE1 && b <= 0xEC) || b == 0xEE || b == 0xEF) return cont(1) && cont(2) ? 3 : 0;
  if (b == 0xED) return cont(1, 0x80, 0x9F) && cont(2) ? 3 : 0;
  if (b == 0xF0) return cont(1, 0x90, 0xBF) && cont(2) && cont(3) ? 4 : 0;
  if (b >= 0xF1 && b <= 0xF3) return cont(1) && cont(2) && cont(3) ? 4 : 0;
  if (b == 0xF4) return cont(1, 0x80, 0x8F) && cont(2) && cont(3) ? 4 : 0;
  return 0;
}

// A text from its opening quote (at mP) to its closing quote, escapes resolved.
void VxJsonReader::ReadString(std::string& aOut) {
  ++mP;  // the opening quote
  for (;;) {
    const char* run = mP;
    while (mP < mEnd && !kPlain.mStops[static_cast<unsigned char>(*mP)]) ++mP;
    aOut.append(run, static_cast<std::size_t>(mP - run));
    if (aOut.size() > mLimits.mMaxTextLength) Fail("a text is longer than allowed");
    if (mP >= mEnd) {
      if (!Refill(1)) Fail("unterminated text");
      continue;
    }
    const auto b = static_cast<unsigned char>(*mP);
    if (b == '"') {
      ++mP;
      return;
    }
    if (b < 0x20) Fail("control character in a text");
    if (b >= 0x80) {
      Ensure(4);
      const std::size_t n = Utf8Length();
      if (n == 0) Fail("ill-formed UTF-8");
      aOut.append(mP, n);
      mP += n;
      continue;
    }
    // An escape.
    Ensure(12);
    if (mEnd - mP < 2) Fail("unterminated escape");
    const char e = mP[1];
    mP += 2;
    switch (e) {
      case '"':
        aOut += '"';
        break;
      case '\\':
        aOut += '\\';
        break;
      case '/':
        aOut += '/';
        break;
      case 'b':
        aOut += '\b';
        break;
      case 'f':
        aOut += '\f';
        break;
      case 'n':
        aOut += '\n';
        break;
      case 'r':
        aOut += '\r';
        break;
      case 't':
        aOut += '\t';
        break;
      case 'u': {
        char32_t cp = Hex4();
        if (cp >= 0xD800 && cp <= 0xDBFF) {
          if (mEnd - mP < 2 || mP[0] != '\\' || mP[1] != 'u') Fail("lone surrogate");
          mP += 2;
          const char32_t low = Hex4();
          if (low < 0xDC00 || low > 0xDFFF) Fail("lone surrogate");
          cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
        } else if (cp >= 0xDC00 && cp <= 0xDFFF) {
          Fail("lone surrogate");
        }
        AppendUtf8(aOut, cp);
        break;
      }
      default:
        Fail("unknown escape");
    }
  }
}

std::string_view VxJsonReader::ReadKey() {
  // Plain keys that lie whole in the window are handed out where they stand.
  const char* start = mP + 1;
  const char* p = start;
  while (p < mEnd && !kPlain.mStops[static_cast<unsigned char>(*p)]) ++p;
  if (p < mEnd && *p == '"') {
    if (static_cast<std::size_t>(p - start) > mLimits.mMaxTextLength) Fail("a text is longer than allowed");
    mP = p + 1;
    return std::string_view(start, static_cast<std::size_t>(p - start));
  }
  mKeyScratch.clear();
  ReadString(mKeyScratch);
  return mKeyScratch;
}

void VxJsonReader::ReadText(std::string& aOut) {
  if (Peek() != Kind::Text) Fail("a text expected");
  aOut.clear();
  ReadString(aOut);
}

void VxJsonReader::CountKept() {
  ++mKeptHere;
  if (mKept->fetch_add(1, std::memory_order_relaxed) + 1 > mLimits.mMaxKeptValues) Fail("too many values");
}

VxJson VxJsonReader::ReadValue() {
  VxJson value;
  ValueInto(value);
  return value;
}

void VxJsonReader::ValueInto(VxJson& aOut) {
  CountKept();
  switch (Peek()) {
    case Kind::Map:
      MapInto(aOut);
      break;
    case Kind::List:
      ListInto(aOut);
      break;
    case Kind::Text: {
      std::string text;
      ReadString(text);
      aOut = std::move(text);
      break;
    }
    case Kind::Bool:
      aOut = ReadBool();
      break;
    case Kind::Null:
      ReadNull();
      aOut = nullptr;
      break;
    case Kind::Number:
      aOut = ReadNumber().ToJson();
      break;
  }
}

namespace {

// Maps up to this many keys are searched from the start; their keys are a few bytes each, so a scan
// is quicker than an index.
constexpr std::size_t kScannedMapKeys = 16;

std::uint64_t RotateLeft(std::uint64_t aValue, int aBits) { return (aValue << aBits) | (aValue >> (64 - aBits)); }

// SipHash-1-3 of a key under the run's hash key.
std::uint64_t KeyHash(std::string_view aKey) {
  static const std::array<std::uint64_t, 2> kKey = [] {
    std::random_device random;
    std::array<std::uint64_t, 2> key{};
    for (auto& half : key) half = (static_cast<std::uint64_t>(random()) << 32) ^ random();
    return key;
  }();
  std::uint64_t v0 = kKey[0] ^ 0x736f6d6570736575ull;
  std::uint64_t v1 = kKey[1] ^ 0x646f72616e646f6dull;
  std::uint64_t v2 = kKey[0] ^ 0x6c7967656e657261ull;
  std::uint64_t v3 = kKey[1] ^ 0x7465646279746573ull;
  const auto round = [&] {
    v0 += v1;
    v1 = RotateLeft(v1, 13);
    v1 ^= v0;
    v0 = RotateLeft(v0, 32);
    v2 += v3;
    v3 = RotateLeft(v3, 16);
    v3 ^= v2;
    v0 += v3;
    v3 = RotateLeft(v3, 21);
    v3 ^= v0;
    v2 += v1;
    v1 = RotateLeft(v1, 17);
    v1 ^= v2;
    v2 = RotateLeft(v2, 32);
  };
  std::size_t at = 0;
  for (; at + 8 <= aKey.size(); at += 8) {
    std::uint64_t word = 0;
    for (int i = 7; i >= 0; --i)
      word = (word << 8) | static_cast<unsigned char>(aKey[at + static_cast<std::size_t>(i)]);
    v3 ^= word;
    round();
    v0 ^= word;
  }
  std::uint64_t last = static_cast<std::uint64_t>(aKey.size()) << 56;
  for (std::size_t i = 0; at + i < aKey.size(); ++i) {
    last |= static_cast<std::uint64_t>(static_cast<unsigned char>(aKey[at + i])) << (8 * i);
  }
  v3 ^= last;
  round();
  v0 ^= last;
  v2 ^= 0xff;
  round();
  round();
  round();
  return v0 ^ v1 ^ v2 ^ v3;
}

}  // namespace

void VxMapEntryAdder::Grow() {
  mSlots.assign(std::max<std::size_t>(64, mSlots.size() * 2), 0);
  const std::size_t mask = mSlots.size() - 1;
  for (std::size_t position = 0; position < mHashes.size(); ++position) {
    std::size_t slot = mHashes[position] & mask;
    while (mSlots[slot] != 0) slot = (slot + 1) & mask;
    mSlots[slot] = static_cast<std::uint32_t>(position + 1);
  }
}

void VxMapEntryAdder::Put(std::string aKey, VxJson aValue) {
  if (mSlots.empty()) {
    for (auto& entry : mEntries) {
      if (entry.first == aKey) {
        entry.second = std::move(aValue);
        return;
      }
    }
    mEntries.emplace_back(std::move(aKey), std::move(aValue));
    if (mEntries.size() > kScannedMapKeys) {
      for (const auto& entry : mEntries) mHashes.push_back(KeyHash(entry.first));
      Grow();
    }
    return;
  }
  const std::uint64_t hash = KeyHash(aKey);
  const std::size_t mask = mSlots.size() - 1;
  std::size_t slot = hash & mask;
  for (; mSlots[slot] != 0; slot = (slot + 1) & mask) {
    const std::size_t position = mSlots[slot] - 1;
    if (mHashes[position] == hash && KeyAt(position) == aKey) {
      mEntries.begin()[static_cast<std::ptrdiff_t>(position)].second = std::move(aValue);
      return;
    }
  }
  mEntries.emplace_back(std::move(aKey), std::move(aValue));
  mHashes.push_back(hash);
  mSlots[slot] = static_cast<std::uint32_t>(mEntries.size());
  // At most half full, so that a search meets a free slot soon.
  if (mEntries.size() * 2 > mSlots.size()) Grow();
}

void VxJsonReader::MapInto(VxJson& aOut) {
  EnterMap();
  aOut = VxJson::object();
  VxMapEntryAdder entries(aOut.get_ref<VxJson::object_t&>());
  std::string_view keyView;
  while (NextKey(keyView)) {
    std::string key(keyView);
    VxJson value;
    ValueInto(value);
    entries.Put(std::move(key), std::move(value));
  }
}

void VxJsonReader::ListInto(VxJson& aOut) {
  EnterList();
  // Items gather on a scratch list of this depth, so that the list is allocated once at its size.
  const std::size_t depth = mOpen.size();
  if (mScratch.size() < depth + 1) mScratch.resize(depth + 1);
  const std::size_t first = mScratch[depth].size();
  while (NextItem()) {
    mScratch[depth].emplace_back();
    ValueInto(mScratch[depth].back());
  }
  auto& items = mScratch[depth];
  aOut = VxJson::array();
  auto& list = aOut.get_ref<VxJson::array_t&>();
  list.reserve(items.size() - first);
  for (std::size_t i = first; i < items.size(); ++i) list.push_back(std::move(items[i]));
  items.resize(first);
}

void VxJsonReader::SkipValue() {
  switch (Peek()) {
    case Kind::Map: {
      EnterMap();
      std::string_view key;
      while (NextKey(key)) SkipValue();
      break;
    }
    case Kind::List:
      EnterList();
      while (NextItem()) SkipValue();
      break;
    case Kind::Text: {
      std::string& scratch = mKeyScratch;
      scratch.clear();
      ReadString(scratch);
      break;
    }
    case Kind::Bool:
      ReadBool();
      break;
    case Kind::Null:
      ReadNull();
      break;
    case Kind::Number:
      ReadNumber();
      break;
  }
}

namespace {

// Eight bytes from aAt, the first in the lowest byte.
std::uint64_t LoadWord(const void* aAt) {
  std::uint64_t word;
  std::memcpy(&word, aAt, sizeof word);
  if constexpr (std::endian::native == std::endian::big) word = __builtin_bswap64(word);
  return word;
}

// Writes aWord as LoadWord reads it.
void StoreWord(void* aAt, std::uint64_t aWord) {
  if constexpr (std::endian::native == std::endian::big) aWord = __builtin_bswap64(aWord);
  std::memcpy(aAt, &aWord, sizeof aWord);
}

// The first 8 bytes of aText as LoadWord reads them (a shorter text: the rest zero).
std::uint64_t WordOf(std::string_view aText) {
  std::uint64_t word = 0;
  for (std::size_t i = 0; i < aText.size() && i < 8; ++i)
    word |= static_cast<std::uint64_t>(static_cast<unsigned char>(aText[i])) << (8 * i);
  return word;
}

constexpr std::uint64_t kEachByte = 0x0101010101010101ull;

// The value of eight digits, the most significant in the lowest byte, each byte 0 to 9.
std::uint64_t EightDigits(std::uint64_t aDigits) {
  aDigits = (aDigits * 10) + (aDigits >> 8);
  aDigits = (((aDigits & 0x000000FF000000FFull) * (100 + (1000000ull << 32))) +
             (((aDigits >> 16) & 0x000000FF000000FFull) * (1 + (10000ull << 32)))) >>
            32;
  return aDigits;
}

#if defined(__SSE2__)
// EightDigits of each half.
__m128i TwoTimesEightDigits(__m128i aDigits) {
  // Pairs of digits in 16 bits, fours in 32 bits, eights in 64 bits.
  const __m128i pairs = _mm_add_epi16(_mm_mullo_epi16(_mm_and_si128(aDigits, _mm_set1_epi16(0xFF)), _mm_set1_epi16(10)),
                                      _mm_srli_epi16(aDigits, 8));
  const __m128i fours = _mm_madd_epi16(pairs, _mm_set1_epi32((1 << 16) | 100));
  return _mm_add_epi64(_mm_mul_epu32(fours, _mm_set1_epi64x(10000)), _mm_srli_epi64(fours, 32));
}
#endif

}  // namespace

VxFlatIntMapShape::VxFlatIntMapShape(std::span<const std::string_view> aKeys) : mKeys(aKeys.size()) {
  if (aKeys.empty() || aKeys.size() > kMostKeys) return;
  std::size_t longestMap = 0;
  std::string piece = "{\"";
  for (std::size_t i = 0; i <= aKeys.size(); ++i) {
    if (i < aKeys.size()) {
      const std::string_view key = aKeys[i];
      if (key.size() > kLongestKey) return;
      for (const char c : key) {
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || IsDigit(c))) return;
      }
      mLongestKey = std::max(mLongestKey, key.size());
      if (i > 0) piece = ", \"";
      piece.append(key);
      piece += "\": ";
    } else {
      piece = "}";
    }
    Piece& out = mPieces[i];
    out.mLength = piece.size();
    out.mHead = WordOf(piece);
    out.mHeadMask = piece.size() >= 8 ? ~0ull : (1ull << (8 * piece.size())) - 1;
    if (piece.size() > 8) {
      out.mTailAt = piece.size() - 8;
      out.mTail = WordOf(std::string_view(piece).substr(out.mTailAt));
      out.mTailMask = ~0ull;
    } else {
      // The head again: a word that always agrees.
      out.mTail = out.mHead;
      out.mTailMask = out.mHeadMask;
    }
    // A number takes a '-' and 18 digits at most; a 19th digit stands where the next piece is expected.
    longestMap += piece.size() + (i < aKeys.size() ? 19 : 0);
  }
  // The last word read starts at the closing '}'.
  mWindowNeed = longestMap + 8;
  mMatchable = true;
}

std::size_t VxJsonReader::PeekFlatIntMap(VxFlatIntMapShape& aShape, std::int64_t* aValues) {
  if (!aShape.mMatchable || !mStarted || Depth() + 1 > mLimits.mMaxDepth ||
      aShape.mLongestKey > mLimits.mMaxTextLength) {
    return 0;
  }
  Ensure(aShape.mWindowNeed);
  // With the longest such map and the word after it in the window, nothing below reads past its end;
  // a map at the very end of a text is left to the ordinary reads.
  const char* const start = mP;
  if (static_cast<std::size_t>(mEnd - start) < aShape.mWindowNeed) return 0;
  const VxFlatIntMapShape::Layout& last = aShape.mLast;
  if (last.mLength > 0) {
    // Every byte where it stood in the last map, and digits where digits stood: the words of the whole
    // map are read at places known beforehand and checked side by side. A byte is taken away from what
    // it must be (a borrow out of a byte that differs only troubles the bytes after it).
    std::uint64_t differs = 0;
    for (std::size_t i = 0; i < last.mWords; ++i) {
      const std::size_t at = 8 * i;
      const std::uint64_t word = LoadWord(start + at) - LoadWord(last.mBytes + at);
      differs |= (word | (word + LoadWord(last.mAdd + at))) & LoadWord(last.mCheck + at);
    }
    // Each number from the word that ends where its digits end, the bytes before them 0.
    const VxFlatIntMapShape::Places& places = last.mPlaces;
    std::size_t i = 0;
#if defined(__SSE2__)
    // Two at a time.
    for (; i + 2 <= aShape.mKeys; i += 2) {
      const __m128i words = _mm_set_epi64x(static_cast<long long>(LoadWord(start + places.mEnds[i + 1] - 8)),
                                           static_cast<long long>(LoadWord(start + places.mEnds[i] - 8)));
      const __m128i digits = _mm_and_si128(_mm_xor_si128(words, _mm_set1_epi8('0')),
                                           _mm_loadu_si128(reinterpret_cast<const __m128i*>(places.mDigitBytes + i)));
      const __m128i signs = _mm_loadu_si128(reinterpret_cast<const __m128i*>(places.mSigns + i));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(aValues + i),
                       _mm_sub_epi64(_mm_xor_si128(TwoTimesEightDigits(digits), signs), signs));
    }
#endif
    for (; i < aShape.mKeys; ++i) {
      const std::uint64_t digits =
          EightDigits((LoadWord(start + places.mEnds[i] - 8) ^ (0x30 * kEachByte)) & places.mDigitBytes[i]);
      aValues[i] = static_cast<std::int64_t>((digits ^ places.mSigns[i]) - places.mSigns[i]);
    }
    if (differs == 0) return last.mLength;
  }
  return MatchFlatIntMap(start, aShape, aValues);
}

std::size_t VxJsonReader::MatchFlatIntMap(const char* aStart, VxFlatIntMapShape& aShape, std::int64_t* aValues) {
  VxFlatIntMapShape::Places places;  // filled for every number when laidOut stays true
  bool laidOut = true;
  const char* p = aStart;
  // Bits of the pieces that differ from the text: gathered over the whole map and looked at once.
  std::uint64_t differs = 0;
  const auto comparePiece = [&](std::size_t aIndex) {
    const VxFlatIntMapShape::Piece& piece = aShape.mPieces[aIndex];
    differs |= (LoadWord(p) ^ piece.mHead) & piece.mHeadMask;
    differs |= (LoadWord(p + piece.mTailAt) ^ piece.mTail) & piece.mTailMask;
    p += piece.mLength;
  };
  for (std::size_t i = 0; i < aShape.mKeys; ++i) {
    comparePiece(i);
    const bool negative = *p == '-';
    p += negative;
    const std::uint64_t word = LoadWord(p) ^ (0x30 * kEachByte);
    // The count of digits by a loop whose branches the processor predicts, so that the place of what
    // follows is known before the digits are; their value from the word, eight at once.
    std::size_t count = 0;
    while (count < 8 && IsDigit(p[count])) ++count;
    std::uint64_t digits;
    if (count < 8) {
      // A leading zero is JSON only alone; a fraction or an exponent ends in a character the next piece
      // refuses.
      if (count == 0 || (count > 1 && (word & 0xFF) == 0)) return 0;
      digits = EightDigits(word << (64 - 8 * count));
      const auto end = static_cast<std::size_t>(p - aStart) + count;
      places.mEnds[i] = static_cast<std::uint32_t>(end);
      places.mDigitBytes[i] = ~std::uint64_t{0} << (64 - 8 * count);
      places.mSigns[i] = negative ? ~std::uint64_t{0} : 0;
      // The word that ends with the number must lie in the map.
      if (end < 8) laidOut = false;
    } else {
      if ((word & 0xFF) == 0) return 0;
      digits = EightDigits(word);
      while (count < 18 && IsDigit(p[count])) {
        digits = digits * 10 + static_cast<std::uint64_t>(p[count] - '0');
        ++count;
      }
      laidOut = false;
    }
    p += count;
    aValues[i] = negative ? -static_cast<std::int64_t>(digits) : static_cast<std::int64_t>(digits);
  }
  comparePiece(aShape.mKeys);
  if (differs != 0) return 0;
  const auto length = static_cast<std::size_t>(p - aStart);
  if (laidOut && length <= 8 * VxFlatIntMapShape::kLaidOutWords) {
    LearnFlatIntMap(aStart, length, aShape, places);
  } else {
    aShape.mLast.mLength = 0;
  }
  return length;
}

void VxJsonReader::LearnFlatIntMap(const char* aStart, std::size_t aLength, VxFlatIntMapShape& aShape,
                                   const VxFlatIntMapShape::Places& aPlaces) {
  VxFlatIntMapShape::Layout& layout = aShape.mLast;
  layout.mWords = (aLength + 7) / 8;
  const std::size_t bytes = 8 * layout.mWords;
  // The text as it stands (the window holds the word after the map), every byte of the map compared,
  // none after it; then the digits.
  std::memcpy(layout.mBytes, aStart, bytes);
  std::memset(layout.mAdd, 0, bytes);
  std::memset(layout.mCheck, 0xFF, aLength);
  std::memset(layout.mCheck + aLength, 0, bytes - aLength);
  // The word that ends with each number, its digits put in: '0' each, '1' the first of several.
  const auto putDigits = [](std::uint8_t* aBytes, std::size_t aEnd, std::uint64_t aDigitBytes, std::uint64_t aDigit,
                            std::uint64_t aFirst) {
    const std::uint64_t word = LoadWord(aBytes + aEnd - 8);
    StoreWord(aBytes + aEnd - 8, (word & ~aDigitBytes) | (aDigit & aDigitBytes) | aFirst);
  };
  for (std::size_t i = 0; i < aShape.mKeys; ++i) {
    const std::uint64_t digitBytes = aPlaces.mDigitBytes[i];
    // The lowest byte of the number, when it is not its only one.
    const std::uint64_t first = (digitBytes & (digitBytes << 8)) != 0 ? digitBytes & ~(digitBytes << 8) & kEachByte : 0;
    putDigits(layout.mBytes, aPlaces.mEnds[i], digitBytes, '0' * kEachByte, first);
    putDigits(layout.mAdd, aPlaces.mEnds[i], digitBytes, 0x06 * kEachByte, first);
    putDigits(layout.mCheck, aPlaces.mEnds[i], digitBytes, 0xF0 * kEachByte, 0);
  }
  const std::size_t keys = aShape.mKeys;
  std::copy_n(aPlaces.mDigitBytes, keys, layout.mPlaces.mDigitBytes);
  std::copy_n(aPlaces.mSigns, keys, layout.mPlaces.mSigns);
  std::copy_n(aPlaces.mEnds, keys, layout.mPlaces.mEnds);
  layout.mLength = aLength;
}

void VxJsonReader::CopyValueText(std::string& aOut) {
  const Kind kind = Peek();
  if (kind != Kind::Map && kind != Kind::List && kind != Kind::Text) {
    // A number or a word: up to the next separator.
    Ensure(kLookahead);
    const char* start = mP;
    while (mP < mEnd && *mP != ',' && *mP != ']' && *mP != '}' && !IsSpace(*mP)) ++mP;
    if (static_cast<std::size_t>(mP - start) > VX_JSON_NUMBER_CHARS_MAX) Fail("number too long");
    aOut.append(start, static_cast<std::size_t>(mP - start));
    return;
  }
  // Only the brackets outside texts count; a text ends at a quote that no backslash escapes.
  std::size_t depth = 0;
  bool inText = false;
  const char* run = mP;
  const auto open = [&] {
    if (Depth() + ++depth > mLimits.mMaxDepth) Fail("nested too deeply");
  };
  for (;;) {
    if (mEnd - mP < 16 && !mSourceEnded) {
      aOut.append(run, static_cast<std::size_t>(mP - run));
      Refill(16);
      run = mP;
    }
    if (mP >= mEnd) Fail("unexpected end");
#if defined(__SSE2__)
    // Sixteen bytes at a time while they hold no backslash: the quotes before each bracket tell
    // whether it stands inside a text.
    if (kind != Kind::Text) {
      const __m128i quote = _mm_set1_epi8('"');
      const __m128i backslash = _mm_set1_epi8('\\');
      const __m128i openBrace = _mm_set1_epi8('{');
      const __m128i openBracket = _mm_set1_epi8('[');
      const __m128i closeBrace = _mm_set1_epi8('}');
      const __m128i closeBracket = _mm_set1_epi8(']');
      while (mEnd - mP >= 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(mP));
        if (_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, backslash)) != 0) break;
        const unsigned quotes = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, quote)));
        const unsigned opens = static_cast<unsigned>(
            _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(bytes, openBrace), _mm_cmpeq_epi8(bytes, openBracket))));
        const unsigned closes = static_cast<unsigned>(
            _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(bytes, closeBrace), _mm_cmpeq_epi8(bytes, closeBracket))));
        // Bit i: an odd number of quotes at positions 0..i.
        unsigned parity = quotes;
        parity ^= parity << 1;
        parity ^= parity << 2;
        parity ^= parity << 4;
        parity ^= parity << 8;
        const unsigned inside = (inText ? ~parity : parity) & 0xFFFFu;
        unsigned brackets = (opens | closes) & ~inside;
        while (brackets != 0) {
          const int at = __builtin_ctz(brackets);
          brackets &= brackets - 1;
          if ((opens >> at) & 1u) {
            open();
          } else {
            if (depth == 0) Fail("unexpected closing bracket");
            if (--depth == 0) {
              mP += at + 1;
              aOut.append(run, static_cast<std::size_t>(mP - run));
              return;
            }
          }
        }
        if (__builtin_popcount(quotes) & 1) inText = !inText;
        mP += 16;
      }
      if (mEnd - mP < 16 && !mSourceEnded) continue;
    }
#endif
    // One byte at a time, for sixteen bytes (or to the end of the window).
    const char* stop = std::min(mEnd, mP + 16);
    bool refill = false;
    while (mP < stop) {
      const char c = *mP;
      if (inText) {
        if (c == '\\') {
          if (mEnd - mP < 2) {
            if (mSourceEnded) Fail("unterminated escape");
            refill = true;  // the escaped character lies in the next part of the text
            break;
          }
          mP += 2;
          continue;
        }
        ++mP;
        if (c == '"') {
          inText = false;
          if (depth == 0) {
            aOut.append(run, static_cast<std::size_t>(mP - run));
            return;
          }
        }
        continue;
      }
      ++mP;
      if (c == '"') {
        inText = true;
      } else if (c == '[' || c == '{') {
        open();
      } else if (c == ']' || c == '}') {
        if (depth == 0) Fail("unexpected closing bracket");
        if (--depth == 0) {
          aOut.append(run, static_cast<std::size_t>(mP - run));
          return;
        }
      }
    }
    if (refill) {
      aOut.append(run, static_cast<std::size_t>(mP - run));
      Refill(static_cast<std::size_t>(mEnd - mP) + 1);
      run = mP;
    }
  }
}

void VxJsonReader::Finish() {
  if (!mStarted) StartText();
  if (!mOpen.empty()) Fail("unexpected end");
  SkipSpace();
  if (mP != mEnd) Fail("text after the value");
}
