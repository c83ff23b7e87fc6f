// The community lists. Every one is a selectable row list (VxRowList.h): the pages fill it with row
// records, one per entry of a cached server list, each with every key of the list's row; a pick
// reports the row's position and the list's name to the pick handler (the main screen's method of that
// list), and once the handler has returned the list remembers the position (LastPickedIndex,
// LastPickedRow). A second pick of the selected row reports again: the main screen tells a double
// click from two quick picks. After refilling a song list the page selects row 0 with SelectRow, which
// reports like a click.
//
// Values from the server reach the rows only as plain Text values or, in Markup values, through
// VxEscapeMarkup, so that a name such as "<img src=...>" or "[/color]" shows as typed.
//
// The comments of a community song (VxCommentList): row keys
//   "avatar"          the commenter's picture (QImage or QPixmap)
//   "author_comment"  markup: "[color=#ffccaa]" + escaped display name + "[/color] : " + escaped comment,
//                     or one of the message texts below on a list's single message row
//   "comment_date"    the comment's age as text
// Instances: "DiscoveryComments", "RemixComments", "ChartsComments".
#pragma once

#include <string>

#include <QString>

#include "VxRowList.h"

// Message rows of the comments list (markup of the program's own).
inline constexpr const char* VX_COMMENTS_UNLISTED = "[color=#999999]Unlisted song. Comments cannot be made.[/color]";
inline constexpr const char* VX_COMMENTS_LOAD = "[b]Click here to load comments[/b]";
inline constexpr const char* VX_COMMENTS_NONE = "[color=#999999]No comments yet[/color]";

// The "author_comment" markup of one comment, with the server's texts escaped.
std::string VxCommentMarkup(const std::string& aDisplayName, const std::string& aComment);

class VxCommentList : public VxSelectableList {
  Q_OBJECT
  Q_PROPERTY(QString listName READ ListNameText WRITE SetListNameText)

 public:
  Q_INVOKABLE explicit VxCommentList(QWidget* aParent = nullptr);
};
