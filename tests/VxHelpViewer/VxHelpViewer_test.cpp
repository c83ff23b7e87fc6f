// The help viewer's model: reading "help.txt" through the media shelf, topics, topic choice and the
// rows a topic gives.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "VxHelpViewer.h"
#include "VxLog.h"
#include "VxMediaLibraryFile.h"
#include "VxMediaShelf.h"

namespace fs = std::filesystem;

namespace {

// A copy of the built media set (links to its files) whose help library holds the given resources.
class HelpSandbox {
 public:
  // Builds the folder in two steps: links to the files of the built set, then a newly written help
  // library. Two random numbers in the name keep runs at the same time apart. EXPECT is used
  // because a fatal ASSERT returns from the function and cannot stand in a constructor.
  explicit HelpSandbox(const std::vector<VxMediaResource>& aHelp) {
    std::random_device seed;
    mPath = fs::temp_directory_path() / ("vxhelp-" + std::to_string(seed()) + std::to_string(seed()));
    fs::create_directories(mPath);
    for (const auto& entry : fs::directory_iterator(VX_MEDIA_SET)) {
      // A link under this name would lead the write below into the built media set.
      if (entry.path().filename() == "help_1.lib") continue;
      fs::create_symlink(entry.path(), mPath / entry.path().filename());
    }
    std::string error;
    EXPECT_TRUE(WriteMediaLibrary(mPath / "help_1.lib", "VXGL", 1, VxMediaLayout::Named, aHelp, error)) << error;
  }
  ~HelpSandbox() {
    // With an error_code, a failed removal throws nothing, which matters inside a destructor.
    std::error_code ignored;
    fs::remove_all(mPath, ignored);
  }
  // Each call opens a new shelf on the folder, so the sandbox must still exist at that moment. A
  // failed opening is recorded, yet the shelf is returned and the test goes on.
  std::shared_ptr<VxMediaShelf> Shelf() const {
    auto shelf = std::make_shared<VxMediaShelf>();
    shelf->SetFolder(mPath.string());
    EXPECT_EQ(shelf->OpenLibraries(), 0);
    return shelf;
  }

 private:
  fs::path mPath;
};

VxBytes Bytes(std::string_view aText) { return VxBytes(aText.begin(), aText.end()); }

// A viewer loaded from a help text (through a help library of its own).
std::unique_ptr<VxHelpViewer> LoadText(std::string_view aText, int* aResult = nullptr) {
  // The sandbox lives only until this function returns, so its folder is gone when the caller uses
  // the viewer. The tests built on this helper therefore ask the viewer only for what it took in
  // while loading.
  HelpSandbox sandbox({{"help.txt", 0, Bytes(aText)}});
  auto viewer = std::make_unique<VxHelpViewer>();
  const int result = viewer->LoadHelpText(sandbox.Shelf());
  if (aResult) *aResult = result;
  return viewer;
}

// Opens the built media set itself, without a copy, since the tests using it only read.
std::shared_ptr<VxMediaShelf> BuiltShelf() {
  auto shelf = std::make_shared<VxMediaShelf>();
  shelf->SetFolder(VX_MEDIA_SET);
  EXPECT_EQ(shelf->OpenLibraries(), 0);
  return shelf;
}

// An unknown topic gives a null pointer, which becomes the marker "<no topic>". This keeps it
// apart from a topic that exists without lines, which gives an empty list.
std::vector<std::string> Content(const VxHelpViewer& aViewer, const std::string& aName) {
  const std::vector<std::string>* content = aViewer.TopicContent(aName);
  return content ? *content : std::vector<std::string>{"<no topic>"};
}

using Lines = std::vector<std::string>;

}  // namespace

// ---- Loading ----

TEST(VxHelpViewerLoad, MissingOrEmptyHelpTextLeavesTheViewerEmpty) {
  // The first round has no help.txt at all, the second has one of zero bytes, and both must give
  // the same result code and the same empty answers. The icon is added in both rounds, so the
  // library has an entry even without the text.
  for (const bool present : {false, true}) {
    std::vector<VxMediaResource> help;
    if (present) help.push_back({"help.txt", 0, {}});
    help.push_back({"icon-info.png", 0, Bytes("x")});
    HelpSandbox sandbox(help);
    VxHelpViewer viewer;
    EXPECT_EQ(viewer.LoadHelpText(sandbox.Shelf()), VX_HELP_NO_TEXT);
    EXPECT_TRUE(viewer.Topics().empty());
    EXPECT_TRUE(viewer.TopicNames().empty());
    EXPECT_EQ(viewer.ChooseTopic("home"), "");
    EXPECT_FALSE(viewer.PutOnDisplay("home").has_value());
  }
}

TEST(VxHelpViewerLoad, TopicsAndContentLines) {
  // mNames holds the topic lines in file order, duplicates included, while mTopics holds the
  // distinct topics with their lines. The two can differ in length: with A, B, A there are three
  // names but two topics.
  struct Case {
    const char* mWhat;
    std::string mText;
    Lines mNames;
    std::vector<std::pair<std::string, Lines>> mTopics;
  };
  const std::vector<Case> cases = {
      {"two topics", ":A\nTEXT  one\n:B\nTEXT  two\n", {"A", "B"}, {{"A", {"TEXT  one"}}, {"B", {"TEXT  two"}}}},
      {"lines before the first topic line", "lead\n\n:A\nTEXT  x", {"A"}, {{"A", {"lead", "", "TEXT  x"}}}},
      {"a ':' alone joins the next topic", ":A\na\n:\nb\n:B\nc", {"A", "", "B"}, {{"A", {"a"}}, {"B", {"b", "c"}}}},
      {"a ':' alone at the end", ":A\na\n:\nb", {"A", ""}, {{"A", {"a"}}, {"", {"b"}}}},
      {"a name keeps its blanks", ":A \n  TEXT  x  \n", {"A "}, {{"A ", {"  TEXT  x  "}}}},
      {"the later of two equal names wins", ":A\none\n:B\n:A\ntwo", {"A", "B", "A"}, {{"A", {"two"}}, {"B", {}}}},
      {"no topic line", "just\ntext", {}, {{"", {"just", "text"}}}},
      {"a byte-order mark belongs to the first line", "\xEF\xBB\xBF:A\nx", {}, {{"", {"\xEF\xBB\xBF:A", "x"}}}},
      {"every line boundary",
       ":A\r\n1\r2\v3\f4\x1c"
       "5\x1d"
       "6\x1e"
       "7\xC2\x85"
       "8\xE2\x80\xA8"
       "9\xE2\x80\xA9"
       "10\n\n",
       {"A"},
       {{"A", {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", ""}}}},
      {"other control characters are no boundaries", ":A\nx\x1fy\ty", {"A"}, {{"A", {"x\x1fy\ty"}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mWhat);
    // Starts at a value that is not the expected 0, so a result that was not written would fail.
    int result = -1;
    auto viewer = LoadText(c.mText, &result);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(viewer->TopicNames(), c.mNames);
    // Comparing the sizes catches topics the table does not list, which the loop over the expected
    // ones would miss.
    EXPECT_EQ(viewer->Topics().size(), c.mTopics.size());
    for (const auto& [name, lines] : c.mTopics) {
      EXPECT_EQ(Content(*viewer, name), lines) << "topic '" << name << "'";
      // The lookup with at() throws for a missing name, so it is guarded; the line above has
      // already reported the missing topic. Loading must leave each topic unflagged.
      if (viewer->Topics().count(name)) {
        EXPECT_FALSE(viewer->Topics().at(name).mDisplayed);
      }
    }
  }
}

TEST(VxHelpViewerLoad, InvalidUtf8IsReplacedAndReported) {
  std::vector<std::string> lines;
  // The writer keeps a reference to the local list and copies each line, as the view may not
  // outlast the call. It has to be taken out again by ResetLogSeams before the list goes out of
  // scope, so no fatal assertion stands in between.
  SetLogConsoleWriter([&](std::string_view aLine) { lines.emplace_back(aLine); });
  int result = -1;
  // The byte E9 opens a three-byte sequence, but a blank follows, and FF cannot occur in UTF-8 at
  // all. Each becomes one replacement character, EF BF BD, and the blank between them survives.
  // The load still succeeds and topic B after the damage is found.
  auto viewer = LoadText(":A\nTEXT  caf\xE9 \xFF\n:B\n", &result);
  ResetLogSeams();
  EXPECT_EQ(result, 0);
  EXPECT_EQ(viewer->TopicNames(), (Lines{"A", "B"}));
  EXPECT_EQ(Content(*viewer, "A"), (Lines{"TEXT  caf\xEF\xBF\xBD \xEF\xBF\xBD"}));
  bool reported = false;
  for (const std::string& line : lines) reported |= line.find("not valid UTF-8") != std::string::npos;
  EXPECT_TRUE(reported);
}

// ---- Topic choice ----

TEST(VxHelpViewerChoice, EveryKeyOfTheSystemWithTheDeliveredHelp) {
  // One viewer answers the whole table, which works because ChooseTopic changes no flags. A key
  // without "!" is matched as the beginning of a name, so "home" finds "home-welcome"; a key
  // ending in "!" needs that exact name, so "structure-form!" finds nothing although
  // "structure-form" exists. "!restore" gives nothing as long as no topic is remembered.
  VxHelpViewer viewer;
  ASSERT_EQ(viewer.LoadHelpText(BuiltShelf()), 0);
  // Key -> the topic a fresh viewer chooses for it.
  const std::vector<std::pair<std::string, std::string>> table = {
      {"home-welcome", "home-welcome"},
      {"home", "home-welcome"},
      {"songs", "songs-catalogue"},
      {"project", "project-songs"},
      {"structure", "structure-form"},
      {"structure-empty!", "structure-empty!"},
      {"fragments", "fragments-editor"},
      {"fragments-empty!", "fragments-empty!"},
      {"community-discoveries", "community-discoveries"},
      {"community-remixes", "community-remixes"},
      {"community-charts", "community-charts"},
      {"community-artists", "community-artists"},
      {"community-activity", "community-activity"},
      {"library-system", "library-system"},
      {"library-soundfonts", "library-soundfonts"},
      {"!restore", ""},
      {"home-profile-edit!", "home-profile-edit!"},
      {"home-settings!", "home-settings!"},
      {"home-about!", "home-about!"},
      {"track-settings", "track-settings"},
      {"community-share-discovery!", "community-share-discovery!"},
      {"community-share-remix!", "community-share-remix!"},
      {"community-song-selected", "community-song-selected"},
      {"tuvora-song-selected", "tuvora-song-selected"},
      {"songs-tuvora-newpack!", "songs-tuvora-newpack!"},
      {"songs-tuvora-packbyartist!", "songs-tuvora-packbyartist!"},
      {"songs-tuvora-packbygenre!", "songs-tuvora-packbygenre!"},
      {"structure-fragment-selected!", "structure-fragment-selected!"},
      {"structure-part-selected!", "structure-part-selected!"},
      {"structure-track-selected!", "structure-track-selected!"},
      {"structure-free-space!", "structure-free-space!"},
      {"fragments-original-selected!", "fragments-original-selected!"},
      {"fragments-variation-selected!", "fragments-variation-selected!"},
      {"fragments-note-selected-original!", "fragments-note-selected-original!"},
      {"fragments-note-selected-variation!", "fragments-note-selected-variation!"},
      {"fragments-import", "fragments-import"},
      {"global-export-midi-pro!", "global-export-midi-pro!"},
      {"global-export-audio-pro!", "global-export-audio-pro!"},
      // Keys that name no topic.
      {"home-profile-edit", ""},  // an exact topic is no candidate of its name without "!"
      {"structure-form!", ""},    // an exact key needs a topic line of exactly that name
      {"no-such-topic", ""},
      {"no-such-topic!", ""},
      {"Home", ""},  // case counts
  };
  for (const auto& [key, topic] : table) EXPECT_EQ(viewer.ChooseTopic(key), topic) << "key " << key;
  // Choosing flags nothing: the same answers come again.
  for (const auto& [key, topic] : table) EXPECT_EQ(viewer.ChooseTopic(key), topic) << "key " << key;
}

TEST(VxHelpViewerChoice, RotationThroughTopicsOfOneKey) {
  // The topic s-exact! begins with the key too, but its final "!" keeps it out of the rotation.
  auto viewer = LoadText(":s-a\nA\n:s-b\nB\n:s-exact!\nE\n:s-c\nC\n:other\nO\n");
  std::vector<std::string> shown;
  // Seven steps over three candidates make two full rounds and the start of a third, so the reset
  // after s-c is seen twice.
  for (int i = 0; i < 7; ++i) {
    const std::optional<std::string> topic = viewer->PutOnDisplay("s");
    ASSERT_TRUE(topic.has_value()) << "step " << i;
    shown.push_back(*topic);
    viewer->PutOnDisplay("other");  // something else on display in between
  }
  // The seventh step has reset the flags and set only that of s-a again, which makes s-b the first
  // unflagged topic in file order for the check that follows.
  EXPECT_EQ(shown, (Lines{"s-a", "s-b", "s-c", "s-a", "s-b", "s-c", "s-a"}));
  // The empty key makes every rotation topic a candidate.
  EXPECT_EQ(viewer->ChooseTopic(""), "s-b");
}

TEST(VxHelpViewerChoice, ResetThatFallsOnTheTopicOnDisplay) {
  auto viewer = LoadText(":k-a\n:k-b\n");
  EXPECT_EQ(viewer->PutOnDisplay("k"), "k-a");
  EXPECT_EQ(viewer->PutOnDisplay("k"), "k-b");
  EXPECT_EQ(viewer->PutOnDisplay("k"), "k-a");  // both were displayed: reset, first again
  EXPECT_EQ(viewer->PutOnDisplay("k"), "k-b");

  // k-a on display with both flags set: the choice resets the flags and falls on k-a itself, so
  // nothing changes and the flags stay reset; the key keeps answering k-a until another topic shows.
  EXPECT_EQ(viewer->PutOnDisplay("k-a"), "k-a");
  // Confirms the starting state, since the reset below happens only when all candidates are
  // flagged. It is an ASSERT because the remaining checks mean nothing without it.
  ASSERT_TRUE(viewer->Topics().at("k-a").mDisplayed && viewer->Topics().at("k-b").mDisplayed);
  // The choice differs from a normal reset in its outcome: the topic found is already on display,
  // so no name is returned and its flag is not set again.
  EXPECT_FALSE(viewer->PutOnDisplay("k").has_value());
  EXPECT_FALSE(viewer->Topics().at("k-a").mDisplayed);
  EXPECT_FALSE(viewer->Topics().at("k-b").mDisplayed);
  // On this second call no flag is set, k-a is again the first candidate and still on display, so
  // the answer is the same without another reset.
  EXPECT_FALSE(viewer->PutOnDisplay("k").has_value());
  EXPECT_EQ(viewer->ChooseTopic("k"), "k-a");
  EXPECT_EQ(viewer->TopicOnDisplay(), "k-a");
}

TEST(VxHelpViewerChoice, SingleRotationTopicNeverResets) {
  auto viewer = LoadText(":solo\nx\n:other\n");
  for (int i = 0; i < 3; ++i) {
    // "so" matches "solo", which shows that a key may end in the middle of a word and needs no
    // hyphen after it.
    EXPECT_EQ(viewer->PutOnDisplay("so"), "solo");
    EXPECT_TRUE(viewer->Topics().at("solo").mDisplayed);
    // Another topic has to come between, as asking for the topic on display returns nothing.
    viewer->PutOnDisplay("other");
  }
}

TEST(VxHelpViewerChoice, NameWithTrailingBlankIsARotationTopic) {
  // The name ends in a blank and not in "!", so it takes part in the rotation and the short key
  // "x" finds it. The key "x!" asks for a topic of exactly that name, and there is none.
  auto viewer = LoadText(":x! \n:y\n");
  EXPECT_EQ(viewer->ChooseTopic("x"), "x! ");
  EXPECT_EQ(viewer->ChooseTopic("x!"), "");
  EXPECT_EQ(viewer->ChooseTopic("x! "), "x! ");
}

TEST(VxHelpViewerChoice, TransientTopicsAndRestore) {
  auto viewer = LoadText(":page\n:popup!\n:other\n");
  // Nothing remembered yet.
  EXPECT_EQ(viewer->ChooseTopic("!restore"), "");
  EXPECT_FALSE(viewer->PutOnDisplay("!restore").has_value());

  EXPECT_EQ(viewer->PutOnDisplay("page"), "page");
  EXPECT_EQ(viewer->RememberedTopic(), "page");
  // The second argument marks the topic as transient: it goes on display, but the remembered topic
  // stays "page", and that is what "!restore" brings back.
  EXPECT_EQ(viewer->PutOnDisplay("popup!", true), "popup!");
  EXPECT_EQ(viewer->TopicOnDisplay(), "popup!");
  EXPECT_EQ(viewer->RememberedTopic(), "page");
  EXPECT_EQ(viewer->PutOnDisplay("!restore"), "page");
  EXPECT_EQ(viewer->TopicOnDisplay(), "page");
  EXPECT_EQ(viewer->RememberedTopic(), "page");
  // Showing the topic on display again changes nothing.
  EXPECT_FALSE(viewer->PutOnDisplay("page").has_value());
  // A missing key changes nothing either.
  EXPECT_FALSE(viewer->PutOnDisplay("missing").has_value());
  EXPECT_EQ(viewer->TopicOnDisplay(), "page");
}

// ---- Content lines and rows ----

TEST(VxHelpViewerRows, ContentLines) {
  // The fields after the line are the expected kind, the value, and the two halves of a
  // definition, which stay empty for the other kinds.
  struct Case {
    std::string mLine;
    VxHelpLineKind mKind;
    std::string mValue;
    std::string mTerm;
    std::string mDefinition;
  };
  // The value begins after six characters, whatever they are: "TEXT   indented" keeps one blank,
  // and "TEXTxyabc" loses "xy" and gives "abc". The accented case counts characters, since its two
  // letters take four bytes, and its literal is split because a, b and c would continue the hex
  // escape. Definitions are cut at the colons, their parts trimmed and a third part dropped, while
  // the value keeps the whole text. Keywords must be in capitals, so "text" gives Other.
  const std::vector<Case> cases = {
      {"TITLE Welcome", VxHelpLineKind::Title, "Welcome", "", ""},
      {"  TOPIC Where to start  ", VxHelpLineKind::Topic, "Where to start", "", ""},
      {"DEF   Term : its meaning : dropped", VxHelpLineKind::Def, "Term : its meaning : dropped", "Term",
       "its meaning"},
      {"ACT   Play: starts the song", VxHelpLineKind::Act, "Play: starts the song", "Play", "starts the song"},
      {"TEXT  A [b]bold[/b] word", VxHelpLineKind::Text, "A [b]bold[/b] word", "", ""},
      {"TEXT", VxHelpLineKind::Text, "", "", ""},
      {"TEXT   indented", VxHelpLineKind::Text, " indented", "", ""},
      {"TEXTxyabc", VxHelpLineKind::Text, "abc", "", ""},  // the field is skipped by position
      {"TEXT\xC3\xA9\xC3\xA9"
       "abc",
       VxHelpLineKind::Text, "abc", "", ""},  // counted in characters
      {"IMAGE  leading.png", VxHelpLineKind::Image, " leading.png", "", ""},
      {"IMAGE tuvoran", VxHelpLineKind::Image, "tuvoran", "", ""},
      {"text  lower case", VxHelpLineKind::Other, "", "", ""},
      {"# a comment", VxHelpLineKind::Other, "", "", ""},
      {" \t ", VxHelpLineKind::Blank, "", "", ""},
  };
  for (const Case& c : cases) {
    const VxHelpLine line = VxHelpViewer::ReadContentLine(c.mLine);
    EXPECT_EQ(line.mKind, c.mKind) << c.mLine;
    EXPECT_EQ(line.mValue, c.mValue) << c.mLine;
    EXPECT_EQ(line.mTerm, c.mTerm) << c.mLine;
    EXPECT_EQ(line.mDefinition, c.mDefinition) << c.mLine;
  }
  // The flag tells a definition without a colon from one whose text is merely empty, as
  // mDefinition alone could not.
  EXPECT_FALSE(VxHelpViewer::ReadContentLine("DEF   no colon here").mHasDefinition);
}

TEST(VxHelpViewerRows, RowsOfATopic) {
  using K = VxHelpRowKind;
  struct Case {
    const char* mWhat;
    Lines mContent;
    std::vector<K> mKinds;
  };
  // Blank lines leave a gap only once something stood before them, and a run of them leaves one.
  // The line "comment" draws no row of its own, but it is enough for the blank line after it to
  // count, so the result is Gap, Text.
  const std::vector<Case> cases = {
      {"title, text and image", {"TITLE T", "TEXT  x", "IMAGE p.png"}, {K::Text, K::Text, K::Picture}},
      {"leading blank lines give no gap", {"", "  ", "TEXT  x"}, {K::Text}},
      {"two blank lines give one gap", {"TEXT  x", "", "", "TEXT  y"}, {K::Text, K::Gap, K::Text}},
      {"a line without keyword counts for the gap", {"comment", "", "TEXT  y"}, {K::Gap, K::Text}},
      {"definition rows", {"DEF   a: b", "ACT   c: d"}, {K::Head, K::Text, K::Head, K::Text}},
      {"our choice: a definition without colon has its head row and no text row", {"DEF   alone"}, {K::Head}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mWhat);
    const std::vector<VxHelpRow> rows = VxHelpViewer::BuildRows(c.mContent);
    std::vector<K> kinds;
    kinds.reserve(rows.size());
    // Only the kinds are compared in this loop; texts, colours and sizes follow below on a topic
    // with one line of each drawn kind.
    for (const VxHelpRow& row : rows) kinds.push_back(row.mKind);
    EXPECT_EQ(kinds, c.mKinds);
  }

  const std::vector<VxHelpRow> rows = VxHelpViewer::BuildRows(
      {"TITLE Hello", "TOPIC Sub", "DEF   Term: Meaning", "ACT   Do: It", "TEXT  Body", "IMAGE tuvoran"});
  // The six lines give eight rows, because DEF and ACT make a head row and a text row each: rows 2
  // and 3 for the definition, 4 and 5 for the action. The ASSERT stops the test before a shorter
  // list is indexed out of range.
  ASSERT_EQ(rows.size(), 8u);
  EXPECT_EQ(rows[0].mText, "[b]Hello[/b]");
  EXPECT_EQ(rows[0].mFontSize, 20);
  EXPECT_EQ(rows[0].mColour, (std::array<double, 4>{1, 0.3, 0.3, 1}));
  EXPECT_EQ(rows[1].mText, "[b]Sub[/b]");
  EXPECT_EQ(rows[1].mColour, (std::array<double, 4>{0.3, 1.0, 0.3, 1}));
  EXPECT_EQ(rows[2].mText, "[b]Term[/b]");
  // The icon sits on the head row only, and it differs between DEF and ACT, as do the colours of
  // their text rows.
  EXPECT_EQ(rows[2].mIcon, "icon-info.png");
  EXPECT_EQ(rows[3].mText, "Meaning");
  EXPECT_EQ(rows[3].mFontSize, 15);
  EXPECT_EQ(rows[3].mColour, (std::array<double, 4>{0.8, 0.8, 1.0, 1}));
  EXPECT_EQ(rows[4].mIcon, "icon-action.png");
  EXPECT_EQ(rows[4].mColour, (std::array<double, 4>{0.22, 0.74, 0.38, 1}));
  EXPECT_EQ(rows[5].mColour, (std::array<double, 4>{0.8, 1.0, 0.8, 1}));
  EXPECT_EQ(rows[6].mText, "Body");
  EXPECT_EQ(rows[6].mColour, (std::array<double, 4>{1, 1, 1, 1}));
  // The picture row carries the name as written in the help text, without an extension added.
  EXPECT_EQ(rows[7].mPicture, "tuvoran");
}

TEST(VxHelpViewerRows, DeliveredTopicsDrawRows) {
  VxHelpViewer viewer;
  ASSERT_EQ(viewer.LoadHelpText(BuiltShelf()), 0);
  for (const std::string& name : viewer.TopicNames()) {
    // The content pointer is dereferenced without a check, which holds because the names come from
    // the same viewer and each has an entry.
    const std::vector<VxHelpRow> rows = VxHelpViewer::BuildRows(*viewer.TopicContent(name));
    // Must be fatal, since front() on an empty list is undefined.
    ASSERT_FALSE(rows.empty()) << name;
    EXPECT_EQ(rows.front().mKind, VxHelpRowKind::Text) << name << " starts with its title";
  }
}
