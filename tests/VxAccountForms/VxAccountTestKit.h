// Doubles of the account forms' two seams: a view that records what the forms write into their
// widgets, a server whose answers the test scripts, and a capture of the log.
#pragma once

#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "VxAccountForms.h"
#include "VxLog.h"

// A test types into the view and sets the server's answers, lets a form run against both, then
// compares labels, page, calls and log lines. Both doubles keep their state in public members, so
// a test can read or change it directly. Nothing is cleared between steps: labels and inputs hold
// the last value written, while the write, call and log lists keep growing. A LogLines must exist
// before the code whose lines are wanted runs.
class FakeFormView : public VxFormView {
 public:
  struct Label {
    // Stays empty until a colour is written, so a label that only got a text differs from one
    // coloured on purpose.
    std::optional<VxStatusColour> mColour;
    std::string mText;
  };

  std::string InputText(std::string_view aInput) const override {
    const auto it = mInputs.find(aInput);
    return it == mInputs.end() ? std::string() : it->second;
  }
  void SetInputText(std::string_view aInput, const std::string& aText) override {
    mInputs[std::string(aInput)] = aText;
  }
  void SetLabelColour(std::string_view aLabel, VxStatusColour aColour) override {
    mLabels[std::string(aLabel)].mColour = aColour;
    mWrites.push_back("colour " + std::string(aLabel));
  }
  void SetLabelText(std::string_view aLabel, const std::string& aText) override {
    mLabels[std::string(aLabel)].mText = aText;
    mWrites.push_back("text " + std::string(aLabel));
  }
  void ShowPage(int aPage) override { mPage = aPage; }

  void Type(std::string_view aInput, std::string aText) { mInputs[std::string(aInput)] = std::move(aText); }
  Label LabelOf(std::string_view aLabel) const {
    // A label never written reads as no colour and an empty text, and the lookup adds no entry to
    // the map.
    const auto it = mLabels.find(aLabel);
    return it == mLabels.end() ? Label{} : it->second;
  }
  std::string TextOf(std::string_view aLabel) const { return LabelOf(aLabel).mText; }
  std::optional<VxStatusColour> ColourOf(std::string_view aLabel) const { return LabelOf(aLabel).mColour; }

  // The transparent comparator lets find take a string_view; operator[] in the setters still needs
  // a std::string key.
  std::map<std::string, std::string, std::less<>> mInputs;
  std::map<std::string, Label, std::less<>> mLabels;
  // Label writes in order, as "colour x" then "text x"; input and page changes are not listed.
  std::vector<std::string> mWrites;
  int mPage = 0;
};

// Answers of the five requests, set by the test; every call is recorded with its arguments.
class FakeAccountServer : public VxAccountServer {
 public:
  struct Call {
    std::string mRequest;
    std::vector<std::string> mArguments;
    // Lets a test compare whole calls, for example {"check", {title, address, code}}, with the
    // arguments in order.
    bool operator==(const Call&) const = default;
  };

  VxJson CheckNameAvailable(const std::string& aTitle) override { return Answer("name", {aTitle}, mNameAnswer); }
  VxJson RequestEmailVerification(const std::string& aTitle, const std::string& aAddress) override {
    return Answer("request", {aTitle, aAddress}, mRequestAnswer);
  }
  VxJson CheckVerificationCode(const std::string& aTitle, const std::string& aAddress,
                               const std::string& aCode) override {
    return Answer("check", {aTitle, aAddress, aCode}, mCheckAnswer);
  }
  VxJson RequestRecoveryCode(const std::string& aTitle, const std::string& aAddress) override {
    return Answer("recover", {aTitle, aAddress}, mRecoveryAnswer);
  }
  VxJson CheckRecoveryCode(const std::string& aTitle, const std::string& aAddress, const std::string& aCode) override {
    return Answer("recheck", {aTitle, aAddress, aCode}, mRecoveryCheckAnswer);
  }

  VxJson mNameAnswer = VxJson::object();
  VxJson mRequestAnswer = VxJson::object();
  VxJson mCheckAnswer = VxJson::object();
  VxJson mRecoveryAnswer = VxJson::object();
  VxJson mRecoveryCheckAnswer = VxJson::object();
  std::vector<Call> mCalls;
  // Runs inside every request (a test looks at the cursor meanwhile).
  std::function<void()> mDuringRequest;

 private:
  VxJson Answer(std::string aRequest, std::vector<std::string> aArguments, const VxJson& aAnswer) {
    mCalls.push_back({std::move(aRequest), std::move(aArguments)});
    // The call is already recorded here, and the answer is copied only afterwards, so a hook that
    // changes the scripted answer changes what this request returns.
    if (mDuringRequest) mDuringRequest();
    return aAnswer;
  }
};

// The console lines of the log while it lives.
class LogLines {
 public:
  LogLines() {
    SetLogConsoleWriter([this](std::string_view aLine) {
      std::lock_guard<std::mutex> guard(mLock);
      mLines.emplace_back(aLine);
    });
  }
  // The writer holds this object's address, so it is detached before the lock and the lines are
  // destroyed; copying is deleted for the same reason.
  ~LogLines() { ResetLogSeams(); }
  LogLines(const LogLines&) = delete;
  LogLines& operator=(const LogLines&) = delete;
  std::vector<std::string> Lines() const {
    std::lock_guard<std::mutex> guard(mLock);
    return mLines;
  }
  std::string All() const {
    std::string all;
    // Lines() takes the lock and returns a copy; locking here as well would lock the same
    // non-recursive mutex twice. Lines "a" and "b" give "a\nb\n".
    for (const std::string& line : Lines()) all += line + "\n";
    return all;
  }

 private:
  mutable std::mutex mLock;
  std::vector<std::string> mLines;
};
