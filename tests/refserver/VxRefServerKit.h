// Helpers of the reference server's tests and benchmark: the server in this process or as a process of
// its own on a free loopback port, the client configured for it, the mail drop, and raw HTTP requests
// that the client would never send.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "VxRefServer.h"
#include "VxServerLink.h"

// Protocol texts of the tests (not the defaults: the server must use its settings).
inline constexpr const char* kRefSigningText = "ref-test-signing#1";
inline constexpr const char* kRefCheckText = "RefTestCheck2";

// A fresh folder below the system's temporary folder, removed with the object.
class VxRefScratch {
 public:
  explicit VxRefScratch(const std::string& aPrefix = "vxrefserver");
  ~VxRefScratch();
  VxRefScratch(const VxRefScratch&) = delete;
  VxRefScratch& operator=(const VxRefScratch&) = delete;
  const std::string& Path() const { return mPath; }

 private:
  std::string mPath;
};

// The server in this process with a fresh data folder, started on a free loopback port.
class VxRefTestServer {
 public:
  // aHashRounds: few rounds keep tests of many registrations quick (the default is the real count).
  explicit VxRefTestServer(const std::string& aLibrary = "", int aHashRounds = 1000);
  ~VxRefTestServer();
  VxRefServer& Server() { return *mServer; }
  const std::string& DataFolder() const { return mData.Path(); }
  int Port() const { return mServer->Port(); }
  // A client with the test texts and this server's address.
  VxServerLinkConfig ClientConfig() const;

 private:
  VxRefScratch mData;
  std::unique_ptr<VxRefServer> mServer;
};

// The server as a process of its own (the TuvoraServer program), started on a free loopback port with
// the test texts; stopped with SIGTERM.
class VxRefServerProcess {
 public:
  VxRefServerProcess(const std::string& aDataFolder, const std::string& aLibrary = "");
  ~VxRefServerProcess();
  VxRefServerProcess(const VxRefServerProcess&) = delete;
  VxRefServerProcess& operator=(const VxRefServerProcess&) = delete;

  bool Started() const { return mPort > 0; }
  int Port() const { return mPort; }
  pid_t Pid() const { return mPid; }
  VxServerLinkConfig ClientConfig() const;
  // Resident memory of the process in KiB (VmRSS), -1 when it cannot be read.
  long ResidentKb() const;
  // SIGTERM, then waits (at most aSeconds); the exit status, or -1 when it had to be killed.
  int Stop(int aSeconds = 10);
  // Everything the process wrote so far.
  std::string Output() const;

 private:
  pid_t mPid = -1;
  int mPort = 0;
  int mPipe = -1;
  std::thread mReader;
  mutable std::mutex mOutputLock;
  std::string mOutput;
};

// The code of the newest mail to the address in the mail-drop folder, "" when there is none.
std::string VxRefMailedCode(const std::string& aFolder, const std::string& aAddress);
// Number of mails in the folder.
std::size_t VxRefMailCount(const std::string& aFolder);

// Raw exchanges with a server on 127.0.0.1.
struct VxRefRawReply {
  int mStatus = 0;  // 0: no reply
  std::string mBody;
};
VxRefRawReply VxRefRawPost(int aPort, const std::string& aPath, const std::string& aBody,
                           const std::string& aContentType = "application/x-www-form-urlencoded");
VxRefRawReply VxRefRawGet(int aPort, const std::string& aPath);
VxRefRawReply VxRefRawRequest(int aPort, const std::string& aMethod, const std::string& aPath);
// The URL-encoded body of a POST with this data text, signed with aSigningText.
std::string VxRefSignedForm(const std::string& aData, const std::string& aSigningText = kRefSigningText,
                            std::string* aRequestText = nullptr);
// A signed GET path: aPath + "/" items + "/" request text.
std::string VxRefSignedGetPath(const std::string& aPath, const std::vector<std::string>& aItems,
                               const std::string& aSigningText = kRefSigningText, std::string* aRequestText = nullptr);
// The data of a checked answer body, or null when it fails the check.
VxJson VxRefCheckedData(const std::string& aBody, bool aGet, const std::string& aRequestText,
                        const std::string& aCheckText = kRefCheckText);

// Registers an account through the client (mailed code and all) and signs in; the password's user id
// is UserIdOfName(aName). Returns the sign-in status (0 when all went well).
std::int64_t VxRefRegisterAndSignIn(VxServerLink& aLink, const std::string& aMailFolder, const std::string& aName,
                                    const std::string& aEmail, const std::string& aPassword);

// Silences the console of the log; ResetLogSeams restores it.
void VxRefQuietLog();
