#!/usr/bin/env bash
# Fails, listing them, when tracked C++ files (*.h, *.cpp) are not formatted as .clang-format says.
# Generated files are left out (their generator writes them). Uses clang-format 14 (Debian 12's), as
# another version may format some lines differently.
#
#   scripts/check-format.sh            check the whole tree (the files git tracks)
#   scripts/check-format.sh FILE...    check only these files
# An empty list of files (outside a git work tree, or a tree without C++ files) is an error.
set -euo pipefail
cd "$(dirname "$0")/.."

formatter="$(command -v clang-format-14 || command -v clang-format || true)"
if [[ -z "$formatter" ]]; then
  echo "check-format: clang-format is missing (apt-get install clang-format-14)" >&2
  exit 2
fi

# Written by a generator, not by hand.
generated='^tools/tvphrase/StyleTable\.cpp$'

if [[ $# -gt 0 ]]; then
  mapfile -t files < <(printf '%s\n' "$@" | grep -Ev "$generated" || true)
  if [[ ${#files[@]} -eq 0 ]]; then
    echo "check-format: only generated files named"
    exit 0
  fi
  for file in "${files[@]}"; do
    if [[ ! -f "$file" ]]; then
      echo "check-format: $file is no file" >&2
      exit 2
    fi
  done
else
  if ! tracked="$(git ls-files '*.h' '*.cpp' 2>/dev/null)"; then
    echo "check-format: not in a git work tree: name the files to check" >&2
    exit 2
  fi
  mapfile -t files < <(grep -Ev "$generated" <<<"$tracked" || true)
fi
# A check of no file at all would pass whatever the files hold.
if [[ ${#files[@]} -eq 0 ]]; then
  echo "check-format: no C++ file to check" >&2
  exit 2
fi

# clang-format names every line it would change as "<file>:<line>:<column>: error: ...".
report="$(printf '%s\0' "${files[@]}" | xargs -0 -n 64 "$formatter" --dry-run --Werror --style=file 2>&1 || true)"
if grep -q "Stack dump" <<<"$report"; then
  echo "check-format: $formatter crashed; its output:" >&2
  echo "$report" >&2
  exit 2
fi
mapfile -t unformatted < <(sed -nE 's/^(.+):[0-9]+:[0-9]+: error: code should be clang-formatted.*/\1/p' <<<"$report" | sort -u)

if [[ ${#unformatted[@]} -gt 0 ]]; then
  printf '%s\n' "${unformatted[@]}"
  echo "check-format: ${#unformatted[@]} of ${#files[@]} files are not formatted (clang-format -i FILE formats one)" >&2
  exit 1
fi
echo "check-format: ${#files[@]} files formatted"
