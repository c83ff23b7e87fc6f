// Community browsing for page tests: a real community hub and the user store shared with the session
// fake; the server requests (any thread) are recorded as (call, arguments) and answered by
// mCommunityServer (by default a success with an empty "result"); no pictures.
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include <QImage>

#include "VxCommunityBrowsePort.h"
#include "VxCommunityHub.h"
#include "VxUserStore.h"

class VxFakeCommunityBrowsePort : public VxCommunityBrowsePort {
 public:
  explicit VxFakeCommunityBrowsePort(std::shared_ptr<VxUserStore> aUserStore) : mUserStore(std::move(aUserStore)) {}

  VxSongListKey BrowsedSongList(std::int64_t aKind) const override;
  void SetBrowsedSongList(const VxSongListKey& aKey) override;
  VxArtistListKey BrowsedArtists() const override { return {mHub->GetArtistsViewMode(), mHub->GetArtistsUserId()}; }
  void SetBrowsedArtists(const VxArtistListKey& aKey) override {
    mHub->SetArtistsViewMode(aKey.mViewMode);
    mHub->SetArtistsUserId(aKey.mUserId);
  }
  bool IsSongListFresh(const VxSongListKey& aKey) const override {
    return mHub->IsSongListFresh(aKey.mKind, aKey.mFilter, aKey.mGenre, aKey.mSongType, aKey.mUploadId, aKey.mUserId);
  }
  bool IsSongListDisplayed(const VxSongListKey& aKey) const override {
    return mHub->IsSongListDisplayed(aKey.mKind, aKey.mFilter, aKey.mGenre, aKey.mSongType, aKey.mUploadId,
                                     aKey.mUserId);
  }
  VxSongFeedPtr FindSongList(const VxSongListKey& aKey) const override {
    return mHub->GetSongList(aKey.mKind, aKey.mFilter, aKey.mGenre, aKey.mSongType, aKey.mUploadId, aKey.mUserId);
  }
  VxSongFeedPtr ObtainSongList(const VxSongListKey& aKey) override {
    return mHub->ObtainSongList(aKey.mKind, aKey.mFilter, aKey.mGenre, aKey.mSongType, aKey.mUploadId, aKey.mUserId);
  }
  void StoreChart(std::int64_t aChart, std::int64_t aGenre, VxServerRecordListPtr aDiscoveries,
                  VxServerRecordListPtr aRemixes) override {
    mHub->StoreChart(aChart, aGenre, std::move(aDiscoveries), std::move(aRemixes));
  }
  void MarkSongListDisplayed(const VxSongFeedPtr& aList) override { mHub->MarkSongListDisplayed(aList); }
  void HideSongLists(std::int64_t aListKind) override { mHub->HideSongLists(aListKind); }
  VxSongFeedPtr CopySongList(std::int64_t aTargetKind, const VxSongListKey& aSource) override {
    return mHub->CopyList(aTargetKind, aSource.mKind, aSource.mFilter, aSource.mGenre, aSource.mSongType,
                          aSource.mUploadId, aSource.mUserId);
  }
  bool IsUserListFresh(const VxArtistListKey& aKey) const override {
    return mHub->IsUserListFresh(aKey.mViewMode, aKey.mUserId);
  }
  bool IsUserListDisplayed(const VxArtistListKey& aKey) const override {
    return mHub->IsUserListDisplayed(aKey.mViewMode, aKey.mUserId);
  }
  VxUserFeedPtr FindUserList(const VxArtistListKey& aKey) const override {
    return mHub->GetUserList(aKey.mViewMode, aKey.mUserId);
  }
  void StoreUserList(const VxArtistListKey& aKey, VxServerRecordListPtr aUsers) override {
    mHub->StoreUserList(aKey.mViewMode, aKey.mUserId, std::move(aUsers));
  }
  void StoreArtistList(const VxRecord& aUser) override { mHub->StoreArtistList(aUser); }
  void MarkUserListDisplayed(const VxUserFeedPtr& aList) override { mHub->MarkUserListDisplayed(aList); }
  VxRecord SelectDisplayedUser(std::int64_t aIndex) override { return mHub->SelectDisplayedUser(aIndex); }
  VxRecord GetSelectedUser() const override { return mHub->GetSelectedUser(); }
  void ChangeFollowers(std::int64_t aUserId, std::int64_t aChange) override { mHub->ChangeFollowers(aUserId, aChange); }
  VxRecord FindSong(std::int64_t aSongType, std::int64_t aUploadId) const override {
    return mHub->FindSong(aSongType, aUploadId);
  }
  VxRecord FindUser(std::int64_t aUserId) const override { return mHub->FindUser(aUserId); }
  std::shared_ptr<VxStampCacheC> ActivityCache() const override { return mHub->GetActivityCache(); }
  std::shared_ptr<VxStampCacheB> NotificationsCache() const override { return mHub->GetNotificationsCache(); }
  bool IsActivityFresh() const override { return mHub->IsActivityFresh(); }
  bool AreNotificationsFresh() const override { return mHub->AreNotificationsFresh(); }
  bool IsActivityDue() const override { return mHub->IsActivityDue(); }
  bool IsArtistFollowed(std::int64_t aUserId) const override { return mUserStore->IsArtistFollowed(aUserId); }
  void AddFollowedArtist(std::int64_t aUserId) override { mUserStore->AddFollowedArtist(aUserId); }
  void RemoveFollowedArtist(std::int64_t aUserId) override { mUserStore->RemoveFollowedArtist(aUserId); }
  VxJson FetchCommunityList(const VxJson& aListKey) override { return AskCommunity("list", aListKey); }
  VxJson FetchArtists(std::int64_t aViewMode, std::int64_t aUserId) override {
    return AskCommunity("artists", {{"filterType", aViewMode}, {"userID", aUserId}});
  }
  VxJson FetchActivity(std::int64_t aLastId) override { return AskCommunity("activity", {{"last", aLastId}}); }
  VxJson FetchNotifications(std::int64_t aLastId) override {
    return AskCommunity("notifications", {{"last", aLastId}});
  }
  VxJson ClearNotifications() override { return AskCommunity("notifclear", VxJson::object()); }
  VxJson FetchSongInfo(std::int64_t aSongType, std::int64_t aUploadId) override {
    return AskCommunity("songinfo", {{"songType", aSongType}, {"uploadID", aUploadId}});
  }
  VxJson FollowUser(std::int64_t aUserId, std::int64_t aScore) override {
    return AskCommunity("follow", {{"id", aUserId}, {"score", aScore}});
  }
  VxJson UnfollowUser(std::int64_t aUserId) override { return AskCommunity("unfollow", {{"id", aUserId}}); }
  // The community requests made so far, in order.
  std::vector<std::pair<std::string, VxJson>> CommunityCalls() const;
  std::shared_ptr<VxCommunityHub> mHub = std::make_shared<VxCommunityHub>();
  std::function<VxJson(const std::string& aCall, const VxJson& aArguments)> mCommunityServer;
  QImage CommunityCover(std::int64_t /*aSongType*/, std::int64_t /*aUploadId*/, const std::string& /*aCover*/,
                        const std::string& /*aArtist*/, const std::string& /*aTitle*/) override {
    return {};
  }
  QImage MemberAvatar(const std::string& /*aDescription*/, std::int64_t /*aUserId*/,
                      const std::string& /*aDisplayName*/) override {
    return {};
  }
  QImage BlankCommunityCover() override { return {}; }

 private:
  VxJson AskCommunity(const std::string& aCall, const VxJson& aArguments);
  std::shared_ptr<VxUserStore> mUserStore;
  mutable std::mutex mLock;
  std::vector<std::pair<std::string, VxJson>> mCommunityCalls;
};
