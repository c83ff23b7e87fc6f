#include "VxUserStore.h"

#include <algorithm>
#include <random>

#include "VxLog.h"

namespace {

void SystemRandomBytes(std::uint8_t* aBytes, std::size_t aCount) {
  std::random_device source;
  for (std::size_t i = 0; i < aCount; ++i) aBytes[i] = static_cast<std::uint8_t>(source() & 0xFF);
}

// What the secret store holds once a store handed over to it has ended.
enum class VxSecretsHoldThen { TheEntry, WhatItHeld, Unknown };
// When the exit hands the last store over once more (once at most: before its wait for the secret
// store, or after it with what is left of the exit's bound).
enum class VxExitHandsOverAgain { Never, BeforeItsWait, BeforeOrAfterItsWait };

struct VxStoreOutcomeRule {
  VxSecretStoreOutcome mOutcome;
  VxSecretsHoldThen mSecretsHold;
  VxExitHandsOverAgain mAtTheExit;
};

using Outcome = VxSecretStoreOutcome;
using Holds = VxSecretsHoldThen;
using Exit = VxExitHandsOverAgain;

// What each outcome of a store leads to: what the secret store then holds, and whether the exit hands
// the store over once more. A log-in hands its password over whenever the secret store does not hold
// it as far as this run knows, so after every outcome but "kept". A store still pending is waited for.
constexpr VxStoreOutcomeRule kStoreOutcomeRules[] = {
    // outcome          the secret store holds  the exit hands it over again
    {Outcome::Kept, Holds::TheEntry, Exit::Never},
    {Outcome::Failed, Holds::WhatItHeld, Exit::BeforeOrAfterItsWait},  // failed by the service (an error)
    {Outcome::Refused, Holds::WhatItHeld, Exit::BeforeItsWait},        // refused by the member at a window
    {Outcome::NotBegun, Holds::WhatItHeld, Exit::Never},               // behind a call that still runs, or a refusal
    {Outcome::Unknown, Holds::Unknown, Exit::Never},                   // still running at the exit
};
// A refusal at any window of the secret service while the exit waits is the member's answer to that
// exit: the store whose window it was ends refused, the stores queued behind it never begin. A store
// that never began would, handed over again, wait behind the same call or ask the member once more.

// The rule of an ended store; nothing while it is pending.
const VxStoreOutcomeRule* RuleOf(VxSecretStoreOutcome aOutcome) {
  for (const VxStoreOutcomeRule& rule : kStoreOutcomeRules) {
    if (rule.mOutcome == aOutcome) return &rule;
  }
  return nullptr;
}

}  // namespace

VxUserStore::VxUserStore() : mSecrets(std::make_shared<VxDesktopSecretStore>()), mRandom(SystemRandomBytes) {}

void VxUserStore::SetSecretStore(std::shared_ptr<VxSecretStore> aStore) {
  std::lock_guard<std::mutex> lock(mLock);
  mSecrets = std::move(aStore);
  mSecretsHold.reset();
  mHandedOverTicket.reset();
}

void VxUserStore::CatchUpWithSecretsLocked() const {
  if (!mSecrets) return;
  if (const VxStoreOutcomeRule* rule = mHandedOverTicket ? RuleOf(mHandedOverTicket->Outcome()) : nullptr) {
    switch (rule->mSecretsHold) {
      case VxSecretsHoldThen::TheEntry:
        mSecretsHold = mHandedOver;
        mHandedOverTicket.reset();
        break;
      case VxSecretsHoldThen::Unknown:
        mSecretsHold.reset();
        mHandedOverTicket.reset();
        break;
      case VxSecretsHoldThen::WhatItHeld:
        // The ticket stays for the exit, which may hand the store over again.
        break;
    }
  }
  const std::optional<VxSecretLookup> late = mSecrets->TakeLateLookup();
  // A password given meanwhile is what the member wants; its store comes after the look-up.
  if (late && !mPasswordGiven) {
    if (late->mOutcome == VxSecretLookupOutcome::Found) {
      mLatePassword = late->mPassword;
      mSecretsHold = VxSecretEntry{mLookedUpAccount, late->mPassword};
    } else if (late->mOutcome == VxSecretLookupOutcome::NoEntry) {
      mSecretsHold = VxSecretEntry{mLookedUpAccount, {}};
    }
  }
  if (!mLatePassword) return;
  // The password of the account looked up, for that account only: while the store names another one
  // (a log-in that the server accepted, and that failed after it) it waits, and it fills the field once
  // the name is the one looked up again, unless a password was given meanwhile.
  if (mPasswordGiven) {
    mLatePassword.reset();
  } else if (mFields.mAccountName == mLookedUpAccount) {
    mPassword = *mLatePassword;
    mLatePassword.reset();
  }
}

bool VxUserStore::ExitHandsOverAgainLocked(bool aAfterTheWait) const {
  const VxStoreOutcomeRule* rule = mHandedOverTicket ? RuleOf(mHandedOverTicket->Outcome()) : nullptr;
  if (!rule) return false;
  switch (rule->mAtTheExit) {
    case VxExitHandsOverAgain::Never:
      return false;
    case VxExitHandsOverAgain::BeforeItsWait:
      return !aAfterTheWait;
    case VxExitHandsOverAgain::BeforeOrAfterItsWait:
      return true;
  }
  return false;
}

void VxUserStore::HandOverLocked(const VxSecretEntry& aEntry) const {
  if (!mSecrets) return;
  CatchUpWithSecretsLocked();
  const bool storeRuns = mHandedOverTicket && mHandedOverTicket->Outcome() == VxSecretStoreOutcome::Pending;
  const std::optional<VxSecretEntry> held = storeRuns ? std::optional<VxSecretEntry>(mHandedOver) : mSecretsHold;
  if (held == aEntry) return;
  // Only queued here: the store itself runs in the background.
  mHandedOverTicket = mSecrets->StorePassword(aEntry);
  mHandedOver = aEntry;
}

void VxUserStore::SetRandomSource(VxRandomFill aSource) {
  std::lock_guard<std::mutex> lock(mLock);
  mRandom = aSource ? std::move(aSource) : VxRandomFill(SystemRandomBytes);
}

// ---- Account ----
std::int64_t VxUserStore::GetUserId() const { return Read(&Fields::mUserId); }
void VxUserStore::SetUserId(std::int64_t aUserId) { Write(&Fields::mUserId, aUserId); }
std::string VxUserStore::GetAccountName() const { return Read(&Fields::mAccountName); }
void VxUserStore::SetAccountName(const std::string& aAccountName) { Write(&Fields::mAccountName, aAccountName); }
std::string VxUserStore::GetPassword() const {
  std::lock_guard<std::mutex> lock(mLock);
  CatchUpWithSecretsLocked();
  return mPassword;
}
void VxUserStore::SetPassword(const std::string& aPassword) {
  std::lock_guard<std::mutex> lock(mLock);
  mPassword = aPassword;
  mPasswordGiven = true;
  HandOverLocked(VxSecretEntry{mFields.mAccountName, aPassword});
}
std::string VxUserStore::GetEmail() const { return Read(&Fields::mEmail); }
void VxUserStore::SetEmail(const std::string& aEmail) { Write(&Fields::mEmail, aEmail); }

// ---- Profile ----
std::string VxUserStore::GetDisplayName() const { return Read(&Fields::mDisplayName); }
void VxUserStore::SetDisplayName(const std::string& aDisplayName) { Write(&Fields::mDisplayName, aDisplayName); }
std::string VxUserStore::GetBio() const { return Read(&Fields::mBio); }
void VxUserStore::SetBio(const std::string& aBio) { Write(&Fields::mBio, aBio); }
std::string VxUserStore::GetAvatar() const { return Read(&Fields::mAvatar); }
void VxUserStore::SetAvatar(const std::string& aAvatar) { Write(&Fields::mAvatar, aAvatar); }
std::string VxUserStore::GetBadges() const { return Read(&Fields::mBadges); }
void VxUserStore::SetBadges(const std::string& aBadges) { Write(&Fields::mBadges, aBadges); }
std::int64_t VxUserStore::GetScore() const { return Read(&Fields::mScore); }
void VxUserStore::SetScore(std::int64_t aScore) { Write(&Fields::mScore, aScore); }
std::int64_t VxUserStore::GetFollowers() const { return Read(&Fields::mFollowers); }
void VxUserStore::SetFollowers(std::int64_t aCount) { Write(&Fields::mFollowers, aCount); }
std::int64_t VxUserStore::GetDiscoveries() const { return Read(&Fields::mDiscoveries); }
void VxUserStore::SetDiscoveries(std::int64_t aCount) { Write(&Fields::mDiscoveries, aCount); }
std::int64_t VxUserStore::GetRemixes() const { return Read(&Fields::mRemixes); }
void VxUserStore::SetRemixes(std::int64_t aCount) { Write(&Fields::mRemixes, aCount); }
std::vector<std::string> VxUserStore::GetLinks() const { return Read(&Fields::mLinks); }
void VxUserStore::SetLinks(std::vector<std::string> aLinks) { Write(&Fields::mLinks, std::move(aLinks)); }

// ---- Recent files, time stamps, folders, SoundFonts ----
std::vector<std::string> VxUserStore::GetRecentProjects() const { return Read(&Fields::mRecentFiles); }
std::int64_t VxUserStore::GetLastLogin() const { return Read(&Fields::mLastLogin); }
void VxUserStore::SetLastLogin(std::int64_t aTime) { Write(&Fields::mLastLogin, aTime); }
std::string VxUserStore::GetProjectFolder() const { return Read(&Fields::mProjectFolder); }
void VxUserStore::SetProjectFolder(const std::string& aFolder) { Write(&Fields::mProjectFolder, aFolder); }
std::string VxUserStore::GetMidiImportFolder() const { return Read(&Fields::mMidiImportFolder); }
void VxUserStore::SetMidiImportFolder(const std::string& aFolder) { Write(&Fields::mMidiImportFolder, aFolder); }
std::string VxUserStore::GetSoundfontFolder() const { return Read(&Fields::mSoundfontFolder); }
void VxUserStore::SetSoundfontFolder(const std::string& aFolder) { Write(&Fields::mSoundfontFolder, aFolder); }
std::string VxUserStore::GetMidiExportFolder() const { return Read(&Fields::mMidiExportFolder); }
void VxUserStore::SetMidiExportFolder(const std::string& aFolder) { Write(&Fields::mMidiExportFolder, aFolder); }
std::string VxUserStore::GetAudioExportFolder() const { return Read(&Fields::mAudioExportFolder); }
void VxUserStore::SetAudioExportFolder(const std::string& aFolder) { Write(&Fields::mAudioExportFolder, aFolder); }
std::vector<std::string> VxUserStore::GetSoundfontPaths() const { return Read(&Fields::mSoundfontPaths); }
void VxUserStore::SetSoundfontPaths(std::vector<std::string> aPaths) {
  Write(&Fields::mSoundfontPaths, std::move(aPaths));
}

// ---- Likes, follows, last like, flags ----
std::vector<std::int64_t> VxUserStore::GetLikedDiscoveries() const { return Read(&Fields::mLikedDiscoveries); }
std::vector<std::int64_t> VxUserStore::GetLikedRemixes() const { return Read(&Fields::mLikedRemixes); }
std::vector<std::int64_t> VxUserStore::GetFollowedArtists() const { return Read(&Fields::mFollowedArtists); }
std::int64_t VxUserStore::GetLastLike() const { return Read(&Fields::mLastLike); }
void VxUserStore::SetLastLike(std::int64_t aTime) { Write(&Fields::mLastLike, aTime); }
bool VxUserStore::IsPleaseNoteShownAtLogIn() const { return Read(&Fields::mPleaseNoteShownAtLogIn); }
void VxUserStore::SetPleaseNoteShownAtLogIn(bool aFlag) { Write(&Fields::mPleaseNoteShownAtLogIn, aFlag); }
bool VxUserStore::IsHelpPanelOpen() const { return Read(&Fields::mHelpPanelOpen); }
void VxUserStore::SetHelpPanelOpen(bool aFlag) { Write(&Fields::mHelpPanelOpen, aFlag); }
bool VxUserStore::IsWelcomeShownAtLogIn() const { return Read(&Fields::mWelcomeShownAtLogIn); }
void VxUserStore::SetWelcomeShownAtLogIn(bool aFlag) { Write(&Fields::mWelcomeShownAtLogIn, aFlag); }

// ---- Start-up ----
void VxUserStore::SetDataFolder(const std::string& aDataFolder) {
  std::lock_guard<std::mutex> lock(mLock);
  mDataFolder = aDataFolder;
}

int VxUserStore::Prepare() { return 0; }

// ---- Recent album files ----
void VxUserStore::AddRecentProject(const std::string& aPath) {
  std::lock_guard<std::mutex> lock(mLock);
  auto& list = mFields.mRecentFiles;
  if (std::find(list.begin(), list.end(), aPath) != list.end()) return;
  list.insert(list.begin(), aPath);
  list.pop_back();
}

void VxUserStore::RemoveRecentProject(std::int64_t aIndex) {
  const bool inRange = aIndex >= 0 && aIndex < static_cast<std::int64_t>(VX_RECENT_FILES);
  ReportIfFalse(VX_RECENT_REMOVE_SITE, inRange);
  if (!inRange) return;
  std::lock_guard<std::mutex> lock(mLock);
  auto& list = mFields.mRecentFiles;
  // The list always holds five entries (loading pads or cuts a hand-made list).
  if (static_cast<std::size_t>(aIndex) >= list.size()) return;
  list.erase(list.begin() + aIndex);
  list.emplace_back();
}

// ---- Likes and follows ----
bool VxUserStore::AddId(std::vector<std::int64_t> Fields::*aList, std::int64_t aId) {
  std::lock_guard<std::mutex> lock(mLock);
  auto& list = mFields.*aList;
  if (std::find(list.begin(), list.end(), aId) != list.end()) return false;
  list.push_back(aId);
  return true;
}

bool VxUserStore::HasId(std::vector<std::int64_t> Fields::*aList, std::int64_t aId) const {
  std::lock_guard<std::mutex> lock(mLock);
  const auto& list = mFields.*aList;
  return std::find(list.begin(), list.end(), aId) != list.end();
}

bool VxUserStore::AddLikedDiscovery(std::int64_t aUploadId) { return AddId(&Fields::mLikedDiscoveries, aUploadId); }
bool VxUserStore::AddLikedRemix(std::int64_t aUploadId) { return AddId(&Fields::mLikedRemixes, aUploadId); }
bool VxUserStore::AddFollowedArtist(std::int64_t aUserId) { return AddId(&Fields::mFollowedArtists, aUserId); }
bool VxUserStore::IsDiscoveryLiked(std::int64_t aUploadId) const {
  return HasId(&Fields::mLikedDiscoveries, aUploadId);
}
bool VxUserStore::IsRemixLiked(std::int64_t aUploadId) const { return HasId(&Fields::mLikedRemixes, aUploadId); }
bool VxUserStore::IsArtistFollowed(std::int64_t aUserId) const { return HasId(&Fields::mFollowedArtists, aUserId); }

bool VxUserStore::RemoveFollowedArtist(std::int64_t aUserId) {
  std::lock_guard<std::mutex> lock(mLock);
  auto& list = mFields.mFollowedArtists;
  const auto it = std::find(list.begin(), list.end(), aUserId);
  if (it == list.end()) return false;
  list.erase(it);
  return true;
}
