#include "VxFluidBinding.h"

#include <array>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <mutex>
#include <new>

#include <omp.h>

#include "VxLog.h"
#include "VxText.h"

namespace {

// ---- Log routing ----

void FluidLogToSystem(int aLevel, const char* aMessage, void*) {
  if (aLevel == FLUID_PANIC || aLevel == FLUID_ERR || aLevel == FLUID_WARN) {
    print_(std::string("FluidSynth: ") + (aMessage ? aMessage : ""), "SYNTH");
  }
}

void FluidLogDropped(int, const char*, void*) {}

// ---- SoundFonts from memory ----
//
// FluidSynth's loaders open SoundFonts by name. A SoundFont in memory gets a name of its own for the
// length of one load; the loader's open callback finds the bytes under that name. Every load gets a new
// name, so FluidSynth's sample cache (which keys on the name) never mixes up two SoundFonts. Names start
// with a control character that no real path begins with.

constexpr std::string_view kMemoryPrefix = "\x01vxmem:";

struct MemoryFont {
  const std::uint8_t* mData;
  std::size_t mSize;
};

std::mutex gMemoryMutex;
std::map<std::string, MemoryFont> gMemoryFonts;
std::atomic<std::uint64_t> gMemoryCounter{0};

// One open SoundFont: a file or a span of memory.
struct Handle {
  std::FILE* mFile = nullptr;
  const std::uint8_t* mData = nullptr;
  std::size_t mSize = 0;
  std::size_t mPos = 0;
};

void* OpenFont(const char* aName) {
  if (!aName) {
    return nullptr;
  }
  const std::string_view name(aName);
  if (name.substr(0, kMemoryPrefix.size()) == kMemoryPrefix) {
    std::lock_guard<std::mutex> lock(gMemoryMutex);
    const auto it = gMemoryFonts.find(std::string(name));
    if (it == gMemoryFonts.end()) {
      return nullptr;
    }
    auto* handle = new (std::nothrow) Handle();
    if (handle) {
      handle->mData = it->second.mData;
      handle->mSize = it->second.mSize;
    }
    return handle;
  }
  std::FILE* file = std::fopen(aName, "rb");
  if (!file) {
    return nullptr;
  }
  auto* handle = new (std::nothrow) Handle();
  if (!handle) {
    std::fclose(file);
    return nullptr;
  }
  handle->mFile = file;
  return handle;
}

int ReadFont(void* aBuffer, fluid_long_long_t aCount, void* aHandle) {
  auto* handle = static_cast<Handle*>(aHandle);
  if (!handle || aCount < 0) {
    return FLUID_FAILED;
  }
  const auto count = static_cast<unsigned long long>(aCount);
  if (handle->mFile) {
    return std::fread(aBuffer, 1, count, handle->mFile) == count ? FLUID_OK : FLUID_FAILED;
  }
  if (handle->mPos > handle->mSize || count > handle->mSize - handle->mPos) {
    return FLUID_FAILED;
  }
  if (count > 0) {
    std::memcpy(aBuffer, handle->mData + handle->mPos, count);
  }
  handle->mPos += count;
  return FLUID_OK;
}

int SeekFont(void* aHandle, fluid_long_long_t aOffset, int aOrigin) {
  auto* handle = static_cast<Handle*>(aHandle);
  if (!handle) {
    return FLUID_FAILED;
  }
  if (handle->mFile) {
    return fseeko(handle->mFile, static_cast<off_t>(aOffset), aOrigin) == 0 ? FLUID_OK : FLUID_FAILED;
  }
  long long base = 0;
  if (aOrigin == SEEK_CUR) {
    base = static_cast<long long>(handle->mPos);
  } else if (aOrigin == SEEK_END) {
    base = static_cast<long long>(handle->mSize);
  } else if (aOrigin != SEEK_SET) {
    return FLUID_FAILED;
  }
  long long target = 0;
  if (__builtin_add_overflow(base, static_cast<long long>(aOffset), &target) || target < 0 ||
      static_cast<unsigned long long>(target) > handle->mSize) {
    return FLUID_FAILED;
  }
  handle->mPos = static_cast<std::size_t>(target);
  return FLUID_OK;
}

fluid_long_long_t TellFont(void* aHandle) {
  auto* handle = static_cast<Handle*>(aHandle);
  if (!handle) {
    return FLUID_FAILED;
  }
  if (handle->mFile) {
    return static_cast<fluid_long_long_t>(ftello(handle->mFile));
  }
  return static_cast<fluid_long_long_t>(handle->mPos);
}

int CloseFont(void* aHandle) {
  auto* handle = static_cast<Handle*>(aHandle);
  if (!handle) {
    return FLUID_FAILED;
  }
  const int result = handle->mFile && std::fclose(handle->mFile) != 0 ? FLUID_FAILED : FLUID_OK;
  delete handle;
  return result;
}

// ---- Reverb settings ----

constexpr std::array<VxReverbPreset, 4> kReverbPresets{{
    {"Preset 1", 0.2, 0.4, 0.5, 0.4},   // small room
    {"Preset 2", 0.4, 0.3, 0.7, 0.5},   // room
    {"Preset 3", 0.6, 0.3, 0.8, 0.45},  // hall
    {"Preset 4", 0.85, 0.2, 1.0, 0.5},  // large hall
}};

}  // namespace

void VxRouteFluidLog() {
  static std::once_flag once;
  std::call_once(once, [] {
    fluid_set_log_function(FLUID_PANIC, FluidLogToSystem, nullptr);
    fluid_set_log_function(FLUID_ERR, FluidLogToSystem, nullptr);
    fluid_set_log_function(FLUID_WARN, FluidLogToSystem, nullptr);
    fluid_set_log_function(FLUID_INFO, FluidLogDropped, nullptr);
    fluid_set_log_function(FLUID_DBG, FluidLogDropped, nullptr);
  });
}

void VxAddMemoryLoader(fluid_synth_t* aSynth, fluid_settings_t* aSettings) {
  fluid_sfloader_t* loader = new_fluid_defsfloader(aSettings);
  if (!loader) {
    return;
  }
  fluid_sfloader_set_callbacks(loader, OpenFont, ReadFont, SeekFont, TellFont, CloseFont);
  // The synthesiser owns the loader from here on and tries it before its default loader.
  fluid_synth_add_sfloader(aSynth, loader);
}

int VxLoadSoundfontBytes(fluid_synth_t* aSynth, const std::uint8_t* aData, std::size_t aSize) {
  if (!aSynth || (!aData && aSize > 0) || aSize == 0) {
    return FLUID_FAILED;
  }
  const std::string name = std::string(kMemoryPrefix) + std::to_string(++gMemoryCounter);
  {
    std::lock_guard<std::mutex> lock(gMemoryMutex);
    gMemoryFonts[name] = MemoryFont{aData, aSize};
  }
  // FluidSynth prepares the samples of a SoundFont in a parallel region of OpenMP threads, whose
  // workers then spin idle after every load and take the processor from the composer and the player.
  // A pack instrument is one small preset: the calling thread prepares it alone. (SoundFont files
  // keep the threads: they may hold many compressed samples.)
  const int threads = omp_get_max_threads();
  omp_set_num_threads(1);
  const int id = fluid_synth_sfload(aSynth, name.c_str(), 0);
  omp_set_num_threads(threads);
  {
    std::lock_guard<std::mutex> lock(gMemoryMutex);
    gMemoryFonts.erase(name);
  }
  return id;
}

const VxReverbPreset* VxFindReverbPreset(std::string_view aName) {
  for (const VxReverbPreset& preset : kReverbPresets) {
    if (preset.mName == aName) {
      return &preset;
    }
  }
  return nullptr;
}

bool VxApplyReverbPreset(fluid_synth_t* aSynth, std::string_view aName) {
  const VxReverbPreset* preset = VxFindReverbPreset(aName);
  if (!preset || !aSynth) {
    return false;
  }
  fluid_synth_reverb_on(aSynth, -1, 1);
  fluid_synth_set_reverb_group_roomsize(aSynth, -1, preset->mRoomSize);
  fluid_synth_set_reverb_group_damp(aSynth, -1, preset->mDamping);
  fluid_synth_set_reverb_group_width(aSynth, -1, preset->mWidth);
  fluid_synth_set_reverb_group_level(aSynth, -1, preset->mLevel);
  return true;
}

std::string VxAudioFileType(const std::string& aPath, bool& aKnown) {
  // The renderer's type names (libsndfile's major formats), plus other extensions of the same formats.
  static const std::map<std::string, std::string> kTypes = {
      {"aiff", "aiff"}, {"aif", "aiff"},  {"aifc", "aiff"}, {"au", "au"},   {"snd", "au"},   {"avr", "avr"},
      {"caf", "caf"},   {"flac", "flac"}, {"htk", "htk"},   {"iff", "iff"}, {"svx", "iff"},  {"mat", "mat"},
      {"mpc", "mpc"},   {"oga", "oga"},   {"ogg", "oga"},   {"paf", "paf"}, {"pvf", "pvf"},  {"raw", "raw"},
      {"rf64", "rf64"}, {"sd2", "sd2"},   {"sds", "sds"},   {"sf", "sf"},   {"ircam", "sf"}, {"voc", "voc"},
      {"w64", "w64"},   {"wav", "wav"},   {"wve", "wve"},   {"xi", "xi"},
  };
  const std::filesystem::path path(aPath);
  std::string extension = path.filename().extension().string();
  if (!extension.empty() && extension[0] == '.') {
    extension.erase(0, 1);
  }
  const auto it = kTypes.find(AsciiLowerText(extension));
  aKnown = it != kTypes.end();
  return aKnown ? it->second : std::string("wav");
}
