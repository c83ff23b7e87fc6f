// The phrase page on real widgets (offscreen): change a variation's parameters through its dialog,
// step a note's pitch with the keyboard, import a one-track MIDI file through the import dialog. Each
// step changes the song's saved form as expected and runs the song-changed hook, which marks the
// project unsaved.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include "VxDropDownList.h"
#include "VxFakeScreenPorts.h"
#include "VxMainScreen.h"
#include "VxPhrasePage.h"
#include "VxPianoRoll.h"
#include "VxTuneTestKit.h"

namespace {

template <typename T = QWidget>
T* Named(T* aWidget, std::string_view aName) {
  aWidget->setObjectName(QString::fromUtf8(aName.data(), static_cast<int>(aName.size())));
  return aWidget;
}

QToolButton* ActionButton(std::string_view aName, const char* aAction, QWidget* aParent) {
  auto* button = Named(new QToolButton(aParent), aName);
  button->setProperty(VX_LAYOUT_ACTION_PROPERTY, aAction);
  return button;
}

// The saved form of the song as one JSON value.
VxJson Saved(VxTune& aSong) { return VxJson::parse(SavedText(aSong)); }

class PhraseRoad : public ::testing::Test {
 protected:
  PhraseRoad() : mFakes(std::make_shared<VxFakeScreenPorts>()), mScreen(VxFakeScreenPorts::Ports(mFakes)) {
    mScreen.resize(1200, 800);
    auto* tabs = Named(new QTabWidget(&mScreen), VX_WIDGET_MAIN_PAGES);
    tabs->setGeometry(0, 0, 1200, 800);
    auto* page = Named(new QWidget(), VX_WIDGET_PHRASE_PAGE);
    tabs->addTab(page, "Phrase");
    auto* column = new QVBoxLayout(page);
    auto* buttons = new QHBoxLayout();
    column->addLayout(buttons);
    buttons->addWidget(ActionButton(VX_WIDGET_EDIT_VARIATION_BUTTON, "editVariationParameters", page));
    buttons->addWidget(ActionButton(VX_WIDGET_NEW_VARIATION_BUTTON, "openOperationMenu", page));
    buttons->addWidget(ActionButton(VX_WIDGET_IMPORT_MIDI_BUTTON, "openMidiImportDialog", page));
    buttons->addWidget(Named(new QLabel(page), VX_WIDGET_VARIATION_CAPTION));
    auto* menu = Named(new VxDropDownList(page), VX_WIDGET_OPERATION_MENU);
    menu->SetMenuId(std::string(VX_MENU_ID_OPERATION));
    menu->hide();
    mRoll = Named(new VxPianoRoll(page), VX_WIDGET_PIANO_ROLL);
    mRoll->setFixedSize(1060, 600);
    column->addWidget(mRoll);
    mScreen.ConnectLayout();
    mScreen.Host().SetCurrentTab(VX_WIDGET_MAIN_PAGES, VX_WIDGET_PHRASE_PAGE);

    mSong = std::make_shared<VxTune>();
    AddTrack(*mSong, "Bass", 0);
    mPhrase = std::make_shared<VxPhrase>();
    mPhrase->SetTrackNumber(0);
    mPhrase->SetModelNumber(1);
    mPhrase->AddNote(60, 0, 2000, 100);
    mPassage = AddPassage(*mSong, 0, 1, 1, {});
    mPassage->SetSourcePhrase(mPhrase);
    mPassage->SetParameters(VxJson{{"Type", 3}, {"Offset", 5}});
    mFakes->mCurrentSong.mSong = mSong;
    mFakes->mPhrase.RecomputeDerivedNotes(mPhrase);
    // A song of the project: every edit leaves the project unsaved through the transport's song-changed
    // hook, which the engine counts.
    mSong->SetInAlbum(true);
    mScreen.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&mScreen));
    mFolder = std::filesystem::temp_directory_path() / ("vx-phrase-road-" + std::to_string(::getpid()));
    std::filesystem::create_directories(mFolder);
  }
  ~PhraseRoad() override { std::filesystem::remove_all(mFolder); }

  QAbstractButton* Button(std::string_view aName) {
    return mScreen.findChild<QAbstractButton*>(QString::fromUtf8(aName.data(), static_cast<int>(aName.size())));
  }
  template <typename T>
  T* InPopup(const char* aName) {
    QWidget* content = mScreen.TopPopupContent();
    return content ? content->findChild<T*>(QString::fromLatin1(aName)) : nullptr;
  }
  std::shared_ptr<VxFakeScreenPorts> mFakes;
  VxMainScreen mScreen;
  VxPianoRoll* mRoll = nullptr;
  std::shared_ptr<VxTune> mSong;
  std::shared_ptr<VxPhrase> mPhrase;
  std::shared_ptr<VxPassage> mPassage;
  std::filesystem::path mFolder;
  int Changes() const { return mFakes->mCurrentSong.mSongChangeMarks; }
};

TEST_F(PhraseRoad, VariationDialogKeyboardAndImport) {
  // The passage's Double Voice offset becomes 7 through its dialog.
  mScreen.Phrase().ShowInNoteViewWithSelectors(mPassage);
  ASSERT_TRUE(Button(VX_WIDGET_EDIT_VARIATION_BUTTON)->isEnabled());
  QTest::mouseClick(Button(VX_WIDGET_EDIT_VARIATION_BUTTON), Qt::LeftButton);
  auto* offset = InPopup<QLineEdit>("offsetField");
  ASSERT_NE(offset, nullptr);
  EXPECT_EQ(offset->text(), "5");
  offset->setText("7");
  QTest::mouseClick(InPopup<QPushButton>("okButton"), Qt::LeftButton);
  EXPECT_EQ(mScreen.TopPopupContent(), nullptr);
  EXPECT_EQ(mPassage->GetParameters(), (VxJson{{"Type", 3}, {"Offset", 7}}));
  EXPECT_NE(Saved(*mSong).dump().find("\"Offset\":7"), std::string::npos);
  EXPECT_EQ(mPassage->GetNotes()->size(), 2u);
  EXPECT_TRUE(mFakes->mProject.mProjectUnsaved);
  EXPECT_EQ(Changes(), 1);

  // The original phrase: a click selects its note, Up raises it by a semitone, in the saved song too.
  mFakes->mProject.mProjectUnsaved = false;
  mScreen.Phrase().ShowInNoteViewWithSelectors(mPhrase);
  const int y = mRoll->height() - static_cast<int>(mRoll->Model().PitchRow(60)) - 3;
  QTest::mouseClick(mRoll, Qt::LeftButton, {}, QPoint(100, y));
  ASSERT_TRUE(mRoll->Model().SelectedNote());
  mRoll->setFocus();
  QTest::keyClick(mRoll, Qt::Key_Up);
  EXPECT_EQ(mPhrase->GetNotes()->front()->GetPitch(), 61);
  const std::string afterStep = Saved(*mSong).dump();
  EXPECT_EQ(mPassage->GetNotes()->front()->GetPitch(), 61);
  EXPECT_NE(afterStep.find("61"), std::string::npos);
  EXPECT_TRUE(mFakes->mProject.mProjectUnsaved);

  // A one-track MIDI file replaces the phrase's notes through the import dialog.
  mFakes->mProject.mProjectUnsaved = false;
  std::string midi = std::string("MThd\0\0\0\6\0\0\0\1\1\xe0", 14);
  const std::string events("\x00\x90\x40\x50\x83\x60\x80\x40\x00\x00\xff\x2f\x00", 13);
  midi += std::string("MTrk\0\0\0", 7) + static_cast<char>(events.size()) + events;
  std::ofstream(mFolder / "one.mid", std::ios::binary) << midi;
  mFakes->mPhrase.mMidiImportFolder = mFolder.string();
  QTest::mouseClick(Button(VX_WIDGET_IMPORT_MIDI_BUTTON), Qt::LeftButton);
  auto* name = InPopup<QLineEdit>("fileNameField");
  ASSERT_NE(name, nullptr);
  name->setText("one.mid");
  QTest::mouseClick(InPopup<QPushButton>("okButton"), Qt::LeftButton);
  EXPECT_EQ(mScreen.TopPopupContent(), nullptr);
  ASSERT_EQ(mPhrase->GetNotes()->size(), 1u);
  EXPECT_EQ(mPhrase->GetNotes()->front()->GetPitch(), 64);
  EXPECT_EQ(mPhrase->GetNotes()->front()->GetLength(), 1000);
  EXPECT_EQ(mPhrase->GetOrigin(), VX_PHRASE_ORIGIN_MIDI_IMPORT);
  EXPECT_EQ(mPassage->GetNotes()->front()->GetPitch(), 64);
  EXPECT_NE(Saved(*mSong).dump().find("64"), std::string::npos);
  EXPECT_TRUE(mFakes->mProject.mProjectUnsaved);
}

}  // namespace
