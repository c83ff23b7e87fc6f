// The engine ports' operations over the catalogue and the project: the albums of the catalogue as the
// page shows them, their seeds and the songs' validation; the project's summary, its song rows with
// their covers, and the properties of the project and its songs.
#include <cmath>

#include "VxEngine.h"

// ---------------------------------------------------------------------------------------------------
// The catalogue

bool VxEngine::IsCatalogueReady() const { return mCatalogueGenerator->IsCatalogueReady(); }

std::optional<VxCatalogueAlbum> VxEngine::CatalogueAlbum(std::int64_t aIndex) const {
  if (aIndex < 0 || aIndex >= GetCatalogueSize()) return std::nullopt;
  const VxAlbumPlanPtr plan = GetAlbumPlan(aIndex);
  if (!plan) return std::nullopt;
  VxCatalogueAlbum album;
  album.mId = plan->GetId();
  album.mArtist = plan->GetArtistName();
  album.mTitle = plan->GetTitle();
  album.mGenre = plan->GetGenre();
  album.mTrackCount = plan->GetBandMembers();
  for (const auto& [number, track] : plan->GetPlannedTracks()) {
    album.mSongTitles.push_back(track.title);
    album.mSongIds.push_back(plan->GetTrackSeed(number));
  }
  return album;
}

QImage VxEngine::CatalogueCover(std::int64_t aIndex) {
  const VxJson cover = GetCoverDescription(aIndex);
  if (!cover.is_object() || cover.empty()) return {};
  const VxCoverResult result = mMediaShelf->ComposeCover(cover);
  return result.first.value_or(QImage());
}

VxJson VxEngine::RequestCatalogueSeeds() {
  // [id text, planned songs, id text, planned songs, ...] in the catalogue's order.
  VxJson albums = VxJson::array();
  for (const VxAlbumPlanPtr& plan : mCatalogueGenerator->GetCatalogue()) {
    if (!plan) continue;
    albums.push_back(std::to_string(plan->GetId()));
    albums.push_back(static_cast<std::int64_t>(plan->GetPlannedTracks().size()));
  }
  return mServerLink->RequestSeeds(albums);
}

int VxEngine::StoreCatalogueSeeds(const VxJson& aSeeds) { return mCatalogueGenerator->StoreCatalogueSeeds(aSeeds); }

int VxEngine::DrawRandomCatalogue() {
  const std::shared_ptr<VxPcg64> generator = GetRandomGenerator();
  if (!generator) return VX_ENGINE_NOT_STARTED;
  return DrawSeededCatalogue(generator->Integers(0, VX_ENGINE_CATALOGUE_SEED_RANGE));
}

VxJson VxEngine::RequestSongValidation(const std::shared_ptr<const VxTune>& aSong) {
  if (!aSong) return VxJson{{"error", VX_ENGINE_NO_CURRENT_SONG}};
  // Describing the song numbers its passages and part models first.
  const std::shared_ptr<VxTune> song = OwnSong(aSong);
  return mServerLink->RequestValidation(song->GetSongId(), song->DescribeSong(), song->GetKey());
}

void VxEngine::StoreSongValidation(const std::shared_ptr<const VxTune>& aSong, std::int64_t aValue) {
  if (aSong) OwnSong(aSong)->SetValidationCode(aValue);
}

// ---------------------------------------------------------------------------------------------------
// The project

bool VxEngine::IsProjectUnsaved() const {
  const auto album = GetCurrentAlbum();
  return album && album->HasUnsavedChanges();
}

void VxEngine::MarkProjectSaved() {
  if (const auto album = GetCurrentAlbum()) album->SetUnsavedChanges(false);
}

VxProjectSummary VxEngine::Project() const {
  const std::shared_ptr<VxRecordSet> album = GetCurrentAlbum();
  return VxProjectSummary{album->GetArtist(), album->GetTitle(), album->GetPath()};
}

std::vector<VxProjectSongSummary> VxEngine::ProjectSongs() {
  const std::shared_ptr<VxRecordSet> album = GetCurrentAlbum();
  std::vector<VxProjectSongSummary> rows;
  rows.reserve(album->GetSongs().size());
  std::map<std::string, QImage> covers;
  for (const std::shared_ptr<VxTune>& song : album->GetSongs()) {
    if (!song) continue;
    VxProjectSongSummary row;
    const auto [minutes, seconds] = song->GetPlayLength();
    row.mMinutes = minutes;
    row.mSeconds = seconds;
    row.mGenre = song->GetGenre();
    row.mTitle = song->GetTitle();
    row.mArtist = song->GetArtist();
    row.mTempo = std::llround(song->GetTempo());
    row.mStatusPicture = VxMediaShelf::StatusIconForSongStatus(static_cast<int>(song->GetLoadStatus()));
    row.mEdited = song->HasUnsavedChanges();
    // A cover depends only on its description: one composed before is used again.
    const std::string key = song->GetCover().dump();
    {
      std::lock_guard<std::mutex> lock(mCoverLock);
      if (const auto it = mSongCovers.find(key); it != mSongCovers.end()) row.mCover = it->second;
    }
    if (row.mCover.isNull()) {
      const VxCoverResult cover = mMediaShelf->ComposeCover(song->GetCover());
      if (cover.first) {
        row.mCover = cover.first->scaled(VX_PROJECT_COVER_SIZE, VX_PROJECT_COVER_SIZE, Qt::IgnoreAspectRatio,
                                         Qt::FastTransformation);
      }
    }
    covers.emplace(key, row.mCover);
    rows.push_back(std::move(row));
  }
  // Keep the covers of the songs listed now, so the cache never outgrows the project.
  std::lock_guard<std::mutex> lock(mCoverLock);
  mSongCovers = std::move(covers);
  return rows;
}

void VxEngine::SetProjectArtistAndTitle(const std::string& aArtist, const std::string& aTitle) {
  const std::shared_ptr<VxRecordSet> album = GetCurrentAlbum();
  // A changed text is a change of the project: closing asks before it is lost.
  if (album->GetArtist() != aArtist || album->GetTitle() != aTitle) album->SetUnsavedChanges(true);
  album->SetArtist(aArtist);
  album->SetTitle(aTitle);
}

bool VxEngine::SetProjectSongProperties(std::int64_t aIndex, const std::string& aArtist, const std::string& aTitle,
                                        std::optional<std::int64_t> aTempo) {
  const std::shared_ptr<VxRecordSet> album = GetCurrentAlbum();
  const std::shared_ptr<VxTune> song = album->GetSong(aIndex);
  if (!song) return false;
  // Any edit of a project song is a change of the project, the texts included.
  if (song->GetArtist() != aArtist || song->GetTitle() != aTitle) {
    song->SetUnsavedChanges(true);
    album->SetUnsavedChanges(true);
  }
  song->SetArtist(aArtist);
  song->SetTitle(aTitle);
  if (!aTempo || *aTempo == std::llround(song->GetTempo())) return false;
  song->SetTempo(*aTempo);
  return true;
}
