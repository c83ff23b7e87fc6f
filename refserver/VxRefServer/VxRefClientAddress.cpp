/*
 * Turns text and raw bytes into socket addresses and tests them against a list of networks. Parsed
 * networks are kept as bare address bytes with a prefix length, and BytesOf brings a socket
 * address into the same form, so that IPv4 and IPv4-mapped IPv6 compare alike. The walk over
 * forwarded entries uses both the parser and the network test. The PROXY header reader stands
 * apart: it works on the bytes received so far and keeps no state between calls.
 */
#include "VxRefClientAddress.h"

#include <arpa/inet.h>

#include <algorithm>
#include <charconv>
#include <cstring>

namespace {

constexpr unsigned char kProxySignature[12] = {0x0D, 0x0A, 0x0D, 0x0A, 0x00, 0x0D, 0x0A, 0x51, 0x55, 0x49, 0x54, 0x0A};

// The result is a view into the caller's text, so that text must outlive it.
std::string_view Trimmed(std::string_view aText) {
  while (!aText.empty() && (aText.front() == ' ' || aText.front() == '\t')) aText.remove_prefix(1);
  while (!aText.empty() && (aText.back() == ' ' || aText.back() == '\t')) aText.remove_suffix(1);
  return aText;
}

// The 4 bytes of an IPv4 address (also mapped into IPv6) or the 16 of an IPv6 one.
std::span<const unsigned char> BytesOf(const sockaddr_storage& aAddress, bool& aV6) {
  if (aAddress.ss_family == AF_INET) {
    aV6 = false;
    return {reinterpret_cast<const unsigned char*>(&reinterpret_cast<const sockaddr_in&>(aAddress).sin_addr), 4};
  }
  if (aAddress.ss_family == AF_INET6) {
    const auto* bytes = reinterpret_cast<const sockaddr_in6&>(aAddress).sin6_addr.s6_addr;
    const in6_addr& v6 = reinterpret_cast<const sockaddr_in6&>(aAddress).sin6_addr;
    aV6 = !IN6_IS_ADDR_V4MAPPED(&v6);
    return aV6 ? std::span<const unsigned char>(bytes, 16) : std::span<const unsigned char>(bytes + 12, 4);
  }
  return {};
}

bool InPrefix(std::span<const unsigned char> aLeft, const unsigned char* aRight, int aPrefix) {
  const int whole = aPrefix / 8;
  if (std::memcmp(aLeft.data(), aRight, static_cast<std::size_t>(whole)) != 0) return false;
  const int rest = aPrefix % 8;
  // A full-length prefix must end here: for /32, whole is 4, one past the last IPv4 byte.
  if (rest == 0) return true;
  const auto mask = static_cast<unsigned char>(0xFF << (8 - rest));
  return (aLeft[static_cast<std::size_t>(whole)] & mask) == (aRight[whole] & mask);
}

}  // namespace

std::optional<sockaddr_storage> VxRefParseAddress(std::string_view aText) {
  std::string text(Trimmed(aText));
  if (!text.empty() && text.front() == '[') {
    const std::size_t close = text.find(']');
    if (close == std::string::npos) return std::nullopt;
    const std::string_view after = std::string_view(text).substr(close + 1);
    if (!after.empty() && after.front() != ':') return std::nullopt;
    text = text.substr(1, close - 1);
  } else if (std::count(text.begin(), text.end(), ':') == 1) {
    // An IPv6 address has at least two colons, so a single one can only set off a port.
    text = text.substr(0, text.find(':'));  // IPv4 with a port
  }
  sockaddr_storage address{};
  auto& v4 = reinterpret_cast<sockaddr_in&>(address);
  if (::inet_pton(AF_INET, text.c_str(), &v4.sin_addr) == 1) {
    v4.sin_family = AF_INET;
    return address;
  }
  auto& v6 = reinterpret_cast<sockaddr_in6&>(address);
  if (::inet_pton(AF_INET6, text.c_str(), &v6.sin6_addr) == 1) {
    v6.sin6_family = AF_INET6;
    return address;
  }
  return std::nullopt;
}

bool VxRefNetworks::Add(std::string_view aText) {
  aText = Trimmed(aText);
  const std::size_t slash = aText.find('/');
  const std::optional<sockaddr_storage> address = VxRefParseAddress(aText.substr(0, slash));
  // The address parser accepts brackets, but a network may not have them.
  if (!address || aText.substr(0, slash).find_first_of("[]") != std::string_view::npos) return false;
  Network network;
  const std::span<const unsigned char> bytes = BytesOf(*address, network.mV6);
  std::copy(bytes.begin(), bytes.end(), network.mBytes);
  const int bits = static_cast<int>(bytes.size() * 8);
  // Without a slash the network is one single address: 32 bits, or 128 for IPv6. A mapped address
  // counts as 32 bits, so its prefix is limited to 32 too.
  network.mPrefix = bits;
  if (slash != std::string_view::npos) {
    const std::string_view length = aText.substr(slash + 1);
    const auto [end, error] = std::from_chars(length.data(), length.data() + length.size(), network.mPrefix);
    // The number must use up the whole text after the slash: "8x" is refused, as is an empty
    // length.
    if (length.empty() || error != std::errc() || end != length.data() + length.size() || network.mPrefix < 0 ||
        network.mPrefix > bits) {
      return false;
    }
  }
  mNetworks.push_back(network);
  return true;
}

bool VxRefNetworks::Contains(const sockaddr_storage& aAddress) const {
  bool v6 = false;
  const std::span<const unsigned char> bytes = BytesOf(aAddress, v6);
  if (bytes.empty()) return false;
  return std::any_of(mNetworks.begin(), mNetworks.end(), [&](const Network& aNetwork) {
    // The family is compared first, because an IPv6 prefix can reach beyond the 4 bytes of an IPv4
    // address.
    return aNetwork.mV6 == v6 && InPrefix(bytes, aNetwork.mBytes, aNetwork.mPrefix);
  });
}

std::optional<sockaddr_storage> VxRefForwardedClient(const std::vector<std::string>& aValues,
                                                     const VxRefNetworks& aTrusted) {
  std::vector<std::string_view> entries;
  for (const std::string& value : aValues) {
    std::string_view rest = value;
    for (;;) {
      const std::size_t comma = rest.find(',');
      // An empty item, as in "a,,b", is kept as an entry and ends the search without a client if
      // the walk reaches it.
      entries.push_back(Trimmed(rest.substr(0, comma)));
      if (comma == std::string_view::npos) break;
      rest.remove_prefix(comma + 1);
    }
  }
  std::optional<sockaddr_storage> client;
  for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
    client = VxRefParseAddress(*it);
    if (!client) return std::nullopt;
    if (!aTrusted.Contains(*client)) return client;
  }
  return client;
}

VxRefProxyHeaderRead VxRefReadProxyHeader(std::span<const unsigned char> aBytes) {
  VxRefProxyHeaderRead read;
  // Only the bytes at hand are compared, so a partial signature stays Incomplete while a first
  // differing byte already means Absent.
  const std::size_t compared = std::min(aBytes.size(), sizeof kProxySignature);
  if (std::memcmp(aBytes.data(), kProxySignature, compared) != 0) {
    read.mKind = VxRefProxyHeader::Absent;
    return read;
  }
  if (aBytes.size() < 16) return read;
  const unsigned char version = aBytes[12] >> 4;
  const unsigned char command = aBytes[12] & 0x0F;
  const unsigned char family = aBytes[13];
  // The length is big-endian and excludes the 16 fixed bytes: 0x00 0x0C is 12, so mLength becomes
  // 28.
  const std::size_t length = (static_cast<std::size_t>(aBytes[14]) << 8) | aBytes[15];
  read.mLength = 16 + length;
  // Checked before the rest has arrived, so an oversized header is refused without waiting for its
  // bytes.
  if (version != 2 || command > 1 || read.mLength > VX_REF_PROXY_HEADER_MAX) {
    read.mKind = VxRefProxyHeader::Malformed;
    return read;
  }
  if (aBytes.size() < read.mLength) return read;
  const unsigned char* block = aBytes.data() + 16;
  if (command == 0 || (family >> 4) == 0 || (family >> 4) == 3) {
    // LOCAL, or an address family without an IP address (unspecified, a local socket): the proxy's
    // own address counts.
    read.mKind = (family >> 4) > 3 || (family & 0x0F) > 2 ? VxRefProxyHeader::Malformed : VxRefProxyHeader::Local;
    return read;
  }
  // A stream (TCP) over IPv4 or IPv6: source address, destination address, source port, destination port.
  if (family == 0x11 && length >= 12) {
    auto& v4 = reinterpret_cast<sockaddr_in&>(read.mClient);
    v4.sin_family = AF_INET;
    std::memcpy(&v4.sin_addr, block, 4);
    // The port follows both 4-byte addresses. It is copied unconverted, as header and sockaddr_in
    // both hold it in network byte order.
    std::memcpy(&v4.sin_port, block + 8, 2);
    read.mKind = VxRefProxyHeader::Client;
    return read;
  }
  if (family == 0x21 && length >= 36) {
    auto& v6 = reinterpret_cast<sockaddr_in6&>(read.mClient);
    v6.sin6_family = AF_INET6;
    std::memcpy(&v6.sin6_addr, block, 16);
    std::memcpy(&v6.sin6_port, block + 32, 2);
    read.mKind = VxRefProxyHeader::Client;
    return read;
  }
  // Reached by other transports or families, and by a block too short for its addresses, such as
  // 0x11 with length 8.
  read.mKind = VxRefProxyHeader::Malformed;
  return read;
}
