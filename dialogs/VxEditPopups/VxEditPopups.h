// The contents of the phrase editor's variation parameter popups, one per variation kind that has
// parameters (kind 0, "As Original", has none):
//
//   kind                        title            field   filled from  returned under        label
//   VX_VARIATION_OCTAVE_CHANGE (1)     "Octave Change"  octaves            "Octaves"   "octaves"            "Octaves"
//   VX_VARIATION_RANDOM_OFFSET (2)   "Random Offset"  max_delta          "MaxDelta"  "max_delta"          "Max Delta"
//                                                rng_seed           "Seed"      "rand_seed"          "RNG Seed"
//   VX_VARIATION_DOUBLE_VOICE (3) "Double Voice"   offset             "Offset"    "offset"             "Offset"
//   VX_VARIATION_TRIPLE_VOICE (4)    "Triple Voice"   offset1, offset2   "Offset1",  "offset1",           "Offset 1",
//                                                                   "Offset2"   "offset2"            "Offset 2"
//   VX_VARIATION_VELOCITY_RAMP (5)    "Velocity Ramp"  starting_velocity  "StartVel"  "starting_velocity"  "Starting Velocity"
//                                                ending_velocity    "EndVel"    "ending_velocity"    "Ending Velocity"
//
// A content shows one text field per parameter (filled from the passage's variation parameters) and
// an OK and a Cancel button. OK hands the ok callback the confirm dictionary {"Type": the kind (an
// integer), and per field its returned-under key with the field's text as typed}; the contents convert
// and check nothing: the editor checks the texts with the field's checks (the flags of
// CheckTypedValue, applied in the order given) before it converts them. Cancel calls cancel.
// Neither closes the popup: the callbacks do.
//
// Object names inside a content: "<field>Field" per field (as "octavesField", "rng_seedField"),
// "okButton", "cancelButton".
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <QWidget>
#include <nlohmann/json.hpp>

class QLineEdit;

// One parameter field of a variation popup.
struct VxVariationField {
  const char* mField;          // the field's name ("octaves", "rng_seed", ...)
  const char* mFilledFrom;     // key of the passage's variation parameters that fills it
  const char* mReturnedUnder;  // key of the confirm dictionary that carries its text
  const char* mLabel;          // caption, and the name the editor's messages give the field
  int mChecks;                 // VX_SERVER_* flags of the editor's check, in the order listed
  std::int64_t mMin = 0;       // bounds of VX_VALIDATE_RANGE
  std::int64_t mMax = 0;
};

struct VxVariationPopupKind {
  int mKind;
  const char* mTitle;
  std::vector<VxVariationField> mFields;
};

// Popup size of every variation content, in density-independent pixels.
inline constexpr int VX_VARIATION_POPUP_SIZE = 360;

// The popup of a variation kind, or nullptr for a kind without one.
const VxVariationPopupKind* VxVariationPopupFor(int aKind);

// The field texts of a kind from a passage's variation parameters: per field, the value under its
// filled-from key as text (a whole number in decimal, a text as it is, anything else as JSON; a missing
// key gives the empty text).
std::vector<std::string> VxVariationFieldTexts(const VxVariationPopupKind& aKind,
                                               const nlohmann::ordered_json& aParameters);

// The confirm dictionary of a kind for the given field texts (one per field, in field order).
nlohmann::ordered_json VxVariationConfirmDictionary(const VxVariationPopupKind& aKind,
                                                    const std::vector<std::string>& aTexts);

class VxVariationPane : public QWidget {
 public:
  using OkHandler = std::function<void(const nlohmann::ordered_json& aConfirm)>;

  // aTexts: one per field of the kind, in field order (missing ones are empty).
  VxVariationPane(const VxVariationPopupKind& aKind, const std::vector<std::string>& aTexts, OkHandler aOk,
                  std::function<void()> aCancel, QWidget* aParent = nullptr);

  // The texts of the fields as they stand, in field order.
  std::vector<std::string> FieldTexts() const;

 private:
  const VxVariationPopupKind& mKind;
  std::vector<QLineEdit*> mFields;
  OkHandler mOk;
  std::function<void()> mCancel;
};
