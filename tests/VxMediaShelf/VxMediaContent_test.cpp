// The media set that the media builder makes: the library check, reproducible bytes, every resource
// the program asks for, the help topics and the word lists in the name pattern language.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <set>
#include <sstream>

#include "VxConstants.h"
#include "VxLibraryAudit.h"
#include "VxMediaTestSupport.h"

namespace {

// Checks the media set that the builder program writes, as the shelf reads it: first the files as
// a whole, then pictures, fonts, help topics and word lists. The content tests share one shelf,
// opened once for the suite, and just read from it. Texts go through AsString and Lines before
// their format is checked line by line, and PatternFault judges the name patterns; a test of its
// own, which needs no shelf, proves that checker. Registering the Qt environment here, before main
// runs, lets googletest set it up ahead of the first test, and googletest also deletes it.
const auto* const kQt = ::testing::AddGlobalTestEnvironment(new VxQtEnvironment);

// A missing resource and an empty one both become "", so one check for emptiness in the caller
// covers both.
std::string AsString(const std::optional<VxBytes>& aBytes) {
  return aBytes ? std::string(aBytes->begin(), aBytes->end()) : std::string();
}

// A newline at the end adds no extra line, but empty lines in between are kept: "a\n\nb\n" gives
// "a", "" and "b". A carriage return would stay at the end of its line.
std::vector<std::string> Lines(const std::string& aText) {
  std::vector<std::string> lines;
  std::istringstream in(aText);
  std::string line;
  while (std::getline(in, line)) lines.push_back(line);
  return lines;
}

class VxMediaContent : public ::testing::Test {
 protected:
  // Opened once for the whole suite. release() hands the shelf to the raw static pointer, so
  // TearDownTestSuite has to delete it. Tests must not change the shelf, as later ones see the
  // same object.
  static void SetUpTestSuite() { sShelf = OpenBuiltShelf().release(); }
  static void TearDownTestSuite() {
    delete sShelf;
    sShelf = nullptr;
  }
  static VxMediaShelf* sShelf;
};
VxMediaShelf* VxMediaContent::sShelf = nullptr;

TEST_F(VxMediaContent, PassesTheLibraryCheck) {
  std::vector<VxCatalogueRecord> media;
  for (const VxCatalogueRecord& record : VX_LIBRARY_CATALOGUE) {
    // The audit is given the .lib records alone, the same kind of file that the builder test
    // compares.
    if (record.mFile.ends_with(".lib")) media.push_back(record);
  }
  // Guards the audit below, which would find nothing to fetch in an empty list and pass.
  ASSERT_EQ(media.size(), 16u);
  VxLibraryAudit audit;
  EXPECT_EQ(audit.Prepare(BuiltMediaSet().string()), 0);
  const VxLibraryCheck check = audit.FindFilesToFetch(media);
  EXPECT_EQ(check.first, 0);
  // The second part of the result holds the files the audit would download again. Each one is
  // reported by name, so a single run shows the full list.
  for (const VxCatalogueRecord& record : check.second) ADD_FAILURE() << "must download " << record.mFile;
}

TEST_F(VxMediaContent, TheBuilderGivesTheSameBytesEveryTime) {
  VxTempFolder folder;
  // The quotes keep paths with blanks in one piece, and the builder's output is thrown away so
  // that it does not mix with the test's.
  const std::string command = std::string("\"") + VX_TVMEDIA + "\" build \"" + folder.String() + "\" >/dev/null 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0);
  int compared = 0;
  for (const auto& entry : std::filesystem::directory_iterator(BuiltMediaSet())) {
    if (entry.path().extension() != ".lib") continue;
    // Compared inside EXPECT_TRUE so that a difference prints the file's path and not the contents
    // of two whole libraries.
    EXPECT_TRUE(ReadBytes(entry.path()) == ReadBytes(folder.Path() / entry.path().filename())) << entry.path();
    ++compared;
  }
  // Without this count an empty folder would pass, as the loop would compare nothing.
  EXPECT_EQ(compared, 16);
}

TEST_F(VxMediaContent, CoverPicturesMasksAndFontsAreUsable) {
  for (int i = 0; i < sShelf->CountCoverPictures(); ++i) {
    const std::optional<VxBytes> bytes = sShelf->GetCoverPicture(i);
    ASSERT_TRUE(bytes) << i;
    // Data that cannot be decoded gives a null image of size 0 x 0, so the size check also catches
    // broken pictures.
    const QImage picture = QImage::fromData(bytes->data(), static_cast<int>(bytes->size()));
    EXPECT_EQ(picture.size(), QSize(512, 512)) << "cover picture " << i;
  }
  for (int i = 0; i < sShelf->CountCoverMasks(); ++i) {
    const std::optional<VxBytes> bytes = sShelf->GetCoverMask(i);
    ASSERT_TRUE(bytes) << i;
    const QImage mask = QImage::fromData(bytes->data(), static_cast<int>(bytes->size()));
    EXPECT_EQ(mask.size(), QSize(512, 512)) << "mask " << i;
    // The format is checked as well as the size: a mask has to be decoded to one grey byte per
    // pixel, not to colour.
    EXPECT_EQ(mask.format(), QImage::Format_Grayscale8) << "mask " << i;
  }
  // Every font loads, and a fitted name stays on the cover.
  const char* names[] = {"Ada Winter", "The Velvet Lanterns", "Postcard from the Harbour",
                         "Midnight in Lisbon (Extended Mix)", "The Seven Electric Anchors of Buenos Aires"};
  for (int font = 0; font < sShelf->CountCoverFonts(); ++font) {
    const std::optional<VxCoverFont> loaded = sShelf->LoadCoverFont(font);
    ASSERT_TRUE(loaded) << "font " << font;
    // Both bounds are exclusive, so the ids run from 301 to 1399.
    EXPECT_GT(loaded->mId, 300) << "font " << font;
    EXPECT_LT(loaded->mId, 1400) << "font " << font;
    for (const char* name : names) {
      // A copy, so that the size fitted for one name does not carry over to the next.
      QFont sized = loaded->mFont;
      sized.setPixelSize(VxMediaShelf::FitFontSize(name, loaded->mId, 40, 460));
      const int width = VxMediaShelf::MeasureCoverText(sized, QString::fromUtf8(name)).first;
      // The width is measured at the fitted size. Up to 487 is accepted, which is less than the
      // 512 of the cover pictures.
      EXPECT_LE(width, 487) << "font " << font << ": " << name;
    }
  }
}

TEST_F(VxMediaContent, CharacterPicturesForEveryName) {
  const std::vector<std::string> prefixes = {
      "pose",       "duet",      "tuvorans", "cassette", "cd",      "computer",  "disco", "information", "instrument",
      "microphone", "sheet",     "studio",   "question", "finish",  "money",     "ok",    "sad",         "stop",
      "handsup",    "listening", "heart",    "hello",    "warning", "confident", "idea"};
  for (const std::string& prefix : prefixes) {
    // The list is fetched by prefix alone, without the underscore. Asking for "ok" would therefore
    // also bring a name such as "okay_1", which the check in the loop reports.
    const std::vector<std::string> names = sShelf->ListResourceNames(sShelf->CharacterLibrary(), prefix);
    ASSERT_FALSE(names.empty()) << prefix;
    for (const std::string& name : names) {
      // No picture of another set begins with this prefix.
      EXPECT_TRUE(name.starts_with(prefix + "_")) << prefix << ": " << name;
      const std::optional<VxBytes> bytes = sShelf->ReadNamedResource(sShelf->CharacterLibrary(), "tuvorans", name);
      ASSERT_TRUE(bytes);
      const QImage picture = QImage::fromData(bytes->data(), static_cast<int>(bytes->size()));
      // The size check also fails for a picture that cannot be decoded, since that one is 0 x 0.
      EXPECT_EQ(picture.size(), QSize(256, 256)) << name;
      EXPECT_TRUE(picture.hasAlphaChannel()) << name;
    }
  }
}

// The help topics: every key the program shows reaches a topic, and every line keeps the format.
TEST_F(VxMediaContent, HelpTopicsForEveryKey) {
  const std::string help = AsString(sShelf->GetHelpResource("help.txt"));
  ASSERT_FALSE(help.empty());
  ASSERT_TRUE(IsValidUtf8(help));
  std::vector<std::string> topics;
  std::set<std::string> pictures;
  for (const std::string& line : Lines(help)) {
    // A colon opens a topic, and the rest of the line is its name. Other lines carry a keyword and
    // a value, and empty lines are skipped.
    if (line.starts_with(":")) {
      topics.push_back(line.substr(1));
      continue;
    }
    if (line.empty()) continue;
    // Each keyword is padded with blanks to six characters, so the value begins at index 6
    // whichever keyword it is.
    static const std::vector<std::string> fields = {"TITLE ", "TOPIC ", "DEF   ", "ACT   ", "TEXT  ", "IMAGE "};
    const auto field =
        std::find_if(fields.begin(), fields.end(), [&](const std::string& f) { return line.starts_with(f); });
    // An assertion, since field is dereferenced below and must not be the end iterator.
    ASSERT_NE(field, fields.end()) << "line without a keyword: " << line;
    // Makes sure that index 6 exists before it is read, and that the value is not empty.
    ASSERT_GT(line.size(), 6u) << line;
    EXPECT_NE(line[6], ' ') << line;
    EXPECT_EQ(line.back() == ' ', false) << "trailing blank: " << line;
    const std::string value = line.substr(6);
    if (*field == "DEF   " || *field == "ACT   ") {
      EXPECT_EQ(std::count(value.begin(), value.end(), ':'), 1) << "term and text need exactly one colon: " << line;
    }
    // Collects each picture name once, however many topics use it. The value "tuvoran" is the one
    // that is not looked up as a help resource below.
    if (*field == "IMAGE " && value != "tuvoran") pictures.insert(value);
  }
  const std::vector<std::string> keys = {"home-welcome",
                                         "home",
                                         "songs",
                                         "project",
                                         "structure",
                                         "structure-empty!",
                                         "fragments",
                                         "fragments-empty!",
                                         "community-discoveries",
                                         "community-remixes",
                                         "community-charts",
                                         "community-artists",
                                         "community-activity",
                                         "library-system",
                                         "library-soundfonts",
                                         "home-profile-edit!",
                                         "home-settings!",
                                         "home-about!",
                                         "track-settings",
                                         "community-share-discovery!",
                                         "community-share-remix!",
                                         "community-song-selected",
                                         "tuvora-song-selected",
                                         "songs-tuvora-newpack!",
                                         "songs-tuvora-packbyartist!",
                                         "songs-tuvora-packbygenre!",
                                         "structure-fragment-selected!",
                                         "structure-part-selected!",
                                         "structure-track-selected!",
                                         "structure-free-space!",
                                         "fragments-original-selected!",
                                         "fragments-variation-selected!",
                                         "fragments-note-selected-original!",
                                         "fragments-note-selected-variation!",
                                         "fragments-import",
                                         "global-export-midi-pro!",
                                         "global-export-audio-pro!"};
  EXPECT_EQ(keys.size(), 37u);  // with "!restore", which names no topic of its own
  for (const std::string& key : keys) {
    // A key ending in "!" needs a topic of exactly that name. Other keys are prefixes: "home" is
    // met by a topic called "home-welcome", but not by "home-about!", because topics with "!" do
    // not count here.
    if (key.ends_with("!")) {
      EXPECT_NE(std::find(topics.begin(), topics.end(), key), topics.end()) << key;
    } else {
      EXPECT_TRUE(std::any_of(topics.begin(), topics.end(), [&](const std::string& topic) {
        return topic.starts_with(key) && !topic.ends_with("!");
      })) << key;
    }
  }
  std::set<std::string> unique(topics.begin(), topics.end());
  // The set folds equal names together, so a smaller size means a repeated topic.
  EXPECT_EQ(unique.size(), topics.size()) << "a topic name occurs twice";
  // The two icons are checked even if no IMAGE line names them.
  for (const char* icon : {"icon-info.png", "icon-action.png"}) pictures.insert(icon);
  for (const std::string& picture : pictures) {
    const std::optional<VxBytes> bytes = sShelf->GetHelpResource(picture);
    ASSERT_TRUE(bytes && !bytes->empty()) << picture;
    EXPECT_FALSE(sShelf->GetHelpPicture(picture).isNull());
    // A picture that cannot be had is replaced by one of 256 x 256, which is not null and would
    // pass the check above. For that reason no real help picture may have that size.
    EXPECT_NE(sShelf->GetHelpPicture(picture).size(), QSize(256, 256)) << picture << " fell back to the stand-in";
  }
}

// Checks one name pattern against the pattern language of the names generator: closed brace groups
// without nesting, known codes, verb forms that exist, and an article code followed by a word.
std::string PatternFault(const std::string& aPattern, std::size_t aVerbForms) {
  // Index of the open brace, or npos outside a group, so it also serves as the flag for being
  // inside one.
  std::size_t open = std::string::npos;
  for (std::size_t i = 0; i < aPattern.size(); ++i) {
    if (aPattern[i] == '{') {
      if (open != std::string::npos) return "nested brace";
      open = i;
    } else if (aPattern[i] == '}') {
      if (open == std::string::npos) return "closing brace without opening";
      open = std::string::npos;
    } else if (aPattern[i] == '$') {
      // Reported at once, so "{A,B $N" fails for the code in the group before the missing brace is
      // noticed.
      if (open != std::string::npos) return "code inside a brace group";
      // Has to come before the next character is read.
      if (i + 1 >= aPattern.size()) return "$ at the end";
      const char code = aPattern[i + 1];
      if (std::string_view("ANpnVCFLGa").find(code) == std::string_view::npos) return "unknown code";
      if (code == 'V') {
        // Once this has passed, the character is a digit, so the subtraction below cannot go
        // negative and wrap in the cast.
        if (i + 2 >= aPattern.size() || aPattern[i + 2] < '0' || aPattern[i + 2] > '9')
          return "verb code without digit";
        // With five forms "$V5" passes, as 5 is not above 5, and "$V6" is refused.
        if (static_cast<std::size_t>(aPattern[i + 2] - '0') > aVerbForms) return "verb form out of range";
      }
      // Needs a blank after the code and at least one more character after the blank: "$a $N"
      // passes, while "$a" and "$a " do not.
      if (code == 'a' && (i + 3 >= aPattern.size() || aPattern[i + 2] != ' ')) return "article without a word";
    }
  }
  // Reached with a group still open when nothing but plain text followed the brace, as in "{A,B".
  if (open != std::string::npos) return "unclosed brace";
  return {};
}

TEST_F(VxMediaContent, WordListsSpeakThePatternLanguage) {
  std::map<std::string, std::vector<std::string>> lists;
  for (const char* name : {"nouns.txt", "verbs.txt", "adjectives.txt", "locations.txt", "songs.txt", "bands.txt",
                           "first_names.txt", "last_names.txt"}) {
    const std::string text = AsString(sShelf->GetWordList(name));
    ASSERT_FALSE(text.empty()) << name;
    ASSERT_TRUE(IsValidUtf8(text)) << name;
    // The text is known not to be empty here, so back() is valid.
    EXPECT_EQ(text.back(), '\n') << name;
    // Lines splits at the newline alone, so a carriage return would end up inside the words.
    EXPECT_EQ(text.find('\r'), std::string::npos) << name;
    lists[name] = Lines(text);
    for (const std::string& line : lists[name]) {
      EXPECT_FALSE(line.empty()) << name << " has an empty line";
      // The test for emptiness is repeated because the check above does not stop the loop, and
      // front() and back() need a character.
      EXPECT_FALSE(!line.empty() && (line.front() == ' ' || line.back() == ' ')) << name << ": '" << line << "'";
    }
  }
  // Least numbers of entries, not exact ones, so the lists may grow without a change here.
  const std::pair<const char*, std::size_t> sizes[] = {
      {"nouns.txt", 250}, {"verbs.txt", 80}, {"adjectives.txt", 150},  {"locations.txt", 100},
      {"songs.txt", 70},  {"bands.txt", 50}, {"first_names.txt", 120}, {"last_names.txt", 120}};
  for (const auto& [name, least] : sizes) EXPECT_GE(lists[name].size(), least) << name;
  for (const std::string& noun : lists["nouns.txt"]) EXPECT_GE(noun.size(), 2u) << noun;

  // Every verb has the same five forms: base, third person, past, participle, -ing.
  for (const std::string& verb : lists["verbs.txt"]) {
    // Four commas separate five forms, and the next check rules out an empty form between two of
    // them.
    EXPECT_EQ(std::count(verb.begin(), verb.end(), ','), 4) << verb;
    EXPECT_EQ(verb.find(",,"), std::string::npos) << verb;
  }
  for (const std::string& pattern : lists["songs.txt"]) {
    // The 5 is the number of forms just checked for each verb, so no song pattern can ask for a
    // form that is not there.
    EXPECT_EQ(PatternFault(pattern, 5), "") << pattern;
  }
  // Each title that does not end in ")" adds one; at least 61 of them are needed.
  int titlesWithoutBracket = 0;
  for (const std::string& pattern : lists["songs.txt"]) titlesWithoutBracket += !pattern.ends_with(")");
  EXPECT_GT(titlesWithoutBracket, 60);

  // Band patterns: a size token of digits 1 to 7, one blank, a pattern; every band size has patterns.
  std::map<int, int> perSize;
  for (const std::string& entry : lists["bands.txt"]) {
    const std::size_t blank = entry.find(' ');
    ASSERT_NE(blank, std::string::npos) << entry;
    const std::string token = entry.substr(0, blank);
    // A token of no characters would pass this check, but its line would begin with a blank and
    // was reported above.
    EXPECT_TRUE(std::all_of(token.begin(), token.end(), [](char c) { return c >= '1' && c <= '7'; })) << entry;
    EXPECT_EQ(PatternFault(entry.substr(blank + 1), 5), "") << entry;
    // Adds one to each size whose digit occurs in the token: an entry starting with "234" counts
    // for sizes 2, 3 and 4. A digit written twice still counts once.
    for (int size = 1; size <= 7; ++size) perSize[size] += token.find(std::to_string(size)) != std::string::npos;
  }
  // Each size needs at least ten patterns, and an entry may count towards several sizes.
  for (int size = 1; size <= 7; ++size) EXPECT_GE(perSize[size], 10) << "band size " << size;
}

TEST(VxMediaPatterns, TheCheckerCatchesBrokenPatterns) {
  // The refused rows cover the checker's faults, apart from a group left open after plain text.
  // "$V5" and "$V6" mark the two sides of the limit of five verb forms, and "{A,{B}}" fails at its
  // second opening brace.
  const std::pair<const char*, bool> table[] = {
      {"$A $N", true},  {"{A,B} $p", true}, {"$a $N", true},  {"$V5 home", true}, {"$V6 home", false},
      {"$V", false},    {"{A,B $N", false}, {"A}", false},    {"{A,{B}}", false}, {"$x", false},
      {"End $", false}, {"$a", false},      {"{$N,B}", false}};
  for (const auto& [pattern, good] : table) EXPECT_EQ(PatternFault(pattern, 5).empty(), good) << pattern;
}

}  // namespace
