// Completion passes after the composition service has answered: the check of the answer, the notes into
// the song phrases, the move into the style's key ranges and the completion of the song form (track
// groups placed together, full placements repeated over their part).
#include <algorithm>
#include <set>

#include "VxComposer.h"
#include "VxComposerInternal.h"
#include "VxLog.h"

// Finds the slot record whose "number" keys, set when the song model was built, match the given
// track and slot; records that are unselected or lack a number do not match. Returns null if there
// is none. The pointer leads into the style's own table, so it is valid only while that table is
// unchanged.
const VxJson* VxFindStyleSlot(const VxRuleKit& aStyle, std::int64_t aTrackNo, std::int64_t aSlotNo) {
  const auto numberIs = [](const VxJson& aRecord, std::int64_t aNumber) {
    const auto value = VxJsonWhole(aRecord, "number");
    return value && *value == aNumber;
  };
  const auto selected = [](const VxJson& aRecord) {
    const auto it = aRecord.find("selected");
    return it != aRecord.end() && it->is_boolean() && it->get<bool>();
  };
  for (const auto& [trackName, track] : aStyle.mTracks.items()) {
    if (!selected(track) || !numberIs(track, aTrackNo)) continue;
    const auto slots = track.find("fragments");
    if (slots == track.end()) continue;
    for (const auto& [slotName, slot] : slots->items()) {
      if (selected(slot) && numberIs(slot, aSlotNo)) return &slot;
    }
  }
  return nullptr;
}

// Returns 0 if every entry passes, else the code of the first fault, with its reason in aWhy. An
// empty list passes here; CheckCompositionAnswer decides later whether a phrase may be empty. Each
// entry reads tick, length, pitch, velocity.
int VxCheckNoteEntries(const VxJson& aEntries, std::int64_t aFrameTicks, std::string& aWhy) {
  if (!aEntries.is_array()) {
    aWhy = "its notes are not a list";
    return VX_COMPOSER_ANSWER_MALFORMED;
  }
  if (static_cast<std::int64_t>(aEntries.size()) > VX_COMPOSER_RECORD_NOTES_MAX) {
    aWhy = "it holds " + std::to_string(aEntries.size()) + " notes, more than " +
           std::to_string(VX_COMPOSER_RECORD_NOTES_MAX);
    return VX_COMPOSER_ANSWER_NOTE_RANGE;
  }
  std::size_t index = 0;
  for (const VxJson& entry : aEntries) {
    const std::string which = "note " + std::to_string(index++);
    if (!entry.is_array() || entry.size() != 4) {
      aWhy = which + " is not a list of four values";
      return VX_COMPOSER_ANSWER_MALFORMED;
    }
    for (const VxJson& value : entry) {
      if (!value.is_number_integer()) {
        aWhy = which + " holds a value that is not a whole number";
        return VX_COMPOSER_ANSWER_MALFORMED;
      }
      // The JSON library also counts unsigned values above the signed 64-bit limit as integers.
      // Read as signed they would turn negative, so they are turned away before the conversions
      // below.
      if (value.is_number_unsigned() && value.get<std::uint64_t>() > static_cast<std::uint64_t>(INT64_MAX)) {
        aWhy = which + " holds a value out of range";
        return VX_COMPOSER_ANSWER_NOTE_RANGE;
      }
    }
    const std::int64_t tick = entry[0].get<std::int64_t>();
    const std::int64_t length = entry[1].get<std::int64_t>();
    const std::int64_t pitch = entry[2].get<std::int64_t>();
    const std::int64_t velocity = entry[3].get<std::int64_t>();
    // In a frame of 1000 ticks a note may start at 0 to 999, whereas its length may be the full
    // 1000.
    if (tick < 0 || tick >= aFrameTicks) {
      aWhy = which + " starts at tick " + std::to_string(tick) + ", outside the phrase's " +
             std::to_string(aFrameTicks) + " ticks";
      return VX_COMPOSER_ANSWER_NOTE_RANGE;
    }
    if (length < 0 || length > aFrameTicks) {
      aWhy = which + " lasts " + std::to_string(length) + " ticks, outside 0.." + std::to_string(aFrameTicks);
      return VX_COMPOSER_ANSWER_NOTE_RANGE;
    }
    if (pitch < 0 || pitch > VX_MIDI_DATA_MAX) {
      aWhy = which + " has the pitch " + std::to_string(pitch) + ", outside 0..127";
      return VX_COMPOSER_ANSWER_NOTE_RANGE;
    }
    if (velocity < 0 || velocity > VX_MIDI_DATA_MAX) {
      aWhy = which + " has the velocity " + std::to_string(velocity) + ", outside 0..127";
      return VX_COMPOSER_ANSWER_NOTE_RANGE;
    }
  }
  return 0;
}

// Judges the whole answer before any of it is written into the song's phrases, so a refused answer
// leaves no partial notes behind. It has to run ahead of FillPhraseNotes and TransposeToKeyRanges,
// which read "t" and "m" with little checking of their own.
int VxComposer::CheckCompositionAnswer(const VxJson& aRecords) {
  VxTune& song = Song();
  const auto refuse = [](int aCode, const std::string& aWhy) {
    ReportError("The composition service's answer is refused: " + aWhy, aCode, "COMPOSER");
    return aCode;
  };
  if (!aRecords.is_array()) return refuse(VX_COMPOSER_ANSWER_MALFORMED, "the fragment list is not a list");

  // The phrases asked for: the distinct song phrases, as the seeds list named them.
  const std::vector<std::shared_ptr<VxPhrase>> asked = VxSongPhrases(song);
  // Runs parallel to asked and points into aRecords. A null entry means that no record has been
  // seen yet, which serves the tests for duplicate and for missing phrases.
  std::vector<const VxJson*> recordOf(asked.size(), nullptr);
  for (std::size_t i = 0; i < aRecords.size(); ++i) {
    const VxJson& record = aRecords[i];
    const std::string which = "record " + std::to_string(i);
    if (!record.is_object()) return refuse(VX_COMPOSER_ANSWER_MALFORMED, which + " is not a dictionary");
    const auto t = VxJsonWhole(record, "t");
    const auto m = VxJsonWhole(record, "m");
    if (!t || !m) return refuse(VX_COMPOSER_ANSWER_MALFORMED, which + " lacks a whole number under \"t\" or \"m\"");
    if (!record.contains("e")) return refuse(VX_COMPOSER_ANSWER_MALFORMED, which + " has no notes under \"e\"");
    // Variation 1 stands for the whole slot: the passages of a slot share one phrase, and their
    // numbering starts at 1.
    const auto passage = song.FindPassage(*t, *m, 1);
    const auto found = passage ? std::find(asked.begin(), asked.end(), passage->GetSourcePhrase()) : asked.end();
    if (found == asked.end()) {
      return refuse(VX_COMPOSER_ANSWER_UNKNOWN_PHRASE, which + " is for track " + std::to_string(*t) + ", phrase " +
                                                           std::to_string(*m) + ", which was not asked for");
    }
    const auto index = static_cast<std::size_t>(found - asked.begin());
    if (recordOf[index]) {
      return refuse(VX_COMPOSER_ANSWER_DUPLICATE_PHRASE,
                    which + " is a second record for track " + std::to_string(*t) + ", phrase " + std::to_string(*m));
    }
    recordOf[index] = &record;
    // The phrase's frame: the length in measures that the request named (its first source's).
    std::int64_t measures = VX_COMPOSER_RECORD_MEASURES_MAX;
    const auto [pack, order] = (*found)->GetFirstPackSource();
    if (mPhrasePacks && pack >= 0 && pack < mPhrasePacks->GetPackCount() && order >= 0) {
      const auto length = VxJsonWhole(mPhrasePacks->GetDescriptor(pack, order), "length");
      if (length && *length > 0) measures = *length;
    }
    std::string why;
    const int code = VxCheckNoteEntries(record["e"], measures * VX_TICKS_PER_MEASURE, why);
    if (code > 0) return refuse(code, which + ": " + why);
  }
  // With unknown and duplicate records refused above, this leaves exactly one record per phrase;
  // the code below dereferences recordOf on that ground.
  for (std::size_t index = 0; index < asked.size(); ++index) {
    if (!recordOf[index]) {
      return refuse(VX_COMPOSER_ANSWER_MISSING_PHRASE,
                    "no record for track " + std::to_string(asked[index]->GetTrackNumber()) + ", phrase " +
                        std::to_string(asked[index]->GetModelNumber()));
    }
  }

  // What the later passes need of the answer: notes for every pitched phrase, and drum phrases that the
  // percussion split can give tracks to (as the phrase will stand after the move into its key range).
  for (std::size_t index = 0; index < asked.size(); ++index) {
    // An empty record is accepted for a phrase that already holds notes, as filling only adds to
    // them. Percussion tracks are exempt here; passages of theirs that belong to a group are
    // tested by their drum keys below.
    const auto track = song.FindTrackByNumber(asked[index]->GetTrackNumber());
    if (track && track->GetTrackKind() != VX_TRACK_KIND_PERCUSSION && (*recordOf[index])["e"].empty() &&
        asked[index]->GetNotes()->empty()) {
      return refuse(VX_COMPOSER_ANSWER_EMPTY_PHRASE,
                    "the record for track " + std::to_string(asked[index]->GetTrackNumber()) + ", phrase " +
                        std::to_string(asked[index]->GetModelNumber()) + " has no notes");
    }
  }
  // Each grouped drum passage is counted as one track per distinct key, less the one it already
  // has. Five tracks and a drum phrase on the keys 36, 38 and 42 make 5 + 3 - 1 = 7.
  std::int64_t tracks = static_cast<std::int64_t>(song.GetTracks().size());
  for (const auto& passage : song.GetPassages()) {
    if (passage->GetPartType() != VX_TRACK_KIND_PERCUSSION || passage->GetGroup() <= 0) continue;
    const auto found = std::find(asked.begin(), asked.end(), passage->GetSourcePhrase());
    if (found == asked.end()) continue;
    const VxPhrase& phrase = **found;
    // A scratch phrase takes the present notes, then the answered ones, then the key move, so it
    // shows the outcome of the later passes without altering the song.
    VxPhrase trial;
    for (const auto& note : *phrase.GetNotes()) {
      trial.AddNote(note->GetPitch(), note->GetTick(), note->GetLength(), note->GetVelocity());
    }
    for (const VxJson& entry : (*recordOf[static_cast<std::size_t>(found - asked.begin())])["e"]) {
      trial.AddNote(entry[2].get<std::int64_t>(), entry[0].get<std::int64_t>(), entry[1].get<std::int64_t>(),
                    entry[3].get<std::int64_t>());
    }
    // The keys must be counted after the move, because it can carry notes into or out of the drum
    // range.
    if (mStyle) {
      const VxJson* slot = VxFindStyleSlot(*mStyle, phrase.GetTrackNumber(), phrase.GetModelNumber());
      if (slot && slot->contains("transpose") && (*slot)["transpose"].size() == 2) {
        trial.TransposeInRange((*slot)["transpose"][0].get<std::int64_t>(),
                               (*slot)["transpose"][1].get<std::int64_t>());
      }
    }
    std::set<std::int64_t> keys;
    for (const auto& note : *trial.GetNotes()) {
      if (note->GetPitch() >= VX_PERCUSSION_KEY_FIRST && note->GetPitch() <= VX_PERCUSSION_KEY_LAST) {
        keys.insert(note->GetPitch());
      }
    }
    const std::string which = "the drum record for track " + std::to_string(phrase.GetTrackNumber()) + ", phrase " +
                              std::to_string(phrase.GetModelNumber());
    // Tested before the sum, where zero keys would lower the track count by one.
    if (keys.empty()) return refuse(VX_COMPOSER_ANSWER_NO_DRUMS, which + " has no note on a drum key (35..81)");
    tracks += static_cast<std::int64_t>(keys.size()) - 1;
    if (tracks > VX_MAX_TRACKS) {
      return refuse(VX_COMPOSER_ANSWER_TOO_MANY_DRUMS,
                    which + " needs more drum tracks than a song may hold (" + std::to_string(VX_MAX_TRACKS) + ")");
    }
  }
  return 0;
}

// Adds to the notes that the phrases already hold, so a second call with the same records would
// double them. It must run before the key move, which shifts the notes that a phrase holds at that
// time.
int VxComposer::FillPhraseNotes(const VxJson& aRecords) {
  VxTune& song = Song();
  for (const VxJson& record : aRecords) {
    const auto passage = song.FindPassage(record.at("t").get<std::int64_t>(), record.at("m").get<std::int64_t>(), 1);
    if (!passage) return VX_COMPOSER_FILL_NO_PASSAGE;
    const std::shared_ptr<VxPhrase>& phrase = passage->GetSourcePhrase();
    if (!phrase) throw VxComposeFault(VX_COMPOSER_PASSAGE_WITHOUT_PHRASE, "a passage has no song phrase");
    for (const VxJson& entry : record.at("e")) {
      // A record lists tick, length, pitch, velocity, but AddNote takes the pitch first, hence the
      // index order 2, 0, 1, 3.
      phrase->AddNote(entry.at(2).get<std::int64_t>(), entry.at(0).get<std::int64_t>(), entry.at(1).get<std::int64_t>(),
                      entry.at(3).get<std::int64_t>());
    }
    phrase->SetOrigin(VX_PHRASE_ORIGIN_SERVER);
  }
  return 0;
}

// Goes by the records, so a phrase without one is not moved. The range applied here has to match
// the one in the trial of CheckCompositionAnswer, whose count of drum tracks depends on it.
int VxComposer::TransposeToKeyRanges(const VxJson& aRecords) {
  VxTune& song = Song();
  for (const VxJson& record : aRecords) {
    const std::int64_t t = record.at("t").get<std::int64_t>();
    const std::int64_t m = record.at("m").get<std::int64_t>();
    const auto passage = song.FindPassage(t, m, 1);
    if (!passage) return VX_COMPOSER_TRANSPOSE_NO_PASSAGE;
    if (!mStyle) return VX_COMPOSER_TRANSPOSE_NO_SLOT;
    const VxJson& slot = mStyle->FindSelectedSlot(t, m);
    if (!slot.is_object() || slot.empty()) return VX_COMPOSER_TRANSPOSE_NO_SLOT;
    const auto range = slot.find("transpose");
    // No range or an empty list means that the phrase keeps its pitches; any other shape than two
    // whole numbers is an error.
    if (range == slot.end() || !range->is_array() || range->empty()) continue;
    if (range->size() != 2 || !(*range)[0].is_number_integer() || !(*range)[1].is_number_integer()) {
      throw VxComposeFault(VX_COMPOSER_UNEXPECTED_FAULT, "a key range of the style is not two whole numbers");
    }
    if (passage->GetSourcePhrase()) {
      passage->GetSourcePhrase()->TransposeInRange((*range)[0].get<std::int64_t>(), (*range)[1].get<std::int64_t>());
    }
  }
  return 0;
}

// Works in two stages whose order matters: placements added for group partners in the first
// inherit the full mark, and the second then repeats them like the others.
void VxComposer::ExpandPlacements() {
  VxTune& song = Song();
  // Stage 1: wherever a passage of a track group is placed, the other passages of its group are placed too.
  for (const auto& part : song.GetPartModels()) {
    VxPlacementList& placements = part->GetPlacements();
    // Fixed before the loop because placing makes the list grow. If A and B share a group and A is
    // placed, B is added; visiting that B as well would add A again, and so on without end.
    const std::size_t n = placements.size();
    for (std::size_t i = 0; i < n; ++i) {
      const std::shared_ptr<VxPassage> p = placements[i]->GetPassage();
      if (!p) continue;
      const std::int64_t g = p->GetGroup();
      if (g <= 0) continue;
      const bool fillOption = placements[i]->IsFull();
      for (const auto& q : song.GetPassages()) {
        if (q->GetGroup() == g && q != p) song.Place(part, q, fillOption);
      }
    }
  }
  // Stage 2: a full placement is repeated over the rest of its part. Placements appended here are
  // visited as well; they are not full.
  for (const auto& part : song.GetPartModels()) {
    VxPlacementList& placements = part->GetPlacements();
    for (std::size_t i = 0; i < placements.size(); ++i) {
      const std::shared_ptr<VxPlacement> placement = placements[i];
      if (!placement->IsFull()) continue;
      // Cleared before any repeating, so that a later run over the same part does not repeat this
      // placement again.
      placement->SetFull(false);
      placement->SetFillState(VX_FILL_FIRST);
      const std::shared_ptr<VxPassage> passage = placement->GetPassage();
      if (!passage) continue;
      const std::int64_t partMeasures = part->GetLengthInMeasures();
      const std::int64_t passageMeasures = passage->GetLengthInMeasures();
      // A passage without length fills nothing (and would divide by zero).
      if (passageMeasures <= 0) {
        print_yellow("WARNING: a full placement of a passage without length is not repeated (part " + part->GetName() +
                         ", track " + std::to_string(passage->GetTrackNumber()) + ")",
                     "COMPOSER");
        continue;
      }
      // The placement itself stays, so only the rest of the part is filled, in whole passages. A
      // part of 8 measures and a passage of 2 give (8 - 2) / 2 = 3 copies; with a passage of 3, 5
      // / 3 gives 1 copy and the last 2 measures stay open. A passage longer than the part gives
      // no copy.
      const std::int64_t copies = (partMeasures - passageMeasures) / passageMeasures;
      for (std::int64_t c = 0; c < copies; ++c) {
        auto copy = std::make_shared<VxPlacement>(passage, false);
        copy->SetFillState(VX_FILL_REPEAT);
        part->Place(copy);
      }
    }
  }
}
