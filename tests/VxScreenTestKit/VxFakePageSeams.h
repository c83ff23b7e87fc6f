// A stand-in for every page interface of VxPageSeams.h, for tests that build one page (or one part of
// the main screen) on its own: each operation does nothing unless the test set the function of the same
// name, which then sees the call. Only tests use it; the program hands every page the real pages.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "VxPageSeams.h"

class VxFakePageSeams : public VxNoteView,
                        public VxRecordingEnd,
                        public VxMidiInputSink,
                        public VxSongTransport,
                        public VxPlaybackEnds,
                        public VxCurrentSongViews,
                        public VxProjectSongRows,
                        public VxProjectFiles,
                        public VxRecentProjectRows,
                        public VxNewsPanel,
                        public VxCatalogueView,
                        public VxSoundfontRows,
                        public VxLibraryDownload,
                        public VxAccountEntry,
                        public VxLogInNotices,
                        public VxCommunityLists,
                        public VxCommunitySongPages {
 public:
  // ---- Phrase page ----
  std::function<void(std::shared_ptr<VxNoteSource>)> showInNoteView;
  std::function<void()> showVariationCaption;
  std::function<void(int)> applyNewVariation;
  std::function<void()> refillPhraseMenus;
  std::function<void()> finishRecording;
  std::function<bool(VxMidiInputEvent&)> midiInput;
  void ShowInNoteViewWithSelectors(const std::shared_ptr<VxNoteSource>& aShown) override {
    Call(showInNoteView, aShown);
  }
  void ShowVariationCaption() override { Call(showVariationCaption); }
  void ApplyNewVariation(int aKind) override { Call(applyNewVariation, aKind); }
  void RefillTrackAndPhraseMenus() override { Call(refillPhraseMenus); }
  // The phrase editor's track and phrase menus as the test sets them.
  VxDropDownMenu trackMenu;
  VxDropDownMenu phraseMenu;
  const VxDropDownMenu& TrackMenu() const override { return trackMenu; }
  const VxDropDownMenu& PhraseMenu() const override { return phraseMenu; }
  void PickTrackInMenu(int aTrack) override { trackMenu.mPicked = aTrack; }
  void FinishRecording() override { Call(finishRecording); }
  bool OnMidiInput(VxMidiInputEvent& aEvent) override { return midiInput ? midiInput(aEvent) : false; }

  // ---- Transport and playback display ----
  std::function<void()> play;
  std::function<void(bool)> stopSong;
  std::function<void()> songChanged;
  std::function<void()> reloadSongIntoPlayer;
  std::function<void(const VxNoteSource&)> startPreview;
  std::function<void()> stopPreview;
  std::function<void()> refreshSongLength;
  std::function<void()> refreshSongPosition;
  std::function<void()> finishSongPlayback;
  std::function<void()> finishPreview;
  // The player's state as the test sets it; the pages' marks change it.
  VxPlaybackState playback;
  const VxPlaybackState& Playback() const override { return playback; }
  void SetPreviewState(int aState) override { playback.mPreviewState = aState; }
  void SetSongPlayerState(int aState) override { playback.mSongPlayerState = aState; }
  void SetSongEditedSinceRender(bool aEdited) override { playback.mSongEditedSinceRender = aEdited; }
  void Play() override { Call(play); }
  void StopSong(bool aAlsoWhenPaused) override { Call(stopSong, aAlsoWhenPaused); }
  void OnSongChanged() override { Call(songChanged); }
  void ReloadSongIntoPlayer() override { Call(reloadSongIntoPlayer); }
  void StartPreview(const VxNoteSource& aSource) override {
    if (startPreview) startPreview(aSource);
  }
  void StopPreview() override { Call(stopPreview); }
  void RefreshLengthAndRewind() override { Call(refreshSongLength); }
  void RefreshSongPosition() override { Call(refreshSongPosition); }
  void FinishSongPlayback() override { Call(finishSongPlayback); }
  void FinishStoppedPreview() override { Call(finishPreview); }

  // ---- Current song, project, recent projects, news ----
  std::function<void()> refreshForCurrentSong;
  std::function<void()> redrawProjectSongs;
  std::function<void()> clearProjectSongSelection;
  std::function<void(const std::string&)> openProjectFile;
  std::function<void()> saveProject;
  int programEnds = 0;
  std::function<void()> showProjectPath;
  std::function<void(const std::string&)> redrawRecentProjects;
  std::function<void()> redrawNewsPanel;
  void RefreshForCurrentSong() override { Call(refreshForCurrentSong); }
  void RedrawProjectSongList() override { Call(redrawProjectSongs); }
  void ClearProjectSongSelection() override { Call(clearProjectSongSelection); }
  void OpenProjectFile(const std::string& aPath) override { Call(openProjectFile, aPath); }
  void SaveProject() override { Call(saveProject); }
  // Ends the program at once, as the project page does without unsaved changes.
  void EndProgramAfterSaveQuestion() override { ++programEnds; }
  void RedrawProjectPath() override { Call(showProjectPath); }
  void RedrawRecentProjects(const std::string& aOpenedPath) override { Call(redrawRecentProjects, aOpenedPath); }
  void RedrawNewsPanel() override { Call(redrawNewsPanel); }
  // The news count and first article last handed to the news panel (any thread).
  std::atomic<std::int64_t> newsCount{0};
  std::atomic<std::int64_t> firstNewsShown{-1};
  void SetNewsPageStart(std::int64_t aCount, std::int64_t aFirstShown) override {
    newsCount.store(aCount);
    firstNewsShown.store(aFirstShown);
  }

  // ---- Catalogue, library, downloads, account, notices ----
  std::function<void()> requestAlbumPack;
  std::function<void(std::int64_t)> showCatalogueAlbum;
  std::function<void()> redrawSoundfontList;
  std::function<void(const VxJson&, const std::string&, std::function<void(int, const std::string&)>)>
      openLibraryDownload;
  std::function<void()> openLogIn;
  std::function<void()> openAccountCreation;
  std::function<void()> afterLogInGreeting;
  void RequestAlbumPack() override { Call(requestAlbumPack); }
  void ShowAlbum(std::int64_t aIndex) override { Call(showCatalogueAlbum, aIndex); }
  void RedrawSoundfontList() override { Call(redrawSoundfontList); }
  void OpenLibraryDownload(const VxJson& aRecords, const std::string& aFolder,
                           std::function<void(int, const std::string&)> aFinished) override {
    if (openLibraryDownload) openLibraryDownload(aRecords, aFolder, std::move(aFinished));
  }
  void OpenLogInDialog() override { Call(openLogIn); }
  void OpenAccountCreation() override { Call(openAccountCreation); }
  void AfterLogInGreeting() override { Call(afterLogInGreeting); }

  // ---- Community ----
  std::function<void()> showActivityLists;
  std::function<void(int, bool)> showSongList;
  std::function<void()> showArtistList;
  std::function<void(const VxJson&)> openSongInItsList;
  std::function<void(bool)> showRemixesGenreLabel;
  std::function<void(int, VxJson, const std::string&)> queueCommunityDownload;
  std::function<void()> resetCommunitySongPages;
  std::function<void(int)> resetCommunitySongPage;
  std::function<void(int, std::string_view)> fillCommunitySongPage;
  std::function<void(const VxJson&)> showSongRemixList;
  void ShowActivityLists() override { Call(showActivityLists); }
  void ShowSongList(int aKind, bool aRedraw) override { Call(showSongList, aKind, aRedraw); }
  void ShowArtistList() override { Call(showArtistList); }
  void OpenSongInItsList(const VxJson& aSong) override { Call(openSongInItsList, aSong); }
  void ShowRemixesGenreLabel(bool aShow) override { Call(showRemixesGenreLabel, aShow); }
  void QueueDownloadWithWait(int aTask, VxJson aRequest, const std::string& aWaitText) override {
    if (queueCommunityDownload) queueCommunityDownload(aTask, std::move(aRequest), aWaitText);
  }
  std::pair<int, int> pointer{-1, -1};  // the window's pointer position
  std::pair<int, int> PointerPosition() const override { return pointer; }
  void ResetSongPages() override { Call(resetCommunitySongPages); }
  void ResetSongPage(int aKind) override { Call(resetCommunitySongPage, aKind); }
  void FillSongPage(int aRow, std::string_view aList) override { Call(fillCommunitySongPage, aRow, aList); }
  void OnRemixListArrived(const VxJson& aListKey) override { Call(showSongRemixList, aListKey); }

 private:
  template <typename Function, typename... Args>
  static void Call(const Function& aFunction, Args&&... aArgs) {
    if (aFunction) aFunction(std::forward<Args>(aArgs)...);
  }
};
