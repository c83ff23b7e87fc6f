// The ports of the program's engine facade.
#include "VxScreenPorts.h"

#include "VxAccountForms.h"
#include "VxEngine.h"
#include "VxSelfUpdate.h"

VxScreenPorts VxScreenPortsOf(const std::shared_ptr<VxEngine>& aEngine) {
  VxEngine& engine = *aEngine;
  // The wizards' requests hold the server client through the engine, which the ports keep alive.
  return VxScreenPorts{engine,
                       engine,
                       engine,
                       engine,
                       engine,
                       engine,
                       engine,
                       engine,
                       engine,
                       engine,
                       engine,
                       engine,
                       engine,
                       engine,
                       *engine.GetCommunityHub(),
                       *engine.GetUserStore(),
                       *engine.GetUserStore(),
                       *engine.GetUserStore(),
                       *engine.GetUserStore(),
                       *engine.GetUserStore(),
                       *engine.GetUserStore(),
                       *engine.GetUserStore(),
                       *engine.GetUserStore(),
                       *engine.GetUserStore(),
                       VxAccountServerOf(*engine.GetServerLink()),
                       std::make_shared<VxSelfUpdate>(),
                       aEngine};
}
