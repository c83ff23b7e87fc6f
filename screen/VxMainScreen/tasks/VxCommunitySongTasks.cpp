// VxServerTasks: the workers of the community song tasks (check, share, song file, event, comment,
// comments, like). Each runs on its task's own thread, sends its request once, reaches the server only
// through the engine ports and hands the answer back in its result record; the result handlers of
// VxCommunitySongPage judge the answers (and queue the play, the like and the song file once more
// after a busy answer's wait: no worker waits for a busy server).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "VxConstants.h"
#include "VxJsonText.h"
#include "VxLog.h"
#include "VxScreenCore.h"
#include "VxCommunitySongPage.h"
#include "VxServerLink.h"
#include "VxServerTasks.h"
#include "VxTune.h"
#include "VxCommunitySongPort.h"
#include "VxCommunityListsPort.h"
#include "VxCurrentSongPort.h"

namespace {

// Site code of a share request that asks for an information edit of a remix.
constexpr std::int64_t VX_SITE_SHARE_INFO_ONLY_KIND = 78774954;

std::int64_t IntIn(const VxJson& aData, const char* aKey, std::int64_t aFallback = 0) {
  const auto found = aData.find(aKey);
  return found != aData.end() && found->is_number_integer() ? found->get<std::int64_t>() : aFallback;
}

std::string TextIn(const VxJson& aData, const char* aKey) {
  const auto found = aData.find(aKey);
  return found != aData.end() && found->is_string() ? found->get<std::string>() : std::string();
}

// The song record a request carries under a key (an empty dictionary when it has none).
VxJson SongIn(const VxJson& aRequest, const char* aKey) {
  const auto found = aRequest.find(aKey);
  return found != aRequest.end() && found->is_object() ? *found : VxJson::object();
}

// The upload fields of a song: its texts, its cover as text and its blob.
VxJson UploadFields(VxCommunitySongPort& aCommunity, const std::shared_ptr<const VxTune>& aSong, std::int64_t aKind,
                    bool aListed, std::int64_t aOrigin, std::int64_t aOriginId, const std::string& aDescription,
                    std::int64_t aRemixLevel) {
  const VxTune& song = *aSong;
  VxJson fields = VxJson::object();
  fields["type"] = aKind;
  fields["song_id"] = std::to_string(song.GetSongId());
  fields["listed"] = aListed ? 1 : 0;
  fields["origin"] = aOrigin;
  fields["origin_id"] = aOriginId;
  fields["artist"] = song.GetArtist();
  fields["title"] = song.GetTitle();
  fields["cover"] = aCommunity.CoverText(song.GetCover());
  fields["description"] = aDescription;
  fields["genre"] = song.GetGenre();
  fields["remix_level"] = aRemixLevel;
  fields["blob"] = VxJson::binary(aCommunity.SongBlob(aSong));
  return fields;
}

}  // namespace

VxTaskValue VxServerTasks::CheckCommunitySongWorker(const VxTaskValue& aData, std::stop_token) {
  return mCommunitySongPort.CheckCommunitySong(TaskDictionaryOf(aData));
}

VxTaskValue VxServerTasks::ShareSongWorker(const VxTaskValue& aData, std::stop_token) {
  const VxJson request = TaskDictionaryOf(aData);
  VxJson result{{"songInfo", request}, {"response", VxJson::object()}};
  const std::shared_ptr<const VxTune> song = mSongPort.GetCurrentSong();
  const std::shared_ptr<const VxTune> copy = mSongPort.GetCurrentSongCopy();
  if (!song || !copy) {
    // The song was closed while the share waited for its turn.
    result["response"] = VxJson{{"error", VX_ENGINE_NO_SONG_TO_SHARE}};
    return result;
  }
  const std::int64_t kind = IntIn(request, "type");
  const std::string description = TextIn(request, "description");
  const auto infoOnly = request.find("set_info_only");
  if (infoOnly != request.end() && infoOnly->is_boolean() && infoOnly->get<bool>()) {
    ReportIfFalse(VX_SITE_SHARE_INFO_ONLY_KIND, kind == VX_SONG_KIND_DISCOVERY);
    VxJson fields = VxJson::object();
    fields["type"] = kind;
    fields["upload_id"] = copy->GetCommunityId();
    fields["artist"] = copy->GetArtist();
    fields["title"] = copy->GetTitle();
    fields["cover"] = mCommunitySongPort.CoverText(copy->GetCover());
    fields["description"] = description;
    fields["genre"] = copy->GetGenre();
    result["response"] = mCommunitySongPort.EditCommunitySong(fields);
    return result;
  }
  std::int64_t originKind = copy->GetCommunityKind();
  std::int64_t originId = copy->GetCommunityId();
  if (kind == VX_SONG_KIND_REMIX && originId == 0) {
    // The song the remix was made from was never shared: it goes first, unlisted. The GUI thread records
    // its upload id in the copy (VX_TASK_ORIGINAL_UPLOAD_ID of the result).
    const VxJson answer = mCommunitySongPort.UploadCommunitySong(
        UploadFields(mCommunitySongPort, copy, VX_SONG_KIND_DISCOVERY, false, VX_SONG_KIND_REGULAR, 0, "", 0));
    result["response"] = answer;
    if (VxServerLink::ResultCode(answer) > 0) return result;
    originKind = VX_SONG_KIND_DISCOVERY;
    originId = IntIn(answer, "new_id");
    result[VX_TASK_ORIGINAL_UPLOAD_ID] = originId;
  }
  VxJson fields = UploadFields(mCommunitySongPort, song, kind, true, originKind, originId, description,
                               mSongPort.MeasureSongChange());
  print_("Started upload!", "COMMUNITY");
  result["response"] = mCommunitySongPort.UploadCommunitySong(fields);
  return result;
}

VxTaskValue VxServerTasks::DownloadSongFileWorker(const VxTaskValue& aData, std::stop_token) {
  const VxJson request = TaskDictionaryOf(aData);
  const VxJson song = SongIn(request, "songInfo");
  VxSongFileReply reply =
      mCommunitySongPort.DownloadCommunitySong(IntIn(request, "songType"), TextIn(song, "songfile"));
  std::vector<std::uint8_t> blob = reply.mBytes ? std::move(*reply.mBytes) : std::vector<std::uint8_t>();
  VxJson result{{"serverResponse", VxJson::array({reply.mCode, VxJson::binary(std::move(blob))})},
                {"songInfo", request}};
  if (reply.mRetryAfter) result[VX_TASK_RETRY_AFTER] = *reply.mRetryAfter;
  return result;
}

VxTaskValue VxServerTasks::SendCommunityEventWorker(const VxTaskValue& aData, std::stop_token) {
  return mCommunitySongPort.SendCommunityEvent(TaskDictionaryOf(aData));
}

VxTaskValue VxServerTasks::PostCommentWorker(const VxTaskValue& aData, std::stop_token) {
  const VxJson request = TaskDictionaryOf(aData);
  const VxJson answer = mCommunitySongPort.PostComment(IntIn(request, "songType"), IntIn(request, "uploadID"),
                                                       IntIn(request, "uploaderID"), TextIn(request, "comment"));
  return VxJson{{"serverResponse", answer}, {"commentInfo", request}};
}

VxTaskValue VxServerTasks::FetchCommentsWorker(const VxTaskValue& aData, std::stop_token) {
  const VxJson request = TaskDictionaryOf(aData);
  const VxJson song = SongIn(request, "songInfo");
  const VxJson answer = mCommunitySongPort.FetchComments(IntIn(song, "type"), IntIn(song, "id"));
  return VxJson{{"serverResponse", answer}, {"songDefs", request}};
}

VxTaskValue VxServerTasks::LikeSongWorker(const VxTaskValue& aData, std::stop_token) {
  const VxJson like = TaskDictionaryOf(aData);
  const VxJson song = SongIn(like, "songInfo");
  return mCommunitySongPort.SendLike(IntIn(song, "type"), IntIn(song, "id"), IntIn(like, VX_TASK_SINCE_LAST_LIKE),
                                     IntIn(like, VX_TASK_MEMBER_SCORE), IntIn(song, "user_id"));
}
