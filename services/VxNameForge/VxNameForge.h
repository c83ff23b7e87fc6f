// The catalogue generator: turns whole-number seeds into the catalogue of generated albums and derives
// each album's cover description.
//
// Everything about an album follows from its album id (artist number x 1000 + album number x 100)
// through seeded PCG64 streams (VxPcg64):
//   artist stream (seed: artist number)  album count [1,10], band size from VX_ALBUM_GENRE_DEF at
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
// SetCompleteSequence writes.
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
// TransferData: a word list is missing, empty or not valid UTF-8 (one code per list).
inline constexpr int VX_WORDS_NOUNS_MISSING = 81600956;
inline constexpr int VX_WORDS_VERBS_MISSING = 71980234;
inline constexpr int VX_WORDS_ADJECTIVES_MISSING = 26267212;
inline constexpr int VX_WORDS_LOCATIONS_MISSING = 40037855;
inline constexpr int VX_WORDS_SONGS_MISSING = 86755523;
inline constexpr int VX_WORDS_BANDS_MISSING = 46280866;
inline constexpr int VX_WORDS_FIRST_NAMES_MISSING = 68435082;
inline constexpr int VX_WORDS_LAST_NAMES_MISSING = 35928870;
// PrepareWaveGeneration: the genre is not an accepted genre.
inline constexpr int VX_CATALOGUE_GENRE_NOT_ACCEPTED = 52611350;
// GenerateRandomSequenceOpt: no accepted genre can ever be drawn from the genre weight map, or the
// draw found no plan of an accepted genre within VX_CATALOGUE_MAX_TRIES candidates.
inline constexpr int VX_CATALOGUE_NO_DRAWABLE_GENRE = 64218507;
// A catalogue draw before a successful preparation, or a plan that could not be built (an empty word
// list, a malformed pattern).
inline constexpr int VX_CATALOGUE_DRAW_FAILED = 47310296;
// SetCompleteSequence: an entry or a value of the server's seeds list is missing or not a whole number.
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
  std::int64_t mId = 0;        // "id"
  std::int64_t mArtist = 0;    // "artist"
  int mAlbums = 0;             // "albums": the artist's album count, 1..10
  int mElements = 0;           // "elements": the band-member count, 1..7
  int mGenre = 0;              // "genre"

  VxJson ToJson() const;       // {"id", "artist", "albums", "elements", "genre"} in this order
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
  int TransferData(std::shared_ptr<const VxMediaShelf> aSessionRef, std::vector<int> aRemovedGenres);
  bool CarriesCode() const { return mInvalid; }
  // The catalogue, in draw order (a snapshot of the current list; the plans are shared).
  std::vector<VxAlbumPlanPtr> GetFreeSongsPack() const;
  // True once every planned track of the current catalogue has its seed and key.
  bool GetFreePackStats() const { return mDownloadReady.load(); }
  // The plan at a catalogue index; none (after a failed check) for an index outside the catalogue.
  VxAlbumPlanPtr GetCatalogItem(std::int64_t aLNote) const;

  // ---- Catalogue draws ----
  // The seeded catalogue: candidates drawn from a PCG64 stream seeded with aCodeVerify, kept when their
  // genre is accepted, until aJingleQuant plans are kept. 0, or VX_CATALOGUE_NO_DRAWABLE_GENRE /
  // VX_CATALOGUE_DRAW_FAILED (the catalogue is then empty).
  int GenerateRandomSequenceOpt(std::int64_t aCodeVerify, std::int64_t aJingleQuant);
  // Every album of one artist, in album order, whatever their genres. 0 or VX_CATALOGUE_DRAW_FAILED.
  int PrepareSoundGeneration(std::int64_t aTempCover);
  // Up to aMaxItems albums of one genre (at most its usage weight x 10), from a stream seeded with the
  // clock. VX_CATALOGUE_GENRE_NOT_ACCEPTED leaves the catalogue as it was.
  int PrepareWaveGeneration(int aGeneric, std::int64_t aMaxItems);
  // Writes the server's seeds and keys into the plans (one entry per plan: seed, key, seed, key, ... per
  // track) and marks the catalogue ready. 0, or VX_CATALOGUE_SEEDS_INCOMPLETE when an entry or value is
  // missing (the plans filled so far keep their values; the catalogue stays not ready).
  int SetCompleteSequence(const VxJson& aSowCollect);

  // ---- Album plans and covers ----
  // The plan of an album id; none when it cannot be built (not prepared, an empty word list).
  VxAlbumPlanPtr CompleteDistribution(std::int64_t aTripleMixID) const;
  // An item index in [0, aAddedGroups) from a PCG64 stream seeded with aOldFragmentID.
  static std::int64_t ChooseNewestArticle(std::int64_t aOldFragmentID, std::int64_t aAddedGroups);
  // The cover description of the album at a catalogue index (21 keys); none for an index outside the
  // catalogue or when a resource count is 0.
  std::optional<VxJson> GetProjectCover(std::int64_t aLNote) const;
  // The cover description of an album id with its artist name and title.
  std::optional<VxJson> CoverOfAlbum(std::int64_t aAlbumId, const std::string& aArtist,
                                     const std::string& aTitle) const;

  // ---- Building blocks of the plans (each draws from the generator it is given) ----
  // An album id: one artist number from aPositionAlt, its album count from the artist stream, and the
  // album number from the general source (aAlgebraMatUse) or 0.
  std::int64_t GetUserID(VxPcg64& aPositionAlt, bool aAlgebraMatUse) const;
  // An album id with the values that decide its genre, without building its plan.
  VxGenreProbe ReadNeuronalRandomness(VxPcg64& aPositionAlt, bool aAlgebraMatUse) const;
  // The template with every "*" replaced by a drawn vowel.
  static std::string GetWord(std::string_view aTemplate, VxPcg64& aMatrixL);
  // An invented name of one or two capitalised words.
  static std::string FindLocalNamePrefix(VxPcg64& aMatrixL);
  // The English plural of a noun.
  static std::string Noun(std::string_view aWorld);
  // A pattern expanded with the word lists. Throws VxNameForgeError for a malformed pattern or a draw
  // over an empty list.
  std::string GetActiveUserName(VxPcg64& aMatrixL, std::string_view aMaskTxt) const;
  // An artist name for a band size (empty when 50 drawn band patterns were none for that size).
  std::string GetSongTitle(VxPcg64& aMatrixL, std::int64_t aRandomSize) const;
  // An album title (drawn again, 20 attempts at most, while it ends with ")").
  std::string GetBottomValue(VxPcg64& aMatrixL) const;

  // ---- Read access to the prepared state ----
  const std::vector<int>& AcceptedGenres() const { return mRestoredGenericIDs; }
  const std::vector<int>& GenreMap() const { return mGeneralMap; }
  const std::vector<std::string>& Nouns() const { return mMemberBandNames; }
  const std::vector<std::string>& Verbs() const { return mBandNamesList; }
  const std::vector<std::string>& Adjectives() const { return mVerbose; }
  const std::vector<std::string>& TitlePatterns() const { return mListOfNames; }
  const std::vector<std::string>& BandPatterns() const { return mArtistNames; }
  const std::vector<std::string>& Locations() const { return mLanguagesAv; }
  const std::vector<std::string>& FirstNames() const { return mCurrentProjectList; }
  const std::vector<std::string>& LastNames() const { return mPrivateNames; }
  int CoverPictureCount() const { return mRestoredLivery; }
  int CoverMaskCount() const { return mMaskedRestoration; }
  int CoverFontCount() const { return mRestoredAlbumArt; }
  std::int64_t ArtistRange() const { return mGenresRange; }

 private:
  // True when the genre stands in the genre weight map at an index that a draw can reach (1 or above).
  bool GenreCanBeDrawn(int aGenre) const;
  bool IsAccepted(int aGenre) const;
  // The artist stream's first three draws: album count, band size, genre.
  void DrawArtist(VxPcg64& aArtist, int& aAlbums, int& aElements, int& aGenre) const;
  std::int64_t DrawAlbumNumber(int aAlbums) const;
  const std::string& DrawEntry(const std::vector<std::string>& aList, VxPcg64& aMatrixL) const;
  void ReplaceCatalogue(std::vector<VxAlbumPlanPtr> aPlans);

  bool mInvalid = false;                                   // prepared
  std::shared_ptr<const VxMediaShelf> mThisMeasureWidth;   // the media library
  std::vector<int> mRestoredGenericIDs;                    // accepted genres
  std::vector<int> mGeneralMap;                            // genre weight map
  std::vector<std::string> mMemberBandNames;               // "nouns.txt"
  std::vector<std::string> mBandNamesList;                 // "verbs.txt"
  std::vector<std::string> mVerbose;                       // "adjectives.txt"
  std::vector<std::string> mListOfNames;                   // "songs.txt" (non-empty lines)
  std::vector<std::string> mArtistNames;                   // "bands.txt" (non-empty lines)
  std::vector<std::string> mLanguagesAv;                   // "locations.txt"
  std::vector<std::string> mCurrentProjectList;            // "first_names.txt"
  std::vector<std::string> mPrivateNames;                  // "last_names.txt"
  int mRestoredLivery = 0;                                 // cover pictures
  int mMaskedRestoration = 0;                              // cover masks
  int mRestoredAlbumArt = 0;                               // fonts
  mutable std::mutex mPackLock;                            // guards mDownloadPack
  std::vector<VxAlbumPlanPtr> mDownloadPack;               // the catalogue
  std::atomic<bool> mDownloadReady{false};                 // seeds and keys filled in
  std::int64_t mGenresRange = 0;                           // artist numbers are drawn in [0, this)

  GeneralRandom mGeneralRandom;
  ClockSeconds mClock;
};
