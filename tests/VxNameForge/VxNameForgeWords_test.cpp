// The catalogue generator's preparation, words, syllables, patterns and names.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "VxLog.h"
#include "VxNameForgeTestKit.h"
#include "VxRandom.h"

using vxtest::BuiltForge;
using vxtest::ForgeWithLists;
using vxtest::SmallLists;

namespace {

using Lines = std::vector<std::string>;

// True when the generator's next draw is the one a fresh generator makes after aDraws draws
// of [0, aRange): checks how many draws an operation made.
bool NextDrawMatches(VxPcg64& aUsed, std::int64_t aSeed, const std::vector<std::int64_t>& aRanges) {
  // The ranges have to be replayed in their original order, because the position a generator
  // reaches can depend on the range asked for as well as on the number of draws. The probe over a
  // million values makes an accidental match between streams at different positions very unlikely.
  VxPcg64 reference(aSeed);
  for (const std::int64_t range : aRanges) reference.Integers(0, range);
  return aUsed.Integers(0, 1000000) == reference.Integers(0, 1000000);
}

}  // namespace

// ---- Preparation ----

TEST(VxNameForgePrepare, DeliveredWordListsAndWeights) {
  std::vector<std::string> lines;
  // The writer keeps a reference to the local lines, so ResetLogSeams has to run before this test
  // ends; a later log line would otherwise write to a destroyed vector.
  SetLogConsoleWriter([&](std::string_view aLine) { lines.emplace_back(aLine); });
  auto forge = BuiltForge();
  ResetLogSeams();
  EXPECT_TRUE(forge->IsPrepared());
  // The map repeats a genre once for each unit of its weight, so a genre's share is its count out
  // of 1693: genre 58 holds 161 entries and genre 3 only two. A change to the weights changes the
  // total and these counts together.
  EXPECT_EQ(forge->GenreMap().size(), 1693u);
  EXPECT_EQ(std::count(forge->GenreMap().begin(), forge->GenreMap().end(), 1), 40);
  EXPECT_EQ(std::count(forge->GenreMap().begin(), forge->GenreMap().end(), 3), 2);
  EXPECT_EQ(std::count(forge->GenreMap().begin(), forge->GenreMap().end(), 58), 161);
  EXPECT_TRUE(std::is_sorted(forge->GenreMap().begin(), forge->GenreMap().end()));
  std::set<int> without;
  for (int genre = 1; genre <= VX_GENRE_LAST; ++genre) {
    if (std::count(forge->GenreMap().begin(), forge->GenreMap().end(), genre) == 0) without.insert(genre);
  }
  // These fourteen genres have no entry at all. The log check below expects the same number of
  // messages, one for each absent genre.
  EXPECT_EQ(without, (std::set<int>{4, 12, 31, 37, 40, 60, 71, 72, 73, 74, 75, 76, 77, 78}));
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                          [](const std::string& aLine) {
                            return aLine.find("has no entries in probability map!") != std::string::npos;
                          }),
            14);
  EXPECT_EQ(forge->ArtistRange(), VX_ARTIST_NUMBER_LIMIT);
  EXPECT_GT(forge->CoverPictureCount(), 0);
  EXPECT_GT(forge->CoverMaskCount(), 0);
  EXPECT_EQ(forge->CoverFontCount(), 16);
  // Taking the addresses works only while these accessors return references to the stored lists;
  // returning by value would not compile here.
  for (const Lines* list : {&forge->Nouns(), &forge->Verbs(), &forge->Adjectives(), &forge->TitlePatterns(),
                            &forge->BandPatterns(), &forge->Locations(), &forge->FirstNames(), &forge->LastNames()}) {
    EXPECT_GT(list->size(), 20u);
  }
}

TEST(VxNameForgePrepare, LinesOfTheWordLists) {
  auto lists = SmallLists();
  // The same text goes to two lists that treat empty lines differently: songs.txt drops the middle
  // line and gives two patterns, nouns.txt keeps it and gives three words. The missing newline at
  // the end must not cost the last line, Beta.
  lists["songs.txt"] = "Alpha\n\nBeta";
  lists["nouns.txt"] = "Alpha\n\nBeta";
  lists["bands.txt"] = "\n";
  lists["adjectives.txt"] = "\n";
  // Covers four line ends: CR LF counted as one break, a lone CR, the UTF-8 bytes of U+2028, and
  // LF. The literal is split before the d because d is a hexadecimal digit and would otherwise be
  // read as part of the escape \xA8.
  lists["locations.txt"] =
      "a\r\nb\rc\xE2\x80\xA8"
      "d\n";
  int result = -1;
  auto forge = ForgeWithLists(lists, &result);
  // A file holding just a newline counts as present, even for bands.txt, which is left with no
  // patterns. The next test shows that a file of zero bytes is refused.
  EXPECT_EQ(result, 0);
  EXPECT_EQ(forge->TitlePatterns(), (Lines{"Alpha", "Beta"}));
  EXPECT_EQ(forge->Nouns(), (Lines{"Alpha", "", "Beta"}));
  EXPECT_EQ(forge->BandPatterns(), Lines{});
  EXPECT_EQ(forge->Adjectives(), Lines{""});
  EXPECT_EQ(forge->Locations(), (Lines{"a", "b", "c", "d"}));
}

TEST(VxNameForgePrepare, MissingEmptyOrDamagedWordList) {
  // Each list has its own result code, and the three kinds of damage below must all lead to that
  // same code.
  const std::vector<std::pair<std::string, int>> table = {
      {"nouns.txt", VX_WORDS_NOUNS_MISSING},
      {"verbs.txt", VX_WORDS_VERBS_MISSING},
      {"adjectives.txt", VX_WORDS_ADJECTIVES_MISSING},
      {"locations.txt", VX_WORDS_LOCATIONS_MISSING},
      {"songs.txt", VX_WORDS_SONGS_MISSING},
      {"bands.txt", VX_WORDS_BANDS_MISSING},
      {"first_names.txt", VX_WORDS_FIRST_NAMES_MISSING},
      {"last_names.txt", VX_WORDS_LAST_NAMES_MISSING},
  };
  for (const auto& [file, code] : table) {
    for (const char* how : {"missing", "empty", "not UTF-8"}) {
      SCOPED_TRACE(file + " " + how);
      auto lists = SmallLists();
      if (std::string(how) == "missing") lists.erase(file);
      if (std::string(how) == "empty") lists[file] = "";
      // The byte C3 opens a two-byte UTF-8 sequence, but a newline follows it. One such line
      // rejects the whole list, although the line before it is well formed.
      if (std::string(how) == "not UTF-8") lists[file] = "Good\nBad\xC3\n";
      int result = -1;
      auto forge = ForgeWithLists(lists, &result);
      EXPECT_EQ(result, code);
      EXPECT_FALSE(forge->IsPrepared());
      EXPECT_TRUE(forge->GenreMap().empty());
      EXPECT_EQ(forge->ArtistRange(), 0);
      // Fonts are available even after a failed preparation, so their count does not tell whether
      // the generator is usable; IsPrepared does.
      EXPECT_GT(forge->CoverFontCount(), 0);
      // Nothing can be drawn from an unprepared generator; it says so instead of hanging.
      EXPECT_EQ(forge->DrawSeededCatalogue(1, 10), VX_CATALOGUE_DRAW_FAILED);
      EXPECT_EQ(forge->PlanOfAlbum(5000), nullptr);
    }
  }
  // The lists before the missing one are loaded.
  auto lists = SmallLists();
  lists.erase("verbs.txt");
  auto forge = ForgeWithLists(lists);
  EXPECT_EQ(forge->Nouns(), (Lines{"Heart", "River"}));
  EXPECT_TRUE(forge->Verbs().empty());
}

// ---- Words and syllables ----

TEST(VxNameForgeWords, SyllableTemplates) {
  VxPcg64 generator(11);
  // A template without a star must leave the generator untouched, since one extra draw would shift
  // every later result of the same seed.
  EXPECT_EQ(VxNameForge::FillVowels("al", generator), "al");
  EXPECT_TRUE(NextDrawMatches(generator, 11, {}));

  VxPcg64 one(12);
  // The reference stays in step with the generator under test across both calls: one draw for
  // "br*", then two for "*x*", taken from left to right.
  VxPcg64 reference(12);
  const char* vowels = "aeiou";
  EXPECT_EQ(VxNameForge::FillVowels("br*", one), std::string("br") + vowels[reference.Integers(0, 5)]);
  const std::string two = VxNameForge::FillVowels("*x*", one);
  // The expected text is built in separate statements because C++ does not fix which operand of +
  // is evaluated first; in a single expression the two vowel draws could swap.
  std::string expected(1, vowels[reference.Integers(0, 5)]);
  expected += 'x';
  expected += vowels[reference.Integers(0, 5)];
  EXPECT_EQ(two, expected);
}

TEST(VxNameForgeWords, InventedNames) {
  std::set<std::string> seen;
  int twoWords = 0;
  for (std::int64_t seed = 0; seed < 400; ++seed) {
    VxPcg64 a(seed);
    VxPcg64 b(seed);
    const std::string name = VxNameForge::InventName(a);
    EXPECT_EQ(name, VxNameForge::InventName(b));
    seen.insert(name);
    const std::size_t blank = name.find(' ');
    twoWords += blank != std::string::npos;
    // A name without a blank gets "Xx" as its second word, which passes all three checks, so one
    // loop serves both shapes. A name of three words fails, because the second blank is not a
    // letter from a to z.
    for (const std::string& word :
         {name.substr(0, blank), blank == std::string::npos ? "Xx" : name.substr(blank + 1)}) {
      ASSERT_GE(word.size(), 2u) << name;
      EXPECT_TRUE(word[0] >= 'A' && word[0] <= 'Z') << name;
      EXPECT_TRUE(std::all_of(word.begin() + 1, word.end(), [](char c) { return c >= 'a' && c <= 'z'; })) << name;
    }
  }
  // Out of 400 seeds at most nine may repeat an earlier name, and both one-word and two-word names
  // have to be common.
  EXPECT_GT(seen.size(), 390u);
  EXPECT_GT(twoWords, 100);
  EXPECT_LT(twoWords, 350);
}

TEST(VxNameForgeWords, Plurals) {
  // Irregular words are matched with their case: "Sheep" stays as it is, while "sheep" takes the
  // plain ending. A vowel before the last letter matters, as in Boy and Boys against City and
  // Cities, or Radio and Radios against Hero and Heroes. The one-letter and empty inputs check
  // that looking at the preceding letter copes with there being none.
  const std::vector<std::pair<std::string, std::string>> table = {
      {"Fish", "Fish"},       {"Sheep", "Sheep"},    {"sheep", "sheeps"},
      {"Foot", "Feet"},       {"Child", "Children"}, {"Person", "People"},
      {"Roof", "Roofs"},      {"Quiz", "Quizzes"},   {"Headquarters", "Headquarters"},
      {"Boy", "Boys"},        {"City", "Cities"},    {"Box", "Boxes"},
      {"Church", "Churches"}, {"Dish", "Dishes"},    {"Bus", "Bi"},
      {"Hero", "Heroes"},     {"Radio", "Radios"},   {"Zoo", "Zoos"},
      {"Leaf", "Leaves"},     {"Knife", "Knives"},   {"Cactus", "Cacti"},
      {"Crisis", "Crises"},   {"Buzz", "Buzzes"},    {"Glass", "Glasses"},
      {"Echo", "Echoes"},     {"Star", "Stars"},     {"", "s"},
      {"y", "ies"},           {"o", "oes"},          {"Caf\xC3\xA9", "Caf\xC3\xA9s"},
  };
  for (const auto& [singular, plural] : table) EXPECT_EQ(VxNameForge::PluralOf(singular), plural) << singular;
}

// ---- Patterns ----

TEST(VxNameForgePatterns, Expansion) {
  auto lists = SmallLists();
  lists["nouns.txt"] = "Heart\n";
  lists["adjectives.txt"] = "Orange\n";
  auto forge = ForgeWithLists(lists);
  auto lower = SmallLists();
  lower["adjectives.txt"] = "red\n";
  lower["nouns.txt"] = "Heart\n";
  auto lowerForge = ForgeWithLists(lower);
  auto empty = SmallLists();
  empty["nouns.txt"] = "\n";
  auto emptyForge = ForgeWithLists(empty);
  auto boss = SmallLists();
  boss["nouns.txt"] = "Boss\n";
  auto bossForge = ForgeWithLists(boss);

  struct Case {
    // Not owned: the generators above have to outlive the table.
    VxNameForge* mForge;
    std::string mPattern;
    std::string mExpected;
    std::vector<std::int64_t> mDraws;  // ranges of the draws it makes, in order
  };
  // The verb line is "go,goes,went", so $V1 gives the first form, $V2 the second and $V0 the
  // third. A group with one option still costs a draw, while $a costs none: it takes its a or an
  // from the word that follows once that is expanded, and its capital from standing at the start
  // of the pattern. Unknown codes, a dollar sign before a blank and an unclosed brace are copied
  // as they are. After a word ending in s, the possessive keeps just its apostrophe.
  const std::vector<Case> cases = {
      {forge.get(), "Plain words only", "Plain words only", {}},
      {forge.get(), "{Heart} of $N", "Heart of Heart", {1, 1}},
      {forge.get(), "$V2 and $V0 and $V1", "goes and went and go", {1, 1, 1}},
      {forge.get(), "$C lights", "The city lights", {1}},
      {forge.get(), "Lights of $C", "Lights of the city", {1}},
      {forge.get(), "$a $A $N", "An Orange Heart", {1, 1}},
      {lowerForge.get(), "$a $A $N", "A red Heart", {1, 1}},
      {forge.get(), "I saw $a $A Owl", "I saw an Orange Owl", {1}},
      {forge.get(), "I saw $a Bird", "I saw a Bird", {}},
      {forge.get(), "$x and $ and $$Y", "$x and $ and $$Y", {}},
      {forge.get(), "$F $L", "Ada Baker", {1, 1}},
      {emptyForge.get(), "[$N][$p]", "[][s]", {1, 1}},
      {bossForge.get(), "The $N's $p's Song", "The Boss' Bosses' Song", {1, 1}},
      {forge.get(), "{open never closed", "{open never closed", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mPattern);
    // Each case starts a new stream from the same seed, so its draw count does not depend on the
    // cases before it.
    VxPcg64 generator(77);
    EXPECT_EQ(c.mForge->ExpandPattern(generator, c.mPattern), c.mExpected);
    EXPECT_TRUE(NextDrawMatches(generator, 77, c.mDraws)) << "draw count";
  }

  // Two groups and a noun: [0, 2), [0, 3), then the noun draw over two nouns.
  auto two = SmallLists();
  two["nouns.txt"] = "Heart\nRiver\n";
  auto twoForge = ForgeWithLists(two);
  for (std::int64_t seed = 0; seed < 20; ++seed) {
    VxPcg64 generator(seed);
    VxPcg64 reference(seed);
    const char* colours[] = {"Red", "Blue"};
    // The two commas enclose an empty option that is as valid as the others: drawing 0, 1 and 0
    // gives "Red/ Heart", with the blank kept.
    const char* sizes[] = {"Big", "", "Small"};
    const char* nouns[] = {"Heart", "River"};
    const std::int64_t colour = reference.Integers(0, 2);
    const std::int64_t size = reference.Integers(0, 3);
    const std::int64_t noun = reference.Integers(0, 2);
    const std::string expected = std::string(colours[colour]) + "/" + sizes[size] + " " + nouns[noun];
    EXPECT_EQ(twoForge->ExpandPattern(generator, "{Red,Blue}/{Big,,Small} $N"), expected);
  }

  // Numbers run from 2 to 99, both ends included.
  std::set<std::string> numbers;
  VxPcg64 generator(3);
  // With 98 possible values, 3000 draws give about thirty for each, and the fixed seed makes the
  // outcome repeatable.
  for (int i = 0; i < 3000; ++i) numbers.insert(forge->ExpandPattern(generator, "$n"));
  EXPECT_EQ(numbers.size(), 98u);
  EXPECT_TRUE(numbers.count("2") && numbers.count("99"));
}

TEST(VxNameForgePatterns, MalformedPatternsAreErrors) {
  auto forge = ForgeWithLists(SmallLists());
  // A code that is begun but cannot be completed throws: a dollar sign as the last character, $V
  // without a usable form number, or $a with no word after it. This differs from an unknown code
  // such as $x, which is copied.
  for (const char* pattern : {"ends with $", "$V", "$Vx", "$V4", "x $a", "$a"}) {
    VxPcg64 generator(1);
    EXPECT_THROW(forge->ExpandPattern(generator, pattern), VxNameForgeError) << pattern;
  }
  VxPcg64 article(1);
  EXPECT_EQ(forge->ExpandPattern(article, "x $a B"), "x a B");
  // A list of one empty line gives empty words.
  auto noPlaces = SmallLists();
  noPlaces["locations.txt"] = "\n";
  auto placeForge = ForgeWithLists(noPlaces);
  VxPcg64 generator(1);
  EXPECT_EQ(placeForge->ExpandPattern(generator, "[$C]"), "[]");
}

TEST(VxNameForgePatterns, BandNamesAndTitleSearches) {
  auto lists = SmallLists();
  // The token before the blank lists band sizes and is not part of the name. Sizes 1 and 12 both
  // match the token "12", so the entry may not be taken as meant for size 12 alone.
  lists["bands.txt"] = "12 $F\n3 Trio $L\n";
  lists["songs.txt"] = "$N (Live)\nOther $N (Demo)\n";
  auto forge = ForgeWithLists(lists);

  VxPcg64 one(5);
  EXPECT_EQ(forge->DrawArtistName(one, 1), "Ada");
  VxPcg64 twelve(5);
  EXPECT_EQ(forge->DrawArtistName(twelve, 12), "Ada");
  // A size that no entry is meant for: exactly 50 entry draws and the empty text.
  VxPcg64 seven(5);
  EXPECT_EQ(forge->DrawArtistName(seven, 7), "");
  EXPECT_TRUE(NextDrawMatches(seven, 5, std::vector<std::int64_t>(50, 2)));
  // Every title ends with ")": 20 attempts of a pattern draw and its noun draw, then the last title.
  VxPcg64 titles(9);
  const std::string title = forge->DrawAlbumTitle(titles);
  EXPECT_TRUE(title.back() == ')');
  std::vector<std::int64_t> draws;
  // Both ranges are 2 because there are two title patterns and SmallLists has two nouns, which
  // makes 40 draws in all.
  for (int i = 0; i < 20; ++i) draws.insert(draws.end(), {2, 2});
  EXPECT_TRUE(NextDrawMatches(titles, 9, draws));

  // An entry without a blank is all token: its pattern is empty, and the search ends with it.
  auto bare = SmallLists();
  bare["bands.txt"] = "1234567\n";
  auto bareForge = ForgeWithLists(bare);
  VxPcg64 generator(2);
  EXPECT_EQ(bareForge->DrawArtistName(generator, 4), "");
  // The single draw shows that an empty pattern counts as a result: the entry fits size 4 and the
  // search does not try again.
  EXPECT_TRUE(NextDrawMatches(generator, 2, {1}));
}

TEST(VxNameForgePatterns, DeliveredPatternsAllExpand) {
  auto forge = BuiltForge();
  for (std::size_t i = 0; i < forge->TitlePatterns().size(); ++i) {
    for (std::int64_t seed = 0; seed < 25; ++seed) {
      // Gives each pair of pattern and seed its own stream as long as there are fewer than 1000
      // patterns; with more, pattern 1000 at seed 0 would share the stream of pattern 0 at seed 1.
      VxPcg64 generator(seed * 1000 + static_cast<std::int64_t>(i));
      std::string title;
      ASSERT_NO_THROW(title = forge->ExpandPattern(generator, forge->TitlePatterns()[i])) << forge->TitlePatterns()[i];
      EXPECT_FALSE(title.empty()) << forge->TitlePatterns()[i];
      // ExpandPattern copies unknown codes and unclosed groups instead of throwing, so a typing
      // error in the delivered lists shows up only as a dollar sign or brace left in the title.
      EXPECT_EQ(title.find('$'), std::string::npos) << title;
      EXPECT_EQ(title.find('{'), std::string::npos) << title;
    }
  }
  std::set<int> sizesMet;
  for (const std::string& entry : forge->BandPatterns()) {
    // Cuts off the size token, so "12 $F" leaves "$F", and expands the entry directly; this
    // reaches entries that a random search might miss.
    const std::string pattern = entry.substr(entry.find(' ') + 1);
    for (std::int64_t seed = 0; seed < 25; ++seed) {
      VxPcg64 generator(seed);
      std::string name;
      ASSERT_NO_THROW(name = forge->ExpandPattern(generator, pattern)) << entry;
      EXPECT_FALSE(name.empty()) << entry;
      EXPECT_EQ(name.find('$'), std::string::npos) << name;
    }
  }
  // Band names for every band size, from many artist streams.
  for (int size = 1; size <= 7; ++size) {
    std::set<std::string> names;
    for (std::int64_t seed = 0; seed < 200; ++seed) {
      VxPcg64 generator(seed);
      const std::string name = forge->DrawArtistName(generator, size);
      // An empty name would mean that the 50 entry draws ran out, so this also checks that the
      // delivered list has enough entries for each size from 1 to 7.
      EXPECT_FALSE(name.empty()) << "size " << size << ", seed " << seed;
      names.insert(name);
    }
    EXPECT_GT(names.size(), 150u) << "size " << size;
  }
  // Titles from many album streams.
  for (std::int64_t seed = 0; seed < 300; ++seed) {
    VxPcg64 generator(seed);
    EXPECT_FALSE(forge->DrawAlbumTitle(generator).empty());
  }
}
