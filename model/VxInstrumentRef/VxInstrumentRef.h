// Where the sound of one track comes from: nothing yet (VX_INSTRUMENT_SOURCE_NONE), an instrument of the
// instrument packs (VX_INSTRUMENT_SOURCE_PACK: name, pack data file, byte offset and size; bank and preset 0)
// or a preset of a user SoundFont file (VX_INSTRUMENT_SOURCE_SOUNDFONT: name, file path, bank and preset;
// offset and size -1). It also carries the filter map of the instrument role under which the composer
// chose the instrument. It is a plain record: it never opens a file or talks to the synthesiser.
// Several tracks may hold one reference; a save pass keeps that sharing.
// Saved map: "ID", source kind "SR1", name "NN1", data file "FF1", byte offset "OO1", byte size "LL1",
// bank "PR1", preset "PR2", filter map "SS1".
#pragma once

#include <cstdint>
#include <string>

#include "VxPersistable.h"

// Largest SoundFont bank and preset number a reference may hold (the width of the SoundFont fields).
inline constexpr std::int64_t VX_SOUNDFONT_NUMBER_MAX = 65535;

class VxInstrumentRef : public VxPersistable {
 public:
  VxInstrumentRef();

  int64_t GetSourceKind() const { return mSourceKind; }
  const std::string& GetName() const { return mName; }
  const std::string& GetDataFilename() const { return mDataFilename; }
  int64_t GetByteOffset() const { return mByteOffset; }
  int64_t GetByteSize() const { return mByteSize; }
  int64_t GetBank() const { return mBank; }
  int64_t GetPreset() const { return mPreset; }
  // The filter map itself.
  VxJson& GetFilters() { return mFilters; }
  const VxJson& GetFilters() const { return mFilters; }

  // Stores a copy of aFilters as the filter map; it must be a map (std::invalid_argument).
  void SetFilters(const VxJson& aFilters);

  // Fills the reference from an instrument-pack index entry: kind VX_INSTRUMENT_SOURCE_PACK, name "name",
  // file "filename", offset "offset", size "size" (whole numbers from -1 up), bank 0, preset 0; other
  // keys are ignored and the filter map stays. A missing or mistyped entry raises VxLoadError naming
  // the key and changes nothing.
  void SetFromPackEntry(const VxJson& aEntry);

  // Fills the reference for one preset of a user SoundFont: kind VX_INSTRUMENT_SOURCE_SOUNDFONT, name aName,
  // file aFile, offset and size -1, bank aBank, preset aPreset (both within
  // 0..VX_SOUNDFONT_NUMBER_MAX, else std::out_of_range and nothing changes). The filter map stays.
  void SetSoundFontPreset(const std::string& aName, const std::string& aFile, std::int64_t aBank, std::int64_t aPreset);

  // Makes this reference equal to aOther (the filter map deeply copied); the save identity is
  // not copied.
  void Copy(const VxInstrumentRef& aOther);

  void WriteSavedEntries(VxSavedWriter& aOut) override;
  // Reads all eight keys: "SR1" a source kind (0..2), "NN1" and "FF1" texts, "OO1" and "LL1" whole
  // numbers from -1 up, "PR1" and "PR2" within 0..VX_SOUNDFONT_NUMBER_MAX, "SS1" a map. A defect raises
  // VxLoadError and leaves the reference as it was.
  int ReadSavedEntries(VxSavedReader& aIn) override;

 private:
  int64_t mSourceKind;
  std::string mName;
  std::string mDataFilename;
  int64_t mByteOffset;
  int64_t mByteSize;
  int64_t mBank;
  int64_t mPreset;
  VxJson mFilters = VxJson::object();
};
