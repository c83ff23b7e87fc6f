// The news panel's articles with their pictures: the pictures are read once, after their download (on
// the picture task's worker) or, for pictures that earlier runs downloaded, when the cached articles
// are loaded (on the start-up worker); never on the GUI thread.
#include <filesystem>

#include <QDesktopServices>
#include <QString>
#include <QUrl>

#include "VxEngine.h"

int VxEngine::LoadNewsCache() {
  const int code = mNewsDesk->LoadCache();
  if (code > 0) return code;
  const std::int64_t count = GetNewsCountAndLastPage().first;
  for (std::int64_t first = 0; first < count; first += 3) {
    for (const VxArticlePtr& article : GetArticlePage(first)) {
      if (article && article->HasPicture()) ReadNewsPicture(*article);
    }
  }
  return code;
}

void VxEngine::ReadNewsPicture(const VxArticleStore& aArticle) {
  const std::optional<std::string> name = aArticle.PlainPictureName();
  if (!name) return;
  mNewsPictures.Read(*name, (std::filesystem::path(GetDataFolder()) / VX_NEWS_PICTURE_DIR / *name).string());
}

VxNewsItem VxEngine::NewsItemOf(const VxArticlePtr& aArticle) const {
  VxNewsItem item;
  if (!aArticle) return item;
  item.mIdentity = aArticle;
  item.mDate = aArticle->GetDateText();
  item.mTitle = aArticle->GetTitle().value_or("");
  item.mContent = aArticle->GetContent().value_or("");
  item.mLinkText = aArticle->GetLinkText().value_or("");
  // A name from the server becomes a path only when it is one plain file name.
  item.mPictureName = aArticle->PlainPictureName().value_or("");
  item.mPicturePresent = aArticle->HasPicture();
  if (item.mPicturePresent) item.mPicture = mNewsPictures.Picture(item.mPictureName);
  return item;
}

std::pair<std::vector<VxNewsItem>, int> VxEngine::FetchNewsItems() {
  auto [articles, code] = FetchNews();
  std::vector<VxNewsItem> items;
  items.reserve(articles.size());
  for (const VxArticlePtr& article : articles) items.push_back(NewsItemOf(article));
  return {std::move(items), code};
}

int VxEngine::DownloadNewsPicture(const VxNewsItem& aArticle) {
  if (aArticle.mPictureName.empty()) return VX_NEWS_PICTURE_NAME_UNSAFE;
  const int code = DownloadArticlePicture("articles/" + aArticle.mPictureName);
  if (code == 0 && aArticle.mIdentity) {
    const auto article =
        std::const_pointer_cast<VxArticleStore>(std::static_pointer_cast<const VxArticleStore>(aArticle.mIdentity));
    // Read before the article counts as having its picture, so that no redraw finds it present but unread.
    ReadNewsPicture(*article);
    article->SetHasPicture(true);
  }
  return code;
}

std::vector<VxNewsItem> VxEngine::NewsPage(std::int64_t aFirst) const {
  std::vector<VxNewsItem> items;
  for (const VxArticlePtr& article : GetArticlePage(aFirst)) items.push_back(NewsItemOf(article));
  return items;
}

void VxEngine::OpenWebLink(const std::string& aLink) { QDesktopServices::openUrl(QUrl(QString::fromStdString(aLink))); }
