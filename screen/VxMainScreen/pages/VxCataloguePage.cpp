// VxCataloguePage: the albums of the catalogue, composing one of their songs, adding it to the project
// and drawing new album packs.
#include <tuple>
#include "VxCataloguePage.h"
#include "VxActionRegistry.h"
#include "VxLayoutActions.h"
#include "VxServerTasks.h"

#include <string>
#include <vector>

#include "VxConstants.h"
#include "VxLog.h"
#include "VxScreenCore.h"
#include "VxServerLink.h"
#include "VxHelpPort.h"
#include "VxCurrentSongPort.h"
#include "VxCataloguePort.h"

// Shows one catalogue album at a time and turns the user's picks into background tasks. A request
// method opens a wait box, keeps its id in an optional member and queues a task; the matching
// handler closes that box first and then reads the result. A code above zero means failure, and
// the handlers preset a code that stays in place when the result has an unexpected type. The shown
// album's index is kept in the catalogue port. A successful composition queues a second task for
// the song's validation value, and a failure there drops the current song.
VxCataloguePage::VxCataloguePage(VxScreenCore& aCore, VxHelpPort& aHelpPort, VxCurrentSongPort& aSongPort,
                                 VxCataloguePort& aCataloguePort, VxSongTransport& aTransport, VxProjectFiles& aProject,
                                 VxProjectSongRows& aProjectSongs, VxCurrentSongViews& aCurrentSong)
    : mCore(aCore),
      mHelpPort(aHelpPort),
      mSongPort(aSongPort),
      mCataloguePort(aCataloguePort),
      mTransport(aTransport),
      mProject(aProject),
      mProjectSongs(aProjectSongs),
      mCurrentSong(aCurrentSong) {}

// ---- Albums of the catalogue ----

void VxCataloguePage::RequestAlbumPack() {
  mAlbumPackWait = mCore.ShowWaitBox(std::string(VX_TEXT_DOWNLOADING_ALBUM_PACK));
  mCore.Tasks().QueueTask(VX_TASK_ALBUM_PACK_SEEDS);
}

void VxCataloguePage::OnAlbumPackArrived(const VxTaskRecord& aRecord) {
  CloseWaitBox(mAlbumPackWait);
  std::int64_t code = VX_CATALOGUE_NO_ANSWER;
  VxJson answer;
  if (const auto failure = TaskFailureOf(aRecord.mResult)) {
    code = failure->mCode;
  } else if (const auto* json = std::any_cast<VxJson>(&aRecord.mResult)) {
    answer = *json;
    code = AnswerCode(answer);
  }
  if (code <= 0) {
    // Seeds that the catalogue does not take (a list that does not fit its albums and songs) are warned
    // about as a failed download is, rather than passed over in silence: the catalogue stays not ready.
    const int stored = mCataloguePort.StoreCatalogueSeeds(
        answer.is_object() && answer.contains("seeds") ? answer["seeds"] : VxJson::array());
    // Zero or less means the seeds were taken, and the handler ends without a message. A positive
    // result replaces the server's code: status 0 with a stored result of 7 is reported as 7. An
    // answer without "seeds" reaches the port as an empty array.
    if (stored <= 0) return;
    code = stored;
  }
  ReportError("Unable to download Tuvora albums from server", code, "TUVORA");
  mCore.ShowMessageBox(VX_MESSAGE_WARNING, VxRequestFailureText(code, VX_TEXT_ALBUM_PACK_FAILED),
                       mCore.CloseTopPopupAction());
}

// Stops at the first album: with index 0 shown nothing changes, not even the selected row.
// Otherwise the row is cleared first, as it belongs to the list about to be replaced.
void VxCataloguePage::ShowPreviousAlbum() {
  const std::int64_t shown = mCataloguePort.GetShownAlbumIndex();
  if (shown <= 0) return;
  mCore.Host().SelectRow(VX_WIDGET_CATALOGUE_SONG_LIST, -1);
  ShowAlbum(shown - 1);
}

// Stops at the last album: in a catalogue of 12, index 11 stays shown. An empty catalogue makes
// the limit -1, so index 0 goes no further either.
void VxCataloguePage::ShowNextAlbum() {
  const std::int64_t shown = mCataloguePort.GetShownAlbumIndex();
  if (shown >= mCataloguePort.GetCatalogueSize() - 1) return;
  mCore.Host().SelectRow(VX_WIDGET_CATALOGUE_SONG_LIST, -1);
  ShowAlbum(shown + 1);
}

void VxCataloguePage::ShowAlbum(std::int64_t aAlbum) {
  const std::int64_t count = mCataloguePort.GetCatalogueSize();
  // Only indexes the catalogue holds become the shown album.
  if (aAlbum < 0 || aAlbum >= count) return;
  mCataloguePort.SetShownAlbumIndex(aAlbum);
  const std::optional<VxCatalogueAlbum> album = mCataloguePort.CatalogueAlbum(aAlbum);
  if (album) {
    print_("Showing album with ID: " + std::to_string(album->mId), "TUVORA");
    print_("Band members: " + std::to_string(album->mTrackCount) + ", Name: " + album->mArtist, "TUVORA");
  }
  FillAlbumWidgets(album, mCataloguePort.CatalogueCover(aAlbum));
  // The index counts from 0 and the label from 1, so album 0 in a catalogue of 12 reads "1 of 12".
  mCore.Host().SetText(VX_WIDGET_ALBUM_COUNTER, std::to_string(aAlbum + 1) + " of " + std::to_string(count));
}

void VxCataloguePage::FillAlbumWidgets(const std::optional<VxCatalogueAlbum>& aAlbum, const QImage& aCover) {
  // Without an album the widgets keep what they showed before.
  if (!aAlbum) return;
  VxWidgetHost& host = mCore.Host();
  host.SetText(VX_WIDGET_ALBUM_ARTIST_TITLE, aAlbum->mArtist + " - " + aAlbum->mTitle);
  host.SetText(VX_WIDGET_ALBUM_GENRE, "Genre: " + std::string(VxGenreName(static_cast<int>(aAlbum->mGenre))));
  std::vector<VxListRow> rows;
  rows.reserve(aAlbum->mSongTitles.size());
  // Rows follow the order of the titles, so a row number equals the title's position in the album.
  for (const std::string& title : aAlbum->mSongTitles) rows.push_back(VxListRow{{{"song", title}}, {}});
  host.SetListRows(VX_WIDGET_CATALOGUE_SONG_LIST, rows);
  host.SetPicture(VX_WIDGET_ALBUM_COVER, aCover);
}

// ---- Composing and keeping a catalogue song ----

void VxCataloguePage::ComposeCatalogueSong(int aSong) {
  // While the catalogue is not ready the pick is not remembered: its row is cleared, a pack is
  // requested, and the user has to pick again once it has arrived.
  if (!mCataloguePort.IsCatalogueReady()) {
    mCore.Host().SelectRow(VX_WIDGET_CATALOGUE_SONG_LIST, -1);
    RequestAlbumPack();
    return;
  }
  const std::optional<VxCatalogueAlbum> album = mCataloguePort.CatalogueAlbum(mCataloguePort.GetShownAlbumIndex());
  // The bounds are checked here because aSong indexes mSongIds just below: with 10 ids, 0 to 9
  // pass, and -1 (no row) is ignored.
  if (!album || aSong < 0 || aSong >= static_cast<int>(album->mSongIds.size())) return;
  const std::optional<std::int64_t> current = mSongPort.CurrentSongId();
  // Picking the song that is already current starts nothing, so its playback goes on undisturbed.
  if (current && *current == album->mSongIds[static_cast<std::size_t>(aSong)]) return;
  // Playback and the project selection are given up before the outcome is known; a failed
  // composition does not bring them back.
  mTransport.StopSong(true);
  mTransport.StopPreview();
  mProject.ClearProjectSongSelection();
  const std::int64_t shown = mCataloguePort.GetShownAlbumIndex();
  mComposeWait = mCore.ShowWaitBox(std::string(VX_TEXT_RETRIEVING_SONG));
  // The worker gets positions, not ids: album 2, song 0 is the first song of the third album.
  mCore.Tasks().QueueTask(VX_TASK_COMPOSE_CATALOGUE_SONG, VxJson{{"album", shown}, {"song", aSong}});
}

void VxCataloguePage::OnCatalogueSongComposed(const VxTaskRecord& aRecord) {
  CloseWaitBox(mComposeWait);
  std::int64_t code = VX_TASK_WORKER_FAILED;
  if (const auto number = TaskNumberOf(aRecord.mResult)) code = *number;
  if (code > 0) {
    mCore.ShowMessageBox(VX_MESSAGE_WARNING, VxRequestFailureText(code, VX_TEXT_SONG_NOT_AVAILABLE),
                         mCore.CloseTopPopupAction());
  } else {
    const std::shared_ptr<const VxTune> song = mSongPort.GetCurrentSong();
    // This only reports; the flow goes on, which is why the pointer is tested again before the
    // task is queued.
    ReportIfFalse(VX_SITE_COMPOSED_WITHOUT_SONG, song != nullptr);
    // The song itself travels as the task's data, and OnSongValidationArrived reads it back from
    // the record.
    if (song) mCore.Tasks().QueueTask(VX_TASK_SONG_VALIDATION_TEXT, song);
    mHelpPort.ShowHelpTopic(VX_HELP_SONG_SELECTED);
  }
  // Both outcomes come through here, so the views are refreshed after a failed composition as
  // well.
  mTransport.SetSongEditedSinceRender(false);
  mCurrentSong.RefreshForCurrentSong();
}

void VxCataloguePage::OnSongValidationArrived(const VxTaskRecord& aRecord) {
  std::int64_t code = VX_CATALOGUE_NO_VALIDATION;
  VxJson answer;
  if (const auto* json = std::any_cast<VxJson>(&aRecord.mResult); json && json->is_object()) {
    answer = *json;
    code = AnswerCode(answer);
  } else if (const auto failure = TaskFailureOf(aRecord.mResult)) {
    code = failure->mCode;
  }
  // Holds a number whenever the code ends at zero or less, which the dereference at the end relies
  // on. {"status": 0, "validation": 12} gives code 0 and value 12, while {"status": 0} alone ends
  // as VX_CATALOGUE_NO_VALIDATION and takes the failure path.
  std::optional<std::int64_t> value;
  if (code <= 0) {
    const auto found = answer.find("validation");
    if (found != answer.end() && found->is_number_integer()) {
      value = found->get<std::int64_t>();
    } else {
      code = VX_CATALOGUE_NO_VALIDATION;  // a success without a whole-number value is no success
    }
  }
  if (code > 0) {
    ReportError("Unable to obtain a song checksum", code, "COMPOSER");
    mCore.ShowMessageBox(VX_MESSAGE_FAILURE, VxRequestFailureText(code, VX_TEXT_SELECT_ANOTHER_SONG),
                         mCore.CloseTopPopupAction());
    // The song goes before the refresh, so that the views no longer draw it.
    mSongPort.DropCurrentSong();
    mCurrentSong.RefreshForCurrentSong();
    return;
  }
  // The song the task was queued with, whether or not it is still the current one.
  if (const auto* song = std::any_cast<std::shared_ptr<const VxTune>>(&aRecord.mData); song && *song) {
    mCataloguePort.StoreSongValidation(*song, *value);
  }
}

void VxCataloguePage::AddCurrentSongToProject() {
  const std::optional<int> result = mSongPort.AddCurrentSongToProject();
  // No result at all ends without a message; a result other than VX_SONG_ALREADY_IN_ALBUM counts
  // as added.
  if (!result) return;
  if (*result == VX_SONG_ALREADY_IN_ALBUM) {
    mCore.ShowMessageBox(VX_MESSAGE_INFORMATION, std::string(VX_TEXT_SONG_ALREADY_IN_PROJECT),
                         mCore.CloseTopPopupAction());
    return;
  }
  mProjectSongs.RedrawProjectSongList();
  mCore.PostStatusMessage(std::string(VX_TEXT_SONG_ADDED_TO_PROJECT));
}

// ---- New album packs ----

void VxCataloguePage::DrawRandomAlbumPack() {
  // The port hands back its code directly, so this draw needs neither a task nor a wait box,
  // unlike the genre search.
  const int code = mCataloguePort.DrawRandomCatalogue();
  if (code > 0) {
    ReportPackFailure(code);
    return;
  }
  ShowNewPack(VX_HELP_NEW_PACK);
}

void VxCataloguePage::DrawArtistAlbumPack() {
  const std::optional<int> code = mCataloguePort.DrawArtistCatalogue(mCataloguePort.GetShownAlbumIndex());
  // An empty result ends quietly, whereas a positive code is reported to the user.
  if (!code) return;
  if (*code > 0) {
    ReportPackFailure(*code);
    return;
  }
  ShowNewPack(VX_HELP_PACK_BY_ARTIST);
}

void VxCataloguePage::DrawGenreAlbumPack() {
  const std::optional<VxCatalogueAlbum> album = mCataloguePort.CatalogueAlbum(mCataloguePort.GetShownAlbumIndex());
  // The genre to search for comes from the shown album, so without one there is nothing to queue.
  if (!album) return;
  mGenreWait = mCore.ShowWaitBox(std::string(VX_TEXT_SEARCHING_ALBUMS));
  mCore.Tasks().QueueTask(VX_TASK_BUILD_ALBUM_PACK, VxJson{{"genre", album->mGenre}, {"quant", VX_GENRE_PACK_SIZE}});
}

void VxCataloguePage::OnGenreAlbumPackDrawn(const VxTaskRecord& aRecord) {
  CloseWaitBox(mGenreWait);
  std::int64_t code = VX_TASK_WORKER_FAILED;
  if (const auto number = TaskNumberOf(aRecord.mResult)) code = *number;
  if (code > 0) {
    ReportPackFailure(code);
    return;
  }
  ShowNewPack(VX_HELP_PACK_BY_GENRE);
}

// ---- Helpers ----

std::int64_t VxCataloguePage::AnswerCode(const VxJson& aAnswer) {
  if (!aAnswer.is_object()) return VX_CATALOGUE_NO_ANSWER;
  if (VxServerLink::IsBusyAnswer(aAnswer)) return VX_SERVER_BUSY;
  // The first key present decides, and "error" is looked up before "status": {"error": 5,
  // "status": 0} gives 5. An "error" that is not a whole number gives VX_CATALOGUE_NO_ANSWER,
  // without a look at "status".
  for (const char* key : {"error", "status"}) {
    const auto found = aAnswer.find(key);
    if (found == aAnswer.end()) continue;
    return found->is_number_integer() ? found->get<std::int64_t>() : VX_CATALOGUE_NO_ANSWER;
  }
  return VX_CATALOGUE_NO_ANSWER;
}

// Closes the box by its id, not as the topmost popup, so another popup above it is not taken for
// it. The reset makes a second call do nothing.
void VxCataloguePage::CloseWaitBox(std::optional<VxPopupId>& aWait) {
  if (aWait) mCore.ClosePopup(*aWait);
  aWait.reset();
}

// The same code goes to the error report and into the message: 12 reads "Operation failed. Error
// 12."
void VxCataloguePage::ReportPackFailure(std::int64_t aCode) {
  ReportError("Failed while creating new tuvora albums pack", aCode, "TUVORA");
  mCore.ShowMessageBox(VX_MESSAGE_WARNING, "Operation failed. Error " + std::to_string(aCode) + ".",
                       mCore.CloseTopPopupAction());
}

// The old selection is cleared and the first new album filled in before RequestAlbumPack puts up
// its wait box. That call only queues the download, so the help topic is asked for without waiting
// for the seeds.
void VxCataloguePage::ShowNewPack(std::string_view aHelpTopic) {
  mCore.Host().SelectRow(VX_WIDGET_CATALOGUE_SONG_LIST, -1);
  ShowAlbum(0);
  RequestAlbumPack();
  mHelpPort.ShowHelpTopic(aHelpTopic);
}

// The handlers bound here take no arguments; ComposeCatalogueSong, which needs a song index, is
// not among them.
void VxCataloguePage::RegisterActions(VxActionRegistry& aActions) {
  RegisterPageActions<VxCataloguePage>(
      aActions, *this,
      {
          {VX_ACTION_SHOW_PREVIOUS_ALBUM, &VxCataloguePage::ShowPreviousAlbum},
          {VX_ACTION_SHOW_NEXT_ALBUM, &VxCataloguePage::ShowNextAlbum},
          {VX_ACTION_ADD_CURRENT_SONG_TO_PROJECT, &VxCataloguePage::AddCurrentSongToProject},
          {VX_ACTION_DRAW_RANDOM_ALBUM_PACK, &VxCataloguePage::DrawRandomAlbumPack},
          {VX_ACTION_DRAW_ARTIST_ALBUM_PACK, &VxCataloguePage::DrawArtistAlbumPack},
          {VX_ACTION_DRAW_GENRE_ALBUM_PACK, &VxCataloguePage::DrawGenreAlbumPack},
      });
}

// Each entry ties a task to its worker and its result handler, and the worker must accept what the
// page queues: JSON with "album" and "song" for a composition, JSON with "genre" and "quant" for a
// genre pack, a shared VxTune for a validation, and no data for the seeds.
void VxCataloguePage::RegisterTasks(VxServerTasks& aWorkers) {
  aWorkers.RegisterPageTasks<VxCataloguePage>(
      mCore.Tasks(), *this,
      {
          {VX_TASK_COMPOSE_CATALOGUE_SONG, &VxServerTasks::ComposeCatalogueSongWorker,
           &VxCataloguePage::OnCatalogueSongComposed},
          {VX_TASK_ALBUM_PACK_SEEDS, &VxServerTasks::FetchAlbumPackWorker, &VxCataloguePage::OnAlbumPackArrived},
          {VX_TASK_BUILD_ALBUM_PACK, &VxServerTasks::DrawGenreAlbumPackWorker, &VxCataloguePage::OnGenreAlbumPackDrawn},
          {VX_TASK_SONG_VALIDATION_TEXT, &VxServerTasks::FetchSongValidationWorker,
           &VxCataloguePage::OnSongValidationArrived},
      });
}
