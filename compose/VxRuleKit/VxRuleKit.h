// The genre rule vocabulary: the base class of every genre style.
//
// A style derives from VxRuleKit and records its rule set in its Build() through the builders below,
// one call per rule row, in a fixed order (the order of the calls is behaviour: every table keeps its
// rows in recording order and the composer walks and draws from them in that order). The composer then
// reads the tables through the queries and marks in them what it picks for a song.
//
// Errors are values. Every builder first looks at mErrorCode and does nothing at all while it is
// not 0. A builder that finds a fault records an 8-digit code and a text (the offending name directly
// followed by a message that begins with ": ") through BuildError and returns normally; what it had
// recorded before the fault stays. So the first failing call decides the pair that Build() returns;
// within that one call a later fault replaces an earlier one (AddSlot, AddSongFormOption).
//
// Tables (VxJson maps in insertion order; the composer adds "number" to track and slot records):
//   mSettings        {"genre": id, "bpm": [tempos as passed, repeats kept]}
//   mRoles           name -> {"filters": {"type": [kinds], "path": [patterns]}}
//                    ("type" and "path" appear on first use, in that order of use)
//   mVariationTypes  name -> {"type": kind, "params": {..}, "source": base type or ""}
//   mPhraseModels    name -> {"filters": {non-empty lists only, in the fixed key order
//                    "measures", "genre", "instrument", "structure", "note_span", "note_range",
//                    "note_avg_len", "note_density", "note_includes", "note_count", "tempo"}}
//   mTracks          name -> {"selected", "type", "label", "group", "volume", "modulation",
//                    "expression", "instrument": role, "fragments": {slot name -> slot}}
//                    a slot: {"selected", "source": model, "label", "variations":
//                    [{"name", "selected", "number": 0}], "transpose": [] or [low, high]}
//   mSections        name -> {"selected", "label", "type": kind, "model": 0, "fragments":
//                    [{"selected", "name": slot, "variation": type, "fill": bool}]}
//   mStructure       {} until the first arrangement line, then {"tracks": [[track or "X"]],
//                    "parts": {"<group in decimal>": [{"selected", "sections": [[section
//                    or "X"]]}]}} (JSON keys are texts: group 3 is the key "3")
//   mOptions         {"VelocityNormalizationMax": n, "VelocityNormalizationMin": n}
//
// A variation type derived from another (source ["VARIATION", base]) records its base under "source";
// a slot may list it only after its base. An empty filter list records no filter.
//
// Not thread-safe: one object belongs to one composition on one thread.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "VxPersistable.h"

// What Build() returns: the error code (0 = no error) and the error text (empty when no error).
using VxBuildResult = std::pair<int, std::string>;

// One parameter value of a variation type: a whole number, or a text such as "RND 0 999999999999"
// (an integer that the composer draws between the two bounds, both included).
using VxRuleParamValue = std::variant<std::int64_t, std::string>;
// The parameters of a variation type, in their declared order.
using VxRuleParams = std::vector<std::pair<std::string, VxRuleParamValue>>;

// The filter keywords of a phrase model (AddPhraseModel), named as the builder's keywords and declared
// in the order in which the model records them; a keyword left out is an empty list and records nothing.
// Written with designated initializers: {.measures = {8}, .genre = {36}, .note_density = {5, 11}}.
// `sound_kinds` (sound kinds) is recorded under "instrument", `part_types` (part types) under "structure";
// the note_ filters and tempo are pairs [lowest, highest].
struct VxModelFilters {
  std::vector<int> measures = {};
  std::vector<int> genre = {};
  std::vector<int> sound_kinds = {};
  std::vector<int> part_types = {};
  std::vector<int> note_span = {};
  std::vector<int> note_range = {};
  std::vector<int> note_avg_len = {};
  std::vector<int> note_density = {};
  std::vector<int> note_includes = {};
  std::vector<int> note_count = {};
  std::vector<int> tempo = {};
};

// Build error codes (each with its message; the text is the offending name followed by the message).
inline constexpr int VX_RULE_ROLE_EXISTS = 55136280;          // role: ": ID already exists"
inline constexpr int VX_RULE_KIND_ROLE_UNKNOWN = 58753027;    // role: ": Instrument is unknown"
inline constexpr int VX_RULE_PATH_ROLE_UNKNOWN = 38534499;    // role: ": Instrument is unknown"
inline constexpr int VX_RULE_TYPE_EXISTS = 90803612;          // type: ": ID already exists"
inline constexpr int VX_RULE_NO_SOURCE = 45281002;            // type: ": No source given"
inline constexpr int VX_RULE_UNKNOWN_SOURCE = 90946421;       // type: ": Unknown source type"
inline constexpr int VX_RULE_NO_SOURCE_VARIATION = 84533086;  // type: ": No source variation defined"
inline constexpr int VX_RULE_PARAMS_ORIGINAL = 57622019;      // type: ": Incorrect parameters"
inline constexpr int VX_RULE_PARAMS_OCTAVE_CHANGE = 73073733;
inline constexpr int VX_RULE_PARAMS_RANDOM_OFFSET = 13424787;
inline constexpr int VX_RULE_PARAMS_DOUBLE_VOICE = 32396745;
inline constexpr int VX_RULE_PARAMS_TRIPLE_VOICE = 20322097;
inline constexpr int VX_RULE_PARAMS_VELOCITY_RAMP = 48942341;
inline constexpr int VX_RULE_MODEL_EXISTS = 20987892;         // model: ": ID already exists"
inline constexpr int VX_RULE_TRACK_EXISTS = 39023611;         // track: ": ID already exists"
inline constexpr int VX_RULE_SLOT_MODEL_UNKNOWN = 69027088;   // model: ": Fragment type does not exist"
inline constexpr int VX_RULE_SLOT_EXISTS = 36548645;          // slot: ": Model ID already exists"
inline constexpr int VX_RULE_SLOT_TYPE_UNKNOWN = 48605308;    // type: ": Unknown variation type"
inline constexpr int VX_RULE_SLOT_BASE_MISSING = 74412006;    // type: ": The source of this variation
                                                              //   must also be included in the same fragment model"
inline constexpr int VX_RULE_SLOT_TYPE_LISTED = 11784340;     // slot: ": variation already listed"
inline constexpr int VX_RULE_SECTION_EXISTS = 52183965;       // section: ": ID already exists"
inline constexpr int VX_RULE_PLACEMENT_UNDEFINED = 27600992;  // section: ": Model <slot>, Variation <type>
                                                              //   not defined"
inline constexpr int VX_RULE_PLACEMENT_TWICE = 71375322;      // section: ": Model <slot> already included in section"
inline constexpr int VX_RULE_LINE_TRACK_UNKNOWN = 10028854;   // token: ": track ID not defined"
inline constexpr int VX_RULE_OPTION_EMPTY_STEP = 41878109;    // "PART <g> <sequence>: No section options given"
inline constexpr int VX_RULE_OPTION_SECTION_UNKNOWN = 80058732;  // token: ": Unknown section"
inline constexpr int VX_RULE_OPTION_EMPTY_LAST = 37440673;       // "PART <g> <sequence>: No section options given"
// Calls that break a builder's precondition are refused with their own codes instead of failing later:
inline constexpr int VX_RULE_SLOT_TRACK_UNKNOWN = 46702318;         // track: ": Track does not exist"
inline constexpr int VX_RULE_PLACEMENT_SECTION_UNKNOWN = 15839274;  // section: ": Section does not exist"
inline constexpr int VX_RULE_OPTION_NO_LINE = 90471536;             // "PART <g> <sequence>: No arrangement line given"

// Site codes of the composer-side consistency checks (ReportIfFalse).
inline constexpr int VX_RULE_ASSERT_SLOT_SEQUENCE = 20668632;  // FindSelectedSlot found no slot
inline constexpr int VX_RULE_ASSERT_PLACED_SLOT = 73318420;    // SelectSection: no track holds the slot
inline constexpr int VX_RULE_ASSERT_PLACED_TYPE = 52907164;    // SelectSection: the slot lacks the type
inline constexpr int VX_RULE_ASSERT_SOURCE_TYPE = 29561873;    // GetBaseType: unknown type
inline constexpr int VX_RULE_ASSERT_SLOT_ENTRY = 84120695;     // FindVariationEntry: no such entry

class VxRuleKit : public VxPersistable {
 public:
  // Empty tables, error pair (0, "") and group counter 0.
  VxRuleKit();
  ~VxRuleKit() override = default;

  // The base build: records nothing, clears nothing (tables, error pair and group counter stay) and
  // returns (0, ""). A style's Build() calls it first, drops its result, makes its builder calls and
  // returns (mErrorCode, mErrorText).
  virtual VxBuildResult Build();

  // Sets the error pair unconditionally (also over an error already recorded).
  void BuildError(int aCode, const std::string& aText);

  // ---- Builders (each does nothing while mErrorCode is not 0) ----

  // Settings "genre" (the style's genre id). No failure.
  void SetGenre(int aGenre);
  // Settings "bpm": the tempo list as passed, order and repeats kept. No failure.
  void SetTempos(const std::vector<int>& aTempos);
  // Options "VelocityNormalizationMax" then "VelocityNormalizationMin"; not compared. No failure.
  void SetVelocityBounds(int aMax, int aMin);

  // Declares the instrument role aName with an empty filter map.
  void AddRole(const std::string& aName);
  // Appends an instrument kind to the role's "type" list.
  void AddRoleKind(const std::string& aName, int aKind);
  // Appends instrument path patterns, in order and with repeats, to the role's "path" list.
  void AddRoleInstruments(const std::string& aName, const std::vector<std::string>& aPaths);

  // Declares a variation type of kind aKind. aSource is ["ORIGINAL"] (the phrase as found; parameters
  // unchecked) or ["VARIATION", base] (derived from the type base, recorded as its "source"; the
  // parameters must suit the kind). The record stays when a check after the first one fails.
  void AddVariationType(const std::string& aName, int aKind, const VxRuleParams& aParams,
                        const std::vector<std::string>& aSource);

  // Declares a phrase model: a search filter of the phrase packs.
  void AddPhraseModel(const std::string& aName, const VxModelFilters& aFilters = {});

  // Declares a track of kind aKind with its controller values and its instrument role aRole
  // (not looked up), in group aGroup, with no slots.
  void AddTrack(const std::string& aName, const std::string& aLabel, int aKind, int aVolume, int aModulation,
                int aExpression, const std::string& aRole, int aGroup = 0);
  // Raises the group counter (also when the track is then refused) and declares the track in that group.
  void AddGroupedTrack(const std::string& aName, const std::string& aLabel, int aKind, int aVolume, int aModulation,
                       int aExpression, const std::string& aRole);

  // Declares the phrase slot aName on the declared track aTrack, drawing from the model aModel,
  // with the variation types of aVariations that pass and the key range aTranspose ([] or [low, high]).
  void AddSlot(const std::string& aName, const std::string& aTrack, const std::string& aModel,
               const std::string& aLabel, const std::vector<std::string>& aVariations,
               const std::vector<int>& aTranspose = {});

  // Declares a section of kind aKind with no placements.
  void AddSection(const std::string& aName, const std::string& aLabel, int aKind);
  // Places the slot aModel with the variation type aVariation in the declared section aSection; aFill
  // makes the composer repeat the phrase to the length of the section.
  void Place(const std::string& aSection, const std::string& aModel, const std::string& aVariation, bool aFill = false);

  // Adds an arrangement line: aTracks cut at every single blank; "|" dropped, "X" kept, every other
  // token must be a declared track (else the reading stops); the tokens taken are appended as one line,
  // also after an error. aGroup changes nothing that is recorded.
  void AddArrangementLine(const std::string& aTracks, bool aGroup = false);
  // The same as AddArrangementLine(aTracks, true): the line of a grouped track.
  void AddGroupedArrangementLine(const std::string& aTracks);
  // Adds a song-form option to song part aGroup: aSequence cut at every single blank; ">" closes a step,
  // "|" dropped, "X" and section names added to the current step. The option is appended also after an
  // error. An arrangement line must have been recorded before.
  void AddSongFormOption(int aGroup, const std::string& aSequence);

  // ---- Blocks that most styles record alike ----

  // The six variation types: "Original" as found, and "OctaveChange" (one octave down), "RandomOffset"
  // (largest offset aMaxDelta), "DoubleVoice", "TripleVoice" and "VelocityRamp" (40 to 127) derived from it.
  void AddStandardVariationTypes(int aMaxDelta = 6);
  // The sixteen song-form options of song parts 1 to 6 over the sections Intro1, IntroRamp, IntroBuildup1,
  // Verse1, Verse2, Chorus1, Chorus2, Bridge, Outro1 and Outro2.
  void AddStandardSongFormOptions();

  // ---- Queries (the tables themselves: what the composer marks stays in this object) ----

  VxJson& GetSettings();
  VxJson& GetOptions();
  VxJson& GetRoles();  // instrument roles
  VxJson& GetPhraseModels();
  VxJson& GetTracks();     // tracks with their slots
  VxJson& GetSections();   // sections with their placements
  VxJson& GetStructure();  // arrangement lines and song-form options

  // Marks the track selected. An unknown id raises std::out_of_range.
  void SelectTrack(const std::string& aTrackId);
  // Marks the section selected and, for each of its placements whose slot stands on a selected track:
  // the placement, the slot, every entry of a type not derived from another and the placed entry.
  // An unknown id raises std::out_of_range; a slot that no track holds, or a slot without the placed
  // type, fails its consistency check and is skipped.
  void SelectSection(const std::string& aSectionId);

  // New copies of a role's filters and a model's filters. An unknown id raises std::out_of_range.
  VxJson CopyRoleFilters(const std::string& aRole) const;
  VxJson CopyModelFilters(const std::string& aModel) const;
  // A new parameter map: "Type" (the kind), then the type's parameters in their order. An unknown id
  // raises std::out_of_range.
  VxJson CopyTypeParameters(const std::string& aType) const;
  // The base type a type derives from, "" for a type applied to the phrase as found; an unknown type
  // fails its consistency check and gives "".
  std::string GetBaseType(const std::string& aType) const;
  // The variation entry of aType in the slot aSlot of track aTrack; an empty map (after a failed
  // consistency check) when there is none.
  const VxJson& FindVariationEntry(const std::string& aTrack, const std::string& aSlot, const std::string& aType) const;
  // The first selected slot with "number" aSlotNo on a selected track with "number" aTrackNo, walking
  // the tracks and their slots in order; an empty map (after ReportIfFalse 20668632) when there is none.
  const VxJson& FindSelectedSlot(std::int64_t aTrackNo, std::int64_t aSlotNo) const;
  // True when some track holds a slot aSlot whose variation entries include aType.
  bool SlotListsType(const std::string& aSlot, const std::string& aType) const;

  // ---- State ----
  VxJson mSettings;
  VxJson mRoles;  // instrument roles
  VxJson mVariationTypes;
  VxJson mPhraseModels;
  VxJson mTracks;
  VxJson mSections;
  VxJson mStructure;  // structure (arrangement lines, song-form options)
  VxJson mOptions;
  int mErrorCode = 0;      // error code of the build, 0 = none
  std::string mErrorText;  // error text of the build, "" = none
  int mGroupCounter = 0;   // group counter of AddGroupedTrack
};
