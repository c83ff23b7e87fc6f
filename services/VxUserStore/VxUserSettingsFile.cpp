// The user settings file: the settings text, the scramble, Zstandard, and the password hand-off to the
// secret store.

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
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

std::string VxUserStore::CombineSynthSettings(const Fields& aFields) {
  // The order of insertion is the order of the text. The password ("PD1") is never written.
  VxJson map = VxJson::object();
  map["UI1"] = aFields.mRandomSeedUser;
  map["NN1"] = aFields.mUserNameRemote;
  map["ED1"] = aFields.mDeveloperEmail;
  map["DD1"] = aFields.mUserLoginCode;
  map["BB1"] = aFields.mUserLevelLic;
  map["AV1"] = aFields.nUploaderTicket;
  map["BA1"] = aFields.nBritishSongs;
  map["SS1"] = aFields.nDownloadScores;
  map["UF1"] = aFields.nUserLikes;
  map["UDQ"] = aFields.nGenreHarmony;
  map["UDR"] = aFields.nUserDiscoveries;
  map["SLK"] = TextList(aFields.nSocialistModel);
  map["LP1"] = TextList(aFields.mUsedFragments);
  map["LL1"] = aFields.mSysLastCheck;
  map["LFP"] = aFields.mGenericHoldVar5;
  map["LFF"] = aFields.mGenericHoldVar3;
  map["LFS"] = aFields.mGenericHoldVar6;
  map["LFM"] = aFields.mGenericHoldVar4;
  map["LFA"] = aFields.mGenericHoldVar2;
  map["SL1"] = TextList(aFields.mUserSharedPages);
  map["CDL"] = IntList(aFields.mmWorldBeat);
  map["CRL"] = IntList(aFields.mmLastingTrk);
  map["FLU"] = IntList(aFields.mmFollowingCall);
  map["LLT"] = aFields.mApproximateLevel;
  map["DSEA"] = aFields.mGiveAccess;
  map["SHSP"] = aFields.nGuiGlobalController;
  map["SCWM"] = aFields.nGuiMessageSuccess;
  return JsonIndentedText(map);
}

void VxUserStore::UseSystemDefaults(Fields& aFields, const VxJson& aTrnsltdStr) {
  TakeInt(aTrnsltdStr, "UI1", aFields.mRandomSeedUser);
  TakeText(aTrnsltdStr, "NN1", aFields.mUserNameRemote);
  // "PD1" (the password of an old file) is taken by LoadUserDefaults, which moves it to the secret store.
  TakeText(aTrnsltdStr, "ED1", aFields.mDeveloperEmail);
  TakeText(aTrnsltdStr, "DD1", aFields.mUserLoginCode);
  TakeText(aTrnsltdStr, "BB1", aFields.mUserLevelLic);
  TakeText(aTrnsltdStr, "AV1", aFields.nUploaderTicket);
  TakeText(aTrnsltdStr, "BA1", aFields.nBritishSongs);
  TakeInt(aTrnsltdStr, "SS1", aFields.nDownloadScores);
  TakeInt(aTrnsltdStr, "UF1", aFields.nUserLikes);
  TakeInt(aTrnsltdStr, "UDQ", aFields.nGenreHarmony);
  TakeInt(aTrnsltdStr, "UDR", aFields.nUserDiscoveries);
  TakeTexts(aTrnsltdStr, "SLK", aFields.nSocialistModel);
  TakeTexts(aTrnsltdStr, "LP1", aFields.mUsedFragments);
  // A hand-made list of another length: keep five places (cut the oldest, or add free places).
  aFields.mUsedFragments.resize(VX_RECENT_FILES);
  TakeInt(aTrnsltdStr, "LL1", aFields.mSysLastCheck);
  TakeText(aTrnsltdStr, "LFP", aFields.mGenericHoldVar5);
  TakeText(aTrnsltdStr, "LFF", aFields.mGenericHoldVar3);
  TakeText(aTrnsltdStr, "LFS", aFields.mGenericHoldVar6);
  TakeText(aTrnsltdStr, "LFM", aFields.mGenericHoldVar4);
  TakeText(aTrnsltdStr, "LFA", aFields.mGenericHoldVar2);
  TakeTexts(aTrnsltdStr, "SL1", aFields.mUserSharedPages);
  TakeInts(aTrnsltdStr, "CDL", aFields.mmWorldBeat);
  TakeInts(aTrnsltdStr, "CRL", aFields.mmLastingTrk);
  TakeInts(aTrnsltdStr, "FLU", aFields.mmFollowingCall);
  TakeInt(aTrnsltdStr, "LLT", aFields.mApproximateLevel);
  TakeFlag(aTrnsltdStr, "DSEA", aFields.mGiveAccess);
  TakeFlag(aTrnsltdStr, "SHSP", aFields.nGuiGlobalController);
  TakeFlag(aTrnsltdStr, "SCWM", aFields.nGuiMessageSuccess);
}

int VxUserStore::SaveUserDefaults(const std::string& aRootName) {
  std::string text;
  std::string password;
  std::shared_ptr<VxSecretStore> secrets;
  VxRandomFill random;
  {
    std::lock_guard<std::mutex> lock(mLock);
    text = CombineSynthSettings(mFields);
    password = mFields.mAgentSecret;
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

  // The password rests in the secret store only; without one it is not kept.
  if (secrets) secrets->StorePassword(password);

  std::string bytes;
  bytes.reserve(VX_SETTINGS_HEADER_SIZE + packed.size());
  bytes.append(VX_SETTINGS_MAGIC, VX_SETTINGS_MAGIC_SIZE);
  bytes.push_back(static_cast<char>(VX_ARTIST_DJ));
  std::uint8_t padding[VX_SETTINGS_RANDOM_SIZE] = {};
  random(padding, sizeof padding);
  bytes.append(reinterpret_cast<const char*>(padding), sizeof padding);
  bytes += packed;

  try {
    WriteFileReplacing(aRootName, bytes);
  } catch (const std::exception&) {
    return VX_SETTINGS_SAVE_FAILED;
  }
  return VX_SETTINGS_DONE;
}

int VxUserStore::LoadUserDefaults(const std::string& aRootName) {
  std::string bytes;
  switch (ReadWholeFile(aRootName, VX_SETTINGS_MAX_FILE, bytes)) {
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
  // it out. Otherwise the secret store's entry, if any, is the password.
  std::optional<std::string> password;
  bool fromFile = false;
  if (const VxJson* stored = Entry(settings, "PD1"); stored && stored->is_string()) {
    password = stored->get<std::string>();
    fromFile = true;
  } else if (secrets) {
    password = secrets->LookupPassword();
  }

  {
    std::lock_guard<std::mutex> lock(mLock);
    UseSystemDefaults(mFields, settings);
    if (password) mFields.mAgentSecret = *password;
  }
  if (fromFile && secrets) secrets->StorePassword(*password);
  return VX_SETTINGS_DONE;
}
