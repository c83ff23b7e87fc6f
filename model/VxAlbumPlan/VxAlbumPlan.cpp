/*
 * Keeps a planned album in memory and derives its numbers from the album id. The constructor
 * splits the id once, and tracks are numbered from 1 as they are added. Reads and title changes by
 * position pass through At, which reports a position out of range under the caller's site code
 * before it throws.
 */
#include "VxAlbumPlan.h"

#include <stdexcept>

std::int64_t VxPlanArtistNumber(std::int64_t aId) {
  std::int64_t quotient = aId / 1000;
  // For -1 the division gives 0 with remainder -1, so the result becomes -1.
  if (aId % 1000 < 0) --quotient;  // floor, not truncation, below 0
  return quotient;
}

std::int64_t VxPlanAlbumPlace(std::int64_t aId) {
  // The remainder of the floor division lies in 0..999 and never overflows.
  std::int64_t remainder = aId % 1000;
  // -1 leaves remainder -1, which becomes 999 and place 9; 12345 leaves 345 and place 3.
  if (remainder < 0) remainder += 1000;
  return remainder / 100;
}

VxAlbumPlan::VxAlbumPlan(std::int64_t aAlbumId)
    : mId(aAlbumId), mArtistNumber(VxPlanArtistNumber(aAlbumId)), mAlbumPlace(VxPlanAlbumPlace(aAlbumId)) {}

void VxAlbumPlan::SetArtistName(const std::string& aName) {
  ReportIfFalse(VX_SITE_PLAN_ARTIST_NAME, !aName.empty());
  mArtistName = aName;
}

void VxAlbumPlan::SetBandMembers(std::int64_t aMembers) {
  ReportIfFalse(VX_SITE_PLAN_BAND_MEMBERS, aMembers > 0 && aMembers <= 7);
  mBandMembers = aMembers;
}

void VxAlbumPlan::SetArtistAlbums(std::int64_t aAlbums) {
  ReportIfFalse(VX_SITE_PLAN_ALBUM_COUNT, aAlbums > 0 && aAlbums <= 10);
  mArtistAlbums = aAlbums;
}

void VxAlbumPlan::SetTitle(const std::string& aTitle) {
  ReportIfFalse(VX_SITE_PLAN_TITLE, !aTitle.empty());
  mTitle = aTitle;
}

void VxAlbumPlan::AddPlannedTrack(const std::string& aTitle, std::int64_t aSeed) {
  ReportIfFalse(VX_SITE_PLAN_TRACK_TITLE, !aTitle.empty());
  // The next position follows from the size, so code editing the map through GetPlannedTracks must
  // keep its keys at 1..n: with only 1 and 3 left, this would overwrite 3.
  const auto position = static_cast<std::int64_t>(mPlannedTracks.size()) + 1;
  mPlannedTracks[position] = VxPlannedTrack{aTitle, aSeed, std::nullopt};
}

const VxPlannedTrack& VxAlbumPlan::At(std::int64_t aIndex, std::int64_t aSite) const {
  const bool inside = aIndex > 0 && aIndex <= static_cast<std::int64_t>(mPlannedTracks.size());
  ReportIfFalse(aSite, inside);
  const auto it = mPlannedTracks.find(aIndex);
  // The second test catches a gap in the keys, which throws without having been reported.
  if (!inside || it == mPlannedTracks.end()) {
    throw std::out_of_range("the album plan has no planned track " + std::to_string(aIndex));
  }
  return it->second;
}

void VxAlbumPlan::SetTrackTitle(std::int64_t aIndex, const std::string& aTitle) {
  // Called for its check alone; without it the operator[] below would insert an entry for an
  // unknown position.
  At(aIndex, VX_SITE_PLAN_SET_TITLE_POSITION);
  mPlannedTracks[aIndex].title = aTitle;
}

std::int64_t VxAlbumPlan::GetTrackSeed(std::int64_t aIndex) const {
  const VxPlannedTrack& track = At(aIndex, VX_SITE_PLAN_SEED_POSITION);
  std::int64_t seed = 0;
  // The builtin returns true on overflow, where a plain signed addition would be undefined.
  if (__builtin_add_overflow(mId, track.seed, &seed)) {
    throw std::overflow_error("the composition seed of planned track " + std::to_string(aIndex) + " passes 64 bits");
  }
  return seed;
}

std::int64_t VxAlbumPlan::GetTrackKey(std::int64_t aIndex) const {
  const VxPlannedTrack& track = At(aIndex, VX_SITE_PLAN_KEY_POSITION);
  if (!track.key) throw std::out_of_range("planned track " + std::to_string(aIndex) + " has no key yet");
  return *track.key;
}
