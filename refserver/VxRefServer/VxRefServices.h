// The composition services of the server: album seeds, composition and replacement phrases from the
// phrase packs' note data, MIDI and render note events of a song description, and validation values.
//
// Composition ("seeds" of a compose request, "seed" of a fragment request): every entry is eleven whole
// numbers [track, group, phrase variation, pack 1, offset 1, size 1, pack 2, offset 2, size 2, measures,
// mode]. The phrase's notes are those of the first source (mode 0), or the blend of the first source's
// rhythm with the second source's contour snapped to the chord tones (mode 2, VxBlendPhrases), inside
// the frame of the entry's measures. The pack index counts the phrase packs of the server's library in
// plan order, as the client counts its own: both must load the same library.
//
// MIDI and render: the note events of the song description (VxRefSongEvents.h). The render service
// answers events, not audio: the program renders the audio file itself with its own synthesiser.
//
// Seeds: per album (its id as text, its number of songs) one flat list of seed, key, seed, key ...:
// seeds in 0 .. 2^31 - 1, keys in 0 .. 11, the same for the same album id and song position.
// Validation: a whole number in 0 .. 2^31 - 1 from the song id, the key and the song description.
#pragma once

#include <memory>
#include <string>

#include "VxJsonText.h"

class VxPhrasePacks;

// Most entries one composition request may carry.
inline constexpr std::size_t VX_REF_COMPOSE_ENTRIES_MAX = 4096;
// Most albums one seeds request may carry, most songs per album and in all.
inline constexpr std::size_t VX_REF_SEED_ALBUMS_MAX = 10000;
inline constexpr std::int64_t VX_REF_SEED_SONGS_MAX = 1000;
inline constexpr std::int64_t VX_REF_SEED_TOTAL_MAX = 100000;

// The phrase packs of a library folder as the program counts them: the packs of the plan present, in plan
// order, up to the first one missing; a pack that cannot be read is skipped (and logged), one whose
// header does not check is passed over. An empty library when the folder holds none.
std::shared_ptr<VxPhrasePacks> VxRefLoadPhraseLibrary(const std::string& aFolder);

class VxRefServices {
 public:
  // aPacks may be null or hold no pack: composition then answers VX_REF_SERVICE_FAILED.
  explicit VxRefServices(std::shared_ptr<const VxPhrasePacks> aPacks) : mPacks(std::move(aPacks)) {}

  // Each takes the checked request data (the session is checked by the caller) and returns the answer;
  // VxRefFieldError escapes for refused input.
  VxJson Seeds(const VxJson& aData) const;
  VxJson Compose(const VxJson& aData) const;
  VxJson Fragment(const VxJson& aData) const;
  VxJson Validate(const VxJson& aData) const;
  VxJson Midi(const VxJson& aData) const;
  VxJson Render(const VxJson& aData) const;

  // The record {"t", "m", "e"} of one eleven-number entry; false with the reason in aError when a
  // source cannot be read. VxRefFieldError for an entry of another shape.
  bool PhraseRecord(const VxJson& aEntry, VxJson& aRecord, std::string& aError) const;

 private:
  std::shared_ptr<const VxPhrasePacks> mPacks;
};
