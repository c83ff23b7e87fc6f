// TuvoraServer: the project's server for the program, for local use and tests.
//
//   TuvoraServer --data <folder> [--port N] [--library <folder>] [--listen <address>]
//                [--cert <pem> --key <pem>] [--import-news <file.json>]
//
// --port 0 (the default) takes a free port. Once serving it prints "listening on <address>:<port>" on
// standard output; SIGTERM or SIGINT stop it cleanly (requests in flight are finished, the database is
// closed). The signing and answer-check texts come from TUVORA_SIGNING_TEXT and TUVORA_CHECK_TEXT,
// with the program's defaults. --import-news adds the articles of a JSON list (article dictionaries)
// and copies their pictures, found beside the file, into the public folder "articles".
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <iostream>
#include <string>

#include <pthread.h>

#include "VxLog.h"
#include "VxJsonText.h"
#include "VxRefServer.h"

namespace fs = std::filesystem;

namespace {

int Usage(const std::string& aProblem) {
  std::cerr << "TuvoraServer: " << aProblem << "\n"
            << "usage: TuvoraServer --data <folder> [--port N] [--library <folder>] [--listen <address>]\n"
            << "                    [--cert <pem> --key <pem>] [--import-news <file.json>]\n";
  return 2;
}

bool ReadPort(const std::string& aText, int& aPort) {
  if (aText.empty() || aText.size() > 5 || aText.find_first_not_of("0123456789") != std::string::npos) return false;
  aPort = std::stoi(aText);
  return aPort <= 65535;
}

// Adds the articles of the file and copies their pictures; false with a message on standard error.
bool ImportNews(VxRefServer& aRefServer, const std::string& aFile) {
  VxJson articles;
  try {
    std::ifstream in(aFile, std::ios::binary);
    if (!in) throw std::runtime_error("cannot open " + aFile);
    std::stringstream text;
    text << in.rdbuf();
    articles = ParseJsonText(text.str());
  } catch (const std::exception& e) {
    std::cerr << "TuvoraServer: the news file cannot be read: " << e.what() << "\n";
    return false;
  }
  std::string error;
  const std::int64_t added = aRefServer.AddArticles(articles, error);
  if (added < 0) {
    std::cerr << "TuvoraServer: the news file is refused: " << error << "\n";
    return false;
  }
  const fs::path pictures = fs::path(aRefServer.PublicFolder()) / "articles";
  std::error_code ec;
  fs::create_directories(pictures, ec);
  for (const VxJson& article : articles) {
    const std::string name = article.at("image_name").get<std::string>();
    const fs::path source = fs::path(aFile).parent_path() / name;
    if (name.empty() || !fs::is_regular_file(source, ec)) continue;
    fs::copy_file(source, pictures / name, fs::copy_options::overwrite_existing, ec);
    if (ec) std::cerr << "TuvoraServer: the picture " << name << " cannot be copied\n";
  }
  std::cout << "imported " << added << " articles" << std::endl;
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  VxRefServerConfig config;
  std::string importFile;
  for (int i = 1; i < argc; ++i) {
    const std::string option = argv[i];
    if (i + 1 >= argc) return Usage("the option " + option + " needs a value");
    const std::string value = argv[++i];
    if (option == "--data") {
      config.mDataFolder = value;
    } else if (option == "--port") {
      if (!ReadPort(value, config.mPort)) return Usage("the port must be a number from 0 to 65535");
    } else if (option == "--library") {
      config.mLibraryFolder = value;
    } else if (option == "--listen") {
      config.mListen = value;
    } else if (option == "--cert") {
      config.mCertFile = value;
    } else if (option == "--key") {
      config.mKeyFile = value;
    } else if (option == "--import-news") {
      importFile = value;
    } else {
      return Usage("unknown option " + option);
    }
  }
  if (config.mDataFolder.empty()) return Usage("--data is required");

  // Every thread the server starts inherits this mask: the signals reach only sigwait below.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGTERM);
  sigaddset(&stopSignals, SIGINT);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
  std::signal(SIGPIPE, SIG_IGN);

  VxRefServer server(config);
  std::string error;
  if (!server.Start(error)) {
    std::cerr << "TuvoraServer: " << error << std::endl;
    return 1;
  }
  if (!importFile.empty() && !ImportNews(server, importFile)) {
    server.Stop();
    return 1;
  }
  const std::string base = server.BaseAddress();
  std::cout << "listening on " << base.substr(base.find("://") + 3) << std::endl;

  int received = 0;
  sigwait(&stopSignals, &received);
  print_("Stopping on signal " + std::to_string(received), "SERVER");
  server.Stop();
  std::cout << "stopped" << std::endl;
  return 0;
}
