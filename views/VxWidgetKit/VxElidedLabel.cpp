#include "VxElidedLabel.h"

#include <QHelpEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <QToolTip>

#include "VxWidgetFactory.h"

namespace {
const bool kRegistered = VxRegisterWidgetClass<VxElidedLabel>();
}  // namespace

VxElidedLabel::VxElidedLabel(QWidget* aParent) : QLabel(aParent) {
  setTextFormat(Qt::PlainText);
  setWordWrap(false);
}

QString VxElidedLabel::ShownText() const {
  const int width = contentsRect().width() - 2 * margin() - (indent() > 0 ? indent() : 0);
  QString line = text();
  line.replace(QLatin1Char('\n'), QLatin1Char(' '));
  return fontMetrics().elidedText(line, Qt::ElideRight, width > 0 ? width : 0);
}

QSize VxElidedLabel::sizeHint() const {
  const int frame = 2 * (frameWidth() + margin());
  return {QLabel::sizeHint().width(), fontMetrics().height() + frame};
}

QSize VxElidedLabel::minimumSizeHint() const {
  const int frame = 2 * (frameWidth() + margin());
  return {QLabel::minimumSizeHint().width(), fontMetrics().height() + frame};
}

void VxElidedLabel::paintEvent(QPaintEvent* /*aEvent*/) {
  QPainter painter(this);
  QStyleOption option;
  option.initFrom(this);
  style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
  drawFrame(&painter);
  const QRect area = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
  style()->drawItemText(&painter, area, static_cast<int>(alignment()), palette(), isEnabled(), ShownText(),
                        foregroundRole());
}

bool VxElidedLabel::event(QEvent* aEvent) {
  if (aEvent->type() == QEvent::ToolTip && toolTip().isEmpty()) {
    auto* help = static_cast<QHelpEvent*>(aEvent);
    if (ShownText() != text()) {
      QToolTip::showText(help->globalPos(), text(), this);
    } else {
      QToolTip::hideText();
    }
    return true;
  }
  return QLabel::event(aEvent);
}
