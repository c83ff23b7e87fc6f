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

std::string ArticleText(std::int64_t aTime, const std::string& aExtra = "") {
  return R"({"art_type": 1, "time": )" + std::to_string(aTime) +
         R"(, "expiration": 0, "title": "t)" + std::to_string(aTime) +
         R"(", "content": "", "language": "en", "link_text": "", "link_action": "link)" + std::to_string(aTime) +
         R"(", "image_name": "")" + aExtra + "}";
}

// A news answer's data dictionary: "articles" holds the JSON text of the list.
VxJson Answer(const std::string& aArticlesText) {
  VxJson data = VxJson::object();
  data["articles"] = aArticlesText;
  return data;
}

std::string ReadFile(const fs::path& aPath) {
  std::ifstream in(aPath, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFile(const fs::path& aPath, const std::string& aBytes) {
  fs::create_directories(aPath.parent_path());
  std::ofstream(aPath, std::ios::binary) << aBytes;
}

// ---------------------------------------------------------------------------------------------
// Article

TEST(Article, NewArticleSavesTheTenKeysInOrder) {
  const VxArticleStore article;
  EXPECT_EQ(JsonSavedText(article.Save()),
            R"({"art_type": 0, "time": 0, "expiration": 0, "title": "", "content": "", "language": "", )"
            R"("link_text": "", "link_action": "", "image_name": "", "image_exists": false})");
}

TEST(Article, IntegerKeysAreConverted) {
  struct Case {
    const char* value;
    std::optional<std::int64_t> expected;  // none: the load fails
  };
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
    dictionary["time"] = ParseJsonText(c.value);
    VxArticleStore article;
    if (c.expected) {
      article.Load(dictionary);
      EXPECT_EQ(article.GetTimeFromBegin(), *c.expected);
    } else {
      try {
        article.Load(dictionary);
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
  const Case cases[] = {{"true", true}, {"false", false}, {"null", false},     {"0", false},   {"0.0", false},
                        {"2", true},    {R"("")", false}, {R"("false")", true}, {"[]", false}, {"[0]", true},
                        {"{}", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    VxJson dictionary = ParseJsonText(ArticleText(0));
    dictionary["image_exists"] = ParseJsonText(c.value);
    VxArticleStore article;
    article.SetIfCoverExists(!c.expected);
    article.Load(dictionary);
    EXPECT_EQ(article.AllowedToUseItem(), c.expected);
  }
  VxArticleStore absent;
  absent.Load(ParseJsonText(ArticleText(0)));
  EXPECT_FALSE(absent.AllowedToUseItem());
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
  EXPECT_EQ(article.GetTimeFromBegin(), 44);
  EXPECT_EQ(article.GetServerURLRem(), "link44");
  EXPECT_FALSE(article.AllowedToUseItem());

  EXPECT_THROW(article.Load(VxJson::array()), VxLoadError);
  EXPECT_EQ(article.GetTimeFromBegin(), 44);
}

TEST(Article, TextsAreCarriedAsTheyCame) {
  VxJson dictionary = ParseJsonText(ArticleText(1, R"(, "extra": 1, "image_exists": 0)"));
  dictionary["title"] = nullptr;
  dictionary["content"] = 12;
  VxArticleStore article;
  article.Load(dictionary);
  EXPECT_EQ(article.GetLabelStr(), std::nullopt);
  EXPECT_THROW(article.GetTitlesOrdered(), VxArticleTypeError);
  const VxJson saved = article.Save();
  EXPECT_FALSE(saved.contains("extra"));
  EXPECT_EQ(saved["content"], 12);
  EXPECT_TRUE(saved["title"].is_null());
  VxArticleStore again;
  again.Load(saved);
  EXPECT_EQ(again.Save(), saved);
}

TEST(Article, VersionDateIsTheLocalDate) {
  const char* old = std::getenv("TZ");
  const std::string saved = old ? old : "";
  struct Case {
    const char* zone;
    const char* date;
  };
  for (const Case& c : {Case{"UTC0", "2023-11-14"}, Case{"EST5", "2023-11-14"}, Case{"XXX-2", "2023-11-15"}}) {
    setenv("TZ", c.zone, 1);
    tzset();
    VxArticleStore article;
    article.Load(ParseJsonText(ArticleText(1700000000)));
    EXPECT_EQ(article.GetVersionDate(), c.date) << c.zone;
  }
  if (old) {
    setenv("TZ", saved.c_str(), 1);
  } else {
    unsetenv("TZ");
  }
  tzset();
  VxArticleStore far;
  far.Load(ParseJsonText(ArticleText(std::numeric_limits<std::int64_t>::max())));
  EXPECT_THROW(far.GetVersionDate(), std::out_of_range);
}

TEST(Article, PlainFileNames) {
  for (const char* name : {"pic.png", "a b.jpg", "..x", "x..", "é.png", "ab:c.png"}) {
    EXPECT_TRUE(VxIsPlainFileName(name)) << name;
  }
  for (const char* name : {"", ".", "..", "../x.png", "a/b.png", "/etc/passwd", "a\\b.png", "C:x.png", "d:"}) {
    EXPECT_FALSE(VxIsPlainFileName(name)) << name;
  }
  EXPECT_FALSE(VxIsPlainFileName(std::string_view("a\0b", 3)));
}

// ---------------------------------------------------------------------------------------------
// News desk

class NewsDesk : public ::testing::Test {
 protected:
  void SetUp() override { mDesk.SetRemovalCacheDir(mData.Str()); }

  VxArticleList Merge(std::initializer_list<std::int64_t> aTimes) {
    std::string text = "[";
    for (const auto time : aTimes) text += (text.size() > 1 ? ", " : "") + ArticleText(time);
    return mDesk.RemoveTextInformation(Answer(text + "]"));
  }

  std::vector<std::int64_t> Times() const {
    std::vector<std::int64_t> out;
    for (const auto& article : mDesk.GetNewsFromLocalDiskInt(0)) out.push_back(article->GetTimeFromBegin());
    for (std::int64_t i = 3; i < mDesk.GetResponseList(); i += 3) {
      for (const auto& article : mDesk.GetNewsFromLocalDiskInt(i)) out.push_back(article->GetTimeFromBegin());
    }
    return out;
  }

  fs::path CacheFile() const { return mData.Path() / "article_cache.json"; }

  TempFolder mData;
  VxNewsDesk mDesk;
  ReportedCodes mReports;
};

TEST_F(NewsDesk, NewDeskIsEmpty) {
  EXPECT_EQ(mDesk.TransferData(), 0);
  EXPECT_EQ(mDesk.GetResponseList(), 0);
  EXPECT_EQ(mDesk.GetLastHarmonic(), 0);
  EXPECT_TRUE(mDesk.GetNewsFromLocalDiskInt(0).empty());
  EXPECT_EQ(mDesk.GetNewsIDOnServer(0), "");
  EXPECT_EQ(mReports.Texts(), std::vector<std::string>{"Invalid article index"});
  EXPECT_EQ(mReports.Take(), std::vector<std::int64_t>{VX_NEWS_BAD_INDEX});
}

TEST_F(NewsDesk, MergeKeepsTimeOrderWithLaterMergesFirstAmongEquals) {
  const auto returned = Merge({5, 3, 5});
  ASSERT_EQ(returned.size(), 3u);
  const auto list = mDesk.GetNewsFromLocalDiskInt(0);
  // a(5), b(3), c(5) give b, c, a.
  EXPECT_EQ(list[0], returned[1]);
  EXPECT_EQ(list[1], returned[2]);
  EXPECT_EQ(list[2], returned[0]);

  Merge({10, 20, 1});
  EXPECT_EQ(Times(), (std::vector<std::int64_t>{1, 3, 5, 5, 10, 20}));
  const auto equalToLast = Merge({20});
  EXPECT_EQ(mDesk.GetNewsFromLocalDiskInt(5)[0], equalToLast[0]);
  EXPECT_EQ(mDesk.GetLastHarmonic(), 0);  // only the cache file sets it
  EXPECT_TRUE(Merge({}).empty());
  EXPECT_EQ(mDesk.GetResponseList(), 7);
  EXPECT_TRUE(mReports.Take().empty());
}

TEST_F(NewsDesk, UnreadableAnswersMergeNothingAndBadArticlesAreSkipped) {
  const VxJson answers[] = {VxJson::array(), ParseJsonText(R"({"error": 1})"), ParseJsonText(R"({"articles": 5})"),
                            Answer("not json ["), Answer(R"({"time": 1})"), Answer("\xff\xfe")};
  for (const auto& answer : answers) {
    EXPECT_TRUE(mDesk.RemoveTextInformation(answer).empty());
    EXPECT_EQ(mReports.Take(), std::vector<std::int64_t>{VX_NEWS_BAD_ANSWER});
  }
  const auto merged = mDesk.RemoveTextInformation(
      Answer("[" + ArticleText(2) + R"(, 17, {"time": 3}, null, )" + ArticleText(1) + "]"));
  EXPECT_EQ(merged.size(), 2u);
  EXPECT_EQ(Times(), (std::vector<std::int64_t>{1, 2}));
  EXPECT_EQ(mReports.Take(), std::vector<std::int64_t>{VX_NEWS_BAD_ANSWER});
}

TEST_F(NewsDesk, CacheFileIsOneAsciiLineAndReadsBack) {
  const std::string first =
      R"({"art_type": 1, "time": 1700000000, "expiration": 0, "title": "Grüße € 😀", )"
      R"("content": "a\"b\\c\nd\u0001)" "\x7f" R"(", "language": "de", "link_text": "Open", )"
      R"("link_action": "https://example.org/x?a=1&b=2", "image_name": "pic.png", "image_exists": false})";
  const std::string second =
      R"({"art_type": "2", "time": 1700000100.7, "expiration": 5, "title": null, "content": "", )"
      R"("language": "en", "link_text": "", "link_action": "", "image_name": "", "image_exists": "yes", "x": 1})";
  mDesk.RemoveTextInformation(Answer("[" + second + ", " + first + "]"));
  ASSERT_EQ(mDesk.SaveToBuildCache(), 0);
  // The form a standard JSON writer with ASCII escapes gives, byte for byte.
  EXPECT_EQ(ReadFile(CacheFile()),
            R"([{"art_type": 1, "time": 1700000000, "expiration": 0, "title": "Gr\u00fc\u00dfe \u20ac \ud83d\ude00", )"
            R"("content": "a\"b\\c\nd\u0001\u007f", "language": "de", "link_text": "Open", )"
            R"("link_action": "https://example.org/x?a=1&b=2", "image_name": "pic.png", "image_exists": false}, )"
            R"({"art_type": 2, "time": 1700000100, "expiration": 5, "title": null, "content": "", "language": "en", )"
            R"("link_text": "", "link_action": "", "image_name": "", "image_exists": true}])");

  VxNewsDesk reader;
  reader.SetRemovalCacheDir(mData.Str());
  ASSERT_EQ(reader.LoadFragmentFromLib(), 0);
  EXPECT_EQ(reader.GetResponseList(), 2);
  EXPECT_EQ(reader.GetLastHarmonic(), 1700000100);
  EXPECT_EQ(reader.GetNewsFromLocalDiskInt(0)[0]->GetLabelStr(), "Grüße € 😀");
  EXPECT_EQ(reader.GetNewsFromLocalDiskInt(0)[0]->Save(), mDesk.GetNewsFromLocalDiskInt(0)[0]->Save());
  EXPECT_EQ(reader.GetNewsFromLocalDiskInt(0)[1]->Save(), mDesk.GetNewsFromLocalDiskInt(0)[1]->Save());
}

TEST_F(NewsDesk, EmptyAndMissingCacheFiles) {
  EXPECT_EQ(mDesk.LoadFragmentFromLib(), 0);  // no file
  WriteFile(CacheFile(), "");
  EXPECT_EQ(mDesk.LoadFragmentFromLib(), 0);
  EXPECT_EQ(mDesk.SaveToBuildCache(), 0);
  EXPECT_EQ(ReadFile(CacheFile()), "[]");
  EXPECT_EQ(mDesk.LoadFragmentFromLib(), 0);
  EXPECT_EQ(mDesk.GetResponseList(), 0);
}

TEST_F(NewsDesk, CorruptOrForeignCacheFilesLoadNothingAndAreReplacedOnSave) {
  const std::string files[] = {"[{", "{}", "[1, 2]", R"([{"time": 1}])", "\xff\xfe[]", "null", "[] []",
                               "[" + ArticleText(5) + ", " + ArticleText(6, R"(, "time": "soon")") + "]",
                               std::string(1, '[') + std::string(300, '[')};
  for (const auto& bytes : files) {
    SCOPED_TRACE(bytes.substr(0, 40));
    WriteFile(CacheFile(), bytes);
    VxNewsDesk desk;
    desk.SetRemovalCacheDir(mData.Str());
    EXPECT_EQ(desk.LoadFragmentFromLib(), VX_NEWS_LOAD_FAILED);
    EXPECT_EQ(desk.GetResponseList(), 0);
    EXPECT_EQ(desk.GetLastHarmonic(), 0);

    desk.RemoveTextInformation(Answer("[" + ArticleText(9) + "]"));
    ASSERT_EQ(desk.SaveToBuildCache(), 0);
    VxNewsDesk after;
    after.SetRemovalCacheDir(mData.Str());
    EXPECT_EQ(after.LoadFragmentFromLib(), 0);
    EXPECT_EQ(after.GetResponseList(), 1);
  }
  // Not a file at all.
  fs::remove(CacheFile());
  fs::create_directories(CacheFile());
  EXPECT_EQ(mDesk.LoadFragmentFromLib(), VX_NEWS_LOAD_FAILED);
  EXPECT_EQ(mDesk.SaveToBuildCache(), VX_NEWS_SAVE_FAILED);
}

TEST_F(NewsDesk, LoadKeepsFileOrderAndFindsTheGreatestTime) {
  WriteFile(CacheFile(), "[" + ArticleText(100) + ", " + ArticleText(300) + ", " + ArticleText(-5) + ", " +
                             ArticleText(200) + "]");
  ASSERT_EQ(mDesk.LoadFragmentFromLib(), 0);
  EXPECT_EQ(Times(), (std::vector<std::int64_t>{100, 300, -5, 200}));
  EXPECT_EQ(mDesk.GetLastHarmonic(), 300);
}

TEST_F(NewsDesk, NoDataFolderIsReportedAndTouchesNoFile) {
  VxNewsDesk desk;
  EXPECT_EQ(desk.LoadFragmentFromLib(), VX_NEWS_LOAD_FAILED);
  EXPECT_EQ(desk.SaveToBuildCache(), VX_NEWS_SAVE_FAILED);
  EXPECT_EQ(mReports.Take(), (std::vector<std::int64_t>{VX_NEWS_LOAD_NO_FOLDER, VX_NEWS_SAVE_NO_FOLDER}));

  desk.SetRemovalCacheDir((mData.Path() / "missing").string());
  desk.RemoveTextInformation(Answer("[" + ArticleText(1) + "]"));
  EXPECT_EQ(desk.SaveToBuildCache(), VX_NEWS_SAVE_FAILED);
  EXPECT_EQ(desk.GetResponseList(), 1);
}

TEST_F(NewsDesk, PagesAndLinks) {
  Merge({1, 2, 3, 4, 5});
  struct Case {
    std::int64_t start;
    std::vector<std::int64_t> times;
  };
  for (const Case& c : {Case{0, {1, 2, 3}}, Case{2, {3, 4, 5}}, Case{4, {5}}, Case{5, {}}, Case{-1, {}}}) {
    std::vector<std::int64_t> times;
    for (const auto& article : mDesk.GetNewsFromLocalDiskInt(c.start)) times.push_back(article->GetTimeFromBegin());
    EXPECT_EQ(times, c.times) << c.start;
  }
  EXPECT_EQ(mDesk.GetNewsIDOnServer(4), "link5");
  EXPECT_TRUE(mReports.Take().empty());
  EXPECT_EQ(mDesk.GetNewsIDOnServer(5), "");
  EXPECT_EQ(mDesk.GetNewsIDOnServer(-1), "");
  EXPECT_EQ(mReports.Take(), (std::vector<std::int64_t>{VX_NEWS_BAD_INDEX, VX_NEWS_BAD_INDEX}));
}

// Article pictures: the flag follows the file in "image_cache", hostile names never reach a path.
TEST_F(NewsDesk, PictureFlagsAndHostileNamesOnLoad) {
  const fs::path cacheDir = mData.Path() / "image_cache";
  WriteFile(cacheDir / "pic.png", "png");
  WriteFile(mData.Path() / "secret.png", "outside");
  WriteFile(cacheDir / "sub" / "x.png", "nested");
  WriteFile(cacheDir / "C:x.png", "drive-like");
  const std::string outside = (mData.Path() / "secret.png").string();

  std::string text = "[";
  const std::vector<std::pair<std::string, bool>> names = {
      {"pic.png", false}, {"gone.png", true}, {"../secret.png", false}, {outside, false},
      {"sub/x.png", false}, {"..", false},    {"C:x.png", false},      {"", false}};
  for (std::size_t i = 0; i < names.size(); ++i) {
    VxJson article = ParseJsonText(ArticleText(static_cast<std::int64_t>(i)));
    article["image_name"] = names[i].first;
    article["image_exists"] = names[i].second;
    text += (i ? ", " : "") + JsonSavedText(article);
  }
  WriteFile(CacheFile(), text + "]");
  ASSERT_EQ(mDesk.LoadFragmentFromLib(), 0);

  std::vector<bool> flags;
  std::vector<std::string> shown;
  for (std::int64_t i = 0; i < mDesk.GetResponseList(); i += 3) {
    for (const auto& article : mDesk.GetNewsFromLocalDiskInt(i)) {
      flags.push_back(article->AllowedToUseItem());
      shown.push_back(mDesk.GetShownPicture(*article));
    }
  }
  EXPECT_EQ(flags, (std::vector<bool>{true, true, false, false, false, false, false, false}));
  EXPECT_EQ(shown[0], (cacheDir / "pic.png").string());
  EXPECT_EQ(shown[1], (cacheDir / "gone.png").string());  // flagged present: the panel tries the file
  for (std::size_t i = 2; i < shown.size(); ++i) EXPECT_EQ(shown[i], "no_image.jpg") << names[i].first;
}

TEST_F(NewsDesk, PictureDownloadsWriteOnlyInsideImageCache) {
  std::vector<std::pair<std::string, std::string>> calls;
  // Writes like the server client: into the folder, under the last part of the server path.
  const VxPictureDownload download = [&](const std::string& aServerAddr, const std::string& aIsRemote) {
    calls.emplace_back(aServerAddr, aIsRemote);
    const auto slash = aServerAddr.rfind('/');
    WriteFile(fs::path(aIsRemote) / aServerAddr.substr(slash == std::string::npos ? 0 : slash + 1), "picture");
    return 0;
  };
  const auto before = [&] {
    std::set<std::string> all;
    for (const auto& entry : fs::recursive_directory_iterator(mData.Path())) all.insert(entry.path().string());
    return all;
  };
  const auto startingFiles = before();
  for (const char* name : {"../evil.png", "/tmp/evil.png", "a/../../evil.png", "..", "", "C:evil.png", "x\\y.png"}) {
    VxArticleStore article;
    VxJson dictionary = ParseJsonText(ArticleText(1));
    dictionary["image_name"] = name;
    article.Load(dictionary);
    EXPECT_EQ(mDesk.FetchArticlePicture(article, download), VX_NEWS_PICTURE_UNSAFE) << name;
    EXPECT_FALSE(article.AllowedToUseItem());
    EXPECT_EQ(mDesk.GetShownPicture(article), "no_image.jpg");
  }
  VxArticleStore numberName;
  VxJson dictionary = ParseJsonText(ArticleText(1));
  dictionary["image_name"] = 12;
  numberName.Load(dictionary);
  EXPECT_EQ(mDesk.FetchArticlePicture(numberName, download), VX_NEWS_PICTURE_UNSAFE);
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(before(), startingFiles);
  EXPECT_EQ(mReports.Take(), std::vector<std::int64_t>(8, VX_NEWS_PICTURE_UNSAFE));

  VxArticleStore good;
  dictionary["image_name"] = "news 1.png";
  good.Load(dictionary);
  EXPECT_EQ(mDesk.GetShownPicture(good), "no_image.jpg");
  EXPECT_EQ(mDesk.FetchArticlePicture(good, download), 0);
  const fs::path cacheDir = mData.Path() / "image_cache";
  EXPECT_EQ(calls, (std::vector<std::pair<std::string, std::string>>{{"articles/news 1.png", cacheDir.string()}}));
  EXPECT_TRUE(good.AllowedToUseItem());
  EXPECT_EQ(mDesk.GetShownPicture(good), (cacheDir / "news 1.png").string());
  EXPECT_EQ(ReadFile(cacheDir / "news 1.png"), "picture");

  VxArticleStore failing;
  dictionary["image_name"] = "late.png";
  failing.Load(dictionary);
  EXPECT_EQ(mDesk.FetchArticlePicture(failing, [](const std::string&, const std::string&) { return 37625450; }),
            37625450);
  EXPECT_FALSE(failing.AllowedToUseItem());
}

// A worker merges (and raises picture flags) while the GUI thread reads counts, pages and links: every
// page it sees is in time order and every article it sees is whole.
TEST_F(NewsDesk, ReadersNeverSeeHalfAMerge) {
  std::atomic<bool> stop{false};
  std::atomic<bool> reading{false};
  std::thread worker([&] {
    while (!reading) std::this_thread::yield();
    std::uint32_t seed = 12345;
    for (int round = 0; round < 50; ++round) {
      std::string text = "[";
      for (int i = 0; i < 20; ++i) {
        seed = seed * 1664525u + 1013904223u;
        text += (i ? ", " : "") + ArticleText(seed % 1000);
      }
      for (const auto& article : mDesk.RemoveTextInformation(Answer(text + "]"))) article->SetIfCoverExists(true);
    }
    stop = true;
  });
  std::size_t reads = 0;
  while (!stop) {
    reading = true;
    const auto count = mDesk.GetResponseList();
    for (std::int64_t start = 0; start < count; start += 97) {
      const auto page = mDesk.GetNewsFromLocalDiskInt(start);
      for (std::size_t k = 1; k < page.size(); ++k) {
        EXPECT_LE(page[k - 1]->GetTimeFromBegin(), page[k]->GetTimeFromBegin());
      }
      for (const auto& article : page) {
        EXPECT_EQ(article->GetServerURLRem(), "link" + std::to_string(article->GetTimeFromBegin()));
        article->AllowedToUseItem();
      }
      mDesk.GetNewsIDOnServer(start);
    }
    ++reads;
  }
  worker.join();
  EXPECT_EQ(mDesk.GetResponseList(), 1000);
  EXPECT_GT(reads, 0u);
}

}  // namespace
