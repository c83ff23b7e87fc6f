/*
 * Records a genre's rules as JSON tables and later marks in those tables what was picked for a
 * song. Rows refer to each other by name and are looked up as they arrive, so the call order
 * matters: models, variation types and tracks come before slots, slots and sections before
 * placements, tracks before arrangement lines, and a line plus the sections before song-form
 * options. The builders share one error pair, and once it holds a fault the later builder calls
 * leave the tables as they are. Selection works on the finished tables: SelectTrack sets flags
 * that SelectSection reads to decide which placements, slots and variation entries to mark.
 * Lookups by name raise an exception or report a failed consistency check, depending on the query.
 */
#include "VxRuleKit.h"

#include <initializer_list>
#include <stdexcept>
#include <utility>

#include "VxConstants.h"
#include "VxLog.h"

namespace {

// Cuts a text at every single blank: two blanks in a row, or a blank at either end, give an empty token.
std::vector<std::string> CutAtBlanks(const std::string& aText) {
  std::vector<std::string> tokens;
  std::string::size_type start = 0;
  while (true) {
    const auto blank = aText.find(' ', start);
    if (blank == std::string::npos) {
      // When the text ends in a blank, start equals the text's length here; substr accepts that
      // position and gives the empty last token. "A > B" gives "A", ">" and "B", while "A  B" with
      // two blanks gives "A", "" and "B".
      tokens.push_back(aText.substr(start));
      return tokens;
    }
    tokens.push_back(aText.substr(start, blank - start));
    start = blank + 1;
  }
}

VxJson IntList(const std::vector<int>& aValues) {
  // Starting from an explicit array makes an empty list come out as [] and not as null, so a slot
  // without a key range still records a list.
  VxJson list = VxJson::array();
  for (int value : aValues) list.push_back(value);
  return list;
}

// The entry of aName in a table, or nullptr.
const VxJson* FindEntry(const VxJson& aTable, const std::string& aName) {
  // A table that is not an object counts as having no entries. The pointer returned leads into the
  // table itself, so use it before another key is added to that table, which may move the entries.
  if (!aTable.is_object()) return nullptr;
  const auto it = aTable.find(aName);
  return it == aTable.end() ? nullptr : &*it;
}

// The twin for tables that are to be changed: what a caller writes through the pointer lands in
// the table, which is how the builders extend a record and the selection methods set their flags.
VxJson* FindEntry(VxJson& aTable, const std::string& aName) {
  if (!aTable.is_object()) return nullptr;
  const auto it = aTable.find(aName);
  return it == aTable.end() ? nullptr : &*it;
}

const VxJson& EmptyRecord() {
  // One shared record that lives until the program ends, so the queries that return a reference
  // have something valid to refer to when they find nothing. It is handed out as const because
  // those callers all get the same object.
  static const VxJson empty = VxJson::object();
  return empty;
}

bool ListsType(const VxJson& aSlot, const std::string& aType) {
  // The slot must already hold its "variations" list, since reading a key through a const record
  // cannot create it. AddSlot therefore writes the list before it calls this for the first time.
  for (const auto& entry : aSlot["variations"]) {
    if (entry["name"] == aType) return true;
  }
  return false;
}

}  // namespace

// The tables start as empty objects and not as null values, so lookups and walks work before the
// first row is recorded. AddArrangementLine also relies on mStructure being empty at the start to
// know that it has to set up the two keys.
VxRuleKit::VxRuleKit()
    : mSettings(VxJson::object()),
      mRoles(VxJson::object()),
      mVariationTypes(VxJson::object()),
      mPhraseModels(VxJson::object()),
      mTracks(VxJson::object()),
      mSections(VxJson::object()),
      mStructure(VxJson::object()),
      mOptions(VxJson::object()) {}

VxBuildResult VxRuleKit::Build() { return {0, ""}; }

void VxRuleKit::BuildError(int aCode, const std::string& aText) {
  // Only stores the pair; it neither throws nor stops the caller. A builder has to return, break
  // or carry on by itself after the call, and the last fault within one call is the one that
  // remains.
  mErrorCode = aCode;
  mErrorText = aText;
}

// ---------------------------------------------------------------------------------------------
// Settings and options

void VxRuleKit::SetGenre(int aGenre) {
  if (mErrorCode != 0) return;
  mSettings["genre"] = aGenre;
}

void VxRuleKit::SetTempos(const std::vector<int>& aTempos) {
  if (mErrorCode != 0) return;
  mSettings["bpm"] = IntList(aTempos);
}

void VxRuleKit::SetVelocityBounds(int aMax, int aMin) {
  if (mErrorCode != 0) return;
  // Writing through the key replaces an earlier value, so a repeated call changes the bounds and
  // adds no second entry.
  mOptions["VelocityNormalizationMax"] = aMax;
  mOptions["VelocityNormalizationMin"] = aMin;
}

// ---------------------------------------------------------------------------------------------
// Instrument roles

void VxRuleKit::AddRole(const std::string& aName) {
  if (mErrorCode != 0) return;
  // A repeated name is refused before anything is written, because the assignment below would
  // replace the role together with the filters already collected for it.
  if (FindEntry(mRoles, aName)) {
    BuildError(VX_RULE_ROLE_EXISTS, aName + ": ID already exists");
    return;
  }
  mRoles[aName] = VxJson{{"filters", VxJson::object()}};
}

void VxRuleKit::AddRoleKind(const std::string& aName, int aKind) {
  if (mErrorCode != 0) return;
  VxJson* role = FindEntry(mRoles, aName);
  if (!role) {
    BuildError(VX_RULE_KIND_ROLE_UNKNOWN, aName + ": Instrument is unknown");
    return;
  }
  VxJson& filters = (*role)["filters"];
  // The list is created with the first kind, so a role that never gets one has no "type" filter at
  // all, which differs from having an empty one.
  if (!filters.contains("type")) filters["type"] = VxJson::array();
  filters["type"].push_back(aKind);
}

void VxRuleKit::AddRoleInstruments(const std::string& aName, const std::vector<std::string>& aPaths) {
  if (mErrorCode != 0) return;
  VxJson* role = FindEntry(mRoles, aName);
  if (!role) {
    BuildError(VX_RULE_PATH_ROLE_UNKNOWN, aName + ": Instrument is unknown");
    return;
  }
  VxJson& filters = (*role)["filters"];
  // The key is created even when aPaths is empty, so such a call leaves "path" as [].
  if (!filters.contains("path")) filters["path"] = VxJson::array();
  for (const auto& path : aPaths) filters["path"].push_back(path);
}

// ---------------------------------------------------------------------------------------------
// Variation types

void VxRuleKit::AddVariationType(const std::string& aName, int aKind, const VxRuleParams& aParams,
                                 const std::vector<std::string>& aSource) {
  if (mErrorCode != 0) return;
  if (FindEntry(mVariationTypes, aName)) {
    BuildError(VX_RULE_TYPE_EXISTS, aName + ": ID already exists");
    return;
  }
  VxJson params = VxJson::object();
  // Parameters are copied in the order given. If a key occurs twice, the later value replaces the
  // earlier one and the key keeps its first position.
  for (const auto& [key, value] : aParams) {
    if (const auto* number = std::get_if<std::int64_t>(&value)) {
      params[key] = *number;
    } else {
      params[key] = std::get<std::string>(value);
    }
  }
  // The record goes into the table before the source is checked, so a type refused further down
  // still exists under its name. Its "source" stays "" unless the check gets as far as reading a
  // base name.
  VxJson& record = mVariationTypes[aName];
  record = VxJson::object();
  record["type"] = aKind;
  record["params"] = params;
  record["source"] = "";

  if (aSource.empty()) {
    BuildError(VX_RULE_NO_SOURCE, aName + ": No source given");
    return;
  }
  // An underived type is complete here: its "source" stays "", which GetBaseType and AddSlot read
  // as having no base, and the parameter checks below are not reached.
  if (aSource[0] == "ORIGINAL") return;
  if (aSource[0] != "VARIATION") {
    BuildError(VX_RULE_UNKNOWN_SOURCE, aName + ": Unknown source type");
    return;
  }
  if (aSource.size() < 2) {
    BuildError(VX_RULE_NO_SOURCE_VARIATION, aName + ": No source variation defined");
    return;
  }
  // The base name is stored without a lookup, so a misspelt base passes here. It shows up in
  // AddSlot, which demands that the base is already listed in the same slot.
  record["source"] = aSource[1];

  const auto has = [&params](const char* aKey) { return params.contains(aKey); };
  int code = 0;
  switch (aKind) {
    case VX_VARIATION_AS_ORIGINAL:
      // A derived type of this kind must come without parameters: {"Offset", 12} would be refused
      // here, although the same parameter passes with the source "ORIGINAL".
      if (!params.empty()) code = VX_RULE_PARAMS_ORIGINAL;
      break;
    case VX_VARIATION_OCTAVE_CHANGE:
      if (!has("Offset")) code = VX_RULE_PARAMS_OCTAVE_CHANGE;
      break;
    case VX_VARIATION_RANDOM_OFFSET:
      if (!has("Seed") && !has("MaxDelta")) code = VX_RULE_PARAMS_RANDOM_OFFSET;
      break;
    case VX_VARIATION_DOUBLE_VOICE:
      if (!has("Offset")) code = VX_RULE_PARAMS_DOUBLE_VOICE;
      break;
    case VX_VARIATION_TRIPLE_VOICE:
      if (!has("Offset") && !has("Offset2")) code = VX_RULE_PARAMS_TRIPLE_VOICE;
      break;
    case VX_VARIATION_VELOCITY_RAMP:
      if (!has("StartVel") && !has("EndVel")) code = VX_RULE_PARAMS_VELOCITY_RAMP;
      break;
    default:
      break;  // other kinds take any parameters
  }
  // The parameters are judged only after the record is complete, so a type refused here keeps both
  // its parameters and its base name.
  if (code != 0) BuildError(code, aName + ": Incorrect parameters");
}

// ---------------------------------------------------------------------------------------------
// Phrase models

void VxRuleKit::AddPhraseModel(const std::string& aName, const VxModelFilters& aFilters) {
  if (mErrorCode != 0) return;
  if (FindEntry(mPhraseModels, aName)) {
    BuildError(VX_RULE_MODEL_EXISTS, aName + ": ID already exists");
    return;
  }
  VxJson filters = VxJson::object();
  const auto put = [&filters](const char* aKey, const std::vector<int>& aList) {
    // An empty list adds no key, so {.measures = {8}} ends up as {"measures": [8]}, and a model
    // declared without filters gets an empty "filters" map.
    if (!aList.empty()) filters[aKey] = IntList(aList);
  };
  put("measures", aFilters.measures);
  put("genre", aFilters.genre);
  put("instrument", aFilters.sound_kinds);
  put("structure", aFilters.part_types);
  put("note_span", aFilters.note_span);
  put("note_range", aFilters.note_range);
  put("note_avg_len", aFilters.note_avg_len);
  put("note_density", aFilters.note_density);
  put("note_includes", aFilters.note_includes);
  put("note_count", aFilters.note_count);
  put("tempo", aFilters.tempo);
  mPhraseModels[aName] = VxJson{{"filters", filters}};
}

// ---------------------------------------------------------------------------------------------
// Tracks and their phrase slots

void VxRuleKit::AddTrack(const std::string& aName, const std::string& aLabel, int aKind, int aVolume, int aModulation,
                         int aExpression, const std::string& aRole, int aGroup) {
  if (mErrorCode != 0) return;
  if (FindEntry(mTracks, aName)) {
    BuildError(VX_RULE_TRACK_EXISTS, aName + ": ID already exists");
    return;
  }
  VxJson track = VxJson::object();
  track["selected"] = false;
  track["type"] = aKind;
  track["label"] = aLabel;
  track["group"] = aGroup;
  track["volume"] = aVolume;
  track["modulation"] = aModulation;
  track["expression"] = aExpression;
  track["instrument"] = aRole;
  track["fragments"] = VxJson::object();
  // The record is built apart and moved in whole, so the table never shows a track without its
  // "fragments" map, which the slot lookups read without testing for it.
  mTracks[aName] = std::move(track);
}

void VxRuleKit::AddGroupedTrack(const std::string& aName, const std::string& aLabel, int aKind, int aVolume,
                                int aModulation, int aExpression, const std::string& aRole) {
  if (mErrorCode != 0) return;
  // Counting up before the call makes the first grouped track group 1, which keeps these groups
  // apart from 0, the default group of AddTrack.
  ++mGroupCounter;
  AddTrack(aName, aLabel, aKind, aVolume, aModulation, aExpression, aRole, mGroupCounter);
}

void VxRuleKit::AddSlot(const std::string& aName, const std::string& aTrack, const std::string& aModel,
                        const std::string& aLabel, const std::vector<std::string>& aVariations,
                        const std::vector<int>& aTranspose) {
  if (mErrorCode != 0) return;
  // The model, the track and the slot name are checked in this order before anything is written,
  // so a fault in one of the three leaves the track unchanged.
  if (!FindEntry(mPhraseModels, aModel)) {
    BuildError(VX_RULE_SLOT_MODEL_UNKNOWN, aModel + ": Fragment type does not exist");
    return;
  }
  VxJson* track = FindEntry(mTracks, aTrack);
  if (!track) {
    BuildError(VX_RULE_SLOT_TRACK_UNKNOWN, aTrack + ": Track does not exist");
    return;
  }
  VxJson& slots = (*track)["fragments"];
  // The name is compared with the slots of this track only; slots on other tracks are not looked
  // at.
  if (FindEntry(slots, aName)) {
    BuildError(VX_RULE_SLOT_EXISTS, aName + ": Model ID already exists");
    return;
  }
  VxJson& slot = slots[aName];
  slot = VxJson::object();
  slot["selected"] = false;
  slot["source"] = aModel;
  slot["label"] = aLabel;
  slot["variations"] = VxJson::array();
  slot["transpose"] = IntList(aTranspose);

  // Taken after the last key of the slot has been added, because a new key may move the values of
  // an insertion-ordered map and leave an earlier reference dangling. From here on only the list
  // itself grows.
  VxJson& entries = slot["variations"];
  // An unknown type ends the loop, while a missing base or a repeated type only skips that entry.
  // With ["OctaveChange", "Original", "Original"] and the standard types, the first name fails for
  // want of its base, the second is added and the third is a repeat: the slot ends with "Original"
  // alone and the error is VX_RULE_SLOT_TYPE_LISTED, which replaced VX_RULE_SLOT_BASE_MISSING.
  for (const auto& typeName : aVariations) {
    const VxJson* type = FindEntry(mVariationTypes, typeName);
    if (!type) {
      BuildError(VX_RULE_SLOT_TYPE_UNKNOWN, typeName + ": Unknown variation type");
      return;
    }
    const std::string base = (*type)["source"].get<std::string>();
    // Only entries accepted so far are searched, which is what enforces the order base first,
    // derived type after it.
    if (!base.empty() && !ListsType(slot, base)) {
      BuildError(VX_RULE_SLOT_BASE_MISSING,
                 typeName + ": The source of this variation must also be included in the same fragment model");
      continue;
    }
    if (ListsType(slot, typeName)) {
      BuildError(VX_RULE_SLOT_TYPE_LISTED, aName + ": variation already listed");
      continue;
    }
    VxJson entry = VxJson::object();
    entry["name"] = typeName;
    entry["selected"] = false;
    entry["number"] = 0;
    entries.push_back(std::move(entry));
  }
}

// ---------------------------------------------------------------------------------------------
// Sections and their placements

void VxRuleKit::AddSection(const std::string& aName, const std::string& aLabel, int aKind) {
  if (mErrorCode != 0) return;
  if (FindEntry(mSections, aName)) {
    BuildError(VX_RULE_SECTION_EXISTS, aName + ": ID already exists");
    return;
  }
  VxJson section = VxJson::object();
  section["selected"] = false;
  section["label"] = aLabel;
  section["type"] = aKind;
  section["model"] = 0;
  // Placements are kept in a list and not in a map, so they have no key to guard against repeats;
  // Place searches the list for that.
  section["fragments"] = VxJson::array();
  mSections[aName] = std::move(section);
}

void VxRuleKit::Place(const std::string& aSection, const std::string& aModel, const std::string& aVariation,
                      bool aFill) {
  if (mErrorCode != 0) return;
  // Checked before the section, so a call in which both the slot and the section are unknown
  // reports VX_RULE_PLACEMENT_UNDEFINED. Since the type must be listed in the slot, placements can
  // be recorded only after their slots.
  if (!SlotListsType(aModel, aVariation)) {
    BuildError(VX_RULE_PLACEMENT_UNDEFINED,
               aSection + ": Model " + aModel + ", Variation " + aVariation + " not defined");
    return;
  }
  VxJson* section = FindEntry(mSections, aSection);
  if (!section) {
    BuildError(VX_RULE_PLACEMENT_SECTION_UNKNOWN, aSection + ": Section does not exist");
    return;
  }
  VxJson& placements = (*section)["fragments"];
  for (const auto& placement : placements) {
    // Only the slot name is compared, so a section can hold a slot once, whatever the variation:
    // placing it again with another type is refused too.
    if (placement["name"] == aModel) {
      BuildError(VX_RULE_PLACEMENT_TWICE, aSection + ": Model " + aModel + " already included in section");
      return;
    }
  }
  VxJson placement = VxJson::object();
  placement["selected"] = false;
  placement["name"] = aModel;
  placement["variation"] = aVariation;
  placement["fill"] = aFill;
  placements.push_back(std::move(placement));
}

// ---------------------------------------------------------------------------------------------
// Arrangement lines and song-form options

void VxRuleKit::AddArrangementLine(const std::string& aTracks, bool /*aGroup*/) {
  if (mErrorCode != 0) return;
  // Both keys are created together, before any token is checked. Even a line that fails therefore
  // leaves "parts" in place, the key that AddSongFormOption tests for.
  if (mStructure.empty()) {
    mStructure["tracks"] = VxJson::array();
    mStructure["parts"] = VxJson::object();
  }
  VxJson line = VxJson::array();
  for (const auto& token : CutAtBlanks(aTracks)) {
    if (token == "|") continue;
    // An empty token from a doubled blank is neither "|" nor "X", so it is looked up like a track
    // name and normally ends the line with an error.
    if (token != "X" && !FindEntry(mTracks, token)) {
      BuildError(VX_RULE_LINE_TRACK_UNKNOWN, token + ": track ID not defined");
      break;
    }
    line.push_back(token);
  }
  // Reached after the break as well: if "Bass" is declared and "Lead" is not, "Bass | X Lead"
  // records the line ["Bass", "X"] along with the error.
  mStructure["tracks"].push_back(std::move(line));
}

void VxRuleKit::AddGroupedArrangementLine(const std::string& aTracks) {
  if (mErrorCode != 0) return;
  AddArrangementLine(aTracks, true);
}

void VxRuleKit::AddSongFormOption(int aGroup, const std::string& aSequence) {
  if (mErrorCode != 0) return;
  const std::string partText = "PART " + std::to_string(aGroup) + " " + aSequence;
  if (!mStructure.contains("parts")) {
    BuildError(VX_RULE_OPTION_NO_LINE, partText + ": No arrangement line given");
    return;
  }
  VxJson& parts = mStructure["parts"];
  const std::string key = std::to_string(aGroup);
  // The part's list is made on its first option, and later options for the same group are appended
  // to it, so a part collects its alternatives in call order.
  if (!parts.contains(key)) parts[key] = VxJson::array();

  // The text is read into a list of steps, each a list of alternatives: "Verse1 > Chorus1 | X"
  // becomes [["Verse1"], ["Chorus1", "X"]].
  VxJson steps = VxJson::array();
  VxJson step = VxJson::array();
  for (const auto& token : CutAtBlanks(aSequence)) {
    if (token == ">") {
      // A ">" with nothing before it, at the start or right after another ">", records the error
      // but adds no empty step, and reading goes on.
      if (step.empty()) {
        BuildError(VX_RULE_OPTION_EMPTY_STEP, partText + ": No section options given");
      } else {
        steps.push_back(std::move(step));
        // The move leaves step without a usable value, so it gets a fresh array before the next
        // token is added.
        step = VxJson::array();
      }
      continue;
    }
    if (token == "|") continue;
    if (token != "X" && !FindEntry(mSections, token)) {
      // Unlike in an arrangement line, the unknown name is still added below and reading
      // continues. A later fault in the same sequence then replaces this one.
      BuildError(VX_RULE_OPTION_SECTION_UNKNOWN, token + ": Unknown section");
    }
    step.push_back(token);
  }
  // The last step has no ">" behind it to close it, so it is stored here. "Verse1 >" arrives with
  // an empty step and gives the error, and the option keeps only [["Verse1"]].
  if (step.empty()) {
    BuildError(VX_RULE_OPTION_EMPTY_LAST, partText + ": No section options given");
  } else {
    steps.push_back(std::move(step));
  }
  VxJson option = VxJson::object();
  option["selected"] = false;
  option["sections"] = std::move(steps);
  parts[key].push_back(std::move(option));
}

void VxRuleKit::AddStandardVariationTypes(int aMaxDelta) {
  // "Original" comes first so that the table has the base ahead of the types derived from it. If a
  // style has already declared a type of that name, this call fails and the five below record
  // nothing.
  AddVariationType("Original", VX_VARIATION_AS_ORIGINAL, {}, {"ORIGINAL"});
  AddVariationType("OctaveChange", VX_VARIATION_OCTAVE_CHANGE, {{"Offset", -1}}, {"VARIATION", "Original"});
  AddVariationType("RandomOffset", VX_VARIATION_RANDOM_OFFSET,
                   {{"Seed", "RND 0 999999999999"}, {"MaxDelta", aMaxDelta}}, {"VARIATION", "Original"});
  AddVariationType("DoubleVoice", VX_VARIATION_DOUBLE_VOICE, {{"Offset", 12}}, {"VARIATION", "Original"});
  AddVariationType("TripleVoice", VX_VARIATION_TRIPLE_VOICE, {{"Offset", 12}, {"Offset2", 6}},
                   {"VARIATION", "Original"});
  AddVariationType("VelocityRamp", VX_VARIATION_VELOCITY_RAMP, {{"StartVel", 40}, {"EndVel", 127}},
                   {"VARIATION", "Original"});
}

void VxRuleKit::AddStandardSongFormOptions() {
  // The rows need an arrangement line and the ten sections to be recorded beforehand. The first
  // row that fails is the last one to leave an option: without IntroRamp, part 1 gets its first
  // option, the error is set and the other fifteen calls do nothing.
  for (const auto& [part, sequence] : std::initializer_list<std::pair<int, const char*>>{
           {1, "Intro1 | IntroRamp"},
           {1, "Intro1 | IntroRamp > IntroBuildup1"},
           {1, "IntroBuildup1"},
           {2, "Verse1 > Chorus1 > Verse2 > Chorus1"},
           {2, "Verse1 > Verse2 > Chorus1"},
           {3, "Bridge"},
           {3, "Verse1 > Bridge"},
           {3, "Verse2 > Bridge"},
           {4, "Verse1 > Chorus2"},
           {4, "Verse1 > Chorus2 > Chorus2"},
           {4, "Verse1 > Verse2 > Chorus1"},
           {5, "Bridge > Verse1 > Verse2 > Chorus2"},
           {5, "Verse1 > Verse2 > Chorus2"},
           {6, "Outro1 > Outro2"},
           {6, "Outro1"},
           {6, "Outro2"},
       }) {
    AddSongFormOption(part, sequence);
  }
}

// ---------------------------------------------------------------------------------------------
// Queries

VxJson& VxRuleKit::GetSettings() { return mSettings; }
VxJson& VxRuleKit::GetOptions() { return mOptions; }
VxJson& VxRuleKit::GetRoles() { return mRoles; }
VxJson& VxRuleKit::GetPhraseModels() { return mPhraseModels; }
VxJson& VxRuleKit::GetTracks() { return mTracks; }
VxJson& VxRuleKit::GetSections() { return mSections; }
VxJson& VxRuleKit::GetStructure() { return mStructure; }

void VxRuleKit::SelectTrack(const std::string& aTrackId) {
  // Selecting a track does not touch its slots. Call this for the chosen tracks before
  // SelectSection, which passes over placements on tracks that are not selected yet.
  VxJson* track = FindEntry(mTracks, aTrackId);
  if (!track) throw std::out_of_range(aTrackId + ": track ID not defined");
  (*track)["selected"] = true;
}

void VxRuleKit::SelectSection(const std::string& aSectionId) {
  VxJson* section = FindEntry(mSections, aSectionId);
  if (!section) throw std::out_of_range(aSectionId + ": Unknown section");
  (*section)["selected"] = true;
  // The flags are only ever set here, not cleared, so selecting several sections adds up their
  // slots and variation entries.
  for (auto& placement : (*section)["fragments"]) {
    const std::string slotName = placement["name"].get<std::string>();
    VxJson* holder = nullptr;
    // A placement stores just the slot name, so its track has to be searched for. The first track
    // in recording order that holds a slot of this name is taken.
    for (auto& [trackName, track] : mTracks.items()) {
      if (FindEntry(track["fragments"], slotName)) {
        holder = &track;
        break;
      }
    }
    if (!holder) {
      ReportIfFalse(VX_RULE_ASSERT_PLACED_SLOT, false);
      continue;
    }
    // The section stays selected even when none of its placements gets past this test.
    if (!(*holder)["selected"].get<bool>()) continue;
    VxJson& slot = (*holder)["fragments"][slotName];
    placement["selected"] = true;
    slot["selected"] = true;
    bool placed = false;
    for (auto& entry : slot["variations"]) {
      const std::string typeName = entry["name"].get<std::string>();
      // Underived types are marked along with the placed one. In a slot that lists Original,
      // OctaveChange and DoubleVoice, a placement of OctaveChange marks the first two and leaves
      // DoubleVoice unmarked.
      if (GetBaseType(typeName).empty()) entry["selected"] = true;
      if (typeName == placement["variation"]) {
        entry["selected"] = true;
        placed = true;
      }
    }
    // By this point the placement, the slot and its underived entries are already marked; a failed
    // check does not take those marks back.
    if (!placed) ReportIfFalse(VX_RULE_ASSERT_PLACED_TYPE, false);
  }
}

VxJson VxRuleKit::CopyRoleFilters(const std::string& aRole) const {
  const VxJson* role = FindEntry(mRoles, aRole);
  if (!role) throw std::out_of_range(aRole + ": Instrument is unknown");
  // Returned by value, so a caller can add to or narrow the filters without changing the role in
  // the table.
  return (*role)["filters"];
}

VxJson VxRuleKit::CopyModelFilters(const std::string& aModel) const {
  const VxJson* model = FindEntry(mPhraseModels, aModel);
  if (!model) throw std::out_of_range(aModel + ": Fragment type does not exist");
  return (*model)["filters"];
}

VxJson VxRuleKit::CopyTypeParameters(const std::string& aType) const {
  const VxJson* type = FindEntry(mVariationTypes, aType);
  if (!type) throw std::out_of_range(aType + ": Unknown variation type");
  VxJson table = VxJson::object();
  // Written before the parameters so that the kind is the first key of the new map. A parameter
  // stored under that same key would replace the kind.
  table[std::string(VX_VARIATION_TYPE_KEY)] = (*type)["type"];
  for (const auto& [key, value] : (*type)["params"].items()) table[key] = value;
  return table;
}

std::string VxRuleKit::GetBaseType(const std::string& aType) const {
  const VxJson* type = FindEntry(mVariationTypes, aType);
  if (!type) {
    ReportIfFalse(VX_RULE_ASSERT_SOURCE_TYPE, false);
    return "";
  }
  return (*type)["source"].get<std::string>();
}

const VxJson& VxRuleKit::FindVariationEntry(const std::string& aTrack, const std::string& aSlot,
                                            const std::string& aType) const {
  // Track, slot and type are tried in turn, and a miss at any level falls through to the same
  // check and the same empty record. The entry returned is the one in the table, so flags set
  // later are visible through the reference.
  if (const VxJson* track = FindEntry(mTracks, aTrack)) {
    if (const VxJson* slot = FindEntry((*track)["fragments"], aSlot)) {
      for (const auto& entry : (*slot)["variations"]) {
        if (entry["name"] == aType) return entry;
      }
    }
  }
  ReportIfFalse(VX_RULE_ASSERT_SLOT_ENTRY, false);
  return EmptyRecord();
}

const VxJson& VxRuleKit::FindSelectedSlot(std::int64_t aTrackNo, std::int64_t aSlotNo) const {
  // The builders write no "number" on tracks and slots, so a record may lack it. Looking the key
  // up and testing its type first makes such a record count as no match.
  const auto numberIs = [](const VxJson& aRecord, std::int64_t aNumber) {
    const auto it = aRecord.find("number");
    return it != aRecord.end() && it->is_number_integer() && it->get<std::int64_t>() == aNumber;
  };
  // The walk does not stop at the first track with the right number: if none of its slots fits,
  // later tracks are tried too.
  for (const auto& [trackName, track] : mTracks.items()) {
    if (!track["selected"].get<bool>() || !numberIs(track, aTrackNo)) continue;
    for (const auto& [slotName, slot] : track["fragments"].items()) {
      if (slot["selected"].get<bool>() && numberIs(slot, aSlotNo)) return slot;
    }
  }
  ReportIfFalse(VX_RULE_ASSERT_SLOT_SEQUENCE, false);
  return EmptyRecord();
}

bool VxRuleKit::SlotListsType(const std::string& aSlot, const std::string& aType) const {
  // The search goes on when a track holds a slot of this name without the type, because another
  // track may hold one of the same name that lists it.
  for (const auto& [trackName, track] : mTracks.items()) {
    if (const VxJson* slot = FindEntry(track["fragments"], aSlot)) {
      if (ListsType(*slot, aType)) return true;
    }
  }
  return false;
}
