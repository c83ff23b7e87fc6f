// Popup contents: the three standard boxes, the variation parameter popups and the property popups of
// the project page.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "VxConstants.h"
#include "VxEditPopups.h"
#include "VxMessageBoxes.h"
#include "VxSongListRows.h"
#include "VxWidgetTestKit.h"

namespace {

QImage Picture(QColor aColour) {
  QImage image(64, 64, QImage::Format_ARGB32);
  image.fill(aColour);
  return image;
}

template <typename TWidget>
TWidget* Child(QWidget& aParent, const char* aName) {
  auto* child = aParent.findChild<TWidget*>(QString::fromLatin1(aName));
  EXPECT_NE(child, nullptr) << aName;
  return child;
}

}  // namespace

// ---- Boxes ----

TEST(VxMessageBoxes, TheMessageBoxShowsItsTextAsTypedAndOnlyItsButtonActs) {
  int dismissed = 0;
  QImage picture = Picture(Qt::red);
  VxMessageBoxPane box("<b>Saved</b> & [b]done[/b]", picture, [&] { ++dismissed; });
  box.show();
  auto* message = Child<QLabel>(box, "boxMessage");
  EXPECT_EQ(message->textFormat(), Qt::PlainText);
  EXPECT_EQ(message->text(), "<b>Saved</b> & [b]done[/b]");
  auto* shown = Child<QLabel>(box, "boxPicture");
  const QImage before = shown->pixmap().toImage();
  ASSERT_FALSE(before.isNull());
  picture.fill(Qt::blue);  // the caller's picture changes later: the box keeps what it was given
  EXPECT_EQ(shown->pixmap().toImage(), before);
  EXPECT_EQ(before.pixelColor(before.width() / 2, before.height() / 2), QColor(Qt::red));
  auto* ok = Child<QPushButton>(box, "boxOkButton");
  EXPECT_EQ(ok->text(), "OK");
  QTest::mouseClick(ok, Qt::LeftButton);
  EXPECT_EQ(dismissed, 1);
  EXPECT_TRUE(box.isVisible()) << "the box never closes itself";
}

TEST(VxMessageBoxes, TheQuestionBoxRunsOnlyTheCallbackOfThePressedButton) {
  int yes = 0;
  int no = 0;
  VxConfirmationPane box(
      "Project was not saved! Do you want to save?", Picture(Qt::green), "No", "Yes", [&] { ++no; }, [&] { ++yes; });
  box.show();
  auto* refuse = Child<QPushButton>(box, "boxCancelButton");
  auto* accept = Child<QPushButton>(box, "boxOkButton");
  EXPECT_EQ(refuse->text(), "No");
  EXPECT_EQ(accept->text(), "Yes");
  QTest::mouseClick(accept, Qt::LeftButton);
  EXPECT_EQ(yes, 1);
  EXPECT_EQ(no, 0);
  QTest::mouseClick(refuse, Qt::LeftButton);
  EXPECT_EQ(no, 1);
  EXPECT_EQ(yes, 1);

  // A callback that fails is reported and goes no further.
  VxConfirmationPane failing("?", QImage(), "No", "Yes", [] { throw std::runtime_error("page failed"); }, {});
  QTest::mouseClick(Child<QPushButton>(failing, "boxCancelButton"), Qt::LeftButton);
}

TEST(VxMessageBoxes, TheWaitBoxHasOnlyItsText) {
  VxWaitBoxPane box("Composing Tuvora song...");
  EXPECT_EQ(Child<QLabel>(box, "boxMessage")->text(), "Composing Tuvora song...");
  EXPECT_TRUE(box.findChildren<QPushButton*>().isEmpty());
  EXPECT_EQ(box.findChild<QLabel*>("boxPicture"), nullptr);
}

// ---- Variation parameter popups ----

TEST(VxEditPopups, EachKindHasItsTitleFieldsAndKeys) {
  struct Case {
    int mKind;
    const char* mTitle;
    std::vector<std::string> mFields;
    std::vector<std::string> mReturned;
  };
  const std::vector<Case> cases = {
      {VX_VARIATION_OCTAVE_CHANGE, "Octave Change", {"octaves"}, {"octaves"}},
      {VX_VARIATION_RANDOM_OFFSET, "Random Offset", {"max_delta", "rng_seed"}, {"max_delta", "rand_seed"}},
      {VX_VARIATION_DOUBLE_VOICE, "Double Voice", {"offset"}, {"offset"}},
      {VX_VARIATION_TRIPLE_VOICE, "Triple Voice", {"offset1", "offset2"}, {"offset1", "offset2"}},
      {VX_VARIATION_VELOCITY_RAMP,
       "Velocity Ramp",
       {"starting_velocity", "ending_velocity"},
       {"starting_velocity", "ending_velocity"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mTitle);
    const VxVariationPopupKind* kind = VxVariationPopupFor(c.mKind);
    ASSERT_NE(kind, nullptr);
    EXPECT_STREQ(kind->mTitle, c.mTitle);
    std::vector<std::string> fields;
    std::vector<std::string> returned;
    for (const VxVariationField& field : kind->mFields) {
      fields.push_back(field.mField);
      returned.push_back(field.mReturnedUnder);
    }
    EXPECT_EQ(fields, c.mFields);
    EXPECT_EQ(returned, c.mReturned);
  }
  EXPECT_EQ(VxVariationPopupFor(0), nullptr) << "As Original has no parameters";
  EXPECT_EQ(VxVariationPopupFor(6), nullptr);
  const VxVariationPopupKind& ramp = *VxVariationPopupFor(VX_VARIATION_VELOCITY_RAMP);
  EXPECT_EQ(ramp.mFields[0].mChecks, VX_VALIDATE_INTEGER | VX_VALIDATE_RANGE);
  EXPECT_EQ(ramp.mFields[0].mMax, 127);
  EXPECT_STREQ(VxVariationPopupFor(VX_VARIATION_RANDOM_OFFSET)->mFields[1].mLabel, "RNG Seed");
}

TEST(VxEditPopups, FieldsAreFilledFromTheVariationAndReturnedAsTyped) {
  const VxVariationPopupKind& random = *VxVariationPopupFor(VX_VARIATION_RANDOM_OFFSET);
  const nlohmann::ordered_json parameters = {{"Type", 2}, {"MaxDelta", 6}, {"Seed", 123456789012}};
  EXPECT_EQ(VxVariationFieldTexts(random, parameters), (std::vector<std::string>{"6", "123456789012"}));
  const VxVariationPopupKind& octave = *VxVariationPopupFor(VX_VARIATION_OCTAVE_CHANGE);
  EXPECT_EQ(VxVariationFieldTexts(octave, {{"Type", 1}, {"Octaves", -1}}), std::vector<std::string>{"-1"});
  EXPECT_EQ(VxVariationFieldTexts(octave, {{"Type", 1}, {"Octaves", "x"}}), std::vector<std::string>{"x"});
  EXPECT_EQ(VxVariationFieldTexts(octave, {{"Type", 1}}), std::vector<std::string>{""});

  std::vector<nlohmann::ordered_json> confirmed;
  int cancels = 0;
  VxVariationPane pane(
      random, VxVariationFieldTexts(random, parameters),
      [&](const nlohmann::ordered_json& aConfirm) { confirmed.push_back(aConfirm); }, [&] { ++cancels; });
  pane.show();
  Child<QLineEdit>(pane, "max_deltaField")->setText("0.0");
  QTest::mouseClick(Child<QPushButton>(pane, "okButton"), Qt::LeftButton);
  ASSERT_EQ(confirmed.size(), 1u);
  EXPECT_EQ(confirmed[0].dump(), R"({"Type":2,"max_delta":"0.0","rand_seed":"123456789012"})")
      << "the kind as a number, the texts unchecked and unconverted, the seed under rand_seed";
  QTest::mouseClick(Child<QPushButton>(pane, "cancelButton"), Qt::LeftButton);
  EXPECT_EQ(cancels, 1);
  EXPECT_EQ(confirmed.size(), 1u);
}

// ---- Song and project properties ----

TEST(VxSongListRows, SongPropertiesCheckTheTempoBeforeAnythingIsHandedOver) {
  std::vector<std::vector<std::string>> oks;
  std::vector<std::string> refusals;
  int cancels = 0;
  VxSongPropertiesPane pane(
      "Ann", "Night Drive", "120.0", false,
      [&](const std::string& aArtist, const std::string& aTitle, const std::string& aTempo) {
        oks.push_back({aArtist, aTitle, aTempo});
      },
      [&] { ++cancels; }, [&](const std::string& aMessage) { refusals.push_back(aMessage); });
  pane.show();
  auto* tempo = Child<QLineEdit>(pane, "tempoField");
  Child<QLineEdit>(pane, "titleField")->setText("Night Drive II");
  tempo->setText("fast");
  QTest::mouseClick(Child<QPushButton>(pane, "okButton"), Qt::LeftButton);
  EXPECT_TRUE(oks.empty()) << "nothing is applied for a bad tempo";
  EXPECT_EQ(refusals, std::vector<std::string>{"Tempo: You must enter a valid number."});
  EXPECT_EQ(Child<QLineEdit>(pane, "titleField")->text(), "Night Drive II") << "what was typed stays";
  tempo->setText("120.0");
  QTest::mouseClick(Child<QPushButton>(pane, "okButton"), Qt::LeftButton);
  ASSERT_EQ(oks.size(), 1u);
  EXPECT_EQ(oks[0], (std::vector<std::string>{"Ann", "Night Drive II", "120.0"}));
  QTest::mouseClick(Child<QPushButton>(pane, "cancelButton"), Qt::LeftButton);
  EXPECT_EQ(cancels, 1);

  VxSongPropertiesPane readOnly("Ann", "Night Drive", "96", true, {}, {}, {});
  for (const char* field : {"artistField", "titleField", "tempoField"}) {
    EXPECT_TRUE(Child<QLineEdit>(readOnly, field)->isReadOnly()) << field;
  }
}

TEST(VxSongListRows, ProjectPropertiesHandOverAuthorAndTitle) {
  std::vector<std::pair<std::string, std::string>> oks;
  int cancels = 0;
  VxProjectPropertiesPane pane(
      "(No Author)", "(No Title)",
      [&](const std::string& aAuthor, const std::string& aTitle) { oks.emplace_back(aAuthor, aTitle); },
      [&] { ++cancels; });
  pane.show();
  QTest::mouseClick(Child<QPushButton>(pane, "okButton"), Qt::LeftButton);
  Child<QLineEdit>(pane, "authorField")->setText("Ann <b>");
  QTest::mouseClick(Child<QPushButton>(pane, "okButton"), Qt::LeftButton);
  QTest::mouseClick(Child<QPushButton>(pane, "cancelButton"), Qt::LeftButton);
  EXPECT_EQ(oks, (std::vector<std::pair<std::string, std::string>>{{"(No Author)", "(No Title)"},
                                                                   {"Ann <b>", "(No Title)"}}));
  EXPECT_EQ(cancels, 1);
}
