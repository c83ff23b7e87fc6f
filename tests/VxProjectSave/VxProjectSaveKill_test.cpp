// A program killed with SIGKILL while it saves a project leaves the old or the new album file whole:
// a helper process saves two albums in turn over one file, and is killed at random moments.
#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <thread>

#include "VxComposerTestKit.h"
#include "VxEngineTestKit.h"
#include "VxRecordSet.h"
#include "VxTune.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

// An album of many songs whose titles do not compress, so that one save takes a while.
std::string MakeAlbum(const fs::path& aPath, unsigned aSeed, int aSongs) {
  std::mt19937 random(aSeed);
  VxRecordSet album;
  album.SetTitle("album " + std::to_string(aSeed));
  for (int i = 0; i < aSongs; ++i) {
    auto song = std::make_shared<VxTune>();
    std::string title(600, ' ');
    for (char& c : title) c = static_cast<char>('a' + random() % 26);
    song->SetTitle(title);
    song->SetArtist("artist " + std::to_string(i));
    album.AddSong(song, nullptr);
  }
  EXPECT_EQ(album.SaveAlbumFile(aPath.string()), 0);
  return VxAlbumSavedText(album);
}

// The saved text of an album file, or why it does not load.
std::string LoadedText(const fs::path& aPath) {
  VxRecordSet album;
  const int result = album.LoadAlbumFile(aPath.string());
  if (result != 0) return "load result " + std::to_string(result);
  return VxAlbumSavedText(album);
}

}  // namespace

TEST(ProjectSaveKill, AKilledSaveLeavesTheOldOrTheNewAlbum) {
  VxQuietLog();
  VxEngineDataFolder folder(false);
  const fs::path first = fs::path(folder.Path()) / "first.tuvora";
  const fs::path second = fs::path(folder.Path()) / "second.tuvora";
  const fs::path target = fs::path(folder.Path()) / "project.tuvora";
  const std::string firstText = MakeAlbum(first, 1, 300);
  const std::string secondText = MakeAlbum(second, 2, 500);
  ASSERT_NE(firstText, secondText);
  fs::copy_file(first, target);

  std::mt19937 random(::testing::UnitTest::GetInstance()->random_seed());
  std::uniform_int_distribution<int> delay(0, 400);
  for (int run = 0; run < 20; ++run) {
    SCOPED_TRACE("run " + std::to_string(run));
    int out[2];
    ASSERT_EQ(::pipe(out), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    const std::string helper = VX_SAVE_LOOP;
    const std::string targetText = target.string();
    const std::string firstPath = first.string();
    const std::string secondPath = second.string();
    char* argv[] = {const_cast<char*>(helper.c_str()), const_cast<char*>(targetText.c_str()),
                    const_cast<char*>(firstPath.c_str()), const_cast<char*>(secondPath.c_str()), nullptr};
    pid_t child = 0;
    ASSERT_EQ(posix_spawn(&child, helper.c_str(), &actions, nullptr, argv, environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    // Killed only once it has saved at least once, at a random moment of its loop.
    char line[16] = {};
    const ssize_t got = ::read(out[0], line, sizeof line - 1);
    ::close(out[0]);
    ASSERT_GT(got, 0) << "the helper ended before it saved";
    std::this_thread::sleep_for(std::chrono::milliseconds(delay(random)));
    ASSERT_EQ(::kill(child, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the helper ended by itself, status " << status;

    const std::string text = LoadedText(target);
    EXPECT_TRUE(text == firstText || text == secondText) << text.substr(0, 200);
  }
}
