// A tree of labelled nodes, some of which carry a value of their owner's (the payload). When a click
// or a key selects a payload node other than the one reported last, the tree reports that node's
// payload, with the tree's name, to its pick handler; so the owner hears of each change once.
// Selecting a node of any other class reports nothing and leaves the last reported node as it was. A
// node selected by code is reported at the next click or key that reaches the tree.
#pragma once

#include <any>
#include <functional>
#include <string>

#include <QPersistentModelIndex>
#include <QTreeWidget>

// A node that carries a payload (none until SetPayload).
class VxPayloadTreeNode : public QTreeWidgetItem {
 public:
  static constexpr int kNodeType = QTreeWidgetItem::UserType + 101;

  explicit VxPayloadTreeNode(const QString& aText);

  void SetPayload(std::any aPayload) { mPayload = std::move(aPayload); }
  const std::any& Payload() const { return mPayload; }

 private:
  std::any mPayload;
};

class VxPayloadTree : public QTreeWidget {
  Q_OBJECT
  Q_PROPERTY(QString treeName READ TreeNameText WRITE SetTreeNameText)

 public:
  // Receives a report: the tree's name and the selected node's payload.
  using PickHandler = std::function<void(const std::string& aTreeName, const std::any& aPayload)>;

  Q_INVOKABLE explicit VxPayloadTree(QWidget* aParent = nullptr);

  void SetTreeName(std::string aName) { mTreeName = std::move(aName); }
  const std::string& TreeName() const { return mTreeName; }
  void SetPickHandler(PickHandler aHandler) { mHandler = std::move(aHandler); }

  // Reports a node's payload to the pick handler (nothing without a handler).
  void ReportNode(const VxPayloadTreeNode& aNode);
  // The node reported last, or nullptr (also after it was removed from the tree).
  QTreeWidgetItem* LastReported() const;

 protected:
  void mousePressEvent(QMouseEvent* aEvent) override;
  void keyPressEvent(QKeyEvent* aEvent) override;

 private:
  QString TreeNameText() const;
  void SetTreeNameText(const QString& aName);
  // Reports the selected node when it is a payload node other than the one reported last.
  void ReportSelection();

  std::string mTreeName;
  PickHandler mHandler;
  QPersistentModelIndex mLastReported;
};
