/*
 * Checks how the server works out who is really calling when proxies stand in front of it. Three
 * pure functions are tested from tables, without a socket or a running server: matching an address
 * against trusted networks, picking the client from forwarded header values, and reading the
 * binary proxy header at the start of a connection. The first feeds the second, since the choice
 * of client depends on which entries are trusted. Addresses are compared as text through one
 * helper, so expectations can be written the usual way.
 */
#include <gtest/gtest.h>

#include <arpa/inet.h>

#include <optional>
#include <string>
#include <vector>

#include "VxRefClientAddress.h"
#include "VxRefServerKit.h"

namespace {

// Any other address family leaves the buffer zeroed and gives an empty text. The buffer has the
// IPv6 size, which also holds any IPv4 address.
std::string TextOf(const sockaddr_storage& aAddress) {
  char text[INET6_ADDRSTRLEN] = {};
  if (aAddress.ss_family == AF_INET) {
    ::inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in&>(aAddress).sin_addr, text, sizeof text);
  } else if (aAddress.ss_family == AF_INET6) {
    ::inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6&>(aAddress).sin6_addr, text, sizeof text);
  }
  return text;
}

// A text that is refused fails the test but does not stop it, so later mismatches may only follow
// from that first failure.
VxRefNetworks Networks(const std::vector<std::string>& aTexts) {
  VxRefNetworks networks;
  for (const std::string& text : aTexts) EXPECT_TRUE(networks.Add(text)) << text;
  return networks;
}

// The first byte carries the version in its high half and the command in its low half; the second
// carries address family and transport in the same way. So 0x21 with 0x11 means version 2, a
// proxied connection, TCP over IPv4.
std::vector<unsigned char> ProxyHeader(unsigned char aVersionCommand, unsigned char aFamily,
                                       const std::vector<unsigned char>& aBlock) {
  const std::string bytes = VxRefProxyHeaderBytes(aVersionCommand, aFamily, std::string(aBlock.begin(), aBlock.end()));
  return {bytes.begin(), bytes.end()};
}

std::vector<unsigned char> V4Block() {
  const std::string block = VxRefProxyClientBlock("198.51.100.7");
  return {block.begin(), block.end()};
}

}  // namespace

TEST(RefClientAddressTest, TrustedNetworksMatchTheirPrefixOnly) {
  const VxRefNetworks trusted = Networks({"10.1.0.0/16", "192.0.2.7", "2001:db8::/32", "::1"});
  const struct {
    const char* mAddress;
    bool mTrusted;
  } cases[] = {
      {"10.1.200.3", true}, {"10.2.0.1", false},     {"192.0.2.7", true},
      {"192.0.2.8", false}, {"2001:db8:5::1", true}, {"2001:db9::1", false},
      {"::1", true},        {"::2", false},          {"::ffff:192.0.2.7", true},  // mapped IPv4
  };
  for (const auto& c : cases) {
    const std::optional<sockaddr_storage> address = VxRefParseAddress(c.mAddress);
    ASSERT_TRUE(address) << c.mAddress;
    EXPECT_EQ(trusted.Contains(*address), c.mTrusted) << c.mAddress;
  }
  VxRefNetworks none;
  // The prefix may not exceed 32 or 128 bits, be empty or carry trailing characters. Host names,
  // brackets and shortened addresses are refused too.
  for (const char* wrong : {"", "10.0.0.0/33", "::/129", "10.0.0.0/", "10.0.0.0/8x", "example.org", "[::1]", "1.2.3"}) {
    EXPECT_FALSE(none.Add(wrong)) << wrong;
  }
  // A refused text must leave nothing behind in the set.
  EXPECT_TRUE(none.Empty());
}

TEST(RefClientAddressTest, TheClientIsTheRightMostEntryThatIsNoTrustedProxy) {
  const VxRefNetworks trusted = Networks({"10.0.0.0/8"});
  const struct {
    std::vector<std::string> mValues;
    std::optional<std::string> mClient;
  } cases[] = {
      {{"203.0.113.5"}, "203.0.113.5"},
      // What the client claimed left of what the proxy saw counts for nothing.
      {{"1.1.1.1, 203.0.113.5"}, "203.0.113.5"},
      {{"1.1.1.1, 203.0.113.5, 10.0.0.9"}, "203.0.113.5"},
      {{"1.1.1.1", "203.0.113.5, 10.0.0.9"}, "203.0.113.5"},  // several headers in order
      {{"10.0.0.8, 10.0.0.9"}, "10.0.0.8"},                   // only proxies: the first of them
      {{"[2001:db8::1]:443"}, "2001:db8::1"},
      {{"203.0.113.5:8080"}, "203.0.113.5"},
      {{"garbage, 10.0.0.9"}, std::nullopt},  // the one it would be is no address: the proxy counts
      {{""}, std::nullopt},
      {{}, std::nullopt},
  };
  for (const auto& c : cases) {
    const std::optional<sockaddr_storage> client = VxRefForwardedClient(c.mValues, trusted);
    // Presence is compared first, so that the expected text is read only when there is one.
    ASSERT_EQ(client.has_value(), c.mClient.has_value()) << ::testing::PrintToString(c.mValues);
    if (client) {
      EXPECT_EQ(TextOf(*client), *c.mClient);
    }
  }
}

TEST(RefClientAddressTest, ProxyHeadersAreReadOrRefused) {
  // Two IPv6 addresses of 16 bytes and two ports of 2 bytes make 36. The bytes set below spell
  // 2001:db8::5 as the source; the rest stays zero.
  std::vector<unsigned char> v6Block(36, 0);
  v6Block[0] = 0x20;
  v6Block[1] = 0x01;
  v6Block[2] = 0x0d;
  v6Block[3] = 0xb8;
  v6Block[15] = 0x05;
  std::vector<unsigned char> withExtensions = V4Block();
  // One byte of type, two of length (here 1) and one of value.
  withExtensions.insert(withExtensions.end(), {0x04, 0x00, 0x01, 0x00});  // a TLV the reader skips
  const std::vector<unsigned char> request = {'G', 'E', 'T', ' ', '/'};
  // The table also cuts this header short: at 9 bytes, inside its fixed signature, and one byte
  // before its end. Both mean more bytes are awaited, unlike a block whose stated length is too
  // small for its family.
  const std::vector<unsigned char> whole = ProxyHeader(0x21, 0x11, V4Block());
  const struct {
    const char* mWhat;
    std::vector<unsigned char> mBytes;
    VxRefProxyHeader mKind;
    std::string mClient;
  } cases[] = {
      {"a request", request, VxRefProxyHeader::Absent, ""},
      {"the start of a header", {whole.begin(), whole.begin() + 9}, VxRefProxyHeader::Incomplete, ""},
      {"a header without its addresses", {whole.begin(), whole.end() - 1}, VxRefProxyHeader::Incomplete, ""},
      {"IPv4", whole, VxRefProxyHeader::Client, "198.51.100.7"},
      {"IPv6", ProxyHeader(0x21, 0x21, v6Block), VxRefProxyHeader::Client, "2001:db8::5"},
      {"extensions", ProxyHeader(0x21, 0x11, withExtensions), VxRefProxyHeader::Client, "198.51.100.7"},
      {"the proxy's own", ProxyHeader(0x20, 0x00, {}), VxRefProxyHeader::Local, ""},
      {"no IP family", ProxyHeader(0x21, 0x00, {}), VxRefProxyHeader::Local, ""},
      {"version 1 bytes", ProxyHeader(0x11, 0x11, V4Block()), VxRefProxyHeader::Malformed, ""},
      {"an unknown command", ProxyHeader(0x22, 0x11, V4Block()), VxRefProxyHeader::Malformed, ""},
      {"datagrams", ProxyHeader(0x21, 0x12, V4Block()), VxRefProxyHeader::Malformed, ""},
      {"an unknown family", ProxyHeader(0x21, 0x41, V4Block()), VxRefProxyHeader::Malformed, ""},
      {"addresses cut short", ProxyHeader(0x21, 0x11, {198, 51, 100}), VxRefProxyHeader::Malformed, ""},
      {"too long", ProxyHeader(0x21, 0x11, std::vector<unsigned char>(VX_REF_PROXY_HEADER_MAX, 0)),
       VxRefProxyHeader::Malformed, ""},
  };
  for (const auto& c : cases) {
    const VxRefProxyHeaderRead read = VxRefReadProxyHeader(c.mBytes);
    EXPECT_EQ(read.mKind, c.mKind) << c.mWhat;
    if (c.mKind == VxRefProxyHeader::Client) {
      EXPECT_EQ(TextOf(read.mClient), c.mClient) << c.mWhat;
      // The length must take in the extensions as well, since the request begins right after it.
      EXPECT_EQ(read.mLength, c.mBytes.size()) << c.mWhat;
    }
  }
}
