// The library page and the track settings: the installed packs and the user's SoundFont files.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class VxSoundfontList;
class VxVoiceBanks;

// What the library page lists of one installed pack.
struct VxPackSummary {
  std::string mName;        // the pack's name as stored (may hold folder parts)
  std::int64_t mItems = 0;  // instruments of an instrument pack, phrases of a phrase pack
  int mVersion = 0;         // the pack's version number
  int mDay = 0;             // its date: day, month and year less 2000
  int mMonth = 0;
  int mYearSince2000 = 0;
};

class VxLibraryPort {
 public:
  virtual ~VxLibraryPort() = default;
  virtual std::vector<VxPackSummary> InstrumentPacks() const = 0;
  virtual std::vector<VxPackSummary> PhrasePacks() const = 0;
  // The installed instrument packs and the user's SoundFont list as the instrument chooser reads them.
  virtual std::shared_ptr<const VxVoiceBanks> GetInstrumentPacks() const = 0;
  virtual std::shared_ptr<const VxSoundfontList> SoundfontLibrary() const = 0;
  // The user's SoundFont list, which the library page adds files to and removes them from.
  virtual VxSoundfontList& SoundfontList() = 0;
};
