// Small saved classes for the persistence tests: a song with parts and notes.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "VxPersistable.h"

// The default values matter: MakeDiamond leaves its shared note untouched, and kDiamondText
// expects 60 and 0.1 for it.
class DemoNote : public VxPersistable {
 public:
  std::int64_t mPitch = 60;
  double mWeight = 0.1;

  void WriteSavedEntries(VxSavedWriter& aOut) override {
    aOut.Int("NN1", mPitch);
    aOut.Real("WW1", mWeight);
  }
  int ReadSavedEntries(VxSavedReader& aIn) override {
    // Both values are read before either member changes, so a read that throws leaves the note as
    // it was.
    const std::int64_t pitch = aIn.Int("NN1");
    const double weight = aIn.Real("WW1");
    mPitch = pitch;
    mWeight = weight;
    return 0;
  }
};

class DemoPart : public VxPersistable {
 public:
  std::string mName;
  std::shared_ptr<DemoNote> mLead;  // optional
  std::vector<std::shared_ptr<DemoNote>> mNotes;

  void WriteSavedEntries(VxSavedWriter& aOut) override {
    aOut.Text("NA1", mName);
    // The key is left out when there is no lead, which is why reading asks Has first. An empty
    // note list is still written, as "NT1": [].
    if (mLead) aOut.Child("LD1", mLead);
    aOut.Children("NT1", mNotes);
  }
  int ReadSavedEntries(VxSavedReader& aIn) override {
    std::string name = aIn.Text("NA1");
    std::shared_ptr<DemoNote> lead;
    if (aIn.Has("LD1")) lead = aIn.Child<DemoNote>("LD1");
    auto notes = aIn.Children<DemoNote>("NT1");
    mName = std::move(name);
    // Without a saved lead the local is null, so loading into a part that had one clears it.
    mLead = std::move(lead);
    // Notes read are appended, not put in place of the old ones: a part holding 2 that loads 3
    // ends with 5. Name and lead are replaced.
    mNotes.insert(mNotes.end(), notes.begin(), notes.end());
    return 0;
  }
};

class DemoSong : public VxPersistable {
 public:
  std::string mTitle = "Demo";
  double mTempo = 120.0;
  int mJunction = -1;  // the format version the last load was given
  std::vector<std::shared_ptr<DemoPart>> mParts;
  std::vector<std::shared_ptr<DemoNote>> mNotes;

  void WriteSavedEntries(VxSavedWriter& aOut) override {
    aOut.Text("TT1", mTitle);
    aOut.Real("BB1", mTempo);
    aOut.Children("PRT", mParts);
    aOut.Children("NTS", mNotes);
  }
  int ReadSavedEntries(VxSavedReader& aIn) override {
    // Set before the other reads, so it shows the version even if one of them throws. It is not
    // itself saved.
    mJunction = aIn.Version();
    std::string title = aIn.Text("TT1");
    const double tempo = aIn.Real("BB1");
    auto parts = aIn.Children<DemoPart>("PRT");
    auto notes = aIn.Children<DemoNote>("NTS");
    mTitle = std::move(title);
    mTempo = tempo;
    mParts.insert(mParts.end(), parts.begin(), parts.end());
    mNotes.insert(mNotes.end(), notes.begin(), notes.end());
    return 0;
  }
};

// The diamond: one note is the lead of both parts, the first note of part A and the song's only note.
inline std::shared_ptr<DemoSong> MakeDiamond() {
  auto song = std::make_shared<DemoSong>();
  auto shared = std::make_shared<DemoNote>();
  auto other = std::make_shared<DemoNote>();
  other->mPitch = 64;
  // Large enough to be written with an exponent, 1e+16 in the expected text.
  other->mWeight = 1e16;
  auto a = std::make_shared<DemoPart>();
  a->mName = "A";
  a->mLead = shared;
  a->mNotes = {shared, other};
  auto b = std::make_shared<DemoPart>();
  b->mName = "B";
  b->mLead = shared;
  song->mParts = {a, b};
  song->mNotes = {shared};
  return song;
}

// IDs count objects in the order they are first written, depth first: song 1, part A 2, the shared
// note 3, the other note 4, part B 5. The shared note is written in full as A's lead, because LD1
// comes before NT1, and each later place holds only {"SID": 3}. Changing the order of entries in a
// WriteSavedEntries changes this text.
inline const std::string kDiamondText =
    R"({"ID": 1, "TT1": "Demo", "BB1": 120.0, "PRT": [)"
    R"({"ID": 2, "NA1": "A", "LD1": {"ID": 3, "NN1": 60, "WW1": 0.1}, "NT1": [{"SID": 3}, {"ID": 4, "NN1": 64, "WW1": 1e+16}]}, )"
    R"({"ID": 5, "NA1": "B", "LD1": {"SID": 3}, "NT1": []}], "NTS": [{"SID": 3}]})";
