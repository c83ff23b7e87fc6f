// Community lists without widgets: each keeps the records it was given (as JSON, in order), its
// message row, its selection and how often it was renewed; a selection picks through the handler the
// test binds to the list, as a click does. The pointer position is the test's.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "VxFeedListHost.h"

class VxFakeFeedLists : public VxFeedListHost {
 public:
  struct List {
    std::vector<VxJson> mRecords;
    std::string mMessage;  // the message row shown instead of records ("" none)
    int mSelected = -1;
    int mRenewals = 0;
  };

  int ShowRecords(std::string_view aList, const VxServerRecordList& aRecords) override {
    List& list = mLists[std::string(aList)];
    list = List{};
    for (const VxRecord& record : aRecords) list.mRecords.push_back(record ? *record : VxJson());
    return static_cast<int>(list.mRecords.size());
  }
  void ShowArtistSongMessage(std::string_view aList, const std::string& aMessage) override {
    List& list = mLists[std::string(aList)];
    list = List{};
    list.mMessage = aMessage;
  }
  bool RenewRows(std::string_view aList, const VxServerRecordList& aRecords) override {
    List& list = mLists[std::string(aList)];
    if (!list.mMessage.empty() || list.mRecords.size() != aRecords.size()) return false;
    ++list.mRenewals;
    return true;
  }
  void SelectRecord(std::string_view aList, int aRecordIndex) override {
    List& list = mLists[std::string(aList)];
    if (aRecordIndex < 0 || aRecordIndex >= static_cast<int>(list.mRecords.size())) return;
    list.mSelected = aRecordIndex;
    const auto handler = mPickHandlers.find(std::string(aList));
    if (handler != mPickHandlers.end()) handler->second(aRecordIndex);
  }
  void ClearSelection(std::string_view aList) override { mLists[std::string(aList)].mSelected = -1; }
  std::pair<int, int> PointerPosition() const override { return mPointer; }

  std::map<std::string, List, std::less<>> mLists;
  // What a selection in a list (its object name) runs, with the record's position.
  std::map<std::string, std::function<void(int)>, std::less<>> mPickHandlers;
  std::pair<int, int> mPointer{100, 100};
};
