// The rows of the community lists, built from the server's records without any widget: reading a
// record's fields, the texts of each row, the message rows that stand in for a list that is empty or
// not loaded yet, and the pictures the rows show.
//
// Records come from the server. Every field a row shows is checked before it is used: a record with a
// missing field, or a field of the wrong type (a text where a number belongs, a fraction where a whole
// number belongs, a song type other than a discovery or a remix), gives no row; the list leaves it out
// and logs why (VxFeedList). Counters and ranks beyond the 64-bit range show the largest 64-bit number,
// counters below 0 show 0. Texts of the server enter markup only through VxEscapeMarkup, so a display
// name such as "<b>x</b>" or "[/color]" shows as typed; the other texts go to plain-text columns.
//
// Every row carries "record_index" (VX_ROW_RECORD_INDEX_KEY), the position of its record in the list
// the row was built from, so that a pick reports the record's position even when damaged records
// before it were left out.
//
// Ages ("2 days ago") are the time from a record's Unix time to now, in elapsed seconds; a time in the
// future (a server clock ahead of ours) counts as no time at all.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include <QImage>

#include "VxJsonText.h"
#include "VxRowList.h"

// ---- Site codes ----
inline constexpr std::int64_t VX_SITE_NOTIFICATION_KIND = 41870362;  // a notification of no known kind
inline constexpr std::int64_t VX_SITE_FEED_RENEW_COUNT = 63190457;   // rows renewed from another list

// ---- Texts ----
// The rank of a chart song and of an artist when the server ranks it 0 (below the ranked places).
inline constexpr const char* VX_CHART_RANK_UNRANKED = "200+";
inline constexpr const char* VX_ARTIST_RANK_UNRANKED = "100+";
// Message rows (markup of the program's own).
inline constexpr const char* VX_COMMENTS_UNLISTED = "[color=#999999]Unlisted song. Comments cannot be made.[/color]";
inline constexpr const char* VX_COMMENTS_LOAD = "[b]Click here to load comments[/b]";
inline constexpr const char* VX_COMMENTS_NONE = "[color=#999999]No comments yet[/color]";
inline constexpr const char* VX_REMIXES_LOAD = "[b]Click here to load remixes list[/b]";
inline constexpr const char* VX_REMIXES_NONE = "[color=#999999]No remixes yet[/color]";
inline constexpr const char* VX_ARTIST_SONGS_NONE = "[color=#999999]No songs submitted[/color]";
inline constexpr const char* VX_ARTIST_SONGS_LOAD = "[b]Click here to load song list[/b]";
// The date of a message row.
inline constexpr const char* VX_FEED_MESSAGE_DATE = " ";

// Side in pixels of the avatars the rows show (the avatar builder draws them larger).
inline constexpr int VX_FEED_AVATAR_SIDE = 64;
// Distinct avatars kept by one VxFeedPictures before it starts again.
inline constexpr std::size_t VX_FEED_AVATAR_MEMORY = 2048;

// The current time in seconds since the epoch.
std::int64_t VxFeedNow();
// The age of a record time (seconds since the epoch) at aNow, as the program's time-ago text.
std::string VxFeedAgeText(double aRecordTime, std::int64_t aNow);
// "-" without a rank, aUnrankedText for 0 (or below), the decimal rank otherwise.
std::string VxRankText(std::optional<std::int64_t> aRank, std::string_view aUnrankedText);
// The display name of a genre id; empty for an id that names no genre.
std::string VxGenreText(std::int64_t aGenreId);
// "[color=#fce49f]" artist "[/color]", a line break, "[b]" title "[/b]", with both texts escaped.
std::string VxSongTitleMarkup(const std::string& aArtist, const std::string& aTitle);
// A user's words on a song (a comment, a remix's description) as markup: "[color=#ffccaa]" display
// name "[/color] : " words, with both texts escaped.
std::string VxUserWordsMarkup(const std::string& aDisplayName, const std::string& aWords);
// The message of an activity entry: the name, " commented" or " shared", then " a discovery" or
// " a remix" (nothing when the entry names neither).
std::string VxActivityMessage(const std::string& aDisplayName, bool aCommented, bool aDiscovery, bool aRemix);

// Reads the fields of one server record. The first field that is missing or of the wrong type is kept
// as the record's problem; reads after a problem give empty values.
class VxFeedFields {
 public:
  explicit VxFeedFields(const VxJson& aRecord);

  bool Ok() const { return mProblem.empty(); }
  const std::string& Problem() const { return mProblem; }

  // A text.
  std::string Text(const char* aKey);
  // A text, or null (read as the empty text).
  std::string TextOrNull(const char* aKey);
  // A whole number (an integer, or a real without a fraction), saturated to the 64-bit range.
  std::int64_t Whole(const char* aKey);
  // A counter: a whole number, 0 when below 0.
  std::int64_t Count(const char* aKey);
  // A score: any number, rounded to a whole one, saturated, 0 when below 0.
  std::int64_t Score(const char* aKey);
  // A time in seconds since the epoch: any number.
  double Time(const char* aKey);
  // A song type: VX_SONG_KIND_DISCOVERY or VX_SONG_KIND_REMIX.
  std::int64_t SongType(const char* aKey);
  // An optional whole number: none when the key is missing or null.
  std::optional<std::int64_t> OptionalWhole(const char* aKey);
  // True when the key holds something: not missing, null, false, 0 or the empty text.
  bool IsSet(const char* aKey) const;
  // A yes/no field (a boolean or a whole number, 0 = no); aMissing when the key is missing or null.
  bool Flag(const char* aKey, bool aMissing);

 private:
  const VxJson* Find(const char* aKey);
  void Fail(const char* aKey, const char* aWhat);

  const VxJson& mRecord;
  std::string mProblem;
};

// Where the rows get their pictures: song covers from the community data hub (composed once per upload
// id), avatars from the avatar builder, and the cover drawn from an empty cover description. The main
// screen binds the sources; without them every picture is empty. Avatars are kept here by description
// (a description always draws the same picture), scaled to VX_FEED_AVATAR_SIDE, so a list of many
// rows by a few users draws each avatar once. GUI thread only.
class VxFeedPictures {
 public:
  using CoverSource = std::function<QImage(std::int64_t aSongType, std::int64_t aUploadId, const std::string& aCover,
                                           const std::string& aArtist, const std::string& aTitle)>;
  using AvatarSource =
      std::function<QImage(const std::string& aDescription, std::int64_t aUserId, const std::string& aDisplayName)>;

  VxFeedPictures() = default;
  VxFeedPictures(CoverSource aCovers, AvatarSource aAvatars, QImage aBlankCover);

  QImage SongCover(std::int64_t aSongType, std::int64_t aUploadId, const std::string& aCover,
                   const std::string& aArtist, const std::string& aTitle) const;
  QImage Avatar(const std::string& aDescription, std::int64_t aUserId, const std::string& aDisplayName);
  // The picture of an empty avatar description (message rows).
  QImage EmptyAvatar() { return Avatar("", 0, ""); }
  const QImage& BlankCover() const { return mBlankCover; }
  std::size_t AvatarsHeld() const { return mAvatars.size(); }

 private:
  CoverSource mCoverSource;
  AvatarSource mAvatarSource;
  QImage mBlankCover;
  std::unordered_map<std::string, QImage> mAvatars;
};

// A row built from a record, or the problem that kept the record out.
struct VxFeedRowResult {
  std::optional<VxRowRecord> mRow;
  std::string mProblem;
};

// How one community list builds its rows: the row of a record, and the values that change while a
// record stays the same (renewed in place; null when nothing is renewed).
struct VxFeedRowKind {
  const char* mListWord;  // names the list in log lines
  VxFeedRowResult (*mBuild)(const VxJson& aRecord, VxFeedPictures& aPictures, std::int64_t aNow);
  VxRowRecord (*mRenew)(const VxJson& aRecord, std::int64_t aNow);
};

// Comments of a song (VxCommentList): "avatar", "author_comment" (markup), "comment_date".
extern const VxFeedRowKind VX_COMMENT_ROWS;
// Remixes of a song (VxRemixList): "avatar", "remixer_info" (markup), "remix_date"; renews "remix_date".
extern const VxFeedRowKind VX_REMIX_ROWS;
// Discoveries and remixes (VxCommunitySongList): "cover", "song_title" (markup), "genre", "likes",
// "upload_date"; renews "upload_date" and "likes".
extern const VxFeedRowKind VX_COMMUNITY_SONG_ROWS;
// Activity (VxActivityList): "avatar", "message", "timedelta", "cover"; renews "timedelta".
extern const VxFeedRowKind VX_ACTIVITY_ROWS;
// Notifications (VxNotificationList): "avatar", "message", "timedelta", "cover"; renews "timedelta".
extern const VxFeedRowKind VX_NOTIFICATION_ROWS;
// Chart (VxChartList): "rank", "cover", "song_title" (markup), "genre", "score", "upload_date"; renews
// "upload_date" (rank and score change only when the rows are built again).
extern const VxFeedRowKind VX_CHART_ROWS;
// Artists (VxArtistList): "rank", "avatar", "artist", "joined", "followers", "score"; renews "joined",
// "followers" and "score".
extern const VxFeedRowKind VX_ARTIST_ROWS;
// Songs of an artist (VxArtistSongList): "cover", "song_info" (markup), "submit_date"; renews
// "submit_date".
extern const VxFeedRowKind VX_ARTIST_SONG_ROWS;

// ---- Message rows ----
// The message the comments list of a song shows instead of comments, or none when it shows the
// comments: unlisted discovery, comments not loaded yet, no comments.
std::optional<std::string> VxCommentsMessage(const VxJson& aSong, bool aCommentsHeld);
// The message of the remixes list of a song, or none: remixes not loaded yet, no remixes.
std::optional<std::string> VxRemixesMessage(const VxJson& aSong, bool aRemixesHeld);
// The message of an artist's song list of a kind (VX_LIST_ARTIST_DISCOVERIES discoveries, VX_LIST_ARTIST_REMIXES remixes),
// or none: no songs of the kind, songs not loaded yet.
std::optional<std::string> VxArtistSongsMessage(const VxJson& aArtist, int aListKind, bool aSongsHeld);
// The message rows of the lists that have them.
VxRowRecord VxCommentMessageRow(const std::string& aMessage, VxFeedPictures& aPictures);
VxRowRecord VxRemixMessageRow(const std::string& aMessage, VxFeedPictures& aPictures);
VxRowRecord VxArtistSongMessageRow(const std::string& aMessage, const VxFeedPictures& aPictures);
