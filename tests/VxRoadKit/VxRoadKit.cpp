/*
 * Starts a server with one account signed in on it, and moves catalogue seeds from server to
 * engine: list the albums, request over the engine's link, store the answer.
 */
#include "VxRoadKit.h"

#include <stdexcept>

#include "VxEngineTestKit.h"

std::unique_ptr<VxRefTestServer> VxStartServerWithAccount(const std::string& aUser, const std::string& aAddress,
                                                          const std::string& aPassword) {
  auto server = std::make_unique<VxRefTestServer>(VxEngineLibraryFolder(), 1000);
  VxServerLink link(server->ClientConfig());
  const std::int64_t status =
      VxRefRegisterAndSignIn(link, server->Server().MailDropFolder(), aUser, aAddress, aPassword);
  if (status != 0) throw std::runtime_error("the test account cannot be registered: " + std::to_string(status));
  return server;
}

std::int64_t VxFetchCatalogueSeeds(VxEngine& aEngine) {
  VxJson albums = VxJson::array();
  // Two entries per album in one flat array: the id as text, then the number of planned tracks, so
  // album 7 with 12 tracks adds "7", 12.
  for (const VxAlbumPlanPtr& plan : aEngine.GetCatalogueGenerator()->GetCatalogue()) {
    albums.push_back(std::to_string(plan->GetId()));
    albums.push_back(static_cast<std::int64_t>(plan->GetPlannedTracks().size()));
  }
  const VxJson answer = aEngine.GetServerLink()->RequestSeeds(albums);
  const std::int64_t code = VxServerLink::ResultCode(answer);
  if (code != 0) return code;
  return aEngine.GetCatalogueGenerator()->StoreCatalogueSeeds(answer["seeds"]);
}
