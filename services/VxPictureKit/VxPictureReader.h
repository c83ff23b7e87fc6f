// Reading pictures that come from files and downloads. Only the two formats the program uses are
// read, PNG and JPEG, told apart by their first bytes and decoded by that format's reader alone: no
// other image plugin ever sees the bytes (an SVG named ".png" is refused, not rendered). A picture is
// read only when the size in its header is at most VX_PICTURE_SIDE_MAX pixels a side, before a single
// pixel is decoded, so that no picture costs more than a few megabytes and milliseconds.
//
// A refused picture comes back as a null picture with the reason; the callers log it and show the
// transparent stand-in (VxPictureStandIn) or report their own failure.
#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <string>

// Twice the largest picture a page shows (a 512 x 512 cover), so that pictures stay sharp on screens
// at 200 %.
inline constexpr int VX_PICTURE_SIDE_MAX = 1024;
// Side of the transparent stand-in of a missing, empty or refused picture.
inline constexpr int VX_PICTURE_STAND_IN_SIDE = 256;

struct VxPictureReading {
  QImage mPicture;       // null when refused
  std::string mRefusal;  // why it was refused ("" when read), e.g. "it is neither a PNG nor a JPEG picture"
};

// The transparent stand-in: 256 x 256 pixels of (0, 0, 0, 0).
inline QImage VxPictureStandIn() {
  QImage picture(VX_PICTURE_STAND_IN_SIDE, VX_PICTURE_STAND_IN_SIDE, QImage::Format_ARGB32);
  picture.fill(QColor(0, 0, 0, 0));
  return picture;
}

// The format a picture's first bytes announce: "png", "jpeg", or nullptr for anything else.
inline const char* VxPictureFormatOf(const QByteArray& aFirstBytes) {
  static const QByteArray kPng("\x89PNG\r\n\x1a\n", 8);
  static const QByteArray kJpeg("\xff\xd8\xff", 3);
  if (aFirstBytes.startsWith(kPng)) return "png";
  if (aFirstBytes.startsWith(kJpeg)) return "jpeg";
  return nullptr;
}

// Reads the picture at the current position of an open device.
inline VxPictureReading VxReadPicture(QIODevice& aSource) {
  const char* format = VxPictureFormatOf(aSource.peek(8));
  if (format == nullptr) return {QImage(), "it is neither a PNG nor a JPEG picture"};
  QImageReader reader(&aSource, format);
  reader.setAutoDetectImageFormat(false);
  const QSize size = reader.size();
  if (!size.isValid() || size.isEmpty()) return {QImage(), "its size cannot be read"};
  if (size.width() > VX_PICTURE_SIDE_MAX || size.height() > VX_PICTURE_SIDE_MAX) {
    return {QImage(), "it is " + std::to_string(size.width()) + " x " + std::to_string(size.height()) +
                          " pixels, more than " + std::to_string(VX_PICTURE_SIDE_MAX) + " a side"};
  }
  QImage picture;
  if (!reader.read(&picture) || picture.isNull()) {
    return {QImage(), "it cannot be decoded (" + reader.errorString().toStdString() + ")"};
  }
  return {std::move(picture), ""};
}

// Reads a picture from bytes in memory (the bytes are not copied).
inline VxPictureReading VxReadPictureBytes(const std::uint8_t* aData, std::size_t aSize) {
  if (aData == nullptr || aSize == 0) return {QImage(), "it is empty"};
  const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(aData), static_cast<qsizetype>(aSize));
  QBuffer buffer;
  buffer.setData(bytes);
  buffer.open(QIODevice::ReadOnly);
  return VxReadPicture(buffer);
}

// Reads a picture file.
inline VxPictureReading VxReadPictureFile(const QString& aPath) {
  QFile file(aPath);
  if (!file.open(QIODevice::ReadOnly)) return {QImage(), "the file cannot be opened"};
  return VxReadPicture(file);
}
