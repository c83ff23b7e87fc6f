#include "VxLoopbackPorts.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <fstream>
#include <random>
#include <stdexcept>

namespace {

// Binds aSocket to loopback port aPort (0: one the system chooses) and returns the port bound; throws
// when either fails.
int BindToPort(int aSocket, int aPort = 0) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(static_cast<std::uint16_t>(aPort));
  socklen_t length = sizeof address;
  if (aSocket < 0 || ::bind(aSocket, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::getsockname(aSocket, reinterpret_cast<sockaddr*>(&address), &length) != 0 || address.sin_port == 0) {
    throw std::runtime_error("no free loopback port");
  }
  return ntohs(address.sin_port);
}

// The first port of the range that the system hands out by itself (32768 when it cannot be read).
int FirstSystemPort() {
  std::ifstream range("/proc/sys/net/ipv4/ip_local_port_range");
  int first = 0;
  return range >> first && first > 2048 ? first : 32768;
}

}  // namespace

VxRefusingLoopbackPort::VxRefusingLoopbackPort() : mSocket(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
  try {
    mPort = BindToPort(mSocket);
  } catch (...) {
    if (mSocket >= 0) ::close(mSocket);
    throw;
  }
}

VxRefusingLoopbackPort::~VxRefusingLoopbackPort() { ::close(mSocket); }

int VxFreeLoopbackPort() {
  // Ports from 1024 up to the system's range, tried in an order of this process's own.
  const int low = 1024;
  const int count = FirstSystemPort() - low;
  std::mt19937 order(std::random_device{}());
  for (int tries = 0; tries < 200 && count > 0; ++tries) {
    const int port = low + static_cast<int>(order() % static_cast<unsigned>(count));
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) break;
    bool free = true;
    try {
      BindToPort(fd, port);
    } catch (const std::runtime_error&) {
      free = false;
    }
    ::close(fd);
    if (free) return port;
  }
  throw std::runtime_error("no free loopback port below the system's range");
}

VxLoopbackListener::VxLoopbackListener() : mSocket(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
  try {
    mPort = BindToPort(mSocket);
    if (::listen(mSocket, 8) != 0) throw std::runtime_error("the loopback socket cannot listen");
  } catch (...) {
    Close();
    throw;
  }
}

VxLoopbackListener::~VxLoopbackListener() { Close(); }

void VxLoopbackListener::Close() {
  if (mSocket >= 0) ::close(mSocket);
  mSocket = -1;
}
