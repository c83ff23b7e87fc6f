// The operations of the back end on an SQLite file (VxRefBackEnd.h): one writer at a time, which does
// the whole work of a write inside it. New numbers come from a counter row of their kind, so that they
// follow the order of the commits; the feeds are trimmed and the scores raised in the write itself;
// nothing is left for after the commit.
#include <string>

#include "VxRefBackEnd.h"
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

  void RaiseMemberScore(VxRefDatabase& aDb, std::int64_t aMember, std::int64_t aPoints) const override {
    VxRefStatement member(aDb, "UPDATE users SET score = score + ?1 WHERE id = ?2");
    member.Bind(1, aPoints).Bind(2, aMember).Run();
  }

  void DropEndedCountersInTheWrite(VxRefDatabase& aDb, std::int64_t aNow) const override {
    VxRefCounter::DropEnded(aDb, aNow);
  }

  void AddNewScores(VxRefDatabase&) const override {}
  void AddEveryLoggedScore(VxRefDatabase&) const override {}
};

}  // namespace

const VxRefBackEnd& VxRefSqliteBackEnd() {
  // Never destroyed: statements may still run while a program's static objects go at its exit.
  static const VxRefBackEnd& kOperations = *new VxRefSqliteOperations;
  return kOperations;
}
