/*
 * Builds the song list of the project page and two small property forms, and checks the tempo a
 * user types. Each form fills its line edits from the constructor's arguments and reads them back
 * only when OK is clicked, so edits reach the owner through the handlers and nowhere else. The
 * song form puts the tempo check between the click and its OK handler; the project form passes its
 * texts straight on. Handlers may be left empty, in which case the click has no effect.
 */
#include "VxSongListRows.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "VxGuarded.h"
#include "VxText.h"
#include "VxWidgetFactory.h"

namespace {

// The constant exists for the call that fills it: registration runs during static initialisation,
// without the list having to be named elsewhere first.
const bool kRegistered = VxRegisterWidgetClass<VxProjectSongList>();

QLineEdit* Field(const std::string& aText, const char* aName, QWidget* aParent) {
  auto* field = new QLineEdit(QString::fromStdString(aText), aParent);
  field->setObjectName(QString::fromLatin1(aName));
  return field;
}

// The pane is the context object of both connections, so they end with it and the captured
// handlers cannot run on a destroyed pane. The returned row has no parent until the caller adds it
// to a layout.
QHBoxLayout* OkCancelRow(QWidget* aPane, std::function<void()> aOk, std::function<void()> aCancel) {
  // OK is created before Cancel though it stands to its right; Qt's default tab order follows
  // creation, so Tab reaches OK first.
  auto* ok = new QPushButton(QStringLiteral("OK"), aPane);
  ok->setObjectName(QStringLiteral("okButton"));
  ok->setDefault(true);
  auto* cancel = new QPushButton(QStringLiteral("Cancel"), aPane);
  cancel->setObjectName(QStringLiteral("cancelButton"));
  QObject::connect(ok, &QPushButton::clicked, aPane, [ok = std::move(aOk)] { VxRunGuarded("OK", ok); });
  QObject::connect(cancel, &QPushButton::clicked, aPane, [cancel = std::move(aCancel)] {
    if (cancel) VxRunGuarded("Cancel", cancel);
  });
  auto* row = new QHBoxLayout();
  row->addStretch(1);
  row->addWidget(cancel);
  row->addWidget(ok);
  return row;
}

}  // namespace

std::string VxSongLengthText(std::int64_t aMinutes, std::int64_t aSeconds) {
  // Two 64-bit numbers take at most 20 characters each, which with the colon and the terminator
  // makes 42.
  char text[48];
  // The widths are minimums and nothing is carried over: 3 and 7 give "03:07", while 75 seconds
  // would print as 75. The casts match %lld on platforms where std::int64_t is a plain long.
  std::snprintf(text, sizeof text, "%02lld:%02lld", static_cast<long long>(aMinutes), static_cast<long long>(aSeconds));
  return text;
}

VxTempoCheck VxCheckSongTempoText(const std::string& aText) {
  const std::string range = "Tempo: The value must be within " + std::to_string(VX_SONG_TEMPO_MIN) + " and " +
                            std::to_string(VX_SONG_TEMPO_MAX) + ".";
  const std::size_t first = aText.find_first_not_of(" \t");
  const std::size_t last = aText.find_last_not_of(" \t");
  // Text that is empty or all blanks has no first position, so this must come before the substr.
  // For a tab, a space, "120" and a space, first is 2 and last is 4, which cuts out three
  // characters.
  if (first == std::string::npos) return {std::nullopt, "Tempo: You must enter a valid number."};
  const std::string text = aText.substr(first, last - first + 1);
  // Digits with at most one decimal point, no sign, no exponent.
  bool digit = false;
  // Lets one point through; the second one in "1.2.3" falls to the refusal, as do "-5", "1e3" and
  // "1,5".
  bool point = false;
  for (const char c : text) {
    if (c >= '0' && c <= '9') {
      digit = true;
    } else if (c == '.' && !point) {
      point = true;
    } else {
      return {std::nullopt, "Tempo: You must enter a valid number."};
    }
  }
  // Catches a lone ".", which passes the loop. ".5" and "120." have a digit and go on.
  if (!digit) return {std::nullopt, "Tempo: You must enter a valid number."};
  // Read as the C locale reads it, whatever the program's locale (the point is always the decimal point).
  const std::optional<double> value = ReadLeadingReal(text);
  // The text is known to be shaped like a number here, so a value that cannot be held as a finite
  // double is reported as out of range.
  if (!value || !std::isfinite(*value)) return {std::nullopt, range};
  // Rounding comes before the range test, so the limits apply to the whole number: 3.5 becomes 4
  // and passes, 999.5 becomes 1000 and is refused.
  const double rounded = std::round(*value);
  // Compared as doubles because converting one too large for std::int64_t would be undefined; the
  // cast below sees only 4 to 999.
  if (rounded < static_cast<double>(VX_SONG_TEMPO_MIN) || rounded > static_cast<double>(VX_SONG_TEMPO_MAX)) {
    return {std::nullopt, range};
  }
  return {static_cast<std::int64_t>(rounded), ""};
}

VxProjectSongList::VxProjectSongList(QWidget* aParent)
    : VxSelectableList(aParent,
                       {{QStringLiteral("cover"), VxRowColumnKind::Picture, 64},
                        {QStringLiteral("song_type"), VxRowColumnKind::PictureFile, 32},
                        {QStringLiteral("artist"), VxRowColumnKind::Text, 0, 2},
                        {QStringLiteral("title"), VxRowColumnKind::Text, 0, 3, Qt::AlignLeft | Qt::AlignVCenter, true},
                        {QStringLiteral("genre"), VxRowColumnKind::Text, 0, 2},
                        {QStringLiteral("length"), VxRowColumnKind::Text, 64, 1, Qt::AlignRight | Qt::AlignVCenter},
                        {QStringLiteral("bpm"), VxRowColumnKind::Text, 56, 1, Qt::AlignRight | Qt::AlignVCenter},
                        {QStringLiteral("status"), VxRowColumnKind::PictureFile, 32}},
                       64, VxPickMemory::None) {}

void VxProjectSongList::SetSongPickHandler(SongPickHandler aHandler) {
  // Wrapping an empty handler would give the list a callable that throws std::bad_function_call on
  // the first pick, so the pick handler is cleared instead.
  if (!aHandler) {
    SetPickHandler({});
    return;
  }
  SetPickHandler([handler = std::move(aHandler)](int aRow, const std::string&) { handler(aRow); });
}

VxSongPropertiesPane::VxSongPropertiesPane(const std::string& aArtist, const std::string& aTitle,
                                           const std::string& aTempo, bool aReadOnly, OkHandler aOk,
                                           std::function<void()> aCancel, InvalidTempoHandler aInvalidTempo,
                                           QWidget* aParent)
    : QWidget(aParent), mOk(std::move(aOk)), mCancel(std::move(aCancel)), mInvalidTempo(std::move(aInvalidTempo)) {
  mArtist = Field(aArtist, "artistField", this);
  mTitle = Field(aTitle, "titleField", this);
  mTempo = Field(aTempo, "tempoField", this);
  // Read-only affects the fields alone: OK still runs Confirm, and with it the tempo check.
  for (QLineEdit* field : {mArtist, mTitle, mTempo}) field->setReadOnly(aReadOnly);
  auto* form = new QFormLayout();
  form->addRow(QStringLiteral("Artist:"), mArtist);
  form->addRow(QStringLiteral("Title:"), mTitle);
  form->addRow(QStringLiteral("Tempo (BPM):"), mTempo);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addStretch(1);
  layout->addLayout(OkCancelRow(
      this, [this] { Confirm(); },
      [this] {
        if (mCancel) mCancel();
      }));
}

void VxSongPropertiesPane::Confirm() {
  const std::string tempo = mTempo->text().toStdString();
  const VxTempoCheck check = VxCheckSongTempoText(tempo);
  if (!check.mTempo) {
    if (mInvalidTempo) mInvalidTempo(check.mMessage);
    return;
  }
  // The handler gets the tempo as typed, neither trimmed nor rounded: " 120.4 " passes the check
  // and arrives unchanged, so the receiver has to convert it itself.
  if (mOk) mOk(mArtist->text().toStdString(), mTitle->text().toStdString(), tempo);
}

VxProjectPropertiesPane::VxProjectPropertiesPane(const std::string& aAuthor, const std::string& aTitle, OkHandler aOk,
                                                 std::function<void()> aCancel, QWidget* aParent)
    : QWidget(aParent), mOk(std::move(aOk)), mCancel(std::move(aCancel)) {
  mAuthor = Field(aAuthor, "authorField", this);
  mTitle = Field(aTitle, "titleField", this);
  auto* form = new QFormLayout();
  form->addRow(QStringLiteral("Author:"), mAuthor);
  form->addRow(QStringLiteral("Title:"), mTitle);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addStretch(1);
  layout->addLayout(OkCancelRow(
      this,
      [this] {
        // Nothing is checked here, so empty texts reach the handler too.
        if (mOk) mOk(mAuthor->text().toStdString(), mTitle->text().toStdString());
      },
      [this] {
        if (mCancel) mCancel();
      }));
}
