// The catalogue page: the generated albums of the catalogue, one at a time, composing one of their
// songs, adding it to the project, and drawing new album packs.
//
// It offers VxCatalogueView; a composed song goes through the transport, the project page, its song
// list and the current song's views.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

#include "VxPageSeams.h"

#include <QImage>

#include "VxJsonText.h"
#include "VxCataloguePort.h"
#include "VxTaskScheduler.h"
#include "VxWidgetHost.h"

class VxActionRegistry;
class VxServerTasks;
class VxScreenCore;
class VxHelpPort;
class VxCurrentSongPort;
class VxCataloguePort;

// ---- Texts of the catalogue page ----
inline constexpr std::string_view VX_TEXT_DOWNLOADING_ALBUM_PACK = "Downloading an album pack from server...";
inline constexpr std::string_view VX_TEXT_ALBUM_PACK_FAILED = "Unable to download Tuvora album data from server!";
inline constexpr std::string_view VX_TEXT_RETRIEVING_SONG = "Retrieving song...";
inline constexpr std::string_view VX_TEXT_SONG_NOT_AVAILABLE =
    "Sorry, but this Tuvora song is not available! Please choose another one.";
inline constexpr std::string_view VX_TEXT_SELECT_ANOTHER_SONG = "An error occurred. Please select another song.";
inline constexpr std::string_view VX_TEXT_SONG_ALREADY_IN_PROJECT = "This song is already in your project!";
inline constexpr std::string_view VX_TEXT_SONG_ADDED_TO_PROJECT = "Song added to the current project.";
inline constexpr std::string_view VX_TEXT_SEARCHING_ALBUMS = "Searching for albums...";
// Help topics shown after a composition and after each kind of new pack.
inline constexpr std::string_view VX_HELP_SONG_SELECTED = "tuvora-song-selected";
inline constexpr std::string_view VX_HELP_NEW_PACK = "songs-tuvora-newpack!";
inline constexpr std::string_view VX_HELP_PACK_BY_ARTIST = "songs-tuvora-packbyartist!";
inline constexpr std::string_view VX_HELP_PACK_BY_GENRE = "songs-tuvora-packbygenre!";
// Albums a genre pack asks for.
inline constexpr std::int64_t VX_GENRE_PACK_SIZE = 100;
// Result codes: an answer with neither "error" nor "status" / a validation result without its value.
inline constexpr std::int64_t VX_CATALOGUE_NO_ANSWER = 37240284;
inline constexpr std::int64_t VX_CATALOGUE_NO_VALIDATION = 37154308;
// Site code: a composition succeeded but left no current song.
inline constexpr std::int64_t VX_SITE_COMPOSED_WITHOUT_SONG = 27720976;

class VxCataloguePage : public VxCatalogueView {
 public:
  VxCataloguePage(VxScreenCore& aCore, VxHelpPort& aHelpPort, VxCurrentSongPort& aSongPort,
                  VxCataloguePort& aCataloguePort, VxSongTransport& aTransport, VxProjectFiles& aProject,
                  VxProjectSongRows& aProjectSongs, VxCurrentSongViews& aCurrentSong);
  VxCataloguePage(const VxCataloguePage&) = delete;
  VxCataloguePage& operator=(const VxCataloguePage&) = delete;

  // Registers the page's handlers of its layout actions.
  void RegisterActions(VxActionRegistry& aActions);
  // Registers the page's server tasks: the workers of aWorkers, the page's result handlers.
  void RegisterTasks(VxServerTasks& aWorkers);

  // ---- Albums of the catalogue ----
  // Asks the server for the seeds of the catalogue behind a wait box.
  void RequestAlbumPack() override;
  // Result handler of the seeds request: stores them and shows the first album, or says why not.
  void OnAlbumPackArrived(const VxTaskRecord& aRecord);
  // Shows the previous album (the last after the first).
  void ShowPreviousAlbum();
  // Shows the next album (the first after the last).
  void ShowNextAlbum();
  // Makes an album of the catalogue the shown one and fills the page.
  void ShowAlbum(std::int64_t aAlbum) override;
  // Fills the artist, genre, song list and cover widgets from an album plan and its cover description.
  void FillAlbumWidgets(const std::optional<VxCatalogueAlbum>& aAlbum, const QImage& aCover);

  // ---- Composing and keeping a catalogue song ----
  // A pick in the album's song list: composes that song behind a wait box.
  void ComposeCatalogueSong(int aSong);
  // Result handler of the composition: shows the new current song, or says why not.
  void OnCatalogueSongComposed(const VxTaskRecord& aRecord);
  // Result handler of the song validation request: stores the validation text in the song.
  void OnSongValidationArrived(const VxTaskRecord& aRecord);
  // Adds the current song to the project.
  void AddCurrentSongToProject();

  // ---- New album packs ----
  // Replaces the catalogue by a new random pack of albums.
  void DrawRandomAlbumPack();
  // Replaces the catalogue by the albums of the shown album's artist.
  void DrawArtistAlbumPack();
  // Replaces the catalogue by albums of the shown album's genre (a background search).
  void DrawGenreAlbumPack();
  // Result handler of the genre search: shows the first album of the new pack, or says why not.
  void OnGenreAlbumPackDrawn(const VxTaskRecord& aRecord);

 private:
  // The result code of a server answer: VX_SERVER_BUSY for a busy server, else "error", else "status",
  // else VX_CATALOGUE_NO_ANSWER.
  static std::int64_t AnswerCode(const VxJson& aAnswer);
  void CloseWaitBox(std::optional<VxPopupId>& aWait);
  void ReportPackFailure(std::int64_t aCode);
  // After a new pack: album 0 on the page, the seeds requested, the action's help topic.
  void ShowNewPack(std::string_view aHelpTopic);

  VxScreenCore& mCore;
  VxHelpPort& mHelpPort;
  VxCurrentSongPort& mSongPort;
  VxCataloguePort& mCataloguePort;
  VxSongTransport& mTransport;
  VxProjectFiles& mProject;
  VxProjectSongRows& mProjectSongs;
  VxCurrentSongViews& mCurrentSong;
  std::optional<VxPopupId> mAlbumPackWait;
  std::optional<VxPopupId> mComposeWait;
  std::optional<VxPopupId> mGenreWait;
};
