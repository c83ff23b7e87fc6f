// The community lists: the rows each builds from the server's records, records left out, the position
// a pick reports, renewal in place, message rows, server texts shown as typed, and a list of 200 rows
// with covers and avatars.
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <QTextDocument>

#include "VxConstants.h"
#include "VxFeedLists.h"
#include "VxFeedTestKit.h"
#include "VxWidgetTestKit.h"

using namespace vxfeedtest;

namespace {

// Pictures a test can tell apart: a cover is an 8 x 8 square whose red is the upload id modulo 256
// and whose green is the song type; an avatar is a 4 x 4 square whose red is the description's length.
// Every call is counted.
struct CountingPictures {
  // The picture sources below capture this object, so they count into the instance they were built
  // in. Copying or moving a CountingPictures would leave the copy's sources counting in the old
  // object; the tests therefore create one in place and pass its mPictures by reference.
  int mCovers = 0;
  int mAvatars = 0;
  // Two of the three arguments are functions that are called when a row needs a picture. The third
  // is called on the spot, by the parentheses after its body, so it passes a finished blank image
  // and adds to neither counter.
  VxFeedPictures mPictures{
      [this](std::int64_t aType, std::int64_t aId, const std::string&, const std::string&, const std::string&) {
        ++mCovers;
        QImage cover(8, 8, QImage::Format_RGB32);
        // Upload id 1002 of song type 1 gives red 1002 - 3 * 256 = 234 and green 1, which
        // PictureOf reads back as "cover 234/1". Blue stays 0, so no cover can be taken for the
        // white blank picture.
        cover.fill(QColor(static_cast<int>(aId % 256), static_cast<int>(aType), 0));
        return cover;
      },
      [this](const std::string& aDescription, std::int64_t, const std::string&) {
        ++mAvatars;
        // The side of 4 pixels is what PictureOf recognises an avatar by; covers and the blank
        // picture are 8 pixels wide.
        QImage avatar(4, 4, QImage::Format_RGB32);
        avatar.fill(QColor(static_cast<int>(aDescription.size() % 256), 0, 0));
        return avatar;
      },
      [] {
        QImage blank(8, 8, QImage::Format_RGB32);
        blank.fill(Qt::white);
        return blank;
      }()};
};

// The picture a row shows under a key, described as the test pictures tell it: "cover 1000/1",
// "blank", "avatar 18", "none".
std::string PictureOf(const VxRowRecord& aRow, const char* aKey) {
  // A value that holds no image converts to a null QImage, so a key without a picture ends as
  // "none" and no pixel is read from it.
  const QImage picture = aRow.Value(QString::fromLatin1(aKey)).value<QImage>();
  if (picture.isNull()) return "none";
  const QColor colour = picture.pixelColor(0, 0);
  // White has to be tested before the cover case, because the blank picture has the same 8 x 8
  // size as a cover and would otherwise read as "cover 255/255".
  if (colour == QColor(Qt::white)) return "blank";
  if (picture.width() == 4) return "avatar " + std::to_string(colour.red());
  return "cover " + std::to_string(colour.red()) + "/" + std::to_string(colour.green());
}

std::string TextOf(const VxRowRecord& aRow, const char* aKey) {
  return aRow.Value(QString::fromLatin1(aKey)).toString().toStdString();
}

// Runs the builder of one row kind without any list or widget. The time is always kNow, so the
// expected ages are fixed texts.
VxFeedRowResult Build(const VxFeedRowKind& aKind, const VxJson& aRecord, VxFeedPictures& aPictures) {
  return aKind.mBuild(aRecord, aPictures, kNow);
}

// A record with changes: keys set to values, keys given null removed.
VxJson With(VxJson aRecord, const VxJson& aChanges) {
  // The record came in by value, so a base record such as song serves many cases without one
  // case's changes reaching the next.
  for (const auto& [key, value] : aChanges.items()) {
    // Null stands for removal here, so this helper cannot make a record whose key is present with
    // a null value. The notification test assigns its changes itself and so keeps such a null.
    if (value.is_null()) {
      aRecord.erase(key);
    } else {
      aRecord[key] = value;
    }
  }
  return aRecord;
}

// Gives the list a definite size and lets it settle once shown; the tests do this before they
// click a row or grab the widget.
void Show(QWidget& aList) {
  aList.resize(700, 500);
  aList.show();
  VxSettle();
}

// One call of a pick handler: the reported position and list name. The defaulted comparison lets a
// test compare a whole sequence of picks, which also checks their order and that no extra pick was
// reported.
struct Pick {
  int mIndex;
  std::string mName;
  bool operator==(const Pick&) const = default;
};

// A list of each class, by the object name of its instance.
std::unique_ptr<VxFeedList> MakeList(std::string_view aObjectName) {
  // A name that contains "Comments" is enough for a comment list, while the later branches compare
  // whole names. A new entry in VX_FEED_LIST_INSTANCES needs a branch here unless its list is a
  // VxArtistSongList.
  const std::string name(aObjectName);
  if (name.find("Comments") != std::string::npos) return std::make_unique<VxCommentList>();
  if (name == "discoveryRemixesList" || name == "remixRemixesList" || name == "chartRemixesList") {
    return std::make_unique<VxRemixList>();
  }
  if (name == "discoveriesList" || name == "remixesList") return std::make_unique<VxCommunitySongList>();
  if (name == "chartList") return std::make_unique<VxChartList>();
  if (name == "activityList") return std::make_unique<VxActivityList>();
  if (name == "notificationsList") return std::make_unique<VxNotificationList>();
  if (name == "artistsList") return std::make_unique<VxArtistList>();
  // Names that matched no branch end here without an error, so a misspelt name above would show up
  // as a list of the wrong class.
  return std::make_unique<VxArtistSongList>();
}

// A valid record for the rows of a list.
VxJson RecordFor(const VxFeedList& aList, int aN) {
  // Kinds are told apart by address, which works because RowKind returns a reference to one of the
  // shared VX_..._ROWS objects. The kinds not named below are built from song records, which is
  // why SongRecord is the fallback.
  const VxFeedRowKind* kind = &aList.RowKind();
  if (kind == &VX_COMMENT_ROWS) return CommentRecord(aN);
  if (kind == &VX_ACTIVITY_ROWS) return ActivityRecord(aN);
  if (kind == &VX_NOTIFICATION_ROWS) return NotificationRecord(aN);
  if (kind == &VX_ARTIST_ROWS) return ArtistRecord(aN);
  return SongRecord(aN);
}

}  // namespace

// ---- Texts ----

TEST(VxFeedRowTexts, RanksAgesTitlesAndActivityMessages) {
  // One rank with its text in the chart and in the list of artists. An empty optional is a rank
  // the server did not give, which differs from rank 0.
  struct RankCase {
    std::optional<std::int64_t> mRank;
    const char* mChart;
    const char* mArtists;
  };
  // An absent rank gives "-" in both lists, while 0 and negative ranks give the caller's text for
  // unranked entries. Positive ranks are written in full, up to the largest 64-bit number.
  for (const RankCase& c : std::vector<RankCase>{
           {std::nullopt, "-", "-"},
           {0, "200+", "100+"},
           {-4, "200+", "100+"},
           {12, "12", "12"},
           {std::numeric_limits<std::int64_t>::max(), "9223372036854775807", "9223372036854775807"}}) {
    EXPECT_EQ(VxRankText(c.mRank, VX_CHART_RANK_UNRANKED), c.mChart);
    EXPECT_EQ(VxRankText(c.mRank, VX_ARTIST_RANK_UNRANKED), c.mArtists);
  }

  struct AgeCase {
    double mTime;
    const char* mText;
  };
  // Ages use one unit and drop the remainder: 90.5 seconds is "1 minute ago" and 45 days is "1
  // month ago". Times in the future count as 0 seconds, and the two extreme values check that a
  // time far outside any calendar still gives a bounded number.
  for (const AgeCase& c : std::vector<AgeCase>{{kNow - 3.0 * kDay, "3 days ago"},
                                               {kNow - 45.0 * kDay, "1 month ago"},
                                               {kNow - 90.5, "1 minute ago"},
                                               {kNow, "0 seconds ago"},
                                               {kNow + 500.0, "0 seconds ago"},  // a server clock ahead of ours
                                               {1e300, "0 seconds ago"},
                                               {-1e300, "385802 months ago"}}) {
    EXPECT_EQ(VxFeedAgeText(c.mTime, kNow), c.mText) << c.mTime;
  }

  // The line break in the markup puts the artist above the title within one cell. The tests of the
  // rows expect this same form under "song_title" and "song_info".
  EXPECT_EQ(VxSongTitleMarkup("Nova", "Glass Harbour"), "[color=#fce49f]Nova[/color]\n[b]Glass Harbour[/b]");
  EXPECT_EQ(VxUserWordsMarkup("Ann", "Nice"), "[color=#ffccaa]Ann[/color] : Nice");
  EXPECT_EQ(VxUserWordsMarkup("Ann", "My take"), "[color=#ffccaa]Ann[/color] : My take");
  // The first flag chooses "commented" over "shared", the second names a discovery and the third a
  // remix. With both songs set the discovery is named, and with neither the sentence ends after
  // the verb.
  EXPECT_EQ(VxActivityMessage("Ann", true, true, false), "Ann commented a discovery");
  EXPECT_EQ(VxActivityMessage("Ann", false, false, true), "Ann shared a remix");
  EXPECT_EQ(VxActivityMessage("Ann", false, true, true), "Ann shared a discovery");
  EXPECT_EQ(VxActivityMessage("Ann", true, false, false), "Ann commented");
}

// ---- Rows of every list ----

TEST(VxFeedRows, EachListBuildsItsRowFromTheRecord) {
  // One record with what its row must show. An empty mExpected means that the record must give no
  // row, so a case that expects a row has to name at least one key.
  struct Case {
    const char* mWhat;
    const VxFeedRowKind& mKind;
    VxJson mRecord;
    std::map<std::string, std::string> mExpected;  // texts, and pictures as PictureOf tells them
  };
  const VxJson song = SongRecord(2);  // id 1002, artist "Artist 2", title "Song 2", genre 3, likes 6
  // Cover numbers follow from the upload id and type: the activity on remix 1003 gives 1003 - 768
  // = 235 and so "cover 235/2". The cases also separate what spoils a row from what only changes a
  // text. A remix without a readable description or an artist without a readable name gives no
  // row, whereas an unknown genre leaves its text empty. A listed flag of 0 or false hides the
  // likes of a discovery but not those of a remix, and score 12.6 is rounded to 13.
  const std::vector<Case> cases = {
      {"comment",
       VX_COMMENT_ROWS,
       CommentRecord(1),
       {{"avatar", "avatar 21"},
        {"author_comment", "[color=#ffccaa]User 1[/color] : Comment 1"},
        {"comment_date", "4 minutes ago"}}},
      {"remix of a song", VX_REMIX_ROWS, With(song, {{"type", 2}, {"song_desc", nullptr}}), {}},
      {"remix of a song",
       VX_REMIX_ROWS,
       With(song, {{"type", 2}}),
       {{"avatar", "avatar 22"},
        {"remixer_info", "[color=#ffccaa]User 2[/color] : About song 2"},
        {"remix_date", "3 hours ago"}}},
      {"remix without description", VX_REMIX_ROWS, With(song, {{"song_desc", VxJson::object()}}), {}},
      {"discovery",
       VX_COMMUNITY_SONG_ROWS,
       song,
       {{"cover", "cover 234/1"},
        {"song_title", "[color=#fce49f]Artist 2[/color]\n[b]Song 2[/b]"},
        {"genre", "Arabic"},
        {"likes", "6"},
        {"upload_date", "3 hours ago"}}},
      {"unlisted discovery", VX_COMMUNITY_SONG_ROWS, With(song, {{"listed", 0}}), {{"likes", "-"}}},
      {"unlisted discovery (false)", VX_COMMUNITY_SONG_ROWS, With(song, {{"listed", false}}), {{"likes", "-"}}},
      {"remix never unlisted",
       VX_COMMUNITY_SONG_ROWS,
       With(song, {{"type", 2}, {"listed", 0}}),
       {{"likes", "6"}, {"cover", "cover 234/2"}}},
      {"song without the listed flag", VX_COMMUNITY_SONG_ROWS, With(song, {{"listed", nullptr}}), {{"likes", "6"}}},
      {"genre the program does not know", VX_COMMUNITY_SONG_ROWS, With(song, {{"genre", 99}}), {{"genre", ""}}},
      {"chart song",
       VX_CHART_ROWS,
       song,
       {{"rank", "3"},
        {"cover", "cover 234/1"},
        {"genre", "Arabic"},
        {"score", "998"},
        {"upload_date", "3 hours ago"},
        {"song_title", "[color=#fce49f]Artist 2[/color]\n[b]Song 2[/b]"}}},
      {"chart song without rank", VX_CHART_ROWS, With(song, {{"rank", nullptr}}), {{"rank", "-"}}},
      {"chart song ranked 0", VX_CHART_ROWS, With(song, {{"rank", 0}}), {{"rank", "200+"}}},
      {"chart song with a real score", VX_CHART_ROWS, With(song, {{"score", 12.6}}), {{"score", "13"}}},
      {"artist",
       VX_ARTIST_ROWS,
       ArtistRecord(4),
       {{"rank", "5"},
        {"avatar", "avatar 21"},
        {"artist", "User 4"},
        {"joined", "1 month ago"},
        {"followers", "40"},
        {"score", "4996"}}},
      {"artist ranked 0", VX_ARTIST_ROWS, With(ArtistRecord(4), {{"rank", 0}}), {{"rank", "100+"}}},
      {"artist without name", VX_ARTIST_ROWS, With(ArtistRecord(4), {{"display_name", VxJson::array()}}), {}},
      {"artist's song",
       VX_ARTIST_SONG_ROWS,
       song,
       {{"cover", "cover 234/1"},
        {"song_info", "[color=#fce49f]Artist 2[/color]\n[b]Song 2[/b]"},
        {"submit_date", "3 hours ago"}}},
      {"shared discovery",
       VX_ACTIVITY_ROWS,
       ActivityRecord(2),
       {{"avatar", "avatar 22"},
        {"message", "User 2 shared a discovery"},
        {"timedelta", "30 minutes ago"},
        {"cover", "cover 234/1"}}},
      {"commented remix",
       VX_ACTIVITY_ROWS,
       ActivityRecord(3),
       {{"message", "User 3 commented a remix"}, {"cover", "cover 235/2"}}},
      {"activity on no song",
       VX_ACTIVITY_ROWS,
       With(ActivityRecord(3), {{"remix_ref_id", 0}}),
       {{"message", "User 3 commented"}, {"cover", "blank"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mWhat);
    CountingPictures pictures;
    const VxFeedRowResult result = Build(c.mKind, c.mRecord, pictures.mPictures);
    // A refused record must also say why, since the lists put that text into their log line about
    // the entries left out.
    if (c.mExpected.empty()) {
      EXPECT_FALSE(result.mRow);
      EXPECT_FALSE(result.mProblem.empty());
      continue;
    }
    // Stops the test before the row is dereferenced; without a row the builder's problem text
    // explains the failure.
    ASSERT_TRUE(result.mRow) << result.mProblem;
    // Looks at the keys named by the case and no others, so a short map such as the one for an
    // unlisted discovery tests a single value and leaves the rest of the row unchecked.
    for (const auto& [key, expected] : c.mExpected) {
      const std::string shown =
          key == "avatar" || key == "cover" ? PictureOf(*result.mRow, key.c_str()) : TextOf(*result.mRow, key.c_str());
      EXPECT_EQ(shown, expected) << key;
    }
  }
}

TEST(VxFeedRows, NotificationMessagesAndCovers) {
  // One capture spans the whole table. Every case takes the codes reported so far, so a report is
  // matched with the case that caused it.
  LogCapture log;
  struct Case {
    VxJson mChanges;
    const char* mMessage;
    const char* mCover;
    bool mReported;
  };
  // These two sets of fields are the building blocks of the cases. Reference 1001 gives cover red
  // 1001 - 768 = 233 with type 1, and reference 1002 gives 234 with type 2, so a cover shows which
  // of the two songs was chosen.
  const VxJson discovery = {{"disc_ref_id", 1001}, {"dcover", "c"}, {"dartist", "A"}, {"dtitle", "T"}};
  const VxJson remix = {{"remix_ref_id", 1002}, {"rcover", "c"}, {"rartist", "A"}, {"rtitle", "T"}};
  // For kind 3 the comment reference decides between discovery and remix, and it may arrive as a
  // number or as text such as "77". Without either reference the row is still built, but its
  // message stops after the name.
  const std::vector<Case> cases = {
      {With(discovery, {{"notif_type", 1}}), "User 0 shared a discovery", "cover 233/1", false},
      {With(remix, {{"notif_type", 2}}), "User 0 shared a remix", "cover 234/2", false},
      {With(discovery, {{"notif_type", 3}, {"dcomm_ref_id", 77}}), "User 0 commented your discovery", "cover 233/1",
       false},
      {With(remix, {{"notif_type", 3}, {"rcomm_ref_id", "77"}}), "User 0 commented your remix", "cover 234/2", false},
      // Both comment references: the discovery wins, for the text and the cover.
      {With(With(discovery, remix), {{"notif_type", 3}, {"dcomm_ref_id", 77}, {"rcomm_ref_id", 78}}),
       "User 0 commented your discovery", "cover 233/1", false},
      {{{"notif_type", 4}}, "User 0 messaged you", "blank", false},
      {{{"notif_type", 5}}, "User 0 started following you", "blank", false},
      // A comment on neither kind of song and a kind the program does not know: the name alone, reported.
      {{{"notif_type", 3}}, "User 0", "blank", true},
      {{{"notif_type", 9}}, "User 0", "blank", true},
      {{{"notif_type", 1}, {"display_name", nullptr}}, " shared a discovery", "blank", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mMessage);
    CountingPictures pictures;
    VxJson record = NotificationRecord(0);
    // Assigns directly instead of calling With, so the null display name of the last case stays in
    // the record. The row is then built with an empty name, and its message starts with the space
    // before "shared".
    for (const auto& [key, value] : c.mChanges.items()) record[key] = value;
    const VxFeedRowResult result = Build(VX_NOTIFICATION_ROWS, record, pictures.mPictures);
    ASSERT_TRUE(result.mRow) << result.mProblem;
    EXPECT_EQ(TextOf(*result.mRow, "message"), c.mMessage);
    EXPECT_EQ(PictureOf(*result.mRow, "cover"), c.mCover);
    EXPECT_EQ(TextOf(*result.mRow, "timedelta"), "5 minutes ago");
    // Exactly one code is expected for a message the program cannot complete and none otherwise.
    // The last case follows two reported ones and expects nothing, so it also relies on TakeCodes
    // having emptied the capture.
    EXPECT_EQ(log.TakeCodes(),
              c.mReported ? std::vector<std::int64_t>{VX_SITE_NOTIFICATION_KIND} : std::vector<std::int64_t>{});
  }
  // A comment on a discovery that names no discovery cannot show its cover: no row.
  CountingPictures pictures;
  // Compare the kind 1 case in the table that adds no discovery fields: it still gets a row, with
  // the blank cover. Here the comment reference has already settled on a discovery, and the
  // builder refuses the record instead.
  EXPECT_FALSE(Build(VX_NOTIFICATION_ROWS, With(NotificationRecord(0), {{"notif_type", 3}, {"dcomm_ref_id", 5}}),
                     pictures.mPictures)
                   .mRow);
}

TEST(VxFeedRows, MissingAndMistypedFieldsGiveNoRowAndCountersSaturate) {
  const VxJson song = SongRecord(1);
  // A single change to an otherwise valid song, with the exact problem text. The text names the
  // field and tells a missing one from one of the wrong type.
  struct Bad {
    VxJson mChanges;
    const char* mProblem;
  };
  // Numbers sent as text are refused, and so is true as an id, although JSON libraries often
  // convert both. Type 3 passes as a whole number but fails as a song type, so it gets a different
  // text from type "1".
  for (const Bad& c : std::vector<Bad>{{{{"score", nullptr}}, "\"score\" is missing"},
                                       {{{"score", "12"}}, "\"score\" is no number"},
                                       {{{"type", 3}}, "\"type\" is no song type"},
                                       {{{"type", "1"}}, "\"type\" is no whole number"},
                                       {{{"id", 1.5}}, "\"id\" is no whole number"},
                                       {{{"id", true}}, "\"id\" is no whole number"},
                                       {{{"artist", 5}}, "\"artist\" is no text"},
                                       {{{"title", nullptr}}, "\"title\" is missing"},
                                       {{{"upload_time", "yesterday"}}, "\"upload_time\" is no time"},
                                       {{{"rank", "1"}}, "\"rank\" is no whole number"},
                                       {{{"genre", 2.5}}, "\"genre\" is no whole number"}}) {
    SCOPED_TRACE(c.mProblem);
    CountingPictures pictures;
    const VxFeedRowResult result = Build(VX_CHART_ROWS, With(song, c.mChanges), pictures.mPictures);
    EXPECT_FALSE(result.mRow);
    EXPECT_EQ(result.mProblem, c.mProblem);
    // The builder has to check these fields before it asks for the cover; asking first would spend
    // a drawing on a record that is then dropped.
    EXPECT_EQ(pictures.mCovers, 0) << "nothing is drawn for a record that gives no row";
  }
  CountingPictures pictures;
  EXPECT_EQ(Build(VX_CHART_ROWS, VxJson::array({1, 2}), pictures.mPictures).mProblem, "the entry is no dictionary");
  // The flag may be a number or a boolean, as the cases with 0 and false in the row test show, but
  // a text is refused even when it reads like an answer.
  EXPECT_EQ(Build(VX_COMMUNITY_SONG_ROWS, With(song, {{"listed", "yes"}}), pictures.mPictures).mProblem,
            "\"listed\" is no yes/no value");

  // Counters and ranks beyond 64 bits show the largest 64-bit number; counters below 0 show 0.
  struct Saturated {
    const VxFeedRowKind& mKind;
    VxJson mRecord;
    const char* mKey;
    const char* mText;
  };
  const VxJson artist = ArtistRecord(1);
  // 18446744073709551615 is the largest unsigned 64-bit number and would turn into -1 if it were
  // simply cast to a signed one, so it has to be capped before the conversion. 1e19 and 9.3e18 lie
  // just above the signed limit of about 9.22e18. The id 3.0 checks that a real number without a
  // fraction passes as whole, in contrast to 1.5 above; its likes are the 3 of SongRecord(1).
  for (const Saturated& c : std::vector<Saturated>{
           {VX_COMMUNITY_SONG_ROWS, With(song, {{"likes", 1e30}}), "likes", "9223372036854775807"},
           {VX_COMMUNITY_SONG_ROWS, With(song, {{"likes", 18446744073709551615ull}}), "likes", "9223372036854775807"},
           {VX_COMMUNITY_SONG_ROWS, With(song, {{"likes", -3}}), "likes", "0"},
           {VX_COMMUNITY_SONG_ROWS, With(song, {{"id", 3.0}}), "likes", "3"},
           {VX_CHART_ROWS, With(song, {{"rank", 1e19}}), "rank", "9223372036854775807"},
           {VX_CHART_ROWS, With(song, {{"score", 1e300}}), "score", "9223372036854775807"},
           {VX_CHART_ROWS, With(song, {{"score", -7}}), "score", "0"},
           {VX_ARTIST_ROWS, With(artist, {{"followers", 9.3e18}}), "followers", "9223372036854775807"},
           {VX_ARTIST_ROWS, With(artist, {{"followers", -1}}), "followers", "0"},
       }) {
    SCOPED_TRACE(c.mText);
    const VxFeedRowResult result = Build(c.mKind, c.mRecord, pictures.mPictures);
    ASSERT_TRUE(result.mRow) << result.mProblem;
    EXPECT_EQ(TextOf(*result.mRow, c.mKey), c.mText);
  }
}

TEST(VxFeedRows, MessageRowsStandInForCommentsRemixesAndAnArtistsSongs) {
  struct Case {
    const char* mWhat;
    // The call is wrapped so that the table can hold different message functions side by side. The
    // lambdas refer to song and artist, which therefore have to outlive the loop that calls them.
    std::function<std::optional<std::string>()> mMessage;
    std::optional<std::string> mExpected;
  };
  const VxJson song = SongRecord(0);
  const VxJson artist = ArtistRecord(0);  // 3 discoveries, no remixes
  // The cases fix the order of the decisions. An unlisted discovery gets its own message even with
  // 4 comments that are loaded. A count of 0, or no count of remixes at all, means "none" whether
  // or not anything was loaded. What remains is the request to load, which disappears once the
  // records are there.
  const std::vector<Case> cases = {
      {"unlisted discovery",
       [&] {
         return VxCommentsMessage(With(song, {{"listed", 0}, {"comments", 4}}), true);
       },
       VX_COMMENTS_UNLISTED},
      {"comments not loaded",
       [&] {
         return VxCommentsMessage(With(song, {{"comments", 4}}), false);
       },
       VX_COMMENTS_LOAD},
      {"comments loaded",
       [&] {
         return VxCommentsMessage(With(song, {{"comments", 4}}), true);
       },
       std::nullopt},
      {"no comments",
       [&] {
         return VxCommentsMessage(With(song, {{"comments", 0}}), false);
       },
       VX_COMMENTS_NONE},
      {"unlisted remix takes comments",
       [&] {
         return VxCommentsMessage(With(song, {{"type", 2}, {"listed", 0}, {"comments", 1}}), false);
       },
       VX_COMMENTS_LOAD},
      {"remixes not loaded",
       [&] {
         return VxRemixesMessage(With(song, {{"remixes", 2}}), false);
       },
       VX_REMIXES_LOAD},
      {"remixes loaded",
       [&] {
         return VxRemixesMessage(With(song, {{"remixes", 2}}), true);
       },
       std::nullopt},
      {"no remixes",
       [&] {
         return VxRemixesMessage(With(song, {{"remixes", 0}}), true);
       },
       VX_REMIXES_NONE},
      {"no count of remixes",
       [&] {
         return VxRemixesMessage(With(song, {{"remixes", nullptr}}), false);
       },
       VX_REMIXES_NONE},
      {"artist's discoveries not loaded",
       [&] { return VxArtistSongsMessage(artist, VX_LIST_ARTIST_DISCOVERIES, false); }, VX_ARTIST_SONGS_LOAD},
      {"artist's discoveries loaded", [&] { return VxArtistSongsMessage(artist, VX_LIST_ARTIST_DISCOVERIES, true); },
       std::nullopt},
      {"artist without remixes", [&] { return VxArtistSongsMessage(artist, VX_LIST_ARTIST_REMIXES, true); },
       VX_ARTIST_SONGS_NONE},
  };
  // An empty optional means that no message row is due and the records themselves are to be shown.
  for (const Case& c : cases) EXPECT_EQ(c.mMessage(), c.mExpected) << c.mWhat;

  // The message row of an artist without remixes is an ordinary row: picking it reports 0 and the name.
  CountingPictures pictures;
  VxArtistSongList list;
  list.SetListName("ArtistRemixesList");
  // The optional may be dereferenced because an artist with no remixes gets a message whether or
  // not the songs were loaded. The table above passes true for this artist and this call passes
  // false.
  list.ShowMessageRow(
      VxArtistSongMessageRow(*VxArtistSongsMessage(artist, VX_LIST_ARTIST_REMIXES, false), pictures.mPictures));
  ASSERT_EQ(list.RowCount(), 1);
  EXPECT_EQ(TextOf(list.Rows()[0], "song_info"), "[color=#999999]No songs submitted[/color]");
  // The date column of a message row holds one space, not an empty text, and the remix row below
  // does the same.
  EXPECT_EQ(TextOf(list.Rows()[0], "submit_date"), " ");
  EXPECT_EQ(PictureOf(list.Rows()[0], "cover"), "blank");
  std::vector<Pick> picks;
  list.SetPickHandler([&](int aIndex, const std::string& aName) { picks.push_back({aIndex, aName}); });
  Show(list);
  VxClickRow(list, 0);
  // A message row has no record behind it, yet its pick carries position 0. A pick handler must
  // therefore not take the position as proof that a record exists.
  EXPECT_EQ(picks, (std::vector<Pick>{{0, "ArtistRemixesList"}}));

  VxCommentList comments;
  comments.ShowMessageRow(VxCommentMessageRow(VX_COMMENTS_LOAD, pictures.mPictures));
  EXPECT_EQ(TextOf(comments.Rows()[0], "author_comment"), VX_COMMENTS_LOAD);
  EXPECT_EQ(PictureOf(comments.Rows()[0], "avatar"), "avatar 0") << "the avatar of an empty description";
  VxRemixList remixes;
  remixes.ShowMessageRow(VxRemixMessageRow(VX_REMIXES_NONE, pictures.mPictures));
  EXPECT_EQ(TextOf(remixes.Rows()[0], "remixer_info"), VX_REMIXES_NONE);
  EXPECT_EQ(TextOf(remixes.Rows()[0], "remix_date"), " ");
}

// ---- The lists ----

TEST(VxFeedList, EveryInstanceReportsItsPicksWithItsName) {
  // The sets collect the names seen so far; insert reports false for a repeated one, which would
  // make a lookup or a pick ambiguous.
  std::set<std::string> objectNames;
  std::set<std::string> listNames;
  for (const VxFeedListInstance& instance : VX_FEED_LIST_INSTANCES) {
    SCOPED_TRACE(instance.mListName);
    EXPECT_TRUE(objectNames.insert(instance.mObjectName).second);
    EXPECT_TRUE(listNames.insert(instance.mListName).second);
    // Compares addresses: the lookup must return the table's own entry, not merely one with equal
    // contents.
    EXPECT_EQ(VxFeedListByName(instance.mListName), &instance);

    std::unique_ptr<VxFeedList> list = MakeList(instance.mObjectName);
    list->SetListName(instance.mListName);
    std::vector<VxJson> records;
    records.reserve(5);
    for (int i = 0; i < 5; ++i) records.push_back(RecordFor(*list, i));
    CountingPictures pictures;
    // The click below needs row 3, so the test stops here if any of the five records was left out.
    ASSERT_EQ(list->ShowRecords(Records(records), pictures.mPictures, kNow), 5);
    std::vector<Pick> picks;
    // The handler runs before the list stores the new pick, so code inside it must use aIndex;
    // LastPickedIndex still gives the previous pick, or -1 when there was none.
    list->SetPickHandler([&](int aIndex, const std::string& aName) {
      picks.push_back({aIndex, aName});
      EXPECT_EQ(list->LastPickedIndex(), -1) << "the pick is remembered once the handler has returned";
    });
    Show(*list);
    VxClickRow(*list, 3);
    // One click must give exactly one report. Row 3 is used because a wrong default of 0 could not
    // pass for it.
    EXPECT_EQ(picks, (std::vector<Pick>{{3, instance.mListName}}));
    EXPECT_EQ(list->LastPickedIndex(), 3);
  }
  // The std::string on the right makes this a comparison of characters, even if the name is held
  // as a plain character pointer.
  EXPECT_EQ(VxFeedListByName("CommunityActivityList")->mObjectName, std::string("activityList"));
  EXPECT_EQ(VxFeedListByName("ArtistRemixesList")->mListKind, VX_LIST_ARTIST_REMIXES);
  // An unknown name gives a null pointer, so callers have to test the result before they use it.
  EXPECT_EQ(VxFeedListByName("Other"), nullptr);
}

TEST(VxFeedList, RecordsLeftOutAreLoggedAndPicksStillNameTheirRecords) {
  LogCapture log;
  CountingPictures pictures;
  VxChartList chart;
  chart.SetListName("ChartsList");
  std::vector<VxJson> records;
  records.reserve(6);
  for (int i = 0; i < 6; ++i) records.push_back(SongRecord(i));
  // Entries 1 and 3 are spoilt here and a null is appended as entry 6. Of the 7 entries, rows 0,
  // 1, 2 and 3 then stand for records 0, 2, 4 and 5, and the expectations below follow from this
  // mapping.
  records[1].erase("score");
  records[3]["type"] = "remix";
  VxServerRecordList list = Records(records);
  list.push_back(nullptr);
  ASSERT_EQ(chart.ShowRecords(list, pictures.mPictures, kNow), 4);
  EXPECT_EQ(pictures.mCovers, 4);
  const std::vector<std::string> lines = log.TakeLines();
  // The omissions of one showing share a single line that names each entry by its position in the
  // server's list, so a long list with many bad records does not flood the log.
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("The list of chart leaves out 3 of 7 entries; entry 1: \"score\" is missing; entry 3: "
                          "\"type\" is no whole number; entry 6: the entry is no dictionary"),
            std::string::npos)
      << lines[0];

  std::vector<Pick> picks;
  // The handler receives the position in the server's list, not the row. The two differ as soon as
  // a record is left out: row 1 reports 2 here.
  chart.SetPickHandler([&](int aIndex, const std::string& aName) { picks.push_back({aIndex, aName}); });
  Show(chart);
  chart.SelectRow(0);  // the page selects the first row after a refill
  VxClickRow(chart, 1);
  VxClickRow(chart, 2);
  // Takes a record position, unlike SelectRow: record 5 sits in row 3, and selecting it reports a
  // pick of 5 just as a click would.
  chart.SelectRecord(5);
  chart.SelectRecord(3);  // left out: nothing
  EXPECT_EQ(picks, (std::vector<Pick>{{0, "ChartsList"}, {2, "ChartsList"}, {4, "ChartsList"}, {5, "ChartsList"}}));
  // The two lookups are inverses for the rows that exist. Both give -1 otherwise: row 4 lies past
  // the end, and record 1 has no row.
  EXPECT_EQ(chart.RecordIndexOfRow(1), 2);
  EXPECT_EQ(chart.RecordIndexOfRow(4), -1);
  EXPECT_EQ(chart.RowOfRecord(4), 2);
  EXPECT_EQ(chart.RowOfRecord(1), -1);
  EXPECT_EQ(TextOf(chart.Rows()[1], "rank"), "3");
  // Records left out are a matter for the log line; they raise no error report.
  EXPECT_TRUE(log.TakeCodes().empty());

  // A list with nothing usable is empty; nothing is selected.
  chart.ShowRecords(Records({VxJson::object()}), pictures.mPictures, kNow);
  // Showing records replaces the earlier rows even when no new one can be built, so the four old
  // rows must not stay behind.
  EXPECT_EQ(chart.RowCount(), 0);
  EXPECT_EQ(chart.SelectedRow(), -1);
}

TEST(VxFeedList, RenewingInPlaceChangesOnlyTheValuesThatChange) {
  LogCapture log;
  CountingPictures pictures;
  VxChartList chart;
  std::vector<VxJson> records = {SongRecord(0), SongRecord(1), SongRecord(2)};
  // The records are held through pointers. The changes made below through list[1] and its
  // neighbours are therefore what RenewRows reads when it is handed the same list again.
  VxServerRecordList list = Records(records);
  chart.ShowRecords(list, pictures.mPictures, kNow);
  chart.SelectRow(1);
  (*list[1])["rank"] = 40;
  (*list[1])["score"] = 1;
  (*list[1])["likes"] = 99;
  // The clock moves on by two days and the record changes as well. In the chart the age follows,
  // while rank and score keep the values of the last build.
  ASSERT_TRUE(chart.RenewRows(list, kNow + 2 * kDay));
  EXPECT_EQ(TextOf(chart.Rows()[1], "upload_date"), "2 days ago");
  EXPECT_EQ(TextOf(chart.Rows()[1], "rank"), "2") << "ranks change only when the rows are built again";
  EXPECT_EQ(TextOf(chart.Rows()[1], "score"), "999");
  // Renewal keeps the rows themselves, so the selection and the last pick survive it; filling the
  // list again would put both at risk.
  EXPECT_EQ(chart.SelectedRow(), 1);
  EXPECT_EQ(chart.LastPickedIndex(), 1);
  EXPECT_EQ(pictures.mCovers, 3) << "no picture is drawn again";

  VxCommunitySongList songs;
  // This list is built after likes of record 1 became 99, so that value is there from the start.
  // The likes of record 2 change afterwards and test the renewal, including the cap at the largest
  // 64-bit number.
  songs.ShowRecords(list, pictures.mPictures, kNow);
  (*list[2])["likes"] = 1e40;
  ASSERT_TRUE(songs.RenewRows(list, kNow));
  EXPECT_EQ(TextOf(songs.Rows()[2], "likes"), "9223372036854775807");
  EXPECT_EQ(TextOf(songs.Rows()[1], "likes"), "99");

  VxArtistList artists;
  VxServerRecordList users = Records({ArtistRecord(0), ArtistRecord(1)});
  artists.ShowRecords(users, pictures.mPictures, kNow);
  (*users[0])["followers"] = 7;
  (*users[0])["score"] = 12;
  (*users[0])["rank"] = 9;
  (*users[0])["display_name"] = "Renamed";
  // Which values are renewed depends on the kind of list: for artists the followers, the score and
  // the age follow the record, while rank and name wait for the next build. The chart above keeps
  // even its score.
  ASSERT_TRUE(artists.RenewRows(users, kNow + 30 * kDay));
  EXPECT_EQ(TextOf(artists.Rows()[0], "followers"), "7");
  EXPECT_EQ(TextOf(artists.Rows()[0], "score"), "12");
  EXPECT_EQ(TextOf(artists.Rows()[0], "joined"), "2 months ago");
  EXPECT_EQ(TextOf(artists.Rows()[0], "rank"), "1");
  EXPECT_EQ(TextOf(artists.Rows()[0], "artist"), "User 0");

  // A renewal whose record went bad keeps the row's values.
  (*users[1])["followers"] = "many";
  // True means that the list fits the rows, not that every value was taken over. The unreadable
  // count leaves "10" in place and raises no report.
  ASSERT_TRUE(artists.RenewRows(users, kNow));
  EXPECT_EQ(TextOf(artists.Rows()[1], "followers"), "10");
  EXPECT_TRUE(log.TakeCodes().empty());

  // Rows from another list are not renewed: reported, and the page builds them again.
  list.pop_back();
  // Two records no longer fit the three rows of the chart. The count is checked before any value
  // is written, so the old age remains and the caller has to act on the false result.
  EXPECT_FALSE(chart.RenewRows(list, kNow));
  EXPECT_EQ(log.TakeCodes(), std::vector<std::int64_t>{VX_SITE_FEED_RENEW_COUNT});
  EXPECT_EQ(TextOf(chart.Rows()[1], "upload_date"), "2 days ago");
  VxCommentList comments;
  comments.ShowMessageRow(VxCommentMessageRow(VX_COMMENTS_NONE, pictures.mPictures));
  // A list that shows a message row cannot be renewed either, but this is an ordinary state and so
  // it is not reported.
  EXPECT_FALSE(comments.RenewRows({}, kNow));
  EXPECT_TRUE(log.TakeCodes().empty());
}

TEST(VxFeedList, ServerTextsShowAsTypedInEveryList) {
  // The text mixes HTML tags, a closing and an opening tag of the markup, and an HTML entity. Each
  // would be lost or change the look of the row if it were interpreted; even "&amp;" has to appear
  // with all its five characters.
  const std::string hostile = "<b>x</b> [/color][b]y &amp;";
  struct Case {
    std::function<std::unique_ptr<VxFeedList>()> mMake;
    VxJson mRecord;
  };
  // The text goes into the fields that people can write, such as names, comments, descriptions and
  // titles, so both the markup columns and the plain ones are covered.
  const std::vector<Case> cases = {
      {[] { return std::make_unique<VxCommentList>(); },
       With(CommentRecord(0), {{"display_name", hostile}, {"comment", hostile}})},
      {[] { return std::make_unique<VxRemixList>(); },
       With(SongRecord(0), {{"display_name", hostile}, {"song_desc", hostile}})},
      {[] { return std::make_unique<VxCommunitySongList>(); },
       With(SongRecord(0), {{"artist", hostile}, {"title", hostile}})},
      {[] { return std::make_unique<VxChartList>(); }, With(SongRecord(0), {{"artist", hostile}, {"title", hostile}})},
      {[] { return std::make_unique<VxArtistSongList>(); },
       With(SongRecord(0), {{"artist", hostile}, {"title", hostile}})},
      {[] { return std::make_unique<VxActivityList>(); }, With(ActivityRecord(0), {{"display_name", hostile}})},
      {[] { return std::make_unique<VxNotificationList>(); }, With(NotificationRecord(0), {{"display_name", hostile}})},
      {[] { return std::make_unique<VxArtistList>(); }, With(ArtistRecord(0), {{"display_name", hostile}})},
  };
  for (const Case& c : cases) {
    std::unique_ptr<VxFeedList> list = c.mMake();
    SCOPED_TRACE(list->RowKind().mListWord);
    CountingPictures pictures;
    ASSERT_EQ(list->ShowRecords(Records({c.mRecord}), pictures.mPictures, kNow), 1);
    // What the row shows, as the accessibility text gives it: the server's text, as typed.
    const QString shown = list->model()->index(0, 0).data().toString();
    EXPECT_TRUE(shown.contains(QString::fromStdString(hostile))) << shown.toStdString();
    for (const VxRowColumn& column : list->RowDelegate()->Columns()) {
      // Plain columns do not pass through the markup conversion, so there is no HTML to look at
      // for them.
      if (column.mKind != VxRowColumnKind::Markup) continue;
      const QString html = VxMarkupToHtml(list->Rows()[0].Value(column.mKey).toString());
      // Searches for the typed tag together with its following letter, because the conversion may
      // add tags of its own. A correctly escaped text has "&lt;b&gt;x" in this place.
      EXPECT_FALSE(html.contains(QStringLiteral("<b>x"))) << html.toStdString();
    }
    Show(*list);
    // Paints the row as well, so the delegate has to cope with the text and not just the model.
    EXPECT_FALSE(list->grab().isNull());
  }
}

// ---- Pictures ----

TEST(VxFeedList, AvatarsAreDrawnOncePerDescription) {
  CountingPictures pictures;
  VxActivityList activity;
  std::vector<VxJson> records;
  records.reserve(60);
  for (int i = 0; i < 60; ++i) records.push_back(ActivityRecord(i));  // 40 users
  activity.ShowRecords(Records(records), pictures.mPictures, kNow);
  // The 60 activities come from 40 users, so 20 rows reuse an avatar. Covers are requested for
  // each row, which gives 60.
  EXPECT_EQ(pictures.mAvatars, 40);
  EXPECT_EQ(pictures.mCovers, 60);
  activity.ShowRecords(Records(records), pictures.mPictures, kNow);
  // The avatars are held by the VxFeedPictures object, so filling the list again with the same
  // object draws none. A new object would start without any.
  EXPECT_EQ(pictures.mAvatars, 40);
  EXPECT_EQ(pictures.mPictures.AvatarsHeld(), 40u);

  // Avatars drawn large are kept at the rows' size.
  VxFeedPictures large(
      {}, [](const std::string&, std::int64_t, const std::string&) { return QImage(300, 300, QImage::Format_ARGB32); },
      QImage());
  // The source returns 300 x 300 pixels, and the picture is reduced when it is taken in, so a held
  // avatar costs no more memory than a row needs.
  EXPECT_EQ(large.Avatar("1,DEF,0,1,2,3,Ab", 1, "Ab").size(), QSize(VX_FEED_AVATAR_SIDE, VX_FEED_AVATAR_SIDE));
  EXPECT_TRUE(large.SongCover(1, 2, "", "", "").isNull()) << "no cover source: no cover";
  // Without sources the pictures are null images, and no empty function is called, so a default
  // object can be used where no pictures are wanted.
  EXPECT_TRUE(VxFeedPictures().Avatar("x", 1, "y").isNull());
}

// Joins the real cover and avatar makers on one media shelf. The shelf needs its folder before its
// libraries are opened, and it is opened before the avatar maker is prepared. A failed ASSERT in
// SetUp keeps the test body from running on a half-prepared shelf.
class FeedWithHub : public ::testing::Test {
 protected:
  void SetUp() override {
    mShelf = std::make_shared<VxMediaShelf>();
    mShelf->SetFolder(VX_MEDIA_SET);
    ASSERT_EQ(mShelf->OpenLibraries(), 0);
    mHub.SetMediaShelf(mShelf);
    ASSERT_EQ(mAvatars.Prepare(mShelf), 0);
  }
  std::shared_ptr<VxMediaShelf> mShelf;
  VxCommunityHub mHub;
  VxAvatarMaker mAvatars;
};

TEST_F(FeedWithHub, TwoHundredRowsWithCoversAndAvatarsFromTheCachesOpenQuickly) {
  VxFeedPictures pictures = HubPictures(mHub, mAvatars, *mShelf);
  std::vector<VxJson> records;
  records.reserve(200);
  // The 200 activities use 25 different cover texts, so the cover of song i depends on i modulo
  // 25.
  for (int i = 0; i < 200; ++i) records.push_back(ActivityRecord(i, CoverText(*mShelf, i % 25)));
  const VxServerRecordList list = Records(records);
  // The hub composes 25 covers; the songs that share a cover text get the same picture in its caches.
  for (int i = 0; i < 200; ++i) {
    // Even numbers are discoveries and odd ones remixes, as in ActivityRecord. The kinds have to
    // agree, since each has its own cache and a cover stored under the other kind would not be
    // found.
    const int type = i % 2 == 0 ? VX_SONG_KIND_DISCOVERY : VX_SONG_KIND_REMIX;
    // The numbers i and i + 25 share a cover text but differ in kind, so the first 50 songs bring
    // each text into both caches.
    if (i < 50) {
      ASSERT_NE(mHub.GetSongCover(type, 1000 + i, CoverText(*mShelf, i % 25), "A", "T"), nullptr);
    } else {
      const auto cache = type == VX_SONG_KIND_DISCOVERY ? mHub.GetDiscoveryCovers() : mHub.GetRemixCovers();
      // Going back to i modulo 50 keeps both the kind and the text. Song 137 is a remix with text
      // 12; 137 modulo 50 is 37, also odd, and 37 modulo 25 is again 12. The picture is stored
      // under the song's own id, which is how its row asks for it.
      cache->AddImage(1000 + i, cache->GetImage(1000 + i % 50));
    }
  }
  VxActivityList activity;
  activity.resize(900, 700);
  activity.show();
  VxSettle();
  // The first showing draws the avatars (40 users).
  ASSERT_EQ(activity.ShowRecords(list, pictures, kNow), 200);
  EXPECT_EQ(pictures.AvatarsHeld(), 40u);
  const QImage cover = activity.Rows()[0].Value("cover").value<QImage>();
  // The covers reach the rows at the community size, and the avatars at the smaller side used for
  // rows.
  EXPECT_EQ(cover.size(), QSize(VX_COMMUNITY_COVER_SIZE, VX_COMMUNITY_COVER_SIZE));
  EXPECT_EQ(activity.Rows()[0].Value("avatar").value<QImage>().size(), QSize(VX_FEED_AVATAR_SIDE, VX_FEED_AVATAR_SIDE));

  // Shown again from the caches, with the same avatars held (the time of this, goal 100 ms, is measured
  // by bench/VxFeedLists).
  ASSERT_EQ(activity.ShowRecords(list, pictures, kNow), 200);
  // Paints at once instead of waiting for the event loop, so the painting has happened before the
  // last check.
  activity.repaint();
  // The number held is unchanged, so neither the second showing nor the painting added an avatar.
  EXPECT_EQ(pictures.AvatarsHeld(), 40u);
}
