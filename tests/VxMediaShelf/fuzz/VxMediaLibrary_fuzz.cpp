// libFuzzer target: any bytes as a media library file of each kind, read through the shelf's readers,
// and as a cover text. Nothing may read outside the file or the directory, and nothing may crash.
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "VxLog.h"
#include "VxMediaLibraryFile.h"
#include "VxMediaShelf.h"

namespace {

// Writes each input as three library files of different layouts, opens them through a fresh shelf
// with and without the layout check, and reads resources from whatever opens; the same bytes then
// serve as a bare directory and as cover text. No result is compared, so only a crash or a
// sanitizer report counts as a finding. The files lie in one folder per process, named by process
// id, so parallel fuzzing processes do not overwrite each other's input.
const std::filesystem::path& Folder() {
  static const std::filesystem::path folder = [] {
    std::filesystem::path path =
        std::filesystem::exists("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path();
    path /= "vxmedia-fuzz-" + std::to_string(::getpid());
    std::filesystem::create_directories(path);
    return path;
  }();
  return folder;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  SetLogConsoleWriter([](std::string_view) {});
  SetMessageCallback([](const std::string&, const std::string&, std::int64_t, const std::string&, const std::string&,
                        std::int64_t) {});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* aData, std::size_t aSize) {
  VxMediaShelf shelf;
  shelf.SetFolder(Folder().string());
  const char* names[] = {"image01_1.lib", "font01_1.lib", "help_1.lib"};
  const VxMediaLayout layouts[] = {VxMediaLayout::Indexed, VxMediaLayout::IndexedWithId, VxMediaLayout::Named};
  for (int kind = 0; kind < 3; ++kind) {
    {
      // The inner block closes the stream, so the bytes are flushed before the shelf opens the
      // file. Truncating drops the tail of a longer earlier input.
      std::ofstream out(Folder() / names[kind], std::ios::binary | std::ios::trunc);
      out.write(reinterpret_cast<const char*>(aData), static_cast<std::streamsize>(aSize));
    }
    // Unchecked open: the readers must stay inside whatever block comes back.
    const VxMediaOpenResult raw = shelf.ReadDirectoryBlock(names[kind]);
    const VxMediaOpenResult checked = shelf.ReadDirectoryBlock(names[kind], layouts[kind]);
    for (const VxMediaOpenResult* opened : {&raw, &checked}) {
      if (opened->mStatus != 0) continue;
      const VxMediaLibraryRecord record{1, opened->mDirectory};
      if (kind == 0) {
        const VxMediaCategory category = {{1, record}};
        // Starts at -1 to cover a negative index; the upper places lie past the end of a short
        // directory.
        for (std::int64_t index = -1; index < 6; ++index) (void)shelf.ReadResourceAt(category, "image", index);
      } else if (kind == 1) {
        const VxMediaCategory category = {{1, record}};
        for (std::int64_t index = 0; index < 6; ++index) (void)shelf.ReadFontAt(category, "font", index);
      } else {
        // The names come from the input's own directory, so its listed entries get read.
        for (const std::string& name : shelf.ListResourceNames(record)) {
          (void)shelf.ReadNamedResource(record, "help", name);
        }
        (void)shelf.ReadNamedResource(record, "help", "help.txt");
        (void)shelf.ListResourceNames(record, "po");
      }
    }
    std::vector<VxMediaEntry> entries;
    std::string why;
    (void)ParseMediaDirectory({aData, aSize}, layouts[kind], aSize, entries, why);
  }
  const std::string text(reinterpret_cast<const char*>(aData), aSize);
  // The font size below is the first byte times 8, so 0 to 2040; an empty input has no first byte
  // and takes 666.
  const VxJson description = shelf.CoverFromText(text, "artist", "title");
  (void)shelf.CoverText(description);
  (void)VxMediaShelf::FitFontSize(text, aSize > 0 ? aData[0] * 8 : 666, 40, 460);
  return 0;
}
