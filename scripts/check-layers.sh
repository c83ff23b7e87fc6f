#!/usr/bin/env bash
# Fails when a link between the tree's own targets goes against the layer table of docs/architecture.md
# ("Modules and layers"), and names the declared exceptions it let pass.
#
#   scripts/check-layers.sh [build folder]     (default: build; it must have been configured)
#
# The links are the build's own (cmake --graphviz): every module, program and tool declared in a folder
# of the table, with what it links. A helper library that sits beside the modules (a static or interface
# library such as VxQtKit or VxPackKit) is seen through: what it links counts as linked by each target
# that links it. A target links the layers that its folder's row names in the "May link" column (and
# targets of its own folder); a numbered row may name no layer above its own. A link the guide lists
# under "Declared exceptions" passes; a declared exception the build no longer has fails, so the list
# stays true. Tests, benchmarks and third-party libraries are left out. Needs python3.
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build}"
guide="docs/architecture.md"

if ! command -v python3 >/dev/null; then
  echo "check-layers: python3 is missing (apt-get install python3)" >&2
  exit 2
fi
if [[ ! -f "$build/CMakeCache.txt" ]]; then
  echo "check-layers: $build is not a configured build folder (cmake -S . -B $build -G Ninja)" >&2
  exit 2
fi

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cmake --graphviz="$work/all.dot" "$build" >"$work/cmake.log" 2>&1 || {
  cat "$work/cmake.log" >&2
  exit 2
}

# Every target the tree's folders declare, with its folder and whether it is a helper library.
grep -rHoE --include=CMakeLists.txt '(vx_module|vx_tool|add_executable|add_library)\([A-Za-z0-9_]+[^)]*' \
  core model packs compose styles sound services server engine refserver update views dialogs screen app launcher \
  tools >"$work/targets.txt" || true

python3 - "$guide" "$work/all.dot" "$work/targets.txt" <<'EOF'
import re
import sys

guide_path, dot_path, targets_path = sys.argv[1:]
guide = open(guide_path).read()

# The layer table: | Layer | Folder | May link | What lives there | Qt |
layer_of, allowed_of = {}, {}
for layer, folder, allowed in re.findall(r"^\| *([0-9]+|-) *\| *`([a-z]+)/` *\| *([^|]+?) *\|", guide, re.M):
    if allowed == "nothing":
        allowed_layers = set()
    else:
        found = re.fullmatch(r"([0-9]+)(?: to ([0-9]+))?", allowed)
        if not found:
            sys.exit(f"check-layers: {guide_path}: row {folder}/ names no layers to link ('{allowed}')")
        low, high = int(found.group(1)), int(found.group(2) or found.group(1))
        allowed_layers = set(range(low, high + 1))
    layer_of[folder] = None if layer == "-" else int(layer)
    allowed_of[folder] = allowed_layers
    if layer_of[folder] is not None and any(l > layer_of[folder] for l in allowed_layers):
        sys.exit(f"check-layers: {guide_path}: row {folder}/ of layer {layer} may link a higher layer ('{allowed}')")
if not layer_of:
    sys.exit(f"check-layers: {guide_path} holds no layer table")

# Declared exceptions: "- `A` -> `B`: why" below the heading "Declared exceptions".
section = re.search(r"^#+ Declared exceptions\n(.*?)(?=^#)", guide, re.M | re.S)
declared = set(re.findall(r"^- `(\w+)` -> `(\w+)`", section.group(1), re.M)) if section else set()

folder_of, helpers = {}, set()
for line in open(targets_path):
    path, declaration = line.split(":", 1)
    kind, name = re.match(r"(\w+)\((\w+)", declaration).groups()
    folder_of[name] = path.split("/")[0]
    if kind == "add_library" and ("STATIC" in declaration or "INTERFACE" in declaration):
        helpers.add(name)

label_of, links = {}, {}
for line in open(dot_path):
    node = re.match(r'\s*"(node\d+)" \[ label = "([^"]+)"', line)
    if node:
        label_of[node.group(1)] = node.group(2)
    edge = re.match(r'\s*"(node\d+)" -> "(node\d+)"', line)
    if edge:
        links.setdefault(edge.group(1), set()).add(edge.group(2))
linked = {}
for a, bs in links.items():
    linked.setdefault(label_of[a], set()).update(label_of[b] for b in bs)


def reached(name, seen):
    """The tree's targets that name links, helper libraries seen through."""
    out = set()
    for b in linked.get(name, ()):
        if b not in folder_of or b in seen:
            continue
        seen.add(b)
        if b in helpers:
            out |= reached(b, seen)
        else:
            out.add(b)
    return out


problems, passed = [], set()
for folder in sorted(set(folder_of.values()) - set(layer_of)):
    problems.append(f"folder {folder}/ has targets but no row in the layer table")
for a in sorted(n for n in folder_of if n not in helpers and n in linked):
    fa = folder_of[a]
    if fa not in layer_of:
        continue
    for b in sorted(reached(a, set())):
        fb = folder_of[b]
        if fb not in layer_of or fb == fa:
            continue
        if layer_of[fb] in allowed_of[fa]:
            continue
        if (a, b) in declared:
            passed.add((a, b))
            continue
        where = "layer " + (str(layer_of[fb]) if layer_of[fb] is not None else "-")
        problems.append(f"{a} ({fa}/) links {b} ({fb}/, {where}), which its row of the table may not link")
for a, b in sorted(declared - passed):
    problems.append(f"the declared exception {a} -> {b} is no link against the layers any more: "
                    f"take it out of {guide_path}")
if problems:
    for p in problems:
        print("check-layers: " + p)
    sys.exit(1)
names = ", ".join(f"{a} -> {b}" for a, b in sorted(passed)) or "none"
print(f"check-layers: every link keeps the layers of {guide_path}; declared exceptions: {names}")
EOF
