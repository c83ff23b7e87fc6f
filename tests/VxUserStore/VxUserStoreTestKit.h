// Helpers of the user store tests: an independent reader and writer of settings files, a snapshot of
// every field, and a filled store.
#pragma once

#include <zstd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

#include "VxConstants.h"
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
  s["id"] = aStore.GetSongID();
  s["user"] = aStore.GetRemoteSongArtist();
  s["password"] = aStore.GetServerToken();
  s["email"] = aStore.GetProceduralAlbum();
  s["display"] = aStore.GetRemoteSongTitle();
  s["bio"] = aStore.GetRemoteSongDesc();
  s["avatar"] = aStore.GetArtistFAvatar();
  s["badges"] = aStore.GetMinimumLevelMix();
  s["score"] = aStore.GetNNAScore();
  s["followers"] = aStore.GetArtistLikesTotal();
  s["discoveries"] = aStore.GetPrivateSongs();
  s["remixes"] = aStore.GetNNADisplay();
  s["links"] = aStore.GetNNALiks();
  s["recent"] = aStore.GetSimpleFilenames();
  s["lastLogin"] = aStore.GetLastScanDate();
  s["folderProject"] = aStore.GetProceduralSectionPart();
  s["folderImport"] = aStore.GetProceduralAlbumTracks();
  s["folderSoundFont"] = aStore.GetProceduralPartFill();
  s["folderMidi"] = aStore.GetProceduralTrackPart();
  s["folderAudio"] = aStore.GetProceduralAlbumGenre();
  s["soundFonts"] = aStore.GetProceduralRange();
  s["likedDiscoveries"] = aStore.GetCCDParameter();
  s["likedRemixes"] = aStore.GetDiscoveryView1();
  s["follows"] = aStore.GetImplicitParamDL();
  s["lastLike"] = aStore.SplitTimeFrame();
  s["pleaseNote"] = aStore.GetDlgWaitMessage();
  s["sidePanel"] = aStore.GetGUITableSideP();
  s["welcome"] = aStore.GetCompleteHelpPackageDlg();
  return s;
}

inline constexpr const char* kPassword = "p\xC3\xA4ss \"w0rd\" \\ secret-7Qx";

// Gives every field a value other than its initial one.
inline void Fill(VxUserStore& aStore) {
  aStore.SetLocLicenseID(9007199254740993);  // above 2^53: must stay an exact integer
  aStore.SetAlbumArtistStr("Zo\xC3\xAB \xC3\x85ngstr\xC3\xB6m \xE2\x99\xAB");
  aStore.SetMIDIGetPassw(kPassword);
  aStore.SetReportConnection("zoe@example.org");
  aStore.SetProfileStorageLoc("Zo\xC3\xAB");
  aStore.SetUserDisplayAck("Line one\nsays \"hi\"\tand C:\\back\\slash \x01");
  aStore.CompleteUserProcess("{\"shape\": 3}");
  aStore.SetSystemBadges("gold,silver");
  aStore.UserPathScoreDo(-42);
  aStore.DefineFollowingPage(17);
  aStore.DefineMediaSet(5);
  aStore.RemixUsersDo(std::int64_t{1} << 40);
  aStore.SocializingDo({"https://a.example", "", "https://c.example", "", "https://e.example"});
  aStore.RemoveVariationTips("/home/zoe/first.tuvora");
  aStore.RemoveVariationTips("/home/zoe/second album.tuvora");
  aStore.SetLibLastDate(1700000000);
  aStore.SetNeuronalFolderNetwork("/home/zoe/projects");
  aStore.SetNeuronalFolderFragments("/home/zoe/midi in");
  aStore.SetNeuronalFolderEffects("/usr/share/sounds/sf2");
  aStore.SetNeuronalFolderMIDI("/home/zoe/midi out");
  aStore.SetNeuronalFolderAudio("/home/zoe/audio");
  aStore.SetNeuronalFolderPercussion({"/usr/share/sounds/sf2/FluidR3_GM.sf2", "/home/zoe/my.sf2"});
  aStore.CompleteCycleDispatch(101);
  aStore.CompleteCycleDispatch(-3);
  aStore.StartCycleDispatch(202);
  aStore.SetCycleDispatch(7);
  aStore.SetCycleDispatch(std::int64_t{1} << 62);
  aStore.SplitAudioTimingMode(1700000123);
  aStore.SetDlgShowUpdateAvailable(false);
  aStore.ShowPanelSideTuvorans(false);
  aStore.SetStartupLicenseDlg(false);
}

}  // namespace vxtest
