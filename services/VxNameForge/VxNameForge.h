// The catalogue generator: turns whole-number seeds into the catalogue of generated albums and derives
// each album's cover description.
//
// Everything about an album follows from its album id (artist number x 1000 + album number x 100)
// through seeded PCG64 streams (VxPcg64):
//   artist stream (seed: artist number)  album count [1,10], band size from VX_ALBUM_SONG_COUNTS at
//                                        [1,21), genre from the genre weight map at [1, map size),
//                                        then the artist name
//   album stream (seed: album id)        album title, track count [6,20], per track a title pattern
//                                        [0, patterns) and its expansion
//   cover stream (seed: album id)        19 draws of the cover description
// A catalogue stream (seed: catalogue seed, or the clock for the genre search) draws one artist number
// per candidate; the album number of a drawn artist comes from the unseeded general random source.
// The number, order and ranges of the draws are part of the contract: the same album id gives the same
// album and cover everywhere.
//
// Names are built from the word lists of the media library's language library with a small pattern
// language: "{a,b}" picks one alternative; "$A" adjective, "$N" noun, "$p" plural noun, "$n" number
// 2..99, "$V<d>" form d of a verb (0 = last), "$C" place, "$F" first name, "$L" last name, "$G" an
// invented name; "$a" becomes "A"/"An"/"a"/"an" by the next word; "s's" becomes "s'".
//
// Threads: the catalogue list is replaced whole under a lock (a draw builds its new list apart), so the
// GUI thread's draws, the genre search on a worker thread and readers never meet on a half-built list.
// The plans themselves are shared and never edited after a draw, except for the seeds and keys that
// StoreCatalogueSeeds writes.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "VxJsonText.h"
#include "VxStubGamma.h"

class VxAlbumPlan;
class VxMediaShelf;
class VxPcg64;

// ---- Result codes ----
// Prepare: a word list is missing, empty or not valid UTF-8 (one code per list).
inline constexpr int VX_WORDS_NOUNS_MISSING = 81600956;
inline constexpr int VX_WORDS_VERBS_MISSING = 71980234;
inline constexpr int VX_WORDS_ADJECTIVES_MISSING = 26267212;
inline constexpr int VX_WORDS_LOCATIONS_MISSING = 40037855;
inline constexpr int VX_WORDS_SONGS_MISSING = 86755523;
inline constexpr int VX_WORDS_BANDS_MISSING = 46280866;
inline constexpr int VX_WORDS_FIRST_NAMES_MISSING = 68435082;
inline constexpr int VX_WORDS_LAST_NAMES_MISSING = 35928870;
// DrawGenreCatalogue: the genre is not an accepted genre.
inline constexpr int VX_CATALOGUE_GENRE_NOT_ACCEPTED = 52611350;
// DrawSeededCatalogue: no accepted genre can ever be drawn from the genre weight map, or the
// draw found no plan of an accepted genre within VX_CATALOGUE_MAX_TRIES candidates.
inline constexpr int VX_CATALOGUE_NO_DRAWABLE_GENRE = 64218507;
// A catalogue draw before a successful preparation, or a plan that could not be built (an empty word
// list, a malformed pattern).
inline constexpr int VX_CATALOGUE_DRAW_FAILED = 47310296;
// StoreCatalogueSeeds: an entry or a value of the server's seeds list is missing or not a whole number.
inline constexpr int VX_CATALOGUE_SEEDS_INCOMPLETE = 44451213;

// Candidates that a catalogue draw and the genre search try at most.
inline constexpr std::int64_t VX_CATALOGUE_MAX_TRIES = 10000000;

// Site codes of the consistency checks.
inline constexpr int VX_SITE_PREPARED_TWICE = 57634431;
inline constexpr int VX_SITE_CATALOGUE_INDEX = 78998781;
inline constexpr int VX_SITE_SEEDS_COUNT = 44451213;
inline constexpr int VX_SITE_SEEDS_VALUES = 98997765;
inline constexpr int VX_SITE_USER_ID_RANGE = 41121009;
inline constexpr int VX_SITE_PROBE_RANGE = 56552122;
inline constexpr int VX_SITE_PLAN_RANGE = 30708970;
inline constexpr int VX_SITE_COVER_INDEX = 23133288;

// A pattern that cannot be expanded, or a draw over an empty list.
class VxNameForgeError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The genre probe of an album id: what decides whether the album belongs in a genre catalogue.
struct VxGenreProbe {
  std::int64_t mId = 0;
  std::int64_t mArtist = 0;
  int mAlbums = 0;    // "albums": the artist's album count, 1..10
  int mElements = 0;  // "elements": the band-member count, 1..7
  int mGenre = 0;

  VxJson ToJson() const;  // {"id", "artist", "albums", "elements", "genre"} in this order
};

using VxAlbumPlanPtr = std::shared_ptr<VxAlbumPlan>;

class VxNameForge : public VxStubGamma {
 public:
  // The general random source: a whole number from aLow to aHigh - 1 (never seeded).
  using GeneralRandom = std::function<std::int64_t(std::int64_t aLow, std::int64_t aHigh)>;
  // The clock: whole seconds since 1970-01-01 00:00 UTC.
  using ClockSeconds = std::function<std::int64_t()>;

  VxNameForge();
  ~VxNameForge() override;

  // Replaces the general random source and the clock (tests make the catalogue exact with them).
  void SetGeneralRandom(GeneralRandom aSource);
  void SetClock(ClockSeconds aClock);

  // ---- Preparation and catalogue access ----
  // Reads the eight word lists and the cover resource counts of the media library, keeps the accepted
  // genres and builds the genre weight map. 0, or the code of the first word list that is missing,
  // empty or not valid UTF-8.
  int Prepare(std::shared_ptr<const VxMediaShelf> aMediaShelf, std::vector<int> aAcceptedGenres);
  bool IsPrepared() const { return mPrepared; }
  // The catalogue, in draw order (a snapshot of the current list; the plans are shared).
  std::vector<VxAlbumPlanPtr> GetCatalogue() const;
  // True once every planned track of the current catalogue has its seed and key.
  bool IsCatalogueReady() const { return mCatalogueReady.load(); }
  // The plan at a catalogue index; none (after a failed check) for an index outside the catalogue.
  VxAlbumPlanPtr GetCatalogItem(std::int64_t aIndex) const;

  // ---- Catalogue draws ----
  // The seeded catalogue: candidates drawn from a PCG64 stream seeded with aSeed, kept when their
  // genre is accepted, until aCount plans are kept. 0, or VX_CATALOGUE_NO_DRAWABLE_GENRE /
  // VX_CATALOGUE_DRAW_FAILED (the catalogue is then empty).
  int DrawSeededCatalogue(std::int64_t aSeed, std::int64_t aCount);
  // Every album of one artist, in album order, whatever their genres. 0 or VX_CATALOGUE_DRAW_FAILED.
  int DrawArtistCatalogue(std::int64_t aArtistNumber);
  // Up to aMaxAlbums albums of one genre (at most its usage weight x 10), from a stream seeded with the
  // clock. VX_CATALOGUE_GENRE_NOT_ACCEPTED leaves the catalogue as it was.
  int DrawGenreCatalogue(int aGenre, std::int64_t aMaxAlbums);
  // Writes the server's seeds and keys into the plans (one entry per plan: seed, key, seed, key, ... per
  // track) and marks the catalogue ready. 0, or VX_CATALOGUE_SEEDS_INCOMPLETE when an entry or value is
  // missing (the plans filled so far keep their values; the catalogue stays not ready).
  [[nodiscard]] int StoreCatalogueSeeds(const VxJson& aSeeds);

  // ---- Album plans and covers ----
  // The plan of an album id; none when it cannot be built (not prepared, an empty word list).
  VxAlbumPlanPtr PlanOfAlbum(std::int64_t aAlbumId) const;
  // An item index in [0, aCount) from a PCG64 stream seeded with aSeed.
  static std::int64_t SeededIndex(std::int64_t aSeed, std::int64_t aCount);
  // The cover description of the album at a catalogue index (21 keys); none for an index outside the
  // catalogue or when a resource count is 0.
  std::optional<VxJson> CoverAt(std::int64_t aIndex) const;
  // The cover description of an album id with its artist name and title.
  std::optional<VxJson> CoverOfAlbum(std::int64_t aAlbumId, const std::string& aArtist,
                                     const std::string& aTitle) const;

  // ---- Building blocks of the plans (each draws from the generator it is given) ----
  // An album id: one artist number from aCatalogueStream, its album count from the artist stream, and the
  // album number from the general source (aDrawAlbumNumber) or 0.
  std::int64_t DrawAlbumId(VxPcg64& aCatalogueStream, bool aDrawAlbumNumber) const;
  // An album id with the values that decide its genre, without building its plan.
  VxGenreProbe DrawGenreProbe(VxPcg64& aCatalogueStream, bool aDrawAlbumNumber) const;
  // The template with every "*" replaced by a drawn vowel.
  static std::string FillVowels(std::string_view aWordTemplate, VxPcg64& aGenerator);
  // An invented name of one or two capitalised words.
  static std::string InventName(VxPcg64& aGenerator);
  // The English plural of a noun.
  static std::string PluralOf(std::string_view aNoun);
  // A pattern expanded with the word lists. Throws VxNameForgeError for a malformed pattern or a draw
  // over an empty list.
  std::string ExpandPattern(VxPcg64& aGenerator, std::string_view aPattern) const;
  // An artist name for a band size (empty when 50 drawn band patterns were none for that size).
  std::string DrawArtistName(VxPcg64& aGenerator, std::int64_t aBandSize) const;
  // An album title (drawn again, 20 attempts at most, while it ends with ")").
  std::string DrawAlbumTitle(VxPcg64& aGenerator) const;

  // ---- Read access to the prepared state ----
  const std::vector<int>& AcceptedGenres() const { return mAcceptedGenres; }
  const std::vector<int>& GenreMap() const { return mGenreMap; }
  const std::vector<std::string>& Nouns() const { return mNouns; }
  const std::vector<std::string>& Verbs() const { return mVerbs; }
  const std::vector<std::string>& Adjectives() const { return mAdjectives; }
  const std::vector<std::string>& TitlePatterns() const { return mTitlePatterns; }
  const std::vector<std::string>& BandPatterns() const { return mBandPatterns; }
  const std::vector<std::string>& Locations() const { return mLocations; }
  const std::vector<std::string>& FirstNames() const { return mFirstNames; }
  const std::vector<std::string>& LastNames() const { return mLastNames; }
  int CoverPictureCount() const { return mCoverPictureCount; }
  int CoverMaskCount() const { return mCoverMaskCount; }
  int CoverFontCount() const { return mCoverFontCount; }
  std::int64_t ArtistRange() const { return mArtistRange; }

 private:
  // True when the genre stands in the genre weight map at an index that a draw can reach (1 or above).
  bool GenreCanBeDrawn(int aGenre) const;
  bool IsAccepted(int aGenre) const;
  // The artist stream's first three draws: album count, band size, genre.
  void DrawArtist(VxPcg64& aArtist, int& aAlbums, int& aElements, int& aGenre) const;
  std::int64_t DrawAlbumNumber(int aAlbums) const;
  const std::string& DrawEntry(const std::vector<std::string>& aList, VxPcg64& aGenerator) const;
  void ReplaceCatalogue(std::vector<VxAlbumPlanPtr> aPlans);

  bool mPrepared = false;
  std::shared_ptr<const VxMediaShelf> mMediaShelf;  // the media library
  std::vector<int> mAcceptedGenres;
  std::vector<int> mGenreMap;               // genre weight map
  std::vector<std::string> mNouns;          // "nouns.txt"
  std::vector<std::string> mVerbs;          // "verbs.txt"
  std::vector<std::string> mAdjectives;     // "adjectives.txt"
  std::vector<std::string> mTitlePatterns;  // "songs.txt" (non-empty lines)
  std::vector<std::string> mBandPatterns;   // "bands.txt" (non-empty lines)
  std::vector<std::string> mLocations;      // "locations.txt"
  std::vector<std::string> mFirstNames;     // "first_names.txt"
  std::vector<std::string> mLastNames;      // "last_names.txt"
  int mCoverPictureCount = 0;               // cover pictures
  int mCoverMaskCount = 0;                  // cover masks
  int mCoverFontCount = 0;                  // fonts
  mutable std::mutex mCatalogueLock;        // guards mCatalogue
  std::vector<VxAlbumPlanPtr> mCatalogue;
  std::atomic<bool> mCatalogueReady{false};  // seeds and keys filled in
  std::int64_t mArtistRange = 0;             // artist numbers are drawn in [0, this)

  GeneralRandom mGeneralRandom;
  ClockSeconds mClock;
};
