#!/usr/bin/env bash
# Writes a stocked aquarium for the fuzz corpora: the fault harness's fixture tank, made by its
# driver with the release's engine, first gravel and first backdrop. It holds adult fish (one
# carrying a brood), a young fish, two laid clutches with their pictures, the floating special
# objects and the special accessory, and the imported gravel and backdrop; the fish file made
# beside it holds one fish.
#   fuzz_tank_seed.sh RELEASE_BUILD OUT_FOLDER     (writes OUT_FOLDER/stocked.lmn and stocked.fsh)
set -euo pipefail
release=${1:?usage: fuzz_tank_seed.sh RELEASE_BUILD OUT_FOLDER}
out=${2:?usage: fuzz_tank_seed.sh RELEASE_BUILD OUT_FOLDER}
bin=$release/bin data=$release/data driver=$release/tests/faults/fault_driver
[ -x "$driver" ] || { echo "fuzz_tank_seed.sh: $driver is not built" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/engine" "$work/tank/root" "$out"
cp "$bin/Lumarind.so" "$bin/lumarind.rez" "$bin/kf.rez" "$bin"/GP*.rez "$work/engine/"
gravel=$(find "$data/items/gravel" -name '*.grv' | sort | head -1)
backdrop=$(find "$data/backdrops" -name '*.bmp' | sort | head -1)
cp "$gravel" "$work/tank/gravel-a.grv"
cp "$backdrop" "$work/tank/backdrop-a.bmp"
export LUMARIND_SYSTEM_ROOT=$work/tank/root DBUS_SESSION_BUS_ADDRESS=disabled:
"$bin/lumarind-system-setup" "$work/engine" >/dev/null
"$driver" "$work/engine/Lumarind.so" fixture "$work/tank"
cp "$work/tank/tank.lmn" "$out/stocked.lmn"
cp "$work/tank/fish.fsh" "$out/stocked.fsh"
