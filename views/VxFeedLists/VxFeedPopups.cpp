/*
 * Builds the contents of the share, comment and genre filter popups from shared helpers for the
 * song block, the text field and the button row. Each pane wraps its OK callback in a lambda that
 * reads the input at the moment of the click and adds the kinds or flags fixed at construction.
 * Both buttons run their callbacks through VxRunGuarded. The genre pane also keeps a pointer to
 * its OK button, which stays disabled until the list reports a pick.
 */
#include "VxFeedPopups.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "VxConstants.h"
#include "VxFeedRows.h"
#include "VxGuarded.h"
#include "VxMarkup.h"
#include "VxWidgetFactory.h"

namespace {

const bool kRegistered = VxRegisterWidgetClass<VxGenreFilterList>();

// The picture the media library gives for a cover it cannot compose: a dark grey square.
constexpr int kPlaceholderSide = 64;
const QColor kPlaceholderGrey(50, 50, 50);

// Plain text is set explicitly because QLabel otherwise guesses the format, and an artist or title
// such as "<b>x</b>" would lose its tags and turn bold.
QLabel* PlainLabel(const std::string& aText, const char* aName, QWidget* aParent, bool aBold = false) {
  auto* label = new QLabel(VxQ(aText), aParent);
  label->setObjectName(QString::fromLatin1(aName));
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(true);
  if (aBold) {
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
  }
  return label;
}

// The song block of the share and comment contents: the cover on the left; the intro line, artist,
// title and genre on the right.
QHBoxLayout* SongBlock(const VxPopupSong& aSong, const std::string& aIntroLine, QWidget* aPane) {
  auto* cover = new QLabel(aPane);
  cover->setObjectName(QStringLiteral("coverPicture"));
  // The label keeps its size whatever the picture's shape: a 640 x 480 cover is scaled to 160 x
  // 120 and centred, with 20 pixels free above and below.
  cover->setFixedSize(VX_SONG_POPUP_COVER_SIDE, VX_SONG_POPUP_COVER_SIDE);
  cover->setAlignment(Qt::AlignCenter);
  const QImage shown = VxShownCover(aSong.mCover);
  cover->setPixmap(QPixmap::fromImage(
      shown.scaled(VX_SONG_POPUP_COVER_SIDE, VX_SONG_POPUP_COVER_SIDE, Qt::KeepAspectRatio, Qt::SmoothTransformation)));

  // The one rich-text label of the block. VxGenreLineMarkup has already escaped the genre name, so
  // only the colour tag around "Genre:" acts as markup.
  auto* genre = new QLabel(VxMarkupToHtml(VxQ(VxGenreLineMarkup(aSong.mGenre))), aPane);
  genre->setObjectName(QStringLiteral("genreLabel"));
  genre->setTextFormat(Qt::RichText);

  auto* texts = new QVBoxLayout();
  texts->addWidget(PlainLabel(aIntroLine, "introLine", aPane));
  texts->addWidget(PlainLabel(aSong.mArtist, "artistLabel", aPane));
  texts->addWidget(PlainLabel(aSong.mTitle, "titleLabel", aPane, true));
  texts->addWidget(genre);
  // Takes up the spare height, so the texts stay together at the top beside the cover.
  texts->addStretch(1);

  // The layout has no parent yet. The caller must add it to the pane's layout, which then owns it;
  // the labels already belong to aPane.
  auto* block = new QHBoxLayout();
  block->addWidget(cover, 0, Qt::AlignTop);
  block->addLayout(texts, 1);
  return block;
}

QPlainTextEdit* TextField(const char* aName, const char* aHint, QWidget* aParent) {
  auto* field = new QPlainTextEdit(aParent);
  field->setObjectName(QString::fromLatin1(aName));
  field->setPlaceholderText(QString::fromLatin1(aHint));
  // Without this, Tab would type a tab character and the keyboard could not move on from the field
  // to the buttons.
  field->setTabChangesFocus(true);
  return field;
}

// The OK and Cancel buttons, right-aligned; OK gets *aOkButton.
QHBoxLayout* OkCancelRow(QWidget* aPane, std::function<void()> aOk, std::function<void()> aCancel,
                         QPushButton** aOkButton = nullptr) {
  auto* ok = new QPushButton(QStringLiteral("OK"), aPane);
  ok->setObjectName(QStringLiteral("okButton"));
  ok->setDefault(true);
  auto* cancel = new QPushButton(QStringLiteral("Cancel"), aPane);
  cancel->setObjectName(QStringLiteral("cancelButton"));
  // The pane is the context object, so the connection ends with it and a callback that captured
  // the pane is not called after its destruction.
  QObject::connect(ok, &QPushButton::clicked, aPane, [ok = std::move(aOk)] { VxRunGuarded("OK", ok); });
  QObject::connect(cancel, &QPushButton::clicked, aPane,
                   [cancel = std::move(aCancel)] { VxRunGuarded("Cancel", cancel); });
  auto* row = new QHBoxLayout();
  row->addStretch(1);
  // Cancel stands left of OK, yet Tab reaches OK first, because Qt's default tab order follows the
  // order of creation.
  row->addWidget(cancel);
  row->addWidget(ok);
  if (aOkButton) *aOkButton = ok;
  return row;
}

}  // namespace

std::string VxShareIntroLine(std::int64_t aSongKind) {
  if (aSongKind == VX_SONG_KIND_DISCOVERY) return "You are sharing your discovery:";
  if (aSongKind == VX_SONG_KIND_REMIX) return "You are sharing your remix:";
  return {};
}

std::string VxCommentIntroLine(std::int64_t aSongKind) {
  if (aSongKind == VX_SONG_KIND_DISCOVERY) return "You are commenting this discovery:";
  if (aSongKind == VX_SONG_KIND_REMIX) return "You are commenting this remix:";
  return {};
}

std::string VxGenreLineMarkup(std::int64_t aGenreId) {
  // Escaping keeps brackets in a genre name from being read as markup tags.
  return "[color=#ddddff]Genre:[/color] " + VxEscapeMarkup(VxGenreText(aGenreId));
}

// The composed cover comes back without a copy of its pixels, as QImage shares its data. The
// placeholder's format has no alpha channel, so the square is opaque.
QImage VxShownCover(const QImage& aComposedCover) {
  if (!aComposedCover.isNull()) return aComposedCover;
  QImage placeholder(kPlaceholderSide, kPlaceholderSide, QImage::Format_RGB32);
  placeholder.fill(kPlaceholderGrey);
  return placeholder;
}

std::vector<VxGenreFilterRow> VxGenreFilterRows() {
  // "ALL" is put in before the loop and takes no part in the sorting by name, so it stays the
  // first row.
  std::vector<VxGenreFilterRow> rows{{VX_GENRE_FILTER_ALL, VX_GENRE_ALL}};
  for (const int id : VxGenresByName()) rows.push_back({std::string(VxGenreName(id)), id});
  return rows;
}

// ---- Share ----

VxSharePane::VxSharePane(const VxPopupSong& aSong, std::int64_t aSongKind, bool aInfoOnly, OkHandler aOk,
                         std::function<void()> aCancel, QWidget* aParent)
    : QWidget(aParent) {
  mDescription = TextField("descriptionField", "Describe your song", this);
  // Giving the pane the focus puts the cursor into the description field.
  setFocusProxy(mDescription);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(SongBlock(aSong, VxShareIntroLine(aSongKind), this));
  layout->addWidget(new QLabel(QStringLiteral("Description:"), this));
  layout->addWidget(mDescription, 1);
  layout->addLayout(OkCancelRow(
      this,
      [this, ok = std::move(aOk), aSongKind, aInfoOnly] {
        // The text is handed over as UTF-8 just as typed; an empty description is passed on too.
        // An empty handler makes OK do nothing.
        if (ok) ok(mDescription->toPlainText().toStdString(), aSongKind, aInfoOnly);
      },
      std::move(aCancel)));
}

// ---- Comment ----

VxCommentPane::VxCommentPane(const VxPopupSong& aSong, std::int64_t aListKind, std::int64_t aSongKind, OkHandler aOk,
                             std::function<void()> aCancel, QWidget* aParent)
    : QWidget(aParent) {
  // The two kinds go separate ways in this pane: the song kind only chooses the intro line, while
  // the list kind is what OK passes on.
  mComment = TextField("commentField", "Write your comment", this);
  setFocusProxy(mComment);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(SongBlock(aSong, VxCommentIntroLine(aSongKind), this));
  layout->addWidget(new QLabel(QStringLiteral("Comment:"), this));
  layout->addWidget(mComment, 1);
  layout->addLayout(OkCancelRow(
      this,
      [this, ok = std::move(aOk), aListKind] {
        // The comment is neither trimmed nor checked for being empty, so that is left to the
        // handler.
        if (ok) ok(aListKind, mComment->toPlainText().toStdString());
      },
      std::move(aCancel)));
}

// ---- Genre filter ----

VxGenreFilterList::VxGenreFilterList(QWidget* aParent)
    : VxSelectableList(aParent, {{QStringLiteral("string")}}, 28, VxPickMemory::AfterHandler) {}

// The OK handler of VxGenreFilterPane reads the picked row back through the keys "string" and
// "id", so both places must change together. The id is stored as qlonglong to match toLongLong
// there.
void VxGenreFilterList::SetGenres(const std::vector<VxGenreFilterRow>& aRows) {
  std::vector<VxRowRecord> rows;
  rows.reserve(aRows.size());
  for (const VxGenreFilterRow& row : aRows) {
    rows.push_back(
        {{QStringLiteral("string"), VxQ(row.mName)}, {QStringLiteral("id"), static_cast<qlonglong>(row.mId)}});
  }
  SetRows(std::move(rows));
}

VxGenreFilterPane::VxGenreFilterPane(std::int64_t aListKind, OkHandler aOk, std::function<void()> aCancel,
                                     QWidget* aParent)
    : QWidget(aParent) {
  mList = new VxGenreFilterList(this);
  mList->setObjectName(QStringLiteral("genreList"));
  mList->setAccessibleName(QStringLiteral("Genres"));
  mList->SetGenres(VxGenreFilterRows());
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(mList, 1);
  layout->addLayout(OkCancelRow(
      this,
      [this, ok = std::move(aOk), aListKind] {
        // The list remembers a pick only after its pick handler has returned, so the row is read
        // here at the click and not in that handler. Without a remembered row, OK does nothing.
        const std::optional<VxRowRecord> picked = mList->LastPickedRow();
        if (!picked || !ok) return;
        ok(aListKind, VxGenreFilterRow{picked->Value(QStringLiteral("string")).toString().toStdString(),
                                       picked->Value(QStringLiteral("id")).toLongLong()});
      },
      std::move(aCancel), &mOkButton));
  // Must follow the OkCancelRow call, which fills in mOkButton.
  mOkButton->setEnabled(false);
  // Which row was picked does not matter here, since OK asks the list itself. Later picks leave
  // the button enabled.
  mList->SetPickHandler([this](int, const std::string&) { mOkButton->setEnabled(true); });
}
