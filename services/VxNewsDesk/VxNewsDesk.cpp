/*
 * Holds the article list in memory and moves it between the cache file, the server's answers and
 * the home page. Loading and merging fill the list under the write lock, while saving and the read
 * methods take the shared lock. File access, parsing and downloads run outside the lock, on copied
 * strings or shared article pointers. The data folder must be set before a load or save, and the
 * load belongs before the first merge, because it appends without sorting.
 */
#include "VxNewsDesk.h"

#include <filesystem>
#include <iterator>
#include <mutex>
#include <stdexcept>
#include <system_error>

#include "VxFileReplace.h"
#include "VxLog.h"
#include "VxOwnFiles.h"

namespace fs = std::filesystem;

namespace {

using ReadLock = std::shared_lock<std::shared_mutex>;
using WriteLock = std::unique_lock<std::shared_mutex>;

}  // namespace

void VxNewsDesk::SetDataFolder(const std::string& aDataFolder) {
  WriteLock guard(mLock);
  mDataFolder = aDataFolder;
}

int VxNewsDesk::Prepare() { return 0; }

std::int64_t VxNewsDesk::GetNewestTime() const {
  ReadLock guard(mLock);
  return mNewestTime;
}

// Returns a copy, so callers can do slow file work without the lock. The mutex is not recursive:
// never call this, or a method that uses it, while holding mLock.
std::string VxNewsDesk::Folder() const {
  ReadLock guard(mLock);
  return mDataFolder;
}

std::string VxNewsDesk::CacheFilePath() const { return Folder() + "/" + std::string(VX_NEWS_CACHE_FILE); }

std::optional<std::string> VxNewsDesk::GetPicturePath(const VxArticleStore& aArticle) const {
  const auto name = aArticle.PlainPictureName();
  if (!name) return std::nullopt;
  return Folder() + "/" + std::string(VX_NEWS_PICTURE_DIR) + "/" + *name;
}

// Relies on the article's flag and does not look at the disk.
std::string VxNewsDesk::GetShownPicture(const VxArticleStore& aArticle) const {
  if (aArticle.HasPicture()) {
    if (auto path = GetPicturePath(aArticle)) return *path;
  }
  return std::string(VX_NEWS_NO_PICTURE);
}

int VxNewsDesk::LoadCache() {
  const std::string folder = Folder();
  ReportIfFalse(VX_NEWS_LOAD_NO_FOLDER, !folder.empty());
  // Without a data folder the path would name a file at the root of the file system.
  if (folder.empty()) return VX_NEWS_LOAD_FAILED;
  const std::string path = CacheFilePath();

  std::error_code error;
  const auto status = fs::status(path, error);
  // Tested before the error code, because a missing file may set that too, and a first run without
  // a cache must count as success.
  if (status.type() == fs::file_type::not_found) return 0;
  if (error) return VX_NEWS_LOAD_FAILED;
  if (!fs::is_regular_file(status)) return VX_NEWS_LOAD_FAILED;
  const auto size = fs::file_size(path, error);
  // The limit is checked before the file is read into memory; a file of exactly the limit is still
  // accepted.
  if (error || size > VX_NEWS_CACHE_MAX_BYTES) return VX_NEWS_LOAD_FAILED;
  if (size == 0) return 0;

  std::string text;
  if (!ReadWholeFile(path, text)) return VX_NEWS_LOAD_FAILED;
  if (text.empty()) return 0;

  // Every article is read before any is appended: a damaged file adds nothing.
  VxArticleList loaded;
  try {
    const VxJson list = ParseJsonText(text);
    if (!list.is_array()) return VX_NEWS_LOAD_FAILED;
    loaded.reserve(list.size());
    for (const auto& element : list) {
      auto article = std::make_shared<VxArticleStore>();
      article->Load(element);
      loaded.push_back(std::move(article));
    }
  } catch (const VxLoadError&) {
    return VX_NEWS_LOAD_FAILED;
  }

  // Must finish before the write lock below is taken, since GetPicturePath locks mLock through
  // Folder.
  for (const auto& article : loaded) {
    const auto picture = GetPicturePath(*article);
    // A missing picture never lowers a flag that the file set.
    if (picture && fs::exists(*picture, error)) article->SetHasPicture(true);
  }

  WriteLock guard(mLock);
  for (auto& article : loaded) {
    // Only the load raises this value; merged articles leave it unchanged. File times 5, 9, 7 give
    // 9.
    if (article->GetTime() > mNewestTime) mNewestTime = article->GetTime();
    mArticles.push_back(std::move(article));
  }
  return 0;
}

VxArticleList VxNewsDesk::MergeAnswer(const VxJson& aAnswer) {
  VxArticleList result;
  VxJson list;
  try {
    if (!aAnswer.is_object()) throw VxLoadError(VxLoadError::Kind::WrongType, "", "not a dictionary");
    const auto articles = aAnswer.find("articles");
    if (articles == aAnswer.end()) throw VxLoadError(VxLoadError::Kind::MissingKey, "articles", "no articles");
    if (!articles->is_string()) throw VxLoadError(VxLoadError::Kind::WrongType, "articles", "not a text");
    // The value is itself JSON text inside the answer, so it needs a second parse.
    list = ParseJsonText(articles->get<std::string>());
    if (!list.is_array()) throw VxLoadError(VxLoadError::Kind::WrongType, "articles", "not a list");
  } catch (const VxLoadError& e) {
    ReportError(std::string("Unreadable news answer: ") + e.what(), VX_NEWS_BAD_ANSWER, "ARTICLES");
    return result;
  }
  print_("Decoded " + std::to_string(list.size()) + " articles from server", "ARTICLES");

  std::size_t skipped = 0;
  for (const auto& element : list) {
    auto article = std::make_shared<VxArticleStore>();
    try {
      article->Load(element);
    } catch (const VxLoadError&) {
      ++skipped;
      continue;
    }
    result.push_back(article);

    // Locked anew for each article, after its parsing, so readers can get in between insertions.
    WriteLock guard(mLock);
    const auto time = article->GetTime();
    // A strictly later article goes to the end. Otherwise the last held time is equal or later,
    // which guarantees that the search below stops before the end. With 10, 20, 20, 30 held, a new
    // 20 lands at index 1 and a new 40 is appended.
    if (mArticles.empty() || time > mArticles.back()->GetTime()) {
      mArticles.push_back(article);
      continue;
    }
    // Before the first article of an equal or later time: the later merge stands first among equals.
    auto place = mArticles.begin();
    while ((*place)->GetTime() < time) ++place;
    mArticles.insert(place, article);
  }
  if (skipped > 0) {
    ReportError("Skipped " + std::to_string(skipped) + " unreadable articles from server", VX_NEWS_BAD_ANSWER,
                "ARTICLES");
  }
  return result;
}

int VxNewsDesk::SaveCache() {
  const std::string folder = Folder();
  ReportIfFalse(VX_NEWS_SAVE_NO_FOLDER, !folder.empty());
  if (folder.empty()) return VX_NEWS_SAVE_FAILED;
  const std::string path = CacheFilePath();

  VxJson list = VxJson::array();
  {
    // The lock covers only the copying into JSON; writing the file happens after its release, so a
    // slow disk does not hold up a merge.
    ReadLock guard(mLock);
    for (const auto& article : mArticles) list.push_back(article->Save());
  }
  print_("Saving " + std::to_string(list.size()) + " articles...", "ARTICLES");
  try {
    VxJsonStyle style;
    style.mAsciiOnly = true;
    WriteFileReplacing(path, WriteJsonText(list, style), VxFileWriters::OwnerOnly);
  } catch (const std::exception&) {
    return VX_NEWS_SAVE_FAILED;
  }
  return 0;
}

std::int64_t VxNewsDesk::CountArticles() const {
  ReadLock guard(mLock);
  return static_cast<std::int64_t>(mArticles.size());
}

VxArticleList VxNewsDesk::GetArticlePage(std::int64_t aIndex) const {
  VxArticleList page;
  ReadLock guard(mLock);
  const auto count = static_cast<std::int64_t>(mArticles.size());
  for (std::int64_t k = 0; k < 3; ++k) {
    // Same as aIndex + k < count, but cannot overflow for a huge index. With 5 articles and index
    // 3, k = 0 and 1 pass and k = 2 fails, giving two articles.
    if (aIndex >= 0 && aIndex < count - k) {
      page.push_back(mArticles[static_cast<std::size_t>(aIndex + k)]);
    }
  }
  return page;
}

std::string VxNewsDesk::GetArticleLinkAction(std::int64_t aIndex) const {
  // The shared pointer keeps the article alive once the lock is released, so the report and the
  // link lookup run without it.
  VxArticlePtr article;
  {
    ReadLock guard(mLock);
    if (aIndex >= 0 && aIndex < static_cast<std::int64_t>(mArticles.size())) {
      article = mArticles[static_cast<std::size_t>(aIndex)];
    }
  }
  if (!article) {
    ReportError("Invalid article index", VX_NEWS_BAD_INDEX, "ARTICLES");
    return "";
  }
  try {
    return article->GetLinkAction().value_or("");
  } catch (const VxArticleTypeError&) {
    return "";
  }
}

int VxNewsDesk::FetchArticlePicture(VxArticleStore& aArticle, const VxPictureDownload& aDownload) const {
  const auto name = aArticle.PlainPictureName();
  if (!name) {
    ReportError("Refused an article picture name that is not a safe picture file name", VX_NEWS_PICTURE_UNSAFE,
                "ARTICLES");
    return VX_NEWS_PICTURE_UNSAFE;
  }
  const std::string folder = Folder() + "/" + std::string(VX_NEWS_PICTURE_DIR);
  std::error_code error;
  if (!VxMakeOwnFolders(folder, error)) return VX_NEWS_PICTURE_FOLDER;
  if (!aDownload) throw std::invalid_argument("no download function for article pictures");
  // The download stores the file under the last part of the remote path, which is the path
  // GetPicturePath builds: "articles/a.png" becomes "image_cache/a.png".
  const int code = aDownload(std::string(VX_NEWS_PICTURE_REMOTE) + *name, folder);
  // A failed download leaves the flag as it was.
  if (code == 0) aArticle.SetHasPicture(true);
  return code;
}
