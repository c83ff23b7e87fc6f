/*
 * Shows a one-column list of names and, in a pane with OK and Cancel buttons, hands the picked
 * name to a handler. The pane fills the list from the names given at construction. OK reads the
 * last picked row back through the key it was stored under and passes the text on, while Cancel
 * calls its own handler.
 */
#include "VxPlainList.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "VxGuarded.h"
#include "VxWidgetFactory.h"

namespace {
// Exists only for its initializer, which registers the list class during static initialization.
const bool kRegistered = VxRegisterWidgetClass<VxSectionList>();
}

VxSectionList::VxSectionList(QWidget* aParent)
    : VxSelectableList(aParent, {{QString::fromLatin1(VX_SECTION_NAME_KEY)}}, 28, VxPickMemory::AfterHandler) {}

void VxSectionList::SetSectionNames(const std::vector<std::string>& aNames) {
  std::vector<VxRowRecord> rows;
  rows.reserve(aNames.size());
  for (const std::string& name : aNames) rows.push_back({{QString::fromLatin1(VX_SECTION_NAME_KEY), VxQ(name)}});
  SetRows(std::move(rows));
}

VxSectionPickPane::VxSectionPickPane(const std::vector<std::string>& aSectionNames, OkHandler aOk,
                                     CancelHandler aCancel, QWidget* aParent)
    : QWidget(aParent), mOk(std::move(aOk)), mCancel(std::move(aCancel)) {
  mList = new VxSectionList(this);
  mList->setObjectName(QStringLiteral("sectionList"));
  mList->setAccessibleName(QStringLiteral("Song parts"));
  mList->SetSectionNames(aSectionNames);
  mOkButton = new QPushButton(QStringLiteral("OK"), this);
  mOkButton->setObjectName(QStringLiteral("okButton"));
  mCancelButton = new QPushButton(QStringLiteral("Cancel"), this);
  mCancelButton->setObjectName(QStringLiteral("cancelButton"));

  connect(mOkButton, &QPushButton::clicked, this, [this] {
    if (!mOk) return;
    // Stays empty when no row was picked; the OK handler is called all the same and must accept
    // that.
    std::optional<std::string> name;
    if (const std::optional<VxRowRecord> picked = mList->LastPickedRow()) {
      name = picked->Value(QString::fromLatin1(VX_SECTION_NAME_KEY)).toString().toStdString();
    }
    VxRunGuarded("Section OK", [this, &name] { mOk(name); });
  });
  connect(mCancelButton, &QPushButton::clicked, this, [this] { VxRunGuarded("Section Cancel", mCancel); });

  auto* buttons = new QHBoxLayout();
  buttons->addStretch(1);
  buttons->addWidget(mCancelButton);
  buttons->addWidget(mOkButton);
  // Installing this layout on the pane also gives the pane ownership of the nested button row.
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(mList, 1);
  layout->addLayout(buttons);
}
