#include "VxRefServerKit.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include <httplib.h>

#include "VxLog.h"
#include "VxServerWire.h"
#include "VxToolbox.h"

extern char** environ;

namespace fs = std::filesystem;

// ---- Folders ----

VxRefScratch::VxRefScratch(const std::string& aPrefix) {
  std::string pattern = (fs::temp_directory_path() / (aPrefix + "-XXXXXX")).string();
  if (!mkdtemp(pattern.data())) throw std::runtime_error("no temporary folder");
  mPath = pattern;
}

VxRefScratch::~VxRefScratch() {
  std::error_code ec;
  fs::remove_all(mPath, ec);
}

// ---- In this process ----

VxRefTestServer::VxRefTestServer(const std::string& aLibrary, int aHashRounds) : mData("vxrefserver-data") {
  VxRefServerConfig config;
  config.mDataFolder = mData.Path();
  config.mLibraryFolder = aLibrary;
  config.mSigningText = kRefSigningText;
  config.mCheckText = kRefCheckText;
  config.mHashRounds = aHashRounds;
  mServer = std::make_unique<VxRefServer>(config);
  std::string error;
  if (!mServer->Start(error)) throw std::runtime_error("the server does not start: " + error);
}

VxRefTestServer::~VxRefTestServer() { mServer->Stop(); }

namespace {

VxServerLinkConfig ConfigFor(int aPort) {
  VxServerLinkConfig config;
  config.mBaseAddress = "http://127.0.0.1:" + std::to_string(aPort);
  config.mSigningText = kRefSigningText;
  config.mCheckText = kRefCheckText;
  config.mTimeout = std::chrono::milliseconds(10000);
  return config;
}

}  // namespace

VxServerLinkConfig VxRefTestServer::ClientConfig() const { return ConfigFor(mServer->Port()); }

// ---- As a process ----

VxRefServerProcess::VxRefServerProcess(const std::string& aDataFolder, const std::string& aLibrary) {
  std::vector<std::string> args{VX_TUVORA_SERVER, "--data", aDataFolder, "--port", "0"};
  if (!aLibrary.empty()) {
    args.push_back("--library");
    args.push_back(aLibrary);
  }
  // The environment of this process with the test texts.
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    const std::string entry = *e;
    if (entry.rfind("TUVORA_SIGNING_TEXT=", 0) == 0 || entry.rfind("TUVORA_CHECK_TEXT=", 0) == 0) continue;
    env.push_back(entry);
  }
  env.push_back(std::string("TUVORA_SIGNING_TEXT=") + kRefSigningText);
  env.push_back(std::string("TUVORA_CHECK_TEXT=") + kRefCheckText);
  std::vector<char*> argv, envp;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);

  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) throw std::runtime_error("no pipe");
  mPid = fork();
  if (mPid < 0) throw std::runtime_error("no process");
  if (mPid == 0) {
    dup2(fds[1], 1);
    dup2(fds[1], 2);
    execve(argv[0], argv.data(), envp.data());
    _exit(127);
  }
  close(fds[1]);
  mPipe = fds[0];
  mReader = std::thread([this] {
    char buffer[4096];
    for (;;) {
      const ssize_t n = read(mPipe, buffer, sizeof buffer);
      if (n <= 0) return;
      std::lock_guard lock(mOutputLock);
      mOutput.append(buffer, static_cast<std::size_t>(n));
    }
  });
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  const std::string mark = "listening on 127.0.0.1:";
  while (std::chrono::steady_clock::now() < deadline) {
    {
      std::lock_guard lock(mOutputLock);
      const auto at = mOutput.find(mark);
      if (at != std::string::npos && mOutput.find('\n', at) != std::string::npos) {
        mPort = std::atoi(mOutput.c_str() + at + mark.size());
        return;
      }
    }
    if (waitpid(mPid, nullptr, WNOHANG) == mPid) {
      mPid = -1;
      return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

VxRefServerProcess::~VxRefServerProcess() {
  Stop();
  if (mReader.joinable()) mReader.join();
  if (mPipe >= 0) close(mPipe);
}

VxServerLinkConfig VxRefServerProcess::ClientConfig() const { return ConfigFor(mPort); }

long VxRefServerProcess::ResidentKb() const {
  std::ifstream in("/proc/" + std::to_string(mPid) + "/status");
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
  }
  return -1;
}

int VxRefServerProcess::Stop(int aSeconds) {
  if (mPid <= 0) return -1;
  kill(mPid, SIGTERM);
  int status = 0;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(aSeconds);
  while (std::chrono::steady_clock::now() < deadline) {
    if (waitpid(mPid, &status, WNOHANG) == mPid) {
      mPid = -1;
      return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  kill(mPid, SIGKILL);
  waitpid(mPid, &status, 0);
  mPid = -1;
  return -1;
}

std::string VxRefServerProcess::Output() const {
  std::lock_guard lock(mOutputLock);
  return mOutput;
}

// ---- Mail drop ----

namespace {

std::vector<fs::path> Mails(const std::string& aFolder) {
  std::vector<std::pair<std::pair<long long, long long>, fs::path>> named;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(aFolder, ec)) {
    const std::string name = entry.path().filename().string();
    if (entry.path().extension() != ".mail") continue;
    const auto dash = name.find('-');
    named.push_back({{std::atoll(name.c_str()), std::atoll(name.c_str() + dash + 1)}, entry.path()});
  }
  std::sort(named.begin(), named.end());
  std::vector<fs::path> out;
  for (auto& n : named) out.push_back(n.second);
  return out;
}

}  // namespace

std::string VxRefMailedCode(const std::string& aFolder, const std::string& aAddress) {
  std::string code;
  for (const fs::path& mail : Mails(aFolder)) {
    std::ifstream in(mail);
    std::string line;
    bool mine = false;
    while (std::getline(in, line)) {
      if (line == "To: " + aAddress) mine = true;
      if (mine && line.rfind("Code: ", 0) == 0) code = line.substr(6);
    }
  }
  return code;
}

std::size_t VxRefMailCount(const std::string& aFolder) { return Mails(aFolder).size(); }

// ---- Raw HTTP ----

namespace {

VxRefRawReply ReplyOf(const httplib::Result& aResult) {
  if (!aResult) return {};
  return {aResult->status, aResult->body};
}

httplib::Client ClientOf(int aPort) {
  httplib::Client client("127.0.0.1", aPort);
  client.set_url_encode(false);
  client.set_connection_timeout(5);
  client.set_read_timeout(30);
  return client;
}

std::string FormEscape(const std::string& aText) {
  std::string out;
  constexpr char kHex[] = "0123456789ABCDEF";
  for (const char c : aText) {
    const auto b = static_cast<unsigned char>(c);
    if (std::isalnum(b) || c == '-' || c == '.' || c == '_' || c == '~') {
      out += c;
    } else {
      out += '%';
      out += kHex[b >> 4];
      out += kHex[b & 0xF];
    }
  }
  return out;
}

}  // namespace

VxRefRawReply VxRefRawPost(int aPort, const std::string& aPath, const std::string& aBody, const std::string& aContentType) {
  auto client = ClientOf(aPort);
  return ReplyOf(client.Post(aPath.c_str(), aBody, aContentType.c_str()));
}

VxRefRawReply VxRefRawGet(int aPort, const std::string& aPath) {
  auto client = ClientOf(aPort);
  return ReplyOf(client.Get(aPath.c_str()));
}

VxRefRawReply VxRefRawRequest(int aPort, const std::string& aMethod, const std::string& aPath) {
  auto client = ClientOf(aPort);
  if (aMethod == "PUT") return ReplyOf(client.Put(aPath.c_str(), "x", "text/plain"));
  if (aMethod == "DELETE") return ReplyOf(client.Delete(aPath.c_str()));
  if (aMethod == "HEAD") return ReplyOf(client.Head(aPath.c_str()));
  if (aMethod == "POST") return ReplyOf(client.Post(aPath.c_str(), "", "application/x-www-form-urlencoded"));
  return ReplyOf(client.Get(aPath.c_str()));
}

std::string VxRefSignedForm(const std::string& aData, const std::string& aSigningText, std::string* aRequestText) {
  const std::string request = WireDrawNonce() + WireSignPost(aSigningText, aData);
  if (aRequestText) *aRequestText = request;
  return "data=" + FormEscape(aData) + "&request=" + request;
}

std::string VxRefSignedGetPath(const std::string& aPath, const std::vector<std::string>& aItems,
                               const std::string& aSigningText, std::string* aRequestText) {
  const std::string nonce = WireDrawNonce();
  const std::string request = nonce + WireSignGet(aSigningText, nonce, aItems);
  if (aRequestText) *aRequestText = request;
  std::string path = aPath;
  for (const auto& item : aItems) {
    path += '/';
    path += WireEscapePathItem(item);
  }
  path += '/';
  path += request;
  return path;
}

VxJson VxRefCheckedData(const std::string& aBody, bool aGet, const std::string& aRequestText,
                        const std::string& aCheckText) {
  const std::optional<VxJson> data = WireCheckAnswer(aBody, aGet, aCheckText, aRequestText);
  return data ? *data : VxJson();
}

// ---- Accounts ----

std::int64_t VxRefRegisterAndSignIn(VxServerLink& aLink, const std::string& aMailFolder, const std::string& aName,
                                    const std::string& aEmail, const std::string& aPassword) {
  std::int64_t status = VxServerLink::ResultCode(aLink.RequestEmailVerification(aName, aEmail));
  if (status != 0) return status;
  const std::string code = VxRefMailedCode(aMailFolder, aEmail);
  status = VxServerLink::ResultCode(aLink.CheckVerificationCode(aName, aEmail, code));
  if (status != 0) return status;
  status = VxServerLink::ResultCode(
      aLink.RegisterAccount(aName, aPassword, aEmail, code, aName + " Display", "my bio", "avatar:1"));
  if (status != 0) return status;
  return VxServerLink::ResultCode(aLink.LogIn(UserIdOfName(aName), aPassword));
}

void VxRefQuietLog() {
  SetLogConsoleWriter([](std::string_view) {});
}
