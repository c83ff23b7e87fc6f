#include "VxTextView.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include <QAbstractTextDocumentLayout>
#include <QEvent>
#include <QFontMetrics>
#include <QScrollBar>
#include <QTextDocument>
#include <QTextOption>

#include "VxWidgetFactory.h"

namespace {
const bool kRegistered = VxRegisterWidgetClass<VxTextView>();

// The width below which the view never asks to shrink, in average characters: a long text wraps
// instead of widening the page.
constexpr int kMinimumCharacters = 6;
// The width it asks for, in average characters, when its place leaves the choice to it.
constexpr int kPreferredCharacters = 28;
}  // namespace

VxTextView::VxTextView(QWidget* aParent) : QTextEdit(aParent) {
  setReadOnly(true);
  setAcceptRichText(false);
  setFrameShape(QFrame::NoFrame);
  setLineWrapMode(QTextEdit::WidgetWidth);
  setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  setTabChangesFocus(true);
  setContextMenuPolicy(Qt::DefaultContextMenu);
  document()->setDocumentMargin(0);
  viewport()->setAutoFillBackground(false);
  QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  policy.setHeightForWidth(true);
  setSizePolicy(policy);
  FollowText();
  connect(document(), &QTextDocument::contentsChanged, this, [this] {
    FollowText();
    updateGeometry();
  });
}

void VxTextView::FollowText() {
  // Tab reaches it as it reaches the controls: its text, which nothing bounds, may scroll, and with the
  // focus the keys scroll it and select in it; a screen reader meets it under its name. Tab itself goes
  // on to the next control. Without a text there is nothing to read, select or scroll: no stop.
  setFocusPolicy(document()->isEmpty() ? Qt::NoFocus : Qt::StrongFocus);
}

void VxTextView::SetMaximumLines(int aLines) {
  mMaximumLines = std::max(1, aLines);
  updateGeometry();
}

Qt::Alignment VxTextView::TextAlignment() const { return document()->defaultTextOption().alignment(); }

void VxTextView::SetTextAlignment(Qt::Alignment aAlignment) {
  // The document's own option, so that every text set later stands so too.
  QTextOption option = document()->defaultTextOption();
  option.setAlignment(aAlignment);
  document()->setDefaultTextOption(option);
}

int VxTextView::LineHeight() const { return QFontMetrics(document()->defaultFont()).lineSpacing(); }

int VxTextView::TextHeight(int aWidth) const {
  const int revision = document()->revision();
  if (aWidth == mMeasuredWidth && revision == mMeasuredRevision) return mMeasuredHeight;
  // The view's own document keeps the width of the view; a copy is laid out at the width asked for.
  std::unique_ptr<QTextDocument> copy(document()->clone());
  copy->setDefaultFont(document()->defaultFont());
  copy->setTextWidth(std::max(1, aWidth - 2 * frameWidth()));
  mMeasuredWidth = aWidth;
  mMeasuredRevision = revision;
  mMeasuredHeight = static_cast<int>(std::ceil(copy->documentLayout()->documentSize().height()));
  return mMeasuredHeight;
}

int VxTextView::heightForWidth(int aWidth) const {
  const int frame = 2 * frameWidth();
  const int line = LineHeight();
  const int most = mMaximumLines * line;
  return std::clamp(TextHeight(aWidth), line, most) + frame;
}

QSize VxTextView::sizeHint() const {
  const int width = kPreferredCharacters * fontMetrics().averageCharWidth() + 2 * frameWidth();
  return {width, heightForWidth(width)};
}

QSize VxTextView::minimumSizeHint() const {
  const int width = kMinimumCharacters * fontMetrics().averageCharWidth() + 2 * frameWidth();
  return {width, LineHeight() + 2 * frameWidth()};
}

void VxTextView::changeEvent(QEvent* aEvent) {
  QTextEdit::changeEvent(aEvent);
  if (aEvent->type() == QEvent::FontChange || aEvent->type() == QEvent::StyleChange) {
    mMeasuredWidth = -1;
    updateGeometry();
  }
}
