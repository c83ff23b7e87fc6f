// The song object: settings, lookups, labels and lengths, track removal, song-form editing,
// passages in parts, solo and mute.
#include "VxTune.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace {

// Throws std::invalid_argument naming aWhat when the pointer is null. Callers run it before they
// change anything, so a missing argument leaves the song as it was.
template <class T>
void RequireObject(const std::shared_ptr<T>& aObject, const char* aWhat) {
  if (!aObject) throw std::invalid_argument(std::string(aWhat) + " is missing");
}

// Removes the first element that is aObject itself; true when one was removed.
template <class T>
bool EraseFirst(std::vector<std::shared_ptr<T>>& aList, const std::shared_ptr<T>& aObject) {
  // Shared pointers compare by address, so an equal but separate object does not match. A null
  // aObject matches a null entry, which DropEmptyFormSlots uses to clear null slots.
  const auto it = std::find(aList.begin(), aList.end(), aObject);
  if (it == aList.end()) return false;
  aList.erase(it);
  return true;
}

// This only sorts. Duplicates have to be gone already; both callers collect their texts through
// AppendUnique.
std::vector<std::string> SortedUnique(std::vector<std::string> aTexts) {
  // Plain text order: byte by byte, which for UTF-8 is code point order.
  std::sort(aTexts.begin(), aTexts.end());
  return aTexts;
}

// Keeps the order of first appearance and searches the whole list on each call, which suits short
// label lists.
void AppendUnique(std::vector<std::string>& aList, std::string aText) {
  if (std::find(aList.begin(), aList.end(), aText) == aList.end()) aList.push_back(std::move(aText));
}

}  // namespace

// Whole ticks per second, the fraction cut off toward zero: a tempo of 120 gives 120 / 60 = 2
// times VX_RESOLUTION.
std::int64_t VxTicksPerSecond(double aTempo) {
  const double value = std::trunc(aTempo / 60.0 * static_cast<double>(VX_RESOLUTION));
  // Converting a NaN or an out-of-range double to an integer is undefined in C++, so these cases
  // are settled first. The 9.2e18 bound lies a little below the 64-bit limit of about 9.223e18,
  // and values beyond it become the limit itself.
  if (std::isnan(value)) return 0;
  if (value >= 9.2e18) return std::numeric_limits<std::int64_t>::max();
  if (value <= -9.2e18) return std::numeric_limits<std::int64_t>::min();
  return static_cast<std::int64_t>(value);
}

// The rendered MIDI starts as an empty byte list instead of a null pointer, and the tick rate is
// derived from the default tempo so that the two agree from the start.
VxTune::VxTune() : mRenderedMidi(std::make_shared<const std::vector<std::uint8_t>>()) {
  mTicksPerSecond = VxTicksPerSecond(GetTempo());
}

// Only a JSON object is accepted; anything else raises before the assignment, so the previous
// cover stays.
void VxTune::SetCover(const VxJson& aCover) {
  if (!aCover.is_object()) throw std::invalid_argument("the cover description must be a map");
  mCover = aCover;
}

// mTempo holds either a whole number or a double; callers get a double in both cases.
double VxTune::GetTempo() const {
  if (const auto* whole = std::get_if<std::int64_t>(&mTempo)) return static_cast<double>(*whole);
  return std::get<double>(mTempo);
}

// The tempo has to be stored first, because GetTempo reads it back to derive mTicksPerSecond. A
// change of mTempo without the second line would leave the rate stale.
void VxTune::SetTempo(std::int64_t aTempo) {
  mTempo = aTempo;
  mTicksPerSecond = VxTicksPerSecond(GetTempo());
}

// ---------------------------------------------------------------------------------------------
// Lookups, labels and lengths

std::optional<std::string> VxTune::GetUsageRightsLabel() const {
  // Any other rights value gives no label at all, which callers can tell apart from an empty text.
  if (mUsageRights == VX_RIGHTS_CC_BY) return std::string("CC BY 4.0");
  if (mUsageRights == VX_RIGHTS_COPYRIGHTED) return std::string("Copyrighted");
  return std::nullopt;
}

// Counts a part once for each slot it stands in: a 4-measure part used twice and an 8-measure part
// used once give 16. Slots without a part add nothing, and the sum stops at the integer limit
// instead of wrapping.
std::int64_t VxTune::GetFormLength() const {
  std::int64_t sum = 0;
  for (const auto& slot : mForm) {
    if (!slot || !slot->GetPartModel()) continue;
    sum = VxSaturatingAdd(sum, slot->GetPartModel()->GetLengthInMeasures());
  }
  return sum;
}

// Gives minutes and seconds. It is not const because it renders the song first when no finished
// rendering is at hand.
std::pair<std::int64_t, std::int64_t> VxTune::GetPlayLength() {
  if (!mRenderedReady) {
    const int status = RenderSong();
    // Only a positive status counts as failure; it is reported and answered with {0, 0}, the same
    // pair a song of no length gives.
    if (status > 0) {
      ReportError("Error generating MIDI", VX_SITE_TUNE_PLAY_LENGTH, "SONG");
      return {0, 0};
    }
  }
  const std::int64_t ticks = mRenderedTicks;
  print_("Song Total Ticks: " + std::to_string(ticks), "SONG");
  // Worked out again as a double instead of taken from mTicksPerSecond, whose cut-off fraction
  // could shift the length of a long song.
  const double ticksPerSecond = GetTempo() / 60.0 * static_cast<double>(VX_RESOLUTION);
  // A zero, negative or non-finite rate would make the division below meaningless.
  if (!std::isfinite(ticksPerSecond) || ticksPerSecond <= 0.0) {
    ReportError("Error generating MIDI: the tempo gives no play length", VX_SITE_TUNE_PLAY_LENGTH, "SONG");
    return {0, 0};
  }
  // Nearest whole second, a tie to the even neighbour.
  double seconds = std::nearbyint(static_cast<double>(ticks) / ticksPerSecond);
  // A very small rate can push the quotient past the 64-bit range. The negated comparison also
  // catches NaN, so the cast below gets a value it can hold.
  if (!(seconds < 9.0e18)) seconds = 9.0e18;
  const auto total = static_cast<std::int64_t>(seconds);
  // For example 125.5 seconds was rounded to 126, which gives 2 minutes and 126 - 120 = 6 seconds.
  const std::int64_t minutes = total / 60;
  return {minutes, total - 60 * minutes};
}

// A null track still yields an entry, an empty text, so that index i of the result stays track
// position i.
std::vector<std::string> VxTune::GetTrackNames() const {
  std::vector<std::string> names;
  names.reserve(mTracks.size());
  for (const auto& track : mTracks) names.push_back(track ? track->GetName() : std::string());
  return names;
}

// The quiet lookup: a position outside the list or a null track gives an empty text without any
// report.
std::string VxTune::TrackNameAt(std::int64_t aPosition) const {
  if (aPosition < 0 || aPosition >= static_cast<std::int64_t>(mTracks.size())) return {};
  const auto& track = mTracks[static_cast<std::size_t>(aPosition)];
  return track ? track->GetName() : std::string();
}

// Both checks report a bad index but do not replace the range test; TrackNameAt repeats it and
// returns an empty text.
std::string VxTune::GetTrackName(std::int64_t aIndex) const {
  ReportIfFalse(VX_SITE_TUNE_TRACK_NAME_LOW, aIndex >= 0);
  ReportIfFalse(VX_SITE_TUNE_TRACK_NAME_HIGH, aIndex < static_cast<std::int64_t>(mTracks.size()));
  return TrackNameAt(aIndex);
}

// Joins track name and model number, such as "Bass 2". The passage's track number is used as a
// position in mTracks, which holds because AddTrack and RemoveTrack keep number and position
// equal.
std::string VxTune::PassageLabel(const VxPassage& aPassage) const {
  return TrackNameAt(aPassage.GetTrackNumber()) + " " + std::to_string(aPassage.GetModelNumber());
}

std::shared_ptr<VxLane> VxTune::FindTrackByNumber(std::int64_t aTrackNumber) const {
  for (const auto& track : mTracks) {
    if (track && track->GetTrackNumber() == aTrackNumber) return track;
  }
  return nullptr;
}

// Builds the same text as PassageLabel, but a null passage or a track number outside the list is
// reported on the way.
std::string VxTune::GetPassageLabel(const std::shared_ptr<VxPassage>& aPassage) const {
  ReportIfFalse(VX_SITE_TUNE_LABEL_PASSAGE, aPassage != nullptr);
  if (!aPassage) return {};
  return GetTrackName(aPassage->GetTrackNumber()) + " " + std::to_string(aPassage->GetModelNumber());
}

// A track number of -1 takes the passages of all tracks. Variations of one model share a label, so
// each label is added only once.
std::vector<std::string> VxTune::GetPassageLabels(std::int64_t aTrackNumber) const {
  std::vector<std::string> labels;
  for (const auto& passage : mPassages) {
    if (!passage) continue;
    if (aTrackNumber != -1 && aTrackNumber != passage->GetTrackNumber()) continue;
    AppendUnique(labels, PassageLabel(*passage));
  }
  return SortedUnique(std::move(labels));
}

// An empty aLabel accepts every passage; otherwise only passages with exactly that label
// contribute their variation number.
std::vector<std::string> VxTune::GetVariationLabels(const std::string& aLabel) const {
  std::vector<std::string> options{"Original"};
  for (const auto& passage : mPassages) {
    if (!passage) continue;
    const std::string label = PassageLabel(*passage);
    if (aLabel.empty() || aLabel == label) {
      AppendUnique(options, "Variation " + std::to_string(passage->GetVariation()));
    }
  }
  // "Original" stays in front because O sorts before V. The order is textual, so "Variation 10"
  // comes before "Variation 2".
  return SortedUnique(std::move(options));
}

// The first track with the name wins when several share it. A null track reads as an empty name,
// so an empty aTrackName can match one.
std::int64_t VxTune::FindTrackPosition(const std::string& aTrackName) const {
  const auto count = static_cast<std::int64_t>(mTracks.size());
  for (std::int64_t i = 0; i < count; ++i) {
    if (GetTrackName(i) == aTrackName) return i;
  }
  return -1;
}

std::shared_ptr<VxPassage> VxTune::FindLabelledPassage(const std::string& aTrackName, const std::string& aLabel,
                                                       std::int64_t aVariation) const {
  // A variation number of 0 or below is reported, yet the search still runs with it.
  ReportIfFalse(VX_SITE_TUNE_VARIATION_NUMBER, aVariation > 0);
  const std::int64_t position = FindTrackPosition(aTrackName);
  if (position < 0) return nullptr;
  for (const auto& passage : mPassages) {
    if (!passage) continue;
    // The label holds only the track's name, which two tracks may share; comparing the track
    // number as well limits the result to the track found above.
    if (GetPassageLabel(passage) == aLabel && passage->GetVariation() == aVariation &&
        passage->GetTrackNumber() == position) {
      return passage;
    }
  }
  return nullptr;
}

std::shared_ptr<VxPhrase> VxTune::FindLabelledSourcePhrase(const std::string& aTrackName,
                                                           const std::string& aLabel) const {
  const std::int64_t position = FindTrackPosition(aTrackName);
  if (position < 0) return nullptr;
  for (const auto& passage : mPassages) {
    if (!passage) continue;
    // The variation is not compared: the first passage with this label supplies the phrase, since
    // CreatePassage lets later variations share the phrase of variation 1.
    if (GetPassageLabel(passage) == aLabel && passage->GetTrackNumber() == position) return passage->GetSourcePhrase();
  }
  return nullptr;
}

// The new number is the list size before the append, so it equals the track's position. The kept
// number is set to the same value or to -1 for none; RemoveTrack later shifts the track number but
// does not set the kept one.
std::int64_t VxTune::AddTrack(const std::shared_ptr<VxLane>& aTrack, bool aKeepNumber) {
  RequireObject(aTrack, "the track to add");
  const auto number = static_cast<std::int64_t>(mTracks.size());
  aTrack->SetTrackNumber(number);
  aTrack->SetKeptNumber(aKeepNumber ? number : -1);
  mTracks.push_back(aTrack);
  return number;
}

// ---------------------------------------------------------------------------------------------
// Track removal

bool VxTune::RemoveTrack(const std::shared_ptr<VxLane>& aTrack) {
  RequireObject(aTrack, "the track to remove");
  // Read before the erase: aTrack may refer to the list's own element, which then holds another
  // track or is gone.
  const std::int64_t removed = aTrack->GetTrackNumber();
  // Raised before any passage, placement or number has changed, so an unknown track leaves the
  // song intact.
  if (!EraseFirst(mTracks, aTrack)) throw std::invalid_argument("the track to remove is not in the song");

  // The passages are gathered first and erased afterwards, because erasing from mPassages inside
  // the loop over it would invalidate the loop's iterators.
  VxPassageList pending;
  for (const auto& passage : mPassages) {
    if (!passage || passage->GetTrackNumber() != removed) continue;
    // Parts refer to passages through their placements, so these go first; otherwise a part would
    // still hold a passage the song no longer lists.
    for (const auto& part : mPartModels) {
      if (part) part->RemovePassagePlacements(passage);
    }
    pending.push_back(passage);
  }
  for (const auto& passage : pending) EraseFirst(mPassages, passage);

  // Closes the gap so that number equals position again: after removing track 1 of 0 to 3, track 2
  // becomes 1 and 3 becomes 2.
  for (const auto& track : mTracks) {
    if (!track) continue;
    const std::int64_t number = track->GetTrackNumber();
    if (number > removed) {
      print_("Track " + std::to_string(number) + " moved to " + std::to_string(number - 1));
      track->SetTrackNumber(number - 1);
    }
  }
  // Passages follow the same shift, or their labels would name the neighbouring track. This must
  // come after the removal above: shifted earlier, passages of the next track would carry the
  // removed number and be deleted too.
  for (const auto& passage : mPassages) {
    if (!passage) continue;
    const std::int64_t number = passage->GetTrackNumber();
    if (number > removed) {
      print_("Fragment Track " + std::to_string(number) + " moved to " + std::to_string(number - 1));
      passage->SetTrackNumber(number - 1);
    }
  }
  // The removed placements may have emptied some parts. The result tells whether the song form
  // lost slots, not whether the track was removed.
  return DropEmptyFormSlots();
}

// Drops null slots, slots without a part and slots whose part has no placements. The part models
// themselves stay in mPartModels. A slot standing twice is collected twice, and each erase takes
// one occurrence.
bool VxTune::DropEmptyFormSlots() {
  VxFormSlotList pending;
  for (const auto& slot : mForm) {
    if (!slot || !slot->GetPartModel() || slot->GetPartModel()->GetPlacements().empty()) pending.push_back(slot);
  }
  if (pending.empty()) return false;
  for (const auto& slot : pending) EraseFirst(mForm, slot);
  return true;
}

// ---------------------------------------------------------------------------------------------
// Song-form editing

std::int64_t VxTune::FindSlot(const std::shared_ptr<VxFormSlot>& aSlot) const {
  // Without this test a null argument would match a null entry of the form and give its position.
  if (!aSlot) return -1;
  const auto it = std::find(mForm.begin(), mForm.end(), aSlot);
  return it == mForm.end() ? -1 : static_cast<std::int64_t>(it - mForm.begin());
}

// The new slot takes type and number from the part and shares the part itself, so an edit to the
// part shows in each slot that uses it.
std::shared_ptr<VxFormSlot> VxTune::MakeFormSlot(const std::shared_ptr<VxPartModel>& aPartModel) const {
  RequireObject(aPartModel, "the part model of a new slot");
  auto slot = std::make_shared<VxFormSlot>(aPartModel->GetPartType(), aPartModel->GetModelNumber());
  slot->SetPartModel(aPartModel);
  return slot;
}

void VxTune::AppendFormSlot(const std::shared_ptr<VxFormSlot>& aSlot) {
  RequireObject(aSlot, "the slot to append");
  mForm.push_back(aSlot);
}

// A slot already in front is left there and counts as success; only a slot missing from the form
// gives the error code.
int VxTune::MoveFormSlotEarlier(const std::shared_ptr<VxFormSlot>& aSlot) {
  const std::int64_t position = FindSlot(aSlot);
  if (position < 0) return VX_TUNE_MOVE_EARLIER_NOT_FOUND;
  if (position > 0) {
    const auto p = static_cast<std::size_t>(position);
    std::swap(mForm[p - 1], mForm[p]);
  }
  return 0;
}

// Mirrors MoveFormSlotEarlier: the last slot stays where it is and the result is still 0.
int VxTune::MoveFormSlotLater(const std::shared_ptr<VxFormSlot>& aSlot) {
  const std::int64_t position = FindSlot(aSlot);
  if (position < 0) return VX_TUNE_MOVE_LATER_NOT_FOUND;
  const auto count = static_cast<std::int64_t>(mForm.size());
  if (position < count - 1) {
    const auto p = static_cast<std::size_t>(position);
    std::swap(mForm[p], mForm[p + 1]);
  }
  return 0;
}

int VxTune::RemoveFormSlot(const std::shared_ptr<VxFormSlot>& aSlot) {
  const std::int64_t position = FindSlot(aSlot);
  if (position < 0) return VX_TUNE_REMOVE_SLOT_NOT_FOUND;
  mForm.erase(mForm.begin() + position);
  return 0;
}

// Inserts a new slot over the same part directly behind the original, so A B becomes A A B when A
// is duplicated. The part is shared, not copied.
int VxTune::DuplicateFormSlot(const std::shared_ptr<VxFormSlot>& aSlot) {
  const std::int64_t position = FindSlot(aSlot);
  // FindSlot gives -1 for a null slot, so the position test has to stand first to keep aSlot from
  // being dereferenced.
  if (position < 0 || !aSlot->GetPartModel()) return VX_TUNE_DUPLICATE_SLOT_NOT_FOUND;
  auto copy = MakeFormSlot(aSlot->GetPartModel());
  print_("Duplicating Part with Type " + std::to_string(aSlot->GetPartType()) + ", Model " +
             std::to_string(aSlot->GetModelNumber()),
         "SONG");
  mForm.insert(mForm.begin() + position + 1, std::move(copy));
  return 0;
}

// The new slot goes in front of aSlot, unlike DuplicateFormSlot, which inserts behind it.
int VxTune::InsertFormSlot(const std::shared_ptr<VxFormSlot>& aSlot, const std::shared_ptr<VxPartModel>& aPartModel) {
  const std::int64_t position = FindSlot(aSlot);
  if (position < 0 || !aPartModel) return VX_TUNE_INSERT_SLOT_NOT_FOUND;
  mForm.insert(mForm.begin() + position, MakeFormSlot(aPartModel));
  return 0;
}

// Adds the part to the song's models only; it is heard of in the form once a slot made for it is
// added there. Type, number and name are not checked against existing models.
std::shared_ptr<VxPartModel> VxTune::CreatePartModel(std::int64_t aPartType, std::int64_t aModelNumber,
                                                     const std::string& aName) {
  auto part = std::make_shared<VxPartModel>(aPartType, aModelNumber, aName);
  mPartModels.push_back(part);
  return part;
}

void VxTune::AddPartModel(const std::shared_ptr<VxPartModel>& aPartModel) {
  RequireObject(aPartModel, "the part model to add");
  mPartModels.push_back(aPartModel);
}

void VxTune::AddPassage(const std::shared_ptr<VxPassage>& aPassage) {
  RequireObject(aPassage, "the passage to add");
  mPassages.push_back(aPassage);
}

// Variation 1 gets a new phrase of its own, and higher variations use that same phrase object.
// Variation 1 of a track and model therefore has to be created before its others.
std::shared_ptr<VxPassage> VxTune::CreatePassage(std::int64_t aPartType, std::int64_t aTrackNumber,
                                                 std::int64_t aModelNumber, std::int64_t aVariation,
                                                 std::int64_t aSourceVariation) {
  auto passage = std::make_shared<VxPassage>(aPartType, aTrackNumber, aModelNumber, aVariation, aSourceVariation);
  if (aVariation == 1) {
    passage->SetSourcePhrase(std::make_shared<VxPhrase>());
  } else if (const auto source = FindPassage(aTrackNumber, aModelNumber, 1)) {
    passage->SetSourcePhrase(source->GetSourcePhrase());
  } else {
    // The missing variation 1 is reported only; the passage is still added and returned, with no
    // source phrase set here.
    ReportError("Variation not found!", VX_SITE_TUNE_VARIATION_MISSING, "SONG");
  }
  mPassages.push_back(passage);
  return passage;
}

// ---------------------------------------------------------------------------------------------
// Passages in parts

std::shared_ptr<VxPlacement> VxTune::Place(const std::shared_ptr<VxPartModel>& aPartModel,
                                           const std::shared_ptr<VxPassage>& aPassage, bool aFull,
                                           std::int64_t aOffset) {
  RequireObject(aPartModel, "the part model");
  RequireObject(aPassage, "the passage to place");
  auto placement = std::make_shared<VxPlacement>(aPassage, aFull);
  aPartModel->Place(placement, aOffset);
  return placement;
}

// The new offset is where the given placement ends: offset 4 and a passage of 8 measures give 12.
// The sum stops at the integer limit.
std::shared_ptr<VxPlacement> VxTune::PlaceAfter(const std::shared_ptr<VxPartModel>& aPartModel,
                                                const std::shared_ptr<VxPlacement>& aPlacement,
                                                const std::shared_ptr<VxPassage>& aPassage, bool aFull) {
  RequireObject(aPlacement, "the placement to insert after");
  RequireObject(aPlacement->GetPassage(), "the passage of the placement to insert after");
  const std::int64_t position =
      VxSaturatingAdd(aPlacement->GetOffset(), aPlacement->GetPassage()->GetLengthInMeasures());
  return Place(aPartModel, aPassage, aFull, position);
}

std::shared_ptr<VxPlacement> VxTune::ReplacePlacement(const std::shared_ptr<VxPartModel>& aPartModel,
                                                      const std::shared_ptr<VxPlacement>& aPlacement,
                                                      const std::shared_ptr<VxPassage>& aPassage, bool aFull) {
  RequireObject(aPartModel, "the part model");
  RequireObject(aPlacement, "the placement to replace");
  RequireObject(aPassage, "the passage to place");
  const std::int64_t position = aPlacement->GetOffset();
  auto& list = aPartModel->GetPlacements();
  const auto it = std::find(list.begin(), list.end(), aPlacement);
  // The list index is noted before the removal, as it is needed to put the old placement back; -1
  // means it was not in this part.
  const std::ptrdiff_t index = it == list.end() ? -1 : it - list.begin();
  // Calls the part directly instead of VxTune::RemovePlacement, which would drop the form slots of
  // a part that is empty only until the new placement arrives.
  aPartModel->RemovePlacement(aPlacement);
  try {
    return Place(aPartModel, aPassage, aFull, position);
  } catch (...) {
    // When placing fails, the old placement returns to its former index and the exception goes on
    // to the caller.
    if (index >= 0) list.insert(list.begin() + index, aPlacement);
    throw;
  }
}

// Removing the last placement of a part also removes that part's slots from the form; true means
// that at least one slot was dropped.
bool VxTune::RemovePlacement(const std::shared_ptr<VxPartModel>& aPartModel,
                             const std::shared_ptr<VxPlacement>& aPlacement) {
  RequireObject(aPartModel, "the part model");
  aPartModel->RemovePlacement(aPlacement);
  return DropEmptyFormSlots();
}

void VxTune::DuplicatePlacement(const std::shared_ptr<VxPartModel>& aPartModel,
                                const std::shared_ptr<VxPlacement>& aPlacement) {
  RequireObject(aPartModel, "the part model");
  RequireObject(aPlacement, "the placement to duplicate");
  aPartModel->DuplicatePlacement(aPlacement);
}

bool VxTune::MovePlacement(const std::shared_ptr<VxPartModel>& aPartModel,
                           const std::shared_ptr<VxPlacement>& aPlacement, std::int64_t aChange) {
  RequireObject(aPartModel, "the part model");
  RequireObject(aPlacement, "the placement to move");
  return aPartModel->MovePlacement(aPlacement, aChange);
}

std::shared_ptr<VxPassage> VxTune::FindPassage(std::int64_t aTrackNumber, std::int64_t aModelNumber,
                                               std::int64_t aVariation) const {
  for (const auto& passage : mPassages) {
    if (passage && passage->GetTrackNumber() == aTrackNumber && passage->GetModelNumber() == aModelNumber &&
        passage->GetVariation() == aVariation) {
      return passage;
    }
  }
  return nullptr;
}

namespace {

// Despite its name, aPartVariation is compared with the model number. aSource is the variation a
// passage was derived from, and 0 selects those derived from none. Results keep the order of the
// song's list.
VxPassageList PassagesFrom(const VxPassageList& aPassages, std::int64_t aTrack, std::int64_t aPartVariation,
                           std::int64_t aSource) {
  VxPassageList out;
  for (const auto& passage : aPassages) {
    if (passage && passage->GetTrackNumber() == aTrack && passage->GetModelNumber() == aPartVariation &&
        passage->GetSourceVariation() == aSource) {
      out.push_back(passage);
    }
  }
  return out;
}

}  // namespace

// Finds direct descendants only: for variation 3 it lists passages of the same track and model
// whose source variation is 3, not those derived from them in turn.
VxPassageList VxTune::ListDerivedPassages(const std::shared_ptr<VxPassage>& aPassage) const {
  RequireObject(aPassage, "the passage");
  return PassagesFrom(mPassages, aPassage->GetTrackNumber(), aPassage->GetModelNumber(), aPassage->GetVariation());
}

VxPassageList VxTune::ListDerivedPassages(const std::shared_ptr<VxPhrase>& aPhrase) const {
  RequireObject(aPhrase, "the phrase");
  return PassagesFrom(mPassages, aPhrase->GetTrackNumber(), aPhrase->GetModelNumber(), 0);
}

// Uses only the track and model number of aPassage, so the passage itself is in the result when
// its own source variation is 0 and the song holds it.
VxPassageList VxTune::ListPassagesFromPhrase(const std::shared_ptr<VxPassage>& aPassage) const {
  RequireObject(aPassage, "the passage");
  return PassagesFrom(mPassages, aPassage->GetTrackNumber(), aPassage->GetModelNumber(), 0);
}

bool VxTune::VariationsDiffer(const std::shared_ptr<VxPassage>& aFirst,
                              const std::shared_ptr<VxPassage>& aSecond) const {
  RequireObject(aFirst, "the first passage");
  RequireObject(aSecond, "the second passage");
  // Decided before the parameters are examined, so passages with different sources give true even
  // if their parameters are incomplete.
  if (aFirst->GetSourceVariation() != aSecond->GetSourceVariation()) return true;
  const VxJson& first = aFirst->GetParameters();
  const VxJson& second = aSecond->GetParameters();
  // The const [] lookup below needs the key to exist, so both sides are checked for it first.
  if (!first.is_object() || !second.is_object() || !first.contains("Type") || !second.contains("Type")) {
    throw std::invalid_argument("a passage's variation parameters have no \"Type\"");
  }
  if (first["Type"] != second["Type"]) return true;
  // Only keys present on both sides count: with equal "Type", an extra key in either passage does
  // not make them differ.
  for (const auto& [key, value] : first.items()) {
    const auto other = second.find(key);
    if (other != second.end() && *other != value) return true;
  }
  return false;
}

// ---------------------------------------------------------------------------------------------
// Track lookup, solo, mute and selection

std::shared_ptr<VxLane> VxTune::GetTrackByNumber(std::int64_t aTrackNumber) const {
  return FindTrackByNumber(aTrackNumber);
}

// Tracks without a kept number hold -1, so asking for -1 gives the first of those.
std::shared_ptr<VxLane> VxTune::FindTrackByKeptNumber(std::int64_t aKeptNumber) const {
  for (const auto& track : mTracks) {
    if (track && track->GetKeptNumber() == aKeptNumber) return track;
  }
  return nullptr;
}

std::shared_ptr<VxPartModel> VxTune::FindPartModel(const std::string& aName) const {
  for (const auto& part : mPartModels) {
    if (part && part->GetName() == aName) return part;
  }
  return nullptr;
}

// A number that no track carries mutes them all. Earlier mute states are overwritten, and
// UnmuteAllTracks clears every mute instead of restoring them.
void VxTune::SoloTrack(std::int64_t aTrackNumber) {
  for (const auto& track : mTracks) {
    if (track) track->SetMuted(track->GetTrackNumber() != aTrackNumber);
  }
}

void VxTune::UnmuteAllTracks() {
  for (const auto& track : mTracks) {
    if (track) track->SetMuted(false);
  }
}

std::int64_t VxTune::CountMutedTracks() const {
  std::int64_t muted = 0;
  for (const auto& track : mTracks) {
    if (track && track->IsMuted()) ++muted;
  }
  return muted;
}

// Labels read like "M2;V3 (M2;V1 >> kind)" for variation 3 of model 2 derived from variation 1,
// and "M2;V1 (kind)" for a passage without a source variation.
std::vector<VxPassageChoice> VxTune::ListPassageChoices(std::int64_t aTrackNumber) const {
  std::vector<VxPassageChoice> choices;
  for (const auto& passage : mPassages) {
    if (!passage || passage->GetTrackNumber() != aTrackNumber) continue;
    const VxJson& params = passage->GetParameters();
    const auto type = params.is_object() ? params.find("Type") : params.end();
    std::string_view kindName;
    if (type != params.end() && type->is_number_integer()) {
      const auto kind = type->get<std::int64_t>();
      for (const auto& [number, name] : VX_VARIATION_KIND_NAMES) {
        if (number == kind) kindName = name;
      }
    }
    // Reached with an empty name when "Type" is absent, is not an integer or is not in the table.
    // One such passage on the track raises for the whole list.
    if (kindName.empty()) throw std::invalid_argument("a passage's variation kind is missing or unknown");
    std::string label =
        "M" + std::to_string(passage->GetModelNumber()) + ";V" + std::to_string(passage->GetVariation()) + " (";
    if (passage->GetSourceVariation() > 0) {
      label += "M" + std::to_string(passage->GetModelNumber()) + ";V" + std::to_string(passage->GetSourceVariation()) +
               " >> ";
    }
    label += std::string(kindName) + ")";
    choices.push_back({std::move(label), passage});
  }
  return choices;
}

// ---------------------------------------------------------------------------------------------
// Descriptions: origin word and instrument check

std::string VxTune::GetOriginWord() const {
  // A community kind other than regular takes precedence, so the origin is not consulted for those
  // songs.
  if (mCommunityKind != VX_SONG_KIND_REGULAR) return "community";
  switch (mOrigin) {
    case VX_SONG_ORIGIN_CATALOGUE:
      return "Tuvora";
    case VX_SONG_ORIGIN_CUSTOM:
      return "custom";
    case VX_SONG_ORIGIN_PRIVATE:
      return "private";
    case VX_SONG_ORIGIN_USER_DEFINED:
      return "user-defined";
    default:
      return "regular";
  }
}

// One track without a pack instrument is enough for true; a song without tracks gives false.
bool VxTune::HasNonPackInstrument() const {
  for (const auto& track : mTracks) {
    // A track without an instrument reference has no pack instrument either.
    if (!track || !track->GetInstrumentRef() ||
        track->GetInstrumentRef()->GetSourceKind() != VX_INSTRUMENT_SOURCE_PACK) {
      return true;
    }
  }
  return false;
}
