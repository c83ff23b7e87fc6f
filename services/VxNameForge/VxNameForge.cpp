/*
 * Turns integer seeds into invented artists, titles and cover descriptions, so that an album id is
 * enough to rebuild its plan from the same word lists. Prepare must succeed first, because it
 * loads those lists and the genre weight map that later draws index. A catalogue draw picks
 * candidate ids and has PlanOfAlbum build the plans, and StoreCatalogueSeeds then fills in their
 * track seeds and marks the catalogue ready. Artist and album generators are separate, and the
 * number and order of draws on each are part of the result. The catalogue itself is shared state
 * behind mCatalogueLock.
 */
#include "VxNameForge.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <limits>
#include <random>
#include <utility>

#include "VxAlbumPlan.h"
#include "VxConstants.h"
#include "VxLog.h"
#include "VxMediaShelf.h"
#include "VxRandom.h"
#include "VxText.h"

namespace {

constexpr std::string_view kTag = "TUVORA";

// ---- Word tables of the syllable generator (their order is part of the draws) ----
constexpr std::array<std::string_view, 5> kVowels{"a", "e", "i", "o", "u"};

// A "*" is filled by FillVowels with one further draw, while entries such as "al" cost no extra
// draw. The array size is the range of the draw, so adding or removing an entry changes the names
// invented for existing ids.
constexpr std::array<std::string_view, 49> kStartSyllables{
    "b*", "c*", "d*", "f*",  "g*",  "h*",  "j*",  "k*",  "l*",  "m*",  "n*",  "p*",  "r*",  "s*",  "t*",  "v*",  "w*",
    "x*", "y*", "z*", "br*", "cr*", "dr*", "fr*", "gr*", "kr*", "pr*", "tr*", "vr*", "bl*", "cl*", "fl*", "gl*", "pl*",
    "al", "el", "il", "ol",  "ul",  "ar",  "er",  "ir",  "or",  "ur",  "a",   "e",   "i",   "o",   "u"};

constexpr std::array<std::string_view, 43> kInnerSyllables{
    "b*", "c*", "d*", "f*", "g*", "h*",  "j*",  "k*",  "l*",  "m*",  "n*",  "p*",  "r*",  "s*", "t*",
    "v*", "w*", "x*", "y*", "z*", "ff*", "ll*", "kk*", "mm*", "nn*", "ss*", "tt*", "zz*", "al", "el",
    "il", "ol", "ul", "ar", "er", "ir",  "or",  "ur",  "a",   "e",   "i",   "o",   "u"};

// Matched exactly, capital letter included, before the suffix rules in PluralOf. The table shields
// words those rules would change: "Roof" would become "Rooves" and "Photo" would become "Photoes".
constexpr std::array<std::pair<std::string_view, std::string_view>, 25> kIrregularPlurals{{
    {"Fish", "Fish"},
    {"Sheep", "Sheep"},
    {"Barracks", "Barracks"},
    {"Foot", "Feet"},
    {"Tooth", "Teeth"},
    {"Goose", "Geese"},
    {"Child", "Children"},
    {"Man", "Men"},
    {"Woman", "Women"},
    {"Person", "People"},
    {"Mouse", "Mice"},
    {"Roof", "Roofs"},
    {"Belief", "Beliefs"},
    {"Chef", "Chefs"},
    {"Chief", "Chiefs"},
    {"Series", "Series"},
    {"Species", "Species"},
    {"Deer", "Deer"},
    {"Photo", "Photos"},
    {"Halo", "Halos"},
    {"Piano", "Pianos"},
    {"Studio", "Studios"},
    {"Quiz", "Quizzes"},
    {"Chaos", "Chaos"},
    {"Headquarters", "Headquarters"},
}};

constexpr std::string_view kPluralVowels = "aeiou";

// Odds of the syllable generator, out of 10.
constexpr std::int64_t kClosingVowelOdds = 4;
constexpr std::int64_t kSecondWordTailOdds = 3;

// Attempts of the band-name and title searches.
constexpr int kBandAttempts = 50;
constexpr int kTitleAttempts = 20;

// Genre weights are scaled by this for the weight map and by the other for the genre search.
constexpr double kMapScale = 5.0;
constexpr double kSearchScale = 10.0;

// One row of the loading table in Prepare: the file to read, the code to return when it is
// unusable, whether blank lines are dropped, and the member vector that receives the lines.
struct WordList {
  std::string_view mFile;
  int mCode;
  bool mNonEmptyOnly;
  std::vector<std::string> VxNameForge::*mField;
};

bool EndsWith(std::string_view aText, std::string_view aEnd) {
  return aText.size() >= aEnd.size() && aText.substr(aText.size() - aEnd.size()) == aEnd;
}

// True when the letter before the last one is a plural vowel (false for a one-letter word).
bool VowelBeforeLast(std::string_view aWord) {
  return aWord.size() >= 2 && kPluralVowels.find(aWord[aWord.size() - 2]) != std::string_view::npos;
}

// Changes ASCII letters only, so a word starting with a multi-byte UTF-8 character passes through
// unchanged.
std::string UpperFirst(std::string aText) {
  if (!aText.empty() && aText[0] >= 'a' && aText[0] <= 'z') aText[0] = static_cast<char>(aText[0] - 'a' + 'A');
  return aText;
}

// Keeps empty pieces, so n separators give n + 1 pieces: "a,,b" gives "a", "" and "b", and an
// empty text gives one empty piece. The result therefore has at least one element, which the draws
// in ExpandPattern rely on. Pieces are copies and outlive the text they were cut from.
std::vector<std::string> SplitAt(std::string_view aText, char aSeparator) {
  std::vector<std::string> pieces;
  std::size_t start = 0;
  while (true) {
    const std::size_t at = aText.find(aSeparator, start);
    if (at == std::string_view::npos) {
      pieces.emplace_back(aText.substr(start));
      return pieces;
    }
    pieces.emplace_back(aText.substr(start, at - start));
    start = at + 1;
  }
}

// Draws from aLow up to but not including aHigh, so aLow must be below aHigh. The distribution
// includes its upper bound, hence the - 1. One engine serves all callers, and the mutex keeps
// concurrent draws from corrupting its state.
std::int64_t SystemRandom(std::int64_t aLow, std::int64_t aHigh) {
  static std::mutex lock;
  static std::mt19937_64 engine{std::random_device{}()};
  std::lock_guard<std::mutex> guard(lock);
  return std::uniform_int_distribution<std::int64_t>(aLow, aHigh - 1)(engine);
}

std::int64_t SystemSeconds() {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

}  // namespace

VxJson VxGenreProbe::ToJson() const {
  VxJson probe = VxJson::object();
  probe["id"] = mId;
  probe["artist"] = mArtist;
  probe["albums"] = mAlbums;
  probe["elements"] = mElements;
  probe["genre"] = mGenre;
  return probe;
}

VxNameForge::VxNameForge() : VxStubGamma(), mGeneralRandom(SystemRandom), mClock(SystemSeconds) {}

VxNameForge::~VxNameForge() = default;

// An empty function restores the system source, so the stored callable can be invoked without a
// check. SetClock does the same for the clock.
void VxNameForge::SetGeneralRandom(GeneralRandom aSource) {
  mGeneralRandom = aSource ? std::move(aSource) : GeneralRandom(SystemRandom);
}

void VxNameForge::SetClock(ClockSeconds aClock) { mClock = aClock ? std::move(aClock) : ClockSeconds(SystemSeconds); }

// ---------------------------------------------------------------------------------------------------
// Preparation

int VxNameForge::Prepare(std::shared_ptr<const VxMediaShelf> aMediaShelf, std::vector<int> aAcceptedGenres) {
  // Prepare is meant to run once per object: the pattern lists and the weight map are appended to
  // rather than replaced, so a filled map here is reported.
  ReportIfFalse(VX_SITE_PREPARED_TWICE, mGenreMap.empty());
  mMediaShelf = std::move(aMediaShelf);
  mAcceptedGenres = std::move(aAcceptedGenres);
  if (!mMediaShelf) return VX_WORDS_NOUNS_MISSING;
  mCoverPictureCount = mMediaShelf->CountCoverPictures();
  mCoverMaskCount = mMediaShelf->CountCoverMasks();
  mCoverFontCount = mMediaShelf->CountCoverFonts();

  static const WordList lists[] = {
      {"nouns.txt", VX_WORDS_NOUNS_MISSING, false, &VxNameForge::mNouns},
      {"verbs.txt", VX_WORDS_VERBS_MISSING, false, &VxNameForge::mVerbs},
      {"adjectives.txt", VX_WORDS_ADJECTIVES_MISSING, false, &VxNameForge::mAdjectives},
      {"locations.txt", VX_WORDS_LOCATIONS_MISSING, false, &VxNameForge::mLocations},
      {"songs.txt", VX_WORDS_SONGS_MISSING, true, &VxNameForge::mTitlePatterns},
      {"bands.txt", VX_WORDS_BANDS_MISSING, true, &VxNameForge::mBandPatterns},
      {"first_names.txt", VX_WORDS_FIRST_NAMES_MISSING, false, &VxNameForge::mFirstNames},
      {"last_names.txt", VX_WORDS_LAST_NAMES_MISSING, false, &VxNameForge::mLastNames},
  };
  for (const WordList& list : lists) {
    const std::optional<VxBytes> bytes = mMediaShelf->GetWordList(list.mFile);
    // A missing list and an empty one give the same code. Lists loaded before the failure stay in
    // their fields, but mPrepared is not set.
    if (!bytes || bytes->empty()) return list.mCode;
    const std::string_view text(reinterpret_cast<const char*>(bytes->data()), bytes->size());
    if (!IsValidUtf8(text)) {
      print_("Word list " + std::string(list.mFile) + " is not valid UTF-8", kTag);
      return list.mCode;
    }
    std::vector<std::string> lines = SplitTextLines(text);
    std::vector<std::string>& field = this->*(list.mField);
    // Pattern files lose their blank lines, since a blank pattern would expand to an empty title
    // or name. The other lists replace their field with the lines as split.
    if (list.mNonEmptyOnly) {
      for (std::string& line : lines) {
        if (!line.empty()) field.push_back(std::move(line));
      }
    } else {
      field = std::move(lines);
    }
  }

  for (int genre = 1; genre <= VX_GENRE_LAST; ++genre) {
    // The product is cut to a whole number, and a genre with at least one entry gets one more on
    // top. A weight of 1.5 gives 7.5, cut to 7, so 8 copies; a weight of 0.1 gives 0 and the genre
    // is left out. The first genre in the map thus has at least two copies, and still has one when
    // position 0 is skipped by the draws.
    const auto entries = static_cast<std::int64_t>(VxGenreWeight(genre) * kMapScale);
    if (entries > 0) {
      mGenreMap.insert(mGenreMap.end(), static_cast<std::size_t>(entries + 1), genre);
    } else {
      print_("WARNING: Genre " + std::string(VxGenreName(genre)) + " has no entries in probability map!", kTag);
    }
  }
  mArtistRange = VX_ARTIST_NUMBER_LIMIT;
  print_("Max Artist Range = " + std::to_string(mArtistRange), kTag);
  mPrepared = true;
  return 0;
}

// The returned vector is a copy, but its pointers refer to the same plans, so seeds stored later
// show through it.
std::vector<VxAlbumPlanPtr> VxNameForge::GetCatalogue() const {
  std::lock_guard<std::mutex> lock(mCatalogueLock);
  return mCatalogue;
}

VxAlbumPlanPtr VxNameForge::GetCatalogItem(std::int64_t aIndex) const {
  std::lock_guard<std::mutex> lock(mCatalogueLock);
  const bool inside = aIndex >= 0 && aIndex < static_cast<std::int64_t>(mCatalogue.size());
  ReportIfFalse(VX_SITE_CATALOGUE_INDEX, inside);
  if (!inside) return nullptr;
  return mCatalogue[static_cast<std::size_t>(aIndex)];
}

// The ready flag falls together with the old plans, because new plans have no stored seeds until
// StoreCatalogueSeeds succeeds.
void VxNameForge::ReplaceCatalogue(std::vector<VxAlbumPlanPtr> aPlans) {
  std::lock_guard<std::mutex> lock(mCatalogueLock);
  mCatalogue = std::move(aPlans);
  mCatalogueReady = false;
}

bool VxNameForge::IsAccepted(int aGenre) const {
  return std::find(mAcceptedGenres.begin(), mAcceptedGenres.end(), aGenre) != mAcceptedGenres.end();
}

// The search starts at the second entry because DrawArtist draws its index from 1 upwards. Both
// must skip the same position, or this check would disagree with what can really come up.
bool VxNameForge::GenreCanBeDrawn(int aGenre) const {
  return mGenreMap.size() > 1 && std::find(mGenreMap.begin() + 1, mGenreMap.end(), aGenre) != mGenreMap.end();
}

// ---------------------------------------------------------------------------------------------------
// Catalogue draws

int VxNameForge::DrawSeededCatalogue(std::int64_t aSeed, std::int64_t aCount) {
  // The old catalogue goes first, so every failure below leaves an empty catalogue instead of a
  // stale one.
  ReplaceCatalogue({});
  if (aCount <= 0) return 0;
  if (mArtistRange <= 0) {
    ReportIfFalse(VX_SITE_USER_ID_RANGE, false);
    return VX_CATALOGUE_DRAW_FAILED;
  }
  // A draw whose accepted genres the weight map never yields would never end.
  if (std::none_of(mAcceptedGenres.begin(), mAcceptedGenres.end(),
                   [this](int aGenre) { return GenreCanBeDrawn(aGenre); })) {
    print_("No accepted genre can be drawn for the catalogue", kTag);
    return VX_CATALOGUE_NO_DRAWABLE_GENRE;
  }

  // Each candidate's genre is settled by its probe (the same draws as the plan's own), so only the
  // kept candidates are built; the catalogue is the same as building every candidate and dropping
  // those of other genres.
  VxPcg64 catalogue(aSeed);
  std::vector<VxAlbumPlanPtr> plans;
  for (std::int64_t tries = 0; static_cast<std::int64_t>(plans.size()) < aCount; ++tries) {
    // The limit counts candidates, kept or not. Running out is an error here, and the plans found
    // so far are discarded with the local vector.
    if (tries == VX_CATALOGUE_MAX_TRIES) {
      print_("The catalogue draw found too few albums of the accepted genres", kTag);
      return VX_CATALOGUE_NO_DRAWABLE_GENRE;
    }
    // The seed fixes the sequence of artists and therefore their genres. The album number within
    // each artist comes from the general random source, which is asked once per candidate,
    // rejected ones included.
    const VxGenreProbe probe = DrawGenreProbe(catalogue, true);
    if (!IsAccepted(probe.mGenre)) continue;
    VxAlbumPlanPtr plan = PlanOfAlbum(probe.mId);
    if (!plan) return VX_CATALOGUE_DRAW_FAILED;
    plans.push_back(std::move(plan));
  }
  ReplaceCatalogue(std::move(plans));
  return 0;
}

int VxNameForge::DrawArtistCatalogue(std::int64_t aArtistNumber) {
  ReplaceCatalogue({});
  // Album ids of the artist must fit 64 bits.
  if (aArtistNumber < 0 || aArtistNumber > std::numeric_limits<std::int64_t>::max() / 1000 - 1) {
    return VX_CATALOGUE_DRAW_FAILED;
  }
  VxPcg64 artist(aArtistNumber);
  // This has to match the first draw in DrawArtist, made from the same seed, so that the number of
  // plans built here equals the album count each plan records.
  const std::int64_t albums = artist.Integers(1, 10, true);
  std::vector<VxAlbumPlanPtr> plans;
  for (std::int64_t i = 0; i < albums; ++i) {
    // With at most 10 albums, i stays within 0 to 9 and fills exactly one decimal digit. Artist
    // 4217 has ids 4217000, 4217100, 4217200 and so on.
    VxAlbumPlanPtr plan = PlanOfAlbum((aArtistNumber * 10 + i) * 100);
    if (!plan) return VX_CATALOGUE_DRAW_FAILED;
    plans.push_back(std::move(plan));
  }
  ReplaceCatalogue(std::move(plans));
  return 0;
}

int VxNameForge::DrawGenreCatalogue(int aGenre, std::int64_t aMaxAlbums) {
  // Refused before the catalogue is cleared, so an unaccepted genre leaves the present catalogue
  // in place.
  if (!IsAccepted(aGenre)) return VX_CATALOGUE_GENRE_NOT_ACCEPTED;
  ReplaceCatalogue({});
  // The genre weight sets how many albums are wanted: a weight of 1.5 asks for 15, and aMaxAlbums
  // of 10 lowers that to 10. A count of zero or less succeeds with an empty catalogue.
  std::int64_t count = static_cast<std::int64_t>(VxGenreWeight(aGenre) * kSearchScale);
  count = std::min(count, aMaxAlbums);
  if (count <= 0) return 0;
  if (mArtistRange <= 0) {
    ReportIfFalse(VX_SITE_PROBE_RANGE, false);
    return VX_CATALOGUE_DRAW_FAILED;
  }
  // A genre that the weight map never yields would use up every try and find nothing.
  if (!GenreCanBeDrawn(aGenre)) {
    print_("Genre " + std::string(VxGenreName(aGenre)) + " is never drawn; no albums to search", kTag);
    return 0;
  }

  // The clock reading is the seed, so two searches within the same second go through the same
  // artists.
  VxPcg64 search(mClock());
  std::vector<VxAlbumPlanPtr> plans;
  for (std::int64_t tries = VX_CATALOGUE_MAX_TRIES; static_cast<std::int64_t>(plans.size()) < count;) {
    const VxGenreProbe probe = DrawGenreProbe(search, true);
    if (probe.mGenre == aGenre) {
      VxAlbumPlanPtr plan = PlanOfAlbum(probe.mId);
      if (!plan) return VX_CATALOGUE_DRAW_FAILED;
      plans.push_back(std::move(plan));
    }
    // Running out of tries ends the search without an error. The albums found so far become the
    // catalogue, unlike in DrawSeededCatalogue, where a short result fails.
    if (--tries == 0) break;
  }
  ReplaceCatalogue(std::move(plans));
  return 0;
}

// Expects one array per plan, in catalogue order, each flat as seed, key, seed, key. The plans are
// changed in place, so values stored before a failure remain, and the ready flag is raised only
// after the last plan.
int VxNameForge::StoreCatalogueSeeds(const VxJson& aSeeds) {
  std::lock_guard<std::mutex> lock(mCatalogueLock);
  // Anything but an array counts as zero entries, which is accepted when the catalogue is empty
  // too. Surplus entries are reported and then ignored.
  const std::size_t entries = aSeeds.is_array() ? aSeeds.size() : 0;
  ReportIfFalse(VX_SITE_SEEDS_COUNT, entries == mCatalogue.size());
  for (std::size_t i = 0; i < mCatalogue.size(); ++i) {
    if (i >= entries || !aSeeds[i].is_array()) return VX_CATALOGUE_SEEDS_INCOMPLETE;
    const VxJson& entry = aSeeds[i];
    VxAlbumPlan& plan = *mCatalogue[i];
    auto& tracks = plan.GetPlannedTracks();
    const std::size_t count = tracks.size();
    ReportIfFalse(VX_SITE_SEEDS_VALUES, entry.size() == 2 * count);
    for (std::size_t j = 0; j < count; ++j) {
      if (2 * j + 1 >= entry.size() || !entry[2 * j].is_number_integer() || !entry[2 * j + 1].is_number_integer()) {
        return VX_CATALOGUE_SEEDS_INCOMPLETE;
      }
      // Planned tracks are keyed from 1 while the array counts from 0: j = 2 reads elements 4 and
      // 5 and stores them in track 3.
      const auto found = tracks.find(static_cast<std::int64_t>(j + 1));
      if (found == tracks.end()) return VX_CATALOGUE_SEEDS_INCOMPLETE;
      found->second.seed = entry[2 * j].get<std::int64_t>();
      found->second.key = entry[2 * j + 1].get<std::int64_t>();
    }
  }
  mCatalogueReady = true;
  return 0;
}

// ---------------------------------------------------------------------------------------------------
// Album plans

void VxNameForge::DrawArtist(VxPcg64& aArtist, int& aAlbums, int& aElements, int& aGenre) const {
  // The order of these three draws is fixed. The album count comes first because DrawAlbumId and
  // DrawArtistCatalogue repeat that single draw and stop there, and DrawArtistName continues on
  // the same generator after the genre.
  aAlbums = static_cast<int>(aArtist.Integers(1, 10, true));
  // The index starts at 1, so element 0 of the table is not drawn.
  aElements = VX_ALBUM_SONG_COUNTS[static_cast<std::size_t>(aArtist.Integers(1, VX_ALBUM_SONG_COUNTS.size()))];
  aGenre = mGenreMap[static_cast<std::size_t>(aArtist.Integers(1, static_cast<std::int64_t>(mGenreMap.size())))];
}

std::int64_t VxNameForge::DrawAlbumNumber(int aAlbums) const {
  const std::int64_t number = mGeneralRandom(0, aAlbums);
  // A source handed in by a test must still give an album of the artist.
  return std::clamp<std::int64_t>(number, 0, aAlbums - 1);
}

// Takes one draw from the catalogue stream, as DrawGenreProbe does, and yields the same id for the
// same stream state and album number. It stops after the album count because the id needs nothing
// more.
std::int64_t VxNameForge::DrawAlbumId(VxPcg64& aCatalogueStream, bool aDrawAlbumNumber) const {
  ReportIfFalse(VX_SITE_USER_ID_RANGE, mArtistRange > 0);
  const std::int64_t artist = aCatalogueStream.Integers(0, mArtistRange);
  VxPcg64 artistStream(artist);
  const auto albums = static_cast<int>(artistStream.Integers(1, 10, true));
  const std::int64_t album = aDrawAlbumNumber ? DrawAlbumNumber(albums) : 0;
  return (artist * 10 + album) * 100;
}

VxGenreProbe VxNameForge::DrawGenreProbe(VxPcg64& aCatalogueStream, bool aDrawAlbumNumber) const {
  ReportIfFalse(VX_SITE_PROBE_RANGE, mArtistRange > 0);
  VxGenreProbe probe;
  probe.mArtist = aCatalogueStream.Integers(0, mArtistRange);
  VxPcg64 artistStream(probe.mArtist);
  DrawArtist(artistStream, probe.mAlbums, probe.mElements, probe.mGenre);
  const std::int64_t album = aDrawAlbumNumber ? DrawAlbumNumber(probe.mAlbums) : 0;
  // Artist 4217 with album 3 gives (42170 + 3) * 100 = 4217300. PlanOfAlbum gets the artist back
  // by dividing by 1000.
  probe.mId = (probe.mArtist * 10 + album) * 100;
  return probe;
}

VxAlbumPlanPtr VxNameForge::PlanOfAlbum(std::int64_t aAlbumId) const {
  ReportIfFalse(VX_SITE_PLAN_RANGE, mArtistRange > 0);
  // Zero range means the object has not been prepared, and a negative id has no artist number to
  // seed from.
  if (mArtistRange <= 0 || aAlbumId < 0) return nullptr;
  try {
    const std::int64_t artistNumber = aAlbumId / 1000;
    // Seeding by artist number gives all albums of one artist the same name, member count and
    // genre, whichever album is planned.
    VxPcg64 artist(artistNumber);
    int albums = 0;
    int elements = 0;
    int genre = 0;
    DrawArtist(artist, albums, elements, genre);
    const std::string artistName = DrawArtistName(artist, elements);

    auto plan = std::make_shared<VxAlbumPlan>(aAlbumId);
    plan->SetArtistName(artistName);
    plan->SetBandMembers(elements);
    plan->SetArtistAlbums(albums);
    plan->SetGenre(genre);

    // Title, track count and track titles come from a second generator seeded with the full id.
    // Its draws do not depend on how many the artist name used up.
    VxPcg64 album(aAlbumId);
    plan->SetTitle(DrawAlbumTitle(album));
    const std::int64_t tracks = album.Integers(6, 20, true);
    for (std::int64_t i = 0; i < tracks; ++i) {
      const std::string& pattern = DrawEntry(mTitlePatterns, album);
      plan->AddPlannedTrack(ExpandPattern(album, pattern), 0);
    }
    return plan;
  } catch (const std::exception& error) {
    print_("Album " + std::to_string(aAlbumId) + " cannot be planned: " + error.what(), kTag);
    return nullptr;
  }
}

// A fresh generator for each call makes the index depend on the seed and the count alone.
std::int64_t VxNameForge::SeededIndex(std::int64_t aSeed, std::int64_t aCount) {
  VxPcg64 generator(aSeed);
  return generator.Integers(0, aCount);
}

// ---------------------------------------------------------------------------------------------------
// Cover descriptions

std::optional<VxJson> VxNameForge::CoverAt(std::int64_t aIndex) const {
  VxAlbumPlanPtr plan;
  {
    // The lock covers only the copy of the pointer. The plan stays alive through that copy, so the
    // cover is drawn without holding up other users of the catalogue.
    std::lock_guard<std::mutex> lock(mCatalogueLock);
    const bool inside = aIndex >= 0 && aIndex < static_cast<std::int64_t>(mCatalogue.size());
    ReportIfFalse(VX_SITE_COVER_INDEX, inside);
    if (!inside) return std::nullopt;
    plan = mCatalogue[static_cast<std::size_t>(aIndex)];
  }
  return CoverOfAlbum(plan->GetId(), plan->GetArtistName(), plan->GetTitle());
}

std::optional<VxJson> VxNameForge::CoverOfAlbum(std::int64_t aAlbumId, const std::string& aArtist,
                                                const std::string& aTitle) const {
  const int overlays = mMediaShelf ? mMediaShelf->CountTextLayouts() : 0;
  try {
    // Every value below is drawn from this one generator, so moving, adding or removing a draw
    // changes all the values after it for existing albums.
    VxPcg64 cover(aAlbumId);
    VxJson d = VxJson::object();
    d["IM1"] = cover.Integers(0, mCoverPictureCount);
    d["IM1T"] = cover.Integers(1, 6, true);
    d["IM2"] = cover.Integers(0, mCoverPictureCount);
    d["IM2T"] = cover.Integers(1, 6, true);
    d["MSK"] = cover.Integers(0, mCoverMaskCount);
    d["MSKT"] = cover.Integers(1, 6, true);
    d["OVL"] = cover.Integers(0, overlays);
    // Makes five draws per call: brightness, shadow, then three channels. "Greater than 50" holds
    // for 51 to 99, which is 49 values in 100. Light channels fall in 180 to 254 and dark ones in
    // 0 to 94, so the two ranges do not overlap.
    auto style = [&cover, &d](const std::string& aPrefix) {
      std::int64_t shadow = 1;
      const bool light = cover.Integers(0, 100) > 50;
      if (cover.Integers(0, 100) > 50) shadow = 4;
      std::array<std::int64_t, 3> colour{};
      for (std::int64_t& channel : colour) channel = light ? 180 + cover.Integers(0, 75) : cover.Integers(0, 95);
      d[aPrefix + "_BR"] = light;
      d[aPrefix + "_SH"] = shadow;
      d[aPrefix + "_R"] = colour[0];
      d[aPrefix + "_G"] = colour[1];
      d[aPrefix + "_B"] = colour[2];
    };
    d["AR"] = aArtist;
    d["AR_F"] = cover.Integers(0, mCoverFontCount);
    style("AR");
    d["AL"] = aTitle;
    d["AL_F"] = cover.Integers(0, mCoverFontCount);
    style("AL");
    return d;
  } catch (const VxRandomRangeError&) {
    print_("No cover for album " + std::to_string(aAlbumId) +
               ": the media library lacks pictures, masks, "
               "overlays or fonts",
           kTag);
    return std::nullopt;
  }
}

// ---------------------------------------------------------------------------------------------------
// Words and names

const std::string& VxNameForge::DrawEntry(const std::vector<std::string>& aList, VxPcg64& aGenerator) const {
  // The check comes before the draw, so an empty list is reported by this message and not as a
  // random range error. The returned reference points into the list itself.
  if (aList.empty()) throw VxNameForgeError("a word list used by a pattern is empty");
  return aList[static_cast<std::size_t>(aGenerator.Integers(0, static_cast<std::int64_t>(aList.size())))];
}

std::string VxNameForge::FillVowels(std::string_view aWordTemplate, VxPcg64& aGenerator) {
  std::string result;
  for (const char c : aWordTemplate) {
    if (c == '*') {
      result += kVowels[static_cast<std::size_t>(aGenerator.Integers(0, kVowels.size()))];
    } else {
      result += c;
    }
  }
  return result;
}

// Builds one or two words from syllables, all from the caller's generator. Skipped branches make
// no draws, so the course of one name also decides where the generator stands for whatever is
// drawn next.
std::string VxNameForge::InventName(VxPcg64& aGenerator) {
  auto start = [&aGenerator]() {
    return FillVowels(kStartSyllables[static_cast<std::size_t>(aGenerator.Integers(0, kStartSyllables.size()))],
                      aGenerator);
  };
  auto inner = [&aGenerator]() {
    return FillVowels(kInnerSyllables[static_cast<std::size_t>(aGenerator.Integers(0, kInnerSyllables.size()))],
                      aGenerator);
  };
  auto vowel = [&aGenerator]() {
    return std::string(kVowels[static_cast<std::size_t>(aGenerator.Integers(0, kVowels.size()))]);
  };
  auto tenth = [&aGenerator]() { return aGenerator.Integers(0, 10); };

  std::string first = start();
  // The loop runs once or twice: the draw gives 0 or 1, and the start value is evaluated a single
  // time.
  for (std::int64_t k = aGenerator.Integers(0, 2) + 1; k > 0; --k) first += inner();
  // Two one-letter syllables such as "a" and "e" make only two letters, so a further syllable is
  // added.
  if (first.size() < 3) first += inner();
  if (tenth() < kClosingVowelOdds) first += vowel();

  bool shortFirst = true;
  // Longer names are extended less often: above 5 letters the chance is 3 in 10, otherwise 9 in
  // 10. The second word below follows the same idea with 3 and 8 in 10.
  const std::int64_t secondStartOdds = first.size() > 5 ? 3 : 9;
  if (tenth() < secondStartOdds) {
    first += start();
    shortFirst = false;
    if (tenth() < kClosingVowelOdds) first += vowel();
  }

  std::string last;
  const std::int64_t secondWordOdds = first.size() > 6 ? 3 : 8;
  if (tenth() < secondWordOdds) {
    last = start();
    for (std::int64_t k = aGenerator.Integers(0, 2) + 1; k > 0; --k) last += inner();
    if (tenth() < kClosingVowelOdds) last += vowel();
    // The order of the operands matters: when the first word was extended, tenth() is not called
    // and no draw is used up.
    if (shortFirst && tenth() < kSecondWordTailOdds) {
      last += start();
      if (tenth() < kClosingVowelOdds) first += vowel();
    }
  }

  // Start "a" followed by "al" gives "aal", which is shortened to "al" before the capital is set.
  if (first.size() >= 2 && first[0] == first[1]) first.erase(0, 1);
  std::string result = UpperFirst(std::move(first));
  if (!last.empty()) result += " " + UpperFirst(std::move(last));
  return result;
}

// Rules run from specific to general, and the first match wins. "us" and "is" must come before the
// plain "s" rule, so "Cactus" gives "Cacti" and "Oasis" gives "Oases" rather than forms in "es".
std::string VxNameForge::PluralOf(std::string_view aNoun) {
  for (const auto& [singular, plural] : kIrregularPlurals) {
    if (aNoun == singular) return std::string(plural);
  }
  const std::string word(aNoun);
  if (EndsWith(aNoun, "us")) return word.substr(0, word.size() - 2) + "i";
  if (EndsWith(aNoun, "is")) return word.substr(0, word.size() - 2) + "es";
  if (EndsWith(aNoun, "x") || EndsWith(aNoun, "s") || EndsWith(aNoun, "z") || EndsWith(aNoun, "ch") ||
      EndsWith(aNoun, "sh")) {
    return word + "es";
  }
  // A vowel before the "y" keeps it: "Key" gives "Keys", while "City" gives "Cities".
  if (EndsWith(aNoun, "y")) return VowelBeforeLast(aNoun) ? word + "s" : word.substr(0, word.size() - 1) + "ies";
  if (EndsWith(aNoun, "oo")) return word + "s";
  // Only a consonant before the "o" adds "es": "Hero" gives "Heroes", while "Radio" falls through
  // to the last line and gives "Radios".
  if (EndsWith(aNoun, "o") && !VowelBeforeLast(aNoun)) return word + "es";
  if (EndsWith(aNoun, "f")) return word.substr(0, word.size() - 1) + "ves";
  if (EndsWith(aNoun, "fe")) return word.substr(0, word.size() - 2) + "ves";
  return word + "s";
}

std::string VxNameForge::ExpandPattern(VxPcg64& aGenerator, std::string_view aPattern) const {
  // 1. Brace groups, left to right, one draw each.
  std::string pattern(aPattern);
  // The search restarts at the front after each replacement. The text put in is a part of the
  // group it replaces, so the pattern loses at least its two braces each round and the loop ends.
  // A group with a single alternative still costs a draw, and "{Old ,}" may leave nothing.
  for (std::size_t open = pattern.find('{'); open != std::string::npos; open = pattern.find('{')) {
    const std::size_t close = pattern.find('}', open + 1);
    // A group that is never closed stays as literal text.
    if (close == std::string::npos) break;
    const std::vector<std::string> alternatives =
        SplitAt(std::string_view(pattern).substr(open + 1, close - open - 1), ',');
    const std::string& chosen =
        alternatives[static_cast<std::size_t>(aGenerator.Integers(0, static_cast<std::int64_t>(alternatives.size())))];
    pattern.replace(open, close - open + 1, chosen);
  }

  // 2. Codes.
  std::string output;
  for (std::size_t i = 0; i < pattern.size();) {
    if (pattern[i] != '$') {
      output += pattern[i++];
      continue;
    }
    // Thrown before the next character is read, so a lone "$" at the end cannot index past the
    // pattern.
    if (i + 1 >= pattern.size()) throw VxNameForgeError("a pattern ends with \"$\"");
    const char code = pattern[i + 1];
    std::size_t length = 2;
    switch (code) {
      case 'A':
        output += DrawEntry(mAdjectives, aGenerator);
        break;
      case 'N':
        output += DrawEntry(mNouns, aGenerator);
        break;
      case 'p':
        output += PluralOf(DrawEntry(mNouns, aGenerator));
        break;
      case 'n':
        output += std::to_string(aGenerator.Integers(2, 99, true));
        break;
      case 'V': {
        if (i + 2 >= pattern.size() || pattern[i + 2] < '0' || pattern[i + 2] > '9') {
          throw VxNameForgeError("a verb code without its form digit");
        }
        const int form = pattern[i + 2] - '0';
        const std::vector<std::string> forms = SplitAt(DrawEntry(mVerbs, aGenerator), ',');
        if (form > static_cast<int>(forms.size())) throw VxNameForgeError("a verb has no form " + std::to_string(form));
        // Digits count forms from 1, and 0 means the last one. With the entry "run,runs,ran",
        // "$V2" gives "runs", "$V0" gives "ran" and "$V4" throws above.
        output += form == 0 ? forms.back() : forms[static_cast<std::size_t>(form - 1)];
        length = 3;
        break;
      }
      case 'C': {
        std::string place = DrawEntry(mLocations, aGenerator);
        // A place that opens the text gets a capital article: "the Harbour" becomes "The Harbour"
        // at the start and stays as it is after other text.
        if (output.empty() && place.compare(0, 3, "the") == 0) place.replace(0, 3, "The");
        output += place;
        break;
      }
      case 'F':
        output += DrawEntry(mFirstNames, aGenerator);
        break;
      case 'L':
        output += DrawEntry(mLastNames, aGenerator);
        break;
      case 'G':
        output += InventName(aGenerator);
        break;
      default:
        // "$a" and unknown codes pass on unchanged; the next character is ordinary text.
        output += '$';
        length = 1;
        break;
    }
    i += length;
  }

  // 3. Articles.
  std::string result;
  for (std::size_t i = 0; i < output.size();) {
    if (output[i] == '$' && i + 1 < output.size() && output[i + 1] == 'a') {
      if (i + 3 >= output.size()) throw VxNameForgeError("an article code without a word after it");
      // Offset 3 skips "$", "a" and the blank to reach the first letter of the next word. Only
      // capital vowels count, so "$a Old Song" at the start becomes "An Old Song".
      const bool vowel = std::string_view("AEIOU").find(output[i + 3]) != std::string_view::npos;
      if (i == 0) {
        result += vowel ? "An" : "A";
      } else {
        result += vowel ? "an" : "a";
      }
      i += 2;
    } else {
      result += output[i++];
    }
  }

  // 4. Possessives of words ending in "s".
  std::string done;
  done.reserve(result.size());
  for (std::size_t i = 0; i < result.size();) {
    // This runs last because the "s" may come from a drawn word and the "'s" from the pattern:
    // "$N's" with "Boss" gives "Boss's", then "Boss'". Near the end the comparison sees fewer than
    // three characters and simply does not match.
    if (result.compare(i, 3, "s's") == 0) {
      done += "s'";
      i += 3;
    } else {
      done += result[i++];
    }
  }
  return done;
}

// Each entry is a token of band sizes, a blank, then the pattern. Entries are drawn until the
// token contains the size: "345 The $p" suits a size of 4 but not 6. Each miss uses up a draw, and
// after kBandAttempts misses the name is empty.
std::string VxNameForge::DrawArtistName(VxPcg64& aGenerator, std::int64_t aBandSize) const {
  const std::string size = std::to_string(aBandSize);
  for (int attempt = 0; attempt < kBandAttempts; ++attempt) {
    const std::string& entry = DrawEntry(mBandPatterns, aGenerator);
    const std::size_t blank = entry.find(' ');
    const std::string_view token = std::string_view(entry).substr(0, blank);
    if (token.find(size) == std::string_view::npos) continue;
    const std::string_view pattern =
        blank == std::string::npos ? std::string_view() : std::string_view(entry).substr(blank + 1);
    return ExpandPattern(aGenerator, pattern);
  }
  return {};
}

std::string VxNameForge::DrawAlbumTitle(VxPcg64& aGenerator) const {
  std::string title;
  for (int attempt = 0; attempt < kTitleAttempts; ++attempt) {
    title = ExpandPattern(aGenerator, DrawEntry(mTitlePatterns, aGenerator));
    // A title ending in ")" is drawn again, pattern included. If all kTitleAttempts end that way,
    // the last one is returned as it is, so callers can still receive such a title.
    if (!EndsWith(title, ")")) return title;
  }
  return title;
}
