#!/usr/bin/env bash
# Checks every shell file of the project (tools/, tests/, bench/ and .ci/run) with shellcheck at
# warning level, following the files that each sources (.shellcheckrc says where they lie):
#   check-shell.sh [CHECKOUT]
set -euo pipefail
checkout=${1:-$(cd "$(dirname "$0")/.." && pwd)}
cd "$checkout"
mapfile -t files < <(git ls-files '*.sh' .ci/run)
shellcheck -x -S warning "${files[@]}"
echo "check-shell: the ${#files[@]} shell files are clean at warning level"
