// The media shelf: opens the read-only media library files (cover pictures, masks, fonts, word lists,
// help text and help pictures, character pictures), reads single resources from them, and composes
// cover pictures from cover descriptions.
//
// Pictures are handed out as QImage (QtGui only, no widgets); library pictures are read only through
// VxPictureReader.h (PNG and JPEG of bounded size). Composing covers and loading fonts need a
// QGuiApplication (tests and tools run with the "offscreen" platform).
#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QString>

#include <array>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "VxJsonText.h"
#include "VxMediaLibraryFile.h"
#include "VxPersistable.h"

class QPainter;

// ---- Status codes of opening a library (the "status" of ReadDirectoryBlock) ----
inline constexpr int VX_MEDIA_OPEN_OK = 0;
inline constexpr int VX_MEDIA_OPEN_SHORT = 31312760;   // fewer than 11 bytes
inline constexpr int VX_MEDIA_OPEN_BAD_ID = 41616382;  // the id bytes fail the check
inline constexpr int VX_MEDIA_OPEN_IO = 99102154;      // cannot open, read or position (missing file included)
// The block length is below 11, past the end of the file or absurdly large, or the directory does not
// match its kind's layout, or a record points outside the file.
inline constexpr int VX_MEDIA_OPEN_BAD_DIRECTORY = 57301846;

// ---- Codes of failed resource reads (ReportError on "LIBRARY") ----
inline constexpr int VX_MEDIA_READ_INDEX_FAILED = 80046722;
inline constexpr int VX_MEDIA_READ_NAME_FAILED = 51171676;
// A record whose bytes run past the end of its directory (only a record built by hand can have one).
inline constexpr int VX_MEDIA_READ_BAD_RECORD = 45730918;

// ---- Status codes of cover composition ----
inline constexpr int VX_COVER_OK = 0;
inline constexpr int VX_COVER_BAD_PICTURE1 = 96512101;  // first cover picture missing or not a picture
inline constexpr int VX_COVER_BAD_PICTURE2 = 49012935;  // second cover picture
inline constexpr int VX_COVER_BAD_MASK = 29001298;      // mask
// A key missing or of the wrong type, a layout index outside the table, a colour outside 0..255.
inline constexpr int VX_COVER_BAD_DESCRIPTION = 63018457;
inline constexpr int VX_COVER_SIZE_MISMATCH = 58120934;  // the two pictures and the mask differ in size
inline constexpr int VX_COVER_BAD_FONT = 71460322;       // a text's font is missing or cannot be loaded
// Unknown anchors of a text placement (ReportError on "TUVORA").
inline constexpr int VX_COVER_UNKNOWN_Y = 73564991;
inline constexpr int VX_COVER_UNKNOWN_X = 21179892;

// Cover side on which text positions are computed, base font size, shadow offset.
inline constexpr int VX_COVER_SIDE = 512;
inline constexpr int VX_COVER_BASE_FONT = 40;
inline constexpr int VX_COVER_SHADOW_OFFSET = 2;

// Status icon file names (program folder "resources/").
inline constexpr std::string_view VX_STATUS_ICON_OK = "status_ok.png";
inline constexpr std::string_view VX_STATUS_ICON_WARNING = "status_warning.png";

// What ReadDirectoryBlock returns: "status" and, with status 0, the header-and-directory block.
struct VxMediaOpenResult {
  int mStatus = VX_MEDIA_OPEN_IO;
  VxBytes mDirectory;           // key "directory"
  std::uint64_t mFileSize = 0;  // size of the file when it was opened
};

// One opened library: the version in its file name and its header-and-directory block.
struct VxMediaLibraryRecord {
  int mVersion = 0;  // key "version"
  VxBytes mDir;      // key "dir"
  bool IsEmpty() const { return mDir.empty(); }
};

// A numbered kind's libraries by library number, in the order they were opened.
using VxMediaCategory = std::vector<std::pair<int, VxMediaLibraryRecord>>;

// A font resource: its bytes (or none) and its 16-bit id (the width factor of the size fitting).
using VxFontPair = std::pair<std::optional<VxBytes>, int>;

// Where a text goes on a cover: vertical anchor ("t", "b", "c") and position, horizontal anchor
// ("l", "r", "c") and position, box width; positions and width are fractions of the cover side.
struct VxTextPlacement {
  std::string mVAnchor;
  double mVPos = 0.0;
  std::string mHAnchor;
  double mHPos = 0.0;
  double mWidth = 0.0;
};
// Artist placement first, album placement second.
using VxTextLayout = std::array<VxTextPlacement, 2>;

// The 14 text layouts of covers, in index order.
const std::vector<VxTextLayout>& CoverTextLayouts();

// A cover composition result: the picture (none on failure) and a status (0 = composed).
using VxCoverResult = std::pair<std::optional<QImage>, int>;

// A font loaded from a font library, ready to draw with.
struct VxCoverFont {
  QFont mFont;  // without a size; set the pixel size before use
  int mId = 0;  // the resource id of the font record
};

class VxMediaShelf : public VxPersistable {
 public:
  VxMediaShelf();
  VxMediaShelf(const VxMediaShelf&) = delete;
  VxMediaShelf& operator=(const VxMediaShelf&) = delete;
  ~VxMediaShelf() override;

  // ---- Construction and opening ----
  // Sets the library folder (no check, nothing read).
  void SetFolder(const std::string& aFolder);
  // Opens every media library of the pack plan: masks, images, fonts, then lang, help and tuvorans.
  // Returns 0, or at once the status of the first library that failed to open.
  [[nodiscard]] int OpenLibraries();

  // ---- Resource readers ----
  // Reads the header and directory of a library of the library folder. With a layout, the directory is
  // also checked against it and against the file's size (status VX_MEDIA_OPEN_BAD_DIRECTORY).
  VxMediaOpenResult ReadDirectoryBlock(const std::string& aName,
                                       std::optional<VxMediaLayout> aLayout = std::nullopt) const;
  // A resource by global index over the libraries of a category (kind word "image", "mask").
  std::optional<VxBytes> ReadResourceAt(const VxMediaCategory& aLibraries, std::string_view aKind,
                                        std::int64_t aIndex) const;
  // The same over libraries with 10-byte records (kind word "font"); returns (bytes, id), (none, 0) when
  // the resource is not there.
  VxFontPair ReadFontAt(const VxMediaCategory& aLibraries, std::string_view aKind, std::int64_t aIndex) const;
  // A resource of a named library by exact name; the first record of that name wins.
  std::optional<VxBytes> ReadNamedResource(const VxMediaLibraryRecord& aLibrary, std::string_view aKind,
                                           std::string_view aName) const;
  // The resource names of a named library that begin with a prefix (all for an empty prefix), in
  // directory order.
  std::vector<std::string> ListResourceNames(const VxMediaLibraryRecord& aLibrary, std::string_view aPrefix = "") const;
  // A named resource read as a picture (PNG or JPEG of at most VX_PICTURE_SIDE_MAX pixels a side,
  // VxPictureReader.h); a missing or empty resource gives a transparent 256 x 256 picture, and so does a
  // refused one, with a log line.
  QImage ReadPicture(const VxMediaLibraryRecord& aLibrary, std::string_view aKind, std::string_view aName) const;

  // ---- Getters ----
  // Number of text layouts (0 before opening, 14 after).
  int CountTextLayouts() const;
  std::optional<VxBytes> GetCoverMask(std::int64_t aIndex) const;        // mask by global number
  std::optional<VxBytes> GetCoverPicture(std::int64_t aIndex) const;     // cover picture by global number
  VxFontPair GetCoverFontResource(std::int64_t aIndex) const;            // font by global number
  std::optional<VxBytes> GetWordList(std::string_view aName) const;      // word list of "lang"
  std::optional<VxBytes> GetHelpResource(std::string_view aName) const;  // resource of "help"
  QImage GetHelpPicture(std::string_view aName) const;                   // picture of "help"
  // A character picture whose name begins with the prefix: the only match, or one drawn at random from
  // the system's random source. Transparent 256 x 256 when the library is not open, nothing matches or
  // the picture is refused (see VxPictureReader.h).
  QImage GetCharacterPicture(std::string_view aPrefix) const;
  // Status icon file name of a song, from its run-time status (GetLoadStatus of the song).
  template <typename TSong>
  std::string StatusIconOfSong(const TSong& aSong) const {
    return StatusIconForSongStatus(aSong.GetLoadStatus());
  }
  static std::string StatusIconForSongStatus(int aSongStatus);
  int CountCoverPictures() const;
  int CountCoverMasks() const;
  int CountCoverFonts() const;

  // ---- Cover composition ----
  // Composes the cover of a description: (picture, 0), or (none, status).
  VxCoverResult ComposeCover(const VxJson& aCover) const;
  // The fitted font size of a text for a font id and a base size; aBoxWidth is not used.
  static int FitFontSize(std::string_view aText, int aWidthFactor, int aBaseSize, int aBoxWidth);
  // The drawing position of a text whose box reaches aTextWidth to the right and aTextHeight down
  // from its origin (the left end of its ascender line).
  std::pair<int, int> TextPosition(const VxTextPlacement& aPlacement, int aTextWidth, int aTextHeight) const;

  // ---- Cover texts and covers as images ----
  // The 20-field cover text of a description (missing keys are written as 0 and "F").
  std::string CoverText(const VxJson& aCover) const;
  // A cover description from a cover text plus the artist and title; empty when the text is not a
  // version-1 cover text of 20 decimal fields.
  VxJson CoverFromText(std::string_view aCoverText, const std::string& aArtist, const std::string& aTitle) const;
  // The cover as a picture of aSize x aSize pixels (nearest neighbour; composed size for 0 or
  // below); a 64 x 64 transparent picture for an empty description, a 64 x 64 dark grey one when the
  // composition fails.
  QImage CoverImage(const VxJson& aCover, int aSize = 0) const;

  // ---- Picture helpers of the composition (also used by the avatar builder and the tests) ----
  // Mirrors or turns a picture by a transform code (2..6; anything else leaves it unchanged).
  static QImage ApplyTransform(const QImage& aPicture, std::int64_t aCode);
  // Lays aFirst over aSecond through aMask (alpha when it has one, grey value otherwise); all three of
  // one size. The result is 32-bit RGB, with alpha when aSecond has an alpha channel.
  static QImage BlendThroughMask(const QImage& aFirst, const QImage& aSecond, const QImage& aMask);
  // The font of a global font number, registered with the font database once per run.
  std::optional<VxCoverFont> LoadCoverFont(std::int64_t aFontNumber) const;
  // Right and bottom extent of a text drawn from the left end of its ascender line.
  static std::pair<int, int> MeasureCoverText(const QFont& aFont, const QString& aText);
  // Draws a text with its origin (left end of the ascender line) at a point.
  static void DrawCoverText(QPainter& aPainter, const QFont& aFont, const QString& aText, int aX, int aY,
                            const QColor& aColour);

  // ---- Read access to the opened libraries ----
  const std::string& LibraryFolder() const { return mLibraryFolder; }
  const VxMediaCategory& MaskLibraries() const { return mMaskLibraries; }
  const VxMediaCategory& ImageLibraries() const { return mImageLibraries; }
  const VxMediaCategory& FontLibraries() const { return mFontLibraries; }
  const VxMediaLibraryRecord& LangLibrary() const { return mLangLibrary; }
  const VxMediaLibraryRecord& HelpLibrary() const { return mHelpLibrary; }
  const VxMediaLibraryRecord& CharacterLibrary() const { return mCharacterLibrary; }
  const std::vector<VxTextLayout>& TextLayouts() const { return mTextLayouts; }

 private:
  std::string LibraryPath(const std::string& aFileName) const;
  std::optional<VxBytes> ReadSpan(const std::string& aFileName, std::uint32_t aOffset, std::uint32_t aSize,
                                  std::size_t aBlockLength, int aErrorCode) const;
  static int CountEntries(const VxMediaCategory& aCategory);
  int DrawOneText(QPainter& aPainter, const std::string& aText, std::int64_t aFont, const VxTextPlacement& aPlacement,
                  bool aDarkShadow, std::int64_t aShadowKind, const QColor& aColour) const;

  std::string mLibraryFolder;
  VxMediaCategory mMaskLibraries;
  VxMediaCategory mImageLibraries;  // cover picture libraries
  VxMediaCategory mFontLibraries;
  VxMediaLibraryRecord mLangLibrary;       // "lang"
  VxMediaLibraryRecord mHelpLibrary;       // "help"
  VxMediaLibraryRecord mCharacterLibrary;  // "tuvorans"
  std::vector<VxTextLayout> mTextLayouts;  // text layouts of covers

  // Fonts registered with the font database, by global font number (none: could not be loaded).
  mutable std::mutex mFontLock;
  mutable std::map<std::int64_t, std::optional<VxCoverFont>> mFonts;
};
