#include "VxRefCommunityStore.h"

#include <algorithm>
#include <chrono>
#include <functional>
#include <limits>
#include <set>
#include <string_view>
#include <utility>
#include <vector>

#include "VxConstants.h"
#include "VxLog.h"
#include "VxRefBackEnd.h"
#include "VxRefCommunity.h"
#include "VxRefDatabase.h"

const char* const VX_REF_SONG_COLUMNS =
    "s.type, s.id, s.cover, s.artist, s.title, u.avatar, s.user_id, u.display_name, s.upload_time, s.listed, "
    "s.plays, s.likes, s.comments, s.remixes, s.description, s.origin_disc_id, d.cover, d.artist, d.title, "
    "s.origin_remix_id, r.cover, r.artist, r.title, s.songfile, s.genre, s.score";
const char* const VX_REF_SONG_JOINS =
    " JOIN users u ON u.id = s.user_id"
    " LEFT JOIN songs d ON d.type = 1 AND d.id = s.origin_disc_id"
    " LEFT JOIN songs r ON r.type = 2 AND r.id = s.origin_remix_id ";
const char* const VX_REF_ARTIST_COLUMNS =
    "id, display_name, avatar, bio, register_time, followers, score, discoveries, remixes";
const char* const VX_REF_TOP_ARTIST_ORDER = " ORDER BY score DESC, followers DESC, register_time, id ";
const char* const VX_REF_CHART_ORDER = " ORDER BY s.score DESC, s.upload_time DESC, s.id DESC ";

VxRefNumberSource VxRefSourceOf(VxRefNumbered aKind) {
  switch (aKind) {
    case VxRefNumbered::Discoveries:
      break;
    case VxRefNumbered::Remixes:
      return {"remixes", "nextval('remix_numbers')"};
    case VxRefNumbered::Activity:
      return {"activity", "-nextval('pending_feed_numbers')"};
    case VxRefNumbered::Notifications:
      return {"notifications", "-nextval('pending_feed_numbers')"};
  }
  return {"discoveries", "nextval('discovery_numbers')"};
}

std::int64_t VxRefTakeNumber(VxRefDatabase& aDb, VxRefNumbered aKind) { return VxRefTakeNumbers(aDb, aKind, 1); }

std::int64_t VxRefTakeNumbers(VxRefDatabase& aDb, VxRefNumbered aKind, std::int64_t aCount) {
  return aDb.BackEnd().TakeNumbers(aDb, aKind, aCount);
}

void VxRefFeedNumbering::NumberNewEntries() { mDb.BackEnd().NumberNewFeedEntries(mDb, mState); }

void VxRefFeedNumbering::NumberEveryWaitingEntry() { mDb.BackEnd().NumberEveryWaitingFeedEntry(mDb, mState); }

VxRefNumbered VxRefSongsOfType(int aType) {
  return aType == VX_REF_DISCOVERY ? VxRefNumbered::Discoveries : VxRefNumbered::Remixes;
}

std::optional<VxRefSongRow> VxRefFindSong(VxRefConnection& aDb, int aType, std::int64_t aId) {
  VxRefStatement find(aDb,
                      "SELECT user_id, listed, song_id, origin_type, origin_id, origin_disc_id, origin_remix_id, "
                      "score, songfile FROM songs WHERE type = ?1 AND id = ?2");
  find.Bind(1, aType).Bind(2, aId);
  if (!find.Step()) return std::nullopt;
  VxRefSongRow row;
  row.mType = aType;
  row.mId = aId;
  row.mUser = find.Int(0);
  row.mListed = find.Int(1) != 0;
  row.mSongId = find.Int(2);
  row.mOriginType = static_cast<int>(find.Int(3));
  row.mOriginId = find.Int(4);
  row.mOriginDisc = find.Int(5);
  row.mOriginRemix = find.Int(6);
  row.mScore = find.Int(7);
  row.mSongfile = find.Text(8);
  return row;
}

bool VxRefMemberExists(VxRefConnection& aDb, std::int64_t aUser) {
  VxRefStatement find(aDb, "SELECT 1 FROM users WHERE id = ?1");
  find.Bind(1, aUser);
  return find.Step();
}

void VxRefCountOnSong(VxRefDatabase& aDb, const VxRefSongRow& aSong, VxRefSongCounter aCounter) {
  // The column is chosen among constant statements; nothing of a request reaches the text.
  const char* raise = nullptr;
  std::int64_t weight = 0;
  switch (aCounter) {
    case VxRefSongCounter::Plays:
      raise = "UPDATE songs SET plays = plays + 1 WHERE type = ?1 AND id = ?2 RETURNING listed";
      weight = VX_REF_SCORE_PLAY;
      break;
    case VxRefSongCounter::Likes:
      raise = "UPDATE songs SET likes = likes + 1 WHERE type = ?1 AND id = ?2 RETURNING listed";
      weight = VX_REF_SCORE_LIKE;
      break;
    case VxRefSongCounter::Comments:
      raise = "UPDATE songs SET comments = comments + 1 WHERE type = ?1 AND id = ?2 RETURNING listed";
      break;
    case VxRefSongCounter::FirstComment:
      raise =
          "UPDATE songs SET comments = comments + 1, commenters = commenters + 1 WHERE type = ?1 AND id = ?2 "
          "RETURNING listed";
      weight = VX_REF_SCORE_COMMENT;
      break;
    case VxRefSongCounter::Remixes:
      raise = "UPDATE songs SET remixes = remixes + 1 WHERE type = ?1 AND id = ?2 RETURNING listed";
      weight = VX_REF_SCORE_REMIX;
      break;
  }
  // Whether the song is listed as the raise found it (a READ COMMITTED write may have read the song
  // before another listed it).
  VxRefStatement song(aDb, raise);
  song.Bind(1, aSong.mType).Bind(2, aSong.mId);
  const bool listed = song.Step() ? song.Int(0) != 0 : aSong.mListed;
  song.Run();
  if (listed && weight != 0) aDb.BackEnd().RaiseMemberScore(aDb, aSong.mUser, weight);
}

void VxRefAddNewScores(VxRefDatabase& aDb) { aDb.BackEnd().AddNewScores(aDb); }

void VxRefAddEveryLoggedScore(VxRefDatabase& aDb) { aDb.BackEnd().AddEveryLoggedScore(aDb); }

void VxRefListSong(VxRefDatabase& aDb, const VxRefSongRow& aSong, std::int64_t aTime) {
  if (aSong.mListed) return;
  VxRefStatement list(aDb, "UPDATE songs SET listed = 1, upload_time = ?1 WHERE type = ?2 AND id = ?3");
  list.Bind(1, aTime).Bind(2, aSong.mType).Bind(3, aSong.mId).Run();
  VxRefStatement member(aDb, aSong.mType == VX_REF_DISCOVERY
                                 ? "UPDATE users SET discoveries = discoveries + 1, score = score + ?1 WHERE id = ?2"
                                 : "UPDATE users SET remixes = remixes + 1, score = score + ?1 WHERE id = ?2");
  member.Bind(1, aSong.mScore).Bind(2, aSong.mUser).Run();
}

void VxRefAddActivity(VxRefDatabase& aDb, std::int64_t aUser, std::int64_t aTime, std::int64_t aComment, int aType,
                      std::int64_t aId) {
  const VxRefBackEnd& backEnd = aDb.BackEnd();
  VxRefStatement add(aDb,
                     "INSERT INTO activity (user_id, time, comment_id, song_type, song, id) VALUES (?1, ?2, ?3, "
                     "?4, ?5, " +
                         backEnd.NewFeedEntryId("?6") + ")" + backEnd.NewFeedEntryInsertEnd());
  add.Bind(1, aUser).Bind(2, aTime);
  aComment > 0 ? add.Bind(3, aComment) : add.BindNull(3);
  add.Bind(4, aType).Bind(5, aId);
  backEnd.AddActivityEntry(aDb, add, 6);
}

void VxRefNotify(VxRefDatabase& aDb, std::int64_t aRecipient, std::int64_t aActor, std::int64_t aTime, int aKind,
                 std::int64_t aComment, int aType, std::int64_t aId) {
  if (aRecipient == aActor) return;
  const VxRefBackEnd& backEnd = aDb.BackEnd();
  VxRefStatement add(aDb,
                     "INSERT INTO notifications (user_id, action_user_id, time, notif_type, comment_id, song_type, "
                     "song, id) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, " +
                         backEnd.NewFeedEntryId("?8") + ")" + backEnd.NewFeedEntryInsertEnd());
  add.Bind(1, aRecipient).Bind(2, aActor).Bind(3, aTime).Bind(4, aKind);
  aComment > 0 ? add.Bind(5, aComment) : add.BindNull(5);
  add.Bind(6, aType).Bind(7, aId);
  backEnd.AddNotification(aDb, add, 8, aRecipient);
}

namespace {

// Takes the turn of the notifications of the members that aMembers gives (VxRefBackEnd), whose
// parameters aBind binds.
void TakeTurnsOfMembersNotifications(VxRefDatabase& aDb, const std::string& aMembers,
                                     const std::function<void(VxRefStatement&)>& aBind) {
  const std::string turns = aDb.BackEnd().TurnsOfMembersNotifications(aMembers);
  if (turns.empty()) return;
  VxRefStatement take(aDb, turns);
  aBind(take);
  take.Run();
}

// How a member's notifications rank, the newest first: those that wait for their number (below 0, on
// PostgreSQL) are newer than every numbered one. Only numbered ones are trimmed: a waiting one is the
// numbering's.
constexpr const char* kNewestFirst = "ORDER BY (n.id < 0) DESC, n.id DESC";

}  // namespace

void VxRefTrimNotifications(VxRefDatabase& aDb, std::int64_t aRecipient) {
  TakeTurnsOfMembersNotifications(aDb, "SELECT ?1", [&](VxRefStatement& aTurns) { aTurns.Bind(1, aRecipient); });
  VxRefStatement trim(aDb, std::string("DELETE FROM notifications WHERE id IN (SELECT id FROM (SELECT n.id, "
                                       "ROW_NUMBER() OVER (") +
                               kNewestFirst +
                               ") AS place FROM notifications n WHERE n.user_id = ?1) AS ranked WHERE place > ?2 AND "
                               "id > 0)");
  trim.Bind(1, aRecipient).Bind(2, VX_REF_NOTIFICATIONS_KEPT).Run();
}

void VxRefTrimNotificationsOfEach(VxRefDatabase& aDb, const std::set<std::int64_t>& aMembers,
                                  VxRefFeedNumberingState& aState) {
  for (const std::int64_t member : aMembers) {
    bool held = false;
    {
      const std::lock_guard lock(aState.mLock);
      held = aState.mTurnsHeld.count(member) > 0;
    }
    // Inside a request no longer than its deadline: the trims that it leaves come with their members'
    // next ones.
    const auto began = std::chrono::steady_clock::now();
    const auto end = VxRefDatabase::WaitEndsWithin(VX_REF_AFTER_COMMIT_LOCK_WAIT);
    if (end <= began) return;
    try {
      const VxRefWriteTurn turn = aDb.Lock();
      VxRefTransaction transaction(aDb, VxRefTransactionKind::Redone, end);
      if (held) {
        VxRefStatement free(aDb, aDb.BackEnd().MembersOfOwnTurns("SELECT ?1 AS member"));
        if (!free.Bind(1, member).Step()) continue;  // still held: the member's next trim
        const std::lock_guard lock(aState.mLock);
        aState.mTurnsHeld.erase(member);
      }
      VxRefTrimNotifications(aDb, member);
      transaction.Commit();
    } catch (const VxRefDatabaseUnreachable&) {
      // The members' next trims take them up; the database logs that it cannot be reached (no turn
      // of theirs is held).
      return;
    } catch (const VxRefDatabaseConflict&) {
      // Held for as long as a trim may wait (not only until the request's deadline).
      if (end < began + VX_REF_AFTER_COMMIT_LOCK_WAIT) continue;
      const std::lock_guard lock(aState.mLock);
      aState.mTurnsHeld.insert(member);
    } catch (const VxRefDatabaseError& e) {
      LogError(std::string("The oldest notifications of a member were not trimmed: ") + e.what(), 29340717, "SERVER");
    }
  }
}

void VxRefFeedNumbering::TrimNotificationsOfEach(const std::set<std::int64_t>& aMembers) {
  VxRefTrimNotificationsOfEach(mDb, aMembers, mState);
}

void VxRefClearNotifications(VxRefDatabase& aDb, std::int64_t aMember) {
  TakeTurnsOfMembersNotifications(aDb, "SELECT ?1", [&](VxRefStatement& aTurns) { aTurns.Bind(1, aMember); });
  VxRefStatement clear(aDb, "DELETE FROM notifications WHERE user_id = ?1");
  clear.Bind(1, aMember).Run();
}

namespace {

// The notifications of a share for aFollowers (the sharer's followers above aFrom, ascending), as
// VxRefNotify would write them one after the other (numbers in the followers' order, each member's
// newest kept), in a few statements however many they are. The followers whose oldest another trim
// takes now are added to aTrimAfter, for a trim of their own after the step.
void NotifyFollowersBetween(VxRefDatabase& aDb, std::int64_t aSharer, std::int64_t aFrom,
                            const std::vector<std::int64_t>& aFollowers, std::int64_t aTime, int aKind, int aType,
                            std::int64_t aSong, std::set<std::int64_t>& aTrimAfter) {
  const auto notified = static_cast<std::int64_t>(std::count_if(
      aFollowers.begin(), aFollowers.end(), [&](std::int64_t aFollower) { return aFollower != aSharer; }));
  if (notified == 0) return;
  // Numbers in the followers' order; on PostgreSQL numbers that wait for the commit (VxRefTakeNumber).
  const VxRefBackEnd& backEnd = aDb.BackEnd();
  VxRefStatement add(aDb, std::string("INSERT INTO notifications (id, user_id, action_user_id, time, notif_type, "
                                      "song_type, song) SELECT ") +
                              backEnd.NewFeedEntryId("?8 + ROW_NUMBER() OVER (ORDER BY follower_id)") +
                              ", follower_id, ?1, ?2, ?3, ?4, ?5 FROM (SELECT follower_id FROM follows "
                              "WHERE followed_id = ?1 AND follower_id > ?6 AND follower_id <= ?7 "
                              "AND follower_id <> ?1 ORDER BY follower_id) AS notified" +
                              backEnd.NewFeedEntryInsertEnd());
  add.Bind(1, aSharer).Bind(2, aTime).Bind(3, aKind).Bind(4, aType).Bind(5, aSong).Bind(6, aFrom);
  add.Bind(7, aFollowers.back());
  const std::int64_t added = backEnd.AddFollowerNotifications(aDb, add, 8, notified);
  // A step sees each statement's own moment on PostgreSQL (VxRefTransactionKind::AfterCommit): a follow
  // or an unfollow in between makes it run again.
  if (added != notified) throw VxRefDatabaseConflict("the followers of a share changed within its step");
  // Each follower's oldest beyond the kept go, under the followers' turns: those that are free now are
  // taken, and the followers whose turn another holds are trimmed after the step, one at a time, so that
  // a step never waits for a turn while it holds others.
  const std::string followers =
      "SELECT follower_id AS member FROM follows WHERE followed_id = ?1 AND follower_id > ?2 AND follower_id <= ?3 "
      "AND follower_id <> ?1";
  if (const std::string free = backEnd.FreeTurnsOfMembersNotifications(followers); !free.empty()) {
    VxRefStatement taken(aDb, free);
    taken.Bind(1, aSharer).Bind(2, aFrom).Bind(3, aFollowers.back());
    while (taken.Step()) aTrimAfter.insert(taken.Int(0));
  }
  VxRefStatement trim(aDb, std::string("DELETE FROM notifications WHERE id IN (SELECT id FROM (SELECT n.id, "
                                       "ROW_NUMBER() OVER (PARTITION BY n.user_id ") +
                               kNewestFirst + ") AS place FROM notifications n JOIN (" +
                               backEnd.MembersOfOwnTurns(followers) +
                               ") AS mine ON mine.member = n.user_id) AS ranked WHERE place > ?4 AND id > 0)");
  trim.Bind(1, aSharer).Bind(2, aFrom).Bind(3, aFollowers.back()).Bind(4, VX_REF_NOTIFICATIONS_KEPT).Run();
}

}  // namespace

std::int64_t VxRefAnnounceShare(VxRefDatabase& aDb, const VxRefSongRow& aSong, std::int64_t aTime) {
  VxRefAddActivity(aDb, aSong.mUser, aTime, 0, aSong.mType, aSong.mId);
  const int kind = aSong.mType == VX_REF_DISCOVERY ? VX_NOTIFY_DISCOVERY : VX_NOTIFY_REMIX;
  // The uploader of the song a remix was made from hears of it once: as a follower, or else here.
  if (aSong.mType == VX_REF_REMIX && aSong.mOriginId > 0) {
    if (const std::optional<VxRefSongRow> origin = VxRefFindSong(aDb, aSong.mOriginType, aSong.mOriginId)) {
      VxRefStatement follows(aDb, "SELECT 1 FROM follows WHERE follower_id = ?1 AND followed_id = ?2");
      follows.Bind(1, origin->mUser).Bind(2, aSong.mUser);
      if (!follows.Step()) VxRefNotify(aDb, origin->mUser, aSong.mUser, aTime, kind, 0, aSong.mType, aSong.mId);
    }
  }
  {
    VxRefStatement followed(aDb, "SELECT 1 FROM follows WHERE followed_id = ?1 LIMIT 1");
    followed.Bind(1, aSong.mUser);
    if (!followed.Step()) return 0;
  }
  VxRefStatement pending(aDb,
                         "INSERT INTO share_followers (user_id, time, notif_type, song_type, song) "
                         "VALUES (?1, ?2, ?3, ?4, ?5) RETURNING id");
  pending.Bind(1, aSong.mUser).Bind(2, aTime).Bind(3, kind).Bind(4, aSong.mType).Bind(5, aSong.mId);
  return VxRefInsertedId(pending);
}

void VxRefNotifyFollowers(VxRefDatabase& aDb, VxRefFeedNumbering& aNumbering, std::int64_t aAnnouncement) {
  // A step holds the writer's lock about this long; the followers are taken a few at a time, and the
  // writes that waited meanwhile go before the next step.
  constexpr auto kStep = std::chrono::milliseconds(5);
  constexpr std::int64_t kFollowersAtOnce = 32;
  for (bool first = true;; first = false) {
    if (!first) aDb.LetWaitingWritersGo();
    std::set<std::int64_t> trimAfter;  // of the step that committed
    const bool goOn = aDb.Write(
        [&](VxRefTransaction& aTransaction) {
          trimAfter.clear();
          // The share's row is locked for the step: a second run of its followers waits, then goes on from
          // where this one left them. The run of every waiting share passes over those whose followers are
          // being notified now (by their writer, or by the turn of another process) rather than wait for
          // each of their steps.
          const VxRefBackEnd& backEnd = aDb.BackEnd();
          VxRefStatement share(aDb, aAnnouncement > 0
                                        ? std::string("SELECT id, user_id, time, notif_type, song_type, song, "
                                                      "after_follower FROM share_followers WHERE id = ?1") +
                                              backEnd.RowLockOfSelect()
                                        : std::string("SELECT id, user_id, time, notif_type, song_type, song, "
                                                      "after_follower FROM share_followers ORDER BY id LIMIT 1") +
                                              backEnd.FreeRowLockOfSelect());
          if (aAnnouncement > 0) share.Bind(1, aAnnouncement);
          if (!share.Step()) return false;
          const std::int64_t id = share.Int(0);
          const std::int64_t sharer = share.Int(1);
          const std::int64_t time = share.Int(2);
          const int kind = static_cast<int>(share.Int(3));
          const int type = static_cast<int>(share.Int(4));
          const std::int64_t song = share.Int(5);
          std::optional<std::int64_t> after;
          if (!share.IsNull(6)) after = share.Int(6);
          const auto stepEnds = std::chrono::steady_clock::now() + kStep;
          bool done = false;
          while (!done && std::chrono::steady_clock::now() < stepEnds) {
            const std::int64_t from = after.value_or(std::numeric_limits<std::int64_t>::min());
            std::vector<std::int64_t> followers;
            {
              VxRefStatement next(aDb,
                                  "SELECT follower_id FROM follows WHERE followed_id = ?1 AND follower_id > ?2 "
                                  "ORDER BY follower_id LIMIT ?3");
              next.Bind(1, sharer).Bind(2, from).Bind(3, kFollowersAtOnce);
              while (next.Step()) followers.push_back(next.Int(0));
            }
            if (!followers.empty()) {
              NotifyFollowersBetween(aDb, sharer, from, followers, time, kind, type, song, trimAfter);
              after = followers.back();
            }
            done = static_cast<std::int64_t>(followers.size()) < kFollowersAtOnce;
          }
          if (done) {
            VxRefStatement(aDb, "DELETE FROM share_followers WHERE id = ?1").Bind(1, id).Run();
          } else {
            VxRefStatement(aDb, "UPDATE share_followers SET after_follower = ?1 WHERE id = ?2")
                .Bind(1, *after)
                .Bind(2, id)
                .Run();
          }
          aTransaction.Commit();
          return !(done && aAnnouncement > 0);
        },
        VxRefTransactionKind::AfterCommit);
    aNumbering.NumberNewEntries();
    aNumbering.TrimNotificationsOfEach(trimAfter);
    if (!goOn) return;
  }
}

VxJson VxRefSongRecord(const VxRefStatement& aRow) {
  VxJson song = VxJson::object();
  song["type"] = aRow.Int(0);
  song["id"] = aRow.Int(1);
  song["cover"] = aRow.Text(2);
  song["artist"] = aRow.Text(3);
  song["title"] = aRow.Text(4);
  song["avatar"] = aRow.Text(5);
  song["user_id"] = aRow.Int(6);
  song["display_name"] = aRow.Text(7);
  song["upload_time"] = aRow.Int(8);
  song["listed"] = aRow.Int(9);
  song["plays"] = aRow.Int(10);
  song["likes"] = aRow.Int(11);
  song["comments"] = aRow.Int(12);
  song["remixes"] = aRow.Int(13);
  song["song_desc"] = aRow.Text(14);
  // An origin that is not there (never for songs of this server) reads as none.
  const bool disc = !aRow.IsNull(16);
  song["origin_disc_id"] = disc ? aRow.Int(15) : 0;
  song["dcover"] = aRow.Text(16);
  song["dartist"] = aRow.Text(17);
  song["dtitle"] = aRow.Text(18);
  const bool remix = !aRow.IsNull(20);
  song["origin_remix_id"] = remix ? aRow.Int(19) : 0;
  song["rcover"] = aRow.Text(20);
  song["rartist"] = aRow.Text(21);
  song["rtitle"] = aRow.Text(22);
  song["songfile"] = aRow.Text(23);
  song["genre"] = aRow.Int(24);
  song["score"] = aRow.Int(25);
  return song;
}

VxJson VxRefArtistRecord(const VxRefStatement& aRow) {
  VxJson artist = VxJson::object();
  artist["id"] = aRow.Int(0);
  artist["display_name"] = aRow.Text(1);
  artist["avatar"] = aRow.Text(2);
  artist["bio"] = aRow.Text(3);
  artist["register_time"] = aRow.Int(4);
  artist["followers"] = aRow.Int(5);
  artist["score"] = aRow.Int(6);
  artist["discoveries"] = aRow.Int(7);
  artist["remixes"] = aRow.Int(8);
  return artist;
}

std::map<std::pair<int, std::int64_t>, std::int64_t> VxRefGlobalChartRanks(VxRefConnection& aDb) {
  struct Entry {
    std::int64_t mId;
    std::int64_t mScore;
  };
  std::vector<Entry> halves[2];
  for (int type : {VX_REF_DISCOVERY, VX_REF_REMIX}) {
    VxRefStatement half(aDb, std::string("SELECT s.id, s.score FROM songs s WHERE s.type = ?1 AND s.listed = 1") +
                                 VX_REF_CHART_ORDER + "LIMIT ?2");
    half.Bind(1, type).Bind(2, VX_REF_SONG_LIST_ROWS);
    while (half.Step()) halves[type - 1].push_back({half.Int(0), half.Int(1)});
  }
  // A stable merge by score: among equal scores the discoveries come first, each half in its order.
  std::map<std::pair<int, std::int64_t>, std::int64_t> ranks;
  std::size_t d = 0, r = 0;
  std::int64_t position = 0;
  while (d < halves[0].size() || r < halves[1].size()) {
    const bool takeDiscovery =
        r >= halves[1].size() || (d < halves[0].size() && halves[0][d].mScore >= halves[1][r].mScore);
    if (takeDiscovery) {
      ranks[{VX_REF_DISCOVERY, halves[0][d++].mId}] = ++position;
    } else {
      ranks[{VX_REF_REMIX, halves[1][r++].mId}] = ++position;
    }
  }
  return ranks;
}

std::map<std::int64_t, std::int64_t> VxRefTopArtistRanks(VxRefConnection& aDb) {
  std::map<std::int64_t, std::int64_t> ranks;
  VxRefStatement top(aDb, std::string("SELECT id FROM users") + VX_REF_TOP_ARTIST_ORDER + "LIMIT ?1");
  top.Bind(1, VX_REF_ARTIST_LIST_ROWS);
  std::int64_t position = 0;
  while (top.Step()) ranks[top.Int(0)] = ++position;
  return ranks;
}
