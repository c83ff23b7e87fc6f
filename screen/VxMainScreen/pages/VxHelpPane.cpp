/*
 * Draws a help topic as a column of row widgets. Show asks the help port which topic to display,
 * and DrawTopic clears the pane and adds one widget for each row the port returns. The layout's
 * last item is a stretch that keeps the rows at the top; RowCount leaves it out, and the code that
 * adds, reads and removes rows relies on it staying last.
 */
#include "VxHelpPane.h"

#include <algorithm>

#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>

#include "VxMarkup.h"
#include "VxQ.h"
#include "VxWidgetFactory.h"

namespace {

// The initialiser registers the class during static initialisation, before a layout asks for it by
// name.
const bool kRegistered = VxRegisterWidgetClass<VxHelpPane>();

constexpr int kGapHeight = 10;
constexpr int kIconSize = 20;
constexpr int kCharacterSize = 128;
// The widest picture the help panel (200 pixels, margins and scroll bar taken off) shows whole; a wider
// one is drawn smaller, in its own proportions, so that it never widens the pane past the panel.
constexpr int kWidestPicture = 180;

// Multiplies before dividing, as integer division would otherwise give 0. 400 x 300 becomes 180 x
// 135; 1000 x 3 would get height 0, so it is raised to 1.
QSize FittedPictureSize(QSize aSize) {
  if (aSize.width() <= kWidestPicture) return aSize;
  return QSize(kWidestPicture, std::max(1, aSize.height() * kWidestPicture / aSize.width()));
}

QColor Colour(const std::array<double, 4>& aColour) {
  return QColor::fromRgbF(static_cast<float>(aColour[0]), static_cast<float>(aColour[1]),
                          static_cast<float>(aColour[2]), static_cast<float>(aColour[3]));
}

QLabel* RowLabel(const VxHelpRow& aRow, QWidget* aParent) {
  auto* label = new QLabel(aParent);
  label->setObjectName(QStringLiteral("helpText"));
  label->setTextFormat(Qt::RichText);
  label->setText(VxMarkupToHtml(VxQ(aRow.mText)));
  label->setWordWrap(true);
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  label->setOpenExternalLinks(false);
  label->setTextInteractionFlags(Qt::NoTextInteraction);
  QFont font = label->font();
  // A size of zero or less falls back to 15 pixels.
  font.setPixelSize(aRow.mFontSize > 0 ? aRow.mFontSize : 15);
  label->setFont(font);
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, Colour(aRow.mColour));
  label->setPalette(palette);
  label->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Minimum);
  return label;
}

// The label keeps its fixed size even when the picture is null, so a missing picture still takes
// its space. Proportions are ignored here: the caller has already settled the size.
QLabel* PictureLabel(const QImage& aPicture, QSize aSize, QWidget* aParent) {
  auto* label = new QLabel(aParent);
  label->setObjectName(QStringLiteral("helpPicture"));
  label->setFixedSize(aSize);
  if (!aPicture.isNull()) {
    label->setPixmap(QPixmap::fromImage(aPicture.scaled(aSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)));
  }
  return label;
}

}  // namespace

VxHelpPane::VxHelpPane(QWidget* aParent) : QWidget(aParent) {
  setObjectName(QStringLiteral("helpPane"));
  // Without this the Window colour set below would not be painted behind the rows.
  setAutoFillBackground(true);
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, QColor(0x20, 0x24, 0x2a));
  setPalette(palette);
  mLayout = new QVBoxLayout(this);
  mLayout->setContentsMargins(0, 0, 0, 0);
  mLayout->setSpacing(0);
  mLayout->addStretch(1);
}

bool VxHelpPane::Show(std::string_view aKey, bool aTransient) {
  if (!mHelp) return false;
  // No topic in the answer means nothing new to draw, so the rows already shown stay untouched.
  const std::optional<std::string> topic = aTransient ? mHelp->ShowPassingHelpTopic(aKey) : mHelp->ShowHelpTopic(aKey);
  if (!topic) return false;
  DrawTopic(*topic);
  return true;
}

void VxHelpPane::DrawTopic(const std::string& aTopic) {
  // Cleared before the lookup, so an unknown topic leaves an empty pane rather than the previous
  // topic's rows.
  Clear();
  if (!mHelp) return;
  const std::optional<std::vector<VxHelpRow>> rows = mHelp->HelpTopicRows(aTopic);
  if (!rows) return;
  for (const VxHelpRow& row : *rows) AddRow(row);
}

int VxHelpPane::RowCount() const { return mLayout->count() - 1; }

QWidget* VxHelpPane::Row(int aIndex) const {
  if (aIndex < 0 || aIndex >= RowCount()) return nullptr;
  return mLayout->itemAt(aIndex)->widget();
}

void VxHelpPane::Clear() {
  while (RowCount() > 0) {
    QLayoutItem* item = mLayout->takeAt(0);
    if (QWidget* widget = item->widget()) {
      // Deletion waits for the event loop, as the widget may still be handling an event. Until
      // then it remains a child of the pane, so it is hidden at once.
      widget->hide();
      widget->deleteLater();
    }
    // takeAt hands over the layout item, and deleting it does not delete its widget.
    delete item;
  }
}

// Needs a help port: head and picture rows use mHelp directly, and DrawTopic returns before this
// call when it is null.
void VxHelpPane::AddRow(const VxHelpRow& aRow) {
  auto* row = new QWidget(this);
  switch (aRow.mKind) {
    case VxHelpRowKind::Gap:
      row->setObjectName(QStringLiteral("helpGap"));
      row->setFixedHeight(kGapHeight);
      break;
    case VxHelpRowKind::Text: {
      row->setObjectName(QStringLiteral("helpTextRow"));
      auto* box = new QVBoxLayout(row);
      box->setContentsMargins(10, 5, 10, 5);
      box->setSpacing(5);
      box->addWidget(RowLabel(aRow, row));
      break;
    }
    case VxHelpRowKind::Head: {
      row->setObjectName(QStringLiteral("helpHeadRow"));
      auto* box = new QHBoxLayout(row);
      box->setContentsMargins(10, 5, 10, 5);
      box->setSpacing(5);
      const QImage icon = mHelp->HelpPicture(aRow.mIcon);
      box->addWidget(PictureLabel(icon, QSize(kIconSize, kIconSize), row), 0, Qt::AlignTop);
      box->addWidget(RowLabel(aRow, row), 1);
      break;
    }
    case VxHelpRowKind::Picture: {
      row->setObjectName(QStringLiteral("helpPictureRow"));
      auto* box = new QHBoxLayout(row);
      box->setContentsMargins(5, 5, 5, 5);
      box->setSpacing(0);
      QImage picture;
      // Kept when the named picture is missing; FittedPictureSize then makes it 180 x 180.
      QSize size(256, 256);
      if (aRow.mPicture == VX_HELP_CHARACTER_IMAGE) {
        picture = mHelp->GetCharacterPicture(VX_HELP_CHARACTER_PREFIX);
        size = QSize(kCharacterSize, kCharacterSize);
      } else {
        picture = mHelp->HelpPicture(aRow.mPicture);
        if (!picture.isNull()) size = picture.size();
      }
      box->addStretch(1);
      box->addWidget(PictureLabel(picture, FittedPictureSize(size), row));
      box->addStretch(1);
      break;
    }
  }
  // RowCount is also the stretch's index: with two rows the new one goes in at 2 and the stretch
  // moves to 3.
  mLayout->insertWidget(RowCount(), row);
}
