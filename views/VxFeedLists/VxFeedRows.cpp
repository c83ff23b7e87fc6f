/*
 * Turns one server record at a time into a row of named cells for the community lists. A builder
 * reads its fields through VxFeedFields, checks Ok() once, and only then asks VxFeedPictures for
 * images and formats the texts; on a problem it returns that problem instead of a row. A renewer
 * rereads just the fields behind the changing cells and returns those cells under the builder's
 * column names, or no cells on a problem. The VxFeedRowKind constants pair the two as function
 * pointers for the list code. The message functions pick, from the counts in a song or artist
 * record, the text that stands in for entries. The avatars held in VxFeedPictures carry over from
 * one row to the next.
 */
#include "VxFeedRows.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <limits>

#include "VxConstants.h"
#include "VxLog.h"
#include "VxMarkup.h"
#include "VxToolbox.h"

namespace {

constexpr std::int64_t kLargest = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kSmallest = std::numeric_limits<std::int64_t>::min();
// The oldest age a row shows, in seconds (about 31,700 years): beyond it the time-ago text's counts
// would leave the 64-bit range.
constexpr double kLongestAge = 1e12;

// A real rounded to the nearest whole number, saturated to the 64-bit range.
std::int64_t RoundSaturated(double aValue) {
  // Halves go away from zero: 2.5 gives 3 and -2.5 gives -3.
  const double rounded = std::round(aValue);
  // The bound is 2^63 itself because kLargest (2^63 - 1) has no exact double. Converting a double
  // outside the range is undefined behaviour, so both tests must come before the cast. -2^63 is
  // exact and fits, which is why the lower test is strict.
  if (rounded >= 0x1p63) return kLargest;
  if (rounded < -0x1p63) return kSmallest;
  return static_cast<std::int64_t>(rounded);
}

// A whole number of a JSON value, saturated to the 64-bit range; none for anything else.
std::optional<std::int64_t> WholeOf(const VxJson& aValue) {
  // Unsigned values come first because is_number_integer() is true for them as well; read as
  // signed, a value above kLargest would turn negative instead of saturating.
  if (aValue.is_number_unsigned()) {
    const auto value = aValue.get<std::uint64_t>();
    return value > static_cast<std::uint64_t>(kLargest) ? kLargest : static_cast<std::int64_t>(value);
  }
  if (aValue.is_number_integer()) return aValue.get<std::int64_t>();
  if (aValue.is_number_float()) {
    const double value = aValue.get<double>();
    // A real counts as whole only without a fraction: 3.0 gives 3, 3.5 gives none. 1e19 is whole
    // but too large, so RoundSaturated turns it into kLargest.
    if (!std::isfinite(value) || std::trunc(value) != value) return std::nullopt;
    return RoundSaturated(value);
  }
  return std::nullopt;
}

// A whole number under a key of a record, none when missing or of another type.
std::optional<std::int64_t> WholeField(const VxJson& aRecord, const char* aKey) {
  // Unlike VxFeedFields::Whole, this records no problem: a record that is no object, a missing key
  // and a wrong type all look the same to the caller. The message functions rely on that to read a
  // damaged count as 0.
  if (!aRecord.is_object()) return std::nullopt;
  const auto it = aRecord.find(aKey);
  if (it == aRecord.end()) return std::nullopt;
  return WholeOf(*it);
}

// The row builders return rows without this key, so it has to be added when a built row takes its
// place in a list. The row is taken by value, changed and handed back.
VxRowRecord WithRecordIndex(VxRowRecord aRow, int aIndex) {
  aRow.Set(QString::fromLatin1(VX_ROW_RECORD_INDEX_KEY), aIndex);
  return aRow;
}

// ---- Row builders ----

// The song a row shows or refers to: its type (0: none), upload id and cover fields.
struct RowSong {
  std::int64_t mType = 0;
  std::int64_t mId = 0;
  std::string mCover, mArtist, mTitle;
};

// The song of a song row, read in this order: "type", "id", "cover", "artist", "title".
RowSong ReadRowSong(VxFeedFields& aFields) {
  RowSong song;
  song.mType = aFields.SongType("type");
  song.mId = aFields.Whole("id");
  song.mCover = aFields.Text("cover");
  song.mArtist = aFields.Text("artist");
  song.mTitle = aFields.Text("title");
  return song;
}

// The song an activity entry or a notification refers to, read from the discovery keys
// ("disc_ref_id", "dcover", ...) or the remix keys.
RowSong ReadReferredSong(VxFeedFields& aFields, int aType) {
  // Any type other than a discovery reads the remix keys, so callers pass one of the two song
  // kinds.
  const bool discovery = aType == VX_SONG_KIND_DISCOVERY;
  RowSong song;
  song.mType = aType;
  song.mId = aFields.Whole(discovery ? "disc_ref_id" : "remix_ref_id");
  song.mCover = aFields.Text(discovery ? "dcover" : "rcover");
  song.mArtist = aFields.Text(discovery ? "dartist" : "rartist");
  song.mTitle = aFields.Text(discovery ? "dtitle" : "rtitle");
  return song;
}

QImage CoverOf(const RowSong& aSong, const VxFeedPictures& aPictures) {
  // Type 0 is the default of RowSong, left in place when an entry refers to no song; the cover
  // source is not asked then.
  if (aSong.mType == 0) return aPictures.BlankCover();
  return aPictures.SongCover(aSong.mType, aSong.mId, aSong.mCover, aSong.mArtist, aSong.mTitle);
}

QString AgeCell(double aTime, std::int64_t aNow) { return VxQ(VxFeedAgeText(aTime, aNow)); }

// The renewal of a row whose only changing cell is its age: aColumn from the time under aTimeKey.
VxRowRecord AgeRenewal(const VxJson& aRecord, const char* aTimeKey, const char* aColumn, std::int64_t aNow) {
  // Only the time is read and checked, so damage in another field does not stop the renewal. The
  // empty row returned on a problem means there is no cell to change.
  VxFeedFields fields(aRecord);
  const double time = fields.Time(aTimeKey);
  if (!fields.Ok()) return {};
  return {{QString::fromLatin1(aColumn), AgeCell(time, aNow)}};
}

// A row of one user's words on a song (a comment, a remix's description): the user's avatar, the
// name with the words as markup, and their age.
struct UserWordsShape {
  const char* mWordsKey;
  // Accepts a null under mWordsKey as empty words; a missing key is a problem either way.
  bool mWordsMayBeNull;
  const char* mTimeKey;
  const char* mWordsColumn;
  const char* mAgeColumn;
};

// Shared by comments and remixes, which differ only in the keys and columns named by the shape.
// The user's keys and the "avatar" column are the same for both.
VxFeedRowResult UserWordsRow(const UserWordsShape& aShape, const VxJson& aRecord, VxFeedPictures& aPictures,
                             std::int64_t aNow) {
  VxFeedFields fields(aRecord);
  const std::string avatar = fields.TextOrNull("avatar");
  const std::int64_t userId = fields.Whole("user_id");
  const std::string name = fields.TextOrNull("display_name");
  const std::string words =
      aShape.mWordsMayBeNull ? fields.TextOrNull(aShape.mWordsKey) : fields.Text(aShape.mWordsKey);
  const double time = fields.Time(aShape.mTimeKey);
  // One check covers the reads above, since they give empty values after the first problem. It
  // stands before the pictures so that a damaged record never has an avatar drawn or stored.
  if (!fields.Ok()) return {std::nullopt, fields.Problem()};
  return {VxRowRecord{{QStringLiteral("avatar"), aPictures.Avatar(avatar, userId, name)},
                      {QString::fromLatin1(aShape.mWordsColumn), VxQ(VxUserWordsMarkup(name, words))},
                      {QString::fromLatin1(aShape.mAgeColumn), AgeCell(time, aNow)}},
          {}};
}

const UserWordsShape kCommentShape{"comment", false, "comment_time", "author_comment", "comment_date"};
// The description may be null: the cell then shows the name and " : " with nothing after it.
const UserWordsShape kRemixShape{"song_desc", true, "upload_time", "remixer_info", "remix_date"};

VxFeedRowResult CommentRow(const VxJson& aRecord, VxFeedPictures& aPictures, std::int64_t aNow) {
  return UserWordsRow(kCommentShape, aRecord, aPictures, aNow);
}

VxFeedRowResult RemixRow(const VxJson& aRecord, VxFeedPictures& aPictures, std::int64_t aNow) {
  return UserWordsRow(kRemixShape, aRecord, aPictures, aNow);
}

VxRowRecord RenewRemixRow(const VxJson& aRecord, std::int64_t aNow) {
  return AgeRenewal(aRecord, "upload_time", "remix_date", aNow);
}

// The "likes" text of a song: "-" for a discovery that is not listed.
std::string LikesText(std::int64_t aType, bool aListed, std::int64_t aLikes) {
  // Only an unlisted discovery hides its count; a remix with 5 likes shows "5" whatever its
  // "listed" field says.
  return aType == VX_SONG_KIND_DISCOVERY && !aListed ? "-" : std::to_string(aLikes);
}

VxFeedRowResult CommunitySongRow(const VxJson& aRecord, VxFeedPictures& aPictures, std::int64_t aNow) {
  VxFeedFields fields(aRecord);
  const RowSong song = ReadRowSong(fields);
  const std::int64_t genre = fields.Whole("genre");
  const std::int64_t likes = fields.Count("likes");
  // A record without "listed", or with null there, counts as listed and shows its likes.
  const bool listed = fields.Flag("listed", true);
  const double time = fields.Time("upload_time");
  if (!fields.Ok()) return {std::nullopt, fields.Problem()};
  return {VxRowRecord{{QStringLiteral("cover"), CoverOf(song, aPictures)},
                      {QStringLiteral("song_title"), VxQ(VxSongTitleMarkup(song.mArtist, song.mTitle))},
                      {QStringLiteral("genre"), VxQ(VxGenreText(genre))},
                      {QStringLiteral("likes"), VxQ(LikesText(song.mType, listed, likes))},
                      {QStringLiteral("upload_date"), AgeCell(time, aNow)}},
          {}};
}

// The type and the listed flag are read again because LikesText needs them: a discovery that has
// become unlisted changes its likes cell to "-".
VxRowRecord RenewCommunitySongRow(const VxJson& aRecord, std::int64_t aNow) {
  VxFeedFields fields(aRecord);
  const std::int64_t type = fields.SongType("type");
  const std::int64_t likes = fields.Count("likes");
  const bool listed = fields.Flag("listed", true);
  const double time = fields.Time("upload_time");
  if (!fields.Ok()) return {};
  return {{QStringLiteral("upload_date"), AgeCell(time, aNow)},
          {QStringLiteral("likes"), VxQ(LikesText(type, listed, likes))}};
}

VxFeedRowResult ActivityRow(const VxJson& aRecord, VxFeedPictures& aPictures, std::int64_t aNow) {
  VxFeedFields fields(aRecord);
  const std::string avatar = fields.TextOrNull("avatar");
  const std::int64_t userId = fields.Whole("user_id");
  const std::string name = fields.TextOrNull("display_name");
  const double time = fields.Time("activity_time");
  // IsSet records no problem, so an entry may leave out the references it does not use. Once a
  // reference is set, ReadReferredSong demands the id and the three cover fields of that song.
  const bool commented = fields.IsSet("comm_ref_id");
  const bool discovery = fields.IsSet("disc_ref_id");
  // A discovery wins when both references are set, so at most one of the two flags is true. With
  // neither, the song keeps type 0: the blank cover is shown and the message ends after the verb.
  const bool remix = !discovery && fields.IsSet("remix_ref_id");
  RowSong song;
  if (discovery) song = ReadReferredSong(fields, VX_SONG_KIND_DISCOVERY);
  if (remix) song = ReadReferredSong(fields, VX_SONG_KIND_REMIX);
  if (!fields.Ok()) return {std::nullopt, fields.Problem()};
  return {VxRowRecord{{QStringLiteral("avatar"), aPictures.Avatar(avatar, userId, name)},
                      {QStringLiteral("message"), VxQ(VxActivityMessage(name, commented, discovery, remix))},
                      {QStringLiteral("timedelta"), AgeCell(time, aNow)},
                      {QStringLiteral("cover"), CoverOf(song, aPictures)}},
          {}};
}

VxRowRecord RenewActivityRow(const VxJson& aRecord, std::int64_t aNow) {
  return AgeRenewal(aRecord, "activity_time", "timedelta", aNow);
}

VxFeedRowResult NotificationRow(const VxJson& aRecord, VxFeedPictures& aPictures, std::int64_t aNow) {
  VxFeedFields fields(aRecord);
  const std::int64_t kind = fields.Whole("notif_type");
  const double time = fields.Time("notif_time");
  const std::string avatar = fields.TextOrNull("avatar");
  const std::int64_t userId = fields.Whole("action_user_id");
  const std::string name = fields.TextOrNull("display_name");
  const bool discoveryComment = fields.IsSet("dcomm_ref_id");
  const bool remixComment = fields.IsSet("rcomm_ref_id");
  RowSong song;
  // A comment reference alone is enough to choose the kind of song, but the id still comes from
  // "disc_ref_id" or "remix_ref_id". A record with "dcomm_ref_id" set and no whole "disc_ref_id"
  // therefore gives no row.
  if (discoveryComment || fields.IsSet("disc_ref_id")) {
    song = ReadReferredSong(fields, VX_SONG_KIND_DISCOVERY);
  } else if (remixComment || fields.IsSet("remix_ref_id")) {
    song = ReadReferredSong(fields, VX_SONG_KIND_REMIX);
  }
  if (!fields.Ok()) return {std::nullopt, fields.Problem()};

  std::string message = name;
  std::string_view action;
  if (kind == VX_NOTIFY_COMMENT) {
    // The second argument is true for a comment on a remix. If both comment references are set,
    // the discovery wins, matching the song chosen above.
    if (discoveryComment || remixComment) action = VxNotificationText(VX_NOTIFY_COMMENT, !discoveryComment);
  } else if (kind >= VX_NOTIFY_DISCOVERY && kind <= VX_NOTIFY_FOLLOW) {
    action = VxNotificationText(static_cast<int>(kind));
  }
  if (action.empty()) {
    // A kind this program does not know, or a comment on neither kind of song: the name alone.
    ReportIfFalse(VX_SITE_NOTIFICATION_KIND, false);
  } else {
    // Name and action are joined as they are; a space between them has to come from
    // VxNotificationText.
    message += action;
  }
  return {VxRowRecord{{QStringLiteral("avatar"), aPictures.Avatar(avatar, userId, name)},
                      {QStringLiteral("message"), VxQ(message)},
                      {QStringLiteral("timedelta"), AgeCell(time, aNow)},
                      {QStringLiteral("cover"), CoverOf(song, aPictures)}},
          {}};
}

VxRowRecord RenewNotificationRow(const VxJson& aRecord, std::int64_t aNow) {
  return AgeRenewal(aRecord, "notif_time", "timedelta", aNow);
}

VxFeedRowResult ChartRow(const VxJson& aRecord, VxFeedPictures& aPictures, std::int64_t aNow) {
  VxFeedFields fields(aRecord);
  // A missing or null rank is allowed and shows "-", which differs from rank 0, shown as "200+". A
  // rank of another type, such as "5" in quotes, keeps the record out.
  const std::optional<std::int64_t> rank = fields.OptionalWhole("rank");
  const RowSong song = ReadRowSong(fields);
  const std::int64_t genre = fields.Whole("genre");
  const std::int64_t score = fields.Score("score");
  const double time = fields.Time("upload_time");
  if (!fields.Ok()) return {std::nullopt, fields.Problem()};
  return {VxRowRecord{{QStringLiteral("rank"), VxQ(VxRankText(rank, VX_CHART_RANK_UNRANKED))},
                      {QStringLiteral("cover"), CoverOf(song, aPictures)},
                      {QStringLiteral("song_title"), VxQ(VxSongTitleMarkup(song.mArtist, song.mTitle))},
                      {QStringLiteral("genre"), VxQ(VxGenreText(genre))},
                      {QStringLiteral("score"), VxQ(std::to_string(score))},
                      {QStringLiteral("upload_date"), AgeCell(time, aNow)}},
          {}};
}

VxRowRecord RenewChartRow(const VxJson& aRecord, std::int64_t aNow) {
  return AgeRenewal(aRecord, "upload_time", "upload_date", aNow);
}

VxFeedRowResult ArtistRow(const VxJson& aRecord, VxFeedPictures& aPictures, std::int64_t aNow) {
  VxFeedFields fields(aRecord);
  const std::optional<std::int64_t> rank = fields.OptionalWhole("rank");
  const std::string avatar = fields.TextOrNull("avatar");
  const std::int64_t id = fields.Whole("id");
  const std::string name = fields.TextOrNull("display_name");
  // The time of registration is shown as an age, like the upload times in the other lists.
  const double joined = fields.Time("register_time");
  const std::int64_t followers = fields.Count("followers");
  const std::int64_t score = fields.Score("score");
  if (!fields.Ok()) return {std::nullopt, fields.Problem()};
  return {VxRowRecord{{QStringLiteral("rank"), VxQ(VxRankText(rank, VX_ARTIST_RANK_UNRANKED))},
                      {QStringLiteral("avatar"), aPictures.Avatar(avatar, id, name)},
                      {QStringLiteral("artist"), VxQ(name)},
                      {QStringLiteral("joined"), AgeCell(joined, aNow)},
                      {QStringLiteral("followers"), VxQ(std::to_string(followers))},
                      {QStringLiteral("score"), VxQ(std::to_string(score))}},
          {}};
}

VxRowRecord RenewArtistRow(const VxJson& aRecord, std::int64_t aNow) {
  VxFeedFields fields(aRecord);
  const double joined = fields.Time("register_time");
  const std::int64_t followers = fields.Count("followers");
  const std::int64_t score = fields.Score("score");
  if (!fields.Ok()) return {};
  // These names must stay the same as the columns in ArtistRow, or the renewal would miss the
  // cells it is meant to change.
  return {{QStringLiteral("joined"), AgeCell(joined, aNow)},
          {QStringLiteral("followers"), VxQ(std::to_string(followers))},
          {QStringLiteral("score"), VxQ(std::to_string(score))}};
}

VxFeedRowResult ArtistSongRow(const VxJson& aRecord, VxFeedPictures& aPictures, std::int64_t aNow) {
  VxFeedFields fields(aRecord);
  const RowSong song = ReadRowSong(fields);
  const double time = fields.Time("upload_time");
  if (!fields.Ok()) return {std::nullopt, fields.Problem()};
  return {VxRowRecord{{QStringLiteral("cover"), CoverOf(song, aPictures)},
                      {QStringLiteral("song_info"), VxQ(VxSongTitleMarkup(song.mArtist, song.mTitle))},
                      {QStringLiteral("submit_date"), AgeCell(time, aNow)}},
          {}};
}

VxRowRecord RenewArtistSongRow(const VxJson& aRecord, std::int64_t aNow) {
  return AgeRenewal(aRecord, "upload_time", "submit_date", aNow);
}

// A row that stands in a list's place with a message (no entries, or entries not loaded yet): the
// list's picture, the message, and VX_FEED_MESSAGE_DATE in the age column; record index 0.
VxRowRecord MessageRow(const char* aPictureColumn, const QImage& aPicture, const char* aMessageColumn,
                       const std::string& aMessage, const char* aAgeColumn) {
  return WithRecordIndex({{QString::fromLatin1(aPictureColumn), aPicture},
                          {QString::fromLatin1(aMessageColumn), VxQ(aMessage)},
                          {QString::fromLatin1(aAgeColumn), QString::fromLatin1(VX_FEED_MESSAGE_DATE)}},
                         0);
}

}  // namespace

// A const object at namespace scope is local to its source file by default; the extern
// declarations in the header are what make these visible to the lists. Comments have no renewer,
// so mRenew must be tested for null before it is called.
const VxFeedRowKind VX_COMMENT_ROWS{"comments", CommentRow, nullptr};
const VxFeedRowKind VX_REMIX_ROWS{"remixes of a song", RemixRow, RenewRemixRow};
const VxFeedRowKind VX_COMMUNITY_SONG_ROWS{"community songs", CommunitySongRow, RenewCommunitySongRow};
const VxFeedRowKind VX_ACTIVITY_ROWS{"activity", ActivityRow, RenewActivityRow};
const VxFeedRowKind VX_NOTIFICATION_ROWS{"notifications", NotificationRow, RenewNotificationRow};
const VxFeedRowKind VX_CHART_ROWS{"chart", ChartRow, RenewChartRow};
const VxFeedRowKind VX_ARTIST_ROWS{"artists", ArtistRow, RenewArtistRow};
const VxFeedRowKind VX_ARTIST_SONG_ROWS{"songs of an artist", ArtistSongRow, RenewArtistSongRow};

// ---- Texts ----

std::int64_t VxFeedNow() { return static_cast<std::int64_t>(std::time(nullptr)); }

std::string VxFeedAgeText(double aRecordTime, std::int64_t aNow) {
  double age = static_cast<double>(aNow) - aRecordTime;
  // Written as a negated test so that a NaN age becomes 0 too. With aNow 4600, a record time of
  // 1000 gives 3600 seconds, while 5000 gives -400 and so 0.
  if (!(age > 0.0)) age = 0.0;
  return ElapsedTimeText(std::min(age, kLongestAge));
}

std::string VxRankText(std::optional<std::int64_t> aRank, std::string_view aUnrankedText) {
  if (!aRank) return "-";
  // Negative ranks are treated like 0. The text passed in decides what is shown: "200+" for the
  // chart, "100+" for artists.
  if (*aRank <= 0) return std::string(aUnrankedText);
  return std::to_string(*aRank);
}

std::string VxGenreText(std::int64_t aGenreId) {
  // Checked before the cast, because an id beyond the range of int could otherwise narrow to a
  // valid genre: 4294967296 would become 0 with a 32-bit int.
  if (aGenreId < 0 || aGenreId > VX_GENRE_LAST) return {};
  return std::string(VxGenreName(static_cast<int>(aGenreId)));
}

std::string VxSongTitleMarkup(const std::string& aArtist, const std::string& aTitle) {
  // Artist and title are escaped separately before the tags are added, so the tags keep working
  // while brackets in the names show as text.
  return "[color=#fce49f]" + VxEscapeMarkup(aArtist) + "[/color]\n[b]" + VxEscapeMarkup(aTitle) + "[/b]";
}

std::string VxUserWordsMarkup(const std::string& aDisplayName, const std::string& aWords) {
  return "[color=#ffccaa]" + VxEscapeMarkup(aDisplayName) + "[/color] : " + VxEscapeMarkup(aWords);
}

std::string VxActivityMessage(const std::string& aDisplayName, bool aCommented, bool aDiscovery, bool aRemix) {
  // The name is not escaped, so this text belongs in a plain-text column. For a name "Ann", a
  // comment on a remix gives "Ann commented a remix".
  std::string message = aDisplayName + (aCommented ? " commented" : " shared");
  if (aDiscovery) {
    message += " a discovery";
  } else if (aRemix) {
    message += " a remix";
  }
  return message;
}

// ---- Fields ----

VxFeedFields::VxFeedFields(const VxJson& aRecord) : mRecord(aRecord) {
  // The record is held by reference and must outlive this object. A record that is no object
  // starts with a problem, so reads through Find stop before they look up a key.
  if (!mRecord.is_object()) mProblem = "the entry is no dictionary";
}

void VxFeedFields::Fail(const char* aKey, const char* aWhat) {
  // Only the first problem is kept, for example "cover" is missing (with the key in quotes). The
  // order in which a builder reads its fields thus decides which one is reported.
  if (mProblem.empty()) mProblem = "\"" + std::string(aKey) + "\" " + aWhat;
}

const VxJson* VxFeedFields::Find(const char* aKey) {
  // A null pointer means an earlier problem or a missing key. A key that holds JSON null still
  // gives a valid pointer, which the callers judge for themselves.
  if (!mProblem.empty()) return nullptr;
  const auto it = mRecord.find(aKey);
  if (it == mRecord.end()) {
    Fail(aKey, "is missing");
    return nullptr;
  }
  return &*it;
}

std::string VxFeedFields::Text(const char* aKey) {
  const VxJson* value = Find(aKey);
  if (!value) return {};
  // JSON null is no string and fails here; fields that may be null go through TextOrNull.
  if (!value->is_string()) {
    Fail(aKey, "is no text");
    return {};
  }
  return value->get<std::string>();
}

std::string VxFeedFields::TextOrNull(const char* aKey) {
  const VxJson* value = Find(aKey);
  // Only an explicit null is forgiven: for a missing key, Find has already recorded the problem.
  if (!value || value->is_null()) return {};
  if (!value->is_string()) {
    Fail(aKey, "is no text");
    return {};
  }
  return value->get<std::string>();
}

std::int64_t VxFeedFields::Whole(const char* aKey) {
  const VxJson* value = Find(aKey);
  if (!value) return 0;
  const std::optional<std::int64_t> whole = WholeOf(*value);
  // The 0 returned on failure looks like a real 0, so a caller must ask Ok() before using the
  // value.
  if (!whole) {
    Fail(aKey, "is no whole number");
    return 0;
  }
  return *whole;
}

std::int64_t VxFeedFields::Count(const char* aKey) { return std::max<std::int64_t>(Whole(aKey), 0); }

std::int64_t VxFeedFields::Score(const char* aKey) {
  const VxJson* value = Find(aKey);
  if (!value) return 0;
  if (!value->is_number()) {
    Fail(aKey, "is no number");
    return 0;
  }
  // Whole values go first because they stay exact as integers: above 2^53 a double would lose
  // digits, turning 9007199254740993 into 9007199254740992. Only fractions reach the rounding
  // below, where 12.5 gives 13 and -3.7 gives 0.
  if (const std::optional<std::int64_t> whole = WholeOf(*value)) return std::max<std::int64_t>(*whole, 0);
  return std::max<std::int64_t>(RoundSaturated(value->get<double>()), 0);
}

double VxFeedFields::Time(const char* aKey) {
  const VxJson* value = Find(aKey);
  if (!value) return 0.0;
  if (!value->is_number()) {
    Fail(aKey, "is no time");
    return 0.0;
  }
  // Fractions of a second are kept and no range is checked; VxFeedAgeText limits the resulting
  // age.
  return value->get<double>();
}

std::int64_t VxFeedFields::SongType(const char* aKey) {
  const std::int64_t type = Whole(aKey);
  // Ok() skips the type test when Whole has already failed and returned its 0.
  if (Ok() && type != VX_SONG_KIND_DISCOVERY && type != VX_SONG_KIND_REMIX) {
    Fail(aKey, "is no song type");
    return 0;
  }
  return type;
}

std::optional<std::int64_t> VxFeedFields::OptionalWhole(const char* aKey) {
  if (!mProblem.empty()) return std::nullopt;
  const auto it = mRecord.find(aKey);
  if (it == mRecord.end() || it->is_null()) return std::nullopt;
  const std::optional<std::int64_t> whole = WholeOf(*it);
  // A value that is present but not whole is a problem for the record, not a missing rank: 1.5
  // fails, while null gives none.
  if (!whole) Fail(aKey, "is no whole number");
  return whole;
}

bool VxFeedFields::IsSet(const char* aKey) const {
  // This test is needed here because the method ignores mProblem and so also runs for a record
  // that is no object. After a problem it still answers from the record, which does no harm as the
  // builders check Ok() before using the result.
  if (!mRecord.is_object()) return false;
  const auto it = mRecord.find(aKey);
  if (it == mRecord.end()) return false;
  const VxJson& value = *it;
  if (value.is_null()) return false;
  if (value.is_boolean()) return value.get<bool>();
  if (value.is_number()) return value.get<double>() != 0.0;
  // Texts count by length, not by meaning: "0" is set, "" is not. Empty arrays and objects are not
  // set either.
  if (value.is_string() || value.is_array() || value.is_object()) return !value.empty();
  return true;
}

bool VxFeedFields::Flag(const char* aKey, bool aMissing) {
  if (!mProblem.empty()) return aMissing;
  const auto it = mRecord.find(aKey);
  if (it == mRecord.end() || it->is_null()) return aMissing;
  if (it->is_boolean()) return it->get<bool>();
  // Any whole number but 0 means yes, so 2 and 1.0 are true. A fraction such as 0.5, or a text
  // such as "yes", falls through to the problem below.
  if (const std::optional<std::int64_t> whole = WholeOf(*it)) return *whole != 0;
  Fail(aKey, "is no yes/no value");
  return aMissing;
}

// ---- Pictures ----

VxFeedPictures::VxFeedPictures(CoverSource aCovers, AvatarSource aAvatars, QImage aBlankCover)
    : mCoverSource(std::move(aCovers)), mAvatarSource(std::move(aAvatars)), mBlankCover(std::move(aBlankCover)) {}

QImage VxFeedPictures::SongCover(std::int64_t aSongType, std::int64_t aUploadId, const std::string& aCover,
                                 const std::string& aArtist, const std::string& aTitle) const {
  // Calling an empty std::function throws, so an unbound source gives a null image instead.
  if (!mCoverSource) return {};
  return mCoverSource(aSongType, aUploadId, aCover, aArtist, aTitle);
}

QImage VxFeedPictures::Avatar(const std::string& aDescription, std::int64_t aUserId, const std::string& aDisplayName) {
  if (!mAvatarSource) return {};
  // The description alone is the key. The user id and name reach the source only when the picture
  // is first built, so later users with the same description get the held one.
  const auto held = mAvatars.find(aDescription);
  if (held != mAvatars.end()) return held->second;
  QImage picture = mAvatarSource(aDescription, aUserId, aDisplayName);
  // Pictures are only ever scaled down, keeping their proportions: 128 x 96 becomes 64 x 48, and
  // 40 x 40 stays as it is.
  if (!picture.isNull() && (picture.width() > VX_FEED_AVATAR_SIDE || picture.height() > VX_FEED_AVATAR_SIDE)) {
    picture = picture.scaled(VX_FEED_AVATAR_SIDE, VX_FEED_AVATAR_SIDE, Qt::KeepAspectRatio, Qt::SmoothTransformation);
  }
  // Emptying the store before adding keeps it at VX_FEED_AVATAR_MEMORY entries or fewer. Rows
  // already built keep their pictures, as each QImage copy shares ownership of its pixels. Null
  // pictures are stored too, so the source is not asked again for them until the next emptying.
  if (mAvatars.size() >= VX_FEED_AVATAR_MEMORY) mAvatars.clear();
  mAvatars.emplace(aDescription, picture);
  return picture;
}

// ---- Message rows ----

std::optional<std::string> VxCommentsMessage(const VxJson& aSong, bool aCommentsHeld) {
  VxFeedFields fields(aSong);
  // "listed" is read only for discoveries. A missing or unreadable value counts as listed, so a
  // damaged flag does not close the comments.
  const bool unlisted = WholeField(aSong, "type") == VX_SONG_KIND_DISCOVERY && !fields.Flag("listed", true);
  if (unlisted) return VX_COMMENTS_UNLISTED;
  // The count in the song record decides before aCommentsHeld: with a count of 0 the "no comments"
  // text shows even if comments are held. With 3, the result is the load text until they are held,
  // then none.
  if (WholeField(aSong, "comments").value_or(0) > 0) {
    if (aCommentsHeld) return std::nullopt;
    return VX_COMMENTS_LOAD;
  }
  return VX_COMMENTS_NONE;
}

std::optional<std::string> VxRemixesMessage(const VxJson& aSong, bool aRemixesHeld) {
  if (WholeField(aSong, "remixes").value_or(0) > 0) {
    if (aRemixesHeld) return std::nullopt;
    return VX_REMIXES_LOAD;
  }
  return VX_REMIXES_NONE;
}

std::optional<std::string> VxArtistSongsMessage(const VxJson& aArtist, int aListKind, bool aSongsHeld) {
  // Any kind other than VX_LIST_ARTIST_REMIXES is counted as discoveries.
  const char* countKey = aListKind == VX_LIST_ARTIST_REMIXES ? "remixes" : "discoveries";
  if (WholeField(aArtist, countKey).value_or(0) <= 0) return VX_ARTIST_SONGS_NONE;
  if (aSongsHeld) return std::nullopt;
  return VX_ARTIST_SONGS_LOAD;
}

VxRowRecord VxCommentMessageRow(const std::string& aMessage, VxFeedPictures& aPictures) {
  // The columns are those of kCommentShape, so the message stands where a comment's words would.
  // That column takes markup and aMessage is not escaped here, so it should be the program's own
  // text.
  return MessageRow("avatar", aPictures.EmptyAvatar(), "author_comment", aMessage, "comment_date");
}

VxRowRecord VxRemixMessageRow(const std::string& aMessage, VxFeedPictures& aPictures) {
  return MessageRow("avatar", aPictures.EmptyAvatar(), "remixer_info", aMessage, "remix_date");
}

VxRowRecord VxArtistSongMessageRow(const std::string& aMessage, const VxFeedPictures& aPictures) {
  // The blank cover is only read, so the pictures can be const here; the two avatar rows above may
  // add the empty avatar to the store.
  return MessageRow("cover", aPictures.BlankCover(), "song_info", aMessage, "submit_date");
}
