/*
 * Builds a small widget tree whose object names come from the VX_WIDGET constants, and gives a
 * widget host callbacks for three canvases that write their calls into a recorder. The two halves
 * share nothing but those names: the first sets them on the widgets, the second registers
 * operations under them. Small helpers create, name and place a widget in one expression, and the
 * Qt parent that a widget is added to takes over its ownership.
 */
#include "VxScreenFixture.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QSlider>
#include <QTabWidget>
#include <QVBoxLayout>

#include "VxQtWidgetHost.h"
#include "VxScreenWidgets.h"

namespace {

// A string_view need not end in a zero byte, so its length is passed along.
QString Name(std::string_view aName) { return QString::fromUtf8(aName.data(), static_cast<qsizetype>(aName.size())); }

// Returns the pointer in its own type, so a call can wrap a new widget and still reach its
// methods, as with setRange on the slider. It takes no ownership; the widget has no parent until a
// layout, tab panel or scroll area adopts it.
template <typename W>
W* Named(W* aWidget, std::string_view aName) {
  aWidget->setObjectName(Name(aName));
  return aWidget;
}

QWidget* Page(QTabWidget* aTabs, std::string_view aName, const char* aCaption) {
  auto* page = Named(new QWidget(), aName);
  aTabs->addTab(page, aCaption);
  return page;
}

// The scroll area is left at its default of not resizing its content, so the canvas keeps at least
// the given size. The 3000 by 400 grid therefore scrolls sideways in any narrower viewport. The
// minimum size is set before setWidget, which sizes the canvas when it takes it over.
QScrollArea* CanvasIn(std::string_view aScroll, std::string_view aCanvas, int aWidth, int aHeight) {
  auto* scroll = Named(new QScrollArea(), aScroll);
  auto* canvas = Named(new QWidget(), aCanvas);
  canvas->setMinimumSize(aWidth, aHeight);
  canvas->setAutoFillBackground(true);
  QPalette palette = canvas->palette();
  palette.setColor(QPalette::Window, QColor(40, 44, 52));
  canvas->setPalette(palette);
  scroll->setWidget(canvas);
  return scroll;
}

}  // namespace

// A widget can hold only one layout, so aScreen must come without one and be filled once.
// Everything built here ends up below aScreen and is deleted with it.
void BuildScreenFixture(QWidget* aScreen) {
  auto* layout = new QVBoxLayout(aScreen);
  layout->addWidget(Named(new QLabel("(No song)"), VX_WIDGET_CURRENT_SONG_LABEL));

  auto* pages = Named(new QTabWidget(), VX_WIDGET_MAIN_PAGES);
  QWidget* home = Page(pages, VX_WIDGET_HOME_PAGE, "Home");
  auto* homeLayout = new QVBoxLayout(home);
  auto* welcome = new QLabel("Welcome to Tuvora Music");
  QFont font = welcome->font();
  // Scaling the label's own font keeps the title relative to the default: 9 points become 18.
  font.setPointSizeF(font.pointSizeF() * 2.0);
  welcome->setFont(font);
  homeLayout->addWidget(welcome);
  auto* news = new QListWidget();
  news->addItems({"Fresh catalogue albums every day", "Share your remixes with the community",
                  "New instrument packs in the library"});
  homeLayout->addWidget(news);
  homeLayout->addWidget(new QPushButton("Open project..."));

  QWidget* community = Page(pages, VX_WIDGET_COMMUNITY_PAGE, "Community");
  auto* communityLists = Named(new QTabWidget(), VX_WIDGET_COMMUNITY_LISTS);
  Page(communityLists, VX_WIDGET_ACTIVITY_TAB, "Activity");
  Page(communityLists, VX_WIDGET_DISCOVERIES_TAB, "Discoveries");
  Page(communityLists, VX_WIDGET_REMIXES_TAB, "Remixes");
  Page(communityLists, VX_WIDGET_CHARTS_TAB, "Charts");
  Page(communityLists, VX_WIDGET_ARTISTS_TAB, "Artists");
  (new QVBoxLayout(community))->addWidget(communityLists);

  Page(pages, VX_WIDGET_CATALOGUE_PAGE, "Songs");
  Page(pages, VX_WIDGET_PROJECT_PAGE, "Project");

  QWidget* structure = Page(pages, VX_WIDGET_STRUCTURE_PAGE, "Structure");
  auto* structureLayout = new QHBoxLayout(structure);
  auto* headers = Named(new QWidget(), VX_WIDGET_TRACK_HEADERS);
  headers->setFixedWidth(120);
  structureLayout->addWidget(headers);
  structureLayout->addWidget(CanvasIn(VX_WIDGET_ARRANGEMENT_SCROLL, VX_WIDGET_ARRANGEMENT_GRID, 3000, 400), 1);

  QWidget* phrase = Page(pages, VX_WIDGET_PHRASE_PAGE, "Phrases");
  auto* phraseLayout = new QVBoxLayout(phrase);
  // This row has no parent until addLayout hands it to the page's layout, which also gives its
  // buttons their parent widget.
  auto* buttons = new QHBoxLayout();
  buttons->addWidget(Named(new QPushButton("(No Selection)"), VX_WIDGET_TRACK_MENU_BUTTON));
  buttons->addWidget(Named(new QPushButton("(No Selection)"), VX_WIDGET_PHRASE_MENU_BUTTON));
  buttons->addWidget(Named(new QPushButton("(No Selection)"), VX_WIDGET_VERSION_MENU_BUTTON));
  buttons->addWidget(Named(new QLabel(), VX_WIDGET_VARIATION_CAPTION), 1);
  phraseLayout->addLayout(buttons);
  auto* menus = new QHBoxLayout();
  menus->addWidget(Named(new QListWidget(), VX_WIDGET_TRACK_MENU));
  menus->addWidget(Named(new QListWidget(), VX_WIDGET_PHRASE_MENU));
  menus->addWidget(Named(new QListWidget(), VX_WIDGET_VERSION_MENU));
  menus->addWidget(Named(new QComboBox(), VX_WIDGET_OPERATION_MENU));
  phraseLayout->addLayout(menus);
  phraseLayout->addWidget(CanvasIn(VX_WIDGET_PIANO_ROLL_SCROLL, VX_WIDGET_PIANO_ROLL, 2000, 900), 1);

  QWidget* library = Page(pages, VX_WIDGET_LIBRARY_PAGE, "Library");
  auto* libraryLists = Named(new QTabWidget(), VX_WIDGET_LIBRARY_LISTS);
  Page(libraryLists, VX_WIDGET_SYSTEM_LIBRARY_TAB, "System");
  Page(libraryLists, VX_WIDGET_SOUNDFONTS_TAB, "SoundFonts");
  (new QVBoxLayout(library))->addWidget(libraryLists);
  // The stretch of 1 gives the pages the spare height, so the song label and the transport row
  // keep their natural height.
  layout->addWidget(pages, 1);

  auto* transport = new QHBoxLayout();
  transport->addWidget(new QPushButton("Play"));
  auto* slider = Named(new QSlider(Qt::Horizontal), VX_WIDGET_SONG_POSITION_SLIDER);
  slider->setRange(0, 10000);
  transport->addWidget(slider, 1);
  transport->addWidget(Named(new QLabel("00:00"), VX_WIDGET_SONG_POSITION_LABEL));
  layout->addLayout(transport);
}

void RegisterFixtureCanvases(VxQtWidgetHost& aHost, VxCanvasRecorder& aRecorder) {
  for (std::string_view canvas : {VX_WIDGET_ARRANGEMENT_GRID, VX_WIDGET_PIANO_ROLL, VX_WIDGET_TRACK_HEADERS}) {
    // The callbacks outlive this round of the loop, so each captures its own copy of the name. The
    // recorder is captured by reference instead, which lets all three canvases append to one list
    // and keeps the order of calls across them.
    const std::string name(canvas);
    VxQtWidgetHost::CanvasOperations operations;
    operations.mSetPlayCursor = [&aRecorder, name](std::int64_t aTick) {
      aRecorder.mCalls.emplace_back(name, "cursor", aTick);
    };
    operations.mRedrawAtPlayCursor = [&aRecorder, name](std::int64_t aTick) {
      aRecorder.mCalls.emplace_back(name, "redraw", aTick);
    };
    // The song itself is not stored, so the recorder does not prolong its life.
    operations.mShowSong = [&aRecorder, name](const std::shared_ptr<const VxTune>&) {
      aRecorder.mCalls.emplace_back(name, "song", -1);
    };
    aHost.RegisterCanvas(name, std::move(operations));
  }
}
