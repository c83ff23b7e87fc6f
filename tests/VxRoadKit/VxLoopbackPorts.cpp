#include "VxLoopbackPorts.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace {

// Binds aSocket to a free loopback port and returns the port the system gave it; throws when either fails.
int BindToFreePort(int aSocket) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = 0;
  socklen_t length = sizeof address;
  if (aSocket < 0 || ::bind(aSocket, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::getsockname(aSocket, reinterpret_cast<sockaddr*>(&address), &length) != 0 || address.sin_port == 0) {
    throw std::runtime_error("no free loopback port");
  }
  return ntohs(address.sin_port);
}

}  // namespace

int VxFreeLoopbackPort() {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  try {
    const int port = BindToFreePort(fd);
    ::close(fd);
    return port;
  } catch (...) {
    if (fd >= 0) ::close(fd);
    throw;
  }
}

VxLoopbackListener::VxLoopbackListener() : mSocket(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
  try {
    mPort = BindToFreePort(mSocket);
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
