// The harmonic families and their chord progressions: the one place that decides which notes the pitched
// phrases of a genre may use. docs/formats.md ("Phrase content") lists the result.
#include "Harmony.h"

#include <algorithm>
#include <map>
#include <numeric>

#include "StyleCatalog.h"

namespace {
using Mode = std::array<int, 7>;
// Each table is indexed by scale degree and gives semitones above the tonic, ascending from 0.
// Chords take every second entry, so the order matters: Ionian degree 4 uses entries 4, 6 and 1
// after wrapping, which are pitch classes 7, 11 and 2.
constexpr Mode kIonian = {0, 2, 4, 5, 7, 9, 11};
constexpr Mode kDorian = {0, 2, 3, 5, 7, 9, 10};
constexpr Mode kPhrygian = {0, 1, 3, 5, 7, 8, 10};
constexpr Mode kLydian = {0, 2, 4, 6, 7, 9, 11};
constexpr Mode kMixolydian = {0, 2, 4, 5, 7, 9, 10};
constexpr Mode kAeolian = {0, 2, 3, 5, 7, 8, 10};
constexpr Mode kHarmonicMinor = {0, 2, 3, 5, 7, 8, 11};
constexpr Mode kPhrygianDominant = {0, 1, 4, 5, 7, 8, 10};

// A mode, an eight-measure chord cycle (scale degrees, 0 = tonic chord) and an optional melody subset.
struct Character {
  // Key of the table below. CharacterOfGenre must return exactly one of these names, because Build
  // looks it up with at(), which throws on an unknown key.
  const char* mName;
  Mode mMode;
  // Each entry indexes mMode, so it must lie in 0..6. A list with fewer than eight entries would
  // still compile and fill the rest with 0, the tonic chord.
  std::array<int, VX_PHRASE_CYCLE_MEASURES> mCycle;
  bool mSevenths;
  // Unlike mCycle, these are pitch classes (0..11), not scale degrees, since they are compared
  // directly with a pitch modulo 12.
  std::vector<int> mMelody;  // empty = the whole mode
};

// Built on the first call and kept for the whole run, so references into the map stay valid and
// later lookups cost no rebuild.
const std::map<std::string, Character>& Characters() {
  static const std::map<std::string, Character> kCharacters = [] {
    // Reading a row: "trance minor" starts 0, 5, 6, 0 in Aeolian, so its first four chord roots
    // are pitch classes 0, 8, 10 and 0.
    std::vector<Character> list = {
        {"deep minor sevenths", kDorian, {0, 3, 0, 3, 0, 3, 6, 4}, true, {}},
        {"anthem minor", kAeolian, {0, 5, 2, 6, 0, 5, 2, 6}, false, {}},
        {"trance minor", kAeolian, {0, 5, 6, 0, 0, 5, 3, 6}, false, {}},
        {"retro minor", kAeolian, {0, 5, 3, 6, 0, 5, 3, 4}, false, {}},
        {"dance minor", kAeolian, {0, 6, 5, 6, 0, 6, 5, 4}, false, {}},
        {"dark minor", kAeolian, {0, 0, 5, 5, 0, 0, 6, 4}, false, {}},
        {"broken minor sevenths", kAeolian, {0, 3, 0, 5, 0, 3, 6, 4}, true, {}},
        {"island minor", kAeolian, {0, 5, 0, 5, 0, 5, 6, 6}, false, {}},
        {"rock minor", kAeolian, {0, 5, 6, 0, 0, 5, 6, 4}, false, {}},
        {"alternative minor", kAeolian, {0, 5, 2, 6, 0, 3, 5, 6}, false, {}},
        {"street minor sevenths", kAeolian, {0, 3, 0, 5, 0, 3, 6, 5}, true, {}},
        {"rolling minor sevenths", kDorian, {0, 0, 3, 3, 0, 0, 6, 4}, true, {}},
        {"funk vamp", kDorian, {0, 0, 3, 3, 0, 0, 3, 4}, true, {}},
        {"disco sevenths", kDorian, {0, 3, 0, 3, 1, 4, 0, 4}, true, {}},
        {"smooth sevenths", kDorian, {0, 3, 6, 2, 0, 3, 6, 4}, true, {}},
        {"glitch sevenths", kDorian, {0, 3, 0, 6, 0, 3, 1, 4}, true, {}},
        {"minimal pulse", kDorian, {0, 0, 0, 3, 0, 0, 0, 6}, true, {}},
        {"modal folk", kDorian, {0, 6, 0, 3, 0, 6, 3, 0}, false, {}},
        {"epic minor", kHarmonicMinor, {0, 5, 3, 4, 0, 5, 3, 4}, false, {}},
        {"trap minor", kHarmonicMinor, {0, 5, 0, 5, 0, 5, 4, 4}, false, {}},
        {"tense minor", kHarmonicMinor, {0, 1, 0, 4, 0, 5, 1, 4}, true, {}},
        {"heavy phrygian", kPhrygian, {0, 1, 0, 6, 0, 1, 5, 6}, false, {}},
        {"machine phrygian", kPhrygian, {0, 1, 0, 1, 0, 1, 6, 0}, false, {}},
        {"noise phrygian", kPhrygian, {0, 0, 1, 1, 0, 0, 6, 1}, false, {}},
        {"east asian", kPhrygian, {0, 5, 0, 1, 0, 5, 3, 0}, false, {0, 1, 5, 7, 8}},
        {"hijaz", kPhrygianDominant, {0, 1, 0, 1, 0, 3, 1, 0}, false, {}},
        {"freygish", kPhrygianDominant, {0, 3, 0, 1, 0, 6, 1, 0}, false, {}},
        {"pop major", kIonian, {0, 4, 5, 3, 0, 4, 5, 3}, false, {}},
        {"praise major", kIonian, {0, 4, 5, 3, 0, 4, 3, 4}, false, {}},
        {"island major", kIonian, {0, 3, 4, 0, 0, 3, 4, 4}, false, {}},
        {"carnival major", kIonian, {0, 4, 5, 3, 0, 3, 4, 0}, false, {}},
        {"roots major", kIonian, {0, 3, 0, 3, 0, 3, 4, 3}, false, {}},
        {"country major", kIonian, {0, 3, 0, 4, 0, 3, 4, 0}, false, {}},
        {"punk major", kIonian, {0, 3, 4, 3, 0, 3, 4, 4}, false, {}},
        {"game major", kIonian, {0, 3, 4, 0, 0, 5, 3, 4}, false, {}},
        {"pentatonic major", kIonian, {0, 5, 3, 0, 0, 5, 4, 0}, false, {0, 2, 4, 7, 9}},
        {"canon major", kIonian, {0, 4, 5, 2, 3, 0, 3, 4}, false, {}},
        {"hymn major", kIonian, {0, 3, 4, 0, 5, 1, 4, 0}, false, {}},
        {"jazz sevenths", kIonian, {0, 5, 1, 4, 0, 5, 1, 4}, true, {}},
        {"lofi sevenths", kIonian, {0, 3, 1, 4, 0, 3, 2, 5}, true, {}},
        {"soul sevenths", kIonian, {0, 1, 2, 3, 0, 1, 3, 4}, true, {}},
        {"future sevenths", kIonian, {0, 3, 4, 5, 0, 3, 4, 5}, true, {}},
        {"chill sevenths", kIonian, {0, 3, 0, 3, 5, 3, 1, 4}, true, {}},
        {"rag sevenths", kIonian, {0, 0, 5, 5, 1, 4, 0, 4}, true, {}},
        {"blues sevenths", kMixolydian, {0, 3, 0, 0, 3, 3, 0, 4}, true, {}},
        {"rock mixolydian", kMixolydian, {0, 6, 3, 0, 0, 6, 3, 4}, false, {}},
        {"celtic mixolydian", kMixolydian, {0, 6, 0, 6, 0, 3, 6, 0}, false, {}},
        {"raga drone", kMixolydian, {0, 0, 6, 0, 0, 0, 3, 0}, false, {}},
        {"chutney mixolydian", kMixolydian, {0, 6, 3, 0, 0, 6, 4, 0}, false, {}},
        {"ambient lydian", kLydian, {0, 1, 0, 1, 0, 4, 1, 0}, true, {}},
    };
    std::map<std::string, Character> m;
    // emplace keeps the first entry for a key, so a second row with the same name would be dropped
    // silently. Names must be unique.
    for (const Character& c : list) m.emplace(c.mName, c);
    return m;
  }();
  return kCharacters;
}

// The character of each genre id. A family takes the character of its lowest genre id.
const char* CharacterOfGenre(int aGenre) {
  // Build asks only for the lowest genre of each family, so a case has no effect while its genre
  // is joined to a lower one. A style that links in a lower id changes the mode and chords of the
  // whole family.
  switch (aGenre) {
    case 1:
      return "alternative minor";  // Alternative Rock
    case 2:
      return "ambient lydian";  // Ambient
    case 3:
      return "hijaz";  // Arabic
    case 4:
      return "east asian";  // Asian
    case 5:
      return "blues sevenths";  // Blues
    case 6:
      return "broken minor sevenths";  // Breakbeat (with Garage)
    case 7:
      return "island major";  // Calypso (with Latin, Merengue, Salsa)
    case 8:
      return "celtic mixolydian";  // Celtic (with Folk)
    case 9:
      return "chill sevenths";  // Chillout
    case 10:
      return "pentatonic major";  // Chinese
    case 11:
      return "praise major";  // Christian (with Gospel, Worship)
    case 12:
      return "chutney mixolydian";  // Chutney
    case 13:
      return "epic minor";  // Cinematic
    case 14:
      return "country major";  // Country
    case 15:
      return "dance minor";  // Dance
    case 16:
      return "island minor";  // Dancehall
    case 17:
      return "deep minor sevenths";  // Deep House (with House, Electro, Progressive, Tech House, Techno)
    case 18:
      return "disco sevenths";  // Disco
    case 19:
      return "rolling minor sevenths";  // Drum & Bass (with Jungle)
    case 20:
      return "rolling minor sevenths";  // Downtempo
    case 21:
      return "dark minor";  // Dubstep
    case 22:
      return "anthem minor";  // EDM
    case 24:
      return "retro minor";  // Electronic
    case 25:
      return "tense minor";  // Experimental
    case 26:
      return "celtic mixolydian";  // Folk
    case 27:
      return "funk vamp";  // Funk
    case 28:
      return "future sevenths";  // Future Bass
    case 29:
      return "game major";  // Game
    case 31:
      return "glitch sevenths";  // Glitch Hop
    case 33:
      return "rock minor";  // Hardcore
    case 34:
      return "rock minor";  // Heavy Metal
    case 35:
      return "street minor sevenths";  // Hip Hop
    case 37:
      return "raga drone";  // Indian
    case 38:
      return "machine phrygian";  // Industrial
    case 39:
      return "jazz sevenths";  // Jazz
    case 40:
      return "freygish";  // Jewish
    case 43:
      return "lofi sevenths";  // Lo-Fi
    case 45:
      return "heavy phrygian";  // Metal
    case 46:
      return "minimal pulse";  // Minimal
    case 47:
      return "noise phrygian";  // Noise
    case 48:
      return "disco sevenths";  // Nudisco
    case 49:
      return "hymn major";  // Orchestral
    case 50:
      return "pop major";  // Pop
    case 52:
      return "trance minor";  // Progressive Trance (with Trance, Psytrance)
    case 54:
      return "punk major";  // Punk
    case 55:
      return "roots major";  // Reggae (with Reggaeton)
    case 57:
      return "smooth sevenths";  // RnB
    case 58:
      return "rock mixolydian";  // Rock
    case 60:
      return "carnival major";  // Soca
    case 61:
      return "soul sevenths";  // Soul
    case 62:
      return "retro minor";  // Synthpop (with Synthwave)
    case 67:
      return "trap minor";  // Trap
    case 68:
      return "modal folk";  // World
    case 70:
      return "canon major";  // Classical
    case 78:
      return "rag sevenths";  // Ragtime
    default:
      return "pop major";
  }
}

// Returns the representative of the set that holds aX and shortens the path on the way by pointing
// visited entries at their grandparent. With 9 -> 7 -> 3, Find(9) relinks 9 straight to 3. The
// representative itself never changes here.
int Find(std::vector<int>& aParent, int aX) {
  while (aParent[aX] != aX) aX = aParent[aX] = aParent[aParent[aX]];
  return aX;
}
}  // namespace

// The measure wraps around the cycle, so measure 9 has the chord of measure 1. aMeasure must not
// be negative, since % would then give a negative index.
int HarmonicFamily::ChordRoot(int aMeasure) const { return mMode[mProgression[aMeasure % VX_PHRASE_CYCLE_MEASURES]]; }

std::vector<int> HarmonicFamily::ChordTones(int aMeasure) const {
  const int degree = mProgression[aMeasure % VX_PHRASE_CYCLE_MEASURES];
  std::vector<int> tones;
  const int size = mSevenths ? 4 : 3;
  tones.reserve(size);
  // Stacks thirds by stepping two degrees at a time, wrapping within the seven entries. Dorian
  // degree 3 with sevenths reads entries 3, 5, 0 and 2, giving 5, 9, 0, 3: root first, not sorted.
  for (int i = 0; i < size; ++i) tones.push_back(mMode[(degree + 2 * i) % 7]);
  return tones;
}

bool HarmonicFamily::IsChordTone(int aPitch, int aMeasure) const { return HasPitchClass(ChordTones(aMeasure), aPitch); }

// Tests the full mode even where the melody is restricted. In "east asian", pitch class 3 passes
// here but fails InMelodyScale.
bool HarmonicFamily::InMode(int aPitch) const {
  return HasPitchClass(std::vector<int>(mMode.begin(), mMode.end()), aPitch);
}

bool HarmonicFamily::InMelodyScale(int aPitch) const { return HasPitchClass(mMelodyScale, aPitch); }

bool HasPitchClass(const std::vector<int>& aClasses, int aPitch) {
  // In C++ the remainder of a negative number is negative, so 12 is added before the second
  // modulo: -1 becomes 11.
  const int pc = ((aPitch % 12) + 12) % 12;
  return std::find(aClasses.begin(), aClasses.end(), pc) != aClasses.end();
}

// Twelve neighbouring pitches cover each pitch class once, so one match in aClasses is enough to
// end the search. From 62 with classes 0, 4, 7 this gives 60, and PitchAtOrAbove gives 64. The
// result can lie up to 11 semitones away and is not clamped to a register.
int PitchAtOrBelow(int aPitch, const std::vector<int>& aClasses) {
  for (int p = aPitch; p > aPitch - 12; --p)
    if (HasPitchClass(aClasses, p)) return p;
  // Reached only when no class matched, for example with an empty list; the pitch then comes back
  // unchanged.
  return aPitch;
}

int PitchAtOrAbove(int aPitch, const std::vector<int>& aClasses) {
  for (int p = aPitch; p < aPitch + 12; ++p)
    if (HasPitchClass(aClasses, p)) return p;
  return aPitch;
}

// Works in stages: join genres that share a style, mark those in use, collect the sets, order
// them, then fill in one family per set. Both tables are reset first, so it can be called again,
// but pointers from FamilyOf do not survive that.
void HarmonyTable::Build(const StyleCatalog& aCatalog) {
  mFamilies.clear();
  mFamilyOfGenre.fill(0);
  // Every id starts as its own set. The size matches mFamilyOfGenre, and the range checks below
  // keep ids within 1..255.
  std::vector<int> parent(256);
  std::iota(parent.begin(), parent.end(), 0);
  // Needed because an id that no style mentions is also its own root and would otherwise become a
  // family.
  std::array<bool, 256> used{};
  for (const StyleInfo& style : aCatalog.mStyles) {
    std::vector<int> mixed;
    if (style.mGenre > 0 && style.mGenre < 256) mixed.push_back(style.mGenre);
    for (const StyleModel& model : style.mModels) {
      if (IsPercussionFilter(model.mFilter)) continue;
      for (int g : model.mFilter.mGenres)
        if (g > 0 && g < 256) mixed.push_back(g);
    }
    for (int g : mixed) {
      used[g] = true;
      // Linking each genre to the first one joins the whole list, and joins carry over between
      // styles. If one style mixes 35, 27, 67 and a later one 67, 5, all four end up under root
      // 35, although 27 and 5 never share a style.
      parent[Find(parent, g)] = Find(parent, mixed.front());
    }
  }
  // Percussion-only genres still get a family of their own (their drums need none, but a lookup works).
  for (const StyleInfo& style : aCatalog.mStyles)
    for (const StyleModel& model : style.mModels)
      for (int g : model.mFilter.mGenres)
        if (g > 0 && g < 256) used[g] = true;

  std::map<int, std::vector<int>> groups;  // root -> genres (ascending, since g ascends)
  for (int g = 1; g < 256; ++g)
    if (used[g]) groups[Find(parent, g)].push_back(g);
  std::vector<std::vector<int>> ordered;
  ordered.reserve(groups.size());
  for (auto& [root, genres] : groups) ordered.push_back(genres);
  // The root depends on the order of the styles and need not be the lowest id, so sorting by root
  // would make family ids depend on that order. A genre belongs to one set only, so the front
  // values are distinct and the order is unambiguous.
  std::sort(ordered.begin(), ordered.end(), [](const auto& a, const auto& b) { return a.front() < b.front(); });

  std::map<int, std::string> displayOf;
  // If several styles have the same genre, the first one supplies the display name.
  for (const StyleInfo& style : aCatalog.mStyles) displayOf.emplace(style.mGenre, style.mDisplay);
  for (const std::vector<int>& genres : ordered) {
    HarmonicFamily f;
    // Taken before the push_back below, so mId is also the family's index in Families().
    f.mId = static_cast<int>(mFamilies.size());
    f.mGenres = genres;
    auto name = displayOf.find(genres.front());
    // The fallback applies when the lowest genre occurs only in model filters and no style has it
    // as its own genre.
    f.mName = name != displayOf.end() ? name->second : "genre " + std::to_string(genres.front());
    const Character& c = Characters().at(CharacterOfGenre(genres.front()));
    f.mCharacter = c.mName;
    f.mMode = c.mMode;
    f.mProgression = c.mCycle;
    f.mSevenths = c.mSevenths;
    // An empty subset is expanded here, so InMelodyScale needs no special case for it.
    f.mMelodyScale = c.mMelody.empty() ? std::vector<int>(c.mMode.begin(), c.mMode.end()) : c.mMelody;
    // Stored as index + 1 because 0 means no family; the first family is recorded as 1.
    for (int g : genres) mFamilyOfGenre[g] = f.mId + 1;
    mFamilies.push_back(std::move(f));
  }
}

const HarmonicFamily* HarmonyTable::FamilyOf(int aGenre) const {
  // The range is tested before the array is read. Before the first Build every entry is 0, so
  // every genre gives nullptr.
  if (aGenre <= 0 || aGenre >= 256 || mFamilyOfGenre[aGenre] == 0) return nullptr;
  // The pointer refers into mFamilies and is valid only until the next Build or the end of the
  // table.
  return &mFamilies[static_cast<std::size_t>(mFamilyOfGenre[aGenre] - 1)];
}
