// Filling a fresh reference server with a community: members, and songs that the program itself
// composes from the content library (the catalogue generator draws albums, the server's seeds and
// composition services and the composer make their songs, exactly as the program composes a catalogue
// song), shared as discoveries and remixes, then played, liked, commented and followed.
//
// Everything follows from the seed and the given time: the same seed, counts, time and library give the
// same database rows and the same songs (the song files differ only in the random padding that every
// song file carries). Every row goes through the community's own operations (VxRefCommunity.h), so
// counters, scores, activity and notifications are what the endpoints would have made.
//
// Members have no password (VxRefAccounts::AddMember), but for the one account the plan may name: the
// first member then takes that name and password, so that a person (or the screenshot run) can sign
// in as a member with songs, followers and activity. Events happen in time order between the
// members' registrations and the given time.
#pragma once

#include <cstdint>
#include <string>

struct VxRefSeedPlan {
  std::string mDataFolder;     // the server's data folder; its database must hold no member yet
  std::string mLibraryFolder;  // phrase packs, instrument packs and media libraries
  std::int64_t mSeed = 1;
  int mMembers = 300;
  int mDiscoveries = 150;
  int mRemixes = 100;
  std::int64_t mNow = 0;         // seconds since 1970: the end of the community's history
  std::string mAccountName;      // the first member's name when not empty (else "member_1")
  std::string mAccountPassword;  // its password (needed with mAccountName)
};

struct VxRefSeedReport {
  int mMembers = 0;
  int mDiscoveries = 0;
  int mRemixes = 0;
  int mPlays = 0;
  int mLikes = 0;
  int mComments = 0;
  int mFollows = 0;
  int mNotComposed = 0;  // catalogue songs the composer could not make (skipped)
  int mLeftOut = 0;      // members, songs and events the server refused (a song id drawn twice, ...)
};

// False with the reason in aError when the folder cannot be used, holds members already, or the library
// cannot be read; what was stored before a failure stays.
bool VxRefSeedCommunity(const VxRefSeedPlan& aPlan, VxRefSeedReport& aReport, std::string& aError);
