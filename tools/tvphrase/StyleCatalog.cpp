/*
 * Turns style descriptions in JSON into StyleInfo records and tests phrase facts against their
 * filters. Both loaders, one for the embedded texts and one for a folder of files, clear the
 * catalog and feed each text to AddDigestText, which appends one style per top-level key. That
 * step parses each model's filter with PhraseFilter::FromJson and flattens the tracks into slots.
 * Throughout the filters, an empty list or a range that is off means no restriction.
 */
#include "StyleCatalog.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "StyleTable.h"
#include "VxConstantsGenres.h"
#include "VxConstantsSound.h"

namespace {
// Returns the integers of a JSON array. Anything but an array gives an empty list, and other
// elements are dropped silently: [4, 8.5, 16] becomes 4 and 16.
std::vector<int> IntList(const StyleJson& aValue) {
  std::vector<int> out;
  if (!aValue.is_array()) return out;
  for (const auto& v : aValue)
    if (v.is_number_integer()) out.push_back(v.get<int>());
  return out;
}

// Reads a [low, high] pair. A missing key, a wrong length or a value that is not a number leaves
// the range off, so a malformed range does not restrict anything and raises no error.
FilterRange RangeOf(const StyleJson& aFilter, const char* aKey) {
  FilterRange r;
  auto it = aFilter.find(aKey);
  if (it == aFilter.end() || !it->is_array() || it->size() != 2 || !(*it)[0].is_number() || !(*it)[1].is_number())
    return r;
  r.mOn = true;
  r.mLow = (*it)[0].get<double>();
  r.mHigh = (*it)[1].get<double>();
  return r;
}

// True when the two lists share a value. An empty accepted list admits everything, but an empty
// value list fails against a list that is not empty.
bool AnyIn(const std::vector<uint8_t>& aValues, const std::vector<int>& aAccepted) {
  if (aAccepted.empty()) return true;
  for (uint8_t v : aValues)
    if (std::find(aAccepted.begin(), aAccepted.end(), v) != aAccepted.end()) return true;
  return false;
}
}  // namespace

PhraseFilter PhraseFilter::FromJson(const StyleJson& aFilter) {
  PhraseFilter f;
  if (!aFilter.is_object()) return f;
  // The key is tested first because operator[] on a const JSON object requires the key to exist.
  auto list = [&](const char* aKey) { return aFilter.contains(aKey) ? IntList(aFilter[aKey]) : std::vector<int>{}; };
  f.mMeasures = list("measures");
  f.mGenres = list("genre");
  f.mSoundKinds = list("instrument");
  f.mPartTypes = list("structure");
  f.mTempo = RangeOf(aFilter, "tempo");
  f.mCount = RangeOf(aFilter, "note_count");
  f.mDensity = RangeOf(aFilter, "note_density");
  f.mAverage = RangeOf(aFilter, "note_avg_len");
  f.mRange = RangeOf(aFilter, "note_range");
  f.mIncludes = RangeOf(aFilter, "note_includes");
  f.mSpan = RangeOf(aFilter, "note_span");
  return f;
}

// Tells whether the filter restricts anything beyond measures and genres, which are deliberately
// left out of the test.
bool PhraseFilter::HasStatistic() const {
  return !mSoundKinds.empty() || !mPartTypes.empty() || mTempo.mOn || mCount.mOn || mDensity.mOn || mAverage.mOn ||
         mRange.mOn || mIncludes.mOn || mSpan.mOn;
}

bool PhraseFilter::AcceptsGenre(int aGenre) const {
  return mGenres.empty() || std::find(mGenres.begin(), mGenres.end(), aGenre) != mGenres.end();
}

bool PhraseFilter::AcceptsSoundKind(int aKind) const {
  return mSoundKinds.empty() || std::find(mSoundKinds.begin(), mSoundKinds.end(), aKind) != mSoundKinds.end();
}

// All conditions must hold together; the first that does not ends the test.
bool FilterMatches(const PhraseFilter& aFilter, const PhraseFacts& aFacts, double aMargin) {
  if (!aFilter.mMeasures.empty() &&
      std::find(aFilter.mMeasures.begin(), aFilter.mMeasures.end(), aFacts.mMeasures) == aFilter.mMeasures.end())
    return false;
  if (!AnyIn(aFacts.mGenres, aFilter.mGenres) || !AnyIn(aFacts.mSoundKinds, aFilter.mSoundKinds) ||
      !AnyIn(aFacts.mPartTypes, aFilter.mPartTypes))
    return false;
  // The margin applies to the two real-valued statistics; pitches, counts and tempos are whole numbers.
  if (!aFilter.mTempo.Holds(aFacts.mTempo) || !aFilter.mCount.Holds(aFacts.mCount) ||
      !aFilter.mDensity.Holds(aFacts.mDensity, aMargin) || !aFilter.mAverage.Holds(aFacts.mAverage, aMargin))
    return false;
  // The phrase must lie inside this range: keys 48 to 72 pass for 40 to 80 but not for 50 to 80.
  const FilterRange& r = aFilter.mRange;
  if (r.mOn && (aFacts.mLowest < r.mLow || aFacts.mHighest > r.mHigh)) return false;
  // The opposite test: the phrase must reach at least from the low to the high key. Keys 48 to 72
  // pass for 55 to 67 but not for 45 to 67.
  const FilterRange& in = aFilter.mIncludes;
  if (in.mOn && (aFacts.mLowest > in.mLow || aFacts.mHighest < in.mHigh)) return false;
  // The span counts both end keys, so 48 to 72 is 25 and a single repeated pitch is 1.
  if (!aFilter.mSpan.Holds(aFacts.mHighest - aFacts.mLowest + 1)) return false;
  return true;
}

// Returns the position of the genre's list counted from 1, or 0 for a genre in none of them. The
// order of the lists is thus the group numbering, and moving a list renumbers the groups
// VerifyLibrary reports.
int StyleGroupOfGenre(int aGenre) {
  static const std::vector<std::vector<int>> kGroups = {
      {VX_GENRE_HOUSE, VX_GENRE_ELECTRO_HOUSE, VX_GENRE_DEEP_HOUSE, VX_GENRE_PROGRESSIVE_HOUSE, VX_GENRE_TECH_HOUSE,
       VX_GENRE_SYNTHWAVE},
      {VX_GENRE_LATIN, VX_GENRE_SOCA, VX_GENRE_CHUTNEY, VX_GENRE_CALYPSO, VX_GENRE_SALSA, VX_GENRE_MERENGUE},
      {VX_GENRE_JAZZ, VX_GENRE_RNB, VX_GENRE_BLUES, VX_GENRE_FUNK, VX_GENRE_SOUL},
      {VX_GENRE_EXPERIMENTAL, VX_GENRE_ELECTRONIC, VX_GENRE_INDUSTRIAL, VX_GENRE_NOISE},
      {VX_GENRE_WORSHIP, VX_GENRE_GOSPEL, VX_GENRE_CHRISTIAN, VX_GENRE_JEWISH, VX_GENRE_HIP_HOP, VX_GENRE_TRAP,
       VX_GENRE_GLITCH_HOP, VX_GENRE_BREAKBEAT},
      {VX_GENRE_ASIAN, VX_GENRE_ARABIC, VX_GENRE_CHINESE, VX_GENRE_INDIAN, VX_GENRE_ORCHESTRAL, VX_GENRE_CINEMATIC,
       VX_GENRE_CLASSICAL},
      {VX_GENRE_GARAGE, VX_GENRE_DUBSTEP, VX_GENRE_FUTURE_BASS, VX_GENRE_REGGAE, VX_GENRE_REGGAETON,
       VX_GENRE_DANCEHALL},
      {VX_GENRE_FOLK, VX_GENRE_CELTIC, VX_GENRE_WORLD, VX_GENRE_TRANCE, VX_GENRE_PROGRESSIVE_TRANCE,
       VX_GENRE_PSYTRANCE},
      {VX_GENRE_DOWNTEMPO, VX_GENRE_CHILLOUT, VX_GENRE_AMBIENT, VX_GENRE_DRUM_AND_BASS, VX_GENRE_JUNGLE,
       VX_GENRE_TECHNO, VX_GENRE_MINIMAL},
      {VX_GENRE_PUNK, VX_GENRE_HARDCORE, VX_GENRE_DISCO, VX_GENRE_NUDISCO, VX_GENRE_POP, VX_GENRE_SYNTHPOP},
      {VX_GENRE_EDM, VX_GENRE_DANCE, VX_GENRE_ROCK, VX_GENRE_ALTERNATIVE_ROCK, VX_GENRE_METAL, VX_GENRE_HEAVY_METAL},
      {VX_GENRE_RAGTIME, VX_GENRE_LO_FI, VX_GENRE_COUNTRY, VX_GENRE_GAME},
  };
  for (std::size_t g = 0; g < kGroups.size(); ++g)
    if (std::find(kGroups[g].begin(), kGroups[g].end(), aGenre) != kGroups[g].end()) return static_cast<int>(g) + 1;
  return 0;
}

// True only when the filter names drums outright. A filter without sound kinds is not percussion,
// although AcceptsSoundKind would accept drums for it.
bool IsPercussionFilter(const PhraseFilter& aFilter) {
  return std::find(aFilter.mSoundKinds.begin(), aFilter.mSoundKinds.end(), VX_SOUND_DRUMS) != aFilter.mSoundKinds.end();
}

// Collects the slots that play the named model, none if no slot uses it. The pointers refer into
// mSlots and hold only while that vector is left unchanged.
std::vector<const StyleSlot*> StyleInfo::SlotsOf(const std::string& aModel) const {
  std::vector<const StyleSlot*> out;
  for (const StyleSlot& s : mSlots)
    if (s.mModel == aModel) out.push_back(&s);
  return out;
}

// Appends the styles of one JSON text to the catalog. Styles are added as they are read, so when a
// later one fails, those before it remain in mStyles.
bool StyleCatalog::AddDigestText(const std::string& aText, std::string& aError) {
  // With exceptions turned off, a syntax error yields a discarded value, which the next line
  // tests.
  StyleJson doc = StyleJson::parse(aText, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) {
    aError = "style text is not a JSON object";
    return false;
  }
  for (auto it = doc.begin(); it != doc.end(); ++it) {
    const StyleJson& s = it.value();
    if (!s.is_object() || !s.contains("genre_id") || !s["genre_id"].is_number_integer() ||
        !s.contains("phrase_models") || !s["phrase_models"].is_object()) {
      aError = "style " + it.key() + ": genre_id or phrase_models missing";
      return false;
    }
    StyleInfo style;
    style.mClass = it.key();
    style.mModule = s.value("module", std::string());
    style.mDisplay = s.value("display", it.key());
    style.mGenre = s["genre_id"].get<int>();
    // The module name takes precedence over the genre table: a style of this module is in group 1
    // whatever its genre.
    style.mGroup = style.mModule == "VxGenreBook01" ? 1 : StyleGroupOfGenre(style.mGenre);
    if (s.contains("tempos")) style.mTempos = IntList(s["tempos"]);
    for (auto m = s["phrase_models"].begin(); m != s["phrase_models"].end(); ++m) {
      StyleModel model;
      model.mName = m.key();
      // Both forms are kept: VerifyLibrary builds its match criteria from the raw JSON, while the
      // functions here work on the parsed filter.
      model.mFilterJson = m.value();
      model.mFilter = PhraseFilter::FromJson(m.value());
      style.mModels.push_back(std::move(model));
    }
    if (s.contains("tracks") && s["tracks"].is_array()) {
      for (const StyleJson& t : s["tracks"]) {
        // Tracks are optional in detail: one without a slot array is skipped and does not fail the
        // style.
        if (!t.is_object() || !t.contains("slots") || !t["slots"].is_array()) continue;
        for (const StyleJson& sl : t["slots"]) {
          StyleSlot slot;
          // The track's name, kind and group are copied into each of its slots, so a slot can be
          // judged without its track.
          slot.mTrack = t.value("name", std::string());
          slot.mTrackKind = t.value("kind", 0);
          slot.mGroup = t.value("group", 0);
          slot.mModel = sl.value("model", std::string());
          std::vector<int> range = sl.contains("transpose") ? IntList(sl["transpose"]) : std::vector<int>{};
          // Only exactly two integers set the transpose range; otherwise the slot keeps its
          // default limits.
          if (range.size() == 2) {
            slot.mLow = range[0];
            slot.mHigh = range[1];
          }
          style.mSlots.push_back(std::move(slot));
        }
      }
    }
    mStyles.push_back(std::move(style));
  }
  return true;
}

bool StyleCatalog::FromEmbedded(StyleCatalog& aCatalog, std::string& aError) {
  // The old content goes first, so after a failure the catalog holds just the styles read up to
  // that point.
  aCatalog.mStyles.clear();
  for (const char* text : EmbeddedStyleTexts())
    if (!aCatalog.AddDigestText(text, aError)) return false;
  return true;
}

bool StyleCatalog::FromDigestFolder(const std::string& aFolder, StyleCatalog& aCatalog, std::string& aError) {
  namespace fs = std::filesystem;
  aCatalog.mStyles.clear();
  std::error_code ec;
  if (!fs::is_directory(aFolder, ec)) {
    aError = "not a folder: " + aFolder;
    return false;
  }
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(aFolder, ec))
    if (entry.is_regular_file() && entry.path().extension() == ".json") files.push_back(entry.path());
  // A directory iterator gives no fixed order. Sorting the paths makes the order of mStyles the
  // same on each run.
  std::sort(files.begin(), files.end());
  if (files.empty()) {
    aError = "no style digest files in " + aFolder;
    return false;
  }
  for (const fs::path& p : files) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    // A stream that could not be opened has its fail bit set but not its end-of-file bit. An empty
    // file gets past this and is turned down by the JSON parser instead.
    if (!in && !in.eof()) {
      aError = "cannot read " + p.string();
      return false;
    }
    if (!aCatalog.AddDigestText(text.str(), aError)) {
      // AddDigestText knows only the style, so the file name is put in front of its message.
      aError = p.filename().string() + ": " + aError;
      return false;
    }
  }
  return true;
}
