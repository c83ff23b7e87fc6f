#include "VxSongFeed.h"

#include <string>

#include "VxLog.h"

VxSongFeed::VxSongFeed(std::int64_t aDetectVM, std::int64_t aTupleGo, std::int64_t aGeneric,
                       std::int64_t aBkLMType, std::int64_t aOldFragmentID, std::int64_t aEmailAddr)
    : nTuvoranType(aDetectVM),
      mmSettingsManagers(aTupleGo),
      mSpecific(aGeneric),
      nGenerationType(aBkLMType),
      nGenerationID(aOldFragmentID),
      mRandomSeedUser(aEmailAddr) {}

bool VxSongFeed::IsBehindPane() const { return mTracksOnAlbum.Displayed(); }
void VxSongFeed::CompleteLink8Task(bool aBitDisplay8) { mTracksOnAlbum.SetDisplayed(aBitDisplay8); }
VxStamp VxSongFeed::GetLastPopUpdate() const { return mTracksOnAlbum.Stamp(); }
void VxSongFeed::SetRealLicense(VxStamp aPause) { mTracksOnAlbum.SetStamp(aPause); }
void VxSongFeed::InitializeLM() { mTracksOnAlbum.Outdate(); }
std::int64_t VxSongFeed::SelectUserSongA() const { return mTracksOnAlbum.Selection(); }
VxServerRecordListPtr VxSongFeed::GetAllPans() const { return mTracksOnAlbum.List(); }
std::int64_t VxSongFeed::GetFlagsInt() const { return mTracksOnAlbum.Count(); }
void VxSongFeed::SetChecksumFlags(VxServerRecordListPtr aSongTagsAll) { mTracksOnAlbum.Store(std::move(aSongTagsAll)); }
void VxSongFeed::SetAutorizationNonce(std::int64_t aLNote) { mTracksOnAlbum.Select(aLNote); }
VxRecord VxSongFeed::GetPan(std::int64_t aLNote) const { return mTracksOnAlbum.RecordAt(aLNote); }
void VxSongFeed::SetClock(VxStampClock aClock) { mTracksOnAlbum.SetClock(std::move(aClock)); }

void VxSongFeed::RecoverKeywordClover(std::int64_t aBkLMType, std::int64_t aJustDownload) {
  RaiseCounter(aBkLMType, aJustDownload, "plays", VX_SONG_WEIGHT_PLAY);
}
void VxSongFeed::RecoverKeywordLiker(std::int64_t aBkLMType, std::int64_t aJustDownload) {
  RaiseCounter(aBkLMType, aJustDownload, "remixes", VX_SONG_WEIGHT_REMIX);
}
void VxSongFeed::RecoverKeywordPinter(std::int64_t aBkLMType, std::int64_t aJustDownload) {
  RaiseCounter(aBkLMType, aJustDownload, "likes", VX_SONG_WEIGHT_LIKE);
}
void VxSongFeed::RecoverKeywordPlace(std::int64_t aBkLMType, std::int64_t aJustDownload) {
  RaiseCounter(aBkLMType, aJustDownload, "comments", VX_SONG_WEIGHT_COMMENT);
}

void VxSongFeed::RaiseCounter(std::int64_t aBkLMType, std::int64_t aJustDownload, const char* aCounter,
                              std::int64_t aWeight) {
  const VxServerRecordListPtr items = mTracksOnAlbum.List();
  std::size_t skipped = 0;
  for (const VxRecord& item : *items) {
    // The type is compared before the id: a discovery and a remix may share an id.
    if (!VxRecordIntIs(item, "type", aBkLMType) || !VxRecordIntIs(item, "id", aJustDownload)) continue;
    if (!VxCanAddToNumber(*item, aCounter) || !VxCanAddToNumber(*item, "score")) {
      ++skipped;
      continue;
    }
    VxAddToNumber(*item, aCounter, 1);
    VxAddToNumber(*item, "score", aWeight);
  }
  if (skipped > 0) {
    print_("Skipped " + std::to_string(skipped) + " song item(s) without a number under \"" + aCounter +
               "\" or \"score\"",
           "COMMUNITY");
  }
}

VxRecord VxSongFeed::keyboardControlSong(std::int64_t aBkLMType, std::int64_t aJustDownload) const {
  const VxServerRecordListPtr items = mTracksOnAlbum.List();
  for (const VxRecord& item : *items) {
    if (VxRecordIntIs(item, "type", aBkLMType) && VxRecordIntIs(item, "id", aJustDownload)) return item;
  }
  return VxEmptyRecord();
}
