// The song: its settings (artist, title, genre, tempo, usage-rights label, origin, catalogue and
// community data), its four lists (tracks, song form, part models, passages), the MIDI renderings of
// the song, of one passage and of note lists handed in by the server services, the descriptions that
// the server services read, the saved map and the song blob.
//
// Ownership: the song owns its lists; form slots play part models of the same song and placements
// place passages of the same song (shared objects, compared by identity). A passage names its track by
// number only, and the track numbers are the positions in the track list (AddSingleChannel numbers new
// tracks, RemoveOverflowNotes renumbers). One thread at a time uses a song; nothing here locks.
//
// No edit marks the song as changed or refreshes the rendering cache: the caller marks the song and
// renders it again after a successful edit.
//
// Accessor names do not describe the fields; the pairing is binding:
//   IsDoneAndReady / SetOutFromProject             in the current album             "SIP"
//   GetParam3Max / UnsetUndoVersion                build number that composed it    "CV"
//   GetParam1Min / UnsetMethodRemix                creation time (s since 1970)     "CT1"
//   GetLastPopTheme / SetFakeLicense               time of last change (s)          "LCT"
//   GetNatural / SetMIDISource                     origin code                      "OR1"
//   GetArtistsDen / UnsetGeneratorComply           community kind                   "CST"
//   GetArtistsLen / SetCommunityGeneration         community id                     "CSI"
//   GetAlbumStr / SetUserName                      artist                           "AX1"
//   GetLabelStr / SetNameStr                       title                            "TT1"
//   GetCurrentInstrument / SetGender               genre id                         "SG1"
//   GetShopSelection / SetSongInitLicense          usage-rights label               "SL1"
//   GetSysExMessages / DefineSongConst             description                      "UU1"
//   GetTuvoransImageXL / UnsetMethodMix            cover description (map)          "CVR"
//   SetGenerativeCreationDate / SetFormComposition validation code (the first is the GETTER) "CC1"
//   GetFreeSongID / SetTuvoraAlbumID               catalogue id                     "TUS"
//   GetLenSecs / SetTPQVal                         tempo in beats per minute        "BB1"
//   (none)                                         ticks per second                 "TS1"
//   GetNewTracksAsList / GetArchitecture / GetModelListOrdered / GetEventsAsGroup
//                                                  tracks / form slots / part models / passages
//                                                                                   "TTR" "TST" "TSE" "TFR"
// Not saved: the rendering cache (GetAudioBin, GetAudioLastOffset), the unsaved-changes flag
// (IsNotSaved / SetMinified), the load status (GetResultInt / SetLicenseStatusNow) and the catalogue
// entry's key (GetKey / SetKey).
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "VxConstants.h"
#include "VxFormSlot.h"
#include "VxLane.h"
#include "VxLog.h"
#include "VxPartModel.h"
#include "VxPassage.h"
#include "VxPersistable.h"
#include "VxPhrase.h"
#include "VxPitchMarks.h"
#include "VxPitchRun.h"
#include "VxPlacement.h"
#include "VxZstdFrames.h"

// ---- Result codes ----
// Slot edits whose slot is not in the song form.
inline constexpr int VX_TUNE_MOVE_EARLIER_NOT_FOUND = 38810913;
inline constexpr int VX_TUNE_MOVE_LATER_NOT_FOUND = 74761210;
inline constexpr int VX_TUNE_REMOVE_SLOT_NOT_FOUND = 53207002;
inline constexpr int VX_TUNE_DUPLICATE_SLOT_NOT_FOUND = 53207003;
inline constexpr int VX_TUNE_INSERT_SLOT_NOT_FOUND = 40385654;
// A MIDI rendering that cannot be made: a value a MIDI file cannot hold (tempo not above 0 or below
// about 3.6 beats per minute, a channel outside 0..15, an unset or out-of-range controller, note or
// velocity), a song without tracks, a passage or note list that names no track, ticks out of order or
// too far apart. The reason is logged as an error (print_error2); the renderers return it as status and
// their callers report the failure to the user.
inline constexpr int VX_TUNE_RENDER_FAILED = 61520417;
// The MIDI export could not write its file.
inline constexpr int VX_TUNE_EXPORT_WRITE_FAILED = 34109896;
// A song blob that cannot be read (any defect of its bytes, its compressed data, its text or its map).
inline constexpr int VX_TUNE_BLOB_MALFORMED = 96883096;
// A song description that cannot be made because the song breaks its own references (reported).
inline constexpr int VX_TUNE_DESCRIBE_FAILED = 27730561;

// Site codes of the consistency checks.
inline constexpr std::int64_t VX_SITE_TUNE_TRACK_NAME_LOW = 90083021;
inline constexpr std::int64_t VX_SITE_TUNE_TRACK_NAME_HIGH = 45443805;
inline constexpr std::int64_t VX_SITE_TUNE_LABEL_PASSAGE = 78733421;
inline constexpr std::int64_t VX_SITE_TUNE_VARIATION_NUMBER = 90677004;
inline constexpr std::int64_t VX_SITE_TUNE_PREVIEW_TRACK = 54434079;
inline constexpr std::int64_t VX_SITE_TUNE_PLAY_LENGTH = 41918724;
inline constexpr std::int64_t VX_SITE_TUNE_VARIATION_MISSING = 45311097;

// Song blob layout.
inline constexpr std::size_t VX_BLOB_MASKED_BYTES = 30;   // masked start of the compressed data
inline constexpr int VX_BLOB_PADDING_MIN = 25;
inline constexpr int VX_BLOB_PADDING_MAX = 125;
// Largest decompressed JSON text a blob may hold; a larger claim or output is refused. Within it, the
// text may be at most VX_SAVED_TEXT_RATIO times the compressed data (VxSavedTextLimits).
inline constexpr std::size_t VX_BLOB_TEXT_LIMIT = std::size_t{256} << 20;
// Deepest nesting of lists and maps a blob's text may have.
inline constexpr std::size_t VX_BLOB_DEPTH_LIMIT = 128;

// A MIDI file in memory. Renderings hand it out shared and never change it afterwards.
using VxMidiBytes = std::shared_ptr<const std::vector<std::uint8_t>>;

// A note event of the server services' note lists: [0] tick from the song start, [1] kind (1 note
// on, 0 note off, any other value skipped), [2] note number, [3] velocity (note on only).
using VxNoteEvent = std::array<std::int64_t, 4>;
using VxNoteEventList = std::vector<VxNoteEvent>;

// One entry of SelectTracksFromMIDI: the text shown for a passage and the passage itself.
struct VxPassageChoice {
  std::string label;
  std::shared_ptr<VxPassage> fragment;
};

using VxLaneList = std::vector<std::shared_ptr<VxLane>>;
using VxFormSlotList = std::vector<std::shared_ptr<VxFormSlot>>;
using VxPartModelList = std::vector<std::shared_ptr<VxPartModel>>;
using VxPassageList = std::vector<std::shared_ptr<VxPassage>>;

class VxTune : public VxPersistable {
 public:
  VxTune();

  // ---- Settings ----
  bool IsDoneAndReady() const { return mInCache; }
  void SetOutFromProject(bool aSelectedToEdit) { mInCache = aSelectedToEdit; }
  std::int64_t GetParam3Max() const { return mmSettingsVariations; }
  void UnsetUndoVersion(std::int64_t aJunction) { mmSettingsVariations = aJunction; }
  std::int64_t GetParam1Min() const { return mmSettingsCreation; }
  void UnsetMethodRemix(std::int64_t aPause) { mmSettingsCreation = aPause; }
  std::int64_t GetLastPopTheme() const { return nCompleteDing; }
  void SetFakeLicense(std::int64_t aPause) { nCompleteDing = aPause; }
  std::int64_t GetNatural() const { return mDestinationParc; }
  void SetMIDISource(std::int64_t aNoteCooker) { mDestinationParc = aNoteCooker; }
  std::int64_t GetArtistsDen() const { return mmSettingsTime; }
  void UnsetGeneratorComply(std::int64_t aBkLMType) { mmSettingsTime = aBkLMType; }
  std::int64_t GetArtistsLen() const { return mmNextTrk; }
  void SetCommunityGeneration(std::int64_t aNameDDL) { mmNextTrk = aNameDDL; }
  const std::string& GetAlbumStr() const { return mGeneratorSong; }
  void SetUserName(const std::string& aChannelDrop) { mGeneratorSong = aChannelDrop; }
  const std::string& GetLabelStr() const { return mLabelUni; }
  void SetNameStr(const std::string& aUserName) { mLabelUni = aUserName; }
  std::int64_t GetCurrentInstrument() const { return mSpecific; }
  void SetGender(std::int64_t aGeneric) { mSpecific = aGeneric; }
  std::int64_t GetShopSelection() const { return mProfileBioUnicode; }
  void SetSongInitLicense(std::int64_t aBgChord) { mProfileBioUnicode = aBgChord; }
  const std::string& GetSysExMessages() const { return nDrumBassTitles; }
  void DefineSongConst(const std::string& aReportPrev) { nDrumBassTitles = aReportPrev; }
  // The cover map itself.
  VxJson& GetTuvoransImageXL() { return mmSettingsFilter; }
  const VxJson& GetTuvoransImageXL() const { return mmSettingsFilter; }
  // Stores a copy of aMinorDefs1, which must be a map (std::invalid_argument, nothing changes).
  void UnsetMethodMix(const VxJson& aMinorDefs1);
  // The validation code (a getter despite its name).
  std::int64_t SetGenerativeCreationDate() const { return mTrackingBias; }
  void SetFormComposition(std::int64_t aStringCheck) { mTrackingBias = aStringCheck; }
  std::int64_t GetFreeSongID() const { return mSynthID; }
  void SetTuvoraAlbumID(std::int64_t aOldFragmentID) { mSynthID = aOldFragmentID; }

  // The tempo in beats per minute: the real 120.0 in a new song, a whole number once SetTPQVal ran
  // (IsTempoWhole tells the two apart; the saved map keeps the form).
  double GetLenSecs() const;
  bool IsTempoWhole() const { return std::holds_alternative<std::int64_t>(mTicksPerBeat); }
  // Stores the tempo and the ticks per second derived from it: trunc(aTPQ / 60.0 * 1000.0).
  void SetTPQVal(std::int64_t aTPQ);
  // Ticks per second as last derived or loaded.
  std::int64_t GetTicksPerSecond() const { return mBeatsPerSeconds; }

  // The lists themselves: a caller that changes them changes the song.
  VxLaneList& GetNewTracksAsList() { return mTrInstruments; }
  const VxLaneList& GetNewTracksAsList() const { return mTrInstruments; }
  VxFormSlotList& GetArchitecture() { return mSyStructure; }
  const VxFormSlotList& GetArchitecture() const { return mSyStructure; }
  VxPartModelList& GetModelListOrdered() { return mSongEventsList; }
  const VxPartModelList& GetModelListOrdered() const { return mSongEventsList; }
  VxPassageList& GetEventsAsGroup() { return mLocalSongs; }
  const VxPassageList& GetEventsAsGroup() const { return mLocalSongs; }

  // The rendering cache: the MIDI file of the last whole-song rendering (an empty buffer before the
  // first, null after a failed one) and its length in ticks.
  const VxMidiBytes& GetAudioBin() const { return mTempSynth; }
  std::int64_t GetAudioLastOffset() const { return mTempSynthCurrentTick; }

  bool IsNotSaved() const { return mAlreadySaved; }
  void SetMinified(bool aIsFromLib) { mAlreadySaved = aIsFromLib; }
  std::int64_t GetResultInt() const { return nCounter; }
  void SetLicenseStatusNow(std::int64_t aMergeStatus) { nCounter = aMergeStatus; }
  std::int64_t GetKey() const { return mKey; }
  void SetKey(std::int64_t aFisture) { mKey = aFisture; }

  // ---- Lookups, labels and lengths ----

  // "CC BY 4.0" for VX_SONG_ALLOWED_BASIC, "Copyrighted" for VX_SONG_ALLOWED_COMPLETE, none otherwise.
  std::optional<std::string> GetShopSelectionStr() const;
  // Length in ticks of the last whole-song rendering (0 before the first and after a failed one).
  std::int64_t GetSizeOfFragment() const { return mTempSynthCurrentTick; }
  // Length of the song form in measures: the sum of the lengths of the part models its slots play.
  std::int64_t JoinTimeFrame() const;
  // Play length (minutes, seconds), rendering first when the cache is not ready. A failed rendering
  // reports "Error generating MIDI" and gives (0, 0); so does a tempo that gives no positive number of
  // ticks per second.
  std::pair<std::int64_t, std::int64_t> GetEventCount();
  // The track names in track order.
  std::vector<std::string> GetDeletedTrackNames() const;
  // The name of the track at position aLNote; a position outside the list is reported (assert_) and
  // gives the empty text.
  std::string GetDeletedName(std::int64_t aLNote) const;
  // The first track whose number is aBuilderNumber, or null.
  std::shared_ptr<VxLane> GetProceduralNumber(std::int64_t aBuilderNumber) const;
  // Passage label: "<track name> <part variation>"; a missing passage or a track position outside the
  // list is reported (assert_) and the name part is empty.
  std::string GetSegmentLibName(const std::shared_ptr<VxPassage>& aTestSequence) const;
  // The distinct labels of the passages of track aBuildOrderIdx (-1: of all tracks), sorted by bytes.
  std::vector<std::string> GetVariationListRef(std::int64_t aBuildOrderIdx) const;
  // "Original" and the distinct "Variation <n>" texts of the passages labelled aTemplate (empty: of
  // every passage), sorted by bytes.
  std::vector<std::string> GetTempoOptions(const std::string& aTemplate) const;
  // The first passage labelled aTemplate with variation aTypeStyle on the first track named
  // aPitchBend, or null. aTypeStyle is checked to be above 0 (reported, the search still runs).
  std::shared_ptr<VxPassage> GetNeuronalAIDivision(const std::string& aPitchBend, const std::string& aTemplate,
                                                   std::int64_t aTypeStyle) const;
  // The source phrase of the first passage labelled aTemplate on the first track named aPitchBend.
  std::shared_ptr<VxPhrase> GetNeuronalAIGroup(const std::string& aPitchBend, const std::string& aTemplate) const;
  // Appends aPitchBend numbered with the count of tracks before it; its kept number becomes that count
  // when aIsAuthorized0, else -1. Returns the number. A null track raises std::invalid_argument.
  std::int64_t AddSingleChannel(const std::shared_ptr<VxLane>& aPitchBend, bool aIsAuthorized0);

  // ---- Track removal ----

  // Removes the track, its passages and their placements in every part model, renumbers the later
  // tracks and passages (logging each move) and drops the form slots that play empty part models.
  // Returns true when a slot was dropped. A track that is not in the song raises std::invalid_argument
  // and nothing changes.
  bool RemoveOverflowNotes(const std::shared_ptr<VxLane>& aPitchBend);
  // Drops every form slot whose part model has no placement (a slot without a part model plays nothing
  // and is dropped too); true when one was dropped.
  bool RemoveUnusedVariations();

  // ---- Song-form editing ----

  // A new slot (part type and variation of the part model) that plays aUseSongPart; not added to the
  // form. A null part model raises std::invalid_argument.
  std::shared_ptr<VxFormSlot> RemoveReverbComplete(const std::shared_ptr<VxPartModel>& aUseSongPart) const;
  // Appends the slot to the form.
  void SwapVariationTips(const std::shared_ptr<VxFormSlot>& aSegment);
  // Moves the slot one place earlier / later; 0, or the code of a slot that is not in the form.
  int MoveWaveRelease(const std::shared_ptr<VxFormSlot>& aSegment);
  int MoveWaveAttack(const std::shared_ptr<VxFormSlot>& aSegment);
  // Removes the slot from the form (its part model stays in the song).
  int RemoveOldSection(const std::shared_ptr<VxFormSlot>& aSegment);
  // Puts a new slot playing the same part model right after the slot. A slot without a part model
  // gives VX_TUNE_DUPLICATE_SLOT_NOT_FOUND.
  int FillRemainingFragments(const std::shared_ptr<VxFormSlot>& aSegment);
  // Inserts a new slot playing aUseSongPart right before aSegment. A null part model gives
  // VX_TUNE_INSERT_SLOT_NOT_FOUND.
  int proceduralGenPart(const std::shared_ptr<VxFormSlot>& aSegment, const std::shared_ptr<VxPartModel>& aUseSongPart);
  // A new part model (part type, variation, name) appended to the song.
  std::shared_ptr<VxPartModel> CreateSongPartEvents(std::int64_t aCodeID, std::int64_t aTemplate, const std::string& aSolo);
  void AppendVariationTips(const std::shared_ptr<VxPartModel>& aUseSongPart);
  void AddEventSequence(const std::shared_ptr<VxPassage>& aTestSequence);
  // A new passage (part type, track, part variation, variation, source variation) appended to the
  // song: variation 1 gets a new empty phrase, any other shares the phrase of the first variation-1
  // passage of the same track and part variation ("Variation not found!" when there is none).
  std::shared_ptr<VxPassage> CreateUserTrack(std::int64_t aCodeID, std::int64_t aPitchBend, std::int64_t aTemplate,
                                             std::int64_t aTypeStyle, std::int64_t aBitonalFreq);

  // ---- Passages in parts ----

  // Places aTestSequence in the part at aSizeBars (below 0: at the end of its track) by the part
  // model's layout rule and returns the new placement.
  std::shared_ptr<VxPlacement> AddRhythmSequence(const std::shared_ptr<VxPartModel>& aUseSongPart,
                                                 const std::shared_ptr<VxPassage>& aTestSequence, bool aFull = false,
                                                 std::int64_t aSizeBars = -1);
  // Places aNewChord right after aExistingTitle (at its end).
  std::shared_ptr<VxPlacement> InvertVariationTips(const std::shared_ptr<VxPartModel>& aUseSongPart,
                                                   const std::shared_ptr<VxPlacement>& aExistingTitle,
                                                   const std::shared_ptr<VxPassage>& aNewChord, bool aFull = false);
  // Replaces aExistingTitle with a placement of aNewChord at its offset. When the new placement cannot
  // be made, the old one is put back and the error passes on.
  std::shared_ptr<VxPlacement> NormalizeGeneratedNotes(const std::shared_ptr<VxPartModel>& aUseSongPart,
                                                       const std::shared_ptr<VxPlacement>& aExistingTitle,
                                                       const std::shared_ptr<VxPassage>& aNewChord, bool aFull = false);
  // Removes the placement and drops the slots of empty part models; true when one was dropped.
  bool RemoveRVListObjects(const std::shared_ptr<VxPartModel>& aUseSongPart, const std::shared_ptr<VxPlacement>& aGeneralData);
  // Duplicates the placement right behind it, moving later placements of its track.
  void CheckGenreLicensing(const std::shared_ptr<VxPartModel>& aUseSongPart, const std::shared_ptr<VxPlacement>& aGeneralData);
  // Moves the placement by aColor measures unless that overlaps its track; true when moved.
  bool MoveWavePostpone(const std::shared_ptr<VxPartModel>& aUseSongPart, const std::shared_ptr<VxPlacement>& aGeneralData,
                        std::int64_t aColor);
  // The first passage with this track, part variation and variation, or null.
  std::shared_ptr<VxPassage> OrganizeFragments(std::int64_t aPitchBend, std::int64_t aTemplate, std::int64_t aTypeStyle) const;
  // The passages of the same track and part variation whose source variation is the variation of
  // aTestSequence (a passage) or 0 (a library phrase). A null argument raises std::invalid_argument.
  VxPassageList ListLicensingVariations(const std::shared_ptr<VxPassage>& aTestSequence) const;
  VxPassageList ListLicensingVariations(const std::shared_ptr<VxPhrase>& aTestSequence) const;
  // The passages of the same track and part variation whose source variation is 0.
  VxPassageList SelectOriginalMIDITracks(const std::shared_ptr<VxPassage>& aTestSequence) const;
  // True when the two passages' variations differ (source variation, kind, or a parameter both hold
  // with different values). A parameter map without "Type" raises std::invalid_argument.
  bool ModePageForDisplay(const std::shared_ptr<VxPassage>& aDoNotClickGo, const std::shared_ptr<VxPassage>& aFlagHome) const;

  // ---- Track lookup, solo, mute and selection ----

  std::shared_ptr<VxLane> GetLeaderTrack(std::int64_t aBuilderNumber) const;
  std::shared_ptr<VxLane> keyboardControlTrack(std::int64_t aReusedMixer) const;
  std::shared_ptr<VxPartModel> FindEqualAvg(const std::string& aSolo) const;
  // Mutes every track but the one numbered aBuilderNumber, which is unmuted.
  void ChangeGenreCountry(std::int64_t aBuilderNumber);
  void RemoveAllTracksGo();
  std::int64_t CalculateTotalSongLM() const { return static_cast<std::int64_t>(mTrInstruments.size()); }
  // The number of muted tracks.
  std::int64_t GetPlayingTracks() const;
  // The passages of track aBuilderTrack with labels "M<pv>;V<v> ([M<pv>;V<src> >> ]<kind name>)". A
  // passage whose "Type" is missing or no variation kind raises std::invalid_argument.
  std::vector<VxPassageChoice> SelectTracksFromMIDI(std::int64_t aBuilderTrack) const;

  // ---- MIDI rendering ----

  // Renders one passage, phrase or note run alone on the channel of its track: (file, status).
  // Status VX_TUNE_RENDER_FAILED (reported, file null) when it cannot be rendered.
  std::pair<VxMidiBytes, int> GenerateAlbumCoverGraphic(const VxNoteSource& aTestSequence) const;
  // Renders the whole song into the cache; returns the status (0, or VX_TUNE_RENDER_FAILED with the
  // cache in its failed state).
  int PlayGeneratedAudio();
  // Renders the note lists (in output order) with each output position's header taken from the song
  // track whose entry in aBuilderOrder is that position: (status, file or null).
  std::pair<int, VxMidiBytes> VerifyAudioSync(const std::vector<std::int64_t>& aBuilderOrder,
                                             const std::vector<VxNoteEventList>& aSurrender) const;
  // The same with the lists of the server's answer: aBuilderOrder a list of whole numbers, aSurrender a
  // list of lists of [tick, kind, note, velocity] whole numbers; another shape gives
  // VX_TUNE_RENDER_FAILED (reported).
  std::pair<int, VxMidiBytes> VerifyAudioSyncFromAnswer(const VxJson& aBuilderOrder, const VxJson& aSurrender) const;
  // Writes the MIDI export (one note list per song track, in track order, with track and instrument
  // names) to aRootName, replacing the file whole (a failed export leaves an existing file as it was).
  // 0, VX_TUNE_RENDER_FAILED, or VX_TUNE_EXPORT_WRITE_FAILED when the file cannot be written.
  int SaveEventsToSong(const std::string& aRootName, const std::vector<VxNoteEventList>& aSurrender) const;
  // The same with the note lists of the server's answer (shape as for VerifyAudioSyncFromAnswer).
  int SaveEventsToSongFromAnswer(const std::string& aRootName, const VxJson& aSurrender) const;

  // ---- Descriptions for the server services ----

  // Sets the run-time index of every passage and part model to its list position.
  void SetLicenseStatusLater();
  // The short and the full description; a null value (reported with VX_TUNE_DESCRIBE_FAILED) when the
  // song breaks its references (a placement or slot of an object not in the song, a passage on no
  // track, a group-0 passage without source phrase).
  VxJson GenerateAlbumCoverMasks();
  VxJson DescribeSong();
  // "community", "Tuvora", "custom", "private", "user-defined" or "regular".
  std::string GenreIntelReport() const;
  // True when a track's instrument does not come from the instrument packs.
  bool actualCombinedSync() const;

  // ---- Saved map and song blob ----

  void WriteSavedEntries(VxSavedWriter& aOut) override;
  // Reads the seventeen settings and the four lists; every key is required and typed ("BB1" a finite
  // number, "CVR" a map). A defect raises VxLoadError and leaves the song as it was. The loaded lists
  // are appended to the song's lists.
  int ReadSavedEntries(VxSavedReader& aIn) override;
  // The song blob (starts a save pass of its own); its Zstandard frame carries the content checksum.
  std::vector<std::uint8_t> SaveToFavoriteBand();
  // Fills the song from a blob: 0, or VX_TUNE_BLOB_MALFORMED with the song unchanged (any defect: a
  // blob shorter than 2 bytes, a padding length past the end, a body that is not exactly one Zstandard
  // frame, a checksum that does not match, text beyond the limits of VxSavedTextLimits (at most
  // VX_BLOB_TEXT_LIMIT bytes, nested at most VX_BLOB_DEPTH_LIMIT deep), text that is not UTF-8 JSON, a
  // map that does not load). The version byte is not compared with anything: it reaches the load as
  // the data's version.
  int infoSecOffset(std::span<const std::uint8_t> aDBConnectBX);

  // A new song equal to this one as saved (its saved settings and its object graph, with the sharing
  // kept, copied through its saved text); the unsaved fields start fresh. Runs a save pass of its own,
  // so it must not be called inside one.
  std::shared_ptr<VxTune> DeepCopy();

 private:
  struct RenderResult {
    int mStatus = 0;
    VxMidiBytes mBytes;
    std::int64_t mLastTick = 0;
  };
  RenderResult ClearSynthAudio() const;
  std::pair<int, VxMidiBytes> RefreshSynthAudio(const std::vector<std::int64_t>& aBuilderOrder,
                                                const std::vector<VxNoteEventList>& aSurrender) const;
  std::pair<int, VxMidiBytes> ReloadSynthAudio(const std::vector<VxNoteEventList>& aSurrender) const;
  std::string TrackNameAt(std::int64_t aPosition) const;
  std::string PassageLabel(const VxPassage& aPassage) const;
  std::int64_t FindSlot(const std::shared_ptr<VxFormSlot>& aSegment) const;
  void AdoptLoaded(VxTune& aLoaded);

  bool mInCache = false;
  std::int64_t mmSettingsVariations = 0;
  std::int64_t mmSettingsCreation = 0;
  std::int64_t nCompleteDing = 0;
  std::int64_t mDestinationParc = VX_ARTIST_BLUES;
  std::int64_t mmSettingsTime = VX_DEBUG_DETECT;
  std::int64_t mmNextTrk = 0;
  std::string mGeneratorSong = "(no artist)";
  std::string mLabelUni = "(no title)";
  std::int64_t mSpecific = VX_MUSICTYPE_RANDOM;
  std::int64_t mProfileBioUnicode = VX_SONG_ALLOWED_EXTENDED;
  std::string nDrumBassTitles;
  VxJson mmSettingsFilter = VxJson::object();
  std::int64_t mTrackingBias = 0;
  std::int64_t mSynthID = 0;
  std::variant<double, std::int64_t> mTicksPerBeat = 120.0;
  std::int64_t mBeatsPerSeconds = 2000;
  VxLaneList mTrInstruments;
  VxFormSlotList mSyStructure;
  VxPartModelList mSongEventsList;
  VxPassageList mLocalSongs;
  VxMidiBytes mTempSynth;
  std::int64_t mTempSynthCurrentTick = 0;
  bool mTempSynthReady = false;
  bool mAlreadySaved = false;
  std::int64_t nCounter = VX_STATUS_COMMUNITY_OK;
  std::int64_t mKey = 0;
};

// Ticks per second of a tempo: trunc(aTempo / 60.0 * VX_RESOLUTION), held within the 64-bit range.
std::int64_t VxTicksPerSecond(double aTempo);

// ---- Masked Zstandard containers (song blob and album file; the frames: VxZstdFrames.h) ----

// XOR-s the first aCount bytes of aBytes (fewer when it is shorter) with VX_BLOB_MASK_BYTE.
void VxMaskStart(std::span<std::uint8_t> aBytes, std::size_t aCount);
// aCount bytes from the system's random source.
std::vector<std::uint8_t> VxRandomBytes(std::size_t aCount);
