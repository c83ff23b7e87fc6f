#include "VxRefServices.h"

#include <cstdint>
#include <filesystem>
#include <fstream>

#include "VxComposer.h"
#include "VxConstants.h"
#include "VxLog.h"
#include "VxPhrasePackFile.h"
#include "VxPhraseBlend.h"
#include "VxPhrasePacks.h"
#include "VxRefFields.h"
#include "VxRefServer.h"
#include "VxRefSongEvents.h"
#include "VxServerWire.h"

namespace {

constexpr std::size_t kEntrySize = 11;

// The first four bytes of a SHA-256 digest as a number in 0 .. 2^31 - 1, and the fifth byte.
std::uint32_t DigestNumber(const std::string& aText, unsigned& aFifth) {
  const std::string hex = WireSha256Hex(aText);
  aFifth = static_cast<unsigned>(std::stoul(hex.substr(8, 2), nullptr, 16));
  return static_cast<std::uint32_t>(std::stoul(hex.substr(0, 8), nullptr, 16)) & 0x7FFFFFFFu;
}

VxJson NoteEntries(const std::vector<VxBlendNote>& aNotes) {
  VxJson entries = VxJson::array();
  for (const VxBlendNote& note : aNotes) {
    entries.push_back(VxJson::array({note.mTick, note.mLength, note.mPitch, note.mVelocity}));
  }
  return entries;
}

// The eleven whole numbers of an entry, checked.
std::array<std::int64_t, kEntrySize> EntryNumbers(const VxJson& aEntry, const std::string& aWhere) {
  if (!aEntry.is_array() || aEntry.size() != kEntrySize) {
    throw VxRefFieldError(aWhere + " is not a list of eleven whole numbers");
  }
  std::array<std::int64_t, kEntrySize> numbers{};
  for (std::size_t i = 0; i < kEntrySize; ++i)
    numbers[i] = VxRefIntValue(aEntry[i], aWhere + " value " + std::to_string(i));
  if (numbers[9] < 1 || numbers[9] > VX_COMPOSER_RECORD_MEASURES_MAX) {
    throw VxRefFieldError(aWhere + " has a length in measures outside 1.." +
                          std::to_string(VX_COMPOSER_RECORD_MEASURES_MAX));
  }
  if (numbers[10] != VX_PHRASE_RECORD_NO_LOCATION && numbers[10] != VX_PHRASE_RECORD_PACK_LOCATION) {
    throw VxRefFieldError(aWhere + " has an unknown mode");
  }
  return numbers;
}

}  // namespace

bool VxRefServices::PhraseRecord(const VxJson& aEntry, VxJson& aRecord, std::string& aError) const {
  const auto n = EntryNumbers(aEntry, "the phrase request");
  if (!mPacks || mPacks->GetPackCount() == 0) {
    aError = "no phrase library is loaded";
    return false;
  }
  std::vector<VxBlendNote> rhythm;
  if (!VxReadStoredPhrase(*mPacks, n[3], n[4], n[5], rhythm, aError)) return false;
  std::vector<VxBlendNote> notes;
  if (n[10] == VX_PHRASE_RECORD_PACK_LOCATION) {
    std::vector<VxBlendNote> contour;
    if (!VxReadStoredPhrase(*mPacks, n[6], n[7], n[8], contour, aError)) return false;
    notes = VxBlendPhrases(rhythm, contour, n[9]);
  } else {
    notes = VxClipPhrase(rhythm, n[9]);
  }
  aRecord = VxJson::object();
  aRecord["t"] = n[0];
  aRecord["m"] = n[2];
  aRecord["e"] = NoteEntries(notes);
  return true;
}

VxJson VxRefServices::Compose(const VxJson& aData) const {
  VxRefNeedText(aData, "song_id", VX_REF_SHORT_TEXT_MAX);
  const VxJson& seeds = VxRefNeedList(aData, "seeds");
  VxRefNeedList(aData, "structure");
  VxRefNeedList(aData, "sections");
  if (seeds.size() > VX_REF_COMPOSE_ENTRIES_MAX) throw VxRefFieldError("the field \"seeds\" has too many entries");
  // Every entry is checked before any note data is read.
  for (std::size_t i = 0; i < seeds.size(); ++i) EntryNumbers(seeds[i], "\"seeds\" entry " + std::to_string(i));

  VxJson fragments = VxJson::array();
  for (std::size_t i = 0; i < seeds.size(); ++i) {
    VxJson record;
    std::string error;
    if (!PhraseRecord(seeds[i], record, error)) {
      return VxRefStatus(VX_REF_SERVICE_FAILED, "\"seeds\" entry " + std::to_string(i) + ": " + error);
    }
    fragments.push_back(std::move(record));
  }
  VxJson answer = VxRefStatus(VX_REF_OK);
  answer["fragments"] = std::move(fragments);
  return answer;
}

VxJson VxRefServices::Fragment(const VxJson& aData) const {
  const VxJson& seed = VxRefNeedList(aData, "seed");
  VxJson record;
  std::string error;
  if (!PhraseRecord(seed, record, error)) return VxRefStatus(VX_REF_SERVICE_FAILED, error);
  VxJson answer = VxRefStatus(VX_REF_OK);
  answer["fragment"] = std::move(record);
  return answer;
}

VxJson VxRefServices::Seeds(const VxJson& aData) const {
  const VxJson& albums = VxRefNeedList(aData, "albums");
  if (albums.size() % 2 != 0) throw VxRefFieldError("the field \"albums\" must hold pairs of album id and song count");
  if (albums.size() / 2 > VX_REF_SEED_ALBUMS_MAX) throw VxRefFieldError("the field \"albums\" has too many albums");
  // Checked whole before anything is computed.
  std::int64_t total = 0;
  for (std::size_t i = 0; i < albums.size(); i += 2) {
    const std::string where = "\"albums\" entry " + std::to_string(i / 2);
    if (!albums[i].is_string() || albums[i].get_ref<const std::string&>().size() > VX_REF_SHORT_TEXT_MAX) {
      throw VxRefFieldError(where + ": the album id must be a short text");
    }
    const std::int64_t songs = VxRefIntValue(albums[i + 1], where + ": the song count");
    if (songs < 0 || songs > VX_REF_SEED_SONGS_MAX) throw VxRefFieldError(where + ": the song count is out of range");
    total += songs;
    if (total > VX_REF_SEED_TOTAL_MAX) throw VxRefFieldError("the field \"albums\" asks for too many songs");
  }
  VxJson seeds = VxJson::array();
  for (std::size_t i = 0; i < albums.size(); i += 2) {
    const std::string& album = albums[i].get_ref<const std::string&>();
    const std::int64_t songs = albums[i + 1].get<std::int64_t>();
    VxJson list = VxJson::array();
    for (std::int64_t song = 1; song <= songs; ++song) {
      unsigned fifth = 0;
      const std::uint32_t seed = DigestNumber("album song\n" + album + "\n" + std::to_string(song), fifth);
      list.push_back(static_cast<std::int64_t>(seed));
      list.push_back(static_cast<std::int64_t>(fifth % 12));
    }
    seeds.push_back(std::move(list));
  }
  VxJson answer = VxRefStatus(VX_REF_OK);
  answer["seeds"] = std::move(seeds);
  return answer;
}

VxJson VxRefServices::Validate(const VxJson& aData) const {
  const std::string songId = VxRefNeedText(aData, "song_id", VX_REF_SHORT_TEXT_MAX);
  const VxJson& song = VxRefNeedMap(aData, "song");
  const std::int64_t key = VxRefNeedInt(aData, "seed");
  VxRefSongNoteEvents(song, true);  // the description must be one the render service can play
  unsigned fifth = 0;
  const std::uint32_t value =
      DigestNumber("validation\n" + songId + "\n" + std::to_string(key) + "\n" + JsonSavedText(song), fifth);
  VxJson answer = VxRefStatus(VX_REF_OK);
  answer["validation"] = static_cast<std::int64_t>(value);
  return answer;
}

VxJson VxRefServices::Midi(const VxJson& aData) const {
  VxRefNeedText(aData, "song_id", VX_REF_SHORT_TEXT_MAX);
  return VxRefSongEventsAnswer(VxRefNeedMap(aData, "song"), false, "midi");
}

VxJson VxRefServices::Render(const VxJson& aData) const {
  VxRefNeedText(aData, "song_id", VX_REF_SHORT_TEXT_MAX);
  VxRefNeedText(aData, "format", VX_REF_SHORT_TEXT_MAX);
  VxRefNeedInt(aData, "checksum");
  return VxRefSongEventsAnswer(VxRefNeedMap(aData, "song"), true, "render");
}

std::shared_ptr<VxPhrasePacks> VxRefLoadPhraseLibrary(const std::string& aFolder) {
  namespace fs = std::filesystem;
  auto packs = std::make_shared<VxPhrasePacks>();
  packs->SetFolder(aFolder);
  // The packs present, in plan order, up to the first one missing: the client counts its packs the same
  // way, so pack indexes agree when both read the same library. A pack that cannot be read is skipped
  // and named (a client cannot use such a library at all); one whose header does not check is passed
  // over, as the client passes it over.
  const auto plan = VxPlanPacks(VX_PACKS_FRAGMENTS);
  std::vector<VxPackEntry> readable;
  std::vector<std::string> names;
  for (const VxPackEntry& entry : plan) {
    const auto versions = entry.Versions();
    const std::string name = PhrasePackIndexName(entry.mPack, versions.empty() ? 1 : versions[0]);
    const fs::path file = fs::path(aFolder) / name;
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) break;
    if (!std::ifstream(file, std::ios::binary)) {
      LogError("The phrase pack " + name + " cannot be read and is skipped", 62710534, "SERVER");
      continue;
    }
    readable.push_back(entry);
    names.push_back(name);
  }
  if (readable.empty()) return packs;
  if (packs->LoadPacks(readable) != 0) {
    LogError("The phrase library cannot be read: " + aFolder, 62710534, "SERVER");
    return std::make_shared<VxPhrasePacks>();
  }
  std::size_t loaded = 0;
  for (const std::string& name : names) {
    const auto& list = packs->GetPacks();
    if (loaded < list.size() && list[loaded]->GetIndexFilename() == name) {
      ++loaded;
    } else {
      print_red("The phrase pack " + name + " does not check and is passed over", "SERVER");
    }
  }
  return packs;
}
