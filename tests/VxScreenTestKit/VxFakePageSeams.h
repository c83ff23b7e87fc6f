// Fakes of the page interfaces of VxPageSeams.h, one per interface a test hands a page, for tests that
// build one page (or one part of the main screen) on its own: each records the calls it is given and
// answers with what the test set. A test that needs a call to do more (a page's side effect) overrides
// that one method in a subclass of its own. Only tests use them; the program hands every page the real
// pages. (The recording end and the log-in notices are always the real pages in tests.)
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "VxPageSeams.h"

// The base of a test's own subclass of a page fake that also writes its calls into a log the test
// keeps (to see the order of calls across several fakes, or beside other logs).
template <typename Fake>
class VxLoggedFake : public Fake {
 public:
  explicit VxLoggedFake(std::vector<std::string>& aLog) : mLog(aLog) {}

 protected:
  void Log(std::string aCall) { mLog.push_back(std::move(aCall)); }

 private:
  std::vector<std::string>& mLog;
};

// ---- Phrase page ----
// The phrase editor's track and phrase menus as the test sets them; a pick of the track menu moves it.
class VxFakeNoteView : public VxNoteView {
 public:
  void ShowInNoteViewWithSelectors(const std::shared_ptr<VxNoteSource>& aShown) override { mShown.push_back(aShown); }
  void ShowVariationCaption() override { ++mCaptions; }
  void ApplyNewVariation(int aKind) override { mVariationDialogs.push_back(aKind); }
  void RefillTrackAndPhraseMenus() override { ++mMenuRefills; }
  const VxDropDownMenu& TrackMenu() const override { return mTrackMenu; }
  const VxDropDownMenu& PhraseMenu() const override { return mPhraseMenu; }
  void PickTrackInMenu(int aTrack) override { mTrackMenu.mPicked = aTrack; }

  std::vector<std::shared_ptr<VxNoteSource>> mShown;  // what the note view was asked to show (null: nothing)
  int mCaptions = 0;                                  // variation captions written
  std::vector<int> mVariationDialogs;                 // the kinds of the variations asked for
  int mMenuRefills = 0;
  VxDropDownMenu mTrackMenu;
  VxDropDownMenu mPhraseMenu;
};

// Counts the events and answers mPlayEvents.
class VxFakeMidiInputSink : public VxMidiInputSink {
 public:
  bool OnMidiInput(VxMidiInputEvent& /*aEvent*/) override {
    ++mEvents;
    return mPlayEvents;
  }

  std::atomic<int> mEvents{0};
  bool mPlayEvents = false;
};

// ---- Transport ----
// The player's state as the test sets it (the pages' marks change it); the transport's operations are
// recorded in order in mCalls: "play", "stop" / "stop, paused too", "changed", "reload", "preview",
// "stop preview", "length", "position".
class VxFakeSongTransport : public VxSongTransport {
 public:
  const VxPlaybackState& Playback() const override { return mPlayback; }
  void Play() override { mCalls.emplace_back("play"); }
  void SetPreviewState(int aState) override { mPlayback.mPreviewState = aState; }
  void SetSongPlayerState(int aState) override { mPlayback.mSongPlayerState = aState; }
  void SetSongEditedSinceRender(bool aEdited) override { mPlayback.mSongEditedSinceRender = aEdited; }
  void StopSong(bool aAlsoWhenPaused) override { mCalls.emplace_back(aAlsoWhenPaused ? "stop, paused too" : "stop"); }
  void OnSongChanged() override { mCalls.emplace_back("changed"); }
  void ReloadSongIntoPlayer() override { mCalls.emplace_back("reload"); }
  void StartPreview(const VxNoteSource& /*aSource*/) override { mCalls.emplace_back("preview"); }
  void StopPreview() override { mCalls.emplace_back("stop preview"); }
  void RefreshLengthAndRewind() override { mCalls.emplace_back("length"); }
  void RefreshSongPosition() override { mCalls.emplace_back("position"); }

  VxPlaybackState mPlayback;
  std::vector<std::string> mCalls;
};

class VxFakePlaybackEnds : public VxPlaybackEnds {
 public:
  void FinishSongPlayback() override { ++mSongEnds; }
  void FinishStoppedPreview() override { ++mPreviewEnds; }

  int mSongEnds = 0;
  int mPreviewEnds = 0;
};

// ---- The current song's views ----
class VxFakeCurrentSongViews : public VxCurrentSongViews {
 public:
  void RefreshForCurrentSong() override { ++mRefreshes; }

  int mRefreshes = 0;
};

// ---- Project ----
class VxFakeProjectSongRows : public VxProjectSongRows {
 public:
  void RedrawProjectSongList() override { ++mRedraws; }

  int mRedraws = 0;
};

class VxFakeProjectFiles : public VxProjectFiles {
 public:
  void ClearProjectSongSelection() override { ++mSelectionClears; }
  void OpenProjectFile(const std::string& aPath) override { mOpenedFiles.push_back(aPath); }
  void SaveProject() override { ++mSaves; }
  // Ends the program at once, as the project page does without unsaved changes.
  void EndProgramAfterSaveQuestion() override { ++mProgramEnds; }
  void RedrawProjectPath() override { ++mPathRedraws; }

  int mSelectionClears = 0;
  std::vector<std::string> mOpenedFiles;
  int mSaves = 0;
  int mProgramEnds = 0;
  int mPathRedraws = 0;
};

class VxFakeRecentProjectRows : public VxRecentProjectRows {
 public:
  void RedrawRecentProjects(const std::string& aOpenedPath) override { mOpenedPaths.push_back(aOpenedPath); }

  std::vector<std::string> mOpenedPaths;  // one per redraw ("" none)
};

// ---- Home ----
class VxFakeNewsPanel : public VxNewsPanel {
 public:
  void SetNewsPageStart(std::int64_t aCount, std::int64_t aFirstShown) override {
    mNewsCount.store(aCount);
    mFirstNewsShown.store(aFirstShown);
  }
  void RedrawNewsPanel() override { ++mRedraws; }

  // The news count and first article last handed to the panel (any thread).
  std::atomic<std::int64_t> mNewsCount{0};
  std::atomic<std::int64_t> mFirstNewsShown{-1};
  std::atomic<int> mRedraws{0};
};

// ---- Catalogue ----
class VxFakeCatalogueView : public VxCatalogueView {
 public:
  void RequestAlbumPack() override { ++mAlbumPackRequests; }
  void ShowAlbum(std::int64_t aIndex) override { mAlbumsShown.push_back(aIndex); }

  int mAlbumPackRequests = 0;
  std::vector<std::int64_t> mAlbumsShown;
};

// ---- Library ----
class VxFakeSoundfontRows : public VxSoundfontRows {
 public:
  void RedrawSoundfontList() override { ++mRedraws; }

  int mRedraws = 0;
};

// Keeps what the download was opened with; the test ends it through mFinished.
class VxFakeLibraryDownload : public VxLibraryDownload {
 public:
  void OpenLibraryDownload(const VxJson& aRecords, const std::string& aFolder,
                           std::function<void(int, const std::string&)> aFinished) override {
    mRecords = aRecords;
    mFolder = aFolder;
    mFinished = std::move(aFinished);
  }

  VxJson mRecords;
  std::string mFolder;
  std::function<void(int, const std::string&)> mFinished;  // empty until the download opened
};

// ---- Account ----
class VxFakeAccountEntry : public VxAccountEntry {
 public:
  void OpenLogInDialog() override { ++mLogIns; }
  void OpenAccountCreation() override { ++mAccountCreations; }

  int mLogIns = 0;
  int mAccountCreations = 0;
};

// ---- Community browsing ----
// The lists shown, in order, in mShown: "activity", "song list <kind>" (" again" when redrawn),
// "artists"; the window's pointer as the test sets it.
class VxFakeCommunityLists : public VxCommunityLists {
 public:
  struct QueuedDownload {
    int mTask;
    VxJson mRequest;
    std::string mWaitText;
  };
  void ShowActivityLists() override { mShown.emplace_back("activity"); }
  void ShowSongList(int aKind, bool aRedraw) override {
    mShown.push_back("song list " + std::to_string(aKind) + (aRedraw ? " again" : ""));
  }
  void ShowArtistList() override { mShown.emplace_back("artists"); }
  void OpenSongInItsList(const VxJson& aSong) override { mOpenedSongs.push_back(aSong); }
  void ShowRemixesGenreLabel(bool aShow) override { mGenreLabelShown.push_back(aShow); }
  void QueueDownloadWithWait(int aTask, VxJson aRequest, const std::string& aWaitText) override {
    mQueuedDownloads.push_back({aTask, std::move(aRequest), aWaitText});
  }
  std::pair<int, int> PointerPosition() const override { return mPointer; }

  std::vector<std::string> mShown;
  std::vector<VxJson> mOpenedSongs;
  std::vector<bool> mGenreLabelShown;
  std::vector<QueuedDownload> mQueuedDownloads;
  std::pair<int, int> mPointer{-1, -1};  // the window's pointer position
};

// ---- Community song pages ----
class VxFakeCommunitySongPages : public VxCommunitySongPages {
 public:
  void ResetSongPages() override { ++mAllPagesResets; }
  void ResetSongPage(int aKind) override { mPagesReset.push_back(aKind); }
  void FillSongPage(int aRow, std::string_view aList) override { mFilledPages.emplace_back(aRow, aList); }
  void OnRemixListArrived(const VxJson& aListKey) override { mRemixLists.push_back(aListKey); }

  int mAllPagesResets = 0;
  std::vector<int> mPagesReset;                           // the list kinds of single resets
  std::vector<std::pair<int, std::string>> mFilledPages;  // (row, list) per fill
  std::vector<VxJson> mRemixLists;                        // the list keys that arrived
};
