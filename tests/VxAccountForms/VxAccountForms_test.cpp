// The account forms' logic without widgets: input checks, answers, markup, the new-account wizard's
// steps and gates, the e-mail verification shared with the change-e-mail popup, and the recovery
// wizard, on a recording view and a scripted server.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "VxAccountForms.h"
#include "VxAccountTestKit.h"
#include "VxConstants.h"
#include "VxRecoveryFlow.h"
#include "VxServerLink.h"
#include "VxSignupFlow.h"

namespace {

using Colour = VxStatusColour;

// Takes a plain C string so the tables can hold each answer as the text a server would send.
// Several tables also use a null pointer for a row that makes no request, so their loops test the
// pointer before they call this.
VxJson Json(const char* aText) { return VxJson::parse(aText); }

// The answer of a server too busy for the request (a password to hash, a code's write held up).
constexpr const char* kBusy =
    R"({"status": 1011, "retry_after": 1, "message": "the server is busy: try again in a moment"})";
// The answers of a code check that a limit of the server refused: the code mailed last no longer holds
// (voided by wrong tries, or expired), or no code is checked for a while (an answer without its end).
constexpr const char* kCodeVoided = R"({"status": 1004, "code_state": "voided", "message": "void"})";
// Shares status 1004 with a plain wrong code. The code_state field alone sets the two apart, and
// the check tables expect the same words for "voided" and "expired", but different ones for a 1004
// without that field.
constexpr const char* kCodeExpired = R"({"status": 1004, "code_state": "expired"})";
// Carries the same status 1011 as kBusy but has no retry_after. The tables expect different words
// for the two, so code that looked at the status alone would fail one of the rows.
constexpr const char* kCodesHeld = R"({"status": 1011, "message": "too many wrong codes"})";
// Asked for with no end time, because the answer above names none. The tables keep their messages
// as string views, so this string has to outlive them; at namespace scope it lasts for the whole
// run.
const std::string kCodesHeldWords = VxAccountWaitText(VxAccountWait::CodesHeld, std::nullopt);

// ---- Inputs, answers, markup ----

TEST(AccountInputs, UserNamesAndAddressesAreTakenAsTyped) {
  // One text is put to both checks, since the recovery form takes either kind of entry in one
  // field. In these rows no text passes both: an @ rules out a user name, and an address cannot do
  // without one.
  struct Row {
    std::string mText;
    bool mUserName;
    bool mAddress;
  };
  // The address rows together pin one rule: exactly one @, something before it, and after it a dot
  // with at least one character on each side. So "a@.b" fails, as nothing stands between @ and the
  // dot, while "a@.b.c" passes on its second dot, which has ".b" before it and "c" after it.
  // Blanks are not refused.
  const std::vector<Row> rows = {
      {"", false, false},
      {"night_owl", true, false},
      {"Owl_2024", true, false},
      {"night owl", false, false},
      {"night-owl", false, false},
      {"night.owl", false, false},
      {"n\xc3\xafght", false, false},  // a non-ASCII letter
      {"owl\n", false, false},         // one final line feed is no part of a name
      {"a@b.c", false, true},
      {"first.last@mail.example.org", false, true},
      {" a@b.c", false, true},  // the blank stays part of the address
      {"a b@c.d", false, true},
      {"@b.c", false, false},
      {"a@b", false, false},
      {"a@b.", false, false},
      {"a@.b", false, false},
      {"a@.b.c", false, true},
      {"a@b@c.d", false, false},
      {"a@@b.c", false, false},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(VxIsAcceptableUserName(row.mText), row.mUserName) << row.mText;
    EXPECT_EQ(VxIsEmailAddress(row.mText), row.mAddress) << row.mText;
  }
  // Linear in the length: a pasted megabyte is answered at once.
  EXPECT_FALSE(VxIsEmailAddress(std::string(1 << 20, 'a') + "@b"));
  // The same length in acceptable letters is taken, so this check sets no upper limit on a name.
  EXPECT_TRUE(VxIsAcceptableUserName(std::string(1 << 20, 'a')));
}

// Counts are in Unicode characters, not bytes, for both the password minimum and the cut of the
// e-mail line. Counting bytes would let short passwords with accents through and could split a
// letter when an address is shortened.
TEST(AccountInputs, PasswordsAndEmailLinesCountCharacters) {
  EXPECT_EQ(VxCharacterCount("abcdefgh"), 8u);
  EXPECT_EQ(VxCharacterCount("\xc3\xa9\xc3\xa9\xc3\xa9"), 3u);  // three e-acute, six bytes
  // Five bytes, two characters. A count of UTF-16 units would give 3, because a character above
  // U+FFFF takes two of them, so this row tells the two ways of counting apart.
  EXPECT_EQ(VxCharacterCount("\xf0\x9f\x8e\xb5x"), 2u);         // a note sign above U+FFFF and x

  // 30 letters plus the 10 characters of "@mail.test" make exactly the longest address shown
  // whole. One more character, as two lines below, cuts it back to 40 and adds the dots.
  const std::string forty = std::string(30, 'a') + "@mail.test";  // 40 characters
  EXPECT_EQ(VxEmailLine(forty), "[b]Email Address:[/b] " + forty);
  EXPECT_EQ(VxEmailLine(forty + "x"), "[b]Email Address:[/b] " + forty + "...");
  EXPECT_EQ(VxEmailLine(""), "[b]Email Address:[/b] ");
  // Cut at a character, never inside one.
  const std::string wide = std::string(39, 'a') + "\xc3\xa9\xc3\xa9";
  // The input is 41 characters in 43 bytes. Keeping 40 characters keeps 41 bytes: 39 letters and
  // one whole two-byte letter. A cut after 40 bytes would end on the first half of that letter and
  // give invalid UTF-8.
  EXPECT_EQ(VxEmailLine(wide), "[b]Email Address:[/b] " + std::string(39, 'a') + "\xc3\xa9...");
}

// An "error" field wins even when the answer also has a status of 0, so a failed request cannot
// pass for a success. A status counts only when it is a number: the string "0", null and an answer
// that is no object are all unrecognised.
TEST(AccountInputs, AnswersAreReadByErrorThenStatus) {
  struct Row {
    const char* mAnswer;
    VxAnswerKind mKind;
    // Holds the error number when the kind is Failed, and the status otherwise. An unrecognised
    // answer also leaves 0 here, which is the success status too, so callers must look at the kind
    // before they trust the number.
    std::int64_t mStatus;
    const char* mLogged;
  };
  const std::vector<Row> rows = {
      {R"({"error": 10002})", VxAnswerKind::Failed, 10002, "error 10002"},
      {R"({"error": 10002, "status": 0})", VxAnswerKind::Failed, 10002, "error 10002"},
      {R"({"status": 0, "code": "123456"})", VxAnswerKind::Status, 0, "status 0"},
      {R"({"status": 1007})", VxAnswerKind::Status, 1007, "status 1007"},
      {R"({})", VxAnswerKind::Unrecognised, 0, "no status"},
      {R"({"status": "0"})", VxAnswerKind::Unrecognised, 0, "no status"},
      {R"({"status": null})", VxAnswerKind::Unrecognised, 0, "no status"},
      {R"([0])", VxAnswerKind::Unrecognised, 0, "no status"},
  };
  for (const Row& row : rows) {
    const VxAnswer answer = VxReadAnswer(Json(row.mAnswer));
    EXPECT_EQ(answer.mKind, row.mKind) << row.mAnswer;
    EXPECT_EQ(answer.mStatus, row.mStatus) << row.mAnswer;
    // The logged words carry the number and nothing else of the answer. The row with "code":
    // "123456" shows it: the text is just "status 0".
    EXPECT_EQ(VxAnswerOutcomeText(Json(row.mAnswer)), row.mLogged) << row.mAnswer;
  }
}

TEST(AccountInputs, MarkupReadsOnlyItsOwnTags) {
  struct Row {
    const char* mMarkup;
    const char* mHtml;
  };
  // Tags close strictly from the inside out. In the row with crossed tags, [/b] arrives while the
  // colour is the innermost open tag, so it stays as text; [/color] then closes the span, and the
  // end of the text closes the bold. A colour needs six hex digits, or the tag is shown as typed.
  // Everything else is escaped, so a file name that looks like HTML is displayed instead of being
  // interpreted.
  const std::vector<Row> rows = {
      {"[b]Email Address:[/b] a@b.c", "<b>Email Address:</b> a@b.c"},
      {"Status: [color=#ff9900]Downloading[/color]", "Status: <span style=\"color:#ff9900\">Downloading</span>"},
      {"Copying: [color=#ffee00]<img src=file:///etc/passwd>[/color]",
       "Copying: <span style=\"color:#ffee00\">&lt;img src=file:///etc/passwd&gt;</span>"},
      {"a & \"b\"", "a &amp; &quot;b&quot;"},
      {"[color=#ffee00]name[/color][/color]x", "<span style=\"color:#ffee00\">name</span>[/color]x"},
      {"[b]open", "<b>open</b>"},
      {"[color=#ggg000]x[/color]", "[color=#ggg000]x[/color]"},
      {"[color=#ff00]x", "[color=#ff00]x"},
      {"[b][color=#00ff00]x[/b][/color]", "<b><span style=\"color:#00ff00\">x[/b]</span></b>"},
      {"<No operation>", "&lt;No operation&gt;"},
      {"two\nlines", "two<br>lines"},
  };
  for (const Row& row : rows) EXPECT_EQ(VxMarkupToHtml(row.mMarkup), row.mHtml) << row.mMarkup;
}

TEST(AccountInputs, TermsPageOnlyOverHttpsOrToThisMachine) {
  EXPECT_EQ(VxTermsPageAddress("https://tuvora.example"), "https://tuvora.example/eula.html");
  // A slash at the end of the setting must not double the one before the page name.
  EXPECT_EQ(VxTermsPageAddress("https://tuvora.example/"), "https://tuvora.example/eula.html");
  EXPECT_EQ(VxTermsPageAddress("http://127.0.0.1:8642"), "http://127.0.0.1:8642/eula.html");
  EXPECT_EQ(VxTermsPageAddress("http://tuvora.example"), "");
  EXPECT_EQ(VxTermsPageAddress("file:///etc"), "");
  EXPECT_EQ(VxTermsPageAddress("javascript:alert(1)//"), "");

  // The web site is a setting; without it, the server's address.
  ::unsetenv(std::string(VX_WEBSITE_ENV).c_str());
  // The variable is removed first, so a value in the shell that started the tests cannot decide
  // this result.
  EXPECT_EQ(VxWebSite(), VxServerWeb());
  ::setenv(std::string(VX_WEBSITE_ENV).c_str(), "https://site.example//", 1);
  // Both final slashes go, not just one. The environment belongs to the whole process, so the
  // variable is removed again afterwards; otherwise later tests in this run would see this site.
  EXPECT_EQ(VxWebSite(), "https://site.example");
  ::unsetenv(std::string(VX_WEBSITE_ENV).c_str());
}

// ---- The new-account wizard ----

class SignupTest : public ::testing::Test {
 protected:
  // Makes only the scripted server. The flow is built at the first call of Flow(), so a test can
  // type into the view and set answers before the flow exists.
  SignupTest() : mServer(std::make_shared<FakeAccountServer>()) {}
  // Builds the flow once and returns the same one from then on, so state such as the checked name
  // carries over between calls. The callback stores each finished account, which lets tests count
  // the presses of Finish and compare what each handed over.
  VxSignupFlow& Flow() {
    if (!mFlow) {
      mFlow = std::make_unique<VxSignupFlow>(mView, mServer,
                                             [this](const VxNewAccount& aAccount) { mFinished.push_back(aAccount); });
    }
    return *mFlow;
  }
  // A name checked and reported free, and a valid password: the flow on Email.
  void ReachEmailPage(const std::string& aName = "night_owl") {
    // The inputs and the answer must be in place before the check runs, because the flow reads
    // them during the call. The welcome and license pages are skipped: the gate judges the inputs
    // and the last check, not the page being shown.
    mView.Type(VX_SIGNUP_NAME_INPUT, aName);
    mView.Type(VX_SIGNUP_PASSWORD_INPUT, "s3cret-pw");
    mServer->mNameAnswer = Json(R"({"status": 0, "available": true})");
    Flow().CheckNameAvailability();
    Flow().ContinueFromAccount();
    // A failed ASSERT in a helper leaves only the helper; the calling test goes on and may report
    // further failures that follow from this one.
    ASSERT_EQ(Flow().CurrentPage(), VX_SIGNUP_EMAIL);
  }
  // A code mailed to the address and accepted.
  void VerifyAddress(const std::string& aAddress = "owl@example.org", const std::string& aCode = "424242") {
    // The request has to come before the code is typed, because a request empties the code input.
    // The user name sent along is the one checked last, so this helper is normally called after
    // ReachEmailPage.
    mView.Type(VX_SIGNUP_EMAIL_INPUT, aAddress);
    mServer->mRequestAnswer = Json(R"({"status": 0})");
    Flow().RequestVerificationCode();
    mView.Type(VX_SIGNUP_CODE_INPUT, aCode);
    mServer->mCheckAnswer = Json(R"({"status": 0})");
    Flow().CheckVerificationCode();
  }

  FakeFormView mView;
  std::shared_ptr<FakeAccountServer> mServer;
  std::unique_ptr<VxSignupFlow> mFlow;
  std::vector<VxNewAccount> mFinished;
};

TEST_F(SignupTest, PlainPageSwitchesTestNothing) {
  Flow().ContinueFromWelcome();
  EXPECT_EQ(mView.mPage, VX_SIGNUP_LICENSE);
  Flow().BackToWelcome();
  EXPECT_EQ(mView.mPage, VX_SIGNUP_WELCOME);
  Flow().ContinueFromWelcome();
  Flow().ContinueFromLicense();
  EXPECT_EQ(mView.mPage, VX_SIGNUP_ACCOUNT);
  Flow().BackToLicense();
  EXPECT_EQ(Flow().CurrentPage(), VX_SIGNUP_LICENSE);
  // No label has been written and no request sent after all these switches, so moving between the
  // first pages leaves no trace in the view or at the server.
  EXPECT_TRUE(mView.mLabels.empty());
  EXPECT_TRUE(mServer->mCalls.empty());
}

TEST_F(SignupTest, NamesThatCannotBeRightNeverReachTheServer) {
  // The empty name has words of its own; the others share one refusal. Each is decided locally,
  // which spares a request whose answer is already known.
  const std::vector<std::pair<std::string, std::string_view>> rows = {
      {"", VX_TEXT_NO_NAME_YET},
      {"night owl", VX_TEXT_NAME_NOT_ACCEPTABLE},
      {"night-owl", VX_TEXT_NAME_NOT_ACCEPTABLE},
      {"night.owl", VX_TEXT_NAME_NOT_ACCEPTABLE},
      {"n\xc3\xafght", VX_TEXT_NAME_NOT_ACCEPTABLE},
  };
  for (const auto& [name, message] : rows) {
    ReachEmailPage();  // a name checked before: the refusal clears it
    mView.Type(VX_SIGNUP_NAME_INPUT, name);
    // Drops the name check made by the helper, so that an empty list below speaks only about the
    // refused name.
    mServer->mCalls.clear();
    Flow().CheckNameAvailability();
    EXPECT_TRUE(mServer->mCalls.empty()) << name;
    EXPECT_EQ(mView.ColourOf(VX_SIGNUP_NAME_LABEL), Colour::Error) << name;
    EXPECT_EQ(mView.TextOf(VX_SIGNUP_NAME_LABEL), message) << name;
    // A refusal must also forget the name found free a moment ago. If the old result stayed, the
    // flow would still hold a checked name after the user was told that the present one cannot be
    // used.
    EXPECT_FALSE(Flow().IsNameChecked());
    EXPECT_FALSE(Flow().IsNameAvailable());
    EXPECT_EQ(Flow().CheckedName(), "");
  }
}

TEST_F(SignupTest, NameCheckAnswers) {
  struct Row {
    const char* mAnswer;
    Colour mColour;
    std::string_view mMessage;
    // True once the server has answered at all, even with an answer that settles nothing.
    // Availability is separate and true only for an explicit yes, so status 1011 gives checked but
    // not available.
    bool mChecked;
    bool mAvailable;
    // Whether the checked name is still remembered. Only a failed request forgets it, which later
    // makes the gate ask for a new check instead of stopping silently.
    bool mNameKept;
  };
  // Each answer follows an earlier check of the same name that found it free.
  const std::vector<Row> rows = {
      {R"({"error": 10002})", Colour::Error, VX_TEXT_SERVER_FAILURE, false, false, false},
      {R"({"status": 0, "available": true})", Colour::Success, VX_TEXT_NAME_AVAILABLE, true, true, true},
      {R"({"status": 0, "available": false})", Colour::Error, VX_TEXT_NAME_TAKEN, true, false, true},
      {R"({"status": 1011})", Colour::Error, VX_TEXT_NAME_CHECK_ERROR, true, false, true},
      {kBusy, Colour::Error, VX_TEXT_SERVER_BUSY, true, false, true},
      {R"({"status": 0})", Colour::Error, VX_TEXT_NAME_CHECK_ERROR, true, false, true},
      {R"({"available": true})", Colour::Error, VX_TEXT_UNKNOWN_ERROR, true, false, true},
  };
  for (const Row& row : rows) {
    // Each round starts from a fresh successful check, so no row depends on the one before it, and
    // a refusal has to overwrite a favourable result instead of merely leaving the starting state
    // alone.
    mView.Type(VX_SIGNUP_NAME_INPUT, "night_owl");
    mServer->mNameAnswer = Json(R"({"status": 0, "available": true})");
    Flow().CheckNameAvailability();
    mServer->mNameAnswer = Json(row.mAnswer);
    // The first check wrote to the label too. Clearing here leaves just the writes of the second
    // check for the exact comparison of their order.
    mView.mWrites.clear();
    Flow().CheckNameAvailability();
    EXPECT_EQ(mServer->mCalls.back(), (FakeAccountServer::Call{"name", {"night_owl"}}));
    EXPECT_EQ(mView.ColourOf(VX_SIGNUP_NAME_LABEL), row.mColour) << row.mAnswer;
    EXPECT_EQ(mView.TextOf(VX_SIGNUP_NAME_LABEL), row.mMessage) << row.mAnswer;
    // The colour first, then the text.
    EXPECT_EQ(mView.mWrites, (std::vector<std::string>{"colour signupNameLabel", "text signupNameLabel"}));
    EXPECT_EQ(Flow().IsNameChecked(), row.mChecked) << row.mAnswer;
    EXPECT_EQ(Flow().IsNameAvailable(), row.mAvailable) << row.mAnswer;
    EXPECT_EQ(Flow().CheckedName(), row.mNameKept ? "night_owl" : "") << row.mAnswer;
  }
}

// The gate compares the typed name with the checked one and counts the password's characters, and
// it judges the two separately. One press can therefore colour one label as an error and the other
// neutral.
TEST_F(SignupTest, GateToEmailNeedsTheCheckedFreeNameAndAPassword) {
  Flow().ContinueFromLicense();
  // Nothing checked yet, and a short password: both refusals.
  mView.Type(VX_SIGNUP_NAME_INPUT, "night_owl");
  // Seven characters, one below the minimum. With the unchecked name this makes both halves fail,
  // which shows that the gate does not stop at its first refusal.
  mView.Type(VX_SIGNUP_PASSWORD_INPUT, "1234567");
  Flow().ContinueFromAccount();
  EXPECT_EQ(Flow().CurrentPage(), VX_SIGNUP_ACCOUNT);
  EXPECT_EQ(mView.TextOf(VX_SIGNUP_NAME_LABEL), VX_TEXT_CHECK_NAME_FIRST);
  EXPECT_EQ(mView.ColourOf(VX_SIGNUP_NAME_LABEL), Colour::Error);
  EXPECT_EQ(mView.TextOf(VX_SIGNUP_PASSWORD_LABEL), VX_TEXT_PASSWORD_RULE);
  EXPECT_EQ(mView.ColourOf(VX_SIGNUP_PASSWORD_LABEL), Colour::Error);

  // Free, but seven characters (fourteen bytes) of password.
  mServer->mNameAnswer = Json(R"({"status": 0, "available": true})");
  Flow().CheckNameAvailability();
  // A byte count would see 14 here and let the password through; the gate must see 7.
  mView.Type(VX_SIGNUP_PASSWORD_INPUT, "\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9");
  Flow().ContinueFromAccount();
  EXPECT_EQ(Flow().CurrentPage(), VX_SIGNUP_ACCOUNT);
  // The name half passed, so the words of the successful check stay even though the press as a
  // whole was refused.
  EXPECT_EQ(mView.TextOf(VX_SIGNUP_NAME_LABEL), VX_TEXT_NAME_AVAILABLE);

  // The name edited after the check.
  mView.Type(VX_SIGNUP_PASSWORD_INPUT, "exactly8");
  // The check covered "night_owl" and the input now holds "night_owl2". The old result says
  // nothing about the new text, so the gate asks for another check instead of carrying an
  // unchecked name forward.
  mView.Type(VX_SIGNUP_NAME_INPUT, "night_owl2");
  Flow().ContinueFromAccount();
  EXPECT_EQ(Flow().CurrentPage(), VX_SIGNUP_ACCOUNT);
  EXPECT_EQ(mView.TextOf(VX_SIGNUP_NAME_LABEL), VX_TEXT_CHECK_NAME_FIRST);
  // "exactly8" is eight characters, so this half now passes and its earlier error colour is taken
  // back while the name is still refused.
  EXPECT_EQ(mView.ColourOf(VX_SIGNUP_PASSWORD_LABEL), Colour::Neutral);
  EXPECT_EQ(mView.TextOf(VX_SIGNUP_PASSWORD_LABEL), VX_TEXT_PASSWORD_RULE);

  // The new name checked: through, with both labels neutral.
  Flow().CheckNameAvailability();
  Flow().ContinueFromAccount();
  EXPECT_EQ(Flow().CurrentPage(), VX_SIGNUP_EMAIL);
  EXPECT_EQ(mView.ColourOf(VX_SIGNUP_NAME_LABEL), Colour::Neutral);
  EXPECT_EQ(mView.ColourOf(VX_SIGNUP_PASSWORD_LABEL), Colour::Neutral);
}

// When the typed name is the checked one but not known to be free, the gate stops without writing
// to the name label. The words of the check already explain the refusal, and "check first" would
// be wrong, since a check was made.
TEST_F(SignupTest, ATakenOrUncertainNameStopsTheGateSilently) {
  Flow().ContinueFromLicense();
  mView.Type(VX_SIGNUP_NAME_INPUT, "taken");
  mView.Type(VX_SIGNUP_PASSWORD_INPUT, "long enough");
  mServer->mNameAnswer = Json(R"({"status": 0, "available": false})");
  Flow().CheckNameAvailability();
  Flow().ContinueFromAccount();
  EXPECT_EQ(Flow().CurrentPage(), VX_SIGNUP_ACCOUNT);
  EXPECT_EQ(mView.TextOf(VX_SIGNUP_NAME_LABEL), VX_TEXT_NAME_TAKEN);

  // Free at first, then a second check that the server could not answer.
  mView.Type(VX_SIGNUP_NAME_INPUT, "free_name");
  mServer->mNameAnswer = Json(R"({"status": 0, "available": true})");
  Flow().CheckNameAvailability();
  // The second check replaces the first instead of adding to it: free and then uncertain counts as
  // not free. Keeping the older yes would let a name through that the server could no longer
  // confirm.
  mServer->mNameAnswer = Json(R"({"status": 9})");
  Flow().CheckNameAvailability();
  Flow().ContinueFromAccount();
  EXPECT_EQ(Flow().CurrentPage(), VX_SIGNUP_ACCOUNT);
  EXPECT_EQ(mView.TextOf(VX_SIGNUP_NAME_LABEL), VX_TEXT_NAME_CHECK_ERROR);

  // A failed request clears the check: the gate asks for one.
  mServer->mNameAnswer = Json(R"({"error": 10003})");
  Flow().CheckNameAvailability();
  Flow().ContinueFromAccount();
  // This differs from the uncertain answer above because the failed request removed the checked
  // name. The typed name no longer matches anything, so the gate speaks up again.
  EXPECT_EQ(mView.TextOf(VX_SIGNUP_NAME_LABEL), VX_TEXT_CHECK_NAME_FIRST);
}

TEST_F(SignupTest, CodeRequestAnswers) {
  struct Row {
    std::string mAddress;
    const char* mAnswer;  // nullptr: no request
    Colour mColour;
    std::string_view mMessage;
    // Empty means that the request must leave the second line's colour alone; its text is still
    // expected to be written in every row.
    std::optional<Colour> mColour2;  // colour of the second line when it is set
    std::string_view mMessage2;
    bool mMailed;
    bool mRegistered;
  };
  // Status 0 alone counts as mailed and status 1007 alone as registered. Status 1008 is unknown
  // here, although the code check treats it as a wrong code, so the two tables cannot share one
  // mapping. The address with a leading blank is sent and remembered exactly as typed.
  const std::vector<Row> rows = {
      {"", nullptr, Colour::Error, VX_TEXT_NO_ADDRESS_YET, {}, VX_TEXT_BLANK_LINE, false, false},
      {"@example.org", nullptr, Colour::Error, VX_TEXT_ADDRESS_INVALID, {}, VX_TEXT_BLANK_LINE, false, false},
      {"owl@example", nullptr, Colour::Error, VX_TEXT_ADDRESS_INVALID, {}, VX_TEXT_BLANK_LINE, false, false},
      {"owl@example.org",
       R"({"error": 10002})",
       Colour::Error,
       VX_TEXT_CODE_NOT_SENT,
       {},
       VX_TEXT_BLANK_LINE,
       false,
       false},
      {"owl@example.org",
       R"({"status": 0})",
       Colour::Success,
       VX_TEXT_CODE_SENT_CHECK_INBOX,
       {},
       VX_TEXT_BLANK_LINE,
       true,
       false},
      {" owl@example.org",
       R"({"status": 0})",
       Colour::Success,
       VX_TEXT_CODE_SENT_CHECK_INBOX,
       {},
       VX_TEXT_BLANK_LINE,
       true,
       false},
      {"owl@example.org", R"({"status": 1007})", Colour::Error, VX_TEXT_ADDRESS_REGISTERED, Colour::Error,
       VX_TEXT_ADDRESS_REGISTERED_HINT, false, true},
      {"owl@example.org",
       R"({"status": 1008})",
       Colour::Error,
       VX_TEXT_UNKNOWN_ERROR,
       {},
       VX_TEXT_BLANK_LINE,
       false,
       false},
      {"owl@example.org", R"({})", Colour::Error, VX_TEXT_UNKNOWN_ERROR, {}, VX_TEXT_BLANK_LINE, false, false},
      {"owl@example.org", kBusy, Colour::Error, VX_TEXT_SERVER_BUSY, {}, VX_TEXT_BLANK_LINE, false, false},
  };
  ReachEmailPage();
  for (const Row& row : rows) {
    // After an accepted code: every request outcome discards it.
    VerifyAddress();
    ASSERT_TRUE(Flow().Verification().IsCodeAccepted());
    // The row with a registered address colours this line, and that colour would still be there in
    // the rows after it. Removing the label first means that a colour found below was set by this
    // very request.
    mView.mLabels.erase(std::string(VX_SIGNUP_REQUEST_LABEL2));
    mView.Type(VX_SIGNUP_EMAIL_INPUT, row.mAddress);
    if (row.mAnswer) mServer->mRequestAnswer = Json(row.mAnswer);
    mServer->mCalls.clear();
    Flow().RequestVerificationCode();

    if (row.mAnswer) {
      // The whole list is compared, so a second request would fail as well. The name is the one
      // checked on the account page and the address is the raw input.
      EXPECT_EQ(mServer->mCalls, (std::vector<FakeAccountServer::Call>{{"request", {"night_owl", row.mAddress}}}));
    } else {
      EXPECT_TRUE(mServer->mCalls.empty()) << row.mAddress;
    }
    const std::string what = row.mAddress + " " + (row.mAnswer ? row.mAnswer : "-");
    EXPECT_EQ(mView.ColourOf(VX_SIGNUP_REQUEST_LABEL), row.mColour) << what;
    EXPECT_EQ(mView.TextOf(VX_SIGNUP_REQUEST_LABEL), row.mMessage) << what;
    EXPECT_EQ(mView.ColourOf(VX_SIGNUP_REQUEST_LABEL2), row.mColour2) << what;
    EXPECT_EQ(mView.TextOf(VX_SIGNUP_REQUEST_LABEL2), row.mMessage2) << what;
    // A code typed for an earlier mail must not stay in the input once a new request was tried,
    // whether or not that request succeeded.
    EXPECT_EQ(mView.InputText(VX_SIGNUP_CODE_INPUT), "") << what;
    EXPECT_EQ(mView.ColourOf(VX_SIGNUP_CODE_LABEL), Colour::Neutral) << what;
    EXPECT_EQ(mView.TextOf(VX_SIGNUP_CODE_LABEL), VX_TEXT_TYPE_CODE) << what;
    const VxEmailVerification& state = Flow().Verification();
    EXPECT_EQ(state.IsCodeMailed(), row.mMailed) << what;
    EXPECT_EQ(state.MailedAddress(), row.mMailed ? row.mAddress : "") << what;
    EXPECT_EQ(state.IsAddressRegistered(), row.mRegistered) << what;
    EXPECT_FALSE(state.IsCodeAccepted()) << what;
    EXPECT_EQ(state.AcceptedCode(), "") << what;
  }
}

TEST_F(SignupTest, CodeCheckAnswers) {
  struct Row {
    std::string mCode;
    const char* mAnswer;  // nullptr: no request
    Colour mColour;
    std::string_view mMessage;
    bool mAccepted;
  };
  // Two statuses are split further by their fields. Status 1004 means a wrong code, unless
  // code_state says the mailed one no longer holds; status 1011 means a busy server when
  // retry_after is present and a pause in code checks when it is not. Status 1008 is read as a
  // wrong code too.
  const std::vector<Row> rows = {
      {"", nullptr, Colour::Error, VX_TEXT_NO_CODE_YET, false},
      {"111111", R"({"error": 10003})", Colour::Error, VX_TEXT_SERVER_FAILURE, false},
      {"111111", R"({"status": 1004})", Colour::Error, VX_TEXT_CODE_INCORRECT, false},
      {"111111", R"({"status": 1008})", Colour::Error, VX_TEXT_CODE_INCORRECT, false},
      {"111111", kCodeVoided, Colour::Error, VX_TEXT_CODE_NO_LONGER_VALID, false},
      {"111111", kCodeExpired, Colour::Error, VX_TEXT_CODE_NO_LONGER_VALID, false},
      {"111111", kCodesHeld, Colour::Error, kCodesHeldWords, false},
      {"111111", kBusy, Colour::Error, VX_TEXT_SERVER_BUSY, false},
      {"111111", R"({})", Colour::Error, VX_TEXT_UNKNOWN_ERROR, false},
      {"424242", R"({"status": 0})", Colour::Success, VX_TEXT_CODE_CONFIRMED, true},
  };
  ReachEmailPage();
  mView.Type(VX_SIGNUP_EMAIL_INPUT, "owl@example.org");
  mServer->mRequestAnswer = Json(R"({"status": 0})");
  Flow().RequestVerificationCode();
  // Kept before the loop, so that each check can be shown to leave the request line as the request
  // wrote it.
  const std::string requestText = mView.TextOf(VX_SIGNUP_REQUEST_LABEL);
  for (const Row& row : rows) {
    mView.Type(VX_SIGNUP_CODE_INPUT, row.mCode);
    if (row.mAnswer) mServer->mCheckAnswer = Json(row.mAnswer);
    mServer->mCalls.clear();
    Flow().CheckVerificationCode();
    if (row.mAnswer) {
      // The check names the address the code was mailed to together with the checked user name,
      // and passes the code as typed.
      EXPECT_EQ(mServer->mCalls,
                (std::vector<FakeAccountServer::Call>{{"check", {"night_owl", "owl@example.org", row.mCode}}}));
    } else {
      EXPECT_TRUE(mServer->mCalls.empty());
    }
    EXPECT_EQ(mView.ColourOf(VX_SIGNUP_CODE_LABEL), row.mColour) << row.mMessage;
    EXPECT_EQ(mView.TextOf(VX_SIGNUP_CODE_LABEL), row.mMessage);
    EXPECT_EQ(Flow().Verification().IsCodeAccepted(), row.mAccepted) << row.mMessage;
    EXPECT_EQ(Flow().Verification().AcceptedCode(), row.mAccepted ? row.mCode : "");
    // The request's state and lines stay.
    EXPECT_TRUE(Flow().Verification().IsCodeMailed());
    EXPECT_EQ(mView.TextOf(VX_SIGNUP_REQUEST_LABEL), requestText);
  }

  // Before any request the check sends an empty address and the answer decides.
  FakeFormView fresh;
  // A second flow on the same server with an empty finish callback, which is enough because this
  // part never reaches Finish.
  VxSignupFlow flow(fresh, mServer, {});
  fresh.Type(VX_SIGNUP_CODE_INPUT, "123");
  mServer->mCheckAnswer = Json(R"({"status": 0})");
  flow.CheckVerificationCode();
  // Name and address are empty although the fixture's own flow has both: this state belongs to
  // each flow and is not read back from the shared server.
  EXPECT_EQ(mServer->mCalls.back(), (FakeAccountServer::Call{"check", {"", "", "123"}}));
  EXPECT_EQ(fresh.TextOf(VX_SIGNUP_CODE_LABEL), VX_TEXT_CODE_CONFIRMED);
}

// The gate makes two comparisons of its own, typed address against mailed address and typed code
// against accepted code. Each line is refused or left alone on its own account, and no request is
// sent to decide it.
TEST_F(SignupTest, GateToProfileNeedsTheMailedAddressAndTheAcceptedCode) {
  ReachEmailPage();
  // No request made: both lines ask for the missing steps.
  Flow().ContinueFromEmail();
  EXPECT_EQ(Flow().CurrentPage(), VX_SIGNUP_EMAIL);
  EXPECT_EQ(mView.ColourOf(VX_SIGNUP_REQUEST_LABEL), Colour::Error);
  EXPECT_EQ(mView.TextOf(VX_SIGNUP_REQUEST_LABEL), VX_TEXT_REQUEST_CODE_FIRST);
  EXPECT_EQ(mView.ColourOf(VX_SIGNUP_CODE_LABEL), Colour::Error);
  EXPECT_EQ(mView.TextOf(VX_SIGNUP_CODE_LABEL), VX_TEXT_TYPE_CODE);

  // Mailed, but not validated.
  mView.Type(VX_SIGNUP_EMAIL_INPUT, "owl@example.org");
  mServer->mRequestAnswer = Json(R"({"status": 0})");
  Flow().RequestVerificationCode();
  Flow().ContinueFromEmail();
  EXPECT_EQ(Flow().CurrentPage(), VX_SIGNUP_EMAIL);
  // The mailed address still matches the input, so the request line keeps its success message
  // while the code line alone is marked.
  EXPECT_EQ(mView.TextOf(VX_SIGNUP_REQUEST_LABEL), VX_TEXT_CODE_SENT_CHECK_INBOX);
  EXPECT_EQ(mView.ColourOf(VX_SIGNUP_CODE_LABEL), Colour::Error);

  // Validated, then the address edited: the request line asks again.
  VerifyAddress();
  mView.Type(VX_SIGNUP_EMAIL_INPUT, "owl2@example.org");
  Flow().ContinueFromEmail();
  EXPECT_EQ(Flow().CurrentPage(), VX_SIGNUP_EMAIL);
  EXPECT_EQ(mView.TextOf(VX_SIGNUP_REQUEST_LABEL), VX_TEXT_REQUEST_CODE_FIRST);
  // The accepted code still matches its input, so the code line keeps its confirmation; only the
  // changed address is complained about.
  EXPECT_EQ(mView.TextOf(VX_SIGNUP_CODE_LABEL), VX_TEXT_CODE_CONFIRMED);

  // The code edited: the code line asks again; the accepted code typed again passes without a request.
  mView.Type(VX_SIGNUP_EMAIL_INPUT, "owl@example.org");
  // One digit away from the accepted 424242. Editing does not discard the accepted code, it only
  // stops matching, which is why typing the old digits again is enough below.
  mView.Type(VX_SIGNUP_CODE_INPUT, "424243");
  Flow().ContinueFromEmail();
  EXPECT_EQ(Flow().CurrentPage(), VX_SIGNUP_EMAIL);
  EXPECT_EQ(mView.ColourOf(VX_SIGNUP_CODE_LABEL), Colour::Error);
  EXPECT_EQ(mView.TextOf(VX_SIGNUP_CODE_LABEL), VX_TEXT_TYPE_CODE);
  // Emptied so that the list, still empty after the gate is passed, proves that the comparison was
  // made locally.
  mServer->mCalls.clear();
  mView.Type(VX_SIGNUP_CODE_INPUT, "424242");
  Flow().ContinueFromEmail();
  EXPECT_TRUE(mServer->mCalls.empty());
  EXPECT_EQ(Flow().CurrentPage(), VX_SIGNUP_PROFILE);
  EXPECT_EQ(mView.ColourOf(VX_SIGNUP_REQUEST_LABEL), Colour::Neutral);
  EXPECT_EQ(mView.ColourOf(VX_SIGNUP_CODE_LABEL), Colour::Neutral);

  // Back, a second request: the accepted code is gone and the gate asks for validation.
  Flow().BackToEmail();
  mServer->mRequestAnswer = Json(R"({"status": 0})");
  Flow().RequestVerificationCode();
  // The new request emptied the input, so the code is typed again. The same digits are now
  // refused, because the request also dropped the accepted code they would be compared with.
  mView.Type(VX_SIGNUP_CODE_INPUT, "424242");
  Flow().ContinueFromEmail();
  EXPECT_EQ(Flow().CurrentPage(), VX_SIGNUP_EMAIL);
  EXPECT_EQ(mView.TextOf(VX_SIGNUP_CODE_LABEL), VX_TEXT_TYPE_CODE);
}

// For a registered address the gate must not overwrite the two request lines, which already say
// why the user cannot go on. Asking for a code would mislead, as none was mailed.
TEST_F(SignupTest, ARegisteredAddressOnlyBlanksTheCodeLine) {
  ReachEmailPage();
  mView.Type(VX_SIGNUP_EMAIL_INPUT, "owl@example.org");
  mServer->mRequestAnswer = Json(R"({"status": 1007})");
  Flow().RequestVerificationCode();
  mView.mWrites.clear();
  Flow().ContinueFromEmail();
  EXPECT_EQ(Flow().CurrentPage(), VX_SIGNUP_EMAIL);
  // The exact list shows one write of text and none of colour, so neither request line is touched
  // by the press.
  EXPECT_EQ(mView.mWrites, (std::vector<std::string>{"text signupCodeLabel"}));
  EXPECT_EQ(mView.TextOf(VX_SIGNUP_CODE_LABEL), VX_TEXT_BLANK_LINE);
  EXPECT_EQ(mView.TextOf(VX_SIGNUP_REQUEST_LABEL), VX_TEXT_ADDRESS_REGISTERED);
  EXPECT_EQ(mView.TextOf(VX_SIGNUP_REQUEST_LABEL2), VX_TEXT_ADDRESS_REGISTERED_HINT);
}

// The name and the address are verified independently. Going back and choosing another free name
// does not force the user through a second mail, even though the first code was requested under
// the old name.
TEST_F(SignupTest, NameChecksLeaveAVerifiedAddressInForce) {
  ReachEmailPage();
  VerifyAddress();
  Flow().BackToAccount();
  mView.Type(VX_SIGNUP_NAME_INPUT, "other_owl");
  // The server still gives the answer set in ReachEmailPage, so "other_owl" is found free as well.
  Flow().CheckNameAvailability();
  Flow().ContinueFromAccount();
  Flow().ContinueFromEmail();
  EXPECT_EQ(Flow().CurrentPage(), VX_SIGNUP_PROFILE);
  // The code request names the checked user name.
  Flow().BackToEmail();
  Flow().RequestVerificationCode();
  EXPECT_EQ(mServer->mCalls.back(), (FakeAccountServer::Call{"request", {"other_owl", "owl@example.org"}}));
}

TEST_F(SignupTest, ProfileGateAndFinish) {
  ReachEmailPage();
  VerifyAddress();
  Flow().ContinueFromEmail();
  // Nothing was typed as a display name so far, so this press meets the empty case. A single
  // character, as in "N" below, already satisfies the rule.
  Flow().ContinueFromProfile();
  EXPECT_EQ(Flow().CurrentPage(), VX_SIGNUP_PROFILE);
  EXPECT_EQ(mView.ColourOf(VX_SIGNUP_DISPLAY_NAME_LABEL), Colour::Error);
  EXPECT_EQ(mView.TextOf(VX_SIGNUP_DISPLAY_NAME_LABEL), VX_TEXT_DISPLAY_NAME_RULE);
  mView.Type(VX_SIGNUP_DISPLAY_NAME_INPUT, "N");
  Flow().ContinueFromProfile();
  EXPECT_EQ(Flow().CurrentPage(), VX_SIGNUP_READY);
  EXPECT_EQ(mView.ColourOf(VX_SIGNUP_DISPLAY_NAME_LABEL), Colour::Neutral);

  // Every press hands the inputs as they stand, in the owner's order; the bio may be empty.
  Flow().Finish();
  mView.Type(VX_SIGNUP_BIO_INPUT, "Night songs\nand owls");
  Flow().Finish();
  // Finish neither closes the flow nor blocks a second press, so the receiver of the callback has
  // to cope with being called again. The first entry keeps its empty bio, since each press hands
  // over its own account.
  ASSERT_EQ(mFinished.size(), 2u);
  const VxNewAccount& account = mFinished.back();
  EXPECT_EQ(account.mUserName, "night_owl");
  EXPECT_EQ(account.mPassword, "s3cret-pw");
  EXPECT_EQ(account.mEmailAddress, "owl@example.org");
  EXPECT_EQ(account.mMailedCode, "424242");
  EXPECT_EQ(account.mDisplayName, "N");
  EXPECT_EQ(account.mBio, "Night songs\nand owls");
  EXPECT_EQ(mFinished.front().mBio, "");
  Flow().BackToProfile();
  EXPECT_EQ(Flow().CurrentPage(), VX_SIGNUP_PROFILE);
}

TEST_F(SignupTest, OnlyTheOutcomeOfTheCodeRequestIsLogged) {
  // Created before the first step, so that the name check and the typed password fall within the
  // captured lines too.
  LogLines log;
  ReachEmailPage();
  mView.Type(VX_SIGNUP_EMAIL_INPUT, "owl@example.org");
  // The answer deliberately repeats the address and the code. Logging the whole answer, instead of
  // its outcome, would put both into the log and fail the search below.
  mServer->mRequestAnswer = Json(R"({"status": 0, "email_address": "owl@example.org", "code": "987654"})");
  Flow().RequestVerificationCode();
  mView.Type(VX_SIGNUP_CODE_INPUT, "987654");
  mServer->mCheckAnswer = Json(R"({"status": 0, "code": "987654"})");
  Flow().CheckVerificationCode();
  const std::string all = log.All();
  EXPECT_NE(all.find(std::string(VX_LOG_SIGNUP_CODE_REQUEST) + ": status 0"), std::string::npos) << all;
  // The user name and the password are searched for as well; both were typed by ReachEmailPage
  // while the log was being captured.
  for (const char* secret : {"owl@example.org", "987654", "s3cret-pw", "night_owl"}) {
    EXPECT_EQ(all.find(secret), std::string::npos) << secret;
  }
}

// ---- The password-recovery wizard ----

class RecoveryTest : public ::testing::Test {
 protected:
  // Unlike the signup fixture, the flow is built right away. Its two callbacks record cancelling
  // and finishing separately, so a test can show that one did not trigger the other.
  RecoveryTest()
      : mServer(std::make_shared<FakeAccountServer>()),
        mFlow(
            mView, mServer, [this] { ++mCancels; },
            [this](const VxRecoveredAccount& aAccount) { mFinished.push_back(aAccount); }) {}
  void AcceptedSend(const std::string& aEntry = "forgetful") {
    mView.Type(VX_RECOVERY_ENTRY_INPUT, aEntry);
    mServer->mRecoveryAnswer = Json(R"({"status": 0, "username": "forgetful", "email_address": "f***@example.org"})");
    mFlow.RequestRecoveryCode();
  }
  // Expects an accepted request beforehand when the account matters, because the check is sent for
  // the account that request returned.
  void ConfirmedCode(const std::string& aCode = "135790") {
    mFlow.ShowValidatePage();
    mView.Type(VX_RECOVERY_CODE_INPUT, aCode);
    mServer->mRecoveryCheckAnswer = Json(R"({"status": 0})");
    mFlow.CheckRecoveryCode();
  }

  FakeFormView mView;
  std::shared_ptr<FakeAccountServer> mServer;
  int mCancels = 0;
  std::vector<VxRecoveredAccount> mFinished;
  // Declared last because members are initialised in order of declaration: the view and the server
  // it is given must already exist at that point.
  VxRecoveryFlow mFlow;
};

TEST_F(RecoveryTest, EntriesAreTakenAsAddressOrUserName) {
  struct Row {
    std::string mEntry;
    std::string_view mRefusal;  // empty: sent
    std::string mName;
    std::string mAddress;
  };
  // An entry fills either the name or the address and leaves the other empty; the server gets both
  // fields. An entry that is neither, such as "owl@example" without a dot, is refused locally. As
  // in the signup form, a leading blank stays part of the address.
  const std::vector<Row> rows = {
      {"", VX_TEXT_NO_ENTRY_YET, "", ""},
      {"owl@example", VX_TEXT_ENTRY_NOT_VALID, "", ""},
      {"a@b@c.d", VX_TEXT_ENTRY_NOT_VALID, "", ""},
      {"night owl", VX_TEXT_ENTRY_NOT_VALID, "", ""},
      {"owl@example.org", "", "", "owl@example.org"},
      {" owl@example.org", "", "", " owl@example.org"},
      {"night_owl", "", "night_owl", ""},
  };
  for (const Row& row : rows) {
    AcceptedSend();  // an earlier accepted request: a refusal ends its flag
    mView.Type(VX_RECOVERY_ENTRY_INPUT, row.mEntry);
    // An unsuccessful answer on purpose, so that the mailed flag has to fall in the rows that do
    // send a request too.
    mServer->mRecoveryAnswer = Json(R"({"status": 1002})");
    mServer->mCalls.clear();
    mFlow.RequestRecoveryCode();
    if (row.mRefusal.empty()) {
      EXPECT_EQ(mServer->mCalls, (std::vector<FakeAccountServer::Call>{{"recover", {row.mName, row.mAddress}}}));
    } else {
      EXPECT_TRUE(mServer->mCalls.empty()) << row.mEntry;
      EXPECT_EQ(mView.ColourOf(VX_RECOVERY_SEND_LABEL), Colour::Error);
      EXPECT_EQ(mView.TextOf(VX_RECOVERY_SEND_LABEL), row.mRefusal);
    }
    EXPECT_FALSE(mFlow.IsCodeMailed());
    // AcceptedSend had typed "forgetful", so the empty name in the refused rows shows that the
    // earlier entry was cleared and not kept.
    EXPECT_EQ(mFlow.TypedUserName(), row.mName);
    EXPECT_EQ(mFlow.TypedAddress(), row.mAddress);
    // A failed request keeps the account of the earlier accepted one.
    EXPECT_EQ(mFlow.AccountUserName(), "forgetful");
  }
}

TEST_F(RecoveryTest, CodeRequestAnswers) {
  struct Row {
    const char* mAnswer;
    Colour mColour;
    std::string_view mMessage;
    bool mMailed;
  };
  // The accepted row has to come last. It sets the account, and later refusals do not clear it, so
  // a row placed after it would no longer find the empty account name it expects.
  const std::vector<Row> rows = {
      {R"({"error": 10002})", Colour::Error, VX_TEXT_RECOVERY_NOT_SENT, false},
      {R"({"status": 1002})", Colour::Error, VX_TEXT_USER_NOT_REGISTERED, false},
      {R"({"status": 1006})", Colour::Error, VX_TEXT_ADDRESS_NOT_REGISTERED, false},
      {R"({"status": 7})", Colour::Error, VX_TEXT_UNKNOWN_ERROR, false},
      {R"({})", Colour::Error, VX_TEXT_UNKNOWN_ERROR, false},
      {kBusy, Colour::Error, VX_TEXT_SERVER_BUSY, false},
      // Accepted, but without the account it names: it cannot be continued.
      {R"({"status": 0, "email_address": "x@y.z"})", Colour::Error, VX_TEXT_UNKNOWN_ERROR, false},
      {R"({"status": 0, "username": "someone_else", "email_address": "s***@example.org"})", Colour::Success,
       VX_TEXT_RECOVERY_SENT, true},
  };
  LogLines log;
  for (const Row& row : rows) {
    mView.Type(VX_RECOVERY_ENTRY_INPUT, "someone@example.org");
    mServer->mRecoveryAnswer = Json(row.mAnswer);
    mFlow.RequestRecoveryCode();
    EXPECT_EQ(mView.ColourOf(VX_RECOVERY_SEND_LABEL), row.mColour) << row.mAnswer;
    EXPECT_EQ(mView.TextOf(VX_RECOVERY_SEND_LABEL), row.mMessage) << row.mAnswer;
    EXPECT_EQ(mFlow.IsCodeMailed(), row.mMailed) << row.mAnswer;
    EXPECT_EQ(mFlow.AccountUserName(), row.mMailed ? "someone_else" : "") << row.mAnswer;
  }
  EXPECT_EQ(mFlow.AccountAddress(), "s***@example.org");
  const std::string all = log.All();
  EXPECT_NE(all.find(std::string(VX_LOG_RECOVERY_CODE_REQUEST) + ": status 1006"), std::string::npos) << all;
  EXPECT_EQ(all.find("someone"), std::string::npos) << all;
  EXPECT_EQ(all.find("s***"), std::string::npos) << all;
}

TEST_F(RecoveryTest, CodeCheckAndGateUseTheServersAccount) {
  // Validate is reachable without any request; the gate refuses before a confirmation.
  mFlow.ShowValidatePage();
  EXPECT_EQ(mFlow.CurrentPage(), VX_RECOVERY_VALIDATE);
  mFlow.ContinueFromValidate();
  EXPECT_EQ(mFlow.CurrentPage(), VX_RECOVERY_VALIDATE);
  // The empty input equals the empty confirmed code at this point. The gate must still refuse, so
  // a bare comparison of the two texts would not be enough.
  EXPECT_EQ(mView.TextOf(VX_RECOVERY_CODE_LABEL), VX_TEXT_TYPE_CODE);

  struct Row {
    std::string mCode;
    const char* mAnswer;
    std::string_view mMessage;
  };
  const std::vector<Row> rows = {
      {"", nullptr, VX_TEXT_NO_CODE_YET},
      {"1", R"({"error": 10004})", VX_TEXT_SERVER_FAILURE},
      {"1", R"({"status": 1004})", VX_TEXT_RECOVERY_CODE_INCORRECT},
      {"1", R"({})", VX_TEXT_UNKNOWN_ERROR},
      {"1", kBusy, VX_TEXT_SERVER_BUSY},
      {"1", kCodeVoided, VX_TEXT_CODE_NO_LONGER_VALID},
      {"1", kCodeExpired, VX_TEXT_CODE_NO_LONGER_VALID},
      {"1", kCodesHeld, kCodesHeldWords},
  };
  AcceptedSend("f@example.org");
  for (const Row& row : rows) {
    // Confirms a code anew in each round, so that every refusal has to withdraw a confirmation
    // that was really there. That includes the empty code, which is refused without asking the
    // server.
    ConfirmedCode();
    mView.Type(VX_RECOVERY_CODE_INPUT, row.mCode);
    if (row.mAnswer) mServer->mRecoveryCheckAnswer = Json(row.mAnswer);
    mServer->mCalls.clear();
    mFlow.CheckRecoveryCode();
    EXPECT_EQ(mServer->mCalls.size(), row.mAnswer ? 1u : 0u);
    EXPECT_EQ(mView.ColourOf(VX_RECOVERY_CODE_LABEL), Colour::Error);
    EXPECT_EQ(mView.TextOf(VX_RECOVERY_CODE_LABEL), row.mMessage);
    EXPECT_FALSE(mFlow.IsCodeConfirmed());
    EXPECT_EQ(mFlow.ConfirmedCode(), "");
  }

  // Confirmed for the server's account (not the typed address), then edited, then typed again.
  ConfirmedCode("135790");
  EXPECT_EQ(mServer->mCalls.back(), (FakeAccountServer::Call{"recheck", {"forgetful", "f***@example.org", "135790"}}));
  EXPECT_EQ(mView.ColourOf(VX_RECOVERY_CODE_LABEL), Colour::Success);
  EXPECT_EQ(mView.TextOf(VX_RECOVERY_CODE_LABEL), VX_TEXT_RECOVERY_CONFIRMED);
  // Shorter than the confirmed 135790 by one digit. The gate wants equality, so a mere beginning
  // of the code does not pass, and the confirmation itself survives the edit.
  mView.Type(VX_RECOVERY_CODE_INPUT, "13579");
  mFlow.ContinueFromValidate();
  EXPECT_EQ(mFlow.CurrentPage(), VX_RECOVERY_VALIDATE);
  EXPECT_EQ(mView.TextOf(VX_RECOVERY_CODE_LABEL), VX_TEXT_TYPE_CODE);
  mView.Type(VX_RECOVERY_CODE_INPUT, "135790");
  mFlow.ContinueFromValidate();
  EXPECT_EQ(mFlow.CurrentPage(), VX_RECOVERY_PASSWORD);
  EXPECT_EQ(mView.TextOf(VX_RECOVERY_USER_NAME_LABEL), "Your Username:   forgetful");

  // A later request leaves the confirmation in force; going back resets nothing.
  mFlow.BackToValidate();
  mFlow.BackToStart();
  AcceptedSend("forgetful");
  // This is the opposite of the signup flow, where a new request discards the accepted code. The
  // code input is left alone too: the gate below passes without the code being typed again.
  EXPECT_TRUE(mFlow.IsCodeConfirmed());
  mFlow.ShowValidatePage();
  mFlow.ContinueFromValidate();
  EXPECT_EQ(mFlow.CurrentPage(), VX_RECOVERY_PASSWORD);
}

TEST_F(RecoveryTest, FinishNeedsEightCharactersAndHandsOnTheServersAccount) {
  AcceptedSend("f@example.org");
  ConfirmedCode("135790");
  // Changes the input after the confirmation, so that the code handed over at the end can only
  // come from the confirmed copy.
  mView.Type(VX_RECOVERY_CODE_INPUT, "edited later");
  mView.Type(VX_RECOVERY_PASSWORD_INPUT, "\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9");  // 7 chars
  // Called while the validate page is still current: Finish judges the new password and does not
  // depend on the page shown.
  mFlow.Finish();
  EXPECT_TRUE(mFinished.empty());
  EXPECT_EQ(mView.ColourOf(VX_RECOVERY_PASSWORD_LABEL), Colour::Error);
  EXPECT_EQ(mView.TextOf(VX_RECOVERY_PASSWORD_LABEL), VX_TEXT_PASSWORD_TOO_SHORT);
  // Exactly eight characters, the shortest password that is accepted.
  mView.Type(VX_RECOVERY_PASSWORD_INPUT, "new-pass");
  mFlow.Finish();
  ASSERT_EQ(mFinished.size(), 1u);
  EXPECT_EQ(mFinished[0].mUserName, "forgetful");
  EXPECT_EQ(mFinished[0].mNewPassword, "new-pass");
  EXPECT_EQ(mFinished[0].mEmailAddress, "f***@example.org");
  // The confirmed code, not the "edited later" now in the input. The server checked this one, so
  // handing on the input would pair the account with a code that was never confirmed.
  EXPECT_EQ(mFinished[0].mCode, "135790");
  EXPECT_EQ(mCancels, 0);
  mFlow.Cancel();
  // Cancelling reports through its own callback, and the list of finished accounts stays at one.
  EXPECT_EQ(mCancels, 1);
  EXPECT_EQ(mFinished.size(), 1u);
}

}  // namespace
