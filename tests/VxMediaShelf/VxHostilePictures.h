// Pictures that the readers of downloaded and library pictures must refuse or read cheaply, made at
// run time from small texts: pictures of the program's own formats and sizes, pictures far larger than
// any page shows, other formats under a picture's name, and bombs of the PNG and JPEG formats.
#pragma once

#include <zlib.h>

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageWriter>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

using VxPictureBytes = std::vector<std::uint8_t>;

struct VxHostilePicture {
  std::string mName;
  VxPictureBytes mBytes;
  int mWidth = 0;  // of the picture read; 0: refused
  int mHeight = 0;
};

namespace vx_hostile_pictures {

inline void AppendU32(VxPictureBytes& aOut, std::uint32_t aValue) {
  for (int shift = 24; shift >= 0; shift -= 8) aOut.push_back(static_cast<std::uint8_t>(aValue >> shift));
}

inline void AppendChunk(VxPictureBytes& aOut, const char* aType, const VxPictureBytes& aBody) {
  AppendU32(aOut, static_cast<std::uint32_t>(aBody.size()));
  VxPictureBytes typed(aType, aType + 4);
  typed.insert(typed.end(), aBody.begin(), aBody.end());
  aOut.insert(aOut.end(), typed.begin(), typed.end());
  AppendU32(aOut, static_cast<std::uint32_t>(crc32(0, typed.data(), static_cast<uInt>(typed.size()))));
}

// A zlib stream (a gzip file with aGzip) of aTotal bytes that aFill writes, a block at a time (so that
// no block of the whole size is ever held).
inline VxPictureBytes Deflate(std::size_t aTotal, const std::function<void(std::vector<std::uint8_t>&)>& aFill,
                              bool aGzip = false) {
  z_stream stream{};
  deflateInit2(&stream, 9, Z_DEFLATED, aGzip ? 31 : 15, 9, Z_DEFAULT_STRATEGY);
  VxPictureBytes out;
  std::vector<std::uint8_t> block(1 << 16);
  std::vector<std::uint8_t> buffer(1 << 16);
  for (std::size_t done = 0; done < aTotal || stream.avail_in > 0;) {
    if (stream.avail_in == 0) {
      const std::size_t size = std::min(block.size(), aTotal - done);
      block.resize(size);
      aFill(block);
      done += size;
      stream.next_in = block.data();
      stream.avail_in = static_cast<uInt>(size);
    }
    stream.next_out = buffer.data();
    stream.avail_out = static_cast<uInt>(buffer.size());
    deflate(&stream, Z_NO_FLUSH);
    out.insert(out.end(), buffer.data(), buffer.data() + (buffer.size() - stream.avail_out));
  }
  for (int status = Z_OK; status != Z_STREAM_END;) {
    stream.next_out = buffer.data();
    stream.avail_out = static_cast<uInt>(buffer.size());
    status = deflate(&stream, Z_FINISH);
    out.insert(out.end(), buffer.data(), buffer.data() + (buffer.size() - stream.avail_out));
  }
  deflateEnd(&stream);
  return out;
}

// A PNG of 8-bit grey pixels, all 0, with the chunks aExtra before its pixels.
inline VxPictureBytes GreyPng(std::uint32_t aWidth, std::uint32_t aHeight, const VxPictureBytes& aExtra = {}) {
  VxPictureBytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  VxPictureBytes header;
  AppendU32(header, aWidth);
  AppendU32(header, aHeight);
  header.insert(header.end(), {8, 0, 0, 0, 0});  // 8 bits, grey, deflate, adaptive filters, no interlace
  AppendChunk(png, "IHDR", header);
  png.insert(png.end(), aExtra.begin(), aExtra.end());
  // Every row is its filter byte and its pixels, all 0.
  const std::size_t rows = static_cast<std::size_t>(aWidth + 1) * aHeight;
  AppendChunk(png, "IDAT",
              Deflate(rows, [](std::vector<std::uint8_t>& aBlock) { std::fill(aBlock.begin(), aBlock.end(), 0); }));
  AppendChunk(png, "IEND", {});
  return png;
}

inline VxPictureBytes Encoded(const QImage& aPicture, const char* aFormat, bool aProgressive = false,
                              int aQuality = -1) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, aFormat);
  writer.setProgressiveScanWrite(aProgressive);
  writer.setQuality(aQuality);
  writer.write(aPicture);
  return VxPictureBytes(bytes.begin(), bytes.end());
}

inline QImage Pattern(int aWidth, int aHeight) {
  QImage picture(aWidth, aHeight, QImage::Format_RGB32);
  for (int y = 0; y < aHeight; ++y) {
    for (int x = 0; x < aWidth; ++x) picture.setPixel(x, y, qRgb(x & 255, y & 255, (x * y) & 255));
  }
  return picture;
}

// A progressive JPEG of 1024 x 1024 pixels whose smallest scan is repeated until the file holds about
// 64 KB (some 1,500 scans, each of which the decoder applies to every block).
inline VxPictureBytes ManyScansJpeg() {
  QImage picture(1024, 1024, QImage::Format_RGB32);
  picture.fill(Qt::gray);
  for (int y = 0; y < 1024; y += 16) {
    for (int x = 0; x < 1024; ++x) picture.setPixel(x, y, qRgb(x & 255, y & 255, (x * y) & 255));
  }
  const VxPictureBytes jpeg = Encoded(picture, "jpeg", true, 5);
  const auto marker = [&](std::size_t aFrom, std::uint8_t aCode) {
    for (std::size_t at = aFrom; at + 1 < jpeg.size(); ++at) {
      if (jpeg[at] == 0xff && jpeg[at + 1] == aCode) return at;
    }
    return jpeg.size();
  };
  const std::size_t end = marker(0, 0xd9);
  std::size_t smallest = 0;
  std::size_t smallestSize = jpeg.size();
  for (std::size_t scan = marker(0, 0xda); scan < end;) {
    const std::size_t next = std::min(marker(scan + 2, 0xda), end);
    if (next - scan < smallestSize) {
      smallest = scan;
      smallestSize = next - scan;
    }
    scan = next;
  }
  VxPictureBytes bomb(jpeg.begin(), jpeg.begin() + static_cast<std::ptrdiff_t>(end));
  while (bomb.size() + smallestSize < 65000) {
    bomb.insert(bomb.end(), jpeg.begin() + static_cast<std::ptrdiff_t>(smallest),
                jpeg.begin() + static_cast<std::ptrdiff_t>(smallest + smallestSize));
  }
  bomb.insert(bomb.end(), {0xff, 0xd9});
  return bomb;
}

// A compressed text chunk that inflates to 64 MB.
inline VxPictureBytes TextBombChunk() {
  VxPictureBytes body = {'C', 'o', 'm', 'm', 'e', 'n', 't', 0, 0};
  const VxPictureBytes text =
      Deflate(64u << 20, [](std::vector<std::uint8_t>& aBlock) { std::fill(aBlock.begin(), aBlock.end(), 'a'); });
  body.insert(body.end(), text.begin(), text.end());
  VxPictureBytes chunk;
  AppendChunk(chunk, "zTXt", body);
  return chunk;
}

inline VxPictureBytes Bytes(const std::string& aText) { return VxPictureBytes(aText.begin(), aText.end()); }

}  // namespace vx_hostile_pictures

// True for the transparent 256 x 256 stand-in of a refused picture.
inline bool IsPictureStandIn(const QImage& aPicture) {
  return aPicture.size() == QSize(256, 256) && qAlpha(aPicture.pixel(128, 128)) == 0;
}

// The table of pictures; each case's name is also a file name.
inline std::vector<VxHostilePicture> HostilePictures() {
  using namespace vx_hostile_pictures;
  // 1000 x 1000 pixels (within the side bound) of a million translucent squares of that size: groups
  // that use the group before them ten times (the old readers took 16 s for it).
  std::string svg =
      R"(<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink")"
      R"( width="1000" height="1000"><g id="g0"><rect width="1000" height="1000" fill-opacity="0.5"/></g>)";
  for (int level = 1; level <= 6; ++level) {
    svg += "<g id=\"g" + std::to_string(level) + "\">";
    for (int use = 0; use < 10; ++use) svg += "<use xlink:href=\"#g" + std::to_string(level - 1) + "\"/>";
    svg += "</g>";
  }
  svg += "</svg>";
  const VxPictureBytes svgz = Deflate(
      svg.size(),
      [&](std::vector<std::uint8_t>& aBlock) {
        std::copy(svg.begin(), svg.begin() + static_cast<std::ptrdiff_t>(aBlock.size()), aBlock.begin());
      },
      true);
  const VxPictureBytes small = Encoded(Pattern(64, 48), "png");
  return {
      {"small.png", small, 64, 48},
      {"small.jpg", Encoded(Pattern(64, 48), "jpeg"), 64, 48},
      {"side-bound.png", GreyPng(1024, 1024), 1024, 1024},
      {"one-column-more.png", GreyPng(1025, 1), 0, 0},
      {"grey-5790.png", GreyPng(5790, 5790), 0, 0},
      {"svg-named.png", Bytes(svg), 0, 0},
      {"svgz-named.png", svgz, 0, 0},
      {"bitmap.png", Encoded(Pattern(64, 48), "bmp"), 0, 0},
      {"cut-after-header.png", VxPictureBytes(small.begin(), small.begin() + 33), 0, 0},
      {"cut-in-pixels.png",
       VxPictureBytes(small.begin(), small.begin() + static_cast<std::ptrdiff_t>(small.size() / 2)), 0, 0},
      {"many-scans.jpg", ManyScansJpeg(), 1024, 1024},
      {"text-bomb.png", GreyPng(16, 16, TextBombChunk()), 16, 16},
      {"no-picture.png", Bytes("This is no picture at all."), 0, 0},
  };
}
