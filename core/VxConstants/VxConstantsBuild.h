// Build switches, version identity, format versions and server settings.
#pragma once

#include <string>
#include <string_view>

#include "VxBuildConfig.h"

// Version text of the running program; also the name of its version folder.
inline constexpr std::string_view VX_VERSION_TEXT = "0.9.1";
// Build number of the running program, compared with the server's newest build.
inline constexpr int VX_BUILD_NUMBER = 2;
// Platform word: names the update manifest of this platform.
inline constexpr std::string_view VX_PLATFORM_WORD = "linux";

// Release-mode switch.
inline constexpr bool VX_BUILD_RELEASE_MODE = VX_RELEASEMODE != 0;
// Standalone switch: data folder beside the program, session log and crash report.
inline constexpr bool VX_BUILD_STANDALONE = VX_STANDALONE != 0;
// HTML trace output of the log.
inline constexpr bool VX_BUILD_TRACE = VX_TRACE != 0;

// Format version of the song blob and of the album file.
inline constexpr int VX_SONG_FORMAT_VERSION = 1;
// Format version of the user settings file.
inline constexpr int VX_SETTINGS_FORMAT_VERSION = 1;
// Format version of the cover description text.
inline constexpr int VX_COVER_FORMAT_VERSION = 1;
// Format version of the avatar description text.
inline constexpr int VX_AVATAR_FORMAT_VERSION = 1;

// ---- Server settings ----
// Base address of the server (scheme and host, no trailing "/"): the environment variable
// TUVORA_SERVERWEB when it is set and not empty, otherwise the default chosen when the program was
// built. Trailing "/" characters of the setting are dropped, since every request path begins with "/".
std::string VxServerWeb();
// Signing text of server requests: TUVORA_SIGNING_TEXT when set and not empty, else the build default.
std::string VxSigningText();
// Answer-check text of server answers: TUVORA_CHECK_TEXT when set and not empty, else the build default.
std::string VxCheckText();

// Names of the environment variables that override the server settings.
inline constexpr std::string_view VX_SERVERWEB_ENV = "TUVORA_SERVERWEB";
inline constexpr std::string_view VX_SIGNING_TEXT_ENV = "TUVORA_SIGNING_TEXT";
inline constexpr std::string_view VX_CHECK_TEXT_ENV = "TUVORA_CHECK_TEXT";
// Build defaults of the server settings (the local reference server answers under them).
inline constexpr std::string_view VX_SERVERWEB_DEFAULT = VX_CFG_SERVERWEB_DEFAULT;
inline constexpr std::string_view VX_SIGNING_TEXT_DEFAULT = VX_CFG_SIGNING_TEXT_DEFAULT;
inline constexpr std::string_view VX_CHECK_TEXT_DEFAULT = VX_CFG_CHECK_TEXT_DEFAULT;
