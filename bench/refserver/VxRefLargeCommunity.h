// The community of the server benchmarks: 10,000 members and 100,000 songs (60,000 discoveries,
// 40,000 remixes), written straight into a database and kept in the build folder for later runs, and
// one server process on a fresh copy of it for each benchmark program (with VX_TEST_DATABASE=postgresql
// and VX_TEST_DATABASE_URL, as the server tests take them, a copy in a PostgreSQL database).
//
// The uploaders are drawn skewed towards the first member slots: a few members share a large part of
// the songs (the 300 busiest about a third). Members who sign in ("pw" for everyone, one hash made
// once): "reader_0" (slot 1) shares the most songs; "reader_0" .. "reader_6" follow 50 of the busiest;
// "reader_7" (slot 9000) shares hardly any; "reader_8" (slot 9001) follows the 300 busiest uploaders;
// "celebrity" (the last slot) is followed by every other member. Plays, likes (300 of the charts'
// songs by each reader), 30,000 comments (500 of them on one discovery), activity and notifications
// fill the rest; the members' counters follow from their songs and follows, as the server keeps them.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "VxRefServerKit.h"

inline constexpr int VX_BENCH_MEMBERS = 10000;
inline constexpr int VX_BENCH_DISCOVERIES = 60000;
inline constexpr int VX_BENCH_REMIXES = 40000;
inline constexpr int VX_BENCH_READERS = 9;  // "reader_0" .. "reader_8"
inline constexpr int VX_BENCH_LIGHT_READER = 7;
inline constexpr int VX_BENCH_READER_OF_THE_BUSIEST = 8;
inline constexpr const char* VX_BENCH_PASSWORD = "pw";
// The discovery whose comments are read: the most commented song of the community.
inline constexpr int VX_BENCH_DISCUSSED_DISCOVERY = 7;

// A member's name and user id by slot (1 .. VX_BENCH_MEMBERS; the readers' and the celebrity's ids are
// those of their names, the others' their slots), the readers' names and the celebrity's id.
std::string VxBenchMemberName(int aSlot);
std::int64_t VxBenchMemberId(int aSlot);
std::string VxBenchReaderName(int aReader);
std::int64_t VxBenchCelebrityId();

// The server on a fresh copy of the community (made on the first call of the program).
struct VxBenchCommunity {
  std::unique_ptr<VxRefScratch> mData;
  std::unique_ptr<VxRefServerProcess> mServer;
  std::string mError;       // why there is none
  double mFillSeconds = 0;  // 0 when the community was kept from an earlier run
  std::string mKeptFile;    // the community as written, before any server ran on it
  std::string DatabasePath() const;
};
VxBenchCommunity& VxBenchSharedCommunity();
