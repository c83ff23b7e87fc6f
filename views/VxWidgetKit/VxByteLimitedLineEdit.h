// A text box whose whole text, encoded as UTF-8, never grows past maxBytes bytes through typing,
// pasting (keys, context menu, middle button), dropping or an input method. An insertion that would
// pass the limit is cut to its longest prefix of whole characters that still fits, counted from the
// box's whole text at the moment of the insertion; after the first character that does not fit no
// later one is taken. maxBytes 0 or less means no limit. Text set by code is never cut, and a change
// of the limit affects later insertions only.
#pragma once

#include <QLineEdit>
#include <QString>

// The part of aInsert that may be inserted into a box holding aCurrent under the limit: its longest
// prefix of whole code points for which aCurrent + prefix stays within aMaxBytes UTF-8 bytes; the
// whole of aInsert when aMaxBytes is 0 or less.
QString VxFitInsertion(const QString& aCurrent, const QString& aInsert, int aMaxBytes);

class VxByteLimitedLineEdit : public QLineEdit {
  Q_OBJECT
  Q_PROPERTY(int maxBytes READ MaxBytes WRITE SetMaxBytes)

 public:
  Q_INVOKABLE explicit VxByteLimitedLineEdit(QWidget* aParent = nullptr);

  int MaxBytes() const { return mMaxBytes; }
  void SetMaxBytes(int aMaxBytes) { mMaxBytes = aMaxBytes; }

  // Inserts a text at the cursor as typing would, within the limit (replacing the selection).
  void InsertLimited(const QString& aText);

 protected:
  void keyPressEvent(QKeyEvent* aEvent) override;
  void inputMethodEvent(QInputMethodEvent* aEvent) override;
  void contextMenuEvent(QContextMenuEvent* aEvent) override;
  void mouseReleaseEvent(QMouseEvent* aEvent) override;
  void dropEvent(QDropEvent* aEvent) override;

 private:
  int mMaxBytes = 0;
};
