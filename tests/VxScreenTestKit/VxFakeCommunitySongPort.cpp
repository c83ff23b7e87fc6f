/*
 * Plays the song-sharing server and keeps the opened song in the current-song fake, mSong. Server
 * requests are logged under mLock and answered from lists the test fills, whose last entry repeats
 * once the others are used. Opening a download replaces both the song and its copy; the later
 * setters change those objects in place.
 */
#include "VxFakeCommunitySongPort.h"

#include <algorithm>

#include "VxConstants.h"
#include "VxFakeCurrentSongPort.h"
#include "VxTune.h"

VxJson VxFakeCommunitySongPort::Answer(VxJson aRequest, const VxJson& aAnswer) {
  std::lock_guard<std::mutex> lock(mLock);
  mCommunityRequests.push_back(std::move(aRequest));
  return aAnswer;
}

// Takes the first answer and removes it unless it is the last: with A and B, three calls give A,
// B, B. aAnswers must not be empty, and the caller must not hold mLock.
VxJson VxFakeCommunitySongPort::AnswerInTurn(VxJson aRequest, std::vector<VxJson>& aAnswers) {
  std::lock_guard<std::mutex> lock(mLock);
  mCommunityRequests.push_back(std::move(aRequest));
  VxJson answer = aAnswers.front();
  if (aAnswers.size() > 1) aAnswers.erase(aAnswers.begin());
  return answer;
}

std::vector<VxJson> VxFakeCommunitySongPort::CommunityRequests() const {
  std::lock_guard<std::mutex> lock(mLock);
  return mCommunityRequests;
}

VxJson VxFakeCommunitySongPort::UploadCommunitySong(const VxJson& aFields) {
  VxJson fields = aFields;
  fields.erase("blob");  // the bytes are not kept; "blob_size" says how many there were
  // Read from aFields, since the blob is already gone from the copy; a missing or non-binary blob
  // counts as 0.
  fields["blob_size"] =
      aFields.contains("blob") && aFields["blob"].is_binary() ? aFields["blob"].get_binary().size() : 0;
  std::lock_guard<std::mutex> lock(mLock);
  mCommunityRequests.push_back({{"op", "upload"}, {"fields", fields}});
  // Here the list stays whole and a counter moves: two answers give indexes 0, 1, 1 and so on. At
  // least one answer is needed, as size() - 1 would wrap around on an empty list.
  const std::size_t at = std::min(mUploads++, mUploadAnswers.size() - 1);
  return mUploadAnswers[at];
}

VxSongFileReply VxFakeCommunitySongPort::DownloadCommunitySong(std::int64_t aSongType, const std::string& aFileName) {
  // Answer only logs here, and it locks mLock itself, so it must return before the lock below is
  // taken.
  Answer({{"op", "download"}, {"type", aSongType}, {"file", aFileName}}, VxJson());
  std::lock_guard<std::mutex> lock(mLock);
  VxSongFileReply reply = mDownloads.front();
  if (mDownloads.size() > 1) mDownloads.erase(mDownloads.begin());
  return reply;
}

std::pair<int, std::string> VxFakeCommunitySongPort::OpenCommunitySong(const std::vector<std::uint8_t>& aBlob,
                                                                       const VxJson& aRequest) {
  auto song = std::make_shared<VxTune>();
  if (song->LoadBlob(aBlob) > 0) return {1, "Unable to prepare downloaded song."};
  // at() throws if "songInfo" or "id" is missing; mSong is assigned only after these reads, so the
  // open song then stays as it was.
  const VxJson& info = aRequest.at("songInfo");
  song->SetCommunityId(info.at("id").get<std::int64_t>());
  mSong.mSong = song;
  mSong.mSongCopy = song->DeepCopy();
  return {0, ""};
}

void VxFakeCommunitySongPort::SetSharedSongKind(std::int64_t aKind) {
  if (mSong.mSong) mSong.mSong->SetCommunityKind(aKind);
}

void VxFakeCommunitySongPort::SetSharedSongDescription(const std::string& aDescription) {
  if (mSong.mSong) mSong.mSong->SetDescription(aDescription);
}

void VxFakeCommunitySongPort::SetSharedSongId(std::int64_t aUploadId) {
  if (mSong.mSong) mSong.mSong->SetCommunityId(aUploadId);
}

void VxFakeCommunitySongPort::RecordOriginalShared(std::int64_t aUploadId) {
  // Without a copy nothing happens; otherwise the copy gets the kind and id, while the unsaved
  // mark goes on the song itself.
  if (!mSong.mSongCopy) return;
  mSong.mSongCopy->SetCommunityKind(VX_SONG_KIND_DISCOVERY);
  mSong.mSongCopy->SetCommunityId(aUploadId);
  if (mSong.mSong) mSong.mSong->SetUnsavedChanges(true);
}

std::vector<std::uint8_t> VxFakeCommunitySongPort::SongBlob(const std::shared_ptr<const VxTune>& aSong) {
  // Matches by pointer, not content: a null song or an equal song held in another object gives an
  // empty blob.
  for (const std::shared_ptr<VxTune>& song : {mSong.mSong, mSong.mSongCopy}) {
    if (song && song == aSong) return song->SaveBlob();
  }
  return {};
}
