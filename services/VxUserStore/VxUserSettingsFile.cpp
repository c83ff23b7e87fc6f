// The user settings file: the settings text, the scramble, Zstandard, and the password hand-off to the
// secret store.

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <exception>
#include <limits>
#include <optional>

#include "VxConstants.h"
#include "VxFileReplace.h"
#include "VxUserStore.h"
#include "VxZstdFrames.h"

namespace {

// ---- Typed takes of the settings object: a value of another type (or null) leaves the field alone ----

bool FitsInt64(const VxJson& aValue) {
  if (aValue.is_number_unsigned()) {
    return aValue.get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
  }
  return aValue.is_number_integer();
}

const VxJson* Entry(const VxJson& aMap, const char* aKey) {
  const auto it = aMap.find(aKey);
  return it == aMap.end() ? nullptr : &*it;
}

void TakeInt(const VxJson& aMap, const char* aKey, std::int64_t& aField) {
  const VxJson* value = Entry(aMap, aKey);
  if (value && FitsInt64(*value)) aField = value->get<std::int64_t>();
}

void TakeText(const VxJson& aMap, const char* aKey, std::string& aField) {
  const VxJson* value = Entry(aMap, aKey);
  if (value && value->is_string()) aField = value->get<std::string>();
}

void TakeFlag(const VxJson& aMap, const char* aKey, bool& aField) {
  const VxJson* value = Entry(aMap, aKey);
  if (value && value->is_boolean()) aField = value->get<bool>();
}

void TakeTexts(const VxJson& aMap, const char* aKey, std::vector<std::string>& aField) {
  const VxJson* value = Entry(aMap, aKey);
  if (!value || !value->is_array()) return;
  std::vector<std::string> out;
  out.reserve(value->size());
  for (const auto& item : *value) {
    if (!item.is_string()) return;
    out.push_back(item.get<std::string>());
  }
  aField = std::move(out);
}

void TakeInts(const VxJson& aMap, const char* aKey, std::vector<std::int64_t>& aField) {
  const VxJson* value = Entry(aMap, aKey);
  if (!value || !value->is_array()) return;
  std::vector<std::int64_t> out;
  out.reserve(value->size());
  for (const auto& item : *value) {
    if (!FitsInt64(item)) return;
    out.push_back(item.get<std::int64_t>());
  }
  aField = std::move(out);
}

VxJson TextList(const std::vector<std::string>& aList) {
  VxJson out = VxJson::array();
  for (const auto& item : aList) out.push_back(item);
  return out;
}

VxJson IntList(const std::vector<std::int64_t>& aList) {
  VxJson out = VxJson::array();
  for (const auto item : aList) out.push_back(item);
  return out;
}

// ---- File reading ----

enum class ReadResult { Done, IoError, TooLarge };

// Reads the whole file, at most aLimit bytes.
ReadResult ReadWholeFile(const std::string& aPath, std::size_t aLimit, std::string& aOut) {
  const int fd = ::open(aPath.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return ReadResult::IoError;
  ReadResult result = ReadResult::Done;
  char buffer[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      result = ReadResult::IoError;
      break;
    }
    if (n == 0) break;
    if (aOut.size() + static_cast<std::size_t>(n) > aLimit) {
      result = ReadResult::TooLarge;
      break;
    }
    aOut.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return result;
}

}  // namespace

void ScrambleSettingsBytes(std::string& aData) {
  int key = VX_SETTINGS_SCRAMBLE_START;
  for (char& byte : aData) {
    byte = static_cast<char>(static_cast<unsigned char>(byte) ^ key);
    key += VX_SETTINGS_SCRAMBLE_STEP;
    if (key > VX_SETTINGS_SCRAMBLE_LIMIT) key -= VX_SETTINGS_SCRAMBLE_WRAP;
  }
}

std::string VxUserStore::SettingsText(const Fields& aFields) {
  // The order of insertion is the order of the text. The password ("PD1") is never written.
  VxJson map = VxJson::object();
  map["UI1"] = aFields.mUserId;
  map["NN1"] = aFields.mAccountName;
  map["ED1"] = aFields.mEmail;
  map["DD1"] = aFields.mDisplayName;
  map["BB1"] = aFields.mBio;
  map["AV1"] = aFields.mAvatar;
  map["BA1"] = aFields.mBadges;
  map["SS1"] = aFields.mScore;
  map["UF1"] = aFields.mFollowers;
  map["UDQ"] = aFields.mDiscoveries;
  map["UDR"] = aFields.mRemixes;
  map["SLK"] = TextList(aFields.mLinks);
  map["LP1"] = TextList(aFields.mRecentFiles);
  map["LL1"] = aFields.mLastLogin;
  map["LFP"] = aFields.mProjectFolder;
  map["LFF"] = aFields.mMidiImportFolder;
  map["LFS"] = aFields.mSoundfontFolder;
  map["LFM"] = aFields.mMidiExportFolder;
  map["LFA"] = aFields.mAudioExportFolder;
  map["SL1"] = TextList(aFields.mSoundfontPaths);
  map["CDL"] = IntList(aFields.mLikedDiscoveries);
  map["CRL"] = IntList(aFields.mLikedRemixes);
  map["FLU"] = IntList(aFields.mFollowedArtists);
  map["LLT"] = aFields.mLastLike;
  map["DSEA"] = aFields.mPleaseNoteShownAtLogIn;
  map["SHSP"] = aFields.mHelpPanelOpen;
  map["SCWM"] = aFields.mWelcomeShownAtLogIn;
  return JsonIndentedText(map);
}

void VxUserStore::ApplySettings(Fields& aFields, const VxJson& aSettings) {
  TakeInt(aSettings, "UI1", aFields.mUserId);
  TakeText(aSettings, "NN1", aFields.mAccountName);
  // "PD1" (the password of an old file) is taken by LoadUserSettings, which moves it to the secret store.
  TakeText(aSettings, "ED1", aFields.mEmail);
  TakeText(aSettings, "DD1", aFields.mDisplayName);
  TakeText(aSettings, "BB1", aFields.mBio);
  TakeText(aSettings, "AV1", aFields.mAvatar);
  TakeText(aSettings, "BA1", aFields.mBadges);
  TakeInt(aSettings, "SS1", aFields.mScore);
  TakeInt(aSettings, "UF1", aFields.mFollowers);
  TakeInt(aSettings, "UDQ", aFields.mDiscoveries);
  TakeInt(aSettings, "UDR", aFields.mRemixes);
  TakeTexts(aSettings, "SLK", aFields.mLinks);
  TakeTexts(aSettings, "LP1", aFields.mRecentFiles);
  // A hand-made list of another length: keep five places (cut the oldest, or add free places).
  aFields.mRecentFiles.resize(VX_RECENT_FILES);
  TakeInt(aSettings, "LL1", aFields.mLastLogin);
  TakeText(aSettings, "LFP", aFields.mProjectFolder);
  TakeText(aSettings, "LFF", aFields.mMidiImportFolder);
  TakeText(aSettings, "LFS", aFields.mSoundfontFolder);
  TakeText(aSettings, "LFM", aFields.mMidiExportFolder);
  TakeText(aSettings, "LFA", aFields.mAudioExportFolder);
  TakeTexts(aSettings, "SL1", aFields.mSoundfontPaths);
  TakeInts(aSettings, "CDL", aFields.mLikedDiscoveries);
  TakeInts(aSettings, "CRL", aFields.mLikedRemixes);
  TakeInts(aSettings, "FLU", aFields.mFollowedArtists);
  TakeInt(aSettings, "LLT", aFields.mLastLike);
  TakeFlag(aSettings, "DSEA", aFields.mPleaseNoteShownAtLogIn);
  TakeFlag(aSettings, "SHSP", aFields.mHelpPanelOpen);
  TakeFlag(aSettings, "SCWM", aFields.mWelcomeShownAtLogIn);
}

int VxUserStore::SaveUserSettings(const std::string& aPath) {
  std::string text;
  std::shared_ptr<VxSecretStore> secrets;
  VxRandomFill random;
  {
    std::lock_guard<std::mutex> lock(mLock);
    text = SettingsText(mFields);
    secrets = mSecrets;
    random = mRandom;
  }

  std::string packed;
  try {
    const std::vector<std::uint8_t> frame = VxZstdCompress(text);
    packed.assign(frame.begin(), frame.end());
  } catch (const std::exception&) {
    return VX_SETTINGS_SAVE_FAILED;
  }
  ScrambleSettingsBytes(packed);

  std::string bytes;
  bytes.reserve(VX_SETTINGS_HEADER_SIZE + packed.size());
  bytes.append(VX_SETTINGS_MAGIC, VX_SETTINGS_MAGIC_SIZE);
  bytes.push_back(static_cast<char>(VX_SETTINGS_FORMAT_VERSION));
  std::uint8_t padding[VX_SETTINGS_RANDOM_SIZE] = {};
  random(padding, sizeof padding);
  bytes.append(reinterpret_cast<const char*>(padding), sizeof padding);
  bytes += packed;

  int result = VX_SETTINGS_DONE;
  try {
    // A file of the program's data folder: the user's alone, whatever the umask.
    WriteFileReplacing(aPath, bytes, VxFileWriters::OwnerOnly);
  } catch (const std::exception&) {
    result = VX_SETTINGS_SAVE_FAILED;
  }

  // The password rests in the secret store only; without one it is not kept. It was handed over when
  // it was set: after the file (so that an end of the program during the wait loses no setting), the
  // stores still running get one bounded wait, counted from here, and a store that the secret store
  // did not keep is handed over once more where the table of outcomes says so, before the wait or with
  // what is left of it. Nothing else is sent.
  if (secrets) {
    const auto exitStart = std::chrono::steady_clock::now();
    bool handedOverAgain = false;
    const auto handOverAgain = [&](bool aAfterTheWait) {
      std::lock_guard<std::mutex> lock(mLock);
      CatchUpWithSecretsLocked();
      if (handedOverAgain || secrets != mSecrets || !ExitHandsOverAgainLocked(aAfterTheWait)) return false;
      mHandedOverTicket = mSecrets->StorePassword(mHandedOver);
      handedOverAgain = true;
      return true;
    };
    handOverAgain(false);
    secrets->FinishStoresSince(exitStart);
    if (handOverAgain(true)) secrets->FinishStoresSince(exitStart);
    std::lock_guard<std::mutex> lock(mLock);
    CatchUpWithSecretsLocked();
  }
  return result;
}

int VxUserStore::LoadUserSettings(const std::string& aPath) {
  std::string bytes;
  switch (ReadWholeFile(aPath, VX_SETTINGS_MAX_FILE, bytes)) {
    case ReadResult::IoError:
      return VX_SETTINGS_READ_FAILED;
    case ReadResult::TooLarge:
      return VX_SETTINGS_DAMAGED;
    case ReadResult::Done:
      break;
  }
  // The header (text, version and random bytes) is not checked; a file without data after it is damaged.
  if (bytes.size() < VX_SETTINGS_HEADER_SIZE) return VX_SETTINGS_DAMAGED;
  std::string packed = bytes.substr(VX_SETTINGS_HEADER_SIZE);
  ScrambleSettingsBytes(packed);
  const auto text = VxZstdDecompress(
      std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(packed.data()), packed.size()),
      VX_SETTINGS_MAX_TEXT);
  if (!text) return VX_SETTINGS_DAMAGED;

  VxJson settings;
  try {
    VxJsonLimits limits;
    limits.mMaxTextBytes = VX_SETTINGS_MAX_TEXT;
    limits.mMaxDepth = VX_SETTINGS_MAX_DEPTH;
    limits.mMaxTextLength = VX_SAVED_TEXT_LENGTH_MAX;
    limits.mMaxKeptValues = VX_SETTINGS_MAX_TEXT / VX_SAVED_TEXT_BYTES_PER_KEPT_VALUE;
    settings = ParseJsonText(*text, limits);
  } catch (const VxLoadError&) {
    return VX_SETTINGS_DAMAGED;
  }
  if (!settings.is_object()) return VX_SETTINGS_DAMAGED;

  std::shared_ptr<VxSecretStore> secrets;
  {
    std::lock_guard<std::mutex> lock(mLock);
    secrets = mSecrets;
  }
  // An old file may carry the password: take it and move it to the secret store; the next save leaves
  // it out. Otherwise the secret store's entry of the file's user, if it could be read, is the
  // password.
  std::string account;
  {
    std::lock_guard<std::mutex> lock(mLock);
    account = mFields.mAccountName;
  }
  if (const VxJson* name = Entry(settings, "NN1"); name && name->is_string()) account = name->get<std::string>();
  std::optional<std::string> fromFile;
  VxSecretLookup lookup;
  if (const VxJson* stored = Entry(settings, "PD1"); stored && stored->is_string()) {
    fromFile = stored->get<std::string>();
  } else if (secrets) {
    lookup = secrets->LookupPassword(account);
  }

  {
    std::lock_guard<std::mutex> lock(mLock);
    ApplySettings(mFields, settings);
    if (fromFile) {
      mPassword = *fromFile;
      mPasswordGiven = true;
      HandOverLocked(VxSecretEntry{mFields.mAccountName, *fromFile});
    } else if (secrets == mSecrets) {
      mLookedUpAccount = account;
      switch (lookup.mOutcome) {
        case VxSecretLookupOutcome::Found:
          mPassword = lookup.mPassword;
          mSecretsHold = VxSecretEntry{account, lookup.mPassword};
          break;
        case VxSecretLookupOutcome::NoEntry:
          mSecretsHold = VxSecretEntry{account, {}};
          break;
        case VxSecretLookupOutcome::NotRead:
          break;
      }
    }
  }
  return VX_SETTINGS_DONE;
}
