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

#include "VxLog.h"
#include "VxRefMailOutbox.h"
#include "VxRefRelease.h"
#include "VxRefServerKit.h"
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

// The other user's process that exchanges pairs of names again and again, in their order, until it is
// stopped: what he does to have the server open his link in place of its file or his folder in place
// of its own, in the moment between its look and its use. It counts the exchanges that it made, so that
// a test waits until it exchanges again rather than for a while. Killed with the object.
class NameSwapper {
 public:
  NameSwapper(const VxRefTestUser& aUser, std::vector<std::pair<std::string, std::string>> aPairs)
      : mPairs(std::move(aPairs)) {
    void* shared = mmap(nullptr, sizeof(std::atomic<long>), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (shared == MAP_FAILED) throw std::runtime_error("no shared memory for the swapper");
    mSwaps = new (shared) std::atomic<long>(0);
    std::vector<const char*> names;
    for (const auto& [one, other] : mPairs) {
      names.push_back(one.c_str());
      names.push_back(other.c_str());
    }
    mPid = fork();
    if (mPid == 0) {
      if (setgroups(0, nullptr) != 0 || setresgid(aUser.mGid, aUser.mGid, aUser.mGid) != 0 ||
          setresuid(aUser.mUid, aUser.mUid, aUser.mUid) != 0) {
        _exit(1);
      }
      for (;;) {
        for (std::size_t i = 0; i + 1 < names.size(); i += 2) {
          if (syscall(SYS_renameat2, AT_FDCWD, names[i], AT_FDCWD, names[i + 1], RENAME_EXCHANGE) == 0) {
            mSwaps->fetch_add(1);
          }
        }
      }
    }
  }
  ~NameSwapper() {
    if (mPid > 0) {
      kill(mPid, SIGKILL);
      waitpid(mPid, nullptr, 0);
    }
    munmap(mSwaps, sizeof(std::atomic<long>));
  }
  NameSwapper(const NameSwapper&) = delete;
  NameSwapper& operator=(const NameSwapper&) = delete;
  long Swaps() const { return mSwaps->load(); }
  // Waits until it made a few more exchanges (it may, once its folder is open to it again): whether it
  // did, within a bound far above what the exchanges take.
  bool SwapsAgain() const {
    const long before = Swaps();
    return VxRefWaitUntil([&] { return Swaps() > before + 4; }, 20s);
  }

 private:
  std::vector<std::pair<std::string, std::string>> mPairs;
  std::atomic<long>* mSwaps = nullptr;
  pid_t mPid = -1;
};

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
// that he may read) during 50 starts, the data folder open to him before each. Each start closes the
// folder before it looks at anything, and then either serves the real database (an event it answers 0
// is stored there) or is refused for the link it found, at once; nothing of the starting user's is
// made, read or changed, and nothing reaches the other user's file.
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
    std::int64_t stored = VxRefQueryNumber(data, "SELECT COUNT(*) FROM app_events");
    int served = 0;
    int refused = 0;
    {
      std::vector<std::pair<std::string, std::string>> pairs;
      for (const std::string& link : links) {
        pairs.emplace_back(database, link);
        pairs.emplace_back(database, link);
      }
      NameSwapper swapper(kRefAnotherUser, pairs);
      for (int start = 0; start < kStarts; ++start) {
        SCOPED_TRACE(start);
        ASSERT_NO_FATAL_FAILURE(putBack());
        ASSERT_NO_FATAL_FAILURE(OpenToTheGroup(data, user));
        ASSERT_TRUE(swapper.SwapsAgain()) << "the other user exchanges the names while the folder is open to him";
        VxRefServerProcess server(data, "", {}, !user.mAdministrator);
        if (server.Started()) {
          ++served;
          EXPECT_TRUE(PostAppEvent(server.Port()));
          ++stored;
          EXPECT_EQ(server.Stop(), 0) << server.Output();
        } else {
          ++refused;
          EXPECT_EQ(server.ExitStatus(), 1) << "a start ends at once:\n" << server.Output();
          EXPECT_TRUE(Contains(server.Output(), "TuvoraServer: the database file " + database +
                                                    " is a symbolic link of another user (user id 65533)"))
              << server.Output();
        }
        EXPECT_TRUE(Contains(server.Output(),
                             "The folder " + data + " could be written by other users (mode 0770): it is 0750 now"))
            << server.Output();
      }
    }
    ASSERT_NO_FATAL_FAILURE(putBack());
    EXPECT_EQ(VxRefQueryNumber(data, "SELECT COUNT(*) FROM app_events"), stored) << "every event answered 0";
    EXPECT_EQ(VxRefAsItIs(targets.mPrivate), privateBefore);
    EXPECT_EQ(VxRefAsItIs(targets.mHis), hisBefore);
    EXPECT_EQ(served + refused, kStarts);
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
    const std::vector<std::uint8_t> file = VxRefTitledSongFile("the server's song");
    std::string songfile;
    {
      VxRefServerProcess first(data);
      ASSERT_TRUE(first.Started()) << first.Output();
      VxServerLink link(first.ClientConfig());
      ASSERT_EQ(VxRefRegisterAndSignIn(link, mail, "ann", "ann@example.org", "Passw0rd-ann"), 0);
      const VxJson share = link.UploadCommunitySong(VxRefDiscoveryShare(9401, "Kept", file));
      ASSERT_EQ(VxServerLink::ResultCode(share), 0) << share.dump();
      const VxJson info = link.FetchSongInfo(1, share.value("new_id", std::int64_t{0}));
      ASSERT_EQ(info.value("result", VxJson::array()).size(), 1u) << info.dump();
      songfile = info["result"][0].value("songfile", "");
      ASSERT_FALSE(songfile.empty()) << info.dump();
      ASSERT_EQ(first.Stop(), 0);
    }
    if (!user.mAdministrator) VxRefGiveToOrdinaryUser(data);
    ASSERT_NO_FATAL_FAILURE(OpenToTheGroup(data, user));
    VxRefServerProcess server(data, "", {}, !user.mAdministrator);
    ASSERT_TRUE(server.Started()) << server.Output();
    const std::string download = "/community/discoveries/" + songfile.substr(songfile.size() - 1) + "/" + songfile;
    const std::string bytes(file.begin(), file.end());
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
// closes them before it looks at anything, and each publish either writes its archives and its
// manifest into the server's own folders or is refused for the link it found; nothing is written into
// the other user's folder.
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
      NameSwapper swapper(kRefAnotherUser, {{update, elsewhere}, {update, elsewhere}});
      for (int build = 2; build < 2 + kPublishes; ++build) {
        SCOPED_TRACE(build);
        struct stat entry {};
        if (lstat(update.c_str(), &entry) == 0 && S_ISLNK(entry.st_mode)) {
          ASSERT_TRUE(Exchange(update, elsewhere));
        }
        ASSERT_NO_FATAL_FAILURE(openBoth());
        ASSERT_TRUE(swapper.SwapsAgain());
        const VxRefProgramRun run = publish(build);
        if (run.mExit == 0) {
          EXPECT_TRUE(fs::is_regular_file(update + "/manifest/vx_manifest_" + std::string(VX_PLATFORM_WORD) + "_" +
                                          std::to_string(build) + ".json"))
              << run.mOutput;
        } else {
          EXPECT_EQ(run.mExit, 1) << run.mOutput;
          EXPECT_TRUE(Contains(run.mOutput, "is reached through a symbolic link")) << run.mOutput;
        }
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
