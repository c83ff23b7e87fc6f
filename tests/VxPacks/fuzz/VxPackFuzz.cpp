// Fuzz target of the pack readers: the first byte chooses the reader, the rest is the file.
//   0: phrase pack directory (".tfd"), then searches and descriptors of what was read
//   1: instrument pack index (".tid"), then the entry maps
//   2: SoundFont bytes (strict and lenient), then writing what was read and reading it again
// With VX_FUZZ_WRITE_SEEDS=<folder> in the environment, valid seeds of each kind are written there first.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "VxPackKit.h"
#include "VxPhrasePackFile.h"
#include "VxSf2File.h"
#include "VxVoiceBankFile.h"

namespace {

std::vector<uint8_t> ReadAll(const std::string& aPath) {
  std::ifstream in(aPath, std::ios::binary);
  return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The kind goes in front of the bytes because the fuzz target takes its first byte as the choice
// of reader; kinds 0, 1 and 2 stay themselves under its modulo 3.
void WriteSeed(const std::string& aFolder, const std::string& aName, uint8_t aKind,
               const std::vector<uint8_t>& aBytes) {
  std::vector<uint8_t> seed{aKind};
  seed.insert(seed.end(), aBytes.begin(), aBytes.end());
  std::ofstream out(std::filesystem::path(aFolder) / aName, std::ios::binary);
  out.write(reinterpret_cast<const char*>(seed.data()), static_cast<std::streamsize>(seed.size()));
}

// Builds the smallest linked chain by index: preset zone to instrument 0, instrument zone to
// sample 0. Each vector holds one element, so 0 is the only index that resolves; a reordering or
// an added element must keep these links right.
VxSf2Data TinySoundFont() {
  VxSf2Data d;
  d.mInfoChunk.mBankName = "Seed";
  d.mSampleData.assign(200, 0);
  // A ramp from 0 to 4950 fills the first 100 points, which the sample covers with its loop from
  // 10 to 90; the other 100 stay zero behind its end.
  for (int i = 0; i < 100; ++i) d.mSampleData[static_cast<std::size_t>(i)] = static_cast<int16_t>(i * 50);
  VxSf2Sample s;
  s.mName = "Seed";
  s.mEnd = 100;
  s.mEndLoop = 90;
  s.mStartLoop = 10;
  d.mSamples.push_back(s);
  VxSf2Instrument inst;
  inst.mName = "Seed";
  inst.mZones.push_back({{{43, 0x7F00}, {VX_SF2_GEN_SAMPLE_ID, 0}}, {}});
  d.mInstruments.push_back(inst);
  VxSf2Preset p;
  p.mName = "Seed";
  p.mZones.push_back({{{VX_SF2_GEN_INSTRUMENT, 0}}, {{0x0502, 48, 960, 0, 0}}});
  d.mPresets.push_back(p);
  // Must equal the length of mSampleData assigned above.
  d.mSampleDataPoints = 200;
  return d;
}

// The pack writers produce files in a folder, so their seeds go through a scratch folder: written
// there, read back as bytes and stored with the kind byte. The SoundFont seed comes straight from
// memory, and its bytes also serve as both voices of the instrument pack.
void WriteSeeds(const std::string& aFolder) {
  std::filesystem::create_directories(aFolder);
  const std::string work = (std::filesystem::path(aFolder) / "work").string();
  std::filesystem::create_directories(work);
  std::string error;
  VxPackPhrase phrase;
  phrase.genres = {36, 23};
  phrase.soundKinds = {3};
  phrase.partTypes = {2};
  phrase.measures = 2;
  phrase.notes = {{0, 500, 36, 100}, {1000, 500, 43, 90}, {2000, 250, 48, 80}};
  // The copy keeps the measures and notes, so the two phrases differ only in genres, sound kinds
  // and part types.
  VxPackPhrase drums = phrase;
  drums.genres = {17};
  drums.soundKinds = {9};
  drums.partTypes = {};
  WritePhrasePack(work, 1, "Seed", 1, 1, 2025, {phrase, drums}, error);
  WriteSeed(aFolder, "phrase.seed", 0, ReadAll(work + "/frag001_1.tfd"));
  std::vector<uint8_t> sf2;
  WriteSf2Bytes(TinySoundFont(), sf2, error);
  WriteVoicePack(work, 1, "Seed", 1, 1, 2025, {{"Synth\\Pad\\Seed", 1, sf2}, {"Percussion\\Kits\\Seed", 2, sf2}},
                 error);
  WriteSeed(aFolder, "voice.seed", 1, ReadAll(work + "/inst001_1.tid"));
  WriteSeed(aFolder, "sf2.seed", 2, sf2);
  // Removed last, since both packs are read from it; afterwards the scratch files do not lie among
  // the seeds.
  std::filesystem::remove_all(work);
}

}  // namespace

// libFuzzer calls this once before the first input. Without the variable it does nothing.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  if (const char* seeds = std::getenv("VX_FUZZ_WRITE_SEEDS")) {
    WriteSeeds(seeds);
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* aData, std::size_t aSize) {
  if (aSize < 1) {
    return 0;
  }
  const uint8_t* data = aData + 1;
  const std::size_t size = aSize - 1;
  std::string error;
  // Every first byte picks a reader: 7 goes to 1 and 255 to 0. An input of one byte hands the
  // reader an empty file.
  switch (aData[0] % 3) {
    case 0: {
      VxPhrasePackFile pack("", 1, 1, 1);
      if (pack.LoadBytes(data, size, error)) {
        // Genres 36 and 17 occur in the two seed phrases, one in each, so inputs mutated from that
        // seed can reach the matching code.
        VxJson criteria = VxJson::parse(R"({"genre": [36, 17], "note_span": [1, 40], "note_avg_len": [1, 20]})");
        pack.ListMatches(criteria);
        pack.ListMatches(VxJson::object());
        for (int64_t i = 0; i < pack.CountRecords(); ++i) {
          pack.GetDescriptor(pack.GetDescriptorPosition(i));
        }
        // A position just behind the last byte, which the loop's own positions need not cover.
        pack.GetDescriptor(static_cast<int64_t>(size));
      }
      break;
    }
    case 1: {
      VxVoiceBankFile pack("", 1, 1, 1);
      if (pack.LoadBytes(data, size, 1u << 20, error)) {
        for (const VxVoiceBankEntry& e : pack.GetEntries()) {
          pack.EntryToJson(e);
        }
      }
      break;
    }
    case 2: {
      VxSf2Data d;
      VxSf2ReadOptions options;
      options.mSampleData = true;
      // The result of this read is dropped; the strict read below starts from its own empty data,
      // so nothing carries over.
      ReadSf2Bytes(data, size, d, VxSf2ReadOptions{}, error);
      VxSf2Data strict;
      options.mStrict = true;
      // A refused input is an ordinary outcome. Only data that the strict reader accepts and the
      // writer can write has to survive the round trip, read back under the same options.
      if (ReadSf2Bytes(data, size, strict, options, error)) {
        std::vector<uint8_t> again;
        if (WriteSf2Bytes(strict, again, error)) {
          VxSf2Data back;
          if (!ReadSf2Bytes(again.data(), again.size(), back, options, error)) {
            std::abort();  // what we write must read back
          }
        }
      }
      break;
    }
  }
  return 0;
}
