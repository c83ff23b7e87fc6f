#!/usr/bin/env bash
# Runs clang-tidy with the checks of .clang-tidy over the tree's own sources, through the build's
# compile_commands.json, and fails when it finds anything.
#
#   scripts/lint.sh [-j N] [-B build folder] [-c COMMIT | -c passed] [folder...]
#
# Without folders it checks every source of the tree (the generated sources of the build folder aside);
# with folders, only theirs (e.g. scripts/lint.sh core sound). The build folder (default: build) must
# have been configured; nothing needs to be built. A build that compiles its sources in batches
# (VX_UNITY_BUILD, the default) lists only the batches in its compile_commands.json: each batch is
# expanded into the sources it includes, each checked with the batch's flags. Needs clang-tidy 14
# (apt-get install clang-tidy-14) and python3.
#
# -c COMMIT checks only what changed since COMMIT (since the branch left it, when COMMIT is a branch
# such as main), uncommitted and untracked files included: each changed source; for a changed header,
# the sources of its module (e.g. views/VxFeedLists) or, when the module has none, the sources that
# include it; for a changed .clang-tidy, every source under its folder (the whole tree for the top one).
#
# -c passed takes the last commit of main that passed the tests as COMMIT: VX_LINT_BASE when it is set;
# else the commit where HEAD left main (the branch main, else origin/main), as main only takes commits
# whose ./run-tests passed; on main itself, the commit before HEAD on main's own line (what the last
# merge brought in). A clone that holds no main (or too little history to find where HEAD left it) is
# checked whole. ./run-tests runs this form: the whole tree costs about an hour of one core, more than
# a two-core CI run has to spare; what one branch changes costs seconds to a few minutes.
set -euo pipefail
cd "$(dirname "$0")/.."
root="$PWD"
jobs="$(nproc)"
build="build"
since=""
while getopts "j:B:c:" option; do
  case "$option" in
    j) jobs="$OPTARG" ;;
    B) build="$OPTARG" ;;
    c) since="$OPTARG" ;;
    *) echo "usage: scripts/lint.sh [-j N] [-B build folder] [-c COMMIT | -c passed] [folder...]" >&2; exit 2 ;;
  esac
done
shift $((OPTIND - 1))

runner="$(command -v run-clang-tidy-14 || command -v run-clang-tidy || true)"
tidy="$(command -v clang-tidy-14 || command -v clang-tidy || true)"
if [[ -z "$runner" || -z "$tidy" ]]; then
  echo "lint: clang-tidy is missing (apt-get install clang-tidy-14)" >&2
  exit 2
fi
if ! command -v python3 >/dev/null; then
  echo "lint: python3 is missing (apt-get install python3)" >&2
  exit 2
fi
if [[ ! -f "$build/compile_commands.json" ]]; then
  echo "lint: $build/compile_commands.json is missing: configure first (cmake -S . -B $build -G Ninja)" >&2
  exit 2
fi

# The last commit of main that passed, as -c passed describes it; nothing when the clone cannot tell.
last_passed_commit() {
  if [[ -n "${VX_LINT_BASE:-}" ]]; then
    git rev-parse -q --verify "${VX_LINT_BASE}^{commit}" || {
      echo "lint: VX_LINT_BASE=$VX_LINT_BASE names no commit of this clone" >&2
      return 2
    }
    return 0
  fi
  local main head base
  head="$(git rev-parse HEAD)"
  for main in main origin/main; do
    git rev-parse -q --verify "$main^{commit}" >/dev/null || continue
    base="$(git merge-base "$main" HEAD 2>/dev/null)" || continue
    if [[ "$base" == "$head" ]]; then
      git rev-parse -q --verify "HEAD^1" || return 0
    else
      echo "$base"
    fi
    return 0
  done
}

folders="app|bench|compose|core|dialogs|engine|launcher|model|packs|refserver|screen|server|services|sound|styles|tests|tools|update|views"
if [[ $# -gt 0 ]]; then
  folders="$(IFS='|'; echo "${*%/}")"
fi
files="($folders)/"

log="$(mktemp)"
commands="$(mktemp -d)"
trap 'rm -rf "$log" "$log.findings" "$commands"' EXIT

# The commands clang-tidy gets: every batch of a unity build replaced by the sources it includes, with
# the batch's flags. A built tree also holds GCC's precompiled headers (cmake_pch.hxx.gch beside each
# cmake_pch.hxx), which clang cannot read: each such header is replaced by a copy that has none beside it.
python3 - "$build/compile_commands.json" "$commands" <<'EOF'
import json
import os
import re
import shutil
import sys

database, folder = sys.argv[1], sys.argv[2]
copies = {}


def without_precompiled(command):
    def copy(match):
        header = match.group(0)
        if header not in copies:
            copies[header] = os.path.join(folder, f"precompiled{len(copies) + 1}.hxx")
            shutil.copyfile(header, copies[header])
        return copies[header]
    return re.sub(r'[^ "]*/cmake_pch\.hxx(?=[ "])', copy, command)


entries = []
for entry in json.load(open(database)):
    command = without_precompiled(entry["command"])
    batch = entry["file"]
    if re.search(r"/Unity/unity_\d+_cxx\.cxx$", batch):
        for source in re.findall(r'^#include "(.+)"$', open(batch).read(), re.M):
            entries.append({"directory": entry["directory"], "command": command.replace(batch, source),
                            "file": source})
    else:
        entries.append({"directory": entry["directory"], "command": command, "file": batch})
json.dump(entries, open(os.path.join(folder, "compile_commands.json"), "w"), indent=1)
EOF

if [[ "$since" == passed ]]; then
  since="$(last_passed_commit)"
  if [[ -z "$since" ]]; then
    echo "lint: this clone holds no main to compare with: checking the whole tree"
  else
    echo "lint: checking what changed since $(git log -1 --format='%h %s' "$since" | cut -c1-80)"
  fi
fi

if [[ -n "$since" ]]; then
  if ! base="$(git merge-base "$since" HEAD 2>/dev/null)"; then
    echo "lint: $since names no commit of this history" >&2
    exit 2
  fi
  # The sources the build knows, relative to the root.
  mapfile -t sources < <(sed -n "s#^ *\"file\": \"$root/\(.*\)\",\{0,1\}\$#\1#p" "$commands/compile_commands.json" \
                           | grep -E "^($folders)/" | sort -u)
  mapfile -t changed < <({ git diff --name-only "$base" --; git ls-files --others --exclude-standard; } | sort -u)
  picked=()
  whole=false
  for path in "${changed[@]}"; do
    if [[ "$path" == .clang-tidy ]]; then
      whole=true
    elif [[ "$path" == */.clang-tidy ]]; then
      for source in "${sources[@]}"; do [[ "$source" == "${path%.clang-tidy}"* ]] && picked+=("$source"); done
    elif [[ "$path" == *.cpp && -f "$path" ]]; then
      for source in "${sources[@]}"; do [[ "$source" == "$path" ]] && picked+=("$source"); done
    elif [[ "$path" == *.h && -f "$path" ]]; then
      module="$(cut -d/ -f1-2 <<<"$path")/"
      before=${#picked[@]}
      for source in "${sources[@]}"; do [[ "$source" == "$module"* ]] && picked+=("$source"); done
      if [[ ${#picked[@]} -eq $before ]]; then
        name="$(basename "$path")"
        for source in "${sources[@]}"; do
          grep -qE "^[[:space:]]*#[[:space:]]*include[[:space:]]*[<\"](.*/)?${name//./\\.}[>\"]" "$source" && picked+=("$source")
        done
      fi
    fi
  done
  if [[ "$whole" == false ]]; then
    if [[ ${#picked[@]} -eq 0 ]]; then
      echo "lint: no source to check changed since $since"
      exit 0
    fi
    files="($(printf '%s\n' "${picked[@]}" | sort -u | sed 's/[.]/\\./g' | paste -sd'|'))\$"
    echo "lint: $(printf '%s\n' "${picked[@]}" | sort -u | wc -l) sources to check"
  fi
fi

# The build's flags are GCC's: clang does not know some of its warning options.
status=0
"$runner" -clang-tidy-binary "$tidy" -p "$commands" -j "$jobs" -quiet \
  -extra-arg=-Wno-unknown-warning-option \
  "^$root/$files" >"$log" 2>&1 || status=$?

# Each finding once (a header's finding is reported by every source that includes it).
sed "s/\x1b\[[0-9;]*m//g" "$log" | grep -E '^/.+:[0-9]+:[0-9]+: (warning|error):' | sed "s#^$root/##" | sort -u >"$log.findings" || true
if [[ -s "$log.findings" ]]; then
  cat "$log.findings"
  echo "lint: $(wc -l <"$log.findings") findings" >&2
  exit 1
fi
if [[ $status -ne 0 ]]; then
  cat "$log" >&2
  echo "lint: clang-tidy failed" >&2
  exit "$status"
fi
echo "lint: nothing found"
