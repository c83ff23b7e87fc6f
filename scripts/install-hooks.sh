#!/usr/bin/env bash
# Installs the project's git hooks (scripts/hooks) for this clone and its work trees: before each commit
# the format check and lint of what the commit changes (scripts/hooks/pre-commit).
#
#   scripts/install-hooks.sh
set -euo pipefail
cd "$(dirname "$0")/.."
git config core.hooksPath scripts/hooks
echo "install-hooks: git runs the hooks of scripts/hooks (git config core.hooksPath scripts/hooks)"
