/*
 * Compares the files in the library folder with a catalogue and collects the records whose files
 * do not fit. Prepare must set the folder first. For each record the check tests that a regular
 * file exists, reads just its header, and compares the id and the version byte. A file that cannot
 * be read changes the status, not the list, so a caller must look at both parts of the result.
 */
#include "VxLibraryAudit.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "VxLog.h"
#include "VxText.h"

namespace {

constexpr int kAssertEmptyFolder = 61214433;

// The bytes read from the start of one file, or an operating-system error.
struct HeaderRead {
  bool failed = false;
  std::string bytes;
};

// A file shorter than aCount is no failure: bytes is then simply shorter, and the caller judges
// its size.
HeaderRead ReadHeader(const std::string& aPath, std::size_t aCount) {
  HeaderRead out;
  const int fd = ::open(aPath.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    out.failed = true;
    return out;
  }
  out.bytes.resize(aCount);
  std::size_t got = 0;
  while (got < aCount) {
    const ssize_t n = ::read(fd, out.bytes.data() + got, aCount - got);
    if (n < 0) {
      // A signal interrupted the call before any byte was read, so the same read is tried again.
      if (errno == EINTR) continue;
      out.failed = true;
      break;
    }
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  out.bytes.resize(got);
  if (::close(fd) != 0 && errno != EINTR) out.failed = true;
  return out;
}

bool IsRegularFile(const std::string& aPath) {
  struct stat st {};
  return ::stat(aPath.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

VxLibraryAudit::VxLibraryAudit() : VxPersistable(), mLibraryFolder("") {}

int VxLibraryAudit::Prepare(const std::string& aLibraryFolder) {
  mLibraryFolder = aLibraryFolder;
  return 0;
}

VxLibraryCheck VxLibraryAudit::FindFilesToFetch() { return FindFilesToFetch(VX_LIBRARY_CATALOGUE); }

VxLibraryCheck VxLibraryAudit::FindFilesToFetch(std::span<const VxCatalogueRecord> aCatalogue) {
  // In release mode an empty folder throws here, before any file is touched; in the other modes
  // the check goes on.
  ReportIfFalse(kAssertEmptyFolder, !mLibraryFolder.empty());
  int status = 0;
  std::vector<VxCatalogueRecord> fetch;
  for (const VxCatalogueRecord& record : aCatalogue) {
    const std::string path = mLibraryFolder + "/" + std::string(record.mFile);
    print_("Checking " + path, "LIBRARY");
    if (!IsRegularFile(path)) {
      fetch.push_back(record);
      continue;
    }
    const std::u32string id = ToCodePoints(record.mId);
    const std::size_t n = id.size();

    // An id of four characters makes five bytes to read: the id at 0 to 3, the version at index 4.
    const HeaderRead header = ReadHeader(path, n + 1);
    if (header.failed) {
      status = VX_LIBRARY_READ_FAILED;
      continue;
    }
    bool mustFetch = false;
    if (header.bytes.size() < n + 1) {
      print_("No header. Must download", "LIBRARY");
      mustFetch = true;
    } else {
      for (std::size_t i = 0; i < n; ++i) {
        // One header byte stands for one code point of the id. The cast to unsigned char keeps
        // bytes from 0x80 up from turning negative.
        if (static_cast<char32_t>(static_cast<unsigned char>(header.bytes[i])) != id[i]) {
          print_("Wrong magic number. Must download", "LIBRARY");
          mustFetch = true;
          break;
        }
      }
      // Tested even after a wrong id, so both reasons can be logged; mustFetch still adds the
      // record only once.
      if (static_cast<unsigned char>(header.bytes[n]) != record.mVersion) {
        print_("Wrong version. Must download", "LIBRARY");
        mustFetch = true;
      }
    }
    if (mustFetch) fetch.push_back(record);
  }
  return {status, std::move(fetch)};
}

VxJson CatalogueRecordMap(const VxCatalogueRecord& aRecord) {
  VxJson map = VxJson::object();
  map["file"] = std::string(aRecord.mFile);
  map["id"] = std::string(aRecord.mId);
  map["version"] = aRecord.mVersion;
  map["desc"] = std::string(aRecord.mDesc);
  return map;
}
