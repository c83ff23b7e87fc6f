// The folders and files outside the data folder that the server and its tools read (the content
// library, a version folder to publish, the news file and its pictures, the certificate of HTTPS) or
// write (the copy of the mail notices, the public key put into an installation folder), against
// another user who could write their folder before its owner closed it, or who still may: the link he
// left there, leading to a private file of the owner's; a folder he may write, or a folder above it;
// his exchange of a file for his link at the very moment a release is published. Each case runs with
// the program as the administrator and as the usual user, who own what it reads; the other user is
// another user of the usual user's group (kRefAnotherUser).
#include <gtest/gtest.h>

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/fanotify.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "VxArchiveUnpack.h"
#include "VxFileReplace.h"
#include "VxJsonText.h"
#include "VxLog.h"
#include "VxRefRelease.h"
#include "VxRefServerKit.h"
#include "VxToolbox.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

class RefReadFoldersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!VxRefRunsAsAdministrator() || VxRefTestsOnPostgres()) {
      GTEST_SKIP() << "runs as root only (the users go through setpriv), on SQLite (the folders are the same on "
                      "either database)";
    }
    VxRefQuietLog();
  }
  void TearDown() override { ResetLogSeams(); }
};

// Whether the output of aRun holds aWords; the output where not.
testing::AssertionResult Says(const VxRefProgramRun& aRun, const std::string& aWords) {
  if (aRun.mOutput.find(aWords) != std::string::npos) return testing::AssertionSuccess();
  return testing::AssertionFailure() << "the output lacks \"" << aWords << "\":\n" << aRun.mOutput;
}

// Who runs the program, and owns what it reads: the administrator or the usual user.
struct Reader {
  const char* mName;
  uid_t mUid;
  bool Administrator() const { return mUid == 0; }
};
constexpr Reader kReaders[] = {{"as the administrator", 0}, {"as the usual user", kRefOrdinaryUser.mUid}};

// The folders of a program that reads or writes a file outside its data folder.
struct OutsidePaths {
  std::string mData;
  std::string mOutside;  // where the file lies
  std::string mPrivate;  // the owner's private folder
};
// aText with "{data}", "{outside}" and "{private}" standing for those folders of aPaths.
std::string Filled(std::string aText, const OutsidePaths& aPaths) {
  for (const auto& [name, folder] :
       {std::pair{std::string("{data}"), aPaths.mData}, std::pair{std::string("{outside}"), aPaths.mOutside},
        std::pair{std::string("{private}"), aPaths.mPrivate}}) {
    for (std::size_t at = aText.find(name); at != std::string::npos; at = aText.find(name, at + folder.size())) {
      aText.replace(at, name.size(), folder);
    }
  }
  return aText;
}

// Makes aPath (a folder, else a file with aBytes) of aReader's with aMode.
void MakeOwn(const std::string& aPath, const Reader& aReader, mode_t aMode, const std::string* aBytes = nullptr) {
  if (aBytes) {
    std::ofstream(aPath, std::ios::binary) << *aBytes;
  } else {
    fs::create_directories(aPath);
  }
  ASSERT_EQ(chown(aPath.c_str(), aReader.mUid, kRefOrdinaryUser.mGid), 0) << aPath;
  ASSERT_EQ(chmod(aPath.c_str(), aMode), 0) << aPath;
}

// A scratch folder that every user may enter, holding a private folder (0700) of aReader's with a
// private file (0600): what the other user's links lead to.
class ReaderScratch {
 public:
  explicit ReaderScratch(const Reader& aReader)
      : mPrivate(mScratch.Path() + "/private"),
        mSecret(std::string("the private file of ") + aReader.mName + " that nobody else may read") {
    EXPECT_EQ(chmod(mScratch.Path().c_str(), 0755), 0);
    MakeOwn(mPrivate, aReader, 0700);
    MakeOwn(mPrivate + "/secret.txt", aReader, 0600, &mSecret);
  }
  const std::string& Path() const { return mScratch.Path(); }
  const std::string& Private() const { return mPrivate; }
  const std::string& Secret() const { return mSecret; }

 private:
  VxRefScratch mScratch;
  std::string mPrivate;
  std::string mSecret;
};

// Leaves the other user's link at aLink (in a folder he may write) that leads to aTarget.
void LeaveHisLink(const std::string& aLink, const std::string& aTarget) {
  ASSERT_EQ(VxRefRunAs(kRefAnotherUser, {"/bin/ln", "-s", aTarget, aLink}), 0) << aLink;
}

// Whether any file below aFolder holds aBytes.
bool AnyFileHolds(const std::string& aFolder, const std::string& aBytes) {
  std::error_code ec;
  for (fs::recursive_directory_iterator it(aFolder, ec), end; !ec && it != end; it.increment(ec)) {
    if (!it->is_regular_file(ec)) continue;
    std::ifstream in(it->path(), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.find(aBytes) != std::string::npos) return true;
  }
  return false;
}

// Runs a tool (its path and arguments) as aReader until it ends: its exit status and output.
VxRefProgramRun RunToolAs(const Reader& aReader, std::vector<std::string> aCommand) {
  VxRefRunningProgram tool(VxRefRunningProgram::Command{std::move(aCommand)}, !aReader.Administrator());
  return tool.Wait(60s);
}

// Starts the server on aData as aReader with aArgs, runs aWhileServing while it serves, and stops it:
// the exit status (that of the start where it did not serve) and its output.
VxRefProgramRun RunServerAs(const Reader& aReader, const std::string& aData, const std::vector<std::string>& aArgs,
                            const std::function<void(int aPort)>& aWhileServing = {}) {
  VxRefServerProcess server(aData, "", aArgs, !aReader.Administrator());
  if (!server.Started()) return {server.ExitStatus(), server.Output()};
  if (aWhileServing) aWhileServing(server.Port());
  const int exit = server.Stop();
  return {exit, server.Output()};
}

// The files of a version or a library: a few files of aReader's, of a size that the packing reads in
// several blocks.
void FillWithFiles(const std::string& aFolder, const Reader& aReader, const std::vector<std::string>& aNames,
                   char aByte) {
  for (const std::string& name : aNames) {
    const std::string bytes(150 * 1024, aByte);
    MakeOwn(aFolder + "/" + name, aReader, 0644, &bytes);
  }
}

// Whether every file of the manifest aManifest (in the public folder aPublic) has an archive that the
// program's update unpacks with the manifest's size, CRC-32 and SHA-256, as its download would (into
// the folder aWork): the reasons where not.
std::string ArchivesDisagreeingWith(const std::string& aPublic, const std::string& aManifest,
                                    const std::string& aWork) {
  std::string disagreeing;
  std::ifstream in(aManifest, std::ios::binary);
  const VxJson manifest = ParseJsonText(std::string((std::istreambuf_iterator<char>(in)), {}));
  for (const VxJson& entry : manifest.at("tuvora").at("files")) {
    VxExpectedFile expected;
    expected.mName = entry.at("name").get<std::string>();
    expected.mSize = entry.at("size").get<std::uint64_t>();
    expected.mCrc = entry.at("crc").get<std::string>();
    expected.mSha256 = entry.at("sha256").get<std::string>();
    const std::string archive = aPublic + "/update/files/" + entry.at("archive").get<std::string>() + ".7z";
    const VxUnpackResult unpacked = UnpackExpectedFile(archive, aWork, expected);
    if (unpacked.mCode != 0) disagreeing += expected.mName + ": " + unpacked.mDetail + "\n";
    RemoveUnpackFolder(unpacked);
  }
  return disagreeing;
}

// Holds every open of a file in a folder by another process until aOnOpen (given the gate's own
// descriptor of the file opened, which reads and writes it without being held itself) has run: what a
// test does at the very moment a tool opens a file, whatever the machine's speed (fanotify's
// permission events). Every open passes once it ran, and once the gate is gone.
class OpenGate {
 public:
  OpenGate(const std::string& aFolder, std::function<void(int aFile)> aOnOpen) : mOnOpen(std::move(aOnOpen)) {
    mEvents = fanotify_init(FAN_CLASS_CONTENT | FAN_CLOEXEC | FAN_NONBLOCK, O_RDWR | O_CLOEXEC);
    mStop = eventfd(0, EFD_CLOEXEC);
    if (mEvents < 0 || mStop < 0 ||
        fanotify_mark(mEvents, FAN_MARK_ADD, FAN_OPEN_PERM | FAN_EVENT_ON_CHILD, AT_FDCWD, aFolder.c_str()) != 0) {
      mReason = std::string("fanotify cannot hold the opens of ") + aFolder + ": " + std::strerror(errno);
      return;
    }
    mThread = std::thread([this] { Answer(); });
  }
  ~OpenGate() {
    if (mThread.joinable()) {
      const std::uint64_t one = 1;
      EXPECT_EQ(write(mStop, &one, sizeof one), static_cast<ssize_t>(sizeof one));
      mThread.join();
    }
    if (mEvents >= 0) close(mEvents);  // what is still held passes
    if (mStop >= 0) close(mStop);
  }
  OpenGate(const OpenGate&) = delete;
  OpenGate& operator=(const OpenGate&) = delete;
  // Why the gate holds nothing ("" while it works).
  const std::string& Reason() const { return mReason; }

 private:
  void Answer() {
    alignas(fanotify_event_metadata) char buffer[4096];
    for (;;) {
      pollfd waits[2] = {{mEvents, POLLIN, 0}, {mStop, POLLIN, 0}};
      if (poll(waits, 2, -1) < 0 && errno != EINTR) return;
      if (waits[1].revents != 0) return;
      const ssize_t got = read(mEvents, buffer, sizeof buffer);
      if (got <= 0) continue;
      auto* event = reinterpret_cast<fanotify_event_metadata*>(buffer);
      for (ssize_t left = got; FAN_EVENT_OK(event, left); event = FAN_EVENT_NEXT(event, left)) {
        if (event->fd < 0) continue;
        if ((event->mask & FAN_OPEN_PERM) != 0) {
          if (event->pid != getpid()) mOnOpen(event->fd);
          const fanotify_response allow{event->fd, FAN_ALLOW};
          EXPECT_EQ(write(mEvents, &allow, sizeof allow), static_cast<ssize_t>(sizeof allow));
        }
        close(event->fd);
      }
    }
  }

  std::function<void(int)> mOnOpen;
  int mEvents = -1;
  int mStop = -1;
  std::string mReason;
  std::thread mThread;
};

// The inode of aPath (0 when there is nothing).
ino_t InodeOf(const std::string& aPath) {
  struct stat info {};
  return lstat(aPath.c_str(), &info) == 0 ? info.st_ino : 0;
}

// Exchanges two names with renameat2 (RENAME_EXCHANGE) as aUser, in a process of his; whether he could.
bool ExchangeAs(const VxRefTestUser& aUser, const std::string& aOne, const std::string& aOther) {
  const pid_t pid = fork();
  if (pid == 0) {
    if (setgroups(0, nullptr) != 0 || setresgid(aUser.mGid, aUser.mGid, aUser.mGid) != 0 ||
        setresuid(aUser.mUid, aUser.mUid, aUser.mUid) != 0) {
      _exit(2);
    }
    _exit(syscall(SYS_renameat2, AT_FDCWD, aOne.c_str(), AT_FDCWD, aOther.c_str(), RENAME_EXCHANGE) == 0 ? 0 : 1);
  }
  int status = 0;
  return pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

// The other user left his link to a private file of the library's owner in the library folder while he
// could write it (at the name of a catalogue file, font01_1.lib); the folder is closed to him now. The
// release tool's library packing, the server and the seeding tool each refuse the library with the
// link's path, and nothing of the private file reaches the data folder (whose public folder every
// client downloads from).
TEST_F(RefReadFoldersTest, HisLinkInTheLibraryFolderIsRefusedWithItsPathAndPublishesNothingOfTheOwner) {
  struct Program {
    const char* mName;
    std::function<VxRefProgramRun(const Reader&, const std::string& aData, const std::string& aLibrary)> mRun;
  };
  const Program kPrograms[] = {
      {"tvrelease library",
       [](const Reader& aReader, const std::string& aData, const std::string& aLibrary) {
         return RunToolAs(aReader,
                          {VX_TVRELEASE, "library", "--server-data", aData, "--library", aLibrary, "--level", "0"});
       }},
      {"the server",
       [](const Reader& aReader, const std::string& aData, const std::string& aLibrary) {
         return RunServerAs(aReader, aData, {"--library", aLibrary});
       }},
      {"the seeding tool",
       [](const Reader& aReader, const std::string& aData, const std::string& aLibrary) {
         return RunToolAs(aReader, {VX_TUVORA_SEED, "--data", aData, "--library", aLibrary, "--members", "2",
                                    "--discoveries", "1", "--remixes", "0"});
       }},
  };
  for (const Reader& reader : kReaders) {
    for (const Program& program : kPrograms) {
      SCOPED_TRACE(std::string(program.mName) + ", " + reader.mName);
      const ReaderScratch scratch(reader);
      const std::string& secretFolder = scratch.Private();
      const std::string& secret = scratch.Secret();
      const std::string library = scratch.Path() + "/library";
      ASSERT_NO_FATAL_FAILURE(MakeOwn(library, reader, 0777));
      ASSERT_NO_FATAL_FAILURE(FillWithFiles(library, reader, {"font02_1.lib", "font03_1.lib"}, 'f'));
      const std::string link = library + "/font01_1.lib";
      ASSERT_NO_FATAL_FAILURE(LeaveHisLink(link, secretFolder + "/secret.txt"));
      ASSERT_EQ(chmod(library.c_str(), 0755), 0);
      const std::string data = scratch.Path() + "/data";
      ASSERT_NO_FATAL_FAILURE(MakeOwn(data, reader, 0755));
      const std::string privateBefore = VxRefAsItIs(secretFolder);
      const std::string libraryBefore = VxRefAsItIs(library);

      const VxRefProgramRun run = program.mRun(reader, data, library);
      EXPECT_EQ(run.mExit, 1) << run.mOutput;
      EXPECT_TRUE(Says(run, "the library folder " + library + " holds " + link +
                                " (owner user id 65533, mode 0777), a symbolic link, which the program "
                                "never follows there"));
      EXPECT_FALSE(AnyFileHolds(data, secret)) << VxRefAsItIs(data);
      EXPECT_EQ(VxRefAsItIs(secretFolder), privateBefore);
      EXPECT_EQ(VxRefAsItIs(library), libraryBefore);
    }
  }
}

// A folder that a program reads (the library of the release tool, the server and the seeding tool, the
// version folder of a publish) that another user may write, or that lies in such a folder, or where
// anything is another user's or may be written by others: each program refuses it with words that name
// the folder or the file, its owner and mode, and what to do, and leaves it and the data folder as it
// found them.
TEST_F(RefReadFoldersTest, AReadFolderThatAnotherUserMayChangeIsRefusedWithWhatToDoAndLeftAsItWas) {
  struct Paths {
    std::string mAbove;   // the folder that holds the folder read
    std::string mFolder;  // the folder read
    std::string mData;    // the data folder (elsewhere)
  };
  struct Case {
    const char* mName;
    std::function<void(const Paths&, const Reader&)> mArrange;
    std::function<std::string(const Paths&, const Reader&, const std::string& aWhat)> mRefusal;
  };
  const auto owner = [](const Reader& aReader) {
    return aReader.Administrator() ? std::string("owner root, user id 0") : std::string("owner nobody, user id 65534");
  };
  const Case kCases[] = {
      {"the folder open to the group",
       [](const Paths& aPaths, const Reader&) { ASSERT_EQ(chmod(aPaths.mFolder.c_str(), 0770), 0); },
       [&](const Paths& aPaths, const Reader& aReader, const std::string& aWhat) {
         return aWhat + " " + aPaths.mFolder + " (" + owner(aReader) +
                ", mode 0770) may be written by other users: take their write away (chmod go-w " + aPaths.mFolder;
       }},
      {"a folder above it that others may write",
       [](const Paths& aPaths, const Reader&) { ASSERT_EQ(chmod(aPaths.mAbove.c_str(), 0777), 0); },
       [&](const Paths& aPaths, const Reader& aReader, const std::string& aWhat) {
         return "the folder " + aPaths.mAbove + " (" + owner(aReader) + ", mode 0777) above " + aWhat + " " +
                aPaths.mFolder + " may be written by other users";
       }},
      {"the folder of another user",
       [](const Paths& aPaths, const Reader&) {
         ASSERT_EQ(chown(aPaths.mFolder.c_str(), kRefAnotherUser.mUid, kRefAnotherUser.mGid), 0);
       },
       [](const Paths& aPaths, const Reader&, const std::string& aWhat) {
         return aWhat + " " + aPaths.mFolder + " (owner user id 65533, mode 0755) belongs to another user";
       }},
      {"a folder of another user in it",
       [](const Paths& aPaths, const Reader&) {
         fs::create_directories(aPaths.mFolder + "/his");
         ASSERT_EQ(chown((aPaths.mFolder + "/his").c_str(), kRefAnotherUser.mUid, kRefAnotherUser.mGid), 0);
       },
       [](const Paths& aPaths, const Reader& aReader, const std::string& aWhat) {
         return aWhat + " " + aPaths.mFolder + " holds " + aPaths.mFolder +
                "/his (owner user id 65533, mode 0755), a folder of another user than " +
                (aReader.Administrator() ? "the administrator" : "nobody (user id 65534) and the administrator");
       }},
      {"a file in it that others may write",
       [](const Paths& aPaths, const Reader&) { ASSERT_EQ(chmod((aPaths.mFolder + "/b.bin").c_str(), 0666), 0); },
       [&](const Paths& aPaths, const Reader& aReader, const std::string& aWhat) {
         return aWhat + " " + aPaths.mFolder + " holds " + aPaths.mFolder + "/b.bin (" + owner(aReader) +
                ", mode 0666), a file that other users may write: take their write away (chmod go-w " + aPaths.mFolder +
                "/b.bin)";
       }},
      {"a file of another user in it",
       [](const Paths& aPaths, const Reader&) {
         ASSERT_EQ(chown((aPaths.mFolder + "/b.bin").c_str(), kRefAnotherUser.mUid, kRefAnotherUser.mGid), 0);
       },
       [](const Paths& aPaths, const Reader&, const std::string& aWhat) {
         return aWhat + " " + aPaths.mFolder + " holds " + aPaths.mFolder +
                "/b.bin (owner user id 65533, mode 0644), a file of another user";
       }},
  };
  struct Program {
    const char* mName;
    const char* mWhat;  // as the refusals name the folder
    std::function<VxRefProgramRun(const Reader&, const Paths&)> mRun;
  };
  const Program kPrograms[] = {
      {"tvrelease library", "the library folder",
       [](const Reader& aReader, const Paths& aPaths) {
         return RunToolAs(aReader,
                          {VX_TVRELEASE, "library", "--server-data", aPaths.mData, "--library", aPaths.mFolder});
       }},
      {"tvrelease publish", "the version folder",
       [](const Reader& aReader, const Paths& aPaths) {
         return RunToolAs(aReader, {VX_TVRELEASE, "publish", "--server-data", aPaths.mData, "--version-folder",
                                    aPaths.mFolder, "--version", "1.0.1", "--build", "1"});
       }},
      {"the server", "the library folder",
       [](const Reader& aReader, const Paths& aPaths) {
         return RunServerAs(aReader, aPaths.mData, {"--library", aPaths.mFolder});
       }},
      {"the seeding tool", "the library folder",
       [](const Reader& aReader, const Paths& aPaths) {
         return RunToolAs(aReader, {VX_TUVORA_SEED, "--data", aPaths.mData, "--library", aPaths.mFolder});
       }},
  };
  for (const Reader& reader : kReaders) {
    for (const Program& program : kPrograms) {
      for (const Case& c : kCases) {
        SCOPED_TRACE(std::string(program.mName) + ", " + c.mName + ", " + reader.mName);
        VxRefScratch scratch;
        ASSERT_EQ(chmod(scratch.Path().c_str(), 0755), 0);
        Paths paths{scratch.Path() + "/above", scratch.Path() + "/above/read", scratch.Path() + "/data"};
        for (const std::string& folder : {paths.mAbove, paths.mFolder, paths.mData}) {
          ASSERT_NO_FATAL_FAILURE(MakeOwn(folder, reader, 0755));
        }
        ASSERT_NO_FATAL_FAILURE(FillWithFiles(paths.mFolder, reader, {"a.bin", "b.bin"}, 'v'));
        // A data folder that a umask of 002 opened to the group, which a start that goes on closes.
        ASSERT_EQ(chmod(paths.mData.c_str(), 0775), 0);
        ASSERT_NO_FATAL_FAILURE(c.mArrange(paths, reader));
        const std::string before = VxRefAsItIs(paths.mAbove);
        const std::string dataBefore = VxRefAsItIs(paths.mData);
        const VxRefProgramRun run = program.mRun(reader, paths);
        EXPECT_EQ(run.mExit, 1) << run.mOutput;
        EXPECT_TRUE(Says(run, c.mRefusal(paths, reader, program.mWhat)));
        EXPECT_EQ(VxRefAsItIs(paths.mAbove), before);
        EXPECT_EQ(VxRefAsItIs(paths.mData), dataBefore);
      }
    }
  }
}

// Releases published while a file of the version folder changes at the very moment the tool opens it
// (held there until the change is made): the other user, who may still write the version folder,
// exchanges the file for his link to a private file of the folder's owner; or the owner's own writer
// rewrites the file after the tool first opened it. Every publish that succeeds has a manifest whose
// every file its archive holds, as the program's update unpacks and checks it; nothing of the private
// file is published; a version folder that the other user may write is refused with what to do.
TEST_F(RefReadFoldersTest, EveryReleasePublishedWhileItsFilesChangeHasArchivesThatAgreeWithItsManifest) {
  struct Case {
    const char* mName;
    mode_t mVersionMode;
    // What happens at an open by the tool of the file aFile (the gate's descriptor of it), the aOpen-th
    // of the publish (from 1), of the version folder's file aPath; aHisLink: his link elsewhere.
    std::function<void(int aFile, int aOpen, const std::string& aPath, const std::string& aHisLink)> mAtOpen;
    bool mRefused;  // every publish is refused for the version folder
  };
  const Case kCases[] = {
      {"the other user exchanges the file for his link", 0770,
       [](int, int aOpen, const std::string& aPath, const std::string& aHisLink) {
         if (aOpen == 1) {
           EXPECT_TRUE(ExchangeAs(kRefAnotherUser, aPath, aHisLink));
         }
       },
       true},
      {"the owner's writer rewrites the file after the first open", 0755,
       [](int aFile, int aOpen, const std::string&, const std::string&) {
         if (aOpen < 2) return;
         const std::string other(200 * 1024, 'w');
         EXPECT_EQ(ftruncate(aFile, 0), 0);
         EXPECT_EQ(pwrite(aFile, other.data(), other.size(), 0), static_cast<ssize_t>(other.size()));
       },
       false},
  };
  constexpr int kPublishes = 4;
  for (const Reader& reader : kReaders) {
    for (const Case& c : kCases) {
      SCOPED_TRACE(std::string(c.mName) + ", " + reader.mName);
      const ReaderScratch scratch(reader);
      const std::string& secretFolder = scratch.Private();
      const std::string& secret = scratch.Secret();
      const std::string data = scratch.Path() + "/data";
      const std::string version = scratch.Path() + "/version";
      const std::string his = scratch.Path() + "/his";
      ASSERT_NO_FATAL_FAILURE(MakeOwn(data, reader, 0755));
      ASSERT_NO_FATAL_FAILURE(MakeOwn(version, reader, c.mVersionMode));
      fs::create_directories(his);
      ASSERT_EQ(chown(his.c_str(), kRefAnotherUser.mUid, kRefAnotherUser.mGid), 0);
      const std::string file = version + "/app.bin";
      const std::string hisLink = his + "/app.bin";
      ASSERT_NO_FATAL_FAILURE(LeaveHisLink(hisLink, secretFolder + "/secret.txt"));
      const std::string privateBefore = VxRefAsItIs(secretFolder);
      ino_t fileInode = 0;
      int opens = 0;
      OpenGate gate(version, [&](int aFile) {
        struct stat info {};
        if (fstat(aFile, &info) == 0 && info.st_ino == fileInode) c.mAtOpen(aFile, ++opens, file, hisLink);
      });
      // fanotify's permission events need the administrator and a kernel built with them.
      if (!gate.Reason().empty()) GTEST_SKIP() << gate.Reason();
      for (int build = 1; build <= kPublishes; ++build) {
        SCOPED_TRACE(build);
        // The real file at its name again, with bytes of this build (so that it is packed anew).
        struct stat entry {};
        if (lstat(file.c_str(), &entry) == 0 && S_ISLNK(entry.st_mode)) {
          ASSERT_TRUE(ExchangeAs({0, 0}, file, hisLink));
        }
        const std::string bytes(150 * 1024, static_cast<char>('a' + build));
        ASSERT_NO_FATAL_FAILURE(MakeOwn(file, reader, 0644, &bytes));
        fileInode = InodeOf(file);
        opens = 0;
        const VxRefProgramRun run =
            RunToolAs(reader, {VX_TVRELEASE, "publish", "--server-data", data, "--version-folder", version, "--version",
                               "1.0." + std::to_string(build), "--build", std::to_string(build), "--level", "0"});
        if (c.mRefused) {
          EXPECT_EQ(run.mExit, 1) << run.mOutput;
          EXPECT_TRUE(Says(run, "the version folder " + version));
          EXPECT_TRUE(Says(run, "mode 0770) may be written by other users: take their write away"));
        } else {
          EXPECT_EQ(run.mExit, 0) << run.mOutput;
        }
        if (run.mExit != 0) continue;
        const std::string manifest = data + "/public/update/manifest/vx_manifest_" + std::string(VX_PLATFORM_WORD) +
                                     "_" + std::to_string(build) + ".json";
        EXPECT_EQ(ArchivesDisagreeingWith(data + "/public", manifest, scratch.Path()), "");
      }
      EXPECT_FALSE(AnyFileHolds(data, secret));
      EXPECT_EQ(VxRefAsItIs(secretFolder), privateBefore);
    }
  }
}

// The other user's link at the name of a file that the server or the release tool reads or writes
// outside the data folder, left there while he could write its folder (closed to him now), leading to
// a private file of the owner's: the news file and a picture beside it (--import-news), the file for
// the mail notices (--mail-notices), the certificate of HTTPS (--cert), and the public key that
// "tvrelease key --install" puts into an installation folder. None is read or written through: each is
// refused with its path, a picture is left out, and the public key replaces the link. An installation
// folder that others may write is refused. The private file stays as it was, and none of it reaches the
// data folder.
TEST_F(RefReadFoldersTest, HisLinkAtAFileTheProgramsReadOrWriteOutsideTheDataFolderIsNeverFollowed) {
  // "{data}", "{outside}" (where the file lies, and his link) and "{private}" (the owner's private
  // folder: secret.txt, cert.pem, key.pem, news.json) in the arguments and the words stand for those
  // folders.
  struct Case {
    const char* mName;
    const char* mLink;        // the name of his link in the outside folder, leading to
    const char* mLinkTarget;  // this file of the private folder
    mode_t mOutsideMode;      // after the link was left
    bool mServer;             // the server, with the arguments (else a tool: its path and arguments)
    std::vector<std::string> mArgs;
    int mExit;
    std::string mWords;                                          // in the output
    std::function<void(const OutsidePaths&, int aPort)> mCheck;  // while the server serves, or after the tool
  };
  const std::string hisLink =
      " (owner user id 65533, mode 0777) is a symbolic link, which the program never follows there";
  const std::vector<std::string> installKey = {VX_TVRELEASE, "key",       "--server-data",
                                               "{data}",     "--install", "{outside}"};
  const Case kCases[] = {
      {"the news file",
       "news.json",
       "news.json",
       0755,
       true,
       {"--import-news", "{outside}/news.json"},
       1,
       "the news file {outside}/news.json" + hisLink,
       {}},
      {"a picture beside the news file",
       "picture.png",
       "secret.txt",
       0755,
       true,
       {"--import-news", "{outside}/news.json"},
       0,
       "the picture picture.png cannot be copied: the picture of an article {outside}/picture.png" + hisLink,
       [](const OutsidePaths&, int aPort) { EXPECT_EQ(VxRefRawGet(aPort, "/articles/picture.png").mStatus, 404); }},
      {"the file for the mail notices",
       "notices.txt",
       "secret.txt",
       0755,
       true,
       {"--mail-notices", "{outside}/notices.txt"},
       1,
       "the file for the mail notices {outside}/notices.txt" + hisLink,
       {}},
      {"the certificate of HTTPS",
       "cert.pem",
       "cert.pem",
       0755,
       true,
       {"--cert", "{outside}/cert.pem", "--key", "{private}/key.pem"},
       1,
       "the HTTPS certificate {outside}/cert.pem" + hisLink,
       {}},
      {"the key of HTTPS",
       "key.pem",
       "key.pem",
       0755,
       true,
       {"--cert", "{private}/cert.pem", "--key", "{outside}/key.pem"},
       1,
       "the HTTPS key {outside}/key.pem" + hisLink,
       {}},
      {"the public key put into an installation folder", "update_public_key.pem", "secret.txt", 0755, false, installKey,
       0, "",
       [](const OutsidePaths& aPaths, int) {
         const std::string installed = aPaths.mOutside + "/update_public_key.pem";
         EXPECT_FALSE(fs::is_symlink(installed));
         std::string bytes;
         std::string expected;
         EXPECT_TRUE(ReadWholeFile(installed, bytes));
         EXPECT_TRUE(ReadWholeFile(aPaths.mData + "/" + VX_REF_PUBLIC_KEY_FILE, expected));
         EXPECT_EQ(bytes, expected);
       }},
      {"an installation folder that others may write",
       "update_public_key.pem",
       "secret.txt",
       0777,
       false,
       installKey,
       1,
       "the installation folder {outside} (owner ",
       {}},
  };
  for (const Reader& reader : kReaders) {
    for (const Case& c : kCases) {
      SCOPED_TRACE(std::string(c.mName) + ", " + reader.mName);
      const ReaderScratch scratch(reader);
      const std::string& secret = scratch.Secret();
      const OutsidePaths paths{scratch.Path() + "/data", scratch.Path() + "/outside", scratch.Private()};
      std::vector<std::string> args;
      for (const std::string& arg : c.mArgs) args.push_back(Filled(arg, paths));
      const std::string command =
          "openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:P-256 -nodes -days 1 -subj /CN=localhost "
          "-keyout '" +
          paths.mPrivate + "/key.pem' -out '" + paths.mPrivate + "/cert.pem' > /dev/null 2>&1";
      ASSERT_EQ(std::system(command.c_str()), 0);
      const std::string news = R"([{"art_type": 1, "time": 1700000000, "expiration": 1900000000, "language": "en",
          "title": "News", "content": "Read on", "link_text": "", "link_action": "", "image_name": "picture.png"}])";
      ASSERT_NO_FATAL_FAILURE(MakeOwn(paths.mPrivate + "/news.json", reader, 0600, &news));
      for (const char* name : {"key.pem", "cert.pem"}) {
        ASSERT_EQ(chown((paths.mPrivate + "/" + name).c_str(), reader.mUid, kRefOrdinaryUser.mGid), 0);
      }
      ASSERT_NO_FATAL_FAILURE(MakeOwn(paths.mData, reader, 0755));
      ASSERT_NO_FATAL_FAILURE(MakeOwn(paths.mOutside, reader, 0777));
      if (std::string(c.mLink) != "news.json") {
        ASSERT_NO_FATAL_FAILURE(MakeOwn(paths.mOutside + "/news.json", reader, 0644, &news));
      }
      ASSERT_NO_FATAL_FAILURE(LeaveHisLink(paths.mOutside + "/" + c.mLink, paths.mPrivate + "/" + c.mLinkTarget));
      ASSERT_EQ(chmod(paths.mOutside.c_str(), c.mOutsideMode), 0);
      const std::string privateBefore = VxRefAsItIs(paths.mPrivate);

      VxRefProgramRun run;
      if (c.mServer) {
        run = RunServerAs(reader, paths.mData, args, [&](int aPort) {
          if (c.mCheck) c.mCheck(paths, aPort);
        });
      } else {
        run = RunToolAs(reader, args);
        if (c.mCheck) c.mCheck(paths, 0);
      }
      EXPECT_EQ(run.mExit, c.mExit) << run.mOutput;
      EXPECT_TRUE(Says(run, Filled(c.mWords, paths)));
      EXPECT_EQ(VxRefAsItIs(paths.mPrivate), privateBefore);
      EXPECT_FALSE(AnyFileHolds(paths.mData, secret)) << VxRefAsItIs(paths.mData);
    }
  }
}
