// tvinstr: builds the 43 instrument packs of the library from a General MIDI SoundFont.
//
//   tvinstr --sf2 FILE --out FOLDER [--if-changed]   build inst001_1.tid/.til .. inst043_1.tid/.til
//   tvinstr --list                                   print the instruments: pack, kind, path
//
// The output depends only on the SoundFont. With --if-changed nothing is built when the folder already
// holds all packs, made by this version of the tool from a SoundFont of the same size and path.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "VxInstrumentTable.h"

namespace {

constexpr const char* kToolVersion = "tvinstr 1";

int Usage() {
  std::fprintf(stderr, "usage: tvinstr --sf2 FILE --out FOLDER [--if-changed] | --list\n");
  return 2;
}

std::string StampText(const std::string& aSf2) {
  std::error_code ec;
  const auto size = std::filesystem::file_size(aSf2, ec);
  return std::string(kToolVersion) + "\n" + aSf2 + "\n" + std::to_string(ec ? 0 : size) + "\n";
}

}  // namespace

int main(int argc, char** argv) {
  std::string sf2, out;
  bool list = false, ifChanged = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--sf2" && i + 1 < argc) {
      sf2 = argv[++i];
    } else if (arg == "--out" && i + 1 < argc) {
      out = argv[++i];
    } else if (arg == "--list") {
      list = true;
    } else if (arg == "--if-changed") {
      ifChanged = true;
    } else {
      return Usage();
    }
  }
  if (list) {
    const auto table = InstrumentTable();
    const auto packs = InstrumentPackNumbers(table.size());
    for (std::size_t i = 0; i < table.size(); ++i) {
      std::printf("%2d %d %s\n", packs[i], table[i].mKind, table[i].mPath.c_str());
    }
    return 0;
  }
  if (sf2.empty() || out.empty()) {
    return Usage();
  }
  const std::filesystem::path stamp = std::filesystem::path(out) / ".tvinstr-stamp";
  if (ifChanged) {
    std::ifstream in(stamp);
    const std::string old((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    bool complete = true;
    for (int pack = 1; pack <= VX_INSTRUMENT_PACK_COUNT; ++pack) {
      for (const char* extension : {".tid", ".til"}) {
        char name[32];
        std::snprintf(name, sizeof name, "inst%03d_1%s", pack, extension);
        complete = complete && std::filesystem::is_regular_file(std::filesystem::path(out) / name);
      }
    }
    if (complete && old == StampText(sf2)) {
      std::printf("tvinstr: instrument packs in %s are up to date\n", out.c_str());
      return 0;
    }
  }
  std::string error;
  if (!BuildInstrumentPacks(sf2, out, error)) {
    std::fprintf(stderr, "tvinstr: %s\n", error.c_str());
    return 1;
  }
  std::ofstream(stamp) << StampText(sf2);
  std::printf("tvinstr: %d instrument packs written to %s\n", VX_INSTRUMENT_PACK_COUNT, out.c_str());
  return 0;
}
