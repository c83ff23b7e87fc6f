// Loopback ports for the tests that start servers, programs and clients: a port that refuses every
// connection, a port for a server that must be told its port, and a socket that listens on one.
#pragma once

// A loopback port that refuses every connection while the object lives: a socket bound to it that never
// listens keeps every other test's server and client from taking it meanwhile. Throws when the system
// names no port.
class VxRefusingLoopbackPort {
 public:
  VxRefusingLoopbackPort();
  ~VxRefusingLoopbackPort();
  VxRefusingLoopbackPort(const VxRefusingLoopbackPort&) = delete;
  VxRefusingLoopbackPort& operator=(const VxRefusingLoopbackPort&) = delete;
  int Port() const { return mPort; }

 private:
  int mSocket = -1;
  int mPort = 0;
};

// A loopback port for a program that must be given the port of its server (a server that can choose its
// own is started on port 0 and tells it): free now, and below the range of ports the system hands out to
// servers on port 0 and to the client's end of connections, so that only a program asking for this very
// port takes it before the server does. Throws when no port there is free.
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
