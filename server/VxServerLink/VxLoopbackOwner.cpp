#include "VxLoopbackOwner.h"

#include <arpa/inet.h>
#include <linux/inet_diag.h>
#include <linux/netlink.h>
#include <linux/sock_diag.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace {

// What the kernel's NLMSG_OK says: aLeft bytes hold the whole message at aHeader. The macro compares
// the int length with the header's unsigned one; here each comparison keeps one type.
bool HoldsWholeMessage(const nlmsghdr* aHeader, int aLeft) {
  return aLeft >= static_cast<int>(sizeof(nlmsghdr)) && aHeader->nlmsg_len >= sizeof(nlmsghdr) &&
         aHeader->nlmsg_len <= static_cast<unsigned>(aLeft);
}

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

// The sockets of the two tables as the kernel writes them.
std::vector<Entry> EntriesOfTables(std::string_view aTcpTable, std::string_view aTcp6Table) {
  std::vector<Entry> entries;
  for (const bool ipv6 : {false, true}) {
    std::string_view table = ipv6 ? aTcp6Table : aTcpTable;
    while (!table.empty()) {
      const std::size_t end = std::min(table.find('\n'), table.size());
      if (const auto entry = ReadEntry(table.substr(0, end), ipv6)) entries.push_back(*entry);
      table.remove_prefix(std::min(end + 1, table.size()));
    }
  }
  return entries;
}

std::string ReadTable(const char* aPath) {
  std::ifstream in(aPath, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The listening TCP sockets of both families, asked of the kernel's socket diagnostics: only the
// listening ones come back, however many connections the machine holds (its tables list every one).
// Nothing when the kernel cannot be asked.
std::optional<std::vector<Entry>> ListeningEntries() {
  const int fd = ::socket(AF_NETLINK, SOCK_DGRAM | SOCK_CLOEXEC, NETLINK_SOCK_DIAG);
  if (fd < 0) return std::nullopt;
  struct Closer {
    int mFd;
    ~Closer() { ::close(mFd); }
  } closer{fd};
  std::vector<Entry> entries;
  for (const int family : {AF_INET, AF_INET6}) {
    struct {
      nlmsghdr mHeader;
      inet_diag_req_v2 mRequest;
    } request{};
    request.mHeader.nlmsg_len = sizeof request;
    request.mHeader.nlmsg_type = SOCK_DIAG_BY_FAMILY;
    request.mHeader.nlmsg_flags = NLM_F_REQUEST | NLM_F_DUMP;
    request.mRequest.sdiag_family = static_cast<std::uint8_t>(family);
    request.mRequest.sdiag_protocol = IPPROTO_TCP;
    request.mRequest.idiag_states = 1u << TCP_LISTEN;
    sockaddr_nl kernel{};
    kernel.nl_family = AF_NETLINK;
    if (::sendto(fd, &request, sizeof request, 0, reinterpret_cast<sockaddr*>(&kernel), sizeof kernel) !=
        static_cast<ssize_t>(sizeof request)) {
      return std::nullopt;
    }
    alignas(nlmsghdr) char buffer[32768];
    for (bool done = false; !done;) {
      const ssize_t got = ::recv(fd, buffer, sizeof buffer, 0);
      if (got <= 0) return std::nullopt;
      int left = static_cast<int>(got);
      for (auto* header = reinterpret_cast<nlmsghdr*>(buffer); HoldsWholeMessage(header, left);
           header = NLMSG_NEXT(header, left)) {
        if (header->nlmsg_type == NLMSG_DONE) {
          done = true;
          break;
        }
        if (header->nlmsg_type == NLMSG_ERROR || header->nlmsg_len < NLMSG_LENGTH(sizeof(inet_diag_msg))) {
          return std::nullopt;
        }
        const auto* socket = static_cast<const inet_diag_msg*>(NLMSG_DATA(header));
        Entry entry;
        entry.mIpv6 = socket->idiag_family == AF_INET6;
        std::memcpy(entry.mAddress.data(), socket->id.idiag_src, sizeof socket->id.idiag_src);
        if (!entry.mIpv6) std::fill(entry.mAddress.begin() + 1, entry.mAddress.end(), 0u);
        entry.mPort = ntohs(socket->id.idiag_sport);
        entry.mListening = socket->idiag_state == TCP_LISTEN;
        entry.mUser = static_cast<uid_t>(socket->idiag_uid);
        entries.push_back(entry);
      }
    }
  }
  return entries;
}

bool EntriesBelongTo(const std::vector<Entry>& aEntries, std::string_view aIp, int aPort, uid_t aUser) {
  const auto target = ParseAddress(aIp);
  if (!target) return false;
  bool found = false;
  for (const Entry& entry : aEntries) {
    if (!entry.mListening || entry.mPort != aPort || !Reaches(entry, target->first, target->second)) continue;
    if (entry.mUser != aUser) return false;
    found = true;
  }
  return found;
}

}  // namespace

bool ListenersInTablesBelongTo(std::string_view aTcpTable, std::string_view aTcp6Table, std::string_view aIp, int aPort,
                               uid_t aUser) {
  return EntriesBelongTo(EntriesOfTables(aTcpTable, aTcp6Table), aIp, aPort, aUser);
}

bool LoopbackListenerBelongsTo(std::string_view aIp, int aPort, uid_t aUser) {
  if (const auto listening = ListeningEntries()) return EntriesBelongTo(*listening, aIp, aPort, aUser);
  return ListenersInTablesBelongTo(ReadTable("/proc/net/tcp"), ReadTable("/proc/net/tcp6"), aIp, aPort, aUser);
}
