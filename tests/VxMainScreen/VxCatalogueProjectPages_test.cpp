// The catalogue, project and news pages on the fakes: album paging and its counter, the seeds answer,
// the project file names, the path line, and the news panel's paging.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "VxCataloguePage.h"
#include "VxFakeScreenPorts.h"
#include "VxFakePageSeams.h"
#include "VxFakeWidgetHost.h"
#include "VxHomePage.h"
#include "VxLogCapture.h"
#include "VxNameForge.h"
#include "VxProjectPage.h"
#include "VxSongEditService.h"
#include "VxScreenCore.h"
#include "VxServerLink.h"
#include "VxTune.h"

namespace {

// A catalogue of a given size.
class SizedCatalogue : public VxFakeCataloguePort {
 public:
  std::int64_t GetShownAlbumIndex() const override { return mShown; }
  void SetShownAlbumIndex(std::int64_t aIndex) override { mShown = aIndex; }
  std::int64_t GetCatalogueSize() const override { return mAlbums; }
  std::optional<VxCatalogueAlbum> CatalogueAlbum(std::int64_t aIndex) const override {
    if (aIndex < 0 || aIndex >= mAlbums) return std::nullopt;
    VxCatalogueAlbum album;
    album.mId = 1000 * aIndex;
    album.mArtist = "Artist " + std::to_string(aIndex);
    album.mTitle = "Title";
    album.mSongTitles = {"One", "Two"};
    album.mSongIds = {album.mId + 1, album.mId + 2};
    return album;
  }
  int StoreCatalogueSeeds(const VxJson& aSeeds) override {
    mStoredSeeds.push_back(aSeeds);
    return mStoreResult;
  }
  std::int64_t mShown = 0;
  std::int64_t mAlbums = 100;
  std::vector<VxJson> mStoredSeeds;
  int mStoreResult = 0;  // what storing the seeds returns
};

// A news list of a given length.
class CountedNews : public VxFakeNewsPort {
 public:
  std::vector<VxNewsItem> NewsPage(std::int64_t aFirst) const override {
    std::vector<VxNewsItem> page;
    for (std::int64_t p = aFirst; aFirst >= 0 && p < aFirst + 3 && p < mArticles; ++p) {
      VxNewsItem item;
      item.mIdentity = mIdentities[static_cast<std::size_t>(p % 10)];
      item.mTitle = "Article " + std::to_string(p);
      // Even articles have their picture, read when it was downloaded; no file of that name exists.
      item.mPictureName = "picture" + std::to_string(p) + ".png";
      item.mPicturePresent = p % 2 == 0;
      if (item.mPicturePresent) item.mPicture = mPicture;
      page.push_back(item);
    }
    return page;
  }

  std::int64_t mArticles = 0;
  std::vector<std::shared_ptr<const void>> mIdentities = [] {
    std::vector<std::shared_ptr<const void>> identities;
    identities.reserve(10);
    for (int i = 0; i < 10; ++i) identities.push_back(std::make_shared<int>(i));
    return identities;
  }();
  QImage mPicture = [] {
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::red);
    return picture;
  }();
};

// The project whose songs open: opening a project song makes the prepared song current.
class OpeningProjectSongs : public VxFakeProjectPort {
 public:
  std::pair<int, std::string> OpenProjectSong(std::int64_t) override { return {0, std::string()}; }
};

// The project page as the home page uses it: a file that opens is recorded again among the recent projects.
class OpeningProjectFiles : public VxFakeProjectFiles {
 public:
  explicit OpeningProjectFiles(VxRecentProjectRows& aRecentProjects) : mRecentProjects(aRecentProjects) {}
  void OpenProjectFile(const std::string& aPath) override {
    VxFakeProjectFiles::OpenProjectFile(aPath);
    mRecentProjects.RedrawRecentProjects(aPath);
  }

 private:
  VxRecentProjectRows& mRecentProjects;
};

class CatalogueProjectPages : public ::testing::Test {
 protected:
  CatalogueProjectPages()
      : mCore(mHost, mFakes.mSession, mFakes.mHelp, mFakes.mHelp),
        mCatalogue(mCore, mFakes.mHelp, mFakes.mCurrentSong, mCatalogueFake, mTransport, mProject, mProjectSongs,
                   mCurrentSongViews),
        mRecentProjects(mCore, mProjectFake),
        mHome(mCore, mNewsFake, mProjectFake, mRecentProjects, mProject) {}

  VxLogCapture mLog;
  VxFakeWidgetHost mHost;
  VxFakeScreenPorts mFakes;  // the session, the help and the current song
  SizedCatalogue mCatalogueFake;
  CountedNews mNewsFake;
  OpeningProjectSongs mProjectFake;
  VxScreenCore mCore;
  VxFakeSongTransport mTransport;
  OpeningProjectFiles mProject{mRecentProjects};  // built later; only kept here
  VxFakeProjectSongRows mProjectSongs;
  VxFakeCurrentSongViews mCurrentSongViews;
  VxCataloguePage mCatalogue;
  VxRecentProjectList mRecentProjects;
  VxHomePage mHome;
};

TEST_F(CatalogueProjectPages, AlbumCounterAndPagingStopAtBothEnds) {
  mCatalogue.ShowAlbum(0);
  EXPECT_EQ(mHost.mTexts[std::string(VX_WIDGET_ALBUM_COUNTER)], "1 of 100");
  EXPECT_EQ(mHost.mTexts[std::string(VX_WIDGET_ALBUM_ARTIST_TITLE)], "Artist 0 - Title");
  mCatalogue.ShowPreviousAlbum();
  EXPECT_EQ(mCatalogueFake.mShown, 0);
  mCatalogue.ShowAlbum(99);
  mCatalogue.ShowNextAlbum();
  EXPECT_EQ(mCatalogueFake.mShown, 99);
  EXPECT_EQ(mHost.mTexts[std::string(VX_WIDGET_ALBUM_COUNTER)], "100 of 100");
  mCatalogueFake.mAlbums = 7;
  mCatalogue.ShowAlbum(6);
  EXPECT_EQ(mHost.mTexts[std::string(VX_WIDGET_ALBUM_COUNTER)], "7 of 7");
  ASSERT_EQ(mHost.mRecords[std::string(VX_WIDGET_CATALOGUE_SONG_LIST)].size(), 2u);
}

TEST_F(CatalogueProjectPages, SeedsAnswerIsStoredOrWarnedAbout) {
  mCatalogue.OnAlbumPackArrived(VxTaskRecord{VX_TASK_ALBUM_PACK_SEEDS, {}, VxJson{{"status", 0}, {"seeds", {{1, 2}}}}});
  ASSERT_EQ(mCatalogueFake.mStoredSeeds.size(), 1u);
  EXPECT_FALSE(mCore.IsPopupOpen());
  mCatalogue.OnAlbumPackArrived(VxTaskRecord{VX_TASK_ALBUM_PACK_SEEDS, {}, VxJson{{"error", 10003}}});
  EXPECT_EQ(mCatalogueFake.mStoredSeeds.size(), 1u);
  EXPECT_TRUE(mCore.IsPopupOpen());
}

// A server too busy for the album pack's seeds, a song's composition (the engine answers VX_SERVER_BUSY)
// or its checksum: the program says so in its own words.
TEST_F(CatalogueProjectPages, AServerTooBusyForACatalogueRequestIsToldInTheProgramsOwnWords) {
  const VxJson busy = {{"status", 1011}, {"retry_after", 1}, {"message", "the server is busy: try again in a moment"}};
  const auto topMessage = [this] {
    const auto* box = std::get_if<VxMessageBoxContent>(&mHost.FindPopup(mHost.OpenPopups().back())->mRequest.mContent);
    return box ? box->mMessage : std::string("(no message box)");
  };
  const VxTaskRecord records[] = {
      {VX_TASK_ALBUM_PACK_SEEDS, {}, busy},
      {VX_TASK_COMPOSE_CATALOGUE_SONG, {}, std::int64_t{VX_SERVER_BUSY}},
      {VX_TASK_SONG_VALIDATION_TEXT, {}, busy},
  };
  for (const VxTaskRecord& record : records) {
    SCOPED_TRACE(record.mTask);
    if (record.mTask == VX_TASK_ALBUM_PACK_SEEDS) mCatalogue.OnAlbumPackArrived(record);
    if (record.mTask == VX_TASK_COMPOSE_CATALOGUE_SONG) mCatalogue.OnCatalogueSongComposed(record);
    if (record.mTask == VX_TASK_SONG_VALIDATION_TEXT) mCatalogue.OnSongValidationArrived(record);
    ASSERT_EQ(mHost.OpenPopups().size(), 1u);
    EXPECT_EQ(topMessage(), VX_TEXT_SERVER_BUSY);
    mCore.CloseTopPopup();
  }
  EXPECT_TRUE(mCatalogueFake.mStoredSeeds.empty());
}

// Our choice: seeds the catalogue does not take (a list that does not fit its albums and songs) warn as
// a failed download does, rather than being passed over in silence.
TEST_F(CatalogueProjectPages, SeedsTheCatalogueDoesNotTakeAreWarnedAbout) {
  mCatalogueFake.mStoreResult = VX_CATALOGUE_SEEDS_INCOMPLETE;
  VxLogCapture log;
  mCatalogue.OnAlbumPackArrived(VxTaskRecord{VX_TASK_ALBUM_PACK_SEEDS, {}, VxJson{{"status", 0}, {"seeds", {{1}}}}});
  ASSERT_EQ(mCatalogueFake.mStoredSeeds.size(), 1u);
  EXPECT_TRUE(mCore.IsPopupOpen());
  EXPECT_TRUE(log.Contains(std::to_string(VX_CATALOGUE_SEEDS_INCOMPLETE)));
}

TEST(ProjectFileNames, SuffixIsAddedByAnExactTestAndFolderPartsAreDropped) {
  EXPECT_EQ(VxProjectPage::ProjectFilePath("/songs", "demo"), "/songs/demo.tuvora");
  EXPECT_EQ(VxProjectPage::ProjectFilePath("/songs", "demo.tuvora"), "/songs/demo.tuvora");
  EXPECT_EQ(VxProjectPage::ProjectFilePath("/songs", "demo.TUVORA"), "/songs/demo.TUVORA.tuvora");
  EXPECT_EQ(VxProjectPage::ProjectFilePath("/songs", "sub/demo"), "/songs/demo.tuvora");
  EXPECT_EQ(VxProjectPage::PathLineText(""), "[color=#999999][/color] [color=#ffffff][/color]");
  EXPECT_EQ(VxProjectPage::PathLineText("/songs/demo.tuvora"),
            "[color=#999999]/songs[/color] [color=#ffffff]demo.tuvora[/color]");
}

TEST_F(CatalogueProjectPages, NewsPagingKeepsThreeArticlesAPage) {
  mNewsFake.mArticles = 10;
  mHome.SetNewsPageStart(10, 7);
  mHome.RedrawNewsPanel();
  EXPECT_EQ(mHost.mTexts[std::string(VX_WIDGET_NEWS_POSITION)], "8-10 of 10");
  EXPECT_EQ(mHost.mTexts[std::string(VX_WIDGET_NEWS_TITLES[0])], "Article 9");
  EXPECT_EQ(mHost.mTexts[std::string(VX_WIDGET_NEWS_TITLES[2])], "Article 7");
  EXPECT_FALSE(mHost.mEnabled[std::string(VX_WIDGET_NEWER_NEWS_BUTTON)]);
  const std::vector<std::pair<int, std::string>> older{{4, "5-7 of 10"}, {1, "2-4 of 10"}, {0, "1-3 of 10"}};
  for (const auto& [first, text] : older) {
    mHome.ShowOlderNews();
    EXPECT_EQ(mHome.FirstNewsShown(), first);
    EXPECT_EQ(mHost.mTexts[std::string(VX_WIDGET_NEWS_POSITION)], text);
  }
  EXPECT_FALSE(mHost.mEnabled[std::string(VX_WIDGET_OLDER_NEWS_BUTTON)]);
  for (const int first : {3, 6, 7}) {
    mHome.ShowNewerNews();
    EXPECT_EQ(mHome.FirstNewsShown(), first);
  }
  mNewsFake.mArticles = 0;
  mHome.SetNewsPageStart(0, 0);
  mHome.RedrawNewsPanel();
  EXPECT_EQ(mHost.mTexts[std::string(VX_WIDGET_NEWS_POSITION)], "1-0 of 0");
}

// The cards show the pictures as they were read after their download: a redraw reads no file.
TEST_F(CatalogueProjectPages, NewsCardsShowThePicturesReadAfterTheirDownload) {
  mNewsFake.mArticles = 4;
  mHome.SetNewsPageStart(4, 1);
  mHome.RedrawNewsPanel();
  // Slot 1 shows article 3, slot 2 article 2, slot 3 article 1.
  const auto picture = [&](int aSlot) { return mHost.mPictures[std::string(VX_WIDGET_NEWS_PICTURES[aSlot - 1])]; };
  EXPECT_TRUE(picture(1).isNull());
  EXPECT_EQ(picture(2).cacheKey(), mNewsFake.mPicture.cacheKey());
  EXPECT_TRUE(picture(3).isNull());
  // The download of article 2's picture has ended: its slot shows it again; another article changes nothing.
  mHost.mPictures.clear();
  VxNewsItem downloaded;
  downloaded.mIdentity = mNewsFake.mIdentities[2];
  mHome.OnNewsPictureDownloaded(VxTaskRecord{VX_TASK_DOWNLOAD_ARTICLE_IMAGE, downloaded, {}});
  EXPECT_EQ(picture(2).cacheKey(), mNewsFake.mPicture.cacheKey());
  EXPECT_EQ(mHost.mPictures.size(), 1u);
}

// A card shows only with an article on it; without any news the first card keeps its "no news" text,
// and its link, which would have no article to open, cannot be pressed.
TEST_F(CatalogueProjectPages, NewsCardsWithoutAnArticleAreHidden) {
  const struct {
    int articles;
    std::vector<bool> shown;
    std::vector<bool> links;
  } cases[] = {{5, {true, true, true}, {true, true, true}},
               {2, {false, true, true}, {false, true, true}},
               {1, {false, false, true}, {false, false, true}},
               {0, {true, false, false}, {false, false, false}}};
  for (const auto& c : cases) {
    mNewsFake.mArticles = c.articles;
    mHome.SetNewsPageStart(c.articles, 0);
    mHome.RedrawNewsPanel();
    std::vector<bool> shown;
    for (std::string_view card : VX_WIDGET_NEWS_SLOTS) shown.push_back(mHost.mVisible[std::string(card)]);
    EXPECT_EQ(shown, c.shown) << c.articles << " articles";
    std::vector<bool> links;
    for (std::string_view link : VX_WIDGET_NEWS_LINK_BUTTONS) {
      links.push_back(mHost.mEnabled[std::string(link)]);
    }
    EXPECT_EQ(links, c.links) << c.articles << " articles";
  }
}

TEST_F(CatalogueProjectPages, RecentRowsFollowTheStoredListAndAnOpenedRowMovesToTheTop) {
  auto label = [&](int aRow) { return mHost.mTexts[std::string(VX_WIDGET_RECENT_PROJECT_LABELS[aRow])]; };
  auto removable = [&](int aRow) { return mHost.mVisible[std::string(VX_WIDGET_RECENT_PROJECT_REMOVE_BUTTONS[aRow])]; };
  // The name a screen reader announces for the row's open button, "" while the row offers none.
  auto opens = [&](int aRow) {
    const std::string button(VX_WIDGET_RECENT_PROJECT_OPEN_BUTTONS[aRow]);
    return mHost.mVisible[button] && mHost.mEnabled[button] ? mHost.mAccessibleNames[button] : std::string();
  };
  mRecentProjects.RedrawRecentProjects("");
  EXPECT_EQ(label(0), "  [color=#7f7f7f][/color]");
  EXPECT_FALSE(removable(0));
  EXPECT_EQ(opens(0), "");
  const std::string empty(VX_WIDGET_RECENT_PROJECTS_EMPTY);
  EXPECT_TRUE(mHost.mVisible[empty]) << "no project yet: the page says so";
  for (const char* path : {"/songs/a.tuvora", "/songs/b.tuvora", "/other/[c].tuvora", "/songs/a.tuvora"}) {
    mRecentProjects.RedrawRecentProjects(path);
  }
  EXPECT_EQ(label(0), "&bl;c&br;.tuvora  [color=#7f7f7f]/other[/color]") << "names are shown as typed";
  EXPECT_FALSE(mHost.mVisible[empty]);
  EXPECT_EQ(label(2), "a.tuvora  [color=#7f7f7f]/songs[/color]") << "a file already listed keeps its place";
  EXPECT_TRUE(removable(2));
  EXPECT_FALSE(removable(3));
  EXPECT_EQ(opens(0), "Open [c].tuvora in /other");
  EXPECT_EQ(opens(2), "Open a.tuvora in /songs");
  EXPECT_EQ(opens(3), "");

  // Opening row 3 hands its path to the project page; a successful open records it again at the top.
  mHome.OpenRecentProject(2);
  EXPECT_EQ(mProject.mOpenedFiles, std::vector<std::string>{"/songs/a.tuvora"});
  EXPECT_EQ(mProjectFake.mRecentProjects,
            (std::vector<std::string>{"/songs/a.tuvora", "/other/[c].tuvora", "/songs/b.tuvora", "", ""}));

  // Removing row 1 moves the others up and leaves the last used place free.
  mHome.RemoveRecentProject(0);
  EXPECT_EQ(mProjectFake.mRecentProjects,
            (std::vector<std::string>{"/other/[c].tuvora", "/songs/b.tuvora", "", "", ""}));
  EXPECT_TRUE(removable(1));
  EXPECT_FALSE(removable(2));
  EXPECT_EQ(opens(1), "Open b.tuvora in /songs");
  EXPECT_EQ(opens(2), "");
}

}  // namespace

TEST_F(CatalogueProjectPages, OpeningAProjectSongLogsItsCommunityTypeAndId) {
  VxProjectSongListDrawer songs(mCore, mProjectFake);
  VxSongEditService edits(mCore, VxSongEditPorts{mFakes.mCurrentSong, mFakes.mPlayback, mFakes.mPhrase, mProjectFake},
                          mTransport);
  VxProjectPage project(mCore, mFakes.mCurrentSong, edits, mProjectFake, mProjectFake, mTransport, songs,
                        mRecentProjects, mCurrentSongViews);
  mFakes.mCurrentSong.mSong = std::make_shared<VxTune>();
  mFakes.mCurrentSong.mSong->SetCommunityKind(2);
  mFakes.mCurrentSong.mSong->SetCommunityId(4711);
  project.OpenProjectSong(0);
  EXPECT_TRUE(mLog.Contains("Community Type: ?????? (2)"));
  EXPECT_TRUE(mLog.Contains("Community ID: 4711"));
}
