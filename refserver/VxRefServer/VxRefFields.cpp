#include "VxRefFields.h"

#include <charconv>
#include <limits>

#include <idn2.h>

namespace {

std::string Quoted(std::string_view aKey) {
  std::string out = "\"";
  out += aKey;
  out += '"';
  return out;
}

const VxJson& Need(const VxJson& aData, std::string_view aKey) {
  if (!aData.is_object()) throw VxRefFieldError("the request data is not a dictionary");
  const auto it = aData.find(std::string(aKey));
  if (it == aData.end()) throw VxRefFieldError("the field " + Quoted(aKey) + " is missing");
  return *it;
}

}  // namespace

VxJson VxRefStatus(int aStatus, std::string_view aMessage) {
  VxJson answer = VxJson::object();
  answer["status"] = aStatus;
  if (!aMessage.empty()) answer["message"] = std::string(aMessage);
  return answer;
}

std::int64_t VxRefIntValue(const VxJson& aValue, std::string_view aWhat) {
  if (aValue.is_number_unsigned()) {
    const auto value = aValue.get<std::uint64_t>();
    if (value <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
      return static_cast<std::int64_t>(value);
    }
  } else if (aValue.is_number_integer()) {
    return aValue.get<std::int64_t>();
  }
  throw VxRefFieldError(std::string(aWhat) + " must be a whole number");
}

std::int64_t VxRefNeedInt(const VxJson& aData, std::string_view aKey) {
  return VxRefIntValue(Need(aData, aKey), "the field " + Quoted(aKey));
}

std::string VxRefNeedText(const VxJson& aData, std::string_view aKey, std::size_t aMaxBytes) {
  const VxJson& value = Need(aData, aKey);
  if (!value.is_string()) throw VxRefFieldError("the field " + Quoted(aKey) + " must be a text");
  const auto& text = value.get_ref<const std::string&>();
  if (text.size() > aMaxBytes) {
    throw VxRefFieldError("the field " + Quoted(aKey) + " is longer than " + std::to_string(aMaxBytes) + " bytes");
  }
  if (text.find('\0') != std::string::npos) {
    throw VxRefFieldError("the field " + Quoted(aKey) + " holds a NUL character");
  }
  return text;
}

const VxJson& VxRefNeedList(const VxJson& aData, std::string_view aKey) {
  const VxJson& value = Need(aData, aKey);
  if (!value.is_array()) throw VxRefFieldError("the field " + Quoted(aKey) + " must be a list");
  return value;
}

const VxJson& VxRefNeedMap(const VxJson& aData, std::string_view aKey) {
  const VxJson& value = Need(aData, aKey);
  if (!value.is_object()) throw VxRefFieldError("the field " + Quoted(aKey) + " must be a dictionary");
  return value;
}

std::int64_t VxRefIntItem(const std::string& aItem, std::string_view aWhat) {
  std::int64_t value = 0;
  const char* first = aItem.data();
  const char* last = aItem.data() + aItem.size();
  const auto [end, error] = std::from_chars(first, last, value);
  if (aItem.empty() || error != std::errc() || end != last || aItem.front() == '+') {
    throw VxRefFieldError(std::string(aWhat) + " must be a whole number");
  }
  return value;
}

bool VxRefIsUserName(std::string_view aName) {
  if (aName.empty() || aName.size() > VX_REF_NAME_MAX) return false;
  for (const char c : aName) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    if (!ok) return false;
  }
  return true;
}

bool VxRefIsEmailAddress(std::string_view aAddress) {
  if (aAddress.size() < 5 || aAddress.size() > VX_REF_EMAIL_MAX) return false;
  const auto at = aAddress.find('@');
  if (at == std::string_view::npos || at == 0 || aAddress.find('@', at + 1) != std::string_view::npos) return false;
  const std::string_view domain = aAddress.substr(at + 1);
  const auto dot = domain.find('.');
  if (dot == std::string_view::npos || dot == 0 || domain.back() == '.') return false;
  for (const char c : aAddress) {
    const auto b = static_cast<unsigned char>(c);
    if (b <= 0x20 || b == 0x7F) return false;  // no blanks, no control characters (one line of a mail header)
  }
  return true;
}

std::string VxRefLegacyEmailKey(std::string_view aAddress) {
  std::string key(aAddress);
  for (char& c : key) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return key;
}

std::string VxRefEmailKey(std::string_view aAddress) {
  const std::size_t at = aAddress.rfind('@');
  if (at == std::string_view::npos) return VxRefLegacyEmailKey(aAddress);
  std::string local(aAddress.substr(0, at));
  std::string domain(aAddress.substr(at + 1));
  if (local.size() >= 2 && local.front() == '"' && local.back() == '"') {
    std::string plain;
    for (std::size_t i = 1; i + 1 < local.size(); ++i) {
      if (local[i] == '\\' && i + 2 < local.size()) ++i;  // a quoted pair stands for its character
      plain += local[i];
    }
    local = plain;
  }
  if (const std::size_t plus = local.find('+'); plus != std::string::npos && plus > 0) local.resize(plus);
  char* ascii = nullptr;
  if (idn2_to_ascii_8z(domain.c_str(), &ascii, IDN2_NFC_INPUT | IDN2_NONTRANSITIONAL) == IDN2_OK && ascii)
    domain = ascii;
  idn2_free(ascii);
  return VxRefLegacyEmailKey(local + "@" + domain);
}

std::string VxRefMaskedAddress(std::string_view aAddress) {
  const auto at = aAddress.find('@');
  if (at == std::string_view::npos || at == 0) return "***";
  // The first character may be the start of a longer UTF-8 sequence: keep the whole sequence.
  std::size_t first = 1;
  while (first < at && (static_cast<unsigned char>(aAddress[first]) & 0xC0) == 0x80) ++first;
  return std::string(aAddress.substr(0, first)) + "***" + std::string(aAddress.substr(at));
}
