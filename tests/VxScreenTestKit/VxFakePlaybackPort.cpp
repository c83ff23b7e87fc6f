/*
 * Turns previews into text a test can compare: instruments by name, sources by kind or, for other
 * note sources, note by note.
 */
#include "VxFakePlaybackPort.h"

#include "VxInstrumentRef.h"
#include "VxPassage.h"
#include "VxPhrase.h"
#include "VxPitchEvent.h"

int VxFakePlaybackPort::LoadPreviewInstrument(const VxInstrumentRef& aInstrument) {
  mPreviewInstruments.push_back(aInstrument.GetName());
  return mPreviewLoadResult;
}

int VxFakePlaybackPort::PlayPreview(const VxNoteSource& aSource) {
  std::string call = "preview notes";
  if (dynamic_cast<const VxPhrase*>(&aSource)) {
    call = "preview phrase";
  } else if (dynamic_cast<const VxPassage*>(&aSource)) {
    call = "preview passage";
  } else if (const std::shared_ptr<VxNoteList> notes = aSource.GetNotes()) {
    // Pitch 60 at tick 0 with length 480 and velocity 100 adds " 60@0/480/100"; a null or empty
    // list leaves just "preview notes".
    for (const auto& note : *notes) {
      call += " " + std::to_string(note->GetPitch()) + "@" + std::to_string(note->GetTick()) + "/" +
              std::to_string(note->GetLength()) + "/" + std::to_string(note->GetVelocity());
    }
  }
  return mPlayer.Record(call, mPreviewResult);
}
