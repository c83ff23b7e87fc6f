// The catalogue of generated albums (GUI thread unless marked).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QImage>

#include "VxJsonText.h"

class VxTune;

// One album of the catalogue: its id, artist, title, genre, track count and the titles and song ids of
// its planned songs (position 0 is planned song 1).
struct VxCatalogueAlbum {
  std::int64_t mId = 0;
  std::string mArtist;
  std::string mTitle;
  std::int64_t mGenre = 0;
  std::int64_t mTrackCount = 0;
  std::vector<std::string> mSongTitles;
  std::vector<std::int64_t> mSongIds;
};

class VxCataloguePort {
 public:
  virtual ~VxCataloguePort() = default;
  // The catalogue generator holds an album pack to show.
  virtual bool IsCatalogueReady() const = 0;
  // Index of the album shown, 0 at first; makes another one the shown album.
  virtual std::int64_t GetShownAlbumIndex() const = 0;
  virtual void SetShownAlbumIndex(std::int64_t aIndex) = 0;
  // Number of albums in the catalogue.
  virtual std::int64_t GetCatalogueSize() const = 0;
  // The album at an index; nothing for an index the catalogue does not hold.
  virtual std::optional<VxCatalogueAlbum> CatalogueAlbum(std::int64_t aIndex) const = 0;
  // The cover of the album at an index, composed at its own size (a null picture when it cannot be).
  virtual QImage CatalogueCover(std::int64_t aIndex) = 0;
  // Sends the ids and song counts of every catalogue album to the seeds service (worker); the answer.
  virtual VxJson RequestCatalogueSeeds() = 0;
  // Stores the "seeds" list of the service's answer: 0 and the catalogue is ready, or a code above 0.
  virtual int StoreCatalogueSeeds(const VxJson& aSeeds) = 0;
  // Composes a planned song (from 0) of a catalogue album and makes it the current song (worker): 0 or
  // a code above 0.
  virtual int ComposeCatalogueSong(std::int64_t aAlbum, std::int64_t aSong) = 0;
  // Draws a new catalogue from a fresh random seed / of the shown album's artist (nothing when there
  // is no album there) / of a genre (worker): 0 or a code above 0.
  virtual int DrawRandomCatalogue() = 0;
  virtual std::optional<int> DrawArtistCatalogue(std::int64_t aIndex) = 0;
  virtual int DrawGenreCatalogue(std::int64_t aGenre, std::int64_t aMaxAlbums) = 0;
  // Asks the validation service for a song's validation value (worker); the answer.
  virtual VxJson RequestSongValidation(const std::shared_ptr<const VxTune>& aSong) = 0;
  // Stores a validation value in a song.
  virtual void StoreSongValidation(const std::shared_ptr<const VxTune>& aSong, std::int64_t aValue) = 0;
};
