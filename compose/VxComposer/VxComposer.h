// The song composer: turns a seed and a genre into a complete song (VxTune) in two steps around the
// server's composition service, and serves the phrase editor's refits.
//
// Engine road:
//   composer.SetPacks(instrumentPacks, phrasePacks);  // once, after both loaded
//   auto [status, seeds, structure, sections] = composer.StartComposition(seed, genre);
//   ... the server client sends "song_id", "seeds", "structure", "sections" to the composition service ...
//   auto [status2, song] = composer.FinishComposition(answer["fragments"]);
//   composer.SetSong(songNowInThePlayer);             // after loading any song
//
// Phrase editor road (on the song on screen, mSong):
//   auto [s, request] = composer.RefitFirstSource(phrase, engineGenerator);
//                       // or RefitSecondSource, RefitBothSources
//   ... the fragment service answers {"fragment": record} for the eleven-number request ...
//   composer.ApplyRefitRecord(phrase, record);
//   composer.RecomputeFrom(passage or phrase);        // after editing variation parameters or notes
//
// Every choice of a composition draws from one PCG64 generator (mSongGenerator) seeded with the song's
// seed, in a fixed order: the tempo, the arrangement lines, the song-form options and steps, per built
// track its instrument and its drawn variation parameters (assembly); the phrase searches of every
// passage (phrase choice); after the answer, one instrument per drum track of the percussion split.
// The same seed, genre, packs and styles therefore give the same song, byte for byte.
//
// Results are values: every operation returns a status first, 0 for success, otherwise the 8-digit
// code of the failing step, passed up unchanged. A pass that fails keeps what it did before, with two
// exceptions that keep the song whole: an answer of the composition service is checked completely
// (shape, value ranges, one record for every phrase asked for, what the later passes need of it) before
// FinishComposition changes anything, and a fragment record is checked before ApplyRefitRecord
// replaces a phrase's notes. Faults that a pass cannot report by its own codes (a draw over an empty
// range, a style whose tables break their own references, a pack record that does not exist) end the
// operation with a code of this file and one error report on "COMPOSER"; they never escape the public
// entry points as exceptions.
//
// The composer runs on its caller's thread and takes no lock: two operations must not overlap, since
// they share the song and the song generator.
#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "VxConstants.h"
#include "VxGenreFactory.h"
#include "VxPersistable.h"
#include "VxPhrase.h"
#include "VxPhrasePacks.h"
#include "VxRandom.h"
#include "VxRuleKit.h"
#include "VxTune.h"
#include "VxVoiceBanks.h"

// ---- Result codes of the composition steps ----
inline constexpr int VX_COMPOSER_NO_STYLE = 58771109;  // the genre has no style
// Phrase search and choice.
inline constexpr int VX_COMPOSER_NO_MATCH = 70900261;         // no drawn pack held a matching phrase
inline constexpr int VX_COMPOSER_NO_PAIR = 41820981;          // no compatible pair of sources
inline constexpr int VX_COMPOSER_DRUM_PHRASE_SET = 21720944;  // a percussion phrase already has a length
inline constexpr int VX_COMPOSER_NO_DRUM_PHRASE = 36511908;   // no acceptable drum phrase
inline constexpr int VX_COMPOSER_UNKNOWN_KIND = 52183905;     // phrase choice: unknown track kind
// Variation operators and their pass.
inline constexpr int VX_COMPOSER_NO_BASE_PASSAGE = 10017852;         // a derived passage without its base
inline constexpr int VX_COMPOSER_DRUM_VARIATION = 92297853;          // the operator failed on a drum passage
inline constexpr int VX_COMPOSER_UNKNOWN_KIND_VARIATION = 33614739;  // variation pass: unknown track kind
// Completion passes.
inline constexpr int VX_COMPOSER_FILL_NO_PASSAGE = 48127965;
inline constexpr int VX_COMPOSER_TRANSPOSE_NO_PASSAGE = 40805733;
inline constexpr int VX_COMPOSER_TRANSPOSE_NO_SLOT = 38153276;
inline constexpr int VX_COMPOSER_VELOCITY_NO_PASSAGE = 12185540;
inline constexpr int VX_COMPOSER_VELOCITY_NO_TRACK = 42107532;
inline constexpr int VX_COMPOSER_VELOCITY_NO_NOTES = 69656743;
// Percussion split.
inline constexpr int VX_COMPOSER_SPLIT_NO_DRUMS = 38192284;     // no note with a pitch 35..81
inline constexpr int VX_COMPOSER_SPLIT_TRACK_LIMIT = 31833142;  // 16 tracks already
inline constexpr int VX_COMPOSER_SPLIT_NO_PRESET = 41721933;    // no preset for a drum, nor the fallback
// Phrase refits.
inline constexpr int VX_COMPOSER_REFIT_FIRST_SAME = 52311098;
inline constexpr int VX_COMPOSER_REFIT_SECOND_SAME = 21918806;
inline constexpr int VX_COMPOSER_REFIT_NO_PAIR = 66598772;

// ---- Codes of faults that the steps above cannot report by their own codes ----
// A random draw over an empty range: a style without tempos in its tempo list, an arrangement line, a
// song part group or a song-form step without alternatives, no instrument of the packs for a track's
// filters, no phrase pack loaded.
inline constexpr int VX_COMPOSER_EMPTY_DRAW = 63018427;
// A variation parameter "RND <low> <high>" without two whole numbers after "RND".
inline constexpr int VX_COMPOSER_BAD_RANDOM_TEXT = 27459316;
// The arrangement would build more tracks than a song may hold (VX_MAX_TRACKS, one MIDI channel each).
inline constexpr int VX_COMPOSER_TOO_MANY_TRACKS = 84261937;
// Any other fault met inside an operation (a style whose tables name ids they lack, a value of a
// wrong type in a table, a model operation refusing a value): reported with its text.
inline constexpr int VX_COMPOSER_UNEXPECTED_FAULT = 59613084;
// A phrase source (pack index, record index) that names no record of the loaded phrase packs.
inline constexpr int VX_COMPOSER_SOURCE_NOT_FOUND = 71950263;
// The composer has no song (nothing composed or handed over) or no pack managers (SetPacks).
inline constexpr int VX_COMPOSER_NO_SONG = 68124590;
inline constexpr int VX_COMPOSER_NO_PACKS = 35570418;
// Variation parameters that the operator cannot apply (a missing or non-integer parameter of its kind,
// a negative "MaxDelta"); the passage keeps its notes.
inline constexpr int VX_COMPOSER_VARIATION_PARAMETERS = 30962471;
// A passage made directly from its phrase (source number 0) that holds no phrase.
inline constexpr int VX_COMPOSER_PASSAGE_WITHOUT_PHRASE = 87104526;
// Passages whose source numbers derive them from each other in a ring (a damaged song).
inline constexpr int VX_COMPOSER_VARIATION_CYCLE = 56230798;
// A refit of a phrase that lacks a source the request must carry (a drum phrase has no second one).
inline constexpr int VX_COMPOSER_REFIT_NO_SOURCE = 74839105;
// A refit or record applied to no phrase.
inline constexpr int VX_COMPOSER_REFIT_NOT_A_PHRASE = 64502937;

// ---- Codes of a rejected answer of the composition service (or of the fragment service) ----
// Nothing of the song changes when one of them is returned.
inline constexpr int VX_COMPOSER_ANSWER_MALFORMED = 45820716;         // not a list of {"t", "m", "e"} records
                                                                      // with whole numbers in 4-value notes
inline constexpr int VX_COMPOSER_ANSWER_NOTE_RANGE = 18336952;        // a note value out of its range
inline constexpr int VX_COMPOSER_ANSWER_UNKNOWN_PHRASE = 60672148;    // a record for a phrase not asked for
inline constexpr int VX_COMPOSER_ANSWER_DUPLICATE_PHRASE = 47290316;  // two records for one phrase
inline constexpr int VX_COMPOSER_ANSWER_MISSING_PHRASE = 93047511;    // a phrase asked for without record
inline constexpr int VX_COMPOSER_ANSWER_EMPTY_PHRASE = 25719864;      // a pitched phrase without notes
inline constexpr int VX_COMPOSER_ANSWER_NO_DRUMS = 81637025;          // a split drum phrase without drum keys
inline constexpr int VX_COMPOSER_ANSWER_TOO_MANY_DRUMS = 29051784;    // the drums would need more than
                                                                      // VX_MAX_TRACKS tracks

// Most notes one answer record may hold.
inline constexpr std::int64_t VX_COMPOSER_RECORD_NOTES_MAX = 16384;
// Frame of a fragment-service record, in measures: its notes start inside it and last at most its length.
inline constexpr std::int64_t VX_COMPOSER_RECORD_MEASURES_MAX = 256;

// ---- Site codes of the consistency checks (ReportIfFalse) ----
inline constexpr std::int64_t VX_SITE_COMPOSER_BASS_HAS_NOTES = 52828776;
inline constexpr std::int64_t VX_SITE_COMPOSER_MELODY_HAS_NOTES = 49875432;
inline constexpr std::int64_t VX_SITE_COMPOSER_DRUMS_HAVE_NOTES = 37763534;
inline constexpr std::int64_t VX_SITE_COMPOSER_VARY_MELODY = 90868576;
inline constexpr std::int64_t VX_SITE_COMPOSER_VARY_BASS = 21232588;
inline constexpr std::int64_t VX_SITE_COMPOSER_VARY_DRUMS = 79774547;
inline constexpr std::int64_t VX_SITE_COMPOSER_REFIT_FIRST = 64556009;
inline constexpr std::int64_t VX_SITE_COMPOSER_REFIT_SECOND = 88872098;
inline constexpr std::int64_t VX_SITE_COMPOSER_REFIT_BOTH = 13211298;
inline constexpr std::int64_t VX_SITE_COMPOSER_APPLY_PHRASE = 78780009;
inline constexpr std::int64_t VX_SITE_COMPOSER_APPLY_TRACK = 90047344;
inline constexpr std::int64_t VX_SITE_COMPOSER_APPLY_MODEL = 44817269;

// A fault inside a step that ends the whole operation with its code (caught by the public entry points,
// which report it once and return the code).
class VxComposeFault : public std::runtime_error {
 public:
  VxComposeFault(int aCode, const std::string& aText) : std::runtime_error(aText), mCode(aCode) {}
  int Code() const { return mCode; }

 private:
  int mCode;
};

// What StartComposition returns: the status and the three lists of the composition request
// (empty unless the status is 0).
struct VxCompositionResult {
  int mStatus = 0;
  VxJson mSeeds = VxJson::array();      // one list of eleven whole numbers per distinct song phrase
  VxJson mStructure = VxJson::array();  // part-model number of every song-form slot
  VxJson mSections = VxJson::array();   // per part model, (t + 1) x v x w of its ungrouped placements
};

// What the percussion split of one phrase returns: status (0), one new phrase per drum key in order of
// first occurrence, and the keys.
struct VxDrumSplit {
  int mStatus = 0;
  std::vector<std::shared_ptr<VxPhrase>> mPhrases;
  std::vector<std::int64_t> mKeys;
};

// A refit's result: the status and the eleven-number replacement request (empty unless status 0).
using VxRefitResult = std::pair<int, VxJson>;

class VxComposer : public VxPersistable {
 public:
  VxComposer();
  ~VxComposer() override = default;

  // ---- Engine operations ----

  // The song being composed, composed last or handed over; nothing at first.
  std::shared_ptr<VxTune> GetSong() const { return mSong; }
  // Keeps the two pack managers (the engine's; only read) and the number of loaded phrase packs.
  int SetPacks(std::shared_ptr<const VxVoiceBanks> aInstrumentPacks, std::shared_ptr<const VxPhrasePacks> aPhrasePacks);
  // Drops the song and the style.
  void DropSong();
  // Makes aSong the song of the phrase editor's operations and drops the style.
  void SetSong(std::shared_ptr<VxTune> aSong);
  // Step one of a composition: reseeds the song generator with aSeed, assembles the song of the genre,
  // chooses the source phrases of every passage and returns the three lists for the composition
  // service. On a failure of the assembly mSong and mStyle stay nothing; on a failure of the
  // phrase choice mSong holds the partly composed song.
  VxCompositionResult StartComposition(std::int64_t aSeed, std::int64_t aGenre);
  // Step two: checks the service's "fragments" list, writes the notes into the song phrases, normalises
  // their velocities, moves them into the style's key ranges, splits the percussion, gives every
  // passage its notes and completes the song form. (0, the song) or (status, nothing).
  std::pair<int, std::shared_ptr<VxTune>> FinishComposition(const VxJson& aRecords);

  // ---- Genre style factory ----

  // A new, unbuilt style of the genre (VxNewGenreStyle), or nothing. Virtual so that a caller may
  // compose from styles of its own.
  virtual std::shared_ptr<VxRuleKit> NewGenreStyle(std::int64_t aGenre) const;

  // ---- The passes (called by the entry points in the order above; public so that each can be
  // driven on its own). They may raise VxComposeFault; the entry points report it. ----

  // Song assembly: style, tempo, arrangement and song-form draws, then the song model.
  std::pair<int, std::shared_ptr<VxTune>> AssembleSong(std::int64_t aGenre);

  // Phrase search. The result: {"status": 0, "pack", "order", "info": descriptor} or {"status": 70900261}.
  VxJson SearchPhrase(VxPcg64& aGenerator, const VxJson& aCriteria);
  // [value - d, value + d] with d = trunc(aPercent / 100.0 * aValue).
  static VxJson RangeAround(std::int64_t aValue, double aPercent);
  // Gives a song phrase two compatible sources: 0 or VX_COMPOSER_NO_PAIR.
  int ChooseSourcePair(const std::shared_ptr<VxPhrase>& aPhrase);

  // Phrase choice per passage.
  int ChoosePhrases();
  int ChooseBassPhrase(const std::shared_ptr<VxPassage>& aPassage);
  int ChooseMelodyPhrase(const std::shared_ptr<VxPassage>& aPassage);
  int ChooseDrumPhrase(const std::shared_ptr<VxPassage>& aPassage);

  // The three lists of the composition request.
  VxJson ListSeeds();
  VxJson ListStructure();
  VxJson ListSections();

  // Variation operators: recompute one passage; recompute a passage (or the passages made directly from
  // a phrase) and, depth first, everything derived from it.
  int ApplyVariation(const std::shared_ptr<VxPassage>& aPassage);
  int RecomputeFrom(const std::shared_ptr<VxPassage>& aPassage);
  int RecomputeFrom(const std::shared_ptr<VxPhrase>& aPhrase);

  // Passage variation pass and its wrappers.
  int VaryAllPassages();
  int VaryMelodyPassage(const std::shared_ptr<VxPassage>& aPassage);
  int VaryBassPassage(const std::shared_ptr<VxPassage>& aPassage);
  int VaryDrumPassage(const std::shared_ptr<VxPassage>& aPassage);

  // Completion passes. TransposeToKeyRanges returns 0 where it returns nothing.
  int FillPhraseNotes(const VxJson& aRecords);
  int TransposeToKeyRanges(const VxJson& aRecords);
  void ExpandPlacements();
  int NormalizeFragmentVelocities(const VxJson& aRecords, std::int64_t aPeakMax, std::int64_t aPeakMin);

  // The check of the service's answer that FinishComposition makes before it changes anything:
  // 0 or a VX_COMPOSER_ANSWER_ code (reported on "COMPOSER").
  int CheckCompositionAnswer(const VxJson& aRecords);

  // Percussion split.
  std::shared_ptr<VxPhrase> NewPhraseLike(const VxPhrase& aPhrase) const;
  VxDrumSplit SplitDrumPhrase(const VxPhrase& aPhrase) const;
  int SplitPercussion();
  int SplitDrumPassage(const std::shared_ptr<VxPassage>& aPassage);

  // ---- Phrase refits of the phrase editor ----

  VxRefitResult RefitFirstSource(const std::shared_ptr<VxPhrase>& aPhrase, VxPcg64& aGenerator);
  VxRefitResult RefitSecondSource(const std::shared_ptr<VxPhrase>& aPhrase, VxPcg64& aGenerator);
  VxRefitResult RefitBothSources(const std::shared_ptr<VxPhrase>& aPhrase, VxPcg64& aGenerator);
  // Replaces the phrase's notes with the record's and recomputes the passages derived from it. A record
  // that is not {"t": n, "m": n, "e": [[tick, length, pitch, velocity], ...]} with values in range is
  // refused (VX_COMPOSER_ANSWER_ codes) and the phrase keeps its notes.
  int ApplyRefitRecord(const std::shared_ptr<VxPhrase>& aPhrase, const VxJson& aRecord);

  // ---- State ----
  std::shared_ptr<VxTune> mSong;       // the song being composed or on screen
  std::shared_ptr<VxRuleKit> mStyle;   // the style that built the current song
  std::int64_t mPhrasePackCount = -1;  // phrase packs the pack draws cover (-1: none handed)
  VxPcg64 mSongGenerator{0};
  std::shared_ptr<const VxVoiceBanks> mInstrumentPacks;
  std::shared_ptr<const VxPhrasePacks> mPhrasePacks;

 private:
  // Logs the passages of the song on "COMPOSER_FRAGMENT_REPLICATE".
  void ListPassages() const;
  // The song; raises VxComposeFault(VX_COMPOSER_NO_SONG) when there is none.
  VxTune& Song() const;
  const VxPhrasePacks& PhrasePacks() const;
  const VxVoiceBanks& InstrumentPacks() const;
  // The descriptor of a source; raises VxComposeFault(VX_COMPOSER_SOURCE_NOT_FOUND) when the pack or
  // the record does not exist.
  VxJson SourceDescriptor(std::int64_t aPack, std::int64_t aRecord) const;
  // One variation wrapper of the pass.
  int VaryPassage(const std::shared_ptr<VxPassage>& aPassage, std::int64_t aSite, bool aLogFailure, int aFailureCode);
  // A refit's request: [track, group, part variation, p1, offset1, size1, p2, offset2, size2, length, 2].
  VxJson RefitRequest(const VxPhrase& aPhrase, std::int64_t aPack1, const VxJson& aInfo1, std::int64_t aPack2,
                      const VxJson& aInfo2) const;
  VxRefitResult RefitOneSource(const std::shared_ptr<VxPhrase>& aPhrase, VxPcg64& aGenerator, bool aFirst);
};

// A whole number drawn from aGenerator in 0 .. aCount - 1 (numpy's integers(0, aCount)). An empty range
// (aCount below 1) raises VxComposeFault(VX_COMPOSER_EMPTY_DRAW) naming aWhat; no draw is taken.
std::int64_t VxDrawBelow(VxPcg64& aGenerator, std::int64_t aCount, const std::string& aWhat);
