#include "VxServerWire.h"

#include <cstdint>
#include <stdexcept>

#include <openssl/evp.h>
#include <openssl/rand.h>

#include "VxJsonReader.h"

namespace {

constexpr char kHex[] = "0123456789abcdef";

bool IsAsciiAlnum(unsigned char aByte) {
  return (aByte >= '0' && aByte <= '9') || (aByte >= 'a' && aByte <= 'z') || (aByte >= 'A' && aByte <= 'Z');
}

char AsciiLower(unsigned char aByte) {
  return (aByte >= 'A' && aByte <= 'Z') ? static_cast<char>(aByte + ('a' - 'A')) : static_cast<char>(aByte);
}

// Sinks that the filters below write into: a text, or a running SHA-256.
struct TextSink {
  std::string& mOut;
  void Put(char c) { mOut += c; }
};

class DigestSink {
 public:
  DigestSink() : mCtx(EVP_MD_CTX_new()) {
    if (!mCtx || EVP_DigestInit_ex(mCtx, EVP_sha256(), nullptr) != 1) {
      EVP_MD_CTX_free(mCtx);
      throw std::runtime_error("SHA-256 failed");
    }
  }
  ~DigestSink() { EVP_MD_CTX_free(mCtx); }
  DigestSink(const DigestSink&) = delete;
  DigestSink& operator=(const DigestSink&) = delete;

  void Put(char c) {
    mBuffer[mUsed++] = c;
    if (mUsed == sizeof mBuffer) Flush();
  }

  void PutBytes(std::string_view aBytes) {
    Flush();
    if (EVP_DigestUpdate(mCtx, aBytes.data(), aBytes.size()) != 1) throw std::runtime_error("SHA-256 failed");
  }

  // 64 lower-case hex characters.
  std::string Hex() {
    Flush();
    unsigned char digest[32];
    unsigned int size = 0;
    if (EVP_DigestFinal_ex(mCtx, digest, &size) != 1 || size != 32) throw std::runtime_error("SHA-256 failed");
    std::string out;
    out.reserve(64);
    for (const unsigned char b : digest) {
      out += kHex[b >> 4];
      out += kHex[b & 0xF];
    }
    return out;
  }

 private:
  void Flush() {
    if (mUsed > 0 && EVP_DigestUpdate(mCtx, mBuffer, mUsed) != 1) throw std::runtime_error("SHA-256 failed");
    mUsed = 0;
  }

  EVP_MD_CTX* mCtx;
  char mBuffer[16384];
  std::size_t mUsed = 0;
};

template <typename Sink>
void PutAlnum(Sink& aSink, std::string_view aText) {
  for (const char c : aText) {
    if (IsAsciiAlnum(static_cast<unsigned char>(c))) aSink.Put(c);
  }
}

// The data part of a POST check input: the ASCII payload text without spaces, lower-cased, filtered.
// (Removing spaces, lower-casing and then filtering is, on ASCII text, filtering and lower-casing.) The
// text goes from the writer into the sink piece by piece; it is never held whole.
template <typename Sink>
void PutPostPiece(Sink& aSink, std::string_view aPiece) {
  for (const char c : aPiece) {
    const auto b = static_cast<unsigned char>(c);
    if (IsAsciiAlnum(b)) aSink.Put(AsciiLower(b));
  }
}

template <typename Sink>
void PutPostData(Sink& aSink, const VxJson& aData) {
  JsonPayloadTextPieces(aData, [&aSink](std::string_view aPiece) { PutPostPiece(aSink, aPiece); });
}

// Puts the filtered, lower-cased form of a part of the display text; returns how many bytes it took.
// Unless aLast, it stops before an ": None" or a UTF-8 sequence that the part cuts off, which the next
// part completes.
template <typename Sink>
std::size_t PutGetText(Sink& aSink, std::string_view aText, bool aLast) {
  constexpr std::string_view kNone = ": None";
  const std::size_t n = aText.size();
  std::size_t i = 0;
  while (i < n) {
    const auto b = static_cast<unsigned char>(aText[i]);
    const std::size_t need = b == ':' ? kNone.size() : (b == 0xC4 ? 2 : (b == 0xE2 ? 3 : 1));
    if (!aLast && n - i < need) break;
    if (b == ':' && aText.compare(i, kNone.size(), kNone) == 0) {
      for (const char c : std::string_view("null")) aSink.Put(c);
      i += kNone.size();
    } else if (b < 0x80) {
      if (IsAsciiAlnum(b)) aSink.Put(AsciiLower(b));
      ++i;
    } else if (b == 0xC4 && i + 1 < n && static_cast<unsigned char>(aText[i + 1]) == 0xB0) {
      aSink.Put('i');  // U+0130 lower-cases to "i" followed by U+0307, which the filter drops
      i += 2;
    } else if (b == 0xE2 && i + 2 < n && static_cast<unsigned char>(aText[i + 1]) == 0x84 &&
               static_cast<unsigned char>(aText[i + 2]) == 0xAA) {
      aSink.Put('k');  // U+212A KELVIN SIGN lower-cases to "k"
      i += 3;
    } else {
      ++i;  // any other byte of a non-ASCII character: its lower case holds no ASCII letter or digit
    }
  }
  return i;
}

// The data part of a GET check input: the display text with ": None" as ": null", fully lower-cased,
// filtered. The text goes from the writer into the sink piece by piece; the few bytes at the end of a
// piece that the next one completes are held over.
template <typename Sink>
void PutGetData(Sink& aSink, const VxJson& aData) {
  std::string held;
  JsonDisplayTextPieces(aData, [&](std::string_view aPiece) {
    if (held.empty()) {
      held.assign(aPiece.substr(PutGetText(aSink, aPiece, false)));
      return;
    }
    held.append(aPiece);
    held.erase(0, PutGetText(aSink, held, false));
  });
  PutGetText(aSink, held, true);
}

// A uniform draw in [0, aBound) from the operating system's random source.
std::uint32_t RandomBelow(std::uint32_t aBound) {
  // Rejection keeps the draw uniform: accept only values below the largest multiple of the bound.
  const std::uint32_t limit = UINT32_MAX - (UINT32_MAX % aBound);
  for (;;) {
    std::uint32_t value = 0;
    if (RAND_bytes(reinterpret_cast<unsigned char*>(&value), sizeof value) != 1) {
      throw std::runtime_error("the random source failed");
    }
    if (value < limit) return value % aBound;
  }
}

bool KeptInPath(unsigned char aByte) {
  if (IsAsciiAlnum(aByte)) return true;
  switch (aByte) {
    case '-':
    case '.':
    case '_':
    case '~':
    case '!':
    case '$':
    case '&':
    case '\'':
    case '(':
    case ')':
    case '*':
    case '+':
    case ',':
    case ';':
    case '=':
    case ':':
    case '@':
    case '/':
      return true;
    default:
      return false;
  }
}

}  // namespace

std::string WireDrawNonce() {
  std::string pool(VX_NONCE_ALPHABET);
  std::string nonce;
  nonce.reserve(VX_NONCE_LENGTH);
  for (std::size_t i = 0; i < VX_NONCE_LENGTH; ++i) {
    const std::size_t j = i + RandomBelow(static_cast<std::uint32_t>(pool.size() - i));
    std::swap(pool[i], pool[j]);
    nonce += pool[i];
  }
  return nonce;
}

std::string WireKeepAlnum(std::string_view aText) {
  std::string out;
  out.reserve(aText.size());
  TextSink sink{out};
  PutAlnum(sink, aText);
  return out;
}

std::string WireSha256Hex(std::string_view aBytes) {
  DigestSink sink;
  sink.PutBytes(aBytes);
  return sink.Hex();
}

std::string WireSignPost(std::string_view aSigningText, std::string_view aPayloadText) {
  DigestSink sink;
  PutAlnum(sink, aSigningText);
  PutAlnum(sink, aPayloadText);
  return sink.Hex().substr(0, VX_SIGNATURE_LENGTH);
}

std::string WireWriteSignedPayload(std::string_view aSigningText, const VxJson& aFields, std::string& aPayload) {
  aPayload.clear();
  DigestSink sink;
  PutAlnum(sink, aSigningText);
  JsonPayloadTextPieces(aFields, [&](std::string_view aPiece) {
    aPayload += aPiece;
    PutAlnum(sink, aPiece);
  });
  return sink.Hex().substr(0, VX_SIGNATURE_LENGTH);
}

std::string WireSignGet(std::string_view aSigningText, std::string_view aNonce,
                        const std::vector<std::string>& aItems) {
  std::string input(aSigningText);
  input += aNonce;
  for (const auto& item : aItems) input += item;
  return WireSha256Hex(input).substr(0, VX_SIGNATURE_LENGTH);
}

std::string WirePostCheckInput(std::string_view aCheckText, std::string_view aRequestText, const VxJson& aData) {
  std::string input;
  TextSink sink{input};
  PutAlnum(sink, aCheckText);
  PutAlnum(sink, aRequestText);
  PutPostData(sink, aData);
  return input;
}

std::string WireGetCheckInput(std::string_view aCheckText, std::string_view aRequestText, const VxJson& aData) {
  std::string input;
  TextSink sink{input};
  PutAlnum(sink, aCheckText);
  PutAlnum(sink, aRequestText);
  PutGetData(sink, aData);
  return input;
}

std::string WirePostAnswerDigest(std::string_view aCheckText, std::string_view aRequestText, const VxJson& aData) {
  DigestSink sink;
  PutAlnum(sink, aCheckText);
  PutAlnum(sink, aRequestText);
  PutPostData(sink, aData);
  return sink.Hex();
}

std::string WireGetAnswerDigest(std::string_view aCheckText, std::string_view aRequestText, const VxJson& aData) {
  DigestSink sink;
  PutAlnum(sink, aCheckText);
  PutAlnum(sink, aRequestText);
  PutGetData(sink, aData);
  return sink.Hex();
}

std::string WireAnswerBody(bool aGet, std::string_view aCheckText, std::string_view aRequestText, const VxJson& aData) {
  // The payload text of {"data": data, "response": digest}, written once into the body; a POST digest
  // is taken from the same pieces on the way.
  std::string body = "{\"data\": ";
  DigestSink digest;
  PutAlnum(digest, aCheckText);
  PutAlnum(digest, aRequestText);
  if (aGet) PutGetData(digest, aData);
  JsonPayloadTextPieces(aData, [&](std::string_view aPiece) {
    body += aPiece;
    if (!aGet) PutPostPiece(digest, aPiece);
  });
  body += ", \"response\": \"";
  body += digest.Hex();
  body += "\"}";
  return body;
}

std::optional<VxJson> WireCheckAnswer(std::string_view aBody, bool aGet, std::string_view aCheckText,
                                      std::string_view aRequestText, std::size_t aMaxValues) {
  try {
    VxJsonLimits limits;
    limits.mMaxKeptValues = aMaxValues;
    VxJson answer = ParseJsonText(aBody, limits);
    if (!answer.is_object()) return std::nullopt;
    const auto data = answer.find("data");
    const auto response = answer.find("response");
    if (data == answer.end() || response == answer.end() || !response->is_string() || !data->is_object()) {
      return std::nullopt;
    }
    const std::string digest = aGet ? WireGetAnswerDigest(aCheckText, aRequestText, *data)
                                    : WirePostAnswerDigest(aCheckText, aRequestText, *data);
    if (response->get_ref<const std::string&>() != digest) return std::nullopt;
    return std::move(*data);
  } catch (const std::exception&) {
    // Not JSON, nested too deeply, too many values, or a value the check texts cannot hold: not a
    // checked answer.
    return std::nullopt;
  }
}

std::string WireEscapePathItem(std::string_view aItem) {
  std::string out;
  out.reserve(aItem.size());
  for (const char c : aItem) {
    const auto b = static_cast<unsigned char>(c);
    if (KeptInPath(b)) {
      out += c;
    } else {
      constexpr char kUpperHex[] = "0123456789ABCDEF";
      out += '%';
      out += kUpperHex[b >> 4];
      out += kUpperHex[b & 0xF];
    }
  }
  return out;
}
