// The phrase page: derived notes, the session generator, the import folder, new notes from the
// composition service.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "VxJsonText.h"

class VxPassage;
class VxPhrase;

class VxPhrasePort {
 public:
  virtual ~VxPhrasePort() = default;
  // Derives again the notes of a passage and of every passage derived from it / of every passage
  // derived from a phrase (the composer's result: 0, or the code of the first that failed).
  virtual int RecomputeDerivedNotes(const std::shared_ptr<VxPassage>& aPassage) = 0;
  virtual int RecomputeDerivedNotes(const std::shared_ptr<VxPhrase>& aPhrase) = 0;
  // One draw from the session's random generator, from 0 up to aBelow (excluded).
  virtual std::int64_t DrawSessionNumber(std::int64_t aBelow) = 0;
  // The folder the MIDI import dialog opens in ("" until the first import named a file).
  // New sources for a phrase of the composition service (aWhich: 1 first, 2 second, 3 both): the
  // composer records them in the phrase and answers (0, the request) or (its code, null).
  virtual std::pair<int, VxJson> RenewPhraseSources(const std::shared_ptr<VxPhrase>& aPhrase, int aWhich) = 0;
  // Asks the composition service for the notes of a request (any thread; blocks until answered or
  // timed out): the server client's answer, {"error": code} on failure.
  virtual VxJson RequestPhraseNotes(const VxJson& aRequest) = 0;
  // Replaces the phrase's notes with those of the service's record and derives its passages again: 0,
  // or the composer's code of a refused record (the phrase then keeps its notes).
  virtual int ApplyPhraseNotes(const std::shared_ptr<VxPhrase>& aPhrase, const VxJson& aRecord) = 0;
};
