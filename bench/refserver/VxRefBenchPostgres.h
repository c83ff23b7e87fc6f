// PostgreSQL for the server benchmarks: a server to make databases on (VX_BENCH_DATABASE_URL, or a
// cluster of the benchmark's own in a temporary folder, stopped and removed at the program's end), the
// benchmark community (VxRefLargeCommunity.h) copied into it once per program, fresh copies of that
// database, and groups of server processes that serve one database on one port.
#pragma once

#include <sys/types.h>

#include <memory>
#include <string>
#include <vector>

#include "VxRefServerKit.h"

class VxBenchPostgres {
 public:
  // The server of this program, started at the first call when it is a cluster of its own: on the
  // processors aProcessors (a list as taskset takes it, such as "8-14"; "" for any), as the user
  // "postgres" when the program runs as the administrator (who cannot run a cluster), on a free port.
  // Its settings are those of a server that keeps what it acknowledged: fsync and synchronous_commit
  // on (Settings()).
  static VxBenchPostgres& Shared(const std::string& aProcessors = "");
  ~VxBenchPostgres();
  VxBenchPostgres(const VxBenchPostgres&) = delete;
  VxBenchPostgres& operator=(const VxBenchPostgres&) = delete;

  // Why there is no server ("" when there is one).
  const std::string& Error() const { return mError; }
  // The address of the database aName on the server.
  std::string DatabaseUrl(const std::string& aName) const;
  // A statement on the server's maintenance database (making and dropping databases).
  void Run(const std::string& aSql) const;
  // True for a cluster of the benchmark's own, which it may stop and start.
  bool OwnCluster() const { return !mFolder.empty(); }
  // The settings that the figures depend on, as a text for the benchmark's label.
  std::string Settings() const;
  // Stops the cluster at once, as a crash of the machine would ("pg_ctl stop -m immediate"), and
  // starts it again; false when either fails.
  bool StopAtOnce();
  bool StartAgain();
  // The tries that the cluster refused as serialization failures or deadlocks so far, as its log
  // counts them (-1 for a server of VX_BENCH_DATABASE_URL, whose log the benchmark cannot read).
  std::int64_t RefusedTries() const;

 private:
  explicit VxBenchPostgres(const std::string& aProcessors);
  bool StartCluster();
  std::string mError;
  std::string mServer;      // the address of its maintenance database
  std::string mFolder;      // the cluster's folder ("" for a server of VX_BENCH_DATABASE_URL)
  std::string mAsPostgres;  // the command prefix that runs its programs as the cluster's user
  std::string mProcessors;
  std::string mBin;
  int mPort = 0;
};

// A fresh copy of the benchmark community on the benchmark's PostgreSQL server (the community is
// copied from its SQLite file into a database of its own at the first call of the program, analysed,
// and then used as the template of each copy); dropped with the object.
class VxBenchCommunityCopy {
 public:
  explicit VxBenchCommunityCopy(const std::string& aName);
  ~VxBenchCommunityCopy();
  VxBenchCommunityCopy(const VxBenchCommunityCopy&) = delete;
  VxBenchCommunityCopy& operator=(const VxBenchCommunityCopy&) = delete;
  const std::string& Error() const { return mError; }
  const std::string& Url() const { return mUrl; }
  // Seconds the first copy of the community from its SQLite file took (0 when it was there).
  static double CopySeconds();

 private:
  std::string mName;
  std::string mUrl;
  std::string mError;
};

// aCount server processes of one PostgreSQL database on one port (each with --reuse-port), sharing one
// data folder (song files, mail drop, lock files) and the keys of the benchmark community's server.
// With aProcessorsEach, process i runs on the processors i x aProcessorsEach .. (i + 1) x aProcessorsEach
// - 1 (a machine of its own, as far as one machine can show it).
class VxBenchServerGroup {
 public:
  VxBenchServerGroup(const std::string& aDatabaseUrl, int aCount, int aProcessorsEach = 0);
  VxBenchServerGroup(const VxBenchServerGroup&) = delete;
  VxBenchServerGroup& operator=(const VxBenchServerGroup&) = delete;
  const std::string& Error() const { return mError; }
  int Count() const { return static_cast<int>(mProcesses.size()); }
  int Port() const { return mPort; }
  VxServerLinkConfig ClientConfig() const;
  // Kills process aIndex with SIGKILL (no clean stop), and starts it again on the port; false (with
  // Error()) when it does not start.
  void Kill(int aIndex);
  bool Restart(int aIndex);
  // The requests that failed in the processes' logs ("... failed: <cause>"), each cause once with its
  // count: what a failure of the server side was.
  std::string FailedRequests() const;
  // The folder the processes drop their mails into (VX_REF_MAILDROP_DIR of their data folder).
  std::string MailDropFolder() const;

 private:
  std::unique_ptr<VxRefServerProcess> StartOne(int aIndex);
  std::string mDatabaseUrl;
  int mProcessorsEach;
  VxRefScratch mData{"vxrefserver-group"};
  std::vector<std::unique_ptr<VxRefServerProcess>> mProcesses;
  int mPort = 0;
  std::string mError;
};
