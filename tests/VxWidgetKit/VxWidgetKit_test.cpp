// The widget kit: markup of the widgets, the byte-limited text box, the drop-down list, the payload
// tree, the instrument text list, the page tabs, and creating our widgets from a layout file.
#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QContextMenuEvent>
#include <QInputMethodEvent>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QTabBar>
#include <QTest>
#include <QTextDocument>
#include <QUiLoader>
#include <QVBoxLayout>

#include "VxWidgetFactory.h"
#include "VxWidgetKit.h"
#include "VxWidgetTestKit.h"

namespace {

// The text a rich text shows.
QString Shown(const QString& aHtml) {
  // Qt itself reads the HTML, so the tests compare what a user would see and not how the HTML is
  // spelled.
  QTextDocument document;
  document.setHtml(aHtml);
  return document.toPlainText();
}

}  // namespace

// ---- Markup ----

TEST(VxMarkup, OwnTagsFormatAndAnythingElseShowsAsTyped) {
  // mShown serves twice: as the text the HTML shows and as the result of the plain-text
  // conversion.
  struct Case {
    QString mMarkup;
    QString mShown;
    const char* mHtmlPart;  // a part the HTML must hold ("" none)
  };
  // In a colour of eight digits the last two are the opacity: 80 is 128, and 128 / 255 gives
  // 0.502. Tags that cross are put in order: at [/b] the open [i] is closed first and opened again
  // after it, so y stays italic. Unknown tags, colours by name and a closing tag with no opening
  // one stay visible as typed. &bl; and &br; give brackets that are not read as a tag again.
  const std::vector<Case> cases = {
      {"[b]Title[/b]", "Title", "<b>Title</b>"},
      {"[color=#ffccaa]Ann[/color] : hi", "Ann : hi", "color:#ffccaa"},
      {"[color=#11223380]x[/color]", "x", "rgba(17,34,51,0.502)"},
      {"[size=20]big[/size]", "big", "font-size:20px"},
      {"[b]never closed", "never closed", "</b>"},
      {"[b][i]x[/b]y[/i]", "xy", "<b><i>x</i></b><i>y</i>"},
      {"<img src=file:///etc/passwd>", "<img src=file:///etc/passwd>", "&lt;img"},
      {"[/color]", "[/color]", ""},
      {"[blink]x[/blink]", "[blink]x[/blink]", ""},
      {"[color=red]x[/color]", "[color=red]x[/color]", ""},
      {"a  b\nc", "a  b\nc", "pre-wrap"},
      {"&bl;b&br; &amp; &lt;", "[b] & &lt;", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mMarkup.toStdString());
    const QString html = VxMarkupToHtml(c.mMarkup);
    EXPECT_EQ(Shown(html), c.mShown);
    // The plain conversion must agree with the HTML one on what counts as a tag, or the same text
    // would read differently in the two places.
    EXPECT_EQ(VxMarkupToPlain(c.mMarkup), c.mShown);
    EXPECT_TRUE(html.contains(QString::fromLatin1(c.mHtmlPart))) << html.toStdString();
  }
}

// Each name would change the line around it if it were read as markup: end the colour early, add
// an image, turn bold, or have its &bl; or &amp; turned into another character.
TEST(VxMarkup, EscapedTextsFromOutsideNeverFormat) {
  for (const std::string name : {"[/color]", "<img src=file:///etc/passwd>", "[b]x[/b]", "a&bl;b", "&amp;", "]["}) {
    SCOPED_TRACE(name);
    // Only the name is escaped. The tags around it are the line's own and must still work.
    const std::string markup = "[color=#ffccaa]" + VxEscapeMarkup(name) + "[/color] said [b]hi[/b]";
    const QString html = VxMarkupToHtml(QString::fromStdString(markup));
    EXPECT_EQ(Shown(html), QString::fromStdString(name + " said hi"));
    EXPECT_FALSE(html.contains("<img"));
    // The one bold part is the line's own "hi"; a second would mean that the name "[b]x[/b]" had
    // formatted.
    EXPECT_EQ(html.count("<b>"), 1);
  }
}

// ---- Byte-limited text box ----

TEST(VxByteLimitedLineEdit, InsertionsAreCutToTheLongestPrefixThatFits) {
  // mMax counts UTF-8 bytes, with zero or less for no limit. mInserted is the part of mInsert that
  // may go in, given what mCurrent already uses.
  struct Case {
    int mMax;
    QString mCurrent;
    QString mInsert;
    QString mInserted;
  };
  // These take 3, 2 and 4 bytes in UTF-8. The last is also two QChars in a QString, so a cut
  // between them would leave half a character.
  const QString euro = QString::fromUtf8("\u20ac");
  const QString acute = QString::fromUtf8("\u00e9");
  const QString smile = QString::fromUtf8("\U0001F600");
  // With a limit of 7 and "ab" there are 5 bytes free: c takes 1 and the smile 4, so d is left
  // out. With a limit of 4 and "ab" 2 bytes are free, so a euro sign in front does not fit, and
  // the x behind it is not taken either, as the result is a prefix. A text already over its limit,
  // such as "abcd" with 3, takes nothing more.
  const std::vector<Case> cases = {
      {0, "", "abcdefg", "abcdefg"}, {-2, "abc", "defg", "defg"}, {5, "", "abcdefg", "abcde"},
      {5, "abc", acute, acute},      {5, "abc" + acute, "x", ""}, {4, "ab", euro + "x", ""},
      {4, "ab", "x" + euro, "x"},    {3, "abcd", "x", ""},        {5, "", "", ""},
      {6, "ab", smile, smile},       {5, "ab", smile, ""},        {7, "ab", "c" + smile + "d", "c" + smile},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mCurrent.toStdString() + " + " + c.mInsert.toStdString());
    EXPECT_EQ(VxFitInsertion(c.mCurrent, c.mInsert, c.mMax), c.mInserted);
  }
}

// Goes through each way text can enter the box, as Qt handles keys, the clipboard, the context
// menu and input methods by separate routes. A limit kept on one of them alone would leave the
// others open.
TEST(VxByteLimitedLineEdit, TypingPastingAndInputMethodsKeepTheLimit) {
  VxByteLimitedLineEdit box;
  box.show();
  QTest::keyClicks(&box, "abcdefg");
  EXPECT_EQ(box.text(), "abcdefg") << "no limit by default";

  box.clear();
  box.SetMaxBytes(5);
  QTest::keyClicks(&box, "abcdefg");
  EXPECT_EQ(box.text(), "abcde");
  // Two steps back leave "abc", and so the 2 free bytes that the paste below fills with "01".
  QTest::keyClick(&box, Qt::Key_Backspace);
  QTest::keyClick(&box, Qt::Key_Backspace);
  EXPECT_EQ(box.text(), "abc") << "control keys still work at the limit";

  QGuiApplication::clipboard()->setText("0123456789");
  QTest::keyClick(&box, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(box.text(), "abc01");

  // The context menu's Paste keeps the limit too.
  box.setText("abc");
  // Puts the cursor at the end with nothing selected, so the paste adds to the text and replaces
  // none of it.
  box.end(false);
  QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, QPoint(5, 5), box.mapToGlobal(QPoint(5, 5)));
  QApplication::sendEvent(&box, &menuEvent);
  // The menu is still open when sendEvent returns, so it can be found as the active popup and
  // worked from here.
  auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
  ASSERT_NE(menu, nullptr);
  QAction* paste = nullptr;
  for (QAction* action : menu->actions()) {
    // Compared by its start, as Qt puts the shortcut behind the name in the action's text. The
    // name goes through QLineEdit's own translation, so the search does not depend on the
    // language.
    if (action->text().startsWith(QLineEdit::tr("&Paste"))) paste = action;
  }
  ASSERT_NE(paste, nullptr);
  // Runs the action without a click on it, so the menu stays open and has to be closed by hand. It
  // is not used after that.
  paste->trigger();
  menu->close();
  EXPECT_EQ(box.text(), "abc01");

  box.setText("ab");
  // An input method delivers a whole text in one event and not key by key. "ab" leaves 3 bytes: x
  // takes 1, the euro sign needs 3 and finds 2, so the text ends there and y is dropped too.
  QInputMethodEvent commit;
  commit.setCommitString(QString::fromUtf8("x\u20acy"));
  QApplication::sendEvent(&box, &commit);
  EXPECT_EQ(box.text(), "abx");

  // The limit holds for what the user enters, not for setText. A text already over it stays whole,
  // but typing adds nothing to it.
  box.setText("abcdefgh");
  EXPECT_EQ(box.text(), "abcdefgh") << "text set by code is not cut";
  QTest::keyClicks(&box, "z");
  EXPECT_EQ(box.text(), "abcdefgh");
}

// ---- Drop-down list ----

TEST(VxDropDownList, APickClosesTheListAndReportsTheEntrysOwnPosition) {
  QWidget window;
  auto* anchor = new QPushButton("File type", &window);
  window.resize(300, 200);
  window.show();
  // Each pick keeps the menu id, the position and whether the list was still visible at the moment
  // of the report.
  std::vector<std::tuple<std::string, int, bool>> picks;
  // The handler reaches the list through this pointer, which it uses without a check, so it must
  // be set before the first pick.
  VxDropDownList* list = nullptr;
  VxDropDownList menu("FileSaveFileType", [&](const std::string& aMenuId, int aPosition) {
    picks.emplace_back(aMenuId, aPosition, list->isVisible());
  });
  list = &menu;
  EXPECT_TRUE(menu.Entries().empty());
  EXPECT_EQ(menu.EntryButton(0), nullptr);
  // An empty list is allowed and makes no buttons.
  menu.SetEntries({});
  EXPECT_TRUE(menu.findChildren<QPushButton*>().isEmpty());

  menu.SetEntries({"A", "B", "C"});
  menu.OpenBelow(anchor);
  ASSERT_TRUE(menu.isVisible());
  EXPECT_EQ(menu.EntryButton(1)->height(), VxDropDownList::kEntryHeight);
  QTest::mouseClick(menu.EntryButton(1), Qt::LeftButton);
  ASSERT_EQ(picks.size(), 1u);
  // The false says that the list was already hidden when the handler ran, so an owner may open
  // something else from within it.
  EXPECT_EQ(picks[0], std::make_tuple(std::string("FileSaveFileType"), 1, false)) << "closed before the owner hears";

  // Equal entries are told apart; a text that is no entry reports nothing.
  menu.SetEntries({"A", "B", "A"});
  // Counted right after the change, so the three buttons of the list before must already be gone
  // from the menu.
  ASSERT_EQ(menu.findChildren<QPushButton*>().size(), 3);
  menu.OpenBelow(anchor);
  QTest::mouseClick(menu.EntryButton(2), Qt::LeftButton);
  EXPECT_EQ(std::get<1>(picks.back()), 2);
  // Of equal entries the text picks the first, so the position is 0, where the click just before
  // gave 2. It works with the list closed.
  EXPECT_TRUE(menu.PickEntryText("A"));
  EXPECT_EQ(std::get<1>(picks.back()), 0);
  EXPECT_FALSE(menu.PickEntryText("Z"));
  // Two clicks and one pick by text; "Z" added none.
  EXPECT_EQ(picks.size(), 3u);

  // A second list of entries replaces every button.
  menu.SetEntries({"X"});
  VxSettle();
  const QList<QPushButton*> buttons = menu.findChildren<QPushButton*>();
  ASSERT_EQ(buttons.size(), 1);
  EXPECT_EQ(buttons.front()->text(), "X");
}

TEST(VxDropDownList, AClickOutsideClosesTheListAndReportsNothing) {
  QWidget window;
  auto* anchor = new QPushButton("Open", &window);
  auto* elsewhere = new QPushButton("Elsewhere", &window);
  // Both buttons start at the window's top left corner. Moved down, this one can be clicked
  // without hitting the anchor.
  elsewhere->move(0, 150);
  window.resize(300, 200);
  window.show();
  int picks = 0;
  VxDropDownList menu("FragmentTrack", [&](const std::string&, int) { ++picks; });
  menu.SetEntries({"Drums", "Bass"});
  menu.OpenBelow(anchor);
  // Without this the check for a closed list at the end would also pass for a list that never
  // opened.
  ASSERT_TRUE(menu.isVisible());
  // Through the window, as the window system delivers it (a click sent to the widget itself would pass
  // by the popup).
  QTest::mouseClick(window.windowHandle(), Qt::LeftButton, Qt::NoModifier, elsewhere->geometry().center());
  VxSettle();
  EXPECT_FALSE(menu.isVisible());
  EXPECT_EQ(picks, 0);
}

// ---- Payload tree ----

namespace {

// Differs from its base in nothing but its class, which shows that the tree goes by the exact
// class: a cast to the base would accept this node too.
class DerivedNode : public VxPayloadTreeNode {
 public:
  using VxPayloadTreeNode::VxPayloadTreeNode;
};

// A shown tree with the rows A, B, a plain item, a node without a payload and a node of a
// subclass, in that order. The keyboard test relies on A standing directly above B. The pick
// handler holds a pointer to the fixture, so a fixture must stay where it was made.
struct TreeFixture {
  TreeFixture() {
    tree.SetTreeName("InstrumentCategories");
    tree.SetPickHandler([this](const std::string& aName, const std::any& aPayload) {
      names.push_back(aName);
      // The pointer form of any_cast gives null instead of throwing when the payload is empty or
      // of another type. Such a pick is noted as -1, so no node here may carry -1 as its payload.
      const int* value = std::any_cast<int>(&aPayload);
      reports.push_back(value ? *value : -1);
    });
    a = Node("A", 1);
    b = Node("B", 2);
    other = new QTreeWidgetItem(QStringList{"Plain"});
    tree.addTopLevelItem(other);
    empty = new VxPayloadTreeNode("No payload");
    tree.addTopLevelItem(empty);
    derived = new DerivedNode("Derived");
    // It has a payload, so when it reports nothing the reason is its class and not a missing
    // value.
    derived->SetPayload(9);
    tree.addTopLevelItem(derived);
    // Large enough for all five rows, as Click aims at the middle of a row and needs it in view.
    tree.resize(200, 300);
    tree.show();
  }
  VxPayloadTreeNode* Node(const char* aText, int aPayload) {
    auto* node = new VxPayloadTreeNode(aText);
    node->SetPayload(aPayload);
    // The tree owns the node from here on and deletes it.
    tree.addTopLevelItem(node);
    return node;
  }
  void Click(QTreeWidgetItem* aItem) {
    // visualItemRect gives viewport coordinates, so the click goes to the viewport and not to the
    // tree around it.
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, Qt::NoModifier, tree.visualItemRect(aItem).center());
  }
  VxPayloadTree tree;
  VxPayloadTreeNode* a = nullptr;
  VxPayloadTreeNode* b = nullptr;
  QTreeWidgetItem* other = nullptr;
  VxPayloadTreeNode* empty = nullptr;
  DerivedNode* derived = nullptr;
  std::vector<int> reports;
  std::vector<std::string> names;
};

}  // namespace

TEST(VxPayloadTree, ReportsEachChangeOfTheSelectedPayloadNodeOnce) {
  TreeFixture f;
  f.Click(f.a);
  // The second click on A changes nothing and so adds no report.
  f.Click(f.a);
  EXPECT_EQ(f.reports, std::vector<int>{1});
  EXPECT_EQ(f.names, std::vector<std::string>{"InstrumentCategories"});
  f.Click(f.b);
  f.Click(f.a);
  EXPECT_EQ(f.reports, (std::vector<int>{1, 2, 1}));
  // Nodes of other classes (a subclass too) report nothing and leave the last report as it was.
  f.Click(f.other);
  f.Click(f.derived);
  // A is still the last node reported, as the two clicks before left that as it was, so coming
  // back to it is no change.
  f.Click(f.a);
  EXPECT_EQ(f.reports, (std::vector<int>{1, 2, 1}));
  EXPECT_EQ(f.tree.LastReported(), f.a);
  // A node without a payload reports an empty payload.
  f.Click(f.empty);
  EXPECT_EQ(f.reports.back(), -1);
}

TEST(VxPayloadTree, ANodeSelectedByCodeIsReportedAtTheNextKeyOrClick) {
  TreeFixture f;
  // Changing the selection by code runs no handler, so an owner can set the tree up without
  // hearing its own change.
  f.tree.setCurrentItem(f.b);
  EXPECT_TRUE(f.reports.empty());
  // Shift moves nothing, but it is a key the tree receives, and that is when it notices that B has
  // not been reported.
  QTest::keyClick(&f.tree, Qt::Key_Shift);
  EXPECT_EQ(f.reports, std::vector<int>{2});
  QTest::keyClick(&f.tree, Qt::Key_Up);  // the keyboard moves to A
  EXPECT_EQ(f.reports, (std::vector<int>{2, 1}));

  // A tree without a name reports its picks all the same.
  VxPayloadTree unnamed;
  std::vector<std::string> names;
  unnamed.SetPickHandler([&](const std::string& aName, const std::any&) { names.push_back(aName); });
  auto* node = new VxPayloadTreeNode("x");
  unnamed.addTopLevelItem(node);
  unnamed.setCurrentItem(node);
  QTest::keyClick(&unnamed, Qt::Key_Shift);
  EXPECT_EQ(names, std::vector<std::string>{""});
}

// ---- Instrument text list ----

TEST(VxInstrumentTextList, ThePickIsStoredBeforeTheOwnerHearsOfIt) {
  VxInstrumentTextList list;
  ASSERT_EQ(list.Rows().size(), 1u);
  EXPECT_EQ(list.Rows()[0].Value("text").toString(), "Default item");
  EXPECT_EQ(list.LastPickedIndex(), -1);
  EXPECT_FALSE(list.LastPickedRow());

  list.SetListName("InstrumentList");
  list.SetTexts({"Piano", "Organ", "Guitar"});
  list.resize(200, 200);
  list.show();
  std::vector<std::tuple<int, std::string, int, std::string>> picks;
  // The handler asks the list for its last pick while it is being told of one. It uses
  // LastPickedRow without a check, so the pick must be stored by then and lie within the rows.
  list.SetPickHandler([&](int aRow, const std::string& aName) {
    picks.emplace_back(aRow, aName, list.LastPickedIndex(),
                       list.LastPickedRow()->Value(VX_INSTRUMENT_TEXT_KEY).toString().toStdString());
  });
  VxClickRow(list, 2);
  ASSERT_EQ(picks.size(), 1u);
  EXPECT_EQ(picks[0], std::make_tuple(2, std::string("InstrumentList"), 2, std::string("Guitar")));

  // Clears the selection but not the memory of the last pick: SelectedRow goes to -1 while
  // LastPickedIndex stays 2.
  list.Deselect();
  EXPECT_EQ(list.SelectedRow(), -1);
  EXPECT_EQ(list.LastPickedIndex(), 2);
  // With one row left the stored index 2 points past the end. The index is kept as it is, and
  // LastPickedRow gives nothing, so callers must check the row before they use it.
  list.SetTexts({"Only"});
  EXPECT_EQ(list.LastPickedIndex(), 2) << "new rows keep the last pick";
  EXPECT_FALSE(list.LastPickedRow()) << "a pick past the rows gives nothing";

  VxInstrumentTextList alone;
  alone.SetTexts({"a", "b"});
  // A selection made by code counts as a pick here, unlike in the payload tree, which waits for
  // the next key or click.
  alone.SelectRow(1);
  EXPECT_EQ(alone.LastPickedIndex(), 1) << "without an owner the pick is only stored";
}

// ---- Page tabs ----

TEST(VxPageTabs, EveryChangeOfTheCurrentTabIsReportedWithThePanelsName) {
  VxPageTabs tabs;
  std::vector<std::string> reports;
  tabs.addTab(new QWidget, "Activity");
  tabs.addTab(new QWidget, "Charts");
  // A change with no handler set, which the panel must get through.
  tabs.setCurrentIndex(1);
  EXPECT_TRUE(reports.empty()) << "nothing reports before the handler is set";
  tabs.SetPanelName("community");
  tabs.SetTabHandler([&](const std::string& aName) { reports.push_back(aName); });
  tabs.resize(400, 300);
  tabs.show();
  // One change by the mouse and one by code below; both are reported, so an owner that switches
  // tabs itself hears of it too.
  QTest::mouseClick(tabs.tabBar(), Qt::LeftButton, Qt::NoModifier, tabs.tabBar()->tabRect(0).center());
  EXPECT_EQ(tabs.currentIndex(), 0);
  tabs.setCurrentIndex(1);
  EXPECT_EQ(reports, (std::vector<std::string>{"community", "community"}));
  // The name is read at each change, not when the handler is set, so a later name shows in the
  // next report.
  tabs.SetPanelName("");
  tabs.setCurrentIndex(0);
  EXPECT_EQ(reports.back(), "");
}

// ---- The layout file ----

namespace {

class LayoutLoader : public QUiLoader {
 public:
  // Asks the widget factory first and leaves each class it does not know, such as the plain
  // QWidget pages, to Qt. The parent goes to either maker, so the loaded page owns the widgets in
  // both cases.
  QWidget* createWidget(const QString& aClass, QWidget* aParent, const QString& aName) override {
    if (QWidget* own = VxCreateRegisteredWidget(aClass, aParent)) {
      // The factory is given no name, so it is set here. Without it findChild could not find the
      // widget by its name in the layout.
      own->setObjectName(aName);
      return own;
    }
    return QUiLoader::createWidget(aClass, aParent, aName);
  }
};

// The names and settings in this text are looked up again in the factory test (the panel name
// "main", two tabs, a limit of 5 bytes, the names of the list and the tree), so the two must
// change together. The container entry lets VxPageTabs take its pages as tabs.
constexpr const char* kLayout = R"(<?xml version="1.0" encoding="UTF-8"?>
<ui version="4.0">
 <class>Page</class>
 <widget class="QWidget" name="Page">
  <layout class="QVBoxLayout" name="layout">
   <item>
    <widget class="VxPageTabs" name="mainPages">
     <property name="panelName"><string>main</string></property>
     <widget class="QWidget" name="homePage"><attribute name="title"><string>Home</string></attribute></widget>
     <widget class="QWidget" name="projectPage"><attribute name="title"><string>Project</string></attribute></widget>
    </widget>
   </item>
   <item><widget class="VxInstrumentTextList" name="instrumentList">
     <property name="listName"><string>InstrumentList</string></property></widget></item>
   <item><widget class="VxByteLimitedLineEdit" name="displayNameEdit">
     <property name="maxBytes"><number>5</number></property></widget></item>
   <item><widget class="VxPayloadTree" name="instrumentSourceTree">
     <property name="treeName"><string>InstrumentCategories</string></property></widget></item>
  </layout>
 </widget>
 <customwidgets>
  <customwidget><class>VxPageTabs</class><extends>QTabWidget</extends><header>VxPageTabs.h</header><container>1</container></customwidget>
  <customwidget><class>VxInstrumentTextList</class><extends>QListView</extends><header>VxInstrumentTextList.h</header></customwidget>
  <customwidget><class>VxByteLimitedLineEdit</class><extends>QLineEdit</extends><header>VxByteLimitedLineEdit.h</header></customwidget>
  <customwidget><class>VxPayloadTree</class><extends>QTreeWidget</extends><header>VxPayloadTree.h</header></customwidget>
 </customwidgets>
</ui>
)";

}  // namespace

TEST(VxElidedLabel, ATextTooWideEndsWithAnEllipsisAndTheWholeTextStays) {
  // Made without a parent, so the test owns it.
  std::unique_ptr<QWidget> made(VxCreateRegisteredWidget("VxElidedLabel", nullptr));
  auto* label = qobject_cast<VxElidedLabel*>(made.get());
  ASSERT_NE(label, nullptr);
  const QString name = QStringLiteral("The Magnetic Lanterns - Song of the Mountain Chameleon at Midnight");
  label->setText(name);
  // Ten pixels more than the text needs, so nothing is cut; the 120 pixels further down are too
  // few for it.
  label->resize(label->fontMetrics().horizontalAdvance(name) + 10, 30);
  EXPECT_EQ(label->ShownText(), name);
  label->resize(120, 30);
  const QString shown = label->ShownText();
  EXPECT_TRUE(shown.endsWith(QChar(0x2026))) << shown.toStdString();
  // The width includes the ellipsis, so the label must leave room for it and not just add it to a
  // text that already fills the line.
  EXPECT_LE(label->fontMetrics().horizontalAdvance(shown), 120);
  EXPECT_EQ(label->text(), name);
  // Markup is shown as typed.
  label->setText(QStringLiteral("<b>x</b>"));
  EXPECT_EQ(label->textFormat(), Qt::PlainText);
  // Lines of a text stand on the one line, which is all the label asks room for.
  const int oneLine = label->sizeHint().height();
  label->setText(QStringLiteral("first\nsecond\nthird"));
  EXPECT_EQ(label->sizeHint().height(), oneLine);
  EXPECT_EQ(label->minimumSizeHint().height(), oneLine);
  // Wide enough that nothing is cut, so the check sees the line breaks turned into spaces and no
  // ellipsis.
  label->resize(400, 30);
  EXPECT_EQ(label->ShownText(), QStringLiteral("first second third"));
}

TEST(VxTextView, ALongTextWrapsAndScrollsWithinItsPlaceAndStaysWhole) {
  std::unique_ptr<QWidget> made(VxCreateRegisteredWidget("VxTextView", nullptr));
  auto* view = qobject_cast<VxTextView*>(made.get());
  ASSERT_NE(view, nullptr);
  // Caps the height the view asks for, not the text it holds.
  view->SetMaximumLines(4);
  const int line = view->fontMetrics().lineSpacing();
  const int width = 200;
  struct Case {
    const char* mWhat;
    QString mText;
    int mLeastLines;  // the height it asks for at the width, in lines
    int mMostLines;
  };
  // The height follows the text between one line, even for an empty text, and the maximum of 4.
  // The long word has no place to break, so it must be wrapped inside the word to stay within the
  // width.
  const Case cases[] = {
      {"a short text", QStringLiteral("Warm Pads"), 1, 1},
      {"an empty text", QString(), 1, 1},
      {"a word wider than the view", QString(200, QLatin1Char('N')), 4, 4},
      {"two short lines", QStringLiteral("one\ntwo"), 2, 2},
      {"forty lines", QStringLiteral("A line of the licence.\n").repeated(40), 4, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mWhat);
    view->setPlainText(c.mText);
    const int height = view->heightForWidth(width);
    EXPECT_GE(height, c.mLeastLines * line);
    // Two pixels of slack over the exact line height.
    EXPECT_LE(height, c.mMostLines * line + 2);
    // It never asks for more width than a few letters, whatever the text.
    EXPECT_LE(view->minimumSizeHint().width(), 10 * view->fontMetrics().averageCharWidth());
    EXPECT_EQ(view->toPlainText(), c.mText);
  }
  // Beyond its lines the text scrolls.
  view->setPlainText(QStringLiteral("A line of the licence.\n").repeated(40));
  // Gives the view exactly the height it asks for, which for forty lines is the capped one, so the
  // rest can be reached by scrolling alone.
  view->resize(width, view->heightForWidth(width));
  view->show();
  // Lets the view lay out its text; the scroll bar's range is read right after.
  QApplication::processEvents();
  EXPECT_GT(view->verticalScrollBar()->maximum(), 0);
  EXPECT_FALSE(view->horizontalScrollBar()->isVisible());
  EXPECT_TRUE(view->isReadOnly());
}

// Tab stops at the view and goes on from it (it types no tab); with the focus the keys scroll a long
// text, which the mouse alone could scroll before. A view without a text is no stop.
TEST(VxTextView, TabReachesItAndTheKeysScrollItsText) {
  QWidget page;
  auto* layout = new QVBoxLayout(&page);
  auto* before = new QPushButton(QStringLiteral("Before"), &page);
  // Made between the two buttons, as Qt's tab order follows the order in which the widgets are
  // made.
  auto* view = new VxTextView(&page);
  auto* after = new QPushButton(QStringLiteral("After"), &page);
  layout->addWidget(before);
  layout->addWidget(view);
  layout->addWidget(after);
  view->SetMaximumLines(3);
  page.resize(300, 200);
  page.show();
  page.activateWindow();
  // Keyboard focus belongs to the active window, so the checks of focusWidget would fail before
  // the window system has made this one active.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&page));
  before->setFocus(Qt::TabFocusReason);
  QTest::keyClick(before, Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), after) << "an empty view is no stop";
  const QString text = QStringLiteral("A line of the licence.\n").repeated(40);
  // Giving the view a text is what makes it a stop, so the same Tab from the same button now ends
  // on it.
  view->setPlainText(text);
  before->setFocus(Qt::TabFocusReason);
  QTest::keyClick(before, Qt::Key_Tab);
  ASSERT_EQ(QApplication::focusWidget(), view);
  QScrollBar* scroll = view->verticalScrollBar();
  // With nothing to scroll, the start and the end would be the same place and the checks of the
  // keys would say nothing.
  ASSERT_GT(scroll->maximum(), 0);
  EXPECT_EQ(scroll->value(), 0);
  QTest::keyClick(view, Qt::Key_PageDown);
  EXPECT_GT(scroll->value(), 0) << "Page Down scrolls";
  QTest::keyClick(view, Qt::Key_End, Qt::ControlModifier);
  EXPECT_EQ(scroll->value(), scroll->maximum()) << "Ctrl+End goes to the end";
  QTest::keyClick(view, Qt::Key_Home, Qt::ControlModifier);
  EXPECT_EQ(scroll->value(), 0) << "Ctrl+Home goes back to the start";
  QTest::keyClick(view, Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), after);
  // Qt reports Shift+Tab as a key of its own, Key_Backtab, so this is the way back into the view.
  QTest::keyClick(after, Qt::Key_Backtab, Qt::ShiftModifier);
  EXPECT_EQ(QApplication::focusWidget(), view);
  EXPECT_EQ(view->toPlainText(), text) << "the keys change no text";
}

TEST(VxWidgetFactory, TheLayoutFileCreatesOurWidgetsByClassNameWithTheirSettings) {
  // The null for an unknown class is what LayoutLoader relies on to pass such a class on to Qt.
  EXPECT_EQ(VxCreateRegisteredWidget("VxNoSuchWidget", nullptr), nullptr);
  LayoutLoader loader;
  QByteArray text(kLayout);
  // The buffer reads from the byte array itself, so the array must outlive the loading.
  QBuffer buffer(&text);
  buffer.open(QIODevice::ReadOnly);
  // Owns the whole page, so the widgets found below live as long as this pointer and are not
  // deleted on their own.
  std::unique_ptr<QWidget> page(loader.load(&buffer));
  ASSERT_TRUE(page) << loader.errorString().toStdString();

  // findChild matches the class as well as the name, so a plain QTabWidget made in place of ours
  // would not be found. The same holds for the other three.
  auto* tabs = page->findChild<VxPageTabs*>("mainPages");
  ASSERT_NE(tabs, nullptr);
  EXPECT_EQ(tabs->PanelName(), "main");
  EXPECT_EQ(tabs->count(), 2);
  auto* list = page->findChild<VxInstrumentTextList*>("instrumentList");
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->ListName(), "InstrumentList");
  auto* box = page->findChild<VxByteLimitedLineEdit*>("displayNameEdit");
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->MaxBytes(), 5);
  auto* tree = page->findChild<VxPayloadTree*>("instrumentSourceTree");
  ASSERT_NE(tree, nullptr);
  EXPECT_EQ(tree->TreeName(), "InstrumentCategories");

  std::vector<std::string> reports;
  // Set after loading, so the tab changes made while the page was built are not reported. The one
  // report comes from the change from the first tab to the second and carries the name given in
  // the layout.
  tabs->SetTabHandler([&](const std::string& aName) { reports.push_back(aName); });
  tabs->setCurrentIndex(1);
  EXPECT_EQ(reports, std::vector<std::string>{"main"});
}
