// tvmedia: builds the default media libraries of Tuvora Music.
//
//   tvmedia build <library folder>     the 16 media library files (fonts, cover pictures, masks, word
//                                      lists, help text and pictures, character pictures)
//   tvmedia icons <folder>             the status icons "status_ok.png" and "status_warning.png"
//   tvmedia cover <library folder> <cover text> <artist> <title> <out.png> [side]
//                                      composes one cover from the built libraries
//
// The output depends only on this program and the font files of the Debian font packages: the same
// input gives the same bytes.
#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QImageWriter>
#include <QRawFont>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "VxArtKit.h"
#include "VxCharacters.h"
#include "VxMediaLibraryFile.h"
#include "VxMediaShelf.h"

namespace {

// One row of the font table. Build picks the rows of a library by mLibrary, reads mPath, and uses
// mPackage both for the hint about a missing font and for the licence text.
struct FontSource {
  // Runs from 1 to kFontLibraries. Build asks for no other numbers, so a row outside that range
  // ends up in no library.
  int mLibrary;
  const char* mPath;
  const char* mPackage;
};

// The fonts of the four font libraries, all from Debian packages with free licences.
const std::vector<FontSource>& FontSources() {
  // Row order matters: within a library it is the order of the resources in the file, and over the
  // whole table it sets the order of the licence sections. The 16 rows name 10 different packages,
  // since the rows of library 4 repeat packages of library 1.
  static const std::vector<FontSource> fonts = {
      {1, "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", "fonts-dejavu-core"},
      {1, "/usr/share/fonts/truetype/liberation2/LiberationSans-Bold.ttf", "fonts-liberation2"},
      {1, "/usr/share/fonts/truetype/lato/Lato-Black.ttf", "fonts-lato"},
      {1, "/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf", "fonts-comfortaa"},
      {2, "/usr/share/fonts/truetype/dejavu/DejaVuSerif-Bold.ttf", "fonts-dejavu-core"},
      {2, "/usr/share/fonts/truetype/liberation2/LiberationSerif-Bold.ttf", "fonts-liberation2"},
      {2, "/usr/share/fonts/opentype/ebgaramond/EBGaramond12-Regular.otf", "fonts-ebgaramond"},
      {2, "/usr/share/fonts/opentype/roboto/slab/RobotoSlab-Bold.otf", "fonts-roboto-slab"},
      {3, "/usr/share/fonts/opentype/lobster/lobster.otf", "fonts-lobster"},
      {3, "/usr/share/fonts/opentype/bebas-neue/BebasNeue-Bold.otf", "fonts-bebas-neue"},
      {3, "/usr/share/fonts/opentype/league-spartan/LeagueSpartan-Bold.otf", "fonts-league-spartan"},
      {3, "/usr/share/fonts/opentype/dancingscript/DancingScript-Bold.otf", "fonts-dancingscript"},
      {4, "/usr/share/fonts/truetype/lato/Lato-Light.ttf", "fonts-lato"},
      {4, "/usr/share/fonts/truetype/dejavu/DejaVuSansMono-Bold.ttf", "fonts-dejavu-core"},
      {4, "/usr/share/fonts/truetype/liberation2/LiberationMono-Bold.ttf", "fonts-liberation2"},
      {4, "/usr/share/fonts/truetype/comfortaa/Comfortaa-Regular.ttf", "fonts-comfortaa"},
  };
  return fonts;
}

// Each name serves twice: as the file under ":/lang/" inside the program and as the name of the
// resource in the "lang" library. Renaming one here therefore needs the embedded file renamed as
// well.
const char* kWordLists[] = {"nouns.txt", "verbs.txt", "adjectives.txt",  "locations.txt",
                            "songs.txt", "bands.txt", "first_names.txt", "last_names.txt"};

// Has to match the highest mLibrary in FontSources. The 4 font, 5 image and 4 mask libraries plus
// the single lang, help and tuvorans files make up the 16 files of a build.
constexpr int kFontLibraries = 4;
constexpr int kImageLibraries = 5;
constexpr int kMaskLibraries = 4;
// Write puts this number into the file name as well as into the library itself, so the two agree.
constexpr int kVersion = 1;

// Returns nothing when the file cannot be opened, but an empty list of bytes for an empty file. A
// caller that needs content has to test both, as Build does for fonts.
std::optional<VxBytes> ReadFile(const std::string& aPath) {
  std::ifstream in(aPath, std::ios::binary);
  if (!in) return std::nullopt;
  return VxBytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Reads from the Qt resources linked into the program when aPath starts with ":/", so a failure
// there points to how the tool was built, not to the machine it runs on.
std::optional<VxBytes> ReadResource(const QString& aPath) {
  QFile file(aPath);
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  const QByteArray data = file.readAll();
  return VxBytes(data.begin(), data.end());
}

// Encodes in memory and hands back the finished file bytes. There is no error result: a failure
// ends the program, so callers use the bytes without a check.
VxBytes Encode(const QImage& aPicture, const char* aFormat, int aQuality = -1) {
  QByteArray data;
  QBuffer buffer(&data);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, aFormat);
  // A negative quality leaves the writer at its own default; only the JPEG covers pass a value.
  if (aQuality >= 0) writer.setQuality(aQuality);
  if (!writer.write(aPicture)) {
    std::cerr << "tvmedia: cannot encode a picture as " << aFormat << ": " << writer.errorString().toStdString()
              << "\n";
    // Leaves the whole program at once, so libraries that Build wrote earlier stay in the folder.
    std::exit(1);
  }
  return VxBytes(data.begin(), data.end());
}

// The width factor stored as a font's id: the size fitting of covers shrinks a text so that it takes
// about 0.9 of the cover side. 1475 turns a mean advance (in em) into the factor; 5 % more leaves room
// for wide capitals.
int WidthFactor(const VxBytes& aFont) {
  const QByteArray data(reinterpret_cast<const char*>(aFont.data()), static_cast<qsizetype>(aFont.size()));
  // At a pixel size of 1000 an advance reads directly as thousandths of an em, and without hinting
  // it is not rounded to the pixel grid.
  const QRawFont raw(data, 1000.0, QFont::PreferNoHinting);
  // A font that Qt cannot read gets a fixed factor instead of stopping the build; 666 corresponds
  // to a mean advance of about 0.43 em.
  if (!raw.isValid()) return 666;
  const QString sample = QStringLiteral("The Quick Brown Fox Jumps Over 2 Lazy Dogs");
  const QList<quint32> glyphs = raw.glyphIndexesForString(sample);
  const QList<QPointF> advances = raw.advancesForGlyphIndexes(glyphs);
  double total = 0.0;
  for (const QPointF& advance : advances) total += advance.x();
  // The mean covers all 42 characters of the sample, spaces included. A total of 23100 gives 23.1
  // em, or 0.55 em per character, and so a factor of 1548.75 * 0.55, rounded to 852.
  const double meanEm = total / 1000.0 / static_cast<double>(sample.size());
  return static_cast<int>(std::lround(1475.0 * 1.05 * meanEm));
}

// Writes one library file and reports the result on the console. aKind decides both the file name
// and the layout, and must be a kind that has a layout, because the lookup is dereferenced
// directly. Kinds with a single file use number 0.
bool Write(const std::filesystem::path& aFolder, std::string_view aKind, int aNumber, std::string_view aId,
           const std::vector<VxMediaResource>& aResources) {
  const std::string name = MediaLibraryFileName(aKind, aNumber, kVersion);
  std::string error;
  if (!WriteMediaLibrary(aFolder / name, aId, kVersion, *MediaLayoutOfKind(aKind), aResources, error)) {
    std::cerr << "tvmedia: " << name << ": " << error << "\n";
    return false;
  }
  std::cout << "  " << name << " (" << aResources.size() << " resources)\n";
  return true;
}

// Loads the face from its file, so the letters in the pictures do not depend on how fonts are
// configured. Needs the QGuiApplication of main to exist.
QFont LetterFont() {
  const int id =
      QFontDatabase::addApplicationFont(QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"));
  // addApplicationFont gives -1 when it cannot load the file; the font is then asked for by its
  // family name.
  const QStringList families = id >= 0 ? QFontDatabase::applicationFontFamilies(id) : QStringList();
  QFont font(families.isEmpty() ? QStringLiteral("DejaVu Sans") : families.first());
  // The family name alone does not select the bold face.
  font.setBold(true);
  font.setHintingPreference(QFont::PreferNoHinting);
  return font;
}

// Writes the libraries in a fixed order and stops at the first failure with 1, leaving the files
// written so far. Fonts come before help because the font loop collects the packages whose
// licences go into the help library.
int Build(const std::filesystem::path& aFolder) {
  std::error_code error;
  std::filesystem::create_directories(aFolder, error);
  if (error) {
    std::cerr << "tvmedia: cannot create " << aFolder << ": " << error.message() << "\n";
    return 1;
  }
  std::cout << "Building the media libraries in " << aFolder.string() << "\n";

  // Fonts.
  std::vector<std::string> packages;
  for (int library = 1; library <= kFontLibraries; ++library) {
    std::vector<VxMediaResource> resources;
    for (const FontSource& source : FontSources()) {
      if (source.mLibrary != library) continue;
      std::optional<VxBytes> bytes = ReadFile(source.mPath);
      // A missing font ends the build before this library is written, so no font file with a gap
      // in its order is produced.
      if (!bytes || bytes->empty()) {
        std::cerr << "tvmedia: font " << source.mPath << " is missing; install the Debian package " << source.mPackage
                  << " (scripts/install-deps.sh)\n";
        return 1;
      }
      VxMediaResource resource;
      // The factor has to be computed before the next line moves the bytes away. It fits 16 bits
      // unless the mean advance exceeds 42 em.
      resource.mId = static_cast<std::uint16_t>(WidthFactor(*bytes));
      resource.mBytes = std::move(*bytes);
      resources.push_back(std::move(resource));
      // Keeps the first mention of each package, comparing text and not pointers, so a package
      // used by several libraries gets one licence section.
      if (std::find(packages.begin(), packages.end(), source.mPackage) == packages.end()) {
        packages.push_back(source.mPackage);
      }
    }
    if (!Write(aFolder, "font", library, "VXMF", resources)) return 1;
  }

  // Cover pictures.
  for (int library = 1; library <= kImageLibraries; ++library) {
    std::vector<VxMediaResource> resources;
    for (int index = 0; index < VX_ART_PICTURES_PER_LIBRARY; ++index) {
      VxMediaResource resource;
      // Neither a name nor an id is set here, so a picture is known by its place in the list; the
      // loop order is part of the format. The same holds for the masks.
      resource.mBytes = Encode(PaintCoverPicture(library, index), "jpeg", 90);
      resources.push_back(std::move(resource));
    }
    if (!Write(aFolder, "image", library, "VXML", resources)) return 1;
  }

  // Masks.
  for (int library = 1; library <= kMaskLibraries; ++library) {
    std::vector<VxMediaResource> resources;
    for (int index = 0; index < VX_ART_MASKS_PER_LIBRARY; ++index) {
      VxMediaResource resource;
      // PNG is lossless, so the mask values survive exactly, which JPEG would not guarantee.
      resource.mBytes = Encode(PaintMask(library, index), "png");
      resources.push_back(std::move(resource));
    }
    if (!Write(aFolder, "mask", library, "VXML", resources)) return 1;
  }

  // Word lists.
  {
    std::vector<VxMediaResource> resources;
    for (const char* name : kWordLists) {
      std::optional<VxBytes> bytes = ReadResource(QStringLiteral(":/lang/") + QString::fromLatin1(name));
      // Only a list that cannot be opened stops the build; an empty one is accepted, unlike an
      // empty font.
      if (!bytes) {
        std::cerr << "tvmedia: word list " << name << " is missing from the program\n";
        return 1;
      }
      resources.push_back({name, 0, std::move(*bytes)});
    }
    if (!Write(aFolder, "lang", 0, "VXGL", resources)) return 1;
  }

  // Made once and shared by the help pictures and the character pictures.
  const QFont letters = LetterFont();

  // Help text, help pictures and the licences of the fonts.
  {
    std::vector<VxMediaResource> resources;
    std::optional<VxBytes> help = ReadResource(QStringLiteral(":/help/help.txt"));
    if (!help) {
      std::cerr << "tvmedia: help.txt is missing from the program\n";
      return 1;
    }
    resources.push_back({"help.txt", 0, std::move(*help)});
    for (auto& [name, picture] : PaintHelpPictures(letters)) resources.push_back({name, 0, Encode(picture, "png")});
    std::string licences =
        "Fonts of the font libraries of Tuvora Music, taken from these Debian packages. Each package's "
        "copyright and licence follow.\n";
    for (const std::string& package : packages) {
      const std::optional<VxBytes> copyright = ReadFile("/usr/share/doc/" + package + "/copyright");
      licences += "\n==== " + package + " ====\n";
      if (copyright) licences.append(copyright->begin(), copyright->end());
    }
    resources.push_back({"font-licenses.txt", 0, VxBytes(licences.begin(), licences.end())});
    if (!Write(aFolder, "help", 0, "VXGL", resources)) return 1;
  }

  // Character pictures.
  {
    std::vector<VxMediaResource> resources;
    for (auto& [name, picture] : PaintCharacterPictures(letters)) {
      resources.push_back({name, 0, Encode(picture, "png")});
    }
    if (!Write(aFolder, "tuvorans", 0, "VXGL", resources)) return 1;
  }

  // Read the set back as the program does.
  VxMediaShelf shelf;
  shelf.SetFolder(aFolder.string());
  // Opens the files through the same class that Cover uses, so a set that was written without
  // errors but cannot be read still makes the build fail.
  const int status = shelf.OpenLibraries();
  if (status != 0) {
    std::cerr << "tvmedia: the built libraries do not open (status " << status << ")\n";
    return 1;
  }
  std::cout << "Done: " << shelf.CountCoverPictures() << " cover pictures, " << shelf.CountCoverMasks() << " masks, "
            << shelf.CountCoverFonts() << " fonts\n";
  return 0;
}

// Writes plain PNG files, not a library, under the names that PaintStatusIcons supplies.
int Icons(const std::filesystem::path& aFolder) {
  std::error_code error;
  std::filesystem::create_directories(aFolder, error);
  if (error) {
    std::cerr << "tvmedia: cannot create " << aFolder << ": " << error.message() << "\n";
    return 1;
  }
  for (auto& [name, picture] : PaintStatusIcons(LetterFont())) {
    const VxBytes bytes = Encode(picture, "png");
    std::ofstream out(aFolder / name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Catches a failed open too, because writing to a stream that is not open leaves it in the
    // failed state.
    if (!out) {
      std::cerr << "tvmedia: cannot write " << (aFolder / name) << "\n";
      return 1;
    }
  }
  return 0;
}

// Opens a finished set, turns the cover text into a description and paints that. aSide is 0 when
// the optional argument is left out or is not a number.
int Cover(const std::string& aLibrary, const std::string& aCoverText, const std::string& aArtist,
          const std::string& aTitle, const std::string& aOut, int aSide) {
  VxMediaShelf shelf;
  shelf.SetFolder(aLibrary);
  const int status = shelf.OpenLibraries();
  if (status != 0) {
    std::cerr << "tvmedia: the libraries in " << aLibrary << " do not open (status " << status << ")\n";
    return 1;
  }
  const VxJson description = shelf.CoverFromText(aCoverText, aArtist, aTitle);
  // An empty description is how a text that cannot be used shows up, so it has to be caught before
  // painting.
  if (description.empty()) {
    std::cerr << "tvmedia: not a cover text: " << aCoverText << "\n";
    return 1;
  }
  const QImage cover = shelf.CoverImage(description, aSide);
  // The format is given outright, so the ending of aOut does not matter. Saving also fails for a
  // null image, which then gets the same message.
  if (!cover.save(QString::fromStdString(aOut), "PNG")) {
    std::cerr << "tvmedia: cannot write " << aOut << "\n";
    return 1;
  }
  return 0;
}

// Returns 2 for a wrong call, to tell it apart from the 1 of a command that failed.
int Usage() {
  std::cerr << "usage: tvmedia build <library folder>\n"
               "       tvmedia icons <folder>\n"
               "       tvmedia cover <library folder> <cover text> <artist> <title> <out.png> [side]\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  // Has to come before the application object, which picks its platform plugin when constructed.
  // "offscreen" lets the tool run without a display; a value that the user has set is kept.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication application(argc, argv);
  const QStringList arguments = QCoreApplication::arguments();
  // The count includes the program name, so 3 means a command and one argument; below that,
  // reading arguments[1] might not be possible.
  if (arguments.size() < 3) return Usage();
  const std::string command = arguments[1].toStdString();
  // Each command wants its exact count, so a surplus argument leads to the usage text instead of
  // being ignored.
  if (command == "build" && arguments.size() == 3) return Build(arguments[2].toStdString());
  if (command == "icons" && arguments.size() == 3) return Icons(arguments[2].toStdString());
  if (command == "cover" && (arguments.size() == 7 || arguments.size() == 8)) {
    return Cover(arguments[2].toStdString(), arguments[3].toStdString(), arguments[4].toStdString(),
                 arguments[5].toStdString(), arguments[6].toStdString(),
                 arguments.size() == 8 ? arguments[7].toInt() : 0);
  }
  return Usage();
}
