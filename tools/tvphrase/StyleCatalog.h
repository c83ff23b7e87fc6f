// What the phrase library must satisfy: every genre style's phrase filters, the key ranges of the slots
// that use them and the style's tempos. Read from the embedded table or from a style digest folder.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

using StyleJson = nlohmann::ordered_json;

// One [low, high] window of a filter, both included.
struct FilterRange {
  bool mOn = false;
  double mLow = 0;
  double mHigh = 0;
  // aMargin > 0 asks for the value to lie that far inside the window, aMargin < 0 widens the window.
  bool Holds(double aValue, double aMargin = 0) const {
    return !mOn || (aValue >= mLow + aMargin && aValue <= mHigh - aMargin);
  }
};

// A phrase filter as the pack search reads it (the keys of a style's phrase model).
struct PhraseFilter {
  std::vector<int> mMeasures, mGenres, mSoundKinds, mPartTypes;  // empty = key absent
  FilterRange mTempo, mCount, mDensity, mAverage, mRange, mIncludes, mSpan;

  static PhraseFilter FromJson(const StyleJson& aFilter);
  // True when the filter narrows phrases by more than length and genre.
  bool HasStatistic() const;
  bool HasGenre() const { return !mGenres.empty(); }
  bool AcceptsGenre(int aGenre) const;
  bool AcceptsSoundKind(int aKind) const;
};

// The facts of one phrase that the filters look at (the values of its pack descriptor).
struct PhraseFacts {
  int mMeasures = 0;
  int mTempo = 0;
  std::vector<uint8_t> mGenres, mSoundKinds, mPartTypes;
  int mLowest = 0, mHighest = 0, mCount = 0;
  double mDensity = 0;  // notes per ten beats
  double mAverage = 0;  // mean note length in tenths of a beat
};

// aMargin > 0 keeps density and average length that far inside their windows, < 0 widens the windows.
bool FilterMatches(const PhraseFilter& aFilter, const PhraseFacts& aFacts, double aMargin = 0);

struct StyleSlot {
  std::string mTrack;
  std::string mModel;
  int mTrackKind = 0;         // 1 melodic, 2 bass, 3 percussion, 4 effect
  int mGroup = 0;             // > 0: grouped percussion (split into one track per drum)
  int mLow = -1, mHigh = -1;  // key range the composer moves the phrase into; -1 = none
};

struct StyleModel {
  std::string mName;
  StyleJson mFilterJson;
  PhraseFilter mFilter;
};

struct StyleInfo {
  std::string mClass, mModule, mDisplay;
  int mGenre = 0;
  int mGroup = 0;  // style group 1..12 of the genre, 0 = not known
  std::vector<int> mTempos;
  std::vector<StyleModel> mModels;
  std::vector<StyleSlot> mSlots;

  // The slots that use a model; the percussion test and the key ranges come from them.
  std::vector<const StyleSlot*> SlotsOf(const std::string& aModel) const;
  bool IsFirstGroup() const { return mGroup == 1; }
};

struct StyleCatalog {
  std::vector<StyleInfo> mStyles;

  // The table built into the tool.
  static bool FromEmbedded(StyleCatalog& aCatalog, std::string& aError);
  // Every "*.json" file of a style digest folder, in name order.
  static bool FromDigestFolder(const std::string& aFolder, StyleCatalog& aCatalog, std::string& aError);
  // One digest text (a map from style class to its rules), appended.
  bool AddDigestText(const std::string& aText, std::string& aError);
};

// The style group (1..12) that a genre's style belongs to, 0 for a genre without a style.
int StyleGroupOfGenre(int aGenre);

// A model is a percussion model when its filter asks for the drums sound kind.
bool IsPercussionFilter(const PhraseFilter& aFilter);
