// TuvoraSeed: fills a fresh reference server with a community of members and songs the program composes.
//
//   TuvoraSeed --data <folder> --library <folder> [--seed N] [--members N] [--discoveries N] [--remixes N]
//              [--now SECONDS] [--account NAME]
//   TuvoraSeed --help | -h
//
// --data is the server's data folder (made when missing; its database must hold no member yet), --library
// the content library (phrase packs, instrument packs, media libraries). The same seed, counts, time and
// library give the same community (VxRefSeeding.h); --now (seconds since 1970, default the clock) is the
// end of its history. --account names the first member, who can sign in with the password in the
// environment variable TUVORA_SEED_PASSWORD (never on the command line, where other users see it), and
// who makes the first remix of a song another member shared.
// Run it before the server starts, or while no client uses that server.
// Exit status: 0 when the community was stored, 1 when it could not be (the reason on standard error),
// 2 for a wrong command line.
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <string>

#include "VxLog.h"
#include "VxRefFields.h"
#include "VxRefSeeding.h"

namespace {

constexpr const char* kUsage =
    "usage: TuvoraSeed --data <folder> --library <folder> [--seed N] [--members N] [--discoveries N]\n"
    "                  [--remixes N] [--now SECONDS] [--account NAME]\n"
    "  --data <folder>      the server's data folder; its database must hold no member yet\n"
    "  --library <folder>   phrase packs, instrument packs and media libraries\n"
    "  --seed N             the seed of the whole community (default 1)\n"
    "  --members N          members (default 300)\n"
    "  --discoveries N      catalogue songs composed and shared (default 150)\n"
    "  --remixes N          remixes of shared songs (default 100)\n"
    "  --now SECONDS        the end of the community's history (default: now)\n"
    "  --account NAME       the first member's name; it signs in with the password in the\n"
    "                       environment variable TUVORA_SEED_PASSWORD and makes the first remix\n"
    "  --help, -h           shows this text\n";

int Usage(const std::string& aProblem) {
  std::cerr << "TuvoraSeed: " << aProblem << "\n" << kUsage;
  return 2;
}

bool ReadNumber(const std::string& aText, std::int64_t aLow, std::int64_t aHigh, std::int64_t& aValue) {
  try {
    std::size_t used = 0;
    aValue = std::stoll(aText, &used);
    return used == aText.size() && aValue >= aLow && aValue <= aHigh;
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace

int main(int argc, char** argv) {
  VxRefSeedPlan plan;
  plan.mNow =
      std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
  for (int i = 1; i < argc; ++i) {
    const std::string option = argv[i];
    if (option == "--help" || option == "-h") {
      std::cout << "TuvoraSeed: fills a fresh Tuvora Music server with a community\n" << kUsage;
      return 0;
    }
    if (i + 1 >= argc)
      return Usage(option.rfind("--", 0) == 0 ? "the option " + option + " needs a value"
                                              : "unknown argument " + option);
    const std::string value = argv[++i];
    std::int64_t number = 0;
    if (option == "--data") {
      plan.mDataFolder = value;
    } else if (option == "--library") {
      plan.mLibraryFolder = value;
    } else if (option == "--seed") {
      if (!ReadNumber(value, INT64_MIN, INT64_MAX, number)) return Usage("the seed must be a whole number");
      plan.mSeed = number;
    } else if (option == "--members" || option == "--discoveries" || option == "--remixes") {
      if (!ReadNumber(value, 0, 100000, number)) return Usage(option + " must be a number from 0 to 100000");
      (option == "--members"       ? plan.mMembers
       : option == "--discoveries" ? plan.mDiscoveries
                                   : plan.mRemixes) = static_cast<int>(number);
    } else if (option == "--now") {
      if (!ReadNumber(value, 0, INT64_MAX / 2, number)) return Usage("--now must be seconds since 1970");
      plan.mNow = number;
    } else if (option == "--account") {
      if (!VxRefIsUserName(value)) return Usage("the account name may hold only letters, digits and \"_\" (1 to 64)");
      plan.mAccountName = value;
    } else {
      return Usage("unknown option " + option);
    }
  }
  if (plan.mDataFolder.empty() || plan.mLibraryFolder.empty()) return Usage("--data and --library are required");
  if (!plan.mAccountName.empty()) {
    const char* password = std::getenv("TUVORA_SEED_PASSWORD");
    plan.mAccountPassword = password ? password : "";
    if (plan.mAccountPassword.empty() || plan.mAccountPassword.size() > VX_REF_PASSWORD_MAX) {
      return Usage("--account needs a password of 1 to " + std::to_string(VX_REF_PASSWORD_MAX) +
                   " bytes in TUVORA_SEED_PASSWORD");
    }
  }

  // The composer reports every phrase search: only this tool's own lines reach the console.
  SetLogConsoleWriter([](std::string_view) {});
  const auto start = std::chrono::steady_clock::now();
  VxRefSeedReport report;
  std::string error;
  if (!VxRefSeedCommunity(plan, report, error)) {
    std::cerr << "TuvoraSeed: " << error << std::endl;
    return 1;
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::cout << "seeded " << report.mMembers << " members, " << report.mDiscoveries << " discoveries, "
            << report.mRemixes << " remixes, " << report.mPlays << " plays, " << report.mLikes << " likes, "
            << report.mComments << " comments, " << report.mFollows << " follows in "
            << static_cast<int>(seconds * 10) / 10.0 << " s";
  if (report.mNotComposed > 0) std::cout << " (" << report.mNotComposed << " catalogue songs not composed)";
  if (report.mLeftOut > 0) std::cout << " (" << report.mLeftOut << " items refused)";
  std::cout << std::endl;
  return 0;
}
