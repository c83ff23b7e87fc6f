// The home page's news panel and the news workers.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <QImage>

// Code of a news picture whose name is not one plain file name.
inline constexpr int VX_NEWS_PICTURE_NAME_UNSAFE = 62048119;

// One news article as the news panel shows it. The identity is the article itself: the picture task
// of an article hands it back, and the panel compares identities.
struct VxNewsItem {
  std::shared_ptr<const void> mIdentity;
  std::string mDate;  // "%Y-%m-%d", local time
  std::string mTitle;
  std::string mContent;
  std::string mLinkText;
  std::string mPictureName;  // a plain file name in "image_cache"; "" when the article has none usable
  bool mPicturePresent = false;
  QImage mPicture;  // the picture as it was read once after its download; null while none was read
};

class VxNewsPort {
 public:
  virtual ~VxNewsPort() = default;
  // Fetches the articles newer than those held (worker): (the added articles, 0 or a code above 0).
  virtual std::pair<std::vector<VxNewsItem>, int> FetchNewsItems() = 0;
  // Downloads an article's picture into "image_cache", reads it and marks it present (worker): 0 or a
  // code.
  virtual int DownloadNewsPicture(const VxNewsItem& aArticle) = 0;
  // (number of news articles, position of the first article of the newest page of three; any thread).
  virtual std::pair<std::int64_t, std::int64_t> GetNewsCountAndLastPage() const = 0;
  // The articles at positions aFirst, aFirst + 1, aFirst + 2 that exist (none for aFirst < 0).
  virtual std::vector<VxNewsItem> NewsPage(std::int64_t aFirst) const = 0;
  // The link of the article at a position, "" outside the list.
  virtual std::string GetArticleLinkAction(std::int64_t aPosition) const = 0;
  // Opens a web link in the desktop's browser.
  virtual void OpenWebLink(const std::string& aLink) = 0;
};
