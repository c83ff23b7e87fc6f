/*
 * Maps a variation kind to the fields its popup needs, and moves texts between the stored
 * parameters, the line edits and a confirm dictionary. A caller looks up the kind, turns the
 * parameters into texts and builds the pane from both; a click on OK reads the line edits and
 * passes the dictionary to the handler. Texts and fields are matched by position throughout, so
 * the field order in the table binds all these steps together.
 */
#include "VxEditPopups.h"

#include <array>

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "VxConstants.h"
#include "VxGuarded.h"

namespace {

constexpr int kInteger = VX_VALIDATE_INTEGER;
constexpr int kDigits = VX_VALIDATE_DIGITS;
constexpr int kNotZero = VX_VALIDATE_NOT_ZERO;
constexpr int kRange = VX_VALIDATE_RANGE;

// The table is built on the first call and lives until the program ends, so pointers into it stay
// valid. Rows without bounds keep 0 and 0, which matter only together with the range flag.
const std::array<VxVariationPopupKind, 5>& Kinds() {
  static const std::array<VxVariationPopupKind, 5> kinds{{
      {VX_VARIATION_OCTAVE_CHANGE,
       "Octave Change",
       {{"octaves", "Octaves", "octaves", "Octaves", kInteger | kNotZero}}},
      {VX_VARIATION_RANDOM_OFFSET,
       "Random Offset",
       {{"max_delta", "MaxDelta", "max_delta", "Max Delta", kDigits | kNotZero},
        {"rng_seed", "Seed", "rand_seed", "RNG Seed", kDigits}}},
      {VX_VARIATION_DOUBLE_VOICE, "Double Voice", {{"offset", "Offset", "offset", "Offset", kInteger | kNotZero}}},
      {VX_VARIATION_TRIPLE_VOICE,
       "Triple Voice",
       {{"offset1", "Offset1", "offset1", "Offset 1", kInteger | kNotZero},
        {"offset2", "Offset2", "offset2", "Offset 2", kInteger | kNotZero}}},
      {VX_VARIATION_VELOCITY_RAMP,
       "Velocity Ramp",
       {{"starting_velocity", "StartVel", "starting_velocity", "Starting Velocity", kInteger | kRange, 0, 127},
        {"ending_velocity", "EndVel", "ending_velocity", "Ending Velocity", kInteger | kRange, 0, 127}}},
  }};
  return kinds;
}

}  // namespace

// Callers must test for nullptr before they use the result; kind 0 has no row and ends there.
const VxVariationPopupKind* VxVariationPopupFor(int aKind) {
  for (const VxVariationPopupKind& kind : Kinds()) {
    if (kind.mKind == aKind) return &kind;
  }
  return nullptr;
}

std::vector<std::string> VxVariationFieldTexts(const VxVariationPopupKind& aKind,
                                               const nlohmann::ordered_json& aParameters) {
  std::vector<std::string> texts;
  for (const VxVariationField& field : aKind.mFields) {
    // The key is tested first because reading a missing key of a const JSON object is undefined.
    // The empty text keeps later fields at their positions.
    if (!aParameters.is_object() || !aParameters.contains(field.mFilledFrom)) {
      texts.emplace_back();
      continue;
    }
    const nlohmann::ordered_json& value = aParameters[field.mFilledFrom];
    // A string is taken directly since dump would put quotes around it; the number 12 becomes
    // "12".
    texts.push_back(value.is_string() ? value.get<std::string>() : value.dump());
  }
  return texts;
}

nlohmann::ordered_json VxVariationConfirmDictionary(const VxVariationPopupKind& aKind,
                                                    const std::vector<std::string>& aTexts) {
  nlohmann::ordered_json confirm = nlohmann::ordered_json::object();
  confirm["Type"] = aKind.mKind;
  for (std::size_t i = 0; i < aKind.mFields.size(); ++i) {
    // Every field gets its key even when texts are missing, and surplus texts are ignored.
    confirm[aKind.mFields[i].mReturnedUnder] = i < aTexts.size() ? aTexts[i] : std::string();
  }
  return confirm;
}

// The pane keeps a reference to the kind, not a copy, so the kind must outlive it; entries from
// VxVariationPopupFor do.
VxVariationPane::VxVariationPane(const VxVariationPopupKind& aKind, const std::vector<std::string>& aTexts,
                                 OkHandler aOk, std::function<void()> aCancel, QWidget* aParent)
    : QWidget(aParent), mKind(aKind), mOk(std::move(aOk)), mCancel(std::move(aCancel)) {
  auto* form = new QFormLayout();
  for (std::size_t i = 0; i < mKind.mFields.size(); ++i) {
    const VxVariationField& field = mKind.mFields[i];
    auto* edit = new QLineEdit(i < aTexts.size() ? QString::fromStdString(aTexts[i]) : QString(), this);
    edit->setObjectName(QString::fromLatin1(field.mField) + QStringLiteral("Field"));
    form->addRow(QString::fromLatin1(field.mLabel) + u':', edit);
    mFields.push_back(edit);
  }
  auto* ok = new QPushButton(QStringLiteral("OK"), this);
  ok->setObjectName(QStringLiteral("okButton"));
  ok->setDefault(true);
  auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
  cancel->setObjectName(QStringLiteral("cancelButton"));
  connect(ok, &QPushButton::clicked, this, [this] {
    // The texts are read at the click, so they include the user's edits. Without a handler the
    // click does nothing.
    if (mOk) VxRunGuarded("Variation OK", [this] { mOk(VxVariationConfirmDictionary(mKind, FieldTexts())); });
  });
  connect(cancel, &QPushButton::clicked, this, [this] { VxRunGuarded("Variation Cancel", mCancel); });
  auto* buttons = new QHBoxLayout();
  buttons->addStretch(1);
  buttons->addWidget(cancel);
  buttons->addWidget(ok);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addStretch(1);
  layout->addLayout(buttons);
}

std::vector<std::string> VxVariationPane::FieldTexts() const {
  std::vector<std::string> texts;
  for (const QLineEdit* field : mFields) texts.push_back(field->text().toStdString());
  return texts;
}
