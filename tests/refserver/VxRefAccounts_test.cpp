// Accounts on the reference server through the client: the whole sign-up and sign-in road with codes
// read from the mail drop, password change and recovery, e-mail change, profile and sessions, refused
// registrations, mistyped and missing fields, and SQL metacharacters in every text field.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "VxLog.h"
#include "VxRefFields.h"
#include "VxRefServerKit.h"
#include "VxServerWire.h"
#include "VxToolbox.h"

namespace fs = std::filesystem;

namespace {

std::int64_t StatusOf(const VxJson& aAnswer) { return VxServerLink::ResultCode(aAnswer); }

// Binary mode keeps the bytes as they lie on disk. A file that cannot be opened reads as an empty
// string, without an error.
std::string FileBytes(const fs::path& aPath) {
  std::ifstream in(aPath, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Every byte the server keeps: the database with its write-ahead log.
std::string StoredBytes(const std::string& aDataFolder) {
  std::string all;
  // The iterator does not go down into subfolders, so only files lying directly in the folder are
  // joined. Their order is unspecified, which does no harm to a plain search for a substring.
  for (const auto& entry : fs::directory_iterator(aDataFolder)) {
    if (entry.is_regular_file()) all += FileBytes(entry.path());
  }
  return all;
}

// GoogleTest makes a new fixture object for each test, so the quiet log is set before each body
// runs. The fixture holds no server: each test builds its own, with its own data.
class RefAccountTest : public ::testing::Test {
 protected:
  void SetUp() override { VxRefQuietLog(); }
};

}  // namespace

// The steps depend on their order: the mailed code opens the registration, the registration allows
// the sign-in, and the session of that sign-in is what the password change runs under. ASSERT
// stands where a failure would make the later steps meaningless, EXPECT elsewhere.
TEST_F(RefAccountTest, SignUpSignInAndPasswordChangeWithTheMailDrop) {
  VxRefTestServer server("", VX_REF_HASH_ROUNDS);  // the real hash strength
  const std::string mail = server.Server().MailDropFolder();
  VxServerLink link(server.ClientConfig());
  const std::string name = "night_owl";
  const std::string email = "Owl@Example.org";
  // The id is computed from the name alone, without asking the server, so it is at hand before the
  // account exists.
  const std::int64_t id = UserIdOfName(name);

  EXPECT_EQ(link.CheckNameAvailable(name)["available"], true);
  ASSERT_EQ(StatusOf(link.RequestEmailVerification(name, email)), 0);
  const std::string code = VxRefMailedCode(mail, email);
  ASSERT_EQ(code.size(), 6u);
  // The guess has to differ from the mailed code, whatever that is: a mailed 000000 is tried with
  // 000001, any other code with 000000. One wrong try must not void the code, since the next line
  // still expects it to pass.
  EXPECT_EQ(StatusOf(link.CheckVerificationCode(name, email, code == "000000" ? "000001" : "000000")),
            VX_REF_CODE_WRONG);
  // Checking a code does not use it up; the registration below presents the same one.
  EXPECT_EQ(StatusOf(link.CheckVerificationCode(name, email, code)), 0);
  ASSERT_EQ(StatusOf(link.RegisterAccount(name, "first-Passw0rd", email, code, "Night Owl", "hoots", "a:1")), 0);
  EXPECT_EQ(link.CheckNameAvailable(name)["available"], false);

  const VxJson signIn = link.LogIn(id, "first-Passw0rd");
  ASSERT_EQ(StatusOf(signIn), 0);
  EXPECT_EQ(signIn["token"].get<std::string>().size(), 64u);
  EXPECT_EQ(signIn["version_build"], VX_BUILD_NUMBER);
  EXPECT_EQ(signIn["version_text"], std::string(VX_VERSION_TEXT));
  // The link keeps the token of its own sign-in. Calls such as ChangePassword take no token
  // argument, so they depend on this stored one.
  EXPECT_EQ(link.GetSessionToken(), signIn["token"]);

  // The session is valid here, so the refusal can only concern the old password. The password must
  // stay unchanged after it, because the next line still gives the first one as the old password.
  EXPECT_EQ(StatusOf(link.ChangePassword(name, "not-the-password", "second-Passw0rd")), VX_REF_WRONG_PASSWORD);
  ASSERT_EQ(StatusOf(link.ChangePassword(name, "first-Passw0rd", "second-Passw0rd")), 0);
  EXPECT_EQ(StatusOf(link.LogIn(id, "second-Passw0rd")), 0);
  EXPECT_EQ(StatusOf(link.LogIn(id, "first-Passw0rd")), VX_REF_WRONG_PASSWORD);
  EXPECT_EQ(StatusOf(link.LogIn(UserIdOfName("nobody"), "x")), VX_REF_UNKNOWN_USER);

  // Neither password, nor the code, nor a token is kept in the clear; the hash is salted and slow.
  const std::string stored = StoredBytes(server.DataFolder());
  // An empty secret would be found at position 0 and fail the check, so a link that held no token
  // could not pass unnoticed.
  for (const std::string& secret :
       std::vector<std::string>{"first-Passw0rd", "second-Passw0rd", code, link.GetSessionToken()}) {
    EXPECT_EQ(stored.find(secret), std::string::npos) << secret;
  }
  // The whole result is compared, not just its first row, so this also shows that the sign-up left
  // exactly one row in users. The rounds are kept with the row and come back as text.
  EXPECT_EQ(VxRefQueryTexts(server.DataFolder(), "SELECT password_rounds FROM users"),
            std::vector<std::string>{std::to_string(VX_REF_HASH_ROUNDS)});
  EXPECT_EQ(VxRefQueryTexts(server.DataFolder(), "SELECT length(password_salt) FROM users"),
            std::vector<std::string>{"16"});
}

TEST_F(RefAccountTest, RegistrationsThatAreRefused) {
  VxRefTestServer server;
  const std::string mail = server.Server().MailDropFolder();
  VxServerLink link(server.ClientConfig());
  ASSERT_EQ(VxRefRegisterAndSignIn(link, mail, "taken_name", "first@example.org", "pw"), 0);

  // The address belongs to an account: no code is mailed.
  const std::size_t mails = VxRefMailCount(mail);
  EXPECT_EQ(StatusOf(link.RequestEmailVerification("other_name", "FIRST@example.org")), VX_REF_ADDRESS_TAKEN);
  EXPECT_EQ(VxRefMailCount(mail), mails);

  // The name is taken (a code for its id and a free address does not help).
  ASSERT_EQ(StatusOf(link.RequestEmailVerification("taken_name", "second@example.org")), 0);
  // A code is mailed even for a taken name; that name is refused only at registration. As code and
  // address are both good there, the name is the one thing left to refuse.
  const std::string code = VxRefMailedCode(mail, "second@example.org");
  EXPECT_EQ(StatusOf(link.RegisterAccount("taken_name", "pw", "second@example.org", code, "", "", "")),
            VX_REF_NAME_TAKEN);

  // A code of another address, and a code after five wrong tries.
  ASSERT_EQ(StatusOf(link.RequestEmailVerification("fresh_name", "fresh@example.org")), 0);
  const std::string fresh = VxRefMailedCode(mail, "fresh@example.org");
  // The two codes are made separately and may happen to be equal. In that case the call is a
  // proper registration and 0 is the right answer, so the expected status is chosen from the codes
  // themselves.
  EXPECT_EQ(StatusOf(link.RegisterAccount("fresh_name", "pw", "fresh@example.org", code, "", "", "")),
            fresh == code ? 0 : VX_REF_CODE_WRONG);
  // The wrong code must never hit the real one: a mailed 123456 is tried with 654321, any other
  // with 123456.
  const std::string wrong = fresh == "123456" ? "654321" : "123456";
  // The loop uses up the allowed tries exactly. Each try gets the same status as the refusals
  // after it, so the answer does not tell when the code became void.
  for (int i = 0; i < VX_REF_CODE_ATTEMPTS; ++i)
    EXPECT_EQ(StatusOf(link.CheckVerificationCode("fresh_name", "fresh@example.org", wrong)), VX_REF_CODE_WRONG);
  // From here on even the mailed code is refused, both by the check and by the registration. The
  // limit therefore belongs to the code and not to one endpoint.
  EXPECT_EQ(StatusOf(link.CheckVerificationCode("fresh_name", "fresh@example.org", fresh)), VX_REF_CODE_WRONG);
  EXPECT_EQ(StatusOf(link.RegisterAccount("fresh_name", "pw", "fresh@example.org", fresh, "", "", "")),
            VX_REF_CODE_WRONG);
  // A new code replaces the void one.
  ASSERT_EQ(StatusOf(link.RequestEmailVerification("fresh_name", "fresh@example.org")), 0);
  // Two mails to this address now lie in the drop, and the helper has to return the code of the
  // later one; the earlier code is void.
  const std::string again = VxRefMailedCode(mail, "fresh@example.org");
  // This registration makes the address taken. The call after it gives a free name with the same
  // address and code, and is told about the address rather than the code.
  EXPECT_EQ(StatusOf(link.RegisterAccount("fresh_name", "pw", "fresh@example.org", again, "", "", "")), 0);
  // The address now belongs to the new account.
  EXPECT_EQ(StatusOf(link.RegisterAccount("fresh_name2", "pw", "fresh@example.org", again, "", "", "")),
            VX_REF_ADDRESS_TAKEN);

  // Names and addresses the accounts cannot hold.
  EXPECT_EQ(StatusOf(link.RequestEmailVerification("bad name", "x@example.org")), VX_REF_BAD_FIELD);
  // A name of 65 characters is too long to be accepted. The name before it fails for its space.
  EXPECT_EQ(StatusOf(link.RequestEmailVerification(std::string(65, 'a'), "x@example.org")), VX_REF_BAD_FIELD);
  EXPECT_EQ(StatusOf(link.RequestEmailVerification("good_name", "no-at-sign")), VX_REF_BAD_FIELD);
  // An at sign alone is not enough: the domain b has no dot. The address before this one has no at
  // sign, the one after it has a space.
  EXPECT_EQ(StatusOf(link.RequestEmailVerification("good_name", "a@b")), VX_REF_BAD_FIELD);
  EXPECT_EQ(StatusOf(link.RequestEmailVerification("good_name", "x y@example.org")), VX_REF_BAD_FIELD);
  // A line break inside an address would end its header line in the mail, and the rest would be
  // read as a Bcc header of its own. Such an address must be refused before a mail is written.
  EXPECT_EQ(StatusOf(link.RequestEmailVerification("good_name", "x@example.org\r\nBcc: all@example.org")),
            VX_REF_BAD_FIELD);
  // None of the refused requests may have left a row. ORDER BY fixes the order, which SQL
  // otherwise leaves open, so the two lists can be compared directly.
  EXPECT_EQ(VxRefQueryTexts(server.DataFolder(), "SELECT username FROM users ORDER BY username"),
            (std::vector<std::string>{"fresh_name", "taken_name"}));
}

// This test sets up its server by hand, because it needs a code lifetime of its own.
TEST_F(RefAccountTest, CodesExpire) {
  // Declared before the server and so destroyed after it: the folder object outlives the server
  // that keeps its data there.
  VxRefScratch data;
  VxRefServerConfig config;
  config.mDataFolder = data.Path();
  // The client configuration below repeats these two texts. Both sides must hold the same ones, or
  // requests and answers would not verify.
  config.mSigningText = kRefSigningText;
  config.mCheckText = kRefCheckText;
  config.mHashRounds = 1000;
  // With a lifetime of zero seconds a code has run out by the time it is presented, so the test
  // needs no waiting.
  config.mCodeSeconds = 0;
  VxRefServer server(config);
  std::string error;
  // The start comes before the client is set up, since the client asks the started server for its
  // address.
  ASSERT_TRUE(server.Start(error)) << error;
  VxServerLinkConfig client;
  client.mBaseAddress = server.BaseAddress();
  client.mSigningText = kRefSigningText;
  client.mCheckText = kRefCheckText;
  VxServerLink link(client);
  ASSERT_EQ(StatusOf(link.RequestEmailVerification("late_one", "late@example.org")), 0);
  const std::string code = VxRefMailedCode(server.MailDropFolder(), "late@example.org");
  // The code is the one that was mailed, yet the answer is the same as for a wrong code: expiry
  // has no status of its own.
  EXPECT_EQ(StatusOf(link.CheckVerificationCode("late_one", "late@example.org", code)), VX_REF_CODE_WRONG);
}

TEST_F(RefAccountTest, PasswordRecoveryByNameOrAddress) {
  VxRefTestServer server;
  const std::string mail = server.Server().MailDropFolder();
  VxServerLink link(server.ClientConfig());
  ASSERT_EQ(VxRefRegisterAndSignIn(link, mail, "forgetful", "forgetful@example.org", "old-pw"), 0);
  // This second link has no session until it signs in with the new password, so the whole recovery
  // is shown to work signed out.
  VxServerLink stranger(server.ClientConfig());

  // The three refusals are told apart: a name without an account, an address without an account,
  // and a request that gives neither.
  EXPECT_EQ(StatusOf(stranger.RequestRecoveryCode("unknown_name", "")), VX_REF_UNKNOWN_USER);
  EXPECT_EQ(StatusOf(stranger.RequestRecoveryCode("", "nobody@example.org")), VX_REF_ADDRESS_UNKNOWN);
  EXPECT_EQ(StatusOf(stranger.RequestRecoveryCode("", "")), VX_REF_BAD_FIELD);

  // By address: the answer names the account; the address only masked.
  const VxJson byAddress = stranger.RequestRecoveryCode("", "Forgetful@example.org");
  ASSERT_EQ(StatusOf(byAddress), 0);
  EXPECT_EQ(byAddress["username"], "forgetful");
  // The mask keeps the first letter and the domain and puts three asterisks between them. The
  // eight letters after the f in forgetful become three signs, so the mask does not give away the
  // length.
  EXPECT_EQ(byAddress["email_address"], "f***@example.org");
  // By name: a new code replaces the first.
  const VxJson byName = stranger.RequestRecoveryCode("forgetful", "");
  ASSERT_EQ(StatusOf(byName), 0);
  // Read only after the second request, because the first code no longer counts once the new one
  // is mailed.
  const std::string code = VxRefMailedCode(mail, "forgetful@example.org");
  // The masked form goes back to the server in place of the full address. Someone who gave only
  // the user name never sees the full address, so recovery has to accept the mask.
  const std::string masked = byName["email_address"];

  // The code is right here, but an address that is not the account's is refused on its own
  // account.
  EXPECT_EQ(StatusOf(stranger.CheckRecoveryCode("forgetful", "someone@else.org", code)), VX_REF_ADDRESS_UNKNOWN);
  EXPECT_EQ(StatusOf(stranger.CheckRecoveryCode("forgetful", masked, code == "111111" ? "222222" : "111111")),
            VX_REF_CODE_WRONG);
  // The check leaves the code usable. The reset on the next line spends it, so the same call with
  // a third password is refused, and the sign-ins below prove that new-pw stayed in force.
  EXPECT_EQ(StatusOf(stranger.CheckRecoveryCode("forgetful", masked, code)), 0);
  ASSERT_EQ(StatusOf(stranger.ResetPassword("forgetful", "new-pw", masked, code)), 0);
  EXPECT_EQ(StatusOf(stranger.ResetPassword("forgetful", "third-pw", masked, code)), VX_REF_CODE_WRONG);
  EXPECT_EQ(StatusOf(stranger.LogIn(UserIdOfName("forgetful"), "old-pw")), VX_REF_WRONG_PASSWORD);
  EXPECT_EQ(StatusOf(stranger.LogIn(UserIdOfName("forgetful"), "new-pw")), 0);
  // A verification code is no recovery code.
  ASSERT_EQ(StatusOf(link.RequestEmailVerification("forgetful", "forgetful2@example.org")), 0);
  // This code belongs to the same user id but was mailed to verify an address. It must not open a
  // reset, so the two purposes have to be kept apart on the server.
  const std::string verify = VxRefMailedCode(mail, "forgetful2@example.org");
  EXPECT_EQ(StatusOf(stranger.ResetPassword("forgetful", "x", "forgetful@example.org", verify)), VX_REF_CODE_WRONG);
}

TEST_F(RefAccountTest, EmailChangeProfileAndSessions) {
  VxRefTestServer server;
  const std::string mail = server.Server().MailDropFolder();
  VxServerLink link(server.ClientConfig());
  ASSERT_EQ(VxRefRegisterAndSignIn(link, mail, "mover", "old@example.org", "pw"), 0);
  const std::int64_t id = UserIdOfName("mover");

  VxJson profile = link.FetchProfile(id);
  ASSERT_EQ(StatusOf(profile), 0);
  // The display name was filled in by the sign-up helper, which adds the word Display to the user
  // name.
  EXPECT_EQ(profile["display_name"], "mover Display");
  EXPECT_EQ(profile["email"], "old@example.org");
  // Only the presence of these keys is checked, not their values. A failure names the missing key.
  for (const char* key : {"bio", "avatar", "badges", "score", "followers", "discoveries", "remixes", "link1", "link2",
                          "link3", "link4", "link5"}) {
    EXPECT_TRUE(profile.contains(key)) << key;
  }
  // The accented letter lies outside ASCII and must survive the way through request, database and
  // answer unchanged.
  ASSERT_EQ(StatusOf(link.UploadProfile(id, "Mover \u00e9", "new bio")), 0);
  profile = link.FetchProfile(id);
  EXPECT_EQ(profile["display_name"], "Mover \u00e9");
  EXPECT_EQ(profile["bio"], "new bio");
  EXPECT_EQ(StatusOf(link.SetSecurityQuestion("first pet?", "rex")), 0);

  // The e-mail change needs the session and a code mailed to the new address.
  ASSERT_EQ(StatusOf(link.RequestEmailVerification("mover", "new@example.org")), 0);
  const std::string code = VxRefMailedCode(mail, "new@example.org");
  VxServerLink signedOut(server.ClientConfig());
  // The code and address are good, so only the missing session can be the reason. The refused call
  // must not spend the code, because the signed-in link uses it on the next line.
  EXPECT_EQ(StatusOf(signedOut.ChangeEmail("mover", "new@example.org", code)), VX_REF_NOT_SIGNED_IN);
  EXPECT_EQ(StatusOf(link.ChangeEmail("mover", "new@example.org", code)), 0);
  EXPECT_EQ(link.FetchProfile(id)["email"], "new@example.org");
  // The old address is free again.
  EXPECT_EQ(StatusOf(signedOut.RequestEmailVerification("follower", "old@example.org")), 0);

  // Another user's session reaches neither this profile nor its changes.
  VxServerLink other(server.ClientConfig());
  ASSERT_EQ(VxRefRegisterAndSignIn(other, mail, "other_user", "other@example.org", "pw2"), 0);
  EXPECT_EQ(StatusOf(other.FetchProfile(id)), VX_REF_NOT_SIGNED_IN);
  EXPECT_EQ(StatusOf(other.UploadProfile(id, "taken over", "")), VX_REF_NOT_SIGNED_IN);
  // The old password given is the right one. The answer still has to be about the session, which
  // shows that knowing the password does not replace being signed in as that user.
  EXPECT_EQ(StatusOf(other.ChangePassword("mover", "pw", "stolen")), VX_REF_NOT_SIGNED_IN);
  EXPECT_EQ(link.FetchProfile(id)["display_name"], "Mover \u00e9");

  // The sign-out request carries no token: it ends no session.
  link.LogOut();
  // The fetch succeeds only if the server still honours the session and the link still holds its
  // token after LogOut.
  EXPECT_EQ(StatusOf(link.FetchProfile(id)), 0);
}

// Each request in the table is broken one field at a time, in three ways. The four fields of the
// login request alone make twelve calls, and each must end in the same status without touching the
// accounts or sending mail.
TEST_F(RefAccountTest, FieldsOfWrongTypesOrMissingAreRefusedAndNothingIsStored) {
  VxRefTestServer server;
  const int port = server.Port();
  VxServerLink link(server.ClientConfig());
  ASSERT_EQ(VxRefRegisterAndSignIn(link, server.Server().MailDropFolder(), "typed", "typed@example.org", "pw"), 0);
  const std::int64_t id = UserIdOfName("typed");
  // A live token, so that the requests which need a session are refused for the broken field and
  // not for a missing sign-in.
  const std::string token = link.GetSessionToken();
  // This name is never registered and its id matches it, so neither a taken name nor a mismatch
  // gets in the way of the field checks.
  const std::string newcomer = "newcomer";
  const std::int64_t newId = UserIdOfName(newcomer);

  struct Case {
    const char* path;
    VxJson data;  // a request that would be served
  };
  // Starting from an empty object and setting key by key gives an object for any list of pairs. A
  // key given twice would keep its last value.
  const auto obj = [](std::initializer_list<std::pair<const char*, VxJson>> aFields) {
    VxJson data = VxJson::object();
    for (const auto& [key, value] : aFields) data[key] = value;
    return data;
  };
  // Only fields the server insists on may stand here, since each one is also left out in turn and
  // must then be refused. An optional field added to a request would fail the test. An empty text
  // counts as present, as for the address in verify_recover.
  const Case cases[] = {
      {"/api/users/login", obj({{"user", id}, {"password", "pw"}, {"serial", "S"}, {"version_build", 2}})},
      {"/api/users/register", obj({{"username", newcomer},
                                   {"password", "pw"},
                                   {"id", newId},
                                   {"email", "n@example.org"},
                                   {"verify_code", "123456"},
                                   {"display_name", "N"},
                                   {"bio", "B"},
                                   {"avatar", "A"},
                                   {"serial", "S"}})},
      {"/api/users/profile", obj({{"user_id", id}, {"display_name", "D"}, {"bio", "B"}, {"token", token}})},
      {"/api/users/challenge", obj({{"user_id", id}, {"question", "Q"}, {"answer", "A"}, {"token", token}})},
      {"/api/users/verify_email",
       obj({{"username", newcomer}, {"user_id", newId}, {"email_address", "n@example.org"}, {"serial", "S"}})},
      {"/api/users/verify_code",
       obj({{"user_id", newId}, {"email_address", "n@example.org"}, {"serial", "S"}, {"code", "1"}})},
      {"/api/users/verify_recover", obj({{"user_id", id}, {"email_address", ""}, {"serial", "S"}})},
      {"/api/users/verify_reccode",
       obj({{"user_id", id}, {"email_address", "typed@example.org"}, {"serial", "S"}, {"code", "1"}})},
      {"/api/users/pass_recover", obj({{"user_id", id},
                                       {"username", "typed"},
                                       {"email_address", "typed@example.org"},
                                       {"serial", "S"},
                                       {"code", "1"},
                                       {"password", "x"}})},
      {"/api/users/pass_change",
       obj({{"user_id", id}, {"username", "typed"}, {"password", "new"}, {"old_password", "pw"}, {"token", token}})},
      {"/api/users/email_change",
       obj({{"user_id", id}, {"email_address", "m@example.org"}, {"code", "1"}, {"serial", "S"}, {"token", token}})},
      {"/api/services/seeds", obj({{"user_id", id}, {"albums", VxJson::array({"12", 2})}, {"token", token}})},
      {"/api/services/compose", obj({{"user_id", id},
                                     {"song_id", "5"},
                                     {"seeds", VxJson::array()},
                                     {"structure", VxJson::array()},
                                     {"sections", VxJson::array()},
                                     {"token", token}})},
      {"/api/services/fragment", obj({{"user_id", id}, {"seed", VxJson::array()}, {"token", token}})},
      {"/api/services/validate",
       obj({{"user_id", id}, {"song_id", "5"}, {"song", VxJson::object()}, {"seed", 3}, {"token", token}})},
      {"/api/services/midi", obj({{"user_id", id}, {"song_id", "5"}, {"song", VxJson::object()}, {"token", token}})},
      {"/api/services/render", obj({{"user_id", id},
                                    {"song_id", "5"},
                                    {"format", "wav"},
                                    {"song", VxJson::object()},
                                    {"checksum", 0},
                                    {"token", token}})},
  };
  // Every stored field of the accounts in one text (PostgreSQL names the two functions otherwise).
  const std::string everyAccount =
      VxRefTestsOnPostgres()
          ? "SELECT string_agg(username || email || display_name || bio || encode(password_hash, 'hex') || "
            "question, '|') FROM users"
          : "SELECT group_concat(username || email || display_name || bio || hex(password_hash) || question, '|') "
            "FROM users";
  // The aggregate folds the accounts into a single row, so one string comparison at the end covers
  // them. at(0) throws if the query gives no row at all.
  const std::string before = VxRefQueryTexts(server.DataFolder(), everyAccount).at(0);
  const std::size_t mails = VxRefMailCount(server.Server().MailDropFolder());
  for (const Case& c : cases) {
    for (auto it = c.data.begin(); it != c.data.end(); ++it) {
      const std::string& key = it.key();
      SCOPED_TRACE(std::string(c.path) + " " + key);
      // The wrong kind of value: a number for a text, a text for anything else.
      VxJson wrong = c.data;
      // The id turns into the text "7" and the password into the number 7. Arrays and objects are
      // replaced by the text as well.
      wrong[key] = it->is_string() ? VxJson(7) : VxJson("7");
      VxJson missing = c.data;
      missing.erase(key);
      VxJson real = c.data;
      // A fraction is a number but not a whole one, so an id of 1.5 has to be refused instead of
      // being cut to 1.
      real[key] = it->is_string() ? VxJson(1.5) : VxJson(1.5);
      for (const VxJson& data : {wrong, missing, real}) {
        std::string request;
        // The request goes out raw, because the client's own methods build well-formed fields. It
        // is signed after the damage, so the signature fits and the request gets as far as the
        // field checks.
        const VxRefRawReply reply =
            VxRefRawPost(port, c.path, VxRefSignedForm(JsonPayloadText(data), kRefSigningText, &request));
        // A refusal is still an HTTP 200; the reason stands in the signed answer. The ASSERT stops
        // the test before a body of another kind is parsed.
        ASSERT_EQ(reply.mStatus, 200);
        const VxJson answer = VxRefCheckedData(reply.mBody, false, request);
        EXPECT_EQ(answer["status"], VX_REF_BAD_FIELD) << JsonPayloadText(data) << " -> " << JsonPayloadText(answer);
        EXPECT_TRUE(answer["message"].is_string());
      }
    }
  }
  EXPECT_EQ(VxRefQueryTexts(server.DataFolder(), everyAccount).at(0), before);
  EXPECT_EQ(VxRefMailCount(server.Server().MailDropFolder()), mails);
}

// The test first stores the texts where any text is allowed, then sends them through the other
// calls, and at the end looks at whether the tables and the account came through unharmed.
TEST_F(RefAccountTest, SqlMetacharactersInEveryTextField) {
  VxRefTestServer server;
  const std::string mail = server.Server().MailDropFolder();
  const int port = server.Port();
  VxServerLink link(server.ClientConfig());
  ASSERT_EQ(VxRefRegisterAndSignIn(link, mail, "quoted", "quoted@example.org", "pw"), 0);
  const std::int64_t id = UserIdOfName("quoted");

  // Each text would change a statement it was pasted into. The first would close the quoted value,
  // drop the table and turn the rest into a comment. Others add a condition that is always true,
  // use the LIKE wildcards % and _, or mix quotes with characters outside ASCII.
  const std::vector<std::string> nasty = {
      "'; DROP TABLE users; --",
      "\" OR \"1\"=\"1",
      "x' OR '1'='1",
      "Robert'); DELETE FROM sessions; --",
      "%_\\'\\\"; SELECT * FROM users WHERE '' = '",
      "1; UPDATE users SET password_hash = x'00'",
      "\u00e9'\u2028--\u0130",
  };
  // Free texts are kept exactly.
  for (const std::string& text : nasty) {
    SCOPED_TRACE(text);
    // Each round overwrites the profile of the round before, so the fetch below compares against
    // this text alone.
    ASSERT_EQ(StatusOf(link.UploadProfile(id, text, text + " bio")), 0);
    const VxJson profile = link.FetchProfile(id);
    EXPECT_EQ(profile["display_name"], text);
    EXPECT_EQ(profile["bio"], text + " bio");
    EXPECT_EQ(StatusOf(link.SetSecurityQuestion(text, text)), 0);
    EXPECT_EQ(StatusOf(link.SendAppEvent(VxJson{{"type", text}, {"code", 1}, {"text", text}})), 0);
  }
  // A password of metacharacters signs in as any other.
  ASSERT_EQ(StatusOf(link.ChangePassword("quoted", "pw", nasty[0])), 0);
  EXPECT_EQ(StatusOf(link.LogIn(id, nasty[0])), 0);
  // If this text became part of a condition, '1'='1' would let it in. It has to be treated as just
  // another wrong password.
  EXPECT_EQ(StatusOf(link.LogIn(id, nasty[2])), VX_REF_WRONG_PASSWORD);

  // Every text field of every endpoint: each answer is a clear status, nothing breaks.
  const std::vector<std::function<VxJson(const std::string&)>> calls = {
      [&](const std::string& t) { return link.RegisterAccount(t, t, t, t, t, t, t); },
      [&](const std::string& t) { return link.RegisterAccount("fine_name", t, "f@example.org", t, t, t, t); },
      [&](const std::string& t) { return link.CheckNameAvailable(t); },
      [&](const std::string& t) { return link.RequestEmailVerification(t, t); },
      [&](const std::string& t) { return link.RequestEmailVerification("fine_name", t + "@example.org"); },
      [&](const std::string& t) { return link.CheckVerificationCode(t, t, t); },
      [&](const std::string& t) { return link.RequestRecoveryCode(t, t); },
      [&](const std::string& t) { return link.RequestRecoveryCode("", t); },
      [&](const std::string& t) { return link.CheckRecoveryCode("quoted", t, t); },
      [&](const std::string& t) { return link.ResetPassword("quoted", t, t, t); },
      [&](const std::string& t) { return link.ResetPassword(t, t, t, t); },
      [&](const std::string& t) { return link.ChangePassword(t, t, t); },
      [&](const std::string& t) { return link.ChangeEmail("quoted", t, t); },
      [&](const std::string& t) { return link.FetchArticles(0, t); },
      [&](const std::string& t) {
        return link.RequestSeeds(VxJson::array({t, 1}));
      },
      [&](const std::string& t) {
        // The text serves as key and value at once, so names inside the JSON are covered too.
        return link.RequestValidation(1, VxJson{{t, t}}, 1);
      },
      [&](const std::string& t) { return link.RequestRender(1, VxJson::object(), 0, t); },
  };
  for (const std::string& text : nasty) {
    // The index in the trace counts from zero in the order of the list: call 0 is the registration
    // with the text in each field.
    for (std::size_t i = 0; i < calls.size(); ++i) {
      SCOPED_TRACE(text + " call " + std::to_string(i));
      const VxJson answer = calls[i](text);
      // Which status comes back differs from call to call and is left open. What counts is that
      // the server answered with one and that the link reports no error.
      EXPECT_FALSE(answer.contains("error")) << JsonPayloadText(answer);
      EXPECT_TRUE(answer.contains("status"));
    }
    // A token of metacharacters in a GET path and in a POST field.
    std::string request;
    // Built by hand, because the link would send its own token. The user id is real, so only the
    // token can be the cause of the refusal.
    const VxRefRawReply reply = VxRefRawGet(
        port, VxRefSignedGetPath("/api/users/profile", {std::to_string(id), text}, kRefSigningText, &request));
    EXPECT_EQ(VxRefCheckedData(reply.mBody, true, request)["status"], VX_REF_NOT_SIGNED_IN);
  }
  // The tables are whole: one account (no metacharacter name got in), its session alive, the data intact.
  EXPECT_EQ(VxRefQueryTexts(server.DataFolder(), "SELECT username FROM users"), std::vector<std::string>{"quoted"});
  if (!VxRefTestsOnPostgres()) {
    EXPECT_EQ(VxRefQueryTexts(server.DataFolder(), "PRAGMA integrity_check"), std::vector<std::string>{"ok"});
  }
  EXPECT_EQ(StatusOf(link.FetchProfile(id)), 0);
  // The password set before the loop must still hold: none of the change and reset calls with
  // these texts may have replaced it.
  EXPECT_EQ(StatusOf(link.LogIn(id, nasty[0])), 0);
}
