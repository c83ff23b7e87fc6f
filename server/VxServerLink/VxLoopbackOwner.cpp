#include "VxLoopbackOwner.h"

#include <arpa/inet.h>

#include <array>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

namespace {

// The state of a listening socket in the tables.
constexpr std::string_view kListening = "0A";

// An address as the tables hold it: the words of the address as the kernel stores them, each written
// as a hexadecimal number (one word for IPv4, four for IPv6).
using Address = std::array<std::uint32_t, 4>;

struct Entry {
  bool mIpv6 = false;
  Address mAddress{};
  int mPort = 0;
  bool mListening = false;
  uid_t mUser = 0;
};

std::optional<std::uint32_t> HexWord(std::string_view aText) {
  std::uint32_t value = 0;
  const auto [end, error] = std::from_chars(aText.data(), aText.data() + aText.size(), value, 16);
  if (error != std::errc() || end != aText.data() + aText.size()) return std::nullopt;
  return value;
}

// The next field of a line (separated by blanks), or an empty view at its end.
std::string_view NextField(std::string_view& aLine) {
  const std::size_t start = aLine.find_first_not_of(' ');
  if (start == std::string_view::npos) {
    aLine = {};
    return {};
  }
  aLine.remove_prefix(start);
  const std::size_t end = std::min(aLine.find(' '), aLine.size());
  const std::string_view field = aLine.substr(0, end);
  aLine.remove_prefix(end);
  return field;
}

// One line of a table: "sl local_address rem_address st tx_queue:rx_queue tr:tm->when retrnsmt uid ...".
std::optional<Entry> ReadEntry(std::string_view aLine, bool aIpv6) {
  std::string_view fields[8];
  for (std::string_view& field : fields) {
    field = NextField(aLine);
    if (field.empty()) return std::nullopt;
  }
  const std::string_view local = fields[1];
  const std::size_t colon = local.find(':');
  const std::size_t words = aIpv6 ? 4 : 1;
  if (colon != 8 * words) return std::nullopt;
  Entry entry;
  entry.mIpv6 = aIpv6;
  for (std::size_t i = 0; i < words; ++i) {
    const auto word = HexWord(local.substr(8 * i, 8));
    if (!word) return std::nullopt;
    entry.mAddress[i] = *word;
  }
  const auto port = HexWord(local.substr(colon + 1));
  std::uint32_t user = 0;
  const std::string_view uid = fields[7];
  if (!port || std::from_chars(uid.data(), uid.data() + uid.size(), user).ec != std::errc()) return std::nullopt;
  entry.mPort = static_cast<int>(*port);
  entry.mListening = fields[3] == kListening;
  entry.mUser = static_cast<uid_t>(user);
  return entry;
}

// The words of a numeric address as the tables write them (IPv4 in the first word).
std::optional<std::pair<bool, Address>> ParseAddress(std::string_view aIp) {
  const std::string ip(aIp);
  Address words{};
  in_addr v4{};
  if (::inet_pton(AF_INET, ip.c_str(), &v4) == 1) {
    std::memcpy(words.data(), &v4, sizeof v4);
    return std::pair{false, words};
  }
  in6_addr v6{};
  if (::inet_pton(AF_INET6, ip.c_str(), &v6) == 1) {
    std::memcpy(words.data(), &v6, sizeof v6);
    return std::pair{true, words};
  }
  return std::nullopt;
}

// The IPv6 form of an IPv4 address, ::ffff:a.b.c.d.
Address MappedIpv6(std::uint32_t aIpv4) {
  Address mapped{};
  const std::uint8_t prefix[12] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF};
  std::memcpy(mapped.data(), prefix, sizeof prefix);
  mapped[3] = aIpv4;
  return mapped;
}

// True when a connection to the target can arrive at the listening socket of the entry.
bool Reaches(const Entry& aEntry, bool aTargetIpv6, const Address& aTarget) {
  static const Address kAny{};
  const bool targetIsMapped = aTargetIpv6 && MappedIpv6(aTarget[3]) == aTarget;
  const bool viaIpv4 = !aTargetIpv6 || targetIsMapped;
  const std::uint32_t ipv4 = aTargetIpv6 ? aTarget[3] : aTarget[0];
  if (!aEntry.mIpv6) return viaIpv4 && (aEntry.mAddress[0] == ipv4 || aEntry.mAddress[0] == 0);
  if (aEntry.mAddress == kAny) return true;
  return viaIpv4 ? aEntry.mAddress == MappedIpv6(ipv4) : aEntry.mAddress == aTarget;
}

std::string ReadTable(const char* aPath) {
  std::ifstream in(aPath, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

bool ListenersInTablesBelongTo(std::string_view aTcpTable, std::string_view aTcp6Table, std::string_view aIp, int aPort,
                               uid_t aUser) {
  const auto target = ParseAddress(aIp);
  if (!target) return false;
  bool found = false;
  for (const bool ipv6 : {false, true}) {
    std::string_view table = ipv6 ? aTcp6Table : aTcpTable;
    while (!table.empty()) {
      const std::size_t end = std::min(table.find('\n'), table.size());
      const auto entry = ReadEntry(table.substr(0, end), ipv6);
      table.remove_prefix(std::min(end + 1, table.size()));
      if (!entry || !entry->mListening || entry->mPort != aPort || !Reaches(*entry, target->first, target->second)) {
        continue;
      }
      if (entry->mUser != aUser) return false;
      found = true;
    }
  }
  return found;
}

bool LoopbackListenerBelongsTo(std::string_view aIp, int aPort, uid_t aUser) {
  return ListenersInTablesBelongTo(ReadTable("/proc/net/tcp"), ReadTable("/proc/net/tcp6"), aIp, aPort, aUser);
}
