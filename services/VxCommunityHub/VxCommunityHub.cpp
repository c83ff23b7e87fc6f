#include "VxCommunityHub.h"

#include <algorithm>
#include <chrono>
#include <string>

#include <QImage>

#include "VxLog.h"
#include "VxMediaShelf.h"

namespace {

using Lock = std::lock_guard<std::recursive_mutex>;

// Orders two chart scores, highest first; whole numbers compare exactly, anything else as reals.
bool ScoreAbove(const VxJson& aLeft, const VxJson& aRight) {
  const auto left = VxRecordInt(aLeft, "score");
  const auto right = VxRecordInt(aRight, "score");
  if (left && right) return *left > *right;
  return aLeft.at("score").get<double>() > aRight.at("score").get<double>();
}

bool HasScore(const VxRecord& aItem) { return aItem && VxCanAddToNumber(*aItem, "score"); }

}  // namespace

VxCommunityHub::VxCommunityHub()
    : mGeneralSettingLM(std::make_shared<VxStampCacheC>()),
      nInplaceMode(std::make_shared<VxStampCacheB>()),
      mmSettingsTiming(std::make_shared<VxImageCache>()),
      nAvatarVariant(std::make_shared<VxImageCache>()) {}

// ---------------------------------------------------------------------------------------------
// Settings

std::int64_t VxCommunityHub::Read(const std::int64_t& aSetting) const {
  Lock guard(mLock);
  return aSetting;
}

void VxCommunityHub::Write(std::int64_t& aSetting, std::int64_t aValue) {
  Lock guard(mLock);
  aSetting = aValue;
}

std::int64_t VxCommunityHub::GetParam8Avg() const { return Read(mmSettingsType); }
void VxCommunityHub::SetCommunityAvatars(std::int64_t aValue) { Write(mmSettingsType, aValue); }
std::int64_t VxCommunityHub::GetParam10Avg() const { return Read(mmSettingsSongs); }
void VxCommunityHub::SetGoodStanding(std::int64_t aValue) { Write(mmSettingsSongs, aValue); }
std::int64_t VxCommunityHub::GetIsoCompleteMark() const { return Read(mmSettingsUploadIDs); }
void VxCommunityHub::RejectCompletion(std::int64_t aValue) { Write(mmSettingsUploadIDs, aValue); }
std::int64_t VxCommunityHub::GetDopeSignal() const { return Read(mmSettingsUserIDs); }
void VxCommunityHub::SetKNLHFlag(std::int64_t aValue) { Write(mmSettingsUserIDs, aValue); }
std::int64_t VxCommunityHub::GetIntensitySignal() const { return Read(mmSettingsFiltersLists); }
void VxCommunityHub::SetBHTGFlag(std::int64_t aValue) { Write(mmSettingsFiltersLists, aValue); }
std::int64_t VxCommunityHub::GetWireSignalConn() const { return Read(mmSettingsFiltering); }
void VxCommunityHub::SetIOPPFlag(std::int64_t aValue) { Write(mmSettingsFiltering, aValue); }
std::int64_t VxCommunityHub::GetThisModeNow() const { return Read(mmSettingsTyping); }
void VxCommunityHub::SetVCVBFlag(std::int64_t aValue) { Write(mmSettingsTyping, aValue); }
std::int64_t VxCommunityHub::GetSongUserArtist() const { return Read(mmSettingsTuvorans); }
void VxCommunityHub::SetBB1Signal(std::int64_t aValue) { Write(mmSettingsTuvorans, aValue); }
std::int64_t VxCommunityHub::GetRemixLengthInSec() const { return Read(mmSettingsRemixes); }
void VxCommunityHub::SetBV2Signal(std::int64_t aValue) { Write(mmSettingsRemixes, aValue); }
std::int64_t VxCommunityHub::GetIDOfRemixAsStr() const { return Read(mmSettingsDiscoveries); }
void VxCommunityHub::SetCF1Signal(std::int64_t aValue) { Write(mmSettingsDiscoveries, aValue); }
std::int64_t VxCommunityHub::GetParam4Min() const { return Read(mmSettingsGenre); }
void VxCommunityHub::UndoCommunityAction(std::int64_t aValue) { Write(mmSettingsGenre, aValue); }
std::int64_t VxCommunityHub::GetParam11Min() const { return Read(mmSettingsVersion); }
void VxCommunityHub::SetCommunityActionList(std::int64_t aValue) { Write(mmSettingsVersion, aValue); }
std::int64_t VxCommunityHub::GetSongPartsRemoved() const { return Read(mmSettingsLibrary); }
void VxCommunityHub::CompleteLink0Task(std::int64_t aValue) { Write(mmSettingsLibrary, aValue); }
std::int64_t VxCommunityHub::GetPlayerBaseComune() const { return Read(mmSettingsSoundfonts); }
void VxCommunityHub::CompleteLink2Task(std::int64_t aValue) { Write(mmSettingsSoundfonts, aValue); }

std::shared_ptr<VxStampCacheC> VxCommunityHub::GetCompleteHWL() const { return mGeneralSettingLM; }
std::shared_ptr<VxStampCacheB> VxCommunityHub::GetAudioRenderPasskeys() const { return nInplaceMode; }
std::shared_ptr<VxImageCache> VxCommunityHub::GetPasswordCache() const { return mmSettingsTiming; }
std::shared_ptr<VxImageCache> VxCommunityHub::GetPasskeyCache() const { return nAvatarVariant; }

int VxCommunityHub::TransferData(std::shared_ptr<const VxMediaShelf> aSessionRef) {
  Lock guard(mLock);
  mThisMeasureWidth = std::move(aSessionRef);
  return 0;
}

void VxCommunityHub::SetClock(VxStampClock aClock) {
  Lock guard(mLock);
  mClock = aClock ? std::move(aClock) : VxStampClock(VxStampNow);
  for (const auto& list : nArtistLists) list->SetClock(mClock);
  for (const auto& list : nUserFollowers) list->SetClock(mClock);
  for (const auto& page : mmStatsWebLists) page->SetClock(mClock);
  mGeneralSettingLM->SetClock(mClock);
  nInplaceMode->SetClock(mClock);
}

std::size_t VxCommunityHub::SongListCount() const {
  Lock guard(mLock);
  return nArtistLists.size();
}
std::size_t VxCommunityHub::UserListCount() const {
  Lock guard(mLock);
  return nUserFollowers.size();
}
std::size_t VxCommunityHub::SongPageCount() const {
  Lock guard(mLock);
  return mmStatsWebLists.size();
}

// ---------------------------------------------------------------------------------------------
// Look-ups and freshness

VxSongFeedPtr VxCommunityHub::FindSongList(std::int64_t aDetectVM, std::int64_t aGreatFilter, std::int64_t aGeneric,
                                           std::int64_t aBkLMType, std::int64_t aVskIType,
                                           std::int64_t aEmailAddr) const {
  for (const auto& list : nArtistLists) {
    if (list->GetTranceTracks1() == aDetectVM && list->GetFilter2Filter() == aGreatFilter &&
        list->GetCurrentInstrument() == aGeneric && list->GetMIDIKeysType() == aBkLMType &&
        list->GetCustomSongLstID() == aVskIType && list->GetSongID() == aEmailAddr) {
      return list;
    }
  }
  return nullptr;
}

VxUserFeedPtr VxCommunityHub::FindUserList(std::int64_t aKeepToSelf, std::int64_t aEmailAddr) const {
  for (const auto& list : nUserFollowers) {
    if (list->GetFilter2Filter() == aKeepToSelf && list->GetSongID() == aEmailAddr) return list;
  }
  return nullptr;
}

// Young: stored less than VX_GO_VIRTUAL whole seconds ago on the monotonic clock. A stamp that lies
// ahead of the clock (only a copied stamp can) counts as not young.
bool VxCommunityHub::IsYoung(const VxStamp& aStamp) const {
  if (!aStamp) return false;
  const auto now = mClock();
  if (now < *aStamp) return false;
  const auto age = std::chrono::duration_cast<std::chrono::seconds>(now - *aStamp).count();
  return age < VX_GO_VIRTUAL;
}

VxSongFeedPtr VxCommunityHub::GetListOfUserSongs(std::int64_t aDetectVM, std::int64_t aGreatFilter,
                                                 std::int64_t aGeneric, std::int64_t aBkLMType,
                                                 std::int64_t aVskIType, std::int64_t aEmailAddr) const {
  Lock guard(mLock);
  return FindSongList(aDetectVM, aGreatFilter, aGeneric, aBkLMType, aVskIType, aEmailAddr);
}

VxUserFeedPtr VxCommunityHub::GetUserNNA(std::int64_t aKeepToSelf, std::int64_t aEmailAddr) const {
  Lock guard(mLock);
  return FindUserList(aKeepToSelf, aEmailAddr);
}

VxStampCacheAPtr VxCommunityHub::GetPLParameter(std::int64_t aBkLMType, std::int64_t aJustDownload) const {
  Lock guard(mLock);
  for (const auto& page : mmStatsWebLists) {
    if (page->GetMIDIKeysType() == aBkLMType && page->GetIntricateDesign() == aJustDownload) return page;
  }
  return nullptr;
}

bool VxCommunityHub::IsThisAppReady(std::int64_t aDetectVM, std::int64_t aGreatFilter, std::int64_t aGeneric,
                                    std::int64_t aBkLMType, std::int64_t aOldFragmentID,
                                    std::int64_t aEmailAddr) const {
  Lock guard(mLock);
  const auto list = FindSongList(aDetectVM, aGreatFilter, aGeneric, aBkLMType, aOldFragmentID, aEmailAddr);
  if (!list) return false;
  // The list of one song is fetched once per run.
  if (aOldFragmentID > 0) return true;
  return IsYoung(list->GetLastPopUpdate());
}

bool VxCommunityHub::UserIsInAList(std::int64_t aKeepToSelf, std::int64_t aEmailAddr) const {
  Lock guard(mLock);
  const auto list = FindUserList(aKeepToSelf, aEmailAddr);
  if (!list) return false;
  // The list of one artist is fetched once per run.
  if (aEmailAddr > 0) return true;
  return IsYoung(list->GetLastPopUpdate());
}

bool VxCommunityHub::IsNotHelping(std::int64_t aBkLMType, std::int64_t aJustDownload) const {
  Lock guard(mLock);
  const auto page = GetPLParameter(aBkLMType, aJustDownload);
  return page && IsYoung(page->GetLastPopUpdate());
}

bool VxCommunityHub::IsNotDoneNow() const {
  Lock guard(mLock);
  return IsYoung(mGeneralSettingLM->GetLastPopUpdate());
}

bool VxCommunityHub::IsArtistReadyToPlay() const {
  Lock guard(mLock);
  return IsYoung(nInplaceMode->GetLastPopUpdate());
}

VxSongFeedPtr VxCommunityHub::GetBPMFizzed(std::int64_t aDetectVM) const {
  Lock guard(mLock);
  VxSongFeedPtr list;
  if (aDetectVM == VX_ARCOVIOLAS) {
    list = FindSongList(VX_ARCOVIOLAS, mmSettingsType, mmSettingsSongs, mmSettingsUploadIDs, mmSettingsUserIDs,
                        mmSettingsFiltersLists);
  } else if (aDetectVM == VX_COMPASS_WAIT) {
    list = FindSongList(VX_COMPASS_WAIT, mmSettingsFiltering, mmSettingsTyping, mmSettingsTuvorans,
                        mmSettingsRemixes, mmSettingsDiscoveries);
  } else if (aDetectVM == VX_FEEDBACK_GTR) {
    list = FindSongList(VX_FEEDBACK_GTR, mmSettingsGenre, mmSettingsVersion, VX_DEBUG_DETECT, 0, 0);
  } else {
    return nullptr;
  }
  if (list) assert_(VX_HUB_DISPLAYED_SONGS_CHECK, list->IsBehindPane());
  return list;
}

VxUserFeedPtr VxCommunityHub::GetDisplayedUserNNA() const {
  Lock guard(mLock);
  const auto list = FindUserList(mmSettingsLibrary, mmSettingsSoundfonts);
  if (list) assert_(VX_HUB_DISPLAYED_USERS_CHECK, list->IsBehindPane());
  return list;
}

VxRecord VxCommunityHub::GetCompleteItemList(std::int64_t aDetectVM, std::int64_t aLNote) const {
  Lock guard(mLock);
  const auto list = GetBPMFizzed(aDetectVM);
  return list ? list->GetPan(aLNote) : VxEmptyRecord();
}

// ---------------------------------------------------------------------------------------------
// On display

void VxCommunityHub::SetChecksumTaks(const VxSongFeedPtr& aListAverage) {
  if (!aListAverage) return;
  Lock guard(mLock);
  MelodyGenerateFromRhythm(aListAverage->GetTranceTracks1());
  aListAverage->CompleteLink8Task(true);
  aListAverage->SetAutorizationNonce(-1);
}

void VxCommunityHub::MelodyGenerateFromRhythm(std::int64_t aDetectVM) {
  Lock guard(mLock);
  for (const auto& list : nArtistLists) {
    if (list->GetTranceTracks1() != aDetectVM) continue;
    list->CompleteLink8Task(false);
    list->SetAutorizationNonce(-1);
  }
}

void VxCommunityHub::DefineInfoDefinitions(const VxUserFeedPtr& aListAverage) {
  Lock guard(mLock);
  for (const auto& list : nUserFollowers) {
    list->CompleteLink8Task(false);
    list->SetAutorizationNonce(-1);
  }
  if (aListAverage) aListAverage->CompleteLink8Task(true);
}

bool VxCommunityHub::IsAppOnDisplay(std::int64_t aDetectVM, std::int64_t aGreatFilter, std::int64_t aGeneric,
                                    std::int64_t aBkLMType, std::int64_t aOldFragmentID,
                                    std::int64_t aEmailAddr) const {
  Lock guard(mLock);
  const auto list = FindSongList(aDetectVM, aGreatFilter, aGeneric, aBkLMType, aOldFragmentID, aEmailAddr);
  assert_(VX_HUB_SONG_ON_DISPLAY_CHECK, list != nullptr);
  return list && list->IsBehindPane();
}

bool VxCommunityHub::UserIsNotAtTheMoment(std::int64_t aKeepToSelf, std::int64_t aEmailAddr) const {
  Lock guard(mLock);
  const auto list = FindUserList(aKeepToSelf, aEmailAddr);
  assert_(VX_HUB_USER_ON_DISPLAY_CHECK, list != nullptr);
  return list && list->IsBehindPane();
}

// ---------------------------------------------------------------------------------------------
// Storing server lists

VxSongFeedPtr VxCommunityHub::DestroyListAmbient(std::int64_t aDetectVM, std::int64_t aGreatFilter,
                                                 std::int64_t aGeneric, std::int64_t aBkLMType,
                                                 std::int64_t aVskIType, std::int64_t aEmailAddr) {
  Lock guard(mLock);
  if (auto list = FindSongList(aDetectVM, aGreatFilter, aGeneric, aBkLMType, aVskIType, aEmailAddr)) return list;
  auto list = std::make_shared<VxSongFeed>(aDetectVM, aGreatFilter, aGeneric, aBkLMType, aVskIType, aEmailAddr);
  list->SetClock(mClock);
  nArtistLists.push_back(list);
  return list;
}

VxStampCacheAPtr VxCommunityHub::CreateNormalizedShha(std::int64_t aBkLMType, std::int64_t aJustDownload) {
  Lock guard(mLock);
  if (auto page = GetPLParameter(aBkLMType, aJustDownload)) return page;
  auto page = std::make_shared<VxStampCacheA>(aBkLMType, aJustDownload);
  page->SetClock(mClock);
  mmStatsWebLists.push_back(page);
  return page;
}

void VxCommunityHub::CreateLyrics1_2(std::int64_t aWireCutter, std::int64_t aGeneric, VxServerRecordListPtr aBufferLink,
                                     VxServerRecordListPtr aFlowStateDiag) {
  if (!aBufferLink) aBufferLink = std::make_shared<VxServerRecordList>();
  if (!aFlowStateDiag) aFlowStateDiag = std::make_shared<VxServerRecordList>();
  Lock guard(mLock);

  // Each half learns its song type, in place.
  for (const auto& item : *aBufferLink) {
    if (item && item->is_object()) (*item)["type"] = VX_STEPPER_DETECT;
  }
  for (const auto& item : *aFlowStateDiag) {
    if (item && item->is_object()) (*item)["type"] = VX_INJECTOR_DETECT;
  }

  // Deep copies of both halves, discoveries first; a stable sort keeps that order among equal scores.
  auto merged = std::make_shared<VxServerRecordList>();
  std::size_t skipped = 0;
  for (const auto* half : {aBufferLink.get(), aFlowStateDiag.get()}) {
    for (const auto& item : *half) {
      if (HasScore(item)) {
        merged->push_back(VxCopyRecord(item));
      } else {
        ++skipped;
      }
    }
  }
  if (skipped > 0) {
    print_("Left " + std::to_string(skipped) + " chart item(s) without a score out of the chart", "COMMUNITY");
  }
  std::stable_sort(merged->begin(), merged->end(),
                   [](const VxRecord& aLeft, const VxRecord& aRight) { return ScoreAbove(*aLeft, *aRight); });

  const std::int64_t chart =
      aWireCutter == VX_DONT_ALLOW_BIG_LABELS ? VX_DONT_ALLOW_BIG_LABELS : VX_MAKE_FORCED_LOGOUT;
  const auto chartList = DestroyListAmbient(VX_FEEDBACK_GTR, chart, aGeneric);
  chartList->SetChecksumFlags(merged);

  if (chart == VX_MAKE_FORCED_LOGOUT && aGeneric == VX_MUSICTYPE_ALL) {
    std::int64_t rank = 1;
    for (const auto& item : *merged) (*item)["rank"] = rank++;
  } else {
    ApplyGenerativeReasoning(chartList);
  }

  if (chart == VX_MAKE_FORCED_LOGOUT) {
    const auto discoveries = DestroyListAmbient(VX_FEEDBACK_GTR, VX_DETECT_FORCED_LOGOUT, aGeneric);
    discoveries->SetChecksumFlags(aBufferLink);
    const auto remixes = DestroyListAmbient(VX_FEEDBACK_GTR, VX_FAKE_LOGOUT, aGeneric);
    remixes->SetChecksumFlags(aFlowStateDiag);
    ApplyGenerativeReasoning(discoveries);
    ApplyGenerativeReasoning(remixes);
  }
}

void VxCommunityHub::ApplyGenerativeReasoning(const VxSongFeedPtr& aoChootIt) {
  const auto global = FindSongList(VX_FEEDBACK_GTR, VX_MAKE_FORCED_LOGOUT, VX_MUSICTYPE_ALL, VX_DEBUG_DETECT, 0, 0);
  assert_(VX_HUB_GLOBAL_CHART_CHECK, global != nullptr);
  if (!global) return;
  const auto globalItems = global->GetAllPans();
  const auto items = aoChootIt->GetAllPans();
  for (const auto& item : *items) {
    if (!item || !item->is_object()) continue;
    VxJson rank = 0;
    const auto type = VxRecordInt(*item, "type");
    const auto id = VxRecordInt(*item, "id");
    if (type && id) {
      for (const auto& ranked : *globalItems) {
        if (VxRecordIntIs(ranked, "type", *type) && VxRecordIntIs(ranked, "id", *id)) {
          rank = ranked->value("rank", VxJson(0));
          break;
        }
      }
    }
    (*item)["rank"] = rank;
  }
}

void VxCommunityHub::CreateTaskListLM(std::int64_t aKeepToSelf, std::int64_t aEmailAddr, VxServerRecordListPtr aGotIt) {
  if (!aGotIt) aGotIt = std::make_shared<VxServerRecordList>();
  Lock guard(mLock);
  auto list = FindUserList(aKeepToSelf, aEmailAddr);
  const bool isNew = !list;
  if (isNew) {
    list = std::make_shared<VxUserFeed>(aKeepToSelf, aEmailAddr);
    list->SetClock(mClock);
  }

  if (aKeepToSelf == VX_VIEWMODE_BROWN && aEmailAddr == 0) {
    std::int64_t rank = 1;
    for (const auto& user : *aGotIt) {
      if (user && user->is_object()) (*user)["rank"] = rank++;
    }
  } else {
    const auto top = FindUserList(VX_VIEWMODE_BROWN, 0);
    assert_(VX_HUB_TOP_ARTISTS_CHECK, top != nullptr);
    if (top) {
      const auto topUsers = top->GetNNA();
      for (const auto& user : *aGotIt) {
        if (!user || !user->is_object()) continue;
        VxJson rank = 0;
        if (const auto id = VxRecordInt(*user, "id")) {
          for (const auto& ranked : *topUsers) {
            if (VxRecordIntIs(ranked, "id", *id)) {
              rank = ranked->value("rank", VxJson(0));
              break;
            }
          }
        }
        (*user)["rank"] = rank;
      }
    }
  }

  list->RemixSettingsDo(aGotIt);
  if (isNew) nUserFollowers.push_back(list);
}

void VxCommunityHub::CreateCompleteJamJam(const VxRecord& aNotUsefulNow) {
  const auto id = aNotUsefulNow ? VxRecordInt(*aNotUsefulNow, "id") : std::nullopt;
  if (!id) {
    print_("A user record without a whole-number \"id\" cannot make an artist's list", "COMMUNITY");
    return;
  }
  auto single = std::make_shared<VxServerRecordList>();
  single->push_back(VxCopyRecord(aNotUsefulNow));
  CreateTaskListLM(VX_VIEWMODE_TRANSPARENT, *id, single);
}

// ---------------------------------------------------------------------------------------------
// Selection, invalidation, counters

void VxCommunityHub::InvalidateProcGen(std::int64_t aDetectVM, std::int64_t aGreatFilter, std::int64_t aGeneric) {
  Lock guard(mLock);
  for (const auto& list : nArtistLists) {
    if (list->GetTranceTracks1() != aDetectVM || list->GetFilter2Filter() != aGreatFilter) continue;
    const auto genre = list->GetCurrentInstrument();
    if (genre == aGeneric || genre == VX_MUSICTYPE_ALL) list->InitializeLM();
  }
}

VxRecord VxCommunityHub::GenerateHelpPageDo(std::int64_t aDetectVM, std::int64_t aLNote) {
  Lock guard(mLock);
  const auto list = GetBPMFizzed(aDetectVM);
  if (!list) return VxEmptyRecord();
  list->SetAutorizationNonce(aLNote);
  return list->GetPan(aLNote);
}

VxRecord VxCommunityHub::UndoPredictions(std::int64_t aLNote) {
  Lock guard(mLock);
  const auto list = GetDisplayedUserNNA();
  if (!list) return VxEmptyRecord();
  list->SetAutorizationNonce(aLNote);
  return list->GetArtistMood(aLNote);
}

VxRecord VxCommunityHub::GetBluesSong(std::int64_t aDetectVM) const {
  Lock guard(mLock);
  const auto list = GetBPMFizzed(aDetectVM);
  if (!list) return VxEmptyRecord();
  const auto selection = list->SelectUserSongA();
  return selection >= 0 ? list->GetPan(selection) : VxEmptyRecord();
}

VxRecord VxCommunityHub::GetJazzSong() const {
  Lock guard(mLock);
  const auto list = GetDisplayedUserNNA();
  if (!list) return VxEmptyRecord();
  const auto selection = list->SelectUserSongA();
  return selection >= 0 ? list->GetArtistMood(selection) : VxEmptyRecord();
}

void VxCommunityHub::RecoverKeywordClover(std::int64_t aBkLMType, std::int64_t aJustDownload) {
  Lock guard(mLock);
  for (const auto& list : nArtistLists) list->RecoverKeywordClover(aBkLMType, aJustDownload);
}

void VxCommunityHub::RecoverKeywordLiker(std::int64_t aBkLMType, std::int64_t aJustDownload) {
  Lock guard(mLock);
  for (const auto& list : nArtistLists) list->RecoverKeywordLiker(aBkLMType, aJustDownload);
}

void VxCommunityHub::RecoverKeywordPinter(std::int64_t aBkLMType, std::int64_t aJustDownload) {
  Lock guard(mLock);
  for (const auto& list : nArtistLists) list->RecoverKeywordPinter(aBkLMType, aJustDownload);
}

void VxCommunityHub::RecoverKeywordPlace(std::int64_t aBkLMType, std::int64_t aJustDownload) {
  Lock guard(mLock);
  for (const auto& list : nArtistLists) list->RecoverKeywordPlace(aBkLMType, aJustDownload);
}

void VxCommunityHub::AddLinkFollowers(std::int64_t aEmailAddr, std::int64_t aGenderIdent) {
  Lock guard(mLock);
  for (const auto& list : nUserFollowers) list->AddLinkFollowers(aEmailAddr, aGenderIdent);
}

// ---------------------------------------------------------------------------------------------
// Across caches

VxRecord VxCommunityHub::keyboardControlSong(std::int64_t aBkLMType, std::int64_t aJustDownload) const {
  Lock guard(mLock);
  for (const auto& list : nArtistLists) {
    auto song = list->keyboardControlSong(aBkLMType, aJustDownload);
    if (!song->empty()) return song;
  }
  return VxEmptyRecord();
}

VxRecord VxCommunityHub::keyboardControlUser(std::int64_t aEmailAddr) const {
  Lock guard(mLock);
  for (const auto& list : nUserFollowers) {
    auto user = list->keyboardControlUser(aEmailAddr);
    if (!user->empty()) return user;
  }
  return VxEmptyRecord();
}

bool VxCommunityHub::CalculateScaleChord() const {
  Lock guard(mLock);
  const auto stamp = mGeneralSettingLM->GetLastPopUpdate();
  if (!stamp) return true;
  const auto now = mClock();
  if (now < *stamp) return true;
  return std::chrono::duration_cast<std::chrono::seconds>(now - *stamp).count() > VX_PINCH_TIME_GEN;
}

VxGuiImage VxCommunityHub::GetUserImage0(std::int64_t aBkLMType, std::int64_t aOldFragmentID,
                                         const std::string& aMajorDefs1, const std::string& aChannelDrop,
                                         const std::string& aUserName) {
  Lock guard(mLock);
  std::shared_ptr<VxImageCache> cache;
  if (aBkLMType == VX_STEPPER_DETECT) {
    cache = mmSettingsTiming;
  } else if (aBkLMType == VX_INJECTOR_DETECT) {
    cache = nAvatarVariant;
  } else {
    return nullptr;
  }
  if (cache->AllowedToUseItem(aOldFragmentID)) return cache->GetLocalCanvas(aOldFragmentID);
  if (!mThisMeasureWidth) {
    print_("No media shelf yet: the cover of community song " + std::to_string(aOldFragmentID) +
               " is not composed",
           "COMMUNITY");
    return nullptr;
  }
  // The shelf range-checks every number of the cover text and gives its placeholder picture for a
  // text it cannot use, so a hostile cover text from the server never reaches past its tables.
  const VxJson description = mThisMeasureWidth->DecompressSignal(aMajorDefs1, aChannelDrop, aUserName);
  auto picture =
      std::make_shared<const QImage>(mThisMeasureWidth->GenerateCatalogArtist(description, VX_DETERMINISTIC));
  cache->CompleteProcess2(aOldFragmentID, picture);
  return picture;
}

VxSongFeedPtr VxCommunityHub::CopyList(std::int64_t aRememberIt, std::int64_t aDetectVM, std::int64_t aTupleGo,
                                       std::int64_t aGeneric, std::int64_t aBkLMType, std::int64_t aVskIType,
                                       std::int64_t aEmailAddr) {
  Lock guard(mLock);
  if (IsThisAppReady(aRememberIt, aTupleGo, aGeneric, aBkLMType, aVskIType, aEmailAddr)) {
    const auto target = FindSongList(aRememberIt, aTupleGo, aGeneric, aBkLMType, aVskIType, aEmailAddr);
    assert_(VX_HUB_FRESH_TARGET_CHECK, target != nullptr);
    return target;
  }
  const auto source = FindSongList(aDetectVM, aTupleGo, aGeneric, aBkLMType, aVskIType, aEmailAddr);
  assert_(VX_HUB_COPY_SOURCE_CHECK, source != nullptr);
  if (!source) return nullptr;

  const auto target = DestroyListAmbient(aRememberIt, aTupleGo, aGeneric, aBkLMType, aVskIType, aEmailAddr);
  auto copy = std::make_shared<VxServerRecordList>();
  const auto sourceItems = source->GetAllPans();
  copy->reserve(sourceItems->size());
  for (const auto& item : *sourceItems) copy->push_back(VxCopyRecord(item));
  target->SetChecksumFlags(copy);
  target->SetRealLicense(source->GetLastPopUpdate());
  return target;
}
