// One news article: publication time, kind, expiration, title, body text, language, link (button label
// and web address), picture file name and whether that picture is present on this computer.
//
// It converts to and from the article dictionary, a JSON object with ten fixed keys, which is both
// the form of the server's news answer and the element of the cache file "article_cache.json".
// Texts are kept as the dictionary gave them (a null or another JSON kind is written back unchanged).
//
// Threads: every field but the picture flag is written by Load before the article is shared; the
// picture flag is atomic, so a download worker may raise it while the GUI thread reads it.
#pragma once

#include <atomic>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "VxJsonText.h"
#include "VxPersistable.h"

// A text accessor on a stored value that is neither a text nor null.
class VxArticleTypeError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// True when a name can stand as one file name inside a folder: not empty, not "." or "..", no "/",
// no "\", no NUL and no drive prefix ("C:"). Names from the server pass this test before they become
// part of a path.
bool VxIsPlainFileName(std::string_view aName);

// True when a picture name from the server may name a file of the picture folder: 1 to 128 ASCII
// letters, digits, ".", "_" and "-", beginning with a letter or digit, ending in a picture extension
// (".png", ".jpg", ".jpeg", ".gif", ".bmp", in any letter case) after a non-empty name. Anything else
// ("passwd", "x.png?x=1", "..%2f..%2f", blanks, non-ASCII) is not fetched and not looked up.
bool VxIsSafePictureName(std::string_view aName);

class VxArticleStore : public VxPersistable {
 public:
  VxArticleStore() = default;
  VxArticleStore(const VxArticleStore&) = delete;
  VxArticleStore& operator=(const VxArticleStore&) = delete;

  std::int64_t GetKind() const { return mKind; }  // "art_type"
  std::int64_t GetTime() const { return mTime; }  // "time", seconds since 1970 (UTC)
  std::int64_t GetExpiration() const { return mExpiration; }

  // The texts: the stored text, none for a stored null; VxArticleTypeError for any other kind.
  std::optional<std::string> GetTitle() const;
  std::optional<std::string> GetContent() const;
  std::optional<std::string> GetLanguage() const;
  std::optional<std::string> GetLinkText() const;
  std::optional<std::string> GetLinkAction() const;
  std::optional<std::string> GetPictureName() const;  // "image_name"

  // The picture flag as stored (the file is not looked at), and its setter.
  bool HasPicture() const { return mHasPicture.load(); }
  void SetHasPicture(bool aHasPicture) { mHasPicture.store(aHasPicture); }

  // The picture file name when it is a text that passes VxIsSafePictureName (and so
  // VxIsPlainFileName); none otherwise.
  std::optional<std::string> PlainPictureName() const;

  // Fills the fields from an article dictionary, key by key in the order of Save (each field is set
  // before the next key is read). The three integers are converted: an integer stays, true/false give
  // 1/0, a real is cut toward zero, a text of a whole decimal number (sign and blanks allowed) is read;
  // anything else fails. "image_exists" is optional and taken for its truth value. Raises VxLoadError:
  // WrongType when the value is not a dictionary (nothing changes) or a number cannot be converted,
  // MissingKey (naming the key) when a required key is absent.
  void Load(const VxJson& aArticle);
  // A new dictionary with the ten keys "art_type", "time", "expiration", "title", "content",
  // "language", "link_text", "link_action", "image_name", "image_exists", in this order.
  VxJson Save() const;
  // The publication date in local time as "%Y-%m-%d". Raises std::out_of_range when the time has no
  // local date.
  std::string GetDateText() const;

 private:
  std::int64_t mKind = 0;
  std::int64_t mTime = 0;
  std::int64_t mExpiration = 0;
  VxJson mTitle = "";
  VxJson mContent = "";
  VxJson mLanguage = "";
  VxJson mLinkText = "";
  VxJson mLinkAction = "";
  VxJson mPictureName = "";
  std::atomic<bool> mHasPicture{false};
};
