// Channel tags of the log.
#pragma once

#include <array>
#include <string_view>
#include <utility>

// Channel tag -> three flags: "C" console, "F" session log file, "T" HTML trace; "." switches one off.
inline constexpr std::array<std::pair<std::string_view, std::string_view>, 32> VX_LOG_CHANNELS{{
    {"APP", "CFT"},
    {"APP_BGTASK", "C.T"},
    {"ARTICLES", "CFT"},
    {"AUTOTEST", "CFT"},
    {"COMMUNITY", "C.T"},
    {"COMPOSER", "C.T"},
    {"COMPOSER_FRAGMENT_REPLICATE", "..."},
    {"COMPOSER_INSTRUMENTS", "C.."},
    {"COMPOSER_SPLIT_PERCUSSION", "..."},
    {"COMPOSER_VELOCITY_NORMALIZE", "C.T"},
    {"CONTEXT", "C.T"},
    {"CONTROLLER", "CFT"},
    {"TUVORA", "CFT"},
    {"DOWNLOAD", "CFT"},
    {"DOWNLOADER", "CFT"},
    {"EXPORT", "CFT"},
    {"FILE", "CFT"},
    {"FRAGMENT", "C.T"},
    {"HELP", "..."},
    {"IMPORT", "CFT"},
    {"LIBRARY", "CFT"},
    {"LIBRARY_GENRES", "C.T"},
    {"PROJECT", "CFT"},
    {"SERVER", "C.T"},
    {"SESSION", "CFT"},
    {"SONG", "CFT"},
    {"STARTUP", "CFT"},
    {"STRUCTURE", "C.T"},
    {"SYNTH", "C.T"},
    {"SYNTH_INSTRUMENTS", "C.."},
    {"TRACK", "C.T"},
    {"USER", "CFT"},
}};
