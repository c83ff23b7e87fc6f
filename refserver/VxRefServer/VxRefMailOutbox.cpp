/*
 * Stores outgoing mails as sealed rows and turns them into files of the mail drop. Put only
 * inserts a row; DeliverWaiting, run by the periodic task or by a caller after its commit, takes
 * mDelivering, checks that this process holds the lock file and then runs DeliverPasses. A pass
 * reads rows, writes their files and only then marks the rows, so a stop in between repeats a file
 * instead of losing a mail. Open comes first, as it makes the table the other methods use.
 */
#include "VxRefMailOutbox.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <vector>

#include "VxLog.h"
#include "VxRefDatabase.h"
#include "VxRefMailDrop.h"
#include "VxRefOwnFiles.h"
#include "VxRefPeriodicTask.h"
#include "VxRefSecrets.h"

namespace {

constexpr std::chrono::seconds kSenderTurn{1};
constexpr std::int64_t kSentKeptMs = 24ll * 3600 * 1000;
constexpr int kMailsPerPass = 100;

std::int64_t NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

struct WaitingMail {
  std::int64_t mId = 0;
  std::int64_t mCreatedMs = 0;
  std::string mTo, mSubject;
  std::vector<unsigned char> mSealedBody;
};

}  // namespace

VxRefMailOutbox::VxRefMailOutbox(VxRefDatabase& aDb, VxRefMailDrop& aDrop, std::string aKey)
    : mDb(aDb), mDrop(aDrop), mKey(std::move(aKey)) {}

// The thread is joined first, since its turn may still use the lock file; closing the descriptor
// then gives up the flock, and another process can become the sender.
VxRefMailOutbox::~VxRefMailOutbox() {
  mSender.reset();
  if (mSenderLock >= 0) ::close(mSenderLock);
}

void VxRefMailOutbox::Open() {
  mDb.MakeSchema(
      "CREATE TABLE IF NOT EXISTS mail_outbox (id INTEGER PRIMARY KEY AUTOINCREMENT, created_ms INTEGER NOT NULL, "
      "recipient TEXT NOT NULL, subject TEXT NOT NULL, sealed_body BLOB, sent_ms INTEGER); "
      "CREATE INDEX IF NOT EXISTS mail_outbox_waiting ON mail_outbox(id) WHERE sent_ms IS NULL");
}

void VxRefMailOutbox::StartSender() {
  mSender = std::make_unique<VxRefPeriodicTask>("The mail sender", kSenderTurn, [this] { DeliverWaiting(); });
}

void VxRefMailOutbox::Put(const std::string& aTo, const std::string& aSubject, const std::string& aBody) {
  VxRefStatement put(mDb,
                     "INSERT INTO mail_outbox (created_ms, recipient, subject, sealed_body) VALUES (?1, ?2, ?3, ?4)");
  put.Bind(1, NowMs()).Bind(2, aTo).Bind(3, aSubject).BindBlob(4, VxRefSeal(mKey, aBody)).Run();
}

bool VxRefMailOutbox::IsSender() {
  if (mSenderLock >= 0) return true;
  const std::string path = (std::filesystem::path(mDrop.Folder()) / VX_REF_MAIL_SENDER_LOCK_FILE).string();
  // By its name alone (VxRefOwnFiles.h): never a file that a link there leads to.
  std::string other;
  const int fd = VxRefOpenOwnFile(path, O_RDWR | O_CREAT, 0600, other);
  if (fd < 0) return false;
  // LOCK_NB makes a lock held elsewhere fail at once instead of blocking the turn. The lock lasts
  // as long as the descriptor stays open, so success keeps it in mSenderLock.
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    ::close(fd);
    return false;
  }
  mSenderLock = fd;
  return true;
}

std::size_t VxRefMailOutbox::DeliverWaiting() {
  std::unique_lock delivering(mDelivering, std::defer_lock);
  if (const auto deadline = VxRefDatabase::RequestDeadline()) {
    if (!delivering.try_lock_until(*deadline)) return 0;
  } else {
    delivering.lock();
  }
  if (!IsSender()) return 0;
  // Counted through a reference, so passes finished before a conflict still show in the result.
  std::size_t delivered = 0;
  try {
    DeliverPasses(delivered);
  } catch (const VxRefDatabaseConflict&) {
    // The database waited for as long as the request may: the sender's next turn goes on.
  }
  return delivered;
}

void VxRefMailOutbox::DeliverPasses(std::size_t& aDelivered) {
  for (;;) {
    std::vector<WaitingMail> waiting;
    {
      // Held for the read alone: no file is written under this lock.
      auto lock = mDb.Lock();
      VxRefStatement next(
          mDb,
          "SELECT id, created_ms, recipient, subject, sealed_body FROM mail_outbox WHERE sent_ms IS NULL "
          "ORDER BY id LIMIT ?1");
      next.Bind(1, kMailsPerPass);
      while (next.Step()) waiting.push_back({next.Int(0), next.Int(1), next.Text(2), next.Text(3), next.Blob(4)});
    }
    if (waiting.empty()) break;
    std::vector<std::int64_t> written;
    for (const WaitingMail& mail : waiting) {
      // A row with id 42 created at 1700000000123 ms is named "1700000000123-42" and dated
      // 1700000000; a retry gives the same name.
      const std::string name = std::to_string(mail.mCreatedMs) + "-" + std::to_string(mail.mId);
      // A mail sealed with another key (a process started with another one) cannot be sent by anyone
      // who has this one: it is dropped, said on the log.
      const std::optional<std::string> body = VxRefUnseal(mKey, mail.mSealedBody);
      if (!body) {
        LogError("A mail of the outbox was sealed with another key and is dropped", 51730219, "SERVER");
      } else if (!mDrop.Send(name, mail.mCreatedMs / 1000, mail.mTo, mail.mSubject, *body)) {
        break;
      }
      written.push_back(mail.mId);
    }
    if (!written.empty()) {
      mDb.Write([&](VxRefTransaction& aTransaction) {
        const std::int64_t now = NowMs();
        VxRefStatement mark(mDb, "UPDATE mail_outbox SET sent_ms = ?1, sealed_body = NULL WHERE id = ?2");
        for (const std::int64_t id : written) mark.Reset().Bind(1, now).Bind(2, id).Run();
        // sent_ms is NULL while a mail waits, and a comparison with NULL is not true, so only sent
        // rows are removed.
        VxRefStatement old(mDb, "DELETE FROM mail_outbox WHERE sent_ms < ?1");
        old.Bind(1, now - kSentKeptMs).Run();
        aTransaction.Commit();
      });
    }
    aDelivered += written.size();
    // Short only when Send failed, as a dropped mail counts as written too. Rows go in id order,
    // so the next try meets the failed mail again before those behind it. The failure is logged
    // once, until a pass goes through whole.
    if (written.size() < waiting.size()) {
      if (!mFailureLogged) LogError("A mail cannot be written to the mail-drop folder", 51730218, "SERVER");
      mFailureLogged = true;
      break;
    }
    mFailureLogged = false;
  }
}
