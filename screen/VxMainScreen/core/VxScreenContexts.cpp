// The UI context stack: what special activity runs (track settings preview, recording count-in,
// recording). The bottom entry VX_UI_CONTEXT_NONE is never removed.
#include <string>

#include "VxLog.h"
#include "VxScreenCore.h"

namespace {

constexpr std::string_view kChannel = "CONTEXT";

std::string ContextLogName(int aContext) { return UnknownConstantText("TU_CTX", aContext); }

}  // namespace

void VxScreenCore::PushContext(int aContext) {
  mContexts.push_back(aContext);
  mContextTop.store(aContext);
  print_("Pushing Context: " + ContextLogName(aContext), kChannel);
}

void VxScreenCore::PopContext() {
  ReportIfFalse(VX_SITE_CONTEXT_POP_BOTTOM, mContexts.size() >= 2);
  print_("Popping Context: " + ContextLogName(mContexts.back()), kChannel);
  if (mContexts.size() > 1) mContexts.pop_back();
  mContextTop.store(mContexts.back());
  print_("Current Context: " + ContextLogName(mContexts.back()), kChannel);
}

int VxScreenCore::CurrentContext() const { return mContexts.back(); }
