// Song assembly: the style's choices drawn from the song generator, then the song model built from the
// marked style (tracks with their instruments, song phrases, passages, part models and the song form).
#include <charconv>
#include <map>
#include <utility>

#include "VxComposer.h"
#include "VxComposerInternal.h"
#include "VxLog.h"

namespace {

// The largest song part group number that the song form reads.
constexpr int VX_SONG_PART_GROUP_LAST = 99;

// The alternative at a drawn position of a list of alternatives; a single alternative takes no draw.
const VxJson& PickAlternative(VxPcg64& aGenerator, const VxJson& aAlternatives, const std::string& aWhat) {
  if (!aAlternatives.is_array()) {
    throw VxComposeFault(VX_COMPOSER_UNEXPECTED_FAULT, aWhat + " is not a list");
  }
  // Skipping the draw leaves the generator untouched, so a fixed choice in the style does not
  // shift the draws that come later.
  if (aAlternatives.size() == 1) return aAlternatives[0];
  const std::int64_t r = VxDrawBelow(aGenerator, static_cast<std::int64_t>(aAlternatives.size()), aWhat);
  return aAlternatives[static_cast<std::size_t>(r)];
}

// Accepts the text only if the whole of it is one number: "12" gives 12, while "12x" fails because
// parsing stops before the end. Empty text and numbers beyond 64 bits fail too.
bool ParseWhole(std::string_view aText, std::int64_t& aValue) {
  if (aText.empty()) return false;
  const char* first = aText.data();
  // std::from_chars does not take a leading plus sign, so one is stepped over here.
  if (*first == '+') ++first;
  const char* last = aText.data() + aText.size();
  const auto [end, error] = std::from_chars(first, last, aValue);
  return error == std::errc() && end == last;
}

// Replaces every text value "RND <low> <high>" of a parameter table by a whole number drawn from low to
// high, both included, in the table's order. Other values stay.
void DrawRandomParameters(VxPcg64& aGenerator, VxJson& aTable, const std::string& aTypeName) {
  for (auto& [key, value] : aTable.items()) {
    if (!value.is_string()) continue;
    const std::string text = value.get<std::string>();
    std::vector<std::string_view> words;
    std::string_view rest(text);
    // Splits at every single blank; two blanks in a row give an empty word, which ParseWhole
    // refuses as a bound. The words are views into text, which therefore has to live as long as
    // they do. Even an empty text yields one word, so words[0] can be read below.
    while (true) {
      const std::size_t blank = rest.find(' ');
      words.push_back(rest.substr(0, blank));
      if (blank == std::string_view::npos) break;
      rest.remove_prefix(blank + 1);
    }
    if (words[0] != "RND") continue;
    std::int64_t low = 0;
    std::int64_t high = 0;
    if (words.size() < 3 || !ParseWhole(words[1], low) || !ParseWhole(words[2], high)) {
      throw VxComposeFault(VX_COMPOSER_BAD_RANDOM_TEXT, "the parameter \"" + key + "\" of the variation type " +
                                                            aTypeName + " is \"" + text +
                                                            "\", not \"RND <low> <high>\"");
    }
    if (low > high) {
      throw VxComposeFault(VX_COMPOSER_EMPTY_DRAW, "the parameter \"" + key + "\" of the variation type " + aTypeName +
                                                       " draws from the empty range \"" + text + "\"");
    }
    // "RND 2 5" can become 2, 3, 4 or 5, stored as a number and no longer as text.
    value = aGenerator.Integers(low, high, true);
  }
}

bool IsSelected(const VxJson& aRecord) {
  const auto it = aRecord.find("selected");
  return it != aRecord.end() && it->is_boolean() && it->get<bool>();
}

std::string Text(const VxJson& aValue) { return aValue.is_string() ? aValue.get<std::string>() : aValue.dump(); }

// Tracks, instruments, phrases and passages; section numbers; part models; the song form.
void BuildSongModel(VxRuleKit& aStyle, VxTune& aSong, VxPcg64& aGenerator, const VxVoiceBanks& aInstruments) {
  // Passages by (slot id, variation type id).
  std::map<std::pair<std::string, std::string>, std::shared_ptr<VxPassage>> passages;
  // Advances only for tracks that are built, so the channels and the "number" keys run from 0
  // without gaps.
  std::int64_t trackCounter = 0;
  for (auto& [trackId, track] : aStyle.GetTracks().items()) {
    if (!IsSelected(track)) continue;
    bool anySlot = false;
    for (const auto& [slotId, slot] : track.at("fragments").items()) anySlot = anySlot || IsSelected(slot);
    if (!anySlot) continue;
    if (trackCounter >= VX_MAX_TRACKS) {
      throw VxComposeFault(VX_COMPOSER_TOO_MANY_TRACKS,
                           "the arrangement selects more than " + std::to_string(VX_MAX_TRACKS) + " tracks");
    }
    const std::string where = "track " + trackId;
    auto lane = std::make_shared<VxLane>();
    const std::int64_t group = VxNeedWhole(track, "group", VX_COMPOSER_UNEXPECTED_FAULT, where);
    lane->SetGroup(group);
    lane->SetTrackKind(VxNeedWhole(track, "type", VX_COMPOSER_UNEXPECTED_FAULT, where));
    lane->SetName(track.at("label").get<std::string>());
    lane->SetVolume(VxNeedWhole(track, "volume", VX_COMPOSER_UNEXPECTED_FAULT, where));
    lane->SetModulation(VxNeedWhole(track, "modulation", VX_COMPOSER_UNEXPECTED_FAULT, where));
    lane->SetExpression(VxNeedWhole(track, "expression", VX_COMPOSER_UNEXPECTED_FAULT, where));
    lane->SetChannel(trackCounter);
    // Written back into the style because VxFindStyleSlot later finds the track's record by this
    // key.
    track["number"] = trackCounter;
    ++trackCounter;

    // The instrument: one draw among the entries of the instrument packs that match the role's filters.
    const VxJson filters = aStyle.CopyRoleFilters(track.at("instrument").get<std::string>());
    auto instrument = std::make_shared<VxInstrumentRef>();
    instrument->SetFilters(filters);
    const VxJson entries = aInstruments.ListMatchingInstruments(filters);
    const std::int64_t r =
        VxDrawBelow(aGenerator, static_cast<std::int64_t>(entries.size()),
                    "the instrument of track " + lane->GetName() + " (role " + Text(track["instrument"]) + ")");
    instrument->SetFromPackEntry(entries[static_cast<std::size_t>(r)]);
    lane->SetInstrumentRef(instrument);
    const std::int64_t t = aSong.AddTrack(lane, true);
    print_("Created Track " + lane->GetName(), "COMPOSER");

    // Taken after "number" was added: adding a key may move the record's values.
    VxJson& slots = track["fragments"];
    // Slots are numbered from 1 over the selected ones only: if the first and third of three are
    // selected, they get 1 and 2. The phrase and the slot record carry the same number, which lets
    // VxFindStyleSlot lead from one to the other.
    std::int64_t k = 1;
    for (auto& [slotId, slot] : slots.items()) {
      if (!IsSelected(slot)) continue;
      // One phrase is made per slot and shared by the passages of its variations, so notes filled
      // into it reach each of them.
      auto phrase = std::make_shared<VxPhrase>();
      phrase->SetModelNumber(k);
      phrase->SetName(slot.at("label").get<std::string>());
      phrase->SetTrackNumber(t);
      phrase->SetCriteria(aStyle.CopyModelFilters(slot.at("source").get<std::string>()));
      slot["number"] = k;
      // Restarts at 1 in each slot. The completion passes look up a slot's phrase through
      // variation 1, so the first selected variation has to carry that number.
      std::int64_t v = 1;
      for (auto& entry : slot["variations"]) {
        if (!IsSelected(entry)) continue;
        entry["number"] = v;
        const std::string typeName = entry.at("name").get<std::string>();
        std::int64_t source = 0;
        const std::string base = aStyle.GetBaseType(typeName);
        if (!base.empty()) {
          source = VxJsonWhole(aStyle.FindVariationEntry(trackId, slotId, base), "number").value_or(0);
        }
        auto passage = std::make_shared<VxPassage>(lane->GetTrackKind(), t, k, v, source);
        passage->SetSourcePhrase(phrase);
        // Drawing in a copy keeps the "RND" texts of the style as they are, so another passage of
        // the same type draws its own values.
        VxJson parameters = aStyle.CopyTypeParameters(typeName);
        DrawRandomParameters(aGenerator, parameters, typeName);
        passage->SetParameters(parameters);
        if (group > 0) passage->SetGroup(group);
        aSong.AddPassage(passage);
        passages[{slotId, typeName}] = passage;
        ++v;
      }
      ++k;
    }
  }

  // Section numbers: "model" counts the selected sections of one label; a label shared by several of
  // them gets the number appended.
  VxJson& sections = aStyle.GetSections();
  // All labels are counted before any is changed, since whether the first "Verse" needs a number
  // depends on the sections after it. Selected sections labelled Verse, Chorus, Verse get the
  // models 1, 1, 2 and the labels "Verse 1", "Chorus", "Verse 2".
  std::map<std::string, std::int64_t> labelCount;
  for (const auto& [sectionId, section] : sections.items()) {
    if (IsSelected(section)) ++labelCount[section.at("label").get<std::string>()];
  }
  std::map<std::string, std::int64_t> labelNumber;
  for (auto& [sectionId, section] : sections.items()) {
    if (!IsSelected(section)) continue;
    // A copy, because adding "model" may move the record's values and the label itself may be
    // overwritten.
    const std::string label = section.at("label").get<std::string>();
    std::int64_t& number = labelNumber.try_emplace(label, 1).first->second;
    section["model"] = number;
    if (labelCount[label] > 1) section["label"] = label + " " + std::to_string(number);
    ++number;
  }

  // Part models with the placements whose passages were built.
  std::map<std::string, std::shared_ptr<VxPartModel>> partModels;
  // Has to follow the numbering above, from which it takes the final label and the model number.
  for (auto& [sectionId, section] : sections.items()) {
    if (!IsSelected(section)) continue;
    const std::string where = "section " + sectionId;
    auto part = std::make_shared<VxPartModel>();
    part->SetName(section.at("label").get<std::string>());
    part->SetPartType(VxNeedWhole(section, "type", VX_COMPOSER_UNEXPECTED_FAULT, where));
    part->SetModelNumber(VxNeedWhole(section, "model", VX_COMPOSER_UNEXPECTED_FAULT, where));
    aSong.AddPartModel(part);
    for (const auto& placement : section["fragments"]) {
      const auto it =
          passages.find({placement.at("name").get<std::string>(), placement.at("variation").get<std::string>()});
      // A placement whose slot or variation was not selected has no passage and is left out
      // without an error.
      if (it == passages.end()) continue;
      const auto fill = placement.find("fill");
      aSong.Place(part, it->second, fill != placement.end() && fill->is_boolean() && fill->get<bool>());
    }
    partModels[sectionId] = part;
  }

  // The song form: one slot for every played step of the chosen options, groups in increasing order.
  const VxJson& structure = aStyle.GetStructure();
  const auto parts = structure.find("parts");
  // A style without parts still yields a song, with tracks and part models but an empty form.
  if (parts == structure.end()) return;
  std::int64_t order = 0;
  // Asking for each number in turn plays group "2" before group "10", however the table orders its
  // text keys; gaps between the numbers are allowed.
  for (int g = 1; g <= VX_SONG_PART_GROUP_LAST; ++g) {
    const auto options = parts->find(std::to_string(g));
    if (options == parts->end()) continue;
    for (const auto& option : *options) {
      if (!IsSelected(option)) continue;
      for (const auto& step : option.at("sections")) {
        // AssembleSong has cut each step of a chosen option down to its drawn entry, so reading
        // the first element is enough; "X" there plays nothing.
        if (step.empty() || step[0] == "X") continue;
        const std::string sectionId = step[0].get<std::string>();
        const auto part = partModels.find(sectionId);
        if (part == partModels.end()) {
          throw VxComposeFault(VX_COMPOSER_UNEXPECTED_FAULT,
                               "the song form plays the section " + sectionId + ", which has no part model");
        }
        auto slot = std::make_shared<VxFormSlot>(part->second->GetPartType(), part->second->GetModelNumber());
        slot->SetPartModel(part->second);
        slot->SetOrderNumber(order++);
        aSong.AppendFormSlot(slot);
      }
    }
  }
}

}  // namespace

// Returns an error code with a null song if the style is absent or fails to build; the faults
// found after that are thrown as VxComposeFault. The tempo, the arrangement, the form and then the
// instruments and parameters draw from mSongGenerator in turn, so changing that order changes the
// song that a given generator state yields.
std::pair<int, std::shared_ptr<VxTune>> VxComposer::AssembleSong(std::int64_t aGenre) {
  auto song = std::make_shared<VxTune>();
  std::shared_ptr<VxRuleKit> style = NewGenreStyle(aGenre);
  if (!style) return {VX_COMPOSER_NO_STYLE, nullptr};
  const VxBuildResult built = style->Build();
  if (built.first > 0) {
    ReportError(built.second, built.first, "COMPOSER");
    return {built.first, nullptr};
  }
  const VxVoiceBanks& instruments = InstrumentPacks();

  // Genre and tempo.
  const VxJson& settings = style->GetSettings();
  song->SetGenre(VxNeedWhole(settings, "genre", VX_COMPOSER_UNEXPECTED_FAULT, "the style's settings"));
  std::int64_t tempo = 120;
  if (settings.contains("bpm")) {
    const VxJson& tempoChoice = PickAlternative(mSongGenerator, settings["bpm"], "the tempo");
    if (!tempoChoice.is_number_integer()) {
      throw VxComposeFault(VX_COMPOSER_UNEXPECTED_FAULT, "a tempo of the style is not a whole number");
    }
    tempo = tempoChoice.get<std::int64_t>();
  }
  song->SetTempo(tempo);

  // The tracks of the arrangement: one choice per line.
  VxJson& structure = style->GetStructure();
  if (structure.contains("tracks")) {
    std::size_t line = 0;
    for (const auto& alternatives : structure["tracks"]) {
      const VxJson& chosen =
          PickAlternative(mSongGenerator, alternatives, "arrangement line " + std::to_string(line++));
      if (chosen != "X") style->SelectTrack(chosen.get<std::string>());
    }
  }

  // The song-form options of the groups 1..99 and the section of every step.
  if (structure.contains("parts")) {
    VxJson& parts = structure["parts"];
    for (int g = 1; g <= VX_SONG_PART_GROUP_LAST; ++g) {
      const std::string key = std::to_string(g);
      if (!parts.contains(key)) continue;
      VxJson& options = parts[key];
      if (!options.is_array()) {
        throw VxComposeFault(VX_COMPOSER_UNEXPECTED_FAULT, "song part group " + key + " is not a list");
      }
      std::size_t pick = 0;
      if (options.size() != 1) {
        pick = static_cast<std::size_t>(VxDrawBelow(mSongGenerator, static_cast<std::int64_t>(options.size()),
                                                    "the options of song part group " + key));
      }
      VxJson& option = options[pick];
      // This mark is what BuildSongModel looks for to tell the drawn option from the rest of its
      // group.
      option["selected"] = true;
      std::size_t stepNumber = 0;
      for (auto& step : option.at("sections")) {
        const std::string what = "step " + std::to_string(stepNumber++) + " of song part group " + key;
        // Copied, since the next line can replace the list that the returned reference points
        // into.
        VxJson chosen = PickAlternative(mSongGenerator, step, what);
        // If B is drawn from ["A", "B", "C"], the step becomes ["B"]; a list of one is already in
        // that form.
        if (step.size() > 1) step = VxJson::array({chosen});
        if (chosen != "X") style->SelectSection(chosen.get<std::string>());
      }
    }
  }

  // Comes after the selections, because it reads the marks they leave and numbers only what is
  // marked.
  BuildSongModel(*style, *song, mSongGenerator, instruments);
  // Reached only once the model is complete. The completion passes need this very style object, as
  // it now holds the track and slot numbers of the song.
  mStyle = style;
  return {0, song};
}
