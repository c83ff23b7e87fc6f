// The operations of the back end on an SQLite file (VxRefBackEnd.h): one writer at a time, which does
// the whole work of a write inside it. New numbers come from a counter row of their kind, so that they
// follow the order of the commits; the feeds are trimmed and the scores raised in the write itself;
// nothing is left for after the commit.
#include <string>
#include <vector>

#include "VxRefBackEnd.h"
#include "VxRefCommunity.h"
#include "VxRefCommunityStore.h"
#include "VxRefCounters.h"
#include "VxRefDatabase.h"

namespace {

class VxRefSqliteOperations final : public VxRefBackEnd {
 public:
  std::int64_t TakeNumbers(VxRefDatabase& aDb, VxRefNumbered aKind, std::int64_t aCount) const override {
    const VxRefNumberSource source = VxRefSourceOf(aKind);
    VxRefStatement take(aDb,
                        "INSERT INTO id_counters (name, last) VALUES (?1, ?2) "
                        "ON CONFLICT (name) DO UPDATE SET last = id_counters.last + ?2 RETURNING last");
    take.Bind(1, source.mCounter).Bind(2, aCount);
    if (!take.Step()) {
      throw VxRefDatabaseError("no number was taken from the counter " + std::string(source.mCounter));
    }
    return take.Int(0);
  }

  const char* RowLockOfSelect() const override { return ""; }
  const char* FreeRowLockOfSelect() const override { return ""; }
  const char* SharedRowLockOfSelect() const override { return ""; }

  void TakeTurnOfKey(VxRefDatabase&, std::int32_t, const std::string&) const override {}

  std::string TurnsOfMembersNotifications(const std::string&) const override { return ""; }
  std::string FreeTurnsOfMembersNotifications(const std::string&) const override { return ""; }
  std::string MembersOfOwnTurns(const std::string& aMembers) const override { return aMembers; }

  void RaiseMemberScore(VxRefDatabase& aDb, std::int64_t aMember, std::int64_t aPoints) const override {
    VxRefStatement member(aDb, "UPDATE users SET score = score + ?1 WHERE id = ?2");
    member.Bind(1, aPoints).Bind(2, aMember).Run();
  }

  void CountPlay(VxRefDatabase& aDb, const VxRefSongRow& aSong) const override {
    VxRefCountOnSong(aDb, aSong, VxRefSongCounter::Plays);
  }

  void DropEndedCountersInTheWrite(VxRefDatabase& aDb, std::int64_t aNow) const override {
    VxRefCounter::DropEnded(aDb, aNow);
  }

  std::string NewFeedEntryId(const char* aParameter) const override { return aParameter; }
  const char* NewFeedEntryInsertEnd() const override { return ""; }

  void AddActivityEntry(VxRefDatabase& aDb, VxRefStatement& aInsert, int aIdParameter) const override {
    const std::int64_t entry = VxRefTakeNumber(aDb, VxRefNumbered::Activity);
    aInsert.Bind(aIdParameter, entry).Run();
    VxRefStatement trim(aDb, "DELETE FROM activity WHERE id <= ?1");
    trim.Bind(1, entry - VX_REF_ACTIVITY_KEPT).Run();
  }

  void AddNotification(VxRefDatabase& aDb, VxRefStatement& aInsert, int aIdParameter,
                       std::int64_t aRecipient) const override {
    aInsert.Bind(aIdParameter, VxRefTakeNumber(aDb, VxRefNumbered::Notifications)).Run();
    VxRefTrimNotifications(aDb, aRecipient);
  }

  std::int64_t AddFollowerNotifications(VxRefDatabase& aDb, VxRefStatement& aInsert, int aIdParameter,
                                        std::int64_t aCount) const override {
    aInsert.Bind(aIdParameter, VxRefTakeNumbers(aDb, VxRefNumbered::Notifications, aCount) - aCount).Run();
    return aDb.Changes();
  }

  void NumberNewFeedEntries(VxRefDatabase&, VxRefFeedNumberingState&) const override {}
  void NumberEveryWaitingFeedEntry(VxRefDatabase&, VxRefFeedNumberingState&) const override {}
  void AddNewScores(VxRefDatabase&) const override {}
  void AddEveryLoggedScore(VxRefDatabase&) const override {}
  std::int64_t SumLoggedPlays(VxRefDatabase&, VxRefPlayLogTurn) const override { return 0; }
  void MakeAfterCommitTables(VxRefDatabase&) const override {}
  bool LeavesWorkForTheServersTurn() const override { return false; }

  void AddFollowedArtistsSongs(VxRefConnection& aReader, std::int64_t aMember, int aType, std::int64_t aGenre,
                               std::int64_t aRows, VxJson& aSongs) const override {
    // The followed artists' songs, then each one's record (statements of SQLite cost no round trip).
    VxRefStatement record(aReader, std::string("SELECT ") + VX_REF_SONG_COLUMNS + " FROM songs s" + VX_REF_SONG_JOINS +
                                       "WHERE s.type = ?1 AND s.id = ?2");
    for (const std::int64_t id : VxRefFollowedArtistsSongs(aReader, aMember, aType, aGenre, aRows)) {
      record.Reset().Bind(1, aType).Bind(2, id);
      if (record.Step()) aSongs.push_back(VxRefSongRecord(record));
    }
  }
};

}  // namespace

const VxRefBackEnd& VxRefSqliteBackEnd() {
  // Never destroyed: statements may still run while a program's static objects go at its exit.
  static const VxRefBackEnd& kOperations = *new VxRefSqliteOperations;
  return kOperations;
}
