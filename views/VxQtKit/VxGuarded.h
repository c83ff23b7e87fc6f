// Runs a widget's callback so that what it raises never crosses Qt's event loop: the failure is
// reported with qWarning and the callback's work ends there.
#pragma once

#include <exception>
#include <functional>

#include <QtGlobal>

inline void VxRunGuarded(const char* aWhat, const std::function<void()>& aCallback) {
  if (!aCallback) return;
  try {
    aCallback();
  } catch (const std::exception& aError) {
    qWarning("%s failed: %s", aWhat, aError.what());
  }
}
