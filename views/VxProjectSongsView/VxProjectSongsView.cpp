/*
 * Turns song titles into list rows and adapts the base list's pick handler to one that takes only
 * a position.
 */
#include "VxProjectSongsView.h"

#include "VxWidgetFactory.h"

namespace {
const bool kRegistered = VxRegisterWidgetClass<VxCatalogueSongList>();
}

VxCatalogueSongList::VxCatalogueSongList(QWidget* aParent)
    : VxSelectableList(aParent, {{QStringLiteral("song")}}, 28, VxPickMemory::None) {
  SetRows({VxRowRecord{{QStringLiteral("text"), QStringLiteral("Default item")}}});
}

void VxCatalogueSongList::SetSongTitles(const std::vector<std::string>& aTitles) {
  std::vector<VxRowRecord> rows;
  rows.reserve(aTitles.size());
  for (const std::string& title : aTitles) rows.push_back({{QStringLiteral("song"), VxQ(title)}});
  // The selection survives by position: with row 2 selected, three new titles leave row 2
  // selected, whatever song it now holds.
  SetRows(std::move(rows));
}

void VxCatalogueSongList::SetSongPickHandler(SongPickHandler aHandler) {
  // Wrapped in the lambda, an empty handler would look set to Pick, and calling it would throw
  // std::bad_function_call.
  if (!aHandler) {
    SetPickHandler({});
    return;
  }
  // These rows carry no "record_index", so aRow is the title's own position.
  SetPickHandler([handler = std::move(aHandler)](int aRow, const std::string&) { handler(aRow); });
}
