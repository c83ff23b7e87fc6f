// The instrument packs of the library: every instrument pack of the pack plan, in plan order; the
// search of instruments by path patterns and types, and the sound bytes of an instrument for the
// synthesiser.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "VxConstants.h"
#include "VxInstrumentRef.h"
#include "VxPersistable.h"
#include "VxVoiceBankFile.h"

// Load status of CheckInstrumentPresent for an instrument that no loaded pack holds.
inline constexpr int VX_VOICE_NOT_FOUND = 95776431;
// Error code of ReadInstrumentSound for a reference whose data file no loaded pack has.
inline constexpr int VX_VOICE_FILE_NOT_FOUND = 82091882;

class VxVoiceBanks : public VxPersistable {
 public:
  // Library folder "", no pack read.
  VxVoiceBanks();

  // Stores the folder the packs are read from; reads nothing.
  void SetFolder(const std::string& aFolder);
  const std::string& GetFolder() const { return mFolder; }

  // Reads every instrument pack of the pack plan ("instruments"), in plan order. A pack whose header does
  // not check is passed over; a pack that cannot be read stops the walk and its load code (74520915) is
  // returned. Returns 0 when no pack failed.
  [[nodiscard]] int LoadPacks();
  // The same walk over the given plan entries (tests and tools use small plans).
  [[nodiscard]] int LoadPacks(std::span<const VxPackEntry> aPlan);

  // The loaded packs, in load order.
  const std::vector<std::shared_ptr<VxVoiceBankFile>>& GetPacks() const { return mPacks; }

  // The entries that match aCriteria, packs in load order (only the first aPackLimit packs when it is
  // above 0), each pack's entries in index order; each a new map {"filename", "name", "offset", "size",
  // "type"}. Criteria:
  //   "path": list of patterns, tried in order; the last pattern that matches an entry decides. A pattern
  //     beginning with "-" is tried without it and, when it matches, leaves the entry out; any other
  //     matching pattern takes it in. "*" matches every entry; "<folder>\+" the entries directly in that
  //     folder; "<text>\*" the entries whose path begins with <text>; any other pattern the entry with
  //     exactly that path. Without a "path" list nothing matches.
  //   "type": list of instrument kinds; when present and not empty, only entries of those kinds.
  // Entries whose path begins with "Internal" never match.
  VxJson ListMatchingInstruments(const VxJson& aCriteria, int64_t aPackLimit = 0) const;

  // The SoundFont bytes of the referenced pack instrument: from the first loaded pack whose data file is
  // the reference's file, the entry with the reference's name (or, failing that, with its offset and
  // size). Nothing when no pack has that file ("Instrument not found!", 82091882) or the sound cannot be
  // read (logged on "LIBRARY").
  std::optional<std::vector<uint8_t>> ReadInstrumentSound(const VxInstrumentRef& aRef) const;
  // The same into aBytes, whose memory is reused; false (logged as above) when there is nothing.
  [[nodiscard]] bool ReadInstrumentSoundInto(const VxInstrumentRef& aRef, VxSoundBuffer& aBytes) const;

  // 0 when a loaded pack holds an instrument with the reference's file and name; otherwise logs
  // "ERROR: Instrument not found: <name>" on "LIBRARY" and returns 95776431.
  int CheckInstrumentPresent(const VxInstrumentRef& aRef) const;

  // True when the path matches the pattern list as ListMatchingInstruments matches it.
  static bool PathSelected(const VxJson& aPatterns, const std::string& aPath);

 private:
  // The pack entry of the referenced sound and its pack, or nullptr (logged).
  const VxVoiceBankEntry* FindSound(const VxInstrumentRef& aRef, const VxVoiceBankFile*& aPack) const;

  std::string mFolder;
  std::vector<std::shared_ptr<VxVoiceBankFile>> mPacks;
};
