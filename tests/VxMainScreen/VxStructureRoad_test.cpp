// The structure page on real widgets (offscreen): the arrangement grid and the track headers with the
// page's buttons and menus, driven by mouse clicks: select a placed phrase, move it right by a measure,
// duplicate a song part, mute and solo a track, open the track settings and apply a new name. Each step
// changes the song as expected and runs the song-changed hook, which marks the project unsaved.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include "VxArrangeGrid.h"
#include "VxFakeScreenPorts.h"
#include "VxMainScreen.h"
#include "VxSoundfontList.h"
#include "VxStructurePage.h"
#include "VxTrackHeaders.h"
#include "VxTuneTestKit.h"
#include "VxVoiceBanks.h"

namespace {

constexpr int kHeight = 370;  // rows of 20 pixels: the part row 30..50 from the top, track n below it

QPoint GridPoint(int aMeasure, int aTrack) { return {aMeasure * 50 + 25, 60 + 20 * aTrack}; }
QPoint PartPoint(int aMeasure) { return {aMeasure * 50 + 25, 40}; }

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

class StructureRoad : public ::testing::Test {
 protected:
  StructureRoad() : mFakes(std::make_shared<VxFakeScreenPorts>()), mScreen(VxFakeScreenPorts::Ports(mFakes)) {
    mFakes->mLibrary.mInstrumentLibrary = std::make_shared<VxVoiceBanks>();
    mFakes->mLibrary.mSoundfontLibrary = std::make_shared<VxSoundfontList>();
    mScreen.resize(1400, 600);
    auto* tabs = Named(new QTabWidget(&mScreen), VX_WIDGET_MAIN_PAGES);
    auto* structure = Named(new QWidget(), VX_WIDGET_STRUCTURE_PAGE);
    tabs->addTab(structure, "Structure");
    tabs->addTab(Named(new QWidget(), VX_WIDGET_PHRASE_PAGE), "Phrase");
    auto* column = new QVBoxLayout(structure);
    auto* buttons = new QHBoxLayout();
    column->addLayout(buttons);
    buttons->addWidget(ActionButton(VX_WIDGET_MOVE_LEFT_BUTTON, "moveSelectionLeft", structure));
    buttons->addWidget(ActionButton(VX_WIDGET_MOVE_RIGHT_BUTTON, "moveSelectionRight", structure));
    buttons->addWidget(ActionButton(VX_WIDGET_INSERT_PART_BUTTON, "insertSongPart", structure));
    buttons->addWidget(ActionButton(VX_WIDGET_DUPLICATE_BUTTON, "duplicateSelection", structure));
    buttons->addWidget(ActionButton(VX_WIDGET_EDIT_BUTTON, "editSelection", structure));
    buttons->addWidget(ActionButton(VX_WIDGET_REMOVE_BUTTON, "removeSelection", structure));
    auto* canvases = new QHBoxLayout();
    column->addLayout(canvases);
    mHeaders = Named(new VxTrackHeaders(structure), VX_WIDGET_TRACK_HEADERS);
    mHeaders->setFixedSize(180, kHeight);
    mGrid = Named(new VxArrangeGrid(structure), VX_WIDGET_ARRANGEMENT_GRID);
    mGrid->setFixedSize(1000, kHeight);
    canvases->addWidget(mHeaders);
    canvases->addWidget(mGrid);
    auto* trackMenu = Named(new QMenu(structure), VX_WIDGET_TRACK_HEADER_MENU);
    for (auto [name, action] : {std::pair{VX_WIDGET_MUTE_TRACK_ITEM, "toggleSelectedTrackMute"},
                                std::pair{std::string_view("soloTrackItem"), "soloSelectedTrack"},
                                std::pair{VX_WIDGET_UNMUTE_ALL_ITEM, "unmuteAllTracks"}}) {
      QAction* item = trackMenu->addAction(QString::fromUtf8(name.data(), static_cast<int>(name.size())));
      item->setObjectName(item->text());
      item->setProperty(VX_LAYOUT_ACTION_PROPERTY, action);
    }
    mScreen.ConnectLayout();

    mSong = std::make_shared<VxTune>();
    mBass = AddTrack(*mSong, "Bass", 0);
    mLead = AddTrack(*mSong, "Lead", 1);
    auto bass = AddPassage(*mSong, 0, 1, 1, {{36, 0, 3000, 100}});
    auto lead = AddPassage(*mSong, 1, 1, 1, {{60, 0, 3000, 90}});
    mVerse = AddPart(*mSong, 1, 1, "Verse");
    mSong->Place(mVerse, bass);
    mSong->Place(mVerse, bass);
    mSong->Place(mVerse, lead);
    mChorus = AddPart(*mSong, 2, 2, "Chorus");
    mSong->Place(mChorus, lead);
    mFakes->mCurrentSong.mSong = mSong;
    mScreen.Host().ShowSong(VX_WIDGET_ARRANGEMENT_GRID, mSong);
    mScreen.Host().ShowSong(VX_WIDGET_TRACK_HEADERS, mSong);
    // A song of the project: every edit leaves the project unsaved through the transport's song-changed
    // hook, which the engine counts.
    mSong->SetInAlbum(true);
    mScreen.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&mScreen));
  }

  QAbstractButton* Button(std::string_view aName) {
    return mScreen.findChild<QAbstractButton*>(QString::fromUtf8(aName.data(), static_cast<int>(aName.size())));
  }
  void ClickGrid(QPoint aAt, Qt::MouseButton aButton = Qt::LeftButton) { QTest::mouseClick(mGrid, aButton, {}, aAt); }
  void ClickTrack(int aTrack, Qt::MouseButton aButton = Qt::LeftButton) {
    QTest::mouseClick(mHeaders, aButton, {}, QPoint(90, 60 + 20 * aTrack));
  }
  // Offset of the placement of a track in a part model (the first one).
  std::int64_t OffsetOf(const std::shared_ptr<VxPartModel>& aPart, std::int64_t aTrack, int aWhich = 0) {
    for (const auto& placement : aPart->GetPlacements()) {
      if (placement->GetPassage()->GetTrackNumber() == aTrack && aWhich-- == 0) return placement->GetOffset();
    }
    return -1;
  }

  std::shared_ptr<VxFakeScreenPorts> mFakes;
  VxMainScreen mScreen;
  VxArrangeGrid* mGrid = nullptr;
  VxTrackHeaders* mHeaders = nullptr;
  std::shared_ptr<VxTune> mSong;
  std::shared_ptr<VxLane> mBass, mLead;
  std::shared_ptr<VxPartModel> mVerse, mChorus;
  int Changes() const { return mFakes->mCurrentSong.mSongChangeMarks; }
};

TEST_F(StructureRoad, EditsByMouseAndButtons) {
  // Select the verse's lead phrase and move it right by a measure.
  ClickGrid(GridPoint(0, 1));
  ASSERT_NE(mGrid->Model().SelectedPlacement(), nullptr);
  EXPECT_EQ(mGrid->Model().SelectedPlacement()->GetPassage()->GetTrackNumber(), 1);
  ASSERT_TRUE(Button(VX_WIDGET_MOVE_RIGHT_BUTTON)->isEnabled());
  EXPECT_FALSE(Button(VX_WIDGET_INSERT_PART_BUTTON)->isEnabled());
  const std::string before = SavedText(*mSong);
  Button(VX_WIDGET_MOVE_RIGHT_BUTTON)->click();
  EXPECT_EQ(OffsetOf(mVerse, 1), 1);
  EXPECT_NE(SavedText(*mSong), before);
  EXPECT_EQ(Changes(), 1);
  EXPECT_TRUE(mFakes->mProject.IsProjectUnsaved());
  EXPECT_EQ(mFakes->mPlayback.mRerenders, 1);

  // Duplicate the chorus (its header lies after the verse's two measures).
  ClickGrid(PartPoint(static_cast<int>(mVerse->GetLengthInMeasures())));
  ASSERT_NE(mGrid->Model().SelectedSlot(), nullptr);
  Button(VX_WIDGET_DUPLICATE_BUTTON)->click();
  ASSERT_EQ(mSong->GetForm().size(), 3u);
  EXPECT_EQ(mSong->GetForm()[2]->GetPartModel(), mChorus);
  EXPECT_EQ(Changes(), 2);

  // Mute the lead track, then solo the bass (the menu items carry the actions).
  ClickTrack(1);
  EXPECT_EQ(mGrid->Model().SelectedTrack(), mLead);
  mScreen.findChild<QAction*>("muteTrackItem")->trigger();
  EXPECT_TRUE(mLead->IsMuted());
  ClickTrack(0);
  mScreen.findChild<QAction*>("soloTrackItem")->trigger();
  EXPECT_FALSE(mBass->IsMuted());
  EXPECT_TRUE(mLead->IsMuted());
  EXPECT_NE(SavedText(*mSong).find("\"MM2\": true"), std::string::npos);
  EXPECT_EQ(Changes(), 4);

  // A double click on the lead's header opens the track settings; a new name is applied.
  ClickTrack(1);
  ClickTrack(1);
  QWidget* settings = mScreen.TopPopupContent();
  ASSERT_NE(settings, nullptr);
  EXPECT_EQ(mScreen.Core().CurrentContext(), VX_UI_CONTEXT_TRACK_SETTINGS);
  settings->findChild<QLineEdit*>("trackNameEdit")->setText("Organ");
  settings->findChild<QPushButton*>("okButton")->click();
  EXPECT_EQ(mLead->GetName(), "Organ");
  EXPECT_FALSE(mScreen.Core().IsPopupOpen());
  EXPECT_EQ(mScreen.Core().CurrentContext(), VX_UI_CONTEXT_NONE);
  EXPECT_EQ(Changes(), 5);

  // VX_SCREEN_SAMPLE_DIR=<folder>: a picture of the page after these edits, the bass phrase selected.
  if (const char* folder = std::getenv("VX_SCREEN_SAMPLE_DIR")) {
    ClickGrid(GridPoint(1, 0));
    mScreen.grab().save(QString::fromLocal8Bit(folder) + "/structure-edited.png");
  }

  // A double click on a placed phrase opens the phrase page.
  ClickGrid(GridPoint(0, 0));
  ClickGrid(GridPoint(0, 0));
  EXPECT_EQ(mScreen.Host().CurrentTab(VX_WIDGET_MAIN_PAGES), VX_WIDGET_PHRASE_PAGE);
}

}  // namespace
