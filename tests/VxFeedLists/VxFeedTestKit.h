// Helpers of the community list tests and benchmark: server records of every list kind, valid cover
// texts for the test media set, pictures bound to a community hub and an avatar builder, and the
// capture of log lines and reported site codes.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "VxAvatarMaker.h"
#include "VxCommunityHub.h"
#include "VxFeedRows.h"
#include "VxLog.h"
#include "VxMediaShelf.h"

namespace vxfeedtest {

inline constexpr std::int64_t kNow = 1'700'000'000;
inline constexpr std::int64_t kDay = 86'400;

// A cover text whose numbers all lie inside the libraries of a shelf, varied by n.
inline std::string CoverText(const VxMediaShelf& aShelf, int aN) {
  const int pictures = std::max(aShelf.CountCoverPictures(), 1);
  const int masks = std::max(aShelf.CountCoverMasks(), 1);
  const int fonts = std::max(aShelf.CountCoverFonts(), 1);
  auto field = [](int aValue) { return std::to_string(aValue); };
  return "1," + field(aN % pictures) + "," + field(1 + aN % 6) + "," + field((aN * 7 + 3) % pictures) + ",0," +
         field(aN % masks) + "," + field(aN % 4) + "," + field(aN % 14) + "," + field(aN % fonts) + ",T,2,255," +
         field(120 + aN % 100) + ",40," + field((aN + 1) % fonts) + ",F,0,230,230,230";
}

// An avatar description of the letter form, varied by n.
inline std::string AvatarText(int aN) {
  return "1,DEF,0," + std::to_string(40 + aN * 37 % 200) + "," + std::to_string(60 + aN * 53 % 180) + "," +
         std::to_string(90 + aN * 71 % 160) + ",U" + std::string(1, static_cast<char>('a' + aN % 26));
}

// Valid records of each kind (n varies the values; the upload and user ids are 1000 + n and 500 + n).
inline VxJson SongRecord(int aN, int aType = VX_SONG_KIND_DISCOVERY, const std::string& aCover = "") {
  return {{"type", aType},
          {"id", 1000 + aN},
          {"user_id", 500 + aN % 40},
          {"cover", aCover},
          {"artist", "Artist " + std::to_string(aN % 40)},
          {"title", "Song " + std::to_string(aN)},
          {"genre", 1 + aN % 78},
          {"likes", aN * 3},
          {"listed", 1},
          {"plays", aN * 11},
          {"remixes", aN % 5},
          {"comments", aN % 7},
          {"score", 1000 - aN},
          {"rank", aN + 1},
          {"upload_time", kNow - (aN + 1) * 3600},
          {"avatar", AvatarText(aN % 40)},
          {"display_name", "User " + std::to_string(aN % 40)},
          {"song_desc", "About song " + std::to_string(aN)}};
}
inline VxJson CommentRecord(int aN) {
  return {{"avatar", AvatarText(aN)},
          {"user_id", 500 + aN},
          {"display_name", "User " + std::to_string(aN)},
          {"comment", "Comment " + std::to_string(aN)},
          {"comment_time", kNow - 120 * (aN + 1)}};
}
inline VxJson ActivityRecord(int aN, const std::string& aCover = "") {
  const bool discovery = aN % 2 == 0;
  VxJson record = {{"activity_time", kNow - 600 * (aN + 1)},
                   {"avatar", AvatarText(aN % 40)},
                   {"user_id", 500 + aN % 40},
                   {"display_name", "User " + std::to_string(aN % 40)},
                   {"comm_ref_id", aN % 3 == 0 ? VxJson(7000 + aN) : VxJson(nullptr)}};
  if (discovery) {
    record.update(
        {{"disc_ref_id", 1000 + aN}, {"dcover", aCover}, {"dartist", "A"}, {"dtitle", "T"}, {"remix_ref_id", nullptr}});
  } else {
    record.update(
        {{"disc_ref_id", nullptr}, {"remix_ref_id", 1000 + aN}, {"rcover", aCover}, {"rartist", "A"}, {"rtitle", "T"}});
  }
  return record;
}
inline VxJson NotificationRecord(int aN) {
  return {{"notif_type", 5},
          {"notif_time", kNow - 300 * (aN + 1)},
          {"avatar", AvatarText(aN)},
          {"action_user_id", 500 + aN},
          {"display_name", "User " + std::to_string(aN)},
          {"dcomm_ref_id", nullptr},
          {"rcomm_ref_id", nullptr},
          {"disc_ref_id", nullptr},
          {"remix_ref_id", nullptr}};
}
inline VxJson ArtistRecord(int aN) {
  return {{"id", 500 + aN},
          {"rank", aN + 1},
          {"avatar", AvatarText(aN)},
          {"display_name", "User " + std::to_string(aN)},
          {"register_time", kNow - 40 * kDay},
          {"followers", 10 * aN},
          {"score", 5000 - aN},
          {"discoveries", 3},
          {"remixes", 0}};
}

inline VxServerRecordList Records(const std::vector<VxJson>& aRecords) {
  VxServerRecordList list;
  for (const VxJson& record : aRecords) list.push_back(std::make_shared<VxJson>(record));
  return list;
}

// The pictures of the program: covers composed by the hub from the shelf, avatars drawn by the builder.
inline VxFeedPictures HubPictures(VxCommunityHub& aHub, const VxAvatarMaker& aAvatars, const VxMediaShelf& aShelf) {
  return VxFeedPictures(
      [&aHub](std::int64_t aType, std::int64_t aId, const std::string& aCover, const std::string& aArtist,
              const std::string& aTitle) {
        const VxGuiImage cover = aHub.GetSongCover(aType, aId, aCover, aArtist, aTitle);
        return cover ? *cover : QImage();
      },
      [&aAvatars](const std::string& aDescription, std::int64_t aUserId, const std::string& aName) {
        return aAvatars.Render(aDescription, aUserId, aName);
      },
      aShelf.CoverImage(VxJson::object(), VX_COMMUNITY_COVER_SIZE));
}

// Collects the codes of everything reported through ReportError (failed checks included) and the
// console lines of the log while alive.
class LogCapture {
 public:
  LogCapture() {
    SetMessageCallback([this](const std::string&, const std::string&, std::int64_t aCode, const std::string&,
                              const std::string&, std::int64_t) {
      std::lock_guard<std::mutex> guard(mLock);
      mCodes.push_back(aCode);
    });
    SetLogConsoleWriter([this](std::string_view aLine) {
      std::lock_guard<std::mutex> guard(mLock);
      mLines.emplace_back(aLine);
    });
  }
  ~LogCapture() {
    SetMessageCallback(nullptr);
    ResetLogSeams();
  }
  std::vector<std::int64_t> TakeCodes() {
    std::lock_guard<std::mutex> guard(mLock);
    return std::exchange(mCodes, {});
  }
  std::vector<std::string> TakeLines() {
    std::lock_guard<std::mutex> guard(mLock);
    return std::exchange(mLines, {});
  }

 private:
  std::mutex mLock;
  std::vector<std::int64_t> mCodes;
  std::vector<std::string> mLines;
};

}  // namespace vxfeedtest
