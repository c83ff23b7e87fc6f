#!/usr/bin/env bash
# Draws the graph of the program's modules from the build itself into docs/images/modules.svg.
#
#   scripts/module-graph.sh [build folder]     (default: build; it must have been configured)
#
# CMake writes the whole target graph of the configured tree (--graphviz); the script keeps the modules
# declared with vx_module and the two programs, drops third-party and system libraries, tools, tests and
# benchmarks, colours the modules by their folder, leaves out every arrow that a path of other arrows
# already implies (graphviz's tred) and renders the rest with dot.
#
# Needs graphviz (dot, tred, unflatten): apt-get install graphviz.
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build}"

for tool in dot tred unflatten python3; do
  if ! command -v "$tool" >/dev/null; then
    echo "module-graph: '$tool' is missing; the drawing needs graphviz (apt-get install graphviz) and python3" >&2
    exit 1
  fi
done
if [[ ! -f "$build/CMakeCache.txt" ]]; then
  echo "module-graph: $build is not a configured build folder (cmake -S . -B $build -G Ninja)" >&2
  exit 1
fi

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

cmake --graphviz="$work/all.dot" "$build" >"$work/cmake.log" 2>&1 || {
  cat "$work/cmake.log" >&2
  exit 1
}

# The modules and the folder each is declared in: vx_module(<Name> ...) in <area>/<Name>/CMakeLists.txt.
grep -rHoE --include=CMakeLists.txt 'vx_module\([A-Za-z0-9_]+' \
  core model packs compose styles sound services server engine refserver update views dialogs screen app |
  sed -E 's#^([^/]+)/.*vx_module\(#\1 #' | sort -u >"$work/modules.txt"

python3 - "$work/all.dot" "$work/modules.txt" >"$work/modules.dot" <<'EOF'
import re
import sys

dot_path, modules_path = sys.argv[1], sys.argv[2]
folder_of = {}
for line in open(modules_path):
    folder, name = line.split()
    folder_of[name] = folder
programs = {"TuvoraStudio": "app", "TuvoraStarter": "launcher"}
folder_of.update(programs)

label_of = {}
edges = set()
for line in open(dot_path):
    node = re.match(r'\s*"(node\d+)" \[ label = "([^"]+)"', line)
    if node:
        label_of[node.group(1)] = node.group(2)
        continue
    edge = re.match(r'\s*"(node\d+)" -> "(node\d+)"', line)
    if edge:
        edges.add((edge.group(1), edge.group(2)))

kept = {n: label for n, label in label_of.items() if label in folder_of}
names = sorted(set(kept.values()))
links = sorted({(kept[a], kept[b]) for a, b in edges if a in kept and b in kept and kept[a] != kept[b]})

# One colour per folder (the layers of docs/architecture.md), with a key of the colours.
colours = {"app": "#f4d6d6", "launcher": "#f4d6d6", "screen": "#f6e1c6", "dialogs": "#f8f0c4",
           "views": "#f8f0c4", "engine": "#dcefc9", "update": "#cdeee6", "server": "#cdeee6",
           "services": "#cdeee6", "sound": "#d3e4f6", "compose": "#e0dbf4", "styles": "#e0dbf4",
           "packs": "#ecd8ee", "model": "#ecd8ee", "core": "#e4e4e4", "refserver": "#ffffff"}
print('digraph modules {')
print('  graph [rankdir=TB, ranksep=0.9, nodesep=0.15, fontname="Helvetica"];')
print('  node [shape=box, style="rounded,filled", fontname="Helvetica", fontsize=11];')
print('  edge [color="#8090a0", arrowsize=0.6];')
for n in names:
    print(f'  "{n}" [fillcolor="{colours.get(folder_of[n], "#ffffff")}", tooltip="{folder_of[n]}/{n}"];')
for a, b in links:
    print(f'  "{a}" -> "{b}";')
used = [f for f in colours if any(folder_of[n] == f for n in names)]
print('  subgraph cluster_key { label="folders"; fontsize=12; color="#b0b0b0";')
for f in used:
    print(f'    "key_{f}" [label="{f}/", fillcolor="{colours[f]}", shape=box];')
for a, b in zip(used, used[1:]):
    print(f'    "key_{a}" -> "key_{b}" [style=invis];')
print('  }')
print('}')
EOF

mkdir -p docs/images
tred "$work/modules.dot" >"$work/reduced.dot"
# The many modules that only the composer loads (the styles) are staggered over a few rows.
unflatten -l 5 -f -c 6 "$work/reduced.dot" >"$work/staggered.dot"
dot -Tsvg "$work/staggered.dot" -o docs/images/modules.svg
echo "module-graph: docs/images/modules.svg ($(grep -c ' -> ' "$work/modules.dot") links, $(grep -c ' -> ' "$work/reduced.dot") drawn)"
