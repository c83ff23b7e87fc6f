/*
 * Builds or reopens the pack library, answers composition requests locally from that library's
 * stored notes, and makes small songs by hand. A request leaves the composer's first step as seeds
 * entries; each entry becomes one record of blended or clipped notes, and those records go into
 * the composer's second step. The answers read the same phrase packs that the library loaded, so
 * the library has to load before a song can be composed with it. Hand-made songs are put together
 * in the order track, phrase, passage, because a passage takes its kind from a track already in
 * the song.
 */
#include "VxComposerTestKit.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "VxConstants.h"
#include "VxLog.h"
#include "VxPhraseBlend.h"

namespace {

// The result is the raw value of std::system, so compare it with 0 and do not read it as an exit
// code: on Linux a tool that exits with 1 gives 256.
int Run(const std::string& aCommand) { return std::system((aCommand + " > /dev/null 2>&1").c_str()); }

std::string SoundFontPath() {
  const char* chosen = std::getenv("VX_TEST_SF2");
  return chosen ? chosen : "/usr/share/sounds/sf2/TimGM6mb.sf2";
}

// The order here is tick, length, pitch, velocity, unlike VxTestNote, which starts with the pitch.
// No notes give an empty array, not null.
VxJson NoteEntries(const std::vector<VxBlendNote>& aNotes) {
  VxJson entries = VxJson::array();
  for (const VxBlendNote& note : aNotes) {
    entries.push_back(VxJson::array({note.mTick, note.mLength, note.mPitch, note.mVelocity}));
  }
  return entries;
}

// The record of one eleven-number entry (seeds entry or replacement request); false when a source
// cannot be read.
bool RecordOf(const VxPhrasePacks& aPacks, const VxJson& aEntry, VxJson& aRecord) {
  std::vector<VxBlendNote> rhythm, contour;
  std::string error;
  // Numbers 3 to 5 of the entry, counted from 0, locate the rhythm source, and 6 to 8 the contour
  // source.
  if (!VxReadStoredPhrase(aPacks, aEntry[3].get<std::int64_t>(), aEntry[4].get<std::int64_t>(),
                          aEntry[5].get<std::int64_t>(), rhythm, error)) {
    return false;
  }
  const std::int64_t measures = aEntry[9].get<std::int64_t>();
  std::vector<VxBlendNote> notes;
  // Number 10 tells whether there is a second source. With a value other than
  // VX_PHRASE_RECORD_PACK_LOCATION, numbers 6 to 8 are not looked at and the rhythm phrase is just
  // clipped to the measures.
  if (aEntry[10].get<std::int64_t>() == VX_PHRASE_RECORD_PACK_LOCATION) {
    if (!VxReadStoredPhrase(aPacks, aEntry[6].get<std::int64_t>(), aEntry[7].get<std::int64_t>(),
                            aEntry[8].get<std::int64_t>(), contour, error)) {
      return false;
    }
    notes = VxBlendPhrases(rhythm, contour, measures);
  } else {
    notes = VxClipPhrase(rhythm, measures);
  }
  // Filled after the last read that can fail, so a false return leaves the caller's record
  // untouched.
  aRecord = VxJson::object();
  aRecord["t"] = aEntry[0];
  aRecord["m"] = aEntry[2];
  aRecord["e"] = NoteEntries(notes);
  return true;
}

}  // namespace

VxScratchFolder::VxScratchFolder(const std::string& aPrefix) {
  std::string pattern = (std::filesystem::temp_directory_path() / (aPrefix + "-XXXXXX")).string();
  // mkdtemp writes the final name over the X characters, so the pattern must be a writable string
  // and is copied to mPath afterwards.
  if (!mkdtemp(pattern.data())) std::abort();
  mPath = pattern;
}

VxScratchFolder::~VxScratchFolder() {
  std::error_code ec;
  // The error_code form reports a failed removal without throwing, which a destructor must not do.
  std::filesystem::remove_all(mPath, ec);
}

// A failure sets mError and returns early with mOk still false, so check Ok() before using the
// managers: mInstruments is still null when the phrase packs fail to load.
VxTestLibrary::VxTestLibrary(const std::string& aFolder, int aPhrasePacks, bool aBuild) : mFolder(aFolder) {
  if (aBuild) {
    if (Run(std::string(VX_TVPHRASE) + " build '" + aFolder + "' --packs " + std::to_string(aPhrasePacks)) != 0) {
      mError = "tvphrase failed";
      return;
    }
    if (Run(std::string(VX_TVINSTR) + " --sf2 '" + SoundFontPath() + "' --out '" + aFolder + "'") != 0) {
      mError = "tvinstr failed";
      return;
    }
  }
  mPhrases = std::make_shared<VxPhrasePacks>();
  mPhrases->SetFolder(aFolder);
  const auto plan = VxPlanPacks(VX_PACKS_FRAGMENTS);
  // aPhrasePacks must lie between 0 and the number of planned packs, as first() requires. The
  // count is compared too, so a load that reports 0 but holds fewer packs is still an error.
  if (mPhrases->LoadPacks(plan.first(static_cast<std::size_t>(aPhrasePacks))) != 0 ||
      mPhrases->GetPackCount() != aPhrasePacks) {
    mError = "the phrase packs do not load";
    return;
  }
  mInstruments = std::make_shared<VxVoiceBanks>();
  mInstruments->SetFolder(aFolder);
  if (mInstruments->LoadPacks() != 0) {
    mError = "the instrument packs do not load";
    return;
  }
  mOk = true;
}

std::unique_ptr<VxTestLibrary> VxTestLibrary::Shared(int aPhrasePacks) {
  namespace fs = std::filesystem;
  // The pack count is part of the folder name, so libraries of different sizes do not overwrite
  // one another.
  const std::string folder = std::string(VX_BINARY_DIR) + "/tests/composer-library-" + std::to_string(aPhrasePacks);
  std::error_code ec;
  fs::create_directories(folder, ec);
  const int lock = open((folder + ".lock").c_str(), O_CREAT | O_RDWR, 0644);
  // Waits while another process builds. The waiting process then finds the stamp and just loads.
  if (lock >= 0) flock(lock, LOCK_EX);
  const std::string stamp = folder + "/ready";
  bool fresh = fs::exists(stamp, ec);
  for (const char* tool : {VX_TVPHRASE, VX_TVINSTR}) {
    // Equal times count as fresh, and a missing stamp ends the test before any time is read.
    fresh = fresh && fs::last_write_time(tool, ec) <= fs::last_write_time(stamp, ec) && !ec;
  }
  auto library = std::make_unique<VxTestLibrary>(folder, aPhrasePacks, !fresh);
  // Written after a build that also loaded. A failed build leaves no stamp or the outdated one, so
  // the next call builds again.
  if (!fresh && library->Ok()) std::ofstream(stamp) << "built\n";
  if (lock >= 0) {
    // Held until the packs are loaded, so no other caller rebuilds them during the read.
    flock(lock, LOCK_UN);
    close(lock);
  }
  return library;
}

VxJson VxFakeComposeAnswer(const VxPhrasePacks& aPacks, const VxJson& aSeeds) {
  VxJson fragments = VxJson::array();
  for (const VxJson& entry : aSeeds) {
    VxJson record;
    // One unreadable entry discards the records made so far; there is no partial answer.
    if (!RecordOf(aPacks, entry, record)) return VxJson{{"status", 1}};
    fragments.push_back(std::move(record));
  }
  VxJson answer = VxJson::object();
  answer["status"] = 0;
  answer["fragments"] = std::move(fragments);
  return answer;
}

VxJson VxFakeFragmentAnswer(const VxPhrasePacks& aPacks, const VxJson& aRequest) {
  VxJson record;
  if (!RecordOf(aPacks, aRequest, record)) return VxJson{{"status", 1}};
  VxJson answer = VxJson::object();
  answer["status"] = 0;
  answer["fragment"] = std::move(record);
  return answer;
}

VxComposedSong VxComposeWithFake(VxComposer& aComposer, const VxPhrasePacks& aPacks, std::int64_t aSeed,
                                 std::int64_t aGenre) {
  VxComposedSong out;
  out.mRequest = aComposer.StartComposition(aSeed, aGenre);
  if (out.mRequest.mStatus != 0) {
    out.mStatus = out.mRequest.mStatus;
    return out;
  }
  out.mAnswer = VxFakeComposeAnswer(aPacks, out.mRequest.mSeeds);
  if (out.mAnswer["status"] != 0) {
    // The -1 is set here; the service's own status stays readable in mAnswer.
    out.mStatus = -1;
    return out;
  }
  auto [status, song] = aComposer.FinishComposition(out.mAnswer["fragments"]);
  out.mStatus = status;
  out.mSong = song;
  return out;
}

std::string VxSongSavedText(VxTune& aSong) {
  VxSavePass pass;
  return JsonSavedText(aSong.SaveToMap());
}

// The cast is valid as long as the song object itself was not defined const, since saving writes
// to it.
std::string VxSongSavedText(const VxTune& aSong) { return VxSongSavedText(const_cast<VxTune&>(aSong)); }

void VxQuietLog() {
  SetLogConsoleWriter([](std::string_view) {});
}

std::shared_ptr<VxLane> VxAddTestTrack(VxTune& aSong, const std::string& aName, std::int64_t aKind,
                                       std::int64_t aChannel, std::int64_t aGroup) {
  auto lane = std::make_shared<VxLane>();
  lane->SetName(aName);
  lane->SetTrackKind(aKind);
  lane->SetChannel(aChannel);
  lane->SetVolume(90);
  lane->SetModulation(3);
  lane->SetExpression(100);
  lane->SetGroup(aGroup);
  aSong.AddTrack(lane, true);
  return lane;
}

std::shared_ptr<VxPhrase> VxMakeTestPhrase(std::int64_t aTrack, std::int64_t aSlot,
                                           const std::vector<VxTestNote>& aNotes) {
  auto phrase = std::make_shared<VxPhrase>();
  phrase->SetTrackNumber(aTrack);
  phrase->SetModelNumber(aSlot);
  phrase->SetName("Phrase " + std::to_string(aTrack) + "." + std::to_string(aSlot));
  for (const VxTestNote& note : aNotes) phrase->AddNote(note[0], note[1], note[2], note[3]);
  return phrase;
}

std::shared_ptr<VxPassage> VxAddTestPassage(VxTune& aSong, const std::shared_ptr<VxPhrase>& aPhrase,
                                            std::int64_t aVariation, std::int64_t aSource, const VxJson& aParameters,
                                            std::int64_t aGroup) {
  // A phrase whose track number is not in the song gives a passage of kind 0, VX_TRACK_KIND_NONE.
  const auto track = aSong.FindTrackByNumber(aPhrase->GetTrackNumber());
  auto passage = std::make_shared<VxPassage>(track ? track->GetTrackKind() : 0, aPhrase->GetTrackNumber(),
                                             aPhrase->GetModelNumber(), aVariation, aSource);
  passage->SetSourcePhrase(aPhrase);
  passage->SetParameters(aParameters);
  passage->SetGroup(aGroup);
  aSong.AddPassage(passage);
  return passage;
}

// Copies the values, so the result can be compared with == and does not follow later changes to
// the notes.
std::vector<VxTestNote> VxNotesOf(const VxNoteList& aNotes) {
  std::vector<VxTestNote> out;
  for (const auto& note : aNotes) {
    out.push_back({note->GetPitch(), note->GetTick(), note->GetLength(), note->GetVelocity()});
  }
  return out;
}
