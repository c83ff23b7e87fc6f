// The check of the installed library files against the library catalogue.
#pragma once

#include <span>
#include <string>
#include <utility>
#include <vector>

#include "VxConstants.h"
#include "VxPersistable.h"

// Status of a check in which opening, reading or closing an existing file failed.
inline constexpr int VX_LIBRARY_READ_FAILED = 20738612;

// Result of a check: the status and the catalogue records whose files must be fetched, in catalogue
// order, each at most once.
using VxLibraryCheck = std::pair<int, std::vector<VxCatalogueRecord>>;

// Finds the catalogue records whose files must be fetched again: files that are missing (or a folder
// in their place), too short to hold a header, or whose header (the record's id followed by one byte
// holding its version) differs. Reads at most the header's length from each file and writes nothing;
// logs its progress on the channel "LIBRARY". Never saved.
class VxLibraryAudit : public VxPersistable {
 public:
  VxLibraryAudit();

  // Sets the library folder (without a trailing separator); returns 0.
  int Prepare(const std::string& aLibraryFolder);

  // Checks every record of the catalogue VX_LIBRARY_CATALOGUE, in catalogue order. The status is 0, or
  // VX_LIBRARY_READ_FAILED when an existing file could not be opened, read or closed (that record is
  // not listed; the others are still checked).
  VxLibraryCheck FindFilesToFetch();
  // The same check against another list of records.
  VxLibraryCheck FindFilesToFetch(std::span<const VxCatalogueRecord> aCatalogue);

  std::string mLibraryFolder;
};

// A catalogue record as a map with the keys "file", "id", "version" and "desc" (the form in which the
// start-up result hands records to the downloader).
VxJson CatalogueRecordMap(const VxCatalogueRecord& aRecord);
