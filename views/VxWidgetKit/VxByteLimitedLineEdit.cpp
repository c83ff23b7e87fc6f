/*
 * Keeps a text box within mMaxBytes bytes of UTF-8 by cutting what the user puts in to the part
 * that fits. Keys, input methods, the Paste menu entry, middle-click pasting and drops arrive by
 * separate handlers, which all measure with VxFitInsertion. With a limit of 0 or less they leave
 * the input to QLineEdit.
 */
#include "VxByteLimitedLineEdit.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QStringView>

#include "VxWidgetFactory.h"

namespace {

const bool kRegistered = VxRegisterWidgetClass<VxByteLimitedLineEdit>();

int Utf8Length(char32_t aCodePoint) {
  if (aCodePoint < 0x80) return 1;
  if (aCodePoint < 0x800) return 2;
  if (aCodePoint < 0x10000) return 3;
  return 4;
}

// Typed text that inserts something (not a control key such as Backspace or Escape).
bool InsertsText(const QString& aText) {
  if (aText.isEmpty()) return false;
  for (const QChar c : aText) {
    // Surrogates are not printable on their own, yet a pair of them forms one typed character such
    // as an emoji, so they are let through.
    if (!c.isPrint() && !c.isSurrogate() && c != u'\t') return false;
  }
  return true;
}

// The Paste entry of a text box's standard context menu (named "edit-paste" in newer Qt versions).
QAction* PasteAction(const QMenu& aMenu) {
  const QString caption = QLineEdit::tr("&Paste");
  for (QAction* action : aMenu.actions()) {
    // Compares only the start, since Qt may append a tab and the shortcut to the caption.
    if (action->objectName() == QStringLiteral("edit-paste") || action->text().startsWith(caption)) return action;
  }
  return nullptr;
}

}  // namespace

// Returns the longest beginning of aInsert that fits behind the bytes of aCurrent, in whole
// characters. With a limit of 5 and "abc" present, inserting "é€" first reaches 3 + 2 = 5 bytes,
// then 8, so "é" is returned.
QString VxFitInsertion(const QString& aCurrent, const QString& aInsert, int aMaxBytes) {
  if (aMaxBytes <= 0) return aInsert;
  qsizetype bytes = aCurrent.toUtf8().size();
  qsizetype accepted = 0;  // UTF-16 units of aInsert taken so far
  const QStringView insert(aInsert);
  qsizetype i = 0;
  while (i < insert.size()) {
    char32_t codePoint = insert[i].unicode();
    qsizetype units = 1;
    if (insert[i].isHighSurrogate() && i + 1 < insert.size() && insert[i + 1].isLowSurrogate()) {
      codePoint = QChar::surrogateToUcs4(insert[i], insert[i + 1]);
      units = 2;
    } else if (insert[i].isSurrogate()) {
      codePoint = 0xFFFD;  // a lone surrogate is written as the replacement character
    }
    bytes += Utf8Length(codePoint);
    // Stops at the first character that does not fit; a shorter one after it is not tried, as that
    // would leave a gap in the text.
    if (bytes > aMaxBytes) break;
    i += units;
    accepted = i;
  }
  return aInsert.left(accepted);
}

VxByteLimitedLineEdit::VxByteLimitedLineEdit(QWidget* aParent) : QLineEdit(aParent) {}

void VxByteLimitedLineEdit::InsertLimited(const QString& aText) {
  const QString fitted = VxFitInsertion(text(), aText, mMaxBytes);
  // insert() with an empty text would still delete the selection, so it is not called when nothing
  // fits.
  if (!fitted.isEmpty()) insert(fitted);
}

void VxByteLimitedLineEdit::keyPressEvent(QKeyEvent* aEvent) {
  if (mMaxBytes > 0 && !isReadOnly()) {
    // Paste is caught before QLineEdit sees the key, which would insert the whole clipboard.
    if (aEvent->matches(QKeySequence::Paste)) {
      InsertLimited(QGuiApplication::clipboard()->text());
      aEvent->accept();
      return;
    }
    const bool shortcut = aEvent->modifiers() & (Qt::ControlModifier | Qt::MetaModifier);
    if (!shortcut && InsertsText(aEvent->text())) {
      const QString fitted = VxFitInsertion(text(), aEvent->text(), mMaxBytes);
      // Only text that has to be cut is handled here; a key whose text fits takes QLineEdit's
      // normal path.
      if (fitted != aEvent->text()) {
        if (!fitted.isEmpty()) insert(fitted);
        aEvent->accept();
        return;
      }
    }
  }
  QLineEdit::keyPressEvent(aEvent);
}

void VxByteLimitedLineEdit::inputMethodEvent(QInputMethodEvent* aEvent) {
  if (mMaxBytes > 0 && !aEvent->commitString().isEmpty()) {
    const QString fitted = VxFitInsertion(text(), aEvent->commitString(), mMaxBytes);
    if (fitted != aEvent->commitString()) {
      // The replacement event keeps the composition text, its attributes and the replaced range,
      // so that only the committed text differs.
      QInputMethodEvent cut(aEvent->preeditString(), aEvent->attributes());
      cut.setCommitString(fitted, aEvent->replacementStart(), aEvent->replacementLength());
      QLineEdit::inputMethodEvent(&cut);
      aEvent->accept();
      return;
    }
  }
  QLineEdit::inputMethodEvent(aEvent);
}

void VxByteLimitedLineEdit::contextMenuEvent(QContextMenuEvent* aEvent) {
  QMenu* menu = createStandardContextMenu();
  // popup() returns at once, so the menu has to delete itself when it closes.
  menu->setAttribute(Qt::WA_DeleteOnClose);
  if (mMaxBytes > 0) {
    if (QAction* paste = PasteAction(*menu)) {
      // Without this, QLineEdit's own paste slot would run too and insert the uncut clipboard.
      paste->disconnect();
      connect(paste, &QAction::triggered, this, [this] { InsertLimited(QGuiApplication::clipboard()->text()); });
    }
  }
  menu->popup(aEvent->globalPos());
}

void VxByteLimitedLineEdit::mouseReleaseEvent(QMouseEvent* aEvent) {
  QClipboard* clipboard = QGuiApplication::clipboard();
  if (mMaxBytes > 0 && aEvent->button() == Qt::MiddleButton && clipboard->supportsSelection() && !isReadOnly()) {
    // The cursor moves to the click first, because insert() writes at the cursor.
    setCursorPosition(cursorPositionAt(aEvent->position().toPoint()));
    InsertLimited(clipboard->text(QClipboard::Selection));
    aEvent->accept();
    return;
  }
  QLineEdit::mouseReleaseEvent(aEvent);
}

void VxByteLimitedLineEdit::dropEvent(QDropEvent* aEvent) {
  if (mMaxBytes > 0 && aEvent->mimeData()->hasText() && !isReadOnly()) {
    const QString dropped = aEvent->mimeData()->text();
    // A drop that fits is left to QLineEdit; only one that must be cut is inserted here, at the
    // drop point.
    if (VxFitInsertion(text(), dropped, mMaxBytes) != dropped) {
      setCursorPosition(cursorPositionAt(aEvent->position().toPoint()));
      InsertLimited(dropped);
      aEvent->acceptProposedAction();
      return;
    }
  }
  QLineEdit::dropEvent(aEvent);
}
