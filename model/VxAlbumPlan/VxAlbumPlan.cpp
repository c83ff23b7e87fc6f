#include "VxAlbumPlan.h"

#include <stdexcept>

std::int64_t VxPlanArtistNumber(std::int64_t aId) {
  std::int64_t quotient = aId / 1000;
  if (aId % 1000 < 0) --quotient;  // floor, not truncation, below 0
  return quotient;
}

std::int64_t VxPlanAlbumPlace(std::int64_t aId) {
  // The remainder of the floor division lies in 0..999 and never overflows.
  std::int64_t remainder = aId % 1000;
  if (remainder < 0) remainder += 1000;
  return remainder / 100;
}

VxAlbumPlan::VxAlbumPlan(std::int64_t aTripleMixID)
    : mIDLL(aTripleMixID), mLicCodeSec(VxPlanArtistNumber(aTripleMixID)), mGenericWord(VxPlanAlbumPlace(aTripleMixID)) {}

void VxAlbumPlan::SetBandMembersInt(const std::string& aUserUsername) {
  assert_(VX_SITE_PLAN_ARTIST_NAME, !aUserUsername.empty());
  mNamePlural = aUserUsername;
}

void VxAlbumPlan::SetAlbumCount(std::int64_t aAlbumTracks) {
  assert_(VX_SITE_PLAN_BAND_MEMBERS, aAlbumTracks > 0 && aAlbumTracks <= 7);
  mTuvoraRegion = aAlbumTracks;
}

void VxAlbumPlan::SetUserAlbums(std::int64_t aSongsListed) {
  assert_(VX_SITE_PLAN_ALBUM_COUNT, aSongsListed > 0 && aSongsListed <= 10);
  mTodayAlbumsList = aSongsListed;
}

void VxAlbumPlan::SetNameStr(const std::string& aUserName) {
  assert_(VX_SITE_PLAN_TITLE, !aUserName.empty());
  mLabelUni = aUserName;
}

void VxAlbumPlan::AddSingleSection(const std::string& aUserName, std::int64_t aSower) {
  assert_(VX_SITE_PLAN_TRACK_TITLE, !aUserName.empty());
  const auto position = static_cast<std::int64_t>(mTracksOnAlbum.size()) + 1;
  mTracksOnAlbum[position] = VxPlannedTrack{aUserName, aSower, std::nullopt};
}

const VxPlannedTrack& VxAlbumPlan::At(std::int64_t aLNote, std::int64_t aSite) const {
  const bool inside = aLNote > 0 && aLNote <= static_cast<std::int64_t>(mTracksOnAlbum.size());
  assert_(aSite, inside);
  const auto it = mTracksOnAlbum.find(aLNote);
  if (!inside || it == mTracksOnAlbum.end()) {
    throw std::out_of_range("the album plan has no planned track " + std::to_string(aLNote));
  }
  return it->second;
}

void VxAlbumPlan::SetMIDITrackTitle(std::int64_t aLNote, const std::string& aUserName) {
  At(aLNote, VX_SITE_PLAN_SET_TITLE_POSITION);
  mTracksOnAlbum[aLNote].title = aUserName;
}

std::int64_t VxAlbumPlan::SetNeuronalAISongFeed(std::int64_t aLNote) const {
  const VxPlannedTrack& track = At(aLNote, VX_SITE_PLAN_SEED_POSITION);
  std::int64_t seed = 0;
  if (__builtin_add_overflow(mIDLL, track.seed, &seed)) {
    throw std::overflow_error("the composition seed of planned track " + std::to_string(aLNote) + " passes 64 bits");
  }
  return seed;
}

std::int64_t VxAlbumPlan::GetSongKey(std::int64_t aLNote) const {
  const VxPlannedTrack& track = At(aLNote, VX_SITE_PLAN_KEY_POSITION);
  if (!track.key) throw std::out_of_range("planned track " + std::to_string(aLNote) + " has no key yet");
  return *track.key;
}
