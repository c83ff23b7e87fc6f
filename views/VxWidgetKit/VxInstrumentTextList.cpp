#include "VxInstrumentTextList.h"

#include "VxWidgetFactory.h"

namespace {
const bool kRegistered = VxRegisterWidgetClass<VxInstrumentTextList>();
}

VxInstrumentTextList::VxInstrumentTextList(QWidget* aParent)
    : VxSelectableList(aParent, {{QString::fromLatin1(VX_INSTRUMENT_TEXT_KEY)}}, 26, VxPickMemory::BeforeHandler) {
  SetRows({VxRowRecord{{QStringLiteral("text"), QStringLiteral("Default item")}}});
}

void VxInstrumentTextList::SetTexts(const std::vector<std::string>& aTexts) {
  std::vector<VxRowRecord> rows;
  rows.reserve(aTexts.size());
  for (const std::string& text : aTexts) rows.push_back({{QString::fromLatin1(VX_INSTRUMENT_TEXT_KEY), VxQ(text)}});
  SetRows(std::move(rows));
}
