// The envelope of the protocol against golden vectors made once by golden_vectors.py, an
// independent model on Python's own JSON writer and display text.
#include <gtest/gtest.h>

#include <cctype>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <set>

#include "VxServerLink.h"
#include "VxServerTestKit.h"
#include "VxServerWire.h"

namespace {

// Sixteen distinct characters, the form the nonce test below asks of WireDrawNonce. It is fixed
// because the GET signatures cover the nonce, so another value would need new golden signatures.
constexpr const char* kNonce = "AbCdEfGhIjKlMnOp";
// Nonce plus sixteen hex digits, the shape of a request text. The digits fill the signature's
// place; the answer tests use the whole only as text that goes in front of the data.
const std::string kRequest = std::string(kNonce) + "0123456789abcdef";

// The keys go in unsorted (a, n, f, t, z, l, u) and the golden inputs list them in that same
// order, so the digests hold only while VxJson keeps insertion order.
VxJson ReferenceVector() {
  VxJson d = VxJson::object();
  d["a"] = "b c";
  d["n"] = 100;
  // Must stay a real: it is written "100.0" and leaves the characters 1000 once the point is
  // dropped, where the integer above leaves 100.
  d["f"] = 100.0;
  d["t"] = true;
  d["z"] = nullptr;
  // A null inside a list parts the two methods. The POST text has "null" here, while the GET text
  // keeps "None", because only a None directly after ": " is turned into null there.
  d["l"] = VxJson::array({nullptr, 1});
  d["u"] = "\u00e9";
  return d;
}

VxJson MixedAnswer() {
  return ParseJsonText(
      R"({"Status": 0, "Name": "K\u212aelvin \u0130stanbul", "quote": "it's", "both": "'\"", )"
      R"("ctl": "\b\f\u007f\u00a0\u200b\udb40\udc01", "note": "x: None", "big": 1e+16, "small": 2.5e-07, )"
      R"("neg": -5, "nested": {"x": [1.5, null, false]}})");
}

}  // namespace

TEST(ServerWire, CheckInputsMatchGoldenVectors) {
  struct Case {
    const char* name;
    VxJson data;
    const char* postInput;
    const char* postDigest;
    const char* getInput;
    const char* getDigest;
  };
  // Compared as it stands, capitals included: only the data part is lower-cased. Both texts
  // consist of letters and digits alone, so nothing in them is filtered out.
  const std::string prefix = std::string(kTestCheckText) + kRequest;
  const Case cases[] = {
      {"the reference vector", ReferenceVector(), "abcn100f1000ttrueznulllnull1uu00e9",
       "732b269645fa98c1d526fbc028abfe499290b7821b11f6160c104ec2c849430e", "abcn100f1000ttrueznulllnone1u",
       "4b15de512117dc5e7edd8dd9c61c71fc9009da31cf4acc06980cd7553a5b66cb"},
      {"escapes, case, reals, None inside a text", MixedAnswer(),
       "status0nameku212aelvinu0130stanbulquoteitsbothctlbfu007fu00a0u200budb40udc01notexnonebig1e16small25e07neg5"
       "nestedx15nullfalse",
       "50a2a99562e632dcaa40b4d8099fe54212fc9c002b1991949839ed7521e5a1ab",
       "status0namekkelvinistanbulquoteitsbothctlx08x0cx7fxa0u200bu000e0001notexnullbig1e16small25e07neg5nestedx15"
       "nonefalse",
       "87b43c9ec6ca0c19f477600b9323f5409e46e2112b9cd0e6e55e685e3f80a687"},
      {"empty dictionary", VxJson::object(), "", "882ddffcc88d2eafdde5675b677a3fda3c81a5352aaf8a9c846b0ed3dfd2d310", "",
       "882ddffcc88d2eafdde5675b677a3fda3c81a5352aaf8a9c846b0ed3dfd2d310"},
  };
  // The inputs are compared as well as the digests, because a wrong input shows which character
  // differs and a wrong digest does not. The empty dictionary leaves no letters or digits, so both
  // methods digest the bare prefix.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(WirePostCheckInput(kTestCheckText, kRequest, c.data), prefix + c.postInput);
    EXPECT_EQ(WireGetCheckInput(kTestCheckText, kRequest, c.data), prefix + c.getInput);
    EXPECT_EQ(WirePostAnswerDigest(kTestCheckText, kRequest, c.data), c.postDigest);
    EXPECT_EQ(WireGetAnswerDigest(kTestCheckText, kRequest, c.data), c.getDigest);
  }
}

TEST(ServerWire, SignaturesMatchGoldenVectors) {
  struct PostCase {
    const char* payload;
    const char* signature;
  };
  const PostCase posts[] = {
      {R"({"user": 88385, "password": "p\u00e4ss w\"rd", "serial": "0000000000000000", "version_build": 2})",
       "23f7029466524c47"},
      {R"({"a": 100.0, "b": 0.0001, "c": 1e-05, "d": 1e+16, "e": 2.5e-07, "f": 1000000000000000.0, "g": -0.0, )"
       R"("h": 0.1, "i": -1234.5678, "j": 1.2345678901234568e+17})",
       "3ea567c9a618125a"},
      {R"({"t": "tab\tnl\nbs\bff\fdel\u007fnbsp\u00a0zw\u200bemoji\ud83c\udfb5tag\udb40\udc01", )"
       R"("l": [[], {}, [null, true, false]]})",
       "437d72b6d716d378"},
  };
  for (const auto& p : posts) {
    SCOPED_TRACE(p.payload);
    // The payload writer gives back the same text from the parsed fields, and the signature matches.
    EXPECT_EQ(JsonPayloadText(ParseJsonText(p.payload)), p.payload);
    // The POST signature takes no nonce, unlike the GET one below; it depends on the signing text
    // and the payload alone.
    EXPECT_EQ(WireSignPost(kTestSigningText, p.payload), p.signature);
  }

  struct GetCase {
    std::vector<std::string> items;
    const char* signature;
  };
  const GetCase gets[] = {
      {{}, "d74640cf1326c8ec"},
      {{"7", "tok123"}, "23972cd42bc97171"},
      {{"12", "3"}, "bac7297b154c4737"},
      {{"1", "23"}, "bac7297b154c4737"},  // items are joined without separators
      {{"a/b", "-1", "\u00e9"}, "c13402aad35a3aed"},
  };
  for (const auto& g : gets) {
    EXPECT_EQ(WireSignGet(kTestSigningText, kNonce, g.items), g.signature);
  }
}

TEST(ServerWire, PostSignatureIgnoresEverythingButLettersAndDigits) {
  // Only letters and digits of the signing text and the payload count; case does.
  EXPECT_EQ(WireSignPost(kTestSigningText, R"({"a": "b c"})"), WireSignPost(kTestSigningText, R"({"a": "bc"})"));
  // Dropping the hyphens and the exclamation mark from the signing text leaves the signature
  // unchanged.
  EXPECT_EQ(WireSignPost("tuvora-local-sig!", "x"), WireSignPost("tuvoralocalsig", "x"));
  EXPECT_NE(WireSignPost(kTestSigningText, R"({"a": "B"})"), WireSignPost(kTestSigningText, R"({"a": "b"})"));
}

TEST(ServerWire, NonceHasSixteenDistinctCharactersDrawnEvenly) {
  std::map<char, int> counts;
  std::set<std::string> nonces;
  constexpr int kDraws = 20000;
  for (int i = 0; i < kDraws; ++i) {
    const std::string n = WireDrawNonce();
    ASSERT_EQ(n.size(), VX_NONCE_LENGTH);
    // A set drops duplicates, so equal sizes mean that no character occurs twice within a nonce.
    ASSERT_EQ(std::set<char>(n.begin(), n.end()).size(), VX_NONCE_LENGTH) << n;
    for (const char c : n) {
      // Checked before counting, so that counts can hold characters of the alphabet only. The size
      // check after the loop then proves that each of them was drawn at least once.
      ASSERT_NE(VX_NONCE_ALPHABET.find(c), std::string_view::npos) << n;
      ++counts[c];
    }
    nonces.insert(n);
  }
  // With sixteen distinct characters out of 62 there are more than 10^27 possible nonces, so a
  // repeat among 20000 means a faulty generator, not bad luck.
  EXPECT_EQ(nonces.size(), static_cast<std::size_t>(kDraws));
  ASSERT_EQ(counts.size(), VX_NONCE_ALPHABET.size());
  // Each character is expected 20000 * 16 / 62 = 5161 times; allow 10 %.
  for (const auto& [c, n] : counts) {
    // The margin of about 516 is some eight standard deviations, so an even draw practically never
    // fails. Taking a random byte modulo 62 would fail: 256 = 4 * 62 + 8 favours the first eight
    // characters by more than 10 %. The 16 and 62 are written out and must follow the nonce length
    // and the alphabet.
    EXPECT_NEAR(n, kDraws * 16.0 / 62.0, kDraws * 16.0 / 62.0 * 0.1) << c;
  }
}

TEST(ServerWire, PathItemsKeepSlashesAndEscapeTheRest) {
  EXPECT_EQ(WireEscapePathItem("12"), "12");
  EXPECT_EQ(WireEscapePathItem("-1"), "-1");
  // The slash is kept, so this one item spans two segments of the path.
  EXPECT_EQ(WireEscapePathItem("a/b"), "a/b");
  // The percent sign is escaped too; left bare, it could be read as the start of an escape when
  // the path is decoded.
  EXPECT_EQ(WireEscapePathItem("a b?c#d%e"), "a%20b%3Fc%23d%25e");
  // Escaping works on the UTF-8 bytes, here C3 A9, with upper-case hex digits.
  EXPECT_EQ(WireEscapePathItem("\u00e9"), "%C3%A9");
  EXPECT_EQ(WireEscapePathItem(""), "");
}

TEST(ServerWire, AnswerBodyReadsBackAndChecks) {
  const VxJson data = MixedAnswer();
  for (const bool get : {false, true}) {
    const VxJson body = ParseJsonText(WireAnswerBody(get, kTestCheckText, kRequest, data));
    // The data is compared after parsing, so this checks the values; the exact text of the body is
    // compared in the large-answer test.
    EXPECT_EQ(body["data"], data);
    EXPECT_EQ(body["response"], get ? WireGetAnswerDigest(kTestCheckText, kRequest, data)
                                    : WirePostAnswerDigest(kTestCheckText, kRequest, data));
  }
}

// Large data: the check texts are written and digested piece by piece, and must give what the whole
// texts give. The reference here works on the whole texts.
TEST(ServerWire, LargeAnswersDigestAsTheirWholeTexts) {
  VxJson data = VxJson::object();
  data["status"] = 0;
  data["songs"] = VxJson::array();
  for (int i = 0; i < 4000; ++i) {
    VxJson song = MixedAnswer();
    song["id"] = i;
    song["origin"] = nullptr;
    // Puts both folding letters and a ": None" inside a text of every song. Song 7 gives
    // u0130u212axnone7 for POST and ikxnull7 for GET.
    song["title"] = "\u0130 \u212a x: None " + std::to_string(i);
    data["songs"].push_back(std::move(song));
  }
  const std::string prefix = WireKeepAlnum(std::string(kTestCheckText) + kRequest);
  std::string post = prefix;
  // The payload text escapes everything beyond ASCII, so filtering byte by byte is enough here.
  // The casts to unsigned char matter because std::isalnum is undefined for negative values.
  for (const char c : JsonPayloadText(data)) {
    if (std::isalnum(static_cast<unsigned char>(c)))
      post += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  std::string display = JsonDisplayText(data);
  // Search text and replacement are both six characters long, so nothing shifts, and the replaced
  // place no longer matches, so the search moves on. Nulls in lists follow "[" or ", " and stay
  // None.
  for (std::size_t at = display.find(": None"); at != std::string::npos; at = display.find(": None", at)) {
    display.replace(at, 6, ": null");
  }
  std::string get = prefix;
  // Walks bytes, not characters. The two folding letters are recognised at their first byte (two
  // and three bytes long in UTF-8); their remaining bytes, like those of other non-ASCII
  // characters, match no branch and drop out.
  for (std::size_t i = 0; i < display.size(); ++i) {
    const auto b = static_cast<unsigned char>(display[i]);
    if (std::isalnum(b) && b < 0x80) {
      get += static_cast<char>(std::tolower(b));
    } else if (display.compare(i, 2, "\u0130") == 0) {
      get += 'i';
    } else if (display.compare(i, 3, "\u212a") == 0) {
      get += 'k';
    }
  }
  EXPECT_EQ(WirePostCheckInput(kTestCheckText, kRequest, data), post);
  EXPECT_EQ(WireGetCheckInput(kTestCheckText, kRequest, data), get);
  const std::string postDigest = WireSha256Hex(post);
  const std::string getDigest = WireSha256Hex(get);
  EXPECT_EQ(WirePostAnswerDigest(kTestCheckText, kRequest, data), postDigest);
  EXPECT_EQ(WireGetAnswerDigest(kTestCheckText, kRequest, data), getDigest);

  // The answer bodies are the payload text of {"data": data, "response": digest}, and check.
  for (const bool getAnswer : {false, true}) {
    // "data" has to go in before "response": the body is compared as text below, and the order of
    // the keys is part of it.
    VxJson answer = VxJson::object();
    answer["data"] = data;
    answer["response"] = getAnswer ? getDigest : postDigest;
    const std::string body = WireAnswerBody(getAnswer, kTestCheckText, kRequest, data);
    EXPECT_EQ(body, JsonPayloadText(answer));
    // The check gets the body as text and hands back the data only if the digest fits, so the
    // ASSERT has to come before the optional is read.
    const std::optional<VxJson> checked = WireCheckAnswer(body, getAnswer, kTestCheckText, kRequest);
    ASSERT_TRUE(checked.has_value());
    EXPECT_EQ(*checked, data);
  }
}

TEST(ServerWire, SignedPayloadIsWrittenIntoOneReusedBuffer) {
  VxJson large = VxJson::object();
  large["notes"] = VxJson::array();
  for (int i = 0; i < 20000; ++i) large["notes"].push_back(VxJson::array({i, i % 2, 60, "\u00e9"}));
  const VxJson small = ParseJsonText(R"({"user": 88385, "password": "p\u00e4ss w\"rd"})");
  // Starts filled, to show that the payload replaces the old content and is not appended to it.
  std::string buffer = "left over from before";
  // The small payload after the large one would show a leftover tail; the large one again shows
  // that the buffer grows back correctly. Pointers avoid copying the large value.
  for (const VxJson* fields : std::vector<const VxJson*>{&large, &small, &large}) {
    const std::string signature = WireWriteSignedPayload(kTestSigningText, *fields, buffer);
    EXPECT_EQ(buffer, JsonPayloadText(*fields));
    EXPECT_EQ(signature, WireSignPost(kTestSigningText, JsonPayloadText(*fields)));
  }
}

TEST(ServerLinkCodes, ResultCodeOfAnswers) {
  struct Case {
    const char* answer;
    std::int64_t code;
    bool success;
  };
  // If "error" is present it alone decides, even against "status": an error of 0 beside status
  // 1007 is a success. Only whole numbers count as codes, so 0.0, "0", true and null give
  // VX_SERVER_NO_RESULT, as do answers that are no dictionary.
  const Case cases[] = {
      {R"({"error": 10002, "status": 0})", 10002, false},  // "error" is looked at first
      {R"({"status": 0})", 0, true},
      {R"({})", VX_SERVER_NO_RESULT, false},
      {R"({"error": 404})", 404, false},
      {R"({"status": 1007, "error": 0})", 0, true},
      {R"({"status": null})", VX_SERVER_NO_RESULT, false},  // a present key decides: null is a failure
      {R"({"status": "0"})", VX_SERVER_NO_RESULT, false},
      {R"({"status": 0.0})", VX_SERVER_NO_RESULT, false},
      {R"({"error": true})", VX_SERVER_NO_RESULT, false},
      {R"([0])", VX_SERVER_NO_RESULT, false},
      {R"(null)", VX_SERVER_NO_RESULT, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answer);
    const VxJson answer = ParseJsonText(c.answer);
    EXPECT_EQ(VxServerLink::ResultCode(answer), c.code);
    EXPECT_EQ(VxServerLink::Succeeded(answer), c.success);
  }
}

// The words of the accounts' limits: a code that no longer holds, and a wait told with the local clock
// time it ends at, rounded up to the minute (with its day when 23 hours or more away); a busy server, a
// plain wrong code and an end the answer does not give are no such time.
TEST(ServerLinkCodes, ALimitOfTheAccountsIsToldWithTheTimeItEnds) {
  // Sets the time zone for one scope and puts the old one back. TZ belongs to the whole process,
  // so no other thread should work with local time meanwhile.
  struct Zone {
    // The old value is copied into a string before setenv runs, since setenv may invalidate the
    // pointer that getenv returned.
    explicit Zone(const char* aZone)
        : mOld(std::getenv("TZ") ? std::optional<std::string>(std::getenv("TZ")) : std::nullopt) {
      ::setenv("TZ", aZone, 1);
      ::tzset();
    }
    ~Zone() {
      // An unset TZ and an empty one mean different things, so a variable that was not there is
      // removed again, not set to "". The tzset that follows makes the C library take up the
      // change.
      mOld ? ::setenv("TZ", mOld->c_str(), 1) : ::unsetenv("TZ");
      ::tzset();
    }
    std::optional<std::string> mOld;
  };
  // 2 May 2024, 14:59:30 UTC.
  const auto received = std::chrono::system_clock::from_time_t(1714661970);
  // These three openings end in a space; each case adds either "until" with a time or "for a
  // while."
  constexpr const char* kCodes = "Too many wrong codes: codes cannot be checked ";
  constexpr const char* kLogIns = "Too many wrong passwords: log-ins to this account are paused ";
  constexpr const char* kChanges = "Too many wrong passwords: password changes of this account are paused ";
  const std::string spent(VX_TEXT_CODE_NO_LONGER_VALID);
  struct Case {
    const char* mZone;
    const char* mAnswer;
    VxAccountWait mWait;
    // Empty when the answer tells of no such limit, so that the caller gets no text at all.
    std::optional<std::string> mText;
  };
  // Worked from 14:59:30: 30 s end at 15:00:00 and stay, 31 s end at 15:00:01 and become 15:01.
  // 33000 s pass midnight yet show no day, being under 23 hours; 82800 s are exactly 23 hours and
  // do. The longest wait told is 25920000 s (300 days); one second more gives "for a while.", as
  // do zero, negative and non-numeric waits. In POSIX zone names the sign is reversed: XXX-2 is
  // two hours ahead of UTC.
  const Case cases[] = {
      {"UTC0", R"({"status": 1004, "code_state": "voided"})", VxAccountWait::CodesHeld, spent},
      {"UTC0", R"({"status": 1004, "code_state": "expired"})", VxAccountWait::CodesHeld, spent},
      {"UTC0", R"({"status": 1004})", VxAccountWait::CodesHeld, std::nullopt},
      {"UTC0", R"({"status": 1004, "code_state": "unheard of"})", VxAccountWait::CodesHeld, std::nullopt},
      {"UTC0", R"({"status": 1001, "code_state": "voided"})", VxAccountWait::LogInsPaused, std::nullopt},
      {"UTC0", R"({"error": 10002, "status": 1011, "retry_after": 60})", VxAccountWait::CodesHeld, std::nullopt},
      {"UTC0", R"({"status": 1011, "retry_after": 1, "message": "the server is busy: try again in a moment"})",
       VxAccountWait::CodesHeld, std::nullopt},
      // Rounded up to the minute; an end on the minute stays; across the hour, midnight and a day.
      {"UTC0", R"({"status": 1011, "retry_after": 3600, "message": "too many wrong codes: try again in 60 minutes"})",
       VxAccountWait::CodesHeld, std::string(kCodes) + "until 16:00."},
      {"UTC0", R"({"status": 1011, "retry_after": 1})", VxAccountWait::LogInsPaused,
       std::string(kLogIns) + "until 15:00."},
      {"UTC0", R"({"status": 1011, "retry_after": 30})", VxAccountWait::LogInsPaused,
       std::string(kLogIns) + "until 15:00."},
      {"UTC0", R"({"status": 1011, "retry_after": 31})", VxAccountWait::LogInsPaused,
       std::string(kLogIns) + "until 15:01."},
      {"UTC0", R"({"status": 1011, "retry_after": 900})", VxAccountWait::PasswordChangesPaused,
       std::string(kChanges) + "until 15:15."},
      {"UTC0", R"({"status": 1011, "retry_after": 33000})", VxAccountWait::LogInsPaused,
       std::string(kLogIns) + "until 00:10."},
      {"UTC0", R"({"status": 1011, "retry_after": 82740})", VxAccountWait::LogInsPaused,
       std::string(kLogIns) + "until 13:59."},
      {"UTC0", R"({"status": 1011, "retry_after": 82800})", VxAccountWait::LogInsPaused,
       std::string(kLogIns) + "until 3 May 14:00."},
      {"UTC0", R"({"status": 1011, "retry_after": 25920000})", VxAccountWait::CodesHeld,
       std::string(kCodes) + "until 26 February 15:00."},
      // The local clock, also half an hour off the hour.
      {"XXX-2", R"({"status": 1011, "retry_after": 3600})", VxAccountWait::CodesHeld,
       std::string(kCodes) + "until 18:00."},
      {"XXX-5:30", R"({"status": 1011, "retry_after": 3600})", VxAccountWait::CodesHeld,
       std::string(kCodes) + "until 21:30."},
      // No end that can be told.
      {"UTC0", R"({"status": 1011})", VxAccountWait::CodesHeld, std::string(kCodes) + "for a while."},
      {"UTC0", R"({"status": 1011, "retry_after": "900"})", VxAccountWait::LogInsPaused,
       std::string(kLogIns) + "for a while."},
      {"UTC0", R"({"status": 1011, "retry_after": 0})", VxAccountWait::LogInsPaused,
       std::string(kLogIns) + "for a while."},
      {"UTC0", R"({"status": 1011, "retry_after": -60})", VxAccountWait::LogInsPaused,
       std::string(kLogIns) + "for a while."},
      {"UTC0", R"({"status": 1011, "retry_after": 25920001})", VxAccountWait::LogInsPaused,
       std::string(kLogIns) + "for a while."},
      {"UTC0", R"({"status": 1011, "retry_after": 9000000000000000000})", VxAccountWait::LogInsPaused,
       std::string(kLogIns) + "for a while."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.mZone) + " " + c.mAnswer);
    // Needs a name: an unnamed Zone would be destroyed at the end of this statement, before the
    // text is made. It ends with each pass, so every case starts from the original zone.
    const Zone zone(c.mZone);
    EXPECT_EQ(VxAccountLimitText(ParseJsonText(c.mAnswer), c.mWait, received), c.mText);
  }
}
