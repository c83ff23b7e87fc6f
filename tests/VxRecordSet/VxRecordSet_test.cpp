// The album: add, remove and lookup rules, the album file (layout, round trip of rich songs, the
// corruption table) and saves that fail on a read-only folder, a full file system or a failing writer
// without losing the previous file.
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zstd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <system_error>

#include "../VxTune/VxTuneTestKit.h"
#include "VxRecordSet.h"

namespace {

namespace fs = std::filesystem;

const std::string kNewAlbumText = R"j({"ID": 1, "AX1": "(Unnamed)", "TX1": "(Unnamed)", "SX0": [], "SX1": []})j";

std::string AlbumText(VxRecordSet& aAlbum) {
  VxSavePass pass;
  return JsonSavedText(aAlbum.SaveToMap());
}

std::string ReadFile(const fs::path& aPath) {
  std::ifstream in(aPath, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteFile(const fs::path& aPath, const std::string& aBytes) {
  std::ofstream out(aPath, std::ios::binary | std::ios::trunc);
  out.write(aBytes.data(), static_cast<std::streamsize>(aBytes.size()));
}

// The JSON text inside an album file.
std::string FileText(const std::string& aBytes) {
  std::vector<std::uint8_t> body(aBytes.begin() + VX_ALBUM_HEADER_BYTES, aBytes.end());
  VxMaskStart(body, VX_ALBUM_MASKED_BYTES);
  return VxZstdDecompress(body, std::size_t{1} << 30).value();
}

// An album file around any text, with a chosen magic and version.
std::string MakeFile(const std::string& aText, std::string aMagic = "TUVORA", int aVersion = 1) {
  std::vector<std::uint8_t> compressed = VxZstdCompress(aText);
  VxMaskStart(compressed, VX_ALBUM_MASKED_BYTES);
  std::string bytes = aMagic + static_cast<char>(aVersion) + std::string(VX_ALBUM_FILLER_BYTES, 'x');
  bytes.append(compressed.begin(), compressed.end());
  return bytes;
}

class VxRecordSetFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/vxrecordset-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    mFolder = pattern;
  }
  void TearDown() override {
    std::error_code ignored;
    fs::permissions(mFolder, fs::perms::owner_all, ignored);
    fs::remove_all(mFolder, ignored);
    SetAlbumFileWriter(nullptr);
  }
  fs::path mFolder;
};

// ---- Songs of the album ----

TEST(VxRecordSetSongs, AddRemoveAndLookup) {
  VxRecordSet album;
  auto a = std::make_shared<VxTune>();
  auto b = std::make_shared<VxTune>();
  EXPECT_EQ(album.AddSong(a, a->DeepCopy()), VX_STATUS_ALLOK);
  EXPECT_EQ(album.AddSong(b, b->DeepCopy()), VX_STATUS_ALLOK) << "two songs with id 0";
  EXPECT_EQ(album.AddSong(a, a), VX_STATUS_ALLOK) << "one song object twice";
  EXPECT_TRUE(album.HasUnsavedChanges());
  EXPECT_TRUE(a->IsInAlbum());
  EXPECT_EQ(album.GetSongs().size(), 3u);
  EXPECT_EQ(album.FindSongIndex(0), 0);
  EXPECT_FALSE(album.HasSong(0));

  auto seven = std::make_shared<VxTune>();
  seven->SetSongId(7);
  auto sevenCopy = std::make_shared<VxTune>();
  EXPECT_EQ(album.AddSong(seven, sevenCopy), VX_STATUS_ALLOK);
  EXPECT_TRUE(sevenCopy->IsInAlbum());
  EXPECT_EQ(album.GetSong(3), seven);
  EXPECT_EQ(album.GetSongCopy(3), sevenCopy);
  EXPECT_TRUE(album.HasSong(7));
  EXPECT_EQ(album.FindSongIndex(7), 3);
  EXPECT_EQ(album.FindSongIndex(8), -1);

  album.SetUnsavedChanges(false);
  auto again = std::make_shared<VxTune>();
  again->SetSongId(7);
  EXPECT_EQ(album.AddSong(again, again), VX_SONG_ALREADY_IN_ALBUM);
  EXPECT_FALSE(album.HasUnsavedChanges()) << "a refused add changes nothing";
  EXPECT_EQ(album.GetSongs().size(), 4u);
  again->SetUnsavedChanges(true);  // another unsaved-changes state: added
  EXPECT_EQ(album.AddSong(again, nullptr), VX_STATUS_ALLOK);
  ASSERT_NE(album.GetSongCopy(4), nullptr) << "a missing copy is taken from the song";
  EXPECT_NE(album.GetSongCopy(4), again);
  EXPECT_EQ(album.AddSong(nullptr, again), VX_ALBUM_NO_SONG);

  // Removing keeps every song paired with its copy.
  EXPECT_EQ(album.RemoveSong(0), VX_STATUS_ALLOK);
  EXPECT_EQ(album.GetSong(2), seven);
  EXPECT_EQ(album.GetSongCopy(2), sevenCopy);
  EXPECT_EQ(album.RemoveSong(4), VX_SITE_ALBUM_REMOVE_INDEX);
  EXPECT_EQ(album.RemoveSong(-1), VX_SITE_ALBUM_REMOVE_INDEX);
  EXPECT_EQ(album.GetSong(4), nullptr);
  EXPECT_EQ(album.GetSongCopy(-1), nullptr);
  EXPECT_EQ(album.GetSongs().size(), 4u);
}

// ---- The album file ----

TEST_F(VxRecordSetFiles, NewAlbumFileLayout) {
  VxRecordSet album;
  const fs::path one = mFolder / "one.tuvora";
  const fs::path two = mFolder / "two.tuvora";
  ASSERT_EQ(album.SaveAlbumFile(one.string()), 0);
  ASSERT_EQ(album.SaveAlbumFile(two.string()), 0);
  EXPECT_EQ(album.GetPath(), two.string());
  EXPECT_FALSE(album.HasUnsavedChanges());
  const std::string a = ReadFile(one);
  const std::string b = ReadFile(two);
  EXPECT_EQ(a.substr(0, 7), std::string("TUVORA\x01"));
  EXPECT_EQ(static_cast<std::uint8_t>(a[80]), 0x28 ^ VX_BLOB_MASK_BYTE);  // masked zstd magic
  EXPECT_EQ(FileText(a), kNewAlbumText);
  ASSERT_EQ(a.size(), b.size());
  EXPECT_NE(a.substr(7, 73), b.substr(7, 73)) << "random filler";
  EXPECT_EQ(a.substr(80), b.substr(80));
  EXPECT_EQ(a.substr(0, 7), b.substr(0, 7));
}

std::shared_ptr<VxRecordSet> MakeRichAlbum() {
  auto album = std::make_shared<VxRecordSet>();
  album->SetArtist("Ünïcode \"Artist\"");
  album->SetTitle("Album\\Title\t1");
  for (int seed = 1; seed <= 3; ++seed) {
    auto song = MakeRichSong(seed, 6 + seed);
    auto copy = song->DeepCopy();
    copy->SetTitle("copy " + std::to_string(seed));
    // The copy shares one instrument reference with its song.
    copy->GetTracks()[0]->SetInstrumentRef(song->GetTracks()[0]->GetInstrumentRef());
    album->AddSong(song, copy);
  }
  auto self = MakeRichSong(9, 3);
  self->SetSongId(0);  // without an id it may stand twice
  album->AddSong(self, self);  // a song that is its own copy
  album->AddSong(self, self->DeepCopy());
  return album;
}

TEST_F(VxRecordSetFiles, RichAlbumSaveLoadSaveGivesIdenticalText) {
  auto album = MakeRichAlbum();
  const std::string expected = AlbumText(*album);
  const fs::path first = mFolder / "first.tuvora";
  ASSERT_EQ(album->SaveAlbumFile(first.string()), 0);
  EXPECT_EQ(FileText(ReadFile(first)), expected);

  VxRecordSet loaded;
  ASSERT_EQ(loaded.LoadAlbumFile(first.string()), 0);
  EXPECT_EQ(loaded.GetPath(), first.string());
  EXPECT_FALSE(loaded.HasUnsavedChanges());
  const fs::path second = mFolder / "second.tuvora";
  ASSERT_EQ(loaded.SaveAlbumFile(second.string()), 0);
  EXPECT_EQ(FileText(ReadFile(second)), FileText(ReadFile(first)));

  // The sharing comes back: song and copy, songs standing twice, the instrument a copy shares.
  ASSERT_EQ(loaded.GetSongs().size(), 5u);
  EXPECT_EQ(loaded.GetSong(3), loaded.GetSongCopy(3));
  EXPECT_EQ(loaded.GetSong(3), loaded.GetSong(4));
  EXPECT_NE(loaded.GetSongCopy(4), loaded.GetSong(4));
  for (std::int64_t i = 0; i < 3; ++i) {
    EXPECT_EQ(loaded.GetSong(i)->GetTracks()[0]->GetInstrumentRef(),
              loaded.GetSongCopy(i)->GetTracks()[0]->GetInstrumentRef());
    EXPECT_NE(loaded.GetSong(i), loaded.GetSongCopy(i));
    EXPECT_EQ(loaded.GetSongCopy(i)->GetTitle(), "copy " + std::to_string(i + 1));
  }
  EXPECT_EQ(loaded.GetArtist(), "Ünïcode \"Artist\"");
  EXPECT_EQ(loaded.GetSong(0)->GetTempo(), 128.0);
  EXPECT_TRUE(loaded.GetSong(0)->IsTempoWhole());
}

TEST_F(VxRecordSetFiles, CopiesStayInStepWithTheSongs) {
  // A file whose copy list does not match its song list: every copy is taken from its song.
  VxTune song;
  song.SetTitle("only");
  std::string songText = SavedText(song);
  songText.replace(songText.find("\"ID\": 1"), 7, "\"ID\": 2");
  const std::vector<std::string> copyLists = {"[]", "[" + songText + ", {\"SID\": 2}]"};
  for (const auto& copies : copyLists) {
    std::string songs = copies == "[]" ? "[" + songText + "]" : "[{\"SID\": 2}]";
    const std::string text =
        R"j({"ID": 1, "AX1": "a", "TX1": "t", "SX0": )j" + copies + R"j(, "SX1": )j" + songs + "}";
    const fs::path path = mFolder / "copies.tuvora";
    WriteFile(path, MakeFile(text));
    VxRecordSet album;
    ASSERT_EQ(album.LoadAlbumFile(path.string()), 0) << copies;
    ASSERT_EQ(album.GetSongs().size(), 1u);
    ASSERT_NE(album.GetSongCopy(0), nullptr);
    EXPECT_NE(album.GetSongCopy(0), album.GetSong(0));
    EXPECT_EQ(album.GetSongCopy(0)->GetTitle(), "only");
    EXPECT_EQ(album.RemoveSong(0), VX_STATUS_ALLOK);
  }
}

TEST_F(VxRecordSetFiles, SongEntriesAreFoundWhateverTheSpacingAndStrings) {
  // Song entries are parsed side by side; strings holding brackets, commas and quotes, and any
  // spacing, must not move the cuts between them.
  auto songText = [](int aId, const std::string& aTitle) {
    VxTune song;
    song.SetTitle(aTitle);
    std::string text = SavedText(song);
    text.replace(text.find("\"ID\": 1"), 7, "\"ID\": " + std::to_string(aId));
    return text;
  };
  const std::string tricky = "a \"],[{\" } \\ b";
  const std::string text = " {\n \"ID\" : 1 ,\t\"AX1\": \"x\\\"], \" , \"TX1\":\"t\",\"SX0\" : [ " + songText(2, tricky) +
                           " ,\n" + songText(3, "two") + " ] , \"SX1\":[{\"SID\": 2},{\"SID\":3}\n]\r\n} ";
  const fs::path path = mFolder / "spaced.tuvora";
  WriteFile(path, MakeFile(text));
  VxRecordSet album;
  ASSERT_EQ(album.LoadAlbumFile(path.string()), 0);
  ASSERT_EQ(album.GetSongs().size(), 2u);
  EXPECT_EQ(album.GetSong(0)->GetTitle(), tricky);
  EXPECT_EQ(album.GetSong(0), album.GetSongCopy(0));
  EXPECT_EQ(album.GetSong(1)->GetTitle(), "two");
  EXPECT_EQ(album.GetArtist(), "x\"], ");

  // Defects between or inside the entries are found as in a whole parse.
  const std::vector<std::string> broken = {
      "{\"ID\": 1, \"AX1\": \"a\", \"TX1\": \"t\", \"SX0\": [" + songText(2, "a") + " " + songText(3, "b") +
          "], \"SX1\": [{\"SID\": 2}, {\"SID\": 3}]}",
      "{\"ID\": 1, \"AX1\": \"a\", \"TX1\": \"t\", \"SX0\": [" + songText(2, "a") + ", 7 8], \"SX1\": [{\"SID\": 2}, {\"SID\": 2}]}",
      "{\"ID\": 1, \"AX1\": \"a\", \"TX1\": \"t\", \"SX0\": [" + songText(2, "a") + ", ], \"SX1\": [{\"SID\": 2}, {\"SID\": 2}]}",
      "{\"ID\": 1, \"AX1\": \"a\", \"TX1\": \"t\", \"SX0\": [" + songText(2, "a") + "}, {}], \"SX1\": [{\"SID\": 2}, {\"SID\": 2}]}",
      "{\"ID\": 1, \"AX1\": \"a\", \"TX1\": \"t\", \"SX0\": [" + songText(2, "a") + ", {}], \"SX1\": [{\"SID\": 2}, {\"SID\": 2}]} x",
      "{\"ID\": 1, \"AX1\": \"a\", \"TX1\": \"t\", \"SX0\": [" + songText(2, "a") + ", {}], \"SX1\": [{\"SID\": 2}, {\"SID\": 2}]",
  };
  for (std::size_t i = 0; i < broken.size(); ++i) {
    WriteFile(path, MakeFile(broken[i]));
    VxRecordSet fresh;
    EXPECT_EQ(fresh.LoadAlbumFile(path.string()), VX_ALBUM_DATA_DEFECT) << i;
    EXPECT_TRUE(fresh.GetSongs().empty()) << i;
  }
}

TEST_F(VxRecordSetFiles, CorruptionTableLeavesTheOpenAlbumUnchanged) {
  auto rich = MakeRichAlbum();
  const fs::path good = mFolder / "good.tuvora";
  ASSERT_EQ(rich->SaveAlbumFile(good.string()), 0);
  const std::string bytes = ReadFile(good);

  // The open album that every failed read must leave as it was.
  VxRecordSet open;
  open.SetTitle("open");
  open.AddSong(MakeRichSong(5, 2), nullptr);
  open.SetPath("/old/path.tuvora");
  const std::string before = AlbumText(open);
  const fs::path path = mFolder / "bad.tuvora";
  auto expectRefused = [&](const std::string& aBytes, const std::string& aName) {
    WriteFile(path, aBytes);
    const int result = open.LoadAlbumFile(path.string());
    EXPECT_TRUE(result == VX_ALBUM_DATA_DEFECT || result == VX_ALBUM_READ_FAILED) << aName << ": " << result;
    EXPECT_EQ(AlbumText(open), before) << aName;
    EXPECT_EQ(open.GetPath(), "/old/path.tuvora") << aName;
    return result;
  };

  for (std::size_t length = 0; length < bytes.size(); length += 97) {
    expectRefused(bytes.substr(0, length), "truncated at " + std::to_string(length));
  }
  expectRefused(bytes.substr(0, bytes.size() - 1), "last byte missing");
  std::string magic = bytes;
  magic[0] = 't';
  expectRefused(magic, "wrong magic");
  expectRefused(MakeFile(FileText(bytes), "SONGXX"), "not an album");
  for (const int version : {0, 2, 255}) {
    std::string other = bytes;
    other[6] = static_cast<char>(version);
    expectRefused(other, "version " + std::to_string(version));
  }
  // Bit flips of the masked frame start, the frame header and every 97th byte after it. A flip in the
  // random filler changes nothing.
  int refused = 0;
  for (std::size_t i = 80; i < bytes.size(); i += (i < 120 ? 1 : 97)) {
    for (int bit = 0; bit < 8; bit += 3) {
      std::string flipped = bytes;
      flipped[i] = static_cast<char>(flipped[i] ^ (1 << bit));
      WriteFile(path, flipped);
      VxRecordSet fresh;
      const int result = fresh.LoadAlbumFile(path.string());
      if (result != 0) {
        ++refused;
        EXPECT_EQ(result, VX_ALBUM_DATA_DEFECT) << i << ":" << bit;
        EXPECT_EQ(AlbumText(fresh), kNewAlbumText) << i << ":" << bit;
      }
    }
  }
  EXPECT_GT(refused, 20);
  std::string filler = bytes;
  filler[40] = static_cast<char>(filler[40] ^ 0xFF);
  WriteFile(path, filler);
  VxRecordSet fromFiller;
  EXPECT_EQ(fromFiller.LoadAlbumFile(path.string()), 0);

  const std::vector<std::pair<std::string, std::string>> bodies = {
      {"not UTF-8", MakeFile("{\"ID\": 1, \"AX1\": \"\xC0\xAF\"}")},
      {"not JSON", MakeFile("{\"ID\": 1, \"AX1\"")},
      {"a list", MakeFile("[]")},
      {"missing SX1", MakeFile(R"j({"ID": 1, "AX1": "a", "TX1": "t", "SX0": []})j")},
      {"title a number", MakeFile(R"j({"ID": 1, "AX1": "a", "TX1": 5, "SX0": [], "SX1": []})j")},
      {"album as its own song", MakeFile(R"j({"ID": 1, "AX1": "a", "TX1": "t", "SX0": [], "SX1": [{"SID": 1}]})j")},
      {"song map broken", MakeFile(R"j({"ID": 1, "AX1": "a", "TX1": "t", "SX0": [{"ID": 2}], "SX1": [{"SID": 2}]})j")},
      {"nested too deeply", MakeFile("{\"ID\": 1, \"AX1\": " + std::string(200, '[') + std::string(200, ']') + "}")},
  };
  for (const auto& [name, file] : bodies) expectRefused(file, name);

  // Bombs: a frame that claims 2^40 bytes, and one whose content runs past the limit unannounced.
  std::string claim = std::string("TUVORA\x01", 7) + std::string(VX_ALBUM_FILLER_BYTES, 'x');
  std::vector<std::uint8_t> frame = {0x28, 0xB5, 0x2F, 0xFD, 0xE0, 0, 0, 0, 0, 0, 1, 0, 0, 0x01, 0x00, 0x00,
                                     0, 0, 0, 0};
  VxMaskStart(frame, VX_ALBUM_MASKED_BYTES);
  claim.append(frame.begin(), frame.end());
  expectRefused(claim, "claimed size bomb");
  {
    ZSTD_CCtx* context = ZSTD_createCCtx();
    ZSTD_CCtx_setParameter(context, ZSTD_c_contentSizeFlag, 0);
    ZSTD_CCtx_setParameter(context, ZSTD_c_compressionLevel, 1);
    std::vector<std::uint8_t> compressed;
    std::vector<std::uint8_t> buffer(ZSTD_CStreamOutSize());
    const std::string spaces(32 << 20, ' ');
    const std::size_t rounds = VX_ALBUM_SIZE_LIMIT / spaces.size() + 1;
    for (std::size_t round = 0; round <= rounds; ++round) {
      ZSTD_inBuffer in{spaces.data(), spaces.size(), 0};
      const ZSTD_EndDirective mode = round == rounds ? ZSTD_e_end : ZSTD_e_continue;
      std::size_t left = 1;
      while (in.pos < in.size || (mode == ZSTD_e_end && left != 0)) {
        ZSTD_outBuffer out{buffer.data(), buffer.size(), 0};
        left = ZSTD_compressStream2(context, &out, &in, mode);
        ASSERT_FALSE(ZSTD_isError(left));
        compressed.insert(compressed.end(), buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(out.pos));
      }
    }
    ZSTD_freeCCtx(context);
    VxMaskStart(compressed, VX_ALBUM_MASKED_BYTES);
    std::string bomb = std::string("TUVORA\x01", 7) + std::string(VX_ALBUM_FILLER_BYTES, 'x');
    bomb.append(compressed.begin(), compressed.end());
    expectRefused(bomb, "streaming bomb");
  }

  // Files that cannot be read at all.
  EXPECT_EQ(open.LoadAlbumFile((mFolder / "missing.tuvora").string()), VX_ALBUM_READ_FAILED);
  EXPECT_EQ(open.LoadAlbumFile(mFolder.string()), VX_ALBUM_READ_FAILED);
  EXPECT_EQ(AlbumText(open), before);
}

// ---- Saves that fail ----

// Runs aBody in a child process with a mount namespace of its own; its exit code comes back. 77 means
// the namespace (or a mount in it) is not available here.
int InPrivateMounts(const std::function<int()>& aBody) {
  const pid_t child = ::fork();
  if (child == 0) {
    if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) _exit(77);
    _exit(aBody());
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 100;
}

// Saves a small album to aPath, then a larger one in its place, which must fail with the old file
// kept byte for byte, no temporary file left and the album's path and flag unchanged. 0 when so.
int FailedSaveKeepsOldFile(const fs::path& aFolder, const std::function<bool()>& aBreak) {
  const fs::path path = aFolder / "album.tuvora";
  VxRecordSet album;
  album.AddSong(std::make_shared<VxTune>(), nullptr);
  if (album.SaveAlbumFile(path.string()) != 0) return 2;
  const std::string old = ReadFile(path);
  for (int seed = 0; seed < 4; ++seed) album.AddSong(MakeRichSong(seed, 400), nullptr);
  album.SetPath("/elsewhere");
  if (!aBreak()) return 77;
  if (album.SaveAlbumFile(path.string()) != VX_ALBUM_WRITE_FAILED) return 3;
  if (ReadFile(path) != old) return 4;
  for (const auto& entry : fs::directory_iterator(aFolder)) {
    const std::string name = entry.path().filename().string();
    if (name != "album.tuvora" && name != "filler") return 5;
  }
  if (album.GetPath() != "/elsewhere" || !album.HasUnsavedChanges()) return 6;
  return 0;
}

TEST_F(VxRecordSetFiles, SaveIntoReadOnlyFolderKeepsTheOldFile) {
  int result = 0;
  if (::geteuid() != 0) {
    result = FailedSaveKeepsOldFile(mFolder, [&] {
      fs::permissions(mFolder, fs::perms::owner_read | fs::perms::owner_exec);
      return true;
    });
  } else {
    // Root writes into any folder whatever its mode: make the folder a read-only file system.
    const std::string folder = mFolder.string();
    result = InPrivateMounts([&] {
      if (::mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=4m") != 0) return 77;
      return FailedSaveKeepsOldFile(mFolder, [&] {
        return ::mount("tmpfs", folder.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, "size=4m") == 0;
      });
    });
  }
  if (result == 77) GTEST_SKIP() << "no read-only file system can be made here";
  EXPECT_EQ(result, 0);
}

TEST_F(VxRecordSetFiles, SaveOntoAFullFileSystemKeepsTheOldFile) {
  const std::string folder = mFolder.string();
  const int result = InPrivateMounts([&] {
    if (::mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=256k") != 0) return 77;
    return FailedSaveKeepsOldFile(mFolder, [&] {
      // Fill every block that is left.
      std::ofstream filler(mFolder / "filler", std::ios::binary);
      const std::string block(4096, 'f');
      for (int i = 0; i < 1024 && filler.write(block.data(), static_cast<std::streamsize>(block.size())); ++i) {
        filler.flush();
      }
      return true;
    });
  });
  if (result == 77) GTEST_SKIP() << "no small file system can be mounted here";
  EXPECT_EQ(result, 0);
}

TEST_F(VxRecordSetFiles, FailingWriterKeepsTheOldFile) {
  const int result = FailedSaveKeepsOldFile(mFolder, [] {
    SetAlbumFileWriter([](const std::string&, std::string_view) {
      throw std::system_error(ENOSPC, std::generic_category(), "write");
    });
    return true;
  });
  SetAlbumFileWriter(nullptr);
  EXPECT_EQ(result, 0);
}

TEST_F(VxRecordSetFiles, SaveIntoMissingFolder) {
  VxRecordSet album;
  album.SetUnsavedChanges(true);
  EXPECT_EQ(album.SaveAlbumFile((mFolder / "no" / "a.tuvora").string()), VX_ALBUM_WRITE_FAILED);
  EXPECT_TRUE(album.HasUnsavedChanges());
  EXPECT_EQ(album.GetPath(), "");
  EXPECT_FALSE(fs::exists(mFolder / "no"));
}

}  // namespace
