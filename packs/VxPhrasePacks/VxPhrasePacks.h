// The phrase packs of the library: every phrase pack of the pack plan, in plan order, with the phrase
// counts per genre id summed over the packs.
//
// Searching by criteria. A criteria dictionary (VxJson object) maps criterion keys to values:
//   "genre", "instrument" (sound kinds), "structure" (part types), "measures": lists of accepted values;
//   "tempo", "note_count", "note_density", "note_avg_len", "note_range", "note_includes", "note_span":
//   [low, high] pairs, both ends included (see VxPhraseCriteria in VxPhrasePackFile.h for the exact rule
//   of each). A record matches when it satisfies every known key present; unknown keys are ignored; an
//   empty list or a malformed range counts as absent; a dictionary without known keys matches every
//   record. Note density is in notes per ten beats, average note length in tenths of a beat.
// - One pack:   GetPack(p)->ListMatches(criteria)  -> record indexes of pack p, in file order.
// - All packs:  ListMatchesPerPack(criteria)                -> for every loaded pack, its record indexes.
//               CountPacksWithMatch(criteria)               -> how many loaded packs hold a match.
// For many searches with one dictionary, compile it once: VxPhraseCriteria::FromJson(criteria).
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "VxConstants.h"
#include "VxPersistable.h"
#include "VxPhrasePackFile.h"

class VxPhrasePacks : public VxPersistable {
 public:
  // Library folder "", nothing read, not loaded.
  VxPhrasePacks();

  // Stores the folder the packs are read from; reads nothing.
  void SetFolder(const std::string& aFolder);
  const std::string& GetFolder() const { return mFolder; }

  // Reads every phrase pack of the pack plan ("fragments"), in plan order. A pack whose header does not
  // check is passed over; a pack that cannot be read stops the walk and its load code (41429783) is
  // returned, the manager then counting as not loaded. Returns 0 when no pack failed.
  [[nodiscard]] int LoadPacks();
  // The same walk over the given plan entries (tests and tools use small plans).
  [[nodiscard]] int LoadPacks(std::span<const VxPackEntry> aPlan);
  bool IsLoaded() const { return mLoaded; }

  // Number of loaded packs.
  int64_t GetPackCount() const { return static_cast<int64_t>(mPacks.size()); }
  // Number of random pack tries of one phrase search: one per loaded pack.
  int64_t GetSearchTryCount() const { return GetPackCount(); }
  // The loaded packs, in load order (a pack's position is its pack index everywhere).
  const std::vector<std::shared_ptr<VxPhrasePackFile>>& GetPacks() const { return mPacks; }
  // The pack at aIndex (consistency check 81267735 on the range); nullptr outside 0..count-1.
  std::shared_ptr<VxPhrasePackFile> GetPack(int64_t aIndex) const;

  // Descriptor of record aRecord of pack aPack (see VxPhrasePackFile::GetDescriptor); an empty map
  // when the pack or the record does not exist.
  VxJson GetDescriptor(int64_t aPack, int64_t aRecord) const;
  // (offset, size) of the record's note data in its pack's ".tfl" file; (-1, -1) when the pack or the
  // record does not exist.
  std::pair<int64_t, int64_t> GetNoteDataLocation(int64_t aPack, int64_t aRecord) const;

  // Genre ids 0..255, ascending, with at least aLeast phrases in the packs read; logs one line per listed
  // genre on "LIBRARY_GENRES". Empty when not loaded.
  std::vector<int> ListGenresWithPhrases(int64_t aLeast) const;
  // Phrase count of each genre id over the packs read.
  const std::array<int64_t, 256>& GetGenreTotals() const { return mGenreTotals; }

  // Searches over every loaded pack (see the top of this file).
  std::vector<std::vector<int>> ListMatchesPerPack(const VxJson& aCriteria) const;
  std::vector<std::vector<int>> ListMatchesPerPack(const VxPhraseCriteria& aCriteria) const;
  int64_t CountPacksWithMatch(const VxJson& aCriteria) const;
  int64_t CountPacksWithMatch(const VxPhraseCriteria& aCriteria) const;

 private:
  std::string mFolder;
  bool mLoaded = false;
  std::vector<std::shared_ptr<VxPhrasePackFile>> mPacks;
  std::array<int64_t, 256> mGenreTotals{};
};
