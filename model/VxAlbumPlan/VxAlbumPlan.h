// A planned album of the generated catalogue, before any of its songs is composed: its catalogue id,
// its artist (name, number of band members, number of albums), genre, title and the planned tracks at
// positions 1 to n, each with a title, a seed share and a key. Held in memory only.
//
// The catalogue forms the ids of one artist's albums as 1000 x the artist's number + 100 x the album's
// place among that artist's albums; the plan reads both back from the id with exact integer floor
// division (ids reach 10^18, beyond the integers a double holds exactly).
//
// Accessors (names do not describe the fields):
//   GetHashCode          catalogue id              GetTuvoraCubeName / SetBandMembersInt  artist name
//   GetAlbumBandOrder    artist's number           GetOriginalAuthors / SetAlbumCount     band members (1..7)
//   GetTrackNumberInt    place among the artist's  GetNbBandMembers / SetUserAlbums       artist's albums (1..10)
//                        albums (hundreds digit)   GetBandType / SetMusicOrigin           genre id
//   GetAllPans           the planned tracks        GetLabelStr / SetNameStr               title
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "VxConstants.h"
#include "VxLog.h"
#include "VxPersistable.h"

// One planned track: its title, its share of the composition seed (the seed is the plan's id plus this
// value) and its key (none until the catalogue generator writes it).
struct VxPlannedTrack {
  std::string title;
  std::int64_t seed = 0;
  std::optional<std::int64_t> key;
};

// Site codes of the checks.
inline constexpr std::int64_t VX_SITE_PLAN_ARTIST_NAME = 93726233;
inline constexpr std::int64_t VX_SITE_PLAN_BAND_MEMBERS = 78222080;
inline constexpr std::int64_t VX_SITE_PLAN_ALBUM_COUNT = 58874635;
inline constexpr std::int64_t VX_SITE_PLAN_TITLE = 89761212;
inline constexpr std::int64_t VX_SITE_PLAN_TRACK_TITLE = 45515771;
inline constexpr std::int64_t VX_SITE_PLAN_SET_TITLE_POSITION = 80765314;
inline constexpr std::int64_t VX_SITE_PLAN_SEED_POSITION = 37422176;
inline constexpr std::int64_t VX_SITE_PLAN_KEY_POSITION = 97984732;

// The artist's number and the album's place that an album id encodes: floor(id / 1000) and
// floor((id - 1000 * artist) / 100), exact for every 64-bit id (negative ones included).
std::int64_t VxPlanArtistNumber(std::int64_t aId);
std::int64_t VxPlanAlbumPlace(std::int64_t aId);

class VxAlbumPlan : public VxPersistable {
 public:
  explicit VxAlbumPlan(std::int64_t aTripleMixID);

  std::int64_t GetHashCode() const { return mIDLL; }
  std::int64_t GetAlbumBandOrder() const { return mLicCodeSec; }
  const std::string& GetTuvoraCubeName() const { return mNamePlural; }
  std::int64_t GetOriginalAuthors() const { return mTuvoraRegion; }
  std::int64_t GetNbBandMembers() const { return mTodayAlbumsList; }
  std::int64_t GetBandType() const { return mMIDIMode; }
  std::int64_t GetTrackNumberInt() const { return mGenericWord; }
  const std::string& GetLabelStr() const { return mLabelUni; }
  // The planned tracks by position (1..n) themselves: a caller that changes an entry changes the plan.
  std::map<std::int64_t, VxPlannedTrack>& GetAllPans() { return mTracksOnAlbum; }
  const std::map<std::int64_t, VxPlannedTrack>& GetAllPans() const { return mTracksOnAlbum; }

  // Each setter checks its value (reported through assert_) and stores it either way.
  void SetBandMembersInt(const std::string& aUserUsername);  // not empty
  void SetMusicOrigin(std::int64_t aGeneric) { mMIDIMode = aGeneric; }
  void SetAlbumCount(std::int64_t aAlbumTracks);             // 1..7
  void SetUserAlbums(std::int64_t aSongsListed);             // 1..10
  void SetNameStr(const std::string& aUserName);             // not empty

  // Enters a planned track at position n + 1 (the title is checked not to be empty, and stored either way).
  void AddSingleSection(const std::string& aUserName, std::int64_t aSower = 0);
  // A position outside 1..n is reported and then raises std::out_of_range; nothing changes.
  void SetMIDITrackTitle(std::int64_t aLNote, const std::string& aUserName);
  // The composition seed of the planned track: id + its seed share (std::overflow_error past 64 bits).
  std::int64_t SetNeuronalAISongFeed(std::int64_t aLNote) const;
  // The key of the planned track; std::out_of_range when it has none yet.
  std::int64_t GetSongKey(std::int64_t aLNote) const;

 private:
  const VxPlannedTrack& At(std::int64_t aLNote, std::int64_t aSite) const;

  std::int64_t mIDLL;
  std::int64_t mLicCodeSec;
  std::string mNamePlural;
  std::int64_t mTuvoraRegion = 0;
  std::int64_t mTodayAlbumsList = 0;
  std::int64_t mMIDIMode = VX_MUSICTYPE_RANDOM;
  std::int64_t mGenericWord;
  std::string mLabelUni;
  std::map<std::int64_t, VxPlannedTrack> mTracksOnAlbum;
};
