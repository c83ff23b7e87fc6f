// VxRefHttpFront: the connections of the server, in front of the HTTP library's request handling.
//
// The HTTP library would give every connection a worker thread of its own from the moment it is
// accepted, so a few clients that send their request slowly, or keep idle connections open, hold
// every worker and stop all service. Here one gate thread accepts connections and holds them, at the
// cost of a file descriptor and the bytes they sent each, until a request has arrived whole; only then
// does a worker take the connection and run the library's request handling on it (VxRefRequestRouter). After the answer the
// worker waits a moment (10 ms, and only until another request waits for a worker) for the client's
// next request and serves it too when it arrived whole; otherwise the connection goes back to the
// gate to wait for its next request. 16 workers start with the front; while requests wait for a worker,
// more start (up to VxRefServerConfig::mThreads), so that each client that keeps sending has a worker
// of its own and is served without the hand-over.
//
// Answers are written without holding a worker either: the socket takes what it can at once, and what
// it does not take (an answer larger than the system's buffer for a client that reads slowly) the gate
// holds and sends as the client takes it; a file's bytes (VxRefSendFileBody: the public downloads)
// go out from the file a chunk at a time. Only while the server holds more than mAnswerBufferMax bytes
// of such answers does a worker wait for its client itself. The client's pace is read from what it
// took, not from what the system's buffer accepted.
//
// The gate reads every plain connection's bytes into the connection's buffer until they hold the head
// of a request (up to the blank line) and the whole body its Content-Length announces; a body above
// the endpoint's limit (VxRefServerConfig::mMaxBody, the song upload mMaxUploadBody), or a malformed
// length, is not waited for (the worker refuses it unread), and a body without a length (chunks) gets
// 411. Deadlines (VxRefServerConfig):
//   mHeadDeadline   from the first byte of a request (from the accept for the first request): the head
//                   must be there by then, else 408 and the connection is closed, however slowly the
//                   bytes keep coming. A head above 32 KiB gets 431.
//   mMinTransferRate  each byte of the body that arrived moves that deadline on by its time at this
//                   rate: the rate is measured on the bytes received, not on the length announced.
//   mPauseTimeout   the longest pause between bytes of a body, and of a client that takes an answer;
//                   an answer must move at mMinTransferRate on average (after a grace of one pause).
//   mIdleTimeout    a kept-alive connection without a byte of a new request is closed.
// The gate holds at most mGateBufferMax bytes of requests that are not whole yet: the request whose
// bytes go beyond gets 503 and its connection is closed.
// HTTPS: the gate cannot see into the encrypted bytes; it hands a connection over as soon as any byte
// arrives, and the worker enforces the head deadline on the handshake and the head, and the rate on
// the body bytes it receives.
// Bounds on connections: mMaxConnections open at once (gate and workers; fewer when the limit of open
// files, which the front raises as far as the system allows, is lower), mMaxConnectionsPerAddress of
// one client address, mMaxConnectionsPerNetwork of one network (IPv4 /24, IPv6 /48), and the last
// mConnectionReserve places for addresses that hold none yet. Where a bound is reached, a connection
// waiting in the gate (of the same address or network where that bound is reached) makes room: one
// that is closing, else the one idle the longest between requests, else the one whose head has waited
// the longest (a new connection's from its accept), else the one whose body has come the longest;
// connections being served or answered make none. When none
// can, the new connection is closed as it arrives. The listen backlog is mListenBacklog.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include <httplib.h>

#include "VxRefServer.h"

// Requests served on one connection before it is closed.
inline constexpr std::size_t VX_REF_REQUESTS_PER_CONNECTION = 1000;

// The library's request handling (routing, handlers, answers), driven by the front one request at a
// time; it never listens itself.
// True when the client keeps its connection for another request: HTTP/1.1 unless its "Connection"
// header names "close", HTTP/1.0 only when it names "keep-alive" (the names in any case); never for a
// request without its one "Host" header (HTTP/1.1 needs it), which the server refuses.
bool VxRefClientKeepsAlive(const httplib::Request& aReq);
// True when the connection of the request being answered stays open after the answer: the client
// keeps it (VxRefClientKeepsAlive), the request was read whole and the front is not stopping.
bool VxRefConnectionStays(const httplib::Request& aReq);

class VxRefRequestRouter : public httplib::Server {
 public:
  // Every answer tells the client what becomes of the connection: "Connection: close" when it closes,
  // "Connection: keep-alive" for an HTTP/1.0 client whose connection stays.
  VxRefRequestRouter() {
    set_post_routing_handler([](const httplib::Request& aReq, httplib::Response& aRes) {
      const bool closing = aRes.get_header_value("Connection") == "close" || !VxRefConnectionStays(aReq);
      aRes.headers.erase("Connection");
      if (closing) {
        aRes.headers.erase("Keep-Alive");
        aRes.set_header("Connection", "close");
      } else if (aReq.version == "HTTP/1.0") {
        aRes.set_header("Connection", "keep-alive");
      }
    });
  }
  // Reads one request from aStream, runs its handler and writes the answer. aLast: the answer closes
  // the connection. aClosed: the client asked to close it. aHeadRead runs once the head is read,
  // before the handler. False when no request could be read or the answer could not be written.
  bool ServeOne(httplib::Stream& aStream, bool aLast, bool& aClosed,
                const std::function<void(httplib::Request&)>& aHeadRead) {
    return process_request(aStream, aLast, aClosed, aHeadRead);
  }
  // The library ends answers written from a content provider when it believes it was stopped.
  void SetServing(bool aServing) { svr_sock_ = aServing ? 0 : INVALID_SOCKET; }
};

// How long the request that the worker of this thread serves waited for a worker after it arrived
// whole (zero for one served at once, and outside a request served by the front).
std::chrono::steady_clock::duration VxRefServedRequestWaitedForWorker();

// Makes the open file aFd (taken over and closed later) the body of the answer that the worker of this
// thread is writing: the router writes the head (with "Content-Length" aLength, set here) and the front
// sends the file's bytes after it from the connection gate, at the client's pace, a chunk at a time.
// False, with nothing taken, outside a request served by the front (the caller writes the body itself).
bool VxRefSendFileBody(httplib::Response& aRes, int aFd, std::size_t aLength);

class VxRefHttpFront {
 public:
  // aRouter answers the requests; it must outlive the front.
  VxRefHttpFront(const VxRefServerConfig& aConfig, VxRefRequestRouter& aRouter);
  ~VxRefHttpFront();  // stops
  VxRefHttpFront(const VxRefHttpFront&) = delete;
  VxRefHttpFront& operator=(const VxRefHttpFront&) = delete;

  // Reads the certificate and key (HTTPS), binds, listens and starts the threads. False with the
  // reason in aError (e.g. "cannot listen on 127.0.0.1:80: permission denied ...").
  bool Start(std::string& aError);
  // Stops listening first: the connections the system queued for this process are taken, then the
  // listening socket closes, so that the system gives the port's new connections to the other
  // processes on it. The requests in hand are then answered, each with "Connection: close": those being
  // served, those that arrived whole, and those of which a byte arrived (within their deadlines); a
  // connection without a byte of a request closes at once, and so does each after its answer (whatever
  // its client sends after that answer is not served). At aGiveUpAt every connection that is not being
  // served closes (requests still arriving, answers still going out, requests waiting for a worker),
  // and so does each that a worker is done with. Joins every thread once no connection is left. Safe
  // to call twice (the first bound holds).
  void Stop(std::chrono::steady_clock::time_point aGiveUpAt = std::chrono::steady_clock::time_point::max());
  int Port() const;
  // While Stop runs: what it still waits for ("2 requests being served, 1 answer going out to its
  // client"), "" for nothing.
  std::string StopWaitsFor() const;

  struct State;

 private:
  std::unique_ptr<State> mState;
};
