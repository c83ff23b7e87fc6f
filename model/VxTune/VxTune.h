// The song: its settings (artist, title, genre, tempo, usage-rights label, origin, catalogue and
// community data), its four lists (tracks, song form, part models, passages), the MIDI renderings of
// the song, of one passage and of note lists handed in by the server services, the descriptions that
// the server services read, the saved map and the song blob.
//
// Ownership: the song owns its lists; form slots play part models of the same song and placements
// place passages of the same song (shared objects, compared by identity). A passage names its track by
// number only, and the track numbers are the positions in the track list (AddTrack numbers new
// tracks, RemoveTrack renumbers). One thread at a time uses a song; nothing here locks.
//
// No edit marks the song as changed or refreshes the rendering cache: the caller marks the song and
// renders it again after a successful edit.
//
// Saved keys: in album "SIP", composer build "CV", creation time "CT1" and last change "LCT" (seconds
// since 1970), origin "OR1", community kind "CST" and id "CSI", artist "AX1", title "TT1", genre "SG1",
// usage rights "SL1", description "UU1", cover "CVR", validation code "CC1", song id "TUS", tempo in
// beats per minute "BB1", ticks per second "TS1", and the lists "TTR", "TST", "TSE", "TFR".
// Not saved: the rendering cache, the unsaved-changes flag, the load status and the catalogue key.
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
// too far apart, a song beyond the bounds of a rendering (VX_SONG_RENDER_EVENTS_MAX and the others),
// or no memory left for it. The reason is logged as an error (LogError); the renderers return it as status and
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
inline constexpr std::size_t VX_BLOB_MASKED_BYTES = 30;  // masked start of the compressed data
inline constexpr int VX_BLOB_PADDING_MIN = 25;
inline constexpr int VX_BLOB_PADDING_MAX = 125;
// Largest decompressed JSON text a blob may hold; a larger claim or output is refused. Within it, the
// text may be at most VX_SAVED_TEXT_RATIO times the compressed data (VxSavedTextLimits).
inline constexpr std::size_t VX_BLOB_TEXT_LIMIT = std::size_t{256} << 20;
// Deepest nesting of lists and maps a blob's text may have.
inline constexpr std::size_t VX_BLOB_DEPTH_LIMIT = 128;

// What a rendering of the whole song may hold: a song within these plays for more than a day with
// hundreds of notes a second. A song beyond any of them is refused (VX_TUNE_RENDER_FAILED) before
// anything is built for it, so that a few bytes of song never cost gigabytes.
inline constexpr std::size_t VX_SONG_RENDER_EVENTS_MAX = std::size_t{1} << 20;      // note-ons and note-offs
inline constexpr std::size_t VX_SONG_RENDER_PLACEMENTS_MAX = std::size_t{1} << 18;  // placements of all slots
inline constexpr std::int64_t VX_SONG_RENDER_MEASURES_MAX = std::int64_t{1} << 16;  // song form and placements

// A MIDI file in memory. Renderings hand it out shared and never change it afterwards.
using VxMidiBytes = std::shared_ptr<const std::vector<std::uint8_t>>;

// A note event of the server services' note lists: [0] tick from the song start, [1] kind (1 note
// on, 0 note off, any other value skipped), [2] note number, [3] velocity (note on only).
using VxNoteEvent = std::array<std::int64_t, 4>;
using VxNoteEventList = std::vector<VxNoteEvent>;

// One entry of ListPassageChoices: the text shown for a passage and the passage itself.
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
  bool IsInAlbum() const { return mInAlbum; }
  void SetInAlbum(bool aInAlbum) { mInAlbum = aInAlbum; }
  std::int64_t GetComposerBuild() const { return mComposerBuild; }
  void SetComposerBuild(std::int64_t aBuild) { mComposerBuild = aBuild; }
  std::int64_t GetCreationTime() const { return mCreationTime; }
  void SetCreationTime(std::int64_t aTime) { mCreationTime = aTime; }
  std::int64_t GetLastChangeTime() const { return mLastChangeTime; }
  void SetLastChangeTime(std::int64_t aTime) { mLastChangeTime = aTime; }
  std::int64_t GetOrigin() const { return mOrigin; }
  void SetOrigin(std::int64_t aOrigin) { mOrigin = aOrigin; }
  std::int64_t GetCommunityKind() const { return mCommunityKind; }
  void SetCommunityKind(std::int64_t aSongKind) { mCommunityKind = aSongKind; }
  std::int64_t GetCommunityId() const { return mCommunityId; }
  void SetCommunityId(std::int64_t aCommunityId) { mCommunityId = aCommunityId; }
  const std::string& GetArtist() const { return mArtist; }
  void SetArtist(const std::string& aArtist) { mArtist = aArtist; }
  const std::string& GetTitle() const { return mTitle; }
  void SetTitle(const std::string& aTitle) { mTitle = aTitle; }
  std::int64_t GetGenre() const { return mGenre; }
  void SetGenre(std::int64_t aGenre) { mGenre = aGenre; }
  std::int64_t GetUsageRights() const { return mUsageRights; }
  void SetUsageRights(std::int64_t aRights) { mUsageRights = aRights; }
  const std::string& GetDescription() const { return mDescription; }
  void SetDescription(const std::string& aDescription) { mDescription = aDescription; }
  // The cover map itself.
  VxJson& GetCover() { return mCover; }
  const VxJson& GetCover() const { return mCover; }
  // Stores a copy of aCover, which must be a map (std::invalid_argument, nothing changes).
  void SetCover(const VxJson& aCover);
  std::int64_t GetValidationCode() const { return mValidationCode; }
  void SetValidationCode(std::int64_t aValidationCode) { mValidationCode = aValidationCode; }
  std::int64_t GetSongId() const { return mSongId; }
  void SetSongId(std::int64_t aSongId) { mSongId = aSongId; }

  // The tempo in beats per minute: the real 120.0 in a new song, a whole number once SetTempo ran
  // (IsTempoWhole tells the two apart; the saved map keeps the form).
  double GetTempo() const;
  bool IsTempoWhole() const { return std::holds_alternative<std::int64_t>(mTempo); }
  // Stores the tempo and the ticks per second derived from it: trunc(aTempo / 60.0 * 1000.0).
  void SetTempo(std::int64_t aTempo);
  // Ticks per second as last derived or loaded.
  std::int64_t GetTicksPerSecond() const { return mTicksPerSecond; }

  // The lists themselves: a caller that changes them changes the song.
  VxLaneList& GetTracks() { return mTracks; }
  const VxLaneList& GetTracks() const { return mTracks; }
  VxFormSlotList& GetForm() { return mForm; }
  const VxFormSlotList& GetForm() const { return mForm; }
  VxPartModelList& GetPartModels() { return mPartModels; }
  const VxPartModelList& GetPartModels() const { return mPartModels; }
  VxPassageList& GetPassages() { return mPassages; }
  const VxPassageList& GetPassages() const { return mPassages; }

  // The rendering cache: the MIDI file of the last whole-song rendering (an empty buffer before the
  // first, null after a failed one) and its length in ticks.
  const VxMidiBytes& GetRenderedMidi() const { return mRenderedMidi; }
  std::int64_t GetRenderedLastTick() const { return mRenderedTicks; }

  bool HasUnsavedChanges() const { return mUnsavedChanges; }
  void SetUnsavedChanges(bool aUnsaved) { mUnsavedChanges = aUnsaved; }
  std::int64_t GetLoadStatus() const { return mLoadStatus; }
  void SetLoadStatus(std::int64_t aStatus) { mLoadStatus = aStatus; }
  std::int64_t GetKey() const { return mKey; }
  void SetKey(std::int64_t aKey) { mKey = aKey; }

  // ---- Lookups, labels and lengths ----

  // "CC BY 4.0" for VX_RIGHTS_CC_BY, "Copyrighted" for VX_RIGHTS_COPYRIGHTED, none otherwise.
  std::optional<std::string> GetUsageRightsLabel() const;
  // Length in ticks of the last whole-song rendering (0 before the first and after a failed one).
  std::int64_t GetRenderedLengthTicks() const { return mRenderedTicks; }
  // Length of the song form in measures: the sum of the lengths of the part models its slots play.
  std::int64_t GetFormLength() const;
  // Play length (minutes, seconds), rendering first when the cache is not ready. A failed rendering
  // reports "Error generating MIDI" and gives (0, 0); so does a tempo that gives no positive number of
  // ticks per second.
  std::pair<std::int64_t, std::int64_t> GetPlayLength();
  // The track names in track order.
  std::vector<std::string> GetTrackNames() const;
  // The name of the track at position aIndex; a position outside the list is reported (ReportIfFalse) and
  // gives the empty text.
  std::string GetTrackName(std::int64_t aIndex) const;
  // The first track whose number is aTrackNumber, or null.
  std::shared_ptr<VxLane> FindTrackByNumber(std::int64_t aTrackNumber) const;
  // Passage label: "<track name> <part variation>"; a missing passage or a track position outside the
  // list is reported (ReportIfFalse) and the name part is empty.
  std::string GetPassageLabel(const std::shared_ptr<VxPassage>& aPassage) const;
  // The distinct labels of the passages of track aTrackNumber (-1: of all tracks), sorted by bytes.
  std::vector<std::string> GetPassageLabels(std::int64_t aTrackNumber) const;
  // "Original" and the distinct "Variation <n>" texts of the passages labelled aModelNumber (empty: of
  // every passage), sorted by bytes.
  std::vector<std::string> GetVariationLabels(const std::string& aLabel) const;
  // The first passage labelled aModelNumber with variation aVariation on the first track named
  // aTrackNumber, or null. aVariation is checked to be above 0 (reported, the search still runs).
  std::shared_ptr<VxPassage> FindLabelledPassage(const std::string& aTrackName, const std::string& aLabel,
                                                 std::int64_t aVariation) const;
  // The source phrase of the first passage labelled aModelNumber on the first track named aTrackNumber.
  std::shared_ptr<VxPhrase> FindLabelledSourcePhrase(const std::string& aTrackName, const std::string& aLabel) const;
  // Appends aTrackNumber numbered with the count of tracks before it; its kept number becomes that count
  // when aKeepNumber, else -1. Returns the number. A null track raises std::invalid_argument.
  std::int64_t AddTrack(const std::shared_ptr<VxLane>& aTrack, bool aKeepNumber);

  // ---- Track removal ----

  // Removes the track, its passages and their placements in every part model, renumbers the later
  // tracks and passages (logging each move) and drops the form slots that play empty part models.
  // Returns true when a slot was dropped. A track that is not in the song raises std::invalid_argument
  // and nothing changes.
  bool RemoveTrack(const std::shared_ptr<VxLane>& aTrack);
  // Drops every form slot whose part model has no placement (a slot without a part model plays nothing
  // and is dropped too); true when one was dropped.
  bool DropEmptyFormSlots();

  // ---- Song-form editing ----

  // A new slot (part type and variation of the part model) that plays aPartModel; not added to the
  // form. A null part model raises std::invalid_argument.
  std::shared_ptr<VxFormSlot> MakeFormSlot(const std::shared_ptr<VxPartModel>& aPartModel) const;
  // Appends the slot to the form.
  void AppendFormSlot(const std::shared_ptr<VxFormSlot>& aSlot);
  // Moves the slot one place earlier / later; 0, or the code of a slot that is not in the form.
  int MoveFormSlotEarlier(const std::shared_ptr<VxFormSlot>& aSlot);
  int MoveFormSlotLater(const std::shared_ptr<VxFormSlot>& aSlot);
  // Removes the slot from the form (its part model stays in the song).
  int RemoveFormSlot(const std::shared_ptr<VxFormSlot>& aSlot);
  // Puts a new slot playing the same part model right after the slot. A slot without a part model
  // gives VX_TUNE_DUPLICATE_SLOT_NOT_FOUND.
  int DuplicateFormSlot(const std::shared_ptr<VxFormSlot>& aSlot);
  // Inserts a new slot playing aPartModel right before aSlot. A null part model gives
  // VX_TUNE_INSERT_SLOT_NOT_FOUND.
  int InsertFormSlot(const std::shared_ptr<VxFormSlot>& aSlot, const std::shared_ptr<VxPartModel>& aPartModel);
  // A new part model (part type, variation, name) appended to the song.
  std::shared_ptr<VxPartModel> CreatePartModel(std::int64_t aPartType, std::int64_t aModelNumber,
                                               const std::string& aName);
  void AddPartModel(const std::shared_ptr<VxPartModel>& aPartModel);
  void AddPassage(const std::shared_ptr<VxPassage>& aPassage);
  // A new passage (part type, track, part variation, variation, source variation) appended to the
  // song: variation 1 gets a new empty phrase, any other shares the phrase of the first variation-1
  // passage of the same track and part variation ("Variation not found!" when there is none).
  std::shared_ptr<VxPassage> CreatePassage(std::int64_t aPartType, std::int64_t aTrackNumber, std::int64_t aModelNumber,
                                           std::int64_t aVariation, std::int64_t aSourceVariation);

  // ---- Passages in parts ----

  // Places aPassage in the part at aOffset (below 0: at the end of its track) by the part
  // model's layout rule and returns the new placement.
  std::shared_ptr<VxPlacement> Place(const std::shared_ptr<VxPartModel>& aPartModel,
                                     const std::shared_ptr<VxPassage>& aPassage, bool aFull = false,
                                     std::int64_t aOffset = -1);
  // Places aPassage right after aPlacement (at its end).
  std::shared_ptr<VxPlacement> PlaceAfter(const std::shared_ptr<VxPartModel>& aPartModel,
                                          const std::shared_ptr<VxPlacement>& aPlacement,
                                          const std::shared_ptr<VxPassage>& aPassage, bool aFull = false);
  // Replaces aPlacement with a placement of aPassage at its offset. When the new placement cannot
  // be made, the old one is put back and the error passes on.
  std::shared_ptr<VxPlacement> ReplacePlacement(const std::shared_ptr<VxPartModel>& aPartModel,
                                                const std::shared_ptr<VxPlacement>& aPlacement,
                                                const std::shared_ptr<VxPassage>& aPassage, bool aFull = false);
  // Removes the placement and drops the slots of empty part models; true when one was dropped.
  bool RemovePlacement(const std::shared_ptr<VxPartModel>& aPartModel, const std::shared_ptr<VxPlacement>& aPlacement);
  // Duplicates the placement right behind it, moving later placements of its track.
  void DuplicatePlacement(const std::shared_ptr<VxPartModel>& aPartModel,
                          const std::shared_ptr<VxPlacement>& aPlacement);
  // Moves the placement by aChange measures unless that overlaps its track; true when moved.
  bool MovePlacement(const std::shared_ptr<VxPartModel>& aPartModel, const std::shared_ptr<VxPlacement>& aPlacement,
                     std::int64_t aChange);
  // The first passage with this track, part variation and variation, or null.
  std::shared_ptr<VxPassage> FindPassage(std::int64_t aTrackNumber, std::int64_t aModelNumber,
                                         std::int64_t aVariation) const;
  // The passages of the same track and part variation whose source variation is the variation of
  // aPassage (a passage) or 0 (a library phrase). A null argument raises std::invalid_argument.
  VxPassageList ListDerivedPassages(const std::shared_ptr<VxPassage>& aPassage) const;
  VxPassageList ListDerivedPassages(const std::shared_ptr<VxPhrase>& aPhrase) const;
  // The passages of the same track and part variation whose source variation is 0.
  VxPassageList ListPassagesFromPhrase(const std::shared_ptr<VxPassage>& aPassage) const;
  // True when the two passages' variations differ (source variation, kind, or a parameter both hold
  // with different values). A parameter map without "Type" raises std::invalid_argument.
  bool VariationsDiffer(const std::shared_ptr<VxPassage>& aFirst, const std::shared_ptr<VxPassage>& aSecond) const;

  // ---- Track lookup, solo, mute and selection ----

  std::shared_ptr<VxLane> GetTrackByNumber(std::int64_t aTrackNumber) const;
  std::shared_ptr<VxLane> FindTrackByKeptNumber(std::int64_t aKeptNumber) const;
  std::shared_ptr<VxPartModel> FindPartModel(const std::string& aName) const;
  // Mutes every track but the one numbered aTrackNumber, which is unmuted.
  void SoloTrack(std::int64_t aTrackNumber);
  void UnmuteAllTracks();
  std::int64_t GetTrackCount() const { return static_cast<std::int64_t>(mTracks.size()); }
  // The number of muted tracks.
  std::int64_t CountMutedTracks() const;
  // The passages of track aTrackNumber with labels "M<pv>;V<v> ([M<pv>;V<src> >> ]<kind name>)". A
  // passage whose "Type" is missing or no variation kind raises std::invalid_argument.
  std::vector<VxPassageChoice> ListPassageChoices(std::int64_t aTrackNumber) const;

  // ---- MIDI rendering ----

  // Renders one passage, phrase or note run alone on the channel of its track: (file, status).
  // Status VX_TUNE_RENDER_FAILED (reported, file null) when it cannot be rendered.
  std::pair<VxMidiBytes, int> RenderNoteSource(const VxNoteSource& aSource) const;
  // Renders the whole song into the cache; returns the status (0, or VX_TUNE_RENDER_FAILED with the
  // cache in its failed state).
  int RenderSong();
  // Why a rendering of the whole song would pass the bounds of a rendering (VX_SONG_RENDER_EVENTS_MAX
  // and the others; RenderSong refuses such a song), or empty when it stays within them. Its cost
  // grows with the placements of the song, not with its rendering.
  std::string RenderBoundsProblem() const;
  // Renders the note lists (in output order) with each output position's header taken from the song
  // track whose entry in aTrackOrder is that position: (status, file or null).
  std::pair<int, VxMidiBytes> RenderNoteLists(const std::vector<std::int64_t>& aTrackOrder,
                                              const std::vector<VxNoteEventList>& aNoteLists) const;
  // The same with the lists of the server's answer: aTrackOrder a list of whole numbers, aNoteLists a
  // list of lists of [tick, kind, note, velocity] whole numbers; another shape gives
  // VX_TUNE_RENDER_FAILED (reported).
  std::pair<int, VxMidiBytes> RenderNoteListsFromAnswer(const VxJson& aTrackOrder, const VxJson& aNoteLists) const;
  // Writes the MIDI export (one note list per song track, in track order, with track and instrument
  // names) to aPath, replacing the file whole (a failed export leaves an existing file as it was).
  // 0, VX_TUNE_RENDER_FAILED, or VX_TUNE_EXPORT_WRITE_FAILED when the file cannot be written.
  int ExportMidi(const std::string& aPath, const std::vector<VxNoteEventList>& aNoteLists) const;
  // The same with the note lists of the server's answer (shape as for RenderNoteListsFromAnswer).
  int ExportMidiFromAnswer(const std::string& aPath, const VxJson& aNoteLists) const;

  // ---- Descriptions for the server services ----

  // Sets the run-time index of every passage and part model to its list position.
  void NumberPassagesAndPartModels();
  // The short and the full description; a null value (reported with VX_TUNE_DESCRIBE_FAILED) when the
  // song breaks its references (a placement or slot of an object not in the song, a passage on no
  // track, a group-0 passage without source phrase).
  VxJson DescribeSongBrief();
  VxJson DescribeSong();
  // "community", "Tuvora", "custom", "private", "user-defined" or "regular".
  std::string GetOriginWord() const;
  // True when a track's instrument does not come from the instrument packs.
  bool HasNonPackInstrument() const;

  // ---- Saved map and song blob ----

  void WriteSavedEntries(VxSavedWriter& aOut) override;
  // Reads the seventeen settings and the four lists; every key is required and typed ("BB1" a finite
  // number, "CVR" a map). A defect raises VxLoadError and leaves the song as it was. The loaded lists
  // are appended to the song's lists.
  int ReadSavedEntries(VxSavedReader& aIn) override;
  // The song blob (starts a save pass of its own); its Zstandard frame carries the content checksum.
  std::vector<std::uint8_t> SaveBlob();
  // Fills the song from a blob: 0, or VX_TUNE_BLOB_MALFORMED with the song unchanged (any defect: a
  // blob shorter than 2 bytes, a padding length past the end, a body that is not exactly one Zstandard
  // frame, a checksum that does not match, text beyond the limits of VxSavedTextLimits (at most
  // VX_BLOB_TEXT_LIMIT bytes, nested at most VX_BLOB_DEPTH_LIMIT deep), text that is not UTF-8 JSON, a
  // map that does not load). The version byte is not compared with anything: it reaches the load as
  // the data's version. aTextLimit lowers the limit of the text (a server that checks blobs of others
  // keeps it small).
  [[nodiscard]] int LoadBlob(std::span<const std::uint8_t> aBlob, std::size_t aTextLimit = VX_BLOB_TEXT_LIMIT);

  // A new song equal to this one as saved (its saved settings and its object graph, with the sharing
  // kept, copied through its saved text); the unsaved fields start fresh. Runs a save pass of its own,
  // so it must not be called inside one.
  std::shared_ptr<VxTune> DeepCopy();

 private:
  struct RenderResult {
    int mStatus = 0;
    VxMidiBytes mBytes;
    std::int64_t mLastNoteTick = 0;
  };
  RenderResult BuildSongMidi() const;
  std::pair<int, VxMidiBytes> BuildNoteListsMidi(const std::vector<std::int64_t>& aTrackOrder,
                                                 const std::vector<VxNoteEventList>& aNoteLists) const;
  std::pair<int, VxMidiBytes> BuildExportMidi(const std::vector<VxNoteEventList>& aNoteLists) const;
  std::string TrackNameAt(std::int64_t aPosition) const;
  // The position of the first track named aTrackName, -1 when no track has that name.
  std::int64_t FindTrackPosition(const std::string& aTrackName) const;
  std::string PassageLabel(const VxPassage& aPassage) const;
  std::int64_t FindSlot(const std::shared_ptr<VxFormSlot>& aSlot) const;
  void AdoptLoaded(VxTune& aLoaded);

  bool mInAlbum = false;
  std::int64_t mComposerBuild = 0;
  std::int64_t mCreationTime = 0;
  std::int64_t mLastChangeTime = 0;
  std::int64_t mOrigin = VX_SONG_ORIGIN_REGULAR;
  std::int64_t mCommunityKind = VX_SONG_KIND_REGULAR;
  std::int64_t mCommunityId = 0;
  std::string mArtist = "(no artist)";
  std::string mTitle = "(no title)";
  std::int64_t mGenre = VX_GENRE_NONE;
  std::int64_t mUsageRights = VX_RIGHTS_NONE;
  std::string mDescription;
  VxJson mCover = VxJson::object();
  std::int64_t mValidationCode = 0;
  std::int64_t mSongId = 0;
  std::variant<double, std::int64_t> mTempo = 120.0;
  std::int64_t mTicksPerSecond = 2000;
  VxLaneList mTracks;
  VxFormSlotList mForm;
  VxPartModelList mPartModels;
  VxPassageList mPassages;
  VxMidiBytes mRenderedMidi;
  std::int64_t mRenderedTicks = 0;
  bool mRenderedReady = false;
  bool mUnsavedChanges = false;
  std::int64_t mLoadStatus = VX_SONG_CHECK_OK;
  std::int64_t mKey = 0;
};

// Ticks per second of a tempo: trunc(aTempo / 60.0 * VX_RESOLUTION), held within the 64-bit range.
std::int64_t VxTicksPerSecond(double aTempo);

// ---- Masked Zstandard containers (song blob and album file; the frames: VxZstdFrames.h) ----

// XOR-s the first aCount bytes of aBytes (fewer when it is shorter) with VX_BLOB_MASK_BYTE.
void VxMaskStart(std::span<std::uint8_t> aBytes, std::size_t aCount);
// aCount bytes from the system's random source.
std::vector<std::uint8_t> VxRandomBytes(std::size_t aCount);
