/*
 * Creates the shared community hub and runs its start-up step, handing back that step's code
 * unchanged.
 */
#include "VxEngineHub.h"

#include "VxCommunityHub.h"
#include "VxMediaShelf.h"

std::shared_ptr<VxCommunityHub> VxNewCommunityHub() { return std::make_shared<VxCommunityHub>(); }

int VxPrepareCommunityHub(VxCommunityHub& aHub, std::shared_ptr<const VxMediaShelf> aMedia) {
  return aHub.TransferData(std::move(aMedia));
}
