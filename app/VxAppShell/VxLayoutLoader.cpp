// The layout loader.
#include "VxLayoutLoader.h"

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <vector>

#include <QBuffer>
#include <QMetaType>
#include <QWidget>
#include <QXmlStreamReader>

#include "VxLog.h"
#include "VxPackedLayout.h"
#include "VxWidgetFactory.h"

namespace {

const std::string kDocumentTypeRefusal = "declares a document type, which no layout has";

// Counts the attributes of every tag of a layout text without an XML reader, whose test for repeated
// attribute names takes time quadratic in their number: the "=" signs outside the quoted values of
// each tag. Comments, CDATA sections and processing instructions are passed over; any other
// declaration belongs to a document type. The refusal ("it ..."), or nothing.
std::optional<std::string> CheckAttributeCounts(std::string_view aText) {
  std::size_t at = 0;
  const auto skipPast = [&](std::string_view aEnd) {
    at = aText.find(aEnd, at);
    at = at == std::string_view::npos ? aText.size() : at + aEnd.size();
  };
  while ((at = aText.find('<', at)) != std::string_view::npos) {
    const std::string_view rest = aText.substr(at);
    if (rest.starts_with("<!--")) {
      skipPast("-->");
    } else if (rest.starts_with("<![CDATA[")) {
      skipPast("]]>");
    } else if (rest.starts_with("<?")) {
      skipPast("?>");
    } else if (rest.starts_with("<!")) {
      return "it " + kDocumentTypeRefusal;
    } else {
      int attributes = 0;
      for (++at; at < aText.size() && aText[at] != '>' && aText[at] != '<'; ++at) {
        const char c = aText[at];
        if (c == '"' || c == '\'') {
          at = aText.find(c, at + 1);
          if (at == std::string_view::npos) return std::nullopt;  // the XML reader says what is wrong
        } else if (c == '=' && ++attributes > VX_LAYOUT_ATTRIBUTES_MAX) {
          return "it has an element of more than " + std::to_string(VX_LAYOUT_ATTRIBUTES_MAX) + " attributes";
        }
      }
    }
  }
  return std::nullopt;
}

// The rows and columns that the items of one element reach.
struct GridExtent {
  std::int64_t mRows = 0;
  std::int64_t mColumns = 0;
  std::int64_t Cells() const { return mRows * mColumns; }
};

// Widens the grid of an element's parent to the element's grid place (its attributes row, column,
// rowspan and colspan; an element without them has none). The refusal of a place that is negative or
// beyond the bound, or nothing.
std::optional<std::string> AddGridPlace(const QXmlStreamAttributes& aAttributes, GridExtent& aGrid) {
  std::int64_t place[4] = {0, 0, 1, 1};  // row, column, rowspan, colspan
  const char* const names[4] = {"row", "column", "rowspan", "colspan"};
  bool placed = false;
  for (int i = 0; i < 4; ++i) {
    const QStringView text = aAttributes.value(QLatin1String(names[i]));
    if (text.isNull()) continue;
    placed = true;
    bool read = false;
    const qlonglong value = text.toLongLong(&read);
    if (!read) continue;  // Qt reads it as 0
    if (i < 2 && value < 0) return "places an item at " + std::string(names[i]) + " " + std::to_string(value);
    if (value > VX_LAYOUT_GRID_CELLS_MAX) {
      return "has a grid " + std::string(i < 2 ? "place " : "span ") + names[i] + " of " + std::to_string(value) +
             ", more than " + std::to_string(VX_LAYOUT_GRID_CELLS_MAX);
    }
    place[i] = value;
  }
  if (!placed) return std::nullopt;
  // A span below 1 reaches the last row or column that the other items give.
  aGrid.mRows = std::max(aGrid.mRows, place[0] + std::max<std::int64_t>(place[2], 1));
  aGrid.mColumns = std::max(aGrid.mColumns, place[1] + std::max<std::int64_t>(place[3], 1));
  return std::nullopt;
}

}  // namespace

VxLayoutLoader::VxLayoutLoader(QObject* aParent) : QUiLoader(aParent) {}

void VxLayoutLoader::SetFactory(const QString& aClass, Factory aFactory) { mFactories[aClass] = std::move(aFactory); }

QString VxLayoutLoader::StandInClass(const QString& aClass) const {
  QString current = aClass;
  // A chain of custom classes ends in a Qt class; a loop or a dead end ends in QWidget.
  for (int depth = 0; depth < 16; ++depth) {
    const auto it = mExtends.find(current);
    if (it == mExtends.end() || it->second.isEmpty()) break;
    current = it->second;
    if (availableWidgets().contains(current)) return current;
  }
  return QStringLiteral("QWidget");
}

QWidget* VxLayoutLoader::createWidget(const QString& aClass, QWidget* aParent, const QString& aName) {
  QWidget* widget = nullptr;
  if (const auto factory = mFactories.find(aClass); factory != mFactories.end()) {
    widget = factory->second(aParent);
  } else if ((widget = VxCreateRegisteredWidget(aClass, aParent)) == nullptr) {
    if (availableWidgets().contains(aClass)) return QUiLoader::createWidget(aClass, aParent, aName);
    const QString standIn = StandInClass(aClass);
    widget = QUiLoader::createWidget(standIn, aParent, aName);
    if (!widget) widget = new QWidget(aParent);
    mStandIns.push_back(aClass + " (" + aName + ")");
    print_yellow("Layout: the widget class " + aClass.toStdString() + " of \"" + aName.toStdString() +
                     "\" is not part of this program yet; it is shown as " + standIn.toStdString(),
                 "APP");
  }
  if (widget) widget->setObjectName(aName);
  return widget;
}

QWidget* VxLayoutLoader::Load(const std::string& aText, QWidget* aParent, std::string& aError) {
  mStandIns.clear();
  mExtends.clear();
  // The shape is bounded before a single widget is made: a small text nested deeply enough overflows
  // the stack of Qt's builder, one with many elements, grid cells or style sheet characters costs
  // minutes and gigabytes, and a negative or huge grid place crashes Qt's grid layout.
  if (const std::optional<std::string> refusal = CheckAttributeCounts(aText)) {
    aError = *refusal;
    return nullptr;
  }
  const QByteArray bytes = QByteArray::fromStdString(aText);
  if (const std::optional<std::string> refusal = ScanShape(bytes)) {
    aError = *refusal;
    return nullptr;
  }
  QBuffer buffer;
  buffer.setData(bytes);
  buffer.open(QIODevice::ReadOnly);
  QWidget* root = load(&buffer, aParent);
  if (!root) {
    aError = "its widgets cannot be built (" + errorString().toStdString() + ")";
    return nullptr;
  }
  return root;
}

std::optional<std::string> VxLayoutLoader::ScanShape(const QByteArray& aBytes) {
  // Reads the custom classes too (and finds any XML error before a single widget is made).
  QXmlStreamReader reader(aBytes);
  bool sawUi = false;
  QString customClass;
  QString element;
  int depth = 0;
  int elements = 0;
  int widgets = 0;
  // The grid of each open element (by depth): the rows and columns its items reach.
  std::vector<GridExtent> grids;
  std::int64_t cells = 0;
  std::int64_t styleSheets = 0;
  int styleSheetDepth = 0;  // depth of the open styleSheet property, 0 outside one
  const auto refuse = [](const std::string& aWhy) { return std::optional<std::string>("it " + aWhy); };
  const std::string tooManyCells =
      "has grids of more than " + std::to_string(VX_LAYOUT_GRID_CELLS_MAX) + " cells in all";
  while (!reader.atEnd()) {
    reader.readNext();
    // No layout declares a document type; its entities would let a few bytes stand for many.
    if (reader.isDTD()) return refuse(kDocumentTypeRefusal);
    if (reader.isStartElement()) {
      if (++depth > VX_LAYOUT_DEPTH_MAX) {
        return refuse("nests deeper than " + std::to_string(VX_LAYOUT_DEPTH_MAX) + " levels");
      }
      if (++elements > VX_LAYOUT_ELEMENTS_MAX) {
        return refuse("has more than " + std::to_string(VX_LAYOUT_ELEMENTS_MAX) + " elements");
      }
      element = reader.name().toString();
      if (element == QLatin1String("widget") && ++widgets > VX_LAYOUT_WIDGETS_MAX) {
        return refuse("has more than " + std::to_string(VX_LAYOUT_WIDGETS_MAX) + " widgets");
      }
      if (element == QLatin1String("ui")) sawUi = true;
      if (element == QLatin1String("customwidget")) customClass.clear();
      if (element == QLatin1String("property") &&
          reader.attributes().value(QLatin1String("name")) == QLatin1String("styleSheet")) {
        styleSheetDepth = depth;
      }
      grids.resize(static_cast<std::size_t>(depth));
      grids.back() = GridExtent();
      if (depth >= 2) {
        GridExtent& grid = grids[static_cast<std::size_t>(depth - 2)];
        if (const std::optional<std::string> refusal = AddGridPlace(reader.attributes(), grid)) return refuse(*refusal);
        if (grid.Cells() > VX_LAYOUT_GRID_CELLS_MAX - cells) return refuse(tooManyCells);
      }
    } else if (reader.isCharacters()) {
      if (styleSheetDepth > 0) {
        styleSheets += reader.text().size();
        if (styleSheets > VX_LAYOUT_STYLE_SHEETS_MAX) {
          return refuse("has style sheets of more than " + std::to_string(VX_LAYOUT_STYLE_SHEETS_MAX) +
                        " characters in all");
        }
      }
      if (reader.isWhitespace()) continue;
      if (element == QLatin1String("class")) customClass = reader.text().toString().trimmed();
      if (element == QLatin1String("extends") && !customClass.isEmpty()) {
        mExtends[customClass] = reader.text().toString().trimmed();
      }
    } else if (reader.isEndElement()) {
      cells += grids[static_cast<std::size_t>(depth - 1)].Cells();
      if (cells > VX_LAYOUT_GRID_CELLS_MAX) return refuse(tooManyCells);
      if (depth == styleSheetDepth) styleSheetDepth = 0;
      --depth;
      element.clear();
    }
  }
  if (reader.hasError()) {
    return "it is not a well-formed layout (line " + std::to_string(reader.lineNumber()) + ", column " +
           std::to_string(reader.columnNumber()) + ": " + reader.errorString().toStdString() + ")";
  }
  if (!sawUi) return std::string("it holds no layout");
  return std::nullopt;
}
