// Helpers of the user store tests: an independent reader and writer of settings files, a snapshot of
// every field, and a filled store.
#pragma once

#include <gtest/gtest.h>
#include <zstd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "VxConstants.h"
#include "VxEndsWithin.h"
#include "VxJsonText.h"
#include "VxUserStore.h"

namespace vxtest {

// The scramble written out from its definition, with its own constants.
inline std::string Scramble(std::string aData, int aStart = VX_SETTINGS_SCRAMBLE_START,
                            int aStep = VX_SETTINGS_SCRAMBLE_STEP, int aLimit = VX_SETTINGS_SCRAMBLE_LIMIT,
                            int aWrap = VX_SETTINGS_SCRAMBLE_WRAP) {
  int key = aStart;
  for (auto& c : aData) {
    c = static_cast<char>(static_cast<unsigned char>(c) ^ static_cast<unsigned char>(key));
    key += aStep;
    if (key > aLimit) key -= aWrap;
  }
  return aData;
}

inline std::string ReadBytes(const std::filesystem::path& aPath) {
  std::ifstream in(aPath, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void WriteBytes(const std::filesystem::path& aPath, const std::string& aBytes) {
  std::ofstream out(aPath, std::ios::binary | std::ios::trunc);
  out.write(aBytes.data(), static_cast<std::streamsize>(aBytes.size()));
}

inline std::string Compress(const std::string& aText, int aLevel = ZSTD_CLEVEL_DEFAULT) {
  std::string out(ZSTD_compressBound(aText.size()), '\0');
  const std::size_t n = ZSTD_compress(out.data(), out.size(), aText.data(), aText.size(), aLevel);
  if (ZSTD_isError(n)) throw std::runtime_error("compression failed");
  out.resize(n);
  return out;
}

// The settings text of a file written by the store.
inline std::string DecodeSettingsFile(const std::string& aBytes) {
  if (aBytes.size() < 62) throw std::runtime_error("settings file too short");
  const std::string packed = Scramble(aBytes.substr(62));
  const auto size = ZSTD_getFrameContentSize(packed.data(), packed.size());
  if (size == ZSTD_CONTENTSIZE_ERROR || size == ZSTD_CONTENTSIZE_UNKNOWN) {
    throw std::runtime_error("not a Zstandard frame with a known size");
  }
  std::string text(size, '\0');
  const std::size_t n = ZSTD_decompress(text.data(), text.size(), packed.data(), packed.size());
  if (ZSTD_isError(n) || n != size) throw std::runtime_error("decompression failed");
  return text;
}

// A settings file holding aText (header "SETTINGS", version 1, 53 bytes of 0x11).
inline std::string EncodeSettingsFile(const std::string& aText) {
  return std::string("SETTINGS\x01", 9) + std::string(53, '\x11') + Scramble(Compress(aText));
}

// Every field as read through the getters, password included, in one comparable value.
inline VxJson Snapshot(const VxUserStore& aStore) {
  VxJson s = VxJson::object();
  s["id"] = aStore.GetUserId();
  s["user"] = aStore.GetAccountName();
  s["password"] = aStore.GetPassword();
  s["email"] = aStore.GetEmail();
  s["display"] = aStore.GetDisplayName();
  s["bio"] = aStore.GetBio();
  s["avatar"] = aStore.GetAvatar();
  s["badges"] = aStore.GetBadges();
  s["score"] = aStore.GetScore();
  s["followers"] = aStore.GetFollowers();
  s["discoveries"] = aStore.GetDiscoveries();
  s["remixes"] = aStore.GetRemixes();
  s["links"] = aStore.GetLinks();
  s["recent"] = aStore.GetRecentProjects();
  s["lastLogin"] = aStore.GetLastLogin();
  s["folderProject"] = aStore.GetProjectFolder();
  s["folderImport"] = aStore.GetMidiImportFolder();
  s["folderSoundFont"] = aStore.GetSoundfontFolder();
  s["folderMidi"] = aStore.GetMidiExportFolder();
  s["folderAudio"] = aStore.GetAudioExportFolder();
  s["soundFonts"] = aStore.GetSoundfontPaths();
  s["likedDiscoveries"] = aStore.GetLikedDiscoveries();
  s["likedRemixes"] = aStore.GetLikedRemixes();
  s["follows"] = aStore.GetFollowedArtists();
  s["lastLike"] = aStore.GetLastLike();
  s["pleaseNote"] = aStore.IsPleaseNoteShownAtLogIn();
  s["sidePanel"] = aStore.IsHelpPanelOpen();
  s["welcome"] = aStore.IsWelcomeShownAtLogIn();
  return s;
}

inline constexpr const char* kPassword = "p\xC3\xA4ss \"w0rd\" \\ secret-7Qx";
// The account name that Fill gives.
inline constexpr const char* kAccountName = "Zo\xC3\xAB \xC3\x85ngstr\xC3\xB6m \xE2\x99\xAB";

// Gives every field a value other than its initial one.
inline void Fill(VxUserStore& aStore) {
  aStore.SetUserId(9007199254740993);  // above 2^53: must stay an exact integer
  aStore.SetAccountName(kAccountName);
  aStore.SetPassword(kPassword);
  aStore.SetEmail("zoe@example.org");
  aStore.SetDisplayName("Zo\xC3\xAB");
  aStore.SetBio("Line one\nsays \"hi\"\tand C:\\back\\slash \x01");
  aStore.SetAvatar("{\"shape\": 3}");
  aStore.SetBadges("gold,silver");
  aStore.SetScore(-42);
  aStore.SetFollowers(17);
  aStore.SetDiscoveries(5);
  aStore.SetRemixes(std::int64_t{1} << 40);
  aStore.SetLinks({"https://a.example", "", "https://c.example", "", "https://e.example"});
  aStore.AddRecentProject("/home/zoe/first.tuvora");
  aStore.AddRecentProject("/home/zoe/second album.tuvora");
  aStore.SetLastLogin(1700000000);
  aStore.SetProjectFolder("/home/zoe/projects");
  aStore.SetMidiImportFolder("/home/zoe/midi in");
  aStore.SetSoundfontFolder("/usr/share/sounds/sf2");
  aStore.SetMidiExportFolder("/home/zoe/midi out");
  aStore.SetAudioExportFolder("/home/zoe/audio");
  aStore.SetSoundfontPaths({"/usr/share/sounds/sf2/FluidR3_GM.sf2", "/home/zoe/my.sf2"});
  aStore.AddLikedDiscovery(101);
  aStore.AddLikedDiscovery(-3);
  aStore.AddLikedRemix(202);
  aStore.AddFollowedArtist(7);
  aStore.AddFollowedArtist(std::int64_t{1} << 62);
  aStore.SetLastLike(1700000123);
  aStore.SetPleaseNoteShownAtLogIn(false);
  aStore.SetHelpPanelOpen(false);
  aStore.SetWelcomeShownAtLogIn(false);
}

// A secret store that hands every call to another one, times how long the look-ups and the exits'
// waits for the secret service took (every wait of an exit added up), apart from the reading and
// writing of the settings file around them, counts the waits that began and the late look-ups handed
// out, and keeps the ticket of the last store handed over.
class WatchedSecretStore : public VxSecretStore {
 public:
  explicit WatchedSecretStore(std::shared_ptr<VxSecretStore> aInner) : mInner(std::move(aInner)) {}
  VxSecretLookup LookupPassword(const std::string& aAccount) override {
    const auto start = std::chrono::steady_clock::now();
    VxSecretLookup lookup = mInner->LookupPassword(aAccount);
    std::lock_guard<std::mutex> lock(mLock);
    mLookupsTook += std::chrono::steady_clock::now() - start;
    return lookup;
  }
  std::optional<VxSecretLookup> TakeLateLookup() override {
    std::optional<VxSecretLookup> late = mInner->TakeLateLookup();
    if (late) ++mLateLookupsTaken;
    return late;
  }
  std::shared_ptr<const VxSecretStoreTicket> StorePassword(const VxSecretEntry& aEntry) override {
    auto ticket = mInner->StorePassword(aEntry);
    std::lock_guard<std::mutex> lock(mLock);
    mLastTicket = ticket;
    return ticket;
  }
  bool FinishStoresSince(std::chrono::steady_clock::time_point aSince) override {
    ++mWaitsBegun;
    return Timed([&] { return mInner->FinishStoresSince(aSince); });
  }
  std::string LastError() const override { return mInner->LastError(); }
  // How many waits for the stores began (an exit makes one or two).
  int WaitsBegun() const { return mWaitsBegun.load(); }
  // How many late look-ups were handed out.
  int LateLookupsTaken() const { return mLateLookupsTaken.load(); }
  // How long the waits for the stores took in all.
  std::chrono::steady_clock::duration FinishTook() const {
    std::lock_guard<std::mutex> lock(mLock);
    return mFinishTook;
  }
  // How long the look-ups took in all.
  std::chrono::steady_clock::duration LookupsTook() const {
    std::lock_guard<std::mutex> lock(mLock);
    return mLookupsTook;
  }
  // What became of the last store handed over (Pending before any).
  VxSecretStoreOutcome LastStoreOutcome() const {
    std::lock_guard<std::mutex> lock(mLock);
    return mLastTicket ? mLastTicket->Outcome() : VxSecretStoreOutcome::Pending;
  }
  // The same once that store has ended, or at aDeadline.
  VxSecretStoreOutcome LastStoreOutcomeOnceEnded(std::chrono::steady_clock::time_point aDeadline) const {
    while (LastStoreOutcome() == VxSecretStoreOutcome::Pending && std::chrono::steady_clock::now() < aDeadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return LastStoreOutcome();
  }

 private:
  template <class Wait>
  bool Timed(const Wait& aWait) {
    const auto start = std::chrono::steady_clock::now();
    const bool finished = aWait();
    std::lock_guard<std::mutex> lock(mLock);
    mFinishTook += std::chrono::steady_clock::now() - start;
    return finished;
  }

  const std::shared_ptr<VxSecretStore> mInner;
  std::atomic<int> mWaitsBegun{0};
  std::atomic<int> mLateLookupsTaken{0};
  mutable std::mutex mLock;
  std::chrono::steady_clock::duration mFinishTook{};
  std::chrono::steady_clock::duration mLookupsTook{};
  std::shared_ptr<const VxSecretStoreTicket> mLastTicket;
};

// The desktop secret stores that the tests of a program make, so that a test can wait until none of
// their calls reaches the secret service any more.
class DesktopStores {
 public:
  static DesktopStores& Get() {
    static DesktopStores stores;
    return stores;
  }
  std::shared_ptr<VxDesktopSecretStore> Make(std::chrono::milliseconds aWait = VX_SECRET_SERVICE_WAIT,
                                             std::chrono::milliseconds aPromptWait = VX_SECRET_PROMPT_WAIT) {
    auto store = std::make_shared<VxDesktopSecretStore>(aWait, aPromptWait);
    std::lock_guard<std::mutex> lock(mLock);
    mEnds.push_back(store->CallsEnded());
    return store;
  }
  // Waits until every store made so far has gone and its calls have ended, within aBound; false when
  // one has not by then.
  bool AllEndedWithin(std::chrono::milliseconds aBound) {
    const auto deadline = std::chrono::steady_clock::now() + aBound;
    std::vector<std::shared_future<void>> ends;
    {
      std::lock_guard<std::mutex> lock(mLock);
      ends.swap(mEnds);
    }
    bool ended = true;
    for (const auto& end : ends) ended = end.wait_until(deadline) == std::future_status::ready && ended;
    return ended;
  }

 private:
  std::mutex mLock;
  std::vector<std::shared_future<void>> mEnds;
};

}  // namespace vxtest
