// The folders of the server and its tools against another user who may write them: a member of the
// group that a data folder was shared with (an earlier version's umask of 002 left it so), who swaps
// the server's names for links and folders of his own while the server starts, while it runs and while
// a release is published; named pipes at the names the server and SQLite open; and the starts that are
// refused for their folders. Each case runs with the server as the administrator and as the usual user
// that owns its folder; the other user is another user of the usual user's group (kRefAnotherUser).
#include <gtest/gtest.h>

#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "VxConstantsLibrary.h"
#include "VxLog.h"
#include "VxRefMailOutbox.h"
#include "VxRefRelease.h"
#include "VxRefServerKit.h"
#include "VxSelfUpdate.h"
#include "VxToolbox.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

class RefOwnFoldersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    VxRefQuietLog();
    if (!VxRefRunsAsAdministrator()) GTEST_SKIP() << "runs as root only: the users go through setpriv";
    if (VxRefTestsOnPostgres()) GTEST_SKIP() << "the folders are the same on either database";
  }
  void TearDown() override { ResetLogSeams(); }
};

bool Contains(const std::string& aText, const std::string& aPart) { return aText.find(aPart) != std::string::npos; }

// The user a case starts the server (or a tool) as: the administrator, or the usual user; the folder's
// owner either way.
struct StartingUser {
  const char* mName;
  bool mAdministrator;
  uid_t Uid() const { return mAdministrator ? 0 : kRefOrdinaryUser.mUid; }
};
constexpr StartingUser kStartingUsers[] = {{"as the administrator", true}, {"as the usual user", false}};

// A folder of aUser's that the usual user's group (the other user's) may write, as an earlier version
// under a umask of 002 left it.
void OpenToTheGroup(const std::string& aFolder, const StartingUser& aUser) {
  ASSERT_EQ(chown(aFolder.c_str(), aUser.Uid(), kRefAnotherUser.mGid), 0) << aFolder;
  ASSERT_EQ(chmod(aFolder.c_str(), 0770), 0) << aFolder;
}

// A data folder of aUser's that a first start of aUser's filled (database, keys, mail drop, public
// folder), opened to the group afterwards.
std::string FilledDataFolder(const std::string& aFolder, const StartingUser& aUser) {
  fs::create_directories(aFolder);
  EXPECT_EQ(chown(aFolder.c_str(), aUser.Uid(), kRefAnotherUser.mGid), 0);
  {
    VxRefServerProcess first(aFolder, "", {}, !aUser.mAdministrator);
    EXPECT_TRUE(first.Started()) << first.Output();
    EXPECT_EQ(first.Stop(), 0);
  }
  OpenToTheGroup(aFolder, aUser);
  return aFolder;
}

// Exchanges two names with renameat2 (RENAME_EXCHANGE); whether it did.
bool Exchange(const std::string& aOne, const std::string& aOther) {
  return syscall(SYS_renameat2, AT_FDCWD, aOne.c_str(), AT_FDCWD, aOther.c_str(), RENAME_EXCHANGE) == 0;
}

// A process of the other user's that does one round of his changes (aRound, which answers how many of
// them took place) again and again until it is stopped: what he does to have a program take his link,
// file or folder in place of its own in the moment between two of its steps. It counts the changes
// that took place, so that a test waits until he changes something again rather than for a while.
// Killed with the object.
class AnotherUsersLoop {
 public:
  AnotherUsersLoop(const VxRefTestUser& aUser, const std::function<long()>& aRound) {
    void* shared = mmap(nullptr, sizeof(std::atomic<long>), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (shared == MAP_FAILED) throw std::runtime_error("no shared memory for the other user's loop");
    mChanges = new (shared) std::atomic<long>(0);
    mPid = fork();
    if (mPid == 0) {
      if (setgroups(0, nullptr) != 0 || setresgid(aUser.mGid, aUser.mGid, aUser.mGid) != 0 ||
          setresuid(aUser.mUid, aUser.mUid, aUser.mUid) != 0) {
        _exit(1);
      }
      for (;;) mChanges->fetch_add(aRound());
    }
  }
  ~AnotherUsersLoop() {
    if (mPid > 0) {
      kill(mPid, SIGKILL);
      waitpid(mPid, nullptr, 0);
    }
    munmap(mChanges, sizeof(std::atomic<long>));
  }
  AnotherUsersLoop(const AnotherUsersLoop&) = delete;
  AnotherUsersLoop& operator=(const AnotherUsersLoop&) = delete;
  long Changes() const { return mChanges->load(); }
  // Waits until he made a few more changes (he may, once his folder is open to him again): whether he
  // did, within a bound far above what they take.
  bool ChangesAgain() const {
    const long before = Changes();
    return VxRefWaitUntil([&] { return Changes() > before + 4; }, 20s);
  }

 private:
  std::atomic<long>* mChanges = nullptr;
  pid_t mPid = -1;
};

// The other user exchanges pairs of names again and again, in their order (renameat2, RENAME_EXCHANGE):
// what he does to have the server open his link in place of its file or his folder in place of its
// own, in the moment between its look and its use.
std::function<long()> SwapNames(std::vector<std::pair<std::string, std::string>> aPairs) {
  return [pairs = std::move(aPairs)] {
    long swapped = 0;
    for (const auto& [one, other] : pairs) {
      if (Exchange(one, other)) ++swapped;
    }
    return swapped;
  };
}

// The other user makes a folder at each of the paths, opens it to everyone and removes it again.
std::function<long()> MakeAndRemoveFolders(std::vector<std::string> aFolders) {
  return [folders = std::move(aFolders)] {
    long made = 0;
    for (const std::string& folder : folders) {
      if (mkdir(folder.c_str(), 0777) != 0) continue;
      chmod(folder.c_str(), 0777);
      rmdir(folder.c_str());
      ++made;
    }
    return made;
  };
}

// A private folder (0700) of aUser's with a private file, and of the other user's a folder with an empty
// file that everyone may read and write: what the other user's links lead to.
struct LinkTargets {
  std::string mPrivate;         // the folder
  std::string mPrivateFile;     // a file there
  std::string mPrivateMissing;  // a name there where nothing is
  std::string mHis;             // the other user's folder
  std::string mHisFile;         // his file, which he would read
};
LinkTargets MakeLinkTargets(const std::string& aScratch, const StartingUser& aUser) {
  LinkTargets targets;
  targets.mPrivate = aScratch + "/private";
  targets.mPrivateFile = targets.mPrivate + "/secret.txt";
  targets.mPrivateMissing = targets.mPrivate + "/made-by-the-server.sqlite";
  targets.mHis = aScratch + "/his";
  targets.mHisFile = targets.mHis + "/his.sqlite";
  fs::create_directories(targets.mPrivate);
  std::ofstream(targets.mPrivateFile) << "the private file of " << aUser.mName << "\n";
  chmod(targets.mPrivateFile.c_str(), 0600);
  chmod(targets.mPrivate.c_str(), 0700);
  for (const std::string& path : {targets.mPrivate, targets.mPrivateFile}) {
    EXPECT_EQ(chown(path.c_str(), aUser.Uid(), aUser.Uid() == 0 ? 0 : kRefOrdinaryUser.mGid), 0);
  }
  fs::create_directories(targets.mHis);
  std::ofstream(targets.mHisFile) << "";
  chmod(targets.mHisFile.c_str(), 0666);
  for (const std::string& path : {targets.mHis, targets.mHisFile}) {
    EXPECT_EQ(chown(path.c_str(), kRefAnotherUser.mUid, kRefAnotherUser.mGid), 0);
  }
  return targets;
}

// Every folder from aData down opened to the usual user's group (the other user's), as an earlier
// version under a umask of 002 left them, and aUser's.
void OpenEveryFolderToTheGroup(const std::string& aData, const StartingUser& aUser) {
  OpenToTheGroup(aData, aUser);
  for (const auto& entry : fs::recursive_directory_iterator(aData)) {
    if (entry.is_directory() && !entry.is_symlink()) OpenToTheGroup(entry.path().string(), aUser);
  }
}

// The files and folders in and below each of aFolders (themselves too) that users other than their
// owner may write (the group or the others), each with its mode; links have no mode of their own.
std::vector<std::string> WritableByOthers(const std::vector<std::string>& aFolders) {
  std::vector<std::string> found;
  const auto look = [&](const fs::path& aPath) {
    struct stat entry {};
    if (lstat(aPath.c_str(), &entry) == 0 && !S_ISLNK(entry.st_mode) && (entry.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
      char mode[8];
      std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(entry.st_mode & 07777));
      found.push_back(aPath.string() + " " + mode);
    }
  };
  for (const std::string& folder : aFolders) {
    look(folder);
    for (const auto& entry : fs::recursive_directory_iterator(folder)) look(entry.path());
  }
  return found;
}

// The song of a member, shared through a first server of the administrator's in the data folder aData
// (the program's client speaks only to a server of its own user), which is then aUser's: the path of
// its download, its bytes and its file in the store.
struct SharedSong {
  std::string mDownload;
  std::string mBytes;
  std::string mStoreFile;
};
SharedSong ShareASong(const std::string& aData, const StartingUser& aUser) {
  SharedSong song;
  const std::vector<std::uint8_t> file = VxRefTitledSongFile("the member's song");
  song.mBytes.assign(file.begin(), file.end());
  {
    VxRefServerProcess first(aData);
    EXPECT_TRUE(first.Started()) << first.Output();
    VxServerLink link(first.ClientConfig());
    EXPECT_EQ(VxRefRegisterAndSignIn(link, aData + "/" + VX_REF_MAILDROP_DIR, "ann", "ann@example.org", "Passw0rd-ann"),
              0);
    const VxJson share = link.UploadCommunitySong(VxRefDiscoveryShare(9401, "Kept", file));
    EXPECT_EQ(VxServerLink::ResultCode(share), 0) << share.dump();
    const VxJson info = link.FetchSongInfo(1, share.value("new_id", std::int64_t{0}));
    const std::string songfile = info.value("result", VxJson::array()).empty()
                                     ? std::string()
                                     : info["result"][0].value("songfile", std::string());
    EXPECT_FALSE(songfile.empty()) << info.dump();
    if (!songfile.empty()) {
      song.mDownload = "/community/discoveries/" + songfile.substr(songfile.size() - 1) + "/" + songfile;
    }
    EXPECT_EQ(first.Stop(), 0);
  }
  const std::vector<std::string> stored = VxRefQueryTexts(aData, "SELECT stored FROM song_files");
  EXPECT_EQ(stored.size(), 1u);
  if (!stored.empty()) song.mStoreFile = aData + "/" + VX_REF_PUBLIC_DIR + "/" + stored.front();
  if (!aUser.mAdministrator) VxRefGiveToOrdinaryUser(aData);
  return song;
}

// A signed application event, posted; whether it was answered 0.
bool PostAppEvent(int aPort) {
  std::string requestText;
  const VxRefRawReply reply =
      VxRefRawPost(aPort, "/api/app/event", VxRefSignedForm("{}", kRefSigningText, &requestText));
  return reply.mStatus == 200 && VxRefCheckedData(reply.mBody, false, requestText).value("status", -1) == 0;
}

// Runs a tool (its path and arguments) as aUser until it ends (at most aWait): its exit status and output.
VxRefProgramRun RunToolAs(const StartingUser& aUser, std::vector<std::string> aCommand,
                          std::chrono::seconds aWait = 60s) {
  VxRefRunningProgram tool(VxRefRunningProgram::Command{std::move(aCommand)}, !aUser.mAdministrator);
  return tool.Wait(aWait);
}

}  // namespace

// The other user exchanges the database's name with links of his in a loop (to a private file of the
// starting user's, to a name in that user's private folder where nothing is, and to a file of his own
// that he may read) during 50 starts, the data folder open to him before each. Each start judges the
// folder before it changes or opens anything, and is refused at once for a link of his that it found
// there, at the database's name or at another; the folder stays as it was (still open to the group),
// nothing of the starting user's is made, read or changed, and nothing reaches the other user's file.
TEST_F(RefOwnFoldersTest, TheDatabaseSwappedWithLinksDuringTheStartsReachesNothingOfTheUserNorOfTheOther) {
  constexpr int kStarts = 50;
  for (const StartingUser& user : kStartingUsers) {
    SCOPED_TRACE(user.mName);
    VxRefScratch scratch;
    ASSERT_EQ(chmod(scratch.Path().c_str(), 0755), 0);
    const LinkTargets targets = MakeLinkTargets(scratch.Path(), user);
    const std::string data = FilledDataFolder(scratch.Path() + "/data", user);
    const std::string database = data + "/" + VX_REF_DATABASE_FILE;
    const std::vector<std::string> links = {data + "/to-private", data + "/to-missing", data + "/to-his"};
    const std::vector<std::string> ledTo = {targets.mPrivateFile, targets.mPrivateMissing, targets.mHisFile};
    for (std::size_t i = 0; i < links.size(); ++i) {
      ASSERT_EQ(VxRefRunAs(kRefAnotherUser, {"/bin/ln", "-s", ledTo[i], links[i]}), 0);
    }
    const std::string privateBefore = VxRefAsItIs(targets.mPrivate);
    const std::string hisBefore = VxRefAsItIs(targets.mHis);
    // The real database back at its name, wherever the last exchange left it.
    const auto putBack = [&] {
      for (const std::string& link : links) {
        struct stat entry {};
        if (lstat(link.c_str(), &entry) == 0 && S_ISREG(entry.st_mode)) {
          ASSERT_TRUE(Exchange(database, link));
        }
      }
    };
    const std::int64_t stored = VxRefQueryNumber(data, "SELECT COUNT(*) FROM app_events");
    {
      std::vector<std::pair<std::string, std::string>> pairs;
      for (const std::string& link : links) {
        pairs.emplace_back(database, link);
        pairs.emplace_back(database, link);
      }
      AnotherUsersLoop swapper(kRefAnotherUser, SwapNames(pairs));
      for (int start = 0; start < kStarts; ++start) {
        SCOPED_TRACE(start);
        ASSERT_NO_FATAL_FAILURE(putBack());
        ASSERT_NO_FATAL_FAILURE(OpenToTheGroup(data, user));
        ASSERT_TRUE(swapper.ChangesAgain()) << "the other user exchanges the names while the folder is open to him";
        VxRefServerProcess server(data, "", {}, !user.mAdministrator);
        EXPECT_FALSE(server.Started());
        EXPECT_EQ(server.ExitStatus(), 1) << "a start ends at once:\n" << server.Output();
        bool namesHisLink = Contains(server.Output(), "TuvoraServer: the database file " + database +
                                                          " is a symbolic link of another user (user id 65533)");
        for (const std::string& name : {links[0], links[1], links[2], database}) {
          namesHisLink = namesHisLink || Contains(server.Output(), "TuvoraServer: the symbolic link " + name +
                                                                       " (owner user id 65533, mode 0777) belongs to "
                                                                       "another user than ");
        }
        EXPECT_TRUE(namesHisLink) << server.Output();
        // Refused as it judged the folder, which it leaves as it found it; or, where he exchanged the
        // names so that the judgement missed his links, refused once it closed the folder to him.
        const bool closed = Contains(
            server.Output(), "The folder " + data + " could be written by other users (mode 0770): it is 0750 now");
        struct stat folder {};
        ASSERT_EQ(stat(data.c_str(), &folder), 0);
        EXPECT_EQ(folder.st_mode & 07777, closed ? 0750u : 0770u) << server.Output();
      }
    }
    ASSERT_NO_FATAL_FAILURE(putBack());
    EXPECT_EQ(VxRefQueryNumber(data, "SELECT COUNT(*) FROM app_events"), stored) << "nothing was served";
    EXPECT_EQ(VxRefAsItIs(targets.mPrivate), privateBefore);
    EXPECT_EQ(VxRefAsItIs(targets.mHis), hisBefore);
  }
}

// The other user moves the public folder and the mail drop of a running server away and puts folders of
// his own at their names (with his bytes at the name of a member's song file). The server closed its
// data folder to him at its start, so he cannot: the song file keeps the server's bytes, and the next
// mailed code lands in the server's own mail drop. (The song is shared with a first server of the
// administrator's: the program's client speaks only to a server of its own user.)
TEST_F(RefOwnFoldersTest, ThePublicFolderAndTheMailDropOfARunningServerCannotBeSwappedForAnotherUsersFolders) {
  for (const StartingUser& user : kStartingUsers) {
    SCOPED_TRACE(user.mName);
    VxRefScratch scratch;
    ASSERT_EQ(chmod(scratch.Path().c_str(), 0755), 0);
    const std::string data = scratch.Path() + "/data";
    const std::string mail = data + "/" + VX_REF_MAILDROP_DIR;
    const SharedSong song = ShareASong(data, user);
    ASSERT_FALSE(song.mDownload.empty());
    ASSERT_NO_FATAL_FAILURE(OpenToTheGroup(data, user));
    VxRefServerProcess server(data, "", {}, !user.mAdministrator);
    ASSERT_TRUE(server.Started()) << server.Output();
    const std::string& download = song.mDownload;
    const std::string& bytes = song.mBytes;
    ASSERT_EQ(VxRefRawGet(server.Port(), download).mBody, bytes);
    struct stat dropBefore {};
    ASSERT_EQ(stat(mail.c_str(), &dropBefore), 0);

    const std::string swap = "cd '" + data +
                             "' || exit 1\n"
                             "mv public public.away && mkdir public && cd public.away &&\n"
                             "  find . -type d -exec mkdir -p ../public/{} \\; &&\n"
                             "  find . -type f -exec sh -c 'printf \"his own bytes\" > \"../public/$1\"' _ {} \\;\n"
                             "cd '" +
                             data + "' && mv maildrop maildrop.away && mkdir -m 0777 maildrop\n";
    VxRefRunAs(kRefAnotherUser, {"/bin/sh", "-c", swap});

    EXPECT_EQ(VxRefRawGet(server.Port(), download).mBody, bytes) << "the song file keeps the server's bytes";
    std::string requestText;
    const VxRefRawReply asked = VxRefRawPost(server.Port(), "/api/users/verify_email",
                                             VxRefSignedForm(VxJson::object({{"username", "late_member"},
                                                                             {"user_id", UserIdOfName("late_member")},
                                                                             {"email_address", "late@example.org"},
                                                                             {"serial", "0"}})
                                                                 .dump(),
                                                             kRefSigningText, &requestText));
    ASSERT_EQ(VxRefCheckedData(asked.mBody, false, requestText).value("status", -1), 0) << asked.mBody;
    EXPECT_TRUE(VxRefWaitUntil([&] { return !VxRefMailedCode(mail, "late@example.org").empty(); }))
        << VxRefAsItIs(data);
    struct stat dropAfter {};
    ASSERT_EQ(stat(mail.c_str(), &dropAfter), 0);
    EXPECT_EQ(dropAfter.st_ino, dropBefore.st_ino) << "the mail drop is the server's own";
    EXPECT_EQ(dropAfter.st_uid, user.Uid());
    EXPECT_EQ(server.Stop(), 0) << server.Output();
  }
}

// A release published while the other user exchanges the public folder's update folder with a link to
// a folder of his, in a loop (the data folder and the public folder open to him before each): the tool
// judges them before it looks at anything, and each publish is refused for his link, whichever name it
// finds it at (once the folders are closed, if he moved it meanwhile); nothing is written into the
// other user's folder.
TEST_F(RefOwnFoldersTest, AReleasePublishedWhileAnotherUserSwapsItsFoldersWritesNothingOutsideThem) {
  constexpr int kPublishes = 5;
  constexpr int kFiles = 12;
  for (const StartingUser& user : kStartingUsers) {
    SCOPED_TRACE(user.mName);
    VxRefScratch scratch;
    ASSERT_EQ(chmod(scratch.Path().c_str(), 0755), 0);
    const std::string data = scratch.Path() + "/data";
    const std::string version = scratch.Path() + "/version";
    fs::create_directories(data);
    ASSERT_EQ(chown(data.c_str(), user.Uid(), kRefAnotherUser.mGid), 0);
    fs::create_directories(version);
    ASSERT_EQ(chmod(version.c_str(), 0755), 0);
    const auto writeVersion = [&](int aBuild) {
      for (int i = 0; i < kFiles; ++i) {
        std::ofstream(version + "/file-" + std::to_string(i) + ".bin")
            << std::string(64 * 1024, static_cast<char>('a' + (aBuild + i) % 26));
      }
    };
    const auto publish = [&](int aBuild) {
      writeVersion(aBuild);
      return RunToolAs(user, {VX_TVRELEASE, "publish", "--server-data", data, "--version-folder", version, "--version",
                              "1.0." + std::to_string(aBuild), "--build", std::to_string(aBuild), "--level", "0"});
    };
    const VxRefProgramRun first = publish(1);
    ASSERT_EQ(first.mExit, 0) << first.mOutput;
    const std::string pub = data + "/public";
    const std::string update = pub + "/update";
    const std::string his = scratch.Path() + "/his";
    for (const std::string& folder : {his, his + "/files", his + "/manifest"}) {
      fs::create_directories(folder);
      ASSERT_EQ(chown(folder.c_str(), kRefAnotherUser.mUid, kRefAnotherUser.mGid), 0);
      ASSERT_EQ(chmod(folder.c_str(), 0777), 0);
    }
    const auto openBoth = [&] {
      OpenToTheGroup(data, user);
      OpenToTheGroup(pub, user);
    };
    ASSERT_NO_FATAL_FAILURE(openBoth());
    const std::string elsewhere = pub + "/elsewhere";
    ASSERT_EQ(VxRefRunAs(kRefAnotherUser, {"/bin/ln", "-s", his, elsewhere}), 0);
    const std::string hisBefore = VxRefAsItIs(his);
    {
      AnotherUsersLoop swapper(kRefAnotherUser, SwapNames({{update, elsewhere}, {update, elsewhere}}));
      for (int build = 2; build < 2 + kPublishes; ++build) {
        SCOPED_TRACE(build);
        struct stat entry {};
        if (lstat(update.c_str(), &entry) == 0 && S_ISLNK(entry.st_mode)) {
          ASSERT_TRUE(Exchange(update, elsewhere));
        }
        ASSERT_NO_FATAL_FAILURE(openBoth());
        ASSERT_TRUE(swapper.ChangesAgain());
        const VxRefProgramRun run = publish(build);
        EXPECT_EQ(run.mExit, 1) << run.mOutput;
        bool namesHisLink = false;
        for (const std::string& name : {update, elsewhere}) {
          namesHisLink = namesHisLink ||
                         Contains(run.mOutput, "tvrelease: the symbolic link " + name + " (owner user id 65533") ||
                         Contains(run.mOutput, "tvrelease: the folder " + name +
                                                   " was moved or replaced while the start looked at the data folder");
        }
        EXPECT_TRUE(namesHisLink) << run.mOutput;
      }
    }
    EXPECT_EQ(VxRefAsItIs(his), hisBefore) << "nothing written outside the server's folders";
  }
}

// A named pipe at a name that the server or SQLite opens (left there by another user before the folder
// was closed to him, or by a mistake), of any mode: the start is refused at once with words that say
// what is there, and leaves the data folder as it found it. An open of a pipe would hold the start for
// ever (SIGTERM blocked until it serves), or leave a server whose every write fails.
TEST_F(RefOwnFoldersTest, ANamedPipeAtANameTheServerOpensStopsTheStartAtOnceWithWhatItIs) {
  struct Case {
    const char* mWhat;  // as the refusal names it
    std::string mName;  // in the data folder
    mode_t mMode;
  };
  const std::string database = VX_REF_DATABASE_FILE;
  const Case kCases[] = {
      {"the database file", database, 0644},
      {"the journal of the database", database + "-journal", 0644},
      {"the write-ahead log of the database", database + "-wal", 0644},
      {"the write-ahead log of the database", database + "-wal", 0666},
      {"the shared memory of the database", database + "-shm", 0644},
      {"the lock file", database + "-servers.lock", 0644},
      {"the update signing key", VX_REF_SIGNING_KEY_FILE, 0644},
      {"the key file", "mail_outbox.key", 0644},
      {"the lock file of the mail sender", std::string(VX_REF_MAILDROP_DIR) + "/" + VX_REF_MAIL_SENDER_LOCK_FILE, 0666},
      {"the update manifest", "public/update/manifest/vx_manifest_" + std::string(VX_PLATFORM_WORD) + "_5.json", 0644},
  };
  for (const StartingUser& user : kStartingUsers) {
    for (const Case& c : kCases) {
      SCOPED_TRACE(std::string(user.mName) + ", " + c.mName);
      VxRefScratch scratch;
      ASSERT_EQ(chmod(scratch.Path().c_str(), 0755), 0);
      const std::string data = FilledDataFolder(scratch.Path() + "/data", user);
      ASSERT_EQ(chmod(data.c_str(), 0750), 0);
      const std::string path = data + "/" + c.mName;
      fs::create_directories(fs::path(path).parent_path());
      if (!user.mAdministrator) VxRefGiveToOrdinaryUser(data);
      fs::remove(path);
      ASSERT_EQ(mkfifo(path.c_str(), c.mMode), 0);
      ASSERT_EQ(chmod(path.c_str(), c.mMode), 0);
      const std::string before = VxRefAsItIs(data);
      VxRefServerProcess start(data, "", {}, !user.mAdministrator);
      EXPECT_FALSE(start.Started());
      EXPECT_EQ(start.ExitStatus(), 1) << "the start ends at once:\n" << start.Output();
      EXPECT_TRUE(Contains(start.Output(), std::string(c.mWhat) + " " + path + " is a named pipe")) << start.Output();
      EXPECT_EQ(VxRefAsItIs(data), before);
    }
  }
}

// A start refused for a folder (the server's, or one of the tools') leaves it as it found it, and says
// which folder, whose it is, its mode and what to do: a data folder of another user (for the
// administrator too, whichever program it starts), one with the sticky bit, one below a folder that
// others may write or that another user owns, a folder of another user below the data folder, and a
// keys' folder or a database's folder outside the data folder that others may write. (A data folder
// that others may write below such a folder keeps its mode: nothing is changed before the refusal.)
TEST_F(RefOwnFoldersTest, AStartRefusedForItsFolderLeavesTheFolderAsItFoundItAndSaysWhatToDo) {
  struct Paths {
    std::string mAbove;  // the folder that holds the data folder, the keys and the database's folder
    std::string mData;
    std::string mKeys;
    std::string mDatabaseFolder;
  };
  struct Case {
    const char* mName;
    bool mAdministrator;  // the start is the administrator's (else the usual user's)
    std::function<void(const Paths&)> mArrange;
    std::function<std::vector<std::string>(const Paths&)> mCommand;  // the program and its arguments
    std::function<std::string(const Paths&)> mRefusal;
  };
  const auto server = [](const std::vector<std::string>& aMore = {}) {
    return [aMore](const Paths& aPaths) {
      std::vector<std::string> command = {VX_TUVORA_SERVER, "--data", aPaths.mData, "--port", "0"};
      command.insert(command.end(), aMore.begin(), aMore.end());
      return command;
    };
  };
  const auto chownTo = [](const std::string& aPath, uid_t aUser) {
    ASSERT_EQ(chown(aPath.c_str(), aUser, kRefOrdinaryUser.mGid), 0) << aPath;
  };
  const std::string runAsNobody =
      " belongs to another user than root (user id 0), as whom this program runs: run it as nobody, or give the "
      "folder and what lies in it to root (chown -R)";
  const auto anotherUsersDataFolder = [&](const Paths& aPaths) {
    return "the data folder " + aPaths.mData + " (owner nobody, user id 65534, mode 0755)" + runAsNobody;
  };
  // Folders of the data folder that others may write (a umask of 000 left them so), walked before and
  // after another user's folder deep below them, whichever order the folders are read in.
  const auto deepFolderOfAnother = [&](const Paths& aPaths) {
    for (const std::string folder : {"/aaa", "/aaa/bbb", "/aaa/bbb/zzz", "/mmm"}) {
      fs::create_directories(aPaths.mData + folder);
      chownTo(aPaths.mData + folder,
              folder == std::string("/aaa/bbb/zzz") ? kRefAnotherUser.mUid : kRefOrdinaryUser.mUid);
      ASSERT_EQ(chmod((aPaths.mData + folder).c_str(), folder == std::string("/aaa/bbb/zzz") ? 0755 : 0777), 0);
    }
    ASSERT_EQ(chmod(aPaths.mData.c_str(), 0777), 0);
  };
  const auto deepFolderRefusal = [](const Paths& aPaths) {
    return "the folder " + aPaths.mData +
           "/aaa/bbb/zzz (owner user id 65533, mode 0755) belongs to another user than nobody (user id 65534), as "
           "whom this program runs: run it as the user of id 65533";
  };
  const auto logOf = [](const Paths& aPaths) { return aPaths.mData + "/" + VX_REF_DATABASE_FILE + "-wal"; };
  // Another user's write-ahead log (or a named pipe of the usual user's) beside the database of a data
  // folder that others may write, with a folder that others may write below it.
  const auto plantLog = [&](const Paths& aPaths, bool aPipe) {
    const std::string log = logOf(aPaths);
    if (aPipe) {
      ASSERT_EQ(mkfifo(log.c_str(), 0644), 0);
    } else {
      std::ofstream(log) << "";
      ASSERT_EQ(chmod(log.c_str(), 0644), 0);
    }
    chownTo(log, aPipe ? kRefOrdinaryUser.mUid : kRefAnotherUser.mUid);
    ASSERT_EQ(chmod((aPaths.mData + "/public").c_str(), 0777), 0);
    ASSERT_EQ(chmod(aPaths.mData.c_str(), 0777), 0);
  };
  const auto pipeRefusal = [&](const Paths& aPaths) {
    return "the write-ahead log of the database " + logOf(aPaths) + " is a named pipe";
  };
  const auto releaseKey = [](const Paths& aPaths) {
    return std::vector<std::string>{VX_TVRELEASE, "key", "--server-data", aPaths.mData};
  };
  const auto seed = [](const Paths& aPaths) {
    return std::vector<std::string>{VX_TUVORA_SEED, "--data", aPaths.mData, "--library", aPaths.mAbove};
  };
  const Case kCases[] = {
      {"the server, in the usual user's folder", true, [](const Paths&) {}, server(), anotherUsersDataFolder},
      {"the copy, in the usual user's folder", true, [](const Paths&) {},
       server({"--copy-to", "postgresql://127.0.0.1:1/none?connect_timeout=2"}), anotherUsersDataFolder},
      {"the release tool, in the usual user's folder", true, [](const Paths&) {},
       [](const Paths& aPaths) {
         return std::vector<std::string>{VX_TVRELEASE, "key", "--server-data", aPaths.mData};
       },
       anotherUsersDataFolder},
      {"the seeding tool, in the usual user's folder", true, [](const Paths&) {},
       [](const Paths& aPaths) {
         return std::vector<std::string>{VX_TUVORA_SEED, "--data", aPaths.mData, "--library", aPaths.mAbove};
       },
       anotherUsersDataFolder},
      {"a data folder with the sticky bit", false,
       [](const Paths& aPaths) { ASSERT_EQ(chmod(aPaths.mData.c_str(), 01777), 0); }, server(),
       [](const Paths& aPaths) {
         return "the data folder " + aPaths.mData +
                " (owner nobody, user id 65534, mode 1777) is a shared folder with the sticky bit, where other users "
                "may make files and folders of theirs: give the program a folder of its own that no other user may "
                "write (mode 0755, or 0750 with a group that may read it)";
       }},
      {"below a folder that others may write", false,
       [](const Paths& aPaths) {
         ASSERT_EQ(chmod(aPaths.mAbove.c_str(), 0777), 0);
         ASSERT_EQ(chmod(aPaths.mData.c_str(), 0775), 0);
       },
       server(),
       [](const Paths& aPaths) {
         return "the folder " + aPaths.mAbove + " (owner root, user id 0, mode 0777) above the data folder " +
                aPaths.mData +
                " may be written by other users, who may rename the folders in it and so swap the program's folders "
                "for others: take their write away (chmod go-w " +
                aPaths.mAbove + "), or keep the data folder elsewhere";
       }},
      {"below a folder of another user", false,
       [&](const Paths& aPaths) { chownTo(aPaths.mAbove, kRefAnotherUser.mUid); }, server(),
       [](const Paths& aPaths) {
         return "the folder " + aPaths.mAbove + " (owner user id 65533, mode 0755) above the data folder " +
                aPaths.mData +
                " belongs to another user, who may rename the folders in it and so swap the program's folders for "
                "others: keep the data folder in a folder whose every folder above belongs to nobody or to the "
                "administrator";
       }},
      {"a folder of another user below the data folder", false,
       [&](const Paths& aPaths) { chownTo(aPaths.mData + "/public", kRefAnotherUser.mUid); }, server(),
       [](const Paths& aPaths) {
         return "the folder " + aPaths.mData +
                "/public (owner user id 65533, mode 0755) belongs to another user than nobody (user id 65534), as "
                "whom this program runs: run it as the user of id 65533";
       }},
      {"a keys' folder that others may write", false,
       [](const Paths& aPaths) { ASSERT_EQ(chmod(aPaths.mKeys.c_str(), 0775), 0); },
       [](const Paths& aPaths) {
         return std::vector<std::string>{VX_TUVORA_SERVER, "--data",    aPaths.mData, "--port", "0",
                                         "--keys",         aPaths.mKeys};
       },
       [](const Paths& aPaths) {
         return "the keys' folder " + aPaths.mKeys +
                " (owner nobody, user id 65534, mode 0775) may be written by other users: take their write away "
                "(chmod go-w " +
                aPaths.mKeys + "; mode 0755, or 0750 with a group that may read it)";
       }},
      {"a database's folder that others may write", false,
       [](const Paths& aPaths) { ASSERT_EQ(chmod(aPaths.mDatabaseFolder.c_str(), 0777), 0); },
       [](const Paths& aPaths) {
         return std::vector<std::string>{VX_TUVORA_SERVER,
                                         "--data",
                                         aPaths.mData,
                                         "--port",
                                         "0",
                                         "--database",
                                         "sqlite:" + aPaths.mDatabaseFolder + "/served.sqlite"};
       },
       [](const Paths& aPaths) {
         return "the folder of the database " + aPaths.mDatabaseFolder +
                " (owner nobody, user id 65534, mode 0777) may be written by other users";
       }},
      {"the server, another user's folder deep in a data folder open to others", false, deepFolderOfAnother, server(),
       deepFolderRefusal},
      {"the copy, another user's folder deep in a data folder open to others", false, deepFolderOfAnother,
       server({"--copy-to", "postgresql://127.0.0.1:1/none?connect_timeout=2"}), deepFolderRefusal},
      {"the release tool, another user's folder deep in a data folder open to others", false, deepFolderOfAnother,
       releaseKey, deepFolderRefusal},
      {"the seeding tool, another user's folder deep in a data folder open to others", false, deepFolderOfAnother, seed,
       deepFolderRefusal},
      {"the server, another user's write-ahead log in a data folder open to others", false,
       [&](const Paths& aPaths) { plantLog(aPaths, false); }, server(),
       [&](const Paths& aPaths) {
         return "the write-ahead log of the database " + logOf(aPaths) + " belongs to another user (user id 65533)";
       }},
      {"the release tool, another user's write-ahead log in a data folder open to others", false,
       [&](const Paths& aPaths) { plantLog(aPaths, false); }, releaseKey,
       [&](const Paths& aPaths) {
         return "the file " + logOf(aPaths) +
                " (owner user id 65533, mode 0644) belongs to another user than nobody (user id 65534), as whom this "
                "program runs, and the administrator";
       }},
      {"the server, a named pipe at the write-ahead log of a data folder open to others", false,
       [&](const Paths& aPaths) { plantLog(aPaths, true); }, server(), pipeRefusal},
      {"the copy, a named pipe at the write-ahead log of a data folder open to others", false,
       [&](const Paths& aPaths) { plantLog(aPaths, true); },
       server({"--copy-to", "postgresql://127.0.0.1:1/none?connect_timeout=2"}), pipeRefusal},
      {"the seeding tool, a named pipe at the write-ahead log of a data folder open to others", false,
       [&](const Paths& aPaths) { plantLog(aPaths, true); }, seed, pipeRefusal},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.mName);
    VxRefScratch scratch;
    ASSERT_EQ(chmod(scratch.Path().c_str(), 0755), 0);
    Paths paths;
    paths.mAbove = scratch.Path() + "/above";
    paths.mData = paths.mAbove + "/data";
    paths.mKeys = paths.mAbove + "/keys";
    paths.mDatabaseFolder = paths.mAbove + "/database";
    // What the usual user's first starts left there: a data folder with its database, keys, mail drop
    // and public folder, a keys' folder and a database's folder of their own.
    for (const std::string& folder : {paths.mData, paths.mKeys, paths.mDatabaseFolder}) {
      fs::create_directories(folder);
      ASSERT_EQ(chown(folder.c_str(), kRefOrdinaryUser.mUid, kRefOrdinaryUser.mGid), 0);
    }
    {
      VxRefServerProcess first(paths.mData, "", {"--keys", paths.mKeys}, true);
      ASSERT_TRUE(first.Started()) << first.Output();
      ASSERT_EQ(first.Stop(), 0);
      VxRefServerProcess second(paths.mData, "", {"--database", "sqlite:" + paths.mDatabaseFolder + "/served.sqlite"},
                                true);
      ASSERT_TRUE(second.Started()) << second.Output();
      ASSERT_EQ(second.Stop(), 0);
    }
    ASSERT_NO_FATAL_FAILURE(c.mArrange(paths));
    const std::string before = VxRefAsItIs(scratch.Path());
    const StartingUser user{c.mAdministrator ? "the administrator" : "the usual user", c.mAdministrator};
    const VxRefProgramRun run = RunToolAs(user, c.mCommand(paths), 30s);
    EXPECT_EQ(run.mExit, 1) << run.mOutput;
    EXPECT_TRUE(Contains(run.mOutput, c.mRefusal(paths))) << run.mOutput;
    EXPECT_EQ(VxRefAsItIs(scratch.Path()), before);
  }
}

// A data folder that an earlier version left open to the group of the usual user (a umask of 002): the
// other user, of that group, put a copy of his own (the same bytes, 0666) in place of the store file of
// a member's song. The start closes every folder to him and serves, but never his file, which the start
// does not list (the store's folders of song files hold thousands): the song file is answered 404
// (no such file) before and after he writes his own bytes into it, which he still may (it is his), and
// the log names his file once.
TEST_F(RefOwnFoldersTest, AStoreFileOfAnotherUserIsNeverServed) {
  for (const StartingUser& user : kStartingUsers) {
    SCOPED_TRACE(user.mName);
    VxRefScratch scratch;
    ASSERT_EQ(chmod(scratch.Path().c_str(), 0755), 0);
    const std::string data = scratch.Path() + "/data";
    const SharedSong song = ShareASong(data, user);
    ASSERT_FALSE(song.mStoreFile.empty());
    ASSERT_NO_FATAL_FAILURE(OpenEveryFolderToTheGroup(data, user));
    const std::string& his = song.mStoreFile;
    ASSERT_EQ(VxRefRunAs(kRefAnotherUser, {"/bin/sh", "-c",
                                           "cp '" + his + "' '" + his + ".his' && chmod 0666 '" + his +
                                               ".his' && mv -f '" + his + ".his' '" + his + "'"}),
              0);
    struct stat planted {};
    ASSERT_EQ(lstat(his.c_str(), &planted), 0);
    ASSERT_EQ(planted.st_uid, kRefAnotherUser.mUid);

    VxRefServerProcess server(data, "", {}, !user.mAdministrator);
    ASSERT_TRUE(server.Started()) << server.Output();
    const VxRefRawReply before = VxRefRawGet(server.Port(), song.mDownload);
    EXPECT_EQ(before.mStatus, 404) << before.mBody;
    ASSERT_EQ(VxRefRunAs(kRefAnotherUser, {"/bin/sh", "-c", "printf NOBODYS-BYTES > '" + his + "'"}), 0)
        << "his file stays his to write";
    const VxRefRawReply after = VxRefRawGet(server.Port(), song.mDownload);
    EXPECT_EQ(after.mStatus, 404) << after.mBody;
    EXPECT_FALSE(Contains(after.mBody, "NOBODYS-BYTES"));
    EXPECT_EQ(server.Stop(), 0);
    EXPECT_EQ(VxRefOccurrences(server.Output(), his), 1u) << server.Output();
    EXPECT_TRUE(Contains(server.Output(), his + " (owner user id 65533, mode 0666) belongs to another user"))
        << server.Output();
  }
}

// What another user left in the data folder while an earlier version left it open to him, where the
// start lists it (every folder but the store's folders of song files): a file or a link of his, in the
// data folder, the public folder, the mail drop or among the update archives, and a file of the
// administrator's that every user may write, which the usual user cannot close. Each start is refused
// with words that name the path, its owner and what to do, and leaves the folders as it found them
// (still open to the group: the refusal comes before any change).
TEST_F(RefOwnFoldersTest, AFileOfAnotherUserBelowTheDataFolderStopsTheStartWithWhatToDo) {
  struct Case {
    const char* mName;
    std::string mEntry;  // below the data folder
    bool mLink;          // a symbolic link (to /etc/passwd) rather than a file
    uid_t mOwner;
    mode_t mMode;
    bool mAdministrator;   // the start is the administrator's (else the usual user's)
    const char* mRefusal;  // after the path
  };
  const std::string ofAnother = " belongs to another user than ";
  const Case kCases[] = {
      {"his file in the data folder", "notes.txt", false, kRefAnotherUser.mUid, 0644, false, ofAnother.c_str()},
      {"his file in the data folder", "notes.txt", false, kRefAnotherUser.mUid, 0644, true, ofAnother.c_str()},
      {"his link in the public folder", "public/eula.html", true, kRefAnotherUser.mUid, 0777, false, ofAnother.c_str()},
      {"his file in the mail drop", "maildrop/1-1.mail", false, kRefAnotherUser.mUid, 0600, true, ofAnother.c_str()},
      {"his file among the update archives", "public/update/files/app.bin-0123456789abcdef.7z", false,
       kRefAnotherUser.mUid, 0644, false, ofAnother.c_str()},
      {"the administrator's file that every user may write", "notes.txt", false, 0, 0666, false,
       " may be written by other users, and nobody (user id 65534), as whom this program runs, cannot take their "
       "write away"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::string(c.mName) + (c.mAdministrator ? ", as the administrator" : ", as the usual user"));
    const StartingUser user{c.mName, c.mAdministrator};
    VxRefScratch scratch;
    ASSERT_EQ(chmod(scratch.Path().c_str(), 0755), 0);
    const std::string data = FilledDataFolder(scratch.Path() + "/data", user);
    const std::string path = data + "/" + c.mEntry;
    fs::create_directories(fs::path(path).parent_path());
    if (c.mLink) {
      fs::create_symlink("/etc/passwd", path);
    } else {
      std::ofstream(path) << "left there";
      ASSERT_EQ(chmod(path.c_str(), c.mMode), 0);
    }
    ASSERT_EQ(lchown(path.c_str(), c.mOwner, c.mOwner == 0 ? 0 : kRefAnotherUser.mGid), 0);
    if (!user.mAdministrator) {
      for (fs::path folder = fs::path(path).parent_path(); folder != fs::path(data); folder = folder.parent_path()) {
        ASSERT_EQ(chown(folder.c_str(), user.Uid(), kRefOrdinaryUser.mGid), 0);
      }
    }
    ASSERT_NO_FATAL_FAILURE(OpenEveryFolderToTheGroup(data, user));
    const std::string before = VxRefAsItIs(scratch.Path());
    VxRefServerProcess start(data, "", {}, !user.mAdministrator);
    EXPECT_FALSE(start.Started());
    EXPECT_EQ(start.ExitStatus(), 1) << start.Output();
    EXPECT_TRUE(Contains(start.Output(), path + " (owner ")) << start.Output();
    EXPECT_TRUE(Contains(start.Output(), c.mRefusal)) << start.Output();
    EXPECT_EQ(VxRefAsItIs(scratch.Path()), before);
  }
}

// Another user who may write an empty folder of the song files (the folder of a kind of songs before its
// first song, where the store makes the folder "stored" of that kind's files; the data folder open to
// the group of the usual user, as an earlier version's umask of 002 left it) makes a folder "stored" of
// his there, opens it to everyone and removes it, again and again, while the server starts, 100 times:
// the members' uploads would go into his folder. No start serves with his folder in the data folder:
// each closes the folder to him before it reads it, and then finds no folder of his there and serves,
// or finds his and is refused with the words that name it.
TEST_F(RefOwnFoldersTest, NoStartServesWithAFolderThatAnotherUserMadeWhileItWalked) {
  constexpr int kStarts = 100;
  for (const StartingUser& user : kStartingUsers) {
    SCOPED_TRACE(user.mName);
    VxRefScratch scratch;
    ASSERT_EQ(chmod(scratch.Path().c_str(), 0755), 0);
    const std::string data = FilledDataFolder(scratch.Path() + "/data", user);
    std::vector<std::string> his;
    std::vector<std::string> leaves;
    for (const char* kind : {"discoveries", "remixes"}) {
      const std::string leaf = data + "/public/community/" + kind;
      fs::create_directories(leaf);
      leaves.push_back(leaf);
      his.push_back(leaf + "/stored");
    }
    // The folders on the way open to him again; a folder of his that a refused start kept is removed
    // (while he cannot make it anew).
    const auto openToHim = [&] {
      for (const std::string& leaf : leaves) ASSERT_EQ(chmod(leaf.c_str(), 0750), 0);
      for (const std::string& folder : his) fs::remove(folder);
      for (const std::string& folder : {data, data + "/public", data + "/public/community"}) {
        ASSERT_NO_FATAL_FAILURE(OpenToTheGroup(folder, user));
      }
      for (const std::string& leaf : leaves) ASSERT_NO_FATAL_FAILURE(OpenToTheGroup(leaf, user));
    };
    int served = 0;
    int refused = 0;
    const AnotherUsersLoop loop(kRefAnotherUser, MakeAndRemoveFolders(his));
    for (int start = 0; start < kStarts; ++start) {
      SCOPED_TRACE(start);
      ASSERT_NO_FATAL_FAILURE(openToHim());
      ASSERT_TRUE(loop.ChangesAgain()) << "the other user makes his folders while the folders are open to him";
      VxRefServerProcess server(data, "", {}, !user.mAdministrator);
      if (server.Started()) {
        ++served;
        for (const std::string& folder : his) {
          struct stat entry {};
          EXPECT_NE(lstat(folder.c_str(), &entry), 0)
              << folder << " of user id " << entry.st_uid << " is in the data folder of a serving server";
        }
        EXPECT_EQ(server.Stop(), 0) << server.Output();
      } else {
        ++refused;
        EXPECT_EQ(server.ExitStatus(), 1) << server.Output();
        EXPECT_TRUE(Contains(server.Output(), "/stored (owner user id 65533, mode ")) << server.Output();
      }
    }
    EXPECT_EQ(served + refused, kStarts);
    std::printf("%s: %d starts served, %d refused for his folder\n", user.mName, served, refused);
  }
}

// The server's own files made writable by every user (0666), or by its group after chmod -R g+w (the
// keys 0620, the public key 0664), as an operator's mistake leaves them: in the data folder, and in a
// keys' folder and a database's folder of their own. The start takes that write away (and says so)
// before it uses any of them, and SQLite, which gives the write-ahead log and the shared memory of a
// database the database's mode, makes them without it: while the server serves, no file or folder of
// its own may be written by another user.
TEST_F(RefOwnFoldersTest, TheServersOwnFilesThatOthersMayWriteAreClosedBeforeTheStartUsesThem) {
  struct Layout {
    const char* mName;
    bool mApart;  // the keys and the database in folders of their own
  };
  struct Opening {
    const char* mName;
    bool mGroupOnly;  // chmod -R g+w (else 0666)
  };
  const Layout kLayouts[] = {{"in the data folder", false}, {"in folders of their own", true}};
  const Opening kOpenings[] = {{"0666", false}, {"chmod -R g+w", true}};
  for (const StartingUser& user : kStartingUsers) {
    for (const Layout& layout : kLayouts) {
      for (const Opening& opening : kOpenings) {
        SCOPED_TRACE(std::string(user.mName) + ", " + layout.mName + ", " + opening.mName);
        VxRefScratch scratch;
        ASSERT_EQ(chmod(scratch.Path().c_str(), 0755), 0);
        const std::string data = scratch.Path() + "/data";
        const std::string keys = layout.mApart ? scratch.Path() + "/keys" : data;
        const std::string databaseFolder = layout.mApart ? scratch.Path() + "/database" : data;
        const std::string database = databaseFolder + "/" + VX_REF_DATABASE_FILE;
        for (const std::string& folder : {data, keys, databaseFolder}) {
          fs::create_directories(folder);
          ASSERT_EQ(chown(folder.c_str(), user.Uid(), user.mAdministrator ? 0 : kRefOrdinaryUser.mGid), 0);
        }
        const std::vector<std::string> args =
            layout.mApart ? std::vector<std::string>{"--keys", keys, "--database", "sqlite:" + database}
                          : std::vector<std::string>{};
        {
          VxRefServerProcess first(data, "", args, !user.mAdministrator);
          ASSERT_TRUE(first.Started()) << first.Output();
          ASSERT_EQ(first.Stop(), 0);
        }
        const std::vector<std::string> own = {database,
                                              database + "-servers.lock",
                                              keys + "/" + VX_REF_OUTBOX_KEY_FILE,
                                              keys + "/" + VX_REF_SIGNING_KEY_FILE,
                                              keys + "/" + VX_REF_PUBLIC_KEY_FILE,
                                              data + "/" + VX_REF_MAILDROP_DIR + "/" + VX_REF_MAIL_SENDER_LOCK_FILE};
        for (const std::string& file : own) {
          struct stat entry {};
          ASSERT_EQ(stat(file.c_str(), &entry), 0) << file;
          ASSERT_EQ(chmod(file.c_str(), opening.mGroupOnly ? (entry.st_mode & 07777) | S_IWGRP : 0666), 0) << file;
        }
        if (opening.mGroupOnly) {
          // The data folder's folders too (the start closes them); the folders apart would be refused.
          for (const auto& entry : fs::recursive_directory_iterator(data)) {
            if (!entry.is_symlink()) fs::permissions(entry.path(), fs::perms::group_write, fs::perm_options::add);
          }
          fs::permissions(data, fs::perms::group_write, fs::perm_options::add);
        }
        struct stat databaseBefore {};
        ASSERT_EQ(stat(database.c_str(), &databaseBefore), 0);
        VxRefServerProcess server(data, "", args, !user.mAdministrator);
        ASSERT_TRUE(server.Started()) << server.Output();
        EXPECT_TRUE(PostAppEvent(server.Port()));
        for (const char* beside : {"-wal", "-shm"}) EXPECT_TRUE(fs::exists(database + beside)) << beside;
        const std::vector<std::string> open = WritableByOthers(
            layout.mApart ? std::vector<std::string>{data, keys, databaseFolder} : std::vector<std::string>{data});
        EXPECT_TRUE(open.empty()) << "may be written by other users while the server serves: "
                                  << testing::PrintToString(open);
        char mode[8];
        std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(databaseBefore.st_mode & 07777));
        EXPECT_TRUE(
            Contains(server.Output(), "The file " + database + " could be written by other users (mode " + mode + ")"))
            << server.Output();
        EXPECT_EQ(server.Stop(), 0);
      }
    }
  }
}

// Under a umask that takes nothing away (000), and one that leaves the group write (002), nothing that
// the server and its tools make in their folders may be written by another user: the keys and the
// installed copy of the public key (tvrelease key), the update archives and manifest (tvrelease publish),
// the library archives (tvrelease library), the database, its journal files and the song files of a
// seeded community (TuvoraSeed), the lock files, the mail drop and its mails, a member's shared song
// (the server), and the lock file of a copy (--copy-to, here to a database that does not answer).
TEST_F(RefOwnFoldersTest, NothingTheServerAndItsToolsMakeMayBeWrittenByAnotherUser) {
  for (const mode_t mask : {mode_t{0}, mode_t{002}}) {
    SCOPED_TRACE("umask " + std::to_string(mask));
    VxRefScratch scratch;
    ASSERT_EQ(chmod(scratch.Path().c_str(), 0755), 0);
    const std::string data = scratch.Path() + "/data";
    const std::string install = scratch.Path() + "/install";
    // What the tools read, made without the write of others.
    const std::string version = scratch.Path() + "/version";
    const std::string library = scratch.Path() + "/library";
    for (const std::string& folder : {version, library}) fs::create_directories(folder);
    std::ofstream(version + "/TuvoraStudio") << "the program";
    std::ofstream(version + "/settings.bin") << "the settings";
    std::ofstream(library + "/" + std::string(VX_LIBRARY_CATALOGUE.front().mFile)) << "a library file";
    for (const std::string& entry : {version, library, version + "/TuvoraStudio", version + "/settings.bin",
                                     library + "/" + std::string(VX_LIBRARY_CATALOGUE.front().mFile)}) {
      ASSERT_EQ(chmod(entry.c_str(), fs::is_directory(entry) ? 0755 : 0644), 0);
    }
    const mode_t before = umask(mask);
    const auto run = [](std::vector<std::string> aCommand) {
      VxRefRunningProgram tool(VxRefRunningProgram::Command{std::move(aCommand)});
      return tool.Wait(120s);
    };
    const VxRefProgramRun seeded = run({VX_TUVORA_SEED, "--data", data, "--library", VX_SEED_LIBRARY, "--members", "4",
                                        "--discoveries", "3", "--remixes", "2"});
    EXPECT_EQ(seeded.mExit, 0) << seeded.mOutput;
    const VxRefProgramRun key = run({VX_TVRELEASE, "key", "--server-data", data, "--install", install});
    EXPECT_EQ(key.mExit, 0) << key.mOutput;
    const VxRefProgramRun published = run({VX_TVRELEASE, "publish", "--server-data", data, "--version-folder", version,
                                           "--version", "1.0.2", "--build", "2"});
    EXPECT_EQ(published.mExit, 0) << published.mOutput;
    const VxRefProgramRun packed = run({VX_TVRELEASE, "library", "--server-data", data, "--library", library});
    EXPECT_EQ(packed.mExit, 0) << packed.mOutput;
    {
      VxRefServerProcess server(data);
      EXPECT_TRUE(server.Started()) << server.Output();
      VxServerLink link(server.ClientConfig());
      EXPECT_EQ(
          VxRefRegisterAndSignIn(link, data + "/" + VX_REF_MAILDROP_DIR, "ann", "ann@example.org", "Passw0rd-ann"), 0);
      const VxJson share = link.UploadCommunitySong(VxRefDiscoveryShare(9401, "Made", VxRefTitledSongFile("Made")));
      EXPECT_EQ(VxServerLink::ResultCode(share), 0) << share.dump();
      EXPECT_EQ(server.Stop(), 0);
    }
    const VxRefProgramRun copy =
        run({VX_TUVORA_SERVER, "--data", data, "--copy-to", "postgresql://127.0.0.1:1/none?connect_timeout=2"});
    EXPECT_EQ(copy.mExit, 1) << copy.mOutput;
    umask(before);
    EXPECT_TRUE(fs::exists(install + "/" + std::string(VX_UPDATE_KEY_FILE)));
    EXPECT_FALSE(VxRefQueryTexts(data, "SELECT stored FROM song_files").empty());
    const std::vector<std::string> open = WritableByOthers({data, install});
    EXPECT_TRUE(open.empty()) << "made so that other users may write it: " << testing::PrintToString(open);
  }
}
