// The media library file format, the resource readers and the opening of the libraries.
#include <gtest/gtest.h>

#include <set>

#include "VxConstants.h"
#include "VxMediaTestSupport.h"

namespace {

// Follows the library format from writing to reading. Helpers build small libraries in memory, and
// the first tests compare bytes and check directory blocks without a shelf. The fixture tests
// write such files to a temporary folder, open them with ReadDirectoryBlock and read resources
// through the directory kept in the record, also after the file has changed. The last tests open
// the full built set, or a damaged copy of it, and check counts, opening order and getters.
// Reading always needs the directory from an earlier open, since the records hold the offsets. The
// Qt environment is registered before the tests run and belongs to GoogleTest.
const auto* const kQt = ::testing::AddGlobalTestEnvironment(new VxQtEnvironment);

// Builds a version 1 library. A build error is reported but does not stop the caller, because a
// function that returns a value cannot use ASSERT; the bytes are then not meaningful.
VxBytes Library(std::string_view aId, VxMediaLayout aLayout, const std::vector<VxMediaResource>& aResources) {
  VxBytes bytes;
  std::string error;
  EXPECT_TRUE(BuildMediaLibrary(aId, 1, aLayout, aResources, bytes, error)) << error;
  return bytes;
}

// Resources without names, numbered from 100 in the given order. The ids matter only for the
// layout that stores them, so the second font resource is expected to have id 101.
std::vector<VxMediaResource> Indexed(std::initializer_list<std::string_view> aContents) {
  std::vector<VxMediaResource> resources;
  std::uint16_t id = 100;
  for (std::string_view content : aContents) resources.push_back({"", id++, Text(content)});
  return resources;
}

std::string AsText(const std::optional<VxBytes>& aBytes) {
  return aBytes ? std::string(aBytes->begin(), aBytes->end()) : std::string("<none>");
}

// Each test gets its own empty folder with the shelf already pointed at it, so files of the same
// name do not meet between tests.
class VxMediaReaderTest : public ::testing::Test {
 protected:
  VxMediaReaderTest() { mShelf.SetFolder(mFolder.String()); }
  // Returns the record that later reads take as input. It holds a copy of the directory made now,
  // so changes to the file afterwards are not seen in it.
  VxMediaLibraryRecord Open(const std::string& aName, VxMediaLayout aLayout) {
    const VxMediaOpenResult opened = mShelf.ReadDirectoryBlock(aName, aLayout);
    EXPECT_EQ(opened.mStatus, 0) << aName;
    return VxMediaLibraryRecord{1, opened.mDirectory};
  }
  // Declared before the shelf, so it is constructed first and destroyed last.
  VxTempFolder mFolder;
  VxMediaShelf mShelf;
};

TEST(VxMediaLibraryFile, NamedLibraryBytesAreExact) {
  // One resource "help.txt" holding "hello": header, one named record, data.
  const VxBytes bytes = Library("VXGL", VxMediaLayout::Named, {{"help.txt", 0, Text("hello")}});
  // Numbers are big-endian. The id takes 4 bytes, the version 1, the directory length 4 and the
  // record count 2, so the header is 11 bytes. The record adds offset 0, size 5, name length 8 and
  // the name, which makes 11 + 9 + 8 = 28, the stored length. Offsets count from the end of the
  // directory, so the first resource has offset 0.
  const VxBytes expected = {'V', 'X', 'G', 'L', 1,   0,   0,   0,   28,  0,   1,   0,   0,   0,   0,   0,  0,
                            0,   5,   8,   'h', 'e', 'l', 'p', '.', 't', 'x', 't', 'h', 'e', 'l', 'l', 'o'};
  EXPECT_EQ(bytes, expected);
}

TEST(VxMediaLibraryFile, FileNames) {
  // The library number is padded to two digits but never cut, so 100 keeps three. Number 0 stands
  // for a kind with a single library and leaves the digits out.
  EXPECT_EQ(MediaLibraryFileName("image", 1, 1), "image01_1.lib");
  EXPECT_EQ(MediaLibraryFileName("mask", 7, 1), "mask07_1.lib");
  EXPECT_EQ(MediaLibraryFileName("font", 12, 1), "font12_1.lib");
  EXPECT_EQ(MediaLibraryFileName("image", 100, 2), "image100_2.lib");
  EXPECT_EQ(MediaLibraryFileName("help", 0, 1), "help_1.lib");
}

TEST(VxMediaLibraryFile, WriterRefusesWhatTheFormatCannotHold) {
  VxBytes bytes;
  std::string error;
  // The name length is stored in one byte, so 255 is the longest that fits.
  EXPECT_FALSE(BuildMediaLibrary("VXGL", 1, VxMediaLayout::Named, {{std::string(256, 'a'), 0, {}}}, bytes, error));
  EXPECT_FALSE(BuildMediaLibrary("VXG", 1, VxMediaLayout::Named, {}, bytes, error));
  // The record count has 16 bits and ends at 65535, so this is the smallest number that cannot be
  // stored.
  std::vector<VxMediaResource> many(65536);
  EXPECT_FALSE(BuildMediaLibrary("VXML", 1, VxMediaLayout::Indexed, many, bytes, error));
}

TEST(VxMediaLibraryFile, DirectoryChecksRejectMalformedBlocks) {
  const VxBytes indexed = Library("VXML", VxMediaLayout::Indexed, Indexed({"abc", "de"}));
  const VxBytes named = Library("VXGL", VxMediaLayout::Named, {{"a.txt", 0, Text("x")}, {"b.txt", 0, Text("yz")}});
  // Cuts a file down to its directory by the length stored at byte 5. The indexed file has 11 + 2
  // * 8 = 27 directory bytes and 5 data bytes, the named one 11 + 2 * 14 = 39 and 3.
  auto block = [](const VxBytes& aFile) { return VxBytes(aFile.begin(), aFile.begin() + ReadMediaU32(aFile, 5)); };
  struct Case {
    const char* mWhat;
    VxBytes mBlock;
    VxMediaLayout mLayout;
    std::uint64_t mFileSize;
    bool mPasses;
  };
  std::vector<Case> cases;
  cases.push_back({"well-formed indexed", block(indexed), VxMediaLayout::Indexed, indexed.size(), true});
  cases.push_back({"well-formed named", block(named), VxMediaLayout::Named, named.size(), true});
  cases.push_back(
      {"indexed read as records with id", block(indexed), VxMediaLayout::IndexedWithId, indexed.size(), false});
  // Read as eight-byte records, the name length and the first letters of "a.txt" would become the
  // second record's offset, which lies far outside the file.
  cases.push_back({"named read as indexed", block(named), VxMediaLayout::Indexed, named.size(), false});
  // The second resource ends at 27 + 3 + 2 = 32, which is the exact file size, so a file shorter
  // by one byte has to fail.
  cases.push_back(
      {"resource past the end of the file", block(indexed), VxMediaLayout::Indexed, indexed.size() - 1, false});
  cases.push_back({"directory past the end of the file", block(indexed), VxMediaLayout::Indexed, 20, false});
  VxBytes countTooLarge = block(indexed);
  // Byte 10 is the low byte of the count. Three records need 11 + 24 = 35 bytes, and the block has
  // 27.
  countTooLarge[10] = 3;
  cases.push_back({"count claims more records", countTooLarge, VxMediaLayout::Indexed, indexed.size(), false});
  VxBytes lengthTooSmall = block(indexed);
  // The stored length drops to 10, one byte less than the header alone.
  lengthTooSmall[8] = 10;
  cases.push_back({"block length below the header", lengthTooSmall, VxMediaLayout::Indexed, indexed.size(), false});
  VxBytes cutName = block(named);
  cutName.pop_back();
  // The stored length is lowered together with the cut, so that the two agree and only the
  // shortened last name can cause the refusal.
  cutName[8] = static_cast<std::uint8_t>(cutName.size());
  cases.push_back({"name cut by the end of the block", cutName, VxMediaLayout::Named, named.size(), false});
  VxBytes badUtf8 = block(named);
  // Byte 20 is the first letter of the first name: 11 for the header, 8 for offset and size, 1 for
  // the name length. 0xFF occurs nowhere in UTF-8.
  badUtf8[20] = 0xFF;
  cases.push_back({"name not UTF-8", badUtf8, VxMediaLayout::Named, named.size(), false});
  VxBytes hugeSize = block(indexed);
  // Byte 15 is the top byte of the first size, after the header and the 4-byte offset. The size
  // becomes 0x7F000003, still positive as a signed 32-bit number, so a check for negative sizes
  // alone would let it pass.
  hugeSize[15] = 0x7F;
  cases.push_back({"size of 2 GiB", hugeSize, VxMediaLayout::Indexed, indexed.size(), false});
  const VxBytes indexedBlock = block(indexed);
  // The header still claims 27 bytes and two records, but only its own 11 bytes are handed over.
  cases.push_back({"header only", VxBytes(indexedBlock.begin(), indexedBlock.begin() + 11), VxMediaLayout::Indexed,
                   indexed.size(), false});

  for (const Case& c : cases) {
    std::vector<VxMediaEntry> entries;
    std::string why;
    EXPECT_EQ(ParseMediaDirectory(c.mBlock, c.mLayout, c.mFileSize, entries, why), c.mPasses) << c.mWhat << ": " << why;
  }
}

TEST_F(VxMediaReaderTest, OpenStatusTable) {
  const VxBytes good = Library("VXGL", VxMediaLayout::Named, {{"a", 0, Text("1")}});
  // Overwrites the four id bytes and nothing else, so the directory stays well-formed and the
  // status depends on the id alone.
  auto withId = [&](std::string_view aId) {
    VxBytes bytes = good;
    std::copy(aId.begin(), aId.end(), bytes.begin());
    return bytes;
  };
  WriteBytes(mFolder.Path() / "short.lib", VxBytes(10, 'V'));
  WriteBytes(mFolder.Path() / "wrongid.lib", withId("VXQQ"));
  WriteBytes(mFolder.Path() / "gf.lib", withId("VXGF"));
  WriteBytes(mFolder.Path() / "vxml.lib", withId("VXML"));
  WriteBytes(mFolder.Path() / "lower.lib", withId("vxgl"));
  // The smallest library that opens: 11 bytes, a stored length of 11 and no records.
  VxBytes headerOnly = {'V', 'X', 'G', 'L', 1, 0, 0, 0, 11, 0, 0};
  WriteBytes(mFolder.Path() / "headeronly.lib", headerOnly);
  VxBytes longBlock = good;
  // Claims 200 directory bytes in a file of 22.
  longBlock[8] = 200;
  WriteBytes(mFolder.Path() / "longblock.lib", longBlock);
  VxBytes huge = good;
  // Sets the top part of the length, so the claim becomes one GiB plus 21 bytes. It is refused
  // even without a layout, unlike the claim of 200.
  huge[5] = 0x40;
  WriteBytes(mFolder.Path() / "huge.lib", huge);

  struct Case {
    const char* mName;
    std::optional<VxMediaLayout> mLayout;
    int mStatus;
    std::size_t mDirectory;
  };
  // The full directory is 11 + 9 + 1 = 21 bytes. The id must be a known one in upper case but is
  // not tied to the layout, so a VXML file with named records opens. Refused files leave the
  // directory empty.
  const Case cases[] = {
      {"missing.lib", std::nullopt, VX_MEDIA_OPEN_IO, 0},
      {"short.lib", std::nullopt, VX_MEDIA_OPEN_SHORT, 0},
      {"wrongid.lib", std::nullopt, VX_MEDIA_OPEN_BAD_ID, 0},
      {"lower.lib", std::nullopt, VX_MEDIA_OPEN_BAD_ID, 0},
      {"gf.lib", VxMediaLayout::Named, 0, 21},
      {"vxml.lib", VxMediaLayout::Named, 0, 21},
      {"headeronly.lib", std::nullopt, 0, 11},
      {"headeronly.lib", VxMediaLayout::Named, 0, 11},
      // Without a layout only the bytes that exist are kept; with one the short block is refused.
      {"longblock.lib", std::nullopt, 0, 22},
      {"longblock.lib", VxMediaLayout::Named, VX_MEDIA_OPEN_BAD_DIRECTORY, 0},
      {"huge.lib", std::nullopt, VX_MEDIA_OPEN_BAD_DIRECTORY, 0},
  };
  for (const Case& c : cases) {
    const VxMediaOpenResult opened = mShelf.ReadDirectoryBlock(c.mName, c.mLayout);
    EXPECT_EQ(opened.mStatus, c.mStatus) << c.mName;
    EXPECT_EQ(opened.mDirectory.size(), c.mDirectory) << c.mName;
  }
}

TEST_F(VxMediaReaderTest, OpeningLogsTheBlockLength) {
  WriteBytes(mFolder.Path() / "help_1.lib", Library("VXGL", VxMediaLayout::Named, {{"help.txt", 0, Text("hello")}}));
  VxLogCapture capture;
  EXPECT_EQ(mShelf.ReadDirectoryBlock("help_1.lib").mStatus, 0);
  // 28 is the directory length, 11 + 9 + 8, not the file size of 33.
  EXPECT_TRUE(capture.AnyLineContains("Media directory Size: 28"));
}

TEST_F(VxMediaReaderTest, GlobalIndexRunsOverTheLibrariesInOrder) {
  WriteBytes(mFolder.Path() / "image01_1.lib", Library("VXML", VxMediaLayout::Indexed, Indexed({"a0", "a1", "a2"})));
  WriteBytes(mFolder.Path() / "image02_1.lib", Library("VXML", VxMediaLayout::Indexed, Indexed({})));
  WriteBytes(mFolder.Path() / "image03_1.lib", Library("VXML", VxMediaLayout::Indexed, Indexed({"c0", "c1"})));
  WriteBytes(mFolder.Path() / "font01_1.lib", Library("VXMF", VxMediaLayout::IndexedWithId, Indexed({"f0", "f1"})));
  // The record order decides the global index: library 1 covers 0 to 2, the empty library 2 covers
  // nothing, and library 3 starts at 3.
  VxMediaCategory images = {{1, Open("image01_1.lib", VxMediaLayout::Indexed)},
                            {2, Open("image02_1.lib", VxMediaLayout::Indexed)},
                            {3, Open("image03_1.lib", VxMediaLayout::Indexed)}};
  // Index 3 passes the three records of library 1 and the zero of library 2 and becomes record 0
  // of library 3. Index 5 equals the total and is the first one out of range.
  const std::pair<std::int64_t, std::string> table[] = {{0, "a0"},     {2, "a2"},      {3, "c0"},          {4, "c1"},
                                                        {5, "<none>"}, {-1, "<none>"}, {1000000, "<none>"}};
  for (const auto& [index, expected] : table) {
    EXPECT_EQ(AsText(mShelf.ReadResourceAt(images, "image", index)), expected) << index;
  }
  EXPECT_EQ(AsText(mShelf.ReadResourceAt({}, "image", 0)), "<none>");

  VxMediaCategory fonts = {{1, Open("font01_1.lib", VxMediaLayout::IndexedWithId)}};
  const VxFontPair font = mShelf.ReadFontAt(fonts, "font", 1);
  EXPECT_EQ(AsText(font.first), "f1");
  // The id comes from the record, not from the position: position 1 holds id 101. A failed lookup
  // returns id 0 with no bytes.
  EXPECT_EQ(font.second, 101);
  const VxFontPair none = mShelf.ReadFontAt(fonts, "font", 2);
  EXPECT_FALSE(none.first);
  EXPECT_EQ(none.second, 0);
}

TEST_F(VxMediaReaderTest, NamedLookupIsExactAndTheFirstRecordWins) {
  WriteBytes(mFolder.Path() / "help_1.lib", Library("VXGL", VxMediaLayout::Named,
                                                    {{"help.txt", 0, Text("first")},
                                                     {"Help.txt", 0, Text("upper")},
                                                     {"help.txt", 0, Text("second")},
                                                     {"pose_01.png", 0, Text("p1")},
                                                     {"empty", 0, {}},
                                                     {"pose_02.png", 0, Text("p2")}}));
  const VxMediaLibraryRecord help = Open("help_1.lib", VxMediaLayout::Named);
  // Duplicates are allowed in a directory, and the search stops at the first match, so "second"
  // cannot be reached by name.
  EXPECT_EQ(AsText(mShelf.ReadNamedResource(help, "help", "help.txt")), "first");
  EXPECT_EQ(AsText(mShelf.ReadNamedResource(help, "help", "Help.txt")), "upper");
  EXPECT_EQ(AsText(mShelf.ReadNamedResource(help, "help", "help.txt ")), "<none>");
  EXPECT_EQ(AsText(mShelf.ReadNamedResource(help, "help", "HELP.TXT")), "<none>");
  // Found but empty, which differs from not found.
  EXPECT_EQ(AsText(mShelf.ReadNamedResource(help, "help", "empty")), "");
  // The second argument is a case-sensitive prefix, and names come back in directory order.
  // Without it each record is listed, so the duplicate "help.txt" brings the count to 6.
  EXPECT_EQ(mShelf.ListResourceNames(help, "pose"), (std::vector<std::string>{"pose_01.png", "pose_02.png"}));
  EXPECT_EQ(mShelf.ListResourceNames(help).size(), 6u);
  EXPECT_TRUE(mShelf.ListResourceNames(help, "Pose").empty());
  // A resource of size 0 is no picture: the transparent stand-in comes back.
  const QImage stand = mShelf.ReadPicture(help, "help", "empty");
  EXPECT_EQ(stand.size(), QSize(256, 256));
  EXPECT_EQ(qAlpha(stand.pixel(10, 10)), 0);
  // Bytes that are not a picture give the same stand-in.
  EXPECT_EQ(mShelf.ReadPicture(help, "help", "help.txt").size(), QSize(256, 256));
}

TEST_F(VxMediaReaderTest, ReadsAfterTheFileChangedUnderneath) {
  WriteBytes(mFolder.Path() / "image01_1.lib", Library("VXML", VxMediaLayout::Indexed, Indexed({"abcdef", "ghij"})));
  // The directory is taken while the file is whole. The reads below use these offsets against a
  // file that no longer matches them, so they test the read itself and not the directory checks.
  const VxMediaCategory images = {{1, Open("image01_1.lib", VxMediaLayout::Indexed)}};
  VxBytes file = ReadBytes(mFolder.Path() / "image01_1.lib");

  // Cut inside the second resource: the bytes that exist.
  WriteBytes(mFolder.Path() / "image01_1.lib", VxBytes(file.begin(), file.end() - 2));
  // The file was 27 + 6 + 4 = 37 bytes and is now 35, which leaves two of the four bytes. A short
  // read is not an error, so the caller gets less than the recorded size.
  EXPECT_EQ(AsText(mShelf.ReadResourceAt(images, "image", 1)), "gh");
  // Cut before it: no bytes.
  WriteBytes(mFolder.Path() / "image01_1.lib", VxBytes(file.begin(), file.begin() + 27 + 6));
  EXPECT_EQ(AsText(mShelf.ReadResourceAt(images, "image", 1)), "");

  // Deleted: every read reports the record's offset and size and gives nothing; the next read tries again.
  std::filesystem::remove(mFolder.Path() / "image01_1.lib");
  {
    // The braces end this capture before the file is written back, so the single error counted
    // further down belongs to the named read alone.
    VxLogCapture capture;
    EXPECT_FALSE(mShelf.ReadResourceAt(images, "image", 1));
    ASSERT_EQ(capture.Errors().size(), 1u);
    EXPECT_EQ(capture.Errors()[0].mText, "Error: Could not read resource at offset 6, size 4.");
    EXPECT_EQ(capture.Errors()[0].mCode, VX_MEDIA_READ_INDEX_FAILED);
    EXPECT_EQ(capture.Errors()[0].mTag, "LIBRARY");
  }
  WriteBytes(mFolder.Path() / "image01_1.lib", file);
  // The same record works again once the file is back: the failed read left no mark on it or on
  // the shelf.
  EXPECT_EQ(AsText(mShelf.ReadResourceAt(images, "image", 1)), "ghij");

  WriteBytes(mFolder.Path() / "lang_1.lib", Library("VXGL", VxMediaLayout::Named, {{"nouns.txt", 0, Text("Heart")}}));
  const VxMediaLibraryRecord lang = Open("lang_1.lib", VxMediaLayout::Named);
  std::filesystem::remove(mFolder.Path() / "lang_1.lib");
  VxLogCapture capture;
  EXPECT_FALSE(mShelf.ReadNamedResource(lang, "lang", "nouns.txt"));
  ASSERT_EQ(capture.Errors().size(), 1u);
  // A failed read by name has a code of its own, different from a failed read by index.
  EXPECT_EQ(capture.Errors()[0].mCode, VX_MEDIA_READ_NAME_FAILED);
}

TEST_F(VxMediaReaderTest, HandMadeRecordsNeverReadOutsideTheirDirectory) {
  WriteBytes(mFolder.Path() / "image01_1.lib", Library("VXML", VxMediaLayout::Indexed, Indexed({"ab"})));
  // A count that claims more records than the block holds.
  VxMediaLibraryRecord lying = Open("image01_1.lib", VxMediaLayout::Indexed);
  // The block holds one record in 19 bytes, while the count now says 50. Index 7 is below the
  // count but beyond the bytes, so a check against the count alone would read outside the block.
  lying.mDir[10] = 50;
  // A named block whose last record is cut.
  VxMediaLibraryRecord cut{1, {'V', 'X', 'G', 'L', 1, 0, 0, 0, 30, 0, 1, 0, 0, 0, 0, 0, 0, 0, 1, 20, 'a', 'b'}};
  VxLogCapture capture;
  EXPECT_FALSE(mShelf.ReadResourceAt({{1, lying}}, "image", 7));
  // The record claims a name of 20 letters and only "ab" is there. The fragment must not match,
  // although it equals the name asked for.
  EXPECT_FALSE(mShelf.ReadNamedResource(cut, "help", "ab"));
  EXPECT_TRUE(mShelf.ListResourceNames(cut).empty());
  // The two lookups and the listing log three errors altogether, so even a listing that returns
  // nothing leaves a trace.
  EXPECT_EQ(capture.Errors().size(), 3u);
}

// Copies the built media set into a temporary library folder.
void CopyBuiltSet(const std::filesystem::path& aTo) {
  for (const auto& entry : std::filesystem::directory_iterator(BuiltMediaSet())) {
    // Only libraries are copied, so that tests can delete or cut files without touching the shared
    // built set. The target must not hold them yet, because copy_file throws when a file exists.
    if (entry.path().extension() == ".lib") std::filesystem::copy_file(entry.path(), aTo / entry.path().filename());
  }
}

TEST(VxMediaShelfOpening, OpensTheSixteenLibrariesInPlanOrder) {
  VxMediaShelf shelf;
  // The counters work on a shelf that was never opened and give 0.
  EXPECT_EQ(shelf.CountTextLayouts(), 0);
  EXPECT_EQ(shelf.CountCoverPictures(), 0);
  shelf.SetFolder(BuiltMediaSet().string());
  VxLogCapture capture;
  ASSERT_EQ(shelf.OpenLibraries(), 0);
  // Returns the library numbers in stored order and checks on the way that each record has version
  // 1.
  auto numbers = [](const VxMediaCategory& aCategory) {
    std::vector<int> result;
    for (const auto& entry : aCategory) {
      result.push_back(entry.first);
      EXPECT_EQ(entry.second.mVersion, 1);
    }
    return result;
  };
  EXPECT_EQ(numbers(shelf.MaskLibraries()), (std::vector<int>{1, 2, 3, 4}));
  EXPECT_EQ(numbers(shelf.ImageLibraries()), (std::vector<int>{1, 2, 3, 4, 5}));
  EXPECT_EQ(numbers(shelf.FontLibraries()), (std::vector<int>{1, 2, 3, 4}));
  EXPECT_FALSE(shelf.LangLibrary().IsEmpty());
  EXPECT_FALSE(shelf.HelpLibrary().IsEmpty());
  EXPECT_FALSE(shelf.CharacterLibrary().IsEmpty());
  EXPECT_EQ(shelf.CountTextLayouts(), 14);
  int sizeLines = 0;
  // Adds 1 for each matching line. The expected 16 is 4 masks, 5 images, 4 fonts and the 3 single
  // libraries, so each is opened once.
  for (const std::string& line : capture.Lines()) sizeLines += line.find("Media directory Size: ") != std::string::npos;
  EXPECT_EQ(sizeLines, 16);

  // The 14 text layouts, in index order.
  const auto& layouts = shelf.TextLayouts();
  // Stops the test before the fixed indexes below could reach past the end.
  ASSERT_EQ(layouts.size(), 14u);
  EXPECT_EQ(layouts[0][0].mVAnchor, "t");
  EXPECT_EQ(layouts[0][0].mHAnchor, "l");
  EXPECT_EQ(layouts[0][1].mVAnchor, "b");
  EXPECT_DOUBLE_EQ(layouts[0][1].mHPos, 0.95);
  EXPECT_DOUBLE_EQ(layouts[8][1].mVPos, 0.875);
  EXPECT_EQ(layouts[13][0].mHAnchor, "r");
  EXPECT_DOUBLE_EQ(layouts[13][1].mVPos, 0.525);
  for (const VxTextLayout& layout : layouts) EXPECT_DOUBLE_EQ(layout[1].mWidth, 0.9);
}

TEST(VxMediaShelfOpening, StopsAtTheFirstLibraryThatFails) {
  struct Case {
    const char* mBreak;
    bool mDelete;
    int mStatus;
    std::size_t mMasks;
    std::size_t mImages;
  };
  // Masks open before images and images before fonts. Without image03 the 4 masks and images 1 and
  // 2 stay open; with a damaged mask01 nothing does. A failed opening therefore leaves a partly
  // filled shelf, not an empty one.
  const Case cases[] = {
      {"image03_1.lib", true, VX_MEDIA_OPEN_IO, 4, 2},
      {"mask01_1.lib", false, VX_MEDIA_OPEN_BAD_DIRECTORY, 0, 0},
  };
  for (const Case& c : cases) {
    VxTempFolder folder;
    CopyBuiltSet(folder.Path());
    if (c.mDelete) {
      std::filesystem::remove(folder.Path() / c.mBreak);
    } else {
      // Cut the file inside its data: the directory now points past the end.
      const VxBytes bytes = ReadBytes(folder.Path() / c.mBreak);
      // Half the file is kept, so it is the directory check that fails and not the opening of the
      // file, as the different status shows.
      WriteBytes(folder.Path() / c.mBreak, VxBytes(bytes.begin(), bytes.begin() + bytes.size() / 2));
    }
    VxMediaShelf shelf;
    shelf.SetFolder(folder.String());
    EXPECT_EQ(shelf.OpenLibraries(), c.mStatus) << c.mBreak;
    EXPECT_EQ(shelf.MaskLibraries().size(), c.mMasks) << c.mBreak;
    EXPECT_EQ(shelf.ImageLibraries().size(), c.mImages) << c.mBreak;
    EXPECT_TRUE(shelf.FontLibraries().empty());
    EXPECT_TRUE(shelf.LangLibrary().IsEmpty());
    EXPECT_TRUE(shelf.CharacterLibrary().IsEmpty());
    EXPECT_EQ(shelf.CountTextLayouts(), 0);
    // Composition finds no pictures yet when the images did not open.
    if (c.mImages == 0) {
      // With no images open, even picture 0 is out of range, and it is reported before the mask or
      // the font.
      EXPECT_EQ(shelf.ComposeCover(CoverDescription(0, 1, 1, 1, 0, 1, 0, "A", "B")).second, VX_COVER_BAD_PICTURE1);
    }
  }
}

TEST(VxMediaShelfOpening, LibraryFolderNotSetLooksInTheRootFolder) {
  VxMediaShelf shelf;
  // SetFolder is never called here. The expected status is the one for a file that cannot be
  // opened, so the test needs a default location without libraries.
  EXPECT_EQ(shelf.OpenLibraries(), VX_MEDIA_OPEN_IO);
}

TEST(VxMediaShelfGetters, CountsPicturesAndCharacterPictures) {
  const auto shelf = OpenBuiltShelf();
  const int pictures = shelf->CountCoverPictures();
  // Fixed totals of the built set. Adding or removing a resource there means changing these
  // numbers and the limits of 48 and 16 used below.
  EXPECT_EQ(pictures, 120);
  EXPECT_EQ(shelf->CountCoverMasks(), 48);
  EXPECT_EQ(shelf->CountCoverFonts(), 16);
  EXPECT_TRUE(shelf->GetCoverPicture(pictures - 1));
  EXPECT_FALSE(shelf->GetCoverPicture(pictures));
  EXPECT_FALSE(shelf->GetCoverMask(48));
  EXPECT_FALSE(shelf->GetCoverFontResource(16).first);
  // A font that exists has a positive id, which keeps it apart from the 0 of a failed lookup.
  EXPECT_GT(shelf->GetCoverFontResource(15).second, 0);

  // Character pictures: a prefix with one match, one with several, one with none.
  const QImage duet = shelf->GetCharacterPicture("duet_01");
  EXPECT_EQ(duet.size(), QSize(256, 256));
  EXPECT_GT(qAlpha(duet.pixel(128, 140)), 0);
  const QImage none = shelf->GetCharacterPicture("no-such-picture");
  EXPECT_EQ(none.size(), QSize(256, 256));
  EXPECT_EQ(qAlpha(none.pixel(128, 128)), 0);
  std::set<QRgb> seen;
  // With several matches, repeated calls may return different pictures. One pixel serves as the
  // mark of each, and 60 calls make it unlikely that the same one comes up throughout. Two
  // pictures with equal colour at this point would count as one.
  for (int i = 0; i < 60; ++i) seen.insert(shelf->GetCharacterPicture("pose").pixel(128, 100));
  EXPECT_GE(seen.size(), 2u) << "several pose pictures should be drawn";

  VxMediaShelf closed;
  // A shelf that was never opened also answers with a transparent picture.
  EXPECT_EQ(qAlpha(closed.GetCharacterPicture("pose").pixel(128, 128)), 0);
  EXPECT_EQ(shelf->GetHelpPicture("no-such.png").size(), QSize(256, 256));
  EXPECT_FALSE(shelf->GetWordList("no-such.txt"));
  // The getters search only their own library, so the name of a word list finds nothing among the
  // help resources.
  EXPECT_FALSE(shelf->GetHelpResource("nouns.txt"));
}

TEST(VxMediaShelfGetters, StatusIconOfASong) {
  // A type local to the test can be passed only because StatusIconOfSong is a template. It needs
  // no more than GetLoadStatus, so no real song has to be loaded.
  struct Song {
    int mStatus;
    int GetLoadStatus() const { return mStatus; }
  };
  const VxMediaShelf shelf;
  // Only the two named problems give the warning icon. Other values, such as 2 and -1, fall back
  // to the OK icon, so a new problem code shows as OK until it is handled.
  const std::pair<int, const char*> table[] = {{VX_SONG_CHECK_OK, "status_ok.png"},
                                               {VX_SONG_CHECK_PACK_INSTRUMENT_MISSING, "status_warning.png"},
                                               {2, "status_ok.png"},
                                               {VX_SONG_CHECK_SOUNDFONT_MISSING, "status_warning.png"},
                                               {-1, "status_ok.png"}};
  for (const auto& [status, icon] : table) EXPECT_EQ(shelf.StatusIconOfSong(Song{status}), icon) << status;
}

}  // namespace
