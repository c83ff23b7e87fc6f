// Helpers of the composer tests, the composition digest tool and the composer benchmark: a content
// library generated at run time by the pack tools, a fake composition service that answers exactly as
// the service does (from the packs' note data), and small hand-made songs.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "VxComposer.h"
#include "VxPhrasePacks.h"
#include "VxTune.h"
#include "VxVoiceBanks.h"

// The genres of the first group of styles.
inline constexpr std::array<int, 6> VX_GROUP1_GENRES{VX_GENRE_HOUSE,      VX_GENRE_ELECTRO_HOUSE,
                                                     VX_GENRE_DEEP_HOUSE, VX_GENRE_PROGRESSIVE_HOUSE,
                                                     VX_GENRE_TECH_HOUSE, VX_GENRE_SYNTHWAVE};

// A content library in a folder: aPhrasePacks phrase packs from tvphrase and the instrument packs that
// tvinstr builds from a SoundFont, loaded into the two managers.
class VxTestLibrary {
 public:
  // Builds the packs into aFolder (when aBuild) and loads them. The tools are found through the
  // compile definitions of the test targets.
  VxTestLibrary(const std::string& aFolder, int aPhrasePacks, bool aBuild = true);
  // The library of aPhrasePacks phrase packs that every test process of this build shares, in the
  // build folder: built once (under a file lock; again when a pack tool is newer than it), then loaded.
  static std::unique_ptr<VxTestLibrary> Shared(int aPhrasePacks);
  bool Ok() const { return mOk; }
  const std::string& Error() const { return mError; }
  const std::string& Folder() const { return mFolder; }
  std::shared_ptr<VxPhrasePacks> mPhrases;
  std::shared_ptr<VxVoiceBanks> mInstruments;

 private:
  std::string mFolder;
  bool mOk = false;
  std::string mError;
};

// A fresh folder below the system's temporary folder, removed with the object.
class VxScratchFolder {
 public:
  explicit VxScratchFolder(const std::string& aPrefix = "vxcomposer");
  ~VxScratchFolder();
  VxScratchFolder(const VxScratchFolder&) = delete;
  VxScratchFolder& operator=(const VxScratchFolder&) = delete;
  const std::string& Path() const { return mPath; }

 private:
  std::string mPath;
};

// The composition service's answer to a request's seeds list: {"status": 0, "fragments": [one record
// {"t", "m", "e"} per seeds entry]}, each phrase blended from the note data of the entry's sources
// (VxBlendPhrases; one source: VxClipPhrase). {"status": 1} when a source cannot be read.
VxJson VxFakeComposeAnswer(const VxPhrasePacks& aPacks, const VxJson& aSeeds);
// The fragment service's answer to a replacement request: {"status": 0, "fragment": record}.
VxJson VxFakeFragmentAnswer(const VxPhrasePacks& aPacks, const VxJson& aRequest);

// One composition through both steps with the fake service.
struct VxComposedSong {
  int mStatus = 0;                // the first status that was not 0, or 0
  VxCompositionResult mRequest;   // what step one returned
  VxJson mAnswer;                 // the fake service's answer
  std::shared_ptr<VxTune> mSong;  // the finished song (status 0)
};
VxComposedSong VxComposeWithFake(VxComposer& aComposer, const VxPhrasePacks& aPacks, std::int64_t aSeed,
                                 std::int64_t aGenre);

// The saved text of a song, written first in a new save pass.
std::string VxSongSavedText(VxTune& aSong);
// The same of a song handed out read-only (saving numbers its objects, which changes no saved text).
std::string VxSongSavedText(const VxTune& aSong);

// Silences the console output of the log (the composer logs every search); restored by ResetLogSeams.
void VxQuietLog();

// Hand-made songs for the pass tests. A note as the tests write it: pitch, tick, length, velocity.
using VxTestNote = std::array<std::int64_t, 4>;
std::shared_ptr<VxLane> VxAddTestTrack(VxTune& aSong, const std::string& aName, std::int64_t aKind,
                                       std::int64_t aChannel, std::int64_t aGroup = 0);
// A phrase of track aTrack, phrase slot aSlot, with notes.
std::shared_ptr<VxPhrase> VxMakeTestPhrase(std::int64_t aTrack, std::int64_t aSlot,
                                           const std::vector<VxTestNote>& aNotes);
// A passage (kind of its track) appended to the song, made from aPhrase, with the variation parameters.
std::shared_ptr<VxPassage> VxAddTestPassage(VxTune& aSong, const std::shared_ptr<VxPhrase>& aPhrase,
                                            std::int64_t aVariation, std::int64_t aSource, const VxJson& aParameters,
                                            std::int64_t aGroup = 0);
// The notes of a note list as (pitch, tick, length, velocity).
std::vector<VxTestNote> VxNotesOf(const VxNoteList& aNotes);
