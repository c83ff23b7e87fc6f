// Helpers of the widget tests: letting Qt handle what is pending, clicking rows of the row lists, and
// writing pictures of widgets for docs/images into the folder VX_PICTURE_DIR names.
#pragma once

#include <chrono>
#include <functional>
#include <string>

#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QTest>
#include <QWidget>

#include "VxRowList.h"

// Handles the pending events, deferred deletions included.
inline void VxSettle() {
  for (int i = 0; i < 3; ++i) {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
  }
}

// Handles events until aDone answers true or aLimit passed; returns aDone's last answer.
inline bool VxWaitFor(const std::function<bool()>& aDone, std::chrono::milliseconds aLimit = std::chrono::seconds(5)) {
  const auto end = std::chrono::steady_clock::now() + aLimit;
  while (!aDone()) {
    if (std::chrono::steady_clock::now() > end) return false;
    QApplication::processEvents(QEventLoop::AllEvents, 20);
    QTest::qWait(5);
  }
  return true;
}

// A left click in the middle of a row of a row list, as the user makes it.
inline void VxClickRow(VxSelectableList& aList, int aRow) {
  aList.scrollTo(aList.RowModel()->index(aRow));
  QTest::mouseClick(aList.viewport(), Qt::LeftButton, Qt::NoModifier, aList.RowRect(aRow).center());
}

// The folder that the picture writers (vx_picture_writer) write to, empty when none is named.
inline QString VxPictureFolder() { return qEnvironmentVariable("VX_PICTURE_DIR"); }

// Shows a widget at a size, lets it lay out and writes its picture as <folder>/<name>.png.
inline bool VxWritePicture(QWidget& aWidget, const QSize& aSize, const QString& aName) {
  const QString folder = VxPictureFolder();
  if (folder.isEmpty()) return false;
  QDir().mkpath(folder);
  aWidget.resize(aSize);
  aWidget.show();
  VxSettle();
  QTest::qWait(50);
  VxSettle();
  return aWidget.grab().save(folder + QLatin1Char('/') + aName + QStringLiteral(".png"));
}
