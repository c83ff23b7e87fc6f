// VxRefServer: the project's own server for the server client (VxServerLink), for local use and tests.
//
// It speaks the client's protocol exactly, with the client's own envelope functions (VxServerWire.h):
// every signed request is checked, every answer is signed with the request's text. It answers the
// application events, the accounts (registration with a mailed verification code, sign-in and
// sign-out, recovery, changes of password, e-mail address and profile), the news, the composition
// services (seeds, compose and fragment from the phrase packs' note data, MIDI and render note events,
// validation) and the unsigned downloads below its public folder. The community endpoints are known
// and answered with VX_REF_NOT_OFFERED.
//
// Data folder (one per server):
//   tuvora_server.sqlite   the whole state (users, sessions, codes, events, articles)
//   maildrop/              one file per mail sent (verification and recovery codes)
//   public/                files of the unsigned downloads: articles/, update/manifest/, update/files/,
//                          library/, community/ (a request path maps onto this folder)
//   library/               the phrase packs (".tfd" + ".tfl") unless another library folder is given
//
// Answers. An envelope that cannot be read gets a plain HTTP error (400; 403 for a request text or a
// signature that does not check; 404 for an unknown path; 405 for the wrong method; 413 for a body
// above the limit; 500 for a failure of the server itself), logged on "SERVER" without any field of
// the request. Everything else gets HTTP 200 with a signed data dictionary whose "status" is 0 or one
// of the codes below, with a "message" for the codes of refused input.
//
// Threads: the HTTP server runs a pool of worker threads; the database is one connection behind one
// lock; password hashing runs outside that lock.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "VxConstants.h"
#include "VxJsonText.h"

// ---- "status" values of signed answers ----
inline constexpr int VX_REF_OK = 0;
inline constexpr int VX_REF_WRONG_PASSWORD = VX_LOGIN_WRONG_PASSWORD;  // 1001 sign-in or change: wrong password
inline constexpr int VX_REF_UNKNOWN_USER = VX_LOGIN_UNKNOWN_USER;  // 1002 no account with this user id
inline constexpr int VX_REF_NAME_TAKEN = 1003;                     // registration: the user id is taken
inline constexpr int VX_REF_CODE_WRONG = 1004;                     // a code that is wrong, used up or expired
inline constexpr int VX_REF_NOT_SIGNED_IN = 1005;                  // no live session of this user for the token
inline constexpr int VX_REF_ADDRESS_UNKNOWN = 1006;                // recovery: no account with this address
inline constexpr int VX_REF_ADDRESS_TAKEN = 1007;                  // the address belongs to another account
inline constexpr int VX_REF_BAD_FIELD = 1008;                      // a field missing, of a wrong type or value
inline constexpr int VX_REF_SERVICE_FAILED = 1009;                 // a service cannot serve this request
inline constexpr int VX_REF_NOT_OFFERED = 1010;                    // an endpoint this server does not offer

// Default limits and lifetimes.
inline constexpr std::size_t VX_REF_MAX_BODY = 32u << 20;         // largest request body
inline constexpr int VX_REF_HASH_ROUNDS = 600000;                 // PBKDF2-HMAC-SHA256 iterations
inline constexpr std::int64_t VX_REF_SESSION_SECONDS = 30 * 86400;  // a session token lives 30 days
inline constexpr std::int64_t VX_REF_CODE_SECONDS = 30 * 60;      // a mailed code lives 30 minutes
inline constexpr int VX_REF_CODE_ATTEMPTS = 5;                    // wrong tries that void a code

// File and folder names of the data folder.
inline constexpr const char* VX_REF_DATABASE_FILE = "tuvora_server.sqlite";
inline constexpr const char* VX_REF_MAILDROP_DIR = "maildrop";
inline constexpr const char* VX_REF_PUBLIC_DIR = "public";
inline constexpr const char* VX_REF_LIBRARY_DIR = "library";

struct VxRefServerConfig {
  std::string mDataFolder;                 // required; made when missing
  std::string mLibraryFolder;              // phrase packs; empty: the data folder's "library"
  std::string mListen = "127.0.0.1";       // address to listen on
  int mPort = 0;                           // 0: a free port
  std::string mCertFile;                   // PEM certificate and key: HTTPS when both are given
  std::string mKeyFile;
  std::string mSigningText = VxSigningText();
  std::string mCheckText = VxCheckText();
  std::size_t mMaxBody = VX_REF_MAX_BODY;
  int mHashRounds = VX_REF_HASH_ROUNDS;    // for new password hashes; stored ones keep theirs
  std::int64_t mSessionSeconds = VX_REF_SESSION_SECONDS;
  std::int64_t mCodeSeconds = VX_REF_CODE_SECONDS;
  int mCodeAttempts = VX_REF_CODE_ATTEMPTS;
  int mThreads = 16;                       // HTTP worker threads
  // What a sign-in answers as the newest build and version of the program.
  std::int64_t mVersionBuild = VX_BUILD_NUMBER;
  std::string mVersionText = std::string(VX_VERSION_TEXT);
};

class VxRefServer {
 public:
  explicit VxRefServer(VxRefServerConfig aConfig);
  ~VxRefServer();  // stops the server
  VxRefServer(const VxRefServer&) = delete;
  VxRefServer& operator=(const VxRefServer&) = delete;

  // Makes the folders, opens the database, loads the phrase library, binds and starts serving on its
  // own thread. False with the reason in aError (nothing keeps running then). A library folder without
  // phrase packs is no failure: the composition services then answer VX_REF_SERVICE_FAILED.
  bool Start(std::string& aError);
  // Stops serving, waits for the requests in flight and closes the database. Safe to call twice.
  void Stop();
  bool IsRunning() const;

  // The port bound (after Start), and the address clients use ("http://127.0.0.1:PORT").
  int Port() const;
  std::string BaseAddress() const;
  // Number of phrase packs the composition services read.
  std::int64_t PhrasePackCount() const;
  const std::string& MailDropFolder() const;
  const std::string& PublicFolder() const;

  // Adds news articles: a list of article dictionaries with the keys "art_type", "time", "expiration"
  // (whole numbers) and "title", "content", "language", "link_text", "link_action", "image_name"
  // (texts). Returns the number added, or -1 with the reason in aError (then none is added).
  std::int64_t AddArticles(const VxJson& aArticles, std::string& aError);

  struct Impl;

 private:
  std::unique_ptr<Impl> mImpl;
};
