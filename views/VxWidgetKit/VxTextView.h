// A read-only text that keeps to its place on the page, for texts whose length nobody bounds (those of
// files and of the server): it wraps at word boundaries, and inside a word too long for a line; it grows
// with its text up to a number of lines and scrolls beyond them, so that no text makes the window larger.
// It looks like a label (no background; a frame only while it has the keyboard focus) and its text can be
// selected and copied. Tab stops at it like at any control while it shows a text, so that the keyboard
// can scroll it too.
#pragma once

#include <QString>
#include <QTextEdit>

class VxTextView : public QTextEdit {
  Q_OBJECT
  // How many lines it shows at most before it scrolls (at least 1).
  Q_PROPERTY(int maximumLines READ MaximumLines WRITE SetMaximumLines)
  // How its lines stand in its width (left by default; the layout file may centre them).
  Q_PROPERTY(Qt::Alignment textAlignment READ TextAlignment WRITE SetTextAlignment)

 public:
  Q_INVOKABLE explicit VxTextView(QWidget* aParent = nullptr);

  int MaximumLines() const { return mMaximumLines; }
  void SetMaximumLines(int aLines);
  Qt::Alignment TextAlignment() const;
  void SetTextAlignment(Qt::Alignment aAlignment);

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int aWidth) const override;

 protected:
  void changeEvent(QEvent* aEvent) override;

 private:
  // The height of the whole text wrapped at that width of the widget, in pixels.
  int TextHeight(int aWidth) const;
  int LineHeight() const;
  // Takes the keyboard focus, by Tab or by a click, while it holds a text; none without one.
  void FollowText();

  int mMaximumLines = 3;
  // The last text height asked for, kept until the text, the width or the font changes.
  mutable int mMeasuredWidth = -1;
  mutable int mMeasuredHeight = 0;
  mutable int mMeasuredRevision = -1;
};
