// The operations of the back end on PostgreSQL (VxRefBackEnd.h), whose writers run side by side in
// SERIALIZABLE transactions. What would make them meet is logged in the write and done after its
// commit: new numbers come from sequences, and an activity entry or a notification waits with a
// number below 0 until the numbering after the commit (VxRefFeedNumbering); a member's score is raised
// through a row of score_log, a song's plays through a row of play_log; the ended counters are
// dropped by the server's turn, which also takes up what a stopped process left.
#include <string>

#include "VxRefBackEnd.h"
#include "VxRefCommunityStore.h"
#include "VxRefDatabase.h"

namespace {

class VxRefPostgresOperations final : public VxRefBackEnd {
 public:
  std::int64_t TakeNumbers(VxRefDatabase& aDb, VxRefNumbered aKind, std::int64_t aCount) const override {
    const VxRefNumberSource source = VxRefSourceOf(aKind);
    if (aCount != 1) throw VxRefDatabaseError("numbers of PostgreSQL are taken one at a time");
    VxRefStatement take(aDb, std::string("SELECT ") + source.mNextOfSequence);
    if (!take.Step()) throw VxRefDatabaseError("no number was taken for " + std::string(source.mCounter));
    return take.Int(0);
  }

  const char* RowLockOfSelect() const override { return " FOR UPDATE"; }

  // The drop would read the ended counters of every member in each write, and so meet every writer
  // that counts: the server's turn drops them (VxRefServer).
  void DropEndedCountersInTheWrite(VxRefDatabase&, std::int64_t) const override {}
};

}  // namespace

const VxRefBackEnd& VxRefPostgresBackEnd() {
  // Never destroyed: statements may still run while a program's static objects go at its exit.
  static const VxRefBackEnd& kOperations = *new VxRefPostgresOperations;
  return kOperations;
}
