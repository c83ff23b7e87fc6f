// The community's reads: the share check, song lists and chart halves, song information, activity,
// notifications, comments and artist lists.
#include <algorithm>
#include <deque>
#include <queue>
#include <string>
#include <tuple>
#include <vector>

#include "VxConstants.h"
#include "VxRefBackEnd.h"
#include "VxRefCommunity.h"
#include "VxRefCommunityStore.h"
#include "VxRefDatabase.h"
#include "VxRefFields.h"

namespace {

// What a song list asks for, from the list key of the request.
struct ListQuery {
  int mType = 0;                 // songs of this type
  std::string mWhere;            // conditions after the type's (constant fragments only)
  const char* mOrder = nullptr;  // ORDER BY
  bool mListedOnly = true;
  bool mRanked = false;     // chart rows carry "rank"
  bool mByMe = false;       // ?3 is the requesting member (else the key's user)
  bool mSuggested = false;  // the followed artists' songs first (VX_REF_SUGGESTED_WHERE)
};

std::int64_t Item(const std::vector<std::string>& aItems, std::size_t aIndex, const char* aWhat) {
  return VxRefIntItem(aItems.at(aIndex), aWhat);
}

[[noreturn]] void NotOffered(std::int64_t aKind, std::int64_t aFilter) {
  throw VxRefFieldError("the list kind " + std::to_string(aKind) + " with the filter " + std::to_string(aFilter) +
                        " is not offered");
}

ListQuery QueryOf(std::int64_t aKind, std::int64_t aFilter) {
  ListQuery query;
  switch (aKind) {
    case VX_LIST_DISCOVERIES:
    case VX_LIST_ARTIST_DISCOVERIES:
      query.mType = VX_REF_DISCOVERY;
      break;
    case VX_LIST_REMIXES:
    case VX_LIST_DISCOVERY_REMIXES:
    case VX_LIST_REMIX_REMIXES:
    case VX_LIST_CHART_REMIXES:
    case VX_LIST_ARTIST_REMIXES:
      query.mType = VX_REF_REMIX;
      break;
    default:
      NotOffered(aKind, aFilter);
  }
  const bool browsing = aKind == VX_LIST_DISCOVERIES || aKind == VX_LIST_REMIXES;
  const bool remixesOfSong =
      aKind == VX_LIST_DISCOVERY_REMIXES || aKind == VX_LIST_REMIX_REMIXES || aKind == VX_LIST_CHART_REMIXES;
  const bool artistSongs = aKind == VX_LIST_ARTIST_DISCOVERIES || aKind == VX_LIST_ARTIST_REMIXES;
  switch (aFilter) {
    case VX_FILTER_SUGGESTED:
      if (!browsing) NotOffered(aKind, aFilter);
      query.mWhere = VX_REF_SUGGESTED_WHERE;
      query.mOrder = VX_REF_CHART_ORDER;
      query.mByMe = true;
      query.mSuggested = true;
      break;
    case VX_FILTER_LATEST:
      if (!browsing) NotOffered(aKind, aFilter);
      query.mOrder = VX_REF_LATEST_ORDER;
      break;
    case VX_FILTER_MOST_LIKED:
      if (!browsing) NotOffered(aKind, aFilter);
      query.mOrder = VX_REF_MOST_LIKED_ORDER;
      break;
    case VX_FILTER_USER_SONGS:
      if (!browsing && !artistSongs) NotOffered(aKind, aFilter);
      query.mWhere = " AND s.user_id = ?3";
      query.mOrder = VX_REF_LATEST_ORDER;
      break;
    case VX_FILTER_SELECTED_SONG:
      // One song, listed or not (the song a remix was made from may be unlisted).
      if (!browsing) NotOffered(aKind, aFilter);
      query.mWhere = " AND ?4 = s.type AND s.id = ?5";
      query.mOrder = VX_REF_LATEST_ORDER;
      query.mListedOnly = false;
      break;
    case VX_FILTER_SONG_REMIXES:
      if (!(remixesOfSong || aKind == VX_LIST_REMIXES)) NotOffered(aKind, aFilter);
      query.mWhere = " AND s.origin_type = ?4 AND s.origin_id = ?5";
      query.mOrder = VX_REF_LATEST_ORDER;
      break;
    case VX_FILTER_CHART_GLOBAL:
    case VX_FILTER_CHART_DISCOVERIES:
    case VX_FILTER_CHART_REMIXES:
      if (!browsing) NotOffered(aKind, aFilter);
      query.mOrder = VX_REF_CHART_ORDER;
      query.mRanked = true;
      break;
    case VX_FILTER_CHART_OWN:
    case VX_FILTER_CHART_OWN_DISCOVERIES:
    case VX_FILTER_CHART_OWN_REMIXES:
      if (!browsing) NotOffered(aKind, aFilter);
      query.mWhere = " AND s.user_id = ?3";
      query.mOrder = VX_REF_CHART_ORDER;
      query.mRanked = true;
      query.mByMe = true;
      break;
    default:
      NotOffered(aKind, aFilter);
  }
  return query;
}

}  // namespace

// The songs of the artists aMember follows, in the chart's order, at most aRows: the (type, id) of
// each. Every artist's songs are read along the artist's own index in that order, a few rows at a
// time and only as far as the merge of all of them takes them, so that the page and a few rows per
// artist are read, however many songs the artists have.
std::vector<std::int64_t> VxRefFollowedArtistsSongs(VxRefConnection& aReader, std::int64_t aMember, int aType,
                                                    std::int64_t aGenre, std::int64_t aRows) {
  const bool byGenre = aGenre != VX_GENRE_ALL;
  const std::string first = VxRefFollowedArtistSongsText(byGenre, false);
  const std::string after = VxRefFollowedArtistSongsText(byGenre, true);
  struct Row {
    std::int64_t mScore, mTime, mId;
    bool operator<(const Row& aOther) const {
      return std::tie(mScore, mTime, mId) < std::tie(aOther.mScore, aOther.mTime, aOther.mId);
    }
  };
  struct Artist {
    std::int64_t mId;
    std::deque<Row> mRows;  // read and not yet taken
    bool mAllRead = false;
  };
  std::vector<Artist> artists;
  {
    VxRefStatement followed(aReader, "SELECT followed_id FROM follows WHERE follower_id = ?1");
    followed.Bind(1, aMember);
    while (followed.Step()) artists.push_back({followed.Int(0), {}, false});
  }
  // Reads the artist's next rows (after the last one taken, aLast).
  const auto readMore = [&](Artist& aArtist, const Row* aLast, std::int64_t aCount) {
    VxRefStatement next(aReader, aLast ? after : first);
    next.Bind(1, aArtist.mId).Bind(2, aType).Bind(4, aMember).Bind(8, aCount);
    if (byGenre) next.Bind(3, aGenre);
    if (aLast) next.Bind(5, aLast->mScore).Bind(6, aLast->mTime).Bind(7, aLast->mId);
    std::int64_t got = 0;
    while (next.Step()) {
      aArtist.mRows.push_back({next.Int(0), next.Int(1), next.Int(2)});
      ++got;
    }
    aArtist.mAllRead = got < aCount;
  };
  // The best row of each artist; the best of them is taken, and its artist's next row comes in.
  std::priority_queue<std::pair<Row, std::size_t>> best;
  for (std::size_t a = 0; a < artists.size(); ++a) {
    readMore(artists[a], nullptr, 1);
    if (!artists[a].mRows.empty()) best.push({artists[a].mRows.front(), a});
  }
  constexpr std::int64_t kRowsAtOnce = 16;
  std::vector<std::int64_t> ids;
  while (!best.empty() && static_cast<std::int64_t>(ids.size()) < aRows) {
    const auto [row, a] = best.top();
    best.pop();
    ids.push_back(row.mId);
    Artist& artist = artists[a];
    artist.mRows.pop_front();
    if (artist.mRows.empty() && !artist.mAllRead) {
      readMore(artist, &row, std::min(kRowsAtOnce, aRows - static_cast<std::int64_t>(ids.size())));
    }
    if (!artist.mRows.empty()) best.push({artist.mRows.front(), a});
  }
  return ids;
}

const char* const VX_REF_LATEST_ORDER = " ORDER BY s.upload_time DESC, s.id DESC ";
const char* const VX_REF_MOST_LIKED_ORDER = " ORDER BY s.likes DESC, s.upload_time DESC, s.id DESC ";
// Suggested songs: the songs of the artists the member follows first, then the others, each part by
// score (the chart's order); never the member's own songs nor the songs the member liked. The two
// parts are read one after the other, each along indexes in its order: the followed artists' songs as
// a merge of each artist's songs by score (VxRefFollowedArtistsSongs; on PostgreSQL, where each statement
// is a round trip, two statements that read each artist's songs down to a bound of the page,
// VxRefFollowedArtistsBoundText), then the chart, passing over those artists. The likes and follows of the member are looked up for each song read (LIMIT 1 OFFSET 0
// keeps the look-up from being made a join, which PostgreSQL plans for a member of few likes and
// follows, and which then reads them all for every song when the member has many).
const char* const VX_REF_SUGGESTED_WHERE =
    " AND s.user_id <> ?3 AND NOT EXISTS (SELECT 1 FROM likes l WHERE l.user_id = ?3 AND l.type = s.type "
    "AND l.song = s.id LIMIT 1 OFFSET 0)";
const char* const VX_REF_NOT_FOLLOWED_WHERE =
    " AND NOT EXISTS (SELECT 1 FROM follows f WHERE f.follower_id = ?3 AND f.followed_id = s.user_id LIMIT 1 "
    "OFFSET 0)";
const char* const VX_REF_SUGGESTED_ARTISTS_WHERE =
    " WHERE id <> ?1 AND discoveries + remixes > 0 AND NOT EXISTS (SELECT 1 FROM follows f "
    "WHERE f.follower_id = ?1 AND f.followed_id = users.id LIMIT 1 OFFSET 0)";

namespace {

// One followed artist's songs of the type that the member did not like, in the chart's order, along
// the artist's own index in that order (songs_user_chart, songs_user_genre_chart): the placeholders or
// expressions of the artist, type, genre (none: every genre) and member, a further condition and the
// rows.
std::string ArtistSongsText(const char* aColumns, const char* aArtist, const char* aType, const char* aGenre,
                            const char* aMember, const char* aCondition, const char* aRows) {
  return std::string("SELECT ") + aColumns + " FROM songs s WHERE s.user_id = " + aArtist + " AND s.type = " + aType +
         " AND s.listed = 1" + (aGenre ? std::string(" AND s.genre = ") + aGenre : "") +
         " AND NOT EXISTS (SELECT 1 FROM likes l WHERE l.user_id = " + aMember +
         " AND l.type = s.type AND l.song = s.id LIMIT 1 OFFSET 0)" + aCondition + VX_REF_CHART_ORDER + "LIMIT " +
         aRows;
}

}  // namespace

std::string VxRefFollowedArtistSongsText(bool aGenre, bool aAfter) {
  return ArtistSongsText("s.score, s.upload_time, s.id", "?1", "?2", aGenre ? "?3" : nullptr, "?4",
                         aAfter ? " AND (s.score, s.upload_time, s.id) < (?5, ?6, ?7)" : "", "?8");
}

// A sample of the followed artists' songs: the first few of each artist, about two pages in all. Its
// page-th row is a real row of the list, so that the page lies at it or above it.
std::string VxRefFollowedArtistsBoundText(bool aGenre) {
  return "SELECT s.score, s.upload_time, s.id FROM follows f CROSS JOIN LATERAL (" +
         ArtistSongsText(
             "s.score, s.upload_time, s.id", "f.followed_id", "?1", aGenre ? "?2" : nullptr, "?3", "",
             "(SELECT (2 * ?6 + COUNT(*) - 1) / GREATEST(COUNT(*), 1) FROM follows WHERE follower_id = ?3)") +
         ") s WHERE f.follower_id = ?3" + VX_REF_CHART_ORDER + "OFFSET ?6 - 1 LIMIT 1";
}

// Each followed artist's songs down to the bound at most, the best page of all of them, then the
// records of that page.
std::string VxRefFollowedArtistsPageText(bool aGenre, bool aBounded) {
  return std::string("SELECT ") + VX_REF_SONG_COLUMNS + " FROM (SELECT s.* FROM follows f CROSS JOIN LATERAL (" +
         ArtistSongsText("*", "f.followed_id", "?1", aGenre ? "?2" : nullptr, "?3",
                         aBounded ? " AND (s.score, s.upload_time, s.id) >= (?7, ?8, ?9)" : "", "?6") +
         ") s WHERE f.follower_id = ?3" + VX_REF_CHART_ORDER + "LIMIT ?6) s" + VX_REF_SONG_JOINS + VX_REF_CHART_ORDER;
}

VxJson VxRefCommunity::Check(const std::vector<std::string>& aItems) {
  const std::int64_t songId = Item(aItems, 1, "the song id");
  NeedSession(aItems);
  VxJson answer = VxRefStatus(VX_REF_OK);
  answer["exists"] = false;
  answer["listed"] = 0;
  answer["upload_id"] = 0;
  if (songId <= 0) return answer;
  // On the database itself, not a replica behind it: an upload follows the answer.
  auto reader = mDb.Read();
  // A listed discovery of the song id answers before an unlisted one.
  VxRefStatement find(reader,
                      "SELECT id, listed FROM songs WHERE song_id = ?1 AND type = 1 ORDER BY listed DESC, id LIMIT 1");
  find.Bind(1, songId);
  if (find.Step()) {
    answer["exists"] = true;
    answer["listed"] = find.Int(1);
    answer["upload_id"] = find.Int(0);
  }
  return answer;
}

VxJson VxRefCommunity::List(const std::vector<std::string>& aItems) {
  const std::int64_t kind = Item(aItems, 1, "the list kind");
  const std::int64_t filter = Item(aItems, 2, "the filter");
  const std::int64_t genre = Item(aItems, 3, "the genre");
  const std::int64_t songType = Item(aItems, 4, "the song type");
  const std::int64_t songId = Item(aItems, 5, "the song's upload id");
  const std::int64_t userId = Item(aItems, 6, "the user id");
  if (genre != VX_GENRE_ALL && (genre < 0 || genre > VX_GENRE_LAST)) {
    throw VxRefFieldError("the genre must be -1 or lie in 0 .. 78");
  }
  const ListQuery query = QueryOf(kind, filter);
  const std::int64_t me = NeedSession(aItems);

  // The rows of one statement: every song of the list, or the second part of the suggested songs.
  const auto sqlOf = [&](bool aNotFollowed) {
    std::string where = "WHERE s.type = ?1";
    if (query.mListedOnly) where += " AND s.listed = 1";
    if (genre != VX_GENRE_ALL) where += " AND s.genre = ?2";
    where += query.mWhere;
    if (aNotFollowed) where += VX_REF_NOT_FOLLOWED_WHERE;
    return std::string("SELECT ") + VX_REF_SONG_COLUMNS + " FROM songs s" + VX_REF_SONG_JOINS + where + query.mOrder +
           "LIMIT ?6";
  };
  const std::int64_t member = query.mByMe ? me : userId;

  return mDb.ReadBehind([&](VxRefReader& reader) {
    VxJson result = VxJson::array();
    const auto read = [&](bool aNotFollowed) {
      VxRefStatement find(reader, sqlOf(aNotFollowed));
      find.Bind(1, query.mType).Bind(2, genre).Bind(3, member).Bind(4, songType).Bind(5, songId);
      find.Bind(6, VX_REF_SONG_LIST_ROWS - static_cast<std::int64_t>(result.size()));
      while (find.Step()) result.push_back(VxRefSongRecord(find));
    };
    if (query.mSuggested) {
      mDb.BackEnd().AddFollowedArtistsSongs(reader, member, query.mType, genre, VX_REF_SONG_LIST_ROWS, result);
      if (static_cast<std::int64_t>(result.size()) < VX_REF_SONG_LIST_ROWS) read(true);
    } else {
      read(false);
    }
    if (query.mRanked && !result.empty()) {
      const auto ranks = VxRefGlobalChartRanks(reader);
      for (VxJson& song : result) {
        const auto it = ranks.find({song["type"].get<int>(), song["id"].get<std::int64_t>()});
        song["rank"] = it == ranks.end() ? 0 : it->second;
      }
    }
    VxJson answer = VxRefStatus(VX_REF_OK);
    answer["result"] = std::move(result);
    return answer;
  });
}

VxJson VxRefCommunity::SongInfo(const std::vector<std::string>& aItems) {
  const std::int64_t type = Item(aItems, 1, "the song type");
  const std::int64_t id = Item(aItems, 2, "the upload id");
  NeedSession(aItems);
  return mDb.ReadBehind([&](VxRefReader& reader) {
    VxRefStatement find(reader, std::string("SELECT ") + VX_REF_SONG_COLUMNS + " FROM songs s" + VX_REF_SONG_JOINS +
                                    "WHERE s.type = ?1 AND s.id = ?2");
    find.Bind(1, type).Bind(2, id);
    if (!find.Step()) throw VxRefRefused(VX_REF_NO_SUCH_SONG, "there is no such song");
    VxJson answer = VxRefStatus(VX_REF_OK);
    answer["result"] = VxJson::array({VxRefSongRecord(find)});
    return answer;
  });
}

namespace {

// A reference of an entry: the id, or null when the entry has none.
VxJson Reference(bool aSet, std::int64_t aId) { return aSet ? VxJson(aId) : VxJson(nullptr); }

// The song fields of an activity or notification entry: the discovery's or the remix's, the other
// reference null and its texts empty.
void PutSongOf(VxJson& aEntry, const VxRefStatement& aRow, int aTypeColumn) {
  const std::int64_t type = aRow.Int(aTypeColumn);
  const std::int64_t id = aRow.Int(aTypeColumn + 1);
  const bool discovery = type == VX_REF_DISCOVERY;
  const bool remix = type == VX_REF_REMIX;
  aEntry["disc_ref_id"] = Reference(discovery, id);
  aEntry["dcover"] = discovery ? aRow.Text(aTypeColumn + 2) : "";
  aEntry["dartist"] = discovery ? aRow.Text(aTypeColumn + 3) : "";
  aEntry["dtitle"] = discovery ? aRow.Text(aTypeColumn + 4) : "";
  aEntry["remix_ref_id"] = Reference(remix, id);
  aEntry["rcover"] = remix ? aRow.Text(aTypeColumn + 2) : "";
  aEntry["rartist"] = remix ? aRow.Text(aTypeColumn + 3) : "";
  aEntry["rtitle"] = remix ? aRow.Text(aTypeColumn + 4) : "";
}

}  // namespace

VxJson VxRefCommunity::Activity(const std::vector<std::string>& aItems) {
  const std::int64_t after = Item(aItems, 1, "the last activity id");
  NeedSession(aItems);
  return mDb.ReadBehind([&](VxRefReader& reader) {
    VxJson result = VxJson::array();
    VxRefStatement find(reader,
                        "SELECT a.id, u.avatar, a.user_id, u.display_name, a.time, a.comment_id, a.song_type, a.song, "
                        "s.cover, s.artist, s.title FROM activity a JOIN users u ON u.id = a.user_id "
                        "LEFT JOIN songs s ON s.type = a.song_type AND s.id = a.song "
                        "WHERE a.id > ?1 ORDER BY a.id DESC LIMIT ?2");
    // Entries below 0 wait for their number (VxRefFeedNumbering): no list shows them.
    find.Bind(1, std::max<std::int64_t>(after, 0)).Bind(2, VX_REF_ACTIVITY_ROWS);
    while (find.Step()) {
      VxJson entry = VxJson::object();
      entry["activity_id"] = find.Int(0);
      entry["avatar"] = find.Text(1);
      entry["user_id"] = find.Int(2);
      entry["display_name"] = find.Text(3);
      entry["activity_time"] = find.Int(4);
      entry["comm_ref_id"] = Reference(!find.IsNull(5), find.Int(5));
      PutSongOf(entry, find, 6);
      result.push_back(std::move(entry));
    }
    VxJson answer = VxRefStatus(VX_REF_OK);
    answer["result"] = std::move(result);
    return answer;
  });
}

VxJson VxRefCommunity::Notifications(const std::vector<std::string>& aItems) {
  const std::int64_t after = Item(aItems, 1, "the last notification id");
  const std::int64_t me = NeedSession(aItems);
  return mDb.ReadBehind([&](VxRefReader& reader) {
    VxJson result = VxJson::array();
    VxRefStatement find(reader,
                        "SELECT n.id, u.avatar, n.action_user_id, u.display_name, n.time, n.notif_type, n.comment_id, "
                        "n.song_type, n.song, s.cover, s.artist, s.title FROM notifications n "
                        "JOIN users u ON u.id = n.action_user_id "
                        "LEFT JOIN songs s ON s.type = n.song_type AND s.id = n.song "
                        "WHERE n.user_id = ?1 AND n.id > ?2 ORDER BY n.id DESC LIMIT ?3");
    find.Bind(1, me).Bind(2, std::max<std::int64_t>(after, 0)).Bind(3, VX_REF_ACTIVITY_ROWS);
    while (find.Step()) {
      VxJson entry = VxJson::object();
      entry["notif_id"] = find.Int(0);
      entry["avatar"] = find.Text(1);
      entry["action_user_id"] = find.Int(2);
      entry["display_name"] = find.Text(3);
      entry["notif_time"] = find.Int(4);
      entry["notif_type"] = find.Int(5);
      const bool comment = !find.IsNull(6);
      const std::int64_t type = find.Int(7);
      entry["dcomm_ref_id"] = Reference(comment && type == VX_REF_DISCOVERY, find.Int(6));
      entry["rcomm_ref_id"] = Reference(comment && type == VX_REF_REMIX, find.Int(6));
      PutSongOf(entry, find, 7);
      result.push_back(std::move(entry));
    }
    VxJson answer = VxRefStatus(VX_REF_OK);
    answer["result"] = std::move(result);
    return answer;
  });
}

VxJson VxRefCommunity::Comments(const std::vector<std::string>& aItems) {
  const std::int64_t type = Item(aItems, 1, "the song type");
  const std::int64_t id = Item(aItems, 2, "the upload id");
  NeedSession(aItems);
  return mDb.ReadBehind([&](VxRefReader& reader) {
    VxJson result = VxJson::array();
    if (!VxRefFindSong(reader, static_cast<int>(type), id))
      throw VxRefRefused(VX_REF_NO_SUCH_SONG, "there is no such song");
    VxRefStatement find(
        reader,
        "SELECT u.avatar, c.user_id, u.display_name, c.comment, c.time FROM comments c "
        "JOIN users u ON u.id = c.user_id WHERE c.type = ?1 AND c.song = ?2 ORDER BY c.id DESC LIMIT ?3");
    find.Bind(1, type).Bind(2, id).Bind(3, VX_REF_COMMENT_ROWS);
    while (find.Step()) {
      VxJson comment = VxJson::object();
      comment["avatar"] = find.Text(0);
      comment["user_id"] = find.Int(1);
      comment["display_name"] = find.Text(2);
      comment["comment"] = find.Text(3);
      comment["comment_time"] = find.Int(4);
      result.push_back(std::move(comment));
    }
    VxJson answer = VxRefStatus(VX_REF_OK);
    answer["result"] = std::move(result);
    return answer;
  });
}

VxJson VxRefCommunity::Artists(const std::vector<std::string>& aItems) {
  const std::int64_t mode = Item(aItems, 1, "the view mode");
  const std::int64_t artist = Item(aItems, 2, "the artist id");
  const std::int64_t me = NeedSession(aItems);
  std::string sql = std::string("SELECT ") + VX_REF_ARTIST_COLUMNS + " FROM users";
  switch (mode) {
    case VX_ARTISTS_VIEW_SUGGESTED:
      // Members the user does not follow yet who shared songs, the best first.
      sql += VX_REF_SUGGESTED_ARTISTS_WHERE;
      sql += VX_REF_TOP_ARTIST_ORDER;
      break;
    case VX_ARTISTS_VIEW_NEWEST:
      sql += " ORDER BY register_time DESC, id DESC ";
      break;
    case VX_ARTISTS_VIEW_TOP:
      sql += VX_REF_TOP_ARTIST_ORDER;
      break;
    case VX_ARTISTS_VIEW_POPULAR:
      sql += " ORDER BY followers DESC, score DESC, id ";
      break;
    case VX_ARTISTS_VIEW_ONE_ARTIST:
      sql += " WHERE id = ?2 ";
      break;
    default:
      throw VxRefFieldError("the view mode " + std::to_string(mode) + " is not offered");
  }
  sql += "LIMIT ?3";
  return mDb.ReadBehind([&](VxRefReader& reader) {
    VxJson result = VxJson::array();
    const auto ranks = VxRefTopArtistRanks(reader);
    VxRefStatement find(reader, sql);
    find.Bind(1, me).Bind(2, artist).Bind(3, VX_REF_ARTIST_LIST_ROWS);
    while (find.Step()) {
      VxJson record = VxRefArtistRecord(find);
      const auto it = ranks.find(record["id"].get<std::int64_t>());
      record["rank"] = it == ranks.end() ? 0 : it->second;
      result.push_back(std::move(record));
    }
    VxJson answer = VxRefStatus(VX_REF_OK);
    answer["result"] = std::move(result);
    return answer;
  });
}
