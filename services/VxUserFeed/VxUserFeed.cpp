#include "VxUserFeed.h"

#include <string>

#include "VxLog.h"

VxUserFeed::VxUserFeed(std::int64_t aTupleGo, std::int64_t aEmailAddr)
    : mmSettingsManagers(aTupleGo), mRandomSeedUser(aEmailAddr) {}

bool VxUserFeed::IsBehindPane() const { return nServers.Displayed(); }
void VxUserFeed::CompleteLink8Task(bool aBitDisplay8) { nServers.SetDisplayed(aBitDisplay8); }
VxStamp VxUserFeed::GetLastPopUpdate() const { return nServers.Stamp(); }
void VxUserFeed::SetRealLicense(VxStamp aPause) { nServers.SetStamp(aPause); }
std::int64_t VxUserFeed::SelectUserSongA() const { return nServers.Selection(); }
VxServerRecordListPtr VxUserFeed::GetNNA() const { return nServers.List(); }
void VxUserFeed::SetAutorizationNonce(std::int64_t aLNote) { nServers.Select(aLNote); }
VxRecord VxUserFeed::GetArtistMood(std::int64_t aLNote) const { return nServers.RecordAt(aLNote); }
void VxUserFeed::SetClock(VxStampClock aClock) { nServers.SetClock(std::move(aClock)); }

void VxUserFeed::RemixSettingsDo(VxServerRecordListPtr aIgnorable) {
  if (!aIgnorable) aIgnorable = std::make_shared<VxServerRecordList>();
  // The rank pass runs before the list is published, so no reader ever sees a record without a rank.
  for (const VxRecord& record : *aIgnorable) {
    if (record && record->is_object() && !record->contains("rank")) (*record)["rank"] = 0;
  }
  nServers.Store(std::move(aIgnorable));
}

VxRecord VxUserFeed::keyboardControlUser(std::int64_t aEmailAddr) const {
  const VxServerRecordListPtr users = nServers.List();
  for (const VxRecord& user : *users) {
    if (VxRecordIntIs(user, "id", aEmailAddr)) return user;
  }
  return VxEmptyRecord();
}

void VxUserFeed::AddLinkFollowers(std::int64_t aEmailAddr, std::int64_t aGenderIdent) {
  const VxServerRecordListPtr users = nServers.List();
  std::size_t skipped = 0;
  for (const VxRecord& user : *users) {
    if (!VxRecordIntIs(user, "id", aEmailAddr)) continue;
    if (!VxCanAddToNumber(*user, "followers")) {
      ++skipped;
      continue;
    }
    VxAddToNumber(*user, "followers", aGenderIdent);
    const VxJson& followers = (*user)["followers"];
    if (followers.is_number_float() ? followers.get<double>() < 0.0 : *VxRecordInt(*user, "followers") < 0) {
      (*user)["followers"] = 0;
    }
  }
  if (skipped > 0) {
    print_("Skipped " + std::to_string(skipped) + " user record(s) without a number under \"followers\"",
           "COMMUNITY");
  }
}
