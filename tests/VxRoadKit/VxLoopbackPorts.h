// Loopback ports for the tests that start servers, programs and clients: a free port, and a socket that
// listens on one.
#pragma once

// A loopback port that was free a moment ago and that nobody listens on (a server started on it later
// takes it; a client sent to it is refused). Throws when the system names no port.
int VxFreeLoopbackPort();

// A socket that listens on a free loopback port and never accepts (the system still completes the
// connections, so a client's request is sent and no answer ever comes), closed with the object unless
// it is closed before. Throws when it cannot listen.
class VxLoopbackListener {
 public:
  VxLoopbackListener();
  ~VxLoopbackListener();
  VxLoopbackListener(const VxLoopbackListener&) = delete;
  VxLoopbackListener& operator=(const VxLoopbackListener&) = delete;
  int Port() const { return mPort; }
  int Socket() const { return mSocket; }
  void Close();

 private:
  int mSocket = -1;
  int mPort = 0;
};
