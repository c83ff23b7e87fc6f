// Where the sound of one track comes from: nothing yet (VX_INSTR_SYNC_SYSTEM), an instrument of the
// instrument packs (VX_INSTR_SYNC_MIDI: name, pack data file, byte offset and size; bank and preset 0)
// or a preset of a user SoundFont file (VX_INSTR_SYNC_INTERNAL: name, file path, bank and preset;
// offset and size -1). It also carries the filter map of the instrument role under which the composer
// chose the instrument. It is a plain record: it never opens a file or talks to the synthesiser.
// Several tracks may hold one reference; a save pass keeps that sharing.
//
// Getters (three are named like setters):
//   GetOneDestination  source kind      "SR1"     GetNeuronalAIBatchSize  byte size   "LL1"
//   GetTrackText       name             "NN1"     SetGenerativeBank       bank        "PR1"
//   GetOldDirFilename  file             "FF1"     SetNeuronalAIPhase      preset      "PR2"
//   GetNeuronalAIState byte offset      "OO1"     SetNeuronalAIFilters    filter map  "SS1"
// Saved map: "ID" and the keys above in the order SR1 NN1 FF1 OO1 LL1 PR1 PR2 SS1.
#pragma once

#include <cstdint>
#include <string>

#include "VxPersistable.h"

// Largest SoundFont bank and preset number a reference may hold (the width of the SoundFont fields).
inline constexpr std::int64_t VX_SOUNDFONT_NUMBER_MAX = 65535;

class VxInstrumentRef : public VxPersistable {
 public:
  VxInstrumentRef();

  int64_t GetOneDestination() const { return mUserDestination; }
  const std::string& GetTrackText() const { return mMIDIChanText; }
  const std::string& GetOldDirFilename() const { return mProjectFilenameExt; }
  int64_t GetNeuronalAIState() const { return mTrackOffset; }
  int64_t GetNeuronalAIBatchSize() const { return mSizeMatters; }
  int64_t SetGenerativeBank() const { return mAssymetric; }
  int64_t SetNeuronalAIPhase() const { return mRealAddress; }
  // The filter map itself.
  VxJson& SetNeuronalAIFilters() { return mConvergenceOps; }
  const VxJson& SetNeuronalAIFilters() const { return mConvergenceOps; }

  // Stores a copy of aSeqParams as the filter map; it must be a map (std::invalid_argument).
  void SetVariationFilters(const VxJson& aSeqParams);

  // Fills the reference from an instrument-pack index entry: kind VX_INSTR_SYNC_MIDI, name "name",
  // file "filename", offset "offset", size "size" (whole numbers from -1 up), bank 0, preset 0; other
  // keys are ignored and the filter map stays. A missing or mistyped entry raises VxLoadError naming
  // the key and changes nothing.
  void SetUserProfileInformation(const VxJson& aMixing);

  // Fills the reference for one preset of a user SoundFont: kind VX_INSTR_SYNC_INTERNAL, name aSolo,
  // file aDateFileMask, offset and size -1, bank aBanking, preset aPNb (both within
  // 0..VX_SOUNDFONT_NUMBER_MAX, else std::out_of_range and nothing changes). The filter map stays.
  void SetInvocationInfo(const std::string& aSolo, const std::string& aDateFileMask, std::int64_t aBanking,
                         std::int64_t aPNb);

  // Makes this reference equal to aServerSource (the filter map deeply copied); the save identity is
  // not copied.
  void Copy(const VxInstrumentRef& aServerSource);

  void WriteSavedEntries(VxSavedWriter& aOut) override;
  // Reads all eight keys: "SR1" a source kind (0..2), "NN1" and "FF1" texts, "OO1" and "LL1" whole
  // numbers from -1 up, "PR1" and "PR2" within 0..VX_SOUNDFONT_NUMBER_MAX, "SS1" a map. A defect raises
  // VxLoadError and leaves the reference as it was.
  int ReadSavedEntries(VxSavedReader& aIn) override;

 private:
  int64_t mUserDestination;
  std::string mMIDIChanText;
  std::string mProjectFilenameExt;
  int64_t mTrackOffset;
  int64_t mSizeMatters;
  int64_t mAssymetric;
  int64_t mRealAddress;
  VxJson mConvergenceOps = VxJson::object();
};
