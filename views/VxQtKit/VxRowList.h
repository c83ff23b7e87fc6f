// Selectable row lists: the one machinery behind every list of the program that can grow (library and
// SoundFont lists, catalogue and project songs, community lists, the instrument list of the track
// settings). A list is a model/view pair: the rows are records (key -> value) held by a list model,
// a delegate paints the visible rows from a table of columns, and no widget exists per row, so a list
// of ten thousand rows opens and scrolls as fast as one of ten.
//
// Picks. A click on a row (or Up, Down, Home, End, Page Up, Page Down) selects it and picks it: the
// pick handler runs with the row's position and the list's name. A row whose record carries
// "record_index" (VX_ROW_RECORD_INDEX_KEY) reports that number instead: lists that leave damaged
// entries of a server list out report the position of the entry in the list their rows came from.
// Clicking the selected row picks it again (the pages tell a double click from two quick picks).
// SelectRow selects and picks from code, exactly like a click. Deselect takes the selection away and
// picks nothing. A row whose record holds "selectable" = false takes no clicks.
//
// Memory. Depending on the list, the last picked position is kept (VxPickMemory): after the handler
// has returned (a handler that throws leaves it as it was), before the handler runs (the handler can
// read it), or not at all. Neither Deselect nor new rows change it; LastPickedRow answers nothing when
// it lies outside the current rows.
//
// Values. Text columns show their text as typed (texts from a server or a file are safe there);
// Markup columns interpret the markup of VxMarkup.h (texts from outside must enter it through
// VxEscapeMarkup); Picture columns show a QImage or QPixmap, PictureFile columns a picture file (read
// through VxPictureReader.h).
//
// Everything runs on the GUI thread. A handler that throws while a click is handled is reported with
// qWarning and goes no further (exceptions never cross Qt's event loop); SelectRow lets it pass to its
// caller.
#pragma once

#include <algorithm>
#include <exception>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <QAbstractListModel>
#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QImage>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QListView>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QHash>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QTextDocument>
#include <QVariant>

#include "VxMarkup.h"
#include "VxPictureReader.h"

// The key of the position a row reports when it is picked, when it is not the row's own.
inline constexpr const char* VX_ROW_RECORD_INDEX_KEY = "record_index";

// One row of a list: its values by key. A row holds a handful of keys, so they stay in one flat list
// (one allocation per row), which keeps filling a list of many rows fast.
class VxRowRecord {
 public:
  VxRowRecord() = default;
  VxRowRecord(std::initializer_list<std::pair<QString, QVariant>> aValues) : mValues(aValues) {}

  // The value of a key; an invalid QVariant when the row has none.
  QVariant Value(const QString& aKey) const {
    const QVariant* value = Find(aKey);
    return value ? *value : QVariant();
  }
  const QVariant* Find(const QString& aKey) const {
    for (const auto& [key, value] : mValues) {
      if (key == aKey) return &value;
    }
    return nullptr;
  }
  // Sets a key's value (added when the row has no such key yet).
  void Set(const QString& aKey, QVariant aValue) {
    for (auto& [key, value] : mValues) {
      if (key == aKey) {
        value = std::move(aValue);
        return;
      }
    }
    mValues.emplace_back(aKey, std::move(aValue));
  }
  const std::vector<std::pair<QString, QVariant>>& Values() const { return mValues; }

 private:
  std::vector<std::pair<QString, QVariant>> mValues;
};

enum class VxRowColumnKind {
  Text,         // a plain text, one line, cut with "..." when too long
  Markup,       // a marked-up text, wrapped within its column
  Picture,      // a QImage or QPixmap, scaled into the column keeping its proportions
  PictureFile,  // the path of a picture file, read once per list
};

// One column of a row: the key it shows and how.
struct VxRowColumn {
  QString mKey;
  VxRowColumnKind mKind = VxRowColumnKind::Text;
  int mWidth = 0;    // fixed width in pixels; 0: a share of the room the fixed columns leave
  int mStretch = 1;  // the share, for columns without a fixed width
  Qt::Alignment mAlignment = Qt::AlignLeft | Qt::AlignVCenter;
  bool mBold = false;
};

enum class VxPickMemory {
  None,           // the list keeps no picked position
  AfterHandler,   // the picked position, once the pick handler has returned
  BeforeHandler,  // the picked position, before the pick handler runs
};

// The rows of a list.
class VxRowListModel : public QAbstractListModel {
 public:
  using QAbstractListModel::QAbstractListModel;

  int rowCount(const QModelIndex& aParent = QModelIndex()) const override {
    return aParent.isValid() ? 0 : static_cast<int>(mRows.size());
  }

  // For the display and accessibility roles the texts of the shown keys that are not empty, joined by
  // " | " (the delegate paints from the records themselves).
  QVariant data(const QModelIndex& aIndex, int aRole) const override {
    if (!aIndex.isValid() || aIndex.row() < 0 || aIndex.row() >= rowCount()) return {};
    const VxRowRecord& record = mRows[static_cast<std::size_t>(aIndex.row())];
    if (aRole == Qt::DisplayRole || aRole == Qt::AccessibleTextRole) {
      QStringList texts;
      for (const auto& [key, markup] : mTextKeys) {
        const QString value = record.Value(key).toString();
        if (!value.isEmpty()) texts << (markup ? VxMarkupToPlain(value) : value);
      }
      return texts.join(QStringLiteral(" | "));
    }
    return {};
  }

  void SetRows(std::vector<VxRowRecord> aRows) {
    beginResetModel();
    mRows = std::move(aRows);
    endResetModel();
  }
  const std::vector<VxRowRecord>& Rows() const { return mRows; }

  // Changes some values of one row in place (the other values and the selection stay).
  void UpdateRow(int aRow, const VxRowRecord& aChanges) {
    if (aRow < 0 || aRow >= rowCount()) return;
    VxRowRecord& record = mRows[static_cast<std::size_t>(aRow)];
    for (const auto& [key, value] : aChanges.Values()) record.Set(key, value);
    emit dataChanged(index(aRow), index(aRow));
  }

  // The keys whose texts the display role joins, and whether each is markup.
  void SetTextKeys(std::vector<std::pair<QString, bool>> aKeys) { mTextKeys = std::move(aKeys); }

 private:
  std::vector<VxRowRecord> mRows;
  std::vector<std::pair<QString, bool>> mTextKeys;
};

// Paints the visible rows from the column table.
class VxRowDelegate : public QStyledItemDelegate {
 public:
  VxRowDelegate(std::vector<VxRowColumn> aColumns, int aRowHeight, std::function<int()> aSelectedRow, QObject* aParent)
      : QStyledItemDelegate(aParent),
        mColumns(std::move(aColumns)),
        mRowHeight(aRowHeight),
        mSelectedRow(std::move(aSelectedRow)) {}

  const std::vector<VxRowColumn>& Columns() const { return mColumns; }
  int RowHeight() const { return mRowHeight; }

  QSize sizeHint(const QStyleOptionViewItem& aOption, const QModelIndex&) const override {
    return QSize(std::max(aOption.rect.width(), 1), mRowHeight);
  }

  // The rectangles of the columns within a row's rectangle, left to right.
  std::vector<QRect> ColumnRects(const QRect& aRow) const {
    int fixed = 0;
    int shares = 0;
    for (const VxRowColumn& column : mColumns) {
      if (column.mWidth > 0) {
        fixed += column.mWidth;
      } else {
        shares += std::max(column.mStretch, 1);
      }
    }
    const int room = std::max(aRow.width() - fixed, 0);
    std::vector<QRect> rects;
    int x = aRow.left();
    int sharesLeft = shares;
    int roomLeft = room;
    for (const VxRowColumn& column : mColumns) {
      int width = column.mWidth;
      if (width <= 0) {
        const int share = std::max(column.mStretch, 1);
        width = sharesLeft > 0 ? roomLeft * share / sharesLeft : 0;
        sharesLeft -= share;
        roomLeft -= width;
      }
      rects.emplace_back(x, aRow.top(), width, aRow.height());
      x += width;
    }
    return rects;
  }

  void paint(QPainter* aPainter, const QStyleOptionViewItem& aOption, const QModelIndex& aIndex) const override {
    QStyleOptionViewItem option(aOption);
    initStyleOption(&option, aIndex);
    option.text.clear();
    option.icon = QIcon();
    const bool selected = mSelectedRow && aIndex.row() == mSelectedRow();
    option.state &= ~QStyle::State_Selected;
    if (selected) option.state |= QStyle::State_Selected;
    const QWidget* widget = option.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    style->drawPrimitive(QStyle::PE_PanelItemViewItem, &option, aPainter, widget);

    const auto* model = dynamic_cast<const VxRowListModel*>(aIndex.model());
    if (!model || aIndex.row() < 0 || aIndex.row() >= model->rowCount()) return;
    const VxRowRecord& record = model->Rows()[static_cast<std::size_t>(aIndex.row())];
    const QColor ink = option.palette.color(QPalette::Normal, selected ? QPalette::HighlightedText : QPalette::Text);
    const std::vector<QRect> rects = ColumnRects(option.rect);
    aPainter->save();
    for (std::size_t i = 0; i < mColumns.size(); ++i) {
      const VxRowColumn& column = mColumns[i];
      const QRect cell = rects[i].adjusted(kPadding, 2, -kPadding, -2);
      if (cell.width() <= 0 || cell.height() <= 0) continue;
      const QVariant value = record.Value(column.mKey);
      switch (column.mKind) {
        case VxRowColumnKind::Text:
          PaintText(aPainter, option, cell, column, value.toString(), ink);
          break;
        case VxRowColumnKind::Markup:
          PaintMarkup(aPainter, option, cell, column, value.toString(), ink);
          break;
        case VxRowColumnKind::Picture:
          if (value.typeId() == QMetaType::QPixmap) {
            PaintPicture(aPainter, cell, column, value.value<QPixmap>().toImage());
          } else if (value.typeId() == QMetaType::QImage) {
            PaintPicture(aPainter, cell, column, value.value<QImage>());
          }
          break;
        case VxRowColumnKind::PictureFile: {
          const QString path = value.toString();
          if (path.isEmpty()) break;
          const QImage& picture = FilePicture(path);
          if (!picture.isNull()) PaintPicture(aPainter, cell, column, picture);
          break;
        }
      }
    }
    aPainter->restore();
  }

 private:
  static constexpr int kPadding = 4;

  static void PaintText(QPainter* aPainter, const QStyleOptionViewItem& aOption, const QRect& aCell,
                        const VxRowColumn& aColumn, const QString& aText, const QColor& aInk) {
    QFont font = aOption.font;
    font.setBold(aColumn.mBold);
    aPainter->setFont(font);
    aPainter->setPen(aInk);
    const QString shown = QFontMetrics(font).elidedText(aText, Qt::ElideRight, aCell.width());
    aPainter->drawText(aCell, static_cast<int>(aColumn.mAlignment | Qt::TextSingleLine), shown);
  }

  static void PaintMarkup(QPainter* aPainter, const QStyleOptionViewItem& aOption, const QRect& aCell,
                          const VxRowColumn& aColumn, const QString& aMarkup, const QColor& aInk) {
    QTextDocument document;
    QFont font = aOption.font;
    font.setBold(aColumn.mBold);
    document.setDefaultFont(font);
    document.setDocumentMargin(0);
    document.setHtml(VxMarkupToHtml(aMarkup));
    document.setTextWidth(aCell.width());
    const double height = std::min(document.size().height(), static_cast<double>(aCell.height()));
    double top = aCell.top();
    if (aColumn.mAlignment & Qt::AlignVCenter) top += (aCell.height() - height) / 2.0;
    aPainter->save();
    aPainter->translate(aCell.left(), top);
    const QRectF clip(0, 0, aCell.width(), height);
    aPainter->setClipRect(clip);
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette.setColor(QPalette::Text, aInk);
    context.clip = clip;
    document.documentLayout()->draw(aPainter, context);
    aPainter->restore();
  }

  static void PaintPicture(QPainter* aPainter, const QRect& aCell, const VxRowColumn& aColumn, const QImage& aPicture) {
    if (aPicture.isNull()) return;
    const QSize size = aPicture.size().scaled(aCell.size(), Qt::KeepAspectRatio);
    QRect target(QPoint(0, 0), size);
    target.moveCenter(aCell.center());
    if (aColumn.mAlignment & Qt::AlignLeft) target.moveLeft(aCell.left());
    aPainter->setRenderHint(QPainter::SmoothPixmapTransform);
    aPainter->drawImage(target, aPicture);
  }

  // A picture file, read once (a file that cannot be read or is refused is not tried again).
  const QImage& FilePicture(const QString& aPath) const {
    auto it = mFilePictures.find(aPath);
    if (it == mFilePictures.end()) {
      VxPictureReading reading = VxReadPictureFile(aPath);
      if (reading.mPicture.isNull()) {
        qWarning("The picture file %s is not shown: %s", qUtf8Printable(aPath), reading.mRefusal.c_str());
      }
      it = mFilePictures.insert(aPath, reading.mPicture);
    }
    return *it;
  }

  std::vector<VxRowColumn> mColumns;
  int mRowHeight;
  std::function<int()> mSelectedRow;
  mutable QHash<QString, QImage> mFilePictures;
};

// The list view of the family: rows, selection and picks (see the top of this file).
class VxSelectableList : public QListView {
 public:
  // Receives a pick: the row's position and the list's name.
  using PickHandler = std::function<void(int aRow, const std::string& aListName)>;

  VxSelectableList(QWidget* aParent, std::vector<VxRowColumn> aColumns, int aRowHeight, VxPickMemory aMemory)
      : QListView(aParent), mMemory(aMemory) {
    mModel = new VxRowListModel(this);
    std::vector<std::pair<QString, bool>> textKeys;
    for (const VxRowColumn& column : aColumns) {
      if (column.mKind == VxRowColumnKind::Text || column.mKind == VxRowColumnKind::Markup) {
        textKeys.emplace_back(column.mKey, column.mKind == VxRowColumnKind::Markup);
      }
    }
    mModel->SetTextKeys(std::move(textKeys));
    setModel(mModel);
    mDelegate = new VxRowDelegate(
        std::move(aColumns), aRowHeight, [this] { return mSelectedRow; }, this);
    setItemDelegate(mDelegate);
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFocusPolicy(Qt::StrongFocus);
  }

  // ---- Rows ----
  // Replaces every row and shows the first. The selected row stays selected when it still exists;
  // nothing is picked.
  void SetRows(std::vector<VxRowRecord> aRows) {
    mModel->SetRows(std::move(aRows));
    if (mSelectedRow >= RowCount()) mSelectedRow = -1;
    ExposeSelection();
    scrollToTop();
    viewport()->update();
  }
  const std::vector<VxRowRecord>& Rows() const { return mModel->Rows(); }
  int RowCount() const { return mModel->rowCount(); }
  // Changes some values of one row in place.
  void UpdateRow(int aRow, const VxRowRecord& aChanges) { mModel->UpdateRow(aRow, aChanges); }
  VxRowListModel* RowModel() const { return mModel; }
  VxRowDelegate* RowDelegate() const { return mDelegate; }

  // ---- Name and pick handler ----
  void SetListName(std::string aName) { mListName = std::move(aName); }
  const std::string& ListName() const { return mListName; }
  // The name as a Qt text (the "listName" property of the list classes, which the layout file sets).
  QString ListNameText() const { return VxQ(mListName); }
  void SetListNameText(const QString& aName) { mListName = aName.toStdString(); }
  void SetPickHandler(PickHandler aHandler) { mHandler = std::move(aHandler); }

  // ---- Selection and picks ----
  // Selects and picks a row from code, as a click does, and scrolls it into view (a row outside the
  // rows: nothing).
  void SelectRow(int aRow) {
    if (aRow < 0 || aRow >= RowCount()) return;
    scrollTo(mModel->index(aRow));
    Pick(aRow);
  }
  // Takes the selection away; picks nothing and keeps the remembered position.
  void Deselect() {
    const int old = mSelectedRow;
    mSelectedRow = -1;
    ExposeSelection();
    RepaintRow(old);
  }
  int SelectedRow() const { return mSelectedRow; }
  // The position of the last pick; -1 before the first (or when the list keeps none).
  int LastPickedIndex() const { return mLastPicked; }
  // The row at the last picked position; nothing before the first pick or when the rows that replaced
  // the picked ones are fewer.
  std::optional<VxRowRecord> LastPickedRow() const {
    if (mLastPicked < 0 || mLastPicked >= RowCount()) return std::nullopt;
    return Rows()[static_cast<std::size_t>(mLastPicked)];
  }
  // The position a pick of a row reports: its "record_index" when it carries one, else the row's own.
  int ReportedIndex(int aRow) const {
    if (aRow < 0 || aRow >= RowCount()) return aRow;
    const QVariant* index = Rows()[static_cast<std::size_t>(aRow)].Find(QString::fromLatin1(VX_ROW_RECORD_INDEX_KEY));
    bool ok = false;
    const int value = index ? index->toInt(&ok) : 0;
    return ok ? value : aRow;
  }
  // The rectangle of a row in the viewport (tests click there).
  QRect RowRect(int aRow) const { return visualRect(mModel->index(aRow)); }

 protected:
  void mousePressEvent(QMouseEvent* aEvent) override {
    setFocus(Qt::MouseFocusReason);
    if (aEvent->button() != Qt::LeftButton) {
      aEvent->ignore();
      return;
    }
    const QModelIndex index = indexAt(aEvent->position().toPoint());
    if (!index.isValid() || !IsSelectable(index.row())) {
      aEvent->ignore();
      return;
    }
    aEvent->accept();
    PickFromEvent(index.row());
  }
  // The second press of a double click arrives here: a second pick of the same row.
  void mouseDoubleClickEvent(QMouseEvent* aEvent) override { mousePressEvent(aEvent); }
  void mouseMoveEvent(QMouseEvent* aEvent) override { aEvent->accept(); }
  void mouseReleaseEvent(QMouseEvent* aEvent) override { aEvent->accept(); }

  void keyPressEvent(QKeyEvent* aEvent) override {
    const int count = RowCount();
    const int page = std::max(1, viewport()->height() / std::max(1, mDelegate->RowHeight()));
    const int from = mSelectedRow;
    int target = -1;
    switch (aEvent->key()) {
      case Qt::Key_Up:
        target = from < 0 ? 0 : from - 1;
        break;
      case Qt::Key_Down:
        target = from < 0 ? 0 : from + 1;
        break;
      case Qt::Key_PageUp:
        target = from < 0 ? 0 : from - page;
        break;
      case Qt::Key_PageDown:
        target = from < 0 ? 0 : from + page;
        break;
      case Qt::Key_Home:
        target = 0;
        break;
      case Qt::Key_End:
        target = count - 1;
        break;
      default:
        QListView::keyPressEvent(aEvent);
        return;
    }
    aEvent->accept();
    if (count == 0) return;
    target = std::clamp(target, 0, count - 1);
    if (target == from || !IsSelectable(target)) return;
    scrollTo(mModel->index(target));
    PickFromEvent(target);
  }

 private:
  bool IsSelectable(int aRow) const {
    const VxRowRecord& record = Rows()[static_cast<std::size_t>(aRow)];
    const QVariant* selectable = record.Find(QStringLiteral("selectable"));
    return !selectable || selectable->toBool();
  }

  // The list paints its selected row itself; the item view's selection and current item follow it so
  // that assistive technology reads which row is selected. Nothing scrolls for it.
  void ExposeSelection() {
    QItemSelectionModel* selection = selectionModel();
    if (!selection) return;
    const bool scrolls = hasAutoScroll();
    setAutoScroll(false);
    if (mSelectedRow < 0 || mSelectedRow >= RowCount()) {
      selection->clear();
    } else {
      selection->setCurrentIndex(mModel->index(mSelectedRow), QItemSelectionModel::ClearAndSelect);
    }
    setAutoScroll(scrolls);
  }

  void RepaintRow(int aRow) {
    if (aRow >= 0 && aRow < RowCount()) viewport()->update(RowRect(aRow));
  }

  void Pick(int aRow) {
    // The row selected before gives way; a row picked again stays selected and is picked once more.
    const int old = mSelectedRow;
    mSelectedRow = aRow;
    ExposeSelection();
    RepaintRow(old);
    RepaintRow(aRow);
    if (mMemory == VxPickMemory::BeforeHandler) mLastPicked = aRow;
    if (mHandler) {
      const QPointer<QListView> alive(this);
      const PickHandler handler = mHandler;  // the handler may replace itself
      handler(ReportedIndex(aRow), mListName);
      if (!alive) return;
    }
    if (mMemory == VxPickMemory::AfterHandler) mLastPicked = aRow;
  }

  void PickFromEvent(int aRow) {
    try {
      Pick(aRow);
    } catch (const std::exception& aError) {
      qWarning("The pick of row %d of the list \"%s\" failed: %s", aRow, mListName.c_str(), aError.what());
    }
  }

  VxRowListModel* mModel = nullptr;
  VxRowDelegate* mDelegate = nullptr;
  VxPickMemory mMemory;
  std::string mListName;
  PickHandler mHandler;
  int mSelectedRow = -1;
  int mLastPicked = -1;
};
