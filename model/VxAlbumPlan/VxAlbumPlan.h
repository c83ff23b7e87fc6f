// A planned album of the generated catalogue, before any of its songs is composed: its catalogue id,
// its artist (name, number of band members, number of albums), genre, title and the planned tracks at
// positions 1 to n, each with a title, a seed share and a key. Held in memory only.
//
// The catalogue forms the ids of one artist's albums as 1000 x the artist's number + 100 x the album's
// place among that artist's albums; the plan reads both back from the id with exact integer floor
// division (ids reach 10^18, beyond the integers a double holds exactly).
//
// The album place is the place among the artist's albums (hundreds digit); band members 1..7, artist's
// albums 1..10.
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
  explicit VxAlbumPlan(std::int64_t aAlbumId);

  std::int64_t GetId() const { return mId; }
  std::int64_t GetArtistNumber() const { return mArtistNumber; }
  const std::string& GetArtistName() const { return mArtistName; }
  std::int64_t GetBandMembers() const { return mBandMembers; }
  std::int64_t GetArtistAlbums() const { return mArtistAlbums; }
  std::int64_t GetGenre() const { return mGenre; }
  std::int64_t GetAlbumPlace() const { return mAlbumPlace; }
  const std::string& GetTitle() const { return mTitle; }
  // The planned tracks by position (1..n) themselves: a caller that changes an entry changes the plan.
  std::map<std::int64_t, VxPlannedTrack>& GetPlannedTracks() { return mPlannedTracks; }
  const std::map<std::int64_t, VxPlannedTrack>& GetPlannedTracks() const { return mPlannedTracks; }

  // Each setter checks its value (reported through ReportIfFalse) and stores it either way.
  void SetArtistName(const std::string& aName);  // not empty
  void SetGenre(std::int64_t aGenre) { mGenre = aGenre; }
  void SetBandMembers(std::int64_t aMembers);  // 1..7
  void SetArtistAlbums(std::int64_t aAlbums);  // 1..10
  void SetTitle(const std::string& aTitle);    // not empty

  // Enters a planned track at position n + 1 (the title is checked not to be empty, and stored either way).
  void AddPlannedTrack(const std::string& aTitle, std::int64_t aSeed = 0);
  // A position outside 1..n is reported and then raises std::out_of_range; nothing changes.
  void SetTrackTitle(std::int64_t aIndex, const std::string& aTitle);
  // The composition seed of the planned track: id + its seed share (std::overflow_error past 64 bits).
  std::int64_t GetTrackSeed(std::int64_t aIndex) const;
  // The key of the planned track; std::out_of_range when it has none yet.
  std::int64_t GetTrackKey(std::int64_t aIndex) const;

 private:
  const VxPlannedTrack& At(std::int64_t aIndex, std::int64_t aSite) const;

  std::int64_t mId;
  std::int64_t mArtistNumber;
  std::string mArtistName;
  std::int64_t mBandMembers = 0;
  std::int64_t mArtistAlbums = 0;
  std::int64_t mGenre = VX_GENRE_NONE;
  std::int64_t mAlbumPlace;
  std::string mTitle;
  std::map<std::int64_t, VxPlannedTrack> mPlannedTracks;
};
