// VxQtFeedLists: the community lists of the main screen's widgets.
#include "VxQtFeedLists.h"

#include <QCursor>
#include <QWidget>

#include "VxFeedLists.h"
#include "VxLog.h"
#include "VxQ.h"
#include "VxCommunityBrowsePort.h"

namespace {

// Carries out the page logic's list requests on the widgets below one window. The list requests
// look their list up by object name when called, so no widget pointer is kept between them. A name
// that finds nothing is logged and the request does nothing, giving 0 or false where a result is
// due.
VxFeedList* FindList(QWidget& aWindow, std::string_view aList) {
  auto* list = aWindow.findChild<VxFeedList*>(VxQ(aList));
  if (!list) LogError("No community list named " + std::string(aList), 0, "COMMUNITY");
  return list;
}

}  // namespace

// Both callbacks hold aPictures by reference, so the port must outlive this object.
VxQtFeedLists::VxQtFeedLists(QWidget& aWindow, VxCommunityBrowsePort& aPictures)
    : mWindow(aWindow),
      mPictures(std::make_unique<VxFeedPictures>(
          [&aPictures](std::int64_t aType, std::int64_t aId, const std::string& aCover, const std::string& aArtist,
                       const std::string& aTitle) {
            return aPictures.CommunityCover(aType, aId, aCover, aArtist, aTitle);
          },
          [&aPictures](const std::string& aDescription, std::int64_t aUserId, const std::string& aName) {
            return aPictures.MemberAvatar(aDescription, aUserId, aName);
          },
          aPictures.BlankCommunityCover())) {}

// Defined here because the header only forward-declares VxFeedPictures, and unique_ptr needs the
// complete type to delete it.
VxQtFeedLists::~VxQtFeedLists() = default;

int VxQtFeedLists::ShowRecords(std::string_view aList, const VxServerRecordList& aRecords) {
  VxFeedList* list = FindList(mWindow, aList);
  return list ? list->ShowRecords(aRecords, *mPictures) : 0;
}

void VxQtFeedLists::ShowArtistSongMessage(std::string_view aList, const std::string& aMessage) {
  if (VxFeedList* list = FindList(mWindow, aList)) list->ShowMessageRow(VxArtistSongMessageRow(aMessage, *mPictures));
}

bool VxQtFeedLists::RenewRows(std::string_view aList, const VxServerRecordList& aRecords) {
  VxFeedList* list = FindList(mWindow, aList);
  return list && list->RenewRows(aRecords);
}

void VxQtFeedLists::SelectRecord(std::string_view aList, int aRecordIndex) {
  if (VxFeedList* list = FindList(mWindow, aList)) list->SelectRecord(aRecordIndex);
}

void VxQtFeedLists::ClearSelection(std::string_view aList) {
  if (VxFeedList* list = FindList(mWindow, aList)) list->Deselect();
}

std::pair<int, int> VxQtFeedLists::PointerPosition() const {
  // The position is relative to the top-level window, which differs from mWindow when the screen
  // is embedded in another widget.
  const QWidget* window = mWindow.window();
  const QPoint at = window->mapFromGlobal(QCursor::pos());
  return {at.x(), at.y()};
}
