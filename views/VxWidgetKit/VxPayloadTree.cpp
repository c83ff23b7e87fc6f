#include "VxPayloadTree.h"

#include <exception>
#include <typeinfo>

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>

#include "VxRowList.h"
#include "VxWidgetFactory.h"

namespace {
const bool kRegistered = VxRegisterWidgetClass<VxPayloadTree>();
}

VxPayloadTreeNode::VxPayloadTreeNode(const QString& aText) : QTreeWidgetItem(kNodeType) { setText(0, aText); }

VxPayloadTree::VxPayloadTree(QWidget* aParent) : QTreeWidget(aParent) {
  setColumnCount(1);
  setHeaderHidden(true);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
}

QString VxPayloadTree::TreeNameText() const { return VxQ(mTreeName); }
void VxPayloadTree::SetTreeNameText(const QString& aName) { mTreeName = aName.toStdString(); }

void VxPayloadTree::ReportNode(const VxPayloadTreeNode& aNode) {
  if (mHandler) mHandler(mTreeName, aNode.Payload());
}

QTreeWidgetItem* VxPayloadTree::LastReported() const {
  return mLastReported.isValid() ? itemFromIndex(mLastReported) : nullptr;
}

void VxPayloadTree::mousePressEvent(QMouseEvent* aEvent) {
  QTreeWidget::mousePressEvent(aEvent);
  ReportSelection();
}

void VxPayloadTree::keyPressEvent(QKeyEvent* aEvent) {
  QTreeWidget::keyPressEvent(aEvent);
  ReportSelection();
}

void VxPayloadTree::ReportSelection() {
  const QList<QTreeWidgetItem*> selected = selectedItems();
  QTreeWidgetItem* item = selected.isEmpty() ? nullptr : selected.front();
  if (!item || item == LastReported()) return;
  // Only nodes of exactly the payload class count, not classes derived from it.
  if (item->type() != VxPayloadTreeNode::kNodeType || typeid(*item) != typeid(VxPayloadTreeNode)) return;
  const QPersistentModelIndex node(indexFromItem(item));
  try {
    ReportNode(static_cast<const VxPayloadTreeNode&>(*item));
    mLastReported = node;
  } catch (const std::exception& aError) {
    qWarning("The report of the tree \"%s\" failed: %s", mTreeName.c_str(), aError.what());
  }
}
