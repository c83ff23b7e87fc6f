// The user of this session as the main screen's core and pages see it: who is logged in, the stored
// account name, the log-out, and the application events and error reports sent to the server.
// The engine implements it; tests use a fake (tests/VxScreenTestKit).
#pragma once

#include <cstdint>
#include <string>

#include "VxJsonText.h"

class VxSessionPort {
 public:
  virtual ~VxSessionPort() = default;
  // The logged-in user's id, 0 when nobody is logged in (any thread).
  virtual std::int64_t GetUserId() const = 0;
  // The stored account user name, "" when none is stored.
  virtual std::string GetAccountName() const = 0;
  // Logs the user out on the server (blocks until answered or timed out); the engine's result.
  virtual int LogOut() = 0;
  // Sends an application event or error report {"type", "code", "text", "user"} (any thread; blocks
  // until the server answered or timed out); the server client's answer.
  virtual VxJson SendAppEvent(const VxJson& aEvent) = 0;
};
