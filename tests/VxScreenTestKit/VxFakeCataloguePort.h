// The catalogue for page tests: ready or not as the test sets it; no albums, and every service request
// answers as an engine without a server ("operation missing").
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "VxCataloguePort.h"
#include "VxCommunityBrowsePort.h"

class VxFakeCataloguePort : public VxCataloguePort {
 public:
  bool IsCatalogueReady() const override { return mAlbumPackReady; }
  std::int64_t GetShownAlbumIndex() const override { return 0; }
  void SetShownAlbumIndex(std::int64_t /*aIndex*/) override {}
  std::int64_t GetCatalogueSize() const override { return 0; }
  std::optional<VxCatalogueAlbum> CatalogueAlbum(std::int64_t /*aIndex*/) const override { return std::nullopt; }
  QImage CatalogueCover(std::int64_t /*aIndex*/) override { return {}; }
  VxJson RequestCatalogueSeeds() override { return VxJson::object(); }
  int StoreCatalogueSeeds(const VxJson& /*aSeeds*/) override { return VX_ENGINE_OPERATION_MISSING; }
  int ComposeCatalogueSong(std::int64_t /*aAlbum*/, std::int64_t /*aSong*/) override {
    return VX_ENGINE_OPERATION_MISSING;
  }
  int DrawRandomCatalogue() override { return VX_ENGINE_OPERATION_MISSING; }
  std::optional<int> DrawArtistCatalogue(std::int64_t /*aIndex*/) override { return std::nullopt; }
  int DrawGenreCatalogue(std::int64_t /*aGenre*/, std::int64_t /*aMaxAlbums*/) override {
    return VX_ENGINE_OPERATION_MISSING;
  }
  VxJson RequestSongValidation(const std::shared_ptr<const VxTune>& /*aSong*/) override { return VxJson::object(); }
  void StoreSongValidation(const std::shared_ptr<const VxTune>& /*aSong*/, std::int64_t /*aValue*/) override {}

  bool mAlbumPackReady = false;
};
