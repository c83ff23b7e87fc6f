// Accessible names of the controls.
#include "VxAccessibleNames.h"

#include <functional>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QApplication>
#include <QBoxLayout>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTabBar>
#include <QTextDocumentFragment>
#include <QTextEdit>

namespace {

// Fill looks for a label or placeholder only for these classes; other controls, buttons included,
// can get a name only from their tool tip.
bool IsInput(const QWidget* aWidget) {
  return qobject_cast<const QLineEdit*>(aWidget) || qobject_cast<const QTextEdit*>(aWidget) ||
         qobject_cast<const QPlainTextEdit*>(aWidget) || qobject_cast<const QComboBox*>(aWidget) ||
         qobject_cast<const QAbstractSpinBox*>(aWidget) || qobject_cast<const QAbstractSlider*>(aWidget) ||
         qobject_cast<const QAbstractItemView*>(aWidget);
}

// A part Qt builds inside one of its own controls: the control itself carries the name.
bool IsInnerPart(const QWidget* aWidget) {
  // Qt names many of its inner widgets this way, for example "qt_spinbox_lineedit".
  if (aWidget->objectName().startsWith(QLatin1String("qt_"))) return true;
  if (qobject_cast<const QScrollBar*>(aWidget) || qobject_cast<const QHeaderView*>(aWidget)) return true;
  for (const QWidget* parent = aWidget->parentWidget(); parent; parent = parent->parentWidget()) {
    if (qobject_cast<const QComboBox*>(parent) || qobject_cast<const QAbstractSpinBox*>(parent) ||
        qobject_cast<const QTabBar*>(parent)) {
      return true;
    }
    // The search ends at the widget's own window, so a control inside a popup or dialog is not
    // taken for a part of a combo box that owns that window.
    if (parent->isWindow()) break;
  }
  return false;
}

// Turns "&Sound  name: " into "Sound name". Rich text is converted first, because removing '&'
// from HTML source would break its entities; the spaces are trimmed before the colon is looked
// for, so that it is the last character.
QString PlainText(const QString& aText) {
  const QString plain = Qt::mightBeRichText(aText) ? QTextDocumentFragment::fromHtml(aText).toPlainText() : aText;
  QString name = plain.simplified();
  name.remove(QLatin1Char('&'));
  if (name.endsWith(QLatin1Char(':'))) name.chop(1);
  return name;
}

// The label in front of an input: its form row's label, else a label just before it in its box layout
// (a label that names another widget as its buddy does not count).
QString LabelInFront(QWidget* aWidget) {
  QWidget* parent = aWidget->parentWidget();
  if (!parent || !parent->layout()) return {};
  QLayout* layout = nullptr;
  int index = -1;
  // The layout that holds the widget: the parent's or one nested in it.
  std::function<bool(QLayout*)> find = [&](QLayout* aLayout) {
    // indexOf() knows only the layout's own items, so nested layouts are searched one by one,
    // depth first. The lambda calls itself through the std::function, and layout and index are set
    // only when the widget is found.
    const int at = aLayout->indexOf(aWidget);
    if (at >= 0) {
      layout = aLayout;
      index = at;
      return true;
    }
    for (int i = 0; i < aLayout->count(); ++i) {
      if (QLayout* inner = aLayout->itemAt(i)->layout(); inner && find(inner)) return true;
    }
    return false;
  };
  if (!find(parent->layout())) return {};
  if (auto* form = qobject_cast<QFormLayout*>(layout)) {
    if (auto* label = qobject_cast<QLabel*>(form->labelForField(aWidget))) return PlainText(label->text());
    return {};
  }
  // In a grid or another layout the item order need not say what stands in front of the widget, so
  // no label is guessed.
  if (!qobject_cast<QBoxLayout*>(layout)) return {};
  // Walks back over items without a widget; the first widget met decides. With label "Tempo:", a
  // spacing and a spin box at index 2, item 1 is skipped and item 0 gives "Tempo". With a label
  // and two text boxes, the second box meets the first one and gets no name.
  for (int i = index - 1; i >= 0; --i) {
    QWidget* before = layout->itemAt(i)->widget();
    if (!before) continue;  // spacing
    auto* label = qobject_cast<QLabel*>(before);
    if (!label || (label->buddy() && label->buddy() != aWidget) || label->text().isEmpty()) return {};
    return PlainText(label->text());
  }
  return {};
}

QString Placeholder(const QWidget* aWidget) {
  if (auto* line = qobject_cast<const QLineEdit*>(aWidget)) return line->placeholderText();
  if (auto* text = qobject_cast<const QTextEdit*>(aWidget)) return text->placeholderText();
  if (auto* plain = qobject_cast<const QPlainTextEdit*>(aWidget)) return plain->placeholderText();
  if (auto* combo = qobject_cast<const QComboBox*>(aWidget)) return combo->placeholderText();
  return {};
}

}  // namespace

void VxAccessibleNames::InstallForApplication() {
  // The filter is a direct child of the application, which lets a second call find it and do
  // nothing, and which deletes it with the application. Before the application object exists the
  // call has no effect.
  if (!qApp || qApp->findChild<VxAccessibleNames*>(QString(), Qt::FindDirectChildrenOnly)) return;
  qApp->installEventFilter(new VxAccessibleNames(qApp));
}

// An application-wide filter sees the events of every QObject, so the type is checked before the
// cast. Returning false lets the widget still receive its Polish event.
bool VxAccessibleNames::eventFilter(QObject* aWatched, QEvent* aEvent) {
  if (aEvent->type() == QEvent::Polish && aWatched->isWidgetType()) Fill(static_cast<QWidget*>(aWatched));
  return false;
}

// Reaches widgets that were polished before the filter was installed; findChildren() descends
// through all levels.
void VxAccessibleNames::FillTree(QWidget* aRoot) {
  if (!aRoot) return;
  Fill(aRoot);
  for (QWidget* child : aRoot->findChildren<QWidget*>()) Fill(child);
}

// aWidget must not be null. A widget for which Qt offers no accessibility interface is judged by
// its accessibleName property alone.
QString VxAccessibleNames::SpokenName(QWidget* aWidget) {
  QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(aWidget);
  return accessible ? accessible->text(QAccessible::Name).trimmed() : aWidget->accessibleName().trimmed();
}

bool VxAccessibleNames::IsControl(QWidget* aWidget) {
  // Buttons, inputs, and anything else the keyboard focus stops at (scroll areas, canvases, layers).
  const bool takesFocus = (aWidget->focusPolicy() & Qt::TabFocus) == Qt::TabFocus;
  return (qobject_cast<QAbstractButton*>(aWidget) || IsInput(aWidget) || takesFocus) && !IsInnerPart(aWidget);
}

QStringList VxAccessibleNames::UnnamedControls(QWidget* aRoot) {
  QStringList unnamed;
  QList<QWidget*> widgets = aRoot->findChildren<QWidget*>();
  // findChildren() leaves out the root itself. aRoot must not be null here, unlike in FillTree.
  widgets.prepend(aRoot);
  // A widget that has not been shown yet also counts as hidden, so being hidden is not enough to
  // skip it: it must be disabled and have been shown or hidden explicitly as well.
  for (QWidget* widget : widgets) {
    // A slot hidden and disabled by its owner is not in use (a place button with no place).
    if (widget->isHidden() && !widget->isEnabled() && widget->testAttribute(Qt::WA_WState_ExplicitShowHide)) continue;
    if (IsControl(widget) && SpokenName(widget).isEmpty()) {
      unnamed << QString::fromLatin1(widget->metaObject()->className()) + " " + widget->objectName();
    }
  }
  return unnamed;
}

void VxAccessibleNames::Fill(QWidget* aWidget) {
  // Stops at any name already set or derived by Qt, such as a button's caption. A name filled in
  // here counts as set from then on, so a repeated call changes nothing and a later change of the
  // tool tip is not followed.
  if (!IsControl(aWidget) || !aWidget->accessibleName().isEmpty() || !SpokenName(aWidget).isEmpty()) return;
  QString name = PlainText(aWidget->toolTip());
  // Each source is tried only while the name is still empty, so a tool tip wins over a label and a
  // label over a placeholder.
  if (name.isEmpty() && IsInput(aWidget)) name = LabelInFront(aWidget);
  if (name.isEmpty() && IsInput(aWidget)) name = PlainText(Placeholder(aWidget));
  if (!name.isEmpty()) aWidget->setAccessibleName(name);
}
