// Helpers of the road tests that run the engine against the reference server: the server with an
// account to log in with, and the catalogue's seeds fetched from it as the catalogue page fetches them.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "VxEngine.h"
#include "VxRefServerKit.h"

// A reference server in this process, on the default content library of the engine tests, with one
// registered account. Throws when the account cannot be registered.
std::unique_ptr<VxRefTestServer> VxStartServerWithAccount(const std::string& aUser, const std::string& aAddress,
                                                          const std::string& aPassword);

// What the catalogue page's seeds task does: the server's seeds and keys for every album of the
// engine's catalogue, written into it. 0, or the code of the request or of the store that failed.
std::int64_t VxFetchCatalogueSeeds(VxEngine& aEngine);
