// The community lists as page logic sees them: the lists of the layout (VxFeedList) addressed by their
// object names, filled from server records, renewed in place, selected and cleared, and the window's
// pointer position that the lists' double-click rule reads. The program uses VxQtFeedLists over the
// main screen's widgets (VxQtFeedLists.h); tests use a recording fake (tests/VxScreenTestKit/VxFakeFeedLists.h).
#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "VxStampedList.h"

class VxFeedListHost {
 public:
  virtual ~VxFeedListHost() = default;
  // Takes the selection away and shows one row per usable record, in order (the others are left out
  // and logged); the number of rows shown.
  virtual int ShowRecords(std::string_view aList, const VxServerRecordList& aRecords) = 0;
  // Takes the selection away and shows the one message row of an artist's song list (program markup).
  virtual void ShowArtistSongMessage(std::string_view aList, const std::string& aMessage) = 0;
  // Renews the values that change with time and counters, row by row; false (nothing changed) when
  // the rows were not built from a list of that length.
  virtual bool RenewRows(std::string_view aList, const VxServerRecordList& aRecords) = 0;
  // Selects and picks the row of a record, as a click does (nothing when the record has no row).
  virtual void SelectRecord(std::string_view aList, int aRecordIndex) = 0;
  // Takes the selection away without a pick.
  virtual void ClearSelection(std::string_view aList) = 0;
  // The pointer's position in the window, in pixels.
  virtual std::pair<int, int> PointerPosition() const = 0;
};
