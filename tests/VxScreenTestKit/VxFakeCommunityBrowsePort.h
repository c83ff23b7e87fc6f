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
