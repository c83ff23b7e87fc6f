// The catalogue page: the generated albums of the catalogue, one at a time, composing one of their
// songs, adding it to the project, and drawing new album packs.
//
// Each handler is declared here with what it does; the page's issue defines it and binds it to its
// control (a layout action) or to the hook of the main-screen core that calls it.
#pragma once

#include <cstdint>
#include <memory>

#include "VxJsonText.h"
#include "VxTaskScheduler.h"

class VxScreenCore;
class VxAlbumPlan;
using VxAlbumPlanPtr = std::shared_ptr<VxAlbumPlan>;

class VxCataloguePage {
 public:
  explicit VxCataloguePage(VxScreenCore& aCore);
  VxCataloguePage(const VxCataloguePage&) = delete;
  VxCataloguePage& operator=(const VxCataloguePage&) = delete;

  // ---- Albums of the catalogue ----
  // Asks the server for the seeds of the catalogue behind a wait box.
  void RequestAlbumPack();
  // Result handler of the seeds request: stores them and shows the first album, or says why not.
  void OnAlbumPackArrived(const VxTaskRecord& aRecord);
  // Shows the previous album (the last after the first).
  void ShowPreviousAlbum();
  // Shows the next album (the first after the last).
  void ShowNextAlbum();
  // Makes an album of the catalogue the shown one and fills the page.
  void ShowAlbum(std::int64_t aAlbum);
  // Fills the artist, genre, song list and cover widgets from an album plan and its cover description.
  void FillAlbumWidgets(const VxAlbumPlanPtr& aPlan, const VxJson& aCover);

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
  VxScreenCore& mCore;
};
