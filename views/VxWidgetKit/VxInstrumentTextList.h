// A one-column list of plain texts (row key "string") in which the user picks one row; the pick goes
// to the pick handler as the row's position and the list's name. The picked position is stored before
// the handler runs, so the handler already reads it through LastPickedIndex and LastPickedRow. The
// track settings list the instruments of the chosen source in it.
//
// A new list holds one row {"text": "Default item"}, which shows nothing (its key is not "string");
// its owner replaces the rows before the list is used.
#pragma once

#include <QString>

#include "VxRowList.h"

inline constexpr const char* VX_INSTRUMENT_TEXT_KEY = "string";

class VxInstrumentTextList : public VxSelectableList {
  Q_OBJECT
  Q_PROPERTY(QString listName READ ListNameText WRITE SetListNameText)

 public:
  Q_INVOKABLE explicit VxInstrumentTextList(QWidget* aParent = nullptr);

  // One row per text, in order.
  void SetTexts(const std::vector<std::string>& aTexts);
};
