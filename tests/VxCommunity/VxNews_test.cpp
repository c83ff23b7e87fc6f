// News articles and the news desk: the article dictionary and its conversions, merging by time, the
// cache file (byte-exact, corrupt and foreign files), article pictures with hostile names, pages and
// links, and readers on the GUI thread while a worker merges.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <fstream>
#include <limits>
#include <set>
#include <thread>

#include "VxArticleStore.h"
#include "VxCommunityTestSupport.h"
#include "VxNewsDesk.h"

namespace fs = std::filesystem;

namespace {

// Builds the text of an article with nine keys; "image_exists" is left out, so tests add it when
// they need it. Title and link follow from the time: 5 gives "t5" and "link5", which lets a test
// tell whether the parts of an article belong together. aExtra lands just before the closing
// brace, so it must begin with a comma.
std::string ArticleText(std::int64_t aTime, const std::string& aExtra = "") {
  return R"({"art_type": 1, "time": )" + std::to_string(aTime) + R"(, "expiration": 0, "title": "t)" +
         std::to_string(aTime) + R"(", "content": "", "language": "en", "link_text": "", "link_action": "link)" +
         std::to_string(aTime) + R"(", "image_name": "")" + aExtra + "}";
}

// A news answer's data dictionary: "articles" holds the JSON text of the list.
VxJson Answer(const std::string& aArticlesText) {
  VxJson data = VxJson::object();
  data["articles"] = aArticlesText;
  return data;
}

std::string ReadFile(const fs::path& aPath) {
  // Binary mode keeps the bytes as they are for the byte-exact comparison. A file that cannot be
  // opened gives an empty string, just like an empty file.
  std::ifstream in(aPath, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFile(const fs::path& aPath, const std::string& aBytes) {
  // Picture tests write into folders that do not exist yet, such as "image_cache/sub".
  fs::create_directories(aPath.parent_path());
  // The unnamed stream is closed at the end of this statement, so the bytes are in the file before
  // a desk reads it.
  std::ofstream(aPath, std::ios::binary) << aBytes;
}

// ---------------------------------------------------------------------------------------------
// Article

TEST(Article, NewArticleSavesTheTenKeysInOrder) {
  const VxArticleStore article;
  // Compares text rather than JSON values, so that the key order and the blanks after commas and
  // colons count too.
  EXPECT_EQ(JsonSavedText(article.Save()),
            R"({"art_type": 0, "time": 0, "expiration": 0, "title": "", "content": "", "language": "", )"
            R"("link_text": "", "link_action": "", "image_name": "", "image_exists": false})");
}

TEST(Article, IntegerKeysAreConverted) {
  struct Case {
    const char* value;
    std::optional<std::int64_t> expected;  // none: the load fails
  };
  // Numbers lose their fraction toward zero (1.9 gives 1, -1.9 gives -1), while a string must hold
  // a whole number: " -12 " passes with its blanks, "1.5" does not. The limits are those of a
  // signed 64-bit integer: the lowest value loads, one above the highest fails, and
  // 18446744073709551615 must fail instead of wrapping round to -1.
  const Case cases[] = {{"7", 7},
                        {"true", 1},
                        {"false", 0},
                        {"1.9", 1},
                        {"-1.9", -1},
                        {R"(" -12 ")", -12},
                        {R"("+5")", 5},
                        {R"("-9223372036854775808")", std::numeric_limits<std::int64_t>::min()},
                        {R"("9223372036854775808")", std::nullopt},
                        {"18446744073709551615", std::nullopt},
                        {"1e300", std::nullopt},
                        {R"("12a")", std::nullopt},
                        {R"("1.5")", std::nullopt},
                        {R"("")", std::nullopt},
                        {R"("-")", std::nullopt},
                        {"null", std::nullopt},
                        {"[1]", std::nullopt},
                        {"{}", std::nullopt}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    VxJson dictionary = ParseJsonText(ArticleText(0));
    // The value is replaced after parsing, so the other keys stay valid and only "time" can make
    // the load fail.
    dictionary["time"] = ParseJsonText(c.value);
    VxArticleStore article;
    if (c.expected) {
      article.Load(dictionary);
      EXPECT_EQ(article.GetTime(), *c.expected);
    } else {
      try {
        article.Load(dictionary);
        // Without this line a load that wrongly succeeds would pass unnoticed, since the checks
        // below run only when it throws.
        ADD_FAILURE() << "loaded";
      } catch (const VxLoadError& e) {
        EXPECT_EQ(e.kind(), VxLoadError::Kind::WrongType);
        EXPECT_EQ(e.key(), "time");
      }
    }
  }
}

TEST(Article, PictureFlagTakesTheTruthOfImageExists) {
  struct Case {
    const char* value;
    bool expected;
  };
  // Zero, null and anything empty count as false, the rest as true. The content of a string does
  // not matter: "false" is not empty and so is true, as is [0], a list with one element.
  const Case cases[] = {{"true", true}, {"false", false}, {"null", false},  {"0", false},
                        {"0.0", false}, {"2", true},      {R"("")", false}, {R"("false")", true},
                        {"[]", false},  {"[0]", true},    {"{}", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    VxJson dictionary = ParseJsonText(ArticleText(0));
    dictionary["image_exists"] = ParseJsonText(c.value);
    VxArticleStore article;
    // Starts from the opposite value, so a Load that left the flag alone would fail in every case.
    article.SetHasPicture(!c.expected);
    article.Load(dictionary);
    EXPECT_EQ(article.HasPicture(), c.expected);
  }
  // Unlike the other keys, "image_exists" may be missing: the load succeeds, the flag is false and
  // Save still writes the key.
  VxArticleStore absent;
  absent.Load(ParseJsonText(ArticleText(0)));
  EXPECT_FALSE(absent.HasPicture());
  EXPECT_EQ(absent.Save()["image_exists"], false);
}

TEST(Article, LoadStopsAtTheFirstMissingKey) {
  VxJson dictionary = ParseJsonText(ArticleText(44, R"(, "image_exists": true)"));
  dictionary.erase("image_name");
  VxArticleStore article;
  try {
    article.Load(dictionary);
    ADD_FAILURE() << "loaded";
  } catch (const VxLoadError& e) {
    EXPECT_EQ(e.kind(), VxLoadError::Kind::MissingKey);
    EXPECT_EQ(e.key(), "image_name");
  }
  // A failed load is not undone. The keys read before "image_name" have already been stored, so
  // the time is 44 and the link "link44". The picture flag comes later, so the true in the
  // dictionary never reaches the article.
  EXPECT_EQ(article.GetTime(), 44);
  EXPECT_EQ(article.GetLinkAction(), "link44");
  EXPECT_FALSE(article.HasPicture());

  // Something that is no dictionary is turned down before any value changes, so the time from the
  // load above remains.
  EXPECT_THROW(article.Load(VxJson::array()), VxLoadError);
  EXPECT_EQ(article.GetTime(), 44);
}

TEST(Article, TextsAreCarriedAsTheyCame) {
  VxJson dictionary = ParseJsonText(ArticleText(1, R"(, "extra": 1, "image_exists": 0)"));
  // Load accepts texts of any type here; the type matters only when the getter is called. A null
  // title reads as no value, while the number in "content" makes GetContent throw.
  dictionary["title"] = nullptr;
  dictionary["content"] = 12;
  VxArticleStore article;
  article.Load(dictionary);
  EXPECT_EQ(article.GetTitle(), std::nullopt);
  EXPECT_THROW(article.GetContent(), VxArticleTypeError);
  const VxJson saved = article.Save();
  EXPECT_FALSE(saved.contains("extra"));
  // Save hands back the stored value itself, still a number, although the getter refuses it.
  EXPECT_EQ(saved["content"], 12);
  EXPECT_TRUE(saved["title"].is_null());
  VxArticleStore again;
  again.Load(saved);
  // Saving is stable after one pass: the unknown key is gone and the flag 0 has become a boolean,
  // so a second load and save changes nothing more.
  EXPECT_EQ(again.Save(), saved);
}

TEST(Article, VersionDateIsTheLocalDate) {
  const char* old = std::getenv("TZ");
  // Copied because setenv may overwrite the text that getenv points to. Afterwards the pointer
  // only tells whether the variable was set.
  const std::string saved = old ? old : "";
  struct Case {
    const char* zone;
    const char* date;
  };
  // 1700000000 is 22:13:20 UTC on 2023-11-14. The sign in TZ runs against the usual one: EST5 is
  // five hours behind UTC, so 17:13:20 on the same day, and XXX-2 is two hours ahead, so 00:13:20
  // on the next.
  for (const Case& c : {Case{"UTC0", "2023-11-14"}, Case{"EST5", "2023-11-14"}, Case{"XXX-2", "2023-11-15"}}) {
    setenv("TZ", c.zone, 1);
    tzset();
    VxArticleStore article;
    article.Load(ParseJsonText(ArticleText(1700000000)));
    EXPECT_EQ(article.GetDateText(), c.date) << c.zone;
  }
  // The zone belongs to the whole process, so it is put back for the tests that follow. A variable
  // that was not set is removed, because an empty TZ is not the same as none.
  if (old) {
    setenv("TZ", saved.c_str(), 1);
  } else {
    unsetenv("TZ");
  }
  tzset();
  VxArticleStore far;
  // The year of this time does not fit the int that the C library's broken-down time uses, so
  // there is no date to give.
  far.Load(ParseJsonText(ArticleText(std::numeric_limits<std::int64_t>::max())));
  EXPECT_THROW(far.GetDateText(), std::out_of_range);
}

TEST(Article, PlainFileNames) {
  // Dots are fine unless they make up the whole name as "." or "..". A colon is refused as the
  // second character, where it would mark a drive, but "ab:c.png" passes.
  for (const char* name : {"pic.png", "a b.jpg", "..x", "x..", "é.png", "ab:c.png"}) {
    EXPECT_TRUE(VxIsPlainFileName(name)) << name;
  }
  for (const char* name : {"", ".", "..", "../x.png", "a/b.png", "/etc/passwd", "a\\b.png", "C:x.png", "d:"}) {
    EXPECT_FALSE(VxIsPlainFileName(name)) << name;
  }
  // The length is given because a plain literal would end at the zero byte and test only "a".
  EXPECT_FALSE(VxIsPlainFileName(std::string_view("a\0b", 3)));
}

TEST(Article, SafePictureNames) {
  for (const char* name : {"pic.png", "News-2_b.JPG", "a.jpeg", "x.y.gif", "9.bmp", "p.Png"}) {
    EXPECT_TRUE(VxIsSafePictureName(name)) << name;
  }
  // 124 letters and the 4 characters of ".png" make 128, the longest name accepted; one more
  // letter is too long.
  const std::string longest = std::string(124, 'a') + ".png";
  EXPECT_TRUE(VxIsSafePictureName(longest));
  EXPECT_FALSE(VxIsSafePictureName("a" + longest));
  // Stricter than a plain file name: "a b.jpg", "ab:c.png" and the accented name pass the check
  // above but fail here. The ending must be one of the picture types, in any case of letters, and
  // the name may not begin with a dot or a hyphen.
  for (const char* name :
       {"passwd", "x.png?x=1", "..%2f..%2f", "a b.jpg", "\xc3\xa9.png", "ab:c.png", ".png", ".hidden.png", "-x.png",
        "x.", "x.svg", "x.png.exe", "..png", "x..", "", "../x.png", "a/b.png"}) {
    EXPECT_FALSE(VxIsSafePictureName(name)) << name;
  }
}

// ---------------------------------------------------------------------------------------------
// News desk

class NewsDesk : public ::testing::Test {
 protected:
  void SetUp() override { mDesk.SetDataFolder(mData.Str()); }

  // Merges one article for each time, in the order given. The returned list keeps that order,
  // whatever places the articles take in the desk.
  VxArticleList Merge(std::initializer_list<std::int64_t> aTimes) {
    std::string text = "[";
    // The text is longer than its opening bracket once an article has been added, so the first one
    // gets no comma.
    for (const auto time : aTimes) text += (text.size() > 1 ? ", " : "") + ArticleText(time);
    return mDesk.MergeAnswer(Answer(text + "]"));
  }

  // Reads the whole list through the public pages. A full page holds three articles, so steps of
  // three neither skip nor repeat one.
  std::vector<std::int64_t> Times() const {
    std::vector<std::int64_t> out;
    for (const auto& article : mDesk.GetArticlePage(0)) out.push_back(article->GetTime());
    for (std::int64_t i = 3; i < mDesk.CountArticles(); i += 3) {
      for (const auto& article : mDesk.GetArticlePage(i)) out.push_back(article->GetTime());
    }
    return out;
  }

  fs::path CacheFile() const { return mData.Path() / "article_cache.json"; }

  // Members are destroyed in reverse order: the report capture ends first, then the desk goes, and
  // the folder is removed last.
  TempFolder mData;
  VxNewsDesk mDesk;
  ReportedCodes mReports;
};

TEST_F(NewsDesk, NewDeskIsEmpty) {
  EXPECT_EQ(mDesk.Prepare(), 0);
  EXPECT_EQ(mDesk.CountArticles(), 0);
  EXPECT_EQ(mDesk.GetNewestTime(), 0);
  EXPECT_TRUE(mDesk.GetArticlePage(0).empty());
  EXPECT_EQ(mDesk.GetArticleLinkAction(0), "");
  // Texts must be read before Take, which clears both lists. The single entry also shows that
  // asking for a page of an empty desk reports nothing.
  EXPECT_EQ(mReports.Texts(), std::vector<std::string>{"Invalid article index"});
  EXPECT_EQ(mReports.Take(), std::vector<std::int64_t>{VX_NEWS_BAD_INDEX});
}

TEST_F(NewsDesk, MergeKeepsTimeOrderWithLaterMergesFirstAmongEquals) {
  // Each article goes in before those of equal time, so the second 5 of the same answer ends up
  // ahead of the first.
  const auto returned = Merge({5, 3, 5});
  ASSERT_EQ(returned.size(), 3u);
  const auto list = mDesk.GetArticlePage(0);
  // a(5), b(3), c(5) give b, c, a.
  EXPECT_EQ(list[0], returned[1]);
  EXPECT_EQ(list[1], returned[2]);
  EXPECT_EQ(list[2], returned[0]);

  Merge({10, 20, 1});
  EXPECT_EQ(Times(), (std::vector<std::int64_t>{1, 3, 5, 5, 10, 20}));
  const auto equalToLast = Merge({20});
  // The list was 1, 3, 5, 5, 10, 20. The new 20 takes index 5 and pushes the older one to index 6.
  EXPECT_EQ(mDesk.GetArticlePage(5)[0], equalToLast[0]);
  EXPECT_EQ(mDesk.GetNewestTime(), 0);  // only the cache file sets it
  // An empty list is a valid answer: nothing is merged and nothing is reported.
  EXPECT_TRUE(Merge({}).empty());
  EXPECT_EQ(mDesk.CountArticles(), 7);
  EXPECT_TRUE(mReports.Take().empty());
}

TEST_F(NewsDesk, UnreadableAnswersMergeNothingAndBadArticlesAreSkipped) {
  // In turn: no dictionary, no "articles" key, a value that is no string, text that is no JSON,
  // JSON that is no list, and bytes that are not UTF-8.
  const VxJson answers[] = {VxJson::array(),      ParseJsonText(R"({"error": 1})"), ParseJsonText(R"({"articles": 5})"),
                            Answer("not json ["), Answer(R"({"time": 1})"),         Answer("\xff\xfe")};
  for (const auto& answer : answers) {
    EXPECT_TRUE(mDesk.MergeAnswer(answer).empty());
    // Take also empties the capture, so each answer is checked for exactly one report of its own.
    EXPECT_EQ(mReports.Take(), std::vector<std::int64_t>{VX_NEWS_BAD_ANSWER});
  }
  // Of five entries, 17, the article with only a time, and null are left out, while the good ones
  // on either side are kept.
  const auto merged =
      mDesk.MergeAnswer(Answer("[" + ArticleText(2) + R"(, 17, {"time": 3}, null, )" + ArticleText(1) + "]"));
  EXPECT_EQ(merged.size(), 2u);
  EXPECT_EQ(Times(), (std::vector<std::int64_t>{1, 2}));
  // The three bad entries share one report.
  EXPECT_EQ(mReports.Take(), std::vector<std::int64_t>{VX_NEWS_BAD_ANSWER});
}

TEST_F(NewsDesk, CacheFileIsOneAsciiLineAndReadsBack) {
  // The DEL byte sits in an ordinary literal of its own, because a raw literal would keep the
  // characters of the escape. The other backslashes are JSON escapes for the parser.
  const std::string first =
      R"({"art_type": 1, "time": 1700000000, "expiration": 0, "title": "Grüße € 😀", )"
      R"("content": "a\"b\\c\nd\u0001)"
      "\x7f"
      R"(", "language": "de", "link_text": "Open", )"
      R"("link_action": "https://example.org/x?a=1&b=2", "image_name": "pic.png", "image_exists": false})";
  // Values that need conversion: the file must show 2 for "2", 1700000100 for the fraction and
  // true for "yes", and drop "x".
  const std::string second =
      R"({"art_type": "2", "time": 1700000100.7, "expiration": 5, "title": null, "content": "", )"
      R"("language": "en", "link_text": "", "link_action": "", "image_name": "", "image_exists": "yes", "x": 1})";
  // The later article comes first in the answer, so the file order below also proves the sorting.
  mDesk.MergeAnswer(Answer("[" + second + ", " + first + "]"));
  ASSERT_EQ(mDesk.SaveCache(), 0);
  // The form a standard JSON writer with ASCII escapes gives, byte for byte.
  EXPECT_EQ(ReadFile(CacheFile()),
            R"([{"art_type": 1, "time": 1700000000, "expiration": 0, "title": "Gr\u00fc\u00dfe \u20ac \ud83d\ude00", )"
            R"("content": "a\"b\\c\nd\u0001\u007f", "language": "de", "link_text": "Open", )"
            R"("link_action": "https://example.org/x?a=1&b=2", "image_name": "pic.png", "image_exists": false}, )"
            R"({"art_type": 2, "time": 1700000100, "expiration": 5, "title": null, "content": "", "language": "en", )"
            R"("link_text": "", "link_action": "", "image_name": "", "image_exists": true}])");

  // A second desk reads the file, so nothing can come from the first one's memory.
  VxNewsDesk reader;
  reader.SetDataFolder(mData.Str());
  ASSERT_EQ(reader.LoadCache(), 0);
  EXPECT_EQ(reader.CountArticles(), 2);
  EXPECT_EQ(reader.GetNewestTime(), 1700000100);
  EXPECT_EQ(reader.GetArticlePage(0)[0]->GetTitle(), "Grüße € 😀");
  // The desks hold separate articles, so their saved forms are compared, not the pointers.
  EXPECT_EQ(reader.GetArticlePage(0)[0]->Save(), mDesk.GetArticlePage(0)[0]->Save());
  EXPECT_EQ(reader.GetArticlePage(0)[1]->Save(), mDesk.GetArticlePage(0)[1]->Save());
}

TEST_F(NewsDesk, EmptyAndMissingCacheFiles) {
  // A missing file is the normal state of a first start, not a failure; a file of zero bytes
  // counts the same way.
  EXPECT_EQ(mDesk.LoadCache(), 0);  // no file
  WriteFile(CacheFile(), "");
  EXPECT_EQ(mDesk.LoadCache(), 0);
  EXPECT_EQ(mDesk.SaveCache(), 0);
  // Saving an empty desk still replaces the file, now with a valid empty list.
  EXPECT_EQ(ReadFile(CacheFile()), "[]");
  EXPECT_EQ(mDesk.LoadCache(), 0);
  EXPECT_EQ(mDesk.CountArticles(), 0);
}

TEST_F(NewsDesk, CorruptOrForeignCacheFilesLoadNothingAndAreReplacedOnSave) {
  // The cache loads as a whole or not at all, unlike an answer, where bad articles are skipped. In
  // the next to last text article 5 is good, but the second "time" of article 6 wins over the
  // first and cannot be converted, so both are dropped. The last text is 301 opening brackets,
  // nested deeply and never closed.
  const std::string files[] = {"[{",
                               "{}",
                               "[1, 2]",
                               R"([{"time": 1}])",
                               "\xff\xfe[]",
                               "null",
                               "[] []",
                               "[" + ArticleText(5) + ", " + ArticleText(6, R"(, "time": "soon")") + "]",
                               std::string(1, '[') + std::string(300, '[')};
  for (const auto& bytes : files) {
    SCOPED_TRACE(bytes.substr(0, 40));
    WriteFile(CacheFile(), bytes);
    VxNewsDesk desk;
    desk.SetDataFolder(mData.Str());
    EXPECT_EQ(desk.LoadCache(), VX_NEWS_LOAD_FAILED);
    EXPECT_EQ(desk.CountArticles(), 0);
    EXPECT_EQ(desk.GetNewestTime(), 0);

    // A failed load leaves the desk usable: it can merge, and its save overwrites the unreadable
    // file with one that loads again.
    desk.MergeAnswer(Answer("[" + ArticleText(9) + "]"));
    ASSERT_EQ(desk.SaveCache(), 0);
    VxNewsDesk after;
    after.SetDataFolder(mData.Str());
    EXPECT_EQ(after.LoadCache(), 0);
    EXPECT_EQ(after.CountArticles(), 1);
  }
  // Not a file at all.
  fs::remove(CacheFile());
  // A folder under the cache file's name can be neither read as a file nor replaced by one, so
  // both directions fail.
  fs::create_directories(CacheFile());
  EXPECT_EQ(mDesk.LoadCache(), VX_NEWS_LOAD_FAILED);
  EXPECT_EQ(mDesk.SaveCache(), VX_NEWS_SAVE_FAILED);
}

TEST_F(NewsDesk, LoadKeepsFileOrderAndFindsTheGreatestTime) {
  // Loading does not sort. The greatest time stands second here, so taking the last article's time
  // as the newest would give 200 instead of 300.
  WriteFile(CacheFile(),
            "[" + ArticleText(100) + ", " + ArticleText(300) + ", " + ArticleText(-5) + ", " + ArticleText(200) + "]");
  ASSERT_EQ(mDesk.LoadCache(), 0);
  EXPECT_EQ(Times(), (std::vector<std::int64_t>{100, 300, -5, 200}));
  EXPECT_EQ(mDesk.GetNewestTime(), 300);
}

TEST_F(NewsDesk, NoDataFolderIsReportedAndTouchesNoFile) {
  VxNewsDesk desk;
  // This desk never got a folder. The return values are the general failure codes; the reported
  // codes tell this cause apart.
  EXPECT_EQ(desk.LoadCache(), VX_NEWS_LOAD_FAILED);
  EXPECT_EQ(desk.SaveCache(), VX_NEWS_SAVE_FAILED);
  EXPECT_EQ(mReports.Take(), (std::vector<std::int64_t>{VX_NEWS_LOAD_NO_FOLDER, VX_NEWS_SAVE_NO_FOLDER}));

  // A folder that is named but does not exist is not created by the save. The merged article stays
  // in memory.
  desk.SetDataFolder((mData.Path() / "missing").string());
  desk.MergeAnswer(Answer("[" + ArticleText(1) + "]"));
  EXPECT_EQ(desk.SaveCache(), VX_NEWS_SAVE_FAILED);
  EXPECT_EQ(desk.CountArticles(), 1);
}

TEST_F(NewsDesk, PagesAndLinks) {
  Merge({1, 2, 3, 4, 5});
  struct Case {
    std::int64_t start;
    std::vector<std::int64_t> times;
  };
  // The start is an article index, not a page number: 2 gives the third to fifth article, and 4
  // only the last. A start outside the list gives an empty page without a report, whereas a link
  // index outside it is reported.
  for (const Case& c : {Case{0, {1, 2, 3}}, Case{2, {3, 4, 5}}, Case{4, {5}}, Case{5, {}}, Case{-1, {}}}) {
    std::vector<std::int64_t> times;
    for (const auto& article : mDesk.GetArticlePage(c.start)) times.push_back(article->GetTime());
    EXPECT_EQ(times, c.times) << c.start;
  }
  EXPECT_EQ(mDesk.GetArticleLinkAction(4), "link5");
  EXPECT_TRUE(mReports.Take().empty());
  EXPECT_EQ(mDesk.GetArticleLinkAction(5), "");
  EXPECT_EQ(mDesk.GetArticleLinkAction(-1), "");
  EXPECT_EQ(mReports.Take(), (std::vector<std::int64_t>{VX_NEWS_BAD_INDEX, VX_NEWS_BAD_INDEX}));
}

// Article pictures: the flag follows the file in "image_cache", hostile names never reach a path.
TEST_F(NewsDesk, PictureFlagsAndHostileNamesOnLoad) {
  const fs::path cacheDir = mData.Path() / "image_cache";
  // The files for the refused names really exist, outside the folder, nested or with a drive-like
  // name. A flag that stays false is therefore due to the name, not to a missing file.
  WriteFile(cacheDir / "pic.png", "png");
  WriteFile(mData.Path() / "secret.png", "outside");
  WriteFile(cacheDir / "sub" / "x.png", "nested");
  WriteFile(cacheDir / "C:x.png", "drive-like");
  const std::string outside = (mData.Path() / "secret.png").string();

  std::string text = "[";
  // The second value is the flag written to the cache file. Those with an existing file start as
  // false, so only the load can raise them.
  const std::vector<std::pair<std::string, bool>> names = {
      {"pic.png", false},   {"gone.png", true}, {"../secret.png", false}, {outside, false},
      {"sub/x.png", false}, {"..", false},      {"C:x.png", false},       {"", false}};
  // The index serves as the time, so the articles stay in the order of the names.
  for (std::size_t i = 0; i < names.size(); ++i) {
    VxJson article = ParseJsonText(ArticleText(static_cast<std::int64_t>(i)));
    article["image_name"] = names[i].first;
    article["image_exists"] = names[i].second;
    text += (i ? ", " : "") + JsonSavedText(article);
  }
  WriteFile(CacheFile(), text + "]");
  ASSERT_EQ(mDesk.LoadCache(), 0);

  std::vector<bool> flags;
  std::vector<std::string> shown;
  for (std::int64_t i = 0; i < mDesk.CountArticles(); i += 3) {
    for (const auto& article : mDesk.GetArticlePage(i)) {
      flags.push_back(article->HasPicture());
      shown.push_back(mDesk.GetShownPicture(*article));
    }
  }
  // The file on disk turns the first flag to true, while the missing "gone.png" does not turn its
  // flag to false.
  EXPECT_EQ(flags, (std::vector<bool>{true, true, false, false, false, false, false, false}));
  EXPECT_EQ(shown[0], (cacheDir / "pic.png").string());
  EXPECT_EQ(shown[1], (cacheDir / "gone.png").string());  // flagged present: the panel tries the file
  for (std::size_t i = 2; i < shown.size(); ++i) EXPECT_EQ(shown[i], "no_image.jpg") << names[i].first;
}

TEST_F(NewsDesk, PictureDownloadsWriteOnlyInsideImageCache) {
  std::vector<std::pair<std::string, std::string>> calls;
  // Writes like the server client: into the folder, under the last part of the server path.
  const VxPictureDownload download = [&](const std::string& aRemotePath, const std::string& aFolder) {
    calls.emplace_back(aRemotePath, aFolder);
    // "articles/news_1.png" is written as "news_1.png"; a path without a slash is used whole.
    const auto slash = aRemotePath.rfind('/');
    WriteFile(fs::path(aFolder) / aRemotePath.substr(slash == std::string::npos ? 0 : slash + 1), "picture");
    return 0;
  };
  // Lists every path below the data folder. It is called again after the refusals to prove that no
  // file or folder was added.
  const auto before = [&] {
    std::set<std::string> all;
    for (const auto& entry : fs::recursive_directory_iterator(mData.Path())) all.insert(entry.path().string());
    return all;
  };
  const auto startingFiles = before();
  // Beyond what leaves the folder: names that are no picture or carry more than a plain name.
  const char* const refused[] = {"../evil.png", "/tmp/evil.png", "a/../../evil.png", "..",        "",
                                 "C:evil.png",  "x\\y.png",      "passwd",           "x.png?x=1", "..%2f..%2f",
                                 "news 1.png"};
  for (const char* name : refused) {
    VxArticleStore article;
    VxJson dictionary = ParseJsonText(ArticleText(1));
    dictionary["image_name"] = name;
    article.Load(dictionary);
    EXPECT_EQ(mDesk.FetchArticlePicture(article, download), VX_NEWS_PICTURE_UNSAFE) << name;
    EXPECT_FALSE(article.HasPicture());
    EXPECT_EQ(mDesk.GetShownPicture(article), "no_image.jpg");
  }
  VxArticleStore numberName;
  VxJson dictionary = ParseJsonText(ArticleText(1));
  // A name that is no string is refused with the same code instead of raising a type error.
  dictionary["image_name"] = 12;
  numberName.Load(dictionary);
  EXPECT_EQ(mDesk.FetchArticlePicture(numberName, download), VX_NEWS_PICTURE_UNSAFE);
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(before(), startingFiles);
  // One report for each of the eleven names and one for the number.
  EXPECT_EQ(mReports.Take(), std::vector<std::int64_t>(std::size(refused) + 1, VX_NEWS_PICTURE_UNSAFE));

  VxArticleStore good;
  dictionary["image_name"] = "news_1.png";
  good.Load(dictionary);
  // The name is acceptable, but until the download raises the flag the placeholder is shown.
  EXPECT_EQ(mDesk.GetShownPicture(good), "no_image.jpg");
  EXPECT_EQ(mDesk.FetchArticlePicture(good, download), 0);
  const fs::path cacheDir = mData.Path() / "image_cache";
  EXPECT_EQ(calls, (std::vector<std::pair<std::string, std::string>>{{"articles/news_1.png", cacheDir.string()}}));
  EXPECT_TRUE(good.HasPicture());
  EXPECT_EQ(mDesk.GetShownPicture(good), (cacheDir / "news_1.png").string());
  EXPECT_EQ(ReadFile(cacheDir / "news_1.png"), "picture");

  VxArticleStore failing;
  dictionary["image_name"] = "late.png";
  failing.Load(dictionary);
  // The download's own error code is passed on unchanged and the flag stays false, so no picture
  // is shown that never arrived.
  EXPECT_EQ(mDesk.FetchArticlePicture(failing, [](const std::string&, const std::string&) { return 37625450; }),
            37625450);
  EXPECT_FALSE(failing.HasPicture());
}

// A worker merges (and raises picture flags) while the GUI thread reads counts, pages and links: every
// page it sees is in time order and every article it sees is whole.
TEST_F(NewsDesk, ReadersNeverSeeHalfAMerge) {
  std::atomic<bool> stop{false};
  // Holds the worker back until the reading loop has begun. Otherwise it could finish first and
  // the loop would never run.
  std::atomic<bool> reading{false};
  std::thread worker([&] {
    while (!reading) std::this_thread::yield();
    std::uint32_t seed = 12345;
    for (int round = 0; round < 50; ++round) {
      std::string text = "[";
      for (int i = 0; i < 20; ++i) {
        // A fixed start value gives the same times in every run; the unsigned arithmetic wraps
        // round by definition. The remainder keeps times from 0 to 999, so equal ones are likely
        // among 1000 articles.
        seed = seed * 1664525u + 1013904223u;
        text += (i ? ", " : "") + ArticleText(seed % 1000);
      }
      // The returned articles are the ones in the desk's list, so this changes flags that the
      // readers may be looking at.
      for (const auto& article : mDesk.MergeAnswer(Answer(text + "]"))) article->SetHasPicture(true);
    }
    stop = true;
  });
  std::size_t reads = 0;
  while (!stop) {
    reading = true;
    // The count can be out of date at once, but the list only grows here, so every index below it
    // stays valid in the calls that follow.
    const auto count = mDesk.CountArticles();
    for (std::int64_t start = 0; start < count; start += 97) {
      const auto page = mDesk.GetArticlePage(start);
      for (std::size_t k = 1; k < page.size(); ++k) {
        // Neighbours may have equal times, so the order is not strict.
        EXPECT_LE(page[k - 1]->GetTime(), page[k]->GetTime());
      }
      for (const auto& article : page) {
        // Link and time come from the same number, so a mismatch would mean an article was seen
        // half filled.
        EXPECT_EQ(article->GetLinkAction(), "link" + std::to_string(article->GetTime()));
        // The value may be either; the call is here to read the flag while the worker sets it.
        article->HasPicture();
      }
      mDesk.GetArticleLinkAction(start);
    }
    ++reads;
  }
  // The worker uses the desk and the local flags, so it must have ended before the final count and
  // before they go out of scope.
  worker.join();
  // 50 rounds of 20 articles, with none lost.
  EXPECT_EQ(mDesk.CountArticles(), 1000);
  EXPECT_GT(reads, 0u);
}

}  // namespace
