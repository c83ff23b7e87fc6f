#!/usr/bin/env bash
# Installs the Debian 12 packages that building, running and testing need (idempotent).
# Usage: scripts/install-deps.sh [run|test|fuzz]
set -euo pipefail
mode="${1:-test}"

packages=(
  # build
  cmake ninja-build g++ ccache pkg-config make
  # libraries
  qt6-base-dev qt6-tools-dev qt6-svg-dev libqt6opengl6-dev libgl-dev libfluidsynth-dev libsndfile1-dev libzstd-dev zlib1g-dev
  nlohmann-json3-dev libcurl4-openssl-dev libssl-dev libarchive-dev libsqlite3-dev libpq-dev libcpp-httplib-dev
  libsecret-1-dev libidn2-dev libicu-dev
  # content the library tools build from
  fluid-soundfont-gm fonts-dejavu-core
  # fonts of the media libraries (free licences: OFL, Apache 2.0, Bitstream Vera)
  fonts-liberation2 fonts-lato fonts-comfortaa fonts-lobster fonts-bebas-neue fonts-league-spartan
  fonts-ebgaramond fonts-dancingscript fonts-roboto-slab
)
if [ "$mode" = "fuzz" ]; then
  # clang with libFuzzer for tests/VxPacks/fuzz/run-fuzz.sh, on top of the test packages
  packages+=(clang libclang-rt-14-dev)
  mode=test
fi
if [ "$mode" = "test" ]; then
  packages+=(
    libgtest-dev libgmock-dev libbenchmark-dev
    # independent readers and small fixtures the tests compare against
    midicsv timgm6mb-soundfont fluidsynth planetblupi-music-midi
    # the server of the reference server's tests on PostgreSQL (run-tests starts one of its own)
    postgresql
    # the command that makes the certificate and key of the reference server's HTTPS test
    openssl
    # the Turkish and German locales that the locale test runs under
    locales-all
    # a private desktop secret service for the password test of the user store, and the cipher library
    # with which the test answers the keyring's password window
    dbus-daemon gnome-keyring libgcrypt20-dev
    # the format check of ./run-tests (clang-format 14: another version formats some lines differently)
    clang-format-14
    # the lint of ./run-tests (clang-tidy 14 with its run-clang-tidy-14) and the layer check, both python3
    clang-tidy-14 python3
    # the screenshot script and the whole-process benchmarks run the program under Xvfb
    xvfb xauth
  )
fi

# One query for every package: the installed ones are listed, the others are missing.
installed=" $({ dpkg-query -W -f='${db:Status-Abbrev} ${Package}\n' "${packages[@]}" 2>/dev/null || true; } |
  sed -n 's/^ii *\([^ :]*\).*/\1/p' | tr '\n' ' ')"
missing=()
for p in "${packages[@]}"; do
  case "$installed" in *" $p "*) ;; *) missing+=("$p") ;; esac
done
if [ "${#missing[@]}" -eq 0 ]; then
  exit 0
fi
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
echo "Installing: ${missing[*]}"
# sudo drops the environment: the setting goes through env, so that no package asks a question.
$SUDO env DEBIAN_FRONTEND=noninteractive apt-get update -qq
$SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
