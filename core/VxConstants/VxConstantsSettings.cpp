// Server settings: environment overrides over the build defaults.
#include "VxConstantsBuild.h"

#include <cstdlib>

namespace {

// The value of the environment variable when it is set and not empty, else the default.
std::string SettingOr(std::string_view aVariable, std::string_view aDefault) {
  const char* value = std::getenv(std::string(aVariable).c_str());
  if (value != nullptr && *value != '\0') {
    return value;
  }
  return std::string(aDefault);
}

}  // namespace

namespace {

std::string WithoutTrailingSlashes(std::string aAddress) {
  while (!aAddress.empty() && aAddress.back() == '/') {
    aAddress.pop_back();
  }
  return aAddress;
}

}  // namespace

std::string VxServerWeb() { return WithoutTrailingSlashes(SettingOr(VX_SERVERWEB_ENV, VX_SERVERWEB_DEFAULT)); }

std::string VxWebSite() { return WithoutTrailingSlashes(SettingOr(VX_WEBSITE_ENV, VxServerWeb())); }

std::string VxSigningText() { return SettingOr(VX_SIGNING_TEXT_ENV, VX_SIGNING_TEXT_DEFAULT); }

std::string VxCheckText() { return SettingOr(VX_CHECK_TEXT_ENV, VX_CHECK_TEXT_DEFAULT); }
