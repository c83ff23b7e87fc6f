// VxServerTasks: the workers of the community list tasks and of following artists. Each runs on its
// task's own thread, asks the server through the community browsing port and hands the answers back with
// what the task was queued with; only the artists-list worker changes anything else (it stores the
// top-artists list in the community hub through the port, whose every operation takes the hub's lock). A failed request
// travels in the result like an answer: the result handler reports it.
#include <stdexcept>
#include <string>

#include "VxCommunityBrowsePort.h"
#include "VxCommunityListsPort.h"
#include "VxConstants.h"
#include "VxScreenCore.h"
#include "VxServerLink.h"
#include "VxServerTasks.h"

namespace {

// The dictionary a community task was queued with; anything else is refused before a request is made.
const VxJson& RequestOf(const VxTaskValue& aData, const char* aWhat) {
  const auto* json = std::any_cast<VxJson>(&aData);
  if (!json || !json->is_object()) throw std::invalid_argument(std::string(aWhat) + " must be a dictionary");
  return *json;
}

// A whole number of a request; a missing or mistyped one is refused.
std::int64_t IntOf(const VxJson& aRequest, const char* aKey) {
  const auto value = VxRecordInt(aRequest, aKey);
  if (!value) throw std::invalid_argument(std::string("The request has no whole number \"") + aKey + "\"");
  return *value;
}

// The filters of the two halves of a chart request.
std::pair<std::int64_t, std::int64_t> ChartHalfFilters(std::int64_t aFilter) {
  if (aFilter == VX_FILTER_CHART_GLOBAL) return {VX_FILTER_CHART_DISCOVERIES, VX_FILTER_CHART_REMIXES};
  if (aFilter == VX_FILTER_CHART_OWN) return {VX_FILTER_CHART_OWN_DISCOVERIES, VX_FILTER_CHART_OWN_REMIXES};
  return {aFilter, aFilter};
}

}  // namespace

VxTaskValue VxServerTasks::FetchSongListWorker(const VxTaskValue& aData, std::stop_token) {
  const VxJson& request = RequestOf(aData, "The song list request");
  if (IntOf(request, "listType") != VX_LIST_CHARTS) {
    return VxJson{{"serverResponse", mBrowsePort.FetchCommunityList(request)}, {"listInfo", request}};
  }
  // The chart comes in two halves, asked for one after the other whatever the first answered.
  const auto [discoveriesFilter, remixesFilter] = ChartHalfFilters(IntOf(request, "filterType"));
  VxJson discoveries = request;
  discoveries["listType"] = VX_LIST_DISCOVERIES;
  discoveries["filterType"] = discoveriesFilter;
  VxJson remixes = request;
  remixes["listType"] = VX_LIST_REMIXES;
  remixes["filterType"] = remixesFilter;
  VxJson result = VxJson::object();
  result["serverResponse1"] = mBrowsePort.FetchCommunityList(discoveries);
  result["serverResponse2"] = mBrowsePort.FetchCommunityList(remixes);
  result["listInfo"] = request;
  return result;
}

VxTaskValue VxServerTasks::FetchUserListWorker(const VxTaskValue& aData, std::stop_token) {
  const VxJson& request = RequestOf(aData, "The user list request");
  const std::int64_t mode = IntOf(request, "filterType");
  const std::int64_t user = IntOf(request, "userID");
  VxJson answer = VxJson::object();
  std::int64_t code = 0;
  // Every list takes its ranks from the top artists: they come first when the hub holds none fresh.
  if (!mCommunityLists.IsUserListFresh({VX_ARTISTS_VIEW_TOP, 0})) {
    answer = mBrowsePort.FetchArtists(VX_ARTISTS_VIEW_TOP, 0);
    code = VxServerLink::ResultCode(answer);
    if (code == 0) {
      mCommunityLists.StoreUserList(
          {VX_ARTISTS_VIEW_TOP, 0},
          VxMakeRecordList(answer.is_object() && answer.contains("result") ? answer["result"] : VxJson::array()));
    }
  }
  if (code == 0) answer = mBrowsePort.FetchArtists(mode, user);
  return VxJson{{"serverResponse", std::move(answer)}, {"userInfo", request}};
}

VxTaskValue VxServerTasks::FetchActivityWorker(const VxTaskValue& aData, std::stop_token) {
  const VxJson& request = RequestOf(aData, "The activity request");
  VxJson result = VxJson::object();
  if (request.contains("get_activity"))
    result["activityResponse"] = mBrowsePort.FetchActivity(IntOf(request, "last_activity_id"));
  if (request.contains("get_notifications")) {
    result["notificationsResponse"] = mBrowsePort.FetchNotifications(IntOf(request, "last_notifications_id"));
  }
  result["listInfo"] = request;
  return result;
}

VxTaskValue VxServerTasks::ClearNotificationsWorker(const VxTaskValue& aData, std::stop_token) {
  RequestOf(aData, "The clear request");
  return mBrowsePort.ClearNotifications();
}

VxTaskValue VxServerTasks::FetchSongInfoWorker(const VxTaskValue& aData, std::stop_token) {
  const VxJson& request = RequestOf(aData, "The song information request");
  return VxJson{{"serverResponse", mBrowsePort.FetchSongInfo(IntOf(request, "songType"), IntOf(request, "uploadID"))},
                {"songDefs", request}};
}

VxTaskValue VxServerTasks::FollowArtistWorker(const VxTaskValue& aData, std::stop_token) {
  const VxJson& artist = RequestOf(aData, "The artist record");
  const std::int64_t score = VxRecordInt(artist, "score").value_or(0);
  return VxJson{{"serverResponse", mBrowsePort.FollowUser(IntOf(artist, "id"), score)}, {"userInfo", artist}};
}

VxTaskValue VxServerTasks::UnfollowArtistWorker(const VxTaskValue& aData, std::stop_token) {
  const VxJson& artist = RequestOf(aData, "The artist record");
  return VxJson{{"serverResponse", mBrowsePort.UnfollowUser(IntOf(artist, "id"))}, {"userInfo", artist}};
}
