// HTTPS with a certificate authority made at test time: the certificate is verified, and a host
// name that the certificate does not carry, an authority the client does not trust, or a certificate
// that signs itself, is refused.
#include <gtest/gtest.h>

#include "VxServerLink.h"
#include "VxServerTestKit.h"

using namespace std::chrono_literals;

namespace {

// An empty aCaFile stands for the system's own authorities, as the cases below use it.
VxServerLinkConfig TlsConfig(const std::string& aBase, const std::string& aCaFile) {
  VxServerLinkConfig config = ConfigFor(aBase);
  config.mCaFile = aCaFile;
  return config;
}

// Members are built top down and destroyed bottom up: the authority's file needs the folder, and
// the server needs the certificate and key that pki owns. Reordering them would break both.
class ServerLinkTls : public ::testing::Test {
 protected:
  TempFolder folder;
  TestPki pki{folder.mPath, "localhost"};
  TestServer server{pki.mServerCert, pki.mServerKey};
};

}  // namespace

TEST_F(ServerLinkTls, VerifiedServerAnswers) {
  server.ServeFile("/community/discoveries/9/s9", {200, "song"});
  VxServerLink link(TlsConfig(server.Base("https", "localhost"), pki.mCaFile.string()));
  EXPECT_EQ(VxServerLink::ResultCode(link.ClearNotifications()), 0);
  EXPECT_EQ(VxServerLink::ResultCode(link.FetchNotifications(0)), 0);
  EXPECT_EQ(link.DownloadCommunitySong(VX_SONG_KIND_DISCOVERY, "s9").mCode, 0);
  const auto requests = server.Requests();
  // An assertion that ends the test, because the lines after it index into the list. The third
  // request is a plain download, which carries no signature to check.
  ASSERT_EQ(requests.size(), 3u);
  EXPECT_TRUE(requests[0].mSignatureOk);
  EXPECT_TRUE(requests[1].mSignatureOk);
}

// Each case spoils one thing and leaves the rest right, so a refusal can be put down to that
// thing.
TEST_F(ServerLinkTls, WrongHostOrUntrustedAuthorityIsRefused) {
  // The second authority uses the same names as the first but has its own key, so trust has to
  // hang on the key and not on the name.
  TempFolder other;
  TestPki stranger(other.mPath, "localhost");
  struct Case {
    const char* name;
    std::string base;
    std::string caFile;
  };
  const Case cases[] = {
      {"address not in the certificate", server.Base("https", "127.0.0.1"), pki.mCaFile.string()},
      {"another authority", server.Base("https", "localhost"), stranger.mCaFile.string()},
      {"the system's authorities", server.Base("https", "localhost"), ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    VxServerLink link(TlsConfig(c.base, c.caFile));
    EXPECT_EQ(VxServerLink::ResultCode(link.ClearNotifications()), VX_SERVER_NO_CONNECTION);
    EXPECT_EQ(link.DownloadUpdateManifest(2).first, VX_SERVER_NO_CONNECTION);
  }
  // The handshake has to fail before any HTTP is sent, so the server must have recorded nothing,
  // neither signed calls nor plain downloads.
  EXPECT_TRUE(server.Requests().empty());

  // A certificate of the right name that signs itself.
  TestServer selfSigned{pki.mSelfSignedCert, pki.mServerKey};
  // The self-signed certificate shares the server's key pair and name, and neither list of
  // authorities vouches for it.
  for (const std::string& caFile : {pki.mCaFile.string(), std::string()}) {
    SCOPED_TRACE("self-signed, authorities " + (caFile.empty() ? std::string("of the system") : caFile));
    VxServerLink link(TlsConfig(selfSigned.Base("https", "localhost"), caFile));
    EXPECT_EQ(VxServerLink::ResultCode(link.LogIn(88385, "a password")), VX_SERVER_NO_CONNECTION);
    EXPECT_EQ(link.DownloadUpdateManifest(2).first, VX_SERVER_NO_CONNECTION);
  }
  EXPECT_TRUE(selfSigned.Requests().empty());
}
