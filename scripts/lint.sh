#!/usr/bin/env bash
# Runs clang-tidy with the checks of .clang-tidy over the tree's own sources, through the build's
# compile_commands.json, and fails when it finds anything.
#
#   scripts/lint.sh [-j N] [-B build folder] [-c COMMIT] [folder...]
#
# Without folders it checks every source of the tree (the generated sources of the build folder aside);
# with folders, only theirs (e.g. scripts/lint.sh core sound). The build folder (default: build) must
# have been configured; nothing needs to be built. Needs clang-tidy 14 (apt-get install clang-tidy).
#
# -c COMMIT checks only what changed since COMMIT (since the branch left it, when COMMIT is a branch
# such as main), uncommitted and untracked files included: each changed source; for a changed header,
# the sources of its module (e.g. views/VxFeedLists) or, when the module has none, the sources that
# include it; for a changed .clang-tidy, every source under its folder (the whole tree for the top one).
# The whole tree costs about an hour of one core, too long for each CI run on two cores; CI runs the
# -c form against the last commit that passed, which costs seconds to a few minutes.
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
    *) echo "usage: scripts/lint.sh [-j N] [-B build folder] [-c COMMIT] [folder...]" >&2; exit 2 ;;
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
files="($folders)/"

if [[ -n "$since" ]]; then
  if ! base="$(git merge-base "$since" HEAD 2>/dev/null)"; then
    echo "lint: $since names no commit of this history" >&2
    exit 2
  fi
  # The sources the build knows, relative to the root.
  mapfile -t sources < <(sed -n "s#^ *\"file\": \"$root/\(.*\)\",\{0,1\}\$#\1#p" "$build/compile_commands.json" \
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
  fi
fi

# A built tree holds GCC's precompiled headers (cmake_pch.hxx.gch beside each cmake_pch.hxx), which clang
# cannot read: clang-tidy gets the commands with each such header replaced by a copy that has none beside it.
log="$(mktemp)"
commands="$(mktemp -d)"
trap 'rm -rf "$log" "$commands"' EXIT
rewrite=()
count=0
while IFS= read -r header; do
  count=$((count + 1))
  cp "$header" "$commands/precompiled$count.hxx"
  rewrite+=(-e "s#$header\([ \"]\)#$commands/precompiled$count.hxx\1#g")
done < <(grep -o '[^ "]*/cmake_pch\.hxx[ "]' "$build/compile_commands.json" | sed 's/.$//' | sort -u)
if [[ $count -gt 0 ]]; then
  sed "${rewrite[@]}" "$build/compile_commands.json" >"$commands/compile_commands.json"
else
  cp "$build/compile_commands.json" "$commands/compile_commands.json"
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
