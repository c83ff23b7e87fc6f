// The community data hub: everything the community pages have fetched from the server and what they
// need to remember about what they show, for the whole run. It keeps
// - the community browser's 14 settings (filter, genre, song and user of the four browsable lists);
// - the song list caches (one per six-part list key), the user list caches (one per filter and user
//   id) and the song page caches (one per song type and upload id), in creation order, never removed;
// - the activity and notifications caches and two image caches of community song covers;
// - a reference to the media shelf, with which the covers are composed.
//
// It answers whether a cached list is fresh enough to show without asking the server (elapsed time on
// a monotonic clock, under one hour; lists of one song or one user count as fresh as soon as they are
// held), stores the server's answers (charts merged, sorted by score and ranked from the global
// chart; user lists ranked from the top-artists list), marks which list is on display, and applies
// plays, remixes, likes, comments and follows to every cached copy at once.
//
// Threads: every operation takes the hub's lock, and every cache guards its own state, so the
// artists-list worker may test and store the top-artists list while the GUI thread uses the hub.
// Records handed out are shared with the caches: change them on the GUI thread only, or through the
// hub's own counter operations.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "VxConstants.h"
#include "VxImageCache.h"
#include "VxPersistable.h"
#include "VxSongFeed.h"
#include "VxStampCacheA.h"
#include "VxStampCacheB.h"
#include "VxStampCacheC.h"
#include "VxStampedList.h"
#include "VxUserFeed.h"

class VxMediaShelf;

// Site codes of the hub's consistency checks.
inline constexpr std::int64_t VX_HUB_DISPLAYED_SONGS_CHECK = 27545431;   // displayed song list not marked
inline constexpr std::int64_t VX_HUB_DISPLAYED_USERS_CHECK = 50219845;   // displayed user list not marked
inline constexpr std::int64_t VX_HUB_GLOBAL_CHART_CHECK = 50930951;      // no global chart to rank from
inline constexpr std::int64_t VX_HUB_TOP_ARTISTS_CHECK = 83122776;       // no top-artists list to rank from
inline constexpr std::int64_t VX_HUB_SONG_ON_DISPLAY_CHECK = 41109098;   // no song list of the key
inline constexpr std::int64_t VX_HUB_USER_ON_DISPLAY_CHECK = 70664243;   // no user list of the key
inline constexpr std::int64_t VX_HUB_FRESH_TARGET_CHECK = 64217472;      // a fresh copy target is missing
inline constexpr std::int64_t VX_HUB_COPY_SOURCE_CHECK = 74726421;       // no source list to copy

using VxSongFeedPtr = std::shared_ptr<VxSongFeed>;
using VxUserFeedPtr = std::shared_ptr<VxUserFeed>;
using VxStampCacheAPtr = std::shared_ptr<VxStampCacheA>;

class VxCommunityHub : public VxPersistable {
 public:
  VxCommunityHub();
  VxCommunityHub(const VxCommunityHub&) = delete;
  VxCommunityHub& operator=(const VxCommunityHub&) = delete;

  // ---- Browser settings (stored as given, no range check) ----
  // Discoveries list: filter, genre, song type, song upload id, user id.
  std::int64_t GetParam8Avg() const;
  void SetCommunityAvatars(std::int64_t aValue);
  std::int64_t GetParam10Avg() const;
  void SetGoodStanding(std::int64_t aValue);
  std::int64_t GetIsoCompleteMark() const;
  void RejectCompletion(std::int64_t aValue);
  std::int64_t GetDopeSignal() const;
  void SetKNLHFlag(std::int64_t aValue);
  std::int64_t GetIntensitySignal() const;
  void SetBHTGFlag(std::int64_t aValue);
  // Remixes list: filter, genre, song type, song upload id, user id.
  std::int64_t GetWireSignalConn() const;
  void SetIOPPFlag(std::int64_t aValue);
  std::int64_t GetThisModeNow() const;
  void SetVCVBFlag(std::int64_t aValue);
  std::int64_t GetSongUserArtist() const;
  void SetBB1Signal(std::int64_t aValue);
  std::int64_t GetRemixLengthInSec() const;
  void SetBV2Signal(std::int64_t aValue);
  std::int64_t GetIDOfRemixAsStr() const;
  void SetCF1Signal(std::int64_t aValue);
  // Charts: filter (which chart), genre.
  std::int64_t GetParam4Min() const;
  void UndoCommunityAction(std::int64_t aValue);
  std::int64_t GetParam11Min() const;
  void SetCommunityActionList(std::int64_t aValue);
  // Artists list: view mode, user id.
  std::int64_t GetSongPartsRemoved() const;
  void CompleteLink0Task(std::int64_t aValue);
  std::int64_t GetPlayerBaseComune() const;
  void CompleteLink2Task(std::int64_t aValue);

  // ---- Single caches (the hub's own objects) ----
  std::shared_ptr<VxStampCacheC> GetCompleteHWL() const;          // activity
  std::shared_ptr<VxStampCacheB> GetAudioRenderPasskeys() const;  // notifications
  std::shared_ptr<VxImageCache> GetPasswordCache() const;         // discovery covers
  std::shared_ptr<VxImageCache> GetPasskeyCache() const;          // remix covers

  // Start-up step: keeps the media shelf (replacing an earlier one); always 0.
  int TransferData(std::shared_ptr<const VxMediaShelf> aSessionRef);

  // ---- Storing server lists ----
  // The song list cache of a key, made (empty, outdated) and appended when none is held.
  VxSongFeedPtr DestroyListAmbient(std::int64_t aDetectVM, std::int64_t aGreatFilter, std::int64_t aGeneric,
                                   std::int64_t aBkLMType = VX_DEBUG_DETECT, std::int64_t aVskIType = 0,
                                   std::int64_t aEmailAddr = 0);
  // Stores a chart answer: the halves get their "type", deep copies of both are merged, sorted by
  // "score" (stable, highest first) and stored under the global chart (filter 7) or "Your Chart"
  // (filter 10); for the global chart the halves are stored too (filters 8 and 9). Ranks come from the
  // global chart. Items that are not dictionaries, or have no number under "score", stay out of the
  // merged list (logged).
  void CreateLyrics1_2(std::int64_t aWireCutter, std::int64_t aGeneric, VxServerRecordListPtr aBufferLink,
                       VxServerRecordListPtr aFlowStateDiag);
  // Stores a user list answer in the one cache of (filter, user): ranks numbered in order for the
  // top-artists list (filter 3, user 0), else taken from it (0 when absent).
  void CreateTaskListLM(std::int64_t aKeepToSelf, std::int64_t aEmailAddr, VxServerRecordListPtr aGotIt);
  // One artist's list (filter 5) holding a deep copy of a user record already held. A record without
  // a whole-number "id" is refused (logged).
  void CreateCompleteJamJam(const VxRecord& aNotUsefulNow);
  // The song page cache of a song, made and appended when none is held.
  VxStampCacheAPtr CreateNormalizedShha(std::int64_t aBkLMType, std::int64_t aJustDownload);

  // ---- Freshness tests ----
  bool IsThisAppReady(std::int64_t aDetectVM, std::int64_t aGreatFilter, std::int64_t aGeneric,
                      std::int64_t aBkLMType = VX_DEBUG_DETECT, std::int64_t aOldFragmentID = 0,
                      std::int64_t aEmailAddr = 0) const;
  bool UserIsInAList(std::int64_t aKeepToSelf, std::int64_t aEmailAddr = 0) const;
  bool IsNotHelping(std::int64_t aBkLMType, std::int64_t aJustDownload) const;
  bool IsNotDoneNow() const;          // activity list
  bool IsArtistReadyToPlay() const;   // notifications list

  // ---- Look-ups (first cache in creation order whose key matches; null when none) ----
  VxSongFeedPtr GetListOfUserSongs(std::int64_t aDetectVM, std::int64_t aGreatFilter, std::int64_t aGeneric,
                                   std::int64_t aBkLMType = VX_DEBUG_DETECT, std::int64_t aVskIType = 0,
                                   std::int64_t aEmailAddr = 0) const;
  VxUserFeedPtr GetUserNNA(std::int64_t aKeepToSelf, std::int64_t aEmailAddr = 0) const;
  VxStampCacheAPtr GetPLParameter(std::int64_t aBkLMType, std::int64_t aJustDownload) const;
  // The song list that the browser settings of a list kind (1, 2, 3) select; null for other kinds.
  VxSongFeedPtr GetBPMFizzed(std::int64_t aDetectVM) const;
  // The user list that the artists settings select.
  VxUserFeedPtr GetDisplayedUserNNA() const;
  // The entry at an index of the displayed song list of a kind, or a new empty record.
  VxRecord GetCompleteItemList(std::int64_t aDetectVM, std::int64_t aLNote) const;

  // ---- Which list is on display ----
  // Clears the flag and selection of every song list of the given list's type, then puts it on display.
  void SetChecksumTaks(const VxSongFeedPtr& aListAverage);
  // Clears the flag and selection of every song list of a list type.
  void MelodyGenerateFromRhythm(std::int64_t aDetectVM);
  // Clears the flag and selection of every user list, then puts the given one on display.
  void DefineInfoDefinitions(const VxUserFeedPtr& aListAverage);
  bool IsAppOnDisplay(std::int64_t aDetectVM, std::int64_t aGreatFilter, std::int64_t aGeneric,
                      std::int64_t aBkLMType = VX_DEBUG_DETECT, std::int64_t aOldFragmentID = 0,
                      std::int64_t aEmailAddr = 0) const;
  bool UserIsNotAtTheMoment(std::int64_t aKeepToSelf, std::int64_t aEmailAddr) const;

  // ---- Selection, invalidation, counters ----
  // Marks outdated every song list of that type and filter whose genre is the given one or -1.
  void InvalidateProcGen(std::int64_t aDetectVM, std::int64_t aGreatFilter, std::int64_t aGeneric);
  // Selects an entry of the displayed song list of a kind and returns it (empty record when none).
  VxRecord GenerateHelpPageDo(std::int64_t aDetectVM, std::int64_t aLNote);
  VxRecord UndoPredictions(std::int64_t aLNote);     // the same for the displayed user list
  VxRecord GetBluesSong(std::int64_t aDetectVM) const;  // selected entry of the displayed song list
  VxRecord GetJazzSong() const;                       // selected entry of the displayed user list
  // A play (+1), remix (+8), like (+3) or comment (+4) of a song, in every cached song list.
  void RecoverKeywordClover(std::int64_t aBkLMType, std::int64_t aJustDownload);
  void RecoverKeywordLiker(std::int64_t aBkLMType, std::int64_t aJustDownload);
  void RecoverKeywordPinter(std::int64_t aBkLMType, std::int64_t aJustDownload);
  void RecoverKeywordPlace(std::int64_t aBkLMType, std::int64_t aJustDownload);
  // A follower change of a user in every cached user list (never below 0).
  void AddLinkFollowers(std::int64_t aEmailAddr, std::int64_t aGenderIdent);

  // ---- Across caches ----
  VxRecord keyboardControlSong(std::int64_t aBkLMType, std::int64_t aJustDownload) const;
  VxRecord keyboardControlUser(std::int64_t aEmailAddr) const;
  // True when the activity list was never stored or is older than 300 s.
  bool CalculateScaleChord() const;
  // The cover of a community song (type 1 or 2; null for other types), composed once at 80 px from
  // its cover text and kept by upload id for the run. Null without a media shelf (nothing cached).
  VxGuiImage GetUserImage0(std::int64_t aBkLMType, std::int64_t aOldFragmentID, const std::string& aMajorDefs1,
                           const std::string& aChannelDrop, const std::string& aUserName);
  // The song list of the target key; when it is not fresh, filled with a deep copy of the source
  // list (same key with the source list type) and given the source's time stamp. Null when the
  // source is not held.
  VxSongFeedPtr CopyList(std::int64_t aRememberIt, std::int64_t aDetectVM, std::int64_t aTupleGo,
                         std::int64_t aGeneric, std::int64_t aBkLMType, std::int64_t aVskIType,
                         std::int64_t aEmailAddr);

  // ---- Clock and diagnostics ----
  // The clock of the freshness tests and of every store (tests move it by hand); handed to every cache.
  void SetClock(VxStampClock aClock);
  // How many caches each collection holds.
  std::size_t SongListCount() const;
  std::size_t UserListCount() const;
  std::size_t SongPageCount() const;

 private:
  bool IsYoung(const VxStamp& aStamp) const;
  VxSongFeedPtr FindSongList(std::int64_t aDetectVM, std::int64_t aGreatFilter, std::int64_t aGeneric,
                             std::int64_t aBkLMType, std::int64_t aVskIType, std::int64_t aEmailAddr) const;
  VxUserFeedPtr FindUserList(std::int64_t aKeepToSelf, std::int64_t aEmailAddr) const;
  void ApplyGenerativeReasoning(const VxSongFeedPtr& aoChootIt);
  std::int64_t Read(const std::int64_t& aSetting) const;
  void Write(std::int64_t& aSetting, std::int64_t aValue);

  mutable std::recursive_mutex mLock;
  VxStampClock mClock = VxStampNow;

  std::vector<VxSongFeedPtr> nArtistLists;         // song list caches
  std::vector<VxUserFeedPtr> nUserFollowers;       // user list caches
  std::vector<VxStampCacheAPtr> mmStatsWebLists;   // song page caches
  std::shared_ptr<VxStampCacheC> mGeneralSettingLM;  // activity
  std::shared_ptr<VxStampCacheB> nInplaceMode;       // notifications

  std::int64_t mmSettingsType = VX_LOGIN_ABUSE;
  std::int64_t mmSettingsSongs = VX_MUSICTYPE_ALL;
  std::int64_t mmSettingsUploadIDs = VX_DEBUG_DETECT;
  std::int64_t mmSettingsUserIDs = 0;
  std::int64_t mmSettingsFiltersLists = 0;
  std::int64_t mmSettingsFiltering = VX_LOGIN_ABUSE;
  std::int64_t mmSettingsTyping = VX_MUSICTYPE_ALL;
  std::int64_t mmSettingsTuvorans = VX_DEBUG_DETECT;
  std::int64_t mmSettingsRemixes = 0;
  std::int64_t mmSettingsDiscoveries = 0;
  std::int64_t mmSettingsGenre = VX_PROBABILISTIC;
  std::int64_t mmSettingsVersion = VX_MUSICTYPE_ALL;
  std::int64_t mmSettingsLibrary = VX_PARTIAL_DDR_MODE;
  std::int64_t mmSettingsSoundfonts = 0;

  std::shared_ptr<VxImageCache> mmSettingsTiming;   // discovery covers
  std::shared_ptr<VxImageCache> nAvatarVariant;     // remix covers
  std::shared_ptr<const VxMediaShelf> mThisMeasureWidth;
};
