// The song's saved map, the song blob (layout, round trips, the corruption table), the deep copy and
// the descriptions for the server services.
#include <gtest/gtest.h>
#include <zstd.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <set>

#include "VxSmfFile.h"
#include "VxText.h"
#include "VxTuneTestKit.h"
#include "../VxPersistable/VxLoadCost.h"

namespace {

const std::string kNewSongText =
    R"j({"ID": 1, "SIP": false, "CV": 0, "CT1": 0, "LCT": 0, "OR1": 0, "CST": 0, "CSI": 0, "AX1": "(no artist)", )j"
    R"j("TT1": "(no title)", "SG1": 0, "SL1": 0, "UU1": "", "CVR": {}, "CC1": 0, "TUS": 0, "BB1": 120.0, )j"
    R"j("TS1": 2000, "TTR": [], "TST": [], "TSE": [], "TFR": []})j";

// A blob around any text (or any compressed bytes) with a chosen version and padding.
std::vector<std::uint8_t> MakeBlob(const std::vector<std::uint8_t>& aCompressed, int aVersion = 1, int aPadding = 40) {
  std::vector<std::uint8_t> blob(2 + static_cast<std::size_t>(aPadding) + aCompressed.size(), 0x5a);
  blob[0] = static_cast<std::uint8_t>(aVersion);
  blob[1] = static_cast<std::uint8_t>(aPadding ^ VX_BLOB_MASK_BYTE);
  std::copy(aCompressed.begin(), aCompressed.end(), blob.begin() + 2 + aPadding);
  VxMaskStart(std::span<std::uint8_t>(blob).subspan(2 + static_cast<std::size_t>(aPadding)), VX_BLOB_MASKED_BYTES);
  return blob;
}

std::vector<std::uint8_t> MakeTextBlob(const std::string& aText, int aVersion = 1) {
  return MakeBlob(VxZstdCompress(aText), aVersion);
}

// The JSON text inside a blob.
std::string BlobText(const std::vector<std::uint8_t>& aBlob) {
  const std::size_t padding = aBlob.at(1) ^ VX_BLOB_MASK_BYTE;
  std::vector<std::uint8_t> body(aBlob.begin() + static_cast<std::ptrdiff_t>(2 + padding), aBlob.end());
  VxMaskStart(body, VX_BLOB_MASKED_BYTES);
  return VxZstdDecompress(body, 1 << 30).value();
}

TEST(VxTuneSave, NewSongMap) {
  VxTune song;
  EXPECT_EQ(SavedText(song), kNewSongText);
  EXPECT_EQ(kNewSongText.size(), 258u);
  // Written twice in one pass: the second time only the back-reference.
  VxSavePass pass;
  const VxJson first = song.SaveToMap();
  EXPECT_EQ(JsonSavedText(song.SaveToMap()), "{\"SID\": 1}");
  EXPECT_EQ(first["ID"], 1);
}

TEST(VxTuneSave, TempoKeepsItsNumberForm) {
  for (const std::string tempo : {"127.5", "128", "120.0", "0"}) {
    std::string text = kNewSongText;
    text.replace(text.find("120.0"), 5, tempo);
    VxTune song;
    ASSERT_EQ(song.LoadBlob(MakeTextBlob(text)), 0) << tempo;
    EXPECT_EQ(SavedText(song), text);
    EXPECT_EQ(song.GetTicksPerSecond(), 2000) << "taken as saved";
  }
}

TEST(VxTuneSave, BlobLayout) {
  VxTune song;
  const auto blob = song.SaveBlob();
  EXPECT_EQ(blob[0], 1);
  const int padding = blob[1] ^ VX_BLOB_MASK_BYTE;
  EXPECT_GE(padding, 25);
  EXPECT_LE(padding, 125);
  // The zstd magic is masked at the start of the body.
  EXPECT_EQ(blob[2 + padding], 0x28 ^ VX_BLOB_MASK_BYTE);
  EXPECT_EQ(blob[2 + padding + 3], 0xFD ^ VX_BLOB_MASK_BYTE);
  EXPECT_EQ(BlobText(blob), kNewSongText);
  // Two blobs of one song: different padding, the same text.
  std::set<int> paddings;
  for (int i = 0; i < 40; ++i) {
    const auto other = song.SaveBlob();
    paddings.insert(other[1] ^ VX_BLOB_MASK_BYTE);
    EXPECT_EQ(BlobText(other), kNewSongText);
  }
  EXPECT_GT(paddings.size(), 5u);
}

TEST(VxTuneSave, RichSongRoundTripGivesEqualText) {
  auto song = MakeRichSong();
  const std::string text = SavedText(*song);
  VxTune loaded;
  ASSERT_EQ(loaded.LoadBlob(song->SaveBlob()), 0);
  EXPECT_EQ(SavedText(loaded), text);
  VxTune again;
  ASSERT_EQ(again.LoadBlob(loaded.SaveBlob()), 0);
  EXPECT_EQ(SavedText(again), text);

  // The sharing survives: part models, passages, phrases and instrument references.
  const auto& slots = again.GetForm();
  ASSERT_EQ(slots.size(), 3u);
  EXPECT_EQ(slots[0]->GetPartModel(), slots[2]->GetPartModel());
  EXPECT_EQ(slots[0]->GetPartModel(), again.GetPartModels()[0]);
  const auto& verse = again.GetPartModels()[0]->GetPlacements();
  EXPECT_EQ(verse[0]->GetPassage(), verse[1]->GetPassage());
  EXPECT_EQ(verse[0]->GetPassage(), again.GetPassages()[0]);
  EXPECT_EQ(again.GetPassages()[0]->GetSourcePhrase(), again.GetPassages()[1]->GetSourcePhrase());
  EXPECT_EQ(again.GetTracks()[0]->GetInstrumentRef(), again.GetTracks()[1]->GetInstrumentRef());
  EXPECT_EQ(again.GetTitle(), song->GetTitle());
  EXPECT_EQ(again.GetArtist(), "Zoë \"Q\" \\ Band\t漢 🎵");
  EXPECT_TRUE(again.IsTempoWhole());
  EXPECT_EQ(again.GetSongId(), 920000000000000001LL);
  // Not saved: they start fresh.
  EXPECT_FALSE(again.HasUnsavedChanges());
  EXPECT_EQ(again.GetKey(), 0);
  EXPECT_EQ(again.GetRenderedLastTick(), 0);
}

TEST(VxTuneSave, LoadingAppendsToTheLists) {
  auto song = MakeRichSong();
  VxTune target;
  AddTrack(target, "Existing", 0);
  ASSERT_EQ(target.LoadBlob(song->SaveBlob()), 0);
  EXPECT_EQ(target.GetTracks().size(), 4u);
  EXPECT_EQ(target.GetTracks()[0]->GetName(), "Existing");
}

TEST(VxTuneSave, InvalidUtf8IsReplacedNeverWrittenAsIs) {
  VxTune song;
  song.SetTitle("Bad \xC3\x28 title \xFF");
  AddTrack(song, "Tr\xE2\x82", 0);
  const std::string text = BlobText(song.SaveBlob());
  EXPECT_NE(text.find("\"TT1\": \"Bad \xEF\xBF\xBD( title \xEF\xBF\xBD\""), std::string::npos);
  VxTune loaded;
  ASSERT_EQ(loaded.LoadBlob(song.SaveBlob()), 0);
  EXPECT_EQ(loaded.GetTitle(), "Bad \xEF\xBF\xBD( title \xEF\xBF\xBD");
  // The MIDI track name is written sanitised too.
  ASSERT_EQ(song.RenderSong(), 0);
  const auto file = VxReadSmf(*song.GetRenderedMidi());
  EXPECT_EQ(file.mTracks[0].mEvents[1].mData, SanitizeUtf8("Tr\xE2\x82"));
  EXPECT_TRUE(IsValidUtf8(file.mTracks[0].mEvents[1].mData));
}

// ---- The corruption table ----

class VxTuneBlobCorruption : public ::testing::Test {
 protected:
  // Reads aBlob into a new song; on failure the song must still be new.
  int Read(const std::vector<std::uint8_t>& aBlob) {
    VxTune song;
    const int result = song.LoadBlob(aBlob);
    if (result != 0) {
      EXPECT_EQ(SavedText(song), kNewSongText) << "a failed read changed the song";
    }
    return result;
  }
};

TEST_F(VxTuneBlobCorruption, EveryTruncation) {
  const auto blob = MakeRichSong(1, 4)->SaveBlob();
  ASSERT_EQ(Read(blob), 0);
  for (std::size_t length = 0; length < blob.size(); ++length) {
    const std::vector<std::uint8_t> cut(blob.begin(), blob.begin() + static_cast<std::ptrdiff_t>(length));
    EXPECT_EQ(Read(cut), VX_TUNE_BLOB_MALFORMED) << "length " << length;
  }
}

TEST_F(VxTuneBlobCorruption, EveryBitFlipIsRefusedOrChangesNothing) {
  const auto song = MakeRichSong(1, 2);
  const auto blob = song->SaveBlob();
  const std::string text = SavedText(*song);
  const std::size_t padding = blob[1] ^ VX_BLOB_MASK_BYTE;
  int refused = 0;
  for (std::size_t i = 0; i < blob.size(); ++i) {
    for (int bit = 0; bit < 8; ++bit) {
      auto flipped = blob;
      flipped[i] ^= static_cast<std::uint8_t>(1 << bit);
      VxTune loaded;
      const int result = loaded.LoadBlob(flipped);
      if (result == 0) {
        EXPECT_EQ(SavedText(loaded), text) << "a flip at " << i << ":" << bit << " changed the content";
      } else {
        EXPECT_EQ(result, VX_TUNE_BLOB_MALFORMED) << i << ":" << bit;
        EXPECT_EQ(SavedText(loaded), kNewSongText) << "a failed read changed the song";
        ++refused;
      }
      // The version byte and the padding carry no content; the padding length and the frame do.
      if (i == 0 || (i >= 2 && i < 2 + padding)) {
        EXPECT_EQ(result, 0) << i << ":" << bit;
      }
    }
  }
  EXPECT_GT(refused, 8 * static_cast<int>(blob.size() - 2 - padding) * 9 / 10);
}

TEST_F(VxTuneBlobCorruption, AnyVersionByteLoads) {
  const auto song = MakeRichSong(3, 5);
  const std::string text = SavedText(*song);
  for (const int version : {0, 1, 2, 7, 255}) {
    auto blob = song->SaveBlob();
    blob[0] = static_cast<std::uint8_t>(version);
    VxTune loaded;
    ASSERT_EQ(loaded.LoadBlob(blob), 0) << version;
    EXPECT_EQ(SavedText(loaded), text) << version;
  }
}

TEST_F(VxTuneBlobCorruption, TheFrameCarriesAChecksumThatIsChecked) {
  const auto song = MakeRichSong(2, 3);
  const std::string text = SavedText(*song);
  const auto blob = song->SaveBlob();
  const std::size_t padding = blob[1] ^ VX_BLOB_MASK_BYTE;
  // Bit 2 of the frame header descriptor (the byte after the masked magic number).
  EXPECT_EQ(((blob[2 + padding + 4] ^ VX_BLOB_MASK_BYTE) >> 2) & 1, 1);
  // A blob written without a checksum (as before) still reads.
  std::vector<std::uint8_t> plain(ZSTD_compressBound(text.size()));
  plain.resize(ZSTD_compress(plain.data(), plain.size(), text.data(), text.size(), 3));
  VxTune old;
  ASSERT_EQ(old.LoadBlob(MakeBlob(plain)), 0);
  EXPECT_EQ(SavedText(old), text);
  // A wrong checksum is refused.
  auto wrong = blob;
  wrong.back() ^= 0x10;
  EXPECT_EQ(Read(wrong), VX_TUNE_BLOB_MALFORMED);
}

TEST_F(VxTuneBlobCorruption, MalformedBodies) {
  std::string missingKey = kNewSongText;
  missingKey.erase(missingKey.find(", \"TSE\": []"), 11);
  std::string wrongType = kNewSongText;
  wrongType.replace(wrongType.find("\"(no title)\""), 12, "5");
  std::string nanTempo = kNewSongText;
  nanTempo.replace(nanTempo.find("120.0"), 5, "\"fast\"");
  const std::string wrongClass =
      R"j({"ID": 1, "SIP": false, "CV": 0, "CT1": 0, "LCT": 0, "OR1": 0, "CST": 0, "CSI": 0, "AX1": "a", "TT1": "t", )j"
      R"j("SG1": 0, "SL1": 0, "UU1": "", "CVR": {}, "CC1": 0, "TUS": 0, "BB1": 120, "TS1": 2000, "TTR": [], )j"
      R"j("TST": [{"SID": 1}], "TSE": [], "TFR": []})j";
  std::string unknownSid = wrongClass;
  unknownSid.replace(unknownSid.find("{\"SID\": 1}"), 10, "{\"SID\": 9}");
  std::string deep = kNewSongText;
  deep.replace(deep.find("\"CVR\": {}"), 9, "\"CVR\": " + std::string(300, '[') + std::string(300, ']'));

  const std::vector<std::pair<const char*, std::vector<std::uint8_t>>> cases = {
      {"not UTF-8", MakeTextBlob("{\"ID\": 1, \"AX1\": \"\xFF\"}")},
      {"not JSON", MakeTextBlob("{\"ID\": 1,")},
      {"array", MakeTextBlob("[1, 2]")},
      {"null", MakeTextBlob("null")},
      {"string", MakeTextBlob("\"song\"")},
      {"missing TSE", MakeTextBlob(missingKey)},
      {"title a number", MakeTextBlob(wrongType)},
      {"tempo a text", MakeTextBlob(nanTempo)},
      {"SID of the song in the form", MakeTextBlob(wrongClass)},
      {"SID of nothing", MakeTextBlob(unknownSid)},
      {"nested too deeply", MakeTextBlob(deep)},
      {"ID and SID in one map",
       [] {
         std::string text = kNewSongText;
         text.replace(text.size() - 1, 1, ", \"SID\": 1}");
         return MakeTextBlob(text);
       }()},
      {"not zstd", MakeBlob(std::vector<std::uint8_t>(64, 0x11))},
      {"trailing bytes",
       [] {
         auto compressed = VxZstdCompress(kNewSongText);
         compressed.push_back(0);
         return MakeBlob(compressed);
       }()},
      {"padding past the end", {1, static_cast<std::uint8_t>(120 ^ VX_BLOB_MASK_BYTE), 0, 0}},
      {"empty body", {1, static_cast<std::uint8_t>(0 ^ VX_BLOB_MASK_BYTE)}},
      {"one byte", {1}},
  };
  for (const auto& [name, blob] : cases) EXPECT_EQ(Read(blob), VX_TUNE_BLOB_MALFORMED) << name;
  // The same texts load once the defect is gone.
  EXPECT_EQ(Read(MakeTextBlob(kNewSongText)), 0);
}

TEST_F(VxTuneBlobCorruption, DecompressionBombs) {
  // A complete frame whose header claims 2^40 bytes of content (single segment, 8-byte size, one empty
  // last raw block).
  const std::vector<std::uint8_t> claim = {0x28, 0xB5, 0x2F, 0xFD, 0xE0, 0, 0, 0, 0, 0, 1, 0, 0, 0x01, 0x00, 0x00};
  ASSERT_EQ(ZSTD_getFrameContentSize(claim.data(), claim.size()), 1ull << 40);
  ASSERT_EQ(ZSTD_findFrameCompressedSize(claim.data(), claim.size()), claim.size());
  EXPECT_EQ(Read(MakeBlob(claim)), VX_TUNE_BLOB_MALFORMED);
  EXPECT_EQ(VxZstdDecompress(claim, 1 << 20), std::nullopt);
  // A frame that asks for a window of 2^31 bytes (window descriptor 0xA8: exponent 21 + 10) is refused
  // before anything is allocated.
  const std::vector<std::uint8_t> window = {0x28, 0xB5, 0x2F, 0xFD, 0x00, 0xA8, 0x01, 0x00, 0x00};
  EXPECT_EQ(VxZstdDecompress(window, 1 << 20), std::nullopt);

  // Just under and just over the limits, each read or refused within 1 s and 100 MB.
  const std::size_t floor = VX_SAVED_TEXT_FLOOR;
  std::string notes;
  for (int id = 10; notes.size() < floor - 4096; ++id) {
    if (!notes.empty()) notes += ",";
    notes += "{\"ID\":" + std::to_string(id) + ",\"TY1\":1,\"TI1\":0,\"LL1\":0,\"NN1\":0,\"VV1\":0}";
  }
  std::string notesSong = kNewSongText;
  notesSong.replace(notesSong.find("\"TFR\": []"), 9,
                    "\"TFR\": [{\"ID\": 2, \"TT1\": 0, \"TR1\": 0, \"FG1\": 0, \"TM1\": 1, \"VA1\": 1, \"VS1\": 0, "
                    "\"VI1\": {}, \"LE1\": 0, \"EE1\": [" +
                        notes + "]}]");
  const auto withCover = [](const std::string& aCover) {
    std::string text = kNewSongText;
    text.replace(text.find("\"CVR\": {}"), 9, "\"CVR\": {\"x\": " + aCover + "}");
    return text;
  };
  const auto repeat = [](const std::string& aPart, std::size_t aCount) {
    std::string out = aPart;
    for (std::size_t i = 1; i < aCount; ++i) out += "," + aPart;
    return out;
  };
  const std::size_t kept = floor / VX_SAVED_TEXT_BYTES_PER_KEPT_VALUE;
  // aCount keys, then the last of them again.
  const auto manyKeys = [](std::size_t aCount) {
    std::string entries;
    for (std::size_t i = 0; i < aCount; ++i) entries += "\"k" + std::to_string(i) + "\": 0, ";
    return entries + "\"k" + std::to_string(aCount - 1) + "\": 1";
  };
  std::string keysInTheSong = kNewSongText;
  keysInTheSong.insert(keysInTheSong.find("\"SIP\""), manyKeys(kept - 64) + ", ");
  struct Bomb {
    const char* name;
    std::string text;
    bool loads;
  };
  const std::vector<Bomb> bombs = {
      {"text just under the floor", kNewSongText + std::string(floor - kNewSongText.size() - 1, ' '), true},
      {"text just over the floor", kNewSongText + std::string(floor - kNewSongText.size() + 1, ' '), false},
      {"notes just under the floor", notesSong, true},
      {"kept values just under the limit", withCover("[" + repeat("\"\"", kept - 64) + "]"), true},
      {"kept values just over the limit", withCover("[" + repeat("\"\"", kept + 1) + "]"), false},
      {"nesting just under the limit",
       withCover(std::string(VX_BLOB_DEPTH_LIMIT - 2, '[') + std::string(VX_BLOB_DEPTH_LIMIT - 2, ']')), true},
      {"nesting just over the limit",
       withCover(std::string(VX_BLOB_DEPTH_LIMIT - 1, '[') + std::string(VX_BLOB_DEPTH_LIMIT - 1, ']')), false},
      {"seven texts just under the length limit",
       withCover("[" + repeat("\"" + std::string(VX_SAVED_TEXT_LENGTH_MAX - 1, 'a') + "\"", 7) + "]"), true},
      {"a text just over the length limit", withCover("\"" + std::string(VX_SAVED_TEXT_LENGTH_MAX + 1, 'a') + "\""),
       false},
      {"65,536 keys in the cover, the last one repeated", withCover("{" + manyKeys(65536) + "}"), true},
      {"keys just under the kept-value limit in the cover", withCover("{" + manyKeys(kept - 64) + "}"), true},
      {"keys just under the kept-value limit in the song's map", keysInTheSong, true},
  };
  for (const auto& bomb : bombs) {
    SCOPED_TRACE(bomb.name);
    std::vector<std::uint8_t> frame(ZSTD_compressBound(bomb.text.size()));
    frame.resize(ZSTD_compress(frame.data(), frame.size(), bomb.text.data(), bomb.text.size(), 1));
    const auto blob = MakeBlob(frame);
    const VxLoadCost cost = MeasureLoad([&] {
      VxTune song;
      return song.LoadBlob(blob);
    });
    ASSERT_TRUE(cost.mMeasured);
    std::printf("  %-45s %zu bytes: %.3f s, %.1f MB\n", bomb.name, blob.size(), cost.mSeconds, cost.mPeakGrowthMb);
    EXPECT_EQ(cost.mResult, bomb.loads ? 0 : VX_TUNE_BLOB_MALFORMED);
    if (kVxLoadCostMeasurable) {
      EXPECT_LT(cost.mSeconds, 1.0);
      EXPECT_LT(cost.mPeakGrowthMb, 100.0);
    }
  }
}

namespace {

// A song whose one track plays a passage of aNotes notes, placed aPlacements times at the start of one
// part (all overlapping), which the form plays aSlots times.
std::shared_ptr<VxTune> PiledUpSong(int aNotes, int aPlacements, int aSlots) {
  auto song = std::make_shared<VxTune>();
  song->SetTempo(120);
  AddTrack(*song, "T", 0);
  std::vector<TestNote> notes;
  notes.reserve(static_cast<std::size_t>(aNotes));
  for (int i = 0; i < aNotes; ++i) notes.push_back({60 + i % 12, (i * 3) % 4000, 2, 90});
  const auto passage = AddPassage(*song, 0, 1, 1, notes);
  const auto part = AddPart(*song, 1, 1, "P");
  for (int i = 0; i < aPlacements; ++i) song->Place(part, passage)->SetOffset(0);
  for (int i = 1; i < aSlots; ++i) song->AppendFormSlot(song->MakeFormSlot(part));
  return song;
}

}  // namespace

TEST_F(VxTuneBlobCorruption, RenderBombsAreRenderedOrRefusedCheaply) {
  // Small blobs that read in no time and ask the renderer for far more than a song can hold: refused
  // (VX_TUNE_RENDER_FAILED, nothing thrown) within 1 s and 100 MB; just under the bound rendered within
  // the same.
  const int perSlotUnder = static_cast<int>(VX_SONG_RENDER_EVENTS_MAX / 2000);
  struct Bomb {
    const char* name;
    std::shared_ptr<VxTune> song;
    int rendered;
  };
  const std::vector<Bomb> bombs = {
      {"1,000 notes placed 300 times in 300 slots", PiledUpSong(1000, 300, 300), VX_TUNE_RENDER_FAILED},
      {"1,000 notes placed 3,000 times in 30 slots", PiledUpSong(1000, 3000, 30), VX_TUNE_RENDER_FAILED},
      {"note events just under the bound, all overlapping", PiledUpSong(1000, perSlotUnder, 1), 0},
      {"note events just over the bound", PiledUpSong(1000, perSlotUnder + 1, 1), VX_TUNE_RENDER_FAILED},
  };
  for (const auto& bomb : bombs) {
    SCOPED_TRACE(bomb.name);
    const auto blob = bomb.song->SaveBlob();
    EXPECT_LT(blob.size(), 64u << 10);
    const VxLoadCost cost = MeasureLoad([&] {
      VxTune song;
      if (song.LoadBlob(blob) != 0) return -1;
      return song.RenderSong();
    });
    ASSERT_TRUE(cost.mMeasured);
    std::printf("  %-50s %zu bytes: %.3f s, %.1f MB\n", bomb.name, blob.size(), cost.mSeconds, cost.mPeakGrowthMb);
    EXPECT_EQ(cost.mResult, bomb.rendered);
    if (kVxLoadCostMeasurable) {
      EXPECT_LT(cost.mSeconds, 1.0);
      EXPECT_LT(cost.mPeakGrowthMb, 100.0);
    }
  }
}

// ---- Deep copy ----

TEST(VxTuneCopy, DeepCopySharesNothingAndKeepsInnerSharing) {
  auto song = MakeRichSong();
  auto copy = song->DeepCopy();
  EXPECT_EQ(SavedText(*copy), SavedText(*song));
  EXPECT_NE(copy->GetTracks()[0], song->GetTracks()[0]);
  EXPECT_NE(copy->GetPassages()[0]->GetSourcePhrase(), song->GetPassages()[0]->GetSourcePhrase());
  EXPECT_EQ(copy->GetPassages()[0]->GetSourcePhrase(), copy->GetPassages()[1]->GetSourcePhrase());
  copy->SetTitle("changed");
  copy->GetPassages()[0]->AddNote(1, 2, 3, 4);
  EXPECT_NE(SavedText(*copy), SavedText(*song));
}

// ---- Descriptions ----

TEST(VxTuneDescribe, EmptySong) {
  VxTune song;
  EXPECT_EQ(JsonSavedText(song.DescribeSongBrief()), R"j({"t": [], "f": [], "s": [], "p": []})j");
  EXPECT_EQ(JsonSavedText(song.DescribeSong()), R"j({"t": [], "f": [], "o": [], "s": [], "p": []})j");
}

TEST(VxTuneDescribe, ShapesIndexesAndChecksums) {
  VxTune song;
  AddTrack(song, "A", 4, 100, 1, 2, 0);
  AddTrack(song, "B", 5, 90, 3, 4, 1);
  auto a = AddPassage(song, 0, 1, 1, {{60, 10, 20, 30}});
  a->GetSourcePhrase()->AddNote(60, 0, 100, 10);   // checksum 0 + 100 + 600 + 0
  a->GetSourcePhrase()->AddNote(62, 50, 10, 2);    // 50 + 10 + 124 + 131
  auto shared = AddPassage(song, 0, 1, 2, {}, 1);  // same phrase as a
  auto onGroup1 = AddPassage(song, 1, 1, 1, {});
  auto removed = AddPassage(song, 0, 3, 1, {});
  auto part = AddPart(song, 1, 1, "P");
  song.Place(part, a);
  song.Place(part, a)->SetFillState(VX_FILL_REPEAT);
  song.Place(part, onGroup1);
  auto empty = AddPart(song, 2, 1, "E");
  song.AppendFormSlot(song.MakeFormSlot(part));
  auto& passages = song.GetPassages();
  passages.erase(passages.begin() + 3);                                 // "removed" leaves the song
  std::rotate(passages.begin(), passages.begin() + 2, passages.end());  // onGroup1 first: indexes move

  EXPECT_EQ(JsonSavedText(song.DescribeSongBrief()),
            R"j({"t": [{"n": 0, "c": 4, "v": 100, "m": 1, "e": 2}, {"n": 1, "c": 5, "v": 90, "m": 3, "e": 4}], )j"
            R"j("f": [{"t": 1, "e": []}, {"t": 0, "e": [{"t": 10, "l": 20, "n": 60, "v": 30}]}, {"t": 0, "e": []}], )j"
            R"j("s": [{"i": [{"f": 1, "o": 0}, {"f": 1, "o": 1}, {"f": 0, "o": 0}], "l": 2}, {"i": [], "l": 0}], )j"
            R"j("p": [0, 1, 0]})j");
  EXPECT_EQ(JsonSavedText(song.DescribeSong()),
            R"j({"t": [{"n": 0, "g": 0, "c": 4, "v": 100, "m": 1, "e": 2}, )j"
            R"j({"n": 1, "g": 1, "c": 5, "v": 90, "m": 3, "e": 4}], )j"
            R"j("f": [{"t": 1, "m": 1, "v": 1, "e": []}, )j"
            R"j({"t": 0, "m": 1, "v": 1, "e": [{"t": 10, "l": 20, "n": 60, "v": 30}]}, )j"
            R"j({"t": 0, "m": 1, "v": 2, "e": []}], )j"
            R"j("o": [{"t": 0, "m": 0, "c": 1015}], )j"
            R"j("s": [{"i": [{"f": 1, "o": 0, "s": 0}, {"f": 1, "o": 1, "s": 2}, {"f": 0, "o": 0, "s": 0}], "l": 2}, )j"
            R"j({"i": [], "l": 0}], "p": [0, 1, 0]})j");
  EXPECT_EQ(empty->GetRunTimeIndex(), 1);
  EXPECT_EQ(onGroup1->GetRunTimeIndex(), 0);
  (void)removed;
}

TEST(VxTuneDescribe, BrokenReferencesGiveNoDescription) {
  using Breaker = std::function<void(VxTune&)>;
  const std::vector<std::pair<const char*, Breaker>> cases = {
      {"placed passage not in the song", [](VxTune& s) { s.GetPassages().clear(); }},
      {"slot of a foreign part", [](VxTune& s) { s.GetForm()[0]->SetPartModel(std::make_shared<VxPartModel>()); }},
      {"slot without part", [](VxTune& s) { s.GetForm()[0]->SetPartModel(nullptr); }},
      {"passage on no track", [](VxTune& s) { s.GetPassages()[0]->SetTrackNumber(9); }},
      {"group-0 passage without phrase", [](VxTune& s) { s.GetPassages()[0]->SetSourcePhrase(nullptr); }},
  };
  for (const auto& [name, breaker] : cases) {
    VxTune song;
    AddTrack(song, "A", 0);
    auto passage = AddPassage(song, 0, 1, 1, {{60, 0, 10, 10}});
    song.Place(AddPart(song, 1, 1, "P"), passage);
    ASSERT_FALSE(song.DescribeSong().is_null());
    breaker(song);
    const bool fullOnly =
        std::string(name).find("track") != std::string::npos || std::string(name).find("phrase") != std::string::npos;
    EXPECT_TRUE(song.DescribeSong().is_null()) << name;
    EXPECT_EQ(song.DescribeSongBrief().is_null(), !fullOnly) << name;
  }
}

}  // namespace
