// VxRefClientAddress: the client address of a connection that comes through a trusted proxy.
//
// Only from the peers in the trusted networks (VxRefServerConfig::mTrustedProxies, none unless
// configured) is the client's address taken from what they send: a PROXY protocol header (version 2,
// binary) before the connection's first byte, or the "X-Forwarded-For" headers of each request, whose
// right-most entry that is not itself a trusted proxy is the client (the entries left of it are what
// the client or proxies beyond claimed, which nobody checked). From any other peer both are ignored:
// its own address counts.
#pragma once

#include <netinet/in.h>
#include <sys/socket.h>

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Networks of addresses: "192.0.2.7", "10.0.0.0/8", "2001:db8::/32", "::1". IPv4 addresses mapped into
// IPv6 (::ffff:a.b.c.d) are the IPv4 ones.
class VxRefNetworks {
 public:
  // Adds one network; false when the text is no address, or its prefix no length for it.
  bool Add(std::string_view aText);
  bool Empty() const { return mNetworks.empty(); }
  bool Contains(const sockaddr_storage& aAddress) const;

 private:
  struct Network {
    bool mV6 = false;
    unsigned char mBytes[16] = {};
    int mPrefix = 0;
  };
  std::vector<Network> mNetworks;
};

// The address of a text ("192.0.2.7", "2001:db8::1", also "[2001:db8::1]", "[2001:db8::1]:443" and
// "192.0.2.7:443" as some proxies write them); nothing for another text.
std::optional<sockaddr_storage> VxRefParseAddress(std::string_view aText);

// The client of a request from a trusted proxy by its "X-Forwarded-For" values (every header of that
// name, in order; each a list separated by commas): the right-most entry that is not in aTrusted, or
// the left-most when all are. Nothing when there is no entry, or when the one it would be is no
// address (then the proxy's own address counts).
std::optional<sockaddr_storage> VxRefForwardedClient(const std::vector<std::string>& aValues,
                                                     const VxRefNetworks& aTrusted);

// A PROXY protocol version 2 header at the start of a connection's bytes.
enum class VxRefProxyHeader {
  Incomplete,  // the bytes so far are the start of one: more must come
  Absent,      // the bytes are no such header (the connection starts with its request)
  Malformed,   // the signature of one, and then what no such header holds: the connection is closed
  Local,       // a header of the proxy's own (a health check): the proxy's address counts
  Client,      // a header with the client's address
};
struct VxRefProxyHeaderRead {
  VxRefProxyHeader mKind = VxRefProxyHeader::Incomplete;
  std::size_t mLength = 0;     // bytes of the header (Local, Client)
  sockaddr_storage mClient{};  // Client
};
// Headers longer than this (their extensions) are refused as malformed.
inline constexpr std::size_t VX_REF_PROXY_HEADER_MAX = 16 + 512;
VxRefProxyHeaderRead VxRefReadProxyHeader(std::span<const unsigned char> aBytes);
