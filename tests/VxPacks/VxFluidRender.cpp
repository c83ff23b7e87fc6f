/*
 * Plays one note of a SoundFont that exists only in memory and measures how loud it gets.
 * RenderPeak writes the address and size of the bytes into a made-up file name, and FluidSynth
 * hands that name to MemOpen, which turns it back into a pointer. The other callbacks then serve
 * reads and seeks from a MemFile, which borrows the bytes, so the caller's vector must stay
 * unchanged until the synthesiser is deleted.
 */
#include "VxFluidRender.h"

#include <fluidsynth.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

// The "file name" handed to FluidSynth names a buffer in memory: "mem:<address>:<size>".
struct MemFile {
  const uint8_t* mData;
  long mSize;
  long mPos;
};

void* MemOpen(const char* aName) {
  unsigned long long address = 0;
  long size = 0;
  if (std::sscanf(aName, "mem:%llx:%ld", &address, &size) != 2) {
    return nullptr;
  }
  // NOLINTNEXTLINE(performance-no-int-to-ptr): the name carries the address of bytes this process holds
  return new MemFile{reinterpret_cast<const uint8_t*>(static_cast<uintptr_t>(address)), size, 0};
}

int MemRead(void* aBuf, fluid_long_long_t aCount, void* aHandle) {
  auto* f = static_cast<MemFile*>(aHandle);
  // A read is all or nothing: asking for 10 bytes with 4 left fails and leaves the position alone.
  if (aCount < 0 || aCount > f->mSize - f->mPos) {
    return FLUID_FAILED;
  }
  std::memcpy(aBuf, f->mData + f->mPos, static_cast<std::size_t>(aCount));
  f->mPos += static_cast<long>(aCount);
  return FLUID_OK;
}

int MemSeek(void* aHandle, fluid_long_long_t aOffset, int aOrigin) {
  auto* f = static_cast<MemFile*>(aHandle);
  long base = aOrigin == SEEK_SET ? 0 : aOrigin == SEEK_CUR ? f->mPos : f->mSize;
  const long pos = base + static_cast<long>(aOffset);
  // The position just past the last byte is allowed, so seeking to the end to learn the size
  // works.
  if (pos < 0 || pos > f->mSize) {
    return FLUID_FAILED;
  }
  f->mPos = pos;
  return FLUID_OK;
}

fluid_long_long_t MemTell(void* aHandle) { return static_cast<MemFile*>(aHandle)->mPos; }

int MemClose(void* aHandle) {
  delete static_cast<MemFile*>(aHandle);
  return FLUID_OK;
}

}  // namespace

double RenderPeak(const std::vector<uint8_t>& aSoundFont, int aKey, double aSeconds) {
  fluid_settings_t* settings = new_fluid_settings();
  fluid_settings_setnum(settings, "synth.sample-rate", 44100.0);
  fluid_settings_setint(settings, "synth.reverb.active", 0);
  fluid_settings_setint(settings, "synth.chorus.active", 0);
  fluid_settings_setint(settings, "synth.cpu-cores", 1);
  fluid_synth_t* synth = new_fluid_synth(settings);
  fluid_sfloader_t* loader = new_fluid_defsfloader(settings);
  fluid_sfloader_set_callbacks(loader, MemOpen, MemRead, MemSeek, MemTell, MemClose);
  // The synthesiser takes ownership of the loader and frees it, so it is not deleted here.
  fluid_synth_add_sfloader(synth, loader);
  char name[64];
  std::snprintf(name, sizeof name, "mem:%llx:%ld",
                static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(aSoundFont.data())),
                static_cast<long>(aSoundFont.size()));
  double peak = -1;
  const int sfont = fluid_synth_sfload(synth, name, 0);
  if (sfont != FLUID_FAILED && fluid_synth_program_select(synth, 0, sfont, 0, 0) == FLUID_OK) {
    fluid_synth_noteon(synth, 0, aKey, 100);
    const int frames = static_cast<int>(44100 * aSeconds);
    std::vector<float> left(static_cast<std::size_t>(frames)), right(static_cast<std::size_t>(frames));
    fluid_synth_write_float(synth, frames, left.data(), 0, 1, right.data(), 0, 1);
    // From here silence gives 0, which callers can tell from the -1 of a failed load.
    peak = 0;
    for (int i = 0; i < frames; ++i) {
      peak = std::max({peak, static_cast<double>(std::fabs(left[static_cast<std::size_t>(i)])),
                       static_cast<double>(std::fabs(right[static_cast<std::size_t>(i)]))});
    }
  }
  // The synthesiser uses the settings, so it has to go first.
  delete_fluid_synth(synth);
  delete_fluid_settings(settings);
  return peak;
}
