// VxRefMailOutbox: the server's outgoing mail, kept in the database until it is delivered.
//
// A change that sends a mail (a code mailed) puts it into the table mail_outbox inside its own
// transaction (Put): the mail exists exactly when the change was committed. One sender delivers the
// waiting mails into the mail drop (VxRefMailDrop), each under a name made of its time and its row's
// id, which no other mail has, whichever process wrote it, and marks them sent (their text is cleared
// then: it holds the code). The sender is the process that holds the lock file ".sender.lock" of the
// mail-drop folder (all processes of one mail drop share it; the first to start takes it, and when
// that one ends another takes it at its next try): it delivers right after each commit of its own
// mails and once a second the mails of the others. A mail's text holds its code: the table keeps it
// sealed with the outbox key (VxRefSeal), which every process of the database shares. A mail written twice (a sender stopped between the
// file and its mark) is written under the same name again, so it is never delivered twice. A mail
// that cannot be written waits for the next try; mails sent a day ago are removed.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

class VxRefDatabase;
class VxRefMailDrop;

// The lock file of the mail-drop folder that the sender holds.
inline constexpr const char* VX_REF_MAIL_SENDER_LOCK_FILE = ".sender.lock";
class VxRefPeriodicTask;

class VxRefMailOutbox {
 public:
  // aKey: the outbox key (VX_REF_SEAL_KEY_BYTES bytes).
  VxRefMailOutbox(VxRefDatabase& aDb, VxRefMailDrop& aDrop, std::string aKey);
  ~VxRefMailOutbox();  // stops the sender
  VxRefMailOutbox(const VxRefMailOutbox&) = delete;
  VxRefMailOutbox& operator=(const VxRefMailOutbox&) = delete;

  // Makes the table when missing (the database is open, the mail drop too). Raises VxRefDatabaseError.
  void Open();
  // From now on a thread of its own tries to be the sender and delivers, once a second (until the
  // object goes).
  void StartSender();
  // Puts a mail into the outbox. The caller holds the writer's lock, inside the transaction of the
  // change that sends it.
  void Put(const std::string& aTo, const std::string& aSubject, const std::string& aBody);
  // Delivers the waiting mails now when this process is the sender (after the commit of a Put; the
  // caller holds no lock). The number delivered. Inside a request it waits for the database and for a
  // delivery that runs now until the request's deadline at most (VxRefDatabase::RequestDeadline): what
  // it leaves goes with the sender's next turn.
  std::size_t DeliverWaiting();
  // Whether this process is the sender (it holds the lock file).
  bool IsSender();

 private:
  // Passes of DeliverWaiting until no mail waits (or one cannot be written), counting the mails
  // delivered in aDelivered (the caller holds mDelivering).
  void DeliverPasses(std::size_t& aDelivered);
  VxRefDatabase& mDb;
  VxRefMailDrop& mDrop;
  const std::string mKey;
  std::timed_mutex mDelivering;  // one delivery at a time in this process
  int mSenderLock = -1;          // the lock file, held while this process is the sender
  bool mFailureLogged = false;
  std::unique_ptr<VxRefPeriodicTask> mSender;
};
