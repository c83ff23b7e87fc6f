// The merge of the layout files, on a small element tree read and written with Qt's XML streams.
#include "VxLayoutMerge.h"

#include <memory>
#include <vector>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include "VxPackedLayout.h"

namespace {

struct Node {
  QString mName;  // element name; empty for a text piece
  QXmlStreamAttributes mAttributes;
  QString mText;  // text piece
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

// Reads a layout file; aElements counts the elements of every file read so far.
NodePtr Parse(const QString& aPath, QString& aError, int& aElements) {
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
    if (reader.isDTD()) {
      aError = aPath + " declares a document type, which no layout has";
      return nullptr;
    }
    if (reader.isStartElement()) {
      if (static_cast<int>(open.size()) > VX_LAYOUT_DEPTH_MAX) {
        aError = aPath + " nests deeper than " + QString::number(VX_LAYOUT_DEPTH_MAX) + " levels";
        return nullptr;
      }
      if (++aElements > VX_LAYOUT_ELEMENTS_MAX) {
        aError = aPath + ": the layout would have more than " + QString::number(VX_LAYOUT_ELEMENTS_MAX) + " elements";
        return nullptr;
      }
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

  // Puts the included files in place below aParent, which stands at level aDepth of the merged layout.
  bool Expand(Node& aParent, int aDepth, QStringList& aStack) {
    if (aDepth > VX_LAYOUT_DEPTH_MAX) {
      mError = "the merged layout would nest deeper than " + QString::number(VX_LAYOUT_DEPTH_MAX) + " levels (" +
               aStack.join(" > ") + ")";
      return false;
    }
    for (auto& child : aParent.mChildren) {
      if (child->mName == "widget") {
        const QString file = IncludedFile(*child);
        if (!file.isEmpty()) {
          NodePtr replacement = Load(file, child->mAttributes.value("name").toString(), aDepth + 1, aStack);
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
      if (!child->mName.isEmpty() && !Expand(*child, aDepth + 1, aStack)) return false;
    }
    return true;
  }

  // Reads the included file aFile for a placeholder named aName at level aDepth.
  NodePtr Load(const QString& aFile, const QString& aName, int aDepth, QStringList& aStack) {
    if (aStack.contains(aFile)) {
      mError = "the layout files include each other: " + aStack.join(" > ") + " > " + aFile;
      return nullptr;
    }
    // Included files lie in the layout folder, and each stands in one place of the layout.
    if (!InFolder(aFile)) {
      mError = aStack.back() + " includes " + aFile + ", which lies outside the layout folder";
      return nullptr;
    }
    if (mIncluded.contains(Identity(aFile))) {
      mError = aStack.back() + " includes " + aFile + ", which is included already";
      return nullptr;
    }
    mIncluded.push_back(Identity(aFile));
    NodePtr ui = Parse(QDir(mFolder).filePath(aFile), mError, mElements);
    if (!ui) return nullptr;
    NodePtr top = ui->Child("widget");
    if (!aName.isEmpty() && top->mAttributes.value("name") != aName) {
      mError = aFile + " holds the widget \"" + top->mAttributes.value("name").toString() + "\" where \"" + aName +
               "\" is expected";
      return nullptr;
    }
    Gather(*ui);
    aStack.push_back(aFile);
    const bool ok = Expand(*top, aDepth, aStack);
    aStack.pop_back();
    return ok ? top : nullptr;
  }

  // The file that aFile names, however it is spelt ("page.ui", "./page.ui", a link to it).
  QString Identity(const QString& aFile) const {
    const QString path = QDir(mFolder).filePath(aFile);
    const QString canonical = QFileInfo(path).canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(path) : canonical;
  }

  // True when aFile names a file inside the layout folder (a plain relative name without "..", also
  // after links are followed).
  bool InFolder(const QString& aFile) const {
    if (aFile.isEmpty() || QDir::isAbsolutePath(aFile) || QDir::cleanPath(aFile).startsWith("..")) return false;
    const QString folder = QDir(mFolder).canonicalPath();
    const QString file = QFileInfo(QDir(mFolder).filePath(aFile)).canonicalFilePath();
    return file.isEmpty() || file.startsWith(folder + "/");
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
  QStringList mIncluded;  // the files read (Identity), the root file first
  int mElements = 0;      // elements of the layout files read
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
  NodePtr ui = Parse(QDir(aFolder).filePath(aRootFile), merger.mError, merger.mElements);
  if (!ui) {
    result.mError = merger.mError;
    return result;
  }
  merger.Gather(*ui);
  merger.mIncluded.push_back(merger.Identity(aRootFile));
  stack.push_back(aRootFile);
  // The root file's widget stands at level 2, below <ui>.
  if (!merger.Expand(*ui->Child("widget"), 2, stack)) {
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
  writer.writeComment(" Generated from app/layout/ by tvlayout: edit the files there, not this one. ");
  Write(writer, *ui);
  writer.writeEndDocument();
  result.mOk = true;
  return result;
}
