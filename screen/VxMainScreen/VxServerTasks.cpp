// VxServerTasks: its construction; the page's issue adds the definitions of its handlers here.
#include "VxServerTasks.h"

#include <string>

#include "VxJsonText.h"
#include "VxScreenCore.h"

VxServerTasks::VxServerTasks(VxScreenCore& aCore) : mCore(aCore) {}

// ---------------------------------------------------------------------------------------------------
// Audio export (task VX_TASK_RENDER_AUDIO): data {"filename", "options"}, result the export's code.

VxTaskValue VxServerTasks::ExportAudioWorker(const VxTaskValue& aData, std::stop_token) {
  const auto& data = std::any_cast<const VxJson&>(aData);
  return static_cast<std::int64_t>(
      mCore.Engine().ExportAudio(data.at("filename").get<std::string>(), data.at("options")));
}
