// The layout loader.
#include "VxLayoutLoader.h"

#include <QBuffer>
#include <QMetaType>
#include <QWidget>
#include <QXmlStreamReader>

#include "VxLog.h"
#include "VxPackedLayout.h"
#include "VxWidgetFactory.h"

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
  const QByteArray bytes = QByteArray::fromStdString(aText);
  // Read the custom classes first (and find any XML error before a single widget is made).
  // The shape is bounded here too: a small text nested deeply enough overflows the stack of Qt's
  // builder, and one with many elements costs minutes and gigabytes.
  QXmlStreamReader reader(bytes);
  bool sawUi = false;
  QString customClass;
  QString element;
  int depth = 0;
  int elements = 0;
  int widgets = 0;
  const auto refuse = [&](const std::string& aWhy) {
    aError = "it " + aWhy;
    return nullptr;
  };
  while (!reader.atEnd()) {
    reader.readNext();
    // No layout declares a document type; its entities would let a few bytes stand for many.
    if (reader.isDTD()) return refuse("declares a document type, which no layout has");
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
    } else if (reader.isCharacters() && !reader.isWhitespace()) {
      if (element == QLatin1String("class")) customClass = reader.text().toString().trimmed();
      if (element == QLatin1String("extends") && !customClass.isEmpty()) {
        mExtends[customClass] = reader.text().toString().trimmed();
      }
    } else if (reader.isEndElement()) {
      --depth;
      element.clear();
    }
  }
  if (reader.hasError()) {
    aError = "it is not a well-formed layout (line " + std::to_string(reader.lineNumber()) + ", column " +
             std::to_string(reader.columnNumber()) + ": " + reader.errorString().toStdString() + ")";
    return nullptr;
  }
  if (!sawUi) {
    aError = "it holds no layout";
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
