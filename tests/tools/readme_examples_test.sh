#!/usr/bin/env bash
# The README's shell examples for a new user run as written: each indented block that follows a
# line `<!-- example: run by the README test -->` runs with bash (stopping at the first failing
# command), one after the other in one folder (empty at first), against an installation of the build on the PATH, as a user with a
# fresh home folder (no system root, no XDG variables).
#   readme_examples_test.sh BUILD_DIR README
set -euo pipefail
build=$1 readme=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAILED: $*" >&2; exit 1; }
prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null
mkdir -p "$work/home" "$work/blocks" "$work/run"

# Each marked block into blocks/N.sh, without its four spaces of indentation.
awk -v out="$work/blocks" '
  /^<!-- example: run by the README test -->$/ { marked = 1; next }
  marked && /^    / { if (!inside) { n++; inside = 1 } sub(/^    /, ""); print > (out "/" n ".sh"); next }
  marked && /^$/ { if (inside) { print "" > (out "/" n ".sh") } ; next }
  { if (inside) { marked = 0; inside = 0 } }
' "$readme"
blocks=("$work/blocks"/*.sh)
[ -e "${blocks[0]}" ] || fail "the README marks no example"
for block in "${blocks[@]}"; do
  echo "== README example $(basename "$block" .sh):"
  cat "$block"
  (cd "$work/run" && env -i HOME="$work/home" PATH="$prefix/bin:/usr/bin:/bin" \
    bash -e -o pipefail "$block") || fail "README example $(basename "$block" .sh) failed"
done
echo "README examples: ${#blocks[@]} ran"
