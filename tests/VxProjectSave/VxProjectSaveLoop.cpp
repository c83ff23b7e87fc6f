// A helper of the save test: opens two project files in turn and saves each over a third file through
// the engine port the project page uses, for ever. It prints "saving" once the first save is
// done, so that the test kills it only after the target was written by this program at least once.
//   VxProjectSaveLoop <target> <first album> <second album>
#include <cstdio>
#include <memory>
#include <string>

#include "VxComposerTestKit.h"
#include "VxEngine.h"
#include "VxEngineTestKit.h"

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: %s <target> <first album> <second album>\n", argv[0]);
    return 2;
  }
  VxQuietLog();
  auto engine = std::make_shared<VxEngine>(VxQuietEngineSettings(VxDeadServerConfig()));
  VxProjectPort& project = *engine;
  const std::string target = argv[1];
  bool told = false;
  for (;;) {
    for (const char* source : {argv[2], argv[3]}) {
      if (project.LoadProject(source) != 0) return 3;
      if (project.SaveProject(target) != 0) return 4;
      if (!told) {
        std::puts("saving");
        std::fflush(stdout);
        told = true;
      }
    }
  }
}
