// A drop-down list: a column of text entries that opens below the button the user pressed. Picking an
// entry closes the list and then reports the entry's position, with the list's menu id, to the owner,
// so that one owner serves several lists through one handler. A click outside the open list closes it
// and reports nothing.
//
// Every entry button reports its own position, so two entries with the same text are told apart.
// Entry buttons are 30 pixels high; a list taller than kMaxHeight scrolls.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <QFrame>

class QPushButton;
class QScrollArea;
class QVBoxLayout;

class VxDropDownList : public QFrame {
  Q_OBJECT
  Q_PROPERTY(QString menuId READ MenuIdText WRITE SetMenuIdText)

 public:
  // Receives a pick: the list's menu id and the position (0-based) of the picked entry.
  using PickHandler = std::function<void(const std::string& aMenuId, int aPosition)>;

  static constexpr int kEntryHeight = 30;
  static constexpr int kMaxHeight = 16 * kEntryHeight;

  // A list with no menu id, no owner and no entries (the layout file's way).
  Q_INVOKABLE explicit VxDropDownList(QWidget* aParent = nullptr);
  // A list with its menu id and owner and no entries.
  VxDropDownList(std::string aMenuId, PickHandler aOwner, QWidget* aParent = nullptr);

  const std::string& MenuId() const { return mMenuId; }
  void SetMenuId(std::string aMenuId) { mMenuId = std::move(aMenuId); }
  void SetOwner(PickHandler aOwner) { mOwner = std::move(aOwner); }

  // Replaces the entries and their buttons, in list order.
  void SetEntries(std::vector<std::string> aEntries);
  const std::vector<std::string>& Entries() const { return mEntries; }
  QPushButton* EntryButton(int aPosition) const;

  // Shows the list attached below aAnchor (above it when there is no room below).
  void OpenBelow(QWidget* aAnchor);
  // The pick of the entry at aPosition: closes the list, then reports to the owner. A position outside
  // the entries does nothing.
  void PickEntry(int aPosition);
  // The pick of the first entry equal to aText; false, and nothing reported, when no entry is.
  bool PickEntryText(const std::string& aText);

 private:
  QString MenuIdText() const;
  void SetMenuIdText(const QString& aMenuId);
  void Build();

  std::string mMenuId;
  PickHandler mOwner;
  std::vector<std::string> mEntries;
  std::vector<QPushButton*> mButtons;
  QScrollArea* mScroll = nullptr;
  QWidget* mColumn = nullptr;
  QVBoxLayout* mColumnLayout = nullptr;
};
