// Forwarding of the main screen's engine interface to the engine facade.
#include "VxEngineBridge.h"

#include <cmath>
#include <filesystem>
#include <utility>

#include <QDesktopServices>
#include <QUrl>

#include "VxAlbumPlan.h"
#include "VxArticleStore.h"
#include "VxAvatarMaker.h"
#include "VxCommunityHub.h"
#include "VxComposer.h"
#include "VxAccountForms.h"
#include "VxEngine.h"
#include "VxInstrumentRef.h"
#include "VxQ.h"
#include "VxRandom.h"
#include "VxServerLink.h"
#include "VxSoundfontList.h"
#include "VxSynthDriver.h"
#include "VxUserStore.h"
#include "VxVoiceBanks.h"
#include "VxLog.h"
#include "VxMediaShelf.h"
#include "VxNameForge.h"
#include "VxNewsDesk.h"
#include "VxRandom.h"
#include "VxRecordSet.h"
#include "VxServerLink.h"
#include "VxTune.h"
#include "VxUserStore.h"

// Passes the main screen's calls on to one shared engine, mostly by fetching the right manager,
// such as the user store, media shelf, server link or composer, and calling it. The rest turns
// engine objects into plain summaries, picks a fallback where a song or manager may be absent, and
// converts project file exceptions into codes. Little state is kept here: composed project covers,
// news pictures, the account server and the help listener. The data folder must be set before news
// pictures are read, because their paths start from it. Server answers go back to the caller, who
// passes what is to be kept to a separate storing method.
VxEngineBridge::VxEngineBridge(std::shared_ptr<VxEngine> aEngine) : mEngine(std::move(aEngine)) {}

// The engine is held by a shared pointer, so destroying the bridge gives up one reference and the
// engine lives on while others hold it.
VxEngineBridge::~VxEngineBridge() = default;

int VxEngineBridge::GetPlayerStatus() { return mEngine->GetPlayerStatus(); }

bool VxEngineBridge::AudioOutputFailed() const {
  // The local pointer keeps the driver alive for the call below. An engine that has no player
  // reports no failure, so false does not prove that audio output works.
  const std::shared_ptr<VxSynthDriver> player = mEngine->GetPlayer();
  return player && player->AudioOutputFailed();
}

std::int64_t VxEngineBridge::GetPlayPosition() { return mEngine->GetPlayPosition(); }

bool VxEngineBridge::HasCurrentSong() const { return mEngine->HasCurrentSong(); }

std::shared_ptr<VxTune> VxEngineBridge::GetCurrentSong() const { return mEngine->GetCurrentSong(); }

VxSongLength VxEngineBridge::CurrentSongLength() {
  // The three values are unpacked by position, so the order ticks, minutes, seconds must match
  // what the engine returns. A swapped order could go unnoticed by the compiler.
  const auto [ticks, minutes, seconds] = mEngine->GetSongLength();
  return VxSongLength{ticks, minutes, seconds};
}

std::optional<std::string> VxEngineBridge::ShowHelpTopic(std::string_view aKey) {
  // The viewer decides whether the key leads to a topic. The listener is told just when one came
  // back, and it runs on the calling thread before this method returns. The test of the listener
  // is needed because calling an empty std::function throws.
  std::optional<std::string> topic = mEngine->GetHelpViewer()->PutOnDisplay(aKey);
  if (topic && mHelpTopicShown) mHelpTopicShown(*topic);
  return topic;
}

std::optional<std::string> VxEngineBridge::ShowPassingHelpTopic(std::string_view aKey) {
  // The second argument is the one difference from ShowHelpTopic: it tells the viewer that this
  // display is a passing one. The listener is told in the same way.
  std::optional<std::string> topic = mEngine->GetHelpViewer()->PutOnDisplay(aKey, true);
  if (topic && mHelpTopicShown) mHelpTopicShown(*topic);
  return topic;
}

std::shared_ptr<VxHelpViewer> VxEngineBridge::GetHelpViewer() const { return mEngine->GetHelpViewer(); }

void VxEngineBridge::SetHelpTopicListener(std::function<void(const std::string&)> aListener) {
  // There is one listener at a time, and a new one replaces the old. An empty function turns the
  // notices off, which is needed before anything the listener captured by reference goes away.
  mHelpTopicShown = std::move(aListener);
}

bool VxEngineBridge::IsHelpPanelOpen() const { return mEngine->GetUserStore()->IsHelpPanelOpen(); }

std::int64_t VxEngineBridge::GetUserId() const { return mEngine->GetUserStore()->GetUserId(); }

QImage VxEngineBridge::GetCharacterPicture(std::string_view aNamePrefix) {
  return mEngine->GetMediaShelf()->GetCharacterPicture(aNamePrefix);
}

bool VxEngineBridge::IsCatalogueReady() const { return mEngine->GetCatalogueGenerator()->IsCatalogueReady(); }

// This is a static engine function, so it does not use the engine object held here. Choosing the
// folder that DataFolder returns is the separate step SetDataFolder.
int VxEngineBridge::PrepareDataFolder(const std::string& aFolder) { return VxEngine::PrepareDataFolder(aFolder); }

void VxEngineBridge::SetDataFolder(const std::string& aFolder) { mEngine->SetDataFolder(aFolder); }

std::string VxEngineBridge::DataFolder() const { return mEngine->GetDataFolder(); }

int VxEngineBridge::LoadUserSettings(const std::string& aPath) {
  return mEngine->GetUserStore()->LoadUserSettings(aPath);
}

int VxEngineBridge::SaveUserSettings(const std::string& aPath) {
  return mEngine->GetUserStore()->SaveUserSettings(aPath);
}

int VxEngineBridge::PrepareManagers(VxScreenMidiInput aMidiInput) {
  return mEngine->PrepareManagers(std::move(aMidiInput));
}

int VxEngineBridge::LoadNewsCache() {
  const int code = mEngine->LoadNewsCache();
  // A positive code is a failure and ends the load before a picture is touched. With zero or a
  // negative code the pictures are read, and that code is still what the caller gets.
  if (code > 0) return code;
  // The pictures that earlier runs downloaded are read here, on the start-up worker, once.
  const std::int64_t count = mEngine->GetNewsCountAndLastPage().first;
  // The step has to match the number of articles that GetArticlePage gives from one start, or
  // articles would be skipped or read twice. With 7 articles the starts are 0, 3 and 6; with none
  // the loop does not run.
  for (std::int64_t first = 0; first < count; first += 3) {
    for (const VxArticlePtr& article : mEngine->GetArticlePage(first)) {
      // Articles whose picture has not been downloaded are passed over here. DownloadNewsPicture
      // reads those once their file has arrived.
      if (article && article->HasPicture()) ReadNewsPicture(*article);
    }
  }
  return code;
}

void VxEngineBridge::ReadNewsPicture(const VxArticleStore& aArticle) {
  const std::optional<std::string> name = aArticle.PlainPictureName();
  // An article without a plain picture name is left alone, so no path is ever built from a name
  // that PlainPictureName turned down.
  if (!name) return;
  // The name is both the key under which NewsItemOf looks the picture up and the last part of the
  // path. A picture called band.png is read from image_cache/band.png below the data folder, so
  // the two uses must stay on the same name.
  mNewsPictures.Read(*name, (std::filesystem::path(DataFolder()) / "image_cache" / *name).string());
}

std::pair<std::int64_t, std::int64_t> VxEngineBridge::GetNewsCountAndLastPage() const {
  return mEngine->GetNewsCountAndLastPage();
}

std::string VxEngineBridge::GetAccountName() const { return mEngine->GetUserStore()->GetAccountName(); }

void VxEngineBridge::SetHelpPanelOpen(bool aShown) { mEngine->GetUserStore()->SetHelpPanelOpen(aShown); }

namespace {

template <typename Pack>
VxPackSummary SummaryOf(const Pack& aPack, std::int64_t aItems) {
  // One template serves both kinds of pack because they share GetName, GetVersion and GetDate.
  // They count their contents with different methods, so the caller passes the count in.
  VxPackSummary summary;
  summary.mName = aPack.GetName();
  summary.mItems = aItems;
  summary.mVersion = aPack.GetVersion();
  const std::vector<int> date = aPack.GetDate();
  // A date is taken over just when it has exactly three parts, in the order day, month, year since
  // 2000: 14, 3, 22 means 14 March 2022. With another length the summary keeps its initial date
  // fields, and the indexing below stays in range.
  if (date.size() == 3) {
    summary.mDay = date[0];
    summary.mMonth = date[1];
    summary.mYearSince2000 = date[2];
  }
  return summary;
}

}  // namespace

std::vector<VxPackSummary> VxEngineBridge::InstrumentPacks() const {
  std::vector<VxPackSummary> packs;
  for (const auto& pack : mEngine->GetInstrumentPacks()->GetPacks()) {
    // Empty entries are left out, so a position in the result need not be the position in the
    // engine's own pack list.
    if (pack) packs.push_back(SummaryOf(*pack, pack->CountInstruments()));
  }
  return packs;
}

std::vector<VxPackSummary> VxEngineBridge::PhrasePacks() const {
  std::vector<VxPackSummary> packs;
  for (const auto& pack : mEngine->GetPhrasePacks()->GetPacks()) {
    // Phrase packs are counted by their records, where InstrumentPacks counts instruments. Empty
    // entries are left out in the same way.
    if (pack) packs.push_back(SummaryOf(*pack, pack->CountRecords()));
  }
  return packs;
}

bool VxEngineBridge::IsProjectUnsaved() const {
  const auto album = mEngine->GetCurrentAlbum();
  // Without a current album there is nothing to lose, so the answer is false.
  return album && album->HasUnsavedChanges();
}

void VxEngineBridge::MarkProjectSaved() {
  // This clears the album's mark and writes no file. It belongs after a save that succeeded, since
  // IsProjectUnsaved reads the same mark.
  if (const auto album = mEngine->GetCurrentAlbum()) album->SetUnsavedChanges(false);
}

VxJson VxEngineBridge::SendAppEvent(const VxJson& aEvent) { return mEngine->GetServerLink()->SendAppEvent(aEvent); }

int VxEngineBridge::LogOut() { return mEngine->LogOut(); }

int VxEngineBridge::RerenderCurrentSong() { return mEngine->RerenderCurrentSong(); }

std::shared_ptr<const VxVoiceBanks> VxEngineBridge::GetInstrumentPacks() const { return mEngine->GetInstrumentPacks(); }

std::shared_ptr<const VxSoundfontList> VxEngineBridge::SoundfontLibrary() const { return mEngine->GetSoundfontList(); }

int VxEngineBridge::LoadPreviewInstrument(const VxInstrumentRef& aInstrument) {
  // Loads an instrument into the synthesizer's preview channel. The kind of source decides where
  // the sound comes from: a pack's sound is read here and handed over as bytes, while a soundfont
  // instrument goes to the driver by its reference alone. An absent player, an unreadable sound
  // and an unknown kind all give VX_SYNTH_LOAD_FAILED.
  const std::shared_ptr<VxSynthDriver> player = mEngine->GetPlayer();
  if (!player) return VX_SYNTH_LOAD_FAILED;
  if (aInstrument.GetSourceKind() == VX_INSTRUMENT_SOURCE_PACK) {
    const auto packs = mEngine->GetInstrumentPacks();
    const std::optional<std::vector<std::uint8_t>> sound =
        packs ? packs->ReadInstrumentSound(aInstrument) : std::nullopt;
    // A sound that was read but holds no bytes counts as a failure too. This test must come before
    // the dereference in the next line.
    if (!sound || sound->empty()) return VX_SYNTH_LOAD_FAILED;
    // The pointer refers to the local sound, which is gone when this method returns. It may be
    // used during the call, but a driver that needs the bytes for longer has to keep its own copy.
    return player->SetChannelInstrument(VX_SYNTH_PREVIEW_CHANNEL, aInstrument, &*sound);
  }
  if (aInstrument.GetSourceKind() == VX_INSTRUMENT_SOURCE_SOUNDFONT) {
    // The null pointer stands for no sound bytes, because a soundfont instrument brings none from
    // here.
    return player->SetChannelInstrument(VX_SYNTH_PREVIEW_CHANNEL, aInstrument, nullptr);
  }
  return VX_SYNTH_LOAD_FAILED;
}

// ---- Catalogue, project, news and account panel ----

namespace {

VxNewsItem NewsItemOf(const VxArticlePtr& aArticle, const VxNewsPictures& aPictures) {
  VxNewsItem item;
  // An empty article gives a blank item instead of being dropped, so the lists built by FetchNews
  // and NewsPage keep the length and order of the engine's list.
  if (!aArticle) return item;
  // The item carries the article itself as its identity. DownloadNewsPicture casts this pointer
  // back to VxArticleStore, so nothing of another type may be stored here.
  item.mIdentity = aArticle;
  item.mDate = aArticle->GetDateText();
  item.mTitle = aArticle->GetTitle().value_or("");
  item.mContent = aArticle->GetContent().value_or("");
  item.mLinkText = aArticle->GetLinkText().value_or("");
  // A name from the server becomes a path only when it is one plain file name.
  item.mPictureName = aArticle->PlainPictureName().value_or("");
  item.mPicturePresent = aArticle->HasPicture();
  // The picture is looked up under the name set above, so the name must be filled in first.
  // Nothing is read from disk here: the lookup finds what ReadNewsPicture stored before.
  if (item.mPicturePresent) item.mPicture = aPictures.Picture(item.mPictureName);
  return item;
}

}  // namespace

std::int64_t VxEngineBridge::GetShownAlbumIndex() const { return mEngine->GetShownAlbumIndex(); }

void VxEngineBridge::SetShownAlbumIndex(std::int64_t aIndex) { mEngine->SetShownAlbumIndex(aIndex); }

std::int64_t VxEngineBridge::GetCatalogueSize() const { return mEngine->GetCatalogueSize(); }

std::optional<VxCatalogueAlbum> VxEngineBridge::CatalogueAlbum(std::int64_t aIndex) const {
  // The index counts from 0. With 5 albums, 0 to 4 are valid, while -1 and 5 give no album. The
  // test comes first so that GetAlbumPlan is not asked for an index outside the catalogue.
  if (aIndex < 0 || aIndex >= mEngine->GetCatalogueSize()) return std::nullopt;
  const VxAlbumPlanPtr plan = mEngine->GetAlbumPlan(aIndex);
  if (!plan) return std::nullopt;
  VxCatalogueAlbum album;
  album.mId = plan->GetId();
  album.mArtist = plan->GetArtistName();
  album.mTitle = plan->GetTitle();
  album.mGenre = plan->GetGenre();
  album.mTrackCount = plan->GetBandMembers();
  // Titles and ids are added in the same pass, so entry n of one list belongs to entry n of the
  // other. The seed is asked for by the track's own number, which need not equal its position in
  // the lists.
  for (const auto& [number, track] : plan->GetPlannedTracks()) {
    album.mSongTitles.push_back(track.title);
    album.mSongIds.push_back(plan->GetTrackSeed(number));
  }
  return album;
}

QImage VxEngineBridge::CatalogueCover(std::int64_t aIndex) {
  const VxJson cover = mEngine->GetCoverDescription(aIndex);
  // A description that is not an object, or is an empty one, gives a null image without going to
  // the media shelf. A failed composition below ends in a null image as well, so the caller has
  // one case to test.
  if (!cover.is_object() || cover.empty()) return {};
  const VxCoverResult result = mEngine->GetMediaShelf()->ComposeCover(cover);
  return result.first.value_or(QImage());
}

VxJson VxEngineBridge::RequestCatalogueSeeds() {
  // [id text, planned songs, id text, planned songs, ...] in the catalogue's order.
  VxJson albums = VxJson::array();
  for (const VxAlbumPlanPtr& plan : mEngine->GetCatalogueGenerator()->GetCatalogue()) {
    // A skipped plan adds neither its id nor its count, which keeps the flat list in whole pairs.
    if (!plan) continue;
    // The id travels as text and the count as a number. Two albums with ids 501 and 502 and 10 and
    // 8 planned songs give "501", 10, "502", 8.
    albums.push_back(std::to_string(plan->GetId()));
    albums.push_back(static_cast<std::int64_t>(plan->GetPlannedTracks().size()));
  }
  return mEngine->GetServerLink()->RequestSeeds(albums);
}

int VxEngineBridge::StoreCatalogueSeeds(const VxJson& aSeeds) {
  return mEngine->GetCatalogueGenerator()->StoreCatalogueSeeds(aSeeds);
}

int VxEngineBridge::ComposeCatalogueSong(std::int64_t aAlbum, std::int64_t aSong) {
  return mEngine->ComposeCatalogueSong(aAlbum, aSong);
}

int VxEngineBridge::DrawRandomCatalogue() {
  const std::shared_ptr<VxPcg64> generator = mEngine->GetRandomGenerator();
  // Without a generator no seed can be drawn, so the shown catalogue is left as it is and the
  // caller gets a code.
  if (!generator) return VX_ENGINE_NOT_STARTED;
  return mEngine->DrawSeededCatalogue(generator->Integers(0, VX_ENGINE_CATALOGUE_SEED_RANGE));
}

std::optional<int> VxEngineBridge::DrawArtistCatalogue(std::int64_t aIndex) {
  return mEngine->DrawArtistCatalogue(aIndex);
}

int VxEngineBridge::DrawGenreCatalogue(std::int64_t aGenre, std::int64_t aMaxAlbums) {
  return mEngine->DrawGenreCatalogue(aGenre, aMaxAlbums);
}

VxJson VxEngineBridge::RequestSongValidation(const std::shared_ptr<VxTune>& aSong) {
  // A missing song is answered with an error object instead of a request, so the caller can treat
  // it like other failed answers.
  if (!aSong) return VxJson{{"error", VX_ENGINE_NO_CURRENT_SONG}};
  return mEngine->GetServerLink()->RequestValidation(aSong->GetSongId(), aSong->DescribeSong(), aSong->GetKey());
}

void VxEngineBridge::StoreSongValidation(const std::shared_ptr<VxTune>& aSong, std::int64_t aValue) {
  // The song is passed in instead of being taken from the engine, so the code reaches the song
  // that was sent even if another one has become current since the request. An empty pointer is
  // ignored.
  if (aSong) aSong->SetValidationCode(aValue);
}

std::optional<std::int64_t> VxEngineBridge::CurrentSongId() const {
  const std::shared_ptr<VxTune> song = mEngine->GetCurrentSong();
  // No value means no song. A number such as 0 or -1 could be mistaken for an id.
  if (!song) return std::nullopt;
  return song->GetSongId();
}

void VxEngineBridge::DropCurrentSong() { mEngine->DropCurrentSong(); }

VxProjectSummary VxEngineBridge::Project() const {
  // A current album has to exist at this point, because its fields are read straight away.
  const std::shared_ptr<VxRecordSet> album = mEngine->GetCurrentAlbum();
  return VxProjectSummary{album->GetArtist(), album->GetTitle(), album->GetPath()};
}

std::vector<VxProjectSongSummary> VxEngineBridge::ProjectSongs() {
  const std::shared_ptr<VxRecordSet> album = mEngine->GetCurrentAlbum();
  const std::shared_ptr<VxMediaShelf> shelf = mEngine->GetMediaShelf();
  std::vector<VxProjectSongSummary> rows;
  rows.reserve(album->GetSongs().size());
  // Starts empty and collects the covers of this pass alone. It replaces the stored covers at the
  // end, which is how covers of removed songs are dropped.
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
    // The row shows a whole tempo: 119.6 becomes 120. SetProjectSongProperties rounds in the same
    // way to tell whether the tempo was edited, so the two must stay alike.
    row.mTempo = std::llround(song->GetTempo());
    row.mStatusPicture = VxMediaShelf::StatusIconForSongStatus(static_cast<int>(song->GetLoadStatus()));
    row.mEdited = song->HasUnsavedChanges();
    // A cover depends only on its description: one composed before is used again.
    const std::string key = song->GetCover().dump();
    {
      // The lock covers the lookup and is released before a cover is composed, so another thread
      // does not wait for the drawing. Two refreshes at once may therefore compose the same cover,
      // and the one that finishes last leaves its map in place.
      std::lock_guard<std::mutex> lock(mCoverLock);
      if (const auto it = mSongCovers.find(key); it != mSongCovers.end()) row.mCover = it->second;
    }
    // A null picture means that no cover is stored under this key, or that an earlier composition
    // failed. A failed cover is thus tried again at the next refresh.
    if (row.mCover.isNull()) {
      const VxCoverResult cover = shelf->ComposeCover(song->GetCover());
      if (cover.first) {
        // The cover is scaled once, before it is stored, so later refreshes reuse the small
        // picture. The aspect ratio is ignored, which makes the result exactly square.
        row.mCover = cover.first->scaled(VX_PROJECT_COVER_SIZE, VX_PROJECT_COVER_SIZE, Qt::IgnoreAspectRatio,
                                         Qt::FastTransformation);
      }
    }
    // Songs with the same description share one entry, and emplace keeps the first. The cover is
    // copied before the row is moved away in the next line.
    covers.emplace(key, row.mCover);
    rows.push_back(std::move(row));
  }
  // Keep the covers of the songs listed now, so the cache never outgrows the project.
  std::lock_guard<std::mutex> lock(mCoverLock);
  mSongCovers = std::move(covers);
  return rows;
}

void VxEngineBridge::SetProjectArtistAndTitle(const std::string& aArtist, const std::string& aTitle) {
  const std::shared_ptr<VxRecordSet> album = mEngine->GetCurrentAlbum();
  // A changed text is a change of the project: closing asks before it is lost.
  if (album->GetArtist() != aArtist || album->GetTitle() != aTitle) album->SetUnsavedChanges(true);
  album->SetArtist(aArtist);
  album->SetTitle(aTitle);
}

void VxEngineBridge::NewProject() { mEngine->NewProject(); }

int VxEngineBridge::LoadProject(const std::string& aPath) {
  // Exceptions stop here, so the screen deals with codes alone. The text of the exception goes to
  // the error report, and the caller receives VX_PROJECT_FILE_UNREADABLE. An ordinary failure code
  // of the engine passes through unchanged.
  try {
    return mEngine->LoadProject(aPath);
  } catch (const std::exception& e) {
    ReportError("The project file cannot be read: " + std::string(e.what()), VX_PROJECT_FILE_UNREADABLE, "PROJECT");
    return VX_PROJECT_FILE_UNREADABLE;
  }
}

int VxEngineBridge::SaveProject(const std::string& aPath) {
  // Works like LoadProject, with its own code. Neither path clears the unsaved mark in this
  // method; MarkProjectSaved is the call for that.
  try {
    return mEngine->SaveProject(aPath);
  } catch (const std::exception& e) {
    ReportError("The project file cannot be written: " + std::string(e.what()), VX_PROJECT_FILE_UNWRITABLE, "PROJECT");
    return VX_PROJECT_FILE_UNWRITABLE;
  }
}

std::optional<int> VxEngineBridge::AddCurrentSongToProject() { return mEngine->AddCurrentSongToProject(); }

int VxEngineBridge::RemoveProjectSong(std::int64_t aIndex) { return mEngine->RemoveProjectSong(aIndex); }

std::pair<int, std::string> VxEngineBridge::OpenProjectSong(std::int64_t aIndex) {
  return mEngine->OpenProjectSong(aIndex);
}

bool VxEngineBridge::SetProjectSongProperties(std::int64_t aIndex, const std::string& aArtist,
                                              const std::string& aTitle, std::optional<std::int64_t> aTempo) {
  const std::shared_ptr<VxTune> song = mEngine->GetCurrentAlbum()->GetSong(aIndex);
  // False means that the tempo was not changed. It is returned for a missing song too, so it does
  // not tell the caller whether the texts were stored.
  if (!song) return false;
  // Any edit of a project song is a change of the project, the texts included.
  if (song->GetArtist() != aArtist || song->GetTitle() != aTitle) {
    // The song and its album carry separate marks. ProjectSongs shows the song's mark, while
    // IsProjectUnsaved reads the album's, so both are set.
    song->SetUnsavedChanges(true);
    mEngine->GetCurrentAlbum()->SetUnsavedChanges(true);
  }
  song->SetArtist(aArtist);
  song->SetTitle(aTitle);
  // The comparison uses the rounded tempo that the row displayed. A song at 119.6 is shown as 120;
  // getting 120 back counts as no edit and the exact 119.6 survives, while 121 is stored and gives
  // true.
  if (!aTempo || *aTempo == std::llround(song->GetTempo())) return false;
  song->SetTempo(*aTempo);
  return true;
}

void VxEngineBridge::MarkCurrentSongChanged() {
  const std::shared_ptr<VxTune> song = mEngine->GetCurrentSong();
  if (!song) return;
  song->SetUnsavedChanges(true);
  const std::shared_ptr<VxRecordSet> album = mEngine->GetCurrentAlbum();
  for (const std::shared_ptr<VxTune>& member : album->GetSongs()) {
    // Membership is decided by the pointer, not by the contents. The album is marked just when the
    // current song is the very object it holds; a copy or a song that was never added leaves the
    // project unmarked.
    if (member == song) album->SetUnsavedChanges(true);
  }
}

std::string VxEngineBridge::GetProjectFolder() const { return mEngine->GetUserStore()->GetProjectFolder(); }

void VxEngineBridge::SetProjectFolder(const std::string& aFolder) {
  mEngine->GetUserStore()->SetProjectFolder(aFolder);
}

void VxEngineBridge::AddRecentProject(const std::string& aPath) { mEngine->GetUserStore()->AddRecentProject(aPath); }

std::vector<std::string> VxEngineBridge::GetRecentProjects() const {
  return mEngine->GetUserStore()->GetRecentProjects();
}

void VxEngineBridge::RemoveRecentProject(std::int64_t aIndex) { mEngine->GetUserStore()->RemoveRecentProject(aIndex); }

std::pair<std::vector<VxNewsItem>, int> VxEngineBridge::FetchNews() {
  // The items are built whatever the code is, so the caller receives the returned articles
  // together with the result of the request.
  auto [articles, code] = mEngine->FetchNews();
  std::vector<VxNewsItem> items;
  for (const VxArticlePtr& article : articles) items.push_back(NewsItemOf(article, mNewsPictures));
  return {std::move(items), code};
}

int VxEngineBridge::DownloadNewsPicture(const VxNewsItem& aArticle) {
  // NewsItemOf leaves the name empty when the article has no plain picture name. Such an item is
  // refused before a server path is put together from it.
  if (aArticle.mPictureName.empty()) return VX_NEWS_PICTURE_NAME_UNSAFE;
  const int code = mEngine->DownloadArticlePicture("articles/" + aArticle.mPictureName);
  if (code == 0 && aArticle.mIdentity) {
    // The item holds its article as a read-only pointer without a type. The first cast restores
    // the type and the second allows the change of the picture flag below. Both share ownership,
    // so the article stays alive during the update.
    const auto article =
        std::const_pointer_cast<VxArticleStore>(std::static_pointer_cast<const VxArticleStore>(aArticle.mIdentity));
    // Read before the article counts as having its picture, so that no redraw finds it present but unread.
    ReadNewsPicture(*article);
    article->SetHasPicture(true);
  }
  return code;
}

std::vector<VxNewsItem> VxEngineBridge::NewsPage(std::int64_t aFirst) const {
  std::vector<VxNewsItem> items;
  for (const VxArticlePtr& article : mEngine->GetArticlePage(aFirst)) {
    items.push_back(NewsItemOf(article, mNewsPictures));
  }
  return items;
}

std::string VxEngineBridge::GetArticleLinkAction(std::int64_t aPosition) const {
  return mEngine->GetArticleLinkAction(aPosition);
}

// The system's default handler opens the link. The success value of openUrl is dropped, so the
// caller does not learn whether anything was opened.
void VxEngineBridge::OpenWebLink(const std::string& aLink) { QDesktopServices::openUrl(QUrl(VxQ(aLink))); }

int VxEngineBridge::FetchOwnProfile() { return mEngine->FetchOwnProfile(); }

int VxEngineBridge::UploadProfile() { return mEngine->UploadProfile(); }

VxAccountSummary VxEngineBridge::AccountSummary() const {
  const std::shared_ptr<VxUserStore> store = mEngine->GetUserStore();
  VxAccountSummary summary;
  summary.mUserName = store->GetAccountName();
  summary.mDisplayName = store->GetDisplayName();
  summary.mBio = store->GetBio();
  // The avatar is drawn from the stored description together with the user id and display name, so
  // the display name has to be filled in first.
  summary.mAvatar = mEngine->GetAvatarMaker()->Render(store->GetAvatar(), store->GetUserId(), summary.mDisplayName);
  return summary;
}

int VxEngineBridge::HandCurrentSongToPlayer() { return mEngine->HandCurrentSongToPlayer(); }

int VxEngineBridge::ReloadLastRendering() { return mEngine->ReloadLastRendering(); }

int VxEngineBridge::Play() { return mEngine->Play(); }

int VxEngineBridge::Pause() { return mEngine->Pause(); }

int VxEngineBridge::Resume() { return mEngine->Resume(); }

int VxEngineBridge::Seek(std::int64_t aTick) { return mEngine->Seek(aTick); }

int VxEngineBridge::StopAndRewind() { return mEngine->StopAndRewind(); }

int VxEngineBridge::PlayPreview(const VxNoteSource& aSource) { return mEngine->PlayPreview(aSource); }

int VxEngineBridge::ExportMidi(const std::string& aPath) { return mEngine->ExportMidi(aPath); }

int VxEngineBridge::ExportAudio(const std::string& aPath, const VxJson& aOptions, std::stop_token aStop) {
  return mEngine->ExportAudio(aPath, aOptions, aStop);
}

// The reference is to the engine's own list, so changes made through it are seen by the other
// users of that list. It must not be kept beyond the life of the list.
VxSoundfontList& VxEngineBridge::SoundfontList() { return *mEngine->GetSoundfontList(); }

std::string VxEngineBridge::GetSoundfontFolder() const { return mEngine->GetUserStore()->GetSoundfontFolder(); }

void VxEngineBridge::SetSoundfontFolder(const std::string& aFolder) {
  mEngine->GetUserStore()->SetSoundfontFolder(aFolder);
}

void VxEngineBridge::SetSoundfontPaths(std::vector<std::string> aPaths) {
  mEngine->GetUserStore()->SetSoundfontPaths(std::move(aPaths));
}

std::string VxEngineBridge::GetMidiExportFolder() const { return mEngine->GetUserStore()->GetMidiExportFolder(); }

void VxEngineBridge::SetMidiExportFolder(const std::string& aFolder) {
  mEngine->GetUserStore()->SetMidiExportFolder(aFolder);
}

std::string VxEngineBridge::GetAudioExportFolder() const { return mEngine->GetUserStore()->GetAudioExportFolder(); }

void VxEngineBridge::SetAudioExportFolder(const std::string& aFolder) {
  mEngine->GetUserStore()->SetAudioExportFolder(aFolder);
}

int VxEngineBridge::RecomputeDerivedNotes(const std::shared_ptr<VxPassage>& aPassage) {
  const std::shared_ptr<VxComposer> composer = mEngine->GetComposer();
  // Without a composer nothing is recomputed, and the caller gets VX_COMPOSER_NO_SONG. The
  // overload for phrases follows the same rule.
  return composer ? composer->RecomputeFrom(aPassage) : VX_COMPOSER_NO_SONG;
}

int VxEngineBridge::RecomputeDerivedNotes(const std::shared_ptr<VxPhrase>& aPhrase) {
  const std::shared_ptr<VxComposer> composer = mEngine->GetComposer();
  return composer ? composer->RecomputeFrom(aPhrase) : VX_COMPOSER_NO_SONG;
}

void VxEngineBridge::EndPreview() { mEngine->EndPreview(); }

std::int64_t VxEngineBridge::DrawSessionNumber(std::int64_t aBelow) {
  const std::shared_ptr<VxPcg64> generator = mEngine->GetRandomGenerator();
  // Without a generator the result is 0, which callers cannot tell from a drawn 0.
  return generator ? generator->Integers(0, aBelow) : 0;
}

std::string VxEngineBridge::GetMidiImportFolder() const { return mEngine->GetUserStore()->GetMidiImportFolder(); }

void VxEngineBridge::SetMidiImportFolder(const std::string& aFolder) {
  mEngine->GetUserStore()->SetMidiImportFolder(aFolder);
}

std::pair<int, VxJson> VxEngineBridge::RenewPhraseSources(const std::shared_ptr<VxPhrase>& aPhrase, int aWhich) {
  const std::shared_ptr<VxComposer> composer = mEngine->GetComposer();
  const std::shared_ptr<VxPcg64> generator = mEngine->GetRandomGenerator();
  // Both parts are needed: the composer does the work and the generator supplies its random
  // choices. If one is absent the phrase is untouched and the record is a null JSON value.
  if (!composer || !generator) return {VX_COMPOSER_NO_SONG, VxJson()};
  // 1 renews the first source and 2 the second. Any other number, such as 0 or 3, renews both.
  if (aWhich == 1) return composer->RefitFirstSource(aPhrase, *generator);
  if (aWhich == 2) return composer->RefitSecondSource(aPhrase, *generator);
  return composer->RefitBothSources(aPhrase, *generator);
}

VxJson VxEngineBridge::RequestPhraseNotes(const VxJson& aRequest) {
  return mEngine->GetServerLink()->RequestPhraseNotes(aRequest);
}

int VxEngineBridge::ApplyPhraseNotes(const std::shared_ptr<VxPhrase>& aPhrase, const VxJson& aRecord) {
  const std::shared_ptr<VxComposer> composer = mEngine->GetComposer();
  // The record is applied to the phrase by the composer. As in RenewPhraseSources, an absent
  // composer is reported as VX_COMPOSER_NO_SONG.
  return composer ? composer->ApplyRefitRecord(aPhrase, aRecord) : VX_COMPOSER_NO_SONG;
}

// ---- Log-in, account and self-update ----

std::shared_ptr<VxUserStore> VxEngineBridge::GetUserStore() const { return mEngine->GetUserStore(); }

int VxEngineBridge::LogIn(const std::string& aAccountName, const std::string& aPassword) {
  return mEngine->LogIn(aAccountName, aPassword);
}

int VxEngineBridge::RegisterAccount(const std::string& aAccountName, const std::string& aPassword,
                                    const std::string& aEmail, const std::string& aCode,
                                    const std::string& aDisplayName, const std::string& aBio,
                                    const std::string& aAvatar) {
  return mEngine->RegisterAccount(aAccountName, aPassword, aEmail, aCode, aDisplayName, aBio, aAvatar);
}

int VxEngineBridge::ResetPassword(const std::string& aAccountName, const std::string& aPassword,
                                  const std::string& aEmail, const std::string& aCode) {
  return mEngine->ResetPassword(aAccountName, aPassword, aEmail, aCode);
}

int VxEngineBridge::ChangePassword(const std::string& aAccountName, const std::string& aOldPassword,
                                   const std::string& aNewPassword) {
  return mEngine->ChangePassword(aAccountName, aOldPassword, aNewPassword);
}

int VxEngineBridge::ChangeEmail(const std::string& aAccountName, const std::string& aEmail, const std::string& aCode) {
  return mEngine->ChangeEmail(aAccountName, aEmail, aCode);
}

std::shared_ptr<VxAccountServer> VxEngineBridge::AccountServer() {
  // The lock covers both the test and the creation, so two threads that ask first at the same time
  // still receive the same object.
  std::lock_guard<std::mutex> lock(mAccountServerLock);
  if (!mAccountServer) {
    const std::shared_ptr<VxServerLink> link = mEngine->GetServerLink();
    // A missing link is not remembered: mAccountServer stays empty and a later call tries again.
    if (!link) return nullptr;
    // The requests hold the link through the engine, which the bridge keeps alive.
    mAccountServer = VxAccountServerOf(*link);
  }
  return mAccountServer;
}

std::string VxEngineBridge::MakeAvatarDescription(std::int64_t aUserId, const std::string& aDisplayName) {
  return mEngine->GetAvatarMaker()->MakeAvatarDescription(aUserId, aDisplayName);
}

std::int64_t VxEngineBridge::GetNewestBuild() const { return mEngine->GetNewestBuild(); }

std::string VxEngineBridge::GetNewestVersionText() const { return mEngine->GetNewestVersionText(); }
std::string VxEngineBridge::GetLogInWaitMessage() const { return mEngine->GetLogInWaitMessage(); }

std::pair<int, VxJson> VxEngineBridge::DownloadUpdateManifest(std::int64_t aBuild) {
  return mEngine->GetServerLink()->DownloadUpdateManifest(aBuild);
}

// ---- Community browsing ----

std::shared_ptr<VxCommunityHub> VxEngineBridge::GetCommunityHub() const { return mEngine->GetCommunityHub(); }

namespace {

// The answer of a community request, or the failure of an engine without a server client.
template <typename Request>
VxJson AskServer(const std::shared_ptr<VxServerLink>& aLink, Request aRequest) {
  // The request is not run without a link. The error object tells the caller so in the form that
  // RequestSongValidation uses for a missing song.
  if (!aLink) return {{"error", VX_ENGINE_OPERATION_MISSING}};
  return aRequest(*aLink);
}

}  // namespace

VxJson VxEngineBridge::FetchCommunityList(const VxJson& aListKey) {
  // AskServer runs the lambda before it returns, so capturing the arguments by reference is
  // enough. Running it later or on another thread would need copies.
  return AskServer(mEngine->GetServerLink(), [&](VxServerLink& aLink) { return aLink.FetchCommunityList(aListKey); });
}

VxJson VxEngineBridge::FetchArtists(std::int64_t aViewMode, std::int64_t aUserId) {
  return AskServer(mEngine->GetServerLink(),
                   [&](VxServerLink& aLink) { return aLink.FetchArtists(aViewMode, aUserId); });
}

VxJson VxEngineBridge::FetchActivity(std::int64_t aLastId) {
  return AskServer(mEngine->GetServerLink(), [&](VxServerLink& aLink) { return aLink.FetchActivity(aLastId); });
}

VxJson VxEngineBridge::FetchNotifications(std::int64_t aLastId) {
  return AskServer(mEngine->GetServerLink(), [&](VxServerLink& aLink) { return aLink.FetchNotifications(aLastId); });
}

VxJson VxEngineBridge::ClearNotifications() {
  return AskServer(mEngine->GetServerLink(), [](VxServerLink& aLink) { return aLink.ClearNotifications(); });
}

VxJson VxEngineBridge::FetchSongInfo(std::int64_t aSongType, std::int64_t aUploadId) {
  return AskServer(mEngine->GetServerLink(),
                   [&](VxServerLink& aLink) { return aLink.FetchSongInfo(aSongType, aUploadId); });
}

VxJson VxEngineBridge::FollowUser(std::int64_t aUserId, std::int64_t aScore) {
  return AskServer(mEngine->GetServerLink(), [&](VxServerLink& aLink) { return aLink.FollowUser(aUserId, aScore); });
}

VxJson VxEngineBridge::UnfollowUser(std::int64_t aUserId) {
  return AskServer(mEngine->GetServerLink(), [&](VxServerLink& aLink) { return aLink.UnfollowUser(aUserId); });
}

QImage VxEngineBridge::CommunityCover(std::int64_t aSongType, std::int64_t aUploadId, const std::string& aCover,
                                      const std::string& aArtist, const std::string& aTitle) {
  const std::shared_ptr<VxCommunityHub> hub = mEngine->GetCommunityHub();
  // Having no hub and having no cover both end in a null image, so callers need to test just
  // isNull.
  if (!hub) return {};
  const VxGuiImage cover = hub->GetSongCover(aSongType, aUploadId, aCover, aArtist, aTitle);
  return cover ? *cover : QImage();
}

QImage VxEngineBridge::MemberAvatar(const std::string& aDescription, std::int64_t aUserId,
                                    const std::string& aDisplayName) {
  const std::shared_ptr<VxAvatarMaker> avatars = mEngine->GetAvatarMaker();
  return avatars ? avatars->Render(aDescription, aUserId, aDisplayName) : QImage();
}

QImage VxEngineBridge::BlankCommunityCover() {
  const std::shared_ptr<VxMediaShelf> shelf = mEngine->GetMediaShelf();
  // An empty description stands for a cover without content, drawn at the size used for community
  // covers.
  return shelf ? shelf->CoverImage(VxJson::object(), VX_COMMUNITY_COVER_SIZE) : QImage();
}

// ---------------------------------------------------------------------------------------------------
// Community song pages and their server tasks

std::shared_ptr<VxTune> VxEngineBridge::GetCurrentSongCopy() const { return mEngine->GetCurrentSongCopy(); }

std::pair<int, std::string> VxEngineBridge::OpenCommunitySong(const std::vector<std::uint8_t>& aBlob,
                                                              const VxJson& aRequest) {
  return mEngine->OpenCommunitySong(aBlob, aRequest);
}

int VxEngineBridge::MeasureSongChange() const { return mEngine->MeasureSongChange(); }

std::string VxEngineBridge::CoverText(const VxJson& aCover) const {
  return mEngine->GetMediaShelf()->CoverText(aCover);
}

QImage VxEngineBridge::SongCover(const VxJson& aCover) { return mEngine->GetMediaShelf()->CoverImage(aCover); }

QImage VxEngineBridge::CommunityPageCover(const std::string& aCoverText, const std::string& aArtist,
                                          const std::string& aTitle) {
  const std::shared_ptr<VxMediaShelf> shelf = mEngine->GetMediaShelf();
  // The text is first turned into a description, with artist and title at hand, and then drawn.
  // Both steps use the same shelf object.
  return shelf->CoverImage(shelf->CoverFromText(aCoverText, aArtist, aTitle));
}

VxJson VxEngineBridge::CheckCommunitySong(const VxJson& aRequest) {
  return mEngine->GetServerLink()->CheckCommunitySong(aRequest);
}

VxJson VxEngineBridge::UploadCommunitySong(const VxJson& aFields) {
  return mEngine->GetServerLink()->UploadCommunitySong(aFields);
}

VxJson VxEngineBridge::EditCommunitySong(const VxJson& aFields) {
  return mEngine->GetServerLink()->EditCommunitySong(aFields);
}

std::pair<int, std::vector<std::uint8_t>> VxEngineBridge::DownloadCommunitySong(std::int64_t aSongType,
                                                                                const std::string& aFileName) {
  auto [code, bytes] = mEngine->GetServerLink()->DownloadCommunitySong(aSongType, aFileName);
  if (code == 0 && !bytes) code = VX_DOWNLOAD_SONG_STATUS;
  // The bytes are moved out to avoid copying a whole song file. With any other code the caller
  // gets an empty vector.
  return {code, code == 0 ? std::move(*bytes) : std::vector<std::uint8_t>()};
}

VxJson VxEngineBridge::SendCommunityEvent(const VxJson& aEvent) {
  return mEngine->GetServerLink()->SendCommunityEvent(aEvent);
}

VxJson VxEngineBridge::PostComment(std::int64_t aSongType, std::int64_t aUploadId, std::int64_t aUploaderId,
                                   const std::string& aComment) {
  return mEngine->GetServerLink()->PostComment(aSongType, aUploadId, aUploaderId, aComment);
}

VxJson VxEngineBridge::FetchComments(std::int64_t aSongType, std::int64_t aUploadId) {
  return mEngine->GetServerLink()->FetchComments(aSongType, aUploadId);
}

VxJson VxEngineBridge::SendLike(std::int64_t aSongType, std::int64_t aUploadId, std::int64_t aSecondsSinceLastLike,
                                std::int64_t aScore, std::int64_t aLikedUser) {
  return mEngine->GetServerLink()->SendLike(aSongType, aUploadId, aSecondsSinceLastLike, aScore, aLikedUser);
}
