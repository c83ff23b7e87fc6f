// A one-line label that ends its text with "…" where the text is wider than the label, instead of
// cutting it off in the middle of a letter; a tool tip then shows the whole text. The text itself stays
// whole (text() answers it), so that whoever set it reads back what was set.
#pragma once

#include <QLabel>
#include <QString>

class VxElidedLabel : public QLabel {
  Q_OBJECT

 public:
  Q_INVOKABLE explicit VxElidedLabel(QWidget* aParent = nullptr);

  // The text as drawn at the label's present width, on one line.
  QString ShownText() const;
  // One line high, whatever the text holds.
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* aEvent) override;
  bool event(QEvent* aEvent) override;
};
