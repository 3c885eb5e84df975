#!/usr/bin/env bash
# Makes the sample aquarium of `make run`: a new tank stocked as the sample description says (fish,
# plants, accessories, gravel, backdrop), then every shipped food and medicine brought in through
# the engine's import, as a keeper does with the program's import dialog.
#   make_sample.sh TANK.lmn RECIPE.json SHARE_DIR SAMPLE_TANK_TOOL HOST_TOOL [HOST_OPTION]...
# SHARE_DIR holds items/, fish-types/ and backdrops/; they may be an installation's templates, as
# nothing here changes them: the fish come from fish types, and the plants, accessories, gravel,
# backdrop, foods and medicines are only read by their imports. On failure the tank is removed.
set -euo pipefail
tank=$1 recipe=$2 share=$3 stock=$4
shift 4
host=("$@")
trap 'rm -f "$tank"' ERR
# quietly COMMAND...: runs COMMAND; its output is shown only when it fails.
quietly() {
  local said
  said=$("$@" 2>&1) || { printf '%s\n' "$said" >&2; return 1; }
}
quietly "${host[@]}" --replace new "$tank" 640 480
"$stock" "$tank" "$recipe" "$share"
for food in "$share"/items/foods/*.fd; do
  quietly "${host[@]}" import "$tank" "$food" 9 0
done
for medicine in "$share"/items/medicines/*.med; do
  quietly "${host[@]}" import "$tank" "$medicine" 10 0
done
