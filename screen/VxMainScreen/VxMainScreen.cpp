// The main screen widget: its engine, its widget host and its core.
#include "VxMainScreen.h"

#include <utility>

#include <QTabWidget>

#include "VxEngine.h"
#include "VxEngineBridge.h"

// The typed null pointer selects the engine constructor, whose body then builds the program's own
// engine.
VxMainScreen::VxMainScreen(QWidget* aParent) : VxMainScreen(std::shared_ptr<VxScreenEngine>(), aParent) {}

VxMainScreen::VxMainScreen(std::shared_ptr<VxScreenEngine> aEngine, QWidget* aParent)
    : QWidget(aParent), mEngine(std::move(aEngine)) {
  setObjectName("MainWindow");
  setAutoFillBackground(true);
  // With an engine passed in, this block is skipped and mFacade stays null.
  if (!mEngine) {
    mFacade = std::make_shared<VxEngine>();
    mEngine = std::make_shared<VxEngineBridge>(mFacade);
  }
  mHost = std::make_unique<VxQtWidgetHost>(this);
  // The core is built from references to the host and the engine, so both must exist by now.
  mCore = std::make_unique<VxScreenCore>(*mHost, *mEngine);
}

VxMainScreen::~VxMainScreen() {
  // The core first: it stops reporting into itself and ends the background work that uses the engine.
  mCore.reset();
  mHost.reset();
}

void VxMainScreen::ConnectTabPanels() {
  const std::pair<std::string_view, std::string_view> panels[] = {
      {VX_WIDGET_MAIN_PAGES, VX_PANEL_MAIN},
      {VX_WIDGET_COMMUNITY_LISTS, VX_PANEL_COMMUNITY},
      {VX_WIDGET_LIBRARY_LISTS, VX_PANEL_LIBRARY},
  };
  for (const auto& [widget, panel] : panels) {
    auto* tabs = qobject_cast<QTabWidget*>(mHost->Widget(widget));
    // A layout without this panel, or with another kind of widget under its name, leaves the panel
    // unconnected and the loop goes on.
    if (!tabs) continue;
    // The lambda owns a copy of the panel name because it outlives the local array. The new tab's
    // index is dropped: the core is told only which panel changed.
    connect(tabs, &QTabWidget::currentChanged, this, [this, name = std::string(panel)](int) {
      mCore->RunReportingFailures("Tab change", [this, &name] { mCore->OnTabChanged(name); });
    });
  }
}

void VxMainScreen::OnDropDownPick(std::string_view aMenuId, int aPosition) {
  mCore->RunReportingFailures("Drop-down pick", [&] { mCore->OnDropDownPick(aMenuId, aPosition); });
}

QWidget* VxMainScreen::TopPopupContent() {
  const std::optional<VxPopupId> top = mCore->TopPopup();
  // An empty stack yields null, so callers must check the result.
  return top ? mHost->PopupContent(*top) : nullptr;
}
