#!/bin/sh
# Runs a test program inside a private D-Bus session that has its own unlocked gnome-keyring, with a
# temporary home folder, so the desktop's real keyring is never touched. Exits 77 (skipped) when
# dbus-run-session or gnome-keyring-daemon is missing.
#
# With --silent first, the session gets no keyring and VX_SILENT_SESSION is set instead: the program
# takes the secret service's name itself and plays the service. That bus starts no service of its own
# (no service folders): a call made while the played service is away reaches nobody, never a keyring
# daemon that the bus would start for it.
#
# A GLib critical in the test program ends it (G_DEBUG=fatal-criticals), so that such a report fails
# the test; the session's own services run without it.
set -u
keyring=1
if [ "${1:-}" = "--silent" ]; then
  keyring=0
  shift
fi
if ! command -v dbus-run-session >/dev/null 2>&1; then
  echo "dbus-run-session is missing: skipped"
  exit 77
fi
if [ "$keyring" = 1 ] && ! command -v gnome-keyring-daemon >/dev/null 2>&1; then
  echo "gnome-keyring-daemon is missing: skipped"
  exit 77
fi
home=$(mktemp -d "${TMPDIR:-/tmp}/vx-keyring-XXXXXX") || exit 1
trap 'rm -rf "$home"' EXIT
mkdir -m 700 "$home/run"
if [ "$keyring" = 0 ]; then
  cat >"$home/session.conf" <<CONF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:tmpdir=$home/run</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
CONF
  HOME="$home" XDG_DATA_HOME="$home/data" XDG_CONFIG_HOME="$home/config" XDG_CACHE_HOME="$home/cache" \
  XDG_RUNTIME_DIR="$home/run" VX_SILENT_SESSION=1 \
    dbus-run-session --config-file="$home/session.conf" -- env G_DEBUG=fatal-criticals "$@"
  exit $?
fi
HOME="$home" XDG_DATA_HOME="$home/data" XDG_CONFIG_HOME="$home/config" XDG_CACHE_HOME="$home/cache" \
XDG_RUNTIME_DIR="$home/run" VX_KEYRING_SESSION=1 \
  dbus-run-session -- sh -c '
    printf "%s" "vx-test-keyring" | gnome-keyring-daemon --unlock --components=secrets >/dev/null || exit 1
    G_DEBUG=fatal-criticals exec "$@"' keyring-session "$@"
