// The news desk: the news articles that the server publishes for the home page, in one list ordered
// by publication time (oldest first), kept between runs in "article_cache.json" of the data folder.
//
// It merges the server's news answer into the list, writes the list to the cache file (replaced as a
// whole through a temporary file, one ASCII line), reads it back at start-up, and answers the home
// page: the number of articles, the page of three articles from a position, and an article's link.
// Article pictures live in the folder "image_cache" of the data folder, under the article's picture
// name, which is used only when it is one plain file name.
//
// Threads: the list is behind a reader-writer lock. The start-up worker loads, the news worker merges
// and saves, a picture worker raises picture flags, and the GUI thread reads at any time: a reader
// sees the list before, between or after single insertions, never half of one.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <shared_mutex>
#include <string>
#include <string_view>
#include <vector>

#include "VxArticleStore.h"
#include "VxJsonText.h"
#include "VxPersistable.h"

// Result codes.
inline constexpr int VX_NEWS_LOAD_FAILED = 90129443;     // the cache file cannot be read or is not articles
inline constexpr int VX_NEWS_SAVE_FAILED = 69891234;     // the cache file cannot be written
inline constexpr int VX_NEWS_PICTURE_UNSAFE = 61840259;  // an article picture name that is no plain file name
inline constexpr int VX_NEWS_PICTURE_FOLDER = 50091854;  // "image_cache" cannot be made
// Site codes of reports.
inline constexpr std::int64_t VX_NEWS_BAD_INDEX = 90958192;       // "Invalid article index"
inline constexpr std::int64_t VX_NEWS_LOAD_NO_FOLDER = 85657665;  // load without a data folder
inline constexpr std::int64_t VX_NEWS_SAVE_NO_FOLDER = 90897454;  // save without a data folder
inline constexpr std::int64_t VX_NEWS_BAD_ANSWER = 38204617;      // a news answer (or article) not readable

inline constexpr std::string_view VX_NEWS_CACHE_FILE = "article_cache.json";
inline constexpr std::string_view VX_NEWS_PICTURE_DIR = "image_cache";
// The picture shown for an article whose picture is not present (a picture of the installation).
inline constexpr std::string_view VX_NEWS_NO_PICTURE = "no_image.jpg";
// Server folder of article pictures.
inline constexpr std::string_view VX_NEWS_PICTURE_REMOTE = "articles/";
// Cache files above this size are not read.
inline constexpr std::uintmax_t VX_NEWS_CACHE_MAX_BYTES = 64u * 1024u * 1024u;

using VxArticlePtr = std::shared_ptr<VxArticleStore>;
using VxArticleList = std::vector<VxArticlePtr>;
// Downloads the file at a server path into a folder under the last part of the path; 0 on success
// (the server client's unsigned download).
using VxPictureDownload = std::function<int(const std::string& aRemotePath, const std::string& aFolder)>;

class VxNewsDesk : public VxPersistable {
 public:
  VxNewsDesk() = default;
  VxNewsDesk(const VxNewsDesk&) = delete;
  VxNewsDesk& operator=(const VxNewsDesk&) = delete;

  // Keeps the data folder.
  void SetDataFolder(const std::string& aDataFolder);
  // Nothing to prepare: 0.
  int Prepare();
  // The greatest publication time read from the cache file (0 before the load); the news request
  // sends it as the newest time known.
  std::int64_t GetNewestTime() const;

  // Appends the articles of the cache file in file order and raises the picture flag of each whose
  // picture is in "image_cache". 0 also for a missing or empty file; VX_NEWS_LOAD_FAILED when the
  // file cannot be read or is not a JSON list of articles, and then nothing is appended.
  [[nodiscard]] int LoadCache();
  // Merges the articles of the server's news answer (its data dictionary: "articles" holds the JSON
  // text of a list of article dictionaries). Each goes before every held article of an equal or later
  // time. Returns the new articles in answer order. An unreadable answer merges nothing and an
  // unreadable article is skipped; both are reported (VX_NEWS_BAD_ANSWER).
  VxArticleList MergeAnswer(const VxJson& aAnswer);
  // Writes every article to the cache file; 0 or VX_NEWS_SAVE_FAILED (the old file then stays).
  [[nodiscard]] int SaveCache();

  // Number of articles.
  std::int64_t CountArticles() const;
  // The articles at aIndex, aIndex+1 and aIndex+2 that exist, oldest first.
  VxArticleList GetArticlePage(std::int64_t aIndex) const;
  // The link action of the article at a position; an empty text (and the report "Invalid article
  // index") for a position outside the list, an empty text for a link that is not a text.
  std::string GetArticleLinkAction(std::int64_t aIndex) const;

  // ---- Article pictures ----
  // The file of an article's picture in "image_cache", or none when its name is not a safe picture name
  // (VxIsSafePictureName).
  std::optional<std::string> GetPicturePath(const VxArticleStore& aArticle) const;
  // What the news panel shows: the picture file when the article's flag says it is present (and its
  // name is plain), else VX_NEWS_NO_PICTURE.
  std::string GetShownPicture(const VxArticleStore& aArticle) const;
  // Downloads an article's picture from "articles/<name>" into "image_cache" (made when missing) and
  // raises its flag on success. A name that is not a safe picture name is refused before anything is
  // asked or written (VX_NEWS_PICTURE_UNSAFE, reported). Otherwise the download's own code.
  // aDownload must be given (std::invalid_argument otherwise).
  int FetchArticlePicture(VxArticleStore& aArticle, const VxPictureDownload& aDownload) const;

  // The cache file's path (data folder + "/" + "article_cache.json").
  std::string CacheFilePath() const;

 private:
  std::string Folder() const;

  mutable std::shared_mutex mLock;
  std::string mDataFolder;
  VxArticleList mArticles;       // articles, oldest first
  std::int64_t mNewestTime = 0;  // greatest time read from the cache file
};
