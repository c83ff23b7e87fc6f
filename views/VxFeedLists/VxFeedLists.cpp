#include "VxFeedLists.h"

#include "VxMarkup.h"
#include "VxWidgetFactory.h"

namespace {
const bool kRegistered = VxRegisterWidgetClass<VxCommentList>();
}

std::string VxCommentMarkup(const std::string& aDisplayName, const std::string& aComment) {
  return "[color=#ffccaa]" + VxEscapeMarkup(aDisplayName) + "[/color] : " + VxEscapeMarkup(aComment);
}

VxCommentList::VxCommentList(QWidget* aParent)
    : VxSelectableList(aParent,
                       {{QStringLiteral("avatar"), VxRowColumnKind::Picture, 56},
                        {QStringLiteral("author_comment"), VxRowColumnKind::Markup, 0, 1},
                        {QStringLiteral("comment_date"), VxRowColumnKind::Text, 120, 1,
                         Qt::AlignRight | Qt::AlignVCenter}},
                       60, VxPickMemory::AfterHandler) {}
