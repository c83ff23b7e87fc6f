/*
 * Pins the results of a set of free helper functions: folder listings, path splitting, name
 * lookups, numbered names, comma lists, a name hash, value checks and time texts. The listing
 * tests share a fixture that gives each test an emptied folder on the real file system. The others
 * are mostly tables of input and expected result run through one loop, with the input added to the
 * failure message. The date test changes the time zone of the whole process and puts it back at
 * its end.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "VxToolbox.h"

namespace fs = std::filesystem;

namespace {

class ListingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test programs that run at the same time out of each other's folder; the
    // removal below clears what an earlier process with the same id may have left.
    root = fs::temp_directory_path() / ("vxtoolbox_" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root);
  }
  void TearDown() override { fs::remove_all(root); }
  void Touch(const fs::path& aPath) {
    fs::create_directories(aPath.parent_path());
    std::ofstream(aPath) << "x";
  }
  // Directory iteration has no defined order, so results are sorted before they are compared. The
  // order is by byte, which puts upper case before lower case.
  static std::vector<std::string> Sorted(std::vector<std::string> v) {
    std::sort(v.begin(), v.end());
    return v;
  }
  fs::path root;
};

TEST_F(ListingTest, RecursiveListingWithFullPaths) {
  Touch(root / "a.mid");
  Touch(root / "b.wav");
  // A folder whose own name ends in .mid: it must be walked into but not listed itself.
  Touch(root / "sub.mid" / "c.mid");
  Touch(root / "sub.mid" / "deeper" / "d.mid");
  fs::create_directories(root / "empty" / "inner");
  const std::string base = root.string();
  EXPECT_EQ(Sorted(ListFilesBelow(base, ".mid")),
            Sorted({base + "/a.mid", base + "/sub.mid/c.mid", base + "/sub.mid/deeper/d.mid"}));
  EXPECT_EQ(ListFilesBelow(base, "").size(), 4u);
  // A trailing slash on the base must not turn into a double slash in the results.
  EXPECT_EQ(ListFilesBelow(base + "/", ".wav"), std::vector<std::string>{base + "/b.wav"});
  EXPECT_TRUE(ListFilesBelow((root / "empty").string(), "").empty());
  EXPECT_THROW(ListFilesBelow((root / "missing").string(), ""), fs::filesystem_error);
}

TEST_F(ListingTest, FolderLinkLoopsEndTheWalk) {
  Touch(root / "x" / "song.mid");
  fs::create_directory_symlink(root, root / "x" / "back");
  // Both links lead back into the tree, so song.mid can also be reached as again/song.mid or
  // x/back/x/song.mid. It must be listed once; which path is reported is left open, hence the
  // comparison of the file name alone.
  fs::create_directory_symlink(root / "x", root / "again");
  const auto files = ListFilesBelow(root.string(), ".mid");
  ASSERT_EQ(files.size(), 1u);
  EXPECT_EQ(fs::path(files[0]).filename(), "song.mid");
}

TEST_F(ListingTest, OneFolderWithPatterns) {
  for (const char* name : {"song.mid", "Sound.mid", "mysong.mid", "SONG.MID", "notes.txt"}) Touch(root / name);
  // Unlike the recursive listing, this one returns folders too. The ending is matched with its
  // case, the pattern without: "^So" finds names that begin with it, "SON" finds it anywhere, and
  // "*", "^" and "" let every name through. The file system must tell song.mid from SONG.MID.
  fs::create_directories(root / "Drums.mid");
  struct Case {
    const char* ending;
    const char* pattern;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {".mid", "*", {"Drums.mid", "Sound.mid", "mysong.mid", "song.mid"}},
      {".mid", "^So", {"Sound.mid", "song.mid"}},
      {".mid", "SON", {"mysong.mid", "song.mid"}},
      {".mid", "^", {"Drums.mid", "Sound.mid", "mysong.mid", "song.mid"}},
      {".MID", "*", {"SONG.MID"}},
      {"", "*abc", {}},
      {"", "", {"Drums.mid", "SONG.MID", "Sound.mid", "mysong.mid", "notes.txt", "song.mid"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Sorted(ListFolderEntries(root.string(), c.ending, c.pattern)), c.expected)
        << c.ending << " " << c.pattern;
  }
}

TEST(PathParts, SplitAtTheLastBackslash) {
  struct Case {
    const char* path;
    const char* file;
    const char* folder;
  };
  // A slash is no separator here. An empty folder can mean no backslash at all or one at the very
  // start, so the folder alone does not tell these apart.
  const Case cases[] = {
      {"Drums\\Kicks\\Kick 01", "Kick 01", "Drums\\Kicks"},
      {"Kick 01", "Kick 01", ""},
      {"Drums\\", "", "Drums"},
      {"\\Kick", "Kick", ""},
      {"a/b/c", "a/b/c", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(GetPathFileName(c.path), c.file) << c.path;
    EXPECT_EQ(GetPathFolder(c.path), c.folder) << c.path;
  }
}

// Unknown names give -1 while 0 is a valid id, so a caller must compare with -1 and not test for
// zero. Sound kinds and part types are found in upper and in lower case.
TEST(NameLookups, TablesAndCase) {
  EXPECT_EQ(GetGenreIDFromCode("NONE"), 0);
  EXPECT_EQ(GetGenreIDFromCode("CLASSICAL"), 70);
  EXPECT_EQ(GetGenreIDFromCode("RAGTIME"), 78);
  EXPECT_EQ(GetGenreIDFromCode("HARD_METAL"), 34);
  EXPECT_EQ(GetGenreIDFromCode("HEAVY_METAL"), -1);
  EXPECT_EQ(GetGenreIDFromCode("Rock"), -1);
  EXPECT_EQ(GetGenreIDFromCode(""), -1);
  EXPECT_EQ(GetSoundKindID("none"), 0);
  EXPECT_EQ(GetSoundKindID("808"), 1);
  EXPECT_EQ(GetSoundKindID("HAMMONORGAN"), 12);
  EXPECT_EQ(GetSoundKindID("Hi Hat"), -1);
  EXPECT_EQ(GetSoundKindID(""), -1);
  EXPECT_EQ(GetPartTypeID("VERSE"), 5);
  EXPECT_EQ(GetPartTypeID("chorus"), 2);
  EXPECT_EQ(GetPartTypeID("Outro"), -1);
}

TEST(NumberedNames, NextName) {
  // A number counts when it is all digits up to the end and follows a space or is the whole name;
  // otherwise " 2" is appended. Leading zeros are lost (007 gives 8), and the twenty-digit case
  // does not fit 64 bits, so the count must not go through a plain integer.
  const std::pair<const char*, const char*> cases[] = {
      {"Bass", "Bass 2"},
      {"Bass 2", "Bass 3"},
      {"Bass 9", "Bass 10"},
      {"Take 007", "Take 8"},
      {"99", "100"},
      {"Bass2", "Bass2 2"},
      {"Bass 2.5", "Bass 2.5 2"},
      {"Bass -3", "Bass -3 2"},
      {"Bass ", "Bass  2"},
      {"", " 2"},
      {"Lead \u0664\u0662", "Lead 43"},  // Arabic-Indic 42
      {"Lead \u00b2", "Lead \u00b2 2"},  // superscript two is no decimal number
      {"Pad 99999999999999999999", "Pad 100000000000000000000"},
      {"Tab\t3", "Tab\t3 2"},
  };
  for (const auto& [name, next] : cases) EXPECT_EQ(NextNumberedName(name), next) << name;
}

TEST(CommaLists, SplitAndJoin) {
  EXPECT_EQ(SplitCommaList("a,b,,a"), (std::set<std::string>{"a", "b"}));
  EXPECT_EQ(SplitCommaList("a, b"), (std::set<std::string>{"a", " b"}));
  EXPECT_TRUE(SplitCommaList("").empty());
  EXPECT_TRUE(SplitCommaList(",,,").empty());
  EXPECT_EQ(JoinCommaList({"only"}), "only");
  EXPECT_EQ(JoinCommaList({}), "");
  const std::set<std::string> items{"x", "y y", "z"};
  // The round trip holds because no item is empty or contains a comma; joining does not have to
  // escape anything for these.
  EXPECT_EQ(SplitCommaList(JoinCommaList(items)), items);
}

TEST(UserNameHash, ExactWeightedSum) {
  EXPECT_EQ(UserIdOfName(""), 0);
  // 97 * 128 = 12416: the first character weighs 128. The emoji below has the same weight on its
  // whole code point, so characters are counted, not UTF-8 bytes.
  EXPECT_EQ(UserIdOfName("a"), 12416);
  EXPECT_EQ(UserIdOfName("abc"), 88385);
  EXPECT_NE(UserIdOfName("ABC"), 88385);
  EXPECT_NE(UserIdOfName("ab"), UserIdOfName("ba"));
  std::string ideographs;
  for (int i = 0; i < 18; ++i) ideographs += "\u4e00";
  // Too large for a signed 32-bit integer, so the sum needs a 64-bit type. A name that is far too
  // long gives -1 instead of a wrapped number.
  EXPECT_EQ(UserIdOfName(ideographs), 2509438464LL);
  EXPECT_EQ(UserIdOfName("\U0001F600"), 0x1F600LL * 128);
  EXPECT_EQ(UserIdOfName(std::string(150826, 'z')) > 0, true);
  EXPECT_EQ(UserIdOfName(std::string(200000, 'z')), -1);
}

TEST(Validation, StatusTable) {
  struct Case {
    const char* text;
    int flags;
    std::int64_t low, high;
    int status;
  };
  // The status is 0 or the one flag that failed. Flag 8 goes by the text, not the value: "0" and
  // "0.0" fail, "00" and "-0" pass. Flag 16 includes both bounds, takes blanks and a plus sign
  // that flag 2 refuses, and answers 2 when the text is no integer.
  const Case cases[] = {
      {"", 0, 0, 0, 0},
      {"anything", 0, 0, 0, 0},
      {"0", 2 | 8, 0, 0, 8},
      {"-0", 2 | 8, 0, 0, 0},
      {"00", 2 | 8, 0, 0, 0},
      {"-", 2 | 8, 0, 0, 2},
      {"+5", 2 | 8, 0, 0, 2},
      {"-12", 2 | 8, 0, 0, 0},
      {"1_0", 2, 0, 0, 2},
      {" 7", 2, 0, 0, 2},
      {"-5", 4 | 8, 0, 0, 4},
      {"0", 4 | 8, 0, 0, 8},
      {"007", 4 | 8, 0, 0, 0},
      {"", 4, 0, 0, 4},
      {"1e3", 1, 0, 0, 0},
      {"-.5", 1, 0, 0, 0},
      {"inf", 1, 0, 0, 0},
      {" 2.5 ", 1, 0, 0, 0},
      {"Infinity", 1, 0, 0, 0},
      {"nan", 1, 0, 0, 0},
      {"1_000.5", 1, 0, 0, 0},
      {"1__0", 1, 0, 0, 1},
      {"1,5", 1, 0, 0, 1},
      {"", 1, 0, 0, 1},
      {".", 1, 0, 0, 1},
      {"1e", 1, 0, 0, 1},
      {"0.0", 1 | 8, 0, 0, 8},
      {"0.00", 1 | 8, 0, 0, 0},
      {"10", 16, 1, 10, 0},
      {"1", 16, 1, 10, 0},
      {"11", 16, 1, 10, 16},
      {"0", 16, 1, 10, 16},
      {"5.0", 16, 1, 10, 2},
      {"abc", 16, 1, 10, 2},
      {" 7 ", 16, 1, 10, 0},
      {"+7", 16, 1, 10, 0},
      {"\u00b2", 2 | 16, 1, 10, 2},
      {"0", 16, 0, 0, 0},
      {"-0", 16, 0, 0, 0},
      {"1", 16, 0, 0, 16},
      {"123456789012345678901234567890", 16, 1, 10, 16},
      {"-123456789012345678901234567890", 16, 1, 10, 16},
      {"\u0665", 16, 1, 10, 0},  // Arabic-Indic five
  };
  for (const auto& c : cases) {
    const auto result = CheckTypedValue("Offset", c.text, c.flags, c.low, c.high);
    EXPECT_EQ(result["param"], "Offset");
    EXPECT_EQ(result["status"], c.status) << "'" << c.text << "' flags " << c.flags;
    if (c.status == 16) {
      // Comparing the dump also fixes the key order; the bounds are present for status 16 alone.
      EXPECT_EQ(result.dump(), "{\"param\":\"Offset\",\"status\":16,\"min\":" + std::to_string(c.low) +
                                   ",\"max\":" + std::to_string(c.high) + "}");
    } else {
      EXPECT_EQ(result.size(), 2u) << c.text;
    }
  }
}

TEST(TimeTexts, ElapsedTime) {
  // Spans are rounded down, not towards zero, so -0.5 gives -1, and negative spans stay in
  // seconds. Weeks begin after 14 days and months after 30; a month counts as 30 days (400 / 30
  // gives 13), and there is no unit above it.
  const std::pair<double, const char*> cases[] = {
      {0, "0 seconds ago"},         {0.9, "0 seconds ago"},         {1, "1 second ago"},
      {59.99, "59 seconds ago"},    {60, "1 minute ago"},           {119, "1 minute ago"},
      {3599, "59 minutes ago"},     {3600, "1 hour ago"},           {86399, "23 hours ago"},
      {86400, "1 day ago"},         {14 * 86400, "14 days ago"},    {15 * 86400, "2 weeks ago"},
      {30 * 86400, "4 weeks ago"},  {31 * 86400, "1 month ago"},    {59 * 86400, "1 month ago"},
      {60 * 86400, "2 months ago"}, {400 * 86400, "13 months ago"}, {-0.5, "-1 seconds ago"},
      {-10, "-10 seconds ago"},     {-7200, "-7200 seconds ago"},
  };
  for (const auto& [span, text] : cases) EXPECT_EQ(ElapsedTimeText(span), text) << span;
}

TEST(TimeTexts, DatesInLocalTime) {
  const char* saved = std::getenv("TZ");
  // Copied because setenv may invalidate the text that getenv returned. The checks below are
  // EXPECT, not ASSERT, so that a failure still reaches the code that restores the zone.
  const std::string savedTz = saved ? saved : "";
  ::setenv("TZ", "UTC", 1);
  ::tzset();
  EXPECT_EQ(DateText(1709640000), "05 March 2024");  // 2024-03-05 12:00 UTC
  EXPECT_EQ(DateText(0), "01 January 1970");
  ::setenv("TZ", "America/New_York", 1);
  ::tzset();
  // New York is five hours behind UTC in early March, so it is still 20:00 on the fourth there.
  EXPECT_EQ(DateText(1709600400), "04 March 2024");  // 01:00 UTC on the fifth
  // A variable that was not set must be removed again, since an empty TZ is not the same as none.
  if (saved) {
    ::setenv("TZ", savedTz.c_str(), 1);
  } else {
    ::unsetenv("TZ");
  }
  ::tzset();
}

}  // namespace
