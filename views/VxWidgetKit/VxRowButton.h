// A flat button that covers a row: what the layout file puts inside it (a label with the row's text) is
// drawn on it but takes neither clicks nor the focus, so a click anywhere in the row presses the button
// and Tab stops once in the row, at the button, which Space and Enter press. Its size is that of what it
// holds. The button has no caption of its own: its owner gives it the accessible name a screen reader
// announces.
#pragma once

#include <QPushButton>
#include <QSize>

class QChildEvent;

class VxRowButton : public QPushButton {
  Q_OBJECT

 public:
  Q_INVOKABLE explicit VxRowButton(QWidget* aParent = nullptr);

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void childEvent(QChildEvent* aEvent) override;
};
