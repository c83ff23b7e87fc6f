// The community data hub as the engine makes and prepares it. The hub's header cannot stand in one
// translation unit with the song model's headers (both name a type VxRecordList), so the engine keeps
// the hub behind these two functions and a forward declaration.
#pragma once

#include <memory>

class VxCommunityHub;
class VxMediaShelf;

// A new, empty hub.
std::shared_ptr<VxCommunityHub> VxNewCommunityHub();
// The hub's start-up step with the media library (its result).
int VxPrepareCommunityHub(VxCommunityHub& aHub, std::shared_ptr<const VxMediaShelf> aMedia);
