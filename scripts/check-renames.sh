#!/usr/bin/env bash
# Fails when a former name listed in docs/renames.md appears as a whole word anywhere in the tree
# (code, comments, strings, docs, scripts), docs/renames.md itself aside.
#
# Data texts: no data text (JSON key, saved-file or wire field, message, log text) keeps a former
# spelling, so this check has no exceptions. Should a data text ever need a spelling that was once an
# identifier, rename the identifier to another name instead, so that the spelling is no former name.
#
# Usage: scripts/check-renames.sh   (from anywhere inside the work tree)
set -euo pipefail
cd "$(dirname "$0")/.."

list="docs/renames.md"
if [ ! -f "$list" ]; then
  echo "check-renames: $list is missing" >&2
  exit 1
fi

formers="$(mktemp)"
trap 'rm -f "$formers"' EXIT
# Table rows of the list: "| former | new | kind |" (the header and separator rows aside).
awk -F'|' '/^\| / { f = $2; gsub(/^ +| +$/, "", f); if (f != "former" && f !~ /^-+$/) print f }' "$list" \
  | sort -u > "$formers"
if [ ! -s "$formers" ]; then
  echo "check-renames: no former names found in $list" >&2
  exit 1
fi

if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  # tracked and untracked (not ignored) files, binaries skipped
  hits="$(git grep --untracked -n -I -w -F -f "$formers" -- . ":(exclude)$list" || true)"
else
  hits="$(grep -r -n -I -w -F -f "$formers" --exclude-dir=.git --exclude-dir='build*' . \
          | grep -v "^\./$list:" || true)"
fi

if [ -n "$hits" ]; then
  echo "check-renames: former names found (see $list for their new names):" >&2
  echo "$hits" >&2
  exit 1
fi
echo "check-renames: no former name of $list in the tree ($(wc -l < "$formers") names checked)"
