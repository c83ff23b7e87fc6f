#include "VxDropDownList.h"

#include <algorithm>

#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QVBoxLayout>

#include "VxRowList.h"
#include "VxWidgetFactory.h"

namespace {
const bool kRegistered = VxRegisterWidgetClass<VxDropDownList>();
}

VxDropDownList::VxDropDownList(QWidget* aParent) : QFrame(aParent, Qt::Popup) { Build(); }

VxDropDownList::VxDropDownList(std::string aMenuId, PickHandler aOwner, QWidget* aParent)
    : QFrame(aParent, Qt::Popup), mMenuId(std::move(aMenuId)), mOwner(std::move(aOwner)) {
  Build();
}

void VxDropDownList::Build() {
  setFrameShape(QFrame::StyledPanel);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(1, 1, 1, 1);
  mScroll = new QScrollArea(this);
  mScroll->setFrameShape(QFrame::NoFrame);
  mScroll->setWidgetResizable(true);
  mScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // The entries take the keyboard focus; the area that scrolls them is no stop of its own.
  mScroll->setFocusPolicy(Qt::NoFocus);
  mColumn = new QWidget(mScroll);
  mColumnLayout = new QVBoxLayout(mColumn);
  mColumnLayout->setContentsMargins(0, 0, 0, 0);
  mColumnLayout->setSpacing(0);
  mColumnLayout->addStretch(1);
  mScroll->setWidget(mColumn);
  layout->addWidget(mScroll);
}

QString VxDropDownList::MenuIdText() const { return VxQ(mMenuId); }
void VxDropDownList::SetMenuIdText(const QString& aMenuId) { mMenuId = aMenuId.toStdString(); }

void VxDropDownList::SetEntries(std::vector<std::string> aEntries) {
  for (QPushButton* button : mButtons) delete button;
  mButtons.clear();
  mEntries = std::move(aEntries);
  for (std::size_t i = 0; i < mEntries.size(); ++i) {
    auto* button = new QPushButton(VxQ(mEntries[i]), mColumn);
    button->setObjectName(QStringLiteral("dropDownEntry%1").arg(i));
    button->setFixedHeight(kEntryHeight);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    button->setFlat(true);
    button->setStyleSheet(QStringLiteral("text-align: left; padding-left: 8px;"));
    const int position = static_cast<int>(i);
    connect(button, &QPushButton::clicked, this, [this, position] { PickEntry(position); });
    mColumnLayout->insertWidget(static_cast<int>(i), button);
    mButtons.push_back(button);
  }
}

QPushButton* VxDropDownList::EntryButton(int aPosition) const {
  if (aPosition < 0 || aPosition >= static_cast<int>(mButtons.size())) return nullptr;
  return mButtons[static_cast<std::size_t>(aPosition)];
}

void VxDropDownList::OpenBelow(QWidget* aAnchor) {
  int width = aAnchor ? aAnchor->width() : 160;
  for (const QPushButton* button : mButtons) width = std::max(width, button->sizeHint().width() + 24);
  const int content = std::max(1, static_cast<int>(mButtons.size())) * kEntryHeight + 2;
  const int height = std::min(content, kMaxHeight);
  resize(width, height);
  QPoint at = aAnchor ? aAnchor->mapToGlobal(QPoint(0, aAnchor->height())) : QPoint(0, 0);
  if (aAnchor) {
    const QScreen* screen = aAnchor->screen();
    if (screen && at.y() + height > screen->availableGeometry().bottom()) {
      at = aAnchor->mapToGlobal(QPoint(0, -height));
    }
  }
  move(at);
  show();
  raise();
}

void VxDropDownList::PickEntry(int aPosition) {
  if (aPosition < 0 || aPosition >= static_cast<int>(mEntries.size())) return;
  hide();
  if (mOwner) mOwner(mMenuId, aPosition);
}

bool VxDropDownList::PickEntryText(const std::string& aText) {
  const auto it = std::find(mEntries.begin(), mEntries.end(), aText);
  if (it == mEntries.end()) return false;
  PickEntry(static_cast<int>(it - mEntries.begin()));
  return true;
}
