// Helpers shared by the model tests: saving in a pass of its own, round trips, and a small song-like
// holder that saves tracks, form slots, part models and passages in the song's order.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "VxFormSlot.h"
#include "VxLane.h"
#include "VxPartModel.h"
#include "VxPassage.h"
#include "VxPersistable.h"
#include "VxPhrase.h"
#include "VxPlacement.h"

// The saved text of one object written first in a new pass.
inline std::string SaveText(VxPersistable& aObject) {
  VxSavePass pass;
  return JsonSavedText(aObject.SaveToMap());
}

// Loads a saved text into a new T.
template <class T>
std::shared_ptr<T> LoadText(const std::string& aText) {
  return LoadRoot<T>(1, ParseJsonText(aText));
}

// Lists in the order a song writes them: tracks, form slots, part models, passages.
class TestSong : public VxPersistable {
 public:
  std::vector<std::shared_ptr<VxLane>> mTracks;
  std::vector<std::shared_ptr<VxFormSlot>> mSlots;
  std::vector<std::shared_ptr<VxPartModel>> mParts;
  std::vector<std::shared_ptr<VxPassage>> mPassages;

  void WriteSavedEntries(VxSavedWriter& aOut) override {
    aOut.Children("TTR", mTracks);
    aOut.Children("TST", mSlots);
    aOut.Children("TSE", mParts);
    aOut.Children("TFR", mPassages);
  }
  int ReadSavedEntries(VxSavedReader& aIn) override {
    mTracks = aIn.Children<VxLane>("TTR");
    mSlots = aIn.Children<VxFormSlot>("TST");
    mParts = aIn.Children<VxPartModel>("TSE");
    mPassages = aIn.Children<VxPassage>("TFR");
    return 0;
  }
};

// A passage on aTrack whose length is aMeasures whole measures (one note filling them).
inline std::shared_ptr<VxPassage> MakePassage(std::int64_t aTrack, std::int64_t aMeasures) {
  auto passage = std::make_shared<VxPassage>(0, aTrack);
  if (aMeasures > 0) passage->AddNote(60, 0, aMeasures * VX_TICKS_PER_MEASURE, 100);
  return passage;
}
