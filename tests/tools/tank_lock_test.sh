#!/usr/bin/env bash
# Two processes of different system roots on one tank: while the first keeps it open, the second
# is refused as the tank's opener, as an import source, as an export target and as a new tank's
# place, and says the file is in use; nothing is lost, and once the first has closed the tank the
# second gets it. A second process of the first's own root is refused on any tank (one engine per
# user) and told to close the other copy.
#   tank_lock_test.sh BIN_DIR DATA_DIR SYSTEM_SETUP
set -uo pipefail
bin=$1 data=$2 setup=$3
work=$(mktemp -d)
keeper=
trap '[ -n "$keeper" ] && kill -KILL "$keeper" 2>/dev/null; rm -rf "$work"' EXIT
mkdir -p "$work/engine" "$work/root-a" "$work/root-b"
cp "$bin/Lumarind.so" "$bin/lumarind.rez" "$work/engine/"
for root in a b; do
  LUMARIND_SYSTEM_ROOT=$work/root-$root "$setup" "$work/engine" >/dev/null ||
    { echo "FAILED: set-up of root $root"; exit 1; }
done
host=("$bin/lumarind-host" --engine "$work/engine/Lumarind.so")
first=(env LUMARIND_SYSTEM_ROOT="$work/root-a" "${host[@]}")
second=(env LUMARIND_SYSTEM_ROOT="$work/root-b" "${host[@]}")
source "$(dirname "$0")/expect_output.sh"
in_use="ファイルはすでに書き込み用に開かれています"

# fish_in TANK: the number of fish the tank file holds.
fish_in() {
  "${host[@]}" info "$1" | sed -n 's/^fish \([0-9]*\),.*/\1/p'
}

cp "$data/items/fish/0200-neon-tetra.fsh" "$work/p.fsh"
cp "$data/items/fish/0200-neon-tetra.fsh" "$work/q.fsh"
expect 0 "New done" "${first[@]}" new "$work/t.lmn" 640 480
expect 0 "import done" "${first[@]}" import "$work/t.lmn" "$work/p.fsh" 2 0
expect 0 "New done" "${second[@]}" new "$work/u.lmn" 640 480
expect 0 "import done" "${second[@]}" import "$work/u.lmn" "$work/q.fsh" 2 0
fish_file=$(sha1sum <"$work/p.fsh")

# The first process keeps t.lmn open; it has opened it once its set-up progress ends (2311).
"${first[@]}" --verbose run "$work/t.lmn" 600 >/dev/null 2>"$work/keeper.log" &
keeper=$!
for _ in $(seq 1200); do
  grep -q "code 2311" "$work/keeper.log" 2>/dev/null && break
  kill -0 "$keeper" 2>/dev/null || break
  sleep 0.05
done
grep -q "code 2311" "$work/keeper.log" || { echo "FAILED: the first process did not open t.lmn:";
  sed 's/^/    /' "$work/keeper.log"; exit 1; }

expect 1 "$in_use" "${second[@]}" run "$work/t.lmn" 0
expect 1 "$in_use" "${second[@]}" import "$work/t.lmn" "$work/p.fsh" 2 0
[ "$(sha1sum <"$work/p.fsh")" = "$fish_file" ] ||
  { echo "FAILED: a refused import changed the fish file"; failures=$((failures + 1)); }
expect 1 "$in_use" "${second[@]}" import "$work/u.lmn" "$work/t.lmn" 2 0
expect 1 "$in_use" "${second[@]}" export "$work/u.lmn" 2 0 "$work/t.lmn"
expect 1 "$in_use" "${second[@]}" --replace new "$work/t.lmn" 640 480

# One engine per user: a second process of the first's system root is refused even on another
# tank, and told to close the other copy; the other tank is left as it was.
u_file=$(sha1sum <"$work/u.lmn")
expect 1 "another is running (the Lumarind program or another lumarind-host, on any aquarium): close it" \
  "${first[@]}" run "$work/u.lmn" 0
[[ $last == *"LUMARIND"* ]] || { echo "FAILED: the engine's own refusal is not shown"; failures=$((failures + 1)); }
[ "$(sha1sum <"$work/u.lmn")" = "$u_file" ] ||
  { echo "FAILED: a refused run changed u.lmn"; failures=$((failures + 1)); }

kill -TERM "$keeper"
wait "$keeper"
status=$?
keeper=
[ "$status" = 143 ] || { echo "FAILED: the first process ended with $status:";
  sed 's/^/    /' "$work/keeper.log"; failures=$((failures + 1)); }
[ "$(fish_in "$work/t.lmn")" = 1 ] || { echo "FAILED: t.lmn holds $(fish_in "$work/t.lmn") fish"; failures=$((failures + 1)); }
[ "$(fish_in "$work/u.lmn")" = 1 ] || { echo "FAILED: u.lmn holds $(fish_in "$work/u.lmn") fish"; failures=$((failures + 1)); }

# Closed by the first, the tank is the second's.
expect 0 "import done" "${second[@]}" import "$work/t.lmn" "$work/p.fsh" 2 0
[ "$(fish_in "$work/t.lmn")" = 2 ] || { echo "FAILED: the import after the close did not arrive"; failures=$((failures + 1)); }

[ "$failures" = 0 ] && echo "tank lock: ok"
exit "$((failures > 0))"
