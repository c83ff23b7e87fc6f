#include "VxServerAnswerReader.h"

#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <locale.h>
#include <string>
#include <vector>

#include "VxText.h"

namespace {

[[noreturn]] void Fail(const char* aWhat, std::size_t aAt) {
  throw VxLoadError(VxLoadError::Kind::BadText, "",
                    std::string("not a readable JSON text: ") + aWhat + " at byte " + std::to_string(aAt));
}

// strtod in the "C" locale, whatever locale the program runs in.
double StrtodC(const std::string& aText, bool& aRange) {
  static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  errno = 0;
  const double value = strtod_l(aText.c_str(), nullptr, cLocale);
  aRange = errno == ERANGE;
  return value;
}

class Reader {
 public:
  Reader(std::string_view aText, std::size_t aMaxDepth)
      : mP(aText.data()), mBegin(aText.data()), mEnd(aText.data() + aText.size()), mMaxDepth(aMaxDepth) {}

  VxJson Document() {
    if (mEnd - mP >= 3 && static_cast<unsigned char>(mP[0]) == 0xEF && static_cast<unsigned char>(mP[1]) == 0xBB &&
        static_cast<unsigned char>(mP[2]) == 0xBF) {
      mP += 3;
    }
    SkipSpace();
    VxJson value;
    Value(value, 0);
    SkipSpace();
    if (mP != mEnd) Fail("text after the value", Offset());
    return value;
  }

 private:
  std::size_t Offset() const { return static_cast<std::size_t>(mP - mBegin); }

  void SkipSpace() {
    while (mP < mEnd && (*mP == ' ' || *mP == '\n' || *mP == '\r' || *mP == '\t')) ++mP;
  }

  void Expect(const char* aWord) {
    const std::size_t n = std::strlen(aWord);
    if (static_cast<std::size_t>(mEnd - mP) < n || std::memcmp(mP, aWord, n) != 0) Fail("unknown word", Offset());
    mP += n;
  }

  void Value(VxJson& aOut, std::size_t aDepth) {
    if (mP >= mEnd) Fail("unexpected end", Offset());
    switch (*mP) {
      case '{': Object(aOut, aDepth + 1); break;
      case '[': Array(aOut, aDepth + 1); break;
      case '"': {
        std::string text;
        String(text);
        aOut = std::move(text);
        break;
      }
      case 't': Expect("true"); aOut = true; break;
      case 'f': Expect("false"); aOut = false; break;
      case 'n': Expect("null"); aOut = nullptr; break;
      default: Number(aOut); break;
    }
  }

  void Object(VxJson& aOut, std::size_t aDepth) {
    if (aDepth > mMaxDepth) Fail("nested too deeply", Offset());
    ++mP;
    aOut = VxJson::object();
    auto& entries = aOut.get_ref<VxJson::object_t&>();
    SkipSpace();
    if (mP < mEnd && *mP == '}') {
      ++mP;
      return;
    }
    for (;;) {
      if (mP >= mEnd || *mP != '"') Fail("a key expected", Offset());
      std::string key;
      String(key);
      SkipSpace();
      if (mP >= mEnd || *mP != ':') Fail("':' expected", Offset());
      ++mP;
      SkipSpace();
      VxJson value;
      Value(value, aDepth);
      // A repeated key keeps its first place and takes the last value.
      bool replaced = false;
      for (auto& entry : entries) {
        if (entry.first == key) {
          entry.second = std::move(value);
          replaced = true;
          break;
        }
      }
      if (!replaced) entries.emplace_back(std::move(key), std::move(value));
      SkipSpace();
      if (mP < mEnd && *mP == ',') {
        ++mP;
        SkipSpace();
        continue;
      }
      if (mP < mEnd && *mP == '}') {
        ++mP;
        return;
      }
      Fail("',' or '}' expected", Offset());
    }
  }

  void Array(VxJson& aOut, std::size_t aDepth) {
    if (aDepth > mMaxDepth) Fail("nested too deeply", Offset());
    ++mP;
    // Items gather on a scratch list of this depth, so that the list is allocated once at its size.
    if (mScratch.size() < aDepth + 1) mScratch.resize(aDepth + 1);
    const std::size_t first = mScratch[aDepth].size();
    SkipSpace();
    if (mP < mEnd && *mP == ']') {
      ++mP;
      aOut = VxJson::array();
      return;
    }
    for (;;) {
      mScratch[aDepth].emplace_back();
      Value(mScratch[aDepth].back(), aDepth);
      SkipSpace();
      if (mP < mEnd && *mP == ',') {
        ++mP;
        SkipSpace();
        continue;
      }
      if (mP < mEnd && *mP == ']') {
        ++mP;
        break;
      }
      Fail("',' or ']' expected", Offset());
    }
    auto& items = mScratch[aDepth];
    aOut = VxJson::array();
    auto& list = aOut.get_ref<VxJson::array_t&>();
    list.reserve(items.size() - first);
    for (std::size_t i = first; i < items.size(); ++i) list.push_back(std::move(items[i]));
    items.resize(first);
  }

  static int Hex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  }

  char32_t Hex4() {
    if (mEnd - mP < 4) Fail("short \\u escape", Offset());
    char32_t v = 0;
    for (int i = 0; i < 4; ++i) {
      const int h = Hex(mP[i]);
      if (h < 0) Fail("bad \\u escape", Offset());
      v = v * 16 + static_cast<char32_t>(h);
    }
    mP += 4;
    return v;
  }

  // The length of the well-formed UTF-8 sequence at mP (lead byte >= 0x80), or 0.
  std::size_t Utf8Length() const {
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

  void String(std::string& aOut) {
    ++mP;  // the opening quote
    for (;;) {
      const char* run = mP;
      while (mP < mEnd) {
        const auto b = static_cast<unsigned char>(*mP);
        if (b == '"' || b == '\\' || b < 0x20 || b >= 0x80) break;
        ++mP;
      }
      aOut.append(run, static_cast<std::size_t>(mP - run));
      if (mP >= mEnd) Fail("unterminated text", Offset());
      const auto b = static_cast<unsigned char>(*mP);
      if (b == '"') {
        ++mP;
        return;
      }
      if (b < 0x20) Fail("control character in a text", Offset());
      if (b >= 0x80) {
        const std::size_t n = Utf8Length();
        if (n == 0) Fail("ill-formed UTF-8", Offset());
        aOut.append(mP, n);
        mP += n;
        continue;
      }
      // An escape.
      if (mEnd - mP < 2) Fail("unterminated escape", Offset());
      const char e = mP[1];
      mP += 2;
      switch (e) {
        case '"': aOut += '"'; break;
        case '\\': aOut += '\\'; break;
        case '/': aOut += '/'; break;
        case 'b': aOut += '\b'; break;
        case 'f': aOut += '\f'; break;
        case 'n': aOut += '\n'; break;
        case 'r': aOut += '\r'; break;
        case 't': aOut += '\t'; break;
        case 'u': {
          char32_t cp = Hex4();
          if (cp >= 0xD800 && cp <= 0xDBFF) {
            if (mEnd - mP < 2 || mP[0] != '\\' || mP[1] != 'u') Fail("lone surrogate", Offset());
            mP += 2;
            const char32_t low = Hex4();
            if (low < 0xDC00 || low > 0xDFFF) Fail("lone surrogate", Offset());
            cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
          } else if (cp >= 0xDC00 && cp <= 0xDFFF) {
            Fail("lone surrogate", Offset());
          }
          AppendUtf8(aOut, cp);
          break;
        }
        default: Fail("unknown escape", Offset());
      }
    }
  }

  static bool Digit(char c) { return c >= '0' && c <= '9'; }

  void Number(VxJson& aOut) {
    const char* start = mP;
    const bool negative = mP < mEnd && *mP == '-';
    if (negative) ++mP;
    if (mP >= mEnd || !Digit(*mP)) Fail("unexpected character", Offset());
    if (*mP == '0') {
      ++mP;
    } else {
      while (mP < mEnd && Digit(*mP)) ++mP;
    }
    bool real = false;
    if (mP < mEnd && *mP == '.') {
      real = true;
      ++mP;
      if (mP >= mEnd || !Digit(*mP)) Fail("digit expected", Offset());
      while (mP < mEnd && Digit(*mP)) ++mP;
    }
    if (mP < mEnd && (*mP == 'e' || *mP == 'E')) {
      real = true;
      ++mP;
      if (mP < mEnd && (*mP == '+' || *mP == '-')) ++mP;
      if (mP >= mEnd || !Digit(*mP)) Fail("digit expected", Offset());
      while (mP < mEnd && Digit(*mP)) ++mP;
    }
    if (!real) {
      if (negative) {
        std::int64_t v = 0;
        const auto r = std::from_chars(start, mP, v);
        if (r.ec == std::errc() && r.ptr == mP) {
          aOut = v;
          return;
        }
      } else {
        std::uint64_t v = 0;
        const auto r = std::from_chars(start, mP, v);
        if (r.ec == std::errc() && r.ptr == mP) {
          aOut = v;
          return;
        }
      }
      // A whole number beyond 64 bits is read as a real.
    }
    double d = 0;
    const auto r = std::from_chars(start, mP, d);
    if (r.ec == std::errc() && r.ptr == mP) {
      aOut = d;
      return;
    }
    // Out of range: an underflow reads as the nearest real (zero or subnormal); an overflow is refused.
    bool range = false;
    d = StrtodC(std::string(start, mP), range);
    if (!std::isfinite(d)) Fail("number overflow", Offset());
    aOut = d;
  }

  const char* mP;
  const char* mBegin;
  const char* mEnd;
  std::size_t mMaxDepth;
  std::vector<std::vector<VxJson>> mScratch;
};

}  // namespace

VxJson ReadAnswerJson(std::string_view aText, std::size_t aMaxDepth) {
  Reader reader(aText, aMaxDepth);
  return reader.Document();
}
