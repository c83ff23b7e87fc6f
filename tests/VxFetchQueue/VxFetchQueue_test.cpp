/*
 * Drives VxFetchQueue from its popup to the reported code and text, against servers on this
 * machine and a fake GUI loop. A test opens a queue over a shared JSON list, presses the start
 * control and runs the loop, then looks at the files, the item marks, the display and the
 * requests. A failure reaches the outcome by itself, while a success waits for the finish control.
 * The outcome outlives a single queue, so a test that runs several resets it in between. The
 * "complete" marks in the list are what lets a later queue skip files that have already arrived.
 */
#include <gtest/gtest.h>

#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>
#include <thread>

#include "VxFetchQueue.h"
#include "VxFetchTestKit.h"
#include "VxLog.h"
#include "VxServerTestKit.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// Carries no size, CRC-32 or SHA-256: library items are accepted without them, and a test adds one
// where it matters. The file is requested as "/library/" + file + ".7z", and the description is
// what the popup shows.
VxJson LibraryItem(const std::string& aFile, const std::string& aDesc) {
  VxJson item = VxJson::object();
  item["file"] = aFile;
  item["id"] = "VXGL";
  item["version"] = 1;
  item["desc"] = aDesc;
  return item;
}

// The checks are computed from aContent, so the archive served for the item must hold the same
// bytes. For the name "layout.ui" the archive is "layout.ui-1", requested as
// "/update/files/layout.ui-1.7z"; the popup shows that archive name, as there is no description.
VxJson UpdateItem(const std::string& aSubdir, const std::string& aName, const std::string& aContent,
                  bool aExecutable = false) {
  VxJson item = VxJson::object();
  item["subdir"] = aSubdir;
  item["name"] = aName;
  item["crc"] = Crc32Of(aContent);
  item["archive"] = aName + "-1";
  item["sha256"] = Sha256Of(aContent);
  item["size"] = aContent.size();
  item["executable"] = aExecutable;
  return item;
}

// The test and the queue share the list, which is how a test sees the marks the queue sets. The
// items themselves are copied in, so a new list from the same item starts unmarked.
std::shared_ptr<VxJson> ListOf(std::initializer_list<VxJson> aItems) {
  auto list = std::make_shared<VxJson>(VxJson::array());
  for (const VxJson& item : aItems) list->push_back(item);
  return list;
}

// Neither "install" nor "library" is created here; the queue has to make the folders it needs, and
// a test can tell from a missing folder that it never got that far.
class FetchQueueTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Keeps the log lines of the intended failures off the console until TearDown restores the
    // writer.
    SetLogConsoleWriter([](std::string_view) {});
    settings.mBaseAddress = server.Base();
    // Generous: a paused or busy test process must not look like a stalled server.
    settings.mStallTimeout = 20s;
    install = scratch.Path() / "install";
    library = install / "library";
  }
  void TearDown() override { ResetLogSeams(); }

  // Items, destination and version are set before the popup opens. The settings go in at creation,
  // so a test changes them before it calls this. The version fills the "%VERSION%" parts of update
  // folders and is given for update files alone.
  std::shared_ptr<VxFetchQueue> Open(std::shared_ptr<VxJson> aItems, int aKind, const fs::path& aDestination,
                                     const std::string& aVersion = "") {
    auto queue = VxFetchQueue::Create(owner,
                                      aKind == VX_DOWNLOAD_LIBRARY_PACK ? std::string(VX_LIBRARY_DOWNLOAD_TITLE)
                                                                        : std::string(VX_UPDATE_DOWNLOAD_TITLE),
                                      outcome.Callback(), settings);
    queue->SetItems(std::move(aItems));
    queue->SetDestinationFolder(aDestination.string());
    if (aKind == VX_DOWNLOAD_UPDATE_FILE) queue->SetVersionText(aVersion);
    queue->OpenPopup(aKind);
    return queue;
  }

  // Covers a whole run, the finish control included, since a success gets into the outcome through
  // that control alone. Returns the reported code.
  int Run(VxFetchQueue& aQueue) { return RunFetchQueue(loop, owner, outcome, aQueue); }

  // The request path and the name inside the archive are separate: the path ends in ".7z", the
  // packed file does not.
  void Serve(const std::string& aPath, const std::string& aName, const std::string& aContent) {
    server.ServeFile(aPath, {200, TestArchiveBytes(aName, aContent)});
  }

  // In the order the server recorded them, so a comparison also checks that items are fetched in
  // list order.
  std::vector<std::string> RequestedPaths() {
    std::vector<std::string> paths;
    for (const auto& r : server.Requests()) paths.push_back(r.mPath);
    return paths;
  }

  // The owner is built on the loop, so the loop has to be declared first; it is then also
  // destroyed last.
  VxFakeGuiLoop loop;
  VxFakeFetchOwner owner{loop};
  VxFetchOutcome outcome;
  TestServer server;
  VxFetchSettings settings;
  VxScratchFolder scratch;
  fs::path install;
  fs::path library;
};

TEST_F(FetchQueueTest, LibraryFilesArriveInTheLibraryFolderAndTheOwnerHearsOkOnFinish) {
  Serve("/library/font01_1.lib.7z", "font01_1.lib", "font bytes");
  Serve("/library/help_1.lib.7z", "help_1.lib", "help bytes");
  auto items = ListOf({LibraryItem("font01_1.lib", "Font Library 1"), LibraryItem("help_1.lib", "Help Library")});
  // The library folder does not exist yet (a fresh installation): the queue makes it.
  auto queue = Open(items, VX_DOWNLOAD_LIBRARY_PACK, library);
  EXPECT_EQ(owner.mTitles, std::vector<std::string>{"Library Files Download"});
  EXPECT_TRUE(server.Requests().empty());  // nothing starts before the start control

  ASSERT_EQ(Run(*queue), 0);
  EXPECT_EQ(outcome.mResult->second, "OK");
  EXPECT_EQ(ReadTestFile(library / "font01_1.lib"), "font bytes");
  EXPECT_EQ(ReadTestFile(library / "help_1.lib"), "help bytes");
  EXPECT_EQ(SnapshotTree(library).size(), 2u);  // no temporary archive, no private folder left
  EXPECT_EQ(RequestedPaths(), (std::vector<std::string>{"/library/font01_1.lib.7z", "/library/help_1.lib.7z"}));
  // The marks are set in the test's own list, which the queue shares.
  for (const VxJson& item : *items) EXPECT_EQ(item.value("complete", false), true);

  const VxFakeDownloadDisplay& shown = *owner.mDisplay;
  EXPECT_EQ(shown.mItemTexts,
            (std::vector<std::string>{"Downloading: [color=#ffdd00]Font Library 1[/color]",
                                      "Downloading: [color=#ffdd00]Help Library[/color]", "No more downloads"}));
  EXPECT_EQ(shown.mStatusTexts.back(), "Status: [color=#dddd00]Success! Click 'Finish' to continue.[/color]");
  // One of two items done gives 50, both give 100.
  EXPECT_EQ(shown.mListProgress, (std::vector<double>{50.0, 100.0}));
  EXPECT_EQ(shown.mItemProgress.back(), 100.0);
  // Once the list is done just the last control is on; during a download it is the middle one.
  EXPECT_EQ(shown.mControls, (VxFakeDownloadDisplay::Controls{false, false, true}));
}

TEST_F(FetchQueueTest, UpdateFilesGoBelowTheNewVersionFolderWithTheirPermissions) {
  const std::string program = "#!/bin/sh\necho new\n";
  const std::string data = "layout rules";
  server.ServeFile("/update/files/TuvoraStudio-1.7z", {200, TestArchiveBytes("TuvoraStudio", program)});
  server.ServeFile("/update/files/layout.ui-1.7z", {200, TestArchiveBytes("layout.ui", data)});
  // Every "%VERSION%" is replaced, not just the first: with version 0.9.2 the second item goes to
  // "0.9.2/ui/0.9.2".
  auto items = ListOf({UpdateItem("%VERSION%", "TuvoraStudio", program, true),
                       UpdateItem("%VERSION%/ui/%VERSION%", "layout.ui", data)});
  auto queue = Open(items, VX_DOWNLOAD_UPDATE_FILE, install, "0.9.2");
  ASSERT_EQ(Run(*queue), 0) << outcome.mResult->second;
  EXPECT_EQ(ReadTestFile(install / "0.9.2" / "TuvoraStudio"), program);
  EXPECT_EQ(fs::status(install / "0.9.2" / "TuvoraStudio").permissions(), fs::perms(0755));
  EXPECT_EQ(ReadTestFile(install / "0.9.2" / "ui" / "0.9.2" / "layout.ui"), data);
  EXPECT_EQ(fs::status(install / "0.9.2" / "ui" / "0.9.2" / "layout.ui").permissions(), fs::perms(0644));
  EXPECT_EQ(owner.mTitles, std::vector<std::string>{"Download New Version Files"});
  EXPECT_EQ(owner.mDisplay->mItemTexts.front(), "Downloading: [color=#ffdd00]TuvoraStudio-1[/color]");
}

// Covers an empty list and a list whose one item is already marked. Both end inside the start
// control, without a turn of the loop and without a request.
TEST_F(FetchQueueTest, AListWithNothingLeftEndsAtOnceAndFinishesWithOk) {
  for (const bool allComplete : {false, true}) {
    SCOPED_TRACE(allComplete);
    outcome.mResult.reset();
    auto items = std::make_shared<VxJson>(VxJson::array());
    if (allComplete) {
      VxJson item = LibraryItem("font01_1.lib", "Font Library 1");
      item["complete"] = true;
      items->push_back(item);
    }
    auto queue = Open(items, VX_DOWNLOAD_LIBRARY_PACK, library);
    owner.mActions.mStart();
    EXPECT_TRUE(queue->IsDone());
    // Exactly one text also in the second pass: each popup begins with a fresh display.
    EXPECT_EQ(owner.mDisplay->mItemTexts, std::vector<std::string>{"No more downloads"});
    owner.mActions.mFinish();
    ASSERT_TRUE(outcome.mResult);
    EXPECT_EQ(*outcome.mResult, (std::pair<int, std::string>{0, "OK"}));
  }
  EXPECT_TRUE(server.Requests().empty());
}

// While a download runs, the start control starts nothing more and the finish control reports nothing.
TEST_F(FetchQueueTest, StartAndFinishDuringADownloadAreIgnored) {
  Serve("/library/font01_1.lib.7z", "font01_1.lib", "font bytes");
  // The held reply keeps the transfer running while the controls are pressed below.
  server.SetHold(300ms);
  auto queue = Open(ListOf({LibraryItem("font01_1.lib", "Font Library 1")}), VX_DOWNLOAD_LIBRARY_PACK, library);
  owner.mActions.mStart();
  EXPECT_TRUE(queue->IsDownloading());
  EXPECT_EQ(owner.mDisplay->mControls, (VxFakeDownloadDisplay::Controls{false, true, false}));
  owner.mActions.mStart();
  owner.mActions.mFinish();
  // A pause does not cut the running transfer: the file still arrives, and with no item after it
  // the queue is done.
  owner.mActions.mPause();
  EXPECT_FALSE(outcome.mResult);
  ASSERT_TRUE(loop.RunUntil([&] { return queue->IsDone(); }));
  EXPECT_FALSE(outcome.mResult);  // success is reported by the finish control only
  owner.mActions.mFinish();
  // A second finish must leave the result as it is. The single request counted below shows that
  // the second start fetched nothing.
  owner.mActions.mFinish();
  EXPECT_EQ(outcome.mResult->first, 0);
  EXPECT_EQ(server.Requests().size(), 1u);
}

// The popup closed and the owner gone: the running transfer keeps the queue alive until it reports.
TEST_F(FetchQueueTest, ARunningDownloadKeepsTheQueueAlive) {
  Serve("/library/font01_1.lib.7z", "font01_1.lib", "font bytes");
  server.SetHold(200ms);
  // Watches the queue without holding it, so its end can be seen from outside.
  std::weak_ptr<VxFetchQueue> weak;
  {
    auto queue = Open(ListOf({LibraryItem("font01_1.lib", "Font Library 1")}), VX_DOWNLOAD_LIBRARY_PACK, library);
    weak = queue;
    owner.mActions.mStart();
    // Closing the popup and leaving this block drop the outer holds on the queue; what remains is
    // the running transfer.
    owner.ClosePopup();
  }
  EXPECT_FALSE(weak.expired());
  // The loop has to run here, as the transfer reports through it and lets go of the queue
  // afterwards.
  ASSERT_TRUE(loop.RunUntil([&] { return weak.expired(); }));
  EXPECT_EQ(ReadTestFile(library / "font01_1.lib"), "font bytes");
}

// One row of the failure table: mArrange prepares the row's server or changes its settings, and
// mText is the complete text the owner must receive.
struct FailureCase {
  const char* mWhat;
  std::function<void(TestServer&, VxFetchSettings&)> mArrange;
  int mCode;
  std::string mText;
};

// Every way a download can fail, each with its code and text; the item is not marked, no file takes
// the item's name, and no temporary archive stays (also not one that failed its unpacking).
TEST_F(FetchQueueTest, FailuresReachTheOwnerWithTheirCodes) {
  const std::string item = "font01_1.lib";
  const std::string path = "/library/font01_1.lib.7z";
  RawServer truncated(RawServer::Mode::Truncated);
  RawServer silent(RawServer::Mode::Silent);
  const VxRefusingLoopbackPort refusing;
  // A byte every 100 ms: never a pause, but far below the least rate.
  ScriptedServer trickling([](ScriptedServer& aScripted, int aFd, const std::string&) {
    if (!aScripted.Send(aFd, ReplyHead(200, {"Content-Length: 100000"}))) return;
    while (aScripted.Pause(100ms) && aScripted.Send(aFd, "7")) {
    }
  });
  const std::string downloadText = "Operation failed while downloading font01_1.lib.7z! Please try again later.";
  // Failures of the transfer share one text whatever their code, while those of the unpacking name
  // the temporary archive or the missing file.
  const std::vector<FailureCase> cases = {
      {"server error status",
       [&](TestServer& s, VxFetchSettings&) {
         s.ServeFile(path, {500, "oops"});
       },
       VX_FETCH_SERVER_REFUSED, downloadText},
      {"missing on the server", [](TestServer&, VxFetchSettings&) {}, VX_FETCH_SERVER_REFUSED, downloadText},
      {"connection refused",
       [&](TestServer&, VxFetchSettings& c) { c.mBaseAddress = "http://127.0.0.1:" + std::to_string(refusing.Port()); },
       VX_FETCH_REQUEST_FAILED, downloadText},
      {"plain HTTP to another host", [](TestServer&, VxFetchSettings& c) { c.mBaseAddress = "http://example.com"; },
       VX_FETCH_REQUEST_FAILED, downloadText},
      {"reply cut short",
       [&](TestServer&, VxFetchSettings& c) {
         c.mBaseAddress = "http://127.0.0.1:" + std::to_string(truncated.Port());
       },
       VX_FETCH_REQUEST_FAILED, downloadText},
      {"server stalls",
       [&](TestServer&, VxFetchSettings& c) {
         c.mBaseAddress = "http://127.0.0.1:" + std::to_string(silent.Port());
         // Well below the fixture's 20 s, so the row ends quickly.
         c.mStallTimeout = 300ms;
       },
       VX_FETCH_REQUEST_FAILED, downloadText},
      {"server trickles",
       [&](TestServer&, VxFetchSettings& c) {
         c.mBaseAddress = "http://127.0.0.1:" + std::to_string(trickling.Port());
         c.mLeastBytesSpan = 1s;
         // The server sends about 10 bytes in the 1 s span, far below 1024. It never pauses long
         // enough for the stall time-out, and the code differs from that of a stalled server.
         c.mLeastBytesPerSpan = 1024;
       },
       VX_FETCH_SERVER_REFUSED, downloadText},
      {"archive above the size cap",
       [&](TestServer& s, VxFetchSettings& c) {
         s.ServeFile(path, {200, std::string(3u << 20, 'a')});
         // The 3 MiB reply is far above this cap, so the transfer is stopped before its content
         // could be judged as no archive.
         c.mMaxFileBytes = 1024;
       },
       VX_FETCH_REQUEST_FAILED, downloadText},
      {"no 7z archive",
       [&](TestServer& s, VxFetchSettings&) {
         s.ServeFile(path, {200, "<html>not found</html>"});
       },
       VX_FETCH_NOT_7Z,
       "Unable to decompress archive named temp_font01_1.lib.7z in destination folder! Please try again."},
      {"another file inside",
       [&](TestServer& s, VxFetchSettings&) {
         s.ServeFile(path, {200, TestArchiveBytes("other.lib", "x")});
       },
       VX_FETCH_FILE_NOT_FOUND,
       "Unable to find decompressed file named font01_1.lib in destination folder! Please try again."},
      {"a path out of the folder",
       [&](TestServer& s, VxFetchSettings&) {
         s.ServeFile(path, {200, TestArchiveBytes("../font01_1.lib", "x")});
       },
       VX_FETCH_ARCHIVE_UNSAFE,
       "The archive named temp_font01_1.lib.7z holds more than the file named font01_1.lib! Please try again later."},
  };
  // Each row starts from the fixture's settings: a row's short time-out or size cap must not reach the next.
  const VxFetchSettings fixtureSettings = settings;
  for (const FailureCase& c : cases) {
    SCOPED_TRACE(c.mWhat);
    // A new server for each row, so that a file served for an earlier row cannot answer a later
    // one; the row for the missing file depends on this.
    TestServer each;
    VxFetchSettings config = fixtureSettings;
    // Set before mArrange runs, which may point the address at one of the special servers instead.
    config.mBaseAddress = each.Base();
    c.mArrange(each, config);
    settings = config;
    outcome.mResult.reset();
    auto items = ListOf({LibraryItem(item, "Font Library 1")});
    auto queue = Open(items, VX_DOWNLOAD_LIBRARY_PACK, library);
    ASSERT_EQ(Run(*queue), c.mCode);
    EXPECT_EQ(outcome.mResult->second, c.mText);
    EXPECT_FALSE(items->at(0).contains("complete"));
    EXPECT_FALSE(fs::exists(library / item));
    EXPECT_FALSE(fs::exists(library / ("temp_" + item + ".7z")));
    EXPECT_FALSE(queue->IsDownloading());
    // The next row again starts without a library folder, so the checks for absent files cannot be
    // met or broken by leftovers.
    fs::remove_all(library);
  }
}

// An item that announces its size brings no more than that and an archive's room: a server that
// sends 300 MB for an item of 1000 bytes is cut there (at once when it announces them), and its
// temporary archive goes.
TEST_F(FetchQueueTest, AnArchiveStopsAtItsItemsSizeAndTheArchiveRoom) {
  // For 1000 bytes this gives 1000 + 15 + 1,048,576 = 1,049,591 bytes, the most that may ever
  // reach the disk.
  const std::uint64_t limit = ArchiveBytesLimit(1000);
  EXPECT_EQ(limit, 1000u + 15u + (1u << 20));
  // With an announced length the queue can refuse at the head of the reply; a chunked reply tells
  // no length, so the bytes have to be counted as they arrive.
  for (const bool announced : {true, false}) {
    SCOPED_TRACE(announced ? "with its length" : "in chunks");
    ScriptedServer flood([announced](ScriptedServer& aScripted, int aFd, const std::string&) {
      constexpr std::uint64_t kBytes = 300ull << 20;
      const std::string block(1u << 16, 'x');
      if (!aScripted.Send(aFd, announced ? ReplyHead(200, {"Content-Length: " + std::to_string(kBytes)})
                                         : ReplyHead(200, {"Transfer-Encoding: chunked"}))) {
        return;
      }
      // The chunk head is hexadecimal: 10000 stands for 65,536, the size of the block that
      // follows.
      const std::string piece = announced ? block : "10000\r\n" + block + "\r\n";
      for (std::uint64_t sent = 0; sent < kBytes; sent += block.size()) {
        // Sending fails once the client has hung up, which ends the flood long before its 4800
        // blocks are through.
        if (!aScripted.Send(aFd, piece)) return;
      }
    });
    settings.mBaseAddress = flood.Base();
    outcome.mResult.reset();
    VxJson item = LibraryItem("a.lib", "A");
    item["size"] = 1000;
    auto queue = Open(ListOf({item}), VX_DOWNLOAD_LIBRARY_PACK, library);
    // The temporary archive's size, looked at while the transfer runs.
    const fs::path temp = library / "temp_a.lib.7z";
    std::atomic<bool> sampling{true};
    std::atomic<std::uintmax_t> largest{0};
    // A second thread is needed because Run blocks this one, and the file is gone by the time it
    // returns.
    std::thread sampler([&] {
      while (sampling) {
        // The file is absent before the transfer begins and after it is cleaned up; the error code
        // form turns that into a skipped sample instead of an exception.
        std::error_code ec;
        const std::uintmax_t size = fs::file_size(temp, ec);
        if (!ec && size > largest) largest = size;
        std::this_thread::sleep_for(200us);
      }
    });
    const auto start = std::chrono::steady_clock::now();
    const int code = Run(*queue);
    sampling = false;
    // Joined before the first assertion: a failing ASSERT leaves the function, and destroying a
    // thread that is still joinable would end the process.
    sampler.join();
    ASSERT_EQ(code, VX_FETCH_REQUEST_FAILED);
    EXPECT_EQ(outcome.mResult->second, "Operation failed while downloading a.lib.7z! Please try again later.");
    EXPECT_LE(largest.load(), limit);
    EXPECT_FALSE(fs::exists(temp));
    EXPECT_LT(std::chrono::steady_clock::now() - start, 10s);
  }
}

// With the queue's own settings, a download of a byte a second fails within 90 s, as a failure of the
// server; the popup is not left open for the hour a transfer may take.
TEST_F(FetchQueueTest, ADownloadOfOneByteASecondFailsWithinNinetySeconds) {
  // At this rate the announced 100,000 bytes would take more than 27 hours, yet a byte arrives
  // each second, so the connection never looks silent for long.
  ScriptedServer trickling([](ScriptedServer& aScripted, int aFd, const std::string&) {
    if (!aScripted.Send(aFd, ReplyHead(200, {"Content-Length: 100000"}))) return;
    while (aScripted.Pause(1s) && aScripted.Send(aFd, "7")) {
    }
  });
  // Drops the fixture's generous stall time-out; only the address differs from the defaults.
  settings = VxFetchSettings();
  settings.mBaseAddress = trickling.Base();
  auto queue = Open(ListOf({LibraryItem("a.lib", "A")}), VX_DOWNLOAD_LIBRARY_PACK, library);
  const auto start = std::chrono::steady_clock::now();
  owner.mActions.mStart();
  // A failure needs no finish control, so waiting for the outcome is enough. The wait is longer
  // than the 90 s allowed below, so a failure that comes slightly late still shows its code.
  ASSERT_TRUE(loop.RunUntil([&] { return outcome.mResult.has_value(); }, 100s));
  EXPECT_LT(std::chrono::steady_clock::now() - start, 90s);
  EXPECT_EQ(outcome.mResult->first, VX_FETCH_SERVER_REFUSED);
  EXPECT_EQ(outcome.mResult->second, "Operation failed while downloading a.lib.7z! Please try again later.");
  EXPECT_FALSE(fs::exists(library / "temp_a.lib.7z"));
}

// Every name and folder of an item is checked before the queue acts on it. With version 0.9.2,
// "%VERSION%/../../etc" would lead to an "etc" beside the install folder.
TEST_F(FetchQueueTest, ItemsThatCannotBeFetchedSafelyFailBeforeAnyRequest) {
  const std::vector<std::pair<const char*, VxJson>> cases = {
      {"archive name with a folder",
       [] {
         VxJson i = UpdateItem("%VERSION%", "a.so", "x");
         i["archive"] = "../a";
         return i;
       }()},
      {"file name with a folder", UpdateItem("%VERSION%", "../a.so", "x")},
      {"folder out of the destination", UpdateItem("%VERSION%/../../etc", "a.so", "x")},
      {"absolute folder", UpdateItem("/etc", "a.so", "x")},
      {"no SHA-256",
       [] {
         // An update item must carry its SHA-256, whereas a library item may come without one.
         VxJson i = UpdateItem("%VERSION%", "a.so", "x");
         i.erase("sha256");
         return i;
       }()},
      {"no dictionary", VxJson("a.so")},
  };
  for (const auto& [what, item] : cases) {
    SCOPED_TRACE(what);
    outcome.mResult.reset();
    auto queue = Open(ListOf({item}), VX_DOWNLOAD_UPDATE_FILE, install, "0.9.2");
    ASSERT_EQ(Run(*queue), VX_FETCH_ITEM_INVALID);
  }
  EXPECT_TRUE(server.Requests().empty());
  // The refusal comes before any folder is made, not just before the request.
  EXPECT_FALSE(fs::exists(install));
}

// A link placed where the item's folder goes is not followed.
TEST_F(FetchQueueTest, AFolderThroughALinkIsRefused) {
  const fs::path elsewhere = scratch.Path() / "elsewhere";
  fs::create_directories(elsewhere);
  fs::create_directories(install);
  // The link takes the very name that "%VERSION%" resolves to, and its target is an existing
  // folder, so a check that followed links would find nothing wrong.
  fs::create_directory_symlink(elsewhere, install / "0.9.2");
  auto queue = Open(ListOf({UpdateItem("%VERSION%", "a.so", "x")}), VX_DOWNLOAD_UPDATE_FILE, install, "0.9.2");
  ASSERT_EQ(Run(*queue), VX_FETCH_FOLDER_NOT_CREATED);
  EXPECT_EQ(outcome.mResult->second, "Operation failed while attempting to create folder " +
                                         (install / "0.9.2").string() + "! Please try again later.");
  EXPECT_TRUE(fs::is_empty(elsewhere));
}

// The queue stops at the first failure: the third item is neither requested nor marked, and the
// first keeps both its file and its mark.
TEST_F(FetchQueueTest, TheSecondOfThreeFailingKeepsTheFirst) {
  Serve("/library/a.lib.7z", "a.lib", "first");
  server.ServeFile("/library/b.lib.7z", {404, "missing"});
  Serve("/library/c.lib.7z", "c.lib", "third");
  auto items = ListOf({LibraryItem("a.lib", "A"), LibraryItem("b.lib", "B"), LibraryItem("c.lib", "C")});
  auto queue = Open(items, VX_DOWNLOAD_LIBRARY_PACK, library);
  ASSERT_EQ(Run(*queue), VX_FETCH_SERVER_REFUSED);
  EXPECT_EQ(outcome.mResult->second, "Operation failed while downloading b.lib.7z! Please try again later.");
  EXPECT_TRUE(items->at(0).contains("complete"));
  EXPECT_FALSE(items->at(1).contains("complete"));
  EXPECT_FALSE(items->at(2).contains("complete"));
  EXPECT_EQ(ReadTestFile(library / "a.lib"), "first");
  EXPECT_FALSE(fs::exists(library / "c.lib"));
  ASSERT_EQ(owner.mDisplay->mListProgress.size(), 1u);
  // One of three items done; the failed one does not move the bar.
  EXPECT_DOUBLE_EQ(owner.mDisplay->mListProgress[0], 100.0 / 3.0);

  // A second run over the same list fetches only what is missing.
  outcome.mResult.reset();
  server.ServeFile("/library/b.lib.7z", {200, TestArchiveBytes("b.lib", "second")});
  // Leaves just the requests of the second run to compare.
  server.ClearRequests();
  // Uses the same list, in which "a.lib" is marked, so that file is not requested again.
  auto again = Open(items, VX_DOWNLOAD_LIBRARY_PACK, library);
  ASSERT_EQ(Run(*again), 0);
  EXPECT_EQ(RequestedPaths(), (std::vector<std::string>{"/library/b.lib.7z", "/library/c.lib.7z"}));
}

// The file in place is replaced only by a checked file: a download that fails its check leaves it.
TEST_F(FetchQueueTest, TheOldFileStaysUntilTheNewOneIsChecked) {
  WriteTestFile(library / "a.lib", "old library");
  server.ServeFile("/library/a.lib.7z", {200, TestArchiveBytes("a.lib", "tampered")});
  VxJson item = LibraryItem("a.lib", "A");
  // The one check this item has. The served archive is sound and holds a file of the right name,
  // so nothing but the hash can refuse it.
  item["sha256"] = Sha256Of("genuine");
  auto queue = Open(ListOf({item}), VX_DOWNLOAD_LIBRARY_PACK, library);
  ASSERT_EQ(Run(*queue), VX_FETCH_FILE_MISMATCH);
  EXPECT_EQ(outcome.mResult->second,
            "The decompressed file named a.lib is not the expected file! Please try again later.");
  EXPECT_EQ(ReadTestFile(library / "a.lib"), "old library");

  outcome.mResult.reset();
  server.ServeFile("/library/a.lib.7z", {200, TestArchiveBytes("a.lib", "genuine")});
  auto retry = Open(ListOf({item}), VX_DOWNLOAD_LIBRARY_PACK, library);
  ASSERT_EQ(Run(*retry), 0);
  EXPECT_EQ(ReadTestFile(library / "a.lib"), "genuine");
}

// Wrong calls throw at the caller instead of reaching the outcome: an object in place of an array,
// no list at all, and an unknown kind, for which no popup may open.
TEST_F(FetchQueueTest, WrongArgumentsFailAtOnce) {
  auto queue = VxFetchQueue::Create(owner, "t", outcome.Callback(), settings);
  EXPECT_THROW(queue->SetItems(std::make_shared<VxJson>(VxJson::object())), std::invalid_argument);
  EXPECT_THROW(queue->SetItems(nullptr), std::invalid_argument);
  EXPECT_THROW(queue->OpenPopup(3), std::invalid_argument);
  EXPECT_TRUE(owner.mTitles.empty());
}

// A disk that fills during the download or during the unpacking: the owner hears the text of that
// failure, the log names the full disk, the old file stays, and nothing else is left on the disk. Run
// in a child process with a small file system of its own in the library folder.
TEST_F(FetchQueueTest, AFullDiskLeavesTheOldFileAndIsNamedInTheLog) {
  // A fixed seed gives the same bytes on every run.
  std::mt19937 random(7);
  std::string noise(1u << 20, '\0');
  for (char& c : noise) c = static_cast<char>(random());
  // mLogged is the part of the log that must name the cause, since the owner's text does not
  // mention the full disk.
  struct Case {
    const char* mWhat;
    std::string mContent;  // of the new file
    int mCode;
    std::string mText;
    std::string mLogged;
  };
  const Case cases[] = {
      // 1 MiB that does not compress: the archive itself does not fit.
      {"during the download", noise, VX_FETCH_REQUEST_FAILED,
       "Operation failed while downloading a.lib.7z! Please try again later.",
       "Error : the temporary archive temp_a.lib.7z cannot be written: the disk of " + library.string() + " is full"},
      // 4 MiB of one byte: the archive is small, its file does not fit.
      {"during the unpacking", std::string(4u << 20, 'z'), VX_FETCH_UNPACK_IO_FAILED,
       "Unable to decompress archive named temp_a.lib.7z in destination folder! Please try again.",
       "IOError: writing failed: the disk of " + library.string() + " is full"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mWhat);
    // Served by the parent: a forked child has only the thread that called fork, so the server's
    // answers come from the parent over the loopback, which a new mount namespace leaves as it is.
    Serve("/library/a.lib.7z", "a.lib", c.mContent);
    // The mount in the child needs an existing folder to cover.
    fs::create_directories(library);
    // Outside the library folder, because the child's small file system is visible to the child
    // alone.
    const fs::path report = scratch.Path() / "report.txt";
    const pid_t child = ::fork();
    if (child == 0) {
      const std::string folder = library.string();
      // The child gets its own mount namespace, made private so that the new mount does not spread
      // to the rest of the system. Where the rights for this are missing, exit code 77 tells the
      // parent to skip the test.
      if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
          ::mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=256k") != 0) {
        _exit(77);
      }
      std::string log;
      SetLogConsoleWriter([&](std::string_view aLine) { log += aLine; });
      // Written after the mount, so that the old file lies on the 256 KiB file system and shares
      // its room with the archive and the unpacked file.
      WriteTestFile(library / "a.lib", "old library");
      auto queue = Open(ListOf({LibraryItem("a.lib", "A")}), VX_DOWNLOAD_LIBRARY_PACK, library);
      const int code = Run(*queue);
      // The report is code, text, old content and entry count, one line each, then the log. The
      // log comes last as it may span several lines.
      std::ofstream out(report, std::ios::binary);
      out << code << "\n"
          << (outcome.mResult ? outcome.mResult->second : "") << "\n"
          << ReadTestFile(library / "a.lib") << "\n"
          << SnapshotTree(library).size() << "\n"
          << log;
      // Closed first so that a failed flush shows in the stream's state and becomes exit code 1.
      out.close();
      // Ends the child without running destructors, which would otherwise remove the scratch
      // folder the parent still uses.
      _exit(out ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    if (WIFEXITED(status) && WEXITSTATUS(status) == 77) GTEST_SKIP() << "no small file system can be mounted here";
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    std::istringstream in(ReadTestFile(report));
    std::string code, text, old, entries;
    std::getline(in, code);
    std::getline(in, text);
    std::getline(in, old);
    std::getline(in, entries);
    // Takes everything after the fourth line, line breaks included.
    const std::string log(std::istreambuf_iterator<char>(in), {});
    EXPECT_EQ(code, std::to_string(c.mCode));
    EXPECT_EQ(text, c.mText);
    EXPECT_EQ(old, "old library");
    // Counted inside the child while its file system was mounted; from here the library folder
    // looks empty.
    EXPECT_EQ(entries, "1") << "only the old file is left";
    EXPECT_NE(log.find(c.mLogged), std::string::npos) << log;
  }
}

}  // namespace
