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

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <system_error>

#include "../VxPersistable/VxLoadCost.h"
#include "../VxTune/VxTuneTestKit.h"
#include "VxRecordSet.h"

namespace {

namespace fs = std::filesystem;

// The saved text of an untouched album. Tests also use it as the sign that a refused load left a
// new album as it was.
const std::string kNewAlbumText = R"j({"ID": 1, "AX1": "(Unnamed)", "TX1": "(Unnamed)", "SX0": [], "SX1": []})j";

// Tests compare the texts of separate calls, which works only because numbering starts at ID 1
// again in each save pass.
std::string AlbumText(VxRecordSet& aAlbum) {
  VxSavePass pass;
  return JsonSavedText(aAlbum.SaveToMap());
}

// Reads in binary, so the bytes come back unchanged; a file that does not open gives an empty
// string.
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
  // The bytes must hold at least the whole header, or the start of this range would lie past its
  // end.
  std::vector<std::uint8_t> body(aBytes.begin() + VX_ALBUM_HEADER_BYTES, aBytes.end());
  // The mask is an exclusive-or, so the call that masks a body in MakeFile also unmasks it here.
  VxMaskStart(body, VX_ALBUM_MASKED_BYTES);
  // value() throws when the body does not decompress, so a test that reads a damaged file this way
  // fails at once.
  return VxZstdDecompress(body, std::size_t{1} << 30).value();
}

// An album file around any text, with a chosen magic and version.
std::string MakeFile(const std::string& aText, const std::string& aMagic = "TUVORA", int aVersion = 1) {
  std::vector<std::uint8_t> compressed = VxZstdCompress(aText);
  VxMaskStart(compressed, VX_ALBUM_MASKED_BYTES);
  // aMagic has to be six bytes long: the version then lands at offset 6 and the body starts at
  // VX_ALBUM_HEADER_BYTES. The fixed filler makes equal inputs give equal headers, unlike a real
  // save.
  std::string bytes = aMagic + static_cast<char>(aVersion) + std::string(VX_ALBUM_FILLER_BYTES, 'x');
  bytes.append(compressed.begin(), compressed.end());
  return bytes;
}

// Gives each test a fresh folder under /tmp and afterwards undoes what a test may have changed:
// the folder's mode and the album file writer.
class VxRecordSetFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/vxrecordset-XXXXXX";
    // mkdtemp writes the chosen name into the array, which is why the pattern is a local array and
    // not a pointer to a literal.
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    mFolder = pattern;
  }
  void TearDown() override {
    std::error_code ignored;
    // The read-only test takes away write permission, and without it an ordinary user could not
    // delete the files inside. The error code keeps a failed cleanup from throwing.
    fs::permissions(mFolder, fs::perms::owner_all, ignored);
    fs::remove_all(mFolder, ignored);
    // The writer is shared by all albums of the process, so a replacement left in place would make
    // saves of later tests fail.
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
  // Id 0 means no id: the index lookup still finds the first song carrying it, while HasSong
  // answers false and AddSong takes several such songs.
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

  // Cleared so that the refused add below can be seen to leave the flag alone.
  album.SetUnsavedChanges(false);
  auto again = std::make_shared<VxTune>();
  again->SetSongId(7);
  EXPECT_EQ(album.AddSong(again, again), VX_SONG_ALREADY_IN_ALBUM);
  EXPECT_FALSE(album.HasUnsavedChanges()) << "a refused add changes nothing";
  EXPECT_EQ(album.GetSongs().size(), 4u);
  again->SetUnsavedChanges(true);  // another unsaved-changes state: added
  EXPECT_EQ(album.AddSong(again, nullptr), VX_STATUS_ALLOK);
  ASSERT_NE(album.GetSongCopy(4), nullptr) << "a missing copy is taken from the song";
  // The album makes its own copy when none is given; it must be another object, or an edit of the
  // song would change the copy too.
  EXPECT_NE(album.GetSongCopy(4), again);
  EXPECT_EQ(album.AddSong(nullptr, again), VX_ALBUM_NO_SONG);

  // Removing keeps every song paired with its copy.
  EXPECT_EQ(album.RemoveSong(0), VX_STATUS_ALLOK);
  // The list was a, b, a, seven, again. With the first entry gone, seven moves from index 3 to 2,
  // and its copy must move with it.
  EXPECT_EQ(album.GetSong(2), seven);
  EXPECT_EQ(album.GetSongCopy(2), sevenCopy);
  // Four songs are left at indexes 0 to 3, so 4 is the first index past the end.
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
  // Sizes come first, because the comparisons below cut both files at the same offsets.
  ASSERT_EQ(a.size(), b.size());
  // The 7 bytes of magic and version plus 73 of filler make the 80-byte header. Only the filler
  // differs between two saves of one unchanged album; the masked body is the same byte for byte.
  EXPECT_NE(a.substr(7, 73), b.substr(7, 73)) << "random filler";
  EXPECT_EQ(a.substr(80), b.substr(80));
  EXPECT_EQ(a.substr(0, 7), b.substr(0, 7));
}

// Gives five entries that cover the kinds of sharing a file must keep: three songs with separate
// copies that share one instrument reference, one song that is its own copy, and the same song
// again with a copy of its own.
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
  self->SetSongId(0);          // without an id it may stand twice
  album->AddSong(self, self);  // a song that is its own copy
  album->AddSong(self, self->DeepCopy());
  return album;
}

TEST_F(VxRecordSetFiles, RichAlbumSaveLoadSaveGivesIdenticalText) {
  auto album = MakeRichAlbum();
  const std::string expected = AlbumText(*album);
  const fs::path first = mFolder / "first.tuvora";
  ASSERT_EQ(album->SaveAlbumFile(first.string()), 0);
  // The text in the file must equal the one built in memory before the save, so saving itself
  // changes nothing in the content.
  EXPECT_EQ(FileText(ReadFile(first)), expected);

  VxRecordSet loaded;
  ASSERT_EQ(loaded.LoadAlbumFile(first.string()), 0);
  EXPECT_EQ(loaded.GetPath(), first.string());
  EXPECT_FALSE(loaded.HasUnsavedChanges());
  const fs::path second = mFolder / "second.tuvora";
  ASSERT_EQ(loaded.SaveAlbumFile(second.string()), 0);
  // Texts are compared and not the files, since the random filler differs between saves.
  EXPECT_EQ(FileText(ReadFile(second)), FileText(ReadFile(first)));

  // The sharing comes back: song and copy, songs standing twice, the instrument a copy shares.
  ASSERT_EQ(loaded.GetSongs().size(), 5u);
  // Entry 3 is the song that is its own copy and entry 4 the same song with a separate copy.
  // Comparing pointers shows that one object was rebuilt, not two equal ones.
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
  // The song was saved alone and so took ID 1, which the album text below uses for itself. Without
  // the new number the file would hold two objects under one id.
  songText.replace(songText.find("\"ID\": 1"), 7, "\"ID\": 2");
  // The first list is too short (no copy for one song), the second too long (two copies for one
  // song).
  const std::vector<std::string> copyLists = {"[]", "[" + songText + ", {\"SID\": 2}]"};
  for (const auto& copies : copyLists) {
    // SX0, the copies, stands before SX1, the songs. With an empty copy list the song is written
    // out in SX1; otherwise it is already written in SX0 and SX1 only refers to it.
    std::string songs = copies == "[]" ? "[" + songText + "]" : "[{\"SID\": 2}]";
    const std::string text = R"j({"ID": 1, "AX1": "a", "TX1": "t", "SX0": )j" + copies + R"j(, "SX1": )j" + songs + "}";
    const fs::path path = mFolder / "copies.tuvora";
    WriteFile(path, MakeFile(text));
    VxRecordSet album;
    ASSERT_EQ(album.LoadAlbumFile(path.string()), 0) << copies;
    ASSERT_EQ(album.GetSongs().size(), 1u);
    ASSERT_NE(album.GetSongCopy(0), nullptr);
    // In the second file the first copy entry and the song are the same object. As the counts
    // differ, that entry is not kept, and the song gets a separate copy.
    EXPECT_NE(album.GetSongCopy(0), album.GetSong(0));
    EXPECT_EQ(album.GetSongCopy(0)->GetTitle(), "only");
    // Removal needs both lists to have the same length, which the load has restored.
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
  // Holds a quote, brackets, a comma, braces and a backslash. A scan that loses track of being
  // inside a string would cut the entry in the middle of this title.
  const std::string tricky = "a \"],[{\" } \\ b";
  // Varies the white space around colons, commas and brackets with spaces, tabs and line ends, and
  // puts brackets and a comma into the artist string ahead of the lists.
  const std::string text = " {\n \"ID\" : 1 ,\t\"AX1\": \"x\\\"], \" , \"TX1\":\"t\",\"SX0\" : [ " +
                           songText(2, tricky) + " ,\n" + songText(3, "two") +
                           " ] , \"SX1\":[{\"SID\": 2},{\"SID\":3}\n]\r\n} ";
  const fs::path path = mFolder / "spaced.tuvora";
  WriteFile(path, MakeFile(text));
  VxRecordSet album;
  ASSERT_EQ(album.LoadAlbumFile(path.string()), 0);
  ASSERT_EQ(album.GetSongs().size(), 2u);
  EXPECT_EQ(album.GetSong(0)->GetTitle(), tricky);
  // Here both lists have two entries, so the shared object is kept as song and copy, unlike in a
  // file whose counts differ.
  EXPECT_EQ(album.GetSong(0), album.GetSongCopy(0));
  EXPECT_EQ(album.GetSong(1)->GetTitle(), "two");
  EXPECT_EQ(album.GetArtist(), "x\"], ");

  // Defects between or inside the entries are found as in a whole parse.
  const std::vector<std::string> broken = {
      "{\"ID\": 1, \"AX1\": \"a\", \"TX1\": \"t\", \"SX0\": [" + songText(2, "a") + " " + songText(3, "b") +
          "], \"SX1\": [{\"SID\": 2}, {\"SID\": 3}]}",
      "{\"ID\": 1, \"AX1\": \"a\", \"TX1\": \"t\", \"SX0\": [" + songText(2, "a") +
          ", 7 8], \"SX1\": [{\"SID\": 2}, {\"SID\": 2}]}",
      "{\"ID\": 1, \"AX1\": \"a\", \"TX1\": \"t\", \"SX0\": [" + songText(2, "a") +
          ", ], \"SX1\": [{\"SID\": 2}, {\"SID\": 2}]}",
      "{\"ID\": 1, \"AX1\": \"a\", \"TX1\": \"t\", \"SX0\": [" + songText(2, "a") +
          "}, {}], \"SX1\": [{\"SID\": 2}, {\"SID\": 2}]}",
      "{\"ID\": 1, \"AX1\": \"a\", \"TX1\": \"t\", \"SX0\": [" + songText(2, "a") +
          ", {}], \"SX1\": [{\"SID\": 2}, {\"SID\": 2}]} x",
      "{\"ID\": 1, \"AX1\": \"a\", \"TX1\": \"t\", \"SX0\": [" + songText(2, "a") +
          ", {}], \"SX1\": [{\"SID\": 2}, {\"SID\": 2}]",
  };
  // In order: no comma between songs, no comma between numbers, a comma before the closing
  // bracket, one brace too many, text after the album, and the album's last brace missing. The
  // index in the message tells which one failed.
  for (std::size_t i = 0; i < broken.size(); ++i) {
    WriteFile(path, MakeFile(broken[i]));
    // A new album for each text, so an empty song list shows that nothing was taken over from the
    // entries that did parse.
    VxRecordSet fresh;
    EXPECT_EQ(fresh.LoadAlbumFile(path.string()), VX_ALBUM_DATA_DEFECT) << i;
    EXPECT_TRUE(fresh.GetSongs().empty()) << i;
  }
}

TEST_F(VxRecordSetFiles, MagicAndVersionAreNotExaminedAndAnyVersionLoads) {
  auto rich = MakeRichAlbum();
  const fs::path good = mFolder / "good.tuvora";
  ASSERT_EQ(rich->SaveAlbumFile(good.string()), 0);
  const std::string bytes = ReadFile(good);
  const std::string expected = FileText(bytes);
  const fs::path path = mFolder / "other.tuvora";
  std::vector<std::pair<std::string, std::string>> files = {
      {"another magic", MakeFile(expected, "SONGXX")},
      {"magic of zero bytes", MakeFile(expected, std::string(6, '\0'))}};
  // Version 1 is what a save writes. These values, among them both ends of the byte range, are set
  // in a real file at offset 6, right after the six magic bytes.
  for (const int version : {0, 2, 7, 255}) {
    std::string other = bytes;
    other[6] = static_cast<char>(version);
    files.emplace_back("version " + std::to_string(version), other);
  }
  for (const auto& [name, file] : files) {
    WriteFile(path, file);
    VxRecordSet album;
    ASSERT_EQ(album.LoadAlbumFile(path.string()), 0) << name;
    EXPECT_EQ(AlbumText(album), expected) << name;
  }
}

TEST_F(VxRecordSetFiles, TheFrameCarriesAChecksumThatIsChecked) {
  auto rich = MakeRichAlbum();
  const fs::path path = mFolder / "album.tuvora";
  ASSERT_EQ(rich->SaveAlbumFile(path.string()), 0);
  const std::string bytes = ReadFile(path);
  const std::string expected = FileText(bytes);
  std::vector<std::uint8_t> frame(bytes.begin() + VX_ALBUM_HEADER_BYTES, bytes.end());
  VxMaskStart(frame, VX_ALBUM_MASKED_BYTES);
  // Bit 2 of the frame header descriptor (the byte after the magic number): the content checksum.
  EXPECT_EQ((frame.at(4) >> 2) & 1, 1);

  // A file written without a checksum (as before) still reads.
  std::vector<std::uint8_t> plain(ZSTD_compressBound(expected.size()));
  // The buffer has the worst-case size for the call and is then cut to the length written.
  // ZSTD_compress with default frame settings adds no checksum, which gives the kind of frame this
  // case needs.
  plain.resize(ZSTD_compress(plain.data(), plain.size(), expected.data(), expected.size(), 3));
  VxMaskStart(plain, VX_ALBUM_MASKED_BYTES);
  WriteFile(path, bytes.substr(0, VX_ALBUM_HEADER_BYTES) + std::string(plain.begin(), plain.end()));
  VxRecordSet old;
  ASSERT_EQ(old.LoadAlbumFile(path.string()), 0);
  EXPECT_EQ(AlbumText(old), expected);

  // A wrong checksum is refused.
  std::string wrong = bytes;
  // The checksum is the last four bytes of the frame, so this flip leaves the compressed data
  // intact and only the comparison of checksums can notice it.
  wrong.back() = static_cast<char>(wrong.back() ^ 0x01);
  WriteFile(path, wrong);
  VxRecordSet refused;
  EXPECT_EQ(refused.LoadAlbumFile(path.string()), VX_ALBUM_DATA_DEFECT);
  // The text decompressed completely before the mismatch showed, yet none of it may reach the
  // album.
  EXPECT_EQ(AlbumText(refused), kNewAlbumText);
}

TEST_F(VxRecordSetFiles, CorruptionTableLeavesTheOpenAlbumUnchanged) {
  auto rich = MakeRichAlbum();
  const fs::path good = mFolder / "good.tuvora";
  ASSERT_EQ(rich->SaveAlbumFile(good.string()), 0);
  const std::string bytes = ReadFile(good);
  const std::string richText = FileText(bytes);

  // The open album that every failed read must leave as it was.
  VxRecordSet open;
  // The title, a song and the path give the album a state of its own, so a load that clears or
  // half fills it shows in the comparison.
  open.SetTitle("open");
  open.AddSong(MakeRichSong(5, 2), nullptr);
  open.SetPath("/old/path.tuvora");
  const std::string before = AlbumText(open);
  const fs::path path = mFolder / "bad.tuvora";
  // Each damaged file is loaded into the same open album, so a change left by one load would also
  // show in the checks after it. Either error code will do, as a cut may fall in the header or in
  // the body.
  auto expectRefused = [&](const std::string& aBytes, const std::string& aName) {
    WriteFile(path, aBytes);
    const int result = open.LoadAlbumFile(path.string());
    EXPECT_TRUE(result == VX_ALBUM_DATA_DEFECT || result == VX_ALBUM_READ_FAILED) << aName << ": " << result;
    EXPECT_EQ(AlbumText(open), before) << aName;
    EXPECT_EQ(open.GetPath(), "/old/path.tuvora") << aName;
    return result;
  };

  // Starts with an empty file. The step of 97 spreads the cuts over header and body without
  // loading the file once per byte.
  for (std::size_t length = 0; length < bytes.size(); length += 97) {
    expectRefused(bytes.substr(0, length), "truncated at " + std::to_string(length));
  }
  expectRefused(bytes.substr(0, bytes.size() - 1), "last byte missing");
  expectRefused(bytes + '\0', "a byte after the frame");

  // Bit flips everywhere in the header and the frame header, then in every 29th byte: a flip is
  // refused, or (header, filler) the album reads with its content unchanged.
  int refused = 0;
  int accepted = 0;
  // Takes each of the first 100 bytes, which are the 80 header bytes and the first 20 of the body,
  // then 100, 129, 158 and so on. Past the first 100 only bits 0, 3 and 6 are flipped.
  for (std::size_t i = 0; i < bytes.size(); i += (i < 100 ? 1 : 29)) {
    for (int bit = 0; bit < 8; bit += (i < 100 ? 1 : 3)) {
      std::string flipped = bytes;
      flipped[i] = static_cast<char>(flipped[i] ^ (1 << bit));
      WriteFile(path, flipped);
      VxRecordSet fresh;
      const int result = fresh.LoadAlbumFile(path.string());
      if (result != 0) {
        ++refused;
        EXPECT_EQ(result, VX_ALBUM_DATA_DEFECT) << i << ":" << bit;
        EXPECT_EQ(AlbumText(fresh), kNewAlbumText) << i << ":" << bit;
      } else {
        ++accepted;
        // An accepted flip is no failure in itself; what may never happen is a load that reports
        // success with other content.
        EXPECT_EQ(SavedTextOf(fresh), richText) << "a flip at " << i << ":" << bit << " changed the content";
      }
    }
  }
  EXPECT_GT(refused, 300);
  // All 80 header bytes with 8 bits each give 640 flips that must load. The count may be higher,
  // as a flip in the body is also allowed when the content stays the same.
  EXPECT_GE(accepted, 80 * 8);  // every flip of the magic, version and filler bytes

  // These bodies are properly compressed and masked, so the refusal has to come from decoding the
  // text, parsing it or building the album. Some are valid JSON that breaks a rule of saved
  // objects, such as a missing key or an album listed as its own song.
  const std::vector<std::pair<std::string, std::string>> bodies = {
      {"not UTF-8", MakeFile("{\"ID\": 1, \"AX1\": \"\xC0\xAF\"}")},
      {"not JSON", MakeFile("{\"ID\": 1, \"AX1\"")},
      {"a list", MakeFile("[]")},
      {"missing SX1", MakeFile(R"j({"ID": 1, "AX1": "a", "TX1": "t", "SX0": []})j")},
      {"title a number", MakeFile(R"j({"ID": 1, "AX1": "a", "TX1": 5, "SX0": [], "SX1": []})j")},
      {"album as its own song", MakeFile(R"j({"ID": 1, "AX1": "a", "TX1": "t", "SX0": [], "SX1": [{"SID": 1}]})j")},
      {"song map broken", MakeFile(R"j({"ID": 1, "AX1": "a", "TX1": "t", "SX0": [{"ID": 2}], "SX1": [{"SID": 2}]})j")},
      {"nested too deeply", MakeFile("{\"ID\": 1, \"AX1\": " + std::string(200, '[') + std::string(200, ']') + "}")},
      {"ID and SID in one map", MakeFile(R"j({"ID": 1, "AX1": "a", "TX1": "t", "SX0": [], "SX1": [], "SID": 1})j")},
      {"a repeated key", MakeFile(R"j({"ID": 1, "AX1": "a", "TX1": "t", "SX0": [], "SX1": [], "AX1": "b"})j")},
  };
  for (const auto& [name, file] : bodies) expectRefused(file, name);

  // A frame that claims 2^40 bytes of text.
  std::string claim = std::string("TUVORA\x01", 7) + std::string(VX_ALBUM_FILLER_BYTES, 'x');
  std::vector<std::uint8_t> frame = {0x28, 0xB5, 0x2F, 0xFD, 0xE0, 0,    0, 0, 0, 0,
                                     1,    0,    0,    0x01, 0x00, 0x00, 0, 0, 0, 0};
  // Masked like any album body, so the loader unmasks it into a readable frame header and has to
  // judge the claimed size.
  VxMaskStart(frame, VX_ALBUM_MASKED_BYTES);
  claim.append(frame.begin(), frame.end());
  expectRefused(claim, "claimed size bomb");

  // Files that cannot be read at all.
  EXPECT_EQ(open.LoadAlbumFile((mFolder / "missing.tuvora").string()), VX_ALBUM_READ_FAILED);
  // A folder exists but cannot be read as a file; it must give the read error and not be taken for
  // an empty, defective album.
  EXPECT_EQ(open.LoadAlbumFile(mFolder.string()), VX_ALBUM_READ_FAILED);
  EXPECT_EQ(AlbumText(open), before);
}

TEST_F(VxRecordSetFiles, KeysInAnotherOrderReadAsTheWholeMapWould) {
  auto rich = MakeRichAlbum();
  const std::string text = AlbumText(*rich);
  // The same album with the keys of every saved object reversed.
  std::function<VxJson(const VxJson&)> reversed = [&](const VxJson& aValue) {
    if (aValue.is_array()) {
      VxJson list = VxJson::array();
      for (const auto& item : aValue) list.push_back(reversed(item));
      return list;
    }
    // Saved objects only: the order of a free-form map (a cover map) is its content.
    if (!aValue.is_object() || !aValue.contains("ID")) return aValue;
    VxJson map = VxJson::object();
    const auto& entries = aValue.get_ref<const VxJson::object_t&>();
    // Walks the entries backwards and appends them, so ID comes last and SX1 before SX0.
    // References in the song list then stand ahead of the objects they name, and the loader cannot
    // rely on reading order.
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) map[it->first] = reversed(it->second);
    return map;
  };
  const fs::path path = mFolder / "reversed.tuvora";
  WriteFile(path, MakeFile(JsonSavedText(reversed(ParseJsonText(text)))));
  VxRecordSet album;
  ASSERT_EQ(album.LoadAlbumFile(path.string()), 0);
  // Saving writes the keys in their usual order again, so the text must equal the one from before
  // the reversal.
  EXPECT_EQ(AlbumText(album), text);
}

// ---- Hostile files: just under each limit, a file is read or refused cheaply ----

namespace {

// A whole album file around aText, compressed at level 1.
std::string MakeFileFast(const std::string& aText) {
  // Calls zstd directly and so writes a frame without a checksum, which the loader accepts. Level
  // 1 keeps the building of very large texts short.
  std::vector<std::uint8_t> frame(ZSTD_compressBound(aText.size()));
  frame.resize(ZSTD_compress(frame.data(), frame.size(), aText.data(), aText.size(), 1));
  VxMaskStart(frame, VX_ALBUM_MASKED_BYTES);
  std::string bytes = std::string("TUVORA\x01", 7) + std::string(VX_ALBUM_FILLER_BYTES, 'x');
  bytes.append(frame.begin(), frame.end());
  return bytes;
}

// The text of a new song (numbered aId) with aInside put into its cover map.
std::string SongWithCover(int aId, const std::string& aCover) {
  VxTune song;
  std::string text = SavedText(song);
  // If the searched text is not there, find gives npos and replace throws, so a change in the
  // saved layout stops the test instead of leaving the song without its cover.
  text.replace(text.find("\"ID\": 1"), 7, "\"ID\": " + std::to_string(aId));
  text.replace(text.find("\"CVR\": {}"), 9, "\"CVR\": " + aCover);
  return text;
}

// The copies come first in the text, so callers write the song out in aCopies and pass only a
// reference such as {"SID": 2} in aSongs.
std::string AlbumOf(const std::string& aCopies, const std::string& aSongs) {
  return R"j({"ID": 1, "AX1": "a", "TX1": "t", "SX0": [)j" + aCopies + R"j(], "SX1": [)j" + aSongs + "]}";
}

// One song whose single passage holds notes until the text has about aBytes bytes.
std::string NotesAlbum(std::size_t aBytes) {
  std::string notes;
  // Ids 1, 2 and 3 belong to the album, the song and the passage, so the notes start clear of
  // them.
  int id = 10;
  // The size is tested before a note is added, so the notes can run over aBytes by one note, and
  // the song and album text come on top. Callers near a limit must leave room for both.
  while (notes.size() < aBytes) {
    if (!notes.empty()) notes += ",";
    notes += "{\"ID\":" + std::to_string(id++) + ",\"TY1\":1,\"TI1\":0,\"LL1\":0,\"NN1\":0,\"VV1\":0}";
  }
  std::string song = SongWithCover(2, "{}");
  song.replace(song.find("\"TFR\": []"), 9,
               "\"TFR\": [{\"ID\": 3, \"TT1\": 0, \"TR1\": 0, \"FG1\": 0, \"TM1\": 1, \"VA1\": 1, \"VS1\": 0, "
               "\"VI1\": {}, \"LE1\": 0, \"EE1\": [" +
                   notes + "]}]");
  return AlbumOf(song, "{\"SID\": 2}");
}

// A map of aCount keys, then the last of them again.
std::string ManyKeys(std::size_t aCount) {
  // aCount must be at least 1, as the last line uses aCount - 1. ManyKeys(2) gives {"k0": 0, "k1":
  // 0, "k1": 1}. A repeated key is allowed in a cover map, though the album's own map is refused
  // for one.
  std::string map = "{";
  for (std::size_t i = 0; i < aCount; ++i) map += "\"k" + std::to_string(i) + "\": 0, ";
  return map + "\"k" + std::to_string(aCount - 1) + "\": 1}";
}

// The separator stands only between parts: Repeat("ab", 3, ",") gives ab,ab,ab. The reserve avoids
// repeated growth of texts that reach many megabytes.
std::string Repeat(const std::string& aPart, std::size_t aCount, const std::string& aSeparator = ", ") {
  std::string out;
  out.reserve((aPart.size() + aSeparator.size()) * aCount);
  for (std::size_t i = 0; i < aCount; ++i) {
    if (i > 0) out += aSeparator;
    out += aPart;
  }
  return out;
}

}  // namespace

TEST_F(VxRecordSetFiles, BombsJustUnderEveryLimitAreReadOrRefusedCheaply) {
  const std::size_t floor = VX_SAVED_TEXT_FLOOR;
  // The count of kept values at which a text of the floor size reaches the second limit; the cases
  // below stay under it or go over it.
  const std::size_t keptValues = floor / VX_SAVED_TEXT_BYTES_PER_KEPT_VALUE;
  const std::string empty = AlbumOf("", "");
  // The text is a function, so each huge string is built only for its own turn and the strings do
  // not all stand in memory together. loads tells whether the file must read or be refused as
  // defective.
  struct Bomb {
    const char* name;
    std::function<std::string()> text;
    bool loads;
  };
  const std::vector<Bomb> bombs = {
      {"text just under the floor (spaces)", [&] { return empty + std::string(floor - empty.size() - 1, ' '); }, true},
      {"text just over the floor (spaces)", [&] { return empty + std::string(floor - empty.size() + 1, ' '); }, false},
      {"the song standing 600,000 times without copies",
       [&] {
         const std::string song = SongWithCover(2, "{}");
         // One reference with its separator takes 12 bytes. Dividing by 13 and leaving out 100
         // keeps the whole text under the floor, with room for the album around it.
         const std::string refs = Repeat("{\"SID\": 2}", (floor - song.size()) / 13 - 100);
         return AlbumOf("", song + ", " + refs);
       },
       true},
      {"notes just under the floor", [&] { return NotesAlbum(floor - 4096); }, true},
      {"kept values just under the limit",
       [&] {
         // The 64 left out make room for the values that the album and the song hold themselves.
         // In the next case the list alone is already over the limit.
         return AlbumOf(SongWithCover(2, "{\"x\": [" + Repeat("\"\"", keptValues - 64, ",") + "]}"), "{\"SID\": 2}");
       },
       true},
      {"kept values just over the limit",
       [&] {
         return AlbumOf(SongWithCover(2, "{\"x\": [" + Repeat("\"\"", keptValues + 1, ",") + "]}"), "{\"SID\": 2}");
       },
       false},
      // The album, its list of copies, the song and its cover map stand at the first four levels.
      {"nesting just under the limit",
       [&] {
         // With the four outer levels the innermost bracket stands exactly at
         // VX_ALBUM_DEPTH_LIMIT, the deepest nesting that still loads.
         const std::size_t levels = VX_ALBUM_DEPTH_LIMIT - 4;
         return AlbumOf(SongWithCover(2, "{\"x\": " + std::string(levels, '[') + std::string(levels, ']') + "}"),
                        "{\"SID\": 2}");
       },
       true},
      {"nesting just over the limit",
       [&] {
         // One bracket more than in the case above, so the innermost is one level past the limit.
         const std::size_t levels = VX_ALBUM_DEPTH_LIMIT - 3;
         return AlbumOf(SongWithCover(2, "{\"x\": " + std::string(levels, '[') + std::string(levels, ']') + "}"),
                        "{\"SID\": 2}");
       },
       false},
      {"seven texts just under the length limit",
       [&] {
         // The length limit holds for each text by itself: seven long ones together load, while
         // the next case fails with a single longer one.
         const std::string text = "\"" + std::string(VX_SAVED_TEXT_LENGTH_MAX - 1, 'a') + "\"";
         return AlbumOf(SongWithCover(2, "{\"x\": [" + Repeat(text, 7) + "]}"), "{\"SID\": 2}");
       },
       true},
      {"a text just over the length limit",
       [&] {
         return AlbumOf(SongWithCover(2, "{\"x\": \"" + std::string(VX_SAVED_TEXT_LENGTH_MAX + 1, 'a') + "\"}"),
                        "{\"SID\": 2}");
       },
       false},
      {"65,536 keys in a cover, the last one repeated",
       [&] { return AlbumOf(SongWithCover(2, ManyKeys(65536)), "{\"SID\": 2}"); }, true},
      {"keys just under the kept-value limit in a cover",
       [&] { return AlbumOf(SongWithCover(2, ManyKeys(keptValues - 64)), "{\"SID\": 2}"); }, true},
  };
  const fs::path path = mFolder / "bomb.tuvora";
  for (const auto& bomb : bombs) {
    SCOPED_TRACE(bomb.name);
    WriteFile(path, MakeFileFast(bomb.text()));
    // The file is built and written beforehand, so only the load counts. The album lives inside
    // the measured call, which takes in its destruction as well.
    const VxLoadCost cost = MeasureLoad([&] {
      VxRecordSet album;
      return album.LoadAlbumFile(path.string());
    });
    ASSERT_TRUE(cost.mMeasured);
    std::printf("  %-50s %zu bytes: %.3f s, %.1f MB\n", bomb.name, static_cast<std::size_t>(fs::file_size(path)),
                cost.mSeconds, cost.mPeakGrowthMb);
    EXPECT_EQ(cost.mResult, bomb.loads ? 0 : VX_ALBUM_DATA_DEFECT);
    // Whether the file loads is checked in each build; time and memory only where the measurement
    // means something.
    if (kVxLoadCostMeasurable) {
      EXPECT_LT(cost.mSeconds, 1.0);
      EXPECT_LT(cost.mPeakGrowthMb, 100.0);
    }
  }
}

// ---- Saves that fail ----

// Runs aBody in a child process with a mount namespace of its own; its exit code comes back. 77 means
// the namespace (or a mount in it) is not available here.
int InPrivateMounts(const std::function<int()>& aBody) {
  const pid_t child = ::fork();
  if (child == 0) {
    // Making all mounts private keeps the mounts of aBody from spreading to the rest of the
    // system, and they vanish when the child ends. Both calls need privileges, so a refusal is
    // reported as 77 and the test is skipped.
    if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) _exit(77);
    // _exit leaves without running exit handlers or flushing output buffers copied from the
    // parent, which would otherwise print twice.
    _exit(aBody());
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  // 100 stands for a child ended by a signal. It differs from the skip code and from 0, so a crash
  // fails the test.
  return WIFEXITED(status) ? WEXITSTATUS(status) : 100;
}

// Saves a small album to aPath, then a larger one in its place, which must fail with the old file
// kept byte for byte, no temporary file left and the album's path and flag unchanged. 0 when so.
int FailedSaveKeepsOldFile(const fs::path& aFolder, const std::function<bool()>& aBreak) {
  // Runs in a forked child in some tests, where a failed EXPECT would not reach the parent. Each
  // broken rule therefore has its own return code, 2 to 6, and 77 means the failure could not be
  // set up.
  const fs::path path = aFolder / "album.tuvora";
  VxRecordSet album;
  album.AddSong(std::make_shared<VxTune>(), nullptr);
  if (album.SaveAlbumFile(path.string()) != 0) return 2;
  const std::string old = ReadFile(path);
  // The added songs make the new file differ from the old one and also raise the unsaved-changes
  // flag, which the failed save must leave raised.
  for (int seed = 0; seed < 4; ++seed) album.AddSong(MakeRichSong(seed, 400), nullptr);
  // The first save set the path to the target, so without another value here a failed save that
  // wrongly sets the path would go unseen.
  album.SetPath("/elsewhere");
  // Breaks things only now, since the first save has to succeed to leave an old file to compare
  // with.
  if (!aBreak()) return 77;
  if (album.SaveAlbumFile(path.string()) != VX_ALBUM_WRITE_FAILED) return 3;
  if (ReadFile(path) != old) return 4;
  for (const auto& entry : fs::directory_iterator(aFolder)) {
    // "filler" belongs to the test of the full file system. Any other name is a temporary file the
    // failed save left behind.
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
      // Read and execute still let the test list the folder and read the old file, but no new file
      // can be made in it. TearDown gives the permissions back.
      fs::permissions(mFolder, fs::perms::owner_read | fs::perms::owner_exec);
      return true;
    });
  } else {
    // Root writes into any folder whatever its mode: make the folder a read-only file system.
    const std::string folder = mFolder.string();
    result = InPrivateMounts([&] {
      // The mount hides the test folder inside the child only. It starts writable for the first
      // save and is remounted read-only when the save is to fail.
      if (::mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=4m") != 0) return 77;
      return FailedSaveKeepsOldFile(
          mFolder, [&] { return ::mount("tmpfs", folder.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, "size=4m") == 0; });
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
      // The limit of 1024 blocks is 4 MiB, far above the 256 KiB of the file system, so the loop
      // ends on a failed write. Flushing after each block brings that failure out at once instead
      // of leaving it in the stream's buffer.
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
    // Set inside the break step, so the first save still uses the normal writer. The exception
    // must come back from SaveAlbumFile as VX_ALBUM_WRITE_FAILED and not pass through it.
    SetAlbumFileWriter([](const std::string&, std::string_view) {
      throw std::system_error(ENOSPC, std::generic_category(), "write");
    });
    return true;
  });
  // Put back before the check, so the normal writer is in place whatever the result.
  SetAlbumFileWriter(nullptr);
  EXPECT_EQ(result, 0);
}

TEST_F(VxRecordSetFiles, SaveIntoMissingFolder) {
  VxRecordSet album;
  album.SetUnsavedChanges(true);
  // A save does not create missing folders. It fails, and the flag and the empty path stay as they
  // were, so the album still counts as unsaved.
  EXPECT_EQ(album.SaveAlbumFile((mFolder / "no" / "a.tuvora").string()), VX_ALBUM_WRITE_FAILED);
  EXPECT_TRUE(album.HasUnsavedChanges());
  EXPECT_EQ(album.GetPath(), "");
  EXPECT_FALSE(fs::exists(mFolder / "no"));
}

}  // namespace
