// The application shell's parts without a window: the status line's animation, the packed layout file,
// the window placement and the kept geometry, and the merge of the layout fragments.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <QString>

#include "VxLayoutMerge.h"
#include "VxPackedLayout.h"
#include "VxStatusLine.h"
#include "VxWindowPlacement.h"

namespace fs = std::filesystem;

namespace {

// The process id in the name keeps test programs running side by side apart, and aName keeps the
// tests of one program apart. Emptying the folder first matters because a failed ASSERT returns
// before the test's own remove_all, so an earlier run may have left files.
fs::path TempFolder(const std::string& aName) {
  fs::path folder = fs::temp_directory_path() / ("vx-appshell-" + std::to_string(::getpid()) + "-" + aName);
  fs::remove_all(folder);
  fs::create_directories(folder);
  return folder;
}

// Binary mode writes the bytes as given, which the tests with a lone 0xFF and with exact line ends
// rely on. The stream is a temporary, so it is flushed and closed at the end of the statement and
// the next read sees the whole text.
void WriteText(const fs::path& aPath, const std::string& aText) { std::ofstream(aPath, std::ios::binary) << aText; }

// ---------------------------------------------------------------------------------------------------
// Status line

// The label texts of every tick until the animation is idle (ticks that write nothing give "").
std::vector<std::string> Animate(VxStatusLine& aLine, const std::string& aPosted) {
  // The loop tests IsIdle only after a step, since a line that was given no message yet has
  // nothing to animate. The message goes in with the first tick alone; clearing posted keeps the
  // later ticks from posting it again.
  std::vector<std::string> labels;
  std::string posted = aPosted;
  do {
    // A tick that returns no label and one that returns an empty label both become "" here, so the
    // index in the result is the tick number.
    labels.push_back(aLine.Step(posted, 16).value_or(""));
    posted.clear();
  } while (!aLine.IsIdle());
  return labels;
}

// The text has 24 characters and is typed 4 a tick, which fills ticks 0 to 5. Then 52 ticks pass
// without typing or erasing, ticks 58 to 63 take off 4 characters each (20, 16, 12, 8, 4, 0 left),
// and one last tick removes the step: 6 + 52 + 6 + 1 = 65.
TEST(StatusLine, TheWelcomeTakes65TicksAndBeginsWithFourCharacters) {
  VxStatusLine line;
  const std::vector<std::string> labels = Animate(line, "Welcome to Tuvora Music!");
  EXPECT_EQ(labels.size(), 65u);
  EXPECT_EQ(labels[0], "[size=16][color=#ddff55]Welc[/color][/size]");
  EXPECT_EQ(labels[5], "[size=16][color=#ddff55]Welcome to Tuvora Music![/color][/size]");
  EXPECT_EQ(labels[58], "[size=16][color=#ddff55]Welcome to Tuvora Mu[/color][/size]") << "erasing from the end";
  EXPECT_EQ(labels[63], "[size=16][color=#ddff55][/color][/size]");
  EXPECT_EQ(labels[64], "") << "the hide step is removed without writing";
}

TEST(StatusLine, SpeedAndColourFollowTheMessage) {
  struct Case {
    std::string mPosted;
    std::size_t mTypingTicks;  // ticks that write while typing
    std::string mFirst;        // label after the first tick
  };
  // The speed changes between 14 and 15 characters. The error text counts 17 without its "!", so 4
  // a tick needs 5 ticks, the last one adding a single character. "Köln, Zürich" has 12 characters
  // but 14 bytes in UTF-8: counting bytes would give 7 ticks, and cutting after two bytes would
  // split the "ö".
  const Case cases[] = {
      {"fourteen chars", 7, "[size=16][color=#ddff55]fo[/color][/size]"},        // 14: 2 a tick
      {"fifteen chars!!", 4, "[size=16][color=#ddff55]fift[/color][/size]"},     // 15: 4 a tick, last adds 3
      {"!Could not save it", 5, "[size=16][color=#ff0000]Coul[/color][/size]"},  // error: no "!", red
      {"Köln, Zürich", 6, "[size=16][color=#ddff55]Kö[/color][/size]"},          // characters, not bytes
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mPosted);
    VxStatusLine line;
    const std::vector<std::string> labels = Animate(line, c.mPosted);
    EXPECT_EQ(labels[0], c.mFirst);
    // Measures the text between the tags on the last typing tick. In "[size=16][color=#ddff55]"
    // the first bracket closes at index 8, so a search from 10 finds the one that ends the colour
    // tag. Both sides count bytes, so the whole message must be there, without the "!" of an
    // error.
    EXPECT_EQ(labels[c.mTypingTicks - 1].find("[/color]") - labels[c.mTypingTicks - 1].find(']', 10) - 1,
              static_cast<std::size_t>(
                  QString::fromStdString(c.mPosted.front() == '!' ? c.mPosted.substr(1) : c.mPosted).toUtf8().size()));
    EXPECT_EQ(labels[c.mTypingTicks], "") << "the show step ends without writing";
  }
}

// Taking off the "!" leaves no characters, so there is nothing to type or erase. What remains of
// the welcome's 65 ticks without its 12 writing ones is 53.
TEST(StatusLine, AnExclamationMarkAloneOnlyHolds) {
  VxStatusLine line;
  const std::vector<std::string> labels = Animate(line, "!");
  EXPECT_EQ(labels.size(), 1u + 1u + 50u + 1u);
  for (const std::string& label : labels) EXPECT_EQ(label, "");
}

TEST(StatusLine, AMessagePostedMeanwhileWaitsUntilTheFirstIsErased) {
  VxStatusLine line;
  line.Step("First message", 16);
  // "First message" has 13 characters and types 2 a tick, so it is complete after 7 ticks. The 21
  // steps up to here end well inside the hold, which is where the second message has to arrive.
  for (int tick = 0; tick < 20; ++tick) line.Step("", 16);  // typed and held
  std::optional<std::string> label = line.Step("Second", 16);
  EXPECT_FALSE(label) << "still holding";
  std::vector<std::string> texts;
  // Later ticks post nothing, so "Second" can only appear if the line kept it when it was posted
  // during the hold. IsIdle must stay false while a message is waiting, or this loop would end too
  // early.
  while (!line.IsIdle()) {
    if (auto written = line.Step("", 16)) texts.push_back(*written);
  }
  // The first message is erased completely before the second is typed.
  const auto erased = std::find(texts.begin(), texts.end(), "[size=16][color=#ddff55][/color][/size]");
  // The second message has 6 characters and types 2 a tick, so its first label is "Se". Its own
  // erasing also ends in an empty label, but find returns the first such label, which belongs to
  // the first message.
  const auto second = std::find(texts.begin(), texts.end(), "[size=16][color=#ddff55]Se[/color][/size]");
  // Both labels must exist before their order means anything: a label that was not found gives
  // end(), which compares greater than any real position and would let the order check pass.
  ASSERT_NE(erased, texts.end());
  ASSERT_NE(second, texts.end());
  EXPECT_LT(erased, second);
}

// The label shows rich text, so "<", ">" and "&" from the message have to be escaped; otherwise
// "<b>" would turn into formatting instead of being shown. Only the size and colour tags become a
// style.
TEST(StatusLine, TheLabelShowsTheMessageAsText) {
  EXPECT_EQ(VxStatusLine::MarkupToRichText("[size=16][color=#ff0000]<b>a & b</b>[/color][/size]"),
            "<span style=\"font-size:16px; color:#ff0000\">&lt;b&gt;a &amp; b&lt;/b&gt;</span>");
}

// ---------------------------------------------------------------------------------------------------
// Packed layout file

TEST(PackedLayout, PackingAndReadingGiveTheTextBack) {
  const std::string text = "<ui version=\"4.0\"><widget class=\"QWidget\" name=\"Élan\"/></ui>\n";
  const std::vector<std::uint8_t> packed = PackLayoutText(text);
  // A fatal check, because the lines below index into the bytes and would read past the end of a
  // shorter result.
  ASSERT_GT(packed.size(), VX_PACKED_LAYOUT_HEADER + VX_PACKED_LAYOUT_FILLER);
  EXPECT_EQ(std::string(packed.begin(), packed.begin() + 8), "TVLAYOUT");
  EXPECT_EQ(packed[8], VX_PACKED_LAYOUT_VERSION);
  const VxLayoutText read = UnpackLayout(packed);
  EXPECT_EQ(read.mCode, 0);
  EXPECT_EQ(read.mText, text);
  // The body is scrambled: the Zstandard magic does not show.
  EXPECT_NE(packed[62], 0x28);
}

// Each case is made from a well-formed file by one change, so that each stands for one kind of
// damage. All of them must give the same code, no text that a caller could load by mistake, and a
// reason to show.
TEST(PackedLayout, DamagedFilesAreRefusedWithAReason) {
  const std::vector<std::uint8_t> good = PackLayoutText("<ui/>");
  std::vector<std::uint8_t> cut = good;
  cut.resize(good.size() - 3);
  std::vector<std::uint8_t> flipped = good;
  // Offset 70 lies behind the 62 bytes in front of the body, so the change hits the body. XOR with
  // a value other than zero is sure to alter the byte, whatever it was.
  flipped[70] ^= 0x5a;
  std::vector<std::uint8_t> longer = good;
  longer.push_back(0);
  // 0xE9 is "é" in Latin-1, but in UTF-8 it opens a three-byte sequence, and the quote after it
  // cannot continue one. The container itself is intact here; only the text inside is wrong.
  std::vector<std::uint8_t> latin1 = PackLayoutText("<ui name=\"\xe9\"/>");
  struct Case {
    const char* mName;
    std::vector<std::uint8_t> mBytes;
  };
  const Case cases[] = {{"empty", {}},
                        {"header only", std::vector<std::uint8_t>(good.begin(), good.begin() + 62)},
                        {"cut short", cut},
                        {"a byte changed", flipped},
                        {"bytes after the frame", longer},
                        {"not UTF-8", latin1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mName);
    const VxLayoutText read = UnpackLayout(c.mBytes);
    EXPECT_EQ(read.mCode, VX_LAYOUT_DAMAGED);
    EXPECT_TRUE(read.mText.empty());
    EXPECT_FALSE(read.mProblem.empty());
  }
}

// The folder is filled step by step, so each read differs from the one before by one file: nothing
// there, only the packed file, both files, and then a plain file that is not UTF-8.
TEST(PackedLayout, TheProgramFolderPrefersThePlainFile) {
  const fs::path folder = TempFolder("program");
  EXPECT_EQ(ReadProgramLayout(folder.string()).mCode, VX_LAYOUT_MISSING);
  const std::vector<std::uint8_t> packed = PackLayoutText("<ui>packed</ui>");
  std::ofstream(folder / "settings.bin", std::ios::binary)
      .write(reinterpret_cast<const char*>(packed.data()), static_cast<std::streamsize>(packed.size()));
  EXPECT_EQ(ReadProgramLayout(folder.string()).mText, "<ui>packed</ui>");
  WriteText(folder / "tuvora_music.ui", "<ui>plain</ui>");
  EXPECT_EQ(ReadProgramLayout(folder.string()).mText, "<ui>plain</ui>");
  WriteText(folder / "tuvora_music.ui", "<ui>\xff</ui>");
  const VxLayoutText damaged = ReadProgramLayout(folder.string());
  EXPECT_EQ(damaged.mCode, VX_LAYOUT_DAMAGED) << "a damaged plain file is not passed over for the packed one";
  // The path names the file that was refused, so a message can point the user to the right one of
  // the two.
  EXPECT_EQ(damaged.mPath, (folder / "tuvora_music.ui").string());
  fs::remove_all(folder);
}

// ---------------------------------------------------------------------------------------------------
// Window placement

TEST(WindowPlacement, TheFirstRunSizeFollowsTheScreenAndTheDensity) {
  struct Case {
    int mWidth, mHeight;
    double mDensity;
    int mExpectedWidth, mExpectedHeight;
  };
  // The size is the screen less 20 by 100 pixels, divided by the density and then held to 1920 x
  // 1080. At 3840 x 2160 and density 2 that is 3820 / 2 = 1910 and 2060 / 2 = 1030; at density 1
  // the limit applies. Limiting before dividing would give 960 x 540 instead. At 1366 x 768 and
  // 1.5 the fractions of 897.33 and 445.33 are dropped.
  const Case cases[] = {{1920, 1080, 1.0, 1900, 980},
                        {3840, 2160, 1.0, 1920, 1080},
                        {3840, 2160, 2.0, 1910, 1030},
                        {1920, 1080, 1.25, 1520, 784},
                        {1366, 768, 1.5, 897, 445}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.mWidth) + "x" + std::to_string(c.mHeight) + "@" + std::to_string(c.mDensity));
    const VxWindowGeometry geometry = FirstRunGeometry(c.mWidth, c.mHeight, c.mDensity);
    EXPECT_EQ(geometry, (VxWindowGeometry{10, 30, c.mExpectedWidth, c.mExpectedHeight}));
  }
}

TEST(WindowPlacement, AKeptGeometryIsClampedOntoTheScreens) {
  // The screens lie side by side and differ in height; the second covers 1920 to 3200 across. A
  // window on it must stay there and not be pulled back to the first.
  const std::vector<VxScreenArea> screens{{0, 0, 1920, 1080}, {1920, 0, 1280, 1024}};
  struct Case {
    const char* mName;
    VxWindowGeometry mKept;
    VxWindowGeometry mExpected;
  };
  // A position is moved only as far as needed: left 5000 lies on neither screen, so the window
  // goes to the right edge of the first, 1920 - 1000 = 920, and keeps its top of 100. Too large a
  // size is cut to the screen, and too small a one is raised to the minimum without moving the
  // window.
  const Case cases[] = {
      {"fits", {100, 80, 1200, 800}, {100, 80, 1200, 800}},
      {"on the second screen", {2000, 100, 1000, 700}, {2000, 100, 1000, 700}},
      {"the second screen is gone", {5000, 100, 1000, 700}, {920, 100, 1000, 700}},
      {"above the screen", {100, -400, 1000, 700}, {100, 0, 1000, 700}},
      {"larger than the screen", {0, 0, 2500, 1400}, {0, 0, 1920, 1080}},
      {"smaller than the pages need", {50, 50, 300, 200}, {50, 50, VX_MIN_WINDOW_WIDTH, VX_MIN_WINDOW_HEIGHT}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mName);
    EXPECT_EQ(ClampOntoScreens(c.mKept, screens), c.mExpected);
  }
  // A screen smaller than the minimum: the window takes the whole screen.
  EXPECT_EQ(ClampOntoScreens({0, 0, 1000, 700}, {{0, 0, 800, 480}}), (VxWindowGeometry{0, 0, 800, 480}));
}

TEST(WindowPlacement, AGeometryKeptAtAnyScaleReopensWholeWithItsFrameOnAScreenOfAnyScale) {
  // What a window kept at 200 % on a 3840 x 2160 screen holds (in the toolkit's scaled pixels), and the
  // areas windows may take on a 1920 x 1080 screen with a 32-pixel panel at the top, at three scales.
  const VxWindowGeometry keptAt200{10, 30, 1910, 1030};
  const VxWindowGeometry keptAt100{0, 0, 1920, 1048};
  // The frame adds 4 pixels to the width and 32 to the height, which are the numbers subtracted
  // from the area in the size checks below.
  const VxFrameMargins frame{2, 30, 2, 2};
  struct Case {
    const char* mName;
    VxWindowGeometry mKept;
    VxScreenArea mArea;
  };
  // The areas are the same screen in scaled pixels: 1920 x 1048 below a panel of 32 becomes 960 x
  // 524 below 16 at 200 %. A window kept as 1910 x 1030 then has room for 956 x 492. At 100 % its
  // width fits into 1916 and stays, while its height is cut to 1048 - 32 = 1016.
  const Case cases[] = {
      {"kept at 200 %, reopened at 100 %", keptAt200, {0, 32, 1920, 1048}},
      {"kept at 200 %, reopened at 150 %", keptAt200, {0, 21, 1280, 699}},
      {"kept at 200 %, reopened at 200 %", keptAt200, {0, 16, 960, 524}},
      {"kept at 100 %, reopened at 200 %", keptAt100, {0, 16, 960, 524}},
      {"kept above the screen", {40, -500, 800, 600}, {0, 16, 960, 524}},
      {"kept left of a second screen", {-2000, 100, 800, 500}, {0, 16, 960, 524}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mName);
    const VxWindowGeometry placed = ClampOntoScreens(c.mKept, {c.mArea}, frame);
    // The frame's outer rectangle lies on the area.
    EXPECT_GE(placed.mLeft, c.mArea.mLeft);
    EXPECT_GE(placed.mTop, c.mArea.mTop);
    // The position is that of the frame's outer corner, while width and height are those of the
    // content without the frame. That is why both margins are added to reach the far edge.
    EXPECT_LE(placed.mLeft + frame.mLeft + placed.mWidth + frame.mRight, c.mArea.mLeft + c.mArea.mWidth);
    EXPECT_LE(placed.mTop + frame.mTop + placed.mHeight + frame.mBottom, c.mArea.mTop + c.mArea.mHeight);
    // Not shrunk below what the screen allows: as large as kept, or as the room on the screen.
    EXPECT_EQ(placed.mWidth, std::min(std::max(c.mKept.mWidth, VX_MIN_WINDOW_WIDTH), c.mArea.mWidth - 4));
    EXPECT_EQ(placed.mHeight, std::min(std::max(c.mKept.mHeight, VX_MIN_WINDOW_HEIGHT), c.mArea.mHeight - 32));
  }
}

// A kept geometry counts only when all four values are there and are whole numbers; otherwise the
// read gives nothing, rather than a rectangle filled up with guesses.
TEST(WindowPlacement, TheKeptGeometryRoundTripsAndLeavesOtherEntries) {
  const fs::path folder = TempFolder("ini");
  const std::string ini = (folder / "tuvora_music.ini").string();
  EXPECT_FALSE(ReadKeptGeometry(ini)) << "a first run has no file";
  WriteText(ini, "[sound]\nvolume=80\n\n[graphics]\nleft=3\nfullscreen=0\n");
  EXPECT_FALSE(ReadKeptGeometry(ini)) << "a key is missing";
  // The file already holds a left entry and entries of other settings. Writing has to replace the
  // first and keep the rest, both in its own section and in [sound].
  ASSERT_TRUE(WriteKeptGeometry(ini, {12, 34, 1000, 667}));
  EXPECT_EQ(ReadKeptGeometry(ini), (VxWindowGeometry{12, 34, 1000, 667}));
  std::ifstream in(ini);
  const std::string text((std::istreambuf_iterator<char>(in)), {});
  EXPECT_NE(text.find("volume=80"), std::string::npos);
  EXPECT_NE(text.find("fullscreen=0"), std::string::npos);
  WriteText(ini, "[graphics]\nleft=1\ntop=2\nwidth=wide\nheight=600\n");
  EXPECT_FALSE(ReadKeptGeometry(ini)) << "not a whole number";
  fs::remove_all(folder);
}

// ---------------------------------------------------------------------------------------------------
// Merge of the layout fragments

const char* kRoot = R"(<?xml version="1.0" encoding="UTF-8"?>
<ui version="4.0">
 <class>root</class>
 <widget class="QTabWidget" name="root">
  <widget class="QWidget" name="page">
   <attribute name="title"><string>Page</string></attribute>
   <property name="vxInclude" stdset="0"><string>page.ui</string></property>
  </widget>
 </widget>
 <customwidgets><customwidget><class>VxOne</class><extends>QWidget</extends></customwidget></customwidgets>
</ui>
)";
// The top widget has the name of the placeholder in kRoot, which the merge requires. VxOne is
// declared in both files and VxTwo only here, so the merged text shows whether repeated
// declarations are folded into one.
const char* kPage = R"(<?xml version="1.0" encoding="UTF-8"?>
<ui version="4.0">
 <class>page</class>
 <widget class="QWidget" name="page">
  <layout class="QVBoxLayout" name="column">
   <item><widget class="VxTwo" name="two"/></item>
   <item><widget class="QLabel" name="label"><property name="text"><string>a &amp; b</string></property></widget></item>
  </layout>
 </widget>
 <customwidgets>
  <customwidget><class>VxOne</class><extends>QWidget</extends></customwidget>
  <customwidget><class>VxTwo</class><extends>QListView</extends></customwidget>
 </customwidgets>
</ui>
)";

TEST(LayoutMerge, FragmentsTakeThePlaceOfTheirPlaceholders) {
  const fs::path folder = TempFolder("merge");
  WriteText(folder / "screens.ui", kRoot);
  WriteText(folder / "page.ui", kPage);
  const VxMergeResult result = MergeLayout(QString::fromStdString(folder.string()), "screens.ui");
  ASSERT_TRUE(result.mOk) << result.mError.toStdString();
  const std::string text = result.mText.toStdString();
  EXPECT_EQ(text.find("vxInclude"), std::string::npos);
  // The title is an attribute of the placeholder and does not occur in the fragment, so it must be
  // carried over when the fragment takes the placeholder's place.
  EXPECT_NE(text.find("<string>Page</string>"), std::string::npos) << "the tab keeps its title";
  // The text is read and written again on the way, and the ampersand has to come out escaped, or
  // the result would no longer be XML.
  EXPECT_NE(text.find("a &amp; b"), std::string::npos);
  EXPECT_LT(text.find("name=\"page\""), text.find("name=\"two\""));
  // One declaration per custom class, in the order met.
  EXPECT_EQ(result.mText.count("<class>VxOne</class>"), 1);
  EXPECT_LT(text.find("<class>VxOne</class>"), text.find("<class>VxTwo</class>"));
  fs::remove_all(folder);
}

TEST(LayoutMerge, BrokenFragmentsAreRefused) {
  struct Case {
    const char* mName;
    std::string mPage;  // the fragment "page.ui" ("" : none)
    const char* mError;
  };
  // The second case renames the first name="page", which is the fragment's top widget. The third
  // inserts a placeholder, replacing zero characters; it is named "page" as well, so the name
  // check lets it through and the circle itself is what gets refused.
  const Case cases[] = {
      {"missing fragment", "", "cannot read"},
      {"another widget", std::string(kPage).replace(std::string(kPage).find("name=\"page\""), 11, "name=\"other\""),
       "where \"page\" is expected"},
      {"includes itself",
       std::string(kPage).replace(std::string(kPage).find("<layout"), 0,
                                  "<widget class=\"QWidget\" name=\"page\"><property name=\"vxInclude\" "
                                  "stdset=\"0\"><string>page.ui</string></property></widget>"),
       "include each other"},
      {"not XML", "<ui><widget>", "page.ui"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mName);
    // TempFolder empties the folder for each case, so the one without a fragment cannot find a
    // page.ui from another case.
    const fs::path folder = TempFolder("broken");
    WriteText(folder / "screens.ui", kRoot);
    if (!c.mPage.empty()) WriteText(folder / "page.ui", c.mPage);
    const VxMergeResult result = MergeLayout(QString::fromStdString(folder.string()), "screens.ui");
    EXPECT_FALSE(result.mOk);
    EXPECT_NE(result.mError.toStdString().find(c.mError), std::string::npos) << result.mError.toStdString();
    fs::remove_all(folder);
  }
}

// A fragment whose top widget, named after its file, holds aLevels nested widgets; the innermost holds
// a placeholder for each of aIncludes (named after the included file, as its top widget is).
std::string Fragment(const std::string& aFile, int aLevels, const std::vector<std::string>& aIncludes = {}) {
  // The stem drops folder and extension: "../outside.ui" gives "outside", the name of that file's
  // top widget. A refused include is therefore refused for its path and not for a wrong name.
  const auto nameOf = [](const std::string& aPath) { return fs::path(aPath).stem().string(); };
  std::string text = "<ui version=\"4.0\"><widget class=\"QWidget\" name=\"" + nameOf(aFile) + "\">";
  for (int i = 0; i < aLevels; ++i) text += "<widget class=\"QWidget\" name=\"level" + std::to_string(i) + "\">";
  for (const std::string& include : aIncludes) {
    text += "<widget class=\"QWidget\" name=\"" + nameOf(include) +
            "\"><property name=\"vxInclude\" stdset=\"0\"><string>" + include + "</string></property></widget>";
  }
  // Closes as many widgets as the first loop opened, so the text is well-formed for any aLevels;
  // with 0 the placeholders stand directly in the top widget.
  for (int i = 0; i < aLevels; ++i) text += "</widget>";
  return text + "</widget></ui>";
}

TEST(LayoutMerge, IncludesStayInTheFolderAreReadOnceAndNestWithinTheBound) {
  const fs::path base = TempFolder("includes");
  // The layout folder is one level below the test's folder, so that outside.ui is an existing,
  // well-formed fragment beside it. Only its place can be the reason for refusing it.
  const fs::path folder = base / "layout";
  const fs::path outside = base / "outside.ui";
  WriteText(outside, Fragment("outside.ui", 0));
  struct Case {
    const char* mName;
    std::vector<std::pair<std::string, std::string>> mFiles;  // file name in the folder, text
    const char* mError;                                       // nullptr: merged
  };
  // Eight fragments that each include the next one twice.
  std::vector<std::pair<std::string, std::string>> fanOut;
  // The chain runs from screens.ui over f1 to f8, each naming the next twice. Without the rule
  // that a file is taken once, the copies would double at each step, up to 2^8 = 256 of f8.
  for (int i = 0; i < 8; ++i) {
    const std::string next = "f" + std::to_string(i + 1) + ".ui";
    fanOut.emplace_back(i == 0 ? "screens.ui" : "f" + std::to_string(i) + ".ui",
                        Fragment(i == 0 ? "screens.ui" : "f" + std::to_string(i) + ".ui", 0, {next, next}));
  }
  fanOut.emplace_back("f8.ui", Fragment("f8.ui", 0));
  // The root widget stands at level 2 and a placeholder in it at level 3, where the fragment takes its
  // place: a fragment with 61 nested widgets reaches level VX_LAYOUT_DEPTH_MAX.
  static_assert(VX_LAYOUT_DEPTH_MAX == 64);
  // "./page.ui" and "page.ui" are the same file, so comparing the spellings alone would not be
  // enough. Levels count from 1 at the ui element: a placeholder's widget at 3 plus 61 gives 64,
  // and 62 gives 65. A single file with 63 nested widgets reaches 2 + 63 = 65. The messages differ
  // by one letter, "nest" for merged fragments and "nests" for a file, so each case also shows
  // which check refused it.
  const std::vector<Case> cases = {
      {"an include above the folder",
       {{"screens.ui", Fragment("screens.ui", 0, {"../outside.ui"})}},
       "outside the layout folder"},
      {"an absolute include",
       {{"screens.ui", Fragment("screens.ui", 0, {outside.string()})}},
       "outside the layout folder"},
      {"a fragment included twice", fanOut, "included already"},
      {"a fragment included again under another spelling",
       {{"screens.ui", Fragment("screens.ui", 0, {"page.ui", "./page.ui"})}, {"page.ui", Fragment("page.ui", 0)}},
       "included already"},
      {"a fragment nested up to the bound",
       {{"screens.ui", Fragment("screens.ui", 0, {"page.ui"})}, {"page.ui", Fragment("page.ui", 61)}},
       nullptr},
      {"a fragment one level deeper",
       {{"screens.ui", Fragment("screens.ui", 0, {"page.ui"})}, {"page.ui", Fragment("page.ui", 62)}},
       "nest deeper than 64"},
      {"a file nested deeper than the bound", {{"screens.ui", Fragment("screens.ui", 63)}}, "nests deeper than 64"},
      {"200,000 levels", {{"screens.ui", Fragment("screens.ui", 200000)}}, "nests deeper than 64"},
      {"a document type",
       {{"screens.ui", "<!DOCTYPE ui [<!ENTITY a \"b\">]>" + Fragment("screens.ui", 0)}},
       "document type"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mName);
    fs::remove_all(folder);
    fs::create_directories(folder);
    for (const auto& [file, text] : c.mFiles) WriteText(folder / file, text);
    const VxMergeResult result = MergeLayout(QString::fromStdString(folder.string()), "screens.ui");
    if (!c.mError) {
      EXPECT_TRUE(result.mOk) << result.mError.toStdString();
      // Skips the checks for a refusal, which would search the message for a null pointer.
      continue;
    }
    EXPECT_FALSE(result.mOk);
    EXPECT_NE(result.mError.toStdString().find(c.mError), std::string::npos) << result.mError.toStdString();
  }
  // A link in the folder to a file outside it.
  fs::remove_all(folder);
  fs::create_directories(folder);
  // The include is a plain name without ".." and passes as text; the file lies outside only once
  // the link is followed. The folder was emptied before, since creating a link over an existing
  // name fails.
  WriteText(folder / "screens.ui", Fragment("screens.ui", 0, {"outside.ui"}));
  fs::create_symlink(outside, folder / "outside.ui");
  const VxMergeResult linked = MergeLayout(QString::fromStdString(folder.string()), "screens.ui");
  EXPECT_FALSE(linked.mOk);
  EXPECT_NE(linked.mError.toStdString().find("outside the layout folder"), std::string::npos);
  fs::remove_all(base);
}

}  // namespace
