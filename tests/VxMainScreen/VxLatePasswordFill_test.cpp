// The password that reaches the stored account after the log-in dialog opened, on a fake dialog: it
// fills a field the member left alone, once, and nothing the member typed or chose is overwritten.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "VxLatePasswordFill.h"

namespace {

class FakeLogInFields : public VxLogInFields {
 public:
  bool IsOpen() const override { return mOpen; }
  std::string AccountName() const override { return mAccountName; }
  bool IsPasswordTyped() const override { return mTyped; }
  void FillPassword(const std::string& aPassword) override {
    mPassword = aPassword;
    mTyped = false;
    ++mFills;
  }
  // The member types a password.
  void Type(const std::string& aPassword) {
    mPassword = aPassword;
    mTyped = true;
  }

  bool mOpen = true;
  std::string mAccountName = "zoe";
  std::string mPassword;
  bool mTyped = false;
  int mFills = 0;
};

TEST(LatePasswordFill, ALatePasswordFillsOnlyAFieldTheMemberLeftAloneBesideTheNameItBelongsTo) {
  struct Case {
    const char* mName;
    std::function<void(FakeLogInFields&)> mMeanwhile;  // what happens in the dialog before the password comes
    std::string mStored;                               // the store's password at the next steps
    std::string mField;                                // the password field after them
    bool mWatching;                                    // the dialog is still watched after them
  };
  const std::vector<Case> cases = {
      {"nothing typed: filled", [](FakeLogInFields&) {}, "remembered", "remembered", true},
      {"the store still holds what the dialog got: nothing", [](FakeLogInFields&) {}, "", "", true},
      {"a password typed stays", [](FakeLogInFields& aFields) { aFields.Type("typed"); }, "remembered", "typed", true},
      {"typed and wiped again: still the member's", [](FakeLogInFields& aFields) { aFields.Type(""); }, "remembered",
       "", true},
      {"another user name: not its password", [](FakeLogInFields& aFields) { aFields.mAccountName = "bob"; },
       "remembered", "", true},
      {"the dialog went: let go", [](FakeLogInFields& aFields) { aFields.mOpen = false; }, "remembered", "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mName);
    auto fields = std::make_shared<FakeLogInFields>();
    VxLatePasswordFill fill;
    fill.Opened(fields, "zoe", "");
    ASSERT_TRUE(fill.IsWatching());
    EXPECT_FALSE(fill.FillFromStore(""));
    c.mMeanwhile(*fields);
    for (int step = 0; step < 3; ++step) fill.FillFromStore(c.mStored);
    EXPECT_EQ(fields->mPassword, c.mField);
    EXPECT_EQ(fields->mFills, c.mField == "remembered" ? 1 : 0) << "filled once, not at every step";
    EXPECT_EQ(fill.IsWatching(), c.mWatching);
  }
}

TEST(LatePasswordFill, AClosedDialogIsNeverFilledAndANewOneStartsFromWhatItWasGiven) {
  auto first = std::make_shared<FakeLogInFields>();
  VxLatePasswordFill fill;
  fill.Opened(first, "zoe", "");
  fill.Closed();
  EXPECT_FALSE(fill.IsWatching());
  EXPECT_FALSE(fill.FillFromStore("remembered"));
  EXPECT_EQ(first->mFills, 0);

  // A dialog opened with the stored password already in it is not filled again.
  auto second = std::make_shared<FakeLogInFields>();
  second->mPassword = "remembered";
  fill.Opened(second, "zoe", "remembered");
  EXPECT_FALSE(fill.FillFromStore("remembered"));
  EXPECT_EQ(second->mFills, 0);
}

}  // namespace
