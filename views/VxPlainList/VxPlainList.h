// A one-column list whose pick only records which row was picked (VxSectionList, row key
// "section_name"), and the content of the structure editor's "Insert Song Part" popup that shows the
// song's sections in such a list with an OK and a Cancel button (VxSectionPickPane).
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <QWidget>

#include "VxRowList.h"

class QPushButton;

inline constexpr const char* VX_SECTION_NAME_KEY = "section_name";

// The picked position is remembered (LastPickedIndex, LastPickedRow); no handler is called. Neither
// Deselect nor new rows reset it.
class VxSectionList : public VxSelectableList {
  Q_OBJECT
  Q_PROPERTY(QString listName READ ListNameText WRITE SetListNameText)

 public:
  Q_INVOKABLE explicit VxSectionList(QWidget* aParent = nullptr);

  // One row per section name, in the given order.
  void SetSectionNames(const std::vector<std::string>& aNames);
};

// Object names inside the pane: "sectionList" (announced as "Song parts"), "okButton", "cancelButton".
//
// OK calls ok with the name of the last picked section, or with nothing when no section has been
// picked (the popup then closes and changes nothing). Cancel calls cancel. Neither closes the popup:
// the callbacks do.
class VxSectionPickPane : public QWidget {
  Q_OBJECT

 public:
  using OkHandler = std::function<void(const std::optional<std::string>& aSectionName)>;
  using CancelHandler = std::function<void()>;

  VxSectionPickPane(const std::vector<std::string>& aSectionNames, OkHandler aOk, CancelHandler aCancel,
                    QWidget* aParent = nullptr);

  VxSectionList* List() const { return mList; }
  QPushButton* OkButton() const { return mOkButton; }
  QPushButton* CancelButton() const { return mCancelButton; }

 private:
  VxSectionList* mList = nullptr;
  QPushButton* mOkButton = nullptr;
  QPushButton* mCancelButton = nullptr;
  OkHandler mOk;
  CancelHandler mCancel;
};
