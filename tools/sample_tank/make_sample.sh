#!/usr/bin/env bash
# Makes the sample aquarium of `make run`: a new tank stocked as the sample description says (fish,
# plants, accessories, gravel, backdrop), then every shipped food and medicine brought in through
# the engine's import, as a keeper does with the program's import dialog.
#   make_sample.sh [--edition ja|en] TANK.lmn RECIPE.json SHARE_DIR SAMPLE_TANK_TOOL HOST_TOOL
#                  [HOST_OPTION]...
# SHARE_DIR holds items/, fish-types/ and backdrops/, and the English edition's items/ and
# fish-types/ in en/; they may be an installation's templates, as nothing here changes them: the
# fish come from fish types, and the plants, accessories, gravel, backdrop, foods and medicines
# are only read by their imports. The edition (Japanese unless given) chooses the items, the fish
# types (their names) and the engine's edition, so that the sample is the keeper's own edition's.
# On failure the tank is removed.
set -euo pipefail
edition=ja
if [ "${1:-}" = --edition ]; then
  case "${2:-}" in
    ja|en) edition=$2 ;;
    *) echo "make_sample.sh: --edition needs ja or en" >&2; exit 2 ;;
  esac
  shift 2
fi
tank=$1 recipe=$2 share=$3 stock=$4
shift 4
host=("$@" --lang "$edition")
view=$(mktemp -d)
trap 'rm -rf "$view"' EXIT
trap 'rm -f "$tank"' ERR
# The edition's items and fish types beside the backdrops, which both editions share.
if [ "$edition" = en ]; then
  items=$share/en/items
  ln -s "$(realpath "$share/en/fish-types")" "$view/fish-types"
else
  items=$share/items
  ln -s "$(realpath "$share/fish-types")" "$view/fish-types"
fi
ln -s "$(realpath "$items")" "$view/items"
ln -s "$(realpath "$share/backdrops")" "$view/backdrops"
# quietly COMMAND...: runs COMMAND; its output is shown only when it fails.
quietly() {
  local said
  said=$("$@" 2>&1) || { printf '%s\n' "$said" >&2; return 1; }
}
quietly "${host[@]}" --replace new "$tank" 640 480
"$stock" "$tank" "$recipe" "$view"
for food in "$items"/foods/*.fd; do
  quietly "${host[@]}" import "$tank" "$food" 9 0
done
for medicine in "$items"/medicines/*.med; do
  quietly "${host[@]}" import "$tank" "$medicine" 10 0
done
