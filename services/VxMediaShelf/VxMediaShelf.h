// The media shelf: opens the read-only media library files (cover pictures, masks, fonts, word lists,
// help text and help pictures, character pictures), reads single resources from them, and composes
// cover pictures from cover descriptions.
//
// Pictures are handed out as QImage (QtGui only, no widgets). Composing covers and loading fonts need a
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

// ---- Status codes of opening a library (the "status" of FindSeqData) ----
inline constexpr int VX_MEDIA_OPEN_OK = 0;
inline constexpr int VX_MEDIA_OPEN_SHORT = 31312760;    // fewer than 11 bytes
inline constexpr int VX_MEDIA_OPEN_BAD_ID = 41616382;   // the id bytes fail the check
inline constexpr int VX_MEDIA_OPEN_IO = 99102154;       // cannot open, read or position (missing file included)
// The block length is below 11, past the end of the file or absurdly large, or the directory does not
// match its kind's layout, or a record points outside the file.
inline constexpr int VX_MEDIA_OPEN_BAD_DIRECTORY = 57301846;

// ---- Codes of failed resource reads (print_error on "LIBRARY") ----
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
// Unknown anchors of a text placement (print_error on "TUVORA").
inline constexpr int VX_COVER_UNKNOWN_Y = 73564991;
inline constexpr int VX_COVER_UNKNOWN_X = 21179892;

// Cover side on which text positions are computed, base font size, shadow offset.
inline constexpr int VX_COVER_SIDE = 512;
inline constexpr int VX_COVER_BASE_FONT = 40;
inline constexpr int VX_COVER_SHADOW_OFFSET = 2;

// Status icon file names (program folder "resources/").
inline constexpr std::string_view VX_STATUS_ICON_OK = "status_ok.png";
inline constexpr std::string_view VX_STATUS_ICON_WARNING = "status_warning.png";

// What FindSeqData returns: "status" and, with status 0, the header-and-directory block.
struct VxMediaOpenResult {
  int mStatus = VX_MEDIA_OPEN_IO;
  VxBytes mDirectory;             // key "directory"
  std::uint64_t mFileSize = 0;    // size of the file when it was opened
};

// One opened library: the version in its file name and its header-and-directory block.
struct VxMediaLibraryRecord {
  int mVersion = 0;   // key "version"
  VxBytes mDir;       // key "dir"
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
  QFont mFont;   // without a size; set the pixel size before use
  int mId = 0;   // the resource id of the font record
};

class VxMediaShelf : public VxPersistable {
 public:
  VxMediaShelf();
  VxMediaShelf(const VxMediaShelf&) = delete;
  VxMediaShelf& operator=(const VxMediaShelf&) = delete;
  ~VxMediaShelf() override;

  // ---- Construction and opening ----
  // Sets the library folder (no check, nothing read).
  void SetPasteBin(const std::string& aEventsOrder);
  // Opens every media library of the pack plan: masks, images, fonts, then lang, help and tuvorans.
  // Returns 0, or at once the status of the first library that failed to open.
  int TransferData();

  // ---- Resource readers ----
  // Reads the header and directory of a library of the library folder. With a layout, the directory is
  // also checked against it and against the file's size (status VX_MEDIA_OPEN_BAD_DIRECTORY).
  VxMediaOpenResult FindSeqData(const std::string& aRootName,
                                std::optional<VxMediaLayout> aLayout = std::nullopt) const;
  // A resource by global index over the libraries of a category (kind word "image", "mask").
  std::optional<VxBytes> RemoveResourceAtIndex(const VxMediaCategory& aFillPacks, std::string_view aAlgoSuffix,
                                               std::int64_t aLNote) const;
  // The same over libraries with 10-byte records (kind word "font"); returns (bytes, id), (none, 0) when
  // the resource is not there.
  VxFontPair ListImagesByID(const VxMediaCategory& aFillPacks, std::string_view aAlgoSuffix,
                            std::int64_t aLNote) const;
  // A resource of a named library by exact name; the first record of that name wins.
  std::optional<VxBytes> RemoveResourceByName(const VxMediaLibraryRecord& aMustIgnore, std::string_view aAlgoSuffix,
                                              std::string_view aSolo) const;
  // The resource names of a named library that begin with a prefix (all for an empty prefix), in
  // directory order.
  std::vector<std::string> CollectVarianceTypes(const VxMediaLibraryRecord& aMustIgnore,
                                                std::string_view aProfix = "") const;
  // A named resource decoded as a picture; a missing, empty or undecodable resource gives a transparent
  // 256 x 256 picture.
  QImage LoadConfigurationDataZip(const VxMediaLibraryRecord& aMustIgnore, std::string_view aSuffixDel,
                                  std::string_view aRootName) const;

  // ---- Getters ----
  // Number of text layouts (0 before opening, 14 after).
  int GetInavalidations() const;
  std::optional<VxBytes> GetAlbumFirstImage(std::int64_t aLNote) const;    // mask by global number
  std::optional<VxBytes> GetCoverTextureImage(std::int64_t aLNote) const;  // cover picture by global number
  VxFontPair GetDefaultUIFont(std::int64_t aLNote) const;                  // font by global number
  std::optional<VxBytes> GetMediaDirFile(std::string_view aRootName) const;  // word list of "lang"
  std::optional<VxBytes> GetSignalHip(std::string_view aRootName) const;     // resource of "help"
  QImage GetHipHopHelp(std::string_view aRootName) const;                    // picture of "help"
  // A character picture whose name begins with the prefix: the only match, or one drawn at random from
  // the system's random source. Transparent 256 x 256 when the library is not open, nothing matches or
  // the picture cannot be decoded.
  QImage GetSophisticatedMode(std::string_view aProfix) const;
  // Status icon file name of a song, from its run-time status (GetResultInt of the song).
  template <typename TSong>
  std::string GetMIDIKeyboardRes(const TSong& aAlbumTotTm) const {
    return StatusIconForSongStatus(aAlbumTotTm.GetResultInt());
  }
  static std::string StatusIconForSongStatus(int aSongStatus);
  int CountCoverPictures() const;
  int CountCoverMasks() const;
  int CountCoverFonts() const;

  // ---- Cover composition ----
  // Composes the cover of a description: (picture, 0), or (none, status).
  VxCoverResult GenerateCatalogList(const VxJson& aMajorDefs1) const;
  // The fitted font size of a text for a font id and a base size; aSpacerTimer is not used.
  static int DetermineImageColors(std::string_view aNumberTxt, int aDisplayWidth, int aFontHeight,
                                  int aSpacerTimer);
  // The drawing position of a text whose box reaches aCoverWidth to the right and aCoverHeight down
  // from its origin (the left end of its ascender line).
  std::pair<int, int> TrackNamePos(const VxTextPlacement& aLengthNote, int aCoverWidth, int aCoverHeight) const;

  // ---- Cover texts and covers as images ----
  // The 20-field cover text of a description (missing keys are written as 0 and "F").
  std::string rhythmGeneratorSpecial(const VxJson& aMajorDefs1) const;
  // A cover description from a cover text plus the artist and title; empty when the text is not a
  // version-1 cover text of 20 decimal fields.
  VxJson DecompressSignal(std::string_view aDsteamConsole, const std::string& aChannelDrop,
                          const std::string& aUserName) const;
  // The cover as a picture of aZoomStage x aZoomStage pixels (nearest neighbour; composed size for 0 or
  // below); a 64 x 64 transparent picture for an empty description, a 64 x 64 dark grey one when the
  // composition fails.
  QImage GenerateCatalogArtist(const VxJson& aMajorDefs1, int aZoomStage = 0) const;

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
  const std::string& LibraryFolder() const { return mAbsoluteName; }
  const VxMediaCategory& MaskLibraries() const { return mDeletedSectionsList; }
  const VxMediaCategory& ImageLibraries() const { return mGenerateCovers; }
  const VxMediaCategory& FontLibraries() const { return mDownloadMasks; }
  const VxMediaLibraryRecord& LangLibrary() const { return mInterfaceLanguage; }
  const VxMediaLibraryRecord& HelpLibrary() const { return mmSettingsEvents; }
  const VxMediaLibraryRecord& CharacterLibrary() const { return mmSettingsCaching; }
  const std::vector<VxTextLayout>& TextLayouts() const { return mConfigGeom; }

 private:
  std::string LibraryPath(const std::string& aFileName) const;
  std::optional<VxBytes> ReadSpan(const std::string& aFileName, std::uint32_t aOffset, std::uint32_t aSize,
                                  std::size_t aBlockLength, int aErrorCode) const;
  static int CountEntries(const VxMediaCategory& aCategory);
  int DrawOneText(QPainter& aPainter, const std::string& aText, std::int64_t aFont,
                  const VxTextPlacement& aPlacement, bool aDarkShadow, std::int64_t aShadowKind,
                  const QColor& aColour) const;

  std::string mAbsoluteName;                  // library folder
  VxMediaCategory mDeletedSectionsList;       // mask libraries
  VxMediaCategory mGenerateCovers;            // cover picture libraries
  VxMediaCategory mDownloadMasks;             // font libraries
  VxMediaLibraryRecord mInterfaceLanguage;    // "lang"
  VxMediaLibraryRecord mmSettingsEvents;      // "help"
  VxMediaLibraryRecord mmSettingsCaching;     // "tuvorans"
  std::vector<VxTextLayout> mConfigGeom;      // text layouts of covers

  // Fonts registered with the font database, by global font number (none: could not be loaded).
  mutable std::mutex mFontLock;
  mutable std::map<std::int64_t, std::optional<VxCoverFont>> mFonts;
};
