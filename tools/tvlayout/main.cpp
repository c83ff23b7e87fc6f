// tvlayout: the build tool of the layout rules and the program's icons.
//   tvlayout merge <layout folder> <out.ui>      merges the layout files from "screens.ui" on into one
//   tvlayout pack <in.ui> <out settings.bin>      writes the packed layout file of a layout file
//   tvlayout icons <svg> <folder> <size>...       renders the program icon as <folder>/<size>.png
#include <cstdio>
#include <fstream>
#include <string>

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include "VxLayoutMerge.h"
#include "VxPackedLayout.h"

namespace {

int Fail(const std::string& aMessage) {
  std::fprintf(stderr, "tvlayout: %s\n", aMessage.c_str());
  return 1;
}

bool WriteFile(const std::string& aPath, const std::string& aBytes) {
  // Written beside the target and renamed over it, so that a build never leaves half a file.
  const std::string temporary = aPath + ".part";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(aBytes.data(), static_cast<std::streamsize>(aBytes.size()));
    if (!out) return false;
  }
  return std::rename(temporary.c_str(), aPath.c_str()) == 0;
}

int Merge(const QString& aFolder, const std::string& aOut) {
  const VxMergeResult result = MergeLayout(aFolder, "screens.ui");
  if (!result.mOk) return Fail(result.mError.toStdString());
  if (!WriteFile(aOut, result.mText.toStdString())) return Fail("cannot write " + aOut);
  return 0;
}

int Pack(const std::string& aIn, const std::string& aOut) {
  const VxLayoutText layout = ReadPlainLayout(aIn);
  if (layout.mCode != 0) return Fail(aIn + ": " + layout.mProblem);
  const std::vector<std::uint8_t> packed = PackLayoutText(layout.mText);
  if (!WriteFile(aOut, std::string(packed.begin(), packed.end()))) return Fail("cannot write " + aOut);
  return 0;
}

int Icons(const QString& aSvg, const QString& aFolder, const QStringList& aSizes) {
  QSvgRenderer renderer(aSvg);
  if (!renderer.isValid()) return Fail("cannot read " + aSvg.toStdString());
  for (const QString& text : aSizes) {
    bool ok = false;
    const int size = text.toInt(&ok);
    if (!ok || size <= 0) return Fail("not a size: " + text.toStdString());
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter);
    painter.end();
    const QString path = aFolder + "/" + text + ".png";
    if (!image.save(path, "PNG")) return Fail("cannot write " + path.toStdString());
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // The icons are rendered without a display.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication application(argc, argv);
  const QStringList arguments = QCoreApplication::arguments();
  if (arguments.size() == 4 && arguments[1] == "merge") return Merge(arguments[2], arguments[3].toStdString());
  if (arguments.size() == 4 && arguments[1] == "pack")
    return Pack(arguments[2].toStdString(), arguments[3].toStdString());
  if (arguments.size() >= 5 && arguments[1] == "icons") return Icons(arguments[2], arguments[3], arguments.mid(4));
  std::fprintf(stderr,
               "usage: tvlayout merge <layout folder> <out.ui>\n"
               "       tvlayout pack <in.ui> <out settings.bin>\n"
               "       tvlayout icons <svg> <folder> <size>...\n");
  return 2;
}
