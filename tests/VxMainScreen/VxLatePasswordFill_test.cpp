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
    std::string mOpenedWith;                           // the password the dialog opened with
    std::function<void(FakeLogInFields&)> mMeanwhile;  // what happens in the dialog before the password comes
    std::string mStored;                               // the store's password at the next steps
    std::string mField;                                // the password field after them
    int mFills;                                        // how often the dialog was filled
    bool mWatching;                                    // the dialog is still watched after them
  };
  const auto nothing = [](FakeLogInFields&) {};
  const std::vector<Case> cases = {
      {"nothing typed: filled, once", "", nothing, "remembered", "remembered", 1, true},
      {"the store holds what the dialog got: nothing", "remembered", nothing, "remembered", "remembered", 0, true},
      {"a store without a password empties no field", "remembered", nothing, "", "remembered", 0, true},
      {"a password typed stays", "", [](FakeLogInFields& aFields) { aFields.Type("typed"); }, "remembered", "typed", 0,
       true},
      {"typed and wiped again: still the member's", "", [](FakeLogInFields& aFields) { aFields.Type(""); },
       "remembered", "", 0, true},
      {"another user name: not its password", "", [](FakeLogInFields& aFields) { aFields.mAccountName = "bob"; },
       "remembered", "", 0, true},
      {"the dialog went: let go", "", [](FakeLogInFields& aFields) { aFields.mOpen = false; }, "remembered", "", 0,
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mName);
    auto fields = std::make_shared<FakeLogInFields>();
    fields->mPassword = c.mOpenedWith;
    VxLatePasswordFill fill;
    fill.Opened(fields, "zoe", c.mOpenedWith);
    ASSERT_TRUE(fill.IsWatching());
    EXPECT_FALSE(fill.FillFromStore(c.mOpenedWith));
    c.mMeanwhile(*fields);
    for (int step = 0; step < 3; ++step) fill.FillFromStore(c.mStored);
    EXPECT_EQ(fields->mPassword, c.mField);
    EXPECT_EQ(fields->mFills, c.mFills);
    EXPECT_EQ(fill.IsWatching(), c.mWatching);
  }
}

TEST(LatePasswordFill, AClosedDialogIsNeverFilled) {
  auto fields = std::make_shared<FakeLogInFields>();
  VxLatePasswordFill fill;
  fill.Opened(fields, "zoe", "");
  fill.Closed();
  EXPECT_FALSE(fill.IsWatching());
  EXPECT_FALSE(fill.FillFromStore("remembered"));
  EXPECT_EQ(fields->mFills, 0);
}

}  // namespace
