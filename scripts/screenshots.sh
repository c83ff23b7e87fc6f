#!/usr/bin/env bash
# Pictures of the real program for docs/images/: it runs TuvoraStudio under Xvfb (a 1280 x 800 window,
# at 100 % and at 200 % scale) on a data folder of its own with the default library, against a reference
# server on a free loopback port that TuvoraSeed filled with a small community, and lets the program write
# one PNG per page (its screenshot run, TUVORA_SCREENSHOTS). The run logs in through the log-in dialog as
# the seeded account, composes a catalogue song and adds it to the project before it draws the pages.
# Look at every picture before you commit it.
#
# Usage: scripts/screenshots.sh [build folder]      (default: build; it is built as needed)
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-${VX_BUILD_DIR:-build}}"
out="docs/images"
version="$(sed -n 's/^project(TuvoraMusic VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)"

cmake --build "$build" --target TuvoraStudio TuvoraServer TuvoraSeed VxLayoutFiles tvphrase tvinstr tvmedia >/dev/null

# The default library, built once into the build folder.
library="$build/default-library"
if [ ! -f "$library/.complete" ]; then
  echo "Building the default library into $library (once)"
  mkdir -p "$library"
  "$build/bin/tvphrase" build "$library" >/dev/null
  "$build/bin/tvinstr" --sf2 /usr/share/sounds/sf2/FluidR3_GM.sf2 --out "$library" --if-changed >/dev/null
  QT_QPA_PLATFORM=offscreen "$build/bin/tvmedia" build "$library" >/dev/null 2>&1
  touch "$library/.complete"
fi

work="$(mktemp -d)"
server_pid=""
cleanup() {
  if [ -n "$server_pid" ]; then kill "$server_pid" 2>/dev/null || true; wait "$server_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

# An installation folder of its own, as the install step makes it: the version folder with the packed
# layout and its resources (the status marks and the window icon), the library beside it.
mkdir -p "$work/install/$version/resources/icons" "$work/server"
cp "$build/bin/settings.bin" "$work/install/$version/"
QT_QPA_PLATFORM=offscreen "$build/bin/tvmedia" icons "$work/install/$version/resources" >/dev/null 2>&1
cp "$build/icons/256.png" "$work/install/$version/resources/icons/tuvora_logo_256.png"
ln -s "$(realpath "$library")" "$work/install/library"

# A small community (quick to make) with one account that signs in; its password lives only in this run.
account="stage_user"
password="$(head -c 12 /dev/urandom | base64 | tr -d '/+=')"
TUVORA_SEED_PASSWORD="$password" "$build/bin/TuvoraSeed" --data "$work/server" --library "$library" \
  --members 24 --discoveries 12 --remixes 8 --account "$account" >"$work/seed.log" 2>&1 || {
  echo "The community could not be made; its output:" >&2
  cat "$work/seed.log" >&2
  exit 1
}

port="$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')"
"$build/bin/TuvoraServer" --data "$work/server" --library "$library" --port "$port" >"$work/server.log" 2>&1 &
server_pid=$!
export TUVORA_SERVERWEB="http://127.0.0.1:$port"

# Xvfb has no sound card: ALSA's null device takes the audio, so that the song plays (silently) and the
# transport's position moves on in the pictures.
printf 'pcm.!default { type null }\nctl.!default { type hw card 0 }\n' >"$work/asound.conf"
export ALSA_CONFIG_PATH="/usr/share/alsa/alsa.conf:$work/asound.conf"

# Each run has a home folder of its own, as a user's, with the folders that the pictures show (the
# SoundFont of long texts lies in its Music/SoundFonts): nothing of the real home is read or shown. It is
# /home/<account> in a mount namespace of the run, where /home is an empty folder in memory, so that the
# paths in the pictures read as a user's. Where the system gives no such namespace to this user, or where
# the sources, the build or the work folder lie under /home (which the run would then not see), the home
# is a folder in the work folder instead.
home="/home/$account"
own_home=true
for folder in "$(pwd -P)" "$(realpath "$build")" "$(realpath "$work")"; do
  case "$folder/" in /home/*) own_home=false ;; esac
done
if $own_home && ! unshare --user --map-root-user --mount sh -c 'mount -t tmpfs tmpfs /home' 2>/dev/null; then
  own_home=false
fi
if ! $own_home; then
  home="$work/home/$account"
  mkdir -p "$home/Music/SoundFonts"
fi

# Nor does a run talk to the caller's session: its session bus is an address where nothing listens. On
# the caller's bus the run's log-in would hand the screenshot account's password to the caller's desktop
# keyring (in either kind of home), and what that desktop runs would reach the pictures. Without a bus
# the program keeps no password, as on a desktop without a secret service, and its pictures are those of
# a machine without one. A private bus of its own (dbus-run-session) would not do: it starts the
# installed keyring on demand, with its window for a new keyring on the run's display and the exit
# waiting for it.
no_session_bus="unix:path=$work/no-session-bus"

in_run_home() {  # in_run_home <command ...>: the command with HOME set to the run's home, without a session bus
  if $own_home; then
    DBUS_SESSION_BUS_ADDRESS="$no_session_bus" unshare --user --map-root-user --mount sh -c \
      'mount -t tmpfs -o mode=755 tmpfs /home && mkdir -p "$0/Music/SoundFonts" && HOME="$0" exec "$@"' "$home" "$@"
  else
    DBUS_SESSION_BUS_ADDRESS="$no_session_bus" HOME="$home" "$@"
  fi
}

run() {  # run <scale> <picture folder>
  (cd "$work/install/$version" &&
   QT_SCALE_FACTOR="$1" TUVORA_SCREENSHOTS="$2" TUVORA_SCREENSHOTS_ACCOUNT="$account" \
     TUVORA_SCREENSHOTS_PASSWORD="$password" \
     in_run_home xvfb-run -a -s "-screen 0 2600x1700x24" "$(realpath "$OLDPWD/$build/bin/TuvoraStudio")" \
     >"$work/run.log" 2>&1) || {
    echo "The program's screenshot run failed; its output:" >&2
    tail -40 "$work/run.log" >&2
    exit 1
  }
}

# A first run makes the user settings file, so that the runs below open the window where the GUI
# settings file says (a first run would size it to the screen).
run 1 "$work/first"
for scale in 1 2; do
  printf '[graphics]\nleft=0\ntop=0\nwidth=1280\nheight=800\n' >"$work/install/tuvora_music.ini"
  run "$scale" "$work/pictures"
done

mkdir -p "$out"
cp "$work/pictures/"*.png "$out/"
ls "$work/pictures"
echo "Pictures written to $out/"
