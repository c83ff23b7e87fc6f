// The widget host over the Qt widget tree of the main screen.
#include "VxQtWidgetHost.h"

#include "VxRowList.h"
#include "VxFeedLists.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <QAbstractButton>
#include <QAction>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QTableView>
#include <QTreeView>
#include <QStringListModel>
#include <QTabWidget>
#include <QTextEdit>

#include "VxArrangeGrid.h"
#include "VxDropDownList.h"
#include "VxLog.h"
#include "VxPianoRoll.h"
#include "VxQ.h"
#include "VxUserInput.h"
#include "VxTrackHeaders.h"
#include "VxMarkup.h"
#include "VxProjectSongsView.h"
#include "VxRowList.h"
#include "VxShareLists.h"
#include "VxSongListRows.h"

namespace {

// The rows' texts as Qt strings.
QStringList QtRows(const std::vector<std::string>& aRows) {
  QStringList rows;
  rows.reserve(static_cast<qsizetype>(aRows.size()));
  for (const std::string& row : aRows) rows.push_back(VxQ(row));
  return rows;
}

// Only properties declared with Q_PROPERTY in the widget's class or its bases count. A dynamic
// property added with setProperty() has no entry in the meta-object, so it does not send a widget
// down the property path of SetRows, SetRecords or SelectRow.
bool HasProperty(const QWidget* aWidget, const char* aName) {
  return aWidget->metaObject()->indexOfProperty(aName) >= 0;
}

// The page widgets of a tabbed panel.
int PageCount(QWidget* aPanel) {
  if (auto* tabs = qobject_cast<QTabWidget*>(aPanel)) return tabs->count();
  if (auto* stack = qobject_cast<QStackedWidget*>(aPanel)) return stack->count();
  // -1 keeps "not a tabbed panel" apart from a panel with 0 pages; SetCurrentTab reports the two
  // cases differently.
  return -1;
}

// Both Qt classes return null for an index out of range, so a caller that uses the result directly
// keeps the index within 0 to PageCount - 1.
QWidget* Page(QWidget* aPanel, int aIndex) {
  if (auto* tabs = qobject_cast<QTabWidget*>(aPanel)) return tabs->widget(aIndex);
  if (auto* stack = qobject_cast<QStackedWidget*>(aPanel)) return stack->widget(aIndex);
  return nullptr;
}

// Gives the keyboard focus to a popup: to its content when that takes focus, else to its layer, so
// that no key reaches the widgets beneath.
void FocusInto(VxPopupOverlay* aLayer) { aLayer->FocusFirstControl(); }

}  // namespace

// The QObject base gets no parent here, so the root does not own the host. The root is held in a
// QPointer: once it is destroyed, lookups by name give null.
VxQtWidgetHost::VxQtWidgetHost(QWidget* aRoot) : mRoot(aRoot) {}

VxQtWidgetHost::~VxQtWidgetHost() {
  // The filter is installed only while popups are open. qApp is null when the application object
  // went away before the host.
  if (mFiltering && qApp) qApp->removeEventFilter(this);
}

// Registering a name again replaces the earlier operations. A function may be left empty, since
// the canvas calls test it before running it.
void VxQtWidgetHost::RegisterCanvas(const std::string& aName, CanvasOperations aOperations) {
  mCanvases[aName] = std::move(aOperations);
}

QWidget* VxQtWidgetHost::Widget(std::string_view aName) const {
  if (!mRoot) return nullptr;
  const auto it = mFound.find(aName);
  // A remembered widget is used only while it still lives (the QPointer turns null when it is
  // destroyed) and still carries the name. A renamed or rebuilt widget falls through to a new
  // search, and the new hit overwrites the old entry.
  if (it != mFound.end() && it->second && it->second->objectName() == VxQ(aName)) return it->second;
  QWidget* widget = mRoot->findChild<QWidget*>(VxQ(aName));
  // Misses are not remembered, so a widget created after a failed lookup is found by the next
  // call. findChild searches all levels below the root but does not match the root itself.
  if (widget) mFound[std::string(aName)] = widget;
  return widget;
}

// A null result has already been through ReportUnserved, so callers just return. aWhat serves only
// the wording of that report.
QWidget* VxQtWidgetHost::Find(std::string_view aName, std::string_view aWhat) const {
  QWidget* widget = Widget(aName);
  if (!widget) ReportUnserved(aName, std::string("no widget of that name (") + std::string(aWhat) + ")");
  return widget;
}

void VxQtWidgetHost::ReportUnserved(std::string_view aName, std::string_view aWhat) const {
  // The set is keyed by name alone, not by reason: the first problem reported for a name silences
  // later ones of another kind. It is mutable so that const readers such as Text and Width can
  // report too.
  if (!mReported.insert(std::string(aName)).second) return;
  ReportError("Widget \"" + std::string(aName) + "\": " + std::string(aWhat), VX_SITE_SCREEN_MISSING_WIDGET, "APP");
}

const VxQtWidgetHost::CanvasOperations* VxQtWidgetHost::Canvas(std::string_view aName) const {
  const auto it = mCanvases.find(aName);
  if (it == mCanvases.end()) {
    ReportUnserved(aName, "no canvas registered under that name");
    return nullptr;
  }
  // The pointer leads into the map. std::map does not move its entries, so registering other
  // canvases leaves it valid.
  return &it->second;
}

// ---------------------------------------------------------------------------------------------------
// Texts, pictures, states

void VxQtWidgetHost::SetText(std::string_view aWidget, const std::string& aText) {
  QWidget* widget = Find(aWidget, "text");
  if (!widget) return;
  const QString text = VxQ(aText);
  if (auto* label = qobject_cast<QLabel*>(widget)) {
    // A label marked "vxMarkup" in the layout shows the program's markup.
    if (label->property("vxMarkup").toString().isEmpty()) {
      // The mark is tested as text: an unset property reads as an empty string, while any
      // non-empty value turns the markup on. Even a boolean false would, since it converts to
      // "false".
      label->setText(text);
    } else {
      label->setText(VxMarkupToHtml(text));
    }
  } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
    button->setText(text);
  } else if (auto* line = qobject_cast<QLineEdit*>(widget)) {
    // Signals are not blocked here, so handlers of textChanged run when the text differs;
    // textEdited stays silent, as Qt sends it for the user's edits only.
    line->setText(text);
  } else if (auto* edit = qobject_cast<QTextEdit*>(widget)) {
    // A read-only text view marked "vxMarkup" shows the program's markup too.
    if (edit->property("vxMarkup").toString().isEmpty()) {
      edit->setPlainText(text);
    } else {
      edit->setHtml(VxMarkupToHtml(text));
    }
  } else if (auto* plain = qobject_cast<QPlainTextEdit*>(widget)) {
    plain->setPlainText(text);
  } else {
    ReportUnserved(aWidget, "does not show a text");
  }
}

// Text need not return what SetText was given. A label marked "vxMarkup" returns the HTML made
// from the markup, while a QTextEdit returns its content with the formatting removed. A missing or
// unserved widget gives an empty string, the same as an empty text.
std::string VxQtWidgetHost::Text(std::string_view aWidget) const {
  QWidget* widget = Find(aWidget, "text");
  if (!widget) return {};
  if (auto* label = qobject_cast<QLabel*>(widget)) return label->text().toStdString();
  if (auto* button = qobject_cast<QAbstractButton*>(widget)) return button->text().toStdString();
  if (auto* line = qobject_cast<QLineEdit*>(widget)) return line->text().toStdString();
  if (auto* edit = qobject_cast<QTextEdit*>(widget)) return edit->toPlainText().toStdString();
  if (auto* plain = qobject_cast<QPlainTextEdit*>(widget)) return plain->toPlainText().toStdString();
  ReportUnserved(aWidget, "does not show a text");
  return {};
}

void VxQtWidgetHost::SetPicture(std::string_view aWidget, const QImage& aPicture) {
  QWidget* widget = Find(aWidget, "picture");
  if (!widget) return;
  if (auto* label = qobject_cast<QLabel*>(widget)) {
    // A QLabel holds either a text or a picture, so this replaces a text set earlier, and SetText
    // in turn replaces the picture. A null image becomes a null pixmap and leaves the label blank.
    label->setPixmap(QPixmap::fromImage(aPicture));
  } else {
    ReportUnserved(aWidget, "does not show a picture");
  }
}

void VxQtWidgetHost::SetEnabled(std::string_view aWidget, bool aEnabled) {
  // Qt applies the state to the children as well. Enabling a widget inside a disabled parent takes
  // effect only when the parent is enabled.
  if (QWidget* widget = Find(aWidget, "enabled")) widget->setEnabled(aEnabled);
}

void VxQtWidgetHost::SetVisible(std::string_view aWidget, bool aVisible) {
  // Showing a widget inside a hidden parent or an inactive page only clears its own hidden flag;
  // it appears once the parent does.
  if (QWidget* widget = Find(aWidget, "visible")) widget->setVisible(aVisible);
}

void VxQtWidgetHost::SetAccessibleName(std::string_view aWidget, const std::string& aName) {
  if (QWidget* widget = Find(aWidget, "accessible name")) widget->setAccessibleName(VxQ(aName));
}

void VxQtWidgetHost::SetToolTip(std::string_view aWidget, const std::string& aText) {
  if (QWidget* widget = Find(aWidget, "tool tip")) widget->setToolTip(VxQ(aText));
}

void VxQtWidgetHost::SetWidth(std::string_view aWidget, double aWidth) {
  QWidget* widget = Find(aWidget, "width");
  if (!widget) return;
  // Zero and negative widths both collapse and hide the widget, so Width reads 0 afterwards.
  if (aWidth <= 0.0) {
    widget->setFixedWidth(0);
    widget->setVisible(false);
    return;
  }
  // setFixedWidth makes minimum and maximum equal, which is how Width recognises a width set here:
  // 239.6 is stored as 240 and read back as 240. A positive width also shows a widget that was
  // hidden before.
  widget->setFixedWidth(static_cast<int>(std::lround(aWidth)));
  widget->setVisible(true);
}

double VxQtWidgetHost::Width(std::string_view aWidget) const {
  QWidget* widget = Find(aWidget, "width");
  // isHidden tells whether the widget itself was hidden, not whether it can be seen now. A widget
  // on an inactive tab page therefore still reports its width.
  if (!widget || widget->isHidden()) return 0.0;
  // A fixed width counts even before the layout has given it to the widget.
  return widget->minimumWidth() == widget->maximumWidth() ? widget->maximumWidth() : widget->width();
}

namespace {

VxColour ColourOf(const QColor& aColour) {
  return VxColour{aColour.redF(), aColour.greenF(), aColour.blueF(), aColour.alphaF()};
}

QColor QtColourOf(const VxColour& aColour) {
  // Each channel is clamped before the conversion, so 1.2 becomes 1.0 and -0.1 becomes 0.0 and the
  // result stays an ordinary colour.
  return QColor::fromRgbF(static_cast<float>(std::clamp(aColour.mRed, 0.0, 1.0)),
                          static_cast<float>(std::clamp(aColour.mGreen, 0.0, 1.0)),
                          static_cast<float>(std::clamp(aColour.mBlue, 0.0, 1.0)),
                          static_cast<float>(std::clamp(aColour.mAlpha, 0.0, 1.0)));
}

}  // namespace

VxColour VxQtWidgetHost::BackgroundColour(std::string_view aWidget) const {
  QWidget* widget = Find(aWidget, "background colour");
  if (!widget) return {};
  // Polishing applies the style sheet to the palette. Without it, a widget that has not been shown
  // yet would give its unstyled colour.
  widget->ensurePolished();
  // The colour of the enabled widget, whatever state it is in now.
  return ColourOf(widget->palette().color(QPalette::Active, QPalette::Button));
}

void VxQtWidgetHost::SetBackgroundColour(std::string_view aWidget, const VxColour& aColour) {
  QWidget* widget = Find(aWidget, "background colour");
  if (!widget) return;
  // The themed colour is read once per name and kept, so later calls compare with the same
  // reference however often the colour has changed in between.
  auto themed = mThemedColours.find(aWidget);
  if (themed == mThemedColours.end()) {
    // The theme's colour, taken before any colour of ours replaces it.
    widget->ensurePolished();
    themed = mThemedColours
                 .emplace(std::string(aWidget), ColourOf(widget->palette().color(QPalette::Active, QPalette::Button)))
                 .first;
  }
  // The comparison uses 8-bit channels, not doubles: 0.5 and 0.5001 fall on the same byte and
  // count as equal. A colour read with BackgroundColour and handed back is thus recognised despite
  // rounding.
  if (QtColourOf(themed->second).rgba() == QtColourOf(aColour).rgba()) {
    // The theme's colour is the theme's look, the disabled look included.
    widget->setStyleSheet(QString());
    return;
  }
  const QColor colour = QtColourOf(aColour);
  // The text stays readable: dark on a light background, light on a dark one; a disabled button's
  // text is dimmed, so that it does not look as if it could be pressed.
  const bool light = colour.lightnessF() > 0.6 && colour.alphaF() > 0.5;
  // Opaque white has lightness 1.0 and gets the dark text. The same white at alpha 0.3 gets the
  // light text, because what lies beneath shows through it.
  const QString text = light ? QStringLiteral("16, 20, 24") : QStringLiteral("242, 244, 248");
  // The call replaces the widget's whole style sheet, and the "*" selector reaches its children
  // too. The text colour goes in last and fills both places of %5. Opaque red, with lightness 0.5,
  // gives "rgba(255, 0, 0, 255)" with light text.
  widget->setStyleSheet(
      QStringLiteral(
          "* { background-color: rgba(%1, %2, %3, %4); color: rgb(%5); } *:disabled { color: rgba(%5, 110); }")
          .arg(colour.red())
          .arg(colour.green())
          .arg(colour.blue())
          .arg(colour.alpha())
          .arg(text));
}

// ---------------------------------------------------------------------------------------------------
// Lists

void VxQtWidgetHost::SetRows(std::string_view aWidget, const std::vector<std::string>& aRows) {
  QWidget* widget = Find(aWidget, "rows");
  if (!widget) return;
  // The order of the tests matters. A widget with its own "rows" property comes first, whatever
  // its class, and QListWidget must come before QAbstractItemView: it is one too, but its built-in
  // model would end in the report below.
  if (HasProperty(widget, "rows")) {
    widget->setProperty("rows", QtRows(aRows));
  } else if (auto* dropDown = qobject_cast<VxDropDownList*>(widget)) {
    dropDown->SetEntries(aRows);
  } else if (auto* combo = qobject_cast<QComboBox*>(widget)) {
    // Clearing and refilling changes the current index, and handlers would take that for a choice
    // by the user. The earlier selection is lost, so a caller that wants one calls SelectRow
    // afterwards.
    const QSignalBlocker blocker(combo);
    combo->clear();
    combo->addItems(QtRows(aRows));
  } else if (auto* list = qobject_cast<QListWidget*>(widget)) {
    // Only the list's own signals are held back. Its model is a separate object and still tells
    // the view about the new rows.
    const QSignalBlocker blocker(list);
    list->clear();
    list->addItems(QtRows(aRows));
  } else if (auto* view = qobject_cast<QAbstractItemView*>(widget)) {
    auto* model = qobject_cast<QStringListModel*>(view->model());
    // A model is created only for a view that has none, and the view owns it. A view that
    // SetRecords has already given its QStandardItemModel keeps that one and is reported here.
    if (!model && !view->model()) {
      model = new QStringListModel(view);
      view->setModel(model);
    }
    if (model) {
      model->setStringList(QtRows(aRows));
    } else {
      ReportUnserved(aWidget, "has a model of its own");
    }
  } else {
    ReportUnserved(aWidget, "shows no rows");
  }
}

void VxQtWidgetHost::SetRecords(std::string_view aWidget, const std::vector<VxTextRecord>& aRows) {
  QWidget* widget = Find(aWidget, "records");
  if (!widget) return;
  if (HasProperty(widget, "records")) {
    // A QVariantMap sorts by key, so the widget must fetch its fields by name and cannot rely on
    // the order they had in the record.
    QVariantList rows;
    for (const VxTextRecord& record : aRows) {
      QVariantMap row;
      for (const auto& [key, text] : record) row.insert(VxQ(key), VxQ(text));
      rows.push_back(row);
    }
    widget->setProperty("records", rows);
    return;
  }
  // The row lists of the widget kit keep their rows as records of their own.
  if (VxSelectableList* list = VxRowListOf(widget)) {
    // The rows are built completely and then handed over in one move, so the list gets the new
    // content in a single step.
    std::vector<VxRowRecord> rows;
    rows.reserve(aRows.size());
    for (const VxTextRecord& record : aRows) {
      VxRowRecord row;
      for (const auto& [key, text] : record) row.Set(VxQ(key), VxQ(text));
      rows.push_back(std::move(row));
    }
    list->SetRows(std::move(rows));
    return;
  }
  auto* view = qobject_cast<QAbstractItemView*>(widget);
  if (!view) {
    ReportUnserved(aWidget, "shows no records");
    return;
  }
  // Views with a built-in model, QListWidget among them, do not pass this cast and are reported. A
  // QStandardItemModel from an earlier call is reused.
  auto* model = qobject_cast<QStandardItemModel*>(view->model());
  if (!model) {
    if (view->model()) {
      ReportUnserved(aWidget, "has a model of its own");
      return;
    }
    model = new QStandardItemModel(view);
    view->setModel(model);
  }
  // clear() drops the headers and the column count along with the items, which is why the headers
  // are set again on each call. An empty list of records leaves a table without headers.
  model->clear();
  const bool columns = qobject_cast<QTableView*>(view) || qobject_cast<QTreeView*>(view);
  if (columns && !aRows.empty()) {
    QStringList headers;
    // The headers come from the first record alone, while the values below are placed by position.
    // The records therefore need the same keys in the same order, or values land under the wrong
    // header.
    for (const auto& field : aRows.front()) headers.push_back(VxQ(field.first));
    model->setHorizontalHeaderLabels(headers);
  }
  for (const VxTextRecord& record : aRows) {
    QList<QStandardItem*> items;
    if (columns) {
      for (const auto& field : record) items.push_back(new QStandardItem(VxQ(field.second)));
    } else {
      QStringList texts;
      for (const auto& field : record) texts.push_back(VxQ(field.second));
      items.push_back(new QStandardItem(texts.join(QStringLiteral("   \u00b7   "))));
    }
    // A QStandardItem is editable by default, and a double click would open an editor on a cell
    // that only displays data.
    for (QStandardItem* item : items) item->setEditable(false);
    // The model takes ownership of the items here; nothing else deletes them.
    model->appendRow(items);
  }
}

void VxQtWidgetHost::SelectRow(std::string_view aWidget, int aRow) {
  QWidget* widget = Find(aWidget, "selection");
  if (!widget) return;
  if (HasProperty(widget, "selectedRow")) {
    widget->setProperty("selectedRow", aRow);
  } else if (auto* combo = qobject_cast<QComboBox*>(widget)) {
    // The signals are blocked so that a selection made by code is not handled as one made by the
    // user. Row -1 leaves the box without a current entry.
    const QSignalBlocker blocker(combo);
    combo->setCurrentIndex(aRow);
  } else if (auto* view = qobject_cast<QAbstractItemView*>(widget)) {
    // No signals are blocked on this path, so handlers of the view's selection model do hear of
    // the change. Any row outside 0 to rowCount - 1 means "no selection".
    if (!view->model() || aRow < 0 || aRow >= view->model()->rowCount()) {
      view->clearSelection();
      // Clearing the selection leaves the current index in place, and keyboard navigation would go
      // on from there; it has to be reset separately.
      view->setCurrentIndex(QModelIndex());
    } else {
      view->setCurrentIndex(view->model()->index(aRow, 0));
    }
  } else {
    ReportUnserved(aWidget, "shows no rows");
  }
}

// ---------------------------------------------------------------------------------------------------
// Scrolling, tabs, sliders

void VxQtWidgetHost::SetScrollPosition(std::string_view aWidget, VxScrollAxis aAxis, double aFraction) {
  QWidget* widget = Find(aWidget, "scroll");
  if (!widget) return;
  auto* area = qobject_cast<QAbstractScrollArea*>(widget);
  if (!area) {
    ReportUnserved(aWidget, "does not scroll");
    return;
  }
  const double fraction = std::clamp(aFraction, 0.0, 1.0);
  QScrollBar* bar = aAxis == VxScrollAxis::Horizontal ? area->horizontalScrollBar() : area->verticalScrollBar();
  // Qt counts the vertical position from the top; the fraction from the bottom.
  const double fromStart = aAxis == VxScrollAxis::Horizontal ? fraction : 1.0 - fraction;
  // With a bar of 0 to 400, a fraction of 0.25 gives 100 horizontally, but 300 vertically (0.75
  // from the top). The bar's present range is used, so the content must have its size before the
  // call; an empty range gives the minimum.
  bar->setValue(bar->minimum() + static_cast<int>(std::lround(fromStart * (bar->maximum() - bar->minimum()))));
}

std::string VxQtWidgetHost::CurrentTab(std::string_view aPanel) const {
  QWidget* panel = Find(aPanel, "tabs");
  if (!panel) return {};
  if (auto* tabs = qobject_cast<QTabWidget*>(panel)) {
    // A tab is known by the object name of its page, not by its visible caption. An empty result
    // can mean no page, an unnamed page or a panel that was not found.
    return tabs->currentWidget() ? tabs->currentWidget()->objectName().toStdString() : std::string();
  }
  if (auto* stack = qobject_cast<QStackedWidget*>(panel)) {
    return stack->currentWidget() ? stack->currentWidget()->objectName().toStdString() : std::string();
  }
  ReportUnserved(aPanel, "has no tabs");
  return {};
}

void VxQtWidgetHost::SetCurrentTab(std::string_view aPanel, std::string_view aTab) {
  QWidget* panel = Find(aPanel, "tabs");
  if (!panel) return;
  const int count = PageCount(panel);
  if (count < 0) {
    ReportUnserved(aPanel, "has no tabs");
    return;
  }
  for (int i = 0; i < count; ++i) {
    // The first page with the name wins. A panel without pages skips the loop and ends in the
    // report below.
    if (Page(panel, i)->objectName() != VxQ(aTab)) continue;
    if (auto* tabs = qobject_cast<QTabWidget*>(panel)) {
      tabs->setCurrentIndex(i);
    } else {
      // The cast cannot fail: PageCount gave a count of 0 or more, so a panel that is no
      // QTabWidget is a QStackedWidget.
      qobject_cast<QStackedWidget*>(panel)->setCurrentIndex(i);
    }
    return;
  }
  // Panel and tab together form the key of the report, such as "A/B", so each missing tab is
  // reported once and the panel's own name stays free for other reports.
  ReportUnserved(std::string(aPanel) + "/" + std::string(aTab), "no such tab");
}

void VxQtWidgetHost::SetSliderValue(std::string_view aWidget, double aValue) {
  QWidget* widget = Find(aWidget, "slider");
  if (!widget) return;
  auto* slider = qobject_cast<QAbstractSlider*>(widget);
  if (!slider) {
    ReportUnserved(aWidget, "is no slider");
    return;
  }
  const double fraction = std::clamp(aValue, 0.0, 1.0);
  const QSignalBlocker blocker(slider);
  // The value is rounded to the slider's whole steps. On a range of 0 to 3, a value of 0.5 becomes
  // step 2, which SliderValue reads back as about 0.667; a finer range keeps the difference small.
  slider->setValue(slider->minimum() +
                   static_cast<int>(std::lround(fraction * (slider->maximum() - slider->minimum()))));
}

double VxQtWidgetHost::SliderValue(std::string_view aWidget) const {
  QWidget* widget = Find(aWidget, "slider");
  if (!widget) return 0.0;
  auto* slider = qobject_cast<QAbstractSlider*>(widget);
  if (!slider) {
    ReportUnserved(aWidget, "is no slider");
    return 0.0;
  }
  const int range = slider->maximum() - slider->minimum();
  // A slider whose minimum equals its maximum has no fraction to give; the test avoids a division
  // by zero.
  return range > 0 ? static_cast<double>(slider->value() - slider->minimum()) / range : 0.0;
}

// ---------------------------------------------------------------------------------------------------
// Canvases

void VxQtWidgetHost::SetPlayCursor(std::string_view aCanvas, std::int64_t aTick) {
  // An unregistered canvas is reported by Canvas, while a registered one that left this operation
  // empty is skipped without a report. The two calls below work the same way.
  if (const CanvasOperations* canvas = Canvas(aCanvas); canvas && canvas->mSetPlayCursor) canvas->mSetPlayCursor(aTick);
}

void VxQtWidgetHost::RedrawAtPlayCursor(std::string_view aCanvas, std::int64_t aTick) {
  if (const CanvasOperations* canvas = Canvas(aCanvas); canvas && canvas->mRedrawAtPlayCursor) {
    canvas->mRedrawAtPlayCursor(aTick);
  }
}

void VxQtWidgetHost::ShowSong(std::string_view aCanvas, const std::shared_ptr<const VxTune>& aSong) {
  if (const CanvasOperations* canvas = Canvas(aCanvas); canvas && canvas->mShowSong) canvas->mShowSong(aSong);
}

// ---------------------------------------------------------------------------------------------------
// Popups

VxPopupOverlay* VxQtWidgetHost::PopupLayer(VxPopupId aPopup) const {
  for (const auto& [id, layer] : mPopups) {
    // The stored pointer turns null when the layer was destroyed by other means, so an id still in
    // the list can give null as well.
    if (id == aPopup) return layer;
  }
  return nullptr;
}

QWidget* VxQtWidgetHost::PopupContent(VxPopupId aPopup) const {
  VxPopupOverlay* layer = PopupLayer(aPopup);
  return layer ? layer->Content() : nullptr;
}

VxPopupId VxQtWidgetHost::OpenPopup(VxPopupRequest aRequest) {
  // Ids count up from 1 and are not handed out again, so an old id cannot close a newer popup.
  const VxPopupId popup = mNextPopup++;
  // The control that had the focus gets it back when the popup closes.
  mPopupOpeners[popup] = mRoot ? mRoot->window()->focusWidget() : nullptr;
  // The opener has to be noted before this point, because FocusInto below moves the focus into the
  // new layer.
  auto* layer = new VxPopupOverlay(mRoot, std::move(aRequest));
  mPopups.emplace_back(popup, layer);
  layer->show();
  // Raising puts the layer above the layers opened earlier, which matches the list: its last entry
  // is the top popup.
  layer->raise();
  FocusInto(layer);
  // One filter serves however many popups are open; a second popup finds mFiltering set and
  // installs nothing.
  if (!mFiltering && qApp) {
    qApp->installEventFilter(this);
    mFiltering = true;
  }
  return popup;
}

void VxQtWidgetHost::ClosePopup(VxPopupId aPopup) {
  const auto it =
      std::find_if(mPopups.begin(), mPopups.end(), [aPopup](const auto& aEntry) { return aEntry.first == aPopup; });
  // An id that is unknown or already closed is ignored, so closing twice does no harm.
  if (it == mPopups.end()) return;
  if (VxPopupOverlay* layer = it->second) {
    // Hiding takes the popup off the screen at once, while its deletion waits for the event loop.
    layer->hide();
    // Later: the popup's own button may be the caller.
    layer->deleteLater();
  }
  // This must be worked out before the erase, which invalidates the iterator.
  const bool wasTop = std::next(it) == mPopups.end();
  mPopups.erase(it);
  const QPointer<QWidget> opener = mPopupOpeners[aPopup];
  mPopupOpeners.erase(aPopup);
  VxPopupOverlay* top = mPopups.empty() ? nullptr : mPopups.back().second.data();
  // The focus goes back to the control that opened the closed popup when it is still there and usable
  // (beneath the popups still open, it must lie in the top one); else into the top popup.
  const bool openerUsable =
      opener && opener->isVisible() && opener->isEnabled() && (!top || top == opener || top->isAncestorOf(opener));
  // Say popup A was opened from a page button and B from a button inside A. Closing B returns the
  // focus to that button, since it lies in A, now the top popup. Closing A first is not closing
  // the top one, so the focus goes into B instead.
  if (wasTop && openerUsable) {
    opener->setFocus(Qt::PopupFocusReason);
  } else if (top) {
    FocusInto(top);
  }
  // The filter sees the events of the whole application, so it stays installed only as long as a
  // popup needs it.
  if (mPopups.empty() && mFiltering && qApp) {
    qApp->removeEventFilter(this);
    mFiltering = false;
  }
}

bool VxQtWidgetHost::eventFilter(QObject* aWatched, QEvent* aEvent) {
  // Returning false lets an event pass and true drops it. Anything that is not user input, such as
  // painting or timers, passes here.
  if (mPopups.empty() || !mRoot || !VxIsUserInput(aEvent->type())) return false;
  auto* widget = qobject_cast<QWidget*>(aWatched);
  // isAncestorOf holds only within one window, so menus and dialogs with a window of their own
  // keep working. Objects that are not widgets, such as the native window, pass too; the input is
  // tested again when Qt delivers it to a widget.
  if (!widget || (widget != mRoot && !mRoot->isAncestorOf(widget))) return false;
  VxPopupOverlay* top = mPopups.back().second;
  // If the top layer was destroyed without ClosePopup, the input passes; otherwise the screen
  // would stay locked behind a popup that no longer exists.
  if (!top) return false;
  if (widget == top || top->isAncestorOf(widget)) return false;
  // A key the popup's control left unused travels up to the screen: the focus stays where it is then.
  QWidget* focused = QApplication::focusWidget();
  if (aEvent->type() == QEvent::KeyPress && !(focused && top->isAncestorOf(focused))) FocusInto(top);
  // The key press that brought the focus back is dropped as well, so the popup's control receives
  // keys from the next one on.
  return true;
}

// ---------------------------------------------------------------------------------------------------
// The structure page's canvases and context menus

VxArrangeGridModel* VxQtWidgetHost::ArrangeGridModel(std::string_view aCanvas) {
  QWidget* widget = Find(aCanvas, "arrangement grid");
  auto* grid = qobject_cast<VxArrangeGrid*>(widget);
  // Find has already reported a missing widget, so this covers only one of another class.
  // TrackHeadersModel and PianoRollModel follow the same pattern.
  if (widget && !grid) ReportUnserved(aCanvas, "arrangement grid");
  return grid ? &grid->Model() : nullptr;
}

VxTrackHeadersModel* VxQtWidgetHost::TrackHeadersModel(std::string_view aCanvas) {
  QWidget* widget = Find(aCanvas, "track headers");
  auto* headers = qobject_cast<VxTrackHeaders*>(widget);
  if (widget && !headers) ReportUnserved(aCanvas, "track headers");
  return headers ? &headers->Model() : nullptr;
}

VxPointerAt VxQtWidgetHost::PointerAt(std::string_view aCanvas) const {
  const auto it = mPresses.find(aCanvas);
  // A canvas without a recorded press gives a default position. The name is not checked against
  // the existing widgets.
  return it == mPresses.end() ? VxPointerAt{} : it->second;
}

void VxQtWidgetHost::RecordPress(std::string_view aCanvas, const VxPointerAt& aPointer) {
  // Two records are kept. After a press on canvas A and then one on B, PointerAt still gives A's
  // own press for A, while a menu opens at the press on B.
  mPresses[std::string(aCanvas)] = aPointer;
  mLastPress = aPointer;
}

void VxQtWidgetHost::ClearMenuItems(std::string_view aMenu) {
  auto* menu = qobject_cast<QMenu*>(Find(aMenu, "menu"));
  if (!menu) return;
  // Plain items only: the actions of sub-menus and the separators stay.
  for (QAction* item : menu->actions()) {
    if (item->menu() || item->isSeparator()) continue;
    // Items made by AddMenuItem get no object name, and that alone tells them from the fixed ones.
    // Naming such an item would make it survive the clearing.
    if (!item->objectName().isEmpty()) continue;  // a fixed item of the layout
    menu->removeAction(item);
    // removeAction only detaches the item. The deletion is deferred because the menu may be
    // rebuilt from within the item's own triggered handler.
    item->deleteLater();
  }
}

void VxQtWidgetHost::AddMenuItem(std::string_view aMenu, const std::string& aText, std::function<void()> aRun) {
  auto* menu = qobject_cast<QMenu*>(Find(aMenu, "menu"));
  if (!menu) return;
  QAction* item = menu->addAction(VxQ(aText));
  // The lambda owns the callback, and the item is both sender and context, so the callback is
  // released together with the item. An empty callback makes an item that does nothing.
  QObject::connect(item, &QAction::triggered, item, [run = std::move(aRun)] {
    if (run) run();
  });
}

void VxQtWidgetHost::ShowMenuAtPointer(std::string_view aMenu) {
  auto* menu = qobject_cast<QMenu*>(Find(aMenu, "menu"));
  if (!menu || !mRoot) return;
  QWidget* top = mRoot->window();
  // The stored position is relative to the top-level window, so it is mapped from there and not
  // from the root. popup() returns at once; the caller goes on while the menu is open.
  menu->popup(top->mapToGlobal(QPoint(mLastPress.mWindowX, mLastPress.mWindowY)));
}

void VxQtWidgetHost::HideMenu(std::string_view aMenu) {
  if (auto* menu = qobject_cast<QMenu*>(Find(aMenu, "menu"))) menu->hide();
}

void VxQtWidgetHost::SetMenuItem(std::string_view aItem, const std::string& aText, bool aEnabled) {
  if (!mRoot) return;
  // A QAction is not a widget, so Find and its memory cannot serve it; it is searched for on each
  // call.
  auto* item = mRoot->findChild<QAction*>(VxQ(aItem));
  if (!item) {
    ReportUnserved(aItem, "menu item");
    return;
  }
  item->setText(VxQ(aText));
  item->setEnabled(aEnabled);
}

// ---------------------------------------------------------------------------------------------------
// Selectable row lists
// ---------------------------------------------------------------------------------------------------

void VxQtWidgetHost::SetListRows(std::string_view aWidget, const std::vector<VxListRow>& aRows) {
  QWidget* widget = Find(aWidget, "list rows");
  if (!widget) return;
  VxSelectableList* list = VxRowListOf(widget);
  if (!list) {
    ReportUnserved(aWidget, "is no row list");
    return;
  }
  std::vector<VxRowRecord> rows;
  rows.reserve(aRows.size());
  for (const VxListRow& row : aRows) {
    VxRowRecord record;
    for (const auto& [key, text] : row.mTexts) record.Set(VxQ(key), VxQ(text));
    // Pictures go into the same record as the texts, each under its own key; SetRecords fills such
    // lists with texts only.
    for (const auto& [key, picture] : row.mPictures) record.Set(VxQ(key), picture);
    rows.push_back(std::move(record));
  }
  list->SetRows(std::move(rows));
}

VxSelectableList* VxRowListOf(QWidget* aWidget) {
  // The casts also adjust the pointer from the widget to its list base. A null widget fails them
  // all and gives null. A new row list class outside the VxFeedList family needs a line here, or
  // SetRecords and SetListRows will not recognise it.
  if (auto* list = qobject_cast<VxSoundfontFileList*>(aWidget)) return list;
  if (auto* list = qobject_cast<VxSoundfontPresetList*>(aWidget)) return list;
  if (auto* list = qobject_cast<VxLibraryPackList*>(aWidget)) return list;
  if (auto* list = qobject_cast<VxCatalogueSongList*>(aWidget)) return list;
  if (auto* list = qobject_cast<VxProjectSongList*>(aWidget)) return list;
  // The community lists.
  if (auto* list = dynamic_cast<VxFeedList*>(aWidget)) return list;
  return nullptr;
}

VxPianoRollModel* VxQtWidgetHost::PianoRollModel(std::string_view aCanvas) {
  QWidget* widget = Find(aCanvas, "piano roll");
  auto* roll = qobject_cast<VxPianoRoll*>(widget);
  if (widget && !roll) ReportUnserved(aCanvas, "piano roll");
  return roll ? &roll->Model() : nullptr;
}

void VxQtWidgetHost::OpenDropDown(std::string_view aList, std::string_view aAnchor) {
  auto* list = qobject_cast<VxDropDownList*>(Find(aList, "drop-down"));
  // The anchor is looked up before either result is tested, so one call reports both names when
  // both are missing.
  QWidget* anchor = Find(aAnchor, "drop-down anchor");
  if (!list || !anchor) return;
  list->OpenBelow(anchor);
}
