#!/usr/bin/env bash
# Runs clang-tidy with the checks of .clang-tidy over the tree's own sources, through the build's
# compile_commands.json, and fails when it finds anything.
#
#   scripts/lint.sh [-j N] [-B build folder] [folder...]
#
# Without folders it checks every source of the tree (the generated sources of the build folder aside);
# with folders, only theirs (e.g. scripts/lint.sh core sound). The build folder (default: build) must
# have been configured; nothing needs to be built. Needs clang-tidy 14 (apt-get install clang-tidy).
set -euo pipefail
cd "$(dirname "$0")/.."
root="$PWD"
jobs="$(nproc)"
build="build"
while getopts "j:B:" option; do
  case "$option" in
    j) jobs="$OPTARG" ;;
    B) build="$OPTARG" ;;
    *) echo "usage: scripts/lint.sh [-j N] [-B build folder] [folder...]" >&2; exit 2 ;;
  esac
done
shift $((OPTIND - 1))

runner="$(command -v run-clang-tidy-14 || command -v run-clang-tidy || true)"
tidy="$(command -v clang-tidy-14 || command -v clang-tidy || true)"
if [[ -z "$runner" || -z "$tidy" ]]; then
  echo "lint: clang-tidy is missing (apt-get install clang-tidy)" >&2
  exit 2
fi
if [[ ! -f "$build/compile_commands.json" ]]; then
  echo "lint: $build/compile_commands.json is missing: configure first (cmake -S . -B $build -G Ninja)" >&2
  exit 2
fi

folders="app|bench|compose|core|dialogs|engine|launcher|model|packs|refserver|screen|server|services|sound|styles|tests|tools|update|views"
if [[ $# -gt 0 ]]; then
  folders="$(IFS='|'; echo "${*%/}")"
fi

# The build's flags are GCC's: clang does not know some of its warning options.
log="$(mktemp)"
trap 'rm -f "$log"' EXIT
status=0
"$runner" -clang-tidy-binary "$tidy" -p "$build" -j "$jobs" -quiet \
  -extra-arg=-Wno-unknown-warning-option \
  "^$root/($folders)/" >"$log" 2>&1 || status=$?

# Each finding once (a header's finding is reported by every source that includes it).
sed "s/\x1b\[[0-9;]*m//g" "$log" | grep -E '^/.+:[0-9]+:[0-9]+: (warning|error):' | sed "s#^$root/##" | sort -u >"$log.findings" || true
if [[ -s "$log.findings" ]]; then
  cat "$log.findings"
  echo "lint: $(wc -l <"$log.findings") findings" >&2
  rm -f "$log.findings"
  exit 1
fi
rm -f "$log.findings"
if [[ $status -ne 0 ]]; then
  cat "$log" >&2
  echo "lint: clang-tidy failed" >&2
  exit "$status"
fi
echo "lint: nothing found"
