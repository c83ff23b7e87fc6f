// The engine object: construction, accessors, start-up and the installation identifier.
#include "VxEngine.h"
#include "VxFileReplace.h"
#include "VxOwnFiles.h"
#include "VxCommunityHub.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <openssl/evp.h>

#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <exception>
#include <filesystem>
#include <fstream>
#include <functional>
#include <system_error>
#include <vector>

namespace {

// Lower-case hexadecimal MD5 digest of the bytes of a text.
std::string Md5Hex(const std::string& aText) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  // The zeros returned on failure have the full 32 digits, so VxInstallationId can still cut 16
  // from them.
  if (EVP_Digest(aText.data(), aText.size(), digest, &length, EVP_md5(), nullptr) != 1) return std::string(32, '0');
  static const char* const kHex = "0123456789abcdef";
  std::string out;
  out.reserve(2 * length);
  for (unsigned int i = 0; i < length; ++i) {
    out.push_back(kHex[digest[i] >> 4]);
    out.push_back(kHex[digest[i] & 0x0F]);
  }
  return out;
}

// A whole number written as "0x" and lower-case hexadecimal digits ("-0x..." below 0).
std::string HexNumber(std::int64_t aValue) {
  const bool negative = aValue < 0;
  // Negating as unsigned keeps the lowest 64-bit value from overflowing. -255 gives "-0xff" and 0
  // gives "0x0".
  const std::uint64_t magnitude = negative ? static_cast<std::uint64_t>(0) - static_cast<std::uint64_t>(aValue)
                                           : static_cast<std::uint64_t>(aValue);
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%s0x%" PRIx64, negative ? "-" : "", magnitude);
  return buffer;
}

// The creation time of the regular file at a path, in whole seconds; its change time of content when
// the file system keeps no creation time; 0 when no regular file is there.
std::int64_t StampSeconds(const std::string& aPath) {
  struct statx info {};
  // Flag 0 follows a symbolic link to its target. Both times are requested in one call because a
  // file system may not supply the creation time; stx_mask tells below whether it did.
  if (statx(AT_FDCWD, aPath.c_str(), 0, STATX_TYPE | STATX_BTIME | STATX_MTIME, &info) != 0) return 0;
  if (!S_ISREG(info.stx_mode)) return 0;
  if (info.stx_mask & STATX_BTIME) return static_cast<std::int64_t>(info.stx_btime.tv_sec);
  return static_cast<std::int64_t>(info.stx_mtime.tv_sec);
}

std::int64_t ClockSecondsNow() { return static_cast<std::int64_t>(std::time(nullptr)); }

}  // namespace

// ---------------------------------------------------------------------------------------------------
// Helpers

std::string VxElapsedText(std::chrono::microseconds aElapsed) {
  std::int64_t micros = aElapsed.count();
  std::string prefix;
  if (micros < 0) {
    // A clock that went back: shown as no time at all rather than as a negative duration.
    micros = 0;
  }
  const std::int64_t totalSeconds = micros / 1000000;
  const std::int64_t fraction = micros % 1000000;
  // Days appear only from 24 hours on, and hours are not padded: 93784 whole seconds give "1 day,
  // 2:03:04".
  const std::int64_t days = totalSeconds / 86400;
  const std::int64_t rest = totalSeconds % 86400;
  if (days > 0) prefix = std::to_string(days) + (days == 1 ? " day, " : " days, ");
  char buffer[64];
  // The six-digit fraction is written only when it is not zero: 1500000 microseconds give
  // "0:00:01.500000", 2000000 give "0:00:02".
  if (fraction != 0) {
    std::snprintf(buffer, sizeof buffer, "%" PRId64 ":%02" PRId64 ":%02" PRId64 ".%06" PRId64, rest / 3600,
                  (rest / 60) % 60, rest % 60, fraction);
  } else {
    std::snprintf(buffer, sizeof buffer, "%" PRId64 ":%02" PRId64 ":%02" PRId64, rest / 3600, (rest / 60) % 60,
                  rest % 60);
  }
  return prefix + buffer;
}

// The result includes the dot and starts at the last one: "a/song.tar.gz" gives ".gz".
std::string VxFileExtension(const std::string& aPath) {
  const std::size_t slash = aPath.rfind('/');
  const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
  // Dots that begin the name belong to the name.
  std::size_t first = nameStart;
  while (first < aPath.size() && aPath[first] == '.') ++first;
  const std::size_t dot = aPath.rfind('.');
  // The last dot is searched in the whole path, so one before first lies in a folder name or among
  // the leading dots: "/a.b/song" and ".profile" both give an empty text.
  if (dot == std::string::npos || dot < first) return "";
  return aPath.substr(dot);
}

// Asks the user database about the effective user first, then USER, then LOGNAME; the result is
// empty when none has a name. The name goes into the installation id, so changing this order can
// change the id.
std::string VxLoginName() {
  long size = sysconf(_SC_GETPW_R_SIZE_MAX);
  // sysconf gives -1 when the system states no limit.
  if (size <= 0) size = 16384;
  std::vector<char> buffer(static_cast<std::size_t>(size));
  struct passwd entry {};
  struct passwd* found = nullptr;
  if (getpwuid_r(geteuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_name &&
      found->pw_name[0] != '\0') {
    // pw_name points into buffer, so the name is copied into the returned string before buffer is
    // freed.
    return found->pw_name;
  }
  for (const char* variable : {"USER", "LOGNAME"}) {
    const char* value = std::getenv(variable);
    if (value && value[0] != '\0') return value;
  }
  return "";
}

// Joins the first 16 digits of two digests into 32. The first half depends on the stamp time and
// login name, the second on the folder text alone, so another login name leaves the second half as
// it was. Changing the number format, the order of the pieces or the constants gives existing
// installations a new id.
std::string VxInstallationId(std::int64_t aStampSeconds, const std::string& aLoginName, const std::string& aFolder) {
  const std::string first =
      HexNumber(aStampSeconds + VX_ENGINE_INSTALL_TIME_OFFSET) + aLoginName + VX_ENGINE_INSTALL_LOGIN_SALT;
  const std::string second = aFolder + VX_ENGINE_INSTALL_FOLDER_SALT;
  return Md5Hex(first).substr(0, 16) + Md5Hex(second).substr(0, 16);
}

// ---------------------------------------------------------------------------------------------------
// Construction and accessors

VxEngine::VxEngine() : VxEngine(VxEngineSettings{}) {}

// mServerLink is built from mSettings, so mSettings must be declared before it in the class:
// members are initialised in declaration order, whatever the order here. The player and the random
// generator are not made here; PrepareManagers fills them in.
VxEngine::VxEngine(VxEngineSettings aSettings)
    : VxPersistable(),
      mSettings(std::move(aSettings)),
      mUserStore(std::make_shared<VxUserStore>()),
      mHelpViewer(std::make_shared<VxHelpViewer>()),
      mInstrumentPacks(std::make_shared<VxVoiceBanks>()),
      mPhrasePacks(std::make_shared<VxPhrasePacks>()),
      mSoundfontList(std::make_shared<VxSoundfontList>()),
      mCurrentAlbum(std::make_shared<VxRecordSet>()),
      mCatalogueGenerator(std::make_shared<VxNameForge>()),
      mComposer(std::make_shared<VxComposer>()),
      mNewsDesk(std::make_shared<VxNewsDesk>()),
      mCommunityHub(std::make_shared<VxCommunityHub>()),
      mServerLink(std::make_shared<VxServerLink>(mSettings.mServer)),
      mMediaShelf(std::make_shared<VxMediaShelf>()),
      mAvatarMaker(std::make_shared<VxAvatarMaker>()) {}

VxEngine::~VxEngine() = default;

// Returns a copy made under mStateLock. That lock is a plain std::mutex, so code that holds it
// must not call this or another getter that locks.
std::string VxEngine::GetDataFolder() const {
  std::lock_guard<std::mutex> lock(mStateLock);
  return mDataFolder;
}

std::int64_t VxEngine::GetNewestBuild() const {
  std::lock_guard<std::mutex> lock(mStateLock);
  return mNewestBuild;
}

std::string VxEngine::GetAccountLimitText() const {
  std::lock_guard<std::mutex> lock(mStateLock);
  return mAccountLimitText;
}

std::string VxEngine::GetNewestVersionText() const {
  std::lock_guard<std::mutex> lock(mStateLock);
  return mNewestVersionText;
}

// The lock covers the pointer, not the album behind it; the returned pointer keeps that album
// alive even if mCurrentAlbum is replaced.
std::shared_ptr<VxRecordSet> VxEngine::GetCurrentAlbum() const {
  std::lock_guard<std::mutex> lock(mStateLock);
  return mCurrentAlbum;
}

std::int64_t VxEngine::GetShownAlbumIndex() const {
  std::lock_guard<std::mutex> lock(mStateLock);
  return mShownAlbumIndex;
}

std::shared_ptr<VxPcg64> VxEngine::GetRandomGenerator() const {
  std::lock_guard<std::mutex> lock(mStateLock);
  return mRandomGenerator;
}

std::shared_ptr<VxSynthDriver> VxEngine::GetPlayer() const {
  std::lock_guard<std::mutex> lock(mStateLock);
  return mPlayer;
}

// Gives the writable song. GetCurrentSong hands out the same object as const, so an edit made
// through this pointer is seen by readers that already hold the song.
std::shared_ptr<VxTune> VxEngine::EngineSong() const {
  std::lock_guard<std::mutex> lock(mStateLock);
  return mCurrentSong;
}

std::shared_ptr<VxTune> VxEngine::EngineSongCopy() const {
  std::lock_guard<std::mutex> lock(mStateLock);
  return mCurrentSongCopy;
}

std::shared_ptr<const VxTune> VxEngine::GetCurrentSong() const { return EngineSong(); }

std::shared_ptr<const VxTune> VxEngine::GetCurrentSongCopy() const { return EngineSongCopy(); }

std::shared_ptr<VxTune> VxEngine::GetSongForEdit() { return EngineSong(); }

// Song and copy are replaced under one lock so that they change together; null pointers leave no
// current song.
void VxEngine::SetCurrent(std::shared_ptr<VxTune> aSong, std::shared_ptr<VxTune> aCopy) {
  std::lock_guard<std::mutex> lock(mStateLock);
  mCurrentSong = std::move(aSong);
  mCurrentSongCopy = std::move(aCopy);
}

// ---------------------------------------------------------------------------------------------------
// Start-up

int VxEngine::PrepareDataFolder(const std::string& aDataFolder) {
  namespace fs = std::filesystem;
  // Can run at every start: existing folders and an existing stamp are kept. Only a folder or
  // stamp that cannot be made gives an error code; the clean-up after them just reports counts.
  std::error_code ec;
  const fs::path folder(aDataFolder);
  for (const char* name : {VX_ENGINE_LOGS_DIR, VX_ENGINE_LIBRARY_DIR}) {
    if (!fs::is_directory(folder / name, ec)) {
      if (!VxMakeOwnFolders(folder / name, ec)) {
        ReportError("Unable to create the folder " + (folder / name).string() + ": " + ec.message(),
                    VX_ENGINE_DATA_FOLDER_FAILED, "SESSION");
        return VX_ENGINE_DATA_FOLDER_FAILED;
      }
    }
  }
  const fs::path stamp = folder / VX_ENGINE_INSTALL_STAMP;
  // symlink_status does not follow links, so a dangling link counts as present. An existing stamp
  // is left untouched because its time goes into the installation id.
  if (!fs::exists(fs::symlink_status(stamp, ec))) {
    // O_EXCL: a stamp made meanwhile by another start keeps its time.
    const int fd = open(stamp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    // EEXIST means another start made the stamp first, which serves just as well. The file stays
    // empty, since only its time is read.
    if (fd < 0 && errno != EEXIST) {
      ReportError("Unable to create the installation stamp " + stamp.string(), VX_ENGINE_DATA_FOLDER_FAILED, "SESSION");
      return VX_ENGINE_DATA_FOLDER_FAILED;
    }
    if (fd >= 0) close(fd);
  }
  // Saves that were cut short (a crash, a kill) leave their temporary files behind.
  const std::size_t stale = RemoveStaleTemporaryFiles(folder);
  if (stale > 0) print_("Removed " + std::to_string(stale) + " temporary files of interrupted saves", "SESSION");
  // So do downloads: of the library, and of program updates in the folders of the versions.
  std::vector<fs::path> folders{folder};
  std::error_code walkError;
  fs::recursive_directory_iterator walk(folder, fs::directory_options::skip_permission_denied, walkError);
  // An error ends the walk but not the start-up: the folders gathered so far are still cleaned.
  for (; !walkError && walk != fs::recursive_directory_iterator(); walk.increment(walkError)) {
    std::error_code kind;
    // Links are skipped so that the clean-up does not follow them out of the data folder.
    if (walk->is_symlink(kind) || !walk->is_directory(kind)) continue;
    // An unpack folder goes whole; the folders of a version lie a few levels deep at most.
    const bool unpackFolder = walk->path().filename().string().rfind(VX_UNPACK_FOLDER_PREFIX, 0) == 0;
    // This must happen before the increment, which would otherwise descend. Depth 0 is an entry
    // directly in the data folder, so a folder at depth 8 is still cleaned but not entered.
    if (unpackFolder || walk.depth() >= 8) walk.disable_recursion_pending();
    if (!unpackFolder) folders.push_back(walk->path());
  }
  std::size_t downloads = 0;
  // Deleting waits until the walk is over, so no folder vanishes under the iterator.
  for (const fs::path& downloadFolder : folders) downloads += RemoveStaleDownloadFiles(downloadFolder);
  if (downloads > 0) {
    print_("Removed " + std::to_string(downloads) + " temporary files of interrupted downloads", "SESSION");
  }
  return 0;
}

// Must run before PrepareManagers, which derives the installation id from this folder and loads
// the packs and media of the members given their folder here.
void VxEngine::SetDataFolder(const std::string& aDataFolder) {
  {
    // The lock is released before the members are called, so getters on other threads do not wait
    // for that work.
    std::lock_guard<std::mutex> lock(mStateLock);
    mDataFolder = aDataFolder;
  }
  mNewsDesk->SetDataFolder(aDataFolder);
  mUserStore->SetDataFolder(aDataFolder);
  const std::string library = aDataFolder + "/" + VX_ENGINE_LIBRARY_DIR;
  mPhrasePacks->SetFolder(library);
  mInstrumentPacks->SetFolder(library);
  mMediaShelf->SetFolder(library);
}

// A step that returns a code above 0 is reported and the next steps still run; with several
// failures the last code is returned. An exception stops the sequence instead. The order matters,
// because later steps use what earlier ones loaded.
int VxEngine::PrepareManagers(VxMidiInputCallback aMidiCallback) {
  int result = 0;
  // Names the step in progress, so the handler below can say where an exception came from; set it
  // before the work of each new step.
  const char* step = "";
  // One preparation: its number above 0 is reported under the step's message and kept.
  auto prepare = [&result](int aCode, const char* aMessage) {
    if (aCode > 0) {
      ReportError(aMessage, aCode, "SESSION");
      result = aCode;
    }
  };
  try {
    step = "instrument packs";
    prepare(mInstrumentPacks->LoadPacks(), "Instrument library failed to prepare");
    step = "phrase packs";
    prepare(mPhrasePacks->LoadPacks(), "Fragment library failed to prepare");
    step = "SoundFont list";
    // The paths are read from the user store at this moment, so its settings have to be loaded
    // before this call.
    prepare(mSoundfontList->LoadFiles(mUserStore->GetSoundfontPaths()), "Soundfont manager failed to prepare");
    step = "media library";
    // Comes before the help viewer, avatar maker, community hub and catalogue generator, which are
    // all handed this shelf.
    prepare(mMediaShelf->OpenLibraries(), "Media Manager failed to prepare");
    step = "help viewer";
    prepare(mHelpViewer->LoadHelpText(mMediaShelf), "Help Manager failed to prepare");
    step = "avatar builder";
    prepare(mAvatarMaker->Prepare(mMediaShelf), "Avatar Builder failed to prepare");
    step = "community hub";
    prepare(mCommunityHub->SetMediaShelf(mMediaShelf), "Community Manager failed to prepare");
    step = "server client";
    // The id depends on the stamp file, so PrepareDataFolder has to have made it by now; otherwise
    // the stamp time counts as 0.
    prepare(mServerLink->SetInstallationId(GetInstallationID()), "Server connector failed to prepare");
    step = "player";
    {
      auto player =
          std::make_shared<VxSynthDriver>(mSettings.mAudioDriver, mSettings.mMidiInput, std::move(aMidiCallback));
      // Instruments that one song stops playing stay loaded for the next songs (songs of an album share most).
      player->SetKeptSoundfontBytes(VX_SYNTH_KEPT_SOUNDFONT_BYTES);
      // The player is built and set up before the lock is taken, so GetPlayer gives either the
      // earlier pointer or a finished player and does not wait for the construction.
      std::lock_guard<std::mutex> lock(mStateLock);
      mPlayer = std::move(player);
    }
    step = "genre list";
    // Needs the phrase packs loaded above; the list then goes to the catalogue generator.
    std::vector<int> genres = mPhrasePacks->ListGenresWithPhrases(VX_REPORTED_GENRE_MIN_PHRASES);
    step = "catalogue generator";
    prepare(mCatalogueGenerator->Prepare(mMediaShelf, std::move(genres)), "Tuvora music provider failed to prepare");
    step = "news desk";
    prepare(mNewsDesk->Prepare(), "Info and news manager failed to prepare");
    step = "random generator";
    {
      // A seed in the settings makes the random sequence repeatable; without one the clock's
      // seconds serve as the seed.
      auto generator = std::make_shared<VxPcg64>(mSettings.mRandomSeed.value_or(ClockSecondsNow()));
      std::lock_guard<std::mutex> lock(mStateLock);
      mRandomGenerator = std::move(generator);
    }
    step = "composer";
    // The composer gets the same pack objects the engine holds, not copies of them.
    mComposer->SetPacks(mInstrumentPacks, mPhrasePacks);
  } catch (const std::exception& e) {
    // The fault code replaces any code kept from earlier steps. The steps after the failed one
    // have not run, so the player or the random generator may still be unset.
    ReportError(std::string("Engine start-up stopped at the ") + step + ": " + e.what(), VX_ENGINE_STARTUP_FAULT,
                "SESSION");
    return VX_ENGINE_STARTUP_FAULT;
  }
  return result;
}

// Worked out afresh at each call from the folder, the stamp and the login name. A missing stamp
// counts as time 0, so an id is returned even before the data folder is prepared, but it differs
// from the later one.
std::string VxEngine::GetInstallationID() const {
  const std::string folder = GetDataFolder();
  // Without a data folder there is no stamp to look for.
  const std::int64_t stamp = folder.empty() ? 0 : StampSeconds(folder + "/" + VX_ENGINE_INSTALL_STAMP);
  return VxInstallationId(stamp, VxLoginName(), folder);
}
