// The merge of the layout fragments, on a small element tree read and written with Qt's XML streams.
#include "VxLayoutMerge.h"

#include <memory>
#include <vector>

#include <QDir>
#include <QFile>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace {

struct Node {
  QString mName;                         // element name; empty for a text piece
  QXmlStreamAttributes mAttributes;
  QString mText;                         // text piece
  std::vector<std::shared_ptr<Node>> mChildren;

  std::shared_ptr<Node> Child(const QString& aName) const {
    for (const auto& child : mChildren) {
      if (child->mName == aName) return child;
    }
    return nullptr;
  }
  QString Text() const {
    QString text;
    for (const auto& child : mChildren) {
      if (child->mName.isEmpty()) text += child->mText;
    }
    return text;
  }
};
using NodePtr = std::shared_ptr<Node>;

NodePtr Parse(const QString& aPath, QString& aError) {
  QFile file(aPath);
  if (!file.open(QIODevice::ReadOnly)) {
    aError = "cannot read " + aPath;
    return nullptr;
  }
  QXmlStreamReader reader(&file);
  auto document = std::make_shared<Node>();
  std::vector<NodePtr> open{document};
  while (!reader.atEnd()) {
    reader.readNext();
    if (reader.isStartElement()) {
      auto node = std::make_shared<Node>();
      node->mName = reader.name().toString();
      node->mAttributes = reader.attributes();
      open.back()->mChildren.push_back(node);
      open.push_back(node);
    } else if (reader.isEndElement()) {
      open.pop_back();
    } else if (reader.isCharacters() && !reader.isWhitespace()) {
      auto text = std::make_shared<Node>();
      text->mText = reader.text().toString();
      open.back()->mChildren.push_back(text);
    }
  }
  if (reader.hasError()) {
    aError = aPath + ":" + QString::number(reader.lineNumber()) + ": " + reader.errorString();
    return nullptr;
  }
  NodePtr ui = document->Child("ui");
  if (!ui || !ui->Child("widget")) {
    aError = aPath + " holds no layout";
    return nullptr;
  }
  return ui;
}

// The file a placeholder includes, or empty.
QString IncludedFile(const Node& aWidget) {
  for (const auto& child : aWidget.mChildren) {
    if (child->mName == "property" && child->mAttributes.value("name") == QLatin1String("vxInclude")) {
      if (NodePtr text = child->Child("string")) return text->Text().trimmed();
    }
  }
  return {};
}

class Merger {
 public:
  explicit Merger(QString aFolder) : mFolder(std::move(aFolder)) {}

  bool Expand(Node& aParent, QStringList& aStack) {
    for (auto& child : aParent.mChildren) {
      if (child->mName == "widget") {
        const QString file = IncludedFile(*child);
        if (!file.isEmpty()) {
          NodePtr replacement = Load(file, child->mAttributes.value("name").toString(), aStack);
          if (!replacement) return false;
          // The placeholder's attributes (a tab's title) belong to the page in its new place.
          std::vector<NodePtr> children;
          for (const auto& kept : child->mChildren) {
            if (kept->mName == "attribute") children.push_back(kept);
          }
          children.insert(children.end(), replacement->mChildren.begin(), replacement->mChildren.end());
          replacement->mChildren = std::move(children);
          child = replacement;
          continue;
        }
      }
      if (!child->mName.isEmpty() && !Expand(*child, aStack)) return false;
    }
    return true;
  }

  NodePtr Load(const QString& aFile, const QString& aName, QStringList& aStack) {
    if (aStack.contains(aFile)) {
      mError = "the fragments include each other: " + aStack.join(" > ") + " > " + aFile;
      return nullptr;
    }
    NodePtr ui = Parse(QDir(mFolder).filePath(aFile), mError);
    if (!ui) return nullptr;
    NodePtr top = ui->Child("widget");
    if (!aName.isEmpty() && top->mAttributes.value("name") != aName) {
      mError = aFile + " holds the widget \"" + top->mAttributes.value("name").toString() + "\" where \"" + aName +
               "\" is expected";
      return nullptr;
    }
    Gather(*ui);
    aStack.push_back(aFile);
    const bool ok = Expand(*top, aStack);
    aStack.pop_back();
    return ok ? top : nullptr;
  }

  void Gather(const Node& aUi) {
    NodePtr customs = aUi.Child("customwidgets");
    if (!customs) return;
    for (const auto& custom : customs->mChildren) {
      NodePtr cls = custom->Child("class");
      if (!cls || mClasses.contains(cls->Text())) continue;
      mClasses.push_back(cls->Text());
      mCustoms.push_back(custom);
    }
  }

  QString mFolder;
  QString mError;
  QStringList mClasses;
  std::vector<NodePtr> mCustoms;
};

void Write(QXmlStreamWriter& aWriter, const Node& aNode) {
  if (aNode.mName.isEmpty()) {
    aWriter.writeCharacters(aNode.mText);
    return;
  }
  aWriter.writeStartElement(aNode.mName);
  aWriter.writeAttributes(aNode.mAttributes);
  for (const auto& child : aNode.mChildren) Write(aWriter, *child);
  aWriter.writeEndElement();
}

}  // namespace

VxMergeResult MergeLayout(const QString& aFolder, const QString& aRootFile) {
  VxMergeResult result;
  Merger merger(aFolder);
  QStringList stack;
  NodePtr ui = Parse(QDir(aFolder).filePath(aRootFile), merger.mError);
  if (!ui) {
    result.mError = merger.mError;
    return result;
  }
  merger.Gather(*ui);
  stack.push_back(aRootFile);
  if (!merger.Expand(*ui->Child("widget"), stack)) {
    result.mError = merger.mError;
    return result;
  }
  // One declaration of every custom widget class, replacing the root file's own.
  auto customs = std::make_shared<Node>();
  customs->mName = "customwidgets";
  customs->mChildren = merger.mCustoms;
  bool placed = false;
  for (auto& child : ui->mChildren) {
    if (child->mName == "customwidgets") {
      child = customs;
      placed = true;
    }
  }
  if (!placed) ui->mChildren.push_back(customs);

  QXmlStreamWriter writer(&result.mText);
  writer.setAutoFormatting(true);
  writer.setAutoFormattingIndent(1);
  writer.writeStartDocument();
  writer.writeComment(" Generated from app/layout/ by tvlayout: edit the fragments there, not this file. ");
  Write(writer, *ui);
  writer.writeEndDocument();
  result.mOk = true;
  return result;
}
