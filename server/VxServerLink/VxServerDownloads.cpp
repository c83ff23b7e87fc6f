// The three unsigned downloads: plain GETs of server files, each under the client's time-outs and
// request lock.
#include <system_error>

#include "VxFileReplace.h"
#include "VxJsonReader.h"
#include "VxLog.h"
#include "VxServerLink.h"
#include "VxServerTransfer.h"
#include "VxServerWire.h"

namespace {

// A name that may be written into the folder: not empty, not "." or "..", no "\", ":" and no control
// character ("/" cannot occur: the name is what follows the last "/").
bool IsPlainFileName(const std::string& aName) {
  if (aName.empty() || aName == "." || aName == "..") return false;
  for (const char c : aName) {
    const auto b = static_cast<unsigned char>(c);
    if (c == '\\' || c == ':' || b < 0x20 || b == 0x7F) return false;
  }
  return true;
}

// The last character (code point) of a UTF-8 text.
std::string LastCharacter(const std::string& aText) {
  std::size_t start = aText.size();
  while (start > 0) {
    --start;
    if ((static_cast<unsigned char>(aText[start]) & 0xC0) != 0x80) break;
  }
  return aText.substr(start);
}

// A path segment with every byte outside the unreserved set percent-encoded ("/" too).
std::string Segment(const std::string& aText) {
  std::string out;
  for (const char c : WireEscapePathItem(aText)) {
    if (c == '/') {
      out += "%2F";
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace

int VxServerLink::DownloadFile(const std::string& aRemotePath, const std::string& aFolder) {
  std::lock_guard lock(mRequestLock);
  const VxServerReply reply = Fetch(mConfig.mBaseAddress + "/" + WireEscapePathItem(aRemotePath));
  if (reply.mError != 0) return reply.mError;
  if (reply.mStatus != 200) return VX_DOWNLOAD_FILE_STATUS;
  const std::size_t slash = aRemotePath.rfind('/');
  const std::string name = slash == std::string::npos ? aRemotePath : aRemotePath.substr(slash + 1);
  if (!IsPlainFileName(name)) return VX_DOWNLOAD_FILE_WRITE;
  try {
    // Written to a temporary file and renamed: an existing file is replaced whole or not at all. The
    // folders it goes to are the program's own (a news picture of the data folder).
    WriteFileReplacing(aFolder + "/" + name, reply.mBody, VxFileWriters::OwnerOnly);
  } catch (const std::exception&) {
    return VX_DOWNLOAD_FILE_WRITE;
  }
  return 0;
}

std::pair<int, VxJson> VxServerLink::DownloadUpdateManifest(std::int64_t aBuild) {
  std::lock_guard lock(mRequestLock);
  const std::string url = mConfig.mBaseAddress + "/update/manifest/vx_manifest_" + std::string(VX_PLATFORM_WORD) + "_" +
                          std::to_string(aBuild) + ".json";
  print_("DOWNLOAD = " + url, "SERVER");
  const VxServerReply reply = Fetch(url, VX_SERVER_MAX_ANSWER);
  if (reply.mError != 0) return {reply.mError, VxJson::object()};
  if (reply.mStatus != 200) {
    ReportError("Server returned error code", reply.mStatus, "SERVER");
    return {VX_DOWNLOAD_MANIFEST_STATUS, VxJson::object()};
  }
  try {
    VxJsonLimits limits;
    limits.mMaxKeptValues = VX_SERVER_MAX_ANSWER_VALUES;
    VxJson manifest = ParseJsonText(reply.mBody, limits);
    // The self-updater reads a dictionary: any other JSON value is no manifest.
    if (!manifest.is_object()) return {VX_DOWNLOAD_MANIFEST_TEXT, VxJson::object()};
    return {0, std::move(manifest)};
  } catch (const std::exception&) {
    return {VX_DOWNLOAD_MANIFEST_TEXT, VxJson::object()};
  }
}

VxSongFileReply VxServerLink::DownloadCommunitySong(std::int64_t aSongType, const std::string& aName) {
  std::lock_guard lock(mRequestLock);
  std::string folder;
  if (aSongType == VX_SONG_KIND_DISCOVERY) {
    folder = "discoveries";
  } else if (aSongType == VX_SONG_KIND_REMIX) {
    folder = "remixes";
  } else {
    return {VX_DOWNLOAD_SONG_KIND, std::nullopt, std::nullopt};
  }
  // An empty name has no last character: no address can be formed.
  if (aName.empty()) return {VX_SERVER_REQUEST_FAILED, std::nullopt, std::nullopt};
  // The name comes from a server list: each part is escaped so that it stays one path segment.
  const VxServerReply reply =
      Fetch(mConfig.mBaseAddress + "/community/" + folder + "/" + Segment(LastCharacter(aName)) + "/" + Segment(aName));
  if (reply.mError != 0) return {reply.mError, std::nullopt, std::nullopt};
  if (reply.mStatus == VX_HTTP_SERVICE_UNAVAILABLE) {
    std::optional<std::int64_t> wait;
    if (reply.mRetryAfterSeconds > 0) wait = reply.mRetryAfterSeconds;
    return {VX_SERVER_BUSY, std::nullopt, wait};
  }
  if (reply.mStatus != 200) return {VX_DOWNLOAD_SONG_STATUS, std::nullopt, std::nullopt};
  return {0, std::vector<std::uint8_t>(reply.mBody.begin(), reply.mBody.end()), std::nullopt};
}
