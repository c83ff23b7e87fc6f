#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "VxLog.h"
#include "VxRefDatabase.h"
#include "VxRefFields.h"
#include "VxRefMailDrop.h"
#include "VxRefMailOutbox.h"
#include "VxRefSecrets.h"
#include "VxRefServerKit.h"

namespace fs = std::filesystem;

namespace {

const std::string kKey(VX_REF_SEAL_KEY_BYTES, 'k');

// The mails in the drop, by file name, with their text.
std::vector<std::pair<std::string, std::string>> Mails(const std::string& aFolder) {
  std::vector<std::pair<std::string, std::string>> mails;
  for (const auto& entry : fs::directory_iterator(aFolder)) {
    if (entry.path().extension() != ".mail") continue;
    std::ifstream in(entry.path());
    mails.emplace_back(entry.path().filename().string(),
                       std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
  }
  std::sort(mails.begin(), mails.end());
  return mails;
}

// Two servers' outboxes on one database and one mail drop, as two processes have them.
class RefMailOutboxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    VxRefQuietLog();
    std::string error;
    ASSERT_TRUE(mDb.Open(mData.Path() + "/db.sqlite", error)) << error;
    ASSERT_TRUE(mDrop.Open(mData.Path() + "/maildrop", error)) << error;
    mFirst.Open();
    mSecond.Open();
  }
  void TearDown() override { ResetLogSeams(); }

  void Put(VxRefMailOutbox& aOutbox, const std::string& aTo, const std::string& aCode, bool aCommit = true) {
    auto lock = mDb.Lock();
    VxRefTransaction transaction(mDb);
    aOutbox.Put(aTo, "Your code", "Code: " + aCode + "\n");
    if (aCommit) transaction.Commit();
  }

  VxRefScratch mData;
  VxRefDatabase mDb;
  VxRefMailDrop mDrop;
  VxRefMailOutbox mFirst{mDb, mDrop, kKey};
  VxRefMailOutbox mSecond{mDb, mDrop, kKey};
};

}  // namespace

TEST_F(RefMailOutboxTest, OneSenderDeliversEveryCommittedMailOnceUnderItsOwnName) {
  ASSERT_TRUE(mFirst.IsSender());
  EXPECT_FALSE(mSecond.IsSender());
  Put(mFirst, "a@example.org", "111111");
  Put(mSecond, "b@example.org", "222222");
  Put(mSecond, "never@example.org", "333333", false);  // rolled back: never mailed
  // The other one delivers nothing; the sender delivers both, the other's too.
  EXPECT_EQ(mSecond.DeliverWaiting(), 0u);
  EXPECT_EQ(mFirst.DeliverWaiting(), 2u);
  EXPECT_EQ(mFirst.DeliverWaiting(), 0u);
  const auto mails = Mails(mDrop.Folder());
  ASSERT_EQ(mails.size(), 2u);
  std::set<std::string> names;
  for (const auto& [name, text] : mails) names.insert(name);
  EXPECT_EQ(names.size(), 2u);
  EXPECT_NE(mails[0].second.find("To: a@example.org\nSubject: Your code\n"), std::string::npos);
  EXPECT_NE(mails[0].second.find("Code: 111111"), std::string::npos);
  EXPECT_NE(mails[1].second.find("Code: 222222"), std::string::npos);
}

TEST_F(RefMailOutboxTest, AMailThatCannotBeWrittenWaitsForTheNextTry) {
  ASSERT_TRUE(mFirst.IsSender());
  Put(mFirst, "a@example.org", "444444");
  // The mail drop is gone (a file in its place: no one writes there, the administrator neither).
  const fs::path folder = mDrop.Folder();
  fs::rename(folder, folder.string() + ".away");
  std::ofstream(folder) << "in the way";
  EXPECT_EQ(mFirst.DeliverWaiting(), 0u);
  fs::remove(folder);
  fs::rename(folder.string() + ".away", folder);
  EXPECT_EQ(mFirst.DeliverWaiting(), 1u);
  ASSERT_EQ(Mails(mDrop.Folder()).size(), 1u);
}

// A user who may write the mail drop puts symbolic links in place of a mail and of the draft a mail is
// written under first, leading to a file outside it; later the whole mail drop is such a link. Each
// mail replaces the link at its name, no mail goes to a mail drop that is a link, and the file outside
// keeps its content.
TEST_F(RefMailOutboxTest, AMailReplacesALinkAtItsNamesAndNeverWritesThroughOne) {
  const std::string outside = mData.Path() + "/private.txt";
  std::ofstream(outside) << "private";
  const fs::path folder = mDrop.Folder();
  fs::create_symlink(outside, folder / ".1-1.tmp");
  fs::create_symlink(outside, folder / "1-2.mail");
  EXPECT_TRUE(mDrop.Send("1-1", 1, "a@example.org", "Your code", "Code: 111111\n"));
  EXPECT_TRUE(mDrop.Send("1-2", 1, "b@example.org", "Your code", "Code: 222222\n"));
  const auto mails = Mails(folder.string());
  ASSERT_EQ(mails.size(), 2u);
  EXPECT_NE(mails[0].second.find("Code: 111111"), std::string::npos) << mails[0].second;
  EXPECT_NE(mails[1].second.find("Code: 222222"), std::string::npos) << mails[1].second;
  for (const auto& [name, text] : mails) EXPECT_FALSE(fs::is_symlink(folder / name)) << name;
  EXPECT_FALSE(fs::exists(folder / ".1-1.tmp"));

  const std::string elsewhere = mData.Path() + "/elsewhere";
  fs::create_directories(elsewhere);
  fs::rename(folder, folder.string() + ".away");
  fs::create_symlink(elsewhere, folder);
  EXPECT_FALSE(mDrop.Send("1-3", 1, "c@example.org", "Your code", "Code: 333333\n"));
  EXPECT_TRUE(fs::is_empty(elsewhere));
  std::ifstream in(outside);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()), "private");
}

TEST(RefSealTest, ASealedTextOpensOnlyWithItsKeyAndUnchanged) {
  const std::string text = "Code: 123456\n";
  std::vector<unsigned char> sealed = VxRefSeal(kKey, text);
  EXPECT_EQ(std::string(sealed.begin(), sealed.end()).find("123456"), std::string::npos);
  EXPECT_EQ(VxRefUnseal(kKey, sealed), text);
  EXPECT_NE(VxRefSeal(kKey, text), sealed);  // a nonce of its own each time
  EXPECT_EQ(VxRefUnseal(std::string(VX_REF_SEAL_KEY_BYTES, 'o'), sealed), std::nullopt);
  sealed.back() ^= 1;
  EXPECT_EQ(VxRefUnseal(kKey, sealed), std::nullopt);
  EXPECT_EQ(VxRefUnseal(kKey, {1, 2, 3}), std::nullopt);
}

// A song file read inside a request waits for a thread of the reads only until the request's deadline,
// as every other wait of a request does (the reads ahead take a second or two each); outside a request,
// and once a thread has begun it, it is waited for to its end.
TEST(RefWorkThreadsTest, APieceThatGetsNoThreadByItsRequestsDeadlineIsToldToTryLater) {
  VxRefWorkThreads reads(1, 4);
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  std::promise<void> begun;
  std::thread ahead([&] {
    reads.Run(
        [&] {
          begun.set_value();
          released.wait_for(std::chrono::seconds(60));
        },
        false);
  });
  begun.get_future().wait();
  bool ran = false;
  {
    const VxRefRequestWaitedForWorker request(std::chrono::steady_clock::duration::zero());
    EXPECT_THROW(reads.Run([&] { ran = true; }, false), VxRefTryLater);
  }
  release.set_value();
  ahead.join();
  EXPECT_FALSE(ran);
  reads.Run([&] { ran = true; }, false);
  EXPECT_TRUE(ran);
}

TEST(RefSharedSlotsTest, ProcessesOfOneFolderShareTheirTurns) {
  const VxRefScratch folder;
  // Two processes' slots (one turn each, as two server processes with one hash at once between them).
  VxRefWorkSlots first(1, 4, folder.Path());
  VxRefWorkSlots second(1, 4, folder.Path());
  VxRefWorkSlots apart(1, 4);  // another data folder's: a bound of its own
  std::atomic<bool> secondWorks{false};
  std::thread waiting;
  {
    const VxRefWorkSlots::Turn held = first.Take();
    const VxRefWorkSlots::Turn own = apart.Take();
    waiting = std::thread([&] {
      const VxRefWorkSlots::Turn turn = second.Take();
      secondWorks = true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(secondWorks);
  }
  waiting.join();
  EXPECT_TRUE(secondWorks);
  // Turns go back: each takes one again.
  { const VxRefWorkSlots::Turn again = first.Take(); }
  { const VxRefWorkSlots::Turn again = second.Take(); }
}
