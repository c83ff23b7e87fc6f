// Drum phrases: genre-typical grooves on the General MIDI percussion map (kick 36, side stick 37, snare 38,
// clap 39, electric snare 40, toms 41-50, hi-hats 42/44/46, crash 49, ride 51, hand percussion 54-75).
// Every grouped drum phrase starts at the kick (lowest key 36) and keeps to at most six distinct keys, so
// that the composer's split into one track per drum stays small. Notes are short hits (well below a tenth
// of a beat on average), so drum phrases never meet the length windows of pitched phrase filters.
#include <algorithm>
#include <map>
#include <string>

#include "Content.h"

namespace {
// Builds drum phrases from step patterns written as text, one set of patterns per groove, or from
// a simple pulse when only one key is wanted. MakeDrums lays the patterns out measure by measure,
// replaces the end with a fill, adds the opening strokes and any key the range asks for, then
// thins the keys and sorts. That order matters: the fill erases hits that must already be there,
// the key limit has to see every added key, and the final sort trims lengths against the complete
// set of hits. Both generators write through AddHit and finish with SortHits, so velocities and
// lengths follow one scheme.
constexpr int VX_DRUM_KEY_LIMIT = 6;  // distinct keys of one grouped drum phrase

// One drum of a one-measure pattern: 16 sixteenth steps, '.' rest, 'x' hit, 'X' accent, 'o' ghost note.
struct Lane {
  int mKey;
  // Needs 16 characters, because MakeDrums reads steps 0 to 15 without looking for the end of the
  // string. "X...X...X...X..." strikes at ticks 0, 1000, 2000 and 3000.
  const char* mSteps;
};

struct Pattern {
  std::vector<Lane> mLanes;
};

struct GrooveKit {
  // Must not be empty: MakeDrums draws its patterns from here by random index.
  std::vector<Pattern> mPatterns;  // main pattern first, variations after
  // The drum code reads this flag and not GrooveSwings, so the two have to agree. The five kits
  // that set it are the five grooves GrooveSwings names.
  bool mSwing = false;             // 8th offbeats played late (triplet feel)
  // Also the lane that receives random ghost strokes. A pattern without a lane on this key gets
  // none: the FourOnFloor kit names the clap, so its second pattern, which uses the snare, stays
  // as written.
  int mSnare = 38;                 // key of the fill's snare strokes
  // Must hold at least one key, since MakeDrums picks from it for every phrase, even one too short
  // for a fill.
  std::vector<int> mToms;          // tom keys a fill may use (one per phrase)
};

// The kick has the lowest number of all these keys, which is what makes it the bottom of a
// phrase's range. A lane on a lower key would break that rule.
constexpr int kKick = 36, kSideStick = 37, kSnare = 38, kClap = 39, kElectricSnare = 40, kFloorTom = 41,
              kClosedHat = 42, kPedalHat = 44, kLowTom = 45, kOpenHat = 46, kLowMidTom = 47, kHiMidTom = 48,
              kCrash = 49, kHighTom = 50, kRide = 51, kTambourine = 54, kCowbell = 56, kHighBongo = 60, kMuteConga = 62,
              kOpenConga = 63, kLowConga = 64, kMaracas = 70, kGuiro = 73, kClaves = 75;

// The table is built once, on the first call, and lives until the program ends, so callers may
// hold on to the returned reference.
const GrooveKit& KitOf(Groove aGroove) {
  static const std::vector<GrooveKit> kKits = [] {
    // Sized by the last enumerator: a groove added after Ragtime needs this line changed too. A
    // groove without a set call below keeps an empty kit, from which MakeDrums can't draw a
    // pattern.
    std::vector<GrooveKit> k(static_cast<std::size_t>(Groove::Ragtime) + 1);
    // Files each kit under its enum value, so the order of the calls below is free.
    auto set = [&](Groove g, GrooveKit kit) { k[static_cast<std::size_t>(g)] = std::move(kit); };
    const std::vector<int> toms = {kLowTom, kLowMidTom, kHiMidTom, kHighTom};
    set(Groove::FourOnFloor,
        {{{{{kKick, "X...X...X...X..."}, {kClap, "....X.......X..."}, {kClosedHat, "..x...x...x...x."}}},
          {{{kKick, "X...X...X...X..."},
            {kSnare, "....X.......X..."},
            {kClosedHat, "x.x.x.x.x.x.x.x."},
            {kOpenHat, "..........x....."}}},
          {{{kKick, "X...X...X...X..."},
            {kClap, "....X.......X..."},
            {kClosedHat, "xx.xxx.xxx.xxx.x"},
            {kOpenHat, "..x...x...x...x."}}}},
         false,
         kClap,
         toms});
    set(Groove::Disco, {{{{{kKick, "X...X...X...X..."},
                           {kSnare, "....X.......X..."},
                           {kClosedHat, "x...x...x...x..."},
                           {kOpenHat, "..X...X...X...X."}}},
                         {{{kKick, "X...X...X...X..."},
                           {kClap, "....X.......X..."},
                           {kClosedHat, "xxx.xxx.xxx.xxx."},
                           {kOpenHat, "...x...x...x...x"}}}},
                        false,
                        kSnare,
                        toms});
    set(Groove::Breakbeat,
        {{{{{kKick, "X.........X....."}, {kSnare, "....X.......X..."}, {kClosedHat, "x.x.x.x.x.x.x.x."}}},
          {{{kKick, "X......X..X....."}, {kSnare, "....X..o.o..X..."}, {kClosedHat, "x.x.x.x.x.x.x.x."}}},
          {{{kKick, "X.X.......X..X.."}, {kSnare, "....X.......X..o"}, {kClosedHat, "x.x.x.x.x.x.x.xx"}}}},
         false,
         kSnare,
         toms});
    set(Groove::DrumAndBass,
        {{{{{kKick, "X.........X....."}, {kSnare, "....X.......X..."}, {kClosedHat, "x.x.x.x.x.x.x.x."}}},
          {{{kKick, "X.........X..X.."}, {kSnare, "....X..o....X..."}, {kRide, "x.x.x.x.x.x.x.x."}}},
          {{{kKick, "X.X.......X....."}, {kSnare, "....X.......X.o."}, {kClosedHat, "xxx.xxx.xxx.xxx."}}}},
         false,
         kSnare,
         toms});
    set(Groove::HipHop,
        {{{{{kKick, "X......X..X....."}, {kSnare, "....X.......X..."}, {kClosedHat, "x.x.x.x.x.x.x.x."}}},
          {{{kKick, "X.....X...X..X.."}, {kSnare, "....X.......X..o"}, {kClosedHat, "x.x.x.x.x.x.x.x."}}},
          {{{kKick, "X..X......X....."}, {kClap, "....X.......X..."}, {kClosedHat, "x.xxx.x.x.xxx.x."}}}},
         false,
         kSnare,
         toms});
    set(Groove::Trap,
        {{{{{kKick, "X.......X.X....."}, {kClap, "........X......."}, {kClosedHat, "x.x.x.x.x.x.x.x."}}},
          {{{kKick, "X..X......X....."},
            {kClap, "........X......."},
            {kClosedHat, "x.x.x.xxx.x.x.xx"},
            {kOpenHat, "..............x."}}},
          {{{kKick, "X.....X.X......."}, {kSnare, "........X......."}, {kClosedHat, "xxxxx.x.x.x.xxxx"}}}},
         false,
         kSnare,
         toms});
    set(Groove::Rock, {{{{{kKick, "X.......X.X....."}, {kSnare, "....X.......X..."}, {kClosedHat, "x.x.x.x.x.x.x.x."}}},
                        {{{kKick, "X..X....X......."}, {kSnare, "....X.......X..."}, {kRide, "x.x.x.x.x.x.x.x."}}},
                        {{{kKick, "X.......X..X.X.."},
                          {kSnare, "....X.......X..."},
                          {kClosedHat, "x.x.x.x.x.x.x.x."},
                          {kOpenHat, "..............x."}}}},
                       false,
                       kSnare,
                       toms});
    set(Groove::Punk, {{{{{kKick, "X.......X......."}, {kSnare, "....X.......X..."}, {kClosedHat, "x.x.x.x.x.x.x.x."}}},
                        {{{kKick, "X...X...X...X..."}, {kSnare, "..X...X...X...X."}, {kRide, "x.x.x.x.x.x.x.x."}}}},
                       false,
                       kSnare,
                       toms});
    set(Groove::Metal,
        {{{{{kKick, "XxXxXxXxXxXxXxXx"}, {kSnare, "....X.......X..."}, {kClosedHat, "x...x...x...x..."}}},
          {{{kKick, "X.x.X.x.X.x.X.x."}, {kSnare, "....X.......X..."}, {kRide, "x.x.x.x.x.x.x.x."}}},
          {{{kKick, "XxX.XxX.XxX.XxX."}, {kSnare, "....X.......X..."}, {kCrash, "X.......X......."}}}},
         false,
         kSnare,
         {kLowTom, kFloorTom, kHiMidTom}});
    set(Groove::Funk, {{{{{kKick, "X..X......X..X.."}, {kSnare, "....X..o.o..X..o"}, {kClosedHat, "x.x.x.x.x.x.x.x."}}},
                        {{{kKick, "X.X.......X..X.."},
                          {kSnare, "....X.o..o..X.o."},
                          {kClosedHat, "xxx.xxx.xxx.xxx."},
                          {kOpenHat, "...x...x...x...x"}}}},
                       false,
                       kSnare,
                       toms});
    set(Groove::Soul,
        {{{{{kKick, "X......X..X....."},
            {kSnare, "....X.......X..."},
            {kClosedHat, "x.x.x.x.x.x.x.x."},
            {kTambourine, "....x.......x..."}}},
          {{{kKick, "X.....X.X......."}, {kSideStick, "....X.......X..."}, {kClosedHat, "x.x.x.x.x.x.x.x."}}}},
         false,
         kSnare,
         toms});
    set(Groove::Latin, {{{{{kKick, "X.......X......."},
                           {kClaves, "X..X..X...X.X..."},
                           {kMuteConga, "..x...x...x...x."},
                           {kOpenConga, "......X.X.....X."},
                           {kCowbell, "X.x.X.x.X.x.X.x."}}},
                         {{{kKick, "X...X...X...X..."},
                           {kLowConga, "X...X...X.X.X..."},
                           {kGuiro, "x.xxx.xxx.xxx.xx"},
                           {kCowbell, "x...x...x...x..."}}},
                         {{{kKick, "X.......X......."},
                           {kClaves, "..X.X.....X..X.."},
                           {kMuteConga, "x.x.x.x.x.x.x.x."},
                           {kOpenConga, "...X...X...X...X"}}}},
                        false,
                        kOpenConga,
                        {kLowConga, kLowTom}});
    set(Groove::Carnival,
        {{{{{kKick, "X...X...X...X..."},
            {kSnare, "..x...x...x...x."},
            {kClosedHat, "x.x.x.x.x.x.x.x."},
            {kCowbell, "X..X..X...X.X..."}}},
          {{{kKick, "X...X...X...X..."}, {kSnare, "...X..X....X..X."}, {kTambourine, "x.x.x.x.x.x.x.x."}}}},
         false,
         kSnare,
         toms});
    set(Groove::Reggae,
        {{{{{kKick, "........X......."},
            {kSideStick, "........X......."},
            {kClosedHat, "x.x.x.x.x.x.x.x."},
            {kOpenHat, "..x.......x....."}}},
          {{{kKick, "X...X...X...X..."}, {kSideStick, "........X......."}, {kClosedHat, "x.x.x.x.x.x.x.x."}}}},
         true,
         kSideStick,
         {kLowTom, kLowMidTom}});
    set(Groove::Dembow,
        {{{{{kKick, "X...X...X...X..."}, {kSnare, "...X..X....X..X."}, {kClosedHat, "x.x.x.x.x.x.x.x."}}},
          {{{kKick, "X...X...X...X..."},
            {kClap, "...X..X....X..X."},
            {kClosedHat, "..x...x...x...x."},
            {kHighBongo, "x.....x.x.....x."}}}},
         false,
         kSnare,
         toms});
    set(Groove::Swing, {{{{{kKick, "X.......X......."},
                           {kSnare, "..........o....o"},
                           {kPedalHat, "....X.......X..."},
                           {kRide, "X...X.x.X...X.x."}}},
                         {{{kKick, "X..........o...."},
                           {kSnare, "......o.....o..."},
                           {kPedalHat, "....X.......X..."},
                           {kRide, "X...X.x.X...X.x."}}}},
                        true,
                        kSnare,
                        {kLowTom, kHiMidTom}});
    set(Groove::Shuffle,
        {{{{{kKick, "X.......X......."}, {kSnare, "....X.......X..."}, {kClosedHat, "X.x.X.x.X.x.X.x."}}},
          {{{kKick, "X.....x.X......."}, {kSnare, "....X.......X..."}, {kRide, "X.x.X.x.X.x.X.x."}}}},
         true,
         kSnare,
         toms});
    set(Groove::Gospel, {{{{{kKick, "X......X..X....."},
                            {kSnare, "....X.......X..."},
                            {kClosedHat, "x.x.x.x.x.x.x.x."},
                            {kTambourine, "....X.......X..."}}},
                          {{{kKick, "X.....X...X....."},
                            {kSnare, "....X.......X..."},
                            {kRide, "x.x.x.x.x.x.x.x."},
                            {kCrash, "X..............."}}}},
                         false,
                         kSnare,
                         {kLowMidTom, kHiMidTom, kHighTom}});
    set(Groove::Ambient,
        {{{{{kKick, "X.........X....."}, {kSideStick, "........X......."}, {kMaracas, "x.x.x.x.x.x.x.x."}}},
          {{{kKick, "X..............."}, {kFloorTom, "........x......."}, {kMaracas, "x.x.x.x.x.x.x.x."}}}},
         false,
         kSideStick,
         {kFloorTom, kLowTom}});
    set(Groove::Downtempo,
        {{{{{kKick, "X......X..X....."}, {kSnare, "....X.......X..."}, {kClosedHat, "x.x.x.x.x.x.x.x."}}},
          {{{kKick, "X.........X....."}, {kSnare, "....X.......X..."}, {kMaracas, "x.xxx.xxx.xxx.xx"}}}},
         true,
         kSnare,
         {kLowTom, kLowMidTom}});
    set(Groove::World, {{{{{kKick, "X.....X...X....."},
                           {kLowTom, "....X.......X..."},
                           {kTambourine, "x.x.x.x.x.x.x.x."},
                           {kHighBongo, "..x...x...x.x..."}}},
                         {{{kKick, "X.......X.X....."},
                           {kSideStick, "....x..x....x..x"},
                           {kFloorTom, "X.....X...X....."},
                           {kTambourine, "x.x.x.x.x.x.x.x."}}}},
                        false,
                        kSideStick,
                        {kLowTom, kLowMidTom}});
    set(Groove::Orchestral,
        {{{{{kKick, "X.......X......."}, {kFloorTom, "X...X...X...X..."}, {kSnare, "..........xx.x.x"}}},
          {{{kKick, "X..............."}, {kFloorTom, "X..xX...X..xX..."}, {kCrash, "X..............."}}}},
         false,
         kSnare,
         {kFloorTom, kLowTom}});
    set(Groove::Game,
        {{{{{kKick, "X.......X.X....."}, {kElectricSnare, "....X.......X..."}, {kClosedHat, "x.x.x.x.x.x.x.x."}}},
          {{{kKick, "X...X...X...X..."}, {kElectricSnare, "....X.......X..."}, {kClosedHat, "..x...x...x...x."}}}},
         false,
         kElectricSnare,
         {kLowTom, kHighTom}});
    set(Groove::Industrial,
        {{{{{kKick, "X..X..X.X..X..X."}, {kElectricSnare, "....X.......X..."}, {kClosedHat, "x.x.x.x.x.x.x.x."}}},
          {{{kKick, "X...X...X...X..."},
            {kClap, "....X.......X..."},
            {kCowbell, "..x...x...x...x."},
            {kClosedHat, "xxx.xxx.xxx.xxx."}}}},
         false,
         kElectricSnare,
         {kLowTom, kFloorTom}});
    set(Groove::Country,
        {{{{{kKick, "X.......X......."}, {kSnare, "....X.......X..."}, {kClosedHat, "x.x.x.x.x.x.x.x."}}},
          {{{kKick, "X...X...X...X..."}, {kSideStick, "..x...x...x...x."}, {kSnare, "oxoxoxoxoxoxoxox"}}},
          {{{kKick, "X.....X.X......."}, {kLowTom, "X..x..x.X..x..x."}, {kTambourine, "..x...x...x...x."}}}},
         false,
         kSnare,
         {kLowTom, kLowMidTom}});
    set(Groove::Ragtime,
        {{{{{kKick, "X.......X......."}, {kSnare, "....X.......X..."}, {kPedalHat, "..x...x...x...x."}}},
          {{{kKick, "X.......X......."}, {kSideStick, "....X..x....X..x"}, {kRide, "x.x.x.x.x.x.x.x."}}}},
         true,
         kSnare,
         {kLowTom, kHiMidTom}});
    return k;
  }();
  return kKits[static_cast<std::size_t>(aGroove)];
}

// With swing, steps 2, 6, 10 and 14 come 166 ticks late, so step 2 lands on 666 instead of 500;
// the other steps keep their place. Groove::Swing stands for any swung groove here, as SwingTick
// treats them all alike.
uint32_t StepTick(int aStep, bool aSwing) {
  const uint32_t tick = static_cast<uint32_t>(aStep) * VX_PHRASE_STEP;
  return aSwing ? SwingTick(tick, Groove::Swing) : tick;
}

// Any mark other than 'X' or 'o' plays as a normal hit, so callers must filter out or replace '.'
// themselves. Hits are appended in call order and are not sorted until SortHits.
void AddHit(PhraseNotes& aNotes, uint32_t aTick, int aKey, char aMark, PhraseRandom& aRandom) {
  int velocity = aMark == 'X'   ? aRandom.Between(108, 120)
                 : aMark == 'o' ? aRandom.Between(42, 56)
                                : aRandom.Between(84, 100);
  // Even the longest hit, 90 ticks, ends well before the next straight sixteenth 250 ticks later.
  // Only a swung offbeat can bring two strikes of a key closer than that.
  const uint32_t length = aMark == 'o' ? 60 : static_cast<uint32_t>(aRandom.Between(70, 90));
  aNotes.push_back({aTick, length, static_cast<uint8_t>(aKey), static_cast<uint8_t>(velocity)});
}

// The fill of a phrase's last measure: the last beat (or two) becomes snare strokes and one tom.
void AddFill(PhraseNotes& aNotes, uint32_t aMeasureStart, const GrooveKit& aKit, int aTom, bool aLong,
             PhraseRandom& aRandom) {
  // Step 8 is the third beat and step 12 the fourth, so the fill starts at tick 2000 or 3000 of
  // the measure.
  const int first = aLong ? 8 : 12;
  aNotes.erase(std::remove_if(aNotes.begin(), aNotes.end(),
                              [&](const VxPackNote& n) {
                                // Clears room for the fill but leaves the kick, so the pulse
                                // carries on beneath it. There is no upper bound because the
                                // caller passes the last measure; used on an earlier one, this
                                // would strip the measures after it as well.
                                return n.tick >= aMeasureStart + static_cast<uint32_t>(first) * VX_PHRASE_STEP &&
                                       n.pitch != kKick;
                              }),
               aNotes.end());
  for (int step = first; step < 16; ++step) {
    // A short fill puts snare on steps 12 and 13 and the tom on 14 and 15. A long one runs snare 8
    // and 9, tom 10 and 11, then the same four steps as the short fill.
    const bool tom = step >= 14 || (aLong && step >= 10 && step < 12);
    // Only the odd snare steps may drop out, each with a chance of 0.4. The accented first stroke
    // and the closing tom strokes therefore sound in every fill.
    if (!tom && step % 2 == 1 && aRandom.Chance(0.4)) continue;
    AddHit(aNotes, aMeasureStart + static_cast<uint32_t>(step) * VX_PHRASE_STEP, tom ? aTom : aKit.mSnare,
           step == first ? 'X' : 'x', aRandom);
  }
}
// Sorts the hits and ends each one where its key is struck again: a swung offbeat comes closer to the
// next step than a hit lasts.
void SortHits(PhraseNotes& aNotes) {
  // Must come first: TicksToRestrike needs tick order, and two hits left on the same tick and key
  // would give the first one a length of 0.
  SortNotes(aNotes);
  const std::vector<uint32_t> room = TicksToRestrike(aNotes);
  // A swung hit at 666 with its key struck again at 750 has room for 84 ticks, so a length of 90
  // becomes 84. Keys that are not struck again have VX_NO_RESTRIKE as room and keep their length.
  for (std::size_t i = 0; i < aNotes.size(); ++i) aNotes[i].length = std::min(aNotes[i].length, room[i]);
}

// Keeps at most aLimit distinct keys: the rarest keys go first; the kick and aKeep always stay.
void LimitKeys(PhraseNotes& aNotes, int aLimit, int aKeep) {
  // Drops one key per round and counts again until the limit holds. Two Latin patterns show the
  // need: the first two together use seven keys (36, 56, 62, 63, 64, 73 and 75), before any tom or
  // crash is added.
  for (;;) {
    std::map<int, int> uses;
    for (const VxPackNote& n : aNotes) ++uses[n.pitch];
    if (static_cast<int>(uses.size()) <= aLimit) return;
    int drop = -1, fewest = 1 << 30;
    // The map runs in key order and the comparison is strict, so among equally rare keys the
    // lowest is dropped. An aKeep of -1 matches no key and protects nothing beyond the kick.
    for (const auto& [key, count] : uses)
      if (key != kKick && key != aKeep && count < fewest) {
        fewest = count;
        drop = key;
      }
    // Only protected keys are left. Without this exit a limit below their number would loop
    // forever.
    if (drop < 0) return;
    aNotes.erase(std::remove_if(aNotes.begin(), aNotes.end(), [&](const VxPackNote& n) { return n.pitch == drop; }),
                 aNotes.end());
  }
}
}  // namespace

// The note count follows from the patterns and the random draws, not from mNotes, so the caller's
// check and retry decide whether a phrase has a suitable size.
PhraseNotes MakeDrums(const PhrasePlan& aPlan, PhraseRandom& aRandom) {
  const GrooveKit& kit = KitOf(aPlan.mGroove);
  const Pattern& main = kit.mPatterns[static_cast<std::size_t>(aRandom.Below(static_cast<int>(kit.mPatterns.size())))];
  // Drawn independently of main, so both may be the same pattern and the phrase then has no
  // variation. With eight measures this one plays where m is 3 and 7; phrases of fewer than four
  // measures don't reach it.
  const Pattern& other = kit.mPatterns[static_cast<std::size_t>(aRandom.Below(static_cast<int>(kit.mPatterns.size())))];
  // One tom for the whole phrase, so a fill adds at most one tom key to the patterns' own.
  const int tom = aRandom.Pick(kit.mToms);
  PhraseNotes notes;
  for (int m = 0; m < aPlan.mMeasures; ++m) {
    // Phrase form: the main pattern, its variation in every fourth measure.
    const Pattern& p = (m % 4 == 3 && aPlan.mMeasures > 1) ? other : main;
    const uint32_t start = static_cast<uint32_t>(m) * VX_PHRASE_MEASURE;
    for (const Lane& lane : p.mLanes) {
      for (int step = 0; step < 16; ++step) {
        char mark = lane.mSteps[step];
        if (mark == '.') {
          // An occasional ghost stroke of the snare keeps repeated measures alive.
          if (lane.mKey == kit.mSnare && step % 2 == 1 && aRandom.Chance(0.04))
            AddHit(notes, start + StepTick(step, kit.mSwing), lane.mKey, 'o', aRandom);
          continue;
        }
        // A quarter of the written ghost notes are left out at random, which varies repeated
        // measures. Normal hits and accents are always played.
        if (mark == 'o' && aRandom.Chance(0.25)) continue;
        AddHit(notes, start + StepTick(step, kit.mSwing), lane.mKey, mark, aRandom);
      }
    }
  }
  // A single measure keeps its pattern whole, as a fill would take up a quarter of it or more. The
  // two-beat fill needs four measures and then comes half the time; shorter phrases make no draw
  // for it.
  if (aPlan.mMeasures >= 2)
    AddFill(notes, static_cast<uint32_t>(aPlan.mMeasures - 1) * VX_PHRASE_MEASURE, kit, tom,
            aPlan.mMeasures >= 4 && aRandom.Chance(0.5), aRandom);
  // Some patterns already have a crash on the first step. The doubled hit is merged into one by
  // SortHits.
  if (aRandom.Chance(0.5)) AddHit(notes, 0, kCrash, 'X', aRandom);

  // The kick is the phrase's lowest key, and the range covers the window the style asks for.
  bool kickAtStart = false;
  // Matters for the first Reggae pattern, whose kick enters only on step 8 (tick 2000). The kick
  // lanes of the other patterns begin on step 0.
  for (const VxPackNote& n : notes) kickAtStart = kickAtStart || (n.pitch == kKick && n.tick == 0);
  if (!kickAtStart) AddHit(notes, 0, kKick, 'X', aRandom);
  int highest = 0;
  for (const VxPackNote& n : notes) highest = std::max<int>(highest, n.pitch);
  // Stays at -1 when the range is already wide enough, which also tells LimitKeys that no extra
  // key needs protection.
  int needed = -1;
  if (aPlan.mIncludeHigh > highest) {
    // For a bound of 47 to 49 the crash is used, since 49 satisfies each of them and suits a
    // single opening stroke better than a lone tom: with 46 as highest key and a bound of 48, 49
    // is added. A bound of 51 adds key 51 itself.
    needed = aPlan.mIncludeHigh >= kLowMidTom && aPlan.mIncludeHigh <= kCrash ? kCrash : aPlan.mIncludeHigh;
    AddHit(notes, 0, needed, 'X', aRandom);
  }
  // The key added for the range has a single hit and would be among the first to go, so it is
  // passed as the one to keep.
  LimitKeys(notes, VX_DRUM_KEY_LIMIT, needed);
  SortHits(notes);
  return notes;
}

// Chooses between a pulse and sparse strokes by the intended density; mNotes selects the style but
// is not met exactly. mSingleKey must be set, as its default of -1 is no drum key, and the plan
// needs at least one measure for the closing roll to fit.
PhraseNotes MakeSinglePitchDrums(const PhrasePlan& aPlan, PhraseRandom& aRandom) {
  PhraseNotes notes;
  const int key = aPlan.mSingleKey;
  const int length = aPlan.Length();
  // For four measures, 48 notes or more give sixteenths, 24 to 47 give eighths, and fewer give
  // sparse strokes.
  if (aPlan.mNotes >= aPlan.mMeasures * 6) {
    // A steady pulse (eighths or sixteenths) with accents on the beat.
    const int step = aPlan.mNotes >= aPlan.mMeasures * 12 ? VX_PHRASE_STEP : 2 * VX_PHRASE_STEP;
    // Eight slots, repeated: they span a whole measure of eighths but only two beats of
    // sixteenths. "X..x..x." strikes at 0, 1500 and 3000 in eighths, or at 0, 750 and 1500 in
    // sixteenths.
    const char* accents = aRandom.Chance(0.5) ? "X.x.x.x." : "X..x..x.";
    int i = 0;
    for (int t = 0; t < length; t += step, ++i) {
      const char mark = accents[i % 8];
      // Rests in the accent string are not silent: about 70 percent become ghost notes, which
      // keeps the pulse going. Four measures of eighths with "X.x.x.x." have 16 marked slots and
      // 16 rests, so about 27 notes result.
      if (mark == '.' && aRandom.Chance(0.3)) continue;
      AddHit(notes, static_cast<uint32_t>(t), key, mark == '.' ? 'o' : mark, aRandom);
    }
  } else {
    // Sparse strokes: the downbeat of each measure, and a roll into the end of the phrase.
    for (int m = 0; m < aPlan.mMeasures; ++m) {
      const uint32_t start = static_cast<uint32_t>(m) * VX_PHRASE_MEASURE;
      // Every second measure starts with a stroke for certain, the ones between only half the
      // time. The first stroke of the phrase alone is accented.
      if (m == 0 || m % 2 == 0 || aRandom.Chance(0.5)) AddHit(notes, start, key, m == 0 ? 'X' : 'x', aRandom);
    }
    // The roll starts one beat before the end, at tick 15000 of a four-measure phrase. Four
    // strokes reach 15750 and three stop at 15500; the last one takes the accent either way.
    const int roll = aRandom.Between(3, 4);
    for (int i = 0; i < roll; ++i)
      AddHit(notes, static_cast<uint32_t>(length - VX_PHRASE_BEAT + i * VX_PHRASE_STEP), key, i + 1 == roll ? 'X' : 'x',
             aRandom);
  }
  SortHits(notes);
  return notes;
}
