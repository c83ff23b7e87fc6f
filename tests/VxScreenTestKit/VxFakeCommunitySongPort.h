// The community song pages for page tests: a real community hub and the user store shared with the
// browsing and session fakes; a downloaded song becomes the song fake's current song; the server
// requests are recorded ({"op": name, ...}) and answered with the value the test set (any thread).
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include <QImage>

#include "VxCommunityHub.h"
#include "VxCommunitySongPort.h"
#include "VxUserStore.h"

class VxFakeCurrentSongPort;

class VxFakeCommunitySongPort : public VxCommunitySongPort {
 public:
  VxFakeCommunitySongPort(VxFakeCurrentSongPort& aSong, std::shared_ptr<VxCommunityHub> aHub,
                          std::shared_ptr<VxUserStore> aUserStore)
      : mSong(aSong), mHub(std::move(aHub)), mUserStore(std::move(aUserStore)) {}

  QImage SongCover(const VxJson& /*aCover*/) override { return {}; }
  QImage CommunityPageCover(const std::string& /*aCoverText*/, const std::string& /*aArtist*/,
                            const std::string& /*aTitle*/) override {
    return {};
  }
  // Loads the blob as the engine does: a blob that does not load leaves the current song.
  std::pair<int, std::string> OpenCommunitySong(const std::vector<std::uint8_t>& aBlob,
                                                const VxJson& aRequest) override;
  // The sharing commands write the song fake's current song and its copy, as the engine does.
  void SetSharedSongKind(std::int64_t aKind) override;
  void SetSharedSongDescription(const std::string& aDescription) override;
  void SetSharedSongId(std::int64_t aUploadId) override;
  void RecordOriginalShared(std::int64_t aUploadId) override;
  std::string CoverText(const VxJson& aCover) const override { return aCover.is_object() ? "cover" : ""; }
  VxJson CheckCommunitySong(const VxJson& aRequest) override {
    return Answer({{"op", "check"}, {"request", aRequest}}, mCheckAnswer);
  }
  VxJson UploadCommunitySong(const VxJson& aFields) override;
  // The blob of the song the song fake holds (its current song or copy).
  std::vector<std::uint8_t> SongBlob(const std::shared_ptr<const VxTune>& aSong) override;
  VxJson EditCommunitySong(const VxJson& aFields) override {
    return Answer({{"op", "edit"}, {"fields", aFields}}, mEditAnswer);
  }
  // The song file: the answers of mDownloads in turn (the last one for every later request).
  VxSongFileReply DownloadCommunitySong(std::int64_t aSongType, const std::string& aFileName) override;
  VxJson SendCommunityEvent(const VxJson& aEvent) override {
    return AnswerInTurn({{"op", "event"}, {"event", aEvent}}, mEventAnswers);
  }
  VxJson PostComment(std::int64_t aSongType, std::int64_t aUploadId, std::int64_t aUploaderId,
                     const std::string& aComment) override {
    return Answer(
        {{"op", "comment"}, {"type", aSongType}, {"id", aUploadId}, {"uploader", aUploaderId}, {"comment", aComment}},
        mCommentAnswer);
  }
  VxJson FetchComments(std::int64_t aSongType, std::int64_t aUploadId) override {
    return Answer({{"op", "comments"}, {"type", aSongType}, {"id", aUploadId}}, mCommentsAnswer);
  }
  VxJson SendLike(std::int64_t aSongType, std::int64_t aUploadId, std::int64_t aSecondsSinceLastLike,
                  std::int64_t aScore, std::int64_t aLikedUser) override {
    return AnswerInTurn({{"op", "like"},
                         {"type", aSongType},
                         {"id", aUploadId},
                         {"delta", aSecondsSinceLastLike},
                         {"score", aScore},
                         {"liked_user", aLikedUser}},
                        mLikeAnswers);
  }
  std::vector<VxJson> CommunityRequests() const;
  VxJson mCheckAnswer{{"status", 0}, {"exists", false}, {"listed", 0}, {"upload_id", 0}};
  // Uploads answer in turn from this list (the last one again when it runs out).
  std::vector<VxJson> mUploadAnswers{VxJson{{"status", 0}, {"new_id", 50}}};
  VxJson mEditAnswer{{"status", 0}};
  VxJson mCommentAnswer{{"status", 0}};
  VxJson mCommentsAnswer{{"status", 0}, {"result", VxJson::array()}};
  std::vector<VxSongFileReply> mDownloads{VxSongFileReply{0, std::vector<std::uint8_t>(), std::nullopt}};
  // Play events and likes take their answers from the front of these lists, the last one staying
  // for every later request.
  std::vector<VxJson> mEventAnswers{VxJson{{"status", 0}}};
  std::vector<VxJson> mLikeAnswers{VxJson{{"status", 0}}};

 private:
  VxJson Answer(VxJson aRequest, const VxJson& aAnswer);
  VxJson AnswerInTurn(VxJson aRequest, std::vector<VxJson>& aAnswers);
  VxFakeCurrentSongPort& mSong;
  std::shared_ptr<VxCommunityHub> mHub;
  std::shared_ptr<VxUserStore> mUserStore;
  mutable std::mutex mLock;
  std::vector<VxJson> mCommunityRequests;
  std::size_t mUploads = 0;
};
